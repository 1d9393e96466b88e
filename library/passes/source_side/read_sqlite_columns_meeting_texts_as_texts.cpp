// SQLite's columns of dates and times hold texts, and a text beside one is
// compared or chosen as a text. PostgreSQL and DuckDB hold such a column as
// a DATE or TIMESTAMP, which they give a string literal's type beside it but
// will not mix with any other text: a COALESCE, CASE or NULLIF of texts, a
// scalar subquery of a literal, a text call (`operand_shows_text`) or
// SQLite's formatted day. Where a column, the MIN or MAX of one, or a choice
// of those and string literals (which the targets type as the column), meets
// such a text in a choice, a comparison, IN, BETWEEN or the columns of a set
// operation's branches, the column is cast to a text there: the targets
// write a date's and a time's text as SQLite holds it (YYYY-MM-DD,
// YYYY-MM-DD HH:MM:SS), and a text column's cast is the column. Beside
// string literals alone the column is left as it is.
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "normalization/shown_text.h"
#include "passes/meeting_operands.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;

const Expression& unparenthesized(const Expression& e) {
  const auto* paren = e.get_if<K::Paren>();
  return paren == nullptr ? e : unparenthesized(paren->this_);
}

// The operands that meet in a node: its groups, a NULLIF call's arguments.
std::vector<std::vector<Expression*>> operand_groups(Expression& e) {
  if (sqlite_nullif_call(e)) {
    auto& args = e.get<K::Function>().args;
    return {{&args[0], &args[1]}};
  }
  if (e.is(K::Function)) return {};
  return meeting_operand_groups(e);
}

bool choice(const Expression& e) {
  return e.is(K::Coalesce) || e.is(K::NullIf) || sqlite_nullif_call(e) || e.is(K::IfFunc) ||
         (e.is(K::Case) && !e.get<K::Case>().operand);
}

// A value the targets type as the column's: a column value, or a choice of
// such values, string literals and NULLs with one such value.
bool column_typed(Expression& e) {
  Expression& v = meeting_value(e);
  if (value_of_a_column(v)) return true;
  if (!choice(v)) return false;
  bool column = false;
  for (const std::vector<Expression*>& operands : operand_groups(v)) {
    for (Expression* x : operands) {
      const Expression& u = unparenthesized(*x);
      if (u.is(K::Null) || plain_string_text(u) != nullptr) continue;
      if (!column_typed(*x)) return false;
      column = true;
    }
  }
  return column;
}

// A text the targets type as a text beside a column: one that shows it is
// a text and is no string literal (in parentheses or not).
bool typed_text(Expression& e) {
  if (plain_string_text(unparenthesized(e)) != nullptr) return false;
  const Expression& v = meeting_value(e);
  return operand_shows_text(v) || sqlite_formatted_day(v);
}

// Casts the column values of a column-typed operand to a text, those of
// its choices too.
void cast_columns(Expression& e) {
  Expression& v = meeting_value(e);
  if (value_of_a_column(v)) {
    v = make_cast(std::move(v), DT{DT::Text{}});
    return;
  }
  for (const std::vector<Expression*>& operands : operand_groups(v))
    for (Expression* x : operands)
      if (column_typed(*x)) cast_columns(*x);
}

void cast_columns_beside_texts(const std::vector<Expression*>& operands) {
  bool column = false;
  bool text = false;
  for (Expression* x : operands) {
    column = column || column_typed(*x);
    text = text || typed_text(*x);
  }
  if (!column || !text) return;
  for (Expression* x : operands)
    if (column_typed(*x)) cast_columns(*x);
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  for (const std::vector<Expression*>& operands : operand_groups(node)) cast_columns_beside_texts(operands);
  return node;
}

}  // namespace

TW_PASS_ROW(read_sqlite_columns_meeting_texts_as_texts){
    .name = "read_sqlite_columns_meeting_texts_as_texts",
    .stage = Stage::SourceSide,
    .after = {"read_sqlite_days_meeting_texts_as_texts",
              "a date(x) beside a text is a text by then, which a column beside it meets too"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::PostgreSQL, DialectType::DuckDB},
    .node = node_row,
    .kinds = {K::Coalesce, K::NullIf, K::IfFunc, K::Case, K::In, K::Between, K::Eq, K::Neq, K::Lt, K::Lte,
              K::Gt, K::Gte, K::Union, K::Intersect, K::Except},
};

}  // namespace tarnwick
