#include "lineage/unread_ctes.h"

#include <cstddef>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "scope/query_nodes.h"
#include "stack.h"
#include "unicode_case.h"

namespace tarnwick {
namespace {

// The WITH of a query (through parentheses) as its slot; null for a node
// that holds none.
OptionalBox<ast::With>* with_slot(Expression& query) {
  Expression* inner = &query;
  while (auto* paren = inner->get_if<Kind::Paren>()) inner = &paren->this_;
  if (auto* select = inner->get_if<Kind::Select>()) return &select->with;
  if (auto* op = inner->get_if<Kind::Union>()) return &op->with;
  if (auto* op = inner->get_if<Kind::Intersect>()) return &op->with;
  if (auto* op = inner->get_if<Kind::Except>()) return &op->with;
  return nullptr;
}

// Adds the names (lower-cased) of the tables read anywhere below `node`;
// each name met for the first time also goes to `pending`.
void add_read_names(const Expression& node, std::unordered_set<std::string>& read,
                    std::vector<std::string>& pending) {
  std::vector<const Expression*> stack{&node};
  std::vector<const Expression*> children;
  while (!stack.empty()) {
    const Expression* e = stack.back();
    stack.pop_back();
    if (const auto* table = e->get_if<Kind::Table>()) {
      std::string name = unicode_lower(table->name.name);
      if (read.insert(name).second) pending.push_back(std::move(name));
    }
    children.clear();
    collect_children(*e, children);
    stack.insert(stack.end(), children.begin(), children.end());
  }
}

}  // namespace

void drop_unread_ctes(Expression& query) {
  OptionalBox<ast::With>* slot = with_slot(query);
  // A SEARCH or CYCLE clause reads the CTEs by their columns: kept whole.
  if (!slot || !*slot || (*slot)->search) return;
  ast::With with = std::move(**slot);
  slot->reset();
  std::unordered_set<std::string> read;
  std::vector<std::string> pending;
  add_read_names(query, read, pending);
  std::unordered_map<std::string, std::vector<std::size_t>> by_name;
  std::vector<bool> kept(with.ctes.size(), false);
  for (std::size_t i = 0; i < with.ctes.size(); ++i) {
    const Expression& body = skip_parens(with.ctes[i].this_);
    // `name AS (query)`; the expression form (ClickHouse) names a value.
    if (with.ctes[i].alias_first && (body.is(Kind::Select) || set_operation_of(body))) {
      by_name[unicode_lower(with.ctes[i].alias.name)].push_back(i);
    } else {
      kept[i] = true;
      add_read_names(with.ctes[i].this_, read, pending);
    }
  }
  while (!pending.empty()) {
    const std::string name = std::move(pending.back());
    pending.pop_back();
    const auto found = by_name.find(name);
    if (found == by_name.end()) continue;
    for (std::size_t i : found->second) {
      if (kept[i]) continue;
      kept[i] = true;
      add_read_names(with.ctes[i].this_, read, pending);
    }
  }
  std::vector<ast::Cte> ctes;
  for (std::size_t i = 0; i < with.ctes.size(); ++i) {
    if (!kept[i]) continue;
    ctes.push_back(std::move(with.ctes[i]));
    stack::grow_stack([&] { drop_unread_ctes(ctes.back().this_); });
  }
  if (ctes.empty()) return;
  with.ctes = std::move(ctes);
  *slot = std::move(with);
}

}  // namespace tarnwick
