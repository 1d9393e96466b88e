// FROM items: table factors, modifiers, aliases, joins, PIVOT / UNPIVOT,
// MATCH_RECOGNIZE, sampling, locking and the other clauses read by the
// FROM-item readers. The readers are driven directly over a token list, so
// each case shows exactly what one reader takes and builds.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/expression.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/parser.h"
#include "parser/from/from.h"
#include "parser/parse.h"
#include "tokens/tokenizer.h"

namespace tarnwick {
namespace {

using D = DialectType;

template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

// Tokenizes a private copy of the SQL with the given dialect's tokenizer and hands the tokens to a
// Parser that stands at token 0. The tests that check p.position after a refused clause rely on
// that starting point.
Parser make_parser(std::string_view sql, D dialect) {
  // The view is copied into a shared string, so the parser does not depend on the caller's buffer.
  // Callers pass literals, but also strings put together in loops.
  auto source = std::make_shared<const std::string>(sql);
  auto tokens = tokenize_source(dialect_for_type(dialect), source);
  if (!tokens.ok()) {
    // ADD_FAILURE marks the test as failed without leaving the function. The ASSERT macros cannot
    // be used here, because they return nothing and this function returns a Parser.
    ADD_FAILURE() << "tokenize failed for " << sql << ": " << tokens.error().message;
    // After a tokenizer failure the caller still gets a parser, over an empty token list, so it
    // goes on to its own checks and the tokenizer message stays in the test log.
    return Parser({}, std::nullopt, ParserOptions{ComplexityGuardOptions{}, dialect}, source);
  }
  return Parser(std::move(*tokens), ParserOptions{ComplexityGuardOptions{}, dialect});
}

// Names the token index and text at which reading stopped. For "(SELECT 1) UNION SELECT 2" a
// reader that stops after the closing parenthesis leaves the cursor on token 4, and the message
// ends in 'UNION'. ParenthesisedSources looks for that word.
Error unread(const Parser& p) {
  return Error::internal("unread input at token " + std::to_string(p.position) + " '" +
                         std::string(p.peek_text()) + "'");
}

// What read_from hands back. The joins stay beside the item in source order and are empty for a
// lone item; joins written inside the item's own parentheses are part of the item instead.
struct FromResult {
  Expression item;
  std::vector<ast::Join> joins;
};

// One FROM item and the joins after it; the whole input must be read.
Result<FromResult> read_from(std::string_view sql, D dialect = D::Generic) {
  // The order matters: parse_join_table takes the first source with its alias and modifiers, and
  // parse_joins goes on from wherever that left the cursor. An error from either one becomes the
  // result.
  Parser p = make_parser(sql, dialect);
  TW_TRY(Expression item, parse_join_table(p));
  TW_TRY(std::vector<ast::Join> joins, parse_joins(p));
  // Leftover tokens turn into an error. Without this check a reader that stopped early would look
  // like a success, and the cases that expect a refusal, such as "1 abc" in MySQL, could pass a
  // half-read input.
  if (!p.at_end()) return unread(p);
  return FromResult{std::move(item), std::move(joins)};
}

// Runs `read` over the whole input.
template <class T, class F>
Result<T> read_all(std::string_view sql, D dialect, F&& read) {
  // T appears only in the return type, so callers must name it, as in
  // read_all<LockAndForClauses>(...), while the reader's type is deduced. The reader gets the
  // parser by reference, so the check below sees how far it moved.
  Parser p = make_parser(sql, dialect);
  TW_TRY(T value, read(p));
  if (!p.at_end()) return unread(p);
  return value;
}

// Gives the table record inside an expression. For another kind it records a failure and returns
// an empty record, so that the caller's later expectations fail with a message instead of reading
// the wrong alternative. The reference points into the argument, so the Result that holds the
// expression must outlive it.
const ast::TableRef& table_of(const Expression& e) {
  EXPECT_TRUE(e.is(Kind::Table)) << "kind " << e.kind_name();
  // Static, because the function returns a reference and a local record would be gone by the time
  // the caller reads it.
  static const ast::TableRef empty;
  return e.is(Kind::Table) ? e.get<Kind::Table>() : empty;
}

std::string name_of(const std::optional<ast::Identifier>& id) {
  return id ? id->name : std::string("<none>");
}

// A missing expression and one of another kind give the same marker text, so a comparison fails
// with readable output and no empty optional is dereferenced.
std::string var_text(const std::optional<Expression>& e) {
  if (!e || !e->is(Kind::Var)) return "<not a var>";
  return e->get<Kind::Var>().this_;
}

// For any other kind the result is the kind name in angle brackets, so a failed comparison shows
// what was built instead.
std::string identifier_text(const Expression& e) {
  if (!e.is(Kind::Identifier)) return std::string("<") + std::string(e.kind_name()) + ">";
  return e.get<Kind::Identifier>().name;
}

// ============================================================ error texts

struct ErrorCase {
  D dialect;
  std::string sql;
  // Searched for within the error text, not compared with the whole of it, so the reported message
  // may carry more around it.
  std::string message;
};

// Feeds one malformed input per row through read_from. Most rows break off just after the word
// that commits a reader to its clause, which pins down that the reader reports an error there
// instead of backing out and leaving the words for somebody else.
TEST(FromItems, ErrorTexts) {
  const std::vector<ErrorCase> cases = {
      // Table factor dispatch.
      {D::Generic, "", "Expected table name or subquery, got Eof"},
      {D::Generic, ",", "Expected table name or subquery, got Comma"},
      {D::Generic, "$x", "Expected table name or subquery, got Dollar"},
      {D::ClickHouse, "union ALL", "Expected table name or subquery, got Union"},
      {D::ClickHouse, "union (SELECT 1)", "Expected table name or subquery, got Union"},
      // Placeholders.
      {D::Generic, "${}", "Expected identifier after ${"},
      {D::Generic, "${t:}", "Expected identifier after : in ${...}"},
      {D::Generic, "{}", "Expected identifier after {"},
      // UNNEST.
      {D::Generic, "unnest()", "Expected expression in UNNEST"},
      {D::Generic, "LATERAL unnest()", "Expected expression in UNNEST"},
      // Time travel.
      {D::Dremio, "t AT SNAPSHOT )", "Expected Dremio time travel expression"},
      // PIVOT / UNPIVOT IN lists.
      {D::Snowflake, "t PIVOT (SUM(x) FOR y IN (1 AS))",
       "Expected expression after AS in PIVOT/UNPIVOT IN clause"},
      {D::Snowflake, "t UNPIVOT (v FOR n IN (a AS))", "Expected expression after AS in UNPIVOT IN clause"},
      // Semantic views.
      {D::Snowflake, "SEMANTIC_VIEW(m METRICS )", "Expected expression in SEMANTIC_VIEW clause"},
      // MATCH_RECOGNIZE.
      {D::Snowflake, "t MATCH_RECOGNIZE (ALL ROWS PER MATCH WITH UNMATCHED)",
       "Expected UNMATCHED ROWS after WITH"},
      {D::Snowflake, "t MATCH_RECOGNIZE (ALL PER)", "Expected ROWS after ALL"},
      {D::Snowflake, "t MATCH_RECOGNIZE (ALL ROWS MATCH)", "Expected PER after ALL ROWS"},
      {D::Snowflake, "t MATCH_RECOGNIZE (ALL ROWS PER x)", "Expected MATCH after ALL ROWS PER"},
      {D::Snowflake, "t MATCH_RECOGNIZE (ALL ROWS PER MATCH SHOW x)", "Expected EMPTY MATCHES after SHOW"},
      {D::Snowflake, "t MATCH_RECOGNIZE (ALL ROWS PER MATCH OMIT EMPTY)",
       "Expected EMPTY MATCHES after OMIT"},
      {D::Snowflake, "t MATCH_RECOGNIZE (ONE MATCH)", "Expected ROW after ONE"},
      {D::Snowflake, "t MATCH_RECOGNIZE (ONE ROW MATCH)", "Expected PER after ONE ROW"},
      {D::Snowflake, "t MATCH_RECOGNIZE (ONE ROW PER x)", "Expected MATCH after ONE ROW PER"},
      {D::Snowflake, "t MATCH_RECOGNIZE (AFTER SKIP)", "Expected MATCH after AFTER"},
      {D::Snowflake, "t MATCH_RECOGNIZE (AFTER MATCH PAST)", "Expected SKIP after AFTER MATCH"},
      {D::Snowflake, "t MATCH_RECOGNIZE (AFTER MATCH SKIP PAST ROW)", "Expected LAST ROW after PAST"},
      {D::Snowflake, "t MATCH_RECOGNIZE (AFTER MATCH SKIP TO NEXT x)", "Expected ROW after NEXT"},
      {D::Snowflake, "t MATCH_RECOGNIZE (AFTER MATCH SKIP TO b)",
       "Expected NEXT ROW, FIRST x, or LAST x after TO"},
      {D::Snowflake, "t MATCH_RECOGNIZE (AFTER MATCH SKIP x)",
       "Expected PAST LAST ROW or TO ... after AFTER MATCH SKIP"},
      {D::Snowflake, "t MATCH_RECOGNIZE (PATTERN (A B", "Unclosed parenthesis in PATTERN clause"},
      // Sampling (the FROM-item form needs its parenthesis).
      {D::Generic, "t TABLESAMPLE SYSTEM 10 PERCENT", "Expected LParen"},
  };
  for (const ErrorCase& c : cases) {
    auto r = read_from(c.sql, c.dialect);
    // An ASSERT, because the next lines call r.error(), which has a meaning only when the read
    // failed. The dialect name is printed too, since the same SQL may be accepted in another
    // dialect.
    ASSERT_FALSE(r.ok()) << dialect_name(c.dialect) << ": " << c.sql;
    // The kind is checked beside the text so that the refusal has to be a parse error.
    EXPECT_EQ(r.error().kind, ErrorKind::Parse) << c.sql;
    EXPECT_NE(r.error().message.find(c.message), std::string::npos)
        << dialect_name(c.dialect) << ": " << c.sql << "\n  got: " << r.error().message;
  }
}

// Positions are offsets into the SQL text, start included and end excluded. The empty input has no
// token to point at, so only the failure itself is checked for it.
TEST(FromItems, ErrorPositions) {
  // FROM at the end reports at the last token; a bad token at itself.
  auto at_end = read_from("", D::Generic);
  ASSERT_FALSE(at_end.ok());
  auto comma = read_from("  ,", D::Generic);
  ASSERT_FALSE(comma.ok());
  // Two spaces come before the comma, so it covers offset 2 up to but not including 3. A count of
  // tokens would have given 0.
  EXPECT_EQ(comma.error().start, 2u);
  EXPECT_EQ(comma.error().end, 3u);
}

// ============================================================ table names

TEST(FromItems, TableNames) {
  {
    // Two dots in a row leave the middle part empty. The part is kept as a schema with the name
    // "", and "db" stays in the catalog instead of sliding into the schema.
    auto r = read_from("db..t");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& t = table_of(r->item);
    EXPECT_EQ(name_of(t.catalog), "db");
    ASSERT_TRUE(t.schema);
    EXPECT_EQ(t.schema->name, "");
    EXPECT_EQ(t.name.name, "t");
  }
  {
    // Parts are assigned from the right: "d" is the name, "c" the schema, and what remains, "a"
    // and "b", is joined with a dot into one catalog name.
    auto r = read_from("a.b.c.d");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& t = table_of(r->item);
    EXPECT_EQ(name_of(t.catalog), "a.b");
    EXPECT_EQ(name_of(t.schema), "c");
    EXPECT_EQ(t.name.name, "d");
  }
  {
    // The trailing comment must neither count as unread input nor be taken for an alias.
    auto r = read_from("sch.t /* note */");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& t = table_of(r->item);
    EXPECT_EQ(name_of(t.schema), "sch");
    EXPECT_EQ(t.name.name, "t");
    EXPECT_FALSE(t.alias);
  }
  {
    // A string literal may stand where a table name does. Its quotes are removed from the name,
    // and the quoted flag records that they were there. In Snowflake a literal that begins with @
    // becomes a stage reference instead, as StageReferences shows.
    auto r = read_from("'data.csv'");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(table_of(r->item).name.name, "data.csv");
    EXPECT_TRUE(table_of(r->item).name.quoted);
  }
  // Keywords that may name a table.
  for (std::string_view word : {"left", "right", "full", "next", "all", "outer", "if"}) {
    // Words such as left, full and outer can also open a join. With nothing after them they have
    // to be read as the name of the table.
    auto r = read_from(word);
    ASSERT_TRUE(r.ok()) << word << ": " << r.error().message;
    EXPECT_TRUE(word_equal(table_of(r->item).name.name, word)) << word;
  }
  {
    // PIVOT opens a clause when it follows a source, as the Pivot tests show. As the first word,
    // with nothing behind it, it is a table.
    auto r = read_from("pivot");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->item.is(Kind::Table));
  }
  {
    auto r = read_from("values", D::ClickHouse);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(table_of(r->item).name.name, "values");
  }
  {
    // The word names a table here because the input ends after it. In ErrorTexts the same word
    // followed by ALL or by a parenthesised query is refused in this dialect, so the decision
    // depends on what comes next.
    auto r = read_from("union", D::ClickHouse);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->item.is(Kind::Table));
  }
}

