// DuckDB's and Snowflake's UNION [ALL] BY NAME match the branches' columns
// by name (case ignored), not by place: the result has the left branch's
// columns, then the right one's that the left lacks, and a branch without a
// column gives NULL for it. The other engines read no BY NAME (copied, it is
// a syntax error). Where every branch lists its columns by name (a column or
// an alias, no star), the branches are written in the result's order, with
// NULL AS name for a column a branch lacks, and the union is a plain one.
// Other branches (SELECT *, an unnamed expression, the same name twice,
// BY NAME ON (...), a column that only the last branch of a chain has) are
// reported.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

std::optional<std::string> projection_name(const Expression& p) {
  if (const auto* a = p.get_if<K::Alias>()) return a->alias.name;
  if (const auto* c = p.get_if<K::Column>()) return c->name.name;
  return std::nullopt;
}

std::optional<std::size_t> find_name(const std::vector<std::string>& names, const std::string& name) {
  for (std::size_t i = 0; i < names.size(); ++i)
    if (word_equal(names[i], name)) return i;
  return std::nullopt;
}

// The names of a SELECT's columns; none when one has no name of its own or
// a name comes twice.
std::optional<std::vector<std::string>> select_names(const Expression& query) {
  const auto* s = query.get_if<K::Select>();
  if (!s || s->expressions.empty()) return std::nullopt;
  std::vector<std::string> names;
  for (const Expression& p : s->expressions) {
    std::optional<std::string> name = projection_name(p);
    if (!name || find_name(names, *name)) return std::nullopt;
    names.push_back(std::move(*name));
  }
  return names;
}

// The columns of a query whose branches a rewrite before left in one
// order: its leftmost SELECT's.
std::optional<std::vector<std::string>> query_names(const Expression& query) {
  if (const auto* u = query.get_if<K::Union>()) return u->by_name ? std::nullopt : query_names(u->left);
  return select_names(query);
}

Expression null_named(const std::string& name) { return make_alias(Expression::unit(K::Null), name); }

// Every branch of a query whose branches share their names, given NULL
// columns for `extra` at the end.
void append_nulls(Expression& query, const std::vector<std::string>& extra) {
  if (auto* u = query.get_if<K::Union>()) {
    append_nulls(u->left, extra);
    append_nulls(u->right, extra);
    return;
  }
  auto& s = query.get<K::Select>();
  for (const std::string& name : extra) s.expressions.push_back(null_named(name));
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  auto& u = node.get<K::Union>();
  if (!u.by_name) return node;
  auto refuse = [&] {
    return tarnwick::refuse("UNION BY NAME of branches without named columns",
                            std::string(dialect_name(c.write_kind())));
  };
  if (!u.on_columns.empty()) return refuse();
  std::optional<std::vector<std::string>> left = query_names(u.left);
  std::optional<std::vector<std::string>> right = select_names(u.right);
  if (!left || !right) return refuse();
  std::vector<std::string> result = *left;
  std::vector<std::string> extra;
  for (const std::string& name : *right) {
    if (find_name(result, name)) continue;
    result.push_back(name);
    extra.push_back(name);
  }
  // A column of NULLs in a union of its own takes a type there (PostgreSQL's
  // text) that the later branch's values may not match.
  if (!extra.empty() && u.left.is(K::Union))
    return tarnwick::refuse("UNION BY NAME of a column that only a later branch of a chain has",
                            std::string(dialect_name(c.write_kind())));
  append_nulls(u.left, extra);
  auto& branch = u.right.get<K::Select>();
  std::vector<Expression> ordered;
  ordered.reserve(result.size());
  for (const std::string& name : result) {
    const std::optional<std::size_t> at = find_name(*right, name);
    ordered.push_back(at ? std::move(branch.expressions[*at]) : null_named(name));
  }
  branch.expressions = std::move(ordered);
  u.by_name = false;
  return node;
}

}  // namespace

TW_PASS_ROW(write_union_by_name){
    .name = "write_union_by_name",
    .stage = Stage::SourceSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB, DialectType::Snowflake},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::MySQL, DialectType::SQLite, DialectType::Hive,
                        DialectType::Spark, DialectType::Databricks, DialectType::Trino, DialectType::Presto,
                        DialectType::Athena},
    .node = node_row,
    .kinds = {K::Union},
};

}  // namespace tarnwick
