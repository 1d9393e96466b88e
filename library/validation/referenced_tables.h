// Which schema tables a statement references, and under which names: the
// step of schema validation that ties each table reference of a statement
// to a table of the caller's schema.
#pragma once

#include <map>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "expressions/records_fwd.h"

namespace tarnwick {

// The keys under which validation's table model knows the schema's tables
// (lower-cased dotted paths with the parts the schema gives).
using SchemaTableKeys = std::unordered_set<std::string>;

struct ReferencedTables {
  std::set<std::string> tables;              // schema table keys the statement references
  std::map<std::string, std::string> names;  // lower-cased table name or alias -> schema table key
};

// The keys a table reference may be known by, most qualified first:
// catalog.schema.name (with both a catalog and a schema), schema.name (with
// a schema), name; each part lower-cased (full Unicode case mapping).
std::vector<std::string> table_lookup_keys(const ast::TableRef& table);

// Records the first of the reference's lookup keys that the schema knows:
// the key joins `tables`, and the lower-cased table name and alias map to
// it (re-pointing names already mapped). A reference the schema does not
// know changes nothing.
void register_table_reference(const ast::TableRef& table, const SchemaTableKeys& schema_keys,
                              ReferencedTables& referenced);

}  // namespace tarnwick
