// Reading ClickHouse, whose MIN, MAX and SUM of a value that is never NULL
// give the default of its type over no rows (MIN(3) FILTER (WHERE FALSE) is
// 0, MAX('x') over an empty table '', minIf(3, FALSE) 0, and so over an
// empty window frame), for a target where they are NULL there: the call is
// written COALESCE(call, default). Only a value the text shows to be never
// NULL changes, a number or text literal, a boolean, + - * of numbers, or
// COALESCE with one of them; a column may be Nullable, whose aggregate
// over no rows is NULL in ClickHouse too (a column that is not stays as
// written: the text does not show it). A window call takes the COALESCE
// outside its OVER.
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes.h"
#include "expressions/walk.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;

enum class Default : unsigned char { None, Number, Text, Boolean };

// The kind of default the value's type has, where the text shows it is
// never NULL.
Default never_null_kind(const Expression& e) {
  switch (e.kind()) {
    case K::Paren:
    case K::Neg: {
      std::vector<const Expression*> children;
      collect_children(e, children);
      return children.size() == 1 ? never_null_kind(*children.front()) : Default::None;
    }
    case K::Literal:
      if (number_text(e) != nullptr) return Default::Number;
      if (string_like_text(e) != nullptr) return Default::Text;
      return Default::None;
    case K::Boolean:
      return Default::Boolean;
    case K::Add:
    case K::Sub:
    case K::Mul: {
      const auto& op = shared_record<ast::BinaryOp>(e);
      return never_null_kind(op.left) == Default::Number && never_null_kind(op.right) == Default::Number
                 ? Default::Number
                 : Default::None;
    }
    case K::Coalesce:
      // One value never NULL makes ClickHouse's COALESCE never NULL, of
      // that value's type.
      for (const Expression& x : e.get<K::Coalesce>().expressions) {
        if (const Default kind = never_null_kind(x); kind != Default::None) return kind;
      }
      return Default::None;
    default:
      return Default::None;
  }
}

Expression default_of(Default kind) {
  switch (kind) {
    case Default::Text:
      return make_string_literal("");
    case Default::Boolean:
      return make_boolean(false);
    default:
      return make_number_literal(std::string("0"));
  }
}

// The default an aggregate call of ClickHouse gives over no rows where the
// target's is NULL: MIN, MAX and SUM, and minIf, maxIf and sumIf, of a
// value never NULL.
Default empty_default(const Expression& e) {
  if (e.is(K::Min) || e.is(K::Max) || e.is(K::Sum))
    return never_null_kind(shared_record<ast::AggFunc>(e).this_);
  if (const auto* f = e.get_if<K::Function>()) {
    if (f->args.size() == 2 &&
        (word_equal(f->name, "minIf") || word_equal(f->name, "maxIf") || word_equal(f->name, "sumIf")))
      return never_null_kind(f->args.front());
  }
  return Default::None;
}

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  // Explicit stack: the walk reaches every node, however deep.
  std::vector<Expression*> stack{&statement};
  std::vector<Expression*> children;
  while (!stack.empty()) {
    Expression* node = stack.back();
    stack.pop_back();
    Expression* call = node;
    Expression* walked = node;
    if (auto* window = node->get_if<K::WindowFunction>()) call = &window->this_;
    const Default kind = empty_default(*call);
    if (kind != Default::None) {
      *node = make_coalesce(std::move(*node), default_of(kind));
      walked = &node->get<K::Coalesce>().expressions.front();
    }
    children.clear();
    collect_children_mut(*walked, children);
    for (Expression* child : children) {
      // The call under a window was handled with it: its arguments are
      // walked, not the call again.
      if (walked->is(K::WindowFunction) && kind != Default::None &&
          child == &walked->get<K::WindowFunction>().this_) {
        collect_children_mut(*child, stack);
        continue;
      }
      stack.push_back(child);
    }
  }
  return statement;
}

}  // namespace

TW_PASS_ROW(keep_clickhouse_empty_aggregate_defaults){
    .name = "keep_clickhouse_empty_aggregate_defaults",
    .stage = Stage::SourceSide,
    .after = {{"spell_clickhouse_date_calls", "none: they change other calls; an order makes the plan one"},
              {"report_json_remove_keys_matched_as_spelled",
               "none: it reads JSON_REMOVE paths; an order makes the plan one"},
              {"cast_call_operands_for_postgres",
               "none: it casts the operands of other calls; an order makes the plan one"}},
    .action = Action::Statement,
    .read = DialectSet{D::ClickHouse},
    .write = DialectSet::all().without(DialectSet{D::ClickHouse}),
    .statement = statement_row,
    .kinds = {K::Min, K::Max, K::Sum, K::Function},
};

}  // namespace tarnwick
