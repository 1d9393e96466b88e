// The statements Athena runs on its Hive DDL engine rather than its query
// engine: they quote names with backquotes and read backslash escapes in
// their strings (the query engine does neither).
#pragma once

namespace tarnwick {

class Expression;

// DROP, ALTER, DESCRIBE, SHOW, schema and database statements, and a CREATE
// TABLE without a query (an EXTERNAL one always).
bool runs_as_hive_ddl(const Expression& statement);

}  // namespace tarnwick
