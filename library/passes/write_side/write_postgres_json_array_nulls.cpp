// PostgreSQL's SQL/JSON JSON_ARRAY(...) drops its NULL elements unless it
// says NULL ON NULL; the JSON_ARRAY of MySQL, SQLite and DuckDB keeps them
// and takes no NULL clause. Written there, NULL ON NULL is the target's call
// without the clause, and so is a call none of whose elements can be NULL
// (literals, booleans, nested constructors). A NULL element the source
// would drop has no call there and is reported.
#include <string>
#include <string_view>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/json_elements.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

Result<Expression> node_row(Expression node, const StatementContext& c) {
  auto& a = node.get<K::JSONArray>();
  if (a.return_type || a.strict) return node;
  const auto* words = a.null_handling ? a.null_handling->get_if<K::Var>() : nullptr;
  if (a.null_handling && !words) return node;
  const bool keeps = words != nullptr && word_equal(words->this_, "NULL ON NULL");
  if (!keeps) {
    for (const Expression& e : a.expressions) {
      if (!json_element_never_null(e))
        return refuse("JSON_ARRAY dropping the NULL elements (ABSENT ON NULL) of values that may be NULL",
                      std::string(dialect_name(c.write_kind())));
    }
  }
  a.null_handling.reset();
  return node;
}

}  // namespace

TW_PASS_ROW(write_postgres_json_array_nulls){
    .name = "write_postgres_json_array_nulls",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL},
    .write = DialectSet{D::MySQL, D::TiDB, D::SQLite, D::DuckDB},
    .node = node_row,
    .kinds = {Kind::JSONArray},
};

}  // namespace tarnwick
