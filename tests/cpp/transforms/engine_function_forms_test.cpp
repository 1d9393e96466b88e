// Calls whose meaning PostgreSQL, MySQL and DuckDB spell otherwise: math
// outside its domain, hyperbolic functions for MySQL, and the names the
// targets do not share. Each case goes through the public transpile entry.
#include <gtest/gtest.h>

#include <string>

#include "transforms/dialect_cases.h"

namespace tarnwick {
namespace {

using D = DialectType;

using Form = dialect_cases::PairCase;

// Checks functions that exist in several engines but differ in name, in result or in how they
// treat input outside their domain. One parameterized test transpiles each case and compares the
// text, with tables for math domains, for target names and for hyperbolic functions in MySQL.
// Pairs that need no change are listed too, so that guards and expansions are not added where
// source and target already agree.
class EngineFunctionForms : public ::testing::TestWithParam<Form> {};

TEST_P(EngineFunctionForms, WritesTheTargetForm) {
  const Form& f = GetParam();
  // The level follows from the expected text: the unknown MAKE_INTERVAL part must fail the call,
  // while the other cases run at the default level.
  EXPECT_EQ(dialect_cases::transpiled(f.sql, f.read, f.write, dialect_cases::level_for(f.expected)),
            f.expected);
}

// SQLite gives NULL for the logarithm of zero or a negative number where PostgreSQL raises an
// error. GREATEST lifts -5 to 0 and NULLIF turns 0 into NULL, while 8 passes through both; the
// operand is written once, so it is not evaluated twice. Domains with other bounds use CASE
// without ELSE, which also yields NULL. A base of 1 would divide by zero, so the MySQL base gets a
// second NULLIF. Literals known to be inside the domain need no guard.
INSTANTIATE_TEST_SUITE_P(
    MathDomains, EngineFunctionForms,
    ::testing::Values(
        Form{"logarithms_name_the_operand_once", D::SQLite, D::PostgreSQL,
             "SELECT ln(x), log10(x), log(2, x)",
             "SELECT LN(NULLIF(GREATEST(x, 0), 0)), LOG10(NULLIF(GREATEST(x, 0), 0)), LOG(2, "
             "NULLIF(GREATEST(x, "
             "0), 0))"},
        Form{"bounded_domains", D::SQLite, D::DuckDB, "SELECT sqrt(x), acos(x), acosh(x)",
             "SELECT SQRT(CASE WHEN x >= 0 THEN x END), ACOS(CASE WHEN x >= -1 AND x <= 1 THEN x END), "
             "ACOSH(CASE WHEN x >= 1 THEN x END)"},
        Form{"literals_inside_stay", D::SQLite, D::PostgreSQL, "SELECT ln(10), sqrt(0), acos(0.5), log(2, 8)",
             "SELECT LN(10), SQRT(0), ACOS(0.5), LOG(2, 8)"},
        Form{"literal_outside_is_guarded", D::SQLite, D::PostgreSQL, "SELECT ln(0)",
             "SELECT LN(NULLIF(GREATEST(0, 0), 0))"},
        Form{"mysql_base_first_not_one", D::MySQL, D::DuckDB, "SELECT LOG(b, x)",
             "SELECT LOG(NULLIF(NULLIF(GREATEST(b, 0), 0), 1), NULLIF(GREATEST(x, 0), 0))"},
        Form{"same_engine_unchanged", D::SQLite, D::SQLite, "SELECT ln(x)", "SELECT LN(x)"},
        Form{"postgres_source_unchanged", D::PostgreSQL, D::DuckDB, "SELECT LN(x)", "SELECT LN(x)"}));

// The empty string needs its own branch in the ASCII forms, as it has no first byte to take. For a
// negative 32-bit literal, 2^32 is added before HEX: -1 becomes 4294967295, whose hex is ffffffff.
// The value -2147483649 is below the INTEGER range and is already 64-bit, so it stays, and so does
// the column x, whose type the text does not tell. MAKE_INTERVAL becomes a sum with one term per
// part, in parentheses when there are several, and a zero interval when there are none.
INSTANTIATE_TEST_SUITE_P(
    TargetNames, EngineFunctionForms,
    ::testing::Values(
        // MySQL's ASCII is the first byte; the targets' gives the code point.
        Form{"mysql_ascii_first_byte_postgres", D::MySQL, D::PostgreSQL, "SELECT ASCII(s)",
             "SELECT CASE WHEN s = '' THEN 0 ELSE GET_BYTE(CONVERT_TO(s, 'UTF8'), 0) END"},
        Form{"mysql_ascii_first_byte_duckdb", D::MySQL, D::DuckDB, "SELECT ASCII(s)",
             "SELECT CASE WHEN s = '' THEN 0 ELSE CAST(('0x' || LEFT(HEX(ENCODE(s)), 2)) AS INT) END"},
        // PostgreSQL's TO_HEX of an INTEGER is 32-bit; DuckDB's HEX 64-bit.
        Form{"postgres_to_hex_negative_integers_duckdb", D::PostgreSQL, D::DuckDB,
             "SELECT TO_HEX(-1), TO_HEX(-2147483648), TO_HEX(-2147483649), TO_HEX(x)",
             "SELECT LOWER(HEX(4294967295)), LOWER(HEX(2147483648)), LOWER(HEX(-2147483649)), LOWER(HEX(x))"},
        Form{"log2_for_postgres_in_parentheses", D::DuckDB, D::PostgreSQL, "SELECT -LOG2(x)",
             "SELECT -(LN(x) / LN(2))"},
        Form{"week_of_year_for_postgres", D::DuckDB, D::PostgreSQL, "SELECT WEEKOFYEAR(d)",
             "SELECT EXTRACT(WEEK FROM d)"},
        Form{"byte_length_and_oracle_trim_postgres", D::MySQL, D::PostgreSQL,
             "SELECT LENGTHB(s), TRIM_ORACLE(s)", "SELECT OCTET_LENGTH(s), NULLIF(TRIM(s), '')"},
        Form{"byte_length_and_oracle_trim_duckdb", D::MySQL, D::DuckDB, "SELECT LENGTHB(s), TRIM_ORACLE(s)",
             "SELECT STRLEN(s), NULLIF(TRIM(s), '')"},
        Form{"compensated_sums", D::DuckDB, D::PostgreSQL, "SELECT SUMKAHAN(x), FSUM(y)",
             "SELECT SUM(x), SUM(y)"},
        Form{"compensated_sum_mysql", D::DuckDB, D::MySQL, "SELECT SUMKAHAN(x)", "SELECT SUM(x)"},
        Form{"atan2d_duckdb", D::PostgreSQL, D::DuckDB, "SELECT ATAN2D(y, x)", "SELECT DEGREES(ATAN2(y, x))"},
        Form{"make_interval_duckdb_positional", D::PostgreSQL, D::DuckDB, "SELECT d + MAKE_INTERVAL(1, 2)",
             "SELECT d + (TO_YEARS(1) + TO_MONTHS(2))"},
        Form{"make_interval_duckdb_named_one_part", D::PostgreSQL, D::DuckDB,
             "SELECT d - MAKE_INTERVAL(mins => 5), MAKE_INTERVAL()", "SELECT d - TO_MINUTES(5), TO_DAYS(0)"},
        Form{"make_interval_duckdb_unknown_part", D::PostgreSQL, D::DuckDB, "SELECT MAKE_INTERVAL(eons => 5)",
             "Unsupported: MAKE_INTERVAL with the part eons is not supported in duckdb"},
        Form{"sqlite_count_without_argument", D::SQLite, D::PostgreSQL, "SELECT count(), count(x)",
             "SELECT COUNT(*), COUNT(x)"},
        Form{"make_time_mysql", D::PostgreSQL, D::MySQL, "SELECT MAKE_TIME(1, 2, 3)",
             "SELECT MAKETIME(1, 2, 3)"}));

// MySQL lacks these functions, so they are spelled with EXP and LN. TANH is cut off at 20 because
// EXP(2 * x) overflows for large x, and beyond 20 the result already rounds to 1 in a double. The
// operand of SINH is wrapped before negation: for x = 2 the second term is EXP(-3), while `-x + 1`
// would give EXP(-1).
INSTANTIATE_TEST_SUITE_P(
    MysqlHyperbolic, EngineFunctionForms,
    ::testing::Values(
        Form{"tanh_saturates", D::PostgreSQL, D::MySQL, "SELECT TANH(x)",
             "SELECT CASE WHEN x > 20 THEN 1 WHEN x < -20 THEN -1 ELSE (EXP(2 * x) - 1) / (EXP(2 * x) + 1) "
             "END"},
        Form{"sinh_of_an_expression", D::DuckDB, D::MySQL, "SELECT SINH(x + 1)",
             "SELECT ((EXP(x + 1) - EXP(-(x + 1))) / 2)"},
        Form{"inverse_forms", D::SQLite, D::MySQL, "SELECT ASINH(x), ACOSH(x), ATANH(x)",
             "SELECT SIGN(x) * LN(ABS(x) + SQRT(x * x + 1)), LN(x + SQRT(x * x - 1)), (LN((1 + x) / (1 - x)) "
             "/ 2)"},
        Form{"duckdb_keeps_its_own", D::PostgreSQL, D::DuckDB, "SELECT TANH(x), ACOSH(x)",
             "SELECT TANH(x), ACOSH(x)"}));

}  // namespace
}  // namespace tarnwick
