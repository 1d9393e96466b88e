// Writing T-SQL or Fabric, which have no row values: a comparison of two rows
// becomes the comparisons of their items, with the same three-valued result.
//   (a, b) = (x, y)    a = x AND b = y
//   (a, b) <> (x, y)   a <> x OR b <> y
//   (a, b) < (x, y)    a < x OR (a = x AND b < y)   (<=, >, >= alike)
//   (a, b) IN ((1, 2), (3, 4))   (a = 1 AND b = 2) OR (a = 3 AND b = 4)
// The ordered comparisons repeat every item but the last, and IN of several
// rows the row on its left: what repeats must give the same value each time
// it is read (columns, literals, parameters and operators of them); a row
// of anything else there is refused. A row compared with a query is left to
// the rows that write those.
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/row_comparisons/row_value_comparison.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/build.h"
#include "tree/kind_set.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

constexpr KindSet kRowComparisonKinds{Kind::Eq, Kind::Neq, Kind::Lt, Kind::Lte, Kind::Gt, Kind::Gte};

// The kinds of an item that may be read more than once.
constexpr KindSet kRepeatableKinds{
    Kind::Literal,     Kind::Boolean, Kind::Null, Kind::Identifier, Kind::Column, Kind::Dot, Kind::Parameter,
    Kind::Placeholder, Kind::Paren,   Kind::Neg,  Kind::Add,        Kind::Sub,    Kind::Mul, Kind::Div,
    Kind::Mod,         Kind::Eq,      Kind::Neq,  Kind::Lt,         Kind::Lte,    Kind::Gt,  Kind::Gte,
    Kind::And,         Kind::Or,      Kind::Not,  Kind::Is,         Kind::IsNull};

bool repeatable(const std::vector<Expression>& items, std::size_t count) {
  for (std::size_t i = 0; i < count; ++i) {
    const bool other = walk_tree(items[i], [](const Expression& node) {
      return kRepeatableKinds.has(node.kind()) ? WalkStep::Continue : WalkStep::Stop;
    });
    if (other) return false;
  }
  return true;
}

Error refused(const StatementContext& c, std::string_view what) {
  return refuse(std::string(what), std::string(dialect_name(c.write_kind())));
}

Expression grouped(Expression e) { return e.is(Kind::Or) ? make_paren(std::move(e)) : std::move(e); }

Result<Expression> items_equal(const std::vector<Expression>& left, const std::vector<Expression>& right,
                               bool equal, const StatementContext& c);

// One pair of items compared: rows of rows compare item by item too.
Result<Expression> item_pair(Kind kind, const Expression& l, const Expression& r, const StatementContext& c) {
  const std::vector<Expression>* lrow = row_items(l);
  const std::vector<Expression>* rrow = row_items(r);
  if (!lrow && !rrow) return make_binary(kind, l, r);
  if (!lrow || !rrow || lrow->size() != rrow->size() || (kind != Kind::Eq && kind != Kind::Neq))
    return refused(c, "a row value compared with a row value inside a row");
  TW_TRY(Expression out, items_equal(*lrow, *rrow, kind == Kind::Eq, c));
  return make_paren(std::move(out));
}

// a = x AND b = y, or a <> x OR b <> y.
Result<Expression> items_equal(const std::vector<Expression>& left, const std::vector<Expression>& right,
                               bool equal, const StatementContext& c) {
  const Kind kind = equal ? Kind::Eq : Kind::Neq;
  TW_TRY(Expression out, item_pair(kind, left[0], right[0], c));
  for (std::size_t i = 1; i < left.size(); ++i) {
    TW_TRY(Expression next, item_pair(kind, left[i], right[i], c));
    out = equal ? make_and(std::move(out), std::move(next)) : make_or(std::move(out), std::move(next));
  }
  return out;
}

// a < x OR (a = x AND (b < y OR (b = y AND c <= z))), built from the last item.
Result<Expression> items_ordered(Kind kind, const std::vector<Expression>& left,
                                 const std::vector<Expression>& right, const StatementContext& c) {
  if (!repeatable(left, left.size() - 1) || !repeatable(right, right.size() - 1))
    return refused(c,
                   "an ordered comparison of row values whose items are not columns, literals or parameters");
  const Kind strict = kind == Kind::Lt || kind == Kind::Lte ? Kind::Lt : Kind::Gt;
  std::size_t i = left.size() - 1;
  TW_TRY(Expression out, item_pair(kind, left[i], right[i], c));
  while (i-- > 0) {
    TW_TRY(Expression less, item_pair(strict, left[i], right[i], c));
    TW_TRY(Expression same, item_pair(Kind::Eq, left[i], right[i], c));
    out = make_or(std::move(less), make_and(std::move(same), grouped(std::move(out))));
  }
  return out;
}

Result<Expression> comparison(Expression node, const StatementContext& c) {
  const auto& op = *static_cast<const ast::BinaryOp*>(node.payload());
  const std::vector<Expression>* left = row_items(op.left);
  const std::vector<Expression>* right = row_items(op.right);
  if (!left || !right || left->size() != right->size()) return node;
  const Kind kind = node.kind();
  if (kind == Kind::Eq || kind == Kind::Neq) {
    TW_TRY(Expression out, items_equal(*left, *right, kind == Kind::Eq, c));
    return make_paren(std::move(out));
  }
  TW_TRY(Expression out, items_ordered(kind, *left, *right, c));
  return make_paren(std::move(out));
}

Result<Expression> membership(Expression node, const StatementContext& c) {
  const auto& in = node.get<Kind::In>();
  const std::vector<Expression>* left = row_items(in.this_);
  if (!left || in.query || in.unnest || in.expressions.empty()) return node;
  for (const Expression& e : in.expressions) {
    const std::vector<Expression>* row = row_items(e);
    if (!row || row->size() != left->size()) return node;
  }
  if (in.expressions.size() > 1 && !repeatable(*left, left->size()))
    return refused(c, "a row value in a list of rows whose items are not columns, literals or parameters");
  TW_TRY(Expression out, items_equal(*left, *row_items(in.expressions[0]), true, c));
  for (std::size_t i = 1; i < in.expressions.size(); ++i) {
    TW_TRY(Expression next, items_equal(*left, *row_items(in.expressions[i]), true, c));
    out = make_or(std::move(out), std::move(next));
  }
  out = make_paren(std::move(out));
  return in.not_ ? make_not(std::move(out)) : out;
}

// A node the helpers hand back as it came (no row on either side, or rows
// of other widths) is marked untouched, so the facts of the tree stay known
// past every IN and comparison that holds no row.
Result<Expression> node_row(Expression node, const StatementContext& c) {
  const void* given = node.payload();
  TW_TRY(Expression out, node.is(Kind::In) ? membership(std::move(node), c) : comparison(std::move(node), c));
  if (out.payload() == given) return untouched(std::move(out));
  return out;
}

}  // namespace

TW_PASS_ROW(expand_row_value_comparisons_for_tsql){
    .name = "expand_row_value_comparisons_for_tsql",
    .stage = Stage::WriteSide,
    .after = {"rewrite_row_comparisons_for_tsql", "a row compared with a query is that row's to write"},
    .before = {"write_truth_values_as_numbers",
               "the truth values among the items it writes are made values there"},
    .action = Action::Node,
    .read = DialectSet::all().without(kTsqlFamily),
    .write = kTsqlFamily,
    .node = node_row,
    .kinds = kRowComparisonKinds | KindSet{Kind::In},
    // A row value is a tuple or a call named ROW.
    .needs = {Kind::Tuple, Kind::Function},
};

}  // namespace tarnwick
