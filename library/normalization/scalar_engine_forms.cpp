// Built-ins one family has and another's engine lacks by name, written in
// the target's own calls where those give the same values: the English
// names of a weekday or month, MySQL's BIN, UNHEX, ELT and SPACE, the 'hex'
// format of PostgreSQL's ENCODE and DECODE, DuckDB's text-to-bytes ENCODE
// and DECODE and its date fields (ISODOW, ISOYEAR, CENTURY, ...), the SHA-2
// digests as SHA2, ISFINITE, ISINF and ISNAN where no value is infinite,
// BIT_COUNT and XOR in integer arithmetic, SQLite's TYPEOF, its time() for
// PostgreSQL and its total, unixepoch and soundex for the engines,
// MySQL's TIME, TIMESTAMP and TO_CHAR for PostgreSQL and its date parts of
// a number for DuckDB, and T-SQL's FORMAT of a numeric date pattern for
// SQLite.
// The call rows (call_routes; the node rows of TYPEOF and the date parts in
// routing) say for which pairs and argument kinds; a call outside them is
// left for the target's report.
#include <array>
#include <bit>
#include <cstdint>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/normalize.h"
#include "normalization/scalar_dates.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/interval_text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/kind_set.h"
#include "tree/number_literal.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

constexpr std::array<std::string_view, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths{"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};

// a DIV b, the integer quotient.
Expression int_div(Expression a, Expression b) {
  ast::BinaryFunc d;
  d.this_ = std::move(a);
  d.expression = std::move(b);
  return Expression::make<K::IntDiv>(std::move(d));
}

bool names_weekday(const Expression& node) { return word_equal(node.get<K::Function>().name, "DAYNAME"); }

// The set bits of v, a value of 0 to 2^32 - 1, by sums of neighbouring bit
// counts (pairs, nibbles, bytes); no step leaves 64 bits.
Result<Expression> set_bits_of_32(Expression v, const NormalizationContext& c) {
  auto bits_and = [](Expression x, std::int64_t mask) {
    return make_paren(make_binary<K::BitwiseAnd>(std::move(x), number(mask)));
  };
  auto shifted = [](Expression x, std::int64_t by) {
    return make_paren(make_binary<K::BitwiseRightShift>(std::move(x), number(by)));
  };
  TW_TRY(Expression v_again, c.copy(v));
  Expression pairs =
      make_paren(make_binary<K::Sub>(std::move(v), bits_and(shifted(std::move(v_again), 1), 0x55555555)));
  TW_TRY(Expression pairs_again, c.copy(pairs));
  Expression nibbles = make_paren(make_binary<K::Add>(
      bits_and(std::move(pairs), 0x33333333), bits_and(shifted(std::move(pairs_again), 2), 0x33333333)));
  TW_TRY(Expression nibbles_again, c.copy(nibbles));
  Expression bytes =
      bits_and(make_binary<K::Add>(std::move(nibbles), shifted(std::move(nibbles_again), 4)), 0x0F0F0F0F);
  Expression summed = bits_and(make_binary<K::Mul>(std::move(bytes), number(0x01010101)), 0xFFFFFFFF);
  return make_paren(make_binary<K::BitwiseRightShift>(std::move(summed), number(24)));
}

// The set bits of the low `width` bits of the integer x (two's complement):
// a width to 32 by one count of x masked, 64 by the counts of its two
// halves (>> keeps the sign; the mask drops it).
Result<Expression> set_bits(Expression x, int width, const NormalizationContext& c) {
  x = make_paren(std::move(x));
  if (width <= 32) {
    const std::int64_t mask = (std::int64_t{1} << width) - 1;
    return set_bits_of_32(make_paren(make_binary<K::BitwiseAnd>(std::move(x), number(mask))), c);
  }
  TW_TRY(Expression high, c.copy(x));
  TW_TRY(Expression low_count,
         set_bits_of_32(make_paren(make_binary<K::BitwiseAnd>(std::move(x), number(0xFFFFFFFF))), c));
  Expression high_half = make_paren(make_binary<K::BitwiseAnd>(
      make_paren(make_binary<K::BitwiseRightShift>(std::move(high), number(32))), number(0xFFFFFFFF)));
  TW_TRY(Expression high_count, set_bits_of_32(std::move(high_half), c));
  return make_binary<K::Add>(std::move(low_count), std::move(high_count));
}

// The width DuckDB counts a negative integer's bits in: its type's (an
// integer literal is an INTEGER, or a BIGINT past 32 bits; a cast names
// it); an operand already masked to its width ((x) & 65535) has no sign to
// count. None for any other operand (DuckDB types arithmetic of a literal
// by the literal's value).
std::optional<int> integer_width_in_text(const Expression& x, DialectType source) {
  if (const auto* masked = x.get_if<K::BitwiseAnd>(); masked && literal_as_i64(masked->right)) return 64;
  const Expression* e = &x;
  for (;;) {
    if (const auto* n = e->get_if<K::Neg>()) {
      e = &n->this_;
    } else if (const auto* p = e->get_if<K::Paren>()) {
      e = &p->this_;
    } else {
      break;
    }
  }
  if (!e->is(K::Literal) && !e->is(K::Cast)) return std::nullopt;
  const auto w = integer_operand_type(*e, source);
  if (!w) return std::nullopt;
  return 8 << w->rank;
}

// The value of an integer the text spells: a literal, negated, in
// parentheses, cast to an integer type or rounded, or two of those joined
// by &.
std::optional<std::int64_t> integer_constant(const Expression& x) {
  if (const auto* p = x.get_if<K::Paren>()) return integer_constant(p->this_);
  if (const auto* cast = x.get_if<K::Cast>(); cast && integer_type_width(cast->to))
    return integer_constant(cast->this_);
  if (const auto* f = x.get_if<K::Function>(); f && f->args.size() == 1 && word_equal(f->name, "ROUND"))
    return integer_constant(f->args[0]);
  if (const auto* both = x.get_if<K::BitwiseAnd>()) {
    const auto l = integer_constant(both->left);
    const auto r = integer_constant(both->right);
    if (!l || !r) return std::nullopt;
    return *l & *r;
  }
  return literal_as_i64(x);
}

// The set bits of the low `width` bits of x, counted here when x is a
// constant; none for a literal past 64 bits.
Result<std::optional<Expression>> set_bits_of(Expression x, int width, const NormalizationContext& c) {
  if (const auto v = integer_constant(x)) {
    std::uint64_t bits = static_cast<std::uint64_t>(*v);
    if (width < 64) bits &= (std::uint64_t{1} << width) - 1;
    return std::optional<Expression>(number(static_cast<std::int64_t>(std::popcount(bits))));
  }
  const Expression* e = &x;
  while (const auto* n = e->get_if<K::Neg>()) e = &n->this_;
  if (e->is(K::Literal)) return std::optional<Expression>();
  TW_TRY(Expression counted, set_bits(std::move(x), width, c));
  return std::optional<Expression>(std::move(counted));
}

}  // namespace

