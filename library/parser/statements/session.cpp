// Session statements: SET in its dialect forms, ALTER SESSION, the
// transaction statements (BEGIN, COMMIT, END, ROLLBACK, START TRANSACTION),
// PREPARE and USE.
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/joined_name.h"
#include "parser/ddl/raw_text.h"
#include "parser/statements/internal.h"
#include "parser/statements/statements.h"
#include "parser/types/data_types.h"
#include "text.h"

namespace tarnwick::statements_detail {

namespace {

// Turns session and transaction statements into nodes. SET tries its fixed phrases first and hands
// what is left to a general item list; most forms end as a SetStatement whose items hold names,
// and often values, as Identifier nodes. ALTER SESSION has its own item reader, which puts the
// cursor back when the input does not fit. The transaction readers share the helpers for the
// optional keyword, the modes and AND CHAIN, and BEGIN looks at the next token to choose between a
// transaction and a block. PREPARE and USE consume their keyword and then read their own grammar.
bool at_statement_end(const Parser& p) {
  return p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::Eof);
}

// Serves as a holder of plain text as well as of names: SESSION AUTHORIZATION or a joined list of
// modes goes into one identifier, blanks and commas included. Code that must keep quotes builds
// the Identifier itself and sets quoted.
Expression identifier_node(std::string name) {
  return Expression::make<Kind::Identifier>(make_identifier(std::move(name)));
}

// "Unexpected end of input" at the last token.
Error end_of_input(const Parser& p) { return p.end_of_input_error(); }

// DEFAULT or a guarded primary (the value of CHARACTER SET and NAMES).
Result<Expression> default_or_primary(Parser& p) {
  if (p.match(TokenType::Default)) return identifier_node("DEFAULT");
  return parse_primary_guarded(p);
}

// parse_set_items sets no_equals when the value follows the name without a sign, as in SET x 5.
// kind holds a scope word such as GLOBAL, or nothing.
ast::SetItem set_item(Expression name, Expression value, std::optional<std::string> kind, bool no_equals) {
  ast::SetItem item;
  item.name = std::move(name);
  item.value_ = std::move(value);
  item.kind = std::move(kind);
  item.no_equals = no_equals;
  return item;
}

Expression one_item_statement(ast::SetItem item) {
  ast::SetStatement s;
  s.items.push_back(std::move(item));
  return Expression::make<Kind::SetStatement>(std::move(s));
}

// A name token: an identifier, quoted identifier or variable, or a keyword
// that may serve as a name here.
bool check_name_like(const Parser& p) {
  // Guards the peek below against a cursor past the last token.
  if (p.at_end()) return false;
  return is_identifier_like_token(p.peek_type()) || p.check_identifier_like();
}

// The text of a name token, consumed; fails at an Eof token.
Result<std::string> take_name_text(Parser& p) {
  if (p.check(TokenType::Eof)) return end_of_input(p);
  TW_TRY(std::string text, p.next_token_text());
  return text;
}

// A name token as an `Identifier` node; a quoted name stays quoted.
Result<Expression> take_name(Parser& p) {
  // Noted before take_name_text moves the cursor; afterwards the token type would be that of the
  // next token.
  const bool quoted = p.check(TokenType::QuotedIdentifier);
  TW_TRY(std::string text, take_name_text(p));
  ast::Identifier id = make_identifier(std::move(text));
  id.quoted = quoted;
  return Expression::make<Kind::Identifier>(std::move(id));
}

// Groups of name words separated by commas, each group joined by blanks,
// the groups joined by ", "; `extra` admits ONLY and REPEATABLE too.
Result<std::vector<std::string>> read_word_groups(Parser& p, bool extra) {
  std::vector<std::string> groups;
  for (;;) {
    std::string group;
    // ISOLATION LEVEL SERIALIZABLE, READ ONLY read with extra gives two groups, the first of three
    // words and the second of two. The inner break keeps a comma or semicolon out of a group even
    // if the name test admits it.
    while (check_name_like(p) || (extra && (p.check(TokenType::Only) || p.check(TokenType::Repeatable)))) {
      if (p.check(TokenType::Comma) || p.check(TokenType::Semicolon)) break;
      TW_TRY(std::string word, take_name_text(p));
      if (!group.empty()) group += ' ';
      group += word;
    }
    // Empty groups are dropped, so a stray comma adds nothing; join_groups relies on this when it
    // places its separators by testing for empty output.
    if (!group.empty()) groups.push_back(std::move(group));
    if (!p.check(TokenType::Comma)) break;
    p.bump();
  }
  return groups;
}

std::string join_groups(const std::vector<std::string>& groups) {
  std::string out;
  for (const auto& g : groups) {
    if (!out.empty()) out += ", ";
    out += g;
  }
  return out;
}

// ON is a keyword token, while OFF is recognised by its text.
bool check_on_or_off(const Parser& p) { return p.check(TokenType::On) || p.check_text("OFF"); }

// Extends name for as long as a dot follows: with name a and the tokens .b.c ahead it returns
// a.b.c. The part after a dot may be a token of whatever type, written as token_sql gives it; a
// dot with nothing after it is an error.
Result<std::string> read_dotted_parts(Parser& p, std::string name) {
  while (p.check(TokenType::Dot)) {
    p.bump();
    if (p.at_end() || p.check(TokenType::Eof)) return end_of_input(p);
    name += '.';
    // A quoted part is held between double quotes whatever the dialect's
    // quotes; the writer quotes it by the target's rules.
    if (p.check(TokenType::QuotedIdentifier)) {
      append_quoted_text(name, p.peek_text(), '"');
    } else {
      name += token_sql(p, *p.current());
    }
    p.bump();
  }
  return name;
}

// The dashes of a configuration key (final-merge in
// tez.runtime.enable.final-merge.in.output), where the key is a word of its
// own: each "-" written between two words with no space about it joins them
// into the name.
Result<std::string> read_dashed_parts(Parser& p, std::string name) {
  // The bounds on position make sure that both neighbours of the dash exist before they are read
  // below.
  while (p.check(TokenType::Dash) && p.position > 0 && p.position + 1 < p.tokens.size()) {
    const Token& before = p.tokens[p.position - 1];
    const Token& dash = p.tokens[p.position];
    const Token& after = p.tokens[p.position + 1];
    // Adjacent spans mean no space on either side: final-merge is joined, while in a - b the dash
    // stays unread and is left to whatever parses the value.
    if (before.span.end != dash.span.start || dash.span.end != after.span.start) break;
    // A word or a number, a keyword's text too (merge): no operator, string
    // or quoted name.
    const std::string_view word = after.text();
    // The test for an empty word has to precede word.front(), which must not be called on an empty
    // view.
    if (after.token_type == TokenType::String || after.token_type == TokenType::QuotedIdentifier ||
        word.empty() || !(is_ascii_alnum(word.front()) || word.front() == '_'))
      break;
    p.position += 2;
    name += '-';
    name += after.text();
    // The word after a dash may carry dotted parts of its own. For final-merge.in.output this call
    // adds .in.output, and the loop then looks for another dash.
    TW_TRY(name, read_dotted_parts(p, std::move(name)));
  }
  return name;
}

Result<std::string> read_colon_parts(Parser& p, std::string name) {
  while (p.check(TokenType::Colon)) {
    // A colon directly before an equals sign is not taken into the name; in a:b:c = 1 both colons
    // are, which gives a:b:c.
    if (p.check_next(TokenType::Eq)) break;
    p.bump();
    if (p.at_end() || p.check(TokenType::Eof)) return end_of_input(p);
    name += ':';
    name += token_sql(p, *p.current());
    p.bump();
  }
  return name;
}

// Entered past the word QUERY_BAND. After the value, UPDATE, FOR and the scope are each optional.
// The text 'k=v;' UPDATE FOR SESSION VOLATILE gives a string, the update flag and the scope
// SESSION VOLATILE.
Result<Expression> parse_query_band(Parser& p) {
  TW_CHECK(p.expect(TokenType::Eq));
  ast::QueryBand q;
  if (p.match_identifier("NONE")) {
    q.this_ = make_var("NONE");
  } else if (p.check(TokenType::String)) {
    TW_TRY(std::string text, p.expect_string());
    q.this_ = make_string_literal(std::move(text));
  } else {
    TW_TRY(q.this_, parse_primary_guarded(p));
  }
  if (p.match(TokenType::Update) || p.match_identifier("UPDATE")) q.update = make_boolean(true);
  p.match(TokenType::For);
  if (p.match(TokenType::Session) || p.match_identifier("SESSION")) {
    // VOLATILE right after SESSION is folded into the one scope word; standing alone it is a scope
    // of its own, handled below.
    q.scope = make_var(p.match_identifier("VOLATILE") ? "SESSION VOLATILE" : "SESSION");
  } else if (p.match(TokenType::Transaction) || p.match_identifier("TRANSACTION")) {
    q.scope = make_var("TRANSACTION");
  } else if (p.match_identifier("VOLATILE")) {
    q.scope = make_var("VOLATILE");
  }
  return Expression::make<Kind::QueryBand>(std::move(q));
}

// The general SET item list.
Result<Expression> parse_set_items(Parser& p) {
  ast::SetStatement s;
  bool pending_variable = false;
  if (p.check(TokenType::Var) &&
      (word_equal(p.peek_text(), "VAR") || word_equal(p.peek_text(), "VARIABLE"))) {
    const Token* next = p.token_at_offset(1);
    // VAR or VARIABLE is a prefix only if something other than an assignment sign follows. In SET
    // VARIABLE x = 1 it is skipped and marks the item; in SET variable = 1 it is the name being
    // set and stays for the loop.
    if (next != nullptr && next->token_type != TokenType::Eq && next->token_type != TokenType::ColonEq &&
        next->token_type != TokenType::To) {
      p.bump();
      pending_variable = true;
    }
  }
  for (;;) {
    std::optional<std::string> kind;
    if (p.match_identifier("GLOBAL")) {
      kind = "GLOBAL";
    } else if (p.match(TokenType::Local)) {
      kind = "LOCAL";
    } else if (p.match_identifier("SESSION")) {
      kind = "SESSION";
    } else if (p.match_identifier("PERSIST")) {
      kind = "PERSIST";
    } else if (p.match_identifier("PERSIST_ONLY")) {
      kind = "PERSIST_ONLY";
    } else if (pending_variable) {
      kind = "VARIABLE";
      // Cleared once used, so in SET VARIABLE a = 1, b = 2 only the first item gets the kind.
      pending_variable = false;
    }
    // Returns from inside the loop, because commas after TRANSACTION separate its modes and not
    // further SET items. The modes are stored as one text, and a scope word read before it, such
    // as GLOBAL, becomes the kind.
    if (p.match(TokenType::Transaction)) {
      TW_TRY(std::vector<std::string> groups, read_word_groups(p, true));
      s.items.push_back(set_item(identifier_node("TRANSACTION"), identifier_node(join_groups(groups)),
                                 std::move(kind), false));
      return Expression::make<Kind::SetStatement>(std::move(s));
    }
    Expression name;
    // The sign and the name are separate tokens; they are put together again so that the item name
    // reads @x. The branch for two signs also takes dotted parts, as in @@global.x.
    if (p.match(TokenType::DAt)) {
      TW_TRY(std::string text, p.next_token_text());
      name = identifier_node("@" + text);
    } else if (p.match(TokenType::AtAt)) {
      TW_TRY(std::string text, p.next_token_text());
      TW_TRY(std::string dotted, read_dotted_parts(p, "@@" + text));
      name = identifier_node(std::move(dotted));
    } else if (p.match(TokenType::LParen)) {
      // A parenthesised list of targets becomes a Tuple, one token for each column name; the
      // assignment after it is read as for a single name.
      ast::Tuple tuple;
      for (;;) {
        if (p.at_end() || p.check(TokenType::Eof)) return end_of_input(p);
        tuple.expressions.push_back(make_column(std::string(p.peek_text())));
        p.bump();
        if (!p.match(TokenType::Comma)) break;
      }
      TW_CHECK(p.expect(TokenType::RParen));
      name = Expression::make<Kind::Tuple>(std::move(tuple));
    } else {
      const bool quoted = p.check(TokenType::QuotedIdentifier);
      TW_TRY(std::string text, p.next_token_text());
      // A quoted name standing alone keeps its quoting as a flag on the Identifier. With more
      // parts to come the name becomes one text, so "a".b is held with the quotes inside it.
      if (quoted && !p.check(TokenType::Dot) && !p.check(TokenType::Colon)) {
        ast::Identifier id = make_identifier(std::move(text));
        id.quoted = true;
        name = Expression::make<Kind::Identifier>(std::move(id));
      } else {
        // A quoted part of a longer name keeps its quotes in the text.
        if (quoted) text = quoted_text(text, '"');
        TW_TRY(std::string dotted, read_dotted_parts(p, std::move(text)));
        // Only dialects with this feature join dashes; elsewhere a dash after the name is left
        // unread here.
        if (p.features().set_dashed_names) {
          TW_TRY(dotted, read_dashed_parts(p, std::move(dotted)));
        }
        TW_TRY(std::string full, read_colon_parts(p, std::move(dotted)));
        name = identifier_node(std::move(full));
      }
    }
    Expression value;
    bool no_equals = false;
    if (at_statement_end(p) || p.check(TokenType::Comma)) {
      value = identifier_node("");
    } else if (p.check(TokenType::Eq) || p.check(TokenType::ColonEq) || p.check(TokenType::To)) {
      p.bump();
      // ON and OFF are taken as words before the expression reader can see them. The at_end test
      // protects the dereference of current().
      if (!p.at_end() && check_on_or_off(p)) {
        value = Expression::make<Kind::Identifier>(identifier_from_token(p, *p.current(), false));
        p.bump();
      } else if (p.match(TokenType::Default)) {
        value = identifier_node("DEFAULT");
      } else {
        TW_TRY(value, parse_expression_stacked(p));
      }
    } else if (check_on_or_off(p)) {
      TW_TRY(std::string word, p.next_token_text());
      // Without a sign the word becomes part of the name: SET NOCOUNT ON gives an item named
      // NOCOUNT ON.
      if (auto* id = name.get_if<Kind::Identifier>()) {
        name = identifier_node(id->name + " " + word);
      } else {
        name = identifier_node(std::move(word));
      }
      value = identifier_node("");
    } else {
      // What follows is neither a sign nor ON or OFF, so it is read as the value itself, and the
      // flag records that no sign stood between.
      TW_TRY(value, parse_expression_stacked(p));
      no_equals = true;
    }
    s.items.push_back(set_item(std::move(name), std::move(value), std::move(kind), no_equals));
    if (!p.match(TokenType::Comma)) break;
  }
  return Expression::make<Kind::SetStatement>(std::move(s));
}

// The modes of BEGIN and START TRANSACTION: groups of name words.
Result<std::optional<Expression>> read_modes(Parser& p) {
  TW_TRY(std::vector<std::string> groups, read_word_groups(p, false));
  // No words means no value at all, so modes stays unset rather than holding an empty name.
  if (groups.empty()) return std::optional<Expression>();
  return std::optional<Expression>(identifier_node(join_groups(groups)));
}

// TRANSACTION, else the word TRAN, else the word WORK.
bool match_transaction_keyword(Parser& p) {
  return p.match(TokenType::Transaction) || p.match_identifier("TRAN") || p.match_identifier("WORK");
}

// AND [NO] [CHAIN].
std::optional<Expression> read_chain(Parser& p) {
  // Three outcomes are kept apart: no AND gives nothing, AND CHAIN gives true, AND NO CHAIN gives
  // false.
  if (!p.match(TokenType::And)) return std::nullopt;
  const bool no = p.match(TokenType::No);
  p.match_identifier("CHAIN");
  return make_boolean(!no);
}

}  // namespace

