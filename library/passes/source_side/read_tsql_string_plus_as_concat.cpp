// Reading T-SQL for any other target: T-SQL's `+` joins two strings, theirs
// only adds numbers (text + text does not exist in PostgreSQL and DuckDB;
// MySQL, SQLite and Oracle read both strings as numbers and add them). An
// addition whose
// operand is known to be a string (a string literal, a cast to a string
// type, a join made here, a column whose type the annotation gave) while the
// other is not known to be something else becomes `||`. When neither type
// is known the `+` is kept as written: it adds numbers far more often than
// it joins strings.
#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "normalization/dialect_sets.h"
#include "normalization/helpers.h"
#include "normalization/tsql_text_types.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

enum class Operand { String, Other, Unknown };

Operand operand_type(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<Kind::Paren>()) x = &p->this_;
  if (x->is(Kind::Concat) || string_like_text(*x) != nullptr) return Operand::String;
  if (number_text(*x) != nullptr) return Operand::Other;
  if (const ast::Cast* cast = cast_record(*x))
    return is_tsql_text_type(cast->to) ? Operand::String : Operand::Other;
  if (const ast::DataType* type = inferred_type_of(*x)) {
    if (std::holds_alternative<ast::DataType::Unknown>(type->value)) return Operand::Unknown;
    return is_tsql_text_type(*type) ? Operand::String : Operand::Other;
  }
  return Operand::Unknown;
}

Result<Expression> string_plus(Expression node, const StatementContext&) {
  auto& add = node.get<Kind::Add>();
  const Operand left = operand_type(add.left);
  const Operand right = operand_type(add.right);
  const bool joins = (left == Operand::String && right != Operand::Other) ||
                     (right == Operand::String && left != Operand::Other);
  if (!joins) return node;
  ast::BinaryOp op = std::move(add);
  op.inferred_type.reset();
  return Expression::make<Kind::Concat>(std::move(op));
}

}  // namespace

TW_PASS_ROW(read_tsql_string_plus_as_concat){
    .name = "read_tsql_string_plus_as_concat",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = norm::kTsqlFamily,
    .write = DialectSet::all().without(norm::kTsqlFamily | norm::kGeneric),
    .node = string_plus,
    .kinds = {Kind::Add},
};

}  // namespace tarnwick
