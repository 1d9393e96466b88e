#include "optimizer/eliminate_joins.h"

#include <map>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "optimizer/connectors.h"
#include "optimizer/join_order.h"
#include "stack.h"
#include "tree/iter.h"

namespace tarnwick {

namespace {

// The output name of a select item that is a plain column (or an alias of
// one), with the column it reads.
struct KeyColumn {
  std::string output;
  const Expression* column;
};

std::optional<KeyColumn> plain_output_column(const Expression& item) {
  if (const auto* c = item.get_if<Kind::Column>()) return KeyColumn{c->name.name, &item};
  if (const auto* a = item.get_if<Kind::Alias>()) {
    if (a->this_.is(Kind::Column) && a->column_aliases.empty()) return KeyColumn{a->alias.name, &a->this_};
  }
  return std::nullopt;
}

// The output names on which every row of the derived table's query is
// unique: the grouped columns, or all columns under DISTINCT. None when
// uniqueness cannot be shown.
std::optional<std::set<std::string>> unique_key(const Expression& query) {
  const auto* select = query.get_if<Kind::Select>();
  if (!select || select->distinct_on || select->expressions.empty()) return std::nullopt;
  std::vector<KeyColumn> outputs;
  for (const Expression& item : select->expressions) {
    std::optional<KeyColumn> out = plain_output_column(item);
    if (out) outputs.push_back(std::move(*out));
  }
  if (select->group_by && !select->group_by->expressions.empty()) {
    std::set<std::string> key;
    for (const Expression& g : select->group_by->expressions) {
      if (!g.is(Kind::Column)) return std::nullopt;
      bool found = false;
      for (const KeyColumn& out : outputs) {
        if (expression_key(*out.column) == expression_key(g)) {
          key.insert(out.output);
          found = true;
          break;
        }
      }
      if (!found) return std::nullopt;
    }
    return key;
  }
  if (select->distinct && outputs.size() == select->expressions.size()) {
    std::set<std::string> key;
    for (const KeyColumn& out : outputs) key.insert(out.output);
    return key;
  }
  return std::nullopt;
}

bool names_source(const Expression& e, const std::string& source) {
  DfsIter walk(e);
  while (const Expression* node = walk.next()) {
    if (const auto* c = node->get_if<Kind::Column>()) {
      if (c->table && c->table->name == source) return true;
    }
  }
  return false;
}

// The joined columns that the ON condition (a conjunction of equalities)
// ties to expressions of the other sources. None for any other condition.
std::optional<std::set<std::string>> matched_columns(const Expression& on, const std::string& source) {
  std::set<std::string> matched;
  for (const Expression& term : flatten_and_operands(on)) {
    const auto* eq = term.get_if<Kind::Eq>();
    if (!eq) return std::nullopt;
    const Expression* mine = nullptr;
    const Expression* other = nullptr;
    for (const auto& [a, b] : {std::pair{&eq->left, &eq->right}, std::pair{&eq->right, &eq->left}}) {
      const auto* c = a->get_if<Kind::Column>();
      if (c && c->table && c->table->name == source && !names_source(*b, source)) {
        mine = a;
        other = b;
        break;
      }
    }
    if (!mine || !other) return std::nullopt;
    matched.insert(mine->get_if<Kind::Column>()->name.name);
  }
  return matched;
}

// Whether anything of the SELECT but the join's own condition and source
// may read the joined source: a column qualified by its name, a column
// without qualifier, or a star.
bool read_elsewhere(const ast::Select& select, std::size_t position, const std::string& source) {
  bool read = false;
  const auto visit = [&](const Expression& e) {
    DfsIter walk(e);
    while (const Expression* node = walk.next()) {
      if (const auto* c = node->get_if<Kind::Column>()) {
        if (!c->table || c->table->name == source || c->name.name == "*") read = true;
      } else if (node->is(Kind::Star)) {
        read = true;
      }
      if (read) return;
    }
  };
  Expression copy = Expression::make<Kind::Select>(ast::Select(select));
  auto& s = *copy.get_if<Kind::Select>();
  s.joins.erase(s.joins.begin() + static_cast<std::ptrdiff_t>(position));
  // The queries of the WITH clause cannot see the SELECT's sources.
  s.with.reset();
  visit(copy);
  return read;
}

using CteQueries = std::map<std::string, const Expression*>;

// The joined side's name and query: an aliased derived table, or a
// reference to a CTE in scope.
std::optional<std::pair<std::string, const Expression*>> joined_query(const Expression& source,
                                                                      const CteQueries& ctes) {
  if (const auto* sub = source.get_if<Kind::Subquery>()) {
    if (!sub->alias || sub->lateral || !sub->column_aliases.empty() || sub->limit || sub->offset)
      return std::nullopt;
    return std::pair{sub->alias->name, &sub->this_};
  }
  if (const auto* t = source.get_if<Kind::Table>()) {
    if (t->schema || t->catalog || !t->column_aliases.empty() || t->table_sample || t->when)
      return std::nullopt;
    auto it = ctes.find(t->name.name);
    if (it == ctes.end() || !it->second) return std::nullopt;
    return std::pair{t->alias ? t->alias->name : t->name.name, it->second};
  }
  return std::nullopt;
}

bool removable(const ast::Select& select, std::size_t position, const CteQueries& ctes) {
  const ast::Join& join = select.joins[position];
  if (join.kind != ast::JoinKind::Left || !join.on || join.match_condition || !join.using_.empty() ||
      !join.pivots.empty())
    return false;
  const auto joined = joined_query(join.this_, ctes);
  if (!joined) return false;
  const std::string& source = joined->first;
  const std::optional<std::set<std::string>> key = unique_key(*joined->second);
  if (!key) return false;
  const std::optional<std::set<std::string>> matched = matched_columns(*join.on, source);
  if (!matched) return false;
  for (const std::string& k : *key) {
    if (!matched->count(k)) return false;
  }
  return !read_elsewhere(select, position, source);
}

Expression rewrite(Expression e, const CteQueries& ctes);

void rewrite_select(ast::Select& select, const CteQueries& outer) {
  CteQueries ctes = outer;
  if (select.with) {
    // A recursive WITH may refer to itself: its CTEs are not looked into.
    for (const ast::Cte& cte : select.with->ctes)
      ctes[cte.alias.name] = select.with->recursive ? nullptr : &cte.this_;
  }
  for (std::size_t i = select.joins.size(); i-- > 0;) {
    if (removable(select, i, ctes)) select.joins.erase(select.joins.begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (select.from) {
    for (Expression& item : select.from->expressions) item = rewrite(std::move(item), ctes);
  }
  for (ast::Join& join : select.joins) join.this_ = rewrite(std::move(join.this_), ctes);
  if (select.with) {
    for (ast::Cte& cte : select.with->ctes) cte.this_ = rewrite(std::move(cte.this_), outer);
  }
}

Expression rewrite(Expression e, const CteQueries& ctes) {
  return stack::grow_stack([&]() -> Expression {
    if (auto* select = e.get_if<Kind::Select>()) {
      rewrite_select(*select, ctes);
    } else if (e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except)) {
      auto& op = *static_cast<ast::Union*>(e.payload());
      op.left = rewrite(std::move(op.left), ctes);
      op.right = rewrite(std::move(op.right), ctes);
    } else if (auto* sub = e.get_if<Kind::Subquery>()) {
      sub->this_ = rewrite(std::move(sub->this_), ctes);
    }
    return std::move(e);
  });
}

}  // namespace

Expression eliminate_joins(Expression statement) { return rewrite(std::move(statement), CteQueries{}); }

}  // namespace tarnwick
