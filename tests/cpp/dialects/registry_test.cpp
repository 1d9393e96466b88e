// The dialect registry and the per-dialect settings rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "dialects/dialect_settings.h"
#include "dialects/mod.h"
#include "dialects/settings_builders.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/statements.h"
#include "tokens/tokenizer.h"
#include "tokens/tokenizer_settings.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Walks every DialectType value by its number and checks that name, enum value and registry record
// agree. The position of a name in the array is the enum value it must parse to, so a dialect
// added in the middle of the enum needs its name at the same place here.
TEST(DialectNames, AllNamesResolveInOrder) {
  const char* names[] = {"generic", "postgresql", "mysql",       "bigquery",   "snowflake",   "duckdb",
                         "sqlite",  "hive",       "spark",       "trino",      "presto",      "redshift",
                         "tsql",    "oracle",     "clickhouse",  "databricks", "athena",      "teradata",
                         "doris",   "starrocks",  "materialize", "risingwave", "singlestore", "cockroachdb",
                         "tidb",    "druid",      "solr",        "tableau",    "dune",        "fabric",
                         "drill",   "dremio",     "exasol",      "datafusion", "hana",        "vertica"};
  // The bound is the enum's count, not the array's length, so the array must hold exactly
  // kDialectCount names.
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    auto r = parse_dialect_name(names[i]);
    ASSERT_TRUE(r.ok()) << names[i];
    // "mysql" stands at index 2, for example, so it must parse to the enumerator whose value is 2.
    EXPECT_EQ(static_cast<std::size_t>(*r), i) << names[i];
    // The way back must give the same spelling, which makes these the canonical names; an alias
    // such as "postgres" would parse but come back as "postgresql".
    EXPECT_EQ(dialect_name(*r), names[i]);
    // lookup_dialect returns an optional, so its presence is asserted before the record is
    // dereferenced.
    auto d = lookup_dialect(names[i]);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->dialect_type, *r);
    ASSERT_TRUE(d->tokenizer_settings && d->settings);
  }
}

// Several spellings lead to one dialect, and letter case does not matter. The empty name is
// accepted and means Generic, so a caller who names no dialect gets no error.
TEST(DialectNames, AliasesCaseAndUnknownNames) {
  const std::pair<const char*, D> aliases[] = {{"POSTGRES", D::PostgreSQL},
                                               {"postgres", D::PostgreSQL},
                                               {"PostgreSQL", D::PostgreSQL},
                                               {"spark2", D::Spark},
                                               {"MSSQL", D::TSQL},
                                               {"sqlserver", D::TSQL},
                                               {"memsql", D::SingleStore},
                                               {"cockroach", D::CockroachDB},
                                               {"saphana", D::Hana},
                                               {"sap_hana", D::Hana},
                                               {"arrow-datafusion", D::DataFusion},
                                               {"arrow_datafusion", D::DataFusion},
                                               {"", D::Generic}};
  for (const auto& [name, type] : aliases) {
    auto r = parse_dialect_name(name);
    ASSERT_TRUE(r.ok()) << name;
    EXPECT_EQ(*r, type) << name;
  }
  // "nosuch" and "NoSuch" show that the message repeats the name as written, not case-folded; the
  // trailing blank shows that names are not trimmed, and the 100 letters that a long name is not
  // cut short.
  for (const std::string& bad :
       std::vector<std::string>{"nosuch", "NoSuch", "postgres ", std::string(100, 'x')}) {
    auto r = parse_dialect_name(bad);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().kind, ErrorKind::Parse);
    EXPECT_EQ(r.error().message, "Unknown dialect: " + bad);
    EXPECT_EQ(r.error().line, 0u);
    EXPECT_EQ(r.error().column, 0u);
    // The same bad name gives an empty optional here, so a caller who needs the message has to go
    // through parse_dialect_name.
    EXPECT_FALSE(lookup_dialect(bad).has_value());
  }
}

// Compares addresses, not contents: two Dialect values for one type must point at the same two
// settings records instead of each holding its own.
TEST(Registry, SharesRecords) {
  const Dialect a = dialect_for_type(D::PostgreSQL);
  const Dialect b = dialect_for_type(D::PostgreSQL);
  EXPECT_EQ(a.tokenizer_settings.get(), b.tokenizer_settings.get());
  EXPECT_EQ(a.settings.get(), b.settings.get());
  const Dialect trino = dialect_for_type(D::Trino);
  const Dialect dune = dialect_for_type(D::Dune);
  // Dune's row starts from Trino's, yet each has its own record, so a setting changed for one
  // cannot show up in the other.
  EXPECT_NE(trino.settings.get(), dune.settings.get());
  EXPECT_NE(trino.tokenizer_settings.get(), dune.tokenizer_settings.get());
  // Athena picks its settings by statement and so carries a function for it; Trino has a null
  // pointer there, which callers must test before calling.
  EXPECT_EQ(lookup_dialect("athena")->settings_for_statement, &athena_settings_for_statement);
  EXPECT_EQ(lookup_dialect("trino")->settings_for_statement, nullptr);
}

