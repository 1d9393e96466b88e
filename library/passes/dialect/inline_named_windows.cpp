// Takes the named WINDOW definitions out of a SELECT and writes each window
// specification that refers to one in full: the reference's own ORDER BY
// and frame stay, what it lacks comes from the definition. References are
// resolved wherever the query's own clauses hold window functions (inside
// expressions too, not in nested queries), and a definition built on an
// earlier one takes that one's specification first. For a target that
// reads named windows but no specification adding to one (Spark's), only a
// select holding such a specification has its windows written in full.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "generator/core/features.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

using D = DialectType;

namespace {

using K = Kind;

struct Definition {
  std::string_view name;
  const ast::Over* spec;
};

const ast::Over* find(const std::vector<Definition>& table, std::string_view name) {
  // A later definition of the same name wins.
  for (auto it = table.rbegin(); it != table.rend(); ++it) {
    if (it->name == name) return it->spec;
  }
  return nullptr;
}

// What `over` lacks, from the definition `spec`; the reference is cleared.
void complete(ast::Over& over, const ast::Over& spec) {
  if (over.partition_by.empty()) over.partition_by = spec.partition_by;
  if (over.order_by.empty() && !spec.order_by.empty()) over.order_by = spec.order_by;
  if (!over.frame && spec.frame) over.frame = spec.frame;
  over.window_name.reset();
}

void apply_named_windows(Expression& start, const std::vector<Definition>& table) {
  std::vector<Expression*> stack{&start};
  std::vector<Expression*> children;
  while (!stack.empty()) {
    Expression* node = stack.back();
    stack.pop_back();
    const Kind kind = node->kind();
    if (kind == K::Select || kind == K::Subquery || kind == K::Union || kind == K::Intersect ||
        kind == K::Except)
      continue;
    if (auto* window = node->get_if<K::WindowFunction>(); window && window->over.window_name) {
      if (const ast::Over* spec = find(table, window->over.window_name->name)) complete(window->over, *spec);
    }
    children.clear();
    collect_children_mut(*node, children);
    stack.insert(stack.end(), children.rbegin(), children.rend());
  }
}

Result<Expression> inline_named_windows(Expression statement) {
  auto* select = statement.get_if<K::Select>();
  if (!select || !select->windows) return statement;
  std::vector<ast::NamedWindow> windows = std::move(*select->windows);
  select->windows = std::nullopt;
  std::vector<Definition> table;
  table.reserve(windows.size());
  for (ast::NamedWindow& window : windows) {
    if (window.spec.window_name) {
      if (const ast::Over* base = find(table, window.spec.window_name->name)) complete(window.spec, *base);
    }
    table.push_back({window.name.name, &window.spec});
  }
  for (Expression& item : select->expressions) apply_named_windows(item, table);
  if (select->qualify) apply_named_windows(select->qualify->this_, table);
  if (select->having) apply_named_windows(select->having->this_, table);
  if (select->order_by) {
    for (ast::Ordered& item : select->order_by->expressions) apply_named_windows(item.this_, table);
  }
  return statement;
}

// A specification that names a window and adds to it.
bool refines(const ast::Over& over) {
  return over.window_name && (!over.partition_by.empty() || !over.order_by.empty() || over.frame);
}

bool holds_refinement(const Expression& statement) {
  const auto& select = statement.get<K::Select>();
  for (const ast::NamedWindow& window : *select.windows) {
    if (refines(window.spec)) return true;
  }
  bool found = false;
  std::vector<const Expression*> stack{&statement};
  std::vector<const Expression*> children;
  while (!stack.empty() && !found) {
    const Expression* node = stack.back();
    stack.pop_back();
    if (node != &statement && (node->is(K::Select) || node->is(K::Subquery) || node->is(K::Union) ||
                               node->is(K::Intersect) || node->is(K::Except)))
      continue;
    if (const auto* window = node->get_if<K::WindowFunction>()) found = refines(window->over);
    children.clear();
    collect_children(*node, children);
    stack.insert(stack.end(), children.begin(), children.end());
  }
  return found;
}

Result<Expression> statement_row(Expression statement, const StatementContext& context) {
  const auto* select = statement.get_if<K::Select>();
  if (!select || !select->windows) return statement;
  if (generator_features(context.pipeline).window_refinements_missing && !holds_refinement(statement))
    return statement;
  return inline_named_windows(std::move(statement));
}

}  // namespace

TW_PASS_ROW(inline_named_windows){
    .name = "inline_named_windows",
    .stage = Stage::DialectPasses,
    .action = Action::Statement,
    .dialects = DialectSet{D::Snowflake, D::Presto, D::Redshift, D::Spark, D::Databricks},
    .statement = statement_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
