// CREATE TABLE. The statement is read in phases: the head (TABLE, IF NOT
// EXISTS, the name and what follows it directly), then one of the forms
// tried in a fixed order (PARTITION OF, EMPTY AS, CLONE / COPY, USING
// TEMPLATE, AS, LIKE, the storage clauses without an element list ...), or
// the element list and its trailing clauses. Every form builds its node at
// once; nothing is rolled back once a form has begun.
#include "parser/ddl/create_table.h"

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/common/tuple.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/ddl/columns.h"
#include "parser/ddl/constraints.h"
#include "parser/ddl/raw_text.h"
#include "parser/ddl/simple_values.h"
#include "parser/ddl/table_options.h"
#include "parser/ddl/table_parts.h"
#include "parser/expressions/expressions.h"
#include "parser/types/data_types.h"

namespace tarnwick {

using parser_detail::boolean_node;
using parser_detail::identifier_node;
using parser_detail::var_node;

namespace {

// Drops the token that expect returns, so that a call can stand in TW_CHECK where only the
// presence of the token matters; the error of expect is passed on unchanged.
Status expect_token(Parser& p, TokenType t) {
  TW_TRY(const Token* tok, p.expect(t));
  (void)tok;
  return {};
}

// Looser than is_name_token alone: it also takes the words check_identifier_like accepts. The
// option readers use it where a value or a path part may be such a word.
bool is_name_or_like(const Parser& p) { return is_name_token(p.peek_type()) || p.check_identifier_like(); }

Result<Expression> guarded_primary(Parser& p) {
  return guarded(p, [&p]() { return parse_primary(p); });
}

Expression raw_node(std::string sql) {
  ast::Raw raw;
  raw.sql = std::move(sql);
  return Expression::make<Kind::Raw>(std::move(raw));
}

// Builds a node whose only filled field is this_. The record type is deduced from what
// Expression::get<K> returns, so K must name a record that can be default-constructed and has a
// this_ taking an Expression; its other fields keep their defaults.
template <Kind K>
Expression this_of(Expression value) {
  std::remove_reference_t<decltype(std::declval<Expression&>().get<K>())> record;
  record.this_ = std::move(value);
  return Expression::make<K>(std::move(record));
}

// The comparison is exact, so the word must already be in upper case. A word in this set makes
// read_head turn on kind_options, which opens the name and value option readers for the rest of
// the statement.
bool is_kind_option_word(std::string_view w) {
  return w == "HYBRID" || w == "DYNAMIC" || w == "ICEBERG" || w == "EXTERNAL" || w == "UNLOGGED" ||
         w == "DICTIONARY" || w == "MATERIALIZED";
}

// What the head reads and every form keeps.
struct Head {
  ast::CreateTable node;
  // Set once by read_head. It lets read_body accept options directly after the name, sends early
  // option pairs to with_properties instead of raw property nodes, and turns on
  // read_trailing_kind_options after the element list.
  bool kind_options = false;
  // The name covers the tokens from name_start up to but not including name_end. read_empty_as
  // writes the name back from this range, since it returns text and not the parsed reference.
  std::size_t name_start = 0;
  std::size_t name_end = 0;
};

// Moves `entries` in front of `properties`.
void prepend_entries(std::vector<Expression>& properties, std::vector<Expression>& entries) {
  // With properties [C] and entries [A, B], C is appended to entries, giving [A, B, C], which then
  // becomes the new properties. With no entries the properties stay untouched. Moving elements
  // this way keeps both groups in their own order.
  if (entries.empty()) return;
  for (auto& e : properties) entries.push_back(std::move(e));
  properties = std::move(entries);
  // A vector that has been moved from has no promised content, so it is cleared to leave the
  // caller a list that is known to be empty.
  entries.clear();
}

// Values gathered before the body for the forms that follow.
struct PreBody {
  ast::CreateTable* node = nullptr;
  // Raw option nodes read before the body. The forms that end early put them in front of the
  // properties with prepend_entries, while the element list form adds them after the storage
  // properties it has read.
  std::vector<Expression> snowflake_entries;
  // DISTKEY, SORTKEY, DISTSTYLE and BACKUP nodes written before the body. They end up in
  // post_table_properties and not in properties, so a form that returns a CreateTable after they
  // were read has to move them there itself.
  std::vector<Expression> attributes;
};

// Teradata options after ", " following the name: each option up to the next
// top-level comma, ending at the "(" of the element list.
Status read_teradata_post_name_options(Parser& p, std::vector<std::string>& out) {
  // The caller has seen the comma at the cursor; it is stepped over here so that the first option
  // does not start with an empty piece.
  p.bump();
  std::vector<CapturedToken> current;
  std::size_t depth = 0;
  // True from a top-level "=" until the next top-level comma or until a parenthesized value
  // closes. While it is true, a "(" may belong to the option's value instead of opening the
  // element list.
  bool after_eq = false;
  auto flush = [&]() {
    if (!current.empty()) out.push_back(join_captured_tokens(std::move(current)));
    current.clear();
  };
  while (!p.at_end() && !p.check(TokenType::Eof)) {
    const TokenType type = p.peek_type();
    // A top-level "(" is ambiguous. With no value pending it opens the columns. After "=", the
    // last token decides: in CHECKSUM = ON (a INT) the value ON is complete, so the loop stops at
    // "(". In X = (1) (a INT) the last token is "=" itself, so the first group is captured as the
    // value, its ")" clears after_eq, and the second "(" ends the loop.
    if (type == TokenType::LParen && depth == 0) {
      bool ends = !after_eq;
      if (after_eq) {
        if (current.empty()) {
          ends = false;
        } else {
          const CapturedToken& last = current.back();
          static constexpr std::string_view kWords[] = {"ON",      "OFF",     "NEVER",    "BYTES",
                                                        "ALWAYS",  "KBYTES",  "DEFAULT",  "MINIMUM",
                                                        "MAXIMUM", "PERCENT", "KILOBYTES"};
          ends = last.type == TokenType::String || last.type == TokenType::Number;
          for (std::string_view w : kWords) ends = ends || word_equal(last.text, w);
          // MAP = TD_MAP1 (a INT): a name alone after "=" is the option's
          // whole value, and the "(" opens the columns.
          ends = ends || (current.size() >= 2 && current[current.size() - 2].type == TokenType::Eq &&
                          (last.type == TokenType::Var || last.type == TokenType::Identifier));
        }
      }
      if (ends) break;
    }
    const Token& t = p.peek();
    p.bump();
    if (type == TokenType::LParen) ++depth;
    // The depth test comes before the decrement because depth is unsigned and would wrap on a
    // stray ")". Such a token is simply captured with the option. Closing the outermost group
    // completes the value, so the next "(" opens the element list.
    if (type == TokenType::RParen && depth > 0 && --depth == 0) after_eq = false;
    // Only a comma outside parentheses separates options; one inside a group stays part of the
    // option's text. flush ignores an empty piece, so two commas in a row add no empty option.
    if (type == TokenType::Comma && depth == 0) {
      flush();
      after_eq = false;
      continue;
    }
    if (type == TokenType::Eq && depth == 0) after_eq = true;
    CapturedToken captured;
    append_token_sql(p, captured.text, t);
    captured.type = type;
    current.push_back(std::move(captured));
  }
  // The last option is ended by "(" or by the end of the tokens and not by a comma, so it still
  // has to be stored here.
  flush();
  return {};
}

// Reads up to the point where the forms part ways. The order is fixed: name, UUID, ON CLUSTER,
// then comma options. The statement flags and comments are moved into the node last, so kind_word
// can be inspected until then.
Result<Head> read_head(Parser& p, bool or_replace, bool temporary, std::vector<std::string> comments,
                       std::optional<std::string> kind_word) {
  Head h;
  // The word may arrive with its own token type or as an identifier, so both are tried. A
  // dictionary has no TABLE word to expect.
  if (kind_word && *kind_word == "DICTIONARY") {
    if (!p.match(TokenType::Dictionary)) p.match_identifier("DICTIONARY");
  } else {
    TW_CHECK(expect_token(p, TokenType::Table));
  }
  // All three tokens are checked before the cursor moves, so an IF that does not start IF NOT
  // EXISTS is left in place for the name reader.
  if (p.check(TokenType::If) && p.check_next(TokenType::Not) && p.peek_type_at(2) == TokenType::Exists) {
    p.position += 3;
    h.node.if_not_exists = true;
  }
  // This has to be worked out before kind_word is moved into table_modifier below. Where the
  // post-name option feature is on, the presence of a kind word is enough, whatever the word is.
  h.kind_options =
      kind_word && (is_kind_option_word(*kind_word) || p.features().post_name_options_and_index_clauses);
  h.name_start = p.position;
  TW_TRY(h.node.name, parse_table_ref(p));
  h.name_end = p.position;
  const bool clickhouse = p.features().engine_codec_and_projection_ddl;
  // In TO INNER UUID 'x' only the first two words are skipped. The cursor then stands on UUID,
  // which the next test reads together with its value. A TO followed by other words is not
  // touched.
  if (clickhouse && p.check(TokenType::To) && p.token_at_offset(1) &&
      word_equal(p.token_at_offset(1)->text(), "inner") && p.token_at_offset(2) &&
      word_equal(p.token_at_offset(2)->text(), "uuid")) {
    p.position += 2;
  }
  if (clickhouse && p.check_identifier("UUID")) {
    p.bump();
    TW_TRY(const Token* value, p.advance());
    // Single quotes around the value are stripped on both sides, so the node holds the bare text
    // whether or not the token's text carries them.
    std::string_view text = value->text();
    while (!text.empty() && text.front() == '\'') text.remove_prefix(1);
    while (!text.empty() && text.back() == '\'') text.remove_suffix(1);
    h.node.uuid = std::string(text);
  }
  TW_TRY(auto cluster, parse_on_cluster(p));
  if (cluster) {
    ast::ThisRecord on;
    on.this_ = std::move(*cluster);
    h.node.on_cluster = std::move(on);
  }
  if (p.features().post_name_options_and_index_clauses && p.check(TokenType::Comma)) {
    TW_CHECK(read_teradata_post_name_options(p, h.node.teradata_post_name_options));
  }
  h.node.or_replace = or_replace;
  h.node.temporary = temporary;
  h.node.leading_comments = std::move(comments);
  h.node.table_modifier = std::move(kind_word);
  if (p.features().create_table_source_dialect) h.node.source_dialect = p.dialect();
  return h;
}

// --------------------------------------------------------------- early forms

Result<Expression> read_partition_of(Parser& p, Head& h) {
  // The caller has checked PARTITION OF, so both words can be skipped unread.
  p.position += 2;
  TW_TRY(ast::TableRef parent, parse_table_ref(p));
  ast::CreateTable& node = h.node;
  // The element list starts with a table constraint or with a column and
  // one of its options: every form the element reader takes.
  const TokenType first = p.peek_type_at(1);
  // The two tokens after the cursor are read before it is known that a "(" is there. That is
  // harmless, since the list test below also requires the "(" and otherwise ignores them.
  const TokenType second = p.peek_type_at(2);
  const bool constraint =
      first == TokenType::Constraint || first == TokenType::Unique || first == TokenType::Check ||
      first == TokenType::Exclude ||
      ((first == TokenType::PrimaryKey || first == TokenType::ForeignKey) && second == TokenType::Key);
  const bool column_option = second == TokenType::Default || second == TokenType::Not ||
                             second == TokenType::Null || second == TokenType::Constraint ||
                             second == TokenType::With;
  // In PARTITION OF p (a DEFAULT 0) the token after "(" is a name and the one after that is
  // DEFAULT, so this is an element list. A "(" followed by anything else is not consumed.
  const bool list = p.check(TokenType::LParen) && (constraint || (is_name_token(first) && column_option));
  if (list) {
    p.bump();
    TW_TRY(auto elements, parse_partition_of_elements(p));
    node.columns = std::move(elements.first);
    node.constraints = std::move(elements.second);
    TW_CHECK(expect_token(p, TokenType::RParen));
  }
  // Starting from DEFAULT leaves the DEFAULT branch nothing to do but consume its word; FOR VALUES
  // overwrites the bound with the parsed one.
  Expression bound = var_node("DEFAULT");
  if (p.match(TokenType::Default)) {
    // DEFAULT partition: the bound already says so.
  } else if (p.match(TokenType::For)) {
    TW_CHECK(expect_token(p, TokenType::Values));
    TW_TRY(bound, parse_partition_bound_spec(p));
  }
  ast::ThisExpressionRecord of;
  of.this_ = Expression::make<Kind::Table>(std::move(parent));
  of.expression = std::move(bound);
  node.partition_of = Expression::make<Kind::PartitionedOfProperty>(std::move(of));
  // The tokens may hold PARTITION BY as one PartitionBy token or as two separate ones, and both
  // spellings are accepted. The clause is rebuilt as text with the method in upper case, so
  // PARTITION BY hash (id) starts as PARTITION BY HASH.
  if (p.check(TokenType::PartitionBy) || p.check(TokenType::Partition)) {
    if (p.match(TokenType::Partition)) {
      TW_CHECK(expect_token(p, TokenType::By));
    } else {
      p.bump();
    }
    std::string sql = "PARTITION BY ";
    if (p.check(TokenType::Identifier) || p.check(TokenType::Var)) {
      TW_TRY(std::string word, p.next_token_text());
      sql += ascii_upper(word);
    } else if (p.match(TokenType::List)) {
      // LIST and RANGE have token types of their own and are not covered by the identifier test
      // above, so they need separate branches.
      sql += "LIST";
    } else {
      p.match(TokenType::Range);
      sql += "RANGE";
    }
    if (p.match(TokenType::LParen)) TW_CHECK(capture_parenthesized(p, sql, true));
    node.properties.push_back(raw_node(std::move(sql)));
  }
  return Expression::make<Kind::CreateTable>(std::move(node));
}

// ClickHouse CREATE TABLE ... EMPTY AS query, kept as text. The name keeps
// its qualifiers and quoting; the query is written back token by token.
Expression read_empty_as(Parser& p, const Head& h) {
  p.position += 2;
  // The query is not parsed, only delimited: it runs to the semicolon or the end of input.
  // Stopping at the semicolon keeps the next statement out of the text.
  const std::size_t start = p.position;
  while (!p.at_end() && !p.check(TokenType::Semicolon) && !p.check(TokenType::Eof)) p.bump();
  std::string sql = "CREATE TABLE";
  if (h.node.if_not_exists) sql += " IF NOT EXISTS";
  sql += " ";
  sql += tokens_sql(p, h.name_start, h.name_end, true);
  sql += " EMPTY AS ";
  sql += tokens_sql(p, start, p.position, true);
  return raw_node(std::move(sql));
}

// AT (...) / BEFORE (...): a space before each token except after "(",
// ",", "-" or "->" and before "(", ")" or ","; a space after each "," and
// "->". So AT (OFFSET => -60) keeps its spelling.
bool time_travel_space_before(std::string_view out, TokenType previous, TokenType current) {
  // The text so far must not be empty, because back() is called on it; read_clone starts it with
  // the word and a space. For OFFSET => -60, the arrow gets a space before it here and one after
  // it from the second function, the minus follows the arrow without another, and 60 follows the
  // minus directly.
  return !(out.back() == '(' || previous == TokenType::LParen || previous == TokenType::Comma ||
           previous == TokenType::Dash || previous == TokenType::Arrow || current == TokenType::LParen ||
           current == TokenType::RParen || current == TokenType::Comma);
}
bool time_travel_space_after(TokenType current) {
  return current == TokenType::Comma || current == TokenType::Arrow;
}

// STAGE_FILE_FORMAT = ( ... ): one space after every token inside.
bool no_space_before(std::string_view, TokenType, TokenType) { return false; }
bool space_after(TokenType) { return true; }

// Entered with the cursor on COPY or CLONE. is_copy has to be taken from that token before it is
// consumed, as nothing later tells the two words apart. An optional time-travel clause follows the
// source.
Result<Expression> read_clone(Parser& p, Head& h, bool shallow, bool deep) {
  ast::CreateTable& node = h.node;
  node.is_copy = p.check(TokenType::Copy);
  node.shallow_clone = shallow;
  node.deep_clone = deep;
  p.bump();
  if (p.features().engine_codec_and_projection_ddl) p.match(TokenType::As);
  TW_TRY(node.clone_source, parse_table_ref(p));
  std::optional<std::string> kind;
  // AT is an ordinary word while BEFORE has a token type, hence the two kinds of test. The
  // upper-cased word and a space seed the text, and the group is then appended with the
  // time-travel spacing rules.
  if (p.check_identifier("AT") || p.check(TokenType::Before)) {
    std::string word = ascii_upper(p.peek_text());
    p.bump();
    TW_CHECK(expect_token(p, TokenType::LParen));
    std::string sql = word + " ";
    TW_CHECK(capture_group(p, sql, {time_travel_space_before, time_travel_space_after}));
    node.clone_at_clause = raw_node(std::move(sql));
  } else if (p.match(TokenType::VersionSnapshot)) {
    // VERSION AS OF and TIMESTAMP AS OF can arrive as one snapshot token or as three words. The
    // single token already stands for the whole phrase, so only the operand is left to read; the
    // branch below consumes the words one by one.
    kind = "VERSION";
  } else if (p.match(TokenType::TimestampSnapshot)) {
    kind = "TIMESTAMP";
  } else if ((p.check_text("VERSION") || p.check_text("TIMESTAMP")) && p.check_next(TokenType::As) &&
             p.token_at_offset(2) && word_equal(p.token_at_offset(2)->text(), "of")) {
    kind = ascii_upper(p.peek_text());
    p.bump();
    TW_CHECK(expect_token(p, TokenType::As));
    if (!p.match_text("OF")) return p.error_at_current("Expected OF after AS");
  }
  if (kind) {
    TW_TRY(auto operand, parse_comparison_operand(p));
    // The operand reader can succeed without finding anything. Without this test an empty optional
    // would be dereferenced below.
    if (!operand) return p.error_at_current_owned("Expected expression after " + *kind + " AS OF");
    ast::Version v;
    v.this_ = identifier_node(make_identifier(*kind));
    v.kind = "AS OF";
    v.expression = std::move(*operand);
    node.clone_at_clause = Expression::make<Kind::Version>(std::move(v));
  }
  return Expression::make<Kind::CreateTable>(std::move(node));
}

// DISTKEY, SORTKEY, DISTSTYLE and BACKUP before the body.
Status read_pre_body_attributes(Parser& p, std::vector<Expression>& out) {
  // The callers have consumed the "(", and this consumes the ")". The result is a Tuple even for a
  // single column, and at least one name is required. The reader for clauses after the body
  // differs: it gives a lone column without a Tuple.
  auto column_tuple = [&p]() -> Result<Expression> {
    ast::Tuple t;
    for (;;) {
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      t.expressions.push_back(make_column(std::move(name)));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
    return Expression::make<Kind::Tuple>(std::move(t));
  };
  // The clauses may come in any order and may repeat; each one adds a node. The first word that
  // starts none of them ends the loop without being consumed, so calling this when no attribute is
  // written has no effect.
  for (;;) {
    if (p.match_identifier("DISTKEY")) {
      if (!p.match(TokenType::LParen)) return p.error_at_current("Expected ( after DISTKEY");
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      TW_CHECK(expect_token(p, TokenType::RParen));
      out.push_back(this_of<Kind::DistKeyProperty>(make_column(std::move(name))));
    } else if (p.check_identifier("COMPOUND") || p.check_identifier("INTERLEAVED")) {
      // Which of the two words was written must be noted before the cursor leaves it. From here on
      // SORTKEY and a "(" are mandatory.
      const bool compound = p.check_identifier("COMPOUND");
      p.bump();
      if (!p.match_identifier("SORTKEY") || !p.match(TokenType::LParen)) {
        return p.error_at_current("Expected SORTKEY (columns)");
      }
      ast::SortKeyProperty sk;
      TW_TRY(sk.this_, column_tuple());
      // COMPOUND is `true`, INTERLEAVED `false`: an interleaved key is not
      // the plain (compound) SORTKEY.
      sk.compound = boolean_node(compound);
      out.push_back(Expression::make<Kind::SortKeyProperty>(std::move(sk)));
    } else if (p.match_identifier("SORTKEY")) {
      if (!p.match(TokenType::LParen)) return p.error_at_current("Expected ( after SORTKEY");
      ast::SortKeyProperty sk;
      TW_TRY(sk.this_, column_tuple());
      out.push_back(Expression::make<Kind::SortKeyProperty>(std::move(sk)));
    } else if (p.match_identifier("DISTSTYLE")) {
      if (!p.match_texts({"ALL", "EVEN", "AUTO", "KEY"})) {
        return p.error_at_current("Expected ALL, EVEN, AUTO or KEY after DISTSTYLE");
      }
      // match_texts has just consumed the word, so the previous token is the style that was
      // written. It is stored in upper case, so even and EVEN give the same node.
      out.push_back(this_of<Kind::DistStyleProperty>(var_node(ascii_upper(p.previous_token()->text()))));
    } else if (p.match_identifier("BACKUP")) {
      if (!p.match_texts({"YES", "NO"})) return p.error_at_current("Expected YES or NO after BACKUP");
      out.push_back(this_of<Kind::BackupProperty>(var_node(ascii_upper(p.previous_token()->text()))));
    } else {
      return {};
    }
  }
}

// DISTKEY / [COMPOUND | INTERLEAVED] SORTKEY / DISTSTYLE / BACKUP after the
// body (names as Identifiers).
Status read_post_body_attributes(Parser& p, std::vector<Expression>& out) {
  // Takes the part after SORTKEY, with or without parentheses. SORTKEY a and SORTKEY (a) both give
  // the bare name, while SORTKEY (a, b) gives a Tuple of two. On success the optional is always
  // filled, so the callers can dereference it without a test.
  auto sortkey = [&p]() -> Result<std::optional<Expression>> {
    using R = std::optional<Expression>;
    ast::SortKeyProperty sk;
    if (!p.match(TokenType::LParen)) {
      TW_TRY(auto one, parse_identifier_opt(p));
      if (!one) return p.error_at_current("Expected column name after SORTKEY");
      sk.this_ = std::move(*one);
      return R(Expression::make<Kind::SortKeyProperty>(std::move(sk)));
    }
    std::vector<Expression> names;
    for (;;) {
      TW_TRY(auto name, parse_identifier_opt(p));
      // A missing name ends the list and not the parse, so the closing parenthesis is checked
      // next. An empty list such as SORTKEY () therefore passes the parenthesis check and is
      // refused by the test on names after it.
      if (!name) break;
      names.push_back(std::move(*name));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
    if (names.empty()) return p.error_at_current("Expected column name after SORTKEY");
    if (names.size() == 1) {
      sk.this_ = std::move(names[0]);
    } else {
      ast::Tuple t;
      t.expressions = std::move(names);
      sk.this_ = Expression::make<Kind::Tuple>(std::move(t));
    }
    return R(Expression::make<Kind::SortKeyProperty>(std::move(sk)));
  };
  for (;;) {
    if (p.match_identifier("DISTKEY")) {
      TW_CHECK(expect_token(p, TokenType::LParen));
      TW_TRY(auto name, parse_identifier_opt(p));
      if (!name) return p.error_at_current("Expected column name after DISTKEY");
      TW_CHECK(expect_token(p, TokenType::RParen));
      out.push_back(this_of<Kind::DistKeyProperty>(std::move(*name)));
    } else if (p.match_text_seq({"COMPOUND", "SORTKEY"}) || p.match_text_seq({"INTERLEAVED", "SORTKEY"})) {
      // Both words have been consumed, so the first of them lies two tokens behind the cursor.
      // This must be read before sortkey moves the cursor on.
      const bool compound = word_equal(p.tokens[p.position - 2].text(), "COMPOUND");
      TW_TRY(auto sk, sortkey());
      sk->get<Kind::SortKeyProperty>().compound = boolean_node(compound);
      out.push_back(std::move(*sk));
    } else if (p.match_identifier("SORTKEY")) {
      TW_TRY(auto sk, sortkey());
      out.push_back(std::move(*sk));
    } else if (p.match_identifier("DISTSTYLE")) {
      if (!p.match_texts({"ALL", "EVEN", "AUTO", "KEY"})) {
        return p.error_at_current("Expected ALL, EVEN, AUTO or KEY after DISTSTYLE");
      }
      out.push_back(this_of<Kind::DistStyleProperty>(var_node(ascii_upper(p.previous_token()->text()))));
    } else if (p.match_identifier("BACKUP")) {
      if (!p.match_texts({"YES", "NO"})) return p.error_at_current("Expected YES or NO after BACKUP");
      out.push_back(this_of<Kind::BackupProperty>(var_node(ascii_upper(p.previous_token()->text()))));
    } else {
      return {};
    }
  }
}

// The caller has consumed ON COMMIT. PRESERVE and DELETE are taken only together with ROWS,
// whereas DROP stands alone; anything else is an error, because ON COMMIT cannot be put back from
// here.
Status read_on_commit(Parser& p, ast::CreateTable& node) {
  if (p.check(TokenType::Preserve) && p.check_next(TokenType::Rows)) {
    p.position += 2;
    node.on_commit = ast::OnCommit::PreserveRows;
  } else if (p.check(TokenType::Delete) && p.check_next(TokenType::Rows)) {
    p.position += 2;
    node.on_commit = ast::OnCommit::DeleteRows;
  } else if (p.match(TokenType::Drop)) {
    node.on_commit = ast::OnCommit::Drop;
  } else {
    return p.error_at_current("Expected PRESERVE ROWS, DELETE ROWS or DROP after ON COMMIT");
  }
  return {};
}

// AS table_function(...) or AS other_table, as a table reference.
Result<ast::TableRef> read_source_table(Parser& p) {
  // Only the token right after the name is examined: numbers(10) is read as a call, whereas a name
  // followed by a dot goes to the table reference reader.
  if (p.check_next(TokenType::LParen)) {
    TW_TRY(Expression call, guarded_primary(p));
    ast::TableRef ref;
    ref.identifier_func = std::move(call);
    // The reference is built by hand here, so comments that follow the call are attached to it
    // explicitly.
    ref.trailing_comments = p.previous_trailing_comments();
    return ref;
  }
  return parse_table_ref(p);
}

// The query after AS, with the parenthesized forms unwrapped.
Status read_as_query(Parser& p, ast::CreateTable& node) {
  const TokenType next = p.peek_type();
  if (p.at_end()) {
    TW_TRY(node.as_select, try_parse_query(p));
  } else if (is_name_token(next)) {
    TW_TRY(ast::TableRef table, parse_table_ref(p));
    node.as_select = Expression::make<Kind::Table>(std::move(table));
  } else if (next == TokenType::With) {
    TW_TRY(node.as_select, parse_statement(p));
  } else if (next == TokenType::LParen) {
    TW_TRY(Expression e, guarded_primary(p));
    // AS (SELECT ...) UNION (SELECT ...): the parenthesised query is the
    // first operand of the whole query.
    TW_TRY(e, continue_parenthesized_query(p, std::move(e)));
    node.as_select_parenthesized = true;
    // The flag says that the whole query was in parentheses. AS (SELECT 1) loses its wrapper and
    // keeps the flag, but in AS (SELECT 1) UNION (SELECT 2) the parentheses belong to the
    // operands, so the flag is cleared and the set operation is stored as it is.
    if (e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except)) {
      // A Subquery that carries its own ORDER BY, LIMIT or OFFSET is not unwrapped by the next
      // branch, because those clauses are stored on the wrapper and would be lost with it.
      node.as_select_parenthesized = false;
    } else if (auto* sub = e.get_if<Kind::Subquery>(); sub && !sub->order_by && !sub->limit && !sub->offset) {
      // The inner query is moved to a local first. Assigning it to e directly could destroy the
      // wrapper that still owns it in the middle of the move.
      Expression inner = std::move(sub->this_);
      e = std::move(inner);
    } else if (auto* paren = e.get_if<Kind::Paren>()) {
      Expression inner = std::move(paren->this_);
      e = std::move(inner);
    }
    node.as_select = std::move(e);
  } else {
    TW_TRY(node.as_select, try_parse_query(p));
  }
  return {};
}

// WITH DATA / WITH NO DATA / AND [NO] STATISTICS and the index clauses after
// a Teradata AS query.
Status read_teradata_trailers(Parser& p, ast::CreateTable& node) {
  // Only WITH DATA and WITH NO DATA are taken. Any other WITH is put back, and the function
  // returns without looking for index clauses. AND [NO] STATISTICS is tried only after one of the
  // DATA forms has been read.
  if (p.check(TokenType::With)) {
    const std::size_t at = p.position;
    p.bump();
    if (p.match_text_seq({"NO", "DATA"})) {
      node.with_data = false;
    } else if (p.match_text_seq({"DATA"})) {
      node.with_data = true;
    } else {
      p.position = at;
      return {};
    }
    if (p.match_text_seq({"AND", "NO", "STATISTICS"})) {
      node.with_statistics = false;
    } else if (p.match_text_seq({"AND", "STATISTICS"})) {
      node.with_statistics = true;
    }
  }
  for (;;) {
    const std::size_t at = p.position;
    // Index clauses may be separated by commas or just follow one another. If no index follows,
    // resetting to the saved position also gives back a comma that was consumed here.
    p.match(TokenType::Comma);
    ast::TeradataIndex index;
    if (p.match_text_seq({"NO", "PRIMARY", "INDEX"})) {
      index.kind = ast::TeradataIndexKind::NoPrimary;
    } else if (p.match_text_seq({"UNIQUE", "PRIMARY", "INDEX"})) {
      index.kind = ast::TeradataIndexKind::UniquePrimary;
    } else if (p.match_text_seq({"PRIMARY", "AMP", "INDEX"}) || p.match_text_seq({"PRIMARY", "AMP"})) {
      // The longer phrase must be tried first. PRIMARY AMP alone would also match the start of
      // PRIMARY AMP INDEX and leave INDEX behind at the cursor.
      index.kind = ast::TeradataIndexKind::PrimaryAmp;
    } else if (p.match_text_seq({"PRIMARY", "INDEX"})) {
      index.kind = ast::TeradataIndexKind::Primary;
    } else if (p.match_text_seq({"UNIQUE", "INDEX"})) {
      index.kind = ast::TeradataIndexKind::Unique;
    } else if (p.match(TokenType::Index)) {
      index.kind = ast::TeradataIndexKind::Secondary;
    } else {
      p.position = at;
      return {};
    }
    // A word counts as the index name only when "(" follows it directly, as in INDEX idx (a).
    // Otherwise it is left alone, because it may start another clause.
    if (is_name_token(p.peek_type()) && p.check_next(TokenType::LParen)) {
      TW_TRY(index.name, expect_identifier_name(p));
    }
    if (p.match(TokenType::LParen)) {
      // A comma where a name is expected is skipped; the list must be
      // closed, so that words after an unclosed list never become columns.
      for (;;) {
        if (is_name_token(p.peek_type()) || p.check_non_reserved()) {
          TW_TRY(std::string column, expect_identifier_name(p));
          index.columns.push_back(std::move(column));
          p.match(TokenType::Comma);
        } else if (!p.match(TokenType::Comma)) {
          break;
        }
      }
      TW_CHECK(expect_token(p, TokenType::RParen));
    }
    node.teradata_indexes.push_back(std::move(index));
  }
}

// Snowflake-style kind options: name [=] value pairs up to AS or the end.
Status read_kind_option_list(Parser& p, TextPairs& pairs) {
  // The name is not checked against a list here, so a word that is neither AS nor the end of the
  // statement is read as an option. A value is mandatory: name value, name = value, name = 'text'
  // and name = (...) are accepted, and a name without one is an error. This is the strict
  // counterpart of read_trailing_kind_options, which gives an unfinished option back.
  for (;;) {
    if (p.at_end() || p.check(TokenType::As) || p.check(TokenType::Semicolon) || p.check(TokenType::Eof))
      return {};
    if (!(is_name_token(p.peek_type()) || p.check(TokenType::Warehouse) || p.check_identifier_like())) {
      return p.error_at_current("Expected option name");
    }
    TW_TRY(std::string name, next_token_sql(p));
    std::string value;
    if (is_name_token(p.peek_type())) {
      TW_TRY(value, next_stored_value(p));
    } else if (p.match(TokenType::Eq)) {
      if (p.check(TokenType::String)) {
        // The text is taken from the token at the cursor, so it must be read before bump moves on.
        value = stored_value_text(p, p.peek());
        p.bump();
      } else if (is_name_or_like(p) || p.check(TokenType::Number)) {
        TW_TRY(value, next_stored_value(p));
      } else if (p.match(TokenType::LParen)) {
        TW_CHECK(capture_parenthesized(p, value, true));
      } else {
        return p.error_at_current_owned("Expected a value for " + name);
      }
    } else if (p.check_identifier_like()) {
      TW_TRY(value, next_stored_value(p));
    } else {
      return p.error_at_current_owned("Expected a value for " + name);
    }
    pairs.emplace_back(std::move(name), std::move(value));
  }
}

// The option loop after the body of the table kinds: only the known option
// names; a name without a value is put back.
Status read_trailing_kind_options(Parser& p, TextPairs& pairs) {
  static constexpr std::string_view kNames[] = {"TARGET_LAG",
                                                "CATALOG",
                                                "EXTERNAL_VOLUME",
                                                "BASE_LOCATION",
                                                "REFRESH_MODE",
                                                "INITIALIZE",
                                                "DATA_RETENTION_TIME_IN_DAYS",
                                                "LOCATION",
                                                "PARTITION",
                                                "FILE_FORMAT",
                                                "AUTO_REFRESH"};
  for (;;) {
    if (p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::As) || p.check(TokenType::Eof))
      return {};
    // WAREHOUSE is tested by its token type because it is not an ordinary identifier here; the
    // remaining names are compared as words. An unknown word ends the loop quietly, since it may
    // start one of the other trailing clauses.
    bool known = p.check(TokenType::Warehouse);
    for (std::string_view n : kNames) known = known || p.check_identifier(n);
    if (!known) return {};
    // The position of the option name, before anything is consumed. When no value is found, going
    // back here returns the name and also an "=" that was already read.
    const std::size_t at = p.position;
    TW_TRY(std::string name, next_token_sql(p));
    std::string value;
    bool have = false;
    if (is_name_token(p.peek_type())) {
      TW_TRY(value, next_stored_value(p));
      have = true;
    } else if (p.match(TokenType::Eq)) {
      if (p.match(TokenType::LParen)) {
        TW_CHECK(capture_parenthesized(p, value, true));
        have = true;
      } else if (p.check(TokenType::String)) {
        value = stored_value_text(p, p.peek());
        p.bump();
        have = true;
      } else if (p.check(TokenType::DAt) ||
                 (p.check(TokenType::Var) && !p.peek_text().empty() && p.peek_text()[0] == '@')) {
        // A stage path: @stage/dir/... up to the next option word.
        if (p.match(TokenType::DAt)) {
          value.assign(1, '@');
          if (is_name_or_like(p)) {
            TW_TRY(std::string part, next_token_sql(p));
            value += part;
          }
        } else {
          TW_TRY(value, next_stored_value(p));
        }
        while (p.check(TokenType::Slash)) {
          p.bump();
          value.push_back('/');
          const Token* next = p.current();
          if (!next) break;
          const std::string_view t = next->text();
          // A path may end in a slash, which puts the next option right behind it. For LOCATION =
          // @s/dir/ FILE_FORMAT = (...) the value stops at @s/dir/ and FILE_FORMAT is read by the
          // next round; without this test it would be glued to the path.
          if (word_equal(t, "FILE_FORMAT") || word_equal(t, "PARTITION_TYPE") ||
              word_equal(t, "AUTO_REFRESH") || word_equal(t, "LOCATION") || word_equal(t, "PARTITION") ||
              word_equal(t, "WAREHOUSE")) {
            break;
          }
          if (is_name_or_like(p)) {
            TW_TRY(std::string part, next_token_sql(p));
            value += part;
          }
        }
        have = true;
      } else if (is_name_or_like(p) || p.check(TokenType::Warehouse)) {
        TW_TRY(value, next_stored_value(p));
        have = true;
      }
    } else if (p.check_identifier_like() || p.check(TokenType::Warehouse)) {
      TW_TRY(value, next_stored_value(p));
      have = true;
    }
    // No value form matched, so the name is not treated as an option at all. The pairs gathered
    // before it are kept and the caller continues from the name.
    if (!have) {
      p.position = at;
      return {};
    }
    pairs.emplace_back(std::move(name), std::move(value));
  }
}

// --------------------------------------------------------------- element list and trailing clauses

// The clauses after the body that choose how the table is stored:
// TABLESPACE name; WITHOUT ROWID and STRICT, comma-separated, in either
// order.
Status read_storage_trailers(Parser& p, ast::CreateTable& node) {
  // This is called at several points of a statement. The tests on the fields already set keep a
  // clause from being read twice: a second TABLESPACE, for example, stays at the cursor.
  if (p.features().tablespace_clause && !node.tablespace && p.match_identifier("TABLESPACE")) {
    TW_TRY(node.tablespace, expect_name_sql(p));
  }
  if (!p.features().rowid_table_options) return {};
  bool after_comma = false;
  for (;;) {
    if (!node.without_rowid && p.check_identifier("WITHOUT") && p.check_next_identifier("ROWID")) {
      p.position += 2;
      node.without_rowid = true;
    } else if (!node.strict && p.match_identifier("STRICT")) {
      node.strict = true;
    } else {
      // A comma promises another option. WITHOUT ROWID, STRICT is accepted in either order, but
      // STRICT followed by a comma and a second STRICT fails here, because strict is already set
      // and nothing else matches.
      if (after_comma) return p.error_at_current("Expected WITHOUT ROWID or STRICT after ,");
      return {};
    }
    if (!p.match(TokenType::Comma)) return {};
    after_comma = true;
  }
}

// Unless no_list is set, the "(" has been consumed by the caller. The trailing clauses are then
// read in one fixed sequence, and most steps do nothing when their clause is absent. The order of
// the steps is thus part of the accepted grammar: moving one changes which statements parse and
// the order of the properties.
Result<Expression> read_element_list_form(Parser& p, Head& h, PreBody& pre, bool no_list,
                                          const std::optional<std::string>& kind_word) {
  ast::CreateTable& node = h.node;
  const bool clickhouse = p.features().engine_codec_and_projection_ddl;
  if (!no_list) {
    // A dynamic table may list bare column names. A first name followed directly by "," or ")"
    // shows that no type is given, and the whole list is then read as names, each with an empty
    // Custom type. Otherwise the normal element reader is used.
    if (kind_word && *kind_word == "DYNAMIC" && is_name_or_like(p) &&
        (p.check_next(TokenType::Comma) || p.check_next(TokenType::RParen))) {
      for (;;) {
        ast::ColumnDef def;
        TW_TRY(def.name, expect_identifier_or_keyword(p));
        def.data_type = ast::DataType(ast::DataType::Custom{});
        node.columns.push_back(std::move(def));
        if (!p.match(TokenType::Comma)) break;
      }
    } else {
      TW_TRY(auto elements, parse_table_elements(p));
      node.columns = std::move(elements.first);
      node.constraints = std::move(elements.second);
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
    if (clickhouse && p.check(TokenType::As)) {
      const TokenType next = p.peek_type_at(1);
      // After the column list, AS may name a source table or table function instead of a query. A
      // "(", SELECT or WITH after AS means a query, which is left for the AS step further down. A
      // source ends the statement form here, after its table clauses.
      const bool source = (is_name_token(next) ||
                           (p.token_at_offset(1) && next != TokenType::LParen && next != TokenType::Select &&
                            next != TokenType::With && is_non_reserved_token_type(next)));
      if (source) {
        p.bump();
        TW_TRY(node.clone_source, read_source_table(p));
        std::vector<Expression> props = std::move(pre.snowflake_entries);
        TW_CHECK(parse_clickhouse_table_clauses(p, props));
        node.properties = std::move(props);
        node.post_table_properties = std::move(pre.attributes);
        return Expression::make<Kind::CreateTable>(std::move(node));
      }
    }
  }
  // The text is read here but held back, so that its property can be added after the storage
  // properties and the early option entries.
  std::optional<std::string> comment;
  if (p.check(TokenType::Comment) && p.check_next(TokenType::String)) {
    comment = std::string(p.token_at_offset(1)->text());
    p.position += 2;
  }
  if (p.check(TokenType::With)) {
    // Two uses of WITH are not property lists and must stay unconsumed: WITH (SYSTEM_VERSIONING
    // ..., where the telling word is two tokens after WITH, and WITH ROW ..., where it is the next
    // one.
    const bool versioning = p.check_next(TokenType::LParen) && p.token_at_offset(2) &&
                            word_equal(p.token_at_offset(2)->text(), "SYSTEM_VERSIONING");
    const bool policy = p.token_at_offset(1) && word_equal(p.token_at_offset(1)->text(), "ROW");
    if (!versioning && !policy) {
      p.bump();
      TW_TRY(TextPairs pairs, parse_with_property_list(p));
      for (auto& pair : pairs) node.with_properties.push_back(std::move(pair));
    }
  }
  // Read here and once more near the end, because the options of a table kind can stand before or
  // after the partitioning, clustering and AS clauses.
  if (h.kind_options) TW_CHECK(read_trailing_kind_options(p, node.with_properties));
  if (p.features().target_lag_and_row_access_policy) {
    TW_TRY(TextPairs options, parse_snowflake_table_options(p));
    for (auto& [name, value] : options)
      pre.snowflake_entries.push_back(raw_node(raw_option_text(p, name, value)));
  }
  if (!clickhouse) {
    TW_TRY(MysqlTableOptions options, parse_mysql_table_options(p));
    node.mysql_table_options = std::move(options.options);
    node.tidb_table_options = std::move(options.tidb);
  }
  if (p.match(TokenType::Rollup)) {
    TW_CHECK(expect_token(p, TokenType::LParen));
    // The column list of each entry is optional: ROLLUP (r1 (a, b), r2) gives two entries, the
    // first with two columns and the second with none.
    ast::RollupProperty rollup;
    for (;;) {
      ast::RollupIndex index;
      TW_TRY(index.name, expect_identifier(p));
      if (p.match(TokenType::LParen)) {
        for (;;) {
          TW_TRY(ast::Identifier column, expect_identifier(p));
          index.expressions.push_back(std::move(column));
          if (!p.match(TokenType::Comma)) break;
        }
        TW_CHECK(expect_token(p, TokenType::RParen));
      }
      rollup.expressions.push_back(std::move(index));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
    node.rollup = std::move(rollup);
  }
  TW_TRY(std::vector<Expression> properties, parse_hive_storage_properties(p));
  // Where the post-name option feature is on, ON is left alone, since the index loop below reads
  // ON COMMIT itself. Elsewhere ON is either ON COMMIT or a storage target: ON name gives an
  // Identifier, and ON name (column) a Schema node that holds the target and its columns.
  if (!p.features().post_name_options_and_index_clauses && p.match(TokenType::On)) {
    if (p.match(TokenType::Commit)) {
      TW_CHECK(read_on_commit(p, node));
    } else {
      TW_TRY(ast::Identifier target, expect_plain_identifier(p));
      ast::ThisRecord on;
      if (p.match(TokenType::LParen)) {
        ast::Schema schema;
        schema.this_ = identifier_node(std::move(target));
        for (;;) {
          TW_TRY(ast::Identifier column, expect_plain_identifier(p));
          schema.expressions.push_back(identifier_node(std::move(column)));
          if (!p.match(TokenType::Comma)) break;
        }
        TW_CHECK(expect_token(p, TokenType::RParen));
        on.this_ = Expression::make<Kind::Schema>(std::move(schema));
      } else {
        on.this_ = identifier_node(std::move(target));
      }
      node.on_property = std::move(on);
    }
  }
  for (auto& e : pre.snowflake_entries) properties.push_back(std::move(e));
  if (comment)
    properties.push_back(this_of<Kind::SchemaCommentProperty>(make_string_literal(std::move(*comment))));
  if (p.check(TokenType::Default) && p.check_next(TokenType::Collate)) {
    p.position += 2;
    ast::CollateProperty collate;
    TW_TRY(collate.this_, guarded_primary(p));
    collate.default_ = boolean_node(true);
    properties.push_back(Expression::make<Kind::CollateProperty>(std::move(collate)));
  }
  if (p.features().cluster_by_and_options_entries) {
    TW_TRY(auto options, parse_bigquery_options(p));
    if (options) properties.push_back(std::move(*options));
  } else if (p.match_identifier("OPTIONS")) {
    ast::Properties props;
    TW_TRY(props.expressions, parse_ternary_list_to_rparen(p));
    properties.push_back(Expression::make<Kind::Properties>(std::move(props)));
  }
  if (p.features().properties_and_partition_forms && p.match_identifier("PROPERTIES")) {
    ast::Properties props;
    TW_TRY(props.expressions, parse_ternary_list_to_rparen(p));
    // An empty PROPERTIES () adds nothing, unlike OPTIONS () above, which is kept as an empty
    // node.
    if (!props.expressions.empty())
      properties.push_back(Expression::make<Kind::Properties>(std::move(props)));
  }
  TW_CHECK(read_post_body_attributes(p, properties));
  if (p.features().post_name_options_and_index_clauses) {
    for (;;) {
      // The comma is consumed only when the next token can start an index clause; any other comma
      // is left at the cursor. PRIMARY is matched through the PrimaryKey token type throughout
      // this loop.
      if (p.check(TokenType::Comma) &&
          (p.check_next(TokenType::Index) || p.check_next(TokenType::PrimaryKey) ||
           p.check_next(TokenType::No) || p.check_next(TokenType::Unique))) {
        p.bump();
      }
      if (p.check(TokenType::No) && p.check_next(TokenType::PrimaryKey) &&
          p.peek_type_at(2) == TokenType::Index) {
        // NO PRIMARY INDEX: the table has no primary index at all.
        p.position += 3;
        ast::TeradataIndex none;
        none.kind = ast::TeradataIndexKind::NoPrimary;
        node.teradata_indexes.push_back(std::move(none));
        continue;
      }
      ast::Index index;
      if (p.match(TokenType::Index)) {
        index.unique = false;
      } else if (p.match(TokenType::PrimaryKey)) {
        index.primary = boolean_node(true);
        if (p.match_identifier("AMP")) index.amp = boolean_node(true);
        p.match(TokenType::Index);
      } else if (p.match(TokenType::Unique)) {
        // For UNIQUE PRIMARY INDEX (a) this sets unique and primary, steps over INDEX and leaves
        // "(" for the column list below. The word INDEX is optional after UNIQUE and after
        // PRIMARY.
        index.unique = true;
        if (p.match(TokenType::PrimaryKey)) index.primary = boolean_node(true);
        if (p.match_identifier("AMP")) index.amp = boolean_node(true);
        p.match(TokenType::Index);
      } else if (p.check(TokenType::Partition) && p.check_next(TokenType::By)) {
        // Partitioning can stand between index clauses here, so it is read inside the loop, which
        // then goes on. The general PARTITION BY step further down is switched off for the same
        // feature.
        p.position += 2;
        TW_TRY(Expression e, guarded_primary(p));
        properties.push_back(this_of<Kind::PartitionedByProperty>(std::move(e)));
        continue;
      } else if (p.check(TokenType::On) && p.check_next(TokenType::Commit) && !node.on_commit) {
        // ON COMMIT is taken only if none has been recorded yet, and it ends the loop, so index
        // clauses are not looked for after it.
        p.position += 2;
        TW_CHECK(read_on_commit(p, node));
        break;
      } else {
        break;
      }
      if (p.match(TokenType::LParen)) {
        TW_TRY(std::vector<ast::Identifier> names, parse_identifier_list(p));
        TW_CHECK(expect_token(p, TokenType::RParen));
        for (auto& n : names) index.params.push_back(identifier_node(std::move(n)));
      }
      properties.push_back(Expression::make<Kind::Index>(std::move(index)));
    }
  }
  if (clickhouse) {
    TW_CHECK(parse_clickhouse_table_clauses(p, properties));
    if (p.match_identifier("EMPTY")) properties.push_back(var_node("EMPTY"));
  }
  TW_CHECK(read_storage_trailers(p, node));
  // T-SQL's graph tables: CREATE TABLE t (...) AS NODE / AS EDGE.
  if (!no_list && p.features().graph_tables && p.check(TokenType::As) &&
      (p.check_next_identifier("NODE") || p.check_next_identifier("EDGE"))) {
    p.bump();
    TW_TRY(const Token* word, p.advance());
    node.graph_table = ascii_upper(word->text());
  }
  // Without an element list the query is read later, after a second chance for OPTIONS. A table
  // already marked as NODE or EDGE has used up its AS and takes no query here.
  if (!no_list && !node.graph_table && p.match(TokenType::As)) {
    TW_TRY(node.as_select, parse_statement(p));
    // Table clauses may also follow the query. They are added to the same list as those read
    // before AS.
    if (clickhouse) TW_CHECK(parse_clickhouse_table_clauses(p, properties));
  }
  if (p.features().upsert_and_table_store_statements) {
    // HANA storage options and partitioning schemes, until a word starts
    // none of them.
    for (;;) {
      if (p.check(TokenType::Partition) || p.check(TokenType::PartitionBy)) {
        TW_TRY(Expression partition, parse_partition_by_property(p));
        properties.push_back(std::move(partition));
        continue;
      }
      TW_TRY(std::optional<Expression> option, parse_storage_property(p));
      if (!option) break;
      properties.push_back(std::move(*option));
    }
  }
  // Records that the feature's own reader took the partitioning, so that the general reader below
  // does not look for a second one.
  bool bigquery_partitioned = false;
  if (p.features().cluster_by_and_options_entries) {
    if (auto partition = parse_bigquery_partition_by(p)) {
      properties.push_back(std::move(*partition));
      bigquery_partitioned = true;
    }
  }
  if (!bigquery_partitioned && !p.features().post_name_options_and_index_clauses &&
      (p.check(TokenType::Partition) || p.check(TokenType::PartitionBy))) {
    // PARTITION counts only together with BY, and the cursor moves one token for the joined form
    // and two for the separate words. A PARTITION without BY stays where it is.
    const bool by = p.check(TokenType::PartitionBy) || p.check_next(TokenType::By);
    if (by) {
      p.position += p.check(TokenType::PartitionBy) ? 1 : 2;
      TW_TRY(Expression partition, parse_partition_by_clause(p));
      properties.push_back(std::move(partition));
    }
  }
  if (p.features().cluster_by_and_options_entries) {
    if (auto cluster = parse_bigquery_cluster_by(p)) properties.push_back(std::move(*cluster));
    // BigQuery writes OPTIONS after PARTITION BY and CLUSTER BY as well.
    if (!no_list) {
      TW_TRY(auto options, parse_bigquery_options(p));
      if (options) properties.push_back(std::move(*options));
    }
  } else if (p.check(TokenType::Cluster) && p.check_next(TokenType::By)) {
    p.position += 2;
    const bool parens = p.match(TokenType::LParen);
    std::string sql = "CLUSTER BY ";
    if (parens) sql += "(";
    bool first = true;
    for (;;) {
      TW_TRY(std::string name, expect_identifier_name(p));
      if (!first) sql += ", ";
      first = false;
      sql += name;
      if (!p.match(TokenType::Comma)) break;
    }
    if (parens) {
      TW_CHECK(expect_token(p, TokenType::RParen));
      sql += ")";
    }
    properties.push_back(raw_node(std::move(sql)));
  }
  // Completes the form that started directly with PARTITION BY, CLUSTER BY or OPTIONS. Options may
  // follow the partitioning and clustering, and the AS query comes last, which is why the AS step
  // above skips this form.
  if (no_list) {
    if (p.features().cluster_by_and_options_entries) {
      TW_TRY(auto options, parse_bigquery_options(p));
      if (options) properties.push_back(std::move(*options));
    } else if (p.match_identifier("OPTIONS")) {
      ast::Properties props;
      TW_TRY(props.expressions, parse_ternary_list_to_rparen(p));
      properties.push_back(Expression::make<Kind::Properties>(std::move(props)));
    }
    if (p.match(TokenType::As)) {
      TW_TRY(node.as_select, parse_statement(p));
    }
  }
  if (h.kind_options) TW_CHECK(read_trailing_kind_options(p, node.with_properties));
  // Either clause may come first and either may repeat. The "=" is optional on input but always
  // written to the text; the "(" is required.
  while (p.check_identifier("STAGE_FILE_FORMAT") || p.check_identifier("STAGE_COPY_OPTIONS")) {
    TW_TRY(std::string name, p.next_token_text());
    p.match(TokenType::Eq);
    std::string sql = ascii_upper(name) + " = ";
    if (!p.match(TokenType::LParen)) return p.error_at_current_owned("Expected ( after " + ascii_upper(name));
    TW_CHECK(capture_group(p, sql, {no_space_before, space_after}));
    properties.push_back(raw_node(std::move(sql)));
  }
  {
    // These go to post_table_properties, ahead of the attributes read before the body, which are
    // appended at the end of the function.
    TW_TRY(std::vector<Expression> keys, parse_table_key_and_versioning_clauses(p));
    for (auto& k : keys) node.post_table_properties.push_back(std::move(k));
  }
  if (p.match_identifier("INHERITS")) {
    TW_CHECK(expect_token(p, TokenType::LParen));
    for (;;) {
      TW_TRY(ast::TableRef parent, parse_table_ref(p));
      node.inherits.push_back(std::move(parent));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
  }
  // The earlier call stopped at the first clause it did not know. Calling again picks up storage
  // clauses written after the ones read since, such as INHERITS (p) TABLESPACE ts.
  TW_CHECK(read_storage_trailers(p, node));
  // The properties were gathered in a local list all along and replace the node's list only here.
  // The paths in read_body that lead to this function put nothing into node.properties, so nothing
  // is overwritten.
  node.properties = std::move(properties);
  for (auto& a : pre.attributes) node.post_table_properties.push_back(std::move(a));
  return Expression::make<Kind::CreateTable>(std::move(node));
}

// BigQuery CREATE EXTERNAL TABLE: an optional element list, WITH PARTITION
// COLUMNS, WITH CONNECTION and OPTIONS.
Result<Expression> read_bigquery_external(Parser& p, Head& h) {
  // The element list is optional in this form. The WITH clauses may come in either order, and
  // OPTIONS is looked for only after them.
  ast::CreateTable& node = h.node;
  if (p.match(TokenType::LParen)) {
    TW_TRY(auto elements, parse_table_elements(p));
    node.columns = std::move(elements.first);
    node.constraints = std::move(elements.second);
    TW_CHECK(expect_token(p, TokenType::RParen));
  }
  while (p.check(TokenType::With)) {
    const std::size_t at = p.position;
    p.bump();
    if (p.match(TokenType::Partition)) {
      if (!p.match_identifier("COLUMNS")) return p.error_at_current("Expected COLUMNS after WITH PARTITION");
      if (p.match(TokenType::LParen)) {
        TW_TRY(auto elements, parse_table_elements(p));
        // The element reader also accepts constraints, but with_partition_columns has room for
        // columns only, so a constraint is refused instead of being dropped.
        if (!elements.second.empty()) {
          return p.error_at_current("Constraints are not supported in WITH PARTITION COLUMNS");
        }
        node.with_partition_columns = std::move(elements.first);
        TW_CHECK(expect_token(p, TokenType::RParen));
      }
    } else if (p.match_identifier("CONNECTION")) {
      TW_TRY(node.with_connection, parse_table_ref(p));
    } else {
      // Any other WITH is given back whole, and the loop must end here, since the same WITH would
      // otherwise be read again without end.
      p.position = at;
      break;
    }
  }
  TW_TRY(auto options, parse_bigquery_options(p));
  if (options) node.properties.push_back(std::move(*options));
  return Expression::make<Kind::CreateTable>(std::move(node));
}

// Chooses the form by testing the cursor, and the order of the tests matters: several forms start
// with the same token, and a form that has been entered is never given up for another. Clauses
// that may precede more than one form are gathered in pre, and each later form must pass them on
// before it returns.
Result<Expression> read_body(Parser& p, Head& h, const std::optional<std::string>& kind_word) {
  ast::CreateTable& node = h.node;
  const bool clickhouse = p.features().engine_codec_and_projection_ddl;
  if (p.check(TokenType::Partition) && p.check_next(TokenType::Of)) return read_partition_of(p, h);
  if (clickhouse && p.check_identifier("EMPTY") && p.check_next(TokenType::As)) return read_empty_as(p, h);
  {
    bool shallow = false;
    bool deep = false;
    if (p.check_identifier("SHALLOW") || p.check_identifier("DEEP")) {
      shallow = p.check_identifier("SHALLOW");
      deep = !shallow;
      p.bump();
    }
    // COPY GRANTS is an option and not a copy of a table, so it is excluded here and matched
    // further down.
    if ((p.check(TokenType::Copy) && !p.check_next_identifier("GRANTS")) || p.check_identifier("CLONE")) {
      return read_clone(p, h, shallow, deep);
    }
    // The word has already been consumed and is not put back, so it must lead to CLONE or COPY;
    // otherwise the statement is refused.
    if (shallow || deep) return p.error_at_current("Expected CLONE after SHALLOW or DEEP");
  }
  if (p.features().cluster_by_and_options_entries && kind_word && *kind_word == "EXTERNAL")
    return read_bigquery_external(p, h);
  if (p.match(TokenType::With)) {
    TW_TRY(node.with_properties, parse_with_property_list(p));
  }
  if (p.match_text_seq({"COPY", "GRANTS"})) node.copy_grants = true;
  if (p.match_text_seq({"USING", "TEMPLATE"})) {
    TW_TRY(node.using_template, guarded_primary(p));
    return Expression::make<Kind::CreateTable>(std::move(node));
  }
  PreBody pre;
  if (p.features().target_lag_and_row_access_policy) {
    TW_TRY(TextPairs options, parse_snowflake_table_options(p));
    for (auto& [name, value] : options) {
      // The same option pairs are stored in two ways: as plain name and value pairs for a table
      // kind with options, and as raw property nodes for an ordinary table.
      if (h.kind_options) {
        node.with_properties.emplace_back(std::move(name), std::move(value));
      } else {
        pre.snowflake_entries.push_back(raw_node(raw_option_text(p, name, value)));
      }
    }
  }
  TW_CHECK(read_pre_body_attributes(p, pre.attributes));
  // TABLESPACE can stand before AS, as in CREATE TABLE t TABLESPACE ts AS SELECT 1. Testing for
  // the word first keeps the other storage options from being taken at this point unless they
  // follow it.
  if (p.features().tablespace_clause && p.check_identifier("TABLESPACE"))
    TW_CHECK(read_storage_trailers(p, node));
  if (p.match(TokenType::As)) {
    const TokenType next = p.peek_type();
    // With ClickHouse, AS other_table and AS f(...) name the source to copy the structure from, so
    // they fill clone_source and not as_select. A "(", SELECT or WITH still starts a query.
    const bool table_source =
        clickhouse && p.current() &&
        (is_name_token(next) || (next != TokenType::LParen && next != TokenType::Select &&
                                 next != TokenType::With && p.check_identifier_like()));
    if (table_source) {
      TW_TRY(node.clone_source, read_source_table(p));
      TW_CHECK(parse_clickhouse_table_clauses(p, node.properties));
    } else {
      TW_CHECK(read_as_query(p, node));
      TW_CHECK(read_teradata_trailers(p, node));
      if (p.features().post_name_options_and_index_clauses && p.check(TokenType::On) &&
          p.check_next(TokenType::Commit)) {
        p.position += 2;
        TW_CHECK(read_on_commit(p, node));
      }
    }
    node.post_table_properties = std::move(pre.attributes);
    prepend_entries(node.properties, pre.snowflake_entries);
    return Expression::make<Kind::CreateTable>(std::move(node));
  }
  // A ClickHouse table without a column list: the engine clauses come straight after the name. An
  // optional AS query may follow, with more table clauses behind it.
  if (clickhouse && !p.check(TokenType::LParen) &&
      (p.check_identifier("ENGINE") || p.check(TokenType::Comment) || p.check(TokenType::Settings) ||
       p.check(TokenType::Sample) || p.check(TokenType::Order) || p.check_text_seq({"SQL", "SECURITY"}))) {
    TW_CHECK(parse_clickhouse_table_clauses(p, node.properties));
    if (p.match(TokenType::As)) {
      TW_TRY(node.as_select, parse_statement(p));
      TW_CHECK(parse_clickhouse_table_clauses(p, node.properties));
      node.as_select_parenthesized = true;
    }
    node.post_table_properties = std::move(pre.attributes);
    prepend_entries(node.properties, pre.snowflake_entries);
    return Expression::make<Kind::CreateTable>(std::move(node));
  }
  // A "(" or LIKE is left for the branches below, which handle table kinds as well. Otherwise the
  // options run up to AS or the end of the statement, and an unreadable option is an error.
  if (h.kind_options && !p.check(TokenType::LParen) && !p.check(TokenType::Like)) {
    TW_CHECK(read_kind_option_list(p, node.with_properties));
    if (p.match(TokenType::As)) {
      TW_TRY(node.as_select, parse_statement(p));
    }
    node.post_table_properties = std::move(pre.attributes);
    prepend_entries(node.properties, pre.snowflake_entries);
    return Expression::make<Kind::CreateTable>(std::move(node));
  }
  if (p.match(TokenType::Like)) {
    // LIKE without parentheses is stored as a table constraint, so the node has the source in its
    // constraints and no columns.
    ast::TableConstraint::Like like;
    TW_TRY(like.source, parse_table_ref(p));
    node.constraints.push_back(ast::TableConstraint(std::move(like)));
    node.post_table_properties = std::move(pre.attributes);
    prepend_entries(node.properties, pre.snowflake_entries);
    return Expression::make<Kind::CreateTable>(std::move(node));
  }
  if (p.match_text("TAG") ||
      (p.check(TokenType::With) && p.check_next_identifier("TAG") && (p.position += 2, true))) {
    TW_TRY(std::vector<Expression> tags, parse_tag_list(p));
    ast::TableConstraint::Tags t;
    t._0.expressions = std::move(tags);
    node.constraints.push_back(ast::TableConstraint(std::move(t)));
    node.post_table_properties = std::move(pre.attributes);
    prepend_entries(node.properties, pre.snowflake_entries);
    return Expression::make<Kind::CreateTable>(std::move(node));
  }
  // Storage clauses directly after the name, with no column list; the columns then come from the
  // AS query if there is one. These words are tested before the "(" is demanded, which would
  // refuse them.
  if (p.check_identifier("TBLPROPERTIES") || p.check_identifier("LOCATION") || p.check_identifier("STORED") ||
      p.check_identifier("CLUSTERED") || p.check_identifier("PARTITIONED") || p.check_identifier("COMMENT") ||
      p.check(TokenType::Row) || p.check(TokenType::Using)) {
    TW_TRY(std::vector<Expression> props, parse_hive_storage_properties(p));
    for (auto& e : props) node.properties.push_back(std::move(e));
    if (p.match(TokenType::As)) {
      TW_TRY(node.as_select, parse_statement(p));
    }
    node.post_table_properties = std::move(pre.attributes);
    prepend_entries(node.properties, pre.snowflake_entries);
    return Expression::make<Kind::CreateTable>(std::move(node));
  }
  // The token after "(" separates a query from an element list: CREATE TABLE t (SELECT 1) is read
  // here, CREATE TABLE t (a INT) below. As in read_as_query, the inner query is moved out through
  // a local before e is replaced.
  if (p.check(TokenType::LParen) && (p.check_next(TokenType::Select) || p.check_next(TokenType::With))) {
    TW_TRY(Expression e, guarded_primary(p));
    TW_TRY(e, continue_parenthesized_query(p, std::move(e)));
    if (auto* paren = e.get_if<Kind::Paren>()) {
      Expression inner = std::move(paren->this_);
      e = std::move(inner);
    } else if (auto* sub = e.get_if<Kind::Subquery>()) {
      Expression inner = std::move(sub->this_);
      e = std::move(inner);
    }
    node.as_select = std::move(e);
    node.as_select_parenthesized = true;
    node.post_table_properties = std::move(pre.attributes);
    prepend_entries(node.properties, pre.snowflake_entries);
    return Expression::make<Kind::CreateTable>(std::move(node));
  }
  // The words that may start the trailing clauses without an element list. For anything else a "("
  // is now required, so this is where a word that fits no form is reported.
  const bool no_list = p.check(TokenType::Partition) || p.check(TokenType::PartitionBy) ||
                       p.check(TokenType::Cluster) || p.check_identifier("OPTIONS");
  if (!no_list) TW_CHECK(expect_token(p, TokenType::LParen));
  return read_element_list_form(p, h, pre, no_list, kind_word);
}

}  // namespace

Result<Expression> parse_create_table(Parser& p, bool or_replace, bool temporary,
                                      std::vector<std::string> modifiers,
                                      std::optional<std::string> table_modifier) {
  // A copy is needed because table_modifier is moved into the head, while read_body still chooses
  // forms by the word afterwards.
  std::optional<std::string> kind_word = table_modifier;
  TW_TRY(Head head, read_head(p, or_replace, temporary, std::move(modifiers), std::move(table_modifier)));
  return read_body(p, head, kind_word);
}

namespace {

// The name of a column-list entry: one simple value that is a name (plain,
// quoted, variable-like or a non-reserved keyword), or else a keyword that
// may stand as a name. Any other value (a string, a number, NULL, a star)
// names no column: the cursor is put back, so the caller's closing ")"
// reports it instead of the value being dropped.
Result<std::optional<ast::Identifier>> read_schema_column_name(Parser& p) {
  const std::size_t start = p.position;
  TW_TRY(std::optional<Expression> value, parse_literal_value(p));
  if (value && value->is(Kind::Identifier))
    return std::optional<ast::Identifier>(value->get<Kind::Identifier>());
  if (value && value->is(Kind::Var))
    return std::optional<ast::Identifier>(make_identifier(value->get<Kind::Var>().this_));
  // Reached when no value was read or when the value is not a name. In the second case this undoes
  // the reading, and the keyword attempt below is skipped, so a string such as 'a' never becomes a
  // column name.
  p.position = start;
  if (!value && p.current() && p.check_identifier_like()) {
    TW_TRY(ast::Identifier name, expect_identifier_or_keyword(p));
    return std::optional<ast::Identifier>(std::move(name));
  }
  return std::optional<ast::Identifier>();
}

}  // namespace

Result<std::optional<Expression>> parse_schema_column_def(Parser& p) {
  TW_TRY(std::optional<ast::Identifier> name, read_schema_column_name(p));
  // No name means no column and not an error: the cursor is where it was, and the caller decides
  // what must come next.
  if (!name) return std::optional<Expression>();
  ast::ColumnDef def;
  def.name = std::move(*name);
  if (p.check(TokenType::For) && p.check_next(TokenType::Ordinality)) {
    // The column record has no place for an ordinality column; refuse it
    // rather than turn it into a plain column.
    return p.error_at_current("FOR ORDINALITY columns are not supported in a column list");
  }
  // The type is optional. A name followed by ",", ")" or the end of the tokens gets the Unknown
  // type, as both columns do in (a, b); any other token has to start a type.
  if (!p.at_end() && !p.check(TokenType::Comma) && !p.check(TokenType::RParen)) {
    TW_TRY(def.data_type, parse_guarded_data_type(p));
  } else {
    def.data_type = ast::DataType(ast::DataType::Unknown{});
  }
  // The attributes a column list may carry (NOT NULL, DEFAULT, COMMENT,
  // COLLATE, REFERENCES ...) are kept on the column, never dropped.
  // Columns of table functions (XMLTABLE) may also name the PATH that
  // fills them.
  for (;;) {
    // PATH is tested before the general attribute reader and counts only when a string literal
    // follows it.
    if (p.check_identifier("PATH")) {
      const std::size_t at = p.position;
      p.bump();
      if (std::optional<Expression> path = parse_string_literal_opt(p)) {
        def.constraints.push_back(ast::ColumnConstraint(ast::ColumnConstraint::Path{std::move(*path)}));
        // The kind is appended together with the constraint itself, so constraint_order keeps the
        // order in which the attributes were written.
        def.constraint_order.push_back(ast::ColumnConstraintKind::Path);
        continue;
      }
      p.position = at;  // no path text: left for the caller to refuse
      break;
    }
    // Each call reads at most one attribute into def and says whether to go on. The first token
    // that starts no attribute ends the column.
    TW_TRY(bool more, parse_column_attribute_step(p, def));
    if (!more) break;
  }
  return std::optional<Expression>(Expression::make<Kind::ColumnDef>(std::move(def)));
}

Result<std::optional<Expression>> parse_column_constraint(Parser& p) {
  return parse_list_column_constraint(p);
}

std::vector<std::string> collect_tidb_option_texts(Parser& p, TidbOptionContext context) {
  return take_executable_comments(p, context);
}

}  // namespace tarnwick
