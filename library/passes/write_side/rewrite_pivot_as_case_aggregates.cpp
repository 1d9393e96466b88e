// PIVOT for the targets without it, when the source names its columns (a
// derived table whose select list is columns and aliased expressions): one
// aggregate per IN value (per combination of values over several FOR or ON
// columns, and per aggregate), its argument CASE WHEN col = value THEN x
// END (COUNT(*) counts CASE WHEN ... THEN 1 END), grouped by the source's
// other columns: those not pivoted and not read by an aggregate, or the
// statement form's GROUP BY. The CASE form is exact for the aggregates that
// skip NULLs; any other aggregate, a bare table (whose other columns are not
// known), or an IN value that is not a literal leaves the PIVOT for the
// target check to report.
//
// The value columns are named as the pivot names them: the value (or its
// alias), values joined by "_" over several columns, then "_" and the
// aggregate's alias when it has one.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/tsql/aggregate_filter.h"
#include "tree/build.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;
template <Kind k>
using Rec = typename ast::KindRecord<k>::type;

struct Value {
  Expression literal;
  std::string name;
};

struct Field {
  ast::Identifier column;
  std::vector<Value> values;
};

std::optional<std::string> literal_text(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  if (!lit) return std::nullopt;
  if (const auto* n = lit->get_if<ast::Literal::Number>()) return n->_0;
  if (const auto* s = lit->get_if<ast::Literal::String>()) return s->_0;
  return std::nullopt;
}

std::optional<Field> field_of(const Expression& e) {
  const auto* in = e.get_if<K::In>();
  if (!in || in->not_ || in->query || in->unnest || in->expressions.empty()) return std::nullopt;
  const auto* column = in->this_.get_if<K::Column>();
  if (!column || column->table) return std::nullopt;
  Field f;
  f.column = column->name;
  f.column.trailing_comments.clear();
  for (const Expression& v : in->expressions) {
    const Expression* value = &v;
    std::optional<std::string> name;
    if (const auto* a = v.get_if<K::PivotAlias>()) {
      value = &a->this_;
      if (const auto* c = a->alias.get_if<K::Column>()) {
        name = c->name.name;
      } else {
        name = literal_text(a->alias);
      }
      if (!name) return std::nullopt;
    }
    std::optional<std::string> text = literal_text(*value);
    if (!text) return std::nullopt;
    f.values.push_back(Value{*value, name ? *name : *text});
  }
  return f;
}

// The output names of a derived table's query, in order.
std::optional<std::vector<ast::Identifier>> source_columns(const Expression& source) {
  const auto* sub = source.get_if<K::Subquery>();
  if (!sub) return std::nullopt;
  const auto* select = sub->this_.get_if<K::Select>();
  if (!select) return std::nullopt;
  std::vector<ast::Identifier> names;
  for (const Expression& p : select->expressions) {
    if (const auto* a = p.get_if<K::Alias>()) {
      names.push_back(a->alias);
    } else if (const auto* c = p.get_if<K::Column>(); c && c->name.name != "*") {
      names.push_back(c->name);
    } else {
      return std::nullopt;
    }
    names.back().trailing_comments.clear();
  }
  return names;
}

bool same_name(const ast::Identifier& a, const ast::Identifier& b) {
  if (a.quoted || b.quoted) return a.name == b.name;
  return word_equal(a.name, b.name);
}

bool listed(const std::vector<ast::Identifier>& list, const ast::Identifier& name) {
  for (const ast::Identifier& x : list)
    if (same_name(x, name)) return true;
  return false;
}

// The columns an aggregate reads, added to `read`.
void read_columns(const Expression& aggregate, std::vector<ast::Identifier>& read) {
  walk_tree(aggregate, [&](const Expression& n) {
    if (const auto* c = n.get_if<K::Column>()) read.push_back(c->name);
    return WalkStep::Continue;
  });
}

// The aggregate over the rows where `condition` holds, or none when the
// CASE form would not be exact.
std::optional<Expression> over_matching(const Expression& aggregate, Expression condition) {
  ast::ThisExpressionRecord filter;
  filter.this_ = aggregate;
  filter.expression = std::move(condition);
  Result<Expression> pushed =
      null_skipping_aggregate_filter_to_case_callback(Expression::make<K::Filter>(std::move(filter)));
  if (!pushed.ok() || pushed.value().is(K::Filter)) return std::nullopt;
  return std::move(pushed).value();
}

