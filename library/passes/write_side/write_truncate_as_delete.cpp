// A TRUNCATE written for a target that has no such statement (SQLite's):
// a DELETE of every row of the table leaves the table as TRUNCATE does.
//   TRUNCATE TABLE t            -> DELETE FROM t
//   TRUNCATE ONLY t, TRUNCATE t *  -> DELETE FROM t (no table there has
//                                  descendants)
//   TRUNCATE t CONTINUE IDENTITY, TRUNCATE t RESTRICT -> DELETE FROM t
// What a DELETE of one table cannot say is reported: several tables (one
// statement is written for each statement read), RESTART IDENTITY (a
// DELETE leaves the counters of AUTOINCREMENT columns as they were),
// CASCADE (the tables that refer to it keep their rows), a partition, a
// cluster, IF EXISTS and TRUNCATE DATABASE.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dialects/mod.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "generator/core/features.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

bool truncate_missing(DialectType, DialectType write) { return generator_features(write).truncate_missing; }

bool same_part(const std::optional<ast::Identifier>& a, const std::optional<ast::Identifier>& b) {
  if (!a || !b) return !a && !b;
  return a->name == b->name && a->quoted == b->quoted;
}

// The same table, written the same way (another schema is another table).
bool same_table(const ast::TableRef& a, const ast::TableRef& b) {
  return a.name.name == b.name.name && a.name.quoted == b.name.quoted && same_part(a.schema, b.schema) &&
         same_part(a.catalog, b.catalog);
}

// What of the TRUNCATE a DELETE of its table cannot say; empty when nothing.
std::string_view beyond_delete(const ast::Truncate& t) {
  if (t.target == ast::TruncateTarget::Database) return "TRUNCATE DATABASE";
  // TRUNCATE t * names the table again, with its descendants.
  const bool star_only =
      t.extra_tables.size() == 1 && t.extra_tables[0].star && same_table(t.extra_tables[0].table, t.table);
  if (!t.extra_tables.empty() && !star_only) return "TRUNCATE of several tables";
  if (t.identity == ast::TruncateIdentity::Restart) return "TRUNCATE ... RESTART IDENTITY";
  if (t.cascade) return "TRUNCATE ... CASCADE";
  if (t.partition) return "TRUNCATE of a partition";
  if (t.on_cluster) return "TRUNCATE ... ON CLUSTER";
  if (t.if_exists) return "TRUNCATE ... IF EXISTS";
  return {};
}

Result<Expression> as_delete(Expression node, const StatementContext& c) {
  auto& t = node.get<K::Truncate>();
  if (const std::string_view what = beyond_delete(t); !what.empty())
    return refuse(std::string(what), std::string(dialect_name(c.write_kind())));
  ast::Delete del;
  del.table = std::move(t.table);
  del.table.only = false;
  return Expression::make<K::Delete>(std::move(del));
}

}  // namespace

TW_PASS_ROW(write_truncate_as_delete){
    .name = "write_truncate_as_delete",
    .stage = Stage::WriteSide,
    .after = {"drop_only_table_flags",
              "both can change a Truncate, from postgresql to hive, spark, tsql and 2 more"},
    .action = Action::Node,
    .relation = Relation::Different,
    .pair = truncate_missing,
    .node = as_delete,
    .kinds = {K::Truncate},
};

}  // namespace tarnwick