// DAYNAME(x) and MONTHNAME(x): TO_CHAR's 'Day' and 'Month' give the English
// names (TM would follow the locale), FM drops the padding to nine letters.
// The operand is a timestamp there, so a text reads as one.
Result<Expression> day_or_month_name_as_to_char(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  const std::string_view pattern = names_weekday(node) ? "FMDay" : "FMMonth";
  Expression x = make_cast(std::move(args_of(node)[0]), DT{DT::Timestamp{}});
  return call("TO_CHAR", exprs(std::move(x), make_string_literal(std::string(pattern))));
}

// DAYNAME(x) and MONTHNAME(x) from the day number of JULIANDAY (the
// Julian day starts at noon: + 1.5, whole days, mod 7 is 0 on a Sunday) or
// the month digits of DATE(x): NULL, or a text no date, matches no arm and
// gives NULL.
Result<Expression> day_or_month_name_of_day_number(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  Expression x = std::move(args_of(node)[0]);
  ast::Case names;
  if (names_weekday(node)) {
    Expression days =
        make_binary<K::Add>(call("JULIANDAY", exprs(std::move(x))), make_number_literal(std::string("1.5")));
    names.operand = make_binary<K::Mod>(make_cast(std::move(days), DT{DT::Int{}}), number(7));
    for (std::size_t i = 0; i < kWeekdays.size(); ++i)
      names.whens.emplace_back(number(static_cast<std::int64_t>(i)),
                               make_string_literal(std::string(kWeekdays[i])));
  } else {
    names.operand = call("SUBSTR", exprs(call("DATE", exprs(std::move(x))), number(6), number(2)));
    for (std::size_t i = 0; i < kMonths.size(); ++i) {
      const char digits[] = {static_cast<char>('0' + (i + 1) / 10), static_cast<char>('0' + (i + 1) % 10),
                             '\0'};
      names.whens.emplace_back(make_string_literal(digits), make_string_literal(std::string(kMonths[i])));
    }
  }
  return Expression::make<K::Case>(std::move(names));
}

// MySQL's BIN(n): the binary digits of n as a BIGINT, a negative one in its
// 64-bit two's complement, 0 as '0'. The BIT(64) of the BIGINT has those
// digits with leading zeros, which go but for the last digit.
Result<Expression> binary_digits_of_bigint(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  Expression bits = make_cast(
      make_cast(make_cast(std::move(args_of(node)[0]), DT{DT::BigInt{}}), DT{DT::Bit{std::uint32_t{64}}}),
      DT{DT::Text{}});
  return call("REGEXP_REPLACE",
              exprs(std::move(bits), make_string_literal("^0+(.)"), make_string_literal("\\1")));
}

// DuckDB's to_base(n, radix): CONV(n, 10, radix).
Result<Expression> digits_in_base_by_conv(Expression node, const NormalizationContext&) {
  if (arity(node) != 2) return node;
  std::vector<Expression>& a = args_of(node);
  return call("CONV", exprs(std::move(a[0]), number(10), std::move(a[1])));
}

// MySQL's BIN(n) of an integer literal: its binary digits, a negative one
// in its 64-bit two's complement, 0 as '0'; BIN(NULL) is NULL.
Result<Expression> binary_digits_of_constant(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  if (args_of(node)[0].is(K::Null)) return std::move(args_of(node)[0]);
  const auto v = literal_as_i64(args_of(node)[0]);
  if (!v) return node;
  std::uint64_t bits = static_cast<std::uint64_t>(*v);
  std::string digits;
  do {
    digits.insert(digits.begin(), static_cast<char>('0' + (bits & 1)));
    bits >>= 1;
  } while (bits != 0);
  return make_string_literal(std::move(digits));
}

// DuckDB's XOR(a, b) of integers, where the target has no exclusive or:
// the bits of a or b that are not in both, (a | b) & ~(a & b), which no
// step takes out of the operands' range.
Result<Expression> bitwise_xor_of_and_or(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  Expression a = paren_unless_simple(std::move(args_of(node)[0]));
  Expression b = paren_unless_simple(std::move(args_of(node)[1]));
  TW_TRY(Expression a_again, c.copy(a));
  TW_TRY(Expression b_again, c.copy(b));
  ast::UnaryOp not_both;
  not_both.this_ = make_paren(make_binary<K::BitwiseAnd>(std::move(a_again), std::move(b_again)));
  return make_paren(
      make_binary<K::BitwiseAnd>(make_paren(make_binary<K::BitwiseOr>(std::move(a), std::move(b))),
                                 Expression::make<K::BitwiseNot>(std::move(not_both))));
}

namespace {

// The storage class SQLite gives a literal (a number with a fraction or an
// exponent is a REAL, a boolean an INTEGER); none for any other operand.
std::optional<std::string_view> literal_storage_class(const Expression& x) {
  const Expression* bare = &x;
  while (const auto* n = bare->get_if<K::Neg>()) bare = &n->this_;
  if (bare->is(K::Null)) return "null";
  if (bare->is(K::Boolean)) return "integer";
  if (plain_string_text(*bare) != nullptr) return "text";
  if (const std::string* digits = number_text(*bare))
    return digits->find_first_of(".eE") == std::string::npos ? "integer" : "real";
  return std::nullopt;
}

// PostgreSQL's run-time test of whether x's value has one of the named
// types: CAST(PG_TYPEOF(x) AS TEXT) IN ('<name>', ...).
Expression postgres_type_in(Expression x, std::initializer_list<std::string_view> names) {
  Expression type = make_cast(call("PG_TYPEOF", exprs(std::move(x))), DT{DT::Text{}});
  std::vector<Expression> list;
  list.reserve(names.size());
  for (std::string_view n : names) list.push_back(make_string_literal(std::string(n)));
  return make_in(std::move(type), std::move(list));
}

}  // namespace

// SQLite's TYPEOF(x) of a literal, its storage class, for a target with no
// call that names one. Any other operand stays as read, for the report.
Result<Expression> storage_class_of_sqlite_literal(Expression node, const NormalizationContext&) {
  auto* typeof_node = node.get_if<K::Typeof>();
  if (typeof_node == nullptr) return node;
  if (const auto storage_class = literal_storage_class(typeof_node->this_))
    return make_string_literal(std::string(*storage_class));
  return node;
}

