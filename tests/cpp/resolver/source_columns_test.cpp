// The column lists of a scope's sources, as the resolver gives them.
#include "resolver/source_columns.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/parse.h"
#include "resolver/map_schema.h"
#include "resolver/resolver.h"
#include "scope/build.h"

namespace tarnwick {
namespace {

using D = DialectType;
using Names = std::vector<std::string>;

using test_support::MapSchema;

// Checks which column names a scope's source offers, for tables, subqueries, CTEs, VALUES lists,
// table functions and pivots. The table-driven tests go through expect_source_columns, which
// parses a statement, builds its scope and asks a fresh Resolver for one source. Other tests call
// the helpers beneath the resolver with hand-built nodes, to reach single rules and error results.
// The difference to keep in mind is that an empty list means no names are known, while a
// ResolverError means that the request itself failed.
const MapSchema& schema() {
  static const MapSchema s(
      MapSchema::Tables{{"t", {"a", "b"}}, {"db.u", {"x", "y"}}, {"p", {"id", "k", "v"}}});
  return s;
}

// A parse failure is recorded and the scope is then built from an empty Expression, so a failed
// result is not dereferenced and the test can go on.
Scope scope_of(const std::string& sql, D dialect) {
  auto r = parse_one_sql(sql, dialect);
  EXPECT_TRUE(r.ok()) << sql;
  return build_query_scope(build_scope(r.ok() ? *r : Expression()));
}

// The source is named as the scope knows it: by its alias if it has one, as "z" for "db.u AS z".
// The columns are compared in order.
struct Case {
  const char* sql;
  D dialect;
  const char* source;
  Names columns;
};

// Each case's source, resolved in the scope of its statement, has exactly
// the expected columns.
void expect_source_columns(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    const Scope scope = scope_of(c.sql, c.dialect);
    // A new Resolver for each case, so that no column list cached for one statement can answer for
    // another.
    Resolver resolver(scope, schema(), c.dialect);
    auto columns = resolver.get_source_columns(c.source);
    // A failure leaves this helper at once, so the cases after it are not run, and the std::get
    // below is reached only with a ColumnList. The error text is read only on failure, when the
    // variant does not hold a ColumnList.
    ASSERT_TRUE(std::holds_alternative<ColumnList>(columns))
        << resolver_error_text(std::get<ResolverError>(columns));
    EXPECT_EQ(std::get<ColumnList>(columns), c.columns);
  }
}

TEST(SourceColumns, ByKindOfSource) {
  // A projection without a name is dropped, not given a placeholder: "a, b + 1, c AS d, *" gives
  // a, d, *. An alias list renames from the left and may be shorter than the columns, so s(x) over
  // p, q gives x, q. Over two unnamed literals s(p) gives nothing, as there is no name to replace.
  // A table absent from the schema gives an empty list and no error, and a UNION takes its names
  // from the left side.
  const std::vector<Case> cases = {
      {"SELECT * FROM t", D::Generic, "t", {"a", "b"}},
      {"SELECT * FROM db.u AS z", D::Generic, "z", {"x", "y"}},
      {"SELECT * FROM missing", D::Generic, "missing", {}},
      {"SELECT * FROM (SELECT a, b + 1, c AS d, * FROM t) AS s", D::Generic, "s", {"a", "d", "*"}},
      {"SELECT * FROM (SELECT 1 AS p, 2 AS q) AS s(x)", D::PostgreSQL, "s", {"x", "q"}},
      {"SELECT * FROM (SELECT 1, 2) AS s(p)", D::PostgreSQL, "s", {}},
      {"SELECT * FROM (SELECT a FROM t UNION SELECT x FROM db.u) AS s", D::Generic, "s", {"a"}},
      {"SELECT * FROM (VALUES (1, 2), (3, 4)) AS v(x)", D::PostgreSQL, "v", {"x", "column2"}},
      {"SELECT * FROM (VALUES (1, 2), (3, 4)) AS v(x)", D::Snowflake, "v", {"x", "COLUMN2"}},
      // Read as a subquery over the VALUES list: outside postgresql and
      // snowflake the list itself names no columns, so none are known.
      {"SELECT * FROM (VALUES (1, 2), (3, 4)) AS v(x)", D::DuckDB, "v", {}},
      {"WITH c AS (SELECT a AS n FROM t) SELECT * FROM c", D::Generic, "c", {"n"}},
      {"WITH c(m) AS (SELECT a AS n FROM t) SELECT * FROM c AS w", D::Generic, "w", {"m"}},
      {"SELECT * FROM UNNEST(arr) AS u WITH OFFSET AS o", D::BigQuery, "u", {"u", "o"}},
      {"SELECT * FROM t, LATERAL FLATTEN(input => t.a) AS f",
       D::Snowflake,
       "f",
       {"seq", "key", "path", "index", "value", "this"}},
      {"SELECT * FROM t, LATERAL Flatten(input => t.a) AS f",
       D::Snowflake,
       "f",
       {"seq", "key", "path", "index", "value", "this"}},
      {"SELECT * FROM t LATERAL VIEW EXPLODE(a) e AS x, y", D::Hive, "e", {"x", "y"}},
  };
  expect_source_columns(cases);
}

TEST(SourceColumns, ValuesNames) {
  ast::Values values;
  values.expressions.resize(2);
  for (auto& row : values.expressions) {
    // Each of the two rows gets two expressions; the width of a row, not the number of rows, sets
    // how many columns there are.
    row.expressions = parse_one_sql("SELECT 1, 2", D::Generic)->get<Kind::Select>().expressions;
  }
  // One alias for two columns, so the second name shows the dialect's rule: PostgreSQL adds
  // column2, Snowflake COLUMN2, and DuckDB adds none and returns just x.
  values.column_aliases = {ast::Identifier{"x", false, {}, {}}};
  EXPECT_EQ(values_column_names(values, D::PostgreSQL), (Names{"x", "column2"}));
  EXPECT_EQ(values_column_names(values, D::Snowflake), (Names{"x", "COLUMN2"}));
  EXPECT_EQ(values_column_names(values, D::DuckDB), (Names{"x"}));
  values.column_aliases.push_back(ast::Identifier{"y", false, {}, {}});
  values.column_aliases.push_back(ast::Identifier{"z", false, {}, {}});  // beyond the row: ignored
  EXPECT_EQ(values_column_names(values, D::PostgreSQL), (Names{"x", "y"}));
  // With no rows there is no width to count, so no default names are made up.
  EXPECT_TRUE(values_column_names(ast::Values{}, D::PostgreSQL).empty());
}

TEST(SourceColumns, PivotAndUnpivot) {
  // Table p has id, k and v. PIVOT uses up k and v, so id stays and one column follows for each
  // pair of IN value and aggregate. A lone aggregate without an alias gives the bare value, "a";
  // an alias is appended, "a_s"; and several without aliases append their text, "a_sum(v)". The
  // values form the outer loop: a_s, a_c, b_s, b_c. UNPIVOT folds k and v into the pair name, val.
  // If the columns of the pivoted table are unknown, the result is empty and not just the pivot
  // columns.
  const std::vector<Case> cases = {
      {"SELECT * FROM p PIVOT(SUM(v) FOR k IN ('a', 'b')) AS pv", D::Snowflake, "pv", {"id", "a", "b"}},
      {"SELECT * FROM p PIVOT(SUM(v) AS s, COUNT(v) AS c FOR k IN ('a', 'b')) AS pv",
       D::Snowflake,
       "pv",
       {"id", "a_s", "a_c", "b_s", "b_c"}},
      {"SELECT * FROM p PIVOT(SUM(v) AS s, COUNT(*) AS c FOR k IN ('a', 'b')) AS pv",
       D::Snowflake,
       "pv",
       {"id", "a_s", "a_c", "b_s", "b_c"}},
      {"SELECT * FROM p PIVOT(SUM(v), COUNT(v) FOR k IN ('a')) AS pv",
       D::Snowflake,
       "pv",
       {"id", "a_sum(v)", "a_count(v)"}},
      {"SELECT * FROM p PIVOT(SUM(v) AS s FOR k IN (1, 2)) AS pv", D::Snowflake, "pv", {"id", "1_s", "2_s"}},
      {"SELECT * FROM missing PIVOT(SUM(v) FOR k IN ('a')) AS pv", D::Snowflake, "pv", {}},
      {"SELECT * FROM p UNPIVOT(val FOR name IN (k, v)) AS up", D::Snowflake, "up", {"id", "name", "val"}},
  };
  expect_source_columns(cases);
}

TEST(SourceColumns, ErrorsAndCaching) {
  const Scope scope = scope_of("SELECT * FROM t, (SELECT a FROM t) AS s", D::Generic);
  const MapSchema counting(MapSchema::Tables{{"t", {"a", "b"}}});
  Resolver resolver(scope, counting, D::Generic);
  // "nope" is no source of the scope, which is an error. A source that is in the scope but missing
  // from the schema would give an empty list.
  EXPECT_EQ(std::get<ResolverError>(resolver.get_source_columns("nope")),
            (ResolverError{ResolverErrorKind::UnknownTable, "nope", {}}));
  EXPECT_EQ(std::get<ColumnList>(resolver.get_source_columns("t")), (Names{"a", "b"}));
  EXPECT_EQ(std::get<ColumnList>(resolver.get_source_columns("t")), (Names{"a", "b"}));
  EXPECT_EQ(counting.lookups, 1);  // the second answer came from the cache

  // A set operation whose left side is a VALUES list has no readable names.
  ast::Union setop;
  ast::Values values;
  values.expressions.emplace_back();
  values.expressions[0].expressions.push_back(
      parse_one_sql("SELECT 1", D::Generic)->get<Kind::Select>().expressions[0]);
  // The VALUES node is the left operand itself, with no SELECT around it to supply output names.
  setop.left = Expression::make<Kind::Values>(values);
  setop.right = *parse_one_sql("SELECT 2", D::Generic);
  const Expression query = Expression::make<Kind::Union>(setop);
  const auto failed = set_operation_output_names(resolver, query);
  ASSERT_TRUE(std::holds_alternative<ResolverError>(failed));
  EXPECT_EQ(std::get<ResolverError>(failed).kind, ResolverErrorKind::UnknownSetOperation);
  // The same query through expression_source_columns: the error is turned into an empty list, so a
  // caller that needs the reason has to use set_operation_output_names.
  EXPECT_TRUE(expression_source_columns(resolver, query).empty());

  // The columns of a set operation aligned by name are not taken from its
  // left side.
  auto by_name =
      parse_one_sql("SELECT * FROM (SELECT a FROM t UNION BY NAME SELECT b, a FROM t) AS s", D::DuckDB);
  ASSERT_TRUE(by_name.ok());
  const Scope by_name_scope = build_query_scope(build_scope(*by_name));
  Resolver by_name_resolver(by_name_scope, schema(), D::DuckDB);
  // Both sides have readable names, yet the list stays empty: with BY NAME the left side's "a"
  // alone would leave out "b".
  EXPECT_EQ(std::get<ColumnList>(by_name_resolver.get_source_columns("s")), Names{});
  // The source holds the Subquery wrapper; the set operation is the query inside it.
  const auto& union_node = by_name_scope.sources.find("s")->expression.get<Kind::Subquery>().this_;
  const auto aligned = set_operation_output_names(by_name_resolver, union_node);
  ASSERT_TRUE(std::holds_alternative<ResolverError>(aligned));
  EXPECT_EQ(resolver_error_text(std::get<ResolverError>(aligned)),
            "Invalid set operation: query output columns cannot be determined statically");
  // Unlike expression_source_columns, source_value_columns passes the error on for a derived
  // source.
  EXPECT_TRUE(std::holds_alternative<ResolverError>(source_value_columns(
      resolver, ScopeSource{query, std::nullopt, std::nullopt, true, SourceKind::Derived})));
}

// The second text field matters for AmbiguousColumn, where it lists the sources. The other kinds
// are given it empty and print just the name.
TEST(SourceColumns, ErrorTexts) {
  EXPECT_EQ(resolver_error_text({ResolverErrorKind::UnknownTable, "t", {}}), "Unknown table: t");
  EXPECT_EQ(resolver_error_text({ResolverErrorKind::AmbiguousColumn, "c", "a, b"}),
            "Ambiguous column: c appears in multiple sources: a, b");
  EXPECT_EQ(resolver_error_text({ResolverErrorKind::ColumnNotFound, "c", {}}), "Column not found: c");
  EXPECT_EQ(resolver_error_text({ResolverErrorKind::UnknownSetOperation, "x", {}}),
            "Unknown set operation: x");
  EXPECT_EQ(resolver_error_text({ResolverErrorKind::InvalidSetOperation, "y", {}}),
            "Invalid set operation: y");
}

}  // namespace
}  // namespace tarnwick
