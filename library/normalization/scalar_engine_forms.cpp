// Built-ins one family has and another's engine lacks by name, written in
// the target's own calls where those give the same values: the English
// names of a weekday or month, MySQL's BIN and UNHEX, the 'hex' format of
// PostgreSQL's ENCODE and DECODE, DuckDB's text-to-bytes ENCODE and DECODE,
// SHA256 as SHA2 and ISFINITE where no value is infinite. The call rows
// (call_routes) say for which pairs; a call outside the kinds a rule takes
// is left for the target's report.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

constexpr std::array<std::string_view, 7> kWeekdays{"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                    "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths{"January",   "February", "March",    "April",
                                                   "May",       "June",     "July",     "August",
                                                   "September", "October",  "November", "December"};

bool names_weekday(const Expression& node) { return word_equal(node.get<K::Function>().name, "DAYNAME"); }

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

// MySQL's UNHEX(x) of the text of x: an odd count of digits reads as if led
// by a 0, and a text that is not all hexadecimal digits gives NULL. The
// pattern takes the even digits of '0' || text, with or without that 0 (no
// match, NULL) for DECODE's 'hex', which takes an even count only.
Result<Expression> unhex_as_decode(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  Expression text = make_cast(std::move(args_of(node)[0]), DT{DT::Text{}});
  ast::DPipe led;
  led.this_ = make_string_literal("0");
  led.expression = std::move(text);
  Expression digits = call("SUBSTRING", exprs(Expression::make<K::DPipe>(std::move(led)),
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

// DuckDB's ENCODE(text) and DECODE(bytes): a text's UTF-8 bytes and back,
// which a cast to BLOB and to TEXT are.
Result<Expression> utf8_bytes_as_cast(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  const bool encode = word_equal(node.get<K::Function>().name, "ENCODE");
  return make_cast(std::move(args_of(node)[0]), encode ? DT{DT::Blob{}} : DT{DT::Text{}});
}

// SHA256(x) as SHA2(x, 256), the lower-case hexadecimal text of the digest;
// a source whose digest is bytes takes the bytes of that text.
Result<Expression> digest_as_sha2(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression text = call("SHA2", exprs(std::move(args_of(node)[0]), number(256)));
  if (!source_row(c).sha256_gives_bytes) return text;
  return call("UNHEX", exprs(std::move(text)));
}

// ISFINITE(x) of a column where no number or date is infinite: TRUE, NULL
// for NULL.
Result<Expression> is_finite_of_finite_values(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  Expression known = make_not(make_is_null(std::move(args_of(node)[0])));
  return case_when(std::move(known), make_boolean(true), std::nullopt);
}

// ISFINITE(x) of a column where a REAL may be infinite (9e999 reads as infinity, a NaN
// is stored as NULL) and a date is a text or a number: NOT IN gives NULL for
// NULL, and a text is equal to no number.
Result<Expression> is_finite_of_reals(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  ast::UnaryOp minus;
  minus.this_ = make_number_literal(std::string("9e999"));
  return make_not_in(std::move(args_of(node)[0]), exprs(make_number_literal(std::string("9e999")),
                                                        Expression::make<K::Neg>(std::move(minus))));
}

}  // namespace tarnwick::scalar
