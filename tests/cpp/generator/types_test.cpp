// Data types and casts in each target's spelling.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "entries/transpile.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/types/data_types.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// Wrapping the type as an expression lets sql_for write a bare type, with no cast or column around
// it.
Expression type_node(ast::DataType t) { return Expression::make<Kind::DataType>(std::move(t)); }

// One type with the spelling expected from each listed target; targets that are not listed are not
// checked.
struct TypeCase {
  const char* name;
  ast::DataType type;
  std::vector<std::pair<D, std::string>> expected;
};

T int_type() { return T(T::Int{}); }
T varchar(std::uint32_t n) {
  T::VarChar v;
  v.length = n;
  return T(v);
}
T array_of(T element, std::optional<std::uint32_t> dimension = std::nullopt) {
  T::Array a;
  a.element_type = std::move(element);
  a.dimension = dimension;
  return T(std::move(a));
}
ast::StructField field(std::string name, T type) {
  ast::StructField f;
  f.name = std::move(name);
  f.data_type = std::move(type);
  return f;
}
// Precision and scale are set apart from each other, so a test can build a scale without a
// precision, which SQL text could not express.
T decimal(std::optional<std::uint32_t> p, std::optional<std::uint32_t> s) {
  T::Decimal d;
  d.precision = p;
  d.scale = s;
  return T(d);
}
// The type is kept as a name with a list of numbers instead of a common type, which sends its
// casts through the rules for HANA sources. For DECIMAL the list is precision, then scale; an
// empty list is the bare name.
T hana(std::string name, std::vector<std::uint32_t> params) {
  T::Hana h;
  h.hana_type.name = std::move(name);
  h.hana_type.parameters = std::move(params);
  return T(std::move(h));
}