Result<Expression> parse_set_statement(Parser& p) {
  // Kept so that the raw-text form below can go back and include the word SET.
  const std::size_t start = p.position;
  TW_CHECK(p.expect(TokenType::Set));
  // The outer optional says whether one of the phrases matched, the inner one holds the scope.
  // Plain SESSION AUTHORIZATION therefore gives a set outer value with an empty inner one. These
  // tests must run before parse_set_items, which would take LOCAL or SESSION as the scope of an
  // ordinary item.
  std::optional<std::optional<std::string>> authorization;
  if (p.match_text_seq({"LOCAL", "SESSION", "AUTHORIZATION"})) {
    authorization = std::optional<std::string>("LOCAL");
  } else if (p.match_text_seq({"SESSION", "SESSION", "AUTHORIZATION"})) {
    authorization = std::optional<std::string>("SESSION");
  } else if (p.match_text_seq({"SESSION", "AUTHORIZATION"})) {
    authorization = std::optional<std::string>();
  }
  if (authorization) {
    if (at_statement_end(p)) {
      return p.error_at_current("Expected user name or DEFAULT after SET SESSION AUTHORIZATION");
    }
    Expression value;
    if (p.match(TokenType::Default)) {
      value = identifier_node("DEFAULT");
    } else {
      TW_TRY(value, parse_primary_guarded(p));
    }
    return one_item_statement(set_item(identifier_node("SESSION AUTHORIZATION"), std::move(value),
                                       std::move(*authorization), true));
  }
  if (p.features().set_statistics_and_identity_insert) {
    if (p.check_identifier("STATISTICS")) {
      // SET STATISTICS is not broken into items; the cursor returns to SET and the statement is
      // kept as text.
      p.position = start;
      return collect_raw_statement_text(p, start);
    }
    if (p.match_identifier("IDENTITY_INSERT")) {
      TW_TRY(ast::TableRef table, parse_table_ref(p));
      if (p.at_end() || !check_on_or_off(p)) {
        return p.error_at_current("Expected ON or OFF after SET IDENTITY_INSERT table");
      }
      TW_TRY(std::string word, p.next_token_text());
      // The table and the upper-cased ON or OFF travel together as a two-part Tuple, the value of
      // one item named IDENTITY_INSERT.
      ast::Tuple tuple;
      tuple.expressions.push_back(Expression::make<Kind::Table>(std::move(table)));
      tuple.expressions.push_back(identifier_node(ascii_upper(word)));
      return one_item_statement(set_item(identifier_node("IDENTITY_INSERT"),
                                         Expression::make<Kind::Tuple>(std::move(tuple)), std::nullopt,
                                         true));
    }
  }
  // With the feature off, QUERY_BAND is not special and goes to the general item list like another
  // name.
  if (p.features().locking_database_and_query_band && p.match_identifier("QUERY_BAND"))
    return parse_query_band(p);
  if (p.match_identifier("CHARACTER")) {
    TW_CHECK(p.expect(TokenType::Set));
    TW_TRY(Expression value, default_or_primary(p));
    return one_item_statement(
        set_item(identifier_node("CHARACTER SET"), std::move(value), std::nullopt, false));
  }
  if (p.match_identifier("NAMES")) {
    TW_TRY(Expression value, default_or_primary(p));
    ast::SetStatement s;
    // The primary reader takes a following COLLATE as a postfix of the
    // charset; here it is the second item of the statement.
    std::optional<Expression> collation;
    if (auto* c = value.get_if<Kind::Collation>()) {
      // The way the collation was written decides its node: a quoted one becomes a string literal,
      // a double-quoted one a quoted identifier, and a bare word a column.
      if (c->quoted) {
        collation = make_string_literal(c->collation);
      } else if (c->double_quoted) {
        ast::Identifier id = make_identifier(c->collation);
        id.quoted = true;
        collation = Expression::make<Kind::Identifier>(std::move(id));
      } else {
        collation = make_column(c->collation);
      }
      // c points into value, so the charset is first moved out into a local and only then
      // assigned; the collation above is built earlier for the same reason, as c is no longer
      // usable after the assignment.
      Expression charset = std::move(c->this_);
      value = std::move(charset);
    }
    s.items.push_back(set_item(identifier_node("NAMES"), std::move(value), std::nullopt, false));
    if (collation) {
      s.items.push_back(set_item(identifier_node("COLLATE"), std::move(*collation), std::nullopt, false));
      return Expression::make<Kind::SetStatement>(std::move(s));
    }
    // COLLATE is a keyword token in most dialects, a plain word in others.
    if (p.match_identifier("COLLATE") || p.match(TokenType::Collate)) {
      TW_TRY(Expression collation, parse_primary_guarded(p));
      s.items.push_back(set_item(identifier_node("COLLATE"), std::move(collation), std::nullopt, false));
    }
    return Expression::make<Kind::SetStatement>(std::move(s));
  }
  return parse_set_items(p);
}

