// SQLite's columns of dates and times hold texts, and a day's text beside
// one ('2024-01-31', '2020-03-01 09:30:00') is chosen or compared with it as
// a text. ClickHouse holds such a column as a Date or DateTime64, and gives
// a string literal no type from the column beside it: a COALESCE, IFNULL,
// NULLIF, IIF or CASE of the two is a Variant of both (which MIN, MAX,
// GROUP BY and ORDER BY refuse, and whose texts keep the timestamp's
// fraction digits), and a comparison with a scalar subquery of such a text,
// or with a choice of such texts, has no operation for the two types. Where
// a column, or the MIN or MAX of one (in a scalar subquery or not), meets
// such a day text in a choice, or meets a day text that is no bare literal
// in a comparison, an IN list or BETWEEN, the text is cast to the column's own type
// (CAST(text, toTypeName(column))): a day column takes the day, a text
// column keeps the text. A bare literal compared with a column is left as
// it is: ClickHouse reads it as the column's type there.
#include <cstddef>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "passes/meeting_operands.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

const Expression& unparenthesized(const Expression& e) {
  const auto* paren = e.get_if<K::Paren>();
  return paren == nullptr ? e : unparenthesized(paren->this_);
}

bool choice(const Expression& e) {
  return e.is(K::Coalesce) || e.is(K::NullIf) || sqlite_nullif_call(e) || e.is(K::IfFunc) ||
         (e.is(K::Case) && !e.get<K::Case>().operand);
}

std::vector<std::vector<Expression*>> operand_groups(Expression& e) {
  if (sqlite_nullif_call(e)) {
    auto& args = e.get<K::Function>().args;
    return {{&args[0], &args[1]}};
  }
  if (e.is(K::Function) || e.is(K::Union) || e.is(K::Intersect) || e.is(K::Except)) return {};
  return meeting_operand_groups(e);
}

// A string literal that reads as a day or a time of day: YYYY-MM-DD, with
// HH:MM:SS and a fraction of a second or not.
bool day_literal(const Expression& e) {
  static const std::regex day(R"(\d{4}-\d{2}-\d{2}( \d{2}:\d{2}:\d{2}(\.\d{1,9})?)?)");
  const std::string* text = plain_string_text(unparenthesized(e));
  return text != nullptr && std::regex_match(*text, day);
}

// A day text: a day literal, the one column of a scalar subquery that is
// one, or a choice of day literals and NULLs with one of them at least.
bool day_text(Expression& e) {
  Expression& v = meeting_value(e);
  if (day_literal(v)) return true;
  if (!choice(v)) return false;
  bool day = false;
  for (const std::vector<Expression*>& operands : operand_groups(v)) {
    for (Expression* x : operands) {
      if (unparenthesized(*x).is(K::Null)) continue;
      if (!day_literal(*x)) return false;
      day = true;
    }
  }
  return day;
}

// The expression whose type the texts take: the column of a column value
// in the query it stands in, the operand itself where it is a subquery's
// (whose columns the enclosing query does not see).
Expression type_source(Expression& operand) {
  Expression& v = meeting_value(operand);
  if (&v != &unparenthesized(operand)) return Expression(operand);
  if (v.is(K::Column)) return Expression(v);
  return Expression(unparenthesized(shared_record<ast::AggFunc>(v).this_));
}

void type_texts_as_column(const std::vector<Expression*>& operands, bool chosen) {
  Expression* column = nullptr;
  for (Expression* x : operands)
    if (value_of_a_column(meeting_value(*x))) {
      column = x;
      break;
    }
  if (column == nullptr) return;
  for (Expression* x : operands) {
    if (x == column || value_of_a_column(meeting_value(*x)) || !day_text(*x)) continue;
    if (!chosen && plain_string_text(unparenthesized(*x)) != nullptr) continue;
    ast::CastToStrType cast;
    cast.this_ = std::move(*x);
    cast.to = make_function_expression("toTypeName", make_expression_list(type_source(*column)));
    *x = Expression::make<K::CastToStrType>(std::move(cast));
  }
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  // An IN's subquery column is not seen from the operand it meets.
  if (const auto* in = node.get_if<K::In>(); in != nullptr && in->query) return node;
  const bool chosen = choice(node);
  for (const std::vector<Expression*>& operands : operand_groups(node))
    type_texts_as_column(operands, chosen);
  return node;
}

}  // namespace

TW_PASS_ROW(type_sqlite_day_texts_as_columns_for_clickhouse){
    .name = "type_sqlite_day_texts_as_columns_for_clickhouse",
    .stage = Stage::SourceSide,
    .after =
        {{"read_sqlite_days_meeting_texts_as_texts",
          "a date(x) beside a text is a text by then, which is no column the texts could take the type of"},
         {"write_sqlite_nocase_comparisons", "a NOCASE comparison is written by then, its operands as read"},
         {"rewrite_sqlite_like_as_ilike", "a LIKE is an ILIKE by then, which no day text meets"},
         {"report_json_remove_keys_matched_as_spelled",
          "the JSON keys are checked as written in the source"}},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet{DialectType::ClickHouse},
    .node = node_row,
    .kinds = {K::Coalesce, K::NullIf, K::IfFunc, K::Case, K::Function, K::In, K::Between, K::Eq, K::Neq,
              K::Lt, K::Lte, K::Gt, K::Gte},
};

}  // namespace tarnwick
