// A GROUP BY key that the source reads as a constant (a text, a fraction,
// NULL, a boolean where it is no number, a negative number a cast was
// folded into) groups nothing: every row has the same value. Where the
// target would read that literal otherwise (refuse it, as PostgreSQL does,
// or take it for a select item's position, as MySQL takes TRUE and every
// engine here takes -3), the key is dropped; where no other key is left, the
// one group is kept by a key the target reads as a constant expression,
// (SELECT 1), so that no rows still give no group. A MySQL TRUE or FALSE
// key, a position there, is written as the number it is.
//   SELECT 1 FROM t GROUP BY t.a, 'x'   (SQLite) -> GROUP BY t.a   (PostgreSQL)
//   SELECT 1 FROM t GROUP BY 2.5, NULL  (SQLite) -> GROUP BY (SELECT 1)
//   SELECT a FROM t GROUP BY TRUE       (MySQL)  -> GROUP BY 1
#include <utility>
#include <vector>

#include "dialects/query_readings.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

const Expression& inside_parens(const Expression& e) {
  const Expression* n = &e;
  while (const auto* p = n->get_if<K::Paren>()) n = &p->this_;
  return *n;
}

bool unsigned_whole_number(const Expression& e) {
  const auto* literal = e.get_if<K::Literal>();
  const auto* number = literal ? literal->get_if<ast::Literal::Number>() : nullptr;
  if (number == nullptr || number->_0.empty()) return false;
  for (const char ch : number->_0)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// -3 as an operator on a number, or as one number literal (the form a
// folded cast takes).
bool negative_number(const Expression& e) {
  if (const auto* literal = e.get_if<K::Literal>()) {
    const auto* number = literal->get_if<ast::Literal::Number>();
    return number != nullptr && !number->_0.empty() && number->_0.front() == '-';
  }
  const auto* neg = e.get_if<K::Neg>();
  if (neg == nullptr) return false;
  const auto* literal = inside_parens(neg->this_).get_if<K::Literal>();
  return literal != nullptr && literal->get_if<ast::Literal::Number>() != nullptr;
}

enum class KeyReading { Other, Constant, Position };

// How a dialect reads a GROUP BY key: a constant, a position, or an
// expression of the rows (anything that is no literal). A negative number
// names no position a source could have meant (the engine refuses it): in
// the tree it is a constant folded from the source's expression.
KeyReading reading(const Expression& key, const QueryReadings& q, bool as_source) {
  const Expression& k = inside_parens(key);
  if (unsigned_whole_number(k)) return KeyReading::Position;
  if (negative_number(k)) {
    return !as_source && q.group_by_negative_numbers_are_positions ? KeyReading::Position
                                                                   : KeyReading::Constant;
  }
  if (k.is(K::Boolean)) {
    if (q.group_by_booleans_are_positions) return KeyReading::Position;
    return KeyReading::Constant;
  }
  if (k.is(K::Null) || k.is(K::Literal)) return KeyReading::Constant;
  return KeyReading::Other;
}

bool misread(const Expression& key, const QueryReadings& read, const QueryReadings& write) {
  if (reading(key, read, true) != KeyReading::Constant) return false;
  return write.group_by_refuses_constants || reading(key, write, false) != KeyReading::Constant;
}

Expression one_row_constant() {
  ast::Select one;
  one.expressions.push_back(make_number_literal("1"));
  ast::Subquery sub;
  sub.this_ = Expression::make<K::Select>(std::move(one));
  return Expression::make<K::Subquery>(std::move(sub));
}

Result<Expression> node_row(Expression node, const StatementContext& c) {
  auto& s = node.get<K::Select>();
  if (!s.group_by || s.group_by->all) return untouched(std::move(node));
  const QueryReadings& read = query_readings(c.read_kind());
  const QueryReadings& write = query_readings(c.write_kind());
  std::vector<Expression>& keys = s.group_by->expressions;
  const auto numbered = [&](const Expression& key) {
    return inside_parens(key).is(K::Boolean) && read.group_by_booleans_are_positions &&
           !write.group_by_booleans_are_positions;
  };
  bool work = false;
  for (const Expression& key : keys) work = work || numbered(key) || misread(key, read, write);
  if (!work) return untouched(std::move(node));
  std::vector<Expression> kept;
  kept.reserve(keys.size());
  for (Expression& key : keys) {
    if (numbered(key)) {
      kept.push_back(make_number_literal(inside_parens(key).get<K::Boolean>().value_ ? "1" : "0"));
    } else if (!misread(key, read, write)) {
      kept.push_back(std::move(key));
    }
  }
  if (kept.empty()) kept.push_back(one_row_constant());
  keys = std::move(kept);
  return node;
}

// The pairs where a literal key of the source may be read otherwise by the
// target.
bool keys_read_apart(DialectType read_dialect, DialectType write_dialect) {
  const QueryReadings& read = query_readings(read_dialect);
  const QueryReadings& write = query_readings(write_dialect);
  return write.group_by_refuses_constants || write.group_by_negative_numbers_are_positions ||
         read.group_by_booleans_are_positions != write.group_by_booleans_are_positions;
}

}  // namespace

TW_PASS_ROW(write_constant_group_keys){
    .name = "write_constant_group_keys",
    .stage = Stage::FinalWriteSide,
    .after = {{"rewrite_grouping_sets_as_unions",
               "both can change a Select, from any dialect to mysql: each grouping set's GROUP BY is "
               "written with the keys the target reads"},
              {"rewrite_grouped_percentile_select", "both can change a Select, from postgresql to tsql"},
              {"rewrite_ungrouped_percentile_select", "both can change a Select, from any dialect to mysql"}},
    .action = Action::Node,
    .relation = Relation::Different,
    .pair = keys_read_apart,
    .node = node_row,
    .kinds = {K::Select},
};

}  // namespace tarnwick