Result<std::optional<Expression>> parse_session_set_item(Parser& p) {
  using Opt = std::optional<Expression>;
  // Input that does not have the shape of an item returns empty with the cursor back here. Callers
  // must therefore not take an empty result as a sign of progress.
  const std::size_t saved = p.position;
  if (p.match_text_seq({"TRANSACTION"})) {
    return Opt(Expression::make<Kind::SetItem>(
        set_item(make_var("TRANSACTION"), Expression::unit(Kind::Null), std::nullopt, false)));
  }
  Expression name;
  if (p.check(TokenType::Var)) {
    name = make_var(std::string(p.peek_text()));
    p.bump();
  } else {
    auto primary = parse_primary_guarded(p);
    if (!primary.ok()) {
      // A guard failure is passed on as an error and not treated as a mismatch; otherwise reaching
      // the parser's limit would look like a missing item.
      if (primary.error().is_guard_failure()) return std::move(primary).error();
      p.position = saved;
      return Opt();
    }
    name = std::move(primary).value();
  }
  // The sign is required, unlike in the general SET list; without one the name just read is given
  // back too.
  if (!p.match_texts({"=", "TO", ":="})) {
    p.position = saved;
    return Opt();
  }
  Expression value;
  if (p.check(TokenType::String)) {
    TW_TRY(std::string text, p.expect_string());
    value = make_string_literal(std::move(text));
  } else if (p.match(TokenType::False)) {
    value = make_boolean(false);
  } else if (p.match(TokenType::True)) {
    value = make_boolean(true);
  } else {
    TW_TRY(auto id, parse_identifier_opt(p));
    if (id) {
      value = std::move(*id);
    } else if (p.check(TokenType::Var)) {
      value = make_var(std::string(p.peek_text()));
      p.bump();
    } else {
      // Last resort for the value: if no primary can be read either, the cursor returns to this
      // point and the value becomes Null, so the item itself survives.
      const std::size_t before = p.position;
      auto primary = parse_primary_guarded(p);
      if (primary.ok()) {
        value = std::move(primary).value();
      } else {
        if (primary.error().is_guard_failure()) return std::move(primary).error();
        p.position = before;
        value = Expression::unit(Kind::Null);
      }
    }
  }
  // Values shaped like names are reduced to plain words, so NLS_SORT = BINARY read as an
  // identifier or a column ends as Var BINARY. String and boolean values pass through untouched.
  if (auto* id = value.get_if<Kind::Identifier>()) {
    value = make_var(id->name);
  } else if (auto* col = value.get_if<Kind::Column>()) {
    value = make_var(col->name.name);
  }
  return Opt(
      Expression::make<Kind::SetItem>(set_item(std::move(name), std::move(value), std::nullopt, false)));
}

