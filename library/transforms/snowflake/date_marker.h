// The call the cross-dialect normalizer leaves for Snowflake's DATE with a
// format already in Snowflake's elements: named _TARNWICK_DATE and carrying
// a type no parsed call has, so that the Snowflake writer turns only the
// calls built this way into DATE and never a user's function of that name.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "tree/build.h"

namespace tarnwick::snowflake {

inline constexpr std::string_view kDateMarkerName = "_TARNWICK_DATE";

inline Expression make_date_marker(Expression value, Expression format) {
  std::vector<Expression> args;
  args.push_back(std::move(value));
  args.push_back(std::move(format));
  Expression call = make_function_expression(std::string(kDateMarkerName), std::move(args));
  call.get<Kind::Function>().inferred_type =
      ast::DataType{ast::DataType::Custom{std::string(kDateMarkerName)}};
  return call;
}

inline bool is_built_date_marker(const ast::Function& f) {
  const ast::DataType* t = f.inferred_type ? &*f.inferred_type : nullptr;
  const auto* custom = t ? t->get_if<ast::DataType::Custom>() : nullptr;
  return f.name == kDateMarkerName && custom && custom->name == kDateMarkerName;
}

}  // namespace tarnwick::snowflake
