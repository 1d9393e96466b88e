// A quoted key of a MySQL JSON_REMOVE path ('$."a\tb"') names the key's
// value: MariaDB removes the member whatever escapes the document spells
// its key with. SQLite matches a quoted key against the document's key as
// its text is written (the escapes as they stand) and ends it at the first
// quote, so a key holding a character that JSON text must escape (a
// control character, a quote, a backslash) matches one spelling of it at
// most ("a\tb" but not "a\u0009b"), a quote none. Such paths, read in the
// MySQL family and written for SQLite, are reported rather than written to
// leave the member in place. (MariaDB's JSON_EXTRACT matches a key as the
// document spells it too, so its paths are left as they are.)
#include <cstddef>
#include <string>
#include <string_view>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/json_path_text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

constexpr DialectSet kMySQLFamily{D::MySQL, D::SingleStore, D::TiDB, D::Doris, D::StarRocks};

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
      return Error::unsupported(
          "JSON_REMOVE at a quoted key that holds a control character, a quote or a backslash (SQLite "
          "matches a "
          "key as the document spells it)",
          std::string(dialect_name(context.write_kind())));
  return untouched(std::move(node));
}

}  // namespace

TW_PASS_ROW(report_mysql_json_escaped_keys_for_sqlite){
    .name = "report_mysql_json_escaped_keys_for_sqlite",
    .stage = Stage::SourceSide,
    .after = {"report_mysql_number_json_paths", "it reads the source's path texts as the other report does"},
    .before = {"rewrite_snowflake_repeat_space",
               "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = kMySQLFamily,
    .write = DialectSet{DialectType::SQLite},
    .node = report,
    .kinds = {K::Function},
};

}  // namespace tarnwick
