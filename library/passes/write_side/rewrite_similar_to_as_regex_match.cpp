// Writing a dialect whose SIMILAR TO takes a regular expression (DuckDB) or
// that has none (MySQL, SQLite, the Trino and Hive families), from a dialect
// whose SIMILAR TO takes the SQL pattern (% and _ as wildcards, the rest as
// regular-expression operators, matched against the whole text): a literal pattern is
// translated to a regular expression anchored at both ends and tested with
// the target's regular-expression match (a target without one reports it).
// A pattern that is not a literal, or one with an ESCAPE clause, is
// reported.
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// The regular expression of a SIMILAR TO pattern whose escape character is
// the backslash; none for a dangling escape.
std::optional<std::string> similar_to_regex(const std::string& pattern) {
  std::string out;
  out.reserve(pattern.size() + 4);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    switch (c) {
      case '%':
        out += ".*";
        break;
      case '_':
        out += '.';
        break;
      case '\\':
        if (++i == pattern.size()) return std::nullopt;
        out += '\\';
        out += pattern[i];
        break;
      case '.':
      case '^':
      case '$':
        out += '\\';
        out += c;
        break;
      default:
        out += c;
    }
  }
  return out;
}

Result<Expression> regex_full_match(Expression node, const StatementContext& c) {
  ast::SimilarToExpr& s = node.get<Kind::SimilarTo>();
  std::optional<std::string> regex;
  if (const auto* lit = s.pattern.get_if<Kind::Literal>(); lit && !s.escape) {
    if (const auto* text = std::get_if<ast::Literal::String>(&lit->value)) regex = similar_to_regex(text->_0);
  }
  if (!regex) {
    return refuse("SIMILAR TO of a pattern that is not a literal", std::string(dialect_name(c.write_kind())));
  }
  ast::RegexpFunc match;
  match.this_ = std::move(s.this_);
  match.pattern = make_string_literal("^(?:" + *regex + ")$");
  Expression test = Expression::make<Kind::RegexpLike>(std::move(match));
  if (!s.not_) return test;
  ast::UnaryOp n;
  n.this_ = std::move(test);
  return Expression::make<Kind::Not>(std::move(n));
}

}  // namespace

TW_PASS_ROW(rewrite_similar_to_as_regex_match){
    .name = "rewrite_similar_to_as_regex_match",
    .stage = Stage::WriteSide,
    .after = {"write_truth_values_as_numbers",
              "both can change a SimilarTo, from generic, postgresql, redshift and 2 more to tsql, oracle or "
              "fabric"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL, DialectType::Redshift, DialectType::Materialize,
                       DialectType::RisingWave, DialectType::Generic},
    .write = DialectSet{DialectType::DuckDB, DialectType::MySQL, DialectType::SQLite, DialectType::Trino,
                        DialectType::Presto, DialectType::Athena, DialectType::Dune,
                        DialectType::ClickHouse} |
             kHiveFamily,
    .node = regex_full_match,
    .kinds = {Kind::SimilarTo},
};

}  // namespace tarnwick
