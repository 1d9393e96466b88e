// Query generation: SELECT clause order and row limits per target, set
// operations, FROM items and joins, WITH, grouping, ordering and windows,
// the pretty layouts, and how unsupported constructs are handled.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "expressions/nodes/window_functions.h"
#include "generator/queries/queries.h"
#include "support.h"

namespace tarnwick::gen_test {
namespace {

// Parses and then lays out the result in one step. A failure in either stage comes back as text
// with its own prefix, "PARSE ERROR: " or "ERROR: ", so a plain string comparison shows in the
// test output which stage failed and why. The tree is dereferenced only after the parse check.
std::string regenerate_pretty(std::string_view sql, D read, D write) {
  auto tree = parse_one_sql(sql, read);
  if (!tree.ok()) return "PARSE ERROR: " + tree.error().to_string();
  auto r = generate_sql_pretty(dialect_for_type(write), *tree);
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

// One row of the refusal table. The expected field holds the whole string the helper returns, so a
// refusal is spelled with its "ERROR: " prefix and a success would be plain SQL.
struct TextCase {
  const char* name;
  D read;
  const char* sql;
  D write;
  const char* expected;
};

TEST(GeneratorQueries, LimitFoldingStaysInRange) {
  // Gives the folded value or an empty result. Empty means "not a constant in range", which is why
  // every rejected input below is compared with nullopt rather than with a sentinel number.
  auto fold = [](std::string_view sql) { return eval_integer_constant(parse_expr(sql, D::Generic)); };
  EXPECT_EQ(fold("2 * 5"), 10);
  // Division truncates toward zero: 7 - 10 is -3, and -3 / 2 gives -1. Rounding down would give
  // -2.
  EXPECT_EQ(fold("(7 - 10) / 2"), -1);
  EXPECT_EQ(fold("+12"), 12);
  // A literal with a fraction is not rounded or cut to an integer; it does not fold at all.
  EXPECT_EQ(fold("1.5"), std::nullopt);
  // A zero divisor must be caught before dividing, since integer division by zero is undefined in
  // C++.
  EXPECT_EQ(fold("10 / 0"), std::nullopt);
  // The first operand is the largest signed 64-bit value, so this sum is exactly one past the
  // range. It has to be detected and not wrapped to a negative limit.
  EXPECT_EQ(fold("9223372036854775807 + 1"), std::nullopt);
  EXPECT_EQ(fold("9223372036854775807 * 9223372036854775807"), std::nullopt);
  // Here the literal itself, 2^63, is one past the range, so folding has to stop at reading the
  // number, before any arithmetic.
  EXPECT_EQ(fold("9223372036854775808"), std::nullopt);
  // INT64_MIN / -1 has no 64-bit quotient: left unfolded.
  EXPECT_EQ(fold("(0 - 9223372036854775807 - 1) / (0 - 1)"), std::nullopt);
  // The counterpart of the case above: the same dividend folds when divided by 1, so the smallest
  // value is itself in range and only the quotient with -1 is refused. The dividend is built by
  // subtraction because 9223372036854775808 does not fold as a literal.
  EXPECT_EQ(fold("(0 - 9223372036854775807 - 1) / 1"), INT64_MIN);
  // One operand that is not a constant makes the whole expression unfoldable.
  EXPECT_EQ(fold("a + 1"), std::nullopt);

  // The word ALL may reach the limit check as a Var or as a bare column name, depending on how the
  // tree was built. Both count as "no limit", and the mixed-case "All" shows that case does not
  // matter.
  Rec<Kind::Var> all;
  all.this_ = "All";
  EXPECT_TRUE(is_unbounded_limit(Expression::make<Kind::Var>(all)));
  EXPECT_TRUE(is_unbounded_limit(parse_expr("(NULL)", D::Generic)));
  EXPECT_TRUE(is_unbounded_limit(col("all")));
  // A table qualifier turns the word into a real column reference: t.all is a value to be read
  // from a row, not the keyword, so it must not be taken as "no limit".
  Rec<Kind::Column> qualified;
  qualified.name.name = "all";
  qualified.table.emplace();
  qualified.table->name = "t";
  EXPECT_FALSE(is_unbounded_limit(Expression::make<Kind::Column>(qualified)));
  EXPECT_FALSE(is_unbounded_limit(num("10")));
}

// PostgreSQL sorts nulls as if larger than other values, so NULLS LAST on an ascending key is
// already its default. The expected text keeps the clause all the same.
TEST(GeneratorQueries, NullOrderingPerTarget) {
  // The pretty entry writes every placement asked for.
  EXPECT_EQ(regenerate_pretty("SELECT a FROM t ORDER BY x NULLS LAST", D::Generic, D::PostgreSQL),
            "SELECT\n  a\nFROM t\nORDER BY\n  x NULLS LAST");
}

// SELECT, WHERE, GROUP BY and ORDER BY put their content on indented lines below the keyword,
// while FROM keeps its table on the same line. The comparisons are exact, so a trailing blank or a
// final line break would fail them.
TEST(GeneratorQueries, PrettyLayouts) {
  EXPECT_EQ(
      regenerate_pretty("SELECT a, b FROM t WHERE a > 1 GROUP BY a, b ORDER BY a, b", D::Generic, D::Generic),
      "SELECT\n  a,\n  b\nFROM t\nWHERE\n  a > 1\nGROUP BY\n  a,\n  b\nORDER BY\n  a,\n  b");
  // The join condition is split at its top-level AND, with each part on its own line indented
  // below the JOIN.
  EXPECT_EQ(regenerate_pretty("SELECT * FROM a JOIN b ON a.id = b.id AND a.k = b.k", D::Generic, D::Generic),
            "SELECT\n  *\nFROM a\nJOIN b\n  ON a.id = b.id\n  AND a.k = b.k");
  // The body of a WITH entry is laid out as a complete query one level deeper, so its own items
  // are indented twice.
  EXPECT_EQ(regenerate_pretty("WITH c AS (SELECT 1) SELECT * FROM c", D::Generic, D::Generic),
            "WITH c AS (\n  SELECT\n    1\n)\nSELECT\n  *\nFROM c");
  EXPECT_EQ(regenerate_pretty("SELECT a FROM t UNION SELECT b FROM u", D::Generic, D::Generic),
            "SELECT\n  a\nFROM t\nUNION\nSELECT\n  b\nFROM u");
}

// The counterpart of regenerate_pretty for trees built by hand: there is no parse stage, and a
// generation error again comes back as text.
std::string pretty_for(const Expression& e, D target) {
  auto r = generate_sql_pretty(dialect_for_type(target), e);
  return r.ok() ? *r : "ERROR: " + r.error().to_string();
}

// ClickHouse TTL: one item per line when pretty, else one line; the line
// form only for ClickHouse.
TEST(GeneratorQueries, MergeTreeTtlLayouts) {
  // The record is filled, turned into an expression, and then changed for a second layout further
  // down. That works because it is passed by name and not moved, so the expression made from it
  // keeps its own content.
  Rec<Kind::MergeTreeTTL> ttl;
  ttl.expressions.push_back(col("d"));
  Rec<Kind::Group> group;
  group.expressions.push_back(col("k1"));
  group.expressions.push_back(col("k2"));
  ttl.group = Expression::make<Kind::Group>(group);
  Rec<Kind::Tuple> set;
  set.expressions.push_back(bin<Kind::Eq>(col("x"), num("1")));
  set.expressions.push_back(bin<Kind::Eq>(col("y"), num("2")));
  // The assignments are held in a Tuple, yet they are written as a plain list after SET, without
  // the parentheses a tuple has elsewhere.
  ttl.aggregates = Expression::make<Kind::Tuple>(set);
  const Expression e = Expression::make<Kind::MergeTreeTTL>(ttl);
  EXPECT_EQ(sql_for(e, D::ClickHouse), "TTL d GROUP BY k1, k2 SET x = 1, y = 2");
  EXPECT_EQ(pretty_for(e, D::ClickHouse), "TTL\n  d\nGROUP BY\n  k1,\n  k2\nSET\n  x = 1,\n  y = 2");
  // The pretty entry is used here too, but the target is not ClickHouse, so the same tree comes
  // out on one line.
  EXPECT_EQ(pretty_for(e, D::PostgreSQL), "TTL d GROUP BY k1, k2 SET x = 1, y = 2");
  Rec<Kind::Where> where;
  where.this_ = bin<Kind::Gt>(col("d"), num("0"));
  // Second shape: no grouping, a WHERE, and a single aggregate that is not a Tuple. That lone
  // expression is written as the only SET item, and WHERE comes before SET whatever the order in
  // which the fields were assigned.
  ttl.group.reset();
  ttl.aggregates = col("z");
  ttl.where_ = Expression::make<Kind::Where>(where);
  EXPECT_EQ(pretty_for(Expression::make<Kind::MergeTreeTTL>(ttl), D::ClickHouse),
            "TTL\n  d\nWHERE\n  d > 0\nSET\n  z");
}

// SQL/JSON column lists: one line while they fit the line width, else one
// definition per line; behaviour options only for HANA.
TEST(GeneratorQueries, JsonColumnLayouts) {
  // Builds an ordinary column: a name, the TEXT type and a path. The name and the path are taken
  // by value and moved into the nodes.
  auto column = [](std::string name, std::string path) {
    Rec<Kind::JSONColumnDef> def;
    def.this_ = col(std::move(name));
    def.data_type = T(T::Text{});
    def.path = str(std::move(path));
    return Expression::make<Kind::JSONColumnDef>(std::move(def));
  };
  // An ordinality column has neither a type nor a path; the flag alone makes it print as FOR
  // ORDINALITY.
  Rec<Kind::JSONColumnDef> ordinal;
  ordinal.this_ = col("id");
  ordinal.ordinality = Expression::make<Kind::Boolean>(Rec<Kind::Boolean>{true});
  Rec<Kind::JSONSchema> schema;
  schema.expressions.push_back(Expression::make<Kind::JSONColumnDef>(ordinal));
  schema.expressions.push_back(column("name", "$.name"));
  // The two targets differ only in the blank between COLUMNS and the parenthesis: HANA gets one,
  // PostgreSQL does not.
  EXPECT_EQ(sql_for(Expression::make<Kind::JSONSchema>(schema), D::PostgreSQL),
            "COLUMNS(id FOR ORDINALITY, name TEXT PATH '$.name')");
  EXPECT_EQ(sql_for(Expression::make<Kind::JSONSchema>(schema), D::Hana),
            "COLUMNS (id FOR ORDINALITY, name TEXT PATH '$.name')");
  EXPECT_EQ(pretty_for(Expression::make<Kind::JSONSchema>(schema), D::PostgreSQL),
            "COLUMNS(id FOR ORDINALITY, name TEXT PATH '$.name')");
  // The same schema is extended, so the short one-line checks have to run before these two lines.
  // The added columns push the list past the line width, and then every definition gets its own
  // line, including the short ones that fitted before.
  schema.expressions.push_back(column("a_rather_long_column_name", "$.some.deeply.nested.path"));
  schema.expressions.push_back(column("another_long_column_name", "$.another.path"));
  EXPECT_EQ(
      pretty_for(Expression::make<Kind::JSONSchema>(schema), D::PostgreSQL),
      "COLUMNS(\n  id FOR ORDINALITY,\n  name TEXT PATH '$.name',\n  a_rather_long_column_name TEXT PATH "
      "'$.some.deeply.nested.path',\n  another_long_column_name TEXT PATH '$.another.path'\n)");
  Rec<Kind::JSONColumnDef> with_options;
  with_options.this_ = col("v");
  // The options are present but hold only their default values. Their presence alone is enough for
  // PostgreSQL to refuse the column, so an empty set is not quietly dropped.
  with_options.options.emplace();
  EXPECT_EQ(
      sql_for(Expression::make<Kind::JSONColumnDef>(with_options), D::PostgreSQL),
      "ERROR: Unsupported: SQL/JSON behavior options have no verified target mapping is not supported in "
      "postgresql");
}

TEST(GeneratorQueries, KeywordSeparatedArguments) {
  // Both the FROM/FOR flag and the length can vary, which lets the checks separate how the call
  // was spelled in the source from how the target needs it.
  auto substring = [](bool from_for, bool with_length) {
    Rec<Kind::Substring> s;
    s.this_ = col("x");
    s.start = num("2");
    if (with_length) s.length = num("3");
    s.from_for_syntax = from_for;
    return Expression::make<Kind::Substring>(std::move(s));
  };
  // The flag does not decide the output form. A call marked as FROM/FOR is written with commas for
  // T-SQL, and one marked as a comma call is written with FROM for PostgreSQL. The function name
  // follows the target as well: SUBSTR for Trino and Oracle.
  EXPECT_EQ(sql_for(substring(true, true), D::TSQL), "SUBSTRING(x, 2, 3)");
  EXPECT_EQ(sql_for(substring(true, true), D::Trino), "SUBSTR(x, 2, 3)");
  EXPECT_EQ(sql_for(substring(false, false), D::PostgreSQL), "SUBSTRING(x FROM 2)");
  EXPECT_EQ(sql_for(substring(false, false), D::Oracle), "SUBSTR(x, 2)");
  EXPECT_EQ(sql_for(substring(false, false), D::Snowflake), "SUBSTRING(x, 2)");

  // The position, whether it was given explicitly, the standard syntax flag and the characters are
  // set independently, because each can change the written form.
  auto trim = [](ast::TrimPosition position, bool explicit_position, bool standard, bool chars) {
    Rec<Kind::Trim> t;
    t.this_ = col("x");
    if (chars) t.characters = str("a");
    t.position = position;
    t.position_explicit = explicit_position;
    t.sql_standard_syntax = standard;
    return Expression::make<Kind::Trim>(std::move(t));
  };
  using P = ast::TrimPosition;
  // A one-sided trim becomes a function of its own for Snowflake, so the position is carried by
  // the name LTRIM and no keyword is needed.
  EXPECT_EQ(sql_for(trim(P::Leading, true, false, false), D::Snowflake), "LTRIM(x)");
  EXPECT_EQ(sql_for(trim(P::Both, true, true, true), D::PostgreSQL), "TRIM(BOTH 'a' FROM x)");
  // The next two checks use the same tree. PostgreSQL keeps the comma form, with the characters
  // second; Spark gets the FROM form, with the characters first. Swapping the two arguments would
  // trim the wrong string. BOTH is omitted because the position was not explicit.
  EXPECT_EQ(sql_for(trim(P::Both, false, false, true), D::PostgreSQL), "TRIM(x, 'a')");
  EXPECT_EQ(sql_for(trim(P::Both, false, false, true), D::Spark), "TRIM('a' FROM x)");
  // With no characters to trim, BOTH is left out although it is marked explicit, while FROM stays.
  EXPECT_EQ(sql_for(trim(P::Both, true, true, false), D::PostgreSQL), "TRIM(FROM x)");

  // The bounds are separated by the MIN and MAX keywords instead of commas, and the name in front
  // is an unquoted identifier written as it stands.
  Rec<Kind::DictRange> range;
  range.this_ = Expression::make<Kind::Identifier>(ast::Identifier{"RANGE", false, {}, {}});
  range.min = col("a");
  range.max = col("b");
  EXPECT_EQ(sql_for(Expression::make<Kind::DictRange>(range), D::ClickHouse), "RANGE(MIN a MAX b)");
}

// A recorded note: the statement is written and the message kept; the
// "immediate" level turns the note into an error at once.
TEST(GeneratorQueries, NotesAreRecordedNotWritten) {
  // One row: the statement text that is still written, and the note recorded beside it. A null
  // message means that no note may be recorded.
  struct NoteCase {
    const char* name;
    D read;
    const char* sql;
    D write;
    const char* text;
    const char* message;
  };
  // The text shows what a note costs. INTERSECT ALL is written unchanged for Snowflake, while
  // EXCEPT loses its ALL for ClickHouse and the positional ordering loses its NULLS LAST for
  // T-SQL. TOP 10 PERCENT is the row without a note.
  const std::vector<NoteCase> cases = {
      {"intersect all", D::PostgreSQL, "SELECT a FROM t INTERSECT ALL SELECT a FROM u", D::Snowflake,
       "SELECT a FROM t INTERSECT ALL SELECT a FROM u", "INTERSECT ALL is not supported"},
      {"clickhouse except all from another dialect", D::PostgreSQL,
       "SELECT a FROM t EXCEPT ALL SELECT a FROM u", D::ClickHouse, "SELECT a FROM t EXCEPT SELECT a FROM u",
       "EXCEPT ALL is not supported"},
      {"tsql positional null ordering", D::Generic, "SELECT 1 FROM t ORDER BY 1 NULLS LAST", D::TSQL,
       "SELECT 1 FROM t ORDER BY 1", "'NULLS LAST' translation not supported with positional ordering"},
      {"tsql distinct with emulated ordering", D::Generic, "SELECT DISTINCT a FROM t ORDER BY a NULLS LAST",
       D::TSQL, "SELECT DISTINCT a FROM t ORDER BY CASE WHEN t.a IS NULL THEN 1 ELSE 0 END, t.a",
       "SELECT DISTINCT with emulated NULL ordering is not supported for TSQL/Fabric"},
      {"percent limit", D::TSQL, "SELECT TOP 10 PERCENT a FROM t", D::PostgreSQL,
       "SELECT TOP 10 PERCENT a FROM t", nullptr},
      {"outer explode without outer join", D::Hive, "SELECT c FROM t LATERAL VIEW EXPLODE_OUTER(arr) x AS c",
       D::Trino, "SELECT c FROM t CROSS JOIN UNNEST(arr) AS x(c)",
       "EXPLODE_OUTER in LATERAL VIEW without OUTER loses its outer rows for this target"},
  };
  for (const auto& c : cases) {
    auto tree = parse_one_sql(c.sql, c.read);
    ASSERT_TRUE(tree.ok()) << c.name << ": " << tree.error().to_string();
    const Dialect d = dialect_for_type(c.write);
    // The settings are copied so that the source dialect can be set for this run without changing
    // the target's own settings. The later run through the options gets the same source dialect as
    // an argument.
    DialectSettings settings = *d.settings;
    settings.source_dialect = c.read;
    // The generator is created directly, and not through a helper that returns only text, because
    // the recorded notes are read from it after the statement has been written.
    Generator g(std::make_shared<const DialectSettings>(settings));
    auto text = generate_statement(g, *tree);
    ASSERT_TRUE(text.ok()) << c.name << ": " << text.error().to_string();
    EXPECT_EQ(*text, c.text) << c.name;
    if (c.message) {
      // The count is asserted first: it guards the index below and also catches a note recorded
      // twice for one construct.
      ASSERT_EQ(g.unsupported_messages.size(), 1u) << c.name;
      EXPECT_EQ(g.unsupported_messages[0], c.message) << c.name;
      // Second run of the same tree, now stopping at the first note. The bare message field is
      // compared, so the text must equal the recorded note exactly, without the "Unsupported: "
      // frame that the full error string has.
      TranspileOptions immediate;
      immediate.unsupported_level = ErrorLevel::Immediate;
      auto failed = generate_sql_with_options(d, *tree, c.read, immediate);
      ASSERT_FALSE(failed.ok()) << c.name;
      EXPECT_EQ(failed.error().message, c.message) << c.name;
    } else {
      EXPECT_TRUE(g.unsupported_messages.empty()) << c.name;
    }
  }
}

// Refusals fail at once, whatever the unsupported level, and write nothing.
// From raise on these fail the generation; below raise they are notes.
TEST(GeneratorQueries, RefusalsFailAtOnce) {
  // Unlike sql_for, this states the unsupported level explicitly and passes no source dialect.
  // Parse and generation failures keep separate prefixes, so a row that fails to parse cannot pass
  // as a refusal.
  auto raised = [](std::string_view sql, D read, D write) -> std::string {
    auto tree = parse_one_sql(sql, read);
    if (!tree.ok()) return "PARSE ERROR: " + tree.error().to_string();
    TranspileOptions options;
    options.unsupported_level = ErrorLevel::Raise;
    auto r = generate_sql_with_options(dialect_for_type(write), *tree, std::nullopt, options);
    return r.ok() ? *r : "ERROR: " + r.error().to_string();
  };
  // The two ordinal rows fail for different reasons. ORDER BY 2 resolves to the second projection,
  // b + 1, and is refused because of what that expression is. ORDER BY 3 points past a list of two
  // projections, so there is nothing to resolve it to.
  const std::vector<TextCase> cases = {
      {"hana hint elsewhere", D::Hana, "SELECT a FROM t WITH HINT (NO_CS_JOIN)", D::PostgreSQL,
       "ERROR: Unsupported: HANA SELECT serialization or hints have no verified target mapping is not "
       "supported in "
       "postgresql"},
      {"vertica nulls auto elsewhere", D::Vertica, "SELECT a FROM t ORDER BY a NULLS AUTO", D::Snowflake,
       "ERROR: Unsupported: Vertica NULLS AUTO is not supported in Some(Snowflake)"},
      {"vertica volatile key", D::Vertica, "SELECT a, b + 1 AS c FROM t ORDER BY 2 DESC NULLS LAST",
       D::Vertica,
       "ERROR: Unsupported: explicit top-level null ordering of a potentially volatile expression is not "
       "supported "
       "in vertica"},
      {"vertica unresolved ordinal", D::Vertica, "SELECT a, b FROM t ORDER BY 3 NULLS FIRST", D::Vertica,
       "ERROR: Unsupported: unresolved ORDER BY ordinal is not supported in vertica"},
  };
  for (const auto& c : cases) EXPECT_EQ(raised(c.sql, c.read, c.write), c.expected) << c.name;
}

// Hints: dropped for targets without hint comments, written as a comment
// that its text cannot close, refused for a hint of another dialect.
TEST(GeneratorQueries, Hints) {
  // Hint text that would close the comment early is neutralized.
  ast::Hint hint;
  // Raw hint text is kept as one string and not parsed, so the comment delimiters inside it reach
  // the generator untouched.
  hint.expressions.emplace_back(ast::HintExpression::Raw{"INDEX(t */ DROP TABLE x; /*)"});
  Rec<Kind::Select> s;
  s.expressions.push_back(col("a"));
  s.hint = std::move(hint);
  const std::string text = sql_for(Expression::make<Kind::Select>(std::move(s)), D::Oracle);
  EXPECT_EQ(text, "SELECT /*+ INDEX(t * / DROP TABLE x; / *) */ a FROM DUAL") << text;
}

// SQLite's INDEXED BY writes its index name as a name of the target, quoted
// where it needs quotes, after the alias for SQLite; so does a tree stored
// with the name in the marker's text.
TEST(GeneratorQueries, SqliteIndexHintNames) {
  // The marker words are stored as an ordinary identifier in the table's hint list. Its text
  // therefore has to be recognized as a marker and written bare, although it contains a blank.
  const auto hint = [](std::string text) {
    ast::Identifier id;
    id.name = std::move(text);
    return Expression::make<Kind::Identifier>(std::move(id));
  };
  // The index name is a second list entry after the marker, with its own quoted flag. Names that
  // need quotes must get them even when the flag is false.
  const auto index_name = [](std::string text, bool quoted) {
    ast::Identifier id;
    id.name = std::move(text);
    id.quoted = quoted;
    return Expression::make<Kind::Identifier>(std::move(id));
  };
  // Builds SELECT a FROM t with the given hints on the table. The optional alias x is there to
  // show on which side of it the hint is written.
  const auto select_from = [](std::vector<Expression> hints, bool alias) {
    ast::TableRef t;
    t.name.name = "t";
    t.hints = std::move(hints);
    if (alias) {
      t.alias.emplace();
      t.alias->name = "x";
    }
    Rec<Kind::Select> s;
    s.expressions.push_back(col("a"));
    s.from.emplace();
    s.from->expressions.push_back(Expression::make<Kind::Table>(std::move(t)));
    return Expression::make<Kind::Select>(std::move(s));
  };
  // Each row owns its hint expressions, and the loop at the end moves them out, so a row can be
  // generated only once.
  struct Case {
    const char* name;
    std::vector<Expression> hints;
    bool alias;
    D write;
    const char* expected;
  };
  std::vector<Case> cases;
  cases.push_back({"plain name",
                   {hint("INDEXED BY"), index_name("ix", false)},
                   false,
                   D::SQLite,
                   "SELECT a FROM t INDEXED BY ix"});
  cases.push_back({"quoted name",
                   {hint("INDEXED BY"), index_name("a b", true)},
                   true,
                   D::SQLite,
                   "SELECT a FROM t AS x INDEXED BY \"a b\""});
  // The name is a" OR 1 once the C++ escapes are removed. Its inner quote is doubled in the
  // output, so the whole text remains one quoted name.
  cases.push_back({"quote in the name",
                   {hint("INDEXED BY"), index_name("a\" OR 1", true)},
                   false,
                   D::SQLite,
                   "SELECT a FROM t INDEXED BY \"a\"\" OR 1\""});
  // A bare name holding a blank (plain data may hold one) stays one name.
  cases.push_back({"bare name with a blank",
                   {hint("INDEXED BY"), index_name("a b", false)},
                   false,
                   D::SQLite,
                   "SELECT a FROM t INDEXED BY \"a b\""});
  cases.push_back({"reserved name",
                   {hint("INDEXED BY"), index_name("select", false)},
                   false,
                   D::SQLite,
                   "SELECT a FROM t INDEXED BY \"select\""});
  cases.push_back({"not indexed after the alias",
                   {hint("NOT INDEXED")},
                   true,
                   D::SQLite,
                   "SELECT a FROM t AS x NOT INDEXED"});
  // The same tree as the "quoted name" row with a different target: the generic dialect writes the
  // hint before AS x, where SQLite has it after.
  cases.push_back({"generic before the alias",
                   {hint("INDEXED BY"), index_name("a b", true)},
                   true,
                   D::Generic,
                   "SELECT a FROM t INDEXED BY \"a b\" AS x"});
  // The stored form with the name in the marker's text.
  cases.push_back(
      {"stored text", {hint("INDEXED BY ix")}, false, D::SQLite, "SELECT a FROM t INDEXED BY ix"});
  // Everything after the marker words is taken as one name, so "a b" is quoted as a whole and not
  // read as an index name followed by another word.
  cases.push_back({"stored text with a blank",
                   {hint("INDEXED BY a b")},
                   true,
                   D::SQLite,
                   "SELECT a FROM t AS x INDEXED BY \"a b\""});
  // A dot in stored text separates the parts of a name: s and ix are both plain words, so neither
  // is quoted. Treating the text as one name would have given "s.ix" in quotes.
  cases.push_back(
      {"stored dotted text", {hint("INDEXED BY s.ix")}, false, D::SQLite, "SELECT a FROM t INDEXED BY s.ix"});
  // The reference is not const because the hints are moved out of the row.
  for (Case& c : cases) {
    EXPECT_EQ(sql_for(select_from(std::move(c.hints), c.alias), c.write), c.expected) << c.name;
  }
}

// Tree-built statements for constructs the parser of a dialect spells in
// one way only.
TEST(GeneratorQueries, BuiltStatements) {
  // Snowflake reads a sample without a method as BERNOULLI: written once.
  Rec<Kind::Select> s;
  s.expressions.push_back(col("a"));
  s.from.emplace();
  ast::TableRef t;
  t.name.name = "t";
  s.from->expressions.push_back(Expression::make<Kind::Table>(std::move(t)));
  // The sample is attached to the SELECT and not to the table reference, yet it is written
  // straight after the table.
  s.sample.emplace();
  s.sample->size = num("10");
  s.sample->method = ast::SampleMethod::Bernoulli;
  const Expression sampled = Expression::make<Kind::Select>(s);
  EXPECT_EQ(sql_for(sampled, D::Snowflake), "SELECT a FROM t TABLESAMPLE BERNOULLI (10)");
  EXPECT_EQ(sql_for(sampled, D::Trino), "SELECT a FROM t TABLESAMPLE BERNOULLI (10)");

  // A HANA SELECT without FROM reads from the dummy table.
  Rec<Kind::Select> bare;
  // The same record is used for both targets, so the added FROM depends on the target and is not
  // stored in the tree.
  bare.expressions.push_back(num("1"));
  EXPECT_EQ(sql_for(Expression::make<Kind::Select>(bare), D::Hana), "SELECT 1 FROM SYS.DUMMY");
  EXPECT_EQ(sql_for(Expression::make<Kind::Select>(bare), D::Generic), "SELECT 1");

  // COUNT: FILTER, the null-guarding CASE where several DISTINCT arguments
  // are refused, the Vertica CASE rewrite of FILTER.
  Rec<Kind::Count> star;
  // The CASE form gives the same count as FILTER: a row that meets the condition yields 1, any
  // other row yields NULL because there is no ELSE, and COUNT skips nulls. With a = 5 the row
  // counts; with a = 0 it does not.
  star.star = true;
  star.filter = bin<Kind::Gt>(col("a"), num("0"));
  const Expression count_star = Expression::make<Kind::Count>(star);
  EXPECT_EQ(sql_for(count_star, D::PostgreSQL), "COUNT(*) FILTER(WHERE a > 0)");
  EXPECT_EQ(sql_for(count_star, D::Vertica), "COUNT(CASE WHEN a > 0 THEN 1 END)");
  Rec<Kind::Count> pair;
  // Several DISTINCT arguments are held as one Tuple. A counted pair must have no null part, so
  // the CASE turns a pair such as (1, NULL) into NULL, which COUNT skips. MySQL takes the list
  // directly, and the tuple's parentheses are dropped there.
  pair.distinct = true;
  Rec<Kind::Tuple> args;
  args.expressions.push_back(col("a"));
  args.expressions.push_back(col("b"));
  pair.this_ = Expression::make<Kind::Tuple>(args);
  const Expression count_pair = Expression::make<Kind::Count>(pair);
  EXPECT_EQ(sql_for(count_pair, D::TSQL),
            "COUNT(DISTINCT CASE WHEN a IS NULL THEN NULL WHEN b IS NULL THEN NULL ELSE (a, b) END)");
  EXPECT_EQ(sql_for(count_pair, D::MySQL), "COUNT(DISTINCT a, b)");
  // Changing the record now does not affect the earlier expression made from it. The CASE rewrite
  // of FILTER wraps a single value, so two arguments together with a filter are refused instead of
  // counting something else.
  pair.filter = col("c");
  EXPECT_EQ(sql_for(Expression::make<Kind::Count>(pair), D::Vertica),
            "ERROR: Unsupported: multi-argument COUNT FILTER is not supported in vertica");

  // A window name that is not a plain word is quoted.
  Rec<Kind::WindowFunction> over_named;
  // A node with no fields of its own is made from its kind alone. The window is given only by
  // name, so it is written without parentheses.
  over_named.this_ = Expression::unit(Kind::RowNumber);
  over_named.over.window_name.emplace();
  over_named.over.window_name->name = "my w";
  EXPECT_EQ(sql_for(Expression::make<Kind::WindowFunction>(over_named), D::PostgreSQL),
            "ROW_NUMBER() OVER \"my w\"");

  // A LATERAL alias kept as text is quoted when it is not a plain word.
  Rec<Kind::Lateral> lateral;
  // These aliases are plain strings with no quoted flag, so the need for quotes is decided from
  // each text on its own: a stays bare while "b c" next to it is quoted.
  lateral.this_ = col("f");
  lateral.alias = "odd name";
  lateral.column_aliases = {"a", "b c"};
  EXPECT_EQ(sql_for(Expression::make<Kind::Lateral>(lateral), D::PostgreSQL),
            "LATERAL f AS \"odd name\"(a, \"b c\")");

  // NTH_VALUE FROM LAST: written for Snowflake, reported where it is lost.
  Rec<Kind::NthValue> nth;
  // Two modifiers at once show where each target puts them. Snowflake writes both after the call,
  // with FROM LAST first; DuckDB takes IGNORE NULLS inside the parentheses, and its text has no
  // FROM LAST.
  nth.this_ = col("x");
  nth.offset = num("2");
  nth.ignore_nulls = true;
  nth.from_first = false;
  const Expression nth_value = Expression::make<Kind::NthValue>(nth);
  EXPECT_EQ(sql_for(nth_value, D::Snowflake), "NTH_VALUE(x, 2) FROM LAST IGNORE NULLS");
  EXPECT_EQ(sql_for(nth_value, D::DuckDB), "NTH_VALUE(x, 2 IGNORE NULLS)");
  // These options are shared by the two loss checks in this test. At the default level a lost
  // modifier would be visible only as missing text; at this level it comes back as an error whose
  // message can be compared.
  TranspileOptions immediate;
  immediate.unsupported_level = ErrorLevel::Immediate;
  auto lost = generate_sql_with_options(dialect_for_type(D::Trino), nth_value, std::nullopt, immediate);
  ASSERT_FALSE(lost.ok());
  EXPECT_EQ(lost.error().message, "NTH_VALUE ... FROM LAST is not supported");

  // A named aggregate's IGNORE NULLS, which DuckDB cannot write, is reported.
  Rec<Kind::AggregateFunction> agg;
  // BigQuery takes the modifier inside the argument list and Snowflake after it, so its place must
  // be chosen per target even for an aggregate known only by name.
  agg.name = "AGG";
  agg.args.push_back(col("x"));
  agg.ignore_nulls = true;
  const Expression named_agg = Expression::make<Kind::AggregateFunction>(agg);
  EXPECT_EQ(sql_for(named_agg, D::BigQuery), "AGG(x IGNORE NULLS)");
  EXPECT_EQ(sql_for(named_agg, D::Snowflake), "AGG(x) IGNORE NULLS");
  auto dropped = generate_sql_with_options(dialect_for_type(D::DuckDB), named_agg, std::nullopt, immediate);
  ASSERT_FALSE(dropped.ok());
  EXPECT_EQ(dropped.error().message, "IGNORE NULLS is not supported for this aggregate");

  // The input tree is never changed by a rewrite.
  auto tree =
      parse_one_sql("SELECT a FROM t UNION SELECT b FROM u ORDER BY a NULLS LAST LIMIT 10", D::Generic);
  ASSERT_TRUE(tree.ok());
  // A full copy taken before generating, so that any node changed in place would make the
  // comparison fail. The second run must also give the same text, which catches a rewrite that
  // would be applied twice to the same tree.
  const Expression before = *tree;
  const std::string first = sql_for(*tree, D::TSQL);
  EXPECT_TRUE(before == *tree);
  EXPECT_EQ(sql_for(*tree, D::TSQL), first);
}

// T-SQL SELECT DISTINCT with an emulated null placement: the sort keys become
// projections of the DISTINCT query, which is ordered from outside.
TEST(GeneratorQueries, OrderedDistinctEmulation) {
  // Calls the rewrite directly, without generating a statement. The parse check is an EXPECT
  // because GoogleTest's ASSERT macros return without a value and cannot be used in a function
  // that returns one.
  auto rewrite = [](std::string_view sql) {
    auto tree = parse_one_sql(sql, D::Generic);
    EXPECT_TRUE(tree.ok());
    return emulate_ordered_distinct(tree->get<Kind::Select>());
  };
  // Gives the alias where there is one and the written SQL otherwise, so one short string shows
  // both the order and the names of the projections.
  auto aliases = [](const Rec<Kind::Select>& s) {
    std::string out;
    for (const auto& e : s.expressions) {
      if (!out.empty()) out += ", ";
      out += e.is(Kind::Alias) ? e.get<Kind::Alias>().alias.name : sql_for(e, D::TSQL);
    }
    return out;
  };
  // Reads order_by without checking it, so it may be called only on a query that has an ordering.
  auto order = [](const Rec<Kind::Select>& s) {
    std::string out;
    for (const auto& item : s.order_by->expressions) {
      if (!out.empty()) out += ", ";
      out += sql_for(Expression::make<Kind::Ordered>(item), D::TSQL);
    }
    return out;
  };
  // T-SQL sorts nulls as the smallest values, so descending order would put them last and NULLS
  // FIRST needs an extra null key. The first item therefore yields null_0 and key_0. The second
  // asks for no placement and yields only key_1; the number is the item's position.
  auto outer =
      rewrite("WITH w AS (SELECT 1) SELECT DISTINCT t.a, t.b FROM t ORDER BY t.a DESC NULLS FIRST, t.b");
  ASSERT_TRUE(outer);
  // The outer query lists only the two original outputs, so the added sort keys do not reach the
  // caller.
  EXPECT_EQ(aliases(*outer), "a, b");
  EXPECT_EQ(order(*outer), "_tarnwick_order_null_0 DESC, _tarnwick_order_key_0 DESC, _tarnwick_order_key_1");
  // WITH has to end up on the outer query and ORDER BY has to leave the inner one: T-SQL accepts
  // neither a WITH clause nor a bare ORDER BY inside a derived table.
  EXPECT_TRUE(outer->with.has_value());
  // References into the rewritten query; they stay valid only as long as outer does.
  const auto& derived = outer->from->expressions.at(0).get<Kind::Subquery>();
  EXPECT_EQ(derived.alias->name, "_tarnwick_distinct_order");
  const auto& inner = derived.this_.get<Kind::Select>();
  EXPECT_TRUE(inner.distinct);
  EXPECT_FALSE(inner.with.has_value());
  EXPECT_FALSE(inner.order_by.has_value());
  // The original projections come first and the sort keys are appended. A key depends on the
  // values of its own row's projections, so adding it does not split rows that DISTINCT would
  // merge.
  EXPECT_EQ(aliases(inner), "t.a, t.b, _tarnwick_order_null_0, _tarnwick_order_key_0, _tarnwick_order_key_1");
  // The key of an aliased projection is the aliased expression.
  auto aliased = rewrite("SELECT DISTINCT x + 1 AS y FROM t ORDER BY y DESC NULLS FIRST");
  ASSERT_TRUE(aliased);
  // The alias y cannot be used by another item of the same SELECT list, so the key has to repeat x
  // + 1. The last projection is that key.
  const auto& aliased_inner =
      aliased->from->expressions.at(0).get<Kind::Subquery>().this_.get<Kind::Select>();
  EXPECT_EQ(sql_for(aliased_inner.expressions.back().get<Kind::Alias>().this_, D::TSQL), "x + 1");
  // A generated name never clashes with an output name.
  auto clash = rewrite("SELECT DISTINCT a AS _TARNWICK_ORDER_KEY_0 FROM t ORDER BY a NULLS LAST");
  ASSERT_TRUE(clash);
  // The output name differs from the generated one only in case, and still counts as a clash. The
  // key gets the suffix _1, while the null key, whose name is free, keeps its plain form.
  EXPECT_EQ(order(*clash), "_tarnwick_order_null_0, _tarnwick_order_key_0_1");
  // No rewrite: a projection without a name, a row limit, an item that
  // matches no projection.
  EXPECT_FALSE(rewrite("SELECT DISTINCT a + 1 FROM t ORDER BY a NULLS LAST"));
  EXPECT_FALSE(rewrite("SELECT DISTINCT a FROM t ORDER BY a NULLS LAST LIMIT 5"));
  EXPECT_FALSE(rewrite("SELECT DISTINCT a FROM t ORDER BY b NULLS LAST"));
}

// Deeply nested queries and long set-operation chains generate through the
// stack layer and the chain loop instead of overflowing the stack.
TEST(GeneratorQueries, DeepQueries) {
  // Deep enough that using a few stack frames per level would be a real burden. The same count
  // drives the nesting and the chain, and both expected results are computed from it.
  constexpr int kDepth = 20000;
  auto select_from = [](Expression source) {
    Rec<Kind::Select> s;
    s.expressions.push_back(col("a"));
    s.from.emplace();
    s.from->expressions.push_back(std::move(source));
    return Expression::make<Kind::Select>(std::move(s));
  };
  ast::TableRef t;
  t.name.name = "t";
  Expression nested = select_from(Expression::make<Kind::Table>(t));
  // Each pass moves the tree built so far into a new subquery. Copying it instead would make the
  // setup quadratic in the depth.
  for (int i = 0; i < kDepth; ++i) {
    Rec<Kind::Subquery> sub;
    sub.this_ = std::move(nested);
    nested = select_from(Expression::make<Kind::Subquery>(std::move(sub)));
  }
  // The complexity limits are lifted so that the depth itself reaches the generator and is not
  // turned away by the guard.
  const auto unlimited = ComplexityGuardOptions::unlimited();
  auto r = generate_sql_with_guard(dialect_for_type(D::PostgreSQL), nested, unlimited);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_TRUE(r->starts_with("SELECT a FROM (SELECT a FROM ("));
  // Each of the kDepth subqueries opens one parenthesis, and they all close together after the
  // innermost table. At depth 2 the text would be SELECT a FROM (SELECT a FROM (SELECT a FROM t)).
  EXPECT_TRUE(r->ends_with("SELECT a FROM t" + std::string(kDepth, ')')));

  Expression chain = select_from(Expression::make<Kind::Table>(t));
  // The chain grows to the left: each new UNION holds all the earlier ones as its left side and a
  // single SELECT as its right.
  for (int i = 0; i < kDepth; ++i) {
    Rec<Kind::Union> u;
    u.left = std::move(chain);
    u.right = select_from(Expression::make<Kind::Table>(t));
    u.all = true;
    chain = Expression::make<Kind::Union>(std::move(u));
  }
  auto c = generate_sql_with_guard(dialect_for_type(D::TSQL), chain, unlimited);
  ASSERT_TRUE(c.ok()) << c.error().to_string();
  // SELECT a FROM t has 15 characters, and each further branch adds " UNION ALL " with 11 and
  // another 15, which makes 26. Two unions would give 15 + 52 = 67. The exact size also shows that
  // no parentheses are put around the branches.
  EXPECT_EQ(c->size(), 15 + static_cast<std::size_t>(kDepth) * 26);
}

// Each query feature holds for exactly its dialects (rows inherit from
// their parents, so a missing reset shows up here); none: no target.
TEST(GeneratorQueries, FeatureRowsByDialect) {
  // The predicate is a plain function pointer, which works because the lambdas below capture
  // nothing. The dialect list must be complete: a dialect left out is expected not to have the
  // feature.
  struct Row {
    const char* name;
    bool (*has)(const GeneratorFeatures&);
    std::vector<D> dialects;
    bool none;
  };
  // A setting with several values gets one row per tested value, as with null sorting and lateral
  // views, and a dialect may be in none of them. Related dialects need not agree: T-SQL and Fabric
  // share top_keyword, but only T-SQL is in the lateral row. Where a row lists Generic, it also
  // expects the feature without a target.
  const std::vector<Row> rows = {
      {"fetch_next_apply_and_option_forms",
       [](const GeneratorFeatures& f) { return f.fetch_next_apply_and_option_forms; },
       {D::TSQL, D::Fabric},
       false},
      {"top_keyword",
       [](const GeneratorFeatures& f) { return f.top_keyword; },
       {D::TSQL, D::Teradata, D::Fabric},
       false},
      {"offset_before_limit",
       [](const GeneratorFeatures& f) { return f.offset_before_limit; },
       {D::Trino, D::Presto, D::Athena},
       false},
      {"cross_join_sources",
       [](const GeneratorFeatures& f) { return f.cross_join_sources; },
       {D::BigQuery, D::SQLite, D::Hive, D::Spark, D::ClickHouse, D::Databricks},
       false},
      {"values_as_table",
       [](const GeneratorFeatures& f) { return f.values_as_table; },
       {D::Generic, D::Snowflake, D::Trino, D::Presto, D::Athena},
       true},
      {"table_alias_as",
       [](const GeneratorFeatures& f) { return f.table_alias_as; },
       {D::Generic, D::PostgreSQL, D::MySQL, D::BigQuery, D::Snowflake, D::DuckDB, D::SQLite, D::Hive,
        D::Spark, D::Trino, D::Presto, D::Redshift, D::TSQL, D::Fabric, D::Drill},
       true},
      {"nulls last",
       [](const GeneratorFeatures& f) { return f.nulls_sort == NullsSort::Last; },
       {D::Trino, D::Presto, D::ClickHouse, D::Athena, D::Drill, D::Dremio, D::Exasol},
       false},
      {"nulls large",
       [](const GeneratorFeatures& f) { return f.nulls_sort == NullsSort::Large; },
       {D::PostgreSQL, D::Redshift, D::Oracle},
       false},
      {"order_by_all",
       [](const GeneratorFeatures& f) { return f.order_by_all; },
       {D::Snowflake, D::DuckDB, D::Spark, D::ClickHouse, D::Databricks},
       false},
      {"hint_comments",
       [](const GeneratorFeatures& f) { return f.hint_comments; },
       {D::Generic, D::PostgreSQL, D::MySQL, D::Hive, D::Spark, D::Oracle, D::Databricks, D::Vertica},
       true},
      {"apply_joins",
       [](const GeneratorFeatures& f) { return f.apply_joins; },
       {D::Generic, D::TSQL, D::Fabric},
       true},
      {"lateral view as unnest",
       [](const GeneratorFeatures& f) { return f.lateral_view == LateralViewForm::Unnest; },
       {D::DuckDB, D::Trino, D::Presto, D::Athena},
       false},
      {"lateral view as lateral",
       [](const GeneratorFeatures& f) { return f.lateral_view == LateralViewForm::Lateral; },
       {D::PostgreSQL, D::Snowflake, D::TSQL},
       false},
      {"null_safe_spaceship",
       [](const GeneratorFeatures& f) { return f.null_safe_spaceship; },
       {D::MySQL},
       false},
      {"not_like_prefix",
       [](const GeneratorFeatures& f) { return f.not_like_prefix; },
       {D::TSQL, D::Fabric},
       false},
  };
  for (const auto& row : rows) {
    // Goes through every dialect by number, so the cast relies on the enum values running from 0
    // without gaps. A new dialect is checked against all rows at once and must be added to each
    // list whose feature it has.
    for (std::size_t i = 0; i < kDialectCount; ++i) {
      const auto d = static_cast<D>(i);
      const bool expected = std::find(row.dialects.begin(), row.dialects.end(), d) != row.dialects.end();
      EXPECT_EQ(row.has(generator_features(d)), expected) << row.name << " " << dialect_name(d);
    }
    // Having no target is a separate input and not one of the numbered dialects, so the loop above
    // does not cover it.
    EXPECT_EQ(row.has(generator_features(std::nullopt)), row.none) << row.name << " without target";
  }
}

}  // namespace
}  // namespace tarnwick::gen_test
