// MySQL's CHR(n) (its CHAR(n); CHAR of several codes is the CHR of each,
// joined) reads n as an integer rounded half away from zero (a text
// by the number it starts with, 0 for none) and gives NULL for a negative
// one; SQLite's CHAR truncates n and writes a replacement character for a
// negative one, DuckDB's and PostgreSQL's CHR take an INTEGER only. Written
// as
//   CASE WHEN ROUND(n) >= 0 THEN CHAR(ROUND(n)) END
// (SQLite's and DuckDB's ROUND round half away from zero, SQLite's reads a
// text as MySQL does), the code cast to INTEGER where the call takes one; a
// whole number literal that is not negative is the call of it.
//
// A target whose text cannot hold the character 0 (PostgreSQL, whose CHR(0)
// is an error) writes a code of a number literal, negated or not, and
// reports the code 0 and a code known only at run time, which may be 0 (a
// NULL code stays as written: its character is NULL everywhere).
#include <charconv>
#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/node_text.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// The code of a number literal, or of a negated one, rounded half away from
// zero as MySQL rounds it; none for any other code.
std::optional<double> constant_code(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  bool negated = false;
  if (const auto* n = x->get_if<K::Neg>()) {
    negated = true;
    x = &n->this_;
    while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  }
  const std::string* text = number_text(*x);
  if (!text) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
  if (error != std::errc{} || end != text->data() + text->size()) return std::nullopt;
  value = std::round(value);
  return negated ? -value : value;
}

Expression rounded(Expression e) { return make_named_function("ROUND", make_expression_list(std::move(e))); }

Result<Expression> node_row(Expression node, const StatementContext& context) {
  const NormalizationFeatures& target = normalization_features(context.write_kind());
  if (target.character_of_code_call.empty()) return untouched(std::move(node));
  auto& call = node.get<K::Function>();
  if (call.quoted || !call.qualified_name.empty() || call.args.size() != 1) return untouched(std::move(node));
  if (UpperKey(call.name).view() != "CHR") return untouched(std::move(node));
  Expression& code = call.args[0];
  if (target.text_lacks_character_zero) {
    if (code.is(K::Null)) return untouched(std::move(node));
    const std::optional<double> known = constant_code(code);
    if (!known || *known == 0) {
      return refuse(known ? "CHR(0) (the text holds no character 0)"
                          : "CHR of a code known only at run time (the text holds no character 0)",
                    std::string(dialect_name(context.write_kind())));
    }
  }
  if (const auto n = number_literal_value(code); n && *n >= 0)
    return make_named_function(target.character_of_code_call, make_expression_list(std::move(code)));
  Expression not_negative =
      make_binary<K::Gte>(rounded(Expression(code)), make_number_literal(std::int64_t{0}));
  Expression whole = rounded(std::move(code));
  if (target.character_code_integer_only)
    whole = make_cast(std::move(whole), ast::DataType{ast::DataType::Int{}});
  Expression character =
      make_named_function(target.character_of_code_call, make_expression_list(std::move(whole)));
  ast::Case c;
  c.whens.emplace_back(std::move(not_negative), std::move(character));
  return Expression::make<K::Case>(std::move(c));
}

}  // namespace

TW_PASS_ROW(write_mysql_chr_codes){
    .name = "write_mysql_chr_codes",
    .stage = Stage::WriteSide,
    .after = {{"rewrite_rownum_as_limit", "the date arithmetic after it shares its walk"},
              {"write_make_interval_for_duckdb", "both can change a Function, from mysql or tidb to duckdb"}},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::SQLite, DialectType::DuckDB, DialectType::PostgreSQL},
    .node = node_row,
    .kinds = {Kind::Function},
    .calls = call_name_classes({"CHR"}),
};

}  // namespace tarnwick