// Thirty-two threads ask for one dialect at nearly the same moment, and all must see the same
// record address; a registry that let two threads each build a record would give differing
// pointers.
TEST(Registry, ConcurrentFirstRequestsBuildOneRecord) {
  std::vector<std::thread> threads;
  // Sized before any thread starts, so the vector never reallocates, and each thread writes its
  // own slot without a lock.
  std::vector<const DialectSettings*> seen(32);
  std::atomic<bool> go{false};
  for (std::size_t i = 0; i < seen.size(); ++i) {
    // The index is captured by value because the loop variable goes on changing while the threads
    // run; the rest is shared by reference.
    threads.emplace_back([&, i] {
      // Spins until the flag is set, so that threads started early do not finish their request
      // before the later ones exist.
      while (!go.load()) {
      }
      seen[i] = dialect_for_type(D::Vertica).settings.get();
    });
  }
  go = true;
  // Joining comes before the reads below: it makes each thread's write visible and ends all use of
  // the captured locals.
  for (auto& t : threads) t.join();
  for (const DialectSettings* p : seen) EXPECT_EQ(p, seen[0]);
}

// ------------------------------------------------------ per-dialect settings

TEST(DialectSettingsRecord, GenericIsTheDefaultRecord) {
  // The temporary Dialect is gone after this statement, so the reference relies on the registry
  // itself keeping the record alive.
  const DialectSettings& generic = *dialect_for_type(D::Generic).settings;
  // Equality alone would still hold if a default changed, so the lines after it pin some of the
  // values themselves.
  EXPECT_EQ(generic, DialectSettings{});
  EXPECT_FALSE(generic.target_dialect.has_value());
  EXPECT_EQ(generic.max_parser_depth, 1024u);
  // 16 * 1024 * 1024, that is 16 MiB of SQL text.
  EXPECT_EQ(generic.max_input_bytes, 16777216u);
  EXPECT_EQ(generic.indent_unit, "  ");
  EXPECT_EQ(generic.unsupported_level, ErrorLevel::Warn);
}

// Rules that hold across all rows. A row that changes its opening identifier quote has to change
// name_quote with it, and column_constraint_scan is off for TSQL alone.
TEST(DialectSettingsRecord, EveryDialect) {
  for (std::size_t i = 0; i < kDialectCount; ++i) {
    const auto type = static_cast<D>(i);
    const DialectSettings& s = *dialect_for_type(type).settings;
    EXPECT_EQ(s.name_quote, s.identifier_quote_start) << dialect_name(type);
    EXPECT_TRUE(s.uppercase_keywords);
    EXPECT_EQ(s.column_constraint_scan, type != D::TSQL) << dialect_name(type);
    // Generic is left out because its target_dialect stays unset. For the others the comparison
    // also checks presence, since an empty optional equals no value.
    if (type != D::Generic) {
      EXPECT_EQ(s.target_dialect, type) << dialect_name(type);
    }
    EXPECT_FALSE(s.source_dialect.has_value());
  }
}

