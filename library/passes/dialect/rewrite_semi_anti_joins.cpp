// The SEMI and ANTI joins of a SELECT (SEMI, LEFT SEMI, ANTI, LEFT ANTI)
// become EXISTS and NOT EXISTS conditions of its WHERE clause, combined
// with AND in join order. A USING join compares its columns between its
// table and the one source before it; a join without any condition tests
// its table for rows. A USING join after several sources, whose columns
// could come from any of them, stays a join (the target check reports it
// where the target lacks one).
#include <algorithm>
#include <optional>
#include <utility>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "passes/join_sources.h"
#include "transforms/pass_row.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"

namespace tarnwick {

using D = DialectType;

namespace {

using K = Kind;
using J = ast::JoinKind;

// left.c = right.c for each USING column, joined by AND.
std::optional<Expression> using_condition(const ast::Join& join, const std::optional<ast::Identifier>& left) {
  std::optional<ast::Identifier> right = source_reading_name(join.this_);
  if (!left || !right) return std::nullopt;
  std::optional<Expression> condition;
  for (const ast::Identifier& column : join.using_) {
    Expression eq = make_binary<K::Eq>(column_of_source(*left, column), column_of_source(*right, column));
    condition = condition ? make_and(std::move(*condition), std::move(eq)) : std::move(eq);
  }
  return condition;
}

Expression exists_test(Expression table, std::optional<Expression> condition, bool negated) {
  ast::Select inner;
  inner.expressions.push_back(make_number_literal("1"));
  inner.from.emplace();
  inner.from->expressions.push_back(std::move(table));
  if (condition) {
    inner.where_clause.emplace();
    inner.where_clause->this_ = std::move(*condition);
  }
  ast::Exists exists;
  exists.this_ = Expression::make<K::Select>(std::move(inner));
  exists.not_ = negated;
  return Expression::make<K::Exists>(std::move(exists));
}

Result<Expression> semi_anti_join_to_exists(Expression statement) {
  auto* select = statement.get_if<K::Select>();
  if (!select || select->joins.empty()) return statement;
  // The one source that a USING join after it reads, while there is one.
  std::optional<ast::Identifier> only_source;
  if (select->from && select->from->expressions.size() == 1)
    only_source = source_reading_name(select->from->expressions.front());
  std::vector<ast::Join> kept;
  std::optional<Expression> conditions;
  for (ast::Join& join : select->joins) {
    const bool semi = join.kind == J::Semi || join.kind == J::LeftSemi;
    const bool anti = join.kind == J::Anti || join.kind == J::LeftAnti;
    if (!semi && !anti) {
      kept.push_back(std::move(join));
      only_source.reset();
      continue;
    }
    std::optional<Expression> condition;
    if (join.on) {
      condition = std::move(*join.on);
    } else if (!join.using_.empty()) {
      condition = using_condition(join, only_source);
      if (!condition) {
        kept.push_back(std::move(join));
        continue;
      }
    }
    Expression test = exists_test(std::move(join.this_), std::move(condition), anti);
    conditions = conditions ? make_and(std::move(*conditions), std::move(test)) : std::move(test);
  }
  select->joins = std::move(kept);
  if (!conditions) return statement;
  if (select->where_clause) {
    select->where_clause->this_ = make_and(std::move(select->where_clause->this_), std::move(*conditions));
  } else {
    select->where_clause.emplace();
    select->where_clause->this_ = std::move(*conditions);
  }
  return statement;
}

bool semi_or_anti(const ast::Join& join) {
  return join.kind == J::Semi || join.kind == J::LeftSemi || join.kind == J::Anti || join.kind == J::LeftAnti;
}

Result<Expression> statement_row(Expression statement, const StatementContext&) {
  const auto* select = statement.get_if<K::Select>();
  if (!select || std::none_of(select->joins.begin(), select->joins.end(), semi_or_anti))
    return untouched(std::move(statement));
  return semi_anti_join_to_exists(std::move(statement));
}

}  // namespace

TW_PASS_ROW(rewrite_semi_anti_joins){
    .name = "rewrite_semi_anti_joins",
    .stage = Stage::DialectPasses,
    .after = {"rewrite_full_outer_join_for_mysql", "both can change a Join in the pipeline of mysql"},
    .action = Action::Statement,
    .dialects = DialectSet{D::PostgreSQL, D::MySQL, D::BigQuery, D::Snowflake, D::TSQL, D::Vertica, D::SQLite,
                           D::Trino, D::Presto, D::Athena},
    .statement = statement_row,
    .kinds = {Kind::Join},
    .forms = kFullSemiOrAntiJoinForm,
};

}  // namespace tarnwick
