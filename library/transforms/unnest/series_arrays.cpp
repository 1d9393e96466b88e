// Series that stand for array values in BigQuery input (GENERATE_ARRAY,
// GENERATE_DATE_ARRAY, GENERATE_TIMESTAMP_ARRAY, read as series nodes), for
// PostgreSQL, whose GENERATE_SERIES returns rows: each becomes the array
// ARRAY(SELECT ... FROM GENERATE_SERIES(...) AS _t(value)). A series unnested
// as a FROM item, or already a FROM item of such a rows query, stays; one
// unnested elsewhere (x IN UNNEST(...)) is an array there too.
#include <algorithm>
#include <utility>
#include <vector>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "transforms/unnest/unnest_rewrites.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// Whether a series child of `parent` is read as rows where it stands: a FROM
// item aliased with its column (AS _t(value)), as the rows query built here
// and the unnested-series rewrite make.
bool is_rows_source(const Expression& parent) {
  const auto* alias = parent.get_if<Kind::Alias>();
  return alias && !alias->column_aliases.empty();
}

// The series unnested as FROM items or joined tables of `select`
// (UNNEST(series), aliased or not): the later rewrite reads those as rows.
void note_unnested_sources(const ast::Select& select, std::vector<const Expression*>& out) {
  auto note = [&out](const Expression& item) {
    const Expression* e = &item;
    if (const auto* alias = e->get_if<Kind::Alias>()) e = &alias->this_;
    if (const auto* unnest = e->get_if<Kind::Unnest>(); unnest && unnest->this_.is(Kind::GenerateSeries))
      out.push_back(&unnest->this_);
  };
  if (select.from) {
    for (const Expression& item : select.from->expressions) note(item);
  }
  for (const ast::Join& join : select.joins) note(join.this_);
}

}  // namespace

Expression series_values_as_arrays(Expression statement) {
  // Explicit stack: the walk reaches every node, however deep.
  std::vector<Expression*> stack{&statement};
  std::vector<Expression*> children;
  std::vector<const Expression*> unnested;
  while (!stack.empty()) {
    Expression* node = stack.back();
    stack.pop_back();
    if (const auto* select = node->get_if<Kind::Select>()) note_unnested_sources(*select, unnested);
    children.clear();
    collect_children_mut(*node, children);
    const bool rows = is_rows_source(*node);
    for (Expression* child : children) {
      if (child->is(Kind::GenerateSeries) && !rows &&
          std::find(unnested.begin(), unnested.end(), child) == unnested.end()) {
        std::vector<Expression> args;
        args.push_back(series_rows_select(std::move(*child), nullptr));
        *child = make_function_expression("ARRAY", std::move(args));
      }
      // The built array is entered too: the series' own arguments may hold
      // further series, and the series itself now stands as a FROM item.
      stack.push_back(child);
    }
  }
  return statement;
}

}  // namespace tarnwick
