// MySQL's JSON_TYPE(j) names the JSON type of j as OBJECT, ARRAY, INTEGER,
// DOUBLE, STRING, BOOLEAN or NULL. SQLite's names them by its own words
// (object, ..., real, text, true, false) and DuckDB's by its types (VARCHAR,
// BIGINT, UBIGINT): the target's name is written as MySQL's,
//   CASE JSON_TYPE(j) WHEN 'real' THEN 'DOUBLE' ... ELSE JSON_TYPE(j) END
// (the names the two have alike fall to the ELSE).
#include <algorithm>
#include <array>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

struct Name {
  std::string_view target;
  std::string_view mysql;
};

constexpr std::array kSqliteNames{
    Name{"object", "OBJECT"}, Name{"array", "ARRAY"},  Name{"integer", "INTEGER"}, Name{"real", "DOUBLE"},
    Name{"text", "STRING"},   Name{"true", "BOOLEAN"}, Name{"false", "BOOLEAN"},   Name{"null", "NULL"},
};

constexpr std::array kDuckdbNames{
    Name{"VARCHAR", "STRING"},
    Name{"BIGINT", "INTEGER"},
    Name{"UBIGINT", "INTEGER"},
};

struct Target {
  DialectType dialect;
  std::span<const Name> names;
};

constexpr std::array kTargets{
    Target{DialectType::SQLite, kSqliteNames},
    Target{DialectType::DuckDB, kDuckdbNames},
};

Result<Expression> node_row(Expression node, const StatementContext& c) {
  const auto* target = std::find_if(kTargets.begin(), kTargets.end(),
                                    [&](const Target& t) { return t.dialect == c.write_kind(); });
  if (target == kTargets.end()) return node;
  ast::Case named;
  named.operand = Expression(node);
  for (const Name& n : target->names)
    named.whens.emplace_back(make_string_literal(std::string(n.target)),
                             make_string_literal(std::string(n.mysql)));
  named.else_ = std::move(node);
  return Expression::make<K::Case>(std::move(named));
}

}  // namespace

TW_PASS_ROW(write_mysql_json_type_names){
    .name = "write_mysql_json_type_names",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::SQLite, DialectType::DuckDB},
    .node = node_row,
    .kinds = {Kind::JsonType},
};

}  // namespace tarnwick
