/*
 * Turns comparisons of a whole row with a query, as in (a, b) IN (SELECT x, y FROM t) or (a, b) =
 * (SELECT ...), into EXISTS with one condition per column. A walk over a condition finds the IN,
 * NOT IN and equality nodes, brings the right-hand side into the form of a select, and adds the
 * column comparisons to its WHERE. Lists of rows and selects that cannot take extra conditions are
 * wrapped in a derived table with generated names first. Each helper returns nothing for a form it
 * cannot handle, and the walk then keeps the node as it was.
 */
#include "transforms/tsql/row_value_exists.h"

#include <string>
#include <utility>
#include <vector>

#include "stack.h"
#include "text.h"
#include "transforms/tsql/node_forms.h"
#include "tree/aggregate_kinds.h"
#include "tree/build.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

using K = Kind;
using Source = std::optional<ast::Identifier>;

constexpr std::string_view kValuesAlias = "_tarnwick_values";

// Callers count from 1, so the first column is _tarnwick_value_1.
std::string value_column(std::size_t i) { return "_tarnwick_value_" + std::to_string(i); }

// Strips any nesting of subquery and parenthesis nodes. The result refers into `e`, so `e` must
// outlive it.
const Expression& look_through(const Expression& e) {
  const Expression* x = &e;
  for (;;) {
    if (const auto* q = x->get_if<K::Subquery>()) {
      x = &q->this_;
    } else if (const auto* p = x->get_if<K::Paren>()) {
      x = &p->this_;
    } else {
      return *x;
    }
  }
}

// A row is a tuple or a ROW(...) call, in any number of parentheses. A single value in parentheses
// is not a row and gives null. The pointer refers into `e`.
const std::vector<Expression>* row_elements(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (const auto* t = x->get_if<K::Tuple>()) return &t->expressions;
  if (const auto* f = x->get_if<K::Function>(); f && f->name.size() == 3 && word_equal(f->name, "ROW"))
    return &f->args;
  return nullptr;
}

Expression column_of(ast::Identifier name, const Source& table) {
  ast::Column c;
  c.name = std::move(name);
  if (table) c.table = *table;
  return Expression::make<K::Column>(std::move(c));
}

// Qualifies bare columns because the two sides end up in one WHERE inside EXISTS, where a bare
// name binds to the inner table first. For (a, b) IN (SELECT a, b FROM t) over table u, the first
// condition must read t.a = u.a; written a = a, both would mean t.a. Without a source name the
// columns stay bare, and kinds not listed are returned unchanged.
Expression qualify_unqualified_columns(Expression e, const Source& source) {
  return stack::grow_stack([&]() -> Expression {
    switch (e.kind()) {
      case K::Identifier:
        return column_of(std::move(e.get<K::Identifier>()), source);
      case K::Column: {
        auto& c = e.get<K::Column>();
        if (!c.table && source) c.table = *source;
        return std::move(e);
      }
      case K::Add:
      case K::Sub:
      case K::Mul:
      case K::Div:
      case K::Mod: {
        auto* op = static_cast<ast::BinaryOp*>(e.payload());
        op->left = qualify_unqualified_columns(std::move(op->left), source);
        op->right = qualify_unqualified_columns(std::move(op->right), source);
        return std::move(e);
      }
      case K::Cast:
      case K::TryCast:
      case K::SafeCast: {
        auto* c = static_cast<ast::Cast*>(e.payload());
        c->this_ = qualify_unqualified_columns(std::move(c->this_), source);
        return std::move(e);
      }
      case K::Paren: {
        auto& p = e.get<K::Paren>();
        p.this_ = qualify_unqualified_columns(std::move(p.this_), source);
        return std::move(e);
      }
      case K::Alias: {
        auto& a = e.get<K::Alias>();
        a.this_ = qualify_unqualified_columns(std::move(a.this_), source);
        return std::move(e);
      }
      case K::Function:
        for (Expression& arg : e.get<K::Function>().args)
          arg = qualify_unqualified_columns(std::move(arg), source);
        return std::move(e);
      default:
        return std::move(e);
    }
  });
}

