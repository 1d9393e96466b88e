// DuckDB, PostgreSQL and SQLite refuse an ORDER BY key that is a literal
// other than a whole number (a text, a fraction, NULL: "non-integer
// constant in ORDER BY"), DuckDB in a query's ORDER BY and in an
// aggregate's (STRING_AGG(x, ',' ORDER BY 'a', y), ARRAY_AGG,
// JSON_ARRAYAGG), PostgreSQL in a query's, SQLite in a set operation's,
// where the other engines sort by the constant, which leaves the order as
// the other keys give it. Such a key is dropped wherever it stands (a
// constant sorts nothing in any place), and an ORDER BY left with no key
// goes with it. A whole number stays: a query's is the position of an
// output column, an aggregate's a constant they take; so do a window's keys.
#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/ordering.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/field_lookup.h"
#include "tree/kind_set.h"

namespace tarnwick {

namespace {

using K = Kind;

// A literal key the targets refuse, within any parentheses.
bool refused_constant(const Expression& key) {
  const Expression* x = &key;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (x->is(K::Null)) return true;
  if (string_like_text(*x)) return true;
  if (x->is(K::Neg)) {
    x = &x->get<K::Neg>().this_;
    while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  }
  const std::string* number = number_text(*x);
  return number && !all_digits(*number);
}

// Drops the refused keys of an optional list, and the list when it keeps
// none; whether any was dropped.
bool drop_refused(std::optional<std::vector<ast::Ordered>>& keys) {
  if (!keys) return false;
  const auto end = std::remove_if(keys->begin(), keys->end(),
                                  [](const ast::Ordered& o) { return refused_constant(o.this_); });
  if (end == keys->end()) return false;
  keys->erase(end, keys->end());
  if (keys->empty()) keys.reset();
  return true;
}

// The same for a list a record always holds, where no key is no ORDER BY.
bool drop_refused(std::vector<ast::Ordered>& keys) {
  const auto end = std::remove_if(keys.begin(), keys.end(),
                                  [](const ast::Ordered& o) { return refused_constant(o.this_); });
  if (end == keys.end()) return false;
  keys.erase(end, keys.end());
  return true;
}

Result<Expression> drop_keys(Expression node, const StatementContext&) {
  using List = std::vector<ast::Ordered>;
  bool changed = false;
  if (auto* optional = field_lookup::field<std::optional<List>>(node, "order_by")) {
    changed = drop_refused(*optional);
  } else if (auto* keys = field_lookup::field<List>(node, "order_by")) {
    changed = drop_refused(*keys);
  } else if (auto* clause = field_lookup::field<std::optional<ast::OrderBy>>(node, "order_by");
             clause && *clause) {
    std::optional<List> keys(std::move((*clause)->expressions));
    changed = drop_refused(keys);
    if (keys) {
      (*clause)->expressions = std::move(*keys);
    } else {
      clause->reset();
    }
  }
  return changed ? Result<Expression>(std::move(node)) : untouched(std::move(node));
}

// The queries and the aggregates whose ORDER BY orders their value.
constexpr KindSet kOrderedKinds{K::Select,    K::Union,   K::Except,   K::Intersect,    K::GroupConcat,
                                K::StringAgg, K::ListAgg, K::ArrayAgg, K::JsonArrayAgg, K::ArrayConcatAgg};

}  // namespace

TW_PASS_ROW(drop_constant_order_keys){
    .name = "drop_constant_order_keys",
    .stage = Stage::FinalWriteSide,
    .after = {{"cast_recursive_values_to_anchor_types",
               "it reads the ORDER BY keys as the query leaves them"},
              {"write_constant_group_keys", "it reads the ORDER BY keys as the query leaves them"}},
    .before = {"report_ordered_aggregates_for_sqlite",
               "an aggregate's constant key orders nothing to report"},
    .action = Action::Node,
    .write = DialectSet{DialectType::DuckDB, DialectType::PostgreSQL, DialectType::SQLite},
    .relation = Relation::Different,
    .node = drop_keys,
    .kinds = kOrderedKinds,
};

}  // namespace tarnwick
