/*
 * Walks a condition from the top down and replaces leaves that name a select-list alias with a
 * LOCAL.alias node. Operands are moved out, rewritten by a recursive call and moved back into
 * their parent, while the alias map is only read. With alias total, total > 5 AND t.total < 9
 * becomes LOCAL.total > 5 AND t.total < 9.
 */
#include "transforms/exasol/local_aliases.h"

#include <string_view>
#include <utility>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/shared_records.h"
#include "stack.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// Keys must be upper-cased as here or the lookup misses. Spelling and quoting come from the map,
// not the reference: Total finds key TOTAL and is written as the alias total. An empty result
// tells the caller to keep its node.
std::optional<Expression> local_reference(std::string_view name, const LocalAliases& aliases) {
  auto it = aliases.find(ascii_upper(name));
  if (it == aliases.end()) return std::nullopt;
  // LOCAL as a bare word (a name would be quoted as a reserved word), the
  // alias as a name, so that it is quoted wherever the alias itself is.
  ast::DotAccess dot;
  dot.this_ = make_var("LOCAL");
  dot.field = it->second.quoted ? make_quoted_identifier(it->second.name) : make_identifier(it->second.name);
  return Expression::make<K::Dot>(std::move(dot));
}

template <Kind Op>
Expression qualify_operands(Expression node, const LocalAliases& aliases) {
  // A reference into node, so the assignments below change the node that is returned.
  auto& op = node.get<Op>();
  op.left = qualify_local_aliases(std::move(op.left), aliases);
  op.right = qualify_local_aliases(std::move(op.right), aliases);
  return node;
}

}  // namespace

Expression qualify_local_aliases(Expression e, const LocalAliases& aliases) {
  if (aliases.empty()) return e;
  // Recursion goes as deep as the condition nests, and a long AND chain can nest once per term, so
  // every level runs through grow_stack.
  return stack::grow_stack([&]() -> Expression {
    switch (e.kind()) {
      case K::Identifier:
        if (auto r = local_reference(e.get<K::Identifier>().name, aliases)) return std::move(*r);
        // The lambda captures e by reference, so a plain return would not move it; hence the
        // explicit std::move here and below.
        return std::move(e);
      case K::Column: {
        const auto& c = e.get<K::Column>();
        // A column with a table already names its source and must not turn into an alias
        // reference.
        if (c.table) return std::move(e);
        if (auto r = local_reference(c.name.name, aliases)) return std::move(*r);
        return std::move(e);
      }
      case K::And:
        return qualify_operands<K::And>(std::move(e), aliases);
      case K::Or:
        return qualify_operands<K::Or>(std::move(e), aliases);
      case K::Eq:
        return qualify_operands<K::Eq>(std::move(e), aliases);
      case K::Neq:
        return qualify_operands<K::Neq>(std::move(e), aliases);
      case K::Lt:
        return qualify_operands<K::Lt>(std::move(e), aliases);
      case K::Lte:
        return qualify_operands<K::Lte>(std::move(e), aliases);
      case K::Gt:
        return qualify_operands<K::Gt>(std::move(e), aliases);
      case K::Gte:
        return qualify_operands<K::Gte>(std::move(e), aliases);
      case K::Like:
        // The payload is moved out of e, and the node returned is a new one built by the function
        // passed last.
        return qualify_local_aliases_in_like(std::move(e.get<K::Like>()), aliases, make_like_node);
      case K::ILike:
        return qualify_local_aliases_in_like(std::move(e.get<K::ILike>()), aliases, make_ilike_node);
      case K::Not: {
        auto& n = e.get<K::Not>();
        n.this_ = qualify_local_aliases(std::move(n.this_), aliases);
        return std::move(e);
      }
      default:
        return std::move(e);
    }
  });
}

Expression qualify_local_aliases_in_like(ast::LikeOp like, const LocalAliases& aliases,
                                         Expression (*make)(ast::LikeOp)) {
  like.left = qualify_local_aliases(std::move(like.left), aliases);
  like.right = qualify_local_aliases(std::move(like.right), aliases);
  if (like.escape) like.escape = qualify_local_aliases(std::move(*like.escape), aliases);
  return make(std::move(like));
}

}  // namespace tarnwick
