// Oracle's and Vertica's own type families in each target's spelling, with
// the notes recorded where a spelling loses meaning.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "generator/core/output.h"
#include "generator/types/data_types.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

using O = ast::OracleDataType;
using V = ast::VerticaDataType;

// Result of one write: the type's text, or the error text in its place, and the notes in the order
// the generator recorded them.
struct Written {
  std::string sql;
  std::vector<std::string> notes;
};

// Returns a copy, so write_type can change the error level and keyword case for one call without
// altering the settings the dialect itself holds. Generic gets default-constructed settings
// instead of a lookup.
DialectSettings settings_of(D target) {
  if (target == D::Generic) return DialectSettings();
  return *dialect_for_type(target).settings;
}

// Writes `type` for `target` and keeps the recorded notes; a failure gives
// "ERROR: " and its text.
Written write_type(const ast::DataType& type, D target, ErrorLevel level = ErrorLevel::Warn,
                   bool upper = true) {
  DialectSettings s = settings_of(target);
  s.unsupported_level = level;
  s.uppercase_keywords = upper;
  // The generator receives the settings as a shared const object, so the level and keyword case
  // must be set before this line.
  Generator g(std::make_shared<const DialectSettings>(std::move(s)));
  Status st = generate_data_type(g, type);
  // Putting the failure in the sql field lets a test compare success and failure with the same
  // string check. Notes recorded before the failure are returned too.
  if (!st.ok()) return {"ERROR: " + st.error().to_string(), g.unsupported_messages};
  return {g.output, g.unsupported_messages};
}

// Two layers of wrapping are needed: the Oracle family value goes into the T::Oracle record, and
// that record into the general data type that the generator accepts.
T oracle(O o) {
  T::Oracle t;
  t.oracle_type = std::move(o);
  return T(std::move(t));
}
// The two optionals are independent. No precision with a scale of 2 stands for NUMBER(*, 2), and
// neither value stands for bare NUMBER. The scale is signed because Oracle allows negative ones,
// as in NUMBER(10, -2).
T number(std::optional<std::uint32_t> p, std::optional<std::int32_t> s) { return oracle(O(O::Number{p, s})); }
// An empty sem means the type was given without BYTE or CHAR, which is a different input from
// stating either: only the stated forms lead to a note about length semantics in the table below.
T character(ast::OracleCharacterKind k, std::optional<std::uint32_t> n,
            std::optional<ast::OracleLengthSemantics> sem) {
  O::Character c;
  c.kind = k;
  c.length = n;
  c.semantics = sem;
  return oracle(O(c));
}
// An empty precision is kept as such for Oracle, which writes plain TIMESTAMP, while PostgreSQL
// and T-SQL write the default of 6 digits.
T timestamp(std::optional<std::uint32_t> p, ast::OracleTimeZoneKind z) {
  O::Timestamp t;
  t.precision = p;
  t.timezone = z;
  return oracle(O(t));
}

// An empty notes list is a claim as well: the spelling must be produced without recording any
// loss.
struct OracleCase {
  const char* name;
  T type;
  D target;
  std::string sql;
  std::vector<std::string> notes;
};

