// Predicates: where NOT goes per target, ANY / ALL over the kinds of
// subquery, the case-insensitive regular-expression match, OVERLAPS, the
// boolean literal, the pretty EXISTS layout, and predicates read back after
// writing.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/records.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// Builds small expression trees by hand, writes them for a chosen target and compares the exact
// SQL text. The builders leave optional parts unset unless a case asks for them, so a row can pin
// what a target writes for an absent part as well as for a given one. The table rows go through
// with_settings, which turns a failed write into text, so a refusal is compared like any other
// output. The last test starts from SQL text instead: it parses, writes and parses again, and the
// second writing must repeat the first.
Expression is_null(bool negated, bool postfix) {
  Rec<Kind::IsNull> r;
  r.this_ = col("x");
  r.not_ = negated;
  r.postfix_form = postfix;
  return Expression::make<Kind::IsNull>(std::move(r));
}

// The symmetric argument has three states: unset writes neither keyword, false writes ASYMMETRIC
// and true writes SYMMETRIC. Passing false is therefore not the same as leaving it out.
Expression between(bool negated, std::optional<bool> symmetric = std::nullopt) {
  Rec<Kind::Between> r;
  r.this_ = col("x");
  r.low = num("1");
  r.high = num("2");
  r.not_ = negated;
  r.symmetric = symmetric;
  return Expression::make<Kind::Between>(std::move(r));
}

// On a parse failure the result is a column with a telling name, so the case that uses it fails on
// its text instead of reading a value that is not there.
Expression select_one() {
  auto r = parse_one_sql("SELECT 1", D::Generic);
  return r.ok() ? std::move(*r) : col("<parse error>");
}

// K is Kind::Any or Kind::All, whose records share these fields. With op unset no comparison sign
// is written: the tree for column arr gives x ANY(arr).
template <Kind K>
Expression quantified(Expression subquery, std::optional<ast::QuantifiedOp> op) {
  Rec<K> r;
  r.this_ = col("x");
  r.subquery = std::move(subquery);
  r.op = op;
  return Expression::make<K>(std::move(r));
}

// The wrapper node changes the layout expected: a bare query under ANY gives ANY(SELECT 1) in the
// generic dialect, while a Subquery node under ALL gives ALL (SELECT 1), with a space.
Expression subquery_of(Expression query) {
  Rec<Kind::Subquery> s;
  s.this_ = std::move(query);
  return Expression::make<Kind::Subquery>(std::move(s));
}

// An unset flag leaves the target to express case-insensitivity its own way: the ~* operator, an
// 'i' argument or a (?i) prefix on the pattern. A given flag takes the place of the 'i', so 'c' on
// Snowflake gives REGEXP_LIKE(x, p, 'c'), and it moves PostgreSQL from ~* to REGEXP_ILIKE.
Expression ilike(Expression pattern, std::optional<Expression> flag = std::nullopt) {
  Rec<Kind::RegexpILike> r;
  r.this_ = col("x");
  r.expression = std::move(pattern);
  r.flag = std::move(flag);
  return Expression::make<Kind::RegexpILike>(std::move(r));
}

Expression boolean(bool value) {
  Rec<Kind::Boolean> b;
  b.value_ = value;
  return Expression::make<Kind::Boolean>(std::move(b));
}

// K is Kind::IsTrue or Kind::IsFalse; the word tested comes from the kind itself, so the record
// holds just the operand and the negation.
template <Kind K>
Expression is_word(bool negated) {
  Rec<K> r;
  r.this_ = col("x");
  r.not_ = negated;
  return Expression::make<K>(std::move(r));
}

// The operand may be any expression, not just a query: a plain column c is expected as EXISTS(c).
Expression exists(bool negated, Expression what) {
  Rec<Kind::Exists> r;
  r.this_ = std::move(what);
  r.not_ = negated;
  return Expression::make<Kind::Exists>(std::move(r));
}

Expression similar_to(bool negated, bool with_escape) {
  Rec<Kind::SimilarTo> r;
  r.this_ = col("x");
  r.pattern = str("a%");
  // Left unset, the escape must leave no ESCAPE clause in the text.
  if (with_escape) r.escape = str("!");
  r.not_ = negated;
  return Expression::make<Kind::SimilarTo>(std::move(r));
}

// Fills either the two whole operands or the first few of the four period bounds, in the order s1,
// e1, s2, e2. A count of 3 leaves right_end unset, which the PostgreSQL row expects to be refused
// with an error.
Expression overlaps(bool pair, int bounds) {
  Rec<Kind::Overlaps> r;
  if (pair) {
    r.this_ = col("a");
    r.expression = col("b");
  }
  if (bounds > 0) r.left_start = col("s1");
  if (bounds > 1) r.left_end = col("e1");
  if (bounds > 2) r.right_start = col("s2");
  if (bounds > 3) r.right_end = col("e2");
  return Expression::make<Kind::Overlaps>(std::move(r));
}

