// The statement keyword dispatch: the first token of a statement, the word
// it carries and the read dialect's features choose the statement reader.
// Selection is by token type first; words are compared only for `Var`
// tokens. What no reader claims is read as an expression statement, except
// a word that an expression reading would take for a column with a bare
// alias (CLOSE c), one of the dialect's command words (RESIGNAL) and a
// procedural IF ... THEN: those statements are kept as their text.
#include <array>
#include <string_view>

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/statement_rules.h"
#include "parser/ddl/alter_table.h"
#include "parser/ddl/insert.h"
#include "parser/ddl/other_statements.h"
#include "parser/ddl/show.h"
#include "parser/queries/query.h"
#include "parser/statements/internal.h"
#include "parser/statements/statements.h"

namespace tarnwick {

using namespace statements_detail;  // NOLINT(build/namespaces)

namespace {

// Is some token from `start` up to the first ";" (or the end) an UPDATE?
bool statement_contains_update(const Parser& p, std::size_t start) {
  for (std::size_t i = start; i < p.tokens.size(); ++i) {
    const TokenType t = p.tokens[i].token_type;
    if (t == TokenType::Semicolon) return false;
    if (t == TokenType::Update) return true;
  }
  return false;
}

// One of the next 128 tokens after the current DECLARE is BEGIN.
bool declare_has_begin(const Parser& p) {
  if (!p.check(TokenType::Declare)) return false;
  const std::size_t end = std::min(p.tokens.size(), p.position + 1 + 128);
  for (std::size_t i = p.position + 1; i < end; ++i) {
    if (p.tokens[i].token_type == TokenType::Begin) return true;
  }
  return false;
}

// A Databricks pipeline statement that no keyword reader claims opens here.
bool starts_pipeline_statement(const Parser& p) {
  return p.check_text_seq({"APPLY", "CHANGES", "INTO"}) || p.check_text_seq({"AUTO", "CDC", "INTO"}) ||
         p.check_text_seq({"GENERATE", "symlink_format_manifest", "FOR", "TABLE"}) ||
         p.check_text_seq({"CONVERT", "TO", "DELTA"});
}

// The statement opens with one of the dialect's command words, written as a
// word (a quoted name is a name).
bool opens_with_command_word(const Parser& p) {
  const Token* t = p.current();
  if (t == nullptr || is_string_like_token(t->token_type) || t->token_type == TokenType::QuotedIdentifier) {
    return false;
  }
  return statement_rules(p).command_words.contains(t->text());
}

// IF cond THEN ...: a THEN outside parentheses before the statement's end
// makes the IF a procedural statement, not the IF (a, b, c) call. Where a
// statement may be a bare expression it stays the IF ... THEN expression,
// and T-SQL's IF statement has a reader of its own.
bool procedural_if(const Parser& p) {
  if (statement_rules(p).bare_expression_statements || p.features().if_statements ||
      !p.check(TokenType::If)) {
    return false;
  }
  int depth = 0;
  for (std::size_t i = p.position + 1; i < p.tokens.size(); ++i) {
    const TokenType t = p.tokens[i].token_type;
    if (t == TokenType::Semicolon || t == TokenType::Eof) return false;
    if (t == TokenType::LParen) ++depth;
    if (t == TokenType::RParen) --depth;
    if (t == TokenType::Then && depth == 0) return true;
  }
  return false;
}

// END IF, END LOOP, END WHILE, END REPEAT, END CASE, END FOR: the end of a
// procedural block, with the label that may follow it.
bool ends_procedural_block(const Parser& p) {
  const Token* next = p.token_at_offset(1);
  if (next == nullptr) return false;
  switch (next->token_type) {
    case TokenType::If:
    case TokenType::Case:
    case TokenType::For:
      return true;
    default:
      return word_equal(next->text(), "LOOP") || word_equal(next->text(), "WHILE") ||
             word_equal(next->text(), "REPEAT");
  }
}

// Consumes the keyword (when a token is left), then the command fallback.
Result<Expression> consumed_command(Parser& p) {
  p.bump();
  return parse_command_statement(p);
}

// Statement words of SQL engines that no statement reader models, in every
// dialect (a dialect's own are its `command_words`).
constexpr std::array<std::string_view, 12> kStatementWords{"CLOSE",    "FLUSH",   "ANALYSE", "CHECKPOINT",
                                                           "DISCARD",  "REINDEX", "LISTEN",  "NOTIFY",
                                                           "UNLISTEN", "FETCH",   "MOVE",    "SAVEPOINT"};

// The word is one a statement of the dialect opens with.
bool known_statement_word(const Parser& p, std::string_view word) {
  for (std::string_view w : kStatementWords) {
    if (word_equal(word, w)) return true;
  }
  return statement_rules(p).command_words.contains(word);
}

// The statement opened with a plain word, the expression read is that word
// alone as a column, and a bare name follows (CLOSE c, FLUSH LOGS, ECT a):
// no column with an alias. Also false for a lone word.
bool word_then_name(const Parser& p, std::size_t start, const Expression& e) {
  if (p.position != start + 1 || p.tokens[start].token_type != TokenType::Var) return false;
  const auto* column = e.get_if<Kind::Column>();
  if (!column || column->table) return false;
  return p.check(TokenType::Var) || (p.current() && p.check_keyword_usable_as_name());
}

Result<Expression> parse_expression_statement(Parser& p, std::size_t start) {
  std::vector<std::string> leading;
  if (const Token* t = p.current(); t && t->token_type != TokenType::Eof) leading = t->comments();
  TW_TRY(Expression e, parse_expression_stacked(p));
  if (word_then_name(p, start, e)) {
    // A statement word (CLOSE c, FLUSH LOGS, ANALYSE t) opens a statement
    // outside the grammar, kept as its text; so does any word where a
    // statement may be a bare expression. Elsewhere a word no statement
    // opens with (ECT a, cut off from SELECT) is no statement at all.
    if (!known_statement_word(p, p.tokens[start].text()) && !statement_rules(p).bare_expression_statements) {
      return p.error_at_current("Invalid expression / Unexpected token");
    }
    p.position = start;
    return collect_raw_statement_text(p, start);
  }
  std::vector<std::string> trailing = p.previous_trailing_comments();
  if (p.check(TokenType::As) || p.check(TokenType::Alias)) {
    const Token& kw = *p.current();
    std::string keyword =
        p.source ? p.source_text_between(kw.span.start, kw.span.end) : std::string(kw.text());
    p.bump();
    ast::Alias a;
    a.this_ = std::move(e);
    a.alias_explicit_as = true;
    a.alias_keyword = std::move(keyword);
    a.pre_alias_comments = std::move(trailing);
    if (p.match(TokenType::LParen)) {
      for (;;) {
        TW_TRY(ast::Identifier name, expect_identifier(p));
        a.column_aliases.push_back(std::move(name));
        if (!p.match(TokenType::Comma)) break;
      }
      TW_CHECK(p.expect(TokenType::RParen));
      a.trailing_comments = p.previous_trailing_comments();
      return Expression::make<Kind::Alias>(std::move(a));
    }
    TW_TRY(a.alias, expect_identifier(p));
    a.trailing_comments = p.previous_trailing_comments();
    for (auto& c : leading) a.trailing_comments.push_back(std::move(c));
    return Expression::make<Kind::Alias>(std::move(a));
  }
  if (p.check(TokenType::Var) || (p.current() && p.check_keyword_usable_as_name())) {
    TW_TRY(std::string name, p.next_token_text());
    ast::Alias a;
    a.this_ = std::move(e);
    a.alias = make_identifier(std::move(name));
    a.pre_alias_comments = std::move(trailing);
    a.trailing_comments = p.previous_trailing_comments();
    return Expression::make<Kind::Alias>(std::move(a));
  }
  if (!trailing.empty()) {
    if (e.is(Kind::Literal) || e.is(Kind::Boolean) || e.is(Kind::Null)) {
      ast::Annotated annotated;
      annotated.this_ = std::move(e);
      annotated.trailing_comments = std::move(trailing);
      return Expression::make<Kind::Annotated>(std::move(annotated));
    }
    return e;
  }
  if (!leading.empty()) {
    ast::Annotated annotated;
    annotated.this_ = std::move(e);
    annotated.trailing_comments = std::move(leading);
    return Expression::make<Kind::Annotated>(std::move(annotated));
  }
  return e;
}

// Statements whose reader lives in another area and is not in place yet are
// kept as their statement text, so that nothing of them is lost.
Result<Expression> held_as_text(Parser& p, std::size_t start) { return collect_raw_statement_text(p, start); }

// A `Var` word statement; none when no row claims the word.
Result<std::optional<Expression>> parse_word_statement(Parser& p, std::size_t start) {
  using Opt = std::optional<Expression>;
  const ParserFeatures& f = p.features();
  const bool raw = f.raw_statement_fallback;
  auto wrap = [](Result<Expression> r) -> Result<Opt> {
    if (!r.ok()) return std::move(r).error();
    return Opt(std::move(r).value());
  };
  const std::string_view w = p.peek_text();
  auto is = [w](std::string_view word) { return word_equal(w, word); };
  if (is("RM") || is("REMOVE")) return wrap(parse_remove(p));
  if (is("CALL")) return wrap(parse_call(p));
  if (is("OPEN")) return wrap(consumed_command(p));
  if (is("EXCHANGE") && raw) return wrap(held_as_text(p, start));
  if (is("EXPLAIN")) return wrap(raw ? held_as_text(p, start) : parse_describe(p));
  if (is("LOCK") || is("UNLOCK")) return wrap(consumed_command(p));
  if (is("ANALYZE")) {
    p.bump();
    return wrap(parse_analyze(p));
  }
  if (is("PRINT")) return wrap(raw ? held_as_text(p, start) : consumed_command(p));
  if (is("WAITFOR") || is("BULK")) return wrap(consumed_command(p));
  if (is("RENAME") && raw) return wrap(held_as_text(p, start));
  if (is("OPTIMIZE")) {
    if (f.optimize_command) return wrap(consumed_command(p));
    if (raw) return wrap(held_as_text(p, start));
  }
  if (is("EXISTS") && raw) return wrap(held_as_text(p, start));
  if (is("ATTACH")) {
    if (raw) return wrap(held_as_text(p, start));
    p.bump();
    return wrap(parse_attach_detach(p, true));
  }
  if (is("UNDROP")) {
    if (raw) return wrap(held_as_text(p, start));
    if (f.undrop_and_scripting_blocks) {
      p.bump();
      return wrap(parse_undrop(p));
    }
  }
  if (is("DETACH")) {
    if (raw) return wrap(held_as_text(p, start));
    p.bump();
    return wrap(parse_attach_detach(p, false));
  }
  if (is("RESTORE")) {
    if (raw) return wrap(held_as_text(p, start));
    p.bump();
    return wrap(parse_keyword_and_rest_command(p));
  }
  if (is("BACKUP") && raw) return wrap(held_as_text(p, start));
  if (is("VACUUM") || is("LIST") || is("LS")) {
    p.bump();
    return wrap(parse_keyword_and_rest_command(p));
  }
  if (is("INSTALL")) {
    p.bump();
    return wrap(parse_install(p, false));
  }
  if (is("FORCE")) {
    p.bump();
    return wrap(parse_force(p));
  }
  if (is("SUMMARIZE")) {
    p.bump();
    return wrap(parse_summarize(p));
  }
  if (is("RESET")) {
    if (p.check_text_seq({"RESET", "SESSION", "AUTHORIZATION"})) return wrap(held_as_text(p, start));
    p.bump();
    return wrap(parse_keyword_and_rest_command(p));
  }
  if (is("PIVOT_WIDER")) {
    p.bump();
    return wrap(parse_pivot_statement(p, false));
  }
  if (is("LOOP") || is("REPEAT") || is("WHILE")) return wrap(consumed_command(p));
  if (is("UNLOAD")) return wrap(parse_unload(p));
  if (is("EXPORT")) return wrap(parse_export_data(p));
  if (is("DEALLOCATE")) return wrap(parse_deallocate(p));
  return Opt();
}

}  // namespace

Result<Expression> parse_keyword_statement(Parser& p) {
  const std::size_t start = p.position;
  const ParserFeatures& f = p.features();
  const bool raw = f.raw_statement_fallback;
  if (f.upsert_and_table_store_statements && p.check_identifier("UPSERT")) return parse_upsert(p);
  if (opens_account_statement(p)) return parse_account_statement(p);

  // Statement keywords that the main statement readers own.
  switch (p.peek_type()) {
    case TokenType::Alter:
      if (raw && p.check_next(TokenType::Table) && statement_contains_update(p, start))
        return held_as_text(p, start);
      if (raw && p.check_next_identifier("USER")) return held_as_text(p, start);
      return parse_alter(p);
    case TokenType::Create: {
      if (f.pipeline_statements && is_auto_cdc_flow(p)) return parse_rest_as_command(p);
      if (raw && p.check_next_identifier("USER")) return held_as_text(p, start);
      // Tables, views, types and tasks have their own readers; every other
      // object kind goes through the CREATE dispatch.
      TW_TRY(auto table_ddl, parse_ddl_statement_opt(p));
      if (table_ddl) return std::move(*table_ddl);
      return parse_create(p);
    }
    case TokenType::Delete:
      return parse_delete(p);
    case TokenType::Drop:
      return parse_drop(p);
    case TokenType::Insert:
      return parse_insert(p);
    case TokenType::Replace:
      return parse_replace(p, start);
    case TokenType::Update:
      return parse_update(p);
    default:
      break;
  }

  // Dialect openings that a generic keyword would otherwise claim.
  if (f.split_and_flashback_table) {
    if (p.check_identifier("SPLIT")) return parse_split_table(p);
    if (p.check_identifier("FLASHBACK")) return parse_flashback_table(p);
  }
  if (f.pipeline_statements && starts_pipeline_statement(p)) return parse_rest_as_command(p);

  switch (p.peek_type()) {
    case TokenType::Settings:
    case TokenType::System:
    case TokenType::Check:
      if (raw) return held_as_text(p, start);
      break;
    case TokenType::Desc:
    case TokenType::Describe:
      if (raw) return held_as_text(p, start);
      return parse_describe(p);
    case TokenType::Unpivot:
    case TokenType::Pivot: {
      const bool unpivot = p.check(TokenType::Unpivot);
      p.bump();
      return parse_pivot_statement(p, unpivot);
    }
    case TokenType::Truncate:
      if (p.check_next(TokenType::LParen)) return parse_expression_stacked(p);
      return parse_truncate(p);
    case TokenType::Revoke:
      if (raw) return held_as_text(p, start);
      return parse_revoke(p);
    case TokenType::Load:
      return parse_load_data(p);
    case TokenType::Using:
      return parse_rest_as_command(p);
    case TokenType::Exists:
      if (raw && p.token_at_offset(1) != nullptr && !p.check_next(TokenType::LParen)) {
        return held_as_text(p, start);
      }
      break;
    case TokenType::Merge:
      p.bump();
      return parse_merge(p);
    case TokenType::Set:
      if (raw) return held_as_text(p, start);
      return parse_set_statement(p);
    case TokenType::For:
      p.bump();
      return parse_for_in(p);
    case TokenType::Refresh:
      p.bump();
      return parse_refresh(p);
    case TokenType::Copy:
      return parse_copy(p);
    case TokenType::End:
      if (ends_procedural_block(p)) return held_as_text(p, start);
      if (f.end_is_commit) return parse_end_statement(p);
      p.bump();
      return make_command("END");
    case TokenType::Prepare:
      return parse_prepare(p);
    case TokenType::Lock:
      if (f.locking_database_and_query_band) return parse_locking_statement(p);
      break;
    case TokenType::Pragma:
      return parse_pragma(p);
    case TokenType::Commit:
      return parse_commit(p);
    case TokenType::Begin:
      return parse_begin(p);
    case TokenType::Command:
      return consumed_command(p);
    case TokenType::Put:
      return parse_put(p);
    case TokenType::Grant:
      if (raw) return held_as_text(p, start);
      return parse_grant(p);
    case TokenType::Show:
      if (f.engine_codec_and_projection_ddl) return held_as_text(p, start);
      return parse_show_statement(p);
    case TokenType::Declare:
      if (f.undrop_and_scripting_blocks && declare_has_begin(p)) return parse_block_as_command(p);
      {
        TW_TRY(auto declared, parse_ddl_statement_opt(p));
        if (declared) return std::move(*declared);
      }
      return held_as_text(p, start);
    case TokenType::Rename:
      if (f.rename_command) return consumed_command(p);
      if (f.rename_table_statement && p.check_next(TokenType::Table))
        return parse_rename_table_statement(p, start);
      break;
    case TokenType::Cache:
      return parse_cache_table(p);
    case TokenType::Comment:
      if (p.check_next(TokenType::On) || p.check_next(TokenType::If)) return parse_comment_on_statement(p);
      return held_as_text(p, start);
    case TokenType::Rollback:
      return parse_rollback(p);
    case TokenType::Execute:
      if (raw) return held_as_text(p, start);
      if (const Token* next = p.token_at_offset(1); next && word_equal(next->text(), "IMMEDIATE")) {
        return consumed_command(p);
      }
      return parse_execute(p);
    case TokenType::Get:
      if (p.check_next(TokenType::LParen)) break;
      return parse_get_command(p);
    case TokenType::Values:
      if (p.check_next(TokenType::LParen) || p.check_next(TokenType::String) ||
          p.check_next(TokenType::Number)) {
        return parse_values(p, true);
      }
      return parse_expression_stacked(p);
    case TokenType::Kill:
      if (raw) return held_as_text(p, start);
      return parse_kill(p);
    case TokenType::Uncache:
      return parse_uncache_table(p);
    case TokenType::Start:
      return parse_start_transaction(p);
    case TokenType::Use:
      if (raw) return held_as_text(p, start);
      return parse_use(p);
    case TokenType::Database:
      if (f.locking_database_and_query_band) {
        p.bump();
        // A quoted name stays quoted.
        ast::Use use;
        TW_TRY(use.this_, expect_identifier(p));
        return Expression::make<Kind::Use>(std::move(use));
      }
      break;
    case TokenType::Var: {
      TW_TRY(auto word, parse_word_statement(p, start));
      if (word) return std::move(*word);
      break;
    }
    default:
      break;
  }
  // Statements that an expression reading would take for a column, an alias
  // or a call.
  if (opens_with_command_word(p) || procedural_if(p)) return held_as_text(p, start);
  return parse_expression_statement(p, start);
}

}  // namespace tarnwick
