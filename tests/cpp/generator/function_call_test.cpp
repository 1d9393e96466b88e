// The generic function call and its per-name rewrites.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// Every field except name and args stays as the record's own defaults leave it, so a row that
// needs a flag such as distinct or quoted passes the result through with().
Expression call(std::string name, std::vector<Expression> args) {
  ast::KindRecord<Kind::Function>::type f;
  f.name = std::move(name);
  f.args = std::move(args);
  return Expression::make<Kind::Function>(std::move(f));
}

// Takes the tree by value, edits its record in place and hands it back. The node must already be a
// Function. The editor is a plain function pointer, so a lambda passed here cannot capture
// anything.
Expression with(Expression e, void (*edit)(ast::KindRecord<Kind::Function>::type&)) {
  edit(e.get<Kind::Function>());
  return e;
}

// Rows are brace-initialized in field order. The name only labels a failure, while expected holds
// either SQL or the "ERROR: ..." text that sql_for returns for a refused tree.
struct CallCase {
  const char* name;
  Expression tree;
  D target;
  std::string expected;
};

TEST(GeneratorFunctionCall, PlainCalls) {
  std::vector<CallCase> cases;
  // The target decides the case of an unquoted name: Generic raises foo to FOO, DataFusion lowers
  // FOO to foo, and BigQuery leaves Foo alone.
  cases.push_back({"upper case", call("foo", {col("a"), col("b")}), D::Generic, "FOO(a, b)"});
  cases.push_back({"lower case", call("FOO", {col("a"), col("b")}), D::DataFusion, "foo(a, b)"});
  cases.push_back({"as written", call("Foo", {col("a")}), D::BigQuery, "Foo(a)"});
  cases.push_back({"distinct", with(call("count", {col("x")}), [](auto& f) { f.distinct = true; }),
                   D::Generic, "COUNT(DISTINCT x)"});
  // The flag is a request, not a guarantee: PostgreSQL writes the bare word, while Spark adds the
  // parentheses to the same tree in the next row.
  cases.push_back({"no parens", with(call("CURRENT_USER", {}), [](auto& f) { f.no_parens = true; }),
                   D::PostgreSQL, "CURRENT_USER"});
  cases.push_back({"no parens spark", with(call("CURRENT_USER", {}), [](auto& f) { f.no_parens = true; }),
                   D::Spark, "CURRENT_USER()"});
  // ROLLUP keeps a blank before its parenthesis, unlike an ordinary call.
  cases.push_back({"rollup", call("rollup", {col("a"), col("b")}), D::Generic, "ROLLUP (a, b)"});
  // The argument count picks the T-SQL name: two columns need GROUPING_ID, while a single one
  // stays GROUPING.
  cases.push_back({"grouping tsql", call("grouping", {col("a"), col("b")}), D::TSQL, "GROUPING_ID(a, b)"});
  cases.push_back({"grouping one tsql", call("grouping", {col("a")}), D::TSQL, "GROUPING(a)"});
  // The suffix is part of the stored name, so it has to be split off and written after the
  // argument list.
  cases.push_back(
      {"ordinality", call("UNNEST with ordinality", {col("x")}), D::Generic, "UNNEST(x) WITH ORDINALITY"});
  cases.push_back({"brackets", with(call("arr", {num("1")}), [](auto& f) { f.use_bracket_syntax = true; }),
                   D::Generic, "ARR[1]"});
  // A dotted name keeps its case even for Generic, which would raise an undotted one.
  cases.push_back({"dotted", call("my_schema.my_func", {num("1")}), D::Generic, "my_schema.my_func(1)"});
  // When quoted, the whole text is one identifier: the dot no longer separates parts, and the
  // inner double quote is doubled, so the rest of the text cannot leave the name.
  cases.push_back({"dotted quoted",
                   with(call("a.b\"); DROP TABLE t; --", {num("1")}), [](auto& f) { f.quoted = true; }),
                   D::PostgreSQL, "\"a.b\"\"); DROP TABLE t; --\"(1)"});
  // The two parts of qualified_name are written as db.fn in their own case, and DISTINCT still
  // goes inside the parentheses.
  cases.push_back({"qualified",
                   with(call("fn", {num("1")}),
                        [](auto& f) {
                          f.qualified_name.resize(2);
                          f.qualified_name[0].name = "db";
                          f.qualified_name[1].name = "fn";
                          f.distinct = true;
                        }),
                   D::Generic, "db.fn(DISTINCT 1)"});
  cases.push_back(
      {"on error pg",
       with(call("f", {col("x")}),
            [](auto& f) {
              f.on_error = ast::SqlBehavior{};
              f.on_error->kind = "NULL";
            }),
       D::PostgreSQL,
       "ERROR: Unsupported: Function error behavior has no verified target mapping is not supported in "
       "postgresql"});
  // HANA takes the clause that PostgreSQL refuses above. It is written inside the parentheses
  // after the last argument, with the kind text placed before ON ERROR.
  cases.push_back({"on error hana",
                   with(call("f", {col("x")}),
                        [](auto& f) {
                          f.on_error = ast::SqlBehavior{};
                          f.on_error->kind = "NULL";
                        }),
                   D::Hana, "f(x NULL ON ERROR)"});
  // The call is still written, with the refusal put in front as a comment. The next row shows that
  // the quoted flag alone removes the note, although the name itself comes out without quotes.
  cases.push_back({"hana refusal is a note below raise", call("date_add", {col("x")}), D::Hana,
                   "/* date_add requires a verified conversion to HANA semantics */date_add(x)"});
  cases.push_back({"hana quoted", with(call("date_add", {col("x")}), [](auto& f) { f.quoted = true; }),
                   D::Hana, "date_add(x)"});
  // The postfix operator binds tighter than +, so the argument needs parentheses: a + 1! would
  // take the factorial of 1 only.
  cases.push_back(
      {"vertica factorial", call("factorial", {bin<Kind::Add>(col("a"), num("1"))}), D::Vertica, "(a + 1)!"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
  EXPECT_EQ(transpile_expr("foo(a, 1)", D::Generic, D::DataFusion), "foo(a, 1)");
}

TEST(GeneratorFunctionCall, Rewrites) {
  std::vector<CallCase> cases;
  cases.push_back(
      {"substr trino", call("substring", {col("s"), num("2"), num("3")}), D::Trino, "SUBSTR(s, 2, 3)"});
  cases.push_back({"substring spark", call("substring", {col("s"), num("2")}), D::Spark, "SUBSTRING(s, 2)"});
  // Operators replace the call only when there is something to join; the single argument in the
  // next row keeps CONCAT(x).
  cases.push_back(
      {"concat redshift", call("concat", {str("a"), col("b"), str("c")}), D::Redshift, "'a' || b || 'c'"});
  cases.push_back({"concat one", call("concat", {col("x")}), D::Redshift, "CONCAT(x)"});
  // The separator moves from first argument to a place between neighbours, so three values give
  // two separators.
  cases.push_back({"concat_ws redshift", call("concat_ws", {str("-"), col("a"), col("b"), col("c")}),
                   D::Redshift, "a || '-' || b || '-' || c"});
  // The wrapper disappears and only its argument is left.
  cases.push_back({"try spark", call("try", {col("x")}), D::Spark, "x"});
  cases.push_back({"list snowflake", call("list", {col("x")}), D::Snowflake, "ARRAY_AGG(x)"});
  cases.push_back({"uuid pg", call("uuid_string", {}), D::PostgreSQL, "GEN_RANDOM_UUID()"});
  cases.push_back({"uuid snowflake", call("uuid_string", {}), D::Snowflake, "UUID_STRING()"});
  cases.push_back({"uuid trino", call("uuid_string", {}), D::Trino, "CAST(UUID() AS VARCHAR)"});
  // Positional arguments become named ones by their order: the first is ROWCOUNT, the second
  // TIMELIMIT.
  cases.push_back({"generator", call("generator", {num("10"), num("5")}), D::Snowflake,
                   "GENERATOR(ROWCOUNT => 10, TIMELIMIT => 5)"});
  // Three number literals fold into one date text, padded to two digits: 1 and 5 become 01 and 05.
  // With a column among them, as in the next row, the text must be joined at run time instead.
  cases.push_back(
      {"datetype", call("datetype", {num("2024"), num("1"), num("5")}), D::Dremio, "DATE('2024-01-05')"});
  cases.push_back({"datetype column", call("datetype", {col("y"), num("1"), num("5")}), D::Dremio,
                   "CAST(CONCAT(y, '-', 1, '-', 5) AS DATE)"});
  // A string unit that is a plain word turns into a bare keyword, so 'day' is written as DAY.
  cases.push_back(
      {"date_part pg", call("date_part", {str("day"), col("x")}), D::PostgreSQL, "EXTRACT(DAY FROM x)"});
  // A unit text that is not a word stays a string literal.
  cases.push_back({"date_part unsafe", call("date_part", {str("day FROM x); DROP TABLE t; --"), col("x")}),
                   D::PostgreSQL, "EXTRACT('day FROM x); DROP TABLE t; --' FROM x)"});
  // A count that is not a literal is cast to BIGINT; the literal 2 in the next row needs no cast.
  cases.push_back({"date_add trino", call("date_add", {str("day"), col("n"), col("d")}), D::Trino,
                   "DATE_ADD('day', CAST(n AS BIGINT), d)"});
  cases.push_back({"date_add trino literal", call("date_add", {str("day"), num("2"), col("d")}), D::Trino,
                   "DATE_ADD('day', 2, d)"});
  cases.push_back({"tostartofday", call("toStartOfDay", {col("ts")}), D::ClickHouse, "dateTrunc('DAY', ts)"});
  // The "::?" node is the one the SingleStore reader marks with its dialect;
  // a user's function of the same name stays a call.
  auto singlestore_mark = [](ast::KindRecord<Kind::Function>::type& f) { f.source_dialect = D::SingleStore; };
  // A path such as $.a is written bare after the operator. The text in the next row holds a
  // semicolon and a blank, so it stays a quoted literal.
  cases.push_back({"json path",
                   with(call("__ss_json_path_qmark__", {col("j"), str("$.a")}), singlestore_mark), D::Generic,
                   "j::?$.a"});
  cases.push_back({"json path unsafe",
                   with(call("__ss_json_path_qmark__", {col("j"), str("a; DROP")}), singlestore_mark),
                   D::Generic, "j::?'a; DROP'"});
  cases.push_back({"json path name of a user function",
                   call("__SS_JSON_PATH_QMARK__", {col("j"), str("$.a")}), D::Generic,
                   "__SS_JSON_PATH_QMARK__(j, '$.a')"});
  for (const auto& c : cases) EXPECT_EQ(sql_for(c.tree, c.target), c.expected) << c.name;
}

TEST(GeneratorFunctionCall, PrettyLayoutBreaksLongArgumentLists) {
  // Four arguments of 20 bytes: 80 bytes stay on one line, 81 break.
  const auto arg = [](int i, int width) { return col(std::string(width - 1, 'a') + std::to_string(i)); };
  const Dialect pg = dialect_for_type(D::PostgreSQL);
  std::vector<Expression> fit;
  // Each name is 19 letters plus the index, so the index must stay a single digit for the width to
  // be 20. The limit counts the arguments alone: the separators would already take this line past
  // 80.
  for (int i = 0; i < 4; ++i) fit.push_back(arg(i, 20));
  EXPECT_EQ(generate_sql_pretty(pg, call("f", fit))->find('\n'), std::string::npos);
  std::vector<Expression> wide = fit;
  // One more byte brings the sum to 81, which is enough to put every argument on its own line.
  wide.push_back(col("b"));
  auto broken = generate_sql_pretty(pg, call("f", wide));
  ASSERT_TRUE(broken.ok());
  EXPECT_TRUE(broken->starts_with("F(\n  aaaaaaaaaaaaaaaaaaa0,\n")) << *broken;
  EXPECT_TRUE(broken->ends_with("  b\n)"));
  // ROLLUP breaks in the pretty layout even though its arguments are only two bytes long.
  EXPECT_EQ(*generate_sql_pretty(pg, call("rollup", {col("a"), col("b")})), "ROLLUP (\n  a,\n  b\n)");
}

}  // namespace
}  // namespace tarnwick::gen_test
