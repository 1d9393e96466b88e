// Writing SQLite, whose LIKE ignores the case of ASCII letters, from a
// dialect whose LIKE does not: a LIKE of a literal pattern becomes GLOB,
// which compares case as written, with % as *, _ as ?, GLOB's own
// wildcards bracketed ([*], [?], [[]) and an escaped character taken as
// itself. A pattern that is not a literal, or a LIKE ANY / ALL, cannot be
// converted and is reported; so is a backslash in a pattern without an
// ESCAPE clause, which some of these dialects read as the escape and others
// as itself.
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using D = DialectType;

const std::string* string_literal(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return nullptr;
  const auto* s = std::get_if<ast::Literal::String>(&lit->value);
  return s ? &s->_0 : nullptr;
}

void append_literal_char(std::string& out, char c) {
  if (c == '*' || c == '?' || c == '[') {
    out += '[';
    out += c;
    out += ']';
  } else {
    out += c;
  }
}

// The GLOB form of a LIKE pattern; none when an escape is left dangling.
std::optional<std::string> glob_pattern(const std::string& like, std::optional<char> escape) {
  std::string out;
  out.reserve(like.size() + 4);
  for (std::size_t i = 0; i < like.size(); ++i) {
    const char c = like[i];
    if (escape && c == *escape) {
      if (++i == like.size()) return std::nullopt;
      append_literal_char(out, like[i]);
    } else if (c == '%') {
      out += '*';
    } else if (c == '_') {
      out += '?';
    } else {
      append_literal_char(out, c);
    }
  }
  return out;
}

Result<Expression> as_glob(Expression node, const StatementContext& c) {
  ast::LikeOp& like = node.get<Kind::Like>();
  const std::string* pattern = string_literal(like.right);
  std::optional<char> escape;
  bool convertible = pattern && !like.quantifier;
  if (convertible && like.escape) {
    const std::string* e = string_literal(*like.escape);
    convertible = e && e->size() == 1;
    if (convertible) escape = (*e)[0];
  }
  if (convertible && !like.escape && pattern->find('\\') != std::string::npos) convertible = false;
  std::optional<std::string> glob;
  if (convertible) glob = glob_pattern(*pattern, escape);
  if (!glob) {
    return refuse("case-sensitive LIKE of a pattern that GLOB cannot express",
                  std::string(dialect_name(c.write_kind())));
  }
  return make_binary<Kind::Glob>(std::move(like.left), make_string_literal(std::move(*glob)));
}

}  // namespace

TW_PASS_ROW(rewrite_case_sensitive_like_as_glob){
    .name = "rewrite_case_sensitive_like_as_glob",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{D::PostgreSQL, D::DuckDB, D::Redshift, D::Snowflake, D::BigQuery, D::Trino, D::Presto,
                       D::Oracle, D::Spark, D::Databricks, D::Hive, D::ClickHouse},
    .write = DialectSet{D::SQLite},
    .node = as_glob,
    .kinds = {Kind::Like},
};

}  // namespace tarnwick