TEST(FromItems, DialectNameForms) {
  {
    // The star touches the word before it, so both become one wildcard name. The next block shows
    // the same characters with a space between them.
    auto r = read_from("events_*", D::BigQuery);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(table_of(r->item).name.name, "events_*");
  }
  {
    // With a space the star is not part of the name.
    Parser p = make_parser("events_ *", D::BigQuery);
    // The factor reader is called directly because the star stays behind. read_from would report
    // it as unread input and hide what was built.
    auto item = parse_table_factor(p);
    ASSERT_TRUE(item.ok()) << item.error().message;
    EXPECT_EQ(table_of(*item).name.name, "events_");
    EXPECT_TRUE(p.check(TokenType::Star));
  }
  {
    // The star alone can be the last part of a dotted name; it is then the table name and the part
    // before it the schema.
    auto r = read_from("ds.*", D::BigQuery);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(name_of(table_of(r->item).schema), "ds");
    EXPECT_EQ(table_of(r->item).name.name, "*");
  }
  {
    // Hyphens inside the first part are joined into the project name and not read as minus signs.
    // The name stays unquoted although it contains hyphens, so the flag must not be derived from
    // the characters in the name.
    auto r = read_from("my-project-x1.dataset.tbl", D::BigQuery);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& t = table_of(r->item);
    EXPECT_EQ(name_of(t.catalog), "my-project-x1");
    EXPECT_FALSE(t.catalog->quoted);
    EXPECT_EQ(name_of(t.schema), "dataset");
    EXPECT_EQ(t.name.name, "tbl");
  }
  {
    // MySQL lets an unquoted name begin with digits, so the digits and the letters after them form
    // one name. The next block puts a space between them, which leaves a number that cannot name a
    // table.
    auto r = read_from("123abc", D::MySQL);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(table_of(r->item).name.name, "123abc");
  }
  {
    auto r = read_from("1 abc", D::MySQL);
    EXPECT_FALSE(r.ok());
  }
  {
    // DuckDB allows the alias in front, followed by a colon. It ends up in the same field as a
    // trailing alias and counts as explicit, as if AS had been written.
    auto r = read_from("x: my_table", D::DuckDB);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& t = table_of(r->item);
    EXPECT_EQ(t.name.name, "my_table");
    EXPECT_EQ(name_of(t.alias), "x");
    EXPECT_TRUE(t.alias_explicit_as);
  }
  {
    // Three parts would normally fill catalog, schema and name. Here the last two are merged into
    // one quoted name, "region" moves into the schema, and the catalog stays empty. The alias
    // TABLES is added although the query has none, and it is marked as explicit.
    auto r = read_from("region.INFORMATION_SCHEMA.TABLES", D::BigQuery);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& t = table_of(r->item);
    EXPECT_EQ(name_of(t.schema), "region");
    EXPECT_FALSE(t.catalog);
    EXPECT_EQ(t.name.name, "INFORMATION_SCHEMA.TABLES");
    EXPECT_TRUE(t.name.quoted);
    EXPECT_EQ(name_of(t.alias), "TABLES");
    EXPECT_TRUE(t.alias_explicit_as);
  }
  {
    // In backquotes the dotted text is a single identifier, so the added alias is the whole text.
    // Written as separate parts, as in the block above, the alias is the last part alone.
    auto r = read_from("`INFORMATION_SCHEMA.TABLES`", D::BigQuery);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& t = table_of(r->item);
    EXPECT_EQ(t.name.name, "INFORMATION_SCHEMA.TABLES");
    EXPECT_EQ(name_of(t.alias), "INFORMATION_SCHEMA.TABLES");
    EXPECT_TRUE(t.alias_explicit_as);
  }
}

// The steps of a FROM item that read no token (ONLY, the BigQuery
// INFORMATION_SCHEMA name) apply whichever token ends the item, with an
// alias before it or none.
TEST(FromItems, OnlyAndInformationSchemaBeforeEveryEndingToken) {
  // Digs the first FROM item out of a parsed statement. Each level is checked first, and a missing
  // one gives a recorded failure and an empty record, in the same way as table_of.
  const auto first_table = [](const Expression& statement) -> const ast::TableRef& {
    static const ast::TableRef empty;
    const auto* select = statement.get_if<Kind::Select>();
    if (select == nullptr || !select->from || select->from->expressions.empty()) {
      ADD_FAILURE() << "no FROM item";
      return empty;
    }
    return table_of(select->from->expressions.front());
  };
  // Three alias forms times thirteen endings give 39 combinations, each tried with ONLY in
  // PostgreSQL and with the INFORMATION_SCHEMA name in BigQuery. A step tied to one particular
  // ending token would pass for some tails and fail for others.
  for (const char* alias : {"", " AS a", " a"}) {
    for (const char* tail : {"", ";", ", u", " WHERE x = 1", " JOIN u ON TRUE", " INNER JOIN u ON TRUE",
                             " LEFT JOIN u ON TRUE", " RIGHT JOIN u ON TRUE", " FULL JOIN u ON TRUE",
                             " CROSS JOIN u", " GROUP BY 1", " HAVING COUNT(*) > 1", " ORDER BY 1"}) {
      // The loops run many near-identical queries from the same source line, so the trace names
      // the combination that failed.
      SCOPED_TRACE(std::string("alias '") + alias + "', tail '" + tail + "'");
      // Whole statements are parsed here, because WHERE, GROUP BY and the other tails belong to
      // the query reader and read_from would reject them as unread.
      auto only = parse_one_sql(std::string("SELECT * FROM ONLY t") + alias + tail, D::PostgreSQL);
      ASSERT_TRUE(only.ok()) << only.error().message;
      const ast::TableRef& t = first_table(*only);
      EXPECT_TRUE(t.only);
      // The dereferenced pointer is the first character of the alias text. It is zero for "",
      // which means that no alias was written.
      EXPECT_EQ(name_of(t.alias), *alias ? "a" : "<none>");
      auto schema = parse_one_sql(
          std::string("SELECT * FROM region.INFORMATION_SCHEMA.TABLES") + alias + tail, D::BigQuery);
      ASSERT_TRUE(schema.ok()) << schema.error().message;
      const ast::TableRef& s = first_table(*schema);
      EXPECT_EQ(s.name.name, "INFORMATION_SCHEMA.TABLES");
      // A written alias replaces the implied one. The name TABLES is filled in only when the query
      // gives none.
      EXPECT_EQ(name_of(s.alias), *alias ? "a" : "TABLES");
    }
  }
}

TEST(FromItems, Placeholders) {
  {
    // No text after a colon means no default, so expression stays empty. An empty name, "${}", and
    // an empty default, "${t:}", are refused in ErrorTexts.
    auto r = read_from("${tbl}");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& param = r->item.get<Kind::Parameter>();
    EXPECT_EQ(param.name, std::optional<std::string>("tbl"));
    EXPECT_EQ(param.style, ast::ParameterStyle::DollarBrace);
    EXPECT_FALSE(param.expression);
  }
  {
    // The part after the colon is kept as plain text in expression and is not turned into a table.
    auto r = read_from("${tbl:default_t}");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->item.get<Kind::Parameter>().expression, std::optional<std::string>("default_t"));
  }
  {
    // Braces without the dollar sign build the same kind of node. The style field tells the two
    // spellings apart.
    auto r = read_from("{tbl}");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->item.get<Kind::Parameter>().style, ast::ParameterStyle::Brace);
  }
}

// ============================================================ parenthesised sources

