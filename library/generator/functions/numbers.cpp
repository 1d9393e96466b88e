// Numeric and random-number calls with forms of their own: WIDTH_BUCKET,
// RANGE_N, TO_DECFLOAT, TO_BOOLEAN and RAND / RANDOM.
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/writers.h"

namespace tarnwick {

TW_WRITER(WidthBucket) {
  // WIDTH_BUCKET(x, thresholds) over an array has no form here.
  if (n.threshold) return unsupported_for_dialect_error(g, "WIDTH_BUCKET over an array of thresholds");
  return generate_call(
      g, "WIDTH_BUCKET",
      {call_arg(n.this_), call_arg(n.min_value), call_arg(n.max_value), call_arg(n.num_buckets)});
}

TW_WRITER(RangeN) {
  write_keyword(g, "RANGE_N");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  write_keyword(g, " BETWEEN ");
  TW_CHECK(generate_list(g, n.expressions));
  if (n.each) {
    write_space(g);
    write_keyword(g, "EACH");
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.each));
  }
  write_char(g, ')');
  return {};
}

TW_WRITER(ToDecfloat) {
  write_keyword(g, "TO_DECFLOAT");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  if (n.format) {
    write(g, ", ");
    write_escaped_string(g, *n.format);
  }
  write_char(g, ')');
  return {};
}

TW_WRITER(ToBoolean) {
  return generate_call(g, is_safe_variant(n.safe) ? "TRY_TO_BOOLEAN" : "TO_BOOLEAN", {call_arg(n.this_)});
}

TW_WRITER(Rand) {
  const GeneratorFeatures& f = g.f();
  if (n.lower || n.upper) {
    if (f.rand_range_missing) return unsupported_for_dialect_error(g, "RANDOM over a range");
    // The range form takes no seed.
    if (n.seed) return unsupported_for_dialect_error(g, "RANDOM over a range with a seed");
    return generate_call(g, "RANDOM", {call_arg(n.lower), call_arg(n.upper)});
  }
  if (n.seed && f.rand_seed_dropped) return unsupported_for_dialect_error(g, "RANDOM with a seed");
  // A seeded RANDOM(n) read where it draws a 64-bit integer is no fraction:
  // only a target that reads it the same way keeps it.
  const std::optional<DialectType> source = g.source_dialect();
  const bool source_draws_integer =
      n.seed && source && generator_features(*source).rand_fraction_form == RandFractionForm::Uniform;
  if (source_draws_integer && f.rand_fraction_form != RandFractionForm::Uniform)
    return unsupported_for_dialect_error(g, "RANDOM with a seed (a 64-bit integer draw)");
  switch (f.rand_fraction_form) {
    case RandFractionForm::Call:
      break;
    case RandFractionForm::ScaledInteger:
      // A signed 64-bit draw over 2^64 lies in [-0.5, 0.5).
      if (n.seed) return unsupported_for_dialect_error(g, "RANDOM with a seed");
      write_char(g, '(');
      write_keyword(g, "RANDOM");
      write(g, "() / 18446744073709551616.0 + 0.5)");
      return {};
    case RandFractionForm::Uniform:
      // A seeded call read as an integer draw keeps that meaning; a seeded
      // fraction takes the seeded draw as UNIFORM's generator.
      if (source_draws_integer || (n.seed && !source)) break;
      write_keyword(g, "UNIFORM(CAST(0 AS FLOAT), CAST(1 AS FLOAT), ");
      write_keyword(g, "RANDOM");
      write_char(g, '(');
      if (n.seed) TW_CHECK(generate_guarded(g, *n.seed));
      write(g, "))");
      return {};
  }
  return generate_call(g, f.rand_name, {call_arg(n.seed)});
}

}  // namespace tarnwick
