// PostgreSQL interval literals read into an exact value (months, days,
// microseconds), and PostgreSQL interval arithmetic restated as nested
// DATEADD calls for targets without an interval type.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/common/interval_unit.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/context.h"
#include "normalization/decimal.h"

namespace tarnwick {

// The fields of interval text; Year to Nanosecond are IntervalUnit + 3.
enum class IntervalField : std::uint8_t {
  Millennium,
  Century,
  Decade,
  Year,
  Quarter,
  Month,
  Week,
  Day,
  Hour,
  Minute,
  Second,
  Millisecond,
  Microsecond,
  Nanosecond,
};

struct IntervalAccumulator {
  Int128 months = 0;
  Int128 days = 0;
  Int128 micros = 0;
  bool has_date_part = false;
  bool has_time_part = false;
};

// What a literal declares of its fields: INTERVAL '...' DAY TO HOUR, SECOND(3).
struct IntervalFieldRange {
  IntervalField start = IntervalField::Second;
  IntervalField end = IntervalField::Second;
  std::optional<std::uint32_t> precision;
};

std::optional<IntervalField> parse_interval_field_word(std::string_view text);
std::optional<Int128> parse_interval_time_text(std::string_view text);
bool add_interval_component(IntervalAccumulator& acc, ExactDecimal value, IntervalField field);
bool add_interval_days(IntervalAccumulator& acc, ExactDecimal value, Int128 multiplier);
// None when the unit declares nothing readable.
std::optional<IntervalFieldRange> interval_unit_spec_fields(const ast::IntervalUnitSpec& spec);
std::optional<std::pair<IntervalField, std::optional<std::uint32_t>>> interval_field_from_expression(
    const Expression& e);
bool is_interval_data_type(const ast::DataType& type);
std::optional<Int128> parse_integer_text(std::string_view text);
// A number or plain string literal of decimal digits (an optional "+")
// below 2^32.
std::optional<std::uint32_t> number_or_string_as_u32(const Expression& e);
// None when the text is not readable (any overflow included).
std::optional<IntervalAccumulator> read_postgres_interval(std::string_view text,
                                                          const std::optional<IntervalFieldRange>& range);

// An INTERVAL literal or a cast to an interval type.
bool is_interval_expression(const Expression& e);

enum class TemporalOperandClass : std::uint8_t { Unknown, Time, Date, Timestamp };
TemporalOperandClass temporal_operand_class(const Expression& e);
// Whether a one-unit interval added to `e` is left to the one-DATEADD
// date-arithmetic rewrite.
bool defer_simple_interval(const Expression& e, ast::IntervalUnit unit);

}  // namespace tarnwick