// Each row pairs one Oracle type with one target and fixes both the spelling and the exact notes.
// Oracle as a target keeps its own spelling without notes. Elsewhere a type may change its name
// freely, as DATE becomes TIMESTAMP(0) in PostgreSQL because an Oracle DATE carries a time down to
// the second, but a lost constraint or meaning is noted.
TEST(GeneratorOracleTypes, SpellingsAndNotesByTarget) {
  using Z = ast::OracleTimeZoneKind;
  using K = ast::OracleCharacterKind;
  using S = ast::OracleLengthSemantics;
  // The note quotes the type as it was given, NUMBER(66, 2), and not the reduced DECIMAL(65, 2)
  // that is written.
  const std::string mysql_limits = "Oracle NUMBER(66, 2) exceeds MySQL DECIMAL limits";
  // For whole numbers, up to 9 digits fit INT, 10 to 18 fit BIGINT, and 19 falls back to
  // DECIMAL(19, 0). A negative scale adds its size to the precision: NUMBER(10, -2) needs 10 + 2 =
  // 12 digits, and NUMBER(37, -5) would need 42, so T-SQL caps it at 38. A scale above the
  // precision raises the precision, so NUMBER(2, 5) becomes DECIMAL(5, 5). MySQL caps the scale at
  // 30, which turns NUMBER(40, 39) into DECIMAL(40, 30). FLOAT without a precision counts as 126
  // and is cut to 53 for T-SQL.
  std::vector<OracleCase> cases = {
      {"NUMBER stays for oracle", number(10, 2), D::Oracle, "NUMBER(10, 2)", {}},
      {"NUMBER(*, s) stays for oracle", number(std::nullopt, 2), D::Oracle, "NUMBER(*, 2)", {}},
      {"bare NUMBER generic", number(std::nullopt, std::nullopt), D::Generic, "NUMBER", {}},
      {"bare NUMBER postgresql", number(std::nullopt, std::nullopt), D::PostgreSQL, "NUMERIC", {}},
      {"bare NUMBER fabric",
       number(std::nullopt, std::nullopt),
       D::Fabric,
       "DECIMAL(38, 10)",
       {"Oracle NUMBER without precision or scale has no exact T-SQL mapping"}},
      {"bare NUMBER mysql",
       number(std::nullopt, std::nullopt),
       D::MySQL,
       "DECIMAL(65, 30)",
       {"Oracle NUMBER without precision or scale has no exact MySQL mapping"}},
      {"bare NUMBER bigquery", number(std::nullopt, std::nullopt), D::BigQuery, "DECIMAL", {}},
      {"NUMBER(*, 2) postgresql",
       number(std::nullopt, 2),
       D::PostgreSQL,
       "DECIMAL",
       {"Oracle NUMBER(*, 2) has no exact target mapping"}},
      {"NUMBER(9) is INT", number(9, std::nullopt), D::DuckDB, "INT", {}},
      {"NUMBER(10) is BIGINT", number(10, std::nullopt), D::TSQL, "BIGINT", {}},
      {"NUMBER(18, 0) is BIGINT", number(18, 0), D::MySQL, "BIGINT", {}},
      {"NUMBER(19) keeps its digits", number(19, std::nullopt), D::PostgreSQL, "DECIMAL(19, 0)", {}},
      {"NUMBER(66, 2) clamped for mysql", number(66, 2), D::MySQL, "DECIMAL(65, 2)", {mysql_limits}},
      {"NUMBER(66, 2) clamped for tsql",
       number(66, 2),
       D::TSQL,
       "DECIMAL(38, 2)",
       {"Oracle NUMBER(66, 2) exceeds T-SQL DECIMAL limits"}},
      {"NUMBER(66, 2) postgresql", number(66, 2), D::PostgreSQL, "DECIMAL(66, 2)", {}},
      {"NUMBER(2, 5) widened for mysql",
       number(2, 5),
       D::MySQL,
       "DECIMAL(5, 5)",
       {"Oracle NUMBER(2, 5) exceeds MySQL DECIMAL limits"}},
      {"NUMBER(40, 39) scale clamped",
       number(40, 39),
       D::MySQL,
       "DECIMAL(40, 30)",
       {"Oracle NUMBER(40, 39) exceeds MySQL DECIMAL limits"}},
      {"negative scale postgresql", number(10, -2), D::PostgreSQL, "NUMERIC(10, -2)", {}},
      {"negative scale mysql",
       number(10, -2),
       D::MySQL,
       "DECIMAL(12, 0)",
       {"Oracle NUMBER(10, -2) negative-scale rounding cannot be enforced by MySQL"}},
      {"negative scale tsql capped",
       number(37, -5),
       D::TSQL,
       "DECIMAL(38, 0)",
       {"Oracle NUMBER(37, -5) negative-scale rounding cannot be enforced by T-SQL"}},
      {"negative scale bigquery",
       number(10, -2),
       D::BigQuery,
       "DECIMAL(12, 0)",
       {"Oracle NUMBER(10, -2) negative-scale rounding may not be supported"}},
      {"BINARY_DOUBLE tsql", oracle(O(O::BinaryDouble{})), D::TSQL, "FLOAT", {}},
      {"BINARY_FLOAT postgresql", oracle(O(O::BinaryFloat{})), D::PostgreSQL, "REAL", {}},
      {"FLOAT without precision tsql",
       oracle(O(O::Float{})),
       D::TSQL,
       "FLOAT(53)",
       {"Oracle FLOAT(126) exceeds T-SQL FLOAT precision"}},
      {"FLOAT(20) tsql", oracle(O(O::Float{20})), D::TSQL, "FLOAT(20)", {}},
      {"FLOAT(20) mysql", oracle(O(O::Float{20})), D::MySQL, "FLOAT", {}},
      {"FLOAT(30) postgresql", oracle(O(O::Float{30})), D::PostgreSQL, "DOUBLE PRECISION", {}},
      {"FLOAT(30) oracle", oracle(O(O::Float{30})), D::Oracle, "FLOAT(30)", {}},
      {"DATE generic", oracle(O(O::Date{})), D::Generic, "DATE", {}},
      {"DATE postgresql", oracle(O(O::Date{})), D::PostgreSQL, "TIMESTAMP(0)", {}},
      {"DATE tsql", oracle(O(O::Date{})), D::TSQL, "DATETIME2(0)", {}},
      {"NCLOB tsql", oracle(O(O::Clob{true})), D::TSQL, "NVARCHAR(MAX)", {}},
      {"CLOB mysql", oracle(O(O::Clob{false})), D::MySQL, "LONGTEXT", {}},
      {"BLOB tsql", oracle(O(O::Blob{})), D::TSQL, "VARBINARY(MAX)", {}},
      {"RAW(16) oracle", oracle(O(O::Raw{16})), D::Oracle, "RAW(16)", {}},
      {"RAW(16) postgresql",
       oracle(O(O::Raw{16})),
       D::PostgreSQL,
       "BYTEA",
       {"Oracle RAW length constraint is lost in PostgreSQL"}},
      {"RAW(16) mysql", oracle(O(O::Raw{16})), D::MySQL, "VARBINARY(16)", {}},
      {"LONG RAW snowflake", oracle(O(O::Long{true})), D::Snowflake, "BLOB", {}},
      {"LONG tsql", oracle(O(O::Long{false})), D::TSQL, "VARCHAR(MAX)", {}},
      {"ROWID oracle", oracle(O(O::RowId{})), D::Oracle, "ROWID", {}},
      {"ROWID duckdb",
       oracle(O(O::RowId{})),
       D::DuckDB,
       "CHAR(18)",
       {"Oracle ROWID physical row identity is reduced to its text representation"}},
      {"VARCHAR2 with CHAR semantics oracle",
       character(K::VarChar, 20, S::Char),
       D::Oracle,
       "VARCHAR2(20 CHAR)",
       {}},
      {"NCHAR without length oracle",
       character(K::NChar, std::nullopt, std::nullopt),
       D::Oracle,
       "NCHAR",
       {}},
      {"CHAR(10 CHAR) tsql",
       character(K::Char, 10, S::Char),
       D::TSQL,
       "NCHAR(10)",
       {"Oracle CHAR length semantics require a national-character approximation in T-SQL"}},
      {"CHAR without length postgresql",
       character(K::Char, std::nullopt, std::nullopt),
       D::PostgreSQL,
       "CHAR(1)",
       {}},
      {"NVARCHAR2 postgresql", character(K::NVarChar, 5, std::nullopt), D::PostgreSQL, "VARCHAR(5)", {}},
      {"VARCHAR2 without length snowflake",
       character(K::VarChar, std::nullopt, std::nullopt),
       D::Snowflake,
       "VARCHAR",
       {}},
      {"VARCHAR2 BYTE mysql",
       character(K::VarChar, 8, S::Byte),
       D::MySQL,
       "VARCHAR(8)",
       {"Oracle BYTE character length semantics cannot be enforced by the target type"}},
      {"TIMESTAMP oracle",
       timestamp(std::nullopt, Z::WithLocalTimeZone),
       D::Oracle,
       "TIMESTAMP WITH LOCAL TIME ZONE",
       {}},
      {"TIMESTAMP(3) WITH TIME ZONE oracle",
       timestamp(3, Z::WithTimeZone),
       D::Oracle,
       "TIMESTAMP(3) WITH TIME ZONE",
       {}},
      {"TIMESTAMP postgresql default precision",
       timestamp(std::nullopt, Z::None),
       D::PostgreSQL,
       "TIMESTAMP(6)",
       {}},
      {"TIMESTAMP(9) WITH TIME ZONE mysql",
       timestamp(9, Z::WithTimeZone),
       D::MySQL,
       "DATETIME(6)",
       {"Oracle timestamp precision 9 exceeds the target maximum of 6",
        "Oracle TIMESTAMP WITH TIME ZONE loses its time zone in MySQL"}},
      {"TIMESTAMP(9) tsql",
       timestamp(9, Z::None),
       D::TSQL,
       "DATETIME2(7)",
       {"Oracle timestamp precision 9 exceeds the target maximum of 7"}},
      {"TIMESTAMP WITH LOCAL TIME ZONE tsql",
       timestamp(std::nullopt, Z::WithLocalTimeZone),
       D::TSQL,
       "DATETIME2(6)",
       {"Oracle TIMESTAMP WITH LOCAL TIME ZONE loses session time-zone semantics in T-SQL"}},
      {"TIMESTAMP WITH TIME ZONE tsql", timestamp(2, Z::WithTimeZone), D::TSQL, "DATETIMEOFFSET(2)", {}},
      {"TIMESTAMP WITH LOCAL TIME ZONE duckdb",
       timestamp(9, Z::WithLocalTimeZone),
       D::DuckDB,
       "TIMESTAMPTZ(9)",
       {}},
      {"INTERVAL YEAR TO MONTH oracle",
       oracle(O(O::IntervalYearToMonth{4})),
       D::Oracle,
       "INTERVAL YEAR(4) TO MONTH",
       {}},
      {"INTERVAL YEAR TO MONTH mysql",
       oracle(O(O::IntervalYearToMonth{})),
       D::MySQL,
       "VARCHAR(30)",
       {"Oracle INTERVAL YEAR TO MONTH has no native target column type"}},
      {"INTERVAL YEAR(4) TO MONTH postgresql",
       oracle(O(O::IntervalYearToMonth{4})),
       D::PostgreSQL,
       "INTERVAL YEAR TO MONTH",
       {"Oracle INTERVAL YEAR leading precision cannot be preserved"}},
      {"INTERVAL DAY TO SECOND oracle",
       oracle(O(O::IntervalDayToSecond{2, 6})),
       D::Oracle,
       "INTERVAL DAY(2) TO SECOND(6)",
       {}},
      {"INTERVAL DAY TO SECOND duckdb",
       oracle(O(O::IntervalDayToSecond{std::nullopt, 3})),
       D::DuckDB,
       "INTERVAL(3) DAY TO SECOND",
       {}},
      {"INTERVAL DAY TO SECOND tsql",
       oracle(O(O::IntervalDayToSecond{})),
       D::TSQL,
       "VARCHAR(30)",
       {"Oracle INTERVAL DAY TO SECOND has no native target column type"}},
  };
  // Every row runs with the defaults of write_type, that is, level Warn and upper-case keywords,
  // so a loss is recorded while the type is still written.
  for (const auto& c : cases) {
    const Written w = write_type(c.type, c.target);
    EXPECT_EQ(w.sql, c.sql) << c.name;
    // Comparing whole vectors checks the number and order of notes as well as their text.
    // TIMESTAMP(9) WITH TIME ZONE for MySQL must report the cut precision first and the lost time
    // zone second.
    EXPECT_EQ(w.notes, c.notes) << c.name;
  }
}

