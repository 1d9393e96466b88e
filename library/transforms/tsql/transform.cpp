#include "transforms/tsql/transform.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

#include "expressions/nodes.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/rewrite_trim/tsql_string_functions.h"
#include "transforms/statement_context.h"
#include "transforms/tsql/data_types.h"
#include "transforms/tsql/function_calls.h"
#include "transforms/tsql/lateral_apply.h"
#include "transforms/tsql/named_windows.h"
#include "transforms/tsql/node_forms.h"
#include "transforms/tsql/output_names.h"
#include "transforms/tsql/predicates_aggregates.h"
#include "transforms/tsql/row_value_exists.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/node_queries.h"
#include "tree/number_literal.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;

Expression lower_of(Expression e) {
  ast::UnaryFunc lower;
  lower.this_ = std::move(e);
  return Expression::make<K::Lower>(std::move(lower));
}

// An operand of || that is plainly a number: T-SQL's + would add it, so it is
// cast to text first.
Expression as_text_operand(Expression e) {
  const auto* lit = e.get_if<K::Literal>();
  const bool number = lit ? lit->get_if<ast::Literal::Number>() != nullptr : false;
  const ast::Cast* cast = cast_record(e);
  if (!number && !(cast && is_numeric_type(cast->to))) return e;
  return tsql::cast_to(std::move(e), tsql::custom_type("VARCHAR(MAX)"));
}

// Whether a column's type was spelled anew.
bool map_column_types(ast::CreateTable& table) {
  bool mapped = false;
  for (ast::ColumnDef& column : table.columns) {
    std::optional<ast::DataType> spelled = tsql_spelling_of_type(column.data_type);
    if (!spelled) continue;
    column.data_type = std::move(*spelled);
    mapped = true;
  }
  return mapped;
}

// A row value: a tuple or a ROW(...) call.
bool is_row_value(const Expression& n) {
  if (n.is(K::Tuple)) return true;
  const auto* f = n.get_if<K::Function>();
  return f && f->name.size() == 3 && word_equal(f->name, "ROW");
}

// The nodes select items and conditions are mostly made of that hold no
// node below them.
bool is_leaf(const Expression& n) {
  switch (n.kind()) {
    case K::Column:
    case K::Literal:
    case K::Null:
    case K::Boolean:
    case K::Identifier:
      return true;
    default:
      return false;
  }
}

// A leaf, an alias of one, or a comparison of two: the select items and
// conditions that hold no row value or window function, told without a
// walk.
bool is_flat(const Expression& n) {
  if (is_leaf(n)) return true;
  if (const auto* alias = n.get_if<K::Alias>()) return is_leaf(alias->this_);
  switch (n.kind()) {
    case K::Eq:
    case K::Neq:
    case K::Lt:
    case K::Lte:
    case K::Gt:
    case K::Gte: {
      const auto& op = *static_cast<const ast::BinaryOp*>(n.payload());
      return is_leaf(op.left) && is_leaf(op.right);
    }
    default:
      return false;
  }
}

