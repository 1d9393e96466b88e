/*
 * Holds two separate rewrites: one gives bare columns in select lists an alias equal to their own
 * name, the other copies field names from the first STRUCT call of a list to the later ones. For
 * derived tables, a walk over the query and a visitor of FROM and join items call each other,
 * adding to one counter passed by reference. The aliasing edits the tree in place, while the
 * STRUCT rewrite leaves its input alone and returns a new list.
 */
#include "transforms/pass_steps.h"

#include <algorithm>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "stack.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

// Returns a reference into the tree, `e` itself when it is no alias, so edits made through it land
// in place.
Expression& skip_aliases(Expression& e) {
  Expression* cur = &e;
  while (auto* alias = cur->get_if<Kind::Alias>()) cur = &alias->this_;
  return *cur;
}

// Looks only at the items themselves, not at a star deeper inside an expression.
bool has_star(const ast::Select& select) {
  return std::any_of(select.expressions.begin(), select.expressions.end(),
                     [](const Expression& e) { return e.is(Kind::Star); });
}

// Replaces each `Column` of the select list by `column AS name`; the number
// it replaced.
std::size_t alias_columns(ast::Select& select) {
  // In `SELECT a, b + 1, c AS d` only `a` changes, to `a AS a`, and the result is 1. A second run
  // finds an `Alias` there instead of a `Column` and changes nothing.
  std::size_t aliased = 0;
  for (auto& item : select.expressions) {
    const auto* column = item.get_if<Kind::Column>();
    if (!column) continue;
    ++aliased;
    ast::Alias alias;
    // `column` points into `item`, so the name has to be copied before `item` is moved from.
    alias.alias = column->name;
    alias.this_ = std::move(item);
    item = Expression::make<Kind::Alias>(std::move(alias));
  }
  return aliased;
}

void walk_derived_tables(Expression& start, std::size_t& aliased);

// A FROM item or join table: an aliased derived table gets its bare columns
// aliased, and the query of any subquery is walked. The query is walked once:
// walking the item itself afterwards would reach the same query again (or
// stop at an alias) and change nothing more, and repeating it at every level
// of nested derived tables would take exponential time. `aliased` counts
// the columns given an alias.
void visit_source(Expression& item, std::size_t& aliased) {
  Expression& inner = skip_aliases(item);
  if (auto* sub = inner.get_if<Kind::Subquery>()) {
    // A column list such as `t(x, y)` already names the output, so the select inside keeps its
    // columns as they are. A set operation as the body gets no aliases at this level either, but
    // is still walked below.
    if (sub->alias && sub->column_aliases.empty()) {
      if (auto* select = sub->this_.get_if<Kind::Select>(); select && !has_star(*select))
        aliased += alias_columns(*select);
    }
    walk_derived_tables(sub->this_, aliased);
    return;
  }
  walk_derived_tables(item, aliased);
}

// The left side of a set operation is a recursive call and the right side is followed by the loop,
// so a right-leaning chain adds no call depth while a left-leaning one adds a call per level.
void walk_derived_tables(Expression& start, std::size_t& aliased) {
  stack::grow_stack([&start, &aliased] {
    Expression* node = &start;
    while (node) {
      Expression* next = nullptr;
      switch (node->kind()) {
        case Kind::Union:
          walk_derived_tables(node->get<Kind::Union>().left, aliased);
          next = &node->get<Kind::Union>().right;
          break;
        case Kind::Intersect:
          walk_derived_tables(node->get<Kind::Intersect>().left, aliased);
          next = &node->get<Kind::Intersect>().right;
          break;
        case Kind::Except:
          walk_derived_tables(node->get<Kind::Except>().left, aliased);
          next = &node->get<Kind::Except>().right;
          break;
        // A subquery reached here rather than through `visit_source` keeps its own select list;
        // only derived tables further inside it are aliased.
        case Kind::Subquery:
          next = &node->get<Kind::Subquery>().this_;
          break;
        case Kind::Cte:
          next = &node->get<Kind::Cte>().this_;
          break;
        case Kind::Select: {
          auto& select = node->get<Kind::Select>();
          if (select.from) {
            for (auto& item : select.from->expressions) visit_source(item, aliased);
          }
          for (auto& join : select.joins) visit_source(join.this_, aliased);
          for (auto& item : select.expressions) walk_derived_tables(item, aliased);
          if (select.where_clause) next = &select.where_clause->this_;
          break;
        }
        // `next` stays null for any other kind, which ends this branch of the walk.
        default:
          break;
      }
      node = next;
    }
  });
}

bool is_struct_call(const Expression& e) {
  const auto* f = e.get_if<Kind::Function>();
  return f && word_equal(f->name, "STRUCT");
}

}  // namespace

// The select list of `query` itself is not aliased. `aliased` may be null and is added to, not
// overwritten; the local count makes the result tell of this call alone, whatever the caller's
// counter held before.
bool alias_bare_columns_in_derived_tables(Expression& query, std::size_t* aliased) {
  std::size_t count = 0;
  walk_derived_tables(query, count);
  if (aliased) *aliased += count;
  return count != 0;
}

// Works on this one list without descending, and without the star test that the walk applies.
bool alias_bare_columns(ast::Select& select) { return alias_columns(select) != 0; }

// Turns `STRUCT(1 AS a, 2 AS b), STRUCT(3, 4)` into the same first element and `STRUCT(3 AS a, 4
// AS b)`. An empty optional means there were no names to hand on; a returned list may still equal
// the input when no later element qualified.
std::optional<std::vector<Expression>> propagate_struct_field_names(const std::vector<Expression>& elements) {
  if (elements.size() < 2 || !is_struct_call(elements.front())) return std::nullopt;
  const auto& first_args = elements.front().get<Kind::Function>().args;
  // One entry per argument of the first call, null where it has no alias. The pointers lead into
  // `elements`, which must outlive their use.
  std::vector<const std::string*> names;
  bool any_name = false;
  for (const auto& arg : first_args) {
    const auto* alias = arg.get_if<Kind::Alias>();
    names.push_back(alias ? &alias->alias.name : nullptr);
    any_name = any_name || alias != nullptr;
  }
  if (!any_name) return std::nullopt;

  std::vector<Expression> out;
  out.reserve(elements.size());
  out.push_back(elements.front());
  for (std::size_t i = 1; i < elements.size(); ++i) {
    const Expression& element = elements[i];
    const auto* f = is_struct_call(element) ? &element.get<Kind::Function>() : nullptr;
    // One alias of its own, or a different argument count, keeps the whole element as written, so
    // names are never mixed or shifted.
    const bool renamable =
        f && f->args.size() == names.size() &&
        std::none_of(f->args.begin(), f->args.end(), [](const Expression& a) { return a.is(Kind::Alias); });
    if (!renamable) {
      out.push_back(element);
      continue;
    }
    std::vector<Expression> args;
    args.reserve(names.size());
    for (std::size_t k = 0; k < names.size(); ++k) {
      // A position unnamed in the first call stays unnamed: after `STRUCT(1 AS a, 2)`, `STRUCT(3,
      // 4)` becomes `STRUCT(3 AS a, 4)`.
      if (!names[k]) {
        args.push_back(f->args[k]);
        continue;
      }
      ast::Alias alias;
      alias.this_ = f->args[k];
      alias.alias = make_identifier(*names[k]);
      args.push_back(Expression::make<Kind::Alias>(std::move(alias)));
    }
    out.push_back(make_function_expression("STRUCT", std::move(args)));
  }
  return out;
}

}  // namespace tarnwick
