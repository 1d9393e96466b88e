// Generators (EXPLODE, POSEXPLODE, INLINE, STACK, JSON_TUPLE,
// PARSE_URL_TUPLE) as FROM items, for Hive, whose FROM reads tables and
// derived tables only: a generator yields its rows in a select list of its
// own or in a LATERAL VIEW.
//   FROM EXPLODE(a) AS g(x)              -> FROM (SELECT EXPLODE(a) AS x) g
//   FROM t CROSS JOIN EXPLODE(t.a) AS g(x) -> FROM t LATERAL VIEW EXPLODE(t.a) g AS x
//   FROM t LEFT JOIN EXPLODE(t.a) AS g(x) ON TRUE
//                                        -> FROM t LATERAL VIEW OUTER EXPLODE(t.a) g AS x
// The first item, which reads no other table, becomes a derived table;
// the later ones become LATERAL VIEWs of the one table before them (Hive
// reads no view after a join of two tables: such a query keeps its note). A generator named but given no
// column names (EXPLODE(a) AS g) stays, with the target check's note: the
// source may have meant g to name its column too, as PostgreSQL does, and
// the generator's own names (col, pos, key, value) would not be that.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "passes/check_support.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

// The name a derived table takes where the generator had none: Hive names
// every derived table.
constexpr std::string_view kRowsName = "_t";

bool generator_call(const Expression& e) {
  return e.is(Kind::Explode) ||
         unquoted_call_in(e, {"EXPLODE", "POSEXPLODE", "INLINE", "STACK", "JSON_TUPLE", "PARSE_URL_TUPLE"});
}

// Whether `count` names can be the generator's columns, where its call
// tells: EXPLODE yields one (an array's) or two (a map's), POSEXPLODE the
// position and the value, JSON_TUPLE and PARSE_URL_TUPLE one a key after
// the first argument. Hive fails a query whose names do not match, so the
// source's list is kept, with the note, where it cannot be right.
bool columns_fit(const Expression& call, std::size_t count) {
  if (count == 0) return true;
  if (call.is(Kind::Explode) || unquoted_call_in(call, {"EXPLODE"})) return count <= 2;
  if (unquoted_call_in(call, {"POSEXPLODE"})) return count == 2;
  if (unquoted_call_in(call, {"JSON_TUPLE", "PARSE_URL_TUPLE"}))
    return count + 1 == call.get<Kind::Function>().args.size();
  return true;
}

// A FROM item or a joined item that is a generator, named with its columns
// or not named at all.
struct GeneratorItem {
  Expression* call = nullptr;
  std::optional<ast::Identifier> alias;
  std::vector<ast::Identifier> columns;
};

// An UNNEST of one array with no position column, which the UNNEST rewrite
// leaves in a LEFT join, is the EXPLODE the target writes for it.
void unnest_as_explode(Expression& e) {
  auto* unnest = e.get_if<Kind::Unnest>();
  if (!unnest || !unnest->expressions.empty() || unnest->with_ordinality || unnest->offset_alias ||
      unnest->alias)
    return;
  Rec<Kind::Explode> explode;
  explode.this_ = std::move(unnest->this_);
  e = Expression::make<Kind::Explode>(std::move(explode));
}

std::optional<GeneratorItem> generator_item(Expression& item) {
  unnest_as_explode(item.is(Kind::Alias) ? item.get<Kind::Alias>().this_ : item);
  if (auto* alias = item.get_if<Kind::Alias>()) {
    if (!generator_call(alias->this_) || alias->column_aliases.empty() || alias->alias.name.empty() ||
        !columns_fit(alias->this_, alias->column_aliases.size()))
      return std::nullopt;
    return GeneratorItem{&alias->this_, alias->alias, alias->column_aliases};
  }
  if (!generator_call(item)) return std::nullopt;
  return GeneratorItem{&item, std::nullopt, {}};
}

// The generator in the select list of a derived table of its own.
Expression derived_rows(GeneratorItem item) {
  Expression call = std::move(*item.call);
  Rec<Kind::Select> select;
  if (item.columns.empty()) {
    select.expressions.push_back(std::move(call));
  } else {
    Rec<Kind::Alias> named;
    named.this_ = std::move(call);
    named.alias_explicit_as = true;
    // One column is named as the select item; several as a list, AS (a, b).
    if (item.columns.size() == 1) {
      named.alias = std::move(item.columns.front());
    } else {
      named.alias = make_identifier("");
      named.column_aliases = std::move(item.columns);
    }
    select.expressions.push_back(Expression::make<Kind::Alias>(std::move(named)));
  }
  Rec<Kind::Subquery> derived;
  derived.this_ = Expression::make<Kind::Select>(std::move(select));
  derived.alias = item.alias ? std::move(*item.alias) : make_identifier(std::string(kRowsName));
  return Expression::make<Kind::Subquery>(std::move(derived));
}

