// Helpers of the parser-core tests: a parser over SQL text of a dialect, and
// over hand-made token lists.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "dialects/mod.h"
#include "expressions/expression.h"
#include "expressions/nodes.h"
#include "guard.h"
#include "parser/core/core.h"
#include "parser/parse.h"
#include "parser/core/parser.h"
#include "tokens/tokenizer.h"

namespace tarnwick::core_test {

using D = DialectType;
using T = TokenType;

// The tokenizer and the parser are given the same shared source, so it is moved only in the final
// return.
inline Parser parser_for(std::string_view sql, D dialect = D::Generic,
                         ComplexityGuardOptions limits = ComplexityGuardOptions{}) {
  SharedText source = std::make_shared<const std::string>(sql);
  auto tokens = tokenize_source(dialect_for_type(dialect), source);
  if (!tokens.ok()) {
    ADD_FAILURE() << "tokenize failed: " << tokens.error().to_string();
    // The failure is already recorded, and a parser without tokens lets the calling test run on to
    // its end.
    return Parser({}, std::nullopt, ParserOptions{limits, dialect}, source);
  }
  return Parser(std::move(tokens->tokens), std::move(tokens->summary), ParserOptions{limits, dialect},
                std::move(source));
}

// One owned-text token on line 1 with the given byte range.
inline Token tok(T type, std::string text, std::uint32_t start = 0) {
  // The size must be read before text is moved away below. The column follows from the end: "abc"
  // at start 4 gives end 7 and column 8.
  const auto end = static_cast<std::uint32_t>(start + text.size());
  return Token::with_text(type, std::move(text), Span{start, end, 1, end + 1});
}

inline Parser parser_of(std::vector<Token> tokens, std::optional<D> dialect = std::nullopt,
                        ComplexityGuardOptions limits = ComplexityGuardOptions{}) {
  return Parser::from_owned_tokens(std::move(tokens), ParserOptions{limits, dialect});
}

// The index of alternative `A` in the variant type `V`.
template <class V, class A, std::size_t I = 0>
constexpr std::size_t variant_index() {
  // A type that is not in V runs past the last alternative and fails to compile, so no wrong index
  // can come out. For bool in variant<int, bool> the result is 1.
  if constexpr (std::is_same_v<std::variant_alternative_t<I, V>, A>) {
    return I;
  } else {
    return variant_index<V, A, I + 1>();
  }
}

// An error's kind, message and position as one comparable text.
inline std::string describe(const Error& e) {
  return std::to_string(static_cast<int>(e.kind)) + ":" + e.message + "@" + std::to_string(e.line) + ":" +
         std::to_string(e.column) + ":" + std::to_string(e.start) + ":" + std::to_string(e.end);
}

// The expression of a three-outcome result; a Null node (and a test
// failure) for none or an error.
inline Expression got(Result<std::optional<Expression>> r) {
  // The error must be ruled out before *r is read, and the empty optional before **r.
  if (!r.ok()) {
    ADD_FAILURE() << r.error().to_string();
    return Expression();
  }
  if (!*r) {
    ADD_FAILURE() << "gave none";
    return Expression();
  }
  return std::move(**r);
}

inline Expression parse_ok(std::string_view sql, D dialect = D::Generic) {
  auto r = parse_one_sql(sql, dialect);
  // EXPECT is used since ASSERT cannot appear in a function that returns a value. A failed parse
  // therefore goes on and yields a default Expression.
  EXPECT_TRUE(r.ok()) << sql << "\n  -> " << (r.ok() ? "" : r.error().to_string());
  return r.ok() ? std::move(*r) : Expression();
}

inline Error parse_err(std::string_view sql, D dialect = D::Generic,
                       ComplexityGuardOptions limits = ComplexityGuardOptions{}) {
  auto r = parse_sql(sql, dialect, limits);
  EXPECT_FALSE(r.ok()) << sql << " parsed, expected an error";
  // An unexpected success gives a default Error, so later checks on its fields can still run.
  return r.ok() ? Error{} : r.error();
}

// A column with a table reads "t.c". An unhandled kind gives its name in angle brackets, so a
// mismatch shows what was found.
inline std::string name_of(const Expression& e) {
  if (const auto* c = e.get_if<Kind::Column>()) {
    return c->table ? c->table->name + "." + c->name.name : c->name.name;
  }
  if (const auto* i = e.get_if<Kind::Identifier>()) return i->name;
  if (const auto* v = e.get_if<Kind::Var>()) return v->this_;
  if (const auto* l = e.get_if<Kind::Literal>()) {
    // The explicit return type gives all alternatives one type, which std::visit demands; those
    // without a _0 member give an empty string.
    return std::visit([](const auto& alt) -> std::string {
      if constexpr (requires { alt._0; }) {
        return alt._0;
      } else {
        return "";
      }
    }, l->value);
  }
  return "<" + std::string(kind_name(e.kind())) + ">";
}

}  // namespace tarnwick::core_test
