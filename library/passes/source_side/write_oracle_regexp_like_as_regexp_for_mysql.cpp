// Oracle's REGEXP_LIKE(s, p, match parameter) read for MySQL: MySQL 8's
// REGEXP_LIKE takes the match type, MariaDB has no REGEXP_LIKE at all. Both
// read `s REGEXP p` with the pattern's own inline options, so the match
// parameter (in MySQL's letters by now: i or c first, then n and m) becomes
// the options before the pattern: (?i) or (?-i) (the collation decides the
// case otherwise, where Oracle's default is case-sensitive), s for a dot
// that matches a newline, m for lines for ^ and $. A pattern that is not
// a literal keeps the call here: Oracle reads a NULL in a join of texts as
// '', so the options are not joined to it by Oracle's rule (the MySQL
// writing joins a match type of 'i' and 'c' with MySQL's CONCAT, NULL for a
// NULL pattern, and reports the others).
#include <optional>
#include <string>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/core_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

const std::string* literal_text(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  const auto* s = lit ? lit->get_if<ast::Literal::String>() : nullptr;
  return s ? &s->_0 : nullptr;
}

// The inline options of a match type; none for a letter without one.
std::optional<std::string> inline_options(const std::string& match_type) {
  bool insensitive = false;
  std::string on;
  for (char ch : match_type) {
    if (ch == 'i' || ch == 'c') {
      insensitive = ch == 'i';
    } else if (ch == 'n') {
      if (on.find('s') == std::string::npos) on += 's';
    } else if (ch == 'm') {
      if (on.find('m') == std::string::npos) on += 'm';
    } else {
      return std::nullopt;
    }
  }
  return "(?" + on + (insensitive ? "i" : "-i") + ")";
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  auto& f = node.get<K::Function>();
  if (f.quoted || !f.qualified_name.empty() || !word_equal(f.name, "REGEXP_LIKE") || f.args.size() != 3)
    return node;
  const std::string* match_type = literal_text(f.args[2]);
  if (!match_type) return node;
  std::optional<std::string> options = inline_options(*match_type);
  if (!options) return node;
  const std::string* pattern = literal_text(f.args[1]);
  if (!pattern) return node;
  ast::RegexpFunc r;
  r.this_ = std::move(f.args[0]);
  r.pattern = make_string_literal(*options + *pattern);
  return Expression::make<K::RegexpLike>(std::move(r));
}

}  // namespace

TW_PASS_ROW(write_oracle_regexp_like_as_regexp_for_mysql){
    .name = "write_oracle_regexp_like_as_regexp_for_mysql",
    .stage = Stage::SourceSide,
    .after = {"round_integer_casts_for_truncating_targets",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::Oracle},
    .write = DialectSet{DialectType::MySQL},
    .node = node_row,
    .kinds = {K::Function},
};

}  // namespace tarnwick
