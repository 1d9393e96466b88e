// Reading PostgreSQL's string_to_array for a target without arrays (MySQL,
// SQLite): there is no value to split into, and the call would be written
// as a function the target does not have; it is reported.
#include <string>

#include "dialect_set.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> reported(Expression node, const StatementContext& c) {
  const ast::Function& f = node.get<Kind::Function>();
  if (!word_equal(f.name, "string_to_array")) return node;
  return refuse("string_to_array (arrays)", std::string(dialect_name(c.write_kind())));
}

}  // namespace

TW_PASS_ROW(check_string_to_array_without_arrays){
    .name = "check_string_to_array_without_arrays",
    .stage = Stage::SourceSide,
    .after = {{"keep_postgres_to_hex_of_negative_integers",
               "both can change a Function, from postgresql to mysql"},
              {"round_integer_casts_for_sqlite", "both can change a Function, from postgresql to sqlite"}},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = DialectSet{DialectType::MySQL, DialectType::SQLite},
    .node = reported,
    .kinds = {Kind::Function},
    .keeps_shape = true,
};

}  // namespace tarnwick
