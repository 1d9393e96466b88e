// Reading PostgreSQL or DuckDB for MySQL: REGEXP_REPLACE(s, pattern,
// replacement[, flags]) replaces the first match unless the flags hold 'g',
// where MySQL's three-argument form replaces every match and takes no flags.
// The 'g' flag is dropped, 'i' becomes the pattern's inline "(?i)" and 'c'
// (case-sensitive matching, the default) is dropped. The first match alone,
// by a replacement literal with no backslash (no group or whole-match
// reference), is the text around the match MySQL's REGEXP_INSTR finds:
//
//   CASE WHEN REGEXP_INSTR(s, p) > 0
//        THEN SUBSTRING(s, 1, REGEXP_INSTR(s, p) - 1) || r
//             || SUBSTRING(s, REGEXP_INSTR(s, p) + LENGTH(REGEXP_SUBSTR(s, p)))
//        WHEN REGEXP_INSTR(s, p) = 0 THEN s END
//
// (an empty match at 1 puts r before s, as the sources do; NULL for a NULL
// text or pattern). Another replacement of the first match, another flag,
// flags that are not a literal, and a start position are reported.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using namespace duckdb_build;

Error refused(std::string feature, const StatementContext& context) {
  return refuse(std::move(feature), std::string(dialect_name(context.write_kind())));
}

// '(?i)' || pattern, which MySQL writes as CONCAT: NULL for a NULL pattern,
// as the source's call gives, and no CONCAT call of the source's that a
// later rewrite would read with the source's NULL rule.
Expression case_insensitive(Expression pattern) {
  if (const std::string* text = string_text(pattern)) return make_string_literal("(?i)" + *text);
  return make_dpipe(make_string_literal("(?i)"), std::move(pattern));
}

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

// The first match of p in s replaced by the literal r, or none for a
// replacement the form does not take.
std::optional<Expression> first_match_replaced(Expression s, Expression p, const Expression& r) {
  const std::string* replacement = string_text(r);
  if (!replacement || replacement->find('\\') != std::string::npos) return std::nullopt;
  auto at = [&] { return call("REGEXP_INSTR", {s, p}); };
  Expression before = make_substring(s, make_number_literal(std::int64_t{1}),
                                     make_binary<Kind::Sub>(at(), make_number_literal(std::int64_t{1})));
  Expression after = make_substring(
      s, make_binary<Kind::Add>(at(), make_length(call("REGEXP_SUBSTR", {s, p}))), std::nullopt);
  ast::Case form;
  form.whens.emplace_back(make_binary<Kind::Gt>(at(), make_number_literal(std::int64_t{0})),
                          make_dpipe(make_dpipe(std::move(before), r), std::move(after)));
  form.whens.emplace_back(make_binary<Kind::Eq>(at(), make_number_literal(std::int64_t{0})), std::move(s));
  return Expression::make<Kind::Case>(std::move(form));
}

Result<Expression> read_flags(Expression node, const StatementContext& context) {
  auto& f = node.get<Kind::Function>();
  if (f.quoted || !f.qualified_name.empty() || !word_equal(f.name, "REGEXP_REPLACE")) return node;
  const std::size_t n = f.args.size();
  if (n < 3) return node;
  if (n == 3) {
    if (auto form = first_match_replaced(f.args[0], f.args[1], f.args[2])) return std::move(*form);
    return refused(
        "REGEXP_REPLACE of the first match only by a replacement that is no literal or holds a "
        "backslash",
        context);
  }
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
  f.args.pop_back();
  if (insensitive) f.args[1] = case_insensitive(std::move(f.args[1]));
  if (global) return node;
  if (auto form = first_match_replaced(f.args[0], f.args[1], f.args[2])) return std::move(*form);
  return refused(
      "REGEXP_REPLACE of the first match only by a replacement that is no literal or holds a backslash",
      context);
}

}  // namespace

TW_PASS_ROW(read_regexp_replace_flags_for_mysql){
    .name = "read_regexp_replace_flags_for_mysql",
    .stage = Stage::SourceSide,
    .after = {"read_synonym_calls_as_their_nodes", "both can change a Function, from duckdb to mysql"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL, DialectType::DuckDB},
    .write = DialectSet{DialectType::MySQL},
    .node = read_flags,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
