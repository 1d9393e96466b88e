// ANALYZE: option words, the target (TABLE, INDEX, TABLES IN, DATABASE,
// CLUSTER or a name), columns, partition, mode and property lists, and one
// statistics sub-command (COMPUTE, DELETE, VALIDATE, LIST, DROP / UPDATE
// HISTOGRAM, ALL / PREDICATE COLUMNS); also the column-or-literal reader of
// their column lists.
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "parser/core/core.h"
#include "parser/ddl/raw_text.h"
#include "parser/statements/internal.h"
#include "parser/statements/statements.h"

namespace tarnwick {

// Tries a string, a number, NULL, a boolean and then a name. None means that no such token stands
// here and nothing was consumed, which read_column_list uses as the end of its list.
Result<std::optional<Expression>> parse_column_or_literal(Parser& p) {
  using Opt = std::optional<Expression>;
  if (auto text = parse_string_literal_opt(p)) return Opt(std::move(*text));
  if (auto number = parse_number_literal(p)) return Opt(std::move(*number));
  // UNKNOWN is read as NULL, and it is tested before the name check so that it does not become a
  // column.
  if (p.check(TokenType::Null) || p.check_text("UNKNOWN")) {
    p.bump();
    return Opt(Expression::make<Kind::Null>());
  }
  if (p.check(TokenType::True) || p.check(TokenType::False)) {
    // The value is taken before the bump, since afterwards the current token is the next one.
    const bool value = p.check(TokenType::True);
    p.bump();
    return Opt(make_boolean(value));
  }
  if (!statements_detail::check_name_token(p)) return Opt();
  TW_TRY(const Token* name, p.advance());
  // The name keeps its own text, quoting, comments and span; the column
  // around it has none of its own.
  ast::Column column;
  column.name = identifier_from_token(p, *name, name->token_type == TokenType::QuotedIdentifier);
  return Opt(Expression::make<Kind::Column>(std::move(column)));
}

}  // namespace tarnwick

