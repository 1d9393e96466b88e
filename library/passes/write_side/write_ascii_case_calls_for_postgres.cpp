// SQLite's UPPER and LOWER change the ASCII letters only ('Zoë' is 'ZOë');
// PostgreSQL's follow the database's character type and change every
// letter of a UTF-8 database. Written for PostgreSQL they are TRANSLATE
// over the 26 ASCII letters, which gives SQLite's text on any database.
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/common/unary_func.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

constexpr std::string_view kLower = "abcdefghijklmnopqrstuvwxyz";
constexpr std::string_view kUpper = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

Result<Expression> node_row(Expression node, const StatementContext&) {
  const bool upper = node.is(K::Upper);
  auto& f = upper ? node.get<K::Upper>() : node.get<K::Lower>();
  std::string_view from = upper ? kLower : kUpper;
  std::string_view to = upper ? kUpper : kLower;
  return make_named_function("TRANSLATE", {std::move(f.this_), make_string_literal(std::string(from)),
                                           make_string_literal(std::string(to))});
}

}  // namespace

TW_PASS_ROW(write_ascii_case_calls_for_postgres){
    .name = "write_ascii_case_calls_for_postgres",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = node_row,
    .kinds = {Kind::Upper, Kind::Lower},
};

}  // namespace tarnwick
