// The clauses at the end of a SELECT: row locking (FOR UPDATE, FOR SHARE,
// LOCK IN SHARE MODE ...), the T-SQL FOR XML / FOR JSON result shapes, and
// the SAP HANA result serialization, collation and query hints.
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"
#include "parser/from/from.h"
#include "parser/from/internal.h"
#include "parser/types/data_types.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// OF tables, the wait option and (HANA) IGNORE LOCKED after a lock.
Status parse_lock_tail(Parser& p, ast::Lock& lock) {
  // Reads three optional parts in a fixed order: the tables, the wait option, then IGNORE LOCKED.
  // A lock with none of them is complete as it stands.
  if (p.match(TokenType::Of)) {
    while (true) {
      TW_TRY(ast::TableRef table, parse_table_ref(p));
      lock.expressions.push_back(box_table_ref(std::move(table)));
      if (!p.match(TokenType::Comma)) break;
    }
  }
  // One field holds every wait behaviour: true for NOWAIT, false for SKIP LOCKED, the given value
  // for WAIT, and unset when nothing was written. Code that reads it has to tell unset from false.
  if (p.match_identifier("NOWAIT")) {
    lock.wait = boolean_node(true);
  } else if (p.match_identifier("WAIT")) {
    TW_TRY(Expression wait, parse_primary_guarded(p));
    lock.wait = std::move(wait);
  } else if (p.match_identifier("SKIP")) {
    if (!p.match_identifier("LOCKED")) return p.error_at_current("Expected LOCKED after SKIP");
    lock.wait = boolean_node(false);
  }
  // Without the result_clauses feature these two words are not consumed.
  if (p.features().result_clauses && p.match_text_seq({"IGNORE", "LOCKED"})) lock.ignore_locked = true;
  return {};
}

// An optional ( 'text' ) argument of a FOR XML / FOR JSON option.
Result<std::optional<Expression>> parse_option_argument(Parser& p) {
  // No parenthesis means no argument and no cursor movement. An empty pair also gives no argument,
  // while anything other than a string inside fails at the closing parenthesis.
  if (!p.match(TokenType::LParen)) return std::optional<Expression>{};
  std::optional<Expression> argument = parse_string_literal_opt(p);
  TW_CHECK(p.expect(TokenType::RParen));
  return argument;
}

// PATH('row') becomes an option with the variable PATH in this_ and the string 'row' in
// expression. Two-word options such as BINARY BASE64 are kept as one variable text.
Expression make_option(std::string text, std::optional<Expression> argument) {
  ast::QueryOption option;
  option.this_ = var_node(std::move(text));
  option.expression = std::move(argument);
  return Expression::make<Kind::QueryOption>(std::move(option));
}

// One FOR XML option, or none when the current token is no option.
Result<std::optional<Expression>> parse_for_xml_option(Parser& p) {
  // PATH and RAW share a loop because both take an optional element name; of the other options
  // only ROOT takes an argument.
  for (std::string_view word : {std::string_view("PATH"), std::string_view("RAW")}) {
    if (p.match_identifier(word)) {
      TW_TRY(std::optional<Expression> argument, parse_option_argument(p));
      return std::optional<Expression>(make_option(std::string(word), std::move(argument)));
    }
  }
  if (p.match_identifier("AUTO")) return std::optional<Expression>(make_option("AUTO", std::nullopt));
  if (p.match_identifier("EXPLICIT")) return std::optional<Expression>(make_option("EXPLICIT", std::nullopt));
  // The word can arrive as an identifier or as its own keyword token, so both are tried.
  if (p.match_identifier("TYPE") || p.match(TokenType::Type)) {
    return std::optional<Expression>(make_option("TYPE", std::nullopt));
  }
  // The first word is consumed before the second is looked at, so BINARY alone is a valid option
  // too. ELEMENTS below works the same way with XSINIL and ABSENT.
  if (p.match_identifier("BINARY")) {
    if (p.match_identifier("BASE64"))
      return std::optional<Expression>(make_option("BINARY BASE64", std::nullopt));
    return std::optional<Expression>(make_option("BINARY", std::nullopt));
  }
  if (p.match_identifier("ELEMENTS")) {
    if (p.match_identifier("XSINIL"))
      return std::optional<Expression>(make_option("ELEMENTS XSINIL", std::nullopt));
    if (p.match_identifier("ABSENT"))
      return std::optional<Expression>(make_option("ELEMENTS ABSENT", std::nullopt));
    return std::optional<Expression>(make_option("ELEMENTS", std::nullopt));
  }
  if (p.match_identifier("ROOT")) {
    TW_TRY(std::optional<Expression> argument, parse_option_argument(p));
    return std::optional<Expression>(make_option("ROOT", std::move(argument)));
  }
  // No match is not an error: the empty result tells parse_option_list to stop.
  return std::optional<Expression>{};
}