// SQLite's TYPEOF(x), the storage class of x ('integer', 'real', 'text',
// 'blob' or 'null'), for PostgreSQL. A literal's is known here: a number
// with a fraction or an exponent is a REAL, a boolean an INTEGER. A
// column's follows from its type as SQLite stores a value of it: integers
// and booleans as INTEGER, floats as REAL, bytes as BLOB, a decimal's whole
// values as INTEGER and the others as REAL, anything else (texts, dates,
// timestamps) as TEXT. (The column's text is read back as a decimal only in
// the decimal's arm, so that every arm takes any type.)
Result<Expression> storage_class_of_sqlite(Expression node, const NormalizationContext& c) {
  auto* typeof_node = node.get_if<K::Typeof>();
  if (typeof_node == nullptr) return node;
  const Expression& x = typeof_node->this_;
  if (const auto storage_class = literal_storage_class(x))
    return make_string_literal(std::string(*storage_class));
  if (!x.is(K::Column)) return node;
  auto type_in = [&](std::initializer_list<std::string_view> names) -> Result<Expression> {
    TW_TRY(Expression operand, c.copy(x));
    return postgres_type_in(std::move(operand), names);
  };
  TW_TRY(Expression integers, type_in({"smallint", "integer", "bigint", "boolean"}));
  TW_TRY(Expression floats, type_in({"real", "double precision"}));
  TW_TRY(Expression bytes, type_in({"bytea"}));
  TW_TRY(Expression decimals, type_in({"numeric"}));
  TW_TRY(Expression null_test, c.copy(x));
  TW_TRY(Expression value, c.copy(x));
  Expression as_decimal = make_cast(make_cast(std::move(value), DT{DT::Text{}}), DT{DT::Decimal{}});
  TW_TRY(Expression as_decimal_again, c.copy(as_decimal));
  Expression whole =
      make_binary<K::Eq>(std::move(as_decimal), call("TRUNC", exprs(std::move(as_decimal_again))));
  ast::Case classes;
  classes.whens.emplace_back(make_is_null(std::move(null_test)), make_string_literal("null"));
  classes.whens.emplace_back(std::move(integers), make_string_literal("integer"));
  classes.whens.emplace_back(std::move(floats), make_string_literal("real"));
  classes.whens.emplace_back(std::move(bytes), make_string_literal("blob"));
  classes.whens.emplace_back(std::move(decimals), case_when(std::move(whole), make_string_literal("integer"),
                                                            make_string_literal("real")));
  classes.else_ = make_string_literal("text");
  return Expression::make<K::Case>(std::move(classes));
}

// SQLite's TYPEOF(x) for DuckDB, whose TYPEOF names the column's type
// ('VARCHAR', 'DECIMAL(10,2)') and is never 'null': the type names mapped
// onto the storage classes. The integer types and BOOLEAN (SQLite keeps
// booleans as integers) are 'integer', DOUBLE, FLOAT and DECIMAL 'real'
// (a whole DECIMAL value too), BLOB 'blob', and every other type, dates and
// times included (SQLite keeps them as text), 'text'.
Result<Expression> storage_class_of_sqlite_by_type_name(Expression node, const NormalizationContext& c) {
  auto* typeof_node = node.get_if<K::Typeof>();
  if (typeof_node == nullptr) return node;
  Expression x = std::move(typeof_node->this_);
  TW_TRY(Expression typed, c.copy(x));
  const Expression type = call("TYPEOF", exprs(std::move(typed)));
  auto names = [](std::initializer_list<const char*> list) {
    std::vector<Expression> out;
    out.reserve(list.size());
    for (const char* name : list) out.push_back(make_string_literal(name));
    return out;
  };
  TW_TRY(Expression integers, c.copy(type));
  TW_TRY(Expression floats, c.copy(type));
  TW_TRY(Expression decimals, c.copy(type));
  TW_TRY(Expression bytes, c.copy(type));
  ast::LikeOp decimal;
  decimal.left = std::move(decimals);
  decimal.right = make_string_literal("DECIMAL%");
  ast::Case classes;
  classes.whens.emplace_back(make_is_null(std::move(x)), make_string_literal("null"));
  classes.whens.emplace_back(
      make_in(std::move(integers), names({"TINYINT", "SMALLINT", "INTEGER", "BIGINT", "HUGEINT", "UTINYINT",
                                          "USMALLINT", "UINTEGER", "UBIGINT", "UHUGEINT", "BOOLEAN"})),
      make_string_literal("integer"));
  classes.whens.emplace_back(
      make_or(make_in(std::move(floats), names({"FLOAT", "DOUBLE"})), make_like_node(std::move(decimal))),
      make_string_literal("real"));
  classes.whens.emplace_back(make_binary<K::Eq>(std::move(bytes), make_string_literal("BLOB")),
                             make_string_literal("blob"));
  classes.else_ = make_string_literal("text");
  return Expression::make<K::Case>(std::move(classes));
}

// SQLite's mod(x, y) for PostgreSQL: SQLite's takes any numbers (a text
// that reads as one too) and gives a real, NULL where y is 0, where
// PostgreSQL's % has no form for a double and stops the query at 0. The
// operands are read as NUMERIC and the remainder given back as a double:
// CAST(MOD(CAST(x AS DECIMAL), CAST(NULLIF(y, 0) AS DECIMAL)) AS DOUBLE).
Result<Expression> real_remainder_of_sqlite(Expression node, const NormalizationContext&) {
  auto* f = node.get_if<K::ModFunc>();
  if (f == nullptr) return node;
  ast::BinaryFunc nonzero;
  nonzero.this_ = std::move(f->expression);
  nonzero.expression = number(0);
  f->expression = make_cast(Expression::make<K::NullIf>(std::move(nonzero)), DT{DT::Decimal{}});
  f->this_ = make_cast(std::move(f->this_), DT{DT::Decimal{}});
  return make_cast(std::move(node), DT{DT::Double{}});
}

// SQLite's X'00FF', a blob of two bytes, for PostgreSQL, whose x'00FF' is a
// bit string of sixteen bits (whose text, HEX and comparisons are those of
// the bits): the bytea of its bytes, CAST('\x00FF' AS BYTEA) (the tokenizer
// keeps only hexadecimal digits in it).
Result<Expression> blob_literal_as_bytea(Expression node, const NormalizationContext&) {
  const auto* lit = node.get_if<K::Literal>();
  const auto* hex = lit ? std::get_if<ast::Literal::HexString>(&lit->value) : nullptr;
  if (hex == nullptr) return node;
  return make_cast(make_string_literal("\\x" + hex->_0), DT{DT::VarBinary{}});
}

// SQLite's HEX(x) for PostgreSQL: the upper-case hexadecimal digits of the
// bytes of x, a blob's own bytes and any other value's text in UTF-8 (a
// number's digits too: HEX(12) is '3132'), and '' for NULL. PostgreSQL's
// TO_HEX takes integers only; the bytes are ENCODE's:
//
//   COALESCE(CASE WHEN CAST(PG_TYPEOF(x) AS TEXT) IN ('bytea')
//     THEN UPPER(ENCODE(CAST(CAST(x AS TEXT) AS BYTEA), 'hex'))
//     ELSE UPPER(ENCODE(CONVERT_TO(CAST(x AS TEXT), 'UTF8'), 'hex')) END, '')
//
// (each branch reads x through its text, so both take a value of any type;
// a bytea's text is its escaped form, which reads back as the same bytes).
// A string literal is a text: its branch is known.
namespace {

Expression upper_hex(Expression bytes) {
  ast::UnaryFunc u;
  u.this_ = call("ENCODE", exprs(std::move(bytes), make_string_literal("hex")));
  return Expression::make<K::Upper>(std::move(u));
}

Expression utf8_digits(Expression text) {
  return upper_hex(call("CONVERT_TO", exprs(std::move(text), make_string_literal("UTF8"))));
}

}  // namespace

