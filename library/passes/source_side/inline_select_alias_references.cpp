// A bare name in WHERE, GROUP BY or HAVING that names a select item's alias
// is read by each dialect in its own way (its row's alias readings): as a
// column of the sources only, as the alias where no source column has the
// name, or as the alias before any column. Where the source reads the alias
// and the target may read something else, the reference becomes the
// aliased expression: SELECT LENGTH(s) AS n FROM t WHERE n > 2 is written
// WHERE (LENGTH(s)) > 2 for PostgreSQL. Where the source reads a column
// that the target would take for the alias, the column is qualified by its
// one source; with more sources it cannot be named, and is refused.
//
// Without a schema the columns of a table are not known. A name is taken
// for a column where the query itself shows one: an item's expression or a
// join condition reads it bare, a reference qualifies it, or a join's USING
// lists it. Elsewhere it is taken for the alias, which is what a source
// that reads columns first means when the query runs at all on a target
// that sees no alias. A later select item's name of an earlier item's alias
// is read the same way, where the source reads it so.
#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_type.h"
#include "dialects/query_readings.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "stack.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/aggregate_kinds.h"
#include "tree/subtree_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

bool same_name(const ast::Identifier& a, const ast::Identifier& b) {
  if (a.quoted || b.quoted) return a.name == b.name;
  return word_equal(a.name, b.name);
}

struct SelectAlias {
  const ast::Identifier* name;
  const Expression* expression;
  std::size_t position;  // 1-based
  bool repeated;         // another item has the same alias
};

std::vector<SelectAlias> select_aliases(const ast::Select& s) {
  std::vector<SelectAlias> out;
  for (std::size_t i = 0; i < s.expressions.size(); ++i) {
    const Expression& item = s.expressions[i];
    if (const auto* a = item.get_if<K::Alias>()) {
      bool repeated = false;
      for (SelectAlias& earlier : out) {
        if (same_name(*earlier.name, a->alias)) earlier.repeated = repeated = true;
      }
      out.push_back({&a->alias, &a->this_, i + 1, repeated});
    }
  }
  return out;
}

const SelectAlias* alias_named(const std::vector<SelectAlias>& aliases, const ast::Identifier& name) {
  for (const SelectAlias& a : aliases) {
    if (same_name(*a.name, name)) return a.repeated ? nullptr : &a;
  }
  return nullptr;
}

// The column references of an expression at this SELECT's level: those of
// nested queries are theirs.
template <class F>
void each_level_column(const Expression& e, F&& f) {
  walk_tree(e, [&](const Expression& node) {
    if (is_query_or_subquery(node)) return WalkStep::SkipChildren;
    if (const auto* column = node.get_if<K::Column>()) f(*column);
    return WalkStep::Continue;
  });
}

// The names the query shows to be columns of its sources.
struct KnownColumns {
  std::vector<ast::Identifier> names;
  bool has(const ast::Identifier& name) const {
    for (const ast::Identifier& n : names) {
      if (same_name(n, name)) return true;
    }
    return false;
  }
};

KnownColumns known_columns(const ast::Select& s, const std::vector<SelectAlias>& aliases) {
  KnownColumns known;
  const auto bare_or_qualified = [&](const ast::Column& column) {
    if (column.name.name != "*") known.names.push_back(column.name);
  };
  const auto qualified = [&](const ast::Column& column) {
    if (column.table && column.name.name != "*") known.names.push_back(column.name);
  };
  // An item reads the columns of the sources (a later item's bare name may
  // be an earlier alias where the source reads those).
  for (std::size_t i = 0; i < s.expressions.size(); ++i) {
    each_level_column(s.expressions[i], [&](const ast::Column& column) {
      if (column.table) return bare_or_qualified(column);
      for (const SelectAlias& a : aliases) {
        if (a.position <= i && same_name(*a.name, column.name)) return;
      }
      bare_or_qualified(column);
    });
  }
  for (const ast::Join& join : s.joins) {
    if (join.on) each_level_column(*join.on, bare_or_qualified);
    for (const ast::Identifier& name : join.using_) known.names.push_back(name);
  }
  if (s.where_clause) each_level_column(s.where_clause->this_, qualified);
  if (s.group_by) {
    for (const Expression& e : s.group_by->expressions) each_level_column(e, qualified);
  }
  if (s.having) each_level_column(s.having->this_, qualified);
  return known;
}

// The name that qualifies a column of the SELECT's one source: its alias or
// its table's name; none with joins or a source of another kind.
std::optional<ast::Identifier> sole_source_name(const ast::Select& s) {
  if (!s.joins.empty() || !s.from || s.from->expressions.size() != 1) return std::nullopt;
  const Expression& source = s.from->expressions.front();
  if (const auto* table = source.get_if<K::Table>()) {
    if (table->alias) return *table->alias;
    if (table->schema || table->catalog) return std::nullopt;
    return table->name;
  }
  if (const auto* sub = source.get_if<K::Subquery>(); sub && sub->alias) return *sub->alias;
  return std::nullopt;
}

