// Writing a target without SQLite's index hints: a table's INDEXED BY name
// and NOT INDEXED are dropped. They steer the plan only (SQLite fails the
// statement when the index cannot serve it, and otherwise returns the same
// rows), and every other target refuses them as written, so no level
// refuses the drop; under warn it is noted. Every reader reads them; SQLite
// and generic, which keeps every construct it reads, are written them as
// read.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "passes/driver.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

constexpr DialectSet kHintsKept{D::Generic, D::SQLite};

// Drops each hint with the index name that follows an INDEXED BY marker.
Result<Expression> node_row(Expression node, const StatementContext& context) {
  auto* table = node.get_if<K::Table>();
  if (table == nullptr || !holds_sqlite_index_hint(table->hints)) return untouched(std::move(node));
  std::vector<Expression> kept;
  kept.reserve(table->hints.size());
  for (std::size_t i = 0; i < table->hints.size(); ++i) {
    switch (sqlite_index_hint(table->hints[i])) {
      case SqliteIndexHint::IndexedBy:
        ++i;
        break;
      case SqliteIndexHint::IndexedByText:
      case SqliteIndexHint::NotIndexed:
        break;
      case SqliteIndexHint::None:
        kept.push_back(std::move(table->hints[i]));
        break;
    }
  }
  table->hints = std::move(kept);
  if (context.gathers_notes()) {
    add_note(context, "index hint dropped for " + std::string(dialect_name(context.write_kind())) +
                          ": it steers the plan only");
  }
  return node;
}

}  // namespace

TW_PASS_ROW(drop_sqlite_index_hints){
    .name = "drop_sqlite_index_hints",
    .stage = Stage::WriteSide,
    .after = {"write_truth_values_as_numbers",
              "both can change a Table, from any dialect but tsql, fabric to tsql, oracle or fabric"},
    .action = Action::Node,
    .write = DialectSet::all().without(kHintsKept),
    .node = node_row,
    .kinds = {K::Table},
    // What is known of a statement counts these hints as an index hint, so
    // a statement without one skips the row.
    .needs = KindSet{K::IndexTableHint},
};

}  // namespace tarnwick
