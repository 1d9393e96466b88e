// The primary level: the entry with its dialect forms (BigQuery @params,
// Vertica literals, IF), the dispatch over the current token, the dialect
// word forms (HANA reserved words, APPROXIMATE, VARIADIC, BINARY, EXISTS,
// CURRENT_...), keyword names, stars and keyword calls.
#include <array>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/expressions/internal.h"
#include "parser/expressions/postfix.h"
#include "parser/queries/query.h"
#include "text.h"
#include "tokens/unicode.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

// ------------------------------------------------------------ UTF-8 helpers

// Decodes one code point at `i` (advancing it); malformed bytes give U+FFFD.
char32_t next_code_point(std::string_view s, std::size_t& i) {
  // A zero length from the decoder means it could read no character here. Stepping one byte anyway
  // keeps a caller's loop moving, since an unchanged `i` would never reach the end of the string.
  const Utf8Char c = decode_utf8_char(s, i);
  if (c.length == 0) {
    ++i;
    return 0xFFFD;
  }
  i += c.length;
  return c.code_point;
}

// Walks the name by code point, not by byte, so letters outside ASCII are accepted. The first
// character must be a letter or `_`, later ones may be digits too: `_a1` passes, `1a` fails on its
// first character. An empty name is refused. U+FFFD is refused by itself because the decoder
// returns it for malformed bytes, so a broken name never gets through as a letter.
bool is_valid_bigquery_parameter_name(std::string_view name) {
  if (name.empty()) return false;
  std::size_t i = 0;
  bool first = true;
  while (i < name.size()) {
    const char32_t c = next_code_point(name, i);
    const bool ok = c == '_' || (first ? unicode::is_alphabetic(c) : unicode::is_alphanumeric(c));
    if (!ok || c == 0xFFFD) return false;
    first = false;
  }
  return true;
}

// Builds the node for both spellings of the parameter. `name` comes without the `@`, which is
// recorded in the style, and `quoted` keeps whether the name stood in quotes.
Expression at_parameter(std::string name, bool quoted) {
  ast::Parameter prm;
  prm.name = std::move(name);
  prm.style = ast::ParameterStyle::At;
  prm.quoted = quoted;
  return Expression::make<Kind::Parameter>(std::move(prm));
}

// BigQuery @name; none when the current token starts no such parameter.
Result<std::optional<Expression>> bigquery_parameter(Parser& p) {
  using R = std::optional<Expression>;
  // The current token is dereferenced without a test, so the caller must have ruled out the end of
  // input, as `leading_forms` does. Two token shapes are handled below: `@` as a token of its own
  // with the name behind it, and a single word token whose text starts with `@`.
  const Token& t = *p.current();
  if (t.token_type == TT::DAt) {
    p.bump();
    if (p.at_end()) return p.error_at_current("Expected parameter name after @");
    const Token& n = *p.current();
    const TT nt = n.token_type;
    // The text is copied before any bump, because the name is used after the cursor has left its
    // token.
    std::string name(n.text());
    // A quoted name is taken as it stands. The character rules of
    // `is_valid_bigquery_parameter_name` apply to unquoted names only.
    if (nt == TT::QuotedIdentifier) {
      p.bump();
      TW_TRY(Expression e, parse_json_extract_operators(p, at_parameter(std::move(name), true)));
      return R(std::move(e));
    }
    // Keywords that are not reserved may serve as parameter names, so their token types are let in
    // beside plain words. Any other token after `@` is an error, not a silent "none": once the `@`
    // is passed, no other reading is tried.
    if (nt == TT::Identifier || nt == TT::Var || (nt != TT::Eof && is_non_reserved_token_type(nt))) {
      p.bump();
      if (!is_valid_bigquery_parameter_name(name))
        return p.error_at_current("Invalid BigQuery parameter name");
      TW_TRY(Expression e, parse_json_extract_operators(p, at_parameter(std::move(name), false)));
      return R(std::move(e));
    }
    return p.error_at_current("Expected parameter name after @");
  }
  // Here the sigil is part of the word, so `@id` gives the name `id`. A lone `@` gives an empty
  // name, which the validity test turns into an error.
  if (t.token_type == TT::Var && !t.text().empty() && t.text()[0] == '@') {
    std::string name(t.text().substr(1));
    p.bump();
    if (!is_valid_bigquery_parameter_name(name)) return p.error_at_current("Invalid BigQuery parameter name");
    TW_TRY(Expression e, parse_json_extract_operators(p, at_parameter(std::move(name), false)));
    return R(std::move(e));
  }
  return R{};
}

// Binary digits to lowercase hexadecimal, groups of eight from the left.
std::string binary_digits_to_hex(std::string_view digits) {
  // Each group of up to eight digits becomes one value and then two hex digits, high half first.
  // For `01000001` the value is 65, giving `41`. A short last group is not shifted: a lone `1`
  // gives `01`. `vertica_literal` therefore pads on the left to a multiple of eight before
  // calling, so that the groups match the value of the whole number. An empty input gives an empty
  // string.
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve((digits.size() + 7) / 8 * 2);
  for (std::size_t i = 0; i < digits.size(); i += 8) {
    unsigned v = 0;
    for (std::size_t k = i; k < std::min(i + 8, digits.size()); ++k) v = v * 2 + (digits[k] == '1' ? 1u : 0u);
    out += kHex[(v >> 4) & 0xF];
    out += kHex[v & 0xF];
  }
  return out;
}

Expression vertica_node(ast::VerticaExpression v) { return Expression::make<Kind::Vertica>(std::move(v)); }