// A failed write comes back as text starting with "ERROR: ", so a table row can state the expected
// message in place of SQL.
std::string with_settings(const Expression& e, D target, bool pretty, bool upper) {
  // The settings are copied before they are changed, so the layout and keyword case chosen for one
  // row do not leak into the dialect's own settings or into later rows.
  DialectSettings s = *dialect_for_type(target).settings;
  s.pretty = pretty;
  s.uppercase_keywords = upper;
  Generator g(std::make_shared<const DialectSettings>(std::move(s)));
  auto r = generate_guarded(g, e);
  return r.ok() ? g.output : "ERROR: " + r.error().to_string();
}

struct EmitCase {
  const char* name;
  Expression tree;
  D target;
  std::string sql;
};

TEST(GeneratorPredicates, FormsPerTarget) {
  using Op = ast::QuantifiedOp;
  std::vector<EmitCase> cases;
  auto add = [&](const char* name, Expression e, D target, std::string sql) {
    cases.push_back({name, std::move(e), target, std::move(sql)});
  };
  add("is null", is_null(false, false), D::Generic, "x IS NULL");
  add("not null generic", is_null(true, false), D::Generic, "NOT x IS NULL");
  add("not null postgresql postfix", is_null(true, true), D::PostgreSQL, "x IS NOT NULL");
  add("not null duckdb", is_null(true, false), D::DuckDB, "x IS NOT NULL");
  add("not null duckdb postfix", is_null(true, true), D::DuckDB, "NOT x IS NULL");
  add("not null redshift postfix", is_null(true, true), D::Redshift, "NOT x IS NULL");
  add("not between generic", between(true), D::Generic, "NOT x BETWEEN 1 AND 2");
  add("not between mysql", between(true), D::MySQL, "x NOT BETWEEN 1 AND 2");
  add("between asymmetric", between(false, false), D::PostgreSQL, "x BETWEEN ASYMMETRIC 1 AND 2");
  add("is true", is_word<Kind::IsTrue>(false), D::Generic, "x IS TRUE");
  add("is not false", is_word<Kind::IsFalse>(true), D::PostgreSQL, "x IS NOT FALSE");
  add("is", bin<Kind::Is>(col("a"), col("b")), D::Generic, "a IS b");
  add("member of", bin<Kind::MemberOf>(num("1"), col("j")), D::MySQL, "1 MEMBER OF(j)");
  add("not exists", exists(true, select_one()), D::Generic, "NOT EXISTS(SELECT 1)");
  add("exists of a column", exists(false, col("c")), D::Generic, "EXISTS(c)");
  add("any query", quantified<Kind::Any>(select_one(), Op::Eq), D::Generic, "x = ANY(SELECT 1)");
  add("any query clickhouse", quantified<Kind::Any>(select_one(), Op::Eq), D::ClickHouse,
      "x = ANY (SELECT 1)");
  add("all subquery", quantified<Kind::All>(subquery_of(select_one()), Op::Gte), D::Generic,
      "x >= ALL (SELECT 1)");
  add("any without operator", quantified<Kind::Any>(col("arr"), std::nullopt), D::Generic, "x ANY(arr)");
  add("all neq", quantified<Kind::All>(col("arr"), Op::Neq), D::PostgreSQL, "x <> ALL(arr)");
  add("similar to", similar_to(false, false), D::PostgreSQL, "x SIMILAR TO 'a%'");
  add("not similar to escape", similar_to(true, true), D::PostgreSQL, "x NOT SIMILAR TO 'a%' ESCAPE '!'");
  add("ilike postgresql", ilike(col("p")), D::PostgreSQL, "x ~* p");
  add("ilike redshift", ilike(col("p")), D::Redshift, "x ~* p");
  add("ilike postgresql flag", ilike(col("p"), str("c")), D::PostgreSQL, "REGEXP_ILIKE(x, p, 'c')");
  add("ilike clickhouse literal", ilike(str("abc")), D::ClickHouse, "match(x, '(?i)abc')");
  add("ilike clickhouse escaped", ilike(str("a'b")), D::ClickHouse, "match(x, '(?i)a''b')");
  add("ilike clickhouse column", ilike(col("p")), D::ClickHouse, "match(x, concat('(?i)', p))");
  add("ilike snowflake", ilike(col("p")), D::Snowflake, "REGEXP_LIKE(x, p, 'i')");
  add("ilike snowflake flag", ilike(col("p"), str("c")), D::Snowflake, "REGEXP_LIKE(x, p, 'c')");
  add("ilike duckdb", ilike(col("p")), D::DuckDB, "REGEXP_MATCHES(x, p, 'i')");
  add("ilike duckdb flag", ilike(col("p"), str("c")), D::DuckDB, "REGEXP_MATCHES(x, p, 'c')");
  add("ilike mysql literal", ilike(str("a'b")), D::MySQL, "x REGEXP '(?i)a''b'");
  add("ilike mysql column", ilike(col("p")), D::MySQL, "x REGEXP CONCAT('(?i)', p)");
  add("ilike trino column", ilike(col("p")), D::Trino, "REGEXP_LIKE(x, CONCAT('(?i)', p))");
  add("ilike bigquery literal", ilike(str("a'b")), D::BigQuery, "REGEXP_CONTAINS(x, '(?i)a\\'b')");
  add("ilike exasol column", ilike(col("p")), D::Exasol, "x REGEXP_LIKE CONCAT('(?i)', p)");
  add("ilike oracle", ilike(col("p")), D::Oracle, "REGEXP_LIKE(x, p, 'i')");
  add("ilike generic", ilike(col("p")), D::Generic, "x ~* p");
  add("overlaps pair", overlaps(true, 0), D::Generic, "a OVERLAPS b");
  add("overlaps bounds", overlaps(false, 4), D::PostgreSQL, "(s1, e1) OVERLAPS (s2, e2)");
  add("overlaps partial", overlaps(false, 3), D::PostgreSQL,
      "ERROR: Unsupported: OVERLAPS with a period bound missing is not supported in postgresql");
  add("true tsql", boolean(true), D::TSQL, "1");
  add("false oracle", boolean(false), D::Oracle, "0");
  add("true fabric", boolean(true), D::Fabric, "TRUE");
  add("false generic", boolean(false), D::Generic, "FALSE");
  // A mismatch does not end the loop, so one run reports all the rows that differ, each by its
  // name.
  for (const auto& c : cases) EXPECT_EQ(with_settings(c.tree, c.target, false, true), c.sql) << c.name;
}

