// SQLite's date(x) is a text, YYYY-MM-DD; the targets' form of it is their
// DATE, which a date column meets as a date but which PostgreSQL and DuckDB
// will not mix with a text in COALESCE, NULLIF, CASE, IIF, a comparison, IN,
// BETWEEN or the columns of a set operation's branches. Where such a choice,
// comparison or column holds a date(x) beside an operand that shows it is a
// text (a string literal, a text call, a concatenation, a cast to a text
// type, a choice or MIN/MAX of those: `operand_shows_text`; or one of
// SQLite's day and time calls the targets write as a formatted text: with
// modifiers, of 'now', strftime), the date(x) is cast to a text there, which
// the targets write as SQLite does. A date(x) in a scalar subquery's one
// column, or in the one column of an IN's subquery, meets the other operands
// the same way. Beside a column, whose type is not known here, it stays a
// date.
#include <cstddef>
#include <string>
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

// date(x) of one value, or the MIN or MAX of one.
bool sqlite_day(const Expression& e) {
  if (e.is(K::Min) || e.is(K::Max)) return sqlite_day(shared_record<ast::AggFunc>(e).this_);
  const auto* f = e.get_if<K::Function>();
  return f != nullptr && !f->quoted && f->qualified_name.empty() && f->args.size() == 1 &&
         word_equal(f->name, "date") && !sqlite_formatted_day(e);
}

bool shows_text(Expression& e) {
  Expression& v = meeting_value(e);
  return operand_shows_text(v) || sqlite_formatted_day(v);
}

// Casts the date(x) among operands that meet a text to a text.
void cast_days_beside_texts(const std::vector<Expression*>& operands) {
  bool day = false;
  bool text = false;
  for (Expression* x : operands) {
    day = day || sqlite_day(meeting_value(*x));
    text = text || shows_text(*x);
  }
  if (!day || !text) return;
  for (Expression* x : operands) {
    Expression& v = meeting_value(*x);
    if (sqlite_day(v)) v = make_cast(std::move(v), DT{DT::Text{}});
  }
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  for (const std::vector<Expression*>& operands : meeting_operand_groups(node))
    cast_days_beside_texts(operands);
  return node;
}

}  // namespace

TW_PASS_ROW(read_sqlite_days_meeting_texts_as_texts){
    .name = "read_sqlite_days_meeting_texts_as_texts",
    .stage = Stage::SourceSide,
    .after = {{"write_sqlite_nocase_comparisons",
               "a NOCASE comparison of a day is between LOWER texts by then"},
              {"mark_self_naming_ctes_recursive",
               "both read set operations and neither changes a branch's columns: the order is only fixed"}},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet::all().without(DialectSet{DialectType::SQLite}),
    .node = node_row,
    .kinds = {K::Coalesce, K::NullIf, K::IfFunc, K::Case, K::In, K::Between, K::Eq, K::Neq, K::Lt, K::Lte,
              K::Gt, K::Gte, K::Union, K::Intersect, K::Except},
};

}  // namespace tarnwick
