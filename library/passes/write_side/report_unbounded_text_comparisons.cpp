// Writing a target whose text of any length is not compared (Oracle's CLOB
// and NCLOB: ORA-00932, ORA-22848): a cast to such text that stands as a
// DISTINCT item, a GROUP BY, ORDER BY or PARTITION BY key, an item of UNION,
// INTERSECT or EXCEPT without ALL, an operand of a comparison (=, <>, <, ...,
// in a join condition too) or of IN, or the argument of COUNT(DISTINCT ...)
// would be compared there, and is reported. Column types are unknown here:
// only the casts the statement writes count. LIKE and IS NULL take such text.
//   SELECT DISTINCT CAST(a AS VARCHAR) FROM t          (PostgreSQL)
//     -> CLOB in Oracle: reported
//   SELECT CAST(a AS TEXT) AS x FROM t ORDER BY x      reported, as ORDER BY 1
//   SELECT * FROM t JOIN s ON CAST(t.a AS TEXT) = s.b  reported
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/types/type_features.h"
#include "passes/unbounded_text.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

using K = Kind;

bool text_not_compared(DialectType, DialectType write) {
  return data_type_features(write).unbounded_text_not_comparable;
}

const Expression& inside_parens(const Expression& e) {
  const Expression* n = &e;
  while (const auto* p = n->get_if<K::Paren>()) n = &p->this_;
  return *n;
}

const Expression& item_value(const Expression& e) {
  const Expression& n = inside_parens(e);
  if (const auto* a = n.get_if<K::Alias>()) return inside_parens(a->this_);
  return n;
}

bool unbounded_cast(const Expression& e, const StatementContext& c) {
  const Expression& n = item_value(e);
  const ast::Cast* cast = n.is(K::Cast)       ? &n.get<K::Cast>()
                          : n.is(K::TryCast)  ? &n.get<K::TryCast>()
                          : n.is(K::SafeCast) ? &n.get<K::SafeCast>()
                                              : nullptr;
  return cast != nullptr && written_as_unbounded_text(cast->to, c);
}

// The query whose items a set operation's operand gives: a SELECT, or the
// leftmost one of a set operation, through parentheses and subqueries.
const Expression* leading_select(const Expression& e) {
  const Expression* n = &inside_parens(e);
  for (;;) {
    if (const auto* s = n->get_if<K::Subquery>()) {
      n = &inside_parens(s->this_);
    } else if (const ast::Union* op = set_operation_of(*n)) {
      n = &inside_parens(op->left);
    } else {
      return n->is(K::Select) ? n : nullptr;
    }
  }
}

// The item an ORDER BY key names: a projection's alias or its position.
const Expression* named_item(const Expression& key, const ast::Select& select) {
  const Expression& k = inside_parens(key);
  if (const auto* column = k.get_if<K::Column>(); column && !column->table) {
    for (const Expression& item : select.expressions) {
      const auto* a = inside_parens(item).get_if<K::Alias>();
      if (a && word_equal(a->alias.name, column->name.name)) return &item;
    }
    return nullptr;
  }
  const auto* literal = k.get_if<K::Literal>();
  const auto* number = literal ? literal->get_if<ast::Literal::Number>() : nullptr;
  if (number == nullptr) return nullptr;
  std::uint64_t position = 0;
  for (const char ch : number->_0) {
    if (ch < '0' || ch > '9' || position > select.expressions.size()) return nullptr;
    position = position * 10 + static_cast<std::uint64_t>(ch - '0');
  }
  if (position == 0 || position > select.expressions.size()) return nullptr;
  return &select.expressions[position - 1];
}

bool ordered_by_unbounded(const std::optional<ast::OrderBy>& order_by, const ast::Select* items,
                          const StatementContext& c) {
  if (!order_by) return false;
  for (const ast::Ordered& key : order_by->expressions) {
    if (unbounded_cast(key.this_, c)) return true;
    const Expression* item = items ? named_item(key.this_, *items) : nullptr;
    if (item && unbounded_cast(*item, c)) return true;
  }
  return false;
}

bool any_unbounded_item(const ast::Select& select, const StatementContext& c) {
  for (const Expression& item : select.expressions)
    if (unbounded_cast(item, c)) return true;
  return false;
}

// Every SELECT whose items a set operation without ALL compares: those of
// its operands, and of the set operations among them.
bool set_items_unbounded(const Expression& operand, const StatementContext& c) {
  const Expression* n = &inside_parens(operand);
  while (const auto* s = n->get_if<K::Subquery>()) n = &inside_parens(s->this_);
  if (const auto* select = n->get_if<K::Select>()) return any_unbounded_item(*select, c);
  if (const ast::Union* op = set_operation_of(*n))
    return set_items_unbounded(op->left, c) || set_items_unbounded(op->right, c);
  return false;
}

