// Arms of the second half for text, JSON and the array fold: INSTR, STRING,
// CONCAT, LENGTH, TO_JSON and REDUCE take the target's name, argument order
// or an equivalent expression.
#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::other_scalar {

namespace {
using K = Kind;
using DT = ast::DataType;

DT text_type_for(const NormalizationContext& c) {
  return target_row(c).string_casts_as_text ? DT{DT::Text{}} : DT{DT::VarChar{}};
}

bool is_positive_integer_literal(const Expression& e) {
  const std::string* t = number_text(e);
  if (!t) return false;
  auto v = parse_i64(*t);
  return v && *v > 0;
}
}  // namespace

// CHARINDEX takes the substring first. A start position is carried when it
// is a positive literal (where both functions count the same way); a
// negative or computed start, or an occurrence, has no CHARINDEX form.
Result<Expression> instr_arm(ast::Function f, const NormalizationContext& c) {
  const std::size_t n = f.args.size();
  if (n < 2) return fresh_call("INSTR", std::move(f.args));
  if (!target_row(c).instr_as_charindex) return fresh_call("INSTR", std::move(f.args));
  if (n == 2) return fresh("CHARINDEX", std::move(f.args[1]), std::move(f.args[0]));
  if (n == 3 && is_positive_integer_literal(f.args[2])) {
    return fresh("CHARINDEX", std::move(f.args[1]), std::move(f.args[0]), std::move(f.args[2]));
  }
  TW_CHECK(refuse(c, "BigQuery INSTR with a computed or negative position or an occurrence"));
  return rebuilt_call(std::move(f));
}

Result<Expression> string_arm(ast::Function f, const NormalizationContext& c) {
  const std::size_t n = f.args.size();
  if (n == 1) return make_cast(std::move(f.args[0]), text_type_for(c));
  if (n != 2) return fresh_call("STRING", std::move(f.args));
  Expression ts = std::move(f.args[0]);
  Expression tz = std::move(f.args[1]);
  if (writes_date_calls(c, DateCallStyle::DateaddOfTimestamps)) {
    return make_cast(fresh("CONVERT_TIMEZONE", make_string_literal("UTC"), std::move(tz), std::move(ts)),
                     DT{DT::VarChar{}});
  }
  Expression utc = make_at_time_zone(make_cast(std::move(ts), timestamp_type()), make_string_literal("UTC"));
  return make_cast(make_at_time_zone(std::move(utc), std::move(tz)), text_type_for(c));
}

// BigQuery's CONCAT is NULL when an argument is: where the target's CONCAT
// skips NULLs, the arguments are a || chain (one argument is itself).
Result<Expression> concat_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.empty()) return rebuilt_call(std::move(f));
  if (!target_row(c).concat_skips_nulls) {
    if (f.args.size() < 3) return rebuilt_call(std::move(f));
    return fresh_call("CONCAT", std::move(f.args));
  }
  Expression chain = std::move(f.args[0]);
  for (std::size_t i = 1; i < f.args.size(); ++i) {
    chain = make_dpipe(std::move(chain), std::move(f.args[i]));
  }
  return chain;
}

// A LENGTH that counts characters of text only: a BLOB is measured in bytes.
Result<Expression> length_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() != 1) return rebuilt_call(std::move(f));
  if (!target_row(c).length_counts_text_only) return fresh_call("LENGTH", std::move(f.args));
  Expression x = std::move(f.args[0]);
  TW_TRY(Expression x1, c.copy(x));
  TW_TRY(Expression x2, c.copy(x));
  ast::Case k;
  k.operand = fresh("TYPEOF", std::move(x1));
  k.whens.emplace_back(make_string_literal("BLOB"),
                       fresh("OCTET_LENGTH", make_cast(std::move(x2), DT{DT::VarBinary{}})));
  k.else_ = fresh("LENGTH", make_cast(std::move(x), DT{DT::Text{}}));
  return Expression::make<K::Case>(std::move(k));
}

Result<Expression> to_json_arm(ast::Function f, const NormalizationContext& c) {
  if (writes_json_calls(c, JsonCallStyle::ToJsonStringCalls))
    return fresh_call("TO_JSON_STRING", std::move(f.args));
  const bool text_cast = writes_json_calls(c, JsonCallStyle::JsonTextCasts);
  if (!text_cast && !c.to(norm::kTrinoPresto)) return fresh_call("TO_JSON", std::move(f.args));
  Expression x = f.args.empty() ? Expression::make<K::Null>() : std::move(f.args[0]);
  if (text_cast) return make_cast(fresh("TO_JSON", std::move(x)), DT{DT::Text{}});
  return fresh("JSON_FORMAT", make_cast(std::move(x), custom_type("JSON")));
}

Result<Expression> reduce_arm(ast::Function f, const NormalizationContext& c) {
  if (f.args.size() < 3) return rebuilt_call(std::move(f));
  return fresh_call(c.to(norm::kSparkDatabricks) ? "AGGREGATE" : "REDUCE", std::move(f.args));
}

}  // namespace tarnwick::other_scalar
