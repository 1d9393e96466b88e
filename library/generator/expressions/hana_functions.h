// Function calls read from HANA, written for another target.
//
// Such a call is written only when an equivalent was verified for its name,
// its arguments and the target; every other call is refused with an
// Unsupported error that names the function. `map_hana_source_function`
// makes the decision and returns what the writer needs;
// `write_hana_function` writes the outcome.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "dialect_type.h"
#include "error.h"
#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

struct HanaFunctionMapping {
  // A quoted name: written as a quoted identifier with its arguments.
  struct Unmapped {};
  // COALESCE, IFNULL.
  struct Coalesce {};
  // LOCATE(needle, haystack[, start[, occurrence]]).
  struct Locate {
    std::int64_t start = 1;
    std::int64_t occurrence = 1;
  };
  // SUBSTR / SUBSTRING with literal bounds.
  struct Substring {
    std::int64_t start = 1;
    std::optional<std::int64_t> length;
  };
  // TO_DECIMAL(x, p, s).
  struct ToDecimal {
    std::int64_t precision = 0;
    std::int64_t scale = 0;
  };
  // CURRENT_UTCDATE / CURRENT_UTCTIME / CURRENT_UTCTIMESTAMP.
  enum class UtcPart : std::uint8_t { Date, Time, Timestamp };
  struct CurrentUtc {
    std::int64_t precision = 3;
    UtcPart part = UtcPart::Date;
  };
  // TO_VARCHAR / TO_NVARCHAR (to_text), TO_DATE (to_date), TO_TIMESTAMP.
  struct Format {
    std::string format;  // the format converted to the target's notation
    bool to_text = false;
    bool to_date = false;
  };
  std::variant<Unmapped, Coalesce, Locate, Substring, ToDecimal, CurrentUtc, Format> value;
};

// Classifies a call read from HANA for `target` (generic when none).
Result<HanaFunctionMapping> map_hana_source_function(const Rec<Kind::Function>& call,
                                                     std::optional<DialectType> target);

// The precision and scale of TO_DECIMAL / CAST AS DECIMAL(p, s) read from
// HANA, when the conversion is verified for the target.
Result<std::pair<std::int64_t, std::int64_t>> check_hana_to_decimal(const Expression& value,
                                                                    std::optional<std::int64_t> precision,
                                                                    std::optional<std::int64_t> scale,
                                                                    std::optional<DialectType> target);

// A string or national-string literal with no character above U+FFFF.
bool is_bmp_string_literal(const Expression& e);
// A decimal value of known precision: a number literal without exponent or
// a cast to DECIMAL with a precision, also under unary minus.
bool is_exact_decimal_source(const Expression& e);

// Writes a classified call.
Status write_hana_function(Generator& g, const Rec<Kind::Function>& call, const HanaFunctionMapping& mapping);

}  // namespace tarnwick