// One FOR JSON option, or none.
Result<std::optional<Expression>> parse_for_json_option(Parser& p) {
  // Unlike in FOR XML, PATH takes no argument here, so a parenthesis after it stays unread.
  if (p.match_identifier("PATH")) return std::optional<Expression>(make_option("PATH", std::nullopt));
  if (p.match_identifier("AUTO")) return std::optional<Expression>(make_option("AUTO", std::nullopt));
  if (p.match_identifier("ROOT")) {
    TW_TRY(std::optional<Expression> argument, parse_option_argument(p));
    return std::optional<Expression>(make_option("ROOT", std::move(argument)));
  }
  if (p.match_identifier("INCLUDE_NULL_VALUES")) {
    return std::optional<Expression>(make_option("INCLUDE_NULL_VALUES", std::nullopt));
  }
  if (p.match_identifier("WITHOUT_ARRAY_WRAPPER")) {
    return std::optional<Expression>(make_option("WITHOUT_ARRAY_WRAPPER", std::nullopt));
  }
  return std::optional<Expression>{};
}

// Options separated by commas; the list ends at the first non-option.
template <class ReadOption>
Result<std::vector<Expression>> parse_option_list(Parser& p, ReadOption&& read_option) {
  std::vector<Expression> options;
  while (true) {
    TW_TRY(std::optional<Expression> option, read_option(p));
    if (!option) break;
    options.push_back(std::move(*option));
    if (!p.match(TokenType::Comma)) break;
  }
  return options;
}

}  // namespace

// Locks may follow one another and are kept in source order: FOR UPDATE OF a FOR SHARE OF b gives
// two. A FOR XML or FOR JSON clause ends the loop, so no lock is read after it.
Result<LockAndForClauses> parse_lock_and_for_clauses(Parser& p) {
  LockAndForClauses out;
  const bool result_clauses = p.features().result_clauses;
  while (true) {
    const bool at_for = p.check(TokenType::For);
    // With result_clauses on, FOR JSON and FOR XML are left unconsumed, because
    // parse_hana_result_clauses looks for the FOR itself. This has to come before the branches
    // below, which would read them as T-SQL option lists.
    if (result_clauses && at_for && (p.check_next_identifier("JSON") || p.check_next_identifier("XML")))
      break;
    // Two flags tell the strengths apart: FOR UPDATE sets update, FOR NO KEY UPDATE sets update
    // and key, FOR KEY SHARE sets key alone, and FOR SHARE sets neither.
    ast::Lock lock;
    if (at_for && p.check_next(TokenType::Update)) {
      p.bump();
      p.bump();
      lock.update = boolean_node(true);
    } else if (at_for && p.check_next_identifier("XML")) {
      p.bump();
      p.bump();
      TW_TRY(out.for_xml, parse_option_list(p, parse_for_xml_option));
      break;
    } else if (at_for && p.check_next_identifier("JSON")) {
      p.bump();
      p.bump();
      TW_TRY(out.for_json, parse_option_list(p, parse_for_json_option));
      break;
    } else if (at_for && p.check_next_identifier("SHARE")) {
      p.bump();
      p.bump();
      if (result_clauses && !p.match_text("LOCK")) return p.error_at_current("HANA requires FOR SHARE LOCK");
    } else if (p.check_identifier("LOCK") && p.check_next(TokenType::In)) {
      p.bump();
      p.bump();
      // LOCK IN SHARE MODE leaves both flags unset and so gives the same lock as FOR SHARE. MODE
      // may be missing.
      if (p.match_identifier("SHARE")) p.match_identifier("MODE");
    } else if (at_for && p.check_next(TokenType::No)) {
      p.bump();
      p.bump();
      TW_CHECK(p.expect(TokenType::Key));
      TW_CHECK(p.expect(TokenType::Update));
      lock.update = boolean_node(true);
      lock.key = boolean_node(true);
    } else if (at_for && p.check_next(TokenType::Key)) {
      p.bump();
      p.bump();
      if (!p.match_identifier("SHARE")) return p.error_at_current("Expected SHARE after FOR KEY");
      lock.key = boolean_node(true);
    } else {
      // Nothing was consumed in this round, so a FOR that starts some other clause is still at the
      // cursor.
      break;
    }
    // Only the lock branches get here; the XML and JSON branches have left the loop.
    TW_CHECK(parse_lock_tail(p, lock));
    out.locks.push_back(std::move(lock));
  }
  return out;
}

