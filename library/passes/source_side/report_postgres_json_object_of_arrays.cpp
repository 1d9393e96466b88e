// PostgreSQL's JSON_OBJECT(texts) and JSON_OBJECT(keys, values) build an
// object of text values from a text array (a flat list of keys and values,
// or a list of pairs) or from an array of keys and one of values; the
// parser keeps them as a call of that name (the key/value form is a
// JsonObject). The other targets' JSON_OBJECT reads its arguments as a
// key/value list, so the call copied there would build another object:
// it is reported.
#include <string>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext& c) {
  const auto& f = node.get<K::Function>();
  if (f.quoted || !f.qualified_name.empty() || !word_equal(f.name, "JSON_OBJECT")) return node;
  const std::string what = f.args.size() == 1 ? "JSON_OBJECT of a text array of keys and values"
                                              : "JSON_OBJECT of an array of keys and an array of values";
  return refuse(what, std::string(dialect_name(c.write_kind())));
}

}  // namespace

TW_PASS_ROW(report_postgres_json_object_of_arrays){
    .name = "report_postgres_json_object_of_arrays",
    .stage = Stage::SourceSide,
    .after = {"rewrite_postgres_cot_at_zero",
              "both can change a Function, from postgresql to mysql, duckdb or sqlite"},
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL},
    .write = DialectSet::all().without(kPostgresFamily),
    .node = node_row,
    .kinds = {K::Function},
    .keeps_shape = true,
};

}  // namespace tarnwick
