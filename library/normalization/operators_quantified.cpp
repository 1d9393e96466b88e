// x op ANY / ALL (array) for the targets without quantified comparisons
// with an array: over a literal list of elements IN, NOT IN or a chain of
// comparisons; over any other array the target's call that tests a lambda
// over the elements. A NULL element gives NULL where no element decides, as
// it does in the quantified form. Between a reader of a NULL array as an
// empty one and the others, the comparison is guarded by the source's answer
// for a NULL array.
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/operators_internal.h"
#include "stack.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/node_queries.h"
#include "tree/subtree_queries.h"

namespace tarnwick {

namespace {

using K = Kind;

// The element list of an array literal (through parentheses and casts to an
// array type, which give the element type), as copies.
struct ArrayElements {
  std::vector<Expression> elements;
  std::optional<ast::DataType> element_type;
};

std::optional<ArrayElements> array_literal_elements(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (const auto* a = x->get_if<K::Array>()) return ArrayElements{a->expressions, std::nullopt};
  if (const auto* t = x->get_if<K::Tuple>()) return ArrayElements{t->expressions, std::nullopt};
  if (const auto* a = x->get_if<K::ArrayFunc>()) return ArrayElements{a->expressions, std::nullopt};
  if (const ast::Cast* c = cast_record(*x)) {
    const auto* array = std::get_if<ast::DataType::Array>(&c->to.value);
    if (!array) return std::nullopt;
    std::optional<ArrayElements> inner = stack::grow_stack([&] { return array_literal_elements(c->this_); });
    if (inner) inner->element_type = *array->element_type;
    return inner;
  }
  return std::nullopt;
}

// Whether the right side is a literal list, read without copying it.
bool is_array_literal(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (x->is(K::Array) || x->is(K::Tuple) || x->is(K::ArrayFunc)) return true;
  const ast::Cast* c = cast_record(*x);
  return c && std::holds_alternative<ast::DataType::Array>(c->to.value) &&
         stack::grow_stack([&] { return is_array_literal(c->this_); });
}

const ast::QuantifiedExpr& quantified(const Expression& node) {
  return node.is(K::Any) ? node.get<K::Any>() : node.get<K::All>();
}

}  // namespace

Kind comparison_kind(ast::QuantifiedOp op) {
  switch (op) {
    case ast::QuantifiedOp::Eq:
      return K::Eq;
    case ast::QuantifiedOp::Neq:
      return K::Neq;
    case ast::QuantifiedOp::Lt:
      return K::Lt;
    case ast::QuantifiedOp::Lte:
      return K::Lte;
    case ast::QuantifiedOp::Gt:
      return K::Gt;
    case ast::QuantifiedOp::Gte:
      return K::Gte;
  }
  return K::Eq;
}

bool quantified_over_list_unread(Expression& node, const NormalizationContext& c) {
  const ast::QuantifiedExpr& q = quantified(node);
  return q.op && !target_row(c).array_quantified_comparisons && is_array_literal(q.subquery);
}

Result<Expression> quantified_list_as_comparisons(Expression node, const NormalizationContext& c) {
  const bool is_any = node.is(K::Any);
  const ast::QuantifiedExpr& q = quantified(node);
  std::optional<ArrayElements> found = array_literal_elements(q.subquery);
  if (!q.op || !found) return node;
  std::vector<Expression> elements = std::move(found->elements);
  if (found->element_type) {
    for (Expression& element : elements) {
      const ast::Cast* cast = element.is(K::Cast) ? &element.get<K::Cast>() : nullptr;
      if (cast && cast->to == *found->element_type) continue;
      element = make_cast(std::move(element), *found->element_type);
    }
  }
  // Over no element ANY is false and ALL true, whatever the operand.
  if (elements.empty())
    return make_binary<K::Eq>(make_number_literal(1), make_number_literal(is_any ? 0 : 1));
  if (*q.op == ast::QuantifiedOp::Eq && is_any) return make_in(q.this_, std::move(elements));
  if (*q.op == ast::QuantifiedOp::Neq && !is_any) return make_not_in(q.this_, std::move(elements));
  const Kind kind = comparison_kind(*q.op);
  std::optional<Expression> chain;
  for (Expression& element : elements) {
    TW_TRY(Expression operand, c.copy(q.this_));
    Expression compare = make_binary(kind, std::move(operand), std::move(element));
    if (!chain) {
      chain = std::move(compare);
    } else {
      chain = is_any ? make_or(std::move(*chain), std::move(compare))
                     : make_and(std::move(*chain), std::move(compare));
    }
  }
  return make_paren(std::move(*chain));
}

bool quantified_over_array_by_call(Expression& node, const NormalizationContext& c) {
  const ast::QuantifiedExpr& q = quantified(node);
  if (!q.op || target_row(c).array_quantified_comparisons || target_row(c).quantified_array_calls.any.empty())
    return false;
  const Expression* x = &q.subquery;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return !is_query_or_subquery(*x);
}

Result<Expression> quantified_array_as_call(Expression node, const NormalizationContext& c) {
  const bool is_any = node.is(K::Any);
  ast::QuantifiedExpr& q = is_any ? node.get<K::Any>() : node.get<K::All>();
  if (!q.op) return node;
  const QuantifiedArrayCalls& calls = target_row(c).quantified_array_calls;
  // The lambda's parameter must not capture a name the comparison uses.
  UsedNames used;
  collect_used_names(used, node);
  const std::string x = claim_unique_name(used, "x");
  ast::LambdaExpr lambda;
  lambda.parameters.push_back(make_identifier(x));
  lambda.parameter_types.emplace_back();
  lambda.body = make_binary(comparison_kind(*q.op), std::move(q.this_), make_identifier_expression(x));
  std::vector<Expression> args;
  args.push_back(std::move(q.subquery));
  args.push_back(Expression::make<K::Lambda>(std::move(lambda)));
  return make_named_function(is_any ? calls.any : calls.all, std::move(args));
}

bool quantified_over_array_value(Expression& node, const NormalizationContext&) {
  const ast::QuantifiedExpr& q = quantified(node);
  if (!q.op || is_array_literal(q.subquery)) return false;
  const Expression* x = &q.subquery;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return !is_query_or_subquery(*x);
}

bool quantified_over_query(Expression& node, const NormalizationContext&) {
  const ast::QuantifiedExpr& q = quantified(node);
  const Expression* x = &q.subquery;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return q.op && is_query_or_subquery(*x);
}

Result<Expression> quantified_query_as_in(Expression node, const NormalizationContext& c) {
  const bool is_any = node.is(K::Any);
  ast::QuantifiedExpr& q = is_any ? node.get<K::Any>() : node.get<K::All>();
  const bool in = *q.op == ast::QuantifiedOp::Eq && is_any;
  const bool not_in = *q.op == ast::QuantifiedOp::Neq && !is_any;
  if (!in && !not_in) return refuse(std::move(node), c, "a comparison with ANY or ALL of a query's rows");
  // IN holds the query itself; a subquery with clauses of its own stays one.
  Expression* query = &q.subquery;
  if (auto* s = query->get_if<K::Subquery>();
      s && is_query_kind(s->this_.kind()) && !s->alias && s->column_aliases.empty() && !s->order_by &&
      !s->limit && !s->offset && !s->distribute_by && !s->sort_by && !s->cluster_by)
    query = &s->this_;
  ast::In out;
  out.this_ = std::move(q.this_);
  out.query = std::move(*query);
  out.not_ = not_in;
  return Expression::make<K::In>(std::move(out));
}

Result<Expression> quantified_null_array_guarded(Expression node, const NormalizationContext& c) {
  const bool is_any = node.is(K::Any);
  TW_TRY(Expression array, c.copy(quantified(node).subquery));
  Expression answer =
      source_row(c).quantified_null_array_as_empty ? make_boolean(!is_any) : Expression::unit(K::Null);
  ast::Case guard;
  guard.whens.emplace_back(make_is_null(std::move(array)), std::move(answer));
  if (quantified_over_array_by_call(node, c)) {
    TW_TRY(node, quantified_array_as_call(std::move(node), c));
  }
  guard.else_ = std::move(node);
  return Expression::make<K::Case>(std::move(guard));
}

}  // namespace tarnwick
