#include "transforms/temporary_names/temporary_names.h"

#include <utility>

#include "expressions/nodes.h"
#include "tree/node_queries.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

// The WITH clause a node holds, nullptr for none.
const ast::With* with_of(const Expression& node) {
  if (const auto* s = node.get_if<Kind::Select>()) return s->with ? &*s->with : nullptr;
  if (const ast::Union* u = set_operation_of(node)) return u->with ? &*u->with : nullptr;
  if (const auto* i = node.get_if<Kind::Insert>()) return i->with ? &*i->with : nullptr;
  if (const auto* u = node.get_if<Kind::Update>()) return u->with ? &*u->with : nullptr;
  if (const auto* d = node.get_if<Kind::Delete>()) return d->with ? &*d->with : nullptr;
  return nullptr;
}

void rename_reference(ast::TableRef& table, const TableRenames& renames) {
  if (table.schema || table.catalog) return;
  if (auto it = renames.find(table.name.name); it != renames.end()) table.name.name = it->second;
}

// The tables a statement names in records of its own rather than table
// nodes: INSERT's, DROP TABLE's, ALTER TABLE's and CREATE INDEX's.
void rename_statement_tables(Expression& statement, const TableRenames& renames) {
  if (auto* insert = statement.get_if<Kind::Insert>()) {
    rename_reference(insert->table, renames);
  } else if (auto* drop = statement.get_if<Kind::DropTable>()) {
    for (ast::TableRef& name : drop->names) rename_reference(name, renames);
  } else if (auto* alter = statement.get_if<Kind::AlterTable>()) {
    rename_reference(alter->name, renames);
  } else if (auto* index = statement.get_if<Kind::CreateIndex>()) {
    rename_reference(index->table, renames);
  }
}

}  // namespace

void TemporaryTableNames::note_created(const Expression& statement) {
  const auto* create = statement.get_if<Kind::CreateTable>();
  if (!create || !create->temporary || create->name.schema || create->name.catalog) return;
  const std::string& name = create->name.name.name;
  if (name.empty() || name.starts_with(prefix_)) return;
  std::string marked = prefix_;
  marked += name;
  renames_.insert_or_assign(name, std::move(marked));
}

Expression TemporaryTableNames::renamed(Expression statement) const {
  if (renames_.empty()) return statement;
  // A temporary table created again keeps its own name: the writer marks it.
  if (const auto* create = statement.get_if<Kind::CreateTable>(); create && create->temporary)
    return statement;
  // A CTE of a noted name is what the statement's references of that name
  // mean inside its query.
  TableRenames renames = renames_;
  walk_tree(statement, [&](const Expression& node) {
    if (const ast::With* with = with_of(node))
      for (const ast::Cte& cte : with->ctes) renames.erase(cte.alias.name);
    return WalkStep::Continue;
  });
  if (renames.empty()) return statement;
  rename_statement_tables(statement, renames);
  RenameTablesOptions options;
  options.unqualified_only = true;
  options.quoting_kept = true;
  return rename_tables_in_expression(std::move(statement), renames, options);
}

}  // namespace tarnwick
