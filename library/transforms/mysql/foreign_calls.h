// Calls and operators of other engines that MySQL has no function for,
// spelled with MySQL's own: STARTS_WITH, COUNT_IF, GLOB, SPLIT_PART,
// TRANSLATE of literal character lists, DATE_PART of the day of the week,
// LISTAGG with a separator, and JSON paths given as array indexes or
// text arrays. What has no form that keeps its meaning is `Unsupported`.
#pragma once

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// The node rewritten when it is one of the constructs above; any other node
// comes back unchanged.
Result<Expression> rewrite_foreign_construct_for_mysql(Expression node);

// For a tree read in another dialect: a call MySQL has by the same name
// with another meaning (FORMAT_BYTES, POINT, BIN of a text) is
// `Unsupported`; any other node comes back unchanged.
Result<Expression> check_foreign_call_for_mysql(Expression node);

// For a tree read in another dialect, the calls MySQL has by the same name
// that mean otherwise there: GREATEST and LEAST of one value (MySQL wants
// two), ASCII (the code point of the first character, where MySQL's gives
// its first byte), CHR (the character of a code point), ENCODE and DECODE
// of one argument (DuckDB's text to UTF-8 bytes and back; MySQL's encrypt),
// CONTAINS (a byte-wise substring test; MySQL's is a geometry predicate),
// LOG of one argument (base 10, where MySQL's is natural). INITCAP and
// NORMALIZE have no MySQL form and are `Unsupported`. Any other node comes
// back unchanged.
Result<Expression> rewrite_foreign_meaning_for_mysql(Expression node);

// T-SQL's FORMAT(x, pattern) of a literal .NET date pattern (yyyy-MM-dd,
// dd/MM/yy HH:mm ...) as DATE_FORMAT with MySQL's codes; any other
// pattern (numbers, quoted texts, culture forms) is `Unsupported`.
Result<Expression> net_format_as_date_format(Expression call);

}  // namespace tarnwick