TEST(GeneratorDataTypes, SpellingsByTarget) {
  T::Struct st;
  st.fields_.push_back(field("a", int_type()));
  st.fields_.push_back(field("b", varchar(10)));
  // The copy is taken after the fields are added, so both structs have the same fields and differ
  // only in the flag.
  T::Struct nested = st;
  nested.nested = true;
  T::Map map;
  map.key_type = varchar(10);
  map.value_type = int_type();
  T::Timestamp tz;
  tz.timezone = true;
  tz.precision = 3;
  T::Enum en;
  en.values = {"a", "b", "c"};
  // Assignments are matched to values by position and the list may be shorter: "a" gets 1, "b" has
  // an empty entry and "c" has none, so only 'a' is written with a number.
  en.assignments = {std::string("1"), std::nullopt};
  T::Nullable nullable;
  nullable.inner = int_type();
  // Custom types hold raw text. The name is recognised in lower case and its length is carried
  // over, as in NVARCHAR2(20) for Oracle, while T-SQL gets the text back untouched.
  T::Custom nvarchar{"nvarchar(20)"};
  T::Custom datetime{"datetime(3)"};
  // Some targets lose detail by design: Trino drops the array size, MySQL has no array type and
  // gets JSON, and DuckDB writes the zoned timestamp without its precision. ClickHouse integers do
  // not hold NULL unless wrapped, hence Nullable(Int32); a type that is already nullable is
  // wrapped once, not twice. A scale without a precision cannot be written, so DECIMAL stands
  // alone, and for Vertica a missing scale is filled in as 0.
  std::vector<TypeCase> cases = {
      {"struct",
       T(st),
       {{D::BigQuery, "STRUCT<a INT64, b STRING(10)>"},
        {D::Hive, "STRUCT<a: INT, b: VARCHAR(10)>"},
        {D::Trino, "ROW(a INTEGER, b VARCHAR(10))"},
        {D::ClickHouse, "Tuple(a Nullable(Int32), b VARCHAR(10))"},
        {D::Generic, "STRUCT<a INT, b VARCHAR(10)>"}}},
      {"nested struct", T(nested), {{D::PostgreSQL, "STRUCT(a INT, b VARCHAR(10))"}}},
      {"array",
       array_of(int_type(), 3),
       {{D::PostgreSQL, "INT[3]"},
        {D::Trino, "ARRAY(INTEGER)"},
        {D::ClickHouse, "Array(Nullable(Int32))"},
        {D::Hana, "INT ARRAY"},
        {D::MySQL, "JSON"},
        {D::Generic, "ARRAY<INT>"}}},
      {"array of array", array_of(array_of(int_type())), {{D::DuckDB, "INT[][]"}}},
      {"map",
       T(map),
       {{D::Materialize, "MAP[VARCHAR(10) => INT]"},
        {D::ClickHouse, "Map(VARCHAR(10), Nullable(Int32))"},
        {D::DuckDB, "MAP(TEXT(10), INT)"},
        {D::Generic, "MAP<VARCHAR(10), INT>"}}},
      {"timestamp tz",
       T(tz),
       {{D::Trino, "TIMESTAMP(3) WITH TIME ZONE"},
        {D::MySQL, "TIMESTAMP(3)"},
        {D::DuckDB, "TIMESTAMPTZ"},
        {D::Snowflake, "TIMESTAMPTZ(3)"},
        {D::BigQuery, "TIMESTAMP"}}},
      {"enum", T(en), {{D::Generic, "ENUM('a' = 1, 'b', 'c')"}}},
      {"nullable", T(nullable), {{D::PostgreSQL, "INT"}, {D::ClickHouse, "Nullable(Int32)"}}},
      {"tinyint",
       T(T::TinyInt{3}),
       {{D::Dremio, "INT"}, {D::ClickHouse, "Nullable(Int8)"}, {D::Generic, "TINYINT(3)"}}},
      {"decimal only scale", decimal(std::nullopt, 2), {{D::Generic, "DECIMAL"}}},
      {"decimal", decimal(10, 2), {{D::BigQuery, "NUMERIC(10, 2)"}, {D::Oracle, "NUMBER(10, 2)"}}},
      {"decimal vertica", decimal(10, std::nullopt), {{D::Vertica, "DECIMAL(10, 0)"}}},
      {"nvarchar",
       T(nvarchar),
       {{D::Generic, "VARCHAR(20)"},
        {D::Oracle, "NVARCHAR2(20)"},
        {D::BigQuery, "STRING"},
        {D::DuckDB, "TEXT(20)"},
        {D::TSQL, "nvarchar(20)"},
        {D::Fabric, "VARCHAR(20)"}}},
      {"datetime",
       T(datetime),
       {{D::PostgreSQL, "TIMESTAMP(3)"},
        {D::MySQL, "DATETIME(3)"},
        {D::Generic, "datetime(3)"},
        {D::ClickHouse, "DateTime(3)"}}},
      {"uuid", T(T::Uuid{}), {{D::MySQL, "CHAR(36)"}, {D::Oracle, "RAW(16)"}}},
  };
  for (const auto& c : cases) {
    for (const auto& [target, expected] : c.expected) {
      EXPECT_EQ(sql_for(type_node(c.type), target), expected) << c.name << " for " << dialect_name(target);
    }
  }
}

