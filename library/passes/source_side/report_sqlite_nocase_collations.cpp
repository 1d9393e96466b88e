// SQLite's COLLATE NOCASE outside a comparison (an ORDER BY key, a GROUP
// BY, an IN list, a projection read by an outer comparison): the other
// engines but DuckDB, which has a NOCASE collation of its own, have no
// collation of that name and the comparison rows leave it, so it is
// reported.
#include <string>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

Result<Expression> node_row(Expression node, const StatementContext& c) {
  if (!word_equal(node.get<K::Collation>().collation, "NOCASE")) return node;
  return refuse("COLLATE NOCASE", std::string(dialect_name(c.write_kind())));
}

}  // namespace

TW_PASS_ROW(report_sqlite_nocase_collations){
    .name = "report_sqlite_nocase_collations",
    .stage = Stage::SourceSide,
    .after = {"write_sqlite_nocase_comparisons", "the comparisons have lost their NOCASE by then"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet::all().without(DialectSet{DialectType::SQLite, DialectType::DuckDB}),
    .node = node_row,
    .kinds = {K::Collation},
    .keeps_shape = true,
};

}  // namespace tarnwick
