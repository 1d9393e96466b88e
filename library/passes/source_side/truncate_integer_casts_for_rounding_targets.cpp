// Reading SQLite (or Hive, Spark, T-SQL, ClickHouse), whose CAST of a
// fraction to an integer truncates toward zero, for a target whose cast
// rounds: the fraction is truncated first,
// CAST(TRUNC(x) AS INTEGER) (MySQL and TiDB write TRUNC as TRUNCATE(x, 0)). An
// operand the text shows to be a fraction (a decimal or approximate
// literal, arithmetic or a call that gives one) changes, and so does one
// that is a number whose type the text does not show: arithmetic over a
// column (the reader's arithmetic gives a number of any text), a SUM of a
// column, and MIN, MAX, a window or FILTER of such a value, which the
// target's cast would round. A bare column of unknown type (or its MIN or
// MAX) may hold text, which TRUNC would not take, nor read as the source
// does (MySQL's TRUNCATE('5e-05', 0) is 0, SQLite's CAST 5): it is left to
// the cast's own rule.
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/shared/integer_types.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

using D = DialectType;
using T = ast::DataType;

// An integer type, also under ClickHouse's Nullable(...) and by its own
// names (Int32, Int64, ...).
bool integer_target(const T& to) {
  const T* t = &to;
  while (const auto* n = std::get_if<T::Nullable>(&t->value)) t = &n->inner.get();
  return integer_cast_target(*t);
}

bool known_fraction(const Expression& e);

bool any_fraction(const std::vector<Expression>& list) {
  for (const Expression& x : list) {
    if (known_fraction(x)) return true;
  }
  return false;
}

// Whether the text shows the value is a fraction: a decimal or approximate
// literal or cast, arithmetic with such an operand (whatever the other's
// type, the result has the fraction's), an average, SQLite's ROUND and
// TOTAL and JULIANDAY (which give a REAL), ABS, SUM, MIN, MAX, a window or
// a FILTER of a fraction, a scalar subquery of one, and COALESCE, the
// scalar MIN and MAX, CASE and IIF with a fraction among their values.
bool known_fraction(const Expression& e) {
  const NumericKind k = integer_division_operand_kind(e);
  if (k == NumericKind::Decimal || k == NumericKind::Float) return true;
  const Expression* p = &e;
  while (p->is(Kind::Paren) || p->is(Kind::Neg)) p = this_child(*p);
  const Expression& x = *p;
  switch (x.kind()) {
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
    case Kind::Mod: {
      const auto& op = shared_record<ast::BinaryOp>(x);
      return known_fraction(op.left) || known_fraction(op.right);
    }
    case Kind::Avg:
      return true;
    case Kind::Abs:
    case Kind::Sum:
    case Kind::Min:
    case Kind::Max:
    case Kind::WindowFunction:
    case Kind::Filter:
      return known_fraction(*this_child(x));
    case Kind::Subquery: {
      // A scalar subquery's value is its one column's.
      const auto* select = x.get<Kind::Subquery>().this_.get_if<Kind::Select>();
      if (select == nullptr || select->expressions.size() != 1) return false;
      const Expression* column = &select->expressions.front();
      if (const auto* a = column->get_if<Kind::Alias>()) column = &a->this_;
      return known_fraction(*column);
    }
    case Kind::Coalesce:
      return any_fraction(x.get<Kind::Coalesce>().expressions);
    case Kind::Case: {
      const auto& c = x.get<Kind::Case>();
      for (const auto& [when, value] : c.whens) {
        if (known_fraction(value)) return true;
      }
      return c.else_ && known_fraction(*c.else_);
    }
    case Kind::IfFunc: {
      const auto& f = x.get<Kind::IfFunc>();
      return known_fraction(f.true_value) || (f.false_value && known_fraction(*f.false_value));
    }
    case Kind::Function: {
      const auto& f = x.get<Kind::Function>();
      if (word_equal(f.name, "ROUND") || word_equal(f.name, "TOTAL") || word_equal(f.name, "JULIANDAY"))
        return true;
      if ((word_equal(f.name, "MAX") || word_equal(f.name, "MIN")) && f.args.size() > 1)
        return any_fraction(f.args);
      return false;
    }
    default:
      return false;
  }
}

bool number_by_columns(const Expression& e, bool column);

// Whether the operand is a number of a type the text does not show, which
// may hold a fraction: arithmetic over a column and such values, and the
// aggregates that keep their value's type over them or over a column;
// `column` admits a bare column too.
bool number_by_columns(const Expression& e, bool column) {
  const Expression* p = &e;
  while (p->is(Kind::Paren)) p = this_child(*p);
  if (p == nullptr || integer_division_operand_kind(*p) == NumericKind::Integer) return false;
  const Expression& x = *p;
  switch (x.kind()) {
    case Kind::Column:
      return column;
    case Kind::Neg:
      return number_by_columns(*this_child(x), true);
    case Kind::Add:
    case Kind::Sub:
    case Kind::Mul:
    case Kind::Div:
    case Kind::Mod: {
      const auto& op = shared_record<ast::BinaryOp>(x);
      return number_by_columns(op.left, true) || number_by_columns(op.right, true);
    }
    case Kind::Sum:
      return number_by_columns(*this_child(x), true);
    case Kind::Min:
    case Kind::Max:
    case Kind::WindowFunction:
    case Kind::Filter:
      return number_by_columns(*this_child(x), column);
    default:
      return false;
  }
}

Result<Expression> truncate_first(Expression node, const StatementContext&) {
  ast::Cast& cast = shared_record<ast::Cast>(node);
  if (!integer_target(cast.to) || cast.format || cast.default_) return node;
  if (!known_fraction(cast.this_) && !number_by_columns(cast.this_, false)) return node;
  std::vector<Expression> args;
  args.push_back(std::move(cast.this_));
  cast.this_ = make_named_function("TRUNC", std::move(args));
  return node;
}

}  // namespace

TW_PASS_ROW(truncate_integer_casts_for_rounding_targets){
    .name = "truncate_integer_casts_for_rounding_targets",
    .stage = Stage::SourceSide,
    .after =
        {{"refuse_tsql_try_casts_for_postgres",
          "both can change a TryCast, from tsql or fabric to postgresql"},
         {"rewrite_scalar_max_min_nulls",
          "the NULL guard it puts around SQLite's MIN and MAX of several values is the operand read here"}},
    .action = Action::Node,
    .read = kTruncatingIntegerCasts,
    .write = DialectSet{D::PostgreSQL, D::MySQL, D::TiDB, D::DuckDB, D::Redshift},
    .node = truncate_first,
    .kinds = {Kind::Cast, Kind::TryCast},
};

}  // namespace tarnwick