// Reads a comma-separated list after SET or UNSET. With neither word the result is empty and
// nothing is consumed, which leaves the caller free to try another form.
Result<std::optional<Expression>> parse_alter_session(Parser& p) {
  using Opt = std::optional<Expression>;
  ast::AlterSession a;
  if (p.match(TokenType::Set)) {
    for (;;) {
      TW_TRY(Opt item, parse_session_set_item(p));
      if (item) {
        // A session parameter's TRUE or FALSE is a word of the parameter
        // (SQL_TRACE = TRUE), not a boolean value a target without
        // booleans would write as 1.
        if (auto* set = item->get_if<Kind::SetItem>()) {
          if (const auto* flag = set->value_.get_if<Kind::Boolean>())
            set->value_ = make_var(flag->value_ ? "TRUE" : "FALSE");
        }
        a.expressions.push_back(std::move(*item));
      }
      if (!p.match(TokenType::Comma)) break;
    }
    return Opt(Expression::make<Kind::AlterSession>(std::move(a)));
  }
  if (p.match_text_seq({"UNSET"})) {
    for (;;) {
      TW_TRY(Opt item, parse_identifier_opt(p));
      if (item) a.expressions.push_back(std::move(*item));
      if (!p.match(TokenType::Comma)) break;
    }
    // For UNSET the expressions are bare names; this flag tells them from the SetItem nodes of the
    // SET form.
    a.unset = make_boolean(true);
    return Opt(Expression::make<Kind::AlterSession>(std::move(a)));
  }
  return Opt();
}