Expression grouped(const Expression& e) {
  ast::Paren p;
  p.this_ = e;
  return Expression::make<K::Paren>(std::move(p));
}

bool holds_aggregate(const Expression& e) {
  return walk_tree(e, [](const Expression& node) {
    if (is_query_or_subquery(node)) return WalkStep::SkipChildren;
    return is_aggregate_kind(node) ? WalkStep::Stop : WalkStep::Continue;
  });
}

bool is_plain_constant(const Expression& e) { return e.is(K::Literal) || e.is(K::Boolean) || e.is(K::Null); }

enum class Clause { Where, GroupBy, Having };

struct ClauseRewrite {
  const std::vector<SelectAlias>& aliases;
  const KnownColumns& known;
  const std::optional<ast::Identifier>& source_name;
  AliasReading read;
  AliasReading write;
  Clause clause;
  std::string_view target;
  bool changed = false;
  bool dropped = false;  // the GROUP BY item is a constant's alias

  // Whether the source reads `name` as the alias, and whether the target
  // surely does too (a target that reads columns first may meet a column
  // of that name the query does not show).
  // An aggregate's alias inside an aggregate's argument would nest the two:
  // the name is a column there.
  bool source_reads_alias(const ast::Identifier& name, const SelectAlias& alias, bool in_aggregate) const {
    if (in_aggregate && holds_aggregate(*alias.expression)) return false;
    return read == AliasReading::AliasesFirst || (read == AliasReading::ColumnsFirst && !known.has(name));
  }
  bool target_reads_alias() const { return write == AliasReading::AliasesFirst; }

  Status column(Expression& node, bool whole_item, bool in_aggregate) {
    const auto& column = node.get<K::Column>();
    if (column.table) return {};
    const SelectAlias* alias = alias_named(aliases, column.name);
    if (!alias) return {};
    if (source_reads_alias(column.name, *alias, in_aggregate)) {
      if (target_reads_alias()) return {};
      if (clause == Clause::GroupBy && whole_item && is_plain_constant(*alias->expression)) {
        // A constant in its place would be read as a position, or refused:
        // beside other keys, a constant key groups nothing.
        dropped = true;
      } else {
        node = grouped(*alias->expression);
      }
      changed = true;
      return {};
    }
    // The source reads a column that the target takes for the alias.
    if (!target_reads_alias()) return {};
    if (!source_name) {
      return refuse("a column named like a select alias, read as the alias by the target",
                    std::string(target));
    }
    ast::Column qualified = column;
    qualified.table = *source_name;
    node = Expression::make<K::Column>(std::move(qualified));
    changed = true;
    return {};
  }

  Status visit(Expression& e, bool whole_item, bool in_aggregate) {
    return stack::grow_stack([&]() -> Status {
      if (e.is(K::Column)) return column(e, whole_item, in_aggregate);
      if (is_query_or_subquery(e)) return {};
      const bool aggregate = in_aggregate || is_aggregate_kind(e);
      std::vector<Expression*> children;
      collect_children_mut(e, children);
      for (Expression* child : children) TW_CHECK(visit(*child, false, aggregate));
      return {};
    });
  }
};

