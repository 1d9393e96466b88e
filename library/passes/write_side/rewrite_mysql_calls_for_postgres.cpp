// MySQL's calls that PostgreSQL has no function of the same meaning for:
//
// - HOUR(n), MINUTE(n) of a number literal: MySQL reads the number as the
//   time [H]HMMSS, NULL when the minutes or seconds pass 59 (other operands
//   are written as EXTRACT by the PostgreSQL transform).
// - TO_SECONDS(d): the seconds since the year 0, the epoch seconds of d as
//   a timestamp plus the seconds from 0000-01-01 to 1970-01-01.
// - TIMESTAMPADD(unit, n, d): d plus n steps of the unit; a month step from
//   a month's end lands on the new month's last day, as MySQL's does. The
//   sum is cast back to DATE where d is known to be a date and the unit is
//   whole days or more (MySQL's sum is a DATE there, PostgreSQL's a
//   timestamp) and reported where d's type is not known. A unit PostgreSQL
//   has no step for is reported.
// - INTERVAL(n, n1, n2, ...): the count of the bounds n is not below (the
//   bounds in ascending order, as MySQL requires), -1 for a NULL n.
// - ORD(s): the first character's UTF-8 bytes as one number, the first the
//   most significant, 0 for '': CASE WHEN s = '' THEN 0 ELSE
//   CAST(CAST('x' || LPAD(ENCODE(CONVERT_TO(LEFT(s, 1), 'UTF8'), 'hex'), 16,
//   '0') AS BIT(64)) AS BIGINT) END.
// - TO_BASE64(s): the base64 text of s's bytes in lines of 76 characters,
//   as ENCODE(CONVERT_TO(s, 'UTF8'), 'base64') writes it.
// - FROM_BASE64(s): DECODE(s, 'base64') of a padded base64 text (blanks
//   passed over), NULL for any other text, which DECODE refuses.
// MySQL reads the operand of these as a text: an operand other than a
// string literal is written as CAST(s AS TEXT), so a number's digits are
// read as MySQL reads them; so is the operand of ASCII and BIT_LENGTH.
// - BIT_COUNT(n) and the bitwise aggregates read n as a 64-bit integer,
//   rounded half away from zero; BIT_COUNT counts the bits of its BIT(64).
// - POINT(x, y) builds a spatial value: reported. (MariaDB's ENCODE and
//   DECODE (s, key), ciphers, are reported as the source is read:
//   keep_mysql_call_meaning_for_pipe_engines.)
#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "passes/driver.h"
#include "passes/write_side/mysql_date_parts.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/interval_text.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/name_table.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;

// Seconds from 0000-01-01 to 1970-01-01 (719528 days).
constexpr long long kSecondsBeforeEpoch = 62167219200;

struct StepUnit {
  std::string_view name;
  std::string_view step;  // one step as PostgreSQL interval text
  bool whole_days;        // a date moved by it stays a date in MySQL
};

constexpr std::array kStepUnits = {
    StepUnit{"DAY", "1 day", true},
    StepUnit{"HOUR", "1 hour", false},
    StepUnit{"MICROSECOND", "1 microsecond", false},
    StepUnit{"MINUTE", "1 minute", false},
    StepUnit{"MONTH", "1 month", true},
    StepUnit{"QUARTER", "3 month", true},
    StepUnit{"SECOND", "1 second", false},
    StepUnit{"WEEK", "7 day", true},
    StepUnit{"YEAR", "1 year", true},
};

Expression cast_to(Expression e, DT type) {
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(type);
  return make_cast_node(std::move(c));
}

Expression paren(Expression e) { return make_paren(std::move(e)); }

Expression number(long long n) { return make_number_literal(static_cast<std::int64_t>(n)); }

bool is_number_literal(const Expression& e) { return signed_number_literal(e).has_value(); }

// HOUR / MINUTE of the number x read as [H]HMMSS; the digits are a BIGINT,
// so PostgreSQL's division of them truncates.
Expression clock_part(bool hour, const Expression& x) {
  auto digits = [&] {
    return paren(cast_to(make_named_function("TRUNC", {make_named_function("ABS", {Expression(x)})}),
                         DT{DT::BigInt{}}));
  };
  auto below_60 = [](Expression e) { return make_binary<K::Lt>(std::move(e), number(60)); };
  Expression seconds_ok = below_60(make_binary<K::Mod>(digits(), number(100)));
  Expression minutes = make_binary<K::Mod>(paren(make_binary<K::Div>(digits(), number(100))), number(100));
  Expression minutes_ok = below_60(Expression(minutes));
  Expression part = hour ? make_binary<K::Div>(digits(), number(10000)) : std::move(minutes);
  ast::Case valid;
  valid.whens.emplace_back(make_binary<K::And>(std::move(seconds_ok), std::move(minutes_ok)),
                           std::move(part));
  return Expression::make<K::Case>(std::move(valid));
}

