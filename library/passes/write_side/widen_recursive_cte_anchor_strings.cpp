// A target whose recursive CTE takes its column types from the anchor alone
// (MySQL) sizes a string column by the anchor's value: WITH RECURSIVE
// r(n, s) AS (SELECT 1, 'a' UNION ALL SELECT n + 1, s || 'a' FROM r ...)
// stops at "data too long" where the recursive part makes 'aa'. The
// anchor's string literal, and any anchor value whose column the recursive
// part builds by concatenation, is cast to a wide CHAR, so the column holds
// what the recursive part makes, as on the source.
//
// A target whose recursive CTE column has exactly one type (PostgreSQL)
// refuses an anchor of a VARCHAR(n) column where the recursive part's
// concatenation makes a TEXT: there the anchor value of a column the
// recursive part builds by concatenation is cast to TEXT.
#include <cstdint>
#include <utility>
#include <variant>

#include "dialect_type.h"
#include "dialects/query_readings.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;

// Wide enough for the strings a recursion builds, and still a VARCHAR of
// the engine (its row limit allows 16383 four-byte characters).
constexpr std::uint32_t kAnchorTextLength = 4000;

const Expression& unaliased(const Expression& e) {
  if (const auto* a = e.get_if<K::Alias>()) return a->this_;
  return e;
}

Expression& unaliased(Expression& e) {
  if (auto* a = e.get_if<K::Alias>()) return a->this_;
  return e;
}

const Expression& unwrapped(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return *x;
}

bool is_text_literal(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  return lit && std::holds_alternative<ast::Literal::String>(lit->value);
}

bool is_concatenation(const Expression& e) {
  const Expression& x = unwrapped(e);
  if (x.is(K::DPipe) || x.is(K::Concat) || x.is(K::ConcatWs)) return true;
  const auto* f = x.get_if<K::Function>();
  return f && (word_equal(f->name, "CONCAT") || word_equal(f->name, "CONCAT_WS"));
}

// The first SELECT of a set operation: the anchor of a recursive CTE.
ast::Select* anchor_of(Expression& body) {
  Expression* x = &body;
  while (true) {
    if (auto* p = x->get_if<K::Subquery>()) {
      x = &p->this_;
    } else if (auto* u = x->get_if<K::Union>()) {
      x = &u->left;
    } else {
      break;
    }
  }
  return x->get_if<K::Select>();
}

// The last SELECT of the CTE's UNION: its recursive part.
const ast::Select* recursive_part_of(const Expression& body) {
  const Expression* x = &body;
  while (const auto* p = x->get_if<K::Subquery>()) x = &p->this_;
  const auto* u = x->get_if<K::Union>();
  if (!u) return nullptr;
  const Expression* right = &u->right;
  while (const auto* p = right->get_if<K::Subquery>()) right = &p->this_;
  return right->get_if<K::Select>();
}

// A cast to a string type of no length, which the target sizes by its
// operand.
ast::Cast* unsized_text_cast(Expression& e) {
  auto* cast = e.get_if<K::Cast>();
  if (!cast) return nullptr;
  const auto& to = cast->to.value;
  if (std::holds_alternative<DT::Text>(to)) return cast;
  if (const auto* v = std::get_if<DT::VarChar>(&to); v && !v->length) return cast;
  if (const auto* v = std::get_if<DT::Char>(&to); v && !v->length) return cast;
  if (const auto* v = std::get_if<DT::String>(&to); v && !v->length) return cast;
  return nullptr;
}

// A cast to TEXT itself, which the exact-type target needs no other of.
bool text_cast(const Expression& e) {
  const auto* cast = e.get_if<K::Cast>();
  return cast && std::holds_alternative<DT::Text>(cast->to.value);
}

// The exact-type target: each anchor value whose column grows by
// concatenation is a TEXT (a string literal is one already).
bool type_anchor_as_text(ast::Cte& cte) {
  const ast::Select* recursive = recursive_part_of(cte.this_);
  if (!recursive) return false;
  ast::Select* anchor = anchor_of(cte.this_);
  if (!anchor) return false;
  bool changed = false;
  for (std::size_t i = 0; i < anchor->expressions.size() && i < recursive->expressions.size(); ++i) {
    Expression& value = unaliased(anchor->expressions[i]);
    if (!is_concatenation(unaliased(recursive->expressions[i]))) continue;
    if (is_text_literal(value) || text_cast(value)) continue;
    if (ast::Cast* cast = unsized_text_cast(value)) {
      cast->to = DT{DT::Text{}};
      changed = true;
      continue;
    }
    ast::Cast cast;
    cast.this_ = std::move(value);
    cast.to = DT{DT::Text{}};
    value = make_cast_node(std::move(cast));
    changed = true;
  }
  return changed;
}

bool widen_anchor(ast::Cte& cte) {
  const ast::Select* recursive = recursive_part_of(cte.this_);
  if (!recursive) return false;
  ast::Select* anchor = anchor_of(cte.this_);
  if (!anchor) return false;
  bool changed = false;
  for (std::size_t i = 0; i < anchor->expressions.size(); ++i) {
    Expression& value = unaliased(anchor->expressions[i]);
    const bool grows =
        i < recursive->expressions.size() && is_concatenation(unaliased(recursive->expressions[i]));
    if (ast::Cast* cast = unsized_text_cast(value)) {
      if (!grows && !is_text_literal(cast->this_)) continue;
      cast->to = DT{DT::Char{.length = kAnchorTextLength}};
      changed = true;
      continue;
    }
    if (value.is(K::Cast) || (!is_text_literal(value) && !grows)) continue;
    ast::Cast cast;
    cast.this_ = std::move(value);
    cast.to = DT{DT::Char{.length = kAnchorTextLength}};
    value = make_cast_node(std::move(cast));
    changed = true;
  }
  return changed;
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  const QueryReadings& readings = query_readings(c.write_kind());
  if (!readings.recursive_cte_types_from_anchor && !readings.recursive_cte_anchor_type_exact)
    return untouched(std::move(node));
  ast::With* with = nullptr;
  if (auto* s = node.get_if<K::Select>(); s && s->with) with = &*s->with;
  if (auto* u = node.get_if<K::Union>(); u && u->with) with = &*u->with;
  if (!with || !with->recursive) return untouched(std::move(node));
  bool changed = false;
  for (ast::Cte& cte : with->ctes) {
    if (readings.recursive_cte_types_from_anchor) changed = widen_anchor(cte) || changed;
    if (readings.recursive_cte_anchor_type_exact) changed = type_anchor_as_text(cte) || changed;
  }
  if (!changed) return untouched(std::move(node));
  return node;
}

}  // namespace

TW_PASS_ROW(widen_recursive_cte_anchor_strings){
    .name = "widen_recursive_cte_anchor_strings",
    .stage = Stage::WriteSide,
    .after = {"report_unbounded_text_comparisons",
              "both can change a Select or Union, from any dialect to postgresql, mysql, doris and 3 more"},
    .action = Action::Node,
    // The targets whose recursive CTEs take their types from the anchor, or
    // want the anchor's type exactly.
    .write = DialectSet{DialectType::MySQL, DialectType::TiDB, DialectType::SingleStore, DialectType::Doris,
                        DialectType::StarRocks, DialectType::PostgreSQL},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {Kind::Select, Kind::Union},
    // Work only in a query's WITH.
    .needs = {Kind::With},
};

}  // namespace tarnwick