// Lower-case keywords reach NOT, BETWEEN and AND but not SYMMETRIC, so the expected MySQL text
// mixes both cases. The pretty rows put the query on indented lines of its own and the closing
// parenthesis back at the margin.
TEST(GeneratorPredicates, KeywordCaseAndPrettyLayouts) {
  EXPECT_EQ(with_settings(between(true, true), D::MySQL, false, false), "x not between SYMMETRIC 1 and 2");
  EXPECT_EQ(with_settings(boolean(true), D::DuckDB, false, false), "true");
  EXPECT_EQ(with_settings(ilike(str("abc")), D::ClickHouse, false, false), "match(x, '(?i)abc')");
  EXPECT_EQ(with_settings(exists(true, select_one()), D::Generic, true, true),
            "NOT EXISTS(\n  SELECT\n    1\n)");
  EXPECT_EQ(
      with_settings(quantified<Kind::Any>(select_one(), ast::QuantifiedOp::Eq), D::ClickHouse, true, true),
      "x = ANY (\n  SELECT\n    1\n)");
}

struct RoundTrip {
  const char* sql;
  D dialect;
  // A std::string rather than a char pointer, because the test joins it to a literal with +, which
  // two char pointers do not allow.
  std::string written;
};

TEST(GeneratorPredicates, ReadBackAfterWriting) {
  const std::vector<RoundTrip> cases = {
      {"a IS NULL", D::Generic, "a IS NULL"},
      {"a IS NOT NULL", D::Generic, "NOT a IS NULL"},
      {"a IS NOT NULL", D::PostgreSQL, "a IS NOT NULL"},
      {"a IS NOT NULL", D::MySQL, "a IS NOT NULL"},
      {"NOT a IS NULL", D::DuckDB, "NOT a IS NULL"},
      {"a NOT BETWEEN 1 AND 2", D::MySQL, "a NOT BETWEEN 1 AND 2"},
      {"a BETWEEN 1 AND 2", D::Snowflake, "a BETWEEN 1 AND 2"},
      {"a NOT BETWEEN 1 AND 2", D::Generic, "NOT a BETWEEN 1 AND 2"},
      {"EXISTS (SELECT 1 FROM t)", D::PostgreSQL, "EXISTS(SELECT 1 FROM t)"},
      {"NOT EXISTS (SELECT 1 FROM t)", D::TSQL, "NOT EXISTS(SELECT 1 FROM t)"},
      {"a = ANY (SELECT b FROM t)", D::PostgreSQL, "a = ANY (SELECT b FROM t)"},
      {"a IS TRUE", D::PostgreSQL, "a IS TRUE"},
  };
  for (const auto& c : cases) {
    auto first = parse_one_sql(std::string("SELECT ") + c.sql, c.dialect);
    // Stops the test here, since the next step reads the parsed tree, which exists only on
    // success. The error text is built only when the check fails.
    ASSERT_TRUE(first.ok()) << c.sql << ": " << first.error().to_string();
    const std::string written = sql_for(*first, c.dialect);
    EXPECT_EQ(written, "SELECT " + c.written) << c.sql << " in " << dialect_name(c.dialect);
    auto second = parse_one_sql(written, c.dialect);
    ASSERT_TRUE(second.ok()) << written << ": " << second.error().to_string();
    // Writing must settle after one pass. In the generic dialect a IS NOT NULL becomes NOT a IS
    // NULL, and reading that back must give the same text again, with the negation neither lost
    // nor doubled.
    EXPECT_EQ(sql_for(*second, c.dialect), written) << c.sql << " in " << dialect_name(c.dialect);
  }
}

}  // namespace
}  // namespace tarnwick::gen_test
