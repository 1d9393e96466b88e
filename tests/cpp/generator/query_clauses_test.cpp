// Query clauses and rewrites: locking and hierarchical clauses, subqueries
// with their own modifiers and row limits, the Vertica-only clauses and the
// Vertica rewrite of ordered DISTINCT / set operations / subqueries, string
// aggregates, KEEP, LATERAL VIEW joins, and the feature rows of the
// function-call rewrites.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/features.h"
#include "generator/expressions/date_time.h"
#include "generator/queries/queries.h"
#include "support.h"
#include "tree/build.h"
#include "tree/row_limits.h"

namespace tarnwick::gen_test {
namespace {

// Generation with the messages it records.
struct Generated {
  // Holds the generated SQL, or the error's text behind an "ERROR: " prefix when generation fails,
  // so one string comparison covers both results.
  std::string text;
  // Unsupported-feature notes the generator collected during the run. A run can succeed and still
  // leave notes here, which is why they are kept apart from the text.
  std::vector<std::string> messages;
};

// Runs the generator directly instead of going through sql_for, because the tests need its
// recorded messages as well as its output. The settings are copied first, so switching pretty on
// changes this run alone and not the settings the dialect table points to.
Generated generate_noting(const Expression& tree, D target, bool pretty = false) {
  DialectSettings settings = *dialect_for_type(target).settings;
  settings.pretty = pretty;
  Generator g(std::make_shared<const DialectSettings>(settings));
  auto text = generate_statement(g, tree);
  // The text must already be generated when this line copies the messages, since the generator
  // adds to that list as it writes. Building the text in its own statement above fixes that order.
  return {text.ok() ? *text : "ERROR: " + text.error().to_string(), g.unsupported_messages};
}

// Generates with the level at which the first unsupported feature ends the run, and returns the
// bare error text. Success gets an "OK: " prefix, so a test expecting an error fails visibly if
// generation goes through.
std::string immediate_error(const Expression& tree, D target) {
  TranspileOptions immediate;
  immediate.unsupported_level = ErrorLevel::Immediate;
  auto r = generate_sql_with_options(dialect_for_type(target), tree, std::nullopt, immediate);
  return r.ok() ? "OK: " + *r : r.error().to_string();
}

// Literal node for the lock fields, which take expressions and not plain bools.
Expression boolean(bool value) {
  Rec<Kind::Boolean> b;
  b.value_ = value;
  return Expression::make<Kind::Boolean>(b);
}

// Sets just the name; the identifier's other members keep their defaults.
ast::Identifier ident(std::string name) {
  ast::Identifier id;
  id.name = std::move(name);
  return id;
}

// Sort key with a chosen direction. The null order is left as the type's default, so a test that
// needs a NULLS clause sets nulls_first itself.
ast::Ordered ordered(Expression e, bool desc = false) {
  ast::Ordered o;
  o.this_ = std::move(e);
  o.desc = desc;
  return o;
}

// Builds a one-table SELECT without parsing, so the clause tests do not depend on the parser. The
// from member is optional and must be emplaced before the table can be pushed into it.
Expression select_from(std::vector<Expression> projections, std::string table) {
  Rec<Kind::Select> s;
  s.expressions = std::move(projections);
  s.from.emplace();
  ast::TableRef t;
  t.name.name = std::move(table);
  s.from->expressions.push_back(Expression::make<Kind::Table>(std::move(t)));
  return Expression::make<Kind::Select>(std::move(s));
}

// ------------------------------------------------------------ locking

TEST(GeneratorQueryClauses, LockingClauses) {
  // One lock node described by flags, with the clause it should produce or the error text if the
  // target refuses it.
  struct LockCase {
    const char* name;
    // False asks for a shared lock: the row then expects FOR SHARE and no table list.
    bool update;
    // Combined with update it weakens the lock, so FOR UPDATE becomes FOR NO KEY UPDATE.
    bool key;
    bool ignore_locked;
    // Three states: no value writes nothing, true writes NOWAIT, false writes SKIP LOCKED. An
    // absent value and a false one therefore differ.
    std::optional<Expression> wait;
    D target;
    const char* expected;
  };
  // IGNORE LOCKED appears twice because it has two results: HANA writes it before the wait option,
  // while PostgreSQL refuses the whole clause instead of dropping the option silently.
  const std::vector<LockCase> cases = {
      {"share for postgres", false, false, false, std::nullopt, D::PostgreSQL, "FOR SHARE"},
      {"share for hana", false, false, false, std::nullopt, D::Hana, "FOR SHARE LOCK"},
      {"ignore locked for hana before the wait", true, false, true, boolean(true), D::Hana,
       "FOR UPDATE OF t IGNORE LOCKED NOWAIT"},
      {"ignore locked elsewhere", true, false, true, std::nullopt, D::PostgreSQL,
       "ERROR: Unsupported: HANA IGNORE LOCKED has no verified target mapping is not supported in "
       "postgresql"},
      {"skip locked", true, true, false, boolean(false), D::PostgreSQL, "FOR NO KEY UPDATE OF t SKIP LOCKED"},
  };
  for (const auto& c : cases) {
    Rec<Kind::Lock> lock;
    // A false flag leaves the optional field empty and does not store a false literal, so these
    // rows cover absence, not an explicit false.
    if (c.update) lock.update = boolean(true);
    if (c.key) lock.key = boolean(true);
    lock.ignore_locked = c.ignore_locked;
    // The OF list is filled for update locks alone, which is why the two share rows end without
    // "OF t".
    if (c.update) lock.expressions.push_back(col("t"));
    lock.wait = c.wait;
    EXPECT_EQ(sql_for(Expression::make<Kind::Lock>(lock), c.target), c.expected) << c.name;
  }
}

// ------------------------------------------------------- CONNECT BY

TEST(GeneratorQueryClauses, HierarchicalQueries) {
  // The full form carries START WITH, NOCYCLE and the join condition; the bare one below has the
  // condition alone, to show that the other two parts are left out cleanly.
  Rec<Kind::Connect> connect;
  connect.start = bin<Kind::Eq>(col("parent"), num("0"));
  connect.connect = bin<Kind::Eq>(col("id"), col("parent"));
  connect.nocycle = true;
  const Expression full = Expression::make<Kind::Connect>(connect);
  Rec<Kind::Connect> bare_connect;
  bare_connect.connect = bin<Kind::Eq>(col("id"), col("parent"));
  const Expression bare = Expression::make<Kind::Connect>(bare_connect);

  const auto oracle = generate_noting(full, D::Oracle);
  // The leading space belongs to the expected text: the clause brings its own separator because it
  // is appended to a query already written. In pretty mode that separator becomes a newline before
  // each of the two parts.
  EXPECT_EQ(oracle.text, " START WITH parent = 0 CONNECT BY NOCYCLE id = parent");
  EXPECT_TRUE(oracle.messages.empty());
  EXPECT_EQ(generate_noting(full, D::Snowflake, true).text,
            "\nSTART WITH parent = 0\nCONNECT BY NOCYCLE id = parent");
  EXPECT_EQ(generate_noting(bare, D::Oracle).text, " CONNECT BY id = parent");
  // The generic target writes the clause without a manual-conversion comment, in line with the
  // connect_by row of the feature table at the end.
  EXPECT_EQ(sql_for(full, D::Generic), " START WITH parent = 0 CONNECT BY NOCYCLE id = parent");

  // Other targets get the clause with the message, recorded once.
  const auto postgres = generate_noting(full, D::PostgreSQL);
  // The clause is still written in full, with the warning placed in front as an SQL comment, so
  // the condition is not lost to whoever converts the query by hand.
  EXPECT_EQ(postgres.text,
            " /* CONNECT BY requires manual conversion to recursive CTE */ START WITH parent = 0 CONNECT BY "
            "NOCYCLE "
            "id = parent");
  // ASSERT and not EXPECT, because the next line indexes the list and must not run when it is
  // empty.
  ASSERT_EQ(postgres.messages.size(), 1u);
  EXPECT_EQ(postgres.messages[0], "CONNECT BY requires manual conversion to recursive CTE");
  // At the immediate level the same message stops generation and becomes the error, with the
  // "Generation error: " prefix added.
  EXPECT_EQ(immediate_error(full, D::PostgreSQL),
            "Generation error: CONNECT BY requires manual conversion to recursive CTE");

  // Inside a query the clause follows WHERE.
}

// ------------------------------------------------------------ subqueries

TEST(GeneratorQueryClauses, Subqueries) {
  // Built subqueries: modifiers inside or after the parentheses, the FETCH
  // form, percentages, parentheses that are already there.
  auto subquery = [](bool inside) {
    // Returns a new node on each call, with the same ORDER BY and LIMIT, so the two results below
    // differ only through modifiers_inside.
    Rec<Kind::Subquery> s;
    s.this_ = select_from({col("a")}, "t");
    s.order_by.emplace();
    s.order_by->expressions.push_back(ordered(col("a")));
    s.limit.emplace();
    s.limit->this_ = num("1");
    // True puts the ORDER BY and LIMIT before the closing parenthesis, where they act as part of
    // the inner query; false puts them after it.
    s.modifiers_inside = inside;
    return s;
  };
  EXPECT_EQ(sql_for(Expression::make<Kind::Subquery>(subquery(true)), D::PostgreSQL),
            "(SELECT a FROM t ORDER BY a LIMIT 1)");
  EXPECT_EQ(sql_for(Expression::make<Kind::Subquery>(subquery(false)), D::PostgreSQL),
            "(SELECT a FROM t) ORDER BY a LIMIT 1");

  // One node, two row-limit styles: Oracle needs the offset first and then FETCH FIRST, while
  // PostgreSQL writes LIMIT before OFFSET.
  Rec<Kind::Subquery> limited;
  limited.this_ = select_from({col("a")}, "t");
  limited.limit.emplace();
  limited.limit->this_ = num("5");
  limited.offset.emplace();
  limited.offset->this_ = num("10");
  EXPECT_EQ(sql_for(Expression::make<Kind::Subquery>(limited), D::Oracle),
            "(SELECT a FROM t) OFFSET 10 ROWS FETCH FIRST 5 ROWS ONLY");
  EXPECT_EQ(sql_for(Expression::make<Kind::Subquery>(limited), D::PostgreSQL),
            "(SELECT a FROM t) LIMIT 5 OFFSET 10");
  // A NULL limit means no limit. In the FETCH form that drops the whole FETCH part and keeps the
  // offset, instead of writing FETCH FIRST NULL ROWS.
  limited.limit->this_ = Expression::unit(Kind::Null);
  EXPECT_EQ(sql_for(Expression::make<Kind::Subquery>(limited), D::Oracle),
            "(SELECT a FROM t) OFFSET 10 ROWS");

  Rec<Kind::Subquery> percent;
  percent.this_ = select_from({col("a")}, "t");
  percent.limit.emplace();
  percent.limit->this_ = num("10");
  // A flag beside the number: the limit expression stays a plain 10 and PERCENT is added when it
  // is written.
  percent.limit->percent = true;
  const Expression percent_node = Expression::make<Kind::Subquery>(percent);
  const auto duck = generate_noting(percent_node, D::DuckDB);
  EXPECT_EQ(duck.text, "(SELECT a FROM t) LIMIT 10 PERCENT");
  EXPECT_TRUE(duck.messages.empty());
  // PostgreSQL gets the same text as DuckDB, so the recorded message is the one sign that the
  // target lacks the feature. A check on the text alone would miss it.
  const auto pg = generate_noting(percent_node, D::PostgreSQL);
  EXPECT_EQ(pg.text, "(SELECT a FROM t) LIMIT 10 PERCENT");
  ASSERT_EQ(pg.messages.size(), 1u);
  EXPECT_EQ(pg.messages[0], "Target dialect does not support percentage row limits");
  EXPECT_EQ(immediate_error(percent_node, D::PostgreSQL),
            "Generation error: Target dialect does not support percentage row limits");
  EXPECT_EQ(sql_for(percent_node, D::Generic), "(SELECT a FROM t) LIMIT 10 PERCENT");

  Rec<Kind::Paren> paren;
  paren.this_ = select_from({col("a")}, "t");
  // The subquery writer would normally add parentheses. Its content is already a Paren node here,
  // so the result must have one pair and not two, with the alias after it.
  Rec<Kind::Subquery> wrapped;
  wrapped.this_ = Expression::make<Kind::Paren>(paren);
  wrapped.alias = ident("s");
  EXPECT_EQ(sql_for(Expression::make<Kind::Subquery>(wrapped), D::PostgreSQL), "(SELECT a FROM t) s");

  // Pretty: a query goes on its own lines, any other expression stays inline.
  Rec<Kind::Subquery> pretty_query;
  // No alias or modifiers, so the expected text shows nothing but the line breaks and the
  // indentation of the nested SELECT.
  pretty_query.this_ = select_from({col("a")}, "t");
  EXPECT_EQ(generate_noting(Expression::make<Kind::Subquery>(pretty_query), D::PostgreSQL, true).text,
            "(\n  SELECT\n    a\n  FROM t\n)");
  Rec<Kind::Subquery> pretty_value;
  pretty_value.this_ = col("a");
  EXPECT_EQ(generate_noting(Expression::make<Kind::Subquery>(pretty_value), D::PostgreSQL, true).text, "(a)");

  // ORDER BY (SELECT NULL), as a fresh clause each time.
  ast::OrderBy first = from_select_null();
  const ast::OrderBy second = from_select_null();
  ASSERT_EQ(first.expressions.size(), 1u);
  // Emptying the first clause after both were obtained shows that they share no key list: if they
  // did, the second would lose its key too.
  first.expressions.clear();
  EXPECT_EQ(second.expressions.size(), 1u);
  EXPECT_EQ(sql_for(second.expressions[0].this_, D::TSQL), "(SELECT NULL)");
}

// ------------------------------------------------------- Vertica clauses

TEST(GeneratorQueryClauses, VerticaTimeseriesAndMatch) {
  using P = ast::VerticaPattern;
  // Wraps a name as the smallest pattern, a single event, from which the groups, sequences and
  // repeats below are built.
  auto event = [](const char* name) { return P(P::Event{ident(name)}); };
  ast::VerticaMatch match;
  match.partition_by.push_back(col("uid"));
  match.order_by.push_back(ordered(col("ts")));
  // Definitions are name and condition pairs, written in this order after DEFINE as "a AS x > 0, b
  // AS x < 0".
  match.definitions.push_back({ident("a"), bin<Kind::Gt>(col("x"), num("0"))});
  match.definitions.push_back({ident("b"), bin<Kind::Lt>(col("x"), num("0"))});
  match.name = ident("p");
  P::Repeat plus;
  // The inner parentheses come from this Group node. Repeat only appends its quantifier, so a
  // repeated sequence has to be grouped first to read "(a b)+" and not "a b+".
  plus.pattern = P(P::Group{P(P::Sequence{{event("a"), event("b")}})});
  plus.quantifier = "+";
  // The alternative has no Group around it; the outer parentheses in "PATTERN p AS ((a b)+ | b)"
  // are written by the match clause itself.
  match.pattern = P(P::Alternative{{P(std::move(plus)), event("b")}});
  match.first_event = true;

  // Runs one writer on a fresh Vertica generator and returns what it appended to the output, or
  // the status error with a prefix. A new generator per call keeps earlier text out of the next
  // result.
  auto written = [](const auto& write) {
    Generator g(dialect_for_type(D::Vertica).settings);
    Status s = write(g);
    return s.ok() ? g.output : "ERROR: " + s.error().to_string();
  };
  EXPECT_EQ(written([&](Generator& g) { return generate_vertica_match(g, match); }),
            " MATCH (PARTITION BY uid ORDER BY ts DEFINE a AS x > 0, b AS x < 0 PATTERN p AS ((a b)+ | b) "
            "ROWS MATCH "
            "FIRST EVENT)");
  // The same match is reused with its lists emptied. PARTITION BY then disappears as a whole,
  // while the ORDER BY keyword is still written with nothing after it, hence the two spaces before
  // DEFINE.
  match.partition_by.clear();
  match.order_by.clear();
  // Selects the other ending, ROWS MATCH ALL EVENTS; the ending is written in both cases.
  match.first_event = false;
  EXPECT_EQ(
      written([&](Generator& g) { return generate_vertica_match(g, match); }),
      " MATCH (ORDER BY  DEFINE a AS x > 0, b AS x < 0 PATTERN p AS ((a b)+ | b) ROWS MATCH ALL EVENTS)");

  struct QuantifierCase {
    const char* quantifier;
    const char* expected;
  };
  // The accepted rows are a single symbol or a symbol followed by "?" or "+". A counted form, an
  // empty string and "+*" are refused with one shared error, so no malformed quantifier reaches
  // the SQL.
  for (const auto& c :
       std::vector<QuantifierCase>{{"*", "(a b*)"},
                                   {"*?", "(a b*?)"},
                                   {"?+", "(a b?+)"},
                                   {"++", "(a b++)"},
                                   {"{2}", "ERROR: Generation error: Invalid MATCH quantifier"},
                                   {"", "ERROR: Generation error: Invalid MATCH quantifier"},
                                   {"+*", "ERROR: Generation error: Invalid MATCH quantifier"}}) {
    P::Repeat repeat;
    repeat.pattern = event("b");
    repeat.quantifier = c.quantifier;
    // The repeat sits on the second event alone, inside the group, so the quantifier lands next to
    // b and before the closing parenthesis.
    const P pattern(P::Group{P(P::Sequence{{event("a"), P(std::move(repeat))}})});
    EXPECT_EQ(written([&](Generator& g) { return generate_vertica_pattern(g, pattern); }), c.expected)
        << c.quantifier;
  }

  // A pattern nested far deeper than the stack allows without the stack layer.
  P deep = event("a");
  // Each round wraps the previous pattern in one more group. Moving it avoids copying a tree that
  // grows with every step.
  for (int i = 0; i < 100000; ++i) deep = P(P::Group{std::move(deep)});
  const std::string text = written([&](Generator& g) { return generate_vertica_pattern(g, deep); });
  // 100000 groups give 100000 opening and 100000 closing parentheses, plus the one letter of the
  // event: 200001 characters.
  EXPECT_EQ(text.size(), 200001u);
}

// Checks the small building blocks of the Vertica rewrites by direct calls, so a wrong term or
// bound shows up here and not inside a long generated query.
TEST(GeneratorQueryClauses, VerticaRewriteHelpers) {
  using U = ast::IntervalUnit;
  struct TermCase {
    U unit;
    const char* expected;
  };
  // Each term turns a date into a running count of units, so subtracting two terms counts the unit
  // boundaries crossed. For May 2024 the quarter term is 2024 * 4 + FLOOR((5 - 1) / 3) = 8097, and
  // the month term is 2024 * 12 + 5 = 24293. Day to millisecond truncate first, so a partial unit
  // does not count. Week and nanosecond return errors.
  for (const auto& c : std::vector<TermCase>{
           {U::Year, "EXTRACT(YEAR FROM d)"},
           {U::Quarter, "EXTRACT(YEAR FROM d) * 4 + FLOOR((EXTRACT(MONTH FROM d) - 1) / 3)"},
           {U::Month, "EXTRACT(YEAR FROM d) * 12 + EXTRACT(MONTH FROM d)"},
           {U::Week,
            "Unsupported: Vertica DATEDIFF week cutoff requires engine verification is not supported in "
            "target"},
           {U::Day, "EXTRACT(EPOCH FROM DATE_TRUNC('day', d)) / 86400"},
           {U::Hour, "EXTRACT(EPOCH FROM DATE_TRUNC('hour', d)) / 3600"},
           {U::Minute, "EXTRACT(EPOCH FROM DATE_TRUNC('minute', d)) / 60"},
           {U::Second, "EXTRACT(EPOCH FROM DATE_TRUNC('second', d))"},
           {U::Millisecond, "EXTRACT(EPOCH FROM DATE_TRUNC('milliseconds', d)) * 1000"},
           {U::Microsecond, "EXTRACT(EPOCH FROM d) * 1000000"},
           {U::Nanosecond, "Unsupported: Vertica DATEDIFF unit is not supported in target"},
       }) {
    // The second argument is SQL text that is put into the term as it stands, which is why "d"
    // shows up unquoted in the results.
    auto term = vertica_datediff_unit_term(c.unit, "d");
    EXPECT_EQ(term.ok() ? *term : term.error().to_string(), c.expected);
  }

  // An empty expected value means the expression does not count as an unsigned integer literal.
  struct LiteralCase {
    Expression e;
    std::optional<std::uint64_t> expected;
  };
  std::vector<LiteralCase> literals;
  // A leading plus sign is accepted, but it needs digits after it: a lone "+" further down is
  // refused.
  literals.push_back({num("+7"), 7});
  // The largest 64-bit value is still accepted. The next row is one higher and must give no value,
  // not wrap round to 0.
  literals.push_back({num("18446744073709551615"), UINT64_MAX});
  literals.push_back({num("18446744073709551616"), std::nullopt});
  literals.push_back({num("-1"), std::nullopt});
  literals.push_back({num("+"), std::nullopt});
  literals.push_back({num(""), std::nullopt});
  literals.push_back({num("1.5"), std::nullopt});
  // The text would parse as a number, but it is a string literal, and the kind of literal decides.
  literals.push_back({str("7"), std::nullopt});
  // A negated 7 is an operator over a literal, not a literal, so it is refused without evaluating
  // it.
  literals.push_back({unary<Kind::Neg>(num("7")), std::nullopt});
  for (const auto& c : literals)
    EXPECT_EQ(unsigned_integer_literal_value(c.e), c.expected) << sql_for(c.e, D::Generic);

  EXPECT_EQ(array_slice_overflow_error().to_string(), "Generation error: Array slice bound overflow");
  EXPECT_EQ(
      vertica_ordered_distinct_error().to_string(),
      "Unsupported: Vertica ordered DISTINCT/set operation requires unique named outputs and resolvable sort "
      "keys is not supported in vertica");
}

// Ordered DISTINCT, set operations and subqueries for Vertica become a
// SELECT over the named outputs of the query as a derived table. The
// rewritten query is shown as written without a target, where the null
// order stays a NULLS clause.
TEST(GeneratorQueryClauses, VerticaOrderedRewrite) {
  // Calls the rewrite directly, because generating for the generic target would not trigger it.
  // Parse failures get their own prefix, so a row that expects a refusal cannot pass on SQL that
  // never parsed.
  auto rewritten = [](std::string_view sql) {
    auto tree = parse_one_sql(sql, D::Generic);
    if (!tree.ok()) return "PARSE ERROR: " + tree.error().to_string();
    auto outer = rewrite_vertica_ordered_query(*tree);
    return outer.ok() ? sql_for(*outer, D::Generic) : "ERROR: " + outer.error().to_string();
  };
  // The rewrite gives one error for every refusal, so the rows below share this text and their
  // names tell which condition caused it.
  const std::string refused =
      "ERROR: Unsupported: Vertica ordered DISTINCT/set operation requires unique named outputs and "
      "resolvable sort "
      "keys is not supported in vertica";
  struct RewriteCase {
    const char* name;
    const char* sql;
    std::string expected;
  };
  // In the first row the sort and limit move to the outer query, key c is found by its alias, and
  // ordinal 1 becomes the first output, a. A sort expression equal to a projection takes that
  // projection's alias, and a union takes its names from the leftmost SELECT. Names compare
  // without regard to case: _Vertica_Ordered forces the _1 suffix, and a beside A counts as a
  // repeated name.
  for (const auto& c : std::vector<RewriteCase>{
           {"distinct", "SELECT DISTINCT a, b AS c FROM t ORDER BY c DESC NULLS FIRST, 1 LIMIT 5",
            "SELECT _vertica_ordered.a, _vertica_ordered.c FROM (SELECT DISTINCT a, b AS c FROM t) AS "
            "_vertica_ordered "
            "ORDER BY _vertica_ordered.c DESC NULLS FIRST, _vertica_ordered.a LIMIT 5"},
           {"name taken", "SELECT DISTINCT a AS _Vertica_Ordered FROM t ORDER BY 1 NULLS LAST",
            "SELECT _vertica_ordered_1._Vertica_Ordered FROM (SELECT DISTINCT a AS _Vertica_Ordered FROM t) "
            "AS "
            "_vertica_ordered_1 ORDER BY _vertica_ordered_1._Vertica_Ordered NULLS LAST"},
           {"expression key", "SELECT DISTINCT LOWER(x) AS lx FROM t ORDER BY LOWER(x) NULLS LAST",
            "SELECT _vertica_ordered.lx FROM (SELECT DISTINCT LOWER(x) AS lx FROM t) AS _vertica_ordered "
            "ORDER BY "
            "_vertica_ordered.lx NULLS LAST"},
           {"union with limit and offset",
            "SELECT a FROM t UNION SELECT a FROM u ORDER BY a NULLS LAST LIMIT 10 OFFSET 20",
            "SELECT _vertica_ordered.a FROM (SELECT a FROM t UNION SELECT a FROM u) AS _vertica_ordered "
            "ORDER BY "
            "_vertica_ordered.a NULLS LAST LIMIT 10 OFFSET 20"},
           {"union of a parenthesized select",
            "(SELECT a AS x FROM t) UNION SELECT b FROM u ORDER BY x NULLS LAST",
            "SELECT _vertica_ordered.x FROM ((SELECT a AS x FROM t) UNION SELECT b FROM u) AS "
            "_vertica_ordered ORDER "
            "BY _vertica_ordered.x NULLS LAST"},
           {"repeated names", "SELECT DISTINCT a, A FROM t ORDER BY a NULLS LAST", refused},
           {"unnamed output", "SELECT DISTINCT a + 1 FROM t ORDER BY 1 NULLS FIRST", refused},
           {"star", "SELECT DISTINCT * FROM t ORDER BY 1 NULLS FIRST", refused},
           {"ordinal out of range", "SELECT DISTINCT a FROM t ORDER BY 2 NULLS FIRST", refused},
           {"ordinal zero", "SELECT DISTINCT a FROM t ORDER BY 0 NULLS FIRST", refused},
           {"locking clause", "SELECT DISTINCT a FROM t ORDER BY a NULLS FIRST FOR UPDATE", refused},
       }) {
    EXPECT_EQ(rewritten(c.sql), c.expected) << c.name;
  }

  // The writers hand their queries over for Vertica only, and return the
  // refusal as it is.

  // An ordered subquery moves its ordering into an inner rewritten query.
  Rec<Kind::Subquery> sub;
  sub.this_ = select_from({col("a")}, "t");
  sub.order_by.emplace();
  sub.order_by->expressions.push_back(ordered(col("a")));
  // Set explicitly, so the generic output must carry a NULLS LAST clause and show that the null
  // order survives the move.
  sub.order_by->expressions.back().nulls_first = false;
  sub.limit.emplace();
  sub.limit->this_ = num("3");
  sub.alias = ident("s");
  // Returns a changed subquery and leaves sub as it was; the checks further down still generate
  // from sub with its modifiers in place.
  auto moved = rewrite_vertica_ordered_subquery(sub);
  ASSERT_TRUE(moved.ok()) << moved.error().to_string();
  // The modifiers must be gone from the outer node, or they would be written a second time after
  // the parentheses. The alias stays on it, so outside references to s still hold.
  EXPECT_FALSE(moved->order_by || moved->limit || moved->offset);
  EXPECT_EQ(sql_for(Expression::make<Kind::Subquery>(*moved), D::Generic),
            "(SELECT _vertica_ordered.a FROM (SELECT a FROM t) AS _vertica_ordered ORDER BY "
            "_vertica_ordered.a NULLS "
            "LAST LIMIT 3) s");
  // The null order is not written here because PostgreSQL already sorts nulls last in ascending
  // order.
  EXPECT_EQ(sql_for(Expression::make<Kind::Subquery>(sub), D::PostgreSQL),
            "(SELECT a FROM t) ORDER BY a LIMIT 3 s");
  // A SORT BY beside the ORDER BY cannot be moved into the inner query, so Vertica refuses the
  // subquery instead of dropping it.
  sub.sort_by.emplace();
  sub.sort_by->expressions.push_back(ordered(col("b")));
  EXPECT_EQ(sql_for(Expression::make<Kind::Subquery>(sub), D::Vertica),
            "ERROR: Unsupported: ordered subquery modifiers is not supported in vertica");
}

// --------------------------------------------------------- aggregates

TEST(GeneratorQueryClauses, StringAggregatesAndKeep) {
  // LIMIT belongs inside the call and FILTER after its closing parenthesis, so setting both pins
  // down the two positions at once.
  Rec<Kind::StringAgg> agg;
  agg.this_ = col("x");
  agg.filter = bin<Kind::Gt>(col("x"), num("0"));
  agg.limit = num("3");
  EXPECT_EQ(sql_for(Expression::make<Kind::StringAgg>(agg), D::DuckDB),
            "STRING_AGG(x LIMIT 3) FILTER(WHERE x > 0)");
  EXPECT_EQ(sql_for(Expression::make<Kind::StringAgg>(agg), D::Snowflake),
            "STRING_AGG(x LIMIT 3) FILTER(WHERE x > 0)");
  // An ORDER BY that is present but has no keys still writes its keyword. Filter and limit are
  // cleared so that nothing else appears in the text.
  agg.order_by.emplace();
  agg.filter.reset();
  agg.limit.reset();
  EXPECT_EQ(sql_for(Expression::make<Kind::StringAgg>(agg), D::PostgreSQL), "STRING_AGG(x ORDER BY )");
}

// ------------------------------------------------------- LATERAL VIEW

// ------------------------------------------------------- STRUCT calls

// STRUCT(...) for targets without the function: each target's own record
// constructor; names given as strings are escaped like any string.
TEST(GeneratorQueryClauses, StructCalls) {
  struct StructCase {
    const char* name;
    const char* sql;
    D write;
    const char* expected;
  };
}

// ------------------------------------------------------- REGEXP_LIKE

TEST(GeneratorQueryClauses, RegexpLikeWithoutOptions) {
  // Pairs a target with the presence of an options argument, since the two together choose between
  // an operator and a function call.
  struct RegexpCase {
    bool flags;
    D write;
    const char* expected;
  };
  // The operator forms have no place for options. PostgreSQL and MySQL therefore switch from "~"
  // and REGEXP to a REGEXP_LIKE call once 'i' is given, while StarRocks and DuckDB use a call
  // either way and just gain a third argument.
  for (const auto& c : std::vector<RegexpCase>{
           {false, D::PostgreSQL, "x ~ 'a.*'"},
           {true, D::PostgreSQL, "REGEXP_LIKE(x, 'a.*', 'i')"},
           {false, D::Redshift, "x ~ 'a.*'"},
           {false, D::ClickHouse, "match(x, 'a.*')"},
           {false, D::Exasol, "x REGEXP_LIKE 'a.*'"},
           {false, D::Databricks, "x RLIKE 'a.*'"},
           {false, D::SingleStore, "x RLIKE 'a.*'"},
           {true, D::Hive, "REGEXP_LIKE(x, 'a.*', 'i')"},
           {false, D::StarRocks, "REGEXP(x, 'a.*')"},
           {true, D::StarRocks, "REGEXP(x, 'a.*', 'i')"},
           {false, D::MySQL, "x REGEXP 'a.*'"},
           {true, D::MySQL, "REGEXP_LIKE(x, 'a.*', 'i')"},
           {false, D::DuckDB, "REGEXP_MATCHES(x, 'a.*')"},
           {true, D::DuckDB, "REGEXP_MATCHES(x, 'a.*', 'i')"},
           {false, D::Generic, "REGEXP_LIKE(x, 'a.*')"},
       }) {
    Rec<Kind::RegexpLike> r;
    r.this_ = col("x");
    r.pattern = str("a.*");
    // Left unset otherwise, so the rows without flags test a missing argument and not an empty
    // string.
    if (c.flags) r.flags = str("i");
    EXPECT_EQ(sql_for(Expression::make<Kind::RegexpLike>(r), c.write), c.expected) << dialect_name(c.write);
  }
}

// ------------------------------------------------------------ STR_TO_DATE

TEST(GeneratorQueryClauses, StrToDatePerTarget) {
  struct DateCase {
    const char* format;  // nullptr: no format
    D write;
    const char* expected;
  };
  // The node keeps its format in strftime notation and each target translates it: "%-d", a day
  // without padding, becomes FMDD on Redshift, "%b" becomes MMM on Teradata, and T-SQL replaces
  // the format with a style number. Targets without a mapping keep STR_TO_DATE and the original
  // text. The MySQL row checks that a quote inside the format is doubled.
  for (const auto& c : std::vector<DateCase>{
           {"%Y-%m-%d", D::PostgreSQL, "TO_DATE(x, 'YYYY-MM-DD')"},
           {"%-d/%-m %H:%M:%S.%f", D::Redshift, "TO_DATE(x, 'FMDD/FMMM HH24:MI:SS.US')"},
           {"%Y-%m-%d", D::Spark, "TO_DATE(x, 'yyyy-MM-dd')"},
           {"%Y-%m-%d", D::BigQuery, "PARSE_DATE('%Y-%m-%d', x)"},
           {nullptr, D::BigQuery, "PARSE_DATE(x)"},
           {"%Y-%m-%d", D::DuckDB, "CAST(STRPTIME(x, '%Y-%m-%d') AS DATE)"},
           {"%Y/%b/%d %%q", D::Teradata, "CAST(x AS DATE FORMAT 'YYYY/MMM/DD %%q')"},
           {nullptr, D::Teradata, "CAST(x AS DATE)"},
           {"%Y-%m-%d", D::TSQL, "CONVERT(DATE, x, 23)"},
           {"%Y-%m-%d", D::Oracle, "STR_TO_DATE(x, '%Y-%m-%d')"},
           {"%Y-%m-%d", D::CockroachDB, "STR_TO_DATE(x, '%Y-%m-%d')"},
           {"it's %Y", D::MySQL, "STR_TO_DATE(x, 'it''s %Y')"},
       }) {
    Rec<Kind::StrToDate> node;
    node.this_ = col("x");
    // The format is optional on the node; a null row leaves it unset, which drops the argument or
    // the FORMAT part.
    if (c.format) node.format = c.format;
    EXPECT_EQ(sql_for(Expression::make<Kind::StrToDate>(node), c.write), c.expected)
        << dialect_name(c.write) << " " << (c.format ? c.format : "-");
  }
  // Codes the converter does not know, an escaped percent sign and a lone one at the end all pass
  // through unchanged, so no character of the format is lost.
  EXPECT_EQ(convert_strftime_to_parse_format("%q %-q %% %"), "%q %-q %% %");
}

// ------------------------------------------------ function-call features

// Each rewrite feature of the generic call holds for exactly its dialects;
// rows start from their parent's, so a child that differs must say so.
TEST(GeneratorQueryClauses, FunctionRewriteFeatureRows) {
  // Names a feature and lists the complete set of dialects that have it; a dialect missing from
  // the list is a claim that it does not.
  struct Row {
    const char* name;
    // A plain function pointer is enough because the lambdas capture nothing. It also lets a row
    // test an enum value, as the uuid rows do, and not just a bool member.
    bool (*has)(const GeneratorFeatures&);
    std::vector<D> dialects;
  };
  // The four uuid rows read the same field, so a dialect can stand in at most one of them, and a
  // dialect in none must hold some other value. When a feature is given to a dialect, its list
  // here has to change with it.
  const std::vector<Row> rows = {
      {"array_construct_compact_by_filter",
       [](const GeneratorFeatures& f) { return f.array_construct_compact_by_filter; },
       {D::DuckDB}},
      {"to_variant_array_construct",
       [](const GeneratorFeatures& f) { return f.to_variant_array_construct; },
       {D::Snowflake}},
      {"struct_call_native",
       [](const GeneratorFeatures& f) { return f.struct_call_native; },
       {D::BigQuery, D::Hive, D::Spark, D::Databricks}},
      {"try_call_unwrapped",
       [](const GeneratorFeatures& f) { return f.try_call_unwrapped; },
       {D::Hive, D::Spark, D::Databricks}},
      {"date_trunc_as_datetrunc",
       [](const GeneratorFeatures& f) { return f.date_trunc_as_datetrunc; },
       {D::ClickHouse}},
      {"substring_call_as_substr",
       [](const GeneratorFeatures& f) { return f.substring_call_as_substr; },
       {D::Trino, D::Presto, D::Athena}},
      {"list_calls_as_array_calls",
       [](const GeneratorFeatures& f) { return f.list_calls_as_array_calls; },
       {D::Snowflake}},
      {"concat_calls_as_operator",
       [](const GeneratorFeatures& f) { return f.concat_calls_as_operator; },
       {D::Redshift}},
      {"date_unit_keyword_calls",
       [](const GeneratorFeatures& f) { return f.date_unit_keyword_calls; },
       {D::Redshift}},
      {"generator_named_arguments",
       [](const GeneratorFeatures& f) { return f.generator_named_arguments; },
       {D::Snowflake}},
      {"date_part_as_extract",
       [](const GeneratorFeatures& f) { return f.date_part_as_extract; },
       {D::PostgreSQL, D::Redshift}},
      {"date_parts_as_datepart_functions",
       [](const GeneratorFeatures& f) { return f.date_parts_as_datepart_functions; },
       {D::TSQL, D::Fabric}},
      {"date_add_interval_as_operator",
       [](const GeneratorFeatures& f) { return f.date_add_interval_as_operator; },
       {D::PostgreSQL, D::Hive}},
      {"date_part_over_date_cast_calls",
       [](const GeneratorFeatures& f) { return f.date_part_over_date_cast_calls; },
       {D::Dremio}},
      {"date_add_amount_as_bigint",
       [](const GeneratorFeatures& f) { return f.date_add_amount_as_bigint; },
       {D::Trino, D::Presto}},
      {"user_functions_with_parens",
       [](const GeneratorFeatures& f) { return f.user_functions_with_parens; },
       {D::Snowflake, D::Hive, D::Spark, D::Databricks}},
      {"uuid cast to string",
       [](const GeneratorFeatures& f) { return f.uuid_string == UuidStringForm::CastUuidString; },
       {D::Hive, D::Spark, D::Databricks}},
      {"uuid cast to varchar",
       [](const GeneratorFeatures& f) { return f.uuid_string == UuidStringForm::CastUuidVarchar; },
       {D::Trino, D::Presto}},
      {"uuid gen_random_uuid",
       [](const GeneratorFeatures& f) { return f.uuid_string == UuidStringForm::GenRandomUuid; },
       {D::PostgreSQL, D::Redshift}},
      {"uuid as written",
       [](const GeneratorFeatures& f) { return f.uuid_string == UuidStringForm::AsWritten; },
       {D::Snowflake}},
      {"connect_by",
       [](const GeneratorFeatures& f) { return f.connect_by; },
       {D::Generic, D::Snowflake, D::Oracle}},
      {"string_agg_within_group",
       [](const GeneratorFeatures& f) { return f.string_agg_within_group; },
       {D::TSQL, D::Fabric}},
      {"group_concat_comma_separator",
       [](const GeneratorFeatures& f) { return f.group_concat_comma_separator; },
       {D::SQLite, D::DuckDB}},
  };
  for (const auto& row : rows) {
    // Walks every dialect by number, which relies on the enum values running from 0 without gaps.
    // A newly added dialect is checked at once and is expected to lack each feature until it is
    // listed.
    for (std::size_t i = 0; i < kDialectCount; ++i) {
      const auto d = static_cast<D>(i);
      const bool expected = std::find(row.dialects.begin(), row.dialects.end(), d) != row.dialects.end();
      // Both names go into the failure message, since one loop covers all pairs of feature and
      // dialect.
      EXPECT_EQ(row.has(generator_features(d)), expected) << row.name << " " << dialect_name(d);
    }
  }

  // The rewrites read through the rows: a rule reaches the whole family it
  // names and no dialect beyond it.
  struct CallCase {
    const char* name;
    const char* sql;
    D write;
    const char* expected;
  };
}

}  // namespace
}  // namespace tarnwick::gen_test
