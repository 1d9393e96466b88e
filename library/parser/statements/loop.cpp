// The statement loop, the token guards, the statement entry and body, the
// Vertica statement forms and the raw-text fallbacks (declared in
// core/core.h: every area reads nested statements through them).
#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "dialects/hive_ddl_statements.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/payload_pool.h"
#include "expressions/walk.h"
#include "parser/core/core.h"
#include "parser/core/token_sets.h"
#include "parser/ddl/create_table.h"
#include "parser/expressions/expressions.h"
#include "parser/queries/query.h"
#include "parser/statement_buffer.h"
#include "parser/statements/statements.h"
#include "parser/types/data_types.h"
#include "tokens/backslash_escapes.h"
#include "tree/budget.h"
#include "tree/visit.h"

namespace tarnwick {

namespace {

// Both tests matter: an ordinary syntax error is also of kind Parse, and only guard failures are
// barred from the raw-text fallback in `parse_statement`.
bool is_guard_error(const Error& e) { return e.kind == ErrorKind::Parse && e.is_guard_failure(); }

Error guard_error_at(GuardCode code, std::uint64_t value, std::uint64_t limit, const Span& span) {
  return Error::parse_guard(code, value, limit, span.line, span.column, span.start, span.end);
}

// The span of the token at `index`, the last token when the list is
// shorter, zeros for an empty list.
Span span_at_index(const Parser& p, std::uint64_t index) {
  // Indexing past the end is avoided in both directions: an empty list gives a zero span and a too
  // large index falls back to the last token, so an error can always be built.
  if (p.tokens.empty()) return Span{};
  if (index < p.tokens.size()) return p.shown_span(p.tokens[index]);
  return p.shown_span(p.tokens.back());
}

bool contains(std::string_view haystack, std::string_view needle) {
  return haystack.find(needle) != std::string_view::npos;
}

}  // namespace

// ============================================================ token guards

Status check_token_guards(Parser& p) {
  // Nested statements enter through `parse_statement` as well, so the flag keeps the whole token
  // list from being scanned again for each of them.
  if (p.token_checks_done) return {};
  // A token behind the end marker is reported before any limit, whatever the limits are.
  if (p.token_after_end) {
    const TokenAfterEnd& t = *p.token_after_end;
    return Error::parse("Unexpected token after end of input: " + std::string(token_type_name(t.type)),
                        t.span.line, t.span.column, t.span.start, t.span.end);
  }
  const ComplexityGuardOptions& limits = p.limits();
  // With a tokenizer summary the limits are compared with its recorded figures; without one the
  // same limits are worked out from the token list below.
  if (p.guard_summary) {
    const TokenizerGuardSummary& s = *p.guard_summary;
    // The count must exceed the limit, not just reach it. With a limit of 100 and 101 tokens, the
    // span is that of index 100, the first token over the budget.
    if (limits.max_tokens && s.token_count > *limits.max_tokens) {
      return guard_error_at(GuardCode::TokenBudgetExceeded, s.token_count, *limits.max_tokens,
                            span_at_index(p, *limits.max_tokens));
    }
    // The length of each span list is taken as the depth reached. With a limit of 3 and 4 spans,
    // index 3 is the opening that went too deep, and the error reports a depth of 4.
    const bool paren_over =
        limits.max_parenthesis_depth && s.paren_depth_spans.size() > *limits.max_parenthesis_depth;
    const bool call_over =
        limits.max_function_call_depth && s.function_depth_spans.size() > *limits.max_function_call_depth;
    if (paren_over || call_over) {
      const Span* paren_span = paren_over ? &s.paren_depth_spans[*limits.max_parenthesis_depth] : nullptr;
      const Span* call_span = call_over ? &s.function_depth_spans[*limits.max_function_call_depth] : nullptr;
      // When both limits are exceeded, the opening that comes first in the input is reported. On a
      // tie the parenthesis error wins, which matches the scan below, where the parenthesis limit
      // is tested before the call limit.
      if (call_span && (!paren_span || call_span->start < paren_span->start)) {
        return guard_error_at(GuardCode::FunctionNestingDepthExceeded, *limits.max_function_call_depth + 1,
                              *limits.max_function_call_depth, *call_span);
      }
      return guard_error_at(GuardCode::NestingDepthExceeded, *limits.max_parenthesis_depth + 1,
                            *limits.max_parenthesis_depth, *paren_span);
    }
  } else {
    if (limits.max_tokens && p.tokens.size() > *limits.max_tokens) {
      return guard_error_at(GuardCode::TokenBudgetExceeded, p.tokens.size(), *limits.max_tokens,
                            span_at_index(p, *limits.max_tokens));
    }
    // The scan is skipped when neither depth limit is set, since its counters serve nothing else.
    if ((limits.max_parenthesis_depth || limits.max_function_call_depth) && !p.tokens.empty()) {
      std::uint64_t paren_depth = 0;
      std::uint64_t call_depth = 0;
      std::vector<bool> open;  // one flag per open parenthesis: a call?
      std::optional<TokenType> previous;
      for (const Token& t : p.tokens) {
        const TokenType tt = t.token_type;
        if (tt == TokenType::LParen) {
          ++paren_depth;
          if (limits.max_parenthesis_depth && paren_depth > *limits.max_parenthesis_depth) {
            return guard_error_at(GuardCode::NestingDepthExceeded, paren_depth, *limits.max_parenthesis_depth,
                                  p.shown_span(t));
          }
          // Whether a parenthesis opens a call depends on the token before it. The answer is
          // stored so that the matching `)` lowers the call depth only if its own `(` raised it.
          const bool call = previous && token_before_paren_makes_call(*previous);
          open.push_back(call);
          if (call) {
            ++call_depth;
            if (limits.max_function_call_depth && call_depth > *limits.max_function_call_depth) {
              return guard_error_at(GuardCode::FunctionNestingDepthExceeded, call_depth,
                                    *limits.max_function_call_depth, p.shown_span(t));
            }
          }
          previous = TokenType::LParen;
        } else if (tt == TokenType::RParen) {
          // Unbalanced input reaches this scan before any parsing, so a stray `)` must not take
          // the unsigned counter below zero.
          if (paren_depth > 0) --paren_depth;
          if (!open.empty()) {
            if (open.back() && call_depth > 0) --call_depth;
            open.pop_back();
          }
          previous = TokenType::RParen;
        } else if (!is_layout_token(tt)) {
          // Layout tokens do not become `previous`, so a line break between a function name and
          // its `(` does not hide the call.
          previous = tt;
        }
      }
    }
  }
  // Set only after every check has passed; a failing list is therefore refused again if it is
  // checked a second time.
  p.token_checks_done = true;
  return {};
}

// ============================================================ raw text

bool closes_open_body(const Parser& p, const Token& t, std::size_t& depth) {
  // Outside a statement list no END closes anything, so raw text runs on over it. Inside one,
  // `depth` belongs to the caller, starts at zero and must see each token exactly once. For `CASE
  // x END END`, CASE makes it 1, the first END makes it 0 and the second END returns true without
  // being consumed.
  if (p.open_statement_lists == 0) return false;
  if (t.token_type == TokenType::Begin || t.token_type == TokenType::Case) {
    ++depth;
  } else if (t.token_type == TokenType::End) {
    if (depth == 0) return true;
    --depth;
  }
  return false;
}

// THROW is left out: T-SQL wants a ";" before it, so without one it is an
// alias there.
bool opens_body_statement(const Parser& p) {
  // The end test has to precede the `peek_type` calls below. The dialect must also opt in, because
  // elsewhere these words may be ordinary names or aliases.
  if (p.open_statement_lists == 0 || !p.features().statement_words_end_items || p.at_end()) return false;
  if (token_sets::statement_openers().contains(p.peek_type())) return true;
  // These words have no opener token of their own here, so they are compared by text, and only on
  // plain word tokens: a quoted name spelled like one of them does not match.
  if (p.peek_type() != TokenType::Var) return false;
  static constexpr std::string_view kWords[] = {"CLOSE", "CONTINUE",  "DEALLOCATE", "GOTO",    "OPEN",
                                                "PRINT", "RAISERROR", "RETURN",     "WAITFOR", "WHILE"};
  const std::string_view w = p.peek_text();
  return std::any_of(std::begin(kWords), std::end(kWords),
                     [w](std::string_view k) { return word_equal(w, k); });
}

// `start` may lie before the cursor: tokens are consumed from the cursor on, but the text begins
// at `start`, so words already read by the caller are kept. The closing semicolon, or the END of
// an enclosing body, is left for the caller.
Expression collect_raw_statement_text(Parser& p, std::size_t start) {
  std::size_t depth = 0;
  // `closes_open_body` changes `depth`, so it comes last in the condition and runs once per token
  // consumed, never for a terminator.
  while (p.current() && p.peek_type() != TokenType::Eof && p.peek_type() != TokenType::Semicolon &&
         !closes_open_body(p, *p.current(), depth)) {
    p.bump();
  }
  std::string text;
  if (start < p.tokens.size()) {
    if (p.source) {
      // Nothing consumed means empty text; the test also keeps `position - 1` from pointing before
      // `start`.
      if (p.position > start) {
        text = std::string(trim_unicode_space(
            p.source_text_between(p.tokens[start].span.start, p.tokens[p.position - 1].span.end)));
      }
    } else {
      // Without the source the text is rebuilt from tokens with one space between them, so the
      // original spacing is not preserved.
      for (std::size_t i = start; i < p.position && i < p.tokens.size(); ++i) {
        if (i > start) text += ' ';
        const Token& t = p.tokens[i];
        // Names stay quoted names and strings of every spelling strings,
        // never their bare text.
        if (t.token_type == TokenType::QuotedIdentifier) {
          append_quoted_text(text, t.text(), p.features().backtick_quoted_names ? '`' : '"');
        } else if (is_string_like_token(t.token_type)) {
          append_quoted_text(text, t.text(), '\'');
        } else {
          text += t.text();
        }
      }
    }
  }
  ast::Command cmd;
  cmd.this_ = std::move(text);
  return Expression::make<Kind::Command>(std::move(cmd));
}

// Unlike `collect_raw_statement_text`, this stops at a `)` that it did not open and runs over
// semicolons inside parentheses. From `a (b; c)) d` it takes `a (b; c)` and leaves the last `)`
// for the reader that opened it.
Expression collect_raw_until_statement_end(Parser& p) {
  const std::size_t first = p.position;
  const std::uint32_t start = p.current() ? p.current()->span.start : 0;
  std::size_t depth = 0;
  while (const Token* t = p.current()) {
    const TokenType tt = t->token_type;
    if (tt == TokenType::Eof) break;
    // Since a `)` at depth zero ends the loop here, the decrement below cannot wrap around.
    if (depth == 0 && (tt == TokenType::Semicolon || tt == TokenType::RParen)) break;
    if (tt == TokenType::LParen) {
      ++depth;
    } else if (tt == TokenType::RParen) {
      --depth;
    }
    p.bump();
  }
  std::string text;
  if (p.source) {
    // If no token was consumed, the end equals the start and the command text is empty.
    const std::uint32_t end = p.position > first ? p.tokens[p.position - 1].span.end : start;
    text = std::string(trim_unicode_space(p.source_text_between(start, end)));
  } else {
    text = p.join_token_texts(first, p.position);
  }
  ast::Command cmd;
  cmd.this_ = std::move(text);
  return Expression::make<Kind::Command>(std::move(cmd));
}

// ============================================================ Vertica forms

namespace {

bool is_query(const Expression& e) { return is_query_kind(e.kind()); }

// Tells whether `parse_vertica_physical` found no clause at all, in which case the table needs no
// wrapper.
bool physical_empty(const ast::VerticaPhysical& v) {
  return v.order_by.empty() && !v.segmentation && !v.ksafe;
}

Expression vertica_node(ast::VerticaExpression v) { return Expression::make<Kind::Vertica>(std::move(v)); }

// Tries each form in turn and returns an empty optional when none opens here, so that
// `parse_statement_inner` goes on with the shared dispatch. Once a form's opening words have
// matched there is no way back: what follows must fit or the statement fails.
OptExprResult parse_vertica_statement(Parser& p) {
  using Opt = std::optional<Expression>;
  // 1. Historical prefix AT EPOCH / AT TIME.
  if (const Token* t = p.current(); t && word_equal(t->text(), "AT")) {
    p.bump();
    ast::VerticaHistoricalPoint point;
    if (p.match_text_seq({"EPOCH"})) {
      if (p.match_text_seq({"LATEST"})) {
        point = ast::VerticaHistoricalPoint::Latest{};
      } else if (p.check(TokenType::Number)) {
        TW_TRY(std::string number, p.next_token_text());
        point = ast::VerticaHistoricalPoint::Epoch{make_number_literal(std::move(number))};
      } else {
        return p.error_at_current("Expected epoch number");
      }
    } else if (p.match_text_seq({"TIME"})) {
      TW_TRY(std::string time, p.expect_string());
      point = ast::VerticaHistoricalPoint::Time{make_string_literal(std::move(time))};
    } else {
      return p.error_at_current("Expected EPOCH or TIME after AT");
    }
    // The cursor is past the prefix by now, so this recursion makes progress. Any statement is
    // parsed first and its kind is tested afterwards, which puts the error position behind the
    // parsed statement.
    TW_TRY(Expression query, parse_statement(p));
    if (!is_query(query)) return p.error_at_current("Historical prefix requires a query");
    ast::VerticaExpression::Historical h;
    h.query = std::move(query);
    h.point = std::move(point);
    return Opt(vertica_node(std::move(h)));
  }
  // 2. CREATE PROJECTION.
  if (p.match_text_seq({"CREATE", "PROJECTION"})) {
    ast::VerticaExpression::Projection proj;
    TW_TRY(proj.name, parse_table_ref(p));
    // The column list is optional, and without it `columns` stays empty. When the parenthesis is
    // present it must name at least one column.
    if (p.match(TokenType::LParen)) {
      for (;;) {
        ast::VerticaProjectionColumn col;
        TW_TRY(col.name, expect_identifier(p));
        if (p.match_text_seq({"ENCODING"})) {
          TW_TRY(col.encoding, expect_identifier(p));
        }
        proj.columns.push_back(std::move(col));
        if (!p.match(TokenType::Comma)) break;
      }
      TW_TRY(const Token* close, p.expect(TokenType::RParen));
      (void)close;
    }
    TW_TRY(const Token* as, p.expect(TokenType::As));
    (void)as;
    TW_TRY(proj.query, try_parse_query(p));
    // The physical clauses are read after the query, so the query reader has to stop in front of
    // them.
    TW_TRY(proj.physical, parse_vertica_physical(p));
    return Opt(vertica_node(std::move(proj)));
  }
  // 3. CREATE FLEX / FLEXIBLE TABLE.
  if (p.check_text_seq({"CREATE", "FLEX"}) || p.check_text_seq({"CREATE", "FLEXIBLE"})) {
    // `check_text_seq` only looks, so the two words are stepped over by hand, leaving the cursor
    // on the token after FLEX or FLEXIBLE.
    p.position += 2;
    ast::VerticaExpression::FlexTable flex;
    TW_TRY(flex.this_, parse_create_table(p, false, false, {}, std::nullopt));
    TW_TRY(flex.physical, parse_vertica_physical(p));
    return Opt(vertica_node(std::move(flex)));
  }
  // 4. CREATE [TEMP | TEMPORARY] TABLE with projection clauses.
  if (p.check_text_seq({"CREATE", "TABLE"}) || p.check_text_seq({"CREATE", "TEMP", "TABLE"}) ||
      p.check_text_seq({"CREATE", "TEMPORARY", "TABLE"})) {
    // This calls the keyword dispatch directly. Going through `parse_statement` would arrive at
    // this same branch with the cursor unmoved and recurse without progress.
    TW_TRY(Expression table, parse_keyword_statement(p));
    TW_TRY(ast::VerticaPhysical physical, parse_vertica_physical(p));
    // A table without physical clauses is returned as it is, so ordinary CREATE TABLE statements
    // keep their usual node kind.
    if (physical_empty(physical)) return Opt(std::move(table));
    ast::VerticaExpression::PhysicalTable pt;
    pt.this_ = std::move(table);
    pt.physical = std::move(physical);
    return Opt(vertica_node(std::move(pt)));
  }
  // 5. COPY.
  if (p.check(TokenType::Copy)) {
    p.bump();
    ast::VerticaExpression::Copy copy;
    TW_TRY(copy.table, parse_table_ref(p));
    if (p.match(TokenType::LParen)) {
      TW_TRY(copy.columns, parse_identifier_list_to_rparen(p));
    }
    TW_TRY(const Token* from, p.expect(TokenType::From));
    (void)from;
    copy.local = p.match_text_seq({"LOCAL"});
    for (;;) {
      // STDIN becomes an identifier and a file becomes a string literal, so the word STDIN and a
      // file named 'STDIN' stay distinct in the tree.
      if (p.match_text_seq({"STDIN"})) {
        copy.sources.push_back(make_identifier_expression("STDIN"));
      } else {
        TW_TRY(std::string file, p.expect_string());
        copy.sources.push_back(make_string_literal(std::move(file)));
      }
      if (!p.match(TokenType::Comma)) break;
    }
    // PARSER and the options may come in any order. Only PARSER is limited to one use; a repeated
    // option is simply added again. The first word that is neither ends the loop and stays unread.
    for (;;) {
      if (p.match_text_seq({"PARSER"})) {
        if (copy.parser) return p.error_at_current("Duplicate COPY PARSER");
        ast::VerticaParserCall call;
        TW_TRY(call.name, parse_table_ref(p));
        TW_TRY(const Token* open, p.expect(TokenType::LParen));
        (void)open;
        TW_TRY(call.parameters, parse_vertica_parameter_list(p));
        copy.parser = std::move(call);
        continue;
      }
      const Token* t = p.current();
      if (t && (word_equal(t->text(), "NULL") || word_equal(t->text(), "SKIP") ||
                word_equal(t->text(), "ESCAPE") || word_equal(t->text(), "DELIMITER") ||
                word_equal(t->text(), "REJECTMAX"))) {
        // The option name is stored in upper case, so `delimiter` and `DELIMITER` give the same
        // tree. Its value follows directly, as an expression.
        TW_TRY(std::string raw_name, p.next_token_text());
        std::string name = ascii_upper(raw_name);
        ast::VerticaParameter option;
        option.name = make_identifier(std::move(name));
        TW_TRY(option.value_, parse_expression_stacked(p));
        copy.options.push_back(std::move(option));
        continue;
      }
      break;
    }
    return Opt(vertica_node(std::move(copy)));
  }
  // 6. EXPORT TO PARQUET.
  if (p.match_text_seq({"EXPORT", "TO", "PARQUET"})) {
    ast::VerticaExpression::ExportParquet exp;
    // The opening parenthesis is consumed here, so `parse_vertica_parameter_list` starts on the
    // first parameter, as it does for a COPY parser.
    TW_TRY(const Token* open, p.expect(TokenType::LParen));
    (void)open;
    TW_TRY(exp.options, parse_vertica_parameter_list(p));
    if (p.match(TokenType::Over)) {
      TW_TRY(exp.over, parse_window_spec(p));
    }
    TW_TRY(const Token* as, p.expect(TokenType::As));
    (void)as;
    TW_TRY(exp.query, parse_statement(p));
    return Opt(vertica_node(std::move(exp)));
  }
  // An empty optional is not an error: it means that the statement has none of these forms.
  return Opt();
}

// Inserts the hint comment at the front of a statement's leading comments.
bool insert_leading_comment(Expression& stmt, std::string comment) {
  // Each of these kinds keeps its own comment list, so the switch only picks the list and the
  // insertion is written once.
  std::vector<std::string>* list = nullptr;
  switch (stmt.kind()) {
    case Kind::Select:
      list = &stmt.get<Kind::Select>().leading_comments;
      break;
    case Kind::Insert:
      list = &stmt.get<Kind::Insert>().leading_comments;
      break;
    case Kind::Update:
      list = &stmt.get<Kind::Update>().leading_comments;
      break;
    case Kind::Delete:
      list = &stmt.get<Kind::Delete>().leading_comments;
      break;
    case Kind::CreateTable:
      list = &stmt.get<Kind::CreateTable>().leading_comments;
      break;
    default:
      // Other kinds are left unchanged, and the result says that nothing was inserted.
      return false;
  }
  // The hint stood before the statement, so it goes ahead of comments already collected there.
  list->insert(list->begin(), std::move(comment));
  return true;
}

}  // namespace

// ============================================================ statement body

ExprResult parse_statement_inner(Parser& p) {
  while (p.check(TokenType::Semicolon)) p.bump();
  // Leading semicolons have been skipped by now, so `;;SELECT 1` parses as the SELECT, while an
  // input of semicolons alone ends in this error.
  if (p.at_end() || p.peek_type() == TokenType::Eof) return p.error_at_current("Unexpected end of input");

  // The dialect's own forms are tried before the switch, because several of them open with words
  // such as CREATE that the shared dispatch would also take.
  if (p.features().own_statement_forms) {
    TW_TRY(auto vertica, parse_vertica_statement(p));
    if (vertica) return std::move(*vertica);
  }
  if (p.features().raw_statement_fallback && p.check(TokenType::With) && p.source) {
    const std::string_view s = *p.source;
    // These are exact text tests on `p.source`, sensitive to case and spacing: `with` in lower
    // case does not match. Without a source the branch is skipped altogether.
    if (s.substr(0, 5) == "WITH " && (contains(s, "::Date + (INTERVAL") || contains(s, ") || ("))) {
      return collect_raw_statement_text(p, p.position);
    }
  }

  switch (p.peek_type()) {
    case TokenType::Hint: {
      TW_TRY(const Token* hint, p.advance());
      std::string comment = "/* + ";
      comment += trim_unicode_space(hint->text());
      comment += " */";
      TW_TRY(Expression stmt, parse_statement(p));
      insert_leading_comment(stmt, std::move(comment));
      return stmt;
    }
    case TokenType::Select:
      return try_parse_query(p);
    case TokenType::With:
      return parse_with(p);
    case TokenType::From:
      return parse_from_first_query(p);
    case TokenType::LParen: {
      // One token of lookahead decides between a wrapped statement and an expression. In `((SELECT
      // 1))` the next token is another `(`, so that input takes the expression path below.
      const Token* next = p.token_at_offset(1);
      const bool query =
          next && (next->token_type == TokenType::Select || next->token_type == TokenType::With ||
                   next->token_type == TokenType::Unpivot || next->token_type == TokenType::Pivot ||
                   next->token_type == TokenType::From ||
                   (next->token_type == TokenType::Var && word_equal(next->text(), "EXPLAIN")));
      if (query) {
        p.bump();
        TW_TRY(Expression inner, parse_statement(p));
        TW_TRY(const Token* close, p.expect(TokenType::RParen));
        (void)close;
        ast::Subquery sub;
        sub.this_ = std::move(inner);
        // The parentheses may be only the left operand, as in `(SELECT 1) UNION SELECT 2`, so set
        // operations are read first and the modifiers then apply to the combined result.
        TW_TRY(Expression e, parse_set_operations(p, Expression::make<Kind::Subquery>(std::move(sub))));
        return parse_query_modifiers(p, std::move(e));
      }
      TW_TRY(Expression e, parse_expression_stacked(p));
      // What looked like a plain expression may be a nested query with more to follow, so it is
      // offered for continuation before AS is considered.
      TW_TRY(e, continue_parenthesized_query(p, std::move(e)));
      if (!p.match(TokenType::As)) return e;
      ast::Alias alias;
      alias.this_ = std::move(e);
      // After AS comes either a list or a single name: `(1, 2) AS (a, b)` fills `column_aliases`
      // and leaves `alias` unset, while `(1) AS x` sets only `alias`.
      if (p.match(TokenType::LParen)) {
        for (;;) {
          TW_TRY(ast::Identifier name, expect_identifier(p));
          alias.column_aliases.push_back(std::move(name));
          if (!p.match(TokenType::Comma)) break;
        }
        TW_TRY(const Token* close, p.expect(TokenType::RParen));
        (void)close;
        alias.alias_keyword = "AS";
      } else {
        TW_TRY(alias.alias, expect_identifier(p));
      }
      return Expression::make<Kind::Alias>(std::move(alias));
    }
    default:
      return parse_keyword_statement(p);
  }
}

// ============================================================ statement entry

namespace {

// Decides whether a failed statement is kept as raw text. Most cases are recognised by the wording
// of the error message, so rewording a parser error can silently switch one off. The caller must
// ensure that `start` is a valid token index.
bool clickhouse_raw_fallback_applies(const Parser& p, const Error& error, std::size_t start) {
  const std::string m = error.to_string();
  const std::string_view s = p.source ? std::string_view(*p.source) : std::string_view();
  const TokenType first = p.tokens[start].token_type;
  // Text kept as a statement opens with a statement word: a plain word the
  // dialect does not know as one (a cut-off SELECT) is no statement.
  if (first == TokenType::Var || first == TokenType::Identifier || is_string_like_token(first)) return false;
  // This covers input that breaks off after a comma: the comma must be the last token of the whole
  // list, not just of this statement.
  if (contains(m, "Unexpected token: Comma") && !p.tokens.empty() &&
      p.tokens.back().token_type == TokenType::Comma) {
    return true;
  }
  if (contains(m, "Expected table name or subquery") && first == TokenType::Select) return true;
  if (contains(m, "Unexpected token: Slash") && contains(s, "*/")) return true;
  if (contains(m, "Expected identifier, got \"LParen\"") && first == TokenType::With) return true;
  if (contains(m, "Unexpected end of input") && first == TokenType::With) return true;
  if (contains(m, "Expected identifier, got \"Comma\"") && first == TokenType::With) return true;
  // The cases below are for top-level SELECTs only. One nested in parentheses has `(` before it,
  // so it fails this test and the error passes to the enclosing statement. Testing zero first
  // keeps `start - 1` in range.
  const bool statement_start = start == 0 || p.tokens[start - 1].token_type == TokenType::Semicolon;
  if (statement_start && first == TokenType::Select) {
    if (contains(s, "PREWHERE (SELECT") && contains(m, "Expected RParen, got LParen")) return true;
    if (contains(s, "PREWHERE murmurHash3_64") && contains(m, "Expected RParen, got Var")) return true;
    if (contains(s, "EXCEPT ALL SELECT") && contains(s, ")(c0)") &&
        contains(m, "Expected RParen, got LParen")) {
      return true;
    }
    if (contains(s, "accurateCastOrNull((SELECT") && contains(m, "Expected SELECT or ( after (")) return true;
    if (contains(s, "AS MATERIALIZED") && contains(m, "Expected RParen, got Select")) return true;
  }
  return false;
}

// The walk covers the whole tree and stops at the first match, so a raw piece deep inside a
// statement counts as much as a raw root.
bool holds_raw_statement(const Expression& root) {
  return walk_tree(root, [](const Expression& e) {
    return e.is(Kind::Command) || e.is(Kind::Raw) ? WalkStep::Stop : WalkStep::Continue;
  });
}

}  // namespace

// Entry for top-level and nested statements alike. It runs the token guards once, parses the body
// under the depth guard, and then either refuses raw pieces (HANA) or turns selected failures into
// raw text.
ExprResult parse_statement(Parser& p) {
  TW_CHECK(check_token_guards(p));
  // There is no token to take a position from, so the error carries zeros.
  if (p.tokens.empty()) return Error::parse("Unexpected end of input", 0, 0, 0, 0);
  const std::size_t start = p.position;
  const bool hana = p.features().structured_parse_required;
  bool outermost_hana = false;
  // The old value is compared, so only the first entry sees zero. Nested statements skip the
  // raw-text check, since the outermost walk covers their trees too.
  if (hana) outermost_hana = p.guard_state->hana_statement_depth++ == 0;
  ExprResult result = guarded(p, [&p] { return parse_statement_inner(p); });
  // The counter is lowered right after the parse, before any return, so success and failure both
  // restore it.
  if (hana) --p.guard_state->hana_statement_depth;
  if (result.ok()) {
    if (outermost_hana && holds_raw_statement(*result)) {
      return p.error_at_current(
          "HANA syntax requires structured parsing; raw statement fallback is not supported");
    }
    return result;
  }
  // A guard failure must reach the caller. If it could become raw text, an input over a limit
  // would be accepted as a command. The shared state is checked too, in case the failure was
  // recorded but another error came back.
  if (is_guard_error(result.error()) || p.guard_state->has_failure()) return result;
  if (p.features().raw_statement_fallback && start < p.tokens.size() &&
      clickhouse_raw_fallback_applies(p, result.error(), start)) {
    // The failed parse may have stopped anywhere, so the cursor goes back to the start and the raw
    // text covers the complete statement.
    p.position = start;
    return collect_raw_statement_text(p, start);
  }
  return result;
}

// ============================================================ statement loop

namespace {

// ClickHouse SETTINGS / FORMAT left after a statement: kept on a SELECT,
// refused elsewhere (they would otherwise be lost).
Status keep_clickhouse_tail(Parser& p, Expression& stmt) {
  // `select` is the node that may take the tail. It is null for other statements and also for a
  // subquery whose content is not a plain SELECT, such as a union.
  ast::Select* select = stmt.get_if<Kind::Select>();
  if (auto* sub = stmt.get_if<Kind::Subquery>()) select = sub->this_.get_if<Kind::Select>();
  if (p.check(TokenType::Settings)) {
    const std::size_t at = p.position;
    p.bump();
    TW_TRY(Expression list, parse_ternary_list(p));
    auto& items = list.get<Kind::SettingsProperty>().expressions;
    if (!items.empty()) {
      // A SELECT that already has settings is refused as well, because assigning here would
      // replace the first list. The cursor is put back so that the error points at SETTINGS.
      if (!select || select->settings) {
        p.position = at;
        return p.error_at_current("SETTINGS cannot be attached to this statement");
      }
      select->settings = std::move(items);
    }
  }
  // FORMAT is looked for after SETTINGS, so a tail with both is taken in that order.
  if (p.check(TokenType::Format)) {
    const std::size_t at = p.position;
    p.bump();
    const Token* name = p.current();
    // NULL has a token type of its own and is not covered by the identifier test, yet it is
    // accepted as a format name.
    if (name && (is_identifier_like_token(name->token_type) || name->token_type == TokenType::Null ||
                 p.check_non_reserved())) {
      if (!select || select->format) {
        p.position = at;
        return p.error_at_current("FORMAT cannot be attached to this statement");
      }
      select->format = Expression::make<Kind::Identifier>(
          identifier_from_token(p, *name, name->token_type == TokenType::QuotedIdentifier));
      p.bump();
    }
  }
  return {};
}

}  // namespace

namespace {

// The value of a string read without escapes, as a reader with backslash
// escapes has it: the one-character escapes decoded (\% and \_ keep their
// backslash), any other backslash kept.
std::string backslash_decoded(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A backslash at the very end has nothing to escape and is copied like any other character.
    if (text[i] != '\\' || i + 1 == text.size()) {
      out.push_back(text[i]);
      continue;
    }
    const char next = text[i + 1];
    const int e = backslash_escape_char(static_cast<unsigned char>(next), BackslashEscapeSet::Full);
    // A negative result means there is no such escape. Only the backslash is written here; the
    // character after it is copied by the next pass of the loop.
    if (e < 0) {
      out.push_back('\\');
      continue;
    }
    out.push_back(static_cast<char>(e));
    // A result of backslash for a different character marks `\%` and `\_`, so that character is
    // written too: `50\%` comes out unchanged, while a doubled backslash shrinks to one.
    if (e == '\\' && next != '\\') out.push_back(next);
    // Skips the escaped character, which would otherwise be copied a second time.
    ++i;
  }
  return out;
}

// Decodes the plain string literals of a statement whose engine reads
// backslash escapes in them (`hive_ddl_backslash_strings`).
void decode_backslash_strings(Expression& statement) {
  // A column's COMMENT is kept as its text, not as a literal.
  if (auto* create = statement.get_if<Kind::CreateTable>()) {
    for (ast::ColumnDef& column : create->columns) {
      for (ast::ColumnConstraint& constraint : column.constraints) {
        auto* comment = constraint.get_if<ast::ColumnConstraint::Comment>();
        // The search avoids rebuilding text that has no backslash. Decoding is not repeatable:
        // four backslashes become two, and a second pass would leave one, so each text must be
        // decoded exactly once.
        if (comment && comment->_0.find('\\') != std::string::npos)
          comment->_0 = backslash_decoded(comment->_0);
      }
    }
  }
  // An explicit stack replaces recursion, so a deep tree does not use up the call stack. The
  // visiting order does not matter, as each text is decoded on its own.
  std::vector<Expression*> stack{&statement};
  while (!stack.empty()) {
    Expression* node = stack.back();
    stack.pop_back();
    // A partition column's COMMENT, as a table column's.
    if (auto* column = node->get_if<Kind::ColumnDef>()) {
      for (ast::ColumnConstraint& constraint : column->constraints) {
        auto* comment = constraint.get_if<ast::ColumnConstraint::Comment>();
        if (comment && comment->_0.find('\\') != std::string::npos)
          comment->_0 = backslash_decoded(comment->_0);
      }
    }
    if (auto* literal = node->get_if<Kind::Literal>()) {
      if (auto* text = std::get_if<ast::Literal::String>(&literal->value);
          text && text->_0.find('\\') != std::string::npos)
        text->_0 = backslash_decoded(text->_0);
      // Literals of other kinds are left as they are, and no literal is searched for children.
      continue;
    }
    collect_children_mut(*node, stack);
  }
}

// The statements of the token list, put in `statements` (empty), then the
// tree budget, whose walk leaves what it finds of each statement in `facts`
// (a list, or none).
template <class Facts>
[[gnu::always_inline]] inline Result<std::vector<Expression>> statements_within_budget(
    Parser& p, Facts&& facts, std::vector<Expression> statements = {}) {
  TW_CHECK(check_token_guards(p));
  // The records of the statements are cut from the thread's chunks, in
  // place of one heap block each.
  const PooledRecordScope pooled;
  const bool statement_tails = p.features().format_settings_tails;
  // Each round reads one statement, its optional tail and its separators, and must leave the
  // cursor at the next statement or at the end.
  while (!p.at_end() && p.peek_type() != TokenType::Eof) {
    TW_TRY(Expression stmt, parse_statement(p));
    // Decoding comes before the wrapping below, because it looks for a CREATE TABLE at the root
    // and an `Annotated` node would hide it.
    if (p.features().hive_ddl_backslash_strings && runs_as_hive_ddl(stmt)) decode_backslash_strings(stmt);
    // Comments held by the semicolon token would be lost when it is consumed below, so they are
    // moved to the statement it ends.
    if (const Token* t = p.current(); t && t->token_type == TokenType::Semicolon && !t->comments().empty()) {
      ast::Annotated a;
      a.this_ = std::move(stmt);
      a.trailing_comments = t->comments();
      stmt = Expression::make<Kind::Annotated>(std::move(a));
    }
    if (statement_tails) {
      // The tail belongs to the statement itself, so a wrapper added just above is looked through
      // first.
      TW_CHECK(keep_clickhouse_tail(p, stmt.is(Kind::Annotated) ? stmt.get<Kind::Annotated>().this_ : stmt));
      // PARALLEL WITH separates statements much as a semicolon does: `A PARALLEL WITH B` gives two
      // entries. Only the statements are stored, not the words that joined them.
      if (p.check_identifier("PARALLEL") && p.check_next(TokenType::With)) {
        p.position += 2;
        statements.push_back(std::move(stmt));
        continue;
      }
    }
    // A token left after a complete statement is an error in every dialect:
    // skipping to the next semicolon would drop the skipped text from the
    // result without a word.
    if (!p.at_end() && !p.check(TokenType::Semicolon) && p.peek_type() != TokenType::Eof) {
      return p.error_at_current("Invalid expression / Unexpected token");
    }
    // Runs of semicolons count as one separator, so `a;;b` gives two statements. Consuming them
    // here also lets the loop end cleanly after a final `;`, where another `parse_statement` call
    // would report an unexpected end.
    while (p.match(TokenType::Semicolon)) {
    }
    statements.push_back(std::move(stmt));
  }
  // The budget is checked on the finished list, after the last statement; if it fails, the caller
  // gets the error and none of the statements.
  TW_CHECK(check_ast_budget(statements, p.limits(), facts));
  return statements;
}

}  // namespace

