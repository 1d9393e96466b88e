// A date plus or less a count of days where the count must be an INTEGER:
// a count not shown to be one is cast to INTEGER (date_day_counts.h).
#include <string>
#include <utility>
#include <variant>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "passes/date_day_counts.h"
#include "transforms/interval_text.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"

namespace tarnwick {

namespace {

using DT = ast::DataType;

// Judges by the form of the expression, with no type lookup; a form not listed here gives false
// and so leads to a cast.
bool shown_integer(const Expression& e) {
  if (const auto* p = e.get_if<Kind::Paren>()) return shown_integer(p->this_);
  if (const auto* n = e.get_if<Kind::Neg>()) return shown_integer(n->this_);
  if (const auto* lit = e.get_if<Kind::Literal>()) {
    const auto* n = std::get_if<ast::Literal::Number>(&lit->value);
    // Digits only, nine at most: 999999999 is below the four-byte limit of 2147483647, while some
    // ten-digit numbers are not. "1.5" and "1e3" fail on the non-digit.
    return n && n->_0.find_first_not_of("0123456789") == std::string::npos && n->_0.size() < 10;
  }
  // A column passes whatever its type, which is not known at this point.
  if (e.is(Kind::Column) || e.is(Kind::Null)) return true;
  if (const auto* c = e.get_if<Kind::Cast>())
    return c->to.is<DT::Int>() || c->to.is<DT::SmallInt>() || c->to.is<DT::TinyInt>();
  const ast::BinaryOp* op = e.is(Kind::Add)   ? &e.get<Kind::Add>()
                            : e.is(Kind::Sub) ? &e.get<Kind::Sub>()
                            : e.is(Kind::Mul) ? &e.get<Kind::Mul>()
                                              : nullptr;
  // Both operands must pass: 7 * 2 stays as written, while 7 * f(x) is cast as a whole.
  return op && shown_integer(op->left) && shown_integer(op->right);
}

Expression as_integer(Expression e) {
  ast::Cast cast;
  cast.this_ = std::move(e);
  cast.to = DT{DT::Int{}};
  return Expression::make<Kind::Cast>(std::move(cast));
}

}  // namespace

// Expects an Add or a Sub, since anything but a Sub is read as an Add. Finds which operand is the
// count and wraps it in place.
Result<Expression> cast_date_day_count(Expression node, const StatementContext&) {
  const bool taken = node.is(Kind::Sub);
  ast::BinaryOp& op = taken ? node.get<Kind::Sub>() : node.get<Kind::Add>();
  Expression* count = nullptr;
  // A date on the left is tried first. The count may stand on the left only in an addition, as in
  // 3 + d.
  if (shown_date(op.left) && shows_day_count(op.right, taken))
    count = &op.right;
  else if (!taken && shown_date(op.right) && shows_day_count(op.left, false))
    count = &op.left;
  if (count == nullptr || shown_integer(*count)) return untouched(std::move(node));
  *count = as_integer(std::move(*count));
  return node;
}

}  // namespace tarnwick
