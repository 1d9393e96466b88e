// The one place where names and string literals are quoted and escaped.
//
// Every emitter that writes a name goes through `generate_identifier` (or
// `generate_alias_name` / `write_field_name`), and every emitter that writes
// text between apostrophes goes through `write_escaped_string`, so user
// text can never end its quotes early.
#pragma once

#include <string>
#include <string_view>

#include "generator/core/generator.h"

namespace tarnwick {

namespace ast {
struct Identifier;
struct Function;
struct TableRef;
}  // namespace ast

// Writes a name bare or quoted by the target's rules, then its trailing
// comments. A name marked quoted stays one quoted name.
void generate_identifier(Generator& g, const ast::Identifier& identifier);
// The same for a bare name text with no comments, quoted when `quoted`.
void generate_name(Generator& g, std::string_view name, bool quoted);

// A column, table or schema name: as generate_identifier, and quoted when
// not marked so but holding a blank outside a length or sort suffix; a part
// of a table reference (`table_part`) named by a word some reader takes as
// other syntax there (ON, ONLY, LEADING, ...) is quoted too.
void generate_object_identifier(Generator& g, const ast::Identifier& identifier, bool table_part = false);
// A name read bare that the target would read as a word where it stands:
// quoted, in the case the target gives bare names, so that it still names
// what the bare name named.
void generate_quoted_word(Generator& g, const ast::Identifier& identifier);
// The narrower rule of alias names: quoted when marked so or reserved.
void generate_alias_name(Generator& g, const ast::Identifier& identifier);
// A name held as text inside a data type (a struct field name).
void write_field_name(Generator& g, std::string_view name);
// Whether the target's reserved-word set holds `name` (any letter case).
bool is_reserved_word(const Generator& g, std::string_view name);
// Writes `name` between `open` and `close` with the target's escapes.
void write_quoted_identifier(Generator& g, std::string_view name, char32_t open, char32_t close);
// The SQL text of an identifier: double-quoted (quotes doubled) when marked
// quoted, else the name.
std::string identifier_sql_text(const ast::Identifier& identifier);

// IDENTIFIER('db.s.t') for a target that reads no IDENTIFIER: writes the
// name the string stands for and gives true. An IDENTIFIER of anything but
// such a string is reported there, and false is given (the call is written
// as it is); so is it for any other call.
Result<bool> write_identifier_call_name(Generator& g, const ast::Function& call);

// The dotted name of a table: catalog, schema and name, or a name given by
// a call (IDENTIFIER('t1')) followed by the parts written after it.
Status write_table_ref_name(Generator& g, const ast::TableRef& table);

// Writes `text` between apostrophes with the target's string escapes.
void write_escaped_string(Generator& g, std::string_view text);

// Text a node holds as SQL of its own (a keyword, a clause the reader kept
// as text): written as it stands when, read in the target, it is tokens with
// no statement end, no comment and balanced brackets. Anything else fails
// with a Generate error, so a text from plain data or a builder can neither
// end the statement nor comment out the rest of it. A `keyword` is written
// in the target's keyword case.
Status write_sql_fragment(Generator& g, std::string_view text, bool keyword = false);

// The check of `write_sql_fragment` alone, for a writer that rewrites parts
// of such a text as it writes it.
Status check_sql_fragment(const Generator& g, std::string_view text);

// A call's name held as text (an aggregate's, COUNT's, IF's), in the case
// it is written in: as it stands when it is a name the readers give (letters,
// digits and `_ $ . @ # :`), else one quoted name by the target's rules, so
// that text from plain data is never SQL of its own. An empty name, or one
// holding a NUL, can be no name and fails with a Generate error.
Status write_call_name(Generator& g, std::string_view name);

// Whether a call's name held as text is one the readers give, so written
// bare: letters, digits and `_ $ . @ # :` (and blanks where `blanks`), with
// no `#` where the target reads `#` as opening a comment.
bool call_name_reads_bare(const Generator& g, std::string_view name, bool blanks = false);

// Whether `text` is made only of letters and digits (ASCII ones, and past
// ASCII those of the Unicode letter, digit and mark classes) and the ASCII
// characters of `punctuation`; malformed UTF-8 is not. An empty text is.
bool is_word_run(std::string_view text, std::string_view punctuation);

// Whether `text` is one bare word of ASCII letters, digits and "_": only
// such user text may be written outside quotes as a SQL word.
bool is_plain_word(std::string_view text);

}  // namespace tarnwick
