// Reading SQLite for PostgreSQL: HEX(x) writes the upper-case hexadecimal
// digits of the bytes of x, a blob's own bytes and any other value's text
// in UTF-8 (a number's digits too: HEX(12) is '3132'), and '' for NULL.
// PostgreSQL's TO_HEX takes integers only; the bytes are ENCODE's:
//
//   COALESCE(CASE WHEN CAST(PG_TYPEOF(x) AS TEXT) IN ('bytea')
//     THEN UPPER(ENCODE(CAST(CAST(x AS TEXT) AS BYTEA), 'hex'))
//     ELSE UPPER(ENCODE(CONVERT_TO(CAST(x AS TEXT), 'UTF8'), 'hex')) END, '')
//
// (each branch reads x through its text, so both take a value of any type;
// a bytea's text is its escaped form, which reads back as the same bytes).
// A string literal is a text: its branch is known.
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;
using DT = ast::DataType;

Expression upper_hex(Expression bytes) {
  ast::UnaryFunc u;
  u.this_ = call("ENCODE", std::move(bytes), make_string_literal("hex"));
  return Expression::make<Kind::Upper>(std::move(u));
}

Expression text_digits(Expression text) {
  return upper_hex(call("CONVERT_TO", std::move(text), make_string_literal("UTF8")));
}

Expression empty_for_null(Expression digits) {
  std::vector<Expression> either;
  either.push_back(std::move(digits));
  either.push_back(make_string_literal(""));
  return make_coalesce(std::move(either));
}

Result<Expression> read_hex(Expression node, const StatementContext&) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.args.size() != 1 || !word_equal(f.name, "HEX")) return node;
  Expression& x = f.args[0];
  if (x.is(Kind::Null)) return make_string_literal("");
  if (string_text(x)) return text_digits(std::move(x));
  std::vector<Expression> bytea;
  bytea.push_back(make_string_literal("bytea"));
  Expression is_blob = make_in(cast(call("PG_TYPEOF", Expression(x)), DT{DT::Text{}}), std::move(bytea));
  Expression blob = upper_hex(cast(cast(Expression(x), DT{DT::Text{}}), DT{DT::VarBinary{}}));
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(std::move(is_blob), std::move(blob));
  return empty_for_null(searched_case(std::move(whens), text_digits(cast(std::move(x), DT{DT::Text{}}))));
}

}  // namespace

TW_PASS_ROW(read_sqlite_hex_for_postgres){
    .name = "read_sqlite_hex_for_postgres",
    .stage = Stage::SourceSide,
    .after = {"check_string_to_array_without_arrays",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = read_hex,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