// The rewrite choices of transforms/ and the dialects whose rows make them:
// a row that inherits a choice from its parent that it should not have
// (Dune and Presto from Trino, Databricks from Spark) fails here.
TEST(DialectSettingsRecord, RewriteChoicesPerDialect) {
  struct Choice {
    const char* name;
    // A plain function pointer is enough because the lambdas below capture nothing.
    bool (*holds)(const DialectSettings&);
    // The complete list: a dialect that is not named here must fail the predicate.
    std::vector<D> dialects;
  };
  const std::vector<Choice> choices = {
      {"nulls_follow_sort_direction",
       [](const DialectSettings& s) { return s.nulls_follow_sort_direction; },
       {D::MySQL, D::TiDB}},
      {"recursive_cte_depth_capped",
       [](const DialectSettings& s) { return s.recursive_cte_depth_capped; },
       {D::TSQL}},
      {"update_set_reads_new_values",
       [](const DialectSettings& s) { return s.update_set_reads_new_values; },
       {D::MySQL}},
      {"joined UPDATE / DELETE as FROM and USING",
       [](const DialectSettings& s) { return s.joined_dml_form == JoinedDmlForm::FromAndUsing; },
       {D::PostgreSQL, D::DuckDB, D::Snowflake, D::Redshift}},
      {"joined UPDATE / DELETE as FROM and EXISTS",
       [](const DialectSettings& s) { return s.joined_dml_form == JoinedDmlForm::FromAndExists; },
       {D::SQLite, D::BigQuery}},
      {"joined UPDATE as FROM, joined DELETE as read",
       [](const DialectSettings& s) { return s.joined_dml_form == JoinedDmlForm::FromAndJoins; },
       {D::TSQL}},
      {"joined UPDATE / DELETE refused",
       [](const DialectSettings& s) { return s.joined_dml_form == JoinedDmlForm::Refused; },
       {D::Oracle, D::Fabric, D::ClickHouse}},
      {"ORDER BY ALL kept",
       [](const DialectSettings& s) { return s.order_by_all_form == OrderByAllForm::Kept; },
       {D::DuckDB}},
      {"ORDER BY ALL kept unless DISTINCT ON",
       [](const DialectSettings& s) { return s.order_by_all_form == OrderByAllForm::KeptUnlessDistinctOn; },
       {D::Spark, D::ClickHouse, D::Databricks}},
      {"ORDER BY ALL kept unless aggregates",
       [](const DialectSettings& s) { return s.order_by_all_form == OrderByAllForm::KeptUnlessAggregates; },
       {D::Snowflake}},
      {"EXPLODE as GENERATE_ARRAY offsets",
       [](const DialectSettings& s) {
         // The field holds one form at a time, so BigQuery, which passes here, must fail the next
         // choice.
         return s.explode_unnest_form == ExplodeUnnestForm::GenerateArrayOffsets;
       },
       {D::BigQuery}},
      {"EXPLODE as SEQUENCE ordinalities",
       [](const DialectSettings& s) {
         // Dune is absent although its row starts from Trino's, so it has to set another form
         // itself.
         return s.explode_unnest_form == ExplodeUnnestForm::SequenceOrdinalities;
       },
       {D::Trino, D::Presto, D::Athena}},
  };
  // Checks every choice against every dialect in both directions, so a missing setting fails as
  // well as an extra one. EXPECT lets one run list all the mismatches.
  for (const Choice& c : choices) {
    for (std::size_t i = 0; i < kDialectCount; ++i) {
      const auto type = static_cast<D>(i);
      const bool expected = std::find(c.dialects.begin(), c.dialects.end(), type) != c.dialects.end();
      EXPECT_EQ(c.holds(*dialect_for_type(type).settings), expected)
          << c.name << " for " << dialect_name(type);
    }
  }
}

// Each dialect's row starts from its parent's: a slip there shows as a
// child that reads differently from the parent on the parent's constructs.
// Texts and token kinds per dialect, without the Eof.
struct LexicalCase {
  // Turned into the test's name by lexical_case_name, so two descriptions must still differ once
  // their punctuation and blanks have become underscores.
  const char* what;
  std::vector<D> dialects;
  std::string sql;
  // Kind and text of each token in order. The text is what the token holds after reading: `b`
  // gives b without its quotes, and 10L gives 10::BIGINT.
  std::vector<std::pair<TokenType, std::string>> expected;
};

// GoogleTest accepts only letters, digits and underscores in these names, so every other character
// is replaced one for one: "hive words, quotes" becomes "hive_words__quotes".
std::string lexical_case_name(const ::testing::TestParamInfo<LexicalCase>& info) {
  std::string name;
  // The cast matters because std::isalnum is undefined for a negative char.
  for (char c : std::string_view(info.param.what))
    name.push_back(std::isalnum(static_cast<unsigned char>(c)) ? c : '_');
  return name;
}

class InheritedLexis : public ::testing::TestWithParam<LexicalCase> {};

// Reads one text in each listed dialect and expects the same tokens from all of them. A tokenizer
// error ends the case at once, as there would be no tokens to compare.
TEST_P(InheritedLexis, EveryListedDialectReadsTheSame) {
  const LexicalCase& c = GetParam();
  for (D d : c.dialects) {
    auto tokens = tokenize_sql(dialect_for_type(d), c.sql);
    ASSERT_TRUE(tokens.ok()) << dialect_name(d) << ": " << tokens.error().to_string();
    std::vector<std::pair<TokenType, std::string>> got;
    for (const Token& t : *tokens) {
      if (t.token_type != TokenType::Eof) got.emplace_back(t.token_type, std::string(t.text()));
    }
    EXPECT_EQ(got, c.expected) << dialect_name(d);
  }
}

