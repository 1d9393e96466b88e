// SQLite's date(x) is a text, YYYY-MM-DD; the targets' form of it is their
// DATE, which a date column meets as a date but which PostgreSQL and DuckDB
// will not mix with a text in COALESCE, NULLIF, CASE, IIF, a comparison, IN
// or BETWEEN. Where such a choice or comparison holds a date(x) beside an
// operand that shows it is a text (a string literal, a text call, a
// concatenation, a cast to a text type, or a choice or MIN/MAX of those:
// `operand_shows_text`), the date(x) is cast to a text there, which the
// targets write as SQLite does; beside a column, whose type is not known
// here, it stays a date.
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

// date(x) of one value, or the MIN or MAX of one: the forms of 'now' and of
// modifiers are texts already where they are written.
bool sqlite_day(const Expression& e) {
  if (e.is(K::Min) || e.is(K::Max)) return sqlite_day(shared_record<ast::AggFunc>(e).this_);
  const auto* f = e.get_if<K::Function>();
  return f != nullptr && !f->quoted && f->qualified_name.empty() && f->args.size() == 1 &&
         word_equal(f->name, "date");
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
    if (in->query) return out;
    out.push_back(&in->this_);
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

Result<Expression> node_row(Expression node, const StatementContext&) {
  std::vector<Expression*> operands = meeting_operands(node);
  bool day = false;
  bool text = false;
  for (const Expression* x : operands) {
    day = day || sqlite_day(*x);
    text = text || operand_shows_text(*x);
  }
  if (!day || !text) return node;
  for (Expression* x : operands)
    if (sqlite_day(*x)) *x = make_cast(std::move(*x), DT{DT::Text{}});
  return node;
}

}  // namespace

TW_PASS_ROW(read_sqlite_days_meeting_texts_as_texts){
    .name = "read_sqlite_days_meeting_texts_as_texts",
    .stage = Stage::SourceSide,
    .after = {"write_sqlite_nocase_comparisons",
              "a NOCASE comparison of a day is between LOWER texts by then"},
    .action = Action::Node,
    .read = DialectSet{DialectType::SQLite},
    .write = DialectSet::all().without(DialectSet{DialectType::SQLite}),
    .node = node_row,
    .kinds = {K::Coalesce, K::NullIf, K::IfFunc, K::Case, K::In, K::Between, K::Eq, K::Neq, K::Lt, K::Lte,
              K::Gt, K::Gte},
};

}  // namespace tarnwick