Result<Expression> hex_digits_of_sqlite(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (f == nullptr || f->quoted || !f->qualified_name.empty() || f->args.size() != 1) return node;
  Expression x = std::move(f->args[0]);
  if (x.is(K::Null)) return make_string_literal("");
  if (plain_string_text(x)) return utf8_digits(std::move(x));
  TW_TRY(Expression typed, c.copy(x));
  TW_TRY(Expression blob, c.copy(x));
  Expression is_blob = postgres_type_in(std::move(typed), {"bytea"});
  Expression blob_digits =
      upper_hex(make_cast(make_cast(std::move(blob), DT{DT::Text{}}), DT{DT::VarBinary{}}));
  ast::Case digits;
  digits.whens.emplace_back(std::move(is_blob), std::move(blob_digits));
  digits.else_ = utf8_digits(make_cast(std::move(x), DT{DT::Text{}}));
  std::vector<Expression> either;
  either.push_back(Expression::make<K::Case>(std::move(digits)));
  either.push_back(make_string_literal(""));
  return make_coalesce(std::move(either));
}

// MySQL's conversion calls for PostgreSQL, which reads TIME(x) and
// TIMESTAMP(x) as type names with a precision and has no one-argument
// TO_CHAR:
//
// - TIME(x): the time of day of a time, datetime or text, 00:00:00 for a
//   date. A date cannot be cast to TIME, so a date takes the way through a
//   timestamp; where x's type is not known it chooses at run time (each
//   branch reads x through its text, so both take a value of any type):
//     CASE WHEN CAST(PG_TYPEOF(x) AS TEXT) IN ('date')
//     THEN CAST(CAST(CAST(x AS TEXT) AS TIMESTAMP) AS TIME)
//     ELSE CAST(CAST(x AS TEXT) AS TIME) END
// - TIMESTAMP(x): the date or datetime as a datetime, CAST(x AS TIMESTAMP);
//   TIMESTAMP(x, t) adds the time t to it, as an interval read from t's
//   text (a string literal as it is: a TIME and a number of seconds read
//   alike).
// - TO_CHAR(x): the text of a date or datetime in the default format,
//   YYYY-MM-DD HH24:MI:SS (a date at midnight, no fraction of a second).
namespace {

DT plain_timestamp() { return DT{DT::Timestamp{std::nullopt, false}}; }

Result<Expression> time_of_day(Expression x, const NormalizationContext& c) {
  switch (temporal_operand(x)) {
    case TemporalOperand::Date:
      return make_cast(make_cast(std::move(x), plain_timestamp()), DT{DT::Time{}});
    case TemporalOperand::Timestamp:
      return make_cast(std::move(x), DT{DT::Time{}});
    case TemporalOperand::Unknown:
      break;
  }
  if (plain_string_text(x)) return make_cast(std::move(x), DT{DT::Time{}});
  TW_TRY(Expression typed, c.copy(x));
  TW_TRY(Expression dated, c.copy(x));
  Expression is_date = postgres_type_in(std::move(typed), {"date"});
  Expression midnight =
      make_cast(make_cast(make_cast(std::move(dated), DT{DT::Text{}}), plain_timestamp()), DT{DT::Time{}});
  ast::Case time;
  time.whens.emplace_back(std::move(is_date), std::move(midnight));
  time.else_ = make_cast(make_cast(std::move(x), DT{DT::Text{}}), DT{DT::Time{}});
  return Expression::make<K::Case>(std::move(time));
}

}  // namespace

Result<Expression> mysql_time_call_for_postgres(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (f == nullptr || f->quoted || !f->qualified_name.empty() || f->distinct) return node;
  const std::size_t n = f->args.size();
  if (n == 1 && word_equal(f->name, "TIME")) return time_of_day(std::move(f->args[0]), c);
  if (n == 1 && word_equal(f->name, "TO_CHAR"))
    return call("TO_CHAR", exprs(make_cast(std::move(f->args[0]), plain_timestamp()),
                                 make_string_literal("YYYY-MM-DD HH24:MI:SS")));
  if (word_equal(f->name, "TIMESTAMP") && (n == 1 || n == 2)) {
    Expression stamp = make_cast(std::move(f->args[0]), plain_timestamp());
    if (n == 1) return stamp;
    Expression t = std::move(f->args[1]);
    if (!plain_string_text(t)) t = make_cast(std::move(t), DT{DT::Text{}});
    return make_binary<K::Add>(std::move(stamp), make_cast(std::move(t), DT{DT::Interval{}}));
  }
  return node;
}

// T-SQL's FORMAT(value, pattern) for SQLite, with a literal .NET date
// pattern of two-digit fields (yyyy, yy, MM, dd, HH, mm, ss, ss.fff) and
// separators (at least one field): SQLite's STRFTIME codes, a two-digit year
// the last two digits of %Y. The call row takes no other pattern (names of
// months and days, one-digit fields, quoted text, number patterns): the
// by-name rule reports those.
namespace {

struct NetDateField {
  std::string_view pattern;
  std::string_view code;  // empty: the two-digit year
};

// Longest first where one pattern starts another.
constexpr NetDateField kNetDateFields[] = {{"yyyy", "%Y"}, {"yy", ""},   {"MM", "%m"},     {"dd", "%d"},
                                           {"HH", "%H"},   {"mm", "%M"}, {"ss.fff", "%f"}, {"ss", "%S"}};

// The letters .NET reads as pattern letters; any other character stands
// for itself.
bool net_pattern_letter(char ch) {
  return std::string_view("dfFghHKmMstyz").find(ch) != std::string_view::npos;
}

// The pieces of the pattern: STRFTIME formats, with an empty piece for each
// two-digit year; none when the pattern holds anything else.
std::optional<std::vector<std::string>> strftime_pieces(std::string_view pattern) {
  std::vector<std::string> pieces(1);
  bool field = false;
  for (std::size_t i = 0; i < pattern.size();) {
    const char ch = pattern[i];
    if (ch == '\'' || ch == '"' || ch == '\\') return std::nullopt;
    if (!net_pattern_letter(ch)) {
      if (ch == '%') pieces.back() += "%";
      pieces.back().push_back(ch);
      ++i;
      continue;
    }
    const NetDateField* found = nullptr;
    for (const NetDateField& t : kNetDateFields) {
      if (pattern.substr(i, t.pattern.size()) == t.pattern) {
        found = &t;
        break;
      }
    }
    if (!found) return std::nullopt;
    // A run of the same letter longer than the field is another field
    // (yyyyy, MMM).
    const std::size_t end = i + found->pattern.size();
    if (end < pattern.size() && pattern[end] == pattern[end - 1]) return std::nullopt;
    field = true;
    if (found->code.empty()) {
      pieces.emplace_back();  // the year's place
      pieces.emplace_back();
    } else {
      pieces.back() += found->code;
    }
    i = end;
  }
  // A pattern of no field is a number pattern ('N2', '#,##0').
  if (!field) return std::nullopt;
  return pieces;
}

std::optional<std::vector<std::string>> strftime_pieces_of(const ast::Function& f) {
  if (f.args.size() != 2) return std::nullopt;
  const std::string* pattern = plain_string_text(f.args[1]);
  if (!pattern) return std::nullopt;
  return strftime_pieces(*pattern);
}

Expression strftime_of(std::string format, const Expression& value) {
  return make_named_function("STRFTIME",
                             make_expression_list(make_string_literal(std::move(format)), Expression(value)));
}

}  // namespace