Expression to_seconds(Expression d) {
  ast::ExtractFunc e;
  e.this_ = cast_to(std::move(d), DT{DT::Timestamp{std::nullopt, false}});
  e.field = ast::DateTimeField{ast::DateTimeField::Custom{std::string("epoch")}};
  Expression epoch = cast_to(Expression::make<K::Extract>(std::move(e)), DT{DT::BigInt{}});
  return paren(make_binary<K::Add>(std::move(epoch), number(kSecondsBeforeEpoch)));
}

// The unit word of TIMESTAMPADD: a bare word or a string naming it.
std::optional<std::string> unit_word(const Expression& e) {
  if (std::optional<std::string_view> w = bare_word(e)) return ascii_upper(*w);
  if (const std::string* text = string_literal_text(e)) return ascii_upper(*text);
  return std::nullopt;
}

Result<Expression> timestampadd(ast::Function& f, const StatementContext& context) {
  const std::optional<std::string> word = unit_word(f.args[0]);
  const StepUnit* unit = nullptr;
  if (word) {
    std::string_view w = *word;
    if (w.starts_with("SQL_TSI_")) w.remove_prefix(8);
    for (const StepUnit& u : kStepUnits) {
      if (u.name == w) unit = &u;
    }
  }
  if (!unit) return Error::unsupported("TIMESTAMPADD with this unit", "postgresql");
  const TemporalOperand operand = temporal_operand(f.args[2]);
  const bool stays_date = unit->whole_days && operand == TemporalOperand::Date;
  if (unit->whole_days && operand == TemporalOperand::Unknown) {
    TW_CHECK(
        refuse_or_note(context, Error::unsupported("TIMESTAMPADD by days or more of an operand not known "
                                                   "to be a date or a timestamp (a DATE stays a DATE "
                                                   "in MySQL)",
                                                   "postgresql")));
  }
  // A date text has no type of its own in PostgreSQL's arithmetic.
  if (string_literal_text(f.args[2]) && operand != TemporalOperand::Unknown) {
    f.args[2] =
        cast_to(std::move(f.args[2]),
                operand == TemporalOperand::Date ? DT{DT::Date{}} : DT{DT::Timestamp{std::nullopt, false}});
  }
  ast::Interval step;
  step.this_ = make_string_literal(std::string(unit->step));
  Expression count = std::move(f.args[1]);
  if (!count.is(K::Literal) && !count.is(K::Column)) count = paren(std::move(count));
  Expression date = std::move(f.args[2]);
  if (!date.is(K::Literal) && !date.is(K::Column) && !date.is(K::Cast)) date = paren(std::move(date));
  Expression sum = make_binary<K::Add>(
      std::move(date), make_binary<K::Mul>(std::move(count), Expression::make<K::Interval>(std::move(step))));
  if (stays_date) return cast_to(std::move(sum), DT{DT::Date{}});
  return sum;
}

// The CASE of INTERVAL(n, n1, n2, ...) over its arguments `items`.
std::optional<Expression> bound_index(std::vector<Expression>& items) {
  if (items.size() < 2) return std::nullopt;
  ast::Case index;
  ast::IsNull missing;
  missing.this_ = Expression(items[0]);
  index.whens.emplace_back(Expression::make<K::IsNull>(std::move(missing)), number(-1));
  for (std::size_t k = 1; k < items.size(); ++k) {
    index.whens.emplace_back(make_binary<K::Lt>(Expression(items[0]), std::move(items[k])),
                             number(static_cast<long long>(k - 1)));
  }
  index.else_ = number(static_cast<long long>(items.size() - 1));
  return Expression::make<K::Case>(std::move(index));
}

Expression utf8_bytes(Expression s) {
  return make_named_function("CONVERT_TO", make_expression_list(std::move(s), make_string_literal("UTF8")));
}

Expression encoded(Expression bytes, const char* format) {
  return make_named_function("ENCODE", make_expression_list(std::move(bytes), make_string_literal(format)));
}

Expression as_text(Expression s) {
  if (string_literal_text(s)) return s;
  return tsql::cast_to(std::move(s), DT::Text{});
}

// FROM_BASE64(s): the bytes of a padded base64 text, the blanks MariaDB
// passes over taken out; NULL for any other text, where DECODE fails:
// CASE WHEN t ~ '^(groups of four)$' THEN DECODE(t, 'base64') END, t the
// text without blanks.
Expression base64_bytes(Expression s) {
  ast::RegexpReplaceFunc blanks;
  blanks.this_ = as_text(std::move(s));
  blanks.pattern = make_string_literal("[ \\t\\n\\x0B\\f\\r]");
  blanks.replacement = make_string_literal("");
  blanks.flags = make_string_literal("g");
  Expression text = Expression::make<K::RegexpReplace>(std::move(blanks));
  ast::RegexpFunc match;
  match.this_ = text;
  match.pattern = make_string_literal("^(?:[A-Za-z0-9+/]{4})*(?:[A-Za-z0-9+/]{2}==|[A-Za-z0-9+/]{3}=)?$");
  ast::Case guard;
  guard.whens.emplace_back(
      Expression::make<K::RegexpLike>(std::move(match)),
      make_named_function("DECODE", make_expression_list(std::move(text), make_string_literal("base64"))));
  return Expression::make<K::Case>(std::move(guard));
}