// Vertica SET[...], typed strings, interval literals, bit and hex strings;
// none when the current token starts none of them.
Result<std::optional<Expression>> vertica_literal(Parser& p) {
  using R = std::optional<Expression>;
  // This runs without a test for the end of input, so the token looked at proves nothing alone.
  // `has_next` includes the `at_end` test for the word forms, and the bit and hex branch makes its
  // own.
  const Token& t = p.peek();
  const std::string_view text = t.text();
  // Without a following token `next` is Eof, which matches none of the token types compared below,
  // so every word form needs a real token behind it.
  const bool has_next = p.token_at_offset(1) != nullptr && !p.at_end();
  const TT next = has_next ? p.token_at_offset(1)->token_type : TT::Eof;
  // The bounds are the lengths of the shortest and longest words tested inside, SET with 3 and
  // INTERVALYM with 10. A word outside this range would never be reached, so adding one means
  // widening the bounds too.
  if (has_next && text.size() >= 3 && text.size() <= 10) {
    // SET counts as a literal only directly before `[`; elsewhere the word stays free for the
    // later steps. The two bumps pass the word and the bracket, and `SET[]` is allowed and leaves
    // the values empty.
    if (word_equal(text, "SET") && next == TT::LBracket) {
      p.bump();
      p.bump();
      ast::VerticaExpression::Set set;
      if (!p.check(TT::RBracket)) {
        TW_TRY(set.values, parse_argument_list(p, 0));
      }
      TW_TRY(const Token* close, p.expect(TT::RBracket));
      (void)close;
      TW_TRY(Expression e,
             parse_json_extract_operators(p, vertica_node(ast::VerticaExpression(std::move(set)))));
      return R(std::move(e));
    }
    // A typed string such as `NUMERIC '1.5'` is turned into a cast of the string to that type. The
    // string must follow the word at once, so `NUMERIC(10, 2) '1.5'` does not enter here.
    if ((word_equal(text, "MONEY") || word_equal(text, "NUMBER") || word_equal(text, "NUMERIC") ||
         word_equal(text, "DECIMAL")) &&
        next == TT::String) {
      TW_TRY(ast::DataType type, parse_guarded_data_type(p));
      TW_TRY(std::string value, p.expect_string());
      TW_TRY(Expression e,
             parse_json_extract_operators(p, cast_node(string_literal(std::move(value)), std::move(type))));
      return R(std::move(e));
    }
    // INTERVALYM and INTERVAL share one reader, and `ym` is what tells them apart in the node.
    // Only `(` or a string may follow; before other tokens INTERVAL is left to the general
    // dispatch.
    const bool ym = word_equal(text, "INTERVALYM");
    if ((ym || word_equal(text, "INTERVAL")) && (next == TT::LParen || next == TT::String)) {
      p.bump();
      TW_TRY(std::optional<std::uint32_t> precision, parse_optional_paren_bound(p));
      // The precision is optional and unsigned, so only the upper bound needs a test: 6 passes, 7
      // is an error. An absent precision stays absent in the node and is not replaced by a
      // default.
      if (precision && *precision > 6)
        return p.error_at_current("Interval precision must be between 0 and 6");
      TW_TRY(std::string value, p.expect_string());
      TW_TRY(IntervalQualifier q, parse_vertica_interval_qualifier(p));
      ast::VerticaExpression::Interval iv;
      iv.value_ = string_literal(std::move(value));
      iv.precision = precision;
      iv.year_month = ym;
      iv.unit = std::move(q.unit);
      iv.end_unit = std::move(q.end_unit);
      TW_TRY(Expression e,
             parse_json_extract_operators(p, vertica_node(ast::VerticaExpression(std::move(iv)))));
      return R(std::move(e));
    }
  }
  // This branch stands outside the length test above because the text here is the digits
  // themselves, which may have any length.
  if (t.token_type == TT::BitString || t.token_type == TT::HexString) {
    if (p.at_end()) return p.end_of_input_error();
    const bool bits = t.token_type == TT::BitString;
    std::string value(text);
    p.bump();
    ast::VerticaExpression::Binary bin;
    if (bits) {
      for (char c : value) {
        if (c != '0' && c != '1') return p.error_at_current("Invalid binary literal");
      }
      // The missing digits are added in front so that the value does not change. For `101` the
      // size is 3, so pad is 5 and `00000101` becomes `05`. The outer `% 8` turns a pad of 8 into
      // 0 when the size is already a multiple of eight, which also covers an empty literal.
      const std::size_t pad = (8 - value.size() % 8) % 8;
      bin.hex = binary_digits_to_hex(std::string(pad, '0') + value);
    } else {
      // Checking and lowering happen in one pass, so hex literals end up in the same lowercase
      // form that `binary_digits_to_hex` produces.
      for (char& c : value) {
        const bool ok = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
        if (!ok) return p.error_at_current("Invalid hexadecimal literal");
        c = fold_lower(c);
      }
      // Two hex digits make a byte, so an odd count gets a leading zero: `ABC` was lowered to
      // `abc` and is stored as `0abc`.
      bin.hex = value.size() % 2 == 1 ? "0" + value : value;
    }
    TW_TRY(Expression e,
           parse_json_extract_operators(p, vertica_node(ast::VerticaExpression(std::move(bin)))));
    return R(std::move(e));
  }
  return R{};
}

}  // namespace

// ============================================================ primary entry

namespace {

// The forms tried before the main dispatch: BigQuery @parameters, Vertica
// typed words and IF. None when none applies (cursor unchanged). Out of line
// so that parse_primary, which nested expressions recurse through, keeps a
// small frame.
[[gnu::noinline]] Result<std::optional<Expression>> leading_forms(Parser& p) {
  using R = std::optional<Expression>;
  // The end test is needed here because `bigquery_parameter` dereferences the current token.
  // `vertica_literal` below tests for the end itself.
  if (p.features().at_named_parameters && !p.at_end()) {
    TW_TRY(std::optional<Expression> prm, bigquery_parameter(p));
    if (prm) return prm;
  }
  if (p.features().type_word_literals) {
    TW_TRY(std::optional<Expression> lit, vertica_literal(p));
    if (lit) return lit;
  }
  if (!p.at_end() && p.check(TT::If)) {
    // The position of the IF keyword serves twice: to rewind when no IF form is found, and as the
    // key under which the failed attempt is remembered.
    const std::size_t at = p.position;
    const bool if_statements = p.features().if_statements;
    // IF is left to the main dispatch as a plain name in three cases: it was already tried at this
    // position, a dot follows (`if.x`), or `(` follows in a dialect without IF statements, where
    // `IF(a, b, c)` is a call.
    const bool skip = (!p.rejected_if_positions.empty() && p.is_rejected_if_position(at)) ||
                      p.check_next(TT::Dot) || (p.check_next(TT::LParen) && !if_statements);
    if (!skip) {
      p.bump();
      // The statement form goes first. When it returns none the cursor is again right behind IF,
      // which is where `parse_if_then_else` has to start.
      if (if_statements) {
        TW_TRY(std::optional<Expression> stmt, parse_tsql_if(p));
        if (stmt) return stmt;
      }
      TW_TRY(std::optional<Expression> e, parse_if_then_else(p));
      if (e) return e;
      // The rewind puts the keyword back for the name reading. Recording the position keeps a
      // later visit to the same IF from parsing the whole condition again only to fail once more,
      // which would multiply the work for nested expressions.
      p.position = at;
      p.add_rejected_if_position(at);
    }
  }
  return R{};
}

}  // namespace

namespace {
// Made out of line: an error built in parse_primary's own frame would sit on
// the stack of every nesting level.
[[gnu::noinline]] PassedError no_input_error() {
  return PassedError(new Error(Error::parse("Unexpected end of input", 0, 0, 0, 0)));
}
}  // namespace

