// DESCRIBE, DESC and EXPLAIN.
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/statement_rules.h"
#include "parser/expressions/expressions.h"
#include "parser/statements/internal.h"

namespace tarnwick::statements_detail {

namespace {

// The PostgreSQL-family EXPLAIN ( option [value], ... ) list; gives whether
// ANALYZE was switched on, and sets `others` when the list holds an option
// besides ANALYZE.
Result<bool> read_explain_options(Parser& p, bool& others) {
  // Steps over the "(" that the caller has already tested for. An option with no comma after it
  // ends the loop, so the expect below refuses whatever stands there instead of ")".
  p.bump();
  bool analyze = false;
  while (!p.at_end() && !p.check(TokenType::RParen) && !p.check(TokenType::Eof)) {
    TW_TRY(const Token* option, p.advance());
    const std::string name = ascii_upper(option->text());
    std::optional<std::string> value;
    // A comma or ")" right after the option name means it has no value. Anything else is taken as
    // a value of exactly one token, so COSTS OFF gives the name COSTS and the value OFF.
    if (!p.check(TokenType::RParen) && !p.check(TokenType::Comma)) {
      TW_TRY(const Token* v, p.advance());
      value = ascii_upper(v->text());
    }
    if (name == "ANALYZE") {
      // A bare ANALYZE switches it on, and a value other than 1, ON or TRUE (in either case, since
      // the text was upper-cased) switches it off. The last one written wins: (ANALYZE, ANALYZE
      // OFF) gives false.
      analyze = !value || *value == "1" || *value == "ON" || *value == "TRUE";
    } else {
      others = true;
    }
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return analyze;
}

// An object-kind word before the described name, taken by its text whatever
// its token type (SCHEMA and WAREHOUSE are keywords), and only when a name
// follows it: DESCRIBE schema alone describes a table named schema.
bool match_kind_word(Parser& p, std::string_view word) {
  if (!p.check_text(word)) return false;
  const TokenType next = p.peek_type_at(1);
  // A dot makes the word the first part of a qualified name. In DESCRIBE schema.t nothing is
  // consumed here, so the table reader still sees schema.t whole.
  if (next == TokenType::Eof || next == TokenType::Semicolon || next == TokenType::Dot) return false;
  p.bump();
  return true;
}

// Looks past the run of opening parentheses without moving the cursor, so ((SELECT 1)) is
// recognised by its SELECT. The lookahead stops after 100 of them; the token then examined is
// still "(" if the run goes on, and the answer is false.
bool parenthesised_query_follows(const Parser& p) {
  std::size_t i = p.position;
  std::size_t run = 0;
  while (i < p.tokens.size() && p.tokens[i].token_type == TokenType::LParen && run < 100) {
    ++i;
    ++run;
  }
  if (i >= p.tokens.size()) return false;
  const TokenType t = p.tokens[i].token_type;
  return t == TokenType::Select || t == TokenType::With;
}

}  // namespace

// Reads the pieces in one fixed order: style word, object kind, target, parameter types,
// PARTITION, column, AS JSON, properties. An optional piece that is absent consumes nothing, and
// tokens that no piece accepts are left for the caller.
Result<Expression> parse_describe(Parser& p) {
  const bool keyword = p.check(TokenType::Describe) || p.check(TokenType::Desc) ||
                       (p.check(TokenType::Var) && word_equal(p.peek_text(), "EXPLAIN"));
  if (!keyword) return p.error_at_current("Expected DESCRIBE, DESC, or EXPLAIN");
  // DESCRIBE and DESC have token types of their own while EXPLAIN comes as a plain word, so the
  // type alone tells them apart. It must be tested before the keyword is consumed.
  const bool explain = p.check(TokenType::Var);
  // Kept so that the raw-text fallback below can go back to the keyword after the option list has
  // been consumed.
  const std::size_t start = p.position;
  TW_TRY(const Token* kw, p.advance());
  ast::Describe d;
  d.leading_comments = kw->comments();
  // Oracle's EXPLAIN PLAN FOR query: the plan of the query, as EXPLAIN's.
  if (explain && p.check_identifier("PLAN") && p.peek_type_at(1) == TokenType::For) {
    p.bump();
    p.bump();
  }
  bool analyze = false;
  if (explain && p.features().explain_options && p.check(TokenType::LParen)) {
    // The "(" may open the explained query instead of options. EXPLAIN (SELECT 1) leaves the
    // parenthesis for the target, while EXPLAIN (ANALYZE) SELECT 1 goes on to read the list.
    const TokenType next = p.peek_type_at(1);
    if (next != TokenType::Select && next != TokenType::Values && next != TokenType::With &&
        next != TokenType::LParen && next != TokenType::Table) {
      bool others = false;
      TW_TRY(analyze, read_explain_options(p, others));
      // Options the node has no place for (VERBOSE, COSTS OFF, ...): the
      // statement is kept as written rather than without them.
      if (others) return collect_raw_statement_text(p, start);
    }
  }
  if (p.match_identifier("EXTENDED")) {
    d.extended = true;
  } else if (p.match_identifier("FORMATTED")) {
    d.formatted = true;
  } else if (p.match_identifier("ANALYZE")) {
    d.style = "ANALYZE";
  } else if (p.check_identifier("HISTORY") && !p.check_next(TokenType::Dot)) {
    // The dot test above keeps DESCRIBE history.t a table in a schema called history; the same
    // holds for DETAIL.
    p.bump();
    d.style = "HISTORY";
  } else if (p.check_identifier("DETAIL") && !p.check_next(TokenType::Dot)) {
    p.bump();
    d.style = "DETAIL";
  }
  // The option list only fills in a style that no style word has set, so a word written after the
  // list takes precedence.
  if (!d.style && analyze) d.style = "ANALYZE";
  if (p.match_identifier("SEMANTIC")) {
    d.kind = p.match(TokenType::View) ? "SEMANTIC VIEW" : "SEMANTIC";
  } else if (p.match(TokenType::Table)) {
    d.kind = "TABLE";
  } else if (p.match(TokenType::View)) {
    d.kind = "VIEW";
  } else if (match_kind_word(p, "DATABASE")) {
    // From here down to INTEGRATION the kind is set only when a name follows the word; otherwise
    // the word itself becomes the described name and the kind stays unset.
    d.kind = "DATABASE";
  } else if (match_kind_word(p, "SCHEMA")) {
    d.kind = "SCHEMA";
  } else if (match_kind_word(p, "WAREHOUSE")) {
    d.kind = "WAREHOUSE";
  } else if (match_kind_word(p, "SEQUENCE")) {
    d.kind = "SEQUENCE";
  } else if (match_kind_word(p, "SHARE")) {
    d.kind = "SHARE";
  } else if (match_kind_word(p, "PIPE")) {
    d.kind = "PIPE";
  } else if (match_kind_word(p, "STAGE")) {
    d.kind = "STAGE";
  } else if (match_kind_word(p, "STREAM")) {
    d.kind = "STREAM";
  } else if (match_kind_word(p, "TASK")) {
    d.kind = "TASK";
  } else if (match_kind_word(p, "USER")) {
    d.kind = "USER";
  } else if (match_kind_word(p, "INTEGRATION")) {
    d.kind = "INTEGRATION";
  } else if (p.match(TokenType::Function)) {
    d.kind = "FUNCTION";
    // DESC FUNCTION EXTENDED name: the word before a name is no name.
    if (!d.extended && p.check_identifier("EXTENDED")) {
      // A "(" is excluded too: in DESC FUNCTION extended(INT) the word is the function's own name.
      const TokenType next = p.peek_type_at(1);
      if (next != TokenType::Eof && next != TokenType::Semicolon && next != TokenType::Dot &&
          next != TokenType::LParen) {
        p.bump();
        d.extended = true;
      }
    }
  } else if (p.match(TokenType::Procedure)) {
    d.kind = "PROCEDURE";
  } else if (p.match(TokenType::Input)) {
    d.kind = "INPUT";
  } else if (p.match(TokenType::Output)) {
    d.kind = "OUTPUT";
  }
  if ((p.check(TokenType::LParen) && parenthesised_query_follows(p)) || p.check(TokenType::Select) ||
      p.check(TokenType::With)) {
    // A query target is read as a full statement. A parenthesis that does not lead to SELECT or
    // WITH falls to the table reader below.
    TW_TRY(d.target, parse_statement(p));
  } else {
    TW_TRY(ast::TableRef table, parse_table_ref(p));
    d.target = Expression::make<Kind::Table>(std::move(table));
  }
  if ((d.kind == "FUNCTION" || d.kind == "PROCEDURE") && p.match(TokenType::LParen)) {
    if (!p.check(TokenType::RParen)) {
      for (;;) {
        std::string param;
        // Commas split the list only at depth 0. The tokens of one type are joined by spaces, so
        // (number(10, 2), varchar) gives two entries, NUMBER ( 10 , 2 ) and VARCHAR.
        int depth = 0;
        while (!p.at_end() && !p.check(TokenType::Eof)) {
          const TokenType t = p.peek_type();
          // Tested before the depth is changed, so the ")" that closes the whole list is neither
          // counted nor consumed and is left for the expect below.
          if (depth == 0 && (t == TokenType::Comma || t == TokenType::RParen)) break;
          if (t == TokenType::LParen) ++depth;
          if (t == TokenType::RParen) --depth;
          if (!param.empty()) param += ' ';
          param += p.peek_text();
          p.bump();
        }
        d.params.push_back(ascii_upper(trim_unicode_space(param)));
        if (!p.match(TokenType::Comma)) break;
      }
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  if (p.match(TokenType::Partition)) {
    TW_CHECK(p.expect(TokenType::LParen));
    ast::Partition part;
    for (;;) {
      TW_TRY(Expression first, parse_not(p));
      TW_TRY(Expression item, parse_and(p, std::move(first)));
      part.expressions.push_back(std::move(item));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
    d.partition = Expression::make<Kind::Partition>(std::move(part));
  }
  // DESCRIBE t c (a column), DESCRIBE t 'a%' (MySQL's pattern of columns);
  // a word before "=" is a property.
  if ((!d.kind || *d.kind == "TABLE") && d.target.is(Kind::Table) && statement_rules(p).describe_column &&
      !p.at_end() && p.peek_type_at(1) != TokenType::Eq) {
    // A string is kept as a literal, the pattern form. A word is read as an expression and must
    // turn out to be a column or a dotted name; another kind of expression is refused.
    if (p.check(TokenType::String)) {
      TW_TRY(std::string pattern, p.expect_string());
      d.column = make_string_literal(std::move(pattern));
    } else if (p.check(TokenType::Var) || p.check(TokenType::Identifier) || p.check_non_reserved()) {
      TW_TRY(Expression column, parse_primary_guarded(p));
      if (!column.is(Kind::Column) && !column.is(Kind::Dot))
        return p.error_at_current("Expected a column name after the table of DESCRIBE");
      d.column = std::move(column);
    }
  }
  if (p.check(TokenType::As)) {
    const Token* next = p.token_at_offset(1);
    if (next != nullptr && word_equal(next->text(), "JSON")) {
      // Both tokens are skipped together once JSON is confirmed. An AS before another word stays
      // unread.
      p.position += 2;
      d.as_json = true;
    }
  }
  for (;;) {
    if (p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::Eof)) break;
    if (!p.check(TokenType::Var) && !p.check(TokenType::Type) && !p.check_non_reserved()) break;
    // Only a word before "=" is a property: any other word is left for the
    // statement's end to refuse, never taken and lost.
    if (p.peek_type_at(1) != TokenType::Eq) break;
    std::string name = ascii_lower(p.peek_text());
    p.bump();
    p.bump();
    // A property cut off after its "=" is an error, checked before the value's text is read. The
    // value is a single token and keeps its case, while the name is lower-cased: Key = Val is
    // stored as key and Val.
    if (p.at_end() || p.check(TokenType::Eof)) return p.end_of_input_error();
    std::string value(p.peek_text());
    p.bump();
    d.properties.emplace_back(std::move(name), std::move(value));
  }
  return Expression::make<Kind::Describe>(std::move(d));
}

}  // namespace tarnwick::statements_detail
