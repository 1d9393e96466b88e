/*
 * Recognises date units in their many spellings and writes them, along with date literals and
 * intervals, in the form a target needs. An expression first goes through date_part_unit_text,
 * which pulls out the unit's text, and then through canonical_date_part, which folds it to one
 * upper-case name; the two unit writers differ in emitting a keyword or a quoted string.
 * Expressions without a unit text fall back to generate_guarded. A separate check refuses
 * TIMESTAMPDIFF calls that have no Vertica mapping.
 */
#include "generator/expressions/date_parts.h"

#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/sources.h"
#include "text.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

// Spellings must be lower case, because the lookup compares them exactly with a lower-cased unit.
// The list does not own its words; the arrays behind it last because the table is a
// namespace-scope constant.
struct UnitRow {
  std::string_view canonical;
  std::initializer_list<std::string_view> spellings;
};

// Lower-case spellings; "m" is the minute, "mm" the month.
const UnitRow kUnits[] = {
    {"DAY", {"d", "day", "days"}},
    {"HOUR", {"h", "hh", "hour", "hours"}},
    {"MINUTE", {"m", "n", "mi", "minute", "minutes"}},
    {"MONTH", {"mm", "mon", "mons", "month", "months"}},
    {"QUARTER", {"q", "qq", "quarter", "quarters"}},
    {"SECOND", {"s", "ss", "second", "seconds"}},
    {"WEEK", {"w", "wk", "week", "weeks"}},
    {"YEAR", {"y", "yy", "yyyy", "year", "years"}},
    {"MILLISECOND", {"ms", "millisecond", "milliseconds"}},
    {"MICROSECOND", {"us", "microsecond", "microseconds"}},
};

}  // namespace

// Custom type names are compared as a whole, so the (max) forms need entries of their own and a
// custom name such as varchar(50) does not match.
bool is_string_data_type(const ast::DataType& t) {
  using T = ast::DataType;
  if (std::holds_alternative<T::Char>(t.value) || std::holds_alternative<T::VarChar>(t.value) ||
      std::holds_alternative<T::String>(t.value) || std::holds_alternative<T::Text>(t.value) ||
      std::holds_alternative<T::TextWithLength>(t.value)) {
    return true;
  }
  if (const auto* c = std::get_if<T::Custom>(&t.value)) {
    for (std::string_view n : {"varchar", "nvarchar", "varchar(max)", "nvarchar(max)"}) {
      if (word_equal(c->name, n)) return true;
    }
  }
  return false;
}

std::optional<std::string> date_part_unit_text(const Expression& e) {
  if (const auto* lit = e.get_if<Kind::Literal>()) {
    if (const auto* s = std::get_if<ast::Literal::String>(&lit->value)) return s->_0;
    return std::nullopt;
  }
  if (const auto* id = e.get_if<Kind::Identifier>()) return id->name;
  if (const auto* c = e.get_if<Kind::Column>()) {
    // With a table in front, as in t.day, this is a real column reference and not a unit word.
    if (c->table) return std::nullopt;
    return c->name.name;
  }
  if (const auto* v = e.get_if<Kind::Var>()) return v->this_;
  if (const auto* c = e.get_if<Kind::Cast>()) {
    // Only a plain cast of a string literal to a string type is looked through, so CAST('day' AS
    // VARCHAR) gives day. A format or default would make the cast more than a wrapper.
    if (c->format || c->default_ || !is_string_data_type(c->to)) return std::nullopt;
    const auto* lit = c->this_.get_if<Kind::Literal>();
    const auto* s = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
    if (s) return s->_0;
  }
  return std::nullopt;
}

std::string canonical_date_part(std::string_view unit) {
  // No spelling in the table is this long, so the lookup is skipped; the result is the same as for
  // any unknown unit.
  if (unit.size() > 64) return ascii_upper(unit);
  const std::string lower = ascii_lower(unit);
  for (const UnitRow& row : kUnits) {
    for (std::string_view s : row.spellings) {
      if (s == lower) return std::string(row.canonical);
    }
  }
  // Unknown units are kept and only upper-cased, so dow becomes DOW.
  return ascii_upper(unit);
}

Status write_date_part_keyword(Generator& g, const Expression& e) {
  if (const auto unit = date_part_unit_text(e)) {
    const std::string canonical = canonical_date_part(*unit);
    // Only a bare word may leave its quotes; other unit texts are written
    // as the argument they came in.
    if (is_plain_word(canonical)) {
      write_keyword(g, canonical);
      return {};
    }
  }
  return generate_guarded(g, e);
}

// A quoted string can hold any text, so the bare-word test of the keyword writer is not needed: hh
// becomes 'HOUR'.
Status write_date_part_string(Generator& g, const Expression& e) {
  if (const auto unit = date_part_unit_text(e)) {
    write_escaped_string(g, canonical_date_part(*unit));
    return {};
  }
  return generate_guarded(g, e);
}

// Only DATE literals are rewritten, as a cast of their text; timestamps, strings and other
// expressions are written as usual.
Status generate_date_literal_as_cast(Generator& g, const Expression& e) {
  if (const auto* lit = e.get_if<Kind::Literal>()) {
    if (const auto* d = std::get_if<ast::Literal::Date>(&lit->value)) {
      write(g, "CAST(");
      write_escaped_string(g, d->_0);
      write(g, " AS DATE)");
      return {};
    }
  }
  return generate_guarded(g, e);
}

Status check_vertica_timestampdiff(const Rec<Kind::Function>& call, std::optional<DialectType> dialect) {
  // A quoted or qualified name may belong to a user's own function, so only the bare built-in name
  // is refused, and only when the source dialect counts elapsed units.
  if (source_means(dialect, &ParserFeatures::timestampdiff_counts_elapsed_units) && !call.quoted &&
      call.qualified_name.empty() && word_equal(call.name, "timestampdiff")) {
    return refuse("MySQL TIMESTAMPDIFF elapsed-unit semantics have no verified Vertica mapping", "vertica");
  }
  return {};
}

// The unit is optional, and without one the text ends after the expression.
Status generate_interval_op(Generator& g, const Rec<Kind::IntervalOp>& node) {
  write_keyword(g, "INTERVAL");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.expression));
  if (node.unit) {
    write_space(g);
    // The unit word is written as stored; a unit that is not one bare word
    // stays a string, so it cannot carry SQL.
    if (is_plain_word(*node.unit)) {
      write(g, *node.unit);
    } else {
      write_escaped_string(g, *node.unit);
    }
  }
  return {};
}

}  // namespace tarnwick