// Reads one primary and then its postfix operators. Forms from `leading_forms` win over the main
// dispatch, and both ways end in the same postfix step. An empty token list is refused first,
// because the readers below take a token reference from the parser.
Result<Expression> parse_primary(Parser& p) {
  if (p.tokens.empty()) return no_input_error();
  const ParserFeatures& features = p.features();
  // This condition repeats the entry tests of the three forms in `leading_forms` so that the
  // common case avoids the call. A form added there is reached only if its test is added here as
  // well.
  if (features.at_named_parameters || features.type_word_literals || (!p.at_end() && p.check(TT::If))) {
    TW_TRY(std::optional<Expression> lead, leading_forms(p));
    if (lead) {
      if (!may_start_primary_postfix(p.peek_type())) return std::move(*lead);
      return parse_primary_postfix(p, std::move(*lead));
    }
  }
  // Every primary goes through the postfix loop (a loop that finds no
  // operator returns at once, so forms that already ran it lose nothing);
  // before a token that starts none of its steps, the call is skipped.
  TW_TRY(Expression primary, parse_primary_inner(p));
  if (!may_start_primary_postfix(p.peek_type())) return primary;
  return parse_primary_postfix(p, std::move(primary));
}

// =================================================================== IF

namespace {

// Returns the original source between two offsets, so comments and inner spacing survive; only the
// white space at both ends is removed.
std::string source_between_tokens(const Parser& p, std::size_t from_offset, std::size_t to_offset) {
  return std::string(trim_white_space(p.source_text_between(from_offset, to_offset)));
}

// The statement an IF guards, with its ELSE branch, kept as text after the
// condition: it runs to the ";" or to the END that closes the routine body
// the IF stands in.
Expression if_statement_command(Parser& p, const std::string& condition) {
  // The cursor must stand on the first token of the guarded statement. `depth` lives across the
  // whole loop because `closes_open_body` uses it from token to token, so the END of a block
  // nested in the statement need not stop the scan. The `;` or closing END is left unread for the
  // caller.
  const std::size_t first = p.position;
  std::size_t depth = 0;
  while (!p.at_end() && !p.check(TT::Semicolon) && !closes_open_body(p, *p.current(), depth)) p.bump();
  std::string statement;
  // With no token between the condition and the stop there is no last token to take an end from,
  // so the statement text stays empty.
  if (p.position > first) {
    statement = source_between_tokens(p, p.tokens[first].span.start, p.tokens[p.position - 1].span.end);
  }
  ast::Command c;
  c.this_ = "IF " + condition + " " + statement;
  return Expression::make<Kind::Command>(std::move(c));
}

}  // namespace

// Starts right behind the IF keyword and knows three forms: a condition in parentheses, a bare
// condition inside a routine body, and the `OBJECT_ID(...) IS NOT NULL` guard before DROP TABLE.
// The first two are kept as command text, the third becomes a DropTable node. Whenever the result
// is none, the cursor is back where it started, so the caller can try IF ... THEN from the same
// place.
Result<std::optional<Expression>> parse_tsql_if(Parser& p) {
  using R = std::optional<Expression>;
  if (!p.features().if_statements) return R{};
  const std::size_t entry = p.position;
  const std::size_t n = p.tokens.size();
  if (p.check(TT::LParen)) {
    p.bump();
    const std::size_t first = p.position;
    std::size_t i = first;
    std::size_t depth = 1;
    // Looks for the parenthesis that closes the one just passed, counting tokens without parsing
    // them, so a condition of any syntax is accepted. In `((a) = 1)` the depth goes from 1 to 2 at
    // the inner `(`, back to 1 at its `)`, and the next `)` at depth 1 ends the loop.
    for (; i < n; ++i) {
      const TT t = p.tokens[i].token_type;
      if (t == TT::LParen) {
        ++depth;
      } else if (t == TT::RParen) {
        if (depth == 1) break;
        --depth;
      }
    }
    std::string condition;
    if (first < n) {
      // If the parenthesis is never closed, `i` equals `n`: the condition then runs to the end of
      // the last token and the cursor is set to the end of the list instead of one past a closing
      // token.
      const std::size_t end = i < n ? p.tokens[i].span.start : p.tokens[n - 1].span.end;
      condition = source_between_tokens(p, p.tokens[first].span.start, end);
    }
    p.position = i < n ? i + 1 : n;
    return R(if_statement_command(p, condition));
  }
  // OBJECT_ID is excluded here so that inside a routine body the DROP TABLE guard below still gets
  // its own node and is not swallowed as a plain condition.
  if (p.open_statement_lists > 0 && p.features().statement_words_end_items &&
      !p.check_text_seq({"OBJECT_ID"})) {
    // Inside a routine body the condition needs no parentheses: it is the
    // expression before the statement it guards.
    const std::size_t first = p.position;
    // The expression is parsed only to learn where it ends. The tree is dropped and the source
    // text between the first and last token read is what the command keeps.
    TW_TRY(Expression condition, parse_expression_stacked(p));
    (void)condition;
    // A parse that consumed nothing has found no condition. The test also protects the next line,
    // which takes the token before the cursor as the end of the condition.
    if (p.position == first) return p.error_at_current("Expected a condition after IF");
    return R(if_statement_command(
        p, source_between_tokens(p, p.tokens[first].span.start, p.tokens[p.position - 1].span.end)));
  }
  if (!p.match_text_seq({"OBJECT_ID"})) return R{};
  // Three states are kept apart: no value when no parenthesis follows OBJECT_ID, an empty text for
  // `OBJECT_ID()`, and otherwise the arguments as written, so `OBJECT_ID('t')` gives `'t'` with
  // its quotes.
  std::optional<std::string> args_text;
  if (p.match(TT::LParen)) {
    const std::size_t first = p.position;
    TW_TRY(std::vector<Expression> args, parse_argument_list(p, 0));
    (void)args;
    if (first < n) {
      const std::size_t end = p.position < n ? p.tokens[p.position].span.start : p.tokens[n - 1].span.end;
      args_text = source_between_tokens(p, p.tokens[first].span.start, end);
    } else {
      args_text = std::string();
    }
    p.match(TT::RParen);
  }
  // Any other continuation is no such guard. The cursor goes back to before OBJECT_ID, so that the
  // caller reads the call as the start of an ordinary condition.
  if (!p.match_text_seq({"IS", "NOT", "NULL"})) {
    p.position = entry;
    return R{};
  }
  const bool block = p.match(TT::Begin);
  // BEGIN may stand before the statement, but only DROP TABLE is recognised behind it. This is the
  // last point with a way back: from the table names on, a failure is reported as an error.
  if (!(p.check(TT::Drop) && p.check_next(TT::Table))) {
    p.position = entry;
    return R{};
  }
  p.bump();
  p.bump();
  ast::DropTable drop;
  TW_TRY(ast::TableRef first_name, parse_table_ref(p));
  drop.names.push_back(std::move(first_name));
  while (p.match(TT::Comma)) {
    TW_TRY(ast::TableRef name, parse_table_ref(p));
    drop.names.push_back(std::move(name));
  }
  // The `;` and the END are passed when present and not demanded. Without a BEGIN neither is
  // touched, since they then belong to the surrounding code.
  if (block) {
    p.match(TT::Semicolon);
    p.match(TT::End);
  }
  // The guard is expressed as the drop's own IF EXISTS flag, while the argument text remembers
  // that it was written with OBJECT_ID.
  drop.if_exists = true;
  drop.object_id_args = std::move(args_text);
  return R(Expression::make<Kind::DropTable>(std::move(drop)));
}

