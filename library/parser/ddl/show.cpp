// SHOW statements.
#include "parser/ddl/show.h"

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/expressions/expressions.h"
#include "text.h"

namespace tarnwick {

using parser_detail::identifier_node;

namespace {

// A kind word is a Var token or a keyword the token table calls non-reserved, so a reserved
// keyword ends the kind words instead of joining them.
bool is_word_token(const Parser& p) {
  return !p.at_end() && (p.check(TokenType::Var) || is_non_reserved_token_type(p.peek_type()));
}

Result<Expression> guarded_primary(Parser& p) {
  return guarded(p, [&p]() { return parse_primary(p); });
}

// The space goes in only when out already holds text, so CREATE and VIEW give "CREATE VIEW" and an
// empty list gives "". Callers compare the result with whole upper-case phrases, so the single
// space matters.
std::string join_words(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) {
    if (!out.empty()) out.push_back(' ');
    out += w;
  }
  return out;
}

// The kind words after SHOW, with the targets some of them announce.
Status read_kind_words(Parser& p, ast::Show& show, std::vector<std::string>& words) {
  for (;;) {
    if (p.at_end()) return {};
    // Clause keywords end the kind words without being consumed, because parse_show_statement
    // matches them itself afterwards.
    switch (p.peek_type()) {
      case TokenType::For:
      case TokenType::From:
      case TokenType::In:
      case TokenType::Like:
      case TokenType::Limit:
      case TokenType::Offset:
      case TokenType::Settings:
      case TokenType::Where:
      case TokenType::Semicolon:
      case TokenType::Eof:
        return {};
      default:
        break;
    }
    // The comma is glued to the word before it, so "A , B" joins to "A, B". A comma before the
    // first word is dropped.
    if (p.match(TokenType::Comma)) {
      if (!words.empty()) words.back().push_back(',');
      continue;
    }
    const std::string_view text = p.peek_text();
    // HISTORY ends the phrase only once a word has been read; as the first word it is a kind word
    // itself. Both words stay unread for parse_show_statement.
    if ((!words.empty() && word_equal(text, "HISTORY")) || word_equal(text, "STARTS")) return {};
    // This phrase holds the words before the current token; k below is joined again after the
    // token is added.
    const std::string joined = join_words(words);
    // SHOW PLAN 42 keeps PLAN as the phrase and puts 42 in the target as a number literal.
    if (joined == "PLAN" && p.check(TokenType::Number)) {
      show.target = make_number_literal(std::string(text));
      p.bump();
      return {};
    }
    if (!is_word_token(p)) return {};
    // The next word is an object name, so it goes to the target in its written case instead of
    // being upper-cased into the phrase.
    if (joined == "CREATE PIPELINE" || joined == "CREATE PROJECTION" || joined == "CREATE AGGREGATE") {
      show.target = identifier_node(make_identifier(std::string(text)));
      p.bump();
      return {};
    }
    // For INDEXES ON TABLE t the phrase becomes "INDEXES ON TABLE" and t the target. TABLE and the
    // name may both be absent.
    if (word_equal(text, "ON") && !words.empty()) {
      words.emplace_back("ON");
      p.bump();
      if (!p.at_end() && word_equal(p.peek_text(), "TABLE")) {
        words.emplace_back("TABLE");
        p.bump();
      }
      if (is_word_token(p)) {
        TW_TRY(std::string name, p.next_token_text());
        show.target = identifier_node(make_identifier(std::move(name)));
      }
      return {};
    }
    if (word_equal(text, "INTO") && joined == "REPRODUCTION") {
      words.emplace_back("INTO");
      p.bump();
      if (!p.at_end() && word_equal(p.peek_text(), "OUTFILE")) {
        words.emplace_back("OUTFILE");
        p.bump();
        if (p.check(TokenType::String)) {
          TW_TRY(std::string file, p.next_token_text());
          show.target = make_string_literal(std::move(file));
        }
      }
      return {};
    }
    if (word_equal(text, "JSON") && joined == "PLAN") {
      words.emplace_back("JSON");
      p.bump();
      if (p.check(TokenType::Number)) {
        show.target = make_number_literal(std::string(p.peek_text()));
        p.bump();
      }
      return {};
    }
    // Words are stored in upper case so that the phrase comparisons here and in the callers work
    // however the statement was typed.
    words.push_back(ascii_upper(text));
    p.bump();
    const std::string k = join_words(words);
    // The whole phrase must match, so CREATE MATERIALIZED goes round the loop again until VIEW
    // arrives. The target stays empty when no name can start here.
    if (k == "CREATE VIEW" || k == "CREATE TABLE" || k == "CREATE DATABASE" || k == "CREATE LIVE VIEW" ||
        k == "CREATE MATERIALIZED VIEW") {
      if (p.check(TokenType::QuotedIdentifier) || p.check(TokenType::Var) || p.check_identifier_like()) {
        TW_TRY(ast::TableRef target, parse_table_ref(p));
        show.target = Expression::make<Kind::Table>(std::move(target));
      }
      return {};
    }
    if (k == "ENGINE") {
      if (is_word_token(p)) {
        TW_TRY(std::string name, p.next_token_text());
        show.target = identifier_node(make_identifier(std::move(name)));
      }
      // The engine name is read first. MUTEX then sets the flag to true and STATUS to false; with
      // neither word the flag is left as it was.
      if (!p.at_end() && word_equal(p.peek_text(), "MUTEX")) {
        show.mutex = true;
        p.bump();
      } else if (!p.at_end() && word_equal(p.peek_text(), "STATUS")) {
        show.mutex = false;
        p.bump();
      }
      return {};
    }
  }
}

// Called with IN already consumed. It reads show.this_ to choose a kind for a bare name, so the
// phrase must be stored before this runs.
Status read_scope(Parser& p, ast::Show& show) {
  // Lets IN SCHEMA stand without a name: in IN SCHEMA LIMIT 5 the LIMIT is seen here and left for
  // the caller.
  auto name_follows = [&p]() {
    return !p.at_end() && !p.check(TokenType::Limit) && !p.check(TokenType::Semicolon) &&
           !p.check(TokenType::Like) && !p.check(TokenType::Eof) && !word_equal(p.peek_text(), "STARTS");
  };
  auto read_name = [&p, &show]() -> Status {
    TW_TRY(ast::TableRef ref, parse_table_ref(p));
    show.scope = Expression::make<Kind::Table>(std::move(ref));
    return {};
  };
  std::optional<std::string> keyword_kind;
  if (p.match_text("ACCOUNT")) {
    show.scope_kind = "ACCOUNT";
    return {};
  }
  if (p.match(TokenType::Database)) {
    keyword_kind = "DATABASE";
  } else if (p.match(TokenType::Schema)) {
    keyword_kind = "SCHEMA";
  } else if (p.match(TokenType::Table)) {
    keyword_kind = "TABLE";
  } else if (p.match(TokenType::View)) {
    keyword_kind = "VIEW";
  }
  if (keyword_kind) {
    show.scope_kind = std::move(keyword_kind);
    if (name_follows()) TW_CHECK(read_name());
    return {};
  }
  // APPLICATION PACKAGE is tried before APPLICATION alone, which would otherwise match first and
  // leave PACKAGE to be read as the name.
  if (p.match_text("CLASS")) {
    show.scope_kind = "CLASS";
  } else if (p.match_text_seq({"APPLICATION", "PACKAGE"})) {
    show.scope_kind = "APPLICATION PACKAGE";
  } else if (p.match_text("APPLICATION")) {
    show.scope_kind = "APPLICATION";
  } else {
    // A bare name gets its kind from the phrase: TABLE for PRIMARY KEYS, none for DATABASES and
    // SCHEMAS, SCHEMA for the rest.
    if (show.this_ == "PRIMARY KEYS") {
      show.scope_kind = "TABLE";
    } else if (show.this_ != "DATABASES" && show.this_ != "SCHEMAS") {
      show.scope_kind = "SCHEMA";
    }
    return read_name();
  }
  if (!p.check(TokenType::Eof) && !p.at_end()) TW_CHECK(read_name());
  return {};
}

// Splits a qualified FROM name into show.db and show.from, so a.b gives db a and from b. The
// caller must have checked that show.from is set, since it is dereferenced at once.
void split_qualified_from(ast::Show& show) {
  Expression& from = *show.from;
  if (auto* id = from.get_if<Kind::Identifier>()) {
    // Only the first dot splits: a.b.c gives db a and from b.c.
    const std::size_t dot = id->name.find('.');
    if (dot == std::string::npos) return;
    show.db = identifier_node(make_identifier(id->name.substr(0, dot)));
    ast::Identifier rest = make_identifier(id->name.substr(dot + 1));
    rest.quoted = id->quoted;
    rest.trailing_comments = id->trailing_comments;
    // id points into the node being replaced, so everything needed from it is copied into rest
    // before this assignment.
    from = identifier_node(std::move(rest));
  } else if (auto* column = from.get_if<Kind::Column>(); column && column->table) {
    show.db = identifier_node(*column->table);
    ast::Identifier name = column->name;
    from = identifier_node(std::move(name));
  } else if (auto* table = from.get_if<Kind::Table>(); table && (table->schema || table->catalog)) {
    // The schema is preferred as the database; the catalog is used only when there is no schema.
    show.db = identifier_node(table->schema ? *table->schema : *table->catalog);
    ast::Identifier name = table->name;
    from = identifier_node(std::move(name));
  }
}

}  // namespace

