/*
 * Reads the expression nodes to build the strings that identify a source; neither function changes
 * or keeps them.
 */
#include "scope/source_name.h"

#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "scope/query_nodes.h"

namespace tarnwick {

std::string source_name(const Expression& source, const std::optional<std::string>& alias) {
  if (alias) return *alias;
  const Expression* e = &skip_parens(source);
  // The name drops catalog and schema: a table `s.t` without an alias is known as "t".
  if (const auto* table = e->get_if<Kind::Table>())
    return table->alias ? table->alias->name : table->name.name;
  if (const auto* sub = e->get_if<Kind::Subquery>(); sub && sub->alias) return sub->alias->name;
  return "_0";
}

std::string table_dotted_name(const ast::TableRef& table) {
  std::string out;
  // Null marks an absent part, which adds no dot: schema s and table t give "s.t".
  for (const auto* part :
       {table.catalog ? &*table.catalog : nullptr, table.schema ? &*table.schema : nullptr}) {
    if (part) out += part->name + ".";
  }
  out += table.name.name;
  return out;
}

}  // namespace tarnwick
