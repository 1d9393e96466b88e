// FROM items: table factors, their modifiers, joins and the clauses that
// hang off a query's sources.
//
// A FROM item is read in layers. `parse_join_table` (guarded: one depth step
// and the stack layer) calls `parse_from_item`, which reads ONLY, the source
// itself through `parse_table_factor` and then everything that may follow it
// through `parse_table_modifiers` (time travel, hints, sampling, PIVOT,
// UNPIVOT, MATCH_RECOGNIZE, the alias ...). `parse_joins` reads the joins
// after the items. Parenthesised sources recurse through `parse_join_table`.
//
// The query parser also calls in here for the clauses at the end of a
// SELECT: locking and FOR XML / FOR JSON, the HANA result clauses, the
// Vertica event-series MATCH and the query-level sampling clause.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

class Parser;

// ------------------------------------------------------------ table factors

// One table factor at the cursor: a name, a parenthesised source, VALUES,
// LATERAL, a table function, a stage reference or a placeholder. Fails with
// "Expected table name or subquery, got {}" when none starts here.
Result<Expression> parse_table_factor(Parser& p);
// May the current token begin a table name?
bool check_table_name_token(const Parser& p);
// MySQL: a number directly followed by a name (1abc) is one name.
bool check_mysql_digit_identifier(const Parser& p);
// BigQuery: LEFT/FULL/RIGHT [OUTER|INNER] or OUTER/INNER before a set
// operator. Never advances.
bool check_bigquery_set_operation_modifier(const Parser& p);
// A `Table` node around the record.
Expression box_table_ref(ast::TableRef table);
// The identifier's name (its trailing comments are dropped).
std::string identifier_into_name(ast::Identifier identifier);

// ------------------------------------------------------------- FROM items

// One FROM item with its leading ONLY and its modifiers. Callers go through
// `parse_join_table`, which guards it.
Result<Expression> parse_from_item(Parser& p);
// One whole FROM item under one depth step and the stack layer.
Result<Expression> parse_join_table(Parser& p);

// The modifiers after a FROM item, in their fixed order; takes the item.
Result<Expression> parse_table_modifiers(Parser& p, Expression item, bool only);
// WITH (hints) and USE/IGNORE/FORCE INDEX hints: a `Tuple` of hint nodes, or
// none. Also used by the DML statement readers.
Result<std::optional<Expression>> parse_table_hints(Parser& p);
// UNPIVOT followed by "(" or INCLUDE / EXCLUDE.
bool is_unpivot_start(const Parser& p);

// Time travel: CHANGES (INFORMATION => ...) [AT|BEFORE (...)] [END (...)].
Result<std::optional<Expression>> parse_changes_clause(Parser& p);
// AT | BEFORE | END ( kind => value ); none (cursor restored) when the form
// is not complete.
Result<std::optional<Expression>> parse_historical_data(Parser& p);

// "(" name, ... ")" when a parenthesis follows, else an empty list.
Result<std::vector<ast::Identifier>> parse_optional_identifier_list(Parser& p);
// A column definition (name and type) starts at the cursor.
bool is_column_definition_start(const Parser& p);

// ------------------------------------------------------------------ joins

// What a join head says before the joined table.
struct JoinHead {
  bool join_keyword_pending = false;
  bool use_inner_keyword = false;
  bool use_outer_keyword = false;
  ast::JoinKind kind = ast::JoinKind::Inner;
  std::optional<std::string> join_hint;
};

// The joins after the FROM items (possibly none).
Result<std::vector<ast::Join>> parse_joins(Parser& p);
// The head of a join, or none (cursor unchanged).
std::optional<JoinHead> parse_join_head(Parser& p);
// The names of a USING list (USING and "(" already consumed).
Result<std::vector<ast::Identifier>> parse_using_columns(Parser& p);

// ------------------------------------------------------- PIVOT / UNPIVOT

// Cursor on the "(" after PIVOT; takes the pivoted expression.
Result<Expression> parse_pivot(Parser& p, Expression this_);
// Cursor after UNPIVOT (on INCLUDE, EXCLUDE or "(").
Result<Expression> parse_unpivot(Parser& p, Expression this_);
// GROUP [BY] ... inside a PIVOT body; none when GROUP does not follow.
Result<std::optional<Expression>> parse_pivot_group_by(Parser& p);

// ----------------------------------------------------------- semantic views

// The body of SEMANTIC_VIEW( ... ) up to, not including, the ")".
Result<Expression> parse_semantic_view_body(Parser& p);
Result<std::vector<Expression>> parse_semantic_view_items(Parser& p);
Result<Expression> parse_semantic_view_item(Parser& p);

// ---------------------------------------------- locking and FOR XML / JSON

struct LockAndForClauses {
  std::vector<ast::Lock> locks;
  std::vector<Expression> for_xml;
  std::vector<Expression> for_json;
};
Result<LockAndForClauses> parse_lock_and_for_clauses(Parser& p);

// SAP HANA: FOR JSON/XML (...) RETURNS type, WITH COLLATION, WITH HINT.
struct HanaResultClauses {
  std::optional<ast::ResultSerialization> result_serialization;
  std::optional<ast::Identifier> query_collation;
  std::vector<Expression> query_hints;
};
Result<HanaResultClauses> parse_hana_result_clauses(Parser& p);
// WITH HINT ( ... ): one `Hint` node per directive; empty without WITH HINT.
Result<std::vector<Expression>> parse_with_hint(Parser& p);

// ------------------------------------------------- row-pattern matching

// Cursor on the "(" after MATCH_RECOGNIZE; takes the FROM item.
Result<Expression> parse_match_recognize(Parser& p, std::optional<Expression> input);

// Vertica MATCH ( ... ); none (nothing consumed) in other dialects or when
// the word MATCH does not follow.
Result<std::optional<ast::VerticaMatch>> parse_vertica_match(Parser& p);
// The DEFINE names of one MATCH clause, folded to ASCII lower case.
using MatchEventSet = std::unordered_set<std::string>;
Result<ast::VerticaPattern> parse_match_pattern_guarded(Parser& p, const MatchEventSet& events);
Result<ast::VerticaPattern> parse_match_pattern(Parser& p, const MatchEventSet& events);

// ---------------------------------------------------------------- sampling

// TABLESAMPLE / SAMPLE / USING SAMPLE of a query; none when absent.
Result<std::optional<ast::Sample>> parse_query_sample(Parser& p);
// TABLESAMPLE / SAMPLE after a FROM item; none when absent.
Result<std::optional<ast::Sample>> parse_table_sample(Parser& p);

// ------------------------------------------------------- name parts, misc

// One part of a table name (with the MySQL/BigQuery digit-first and the
// BigQuery dashed forms).
Result<ast::Identifier> parse_table_name_part(Parser& p);
bool is_dashed_name_continuation(const Parser& p);
// A one-part table name, quoted and holding dots, as the parts of its path
// where the dialect reads it so; false (the table unchanged) otherwise.
bool split_quoted_table_path(const Parser& p, ast::TableRef& table);
// OPENJSON( ... ) [WITH ( ... )], cursor after the "(".
Result<Expression> parse_openjson(Parser& p);
// OPENROWSET(BULK 'path', name = value, ..., SINGLE_CLOB), at BULK: the
// path as a BULK argument, the options as named arguments and words.
Result<Expression> parse_openrowset_bulk(Parser& p, std::string name);
// The tokens [first, end) as SQL text with normalised spacing.
std::string render_token_range(const Parser& p, std::size_t first, std::size_t end);

}  // namespace tarnwick
