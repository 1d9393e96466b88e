// Where a statement ends, dialect by dialect: a statement after a comment or
// quote that the engine has ended is a statement it runs, so the reader must
// end the comment or quote where the engine does, or refuse the text
// (`SELECT 1 -- x<CR>; SELECT 2` is two statements to PostgreSQL and
// DuckDB, one to MariaDB and SQLite).
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "dialects/mod.h"
#include "tokens/tokenizer.h"

namespace tarnwick {
namespace {

using D = DialectType;

struct LineEnd {
  const char* name;
  std::string text;
};

const std::vector<LineEnd>& line_ends() {
  static const std::vector<LineEnd> ends = {
      {"LF", "\n"},           {"CR", "\r"},           {"CRLF", "\r\n"},
      {"VT", "\x0b"},         {"FF", "\x0c"},         {"NEL", "\xc2\x85"},
      {"LS", "\xe2\x80\xa8"}, {"PS", "\xe2\x80\xa9"}, {"NUL", std::string(1, '\0')},
  };
  return ends;
}

// The dialects whose engines end a line comment at a carriage return as well
// as at a line feed (PostgreSQL and DuckDB, checked on the engines; the
// readers built on PostgreSQL's lexer, and the engines whose published
// grammars say so).
bool ends_at_return(D d) {
  static const std::vector<D> dialects = {D::PostgreSQL, D::DuckDB, D::Redshift, D::Trino, D::Presto,
                                          D::Athena,     D::Dune,   D::Hive,     D::Spark, D::Databricks};
  return std::find(dialects.begin(), dialects.end(), d) != dialects.end();
}

// The line-comment openers of each dialect: `--` everywhere, `#` and `//`
// where the engine reads them.
std::vector<std::string> openers(D d) {
  std::vector<std::string> out = {"--"};
  if (d == D::MySQL || d == D::TiDB || d == D::SingleStore || d == D::BigQuery || d == D::ClickHouse) {
    out.push_back("#");
  }
  if (d == D::Snowflake || d == D::BigQuery || d == D::ClickHouse) out.push_back("//");
  return out;
}

std::size_t semicolons(const std::vector<Token>& tokens) {
  return static_cast<std::size_t>(std::count_if(
      tokens.begin(), tokens.end(), [](const Token& t) { return t.token_type == TokenType::Semicolon; }));
}

// Every dialect × opener × line end: the comment ends exactly at the
// characters the dialect's engine ends it at, and nowhere else.
TEST(LineCommentEnds, EachDialectEndsACommentWhereItsEngineDoes) {
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const auto d = static_cast<D>(i);
    const Dialect dialect = dialect_for_type(d);
    for (const std::string& opener : openers(d)) {
      for (const LineEnd& end : line_ends()) {
        const bool at_return = end.text[0] == '\r' && ends_at_return(d);
        const bool ends = at_return || end.text.find('\n') != std::string::npos;
        const std::string sql = "SELECT 1 AS a " + opener + " x" + end.text + "; SELECT 2";
        SCOPED_TRACE(std::string(dialect_name(d)) + " " + opener + " " + end.name);
        auto r = tokenize_sql(dialect, sql);
        ASSERT_TRUE(r.ok()) << r.error().to_string();
        EXPECT_EQ(semicolons(*r), ends ? 1u : 0u);
        // The comment's text stops before the character that ends it.
        const Token& a = (*r)[3];
        ASSERT_EQ(a.text(), "a");
        ASSERT_EQ(a.trailing_comments().size(), 1u);
        const std::string& comment = a.trailing_comments()[0];
        if (ends) {
          EXPECT_EQ(comment.find_first_of(at_return ? "\r\n;" : "\n;"), std::string::npos) << comment;
        } else {
          EXPECT_NE(comment.find("; SELECT 2"), std::string::npos) << comment;
        }
      }
    }
  }
}

// A carriage return before the line feed of a CRLF ending stays out of the
// comment's text where it ends the comment, and in it where it does not.
TEST(LineCommentEnds, CrlfKeepsTheReturnOnlyWhereItIsText) {
  auto pg = tokenize_sql(dialect_for_type(D::PostgreSQL), "a -- x\r\nb");
  ASSERT_TRUE(pg.ok());
  ASSERT_EQ(pg->size(), 2u);
  EXPECT_EQ((*pg)[0].trailing_comments(), std::vector<std::string>{" x"});
  EXPECT_EQ((*pg)[1].span.line, 2u);
  auto my = tokenize_sql(dialect_for_type(D::MySQL), "a -- x\r\nb");
  ASSERT_TRUE(my.ok());
  ASSERT_EQ(my->size(), 2u);
  EXPECT_EQ((*my)[0].trailing_comments(), std::vector<std::string>{" x\r"});
  EXPECT_EQ((*my)[1].span.line, 2u);
}

std::string outcome(D d, const std::string& sql) {
  auto r = tokenize_sql(dialect_for_type(d), sql);
  if (!r.ok()) return "refused: " + r.error().message;
  return std::to_string(semicolons(*r)) + " ;";
}

// The body of an executable comment ends at its first `*/`, as a plain
// comment does (an engine whose version is below the comment's reads it as
// one): what would reach past that `*/` is refused, never read as hiding it.
TEST(ExecutableComments, TheBodyEndsAtItsFirstClose) {
  struct Case {
    std::string sql;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"SELECT 1 /*!99999 '*/ ; SELECT 2; -- ' */", "refused: Unterminated string"},
      {"SELECT 1 /*! \"*/\" */ ; SELECT 2", "refused: Unterminated double-quoted string"},
      {"SELECT 1 /*! `*/` */ ; SELECT 2", "refused: Unterminated identifier"},
      {"SELECT 1 /*! /* */ ; SELECT 2 */", "refused: Unterminated block comment"},
      {"SELECT 1 /*!99999 # x */ ; SELECT 2", "1 ;"},
      {"SELECT 1 /*! -- x */ ; SELECT 2", "1 ;"},
      {"SELECT 1 /*!50000 ; SELECT 2 */", "1 ;"},
      {"SELECT 1 /*M!100000 '*/' */", "refused: Unterminated string"},
      {"SELECT 1 /*!*/ ; SELECT 2", "1 ;"},
      {"SELECT 1 /*! + 2", "refused: Unterminated block comment"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(outcome(D::MySQL, c.sql), c.expected) << c.sql;
  }
}

// Curly quotes are letters of a name to PostgreSQL, DuckDB, SQLite and
// MySQL, whose readers then refuse them; elsewhere they stay quotes.
TEST(CurlyQuotes, RefusedWhereTheEngineReadsThemAsLetters) {
  const std::string sql =
      "SELECT 1 AS \xe2\x80\x9c"
      "a; SELECT 2; --\xe2\x80\x9d";
  const std::string string_sql = "SELECT \xe2\x80\x98; SELECT 2; --\xe2\x80\x99";
  for (D d : {D::PostgreSQL, D::DuckDB, D::SQLite, D::MySQL, D::TiDB, D::Redshift}) {
    EXPECT_EQ(outcome(d, sql).rfind("refused: Unexpected character", 0), 0u) << dialect_name(d);
    EXPECT_EQ(outcome(d, string_sql).rfind("refused: Unexpected character", 0), 0u) << dialect_name(d);
  }
  for (D d : {D::Generic, D::TSQL, D::Snowflake}) {
    EXPECT_EQ(outcome(d, sql), "0 ;") << dialect_name(d);
    EXPECT_EQ(outcome(d, string_sql), "0 ;") << dialect_name(d);
  }
}

}  // namespace
}  // namespace tarnwick
