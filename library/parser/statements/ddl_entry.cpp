// The entry of CREATE, ALTER and DROP: the modifiers and the object kind
// choose the object reader. The small DROP forms, UNDROP and the object
// kinds kept as text are read here; CREATE TABLE is read by the table DDL.
// CREATE and ALTER forms whose reader is not in place are kept as `Raw`
// text of the statement, so nothing of them is lost.
#include <cstdint>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/joined_name.h"
#include "parser/ddl/alter_table.h"
#include "parser/ddl/create_index.h"
#include "parser/ddl/create_objects.h"
#include "parser/ddl/create_table.h"
#include "parser/ddl/other_statements.h"
#include "parser/ddl/raw_text.h"
#include "parser/statements/internal.h"
#include "parser/statements/statements.h"
#include "parser/types/data_types.h"

namespace tarnwick::statements_detail {

namespace {

// Takes the two words as a pair and leaves the cursor alone otherwise. A lone IF therefore stays
// in place for skip_if_empty, or for the name reader to reject.
bool match_if_exists(Parser& p) {
  if (p.check(TokenType::If) && p.check_next(TokenType::Exists)) {
    p.position += 2;
    return true;
  }
  return false;
}

// ClickHouse IF EMPTY: consumed, not recorded.
void skip_if_empty(Parser& p) {
  // EMPTY is compared by its text, and the next token may be absent at the end of input, hence the
  // null check before the text is read.
  if (!p.features().on_cluster || !p.check(TokenType::If)) return;
  const Token* next = p.token_at_offset(1);
  if (next != nullptr && word_equal(next->text(), "EMPTY")) p.position += 2;
}

// Reads an ON CLUSTER clause for its effect on the cursor. The cluster itself is dropped, but an
// error from parse_on_cluster still reaches the caller.
Status skip_on_cluster(Parser& p) {
  TW_TRY(auto cluster, parse_on_cluster(p));
  (void)cluster;
  return {};
}

// The tokens from the cursor to ";" joined in the source layout.
std::string rest_as_text(Parser& p) {
  // The start has to be saved before the skip, since the skip moves the cursor that marks the end
  // of the text. Words consumed before the call are not part of the result, so callers either
  // prepend them or move the cursor back first.
  const std::size_t from = p.position;
  skip_to_statement_end(p);
  return p.join_token_texts(from, p.position);
}

// The text must be the complete statement. The callers have already consumed CREATE or ALTER, so
// they put the verb back in front.
Expression raw_node(std::string sql) {
  ast::Raw r;
  r.sql = std::move(sql);
  return Expression::make<Kind::Raw>(std::move(r));
}

// Keeps a missing list apart from an empty one: DROP FUNCTION f gives an empty optional, DROP
// FUNCTION f() an optional holding a vector of size zero. With overloaded functions the two can
// name different things, so the difference must survive.
Result<std::optional<std::vector<ast::DataType>>> read_parameter_types(Parser& p) {
  using Opt = std::optional<std::vector<ast::DataType>>;
  if (!p.match(TokenType::LParen)) return Opt();
  std::vector<ast::DataType> types;
  // The closing parenthesis is tested before the loop because the loop begins by reading a type,
  // which would fail on "()". After a comma another type is required.
  if (!p.check(TokenType::RParen)) {
    for (;;) {
      TW_TRY(ast::DataType type, parse_guarded_data_type(p));
      types.push_back(std::move(type));
      if (!p.match(TokenType::Comma)) break;
    }
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return Opt(std::move(types));
}

// Reads an optional CASCADE or RESTRICT. RESTRICT is consumed but returns false, the same as
// neither word, so records filled through this helper do not show it. parse_drop_table has a
// separate restrict field and reads the words itself.
bool match_cascade(Parser& p) {
  if (p.match(TokenType::Cascade)) return true;
  p.match(TokenType::Restrict);
  return false;
}

// Expects the cursor on TABLE, with DROP and any TEMPORARY or ICEBERG already consumed by
// parse_drop. The comments are those of the DROP token, which this reader can no longer reach by
// itself.
Result<Expression> parse_drop_table(Parser& p, std::vector<std::string> comments, bool iceberg) {
  TW_CHECK(p.expect(TokenType::Table));
  ast::DropTable d;
  d.if_exists = match_if_exists(p);
  if (!d.if_exists) skip_if_empty(p);
  // At least one name is required, and each comma demands another: DROP TABLE a, b stores two
  // references in source order.
  for (;;) {
    TW_TRY(ast::TableRef name, parse_table_ref(p));
    d.names.push_back(std::move(name));
    if (!p.match(TokenType::Comma)) break;
  }
  if (p.match(TokenType::Cascade)) {
    // CASCADE CONSTRAINTS sets cascade_constraints and leaves cascade false. Code that asks
    // whether a drop cascades in some form has to look at both fields.
    if (p.match_identifier("CONSTRAINTS")) {
      d.cascade_constraints = true;
    } else {
      d.cascade = true;
    }
  } else if (p.match(TokenType::Restrict)) {
    d.restrict = true;
  }
  // The trailing words are read in a fixed order: CASCADE or RESTRICT, then PURGE, then the
  // cluster clause. A word out of that order stays unread at the cursor.
  d.purge = p.match_identifier("PURGE");
  if (p.features().on_cluster) {
    TW_CHECK(skip_on_cluster(p));
    d.sync = p.match_identifier("SYNC");
    p.match_identifier("NO");
    p.match_identifier("DELAY");
  }
  d.leading_comments = std::move(comments);
  d.iceberg = iceberg;
  return Expression::make<Kind::DropTable>(std::move(d));
}

// The caller consumes MATERIALIZED and passes it as a flag, because the cursor has to stand on
// VIEW here.
Result<Expression> parse_drop_view(Parser& p, bool materialized) {
  TW_CHECK(p.expect(TokenType::View));
  ast::DropView d;
  d.if_exists = match_if_exists(p);
  TW_TRY(d.name, parse_table_ref(p));
  if (p.features().on_cluster) {
    TW_CHECK(skip_on_cluster(p));
    p.match_identifier("SYNC");
  }
  d.materialized = materialized;
  return Expression::make<Kind::DropView>(std::move(d));
}

Result<Expression> parse_drop_index(Parser& p) {
  TW_CHECK(p.expect(TokenType::Index));
  ast::DropIndex d;
  d.concurrently = p.match_identifier("CONCURRENTLY");
  d.if_exists = match_if_exists(p);
  TW_TRY(d.name, parse_table_ref(p));
  // ON with a table is optional, since some dialects name an index on its own and others need the
  // table it belongs to. Without ON the table field keeps its default.
  if (p.match(TokenType::On)) {
    TW_TRY(d.table, parse_table_ref(p));
  }
  return Expression::make<Kind::DropIndex>(std::move(d));
}

Result<Expression> parse_drop_trigger(Parser& p) {
  TW_CHECK(p.expect(TokenType::Trigger));
  ast::DropTrigger d;
  d.if_exists = match_if_exists(p);
  TW_TRY(d.name, expect_plain_identifier(p));
  d.name.trailing_comments.clear();
  if (p.match(TokenType::On)) {
    TW_TRY(d.table, parse_table_ref(p));
  }
  d.cascade = match_cascade(p);
  return Expression::make<Kind::DropTrigger>(std::move(d));
}

// DROP FUNCTION and DROP PROCEDURE share one record.
template <Kind K>
Result<Expression> parse_drop_routine(Parser& p, TokenType keyword) {
  // K only tags the resulting expression. Both kinds carry an ast::DropFunction, so code that
  // handles DropProcedure must read that record type.
  TW_CHECK(p.expect(keyword));
  ast::DropFunction d;
  d.if_exists = match_if_exists(p);
  TW_TRY(d.name, parse_table_ref(p));
  TW_TRY(d.parameters, read_parameter_types(p));
  d.cascade = match_cascade(p);
  return Expression::make<K>(std::move(d));
}

Result<Expression> parse_drop_database(Parser& p) {
  TW_CHECK(p.expect(TokenType::Database));
  ast::DropDatabase d;
  d.if_exists = match_if_exists(p);
  if (!d.if_exists) skip_if_empty(p);
  // The name is a single part that may also be a keyword, unlike the table references of the other
  // readers, which parse_table_ref reads.
  TW_TRY(d.name, expect_identifier_or_keyword(p));
  if (p.features().on_cluster) {
    TW_CHECK(skip_on_cluster(p));
    d.sync = p.match_identifier("SYNC");
  }
  return Expression::make<Kind::DropDatabase>(std::move(d));
}

Result<Expression> parse_drop_schema(Parser& p) {
  TW_CHECK(p.expect(TokenType::Schema));
  ast::DropSchema d;
  d.if_exists = match_if_exists(p);
  TW_TRY(d.name, expect_identifier_or_keyword(p));
  d.cascade = match_cascade(p);
  return Expression::make<Kind::DropSchema>(std::move(d));
}

// DROP SEQUENCE and DROP TYPE share one record.
template <Kind K>
Result<Expression> parse_drop_named(Parser& p, TokenType keyword) {
  // As with the routines, K selects the tag and the record stays ast::DropSequence, also for DROP
  // TYPE.
  TW_CHECK(p.expect(keyword));
  ast::DropSequence d;
  d.if_exists = match_if_exists(p);
  TW_TRY(d.name, parse_table_ref(p));
  d.cascade = match_cascade(p);
  return Expression::make<K>(std::move(d));
}

Result<Expression> parse_drop_namespace(Parser& p) {
  // The keyword is skipped without a check, so this may be called only with the cursor on
  // NAMESPACE, as the switch in parse_drop ensures. The result reuses the schema record under its
  // own kind.
  p.bump();
  ast::DropSchema d;
  d.if_exists = match_if_exists(p);
  // The dotted name is one identifier; a quoted part stays quoted.
  TW_TRY(d.name, read_joined_name(p, [](Parser& q) { return expect_plain_identifier_name(q); }));
  d.cascade = match_cascade(p);
  return Expression::make<Kind::DropNamespace>(std::move(d));
}

// A domain is returned under the DropType kind with the record of DROP TYPE, so code that handles
// that kind receives both statements. The keyword is skipped unchecked, which relies on the switch
// in parse_drop.
Result<Expression> parse_drop_domain(Parser& p) {
  p.bump();
  ast::DropSequence d;
  d.if_exists = match_if_exists(p);
  TW_TRY(d.name, parse_table_ref(p));
  d.cascade = match_cascade(p);
  return Expression::make<Kind::DropType>(std::move(d));
}

// DROP followed by an object kind the library keeps as text.
Expression drop_as_command(Parser& p) {
  std::vector<RawToken> parts;
  // parse_drop has already consumed DROP, so it is put back by hand as the first part. The kind
  // word follows, and then the rest of the statement token by token.
  parts.push_back(RawToken{"DROP", TokenType::Drop});
  parts.push_back(RawToken{std::string(p.peek_text()), p.peek_type()});
  p.bump();
  // Stops in front of the semicolon, which is left for the caller.
  while (!p.at_end() && !p.check(TokenType::Semicolon) && !p.check(TokenType::Eof)) {
    parts.push_back(RawToken{token_sql(p, *p.current()), p.peek_type()});
    p.bump();
  }
  return make_command(join_raw_tokens(parts));
}

// Tells whether the word at the cursor starts an object kind that is kept as text. Each list
// applies only under its own dialect feature. For kinds of several words just the first is tested,
// as with ROW in ROW POLICY, and drop_as_command carries the others along.
bool is_command_kind(const Parser& p) {
  if (p.at_end() || p.check(TokenType::Eof)) return false;
  const std::string_view w = p.peek_text();
  if (p.features().raw_statement_fallback) {
    for (std::string_view k : {"ROW", "USER", "ROLE", "QUOTA", "NAMED", "POLICY", "MASKING", "PROFILE",
                               "WORKLOAD", "RESOURCE", "DICTIONARY"}) {
      if (word_equal(w, k)) return true;
    }
  }
  if (p.features().undrop_and_scripting_blocks) {
    for (std::string_view k :
         {"TAG", "TASK", "PIPE", "STAGE", "SHARE", "STREAM", "NETWORK", "WAREHOUSE", "INTEGRATION"}) {
      if (word_equal(w, k)) return true;
    }
    // FILE alone is not accepted as a kind, so the following word must be FORMAT.
    const Token* next = p.token_at_offset(1);
    if (word_equal(w, "FILE") && next != nullptr && word_equal(next->text(), "FORMAT")) return true;
  }
  return false;
}

}  // namespace

// Reads the modifiers first, since they become arguments of the object readers, then chooses the
// reader by token type. The kinds kept as text are tested after the switch, so a kind with its own
// reader never ends up as text. Anything else is an error that names the token found.
Result<Expression> parse_drop(Parser& p) {
  TW_TRY(const Token* drop, p.expect(TokenType::Drop));
  // Copied before the cursor moves on. They are handed to the table reader, which stores them in
  // its node.
  std::vector<std::string> comments = drop->comments();
  if (p.features().on_cluster && p.check(TokenType::Temporary)) {
    p.bump();
    // Any word other than VIEW goes to the table reader, whose check for TABLE then reports the
    // error.
    if (p.check(TokenType::View)) return parse_drop_view(p, false);
    return parse_drop_table(p, std::move(comments), false);
  }
  // ICEBERG is an ordinary identifier, not a keyword of its own, so it counts as a modifier only
  // directly before TABLE.
  if (p.check_identifier("ICEBERG") && p.check_next(TokenType::Table)) {
    p.bump();
    return parse_drop_table(p, std::move(comments), true);
  }
  switch (p.peek_type()) {
    case TokenType::Table:
      return parse_drop_table(p, std::move(comments), false);
    case TokenType::View:
      return parse_drop_view(p, false);
    case TokenType::Materialized:
      p.bump();
      return parse_drop_view(p, true);
    case TokenType::Index:
      return parse_drop_index(p);
    case TokenType::Schema:
      return parse_drop_schema(p);
    case TokenType::Database:
      return parse_drop_database(p);
    case TokenType::Function:
      return parse_drop_routine<Kind::DropFunction>(p, TokenType::Function);
    case TokenType::Procedure:
      return parse_drop_routine<Kind::DropProcedure>(p, TokenType::Procedure);
    case TokenType::Sequence:
      return parse_drop_named<Kind::DropSequence>(p, TokenType::Sequence);
    case TokenType::Trigger:
      return parse_drop_trigger(p);
    case TokenType::Type:
      return parse_drop_named<Kind::DropType>(p, TokenType::Type);
    case TokenType::Namespace:
      return parse_drop_namespace(p);
    case TokenType::Domain:
      return parse_drop_domain(p);
    default:
      break;
  }
  if (is_command_kind(p)) return drop_as_command(p);
  return p.error_at_current_owned(
      "Expected TABLE, VIEW, INDEX, SCHEMA, DATABASE, FUNCTION, PROCEDURE, SEQUENCE, TRIGGER, TYPE, or "
      "NAMESPACE "
      "after DROP, got " +
      std::string(token_type_name(p.peek_type())));
}

// Expects UNDROP to be consumed already. The kind is stored as upper-case text, and kinds of two
// words are matched as a sequence and stored as one string with a space.
Result<Expression> parse_undrop(Parser& p) {
  ast::Undrop u;
  if (p.match_text_seq({"DYNAMIC", "TABLE"})) {
    u.kind = "DYNAMIC TABLE";
  } else if (p.match_text_seq({"EXTERNAL", "VOLUME"})) {
    u.kind = "EXTERNAL VOLUME";
  } else if (p.match_text_seq({"ICEBERG", "TABLE"})) {
    u.kind = "ICEBERG TABLE";
  } else if (p.match(TokenType::Database)) {
    u.kind = "DATABASE";
  } else if (p.match(TokenType::Schema)) {
    u.kind = "SCHEMA";
  } else if (p.match(TokenType::Table)) {
    u.kind = "TABLE";
  } else if (p.match_texts({"ACCOUNT", "NOTEBOOK", "SNAPSHOT", "STREAMLIT", "TAG", "TYPE"})) {
    // The word kinds are kept in upper case like the fixed kinds.
    u.kind = ascii_upper(p.previous_token()->text());
  } else {
    return p.error_at_current("Expected TABLE, SCHEMA, DATABASE, or Snowflake object kind after UNDROP");
  }
  u.if_exists = match_if_exists(p);
  TW_TRY(u.name, parse_table_ref(p));
  // RENAME is taken only together with TO, so a lone RENAME stays at the cursor.
  if (p.check(TokenType::Rename) && p.check_next(TokenType::To)) {
    p.position += 2;
    TW_TRY(u.rename_to, parse_table_ref(p));
  }
  return Expression::make<Kind::Undrop>(std::move(u));
}

// ------------------------------------------------------------------ CREATE

namespace {

// Collects what stands between CREATE and the object kind, because the reader can be chosen only
// once that kind is known. The fields are then passed on as arguments, and some of them also
// decide which readers are tried.
struct CreatePrefix {
  bool or_replace = false;
  bool or_alter = false;
  bool temporary = false;
  bool materialized = false;
  bool secure = false;
  // The words in front of TABLE, such as TRANSIENT or GLOBAL TEMPORARY, joined by single spaces.
  // Empty when there are none; parse_create tests this to rule out several readers.
  std::optional<std::string> table_kind;
  // The MySQL view options ALGORITHM = word, DEFINER = user and SQL
  // SECURITY mode, handed to the view reader.
  std::optional<std::string> algorithm;
  std::optional<std::string> definer;
  std::optional<ast::ViewSecurity> security;
};

}  // namespace

namespace {

// Whether the statement from `from` on has RETURNS, a type of a few tokens
// and NOT NULL.
bool returns_not_null_follows(const Parser& p, std::size_t from) {
  // Looks ahead by index and never moves the cursor, so the caller can still start the function
  // reader where it stood. The search ends with the current statement.
  for (std::size_t i = from; i < p.tokens.size(); ++i) {
    const TokenType t = p.tokens[i].token_type;
    if (t == TokenType::Semicolon || t == TokenType::Eof) return false;
    if (t != TokenType::Returns) continue;
    // The depth hides a NOT inside parentheses, such as a column constraint in RETURNS TABLE (a
    // INT NOT NULL).
    int depth = 0;
    // Looks at no more than 15 tokens after RETURNS. In RETURNS NUMBER(10, 2) NOT NULL the
    // parenthesis closes at the sixth, depth is 0 again, and NOT is the seventh with NULL behind
    // it, so the result is true.
    for (std::size_t j = i + 1; j < p.tokens.size() && j < i + 16; ++j) {
      const TokenType u = p.tokens[j].token_type;
      if (u == TokenType::LParen) ++depth;
      if (u == TokenType::RParen) --depth;
      if (depth == 0 && u == TokenType::Not) {
        return j + 1 < p.tokens.size() && p.tokens[j + 1].token_type == TokenType::Null;
      }
      // AS begins the body, where a NOT NULL would say nothing about the return type. This leaves
      // the inner loop only; the outer one goes on to look for a further RETURNS.
      if (u == TokenType::As || u == TokenType::Semicolon || u == TokenType::Eof) break;
    }
  }
  return false;
}

}  // namespace

// Works in two stages: it gathers the modifiers into a CreatePrefix, then tries the readers in
// order. Where a reader cannot hold the whole statement, the cursor goes back to a saved position
// and the statement is kept as text. A new modifier must be consumed before the dispatch, or the
// object kind will not be at the cursor.
Result<Expression> parse_create(Parser& p) {
  // Two positions are kept. This one includes CREATE and serves the raw function text and the
  // trigger reader; after_create lies behind it and serves the fallbacks that write "CREATE "
  // themselves.
  const std::size_t create_position = p.position;
  TW_TRY(const Token* create, p.expect(TokenType::Create));
  std::vector<std::string> create_comments = create->comments();
  const std::size_t after_create = p.position;
  CreatePrefix c;
  if (p.check(TokenType::Or) && p.check_next(TokenType::Replace)) {
    p.position += 2;
    c.or_replace = true;
  } else if (p.match_text_seq({"OR", "ALTER"})) {
    c.or_alter = true;
  }
  // Set when the block below has filled table_kind, so that the later search for kind words does
  // not run and overwrite it.
  bool hana_words = false;
  if (p.features().upsert_and_table_store_statements) {
    std::vector<std::string> words;
    // LOCAL or GLOBAL demands TEMPORARY, while TEMPORARY may also stand alone. For CREATE GLOBAL
    // TEMPORARY COLUMN TABLE the words join to "GLOBAL TEMPORARY COLUMN" and temporary becomes
    // true.
    if (p.match_texts({"LOCAL", "GLOBAL"})) {
      words.emplace_back(p.previous_token()->text());
      TW_CHECK(p.expect(TokenType::Temporary));
      words.emplace_back("TEMPORARY");
    } else if (p.match(TokenType::Temporary)) {
      words.emplace_back("TEMPORARY");
    }
    if (p.match_texts({"COLUMN", "ROW"})) words.emplace_back(p.previous_token()->text());
    if (!words.empty()) {
      std::string kind;
      for (const auto& w : words) {
        if (!kind.empty()) kind += ' ';
        kind += w;
      }
      if (kind.find("TEMPORARY") != std::string::npos) c.temporary = true;
      c.table_kind = std::move(kind);
      hana_words = true;
    }
  }
  if (p.match(TokenType::Temporary)) c.temporary = true;
  if (p.match(TokenType::Materialized)) c.materialized = true;
  // The loop accepts the view options in any order, and a repeated option replaces the earlier
  // value.
  while (p.match_identifier("ALGORITHM") || p.match_identifier("DEFINER") || p.match_identifier("SQL")) {
    const std::string_view word = p.previous_token()->text();
    if (word_equal(word, "ALGORITHM")) {
      if (p.match(TokenType::Eq)) {
        TW_TRY(c.algorithm, expect_identifier_name(p));
      }
    } else if (word_equal(word, "DEFINER")) {
      if (p.match(TokenType::Eq)) {
        // user, user@host, 'user'@'host' ...: one text, strings and quoted
        // names keeping their quotes.
        std::string definer;
        while (!p.at_end() && !p.check(TokenType::View) && !p.check(TokenType::Eof) &&
               !p.check_text("ALGORITHM") && !p.check_text("DEFINER") && !p.check_text("SQL") &&
               !p.check_text("SECURITY")) {
          TW_TRY(std::string part, next_token_sql(p));
          // The parts are joined without spaces, so admin @ localhost becomes admin@localhost.
          definer += part;
        }
        c.definer = std::move(definer);
      }
    } else if (p.match_identifier("SECURITY")) {
      if (p.match_identifier("DEFINER")) {
        c.security = ast::ViewSecurity::Definer;
      } else if (p.match_identifier("INVOKER")) {
        c.security = ast::ViewSecurity::Invoker;
      }
    }
  }
  c.secure = p.match_identifier("SECURE");
  if (!hana_words) {
    // One of these words is taken at most. With a second one, as in CREATE DYNAMIC ICEBERG TABLE,
    // the cursor does not reach TABLE, no reader matches, and the statement ends as raw text.
    for (std::string_view word : {"DYNAMIC", "ICEBERG", "EXTERNAL", "HYBRID", "TRANSIENT", "UNLOGGED"}) {
      if (p.match_identifier(word)) {
        c.table_kind = std::string(word);
        break;
      }
    }
    if (!c.table_kind && p.match_identifier("DICTIONARY")) c.table_kind = "DICTIONARY";
  }
  if (p.features().locking_database_and_query_band) {
    std::vector<std::string> words;
    for (;;) {
      // These words may come in any order and number. A leading TEMPORARY was consumed further up,
      // so it is met here only behind another word, as in GLOBAL TEMPORARY, and then becomes part
      // of table_kind.
      if (p.match(TokenType::Set) || p.match_identifier("MULTISET") || p.match_identifier("VOLATILE") ||
          p.match_identifier("GLOBAL") || p.match(TokenType::Temporary)) {
        words.emplace_back(p.previous_token()->text());
        continue;
      }
      break;
    }
    if (!words.empty()) {
      std::string kind;
      for (const auto& w : words) {
        if (!kind.empty()) kind += ' ';
        kind += w;
      }
      c.table_kind = std::move(kind);
    }
  }
  if ((c.table_kind && *c.table_kind == "DICTIONARY") || p.check(TokenType::Dictionary)) {
    return parse_create_table(p, c.or_replace, c.temporary, {}, std::string("DICTIONARY"));
  }
  // TABLE FUNCTION is left out here because it declares a function and has its own branch below.
  // For a real table MATERIALIZED takes precedence over a collected kind word.
  if (p.check(TokenType::Table) && !p.check_next(TokenType::Function)) {
    std::optional<std::string> kind =
        c.materialized ? std::optional<std::string>("MATERIALIZED") : c.table_kind;
    return parse_create_table(p, c.or_replace, c.temporary, {}, std::move(kind));
  }
  // A view behind a kind word is not read here, since ViewModifiers is given no such word. It
  // falls through to the raw text at the end, which keeps it.
  if (!c.table_kind && p.check(TokenType::View)) {
    ViewModifiers view;
    view.or_replace = c.or_replace;
    view.or_alter = c.or_alter;
    view.materialized = c.materialized;
    view.temporary = c.temporary;
    view.secure = c.secure;
    view.algorithm = std::move(c.algorithm);
    view.definer = std::move(c.definer);
    view.security = c.security;
    return parse_create_view(p, view);
  }
  // The index reader takes none of these modifiers, so it is tried only when none was seen. The
  // attempt is provisional: the index is returned if the statement ends behind it, and otherwise
  // discarded.
  if (!c.or_replace && !c.or_alter && !c.temporary && !c.materialized && !c.table_kind) {
    // [UNIQUE] [CLUSTERED | NONCLUSTERED] [COLUMNSTORE] INDEX
    const std::size_t before_index = p.position;
    const bool unique = p.match(TokenType::Unique);
    std::optional<std::string> index_kind;
    // The kinds are joined in source order: CLUSTERED COLUMNSTORE starts from an empty string,
    // becomes "CLUSTERED", then "CLUSTERED COLUMNSTORE".
    while (p.match_texts({"CLUSTERED", "NONCLUSTERED", "COLUMNSTORE"})) {
      index_kind = index_kind ? *index_kind + " " : std::string();
      *index_kind += ascii_upper(p.previous_token()->text());
    }
    if (p.check(TokenType::Index)) {
      // An error inside the index reader is returned at once. The fallback covers an index that
      // was read well but has tokens left behind it; a closing parenthesis also counts as an end.
      TW_TRY(Expression index, parse_create_index(p, unique, std::move(index_kind)));
      if (p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::Eof) ||
          p.check(TokenType::RParen)) {
        return index;
      }
      // Clauses the index node has no place for (Hive AS 'handler' ...
      // WITH DEFERRED REBUILD, and the like): the statement is kept as text.
    }
    // Gives back UNIQUE and the kind words too, so the branches below start from the token after
    // the modifiers whether or not an index was tried.
    p.position = before_index;
  }
  // MATERIALIZED or a kind word rules out this whole group. CREATE EXTERNAL FUNCTION, for example,
  // passes by the function reader and is kept as text.
  if (!c.table_kind && !c.materialized) {
    if (p.check(TokenType::Function)) {
      // RETURNS type NOT NULL (Snowflake), which the function node has no
      // place for: the statement is kept as it was written.
      if (returns_not_null_follows(p, p.position)) return collect_raw_statement_text(p, create_position);
      return parse_create_function(p, c.or_replace, c.or_alter, c.temporary, false);
    }
    if (p.check(TokenType::Table) && p.check_next(TokenType::Function)) {
      // Skips TABLE so that the function reader starts on FUNCTION; the last argument tells it
      // that TABLE stood there.
      p.bump();
      return parse_create_function(p, c.or_replace, c.or_alter, c.temporary, true);
    }
    if (p.check(TokenType::Database)) {
      // Read on trial like the index. If options remain, the node is discarded and the text is
      // taken from after_create, so modifiers such as OR REPLACE are part of it.
      TW_TRY(Expression database, parse_create_database(p));
      if (p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::Eof)) return database;
      // Options the database node has no place for (MySQL DEFAULT CHARACTER
      // SET, ClickHouse ENGINE = ...): the statement is kept as its text.
      p.position = after_create;
      return raw_node("CREATE " + rest_as_text(p));
    }
    if (p.check(TokenType::Schema)) return parse_create_schema(p, std::move(create_comments));
    if (p.check_text("STAGE")) return parse_create_stage(p, c.or_replace, c.temporary);
    if (p.check(TokenType::Sequence)) return parse_create_sequence(p, c.temporary, c.or_replace);
    if (p.check(TokenType::Constraint) && p.check_next(TokenType::Trigger)) {
      // Skips CONSTRAINT so that the reader starts on TRIGGER in both cases, with the flag
      // recording the difference.
      p.bump();
      return parse_create_trigger(p, c.or_replace, c.or_alter, true, create_position);
    }
    if (p.check(TokenType::Trigger))
      return parse_create_trigger(p, c.or_replace, c.or_alter, false, create_position);
  }
  if (p.check(TokenType::Procedure)) return parse_create_procedure(p, c.or_replace, c.or_alter);
  if (p.check(TokenType::Domain)) return parse_create_domain(p);
  if (p.match_identifier("SYNONYM")) {
    ast::CreateSynonym s;
    TW_TRY(s.name, parse_table_ref(p));
    TW_CHECK(p.expect(TokenType::For));
    TW_TRY(s.target, parse_table_ref(p));
    return Expression::make<Kind::CreateSynonym>(std::move(s));
  }
  if (p.check_identifier("STREAM")) {
    p.bump();
    return raw_node("CREATE STREAM " + rest_as_text(p));
  }
  if (p.check_identifier("TAG")) {
    p.bump();
    // The text begins behind TAG, so OR REPLACE and the kind word have to be written back from
    // what was read.
    return raw_node(std::string(c.or_replace ? "CREATE OR REPLACE TAG " : "CREATE TAG ") + rest_as_text(p));
  }
  if (p.check_identifier("STREAMING") || p.check_identifier("LIVE")) {
    // The cursor is still on STREAMING or LIVE here, so the word comes with the text and is not
    // written in the prefix.
    return raw_node(std::string(c.or_replace ? "CREATE OR REPLACE " : "CREATE ") + rest_as_text(p));
  }
  // Objects whose reader is not in place yet, and forms no reader claims:
  // the whole statement after CREATE, modifiers included, so that nothing
  // read above is lost.
  p.position = after_create;
  return raw_node("CREATE " + rest_as_text(p));
}

