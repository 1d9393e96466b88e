// A FROM item with a column alias list (t AS x(a, b), (SELECT ...) AS x(a,
// b)) for the targets that take a table alias but no list after it
// (MariaDB, SQLite): the item becomes a derived table whose query names its
// columns through a CTE column list, which renames by position without
// knowing the table's columns:
//   (WITH _tarnwick_columns(a, b) AS (SELECT * FROM t) SELECT * FROM
//   _tarnwick_columns) AS x
// The CTE takes a name of its own, as `t` may be called `x` too and a CTE
// that reads its own name would read itself. A lateral derived table keeps
// its list (the target check reports it); so does VALUES, whose rewrite
// into a SELECT names the columns itself.
#include <string>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

constexpr std::string_view kCteName = "_tarnwick_columns";

Expression select_star_from(Expression source) {
  Rec<Kind::Select> select;
  select.expressions.push_back(Expression::make<Kind::Star>(ast::Star{}));
  select.from.emplace();
  select.from->expressions.push_back(std::move(source));
  return Expression::make<Kind::Select>(std::move(select));
}

// VALUES, possibly in parentheses: the VALUES rewrite names its columns.
bool is_values(const Expression& e) {
  const Expression* inner = &e;
  while (const auto* p = inner->get_if<Kind::Paren>()) inner = &p->this_;
  return inner->is(Kind::Values);
}

// The renamed item, or the item as it came when it holds no list.
Expression renamed(Expression item) {
  ast::Identifier alias;
  std::vector<ast::Identifier> columns;
  Expression body;
  if (auto* t = item.get_if<Kind::Table>()) {
    if (t->column_aliases.empty() || !t->alias) return item;
    alias = std::move(*t->alias);
    columns = std::move(t->column_aliases);
    t->alias.reset();
    t->column_aliases.clear();
    body = select_star_from(std::move(item));
  } else if (auto* s = item.get_if<Kind::Subquery>()) {
    if (s->column_aliases.empty() || !s->alias || s->lateral || is_values(s->this_)) return item;
    alias = std::move(*s->alias);
    columns = std::move(s->column_aliases);
    s->alias.reset();
    s->column_aliases.clear();
    // A bare parenthesized query is the CTE's body as it stands; one with
    // clauses of its own stays a derived table inside it.
    const bool bare = !s->order_by && !s->limit && !s->offset && !s->distribute_by && !s->sort_by &&
                      !s->cluster_by && !s->modifiers_inside;
    if (bare) {
      body = std::move(s->this_);
    } else {
      s->alias = make_identifier("_tarnwick_query");
      body = select_star_from(std::move(item));
    }
  } else {
    return item;
  }
  ast::Cte cte;
  cte.alias = make_identifier(std::string(kCteName));
  cte.this_ = std::move(body);
  cte.columns = std::move(columns);
  Rec<Kind::Select> query;
  query.expressions.push_back(Expression::make<Kind::Star>(ast::Star{}));
  query.from.emplace();
  Rec<Kind::Table> table;
  table.name = make_identifier(std::string(kCteName));
  query.from->expressions.push_back(Expression::make<Kind::Table>(std::move(table)));
  query.with.emplace();
  query.with->ctes.push_back(std::move(cte));
  Rec<Kind::Subquery> derived;
  derived.this_ = Expression::make<Kind::Select>(std::move(query));
  derived.alias = std::move(alias);
  derived.alias_explicit_as = true;
  return Expression::make<Kind::Subquery>(std::move(derived));
}

Result<Expression> node_row(Expression node, const StatementContext& context) {
  if (context.write.settings->table_alias_columns_supported) return node;
  auto* select = node.get_if<Kind::Select>();
  if (!select) return node;
  if (select->from) {
    for (Expression& item : select->from->expressions) item = renamed(std::move(item));
  }
  for (ast::Join& join : select->joins) join.this_ = renamed(std::move(join.this_));
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_table_column_alias_lists){
    .name = "rewrite_table_column_alias_lists",
    .stage = Stage::WriteSide,
    .after = {"rewrite_rollup_markers_as_constructs", "both can change a Select, from any dialect to sqlite"},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite, DialectType::MySQL},
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
