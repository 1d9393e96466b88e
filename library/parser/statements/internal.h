// The statement readers of the dispatch, shared between the files of this
// folder. Each reader is entered with the cursor where its comment says and
// returns its statement or the first error; nothing partial is returned.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"
#include "parser/statements/statements.h"
#include "tree/build.h"

namespace tarnwick {

class Parser;

namespace statements_detail {

// ------------------------------------------------------------ shared helpers

// Consumes every token up to, not including, the first ";" or the end.
void skip_to_statement_end(Parser& p);
// The string text of a string `Literal`, or none for any other node.
const std::string* string_literal_text(const Expression& e);
// A primary expression under one step of the depth guard (a recorded depth
// failure wins over the result).
Result<Expression> parse_guarded_primary(Parser& p);
// At ";", the end, or a token of type `t`?
bool at_statement_end_or(const Parser& p, TokenType t);
// Is the current token an identifier, quoted identifier or variable token?
bool check_name_token(const Parser& p);

// ------------------------------------------------------------ DML (dml.cpp)

// DELETE (cursor on DELETE), UPDATE (cursor on UPDATE), HANA UPSERT (cursor
// on the word UPSERT), REPLACE (cursor on REPLACE; `start` is the statement
// start for the raw form).
Result<Expression> parse_delete(Parser& p);
Result<Expression> parse_update(Parser& p);
Result<Expression> parse_upsert(Parser& p);
Result<Expression> parse_replace(Parser& p, std::size_t start);

// ------------------------------------------------- session (session.cpp)

// SET (cursor on SET), ALTER SESSION (after ALTER SESSION; none when neither
// SET nor UNSET follows), and one ALTER SESSION item (none, cursor restored,
// when no item starts here).
Result<Expression> parse_set_statement(Parser& p);
Result<std::optional<Expression>> parse_alter_session(Parser& p);
Result<std::optional<Expression>> parse_session_set_item(Parser& p);
// BEGIN, COMMIT, PostgreSQL END, ROLLBACK (cursor on the keyword).
Result<Expression> parse_begin(Parser& p);
Result<Expression> parse_commit(Parser& p);
Result<Expression> parse_end_statement(Parser& p);
Result<Expression> parse_rollback(Parser& p);
// PREPARE, USE, START TRANSACTION (cursor on the keyword).
Result<Expression> parse_prepare(Parser& p);
Result<Expression> parse_use(Parser& p);
Result<Expression> parse_start_transaction(Parser& p);

// ---------------------------------------------------- admin (admin.cpp)

// TRUNCATE (cursor on TRUNCATE).
Result<Expression> parse_truncate(Parser& p);
// GRANT and REVOKE (cursor on the keyword).
Result<Expression> parse_grant(Parser& p);
Result<Expression> parse_revoke(Parser& p);
// One account where the dialect names accounts (cursor on the user): the
// user, a name or a string, then "@" and the host, a name or a string.
Status read_account(Parser& p, ast::GrantPrincipal& principal);
// TiDB SPLIT TABLE and FLASHBACK TABLE (cursor on the word).
Result<Expression> parse_split_table(Parser& p);
Result<Expression> parse_flashback_table(Parser& p);

// ------------------------------------------------ accounts (accounts.cpp)

// Where the dialect names accounts: a statement of accounts opens here
// (CREATE [OR REPLACE] USER, ALTER USER, DROP USER, RENAME USER, SET
// PASSWORD).
bool opens_account_statement(const Parser& p);
// That statement (cursor on its first word) as its pieces, and as a
// `Command` of its text.
Result<std::vector<AccountStatementPiece>> read_account_statement(Parser& p);
Result<Expression> parse_account_statement(Parser& p);

// ------------------------------------------------ DDL entry (ddl_entry.cpp)

// CREATE, ALTER and DROP (cursor on the keyword); UNDROP after the word.
Result<Expression> parse_create(Parser& p);
Result<Expression> parse_alter(Parser& p);
Result<Expression> parse_drop(Parser& p);
Result<Expression> parse_undrop(Parser& p);
// CREATE PROCEDURE (cursor on PROCEDURE / PROC).
Result<Expression> parse_create_procedure(Parser& p, bool or_replace, bool or_alter);
// CREATE DOMAIN (cursor on DOMAIN).
Result<Expression> parse_create_domain(Parser& p);
// ALTER SEQUENCE (cursor on SEQUENCE).
Result<Expression> parse_alter_sequence(Parser& p);

// -------------------------------------------- commands (commands.cpp)

// The word just consumed and every remaining token of the input as one
// `Command` (VACUUM, LIST, RESTORE, RESET ...).
Result<Expression> parse_keyword_and_rest_command(Parser& p);
// INSTALL name [FROM source] (after INSTALL); FORCE INSTALL (after FORCE).
Result<Expression> parse_install(Parser& p, bool force);
Result<Expression> parse_force(Parser& p);
// CALL (cursor on the word CALL).
Result<Expression> parse_call(Parser& p);
// GET as command text (cursor on GET); REMOVE / RM (cursor on the word);
// DEALLOCATE (cursor on the word).
Result<Expression> parse_get_command(Parser& p);
Result<Expression> parse_remove(Parser& p);
Result<Expression> parse_deallocate(Parser& p);
// The statement from the cursor to the END that closes its outermost BEGIN
// (semicolons inside included), as written (Snowflake DECLARE ... BEGIN).
Result<Expression> parse_block_as_command(Parser& p);
// BEGIN ... END (BEGIN just consumed) up to the END that closes it, as
// written: nested blocks, CASE ... END and END IF / LOOP / ... counted by
// `find_block_end`; an END label after it belongs to the block. "Expected
// END" when the input ends first.
Result<Expression> parse_begin_end_block(Parser& p);
// The statement from the cursor to ";" as written (USING ...).
Result<Expression> parse_rest_as_command(Parser& p);
// UNLOAD ( query ) TO ... WITH ( ... ) (cursor on UNLOAD) as command text,
// strings quoted and escaped, ARRAY[...] lists kept together.
Result<Expression> parse_unload(Parser& p);
// CREATE FLOW name ... AUTO CDC INTO (a Databricks pipeline flow)?
// Reads only; the AUTO CDC INTO words start within the next few tokens.
bool is_auto_cdc_flow(const Parser& p);

// ---------------------------------------------- procedural (procedural.cpp)

// The block forms after BEGIN: TRY / CATCH blocks, else the command text.
Result<Expression> parse_begin_block(Parser& p);
// FOR target [DO] statement (after FOR).
Result<Expression> parse_for_in(Parser& p);
// Teradata LOCKING (cursor on LOCK), KILL, PRAGMA (cursor on the keyword),
// SUMMARIZE (after the word).
Result<Expression> parse_locking_statement(Parser& p);
Result<Expression> parse_kill(Parser& p);
Result<Expression> parse_pragma(Parser& p);
Result<Expression> parse_summarize(Parser& p);

// ---------------------------------------------------------- cache.cpp

// CACHE and UNCACHE (cursor on the keyword); REFRESH (after REFRESH).
Result<Expression> parse_cache_table(Parser& p);
Result<Expression> parse_uncache_table(Parser& p);
Result<Expression> parse_refresh(Parser& p);
// ATTACH / DETACH (after the word); ALTER INDEX (cursor on INDEX).
Result<Expression> parse_attach_detach(Parser& p, bool attach);
Result<Expression> parse_alter_index(Parser& p);

// --------------------------------------------------------- analyze.cpp

// ANALYZE (after the word).
Result<Expression> parse_analyze(Parser& p);

// ---------------------------------------------------------- pivot.cpp

// PIVOT / UNPIVOT / PIVOT_WIDER statement (after the keyword).
Result<Expression> parse_pivot_statement(Parser& p, bool unpivot);

// ----------------------------------------------------------- load.cpp

// LOAD DATA (cursor on LOAD) and EXPORT DATA (cursor on EXPORT).
Result<Expression> parse_load_data(Parser& p);
Result<Expression> parse_export_data(Parser& p);

// ------------------------------------------------------- execute.cpp

// EXECUTE (cursor on EXECUTE): a procedure call with parameters, or a
// prepared statement with its arguments.
Result<Expression> parse_execute(Parser& p);

// -------------------------------------------------- describe (describe.cpp)

// DESCRIBE / DESC / EXPLAIN (cursor on the keyword).
Result<Expression> parse_describe(Parser& p);

// ------------------------------------------------------- copy (copy.cpp)

// COPY (cursor on COPY) and PUT (cursor on PUT).
Result<Expression> parse_copy(Parser& p);
Result<Expression> parse_put(Parser& p);

}  // namespace statements_detail
}  // namespace tarnwick
