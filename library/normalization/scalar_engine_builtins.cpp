// Built-ins of one engine that another has in other terms, for the operands
// whose values the form gives exactly: DuckDB's ARRAY_POP_FRONT,
// ARRAY_POP_BACK and ARRAY_VALUE as PostgreSQL's slices and constructor,
// MySQL's OCT, FROM_DAYS, PERIOD_ADD, PERIOD_DIFF, INET_ATON and INET_NTOA
// of constants, PostgreSQL's SCALE of a number literal, SQLite's and
// MySQL's QUOTE of a text or an integer literal, DuckDB's TO_JSON of a text (and of a string literal, typed
// for PostgreSQL), SQLite's TYPEOF of a literal for MySQL, and DuckDB's ACOSH
// below its domain (NaN) for PostgreSQL. The call and node rows (call_routes, routing)
// say for which pairs and operands; a call outside them is left for the target's report.
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/helpers.h"
#include "normalization/normalize.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

// The digits of the 64-bit pattern of v in base 2^bits (a negative value
// in its two's complement; the top digit holds the bits left), 0 as "0".
std::string digits_of_bits(std::int64_t v, int bits) {
  auto rest = static_cast<std::uint64_t>(v);
  const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + (rest & mask)));
    rest >>= bits;
  } while (rest != 0);
  return digits;
}

// The civil date (proleptic Gregorian) `days` after 1970-01-01, as
// YYYY-MM-DD; the years 1 to 9999 only.
std::string civil_date(std::int64_t days) {
  days += 719468;  // from 0000-03-01
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year = day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t month_index = (5 * day_of_year + 2) / 153;
  const std::int64_t day = day_of_year - (153 * month_index + 2) / 5 + 1;
  const std::int64_t month = month_index < 10 ? month_index + 3 : month_index - 9;
  const std::int64_t year = year_of_era + era * 400 + (month <= 2 ? 1 : 0);
  std::string out(10, '0');
  auto put = [&out](std::size_t at, std::int64_t value, int width) {
    for (int i = width - 1; i >= 0; --i) {
      out[at + static_cast<std::size_t>(i)] = static_cast<char>('0' + value % 10);
      value /= 10;
    }
  };
  put(0, year, 4);
  out[4] = '-';
  put(5, month, 2);
  out[7] = '-';
  put(8, day, 2);
  return out;
}

// MySQL's day numbers: 366 is 0001-01-01, 719528 is 1970-01-01, 3652424 is
// 9999-12-31; below 366 it gives the zero date, which no target holds.
constexpr std::int64_t kFirstDayNumber = 366;
constexpr std::int64_t kLastDayNumber = 3652424;
constexpr std::int64_t kEpochDayNumber = 719528;

// MySQL's month count of a period YYMM or YYYYMM above 0 (a two-digit year
// below 70 is 20YY, else 19YY); and the period of a month count above 0.
std::int64_t months_of_period(std::int64_t period) {
  std::int64_t year = period / 100;
  if (year < 100) year += year < 70 ? 2000 : 1900;
  return year * 12 + period % 100 - 1;
}
std::int64_t period_of_months(std::int64_t months) {
  std::int64_t year = months / 12;
  if (year < 100) year += year < 70 ? 2000 : 1900;
  return year * 100 + months % 12 + 1;
}
// Periods and counts past these are far beyond any calendar; MySQL's own
// arithmetic wraps there.
constexpr std::int64_t kLargestPeriod = 99999999;
constexpr std::int64_t kLargestMonthStep = 1000000;

// The address of a dotted quad a.b.c.d of parts 0 to 255 (one to three
// digits each); none for any other text.
std::optional<std::int64_t> dotted_quad_value(const std::string& text) {
  std::int64_t value = 0;
  std::size_t at = 0;
  for (int part = 0; part < 4; ++part) {
    if (part > 0) {
      if (at >= text.size() || text[at] != '.') return std::nullopt;
      ++at;
    }
    std::size_t digits = 0;
    std::int64_t n = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && digits < 3) {
      n = n * 10 + (text[at] - '0');
      ++at;
      ++digits;
    }
    if (digits == 0 || n > 255) return std::nullopt;
    value = value * 256 + n;
  }
  if (at != text.size()) return std::nullopt;
  return value;
}

// The escaped text of x between quotes; the word NULL for a NULL x.
Expression quoted_or_null_word(Expression x, Expression escaped) {
  Expression quoted =
      make_dpipe(make_dpipe(make_string_literal("'"), std::move(escaped)), make_string_literal("'"));
  return case_when(make_is_null(std::move(x)), make_string_literal("NULL"), std::move(quoted));
}