// ------------------------------------------------------------ transactions

Result<Expression> parse_begin(Parser& p) {
  TW_CHECK(p.expect(TokenType::Begin));
  // A bare BEGIN or one of the transaction words makes this a transaction. Whatever else follows
  // goes to parse_begin_block, which expects the cursor just past BEGIN, as it is here.
  const bool transaction_form = at_statement_end(p) || p.check(TokenType::Transaction) ||
                                p.check_identifier("TRAN") || p.check_identifier("WORK") ||
                                p.check_identifier("DEFERRED") || p.check_identifier("IMMEDIATE") ||
                                p.check_identifier("EXCLUSIVE");
  if (!transaction_form) return parse_begin_block(p);
  ast::Transaction t;
  std::optional<std::string> mode;
  if (p.match_identifier("DEFERRED") || p.match_identifier("IMMEDIATE") || p.match_identifier("EXCLUSIVE")) {
    // Taken from the token just matched, so the mode keeps the spelling of the input.
    mode = std::string(p.previous_token()->text());
  }
  bool keyword = false;
  if (match_transaction_keyword(p)) {
    keyword = true;
    // A name is looked for only after the keyword, and WITH is ruled out first so that it cannot
    // be read as one.
    if (!p.check(TokenType::With) && check_name_like(p)) {
      TW_TRY(t.this_, take_name(p));
    }
  }
  // The mode shares the field of the name and gives way to it: BEGIN IMMEDIATE stores IMMEDIATE
  // there, while a transaction name already read stays.
  if (!t.this_ && mode) t.this_ = identifier_node(std::move(*mode));
  bool marked = false;
  if (p.match(TokenType::With)) {
    if (p.match_identifier("MARK")) {
      marked = true;
      std::string description;
      if (p.check(TokenType::String)) {
        TW_TRY(description, p.expect_string());
      }
      t.mark = make_string_literal(std::move(description));
    }
  }
  // mark has two uses. WITH MARK stores its description as a string literal; otherwise an
  // identifier TRANSACTION records that a keyword was written, whether TRANSACTION, TRAN or WORK.
  // BEGIN TRAN t WITH MARK 'x' gives name t and mark 'x'; a bare BEGIN leaves both unset.
  if (!marked && keyword) t.mark = identifier_node("TRANSACTION");
  TW_TRY(t.modes, read_modes(p));
  return Expression::make<Kind::Transaction>(std::move(t));
}

