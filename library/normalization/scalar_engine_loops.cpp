// Built-ins an engine lacks by name whose value takes a loop, written as a
// scalar subquery over a recursive CTE: REVERSE (a character a step, for
// SQLite) and GCD and LCM (Euclid's steps over the integers, for SQLite and
// MySQL). A recursive CTE may read the columns of the row it is evaluated
// for there. The call rows
// (call_routes) say for which pairs and argument kinds.
#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/common/binary_func.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "normalization/builders.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;

// The names of a loop's CTE and of its columns: a stem ("_euclid", "_a",
// "_b") with the first suffix ("", "_2", ...) under which none of them is a
// name the operands use, so that a column of the row the call is evaluated
// for is never read as the CTE's. One suffix serves the whole loop, so its
// names read as one set.
struct LoopNames {
  std::string table;
  std::vector<std::string> columns;
  Expression column(std::size_t i) const { return make_column_reference(columns[i], table); }
};

LoopNames loop_names(std::string_view table, std::initializer_list<std::string_view> columns,
                     std::initializer_list<const Expression*> operands) {
  UsedNames used;
  for (const Expression* operand : operands) collect_used_names(used, *operand);
  const auto taken = [&](const std::string& name) { return used.contains(ascii_lower(name)); };
  for (int n = 1;; ++n) {
    auto suffixed = [n](std::string_view stem) {
      std::string name(stem);
      if (n > 1) name.append("_").append(std::to_string(n));
      return name;
    };
    LoopNames names{suffixed(table), {}};
    bool free = !taken(names.table);
    for (std::string_view c : columns) {
      names.columns.push_back(suffixed(c));
      free = free && !taken(names.columns.back());
    }
    if (free) return names;
  }
}

// The steps of a loop: a CTE of two columns, its first row `seed`, each
// next row `step` of the row before while `go` holds; the value is `result`
// of the row where `done` holds. Its columns are read qualified.
struct Loop {
  LoopNames names;
  std::vector<Expression> seed;
  std::vector<Expression> step;
  Expression go;
  Expression result;
  Expression done;
};

// (WITH RECURSIVE name(columns) AS (SELECT seed UNION ALL SELECT step FROM
// name WHERE go) SELECT result FROM name WHERE done)
Expression loop_value(Loop loop) {
  ast::Select anchor;
  anchor.expressions = std::move(loop.seed);
  ast::Select next;
  next.expressions = std::move(loop.step);
  next.from.emplace();
  next.from->expressions.push_back(table_named(loop.names.table));
  next.where_clause.emplace();
  next.where_clause->this_ = std::move(loop.go);
  return recursive_cte_value(
      loop.names.table, loop.names.columns, Expression::make<K::Select>(std::move(anchor)),
      Expression::make<K::Select>(std::move(next)), std::move(loop.result), std::move(loop.done));
}

}  // namespace

// REVERSE(s): the characters of s from the last, one a step from
// (LENGTH(s), ''); NULL has no length and gives no row, so NULL.
Result<Expression> reverse_by_steps(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression s = std::move(args_of(node)[0]);
  const LoopNames n = loop_names("_reversed", {"_position", "_text"}, {&s});
  TW_TRY(Expression again, c.copy(s));
  Expression grown = make_dpipe(n.column(1), call("SUBSTR", exprs(std::move(again), n.column(0), number(1))));
  Loop loop{n,
            exprs(call("LENGTH", exprs(std::move(s))), make_string_literal("")),
            exprs(make_binary<K::Sub>(n.column(0), number(1)), std::move(grown)),
            make_binary<K::Gt>(n.column(0), number(0)),
            n.column(1),
            make_binary<K::Eq>(n.column(0), number(0))};
  return loop_value(std::move(loop));
}

// GCD(a, b) and LCM(a, b) of integers: Euclid's steps from (|a|, |b|) to
// (a, b) -> (b, a % b) until b is 0; the GCD is that row's a (0 for two
// zeros), the LCM |a| DIV gcd * |b| (0 when the GCD is; a whole quotient,
// which MySQL's / would make a DECIMAL). A NULL operand stops
// the steps before a 0 and gives NULL.
Result<Expression> gcd_or_lcm_by_steps(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  const bool lcm = word_equal(node.get<K::Function>().name, "LCM");
  Expression a = std::move(args_of(node)[0]);
  Expression b = std::move(args_of(node)[1]);
  const LoopNames n = loop_names("_euclid", {"_a", "_b"}, {&a, &b});
  TW_TRY(Expression a_again, c.copy(a));
  TW_TRY(Expression b_again, c.copy(b));
  Expression result = n.column(0);
  if (lcm) {
    ast::BinaryFunc whole;
    whole.this_ = call("ABS", exprs(std::move(a_again)));
    whole.expression = n.column(0);
    Expression quotient = Expression::make<K::IntDiv>(std::move(whole));
    result = case_when(make_binary<K::Eq>(n.column(0), number(0)), number(0),
                       make_binary<K::Mul>(std::move(quotient), call("ABS", exprs(std::move(b_again)))));
  }
  Loop loop{n,
            exprs(call("ABS", exprs(std::move(a))), call("ABS", exprs(std::move(b)))),
            exprs(n.column(1), make_binary<K::Mod>(n.column(0), n.column(1))),
            make_binary<K::Neq>(n.column(1), number(0)),
            std::move(result),
            make_binary<K::Eq>(n.column(1), number(0))};
  return loop_value(std::move(loop));
}

}  // namespace tarnwick::scalar
