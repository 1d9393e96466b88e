// The date and time truncations and buckets with a unit text of their own
// (DATETIME_TRUNC, TIME_TRUNC, TIME_SLICE, DATE_BIN), the free-text time
// unit and the interval span (YEAR TO MONTH).
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/literals.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/writers.h"

namespace tarnwick {

namespace {

// A unit text: one SQL word as a keyword, any other text as a string
// literal, so that user text never becomes SQL.
void write_unit_text(Generator& g, std::string_view unit) {
  if (is_plain_word(unit)) {
    write_keyword(g, unit);
  } else {
    write_escaped_string(g, unit);
  }
}

// NAME(this, ..., UNIT[, zone]).
Status write_unit_call(Generator& g, std::string_view name, std::initializer_list<CallArg> before,
                       std::string_view unit, const std::optional<Expression>& zone) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(write_call_arguments(g, name, before, nullptr));
  write(g, ", ");
  write_unit_text(g, unit);
  if (zone) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *zone));
  }
  write_char(g, ')');
  return {};
}

}  // namespace

TW_WRITER(DatetimeTrunc) { return write_unit_call(g, "DATETIME_TRUNC", {call_arg(n.this_)}, n.unit, n.zone); }

TW_WRITER(TimeTrunc) {
  // TIME_TRUNC has no zone argument: the zone would be lost.
  if (n.zone) return unsupported_for_dialect_error(g, "TIME_TRUNC with a time zone");
  return write_unit_call(g, "TIME_TRUNC", {call_arg(n.this_)}, n.unit, std::nullopt);
}

TW_WRITER(TimeSlice) {
  write_keyword(g, "TIME_SLICE");
  write_char(g, '(');
  TW_CHECK(write_call_arguments(g, "TIME_SLICE", {call_arg(n.this_), call_arg(n.expression)}, nullptr));
  write(g, ", ");
  write_unit_text(g, n.unit);
  // START or END: which bound of the slice the call returns.
  if (n.kind) {
    write(g, ", ");
    write_escaped_string(g, *n.kind);
  }
  write_char(g, ')');
  return {};
}

TW_WRITER(DateBin) {
  if (n.zone) return unsupported_for_dialect_error(g, "DATE_BIN with a time zone");
  return generate_call(g, "DATE_BIN", {call_arg(n.this_), call_arg(n.expression), call_arg(n.origin)});
}

TW_WRITER(TimeUnit) {
  if (n.unit) write_unit_text(g, *n.unit);
  return {};
}

TW_WRITER(IntervalSpan) {
  write(g, interval_unit_word(n.this_, false));
  write_space(g);
  write_keyword(g, "TO");
  write_space(g);
  write(g, interval_unit_word(n.expression, false));
  return {};
}

}  // namespace tarnwick
