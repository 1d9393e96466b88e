/*
 * Finds the operands of a node that are compared with, or chosen between, one another, and returns
 * pointers to them so that a caller can rewrite them in place. A set operation is split into one
 * group per column position, while other nodes give a single group. The pointers lead into the
 * node's own tree, so they hold only as long as the nodes and vectors they point into are not
 * moved or resized. The other functions look through wrappers to an operand's value or classify it
 * by its shape.
 */
#include "passes/meeting_operands.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "text.h"

namespace tarnwick {

namespace {

using K = Kind;

// The one column of a query that gives one (a SELECT of one column, in
// parentheses or not), without its alias.
Expression* only_column(Expression& query) {
  // Nested subquery parentheses are peeled one by one; a set operation inside them is no SELECT
  // and ends in nullptr.
  if (auto* sub = query.get_if<K::Subquery>()) return only_column(sub->this_);
  auto* s = query.get_if<K::Select>();
  if (s == nullptr || s->expressions.size() != 1) return nullptr;
  Expression* column = &s->expressions[0];
  if (auto* a = column->get_if<K::Alias>()) column = &a->this_;
  return column;
}

}  // namespace

Expression& meeting_value(Expression& e) {
  if (auto* paren = e.get_if<K::Paren>()) return meeting_value(paren->this_);
  // A subquery without a single column is itself the value, so the caller gets a usable reference
  // either way. `(SELECT a AS x FROM t)` leads to `a`.
  if (e.is(K::Subquery))
    if (Expression* column = only_column(e)) return meeting_value(*column);
  return e;
}

namespace {

// The columns at one place of every branch of a set operation; none when a
// branch is no SELECT or has another number of columns.
bool branch_columns(Expression& query, std::size_t at, std::size_t width, std::vector<Expression*>& out) {
  if (query.is(K::Union) || query.is(K::Intersect) || query.is(K::Except)) {
    auto& op = shared_record<ast::Union>(query);
    // Left goes before right, so `out` follows the written order of the branches. A failing branch
    // stops the walk with `out` partly filled, so its contents count only when the result is true.
    return branch_columns(op.left, at, width, out) && branch_columns(op.right, at, width, out);
  }
  auto* s = query.get_if<K::Select>();
  if (s == nullptr || s->expressions.size() != width) return false;
  Expression* column = &s->expressions[at];
  if (auto* a = column->get_if<K::Alias>()) column = &a->this_;
  // A star stands for an unknown number of columns, so places can't be matched across branches.
  if (column->is(K::Star)) return false;
  out.push_back(column);
  return true;
}

// The leftmost SELECT of a set operation.
const ast::Select* leftmost(const Expression& query) {
  if (query.is(K::Union) || query.is(K::Intersect) || query.is(K::Except))
    return leftmost(shared_record<ast::Union>(query).left);
  return query.get_if<K::Select>();
}

// The operands that meet one another in the node.
std::vector<Expression*> meeting_operands(Expression& node) {
  std::vector<Expression*> out;
  if (auto* coalesce = node.get_if<K::Coalesce>()) {
    for (Expression& x : coalesce->expressions) out.push_back(&x);
  } else if (auto* nullif = node.get_if<K::NullIf>()) {
    out.push_back(&nullif->this_);
    out.push_back(&nullif->expression);
  } else if (auto* iff = node.get_if<K::IfFunc>()) {
    out.push_back(&iff->true_value);
    if (iff->false_value) out.push_back(&*iff->false_value);
  } else if (auto* choice = node.get_if<K::Case>()) {
    // The list stays empty here, and the caller still pushes it, as one group without operands.
    if (choice->operand) return out;
    for (auto& [when, then] : choice->whens) out.push_back(&then);
    if (choice->else_) out.push_back(&*choice->else_);
  } else if (auto* in = node.get_if<K::In>()) {
    out.push_back(&in->this_);
    if (in->query) {
      Expression* column = only_column(*in->query);
      // Returning a new list drops the operand pushed above, which would have nothing to meet.
      if (column == nullptr) return {};
      out.push_back(column);
    }
    for (Expression& x : in->expressions) out.push_back(&x);
  } else if (auto* between = node.get_if<K::Between>()) {
    out.push_back(&between->this_);
    out.push_back(&between->low);
    out.push_back(&between->high);
  } else {
    // Every other kind is read as a binary operator, so callers must pass only nodes that keep a
    // BinaryOp record.
    auto& op = shared_record<ast::BinaryOp>(node);
    out.push_back(&op.left);
    out.push_back(&op.right);
  }
  return out;
}

}  // namespace

bool sqlite_formatted_day(const Expression& e) {
  const auto* f = e.get_if<K::Function>();
  if (f == nullptr || f->quoted || !f->qualified_name.empty()) return false;
  if (word_equal(f->name, "strftime")) return true;
  if (!word_equal(f->name, "date") && !word_equal(f->name, "datetime")) return false;
  if (f->args.size() > 1) return true;
  const std::string* now = f->args.empty() ? nullptr : plain_string_text(f->args[0]);
  // `date()` and `date('NOW')` pass; a single argument that is some other text does not.
  return f->args.empty() || (now != nullptr && word_equal(*now, "now"));
}

std::vector<std::vector<Expression*>> meeting_operand_groups(Expression& node) {
  std::vector<std::vector<Expression*>> groups;
  if (node.is(K::Union) || node.is(K::Intersect) || node.is(K::Except)) {
    const ast::Select* first = leftmost(node);
    // The leftmost branch sets the width the others must match; if it is no SELECT, the width is 0
    // and no group comes back.
    const std::size_t width = first == nullptr ? 0 : first->expressions.size();
    for (std::size_t at = 0; at < width; ++at) {
      std::vector<Expression*> columns;
      // Groups found before the failing place are kept: `SELECT a, * ... UNION SELECT b, c ...`
      // gives {a, b} for place 0 and stops at the star in place 1.
      if (!branch_columns(node, at, width, columns)) break;
      groups.push_back(std::move(columns));
    }
    return groups;
  }
  groups.push_back(meeting_operands(node));
  return groups;
}

bool value_of_a_column(const Expression& e) {
  if (e.is(Kind::Column)) return true;
  if (e.is(Kind::Min) || e.is(Kind::Max)) {
    const Expression* p = &shared_record<ast::AggFunc>(e).this_;
    while (const auto* paren = p->get_if<Kind::Paren>()) p = &paren->this_;
    return p->is(Kind::Column);
  }
  return false;
}

bool sqlite_nullif_call(const Expression& e) {
  const auto* f = e.get_if<Kind::Function>();
  return f != nullptr && !f->quoted && f->qualified_name.empty() && f->args.size() == 2 &&
         word_equal(f->name, "NULLIF");
}

}  // namespace tarnwick
