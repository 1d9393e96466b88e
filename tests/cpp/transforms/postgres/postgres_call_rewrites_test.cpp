// The PostgreSQL call and aggregate rewrites, the type mapping and the JSON
// arrow-path test, on calls built from SQL and written back as generic SQL.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/system_functions.h"
#include "expressions/nodes/text_functions.h"
#include "transforms/call_rewrite_cases.h"
#include "transforms/postgres/aggregate_calls.h"
#include "transforms/postgres/call_rewrites.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using call_cases::call_of;
using call_cases::sql_of;

// One call to rewrite: its name, its arguments as SQL text, and the text expected afterwards. A
// refusal is expected as text too, beginning with "unsupported:".
struct CallCase {
  const char* name;
  const char* args;
  const char* expected;
};
// GoogleTest finds this overload by argument type and uses it to show the call in a failure
// message.
void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name << "(" << c.args << ")"; }

class PostgresCalls : public ::testing::TestWithParam<CallCase> {};

TEST_P(PostgresCalls, RewritesTheCall) {
  const CallCase& c = GetParam();
  // The call is kept as a constant and copied for the rewrite, because the screen and the
  // unchanged form below need it intact.
  const ast::Function call = call_of(c.name, c.args);
  EXPECT_EQ(sql_of(rewrite_postgres_function_call(ast::Function(call))), c.expected);
  // The transform hands a call the screen keeps back without the rewrite:
  // only a call that the rewrite gives back as written may pass it.
  if (postgres_call_is_kept(call)) {
    // A kept call is written without the rewrite, so its plain text must equal what the rewrite
    // would give. A call that the screen does not keep is not checked further, so the screen may
    // be too cautious but not too generous.
    EXPECT_EQ(sql_of(Expression::make<Kind::Function>(ast::Function(call))), c.expected);
  }
}

// The number of arguments often decides: isnull(a, b) becomes COALESCE while NVL(a) keeps its
// name, and UUID() is renamed while UUID(x) is not. GROUP_CONCAT(a) gains the ',' separator,
// because STRING_AGG requires one.
INSTANTIATE_TEST_SUITE_P(
    NamesAndNodes, PostgresCalls,
    ::testing::Values(
        CallCase{"isnull", "a, b", "COALESCE(a, b)"}, CallCase{"NVL", "a", "NVL(a)"},
        CallCase{"IFNULL", "a, b, c", "IFNULL(a, b, c)"}, CallCase{"GETDATE", "", "CURRENT_TIMESTAMP"},
        CallCase{"RAND", "7", "RANDOM()"}, CallCase{"LEN", "s", "LENGTH(s)"},
        CallCase{"LEN", "s, t", "LEN(s, t)"}, CallCase{"CEILING", "x, 2", "CEILING(x, 2)"},
        CallCase{"SUBSTR", "s, 2", "SUBSTRING(s, 2)"}, CallCase{"UUID", "", "GEN_RANDOM_UUID()"},
        CallCase{"UUID", "x", "UUID(x)"}, CallCase{"NEWID", "x", "GEN_RANDOM_UUID()"},
        CallCase{"sha256", "x", "SHA256(x)"}, CallCase{"EDITDISTANCE", "a, b", "LEVENSHTEIN(a, b)"},
        CallCase{"EDITDISTANCE", "a, b, 3", "LEVENSHTEIN_LESS_EQUAL(a, b, 3)"},
        CallCase{"EDITDISTANCE", "a", "EDITDISTANCE(a)"}, CallCase{"FROM_UNIXTIME", "x", "TO_TIMESTAMP(x)"},
        CallCase{"FROM_UNIXTIME", "x, '%Y'", "FROM_UNIXTIME(x, '%Y')"},
        CallCase{"UNIX_TIMESTAMP", "", "DATE_PART('epoch', CURRENT_TIMESTAMP)"},
        CallCase{"UNIX_TIMESTAMP", "a, b", "UNIX_TIMESTAMP(a, b)"},
        CallCase{"GROUP_CONCAT", "a", "STRING_AGG(a, ',')"},
        CallCase{"GENERATE_SERIES", "1, 3", "GENERATE_SERIES(1, 3)"}));