// ------------------------------------------------------------------- ALTER

Result<Expression> parse_alter(Parser& p) {
  TW_CHECK(p.expect(TokenType::Alter));
  // ALTER [ICEBERG] TABLE: the table DDL reads the frame and the actions.
  if (p.check(TokenType::Table)) return parse_alter_table_statement(p, std::nullopt);
  if (p.check_identifier("ICEBERG") && p.check_next(TokenType::Table)) {
    p.bump();
    return parse_alter_table_statement(p, "ICEBERG");
  }
  if (p.check_identifier("SESSION")) {
    p.bump();
    TW_TRY(auto session, parse_alter_session(p));
    if (session) return std::move(*session);
    return make_command("ALTER SESSION");
  }
  if (p.check(TokenType::Sequence)) return parse_alter_sequence(p);
  if (p.check(TokenType::Index)) return parse_alter_index(p);
  if (p.check(TokenType::View)) return parse_alter_view(p, std::nullopt, std::nullopt, std::nullopt);
  // ALTER PROCEDURE / FUNCTION with a BEGIN ... END body: the text runs to
  // the END that closes the body, past the semicolons inside it.
  if (p.check(TokenType::Procedure) || p.check(TokenType::Function)) {
    // Looks for a BEGIN before the first semicolon without moving the cursor. If there is none,
    // the statement has no block body and the plain text rule below is enough.
    std::size_t i = p.position;
    while (i < p.tokens.size() && p.tokens[i].token_type != TokenType::Semicolon &&
           p.tokens[i].token_type != TokenType::Eof && p.tokens[i].token_type != TokenType::Begin) {
      ++i;
    }
    if (i < p.tokens.size() && p.tokens[i].token_type == TokenType::Begin) {
      const std::size_t end = find_block_end(p, i + 1);
      // The text is taken this way only if the closing END was really found. In ALTER PROCEDURE p
      // AS BEGIN SELECT 1; END; it then reaches END, whereas stopping at the first semicolon would
      // cut the body in two.
      if (end < p.tokens.size() && p.tokens[end].token_type == TokenType::End) {
        const std::size_t from = p.position;
        // One past END, because the joined range excludes its end position. A semicolon behind the
        // body stays for the caller.
        p.position = end + 1;
        return raw_node("ALTER " + p.join_token_texts(from, p.position));
      }
    }
  }
  // ALTER forms whose reader is not in place are kept as their text.
  return raw_node("ALTER " + rest_as_text(p));
}

}  // namespace tarnwick::statements_detail

