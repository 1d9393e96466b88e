// Node helpers of the builder: names as identifiers, dotted names as tables
// and columns, type texts as casts, date-part texts as extracts, and a few
// small nodes.
//
// Quoting rule for every name made into an identifier: it stays unquoted
// when it is "*" or an ASCII letter or "_" followed by ASCII letters, digits
// and "_"; any other name (the empty one too) is quoted, so the generator
// writes it as one quoted name whatever it holds.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The identifier of a name by the quoting rule (no comments, no span).
ast::Identifier make_builder_identifier(std::string_view text);

// A table reference from "name", "schema.name" or "catalog.schema.name"
// (empty parts kept, as quoted empty names). A name of more parts fails:
// none of its parts could be dropped without naming another table.
Result<ast::TableRef> make_table_from_dotted_name(std::string_view text);

// A column from "name" or "table.name"; three or more non-empty parts give
// the column of the first two parts followed by one field access (`Dot`) per
// further part. Otherwise the text is split at its last "." only.
Expression make_column_from_dotted_name(std::string_view text);

// CAST(expression AS type). A few common type names (BOOL, INT, VARCHAR ...,
// matched after trimming and in any case) give their type directly; any
// other text must read as exactly one data type, else the call fails.
Result<Expression> make_cast_from_type_text(Expression expression, std::string_view type_text);

// EXTRACT(field FROM expression): the field text, upper-cased, names a date
// or time part; any other text is kept as a custom part.
Expression make_extract(std::string_view field_text, Expression expression);

Expression make_between(Expression this_, Expression low, Expression high);

// ORDER BY items: ASC written explicitly, or DESC.
Expression make_ordered_ascending(Expression expression);
Expression make_ordered_descending(Expression expression);

// Sets the insert's target columns from names, by the quoting rule.
void insert_with_columns(ast::KindRecord<Kind::Insert>::type& insert, const std::vector<std::string>& names);

// (expression) AS alias, written with AS.
Expression make_aliased_subquery(Expression expression, ast::Identifier alias);

// table.name: the table text as an unquoted identifier, the name copied.
Expression make_column_with_qualifier(std::string_view table, const ast::Identifier& name);

}  // namespace tarnwick
