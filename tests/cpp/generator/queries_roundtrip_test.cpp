// Round trip of the query corpora: a statement read in a dialect, written
// for that dialect and read again gives an equal tree (source positions
// aside), and writing the re-read tree gives the same text (the text is a
// fixpoint). The driver is tests/cpp/support/roundtrip.h.
//
// Corpora: the dialect queries of tests/data/parser_corpus, read in their
// own dialect, and the shared SELECT corpora (tests/data/spider_select.txt,
// gretel_select.txt), read in every dialect that parses them. Each corpus
// has a record of its known differences in tests/data/records/
// (roundtrip_*.txt: kind, dialect, statement a line): a difference that is
// not recorded fails with the text written and where the trees part, a
// recorded one that no longer occurs fails asking for the record to be
// rewritten, and the statements that wait for a writer ("no SQL writer for
// X nodes yet") are capped at the recorded figure, which may only fall.
// After a change that alters a recorded difference on purpose, rewrite the
// records with `bash scripts/record-tests.sh` and review their diff.
// The comparison leaves aside only the declared spellings a target writes
// its own way (test_support::spellings_left_aside(): LIMIT as TOP or FETCH,
// EXCEPT DISTINCT, reserved names quoted, booleans as 1 and 0, casts as
// CAST, ...); the SpellingsLeftAside table pins, per entry, what it treats
// as equal and what it must still tell apart.
// The differences left are where a target rewrites a statement by its own rules
// (a row-limited T-SQL set operation moved into a derived table, ClickHouse
// casts made Nullable), so the re-read tree differs.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parser/parse.h"
#include "support/roundtrip.h"

