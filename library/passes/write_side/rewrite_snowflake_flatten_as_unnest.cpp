// Snowflake's LATERAL FLATTEN(INPUT => arr) f, joined to the rows before it,
// for the targets that unnest an array in FROM: UNNEST(arr) AS f(value),
// which the Hive family's pass after this one writes as LATERAL VIEW
// EXPLODE(arr) f AS value. FLATTEN's VALUE column is the only one with a
// counterpart there: a query that reads SEQ, KEY, PATH, INDEX or THIS (or
// every column, through a star), a FLATTEN with PATH, OUTER, RECURSIVE or
// MODE, and one joined with a condition or from the outside are reported.
#include <array>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

// FLATTEN's columns in their order; VALUE is the one UNNEST gives.
constexpr std::array<std::string_view, 6> kFlattenColumns = {"seq", "key", "path", "index", "value", "this"};
constexpr std::size_t kValueColumn = 4;

// A FROM item or joined source that is a FLATTEN call: the call, and the
// alias and column names the item gives it (the outermost ones).
struct FlattenItem {
  ast::Function* call = nullptr;
  std::optional<std::string> alias;
  std::vector<std::string> columns;
};

FlattenItem flatten_item(Expression& item) {
  FlattenItem out;
  Expression* e = &item;
  while (true) {
    if (auto* a = e->get_if<K::Alias>()) {
      if (!out.alias) out.alias = a->alias.name;
      if (out.columns.empty()) {
        for (const ast::Identifier& c : a->column_aliases) out.columns.push_back(c.name);
      }
      e = &a->this_;
    } else if (auto* l = e->get_if<K::Lateral>()) {
      if (l->view || l->outer || l->cross_apply || l->ordinality) return {};
      if (!out.alias && l->alias) out.alias = *l->alias;
      if (out.columns.empty()) out.columns = l->column_aliases;
      e = &l->this_;
    } else if (auto* t = e->get_if<K::TableFromRows>()) {
      if (!t->joins.empty() || t->pivots || t->sample) return {};
      if (!out.alias && t->alias) out.alias = *t->alias;
      e = &t->this_;
    } else {
      break;
    }
  }
  auto* f = e->get_if<K::Function>();
  if (!f || f->quoted || !f->qualified_name.empty() || !word_equal(f->name, "FLATTEN")) return {};
  out.call = f;
  return out;
}

// The array FLATTEN reads: INPUT => arr, or arr alone. Any other argument
// (PATH, OUTER, RECURSIVE, MODE) changes the rows: none.
std::optional<Expression> flatten_input(ast::Function& call) {
  if (call.args.size() != 1) return std::nullopt;
  Expression& arg = call.args[0];
  if (auto* named = arg.get_if<K::NamedArgument>()) {
    if (!word_equal(named->name.name, "INPUT")) return std::nullopt;
    return std::move(named->value_);
  }
  return std::move(arg);
}

Error unsupported(const StatementContext& c, std::string feature) {
  return refuse(std::move(feature), std::string(dialect_name(c.write_kind())));
}

// Whether the SELECT reads a FLATTEN column that UNNEST does not give: one
// of `columns` other than the value column, qualified by `alias` or bare,
// or every column through `*` or `alias.*`.
bool reads_other_columns(const Expression& select, const std::string& alias,
                         const std::vector<std::string>& columns) {
  auto other = [&](const ast::Identifier& name) {
    for (std::size_t i = 0; i < columns.size(); ++i) {
      if (i != kValueColumn && word_equal(columns[i], name.name)) return true;
    }
    return false;
  };
  for (const Expression& e : select.get<K::Select>().expressions) {
    const auto* star = e.get_if<K::Star>();
    if (star && (!star->table || word_equal(star->table->name, alias))) return true;
  }
  bool found = false;
  walk_tree(select, [&](const Expression& node) {
    const auto* column = node.get_if<K::Column>();
    if (column && (!column->table || word_equal(column->table->name, alias)) && other(column->name)) {
      found = true;
      return WalkStep::Stop;
    }
    return WalkStep::Continue;
  });
  return found;
}