Result<std::vector<Expression>> parse_with_hint(Parser& p) {
  std::vector<Expression> hints;
  // Both words are checked before either is consumed, since WITH can also begin other clauses. The
  // empty list therefore means that the cursor has not moved.
  if (!p.check(TokenType::With) || !p.check_next_identifier("HINT")) return hints;
  p.bump();
  p.bump();
  TW_CHECK(p.expect(TokenType::LParen));
  while (true) {
    // At least one hint is needed, as a name is expected right after the opening parenthesis and
    // after each comma.
    ast::HintExpression::Directive directive;
    TW_TRY(directive.name, expect_identifier(p));
    if (p.match(TokenType::LParen)) {
      std::vector<Expression> arguments;
      // Testing for the closing parenthesis first allows a hint with an empty argument list, such
      // as NAME().
      if (!p.check(TokenType::RParen)) {
        TW_TRY(arguments, parse_expression_list(p));
      }
      TW_CHECK(p.expect(TokenType::RParen));
      directive.arguments = std::move(arguments);
    }
    // REMOTE and CASCADE are both optional, but CASCADE is recognised only after REMOTE when both
    // are present.
    if (p.match_text("REMOTE")) directive.remote = true;
    if (p.match_text("CASCADE")) directive.cascade = true;
    // Each directive gets its own Hint node: WITH HINT (A, B(1)) returns two nodes, each marked
    // with the dialect it was read in.
    ast::Hint hint;
    hint.source_dialect = p.dialect();
    hint.expressions.emplace_back(std::move(directive));
    hints.push_back(Expression::make<Kind::Hint>(std::move(hint)));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return hints;
}

// Reads serialization, collation and hints in that order, each optional. Without the feature the
// result is empty and no token is consumed.
Result<HanaResultClauses> parse_hana_result_clauses(Parser& p) {
  HanaResultClauses out;
  if (!p.features().result_clauses) return out;
  if (p.check(TokenType::For) && (p.check_next_identifier("JSON") || p.check_next_identifier("XML"))) {
    // Only FOR is skipped. The next word, already known to be JSON or XML, is read as text and
    // becomes the format in upper case.
    p.bump();
    TW_TRY(std::string format, p.next_token_text());
    ast::ResultSerialization serialization;
    serialization.format = ascii_upper(format);
    if (p.match(TokenType::LParen)) {
      // Options are pairs such as 'a'='b', both sides strings. They are appended in source order
      // without a check for repeated names, and an empty pair of parentheses is an error.
      while (true) {
        TW_TRY(const Token* name, p.expect(TokenType::String));
        std::string name_text(name->text());
        TW_CHECK(p.expect(TokenType::Eq));
        TW_TRY(const Token* value, p.expect(TokenType::String));
        serialization.options.emplace_back(std::move(name_text), std::string(value->text()));
        if (!p.match(TokenType::Comma)) break;
      }
      TW_CHECK(p.expect(TokenType::RParen));
    }
    if (p.match_text("RETURNS")) {
      TW_TRY(ast::DataType returning, parse_guarded_data_type(p));
      serialization.returning = std::move(returning);
    }
    out.result_serialization = std::move(serialization);
  }
  // WITH also introduces the hints, so the second word decides; on WITH HINT this step leaves the
  // cursor alone and parse_with_hint reads it.
  if (p.check(TokenType::With) && p.check_next_identifier("COLLATION")) {
    p.bump();
    p.bump();
    TW_TRY(ast::Identifier collation, expect_identifier(p));
    out.query_collation = std::move(collation);
  }
  TW_TRY(out.query_hints, parse_with_hint(p));
  return out;
}

}  // namespace tarnwick