Result<Expression> parse_commit(Parser& p) {
  TW_CHECK(p.expect(TokenType::Commit));
  ast::Commit c;
  if (match_transaction_keyword(p)) {
    // AND and WITH start clauses of their own, so they are excluded before the name test. Without
    // a name, the identifier TRANSACTION records that the keyword was present.
    if (!p.check(TokenType::And) && !p.check(TokenType::With) && check_name_like(p)) {
      TW_TRY(c.this_, take_name(p));
    } else {
      c.this_ = identifier_node("TRANSACTION");
    }
  }
  if (p.match(TokenType::With) && p.match(TokenType::LParen)) {
    if (p.match_identifier("DELAYED_DURABILITY") && p.match(TokenType::Eq)) {
      bool on = false;
      if (p.match(TokenType::On) || p.match_identifier("ON")) {
        on = true;
      } else {
        p.match_identifier("OFF");
      }
      TW_CHECK(p.expect(TokenType::RParen));
      c.durability = make_boolean(on);
    } else {
      // Other option lists are skipped through the first closing parenthesis. The loop also stops
      // at the end of the input, and if no token is left after it there can be no AND clause to
      // read.
      while (!p.at_end() && !p.check(TokenType::Eof)) {
        const bool close = p.check(TokenType::RParen);
        p.bump();
        if (close) break;
      }
      if (p.at_end()) return Expression::make<Kind::Commit>(std::move(c));
    }
  }
  c.chain = read_chain(p);
  return Expression::make<Kind::Commit>(std::move(c));
}

