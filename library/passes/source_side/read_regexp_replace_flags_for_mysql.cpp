// Reading PostgreSQL or DuckDB for MySQL: REGEXP_REPLACE(s, pattern,
// replacement[, flags]) replaces the first match unless the flags hold 'g',
// where MySQL's three-argument form replaces every match and takes no flags.
// The 'g' flag is dropped, 'i' becomes the pattern's inline "(?i)" and 'c'
// (case-sensitive matching, the default) is dropped; the first match alone,
// another flag, flags that are not a literal, and a start position are
// reported.
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

Error refused(std::string feature, const StatementContext& context) {
  return Error::unsupported(std::move(feature), std::string(dialect_name(context.write_kind())));
}

// '(?i)' || pattern, which MySQL writes as CONCAT: NULL for a NULL pattern,
// as the source's call gives, and no CONCAT call of the source's that a
// later rewrite would read with the source's NULL rule.
Expression case_insensitive(Expression pattern) {
  if (const std::string* text = string_text(pattern)) return make_string_literal("(?i)" + *text);
  return make_dpipe(make_string_literal("(?i)"), std::move(pattern));
}

Result<Expression> read_flags(Expression node, const StatementContext& context) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || !word_equal(f.name, "REGEXP_REPLACE")) return node;
  const std::size_t n = f.args.size();
  if (n < 3) return node;
  if (n == 3) return refused("REGEXP_REPLACE of the first match only", context);
  const std::string* flags = n == 4 ? string_text(f.args[3]) : nullptr;
  if (!flags) return refused("REGEXP_REPLACE with a start position or flags that are not a literal", context);
  bool global = false;
  bool insensitive = false;
  for (char c : *flags) {
    if (c == 'g')
      global = true;
    else if (c == 'i')
      insensitive = true;
    else if (c == 'c')
      insensitive = false;
    else
      return refused("REGEXP_REPLACE flags other than 'g', 'i' and 'c'", context);
  }
  if (!global) return refused("REGEXP_REPLACE of the first match only", context);
  f.args.pop_back();
  if (insensitive) f.args[1] = case_insensitive(std::move(f.args[1]));
  return node;
}

}  // namespace

TW_PASS_ROW(read_regexp_replace_flags_for_mysql){
    .name = "read_regexp_replace_flags_for_mysql",
    .stage = Stage::SourceSide,
    .after = {"cast_call_operands_for_postgres",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL, DialectType::DuckDB},
    .write = DialectSet{DialectType::MySQL},
    .node = read_flags,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
