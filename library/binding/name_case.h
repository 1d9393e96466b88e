// Name folding shared by the analyses: the text a dialect's engine would
// look a table, column, alias or CTE name up by, and the reading and
// writing of possibly quoted name texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "dialect_type.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

// The folded form of a name text (full Unicode case mapping). With
// `enabled` false the text comes back unchanged. A quoted text (see
// `parse_quoted_name`) loses its quotes and is lower-cased only for bigquery,
// duckdb, sqlite, hive, spark, trino, presto, redshift and databricks. An
// unquoted text is upper-cased for snowflake, kept for bigquery when
// `keep_unquoted` is set, and lower-cased otherwise (also without dialect).
std::string normalize_name_case(std::string_view name, std::optional<DialectType> dialect, bool keep_unquoted,
                                bool enabled);

// A name text read as an identifier (no comments, no span): "x", `x` and
// [x] are quoted, with a doubled closing character inside standing for one;
// anything else, and every text shorter than two bytes, is an unquoted name.
ast::Identifier parse_quoted_name(std::string_view text);

// The SQL text of an identifier: a quoted one in double quotes with every
// double quote inside doubled, an unquoted one as its plain name.
std::string quoted_identifier_text(const ast::Identifier& id);

}  // namespace tarnwick