Expression quoted_column(const ast::Identifier& name) {
  ast::Column c;
  c.name = name;
  return Expression::make<K::Column>(std::move(c));
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& pivot = node.get<K::Pivot>();
  if (pivot.unpivot || pivot.into || pivot.default_on_null || pivot.include_nulls ||
      !pivot.alias_columns.empty())
    return node;
  const bool statement = !pivot.using_.empty();
  const std::vector<Expression>& aggregates = statement ? pivot.using_ : pivot.expressions;
  const std::vector<Expression>& on = statement ? pivot.expressions : pivot.fields_;
  if (aggregates.empty() || on.empty()) return node;
  std::optional<std::vector<ast::Identifier>> columns = source_columns(pivot.this_);
  if (!columns) return node;
  std::vector<Field> fields;
  std::vector<ast::Identifier> used;
  std::size_t combinations = 1;
  for (const Expression& e : on) {
    std::optional<Field> f = field_of(e);
    if (!f || !listed(*columns, f->column)) return node;
    combinations *= f->values.size();
    if (combinations > 4096) return node;
    used.push_back(f->column);
    fields.push_back(std::move(*f));
  }
  for (const Expression& a : aggregates) read_columns(a, used);

  // The grouping columns: the statement's GROUP BY, else the others.
  std::vector<ast::Identifier> groups;
  if (pivot.group) {
    const auto* group = pivot.group->get_if<K::GroupBy>();
    if (!group || group->all) return node;
    for (const Expression& g : group->expressions) {
      const auto* c = g.get_if<K::Column>();
      if (!c || c->table) return node;
      groups.push_back(c->name);
    }
  } else {
    for (const ast::Identifier& c : *columns)
      if (!listed(used, c)) groups.push_back(c);
  }

  Rec<K::Select> select;
  for (const ast::Identifier& g : groups) select.expressions.push_back(quoted_column(g));
  std::vector<std::size_t> at(fields.size(), 0);
  for (std::size_t n = 0; n < combinations; ++n) {
    std::optional<Expression> condition;
    std::string name;
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const Value& v = fields[i].values[at[i]];
      Expression eq = make_binary<K::Eq>(quoted_column(fields[i].column), Expression(v.literal));
      condition = condition ? make_and(std::move(*condition), std::move(eq)) : std::move(eq);
      name += (i ? "_" : "") + v.name;
    }
    for (const Expression& a : aggregates) {
      const auto* alias = a.get_if<K::Alias>();
      std::optional<Expression> value = over_matching(alias ? alias->this_ : a, Expression(*condition));
      if (!value) return node;
      ast::Alias out;
      out.this_ = std::move(*value);
      out.alias = make_identifier(alias ? name + "_" + alias->alias.name : name);
      out.alias.quoted = true;
      select.expressions.push_back(Expression::make<K::Alias>(std::move(out)));
    }
    // The next combination, the last column's values turning fastest.
    for (std::size_t i = fields.size(); i-- > 0;) {
      if (++at[i] < fields[i].values.size()) break;
      at[i] = 0;
    }
  }
  Expression source = std::move(pivot.this_);
  auto& sub = source.get<K::Subquery>();
  if (!sub.alias || sub.alias->name.empty()) sub.alias = make_identifier("_tarnwick_pivot_source");
  select.from.emplace();
  select.from->expressions.push_back(std::move(source));
  if (!groups.empty()) {
    select.group_by.emplace();
    for (const ast::Identifier& g : groups) select.group_by->expressions.push_back(quoted_column(g));
  }
  if (pivot.with) select.with = std::move(*pivot.with);
  if (statement) return Expression::make<K::Select>(std::move(select));
  Rec<K::Subquery> derived;
  derived.this_ = Expression::make<K::Select>(std::move(select));
  derived.alias = pivot.alias ? std::move(*pivot.alias) : make_identifier("_tarnwick_pivot");
  derived.alias_explicit_as = true;
  return Expression::make<K::Subquery>(std::move(derived));
}

}  // namespace

TW_PASS_ROW(rewrite_pivot_as_case_aggregates){
    .name = "rewrite_pivot_as_case_aggregates",
    .stage = Stage::WriteSide,
    .after = {"write_hex_of_numbers_for_sqlite", "shares the walk of the node rows before it"},
    .action = Action::Node,
    .write = DialectSet{DialectType::PostgreSQL, DialectType::MySQL, DialectType::SQLite, DialectType::Trino,
                        DialectType::Presto, DialectType::Athena, DialectType::Dune, DialectType::Hive},
    .node = node_row,
    .kinds = {K::Pivot},
    .shares_walk = true,
};

}  // namespace tarnwick