bool net_date_pattern_for_strftime(const ast::Function& f) { return strftime_pieces_of(f).has_value(); }

Result<Expression> net_date_format_as_strftime(Expression node, const NormalizationContext&) {
  const auto* f = node.get_if<K::Function>();
  if (f == nullptr) return node;
  std::optional<std::vector<std::string>> pieces = strftime_pieces_of(*f);
  if (!pieces) return node;
  const Expression& value = f->args[0];
  std::optional<Expression> text;
  // Pieces alternate: a format, then (when there are more) the year's place.
  for (std::size_t i = 0; i < pieces->size(); ++i) {
    std::optional<Expression> piece;
    if (i % 2 == 1) {
      piece = make_named_function(
          "SUBSTR", make_expression_list(strftime_of("%Y", value), make_number_literal(std::int64_t{3}),
                                         make_number_literal(std::int64_t{2})));
    } else if (!(*pieces)[i].empty()) {
      piece = strftime_of(std::move((*pieces)[i]), value);
    }
    if (!piece) continue;
    if (!text) {
      text = std::move(*piece);
      continue;
    }
    text = make_dpipe(std::move(*text), std::move(*piece));
  }
  if (!text) return node;
  return std::move(*text);
}

// MySQL's YEAR, MONTH and DAY of a number for DuckDB: MySQL reads the number
// as a date, where DuckDB binds no date part of a number and refuses the
// statement. A number literal's date is known here, so the part is written
// as its value: the number's whole part (a negative number gives NULL) read
// as [YY]YYMMDD or [YY]YYMMDDHHMMSS (YY below 70 in the 2000s, else the
// 1900s), 0 the zero date, a zero month or day kept; a date that does not
// exist, a time of day past 23:59:59 or any other number of digits gives
// NULL. A column keeps the call: its type, which decides the reading, is
// not known to a transpile.
namespace {

// The whole part of a number literal's text (10^18 for a longer one, past
// every date); none for a text that is not digits with an optional
// fraction (an exponent, a hexadecimal number).
std::optional<std::int64_t> whole_part(std::string_view text) {
  const std::size_t point = text.find('.');
  const std::string_view digits = text.substr(0, point);
  const std::string_view fraction =
      point == std::string_view::npos ? std::string_view{} : text.substr(point + 1);
  for (char ch : fraction) {
    if (ch < '0' || ch > '9') return std::nullopt;
  }
  std::int64_t n = 0;
  for (char ch : digits) {
    if (ch < '0' || ch > '9') return std::nullopt;
    if (n < 1000000000000000000) n = n * 10 + (ch - '0');
  }
  return n;
}

struct Ymd {
  std::int64_t year, month, day;
};

bool leap_year(std::int64_t y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

std::int64_t days_in_month(std::int64_t y, std::int64_t m) {
  constexpr std::int64_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && leap_year(y) ? 29 : kDays[m - 1];
}

bool clock_ok(std::int64_t n) {
  const std::int64_t hhmmss = n % 1000000;
  return hhmmss / 10000 <= 23 && hhmmss / 100 % 100 <= 59 && hhmmss % 100 <= 59;
}

std::int64_t with_century(std::int64_t yymmdd) { return yymmdd + (yymmdd < 700000 ? 20000000 : 19000000); }

// The date MySQL reads from the whole number n; none where it reads none.
std::optional<Ymd> number_date(std::int64_t n) {
  std::int64_t v = 0;
  if (n == 0) {
    v = 0;
  } else if (n >= 101 && n <= 991231) {
    v = with_century(n);
  } else if (n >= 10000101 && n <= 99991231) {
    v = n;
  } else if (n >= 101000000 && n <= 991231235959 && clock_ok(n)) {
    v = with_century(n / 1000000);
  } else if (n >= 10000101000000 && n <= 99991231235959 && clock_ok(n)) {
    v = n / 1000000;
  } else {
    return std::nullopt;
  }
  const Ymd d{v / 10000, v / 100 % 100, v % 100};
  if (d.month > 12 || d.day > 31) return std::nullopt;
  if (d.month != 0 && d.day != 0 && d.day > days_in_month(d.year, d.month)) return std::nullopt;
  return d;
}

}  // namespace

bool number_date_operand(const Expression& x) {
  const std::optional<SignedNumberLiteral> number = signed_number_literal(x);
  return number && whole_part(*number->text).has_value();
}

Result<Expression> date_part_of_mysql_number(Expression node, const NormalizationContext&) {
  if (!KindSet{K::Day, K::DayOfMonth, K::Month, K::Year}.has(node.kind())) return node;
  const Expression& x = shared_record<ast::UnaryFunc>(node).this_;
  const std::optional<SignedNumberLiteral> number = signed_number_literal(x);
  if (!number) return node;
  const std::optional<std::int64_t> whole = whole_part(*number->text);
  if (!whole) return node;
  // A negative number reads no date (-0 is 0).
  const bool negative = number->negative && number->text->find_first_not_of("0.") != std::string::npos;
  const std::optional<Ymd> date = negative ? std::nullopt : number_date(*whole);
  if (!date) return Expression::unit(K::Null);
  switch (node.kind()) {
    case K::Month:
      return make_number_literal(date->month);
    case K::Year:
      return make_number_literal(date->year);
    default:
      return make_number_literal(date->day);
  }
}

namespace {

// Whether SQLite surely reads no moment in a literal text, where its date()
// and datetime() give NULL: a text with no digit, or YYYY-MM-DD of a month
// or day out of range, or one followed (after spaces or a T) by anything
// but a time of day HH:MM[:SS[.fraction]], spaces and a time zone. A text
// that may read otherwise (a Julian day number, a time zone) is not one.
bool sqlite_reads_no_moment(std::string_view text) {
  const auto digit = [&](std::size_t i) { return i < text.size() && text[i] >= '0' && text[i] <= '9'; };
  const auto number = [&](std::size_t at) { return (text[at] - '0') * 10 + (text[at + 1] - '0'); };
  bool any_digit = false;
  for (std::size_t i = 0; i < text.size(); ++i) any_digit = any_digit || digit(i);
  if (!any_digit) return true;
  if (!(digit(0) && digit(1) && digit(2) && digit(3) && text.size() >= 10 && text[4] == '-' && digit(5) &&
        digit(6) && text[7] == '-' && digit(8) && digit(9)))
    return false;
  const int month = number(5);
  const int day = number(8);
  if (month < 1 || month > 12 || day < 1 || day > 31) return true;
  std::size_t at = 10;
  while (at < text.size() && (text[at] == ' ' || text[at] == 'T')) ++at;
  if (at == text.size()) return false;
  if (!(digit(at) && digit(at + 1) && at + 2 < text.size() && text[at + 2] == ':' && digit(at + 3) &&
        digit(at + 4)))
    return true;
  if (number(at) > 24 || number(at + 3) > 59) return true;
  at += 5;
  if (at < text.size() && text[at] == ':') {
    if (!(digit(at + 1) && digit(at + 2)) || number(at + 1) > 59) return true;
    at += 3;
    if (at < text.size() && text[at] == '.') {
      if (!digit(at + 1)) return true;
      ++at;
      while (digit(at)) ++at;
    }
  }
  while (at < text.size() && text[at] == ' ') ++at;
  if (at == text.size()) return false;
  const char zone = text[at];
  return zone != '+' && zone != '-' && zone != 'Z' && zone != 'z';
}

// SQLite's date() and datetime() of a literal text or NULL: NULL where
// SQLite reads no moment in it, where the targets' DATE and TIMESTAMP would
// refuse the text. A moment keeps the call, and a text read otherwise too.
Result<Expression> sqlite_moment_of_a_literal(Expression node) {
  auto* f = node.get_if<K::Function>();
  if (f == nullptr || f->args.size() != 1) return node;
  if (f->args[0].is(K::Null)) return Expression::unit(K::Null);
  const std::string* text = plain_string_text(f->args[0]);
  if (text == nullptr || !sqlite_reads_no_moment(*text)) return node;
  return Expression::unit(K::Null);
}

}  // namespace

// SQLite's date(), time() and datetime(), the day, the time of day and the
// timestamp in UTC as the texts YYYY-MM-DD, HH:MM:SS and YYYY-MM-DD
// HH:MM:SS, for PostgreSQL (where TIME(...) is a type name and DATE() no
// call) and DuckDB: the UTC timestamp formatted as
// STRFTIME formats it (TO_CHAR(CURRENT_TIMESTAMP AT TIME ZONE 'UTC',
// 'HH24:MI:SS') for PostgreSQL). A TIME of a value reads a number as a
// Julian day and a text as a time text: which one depends on the value's
// type, which the tree does not know, so it is refused (with modifiers,
// those of a value below take a literal date); a DATETIME of a value is left for the target's report. Of the
// text 'now' alone each is its call without one (the moment in UTC, where
// the targets read 'now' in the session's time zone).
Result<Expression> sqlite_time_of_day(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (f == nullptr || f->quoted || !f->qualified_name.empty()) return node;
  const bool time = word_equal(f->name, "time");
  const bool day = word_equal(f->name, "date");
  if (!time && !day && !word_equal(f->name, "datetime")) return node;
  const bool now = !f->args.empty() && is_now_text(f->args[0]);
  if (!f->args.empty() && !now) {
    if (!time && f->args.size() == 1) return sqlite_moment_of_a_literal(std::move(node));
    if (!time) return node;
    if (f->args.size() > 1) return sqlite_modifiers_of_a_value(std::move(node), c);
    return refuse(std::move(node), c, "SQLite's TIME of a value (a Julian day or a time text, by its type)");
  }
  Expression utc_now = make_at_time_zone(Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{}),
                                         make_string_literal("UTC"));
  if (now && f->args.size() > 1) {
    std::vector<Expression> modifiers(std::make_move_iterator(f->args.begin() + 1),
                                      std::make_move_iterator(f->args.end()));
    TW_TRY(SqliteNowMoment m, sqlite_now_moment(modifiers, c));
    if (!m.moment) {
      for (std::size_t i = 0; i < modifiers.size(); ++i) f->args[i + 1] = std::move(modifiers[i]);
      return refuse(std::move(node), c, m.refused);
    }
    utc_now = std::move(*m.moment);
  }
  Expression format = make_string_literal(time ? "%H:%M:%S" : day ? "%Y-%m-%d" : "%Y-%m-%d %H:%M:%S");
  return strftime_call(call("STRFTIME", exprs(std::move(format), std::move(utc_now))), c);
}

