// Reading MySQL for PostgreSQL or DuckDB: calls both targets know by the
// same name but read otherwise.
//
// - CONCAT(a, b, c, ...) is NULL when an operand is NULL, as the `||`
//   chain is; the targets' CONCAT skips NULL operands. The chain's first
//   operand is cast to text when neither of the first two is a string
//   literal, so that `||` finds a text operand whatever their types.
//   CONCAT(a) is a's text, NULL for NULL: a || '' (which names its column
//   as CONCAT does not, where a CAST would take the name of a column a).
// - GREATEST(a, b, ...) and LEAST(a, b, ...) are NULL when an argument is
//   NULL; the targets' skip NULL arguments. The call is guarded:
//   CASE WHEN a IS NULL OR b IS NULL ... THEN NULL ELSE GREATEST(...) END,
//   with no test of a literal argument, and NULL for a NULL literal.
// - REGEXP_REPLACE(s, pattern, replacement) replaces every match; the
//   targets replace the first unless given the 'g' flag. A position,
//   occurrence or match type is reported. MySQL 8's $N group references
//   are written as the target's \N.
// - MariaDB's ENCODE(s, key) and DECODE(s, key) are ciphers; the targets'
//   namesakes convert between texts and bytes: reported.
// (DATE_ADD of a DATE stays a DATE through the write-side row
// rewrite_mysql_date_arithmetic_as_dates.)
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

bool known_text(const Expression& e) {
  if (string_text(e)) return true;
  const auto* c = e.get_if<Kind::Cast>();
  if (!c) return false;
  const auto& v = c->to.value;
  return std::holds_alternative<ast::DataType::Text>(v) ||
         std::holds_alternative<ast::DataType::VarChar>(v) ||
         std::holds_alternative<ast::DataType::Char>(v) || std::holds_alternative<ast::DataType::String>(v);
}

Expression concat_chain(std::vector<Expression> args) {
  Expression chain = std::move(args[0]);
  if (!known_text(chain) && !known_text(args[1]))
    chain = cast(std::move(chain), ast::DataType{ast::DataType::Text{}});
  for (std::size_t i = 1; i < args.size(); ++i) chain = make_dpipe(std::move(chain), std::move(args[i]));
  return chain;
}

// A literal argument is never NULL and needs no test.
bool never_null(const Expression& e) { return e.is(Kind::Literal) || e.is(Kind::Boolean); }

Expression null_when_any_null(Expression node) {
  std::optional<Expression> any_null;
  for (const Expression& arg : node.get<Kind::Function>().args) {
    if (never_null(arg)) continue;
    if (arg.is(Kind::Null)) return Expression::make<Kind::Null>();
    Expression test = is_null(Expression(arg));
    any_null = any_null ? make_or(std::move(*any_null), std::move(test)) : std::move(test);
  }
  if (!any_null) return node;
  std::vector<std::tuple<Expression, Expression>> whens;
  whens.emplace_back(std::move(*any_null), Expression::make<Kind::Null>());
  return searched_case(std::move(whens), std::move(node));
}

// MySQL 8 names the groups of a replacement $N, where MariaDB and the
// targets name them \N: a literal replacement with a $ and no backslash is
// written with the target's references; one with both is read alike by
// neither and is reported. None: the replacement is kept.
Result<std::optional<std::string>> dollar_groups(const Expression& replacement,
                                                 const StatementContext& context) {
  const std::string* text = string_text(replacement);
  if (!text || text->find('$') == std::string::npos) return std::optional<std::string>{};
  auto written = text->find('\\') == std::string::npos
                     ? dollar_groups_as_backslash(
                           *text, normalization_features(context.write_kind()).regexp_whole_match_reference)
                     : std::nullopt;
  if (!written)
    return Error::unsupported(
        "REGEXP_REPLACE with a replacement whose $ or backslash MySQL and MariaDB read apart",
        std::string(dialect_name(context.write_kind())));
  return written;
}

Result<Expression> keep_meaning(Expression node, const StatementContext& context) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty()) return untouched(std::move(node));
  const std::size_t n = f.args.size();
  if (n >= 3 && word_equal(f.name, "CONCAT")) return concat_chain(std::move(f.args));
  if (n == 1 && word_equal(f.name, "CONCAT")) {
    if (known_text(f.args[0])) return std::move(f.args[0]);
    return make_dpipe(std::move(f.args[0]), make_empty_string_literal());
  }
  if (n >= 2 && (word_equal(f.name, "GREATEST") || word_equal(f.name, "LEAST")))
    return null_when_any_null(std::move(node));
  if (n == 2 && (word_equal(f.name, "ENCODE") || word_equal(f.name, "DECODE")))
    return Error::unsupported("MariaDB's " + ascii_upper(f.name) + " (a cipher)",
                              std::string(dialect_name(context.write_kind())));
  if (n == 3 && word_equal(f.name, "REGEXP_REPLACE")) {
    TW_TRY(std::optional<std::string> groups, dollar_groups(f.args[2], context));
    if (groups) f.args[2] = make_string_literal(std::move(*groups));
    f.args.push_back(make_string_literal("g"));
    return node;
  }
  if (n > 3 && word_equal(f.name, "REGEXP_REPLACE"))
    return Error::unsupported("REGEXP_REPLACE with a position, occurrence or match type",
                              std::string(dialect_name(context.write_kind())));
  return untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(keep_mysql_call_meaning_for_pipe_engines){
    .name = "keep_mysql_call_meaning_for_pipe_engines",
    .stage = Stage::SourceSide,
    .after = {"rewrite_snowflake_random_values", "shares the walk of the node rows before it"},
    .action = Action::Node,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::DuckDB},
    .node = keep_meaning,
    .kinds = {Kind::Function},
    .shares_walk = true,
};

}  // namespace tarnwick
