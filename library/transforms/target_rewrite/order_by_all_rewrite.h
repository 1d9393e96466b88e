// ORDER BY ALL read from Snowflake, DuckDB, Spark, ClickHouse or Databricks:
// expanded to positional ordering where the write dialect lacks it (or
// where DISTINCT ON or an aggregate stops the write dialect's own reading),
// and DuckDB's CHAR / VARCHAR read as TEXT.
#pragma once

#include <cstdint>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

struct TreeFacts;

struct OrderByAllRewrite {
  DialectType source = DialectType::Generic;
  DialectType target = DialectType::Generic;
  // The read dialect's CHAR and VARCHAR mean unbounded text.
  bool char_types_are_text = false;
  // The write dialect is none of the five that read ORDER BY ALL.
  bool target_lacks_order_by_all = false;

  static OrderByAllRewrite of(DialectType source, DialectType target);
};

// The node callback: rewrites `DataType`, `Select`, set-operation and
// `Subquery` nodes; fails only where an ORDER BY ALL cannot be expanded.
Result<Expression> target_rewrite_callback(const OrderByAllRewrite& rewrite, Expression node);

// Whether the callback may change a node of `statement`: a read of the tree
// finds an ORDER BY ALL, or a CHAR or VARCHAR type where these mean text.
// Known `facts` of the tree spare the read where those types are no text
// and the facts hold no ORDER BY with a bare word (`OrderBy` and `Var`); the
// pass row's kinds and needs settle the rest before it is asked.
bool target_rewrite_may_change(const OrderByAllRewrite& rewrite, const Expression& statement,
                               const TreeFacts* facts = nullptr);

struct OutputWidth {
  bool known = false;
  std::uint64_t count = 0;
};

// The number of output columns of a query, when it can be told from its
// shape (SELECT lists without stars or COLUMNS(...), left sides of set
// operations, not UNION BY NAME).
OutputWidth query_output_width(const Expression& query);

// Whether a select list holds an item whose column count is unknown: a star,
// a COLUMNS(...) call or method, or a `Columns` node.
bool has_unknown_width_item(const std::vector<Expression>& items);

}  // namespace tarnwick