// SQLite's date('now'), time('now') and datetime('now') as the calls
// without an operand, which the target writes as its own clock in UTC.
Result<Expression> sqlite_now_text_dropped(Expression node, const NormalizationContext&) {
  auto* f = node.get_if<K::Function>();
  if (f == nullptr || f->quoted || !f->qualified_name.empty() || f->args.size() != 1 ||
      !is_now_text(f->args[0]))
    return node;
  f->args.clear();
  return node;
}

// SQLite's date modifiers after a value other than 'now'. For PostgreSQL,
// MySQL and DuckDB (and their kin that write the same date calls), the value as a timestamp with each
// modifier applied in turn (the steps 'now' takes, from the value in place of the clock), then formatted as
// date(), time(), datetime() or strftime() format it, or counted as julianday() counts it. The value is taken
// to be a date or a time stamp: a column or expression of a date or timestamp type or of a text YYYY-MM-DD[
// HH:MM:SS], a NULL, or a literal of that text (checked as a valid day). A literal SQLite reads otherwise (a
// Julian day number, a day past the month's end that it rolls over, a text that is no date and gives NULL)
// stays reported, as does time() of a non-literal (a time text alone, which no timestamp cast reads) and
// every modifier 'now' does not take; no other target reads modifiers at all.
Result<Expression> sqlite_modifiers_of_a_value(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (f == nullptr || f->quoted || !f->qualified_name.empty()) return node;
  const bool strftime = word_equal(f->name, "strftime");
  const bool time = word_equal(f->name, "time");
  const bool julian = word_equal(f->name, "julianday");
  const std::size_t at = strftime ? 1 : 0;
  if (f->args.size() <= at + 1) return node;
  const std::string* first_text = plain_string_text(f->args[at + 1]);
  const std::string refused = first_text ? concat("SQLite's date modifier '", *first_text, "' of a value")
                                         : std::string("SQLite's date modifier of a non-literal value");
  const bool pg = c.to(norm::kPgRedshift);
  const bool mysql = c.to(norm::kMySqlCompatible);
  if (!pg && !mysql && !writes_date_calls(c, DateCallStyle::IntervalValueSums))
    return refuse(std::move(node), c, refused);
  Expression& value = f->args[at];
  const std::string* value_text = plain_string_text(value);
  const bool literal = value.is(K::Literal) || value.is(K::Neg);
  if (literal && value_text == nullptr)
    return refuse(std::move(node), c, "SQLite's date modifiers of a number (a Julian day)");
  if (literal && !text_of_a_day(*value_text))
    return refuse(
        std::move(node), c,
        "SQLite's date modifiers of a text that is not a valid date as YYYY-MM-DD[ HH:MM:SS] (SQLite "
        "reads other texts by its own rules, rolls a day past the month's end over and gives NULL "
        "for one that is no date)");
  if (time && !literal && !value.is(K::Null))
    return refuse(std::move(node), c, "SQLite's TIME of a value (a Julian day or a time text, by its type)");
  std::vector<Expression> modifiers(
      std::make_move_iterator(f->args.begin() + static_cast<std::ptrdiff_t>(at) + 1),
      std::make_move_iterator(f->args.end()));
  TW_TRY(Expression copy, c.copy(value));
  TW_TRY(Expression start, normalize_node(make_cast(std::move(copy), timestamp_type()), c));
  TW_TRY(SqliteNowMoment m, sqlite_moment_of(std::move(start), modifiers, c));
  if (!m.moment) {
    for (std::size_t i = 0; i < modifiers.size(); ++i) f->args[at + 1 + i] = std::move(modifiers[i]);
    // The modifier named is the first the steps do not take.
    return refuse(std::move(node), c,
                  m.refused.ends_with('\'') ? concat(m.refused, " of a value") : m.refused);
  }
  if (julian) {
    Expression day = call("JULIANDAY", exprs(std::move(*m.moment)));
    if (pg) return julian_day_as_date_part(std::move(day), c);
    if (mysql) return julian_day_of_epoch_micros(std::move(day), c);
    return julianday_of_duckdb_julian(std::move(day), c);
  }
  Expression format = strftime ? std::move(f->args[0])
                               : make_string_literal(time                          ? "%H:%M:%S"
                                                     : word_equal(f->name, "date") ? "%Y-%m-%d"
                                                                                   : "%Y-%m-%d %H:%M:%S");
  return strftime_call(call("STRFTIME", exprs(std::move(format), std::move(*m.moment))), c);
}

