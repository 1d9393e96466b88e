// HANA's one-row relation DUMMY (also SYS.DUMMY), whose column DUMMY holds
// 'X', becomes an inline one-row subquery for the targets where that form
// is verified; elsewhere the transpile is refused. A common table
// expression named DUMMY hides the relation where it is in scope.
#include "normalization/hana_dummy.h"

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
#include "tree/build.h"
#include "tree/field_lookup.h"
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

// A common table expression can hide the bare name only, so SYS.DUMMY matches whatever `shadowed`
// says. A name with a catalog part does not match.
bool names_relation(const ast::TableRef& t, bool shadowed) {
  if (t.catalog) return false;
  if (t.schema) return matches(*t.schema, "SYS") && matches(t.name, "DUMMY");
  return !shadowed && matches(t.name, "DUMMY");
}

// The replacement subquery has no place for these clauses, so one of them being set makes the
// caller refuse instead of dropping it.
bool has_table_options(const ast::TableRef& t) {
  return t.when || t.only || t.final_ || t.table_sample || !t.hints.empty() || t.system_time ||
         !t.partitions.empty() || t.identifier_func || t.changes || t.version;
}

// Builds (SELECT 'X' AS DUMMY) AS name. The comments are moved out of `t`, so the table node must
// be replaced afterwards.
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
  // Without an alias the table's own name is used, so a column written as DUMMY.DUMMY still
  // resolves against the subquery.
  s.alias = t.alias ? *t.alias : t.name;
  s.column_aliases = t.column_aliases;
  s.alias_explicit_as = true;
  s.modifiers_inside = true;
  return Expression::make<K::Subquery>(std::move(s));
}

Status rewrite(Expression& node, bool shadowed, DialectType target);

Status rewrite_guarded(Expression& node, bool shadowed, DialectType target) {
  return stack::grow_stack([&]() -> Status { return rewrite(node, shadowed, target); });
}

// Walks the tree top down. `shadowed` is passed by value, so a name bound by one query's WITH
// reaches that query's subtree and not its siblings.
Status rewrite(Expression& node, bool shadowed, DialectType target) {
  const std::string target_name(dialect_name(target));
  if (const auto* dot = node.get_if<K::Dot>()) {
    if (const auto* col = dot->this_.get_if<K::Column>()) {
      if (matches(col->name, "DUMMY") && matches(col->table, "SYS")) {
        return Error::unsupported("Schema-qualified HANA DUMMY columns require an explicit table alias",
                                  target_name);
      }
    }
  }
  ast::With* with = kWithOwners.has(node.kind()) ? field_lookup::field<ast::With>(node, "with") : nullptr;
  ast::With taken;
  if (with) {
    // The WITH clause is detached and walked by hand, because its bodies need a different
    // `shadowed` at each step. Left in place, the child walk below would visit them again with the
    // final value. Each way out puts it back.
    taken = std::move(*with);
    *with = ast::With{};
    if (taken.recursive) {
      // Under RECURSIVE the names are visible in all the bodies, so they count before the first
      // body is read.
      for (const ast::Cte& cte : taken.ctes) shadowed = shadowed || matches(cte.alias, "DUMMY");
    }
    Status failed;
    for (ast::Cte& cte : taken.ctes) {
      failed = rewrite_guarded(cte.this_, shadowed, target);
      if (!failed.ok()) break;
      // Without RECURSIVE a name counts only after its own body: in WITH DUMMY AS (SELECT * FROM
      // DUMMY) SELECT * FROM DUMMY the inner reference is rewritten and the outer one is kept.
      shadowed = shadowed || matches(cte.alias, "DUMMY");
    }
    if (failed.ok() && taken.search) failed = rewrite_guarded(*taken.search, shadowed, target);
    if (!failed.ok()) {
      *with = std::move(taken);
      return failed;
    }
  }
  if (auto* t = node.get_if<K::Table>(); t && names_relation(*t, shadowed)) {
    if (!normalization_features(target).dummy_relation_as_derived_table || has_table_options(*t)) {
      if (with) *with = std::move(taken);
      return Error::unsupported("HANA DUMMY relation with no verified target mapping", target_name);
    }
    // The assignment destroys the node `t` points into, so `t` must not be used past here. The new
    // subquery holds no table, so walking its children ends at once.
    node = dummy_subquery(*t);
  }
  std::vector<Expression*> children;
  collect_children_mut(node, children);
  Status outcome;
  for (Expression* child : children) {
    outcome = rewrite_guarded(*child, shadowed, target);
    if (!outcome.ok()) break;
  }
  if (with) *with = std::move(taken);
  return outcome;
}

}  // namespace

Status normalize_hana_dummy(Expression& tree, bool dummy_shadowed, DialectType target) {
  return rewrite_guarded(tree, dummy_shadowed, target);
}

}  // namespace tarnwick
