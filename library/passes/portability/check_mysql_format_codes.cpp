// MySQL's DATE_FORMAT(d, format) and FROM_UNIXTIME(n, format) whose literal
// format holds a code the target's notation has no equivalent for
// (PostgreSQL's TO_CHAR template, DuckDB's strftime codes): the code would
// be copied as it is. Checked before any rewrite: under raise the call is
// refused, under warn the refusal is a note.
#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "dialect_set.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/helpers.h"
#include "passes/check_support.h"
#include "transforms/format_tokens.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

struct TargetNotation {
  DialectType target;
  FormatStyle style;
};

constexpr std::array kNotations{
    TargetNotation{DialectType::PostgreSQL, FormatStyle::Template},
    TargetNotation{DialectType::DuckDB, FormatStyle::Strftime},
};

Status check_row(const Expression& statement, const StatementContext& c, const TranspileOptions& options) {
  const auto* notation = std::find_if(kNotations.begin(), kNotations.end(),
                                      [&](const TargetNotation& n) { return n.target == c.write_kind(); });
  if (notation == kNotations.end()) return {};
  const FormatStyle to = notation->style;
  return gather_findings(
      statement, c.write_kind(), options, [&](const Expression& node, std::vector<std::string>& messages) {
        const auto* f = node.get_if<K::Function>();
        if (!f || f->args.size() != 2) return;
        const bool date_format = is_named(node, "DATE_FORMAT");
        if (!date_format && !is_named(node, "FROM_UNIXTIME")) return;
        const std::string* text = plain_string_text(f->args[1]);
        if (!text || convert_format(*text, FormatStyle::MySQL, to).exact) return;
        push_unique_message(messages, std::string(date_format ? "DATE_FORMAT" : "FROM_UNIXTIME") +
                                          " with the format '" + *text + "'");
      });
}

}  // namespace

TW_PASS_ROW(check_mysql_format_codes){
    .name = "check_mysql_format_codes",
    .stage = Stage::Portability,
    .action = Action::Check,
    .read = DialectSet{DialectType::MySQL, DialectType::TiDB},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::DuckDB},
    .least_level = ErrorLevel::Raise,
    .check = check_row,
    .kinds = {K::Function},
};

}  // namespace tarnwick