// Expects the cursor behind IF. On none the cursor may have moved past a condition, so the caller
// has to restore it, as `leading_forms` does.
Result<std::optional<Expression>> parse_if_then_else(Parser& p) {
  TW_TRY(std::optional<Expression> condition, parse_disjunction(p));
  if (!condition) return std::optional<Expression>{};
  return finish_if_then_else(p, std::move(*condition));
}

// The condition has already been read and the cursor stands where THEN should be. None is returned
// only when THEN is missing; after THEN every gap is an error, because the text can no longer be
// anything but an IF expression.
Result<std::optional<Expression>> finish_if_then_else(Parser& p, Expression condition) {
  // Without THEN this is no IF expression: the caller reads IF again as a
  // name, so the keyword is never dropped.
  if (!p.match(TT::Then)) return std::optional<Expression>{};
  // ELSE or END right after THEN is a missing value, not a column named so.
  if (p.check(TT::Else) || p.check(TT::End)) return p.error_at_current("Expected expression after THEN");
  std::size_t value_start = p.position;
  TW_TRY(std::optional<Expression> true_value, parse_disjunction(p));
  if (!true_value) {
    // The cursor is put back so that the error points at the place where the value should have
    // begun. The ELSE branch below does the same.
    p.position = value_start;
    return p.error_at_current("Expected expression after THEN");
  }
  ast::IfFunc f;
  // ELSE is optional, and without it `false_value` stays unset, which keeps the short form
  // distinct from one with an explicit ELSE NULL.
  if (p.match(TT::Else)) {
    value_start = p.position;
    TW_TRY(std::optional<Expression> false_value, parse_disjunction(p));
    if (!false_value) {
      p.position = value_start;
      return p.error_at_current("Expected expression after ELSE");
    }
    f.false_value = std::move(*false_value);
  }
  // The result is ignored on purpose of the grammar read here: END closes the expression when it
  // is there, and its absence is accepted.
  p.match(TT::End);
  f.condition = std::move(condition);
  f.true_value = std::move(*true_value);
  return std::optional<Expression>(Expression::make<Kind::IfFunc>(std::move(f)));
}

// =================================================== dialect word forms

