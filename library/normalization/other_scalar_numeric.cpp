// Arms of the second half for arithmetic, numeric and conditional-count
// calls: DIV, MOD, INT64, ROUND, SAFE_ADD and COUNTIF become the dedicated
// nodes the generator spells per dialect.
#include <string_view>
#include <utility>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/common/binary_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar.h"
#include "normalization/other_scalar_arms.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick::other_scalar {

namespace {
using D = DialectType;
using K = Kind;
}  // namespace

// Two operands become an IntDiv node; a call with any other count is passed on through
// rebuilt_call.
Result<Expression> div_arm(ast::Function f, const NormalizationContext&) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  ast::BinaryFunc d;
  d.this_ = std::move(f.args[0]);
  d.expression = std::move(f.args[1]);
  return Expression::make<K::IntDiv>(std::move(d));
}

Result<Expression> mod_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  // Targets without the operator keep the function form, where the commas already separate the
  // operands and no parentheses are needed.
  if (!target_row(c).mod_operator) return fresh_call("MOD", std::move(f.args));
  // As an operator, the modulo binds tighter than a sum, so MOD(a + 1, b) has to become (a + 1) %
  // b; left bare, it would read as a + (1 % b).
  return make_binary<K::Mod>(paren_if_arithmetic(std::move(f.args[0])),
                             paren_if_arithmetic(std::move(f.args[1])));
}

// The one-argument call is expressed as a cast to BIGINT.
Result<Expression> int64_arm(ast::Function f, const NormalizationContext&) {
  if (f.args.size() != 1) return rebuilt_call(std::move(f));
  return make_cast(std::move(f.args[0]), ast::DataType{ast::DataType::BigInt{}});
}

// ClickHouse rounds by its own rules: the call goes to its rounding guard.
Result<Expression> round_arm(ast::Function f, const NormalizationContext& c) {
  const bool guarded = target_row(c).round_guarded;
  // The emptiness test matters because normalize_round_for_clickhouse reads args[0] without
  // checking.
  if (guarded && !f.args.empty()) return normalize_round_for_clickhouse(std::move(f.args), c);
  // Only the three-argument form, the one with a rounding mode, needs work below; one or two
  // arguments pass through, as does an empty call for a guarded target.
  if (f.args.size() != 3 || guarded) return rebuilt_call(std::move(f));
  Expression mode = std::move(f.args[2]);
  // text points into mode, so mode must not be moved before the comparison below is done.
  const std::string* text = plain_string_text(mode);
  const std::string_view half_even = target_row(c).round_half_even_name;
  // The target's function name already states the rounding, so the mode argument is dropped:
  // ROUND(x, 2, 'ROUND_HALF_EVEN') becomes that function over x and 2. Other modes, and modes that
  // are not plain strings, stay as a third argument.
  if (!half_even.empty() && text && word_equal(*text, "ROUND_HALF_EVEN")) {
    return fresh(half_even, std::move(f.args[0]), std::move(f.args[1]));
  }
  return fresh("ROUND", std::move(f.args[0]), std::move(f.args[1]), std::move(mode));
}

// The two operands go into a SafeAdd node, not a plain addition, so the generator can still tell
// the two apart.
Result<Expression> safe_add_arm(ast::Function f, const NormalizationContext&) {
  if (f.args.size() != 2) return rebuilt_call(std::move(f));
  ast::ThisExpressionRecord r;
  r.this_ = std::move(f.args[0]);
  r.expression = std::move(f.args[1]);
  return Expression::make<K::SafeAdd>(std::move(r));
}

// The single argument is the condition being counted; only that field of the aggregate record is
// set here.
Result<Expression> countif_arm(ast::Function f, const NormalizationContext&) {
  if (f.args.size() != 1) return rebuilt_call(std::move(f));
  ast::AggFunc a;
  a.this_ = std::move(f.args[0]);
  return Expression::make<K::CountIf>(std::move(a));
}

}  // namespace tarnwick::other_scalar
