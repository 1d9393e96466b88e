/*
 * Replaces an equality between a row value and a query by a scalar subquery that works out true,
 * false or NULL column by column. The rewrite first finds which side is the row and checks that
 * the query projects as many columns; a node that fails either test goes back untouched. It then
 * gathers the names in both operands, generates an alias and column names outside that set, builds
 * the two tests, and last moves the query into the new FROM.
 */
#include "transforms/row_comparisons/row_value_comparison.h"

#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "expressions/walk.h"
#include "text.h"
#include "transforms/helpers.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using Taken = std::set<std::string, std::less<>>;

constexpr std::string_view kRowAlias = "_tarnwick_row";
constexpr std::string_view kRowValueColumn = "_tarnwick_row_value_";

const Expression& without_parens(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<Kind::Paren>()) x = &p->this_;
  return *x;
}

bool is_query(const Expression& e) {
  const Expression& x = without_parens(e);
  return x.is(Kind::Select) || x.is(Kind::Subquery);
}

void add_name(Taken& taken, std::string_view name) {
  if (!name.empty()) taken.insert(ascii_lower(name));
}
void add_names(Taken& taken, const std::vector<ast::Identifier>& names) {
  for (const ast::Identifier& id : names) add_name(taken, id.name);
}

ast::Identifier generated_identifier(std::string name) {
  ast::Identifier id;
  id.name = std::move(name);
  return id;
}

// Makes the name of column k, counted from 1, and records it in `taken` at once, so that the next
// call cannot be given the same name.
void add_generated_column_name(Taken& taken, std::vector<ast::Identifier>& names, std::size_t k) {
  std::string name = unique_name(taken, std::string(kRowValueColumn) + std::to_string(k));
  taken.insert(ascii_lower(name));
  names.push_back(generated_identifier(std::move(name)));
}

Expression generated_column(const ast::Identifier& alias, const ast::Identifier& name) {
  ast::Column column;
  column.name = generated_identifier(name.name);
  column.table = generated_identifier(alias.name);
  return Expression::make<Kind::Column>(std::move(column));
}

ast::DataType boolean_type() { return ast::DataType{ast::DataType::Boolean{}}; }

// The query side as the aliased source r(c1, ..., cn).
Expression aliased_source(Expression query, const ast::Identifier& alias,
                          const std::vector<ast::Identifier>& names) {
  if (auto* sub = query.get_if<Kind::Subquery>()) {
    // A query that is already a Subquery takes the new alias in place of any it had, which avoids
    // a second level of wrapping.
    sub->alias = alias;
    sub->column_aliases = names;
    sub->alias_explicit_as = true;
    sub->alias_keyword.reset();
    return query;
  }
  ast::Subquery sub;
  sub.this_ = std::move(query);
  sub.alias = alias;
  sub.column_aliases = names;
  sub.alias_explicit_as = true;
  return Expression::make<Kind::Subquery>(std::move(sub));
}

}  // namespace

// Counts the items as written, without expanding them: `SELECT x, y` gives 2. The first Select
// reached through the wrappers decides.
std::optional<std::size_t> projected_column_count(const Expression& query) {
  const Expression* e = &query;
  for (;;) {
    if (const auto* p = e->get_if<Kind::Paren>()) {
      e = &p->this_;
    } else if (const auto* s = e->get_if<Kind::Subquery>()) {
      e = &s->this_;
    } else if (const auto* select = e->get_if<Kind::Select>()) {
      return select->expressions.size();
    } else {
      return std::nullopt;
    }
  }
}

// Walks with a stack of its own, so a deep tree does not use up the call stack. Names sit in
// different fields for each kind, so a kind that carries names needs its own case here; a name
// that is missed could be generated again and clash.
void collect_taken_names(const Expression& root, Taken& taken) {
  std::vector<const Expression*> stack{&root};
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    const Expression& node = *stack.back();
    stack.pop_back();
    switch (node.kind()) {
      case Kind::Identifier:
        add_name(taken, node.get<Kind::Identifier>().name);
        break;
      case Kind::Column: {
        const auto& c = node.get<Kind::Column>();
        add_name(taken, c.name.name);
        if (c.table) add_name(taken, c.table->name);
        break;
      }
      case Kind::Table: {
        const auto& t = node.get<Kind::Table>();
        add_name(taken, t.name.name);
        if (t.schema) add_name(taken, t.schema->name);
        if (t.catalog) add_name(taken, t.catalog->name);
        if (t.alias) add_name(taken, t.alias->name);
        add_names(taken, t.column_aliases);
        break;
      }
      case Kind::Subquery: {
        const auto& s = node.get<Kind::Subquery>();
        if (s.alias) add_name(taken, s.alias->name);
        add_names(taken, s.column_aliases);
        break;
      }
      case Kind::Values: {
        const auto& v = node.get<Kind::Values>();
        if (v.alias) add_name(taken, v.alias->name);
        add_names(taken, v.column_aliases);
        break;
      }
      case Kind::Alias: {
        const auto& a = node.get<Kind::Alias>();
        add_name(taken, a.alias.name);
        add_names(taken, a.column_aliases);
        break;
      }
      case Kind::Cte: {
        const auto& c = node.get<Kind::Cte>();
        add_name(taken, c.alias.name);
        add_names(taken, c.columns);
        add_names(taken, c.key_expressions);
        break;
      }
      case Kind::Unnest: {
        const auto& u = node.get<Kind::Unnest>();
        if (u.alias) add_name(taken, u.alias->name);
        if (u.offset_alias) add_name(taken, u.offset_alias->name);
        break;
      }
      default:
        break;
    }
    children.clear();
    collect_children(node, children);
    // Pushed in reverse so that children are visited in slot order.
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.push_back(*it);
  }
}