namespace {

bool is_hana_reserved_word(std::string_view text) {
  static constexpr std::array<std::string_view, 9> kWords = {
      "SYSUUID",           "CURRENT_DATE",       "CURRENT_TIME",
      "CURRENT_USER",      "SESSION_USER",       "CURRENT_SCHEMA",
      "CURRENT_TIMESTAMP", "CURRENT_CONNECTION", "CURRENT_TRANSACTION_ISOLATION_LEVEL"};
  for (std::string_view w : kWords) {
    if (word_equal(text, w)) return true;
  }
  return false;
}

Result<std::optional<Expression>> hana_reserved_word(Parser& p) {
  using R = std::optional<Expression>;
  const Token& t = p.peek();
  // A quoted name or a word before a dot is an ordinary identifier, even when its text is one of
  // the reserved words, so `CURRENT_DATE.x` is left to the later steps.
  if (t.token_type == TT::QuotedIdentifier || p.check_next(TT::Dot) || !is_hana_reserved_word(t.text())) {
    return R{};
  }
  if (p.at_end()) return p.end_of_input_error();
  ast::Function f;
  f.name = std::string(t.text());
  f.source_dialect = DialectType::Hana;
  const bool timestamp = word_equal(t.text(), "CURRENT_TIMESTAMP");
  p.bump();
  // Without parentheses the call is complete, and `no_parens` records that so the two spellings
  // stay distinct.
  if (!p.match(TT::LParen)) {
    f.no_parens = true;
    return R(Expression::make<Kind::Function>(std::move(f)));
  }
  // Only CURRENT_TIMESTAMP gets past this line, and it then needs a number: `CURRENT_TIMESTAMP(3)`
  // is read, while `CURRENT_TIMESTAMP()` fails at the expected number and `CURRENT_TIMESTAMP(8)`
  // at the range test.
  if (!timestamp) return p.error_at_current("This HANA reserved expression does not take parentheses");
  TW_TRY(const Token* number, p.expect(TT::Number));
  const auto digits = parse_u32(number->text());
  if (!digits || *digits > 7) {
    return p.error_at_current("HANA timestamp precision must be between 0 and 7");
  }
  std::string text(number->text());
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  f.args.push_back(number_literal(std::move(text)));
  return R(Expression::make<Kind::Function>(std::move(f)));
}

bool is_count_distinct(const Expression& e) {
  if (const auto* c = e.get_if<Kind::Count>()) return c->distinct;
  // Until the function-call parser builds Count nodes, a generic COUNT call
  // with DISTINCT counts as well.
  if (const auto* f = e.get_if<Kind::Function>()) return f->distinct && word_equal(f->name, "COUNT");
  return false;
}

// The cursor must be on the word APPROXIMATE. A percentile call behind it is read to its end with
// errors reported; any other operand is only tried, and unless it is a COUNT with DISTINCT the
// cursor returns to the word, which is then read as a name.
Result<std::optional<Expression>> approximate(Parser& p) {
  using R = std::optional<Expression>;
  const std::size_t start = p.position;
  p.bump();
  const Token* next = p.current();
  if (next && next->token_type == TT::Var &&
      (word_equal(next->text(), "PERCENTILE_DISC") || word_equal(next->text(), "PERCENTILE_CONT"))) {
    TW_TRY(std::string word, p.next_token_text());
    TW_TRY(const Token* open, p.expect(TT::LParen));
    (void)open;
    std::vector<Expression> args;
    if (!p.check(TT::RParen)) {
      TW_TRY(args, parse_argument_list(p, 0));
    }
    TW_TRY(const Token* close, p.expect(TT::RParen));
    (void)close;
    // The prefix becomes part of the function name, for example `APPROXIMATE PERCENTILE_DISC`, so
    // no separate node is needed. WITHIN GROUP is optional and, when present, wraps this call.
    Expression fn = make_function_expression("APPROXIMATE " + ascii_upper(word), std::move(args));
    if (!p.match(TT::Within)) return R(std::move(fn));
    TW_TRY(const Token* group, p.expect(TT::Group));
    TW_TRY(const Token* lp, p.expect(TT::LParen));
    TW_TRY(const Token* order, p.expect(TT::Order));
    TW_TRY(const Token* by, p.expect(TT::By));
    (void)group, (void)lp, (void)order, (void)by;
    TW_TRY(std::vector<ast::Ordered> items, parse_ordered(p));
    TW_TRY(const Token* rp, p.expect(TT::RParen));
    (void)rp;
    ast::WithinGroup w;
    w.this_ = std::move(fn);
    w.order_by = std::move(items);
    return R(Expression::make<Kind::WithinGroup>(std::move(w)));
  }
  // The result is held and tested instead of being passed on with TW_TRY: a failed parse here is
  // no error of the query, only a sign that APPROXIMATE was not meant as a prefix.
  auto operand = parse_primary_guarded(p);
  if (operand.ok() && is_count_distinct(*operand)) {
    ast::AggFunc a;
    if (auto* c = operand->get_if<Kind::Count>()) {
      // The argument is copied out of the parsed count, and a count without one gets a null node,
      // so the new aggregate always has an operand.
      a.this_ = c->this_ ? Expression(*c->this_) : null_node();
    } else {
      auto& f = operand->get<Kind::Function>();
      a.this_ = f.args.empty() ? null_node() : Expression(f.args.front());
    }
    a.name = "APPROX_DISTINCT";
    return R(Expression::make<Kind::ApproxDistinct>(std::move(a)));
  }
  p.position = start;
  return R{};
}

Result<Expression> exists_form(Parser& p) {
  // In dialects that allow it, EXISTS without a following `(` is a name. Elsewhere the missing
  // parenthesis is an error from the expect below.
  if (p.features().exists_as_name && !p.check_next(TT::LParen)) {
    ast::Identifier id = make_identifier(std::string(p.current()->text()));
    p.bump();
    return identifier_node(std::move(id));
  }
  p.bump();
  TW_TRY(const Token* open, p.expect(TT::LParen));
  (void)open;
  // Decides between a subquery and the function form by looking ahead, before anything is parsed.
  // A query may begin directly or behind one further parenthesis, as in `EXISTS ((SELECT ...`.
  auto starts_query = [](TT t) { return t == TT::From || t == TT::Select || t == TT::With; };
  if (!p.at_end() &&
      (starts_query(p.peek_type()) || (p.check(TT::LParen) && starts_query(p.peek_type_at(1))))) {
    TW_TRY(Expression q, parse_statement(p));
    TW_TRY(const Token* close, p.expect(TT::RParen));
    (void)close;
    ast::Exists e;
    e.this_ = std::move(q);
    return Expression::make<Kind::Exists>(std::move(e));
  }
  // Not a query, so this is the function with exactly two arguments; one argument fails at the
  // comma and a third at the closing parenthesis.
  TW_TRY(Expression a, parse_expression_stacked(p));
  TW_TRY(const Token* comma, p.expect(TT::Comma));
  (void)comma;
  TW_TRY(Expression b, parse_expression_stacked(p));
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  std::vector<Expression> args;
  args.push_back(std::move(a));
  args.push_back(std::move(b));
  return make_function_expression("EXISTS", std::move(args));
}

// Called with the cursor on one of the CURRENT_... tokens, which `dispatch_tail` has tested.
// CURRENT_TIME may become a Localtime node, depending on the dialect; the others become a Function
// that keeps the name as it was spelled.
Result<Expression> current_keyword(Parser& p) {
  const Token& t = *p.current();
  if (p.features().current_time_is_localtime && t.token_type == TT::CurrentTime) {
    p.bump();
    ast::Localtime lt;
    // `CURRENT_TIME` and `CURRENT_TIME()` both leave the precision unset, while `CURRENT_TIME(3)`
    // stores the 3.
    if (p.match(TT::LParen)) {
      if (!p.check(TT::RParen)) {
        TW_TRY(std::vector<Expression> list, parse_expression_list(p));
        // LOCALTIME takes one precision; a longer list is refused rather
        // than cut.
        if (list.size() > 1) return p.error_at_current("CURRENT_TIME takes at most one argument");
        if (!list.empty()) lt.this_ = std::move(list.front());
      }
      TW_TRY(const Token* close, p.expect(TT::RParen));
      (void)close;
    }
    return parse_json_extract_operators(p, Expression::make<Kind::Localtime>(std::move(lt)));
  }
  ast::Function f;
  f.name = std::string(t.text());
  p.bump();
  if (!p.match(TT::LParen)) {
    // Marks `CURRENT_DATE` as written without parentheses, in contrast to `CURRENT_DATE()`, which
    // has an empty argument list and leaves the flag alone.
    f.no_parens = true;
    return parse_json_extract_operators(p, Expression::make<Kind::Function>(std::move(f)));
  }
  if (!p.check(TT::RParen)) {
    TW_TRY(f.args, parse_expression_list(p));
  }
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  return parse_json_extract_operators(p, Expression::make<Kind::Function>(std::move(f)));
}

// ============================================ keyword names, stars, calls

// The (+) outer-join marker after a qualified column.
void read_outer_join_marker(Parser& p, Expression& node) {
  // The first two tokens are tested by lookahead and the third after passing them. For something
  // like `(+ 1)` the third is no `)`, so the cursor goes back and the parenthesis is left for
  // others to read.
  if (!(p.check(TT::LParen) && p.check_next(TT::Plus))) return;
  const std::size_t back = p.position;
  p.bump();
  p.bump();
  if (p.match(TT::RParen)) {
    if (auto* c = node.get_if<Kind::Column>()) c->join_mark = true;
  } else {
    p.position = back;
  }
}

// kw.name after `kw.` (the name is read here), steps 3 to 5 of the
// qualified keyword.
Result<Expression> qualified_keyword_column(Parser& p, ast::Identifier qualifier, ast::Identifier name) {
  ast::Column c;
  c.name = std::move(name);
  c.table = std::move(qualifier);
  // The comments come from the token just passed, which is the name. This has to happen before the
  // outer-join marker is read, as that moves the cursor on and the previous token would be a `)`.
  if (const Token* last = p.previous_token()) c.trailing_comments = last->trailing_comments();
  Expression node = box_column_expression(std::move(c));
  read_outer_join_marker(p, node);
  return parse_json_extract_operators(p, std::move(node));
}

// K . name | K . * with the cursor on the keyword K.
Result<Expression> qualified_keyword(Parser& p) {
  const Token& k = *p.current();
  // The qualifier is built while the cursor is still on the keyword; only then are the keyword and
  // the dot passed.
  ast::Identifier qualifier = identifier_from_token(p, k, false);
  p.bump();
  TW_TRY(const Token* dot, p.expect(TT::Dot));
  (void)dot;
  if (p.match(TT::Star)) return parse_star_modifiers(p, std::move(qualifier));
  TW_TRY(ast::Identifier name, expect_identifier(p));
  return qualified_keyword_column(p, std::move(qualifier), std::move(name));
}

Result<Expression> star_form(Parser& p) {
  // Recognises `*COLUMNS(` by lookahead, and the three bumps pass the star, the word and the
  // parenthesis. The leading star is kept as the `unpack` flag, and the inside may itself be a
  // bare star, as in `*COLUMNS(*)`.
  if (p.check_next_identifier("COLUMNS") && p.peek_type_at(2) == TT::LParen) {
    p.bump();
    p.bump();
    p.bump();
    ast::Columns c;
    if (p.match(TT::Star)) {
      c.this_ = Expression::make<Kind::Star>(ast::Star{});
    } else {
      TW_TRY(c.this_, parse_expression_stacked(p));
    }
    TW_TRY(const Token* close, p.expect(TT::RParen));
    (void)close;
    c.unpack = boolean_node(true);
    return Expression::make<Kind::Columns>(std::move(c));
  }
  // A starred argument is tried before the bare star. Only when there is none is the `*` itself
  // passed and read as a select star without a qualifier, with its modifiers.
  TW_TRY(std::optional<Expression> item, parse_argument_item(p));
  if (item) return parse_json_extract_operators(p, std::move(*item));
  p.bump();
  return parse_star_modifiers(p, std::nullopt);
}

// kw( args ) for RLIKE, INSERT, ROW and the ClickHouse EXCEPT / INTERSECT.
Result<Expression> keyword_call(Parser& p, bool argument_list) {
  // ROW(...) is named by its keyword, whatever its spelling.
  std::string name = p.check(TT::Row) ? std::string("ROW") : std::string(p.current()->text());
  p.bump();
  TW_TRY(const Token* open, p.expect(TT::LParen));
  (void)open;
  std::vector<Expression> args;
  if (!p.check(TT::RParen)) {
    // The flag picks the reader for the contents: ROW is called with true and gets the argument
    // list, the other keywords are called with false and get a plain expression list. Empty
    // parentheses skip both.
    if (argument_list) {
      TW_TRY(args, parse_argument_list(p, 0));
    } else {
      TW_TRY(args, parse_expression_list(p));
    }
  }
  TW_TRY(const Token* close, p.expect(TT::RParen));
  (void)close;
  return parse_post_call_clauses(p, make_function_expression(std::move(name), std::move(args)));
}

Result<std::optional<Expression>> clickhouse_keyword_name(Parser& p) {
  using R = std::optional<Expression>;
  const TT t = p.peek_type();
  // EXCEPT is a name unless `(` follows. FROM is one only before a comma or a dot, because before
  // other tokens it may open the FROM clause of the query being read.
  if (!p.at_end() && ((t == TT::Except && !p.check_next(TT::LParen)) ||
                      (t == TT::From && (p.check_next(TT::Comma) || p.check_next(TT::Dot))))) {
    ast::Identifier keyword = identifier_from_token(p, *p.current(), false);
    p.bump();
    ast::Column c;
    if (p.match(TT::Dot)) {
      TW_TRY(c.name, parse_with_span(p, [](Parser& q) { return expect_identifier_name(q); }));
      c.table = std::move(keyword);
    } else {
      c.name = make_identifier(std::move(keyword.name));
    }
    return R(box_column_expression(std::move(c)));
  }
  const Token& last_or_current = p.peek();
  if (is_non_reserved_token_type(last_or_current.token_type) && !p.check_identifier_like()) {
    const Token* next = p.at_end() ? nullptr : p.token_at_offset(1);
    const TT nt = next ? next->token_type : TT::Eof;
    // A literal, a name or `(` right behind the keyword suggests that the keyword is at work as a
    // keyword, so it is taken as a column only when none of these follows. The end of input counts
    // as nothing following.
    if (!next || !(nt == TT::String || nt == TT::Number || nt == TT::Identifier ||
                   nt == TT::QuotedIdentifier || nt == TT::Var || nt == TT::LParen)) {
      TW_TRY(const Token* kw, p.advance());
      return R(column_of(std::string(kw->text())));
    }
  }
  return R{};
}

// The keyword name path: a keyword used as a column, a qualifier or a
// function name (the cursor on the keyword).
Result<Expression> keyword_name_path(Parser& p) {
  const Token& k = *p.current();
  // Text and qualifier are both taken before the bump, since one or the other is needed in each
  // branch below: the text for a plain column or a call, the qualifier for whatever follows a dot.
  const std::string text(k.text());
  ast::Identifier qualifier = identifier_from_token(p, k, false);
  p.bump();
  // Where the dialect has a FORMAT phrase, `(FORMAT` behind the keyword belongs to that phrase.
  // The keyword is then read as a column and the parenthesis stays unread.
  const bool call = p.check(TT::LParen) && !(p.features().format_phrase && p.check_next(TT::Format));
  if (!call) {
    if (!p.match(TT::Dot)) return parse_json_extract_operators(p, column_of(text));
    if (p.match(TT::Star)) return parse_star_modifiers(p, std::move(qualifier));
    // A number after the dot serves as the column name, so `kw.1` gives a column named `1`
    // qualified by the keyword.
    if (p.check(TT::Number)) {
      TW_TRY(std::string number, p.next_token_text());
      ast::Column c;
      c.name = make_identifier(std::move(number));
      c.table = std::move(qualifier);
      return parse_json_extract_operators(p, box_column_expression(std::move(c)));
    }
    // The caret and the word behind it are joined into one name, so `kw.^total` gives the name
    // `^total`. Without a word the name is just `^`.
    if (p.features().caret_member_names && p.match(TT::Caret)) {
      std::string name = "^";
      if (p.check(TT::Identifier) || p.check(TT::Var) || p.check_non_reserved()) {
        TW_TRY(std::string rest, p.next_token_text());
        name += rest;
      }
      ast::Column c;
      c.name = make_identifier(std::move(name));
      c.table = std::move(qualifier);
      return parse_json_extract_operators(p, box_column_expression(std::move(c)));
    }
    TW_TRY(ast::Identifier name, expect_identifier(p));
    // `(+` after the name is the outer-join marker, not a call.
    if (!p.check(TT::LParen) || p.check_next(TT::Plus)) {
      return qualified_keyword_column(p, std::move(qualifier), std::move(name));
    }
    // At this point `kw.name(` is certain, so the keyword becomes the qualifier of a call and not
    // of a column.
    p.bump();
    std::vector<Expression> args;
    if (!p.check(TT::RParen)) {
      TW_TRY(args, parse_argument_list(p, 0));
    }
    TW_TRY(const Token* close, p.expect(TT::RParen));
    (void)close;
    return parse_json_extract_operators(
        p, make_qualified_call(p, identifier_node(std::move(qualifier)), std::move(name), std::move(args)));
  }
  p.bump();
  // The name is passed both as written and in upper case. The tails follow in a fixed order: the
  // parameterised part belongs to the call itself and is read before the clauses that come after a
  // finished call.
  TW_TRY(Expression fn, parse_function_call(p, text, ascii_upper(text), 0));
  TW_TRY(fn, parse_parameterized_agg_tail(p, std::move(fn)));
  return parse_post_call_clauses(p, std::move(fn));
}

bool is_literal_token(TT t) {
  switch (t) {
    case TT::String:
    case TT::DollarString:
    case TT::TripleDoubleQuotedString:
    case TT::TripleSingleQuotedString:
    case TT::Number:
    case TT::BitString:
    case TT::HexString:
    case TT::HexNumber:
    case TT::ByteString:
    case TT::NationalString:
    case TT::EscapeString:
    case TT::RawString:
    case TT::UnicodeString:
    // TIMESTAMP and DATETIME count as literal tokens here, so `dispatch_forms` hands them to
    // `parse_literal_token` together with strings and numbers.
    case TT::Timestamp:
    case TT::DateTime:
      return true;
    default:
      return false;
  }
}

// MySQL's 0b101: a lower-case 0b and binary digits (0B1 and 0b12 are names).
bool is_bit_value_name(std::string_view text) {
  // More than two characters are required, so a bare `0b` stays a name. The search starts behind
  // the prefix and must find nothing but 0 and 1.
  if (text.size() <= 2 || text[0] != '0' || text[1] != 'b') return false;
  return text.find_first_not_of("01", 2) == std::string_view::npos;
}

bool is_current_keyword(TT t) {
  return t == TT::CurrentDate || t == TT::CurrentDateTime || t == TT::CurrentTime ||
         t == TT::CurrentTimestamp;
}

// Steps 9 to 12 of the dispatch (`name_step`: step 9 applies).
Result<Expression> dispatch_tail(Parser& p, bool name_step) {
  // 9. Typed constructors ARRAY<...>, STRUCT<...>, MAP<...>, MAP {...}
  // (each word is followed by `<`, or by `{` for MAP: before any other
  // token the reader is not called).
  if (name_step && (p.check_next(TT::Lt) || p.check_next(TT::LBrace))) {
    TW_TRY(std::optional<Expression> typed, parse_typed_constructor(p));
    if (typed) return std::move(*typed);
  }
  const TT t = p.peek_type();
  // `peek_type` may be asked at the end of input too, so the type alone does not prove that a
  // token is left. Steps that dereference the current token, or consume it, are guarded by this
  // flag.
  const bool before_end = !p.at_end();
  // 10. Keyword prefixes.
  if (before_end) {
    const Token& tok = *p.current();
    if (t == TT::Var && word_equal(tok.text(), "binary")) {
      const Token* next = p.token_at_offset(1);
      if (next) {
        const TT nt = next->token_type;
        // BINARY is a prefix only if an operand can follow. Thus `BINARY a` becomes a cast of `a`
        // to binary, while before a comma, a dot, a parenthesis or the end of the statement the
        // word falls through and is read as a name or a call.
        if (nt != TT::LParen && nt != TT::RParen && nt != TT::Comma && nt != TT::Dot && nt != TT::Semicolon &&
            nt != TT::Eof) {
          p.bump();
          TW_TRY(Expression operand, parse_unary(p));
          return cast_node(std::move(operand), ast::DataType(ast::DataType::Binary{}));
        }
      }
    }
    // `CASE.x` arrives here because `dispatch_forms` leaves CASE alone when a dot follows.
    if ((t == TT::Case || t == TT::Top) && p.check_next(TT::Dot)) return qualified_keyword(p);
    if (p.check_next(TT::LParen) &&
        (t == TT::RLike || t == TT::Insert ||
         (p.features().set_operator_words_as_names && (t == TT::Except || t == TT::Intersect)))) {
      return keyword_call(p, false);
    }
  }
  // 12. CURRENT_... keywords.
  if (before_end && is_current_keyword(t)) return current_keyword(p);
  // 11.1 NUMERIC-family typed literals (a word before a string).
  if (p.check_next(TT::String)) {
    if (std::optional<Expression> typed = parse_numeric_family_literal(p)) return std::move(*typed);
  }
  // 11.2 Names.
  if (before_end && is_name_token(t)) return parse_identifier_primary(p);
  // 11.3 NEXT VALUE FOR.
  if (before_end && t == TT::Next && text_at_offset(p, 1, "value") && text_at_offset(p, 2, "for")) {
    // Only NEXT is passed here, so `parse_next_value_for` starts at VALUE. All three words were
    // checked first, which keeps a lone NEXT available as a name.
    p.bump();
    TW_TRY(std::optional<Expression> nv, parse_next_value_for(p));
    if (nv) return std::move(*nv);
  }
  // 11.4 ClickHouse keywords that may be column names.
  if (p.features().keyword_column_names) {
    TW_TRY(std::optional<Expression> name, clickhouse_keyword_name(p));
    if (name) return std::move(*name);
  }
  // 11.5 %s and %(name)s.
  if (before_end && t == TT::Percent) {
    TW_TRY(std::optional<Expression> prm, parse_percent_parameter(p));
    if (prm) return std::move(*prm);
  }
  // 11.6 Sigil parameters or "Unexpected token".
  if (!p.check_identifier_like()) return parse_sigil_parameter(p);
  // 11.7 Keywords used as names.
  return keyword_name_path(p);
}

}  // namespace

