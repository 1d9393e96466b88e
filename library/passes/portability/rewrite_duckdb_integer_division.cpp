// DuckDB `//` for other dialects, and DIVIDE(a, b), its call (5 // 2 and
// DIVIDE(5, 2) are 2, 5.0 // 2 and DIVIDE(5.0, 2) the DOUBLE 2.5): the
// divisor is guarded by NULLIF(d, 0), a
// division with an approximate or exact-decimal operand becomes a true
// division, and an integer division stays one only where the write dialect
// has it (cast back to an integer where the target's integer division is a
// DIV call of a numeric result). Every node is opened (the engine's every-node mode); only
// `IntDiv` nodes change.
#include <string>
#include <string_view>
#include <variant>

#include "expressions/nodes/common/binary_func.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "passes/rewrites.h"
#include "text.h"
#include "transforms/engine.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

using K = Kind;

// Numeric operands are sorted into these classes from the tree alone, and the two classes of a
// division pick its new form. Unknown on either side refuses the statement, Approximate gives a
// plain division, ExactDecimal a division with a cast dividend, and two Integers keep the IntDiv
// if the target supports it. The registry row and the standalone function both end in that choice,
// but only the row also turns DIVIDE calls into IntDiv first.
enum class NumericClass { Integer, ExactDecimal, Approximate, Unknown };

// The tests run from the strongest class to the weakest, so their order matters: Integer with
// ExactDecimal gives ExactDecimal, while Approximate with Unknown stays Unknown and leads to a
// refusal.
NumericClass combine(NumericClass a, NumericClass b) {
  using N = NumericClass;
  if (a == N::Unknown || b == N::Unknown) return N::Unknown;
  if (a == N::Approximate || b == N::Approximate) return N::Approximate;
  if (a == N::ExactDecimal || b == N::ExactDecimal) return N::ExactDecimal;
  return N::Integer;
}

NumericClass class_of_type(const ast::DataType& t) {
  using T = ast::DataType;
  using N = NumericClass;
  const auto& v = t.value;
  if (std::holds_alternative<T::TinyInt>(v) || std::holds_alternative<T::SmallInt>(v) ||
      std::holds_alternative<T::Int>(v) || std::holds_alternative<T::BigInt>(v) ||
      std::holds_alternative<T::Int128>(v) || std::holds_alternative<T::UInt8>(v) ||
      std::holds_alternative<T::UInt16>(v) || std::holds_alternative<T::UInt32>(v) ||
      std::holds_alternative<T::UInt64>(v) || std::holds_alternative<T::UInt128>(v)) {
    return N::Integer;
  }
  // Precision and scale are not looked at, so a DECIMAL(10, 0) operand still leads to a true
  // division.
  if (std::holds_alternative<T::Decimal>(v)) return N::ExactDecimal;
  if (std::holds_alternative<T::Float>(v) || std::holds_alternative<T::Double>(v)) return N::Approximate;
  // Any other type, such as text or a date, is left Unknown, so the division is refused rather
  // than guessed.
  return N::Unknown;
}

// What kind of number an operand is, as far as the tree tells.
NumericClass classify_numeric_operand(const Expression& e) {
  using N = NumericClass;
  switch (e.kind()) {
    case K::Literal: {
      const auto& v = e.get<K::Literal>().value;
      if (const auto* n = std::get_if<ast::Literal::Number>(&v)) {
        // The exponent is tested before the point because 1.5e3 has both and is approximate; 1.5
        // is ExactDecimal and 15 Integer.
        if (n->_0.find_first_of("eE") != std::string::npos) return N::Approximate;
        if (n->_0.find('.') != std::string::npos) return N::ExactDecimal;
        return N::Integer;
      }
      if (std::holds_alternative<ast::Literal::HexNumber>(v)) return N::Integer;
      return N::Unknown;
    }
    case K::Cast:
      return class_of_type(e.get<K::Cast>().to);
    case K::TryCast:
      return class_of_type(e.get<K::TryCast>().to);
    case K::SafeCast:
      return class_of_type(e.get<K::SafeCast>().to);
    case K::Neg:
    case K::Paren:
    case K::Alias:
    case K::NullIf:
      if (const Expression* inner = this_child(e)) return classify_numeric_operand(*inner);
      return N::Unknown;
    case K::Function: {
      const ast::Function& f = e.get<K::Function>();
      // NULLIF yields its first argument or NULL, so the second argument has no say in the class.
      if (word_equal(f.name, "nullif") && f.args.size() == 2) return classify_numeric_operand(f.args.front());
      return N::Unknown;
    }
    case K::Add:
    case K::Sub:
    case K::Mul:
    case K::Mod: {
      const Expression* l = this_child(e);
      const Expression* r = expression_child(e);
      // Both pointers are used without a null test, so a kind added to this group must have both
      // operands. For example, 1 + 2.5 is ExactDecimal.
      return combine(classify_numeric_operand(*l), classify_numeric_operand(*r));
    }
    case K::Div:
      // A true division counts as Approximate even over integers, so (6 / 2) // 2 becomes a true
      // division too.
      return N::Approximate;
    case K::IntDiv:
      return N::Integer;
    default:
      return N::Unknown;
  }
}

