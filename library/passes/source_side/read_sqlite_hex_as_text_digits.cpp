// Reading SQLite for MySQL and DuckDB: SQLite's HEX(x) writes the digits of
// the bytes of x's text, a number's too (HEX(255) is '323535'), where
// MySQL's and DuckDB's HEX of a number writes the number's own digits
// ('FF'). A value that is not a text or blob literal is read through its
// text first: HEX(CAST(x AS BINARY)) for MySQL, whose binary cast keeps a
// blob's bytes and a text's, and HEX(CAST(x AS TEXT)) for DuckDB, which has
// no cast from a number to a blob (a blob column of unknown type reads as
// its escaped text there). HEX(NULL) is '' through the normalization.
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using DT = ast::DataType;

bool is_text_or_blob_literal(const Expression& x) {
  const auto* literal = x.get_if<Kind::Literal>();
  return literal && (std::holds_alternative<ast::Literal::String>(literal->value) ||
                     std::holds_alternative<ast::Literal::HexString>(literal->value));
}

Result<Expression> read_hex(Expression node, const StatementContext& c) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.args.size() != 1 || !word_equal(f.name, "HEX")) return node;
  Expression& x = f.args[0];
  if (x.is(Kind::Null) || is_text_or_blob_literal(x)) return node;
  const bool bytes = normalization_features(c.write_kind()).hex_reads_text_as_bytes;
  x = duckdb_build::cast(std::move(x), bytes ? DT{DT::VarBinary{}} : DT{DT::Text{}});
  return node;
}

}  // namespace

TW_PASS_ROW(read_sqlite_hex_as_text_digits){
    .name = "read_sqlite_hex_as_text_digits",
    .stage = Stage::SourceSide,
    .after = {"rewrite_math_domains_as_nulls", "both can change a Function, from sqlite to duckdb"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::MySQL, DialectType::DuckDB},
    .node = read_hex,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
