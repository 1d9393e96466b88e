// Tokenizer behaviour, as tables of inputs and expected tokens.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "dialects/mod.h"
#include "support/support.h"
#include "tokens/tokenizer.h"
#include "tokens/tokenizer_settings.h"

namespace tarnwick {
namespace {

using T = TokenType;
using D = DialectType;

// One token a row asks for. It is an aggregate, so `{T::Var, "a"}` fills type and text and leaves
// the positions at their defaults. The text is what `Token::text()` must return, which for a
// string is the unquoted, unescaped content and not the bytes the span covers.
struct Expected {
  TokenType type;
  std::string text;
  int start = -1;  // checked when >= 0
  // Compared only when `start` is given, so a row that sets `start` has to set this too: a
  // leftover -1 would be cast to 4294967295 and match no span.
  int end = -1;
};

// Tokenizes SQL that is expected to succeed. The check is EXPECT and not ASSERT because
// googletest's fatal assertions can stand only in functions returning void. A failure is recorded
// and an empty vector comes back, so callers assert the size before they index into it.
std::vector<Token> tokens_of(DialectType dialect, const std::string& sql) {
  auto r = tokenize_sql(dialect_for_type(dialect), sql);
  EXPECT_TRUE(r.ok()) << sql << ": " << (r.ok() ? "" : r.error().to_string());
  // The move takes the vector out of the result, which is about to be destroyed, so the tokens are
  // not copied.
  return r.ok() ? std::move(*r) : std::vector<Token>{};
}

// Both entry points must agree on everything but the text form.
void expect_entry_points_agree(DialectType dialect, const std::string& sql) {
  const Dialect d = dialect_for_type(dialect);
  auto plain = tokenize_sql(d, sql);
  // The shared call gets a string object of its own, a copy of `sql`. The plain call reads the
  // caller's string, so the two results have no storage in common.
  auto shared = tokenize_source(d, std::make_shared<const std::string>(sql));
  // ASSERT leaves only this helper; the calling test carries on. If one call succeeded and the
  // other failed, nothing below could be compared, since one side would have tokens and the other
  // an error.
  ASSERT_EQ(plain.ok(), shared.ok()) << sql;
  // When both fail there are no tokens to look at, hence the early return. Line and column are not
  // compared by themselves: the text from `to_string()` contains them, as the error table checks.
  // The start and end offsets are not in that text, so they are compared on their own.
  if (!plain.ok()) {
    EXPECT_EQ(plain.error().to_string(), shared.error().to_string()) << sql;
    EXPECT_EQ(plain.error().start, shared.error().start) << sql;
    EXPECT_EQ(plain.error().end, shared.error().end) << sql;
    return;
  }
  // The sizes must match before the loop, which runs to the plain size and uses the same index on
  // the shared tokens.
  ASSERT_EQ(plain->size(), shared->tokens.size()) << sql;
  for (std::size_t i = 0; i < plain->size(); ++i) {
    const Token& a = (*plain)[i];
    const Token& b = shared->tokens[i];
    EXPECT_EQ(a.token_type, b.token_type) << sql << " #" << i;
    EXPECT_EQ(a.text(), b.text()) << sql << " #" << i;
    // The shared token's span is compared in the form `shown_span` gives for that source, not as
    // the raw field; the plain span is the reference.
    EXPECT_EQ(a.span, test_support::shown_span(*shared, b.span)) << sql << " #" << i;
    EXPECT_EQ(a.comments(), b.comments()) << sql << " #" << i;
    EXPECT_EQ(a.trailing_comments(), b.trailing_comments()) << sql << " #" << i;
    // Asked of the plain side only. That call returns bare tokens with no source beside them, so
    // their text has to live in the tokens. A shared token may do either: point into the source,
    // or own its text when the bytes there differ from it.
    EXPECT_TRUE(a.has_owned_text()) << sql << " #" << i;
  }
  EXPECT_EQ(shared->summary.token_count, shared->tokens.size());
}

// One row of the table. `what` names the rule under test and appears in labels and failure
// messages. An empty `expected` is a real expectation: the input must succeed and give no tokens,
// as for empty input or text made up only of comments.
struct TokenCase {
  const char* what;
  DialectType dialect;
  std::string sql;
  std::vector<Expected> expected;
};

// googletest finds this overload by argument-dependent lookup, so it must stay in the namespace of
// `TokenCase`. Without it the parameter would be printed as a dump of the struct's raw bytes.
void PrintTo(const TokenCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.what); }

// The fixture has no state of its own. It ties the TEST_P body to the rows instantiated under the
// same name, and each row reaches the body through `GetParam()`.
class TokenTable : public ::testing::TestWithParam<TokenCase> {};

// Checks a row in two steps: the plain entry point against the listed tokens, then both entry
// points against each other. The second step is what makes the rows cover `tokenize_source` as
// well, so a new row needs no separate test for it.
TEST_P(TokenTable, GivesTheListedTokens) {
  const TokenCase& c = GetParam();
  const auto tokens = tokens_of(c.dialect, c.sql);
  // A fatal check, because the loop indexes `expected` by token position and would run past its
  // end if the scanner gave more tokens than the row lists.
  ASSERT_EQ(tokens.size(), c.expected.size()) << c.what;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const Expected& e = c.expected[i];
    // Types are compared by name so that a mismatch prints two readable names instead of two enum
    // values.
    EXPECT_EQ(token_type_name(tokens[i].token_type), token_type_name(e.type)) << c.what << " #" << i;
    EXPECT_EQ(tokens[i].text(), e.text) << c.what << " #" << i;
    if (e.start >= 0) {
      EXPECT_EQ(tokens[i].span.start, static_cast<std::uint32_t>(e.start)) << c.what << " #" << i;
      EXPECT_EQ(tokens[i].span.end, static_cast<std::uint32_t>(e.end)) << c.what << " #" << i;
    }
  }
  expect_entry_points_agree(c.dialect, c.sql);
}

// 129 letters, one more than the 128 bytes named by the row that uses it. It is defined ahead of
// the table because the rows there refer to it, and it serves again as the longest word in the
// length test further down.
const std::string kLongWord(129, 'a');