// The level decides what a loss does. The same bare NUMBER for Fabric that gives DECIMAL(38, 10)
// and a note under Warn becomes a generation error carrying the note's text under Immediate.
TEST(GeneratorOracleTypes, NotesFailUnderImmediateAndStayOutOfTheText) {
  const Written failed = write_type(number(std::nullopt, std::nullopt), D::Fabric, ErrorLevel::Immediate);
  EXPECT_EQ(failed.sql,
            "ERROR: Generation error: Oracle NUMBER without precision or scale has no exact T-SQL mapping");
  // Through the entry point the note never appears in the output as a comment.
  auto warned = generate_sql(dialect_for_type(D::MySQL), cast(col("x"), number(66, 2)));
  ASSERT_TRUE(warned.ok());
  // NUMBER(66, 2) is used because it is known from the table to record a note for MySQL, so a bare
  // CAST here shows that the note was kept out of the text.
  EXPECT_EQ(*warned, "CAST(x AS DECIMAL(65, 2))");
}

// Keyword case does not reach every spelling. Oracle's own names follow it, including the time
// zone words after the precision, while the DECIMAL written for PostgreSQL is a fixed text.
TEST(GeneratorOracleTypes, LowerKeywordCase) {
  EXPECT_EQ(write_type(number(10, 2), D::Oracle, ErrorLevel::Warn, false).sql, "number(10, 2)");
  // Spellings "as given" keep their capitals.
  EXPECT_EQ(write_type(number(66, 2), D::PostgreSQL, ErrorLevel::Warn, false).sql, "DECIMAL(66, 2)");
  EXPECT_EQ(
      write_type(timestamp(3, ast::OracleTimeZoneKind::WithTimeZone), D::Oracle, ErrorLevel::Warn, false).sql,
      "timestamp(3) with time zone");
}

