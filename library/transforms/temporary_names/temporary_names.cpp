#include "transforms/temporary_names/temporary_names.h"

#include <algorithm>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "text.h"
#include "tree/node_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

// An unquoted name the reader folds: the noted name it means, matched
// without letter case, or none.
const std::string* noted_without_case(const TableRenames& renames, const ast::Identifier& name) {
  if (name.quoted || renames.contains(name.name)) return nullptr;
  for (const auto& [noted, marked] : renames) {
    if (word_equal(noted, name.name)) return &marked;
  }
  return nullptr;
}

void rename_reference(ast::TableRef& table, const TableRenames& renames) {
  if (table.schema || table.catalog) return;
  if (auto it = renames.find(table.name.name); it != renames.end()) {
    table.name.name = it->second;
  } else if (const std::string* marked = noted_without_case(renames, table.name)) {
    table.name.name = *marked;
  }
}

// The tables a statement names in records of its own rather than table
// nodes: INSERT's, DROP TABLE's, ALTER TABLE's, CREATE INDEX's and
// TRUNCATE's.
void rename_statement_tables(Expression& statement, const TableRenames& renames) {
  if (auto* insert = statement.get_if<Kind::Insert>()) {
    rename_reference(insert->table, renames);
  } else if (auto* drop = statement.get_if<Kind::DropTable>()) {
    for (ast::TableRef& name : drop->names) rename_reference(name, renames);
  } else if (auto* alter = statement.get_if<Kind::AlterTable>()) {
    rename_reference(alter->name, renames);
  } else if (auto* index = statement.get_if<Kind::CreateIndex>()) {
    rename_reference(index->table, renames);
  } else if (auto* truncate = statement.get_if<Kind::Truncate>();
             truncate && truncate->target == ast::TruncateTarget::Table) {
    rename_reference(truncate->table, renames);
    for (ast::TruncateTableEntry& entry : truncate->extra_tables) rename_reference(entry.table, renames);
  }
}

// The spellings of the noted names the statement uses without quotes in
// another letter case (TMP for tmp), each given the noted name's mark.
void add_spellings(const Expression& node, TableRenames& renames) {
  auto add = [&](const ast::Identifier& name) {
    if (const std::string* marked = noted_without_case(renames, name))
      renames.insert_or_assign(name.name, *marked);
  };
  if (const auto* table = node.get_if<Kind::Table>(); table && !table->schema && !table->catalog) {
    add(table->name);
  } else if (const auto* column = node.get_if<Kind::Column>(); column && column->table) {
    add(*column->table);
  }
}

bool names_cte(const std::string& noted, const ast::Cte& cte) {
  return noted == cte.alias.name || (!cte.alias.quoted && word_equal(noted, cte.alias.name));
}

// The node's WITH when one of its CTEs is named like a noted table.
ast::With* shadowing_with(Expression& node, const TableRenames& renames) {
  ast::With* with = with_clause_of(node);
  if (!with) return nullptr;
  for (const ast::Cte& cte : with->ctes) {
    for (const auto& entry : renames) {
      if (names_cte(entry.first, cte)) return with;
    }
  }
  return nullptr;
}

// The renames less the names the CTEs [first, last) give.
TableRenames without_ctes(TableRenames renames, const ast::With& with, std::size_t last) {
  for (std::size_t i = 0; i < last; ++i) {
    std::erase_if(renames, [&](const auto& entry) { return names_cte(entry.first, with.ctes[i]); });
  }
  return renames;
}

RenameTablesOptions temporary_rename_options() {
  RenameTablesOptions options;
  options.unqualified_only = true;
  options.quoting_kept = true;
  return options;
}

Result<Expression> renamed_in_scope(Expression node, TableRenames renames);

// A query whose WITH names a CTE like a noted table: each CTE's query sees
// the CTEs before it (all of them where the WITH is recursive), the query
// itself sees them all.
Result<Expression> renamed_under_with(Expression node, const TableRenames& renames) {
  ast::With* with = shadowing_with(node, renames);
  std::vector<Expression> queries;
  queries.reserve(with->ctes.size());
  for (ast::Cte& cte : with->ctes) queries.push_back(std::exchange(cte.this_, Expression()));
  const std::size_t count = queries.size();
  for (std::size_t i = 0; i < count; ++i) {
    TW_TRY(queries[i], renamed_in_scope(std::move(queries[i]),
                                        without_ctes(renames, *with, with->recursive ? count : i)));
  }
  TW_TRY(Expression out, renamed_in_scope(std::move(node), without_ctes(renames, *with, count)));
  // The WITH is the same record: the walks move nodes, never their payloads.
  ast::With* again = with_clause_of(out);
  if (!again || again->ctes.size() != count) return Error::internal("temporary names: a WITH changed shape");
  for (std::size_t i = 0; i < count; ++i) again->ctes[i].this_ = std::move(queries[i]);
  return out;
}