// A row starts as its parent's row: a child keeps only the names its
// parent has where the child's engine has them too.
TEST(GeneratorDataTypes, ChildRowsKeepOnlyTheNamesTheirTargetsShare) {
  struct Case {
    const char* type;
    D target;
    const char* expected;
  };
  // Rows for a parent and its children stand close together so that a difference is easy to see:
  // LONGTEXT stays for MySQL and TiDB but is TEXT for Doris. The length matters as well: CHAR(5)
  // stays CHAR(5) for Hive, while CHAR without a length would hold one character in many dialects
  // and becomes STRING.
  const Case cases[] = {
      {"FLOAT(5)", D::Trino, "FLOAT"},
      {"FLOAT(5)", D::Presto, "FLOAT"},
      {"FLOAT(5)", D::Athena, "FLOAT"},  // its DDL is Hive's
      {"FLOAT(5)", D::Dune, "FLOAT(5)"},
      {"CHAR(5)", D::Hive, "CHAR(5)"},  // cut and padded to 5, as read
      {"CHAR", D::Hive, "STRING"},
      {"CHAR(5)", D::Spark, "CHAR(5)"},
      {"CHAR(5)", D::Databricks, "CHAR(5)"},
      {"CHAR", D::Spark, "STRING"},
      {"TIME(3) WITH TIME ZONE", D::PostgreSQL, "TIMETZ(3)"},
      {"TIME(3) WITH TIME ZONE", D::Redshift, "TIME(3) WITH TIME ZONE"},
      {"LONGTEXT", D::MySQL, "LONGTEXT"},
      {"LONGTEXT", D::TiDB, "LONGTEXT"},
      {"LONGTEXT", D::Doris, "TEXT"},
      {"TIMESTAMPLTZ", D::MySQL, "TIMESTAMP"},
      {"TIMESTAMPLTZ", D::SingleStore, "TIMESTAMP"},
      {"GEOMETRY(POINT, 4326)", D::MySQL, "POINT SRID 4326"},
      {"GEOMETRY(POINT, 4326)", D::StarRocks, "GEOMETRY(POINT, 4326)"},
      {"STRUCT<a INT>", D::MySQL, "STRUCT<a INT>"},
      {"STRUCT<a INT>", D::SingleStore, "RECORD(a INT)"},
      {"UUID", D::Hive, "STRING"},
      {"UUID", D::Spark, "STRING"},
      {"DATETIMEOFFSET", D::TSQL, "DATETIMEOFFSET"},
      {"NCHAR(3)", D::Hive, "STRING"},
      {"NCHAR(3)", D::Spark, "CHAR(3)"},
      {"NCHAR", D::Spark, "STRING"},
      {"VARCHAR2(5)", D::MySQL, "VARCHAR(5)"},
      {"VARCHAR2(5)", D::Doris, "STRING"},
      {"DATETIME2(3)", D::PostgreSQL, "TIMESTAMP(3)"},
      {"DATETIME2(3)", D::Redshift, "TIMESTAMP(3)"},
      {"DATETIME2(3)", D::Fabric, "DATETIME2(3)"},
      {"NVARCHAR(4)", D::TSQL, "NVARCHAR(4)"},
      {"NVARCHAR(4)", D::Fabric, "VARCHAR(4)"},
  };
  for (const Case& c : cases) {
    // The type is read from text as a column type, so the parser's choice of type node is tested
    // along with the spelling. Everything is read as the generic dialect, which keeps the source
    // out of the result.
    auto statement = parse_one_sql(std::string("CREATE TABLE t (c ") + c.type + ")", D::Generic);
    // This has to be an ASSERT, because the next line dereferences the result. A parse failure
    // ends the test and leaves the later rows unchecked.
    ASSERT_TRUE(statement.ok()) << c.type;
    EXPECT_EQ(sql_for(*statement, c.target), std::string("CREATE TABLE t (c ") + c.expected + ")")
        << c.type << " for " << dialect_name(c.target);
  }
}

// NCHAR and NVARCHAR are kept where the target has them and the tree was
// read there (MySQL's hold the national character set, not the default
// one; Redshift's are its CHAR and VARCHAR, kept also for a tree of no
// known dialect); another dialect's, or MySQL's for its kin that lack
// them, are CHAR and VARCHAR.
TEST(GeneratorDataTypes, NationalNamesKeptForTheirOwnDialect) {
  struct Case {
    D read;
    D write;
    const char* sql;
    const char* expected;
  };
  // The same source type can come out differently by place: from T-SQL to MySQL, NVARCHAR is
  // VARCHAR in a column but CHAR in a CAST, because MySQL has no VARCHAR as a cast target. A tree
  // read by MySQL itself keeps NCHAR in both places.
  const Case cases[] = {
      {D::MySQL, D::MySQL, "CREATE TABLE t (a NVARCHAR(5), b NCHAR, c NCHAR(2))",
       "CREATE TABLE t (a NVARCHAR(5), b NCHAR, c NCHAR(2))"},
      {D::MySQL, D::MySQL, "SELECT CAST(a AS NCHAR(3)), CAST(b AS NCHAR)",
       "SELECT CAST(a AS NCHAR(3)), CAST(b AS NCHAR)"},
      {D::MySQL, D::TiDB, "CREATE TABLE t (a NVARCHAR(5))", "CREATE TABLE t (a VARCHAR(5))"},
      {D::MySQL, D::Doris, "CREATE TABLE t (a NVARCHAR(5), b NCHAR(2))",
       "CREATE TABLE t (a VARCHAR(5), b CHAR(2))"},
      {D::MySQL, D::SingleStore, "CREATE TABLE t (a NVARCHAR(5), b NCHAR(2))",
       "CREATE TABLE t (a VARCHAR(5), b CHAR(2))"},
      {D::TSQL, D::MySQL, "CREATE TABLE t (a NVARCHAR(5), b NCHAR(2))",
       "CREATE TABLE t (a VARCHAR(5), b CHAR(2))"},
      {D::TSQL, D::MySQL, "SELECT CAST(a AS NVARCHAR(4))", "SELECT CAST(a AS CHAR(4))"},
      {D::Redshift, D::Redshift, "CREATE TABLE t (a NVARCHAR(5), b NCHAR(2), c NVARCHAR)",
       "CREATE TABLE t (a NVARCHAR(5), b NCHAR(2), c NVARCHAR)"},
      {D::TSQL, D::Redshift, "CREATE TABLE t (a NVARCHAR(5), b NVARCHAR(MAX))",
       "CREATE TABLE t (a VARCHAR(5), b VARCHAR(MAX))"},
  };
  for (const Case& c : cases) {
    // The full path from text to text is used here because the result depends on the dialect the
    // tree was read in, which the generic parse of the test above would not supply.
    auto written =
        transpile_sql(dialect_for_type(c.read), c.sql, dialect_for_type(c.write), TranspileOptions{});
    ASSERT_TRUE(written.ok()) << c.sql;
    // One statement in must give one statement out; the check also makes the call to front()
    // valid.
    ASSERT_EQ(written->size(), 1u) << c.sql;
    EXPECT_EQ(written->front(), c.expected) << c.sql << " for " << dialect_name(c.write);
  }
  // Of no known dialect: Redshift keeps them, MySQL (whose kin share its
  // row) writes CHAR and VARCHAR.
  auto statement = parse_one_sql("CREATE TABLE t (a NVARCHAR(5))", D::Generic);
  ASSERT_TRUE(statement.ok());
  EXPECT_EQ(sql_for(*statement, D::Redshift), "CREATE TABLE t (a NVARCHAR(5))");
  EXPECT_EQ(sql_for(*statement, D::MySQL), "CREATE TABLE t (a VARCHAR(5))");
}