namespace tarnwick::statements_detail {

namespace {

Expression word_identifier(std::string text) { return make_identifier_expression(std::move(text)); }

// Gives the upper-case text of the token consumed last. Sub-command readers use it to recover the
// word their caller matched, so it must be called before another match moves the position. It is
// empty when there is no previous token.
std::string previous_upper(const Parser& p) {
  const Token* t = p.previous_token();
  return t ? ascii_upper(t->text()) : std::string();
}

// item [, item ...] of parse_column_or_literal; ends at the first gap.
Result<std::vector<Expression>> read_column_list(Parser& p) {
  std::vector<Expression> items;
  for (;;) {
    TW_TRY(auto item, parse_column_or_literal(p));
    // A gap is not an error, even after a comma: "a, b," gives a and b.
    if (!item) break;
    items.push_back(std::move(*item));
    if (!p.match(TokenType::Comma)) break;
  }
  return items;
}

// The text of a plain number literal as written (empty for other results).
std::string number_text(const Expression& number) {
  // Two checks are needed, as the expression may not be a literal and a literal may hold something
  // other than a number.
  const auto* lit = number.get_if<Kind::Literal>();
  const auto* digits = lit ? std::get_if<ast::Literal::Number>(&lit->value) : nullptr;
  return digits ? digits->_0 : std::string();
}

// [INTO [TEMPORARY] [UNLOGGED] [TABLE] name]; none without INTO.
Result<std::optional<Expression>> read_into_table(Parser& p) {
  if (!p.match(TokenType::Into)) return std::optional<Expression>();
  // These words are accepted and not kept, so INTO TEMPORARY TABLE x and INTO x give the same
  // result.
  p.match(TokenType::Temporary);
  p.match_text("UNLOGGED");
  p.match(TokenType::Table);
  return parse_dotted_name_opt(p);
}

using OptNode = Result<std::optional<Expression>>;

// After COMPUTE: [DELTA] STATISTICS [NOSCAN | FOR ALL COLUMNS | FOR COLUMNS
// list | SAMPLE n [PERCENT]].
OptNode parse_analyze_compute_statistics(Parser& p) {
  ast::AnalyzeStatistics s;
  // read_subcommand has just consumed the leading word, so this stores COMPUTE. It must come
  // before the matches below, which would change the previous token.
  s.kind = previous_upper(p);
  if (p.match_text("DELTA")) s.option = word_identifier("DELTA");
  if (!p.match_text("STATISTICS")) return std::optional<Expression>();
  if (p.match_text("NOSCAN")) {
    s.this_ = word_identifier("NOSCAN");
  } else if (p.match(TokenType::For)) {
    if (p.match_text_seq({"ALL", "COLUMNS"})) {
      s.this_ = word_identifier("FOR ALL COLUMNS");
    } else if (p.match_text("COLUMNS")) {
      s.this_ = word_identifier("FOR COLUMNS");
      // The named columns go into `expressions`, while `this_` holds just the words FOR COLUMNS.
      TW_TRY(s.expressions, read_column_list(p));
    }
  } else if (p.match_text("SAMPLE")) {
    if (auto number = parse_number_literal(p)) {
      ast::AnalyzeSample sample;
      // SAMPLE 10 PERCENT stores the number 10 with the kind PERCENT; SAMPLE 10 stores the same
      // number with an empty kind.
      sample.kind = p.match(TokenType::Percent) ? "PERCENT" : "";
      sample.sample = std::move(*number);
      s.expressions.push_back(Expression::make<Kind::AnalyzeSample>(std::move(sample)));
    }
  }
  return std::optional<Expression>(Expression::make<Kind::AnalyzeStatistics>(std::move(s)));
}

// After DELETE: [SYSTEM] STATISTICS.
OptNode parse_analyze_delete_statistics(Parser& p) {
  ast::AnalyzeDelete d;
  // SYSTEM is optional: DELETE STATISTICS leaves the kind unset.
  if (p.match_text("SYSTEM")) d.kind = "SYSTEM";
  if (!p.match_text("STATISTICS")) return std::optional<Expression>();
  return std::optional<Expression>(Expression::make<Kind::AnalyzeDelete>(std::move(d)));
}

// After VALIDATE: REF UPDATE [SET DANGLING TO NULL] or STRUCTURE [CASCADE
// FAST | CASCADE COMPLETE ONLINE | OFFLINE [INTO table]].
OptNode parse_analyze_validate(Parser& p) {
  ast::AnalyzeValidate v;
  if (p.match_text_seq({"REF", "UPDATE"})) {
    v.kind = "REF";
    // The optional tail is folded into one identifier, so the node holds either the full phrase or
    // just UPDATE.
    v.this_ = word_identifier(
        p.match_text_seq({"SET", "DANGLING", "TO", "NULL"}) ? "UPDATE SET DANGLING TO NULL" : "UPDATE");
  } else if (p.match_text("STRUCTURE")) {
    v.kind = "STRUCTURE";
    if (p.match_text_seq({"CASCADE", "FAST"})) {
      v.this_ = word_identifier("CASCADE FAST");
    } else if (p.match_text_seq({"CASCADE", "COMPLETE"}) && p.match_texts({"ONLINE", "OFFLINE"})) {
      // The word is whichever of ONLINE and OFFLINE match_texts has just consumed, giving for
      // example CASCADE COMPLETE ONLINE. An INTO table is tried after both.
      v.this_ = word_identifier("CASCADE COMPLETE " + previous_upper(p));
      TW_TRY(v.expression, read_into_table(p));
    }
  } else {
    return std::optional<Expression>();
  }
  return std::optional<Expression>(Expression::make<Kind::AnalyzeValidate>(std::move(v)));
}

// After LIST: CHAINED ROWS [INTO table].
OptNode parse_analyze_list_chained_rows(Parser& p) {
  if (!p.match_text_seq({"CHAINED", "ROWS"})) return std::optional<Expression>();
  ast::AnalyzeListChainedRows l;
  TW_TRY(l.expression, read_into_table(p));
  return std::optional<Expression>(Expression::make<Kind::AnalyzeListChainedRows>(std::move(l)));
}

// The buckets text of "n BUCKETS", empty when the words are not there.
Result<std::string> read_buckets(Parser& p) {
  auto number = parse_number_literal(p);
  if (!number || !p.match_text("BUCKETS")) return std::string();
  // "10 BUCKETS" becomes "WITH 10 BUCKETS": the word WITH, consumed by the caller, is put back
  // into the text.
  return "WITH " + number_text(*number) + " BUCKETS";
}

// After UPDATE or DROP: HISTOGRAM ON columns [USING DATA 'text'] [WITH
// [SYNC | ASYNC [MODE]] [WITH] n BUCKETS] [MANUAL | AUTO UPDATE].
OptNode parse_analyze_histogram(Parser& p) {
  ast::AnalyzeHistogram h;
  // Stores UPDATE or DROP, the leading word the two statements differ by, before the next match
  // replaces it as the previous token.
  h.this_ = word_identifier(previous_upper(p));
  if (!p.match_text_seq({"HISTOGRAM", "ON"})) return std::optional<Expression>();
  TW_TRY(h.expressions, read_column_list(p));
  if (p.match_text_seq({"USING", "DATA"})) {
    if (p.check(TokenType::String)) {
      TW_TRY(const Token* data, p.advance());
      // The text is quoted again here, because the identifier holds the phrase as finished SQL
      // text.
      h.expression = word_identifier("USING DATA " + quoted_string(p, data->text()));
    } else {
      h.expression = word_identifier("USING DATA");
    }
  }
  if (p.match(TokenType::With)) {
    // The mode and the bucket count are collected apart and joined below. WITH SYNC MODE WITH 10
    // BUCKETS yields the two texts "WITH SYNC MODE" and "WITH 10 BUCKETS", stored as one
    // identifier with a space between them.
    std::string mode;
    std::string buckets;
    if (p.match_texts({"SYNC", "ASYNC"})) {
      const std::string word = previous_upper(p);
      if (p.match_text("MODE")) mode = "WITH " + word + " MODE";
      if (p.match(TokenType::With)) {
        TW_TRY(buckets, read_buckets(p));
      }
    } else {
      TW_TRY(buckets, read_buckets(p));
    }
    if (!mode.empty() && !buckets.empty()) {
      h.expression = word_identifier(mode + " " + buckets);
    } else if (!mode.empty() || !buckets.empty()) {
      h.expression = word_identifier(mode.empty() ? buckets : mode);
    }
  }
  if (p.match_texts({"MANUAL", "AUTO"})) {
    // The word is saved before UPDATE is matched, because afterwards the previous token would be
    // UPDATE.
    const std::string word = previous_upper(p);
    if (p.match(TokenType::Update)) h.update_options = word_identifier(word);
  }
  return std::optional<Expression>(Expression::make<Kind::AnalyzeHistogram>(std::move(h)));
}

// After ALL or PREDICATE: COLUMNS.
OptNode parse_analyze_columns_scope(Parser& p) {
  // ALL or PREDICATE must be saved before COLUMNS is consumed, as the result is built from both
  // words.
  const std::string word = previous_upper(p);
  if (!p.match_text("COLUMNS")) return std::optional<Expression>();
  return std::optional<Expression>(word_identifier(word + " COLUMNS"));
}

// The sub-command whose leading word stands here, read into `expression`;
// false when no leading word matches (nothing consumed).
Result<bool> read_subcommand(Parser& p, std::optional<Expression>& expression) {
  // A leading word is consumed before its reader runs. True therefore means that such a word was
  // found, while `expression` may still be empty if the words after it did not fit.
  if (p.match_text("COMPUTE")) {
    TW_TRY(expression, parse_analyze_compute_statistics(p));
  } else if (p.match_text("DELETE")) {
    TW_TRY(expression, parse_analyze_delete_statistics(p));
  } else if (p.match_text("VALIDATE")) {
    TW_TRY(expression, parse_analyze_validate(p));
  } else if (p.match_text("LIST")) {
    TW_TRY(expression, parse_analyze_list_chained_rows(p));
  } else if (p.match_text("DROP") || p.match_text("UPDATE")) {
    TW_TRY(expression, parse_analyze_histogram(p));
  } else if (p.match_texts({"ALL", "PREDICATE"})) {
    TW_TRY(expression, parse_analyze_columns_scope(p));
  } else {
    return false;
  }
  return true;
}

// PARTITION / SUBPARTITION (expr, ...); the closing ")" may be missing.
Result<std::optional<Expression>> read_partition_spec(Parser& p) {
  using Opt = std::optional<Expression>;
  if (!p.match_texts({"PARTITION", "SUBPARTITION"})) return Opt();
  ast::Partition part;
  // The previous token exists here, since match_texts has just consumed one of the two words.
  part.subpartition = word_equal(p.previous_token()->text(), "SUBPARTITION");
  if (p.match(TokenType::LParen)) {
    for (;;) {
      TW_TRY(auto e, parse_disjunction(p));
      // No expression ends the list, so empty parentheses give a partition without expressions.
      if (!e) break;
      part.expressions.push_back(std::move(*e));
      if (!p.match(TokenType::Comma)) break;
    }
    p.match(TokenType::RParen);
  }
  return Opt(Expression::make<Kind::Partition>(std::move(part)));
}

// Reads key [= value] pairs up to and including ")"; the caller has consumed "(". With string_keys
// a key may be a string literal, as in PROPERTIES ('k' = 'v'); otherwise keys are identifiers.
Result<std::vector<Expression>> read_properties(Parser& p, bool string_keys) {
  std::vector<Expression> properties;
  for (;;) {
    ast::Property property;
    if (string_keys && p.check(TokenType::String)) {
      TW_TRY(std::string key, p.expect_string());
      property.this_ = make_string_literal(std::move(key));
    } else {
      TW_TRY(auto key, parse_identifier_opt(p));
      if (!key) {
        // With identifier keys a missing key ends the list, so empty parentheses and a comma
        // before ")" are both accepted.
        if (!string_keys) break;
        key = make_identifier_expression("");
      }
      property.this_ = std::move(*key);
    }
    // The value is optional, so a key on its own is stored as a property without one.
    if (p.match(TokenType::Eq)) {
      TW_TRY(property.value_, parse_primary_guarded(p));
    }
    properties.push_back(Expression::make<Kind::Property>(std::move(property)));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return properties;
}

}  // namespace

// Starts at the words after ANALYZE; with none left, the result is an empty Analyze node. The
// clauses are tried in a fixed order, and a sub-command may take the place of the target or follow
// it.
Result<Expression> parse_analyze(Parser& p) {
  ast::Analyze a;
  if (p.at_end() || p.check(TokenType::Eof)) return Expression::make<Kind::Analyze>(std::move(a));
  // Options may come in any order and are kept in the order written, repeats included.
  while (p.match_texts({"VERBOSE", "SKIP_LOCKED", "BUFFER_USAGE_LIMIT", "FULL", "SAMPLE"})) {
    const std::string word = ascii_upper(p.previous_token()->text());
    if (word == "BUFFER_USAGE_LIMIT") {
      if (auto number = parse_number_literal(p)) {
        const auto* lit = number->get_if<Kind::Literal>();
        const auto* digits = lit ? std::get_if<ast::Literal::Number>(&lit->value) : nullptr;
        // The number becomes part of the option's text: BUFFER_USAGE_LIMIT 256 is stored as a
        // single option.
        a.options.push_back(make_identifier_expression(word + " " + (digits ? digits->_0 : std::string())));
      }
    } else {
      a.options.push_back(make_identifier_expression(word));
    }
  }
  if (p.match(TokenType::Table)) {
    a.kind = "TABLE";
    TW_TRY(a.this_, parse_dotted_name_opt(p));
  } else if (p.match(TokenType::Index)) {
    a.kind = "INDEX";
    TW_TRY(a.this_, parse_dotted_name_opt(p));
  } else if (p.match_text("TABLES")) {
    a.kind = "TABLES";
    if (p.check(TokenType::In) || p.check(TokenType::From)) {
      // The preposition is kept in the kind, giving "TABLES IN" or "TABLES FROM", and must be read
      // before the bump.
      a.kind = "TABLES " + ascii_upper(p.peek_text());
      p.bump();
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      a.this_ = make_identifier_expression(std::move(name));
    }
  } else if (p.match_text("DATABASE")) {
    a.kind = "DATABASE";
    TW_TRY(a.this_, parse_dotted_name_opt(p));
  } else if (p.match_text("CLUSTER")) {
    a.kind = "CLUSTER";
    TW_TRY(a.this_, parse_dotted_name_opt(p));
  } else if (p.match_texts({"LOCAL", "NO_WRITE_TO_BINLOG"})) {
    // The word joins the options read above. TABLE is optional after it, and without TABLE the
    // kind stays unset.
    a.options.push_back(make_identifier_expression(ascii_upper(p.previous_token()->text())));
    if (p.match(TokenType::Table)) a.kind = "TABLE";
    TW_TRY(a.this_, parse_dotted_name_opt(p));
  } else {
    // With no target keyword, sub-command words are tried before a name, so a bare table called
    // LIST is taken for the start of a sub-command.
    TW_TRY(bool subcommand, read_subcommand(p, a.expression));
    if (!subcommand) {
      TW_TRY(a.this_, parse_dotted_name_opt(p));
    }
  }
  // A "(" is read as a column list only when a target was named, since the columns belong to it.
  if (a.this_ && p.match(TokenType::LParen)) {
    for (;;) {
      TW_TRY(std::string column, expect_identifier_name(p));
      a.columns.push_back(std::move(column));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  TW_TRY(a.partition, read_partition_spec(p));
  // The longer WITH forms must be tried before the plain WITH below, which would consume the word
  // and keep them from matching.
  if (p.match_text_seq({"WITH", "SYNC", "MODE"})) {
    a.mode = make_identifier_expression("WITH SYNC MODE");
  } else if (p.match_text_seq({"WITH", "ASYNC", "MODE"})) {
    a.mode = make_identifier_expression("WITH ASYNC MODE");
  } else if (p.match(TokenType::With)) {
    if (p.match(TokenType::LParen)) {
      TW_TRY(a.properties, read_properties(p, false));
    }
  }
  // This covers a sub-command after a target, as in TABLE t COMPUTE STATISTICS. It is skipped when
  // one was already read in place of the target.
  if (!a.expression) {
    TW_TRY(bool subcommand, read_subcommand(p, a.expression));
    // The flag is dropped because a sub-command is optional here.
    static_cast<void>(subcommand);
  }
  // PROPERTIES is looked at only when the WITH list gave no properties, so the two forms cannot
  // overwrite each other.
  if (a.properties.empty() && p.match_text("PROPERTIES")) {
    if (p.match(TokenType::LParen)) {
      TW_TRY(a.properties, read_properties(p, true));
    }
  }
  return Expression::make<Kind::Analyze>(std::move(a));
}

}  // namespace tarnwick::statements_detail
