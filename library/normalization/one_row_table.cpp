// A dialect's one-row relation (HANA's DUMMY, Oracle's DUAL, also under
// the schema SYS), whose one column DUMMY holds 'X'. A query that reads it
// alone and names no column of it reads no table at all; elsewhere it
// becomes an inline one-row subquery for the targets where that form is
// verified, and the transpile is refused for the others. A common table
// expression of the relation's name hides it where it is in scope.
#include "normalization/one_row_table.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/walk.h"
#include "normalization/features.h"
#include "stack.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/field_lookup.h"
#include "tree/iter.h"
#include "tree/kind_set.h"

namespace tarnwick {

using K = Kind;

namespace {

// The kinds that own a WITH clause handled here.
constexpr KindSet kWithOwners{K::Select, K::Union,  K::Intersect, K::Except,     K::Pivot,
                              K::Insert, K::Update, K::Delete,    K::CreateTable};

// A quoted identifier matches when it is the word exactly; an unquoted one
// under ASCII case folding.
bool matches(const ast::Identifier& id, std::string_view word) {
  return id.quoted ? id.name == word : word_equal(id.name, word);
}

bool matches(const std::optional<ast::Identifier>& id, std::string_view word) {
  return id && matches(*id, word);
}

bool names_relation(const ast::TableRef& t, bool shadowed, std::string_view name) {
  if (t.catalog) return false;
  if (t.schema) return matches(*t.schema, "SYS") && matches(t.name, name);
  return !shadowed && matches(t.name, name);
}

bool has_table_options(const ast::TableRef& t) {
  return t.when || t.only || t.final_ || t.table_sample || !t.hints.empty() || t.system_time ||
         !t.partitions.empty() || t.identifier_func || t.changes || t.version;
}

Expression dummy_subquery(ast::TableRef& t) {
  ast::Alias a;
  a.this_ = make_string_literal("X");
  a.alias = make_identifier("DUMMY");
  ast::Select select;
  select.expressions.push_back(Expression::make<K::Alias>(std::move(a)));
  for (std::string& comment : t.leading_comments) select.leading_comments.push_back(std::move(comment));
  for (std::string& comment : t.trailing_comments) select.leading_comments.push_back(std::move(comment));
  ast::Subquery s;
  s.this_ = Expression::make<K::Select>(std::move(select));
  s.alias = t.alias ? *t.alias : t.name;
  s.column_aliases = t.column_aliases;
  s.alias_explicit_as = true;
  s.modifiers_inside = true;
  return Expression::make<K::Subquery>(std::move(s));
}

// What the rewrite looks for: the relation's name and how a refusal names it.
struct OneRow {
  std::string_view name;
  std::string_view label;
  DialectType target;
};

// A SELECT whose FROM is the relation alone, with nothing joined to it, no
// star and no column named DUMMY anywhere in it, reads one row of nothing:
// it is the same query without FROM.
bool reads_nothing_of(const Expression& node, bool shadowed, std::string_view name) {
  const auto& s = node.get<K::Select>();
  if (!s.from || s.from->expressions.size() != 1 || !s.joins.empty() || !s.lateral_views.empty() || s.connect)
    return false;
  const auto* t = s.from->expressions[0].get_if<K::Table>();
  if (!t || !names_relation(*t, shadowed, name) || has_table_options(*t) || !t->column_aliases.empty() ||
      !t->leading_comments.empty() || !t->trailing_comments.empty())
    return false;
  for (const Expression& item : s.expressions) {
    DfsIter walk(item);
    for (const Expression* e = walk.next(); e; e = walk.next()) {
      if (e->is(K::Star)) return false;
    }
  }
  DfsIter walk(node);
  for (const Expression* e = walk.next(); e; e = walk.next()) {
    if (const auto* c = e->get_if<K::Column>(); c && matches(c->name, "DUMMY")) return false;
  }
  return true;
}

Status rewrite(Expression& node, bool shadowed, const OneRow& one);

Status rewrite_guarded(Expression& node, bool shadowed, const OneRow& one) {
  return stack::grow_stack([&]() -> Status { return rewrite(node, shadowed, one); });
}

Status rewrite(Expression& node, bool shadowed, const OneRow& one) {
  const std::string target_name(dialect_name(one.target));
  if (const auto* dot = node.get_if<K::Dot>()) {
    if (const auto* col = dot->this_.get_if<K::Column>()) {
      if (matches(col->name, one.name) && matches(col->table, "SYS")) {
        return refuse(concat("Schema-qualified ", one.label, " columns require an explicit table alias"),
                      target_name);
      }
    }
  }
  ast::With* with = kWithOwners.has(node.kind()) ? field_lookup::field<ast::With>(node, "with") : nullptr;
  ast::With taken;
  if (with) {
    taken = std::move(*with);
    *with = ast::With{};
    if (taken.recursive) {
      for (const ast::Cte& cte : taken.ctes) shadowed = shadowed || matches(cte.alias, one.name);
    }
    Status failed;
    for (ast::Cte& cte : taken.ctes) {
      failed = rewrite_guarded(cte.this_, shadowed, one);
      if (!failed.ok()) break;
      shadowed = shadowed || matches(cte.alias, one.name);
    }
    if (failed.ok() && taken.search) failed = rewrite_guarded(*taken.search, shadowed, one);
    if (!failed.ok()) {
      *with = std::move(taken);
      return failed;
    }
  }
  if (node.is(K::Select) && reads_nothing_of(node, shadowed, one.name)) node.get<K::Select>().from.reset();
  if (auto* t = node.get_if<K::Table>(); t && names_relation(*t, shadowed, one.name)) {
    if (!normalization_features(one.target).dummy_relation_as_derived_table || has_table_options(*t)) {
      if (with) *with = std::move(taken);
      return refuse(concat(one.label, " relation with no verified target mapping"), target_name);
    }
    node = dummy_subquery(*t);
  }
  std::vector<Expression*> children;
  collect_children_mut(node, children);
  Status outcome;
  for (Expression* child : children) {
    outcome = rewrite_guarded(*child, shadowed, one);
    if (!outcome.ok()) break;
  }
  if (with) *with = std::move(taken);
  return outcome;
}

}  // namespace

Status normalize_one_row_table(Expression& tree, std::string_view name, std::string_view label,
                               DialectType target) {
  return rewrite_guarded(tree, false, OneRow{name, label, target});
}

}  // namespace tarnwick
