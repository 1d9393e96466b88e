// Writing SQLite, whose STRFTIME takes the format first, from a dialect
// whose STRFTIME(d, format) takes the date first: the arguments change
// places. SQLite knows fewer codes (%Y %m %d %H %M %S %j); the ISO year and
// week (%G, %V) are written by `strftime_with_iso_week_pieces`. A format
// with another code, or one that is not a literal, is reported.
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/sqlite/date_parts.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> format_first(Expression node, const StatementContext& c) {
  ast::Function& f = node.get<Kind::Function>();
  if (f.args.size() != 2 || !word_equal(f.name, "strftime")) return node;
  const auto* lit = f.args[1].get_if<Kind::Literal>();
  const auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  if (!text || !sqlite_iso_week_codes_only(text->_0)) {
    return refuse(text ? "STRFTIME with the format '" + text->_0 + "'"
                       : std::string("STRFTIME with a non-literal format"),
                  std::string(dialect_name(c.write_kind())));
  }
  if (text->_0.find("%G") == std::string::npos && text->_0.find("%V") == std::string::npos) {
    std::swap(f.args[0], f.args[1]);
    return node;
  }
  return strftime_with_iso_week_pieces(text->_0, f.args[0]);
}

}  // namespace

TW_PASS_ROW(rewrite_strftime_for_sqlite){
    .name = "rewrite_strftime_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"rewrite_interval_date_arithmetic_for_sqlite",
              "both can change a Function, from postgresql or duckdb to sqlite"},
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL, D::Redshift, D::DuckDB},
    .write = DialectSet{D::SQLite},
    .node = format_first,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