// `spelled` only changes the wording of the refusal for unresolved types.
Result<Expression> integer_division_node(Expression node, DialectType write,
                                         std::string_view spelled = "//") {
  auto* div = node.get_if<K::IntDiv>();
  if (!div) return node;
  // Both classes are read before any operand is moved out, since a moved-from expression can no
  // longer be classified.
  const NumericClass l = classify_numeric_operand(div->this_);
  const NumericClass r = classify_numeric_operand(div->expression);
  if (l == NumericClass::Unknown || r == NumericClass::Unknown) {
    return refuse(
        "DuckDB " + std::string(spelled) + " with unresolved operand types; use explicit numeric casts",
        std::string(dialect_name(write)));
  }
  // A zero divisor becomes NULL, so 5 // 0 yields NULL instead of a division error in the target.
  std::vector<Expression> nullif_args;
  nullif_args.push_back(std::move(div->expression));
  nullif_args.push_back(make_number_literal("0"));
  Expression divisor = make_function_expression("NULLIF", std::move(nullif_args));
  if (l == NumericClass::Approximate || r == NumericClass::Approximate) {
    return make_binary(K::Div, std::move(div->this_), std::move(divisor));
  }
  // The cast makes the target divide as DOUBLE: 5.0 // 2 becomes CAST(5.0 AS DOUBLE) / NULLIF(2,
  // 0), which is 2.5.
  if (l == NumericClass::ExactDecimal || r == NumericClass::ExactDecimal) {
    ast::Cast cast;
    cast.this_ = std::move(div->this_);
    cast.to = ast::DataType::Double{};
    return make_binary(K::Div, Expression::make<K::Cast>(std::move(cast)), std::move(divisor));
  }
  // Only two Integer operands get here. A true division would turn 5 // 2 from 2 into 2.5, so a
  // target without this feature is refused.
  if (!generator_features(write).integer_division_truncates) {
    return refuse("DuckDB integer // conversion", std::string(dialect_name(write)));
  }
  // `div` still points into `node`, so this refills the slot emptied above and must come before
  // `node` is moved into the cast.
  div->expression = std::move(divisor);
  if (generator_features(write).int_div_form == IntDivForm::DivCall) {
    // The DIV call gives a numeric, which a bitwise operator refuses: the
    // quotient of two integers is cast back to an integer.
    ast::Cast cast;
    cast.this_ = std::move(node);
    cast.to = ast::DataType::BigInt{};
    return Expression::make<K::Cast>(std::move(cast));
  }
  return node;
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  if (auto* f = node.get_if<K::Function>()) {
    // A quoted name or another argument count is not taken for the DuckDB call and stays as read.
    if (f->quoted || f->args.size() != 2 || !word_equal(f->name, "DIVIDE")) return untouched(std::move(node));
    typename ast::KindRecord<K::IntDiv>::type div;
    // Argument order is kept: DIVIDE(7, 2) gets 7 as dividend and 2 as divisor, then follows the
    // same path as 7 // 2.
    div.this_ = std::move(f->args[0]);
    div.expression = std::move(f->args[1]);
    return integer_division_node(Expression::make<K::IntDiv>(std::move(div)), c.write_kind(), "DIVIDE");
  }
  if (!node.is(K::IntDiv)) return untouched(std::move(node));
  return integer_division_node(std::move(node), c.write_kind());
}

}  // namespace

// The read dialect is not checked here, so the caller must pass only DuckDB statements; DIVIDE
// calls stay as they are.
Result<Expression> rewrite_duckdb_integer_division(Expression statement, DialectType write) {
  auto callback =
      make_callback([write](Expression node) { return integer_division_node(std::move(node), write); });
  return transform_every_node(std::move(statement), callback);
}

// `kinds` must name both node kinds that node_row handles, while `calls` narrows the functions to
// DIVIDE.
TW_PASS_ROW(rewrite_duckdb_integer_division){
    .name = "rewrite_duckdb_integer_division",
    .stage = Stage::Portability,
    .after = {"check_vertica_constructs", "both can change a Function or IntDiv, from duckdb to vertica"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {Kind::IntDiv, Kind::Function},
    .calls = call_name_classes({"DIVIDE"}),
};

}  // namespace tarnwick
