/*
 * Finds the name T-SQL writes for a type, or nothing where the type stands as it is or is left to
 * the writer. tsql_map_data_type asks tsql_spelling_of_type first and wraps its answer, or else
 * the type it was given, in a type node, so it has no failing path. Custom names are trimmed,
 * upper-cased and split into a base and numeric parameters before they are compared. The split
 * returns views into the text it reads, so that text has to outlive the result.
 */
#include "transforms/tsql/data_types.h"

#include <string>
#include <utility>

#include "text.h"
#include "transforms/tsql/node_forms.h"
#include "unicode_case.h"

namespace tarnwick {

namespace {

using DT = ast::DataType;

// "+10" gives 10, while "", "+", " 2" and "MAX" give nothing, as does 4294967296, one past the
// 32-bit range.
std::optional<std::uint32_t> type_parameter(std::string_view piece) {
  if (!piece.empty() && piece.front() == '+') piece.remove_prefix(1);
  if (piece.empty()) return std::nullopt;
  std::uint64_t n = 0;
  for (const char c : piece) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + static_cast<std::uint64_t>(c - '0');
    // Tested after each digit, so n is at most 4294967295 when the next one arrives and n * 10 + 9
    // still fits 64 bits.
    if (n > 0xFFFFFFFFull) return std::nullopt;
  }
  return static_cast<std::uint32_t>(n);
}

bool is_unicode_space_byte(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Leading and trailing white space off: ASCII blanks and the UTF-8 forms of
// NO-BREAK SPACE and the other spaces of the general punctuation block.
std::string_view trim_space(std::string_view s) {
  // Gives the byte length of the space at the end, so that a multi-byte space is cut off whole; 0
  // ends the loop that calls it.
  auto space_at_end = [](std::string_view t) -> std::size_t {
    if (t.empty()) return 0;
    if (is_unicode_space_byte(static_cast<unsigned char>(t.back()))) return 1;
    if (t.size() >= 2 && t.substr(t.size() - 2) == "\xC2\xA0") return 2;
    if (t.size() >= 3 && t.substr(t.size() - 3, 2) == "\xE2\x80") {
      const auto c = static_cast<unsigned char>(t.back());
      if (c <= 0x8A || c == 0xA8 || c == 0xA9 || c == 0xAF) return 3;
    }
    if (t.size() >= 3 && t.substr(t.size() - 3) == "\xE3\x80\x80") return 3;
    return 0;
  };
  auto space_at_start = [](std::string_view t) -> std::size_t {
    if (t.empty()) return 0;
    if (is_unicode_space_byte(static_cast<unsigned char>(t.front()))) return 1;
    if (t.substr(0, 2) == "\xC2\xA0") return 2;
    if (t.size() >= 3 && t.substr(0, 2) == "\xE2\x80") {
      const auto c = static_cast<unsigned char>(t[2]);
      if (c <= 0x8A || c == 0xA8 || c == 0xA9 || c == 0xAF) return 3;
    }
    if (t.substr(0, 3) == "\xE3\x80\x80") return 3;
    return 0;
  };
  while (std::size_t n = space_at_start(s)) s.remove_prefix(n);
  while (std::size_t n = space_at_end(s)) s.remove_suffix(n);
  return s;
}

// Precision 10 and scale 2 give "NUMERIC(10, 2)". A scale without a precision is dropped.
std::string numeric_name(const DT::Decimal& d) {
  if (!d.precision) return "NUMERIC";
  std::string name = "NUMERIC(" + std::to_string(*d.precision);
  if (d.scale) name += ", " + std::to_string(*d.scale);
  name += ')';
  return name;
}

}  // namespace

TypeNameParameters split_type_name_parameters(std::string_view text) {
  TypeNameParameters out;
  const std::size_t open = text.find('(');
  if (open == std::string_view::npos) {
    out.base = text;
    return out;
  }
  // The base is not trimmed: "NUMERIC (10)" keeps the blank after the name. Without a closing
  // parenthesis the base is still set and both parameters stay empty.
  out.base = text.substr(0, open);
  const std::size_t close = text.find(')', open + 1);
  if (close == std::string_view::npos) return out;
  const std::string_view inside = text.substr(open + 1, close - open - 1);
  const std::size_t comma = inside.find(',');
  out.first = type_parameter(inside.substr(0, comma));
  if (comma != std::string_view::npos) {
    const std::string_view rest = inside.substr(comma + 1);
    // Cut at the next comma, so "X(1,2,3)" gives 1 and 2 and ignores the 3.
    out.second = type_parameter(rest.substr(0, rest.find(',')));
  }
  return out;
}

std::optional<ast::DataType> tsql_spelling_of_type(const ast::DataType& type) {
  using tsql::custom_type;
  if (std::holds_alternative<DT::Boolean>(type.value)) return custom_type("BIT");
  // NUMERIC holds 38 digits at most: a wider one is left to the writer,
  // which reports it. One without a precision is left to the writer too,
  // which keeps a fraction where the source's DECIMAL is unbounded (T-SQL's
  // bare NUMERIC is NUMERIC(18, 0)).
  if (const auto* d = std::get_if<DT::Decimal>(&type.value))
    return !d->precision || *d->precision == 0 || *d->precision > 38
               ? std::nullopt
               : std::optional(custom_type(numeric_name(*d)));
  if (std::holds_alternative<DT::Text>(type.value)) return custom_type("VARCHAR(MAX)");
  // DATETIME2 and DATETIMEOFFSET keep up to 7 digits of a second; a zoned
  // timestamp keeps its offset in DATETIMEOFFSET.
  if (const auto* ts = std::get_if<DT::Timestamp>(&type.value)) {
    const std::string_view name = ts->timezone ? "DATETIMEOFFSET" : "DATETIME2";
    // A precision above 7 is dropped, not clamped in the name: 9 gives a bare DATETIME2, whose
    // default is 7 digits.
    if (ts->precision && *ts->precision <= 7)
      return custom_type(concat(name, "(", std::to_string(*ts->precision), ")"));
    return custom_type(std::string(name));
  }
  if (std::holds_alternative<DT::Uuid>(type.value)) return custom_type("UNIQUEIDENTIFIER");
  if (const auto* c = std::get_if<DT::Custom>(&type.value)) {
    // Kept in a local because the base in `parts` is a view into this string.
    const std::string upper = unicode_upper(trim_space(c->name));
    const TypeNameParameters parts = split_type_name_parameters(upper);
    // BPCHAR(5) becomes a Char of length 5, and a bare BPCHAR a Char without a length.
    if (parts.base == "BPCHAR") return ast::DataType{DT::Char{parts.first}};
    if (parts.base == "DOUBLE PRECISION") return custom_type("FLOAT");
  }
  return std::nullopt;
}

Result<Expression> tsql_map_data_type(ast::DataType type) {
  if (std::optional<ast::DataType> spelled = tsql_spelling_of_type(type))
    return tsql::type_node(std::move(*spelled));
  return tsql::type_node(std::move(type));
}

}  // namespace tarnwick