namespace tarnwick {
namespace {

using test_support::RoundTripOutcome;
using D = DialectType;

// Checks the tree comparison itself on hand-written pairs of statements, then runs whole corpora
// through the round-trip support. The table of pairs feeds two tests: one parses both texts of a
// row and holds the comparison's verdict against the row's flag, the other holds the table's
// entries against the declared spellings. The corpus tests gather the results of many statements
// in one outcome and compare it with a record file at the end. Before the record is consulted a
// corpus must exceed a minimum size, so an empty or unread one cannot pass for one without
// differences.
struct SpellingCase {
  // Has to match the declared name letter for letter, because the coverage test looks it up as a
  // map key. A misspelt entry stops that test with a message that gives the row's name.
  const char* entry;  // the name of its entry of test_support::spellings_left_aside()
  // Free text that says what this pair shows. It is printed after the entry in failure messages
  // and is not used for any lookup, so it may repeat the entry's own words.
  const char* name;
  // Both texts are parsed in this dialect, and the comparison receives it too, since a spelling
  // may be left aside for one target and not for another. MOD(a + 1, 3) and (a + 1) % 3 count as
  // equal in DuckDB, while MOD(a, 3) and a % 3 must differ in Doris.
  D dialect;
  // Becomes the first tree handed to the comparison, in the place of the tree read from the
  // source. Keep the direction when adding a row: LIMIT stands here and TOP in the written text,
  // not the other way round.
  const char* read;
  // Typed in by hand, not produced by the generator. A row can therefore hold a text that a
  // correct writer would not give, such as TOP 2 for LIMIT 1, to show that the comparison notices
  // it.
  const char* written;
  // False covers two sorts of near pair: one where the meaning changed, as with MOD(a, 3) against
  // a % 4, and one where the respelling is the same as in an equal pair but the dialect has no
  // reason to make it, as with IF against CASE in MySQL.
  bool equal;
};

// Two statements of one dialect, compared as the round trip compares the
// tree read from the source with the tree read back from the target's text:
// for each spelling left aside a pair it treats as equal and a near pair
// it must tell apart.
const std::vector<SpellingCase>& spelling_cases() {
  // Rows of one entry need not stand together, but each entry needs at least one equal and one
  // unequal row or the coverage test fails. The quoted-name rows depend on how a dialect folds
  // bare names: for the bare name Range, PostgreSQL accepts "range" and refuses "Range", Druid
  // does the reverse, and Exasol accepts "RANGE". The one-row table entry also depends on scope: a
  // CTE named dual makes FROM dual a real source, so that pair must differ, while SYS.DUAL beside
  // it still counts as the one-row table.
  static const std::vector<SpellingCase> cases = {
      {"row limit as TOP or FETCH FIRST", "LIMIT as TOP", D::TSQL, "SELECT a FROM t ORDER BY a LIMIT 1",
       "SELECT TOP 1 a FROM t ORDER BY a", true},
      {"row limit as TOP or FETCH FIRST", "LIMIT as TOP with another count", D::TSQL,
       "SELECT a FROM t LIMIT 1", "SELECT TOP 2 a FROM t", false},
      {"row limit as TOP or FETCH FIRST", "TOP PERCENT is no LIMIT", D::TSQL, "SELECT a FROM t LIMIT 10",
       "SELECT TOP 10 PERCENT a FROM t", false},
      {"row limit as TOP or FETCH FIRST", "LIMIT as FETCH FIRST", D::Oracle, "SELECT a FROM t LIMIT 1",
       "SELECT a FROM t FETCH FIRST 1 ROWS ONLY", true},
      {"row limit as TOP or FETCH FIRST", "FETCH WITH TIES is no LIMIT", D::Oracle,
       "SELECT a FROM t ORDER BY a LIMIT 1", "SELECT a FROM t ORDER BY a FETCH FIRST 1 ROWS WITH TIES",
       false},
      {"row limit as TOP or FETCH FIRST", "dropped LIMIT", D::Oracle, "SELECT a FROM t LIMIT 1",
       "SELECT a FROM t", false},
      {"OFFSET with ROWS", "OFFSET with ROWS", D::TSQL,
       "SELECT a FROM t ORDER BY a OFFSET 2 ROWS FETCH NEXT 2 ROWS ONLY",
       "SELECT a FROM t ORDER BY a OFFSET 2 FETCH NEXT 2 ROWS ONLY", true},
      {"OFFSET with ROWS", "lost OFFSET", D::TSQL,
       "SELECT a FROM t ORDER BY a OFFSET 2 ROWS FETCH NEXT 2 ROWS ONLY", "SELECT TOP 2 a FROM t ORDER BY a",
       false},
      {"reserved name quoted", "reserved name quoted", D::Doris, "SELECT year FROM t", "SELECT `year` FROM t",
       true},
      {"reserved name quoted", "plain name quoted", D::Doris, "SELECT yr FROM t", "SELECT `yr` FROM t",
       false},
      {"reserved name quoted", "reserved name quoted in upper case", D::Exasol, "SELECT Range FROM t",
       "SELECT \"RANGE\" FROM t", true},
      {"reserved name quoted", "reserved name quoted in another case", D::Doris, "SELECT year FROM t",
       "SELECT `YEAR` FROM t", false},
      {"reserved name quoted", "mixed-case reserved name quoted as read where names fold", D::PostgreSQL,
       "SELECT Range FROM t", "SELECT \"Range\" FROM t", false},
      {"reserved name quoted", "mixed-case reserved name quoted in lower case", D::PostgreSQL,
       "SELECT Range FROM t", "SELECT \"range\" FROM t", true},
      {"reserved name quoted", "mixed-case reserved name quoted as read where names keep their case",
       D::Druid, "SELECT Range FROM t", "SELECT \"Range\" FROM t", true},
      {"reserved name quoted", "reserved name quoted in lower case where names keep their case", D::Druid,
       "SELECT Range FROM t", "SELECT \"range\" FROM t", false},
      {"reserved name quoted", "mixed-case reserved name backquoted", D::Doris, "SELECT Year FROM t",
       "SELECT `Year` FROM t", true},
      {"reserved name quoted", "mixed-case plain name backquoted", D::Doris, "SELECT Yr FROM t",
       "SELECT `Yr` FROM t", false},
      {"reserved name quoted", "mixed-case reserved name quoted where quotes fold too", D::BigQuery,
       "SELECT Range FROM t", "SELECT `Range` FROM t", true},
      {"aggregate FILTER as CASE", "COUNT(*) FILTER as a CASE argument", D::MySQL,
       "SELECT COUNT(*) FILTER (WHERE a > 1) FROM t", "SELECT COUNT(CASE WHEN a > 1 THEN 1 END) FROM t",
       true},
      {"aggregate FILTER as CASE", "COUNT(DISTINCT b) FILTER as a CASE argument", D::Vertica,
       "SELECT COUNT(DISTINCT b) FILTER (WHERE a > 1) FROM t",
       "SELECT COUNT(DISTINCT CASE WHEN a > 1 THEN b END) FROM t", true},
      {"decimal default size", "DuckDB's bare DECIMAL and its stated size", D::DuckDB,
       "SELECT CAST(x AS DECIMAL)", "SELECT CAST(x AS DECIMAL(18, 3))", true},
      {"decimal default size", "another size", D::DuckDB, "SELECT CAST(x AS DECIMAL)",
       "SELECT CAST(x AS DECIMAL(18, 2))", false},
      {"decimal default size", "a dialect that states none", D::PostgreSQL, "SELECT CAST(x AS DECIMAL)",
       "SELECT CAST(x AS DECIMAL(18, 3))", false},
      {"interval value in parentheses", "an expression's grouping parentheses", D::BigQuery,
       "SELECT DATE_SUB(d, INTERVAL n + 1 DAY)", "SELECT DATE_SUB(d, INTERVAL (n + 1) DAY)", true},
      {"interval value in parentheses", "parentheses that regroup the value", D::BigQuery,
       "SELECT DATE_SUB(d, INTERVAL n * 2 + 1 DAY)", "SELECT DATE_SUB(d, INTERVAL n * (2 + 1) DAY)", false},
      {"aggregate FILTER as CASE", "a CASE of another condition", D::MySQL,
       "SELECT COUNT(*) FILTER (WHERE a > 1) FROM t", "SELECT COUNT(CASE WHEN a > 2 THEN 1 END) FROM t",
       false},
      {"aggregate FILTER as CASE", "a CASE where the target has FILTER", D::PostgreSQL,
       "SELECT COUNT(*) FILTER (WHERE a > 1) FROM t", "SELECT COUNT(CASE WHEN a > 1 THEN 1 END) FROM t",
       false},
      {"booleans as 1 and 0", "boolean as digit", D::TSQL, "SELECT a FROM t WHERE b = TRUE",
       "SELECT a FROM t WHERE b = 1", true},
      {"booleans as 1 and 0", "boolean as the other digit", D::TSQL, "SELECT a FROM t WHERE b = TRUE",
       "SELECT a FROM t WHERE b = 0", false},
      {"booleans as 1 and 0", "boolean kept where the target has them", D::PostgreSQL,
       "SELECT a FROM t WHERE b = TRUE", "SELECT a FROM t WHERE b = 1", false},
      {"DISTINCT after a set operator", "EXCEPT DISTINCT", D::BigQuery,
       "SELECT a FROM t EXCEPT SELECT a FROM u", "SELECT a FROM t EXCEPT DISTINCT SELECT a FROM u", true},
      {"DISTINCT after a set operator", "EXCEPT ALL", D::DuckDB, "SELECT a FROM t EXCEPT SELECT a FROM u",
       "SELECT a FROM t EXCEPT ALL SELECT a FROM u", false},
      {"cast with ::", "cast with ::", D::DuckDB, "SELECT a::INT FROM t", "SELECT CAST(a AS INT) FROM t",
       true},
      {"cast with ::", "cast to another type", D::DuckDB, "SELECT a::INT FROM t",
       "SELECT CAST(a AS TEXT) FROM t", false},
      {"alias keyword", "AS before a column alias", D::DuckDB, "SELECT a AS b FROM t", "SELECT a b FROM t",
       true},
      {"alias keyword", "another alias", D::DuckDB, "SELECT a AS b FROM t", "SELECT a AS c FROM t", false},
      {"function name case", "call name case where names fold", D::PostgreSQL, "SELECT lower(a) FROM t",
       "SELECT LOWER(a) FROM t", true},
      {"function name case", "call name case where names keep it", D::ClickHouse, "SELECT myCall(a) FROM t",
       "SELECT MYCALL(a) FROM t", false},
      {"INT for INTEGER", "INTEGER as INT", D::PostgreSQL, "SELECT CAST(a AS INTEGER) FROM t",
       "SELECT CAST(a AS INT) FROM t", true},
      {"INT for INTEGER", "INTEGER as BIGINT", D::PostgreSQL, "SELECT CAST(a AS INTEGER) FROM t",
       "SELECT CAST(a AS BIGINT) FROM t", false},
      {"JSON arrow", "arrow as its call", D::MySQL, "SELECT a -> '$.k' FROM t",
       "SELECT JSON_EXTRACT(a, '$.k') FROM t", true},
      {"JSON arrow", "arrow as the other arrow's call", D::MySQL, "SELECT a -> '$.k' FROM t",
       "SELECT JSON_EXTRACT_SCALAR(a, '$.k') FROM t", false},
      {"DATE literal as CAST", "DATE literal as CAST", D::PostgreSQL, "SELECT DATE '2024-01-02'",
       "SELECT CAST('2024-01-02' AS DATE)", true},
      {"DATE literal as CAST", "DATE literal as another day", D::PostgreSQL, "SELECT DATE '2024-01-02'",
       "SELECT CAST('2024-01-03' AS DATE)", false},
      {"DATE literal as CAST", "DATE literal as TO_DATE", D::Oracle, "SELECT DATE '2024-01-02' FROM dual",
       "SELECT TO_DATE('2024-01-02', 'YYYY-MM-DD') FROM dual", true},
      {"DATE literal as CAST", "TO_DATE of another format", D::Oracle, "SELECT DATE '2024-01-02' FROM dual",
       "SELECT TO_DATE('2024-01-02', 'YYYY-DD-MM') FROM dual", false},
      {"TIMESTAMP literal as CAST", "TIMESTAMP literal as CAST", D::PostgreSQL,
       "SELECT TIMESTAMP '2024-01-02 10:00:00'", "SELECT CAST('2024-01-02 10:00:00' AS TIMESTAMP)", true},
      {"TIMESTAMP literal as CAST", "TIMESTAMP literal as a DATETIME CAST", D::MySQL,
       "SELECT TIMESTAMP '2024-01-02 10:00:00'", "SELECT CAST('2024-01-02 10:00:00' AS DATETIME)", true},
      {"TIMESTAMP literal as CAST", "TIMESTAMP literal as a DATE CAST", D::PostgreSQL,
       "SELECT TIMESTAMP '2024-01-02 10:00:00'", "SELECT CAST('2024-01-02 10:00:00' AS DATE)", false},
      {"TIMESTAMP literal as CAST", "TIMESTAMP literal as another time", D::DuckDB,
       "SELECT TIMESTAMP '2024-01-02 10:00:00'", "SELECT CAST('2024-01-02 11:00:00' AS TIMESTAMP)", false},
      {"MOD call as %", "MOD as %", D::DuckDB, "SELECT MOD(a + 1, 3)", "SELECT (a + 1) % 3", true},
      {"MOD call as %", "MOD as % of another operand", D::DuckDB, "SELECT MOD(a + 1, 3)", "SELECT a + 1 % 3",
       false},
      {"MOD call as %", "MOD as % of another divisor", D::Trino, "SELECT MOD(a, 3)", "SELECT a % 4", false},
      {"MOD call as %", "MOD kept where it is written", D::Doris, "SELECT MOD(a, 3)", "SELECT a % 3", false},
      {"POW as POWER", "POW as POWER", D::MySQL, "SELECT POW(2, 3)", "SELECT POWER(2, 3)", true},
      {"POW as POWER", "^ as POWER", D::PostgreSQL, "SELECT a ^ b", "SELECT POWER(a, b)", true},
      {"POW as POWER", "POW as POWER of other operands", D::MySQL, "SELECT POW(2, 3)", "SELECT POWER(3, 2)",
       false},
      {"NOT x BETWEEN", "NOT BETWEEN in front", D::Generic, "SELECT x NOT BETWEEN 1 AND 2",
       "SELECT NOT x BETWEEN 1 AND 2", true},
      {"NOT x BETWEEN", "NOT in front of another range", D::Generic, "SELECT x NOT BETWEEN 1 AND 2",
       "SELECT NOT x BETWEEN 1 AND 3", false},
      {"NOT x BETWEEN", "NOT in front kept where it is written", D::PostgreSQL,
       "SELECT x NOT BETWEEN 1 AND 2", "SELECT NOT x BETWEEN 1 AND 2", false},
      {"IF as CASE", "IF as CASE", D::Generic, "SELECT IF(c, a, b)", "SELECT CASE WHEN c THEN a ELSE b END",
       true},
      {"IF as CASE", "IF without its ELSE", D::Generic, "SELECT IF(c, a)", "SELECT CASE WHEN c THEN a END",
       true},
      {"IF as CASE", "IF as CASE of swapped values", D::Generic, "SELECT IF(c, a, b)",
       "SELECT CASE WHEN c THEN b ELSE a END", false},
      {"IF as CASE", "IF kept where it is written", D::MySQL, "SELECT IF(c, a, b)",
       "SELECT CASE WHEN c THEN a ELSE b END", false},
      {"date part as word or string", "date part as a string", D::Snowflake,
       "SELECT DATEADD('day', 1, d) FROM t", "SELECT DATEADD(DAY, 1, d) FROM t", true},
      {"date part as word or string", "a date string is no name", D::BigQuery,
       "SELECT DATE_ADD('2024-01-31', INTERVAL 1 DAY)", "SELECT DATE_ADD(`2024-01-31`, INTERVAL 1 DAY)",
       false},
      {"DATETRUNC for DATE_TRUNC", "DATETRUNC", D::TSQL, "SELECT DATETRUNC(month, d) FROM t",
       "SELECT DATE_TRUNC('month', d) FROM t", true},
      {"DATETRUNC for DATE_TRUNC", "DATETRUNC of another part", D::TSQL, "SELECT DATETRUNC(month, d) FROM t",
       "SELECT DATE_TRUNC('year', d) FROM t", false},
      {"interval unit inside the string", "unit inside the string", D::PostgreSQL, "SELECT INTERVAL '7' DAY",
       "SELECT INTERVAL '7 DAY'", true},
      {"interval unit inside the string", "another unit inside the string", D::PostgreSQL,
       "SELECT INTERVAL '7' DAY", "SELECT INTERVAL '7 HOUR'", false},
      {"variant path as GET_PATH", "path as GET_PATH", D::Snowflake, "SELECT v:a.b FROM t",
       "SELECT GET_PATH(v, 'a.b') FROM t", true},
      {"variant path as GET_PATH", "GET_PATH where the target has none", D::Spark, "SELECT v:a.b FROM t",
       "SELECT GET_PATH(v, 'a.b') FROM t", false},
      {"character type spelling", "TEXT as STRING", D::Spark, "SELECT CAST(a AS TEXT) FROM t",
       "SELECT CAST(a AS STRING) FROM t", true},
      {"character type spelling", "TEXT as VARCHAR where both are written", D::PostgreSQL,
       "SELECT CAST(a AS TEXT) FROM t", "SELECT CAST(a AS VARCHAR) FROM t", false},
      {"NOT x IS NULL", "negation in front", D::Generic, "SELECT a FROM t WHERE a IS NOT NULL",
       "SELECT a FROM t WHERE NOT a IS NULL", true},
      {"NOT x IS NULL", "negation lost", D::Generic, "SELECT a FROM t WHERE a IS NOT NULL",
       "SELECT a FROM t WHERE a IS NULL", false},
      {"source alias quoted", "alias quoted in capitals where AS is never written", D::Oracle,
       "SELECT * FROM t AS temp", "SELECT * FROM t \"TEMP\"", true},
      {"source alias quoted", "alias quoted as read where bare names fold to capitals", D::Oracle,
       "SELECT * FROM t AS Temp", "SELECT * FROM t \"Temp\"", false},
      {"SUBSTRING with FROM and FOR", "FROM and FOR as commas", D::TSQL,
       "SELECT SUBSTRING(a FROM 2 FOR 3) FROM t", "SELECT SUBSTRING(a, 2, 3) FROM t", true},
      {"SUBSTRING with FROM and FOR", "start and length swapped", D::TSQL,
       "SELECT SUBSTRING(a FROM 2 FOR 3) FROM t", "SELECT SUBSTRING(a, 3, 2) FROM t", false},
      {"sources of an UPDATE before SET", "FROM before SET", D::Teradata,
       "UPDATE t SET a = s.a FROM s WHERE t.id = s.id", "UPDATE t FROM s SET a = s.a WHERE t.id = s.id",
       true},
      {"sources of an UPDATE before SET", "another source", D::Teradata,
       "UPDATE t SET a = s.a FROM s WHERE t.id = s.id", "UPDATE t FROM u SET a = s.a WHERE t.id = s.id",
       false},
      {"comma sources as CROSS JOIN", "comma as CROSS JOIN", D::SQLite, "SELECT a FROM t, u AS v, w",
       "SELECT a FROM t CROSS JOIN u AS v CROSS JOIN w", true},
      {"comma sources as CROSS JOIN", "comma as an inner join", D::SQLite, "SELECT a FROM t, u",
       "SELECT a FROM t JOIN u ON TRUE", false},
      {"comma sources as CROSS JOIN", "comma before a join", D::BigQuery,
       "SELECT a FROM t, u JOIN w ON u.k = w.k", "SELECT a FROM t CROSS JOIN u JOIN w ON u.k = w.k", false},
      {"comma sources as CROSS JOIN", "comma kept where the target writes it", D::PostgreSQL,
       "SELECT a FROM t, u", "SELECT a FROM t CROSS JOIN u", false},
      {"one-row table", "FROM DUAL", D::Oracle, "SELECT 1 WHERE EXISTS (SELECT 1 FROM t)",
       "SELECT 1 FROM DUAL WHERE EXISTS (SELECT 1 FROM t)", true},
      {"one-row table", "FROM SYS.DUMMY", D::Hana, "SELECT 1", "SELECT 1 FROM SYS.DUMMY", true},
      {"one-row table", "another table", D::Oracle, "SELECT 1", "SELECT 1 FROM t", false},
      {"one-row table", "DUAL named by a CTE", D::Oracle, "WITH dual AS (SELECT 2 AS n FROM t) SELECT 1",
       "WITH dual AS (SELECT 2 AS n FROM t) SELECT 1 FROM dual", false},
      {"one-row table", "SYS.DUAL beside a CTE named DUAL", D::Oracle,
       "WITH dual AS (SELECT 2 AS n FROM t) SELECT 1",
       "WITH dual AS (SELECT 2 AS n FROM t) SELECT 1 FROM SYS.DUAL", true},
      {"one-row table", "DUAL where the target needs no FROM", D::PostgreSQL, "SELECT 1",
       "SELECT 1 FROM DUAL", false},
      {"BLOB for VARBINARY", "BLOB as VARBINARY", D::DuckDB, "SELECT CAST(a AS BLOB) FROM t",
       "SELECT CAST(a AS VARBINARY) FROM t", true},
      {"BLOB for VARBINARY", "BLOB as another type", D::DuckDB, "SELECT CAST(a AS BLOB) FROM t",
       "SELECT CAST(a AS TEXT) FROM t", false},
      {"BLOB for VARBINARY", "BLOB and VARBINARY where both keep their names", D::MySQL,
       "SELECT CAST(a AS BLOB) FROM t", "SELECT CAST(a AS VARBINARY) FROM t", false},
      {"date part call as EXTRACT", "DATE_PART as EXTRACT", D::PostgreSQL,
       "SELECT DATE_PART('quarter', d) FROM t", "SELECT EXTRACT(QUARTER FROM d) FROM t", true},
      {"date part call as EXTRACT", "EXTRACT as DATEPART", D::TSQL, "SELECT EXTRACT(MONTH FROM d) FROM t",
       "SELECT DATEPART(MONTH, d) FROM t", true},
      {"date part call as EXTRACT", "DATEPART of another part", D::TSQL,
       "SELECT EXTRACT(MONTH FROM d) FROM t", "SELECT DATEPART(YEAR, d) FROM t", false},
      {"date part call as EXTRACT", "EXTRACT of another part", D::PostgreSQL,
       "SELECT DATE_PART('quarter', d) FROM t", "SELECT EXTRACT(MONTH FROM d) FROM t", false},
      {"date part call as EXTRACT", "EXTRACT kept where the target writes it", D::DuckDB,
       "SELECT DATE_PART('month', d) FROM t", "SELECT EXTRACT(MONTH FROM d) FROM t", false},
  };
  // The table is static, so it is built on the first call and the reference stays valid
  // afterwards. Both tests that use it read the same rows.
  return cases;
}

// No SQL is written in this test, so a failing row points at the parser or the comparison rather
// than at a writer. For MOD(a + 1, 3) against a + 1 % 3 the second text parses as a + (1 % 3),
// because % binds tighter than +. The trees then differ in their operands, and the comparison has
// to say so even though it accepts % for MOD.
TEST(GeneratorQueriesRoundTrip, SpellingsLeftAside) {
  for (const SpellingCase& c : spelling_cases()) {
    // The trace lasts for one pass of the loop and is attached to whatever fails in it, the parse
    // checks included. Without it a failed verdict would not say which row it belongs to.
    SCOPED_TRACE(std::string(c.entry) + ": " + c.name);
    auto read = parse_one_sql(c.read, c.dialect);
    // A fatal check, because the comparison below dereferences both results. A text that does not
    // parse ends the whole test, so the rows after it are not tried in that run.
    ASSERT_TRUE(read.ok()) << c.read << ": " << read.error().to_string();
    // The written text has to be readable in the same dialect as the source, even in the rows
    // meant to differ. An unequal row must fail the comparison by its tree, not by a parse error.
    auto written = parse_one_sql(c.written, c.dialect);
    ASSERT_TRUE(written.ok()) << c.written << ": " << written.error().to_string();
    // Checks the verdict both ways: a comparison grown too strict fails the equal rows, and one
    // grown too lenient fails the unequal ones. The check is not fatal, so the remaining rows
    // still run.
    EXPECT_EQ(test_support::equal_round_tripped(*read, *written, c.dialect), c.equal)
        << test_support::first_difference(*read, *written, c.dialect);
  }
}

// Every spelling the comparison leaves aside is declared, and every
// declared one has a pair it treats as equal and a pair it tells apart.
TEST(GeneratorQueriesRoundTrip, EverySpellingLeftAsideHasItsPairs) {
  // Maps each declared name to two marks: the first is set by a row expected to be equal, the
  // second by a row expected to differ.
  std::map<std::string, std::pair<bool, bool>> seen;
  // Starts from the declared names and not from the table, so a spelling that has no rows at all
  // is still in the map with both marks false, and is reported by the last loop.
  for (const auto& entry : test_support::spellings_left_aside())
    seen[std::string(entry.name)] = {false, false};
  // One pass over the table sets the marks. The order and number of rows do not matter, since a
  // mark that is already true is simply set again.
  for (const SpellingCase& c : spelling_cases()) {
    // Uses find because the index operator would insert an unknown name, and a misspelt entry
    // would then look like a declared one.
    auto it = seen.find(c.entry);
    // Has to be fatal: the next statement writes through the iterator, which must not be done at
    // the end of the map.
    ASSERT_NE(it, seen.end()) << c.name << " names no declared spelling: " << c.entry;
    (c.equal ? it->second.first : it->second.second) = true;
  }
  // Runs after the whole table has been read, because an entry's two kinds of row may lie far
  // apart.
  for (const auto& [name, pairs] : seen) {
    // Without an equal row nothing here would show that the spelling is really left aside, and a
    // declaration without effect would go unnoticed.
    EXPECT_TRUE(pairs.first) << name << " has no pair it treats as equal";
    // Without an unequal row a rule that accepts too much would pass. For the JSON arrow entry,
    // the pair of -> and JSON_EXTRACT_SCALAR is what keeps the two arrows apart.
    EXPECT_TRUE(pairs.second) << name << " has no near pair it tells apart";
  }
}

// The directory comes from a macro that must be defined when this is compiled. The path is read
// inside test bodies, which run after static initialisation, so the order in which globals are set
// up does not matter to it.
const std::filesystem::path kData = TW_TEST_DATA_DIR;

// Each statement runs in the one dialect it is filed under, unlike the shared corpora below, whose
// statements name none.
TEST(GeneratorQueriesRoundTrip, DialectCorpusMatchesTheRecord) {
  // One outcome is passed to all the calls and collects their results. It has to live outside the
  // loop, because the record describes the corpus as a whole and not single statements.
  RoundTripOutcome o;
  // The marker text tells the reader where a query starts in the corpus files. Each item it
  // returns carries its SQL together with its dialect.
  for (const auto& s : test_support::read_marked_corpus(kData / "parser_corpus", "-- query:")) {
    test_support::round_trip(s.sql, s.dialect, o);
  }
  // Comes after the loop because the count is kept in the outcome. With a wrong directory or a
  // changed marker few or no statements would be counted, and the test stops here before such a
  // run is compared with the record.
  ASSERT_GT(o.statements, 100u);
  // The first argument names the record file, the second is a description of the corpus in words,
  // and the outcome must be complete by now.
  test_support::check_against_record("roundtrip_dialect_corpus.txt",
                                     "the dialect corpus (tests/data/parser_corpus)", o);
}

// The parameter is a corpus file's name without its extension. The fixture holds no state, so each
// corpus runs as a separate test with an outcome of its own.
class SharedSelectCorpus : public ::testing::TestWithParam<std::string> {};

TEST_P(SharedSelectCorpus, MatchesTheRecord) {
  // The same name serves three times: as the file to read, as the ending of the record's name and
  // in the description. For spider_select these are spider_select.txt, roundtrip_spider_select.txt
  // and tests/data/spider_select.txt. Renaming a corpus therefore means renaming its record too.
  const std::string file = GetParam() + ".txt";
  const auto statements = test_support::read_lines(kData / file);
  // Counts the lines read, before any dialect is tried, so a missing or cut-off file is caught
  // without running the long loop. The count kept in the outcome is not used here, unlike in the
  // dialect corpus test.
  ASSERT_GT(statements.size(), 1000u) << file;
  // Shared by all statements and all dialects of this file, since one record covers the whole
  // file.
  RoundTripOutcome o;
  // The work grows with the number of lines times the number of dialects, which makes this the
  // heaviest loop here.
  for (const auto& sql : statements) test_support::round_trip_in_every_dialect(sql, o);
  // Must stay after the loop: compared too early, recorded differences from statements not yet run
  // would seem to have gone.
  test_support::check_against_record("roundtrip_" + file, "tests/data/" + file + " in every dialect", o);
}

// Adding a corpus takes one more value here, besides its data file and its record. The last
// argument uses the parameter itself as the test's suffix, so a run can be filtered by corpus name
// instead of by index. GoogleTest accepts only letters, digits and underscores in such a suffix
// and requires each to be unique, so a file name with a dash or a dot would need converting first.
INSTANTIATE_TEST_SUITE_P(GeneratorQueriesRoundTrip, SharedSelectCorpus,
                         ::testing::Values("spider_select", "gretel_select"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace tarnwick