// The toStartOfMonth row casts back to DATE because DATE_TRUNC returns a timestamp. A name that
// the rewrite does not know comes back with its arguments unchanged.
INSTANTIATE_TEST_SUITE_P(
    NamesReadBeforeTheRows, PostgresCalls,
    ::testing::Values(CallCase{"toDate", "x", "CAST(x AS DATE)"},
                      CallCase{"TOYEAR", "x", "EXTRACT(YEAR FROM x)"},
                      CallCase{"TOMONTH", "x", "EXTRACT(MONTH FROM x)"},
                      CallCase{"toStartOfMonth", "x", "CAST(DATE_TRUNC('MONTH', x) AS DATE)"},
                      CallCase{"TODAY", "", "CURRENT_DATE"}, CallCase{"current_date", "", "CURRENT_DATE"},
                      CallCase{"POSEXPLODE", "x", "unsupported: POSEXPLODE"},
                      CallCase{"DATE_PART", "'dayofyear', x", "DATE_PART('doy', x)"},
                      CallCase{"ZZ_UNKNOWN", "x, 1", "ZZ_UNKNOWN(x, 1)"}));

// INSTR has the string first and CHARINDEX the substring first, yet both must end as the same
// POSITION. SHA2 reads length 0 as 256 and needs a literal length, since the length selects the
// function name; CONVERT_TO supplies the bytes that PostgreSQL's hash functions take. In
// REGEXP_REPLACE, occurrence 0 means every match, so 'i' becomes 'ig', 'gi' already has its g, and
// occurrence 1 leaves 'i' alone.
INSTANTIATE_TEST_SUITE_P(
    PositionsAndHashes, PostgresCalls,
    ::testing::Values(
        CallCase{"INSTR", "s, 'b'", "POSITION('b' IN s)"},
        CallCase{"INSTR", "s, 'b', 3, 2", "unsupported: INSTR with an occurrence argument"},
        CallCase{"CHARINDEX", "'b', s", "POSITION('b' IN s)"},
        CallCase{"SHA2", "x, 512", "ENCODE(SHA512(CONVERT_TO(CAST(x AS TEXT), 'UTF8')), 'hex')"},
        CallCase{"SHA2", "x, 224", "ENCODE(SHA224(CONVERT_TO(CAST(x AS TEXT), 'UTF8')), 'hex')"},
        CallCase{"SHA2", "x, 0", "ENCODE(SHA256(CONVERT_TO(CAST(x AS TEXT), 'UTF8')), 'hex')"},
        CallCase{"SHA2", "x, n", "unsupported: SHA2 with a bit length other than 224, 256, 384 or 512"},
        CallCase{"REGEXP_REPLACE", "s, p, r, 1, 0, 'i'", "REGEXP_REPLACE(s, p, r, 1, 0, 'ig')"},
        CallCase{"REGEXP_REPLACE", "s, p, r, 1, 0, 'gi'", "REGEXP_REPLACE(s, p, r, 1, 0, 'gi')"},
        CallCase{"REGEXP_REPLACE", "s, p, r, 1, 0, f", "REGEXP_REPLACE(s, p, r, 1, 0, 'g')"},
        CallCase{"REGEXP_REPLACE", "s, p, r, 1, 1, 'i'", "REGEXP_REPLACE(s, p, r, 1, 1, 'i')"}));

// DATEADD multiplies a one-unit interval by the count, so n + 1 needs parentheses, and a quarter
// is written as three months. DATEDIFF with two arguments subtracts the second from the first, but
// with a unit it subtracts the start from the end. TRUNC counts full units: 90 minutes are 5400
// seconds, 5400 / 3600 is 1.5, and the result is 1 hour. For months, an age of 1 year 2 months
// gives 1 * 12 + 2 = 14. Weeks divide the days by 7, so 20 days give 2.
INSTANTIATE_TEST_SUITE_P(
    DateArithmetic, PostgresCalls,
    ::testing::Values(
        CallCase{"DATEADD", "day, 3, d", "d + INTERVAL '1 day' * 3"},
        CallCase{"DATEADD", "month, n + 1, d", "d + INTERVAL '1 month' * (n + 1)"},
        CallCase{"DATEADD", "quarter, 1, d", "d + INTERVAL '3 month' * 1"},
        CallCase{"DATEADD", "fortnight, 1, d", "unsupported: DATEADD with this unit"},
        CallCase{"DATEDIFF", "a, b", "CAST(a AS DATE) - CAST(b AS DATE)"},
        CallCase{
            "DATEDIFF", "hour, s, e",
            "CAST(TRUNC(EXTRACT(epoch FROM CAST(e AS TIMESTAMP) - CAST(s AS TIMESTAMP)) / 3600) AS BIGINT)"},
        CallCase{
            "DATEDIFF", "'hour', s, e",
            "CAST(TRUNC(EXTRACT(epoch FROM CAST(e AS TIMESTAMP) - CAST(s AS TIMESTAMP)) / 3600) AS BIGINT)"},
        CallCase{"DATEDIFF", "month, s, e",
                 "CAST(EXTRACT(year FROM AGE(CAST(e AS TIMESTAMP), CAST(s AS TIMESTAMP))) * 12 + "
                 "EXTRACT(month FROM "
                 "AGE(CAST(e AS TIMESTAMP), CAST(s AS TIMESTAMP))) AS BIGINT)"},
        CallCase{
            "DATEDIFF", "week, s, e",
            "CAST(TRUNC(EXTRACT(days FROM (CAST(e AS TIMESTAMP) - CAST(s AS TIMESTAMP))) / 7) AS BIGINT)"},
        CallCase{"DATEDIFF", "fortnight, s, e", "unsupported: DATEDIFF with this unit"},
        CallCase{
            "TIMESTAMPDIFF", "MINUTE, s, e",
            "CAST(TRUNC(EXTRACT(epoch FROM CAST(e AS TIMESTAMP) - CAST(s AS TIMESTAMP)) / 60) AS BIGINT)"}));

