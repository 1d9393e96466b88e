// Parser core: construction, depth guard, parse errors, token cursor and
// word matching.
#include "parser/core/core.h"
#include "dialects/mod.h"
#include "expressions/records_fwd.h"
#include "parser/parse.h"
#include "support/support.h"
#include "tokens/tokenizer.h"
#include "tokens/tokenizer_settings.h"

namespace tarnwick::core_test {
namespace {

using namespace test_support;  // NOLINT(build/namespaces)

// ------------------------------------------------------------ construction

TEST(ParserState, CutsTheListBeforeTheFirstEof) {
  // The Eof closes the list, so the two tokens before it are kept and there is nothing behind the
  // cut to remember.
  Parser last = parser_of({tok(T::Select, "SELECT"), tok(T::Number, "1", 7), tok(T::Eof, "", 8)});
  EXPECT_EQ(last.tokens.size(), 2u);
  EXPECT_FALSE(last.token_after_end);

  // With Eof in the middle, only SELECT survives the cut. The Number at offset 8, the first token
  // behind the Eof, goes into token_after_end; the Comma at 9 is dropped without a record.
  Parser more = parser_of(
      {tok(T::Select, "SELECT"), tok(T::Eof, "", 6), tok(T::Number, "7", 8), tok(T::Comma, ",", 9)});
  EXPECT_EQ(more.tokens.size(), 1u);
  ASSERT_TRUE(more.token_after_end);
  EXPECT_EQ(more.token_after_end->type, T::Number);
  EXPECT_EQ(more.token_after_end->span.start, 8u);

  // Construction only records the stray token. check_token_guards turns it into an error placed at
  // that token, and token_checks_done stays false when the check fails.
  auto err = check_token_guards(more);
  ASSERT_FALSE(err.ok());
  EXPECT_EQ(err.error().message, "Unexpected token after end of input: Number");
  EXPECT_EQ(err.error().start, 8u);
  EXPECT_FALSE(more.token_checks_done);
}

// A scanned list is cut where the settings make a word or a character the
// end of input, whichever rules of the scan read it (the quick ones for plain
// words and one-character tokens, the general ones after a comment).
TEST(ParserState, CutsAScannedListAtAMappedEof) {
  // This is a copy, so the two extra mappings below stay local to the test and do not reach the
  // dialect's own settings.
  TokenizerSettings settings = *dialect_for_type(D::Generic).tokenizer_settings;
  settings.keywords.insert("STOP", TokenType::Eof);
  settings.single_tokens.insert('!', TokenType::Eof);
  const struct {
    const char* sql;
    // Tokens left before the cut: SELECT and a give 2. In the last row nothing is cut and the
    // comma counts, so SELECT, a, the comma and b give 4.
    std::size_t kept;
    bool has_eof;
  } cases[] = {
      {"SELECT a STOP b", 2, true},
      {"SELECT a ! b", 2, true},
      {"SELECT a /* c */ STOP b", 2, true},
      {"SELECT a, b", 4, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    auto scanned = tokenize_source(settings, std::make_shared<const std::string>(c.sql));
    ASSERT_TRUE(scanned.ok());
    EXPECT_EQ(scanned->summary.has_eof_token, c.has_eof);
    // The moves empty only the tokens and summary members of the scan result, so source can still
    // be read from the same object in this call.
    Parser p(std::move(scanned->tokens), std::move(scanned->summary), ParserOptions{}, scanned->source);
    EXPECT_EQ(p.tokens.size(), c.kept);
    EXPECT_EQ(p.token_after_end.has_value(), c.has_eof);
  }
  // Settings that never map anything to Eof scan a plain word as a name.
  auto plain = tokenize_source(*dialect_for_type(D::Generic).tokenizer_settings,
                               std::make_shared<const std::string>("SELECT a STOP b"));
  ASSERT_TRUE(plain.ok());
  EXPECT_FALSE(plain->summary.has_eof_token);
}

// ------------------------------------------------------------ depth guard

TEST(DepthGuard, LimitIsInclusiveAndTheFirstFailureWins) {
  ComplexityGuardOptions limits;
  limits.max_parser_depth = 1024;
  Parser p = parser_of({tok(T::Var, "a"), tok(T::Var, "b", 2)}, std::nullopt, limits);
  // A guard gives its level back when it is destroyed, so the vector has to keep them alive for
  // the depth to build up. After 1024 rounds the depth equals the limit, which is still accepted.
  std::vector<DepthGuard> held;
  for (int i = 0; i < 1024; ++i) {
    auto g = p.enter_depth_guard(1);
    ASSERT_TRUE(g.ok()) << i;
    held.push_back(std::move(*g));
  }
  // Moves the cursor to b, which starts at offset 2, so that the failure below has a position
  // different from that of a later entry at token 0.
  p.position = 1;
  auto over = p.enter_depth_guard(1);
  ASSERT_FALSE(over.ok());
  EXPECT_EQ(over.error().message, "E_GUARD_PARSER_DEPTH_EXCEEDED: value 1025 exceeds configured limit 1024");
  EXPECT_EQ(over.error().start, 2u);
  // Destroying the 1024 guards brings the depth back to exactly 0, which also shows that the
  // refused entry added nothing to the count.
  held.clear();
  EXPECT_EQ(p.guard_state->depth, 0u);
  // A later entry at a smaller depth, at another token, reports the first failure.
  p.position = 0;
  // The depth would be 1 here, far below 1024, so this refusal can come only from the failure
  // stored earlier.
  auto later = p.enter_depth_guard(1);
  ASSERT_FALSE(later.ok());
  EXPECT_EQ(describe(later.error()), describe(over.error()));
  // So does every error builder.
  EXPECT_EQ(describe(p.error_at_current("other")), describe(over.error()));
}

TEST(DepthGuard, ZeroAndAbsentLimits) {
  ComplexityGuardOptions zero;
  // Zero is a real limit and does not mean "no limit": the first entry would make the depth 1, and
  // 1 exceeds 0. With no tokens to point at, every position in the error is 0.
  zero.max_parser_depth = 0;
  Parser empty = parser_of({}, std::nullopt, zero);
  auto g = empty.enter_depth_guard(1);
  ASSERT_FALSE(g.ok());
  EXPECT_EQ(describe(g.error()),
            describe(Error::parse("E_GUARD_PARSER_DEPTH_EXCEEDED: value 1 exceeds configured limit 0", 0, 0,
                                  0, 0)));

  Parser unlimited = parser_of({tok(T::Var, "a")}, std::nullopt, ComplexityGuardOptions::unlimited());
  // The largest 64-bit value passes only because there is no limit to compare it with, and no
  // failure is stored.
  auto big = unlimited.enter_depth_guard(~std::uint64_t{0});
  ASSERT_TRUE(big.ok());
  EXPECT_FALSE(unlimited.guard_failure_error());
}

TEST(DepthGuard, ReleasedOnErrorPathsOfAGuardedEntry) {
  Parser p = parser_of({tok(T::Var, "a")});
  // guarded holds one level while the body runs, so the body sees depth 1. The body's error must
  // not skip the release, or each failed parse would use up part of the limit.
  auto r = guarded(p, [&p]() -> Result<int> {
    EXPECT_EQ(p.guard_state->depth, 1u);
    return Error::internal("body failed");
  });
  EXPECT_FALSE(r.ok());
  EXPECT_EQ(p.guard_state->depth, 0u);
}

// ------------------------------------------------------------ errors and cursor

TEST(ParseErrors, PositionsAtCurrentLastOrZero) {
  Parser p = parser_for("SELECT a");
  p.position = 2;  // past the end
  // There are two tokens, so index 2 has no token of its own and the error falls back to the last
  // one, a, which covers 7 to 8.
  Error e = p.error_at_current("boom");
  EXPECT_EQ(e.start, 7u);
  EXPECT_EQ(e.end, 8u);
  EXPECT_EQ(e.line, 1u);

  Parser empty = parser_of({});
  EXPECT_EQ(describe(empty.error_at_current("boom")), describe(Error::parse("boom", 0, 0, 0, 0)));
  auto adv = empty.advance();
  ASSERT_FALSE(adv.ok());
  EXPECT_EQ(describe(adv.error()), describe(Error::parse("Unexpected end of input", 0, 0, 0, 0)));
  // On an empty list peek answers with an Eof token instead of reading outside the list, so
  // callers can test the type without a bounds check.
  EXPECT_TRUE(empty.peek().token_type == T::Eof);
}

TEST(Cursor, AdvancePastTheEndReportsAfterTheLastToken) {
  Parser p = parser_for("SELECT a");
  ASSERT_TRUE(p.advance().ok());
  ASSERT_TRUE(p.advance().ok());
  // The third advance finds nothing left. Unlike error_at_current, it reports an empty range at
  // the end of the last token, 8 to 8, while the column is still that token's own.
  auto e = p.advance();
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(e.error().message, "Unexpected end of input");
  EXPECT_EQ(e.error().start, 8u);
  EXPECT_EQ(e.error().end, 8u);
  EXPECT_EQ(e.error().column, p.tokens.back().span.column);
  // The parser is a temporary that is gone after this statement, so the token has to carry its own
  // text for the checks below to read it.
  auto owned = parser_for("x").advance_owned();
  ASSERT_TRUE(owned.ok());
  EXPECT_TRUE(owned->has_owned_text());
  EXPECT_EQ(owned->text(), "x");
}

TEST(Cursor, ExpectMessageAndContext) {
  Parser p = parser_for("SELECT (a b");
  // The tokens are SELECT, the parenthesis, a and b, so index 3 is b. A failed expect leaves the
  // cursor there, so the caller can still try another reading.
  p.position = 3;
  auto e = p.expect(T::RParen);
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(e.error().message, "Expected RParen, got Var ('b') near [SELECT (a b]");
  EXPECT_EQ(p.position, 3u);

  Parser end = parser_for("SELECT (a");
  end.position = 3;
  auto at_end = end.expect(T::RParen);
  ASSERT_FALSE(at_end.ok());
  // rfind with position 0 matches only at the very start, so this checks the beginning of the
  // message and leaves the quoted context open.
  EXPECT_EQ(at_end.error().message.rfind("Expected RParen, got end of input ('') near [", 0), 0u);

  Parser ch = parser_for("SELECT (a", D::ClickHouse);
  ch.position = 3;
  // At the end of input ClickHouse gets a made-up closing parenthesis instead of an error. It has
  // an empty span, as no source text stands behind it, and the cursor does not move.
  auto made_up = ch.expect(T::RParen);
  ASSERT_TRUE(made_up.ok());
  EXPECT_EQ((*made_up)->text(), ")");
  EXPECT_EQ((*made_up)->span, Span{});
  EXPECT_EQ(ch.position, 3u);
}

TEST(Cursor, ExpectContextSpansSevenTokensOnOneLine) {
  Parser p = parser_for("a b c d e f g h i\n  j");
  // The context takes three tokens on each side of the cursor: index 5 gives 2 to 8, which is c to
  // i.
  p.position = 5;  // on f
  auto e = p.expect(T::Comma);
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(e.error().message, "Expected Comma, got Var ('f') near [c d e f g h i]");
  Parser q = parser_for("a b c d e f g h i\n  j");
  // Index 8 would reach from 5 to 11, but j at index 9 is the last token. The three spaces before
  // j are the replaced line break and the two spaces of indentation.
  q.position = 8;  // on i: the line break before j becomes a space
  auto e2 = q.expect(T::Comma);
  ASSERT_FALSE(e2.ok());
  EXPECT_EQ(e2.error().message, "Expected Comma, got Var ('i') near [f g h i   j]");
}

TEST(Cursor, PreviousTokenAtPositionZeroIsAnInternalErrorNotUndefined) {
  Parser p = parser_for("a");
  // Nothing stands before position 0. The text reader answers with an internal error, the comment
  // reader with an empty list and the token reader with a null pointer, so callers of the last
  // must test it.
  auto t = p.previous_text();
  ASSERT_FALSE(t.ok());
  EXPECT_EQ(t.error().kind, ErrorKind::Internal);
  EXPECT_TRUE(p.previous_trailing_comments().empty());
  EXPECT_EQ(p.previous_token(), nullptr);
}

// ------------------------------------------------------------ word matching

TEST(WordMatching, KeywordsByTextNeverStringsOrQuotedNames) {
  Parser kw = parser_for("select");
  EXPECT_TRUE(kw.check_text("SELECT"));
  EXPECT_FALSE(kw.check_identifier("SELECT"));  // a keyword token, not an identifier
  // The same letters as a string or as a quoted name must not pass for the keyword, and a failed
  // match must not consume the token.
  for (const char* sql : {"'select'", "\"select\""}) {
    Parser q = parser_for(sql);
    EXPECT_FALSE(q.match_text("SELECT")) << sql;
    EXPECT_EQ(q.position, 0u);
  }
  Parser id = parser_for("Epoch");
  EXPECT_TRUE(id.match_identifier("EPOCH"));
  EXPECT_EQ(id.position, 1u);
}

TEST(WordMatching, SequencesMatchWholeOrNotAtAll) {
  Parser p = parser_for("export to");
  // The first two words match before PARQUET fails, so the cursor has to return to 0. The shorter
  // sequence below then succeeds from the same start.
  EXPECT_FALSE(p.match_text_seq({"EXPORT", "TO", "PARQUET"}));
  EXPECT_EQ(p.position, 0u);
  EXPECT_TRUE(p.match_text_seq({"EXPORT", "TO"}));
  EXPECT_EQ(p.position, 2u);
  EXPECT_TRUE(p.at_end());
  EXPECT_FALSE(p.match_texts({"A", "B"}));
}

TEST(WordMatching, FoldsOnlyAsciiLetters) {
  EXPECT_TRUE(word_equal("SeLeCt", "select"));
  // In UTF-8 these two differ only in the second byte, A9 against 89. That is a gap of 0x20, the
  // same as between ASCII cases, so folding without checking for a letter would make them equal.
  EXPECT_FALSE(word_equal("\xC3\xA9", "\xC3\x89"));  // é vs É
  EXPECT_FALSE(word_equal("ab", "abc"));
  EXPECT_TRUE(word_equal("[", "["));
}

TEST(WordMatching, JoinStart) {
  struct Case {
    D dialect;
    const char* sql;
    bool join;
  };
  // BigQuery looks past LEFT, OUTER or INNER and refuses a join when a set operator follows, while
  // the generic dialect accepts LEFT OUTER UNION. GLOBAL starts a join in ClickHouse but not in
  // the generic dialect.
  const Case cases[] = {
      {D::BigQuery, "LEFT OUTER UNION", false},
      {D::BigQuery, "LEFT JOIN", true},
      {D::BigQuery, "INNER EXCEPT", false},
      {D::Generic, "LEFT OUTER UNION", true},
      {D::ClickHouse, "GLOBAL JOIN", true},
      {D::ClickHouse, "ARRAY JOIN", true},
      {D::Generic, "GLOBAL JOIN", false},
      {D::Generic, "CROSS JOIN", true},
      {D::Generic, "x", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(parser_for(c.sql, c.dialect).check_join_start(), c.join)
        << c.sql << " in " << dialect_name(c.dialect);
  }
}

TEST(WordMatching, KeywordSetsOfTheReaders) {
  EXPECT_TRUE(is_non_reserved_token_type(T::Select));
  EXPECT_FALSE(is_non_reserved_token_type(T::Identifier));
  EXPECT_FALSE(is_non_reserved_token_type(T::Eof));
  // Whether a keyword may stand as an identifier depends on the dialect: ClickHouse accepts JOIN
  // where PostgreSQL refuses it, but SELECT is refused in ClickHouse too.
  EXPECT_FALSE(parser_for("JOIN", D::PostgreSQL).check_identifier_like());
  EXPECT_TRUE(parser_for("JOIN", D::ClickHouse).check_identifier_like());
  EXPECT_FALSE(parser_for("SELECT", D::ClickHouse).check_identifier_like());
  EXPECT_TRUE(parser_for("TABLE").is_name_part_keyword());

  struct Usable {
    D dialect;
    const char* sql;
    bool usable;
  };
  // In Spark the token after LIMIT decides: a number makes it the clause, while a comma or the end
  // of input makes it a name. PostgreSQL refuses it even before a comma.
  const Usable cases[] = {
      {D::Spark, "LIMIT 10", false},     {D::Spark, "LIMIT ,", true},  {D::Spark, "LIMIT", true},
      {D::PostgreSQL, "LIMIT ,", false}, {D::Generic, "FORMAT", true}, {D::ClickHouse, "FORMAT", false},
      {D::Generic, "SHOW", true},
  };
  for (const Usable& c : cases) {
    EXPECT_EQ(parser_for(c.sql, c.dialect).check_keyword_usable_as_name(), c.usable) << c.sql;
  }
}

// ------------------------------------------------------------ readers

TEST(Readers, ExpectNumber) {
  struct Case {
    std::vector<Token> tokens;
    std::optional<std::int64_t> value;
    const char* message;
    // Checked for failures too, because expect_number does not rewind: a dash or a number read
    // before the error stays consumed.
    std::size_t position_after;
  };
  std::vector<Case> cases;
  cases.push_back({{tok(T::Dash, "-"), tok(T::Number, "5", 1)}, -5, "", 2});
  cases.push_back({{tok(T::Number, "5")}, 5, "", 1});
  // The digits are one above the largest signed 64-bit value. The message quotes them without the
  // dash, and both tokens are consumed.
  cases.push_back({{tok(T::Dash, "-"), tok(T::Number, "9223372036854775808", 1)},
                   std::nullopt,
                   "Invalid number: 9223372036854775808",
                   2});
  cases.push_back({{tok(T::Dash, "-"), tok(T::Var, "x", 1)}, std::nullopt, "Expected number", 1});
  cases.push_back({{tok(T::Number, "1.5"), tok(T::Var, "x", 4)}, std::nullopt, "Invalid number: 1.5", 1});
  cases.push_back({{}, std::nullopt, "Expected number", 0});
  for (auto& c : cases) {
    // This moves the tokens out of the case, which is why the loop takes it by non-const
    // reference; message and position_after remain usable below.
    Parser p = parser_of(std::move(c.tokens));
    auto r = p.expect_number();
    if (c.value) {
      ASSERT_TRUE(r.ok());
      EXPECT_EQ(*r, *c.value);
    } else {
      ASSERT_FALSE(r.ok());
      EXPECT_EQ(r.error().message, c.message);
    }
    EXPECT_EQ(p.position, c.position_after) << c.message;
  }
  // The invalid-number error stands at the token after the number.
  Parser after = parser_for("1.5 x");
  auto e = after.expect_number();
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(e.error().start, 4u);
}

TEST(Readers, ExpectStringAndNextTokenText) {
  Parser end = parser_of({});
  EXPECT_EQ(end.expect_string().error().message, "Expected string, got end of input");
  Parser id = parser_for("abc");
  EXPECT_EQ(id.expect_string().error().message, "Expected string, got Var");
  Parser s = parser_for("'it''s'");
  auto text = s.expect_string();
  ASSERT_TRUE(text.ok());
  // expect_string returns the value, not the spelling: the doubled quote in the source comes back
  // as a single one.
  EXPECT_EQ(*text, "it's");
  EXPECT_EQ(parser_of({}).next_token_text().error().message, "Unexpected end of input");
}

TEST(Readers, JoinTokenTexts) {
  Parser p = parser_for("a = 'it''s'");
  // The end index is exclusive, so 0 to 3 covers all three tokens. The string comes back as
  // written, with its quotes and the doubled quote, unlike the value from expect_string.
  EXPECT_EQ(p.join_token_texts(0, 3), "a = 'it''s'");
  Parser lines = parser_for("SELECT\n    abcd");
  EXPECT_EQ(lines.join_token_texts(0, 2), "SELECT\n    abcd");
  EXPECT_EQ(lines.join_token_texts(1, 1), "");
  EXPECT_EQ(lines.join_token_texts(1, 99), "abcd");  // clamped, never past the end
}

TEST(Readers, SourceTextBetweenCountsCharactersInNonAsciiText) {
  Parser p = parser_for("SELECT '\xC3\xA9'");
  // Offsets count characters: the quotes stand at 7 and 9 with the two-byte letter at 8, so the
  // end is 10, where a byte count would give 11.
  EXPECT_EQ(p.source_text_between(7, 10), "'\xC3\xA9'");
  EXPECT_EQ(p.source_text_between(10, 7), "");
  Parser ascii = parser_for("SELECT 1");
  EXPECT_EQ(ascii.source_text_between(0, 6), "SELECT");
  // An end beyond the text gives an empty result; it is not clamped as in join_token_texts.
  EXPECT_EQ(ascii.source_text_between(0, 60), "");
}

}  // namespace
}  // namespace tarnwick::core_test
