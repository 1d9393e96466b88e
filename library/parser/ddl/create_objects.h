// The readers of ALTER VIEW and of CREATE DATABASE, SCHEMA, STAGE, FUNCTION,
// SEQUENCE and TRIGGER, with the clause readers they share: the AT / BEFORE
// time-travel clause, the routine parameter list, signed sequence numbers
// and the refresh trigger of a view. Each reader is entered with the cursor
// where its comment says and returns its statement or the first error;
// nothing partial is kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/statements.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

class Parser;

// ------------------------------------------------ create_objects.cpp

// ALTER VIEW, the cursor on VIEW; the ALGORITHM, DEFINER and SQL SECURITY
// texts read before it by the caller (each absent when not written).
Result<Expression> parse_alter_view(Parser& p, std::optional<std::string> algorithm,
                                    std::optional<std::string> definer,
                                    std::optional<std::string> sql_security);
// ( 'key' = 'value', ... ) and ( 'key', ... ).
Result<std::vector<std::tuple<std::string, std::string>>> parse_tblproperties_pairs(Parser& p);
Result<std::vector<std::string>> parse_tblproperties_keys(Parser& p);

// CREATE DATABASE, the cursor on DATABASE.
Result<Expression> parse_create_database(Parser& p);
// AT ( ... ) or BEFORE ( ... ) as a `Raw` node; none, nothing consumed, when
// neither starts at the cursor.
Result<std::optional<Expression>> parse_at_before_clause(Parser& p);

// CREATE SCHEMA, the cursor on SCHEMA; `comments` are the comments of the
// statement's CREATE token.
Result<Expression> parse_create_schema(Parser& p, std::vector<std::string> comments);
// name { . name }, quoting kept.
Result<std::vector<ast::Identifier>> parse_qualified_identifier_list(Parser& p);

// CREATE [OR REPLACE] [TEMPORARY] STAGE as a `Raw` node, the cursor on the
// word STAGE. Never fails.
Expression parse_create_stage(Parser& p, bool or_replace, bool temporary);

// The refresh trigger of a view, the cursor after REFRESH.
Result<ast::RefreshTriggerProperty> parse_refresh_trigger(Parser& p);

// The index of the END that closes a BEGIN block whose first inner token is
// at `from`, or of the Eof (or the end of the tokens) when it is not closed.
// Inner BEGIN and CASE open a level that END (or END CASE) closes; END IF,
// END LOOP, END WHILE, END REPEAT and END FOR close statements whose opening
// word opens no level, so they change none.
std::size_t find_block_end(const Parser& p, std::size_t from);

// ------------------------------------------------------ routines.cpp

// CREATE FUNCTION, the cursor on FUNCTION.
Result<Expression> parse_create_function(Parser& p, bool or_replace, bool or_alter, bool temporary,
                                         bool is_table_function);
// The parameters between the parentheses of a routine, the cursor after
// "("; returns with the cursor on the first token after the list.
Result<std::vector<ast::FunctionParameter>> parse_function_parameters(Parser& p);
// A dollar-quoted routine body from the text of a DollarString token (the
// tokenizer holds a tagged dollar string as tag, NUL, content), kept with
// its tag so that it is written back in dollar quotes.
ast::FunctionBody::DollarQuoted dollar_quoted_body(std::string_view token_text);

// ------------------------------------------- sequences_triggers.cpp

// CREATE SEQUENCE, the cursor on SEQUENCE.
Result<Expression> parse_create_sequence(Parser& p, bool temporary, bool or_replace);
// An optional "-" and a number read as a signed 64-bit integer; "Invalid
// integer: {}" when the number is not a decimal integer in range.
Result<std::int64_t> parse_signed_integer(Parser& p);
// CREATE [CONSTRAINT] TRIGGER, the cursor on TRIGGER; `create_position` is
// the position of the statement's CREATE token (for the text fallback).
Result<Expression> parse_create_trigger(Parser& p, bool or_replace, bool or_alter, bool constraint,
                                        std::size_t create_position);

}  // namespace tarnwick
