// Reading MySQL for DuckDB: MySQL's calls over the bytes of a text, which
// DuckDB's namesakes read over its characters or take as bytes only:
//
// - ORD(s): the first character's UTF-8 bytes as one number, the first the
//   most significant (ORD('Á') is 0xC381), 0 for '':
//   CASE WHEN s = '' THEN 0 ELSE CAST('0x' || HEX(ENCODE(LEFT(s, 1))) AS BIGINT) END
//   (DuckDB's ORD gives the code point);
// - OCTET_LENGTH(s): the count of bytes, DuckDB's STRLEN (its OCTET_LENGTH
//   takes bytes only);
// - TO_BASE64(s): the base64 text of s's bytes in lines of 76 characters,
//   as MySQL writes it: RTRIM(REGEXP_REPLACE(TO_BASE64(ENCODE(s)),
//   '(.{76})', '\1' || CHR(10), 'g'), CHR(10)) (DuckDB's takes bytes and
//   writes one line).
// MySQL reads the operand of ORD and TO_BASE64 as a text: an operand other
// than a string literal is written as CAST(s AS TEXT), so a number's
// digits are read as MySQL reads them.
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

Expression as_text(Expression s) {
  if (string_text(s)) return s;
  return cast(std::move(s), ast::DataType{ast::DataType::Text{}});
}

Expression first_character_bytes(Expression s) {
  s = as_text(std::move(s));
  Expression digits = call("HEX", call("ENCODE", call("LEFT", Expression(s), number(1))));
  Expression value = cast(paren(make_dpipe(make_string_literal("0x"), std::move(digits))),
                          ast::DataType{ast::DataType::BigInt{}});
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(make_binary<Kind::Eq>(std::move(s), make_empty_string_literal()), number(0));
  return searched_case(std::move(whens), std::move(value));
}

Expression base64_lines(Expression s) {
  Expression line_end = call("CHR", number(10));
  Expression wrapped = call("REGEXP_REPLACE", call("TO_BASE64", call("ENCODE", as_text(std::move(s)))),
                            make_string_literal("(.{76})"), make_dpipe(make_string_literal("\\1"), line_end),
                            make_string_literal("g"));
  return call("RTRIM", std::move(wrapped), std::move(line_end));
}

Result<Expression> spell(Expression node, const StatementContext&) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.args.size() != 1) return node;
  if (word_equal(f.name, "ORD")) return first_character_bytes(std::move(f.args[0]));
  if (word_equal(f.name, "OCTET_LENGTH")) return call("STRLEN", std::move(f.args[0]));
  if (word_equal(f.name, "TO_BASE64")) return base64_lines(std::move(f.args[0]));
  return node;
}

}  // namespace

TW_PASS_ROW(spell_mysql_byte_calls_for_duckdb){
    .name = "spell_mysql_byte_calls_for_duckdb",
    .stage = Stage::WriteSide,
    .after = {"distinct_on_rewrite", "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::DuckDB},
    .node = spell,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