// UNNEST(arr) AS alias(value_name) in place of the FLATTEN item.
Expression unnest_item(Expression input, std::string alias, std::string value_name) {
  ast::UnnestFunc unnest;
  unnest.this_ = std::move(input);
  ast::Alias a;
  a.this_ = Expression::make<K::Unnest>(std::move(unnest));
  a.alias = make_identifier(std::move(alias));
  a.alias_explicit_as = true;
  a.column_aliases.push_back(make_identifier(std::move(value_name)));
  return Expression::make<K::Alias>(std::move(a));
}

// The FLATTEN item rewritten in place (true), not one (false), or the
// refusal; `joined` tells whether it stands after the rows it reads (a later
// FROM item or a join without a condition).
Result<bool> rewrite_item(Expression& item, bool joined, const Expression& select,
                          const StatementContext& c) {
  FlattenItem f = flatten_item(item);
  if (!f.call) return false;
  if (!joined) return unsupported(c, "FLATTEN outside a join to the rows it reads");
  std::vector<std::string> columns;
  if (f.columns.empty()) {
    for (std::string_view name : kFlattenColumns) columns.emplace_back(name);
  } else if (f.columns.size() == kFlattenColumns.size()) {
    columns = f.columns;
  } else {
    return unsupported(c, "FLATTEN with a partial column list");
  }
  const std::string alias = f.alias ? *f.alias : std::string("f");
  if (reads_other_columns(select, alias, columns))
    return unsupported(c, "FLATTEN columns SEQ, KEY, PATH, INDEX and THIS");
  std::optional<Expression> input = flatten_input(*f.call);
  if (!input) return unsupported(c, "FLATTEN with PATH, OUTER, RECURSIVE or MODE");
  item = unnest_item(std::move(*input), alias, columns[kValueColumn]);
  return true;
}

bool plain_join(const ast::Join& j) {
  using J = ast::JoinKind;
  const bool kind = j.kind == J::Inner || j.kind == J::Cross || j.kind == J::Implicit || j.kind == J::Lateral;
  return kind && !j.on && j.using_.empty();
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  auto& s = node.get<K::Select>();
  bool any = false;
  if (s.from) {
    for (Expression& e : s.from->expressions) any = any || flatten_item(e).call;
  }
  for (ast::Join& j : s.joins) any = any || flatten_item(j.this_).call;
  if (!any) return node;
  // The rewrite works on a copy, so that a refusal leaves the node whole.
  Expression copy = node;
  auto& w = copy.get<K::Select>();
  std::vector<ast::Join> moved;
  if (w.from) {
    std::vector<Expression>& items = w.from->expressions;
    std::vector<bool> done(items.size(), false);
    for (std::size_t i = 0; i < items.size(); ++i) {
      TW_TRY(done[i], rewrite_item(items[i], i > 0, node, c));
    }
    // The unnested arrays that end the list become CROSS JOINs, which
    // every target here reads as joined to the rows before them.
    std::size_t first = items.size();
    while (first > 1 && done[first - 1]) --first;
    for (std::size_t i = first; i < items.size(); ++i) {
      ast::Join join;
      join.this_ = std::move(items[i]);
      join.kind = ast::JoinKind::Cross;
      moved.push_back(std::move(join));
    }
    items.resize(first);
  }
  for (ast::Join& j : w.joins) {
    TW_TRY(const bool done, rewrite_item(j.this_, plain_join(j), node, c));
    // The array is joined to every row before it: a CROSS JOIN, which the
    // Hive family's pass writes as a LATERAL VIEW.
    if (done) j.kind = ast::JoinKind::Cross;
  }
  w.joins.insert(w.joins.begin(), std::make_move_iterator(moved.begin()),
                 std::make_move_iterator(moved.end()));
  return copy;
}

}  // namespace

TW_PASS_ROW(rewrite_snowflake_flatten_as_unnest){
    .name = "rewrite_snowflake_flatten_as_unnest",
    .stage = Stage::WriteSide,
    .after = {"convert_unnest_position_base", "a place before the UNNEST rewrite of the Hive family"},
    .action = Action::Node,
    .read = DialectSet{D::Snowflake},
    .write = DialectSet{D::Trino, D::Presto, D::Athena, D::DuckDB, D::Hive, D::Spark, D::Databricks},
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