Error refuse(std::string_view where, const StatementContext& c) {
  return tarnwick::refuse(concat("text of any length ", where), std::string(dialect_name(c.write_kind())));
}

// The operands of a comparison, for the kinds that compare two values.
const ast::BinaryOp* comparison(const Expression& n) {
  switch (n.kind()) {
    case K::Eq:
      return &n.get<K::Eq>();
    case K::Neq:
      return &n.get<K::Neq>();
    case K::Lt:
      return &n.get<K::Lt>();
    case K::Lte:
      return &n.get<K::Lte>();
    case K::Gt:
      return &n.get<K::Gt>();
    case K::Gte:
      return &n.get<K::Gte>();
    case K::NullSafeEq:
      return &n.get<K::NullSafeEq>();
    case K::NullSafeNeq:
      return &n.get<K::NullSafeNeq>();
    default:
      return nullptr;
  }
}

bool any_unbounded(const std::vector<Expression>& values, const StatementContext& c) {
  for (const Expression& value : values)
    if (unbounded_cast(value, c)) return true;
  return false;
}

// The reports of the nodes that compare values inside an expression; none
// where the node compares no such text.
std::optional<Error> compared_value(const Expression& node, const StatementContext& c) {
  if (const ast::BinaryOp* op = comparison(node)) {
    if (unbounded_cast(op->left, c) || unbounded_cast(op->right, c)) return refuse("in a comparison", c);
    return std::nullopt;
  }
  if (const auto* in = node.get_if<K::In>()) {
    if (unbounded_cast(in->this_, c) || any_unbounded(in->expressions, c)) return refuse("in IN", c);
    return std::nullopt;
  }
  if (const auto* count = node.get_if<K::Count>()) {
    if (count->distinct && count->this_ && unbounded_cast(*count->this_, c))
      return refuse("in COUNT(DISTINCT ...)", c);
    return std::nullopt;
  }
  const auto& call = node.get<K::WindowFunction>();
  if (any_unbounded(call.over.partition_by, c)) return refuse("as a PARTITION BY key", c);
  return std::nullopt;
}

Result<Expression> report(Expression node, const StatementContext& c) {
  if (!node.is(K::Select) && !node.is(K::Union) && !node.is(K::Intersect) && !node.is(K::Except)) {
    if (std::optional<Error> e = compared_value(node, c)) return std::move(*e);
    return node;
  }
  if (const auto* select = node.get_if<K::Select>()) {
    if (select->distinct && any_unbounded_item(*select, c)) return refuse("as a DISTINCT item", c);
    if (select->group_by) {
      for (const Expression& key : select->group_by->expressions)
        if (unbounded_cast(key, c)) return refuse("as a GROUP BY key", c);
    }
    if (ordered_by_unbounded(select->order_by, select, c)) return refuse("as an ORDER BY key", c);
    return node;
  }
  const ast::Union* set = set_operation_of(node);
  if (!set) return node;
  const ast::Union& op = *set;
  if (!op.all && (set_items_unbounded(op.left, c) || set_items_unbounded(op.right, c))) {
    const std::string_view name = node.is(K::Union)       ? "in UNION"
                                  : node.is(K::Intersect) ? "in INTERSECT"
                                                          : "in EXCEPT";
    return refuse(name, c);
  }
  const Expression* items = leading_select(op.left);
  if (ordered_by_unbounded(op.order_by, items ? &items->get<K::Select>() : nullptr, c))
    return refuse("as an ORDER BY key", c);
  return node;
}

}  // namespace

TW_PASS_ROW(report_unbounded_text_comparisons){
    .name = "report_unbounded_text_comparisons",
    .stage = Stage::WriteSide,
    .after =
        {{"rewrite_count_distinct_rows", "both can change a Count, from any dialect to mysql or sqlite"},
         {"rewrite_hive_sort_by_as_order_by",
          "both can change a Select, from hive, spark or databricks to postgresql, mysql, duckdb or sqlite"},
         {"rewrite_range_sources_as_sequences",
          "both can change a Select, from duckdb to trino, presto or athena"},
         {"rewrite_unnest_for_hive_family",
          "both can change a Select, from any dialect to hive, spark or databricks"}},
    .action = Action::Node,
    .relation = Relation::Different,
    .pair = text_not_compared,
    .node = report,
    .kinds = {K::Select, K::Union, K::Intersect, K::Except, K::Eq, K::Neq, K::Lt, K::Lte, K::Gt, K::Gte,
              K::NullSafeEq, K::NullSafeNeq, K::In, K::Count, K::WindowFunction},
    .keeps_shape = true,
};

}  // namespace tarnwick
