// Presto's spelling of generic calls written in other dialects' vocabulary,
// and the conversion of element date formats (yyyy-mm-dd hh24:mi:ss) into
// Presto's percent codes. The Presto transform calls them.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/operators_clauses.h"

namespace tarnwick {

// The call as Presto writes it; a call no rule matches comes back
// unchanged. What Presto cannot express (INSTR with a start position,
// STRFTIME with modifiers) is an `Unsupported` error. (REGEXP_SUBSTR, which
// the Trino family lacks, is the normalization's REGEXP_EXTRACT.)
Result<Expression> rewrite_presto_function(ast::Function call);

// yyyy, yy, hh24, hh, mi, mm, dd and ss (lower case only) as %Y, %y, %H,
// %H, %i, %m, %d and %s; every other character is copied.
std::string convert_presto_date_format(std::string_view format);
// A string-literal format of DATE_PARSE or DATE_FORMAT in the family's
// percent codes: a format of elements in capitals (YYYY-MM-DD HH24:MI:SS,
// MON, DY, AM) element by element, one that has an element without a code
// `Unsupported` in `dialect`; a format with lower-case letters as
// `convert_presto_date_format` gives it. Any other node as it is.
// `date_only`: the format was read element by element and shows no time of
// day, so what DATE_PARSE gives is a date at midnight.
struct PercentFormatLiteral {
  Expression format;
  bool date_only;
};
Result<PercentFormatLiteral> percent_format_literal(Expression format, std::string_view dialect);

// The node rules Presto, Trino and Athena share: ILIKE as LIKE of LOWER
// operands, IFNULL and NVL as COALESCE, SAFE_CAST as TRY_CAST, EXPLODE as
// UNNEST, an UPDATE's set columns without the qualifier naming its table,
// a table function in FROM as TABLE(f(...)).
// Any other node comes back unchanged.
Expression rewrite_presto_family_node(Expression node);

// INTERVAL (a + b) HOUR as (a + b) * INTERVAL '1' HOUR: the family's
// interval literal takes a quoted number only, and the product keeps the
// amount a run-time value (a week as INTERVAL '7' DAY, a quarter as
// INTERVAL '3' MONTH). None for a literal amount, or a unit the family's
// intervals lack (the fractions of a second).
std::optional<Expression> interval_amount_product(ast::Interval& interval);
// An interval node (`Kind::Interval`) in the family's form, whose fields
// are YEAR, MONTH, DAY, HOUR, MINUTE and SECOND, in the singular: the
// product above; a literal amount of weeks or quarters in days or months;
// a text of units ('3 days', '1 day 2 hours') as fields. What has no
// fields of the family is `Unsupported` in `dialect`.
Result<Expression> interval_in_family_form(Expression node, std::string_view dialect);

// ARRAY_AGG(x ORDER BY y LIMIT n) (`node`, whose row limit is `limit`) as
// SLICE(ARRAY_AGG(x ORDER BY y), 1, n): the family's ARRAY_AGG takes no row
// limit, and the first n elements of the ordered array are the rows the
// limit keeps. A limit with an offset is `Unsupported` in `dialect`; a node
// without a limit comes back unchanged.
Result<Expression> limited_array_agg_as_slice(Expression node, std::optional<Expression>& limit,
                                              std::string_view dialect);

// A GROUP_CONCAT, STRING_AGG or LISTAGG node as ARRAY_JOIN(ARRAY_AGG(x),
// separator): ARRAY_AGG keeps the DISTINCT, ORDER BY and FILTER, so the
// joined values and their order stay; ARRAY_JOIN always gets a separator
// (',' by default, '' for LISTAGG). A LIMIT or an ON OVERFLOW TRUNCATE is
// `Unsupported` in `dialect`. Any other node comes back unchanged.
Result<Expression> string_aggregation_as_array_join(Expression node, std::string_view dialect);
// The same for an aggregate called by name (`name` upper-cased, at least one
// argument; with two or more the last is the separator).
Result<Expression> aggregate_as_array_join(ast::AggregateFunction agg, std::string_view name,
                                           std::string_view dialect);

}  // namespace tarnwick