// Prepares one select item for use as an operand: an alias is allowed in a select list but not in
// a comparison, so every alias layer is peeled off first.
Expression qualify_projection_item(Expression e, const Source& source) {
  for (;;) {
    if (auto* a = e.get_if<K::Alias>()) {
      // `a` points into `e`, so the inner expression is moved to a local before `e` is
      // overwritten; assigning it directly would destroy the alias that still holds it.
      Expression inner = std::move(a->this_);
      e = std::move(inner);
      continue;
    }
    break;
  }
  if (e.is(K::Dot)) return e;
  return qualify_unqualified_columns(std::move(e), source);
}

// Joins from the left, so p, q, r become (p AND q) AND r. An empty list has no condition to
// return.
std::optional<Expression> and_all(std::vector<Expression> list) {
  if (list.empty()) return std::nullopt;
  Expression out = std::move(list.front());
  for (std::size_t i = 1; i < list.size(); ++i) out = make_and(std::move(out), std::move(list[i]));
  return out;
}

// Whether the row comparison may move into the subquery's WHERE: a select
// that groups, aggregates, removes duplicates or limits its rows would then
// test other rows than those it gives.
bool compares_in_place(const ast::Select& s) {
  // With SELECT TOP 1 x, y FROM t, a condition added to the WHERE would pick the first matching
  // row instead of testing the first row. The other clauses listed here likewise depend on which
  // rows pass the WHERE.
  if (s.group_by || s.having || s.distinct || s.distinct_on || s.top || s.limit || s.offset || s.fetch ||
      s.qualify || s.limit_by || s.sample || s.connect)
    return false;
  for (const Expression& item : s.expressions) {
    const bool aggregates = walk_tree(item, [](const Expression& node) {
      if (is_aggregate_kind(node) || node.is(K::WindowFunction) || node.is(K::AggregateFunction))
        return WalkStep::Stop;
      // An aggregate inside a nested query groups that query's rows, not those of this select, so
      // it does not count.
      if (node.is(K::Subquery) || node.is(K::Select)) return WalkStep::SkipChildren;
      return WalkStep::Continue;
    });
    if (aggregates) return false;
  }
  return true;
}

// SELECT _tarnwick_values._tarnwick_value_1, ... FROM (source) AS
// _tarnwick_values(_tarnwick_value_1, ...).
ast::Select derived_values_select(Expression source, std::size_t width) {
  ast::Select s;
  ast::Subquery sub;
  sub.this_ = std::move(source);
  sub.alias = make_identifier(std::string(kValuesAlias));
  sub.alias_explicit_as = true;
  // The column aliases and the select items are made in the same order, so item i reads column i
  // of the source whatever that column was called, or if it had no name.
  for (std::size_t i = 1; i <= width; ++i) {
    s.expressions.push_back(make_qualified_column(std::string(kValuesAlias), value_column(i)));
    sub.column_aliases.push_back(make_identifier(value_column(i)));
  }
  ast::From from;
  from.expressions.push_back(Expression::make<K::Subquery>(std::move(sub)));
  s.from = std::move(from);
  return s;
}