// ------------------------------------------------------------------ Vertica

T vertica(V v) {
  // The same double wrapping as in oracle(), with the Vertica record as the middle layer.
  T::Vertica t;
  t.vertica_type = std::move(v);
  return T(std::move(t));
}
// Array and Set share the member names element_type and bound, so one template builds both.
// Collection must be named at the call, since it cannot be deduced from the arguments. Nested
// arrays come from passing one result in as the next element.
template <class Collection>
T collection(T element, std::optional<ast::VerticaCollectionBound> bound) {
  Collection c;
  c.element_type = std::move(element);
  c.bound = std::move(bound);
  return vertica(V(std::move(c)));
}
// The fields are set independently, so a test can leave out either unit. The ym flag alone selects
// INTERVALYM over INTERVAL and does not depend on which units are given.
T vertica_interval(bool ym, std::optional<std::uint32_t> p, std::optional<std::string> unit,
                   std::optional<std::string> end) {
  V::Interval i;
  i.year_month = ym;
  i.precision = p;
  i.unit = std::move(unit);
  i.end_unit = std::move(end);
  return vertica(V(std::move(i)));
}

TEST(GeneratorVerticaTypes, Spellings) {
  using B = ast::VerticaCollectionBound;
  V::Row row;
  ast::StructField a;
  a.name = "a";
  a.data_type = T(T::Int{});
  ast::StructField b;
  // The space makes this name need quotes in the output, while the plain name a is written bare.
  b.name = "odd name";
  b.data_type = T(T::VarChar{10, false});
  row.fields_ = {a, b};
  // There is no column for the target or for notes: every row is written for Vertica and only the
  // text is compared.
  struct Case {
    const char* name;
    T type;
    std::string sql;
  };
  // The kind of bound decides where it is written. An element count goes inside the brackets, as
  // in ARRAY[BIGINT, 10], and a byte size follows them in parentheses, as in ARRAY[BIGINT](100).
  // The element is itself written in Vertica's spelling, so Int comes out as BIGINT and Double as
  // DOUBLE PRECISION at any depth shown here. An empty row still keeps its parentheses.
  std::vector<Case> cases = {
      {"array with element bound", collection<V::Array>(T(T::Int{}), B(B::Elements{10})),
       "ARRAY[BIGINT, 10]"},
      {"array with byte bound", collection<V::Array>(T(T::Int{}), B(B::Bytes{100})), "ARRAY[BIGINT](100)"},
      {"array without bound", collection<V::Array>(T(T::Int{}), std::nullopt), "ARRAY[BIGINT]"},
      {"set with element bound", collection<V::Set>(T(T::Int{}), B(B::Elements{10})), "SET[BIGINT, 10]"},
      {"nested array", collection<V::Array>(collection<V::Array>(T(T::Double{}), std::nullopt), std::nullopt),
       "ARRAY[ARRAY[DOUBLE PRECISION]]"},
      {"row", vertica(V(row)), "ROW(a BIGINT, \"odd name\" VARCHAR(10))"},
      {"empty row", vertica(V(V::Row{})), "ROW()"},
      {"long varbinary", vertica(V(V::LongVarBinary{200})), "LONG VARBINARY(200)"},
      {"long varbinary without length", vertica(V(V::LongVarBinary{})), "LONG VARBINARY"},
      {"year-month interval", vertica_interval(true, 3, "DAY", "SECOND"), "INTERVALYM(3) DAY TO SECOND"},
      {"interval with only the end unit", vertica_interval(false, std::nullopt, std::nullopt, "SECOND"),
       "INTERVAL TO SECOND"},
      {"interval with only the unit", vertica_interval(false, std::nullopt, "HOUR", std::nullopt),
       "INTERVAL HOUR"},
  };
  for (const auto& c : cases) EXPECT_EQ(write_type(c.type, D::Vertica).sql, c.sql) << c.name;
}

