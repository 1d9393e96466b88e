// What the rewrites of MySQL's TIMESTAMPDIFF share: it counts the whole
// units elapsed from a to b, where several targets count the unit
// boundaries crossed between them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/shared/name_lookup.h"
#include "tree/build.h"

namespace tarnwick::whole_unit_diffs {

// The unit of TIMESTAMPDIFF(unit, a, b) as written: a bare word, or nothing.
inline const std::string* unit_word(const Expression& unit) {
  if (const auto* c = unit.get_if<Kind::Column>(); c && !c->table && !c->name.quoted) return &c->name.name;
  if (const auto* id = unit.get_if<Kind::Identifier>(); id && !id->quoted) return &id->name;
  if (const auto* v = unit.get_if<Kind::Var>()) return &v->this_;
  return nullptr;
}

// The row of `units` (keyed by the upper-case unit word) of the
// TIMESTAMPDIFF(unit, a, b) call `node`, or none for any other node.
template <class Row, std::size_t N>
const Row* timestampdiff_row(const Expression& node, const std::array<Row, N>& units) {
  const auto* f = node.get_if<Kind::Function>();
  if (!f || f->args.size() != 3 || f->quoted || !f->qualified_name.empty() ||
      !word_equal(f->name, "TIMESTAMPDIFF"))
    return nullptr;
  const std::string* word = unit_word(f->args[0]);
  if (!word) return nullptr;
  const UpperKey key(*word);
  return find_keyed_row(units, key.view());
}

// A text operand cast to `to` (a timestamp type), which the target's count
// takes where a text is no moment; any other operand as it is.
inline Expression text_as_moment(Expression e, ast::DataType to) {
  const auto* literal = e.get_if<Kind::Literal>();
  if (!literal || !literal->get_if<ast::Literal::String>()) return e;
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(to);
  return make_cast_node(std::move(c));
}

// The whole parts of `per` units in a count of whole units, toward zero,
// as TIMESTAMPDIFF's BIGINT: CAST(TRUNC(count / per) AS BIGINT).
inline Expression whole_parts(Expression count, std::int64_t per) {
  Expression parts = make_binary<Kind::Div>(std::move(count), make_number_literal(per));
  ast::Cast c;
  c.this_ = make_named_function("TRUNC", make_expression_list(std::move(parts)));
  c.to = ast::DataType{ast::DataType::BigInt{}};
  return make_cast_node(std::move(c));
}

// The boundary crossed that is no whole unit: 1 where `end` lies after
// `start` but earlier in its unit (`into_end` < `into_start`, the time from
// the start of each one's unit), -1 where it lies before but later, else 0.
inline Expression unfinished_unit(const Expression& start, const Expression& end,
                                  const Expression& into_start, const Expression& into_end) {
  ast::Case c;
  c.whens.emplace_back(
      make_binary<Kind::And>(make_binary<Kind::Gte>(Expression(end), Expression(start)),
                             make_binary<Kind::Lt>(Expression(into_end), Expression(into_start))),
      make_number_literal(std::int64_t{1}));
  c.whens.emplace_back(
      make_binary<Kind::And>(make_binary<Kind::Lt>(Expression(end), Expression(start)),
                             make_binary<Kind::Gt>(Expression(into_end), Expression(into_start))),
      make_number_literal(std::int64_t{-1}));
  c.else_ = make_number_literal(std::int64_t{0});
  return Expression::make<Kind::Case>(std::move(c));
}

}  // namespace tarnwick::whole_unit_diffs
