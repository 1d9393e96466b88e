// SQLite's x GLOB pattern for PostgreSQL and ClickHouse, which have no GLOB: a literal pattern is
// translated to a regular expression anchored at both ends and tested with
// the case-sensitive match (`~`, match()) (* as .*, ? as ., bracket classes kept, [^
// as their negation, every other character matched as written). A pattern
// that is not a literal, or whose bracket class is left open, is reported.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/glob_regex.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

Result<Expression> glob_as_regex(Expression node, const StatementContext& c) {
  ast::BinaryOp& glob = node.get<Kind::Glob>();
  std::optional<std::string> regex;
  if (const auto* lit = glob.right.get_if<Kind::Literal>()) {
    if (const auto* text = std::get_if<ast::Literal::String>(&lit->value))
      regex = glob_regex(text->_0, GlobRegexAnchors::Plain);
  }
  if (!regex) {
    return Error::unsupported("GLOB of a pattern that is not a literal or leaves a bracket class open",
                              std::string(dialect_name(c.write_kind())));
  }
  ast::RegexpFunc match;
  match.this_ = std::move(glob.left);
  match.pattern = make_string_literal(std::move(*regex));
  return Expression::make<Kind::RegexpLike>(std::move(match));
}

}  // namespace

TW_PASS_ROW(rewrite_glob_as_regex_match){
    .name = "rewrite_glob_as_regex_match",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    // SQLite's GLOB; DuckDB's own negates a class with [!, not [^.
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::ClickHouse},
    .node = glob_as_regex,
    .kinds = {Kind::Glob},
};

}  // namespace tarnwick