// Whether `e` names an alias of `aliases` by a bare name at this select's
// level (the names a clause's rewrite looks at): a clause that names none
// is left as it stands.
bool names_an_alias(const Expression& e, const std::vector<SelectAlias>& aliases) {
  return walk_tree(e, [&](const Expression& node) {
    if (is_query_or_subquery(node)) return WalkStep::SkipChildren;
    const auto* column = node.get_if<K::Column>();
    return column && !column->table && alias_named(aliases, column->name) ? WalkStep::Stop
                                                                          : WalkStep::Continue;
  });
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  const QueryReadings& read = query_readings(c.read_kind());
  const QueryReadings& write = query_readings(c.write_kind());
  auto& s = node.get<K::Select>();
  bool where = s.where_clause && read.where_aliases != write.where_aliases;
  bool group = s.group_by && read.group_by_aliases != write.group_by_aliases;
  bool having = s.having && read.having_aliases != write.having_aliases;
  const bool items = s.expressions.size() > 1 && read.select_list_aliases != write.select_list_aliases;
  if (!where && !group && !having && !items) return untouched(std::move(node));
  const std::vector<SelectAlias> aliases = select_aliases(s);
  if (aliases.empty()) return untouched(std::move(node));
  bool items_changed = false;
  if (items) {
    // Item by item, each seeing the aliases of the items before it, already
    // rewritten: SELECT 1 AS a, a + 1 AS b, b * 2 becomes 1, (1) + 1, ((1) + 1) * 2.
    const KnownColumns known = known_columns(s, aliases);
    const std::optional<ast::Identifier> no_source;
    const std::string_view target = dialect_name(c.write_kind());
    for (std::size_t i = 1; i < s.expressions.size(); ++i) {
      std::vector<SelectAlias> earlier;
      for (const SelectAlias& a : aliases) {
        if (a.position <= i) earlier.push_back(a);
      }
      if (earlier.empty() || !names_an_alias(s.expressions[i], earlier)) continue;
      ClauseRewrite rw{earlier,       known, no_source, read.select_list_aliases, write.select_list_aliases,
                       Clause::Where, target};
      Expression& item = s.expressions[i];
      Expression* value = item.is(K::Alias) ? &item.get<K::Alias>().this_ : &item;
      TW_CHECK(rw.visit(*value, false, false));
      items_changed = items_changed || rw.changed;
    }
  }
  // A clause that names no alias is not copied for its rewrite.
  where = where && names_an_alias(s.where_clause->this_, aliases);
  group = group && std::any_of(s.group_by->expressions.begin(), s.group_by->expressions.end(),
                               [&](const Expression& e) { return names_an_alias(e, aliases); });
  having = having && names_an_alias(s.having->this_, aliases);
  if (!where && !group && !having) return items_changed ? std::move(node) : untouched(std::move(node));
  const KnownColumns known = known_columns(s, aliases);
  const std::optional<ast::Identifier> source_name = sole_source_name(s);
  bool changed = false;
  const std::string_view target = dialect_name(c.write_kind());
  const auto rewrite = [&](Expression& e, AliasReading r, AliasReading w, Clause clause,
                           bool whole_item) -> Result<bool> {
    ClauseRewrite rw{aliases, known, source_name, r, w, clause, target};
    TW_CHECK(rw.visit(e, whole_item, false));
    changed = changed || rw.changed || rw.dropped;
    return rw.dropped;
  };
  // The clauses are rewritten on copies of their own (the rest of the
  // select is only read), so that a refusal leaves the node as it came.
  std::optional<ast::Where> where_copy;
  std::optional<ast::GroupBy> group_copy;
  std::optional<ast::Having> having_copy;
  if (where) {
    where_copy = *s.where_clause;
    TW_CHECK(rewrite(where_copy->this_, read.where_aliases, write.where_aliases, Clause::Where, false));
  }
  if (group) {
    group_copy = *s.group_by;
    std::vector<Expression> kept;
    for (Expression& e : group_copy->expressions) {
      TW_TRY(const bool dropped,
             rewrite(e, read.group_by_aliases, write.group_by_aliases, Clause::GroupBy, true));
      if (!dropped) kept.push_back(std::move(e));
    }
    if (kept.empty() && !group_copy->expressions.empty()) {
      return refuse("GROUP BY of nothing but a constant's alias", std::string(target));
    }
    group_copy->expressions = std::move(kept);
  }
  if (having) {
    having_copy = *s.having;
    TW_CHECK(rewrite(having_copy->this_, read.having_aliases, write.having_aliases, Clause::Having, false));
  }
  if (!changed) return items_changed ? std::move(node) : untouched(std::move(node));
  if (where_copy) s.where_clause = std::move(where_copy);
  if (group_copy) s.group_by = std::move(group_copy);
  if (having_copy) s.having = std::move(having_copy);
  return node;
}

// The statements the pair's readings set apart: a select alias where WHERE
// or GROUP BY is read otherwise (the facts count no GROUP BY), a HAVING
// where only that clause is; none where every clause is read alike.
PairWork clauses_read_apart(DialectType read_dialect, DialectType write_dialect) {
  const QueryReadings& read = query_readings(read_dialect);
  const QueryReadings& write = query_readings(write_dialect);
  PairWork out;
  if (read.where_aliases != write.where_aliases || read.group_by_aliases != write.group_by_aliases ||
      read.select_list_aliases != write.select_list_aliases) {
    out.kinds.add(K::Alias);
  } else if (read.having_aliases != write.having_aliases) {
    out.kinds.add(K::Having);
  }
  return out;
}

}  // namespace

TW_PASS_ROW(inline_select_alias_references){
    .name = "inline_select_alias_references",
    .stage = Stage::SourceSide,
    .after = {{"count_duckdb_table_series_from_zero",
               "both can change a Select, from duckdb to mysql or sqlite"},
              {"mark_self_naming_ctes_recursive",
               "both can change a Select, from sqlite to any dialect but sqlite"}},
    .action = Action::Node,
    // The sources whose rows read a select alias in some clause.
    .read = DialectSet{DialectType::PostgreSQL, DialectType::MySQL, DialectType::SQLite, DialectType::DuckDB,
                       DialectType::Snowflake, DialectType::BigQuery, DialectType::Spark,
                       DialectType::Databricks, DialectType::Redshift},
    .relation = Relation::Different,
    .node = node_row,
    .kinds = {Kind::Select},
    // A select without an aliased item has no alias to read.
    .needs = {Kind::Alias},
    .pair_work = clauses_read_apart,
};

}  // namespace tarnwick
