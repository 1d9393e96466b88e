// A VALUES row that gives DEFAULT for a column, written for a target whose
// VALUES reads no DEFAULT (SQLite, ClickHouse): the column is left out of
// the column list, which gives it its default the same way:
//   INSERT INTO t (a, b) VALUES (9, DEFAULT) -> INSERT INTO t (a) VALUES (9)
// and a row of nothing but DEFAULT is DEFAULT VALUES. Rows that give DEFAULT
// for other columns, or a VALUES without a column list (the table's columns
// are not known), are reported.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using K = Kind;

bool is_default_keyword(const Expression& e) {
  const auto* var = e.get_if<K::Var>();
  return var && word_equal(var->this_, "DEFAULT");
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  auto& insert = node.get<K::Insert>();
  if (insert.values.empty() || insert.query) return untouched(std::move(node));
  // The columns given DEFAULT, which every row must give at the same places.
  std::vector<bool> defaults(insert.values.front().size(), false);
  bool any = false;
  bool uneven = false;
  for (std::size_t r = 0; r < insert.values.size(); ++r) {
    const std::vector<Expression>& row = insert.values[r];
    if (row.size() != defaults.size()) uneven = true;
    for (std::size_t i = 0; i < row.size(); ++i) {
      const bool is_default = is_default_keyword(row[i]);
      any = any || is_default;
      if (r == 0)
        defaults[i] = is_default;
      else if (i >= defaults.size() || defaults[i] != is_default)
        uneven = true;
    }
  }
  if (!any) return untouched(std::move(node));
  const std::string target(dialect_name(c.write_kind()));
  if (insert.columns.empty() || insert.columns.size() != defaults.size())
    return refuse("DEFAULT in a VALUES row without a column list", target);
  if (uneven) return refuse("DEFAULT in VALUES rows for other columns from row to row", target);
  std::vector<ast::Identifier> columns;
  for (std::size_t i = 0; i < defaults.size(); ++i) {
    if (!defaults[i]) columns.push_back(std::move(insert.columns[i]));
  }
  if (columns.empty()) {
    if (insert.values.size() != 1) return refuse("rows of nothing but DEFAULT in VALUES", target);
    insert.columns.clear();
    insert.values.clear();
    insert.default_values = true;
    return node;
  }
  for (std::vector<Expression>& row : insert.values) {
    std::vector<Expression> kept;
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (!defaults[i]) kept.push_back(std::move(row[i]));
    }
    row = std::move(kept);
  }
  insert.columns = std::move(columns);
  return node;
}

}  // namespace

TW_PASS_ROW(write_default_row_values_as_omitted_columns){
    .name = "write_default_row_values_as_omitted_columns",
    .stage = Stage::WriteSide,
    .after = {"write_empty_values_row_as_default_values", "both can change an Insert's row of values"},
    .before = {"write_returning_as_output", "both can change an Insert; the row is written as read first"},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite, DialectType::ClickHouse},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {K::Insert},
    .needs = {K::Var},
};

}  // namespace tarnwick
