// Text past ASCII is scanned as UTF-8 bytes: letters past ASCII go on with
// words, extra blanks are skipped, curly quotes and the fraction slash and
// minus sign are read as in the decoded-character scanner, and offsets and
// columns count characters. Each case gives the tokens, spans, comments,
// the guard summary's parenthesis spans or the error that the decoded
// scanner gives for the same text, on both roads (range tokens and owned
// tokens). Text that is not well-formed UTF-8 still goes to the decoded
// scanner, whose error names the first stray byte.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "dialects/mod.h"
#include "support/support.h"
#include "tokens/tokenizer.h"
#include "tokens/utf8_check.h"

namespace tarnwick {
namespace {

using D = DialectType;
using namespace std::string_literals;

struct Utf8Case {
  DialectType dialect;
  std::string sql;
  std::string expected;  // tokens or the error, as `describe_*` write them
};

void PrintTo(const Utf8Case& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

std::string span_text(const Span& s) {
  return std::to_string(s.start) + "-" + std::to_string(s.end) + " " + std::to_string(s.line) + ":" +
         std::to_string(s.column);
}

std::string describe_error(const Error& e) {
  return "error " + e.to_string() + " @" + std::to_string(e.start) + "-" + std::to_string(e.end);
}

std::string describe_tokens(const std::vector<Token>& tokens, const SourceTokens* scanned = nullptr) {
  std::string out;
  for (const Token& t : tokens) {
    const Span span = scanned ? test_support::shown_span(*scanned, t.span) : t.span;
    out += std::string(token_type_name(t.token_type)) + " '" + std::string(t.text()) + "' " + span_text(span);
    for (const auto& c : t.comments()) out += " /" + c + "/";
    for (const auto& c : t.trailing_comments()) out += " //" + c + "/";
    out += "; ";
  }
  return out;
}

std::string describe_source(const Dialect& d, const std::string& sql) {
  auto r = tokenize_source(d, std::make_shared<const std::string>(sql));
  if (!r.ok()) return describe_error(r.error());
  std::string out = describe_tokens(r->tokens, &*r);
  for (const Span& s : r->summary.paren_depth_spans) out += "(" + span_text(s) + ") ";
  for (const Span& s : r->summary.function_depth_spans) out += "f(" + span_text(s) + ") ";
  return out;
}

// The owned road has no guard summary: the expected text without it.
std::string without_summary(const std::string& expected) {
  const std::size_t cut = expected.find("; (");
  return cut == std::string::npos ? expected : expected.substr(0, cut + 2);
}

class Utf8Scan : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Scan, GivesTheTokensOfTheDecodedScanner) {
  const Utf8Case& c = GetParam();
  const Dialect d = dialect_for_type(c.dialect);
  EXPECT_EQ(describe_source(d, c.sql), c.expected);
  auto owned = tokenize_sql(d, c.sql);
  EXPECT_EQ(owned.ok() ? describe_tokens(*owned) : describe_error(owned.error()),
            without_summary(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Tokenizer, Utf8Scan,
    ::testing::Values(
        Utf8Case{D::Generic, "SELECT café, naïve_col FROM t",
                 "Select 'SELECT' 0-6 1:7; Var 'café' 7-11 1:12; Comma ',' 11-12 1:13; Var 'naïve_col' 13-22 "
                 "1:23; From 'FROM' 23-27 1:28; Var 't' 28-29 1:30; "},
        Utf8Case{D::Generic, "SELECT 'são paulo', x FROM t WHERE y = 'María'",
                 "Select 'SELECT' 0-6 1:7; String 'são paulo' 7-18 1:19; Comma ',' 18-19 1:20; Var 'x' 20-21 "
                 "1:22; From 'FROM' 22-26 1:27; Var 't' 27-28 1:29; Where 'WHERE' 29-34 1:35; Var 'y' 35-36 "
                 "1:37; Eq '=' 37-38 1:39; String 'María' 39-46 1:47; "},
        Utf8Case{D::Generic, "SELECT a b", "Select 'SELECT' 0-6 1:7; Var 'a' 7-8 1:9; Var 'b' 9-10 1:11; "},
        Utf8Case{D::Generic, "﻿SELECT 1", "Select 'SELECT' 1-7 1:8; Number '1' 8-9 1:10; "},
        Utf8Case{D::Generic, "SELECT ‘curly’, “ident” FROM t",
                 "Select 'SELECT' 0-6 1:7; String 'curly' 7-14 1:15; Comma ',' 14-15 1:16; QuotedIdentifier "
                 "'ident' 16-23 1:24; From 'FROM' 24-28 1:29; Var 't' 29-30 1:31; "},
        Utf8Case{D::Generic, "SELECT ‘open", "Select 'SELECT' 0-6 1:7; String 'open' 7-12 1:13; "},
        Utf8Case{D::Generic, "SELECT “open", "Select 'SELECT' 0-6 1:7; QuotedIdentifier 'open' 7-12 1:13; "},
        Utf8Case{D::Generic, "SELECT 4⁄2, 5−1",
                 "Select 'SELECT' 0-6 1:7; Number '4' 7-8 1:9; Slash '⁄' 8-9 1:10; Number '2' 9-10 1:11; "
                 "Comma ',' 10-11 1:12; Number '5' 12-13 1:14; Dash '−' 13-14 1:15; Number '1' 14-15 1:16; "},
        // One sixteen-byte run of a word mixing characters of two, three and
        // four bytes: each is asked in text order, a four-byte one among the
        // others too, and the first that is no letter ends the word.
        Utf8Case{
            D::Generic, "SELECT é𐐀ж FROM t",
            "Select 'SELECT' 0-6 1:7; Var 'é𐐀ж' 7-10 1:11; From 'FROM' 11-15 1:16; Var 't' 16-17 1:18; "},
        Utf8Case{D::Generic, "SELECT x FROM жé𐐀a, b",
                 "Select 'SELECT' 0-6 1:7; Var 'x' 7-8 1:9; From 'FROM' 9-13 1:14; Var 'жé𐐀a' 14-18 1:19; "
                 "Comma ',' 18-19 "
                 "1:20; Var 'b' 20-21 1:22; "},
        Utf8Case{D::Generic, "SELECT é𐐀·x FROM t",
                 "error Tokenization error at line 1, column 11: Unexpected character: '·' @9-10"},
        Utf8Case{D::Generic, "SELECT ж𐐀é😀 FROM t",
                 "error Tokenization error at line 1, column 12: Unexpected character: '😀' @10-11"},
        Utf8Case{D::Generic, "SELECT ж·𐐀 FROM t",
                 "error Tokenization error at line 1, column 10: Unexpected character: '·' @8-9"},
        Utf8Case{D::Generic, "SELECT 中文𐐀𐐀ab€ FROM t",
                 "error Tokenization error at line 1, column 15: Unexpected character: '€' @13-14"},
        Utf8Case{D::Generic, "SELECT x, € FROM t",
                 "error Tokenization error at line 1, column 12: Unexpected character: '€' @10-11"},
        Utf8Case{D::Generic, "SELECT 'unterminated é",
                 "error Tokenization error at line 1, column 23: Unterminated string @7-22"},
        Utf8Case{D::Generic, "SELECT x -- comment é\n, y /* ñ */ FROM t",
                 "Select 'SELECT' 0-6 1:7; Var 'x' 7-8 1:9 // comment é/; Comma ',' 22-23 2:2; Var 'y' 24-25 "
                 "2:4 ///* ñ *//; From 'FROM' 34-38 2:17; Var 't' 39-40 2:19; "},
        Utf8Case{
            D::Generic, "SELECT é.x, .5, é.5, (é).5",
            "Select 'SELECT' 0-6 1:7; Var 'é' 7-8 1:9; Dot '.' 8-9 1:10; Var 'x' 9-10 1:11; Comma ',' 10-11 "
            "1:12; Number '.5' 12-14 1:15; Comma ',' 14-15 1:16; Var 'é' 16-17 1:18; Dot '.' 17-18 1:19; "
            "Number '5' 18-19 1:20; Comma ',' 19-20 1:21; LParen '(' 21-22 1:23; Var 'é' 22-23 1:24; RParen "
            "')' 23-24 1:25; Dot '.' 24-25 1:26; Number '5' 25-26 1:27; (21-22 1:23) "},
        Utf8Case{
            D::PostgreSQL, "SELECT @été, #tmpé, $tagé$ body ü $tagé$, $1, ü",
            "Select 'SELECT' 0-6 1:7; Var '@été' 7-11 1:12; Comma ',' 11-12 1:13; Var '#tmpé' 13-18 1:19; "
            "Comma ',' 18-19 1:20; DollarString 'tagé\x00"
            " body ü ' 20-40 1:41; Comma ',' 40-41 1:42; Parameter '1' 42-44 1:45; Comma ',' 44-45 1:46; Var 'ü' 46-47 1:48; "s},
        Utf8Case{D::TSQL, "SELECT @vär, #tmpé, ##glöbal, [naïve] FROM t",
                 "Select 'SELECT' 0-6 1:7; Var '@vär' 7-11 1:12; Comma ',' 11-12 1:13; Var '#tmpé' 13-18 "
                 "1:19; Comma ',' 18-19 1:20; Var '##glöbal' 20-28 1:29; Comma ',' 28-29 1:30; "
                 "QuotedIdentifier 'naïve' 30-37 1:38; From 'FROM' 38-42 1:43; Var 't' 43-44 1:45; "},
        Utf8Case{D::MySQL, "SELECT 'a\\é', \"b\\ñ\", `naïve`",
                 "Select 'SELECT' 0-6 1:7; String 'aé' 7-12 1:13; Comma ',' 12-13 1:14; String 'bñ' 14-19 "
                 "1:20; Comma ',' 19-20 1:21; QuotedIdentifier 'naïve' 21-28 1:29; "},
        Utf8Case{
            D::MySQL, "SELECT x FROM t WHERE y = 'Coyoacán, Mexico' AND z = ?",
            "Select 'SELECT' 0-6 1:7; Var 'x' 7-8 1:9; From 'FROM' 9-13 1:14; Var 't' 14-15 1:16; Where "
            "'WHERE' 16-21 1:22; Var 'y' 22-23 1:24; Eq '=' 24-25 1:26; String 'Coyoacán, Mexico' 26-44 "
            "1:45; And 'AND' 45-48 1:49; Var 'z' 49-50 1:51; Eq '=' 51-52 1:53; Parameter '?' 53-54 1:55; "},
        Utf8Case{D::Generic, "SELECT\n  naïve,\n  f(1 + 2, g(é))\nFROM t",
                 "Select 'SELECT' 0-6 1:7; Var 'naïve' 9-14 2:8; Comma ',' 14-15 2:9; Var 'f' 18-19 3:4; "
                 "LParen '(' 19-20 3:5; Number '1' 20-21 3:6; Plus '+' 22-23 3:8; Number '2' 24-25 3:10; "
                 "Comma ',' 25-26 3:11; Var 'g' 27-28 3:13; LParen '(' 28-29 3:14; Var 'é' 29-30 3:15; "
                 "RParen ')' 30-31 3:16; RParen ')' 31-32 3:17; From 'FROM' 33-37 4:5; Var 't' 38-39 4:7; "
                 "(19-20 3:5) (28-29 3:14) f(19-20 3:5) f(28-29 3:14) "},
        Utf8Case{D::Hive, "SELECT 1é, 10Lé, 10L, 2025ño FROM t",
                 "Select 'SELECT' 0-6 1:7; Identifier '1é' 7-9 1:10; Comma ',' 9-10 1:11; Identifier '10Lé' "
                 "11-15 1:16; Comma ',' 15-16 1:17; Number '10::BIGINT' 17-20 1:21; Comma ',' 20-21 1:22; "
                 "Identifier '2025ño' 22-28 1:29; From 'FROM' 29-33 1:34; Var 't' 34-35 1:36; "},
        Utf8Case{D::Generic, "SELECT '😀', x😀",
                 "error Tokenization error at line 1, column 15: Unexpected character: '😀' @13-14"},
        Utf8Case{D::Generic, "SELECT 😀",
                 "error Tokenization error at line 1, column 9: Unexpected character: '😀' @7-8"},
        Utf8Case{D::Generic, "SELECT 0xé, 0x1F",
                 "Select 'SELECT' 0-6 1:7; Number '0' 7-8 1:9; Var 'xé' 8-10 1:11; Comma ',' 10-11 1:12; "
                 "Number '0' 12-13 1:14; Var 'x1F' 13-16 1:17; "},
        Utf8Case{D::BigQuery, "SELECT r'é\\'', '''é''', \"\"\"ü\"\"\", b'ñ' # trailing é",
                 "Select 'SELECT' 0-6 1:7; RawString 'é\\'' 7-13 1:14; Comma ',' 13-14 1:15; "
                 "TripleSingleQuotedString 'é' 15-22 1:23; Comma ',' 22-23 1:24; TripleDoubleQuotedString "
                 "'ü' 24-31 1:32; Comma ',' 31-32 1:33; ByteString 'ñ' 33-37 1:38 //trailing é/; "},
        Utf8Case{D::PostgreSQL, "SELECT N'ñ', E'é\n', U&'ü', x'ff', B'01', 'Nguyễn Thị Phương'",
                 "Select 'SELECT' 0-6 1:7; NationalString 'ñ' 7-11 1:12; Comma ',' 11-12 1:13; EscapeString "
                 "'E:é\n' 13-18 2:2; Comma ',' 18-19 2:3; UnicodeString 'ü' 20-25 2:9; Comma ',' 25-26 2:10; "
                 "HexString 'ff' 27-32 2:16; Comma ',' 32-33 2:17; BitString '01' 34-39 2:23; Comma ',' "
                 "39-40 2:24; String 'Nguyễn Thị Phương' 41-60 2:44; "},
        Utf8Case{D::ClickHouse, "SELECT 'ü' FORMAT é",
                 "Select 'SELECT' 0-6 1:7; String 'ü' 7-10 1:11; Format 'FORMAT' 11-17 1:18; Var 'é' 18-19 "
                 "1:20; "},
        Utf8Case{D::Generic, "SELECT 'ok'  é",
                 "Select 'SELECT' 0-6 1:7; String 'ok' 7-11 1:12; Var 'é' 13-14 1:15; "},
        Utf8Case{D::Snowflake, "SELECT $$ naïve $$, 'é\\x41'",
                 "Select 'SELECT' 0-6 1:7; DollarString ' naïve ' 7-18 1:19; Comma ',' 18-19 1:20; String "
                 "'éA' 20-27 1:28; "},
        Utf8Case{D::Generic, "/* lead é */ SELECT 1 -- end ü",
                 "Select 'SELECT' 13-19 1:20 //* lead é *//; Number '1' 20-21 1:22 // end ü/; "},
        // Oracle's alternative quoting: the body between the delimiters.
        Utf8Case{
            D::Oracle, "SELECT q'[é]' FROM dual",
            "Select 'SELECT' 0-6 1:7; String 'é' 7-13 1:14; From 'FROM' 14-18 1:19; Var 'dual' 19-23 1:24; "},
        Utf8Case{
            D::DuckDB, "SELECT 'é' ⁄ 2",
            "Select 'SELECT' 0-6 1:7; String 'é' 7-10 1:11; Slash '⁄' 11-12 1:13; Number '2' 13-14 1:15; "},
        Utf8Case{D::ClickHouse, "INSERT INTO t FORMAT CSV\né,ü\nñ\n\nSELECT 'ä'",
                 "Insert 'INSERT' 0-6 1:7; Into 'INTO' 7-11 1:12; Var 't' 12-13 1:14; Format 'FORMAT' 14-20 "
                 "1:21; Var 'CSV' 21-24 1:25; Var 'é,ü\nñ' 31-31 4:1; Select 'SELECT' 32-38 5:7; String 'ä' "
                 "39-42 5:11; "},
        Utf8Case{D::Generic, "SELECT 'it''s é', 'plain', \"naïve\" FROM t",
                 "Select 'SELECT' 0-6 1:7; String 'it's é' 7-16 1:17; Comma ',' 16-17 1:18; String 'plain' "
                 "18-25 1:26; Comma ',' 25-26 1:27; QuotedIdentifier 'naïve' 27-34 1:35; From 'FROM' 35-39 "
                 "1:40; Var 't' 40-41 1:42; "},
        Utf8Case{D::TSQL, "SELECT N'ñ', 'a' + 'é' FROM [t é]",
                 "Select 'SELECT' 0-6 1:7; NationalString 'ñ' 7-11 1:12; Comma ',' 11-12 1:13; String 'a' "
                 "13-16 1:17; Plus '+' 17-18 1:19; String 'é' 19-22 1:23; From 'FROM' 23-27 1:28; "
                 "QuotedIdentifier 't é' 28-33 1:34; "},
        Utf8Case{D::Generic, "SELECT 1 ; SELECT 'é' ;",
                 "Select 'SELECT' 0-6 1:7; Number '1' 7-8 1:9; Semicolon ';' 9-10 1:11; Select 'SELECT' "
                 "11-17 1:18; String 'é' 18-21 1:22; Semicolon ';' 22-23 1:24; "},
        // Not well-formed UTF-8: the decoded scanner and its error.
        Utf8Case{D::Generic, "SELECT \xC3\xA9, \xFF FROM t",
                 "error Tokenization error at line 1, column 12: Unexpected character: '\\xff' @10-11"},
        Utf8Case{D::Generic, "SELECT \xC3\xA9 -- \xC3",
                 "error Tokenization error at line 1, column 14: Unexpected character: '\\xc3' @12-13"}));

// The length of the well-formed sequence at `p` of `s`, or 0 (the rules of
// the Unicode standard's table of well-formed byte sequences, written out
// here on their own).
std::size_t well_formed_length(const std::string& s, std::size_t p) {
  const auto at = [&](std::size_t k) {
    return p + k < s.size() ? static_cast<unsigned char>(s[p + k]) : 0x100u;
  };
  const unsigned b0 = at(0);
  const auto in = [](unsigned b, unsigned lo, unsigned hi) { return b >= lo && b <= hi; };
  if (b0 < 0x80) return 1;
  if (in(b0, 0xC2, 0xDF)) return in(at(1), 0x80, 0xBF) ? 2 : 0;
  unsigned lo = 0x80, hi = 0xBF;
  if (b0 == 0xE0) lo = 0xA0;
  if (b0 == 0xED) hi = 0x9F;
  if (b0 == 0xF0) lo = 0x90;
  if (b0 == 0xF4) hi = 0x8F;
  if (in(b0, 0xE0, 0xEF)) return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) ? 3 : 0;
  if (in(b0, 0xF0, 0xF4)) return in(at(1), lo, hi) && in(at(2), 0x80, 0xBF) && in(at(3), 0x80, 0xBF) ? 4 : 0;
  return 0;
}

// Random texts of well-formed characters of every length, the bytes next
// to the edges of each rule (overlong forms, surrogates, values past
// U+10FFFF, stray and missing continuation bytes) and ASCII, inside a string
// and after a prefix of varying length so that every byte falls at every
// place of the scanner's blocks: a text scans as UTF-8 exactly when it is
// well-formed, its spans count characters, and one that is not fails at
// its first stray byte.
TEST(Utf8Scan, TellsWellFormedTextFromStrayBytesAnywhere) {
  const std::vector<std::string> pieces = {
      "a", "Z", " ", "0", "\xC3\xA9", "\xD0\xB6", "\xDF\xBF", "\xE0\xA0\x80", "\xE2\x82\xAC", "\xED\x9F\xBF",
      "\xEF\xBF\xBF", "\xF0\x90\x80\x80", "\xF0\x9F\x98\x80", "\xF4\x8F\xBF\xBF", "\xE4\xB8\xAD\xE6\x96\x87",
      // Not well-formed on their own.
      "\xC0\xAF", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80", "\xFF", "\x80", "\xBF", "\xC3", "\xE2\x82", "\xF0\x9F\x98"};
  const Dialect d = dialect_for_type(DialectType::Generic);
  std::uint32_t seed = 12345;
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int round = 0; round < 3000; ++round) {
    const std::string prefix = "SELECT " + std::string(next() % 17, ' ') + "'";
    // Well-formed pieces, in every other text one of them not well-formed.
    std::string body;
    const std::size_t count = next() % 40;
    const std::size_t stray = next() % 2 == 0 ? next() % (count + 1) : count;
    for (std::size_t k = 0; k < count; ++k) body += pieces[k == stray ? 15 + next() % 13 : next() % 15];
    // The name on a line of its own: its offsets move back by all the
    // text's continuation bytes.
    const std::string sql = prefix + body + "'\nAS x";
    std::size_t chars = 0;
    std::size_t bad = std::string::npos;
    for (std::size_t p = 0; p < body.size(); ++chars) {
      const std::size_t len = well_formed_length(body, p);
      if (len == 0) {
        bad = chars;
        break;
      }
      p += len;
    }
    SCOPED_TRACE(test_support::case_label(DialectType::Generic, sql));
    auto r = tokenize_sql(d, sql);
    if (bad != std::string::npos) {
      ASSERT_FALSE(r.ok());
      EXPECT_NE(r.error().message.find("Unexpected character: '\\x"), std::string::npos)
          << r.error().to_string();
      EXPECT_EQ(r.error().start, prefix.size() + bad);
      continue;
    }
    ASSERT_TRUE(r.ok()) << r.error().to_string();
    ASSERT_EQ(r->size(), 4u);
    EXPECT_EQ((*r)[1].text(), body);
    const std::size_t close = prefix.size() + chars + 1;
    EXPECT_EQ((*r)[1].span.end, close);
    EXPECT_EQ((*r)[3].span.start, close + 4);
    EXPECT_EQ((*r)[3].span.column, 5u);
  }
}

// The check of a short text reads sixteen or thirty-two bytes at a time,
// as the machine allows: at every level it tells well-formed text from
// stray bytes and counts the continuation bytes before each offset as a
// byte-by-byte reading does, for pieces of every width and every form that
// is not well-formed, after ASCII runs of every length, across and at the
// blocks' edges and at the end.
TEST(Utf8Scan, EveryVectorLevelOfTheCheckAgreesWithAByteReading) {
  const std::vector<std::string> pieces = {
      "a", " ", "\xC3\xA9", "\xDF\xBF", "\xE0\xA0\x80", "\xE2\x82\xAC", "\xED\x9F\xBF", "\xEF\xBF\xBF",
      "\xF0\x90\x80\x80", "\xF4\x8F\xBF\xBF", "\xF3\xA0\x80\x81",
      // Not well-formed on their own.
      "\xC0\xAF", "\xC1\xBF", "\xE0\x9F\xBF", "\xED\xA0\x80", "\xF0\x8F\xBF\xBF", "\xF4\x90\x80\x80",
      "\xF5\x80\x80\x80", "\xFF", "\x80", "\xBF", "\xC3", "\xE2\x82", "\xF0\x9F\x98"};
  constexpr std::size_t kWellFormed = 11;
  std::uint32_t seed = 777;
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int round = 0; round < 20000; ++round) {
    std::string text(next() % 80, 'x');
    const std::size_t count = 1 + next() % 30;
    const bool stray = next() % 2 == 0;
    const std::size_t at = next() % count;
    for (std::size_t k = 0; k < count; ++k) {
      text += pieces[stray && k == at ? kWellFormed + next() % (pieces.size() - kWellFormed)
                                      : next() % kWellFormed];
      if (next() % 4 == 0) text += std::string(next() % 20, 'y');
    }
    ASSERT_TRUE(utf8_check_levels_agree(text)) << test_support::case_label(DialectType::Generic, text);
  }
  // A piece right at the end of texts of every length up to past two
  // blocks of thirty-two.
  for (std::size_t length = 0; length < 80; ++length) {
    for (const std::string& piece : pieces) {
      const std::string text = std::string(length, 'z') + piece;
      ASSERT_TRUE(utf8_check_levels_agree(text)) << test_support::case_label(DialectType::Generic, text);
      const std::string wide = "\xC3\xA9" + std::string(length, 'z') + piece;
      ASSERT_TRUE(utf8_check_levels_agree(wide)) << test_support::case_label(DialectType::Generic, wide);
    }
  }
}

// A stray byte right after a run of ASCII of every length around the
// check's words and blocks (8, 16, 64 bytes), with a letter past ASCII
// before the run or none, in a short text and in one past a thousand bytes
// (whose counts are kept by block), and a sequence cut short by ASCII that
// runs on for more than 64 bytes: the text fails at the stray byte, on
// both roads.
TEST(Utf8Scan, StrayBytesAfterAsciiRunsOfEveryLength) {
  struct Stray {
    std::string bytes;
    std::string shown;  // the first byte, as the message writes it
  };
  const std::vector<Stray> strays = {{"\xFF", "\\xff"},
                                     {"\x80", "\\x80"},
                                     {"\xC3", "\\xc3"},
                                     {"\xE2\x82", "\\xe2"},
                                     {"\xED\xA0\x80", "\\xed"},
                                     {"\xC1\xBF", "\\xc1"},
                                     {"\xF0\x8F\xBF\xBF", "\\xf0"}};
  std::string long_head = "-- ";
  long_head.append(1100, 'c');
  long_head += '\n';
  const std::vector<std::size_t> runs = {0, 1, 7, 8, 9, 15, 16, 17, 31, 32, 33, 47, 63, 64, 65, 80};
  const Dialect d = dialect_for_type(DialectType::Generic);
  for (const std::string& head : {std::string(), long_head}) {
    for (const std::string& letter : {std::string(), std::string("\xC3\xA9")}) {
      for (std::size_t run : runs) {
        for (const Stray& stray : strays) {
          for (std::size_t after : {std::size_t{0}, std::size_t{70}}) {
            const std::string before = head + "SELECT '" + letter + std::string(run, 'a');
            const std::string sql = before + stray.bytes + std::string(after, 'b') + "' AS x";
            // Characters before the stray byte, and where its line begins.
            const auto start = static_cast<std::uint32_t>(before.size() - letter.size() / 2);
            const auto line_start = static_cast<std::uint32_t>(head.size());
            SCOPED_TRACE(test_support::case_label(DialectType::Generic, sql));
            auto owned = tokenize_sql(d, sql);
            auto ranged = tokenize_source(d, std::make_shared<const std::string>(sql));
            ASSERT_FALSE(owned.ok());
            ASSERT_FALSE(ranged.ok());
            for (const Error& e : {owned.error(), ranged.error()}) {
              EXPECT_EQ(e.message, "Unexpected character: '" + stray.shown + "'");
              EXPECT_EQ(e.start, start);
              EXPECT_EQ(e.end, start + 1);
              EXPECT_EQ(e.line, head.empty() ? 1u : 2u);
              EXPECT_EQ(e.column, start - line_start + 2);
            }
          }
        }
      }
    }
  }
}

// Random texts of words, numbers, strings, comments and line feeds, the
// words mixing ASCII with letters of two, three and four bytes, short and
// past a thousand bytes (short texts count every offset, long ones up to
// their last character past ASCII), now and then with ASCII names after
// that character: every
// word's span and column, counted here from the text itself, are those the
// scanner gives, wherever its bytes fall in the scanner's blocks.
TEST(Utf8Scan, SpansCountCharactersInTextsOfEveryLength) {
  const std::vector<std::string> letters = {
      "a", "Z", "_", "7", "\xC3\xA9", "\xD0\xB6", "\xE4\xB8\xAD", "\xE0\xA4\x95", "\xF0\x90\x90\x80"};
  const std::vector<std::string> between = {
      " ",    "  ", "\n", ", ", " = ", " 'ü\xE4\xB8\xAD' ", " 'x' ", " /* \xC3\xA9 */ ", " -- \xE2\x82\xAC\n",
      " 12 ", "(",  ")"};
  const Dialect d = dialect_for_type(DialectType::Generic);
  std::uint32_t seed = 777;
  const auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return seed >> 8;
  };
  for (int round = 0; round < 400; ++round) {
    std::string sql = "SELECT ";
    const std::size_t words = 1 + next() % (round % 4 == 0 ? 300 : 12);
    for (std::size_t w = 0; w < words; ++w) {
      // A letter first, so that each word reads as a name.
      sql += letters[4 + next() % 5];
      for (std::size_t k = next() % 24; k > 0; --k) sql += letters[next() % letters.size()];
      sql += between[next() % between.size()];
    }
    // Now and then ASCII names after the last character past ASCII.
    const std::size_t ascii_words = round % 3 == 0 ? next() % 200 : 0;
    for (std::size_t w = 0; w < ascii_words; ++w) sql += w % 7 == 6 ? "\nzq_9" : " zq_9";
    // The character offset and column of each byte offset, counted here.
    std::vector<std::uint32_t> char_at(sql.size() + 1), column_at(sql.size() + 1);
    std::uint32_t chars = 0, column = 1;
    for (std::size_t b = 0; b <= sql.size(); ++b) {
      char_at[b] = chars;
      column_at[b] = column;
      if (b == sql.size()) break;
      const auto byte = static_cast<unsigned char>(sql[b]);
      if ((byte & 0xC0) != 0x80) {
        ++chars;
        column = sql[b] == '\n' ? 1 : column + 1;
      }
    }
    SCOPED_TRACE(test_support::case_label(DialectType::Generic, sql));
    auto r = tokenize_source(d, std::make_shared<const std::string>(sql));
    ASSERT_TRUE(r.ok()) << r.error().to_string();
    std::size_t seen = 0;
    for (const Token& t : r->tokens) {
      if (t.token_type != TokenType::Var) continue;
      const auto b = static_cast<std::size_t>(t.text().data() - r->source->data());
      const std::size_t e = b + t.text().size();
      const Span span = test_support::shown_span(*r, t.span);
      ASSERT_EQ(span.start, char_at[b]) << t.text();
      ASSERT_EQ(span.end, char_at[e]) << t.text();
      ASSERT_EQ(span.column, column_at[e]) << t.text();
      ++seen;
    }
    EXPECT_EQ(seen, words + ascii_words);
  }
}

// The text with each character past ASCII written as one `x`.
std::string ascii_twin(const std::string& sql) {
  std::string out;
  for (const char ch : sql) {
    const auto byte = static_cast<unsigned char>(ch);
    if (byte < 0x80) {
      out.push_back(ch);
    } else if (byte >= 0xC0) {
      out.push_back('x');
    }
  }
  return out;
}

// Kinds and spans of the tokens and the guard summary, or the error, on
// both roads: what a text and its ASCII twin share.
std::string describe_spans(const Dialect& d, const std::string& sql) {
  auto r = tokenize_source(d, std::make_shared<const std::string>(sql));
  if (!r.ok()) return describe_error(r.error());
  std::string out;
  for (const Token& t : r->tokens)
    out += std::string(token_type_name(t.token_type)) + " " +
           span_text(test_support::shown_span(*r, t.span)) + "; ";
  for (const Span& s : r->summary.paren_depth_spans) out += "(" + span_text(s) + ") ";
  for (const Span& s : r->summary.function_depth_spans) out += "f(" + span_text(s) + ") ";
  auto owned = tokenize_sql(d, sql);
  if (!owned.ok()) return out + "| owned " + describe_error(owned.error());
  out += "| owned ";
  for (const Token& t : *owned) out += span_text(t.span) + "; ";
  return out;
}

// Characters past ASCII in a word, a string, a quoted name, both kinds of
// comment, a string over three lines, nested calls, a string left open and a
// word that ends the text, each after ASCII of every length around the size
// where short texts stop counting every offset, and after a few bytes, on
// one line or over several: so each character falls across a block of
// sixteen, the text's length runs from just under that size to past it, and
// the text ends right after the character, after more ASCII, on a later
// line, or in a comment after the last token that runs on to a later line.
// The spans, columns and errors in characters are those of the ASCII twin.
TEST(Utf8Scan, SpansAreThoseOfTheAsciiTwinAtEveryEdge) {
  const std::vector<std::string> pieces = {
      "na\xC3\xAFve x",
      "'\xE4\xB8\xAD\xE6\x96\x87' x",
      "\"\xF0\x9F\x98\x80 q\" x",
      "/* \xE2\x82\xAC */ y",
      "-- \xC3\xA9\nz",
      "'a\n\xC3\xA9\xD0\xB6\nb' c",
      "f(g(\xD0\xB6), h(\xE4\xB8\xAD))",
      "'\xC3\xA9 open",
      "caf\xC3\xA9",
  };
  const std::vector<std::string> tails = {"", " tail = 1", "\n(w, \xC3\xA9)\nend", " -- \xC3\xA9 x\n",
                                          " /* \xE4\xB8\xAD\n */"};
  const Dialect d = dialect_for_type(DialectType::Generic);
  std::vector<std::size_t> lengths;
  for (std::size_t k = 0; k < 24; ++k) lengths.push_back(k);
  for (std::size_t k = 990; k < 1040; ++k) lengths.push_back(k);
  for (const std::string& piece : pieces) {
    for (const std::string& tail : tails) {
      for (const std::size_t k : lengths) {
        for (const bool one_line : {false, true}) {
          std::string pad;
          while (pad.size() + 3 <= k) pad += pad.size() % 30 == 0 && !one_line ? "b\n " : "ab ";
          pad.append(k - pad.size(), ' ');
          const std::string sql = "SELECT " + pad + piece + tail;
          SCOPED_TRACE(test_support::case_label(DialectType::Generic, sql));
          ASSERT_EQ(describe_spans(d, sql), describe_spans(d, ascii_twin(sql)));
        }
      }
    }
  }
}

// Long texts, counted as the UTF-8 check reads them: a letter of two, three
// or four bytes at every place near the start and near the end (in the last
// block read whole, across into the zero-padded end, as the last byte), with
// ASCII filling the rest up to lengths at and past a block's edge, and now
// and then a second letter in the first block: spans, columns and errors are
// those of the ASCII twin. The same lead byte cut off from its continuation
// bytes fails at that byte, wherever the tables had got to.
TEST(Utf8Scan, LongTextsCountCharactersAtEveryPlaceOfTheLetter) {
  const std::vector<std::string> letters = {"\xC3\xA9", "\xE4\xB8\xAD", "\xF0\x90\x90\x80"};
  const Dialect d = dialect_for_type(DialectType::Generic);
  const auto fill = [](std::size_t from, std::size_t len) {
    std::string out;
    for (std::size_t k = from; k < from + len; ++k) out.push_back(k % 29 == 0 ? '\n' : "ab "[k % 3]);
    return out;
  };
  for (const std::size_t n : {1024u, 1025u, 1039u, 1040u, 1041u, 1056u, 2065u}) {
    for (const std::string& letter : letters) {
      std::vector<std::size_t> places;
      for (std::size_t p = 10; p < 30; ++p) places.push_back(p);
      for (std::size_t p = n - 36; p + letter.size() <= n; ++p) places.push_back(p);
      for (const std::size_t p : places) {
        for (const bool second : {false, true}) {
          std::string head = "SELECT " + fill(7, p - 7);
          if (second) head.replace(7, 2, "\xC3\xA9");
          const std::string sql = head + letter + fill(p + letter.size(), n - p - letter.size());
          SCOPED_TRACE(test_support::case_label(DialectType::Generic, sql));
          ASSERT_EQ(sql.size(), n);
          ASSERT_EQ(describe_spans(d, sql), describe_spans(d, ascii_twin(sql)));
          // The lead alone, an ASCII byte where its first continuation byte was.
          std::string cut = sql;
          cut[p + 1] = 'q';
          auto r = tokenize_sql(d, cut);
          ASSERT_FALSE(r.ok());
          EXPECT_EQ(r.error().start, p - (second ? 1u : 0u)) << r.error().to_string();
        }
      }
    }
  }
}

// Long texts whose characters past ASCII lie in several stretches with
// ASCII between them of every size around the blocks the counts keep (none,
// a few bytes, a block, sixty-four bytes and more, past a thousand): a
// token wholly between two stretches, one on a line that began in an
// earlier stretch, one that runs from a stretch across ASCII into the next
// (a string over lines, a long line of names), parentheses before the first
// stretch and after the last, and a text that begins or ends past ASCII.
// Spans, columns, the guard summary and errors are those of the ASCII twin.
TEST(Utf8Scan, LongTextsWithStretchesPastAsciiApart) {
  const std::vector<std::string> wide = {"caf\xC3\xA9",   "'\xE4\xB8\xAD x'",     "/* \xE2\x82\xAC */",
                                         "-- \xC3\xA9\n", "\"\xF0\x9F\x98\x80\"", "'\xC3\xA9\nab\n\xD0\xB6'",
                                         "f(\xD0\xB6)"};
  const std::vector<std::size_t> gaps = {0, 1, 5, 15, 16, 17, 63, 64, 65, 130, 1100};
  const auto ascii = [](std::size_t len, std::size_t salt) {
    std::string out;
    while (out.size() < len) out += (out.size() + salt) % 37 == 0 ? "\n(a1)" : " zq_9";
    out.resize(len);
    if (!out.empty() && out.back() == '(') out.back() = ' ';
    return out;
  };
  const Dialect d = dialect_for_type(DialectType::Generic);
  std::size_t salt = 0;
  for (const std::size_t lead : {std::size_t{0}, std::size_t{3}, std::size_t{70}, std::size_t{1200}}) {
    for (const std::size_t gap : gaps) {
      for (std::size_t first = 0; first < wide.size(); ++first) {
        // Three stretches, the gap between each, and a tail.
        std::string sql = "SELECT (g(1)) x" + ascii(lead, ++salt) + " ";
        for (std::size_t k = 0; k < 3; ++k) {
          sql += wide[(first + k) % wide.size()] + " ";
          sql += ascii(gap, ++salt) + " ";
        }
        // A string from a stretch across ASCII to past ASCII again.
        sql += "'\xC3\xA9" + ascii(gap, ++salt) + "\xC3\xA9' ";
        for (const std::string& tail :
             {std::string("(t)"), std::string("y \xC3\xA9"), std::string("'open")}) {
          const std::string text = sql + ascii(gap, ++salt) + tail;
          SCOPED_TRACE(test_support::case_label(DialectType::Generic, text));
          ASSERT_EQ(describe_spans(d, text), describe_spans(d, ascii_twin(text)));
        }
      }
    }
  }
}

// A long text with two stretches past ASCII and every count of ASCII
// tokens between them, from one to a few hundred, on one line and over
// lines: each token between them moves back by the first stretch's count,
// and the string that ends past ASCII begins in a block before its first
// character past ASCII. Spans and columns are those of the ASCII twin.
TEST(Utf8Scan, LongTextsWithEveryCountOfTokensBetweenStretches) {
  const Dialect d = dialect_for_type(DialectType::Generic);
  const std::string pad(1100, ' ');
  for (const bool lines : {false, true}) {
    for (std::size_t count = 1; count <= 300; count += count < 140 ? 1 : 40) {
      std::string sql = "SELECT caf\xC3\xA9 ";
      for (std::size_t k = 0; k < count; ++k) sql += lines && k % 9 == 8 ? "\nzq" : " zq";
      sql += " 'abcdefghijklmnopq\xD0\xB6\xE4\xB8\xAD'" + pad + "(x)";
      SCOPED_TRACE(test_support::case_label(DialectType::Generic, sql));
      ASSERT_EQ(describe_spans(d, sql), describe_spans(d, ascii_twin(sql)));
    }
  }
}

// A long text with two stretches past ASCII a few blocks apart, at every
// place within a block and with every short gap between them (tokens that
// end at a block's edge, on the same line and the next): the stretches and
// the ASCII between them are one zone or two. Each text is tokenized right
// after a text of its length written past ASCII throughout, so that counts
// left behind in reused memory would show. Spans are those of the ASCII
// twin.
TEST(Utf8Scan, LongTextsWithShortGapsBetweenStretches) {
  const Dialect d = dialect_for_type(DialectType::Generic);
  for (std::size_t shift = 0; shift < 16; ++shift) {
    for (std::size_t gap = 0; gap <= 80; ++gap) {
      std::string between;
      while (between.size() < gap)
        between += between.size() % 23 == 11 ? "\n" : between.size() % 3 ? "q" : " ";
      const std::string sql = "SELECT " + std::string(1100 + shift, ' ') + "\xE4\xB8\xAD\xE6\x96\x87 " +
                              between + " \xE4\xB8\xAD x (y) \xD0\xB6 z";
      std::string dense;
      while (dense.size() + 3 <= sql.size()) dense += "\xE4\xB8\xAD";
      ASSERT_TRUE(tokenize_source(d, std::make_shared<const std::string>(dense)).ok());
      SCOPED_TRACE(test_support::case_label(DialectType::Generic, sql));
      ASSERT_EQ(describe_spans(d, sql), describe_spans(d, ascii_twin(sql)));
    }
  }
}

// Long texts with a letter past ASCII in every fourth block, the closest
// stretches that still make zones of their own (and, with the letter across
// a block's edge, the ones that join): one zone for every sixty-four bytes
// to the end, whatever the text's length, from near the start or after a
// long run of ASCII. Spans, columns and the guard summary are those of the
// ASCII twin.
TEST(Utf8Scan, LongTextsWithAZoneInEveryFourthBlock) {
  const Dialect d = dialect_for_type(DialectType::Generic);
  for (const std::size_t n : {1024u, 1087u, 1088u, 1100u, 4160u}) {
    for (const std::size_t first : {64u, 1000u, 3000u}) {
      for (const std::size_t at : {0u, 7u, 14u, 15u, 62u}) {
        std::string sql = "SELECT (";
        while (sql.size() < n) sql.push_back(sql.size() % 29 == 0 ? '\n' : "ab "[sql.size() % 3]);
        for (std::size_t p = first + at; p + 2 <= n - 1; p += 64) sql.replace(p, 2, "\xC3\xA9");
        sql.back() = ')';
        SCOPED_TRACE(test_support::case_label(DialectType::Generic, sql));
        ASSERT_EQ(describe_spans(d, sql), describe_spans(d, ascii_twin(sql)));
      }
    }
  }
}

// In a long text, a character of three bytes whose second byte needs no
// narrower range, then at every place of the block (and across into the
// next) one of the leads whose second byte does, at each edge of its range,
// or a byte that leads nothing: the well-formed ones count as characters,
// and each of the others fails at its lead.
TEST(Utf8Scan, NarrowSecondBytesAfterOrdinaryWideLeadsInLongTexts) {
  struct Case {
    const char* bytes;
    bool well_formed;
  };
  const std::vector<Case> cases = {
      {"\xE0\xA0\x80", true},      {"\xE0\x9F\xBF", false},     {"\xED\x9F\xBF", true},
      {"\xED\xA0\x80", false},     {"\xF0\x90\x80\x80", true},  {"\xF0\x8F\xBF\xBF", false},
      {"\xF4\x8F\xBF\xBF", true},  {"\xF4\x90\x80\x80", false}, {"\xF5\x80\x80\x80", false},
      {"\xFF\x80", false},         {"\xF1\x80\x80\x80", true},  {"\xF3\xBF\xBF\xBF", true},
      {"\xF2\xC0\x80\x80", false},
  };
  const Dialect d = dialect_for_type(DialectType::Generic);
  for (const Case& c : cases) {
    for (std::size_t place = 0; place < 20; ++place) {
      const std::string head = "SELECT '" + std::string(1040 + place, 'a') + "\xE4\xB8\xAD";
      const std::string sql = head + c.bytes + "' AS x";
      SCOPED_TRACE(test_support::case_label(DialectType::Generic, sql));
      if (c.well_formed) {
        ASSERT_EQ(describe_spans(d, sql), describe_spans(d, ascii_twin(sql)));
        continue;
      }
      auto r = tokenize_sql(d, sql);
      ASSERT_FALSE(r.ok());
      EXPECT_NE(r.error().message.find("Unexpected character: '\\x"), std::string::npos)
          << r.error().to_string();
      EXPECT_EQ(r.error().start, head.size() - 2) << r.error().to_string();
    }
  }
}

}  // namespace
}  // namespace tarnwick