// The renames applied to one scope: one walk notes the spellings the scope
// uses and the queries under it whose WITH shadows a noted name, which are
// set aside (a Null node in their place) and renamed in their own scope.
// They go back by the place of their Null among the tree's Null nodes in
// walk order, which renaming does not change.
Result<Expression> renamed_in_scope(Expression node, TableRenames renames) {
  if (renames.empty()) return node;
  if (shadowing_with(node, renames)) return renamed_under_with(std::move(node), renames);
  std::vector<Expression*> shadowed;
  std::vector<std::size_t> places;
  std::size_t nulls = 0;
  walk_tree(node, [&](const Expression& part) {
    if (part.is(Kind::Null)) {
      ++nulls;
    } else if (with_clause_of(part) && shadowing_with(const_cast<Expression&>(part), renames)) {
      shadowed.push_back(const_cast<Expression*>(&part));
      places.push_back(nulls++);
      return WalkStep::SkipChildren;
    }
    add_spellings(part, renames);
    return WalkStep::Continue;
  });
  std::vector<Expression> set_aside;
  set_aside.reserve(shadowed.size());
  for (Expression* part : shadowed) set_aside.push_back(std::exchange(*part, Expression()));
  TW_TRY(Expression out, rename_tables_in_tree(std::move(node), renames, temporary_rename_options()));
  if (set_aside.empty()) return out;
  for (Expression& query : set_aside) {
    TW_TRY(query, renamed_under_with(std::move(query), renames));
  }
  std::size_t next = 0;
  nulls = 0;
  walk_tree(out, [&](const Expression& part) {
    if (!part.is(Kind::Null)) return WalkStep::Continue;
    if (next < places.size() && places[next] == nulls) {
      const_cast<Expression&>(part) = std::move(set_aside[next]);
      ++next;
      ++nulls;
      return WalkStep::SkipChildren;
    }
    ++nulls;
    return WalkStep::Continue;
  });
  if (next != set_aside.size()) return Error::internal("temporary names: a set-aside query lost its place");
  return out;
}

// The name a statement gives a new temporary table (CREATE TEMPORARY TABLE,
// SELECT ... INTO TEMPORARY), or none.
ast::TableRef* created_temporary(Expression& statement) {
  if (auto* create = statement.get_if<Kind::CreateTable>(); create && create->temporary) return &create->name;
  if (auto* select = statement.get_if<Kind::Select>(); select && select->into && select->into->temporary)
    return select->into->this_.get_if<Kind::Table>();
  return nullptr;
}
const ast::TableRef* created_temporary(const Expression& statement) {
  return created_temporary(const_cast<Expression&>(statement));
}

}  // namespace

TemporaryTableNames::Change TemporaryTableNames::change_of(const Expression& statement) const {
  Change change;
  auto bare = [&](const ast::TableRef& t) {
    return !t.schema && !t.catalog && !t.name.name.empty() && !t.name.name.starts_with(prefix_);
  };
  // The noted name a renamed reference now carries (#t for t).
  auto noted_of = [&](const ast::TableRef& t) -> const std::string* {
    if (t.schema || t.catalog) return nullptr;
    for (const auto& [noted, marked] : renames_) {
      if (marked == t.name.name) return &noted;
    }
    return nullptr;
  };
  if (const ast::TableRef* created = created_temporary(statement)) {
    if (bare(*created)) change.made = created->name.name;
  } else if (const auto* alter = statement.get_if<Kind::AlterTable>()) {
    const std::string* noted = noted_of(alter->name);
    if (!noted) return change;
    for (const ast::AlterTableAction& action : alter->actions) {
      const auto* to = action.get_if<ast::AlterTableAction::RenameTable>();
      if (!to) continue;
      change.gone.push_back(*noted);
      if (!to->_0.schema && !to->_0.catalog) change.made = to->_0.name.name;
      if (change.made.starts_with(prefix_)) change.made.erase(0, prefix_.size());
    }
  } else if (const auto* drop = statement.get_if<Kind::DropTable>()) {
    for (const ast::TableRef& name : drop->names) {
      if (const std::string* noted = noted_of(name)) change.gone.push_back(*noted);
    }
  }
  return change;
}

void TemporaryTableNames::apply(Change change) {
  for (const std::string& name : change.gone) renames_.erase(name);
  if (change.made.empty()) return;
  std::string marked = prefix_;
  marked += change.made;
  renames_.insert_or_assign(std::move(change.made), std::move(marked));
}

Result<Expression> TemporaryTableNames::renamed(Expression statement) const {
  if (renames_.empty()) return statement;
  // A temporary table created again keeps its own name (the writer marks
  // it); the query it is created from is renamed like any other. An
  // unquoted name in another letter case means the noted table, as the
  // readers fold unquoted names.
  std::optional<ast::TableRef> created;
  if (const ast::TableRef* name = created_temporary(statement)) created = *name;
  // The tables a statement names in records of its own are no CTE's.
  rename_statement_tables(statement, renames_);
  TW_TRY(Expression out, renamed_in_scope(std::move(statement), renames_));
  if (created) {
    if (ast::TableRef* again = created_temporary(out)) *again = std::move(*created);
  }
  // A noted table renamed stays temporary: the new name takes the mark.
  auto* alter = out.get_if<Kind::AlterTable>();
  const bool noted_altered = alter && std::ranges::any_of(renames_, [&](const auto& entry) {
                               return entry.second == alter->name.name.name;
                             });
  if (noted_altered) {
    for (ast::AlterTableAction& action : alter->actions) {
      auto* to = action.get_if<ast::AlterTableAction::RenameTable>();
      if (!to || to->_0.schema || to->_0.catalog || to->_0.name.name.starts_with(prefix_)) continue;
      to->_0.name.name.insert(0, prefix_);
    }
  }
  return out;
}

}  // namespace tarnwick