// Checks the node kinds, which the written text cannot show: a Length node and a plain LENGTH call
// could print alike.
TEST(PostgresCallNodes, BuildsTheDedicatedKinds) {
  EXPECT_TRUE(rewrite_postgres_function_call(call_of("gen_random_uuid", ""))->is(Kind::Uuid));
  EXPECT_TRUE(rewrite_postgres_function_call(call_of("LEN", "s"))->is(Kind::Length));
  Result<Expression> trim = rewrite_postgres_function_call(call_of("TRIM", "s, 'x'"));
  ASSERT_TRUE(trim->is(Kind::Trim));
  const auto& t = trim->get<Kind::Trim>();
  // A two-argument TRIM becomes a trim of both ends in the standard syntax, with a note that the
  // query did not spell out the position.
  EXPECT_EQ(t.position, ast::TrimPosition::Both);
  EXPECT_TRUE(t.sql_standard_syntax);
  EXPECT_FALSE(t.position_explicit);
  // With nothing but the string to trim, the call stays an ordinary function.
  EXPECT_TRUE(rewrite_postgres_function_call(call_of("TRIM", "s"))->is(Kind::Function));
  // The start position stays on the node (the writer reports it where POSITION has none).
  Result<Expression> from_three = rewrite_postgres_function_call(call_of("INSTR", "s, 'b', 3"));
  ASSERT_TRUE(from_three->is(Kind::Position));
  const auto& p = from_three->get<Kind::Position>();
  // Guards the dereference of the optional start just below.
  ASSERT_TRUE(p.start.has_value());
  EXPECT_EQ(call_cases::sql_of(*p.start), "3");
  EXPECT_EQ(call_cases::sql_of(p.substring), "'b'");
}

// Here sql is the packed form that aggregate_of splits at its bars, not a statement that could be
// parsed as it stands.
struct AggregateCase {
  const char* sql;
  const char* expected;
};
void PrintTo(const AggregateCase& c, std::ostream* os) { *os << c.sql; }

// An aggregate call over arguments of generic SQL, with DISTINCT, a FILTER
// condition and one ORDER BY column when given.
ast::AggregateFunction aggregate_of(std::string_view sql) {
  // "NAME|args|distinct|filter|order" (empty parts: none)
  std::vector<std::string> parts;
  std::string part;
  // Splits at each bar, so no part can contain one itself; commas are free for use in the argument
  // list.
  for (char c : sql) {
    if (c == '|') {
      parts.push_back(part);
      part.clear();
    } else {
      part.push_back(c);
    }
  }
  // The last part has no bar after it and must be added here, even when it is empty.
  parts.push_back(part);
  // Pads a short row with empty parts, so the indexes 0 to 4 below are valid however many bars
  // were written.
  parts.resize(5);
  ast::AggregateFunction a;
  // Borrows the call builder to parse the arguments, then moves them into the aggregate.
  ast::Function f = call_of(parts[0], parts[1]);
  a.name = f.name;
  a.args = std::move(f.args);
  a.distinct = parts[2] == "distinct";
  if (!parts[3].empty()) a.filter = *test_support::parse_expr(parts[3]);
  if (!parts[4].empty()) {
    ast::Ordered o;
    // The order part is taken as a column name and is not parsed, so it cannot hold an expression
    // or a direction.
    o.this_ = make_column(parts[4]);
    a.order_by.push_back(std::move(o));
  }
  return a;
}