// The kinds of one record of the catalogue.
constexpr KindSet kinds_of_record(std::string_view record) {
  KindSet kinds;
#define TW_KIND(number, Name, Record, STORAGE) \
  if (std::string_view(#Record) == record) kinds.add(K::Name);
#include "expressions/kinds.def"
#undef TW_KIND
  return kinds;
}
constexpr KindSet kBinaryRecordKinds = kinds_of_record("BinaryOp");
constexpr KindSet kUnaryRecordKinds = kinds_of_record("UnaryOp");
constexpr KindSet kLikeRecordKinds = kinds_of_record("LikeOp");
constexpr KindSet kAggregateRecordKinds = kinds_of_record("AggFunc");

constexpr KindSet kQueryKinds{K::Select, K::Subquery, K::Union, K::Intersect, K::Except};

// holds_row_value reads the children of these records by hand: a field more
// in one of them asks whether the read must take it too.
static_assert(ast::BinaryOp::kFieldInfo.size() == 6 && ast::UnaryOp::kFieldInfo.size() == 2 &&
              ast::LikeOp::kFieldInfo.size() == 5 && ast::AggFunc::kFieldInfo.size() == 9 &&
              ast::CountFunc::kFieldInfo.size() == 7 && ast::In::kFieldInfo.size() == 7 &&
              ast::Between::kFieldInfo.size() == 5 && ast::Function::kFieldInfo.size() == 12 &&
              ast::Alias::kFieldInfo.size() == 8 && ast::Paren::kFieldInfo.size() == 2);

// Whether a read of `e` finds a row value, or, with `windows`, a window
// function, outside the queries nested in it (the select rewrite does not
// enter those: each nested select is handed over on its own, so a read
// into them would make a deep nesting quadratic).
bool walk_finds_row_value(const Expression& e, bool windows) {
  return walk_tree(e, [windows](const Expression& n) {
    if (is_row_value(n) || (windows && n.is(K::WindowFunction))) return WalkStep::Stop;
    return kQueryKinds.has(n.kind()) ? WalkStep::SkipChildren : WalkStep::Continue;
  });
}

// The same answer. What select items and conditions are mostly made of
// (operators, LIKE, IN, BETWEEN, aliases, parentheses, calls and aggregates
// of one argument over leaves) is read down by hand for up to `levels` levels,
// none of it being a row value, a window function or a query; the walk
// takes any other node, and what lies deeper.
bool holds_row_value(const Expression& e, bool windows, int levels = 16) {
  if (is_leaf(e) || kQueryKinds.has(e.kind())) return false;
  if (levels == 0) return walk_finds_row_value(e, windows);
  const auto below = [windows, levels](const Expression& child) {
    return holds_row_value(child, windows, levels - 1);
  };
  const auto below_optional = [&below](const std::optional<Expression>& child) {
    return child && below(*child);
  };
  const Kind kind = e.kind();
  if (kBinaryRecordKinds.has(kind)) {
    const auto& op = *static_cast<const ast::BinaryOp*>(e.payload());
    return below(op.left) || below(op.right);
  }
  if (kUnaryRecordKinds.has(kind)) return below(static_cast<const ast::UnaryOp*>(e.payload())->this_);
  if (kLikeRecordKinds.has(kind)) {
    const auto& like = *static_cast<const ast::LikeOp*>(e.payload());
    return below(like.left) || below(like.right) || below_optional(like.escape);
  }
  if (kAggregateRecordKinds.has(kind)) {
    const auto& agg = *static_cast<const ast::AggFunc*>(e.payload());
    if (agg.order_by.empty() && !agg.having_max && !agg.limit)
      return below(agg.this_) || below_optional(agg.filter);
    return walk_finds_row_value(e, windows);
  }
  switch (kind) {
    case K::Tuple:
      return true;
    case K::WindowFunction:
      return windows || walk_finds_row_value(e, windows);
    case K::Function: {
      const ast::Function& call = e.get<K::Function>();
      if (is_row_value(e)) return true;
      if (call.on_error) return walk_finds_row_value(e, windows);
      for (const Expression& arg : call.args) {
        if (below(arg)) return true;
      }
      return false;
    }
    case K::Alias:
      return below(e.get<K::Alias>().this_);
    case K::Paren:
      return below(e.get<K::Paren>().this_);
    case K::Count: {
      const ast::CountFunc& count = e.get<K::Count>();
      return below_optional(count.this_) || below_optional(count.filter);
    }
    case K::In: {
      const ast::In& in = e.get<K::In>();
      if (below(in.this_) || below_optional(in.query) || below_optional(in.unnest)) return true;
      for (const Expression& item : in.expressions) {
        if (below(item)) return true;
      }
      return false;
    }
    case K::Between: {
      const ast::Between& between = e.get<K::Between>();
      return below(between.this_) || below(between.low) || below(between.high);
    }
    default:
      return walk_finds_row_value(e, windows);
  }
}

// Whether a read of `e` finds a window function outside nested queries.
bool holds_window_function(const Expression& e) {
  if (is_flat(e)) return false;
  return walk_tree(e, [](const Expression& n) {
    if (n.is(K::WindowFunction)) return WalkStep::Stop;
    return kQueryKinds.has(n.kind()) ? WalkStep::SkipChildren : WalkStep::Continue;
  });
}

// Whether `rewrite_select` may change `s`. Its steps act on a WITH, named
// windows, several FROM items of which one is LATERAL or beside an APPLY,
// `name = value` items, row values in the conditions and items, and window
// functions; a select with none of these is left as it came.
bool select_may_change(const ast::Select& s) {
  if (s.with || s.windows || comma_sources_become_joins(s)) return true;
  for (const Expression& item : s.expressions) {
    if (item.is(K::Eq) || holds_row_value(item, true)) return true;
  }
  for (const ast::Join& join : s.joins) {
    if (join.on && holds_row_value(*join.on, false)) return true;
    if (join.match_condition && holds_row_value(*join.match_condition, false)) return true;
  }
  if (s.prewhere && holds_row_value(*s.prewhere, false)) return true;
  if (s.where_clause && holds_row_value(s.where_clause->this_, false)) return true;
  if (s.having && holds_row_value(s.having->this_, false)) return true;
  if (s.qualify && holds_row_value(s.qualify->this_, true)) return true;
  if (s.order_by) {
    for (const ast::Ordered& o : s.order_by->expressions) {
      if (holds_window_function(o.this_)) return true;
    }
  }
  return false;
}

// Whether it changed `s`: a select that `select_may_change` lets through
// may still hold nothing to rewrite (a window function without a frame, a
// WITH whose queries name their columns).
bool rewrite_select(ast::Select& s) {
  bool changed = convert_equals_aliases(s.expressions);
  changed = inline_named_windows(s) || changed;
  const std::optional<ast::Identifier> source = single_source_name(s);
  auto rewrite = [&source, &changed](Expression e) {
    return rewrite_row_conditions(std::move(e), source, false, changed);
  };
  for (Expression& item : s.expressions) item = rewrite(std::move(item));
  for (ast::Join& join : s.joins) {
    if (join.on) join.on = rewrite(std::move(*join.on));
    if (join.match_condition) join.match_condition = rewrite(std::move(*join.match_condition));
  }
  if (s.prewhere) s.prewhere = rewrite(std::move(*s.prewhere));
  if (s.where_clause) s.where_clause->this_ = rewrite(std::move(s.where_clause->this_));
  if (s.having) s.having->this_ = rewrite(std::move(s.having->this_));
  if (s.qualify) s.qualify->this_ = rewrite(std::move(s.qualify->this_));
  if (s.with) {
    for (ast::Cte& cte : s.with->ctes) {
      if (cte.columns.empty()) changed = name_unnamed_output_columns(cte.this_) || changed;
    }
  }
  if (comma_sources_become_joins(s)) {
    comma_sources_as_joins(s);
    changed = true;
  }
  return changed;
}

// A MERGE's WHEN holds its MATCHED and BY SOURCE flags as truth literals,
// which the rewrite of TRUE and FALSE below has made the numbers 1 and 0 by
// the time the WHEN is reached: they are flags of the clause, not values,
// and go back.
bool restore_flag(std::optional<Expression>& flag) {
  if (!flag) return false;
  const std::optional<std::int64_t> n = signed_integer_literal(*flag);
  if (!n || (*n != 0 && *n != 1)) return false;
  *flag = make_boolean(*n == 1);
  return true;
}

Result<Expression> rewrite_own_kind(Expression node) {
  switch (node.kind()) {
    case K::When: {
      auto& when = node.get<K::When>();
      const bool matched = restore_flag(when.matched);
      if (!(restore_flag(when.source) || matched)) return untouched(std::move(node));
      return node;
    }
    case K::CreateTable:
      if (!map_column_types(node.get<K::CreateTable>())) return untouched(std::move(node));
      return node;
    case K::Boolean:
      return tsql::number(node.get<K::Boolean>().value_ ? 1 : 0);
    case K::Select:
      if (!select_may_change(node.get<K::Select>()) || !rewrite_select(node.get<K::Select>()))
        return untouched(std::move(node));
      return node;
    case K::Subquery: {
      auto& sub = node.get<K::Subquery>();
      if (!sub.alias || !sub.column_aliases.empty() || !name_unnamed_output_columns(sub.this_))
        return untouched(std::move(node));
      return node;
    }
    case K::ILike: {
      ast::LikeOp like = std::move(node.get<K::ILike>());
      like.left = lower_of(std::move(like.left));
      like.right = lower_of(std::move(like.right));
      like.inferred_type.reset();
      return Expression::make<K::Like>(std::move(like));
    }
    case K::Concat: {
      ast::BinaryOp op = std::move(node.get<K::Concat>());
      op.left = as_text_operand(std::move(op.left));
      op.right = as_text_operand(std::move(op.right));
      return Expression::make<K::Add>(std::move(op));
    }
    case K::In: {
      auto& in = node.get<K::In>();
      if (!in.not_) return untouched(std::move(node));
      in.not_ = false;
      ast::UnaryOp n;
      n.this_ = std::move(node);
      return Expression::make<K::Not>(std::move(n));
    }
    case K::Function:
      return rewrite_tsql_call(std::move(node));
    case K::Join:
      if (!join_is_lateral(node.get<K::Join>())) return untouched(std::move(node));
      return lateral_join_as_apply(std::move(node.get<K::Join>()));
    case K::Cte: {
      auto& cte = node.get<K::Cte>();
      if (!cte.columns.empty() || !name_unnamed_output_columns(cte.this_)) return untouched(std::move(node));
      return node;
    }
    case K::DataType: {
      std::optional<ast::DataType> spelled = tsql_spelling_of_type(node.get<K::DataType>());
      if (!spelled) return untouched(std::move(node));
      return tsql::type_node(std::move(*spelled));
    }
    case K::TryCast:
      return untouched(std::move(node));
    case K::SafeCast:
      return Expression::make<K::TryCast>(std::move(node.get<K::SafeCast>()));
    case K::CreateView: {
      auto& catalog = node.get<K::CreateView>().name.catalog;
      if (!catalog) return untouched(std::move(node));
      catalog.reset();
      return node;
    }
    case K::DropView: {
      auto& catalog = node.get<K::DropView>().name.catalog;
      if (!catalog) return untouched(std::move(node));
      catalog.reset();
      return node;
    }
    case K::AutoIncrementColumnConstraint:
      return make_function_expression("IDENTITY", {});
    default:
      return untouched(std::move(node));
  }
}

}  // namespace

Result<Expression> transform_for_tsql(Expression node) {
  const Kind kind = node.kind();
  if (kTsqlOwnKinds.has(kind)) return rewrite_own_kind(std::move(node));
  if (kTsqlBuiltinNodeKinds.has(kind)) return rewrite_tsql_builtin_node(std::move(node));
  if (kTsqlPredicateAggregateKinds.has(kind)) return rewrite_tsql_predicate_or_aggregate(std::move(node));
  return untouched(std::move(node));
}

namespace {

// The kinds a statement holds where the transform may change something:
// the kinds it rewrites in any of their forms, and for those it rewrites
// only in some forms, the kinds the facts give those forms. A call and an
// aggregate call are rewritten only for some names and forms, a call is
// read as a row value only as ROW(...), IN only as NOT IN, and a derived
// table named with unnamed output columns or lateral: those kinds are left
// out and the tree read for those forms (`work_held`). A SELECT is
// rewritten only for a WITH, named windows, a LATERAL or APPLY source, a
// row value (a tuple or a ROW call) or a window function, and for its
// `name = value` items (read with the forms above); a join only where it
// is LATERAL (a lateral derived table or a LATERAL call), a CTE only in a
// WITH, a window function only over a call; SUM, AVG, MIN, MAX and
// APPROX_COUNT_DISTINCT only with an ORDER BY of their own (`Ordered`).
// TRY_CAST is written as it stands.
constexpr KindSet kReadForms{K::Function, K::AggregateFunction, K::In, K::Subquery};
// Each is handed to the callback that `read_form_is_work` mirrors.
static_assert(!kTsqlBuiltinNodeKinds.has(K::Function) && !kTsqlPredicateAggregateKinds.has(K::Function) &&
              kTsqlOwnKinds.has(K::Function));
static_assert(!kTsqlOwnKinds.has(K::AggregateFunction) && !kTsqlBuiltinNodeKinds.has(K::AggregateFunction) &&
              kTsqlPredicateAggregateKinds.has(K::AggregateFunction));
static_assert(kTsqlOwnKinds.has(K::In) && kTsqlOwnKinds.has(K::Subquery));

constexpr KindSet tsql_transform_needs() {
  constexpr KindSet kInSomeForms{K::Select, K::Join, K::Cte, K::TryCast, K::WindowFunction,
                                 K::Sum,    K::Avg,  K::Min, K::Max,     K::ApproxCountDistinct};
  KindSet out{K::With, K::Window, K::Tuple, K::Lateral, K::Apply, K::WindowFunction, K::Ordered};
  for (std::size_t k = 0; k < kKindCount; ++k) {
    const Kind kind = static_cast<Kind>(k);
    if (kTsqlTransformKinds.has(kind) && !kInSomeForms.has(kind) && !kReadForms.has(kind)) out.add(kind);
  }
  return out;
}

// Whether the transform may change `n`, of `kReadForms`: a call it
// rewrites by its name or a ROW(...) call (a select's rewrite reads it as a
// row value), an aggregate call it rewrites, NOT IN, a derived table whose
// output columns it names or a lateral one (a select's FROM or join may
// then become an APPLY).
bool read_form_is_work(const Expression& n) {
  switch (n.kind()) {
    case K::Function: {
      const auto& f = n.get<K::Function>();
      return tsql_function_is_rewritten(f) || (f.name.size() == 3 && word_equal(f.name, "ROW"));
    }
    case K::AggregateFunction:
      return tsql_aggregate_is_rewritten(n.get<K::AggregateFunction>());
    case K::In:
      return n.get<K::In>().not_;
    case K::Subquery: {
      const auto& sub = n.get<K::Subquery>();
      return sub.lateral ||
             (sub.alias && sub.column_aliases.empty() && has_unnamed_output_columns(sub.this_));
    }
    default:
      return false;
  }
}

// Whether a select holds what its rewrite looks at when the statement holds
// none of the needed kinds: a `name = value` item (`eq`: the facts count
// such an item), several FROM items of which one is lateral or an
// APPLY, a LATERAL join.
bool select_form_is_work(const ast::Select& s, bool eq) {
  if (eq) {
    for (const Expression& item : s.expressions) {
      if (item.is(K::Eq)) return true;
    }
  }
  if (comma_sources_become_joins(s)) return true;
  for (const ast::Join& join : s.joins) {
    if (join_is_lateral(join)) return true;
  }
  return false;
}

// Whether a statement whose facts hold none of the kinds above has work all
// the same: a node of `kReadForms` in a form the transform may change, or a
// select item `name = value` (T-SQL's spelling of an alias), found by a read
// of the tree that stops at the first (most calls keep their names, most
// aggregates their form). The forms the facts count settle the rest without
// a read: a NOT IN, a derived table the transform may name or a lateral
// source, and the `name = value` items. A tree with neither calls nor those
// forms, and without such an item below its root, is read at its root alone.
bool work_held(const Expression& statement, const TreeFacts& facts) {
  const bool eq = (facts.forms & kEqualsItemForm) != 0;
  // The kinds are asked one by one (a few bits, not a pass over every word
  // of a set); IN and a derived table are work only in the forms counted.
  static_assert(kReadForms == KindSet{K::Function, K::AggregateFunction, K::In, K::Subquery});
  const bool read_forms = facts.kinds.has(K::Function) || facts.kinds.has(K::AggregateFunction) ||
                          (facts.forms & (kNegatedInForm | kLateralOrNamedDerivedForm)) != 0;
  if (!read_forms && !(eq && facts.kinds_below.has(K::Select))) {
    const auto* select = statement.get_if<K::Select>();
    return eq && select && select_form_is_work(*select, true);
  }
  return walk_tree(statement, [eq](const Expression& n) {
    if (read_form_is_work(n)) return WalkStep::Stop;
    const auto* select = n.get_if<K::Select>();
    return select && select_form_is_work(*select, eq) ? WalkStep::Stop : WalkStep::Continue;
  });
}

// The row's callback: TO_TIMESTAMP(x) comes out of the name rules as an
// epoch node, which T-SQL writes only as its own DATEADD form (Fabric, which
// calls `transform_for_tsql`, writes it in its own).
Result<Expression> transform_tsql_target(Expression node) {
  TW_TRY(Expression out, transform_for_tsql(std::move(node)));
  if (out.is(K::UnixToTime)) return rewrite_tsql_builtin_node(std::move(out));
  return out;
}

// The row's callback. A NOT IN comes back as NOT over the IN it was, with
// the IN's operands as they came: the row says so (`FactsChange`: a NOT and
// the IN, one node and one level more), and the facts of the tree stay
// known without a measure of the IN's list or query.
Result<Expression> transform_tsql_row(Expression node, const StatementContext& c) {
  const auto* in = node.get_if<K::In>();
  const bool negated_in = in && in->not_;
  TW_TRY(Expression out, transform_tsql_target(std::move(node)));
  if (negated_in) {
    c.facts_change.clear();
    c.facts_change.known = true;
    c.facts_change.add(K::Not);
    c.facts_change.add(K::In);
    c.facts_change.nodes = 1;
    c.facts_change.depth = 1;
  }
  return out;
}

}  // namespace

TW_PASS_ROW(transform_for_tsql){
    .name = "transform_for_tsql",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::TSQL},  // the write side only: not when T-SQL is read
    .dialects = DialectSet{DialectType::TSQL},
    .node = transform_tsql_row,
    .kinds = kTsqlTransformKinds,
    .needs = tsql_transform_needs(),
    .needs_otherwise = work_held,
};

}  // namespace tarnwick
