// SQLite's x GLOB pattern for PostgreSQL and ClickHouse, which have no GLOB: a literal pattern is
// translated to a regular expression anchored at both ends and tested with
// the case-sensitive match (`~`, match()) (* as .*, ? as ., bracket classes kept, [^
// as their negation, every other character matched as written). A pattern
// that is not a literal, or whose bracket class is left open, is reported.
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "transforms/glob_regex.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> glob_as_regex(Expression node, const StatementContext& c) {
  return glob_as_regexp_like(std::move(node), GlobRegexAnchors::Plain, dialect_name(c.write_kind()));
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