// A type the target cannot hold is an error and not a quiet change to the nearest one that fits.
// The limits belong to the target: precision 39 is one above DuckDB's 38 yet would be within
// PostgreSQL's 1000, and 0 is below the lower limit of 1.
TEST(GeneratorDataTypes, RefusalsAndEscapedTexts) {
  EXPECT_EQ(
      sql_for(type_node(decimal(39, std::nullopt)), D::DuckDB),
      "ERROR: Unsupported: DECIMAL precision 39 exceeds the target range 1..=38 is not supported in duckdb");
  EXPECT_EQ(sql_for(type_node(decimal(0, std::nullopt)), D::PostgreSQL),
            "ERROR: Unsupported: DECIMAL precision 0 exceeds the target range 1..=1000 is not supported in "
            "postgresql");
  // The scale may not exceed the precision: 5 digits after the point do not fit in 2 digits in
  // all.
  EXPECT_EQ(sql_for(type_node(decimal(2, 5)), D::Vertica),
            "ERROR: Unsupported: DECIMAL scale exceeds the target precision 2 is not supported in vertica");
  T::Struct commented;
  ast::StructField f = field("a", int_type());
  f.comment = "it's";
  commented.fields_.push_back(f);
  // The escape follows the target's string rules: Hive uses a backslash and the generic dialect
  // doubles the quote. The wrong one would end the literal early.
  EXPECT_EQ(sql_for(type_node(T(commented)), D::Hive), "STRUCT<a: INT COMMENT 'it\\'s'>");
  EXPECT_EQ(sql_for(type_node(T(commented)), D::Generic), "STRUCT<a INT COMMENT 'it''s'>");
  T::Enum en;
  // The quote inside the value is doubled, so the text after it stays part of the enum value.
  en.values = {"x'); DROP TABLE t; --"};
  EXPECT_EQ(sql_for(type_node(T(en)), D::Generic), "ENUM('x''); DROP TABLE t; --')");
  T::Struct odd;
  // A field name with a space or a quote has to be written as a quoted identifier, with the inner
  // double quote doubled; bare, it would be read as several tokens.
  odd.fields_.push_back(field("a b\"c", int_type()));
  EXPECT_EQ(sql_for(type_node(T(odd)), D::Generic), "STRUCT<\"a b\"\"c\" INT>");
}

// Unlike TypeCase, each entry has its own tree and one target. A refusal is expected as text too,
// since sql_for returns errors in the string.
struct CastCase {
  const char* name;
  Expression tree;
  D target;
  std::string expected;
};