// MySQL's QUOTE(x) of a text: x between quotes, with \ ' and the character
// 26 (Ctrl-Z) escaped by a backslash (\\, \', \Z); NULL as the word NULL.
// (MySQL writes a NUL as \0 too, which a PostgreSQL text cannot hold.) The
// character 26 is CHR(26), or CHAR(26) where `char_call`.
Result<Expression> quoted_text_of_mysql_by(Expression node, bool char_call, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  // An integer is quoted as its digits.
  if (const auto v = literal_as_i64(args_of(node)[0])) {
    std::string quoted(1, '\'');
    quoted.append(std::to_string(*v)).push_back('\'');
    return make_string_literal(std::move(quoted));
  }
  Expression x = std::move(args_of(node)[0]);
  TW_TRY(Expression tested, c.copy(x));
  Expression escaped =
      call("REPLACE", exprs(std::move(x), make_string_literal("\\"), make_string_literal("\\\\")));
  escaped = call("REPLACE", exprs(std::move(escaped), make_string_literal("'"), make_string_literal("\\'")));
  Expression ctrl_z;
  if (char_call) {
    ast::CharFunc code;
    code.args = exprs(number(26));
    ctrl_z = Expression::make<K::CharFunc>(std::move(code));
  } else {
    ast::UnaryFunc code;
    code.this_ = number(26);
    ctrl_z = Expression::make<K::Chr>(std::move(code));
  }
  escaped = call("REPLACE", exprs(std::move(escaped), std::move(ctrl_z), make_string_literal("\\Z")));
  return quoted_or_null_word(std::move(tested), std::move(escaped));
}

}  // namespace

// DuckDB's ARRAY_POP_FRONT(l) and ARRAY_POP_BACK(l) of a list the text
// shows, for PostgreSQL: the slices l[2:] and l[:CARDINALITY(l) - 1] (an
// empty list stays empty, NULL stays NULL; a DuckDB list starts at 1).
Result<Expression> list_without_end_as_slice(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  const bool front = word_equal(node.get<K::Function>().name, "ARRAY_POP_FRONT");
  Expression list = std::move(args_of(node)[0]);
  ast::ArraySlice slice;
  if (front) {
    slice.start = number(2);
  } else {
    TW_TRY(Expression again, c.copy(list));
    slice.end = make_binary<K::Sub>(call("CARDINALITY", exprs(std::move(again))), number(1));
  }
  slice.this_ = make_paren(std::move(list));
  return Expression::make<K::ArraySlice>(std::move(slice));
}

// DuckDB's ARRAY_SLICE(l, b, e) and LIST_SLICE(l, b, e) of a list the text
// shows, for PostgreSQL: the slice l[b:e], whose bounds are then read as
// DuckDB reads them (a negative one counts from the end).
Result<Expression> list_slice_as_slice(Expression node, const NormalizationContext& c) {
  if (arity(node) != 3) return node;
  auto& a = args_of(node);
  ast::ArraySlice slice;
  slice.this_ = make_paren(std::move(a[0]));
  slice.start = std::move(a[1]);
  slice.end = std::move(a[2]);
  return normalize_node(Expression::make<K::ArraySlice>(std::move(slice)), c);
}

// DuckDB's ARRAY_VALUE(a, ...), the array of its operands, as the target's
// array constructor.
Result<Expression> array_value_as_constructor(Expression node, const NormalizationContext&) {
  if (arity(node) == 0) return node;
  ast::ArrayConstructor a;
  a.expressions = std::move(args_of(node));
  a.bracket_notation = false;
  a.use_list_keyword = false;
  return Expression::make<K::ArrayFunc>(std::move(a));
}

// MySQL's OCT(n) of an integer literal: its octal digits, a negative one in
// its 64-bit two's complement, 0 as '0'; OCT(NULL) is NULL.
Result<Expression> octal_digits_of_constant(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  if (args_of(node)[0].is(K::Null)) return std::move(args_of(node)[0]);
  const auto v = literal_as_i64(args_of(node)[0]);
  if (!v) return node;
  return make_string_literal(digits_of_bits(*v, 3));
}

// MySQL's FROM_DAYS(n) of an integer literal that is a day of the years 1
// to 9999: the DATE of that day number.
Result<Expression> date_of_day_number(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  const auto n = literal_as_i64(args_of(node)[0]);
  if (!n || *n < kFirstDayNumber || *n > kLastDayNumber) return node;
  return Expression::make<K::Literal>(ast::Literal(ast::Literal::Date{civil_date(*n - kEpochDayNumber)}));
}

// MySQL's PERIOD_ADD(p, n) and PERIOD_DIFF(p, q) of integer literals, the
// periods above 0: the period n months on, the months from q to p. A
// period of 0, or a month count that comes to 0 or below, stays as read.
Result<Expression> period_of_constants(Expression node, const NormalizationContext&) {
  if (arity(node) != 2) return node;
  const auto p = literal_as_i64(args_of(node)[0]);
  const auto n = literal_as_i64(args_of(node)[1]);
  if (!p || !n || *p <= 0 || *p > kLargestPeriod) return node;
  if (word_equal(node.get<K::Function>().name, "PERIOD_DIFF")) {
    if (*n <= 0 || *n > kLargestPeriod) return node;
    return number(months_of_period(*p) - months_of_period(*n));
  }
  if (*n < -kLargestMonthStep || *n > kLargestMonthStep) return node;
  const std::int64_t months = months_of_period(*p) + *n;
  if (months <= 0) return node;
  return number(period_of_months(months));
}