// END as a statement yields the same Commit node as COMMIT, with only the chain part filled in.
Result<Expression> parse_end_statement(Parser& p) {
  TW_CHECK(p.expect(TokenType::End));
  if (!p.match_identifier("WORK")) p.match(TokenType::Transaction);
  ast::Commit c;
  c.chain = read_chain(p);
  return Expression::make<Kind::Commit>(std::move(c));
}

Result<Expression> parse_rollback(Parser& p) {
  TW_CHECK(p.expect(TokenType::Rollback));
  ast::Rollback r;
  const bool keyword = match_transaction_keyword(p);
  // TO is handled before a name is looked for, so ROLLBACK WORK TO SAVEPOINT s fills savepoint
  // with s and leaves this_ unset, while ROLLBACK TRAN s puts s in this_. The word SAVEPOINT may
  // be omitted.
  if (p.match(TokenType::To)) {
    p.match(TokenType::Savepoint);
    if (check_name_like(p)) {
      TW_TRY(r.savepoint, take_name(p));
    }
    return Expression::make<Kind::Rollback>(std::move(r));
  }
  if (keyword) {
    if (check_name_like(p)) {
      TW_TRY(r.this_, take_name(p));
    } else {
      r.this_ = identifier_node("TRANSACTION");
    }
  }
  return Expression::make<Kind::Rollback>(std::move(r));
}