TEST(FromItems, ParenthesisedSources) {
  {
    // A parenthesised query becomes a Subquery that holds the Select. The comment after it must
    // not be left over as unread input.
    auto r = read_from("(SELECT 1) /* c */");
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(r->item.is(Kind::Subquery));
    EXPECT_TRUE(r->item.get<Kind::Subquery>().this_.is(Kind::Select));
  }
  {
    // Inside the item's own parentheses the set operation is the item's.
    auto r = read_from("((SELECT 1) UNION SELECT 2)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(r->item.is(Kind::Subquery));
    // Two pairs of parentheses are at work. The outer pair makes the item a Subquery around the
    // Union, and the inner pair survives as a Subquery on the left side of the Union.
    const auto& chain = r->item.get<Kind::Subquery>().this_;
    ASSERT_TRUE(chain.is(Kind::Union));
    EXPECT_TRUE(chain.get<Kind::Union>().left.is(Kind::Subquery));
  }
  {
    // Without them it belongs to the enclosing query.
    auto r = read_from("(SELECT 1) UNION SELECT 2");
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("UNION"), std::string::npos) << r.error().message;
  }
  {
    // VALUES in parentheses gives the same Subquery wrapper as a SELECT, so the alias is stored in
    // the same place.
    auto r = read_from("(VALUES (1), (2)) AS v(a)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(r->item.is(Kind::Subquery));
    const auto& s = r->item.get<Kind::Subquery>();
    EXPECT_TRUE(s.this_.is(Kind::Values));
    EXPECT_EQ(name_of(s.alias), "v");
  }
  {
    // The join is inside the parentheses and is therefore counted in the JoinedTable node, not in
    // the joins that read_from returns beside the item.
    auto r = read_from("(a JOIN b ON a.x = b.x)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(r->item.is(Kind::JoinedTable));
    EXPECT_EQ(r->item.get<Kind::JoinedTable>().joins.size(), 1u);
  }
  {
    // A lone table in parentheses gives a Paren and not a Subquery. The parentheses are kept in
    // the tree, and code that looks for the table has to go through this node.
    auto r = read_from("(a)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(r->item.is(Kind::Paren));
    EXPECT_TRUE(r->item.get<Kind::Paren>().this_.is(Kind::Table));
  }
  {
    // The inner pair belongs to the query and forms the Subquery; the extra pair becomes a Paren
    // around it. Compare the next block, where the outer pair holds more than the query.
    auto r = read_from("((SELECT 1))");
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(r->item.is(Kind::Paren));
    EXPECT_TRUE(r->item.get<Kind::Paren>().this_.is(Kind::Subquery));
  }
  {
    // ORDER BY and LIMIT stand after the inner query but before the outer parenthesis closes. They
    // are stored on one Subquery, and modifiers_inside records on which side of that parenthesis
    // they were written.
    auto r = read_from("((SELECT 1) ORDER BY 1 LIMIT 5)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(r->item.is(Kind::Subquery));
    const auto& s = r->item.get<Kind::Subquery>();
    EXPECT_TRUE(s.modifiers_inside);
    EXPECT_TRUE(s.order_by);
    EXPECT_TRUE(s.limit);
  }
  {
    // The first source has parentheses of its own, and the result is a Paren around the
    // JoinedTable. With a bare first table, as in "(a JOIN b ON ...)" above, the JoinedTable is
    // the item itself.
    auto r = read_from("((a) JOIN b ON TRUE)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(r->item.is(Kind::Paren));
    EXPECT_TRUE(r->item.get<Kind::Paren>().this_.is(Kind::JoinedTable));
  }
  {
    // ClickHouse takes a parenthesised list of sources as a Tuple. The comma before the closing
    // parenthesis adds no entry, so the count is 2 and not 3.
    auto r = read_from("((SELECT 1), t2,)", D::ClickHouse);
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(r->item.is(Kind::Tuple));
    EXPECT_EQ(r->item.get<Kind::Tuple>().expressions.size(), 2u);
  }
  {
    // In BigQuery, FULL can stand before UNION. After the inner query it must not be taken as the
    // start of a FULL JOIN, so no join may come out of this input.
    auto r = read_from("((SELECT 1) FULL UNION ALL (SELECT 2))", D::BigQuery);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->joins.empty());
  }
  {
    // DuckDB queries may begin with FROM, so this is a query in parentheses and not a table.
    auto r = read_from("(FROM t)", D::DuckDB);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->item.is(Kind::Subquery));
  }
}

// ============================================================ LATERAL, functions

TEST(FromItems, LateralSources) {
  {
    // A lateral query keeps the Subquery kind and carries a flag. A lateral function, in the next
    // block, is wrapped in a Lateral node instead, so code that looks for lateral sources has to
    // check both shapes.
    auto r = read_from("LATERAL (SELECT 1)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(r->item.is(Kind::Subquery));
    EXPECT_TRUE(r->item.get<Kind::Subquery>().lateral);
  }
  {
    // Ordinality is recorded twice: as a flag on the inner Unnest and as a Boolean expression on
    // the Lateral around it. The alias and its columns sit on the outer node as plain strings, not
    // as identifiers.
    auto r = read_from("LATERAL unnest(arr) WITH ORDINALITY AS u(x, n)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(r->item.is(Kind::Lateral));
    const auto& l = r->item.get<Kind::Lateral>();
    ASSERT_TRUE(l.this_.is(Kind::Unnest));
    EXPECT_TRUE(l.this_.get<Kind::Unnest>().with_ordinality);
    EXPECT_EQ(l.alias, std::optional<std::string>("u"));
    EXPECT_EQ(l.column_aliases, (std::vector<std::string>{"x", "n"}));
    ASSERT_TRUE(l.ordinality);
    EXPECT_TRUE(l.ordinality->is(Kind::Boolean));
  }
  {
    // WITH that opens no ordinality is given back.
    Parser p = make_parser("LATERAL f(1) WITH x", D::Generic);
    auto item = parse_table_factor(p);
    ASSERT_TRUE(item.ok()) << item.error().message;
    // The reader looks past WITH, finds neither ORDINALITY nor OFFSET, and steps back, so the word
    // is still there for whoever reads next.
    EXPECT_TRUE(p.check(TokenType::With));
  }
  {
    // The offset alias is stored on the Unnest inside the Lateral. With a function other than
    // UNNEST there is no place for it, and TableOnlyClausesAfterOtherItems expects an error for
    // that.
    auto r = read_from("LATERAL unnest(a) WITH OFFSET AS pos", D::BigQuery);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& u = r->item.get<Kind::Lateral>().this_.get<Kind::Unnest>();
    EXPECT_EQ(name_of(u.offset_alias), "pos");
  }
  {
    // The Lateral alias is a plain string without its quotes, so alias_quoted is what remembers
    // that they were written.
    auto r = read_from("LATERAL f(1) AS \"q\"");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& l = r->item.get<Kind::Lateral>();
    EXPECT_EQ(l.alias, std::optional<std::string>("q"));
    EXPECT_TRUE(l.alias_quoted);
  }
}

// Calls in source position. A plain call stays a Function, while UNNEST, JSON_TABLE and OPENJSON
// have nodes of their own with named fields for their clauses.
TEST(FromItems, TableFunctions) {
  {
    auto r = read_from("generate_series(1, 3)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& f = r->item.get<Kind::Function>();
    EXPECT_EQ(f.name, "generate_series");
    EXPECT_EQ(f.args.size(), 2u);
  }
  {
    auto r = read_from("unnest(a, b) WITH ORDINALITY");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& u = r->item.get<Kind::Unnest>();
    // Two arguments give a single entry in this list, so its size is not the argument count of the
    // call.
    EXPECT_EQ(u.expressions.size(), 1u);
    EXPECT_TRUE(u.with_ordinality);
  }
  {
    auto r = read_from("f(1) WITH ORDINALITY");
    ASSERT_TRUE(r.ok()) << r.error().message;
    // A plain Function gets no flag for this clause here; the words become part of its name. Code
    // that compares function names has to expect the suffix.
    EXPECT_EQ(r->item.get<Kind::Function>().name, "f WITH ORDINALITY");
  }
  {
    // A name after the call makes the item a table. The call is kept in identifier_func, and "t"
    // becomes the table name.
    auto r = read_from("f(1).t");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& t = table_of(r->item);
    EXPECT_EQ(t.name.name, "t");
    ASSERT_TRUE(t.identifier_func);
    EXPECT_TRUE(t.identifier_func->is(Kind::Function));
  }
  {
    // A query can be an argument without parentheses of its own. It fills one argument slot as a
    // Select.
    auto r = read_from("view(SELECT 1)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& f = r->item.get<Kind::Function>();
    ASSERT_EQ(f.args.size(), 1u);
    EXPECT_TRUE(f.args[0].is(Kind::Select));
  }
  {
    // A schema in front turns UNNEST into an ordinary function, with the dotted name in one
    // string. Only the bare word gives the Unnest node in these cases.
    auto r = read_from("s.unnest(x)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->item.get<Kind::Function>().name, "s.unnest");
  }
  {
    // Both handling clauses are stored as text in a Var, each in its own field. The ON ERROR
    // clause comes first here, and the next block shows that the reverse order is refused.
    auto r = read_from("JSON_TABLE(doc FORMAT JSON, '$' NULL ON ERROR ERROR ON EMPTY)", D::MySQL);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& jt = r->item.get<Kind::JSONTable>();
    EXPECT_TRUE(jt.this_.is(Kind::JSONFormat));
    EXPECT_TRUE(jt.path);
    EXPECT_EQ(var_text(jt.error_handling), "NULL ON ERROR");
    EXPECT_EQ(var_text(jt.empty_handling), "ERROR ON EMPTY");
  }
  {
    // An error-handling clause after the empty-handling clause is not read.
    auto r = read_from("JSON_TABLE(doc, '$' ERROR ON EMPTY NULL ON ERROR)", D::MySQL);
    EXPECT_FALSE(r.ok());
  }
  {
    // Path and column list are both optional, and leaving them out gives empty fields and no
    // error.
    auto r = read_from("OPENJSON(doc)", D::TSQL);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& o = r->item.get<Kind::OpenJSON>();
    EXPECT_FALSE(o.path);
    EXPECT_TRUE(o.expressions.empty());
  }
  {
    // An OPENJSON call left open is an error, not a finished node.
    auto r = read_from("OPENJSON(doc x", D::TSQL);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("Expected RParen"), std::string::npos) << r.error().message;
  }
  {
    // The type NVARCHAR(MAX) has parentheses of its own, which must not close the column list. AS
    // JSON is recorded per column, so the first stays false while the second is true.
    auto r = read_from("OPENJSON(doc, '$.items') WITH (id INT '$.id', payload NVARCHAR(MAX) '$.p' AS JSON)",
                       D::TSQL);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& o = r->item.get<Kind::OpenJSON>();
    EXPECT_TRUE(o.path);
    ASSERT_EQ(o.expressions.size(), 2u);
    EXPECT_FALSE(o.expressions[0].get<Kind::OpenJSONColumnDef>().as_json);
    EXPECT_TRUE(o.expressions[1].get<Kind::OpenJSONColumnDef>().as_json);
  }
  {
    // Column names are simple values: a quoted name keeps its quotes.
    auto r = read_from("OPENJSON(doc) WITH ([my id] INT, \"b\" INT)", D::TSQL);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& o = r->item.get<Kind::OpenJSON>();
    ASSERT_EQ(o.expressions.size(), 2u);
    const auto& first = o.expressions[0].get<Kind::OpenJSONColumnDef>().this_.get<Kind::Identifier>();
    // The brackets are stripped from the name and only the flag records them. A name with a space
    // could not be written back correctly without it.
    EXPECT_EQ(first.name, "my id");
    EXPECT_TRUE(first.quoted);
  }
  {
    // A value that is no name does not become one.
    auto r = read_from("OPENJSON(doc) WITH ((a) INT)", D::TSQL);
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().message, "Expected column name in OPENJSON WITH");
  }
}

TEST(FromItems, SemanticViews) {
  {
    // The view name alone is enough; a clause that is not written stays empty and does not become
    // an empty list.
    auto r = read_from("SEMANTIC_VIEW(m)", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& v = r->item.get<Kind::SemanticView>();
    EXPECT_FALSE(v.metrics || v.dimensions || v.facts || v.where_);
  }
  {
    // DIMENSIONS comes before METRICS here, so the clauses are not tied to one order. The comma in
    // "b, c AS d" separates metrics, which gives two entries, the second of them an Alias.
    auto r = read_from("SEMANTIC_VIEW(m DIMENSIONS a METRICS b, c AS d)", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& v = r->item.get<Kind::SemanticView>();
    ASSERT_TRUE(v.metrics && v.dimensions);
    const auto& metrics = v.metrics->get<Kind::Tuple>().expressions;
    ASSERT_EQ(metrics.size(), 2u);
    EXPECT_TRUE(metrics[1].is(Kind::Alias));
  }
  {
    // A comma may stand between one clause and the next. It must not make the reader take
    // DIMENSIONS for another metric and fail on the text that follows.
    auto r = read_from("SEMANTIC_VIEW(m METRICS a, DIMENSIONS b WHERE x = 1)", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->item.get<Kind::SemanticView>().where_);
  }
  {
    auto r = read_from("SEMANTIC_VIEW(m METRICS a METRICS b)", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& metrics = r->item.get<Kind::SemanticView>().metrics->get<Kind::Tuple>().expressions;
    // A repeated clause does not add to the first one, which would have given 2 entries.
    ASSERT_EQ(metrics.size(), 1u);
  }
}

// ============================================================ stages

TEST(FromItems, StageReferences) {
  // One stage reference and its expected parts. An absent path means that no slash followed the
  // stage name, and quoted means that the whole reference stood in a string literal.
  struct StageCase {
    std::string sql;
    std::string name;
    std::optional<std::string> path;
    bool quoted;
  };
  const std::vector<StageCase> cases = {
      {"@~", "@~", std::nullopt, false},
      {"@%orders", "@%orders", std::nullopt, false},
      {"@db.sch.stg/a/b.csv", "@db.sch.stg", "/a/b.csv", false},
      {"'@stg/dir/f.csv'", "@stg", "/dir/f.csv", true},
      {"'@stg'", "@stg", std::nullopt, true},
  };
  // The text splits at its first slash, and the slash stays with the path: "@db.sch.stg/a/b.csv"
  // gives the name "@db.sch.stg" and the path "/a/b.csv". Dots before the slash belong to the
  // name, and the @ is kept. Quoted references split in the same way once their quotes are gone.
  for (const StageCase& c : cases) {
    auto r = read_from(c.sql, D::Snowflake);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().message;
    ASSERT_TRUE(r->item.is(Kind::StageReference)) << c.sql << " gave " << r->item.kind_name();
    const auto& s = r->item.get<Kind::StageReference>();
    EXPECT_EQ(s.name, c.name) << c.sql;
    EXPECT_EQ(s.path, c.path) << c.sql;
    EXPECT_EQ(s.quoted, c.quoted) << c.sql;
  }
  {
    // The same option may be given twice without an error. The pattern is stored without its
    // quotes.
    auto r = read_from("@stg (FILE_FORMAT => 'f1', FILE_FORMAT => 'f2', PATTERN => '.*')", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& s = r->item.get<Kind::StageReference>();
    ASSERT_TRUE(s.file_format);
    EXPECT_EQ(s.pattern, std::optional<std::string>(".*"));
  }
  {
    // A pattern that is not a string is read without an error but not stored, so an empty field
    // does not prove that the option was absent.
    auto r = read_from("@stg (PATTERN => 123)", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_FALSE(r->item.get<Kind::StageReference>().pattern);
  }
  // An option name that the stage reader does not know makes the whole item fail.
  EXPECT_FALSE(read_from("@stg (OTHER => 1)", D::Snowflake).ok());
}

// ============================================================ FROM item entry

TEST(FromItems, RowsFromAndPartiQL) {
  {
    // A function with typed columns after its alias is stored as a Tuple, while the plain call
    // before it stays a Function. The ordinality and the alias after the closing parenthesis
    // belong to the whole list.
    auto r = read_from("ROWS FROM (f(), g(1, 2) AS t (a INT)) WITH ORDINALITY AS x", D::PostgreSQL);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& rf = r->item.get<Kind::RowsFrom>();
    ASSERT_EQ(rf.expressions.size(), 2u);
    EXPECT_TRUE(rf.expressions[0].is(Kind::Function));
    EXPECT_TRUE(rf.expressions[1].is(Kind::Tuple));
    EXPECT_TRUE(rf.ordinality);
    EXPECT_TRUE(rf.alias);
  }
  // After a comma another function is required. A trailing comma is refused here, unlike in the
  // ClickHouse source list or in PIVOT's IN list.
  EXPECT_FALSE(read_from("ROWS FROM (f(1),)", D::PostgreSQL).ok());
  {
    // With UNPIVOT in front of the source, the result is a Pivot node with its unpivot flag set,
    // not the Unpivot node that "t UNPIVOT (...)" builds. Both names are folded into one alias
    // text, "v AT k".
    auto r = read_from("UNPIVOT t.obj AS v AT k", D::Redshift);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& pv = r->item.get<Kind::Pivot>();
    EXPECT_TRUE(pv.unpivot);
    EXPECT_EQ(name_of(pv.alias), "v AT k");
  }
}

// ============================================================ aliases

TEST(FromItems, Aliases) {
  {
    // A table stores its alias and column names in its own record. The flag for AS lets the
    // written form be told apart from the bare alias in the next block.
    auto r = read_from("t AS x (a, b)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& t = table_of(r->item);
    EXPECT_EQ(name_of(t.alias), "x");
    EXPECT_TRUE(t.alias_explicit_as);
    EXPECT_EQ(t.column_aliases.size(), 2u);
  }
  {
    auto r = read_from("t x (a, b)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_FALSE(table_of(r->item).alias_explicit_as);
    EXPECT_EQ(table_of(r->item).column_aliases.size(), 2u);
  }
  {
    // After AS, empty parentheses are accepted and give no column names.
    auto r = read_from("t AS x ()");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(table_of(r->item).column_aliases.empty());
  }
  // Without AS the same empty parentheses are an error, so the two alias forms do not share one
  // rule.
  EXPECT_FALSE(read_from("t x ()").ok());
  {
    // Column types do not fit into the table's plain list of column names. The item turns into a
    // Tuple of the table, now without alias, and a TableAlias that holds the typed columns.
    auto r = read_from("t AS x (a INT, b TEXT)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(r->item.is(Kind::Tuple));
    const auto& parts = r->item.get<Kind::Tuple>().expressions;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_FALSE(table_of(parts[0]).alias);
    EXPECT_EQ(parts[1].get<Kind::TableAlias>().columns.size(), 2u);
  }
  {
    // A column list may follow AS with no alias name before it. The result is an Alias node whose
    // name is empty, so an empty name here means "columns only".
    auto r = read_from("t AS (a, b)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& a = r->item.get<Kind::Alias>();
    EXPECT_EQ(a.alias.name, "");
    EXPECT_EQ(a.column_aliases.size(), 2u);
  }
  {
    auto r = read_from("(SELECT 1) as s");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& s = r->item.get<Kind::Subquery>();
    EXPECT_TRUE(s.alias_explicit_as);
    // The keyword is kept in the letter case of the query, here in lower case. It is absent when
    // no keyword was written, as in the next block.
    EXPECT_EQ(s.alias_keyword, std::optional<std::string>("as"));
  }
  {
    auto r = read_from("(SELECT 1) s");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& s = r->item.get<Kind::Subquery>();
    EXPECT_FALSE(s.alias_explicit_as);
    EXPECT_FALSE(s.alias_keyword);
  }
  {
    // A function has no alias field of its own, so it is wrapped in an Alias node. Code that looks
    // for the function has to go through that node.
    auto r = read_from("f(x) y");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_FALSE(r->item.get<Kind::Alias>().alias_explicit_as);
  }
  {
    // No column list is written, yet one column name is added: the name of the function itself.
    auto r = read_from("generate_series(1, 3) AS g", D::ClickHouse);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& a = r->item.get<Kind::Alias>();
    ASSERT_EQ(a.column_aliases.size(), 1u);
    EXPECT_EQ(a.column_aliases[0].name, "generate_series");
  }
  {
    // ClickHouse takes a column list straight after a query, without an alias name.
    auto r = read_from("(SELECT 1, 2) (a, b)", D::ClickHouse);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->item.get<Kind::Subquery>().column_aliases.size(), 2u);
  }
  // Words that are or are not taken as an alias, by dialect.
  struct AliasWord {
    // One word after a table and whether the dialect takes it as the alias. The same word can go
    // either way: "first" is an alias in ClickHouse and DuckDB but not in PostgreSQL, and
    // "partition" is one in PostgreSQL but not in MySQL.
    D dialect;
    std::string sql;
    bool is_alias;
  };
  const std::vector<AliasWord> words = {
      {D::ClickHouse, "t first", true},     {D::DuckDB, "t first", true},
      {D::PostgreSQL, "t first", false},    {D::PostgreSQL, "t window", true},
      {D::PostgreSQL, "t partition", true}, {D::MySQL, "t partition", false},
      {D::Generic, "t lock", true},         {D::Generic, "t option", true},
  };
  for (const AliasWord& w : words) {
    // parse_join_table is called directly because a word that is no alias stays unread. read_from
    // would turn those rows into errors, and the answer false could not be told from a real
    // failure.
    Parser p = make_parser(w.sql, w.dialect);
    auto item = parse_join_table(p);
    ASSERT_TRUE(item.ok()) << w.sql << ": " << item.error().message;
    EXPECT_EQ(item->is(Kind::Table) && table_of(*item).alias.has_value(), w.is_alias)
        << dialect_name(w.dialect) << ": " << w.sql;
  }
  {
    // LOCK on its own is taken as an alias in the table above. Followed by IN SHARE MODE it opens
    // a locking clause, so the reader has to look past the word before it decides.
    Parser p = make_parser("t LOCK IN SHARE MODE", D::MySQL);
    auto item = parse_join_table(p);
    ASSERT_TRUE(item.ok());
    EXPECT_FALSE(table_of(*item).alias);
  }
  {
    // SEGMENTED followed by BY belongs to a clause after the table and must not be taken as its
    // alias.
    Parser p = make_parser("t SEGMENTED BY x", D::Vertica);
    auto item = parse_join_table(p);
    ASSERT_TRUE(item.ok());
    EXPECT_FALSE(table_of(*item).alias);
  }
  {
    // Two aliases with separate homes: "x" names the unnested value and "o" the offset. OFFSET
    // sets the same with_ordinality flag that WITH ORDINALITY sets.
    auto r = read_from("UNNEST(arr) AS x WITH OFFSET AS o", D::BigQuery);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& u = r->item.get<Kind::Unnest>();
    EXPECT_EQ(name_of(u.alias), "x");
    EXPECT_TRUE(u.with_ordinality);
    EXPECT_EQ(name_of(u.offset_alias), "o");
  }
  {
    // The offset can be asked for without a name. The flag is then set with no alias, so the alias
    // must not be used to test for the clause.
    auto r = read_from("UNNEST(arr) WITH OFFSET", D::BigQuery);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->item.get<Kind::Unnest>().with_ordinality);
    EXPECT_FALSE(r->item.get<Kind::Unnest>().offset_alias);
  }
}

// ============================================================ time travel

TEST(FromItems, TimeTravel) {
  {
    // The word before the parenthesis goes into this_ and the word before the arrow into kind. The
    // cast in the value must be read as part of the expression.
    auto r = read_from("t AT (TIMESTAMP => '2024-01-01'::TIMESTAMP)", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& t = table_of(r->item);
    ASSERT_TRUE(t.when);
    EXPECT_EQ(identifier_text(t.when->this_), "AT");
    EXPECT_EQ(t.when->kind, "TIMESTAMP");
  }
  {
    auto r = read_from("t at(offset => -60)", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    // Lower-case input gives an upper-case kind, so later code can compare it with one spelling.
    EXPECT_EQ(table_of(r->item).when->kind, "OFFSET");
  }
  {
    // An incomplete AT (...) form is given back with the cursor on AT.
    Parser p = make_parser("AT (FOO => 1)", D::Snowflake);
    // The reader has three outcomes: a value, an error, or success without a value. The last one
    // means "not this clause" and must leave the cursor where it was, so that another reader can
    // try the same word.
    auto data = parse_historical_data(p);
    ASSERT_TRUE(data.ok());
    EXPECT_FALSE(*data);
    EXPECT_EQ(p.position, 0u);
  }
  {
    // One CHANGES clause collects up to three parts. The AT and END forms after it go into the
    // same record, not into the table's own time-travel field.
    auto r = read_from("t CHANGES (INFORMATION => DEFAULT) AT (TIMESTAMP => x) END (TIMESTAMP => y)",
                       D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& c = table_of(r->item).changes;
    ASSERT_TRUE(c);
    EXPECT_EQ(var_text(c->information), "DEFAULT");
    EXPECT_TRUE(c->at_before);
    EXPECT_TRUE(c->end);
  }
  {
    // A missing value after the arrow is accepted and leaves information empty, while the record
    // for the clause is still made.
    auto r = read_from("t CHANGES (INFORMATION => ) AT (TIMESTAMP => x)", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_FALSE(table_of(r->item).changes->information);
  }
  // The clause is kept as text, so each row gives the exact string expected, with its spacing and
  // commas. The string starts at FOR.
  struct SystemTimeCase {
    D dialect;
    std::string sql;
    std::string text;
  };
  const std::vector<SystemTimeCase> system_time = {
      {D::TSQL, "t FOR SYSTEM_TIME BETWEEN a AND b", "FOR SYSTEM_TIME BETWEEN a AND b"},
      {D::TSQL, "t FOR SYSTEM_TIME FROM a TO b", "FOR SYSTEM_TIME FROM a TO b"},
      {D::TSQL, "t FOR SYSTEM_TIME CONTAINED IN (f(1), 2)", "FOR SYSTEM_TIME CONTAINED IN (f(1), 2)"},
      {D::TSQL, "t FOR SYSTEM_TIME ALL", "FOR SYSTEM_TIME ALL"},
      {D::TSQL, "t FOR SYSTEM_TIME", "FOR SYSTEM_TIME"},
      {D::TSQL, "t FOR SYSTEM_TIME AS OF '2024-01-01' AS x", "FOR SYSTEM_TIME AS OF '2024-01-01'"},
      // A call with several arguments is one operand: its commas end nothing.
      {D::TSQL, "t FOR SYSTEM_TIME AS OF DATEADD(day, 1, x)", "FOR SYSTEM_TIME AS OF DATEADD(day, 1, x)"},
      // BigQuery reads it in the second position, where AS is no end token.
      {D::BigQuery, "t FOR SYSTEM_TIME AS OF ts AS x", "FOR SYSTEM_TIME AS OF ts AS x"},
  };
  // In T-SQL an AS after the operand ends the clause, so "AS OF '2024-01-01' AS x" keeps its text
  // only up to the literal. The BigQuery row keeps "AS x" inside the text.
  for (const SystemTimeCase& c : system_time) {
    auto r = read_from(c.sql, c.dialect);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().message;
    EXPECT_EQ(table_of(r->item).system_time, std::optional<std::string>(c.text)) << c.sql;
  }
  // FOR is optional and leaves no trace: both spellings give VERSION with the kind "AS OF".
  for (std::string_view sql : {"t FOR VERSION AS OF 3", "t VERSION AS OF 3"}) {
    auto r = read_from(sql, D::Databricks);
    ASSERT_TRUE(r.ok()) << sql << ": " << r.error().message;
    const auto& v = table_of(r->item).version;
    ASSERT_TRUE(v) << sql;
    EXPECT_EQ(identifier_text(v->this_), "VERSION");
    EXPECT_EQ(v->kind, "AS OF");
  }
  {
    auto r = read_from("t FOR TIMESTAMP AS OF '2024-01-01'", D::Databricks);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(identifier_text(table_of(r->item).version->this_), "TIMESTAMP");
  }
  {
    auto r = read_from("t AT SNAPSHOT '123'", D::Dremio);
    ASSERT_TRUE(r.ok()) << r.error().message;
    // Dremio's SNAPSHOT is stored under the name VERSION, the same as the Databricks form, so this
    // field does not tell which word was written.
    EXPECT_EQ(identifier_text(table_of(r->item).version->this_), "VERSION");
  }
}

// Time travel only a table can carry: after any other item it is an error,
// never read and dropped.
TEST(FromItems, TimeTravelOnNonTablesIsAnError) {
  struct Case {
    D dialect;
    std::string sql;
  };
  const std::vector<Case> cases = {
      {D::Snowflake, "(SELECT 1) AT (TIMESTAMP => x)"},
      {D::Snowflake, "(SELECT 1) CHANGES (INFORMATION => DEFAULT)"},
      {D::TSQL, "(SELECT 1) FOR SYSTEM_TIME ALL"},
      {D::Databricks, "(SELECT 1) VERSION AS OF 3"},
      {D::Databricks, "f(1) FOR VERSION AS OF 3"},
      {D::Dremio, "(SELECT 1) AT SNAPSHOT '1'"},
      {D::BigQuery, "f(1) AS x FOR SYSTEM_TIME AS OF ts"},
  };
  // The rows cover queries and functions, with and without an alias, because the clause can be
  // read at more than one point after the item and each point needs the check.
  for (const Case& c : cases) {
    auto r = read_from(c.sql, c.dialect);
    ASSERT_FALSE(r.ok()) << c.sql;
    // The whole message is compared, so the refusal must come from this rule and not from a clause
    // left unread.
    EXPECT_EQ(r.error().message, "Time travel clause requires a table name") << c.sql;
  }
  // An incomplete FOR VERSION clause is an error too, not a silent skip.
  EXPECT_FALSE(read_from("t FOR VERSION 3", D::Databricks).ok());
}

// ============================================================ hints

TEST(FromItems, TableHints) {
  {
    // One WITH clause gives one hint node, and its hints are listed inside it. That is why the
    // outer size is 1 while the inner one is 2.
    auto r = read_from("t WITH (NOLOCK, INDEX(ix))", D::TSQL);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& hints = table_of(r->item).hints;
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].get<Kind::WithTableHint>().expressions.size(), 2u);
  }
  {
    // Empty parentheses are accepted but leave no node behind.
    auto r = read_from("t WITH ()", D::TSQL);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(table_of(r->item).hints.empty());
  }
  {
    // In MySQL each USE or IGNORE phrase becomes a node of its own, so two phrases give two hints.
    // KEY works like INDEX here, and the words ORDER BY are joined into one target name.
    auto r = read_from("t USE INDEX (a, b) IGNORE KEY FOR ORDER BY (c)", D::MySQL);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& hints = table_of(r->item).hints;
    ASSERT_EQ(hints.size(), 2u);
    const auto& second = hints[1].get<Kind::IndexTableHint>();
    EXPECT_EQ(identifier_text(second.this_), "IGNORE");
    ASSERT_TRUE(second.target);
    EXPECT_EQ(identifier_text(*second.target), "ORDER BY");
  }
  {
    // An empty index list is accepted and still makes a hint node, unlike the empty WITH () above,
    // which makes none.
    auto r = read_from("t FORCE INDEX ()", D::MySQL);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(table_of(r->item).hints[0].get<Kind::IndexTableHint>().expressions.empty());
  }
  {
    // The comma before the closing parenthesis adds no entry.
    auto r = read_from("t USE INDEX (a,)", D::MySQL);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(table_of(r->item).hints[0].get<Kind::IndexTableHint>().expressions.size(), 1u);
  }
  // T-SQL hints in parentheses without WITH; elsewhere, and for a word
  // that is no hint, the parentheses call a table function.
  for (const char* sql : {"t (NOLOCK) a", "dbo.t (nolock, READPAST) AS a"}) {
    // Both the words and the dialect decide here. NOLOCK and READPAST are recognised in either
    // letter case, and the result matches the form with WITH: one node that holds the whole list.
    auto r = read_from(sql, D::TSQL);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& table = table_of(r->item);
    ASSERT_EQ(table.hints.size(), 1u) << sql;
    EXPECT_TRUE(table.hints[0].is(Kind::WithTableHint)) << sql;
    EXPECT_EQ(name_of(table.alias), "a") << sql;
  }
  // The two rows change one condition each: a word that is no hint in T-SQL, and a hint word in
  // another dialect. Either change makes the parentheses call arguments.
  for (const auto& [sql, dialect] :
       {std::pair{"f(x) AS a", D::TSQL}, std::pair{"t (NOLOCK) AS a", D::PostgreSQL}}) {
    auto r = read_from(sql, dialect);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_FALSE(r->item.is(Kind::Table)) << sql;
  }
  {
    // A star after the table name is accepted, and the alias behind it is still found.
    auto r = read_from("t * AS x");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(name_of(table_of(r->item).alias), "x");
  }
  {
    // The partition list comes before the alias here. It has to be recognised as a clause first,
    // or PARTITION would be taken as the alias with p0 and p1 as its columns.
    auto r = read_from("t PARTITION (p0, p1) AS x", D::MySQL);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(table_of(r->item).partitions.size(), 2u);
    EXPECT_EQ(name_of(table_of(r->item).alias), "x");
  }
}

// SQLite's INDEXED BY and NOT INDEXED, before or after the alias: the
// marker in the hints, and for INDEXED BY the index name as the next hint,
// quoted or not as read. INDEXED without BY is an alias.
TEST(FromItems, SqliteIndexHints) {
  // The hints as text: a marker, an identifier (a '"' before a quoted one),
  // or a dotted name.
  const auto hints_text = [](const ast::TableRef& t) {
    std::string out;
    for (const Expression& h : t.hints) {
      // The separator is added between hints and not before the first, so a table without hints
      // gives "", the expected text in the last row.
      if (!out.empty()) out += " | ";
      if (const auto* id = h.get_if<Kind::Identifier>()) {
        // Only an opening quote is written, which is enough to tell a quoted name from a plain
        // one. The name "a b" therefore appears as "a b with no closing mark.
        out += (id->quoted ? "\"" : "") + id->name;
      } else if (const auto* dot = h.get_if<Kind::Dot>()) {
        out += identifier_text(dot->this_) + "." + dot->field.name;
      } else {
        // A hint of another kind shows up as its kind name, so the comparison fails with a useful
        // text and the hint is not silently left out.
        out += std::string("<") + std::string(h.kind_name()) + ">";
      }
    }
    return out;
  };
  struct Case {
    const char* sql;
    const char* hints;
    const char* alias;
  };
  const Case cases[] = {
      {"t INDEXED BY ix", "INDEXED BY | ix", "<none>"},
      {"t INDEXED BY \"a b\"", "INDEXED BY | \"a b", "<none>"},
      {"t INDEXED BY [a b]", "INDEXED BY | \"a b", "<none>"},
      {"t INDEXED BY s.ix", "INDEXED BY | s.ix", "<none>"},
      {"t NOT INDEXED", "NOT INDEXED", "<none>"},
      {"t x NOT INDEXED", "NOT INDEXED", "x"},
      {"t AS x NOT INDEXED", "NOT INDEXED", "x"},
      {"t x INDEXED BY i", "INDEXED BY | i", "x"},
      {"t AS x INDEXED BY \"i\"", "INDEXED BY | \"i", "x"},
      {"t INDEXED BY i AS x", "INDEXED BY | i", "x"},
      {"t indexed", "", "indexed"},
  };
  // Comparing the whole text checks the order too: the marker must come first and the index name
  // right after it. The rows place the clause before and after the alias and expect the same
  // result.
  for (const Case& c : cases) {
    auto r = read_from(c.sql, D::SQLite);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().message;
    EXPECT_EQ(hints_text(table_of(r->item)), c.hints) << c.sql;
    EXPECT_EQ(name_of(table_of(r->item).alias), c.alias) << c.sql;
  }
  // After INDEXED BY a name is required: the end of the input, a placeholder and a number are each
  // refused.
  for (const char* sql : {"t INDEXED BY", "t INDEXED BY ?", "t x INDEXED BY 1"}) {
    EXPECT_FALSE(read_from(sql, D::SQLite).ok()) << sql;
  }
}

// A second hint clause adds to the first instead of replacing it.
TEST(FromItems, LaterHintsAreKeptWithEarlierOnes) {
  // The clauses stand on either side of the alias, so they are read at two different points, and
  // the later one must append to what the earlier one stored. Overwriting would leave 1 node in
  // place of 2.
  auto r = read_from("t WITH (NOLOCK) AS x WITH (TABLOCK)", D::TSQL);
  ASSERT_TRUE(r.ok()) << r.error().message;
  const auto& hints = table_of(r->item).hints;
  ASSERT_EQ(hints.size(), 2u);
  EXPECT_EQ(hints[0].get<Kind::WithTableHint>().expressions.size(), 1u);
  EXPECT_EQ(hints[1].get<Kind::WithTableHint>().expressions.size(), 1u);

  auto mixed = read_from("t USE INDEX (a) AS x FORCE INDEX (b)", D::MySQL);
  ASSERT_TRUE(mixed.ok()) << mixed.error().message;
  EXPECT_EQ(table_of(mixed->item).hints.size(), 2u);
}

TEST(FromItems, AtIndexVariable) {
  {
    // AT changes the shape of the item from the inside out: the table becomes a Column, an Alias
    // "x" goes around it, and an AtIndex with "i" around that. No Table node remains.
    auto r = read_from("t AS x AT i");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& at = r->item.get<Kind::AtIndex>();
    ASSERT_TRUE(at.this_.is(Kind::Alias));
    const auto& alias = at.this_.get<Kind::Alias>();
    EXPECT_EQ(alias.alias.name, "x");
    EXPECT_EQ(alias.this_.get<Kind::Column>().name.name, "t");
    EXPECT_EQ(identifier_text(at.expression), "i");
  }
  {
    // Without an alias the Column sits directly under the AtIndex. Its name is the dotted text
    // "s.t" in one string, not split into schema and name.
    auto r = read_from("s.t AT i");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->item.get<Kind::AtIndex>().this_.get<Kind::Column>().name.name, "s.t");
  }
  {
    // A table with hints cannot become an index-variable path without
    // losing them.
    auto r = read_from("t WITH (NOLOCK) AS x AT i", D::TSQL);
    ASSERT_FALSE(r.ok());
    // A Column has no room for the hints of a table, so the reader refuses the conversion and
    // drops nothing.
    EXPECT_EQ(r.error().message, "AT index variable cannot follow table hints, sampling or time travel");
  }
}

// Clauses that only a table can carry are errors after other items.
TEST(FromItems, TableOnlyClausesAfterOtherItems) {
  struct Case {
    D dialect;
    std::string sql;
    std::string message;
  };
  const std::vector<Case> cases = {
      {D::MySQL, "(SELECT 1) PARTITION (p0)", "PARTITION list requires a table name"},
      {D::SQLite, "(SELECT 1) INDEXED BY ix", "INDEXED BY requires a table name"},
      {D::SQLite, "(SELECT 1) NOT INDEXED", "NOT INDEXED requires a table name"},
      {D::BigQuery, "t WITH OFFSET AS o", "WITH OFFSET requires UNNEST"},
      {D::BigQuery, "LATERAL f(a) WITH OFFSET AS pos", "WITH OFFSET alias requires UNNEST"},
      {D::ClickHouse, "(SELECT 1) FINAL", "FINAL requires a table name"},
      {D::Snowflake, "t MATCH_RECOGNIZE () AS m (a, b)", "MATCH_RECOGNIZE does not take column aliases"},
      {D::Generic, "t TABLESAMPLE (10) AS x TABLESAMPLE (20)", "Multiple sampling clauses on one table"},
  };
  // The texts are compared in full. Besides the table-only clauses the rows hold limits of a
  // single item: MATCH_RECOGNIZE takes an alias but no column list, and a second sampling clause
  // is refused where a second hint would be added.
  for (const Case& c : cases) {
    auto r = read_from(c.sql, c.dialect);
    ASSERT_FALSE(r.ok()) << c.sql;
    EXPECT_EQ(r.error().message, c.message) << c.sql;
  }
}

// ============================================================ sampling

TEST(FromItems, TableSampling) {
  {
    // The method follows from the unit word ROWS. As no method was named, explicit_method stays
    // false, and unit_after_size records that the unit stood behind the number.
    auto r = read_from("t TABLESAMPLE (10 ROWS)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& s = *table_of(r->item).table_sample;
    EXPECT_EQ(s.method, ast::SampleMethod::Row);
    EXPECT_FALSE(s.explicit_method);
    EXPECT_TRUE(s.unit_after_size);
  }
  {
    // Here the method is named in front of the size, so both flags are set. The seed comes from
    // REPEATABLE, and use_seed_keyword stays false to keep that spelling apart from SEED.
    auto r = read_from("t TABLESAMPLE BERNOULLI (5) REPEATABLE (1)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& s = *table_of(r->item).table_sample;
    EXPECT_EQ(s.method, ast::SampleMethod::Bernoulli);
    EXPECT_TRUE(s.explicit_method && s.method_before_size);
    EXPECT_TRUE(s.seed);
    EXPECT_FALSE(s.use_seed_keyword);
  }
  {
    auto r = read_from("t TABLESAMPLE (BUCKET 3 OUT OF 16 ON rand())", D::Hive);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& s = *table_of(r->item).table_sample;
    EXPECT_EQ(s.method, ast::SampleMethod::Bucket);
    EXPECT_TRUE(s.bucket_numerator && s.bucket_denominator && s.bucket_field);
    // The bucket form has no size of its own. The size field repeats the numerator, here 3, so it
    // must not be read as a number of rows.
    EXPECT_EQ(s.size, *s.bucket_numerator);
  }
  {
    // A query has no sampling field as a table does, so the item is wrapped in a TableSample node
    // that holds the clause.
    auto r = read_from("(SELECT 1) TABLESAMPLE (10 PERCENT)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(r->item.is(Kind::TableSample));
    EXPECT_TRUE(r->item.get<Kind::TableSample>().sample->is_percent);
  }
  {
    auto r = read_from("t SAMPLE 1/10 OFFSET 1/2", D::ClickHouse);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& s = *table_of(r->item).table_sample;
    EXPECT_TRUE(s.offset);
    EXPECT_EQ(s.method, ast::SampleMethod::Bernoulli);
  }
  {
    // Teradata allows several sizes after one SAMPLE. They are gathered in a Tuple in the size
    // field, and the comma must not start another source.
    auto r = read_from("t SAMPLE 10, 20", D::Teradata);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& s = *table_of(r->item).table_sample;
    EXPECT_EQ(s.method, ast::SampleMethod::Percent);
    EXPECT_TRUE(s.size.is(Kind::Tuple));
  }
  // The size is a unary-level operand.
  EXPECT_FALSE(read_from("t TABLESAMPLE (10 + 5)").ok());
}

// ClickHouse's bare SAMPLE k: a ratio of the rows up to 1 (or a quotient),
// a number of rows above it; the tree says which, for the other targets.
TEST(FromItems, BareSampleSizeIsRatioOrRows) {
  // A bare size and how it must be read. ratio and method are separate columns because a size can
  // be neither a ratio nor a row count.
  struct Case {
    std::string sql;
    bool ratio;
    ast::SampleMethod method;
  };
  const std::vector<Case> cases = {
      {"t SAMPLE 0.1", true, ast::SampleMethod::Bernoulli},
      {"t SAMPLE .5", true, ast::SampleMethod::Bernoulli},
      {"t SAMPLE 1", true, ast::SampleMethod::Bernoulli},
      {"t SAMPLE 1.0", true, ast::SampleMethod::Bernoulli},
      {"t SAMPLE 1/10 OFFSET 1/2", true, ast::SampleMethod::Bernoulli},
      {"t SAMPLE 10000", false, ast::SampleMethod::Row},
      {"t SAMPLE 010", false, ast::SampleMethod::Row},
      // Neither a ratio nor a whole number: kept as read.
      {"t SAMPLE 2.5", false, ast::SampleMethod::Bernoulli},
  };
  // The dividing line is 1: the rows 1 and 1.0 are still ratios, while 10000 counts rows. The row
  // 010 has the value ten in spite of its leading zero and counts rows too.
  for (const Case& c : cases) {
    auto r = read_from(c.sql, D::ClickHouse);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().message;
    const auto& s = *table_of(r->item).table_sample;
    EXPECT_EQ(s.is_ratio, c.ratio) << c.sql;
    EXPECT_EQ(s.method, c.method) << c.sql;
    // The flag for a unit after the size goes along with the Row method, although none of these
    // inputs writes a unit.
    EXPECT_EQ(s.unit_after_size, c.method == ast::SampleMethod::Row) << c.sql;
    // The size is not turned into a percentage: 0.1 stays a ratio and does not become 10 percent.
    EXPECT_FALSE(s.is_percent) << c.sql;
  }
}

// Covers sampling that belongs to the query and not to one source. The size needs no parentheses
// here, whereas ErrorTexts expects the form after a table to fail on the same "TABLESAMPLE SYSTEM
// 10 PERCENT".
TEST(FromItems, QuerySampling) {
  struct Case {
    D dialect;
    std::string sql;
    ast::SampleMethod method;
    bool using_sample;
    bool percent;
    bool seed;
  };
  const std::vector<Case> cases = {
      {D::DuckDB, "SAMPLE 10", ast::SampleMethod::Bernoulli, false, false, false},
      {D::DuckDB, "USING SAMPLE 100", ast::SampleMethod::Reservoir, true, false, false},
      {D::DuckDB, "USING SAMPLE 10 PERCENT", ast::SampleMethod::System, true, true, false},
      {D::DuckDB, "USING SAMPLE 50 ROWS", ast::SampleMethod::Reservoir, true, false, false},
      {D::DuckDB, "USING SAMPLE 10 PERCENT (BERNOULLI, 7)", ast::SampleMethod::Bernoulli, true, true, true},
      {D::Generic, "TABLESAMPLE SYSTEM 10 PERCENT", ast::SampleMethod::System, false, true, false},
  };
  // With USING SAMPLE the default method depends on the unit: a plain number or ROWS gives
  // Reservoir, PERCENT gives System. A method in parentheses after the size overrides that, and
  // the number behind it becomes the seed, so "(BERNOULLI, 7)" gives Bernoulli with a seed.
  for (const Case& c : cases) {
    auto r = read_all<std::optional<ast::Sample>>(c.sql, c.dialect, parse_query_sample);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().message;
    // There are two layers to check: the read succeeded, and a clause was found. A reader that
    // finds no clause also succeeds, but with an empty optional.
    ASSERT_TRUE(*r) << c.sql;
    const ast::Sample& s = **r;
    EXPECT_EQ(s.method, c.method) << c.sql;
    EXPECT_EQ(s.is_using_sample, c.using_sample) << c.sql;
    EXPECT_EQ(s.is_percent, c.percent) << c.sql;
    EXPECT_EQ(s.seed.has_value(), c.seed) << c.sql;
    // Both flags are set even in rows that name no method, such as "USING SAMPLE 100". For query
    // sampling they do not prove that the method was written.
    EXPECT_TRUE(s.explicit_method && s.method_before_size) << c.sql;
  }
  // USING without SAMPLE behind it is not this clause. The cursor has to return to USING, because
  // a reader that kept the word would take it away from the next one.
  Parser p = make_parser("USING x", D::DuckDB);
  auto none = parse_query_sample(p);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(*none);
  EXPECT_EQ(p.position, 0u);
}

// ============================================================ joins

TEST(Joins, Kinds) {
  using JK = ast::JoinKind;
  struct Case {
    D dialect;
    std::string sql;
    JK kind;
    // Tells whether the word was written: "a JOIN b" and "a INNER JOIN b" share the kind Inner and
    // differ in this flag. The flag for OUTER works the same way for LEFT and LEFT OUTER.
    bool inner;
    bool outer;
    // Extra words of the join head that have no kind of their own. T-SQL puts the join algorithm
    // here, such as HASH, and ClickHouse words such as GLOBAL, ANY and ALL, joined by a space when
    // there are two.
    std::optional<std::string> hint;
  };
  const std::vector<Case> cases = {
      {D::Generic, "a, c", JK::Implicit, false, false, std::nullopt},
      {D::Generic, "a JOIN b", JK::Inner, false, false, std::nullopt},
      {D::TSQL, "a INNER HASH JOIN b ON a.x = b.x", JK::Inner, true, false, "HASH"},
      {D::TSQL, "a LEFT OUTER MERGE JOIN b ON TRUE", JK::Left, false, true, "MERGE"},
      {D::Generic, "a OUTER JOIN b", JK::Outer, false, true, std::nullopt},
      {D::TSQL, "a OUTER APPLY f(a.x)", JK::OuterApply, false, true, std::nullopt},
      {D::TSQL, "a CROSS APPLY f(a.x)", JK::CrossApply, false, false, std::nullopt},
      {D::Generic, "a CROSS JOIN b", JK::Cross, false, false, std::nullopt},
      {D::Generic, "a NATURAL LEFT OUTER JOIN b", JK::NaturalLeft, false, true, std::nullopt},
      {D::Generic, "a NATURAL JOIN b", JK::Natural, false, false, std::nullopt},
      {D::Spark, "a LEFT SEMI JOIN b ON TRUE", JK::LeftSemi, false, false, std::nullopt},
      {D::Spark, "a LEFT ANTI JOIN b ON TRUE", JK::LeftAnti, false, false, std::nullopt},
      {D::Generic, "a FULL OUTER JOIN b ON TRUE", JK::Full, false, true, std::nullopt},
      {D::MySQL, "a STRAIGHT_JOIN b", JK::Straight, false, false, std::nullopt},
      {D::DuckDB, "a POSITIONAL JOIN b", JK::Positional, false, false, std::nullopt},
      {D::DuckDB, "a ASOF LEFT JOIN b ON TRUE", JK::AsOfLeft, false, false, std::nullopt},
      {D::ClickHouse, "a GLOBAL ANY LEFT JOIN b USING (id)", JK::Left, false, false, "GLOBAL ANY"},
      {D::ClickHouse, "a ALL INNER JOIN b ON TRUE", JK::Inner, true, false, "ALL"},
      {D::ClickHouse, "a ASOF LEFT JOIN b ON TRUE", JK::Left, false, false, "ASOF"},
      {D::ClickHouse, "a LEFT SEMI JOIN b ON TRUE", JK::Left, false, false, "SEMI"},
      {D::ClickHouse, "a LEFT ARRAY JOIN arr AS x", JK::LeftArray, false, false, std::nullopt},
      {D::ClickHouse, "a PASTE JOIN b", JK::Paste, false, false, std::nullopt},
  };
  // The same words can give different trees: LEFT SEMI JOIN is the kind LeftSemi in Spark, but the
  // kind Left with the hint SEMI in ClickHouse. ASOF LEFT JOIN differs in the same way between
  // DuckDB and ClickHouse.
  for (const Case& c : cases) {
    auto r = read_from(c.sql, c.dialect);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().message;
    // Fatal on purpose: the next line indexes the first join, which does not exist if the word was
    // taken as an alias or left unread.
    ASSERT_EQ(r->joins.size(), 1u) << c.sql;
    const ast::Join& j = r->joins[0];
    EXPECT_EQ(j.kind, c.kind) << c.sql;
    EXPECT_EQ(j.use_inner_keyword, c.inner) << c.sql;
    EXPECT_EQ(j.use_outer_keyword, c.outer) << c.sql;
    EXPECT_EQ(j.join_hint, c.hint) << c.sql;
  }
}

TEST(Joins, ConditionsAndForms) {
  {
    // MATCH_CONDITION comes before ON, and the two fill separate fields of one join.
    auto r = read_from("a ASOF JOIN b MATCH_CONDITION (a.t >= b.t) ON a.id = b.id", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->joins[0].match_condition);
    EXPECT_TRUE(r->joins[0].on);
  }
  {
    // The word "offset" stands between the table and MATCH_CONDITION and is its alias. The result
    // is an Alias node around the source and not a name in the table record.
    auto r = read_from("a ASOF JOIN b offset MATCH_CONDITION (a.t >= b.t)", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_TRUE(r->joins[0].this_.is(Kind::Alias));
    EXPECT_EQ(r->joins[0].this_.get<Kind::Alias>().alias.name, "offset");
  }
  {
    auto r = read_from("a INNER DIRECTED JOIN b ON TRUE");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->joins[0].directed);
  }
  {
    // A qualified column in USING keeps its last part alone: "t.a" is stored as "a".
    auto r = read_from("a JOIN b USING (t.a, b)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& columns = r->joins[0].using_;
    ASSERT_EQ(columns.size(), 2u);
    EXPECT_EQ(columns[0].name, "a");
    EXPECT_EQ(columns[1].name, "b");
  }
  {
    // USING also accepts one column without parentheses.
    auto r = read_from("a JOIN b USING c");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->joins[0].using_.size(), 1u);
  }
  // An empty column list is refused directly after its own join. The deferred form in
  // DeferredConditionsAndGroups accepts it.
  EXPECT_FALSE(read_from("a JOIN b USING ()").ok());
  {
    // In an ARRAY JOIN the comma separates arrays, so one join holds a Tuple of two. Elsewhere a
    // comma after a source makes an implicit join.
    auto r = read_from("a ARRAY JOIN x, y", D::ClickHouse);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->joins[0].this_.get<Kind::Tuple>().expressions.size(), 2u);
  }
  {
    // A head that says JOIN commits the parser.
    auto r = read_from("a CROSS t");
    // CROSS is not put back or taken as an alias once it has been read as a join head. The error
    // names the missing JOIN and does not report unread input.
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("Expected Join"), std::string::npos) << r.error().message;
  }
  {
    // One comment stands before the head and one between its words. Both have to be collected on
    // the join, or comments would be lost when the head is read.
    auto r = read_from("a\n/* c1 */\nLEFT /* c2 */ JOIN b ON TRUE");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->joins[0].comments.size(), 2u);
  }
}

TEST(Joins, DeferredConditionsAndGroups) {
  // When JOIN c follows, b has no condition yet and waits. "ON p" goes to the nearest join, c, and
  // the second condition, "ON q", goes back to b. The list still keeps the order in which the
  // joins were written.
  auto r = read_from("a JOIN b JOIN c ON p ON q JOIN d ON r");
  ASSERT_TRUE(r.ok()) << r.error().message;
  ASSERT_EQ(r->joins.size(), 3u);
  const auto& b = r->joins[0];
  const auto& c = r->joins[1];
  const auto& d = r->joins[2];
  // The flag marks a condition that was written after a later join. Without it the list could not
  // tell this text from one where b has its condition right behind it.
  EXPECT_TRUE(b.deferred_condition);
  EXPECT_EQ(b.on->get<Kind::Column>().name.name, "q");
  EXPECT_FALSE(c.deferred_condition);
  EXPECT_EQ(c.on->get<Kind::Column>().name.name, "p");
  EXPECT_EQ(b.nesting_group, 0u);
  EXPECT_EQ(c.nesting_group, 0u);
  // b and c are tied together by the deferred condition and share group 0. The join to d starts
  // after that knot is closed, so it gets group 1.
  EXPECT_EQ(d.nesting_group, 1u);

  // An empty USING list is accepted as a deferred condition, and the flag is set although the list
  // supplies no column.
  auto empty_using = read_from("a JOIN b JOIN c ON p USING ()");
  ASSERT_TRUE(empty_using.ok()) << empty_using.error().message;
  EXPECT_TRUE(empty_using->joins[0].deferred_condition);
}

TEST(Joins, StopsBeforeNonJoins) {
  struct Case {
    D dialect;
    std::string sql;
    // The token on which the cursor must rest afterwards. It is the first word of the refused
    // text, so a reader that took LEFT and gave back only OUTER would be caught.
    TokenType stop;
  };
  const std::vector<Case> cases = {
      {D::Hive, "a LATERAL VIEW explode(x) t AS c", TokenType::Lateral},
      {D::Generic, "a LEFT UNION SELECT 1", TokenType::Left},
      {D::Generic, "a FULL INNER UNION SELECT 1", TokenType::Full},
      {D::BigQuery, "a LEFT OUTER UNION ALL SELECT 1", TokenType::Left},
      {D::BigQuery, "a OUTER UNION ALL SELECT 1", TokenType::Outer},
  };
  // These words open a join in other contexts, so the join reader has to look ahead before it
  // commits. If no join follows, it returns an empty list as a success with the cursor back on the
  // first word, which the outer query needs for LATERAL VIEW or a set operation.
  for (const Case& c : cases) {
    Parser p = make_parser(c.sql, c.dialect);
    auto item = parse_join_table(p);
    ASSERT_TRUE(item.ok()) << c.sql << ": " << item.error().message;
    auto joins = parse_joins(p);
    ASSERT_TRUE(joins.ok()) << c.sql << ": " << joins.error().message;
    EXPECT_TRUE(joins->empty()) << c.sql;
    EXPECT_TRUE(p.check(c.stop)) << c.sql << " stopped at " << p.peek_text();
  }
  {
    // GLOBAL not followed by a join is put back.
    Parser p = make_parser("a GLOBAL x", D::ClickHouse);
    // parse_join_head is called directly here because its empty result is the point: it says "no
    // join" without raising an error.
    ASSERT_TRUE(parse_join_table(p).ok());
    auto head = parse_join_head(p);
    EXPECT_FALSE(head);
    EXPECT_TRUE(p.check_identifier("GLOBAL") || p.position > 0);
  }
}

// ============================================================ PIVOT / UNPIVOT

TEST(Pivot, Bodies) {
  {
    // The aggregate list may be missing altogether; the body then starts at FOR.
    auto r = read_from("t PIVOT (FOR y IN (1, 2))", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->item.get<Kind::Pivot>().expressions.empty());
  }
  {
    // A comma before FOR adds no entry and does not make FOR part of an aggregate.
    auto r = read_from("t PIVOT (SUM(x), FOR y IN (1))", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->item.get<Kind::Pivot>().expressions.size(), 1u);
  }
  {
    // The aggregate has an alias without AS. ANY with its ORDER BY fills one slot of the IN list
    // as a PivotAny node, which holds the ordering.
    auto r = read_from("t PIVOT (SUM(x) total FOR y IN (ANY ORDER BY y)) AS p", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& pv = r->item.get<Kind::Pivot>();
    EXPECT_TRUE(pv.expressions[0].is(Kind::Alias));
    const auto& in = pv.fields_[0].get<Kind::In>();
    ASSERT_EQ(in.expressions.size(), 1u);
    EXPECT_TRUE(in.expressions[0].get<Kind::PivotAny>().this_);
    EXPECT_EQ(name_of(pv.alias), "p");
  }
  // A string cannot be an alias when AS is missing, so the literal is refused.
  EXPECT_FALSE(read_from("t PIVOT (SUM(x) 'lit' FOR y IN (1))", D::Snowflake).ok());
  {
    // The trailing comma adds no value, so two remain. The first, with AS, is a PivotAlias and not
    // the general Alias node used elsewhere.
    auto r = read_from("t PIVOT (SUM(x) FOR y IN (1 AS one, 2,))", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& values = r->item.get<Kind::Pivot>().fields_[0].get<Kind::In>().expressions;
    ASSERT_EQ(values.size(), 2u);
    EXPECT_TRUE(values[0].is(Kind::PivotAlias));
  }
  {
    // Without parentheses the name after IN is not a list of values. It goes into query with
    // is_field set, and the value list is left aside.
    auto r = read_from("t PIVOT (SUM(x) FOR y IN cols)", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& in = r->item.get<Kind::Pivot>().fields_[0].get<Kind::In>();
    EXPECT_TRUE(in.is_field);
    ASSERT_TRUE(in.query);
    EXPECT_TRUE(in.query->is(Kind::Identifier));
  }
  {
    // Each FOR adds an entry to fields_, and the trailing clauses follow once the last IN list is
    // closed. ALL, the columns and WITH TOTALS are recorded side by side in one Group.
    auto r = read_from(
        "t PIVOT (SUM(x) FOR a IN (1) FOR b IN (2) DEFAULT ON NULL (0) GROUP BY ALL c, d WITH TOTALS)",
        D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& pv = r->item.get<Kind::Pivot>();
    EXPECT_EQ(pv.fields_.size(), 2u);
    EXPECT_TRUE(pv.default_on_null);
    const auto& group = pv.group->get<Kind::Group>();
    EXPECT_EQ(group.all, std::optional<bool>(true));
    EXPECT_EQ(group.expressions.size(), 2u);
    EXPECT_TRUE(group.totals);
  }
  EXPECT_FALSE(read_from("t PIVOT (SUM(x) FOR y IN (1) DEFAULT ON NULL 0)", D::Snowflake).ok());
  // Without its parenthesised value the clause is an error, not dropped.
  EXPECT_FALSE(read_from("t PIVOT (SUM(x) FOR y IN (1) DEFAULT ON NULL)", D::Snowflake).ok());
  {
    // The first value column sits in the main field, so the extra list holds the second alone: two
    // names give a size of 1. Each parenthesised pair in the IN list is one entry, a Tuple.
    auto r = read_from("t UNPIVOT ((val1, val2) FOR n IN ((a, b), (c, d)))", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& u = r->item.get<Kind::Unpivot>();
    EXPECT_TRUE(u.value_column_parenthesized);
    ASSERT_EQ(u.extra_value_columns.size(), 1u);
    EXPECT_EQ(u.extra_value_columns[0].name, "val2");
    ASSERT_EQ(u.columns.size(), 2u);
    EXPECT_TRUE(u.columns[0].is(Kind::Tuple));
  }
  {
    // Parentheses around one column do not make a Tuple, so a group of one looks the same as a
    // bare column.
    auto r = read_from("t UNPIVOT (v FOR n IN ((a)))", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_FALSE(r->item.get<Kind::Unpivot>().columns[0].is(Kind::Tuple));
  }
  {
    auto r = read_from("t UNPIVOT EXCLUDE NULLS (v FOR n IN (a AS 'x', b))", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& u = r->item.get<Kind::Unpivot>();
    // The field has three states: empty when nothing was written, true for INCLUDE and false for
    // EXCLUDE. A plain test for presence would mistake EXCLUDE for INCLUDE.
    EXPECT_EQ(u.include_nulls, std::optional<bool>(false));
    EXPECT_TRUE(u.columns[0].is(Kind::PivotAlias));
  }
}

// IN-list loops always move on: a value position that reads nothing ends
// in an error (these inputs used to be able to spin without consuming).
TEST(Pivot, InListsAlwaysAdvance) {
  struct Case {
    std::string sql;
    std::string message;
  };
  const std::vector<Case> cases = {
      {"t PIVOT (SUM(x) FOR y IN (,))", "Expected expression in PIVOT IN clause"},
      {"t PIVOT (SUM(x) FOR y IN (1, , 2))", "Expected expression in PIVOT IN clause"},
      {"t PIVOT (SUM(x) FOR y IN (", "Expected expression in PIVOT IN clause"},
      {"t UNPIVOT (v FOR n IN (,))", "Expected expression in UNPIVOT IN clause"},
      {"t UNPIVOT (v FOR n IN (a, ;", "Expected expression in UNPIVOT IN clause"},
      {"t UNPIVOT (v FOR n IN (", "Expected expression in UNPIVOT IN clause"},
  };
  // A missing value is an error at the start, between two commas and at the end of the input. One
  // comma right before the closing parenthesis is still allowed, as "(1 AS one, 2,)" in Bodies
  // shows.
  for (const Case& c : cases) {
    auto r = read_from(c.sql, D::Snowflake);
    ASSERT_FALSE(r.ok()) << c.sql;
    EXPECT_EQ(r.error().message, c.message) << c.sql;
  }
}

// ============================================================ MATCH_RECOGNIZE

TEST(MatchRecognize, Clauses) {
  {
    // Each clause is optional, and an empty body is accepted. The source table is stored inside
    // the node, so the item is the MatchRecognize and not the table.
    auto r = read_from("t MATCH_RECOGNIZE ()", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& m = r->item.get<Kind::MatchRecognize>();
    EXPECT_TRUE(m.this_);
    EXPECT_FALSE(m.partition_by || m.order_by || m.measures || m.rows || m.after || m.pattern || m.define);
  }
  {
    // The clauses appear in the order the reader expects, which matters because a clause out of
    // place is not picked up later.
    auto r = read_from(
        "t MATCH_RECOGNIZE (PARTITION BY a ORDER BY b MEASURES FINAL SUM(price) AS total, COUNT(*) AS n "
        "ALL ROWS PER MATCH SHOW EMPTY MATCHES AFTER MATCH SKIP TO FIRST b "
        "PATTERN ((A | B) C+ D*) DEFINE A AS price > 10, B AS price < 5) AS mr",
        D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& m = r->item.get<Kind::MatchRecognize>();
    ASSERT_TRUE(m.measures);
    ASSERT_EQ(m.measures->size(), 2u);
    // FINAL is taken off the measure and stored beside it, so the expression that remains is the
    // plain "SUM(price) AS total".
    EXPECT_EQ((*m.measures)[0].window_frame,
              std::optional<ast::MeasureSemantics>(ast::MeasureSemantics::Final));
    EXPECT_TRUE((*m.measures)[0].this_.is(Kind::Alias));
    EXPECT_EQ(m.rows, std::optional<ast::MatchRecognizeRows>(
                          ast::MatchRecognizeRows::AllRowsPerMatchShowEmptyMatches));
    ASSERT_TRUE(m.after);
    ASSERT_TRUE(m.after->is<ast::MatchRecognizeAfter::ToFirst>());
    // The pattern is kept as text without the parentheses of the clause itself. The inner group
    // "(A | B)" keeps its own, so the reader has to count nesting to find the right closing one.
    EXPECT_EQ(m.pattern, std::optional<std::string>("(A | B) C+ D*"));
    EXPECT_EQ(m.define->size(), 2u);
    EXPECT_EQ(name_of(m.alias), "mr");
  }
  {
    // Without a word about empty matches the result is a value of its own, not the SHOW EMPTY
    // MATCHES value used above.
    auto r = read_from("t MATCH_RECOGNIZE (ALL ROWS PER MATCH)", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->item.get<Kind::MatchRecognize>().rows,
              std::optional<ast::MatchRecognizeRows>(ast::MatchRecognizeRows::AllRowsPerMatch));
  }
  {
    // SKIP TO NEXT ROW needs no variable, whereas SKIP TO FIRST in the block above names one.
    auto r = read_from("t MATCH_RECOGNIZE (AFTER MATCH SKIP TO NEXT ROW PATTERN (A B+ C*))", D::Snowflake);
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto& m = r->item.get<Kind::MatchRecognize>();
    EXPECT_TRUE(m.after->is<ast::MatchRecognizeAfter::ToNextRow>());
    EXPECT_EQ(m.pattern, std::optional<std::string>("A B+ C*"));
  }
  {
    // DEFINE needs AS between the variable and its condition. Without it the clause fails and does
    // not take "price" as something else.
    auto r = read_from("t MATCH_RECOGNIZE (DEFINE B price < 10)", D::Snowflake);
    ASSERT_FALSE(r.ok());
    EXPECT_NE(r.error().message.find("Expected As"), std::string::npos) << r.error().message;
  }
  // Clauses out of order fail at the closing parenthesis.
  EXPECT_FALSE(read_from("t MATCH_RECOGNIZE (PATTERN (A) MEASURES x AS y)", D::Snowflake).ok());
}

// ============================================================ Vertica MATCH

std::string events(int n) {
  // Builds n numbered event definitions, separated by commas. events(2) gives "e0 AS x > 0, e1 AS
  // x > 1", and the highest name is one below n, so events(52) ends with e51.
  std::string defs;
  for (int i = 0; i < n; ++i) {
    if (i > 0) defs += ", ";
    defs += "e" + std::to_string(i) + " AS x > " + std::to_string(i);
  }
  return defs;
}

// Fixes the dialect and requires the whole text to be read. The inner optional is empty when no
// clause was found, but for a text that is not empty read_all then reports the unread tokens as an
// error.
Result<std::optional<ast::VerticaMatch>> read_vertica_match(const std::string& sql) {
  return read_all<std::optional<ast::VerticaMatch>>(sql, D::Vertica, parse_vertica_match);
}

TEST(VerticaMatch, ErrorTexts) {
  // The rows cover missing clauses, forbidden contents, undefined events and empty patterns. "a"
  // and "A" count as one event, so names are compared without regard to letter case. The empty
  // branch in "(a |)" is refused like a wholly empty pattern.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"MATCH (DEFINE a AS x > 0 PATTERN p AS (a))", "MATCH requires ORDER BY"},
      {"MATCH (ORDER BY ts PATTERN p AS (a))", "MATCH requires DEFINE"},
      {"MATCH (ORDER BY ts DEFINE a AS x > 0)", "MATCH requires PATTERN"},
      {"MATCH (ORDER BY ts DEFINE a AS x > 0, A AS x < 0 PATTERN p AS (a))", "Duplicate MATCH event"},
      {"MATCH (ORDER BY ts DEFINE a AS x > 0 AND NOT EXISTS (SELECT 1) PATTERN p AS (a))",
       "MATCH DEFINE cannot contain aggregates, windows or subqueries"},
      {"MATCH (ORDER BY ts DEFINE a AS x > (SELECT 1) PATTERN p AS (a))",
       "MATCH DEFINE cannot contain aggregates, windows or subqueries"},
      {"MATCH (ORDER BY ts DEFINE a AS SUM(x) > 0 PATTERN p AS (a))",
       "MATCH DEFINE cannot contain aggregates, windows or subqueries"},
      {"MATCH (ORDER BY ts DEFINE a AS COUNT(*) > 1 PATTERN p AS (a))",
       "MATCH DEFINE cannot contain aggregates, windows or subqueries"},
      {"MATCH (ORDER BY ts DEFINE " + events(53) + " PATTERN p AS (e0))", "MATCH supports at most 52 events"},
      {"MATCH (ORDER BY ts DEFINE a AS x > 0 PATTERN p AS (a x))",
       "Pattern references an undefined MATCH event"},
      {"MATCH (ORDER BY ts DEFINE a AS x > 0 PATTERN p AS ())", "Empty MATCH pattern"},
      {"MATCH (ORDER BY ts DEFINE a AS x > 0 PATTERN p AS (a |))", "Empty MATCH pattern"},
      {"MATCH (ORDER BY ts DEFINE a AS x > 0 PATTERN p AS (a) ROWS MATCH LAST EVENT)",
       "Expected FIRST EVENT or ALL EVENTS"},
  };
  for (const auto& [sql, message] : cases) {
    auto r = read_vertica_match(sql);
    ASSERT_FALSE(r.ok()) << sql;
    // Compared in full, since several of these rules could reject the same text and the message
    // tells which one did.
    EXPECT_EQ(r.error().message, message) << sql;
  }
}

TEST(VerticaMatch, Clauses) {
  {
    // 52 is the highest accepted number of events; ErrorTexts expects 53 to fail. The pattern uses
    // the first and the last one to show that both ends of the list are known.
    auto r = read_vertica_match("MATCH (ORDER BY ts DEFINE " + events(52) + " PATTERN p AS (e0 e51))");
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ((*r)->definitions.size(), 52u);
    EXPECT_TRUE((*r)->partition_by.empty());
    // Without ROWS MATCH the field stays empty, which is different from false.
    EXPECT_FALSE((*r)->first_event);
  }
  {
    auto r = read_vertica_match(
        "MATCH (PARTITION BY u ORDER BY ts DEFINE a AS x > 0, b AS x < 0, c AS x = 0 "
        "PATTERN p AS (a b* c+?) ROWS MATCH FIRST EVENT)");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const ast::VerticaMatch& m = **r;
    EXPECT_EQ(m.first_event, std::optional<bool>(true));
    // The pattern is a tree. Parts written one after another make a Sequence, and a part with a
    // quantifier is wrapped in a Repeat. The pointer form of std::get_if gives null for another
    // alternative, so the ASSERT below it guards the access.
    const auto* seq = std::get_if<ast::VerticaPattern::Sequence>(&m.pattern.value);
    ASSERT_TRUE(seq);
    ASSERT_EQ(seq->_0.size(), 3u);
    const auto* b = std::get_if<ast::VerticaPattern::Repeat>(&seq->_0[1].value);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->quantifier, "*");
    const auto* c = std::get_if<ast::VerticaPattern::Repeat>(&seq->_0[2].value);
    ASSERT_TRUE(c);
    // The quantifier is kept as text, and the question mark stays with the plus sign in one piece.
    EXPECT_EQ(c->quantifier, "+?");
  }
  {
    auto r = read_vertica_match(
        "MATCH (ORDER BY ts DEFINE a AS x > 0, b AS x < 0, c AS x = 0 PATTERN p AS (a | (b c)))");
    ASSERT_TRUE(r.ok()) << r.error().message;
    const auto* alt = std::get_if<ast::VerticaPattern::Alternative>(&(*r)->pattern.value);
    ASSERT_TRUE(alt);
    ASSERT_EQ(alt->_0.size(), 2u);
    // The parentheses around "b c" survive as a Group in the second branch, so the written form is
    // not lost.
    EXPECT_TRUE(std::holds_alternative<ast::VerticaPattern::Group>(alt->_0[1].value));
  }
  {
    // Other dialects do not read the clause.
    Parser p = make_parser("MATCH (ORDER BY ts)", D::Generic);
    // In a dialect without the clause the reader succeeds with no value and leaves the cursor at
    // the start, so MATCH can still be read as something else.
    auto none = parse_vertica_match(p);
    ASSERT_TRUE(none.ok());
    EXPECT_FALSE(*none);
    EXPECT_EQ(p.position, 0u);
  }
}

// ============================================================ locking, FOR XML / JSON

TEST(Locking, Clauses) {
  {
    // One FOR clause with two tables makes a single lock. NOWAIT fills the wait field, so the
    // field says how to wait and not only for how long.
    auto r =
        read_all<LockAndForClauses>("FOR UPDATE OF t1, t2 NOWAIT", D::PostgreSQL, parse_lock_and_for_clauses);
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_EQ(r->locks.size(), 1u);
    EXPECT_TRUE(r->locks[0].update);
    EXPECT_EQ(r->locks[0].expressions.size(), 2u);
    EXPECT_TRUE(r->locks[0].wait);
  }
  {
    auto r = read_all<LockAndForClauses>("FOR SHARE SKIP LOCKED FOR UPDATE WAIT 5", D::PostgreSQL,
                                         parse_lock_and_for_clauses);
    ASSERT_TRUE(r.ok()) << r.error().message;
    // SKIP LOCKED ends the first clause, and the next FOR starts a second one. The number after
    // WAIT is stored as a Literal.
    ASSERT_EQ(r->locks.size(), 2u);
    EXPECT_FALSE(r->locks[0].update);
    EXPECT_TRUE(r->locks[1].wait->is(Kind::Literal));
  }
  {
    auto r = read_all<LockAndForClauses>("FOR NO KEY UPDATE FOR KEY SHARE LOCK IN SHARE MODE", D::PostgreSQL,
                                         parse_lock_and_for_clauses);
    ASSERT_TRUE(r.ok()) << r.error().message;
    // update and key have to be read together. NO KEY UPDATE and KEY SHARE both set key and differ
    // in update, and LOCK IN SHARE MODE sets neither of them.
    ASSERT_EQ(r->locks.size(), 3u);
    EXPECT_TRUE(r->locks[0].update && r->locks[0].key);
    EXPECT_TRUE(!r->locks[1].update && r->locks[1].key);
    EXPECT_TRUE(!r->locks[2].update && !r->locks[2].key);
  }
  {
    // Each option is an entry of its own. The text in parentheses goes into its expression, which
    // stays empty for TYPE.
    auto r = read_all<LockAndForClauses>("FOR XML PATH('row'), ROOT('rows'), TYPE", D::TSQL,
                                         parse_lock_and_for_clauses);
    ASSERT_TRUE(r.ok()) << r.error().message;
    ASSERT_EQ(r->for_xml.size(), 3u);
    EXPECT_TRUE(r->for_xml[0].get<Kind::QueryOption>().expression);
    EXPECT_FALSE(r->for_xml[2].get<Kind::QueryOption>().expression);
  }
  {
    // Two words without a comma between them form one option, with both words in its name.
    auto r = read_all<LockAndForClauses>("FOR XML ELEMENTS XSINIL", D::TSQL, parse_lock_and_for_clauses);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(var_text(r->for_xml.at(0).get<Kind::QueryOption>().this_), "ELEMENTS XSINIL");
  }
  {
    auto r = read_all<LockAndForClauses>("FOR JSON PATH, INCLUDE_NULL_VALUES, WITHOUT_ARRAY_WRAPPER", D::TSQL,
                                         parse_lock_and_for_clauses);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->for_json.size(), 3u);
  }
  {
    // Both clauses begin with FOR, so the reader has to look at the next word to choose the list
    // that the clause goes into.
    auto r = read_all<LockAndForClauses>("FOR UPDATE FOR XML AUTO", D::TSQL, parse_lock_and_for_clauses);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->locks.size(), 1u);
    EXPECT_EQ(r->for_xml.size(), 1u);
  }
  {
    auto r = read_all<LockAndForClauses>("FOR SHARE LOCK IGNORE LOCKED", D::Hana, parse_lock_and_for_clauses);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_TRUE(r->locks.at(0).ignore_locked);
  }
  // HANA requires the word LOCK after FOR SHARE, while PostgreSQL accepts FOR SHARE without it.
  const std::vector<std::pair<std::string, std::string>> errors = {
      {"FOR SHARE", "HANA requires FOR SHARE LOCK"},
  };
  for (const auto& [sql, message] : errors) {
    Parser p = make_parser(sql, D::Hana);
    auto r = parse_lock_and_for_clauses(p);
    ASSERT_FALSE(r.ok()) << sql;
    EXPECT_EQ(r.error().message, message);
  }
  // Incomplete lock words are errors, not silently skipped.
  for (std::string_view sql : {"FOR NO KEY", "FOR KEY", "FOR UPDATE SKIP"}) {
    Parser p = make_parser(sql, D::PostgreSQL);
    EXPECT_FALSE(parse_lock_and_for_clauses(p).ok()) << sql;
  }
  {
    // In HANA this text belongs to parse_hana_result_clauses. The lock reader must succeed without
    // taking the FOR, or the other reader would never see it.
    Parser p = make_parser("FOR JSON AUTO", D::Hana);
    auto r = parse_lock_and_for_clauses(p);
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(p.position, 0u);
  }
}

TEST(Locking, HanaResultClauses) {
  {
    // The format is stored in upper case whatever the query wrote.
    auto r = read_all<HanaResultClauses>("FOR xml", D::Hana, parse_hana_result_clauses);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->result_serialization->format, "XML");
  }
  {
    // Options and the RETURNS type are stored apart from each other, and each may be left out, as
    // in the block above. An empty pair of parentheses, however, is refused further down.
    auto r = read_all<HanaResultClauses>("FOR JSON ('format'='no') RETURNS NCLOB", D::Hana,
                                         parse_hana_result_clauses);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(r->result_serialization->options.size(), 1u);
    EXPECT_TRUE(r->result_serialization->returning);
  }
  EXPECT_FALSE(read_all<HanaResultClauses>("FOR JSON ()", D::Hana, parse_hana_result_clauses).ok());
  {
    // Collation and hints are read in one call. The three hints differ on purpose: without
    // parentheses, with empty ones, and with arguments followed by REMOTE and CASCADE.
    auto r =
        read_all<HanaResultClauses>("WITH COLLATION german_ci WITH HINT (A, B() , C(1, x) REMOTE CASCADE)",
                                    D::Hana, parse_hana_result_clauses);
    ASSERT_TRUE(r.ok()) << r.error().message;
    EXPECT_EQ(name_of(r->query_collation), "german_ci");
    ASSERT_EQ(r->query_hints.size(), 3u);
    const auto& c =
        std::get<ast::HintExpression::Directive>(r->query_hints[2].get<Kind::Hint>().expressions[0].value);
    EXPECT_TRUE(c.remote && c.cascade);
    EXPECT_EQ(c.arguments->size(), 2u);
    const auto& b =
        std::get<ast::HintExpression::Directive>(r->query_hints[1].get<Kind::Hint>().expressions[0].value);
    // arguments is an optional list. Present but empty stands for "B()", which differs from a hint
    // written without parentheses.
    ASSERT_TRUE(b.arguments);
    EXPECT_TRUE(b.arguments->empty());
  }
  // A hint list must hold at least one hint, and the next line shows that its parentheses are
  // required.
  EXPECT_FALSE(read_all<std::vector<Expression>>("WITH HINT ()", D::Hana, parse_with_hint).ok());
  EXPECT_FALSE(read_all<std::vector<Expression>>("WITH HINT x", D::Hana, parse_with_hint).ok());
  {
    // Other dialects read nothing here.
    Parser p = make_parser("FOR JSON AUTO", D::TSQL);
    ASSERT_TRUE(parse_hana_result_clauses(p).ok());
    EXPECT_EQ(p.position, 0u);
  }
}

// ============================================================ token-range text

TEST(FromItems, RenderTokenRange) {
  Parser p = make_parser("index (a , b) forceseek(ix) 'it''s'", D::TSQL);
  // The range excludes its end, so equal bounds give an empty text.
  EXPECT_EQ(render_token_range(p, 0, 0), "");
  // Tokens 0 to 5 are index, the opening parenthesis, a, the comma, b and the closing parenthesis.
  // The spacing is made anew, so "a , b" becomes "a, b". INDEX comes out in upper case, while
  // forceseek on the next line keeps its letters.
  EXPECT_EQ(render_token_range(p, 0, 6), "INDEX (a, b)");
  EXPECT_EQ(render_token_range(p, 6, 10), "forceseek(ix)");
  // The quote inside the literal is doubled again in the output, so the text can be read back as
  // the same string.
  EXPECT_EQ(render_token_range(p, 10, 11), "'it''s'");
}

// ============================================================ deep and long input

TEST(FromItems, DeepNestingEndsInTheGuard) {
  // 5000 nested parentheses would go deep into the recursive readers. The depth guard has to end
  // this with an ordinary error before the call stack runs out.
  std::string sql(5000, '(');
  sql += "t";
  sql += std::string(5000, ')');
  auto r = read_from(sql);
  ASSERT_FALSE(r.ok());
  // rfind with a start position of 0 can match only at the beginning, so this checks that the
  // message starts with the guard's code.
  EXPECT_EQ(r.error().message.rfind("E_GUARD_PARSER_DEPTH_EXCEEDED", 0), 0u) << r.error().message;

  std::string lateral;
  // LATERAL is tried on its own so that nesting through this path meets the same limit.
  for (int i = 0; i < 3000; ++i) lateral += "LATERAL (";
  lateral += "t";
  lateral += std::string(3000, ')');
  auto l = read_from(lateral);
  ASSERT_FALSE(l.ok());
  EXPECT_EQ(l.error().message.rfind("E_GUARD_PARSER_DEPTH_EXCEEDED", 0), 0u) << l.error().message;
}

TEST(Joins, LongChainsAreLoops) {
  // A chain of 10000 joins is long but not nested, so the depth guard must not count it. If each
  // join were read by a further call, this input would fail like the one above.
  std::string sql = "t0";
  for (int i = 1; i <= 10000; ++i) sql += " JOIN t" + std::to_string(i) + " ON TRUE";
  auto r = read_from(sql);
  ASSERT_TRUE(r.ok()) << r.error().message;
  EXPECT_EQ(r->joins.size(), 10000u);
}

}  // namespace
}  // namespace tarnwick

// ============================================================ whole queries

namespace tarnwick {
namespace {

// FROM items inside whole SELECT statements: the query reader hands its
// sources, joins and trailing clauses to the readers above.
TEST(FromItems, InsideWholeQueries) {
  struct Case {
    D dialect;
    std::string sql;
    // A comma counts differently by place. In the first case it follows written joins, so e
    // becomes a fourth, implicit join and one FROM item remains. In the BigQuery case no join
    // comes before the comma, so UNNEST is a second item and there are no joins.
    std::size_t from_items;
    std::size_t joins;
  };
  const std::vector<Case> cases = {
      {D::Generic,
       "SELECT * FROM a JOIN b ON a.x = b.x LEFT OUTER JOIN c USING (id) CROSS JOIN d, e AS e1 (x, y)", 1, 4},
      {D::Snowflake,
       "SELECT * FROM t AT (TIMESTAMP => '2024'::TIMESTAMP) AS x PIVOT (SUM(v) AS s FOR k IN ('a' AS aa, "
       "'b')) AS p",
       1, 0},
      {D::Snowflake,
       "SELECT * FROM t MATCH_RECOGNIZE (PARTITION BY a ORDER BY b MEASURES FINAL LAST(x) AS lx ONE ROW PER "
       "MATCH "
       "AFTER MATCH SKIP PAST LAST ROW PATTERN (A B* C+?) DEFINE B AS x > 0) m",
       1, 0},
      {D::TSQL,
       "SELECT * FROM t WITH (NOLOCK) AS x CROSS APPLY f(x.a) OUTER APPLY g(x.b) FOR XML PATH('r'), TYPE", 1,
       2},
      {D::MySQL, "SELECT * FROM t PARTITION (p0) USE INDEX (a) FOR UPDATE OF t NOWAIT", 1, 0},
      {D::ClickHouse, "SELECT * FROM a GLOBAL ANY LEFT JOIN b USING (id) ARRAY JOIN arr AS x", 1, 2},
      {D::BigQuery, "SELECT * FROM `p-1.d.t` AS t, UNNEST(t.arr) AS x WITH OFFSET AS o", 2, 0},
      {D::PostgreSQL, "SELECT * FROM ONLY t TABLESAMPLE BERNOULLI (5) REPEATABLE (1), LATERAL (SELECT 1) s",
       2, 0},
      {D::Vertica,
       "SELECT a FROM t MATCH (PARTITION BY u ORDER BY ts DEFINE a AS x > 0, b AS x < 0 PATTERN p AS (a | (a "
       "b)*))",
       1, 0},
      {D::Hana, "SELECT * FROM t FOR SHARE LOCK IGNORE LOCKED WITH HINT (A, B(1) REMOTE)", 1, 0},
  };
  // Besides the counts, each row checks that the query reader calls the item readers at the right
  // place and goes on after them: a clause left unread would make the whole statement fail.
  for (const Case& c : cases) {
    auto r = parse_one_sql(c.sql, c.dialect);
    ASSERT_TRUE(r.ok()) << dialect_name(c.dialect) << ": " << c.sql << "\n  " << r.error().message;
    ASSERT_TRUE(r->is(Kind::Select)) << c.sql << " gave " << r->kind_name();
    const auto& select = r->get<Kind::Select>();
    ASSERT_TRUE(select.from) << c.sql;
    EXPECT_EQ(select.from->expressions.size(), c.from_items) << c.sql;
    EXPECT_EQ(select.joins.size(), c.joins) << c.sql;
  }
  // Shows that a lock read after the FROM clause arrives on the Select itself, where later code
  // looks for it.
  auto locks = parse_one_sql("SELECT * FROM t FOR UPDATE SKIP LOCKED", D::PostgreSQL);
  ASSERT_TRUE(locks.ok()) << locks.error().message;
  EXPECT_EQ(locks->get<Kind::Select>().locks.size(), 1u);
  // The MATCH clause is not part of the FROM item. It is stored on the Select, inside a record for
  // Vertica, which has to exist before its match_clause can be checked.
  auto vertica =
      parse_one_sql("SELECT a FROM t MATCH (ORDER BY ts DEFINE a AS x > 0 PATTERN p AS (a))", D::Vertica);
  ASSERT_TRUE(vertica.ok()) << vertica.error().message;
  ASSERT_TRUE(vertica->get<Kind::Select>().vertica);
  EXPECT_TRUE(vertica->get<Kind::Select>().vertica->match_clause);
}

}  // namespace
}  // namespace tarnwick
