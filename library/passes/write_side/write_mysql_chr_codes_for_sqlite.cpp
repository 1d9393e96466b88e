// MySQL's CHR(n) reads n as an integer rounded half away from zero (a text
// by the number it starts with, 0 for none) and gives NULL for a negative
// one; SQLite's CHAR truncates n and writes a replacement character for a
// negative one. Written for SQLite as
//   CASE WHEN ROUND(n) >= 0 THEN CHAR(ROUND(n)) END
// (SQLite's ROUND rounds half away from zero and reads a text as MySQL
// does); a whole number literal that is not negative is CHAR(n).
#include <cstdint>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/node_text.h"
#include "expressions/nodes.h"
#include "transforms/pass_row.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

Expression rounded(Expression e) { return make_named_function("ROUND", make_expression_list(std::move(e))); }

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& call = node.get<K::Function>();
  if (call.quoted || !call.qualified_name.empty() || call.args.size() != 1) return node;
  if (UpperKey(call.name).view() != "CHR") return node;
  Expression& code = call.args[0];
  if (const auto n = number_literal_value(code); n && *n >= 0)
    return make_named_function("CHAR", make_expression_list(std::move(code)));
  Expression not_negative =
      make_binary<K::Gte>(rounded(Expression(code)), make_number_literal(std::int64_t{0}));
  Expression character = make_named_function("CHAR", make_expression_list(rounded(std::move(code))));
  ast::Case c;
  c.whens.emplace_back(std::move(not_negative), std::move(character));
  return Expression::make<K::Case>(std::move(c));
}

}  // namespace

TW_PASS_ROW(write_mysql_chr_codes_for_sqlite){
    .name = "write_mysql_chr_codes_for_sqlite",
    .stage = Stage::WriteSide,
    .step = 205,
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::SQLite},
    .node = node_row,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