Result<Expression> parse_start_transaction(Parser& p) {
  TW_CHECK(p.expect(TokenType::Start));
  TW_CHECK(p.expect(TokenType::Transaction));
  ast::Transaction t;
  TW_TRY(t.modes, read_modes(p));
  // Separates this form from BEGIN, since both build a Transaction node; parse_begin uses
  // TRANSACTION or a string here.
  t.mark = identifier_node("START");
  return Expression::make<Kind::Transaction>(std::move(t));
}

// ------------------------------------------------------------ PREPARE, USE

Result<Expression> parse_prepare(Parser& p) {
  TW_CHECK(p.expect(TokenType::Prepare));
  ast::PrepareStatement s;
  TW_TRY(s.name, expect_identifier(p));
  if (p.match(TokenType::LParen)) {
    // Empty parentheses are accepted and leave the type list empty. PREPARE q (INT, TEXT) AS
    // SELECT 1 gives two types, and a full statement follows the required AS.
    if (!p.check(TokenType::RParen)) {
      for (;;) {
        TW_TRY(ast::DataType type, parse_guarded_data_type(p));
        s.parameter_types.push_back(std::move(type));
        if (!p.match(TokenType::Comma)) break;
      }
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  TW_CHECK(p.expect(TokenType::As));
  TW_TRY(s.statement, parse_statement(p));
  return Expression::make<Kind::Prepare>(std::move(s));
}

Result<Expression> parse_use(Parser& p) {
  TW_CHECK(p.expect(TokenType::Use));
  ast::Use use;
  if (p.check(TokenType::Var) && word_equal(p.peek_text(), "SECONDARY")) {
    p.bump();
    if (p.check(TokenType::Var) && word_equal(p.peek_text(), "ROLES")) {
      p.bump();
      std::vector<std::string> names;
      // Collects role names up to the first token that is not followed by a comma; ALL counts as a
      // name here.
      while (p.check(TokenType::Identifier) || p.check(TokenType::Var) || p.check(TokenType::All)) {
        names.emplace_back(p.peek_text());
        p.bump();
        if (!p.match(TokenType::Comma)) break;
      }
      std::string joined;
      for (const auto& n : names) {
        if (!joined.empty()) joined += ", ";
        joined += n;
      }
      // The names are stored as one identifier: a, b becomes the text "a, b", and a list with no
      // names stands for ALL.
      use.this_ = make_identifier(names.empty() ? std::string("ALL") : std::move(joined));
      use.kind = ast::UseKind::SecondaryRoles;
      return Expression::make<Kind::Use>(std::move(use));
    }
  }
  // The kind stays unset for a plain USE x, where nothing says what sort of object is meant.
  if (p.match(TokenType::Database)) {
    use.kind = ast::UseKind::Database;
  } else if (p.match(TokenType::Schema)) {
    use.kind = ast::UseKind::Schema;
  } else if (p.match(TokenType::Warehouse)) {
    use.kind = ast::UseKind::Warehouse;
  } else if (p.check(TokenType::Var) && word_equal(p.peek_text(), "ROLE")) {
    p.bump();
    use.kind = ast::UseKind::Role;
  } else if (p.check(TokenType::Var) && word_equal(p.peek_text(), "CATALOG")) {
    p.bump();
    use.kind = ast::UseKind::Catalog;
  }
  TW_TRY(use.this_, expect_identifier(p));
  if (p.match(TokenType::Dot)) {
    // The first part's span stays; a quoted part stays quoted.
    const auto span = use.this_.span;
    std::vector<ast::Identifier> parts;
    parts.push_back(std::move(use.this_));
    TW_TRY(ast::Identifier second, expect_identifier(p));
    parts.push_back(std::move(second));
    use.this_ = join_name_parts(std::move(parts));
    use.this_.span = span;
  }
  return Expression::make<Kind::Use>(std::move(use));
}

}  // namespace tarnwick::statements_detail
