// Reading PostgreSQL for MySQL: encode(bytes, 'hex') is the lower-case hex
// of the bytes: the source's HEX, which the call rules write in lower case
// (LOWER(HEX(bytes))). MySQL's own ENCODE(text, key) is a
// cipher, so the call is never copied: another format is reported.
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

Result<Expression> spell_encode(Expression node, const StatementContext& context) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || !word_equal(f.name, "ENCODE")) return node;
  const std::string* format = f.args.size() == 2 ? string_text(f.args[1]) : nullptr;
  if (!format || !word_equal(*format, "hex"))
    return Error::unsupported("ENCODE to a format other than 'hex'",
                              std::string(dialect_name(context.write_kind())));
  return call("HEX", std::move(f.args[0]));
}

}  // namespace

TW_PASS_ROW(spell_postgres_encode_for_mysql){
    .name = "spell_postgres_encode_for_mysql",
    .stage = Stage::SourceSide,
    .after = {"rewrite_duckdb_nan_results_for_postgres", "shares the walk of the node rows before it"},
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .node = spell_encode,
    .kinds = {Kind::Function},
    .shares_walk = true,
};

}  // namespace tarnwick
