// Writing PostgreSQL's doc #>> '{a,b}' for TiDB: the path text is no
// JSONPath, and TiDB reads MySQL's. The extraction is written as it is for
// MySQL: JSON_EXTRACT at the keys' JSONPath (a number element chosen as a
// position of an array or a key of an object by the type of the value
// there), NULL for a JSON null, where JSON_UNQUOTE gives 'null'; a NULL
// element gives NULL. The key of an arrow (doc -> 'a', doc ->> 'a') is
// MySQL's $.a. What has no such form is reported.
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "error.h"
#include "expressions/nodes/json_functions.h"
#include "transforms/mysql/foreign_calls.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> text_array_as_mysql_path(Expression node, const StatementContext& c) {
  const auto& j =
      node.is(Kind::JsonExtract) ? node.get<Kind::JsonExtract>() : node.get<Kind::JsonExtractScalar>();
  if (!j.hash_arrow_syntax && !j.arrow_syntax) return node;
  Result<Expression> written = rewrite_foreign_construct_for_mysql(std::move(node));
  // What MySQL's form refuses is refused for TiDB.
  if (!written.ok() && written.error().kind == ErrorKind::Unsupported)
    written.error().dialect = std::string(dialect_name(c.write_kind()));
  return written;
}

}  // namespace

TW_PASS_ROW(write_json_arrow_paths_for_tidb){
    .name = "write_json_arrow_paths_for_tidb",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .write = DialectSet{DialectType::TiDB},
    .relation = Relation::Different,
    .node = text_array_as_mysql_path,
    .kinds = {Kind::JsonExtract, Kind::JsonExtractScalar},
};

}  // namespace tarnwick
