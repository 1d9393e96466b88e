// A SELECT with one FULL join, which MySQL cannot write, becomes the UNION
// ALL of a LEFT join copy and a RIGHT join copy; the second keeps only the
// rows of the right side that no row of the left side matches (NOT EXISTS
// over the sources before the join, with the join's ON condition, or with
// its USING columns compared). The ORDER BY and the row limits of the
// query apply to the union; a DISTINCT query unites without ALL. What the
// two halves cannot give (several FULL joins, a grouping or aggregating
// query, whose groups would split between the halves, a USING join after
// several sources) is reported.
#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "passes/join_sources.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/aggregate_kinds.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/visit.h"

namespace tarnwick {

using D = DialectType;

namespace {

using K = Kind;
using J = ast::JoinKind;

// The source's name, none where a table's is empty too.
std::optional<ast::Identifier> full_source_name(const Expression& source) {
  std::optional<ast::Identifier> name = source_reading_name(source);
  if (!name || name->name.empty()) return std::nullopt;
  return name;
}

// Whether the query computes over groups or windows of its rows, outside
// the queries it holds.
bool aggregates(const ast::Select& select) {
  if (select.group_by || select.having) return true;
  for (const Expression& item : select.expressions) {
    bool found = false;
    walk_tree(item, [&](const Expression& node) {
      const Kind kind = node.kind();
      if (kind == K::Select || kind == K::Subquery || kind == K::Union || kind == K::Intersect ||
          kind == K::Except)
        return WalkStep::SkipChildren;
      found = kind == K::WindowFunction || is_aggregate_kind(kind);
      return found ? WalkStep::Stop : WalkStep::Continue;
    });
    if (found) return true;
  }
  return false;
}

// Whether the projection holds a bare * (not t.*). Under USING, * lists the
// joined column first and then the left side's columns for a LEFT join but
// the right side's for a RIGHT join, so the two branches would not line up.
bool has_bare_star(const ast::Select& select) {
  for (const Expression& item : select.expressions) {
    if (const auto* star = item.get_if<K::Star>(); star && !star->table) return true;
    if (const auto* column = item.get_if<K::Column>(); column && !column->table && column->name.name == "*")
      return true;
  }
  return false;
}

Result<Expression> emulate_full_outer_join(Expression statement, DialectType dialect) {
  auto* select = statement.get_if<K::Select>();
  if (!select) return statement;
  std::optional<std::size_t> full;
  for (std::size_t i = 0; i < select->joins.size(); ++i) {
    const J kind = select->joins[i].kind;
    if (kind != J::Full && kind != J::NaturalFull) continue;
    if (full) return refuse("several FULL joins in one query", std::string(dialect_name(dialect)));
    full = i;
  }
  if (!full) return statement;
  const std::string target(dialect_name(dialect));
  const ast::Join& join = select->joins[*full];
  if (join.kind == J::NaturalFull) return refuse("NATURAL FULL joins", target);
  if (aggregates(*select)) return refuse("FULL joins in a grouping or aggregating query", target);

  // The right side's rows that no row of the left side matches.
  std::optional<Expression> condition;
  if (join.on) {
    condition = *join.on;
  } else if (!join.using_.empty()) {
    if (has_bare_star(*select)) return refuse("FULL joins with USING under SELECT *", target);
    std::optional<ast::Identifier> left;
    if (select->from && select->from->expressions.size() == 1 && *full == 0)
      left = full_source_name(select->from->expressions.front());
    std::optional<ast::Identifier> right = full_source_name(join.this_);
    if (!left || !right) return refuse("FULL joins with USING after several sources", target);
    for (const ast::Identifier& column : join.using_) {
      Expression eq = make_binary<K::Eq>(column_of_source(*left, column), column_of_source(*right, column));
      condition = condition ? make_and(std::move(*condition), std::move(eq)) : std::move(eq);
    }
  }

  ast::Select right = *select;
  select->joins[*full].kind = J::Left;
  right.joins[*full].kind = J::Right;
  if (condition && select->from && !select->from->expressions.empty()) {
    ast::Select probe;
    probe.expressions.push_back(make_number_literal("1"));
    probe.from = select->from;
    for (std::size_t i = 0; i < *full; ++i) probe.joins.push_back(select->joins[i]);
    probe.where_clause.emplace();
    probe.where_clause->this_ = std::move(*condition);
    ast::Exists exists;
    exists.this_ = Expression::make<K::Select>(std::move(probe));
    ast::UnaryOp negated;
    negated.this_ = Expression::make<K::Exists>(std::move(exists));
    Expression unmatched = Expression::make<K::Not>(std::move(negated));
    if (right.where_clause) {
      right.where_clause->this_ = make_and(std::move(right.where_clause->this_), std::move(unmatched));
    } else {
      right.where_clause.emplace();
      right.where_clause->this_ = std::move(unmatched);
    }
  }
  right.with = std::nullopt;

  ast::Union both;
  both.all = !select->distinct;
  both.order_by = std::move(select->order_by);
  if (select->limit) both.limit = std::move(select->limit->this_);
  if (select->fetch && !both.limit) both.limit = Expression::make<K::Fetch>(std::move(*select->fetch));
  if (select->offset) both.offset = std::move(select->offset->this_);
  for (ast::Select* half : {select, &right}) {
    half->order_by.reset();
    half->limit.reset();
    half->fetch = std::nullopt;
    half->offset = std::nullopt;
  }
  both.left = std::move(statement);
  both.right = Expression::make<K::Select>(std::move(right));
  return Expression::make<K::Union>(std::move(both));
}

bool full_join(const ast::Join& join) { return join.kind == J::Full || join.kind == J::NaturalFull; }

Result<Expression> statement_row(Expression statement, const StatementContext& context) {
  const auto* select = statement.get_if<K::Select>();
  if (!select || std::none_of(select->joins.begin(), select->joins.end(), full_join))
    return untouched(std::move(statement));
  return emulate_full_outer_join(std::move(statement), context.pipeline);
}

}  // namespace

TW_PASS_ROW(rewrite_full_outer_join_for_mysql){
    .name = "rewrite_full_outer_join_for_mysql",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .dialects = DialectSet{D::MySQL},
    .statement = statement_row,
    .kinds = {Kind::Join},
    .forms = kFullSemiOrAntiJoinForm,
};

}  // namespace tarnwick
