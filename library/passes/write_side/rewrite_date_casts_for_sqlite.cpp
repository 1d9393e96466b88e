// Writing SQLite from another dialect: SQLite has no DATE or TIMESTAMP
// type, and CAST(x AS DATE) takes the leading number of the text
// ('2023-05-01 10:20' gives 2023). DATE(x) gives the date part as text, the
// form SQLite keeps dates in, and DATETIME(x) a timestamp without a time
// zone as 'YYYY-MM-DD HH:MM:SS' (a date at midnight). DATETIME keeps no
// fraction of a second: a text given in the statement with one has its
// fraction written after DATETIME's text, in microseconds.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// The fraction of a second of a timestamp text ('2024-01-15 10:30:00.25',
// its zone after it or not) as the six digits of its microseconds: ".250000".
// Nothing when there is none, when it is zero, or when it has more digits
// than microseconds hold (a rounding the engines do each their own way).
std::optional<std::string> microseconds_of(std::string_view text) {
  const std::size_t dot = text.find('.');
  if (dot == std::string_view::npos || dot < 3 || text[dot - 3] != ':' || !is_ascii_digit(text[dot - 2]) ||
      !is_ascii_digit(text[dot - 1]))
    return std::nullopt;
  std::size_t end = dot + 1;
  while (end < text.size() && is_ascii_digit(text[end])) ++end;
  const std::size_t digits = end - dot - 1;
  if (digits == 0 || digits > 6) return std::nullopt;
  const std::string_view zone = text.substr(end);
  if (!zone.empty() && zone.front() != 'Z' && zone.front() != '+' && zone.front() != '-') return std::nullopt;
  std::string fraction(text.substr(dot, digits + 1));
  fraction.append(6 - digits, '0');
  if (fraction == ".000000") return std::nullopt;
  return fraction;
}

// DATETIME(text) || '.ffffff' for a text literal with a fraction of a second.
std::optional<Expression> datetime_with_fraction(const Expression& value) {
  const auto* lit = value.get_if<Kind::Literal>();
  const auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  if (!text) return std::nullopt;
  std::optional<std::string> fraction = microseconds_of(text->_0);
  if (!fraction) return std::nullopt;
  std::vector<Expression> args;
  args.push_back(value);
  return make_dpipe(make_named_function("DATETIME", std::move(args)),
                    make_string_literal(std::move(*fraction)));
}

Result<Expression> date_call(Expression node, const StatementContext&) {
  ast::Cast& cast = shared_record<ast::Cast>(node);
  if (cast.format || cast.default_) return node;
  const auto* timestamp = std::get_if<ast::DataType::Timestamp>(&cast.to.value);
  const auto* custom = std::get_if<ast::DataType::Custom>(&cast.to.value);
  const bool date = std::holds_alternative<ast::DataType::Date>(cast.to.value);
  // Oracle's DATE holds a time of day: a timestamp.
  const auto* oracle = std::get_if<ast::DataType::Oracle>(&cast.to.value);
  const bool oracle_date =
      oracle && std::holds_alternative<ast::OracleDataType::Date>(oracle->oracle_type.value);
  const bool datetime =
      (timestamp && !timestamp->timezone) || (custom && word_equal(custom->name, "datetime")) || oracle_date;
  if (!date && !datetime) return node;
  if (!date) {
    if (std::optional<Expression> kept = datetime_with_fraction(cast.this_)) return std::move(*kept);
  }
  std::vector<Expression> args;
  args.push_back(std::move(cast.this_));
  return make_named_function(date ? "DATE" : "DATETIME", std::move(args));
}

}  // namespace

TW_PASS_ROW(rewrite_date_casts_for_sqlite){
    .name = "rewrite_date_casts_for_sqlite",
    .stage = Stage::WriteSide,
    .after =
        {{"write_json_casts_for_sqlite", "both can change a Cast, from any dialect but sqlite to sqlite"},
         {"rewrite_dateadd_for_sqlite",
          "DATEADD reads a date literal's type from its cast: after this row writes the cast as DATE(...), "
          "it no longer knows a DATE from a DATETIME and tests the text's length at run time"},
         {"rewrite_number_series_sources",
          "a series between dates reads its bounds as date casts: written as DATETIME(...) first, they are "
          "no date literal to that row, and the series is refused"}},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = date_call,
    .kinds = {Kind::Cast, Kind::TryCast},
};

}  // namespace tarnwick