// Builds [NOT] EXISTS (SELECT 1 FROM ... WHERE conditions) from the select `s`, pairing its items
// with the row by position. `source` names the table of the outer columns. `negate` asks for the
// NOT IN form.
std::optional<Expression> compare_rows(const std::vector<Expression>& row, ast::Select s,
                                       const Source& source, bool negate) {
  const std::size_t n = row.size();
  // The items are counted as written: a star is one item, so (a, b) against SELECT * is left
  // alone.
  if (n == 0 || n != s.expressions.size()) return std::nullopt;
  if (!compares_in_place(s)) s = derived_values_select(Expression::make<K::Select>(std::move(s)), n);
  // Taken after the possible wrapping, because the items then belong to the derived table and no
  // longer to the original source.
  const Source inner = single_source_name(s);
  std::vector<Expression> conditions;
  for (std::size_t i = 0; i < n; ++i) {
    Expression a = qualify_projection_item(std::move(s.expressions[i]), inner);
    Expression b = qualify_unqualified_columns(row[i], source);
    if (!negate) {
      conditions.push_back(make_binary<K::Eq>(std::move(a), std::move(b)));
      continue;
    }
    // NOT IN is not true when a NULL leaves a comparison unknown, so such a pair must count as a
    // match. (1, 2) NOT IN ((1, NULL)) finds its row through the null test and NOT EXISTS is
    // false; against (3, NULL) the first pair fails, no row is found, and the result is true.
    ast::IsNull a_null;
    // Both operands are copied here, before the equality below moves them away.
    a_null.this_ = a;
    ast::IsNull b_null;
    b_null.this_ = b;
    Expression eq = make_binary<K::Eq>(std::move(a), std::move(b));
    conditions.push_back(
        make_paren(make_or(make_or(std::move(eq), Expression::make<K::IsNull>(std::move(a_null))),
                           Expression::make<K::IsNull>(std::move(b_null)))));
  }
  if (s.where_clause) conditions.push_back(std::move(s.where_clause->this_));
  // There is at least one condition, since an empty row was turned away above, so the joined
  // result can be dereferenced.
  ast::Where where;
  where.this_ = std::move(*and_all(std::move(conditions)));
  s.where_clause = std::move(where);
  // The items were moved into the conditions. EXISTS looks only at whether a row comes back, so a
  // constant takes their place.
  s.expressions.clear();
  s.expressions.push_back(tsql::number(1));
  ast::Exists exists;
  exists.this_ = Expression::make<K::Select>(std::move(s));
  exists.not_ = negate;
  return Expression::make<K::Exists>(std::move(exists));
}

// The rows as the derived table of generated names; nothing when they are
// not all of one width.
std::optional<Expression> rows_select(ast::Values values) {
  const std::vector<ast::Tuple>& rows = values.expressions;
  if (rows.empty()) return std::nullopt;
  // Width and row checks read `values` through a reference and must be done before it is moved
  // into the derived table.
  const std::size_t width = rows.front().expressions.size();
  if (width == 0) return std::nullopt;
  for (const ast::Tuple& r : rows) {
    if (r.expressions.size() != width) return std::nullopt;
  }
  // The derived table around the rows brings its own alias and column names, so those of the
  // VALUES node are removed.
  values.alias.reset();
  values.column_aliases.clear();
  return Expression::make<K::Select>(
      derived_values_select(Expression::make<K::Values>(std::move(values)), width));
}

std::optional<Expression> rows_select(std::vector<ast::Tuple> rows) {
  ast::Values values;
  values.expressions = std::move(rows);
  return rows_select(std::move(values));
}

ast::Tuple tuple_of(std::vector<Expression> list) {
  ast::Tuple t;
  t.expressions = std::move(list);
  return t;
}

// The rows of VALUES(a, b), (c, d) read as calls: the first element a call
// named VALUES, each further one a row.
std::optional<std::vector<ast::Tuple>> values_call_rows(const std::vector<Expression>& list) {
  // `list` must not be empty; both callers check its size first.
  const auto* f = list.front().get_if<K::Function>();
  if (!f || f->name.size() != 6 || !word_equal(f->name, "VALUES")) return std::nullopt;
  std::vector<ast::Tuple> rows;
  rows.push_back(tuple_of(f->args));
  for (std::size_t i = 1; i < list.size(); ++i) {
    const Expression& e = list[i];
    if (const auto* t = e.get_if<K::Tuple>()) {
      rows.push_back(tuple_of(t->expressions));
    } else if (const auto* p = e.get_if<K::Paren>()) {
      if (const auto* inner = p->this_.get_if<K::Tuple>()) {
        rows.push_back(tuple_of(inner->expressions));
      } else {
        // A value in plain parentheses, such as (5), is a row of one column.
        std::vector<Expression> one;
        one.push_back(p->this_);
        rows.push_back(tuple_of(std::move(one)));
      }
    } else {
      return std::nullopt;
    }
  }
  return rows;
}

