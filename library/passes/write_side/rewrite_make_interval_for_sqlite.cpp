// Writing SQLite from PostgreSQL: MAKE_INTERVAL(years, months, weeks, days,
// hours, mins, secs) of number literals, by position or by name, as the
// interval literal of those parts ('1 years 2 months'), which PostgreSQL's
// date arithmetic for SQLite then writes as date modifiers applied together
// (months, then days, then the time of day). Other arguments are left as
// read; the date arithmetic reports them.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

using K = Kind;

// The parameters in their order, as named, and the unit word written.
struct Part {
  std::string_view name;
  std::string_view unit;
};
constexpr std::array<Part, 7> kParts = {{
    {"years", "years"},
    {"months", "months"},
    {"weeks", "weeks"},
    {"days", "days"},
    {"hours", "hours"},
    {"mins", "minutes"},
    {"secs", "seconds"},
}};

// The text of a number literal, with its sign when negated.
std::optional<std::string> number_text(const Expression& e) {
  const std::optional<SignedNumberLiteral> number = signed_number_literal(e);
  if (!number || number->text->empty()) return std::nullopt;
  for (char c : *number->text)
    if (!(c == '.' || (c >= '0' && c <= '9'))) return std::nullopt;
  return number->signed_text();
}

Result<Expression> interval_literal(Expression node, const StatementContext&) {
  auto& call = node.get<K::Function>();
  if (!word_equal(call.name, "make_interval") || call.name.size() != 13 || call.args.empty() ||
      call.args.size() > kParts.size())
    return node;
  std::array<std::optional<std::string>, kParts.size()> values;
  for (std::size_t i = 0; i < call.args.size(); ++i) {
    const Expression* value = &call.args[i];
    std::size_t slot = i;
    if (const auto* named = call.args[i].get_if<K::NamedArgument>()) {
      slot = kParts.size();
      for (std::size_t j = 0; j < kParts.size(); ++j)
        if (word_equal(named->name.name, kParts[j].name) && named->name.name.size() == kParts[j].name.size())
          slot = j;
      if (slot == kParts.size()) return node;
      value = &named->value_;
    }
    std::optional<std::string> text = number_text(*value);
    if (!text || values[slot]) return node;
    values[slot] = std::move(text);
  }
  std::string text;
  for (std::size_t j = 0; j < kParts.size(); ++j) {
    if (!values[j]) continue;
    if (!text.empty()) text += ' ';
    text += *values[j];
    text += ' ';
    text += kParts[j].unit;
  }
  ast::Interval interval;
  interval.this_ = make_string_literal(std::move(text));
  return Expression::make<K::Interval>(std::move(interval));
}

}  // namespace

TW_PASS_ROW(rewrite_make_interval_for_sqlite){
    .name = "rewrite_make_interval_for_sqlite",
    .stage = Stage::WriteSide,
    .after = {"write_statistical_aggregates_for_sqlite",
              "both can change a Function, from postgresql to sqlite"},
    .action = Action::Node,
    .read = DialectSet{DialectType::PostgreSQL},
    .write = DialectSet{DialectType::SQLite},
    .node = interval_literal,
    .kinds = {Kind::Function},
};

}  // namespace tarnwick
