// Reading PostgreSQL for another target: a text literal cast to BOOLEAN is
// read by PostgreSQL's words of truth (true, yes, on, 1 and false, no, off,
// 0, in any case, any prefix that names one, blanks around it), which the
// other engines' casts do not read (DuckDB refuses ' off ', MySQL and
// SQLite give a number). A literal PostgreSQL reads is written as the
// value, TRUE or FALSE; one it refuses is left as it came.
#include <optional>
#include <string_view>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/dialect_groups.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Whether `text` (lower case) is a prefix of `word` at least `least` long.
bool names(std::string_view text, std::string_view word, std::size_t least) {
  return text.size() >= least && text.size() <= word.size() && word.starts_with(text);
}

std::optional<bool> boolean_word(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  if (text.empty() || text.size() > 5) return std::nullopt;
  char lower[5] = {};
  for (std::size_t i = 0; i < text.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    lower[i] = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  }
  const std::string_view w(lower, text.size());
  if (names(w, "true", 1) || names(w, "yes", 1) || names(w, "on", 2) || w == "1") return true;
  if (names(w, "false", 1) || names(w, "no", 1) || names(w, "off", 2) || w == "0") return false;
  return std::nullopt;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  const auto& cast = node.get<Kind::Cast>();
  if (cast.format || !cast.to.get_if<ast::DataType::Boolean>()) return node;
  const std::string* text = duckdb_build::string_text(cast.this_);
  if (!text) return node;
  const std::optional<bool> value = boolean_word(*text);
  if (!value) return node;
  return make_boolean(*value);
}

}  // namespace

TW_PASS_ROW(read_postgres_boolean_words){
    .name = "read_postgres_boolean_words",
    .stage = Stage::SourceSide,
    .after = {"round_integer_casts_for_sqlite",
              "both can change a Cast, from postgresql or cockroachdb to sqlite"},
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = DialectSet::all().without(kPostgresFamily),
    .node = node_row,
    .kinds = {Kind::Cast},
};

}  // namespace tarnwick
