#include "transforms/temporary_names/temporary_names.h"

#include <string>
#include <utility>

#include "expressions/nodes.h"
#include "text.h"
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
  // A temporary table created again keeps its own name (the writer marks
  // it); the query it is created from is renamed like any other. A CTE of a
  // noted name is what the statement's references of that name mean inside
  // its query. An unquoted name in another letter case means the noted
  // table, as the readers fold unquoted names.
  TableRenames renames = renames_;
  walk_tree(statement, [&](const Expression& node) {
    if (const ast::With* with = with_of(node)) {
      for (const ast::Cte& cte : with->ctes) {
        std::erase_if(renames, [&](const auto& entry) {
          return entry.first == cte.alias.name ||
                 (!cte.alias.quoted && word_equal(entry.first, cte.alias.name));
        });
      }
    }
    return WalkStep::Continue;
  });
  if (renames.empty()) return statement;
  walk_tree(statement, [&](const Expression& node) {
    add_spellings(node, renames);
    return WalkStep::Continue;
  });
  rename_statement_tables(statement, renames);
  RenameTablesOptions options;
  options.unqualified_only = true;
  options.quoting_kept = true;
  // The created table's own name stays as written: the writer marks it.
  const auto* create = statement.get_if<Kind::CreateTable>();
  if (!create || !create->temporary)
    return rename_tables_in_expression(std::move(statement), renames, options);
  ast::TableRef created = create->name;
  Expression out = rename_tables_in_expression(std::move(statement), renames, options);
  if (auto* again = out.get_if<Kind::CreateTable>()) again->name = std::move(created);
  return out;
}

}  // namespace tarnwick