// Finds the select to compare with and passes it on to `compare_rows`. `negate` is given by the
// caller and not read from `in`, so that an outer NOT can be folded into it.
std::optional<Expression> row_in_as_exists(const ast::In& in, const Source& source, bool negate) {
  if (in.unnest) return std::nullopt;
  const std::vector<Expression>* row = row_elements(in.this_);
  if (!row) return std::nullopt;
  std::optional<Expression> query;
  if (in.query) {
    if (!in.expressions.empty()) return std::nullopt;
    const Expression& q = look_through(*in.query);
    if (const auto* v = q.get_if<K::Values>()) {
      query = rows_select(*v);
    } else if (q.is(K::Select)) {
      query = q;
    } else {
      return std::nullopt;
    }
  } else if (in.expressions.size() == 1) {
    // A single list entry can be a VALUES node, a one-row VALUES(...) call or a select in
    // parentheses. A plain row, as in (a, b) IN ((1, 2)), is none of these and stays.
    const Expression& q = look_through(in.expressions.front());
    if (const auto* v = q.get_if<K::Values>()) {
      query = rows_select(*v);
    } else if (auto rows = values_call_rows(in.expressions)) {
      query = rows_select(std::move(*rows));
    } else if (q.is(K::Select)) {
      query = q;
    } else {
      return std::nullopt;
    }
  } else if (in.expressions.size() >= 2) {
    auto rows = values_call_rows(in.expressions);
    if (!rows) return std::nullopt;
    query = rows_select(std::move(*rows));
  } else {
    return std::nullopt;
  }
  // Rows that differ in width, or have none, end up here and leave the IN unchanged.
  if (!query) return std::nullopt;
  return compare_rows(*row, std::move(query->get<K::Select>()), source, negate);
}

// The row may stand on either side. Once a row and a select have been paired, the other direction
// is not tried, even when their widths differ.
std::optional<Expression> row_equals_subquery_as_exists(const ast::BinaryOp& eq, const Source& source) {
  if (const auto* row = row_elements(eq.left)) {
    if (const Expression& q = look_through(eq.right); q.is(K::Select))
      return compare_rows(*row, q.get<K::Select>(), source, false);
  }
  if (const auto* row = row_elements(eq.right)) {
    if (const Expression& q = look_through(eq.left); q.is(K::Select))
      return compare_rows(*row, q.get<K::Select>(), source, false);
  }
  return std::nullopt;
}

}  // namespace

// Gives the name that qualifies a select's columns, which exists only when there is one FROM item
// and no join. An alias replaces the table name: FROM t AS x gives x. A derived table without an
// alias gives nothing.
std::optional<ast::Identifier> single_source_name(const ast::Select& select) {
  if (!select.joins.empty() || !select.from || select.from->expressions.size() != 1) return std::nullopt;
  const Expression& item = select.from->expressions.front();
  if (const auto* t = item.get_if<K::Table>()) return t->alias ? *t->alias : t->name;
  if (const auto* q = item.get_if<K::Subquery>()) return q->alias;
  return std::nullopt;
}

