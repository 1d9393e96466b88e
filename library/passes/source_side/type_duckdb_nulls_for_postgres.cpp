// Reading DuckDB for PostgreSQL: a value that can only be NULL and carries
// no type of its own (a CASE, COALESCE or IF whose every value is NULL, a
// subquery selecting NULL, MIN or MAX of NULL) takes, in DuckDB, the type
// its place asks for: the other operand's in arithmetic (1 * CASE WHEN c
// THEN NULL END is an INTEGER), a truth value as a condition, the other
// values' in CASE, IF and COALESCE. PostgreSQL reads such a value as text
// (integer * text is no operator) and finds no SUM, AVG, MIN or MAX of
// an untyped NULL. The value is given that type by a cast, on the NULL
// itself inside MIN and MAX; SUM of NULL is DuckDB's HUGEINT (PostgreSQL's
// SUM of a BIGINT NULL is the NUMERIC that stands for it), AVG of NULL a
// double. In arithmetic beside a value of a type the text does not show
// (a column), such a value whose reading does nothing else is the NULL
// literal, which PostgreSQL types by the other operand. A bare NULL
// literal, which PostgreSQL types by its place already, stays as written,
// and so does any other value whose place shows no type.
#include <optional>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "tree/build.h"
#include "tree/node_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using D = DialectType;
using K = Kind;
using DT = ast::DataType;

const Expression& through_parens(const Expression& e) {
  const Expression* p = &e;
  while (p->is(K::Paren)) p = &p->get<K::Paren>().this_;
  return *p;
}

// The aggregates whose value is one of their values, of its type.
bool keeps_value_type(const Expression& e) {
  return e.is(K::Min) || e.is(K::Max) || e.is(K::AnyValue) || e.is(K::First) || e.is(K::Last);
}

// Whether the value can only be NULL, by the text alone.
bool only_null(const Expression& e) {
  const Expression& x = through_parens(e);
  if (x.is(K::Null)) return true;
  if (const auto* c = x.get_if<K::Case>()) {
    for (const auto& [condition, result] : c->whens) {
      if (!only_null(result)) return false;
    }
    return !c->else_ || only_null(*c->else_);
  }
  if (const auto* f = x.get_if<K::IfFunc>())
    return only_null(f->true_value) && (!f->false_value || only_null(*f->false_value));
  if (const auto* c = x.get_if<K::Coalesce>()) {
    for (const Expression& v : c->expressions) {
      if (!only_null(v)) return false;
    }
    return true;
  }
  if (keeps_value_type(x)) return only_null(shared_record<ast::AggFunc>(x).this_);
  if (const auto* w = x.get_if<K::WindowFunction>()) return keeps_value_type(w->this_) && only_null(w->this_);
  if (const auto* q = x.get_if<K::Subquery>()) {
    const auto* select = q->this_.get_if<K::Select>();
    if (!select || select->expressions.size() != 1) return false;
    const Expression& column = select->expressions.front();
    if (const auto* a = column.get_if<K::Alias>()) return only_null(a->this_);
    return only_null(column);
  }
  return false;
}

// A value PostgreSQL cannot type from its place: one that can only be
// NULL, other than a NULL literal.
bool untyped(const Expression& e) { return only_null(e) && !through_parens(e).is(K::Null); }

// The type the text shows the value to have, where it shows one.
std::optional<DT> shown_type(const Expression& e) {
  const Expression& x = through_parens(e);
  if (only_null(x)) return std::nullopt;
  if (const auto* cast = x.get_if<K::Cast>()) {
    if (std::holds_alternative<DT::Unknown>(cast->to.value)) return std::nullopt;
    return cast->to;
  }
  if (x.is(K::Boolean)) return DT{DT::Boolean{}};
  if (const auto* lit = x.get_if<K::Literal>()) {
    if (lit->get_if<ast::Literal::Date>()) return DT{DT::Date{}};
    if (lit->get_if<ast::Literal::Time>()) return DT{DT::Time{}};
    if (lit->get_if<ast::Literal::Timestamp>()) return DT{DT::Timestamp{}};
  }
  if (x.is(K::Div)) return DT{DT::Double{}};
  if (number_text(x) != nullptr || x.is(K::Add) || x.is(K::Sub) || x.is(K::Mul) || x.is(K::Mod) ||
      x.is(K::Neg)) {
    switch (integer_division_operand_kind(x)) {
      case NumericKind::Float:
        return DT{DT::Double{}};
      case NumericKind::Decimal:
        return DT{DT::Decimal{}};
      case NumericKind::Integer:
        if (auto width = integer_operand_type(x, D::DuckDB)) return width->type;
        return DT{DT::BigInt{}};
      case NumericKind::Unknown:
        break;
    }
  }
  if (keeps_value_type(x)) return shown_type(shared_record<ast::AggFunc>(x).this_);
  if (const auto* w = x.get_if<K::WindowFunction>(); w && keeps_value_type(w->this_))
    return shown_type(w->this_);
  if (const DT* t = inferred_type_of(x)) return *t;
  return std::nullopt;
}

