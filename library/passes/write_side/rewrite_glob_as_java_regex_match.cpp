// SQLite's x GLOB pattern for the engines whose regular expressions follow
// Java's (Trino's REGEXP_LIKE, Spark's and Hive's RLIKE), which have no
// GLOB: a literal pattern is translated to an expression that must match
// the whole text, where "." takes a newline too (* as .*, ? as ., bracket
// classes kept, [^ as their negation, every other character matched as
// written). A pattern that is not a literal, or whose bracket class is left
// open, is reported.
#include <utility>

#include "dialect_set.h"
#include "transforms/dialect_groups.h"
#include "transforms/glob_regex.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using D = DialectType;

Result<Expression> glob_as_java_regex(Expression node, const StatementContext& c) {
  return glob_as_regexp_like(std::move(node), GlobRegexAnchors::DotAllToEnd, dialect_name(c.write_kind()));
}

}  // namespace

TW_PASS_ROW(rewrite_glob_as_java_regex_match){
    .name = "rewrite_glob_as_java_regex_match",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    // SQLite's GLOB; DuckDB's own negates a class with [!, not [^.
    .read = DialectSet{D::SQLite},
    .write = kHiveFamily | DialectSet{D::Trino, D::Presto, D::Athena, D::Dune},
    .node = glob_as_java_regex,
    .kinds = {Kind::Glob},
};

}  // namespace tarnwick
