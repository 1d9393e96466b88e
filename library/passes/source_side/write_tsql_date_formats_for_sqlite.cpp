// Reading T-SQL for SQLite: FORMAT(value, pattern) with a literal .NET date
// pattern of two-digit fields (yyyy, yy, MM, dd, HH, mm, ss, ss.fff) and
// separators (at least one field) is written with SQLite's STRFTIME codes;
// a two-digit year is the last two digits of %Y. Any other pattern (names of months and days,
// one-digit fields, quoted text, number patterns) is left to the
// normalization, which reports T-SQL's FORMAT for SQLite.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "passes/check_support.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

struct Token {
  std::string_view pattern;
  std::string_view code;  // empty: the two-digit year
};

// Longest first where one pattern starts another.
constexpr Token kTokens[] = {{"yyyy", "%Y"}, {"yy", ""},   {"MM", "%m"},     {"dd", "%d"},
                             {"HH", "%H"},   {"mm", "%M"}, {"ss.fff", "%f"}, {"ss", "%S"}};

// The letters .NET reads as pattern letters; any other character stands
// for itself.
bool pattern_letter(char ch) { return std::string_view("dfFghHKmMstyz").find(ch) != std::string_view::npos; }

// The pieces of the pattern: STRFTIME formats, with an empty piece for each
// two-digit year; none when the pattern holds anything else.
std::optional<std::vector<std::string>> pieces_of(std::string_view pattern) {
  std::vector<std::string> pieces(1);
  bool field = false;
  for (std::size_t i = 0; i < pattern.size();) {
    const char ch = pattern[i];
    if (ch == '\'' || ch == '"' || ch == '\\') return std::nullopt;
    if (!pattern_letter(ch)) {
      if (ch == '%') pieces.back() += "%";
      pieces.back().push_back(ch);
      ++i;
      continue;
    }
    const Token* found = nullptr;
    for (const Token& t : kTokens) {
      if (pattern.substr(i, t.pattern.size()) == t.pattern) {
        found = &t;
        break;
      }
    }
    if (!found) return std::nullopt;
    // A run of the same letter longer than the token is another field
    // (yyyyy, MMM).
    const std::size_t end = i + found->pattern.size();
    if (end < pattern.size() && pattern[end] == pattern[end - 1]) return std::nullopt;
    field = true;
    if (found->code.empty()) {
      pieces.emplace_back();  // the year's place
      pieces.emplace_back();
    } else {
      pieces.back() += found->code;
    }
    i = end;
  }
  // A pattern of no field is a number pattern ('N2', '#,##0').
  if (!field) return std::nullopt;
  return pieces;
}

Expression strftime_of(std::string format, const Expression& value) {
  return make_named_function("STRFTIME",
                             make_expression_list(make_string_literal(std::move(format)), Expression(value)));
}

Result<Expression> format_call(Expression node, const StatementContext&) {
  if (!is_named(node, "FORMAT")) return node;
  auto& f = node.get<K::Function>();
  if (f.args.size() != 2) return node;
  const std::string* pattern = string_literal_text(f.args[1]);
  if (!pattern) return node;
  std::optional<std::vector<std::string>> pieces = pieces_of(*pattern);
  if (!pieces) return node;
  const Expression& value = f.args[0];
  std::optional<Expression> text;
  // Pieces alternate: a format, then (when there are more) the year's place.
  for (std::size_t i = 0; i < pieces->size(); ++i) {
    std::optional<Expression> piece;
    if (i % 2 == 1) {
      piece = make_named_function(
          "SUBSTR", make_expression_list(strftime_of("%Y", value), make_number_literal(std::int64_t{3}),
                                         make_number_literal(std::int64_t{2})));
    } else if (!(*pieces)[i].empty()) {
      piece = strftime_of(std::move((*pieces)[i]), value);
    }
    if (!piece) continue;
    if (!text) {
      text = std::move(*piece);
      continue;
    }
    text = make_dpipe(std::move(*text), std::move(*piece));
  }
  if (!text) return node;
  return std::move(*text);
}

}  // namespace

TW_PASS_ROW(write_tsql_date_formats_for_sqlite){
    .name = "write_tsql_date_formats_for_sqlite",
    .stage = Stage::SourceSide,
    .after = {"rewrite_bigquery_array_functions",
              "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .read = DialectSet{DialectType::TSQL, DialectType::Fabric},
    .write = DialectSet{DialectType::SQLite},
    .node = format_call,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
