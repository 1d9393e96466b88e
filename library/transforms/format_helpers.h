// Small helpers of the parser and the generator: binary digits to hex text,
// SQLite table hints, column definitions by name, the select lists of a
// query written as a derived table, and the template patterns of date
// format texts.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

namespace ast {
struct ColumnDef;
}

// Groups of `width` binary digits from the left (the last may be shorter),
// each written as two lower-case hex digits.
std::string bits_to_hex(std::string_view bits, std::size_t width);

// Whether one of `hints` is SQLite's INDEXED BY or NOT INDEXED, in either
// form a tree holds (tree/node_queries.h).
bool has_indexed_by_hint(const std::vector<Expression>& hints);

// Whether a column definition's name, ASCII-lower-cased, equals `name`.
bool column_def_named(const std::vector<ast::ColumnDef>& columns, std::string_view name);

// A select list whose bare identifiers and columns are aliased to their own
// name (`a` becomes `a AS a`, `t.a` becomes `t.a AS a`); subqueries in it go
// through `alias_bare_names_in_query`; other items stay.
std::vector<Expression> alias_bare_names(std::vector<Expression> items);

// The rewrite of a CREATE TABLE ... AS query before it is written as a
// derived table, so that the new table's columns keep their names: a
// SELECT's list goes through `alias_bare_names` and each FROM item through
// this rewrite; a subquery's or parenthesis' inner query is rewritten; any
// other expression comes back unchanged. Never fails; nesting of any depth
// is handled.
Expression alias_bare_names_in_query(Expression query);

}  // namespace tarnwick