// ================================================================ dispatch

namespace {

// Steps 1 to 4 of the dispatch: None when none applies.
[[gnu::noinline]] Result<std::optional<Expression>> dispatch_prefixes(Parser& p) {
  // 1. HANA reserved words.
  if (p.features().reserved_word_primaries) {
    // The steps are tried in order, and the first that yields an expression wins. None leaves the
    // token to the parenthesis test or to `dispatch_forms`. A step added here must also be let
    // through by `may_take_prefix`, or it is never reached.
    TW_TRY(std::optional<Expression> word, hana_reserved_word(p));
    if (word) return word;
  }
  // 2. APPROXIMATE.
  if (!p.at_end() && p.check(TT::Var) && word_equal(p.current()->text(), "approximate")) {
    TW_TRY(std::optional<Expression> approx, approximate(p));
    if (approx) return approx;
  }
  // 3. CONNECT_BY_ROOT (the word is tested here: most primaries are no such
  // word, and the reader's result costs more than the test).
  if (p.check(TT::Var) && word_equal(p.current()->text(), "CONNECT_BY_ROOT")) {
    TW_TRY(std::optional<Expression> root, parse_connect_by_root(p));
    if (root) return root;
  }
  // 4. Dialect prefixes.
  if (!p.at_end()) {
    if (p.features().variadic_arguments && p.check(TT::Var) && word_equal(p.current()->text(), "variadic")) {
      // Once the word matches in such a dialect there is no rewind: an operand must follow, and
      // its failure is an error.
      p.bump();
      TW_TRY(Expression operand, parse_bitwise_expression(p));
      return std::optional<Expression>(wrap<Kind::Variadic>(std::move(operand)));
    }
    if (p.features().charset_introducers) {
      TW_TRY(std::optional<Expression> intro, parse_charset_introducer(p));
      if (intro) return intro;
    }
  }
  return std::optional<Expression>{};
}

// Whether one of the steps of `dispatch_prefixes` may apply at the cursor:
// any token where the dialect has reserved-word primaries, a word or name
// starting with `_` where it has character set introducers, else only a
// word of one of the lengths of APPROXIMATE, CONNECT_BY_ROOT and VARIADIC
// (keep with the steps).
bool may_take_prefix(const Parser& p) {
  const ParserFeatures& f = p.features();
  if (f.reserved_word_primaries) return true;
  const Token* t = p.current();
  if (!t) return false;
  const std::string_view text = t->text();
  if (t->token_type == TT::Var) {
    const std::size_t n = text.size();
    // 11, 15 and 8 are the lengths of APPROXIMATE, CONNECT_BY_ROOT and VARIADIC. Another word of
    // the same length costs only a needless call, whereas a missing length would lose the prefix
    // form.
    if (n == 11 || n == 15 || n == 8) return true;
  } else if (t->token_type != TT::Identifier) {
    return false;
  }
  // A character set introducer is a word or name starting with `_`.
  return f.charset_introducers && !text.empty() && text[0] == '_';
}

// Steps 4 to 8 of the dispatch apart from the parenthesis.
[[gnu::noinline]] Result<Expression> dispatch_forms(Parser& p) {
  // At the end there is no current token to dispatch on, so the tail decides what to report. This
  // test has to come before the dereference below.
  if (p.at_end()) return dispatch_tail(p, false);
  const Token& tok = *p.current();
  const TT t = tok.token_type;
  // 5.
  switch (t) {
    case TT::LBracket:
      return parse_array_literal(p);
    case TT::LBrace:
      return parse_brace_literal(p);
    case TT::False:
      p.bump();
      return boolean_node(false);
    case TT::True:
      p.bump();
      return boolean_node(true);
    case TT::Null:
      p.bump();
      return null_node();
    case TT::Lambda: {
      // None means that the keyword begins no lambda here; leaving the switch lets the later steps
      // read it in another way.
      TW_TRY(std::optional<Expression> lambda, parse_lambda(p));
      if (lambda) return std::move(*lambda);
      break;
    }
    default:
      break;
  }
  // 6.
  switch (t) {
    case TT::Case:
      // The break leaves the switch, not the function, so `CASE.x` travels on to `dispatch_tail`.
      if (p.check_next(TT::Dot)) break;
      {
        TW_TRY(Expression e, parse_case_expression(p));
        return parse_post_call_clauses(p, std::move(e));
      }
    case TT::Exists:
      return exists_form(p);
    case TT::Time:
    case TT::Date:
      return parse_time_or_date_keyword(p);
    case TT::TimestampTz:
      return parse_timestamptz(p);
    case TT::Interval: {
      TW_TRY(std::optional<Expression> interval, parse_interval(p, true));
      if (interval) return std::move(*interval);
      // INTERVAL without an interval behind it is read as an identifier. The bump passes the
      // keyword itself, which relies on the cursor still being on it after `parse_interval` gave
      // none.
      ast::Identifier id = identifier_from_token(p, tok, false);
      p.bump();
      return identifier_node(std::move(id));
    }
    case TT::Cast: {
      TW_TRY(Expression e, parse_cast(p));
      return parse_json_extract_operators(p, std::move(e));
    }
    case TT::TryCast: {
      TW_TRY(Expression e, parse_try_cast(p));
      return parse_json_extract_operators(p, std::move(e));
    }
    case TT::SafeCast: {
      TW_TRY(Expression e, parse_safe_cast(p));
      return parse_json_extract_operators(p, std::move(e));
    }
    default:
      break;
  }
  // 7. TIMESTAMPTZ words (most tokens fail on the length alone).
  if (const std::size_t length = tok.text().size();
      (length == 11 || length == 12) && (p.check_text("TIMESTAMPTZ") || p.check_text("TIMESTAMP_TZ"))) {
    return parse_timestamptz(p);
  }
  // 8.
  if (t == TT::Star) return star_form(p);
  if (is_literal_token(t)) return parse_literal_token(p);
  // `0b101` arrives as an identifier token, so it is picked out before the name test below. The
  // prefix is cut and the literal holds `101`.
  if (t == TT::Identifier && p.features().bit_value_names && is_bit_value_name(tok.text())) {
    std::string bits(tok.text().substr(2));
    p.bump();
    return parse_json_extract_operators(p, literal(ast::Literal(ast::Literal::BitString{std::move(bits)})));
  }
  // The flag tells the tail whether typed constructors may be tried. It is true for name tokens,
  // and for the rest it depends on whether the token can act as an identifier. ROW before `(` is
  // taken in between as a call; any other ROW goes on to the tail.
  if (is_name_token(t)) return dispatch_tail(p, true);
  if (t == TT::Row && p.check_next(TT::LParen)) return keyword_call(p, true);
  return dispatch_tail(p, p.check_identifier_like());
}

}  // namespace

// Nested parentheses recurse through here: the parenthesis is taken first
// and every other form is read in its own frame.
Result<Expression> parse_primary_inner(Parser& p) {
  // The cheap test spares most primaries the prefix call. The result has three outcomes: an error
  // is passed up, an expression is returned, and none goes on below.
  if (may_take_prefix(p)) {
    Result<std::optional<Expression>> prefixed = dispatch_prefixes(p);
    if (!prefixed.ok()) return std::move(prefixed).pass_error();
    if (*prefixed) return std::move(**prefixed);
  }
  if (!p.at_end() && p.check(TT::LParen)) {
    // The comments attached to the `(` are copied before the bump, while it is still the current
    // token, and handed to the reader of the contents, which starts behind the parenthesis.
    std::vector<std::string> comments = p.current()->trailing_comments();
    p.bump();
    return parse_parenthesized(p, std::move(comments));
  }
  return dispatch_forms(p);
}

}  // namespace tarnwick