Result<std::vector<Expression>> parse_statements(Parser& p, std::vector<TreeFacts>* facts) {
  return statements_within_budget(p, facts);
}

Result<std::vector<Expression>> parse_statements(Parser& p, StatementFacts& facts) {
  // Its caller keeps the facts in place and hands the list back.
  return statements_within_budget(p, facts, take_statement_buffer());
}

Result<ast::DataType> parse_standalone_data_type(Parser& p) {
  TW_CHECK(check_token_guards(p));
  if (p.tokens.empty()) return Error::parse("Unexpected end of input", 0, 0, 0, 0);
  TW_TRY(ast::DataType type, parse_guarded_data_type(p));
  // One semicolon is optional, so `INT` and `INT;` both pass, while the second semicolon of
  // `INT;;` is reported as an unexpected token.
  p.match(TokenType::Semicolon);
  if (const Token* t = p.current(); t && t->token_type != TokenType::Eof) {
    return p.error_at_current_owned("Unexpected token after data type: " + std::string(t->text()));
  }
  std::vector<Expression> one;
  // The budget check takes a list of expressions, so the type is copied into a temporary node; the
  // original is still needed for the return below.
  one.push_back(Expression::make<Kind::DataType>(type));
  TW_CHECK(check_ast_budget(one, p.limits()));
  return type;
}

// The `SettingsProperty` node serves as a plain carrier for the items, and `keep_clickhouse_tail`
// relies on getting exactly that kind.
ExprResult parse_ternary_list(Parser& p) {
  ast::SettingsProperty list;
  for (;;) {
    TW_TRY(auto item, parse_ternary(p));
    // A missing item ends the list without an error, so an empty list and a trailing comma are
    // both accepted: `a = 1,` gives one item.
    if (!item) break;
    list.expressions.push_back(std::move(*item));
    if (!p.match(TokenType::Comma)) break;
  }
  return Expression::make<Kind::SettingsProperty>(std::move(list));
}

}  // namespace tarnwick