// After the kind words each clause is optional and tried in one fixed order, so a clause out of
// order stays unread. LIKE alone has two places: before IN and after FROM.
Result<Expression> parse_show_statement(Parser& p) {
  TW_TRY(const Token* keyword, p.expect(TokenType::Show));
  (void)keyword;
  ast::Show show;
  show.terse = p.match_identifier("TERSE");
  std::vector<std::string> words;
  TW_CHECK(read_kind_words(p, show, words));
  // Set before read_scope and the INDEX / COLUMNS test below, which both compare this phrase.
  show.this_ = join_words(words);
  show.history = p.match_identifier("HISTORY");
  if (p.match(TokenType::For)) {
    std::vector<std::string> texts;
    while (!p.at_end()) {
      if (p.check(TokenType::String)) {
        texts.push_back(concat("'", p.peek_text(), "'"));
      } else if (p.check(TokenType::Var) || p.check(TokenType::Number) || is_word_token(p)) {
        // Clause words end the target even where is_word_token would accept them. FOR QUERY 5
        // LIMIT 1 therefore collects "QUERY 5" and leaves LIMIT for its own clause.
        if (p.check(TokenType::From) || p.check(TokenType::In) || p.check(TokenType::Like) ||
            p.check(TokenType::Limit) || p.check(TokenType::Where) || p.check(TokenType::Semicolon) ||
            p.check(TokenType::Eof)) {
          break;
        }
        texts.emplace_back(p.peek_text());
      } else {
        break;
      }
      p.bump();
    }
    if (!texts.empty()) show.for_target = identifier_node(make_identifier(join_words(texts)));
  }
  if (p.match(TokenType::Like)) {
    TW_TRY(show.like, guarded_primary(p));
  }
  if (p.match(TokenType::In)) TW_CHECK(read_scope(p, show));
  if (p.match_text("STARTS")) {
    p.match(TokenType::With);
    TW_TRY(show.starts_with, guarded_primary(p));
  }
  if (p.match(TokenType::Limit)) {
    ast::Limit limit;
    TW_TRY(limit.this_, parse_expression_stacked(p));
    show.limit = std::move(limit);
  }
  bool second_from = false;
  if (p.match(TokenType::From)) {
    TW_TRY(show.from, guarded_primary(p));
    if (p.match(TokenType::From)) {
      TW_TRY(show.db, guarded_primary(p));
      second_from = true;
    }
  }
  // FROM t FROM d has already filled show.db, and splitting the first name would overwrite it, so
  // the split is done only without a second FROM.
  if ((show.this_ == "INDEX" || show.this_ == "COLUMNS") && show.from && !second_from)
    split_qualified_from(show);
  if (!show.like && p.match(TokenType::Like)) {
    TW_TRY(show.like, guarded_primary(p));
  }
  if (p.match(TokenType::Where)) {
    TW_TRY(show.where_clause, parse_expression_stacked(p));
  }
  // Both words are checked before either is consumed, so a WITH that opens something else is left
  // in place.
  if (p.check(TokenType::With) && p.token_at_offset(1) &&
      word_equal(p.token_at_offset(1)->text(), "PRIVILEGES")) {
    p.position += 2;
    while (p.check(TokenType::Var) ||
           (is_word_token(p) && !p.check(TokenType::Semicolon) && !p.check(TokenType::Eof))) {
      show.privileges.push_back(ascii_upper(p.peek_text()));
      p.bump();
      // A word with no comma after it ends the list, so "select, insert" gives SELECT and INSERT.
      if (!p.match(TokenType::Comma)) break;
    }
  }
  return Expression::make<Kind::Show>(std::move(show));
}

}  // namespace tarnwick