// SQLite's calls that PostgreSQL, MySQL and DuckDB do not have, in their
// forms there: total(x), a sum that is 0.0 over no rows and always a
// double, as CAST(COALESCE(SUM(x), 0) AS DOUBLE); unixepoch(x) of a time
// text as the epoch seconds of the timestamp, an integer. soundex, which
// codes the ASCII letters only and gives
// ?000 for NULL or a text of none, where MySQL's SOUNDEX codes other
// letters, gives NULL and keeps more than four characters.
// The nodes these forms build are new to the tree, whose operands are
// normalized already: each is normalized as it is built, bottom-up.
Result<Expression> sqlite_call_for_engines(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (f == nullptr) return node;
  if (word_equal(f->name, "total") && f->args.size() == 1 && !f->distinct) {
    std::vector<Expression> coalesced;
    TW_TRY(Expression sum,
           normalize_node(make_aggregate_function_node("SUM", std::move(f->args), false, std::nullopt), c));
    coalesced.push_back(std::move(sum));
    TW_TRY(Expression zero, normalize_node(make_number_literal(std::int64_t{0}), c));
    coalesced.push_back(std::move(zero));
    TW_TRY(Expression either, normalize_node(make_coalesce(std::move(coalesced)), c));
    return normalize_node(make_cast(std::move(either), DT{DT::Double{}}), c);
  }
  if (word_equal(f->name, "unixepoch") && f->args.size() == 1) {
    ast::UnaryFunc epoch;
    // Of 'now', the epoch of the present moment (a time zone's timestamp,
    // where 'now' as a TIMESTAMP is the session's wall clock), its whole
    // seconds (the cast would round its fraction).
    const bool now = is_now_text(f->args[0]);
    if (now) {
      epoch.this_ = Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{});
    } else {
      TW_TRY(epoch.this_, normalize_node(make_cast(std::move(f->args[0]), DT{DT::Timestamp{}}), c));
    }
    TW_TRY(Expression seconds, normalize_node(Expression::make<K::TimeToUnix>(std::move(epoch)), c));
    if (now) seconds = call("FLOOR", exprs(std::move(seconds)));
    return normalize_node(make_cast(std::move(seconds), DT{DT::BigInt{}}), c);
  }
  if (word_equal(f->name, "soundex"))
    return refuse(std::move(node), c, "SQLite's SOUNDEX (ASCII letters only, ?000 for NULL)");
  return node;
}

// MySQL's UNHEX(x) of the text of x: an odd count of digits reads as if led
// by a 0, and a text that is not all hexadecimal digits gives NULL. The
// pattern takes the even digits of '0' || text, with or without that 0 (no
// match, NULL) for DECODE's 'hex', which takes an even count only.
Result<Expression> unhex_as_decode(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  Expression text = make_cast(std::move(args_of(node)[0]), DT{DT::Text{}});
  Expression digits = call("SUBSTRING", exprs(make_dpipe(make_string_literal("0"), std::move(text)),
                                              make_string_literal("^0?((?:[0-9A-Fa-f]{2})*)$")));
  return call("DECODE", exprs(std::move(digits), make_string_literal("hex")));
}

// PostgreSQL's ENCODE(bytes, 'hex') and DECODE(text, 'hex'): the lower-case
// digits of the bytes, and the bytes of the digits.
Result<Expression> hex_format_as_hex_calls(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  Expression x = std::move(args_of(node)[0]);
  if (!word_equal(node.get<K::Function>().name, "ENCODE")) return call("UNHEX", exprs(std::move(x)));
  if (!target_row(c).hex_of_null_is_empty) return make_lower_call(call("HEX", exprs(std::move(x))));
  // The target's HEX gives '' for NULL: NULL stays NULL.
  TW_TRY(Expression tested, c.copy(x));
  return case_when(make_not(make_is_null(std::move(tested))),
                   make_lower_call(call("HEX", exprs(std::move(x)))), std::nullopt);
}

Result<Expression> encode_format_reported(Expression node, const NormalizationContext& c) {
  return refuse(std::move(node), c, "ENCODE to a format other than 'hex'");
}

// DuckDB's ENCODE(text) and DECODE(bytes): a text's UTF-8 bytes and back,
// which a cast to BLOB and to TEXT are.
Result<Expression> utf8_bytes_as_cast(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  const bool encode = word_equal(node.get<K::Function>().name, "ENCODE");
  return make_cast(std::move(args_of(node)[0]), encode ? DT{DT::Blob{}} : DT{DT::Text{}});
}

// SHA224, SHA256, SHA384 and SHA512 of x as SHA2(x, bits), the lower-case
// hexadecimal text of the digest; a source whose digests are bytes takes
// the bytes of that text.
Result<Expression> digest_as_sha2(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  const std::string_view name = node.get<K::Function>().name;
  std::int64_t bits = 0;
  for (std::int64_t width : {224, 256, 384, 512}) {
    if (word_equal(name, "SHA" + std::to_string(width))) bits = width;
  }
  if (bits == 0) return node;
  Expression text = call("SHA2", exprs(std::move(args_of(node)[0]), number(bits)));
  if (!source_row(c).sha256_gives_bytes) return text;
  return call("UNHEX", exprs(std::move(text)));
}

