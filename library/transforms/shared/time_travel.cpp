/*
 * Moves the point in time from a table's `when` clause into its `version` clause, or refuses it
 * with an error that quotes the clause. Both functions require a Table node, and both return a
 * table that has `changes` untouched, even when `when` is set too.
 */
#include "transforms/shared/time_travel.h"

#include <string>
#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// "AT" or "BEFORE", as the clause of `when` reads.
std::string point_word(const ast::HistoricalData& when) {
  // Falls back to AT when the clause's point is not an identifier; the word only serves the
  // refusal messages.
  const auto* point = when.this_.get_if<K::Identifier>();
  return point ? ascii_upper(point->name) : std::string("AT");
}

bool is_string_literal(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  return lit && lit->get_if<ast::Literal::String>();
}

}  // namespace

Result<Expression> time_travel_as_of(Expression table, std::string_view dialect, TimeTravelPoint point_form) {
  auto& t = table.get<K::Table>();
  if (!t.when || t.changes) return table;
  ast::HistoricalData& when = *t.when;
  const auto* point = when.this_.get_if<K::Identifier>();
  const bool version_kind = word_equal(when.kind, "TIMESTAMP") || word_equal(when.kind, "VERSION");
  if (!point || !word_equal(point->name, "AT") || !version_kind) {
    return refuse(concat("time travel ", point_word(when), " (", ascii_upper(when.kind), " => ...)"),
                  std::string(dialect));
  }
  ast::Version version;
  version.this_ = make_identifier_expression(ascii_upper(when.kind));
  version.kind = "AS OF";
  version.expression = std::move(when.expression);
  // Only a string literal under TIMESTAMP is wrapped in the cast; other expressions and VERSION
  // values pass as written.
  if (point_form == TimeTravelPoint::TimestampValue && word_equal(when.kind, "TIMESTAMP") &&
      version.expression && is_string_literal(*version.expression)) {
    ast::Cast cast;
    cast.this_ = std::move(*version.expression);
    cast.to = ast::DataType{ast::DataType::Timestamp{std::nullopt, true}};
    version.expression = make_cast_node(std::move(cast));
  }
  // Cleared only now because `when` refers into this optional and its kind is read above. Leaving
  // it set would give the table both clauses.
  t.when = std::nullopt;
  t.version = std::move(version);
  return table;
}

Result<Expression> refuse_time_travel(Expression table, std::string_view dialect) {
  const auto& t = table.get<K::Table>();
  if (t.when && !t.changes) {
    return refuse(concat("time travel ", point_word(*t.when), " (", ascii_upper(t.when->kind), " => ...)"),
                  std::string(dialect));
  }
  return table;
}

}  // namespace tarnwick