// A number read as MySQL reads an integer operand: rounded half away from
// zero, a DOUBLE too (PostgreSQL's cast of a DOUBLE PRECISION to an
// integer rounds to the nearest even; its NUMERIC cast rounds as MySQL).
Expression rounded_integer(Expression x, DT integer) {
  return tsql::cast_to(tsql::cast_to(std::move(x), DT::Decimal{}), std::move(integer));
}

Expression first_character_bytes(Expression s) {
  s = as_text(std::move(s));
  Expression first = make_named_function("LEFT", make_expression_list(Expression(s), number(1)));
  Expression digits =
      make_named_function("LPAD", make_expression_list(encoded(utf8_bytes(std::move(first)), "hex"),
                                                       number(16), make_string_literal("0")));
  Expression value = tsql::cast_to(
      tsql::cast_to(make_paren(make_dpipe(make_string_literal("x"), std::move(digits))), DT::Bit{64}),
      DT::BigInt{});
  ast::Case c;
  c.whens.emplace_back(make_binary<K::Eq>(std::move(s), make_empty_string_literal()), number(0));
  c.else_ = std::move(value);
  return Expression::make<K::Case>(std::move(c));
}

Result<Expression> node_row(Expression node, const StatementContext& context) {
  // MySQL reads a number or any text as a date there; EXTRACT takes only a
  // date or time value and fails on the engine for any other, so an operand
  // not known to be one (a number or text literal, a column of unknown type)
  // is reported.
  for (const auto& [kind, part] : kMySqlDatePartCalls) {
    if (node.kind() != kind) continue;
    const Expression& operand = shared_record<ast::UnaryFunc>(node).this_;
    if (temporal_operand(operand) != TemporalOperand::Unknown) return untouched(std::move(node));
    return Error::unsupported(
        "the function " + std::string(part) +
            " of an operand not known to be a date or time (MySQL reads a number as a date)",
        "postgresql");
  }
  if (const auto* h = node.get_if<K::Hour>())
    return is_number_literal(h->this_) ? clock_part(true, h->this_) : untouched(std::move(node));
  if (const auto* m = node.get_if<K::Minute>()) {
    return is_number_literal(m->this_) ? clock_part(false, m->this_) : untouched(std::move(node));
  }
  // MySQL's bitwise aggregates read their operand as a 64-bit integer.
  if (KindSet{K::BitwiseAndAgg, K::BitwiseOrAgg, K::BitwiseXorAgg}.has(node.kind())) {
    Expression& operand = shared_record<ast::AggFunc>(node).this_;
    if (!is_number_literal(operand)) operand = rounded_integer(std::move(operand), DT::BigInt{});
    return node;
  }
  auto& call = node.get<K::Function>();
  if (call.quoted || !call.qualified_name.empty()) return untouched(std::move(node));
  const UpperKey name(call.name);
  if (name.view() == "TO_SECONDS" && call.args.size() == 1) return to_seconds(std::move(call.args[0]));
  if (name.view() == "TIMESTAMPADD" && call.args.size() == 3) return timestampadd(call, context);
  if (name.view() == "INTERVAL") {
    if (std::optional<Expression> index = bound_index(call.args)) return std::move(*index);
    return untouched(std::move(node));
  }
  if (name.view() == "ORD" && call.args.size() == 1) return first_character_bytes(std::move(call.args[0]));
  if (name.view() == "TO_BASE64" && call.args.size() == 1)
    return encoded(utf8_bytes(as_text(std::move(call.args[0]))), "base64");
  if (name.view() == "FROM_BASE64" && call.args.size() == 1) return base64_bytes(std::move(call.args[0]));
  if ((name.view() == "ASCII" || name.view() == "BIT_LENGTH") && call.args.size() == 1) {
    call.args[0] = as_text(std::move(call.args[0]));
    return node;
  }
  if (name.view() == "BIT_COUNT" && call.args.size() == 1) {
    call.args[0] = tsql::cast_to(rounded_integer(std::move(call.args[0]), DT::BigInt{}), DT::Bit{64});
    return node;
  }
  if (name.view() == "POINT" && call.args.size() == 2) {
    return Error::unsupported("spatial values (POINT)", "postgresql");
  }
  return untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_mysql_calls_for_postgres){
    .name = "rewrite_mysql_calls_for_postgres",
    .stage = Stage::WriteSide,
    .after = {"write_postgres_json_array_as_build_array", "shares the walk of the node rows before it"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = node_row,
    .kinds = {Kind::Function, Kind::Hour, Kind::Minute, Kind::BitwiseAndAgg, Kind::BitwiseOrAgg,
              Kind::BitwiseXorAgg, Kind::Year, Kind::Quarter, Kind::Month, Kind::Day, Kind::DayOfMonth,
              Kind::DayOfYear, Kind::Second},
    .shares_walk = true,
};

}  // namespace tarnwick
