// x GLOB pattern written for DuckDB from a dialect whose GLOB negates a
// bracket class with [^ (SQLite): DuckDB negates with [! and reads ^ as a
// member, so a literal pattern's [^ becomes [!. A class that starts with !
// (a member there, the negation in DuckDB) is reported.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "dialect_set.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// The pattern with each class's [^ as [!; none when a class starts with !.
std::optional<std::string> duckdb_classes(std::string_view pattern) {
  std::string out(pattern);
  bool in_class = false;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (in_class) {
      if (out[i] == ']') in_class = false;
      continue;
    }
    if (out[i] != '[') continue;
    in_class = true;
    std::size_t j = i + 1;
    if (j < out.size() && out[j] == '!') return std::nullopt;
    if (j < out.size() && out[j] == '^') out[j++] = '!';
    // A ']' first in the class is one of its characters.
    if (j < out.size() && out[j] == ']') ++j;
    i = j - 1;
  }
  return out;
}

Result<Expression> glob_for_duckdb(Expression node, const StatementContext& c) {
  ast::BinaryOp& glob = node.get<Kind::Glob>();
  auto* lit = glob.right.get_if<Kind::Literal>();
  auto* text = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
  if (!text || text->_0.find('[') == std::string::npos) return node;
  std::optional<std::string> pattern = duckdb_classes(text->_0);
  if (!pattern) {
    return refuse("GLOB of a bracket class that starts with !", std::string(dialect_name(c.write_kind())));
  }
  glob.right = make_string_literal(std::move(*pattern));
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_glob_classes_for_duckdb){
    .name = "rewrite_glob_classes_for_duckdb",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::DuckDB},
    .node = glob_for_duckdb,
    .kinds = {Kind::Glob},
};

}  // namespace tarnwick