// ---------------------------------------------------------- ALTER SEQUENCE

namespace tarnwick::statements_detail {

namespace {

// Wraps a number as a bound. NO MINVALUE and NO MAXVALUE store the None alternative instead, which
// keeps them apart from a numeric bound.
ast::SequenceBound bound_value(std::int64_t n) { return ast::SequenceBound(ast::SequenceBound::Value{n}); }

}  // namespace

Result<Expression> parse_alter_sequence(Parser& p) {
  // Points at SEQUENCE, so the RESTART fallback can rebuild the whole statement by putting "ALTER
  // " in front.
  const std::size_t from = p.position;
  TW_CHECK(p.expect(TokenType::Sequence));
  ast::AlterSequence s;
  s.if_exists = match_if_exists(p);
  TW_TRY(s.name, parse_table_ref(p));
  // The options may come in any order, and a repeated one replaces the earlier value. The loop
  // ends with the statement or at the first word it does not know.
  while (!p.at_end() && !p.check(TokenType::Eof) && !p.check(TokenType::Semicolon)) {
    if (p.match(TokenType::Increment) || p.match_identifier("INCREMENT")) {
      p.match(TokenType::By);
      TW_TRY(s.increment, parse_signed_integer(p));
    } else if (p.match(TokenType::Minvalue)) {
      TW_TRY(std::int64_t n, parse_signed_integer(p));
      s.minvalue = bound_value(n);
    } else if (p.match(TokenType::Maxvalue)) {
      TW_TRY(std::int64_t n, parse_signed_integer(p));
      s.maxvalue = bound_value(n);
    } else if (p.check(TokenType::No) && p.check_next(TokenType::Minvalue)) {
      p.position += 2;
      s.minvalue = ast::SequenceBound(ast::SequenceBound::None{});
    } else if (p.check(TokenType::No) && p.check_next(TokenType::Maxvalue)) {
      p.position += 2;
      s.maxvalue = ast::SequenceBound(ast::SequenceBound::None{});
    } else if (p.match(TokenType::Cache)) {
      TW_TRY(s.cache, parse_signed_integer(p));
    } else if (p.match(TokenType::Start)) {
      p.match(TokenType::With);
      TW_TRY(s.start, parse_signed_integer(p));
    } else if (p.match(TokenType::Cycle)) {
      s.cycle = true;
    } else if (p.match(TokenType::NoCycle)) {
      s.cycle = false;
    } else if (p.match(TokenType::Owned)) {
      TW_CHECK(p.expect(TokenType::By));
      // NONE stores an optional without a table reference, while an owner stores one that holds
      // it.
      if (p.match_identifier("NONE")) {
        s.owned_by = std::optional<ast::TableRef>();
      } else {
        TW_TRY(ast::TableRef owner, parse_table_ref(p));
        s.owned_by = std::optional<ast::TableRef>(std::move(owner));
      }
    } else if (p.check(TokenType::Restart)) {
      // RESTART without a number has no place in the node (its restart
      // value is a plain optional number): the statement is kept as its
      // text rather than losing the option.
      if (!(p.check_next(TokenType::Dash) || p.check_next(TokenType::Number) ||
            p.check_next(TokenType::With))) {
        // Going back to the start gives up the options read so far, which is harmless because the
        // text contains them.
        p.position = from;
        return raw_node("ALTER " + rest_as_text(p));
      }
      p.bump();
      p.match(TokenType::With);
      TW_TRY(s.restart, parse_signed_integer(p));
    } else {
      // An unknown word is no error here. The options read up to it are returned, and the cursor
      // stays on the word for the caller to judge.
      break;
    }
  }
  return Expression::make<Kind::AlterSequence>(std::move(s));
}

}  // namespace tarnwick::statements_detail