// Positions are half-open and count characters: in `SELECT 'é', x` the string spans 7 to 10, which
// is quote, one character, quote, although é takes two bytes. Spans cover delimiters that the text
// leaves out. Text holding a NUL needs a `std::string` with a length: `$fn$ body $fn$` gives nine
// bytes, the tag `fn`, a NUL and ` body `, while its span runs over all 14 characters. The row for
// `\012` joins a NUL and "12" with `+`, since "\012" in C++ source would be a single line feed.
INSTANTIATE_TEST_SUITE_P(
    Examples, TokenTable,
    ::testing::Values(
        // Entry points and positions.
        TokenCase{"empty input", D::Generic, "", {}},
        TokenCase{"comments only", D::Generic, "-- a\n/* b */", {}},
        TokenCase{"non-ASCII offsets count characters",
                  D::Generic,
                  "SELECT 'é', x",
                  {{T::Select, "SELECT", 0, 6},
                   {T::String, "é", 7, 10},
                   {T::Comma, ",", 10, 11},
                   {T::Var, "x", 12, 13}}},
        TokenCase{"ASCII offsets count bytes",
                  D::Generic,
                  "SELECT 'e', x",
                  {{T::Select, "SELECT", 0, 6},
                   {T::String, "e", 7, 10},
                   {T::Comma, ",", 10, 11},
                   {T::Var, "x", 12, 13}}},
        // Operators, variables and parameters.
        TokenCase{"@@x", D::Generic, "@@x", {{T::AtAt, "@@", 0, 2}, {T::Var, "x", 2, 3}}},
        TokenCase{"@x", D::Generic, "@x", {{T::Var, "@x", 0, 2}}},
        TokenCase{"##t", D::Generic, "##t", {{T::Var, "##t", 0, 3}}},
        TokenCase{"a#>b is a JSON operator",
                  D::PostgreSQL,
                  "a#>b",
                  {{T::Var, "a"}, {T::HashArrow, "#>"}, {T::Var, "b"}}},
        TokenCase{"longest operators first",
                  D::PostgreSQL,
                  "a->>'k' !~~* b <=> c ::$ d ?:: e -|- f",
                  {{T::Var, "a"},
                   {T::DArrow, "->>"},
                   {T::String, "k"},
                   {T::NotILike, "!~~*"},
                   {T::Var, "b"},
                   {T::NullsafeEq, "<=>"},
                   {T::Var, "c"},
                   {T::DColonDollar, "::$"},
                   {T::Var, "d"},
                   {T::QDColon, "?::"},
                   {T::Var, "e"},
                   {T::Adjacent, "-|-"},
                   {T::Var, "f"}}},
        TokenCase{"two-character operators",
                  D::Generic,
                  "<> ^= != == => := :: || |> ** && ?| @? ^@ .:",
                  {{T::Neq, "<>"},
                   {T::Neq, "^="},
                   {T::Neq, "!="},
                   {T::Eq, "=="},
                   {T::FArrow, "=>"},
                   {T::ColonEq, ":="},
                   {T::DColon, "::"},
                   {T::DPipe, "||"},
                   {T::PipeGt, "|>"},
                   {T::DStar, "**"},
                   {T::DAmp, "&&"},
                   {T::QMarkPipe, "?|"},
                   {T::AtQMark, "@?"},
                   {T::CaretAt, "^@"},
                   {T::DotColon, ".:"}}},
        TokenCase{"single tokens",
                  D::Generic,
                  "(a[1]){?}%$",
                  {{T::LParen, "("},
                   {T::Var, "a"},
                   {T::LBracket, "["},
                   {T::Number, "1"},
                   {T::RBracket, "]"},
                   {T::RParen, ")"},
                   {T::LBrace, "{"},
                   {T::Parameter, "?"},
                   {T::RBrace, "}"},
                   {T::Percent, "%"},
                   {T::Dollar, "$"}}},
        TokenCase{"// is a division only where enabled",
                  D::DuckDB,
                  "7 // 2",
                  {{T::Number, "7"}, {T::Div, "//"}, {T::Number, "2"}}},
        TokenCase{"// is two slashes elsewhere",
                  D::Generic,
                  "7 // 2",
                  {{T::Number, "7"}, {T::Slash, "/"}, {T::Slash, "/"}, {T::Number, "2"}}},
        TokenCase{"$1 is a parameter", D::Generic, "$1", {{T::Parameter, "1", 0, 2}}},
        TokenCase{"unterminated $$ runs to the end", D::Generic, "$$abc", {{T::DollarString, "abc", 0, 5}}},
        TokenCase{"$$ string", D::PostgreSQL, "$$a$b$$ x", {{T::DollarString, "a$b", 0, 7}, {T::Var, "x"}}},
        TokenCase{"tagged dollar string holds tag, NUL, content",
                  D::PostgreSQL,
                  "$fn$ body $fn$",
                  {{T::DollarString, std::string("fn\0 body ", 9), 0, 14}}},
        TokenCase{"tag without a close is not a string",
                  D::Generic,
                  "$fn$ x",
                  {{T::Dollar, "$"}, {T::Var, "fn$"}, {T::Var, "x"}}},
        TokenCase{"dollar variables", D::ClickHouse, "$abc $", {{T::Var, "$abc"}, {T::Var, "$"}}},
        TokenCase{"only $$ opens a dollar-quoted string where tags are off",
                  D::Snowflake,
                  "$$a$b$$ $t$; x$t$",
                  {{T::DollarString, "a$b"},
                   {T::Dollar, "$"},
                   {T::Var, "t$"},
                   {T::Semicolon, ";"},
                   {T::Var, "x$t$"}}},
        TokenCase{"no dollar-quoted strings where the row lists no $$",
                  D::MySQL,
                  "$$a$$ $t$b$t$ $1",
                  {{T::Dollar, "$"},
                   {T::Dollar, "$"},
                   {T::Var, "a$$"},
                   {T::Dollar, "$"},
                   {T::Var, "t$b$t$"},
                   {T::Parameter, "1"}}},
        TokenCase{"a word stops before the # that opens a comment",
                  D::MySQL,
                  "a#'\nb @v#x\nc",
                  {{T::Var, "a"}, {T::Var, "b"}, {T::Var, "@v"}, {T::Var, "c"}}},
        TokenCase{"// is no comment beside mysql's #",
                  D::MySQL,
                  "7 // 2",
                  {{T::Number, "7"}, {T::Slash, "/"}, {T::Slash, "/"}, {T::Number, "2"}}},
        // Words.
        TokenCase{"keywords keep their text",
                  D::Generic,
                  "select From wHeRe",
                  {{T::Select, "select"}, {T::From, "From"}, {T::Where, "wHeRe"}}},
        TokenCase{"a word that is no keyword is a Var", D::Generic, "foo_1$x", {{T::Var, "foo_1$x"}}},
        TokenCase{"a word over 128 bytes skips the lookup", D::Generic, kLongWord, {{T::Var, kLongWord}}},
        TokenCase{
            "NOT= is one token", D::Generic, "a NOT= b", {{T::Var, "a"}, {T::Neq, "NOT="}, {T::Var, "b"}}},
        TokenCase{"NOT = is two", D::Generic, "NOT = b", {{T::Not, "NOT"}, {T::Eq, "="}, {T::Var, "b"}}},
        TokenCase{"keyword exceptions",
                  D::Generic,
                  "MINUS endif regexp Temp isnull notnull exec",
                  {{T::Except, "MINUS"},
                   {T::End, "endif"},
                   {T::RLike, "regexp"},
                   {T::Temporary, "Temp"},
                   {T::IsNull, "isnull"},
                   {T::NotNull, "notnull"},
                   {T::Execute, "exec"}}},
        // Numbers.
        TokenCase{"1e", D::Generic, "1e", {{T::Number, "1e"}}},
        TokenCase{"1.", D::Generic, "1.", {{T::Number, "1."}}},
        TokenCase{
            "1..5", D::Generic, "1..5", {{T::Number, "1"}, {T::Dot, "."}, {T::Dot, "."}, {T::Number, "5"}}},
        TokenCase{".5 at the start", D::Generic, ".5", {{T::Number, ".5", 0, 2}}},
        TokenCase{"t.5", D::Generic, "t.5", {{T::Var, "t"}, {T::Dot, "."}, {T::Number, "5"}}},
        TokenCase{"exponents and underscores",
                  D::Generic,
                  "1.5e-3 1_000",
                  {{T::Number, "1.5e-3"}, {T::Number, "1_000"}}},
        TokenCase{"underscores removed", D::DuckDB, "1_000_000", {{T::Number, "1000000", 0, 9}}},
        TokenCase{"number suffixes",
                  D::Hive,
                  "10L 2bd 3Sx 4y",
                  {{T::Number, "10::BIGINT"},
                   {T::Number, "2::DECIMAL"},
                   {T::Identifier, "3Sx"},
                   {T::Number, "4::TINYINT"}}},
        TokenCase{"digit-led identifiers",
                  D::MySQL,
                  "1a 2nd_col",
                  {{T::Identifier, "1a"}, {T::Identifier, "2nd_col"}}},
        TokenCase{"hex literal as string",
                  D::MySQL,
                  "0xFF 0x",
                  {{T::HexString, "FF", 0, 4}, {T::Identifier, "0x"}}},
        TokenCase{"hex literal as number", D::BigQuery, "0x1F", {{T::HexNumber, "1F"}}},
        TokenCase{"hex fraction is a number", D::ClickHouse, "0x1.8p3", {{T::Number, "0x1.8p3"}}},
        TokenCase{"bare hex prefix", D::TSQL, "0x", {{T::HexString, "", 0, 2}}},
        TokenCase{"hex without the flag", D::Generic, "0x1F", {{T::Number, "0"}, {T::Var, "x1F"}}},
        // Strings.
        TokenCase{"doubled quote", D::Generic, "'it''s'", {{T::String, "it's", 0, 7}}},
        TokenCase{"empty string", D::Generic, "''", {{T::String, "", 0, 2}}},
        TokenCase{"standard escapes",
                  D::BigQuery,
                  R"('a\nb' 'a\qb' '\x41\x4' '\'')",
                  {{T::String, "a\nb"}, {T::String, "a\\qb"}, {T::String, "A\\x4"}, {T::String, "'"}}},
        TokenCase{"listed escapes drop the backslash",
                  D::MySQL,
                  R"('a\qb' '\0' '\Z' '\012')",
                  {{T::String, "aqb"},
                   {T::String, std::string(1, '\0')},
                   {T::String, "\x1A"},
                   {T::String, std::string(1, '\0') + "12"}}},
        TokenCase{"octal and unicode escapes", D::Snowflake, R"('\101\u00e9\x')", {{T::String, "Aéx"}}},
        TokenCase{"backslash before the last quote", D::ClickHouse, R"('C:\')", {{T::String, "C:\\"}}},
        TokenCase{"a later quote keeps the escape", D::ClickHouse, R"('a\'b')", {{T::String, "a'b"}}},
        TokenCase{"double quotes delimit strings in mysql",
                  D::MySQL,
                  R"("a""b" `c`)",
                  {{T::String, "a\"b"}, {T::QuotedIdentifier, "c"}}},
        TokenCase{
            "escapes in mysql double-quoted strings",
            D::MySQL,
            R"("a\"b" "c\\" "it's" "plain")",
            {{T::String, "a\"b"}, {T::String, "c\\"}, {T::String, "it's"}, {T::String, "plain", 20, 27}}},
        TokenCase{"double quotes are identifiers in postgresql",
                  D::PostgreSQL,
                  R"("a""b")",
                  {{T::QuotedIdentifier, "a\"b", 0, 6}}},
        TokenCase{"brackets", D::TSQL, "[a]]b]", {{T::QuotedIdentifier, "a]b", 0, 6}}},
        TokenCase{"identifier backslash escapes", D::BigQuery, R"(`a\`b`)", {{T::QuotedIdentifier, "a`b"}}},
        TokenCase{"triple single quotes",
                  D::BigQuery,
                  "'''a''b'''",
                  {{T::TripleSingleQuotedString, "a''b", 0, 10}}},
        TokenCase{
            "triple double quotes", D::BigQuery, R"("""a"b""")", {{T::TripleDoubleQuotedString, "a\"b"}}},
        // Where the double quote quotes names, three of them open a name
        // that begins with a quote.
        TokenCase{"no triple double quotes in generic",
                  D::Generic,
                  R"("""x"; DROP TABLE t; --""")",
                  {{T::QuotedIdentifier, "\"x"},
                   {T::Semicolon, ";"},
                   {T::Drop, "DROP"},
                   {T::Table, "TABLE"},
                   {T::Var, "t"},
                   {T::Semicolon, ";"}}},
        TokenCase{
            "no triple double quotes in duckdb", D::DuckDB, R"("""a""")", {{T::QuotedIdentifier, "\"a\""}}},
        TokenCase{"no triple double quotes in postgresql",
                  D::PostgreSQL,
                  R"("""a""")",
                  {{T::QuotedIdentifier, "\"a\""}}},
        TokenCase{"three double quotes are a quote in a mysql string",
                  D::MySQL,
                  R"("""a""")",
                  {{T::String, "\"a\""}}},
        // Prefixed strings.
        TokenCase{
            "raw string keeps backslash-quote", D::Generic, R"(r'a\'b')", {{T::RawString, "a\\'b", 0, 7}}},
        TokenCase{
            "raw string without that rule", D::Spark, R"(r'a\' b)", {{T::RawString, "a\\"}, {T::Var, "b"}}},
        TokenCase{"raw triple string keeps extra quotes", D::Generic, "r'''a''''", {{T::RawString, "a'"}}},
        TokenCase{"escape string", D::PostgreSQL, R"(E'x\'y')", {{T::EscapeString, "E:x\\'y", 0, 7}}},
        TokenCase{"national, hex, bit and byte strings",
                  D::Generic,
                  "N'n' x'0F' b'01' B\"x\"",
                  {{T::NationalString, "n"},
                   {T::HexString, "0F"},
                   {T::BitString, "01"},
                   {T::Var, "B"},
                   {T::QuotedIdentifier, "x"}}},
        TokenCase{"b prefix gives bytes",
                  D::BigQuery,
                  "b'ab' b\"c\\n\"",
                  {{T::ByteString, "ab"}, {T::ByteString, "c\n"}}},
        // The double-quoted body of a prefixed string reads the smaller
        // escape set: \x takes one digit too, \Z keeps its backslash (a
        // single-quoted string of the same dialect reads it).
        TokenCase{"smaller escape set of double-quoted prefixed strings",
                  D::BigQuery,
                  R"(b"\x4|\x41|\Z|\%|\t|\x" '\x4|\Z|\%')",
                  {{T::ByteString, "\x04|A|\\Z|\\%|\t|\\x"}, {T::String, "\\x4|\x1A|\\%"}}},
        // \% and \_ are two characters, backslash included, so that a LIKE
        // pattern still matches them literally; where the escapes are a list
        // without them the backslash goes.
        TokenCase{"mysql keeps the backslash of \\% and \\_",
                  D::MySQL,
                  R"('a\%|\_|\\%|\n')",
                  {{T::String, "a\\%|\\_|\\%|\n"}}},
        TokenCase{"hive keeps the backslash of \\% and \\_", D::Hive, R"('a\%\_')", {{T::String, "a\\%\\_"}}},
        TokenCase{"snowflake drops the backslash of \\%", D::Snowflake, R"('a\%')", {{T::String, "a%"}}},
        TokenCase{"unicode string", D::PostgreSQL, "U&'d\\0061'", {{T::UnicodeString, "d\\0061", 0, 10}}},
        TokenCase{
            "a prefix letter before no quote is a word", D::Generic, "r x", {{T::Var, "r"}, {T::Var, "x"}}},
        TokenCase{"hint", D::Oracle, "/*+ INDEX(t i) */", {{T::Hint, "INDEX(t i)", 0, 17}}},
        // Non-ASCII input.
        TokenCase{"no-break space separates words", D::Generic, "a\u00A0b", {{T::Var, "a"}, {T::Var, "b"}}},
        TokenCase{"curly quoted string", D::Generic, "‘abc’", {{T::String, "abc", 0, 5}}},
        TokenCase{"curly quoted string to the end", D::Generic, "‘abc", {{T::String, "abc", 0, 4}}},
        TokenCase{"curly quoted identifier",
                  D::Generic,
                  "“col” “c2\"",
                  {{T::QuotedIdentifier, "col"}, {T::QuotedIdentifier, "c2"}}},
        TokenCase{"minus sign and fraction slash",
                  D::Generic,
                  "a−b⁄c",
                  {{T::Var, "a"}, {T::Dash, "−"}, {T::Var, "b"}, {T::Slash, "⁄"}, {T::Var, "c"}}},
        TokenCase{"Greek and Cyrillic words",
                  D::Generic,
                  "αβγ слово",
                  {{T::Var, "αβγ", 0, 3}, {T::Var, "слово", 4, 9}}},
        TokenCase{"words with combining marks stay whole", D::Generic, "हिन्दी", {{T::Var, "हिन्दी"}}},
        // Dialect edits.
        TokenCase{"QUALIFY is a keyword", D::Snowflake, "QUALIFY", {{T::Qualify, "QUALIFY"}}},
        TokenCase{"QUALIFY is a word in trino", D::Trino, "QUALIFY", {{T::Var, "QUALIFY"}}},
        TokenCase{"QUALIFY is a word in presto", D::Presto, "QUALIFY", {{T::Var, "QUALIFY"}}},
        TokenCase{"QUALIFY is a word in dune", D::Dune, "QUALIFY", {{T::Var, "QUALIFY"}}},
        TokenCase{"teradata words",
                  D::Teradata,
                  "SEL a MOD 2 GE 1",
                  {{T::Select, "SEL"},
                   {T::Var, "a"},
                   {T::Mod, "MOD"},
                   {T::Number, "2"},
                   {T::Gte, "GE"},
                   {T::Number, "1"}}},
        TokenCase{"postgresql commands",
                  D::PostgreSQL,
                  "EXEC BASE_BACKUP",
                  {{T::Command, "EXEC"}, {T::Command, "BASE_BACKUP"}}},
        TokenCase{"hive words",
                  D::Hive,
                  "a DIV b MSCK",
                  {{T::Var, "a"}, {T::Div, "DIV"}, {T::Var, "b"}, {T::Command, "MSCK"}}},
        TokenCase{"XOR in mysql", D::MySQL, "XOR", {{T::Xor, "XOR"}}},
        TokenCase{"LARGEINT in starrocks", D::StarRocks, "LARGEINT", {{T::Int128, "LARGEINT"}}},
        TokenCase{"UNKNOWN in hana", D::Hana, "UNKNOWN", {{T::Null, "UNKNOWN"}}},
        TokenCase{"# starts a comment in bigquery", D::BigQuery, "a # c\nb", {{T::Var, "a"}, {T::Var, "b"}}},
        TokenCase{"// comment in snowflake", D::Snowflake, "a // c\nb", {{T::Var, "a"}, {T::Var, "b"}}},
        TokenCase{"// after a colon is text in snowflake",
                  D::Snowflake,
                  "'s3:' : //x",
                  {{T::String, "s3:"}, {T::Colon, ":"}, {T::Slash, "/"}, {T::Slash, "/"}, {T::Var, "x"}}}));

// ---------------------------------------------------------------- errors

struct ErrorCase {
  DialectType dialect;
  std::string sql;
  // The bare message. The prefix with line and column is added by `to_string()`, which the test
  // checks separately.
  std::string message;
  // Line and column start at 1, and the column is one past the last character read; start and end
  // are a half-open range counted from 0. For `SELECT 'abc`, eleven characters long, the range is
  // 7 to 11 and the column 12.
  std::uint32_t line, column, start, end;
};

// These rows have no name, so the SQL itself serves as the label.
void PrintTo(const ErrorCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

class ErrorTable : public ::testing::TestWithParam<ErrorCase> {};

// Checks each field of the error and then the assembled text, so a change in either the data or
// its wording shows up on its own. The same SQL then goes through both entry points, which have to
// fail alike.
TEST_P(ErrorTable, FailsWithTheFixedText) {
  const ErrorCase& c = GetParam();
  auto r = tokenize_sql(dialect_for_type(c.dialect), c.sql);
  // Must be fatal: the next line reads the error, which exists only if the call failed.
  ASSERT_FALSE(r.ok()) << c.sql;
  const Error& e = r.error();
  EXPECT_EQ(e.kind, ErrorKind::Tokenize);
  EXPECT_EQ(e.message, c.message) << c.sql;
  EXPECT_EQ(e.line, c.line) << c.sql;
  EXPECT_EQ(e.column, c.column) << c.sql;
  EXPECT_EQ(e.start, c.start) << c.sql;
  EXPECT_EQ(e.end, c.end) << c.sql;
  EXPECT_EQ(e.to_string(), "Tokenization error at line " + std::to_string(c.line) + ", column " +
                               std::to_string(c.column) + ": " + c.message);
  expect_entry_points_agree(c.dialect, c.sql);
}

INSTANTIATE_TEST_SUITE_P(
    Messages, ErrorTable,
    ::testing::Values(ErrorCase{D::Generic, "SELECT 'abc", "Unterminated string", 1, 12, 7, 11},
                      ErrorCase{D::ClickHouse, "SELECT 'abc", "Unterminated string", 1, 12, 7, 11},
                      ErrorCase{D::Generic, "SELECT\n'ab\ncd", "Unterminated string", 3, 3, 7, 13},
                      ErrorCase{D::Generic, "SELECT \"abc", "Unterminated identifier", 1, 12, 7, 11},
                      ErrorCase{D::TSQL, "[a]]", "Unterminated identifier", 1, 5, 0, 4},
                      ErrorCase{D::Generic, "SELECT /* x", "Unterminated block comment", 1, 12, 7, 11},
                      ErrorCase{D::Generic, "/* a /* b */", "Unterminated block comment", 1, 13, 0, 12},
                      ErrorCase{D::MySQL, "x /*! y", "Unterminated block comment", 1, 8, 2, 7},
                      ErrorCase{D::Teradata, "SELECT 5 % 2", "Unexpected character: '%'", 1, 11, 9, 10},
                      ErrorCase{D::Generic, "a\n  \\", "Unexpected character: '\\'", 2, 4, 4, 5},
                      ErrorCase{D::Generic, "SELECT é\\", "Unexpected character: '\\'", 1, 10, 8, 9},
                      ErrorCase{D::MySQL, "SELECT \"abc", "Unterminated double-quoted string", 1, 12, 7, 11},
                      ErrorCase{D::BigQuery, "'''abc''", "Unterminated triple-quoted string", 1, 9, 0, 8},
                      ErrorCase{D::Generic, "r'abc", "Unterminated raw string", 1, 6, 0, 5},
                      ErrorCase{D::Generic, "r'''abc''", "Unterminated raw triple-quoted string", 1, 10, 0,
                                9},
                      ErrorCase{D::Generic, "SELECT /*+ x", "Unterminated hint comment", 1, 13, 7, 12},
                      ErrorCase{D::Generic, "x'0F", "Unterminated string", 1, 5, 0, 4},
                      ErrorCase{D::MySQL, "n\"ab", "Unterminated double-quoted string", 1, 5, 0, 4},
                      ErrorCase{D::BigQuery, "'a\\", "Unterminated string", 1, 4, 0, 3},
                      ErrorCase{D::Generic, "SELECT 'é", "Unterminated string", 1, 10, 7, 9}));

// SELECT, the name and the comma are complete before the open quote is reached, yet the caller
// gets only the error. A result holds either the whole token list or an error, never a partial
// list.
TEST(TokenizeErrors, TheFirstErrorDiscardsTheTokens) {
  auto r = tokenize_source(dialect_for_type(D::Generic), std::make_shared<const std::string>("SELECT a, 'b"));
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().message, "Unterminated string");
}

// -------------------------------------------------------------- comments

struct CommentCase {
  DialectType dialect;
  std::string sql;
  // Per token: its text, leading comments, trailing comments.
  struct Entry {
    std::string text;
    std::vector<std::string> leading;
    // A `--`, `//` or block comment that follows a token on its line trails that token; one on a
    // later line leads the next token. In `a -- one\n-- two\nb`, " one" trails `a` and " two"
    // leads `b`. With no next token, comments on later lines trail the last one. The BigQuery row
    // with `#` on a line of its own expects it on the token before.
    std::vector<std::string> trailing;
  };
  std::vector<Entry> tokens;
};

void PrintTo(const CommentCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

class CommentTable : public ::testing::TestWithParam<CommentCase> {};

// Compares texts first and then both comment lists, in order, for each token. Tokens without
// comments are checked too, so a comment filed twice, or under a neighbour, fails the row.
TEST_P(CommentTable, FilesCommentsOnTheRightToken) {
  const CommentCase& c = GetParam();
  const auto tokens = tokens_of(c.dialect, c.sql);
  // Fatal, because the row's entries are indexed by token position below.
  ASSERT_EQ(tokens.size(), c.tokens.size()) << c.sql;
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    EXPECT_EQ(tokens[i].text(), c.tokens[i].text) << c.sql;
    EXPECT_EQ(tokens[i].comments(), c.tokens[i].leading) << c.sql << " #" << i;
    EXPECT_EQ(tokens[i].trailing_comments(), c.tokens[i].trailing) << c.sql << " #" << i;
  }
  expect_entry_points_agree(c.dialect, c.sql);
}

INSTANTIATE_TEST_SUITE_P(
    Filing, CommentTable,
    ::testing::Values(
        CommentCase{D::Generic,
                    "SELECT a -- note\nFROM t",
                    {{"SELECT", {}, {}}, {"a", {}, {" note"}}, {"FROM", {}, {}}, {"t", {}, {}}}},
        CommentCase{
            D::Generic,
            "SELECT a,\n/* c */ FROM t",
            {{"SELECT", {}, {}}, {"a", {}, {}}, {",", {}, {}}, {"FROM", {"/* c */"}, {}}, {"t", {}, {}}}},
        CommentCase{D::Generic, "x /* c */ y", {{"x", {}, {"/* c */"}}, {"y", {}, {}}}},
        CommentCase{D::Generic, "x /* a /* b */ c */ y", {{"x", {}, {"/* a /* b */ c */"}}, {"y", {}, {}}}},
        CommentCase{D::Snowflake, "x /* a /* b */ y", {{"x", {}, {"/* a /* b */"}}, {"y", {}, {}}}},
        // MySQL ends a comment at the first */ and runs the body of /*! */
        // (with or without a version) as code; /*T! */ stays a comment.
        CommentCase{D::MySQL, "x /* a /* b */ y", {{"x", {}, {"/* a /* b */"}}, {"y", {}, {}}}},
        CommentCase{D::MySQL, "x /*! ; y */ z", {{"x", {}, {}}, {";", {}, {}}, {"y", {}, {}}, {"z", {}, {}}}},
        CommentCase{D::MySQL, "x /*!50100 y*/z", {{"x", {}, {}}, {"y", {}, {}}, {"z", {}, {}}}},
        CommentCase{D::MySQL, "x /*!801001 y */", {{"x", {}, {}}, {"y", {}, {}}}},
        CommentCase{D::MySQL, "x /*M!100100 y */", {{"x", {}, {}}, {"y", {}, {}}}},
        CommentCase{D::MySQL, "x /*!12 y */", {{"x", {}, {}}, {"12", {}, {}}, {"y", {}, {}}}},
        CommentCase{D::TiDB, "x /*! y */ /*T! z */", {{"x", {}, {}}, {"y", {}, {"/*T! z */"}}}},
        CommentCase{D::PostgreSQL, "x /*! y */", {{"x", {}, {"/*! y */"}}}},
        CommentCase{D::Generic, "-- lead\nSELECT 1", {{"SELECT", {" lead"}, {}}, {"1", {}, {}}}},
        CommentCase{D::Generic,
                    "SELECT 1\n\n-- end\n/* more */",
                    {{"SELECT", {}, {}}, {"1", {}, {" end", "/* more */"}}}},
        CommentCase{D::Generic, "a -- one\n-- two\nb", {{"a", {}, {" one"}}, {"b", {" two"}, {}}}},
        CommentCase{D::BigQuery, "a\n#  hash  \nb", {{"a", {}, {"hash"}}, {"b", {}, {}}}},
        CommentCase{D::ClickHouse, "#  first\na", {{"a", {"first"}, {}}}},
        CommentCase{D::Snowflake, "a\n// c\nb", {{"a", {}, {}}, {"b", {" c"}, {}}}},
        CommentCase{D::Generic, "/* x */ /*+ h */", {{"h", {"/* x */"}, {}}}}));

// ------------------------------------------------------------ positions

TEST(TokenPositions, LineAndColumnArePastTheToken) {
  const auto tokens = tokens_of(D::Generic, "(\n  ab 'x\ny' c");
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[0].span, (Span{0, 1, 1, 2}));
  EXPECT_EQ(tokens[1].span, (Span{4, 6, 2, 5}));
  EXPECT_EQ(tokens[2].span, (Span{7, 12, 3, 3}));
  EXPECT_EQ(tokens[3].span, (Span{13, 14, 3, 5}));
}

TEST(TokenPositions, CarriageReturnIsAnOrdinaryCharacter) {
  const auto tokens = tokens_of(D::Generic, "a\r\nb");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_EQ(tokens[1].span, (Span{3, 4, 2, 2}));
}

TEST(TokenPositions, RangeTokensPointIntoTheSharedText) {
  // The test keeps its own pointer to the string so that it can compare addresses inside the
  // buffer with those the tokens give.
  auto source = std::make_shared<const std::string>("SELECT a, 'b' FROM \"t\"");
  auto r = tokenize_source(dialect_for_type(D::Generic), source);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r->tokens.size(), 6u);
  // A quoted identifier without escapes is the bytes between its quotes.
  for (std::size_t i : {0u, 1u, 2u, 3u, 4u, 5u}) {
    const auto text = r->tokens[i].text();
    EXPECT_FALSE(r->tokens[i].has_owned_text()) << i;
    // Comparing addresses and not contents is the point here: equal text could be a copy, but a
    // pointer between the first and last byte of the source cannot.
    EXPECT_GE(text.data(), source->data());
    EXPECT_LE(text.data() + text.size(), source->data() + source->size());
  }
  EXPECT_EQ(r->tokens[5].text(), "t");
  // Comparing shared pointers compares addresses, so the result must hold the very string it was
  // given. That ownership is what keeps the tokens' text valid after the caller drops its own
  // pointer.
  EXPECT_EQ(r->source, source);
  // One with a doubled quote has a text of its own.
  auto escaped =
      tokenize_source(dialect_for_type(D::Generic), std::make_shared<const std::string>("\"a\"\"b\""));
  ASSERT_TRUE(escaped.ok());
  ASSERT_EQ(escaped->tokens.size(), 1u);
  // The text `a"b` does not occur in the source, where the bytes are `a""b`, so there is no range
  // to point at and the token needs storage of its own.
  EXPECT_TRUE(escaped->tokens[0].has_owned_text());
  EXPECT_EQ(escaped->tokens[0].text(), "a\"b");
}

// The parser road decides most words without the full word rule; the other
// road always takes it. Words of each length class (one byte, three bytes,
// up to and past 8, 16 and 32 bytes), at the very end of the input, in any
// case and next to the forms the full rule claims (`not=`, prefixed
// strings, `#-`) must come out the same on both roads and as keywords.
TEST(TokenPositions, WordsOfEveryLengthAgreeOnBothRoads) {
  // The digits in the long words count their length: the first has 33 bytes and the second 32, one
  // on each side of that limit, and `kLongWord` adds 129. `abcdefghijklmnopq` has 17 letters, just
  // past 16. The one-word inputs put a word at both the start and the end of the text.
  const std::vector<std::pair<DialectType, std::string>> inputs = {
      {D::Generic, "a"},
      {D::Generic, "by"},
      {D::Generic, "select"},
      {D::Generic, "SELECT x FROM t WHERE a NOT IN (1) ORDER BY b"},
      {D::Generic, "x not= 1 AND y NoT = 2 and z nOT=3"},
      {D::Generic, "sElEcT r'a', x'0F', b'1', n'n', e'e', u&'u', ab'c'"},
      {D::Generic, "straight_join materialized serdeproperties autoincrement abcdefghijklmnopq"},
      {D::Generic, "a23456789012345678901234567890123 a2345678901234567890123456789012 " + kLongWord},
      {D::Generic, "from"},
      {D::Generic, "end"},
      {D::PostgreSQL, "ab#-cd, ab#>cd, a#b"},
      {D::MySQL, "select 1 from dual"},
      {D::TSQL, "SELECT TOP 1 a FROM b"},
  };
  for (const auto& [dialect, sql] : inputs) expect_entry_points_agree(dialect, sql);

  // Agreement alone would also hold if both roads gave the same mistaken type, so this part pins
  // actual types for keywords in either case. `FROM` is the last word of the text and covers
  // characters 10 to 14.
  auto r =
      tokenize_source(dialect_for_type(D::Generic), std::make_shared<const std::string>("select by FROM"));
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r->tokens.size(), 3u);
  EXPECT_EQ(r->tokens[0].token_type, T::Select);
  EXPECT_EQ(r->tokens[1].token_type, T::By);
  EXPECT_EQ(r->tokens[2].token_type, T::From);
  EXPECT_EQ(r->tokens[2].span, (Span{10, 14, 1, 15}));
}

// ------------------------------------------------------------- summary

TEST(GuardSummary, CountsParenthesisAndFunctionDepth) {
  // The parentheses open at 1, 3 and 4. Those at 1 and 3 follow a name and so open calls; the one
  // at 4 follows another parenthesis and adds only to the parenthesis depth. That makes three
  // depth spans but two function spans.
  auto r = tokenize_source(dialect_for_type(D::Generic), std::make_shared<const std::string>("f(g((1)))"));
  ASSERT_TRUE(r.ok());
  const auto& s = r->summary;
  ASSERT_EQ(s.paren_depth_spans.size(), 3u);
  ASSERT_EQ(s.function_depth_spans.size(), 2u);
  EXPECT_EQ(s.function_depth_spans[0].start, 1u);
  EXPECT_EQ(s.function_depth_spans[1].start, 3u);
  EXPECT_EQ(s.paren_depth_spans[2].start, 4u);
  // The current depths and the open stack are back at zero once the text is balanced, while the
  // spans above remain as a record of the deepest nesting reached.
  EXPECT_EQ(s.paren_depth, 0u);
  EXPECT_EQ(s.function_depth, 0u);
  EXPECT_TRUE(s.open_parens.empty());
  EXPECT_EQ(s.token_count, 9u);
  EXPECT_EQ(s.last_significant_type, TokenType::RParen);
}

// Past the spans kept in place, every depth still has the span of the
// parenthesis that first reached it, and a later shallower nesting adds none.
TEST(GuardSummary, DeepNestingKeepsOneSpanPerDepth) {
  // `f(` and 19 more parentheses reach depth 20, with the one for depth k + 1 at offset k + 1,
  // because `f` takes offset 0. Only the first follows a name, so there is one function span. The
  // closing ` + ((2))` returns to depth 2, which was reached before and must add no span.
  const std::string sql = "f(" + std::string(19, '(') + "1" + std::string(20, ')') + " + ((2))";
  auto r = tokenize_source(dialect_for_type(D::Generic), std::make_shared<const std::string>(sql));
  ASSERT_TRUE(r.ok());
  const auto& s = r->summary;
  ASSERT_EQ(s.paren_depth_spans.size(), 20u);
  for (std::uint32_t k = 0; k < 20; ++k) EXPECT_EQ(s.paren_depth_spans[k].start, k + 1) << k;
  ASSERT_EQ(s.function_depth_spans.size(), 1u);
  EXPECT_EQ(s.function_depth_spans[0].start, 1u);
  std::uint32_t seen = 0;
  // Reads the same 20 spans again by iteration, so both ways of reaching a span are covered across
  // the point where storage in place ends.
  for (const Span& span : s.paren_depth_spans) EXPECT_EQ(span.start, ++seen);
  EXPECT_EQ(seen, 20u);
  // A second scan builds a separate summary from the same text, so the equality has to hold
  // between two objects that were filled independently, with more spans than are kept in place.
  auto again = tokenize_source(dialect_for_type(D::Generic), std::make_shared<const std::string>(sql));
  ASSERT_TRUE(again.ok());
  EXPECT_EQ(again->summary, s);
}

TEST(GuardSummary, EmptyInputGivesAnEmptySummary) {
  auto r = tokenize_source(dialect_for_type(D::Generic), std::make_shared<const std::string>(""));
  ASSERT_TRUE(r.ok());
  // With no token observed, the summary must still equal one that was just default-made.
  EXPECT_EQ(r->summary, TokenizerGuardSummary{});
  EXPECT_TRUE(r->tokens.empty());
}

// Feeds tokens to `guard_observe_token` by hand, without a scanner, which allows sequences chosen
// purely for the rules. The spans of tokens other than opening parentheses are left empty because
// no check here depends on them.
TEST(GuardSummary, KeywordCallsAndUnbalancedCloses) {
  TokenizerGuardSummary s;
  guard_observe_token(s, TokenType::RParen, {});  // nothing open: stays at zero
  // `Left` is a keyword type, yet a parenthesis directly after it opens a call. This is what makes
  // the function depth 1 and the first flag below true.
  guard_observe_token(s, TokenType::Left, {});
  guard_observe_token(s, TokenType::LParen, {5, 6, 1, 7});
  guard_observe_token(s, TokenType::Space, {});
  guard_observe_token(s, TokenType::LParen, {8, 9, 1, 10});  // after `(`: no call
  EXPECT_EQ(s.paren_depth, 2u);
  EXPECT_EQ(s.function_depth, 1u);
  // One flag for each open parenthesis, outermost first, saying whether it opened a call. The
  // close that had nothing to match leaves no entry.
  EXPECT_EQ(s.open_parens, (std::vector<bool>{true, false}));
  // All five observed tokens count, including the unmatched close and the space.
  EXPECT_EQ(s.token_count, 5u);
  EXPECT_EQ(s.last_significant_type, TokenType::LParen);
}

// The scanner keeps its own stack of open parentheses; its summary must be
// the one `guard_observe_token` builds from the same tokens, at any depth and
// with parentheses left open or closed too often.
TEST(GuardSummary, ScannerAgreesWithTokenByTokenObservation) {
  // Builds `SELECT `, n copies of `open`, `x`, then m copies of `close`. Unequal numbers give
  // unbalanced text on purpose: `nested("f(", 2, ")", 1)` is `SELECT f(f(x)`.
  auto nested = [](const std::string& open, int n, const std::string& close, int m) {
    std::string sql = "SELECT ";
    for (int i = 0; i < n; ++i) sql += open;
    sql += "x";
    for (int i = 0; i < m; ++i) sql += close;
    return sql;
  };
  // The generated inputs reach depths of 70, 130, 100, 100 and 180. The `f((` input alternates
  // calls with plain parentheses, so the flags on the stack differ from one level to the next. The
  // last two generated inputs end with 80 and 177 parentheses still open, which leaves a long
  // stack to compare.
  const std::vector<std::string> inputs = {
      "SELECT f(a), (b), COALESCE((c), d) FROM t WHERE x IN (1, 2)",
      nested("f(", 70, ")", 70),
      nested("(", 130, ")", 130),
      nested("f((", 50, "))", 50),
      nested("f(", 100, ")", 20),  // left open past one word of flags
      nested("(g(", 90, ")", 3),
      ")) SELECT f(a)) ) (b(c",  // closes with nothing open
      "SELECT LEFT(a, 1), ROW(1, 2), IF(x, 1, 2) /* c */ (3)",
  };
  const Dialect d = dialect_for_type(D::Generic);
  for (const std::string& sql : inputs) {
    auto r = tokenize_source(d, std::make_shared<const std::string>(sql));
    ASSERT_TRUE(r.ok()) << sql;
    // The reference summary is built from the tokens the scanner returned, fed in order; the order
    // matters because what a parenthesis opens depends on the tokens before it. Each input needs a
    // fresh one, or depth left over from an unbalanced input would carry into the next.
    TokenizerGuardSummary expected;
    for (const Token& t : r->tokens) guard_observe_token(expected, t.token_type, t.span);
    EXPECT_EQ(r->summary, expected) << sql;
  }
}

// ------------------------------------------- ASCII and non-ASCII agree

// The same ASCII text must tokenize the same way whether or not some
// unrelated character elsewhere in the input is non-ASCII.
TEST(AsciiAgreement, UnrelatedNonAsciiCharacterChangesNothing) {
  // Each input gathers forms that its dialect reads in its own way, such as number suffixes in
  // Hive or `//` comments in Snowflake, since those are where two scanners could drift apart.
  const std::vector<std::pair<DialectType, std::string>> inputs = {
      {D::ClickHouse, "SELECT 1a$b, 2x#y, 3c@d FROM t"},
      {D::MySQL, "SELECT 1a$b, 0x1F, 1e5, a#>b"},
      {D::Hive, "SELECT 10L, 3Sx, `a`, 'b\\n'"},
      {D::Generic, "SELECT @a, #t, $1, $$x$$, a->>'k', NOT= 1 /* c */ -- d"},
      {D::Snowflake, "SELECT $1, 'a\\101', x // c"},
      {D::BigQuery, "SELECT r'a\\'b', b'x', '''t''', 0xAB"},
      {D::TSQL, "SELECT [a]]b], 0x, N'n'"},
  };
  for (const auto& [dialect, ascii] : inputs) {
    const auto plain = tokens_of(dialect, ascii);
    // The line feed matters: some inputs end in a line comment, which would otherwise swallow the
    // added string. On a line of its own, the string adds exactly one token and leaves the earlier
    // ones and their offsets as they were.
    const auto mixed = tokens_of(dialect, ascii + "\n'é'");
    ASSERT_EQ(plain.size() + 1, mixed.size()) << ascii;
    // Runs only over the plain tokens, so the added string at the end of the mixed result is left
    // out.
    for (std::size_t i = 0; i < plain.size(); ++i) {
      EXPECT_EQ(plain[i].token_type, mixed[i].token_type) << ascii << " #" << i;
      EXPECT_EQ(plain[i].text(), mixed[i].text()) << ascii << " #" << i;
      EXPECT_EQ(plain[i].span, mixed[i].span) << ascii << " #" << i;
      EXPECT_EQ(plain[i].comments(), mixed[i].comments()) << ascii << " #" << i;
    }
  }
}

// Both inputs begin with the same `1a$b`; the é in the second sends the whole text through the
// scanner for non-ASCII input. The `$` must stay inside the identifier in both, and only the first
// token is examined.
TEST(AsciiAgreement, DigitLedIdentifierKeepsWordCharactersInBothScanners) {
  for (const std::string sql : {"1a$b", "1a$b 'é'"}) {
    const auto tokens = tokens_of(D::ClickHouse, sql);
    ASSERT_FALSE(tokens.empty());
    EXPECT_EQ(tokens[0].token_type, TokenType::Identifier) << sql;
    EXPECT_EQ(tokens[0].text(), "1a$b") << sql;
  }
}

// ------------------------------------------------- raw data after FORMAT

TEST(FormatRawData, CapturesDataUpToABlankLine) {
  // The eight tokens are INSERT, INTO, `t`, FORMAT, the format name, one token with all the raw
  // data, then SELECT and 1. The single line feed between the two rows belongs to the data; only
  // the blank line ends it.
  const std::string sql = "INSERT INTO t FORMAT JSONEachRow {\"a\": 1}\n{\"a\": 2}\n\nSELECT 1";
  const auto tokens = tokens_of(D::ClickHouse, sql);
  ASSERT_EQ(tokens.size(), 8u);
  EXPECT_EQ(tokens[4].text(), "JSONEachRow");
  EXPECT_EQ(tokens[5].token_type, TokenType::Var);
  EXPECT_EQ(tokens[5].text(), "{\"a\": 1}\n{\"a\": 2}");
  // The raw token's span is empty and does not cover its text. It sits at the second of the two
  // line feeds, just past the data and the line feed that ends its last row, so code that cuts the
  // source by this span gets nothing; the data has to be read from `text()`.
  const std::uint32_t after = static_cast<std::uint32_t>(sql.find("\n\n") + 1);
  EXPECT_EQ(tokens[5].span.start, after);
  EXPECT_EQ(tokens[5].span.end, after);
  EXPECT_EQ(tokens[6].token_type, TokenType::Select);
  expect_entry_points_agree(D::ClickHouse, sql);
}

// Values is followed by ordinary SQL, so the parenthesis comes out as token 5 and not as part of a
// raw block. The generic input gives eight tokens as well, because `1`, `,` and `2` are scanned
// one by one.
TEST(FormatRawData, ValuesIsScannedNormally) {
  const auto tokens = tokens_of(D::ClickHouse, "INSERT INTO t FORMAT Values (1)");
  ASSERT_EQ(tokens.size(), 8u);
  EXPECT_EQ(tokens[5].token_type, TokenType::LParen);
  // Without the flag nothing is captured.
  EXPECT_EQ(tokens_of(D::Generic, "INSERT INTO t FORMAT CSV 1,2").size(), 8u);
}

// --------------------------------------------------------- bad input

TEST(BadInput, NulBytesInsideStringsAndDollarText) {
  // Built with a count because `std::string("\0")` would stop at the NUL and be empty. Joining it
  // in as a `std::string` keeps the byte in the input.
  const std::string nul(1, '\0');
  auto t = tokens_of(D::PostgreSQL, "'a" + nul + "b' $q$x" + nul + "y$q$ $$z" + nul + "$$");
  ASSERT_EQ(t.size(), 3u);
  EXPECT_EQ(t[0].text(), "a" + nul + "b");
  // The first NUL separates the tag `q` from the content and the second is data. Code that splits
  // a tagged dollar string must therefore cut at the first NUL only. The untagged `$$` string
  // below has no separator, so its one NUL is data.
  EXPECT_EQ(t[1].text(), "q" + nul + "x" + nul + "y");
  EXPECT_EQ(t[2].text(), "z" + nul);
}

// A character that starts no token is named in the message; control
// characters are written as escapes, never as raw bytes.
TEST(BadInput, UnexpectedControlCharactersAreEscaped) {
  struct Case {
    std::string sql;
    // What must stand between the quotes of the message: an escape for a control character, or the
    // character itself when it is printable.
    std::string shown;
  };
  // Each input is `a`, a space and one character, so the position checks below can be shared. The
  // first row appends its NUL to a `std::string`, since a literal would end there.
  const std::vector<Case> cases = {
      {std::string("a ") + '\0', "\\0"},
      {"a \x01", "\\u{1}"},
      {"a \x0b", "\\u{b}"},
      {"a \x1f", "\\u{1f}"},
      {"a \x7f", "\\u{7f}"},
      {"a \xc2\x85", "\\u{85}"},           // U+0085 through the character scanner
      {"a \xe2\x82\xac", "\xe2\x82\xac"},  // a printable non-ASCII character stays as is
  };
  for (const Case& c : cases) {
    auto r = tokenize_sql(dialect_for_type(D::Generic), c.sql);
    ASSERT_FALSE(r.ok()) << c.shown;
    EXPECT_EQ(r.error().message, "Unexpected character: '" + c.shown + "'");
    EXPECT_EQ(r.error().message.find('\0'), std::string::npos);
    // The same numbers hold for each row although U+0085 takes two bytes and the euro sign three:
    // offsets and columns count characters. The character is the third on its line, and the column
    // is one past it, 4.
    EXPECT_EQ(r.error().start, 2u) << c.shown;
    EXPECT_EQ(r.error().end, 3u) << c.shown;
    EXPECT_EQ(r.error().column, 4u) << c.shown;
    expect_entry_points_agree(D::Generic, c.sql);
  }
}

// Bytes that are not UTF-8 fail where the scan meets them, wherever they
// stand (a literal, a comment, a word); they are never turned into U+FFFD.
TEST(BadInput, InvalidUtf8IsATokenizeError) {
  struct Case {
    std::string sql;
    // Names a single byte in hex, not a code point: for a malformed sequence of several bytes it
    // is the first byte of that sequence.
    std::string message;
    std::uint32_t start;  // characters before the bad byte
    std::uint32_t line;
    // One past the bad byte, as with other errors: in `SELECT '` followed by 0xff the byte is the
    // ninth character, so the column is 10.
    std::uint32_t column;
  };
  // The row with é shows that valid characters before the bad byte count once each: é is character
  // 8 and the byte after it 9. The row with two bad bytes reports only the first. `"abc\xff"` and
  // `"def"` are separate literals because a hex escape in C++ takes as many hex digits as follow
  // it, and d, e and f are hex digits.
  const std::vector<Case> cases = {
      {"\xff", "Unexpected character: '\\xff'", 0, 1, 2},
      {"SELECT '\xff\xc3'", "Unexpected character: '\\xff'", 8, 1, 10},
      {"SELECT 'é\xc3'", "Unexpected character: '\\xc3'", 9, 1, 11},
      {"a \xc3", "Unexpected character: '\\xc3'", 2, 1, 4},
      {"x\n\xed\xa0\x80", "Unexpected character: '\\xed'", 2, 2, 2},  // a surrogate
      {"\xf8\x88\x80\x80\x80", "Unexpected character: '\\xf8'", 0, 1, 2},
      {"'\xe2\x82'", "Unexpected character: '\\xe2'", 1, 1, 3},        // cut short
      {"\xc0\xaf", "Unexpected character: '\\xc0'", 0, 1, 2},          // overlong
      {"\xf4\x90\x80\x80", "Unexpected character: '\\xf4'", 0, 1, 2},  // past U+10FFFF
      {"a -- note \xff\nb", "Unexpected character: '\\xff'", 10, 1, 12},
      {"$$ab\x80", "Unexpected character: '\\x80'", 4, 1, 6},
      {"abc\xff"
       "def",
       "Unexpected character: '\\xff'", 3, 1, 5},
      // An error that stopped the scan before the bad byte stands.
      {"a \x01 \xff", "Unexpected character: '\\u{1}'", 2, 1, 4},
      // An unterminated string runs over the bad byte: the byte comes first.
      {"'abc\xff", "Unexpected character: '\\xff'", 4, 1, 6},
  };
  for (const Case& c : cases) {
    auto r = tokenize_sql(dialect_for_type(D::PostgreSQL), c.sql);
    ASSERT_FALSE(r.ok()) << c.message;
    EXPECT_EQ(r.error().kind, ErrorKind::Tokenize);
    EXPECT_EQ(r.error().message, c.message);
    EXPECT_EQ(r.error().start, c.start) << c.message;
    // The range is one wide even when the malformed sequence has several bytes, as with the
    // surrogate or the overlong form.
    EXPECT_EQ(r.error().end, c.start + 1) << c.message;
    EXPECT_EQ(r.error().line, c.line) << c.message;
    EXPECT_EQ(r.error().column, c.column) << c.message;
    expect_entry_points_agree(D::PostgreSQL, c.sql);
  }
  // Well-formed text, U+FFFD itself included, is unaffected.
  auto ok = tokens_of(D::Generic, "SELECT '\xEF\xBF\xBD\xF4\x8F\xBF\xBF'");
  // The string holds U+FFFD and U+10FFFF, the last code point. It is the counterpart of the
  // rejected `\xf4\x90\x80\x80`, which lies one past that limit, and the bytes must come back
  // unchanged.
  ASSERT_EQ(ok.size(), 2u);
  EXPECT_EQ(ok[1].text(), "\xEF\xBF\xBD\xF4\x8F\xBF\xBF");
}

// Puts each opener at the very end of the text, where a scanner that looks ahead for a closing
// mark or a digit has nothing left to read, and does so for each dialect.
TEST(BadInput, UnterminatedFormsAtTheEndOfEveryDialect) {
  const std::vector<std::string> endings = {"'",   "\"",  "`",  "[",    "/*",  "/*+",    "$$",
                                            "$a$", "E'",  "r'", "r'''", "'''", "\"\"\"", "x'",
                                            "b\"", "u&'", "0x", "\\",   "#",   "--"};
  // Casting the index relies on the `DialectType` values running from 0 to `kDialectCount` - 1
  // without gaps.
  for (std::size_t d = 0; d < kDialectCount; ++d) {
    for (const std::string& end : endings) {
      const std::string sql = "SELECT a " + end;
      auto r = tokenize_sql(dialect_for_type(static_cast<DialectType>(d)), sql);
      // Success is not ruled out, because an ending can be complete in one dialect and not in
      // another: `#` opens a comment in MySQL, for instance. Only when the call fails are the kind
      // and the end of the range checked.
      if (!r.ok()) {
        EXPECT_EQ(r.error().kind, ErrorKind::Tokenize);
        // Error offsets count characters, but the text is pure ASCII, so the byte size is the same
        // number. For `SELECT a '` both are 10.
        EXPECT_EQ(r.error().end, sql.size());
      }
    }
  }
}

TEST(BadInput, SixteenMebibytes) {
  std::string sql;
  sql.reserve(16u << 20);
  while (sql.size() < (16u << 20)) sql += "SELECT a, 'x''y', 1.5e3 FROM t WHERE b = $1; -- c\n";
  auto r = tokenize_source(dialect_for_type(D::PostgreSQL), std::make_shared<const std::string>(sql));
  ASSERT_TRUE(r.ok());
  // The statement has 50 bytes and 13 tokens, so about 335,000 copies give some 4.3 million
  // tokens. The bound is deliberately loose; it shows that the scan went through the text and did
  // not stop early.
  EXPECT_GT(r->tokens.size(), 2'000'000u);
  // The text ends in a comment, which is attached to a token and is not one itself, so the last
  // token is the semicolon.
  EXPECT_EQ(r->tokens.back().token_type, TokenType::Semicolon);

  // 16,777,216 parentheses, none of them closed. The tokenizer does not demand balance, so this
  // succeeds, and the reported depth equals the length of the text.
  const std::string parens(16u << 20, '(');
  auto p = tokenize_source(dialect_for_type(D::Generic), std::make_shared<const std::string>(parens));
  ASSERT_TRUE(p.ok());
  EXPECT_EQ(p->summary.paren_depth, parens.size());

  // The opposite extreme: a single string that never closes, so the scan has to run to the end of
  // 16 MiB before it can report the error.
  const std::string open = "'" + std::string(16u << 20, 'x');
  auto u = tokenize_sql(dialect_for_type(D::Generic), open);
  ASSERT_FALSE(u.ok());
  EXPECT_EQ(u.error().message, "Unterminated string");
}

// Block comments pass over the bytes between their marks (`*`, `/`, line
// feeds) many at a time. Each mark at every place from the opener up to past
// two blocks of sixteen, with the text ending soon after the comment or
// well after it, in a dialect that nests comments and in one that does not:
// the comment ends where a byte-by-byte reading of the rule ends it (or is
// left open), and the next token's line and offsets count every line feed.
TEST(BlockComments, EndWhereTheMarksSayAtEveryPlace) {
  const auto comment_end = [](const std::string& sql, std::size_t from, bool nested) -> std::size_t {
    int depth = 1;
    for (std::size_t i = from + 2; i < sql.size();) {
      if (sql.compare(i, 2, "*/") == 0) {
        i += 2;
        if (--depth == 0) return i;
      } else if (nested && sql.compare(i, 2, "/*") == 0) {
        i += 2;
        ++depth;
      } else {
        ++i;
      }
    }
    return std::string::npos;
  };
  const std::vector<std::string> marks = {"*", "/", "\n", "/*", "**", "//", "*\n/", "*/"};
  // The flag has to match the dialect's own rule, because `comment_end` takes the rule from it and
  // not from the dialect.
  for (const auto& [dialect, nested] : {std::pair{D::Generic, true}, std::pair{D::BigQuery, false}}) {
    for (const std::string& mark : marks) {
      for (std::size_t k = 0; k <= 40; ++k) {
        // The short tail ends the text two bytes after the comment and the long one 33 bytes after
        // it, so reads of a whole block meet both too little text and plenty.
        for (const std::string& tail : {std::string(" y"), std::string(" y") + std::string(30, ' ') + "z"}) {
          std::string body;
          // Cycles through `a`, `b`, space and `c`, with a line feed at 10, 21 and 32. The filler
          // has neither `*` nor `/`, so only the inserted mark can change where the comment ends,
          // while the line feeds put the line count to the test.
          for (std::size_t i = 0; i < k; ++i) body.push_back(i % 11 == 10 ? '\n' : "ab c"[i % 4]);
          const std::string sql = "x /*" + body + mark + " q */" + tail;
          // The assertions below do not say which combination they belong to; the trace adds the
          // dialect and the SQL to each failure in this round.
          SCOPED_TRACE(test_support::case_label(dialect, sql));
          auto r = tokenize_sql(dialect_for_type(dialect), sql);
          const std::size_t end = comment_end(sql, 2, nested);
          // The reference says the comment never closes, so the scanner must report an error, and
          // there are no tokens to check in this round.
          if (end == std::string::npos) {
            ASSERT_FALSE(r.ok());
            EXPECT_EQ(r.error().message, "Unterminated block comment");
            continue;
          }
          ASSERT_TRUE(r.ok()) << r.error().to_string();
          ASSERT_GE(r->size(), 2u);
          // The comment opens at offset 2 on the line of `x`, so it trails that token. Its text
          // runs from there to the computed end, marks included.
          EXPECT_EQ((*r)[0].trailing_comments(), std::vector<std::string>{sql.substr(2, end - 2)});
          // The first token after the comment.
          const std::size_t next = sql.find_first_not_of(" \n", end);
          const Token& t = (*r)[1];
          // The offset of the first byte on the token's line: one past the nearest line feed
          // before it, or 0 when there is none.
          const auto line_start = sql.rfind('\n', next) == std::string::npos ? 0 : sql.rfind('\n', next) + 1;
          EXPECT_EQ(t.span.start, next);
          EXPECT_EQ(t.span.line,
                    1 + std::count(sql.begin(), sql.begin() + static_cast<std::ptrdiff_t>(next), '\n'));
          EXPECT_EQ(t.span.column, t.span.end - line_start + 1);
        }
      }
    }
  }
}

// ------------------------------------------------------------- threads

TEST(Threads, ManyThreadsTokenizeAtOnce) {
  std::vector<std::thread> threads;
  // Sized before any thread starts, so the elements do not move. Each thread writes only its own
  // element, which is why no lock is needed.
  std::vector<std::size_t> counts(16);
  for (std::size_t i = 0; i < counts.size(); ++i) {
    // The index is captured by value because the loop changes it while the threads run; the counts
    // are captured by reference and outlive the threads, which are joined below.
    threads.emplace_back([i, &counts] {
      // The remainder keeps the value a valid dialect even if there are fewer than 16 of them.
      const auto type = static_cast<DialectType>(i % kDialectCount);
      std::size_t total = 0;
      for (int k = 0; k < 200; ++k) {
        auto r = tokenize_sql(dialect_for_type(type), "SELECT a, b FROM t WHERE c = 'x' -- é");
        // A failed call adds nothing, so it shows up as a low total in the check on the main
        // thread, and no assertion has to run inside the workers.
        if (r.ok()) total += r->size();
      }
      counts[i] = total;
    });
  }
  // Joining comes before the counts are read, so that the workers' writes are complete and
  // visible. It is also required before the vector goes away, since destroying a joinable
  // `std::thread` ends the program.
  for (auto& t : threads) t.join();
  // The statement gives 10 tokens, as the comment at its end is not one, and each thread scans it
  // 200 times, for a total of 2000.
  for (std::size_t c : counts) EXPECT_EQ(c, 200u * 10u);
}

}  // namespace
}  // namespace tarnwick
