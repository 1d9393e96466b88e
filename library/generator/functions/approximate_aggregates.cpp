// Approximate aggregates (quantiles, percentiles, top-k sketches) and the
// parameterized aggregate NAME(...)(...).
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/functions.h"
#include "generator/functions/call_arguments.h"
#include "generator/functions/value_clause_writers.h"

namespace tarnwick {

// present() turns an absent second argument into a null pointer, which write_present_call skips
// together with its comma. The result is APPROX_QUANTILES(x) or APPROX_QUANTILES(x, 4), and the
// three top-k writers below work the same way.
TW_WRITER(ApproxQuantiles) {
  return write_present_call(g, "APPROX_QUANTILES", {&n.this_, present(n.expression)});
}
TW_WRITER(ApproxTopKAccumulate) {
  return write_present_call(g, "APPROX_TOP_K_ACCUMULATE", {&n.this_, present(n.expression)});
}
TW_WRITER(ApproxTopKCombine) {
  return write_present_call(g, "APPROX_TOP_K_COMBINE", {&n.this_, present(n.expression)});
}
TW_WRITER(ApproxTopKEstimate) {
  return write_present_call(g, "APPROX_TOP_K_ESTIMATE", {&n.this_, present(n.expression)});
}
TW_WRITER(ApproxPercentileEstimate) {
  return write_present_call(g, "APPROX_PERCENTILE_ESTIMATE", {&n.this_, present(n.percentile)});
}

TW_WRITER(ApproxPercentile) {
  TW_CHECK(write_present_call(g, "APPROX_PERCENTILE", {&n.this_, &n.percentile, present(n.accuracy)}));
  // The filter belongs after the closing parenthesis, so it is written only once the whole call is
  // finished.
  if (n.filter) TW_CHECK(generate_aggregate_filter(g, *n.filter));
  return {};
}

// The expressions fill the first pair of parentheses and the params the second, as in f(a, b)(c).
// Both pairs are written even when a list is empty.
TW_WRITER(ParameterizedAgg) {
  TW_CHECK(generate_guarded(g, n.this_));
  write_char(g, '(');
  TW_CHECK(generate_argument_list(g, n.expressions));
  write(g, ")(");
  TW_CHECK(generate_list(g, n.params));
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