// Whether reading the value has no effect but its NULL: its conditions
// test columns and numbers only, which cannot fail.
bool read_without_effect(const Expression& e) {
  bool plain = true;
  walk_tree(e, [&](const Expression& x) {
    switch (x.kind()) {
      case K::Null:
      case K::Paren:
      case K::Boolean:
      case K::Column:
      case K::Case:
      case K::Coalesce:
      case K::IfFunc:
      case K::And:
      case K::Or:
      case K::Not:
      case K::Is:
      case K::Eq:
      case K::Neq:
      case K::Lt:
      case K::Lte:
      case K::Gt:
      case K::Gte:
        return WalkStep::Continue;
      default:
        if (number_text(x) != nullptr) return WalkStep::Continue;
        plain = false;
        return WalkStep::Stop;
    }
  });
  return plain;
}

// The untyped operand of arithmetic, by the other one: cast to its type,
// or, where the text shows none, written as the NULL literal PostgreSQL
// types by the other operand (as DuckDB does) when reading it does nothing
// else.
Expression typed(Expression e, const DT& type);

void type_operand(Expression& operand, const Expression& other) {
  if (!untyped(operand) || only_null(other)) return;
  if (auto t = shown_type(other)) {
    operand = typed(std::move(operand), *t);
  } else if (read_without_effect(operand)) {
    operand = Expression::make<K::Null>();
  }
}

// The value with the type: MIN or MAX of NULL takes it on its NULL, which
// PostgreSQL could not aggregate untyped (as a window too); a NULL literal and any other
// value by a cast.
Expression typed(Expression e, const DT& type) {
  Expression* x = &e;
  while (x->is(K::Paren)) x = &x->get<K::Paren>().this_;
  if (auto* w = x->get_if<K::WindowFunction>()) x = &w->this_;
  if (keeps_value_type(*x)) {
    auto& value = shared_record<ast::AggFunc>(*x).this_;
    value = typed(std::move(value), type);
    return e;
  }
  return make_cast(std::move(e), type);
}

// The first type shown by one of the values, for the untyped others.
template <typename Each>
void type_alike(Each&& each) {
  std::optional<DT> type;
  each([&](Expression& v) {
    if (!type) type = shown_type(v);
  });
  if (!type) return;
  each([&](Expression& v) {
    if (untyped(v)) v = typed(std::move(v), *type);
  });
}

Result<Expression> typed_nulls(Expression node, const StatementContext&) {
  switch (node.kind()) {
    case K::Add:
    case K::Sub:
    case K::Mul:
    case K::Div:
    case K::Mod: {
      auto& op = shared_record<ast::BinaryOp>(node);
      type_operand(op.left, op.right);
      type_operand(op.right, op.left);
      return node;
    }
    case K::Case: {
      auto& c = node.get<K::Case>();
      if (!c.operand) {
        for (auto& [condition, result] : c.whens) {
          if (untyped(condition)) condition = typed(std::move(condition), DT{DT::Boolean{}});
        }
      }
      type_alike([&](auto&& f) {
        for (auto& [condition, result] : c.whens) f(result);
        if (c.else_) f(*c.else_);
      });
      return node;
    }
    case K::IfFunc: {
      auto& i = node.get<K::IfFunc>();
      if (untyped(i.condition)) i.condition = typed(std::move(i.condition), DT{DT::Boolean{}});
      type_alike([&](auto&& f) {
        f(i.true_value);
        if (i.false_value) f(*i.false_value);
      });
      return node;
    }
    case K::Coalesce: {
      auto& c = node.get<K::Coalesce>();
      type_alike([&](auto&& f) {
        for (Expression& v : c.expressions) f(v);
      });
      return node;
    }
    case K::Sum:
    case K::Avg: {
      auto& value = shared_record<ast::AggFunc>(node).this_;
      if (only_null(value))
        value = typed(std::move(value), node.is(K::Sum) ? DT{DT::BigInt{}} : DT{DT::Double{}});
      return node;
    }
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(type_duckdb_nulls_for_postgres){
    .name = "type_duckdb_nulls_for_postgres",
    .stage = Stage::SourceSide,
    .after = {"rewrite_integer_division_for_fractional_targets",
              "the operands of the division written there are typed here"},
    .action = Action::Node,
    .read = DialectSet{D::DuckDB},
    .write = DialectSet{D::PostgreSQL},
    .node = typed_nulls,
    .kinds = {K::Add, K::Sub, K::Mul, K::Div, K::Mod, K::Case, K::IfFunc, K::Coalesce, K::Sum, K::Avg},
};

}  // namespace tarnwick
