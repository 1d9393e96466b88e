// MySQL's CHR(n) reads n as an integer rounded half away from zero (a text
// by the number it starts with, 0 for none) and gives NULL for a negative
// one; SQLite's CHAR truncates n and writes a replacement character for a
// negative one, DuckDB's CHR takes an INTEGER only. Written as
//   CASE WHEN ROUND(n) >= 0 THEN CHAR(ROUND(n)) END
// (SQLite's and DuckDB's ROUND round half away from zero, SQLite's reads a
// text as MySQL does), DuckDB's code cast to INTEGER; a whole number literal
// that is not negative is the call of it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/node_text.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

struct Target {
  std::string_view call;  // the character of a code; empty for a dialect the row does not write
  bool integer_code;      // the code is cast to INTEGER
};

// One row per dialect, read by the write dialect's number.
constexpr std::array<Target, kDialectCount> kTargets = [] {
  std::array<Target, kDialectCount> rows{};
  rows[static_cast<std::size_t>(DialectType::SQLite)] = {"CHAR", false};
  rows[static_cast<std::size_t>(DialectType::DuckDB)] = {"CHR", true};
  return rows;
}();

Expression rounded(Expression e) { return make_named_function("ROUND", make_expression_list(std::move(e))); }

Result<Expression> node_row(Expression node, const StatementContext& context) {
  const Target& target = kTargets[static_cast<std::size_t>(context.write_kind())];
  if (target.call.empty()) return node;
  auto& call = node.get<K::Function>();
  if (call.quoted || !call.qualified_name.empty() || call.args.size() != 1) return node;
  if (UpperKey(call.name).view() != "CHR") return node;
  Expression& code = call.args[0];
  if (const auto n = number_literal_value(code); n && *n >= 0)
    return make_named_function(target.call, make_expression_list(std::move(code)));
  Expression not_negative =
      make_binary<K::Gte>(rounded(Expression(code)), make_number_literal(std::int64_t{0}));
  Expression whole = rounded(std::move(code));
  if (target.integer_code) whole = make_cast(std::move(whole), ast::DataType{ast::DataType::Int{}});
  Expression character = make_named_function(target.call, make_expression_list(std::move(whole)));
  ast::Case c;
  c.whens.emplace_back(std::move(not_negative), std::move(character));
  return Expression::make<K::Case>(std::move(c));
}

}  // namespace

TW_PASS_ROW(write_mysql_chr_codes){
    .name = "write_mysql_chr_codes",
    .stage = Stage::WriteSide,
    .after = {"write_json_arrayagg_for_mysql", "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::SQLite, DialectType::DuckDB},
    .node = node_row,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
