// A quoted key of a JSON_REMOVE path ('$."a\tb"') names the key's value
// where the source reads it so (MySQL's family: MariaDB removes the member
// whatever escapes the document spells its key with). A target that
// matches a quoted key against the document's key as its text is written
// (the escapes as they stand) and ends it at the first quote, as SQLite
// does, matches a key holding a character that JSON text must escape (a
// control character, a quote, a backslash) in one spelling at most ("a\tb"
// but not "a\u0009b"), one with a quote in none. Such paths are reported
// for those pairs rather than written to leave the member in place. (The
// JSON_EXTRACT of MySQL's family matches a key as the document spells it
// too, so its paths are left as they are.)
#include <cstddef>
#include <string>
#include <string_view>

#include "dialect_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/features.h"
#include "text.h"
#include "transforms/json_path_text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using K = Kind;

// The source names a key's value and the target matches its spelling.
bool keys_read_otherwise(DialectType read, DialectType write) {
  return normalization_features(read).json_remove_keys_name_values &&
         normalization_features(write).json_remove_keys_matched_as_spelled;
}

// Whether a key's text holds a character that JSON text writes escaped.
bool needs_escape(std::string_view key) {
  for (const char c : key)
    if (static_cast<unsigned char>(c) < 0x20 || c == '\\' || c == '"') return true;
  return false;
}

// Whether `e` is a string literal path with a quoted key of such a text.
bool escaped_key_path(const Expression& e) {
  const auto* lit = e.get_if<K::Literal>();
  const auto* s = lit ? lit->get_if<ast::Literal::String>() : nullptr;
  if (!s) return false;
  JsonPathSteps steps(s->_0);
  JsonPathStep step;
  while (steps.next(step))
    if ((step.kind == JsonPathStep::Kind::QuotedName && needs_escape(step.name)) ||
        (step.kind == JsonPathStep::Kind::Bracket && step.quoted && needs_escape(step.content)))
      return true;
  return false;
}

Result<Expression> report(Expression node, const StatementContext& context) {
  const auto& f = node.get<K::Function>();
  if (!word_equal(f.name, "JSON_REMOVE")) return untouched(std::move(node));
  for (std::size_t i = 1; i < f.args.size(); ++i)
    if (escaped_key_path(f.args[i]))
      return refuse(
          "JSON_REMOVE at a quoted key that holds a control character, a quote or a backslash (SQLite "
          "matches a "
          "key as the document spells it)",
          std::string(dialect_name(context.write_kind())));
  return untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(report_json_remove_keys_matched_as_spelled){
    .name = "report_json_remove_keys_matched_as_spelled",
    .stage = Stage::SourceSide,
    .after = {{"report_mysql_number_json_paths", "it reads the source's path texts as the other report does"},
              {"rewrite_isnull_json_value",
               "both can change a Function, from tsql or fabric to any dialect but tsql, fabric"},
              {"rewrite_snowflake_current_time",
               "both can change a Function, from snowflake to any dialect but snowflake"}},
    .before = {"rewrite_snowflake_repeat_space", "both can change a Function, from snowflake to duckdb"},
    .action = Action::Node,
    .pair = keys_read_otherwise,
    .node = report,
    .kinds = {K::Function},
};

}  // namespace tarnwick
