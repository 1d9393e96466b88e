// Writing SQLite from PostgreSQL or DuckDB: their `->` and `->>` read a
// negative array position from the end (doc ->> -1 is the last element),
// where SQLite's arrows read a negative number as no position and give NULL.
// SQLite counts from the end in a path: doc ->> '$[#-1]'.
#include <string>
#include <utility>

#include "dialect_set.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Result<Expression> end_position(Expression node, const StatementContext&) {
  auto& j = *static_cast<ast::JsonExtractFunc*>(node.payload());
  if (!j.arrow_syntax) return node;
  const auto* neg = j.path.get_if<Kind::Neg>();
  if (!neg) return node;
  const std::string* digits = number_text(neg->this_);
  if (!digits || !all_digits(*digits)) return node;
  std::string path = "$[#-";
  path += *digits;
  path.push_back(']');
  j.path = make_string_literal(std::move(path));
  return node;
}

}  // namespace

TW_PASS_ROW(write_json_end_positions_for_sqlite){
    .name = "write_json_end_positions_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"write_text_array_json_paths_for_sqlite",
              "both can change a JsonExtract or JsonExtractScalar, from postgresql to sqlite"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL, DialectType::DuckDB},
    .write = DialectSet{DialectType::SQLite},
    .node = end_position,
    .kinds = {Kind::JsonExtract, Kind::JsonExtractScalar},
    .keeps_shape = true,
};

}  // namespace tarnwick
