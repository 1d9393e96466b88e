// A source whose recursive CTE converts the recursive part's values to the
// anchor's column types (MySQL, DuckDB: WITH RECURSIVE r(i, x) AS (SELECT
// 1, CAST(1 AS DECIMAL(10, 2)) UNION ALL SELECT i + 1, 2.555 ...) gives
// 2.56, and an integer anchor 10 takes 2.5 as 3), for a target whose
// recursive CTE column must have the anchor's type exactly (PostgreSQL
// refuses numeric(10,2) beside numeric): the recursive part's value of a
// column whose anchor type the text shows (a cast to a sized decimal or
// string, or a whole number, an INT) is cast to that type, as the source
// converts it. A NULL, a column
// and integer arithmetic over columns and whole numbers (in an integer
// column) are left as written.
#include <utility>
#include <variant>

#include "dialects/query_readings.h"
#include "expressions/nodes/data_type.h"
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
using DT = ast::DataType;

Expression& unaliased(Expression& e) {
  if (auto* a = e.get_if<K::Alias>()) return a->this_;
  return e;
}

const Expression& inside_parens(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return *x;
}

bool unsigned_whole_number(const Expression& e) {
  const auto* literal = e.get_if<K::Literal>();
  const auto* number = literal ? literal->get_if<ast::Literal::Number>() : nullptr;
  if (number == nullptr || number->_0.empty()) return false;
  for (const char ch : number->_0)
    if (ch < '0' || ch > '9') return false;
  return true;
}

// A value that stays an integer over integer columns: a whole number, a
// column, and +, - and * of such values.
bool integer_arithmetic(const Expression& e) {
  const Expression& x = inside_parens(e);
  if (unsigned_whole_number(x) || x.is(K::Column)) return true;
  if (const auto* neg = x.get_if<K::Neg>()) return integer_arithmetic(neg->this_);
  const ast::BinaryOp* op = x.is(K::Add)   ? &x.get<K::Add>()
                            : x.is(K::Sub) ? &x.get<K::Sub>()
                            : x.is(K::Mul) ? &x.get<K::Mul>()
                                           : nullptr;
  return op != nullptr && integer_arithmetic(op->left) && integer_arithmetic(op->right);
}

// The types whose size a value of another type does not keep: a decimal's
// precision and scale, a string's length. (A value of any other type keeps
// its own there, as a JSON value, or meets the anchor's in the union.)
bool sized_type(const DT& type) {
  if (const auto* d = std::get_if<DT::Decimal>(&type.value)) return d->precision.has_value();
  if (const auto* v = std::get_if<DT::VarChar>(&type.value)) return v->length.has_value();
  if (const auto* ch = std::get_if<DT::Char>(&type.value)) return ch->length.has_value();
  return false;
}

// The first SELECT of a set operation: the anchor.
const ast::Select* anchor_of(const Expression& body) {
  const Expression* x = &body;
  while (true) {
    if (const auto* p = x->get_if<K::Subquery>()) {
      x = &p->this_;
    } else if (const auto* u = x->get_if<K::Union>()) {
      x = &u->left;
    } else {
      break;
    }
  }
  return x->get_if<K::Select>();
}

// The last SELECT of the CTE's UNION: its recursive part.
ast::Select* recursive_part_of(Expression& body) {
  Expression* x = &body;
  while (auto* p = x->get_if<K::Subquery>()) x = &p->this_;
  auto* u = x->get_if<K::Union>();
  if (!u) return nullptr;
  Expression* right = &u->right;
  while (auto* p = right->get_if<K::Subquery>()) right = &p->this_;
  return right->get_if<K::Select>();
}

bool cast_to_anchor_types(ast::Cte& cte) {
  ast::Select* recursive = recursive_part_of(cte.this_);
  if (!recursive) return false;
  const ast::Select* anchor = anchor_of(cte.this_);
  if (!anchor || anchor == recursive) return false;
  bool changed = false;
  for (std::size_t i = 0; i < anchor->expressions.size() && i < recursive->expressions.size(); ++i) {
    const Expression* anchor_value = &anchor->expressions[i];
    if (const auto* a = anchor_value->get_if<K::Alias>()) anchor_value = &a->this_;
    const Expression& typed = inside_parens(*anchor_value);
    Expression& value = unaliased(recursive->expressions[i]);
    const Expression& v = inside_parens(value);
    if (v.is(K::Null)) continue;
    DT to;
    if (const auto* cast = typed.get_if<K::Cast>()) {
      // A column is of the CTE's own type.
      if (!sized_type(cast->to) || v.is(K::Column)) continue;
      to = cast->to;
    } else if (unsigned_whole_number(typed)) {
      if (integer_arithmetic(v)) continue;
      to = DT{DT::Int{}};
    } else {
      continue;
    }
    ast::Cast cast;
    cast.this_ = std::move(value);
    cast.to = std::move(to);
    value = make_cast_node(std::move(cast));
    changed = true;
  }
  return changed;
}

Result<Expression> node_row(Expression node, const StatementContext&) {
  ast::With* with = nullptr;
  if (auto* s = node.get_if<K::Select>(); s && s->with) with = &*s->with;
  if (auto* u = node.get_if<K::Union>(); u && u->with) with = &*u->with;
  if (!with || !with->recursive) return untouched(std::move(node));
  bool changed = false;
  for (ast::Cte& cte : with->ctes) changed = cast_to_anchor_types(cte) || changed;
  if (!changed) return untouched(std::move(node));
  return node;
}

bool anchor_types_kept_apart(DialectType read, DialectType write) {
  return query_readings(read).recursive_cte_values_take_anchor_types &&
         query_readings(write).recursive_cte_anchor_type_exact;
}

}  // namespace

TW_PASS_ROW(cast_recursive_values_to_anchor_types){
    .name = "cast_recursive_values_to_anchor_types",
    .stage = Stage::FinalWriteSide,
    .after = {{"write_constant_group_keys", "both can change a Select, from mysql or duckdb to postgresql"},
              {"rewrite_grouping_sets_as_unions",
               "both can change a Select, from any dialect to mysql: the union's branches keep the WITH"},
              {"rewrite_grouped_percentile_select", "both can change a Select, from postgresql to tsql"},
              {"rewrite_ungrouped_percentile_select", "both can change a Select, from any dialect to mysql"}},
    .action = Action::Node,
    .relation = Relation::Different,
    .pair = anchor_types_kept_apart,
    .node = node_row,
    .kinds = {Kind::Select, Kind::Union},
    // Work only in a query's WITH.
    .needs = {Kind::With},
};

}  // namespace tarnwick
