// PostgreSQL's SQL/JSON JSON_ARRAY(...) came with version 16; the PostgreSQL
// written here is version 15's, which has JSON_BUILD_ARRAY only. Read in
// PostgreSQL, JSON_ARRAY drops NULL elements unless it says NULL ON NULL,
// where JSON_BUILD_ARRAY keeps them: the two agree under NULL ON NULL and
// where no element can be NULL (literals, booleans, nested constructors).
// Any other form (a NULL element dropped, RETURNING, STRICT, FORMAT JSON)
// has no version 15 call and is reported.
#include <string>
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/json_elements.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

bool keeps_nulls(const ast::JSONArray& a) {
  const auto* words = a.null_handling ? a.null_handling->get_if<K::Var>() : nullptr;
  return words != nullptr && words->this_ == "NULL ON NULL";
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  auto& a = node.get<K::JSONArray>();
  auto lacking = [&](std::string what) {
    return refuse("JSON_ARRAY " + std::move(what), std::string(dialect_name(c.write_kind())));
  };
  if (a.return_type || a.strict) return lacking("with RETURNING or STRICT");
  const bool keeps = keeps_nulls(a);
  for (const Expression& e : a.expressions) {
    if (e.is(K::JSONFormat)) return lacking("of a value FORMAT JSON");
    if (!keeps && !json_element_never_null(e))
      return lacking("dropping the NULL elements (ABSENT ON NULL) of values that may be NULL");
  }
  return make_named_function("JSON_BUILD_ARRAY", std::move(a.expressions));
}

}  // namespace

TW_PASS_ROW(write_postgres_json_array_as_build_array){
    .name = "write_postgres_json_array_as_build_array",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL},
    .write = DialectSet{D::PostgreSQL},
    .node = node_row,
    .kinds = {Kind::JSONArray},
};

}  // namespace tarnwick