Expression expand_row_value_comparison(Expression node) {
  ast::BinaryOp* eq = node.get_if<Kind::Eq>();
  if (!eq) return node;
  Expression* row_side = nullptr;
  Expression* query_side = nullptr;
  if (row_items(eq->left) && is_query(eq->right)) {
    row_side = &eq->left;
    query_side = &eq->right;
  } else if (row_items(eq->right) && is_query(eq->left)) {
    row_side = &eq->right;
    query_side = &eq->left;
  } else {
    return node;
  }
  // This refers into the row side, which stays in place to the end: its items are copied out, and
  // only the query side is moved.
  const std::vector<Expression>& items = *row_items(*row_side);
  const std::size_t n = items.size();
  // A missing count compares unequal to n, so a query whose columns cannot be counted is left
  // alone too.
  if (projected_column_count(*query_side) != n) return node;

  // The row items end up inside the new subquery, where the generated alias is in scope. An item
  // that used the same name would bind to it, so the names of both sides are avoided.
  Taken taken;
  collect_taken_names(*row_side, taken);
  collect_taken_names(*query_side, taken);
  const ast::Identifier alias = generated_identifier(unique_name(taken, kRowAlias));
  taken.insert(ascii_lower(alias.name));
  std::vector<ast::Identifier> names;
  names.reserve(n);
  for (std::size_t k = 1; k <= n; ++k) add_generated_column_name(taken, names, k);

  // For the row (1, 2) and the query row (1, NULL), `c1 = 1 AND c2 = 2` and `c1 <> 1 OR c2 <> 2`
  // are both UNKNOWN, so ELSE gives NULL. For the query row (3, NULL) the second test is TRUE
  // through c1, and the answer is 0.
  std::optional<Expression> equal;
  std::optional<Expression> differ;
  for (std::size_t k = 0; k < n; ++k) {
    Expression e = make_binary<Kind::Eq>(generated_column(alias, names[k]), items[k]);
    Expression d = make_binary<Kind::Neq>(generated_column(alias, names[k]), items[k]);
    equal = equal ? make_and(std::move(*equal), std::move(e)) : std::move(e);
    differ = differ ? make_or(std::move(*differ), std::move(d)) : std::move(d);
  }
  ast::Case choice;
  choice.whens.emplace_back(std::move(*equal), make_number_literal("1"));
  choice.whens.emplace_back(std::move(*differ), make_number_literal("0"));
  choice.else_ = Expression::unit(Kind::Null);

  ast::Select select;
  select.expressions.push_back(Expression::make<Kind::Case>(std::move(choice)));
  select.from.emplace();
  select.from->expressions.push_back(aliased_source(std::move(*query_side), alias, names));

  // When the query yields no row the scalar subquery is NULL, as the row comparison itself would
  // be. The cast turns the 1, 0 or NULL of the CASE back into a truth value.
  ast::Subquery scalar;
  scalar.this_ = Expression::make<Kind::Select>(std::move(select));
  scalar.inferred_type = boolean_type();
  ast::Cast cast;
  cast.this_ = Expression::make<Kind::Subquery>(std::move(scalar));
  cast.to = boolean_type();
  cast.inferred_type = boolean_type();
  return Expression::make<Kind::Cast>(std::move(cast));
}

// The result points into e, so it lasts only as long as e is alive and unchanged. A single item,
// as in ROW(a), is no row value.
const std::vector<Expression>* row_items(const Expression& e) {
  const Expression& x = without_parens(e);
  if (const auto* t = x.get_if<Kind::Tuple>()) return t->expressions.size() >= 2 ? &t->expressions : nullptr;
  if (const auto* f = x.get_if<Kind::Function>())
    return word_equal(f->name, "row") && f->args.size() >= 2 ? &f->args : nullptr;
  return nullptr;
}

}  // namespace tarnwick
