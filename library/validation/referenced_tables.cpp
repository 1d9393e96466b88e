/*
 * Ties a table reference to a schema key by trying its lower-cased dotted paths from most to least
 * qualified and recording the first match under the table's name and its alias.
 */
#include "validation/referenced_tables.h"

#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/table_refs.h"
#include "unicode_case.h"

namespace tarnwick {

std::vector<std::string> table_lookup_keys(const ast::TableRef& table) {
  const std::string name = unicode_lower(table.name.name);
  std::vector<std::string> keys;
  if (table.schema) {
    const std::string schema_name = unicode_lower(table.schema->name) + "." + name;
    if (table.catalog) keys.push_back(unicode_lower(table.catalog->name) + "." + schema_name);
    keys.push_back(schema_name);
  }
  keys.push_back(name);
  return keys;
}

void register_table_reference(const ast::TableRef& table, const SchemaTableKeys& schema_keys,
                              ReferencedTables& referenced) {
  for (auto& key : table_lookup_keys(table)) {
    // For a reference a.b.t and a schema that knows both b.t and t, b.t is recorded and t is never
    // tried.
    if (!schema_keys.contains(key)) continue;
    referenced.tables.insert(key);
    referenced.names.insert_or_assign(unicode_lower(table.name.name), key);
    if (table.alias) referenced.names.insert_or_assign(unicode_lower(table.alias->name), key);
    return;
  }
}

}  // namespace tarnwick
