// Table renaming: bare table names replaced by a caller's map throughout a
// statement, and the column qualifiers that name a renamed table renamed to
// match.
#pragma once

#include <string>
#include <unordered_map>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

struct RenameTablesOptions {
  // Give a renamed table its new name as alias.
  bool alias_renamed_tables = false;
  // Keep an alias the renamed table already has.
  bool preserve_existing_aliases = true;
  // Rename only tables named without a schema or catalog.
  bool unqualified_only = false;
  // The new names keep the quoting of the old (names the target reads
  // unquoted whatever they hold, as T-SQL's #t).
  bool quoting_kept = false;
};

using TableRenames = std::unordered_map<std::string, std::string>;

// The bottom-up walk: every node's children first, then its typed parts
// (joins, FROM, ordering items, UPDATE / DELETE / UPSERT targets), then the
// node itself. Names are matched byte for byte, on the bare name only. A
// column qualifier that names an alias of the statement (and no unaliased
// table of that name) is left alone.
Result<Expression> rename_tables_in_tree(Expression statement, const TableRenames& renames,
                                         const RenameTablesOptions& options);

}  // namespace tarnwick