using T = TokenType;
// In the raw-string case the text is r'a\' b: the backslash does not escape the quote, so the
// string ends there and b is a word. In the mysql case --b has no blank after the dashes and gives
// two Dash tokens, while "-- e", "--" before a tab and "--" at the end of the input are comments,
// and # starts one right after c. The two block-comment texts differ by a second closing mark,
// which only nesting dialects need.
INSTANTIATE_TEST_SUITE_P(
    DialectRows, InheritedLexis,
    ::testing::Values(LexicalCase{"hive words, quotes and suffixes in the hive line",
                                  {D::Hive, D::Spark, D::Databricks},
                                  "a DIV `b` \"s\" 10L",
                                  {{T::Var, "a"},
                                   {T::Div, "DIV"},
                                   {T::QuotedIdentifier, "b"},
                                   {T::String, "s"},
                                   {T::Number, "10::BIGINT"}}},
                      LexicalCase{"spark line drops the raw backslash-quote rule",
                                  {D::Spark, D::Databricks},
                                  "r'a\\' b",
                                  {{T::RawString, "a\\"}, {T::Var, "b"}}},
                      LexicalCase{"hive has no raw strings: r is a word before its string",
                                  {D::Hive},
                                  "r'a\\'b'",
                                  {{T::Var, "r"}, {T::String, "a'b"}}},
                      LexicalCase{"block comments do not nest",
                                  {D::Trino, D::Presto, D::Dune, D::Doris, D::StarRocks, D::SingleStore,
                                   D::TiDB, D::MySQL, D::BigQuery},
                                  "/* a /* b */ c",
                                  {{T::Var, "c"}}},
                      LexicalCase{"block comments nest",
                                  {D::Generic, D::PostgreSQL, D::RisingWave},
                                  "/* a /* b */ c */ d",
                                  {{T::Var, "d"}}},
                      LexicalCase{"starrocks strings and words",
                                  {D::StarRocks},
                                  "\"s\" LARGEINT",
                                  {{T::String, "s"}, {T::Int128, "LARGEINT"}}},
                      LexicalCase{"the mysql-compatible engines read mysql's strings",
                                  {D::MySQL, D::Doris, D::StarRocks, D::SingleStore, D::TiDB},
                                  "\"s\" 'a\\'b' `n`",
                                  {{T::String, "s"}, {T::String, "a'b"}, {T::QuotedIdentifier, "n"}}},
                      LexicalCase{"largeint is a word outside starrocks",
                                  {D::Doris, D::SingleStore, D::TiDB},
                                  "LARGEINT",
                                  {{T::Var, "LARGEINT"}}},
                      LexicalCase{"mysql's line comments",
                                  {D::MySQL, D::SingleStore, D::TiDB},
                                  "a --b\nc# d\n-- e\nf --\tg\nh--",
                                  {{T::Var, "a"},
                                   {T::Dash, "-"},
                                   {T::Dash, "-"},
                                   {T::Var, "b"},
                                   {T::Var, "c"},
                                   {T::Var, "f"},
                                   {T::Var, "h"}}},
                      LexicalCase{"doris and starrocks end every -- line comment",
                                  {D::Doris, D::StarRocks},
                                  "a --b\nc",
                                  {{T::Var, "a"}, {T::Var, "c"}}}),
    lexical_case_name);

// Athena quotes identifiers in two ways: backticks for the DROP TABLE, SHOW and plain CREATE TABLE
// nodes here, double quotes for SELECT, INSERT and a CREATE TABLE that carries a query.
TEST(AthenaSettings, QuoteByStatementKind) {
  auto quote_of = [](const Expression& e) { return athena_settings_for_statement(e).identifier_quote_start; };
  EXPECT_EQ(quote_of(Expression::make<Kind::DropTable>()), U'`');
  EXPECT_EQ(quote_of(Expression::make<Kind::Show>()), U'`');
  EXPECT_EQ(quote_of(Expression::make<Kind::Select>()), U'"');
  EXPECT_EQ(quote_of(Expression::make<Kind::Insert>()), U'"');
  ast::CreateTable external;
  external.table_modifier = "external";
  EXPECT_EQ(quote_of(Expression::make<Kind::CreateTable>(std::move(external))), U'`');
  // Without the external modifier the quote is still a backtick, so the modifier is not what
  // decides it.
  EXPECT_EQ(quote_of(Expression::make<Kind::CreateTable>()), U'`');
  ast::CreateTable ctas;
  // The query alone moves CREATE TABLE to double quotes; an empty Select node is enough, as its
  // contents are not filled in.
  ctas.as_select = Expression::make<Kind::Select>();
  const DialectSettings s =
      athena_settings_for_statement(Expression::make<Kind::CreateTable>(std::move(ctas)));
  // Both ends of the quote and name_quote must switch together, or a name would open with one mark
  // and close with another.
  EXPECT_EQ(s.identifier_quote_start, U'"');
  EXPECT_EQ(s.identifier_quote_end, U'"');
  EXPECT_EQ(s.name_quote, U'"');
  EXPECT_FALSE(s.table_comment_with_equals);
  // The target remains Athena whichever quoting is chosen, so code that tests the target dialect
  // still sees Athena.
  EXPECT_EQ(s.target_dialect, D::Athena);
}

}  // namespace
}  // namespace tarnwick