ast::LateralView lateral_view(GeneratorItem item, bool outer) {
  ast::LateralView view;
  view.this_ = std::move(*item.call);
  view.table_alias = item.alias ? std::move(*item.alias) : make_identifier(std::string(kRowsName));
  view.column_aliases = std::move(item.columns);
  view.outer = outer;
  return view;
}

bool is_true(const std::optional<Expression>& on) {
  if (!on) return false;
  const auto* b = on->get_if<Kind::Boolean>();
  return b && b->value_;
}

// The LATERAL VIEW a join of a generator is, or nothing: an inner or cross
// join with no condition, or one of TRUE; a LEFT join ON TRUE is an OUTER
// view (a row of the left side whose generator yields none is kept).
std::optional<bool> lateral_outer(const ast::Join& join) {
  if (!join.using_.empty() || join.match_condition) return std::nullopt;
  const bool no_condition = !join.on || is_true(join.on);
  if ((join.kind == ast::JoinKind::Inner || join.kind == ast::JoinKind::Cross) && no_condition) return false;
  if (join.kind == ast::JoinKind::Left && is_true(join.on)) return true;
  return std::nullopt;
}

// The joined item, a LATERAL one as the item it holds: the generator reads
// the tables before it in a view all the same. A LATERAL item that names
// its generator's columns becomes that generator, named.
Expression& joined_source(ast::Join& join) {
  auto* lateral = join.this_.get_if<Kind::Lateral>();
  if (!lateral || lateral->view || lateral->outer || lateral->cross_apply || lateral->ordinality)
    return join.this_;
  if (!lateral->alias) return lateral->column_aliases.empty() ? lateral->this_ : join.this_;
  unnest_as_explode(lateral->this_);
  if (!generator_call(lateral->this_)) return join.this_;
  Rec<Kind::Alias> named;
  named.this_ = std::move(lateral->this_);
  named.alias = make_identifier(*lateral->alias);
  named.alias.quoted = lateral->alias_quoted;
  for (const std::string& column : lateral->column_aliases)
    named.column_aliases.push_back(make_identifier(column));
  join.this_ = Expression::make<Kind::Alias>(std::move(named));
  return join.this_;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto* select = node.get_if<Kind::Select>();
  if (!select || !select->from || select->from->expressions.empty()) return node;
  auto& items = select->from->expressions;
  if (auto first = generator_item(items.front())) items.front() = derived_rows(std::move(*first));

  // A view follows the one table it reads from: Hive reads no view after
  // a join of tables, and a view after a comma would see the last table
  // alone. So the joins and the comma items after the first item become
  // views only when every one of them is a generator, and the query has no
  // view of its own to keep in order.
  if (!select->lateral_views.empty()) return node;
  std::size_t start = select->joins.size();
  while (start > 0) {
    ast::Join& join = select->joins[start - 1];
    if (!lateral_outer(join) || !generator_item(joined_source(join))) break;
    --start;
  }
  std::size_t first_view = items.size();
  while (first_view > 1 && generator_item(items[first_view - 1])) --first_view;
  if (start != 0 || first_view != 1) return node;
  std::vector<ast::LateralView> views;
  for (std::size_t i = first_view; i < items.size(); ++i)
    views.push_back(lateral_view(std::move(*generator_item(items[i])), false));
  items.resize(first_view);
  for (std::size_t i = start; i < select->joins.size(); ++i) {
    ast::Join& join = select->joins[i];
    const bool outer = *lateral_outer(join);
    views.push_back(lateral_view(std::move(*generator_item(joined_source(join))), outer));
  }
  select->joins.resize(start);
  select->lateral_views = std::move(views);
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_generator_sources_for_hive){
    .name = "rewrite_generator_sources_for_hive",
    .stage = Stage::WriteSide,
    .after = {"rewrite_unnest_for_hive_family", "it writes the generators that row makes of UNNEST sources"},
    .before = {"report_unbounded_text_comparisons", "both can change a Select, from any dialect to hive"},
    .action = Action::Node,
    .write = DialectSet{DialectType::Hive},
    .node = node_row,
    .kinds = {Kind::Select},
};

}  // namespace tarnwick