class PostgresAggregates : public ::testing::TestWithParam<AggregateCase> {};

// Follows the same pattern as the call test: the rewrite gets a copy, and the original is kept for
// the screen.
TEST_P(PostgresAggregates, RewritesTheAggregate) {
  const ast::AggregateFunction call = aggregate_of(GetParam().sql);
  EXPECT_EQ(sql_of(rewrite_postgres_aggregate(ast::AggregateFunction(call))), GetParam().expected);
  // As for calls: the screen keeps only what the rewrite gives back as written.
  if (postgres_aggregate_is_kept(call)) {
    EXPECT_EQ(sql_of(Expression::make<Kind::AggregateFunction>(ast::AggregateFunction(call))),
              GetParam().expected);
  }
}

// DISTINCT, FILTER and ORDER BY must survive the change of name. COUNT_IF turns its condition into
// a CASE inside SUM, and the filter stays outside as a separate clause. VAR without arguments
// keeps its name. An explicit separator is carried over, and ',' is added only where none was
// given.
INSTANTIATE_TEST_SUITE_P(
    ByName, PostgresAggregates,
    ::testing::Values(AggregateCase{"VAR|x||y|", "VAR_SAMP(x) FILTER(WHERE y)"},
                      AggregateCase{"VARP|x|distinct||", "VAR_POP(DISTINCT x)"},
                      AggregateCase{"STDEV|x|||", "STDDEV(x)"}, AggregateCase{"VAR||||", "VAR()"},
                      AggregateCase{"COUNT_IF|x > 0||y|",
                                    "SUM(CASE WHEN x > 0 THEN 1 ELSE 0 END) FILTER(WHERE y)"},
                      AggregateCase{"LOGICAL_OR|b|||c", "BOOL_OR(b ORDER BY c)"},
                      AggregateCase{"GROUP_CONCAT|a, ','|distinct||", "STRING_AGG(DISTINCT a, ',')"},
                      AggregateCase{"GROUP_CONCAT|a|||b", "STRING_AGG(a, ',' ORDER BY b)"},
                      AggregateCase{"ZZ_UNKNOWN|a|distinct||", "ZZ_UNKNOWN(DISTINCT a)"}));

TEST(PostgresTypes, MapsTheTypesPostgresSpellsOtherwise) {
  using T = ast::DataType;
  auto mapped = [](T type) { return sql_of(map_postgres_data_type(std::move(type))); };
  // A FLOAT with precision 10 widens to DOUBLE PRECISION, while the flag set on the next value
  // selects REAL.
  T::Float ten;
  ten.precision = 10;
  T::Float real;
  real.real_spelling = true;
  T::TinyInt tiny;
  // The length must vanish in the mapping, since SMALLINT takes none.
  tiny.length = 3;
  EXPECT_EQ(mapped(T{ten}), "DOUBLE PRECISION");
  EXPECT_EQ(mapped(T{real}), "REAL");
  EXPECT_EQ(mapped(T{tiny}), "SMALLINT");
  // Custom names are matched without regard to case, as int8 and FLOAT4 show; a name with no
  // mapping, such as VARBINARY below, passes through as written.
  EXPECT_EQ(mapped(T{T::Custom{"int8"}}), "BIGINT");
  EXPECT_EQ(mapped(T{T::Custom{"FLOAT4"}}), "REAL");
  EXPECT_EQ(mapped(T{T::Blob{}}), "BYTEA");
  EXPECT_EQ(mapped(T{T::Custom{"VARBINARY"}}), "VARBINARY");
}

TEST(PostgresJsonArrowPath, AcceptsPathsStringsAndIndexes) {
  EXPECT_TRUE(is_json_arrow_path(make_string_literal(std::string("a"))));
  EXPECT_TRUE(is_json_arrow_path(make_number_literal(std::string("3"))));
  // A negative index counts from the end, as ->> does.
  EXPECT_TRUE(is_json_arrow_path(make_number_literal(std::string("-1"))));
  // A column is refused even though its value might be a valid key, because the test goes by the
  // kind of node.
  EXPECT_FALSE(is_json_arrow_path(make_column(std::string("c"))));
  // A default-constructed path is enough, so acceptance does not depend on the path having been
  // filled in.
  EXPECT_TRUE(is_json_arrow_path(Expression::make<Kind::JSONPath>(ast::JSONPath{})));
}

}  // namespace
}  // namespace tarnwick