// MySQL's SHA2(x, 256), and SHA2(x, 0), which is the same digest, as
// SHA256(x): both the lower-case hexadecimal text of the digest of x's
// bytes. Another bit length (or one known at run time only) is reported.
Result<Expression> sha2_as_sha256(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  const std::optional<std::int64_t> bits = literal_as_i64(args_of(node)[1]);
  if (bits != 0 && bits != 256) return refuse(std::move(node), c, "SHA2 with a bit length other than 256");
  return call("SHA256", exprs(std::move(args_of(node)[0])));
}

// ISFINITE, ISINF and ISNAN of a column where no number or date is
// infinite or NaN: TRUE (ISFINITE) or FALSE, NULL for NULL.
Result<Expression> float_class_of_finite_values(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  const bool finite = word_equal(node.get<K::Function>().name, "ISFINITE");
  Expression known = make_not(make_is_null(std::move(args_of(node)[0])));
  return case_when(std::move(known), make_boolean(finite), std::nullopt);
}

// ISFINITE, ISINF and ISNAN of a column where a REAL may be infinite (9e999
// reads as infinity) but a NaN is stored as NULL, and a date is a text or a
// number: IN and NOT IN give NULL for NULL, and a text is equal to no
// number.
Result<Expression> float_class_of_reals(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  const std::string_view name = node.get<K::Function>().name;
  Expression x = std::move(args_of(node)[0]);
  if (word_equal(name, "ISNAN"))
    return case_when(make_not(make_is_null(std::move(x))), make_boolean(false), std::nullopt);
  ast::UnaryOp minus;
  minus.this_ = make_number_literal(std::string("9e999"));
  std::vector<Expression> infinities =
      exprs(make_number_literal(std::string("9e999")), Expression::make<K::Neg>(std::move(minus)));
  if (word_equal(name, "ISINF")) return make_in(std::move(x), std::move(infinities));
  return make_not_in(std::move(x), std::move(infinities));
}

// MySQL's ELT(n, s1, s2, ...): the n-th text, NULL for an n out of range.
// Each choice is a text, as MySQL's result is.
Result<Expression> choice_by_position(Expression node, const NormalizationContext&) {
  auto& a = args_of(node);
  if (a.size() < 2) return node;
  // A NULL position chooses nothing (and gives the CASE no type to compare).
  if (a[0].is(K::Null)) return make_cast(std::move(a[0]), DT{DT::Text{}});
  ast::Case choice;
  choice.operand = std::move(a[0]);
  for (std::size_t i = 1; i < a.size(); ++i) {
    Expression text =
        plain_string_text(a[i]) != nullptr ? std::move(a[i]) : make_cast(std::move(a[i]), DT{DT::Text{}});
    choice.whens.emplace_back(number(static_cast<std::int64_t>(i)), std::move(text));
  }
  return Expression::make<K::Case>(std::move(choice));
}

// MySQL's SPACE(n): n spaces, '' for n below 1.
Result<Expression> spaces_as_repeat(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  Expression count = make_cast(std::move(args_of(node)[0]), DT{DT::Int{}});
  return call("REPEAT", exprs(make_string_literal(" "), std::move(count)));
}

// MySQL's INTERVAL(n, n1, n2, ...): how many of the bounds (ascending, as
// MySQL requires) n is not below, -1 for a NULL n; a NULL bound counts as
// passed, as MySQL's does.
Result<Expression> bound_index_as_case(Expression node, const NormalizationContext&) {
  auto& a = args_of(node);
  if (a.size() < 2) return node;
  ast::Case index;
  ast::IsNull missing;
  missing.this_ = Expression(a[0]);
  index.whens.emplace_back(Expression::make<K::IsNull>(std::move(missing)), number(-1));
  for (std::size_t i = 1; i < a.size(); ++i)
    index.whens.emplace_back(make_binary<K::Lt>(Expression(a[0]), std::move(a[i])),
                             number(static_cast<std::int64_t>(i - 1)));
  index.else_ = number(static_cast<std::int64_t>(a.size() - 1));
  return Expression::make<K::Case>(std::move(index));
}

// DuckDB's ISODOW, ISOYEAR, CENTURY, DECADE and MILLENNIUM of a date or
// timestamp, BIGINTs: the same fields of DATE_PART, whose double holds
// them exactly.
Result<Expression> date_field_as_date_part(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  std::string field = ascii_lower(node.get<K::Function>().name);
  Expression part =
      call("DATE_PART", exprs(make_string_literal(std::move(field)), std::move(args_of(node)[0])));
  return make_cast(std::move(part), DT{DT::BigInt{}});
}

// The same fields from MySQL's calls: WEEKDAY counts Monday 0, YEARWEEK in
// mode 3 is the ISO year and week, and a century, decade or millennium is
// counted from the year (years 1 to 100 the first century).
Result<Expression> date_field_from_year(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  const std::string_view name = node.get<K::Function>().name;
  Expression x = std::move(args_of(node)[0]);
  if (word_equal(name, "ISODOW")) return make_binary<K::Add>(call("WEEKDAY", exprs(std::move(x))), number(1));
  if (word_equal(name, "ISOYEAR"))
    return int_div(call("YEARWEEK", exprs(std::move(x), number(3))), number(100));
  Expression year = call("YEAR", exprs(std::move(x)));
  if (word_equal(name, "DECADE")) return int_div(std::move(year), number(10));
  const std::int64_t span = word_equal(name, "CENTURY") ? 100 : 1000;
  return int_div(make_paren(make_binary<K::Add>(std::move(year), number(span - 1))), number(span));
}

// DuckDB's BIT_COUNT(x): the set bits of x in its integer type's width (a
// negative INTEGER has 32 of them less its zeros), for an operand whose type
// the text shows (a literal, a cast, arithmetic of those).
Result<Expression> bit_count_in_operand_width(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  TW_TRY(node, bit_count_masked_to_width(std::move(node), c));
  const auto width = integer_width_in_text(args_of(node)[0], c.source);
  if (!width) return node;
  TW_TRY(Expression x, c.copy(args_of(node)[0]));
  TW_TRY(std::optional<Expression> counted, set_bits_of(std::move(x), *width, c));
  return counted ? std::move(*counted) : node;
}

// MySQL's BIT_COUNT(n) of an integer: the set bits of its 64-bit two's
// complement.
Result<Expression> bit_count_of_64_bits(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  TW_TRY(Expression x, c.copy(args_of(node)[0]));
  TW_TRY(std::optional<Expression> counted, set_bits_of(std::move(x), 64, c));
  return counted ? std::move(*counted) : node;
}

}  // namespace tarnwick::scalar
