/*
 * Crosses the named values of a PIVOT's IN lists with its aggregations to make output names. The
 * values are gathered first and form the outer loop, so with A aggregations the name of value i
 * under aggregation j stands at i * A + j. Naming one value and picking the aggregation list are
 * separate functions that the main one calls.
 */
#include "scope/pivot_names.h"

#include <variant>

#include "expressions/nodes/common/this_text_record.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/sql_text.h"
#include "unicode_case.h"

namespace tarnwick {

std::optional<std::string> pivot_value_name(const Expression& value) {
  // Wrappers are followed in a loop, so a deep nesting needs no stack.
  const Expression* e = &value;
  while (true) {
    switch (e->kind()) {
      case Kind::Literal:
        return std::visit([](const auto& alt) { return alt._0; }, e->get<Kind::Literal>().value);
      case Kind::Identifier:
        return e->get<Kind::Identifier>().name;
      case Kind::Column:
        return e->get<Kind::Column>().name.name;
      case Kind::Alias:
        return e->get<Kind::Alias>().alias.name;
      case Kind::Var:
        return e->get<Kind::Var>().this_;
      case Kind::PivotAlias:
        e = &e->get<Kind::PivotAlias>().alias;
        continue;
      case Kind::Tuple: {
        const auto& items = e->get<Kind::Tuple>().expressions;
        // front() is undefined on an empty vector, so the empty tuple must leave before it.
        if (items.empty()) return std::nullopt;
        e = &items.front();
        continue;
      }
      default:
        return std::nullopt;
    }
  }
}

// Both branches are lvalues, so no list is copied; the reference is good only as long as `pivot`.
const std::vector<Expression>& pivot_aggregations(const ast::Pivot& pivot) {
  return pivot.using_.empty() ? pivot.expressions : pivot.using_;
}

std::vector<std::string> pivot_output_names(const ast::Pivot& pivot) {
  std::vector<std::string> values;
  for (const Expression& field : pivot.fields_) {
    const auto* in = field.get_if<Kind::In>();
    if (!in) continue;
    for (const Expression& value : in->expressions) {
      // A value without a name is dropped, so an index in `values` need not match a position in
      // the IN list.
      if (auto name = pivot_value_name(value)) values.push_back(std::move(*name));
    }
  }
  const std::vector<Expression>& aggregations = pivot_aggregations(pivot);
  // The SQL texts of the unaliased aggregations, written once for all values.
  std::vector<std::optional<std::string>> texts(aggregations.size());
  // With a single aggregation the texts stay absent, which makes the last loop write the bare
  // value.
  if (aggregations.size() >= 2) {
    for (std::size_t j = 0; j < aggregations.size(); ++j) {
      if (aggregations[j].is(Kind::Alias)) continue;
      if (auto text = default_sql_text(aggregations[j])) texts[j] = unicode_lower(*text);
    }
  }
  std::vector<std::string> out;
  out.reserve(values.size() * aggregations.size());
  // Values 1 and 2 with one aggregation aliased s and one whose lowered text is sum(x) give 1_s,
  // 1_sum(x), 2_s, 2_sum(x).
  for (const std::string& v : values) {
    for (std::size_t j = 0; j < aggregations.size(); ++j) {
      if (const auto* alias = aggregations[j].get_if<Kind::Alias>()) {
        out.push_back(v + "_" + alias->alias.name);
      } else {
        out.push_back(texts[j] ? v + "_" + *texts[j] : v);
      }
    }
  }
  return out;
}

}  // namespace tarnwick