// With lower-case keywords, the collection's own word stays in capitals, but its element is
// written like any ordinary type and follows the setting, which gives the mixed ARRAY[bigint, 3].
TEST(GeneratorVerticaTypes, CapitalsStayWhileNestedTypesFollowKeywordCase) {
  using B = ast::VerticaCollectionBound;
  EXPECT_EQ(
      write_type(collection<V::Array>(T(T::Int{}), B(B::Elements{3})), D::Vertica, ErrorLevel::Warn, false)
          .sql,
      "ARRAY[bigint, 3]");
  // LONG VARBINARY holds no nested type, so nothing in it changes case.
  EXPECT_EQ(write_type(vertica(V(V::LongVarBinary{})), D::Vertica, ErrorLevel::Warn, false).sql,
            "LONG VARBINARY");
}

// Vertica's own types have no substitute spelling in these targets. Unlike the Oracle losses
// above, this is an error even at level Warn, and not a note beside an approximate type.
TEST(GeneratorVerticaTypes, OtherTargetsFail) {
  for (D target : {D::PostgreSQL, D::Generic, D::Oracle}) {
    const Written w = write_type(vertica(V(V::LongVarBinary{})), target);
    const std::string dialect = target == D::Generic ? "generic" : std::string(dialect_name(target));
    // The expected text is built through the same Error::unsupported call, so this pins the
    // feature name and the dialect while leaving the general wording of such errors free to
    // change.
    EXPECT_EQ(w.sql, "ERROR: " + Error::unsupported("Vertica datatype constraints", dialect).to_string())
        << dialect;
  }
}

}  // namespace
}  // namespace tarnwick::gen_test
