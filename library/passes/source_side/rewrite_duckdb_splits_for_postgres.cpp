// Reading DuckDB's splits of a text for PostgreSQL, whose edge cases are
// the other way round:
//
// - str_split(s, d) (split, string_split, string_to_array): DuckDB splits
//   s into its characters at an empty d and keeps s whole at a NULL d;
//   PostgreSQL's string_to_array keeps s whole at an empty d and splits it
//   at a NULL one. The delimiter is swapped: CASE WHEN d IS NULL THEN ''
//   WHEN d = '' THEN NULL ELSE d END (a string literal is swapped as
//   written). An empty s is [''] in DuckDB, {} in PostgreSQL: CASE WHEN
//   s = '' THEN ARRAY[''] ELSE string_to_array(...) END, unless s is a
//   literal that is not empty. The call is PostgreSQL's string_to_array.
// - str_split_regex(s, p) (string_split_regex, regexp_split_to_array):
//   a NULL p keeps s whole in DuckDB and gives NULL in PostgreSQL: CASE
//   WHEN p IS NULL AND s IS NOT NULL THEN ARRAY[s] ELSE
//   regexp_split_to_array(s, p) END, unless p is a string literal.
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using namespace duckdb_build;

bool named_any(const ast::Function& f, std::initializer_list<std::string_view> names) {
  for (std::string_view n : names) {
    if (word_equal(f.name, n)) return true;
  }
  return false;
}

Expression array_of(Expression e) {
  ast::KindRecord<K::Array>::type a;
  a.expressions.push_back(std::move(e));
  return Expression::make<K::Array>(std::move(a));
}

Expression when_then(Expression test, Expression value, std::optional<Expression> otherwise) {
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(std::move(test), std::move(value));
  return searched_case(std::move(whens), std::move(otherwise));
}

// DuckDB's delimiter as PostgreSQL's string_to_array takes it.
Expression swapped_delimiter(Expression d) {
  if (const std::string* text = string_text(d)) {
    if (!text->empty()) return d;
    return Expression::make<K::Null>();
  }
  if (d.is(K::Null)) return make_empty_string_literal();
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(is_null(d), make_empty_string_literal());
  whens.emplace_back(make_binary<K::Eq>(d, make_empty_string_literal()), Expression::make<K::Null>());
  return searched_case(std::move(whens), std::move(d));
}

Expression literal_split(Expression node) {
  ast::Function& f = node.get<K::Function>();
  f.name = "STRING_TO_ARRAY";
  f.args[1] = swapped_delimiter(std::move(f.args[1]));
  if (const std::string* text = string_text(f.args[0]); (text && !text->empty()) || f.args[0].is(K::Null)) {
    return node;
  }
  Expression empty = make_binary<K::Eq>(f.args[0], make_empty_string_literal());
  return when_then(std::move(empty), array_of(make_empty_string_literal()), std::move(node));
}

Expression regex_split(Expression node) {
  ast::Function& f = node.get<K::Function>();
  if (string_text(f.args[1])) return node;
  Expression whole = make_and(is_null(f.args[1]), is_null(f.args[0], true));
  Expression kept = array_of(f.args[0]);
  return when_then(std::move(whole), std::move(kept), std::move(node));
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  const ast::Function& f = node.get<K::Function>();
  if (f.quoted || !f.qualified_name.empty() || f.args.size() != 2) return node;
  if (named_any(f, {"split", "str_split", "string_split", "string_to_array"}))
    return literal_split(std::move(node));
  if (named_any(f, {"str_split_regex", "string_split_regex", "regexp_split_to_array"})) {
    return regex_split(std::move(node));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_duckdb_splits_for_postgres){
    .name = "rewrite_duckdb_splits_for_postgres",
    .stage = Stage::SourceSide,
    .after = {"read_mysql_hex_by_value_type", "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::DuckDB},
    .write = DialectSet{DialectType::PostgreSQL},
    .node = node_row,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
