// Date parts and truncation: PostgreSQL's fractional seconds parts for
// T-SQL, the unit argument of DATEPART for Snowflake, Oracle-style TRUNC,
// DATE_BIN for DuckDB, and the generic DATE_TRUNC and TIMESTAMP_TRUNC. A
// unit text becomes a bare word only when it is a known date part; any
// other text stays a string, so that it never turns into a name.
#include <optional>
#include <string>
#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "normalization/temporal_internal.h"
#include "parser/core/core.h"
#include "text.h"
#include "transforms/refusal.h"
#include "transforms/shared/date_part_field.h"
#include "tree/node_queries.h"

namespace tarnwick::temporal {

namespace {

using D = DialectType;
using K = Kind;
using DT = ast::DataType;
using F = ast::DateTimeField;
using namespace norm;

struct SecondsWord {
  std::string_view word;
  SecondsPart part;
};
// Sorted by word.
constexpr SecondsWord kSecondsWords[] = {
    {"EPOCH", SecondsPart::Epoch},
    {"EPOCH_SECOND", SecondsPart::Epoch},
    {"EPOCH_SECONDS", SecondsPart::Epoch},
    {"MCS", SecondsPart::Microseconds},
    {"MICROSEC", SecondsPart::Microseconds},
    {"MICROSECOND", SecondsPart::Microseconds},
    {"MICROSECONDS", SecondsPart::Microseconds},
    {"MICROSECS", SecondsPart::Microseconds},
    {"MILLISEC", SecondsPart::Milliseconds},
    {"MILLISECOND", SecondsPart::Milliseconds},
    {"MILLISECONDS", SecondsPart::Milliseconds},
    {"MILLISECS", SecondsPart::Milliseconds},
    {"MS", SecondsPart::Milliseconds},
    {"MSEC", SecondsPart::Milliseconds},
    {"MSECS", SecondsPart::Milliseconds},
    {"S", SecondsPart::Seconds},
    {"SEC", SecondsPart::Seconds},
    {"SECOND", SecondsPart::Seconds},
    {"SECONDS", SecondsPart::Seconds},
    {"SECS", SecondsPart::Seconds},
    {"SS", SecondsPart::Seconds},
    {"US", SecondsPart::Microseconds},
    {"USEC", SecondsPart::Microseconds},
    {"USECS", SecondsPart::Microseconds},
};

std::optional<SecondsPart> parse_seconds_unit(std::string_view text) {
  const std::string word = ascii_upper(trim_unicode_space(text));
  for (const SecondsWord& w : kSecondsWords) {
    if (w.word == word) return w.part;
  }
  return std::nullopt;
}

bool is_datepart_call(const Expression& e) {
  const auto* f = e.get_if<K::Function>();
  return f && f->args.size() == 2 && (word_equal(f->name, "DATEPART") || word_equal(f->name, "DATE_PART"));
}

bool is_time_type(const DT& t) {
  if (t.is<DT::Time>()) return true;
  const auto* custom = t.get_if<DT::Custom>();
  return custom && word_equal(custom->name, "TIME");
}

bool is_time_of_day_expression(const Expression& e) {
  const Expression* v = &e;
  while (v->is(K::Paren) || v->is(K::Alias)) {
    v = v->is(K::Paren) ? &v->get<K::Paren>().this_ : &v->get<K::Alias>().this_;
  }
  if (const auto* lit = v->get_if<K::Literal>()) return lit->is<ast::Literal::Time>();
  if (v->is(K::CurrentTime) || v->is(K::Localtime)) return true;
  if (v->is(K::Cast) || v->is(K::TryCast) || v->is(K::SafeCast))
    return is_time_type(shared_record<ast::Cast>(*v).to);
  const DT* inferred = inferred_type_of(*v);
  return inferred && is_time_type(*inferred);
}

// The text of a DATEPART unit argument: a string literal (also under a
// cast), a column's or an identifier's name.
const std::string* unit_argument_text(const Expression& e) {
  if (const std::string* s = plain_string_text(e)) return s;
  if (e.is(K::Cast)) return plain_string_text(e.get<K::Cast>().this_);
  if (const auto* col = e.get_if<K::Column>(); col && !col->table) return &col->name.name;
  if (const auto* id = e.get_if<K::Identifier>()) return &id->name;
  return nullptr;
}

}  // namespace

// The seconds-like part a DATEPART call or an EXTRACT asks for; an epoch
// part only of a time of day.
std::optional<SecondsPart> seconds_part_of(const Expression& node) {
  std::optional<SecondsPart> part;
  const Expression* x = nullptr;
  if (const auto* ex = node.get_if<K::Extract>()) {
    x = &ex->this_;
    if (ex->field.is<F::Second>()) part = SecondsPart::Seconds;
    if (ex->field.is<F::Millisecond>()) part = SecondsPart::Milliseconds;
    if (ex->field.is<F::Microsecond>()) part = SecondsPart::Microseconds;
    if (ex->field.is<F::Epoch>()) part = SecondsPart::Epoch;
    if (const auto* custom = ex->field.get_if<F::Custom>()) part = parse_seconds_unit(custom->_0);
  } else if (is_datepart_call(node)) {
    const auto& args = node.get<K::Function>().args;
    x = &args[1];
    if (const std::string* text = unit_argument_text(args[0])) part = parse_seconds_unit(*text);
  }
  if (!part || (*part == SecondsPart::Epoch && !is_time_of_day_expression(*x))) return std::nullopt;
  return part;
}

namespace {

Expression& seconds_operand(Expression& node) {
  if (auto* ex = node.get_if<K::Extract>()) return ex->this_;
  return node.get<K::Function>().args[1];
}

// A unit text that names a date part, so that it may be written as a bare
// word.
bool is_known_unit_word(const std::string& text) {
  if (text.empty()) return false;
  for (char ch : text) {
    if (!is_ascii_letter(ch) && ch != '_') return false;
  }
  std::optional<F> field = date_part_field(make_string_literal(text));
  return field && !field->is<F::Custom>();
}

Expression bare_unit_column(std::string text) { return make_column(std::move(text)); }

struct FieldWord {
  std::string_view word;
  F field;
};
F truncation_field(const std::string& unit) {
  static const FieldWord kWords[] = {
      {"YEAR", F::Year{}}, {"QUARTER", F::Quarter{}}, {"MONTH", F::Month{}},   {"WEEK", F::Week{}},
      {"DAY", F::Day{}},   {"HOUR", F::Hour{}},       {"MINUTE", F::Minute{}}, {"SECOND", F::Second{}}};
  for (const FieldWord& w : kWords) {
    if (w.word == unit) return w.field;
  }
  return F::Custom{unit};
}

}  // namespace

// DATEPART(UNIT, e) with the unit as a bare word.
Expression make_datepart_call(std::string_view unit, Expression e) {
  return call("DATEPART", other_scalar::unit_identifier(unit), std::move(e));
}

Result<Expression> seconds_part_for_tsql(Expression node, const NormalizationContext& c) {
  if (!node.is(K::Function) && !node.is(K::Extract)) return node;
  const bool datepart = is_datepart_call(node);
  const std::optional<SecondsPart> part = seconds_part_of(node);
  if (!part) {
    // DATE_PART gives a double precision number in PostgreSQL; DATEPART an
    // integer in T-SQL.
    if (datepart) return make_cast(std::move(node), DT{DT::Double{}});
    return node;
  }
  Expression& operand = seconds_operand(node);
  TW_TRY(Expression x2, c.copy(operand));
  Expression x = std::move(operand);
  Expression micro = make_datepart_call("MICROSECOND", std::move(x2));
  auto num = [](std::string_view t) { return number_lit(t); };
  Expression e;
  switch (*part) {
    case SecondsPart::Seconds:
      e = make_binary<K::Add>(make_datepart_call("SECOND", std::move(x)),
                              make_binary<K::Div>(std::move(micro), num("1000000.0")));
      break;
    case SecondsPart::Milliseconds:
      e = make_binary<K::Add>(make_binary<K::Mul>(make_datepart_call("SECOND", std::move(x)), num("1000")),
                              make_binary<K::Div>(std::move(micro), num("1000.0")));
      break;
    case SecondsPart::Microseconds:
      e = make_binary<K::Add>(make_binary<K::Mul>(make_datepart_call("SECOND", std::move(x)), num("1000000")),
                              std::move(micro));
      break;
    case SecondsPart::Epoch: {
      Expression midnight = make_cast(string_lit("00:00:00"), DT{DT::Time{6, false}});
      Expression seconds =
          call("DATEDIFF", other_scalar::unit_identifier("SECOND"), std::move(midnight), std::move(x));
      e = make_binary<K::Add>(std::move(seconds), make_binary<K::Div>(std::move(micro), num("1000000.0")));
      break;
    }
  }
  if (datepart) return make_cast(std::move(e), DT{DT::Double{}});
  return e;
}

Result<Expression> datepart_unit_for_snowflake(Expression node, const NormalizationContext&) {
  ast::Function* f = call_of(node);
  if (!f || f->args.size() != 2) return node;
  const std::string* text = plain_string_text(f->args[0]);
  if (!text || !is_known_unit_word(*text)) return node;
  f->args[0] = bare_unit_column(ascii_lower(*text));
  return node;
}

Result<Expression> trunc_with_unit(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_of(node);
  if (!f || f->args.size() != 2 || !plain_string_text(f->args[1])) return node;
  if (writes_date_calls(c, DateCallStyle::UnitWordCalls)) {
    const std::string unit = ascii_upper(*plain_string_text(f->args[1]));
    ast::DateTruncFunc t;
    t.this_ = std::move(f->args[0]);
    // YEAR to SECOND name their own field; any other text stays a custom unit.
    t.unit = truncation_field(unit);
    return Expression::make<K::DateTrunc>(std::move(t));
  }
  if (c.to(kTrinoPresto)) return call("DATE_TRUNC", std::move(f->args[1]), std::move(f->args[0]));
  return node;
}

Result<Expression> date_bin_for_duckdb(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_of(node);
  if (!f || !writes_date_calls(c, DateCallStyle::IntervalValueSums)) return node;
  return make_function_expression("TIME_BUCKET", std::move(f->args));
}

namespace {

// DATE_TRUNC for MySQL, which has none: the first day of the unit rebuilt
// from its parts.
Result<Expression> mysql_date_trunc(const std::string& unit, Expression x, const NormalizationContext& c) {
  auto fmt = [](std::string_view t) { return string_lit(t); };
  auto first_of = [&](std::vector<Expression> parts, std::string_view format) {
    return call("STR_TO_DATE", make_function_expression("CONCAT", std::move(parts)), fmt(format));
  };
  if (unit == "DAY") return call("DATE", std::move(x));
  if (unit == "YEAR")
    return first_of(make_expression_list(call("YEAR", std::move(x)), fmt(" 1 1")), "%Y %c %e");
  if (unit != "MONTH" && unit != "QUARTER" && unit != "WEEK") {
    return call("DATE_TRUNC", string_lit(unit), std::move(x));
  }
  TW_TRY(Expression year_x, c.copy(x));
  Expression part;
  std::string_view format = "%Y %c %e";
  if (unit == "MONTH") {
    part = call("MONTH", std::move(x));
  } else if (unit == "QUARTER") {
    part = make_binary<K::Sub>(
        make_binary<K::Mul>(call("QUARTER", std::move(x)), make_number_literal(std::int64_t{3})),
        make_number_literal(std::int64_t{2}));
  } else {
    part = call("WEEK", std::move(x), make_number_literal(std::int64_t{1}));
    format = "%Y %u %w";
  }
  return first_of(make_expression_list(call("YEAR", std::move(year_x)), fmt(" "), std::move(part), fmt(" 1")),
                  format);
}

}  // namespace

Result<Expression> generic_date_trunc(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_of(node);
  if (!f || f->args.size() != 2) return node;
  const std::string* text = plain_string_text(f->args[0]);
  if (!text) return node;
  const std::string unit = ascii_upper(*text);
  Expression& x = f->args[1];
  if (writes_date_calls(c, DateCallStyle::DateAddIntervalNodes))
    return mysql_date_trunc(unit, std::move(x), c);
  if (writes_date_calls(c, DateCallStyle::DatetimeIntervalCalls)) {
    if (!is_known_unit_word(unit)) return node;
    return call("DATE_TRUNC", std::move(x), bare_unit_column(unit));
  }
  if (c.to(kSparkDatabricks)) return call("TRUNC", std::move(x), string_lit(unit));
  switch (target_row(c).date_trunc_arguments) {
    case DateTruncArguments::ValueThenUnitText:
      return call("DATE_TRUNC", std::move(x), string_lit(unit));
    case DateTruncArguments::UnitTextThenValue:
      return call("DATE_TRUNC", string_lit(unit), std::move(x));
    case DateTruncArguments::Other:
      return node;
  }
  return node;
}

Result<Expression> generic_timestamp_trunc(Expression node, const NormalizationContext& c) {
  ast::Function* f = call_of(node);
  if (!f || f->args.size() < 2) return node;
  std::string unit;
  if (const std::string* text = plain_string_text(f->args[1])) {
    unit = ascii_upper(*text);
  } else if (const auto* col = f->args[1].get_if<K::Column>()) {
    unit = ascii_upper(col->name.name);
  } else {
    return node;
  }
  Expression& x = f->args[0];
  const bool zoned = f->args.size() >= 3;
  if (writes_date_calls(c, DateCallStyle::DatetimeIntervalCalls)) {
    if (!is_known_unit_word(unit)) return node;
    std::vector<Expression> args = make_expression_list(std::move(x), bare_unit_column(unit));
    if (zoned) args.push_back(std::move(f->args[2]));
    return make_function_expression("TIMESTAMP_TRUNC", std::move(args));
  }
  if (writes_date_calls(c, DateCallStyle::IntervalValueSums) && zoned) {
    // Truncated at the wall-clock time of the zone and read back in it; the
    // zone is the call's own, whatever expression gives it.
    TW_TRY(Expression zone2, c.copy(f->args[2]));
    Expression local = make_at_time_zone(std::move(x), std::move(f->args[2]));
    return make_at_time_zone(call("DATE_TRUNC", string_lit(unit), std::move(local)), std::move(zone2));
  }
  const bool unit_first = writes_date_calls(c, DateCallStyle::IntervalValueSums) ||
                          writes_date_calls(c, DateCallStyle::DateaddOfTimestamps) ||
                          c.to(kSparkDatabricks) || c.to(kTrinoFamily);
  const bool unit_second = target_row(c).timestamp_trunc_unit_second;
  if ((unit_first || unit_second) && zoned) {
    // These targets truncate without a zone: dropping it would cut the day
    // at another hour.
    return refuse(std::move(node), c, "TIMESTAMP_TRUNC with a time zone argument");
  }
  if (unit_first) return call("DATE_TRUNC", string_lit(unit), std::move(x));
  if (unit_second) return call("DATE_TRUNC", std::move(x), string_lit(unit));
  if (zoned && !target_row(c).date_trunc_takes_zone)
    return refuse(std::move(node), c, "TIMESTAMP_TRUNC with a time zone argument");
  std::vector<Expression> args = make_expression_list(string_lit(unit), std::move(x));
  if (zoned) args.push_back(std::move(f->args[2]));
  return make_function_expression("DATE_TRUNC", std::move(args));
}

}  // namespace tarnwick::temporal

namespace tarnwick {

bool extract_has_seconds_part(const Expression& node) {
  return node.is(Kind::Extract) && temporal::seconds_part_of(node).has_value();
}

}  // namespace tarnwick