// Walks one condition and replaces row comparisons in it. `inside_not` tells that a NOT stands
// somewhere above, where unknown and false are no longer alike. `changed` is only ever set, so the
// caller has to initialise it.
Expression rewrite_row_conditions(Expression e, const Source& source, bool inside_not, bool& changed) {
  return stack::grow_stack([&]() -> Expression {
    switch (e.kind()) {
      case K::And:
      case K::Or: {
        auto* op = static_cast<ast::BinaryOp*>(e.payload());
        op->left = rewrite_row_conditions(std::move(op->left), source, inside_not, changed);
        op->right = rewrite_row_conditions(std::move(op->right), source, inside_not, changed);
        return std::move(e);
      }
      case K::Paren: {
        auto& p = e.get<K::Paren>();
        p.this_ = rewrite_row_conditions(std::move(p.this_), source, inside_not, changed);
        return std::move(e);
      }
      case K::Alias: {
        auto& a = e.get<K::Alias>();
        a.this_ = rewrite_row_conditions(std::move(a.this_), source, inside_not, changed);
        return std::move(e);
      }
      case K::TryCast:
      case K::SafeCast:
      case K::Cast: {
        auto* c = static_cast<ast::Cast*>(e.payload());
        c->this_ = rewrite_row_conditions(std::move(c->this_), source, inside_not, changed);
        if (e.is(K::Cast)) {
          if (c->format)
            c->format = rewrite_row_conditions(std::move(*c->format), source, inside_not, changed);
          if (c->default_)
            c->default_ = rewrite_row_conditions(std::move(*c->default_), source, inside_not, changed);
        }
        return std::move(e);
      }
      case K::Case: {
        auto& c = e.get<K::Case>();
        if (c.operand) c.operand = rewrite_row_conditions(std::move(*c.operand), source, inside_not, changed);
        for (auto& [when, then] : c.whens) {
          // A WHEN treats unknown like false, so its condition can be rewritten even below a NOT.
          // The results of the branches are handed on to that NOT and keep the flag. IF conditions
          // below follow the same rule.
          when = rewrite_row_conditions(std::move(when), source, false, changed);
          then = rewrite_row_conditions(std::move(then), source, inside_not, changed);
        }
        if (c.else_) c.else_ = rewrite_row_conditions(std::move(*c.else_), source, inside_not, changed);
        return std::move(e);
      }
      case K::IfFunc: {
        auto& i = e.get<K::IfFunc>();
        i.condition = rewrite_row_conditions(std::move(i.condition), source, false, changed);
        i.true_value = rewrite_row_conditions(std::move(i.true_value), source, inside_not, changed);
        if (i.false_value)
          i.false_value = rewrite_row_conditions(std::move(*i.false_value), source, inside_not, changed);
        return std::move(e);
      }
      case K::Not: {
        auto& n = e.get<K::Not>();
        const Expression* x = &n.this_;
        while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
        // A NOT directly over IN, parentheses aside, is replaced together with it by flipping the
        // sense: NOT ((a, b) IN q) becomes NOT EXISTS, and NOT ((a, b) NOT IN q) becomes EXISTS.
        if (const auto* in = x->get_if<K::In>()) {
          if (std::optional<Expression> r = row_in_as_exists(*in, source, !in->not_)) {
            changed = true;
            return std::move(*r);
          }
        }
        n.this_ = rewrite_row_conditions(std::move(n.this_), source, true, changed);
        return std::move(e);
      }
      case K::In: {
        // EXISTS is false where the IN would be unknown, and the NOT above would turn that false
        // into true and let extra rows through.
        if (inside_not) return std::move(e);
        const auto& in = e.get<K::In>();
        if (std::optional<Expression> r = row_in_as_exists(in, source, in.not_)) {
          changed = true;
          return std::move(*r);
        }
        return std::move(e);
      }
      case K::Eq: {
        // The same holds for equality: (a, b) = (SELECT ...) with a NULL is unknown, and NOT must
        // keep it so.
        if (inside_not) return std::move(e);
        if (std::optional<Expression> r = row_equals_subquery_as_exists(e.get<K::Eq>(), source)) {
          changed = true;
          return std::move(*r);
        }
        return std::move(e);
      }
      default:
        return std::move(e);
    }
  });
}

}  // namespace tarnwick
