/*
 * Walks a tree from the leaves up and replaces a cast of a string literal by the literal itself
 * when the target type keeps the text whole. One recursive function takes each node by value,
 * rewrites its children in place and returns either the same node or, for a removable cast, its
 * operand. Stored types are reset on the way up for aliases, casts, CASE, NOT and the binary
 * operators, whether or not anything below them changed.
 */
#include "optimizer/literal_casts.h"

#include <cstddef>
#include <string>
#include <utility>
#include <variant>

#include "expressions/nodes.h"
#include "expressions/nodes/data_type.h"
#include "stack.h"

namespace tarnwick {

namespace {

std::size_t code_points(const std::string& text) {
  std::size_t n = 0;
  // UTF-8 continuation bytes have the bit pattern 10xxxxxx and are skipped, so a character counts
  // once however many bytes it takes: "é" is two bytes but adds 1.
  for (unsigned char c : text) n += (c & 0xC0) != 0x80;
  return n;
}

// Whether CAST(literal AS to) gives the literal's text unchanged.
bool keeps_text(const std::string& literal, const ast::DataType& to) {
  if (std::holds_alternative<ast::DataType::Text>(to.value)) return true;
  // A VARCHAR without a length never cuts, and one with a length must hold all characters: 'abc'
  // passes for VARCHAR(3) and fails for VARCHAR(2). Types other than TEXT and VARCHAR are refused.
  if (const auto* v = std::get_if<ast::DataType::VarChar>(&to.value))
    return !v->length || code_points(literal) <= *v->length;
  return false;
}

// Reads the payload as a BinaryOp without checking the kind, so it may be called only for kinds
// whose record is one.
void clear_type(Expression& e) {
  if (auto* op = static_cast<ast::BinaryOp*>(e.payload())) op->inferred_type.reset();
}

Expression rewrite(Expression e);

void rewrite_in_place(Expression& e) { e = rewrite(std::move(e)); }
template <class Opt>
void rewrite_optional(Opt& e) {
  if (e) *e = rewrite(std::move(*e));
}

// Returns from the lambda use std::move because `e` is captured by reference there; a plain return
// would copy the whole subtree at each level.
Expression rewrite(Expression e) {
  return stack::grow_stack([&]() -> Expression {
    switch (e.kind()) {
      case Kind::Select: {
        auto& s = *e.get_if<Kind::Select>();
        for (Expression& item : s.expressions) rewrite_in_place(item);
        if (s.from) {
          for (Expression& item : s.from->expressions) rewrite_in_place(item);
        }
        for (ast::Join& join : s.joins) {
          rewrite_in_place(join.this_);
          rewrite_optional(join.on);
        }
        if (s.where_clause) rewrite_in_place(s.where_clause->this_);
        if (s.having) rewrite_in_place(s.having->this_);
        if (s.order_by) {
          for (ast::Ordered& item : s.order_by->expressions) rewrite_in_place(item.this_);
        }
        return std::move(e);
      }
      case Kind::Union:
      case Kind::Intersect:
      case Kind::Except: {
        auto& op = *static_cast<ast::Union*>(e.payload());
        rewrite_in_place(op.left);
        rewrite_in_place(op.right);
        return std::move(e);
      }
      case Kind::Subquery:
        rewrite_in_place(e.get_if<Kind::Subquery>()->this_);
        return std::move(e);
      case Kind::Alias: {
        auto& a = *e.get_if<Kind::Alias>();
        rewrite_in_place(a.this_);
        // These resets apply to every alias reached, including those over expressions without a
        // cast.
        a.alias_explicit_as = false;
        a.alias_keyword.reset();
        a.inferred_type.reset();
        return std::move(e);
      }
      case Kind::Cast: {
        auto& c = *e.get_if<Kind::Cast>();
        // The operand goes first, so nested casts collapse from the inside: CAST(CAST('abc' AS
        // TEXT) AS VARCHAR) has the literal as its operand by the time the outer cast is tested.
        rewrite_in_place(c.this_);
        // The operand must be the literal itself. One wrapped in parentheses is a Paren node, and
        // its cast stays.
        if (const auto* lit = c.this_.get_if<Kind::Literal>()) {
          if (const auto* s = std::get_if<ast::Literal::String>(&lit->value)) {
            // The text is tested before the operand is moved out, since `s` points into it. The
            // cast node and its target type are then dropped.
            if (keeps_text(s->_0, c.to)) return std::move(c.this_);
          }
        }
        c.inferred_type.reset();
        return std::move(e);
      }
      case Kind::Case: {
        auto& c = *e.get_if<Kind::Case>();
        rewrite_optional(c.operand);
        for (auto& [condition, result] : c.whens) {
          rewrite_in_place(condition);
          rewrite_in_place(result);
        }
        rewrite_optional(c.else_);
        c.inferred_type.reset();
        return std::move(e);
      }
      case Kind::And:
      case Kind::Or:
      case Kind::Add:
      case Kind::Sub:
      case Kind::Mul:
      case Kind::Div:
      case Kind::Eq:
      case Kind::Neq:
      case Kind::Lt:
      case Kind::Lte:
      case Kind::Gt:
      case Kind::Gte: {
        // All kinds grouped here are read through the same record type, so a kind can join this
        // list only if its payload is a BinaryOp.
        auto& op = *static_cast<ast::BinaryOp*>(e.payload());
        rewrite_in_place(op.left);
        rewrite_in_place(op.right);
        clear_type(e);
        return std::move(e);
      }
      case Kind::Not: {
        auto& n = *e.get_if<Kind::Not>();
        rewrite_in_place(n.this_);
        n.inferred_type.reset();
        return std::move(e);
      }
      case Kind::In: {
        auto& in = *e.get_if<Kind::In>();
        rewrite_in_place(in.this_);
        for (Expression& item : in.expressions) rewrite_in_place(item);
        rewrite_optional(in.query);
        return std::move(e);
      }
      case Kind::Between: {
        auto& b = *e.get_if<Kind::Between>();
        rewrite_in_place(b.this_);
        rewrite_in_place(b.low);
        rewrite_in_place(b.high);
        return std::move(e);
      }
      case Kind::Function:
        for (Expression& arg : e.get_if<Kind::Function>()->args) rewrite_in_place(arg);
        return std::move(e);
      case Kind::AggregateFunction: {
        auto& f = *e.get_if<Kind::AggregateFunction>();
        for (Expression& arg : f.args) rewrite_in_place(arg);
        rewrite_optional(f.filter);
        return std::move(e);
      }
      case Kind::Paren:
        rewrite_in_place(e.get_if<Kind::Paren>()->this_);
        return std::move(e);
      // Kinds not listed above come back as they are, and their children are not visited.
      default:
        return std::move(e);
    }
  });
}

}  // namespace

Expression remove_literal_string_casts(Expression e) { return rewrite(std::move(e)); }

}  // namespace tarnwick
