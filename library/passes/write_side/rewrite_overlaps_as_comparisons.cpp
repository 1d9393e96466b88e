// (s1, e1) OVERLAPS (s2, e2) for MariaDB, DuckDB, SQLite, the Trino family and
// the Hive family, which read no OVERLAPS predicate: the comparisons of the
// periods' bounds that OVERLAPS defines (transforms/tsql/overlaps.h).
#include "dialect_set.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/tsql/overlaps.h"

namespace tarnwick {

namespace {

Result<Expression> node_row(Expression node, const StatementContext&) {
  return overlaps_callback(std::move(node));
}

}  // namespace

TW_PASS_ROW(rewrite_overlaps_as_comparisons){
    .name = "rewrite_overlaps_as_comparisons",
    .stage = Stage::WriteSide,
    .after = {"rewrite_date_bucket_for_tsql",
              "both can change an Overlaps, from any dialect to tsql or fabric"},
    .before = {"write_truth_values_as_numbers",
               "both can change an Overlaps, from any dialect but tsql, fabric to tsql, oracle or fabric"},
    .action = Action::Node,
    .write = DialectSet{DialectType::MySQL, DialectType::DuckDB, DialectType::SQLite, DialectType::Trino,
                        DialectType::Presto, DialectType::Athena, DialectType::Dune} |
             kHiveFamily,
    .node = node_row,
    .kinds = {Kind::Overlaps},
};

}  // namespace tarnwick
