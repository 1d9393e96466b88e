// A text literal read as a number by a source that takes its leading number
// (SQLite and MySQL: CAST('7.9' AS INTEGER) is 7, CAST(' 12abc' AS INTEGER) is 12 and
// '3x' + 4 is 7, a text without a number is 0) for a target that refuses
// such a text or reads it otherwise: the literal's value is known, so the
// number the source reads is written in its place. A cast of an operand
// that shows it is a text (a text call, a concatenation, a cast to a text
// type, the MIN or MAX of such a text, or COALESCE, NULLIF, CASE or IF of
// such texts and NULLs: `operand_shows_text`) takes the leading number
// when the query runs, by a pattern, 0 where there is none:
//   CAST(COALESCE(NULLIF(REGEXP_SUBSTR(t, '^[[:space:]]*[-+]?[0-9]+'), ''),
//        CASE WHEN t IS NOT NULL THEN '0' END) AS INT)
// (the real number's pattern takes a fraction and an exponent too). An
// operand of another kind is left as written.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "normalization/shown_text.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;

bool blank(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\v' || ch == '\f' || ch == '\r';
}

std::size_t after_blanks(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && blank(s[i])) ++i;
  return i;
}

// The leading whole number of the text (blanks, a sign, digits), held to the
// 64-bit range; 0 where it has no digits.
std::int64_t leading_integer(std::string_view s) {
  std::size_t i = after_blanks(s);
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  std::uint64_t magnitude = 0;
  const std::uint64_t cap = std::uint64_t{1} << 63;  // |INT64_MIN|
  for (; i < s.size() && is_ascii_digit(s[i]); ++i) {
    const auto d = static_cast<std::uint64_t>(s[i] - '0');
    magnitude = magnitude > (cap - d) / 10 ? cap : magnitude * 10 + d;
  }
  if (negative)
    return magnitude >= cap ? std::numeric_limits<std::int64_t>::min()
                            : -static_cast<std::int64_t>(magnitude);
  return magnitude >= cap ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(magnitude);
}

// The leading number of the text as a number literal's text: digits with an
// optional fraction and exponent, "0" where it has none. A number with a
// point or an exponent keeps them (it is a real number there).
std::string leading_number(std::string_view s) {
  std::size_t i = after_blanks(s);
  std::string sign;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') sign = "-";
    ++i;
  }
  const std::size_t whole_start = i;
  while (i < s.size() && is_ascii_digit(s[i])) ++i;
  std::string whole(s.substr(whole_start, i - whole_start));
  std::string fraction;
  bool point = false;
  if (i < s.size() && s[i] == '.') {
    const std::size_t start = i + 1;
    std::size_t j = start;
    while (j < s.size() && is_ascii_digit(s[j])) ++j;
    if (!whole.empty() || j > start) {
      point = true;
      fraction = std::string(s.substr(start, j - start));
      i = j;
    }
  }
  if (whole.empty() && fraction.empty()) return "0";
  std::string exponent;
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    std::size_t j = i + 1;
    std::string exp_sign;
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) exp_sign = std::string(1, s[j++]);
    const std::size_t start = j;
    while (j < s.size() && is_ascii_digit(s[j])) ++j;
    if (j > start) {
      exponent.push_back('e');
      exponent.append(exp_sign).append(s.substr(start, j - start));
    }
  }
  if (!point && exponent.empty()) {
    // A whole number past the 64-bit range is a real number there.
    const std::string digits = whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
    const bool fits = digits.size() < 19 || (digits.size() == 19 && digits <= "9223372036854775807");
    if (!fits) point = true;
  }
  if (whole.empty()) whole.push_back('0');
  if (point && fraction.empty()) fraction.push_back('0');
  std::string out = sign;
  out.append(whole);
  if (point) out.append(1, '.').append(fraction);
  out.append(exponent);
  return out;
}

// A number literal of the text, a negative one in parentheses.
Expression signed_number(std::string text) {
  if (!text.empty() && text.front() == '-') return make_paren(make_number_literal(std::move(text)));
  return make_number_literal(std::move(text));
}