TEST(GeneratorCasts, FormsByTarget) {
  std::vector<CastCase> cases;
  // The number is cut to the scale before the cast, so that the cast has no digits left to round:
  // with scale 2, 1.259 would become 1.25 and not 1.26. Only the name of the function changes
  // between PostgreSQL and Trino.
  cases.push_back({"hana decimal to pg", cast(num("1.25"), hana("DECIMAL", {10, 2})), D::PostgreSQL,
                   "CAST(TRUNC(1.25, 2) AS DECIMAL(10, 2))"});
  cases.push_back({"hana decimal to trino", cast(num("1.25"), hana("DECIMAL", {10, 2})), D::Trino,
                   "CAST(TRUNCATE(1.25, 2) AS DECIMAL(10, 2))"});
  // Precision 39 is refused although PostgreSQL's own DECIMAL goes further, because the limit here
  // comes from the HANA side of the conversion.
  cases.push_back(
      {"hana decimal too wide", cast(num("1.25"), hana("DECIMAL", {39, 2})), D::PostgreSQL,
       "ERROR: Unsupported: HANA TO_DECIMAL: no verified mapping for these arguments is not supported in "
       "postgresql"});
  // HANA's TINYINT is unsigned, 0 to 255. DuckDB has the same range as UTINYINT; PostgreSQL has no
  // one-byte integer, so the next wider type is used.
  cases.push_back(
      {"hana tinyint duckdb", cast(num("7"), hana("TINYINT", {})), D::DuckDB, "CAST(7 AS UTINYINT)"});
  cases.push_back(
      {"hana tinyint pg", cast(num("7"), hana("TINYINT", {})), D::PostgreSQL, "CAST(7 AS SMALLINT)"});
  // 300 does not fit a TINYINT, but SMALLINT would take it. The cast would then succeed where HANA
  // reports an overflow, so it is refused.
  cases.push_back(
      {"hana tinyint 300 pg", cast(num("300"), hana("TINYINT", {})), D::PostgreSQL,
       "ERROR: Unsupported: HANA TINYINT CAST requires verified numeric input and matching overflow "
       "semantics is not supported in postgresql"});
  // HANA cuts the fraction and PostgreSQL rounds it: without TRUNC, 1.5 would become 2 instead of
  // 1.
  cases.push_back(
      {"hana int of 1.5", cast(num("1.5"), hana("INT", {})), D::PostgreSQL, "CAST(TRUNC(1.5) AS INT)"});
  // The checks above work on the literal's value. A column has no value while the SQL is written,
  // so neither range nor fraction can be settled and the cast is refused.
  cases.push_back({"hana int of column", cast(col("x"), hana("INT", {})), D::PostgreSQL,
                   "ERROR: Unsupported: HANA INT CAST requires verified numeric input and matching overflow "
                   "semantics is not supported in postgresql"});
  // In the other direction 5 is accepted, as it lies within both a signed and an unsigned byte.
  // The next case, 200, lies only within the unsigned one and is refused.
  cases.push_back({"to hana tinyint 5", cast(num("5"), T(T::TinyInt{})), D::Hana, "CAST(5 AS TINYINT)"});
  cases.push_back(
      {"to hana tinyint 200", cast(num("200"), T(T::TinyInt{})), D::Hana,
       "ERROR: Unsupported: Integer CAST to HANA requires a verified source conversion; numeric rounding "
       "and character conversion rules differ is not supported in hana"});
  // MySQL's CAST takes neither VARCHAR nor TIMESTAMP as a target, so CHAR and DATETIME stand in. A
  // column definition with the same types keeps their own names.
  cases.push_back({"mysql varchar", cast(col("x"), varchar(10)), D::MySQL, "CAST(x AS CHAR(10))"});
  cases.push_back({"mysql timestamp", cast(col("x"), T(T::Timestamp{})), D::MySQL, "CAST(x AS DATETIME)"});
  // A bare DECIMAL gets its size written out, so the precision and scale can be seen in the
  // result.
  cases.push_back({"duckdb decimal", cast(col("x"), decimal(std::nullopt, std::nullopt)), D::DuckDB,
                   "CAST(x AS DECIMAL(18, 3))"});
  cases.push_back({"singlestore", cast(col("x"), int_type()), D::SingleStore, "x :> INT"});
  // Vertica's integers are all 64 bits wide, so a value too large for a 32-bit INT would pass
  // there instead of failing.
  cases.push_back(
      {"vertica narrow", cast(col("x"), int_type()), D::Vertica,
       "ERROR: Unsupported: Narrow numeric CAST to Vertica requires a verified source conversion; "
       "widening changes precision or overflow behavior is not supported in vertica"});
  cases.push_back(
      {"bigquery in cast", cast(col("x"), decimal(10, 2)), D::BigQuery, "CAST(x AS NUMERIC(10, 2))"});
  Expression with_format = cast(col("x"), T(T::Date{}));
  // The node must be a Cast for this access. The apostrophe at the end of the format is there to
  // test escaping: it comes out doubled, followed by the closing quote.
  with_format.get<Kind::Cast>().format = str("DD-MM-YYYY HH:MI'");
  // Oracle reads a format through TO_DATE and not through CAST, and the bare HH is written as
  // HH12.
  cases.push_back({"oracle format", with_format, D::Oracle, "TO_DATE(x, 'DD-MM-YYYY HH12:MI''')"});
  cases.push_back({"generic format", with_format, D::Generic, "CAST(x AS DATE FORMAT 'DD-MM-YYYY HH:MI''')"});
  ast::KindRecord<Kind::TryCast>::type tc;
  tc.this_ = col("x");
  tc.to = int_type();
  // The record is copied into each node, not moved, because four cases share it. PostgreSQL has no
  // cast that gives NULL on failure and gets a plain CAST, whereas Vertica refuses because its own
  // safe form does not cover constants.
  cases.push_back({"try pg", Expression::make<Kind::TryCast>(tc), D::PostgreSQL, "CAST(x AS INT)"});
  cases.push_back({"try teradata", Expression::make<Kind::TryCast>(tc), D::Teradata, "TRYCAST(x AS INT)"});
  cases.push_back({"try generic", Expression::make<Kind::TryCast>(tc), D::Generic, "TRY_CAST(x AS INT)"});
  cases.push_back(
      {"try vertica", Expression::make<Kind::TryCast>(tc), D::Vertica,
       "ERROR: Unsupported: safe casts: Vertica ::! does not suppress constant cast failures is not "
       "supported in vertica"});
  ast::KindRecord<Kind::Convert>::type cv;
  cv.this_ = col("x");
  cv.to = int_type();
  // The style has a place only in T-SQL's CONVERT, as the third argument; the Redshift form is a
  // CAST and leaves it out.
  cv.style = num("1");
  cases.push_back(
      {"convert redshift", Expression::make<Kind::Convert>(cv), D::Redshift, "CAST(x AS INTEGER)"});
  cases.push_back({"convert tsql", Expression::make<Kind::Convert>(cv), D::TSQL, "CONVERT(INTEGER, x, 1)"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
}

TEST(GeneratorCasts, KeywordCaseAndComments) {
  DialectSettings lower;
  // Only this option differs from the default settings. The CAST writer lowers AS and the type
  // name as well, unlike the T-SQL convert writer, which keeps AS in upper case.
  lower.uppercase_keywords = false;
  Generator g(std::make_shared<const DialectSettings>(lower));
  Expression e = cast(col("x"), int_type());
  // The comment is attached to the cast node and has to come after its closing parenthesis, with
  // its own text unchanged by the keyword setting.
  e.get<Kind::Cast>().trailing_comments = {"c"};
  // The output is only worth comparing when generation succeeded, so a failure stops the test
  // here.
  ASSERT_TRUE(generate_guarded(g, e).ok());
  EXPECT_EQ(g.output, "cast(x as int) /* c */");
}

// The trees above are built by hand; these come from the parser, which shows that parsed casts
// reach the same spellings, such as CHAR(10) for MySQL.
TEST(GeneratorCasts, ParsedCastsRoundTrip) {
  // Each entry is the text, the dialect it is read in, the dialect it is written for and the
  // expected result.
  const std::vector<std::tuple<std::string, D, D, std::string>> cases = {
      {"CAST(x AS VARCHAR(10))", D::PostgreSQL, D::MySQL, "CAST(x AS CHAR(10))"},
      {"CAST(x AS INT)", D::Generic, D::BigQuery, "CAST(x AS INT64)"},
      {"CAST(x AS DECIMAL(10, 2))", D::Generic, D::Oracle, "CAST(x AS NUMBER(10, 2))"},
  };
  for (const auto& [text, read, write, expected] : cases) {
    EXPECT_EQ(transpile_expr(text, read, write), expected) << text;
  }
}

}  // namespace
}  // namespace tarnwick::gen_test
