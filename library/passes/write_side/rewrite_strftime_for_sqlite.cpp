// Writing SQLite, whose STRFTIME takes the format first, from a dialect
// whose STRFTIME(d, format) takes the date first: the arguments change
// places. SQLite knows fewer codes (%Y %m %d %H %M %S %j); a format with
// another code, or one that is not a literal, is reported.
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using D = DialectType;

bool sqlite_codes_only(std::string_view format) {
  constexpr std::string_view kCodes = "YmdHMSj%";
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    if (++i == format.size() || kCodes.find(format[i]) == std::string_view::npos) return false;
  }
  return true;
}

Result<Expression> format_first(Expression node, const StatementContext& c) {
  ast::Function& f = node.get<Kind::Function>();
  if (f.args.size() != 2 || !word_equal(f.name, "strftime")) return node;
  const auto* lit = f.args[1].get_if<Kind::Literal>();
  const auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  if (!text || !sqlite_codes_only(text->_0)) {
    return Error::unsupported(text ? "STRFTIME with the format '" + text->_0 + "'"
                                   : std::string("STRFTIME with a non-literal format"),
                              std::string(dialect_name(c.write_kind())));
  }
  std::swap(f.args[0], f.args[1]);
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_strftime_for_sqlite){
    .name = "rewrite_strftime_for_sqlite",
    .stage = Stage::WriteSide,
    .step = 245,
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL, D::Redshift, D::DuckDB},
    .write = DialectSet{D::SQLite},
    .node = format_first,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