bool reads_text_numbers_otherwise(const NormalizationContext& c) {
  return (source_row(c).text_numbers_read_by_prefix || source_row(c).reads_text_numbers_by_prefix) &&
         !target_row(c).text_numbers_read_by_prefix;
}

bool number_type(const ast::DataType& to) {
  return integer_type_width(to).has_value() || numeric_kind_of_type(to) == NumericKind::Float ||
         numeric_kind_of_type(to) == NumericKind::Decimal;
}

}  // namespace

bool text_literal_read_as_number(Expression& node, const NormalizationContext& c) {
  if (!reads_text_numbers_otherwise(c)) return false;
  if (node.is(K::Cast)) {
    const auto& cast = shared_record<ast::Cast>(node);
    return operand_shows_text(cast.this_) && number_type(cast.to);
  }
  if (node.is(K::Add) || node.is(K::Sub) || node.is(K::Mul)) {
    const auto& op = shared_record<ast::BinaryOp>(node);
    return plain_string_text(op.left) != nullptr || plain_string_text(op.right) != nullptr;
  }
  return false;
}

std::optional<Expression> leading_signed_integer(const Expression& operand) {
  const std::string* text = plain_string_text(operand);
  if (text == nullptr) return std::nullopt;
  const std::int64_t value = leading_integer(*text);
  if (value == std::numeric_limits<std::int64_t>::max() || value == std::numeric_limits<std::int64_t>::min())
    return std::nullopt;
  return signed_number(std::to_string(value));
}

Result<Expression> text_literal_number(Expression node, const NormalizationContext& c) {
  if (!text_literal_read_as_number(node, c)) return node;
  if (node.is(K::Cast) && plain_string_text(shared_record<ast::Cast>(node).this_) == nullptr) {
    // The first match of a pattern: REGEXP_EXTRACT(s, p) where that call
    // takes a group third (its two-argument form is the whole match),
    // REGEXP_SUBSTR(s, p) where the target has the REGEXP_ calls with their
    // match parameters; the others keep the cast.
    const auto& target = target_row(c);
    if (target.regexp_flag_letters == RegexpFlagLetters::Other && !target.regexp_extract_group_argument)
      return node;
    auto& cast = shared_record<ast::Cast>(node);
    const bool whole = integer_type_width(cast.to).has_value();
    Expression text = std::move(cast.this_);
    if (!text.is(K::Cast)) text = make_cast(std::move(text), ast::DataType{ast::DataType::Text{}});
    TW_TRY(Expression tested, c.copy(text));
    Expression pattern =
        make_string_literal(whole ? "^[[:space:]]*[-+]?[0-9]+"
                                  : "^[[:space:]]*[-+]?([0-9]+[.]?[0-9]*|[.][0-9]+)([eE][-+]?[0-9]+)?");
    Expression match =
        make_named_function(target.regexp_extract_group_argument ? "REGEXP_EXTRACT" : "REGEXP_SUBSTR",
                            make_expression_list(std::move(text), std::move(pattern)));
    ast::Case zero;
    zero.whens.emplace_back(make_not(make_is_null(std::move(tested))), make_string_literal("0"));
    Expression found =
        make_named_function("NULLIF", make_expression_list(std::move(match), make_empty_string_literal()));
    cast.this_ = make_coalesce(std::move(found), Expression::make<K::Case>(std::move(zero)));
    return node;
  }
  if (node.is(K::Cast)) {
    auto& cast = shared_record<ast::Cast>(node);
    const std::string text = *plain_string_text(cast.this_);
    if (integer_type_width(cast.to)) {
      const std::int64_t value = leading_integer(text);
      return signed_number(std::to_string(value));
    }
    cast.this_ = signed_number(leading_number(text));
    return node;
  }
  auto& op = shared_record<ast::BinaryOp>(node);
  for (Expression* side : {&op.left, &op.right}) {
    if (const std::string* text = plain_string_text(*side)) *side = signed_number(leading_number(*text));
  }
  return node;
}

}  // namespace tarnwick::scalar
