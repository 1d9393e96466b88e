// Reading a dialect whose CAST of a double to an integer rounds it to the
// nearest, a half to the even neighbour (CAST(2.5E0 AS INTEGER) is 2,
// CAST(3.5E0 AS INTEGER) 4), for ClickHouse, whose CAST truncates: an
// operand the text shows to be a double is rounded first with roundBankers,
// which takes a half to the even neighbour as those casts do. Literals are
// left to round_integer_casts_for_truncating_targets, which writes the
// integer they round to. A column of unknown type (perhaps negated, or in a
// sum or product with numbers) may hold an integer, text, a double or an
// exact number: it is rounded by the type ClickHouse gives it, roundBankers
// of the Float64 for a double and round of a Decimal for the others, which
// takes an exact number's half away from zero, as these sources do, and
// leaves an integer or the number a text spells as it is.
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "stack.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;

// A column, or a sum, difference or product of columns and number literals
// (one column at least), through parentheses and minus signs. ClickHouse
// reads a literal fraction as a Float64, so such a sum of an exact column
// is a double there: only its exact halves go to the even neighbour, where
// the bare cast truncates every fraction.
bool column_value(const Expression& e, bool& column) {
  if (const auto* p = e.get_if<Kind::Paren>()) return column_value(p->this_, column);
  if (const auto* n = e.get_if<Kind::Neg>()) return column_value(n->this_, column);
  if (e.is(Kind::Column)) {
    column = true;
    return true;
  }
  if (const auto* literal = e.get_if<Kind::Literal>()) {
    return std::holds_alternative<ast::Literal::Number>(literal->value);
  }
  if (e.is(Kind::Add) || e.is(Kind::Sub) || e.is(Kind::Mul)) {
    const auto& op = shared_record<ast::BinaryOp>(e);
    return stack::grow_stack([&] { return column_value(op.left, column) && column_value(op.right, column); });
  }
  return false;
}

// if(match(toTypeName(x), 'Float'), roundBankers(toFloat64(x)),
// round(toDecimal128(x, 10))): every branch takes any number or text, so
// the one the type picks is the value whatever that type is. Ten places
// keep every BIGINT (28 whole digits) and the fraction a half shows in.
Expression rounded_by_type(Expression x) {
  auto call = [](std::string_view name, Expression arg) {
    std::vector<Expression> args;
    args.push_back(std::move(arg));
    return make_named_function(name, std::move(args));
  };
  std::vector<Expression> test;
  test.push_back(call("toTypeName", Expression(x)));
  test.push_back(make_string_literal("Float"));
  std::vector<Expression> decimal;
  decimal.push_back(Expression(x));
  decimal.push_back(make_number_literal(std::string("10")));
  std::vector<Expression> branches;
  branches.push_back(make_named_function("match", std::move(test)));
  branches.push_back(call("roundBankers", call("toFloat64", Expression(x))));
  branches.push_back(call("round", make_named_function("toDecimal128", std::move(decimal))));
  return make_named_function("if", std::move(branches));
}

Result<Expression> round_double_first(Expression node, const StatementContext& ctx) {
  ast::Cast& cast = shared_record<ast::Cast>(node);
  if (!integer_cast_target(cast.to) || cast.format || cast.default_) return node;
  if (!normalization_features(ctx.read_kind()).double_casts_half_even) return node;
  const NumericKind kind = integer_division_operand_kind(cast.this_);
  bool column = false;
  if (kind == NumericKind::Unknown && column_value(cast.this_, column) && column) {
    cast.this_ = rounded_by_type(std::move(cast.this_));
    return node;
  }
  if (kind != NumericKind::Float) return node;
  std::vector<Expression> args;
  args.push_back(std::move(cast.this_));
  cast.this_ = make_named_function("roundBankers", std::move(args));
  return node;
}

}  // namespace

TW_PASS_ROW(round_double_casts_for_clickhouse){
    .name = "round_double_casts_for_clickhouse",
    .stage = Stage::SourceSide,
    .after = {{"round_integer_casts_for_truncating_targets",
               "the literals are rounded there; what is left here is a double of another form"}},
    .action = Action::Node,
    .read = DialectSet::all().without(kTruncatingIntegerCasts),
    .write = DialectSet{D::ClickHouse},
    .node = round_double_first,
    .kinds = {Kind::Cast, Kind::TryCast},
};

}  // namespace tarnwick
