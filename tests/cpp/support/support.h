// Shared helpers of the C++ tests, compiled once into the test support
// library:
//  - parsers over SQL text of a dialect and over hand-made token lists;
//  - parse-or-fail wrappers that report through GoogleTest;
//  - a compact tree text, so that expected trees can be written in tables;
//  - labels for parameterized cases, which ctest uses as the test names.
//
// Tree text: `Kind(field=value, ...)` with every field that is set (absent
// optionals, empty lists, false flags and empty texts are left out); a
// `this` field prints without its name. Columns print as `a` / `t.a`,
// identifiers as `a` ("a" when quoted), string literals as 'x', number
// literals as their digits and enum values by name (`unit=Day`). Kinds
// outside the expression grammar (queries, statements) print as `Kind(...)`.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "guard.h"
#include "parser/core/parser.h"
#include "tokens/token.h"

namespace tarnwick::test_support {

using D = DialectType;
using T = TokenType;

// ------------------------------------------------------------------ parsers

// A parser over `sql` tokenized for `dialect`; a test failure (and an empty
// parser) when tokenizing fails.
Parser parser_for(std::string_view sql, D dialect = D::Generic,
                  ComplexityGuardOptions limits = ComplexityGuardOptions{});

// One owned-text token on line 1 with the given byte range.
Token tok(T type, std::string text, std::uint32_t start = 0);

// A token span of the parser road as callers are shown it, in characters
// (a long text past ASCII keeps its token spans in bytes).
inline Span shown_span(const SourceTokens& scanned, const Span& span) {
  return scanned.byte_spans ? scanned.byte_spans->chars(span) : span;
}

// A parser over hand-made tokens.
Parser parser_of(std::vector<Token> tokens, std::optional<D> dialect = std::nullopt,
                 ComplexityGuardOptions limits = ComplexityGuardOptions{});

// ---------------------------------------------------------------- outcomes

// An error's kind, message and position as one comparable text.
std::string describe(const Error& e);

// The expression of a three-outcome result; a Null node (and a test
// failure) for none or an error.
Expression got(Result<std::optional<Expression>> r);

// The one statement of `sql`; a Null node (and a test failure) on error.
Expression parse_ok(std::string_view sql, D dialect = D::Generic);

// The error of parsing `sql`; a test failure when it parses.
Error parse_err(std::string_view sql, D dialect = D::Generic,
                ComplexityGuardOptions limits = ComplexityGuardOptions{});

// The name a column, identifier, variable or literal stands for; "<Kind>"
// for other nodes.
std::string name_of(const Expression& e);

// One expression of `sql` in `dialect` (none: no read dialect), which must
// use up the input; trailing tokens are reported as an Internal error.
Result<Expression> parse_expr(std::string_view sql, std::optional<D> dialect = D::Generic,
                              ComplexityGuardOptions limits = ComplexityGuardOptions{});

// ---------------------------------------------------------------- tree text

std::string tree_text(const Expression& e);

// The tree text of one expression of `sql`, or "error: <message>".
std::string expr_text(std::string_view sql, std::optional<D> dialect = D::Generic);

// ------------------------------------------------------------- case labels

// "<dialect>: <text>" (dialect "(none)" when absent), with line breaks and
// tabs as \n and \t, other control bytes and backslashes as \xNN: the label
// of a parameterized case, which ctest turns into the test's name, so it must
// be one printable line that is the same in every build. (A backslash at the
// end of a name would join it to the next one in ctest's test list.)
std::string case_label(std::optional<D> dialect, std::string_view text);

// ------------------------------------------------------------------- misc

// SELECT * FROM (SELECT * FROM (... (query) AS s ...) AS s) AS s, `depth`
// derived tables around `query`; the innermost one LATERAL when asked.
Expression nest_in_derived_tables(Expression query, int depth, bool innermost_lateral = false);

// Runs `fn` on a new thread whose stack holds `stack_bytes` and waits for it:
// code that must not recurse natively on deep input (or that must move to
// fresh stack segments in time) is run this way.
void run_on_small_stack(const std::function<void()>& fn, std::size_t stack_bytes = 256 * 1024);

// The index of alternative `A` in the variant type `V`.
template <class V, class A, std::size_t I = 0>
constexpr std::size_t variant_index() {
  if constexpr (std::is_same_v<std::variant_alternative_t<I, V>, A>) {
    return I;
  } else {
    return variant_index<V, A, I + 1>();
  }
}

}  // namespace tarnwick::test_support