// MySQL's INET_ATON(text) of a dotted quad literal, and INET_NTOA(n) of an
// integer literal: the address as a number, and as text (NULL for an integer
// below 0 or above 2^32 - 1). Either of NULL is NULL.
Result<Expression> address_of_constant(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  if (args_of(node)[0].is(K::Null)) return std::move(args_of(node)[0]);
  const Expression& x = args_of(node)[0];
  if (word_equal(node.get<K::Function>().name, "INET_ATON")) {
    const std::string* text = plain_string_text(x);
    const auto value = text ? dotted_quad_value(*text) : std::nullopt;
    return value ? number(*value) : node;
  }
  const auto n = literal_as_i64(x);
  if (!n) return node;
  if (*n < 0 || *n > 0xFFFFFFFFLL) return Expression::make<K::Null>();
  std::string quad;
  for (int shift = 24; shift >= 0; shift -= 8) {
    if (!quad.empty()) quad += '.';
    quad += std::to_string((*n >> shift) & 0xFF);
  }
  return make_string_literal(std::move(quad));
}

// PostgreSQL's SCALE(x) of a number literal written without an exponent:
// the digits after its point (0 for an integer).
Result<Expression> scale_of_constant(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  const Expression* x = &args_of(node)[0];
  while (const auto* neg = x->get_if<K::Neg>()) x = &neg->this_;
  const std::string* digits = number_text(*x);
  if (digits == nullptr || digits->find_first_of("eExX_") != std::string::npos) return node;
  const std::size_t point = digits->find('.');
  return number(point == std::string::npos ? 0 : static_cast<std::int64_t>(digits->size() - point - 1));
}

// SQLite's QUOTE(x) of a text: x between quotes, each ' doubled; NULL as
// the word NULL.
Result<Expression> quoted_text_of_sqlite(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  // An integer is written as its digits.
  if (const auto v = literal_as_i64(args_of(node)[0])) return make_string_literal(std::to_string(*v));
  Expression x = std::move(args_of(node)[0]);
  TW_TRY(Expression tested, c.copy(x));
  Expression escaped =
      call("REPLACE", exprs(std::move(x), make_string_literal("'"), make_string_literal("''")));
  return quoted_or_null_word(std::move(tested), std::move(escaped));
}

// MySQL's QUOTE(x) of a text, for PostgreSQL and DuckDB (CHR(26)).
Result<Expression> quoted_text_of_mysql(Expression node, const NormalizationContext& c) {
  return quoted_text_of_mysql_by(std::move(node), false, c);
}

// The same for SQLite, whose call of a character by its code is CHAR.
Result<Expression> quoted_text_of_mysql_by_char(Expression node, const NormalizationContext& c) {
  return quoted_text_of_mysql_by(std::move(node), true, c);
}

// DuckDB's TO_JSON(x) of a text: the JSON string of x, NULL for NULL, as
// JSON_QUOTE (for SQLite, whose JSON_QUOTE gives the JSON null for NULL,
// its dialect transform tests NULL first).
Result<Expression> json_string_of_text(Expression node, const NormalizationContext&) {
  auto* to_json = node.get_if<K::ToJson>();
  if (to_json == nullptr) return node;
  return call("JSON_QUOTE", exprs(std::move(to_json->this_)));
}

// TO_JSON of a string literal for PostgreSQL, whose TO_JSON takes any type
// and cannot type an untyped literal: the literal cast to TEXT.
Result<Expression> to_json_of_typed_literal(Expression node, const NormalizationContext&) {
  auto* to_json = node.get_if<K::ToJson>();
  if (to_json == nullptr || plain_string_text(to_json->this_) == nullptr) return node;
  to_json->this_ = make_cast(std::move(to_json->this_), DT{DT::Text{}});
  return node;
}

// ACOSH(x) below 1 is NaN in DuckDB, an error in PostgreSQL: CASE WHEN x <
// 1 THEN NaN ELSE ACOSH(x) END (a NULL x stays NULL). A number literal of 1
// or more stays as written.
Result<Expression> nan_below_acosh_domain(Expression node, const NormalizationContext& c) {
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() != 1) return node;
  if (const std::string* text = number_text(f.args[0]); text && !text->empty()) {
    char* end = nullptr;
    const double v = std::strtod(text->c_str(), &end);
    if (end == text->c_str() + text->size() && v >= 1) return node;
  }
  TW_TRY(Expression x, c.copy(f.args[0]));
  ast::Case out;
  out.whens.emplace_back(make_binary<K::Lt>(std::move(x), make_number_literal(std::string("1"))),
                         make_cast(make_string_literal(std::string("NaN")), DT{DT::Double{}}));
  out.else_ = std::move(node);
  return Expression::make<K::Case>(std::move(out));
}

}  // namespace tarnwick::scalar
