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
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;

// SQLite's day and time calls that the targets write as a formatted text:
// date or datetime with modifiers or of 'now', and strftime.
bool sqlite_formatted_day(const Expression& e) {
  const auto* f = e.get_if<K::Function>();
  if (f == nullptr || f->quoted || !f->qualified_name.empty()) return false;
  if (word_equal(f->name, "strftime")) return true;
  if (!word_equal(f->name, "date") && !word_equal(f->name, "datetime")) return false;
  if (f->args.size() > 1) return true;
  const std::string* now = f->args.empty() ? nullptr : plain_string_text(f->args[0]);
  return f->args.empty() || (now != nullptr && word_equal(*now, "now"));
}

// date(x) of one value, or the MIN or MAX of one.
bool sqlite_day(const Expression& e) {
  if (e.is(K::Min) || e.is(K::Max)) return sqlite_day(shared_record<ast::AggFunc>(e).this_);
  const auto* f = e.get_if<K::Function>();
  return f != nullptr && !f->quoted && f->qualified_name.empty() && f->args.size() == 1 &&
         word_equal(f->name, "date") && !sqlite_formatted_day(e);
}

// The one column of a query that gives one (a SELECT of one column, in
// parentheses or not), without its alias.
Expression* only_column(Expression& query) {
  if (auto* sub = query.get_if<K::Subquery>()) return only_column(sub->this_);
  auto* s = query.get_if<K::Select>();
  if (s == nullptr || s->expressions.size() != 1) return nullptr;
  Expression* column = &s->expressions[0];
  if (auto* a = column->get_if<K::Alias>()) column = &a->this_;
  return column;
}

// The value an operand gives, seen through parentheses and the one column
// of a scalar subquery: where a date(x) would be cast.
Expression& value_of(Expression& e) {
  if (auto* paren = e.get_if<K::Paren>()) return value_of(paren->this_);
  if (e.is(K::Subquery))
    if (Expression* column = only_column(e)) return value_of(*column);
  return e;
}

bool shows_text(Expression& e) {
  Expression& v = value_of(e);
  return operand_shows_text(v) || sqlite_formatted_day(v);
}

// The columns at one place of every branch of a set operation; none when a
// branch is no SELECT or has another number of columns.
bool branch_columns(Expression& query, std::size_t at, std::size_t width, std::vector<Expression*>& out) {
  if (query.is(K::Union) || query.is(K::Intersect) || query.is(K::Except)) {
    auto& op = shared_record<ast::Union>(query);
    return branch_columns(op.left, at, width, out) && branch_columns(op.right, at, width, out);
  }
  auto* s = query.get_if<K::Select>();
  if (s == nullptr || s->expressions.size() != width) return false;
  Expression* column = &s->expressions[at];
  if (auto* a = column->get_if<K::Alias>()) column = &a->this_;
  if (column->is(K::Star)) return false;
  out.push_back(column);
  return true;
}

// The leftmost SELECT of a set operation.
const ast::Select* leftmost(const Expression& query) {
  if (query.is(K::Union) || query.is(K::Intersect) || query.is(K::Except))
    return leftmost(shared_record<ast::Union>(query).left);
  return query.get_if<K::Select>();
}

// The operands that meet one another in the node.
std::vector<Expression*> meeting_operands(Expression& node) {
  std::vector<Expression*> out;
  if (auto* coalesce = node.get_if<K::Coalesce>()) {
    for (Expression& x : coalesce->expressions) out.push_back(&x);
  } else if (auto* nullif = node.get_if<K::NullIf>()) {
    out.push_back(&nullif->this_);
    out.push_back(&nullif->expression);
  } else if (auto* iff = node.get_if<K::IfFunc>()) {
    out.push_back(&iff->true_value);
    if (iff->false_value) out.push_back(&*iff->false_value);
  } else if (auto* choice = node.get_if<K::Case>()) {
    if (choice->operand) return out;
    for (auto& [when, then] : choice->whens) out.push_back(&then);
    if (choice->else_) out.push_back(&*choice->else_);
  } else if (auto* in = node.get_if<K::In>()) {
    out.push_back(&in->this_);
    if (in->query) {
      Expression* column = only_column(*in->query);
      if (column == nullptr) return {};
      out.push_back(column);
    }
    for (Expression& x : in->expressions) out.push_back(&x);
  } else if (auto* between = node.get_if<K::Between>()) {
    out.push_back(&between->this_);
    out.push_back(&between->low);
    out.push_back(&between->high);
  } else {
    auto& op = shared_record<ast::BinaryOp>(node);
    out.push_back(&op.left);
    out.push_back(&op.right);
  }
  return out;
}

// Casts the date(x) among operands that meet a text to a text.
void cast_days_beside_texts(const std::vector<Expression*>& operands) {
  bool day = false;
  bool text = false;
  for (Expression* x : operands) {
    day = day || sqlite_day(value_of(*x));
    text = text || shows_text(*x);
  }
  if (!day || !text) return;
  for (Expression* x : operands) {
    Expression& v = value_of(*x);
    if (sqlite_day(v)) v = make_cast(std::move(v), DT{DT::Text{}});
  }
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  if (node.is(K::Union) || node.is(K::Intersect) || node.is(K::Except)) {
    const ast::Select* first = leftmost(node);
    const std::size_t width = first == nullptr ? 0 : first->expressions.size();
    for (std::size_t at = 0; at < width; ++at) {
      std::vector<Expression*> columns;
      if (!branch_columns(node, at, width, columns)) break;
      cast_days_beside_texts(columns);
    }
    return node;
  }
  cast_days_beside_texts(meeting_operands(node));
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
