/*
 * Builds casts in two steps: the callback looks a plain call's name up among the type names and
 * makes a cast of its argument, and for a T-SQL-like target hands that cast to the rounding step.
 * The rounding step looks through parentheses for the operand's type, first in an inner cast, then
 * in the inferred type. Both move the parts of their input into the result and finish in
 * make_cast_node.
 */
#include "transforms/postgres/function_casts.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"

#include <string>
#include <utility>

#include "text.h"
#include "transforms/dialect_groups.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

using K = Kind;
using T = ast::DataType;

bool is_integer_type(const T& t) { return t.is<T::SmallInt>() || t.is<T::Int>() || t.is<T::BigInt>(); }

// A floating type written by name, as the built-in type.
std::optional<T> named_floating_type(const T& t) {
  // A type already held as Float or Double gives none here, so is_floating_type tests those two
  // itself.
  const auto* custom = std::get_if<T::Custom>(&t.value);
  if (!custom) return std::nullopt;
  const std::string upper = ascii_upper(custom->name);
  if (upper == "DOUBLE PRECISION" || upper == "FLOAT8") return T(T::Double{});
  if (upper == "FLOAT4" || upper == "REAL") {
    T::Float f;
    f.real_spelling = true;
    return T(std::move(f));
  }
  return std::nullopt;
}

bool is_floating_type(const T& t) {
  return t.is<T::Float>() || t.is<T::Double>() || named_floating_type(t).has_value();
}

// Null when the node is none of the three cast kinds. The pointer reaches into the node, so a
// caller can change the cast's type in place.
ast::Cast* cast_of(Expression& e) {
  if (auto* c = e.get_if<K::Cast>()) return c;
  if (auto* c = e.get_if<K::TryCast>()) return c;
  return e.get_if<K::SafeCast>();
}

Expression& without_parens(Expression& e) {
  Expression* x = &e;
  while (auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return *x;
}

}  // namespace

std::optional<ast::DataType> type_for_function_name(std::string_view name) {
  const std::string upper = ascii_upper(name);
  if (upper == "INT2" || upper == "SMALLINT") return T(T::SmallInt{});
  if (upper == "INT" || upper == "INT4" || upper == "INTEGER") {
    T::Int i;
    i.integer_spelling = upper == "INTEGER";
    return T(std::move(i));
  }
  if (upper == "INT8" || upper == "BIGINT") return T(T::BigInt{});
  if (upper == "REAL" || upper == "FLOAT4") {
    T::Float f;
    f.real_spelling = true;
    return T(std::move(f));
  }
  if (upper == "FLOAT8") return T(T::Double{});
  if (upper == "DEC" || upper == "DECIMAL" || upper == "NUMERIC") return T(T::Decimal{});
  if (upper == "BOOL" || upper == "BOOLEAN") return T(T::Boolean{});
  if (upper == "TEXT") return T(T::Text{});
  if (upper == "VARCHAR") return T(T::VarChar{});
  if (upper == "UUID") return T(T::Uuid{});
  if (upper == "TIMESTAMPTZ") {
    T::Timestamp ts;
    ts.timezone = true;
    return T(std::move(ts));
  }
  return std::nullopt;
}

Expression function_cast_callback(DialectType write, Expression node) {
  auto* call = node.get_if<K::Function>();
  // A cast has no place for DISTINCT, and a quoted or dotted name may be a user's own function, so
  // such calls stay calls.
  if (!call || call->args.size() != 1 || call->distinct || call->quoted || call->use_bracket_syntax ||
      call->name.find('.') != std::string::npos) {
    return node;
  }
  std::optional<T> type = type_for_function_name(call->name);
  if (!type) return node;
  ast::Cast cast;
  cast.this_ = std::move(call->args.front());
  cast.to = std::move(*type);
  cast.trailing_comments = std::move(call->trailing_comments);
  if (kTsqlFamily.contains(write)) return tsql_cast_rounding(std::move(cast));
  return make_cast_node(std::move(cast));
}

Expression tsql_cast_rounding(ast::Cast cast) {
  if (is_integer_type(cast.to)) {
    Expression& operand = without_parens(cast.this_);
    // Stays false when the operand has neither an inner cast nor an inferred type; the cast is
    // then written without ROUND.
    bool floating = false;
    if (auto* inner = cast_of(operand)) {
      // Must come before the ROUND below takes cast.this_, since operand refers into it.
      if (std::optional<T> built_in = named_floating_type(inner->to)) inner->to = std::move(*built_in);
      floating = is_floating_type(inner->to);
    } else if (const T* inferred = inferred_type_of(operand)) {
      floating = is_floating_type(*inferred);
    }
    if (floating) {
      ast::RoundFunc round;
      // T-SQL cuts off the fraction when it casts a float to an integer: 2.7 would give 2, where
      // ROUND(2.7, 0) gives 3 first.
      round.this_ = std::move(cast.this_);
      round.decimals = make_number_literal("0");
      cast.this_ = Expression::make<K::Round>(std::move(round));
    }
  }
  return make_cast_node(std::move(cast));
}

}  // namespace tarnwick
