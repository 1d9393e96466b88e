// Cross-dialect normalization: the routing of the nodes the category
// normalizers will see, by the rule each reaches for a pair of dialects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "entries/entries.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/generator.h"
#include "normalization/aggregates.h"
#include "normalization/categories.h"
#include "normalization/collections.h"
#include "normalization/normalize.h"
#include "normalization/pair_rules.h"
#include "normalization/routing.h"
#include "normalization/scalar_dispatch.h"
#include "normalization/temporal.h"
#include "parser/parse.h"
#include "support/support.h"
#include "tree/budget.h"

namespace tarnwick {
namespace {

using test_support::parse_expr;

using D = DialectType;
using L = ErrorLevel;

// ------------------------------------------------------------ routing

struct RouteCase {
  // Ends up as the last part of the test's name, through the lambda passed to
  // INSTANTIATE_TEST_SUITE_P, so it may hold letters, digits and underscores and nothing else, and
  // no two rows of a table may share it: GoogleTest aborts at registration on a bad or repeated
  // name. The row nvl2_three runs as Normalization/Routes.ReachTheNamedRule/nvl2_three.
  const char* name;
  // One expression in the syntax of the read dialect. The number and the kind of its operands are
  // part of the case: nvl2(a, b, c) from Generic to DuckDB reaches scalar.nvl2, while nvl2(a) for
  // the same pair reaches none.
  const char* sql;
  // Used twice: the text is parsed in this dialect, and it is the source side of the pair when the
  // node is routed. The same text can route differently by it: div(7, 2) written for SQLite
  // reaches operator.div_function when read from PostgreSQL and none when read from Generic.
  D read;
  // The target side of the pair. No SQL is generated in it; it steers the route and the list of
  // rules and nothing more. STDDEV(x) from Generic reaches aggregate.stddev_to_stddev_samp for
  // ClickHouse and none for DuckDB.
  D write;
  // The full name as route_name spells it: the category's prefix, a dot and the rule. The word
  // none, without a dot, is an expectation in its own right and marks where a rule must not apply:
  // from MySQL to PostgreSQL a / b reaches operator.null_on_zero_division, but a / NULLIF(b, 0)
  // has its guard already and must give none.
  const char* rule;
};
// GoogleTest finds this overload by argument-dependent lookup when it prints a parameter, so it
// has to stay in the namespace of RouteCase. Without it the struct would be dumped as raw bytes,
// mostly pointer values that say nothing about the row that failed.
void PrintTo(const RouteCase& c, std::ostream* os) { *os << c.name; }

// Holds no state; it exists to bind the parameter type to the suite. The plain TEST cases named
// Routes below do not derive from it, as TEST uses ::testing::Test. They run as Routes.*, while
// the rows run as Normalization/Routes.*, so a filter of Routes.* picks the plain tests and leaves
// the rows out.
class Routes : public ::testing::TestWithParam<RouteCase> {};

// Parses the row's text, routes the root node of the result and compares the rule's name. Nothing
// is rewritten, so a pass shows that the right rule is chosen for the node and says nothing about
// the SQL which that rule produces. For nvl2_three the text is parsed as Generic, routed for
// DuckDB and must come back as scalar.nvl2.
TEST_P(Routes, ReachTheNamedRule) {
  const RouteCase& c = GetParam();
  auto e = parse_expr(c.sql, c.read);
  // Has to be an ASSERT: it leaves the test body when parsing failed, before the result is
  // dereferenced for route. The parser's message goes into the failure, and the other rows still
  // run because each is a test of its own.
  ASSERT_TRUE(e.ok()) << e.error().to_string();
  // The read dialect comes before the write dialect. Both have the same type, so swapping them
  // would still compile and would route the reverse pair.
  const NormalizationContext context{false, c.read, c.write, nullptr};
  // Only the root is routed here, so a rule meant for an inner node cannot satisfy a row.
  // JSON_UNQUOTE(JSON_EXTRACT(j, '$.a')) is judged as the outer call and must reach
  // scalar.unquote_of_extract, whatever the inner call would reach alone.
  const Route r = route(*e, context);
  // An EXPECT and not an ASSERT, so the check of the pair's list below still runs after a mismatch
  // and both results are reported together.
  EXPECT_EQ(route_name(r), c.rule);
  // A rule a row reaches is one the pair's list names.
  if (r.category != Category::None) {
    // The route comes from a node, the list from the two dialects alone, and this row ties the two
    // answers together. ReachEveryRuleOrListItAsPending reads the lists and routes no SQL, so it
    // relies on them agreeing with what route does. A node without a category is left out, since
    // none is not a rule that a list could hold.
    const std::vector<std::string> listed = normalization_rules_of_pair(c.read, c.write);
    // Looks for the name the row expects and not for the one that was reached. When the comparison
    // above has failed, this tells whether the expected rule is at least listed for the pair: if
    // it is, the pair is admitted and the form of the node is the place to look.
    EXPECT_NE(std::find(listed.begin(), listed.end(), c.rule), listed.end()) << c.rule;
  }
}

// Each rule of a category table has its own name under its category's
// prefix: the planned rules and messages tell the rules apart.
TEST(Routes, NameEveryRuleOnce) {
  // One vector takes the names of all eight categories, so a clash between two categories would
  // show up as well as one within a table. It is a vector and not a set because a set would drop a
  // repeated name silently, and the repeat is what the test looks for.
  std::vector<std::string> names;
  // The four loops with a count function walk the codes from 0 to count - 1 and do not stop early.
  // An unnamed code inside a table therefore fails the prefix check instead of ending the walk.
  for (std::size_t i = 0; i < scalar_rule_count(); ++i) {
    // The cast is written out because braces refuse an implicit narrowing from std::size_t. Scalar
    // codes take sixteen bits, so code 256 stays apart from code 0; cut to eight bits it would
    // wrap to 0 and give the first name a second time.
    names.push_back(route_name({Category::Scalar, static_cast<std::uint16_t>(i)}));
    // Checks the name just added. The prefix carries its dot, so a name that merely begins with
    // the same letters does not pass, and the message prints what route_name gave instead.
    EXPECT_TRUE(names.back().starts_with("scalar.")) << names.back();
  }
  for (std::size_t i = 0; i < temporal_rule_count(); ++i) {
    // Eight bits hold the codes 0 to 255. Should this table outgrow them, code 256 would wrap to 0
    // and the first name would turn up twice, which the duplicate check at the end reports. The
    // aggregate and collection loops work the same way.
    names.push_back(route_name({Category::Temporal, static_cast<std::uint8_t>(i)}));
    EXPECT_TRUE(names.back().starts_with("temporal.")) << names.back();
  }
  for (std::size_t i = 0; i < aggregate_action_count(); ++i) {
    names.push_back(route_name({Category::Aggregate, static_cast<std::uint8_t>(i)}));
    EXPECT_TRUE(names.back().starts_with("aggregate.")) << names.back();
  }
  for (std::size_t i = 0; i < collection_action_count(); ++i) {
    names.push_back(route_name({Category::Collection, static_cast<std::uint8_t>(i)}));
    EXPECT_TRUE(names.back().starts_with("collection.")) << names.back();
  }
  // For the categories whose codes are walked here without a count function. It finds the end by
  // asking for names until one comes back without the category's prefix, and it appends to the
  // shared vector through the captured reference.
  const auto add_named = [&names](Category category, std::string_view prefix) {
    // The limit matches the eight-bit cast below: 255 is the last code that it can carry. One step
    // further would wrap to code 0 and add the first name again, which would look like a
    // duplicate.
    for (std::size_t i = 0; i < 256; ++i) {
      // Not const, so that the string can be moved into the vector once the prefix has been
      // checked.
      std::string name = route_name({category, static_cast<std::uint8_t>(i)});
      // The first code without the prefix ends the walk, so the codes of a category must run from
      // 0 without gaps. An unnamed code in the middle would hide the names after it from the
      // duplicate check, which is why fixed codes are compared with their names further down.
      if (!name.starts_with(prefix)) break;
      names.push_back(std::move(name));
    }
  };
  add_named(Category::Json, "json.");
  add_named(Category::Operator, "operator.");
  add_named(Category::Type, "type.");
  add_named(Category::Statement, "statement.");
  // Every action of these enums has its name: the first unnamed code is past
  // the last action.
  EXPECT_EQ(route_name({Category::Operator, 0}), "operator.iff_division_branch");
  // Pins the number together with the name. An action inserted before this one moves it to another
  // code and fails here, and so does an earlier action removed; one appended after it does not.
  // Codes 14 of the type category and 9 of the statement category are held in the same way, and
  // the numbers must be updated when an enum is reordered.
  EXPECT_EQ(route_name({Category::Operator, 31}), "operator.infinity_on_zero_division");
  EXPECT_EQ(route_name({Category::Type, 14}), "type.integer_cast_words");
  EXPECT_EQ(route_name({Category::Statement, 9}), "statement.like_as_source_table");
  std::vector<std::string> sorted = names;
  // std::adjacent_find compares neighbours and nothing else, so equal names have to be brought
  // together first. In the order of collection, a name used by a scalar rule and again by a
  // statement rule would lie far apart and go unnoticed.
  std::sort(sorted.begin(), sorted.end());
  // The end iterator means that no two neighbours are equal. The names are not printed on failure,
  // so sort out the repeated one from the rule tables.
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a name is used twice";
}

// Every rule of every category is reached: a routing row gives its route for
// some pair of dialects, or the rule waits in the short list below with the
// reason, and leaves it once a row reaches it. A routing row whose code
// names no rule of its category is listed under a name without a category
// prefix ("A 40"), which fails here too.
TEST(Routes, ReachEveryRuleOrListItAsPending) {
  // Rule name -> why no routing row reaches it yet.
  const std::map<std::string_view, std::string_view> pending = {};
  // The union of the lists over the pairs of dialects. Being listed for a single pair is enough
  // for a rule to count as reached, and the set absorbs the many pairs that list the same rule.
  std::set<std::string> reached;
  // Kept apart from reached because these names belong to no category. The scan by category
  // further down would never meet them, and mixing them in would blur what reached stands for.
  std::set<std::string> pair_rules;
  // Walks the full square of dialects, including the pairs where source and target are the same.
  // Those count too: ARRAY_LENGTH(x) from DuckDB to DuckDB is expected to reach
  // collection.array_length_for_target. The casts take the dialects to be numbered from 0 to
  // kDialectCount - 1 without gaps.
  for (std::size_t r = 0; r < kDialectCount; ++r) {
    for (std::size_t w = 0; w < kDialectCount; ++w) {
      // The list is a temporary that the range-for keeps alive for the whole loop. It is used
      // nowhere else, so its strings can be moved into the set instead of being copied for each
      // pair.
      for (std::string& name : normalization_rules_of_pair(static_cast<D>(r), static_cast<D>(w)))
        reached.insert(std::move(name));
      // The driver's own pair rules are listed by name, each once.
      std::vector<std::string> own = pair_rules_of_pair(static_cast<D>(r), static_cast<D>(w));
      // Sorting comes before the duplicate check, which sees neighbours only, and the order of the
      // list carries no meaning here, so the local vector is sorted in place.
      std::sort(own.begin(), own.end());
      EXPECT_EQ(std::adjacent_find(own.begin(), own.end()), own.end()) << "a pair rule's name is used twice";
      // Must follow the check above: the set swallows repeats, so a name listed twice for a pair
      // could no longer be detected after the insertion. The same name coming from different pairs
      // is expected and is merged here.
      pair_rules.insert(own.begin(), own.end());
    }
  }
  // Guards against empty lists. If pair_rules_of_pair returned nothing for each pair, the
  // duplicate checks above would pass without having compared a single name; one known name shows
  // that the lists are filled.
  EXPECT_TRUE(pair_rules.contains("pair.timestamp_literal"));
  // The dot stands for a resolved name, since a rule's name consists of a prefix, a dot and the
  // rule. The message gives the bare code name but not the pair, because the set has merged the
  // pairs by now.
  for (const std::string& name : reached)
    EXPECT_NE(name.find('.'), std::string::npos) << "a routing row reaches no rule: " << name;
  // The transparent comparator std::less<> lets contains take a std::string_view. The last loop of
  // this test looks up the keys of the pending map that way, and with the default comparator that
  // call would not compile, as a view does not convert to std::string implicitly.
  std::set<std::string, std::less<>> rules;
  // The same eight categories that NameEveryRuleOnce covers. Category::None is left out because it
  // stands for the absence of a rule. A new category has to be added to this list by hand, or its
  // rules are not compared with what the pairs list.
  for (const Category category :
       {Category::Scalar, Category::Temporal, Category::Aggregate, Category::Collection, Category::Json,
        Category::Operator, Category::Type, Category::Statement}) {
    for (std::size_t code = 0; code < 256; ++code) {
      const std::string name = route_name({category, static_cast<std::uint8_t>(code)});
      // A name without a dot marks the end of the category's codes. As in the test above, this
      // rests on codes that start at 0 and have no gaps.
      if (name.find('.') == std::string::npos) break;
      rules.insert(name);
      // The map is keyed by string views, and the std::string converts to one for the lookup
      // without a copy. The keys are meant to be literals, which outlive the map.
      const auto waiting = pending.find(name);
      // A rule has to be in exactly one of two places: the lists of the pairs or the pending map.
      // With the map empty, as it is now, each name that the scan meets takes this branch and must
      // be in reached.
      if (waiting == pending.end()) {
        // Fails for a rule that has a name but no routing row leading to it for any pair. Either
        // its row is absent or the row's dialects admit no pair; a rule added on purpose before
        // its row goes into the pending map with a reason.
        EXPECT_TRUE(reached.contains(name)) << name << ": no routing row reaches it";
      } else {
        // The other direction: once a routing row reaches a rule that is still noted as pending,
        // the entry is out of date and the test fails until it is removed. The message repeats the
        // stored reason, so one can see what had been waited for.
        EXPECT_FALSE(reached.contains(name))
            << name << " is reached now (" << waiting->second << "): take it off the pending list";
      }
    }
  }
  // Shows that the scan found names at all. Were it to stop at the first scalar code, the loop
  // above would have checked nothing in that category and would still have passed.
  EXPECT_TRUE(rules.contains("scalar.nvl2"));
  // Catches a pending entry that is misspelled or whose rule has been renamed or removed. The scan
  // above looks up names that exist, so it would never come across such an entry and the note
  // would linger unnoticed. With an empty map the loop body does not run.
  for (const auto& [name, why] : pending) EXPECT_TRUE(rules.contains(name)) << name << " is no rule";
}

// The list of a pair names each rule once, and only rules whose rows admit
// the pair.
TEST(Routes, ListTheRulesOfThePair) {
  // The list depends on the two dialects alone, so no SQL is parsed in this test. The comparisons
  // below use both sides of a pair: some rules must be missing because of the source and others
  // because of the target.
  const std::vector<std::string> clickhouse = normalization_rules_of_pair(D::Generic, D::ClickHouse);
  // A small membership test that keeps the expectations readable. It takes the name as a view and
  // compares it with the strings directly, and since it captures nothing it can be used with a
  // stored list as well as with one returned by the call in place.
  const auto has = [](const std::vector<std::string>& names, std::string_view name) {
    return std::find(names.begin(), names.end(), name) != names.end();
  };
  // The list must contain what a matching node reaches: the row stddev_clickhouse expects this
  // rule for STDDEV(x) and the same pair.
  EXPECT_TRUE(has(clickhouse, "aggregate.stddev_to_stddev_samp"));
  EXPECT_TRUE(has(clickhouse, "scalar.by_name"));
  // Excluded by the target. The rows above the expectation of this rule, BIT_AND(x) and BIT_XOR(x)
  // written for Snowflake, show where it applies; for ClickHouse it must not be offered.
  EXPECT_FALSE(has(clickhouse, "aggregate.bitwise_agg_to_snowflake"));
  // Excluded by the source. The row bigquery_listed reaches this rule from BigQuery, and the list
  // below for BigQuery as the source must contain it.
  EXPECT_FALSE(has(clickhouse, "scalar.bigquery_call"));
  for (const std::string& name : clickhouse) {
    // The name is taken from the list itself, so the count cannot be 0 and only a repeat can fail.
    // A name listed twice is reported at both of its positions.
    EXPECT_EQ(std::count(clickhouse.begin(), clickhouse.end(), name), 1) << name;
  }
  // DuckDB stays a common target in the routing rows, so what differs here is the source.
  // FARM_FINGERPRINT(x) shows the effect on nodes: from Generic to DuckDB it reaches
  // scalar.by_name, and from BigQuery it reaches none.
  const std::vector<std::string> bigquery = normalization_rules_of_pair(D::BigQuery, D::DuckDB);
  EXPECT_TRUE(has(bigquery, "scalar.bigquery_call"));
  // A BigQuery call goes to BigQuery's rows only.
  EXPECT_FALSE(has(bigquery, "temporal.generic_date_trunc"));
  // The operator, type, statement and JSON rows are listed too.
  const std::vector<std::string> mysql = normalization_rules_of_pair(D::MySQL, D::PostgreSQL);
  // One sample or more from each of the operator, type and JSON categories. No row of the tables
  // below expects operator.explicit_nulls_order or json.extract_to_path_function, so this loop is
  // where these two names are checked for the pair. For a given text another rule may win:
  // JSON_EXTRACT(x, '$.a') from MySQL to PostgreSQL reaches json.mysql_extraction_as_text.
  for (std::string_view rule :
       {"operator.null_on_zero_division", "operator.logical_xor", "operator.explicit_nulls_order",
        "type.char_to_text", "json.extract_to_path_function"}) {
    // The name is streamed into the failure because the line is shared by five rules and would not
    // tell by itself which one is absent.
    EXPECT_TRUE(has(mysql, rule)) << rule;
  }
  // The rows reach this rule for div(7, 2) read from PostgreSQL, with SQLite and MySQL as targets.
  // In this pair PostgreSQL is the target and not the source, so the rule must stay out: the
  // direction of a pair matters.
  EXPECT_FALSE(has(mysql, "operator.div_function"));
  // Together with the next expectation this fixes the source of the rule. The target is PostgreSQL
  // in both, and only T-SQL as the source may bring the rule into the list.
  EXPECT_FALSE(has(mysql, "statement.strip_temp_table_prefix"));
  EXPECT_TRUE(has(normalization_rules_of_pair(D::TSQL, D::PostgreSQL), "statement.strip_temp_table_prefix"));
  // A row whose write side is a field of the target's row is listed where
  // the field is set.
  EXPECT_TRUE(has(normalization_rules_of_pair(D::Snowflake, D::Exasol), "operator.regexp_like_contains"));
  // The counterpart with the same source and another target. The rows regexp_like_call_exasol and
  // regexp_like_call_postgres show the same split on a node: REGEXP_LIKE(s, 'a') from Snowflake
  // reaches this rule for Exasol and scalar.by_name for PostgreSQL.
  EXPECT_FALSE(
      has(normalization_rules_of_pair(D::Snowflake, D::PostgreSQL), "operator.regexp_like_contains"));
}

// Has the same fields as RouteCase but is a type of its own, because its text is parsed as a whole
// statement and not as an expression. The separate type keeps a statement row from being put into
// the table of expressions, where parse_expr would receive it.
struct StatementRouteCase {
  // Follows the rules of RouteCase::name. Uniqueness counts within the statement table, as the two
  // tables belong to different suites.
  const char* name;
  // Exactly one statement in the read dialect; the test stops if the parser returns another
  // number.
  const char* sql;
  D read;
  // For one statement the target alone can change the rule. INSERT IGNORE INTO t VALUES (1) from
  // MySQL reaches statement.ignore_as_do_nothing for PostgreSQL,
  // statement.duplicate_key_as_conflict for DuckDB, and none for MySQL itself.
  D write;
  // Either a name with the statement prefix or none. The latter covers statements that need no
  // rule for the target: ON CONFLICT DO NOTHING from PostgreSQL gives none for SQLite, while for
  // MySQL it reaches statement.conflict_as_duplicate_key.
  const char* rule;
};
// An overload per row type is needed, since the two structs are unrelated and the one for
// RouteCase would not accept this type.
void PrintTo(const StatementRouteCase& c, std::ostream* os) { *os << c.name; }

// A fixture is tied to one parameter type, so the statement rows cannot share Routes. It too holds
// no state.
class StatementRoutes : public ::testing::TestWithParam<StatementRouteCase> {};

// The statement rows see the statement node itself.
TEST_P(StatementRoutes, ReachTheNamedRule) {
  const StatementRouteCase& c = GetParam();
  // parse_sql yields a list of statements, unlike parse_expr, which yields a single node. That is
  // why the size is checked before the first element is taken.
  auto parsed = parse_sql(c.sql, c.read);
  // Ends the test on a parse error, before the arrow operator below reaches into a result that
  // holds no list.
  ASSERT_TRUE(parsed.ok()) << parsed.error().to_string();
  // Protects front(), which is undefined on an empty list, and also rejects a text with a second
  // statement, which would otherwise be ignored without notice.
  ASSERT_EQ(parsed->size(), 1u);
  const NormalizationContext context{false, c.read, c.write, nullptr};
  // Routes the first element in place; the parsed list lives until the end of the test body, so
  // the reference stays valid. For the row drop_temporary_postgres, DROP TABLE #t is read as T-SQL
  // and must give statement.strip_temp_table_prefix, whereas the same text for Fabric must give
  // none.
  EXPECT_EQ(route_name(route(parsed->front(), context)), c.rule);
}

// One array, not a list of arguments: a call of ::testing::Values with
// hundreds of arguments costs the compiler far more than the cases.
const StatementRouteCase kStatementRouteCases[] = {
    StatementRouteCase{"drop_temporary_postgres", "DROP TABLE #t", D::TSQL, D::PostgreSQL,
                       "statement.strip_temp_table_prefix"},
    StatementRouteCase{"drop_temporary_fabric", "DROP TABLE #t", D::TSQL, D::Fabric, "none"},
    StatementRouteCase{"create_like_duckdb", "CREATE TABLE t (LIKE s)", D::PostgreSQL, D::DuckDB,
                       "statement.like_as_select_limit_zero"},
    StatementRouteCase{"create_like_tsql", "CREATE TABLE t (LIKE s)", D::PostgreSQL, D::TSQL,
                       "statement.like_select_top_zero_into"},
    StatementRouteCase{"create_like_mysql", "CREATE TABLE t (LIKE s)", D::PostgreSQL, D::MySQL, "none"},
    StatementRouteCase{"set_duckdb", "SET x = 1", D::MySQL, D::DuckDB, "statement.set_variable_kind"},
    StatementRouteCase{"set_names_duckdb", "SET NAMES utf8", D::MySQL, D::DuckDB, "none"},
    StatementRouteCase{"insert_ignore_postgres", "INSERT IGNORE INTO t VALUES (1)", D::MySQL, D::PostgreSQL,
                       "statement.ignore_as_do_nothing"},
    StatementRouteCase{"insert_ignore_duckdb", "INSERT IGNORE INTO t VALUES (1)", D::MySQL, D::DuckDB,
                       "statement.duplicate_key_as_conflict"},
    StatementRouteCase{"duplicate_key_sqlite", "INSERT INTO t (k) VALUES (1) ON DUPLICATE KEY UPDATE k = 2",
                       D::MySQL, D::SQLite, "statement.duplicate_key_as_conflict"},
    StatementRouteCase{"insert_ignore_mysql", "INSERT IGNORE INTO t VALUES (1)", D::MySQL, D::MySQL, "none"},
    StatementRouteCase{"conflict_update_mysql",
                       "INSERT INTO t (k) VALUES (1) ON CONFLICT (k) DO UPDATE SET k = EXCLUDED.k",
                       D::PostgreSQL, D::MySQL, "statement.conflict_as_duplicate_key"},
    StatementRouteCase{"conflict_nothing_mysql", "INSERT INTO t VALUES (1) ON CONFLICT DO NOTHING",
                       D::PostgreSQL, D::MySQL, "statement.conflict_as_duplicate_key"},
    StatementRouteCase{"conflict_nothing_sqlite", "INSERT INTO t VALUES (1) ON CONFLICT DO NOTHING",
                       D::PostgreSQL, D::SQLite, "none"},
    StatementRouteCase{"replace_duckdb", "REPLACE INTO t (k) VALUES (1)", D::MySQL, D::DuckDB,
                       "statement.replace_as_insert_or_replace"},
    StatementRouteCase{"replace_sqlite", "REPLACE INTO t VALUES (1)", D::MySQL, D::SQLite, "none"},
};

// TEST_P alone only defines the pattern; this line creates one test per row of the array. The
// lambda replaces the running index in the test's name with the row's own name, so inserting a row
// does not rename those after it, and a single case can be run as
// Normalization/StatementRoutes.ReachTheNamedRule/set_duckdb.
INSTANTIATE_TEST_SUITE_P(Normalization, StatementRoutes, ::testing::ValuesIn(kStatementRouteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Rows often come in groups that differ in one respect, to mark where a rule begins and ends. It
// may be the target, the source, the number of operands, or a literal against a column. From
// DuckDB to SQLite, x / 0 and x / y reach operator.infinity_product_on_zero_division, as the
// divisor is or may be zero, while x / 2 reaches operator.null_on_zero_division. From MySQL to
// PostgreSQL, CONCAT(a, b, c) has a rule of its own and CONCAT(a, b) goes to scalar.by_name. When
// a rule is narrowed or widened, change its neighbours here as well.
const RouteCase kRouteCases[] = {
    RouteCase{"nvl2_three", "nvl2(a, b, c)", D::Generic, D::DuckDB, "scalar.nvl2"},
    RouteCase{"round_even_duckdb", "round_even(x, 2)", D::DuckDB, D::PostgreSQL,
              "scalar.round_even_of_duckdb"},
    RouteCase{"nvl2_one", "nvl2(a)", D::Generic, D::DuckDB, "none"},
    RouteCase{"pattern_substring_duckdb", "SUBSTRING(s, 'a+')", D::PostgreSQL, D::DuckDB,
              "scalar.pattern_substring"},
    RouteCase{"pattern_substring_presto", "SUBSTRING(s FROM 'a+')", D::PostgreSQL, D::Presto,
              "scalar.pattern_substring"},
    RouteCase{"pattern_substring_sqlite", "SUBSTRING(s, 'a+')", D::PostgreSQL, D::SQLite, "none"},
    RouteCase{"pattern_substring_of_position", "SUBSTRING(s, 2)", D::PostgreSQL, D::DuckDB, "none"},
    RouteCase{"named_struct_trino", "named_struct('a', 1)", D::Spark, D::Trino,
              "collection.struct_constructor_call_for_target"},
    RouteCase{"named_struct_databricks", "named_struct('a', 1)", D::Spark, D::Databricks, "none"},
    RouteCase{"struct_pack_spark", "struct_pack(a := 1)", D::DuckDB, D::Spark,
              "collection.struct_constructor_call_for_target"},
    RouteCase{"trunc_month_trino", "trunc(d, 'MONTH')", D::Snowflake, D::Trino, "temporal.trunc_with_unit"},
    RouteCase{"trunc_digits", "trunc(x, 2)", D::Snowflake, D::Trino, "scalar.by_name"},
    RouteCase{"bigquery_unlisted", "FARM_FINGERPRINT(x)", D::BigQuery, D::DuckDB, "none"},
    RouteCase{"general_listed", "FARM_FINGERPRINT(x)", D::Generic, D::DuckDB, "scalar.by_name"},
    RouteCase{"bigquery_listed", "TIMESTAMP_ADD(x, INTERVAL 1 DAY)", D::BigQuery, D::DuckDB,
              "scalar.bigquery_call"},
    RouteCase{"date_trunc_any_case", "date_trunc('day', x)", D::Generic, D::MySQL,
              "temporal.generic_date_trunc"},
    RouteCase{"not_a_listed_name", "Date_Trunc2(x)", D::Generic, D::MySQL, "none"},
    RouteCase{"div_operator", "div(7, 2)", D::PostgreSQL, D::SQLite, "operator.div_function"},
    RouteCase{"div_operator_mysql", "div(7, 2)", D::PostgreSQL, D::MySQL, "operator.div_function"},
    RouteCase{"div_operator_from_generic", "div(7, 2)", D::Generic, D::SQLite, "none"},
    RouteCase{"regexp_count_operator", "REGEXP_COUNT(s, 'a')", D::Snowflake, D::DuckDB,
              "operator.regexp_count"},
    RouteCase{"regexp_replace_occurrence", "REGEXP_REPLACE(s, 'a', 'b', 1, 2)", D::Snowflake, D::DuckDB,
              "operator.regexp_replace_occurrence"},
    RouteCase{"regexp_replace_text_flags", "REGEXP_REPLACE(s, 'a', 'b', 'i')", D::Snowflake, D::DuckDB,
              "none"},
    RouteCase{"regexp_replace_position", "REGEXP_REPLACE(s, 'a', 'b', 2)", D::Snowflake, D::DuckDB,
              "operator.regexp_replace_drop_position"},
    RouteCase{"regexp_replace_lambda", "REGEXP_REPLACE(s, 'a', x -> x)", D::Trino, D::DuckDB, "none"},
    RouteCase{"regexp_substr_six", "REGEXP_SUBSTR(s, 'a', 1, 1, 'e', 0)", D::Snowflake, D::Snowflake,
              "operator.regexp_substr_group_zero"},
    // The search widened to the whole text is a field of the target's row.
    RouteCase{"regexp_like_call_exasol", "REGEXP_LIKE(s, 'a')", D::Snowflake, D::Exasol,
              "operator.regexp_like_contains"},
    RouteCase{"regexp_like_call_postgres", "REGEXP_LIKE(s, 'a')", D::Snowflake, D::PostgreSQL,
              "scalar.by_name"},
    RouteCase{"regexp_match_exasol", "s ~ 'a'", D::PostgreSQL, D::Exasol, "operator.regexp_like_contains"},
    RouteCase{"regexp_match_duckdb", "s ~ 'a'", D::PostgreSQL, D::DuckDB, "operator.regexp_like_matches"},
    RouteCase{"regexp_match_tsql", "s ~ 'a'", D::PostgreSQL, D::TSQL, "operator.regexp_patindex"},
    RouteCase{"xor_operator", "a XOR b", D::MySQL, D::PostgreSQL, "operator.logical_xor"},
    RouteCase{"division_mysql_postgres", "a / b", D::MySQL, D::PostgreSQL, "operator.null_on_zero_division"},
    RouteCase{"division_mysql_fabric", "a / b", D::MySQL, D::Fabric, "operator.null_on_zero_division"},
    RouteCase{"division_guarded", "a / NULLIF(b, 0)", D::MySQL, D::PostgreSQL, "none"},
    RouteCase{"division_duckdb_postgres", "a / b", D::DuckDB, D::PostgreSQL,
              "operator.infinity_on_zero_division"},
    RouteCase{"division_tsql_clickhouse", "a / b", D::TSQL, D::ClickHouse, "operator.clickhouse_division"},
    // Every reader whose `/` of integers truncates, by its row.
    RouteCase{"division_sqlite_clickhouse", "7 / 2", D::SQLite, D::ClickHouse,
              "operator.clickhouse_division"},
    RouteCase{"division_trino_clickhouse", "7 / 2", D::Trino, D::ClickHouse, "operator.clickhouse_division"},
    RouteCase{"division_mysql_clickhouse", "7 / 2", D::MySQL, D::ClickHouse, "none"},
    RouteCase{"moment_days_oracle_postgres", "SYSDATE - 1", D::Oracle, D::PostgreSQL,
              "operator.moment_moved_by_days"},
    RouteCase{"moment_days_oracle_added_first", "2 + DATE '2024-01-01'", D::Oracle, D::MySQL,
              "operator.moment_moved_by_days"},
    RouteCase{"moment_days_oracle_column_left", "d - 1", D::Oracle, D::PostgreSQL, "none"},
    RouteCase{"moment_days_postgres", "CURRENT_DATE - 1", D::PostgreSQL, D::MySQL, "none"},
    RouteCase{"first_value_frame_added", "FIRST_VALUE(x) OVER (ORDER BY y)", D::Snowflake, D::DuckDB,
              "operator.add_default_value_frame"},
    RouteCase{"first_value_respect_sqlite", "FIRST_VALUE(x RESPECT NULLS) OVER (ORDER BY y)", D::Snowflake,
              D::SQLite, "operator.add_default_value_frame"},
    RouteCase{"window_nulls_bigquery", "SUM(x) OVER (ORDER BY y NULLS FIRST)", D::PostgreSQL, D::BigQuery,
              "operator.drop_window_nulls_order"},
    RouteCase{"cast_datetime_bigquery", "CAST(x AS TIMESTAMP)", D::PostgreSQL, D::BigQuery,
              "type.timestamp_to_datetime"},
    // DATETIME for MySQL is a field of its row; StarRocks reads it so.
    RouteCase{"cast_datetime_mysql", "CAST(x AS TIMESTAMP)", D::PostgreSQL, D::MySQL,
              "type.timestamp_to_datetime"},
    RouteCase{"cast_datetime_from_starrocks", "CAST(x AS TIMESTAMP)", D::StarRocks, D::MySQL, "none"},
    RouteCase{"cast_lenient_hive", "CAST(x AS INT)", D::Spark, D::DuckDB, "type.lenient_cast_to_try_cast"},
    RouteCase{"cast_zone_dropped", "CAST(x AS TIMESTAMPTZ)", D::PostgreSQL, D::Spark, "type.drop_time_zone"},
    RouteCase{"cast_char_mysql", "CAST(x AS CHAR)", D::MySQL, D::PostgreSQL, "type.char_to_text"},
    // SIGNED is the source's own word: a target that reads it keeps it.
    RouteCase{"cast_signed_spark", "CAST(x AS SIGNED)", D::MySQL, D::Spark, "type.integer_cast_words"},
    RouteCase{"cast_signed_tidb", "CAST(x AS SIGNED)", D::MySQL, D::TiDB, "none"},
    RouteCase{"cast_signed_from_trino", "CAST(x AS SIGNED)", D::Trino, D::Spark, "none"},
    RouteCase{"cast_decimal_duckdb", "CAST(x AS DECIMAL)", D::DuckDB, D::PostgreSQL,
              "type.duckdb_decimal_default"},
    RouteCase{"date_part_of_text", "YEAR('2024-01-02')", D::Spark, D::PostgreSQL,
              "type.date_part_of_string_literal"},
    RouteCase{"json_extract_tsql", "JSON_EXTRACT(x, '$.a')", D::MySQL, D::TSQL,
              "json.extract_to_sql_server_functions"},
    RouteCase{"json_extract_postgres", "JSON_EXTRACT(x, '$.a')", D::MySQL, D::PostgreSQL,
              "json.mysql_extraction_as_text"},
    RouteCase{"sqlite_extract_value", "JSON_EXTRACT(x, '$.a')", D::SQLite, D::PostgreSQL,
              "json.sqlite_extraction_as_value"},
    RouteCase{"sqlite_labels_mysql", "x -> '$.*'", D::SQLite, D::MySQL, "json.sqlite_path_labels_for_mysql"},
    RouteCase{"sqlite_keys_postgres", "x ->> '$.a'", D::SQLite, D::PostgreSQL,
              "json.sqlite_path_as_postgres_keys"},
    RouteCase{"sqlite_star_label_duckdb", "x -> '$.a.*'", D::SQLite, D::DuckDB,
              "json.sqlite_star_labels_as_pointer"},
    RouteCase{"json_cast_snowflake", "CAST(x AS JSON)", D::DuckDB, D::Snowflake, "json.cast_json_to_variant"},
    RouteCase{"json_text_cast_trino", "CAST('{}' AS JSON)", D::PostgreSQL, D::Trino,
              "json.cast_json_text_to_parse"},
    RouteCase{"xor_mysql_none", "a XOR b", D::MySQL, D::MySQL, "none"},
    RouteCase{"stddev_clickhouse", "STDDEV(x)", D::Generic, D::ClickHouse, "aggregate.stddev_to_stddev_samp"},
    RouteCase{"variance_clickhouse", "VARIANCE(x)", D::Generic, D::ClickHouse,
              "aggregate.variance_to_var_samp"},
    RouteCase{"stddev_elsewhere", "STDDEV(x)", D::Generic, D::DuckDB, "none"},
    RouteCase{"array_length_same", "ARRAY_LENGTH(x)", D::DuckDB, D::DuckDB,
              "collection.array_length_for_target"},
    RouteCase{"months_between", "MONTHS_BETWEEN(a, b)", D::Oracle, D::DuckDB, "temporal.months_between"},
    RouteCase{"months_between_spark", "MONTHS_BETWEEN(a, b)", D::Oracle, D::Spark, "none"},
    RouteCase{"date_diff_boundaries_tidb", "DATEDIFF(DAY, a, b)", D::Snowflake, D::TiDB,
              "temporal.date_diff_boundaries"},
    RouteCase{"date_diff_boundaries_trino", "DATEDIFF(DAY, a, b)", D::Snowflake, D::Trino,
              "temporal.date_diff_boundaries"},
    RouteCase{"date_diff_boundaries_redshift", "DATEDIFF(DAY, a, b)", D::Snowflake, D::Redshift, "none"},
    RouteCase{"date_diff_boundaries_duckdb", "DATEDIFF(DAY, a, b)", D::Snowflake, D::DuckDB,
              "temporal.date_diff_boundaries"},
    RouteCase{"date_diff_boundaries_hive", "DATEDIFF(DAY, a, b)", D::Snowflake, D::Hive,
              "temporal.date_diff_boundaries"},
    RouteCase{"date_diff_boundaries_clickhouse", "DATEDIFF(DAY, a, b)", D::Snowflake, D::ClickHouse, "none"},
    RouteCase{"plain_clock_mysql_spark", "NOW()", D::MySQL, D::Spark, "temporal.clock_without_precision"},
    RouteCase{"plain_clock_postgres_spark", "NOW()", D::PostgreSQL, D::Spark, "none"},
    RouteCase{"bit_and_snowflake", "BIT_AND(x)", D::MySQL, D::Snowflake,
              "aggregate.bitwise_agg_to_snowflake"},
    RouteCase{"bit_xor_snowflake", "BIT_XOR(x)", D::PostgreSQL, D::Snowflake,
              "aggregate.bitwise_agg_to_snowflake"},
    RouteCase{"bit_and_signed_for_mysql", "BIT_AND(x)", D::DuckDB, D::MySQL, "aggregate.bitwise_agg_signed"},
    RouteCase{"bit_or_signed_for_tidb", "BIT_OR(x)", D::PostgreSQL, D::TiDB, "aggregate.bitwise_agg_signed"},
    RouteCase{"bit_xor_between_unsigned", "BIT_XOR(x)", D::MySQL, D::TiDB, "none"},
    RouteCase{"bit_and_starrocks_kept", "BIT_AND(x)", D::PostgreSQL, D::StarRocks, "none"},
    RouteCase{"window_over_plain_bit_and", "BIT_AND(x) OVER (ORDER BY y)", D::PostgreSQL, D::MySQL, "none"},
    RouteCase{"json_valid_trino", "JSON_VALID(x)", D::DuckDB, D::Trino, "json.json_valid_to_is_json"},
    RouteCase{"json_valid_two_arguments", "JSON_VALID(x, y)", D::DuckDB, D::Trino, "none"},
    // Routed by name and left as read: the last step of the driver does not see it.
    RouteCase{"kept_as_read", "TOSTARTOFMONTH(x)", D::Generic, D::DuckDB, "scalar.by_name"},
    RouteCase{"clock_snowflake_clickhouse", "CURRENT_TIMESTAMP()", D::Snowflake, D::ClickHouse,
              "temporal.snowflake_clock_for_clickhouse"},
    RouteCase{"array_agg_filter_snowflake", "ARRAY_AGG(x) FILTER (WHERE x > 1)", D::PostgreSQL, D::Snowflake,
              "aggregate.filter_to_iff"},
    RouteCase{"array_agg_hive", "ARRAY_AGG(x)", D::PostgreSQL, D::Spark,
              "aggregate.array_agg_to_collect_list"},
    RouteCase{"cardinality_duckdb_same", "CARDINALITY(x)", D::DuckDB, D::DuckDB, "none"},
    RouteCase{"cardinality_duckdb_trino", "CARDINALITY(x)", D::DuckDB, D::Trino,
              "collection.array_length_for_target"},
    RouteCase{"bit_or_elsewhere", "BIT_OR(x)", D::MySQL, D::SQLite, "none"},
    RouteCase{"typeof_sqlite_duckdb", "typeof(x)", D::SQLite, D::DuckDB,
              "scalar.storage_class_of_sqlite_by_type_name"},
    RouteCase{"typeof_sqlite_mysql", "typeof(x)", D::SQLite, D::MySQL,
              "scalar.storage_class_of_sqlite_literal"},
    RouteCase{"upper_sqlite_duckdb", "upper(x)", D::SQLite, D::DuckDB, "scalar.ascii_case_by_translate"},
    RouteCase{"lower_sqlite_mysql", "lower(x)", D::SQLite, D::MySQL, "scalar.ascii_case_by_replace"},
    RouteCase{"upper_duckdb_mysql", "upper(x)", D::DuckDB, D::MySQL, "none"},
    RouteCase{"ord_mysql_duckdb", "ORD(s)", D::MySQL, D::DuckDB, "scalar.first_character_bytes"},
    RouteCase{"octet_length_tidb_duckdb", "OCTET_LENGTH(s)", D::TiDB, D::DuckDB,
              "scalar.byte_count_as_strlen"},
    RouteCase{"to_base64_mysql_duckdb", "TO_BASE64(s)", D::MySQL, D::DuckDB, "scalar.base64_in_lines"},
    RouteCase{"ord_duckdb_duckdb", "ORD(s)", D::DuckDB, D::DuckDB, "none"},
    RouteCase{"mod_sqlite_postgres", "mod(x, y)", D::SQLite, D::PostgreSQL,
              "scalar.real_remainder_of_sqlite"},
    RouteCase{"mod_sqlite_duckdb", "mod(x, y)", D::SQLite, D::DuckDB, "none"},
    RouteCase{"blob_literal_sqlite_postgres", "X'00FF'", D::SQLite, D::PostgreSQL,
              "scalar.blob_literal_as_bytea"},
    RouteCase{"text_literal_sqlite_postgres", "'00FF'", D::SQLite, D::PostgreSQL, "none"},
    RouteCase{"hex_sqlite_postgres", "hex(x)", D::SQLite, D::PostgreSQL, "scalar.hex_digits_of_sqlite"},
    RouteCase{"hex_sqlite_duckdb", "hex(x)", D::SQLite, D::DuckDB, "scalar.null_result_of_sqlite"},
    RouteCase{"time_mysql_postgres", "time(x)", D::MySQL, D::PostgreSQL,
              "scalar.mysql_time_call_for_postgres"},
    RouteCase{"time_sqlite_postgres", "time()", D::SQLite, D::PostgreSQL, "scalar.sqlite_time_of_day"},
    RouteCase{"time_of_value_sqlite_postgres", "time(x, '+1 hour')", D::SQLite, D::PostgreSQL,
              "scalar.sqlite_time_of_day"},
    RouteCase{"time_sqlite_mysql", "time()", D::SQLite, D::MySQL, "none"},
    RouteCase{"total_sqlite_postgres", "total(x)", D::SQLite, D::PostgreSQL,
              "scalar.sqlite_call_for_engines"},
    RouteCase{"total_distinct_sqlite_postgres", "total(DISTINCT x)", D::SQLite, D::PostgreSQL, "none"},
    RouteCase{"total_sqlite_tsql", "total(x)", D::SQLite, D::TSQL, "none"},
    RouteCase{"unixepoch_sqlite_mysql", "unixepoch(x)", D::SQLite, D::MySQL,
              "scalar.sqlite_call_for_engines"},
    RouteCase{"unixepoch_now_sqlite_mysql", "unixepoch()", D::SQLite, D::MySQL, "none"},
    RouteCase{"printf_sqlite_duckdb", "printf('%d', x)", D::SQLite, D::DuckDB,
              "scalar.printf_of_plain_directives"},
    RouteCase{"format_sqlite_duckdb", "format('%d', x)", D::SQLite, D::DuckDB,
              "scalar.printf_of_plain_directives"},
    RouteCase{"soundex_sqlite_mysql", "soundex(x)", D::SQLite, D::MySQL, "scalar.sqlite_call_for_engines"},
    RouteCase{"num_nulls_postgres_mysql", "num_nulls(a, b)", D::PostgreSQL, D::MySQL,
              "scalar.postgres_call_for_engines"},
    RouteCase{"num_nonnulls_postgres_sqlite", "num_nonnulls(a)", D::PostgreSQL, D::SQLite,
              "scalar.postgres_call_for_engines"},
    RouteCase{"btrim_postgres_duckdb", "btrim(x, 'y')", D::PostgreSQL, D::DuckDB,
              "scalar.postgres_call_for_engines"},
    RouteCase{"width_bucket_postgres_sqlite", "width_bucket(x, 0, 10, 5)", D::PostgreSQL, D::SQLite,
              "scalar.postgres_call_for_engines"},
    RouteCase{"width_bucket_three_postgres_sqlite", "width_bucket(x, a, b)", D::PostgreSQL, D::SQLite,
              "none"},
    RouteCase{"num_nulls_postgres_tsql", "num_nulls(a, b)", D::PostgreSQL, D::TSQL, "none"},
    RouteCase{"format_tsql_postgres", "FORMAT(d, 'yyyy-MM-dd')", D::TSQL, D::PostgreSQL,
              "scalar.tsql_format_for_postgres"},
    RouteCase{"convert_fabric_postgres", "CONVERT(VARCHAR(10), d, 120)", D::Fabric, D::PostgreSQL,
              "scalar.tsql_format_for_postgres"},
    RouteCase{"try_convert_tsql_postgres", "TRY_CONVERT(INT, x)", D::TSQL, D::PostgreSQL,
              "scalar.tsql_format_for_postgres"},
    RouteCase{"convert_tsql_mysql", "CONVERT(VARCHAR(10), d, 120)", D::TSQL, D::MySQL, "scalar.by_name"},
    RouteCase{"timestamp_two_mysql_postgres", "timestamp(x, t)", D::MySQL, D::PostgreSQL,
              "scalar.mysql_time_call_for_postgres"},
    RouteCase{"to_char_mysql_postgres", "to_char(x)", D::MySQL, D::PostgreSQL,
              "scalar.mysql_time_call_for_postgres"},
    RouteCase{"to_char_two_mysql_postgres", "to_char(x, 'YYYY')", D::MySQL, D::PostgreSQL, "scalar.by_name"},
    RouteCase{"format_date_tsql_sqlite", "format(d, 'yyyy-MM-dd HH:mm:ss.fff')", D::TSQL, D::SQLite,
              "scalar.net_date_format_as_strftime"},
    RouteCase{"format_two_digit_year_fabric_sqlite", "format(d, 'dd/MM/yy')", D::Fabric, D::SQLite,
              "scalar.net_date_format_as_strftime"},
    RouteCase{"format_day_name_tsql_sqlite", "format(d, 'dddd')", D::TSQL, D::SQLite, "scalar.by_name"},
    RouteCase{"format_number_tsql_sqlite", "format(x, 'N2')", D::TSQL, D::SQLite, "scalar.by_name"},
    RouteCase{"format_culture_tsql_sqlite", "format(d, 'yyyy', 'en-US')", D::TSQL, D::SQLite,
              "scalar.by_name"},
    RouteCase{"year_mysql_duckdb", "year(20240229)", D::MySQL, D::DuckDB, "scalar.date_part_of_mysql_number"},
    RouteCase{"day_tidb_duckdb", "dayofmonth(240229)", D::TiDB, D::DuckDB,
              "scalar.date_part_of_mysql_number"},
    RouteCase{"day_of_column_tidb_duckdb", "dayofmonth(x)", D::TiDB, D::DuckDB, "none"},
    RouteCase{"year_of_exponent_mysql_duckdb", "year(2e7)", D::MySQL, D::DuckDB,
              "scalar.date_part_of_unknown_operand"},
    RouteCase{"month_of_column_mysql_duckdb", "month(x)", D::MySQL, D::DuckDB,
              "scalar.date_part_of_unknown_operand"},
    RouteCase{"month_of_date_text_mysql_duckdb", "month('2024-02-29')", D::MySQL, D::DuckDB,
              "scalar.date_part_of_date_text"},
    RouteCase{"hour_of_date_text_mysql_duckdb", "hour('2024-02-29 10:00:00')", D::MySQL, D::DuckDB,
              "scalar.date_part_of_date_text"},
    RouteCase{"month_of_date_mysql_duckdb", "month(DATE '2024-02-29')", D::MySQL, D::DuckDB, "none"},
    RouteCase{"month_mysql_postgres", "month(20240229)", D::MySQL, D::PostgreSQL,
              "scalar.date_part_of_unknown_operand"},
    RouteCase{"second_of_timestamp_mysql_postgres", "second(CAST(x AS DATETIME))", D::MySQL, D::PostgreSQL,
              "none"},
    RouteCase{"hour_of_number_mysql_postgres", "hour(123456)", D::MySQL, D::PostgreSQL,
              "scalar.clock_of_number_by_division"},
    RouteCase{"minute_of_number_mysql_duckdb", "minute(-1275)", D::MySQL, D::DuckDB,
              "scalar.clock_of_number_by_integer_division"},
    RouteCase{"hour_of_column_mysql_postgres", "hour(x)", D::MySQL, D::PostgreSQL, "none"},
    RouteCase{"to_seconds_mysql_postgres", "TO_SECONDS(d)", D::MySQL, D::PostgreSQL,
              "scalar.seconds_since_year_zero_by_extract"},
    RouteCase{"to_seconds_mysql_duckdb", "TO_SECONDS(d)", D::MySQL, D::DuckDB,
              "scalar.seconds_since_year_zero_by_epoch"},
    RouteCase{"timestampadd_tidb_postgres", "TIMESTAMPADD(MONTH, 1, d)", D::TiDB, D::PostgreSQL,
              "scalar.timestamp_add_as_interval_steps"},
    RouteCase{"timestampadd_mysql_duckdb", "TIMESTAMPADD(MONTH, 1, d)", D::MySQL, D::DuckDB,
              "scalar.timestamp_add_of_unknown_operand"},
    RouteCase{"interval_mysql_postgres", "INTERVAL(n, 1, 2)", D::MySQL, D::PostgreSQL,
              "scalar.bound_index_as_case"},
    RouteCase{"ord_mysql_postgres", "ORD(s)", D::MySQL, D::PostgreSQL,
              "scalar.first_character_bytes_as_bits"},
    RouteCase{"to_base64_mysql_postgres", "TO_BASE64(s)", D::MySQL, D::PostgreSQL,
              "scalar.base64_of_utf8_bytes"},
    RouteCase{"from_base64_tidb_postgres", "FROM_BASE64(s)", D::TiDB, D::PostgreSQL,
              "scalar.base64_decode_when_padded"},
    RouteCase{"bit_length_mysql_postgres", "BIT_LENGTH(n)", D::MySQL, D::PostgreSQL,
              "scalar.operand_read_as_text"},
    RouteCase{"bit_count_mysql_postgres", "BIT_COUNT(n)", D::MySQL, D::PostgreSQL,
              "scalar.bit_count_of_rounded_bits"},
    RouteCase{"point_mysql_postgres", "POINT(x, y)", D::MySQL, D::PostgreSQL,
              "scalar.spatial_value_reported"},
    RouteCase{"bit_or_mysql_postgres", "BIT_OR(x)", D::MySQL, D::PostgreSQL,
              "type.bitwise_agg_operand_by_decimal"},
    RouteCase{"isnull_mysql_sqlite", "ISNULL(x)", D::MySQL, D::SQLite, "scalar.null_test_as_flag"},
    RouteCase{"isnull_mysql_mysql", "ISNULL(x)", D::MySQL, D::MySQL, "scalar.by_name"},
    RouteCase{"field_tidb_duckdb", "FIELD(x, 1, 2)", D::TiDB, D::DuckDB, "scalar.position_among_operands"},
    RouteCase{"week_mysql_postgres", "WEEK(d, 0)", D::MySQL, D::PostgreSQL, "scalar.sunday_week_of_year"},
    RouteCase{"weekday_mysql_sqlite", "WEEKDAY(d)", D::MySQL, D::SQLite, "scalar.monday_weekday"},
    RouteCase{"std_mysql_duckdb", "STD(x)", D::MySQL, D::DuckDB, "scalar.population_stddev"},
    RouteCase{"stddev_mysql_postgres", "STDDEV(x)", D::MySQL, D::PostgreSQL, "scalar.population_stddev"},
    RouteCase{"stddev_mysql_trino", "STDDEV(x)", D::MySQL, D::Trino, "none"},
    RouteCase{"concat_three_mysql_postgres", "CONCAT(a, b, c)", D::MySQL, D::PostgreSQL,
              "scalar.concat_as_null_keeping_chain"},
    RouteCase{"concat_two_mysql_postgres", "CONCAT(a, b)", D::MySQL, D::PostgreSQL, "scalar.by_name"},
    RouteCase{"greatest_tidb_duckdb", "GREATEST(a, b)", D::TiDB, D::DuckDB,
              "scalar.extreme_null_when_any_null"},
    RouteCase{"least_mysql_sqlite", "LEAST(a, b)", D::MySQL, D::SQLite, "none"},
    RouteCase{"regexp_replace_mysql_duckdb", "REGEXP_REPLACE(s, 'a', 'b')", D::MySQL, D::DuckDB,
              "scalar.regexp_replace_of_every_match"},
    RouteCase{"encode_cipher_mysql_postgres", "ENCODE(s, k)", D::MySQL, D::PostgreSQL,
              "scalar.cipher_call_reported"},
    RouteCase{"timestampdiff_generic_sqlite", "TIMESTAMPDIFF(MONTH, a, b)", D::Generic, D::SQLite,
              "scalar.timestamp_diff_by_epochs_and_months"},
    // Whole units elapsed for the targets that count boundaries crossed; a
    // unit none of their forms knows, and a quoted one, stay as read.
    RouteCase{"timestampdiff_mysql_clickhouse", "TIMESTAMPDIFF(MONTH, a, b)", D::MySQL, D::ClickHouse,
              "scalar.timestamp_diff_as_age"},
    RouteCase{"timestampdiff_tidb_snowflake", "TIMESTAMPDIFF(week, a, b)", D::TiDB, D::Snowflake,
              "scalar.timestamp_diff_as_crossed_less_unfinished"},
    RouteCase{"timestampdiff_mysql_duckdb", "TIMESTAMPDIFF(QUARTER, a, b)", D::MySQL, D::DuckDB,
              "scalar.timestamp_diff_as_date_sub_and_months"},
    RouteCase{"timestampdiff_unknown_unit_snowflake", "TIMESTAMPDIFF(MILLISECOND, a, b)", D::MySQL,
              D::Snowflake, "none"},
    RouteCase{"timestampdiff_quoted_unit_clickhouse", "TIMESTAMPDIFF(`DAY`, a, b)", D::MySQL, D::ClickHouse,
              "none"},
    RouteCase{"date_format_mysql_sqlite", "DATE_FORMAT(d, '%Y')", D::MySQL, D::SQLite,
              "scalar.date_format_as_strftime_parts"},
    RouteCase{"to_seconds_mysql_sqlite", "TO_SECONDS(d)", D::MySQL, D::SQLite,
              "scalar.seconds_since_year_zero_by_strftime"},
    RouteCase{"second_mysql_sqlite", "SECOND(x)", D::MySQL, D::SQLite,
              "scalar.clock_of_number_by_storage_class"},
    RouteCase{"hour_tidb_sqlite", "HOUR(x)", D::TiDB, D::SQLite, "none"},
    RouteCase{"encode_hex_cipher_mysql_postgres", "ENCODE(s, 'hex')", D::MySQL, D::PostgreSQL,
              "scalar.cipher_call_reported"},
    RouteCase{"decode_base64_cipher_mysql_duckdb", "DECODE(s, 'base64')", D::MySQL, D::DuckDB,
              "scalar.cipher_call_reported"},
    RouteCase{"encode_of_cast_to_bytes_cipher_mysql_postgres", "ENCODE(CAST(s AS BINARY), 'hex')", D::MySQL,
              D::PostgreSQL, "scalar.cipher_call_reported"},
    RouteCase{"is_ipv4_mysql_duckdb", "IS_IPV4(s)", D::MySQL, D::DuckDB, "scalar.dotted_quad_test"},
    RouteCase{"is_ipv4_mysql_sqlite", "IS_IPV4(s)", D::MySQL, D::SQLite, "none"},
    RouteCase{"json_unquote_of_text_mysql_postgres", "JSON_UNQUOTE(s)", D::MySQL, D::PostgreSQL,
              "scalar.json_string_unquoted_by_text_path"},
    RouteCase{"json_unquote_of_text_mysql_duckdb", "JSON_UNQUOTE(s)", D::MySQL, D::DuckDB,
              "scalar.json_string_unquoted_by_arrow"},
    RouteCase{"json_unquote_of_extract_mysql_duckdb", "JSON_UNQUOTE(JSON_EXTRACT(j, '$.a'))", D::MySQL,
              D::DuckDB, "scalar.unquote_of_extract"},
    RouteCase{"encode_of_utf8_bytes_mysql_postgres", "ENCODE(CONVERT_TO(s, 'UTF8'), 'hex')", D::MySQL,
              D::PostgreSQL, "scalar.by_name"},
    RouteCase{"from_base64_mysql_duckdb", "FROM_BASE64(s)", D::MySQL, D::DuckDB,
              "scalar.base64_decode_or_null"},
    RouteCase{"json_keys_mysql_duckdb", "JSON_KEYS(j)", D::MySQL, D::DuckDB, "json.keys_of_objects_only"},
    RouteCase{"json_keys_mysql_snowflake", "JSON_KEYS(j)", D::MySQL, D::Snowflake,
              "json.json_keys_for_target"},
    RouteCase{"json_array_length_at_path_postgres", "json_array_length(j, '$.a')", D::SQLite, D::PostgreSQL,
              "json.array_length_for_postgres"},
    RouteCase{"ascii_mysql_duckdb", "ASCII(s)", D::MySQL, D::DuckDB, "scalar.operand_as_mysql_reads"},
    RouteCase{"bit_count_tidb_duckdb", "BIT_COUNT(n)", D::TiDB, D::DuckDB, "scalar.operand_as_mysql_reads"},
    RouteCase{"bit_count_mysql_sqlite", "BIT_COUNT(n)", D::MySQL, D::SQLite, "none"},
    RouteCase{"bit_and_mysql_duckdb", "BIT_AND(CAST(x AS DECIMAL))", D::MySQL, D::DuckDB,
              "type.bitwise_agg_rounded_operand"},
    RouteCase{"bit_and_postgres_duckdb", "BIT_AND(CAST(x AS DECIMAL))", D::PostgreSQL, D::DuckDB,
              "type.bitwise_agg_int_argument"},
    RouteCase{"regexp_like_oracle_mysql", "REGEXP_LIKE(s, 'a', 'i')", D::Oracle, D::MySQL,
              "operator.regexp_like_inline_options"},
    RouteCase{"regexp_like_oracle_mysql_two_args", "REGEXP_LIKE(s, 'a')", D::Oracle, D::MySQL,
              "scalar.by_name"},
    RouteCase{"power_mysql_sqlite", "POWER(x, y)", D::MySQL, D::SQLite, "scalar.power_of_numbers"},
    RouteCase{"power_mysql_postgres", "POW(x, 2)", D::MySQL, D::PostgreSQL, "scalar.power_of_numbers"},
    RouteCase{"power_tidb_duckdb", "POWER(x, y)", D::TiDB, D::DuckDB, "scalar.power_of_numbers"},
    RouteCase{"interval_doris_sqlite", "INTERVAL(n, 1, 2)", D::Doris, D::SQLite,
              "scalar.bound_count_of_mysql"},
    RouteCase{"interval_mysql_trino", "INTERVAL(n, 1, 2)", D::MySQL, D::Trino, "scalar.bound_index_as_case"},
    RouteCase{"substring_mysql_sqlite", "SUBSTRING(s, 0, 2)", D::MySQL, D::SQLite,
              "scalar.substring_within_text"},
    RouteCase{"subscript_from_end_postgres", "a[-1]", D::DuckDB, D::PostgreSQL,
              "collection.subscript_from_end"},
    RouteCase{"subscript_literal_postgres", "a[2]", D::DuckDB, D::PostgreSQL, "none"},
    RouteCase{"subscript_null_below_one_duckdb", "a[n]", D::PostgreSQL, D::DuckDB,
              "collection.subscript_null_below_one"},
    RouteCase{"empty_list_postgres", "[]", D::DuckDB, D::PostgreSQL, "collection.empty_list_typed"},
    RouteCase{"list_postgres", "[1]", D::DuckDB, D::PostgreSQL, "none"},
    RouteCase{"zero_divisor_sqlite", "x / 0", D::DuckDB, D::SQLite,
              "operator.infinity_product_on_zero_division"},
    RouteCase{"column_divisor_sqlite", "x / y", D::DuckDB, D::SQLite,
              "operator.infinity_product_on_zero_division"},
    RouteCase{"number_divisor_sqlite", "x / 2", D::DuckDB, D::SQLite, "operator.null_on_zero_division"},
    RouteCase{"zero_divisor_tidb", "x / 0", D::DuckDB, D::TiDB, "operator.zero_divisor_reported"},
    RouteCase{"column_divisor_mysql", "x / y", D::DuckDB, D::MySQL, "operator.zero_divisor_reported"},
    RouteCase{"nullif_divisor_mysql", "x / NULLIF(y, 0)", D::DuckDB, D::MySQL, "none"},
    RouteCase{"number_divisor_mysql", "x / 2", D::DuckDB, D::MySQL, "none"},
    RouteCase{"array_any_postgres_duckdb", "x = ANY(a)", D::PostgreSQL, D::DuckDB,
              "operator.quantified_null_array_guarded"},
    RouteCase{"array_all_duckdb_postgres", "x > ALL(a)", D::DuckDB, D::PostgreSQL,
              "operator.quantified_null_array_guarded"},
    RouteCase{"list_any_postgres_duckdb", "x = ANY(ARRAY[1])", D::PostgreSQL, D::DuckDB, "none"},
    RouteCase{"array_any_postgres_cockroachdb", "x = ANY(a)", D::PostgreSQL, D::CockroachDB, "none"},
    RouteCase{"encode_hex_mysql", "encode(b, 'hex')", D::PostgreSQL, D::MySQL,
              "scalar.hex_format_as_hex_calls"},
    RouteCase{"encode_base64_tidb", "encode(b, 'base64')", D::PostgreSQL, D::TiDB,
              "scalar.encode_format_reported"},
    RouteCase{"format_tsql", "format('a%s', x)", D::PostgreSQL, D::TSQL, "scalar.format_as_concat"},
    RouteCase{"format_fabric", "format('a%s', x)", D::CockroachDB, D::Fabric, "scalar.format_as_concat"},
    RouteCase{"hex_text_bytes_tsql", "CAST('\\x4869' AS BYTEA)", D::PostgreSQL, D::TSQL,
              "type.bytes_of_hex_text"},
    RouteCase{"string_to_array_duckdb", "string_to_array(s, d)", D::PostgreSQL, D::DuckDB,
              "scalar.split_at_null_delimiter_by_characters"},
    RouteCase{"regexp_split_run_time_duckdb", "regexp_split_to_array(s, p)", D::PostgreSQL, D::DuckDB,
              "scalar.split_at_null_pattern_is_null"},
    RouteCase{"regexp_split_literal_duckdb", "regexp_split_to_array(s, ',')", D::PostgreSQL, D::DuckDB,
              "none"},
    RouteCase{"octet_length_literal_duckdb", "octet_length('ab')", D::PostgreSQL, D::DuckDB,
              "scalar.byte_count_of_text_literal"},
    RouteCase{"like_escape_duckdb", "like_escape(p, '#')", D::PostgreSQL, D::DuckDB,
              "scalar.like_escape_reported"},
    RouteCase{"str_split_postgres", "str_split(s, d)", D::DuckDB, D::PostgreSQL,
              "scalar.split_delimiter_edges_swapped"},
    RouteCase{"string_to_array_postgres", "string_to_array(s, '')", D::DuckDB, D::PostgreSQL,
              "scalar.split_delimiter_edges_swapped"},
    RouteCase{"str_split_mysql", "str_split(s, d)", D::DuckDB, D::MySQL, "scalar.by_name"},
    RouteCase{"str_split_regex_postgres", "str_split_regex(s, p)", D::DuckDB, D::PostgreSQL,
              "scalar.regex_split_whole_at_null_pattern"},
    RouteCase{"str_split_three_postgres", "str_split(s, d, x)", D::DuckDB, D::PostgreSQL, "scalar.by_name"},
    RouteCase{"acosh_postgres", "acosh(x)", D::DuckDB, D::PostgreSQL, "scalar.nan_below_acosh_domain"},
    RouteCase{"acosh_mysql", "acosh(x)", D::DuckDB, D::MySQL, "none"},
    RouteCase{"corr_postgres", "corr(y, x)", D::DuckDB, D::PostgreSQL, "aggregate.nan_without_variance"},
    RouteCase{"regr_slope_postgres", "regr_slope(y, x)", D::DuckDB, D::PostgreSQL,
              "aggregate.nan_without_variance"},
    RouteCase{"regr_slope_duckdb", "regr_slope(y, x)", D::DuckDB, D::DuckDB, "none"},
    RouteCase{"group_list_postgres", "list(x)", D::DuckDB, D::PostgreSQL,
              "aggregate.group_list_as_array_agg"},
    RouteCase{"sorted_group_list_postgres", "list_sort(list(x))", D::DuckDB, D::PostgreSQL,
              "aggregate.sorted_group_list_as_ordered_array_agg"},
    RouteCase{"sorted_ordered_list_postgres", "list_sort(list(x ORDER BY y))", D::DuckDB, D::PostgreSQL,
              "scalar.by_name"},
    RouteCase{"group_list_length_postgres", "len(list(x))", D::DuckDB, D::PostgreSQL,
              "aggregate.group_list_length_as_cardinality"},
    RouteCase{"text_length_postgres", "len(x)", D::DuckDB, D::PostgreSQL, "none"},
    RouteCase{"text_array_path_duckdb", "j #>> '{a,-1}'", D::PostgreSQL, D::DuckDB,
              "json.text_array_path_as_json_pointer"},
    RouteCase{"text_array_value_path_duckdb", "j #> '{a,1}'", D::CockroachDB, D::DuckDB,
              "json.text_array_path_as_json_pointer"},
    RouteCase{"list_append_sqlite", "list_append(l, 1)", D::DuckDB, D::SQLite,
              "scalar.list_append_as_array_append"},
    RouteCase{"list_append_duckdb", "list_append(l, 1)", D::DuckDB, D::DuckDB, "none"},
    RouteCase{"arg_max_call_mysql", "arg_max(a, b)", D::DuckDB, D::MySQL, "scalar.extreme_row_as_nulls_last"},
    RouteCase{"time_bucket_sqlite", "time_bucket(w, t)", D::DuckDB, D::SQLite, "scalar.time_bucket_reported"},
    RouteCase{"date_add_number_mysql", "date_add(d, 2)", D::DuckDB, D::MySQL,
              "scalar.date_add_of_a_number_reported"},
    RouteCase{"bit_count_width_mysql", "bit_count(x)", D::DuckDB, D::MySQL,
              "scalar.bit_count_masked_to_width"},
    RouteCase{"bit_count_width_sqlite", "bit_count(x)", D::DuckDB, D::SQLite,
              "scalar.bit_count_in_operand_width"},
    RouteCase{"base64_one_line_sqlite", "base64(b)", D::DuckDB, D::SQLite, "scalar.base64_in_one_line"},
    RouteCase{"arg_max_postgres", "arg_max(a, b)", D::DuckDB, D::PostgreSQL,
              "scalar.extreme_row_as_ordered_array_agg"},
    RouteCase{"time_bucket_postgres", "time_bucket(w, t)", D::DuckDB, D::PostgreSQL,
              "scalar.time_bucket_as_date_bin"},
    RouteCase{"to_days_postgres", "to_days(n)", D::DuckDB, D::PostgreSQL, "scalar.interval_of_units"},
    RouteCase{"make_timestamp_postgres", "make_timestamp(n)", D::DuckDB, D::PostgreSQL,
              "scalar.epoch_plus_units"},
    RouteCase{"timezone_hour_postgres", "timezone_hour(t)", D::DuckDB, D::PostgreSQL,
              "scalar.zone_offset_of_value"},
    RouteCase{"isfinite_postgres", "isfinite(x)", D::DuckDB, D::PostgreSQL, "scalar.finite_by_text"},
    RouteCase{"empty_list_cat_postgres", "array_cat()", D::DuckDB, D::PostgreSQL,
              "scalar.empty_list_concat_is_null"},
    RouteCase{"from_base64_postgres", "from_base64(s)", D::DuckDB, D::PostgreSQL,
              "scalar.base64_decode_as_decode"},
    RouteCase{"to_base64_postgres", "to_base64(b)", D::DuckDB, D::PostgreSQL,
              "scalar.base64_of_bytes_in_one_line"},
    RouteCase{"bit_count_type_width_postgres", "bit_count(x)", D::DuckDB, D::PostgreSQL,
              "scalar.bit_count_in_type_width"},
    RouteCase{"if_of_number_postgres", "if(x, 1, 2)", D::DuckDB, D::PostgreSQL,
              "scalar.condition_as_boolean"},
    RouteCase{"if_of_comparison_postgres", "if(x > 0, 1, 2)", D::DuckDB, D::PostgreSQL, "none"},
    RouteCase{"count_star_mysql", "count_star()", D::DuckDB, D::MySQL, "scalar.engine_call_as_its_synonym"},
    RouteCase{"fdiv_by_number_sqlite", "fdiv(x, -2)", D::DuckDB, D::SQLite,
              "scalar.engine_call_as_its_synonym"},
    RouteCase{"fdiv_by_zero_postgres", "fdiv(x, 0)", D::DuckDB, D::PostgreSQL, "none"},
    RouteCase{"fdiv_by_column_postgres", "fdiv(x, y)", D::DuckDB, D::PostgreSQL, "none"},
    RouteCase{"isinf_postgres", "isinf(x)", D::DuckDB, D::PostgreSQL, "scalar.finite_by_text"},
    RouteCase{"sind_mysql", "sind(x)", D::PostgreSQL, D::MySQL, "scalar.degree_call_through_radians"},
    RouteCase{"atand_duckdb", "atand(x)", D::PostgreSQL, D::DuckDB, "scalar.degree_call_through_radians"},
    RouteCase{"tand_mysql", "tand(30)", D::PostgreSQL, D::MySQL, "scalar.degree_call_through_radians"},
    RouteCase{"cotd_sqlite", "cotd(x)", D::PostgreSQL, D::SQLite, "scalar.degree_call_through_radians"},
    RouteCase{"regexp_instr_mysql_duckdb", "REGEXP_INSTR(s, 'b')", D::MySQL, D::DuckDB,
              "operator.regexp_instr"},
    RouteCase{"regexp_instr_occurrence_duckdb", "regexp_instr(s, 'b', 1, 2)", D::PostgreSQL, D::DuckDB,
              "none"},
    RouteCase{"regexp_substr_mysql_duckdb", "REGEXP_SUBSTR(s, 'b')", D::MySQL, D::DuckDB,
              "scalar.regexp_substr_as_extract"},
    RouteCase{"regexp_substr_pg_duckdb", "regexp_substr(s, 'b')", D::PostgreSQL, D::DuckDB,
              "scalar.regexp_substr_as_matched_extract"},
    RouteCase{"regexp_substr_start_duckdb", "regexp_substr(s, 'b', 2)", D::PostgreSQL, D::DuckDB,
              "scalar.regexp_substr_as_matched_extract"},
    RouteCase{"regexp_substr_occurrence_duckdb", "regexp_substr(s, 'b', 1, 2)", D::PostgreSQL, D::DuckDB,
              "scalar.by_name"},
    RouteCase{"from_unixtime_sqlite", "FROM_UNIXTIME(x)", D::MySQL, D::SQLite,
              "scalar.epoch_seconds_as_datetime_text"},
    RouteCase{"from_unixtime_format_sqlite", "FROM_UNIXTIME(x, '%Y')", D::MySQL, D::SQLite,
              "scalar.unixtime_formatted_by_strftime"},
    RouteCase{"from_unixtime_postgres_by_name", "FROM_UNIXTIME(x)", D::MySQL, D::PostgreSQL,
              "scalar.by_name"},
    RouteCase{"timestamptz_call_sqlite", "timestamptz(x)", D::PostgreSQL, D::SQLite,
              "scalar.zoned_timestamp_call_reported"},
    RouteCase{"regexp_extract_mysql", "regexp_extract(s, 'b')", D::DuckDB, D::MySQL,
              "scalar.regexp_extract_as_substr"},
    RouteCase{"regexp_extract_group_mysql", "regexp_extract(s, '(b)', 1)", D::DuckDB, D::MySQL,
              "scalar.by_name"},
    RouteCase{"regexp_extract_group_postgres", "regexp_extract(s, '(b)', 1)", D::DuckDB, D::PostgreSQL,
              "scalar.regexp_extract_as_substr_or_empty"},
    RouteCase{"regexp_extract_group_names_postgres", "regexp_extract(s, '(b)', ['x'])", D::DuckDB,
              D::PostgreSQL, "scalar.by_name"},
    RouteCase{"regexp_count_duckdb", "regexp_count(s, 'b')", D::PostgreSQL, D::DuckDB,
              "scalar.regexp_count_by_extract_all"},
    RouteCase{"regexp_count_start_duckdb", "regexp_count(s, 'b', 2)", D::PostgreSQL, D::DuckDB, "none"},
    RouteCase{"nfc_normalize_postgres", "nfc_normalize(s)", D::DuckDB, D::PostgreSQL,
              "scalar.nfc_normalize_as_normalize"},
    RouteCase{"make_timestamp_sqlite", "make_timestamp(n)", D::DuckDB, D::SQLite,
              "scalar.epoch_units_as_datetime_text"},
    RouteCase{"make_timestamptz_mysql", "make_timestamptz(n)", D::DuckDB, D::MySQL,
              "scalar.epoch_timestamp_by_timestampadd"},
    RouteCase{"make_timestamp_parts_sqlite", "make_timestamp(2024, 1, 2, 3, 4, 5)", D::DuckDB, D::SQLite,
              "none"},
    RouteCase{"quote_literal_column_duckdb", "quote_literal(x)", D::PostgreSQL, D::DuckDB,
              "scalar.quoted_literal_by_replace"},
    RouteCase{"quote_nullable_literal_sqlite", "quote_nullable('a')", D::PostgreSQL, D::SQLite,
              "scalar.quoted_literal_by_replace"},
    RouteCase{"quote_literal_column_sqlite", "quote_literal(x)", D::PostgreSQL, D::SQLite, "none"},
    RouteCase{"row_comparison_sqlite", "ROW(a, b) < ROW(1, 2)", D::PostgreSQL, D::SQLite,
              "operator.row_calls_as_row_values"},
    RouteCase{"tuple_comparison_sqlite", "(a, b) < (1, 2)", D::PostgreSQL, D::SQLite, "none"},
    RouteCase{"to_base_mysql", "to_base(n, 16)", D::DuckDB, D::MySQL, "scalar.digits_in_base_by_conv"},
    RouteCase{"to_base_min_length_mysql", "to_base(n, 16, 4)", D::DuckDB, D::MySQL, "none"},
    RouteCase{"to_base_quoted_mysql", "\"to_base\"(n, 16)", D::DuckDB, D::MySQL, "none"},
    RouteCase{"to_base_postgres", "to_base(n, 16)", D::DuckDB, D::PostgreSQL, "none"},
    RouteCase{"split_element_mysql", "split(s, ',')[2]", D::DuckDB, D::MySQL,
              "collection.split_element_by_substring_index"},
    RouteCase{"split_element_empty_delimiter_mysql", "split(s, '')[2]", D::DuckDB, D::MySQL, "none"},
    RouteCase{"split_element_column_index_mysql", "split(s, ',')[i]", D::DuckDB, D::MySQL, "none"},
    RouteCase{"split_element_zero_mysql", "split(s, ',')[0]", D::DuckDB, D::MySQL, "none"},
};

// Must stay in the same namespace as the fixture and after the array. The rows are independent
// tests, so their order has no effect on the results and a new one can go next to its relatives.
// The closing rows show how finely a rule can be bounded: from DuckDB to MySQL, split(s, ',')[2]
// reaches collection.split_element_by_substring_index, while an empty delimiter, the index 0 or a
// column as the index gives none. A new rule wants a row for the form it takes and one for the
// nearest form it leaves alone.
INSTANTIATE_TEST_SUITE_P(Normalization, Routes, ::testing::ValuesIn(kRouteCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
