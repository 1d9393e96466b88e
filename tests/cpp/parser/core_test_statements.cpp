// Parser core: statement loop and token guards, statement body, Vertica
// statement forms and the deep-input guarantees.
#include <string>

#include "dialects/mod.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/parse.h"
#include "support/support.h"
#include "tokens/tokenizer.h"

namespace tarnwick::core_test {
namespace {

using namespace test_support;  // NOLINT(build/namespaces)

// ------------------------------------------------------------ statement loop

TEST(StatementLoop, SemicolonsAndSeparators) {
  // Empty statements before the first real one are skipped, so the list holds the SELECT alone.
  auto one = parse_sql(";;SELECT 1", D::Generic);
  ASSERT_TRUE(one.ok()) << one.error().to_string();
  ASSERT_EQ(one->size(), 1u);
  EXPECT_TRUE((*one)[0].is(Kind::Select));

  // A semicolon separates two statements, while extra ones at the end add nothing: "SELECT 1;;;"
  // still gives one statement.
  auto two = parse_sql("SELECT 1; SELECT 2", D::Generic);
  ASSERT_TRUE(two.ok());
  EXPECT_EQ(two->size(), 2u);
  auto trailing = parse_sql("SELECT 1;;;", D::Generic);
  ASSERT_TRUE(trailing.ok());
  EXPECT_EQ(trailing->size(), 1u);
  // Empty text is a success with an empty list. This differs from text made of semicolons alone,
  // and from parse_one_sql, which needs a statement to return; both of those report the end of
  // input.
  auto none = parse_sql("", D::Generic);
  ASSERT_TRUE(none.ok());
  EXPECT_TRUE(none->empty());

  // The error points at the last semicolon, offset 2 of 0 to 2, because there is no later token to
  // point at.
  Error only_semicolons = parse_err(";;;");
  EXPECT_EQ(only_semicolons.message, "Unexpected end of input");
  EXPECT_EQ(only_semicolons.start, 2u);
  EXPECT_EQ(parse_one_sql("", D::Generic).error().message, "Unexpected end of input");

  // Without a semicolon the second SELECT is a leftover token, not a new statement. "SELECT 1 " is
  // nine characters long, so the leftover starts at offset 9.
  Error pg = parse_err("SELECT 1 SELECT 2", D::PostgreSQL);
  EXPECT_EQ(pg.message, "Invalid expression / Unexpected token");
  EXPECT_EQ(pg.start, 9u);
  // ClickHouse too: the rest of the statement is not skipped silently.
  Error ch = parse_err("SELECT 1 SELECT 2", D::ClickHouse);
  EXPECT_EQ(ch.message, "Invalid expression / Unexpected token");
  EXPECT_EQ(ch.start, 9u);
}

TEST(StatementLoop, CommentedSemicolonAnnotatesTheStatement) {
  // This half goes through the tokenizer, so it accepts either placement of the comment and checks
  // the wrapped SELECT only when there is a wrapper.
  auto r = parse_sql("SELECT 1 /* c */\n;", D::Generic);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  ASSERT_EQ(r->size(), 1u);
  // Whether the comment lands on the semicolon depends on the tokenizer's
  // comment placement; when it does, the statement is wrapped.
  if ((*r)[0].is(Kind::Annotated)) {
    EXPECT_TRUE((*r)[0].get<Kind::Annotated>().this_.is(Kind::Select));
  }
  // Building the tokens by hand removes the doubt about placement: the comment is put straight on
  // the semicolon, token 2, so here the wrapper is required.
  Parser p = parser_of({tok(T::Select, "SELECT"), tok(T::Number, "1", 7), tok(T::Semicolon, ";", 9)});
  p.tokens[2].mutable_comments().push_back("/* c */");
  auto s = parse_statements(p);
  ASSERT_TRUE(s.ok()) << s.error().to_string();
  ASSERT_EQ(s->size(), 1u);
  ASSERT_TRUE((*s)[0].is(Kind::Annotated));
  // The comment is carried over as written, delimiters included, and becomes the single trailing
  // comment of the wrapper.
  EXPECT_EQ((*s)[0].get<Kind::Annotated>().trailing_comments, std::vector<std::string>{"/* c */"});
}

TEST(StatementLoop, ClickHouseTailsAreKeptOnTheSelect) {
  // PARALLEL WITH acts as a separator in ClickHouse: the queries on its two sides become two
  // entries of the list, as if a semicolon stood between them.
  auto r = parse_sql("SELECT 1 PARALLEL WITH SELECT 2", D::ClickHouse);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_EQ(r->size(), 2u);

  // SETTINGS and FORMAT left after a statement are kept on the query, or
  // refused where no query can hold them; never read and dropped.
  Expression settings = parse_ok("(SELECT 1) SETTINGS max_threads = 4", D::ClickHouse);
  ASSERT_TRUE(settings.is(Kind::Subquery));
  // The clause stands outside the parentheses, yet it is stored on the SELECT inside the Subquery.
  // Code that looks for settings has to look through the wrapper.
  const auto* inner = settings.get<Kind::Subquery>().this_.get_if<Kind::Select>();
  ASSERT_NE(inner, nullptr);
  ASSERT_TRUE(inner->settings);
  EXPECT_EQ(inner->settings->size(), 1u);
  // FORMAT takes the same path as SETTINGS and ends up on the inner SELECT, with the format name
  // kept in its original case.
  Expression format = parse_ok("(SELECT 1) FORMAT JSONEachRow", D::ClickHouse);
  const auto* fmt = format.get<Kind::Subquery>().this_.get_if<Kind::Select>();
  ASSERT_NE(fmt, nullptr);
  ASSERT_TRUE(fmt->format);
  EXPECT_EQ(name_of(*fmt->format), "JSONEachRow");
  // Here the parentheses hold a UNION and not a plain SELECT, so the clause is refused with an
  // error instead of being dropped.
  EXPECT_EQ(parse_err("(SELECT 1 UNION ALL SELECT 2) SETTINGS a = 1", D::ClickHouse).message,
            "SETTINGS cannot be attached to this statement");
}

// ------------------------------------------------------------ token guards

struct GuardCase {
  const char* sql;
  // Built with only() below, so a case can fail on no other limit than the ones it sets.
  ComplexityGuardOptions limits;
  const char* message;  // empty: passes
  // Offset of the token that first goes over the limit. It is not read for cases that pass.
  std::uint32_t start;
};

ComplexityGuardOptions only(std::optional<std::uint64_t> tokens, std::optional<std::uint64_t> parens,
                            std::optional<std::uint64_t> calls) {
  // Starting from unlimited() matters: the default limits could otherwise fail a case first and
  // hide the guard under test. An empty argument leaves that guard off.
  ComplexityGuardOptions o = ComplexityGuardOptions::unlimited();
  o.max_tokens = tokens;
  o.max_parenthesis_depth = parens;
  o.max_function_call_depth = calls;
  return o;
}

TEST(TokenGuards, WithAndWithoutTheTokenizerSummary) {
  // The offsets name the crossing token. In "a b c d" the tokens start at 0, 2, 4 and 6, so with a
  // budget of 3 the fourth fails at 6. In "f(g(x))" the second call opens at offset 3. The inner
  // parenthesis of "f((x))" follows no name and does not count as a call. When both depth limits
  // are 1, the same parenthesis breaks both, and the nesting error is the one reported.
  const GuardCase cases[] = {
      {"a b c d", only(3, {}, {}), "E_GUARD_TOKEN_BUDGET_EXCEEDED: value 4 exceeds configured limit 3", 6},
      {"a b c", only(3, {}, {}), "", 0},
      {"(((", only({}, 2, {}), "E_GUARD_NESTING_DEPTH_EXCEEDED: value 3 exceeds configured limit 2", 2},
      {"(())", only({}, 2, {}), "", 0},
      {"f(g(x))", only({}, {}, 1),
       "E_GUARD_FUNCTION_NESTING_DEPTH_EXCEEDED: value 2 exceeds configured limit 1", 3},
      {"f((x))", only({}, {}, 1), "", 0},
      {"(f)(x)", only({}, {}, 1), "", 0},
      {"f(g(x))", only({}, 1, 1), "E_GUARD_NESTING_DEPTH_EXCEEDED: value 2 exceeds configured limit 1", 3},
  };
  for (const GuardCase& c : cases) {
    // The guards can take their figures from a summary made while tokenizing, or count over the
    // tokens when there is none. Both ways must give the same message and offset, so each case
    // runs through two parsers.
    Parser with_summary = parser_for(c.sql, D::Generic, c.limits);
    ASSERT_TRUE(with_summary.guard_summary);
    // The tokens are copied, not moved, because with_summary is itself checked in the loop below.
    // A parser made from owned tokens has no summary.
    Parser without = Parser::from_owned_tokens(std::vector<Token>(with_summary.tokens), with_summary.options);
    for (Parser* p : {&with_summary, &without}) {
      auto r = check_token_guards(*p);
      if (*c.message == '\0') {
        EXPECT_TRUE(r.ok()) << c.sql << ": " << r.error().to_string();
        // A pass is recorded on the parser, and asking again afterwards must still succeed.
        EXPECT_TRUE(p->token_checks_done);
        EXPECT_TRUE(check_token_guards(*p).ok());
      } else {
        // This has to stop the test, since the lines below read the error, which exists only after
        // a failure.
        ASSERT_FALSE(r.ok()) << c.sql;
        EXPECT_EQ(r.error().message, c.message) << c.sql << (p == &without ? " (no summary)" : "");
        EXPECT_EQ(r.error().start, c.start) << c.sql;
      }
    }
  }
}

// The tokenizer stops keeping tokens past the budget; the parse still
// fails with the count of all tokens, at the first token over the budget,
// and a tokenizing error anywhere in the input still comes first.
TEST(TokenGuards, BudgetErrorOnInputsFarOverIt) {
  struct Case {
    // Labels a failing case, because the SQL texts are far too long to print.
    const char* name;
    D dialect;
    std::string sql;
    std::uint64_t budget;
    std::string message;
    std::uint32_t start;
  };
  // With one-character tokens the offset equals the token index, so a budget of 1000 fails at
  // offset 1000. In words each token takes two characters, so with a budget of 3 the first one
  // over it starts at 3 * 2 = 6.
  std::string commas(200000, ',');
  std::string words;
  for (int i = 0; i < 50000; ++i) words += "a ";
  std::string deep(100000, '(');
  // The non-ASCII case shows that offsets count characters, not bytes: the accented letter and its
  // space take 0 and 1, the next tokens start at 2 and 4, and the third token is the first over a
  // budget of 2. Counted in UTF-8 bytes it would be 5. In the last case the open string starts
  // after 50000 * 2 = 100000 characters, and its error wins over the budget.
  const Case cases[] = {
      {"commas", D::Generic, commas, 1000,
       "E_GUARD_TOKEN_BUDGET_EXCEEDED: value 200000 exceeds configured limit 1000", 1000},
      {"words", D::PostgreSQL, words, 3,
       "E_GUARD_TOKEN_BUDGET_EXCEEDED: value 50000 exceeds configured limit 3", 6},
      {"non-ASCII", D::Generic, "é " + words, 2,
       "E_GUARD_TOKEN_BUDGET_EXCEEDED: value 50001 exceeds configured limit 2", 4},
      {"nesting", D::Generic, deep, 10,
       "E_GUARD_TOKEN_BUDGET_EXCEEDED: value 100000 exceeds configured limit 10", 10},
      {"error after the budget", D::Generic, words + "'open", 3, "Unterminated string", 100000},
  };
  for (const Case& c : cases) {
    // The other limits keep their defaults. The token budget must still be the error reported,
    // even for the input of 100000 open parentheses.
    ComplexityGuardOptions limits;
    limits.max_tokens = c.budget;
    Error e = parse_err(c.sql, c.dialect, limits);
    EXPECT_EQ(e.message, c.message) << c.name;
    EXPECT_EQ(e.start, c.start) << c.name;
  }
}

// A token text with a NUL byte, quoted in a parse error, comes out escaped.
TEST(ParseErrors, QuotedTokenTextWithNulIsEscaped) {
  // The text is joined from pieces because a NUL inside a plain literal would end the conversion
  // to std::string at that byte.
  const std::string sql = std::string("SELECT (1 'a") + '\0' + "b'";
  Error e = parse_err(sql);
  // The first check rules out a raw NUL in the message, the second requires the two visible
  // characters backslash and zero in its place.
  EXPECT_EQ(e.message.find('\0'), std::string::npos) << e.message;
  EXPECT_NE(e.message.find("'a\\0b'"), std::string::npos) << e.message;
}

TEST(TokenGuards, TreeBudgetAfterTheLastStatement) {
  // With a limit of zero the smallest tree is already too large. The message gives 1, the first
  // value past the limit.
  ComplexityGuardOptions nodes = ComplexityGuardOptions::unlimited();
  nodes.max_ast_nodes = 0;
  Error e = parse_err("SELECT 1", D::Generic, nodes);
  // Comparing the whole description also pins the position: the error is about the tree, not about
  // a token, so all its position values are zero.
  EXPECT_EQ(describe(e), describe(Error::parse(
                             "E_GUARD_AST_BUDGET_EXCEEDED: value 1 exceeds configured limit 0", 0, 0, 0, 0)));
  ComplexityGuardOptions depth = ComplexityGuardOptions::unlimited();
  depth.max_ast_depth = 0;
  EXPECT_EQ(parse_err("SELECT 1", D::Generic, depth).message,
            "E_GUARD_AST_DEPTH_EXCEEDED: value 1 exceeds configured limit 0");
  // "SELECT 1" is eight bytes long, one more than allowed.
  ComplexityGuardOptions input = ComplexityGuardOptions::unlimited();
  input.max_input_bytes = 7;
  EXPECT_EQ(parse_err("SELECT 1", D::Generic, input).message,
            "E_GUARD_INPUT_TOO_LARGE: value 8 exceeds configured limit 7");
}

// ------------------------------------------------------------ standalone type

TEST(StandaloneDataType, TrailingTokensAndEmptyInput) {
  // A closing semicolon is accepted after the type, but any other token left over is an error that
  // quotes it and points at it, here the 5 at offset 4.
  Parser ok = parser_for("INT;");
  EXPECT_TRUE(parse_standalone_data_type(ok).ok());
  Parser five = parser_for("INT 5");
  auto e = parse_standalone_data_type(five);
  ASSERT_FALSE(e.ok());
  EXPECT_EQ(e.error().message, "Unexpected token after data type: 5");
  EXPECT_EQ(e.error().start, 4u);
  // With no tokens at all there is nothing to point at, so the position values are zero.
  Parser empty = parser_of({});
  EXPECT_EQ(describe(parse_standalone_data_type(empty).error()),
            describe(Error::parse("Unexpected end of input", 0, 0, 0, 0)));
}

// ------------------------------------------------------------ statement body

TEST(StatementBody, HintBecomesALeadingComment) {
  Parser p = parser_of({tok(T::Hint, "  FULL(t) "), tok(T::Select, "SELECT", 12), tok(T::Number, "1", 19)});
  auto r = parse_statement(p);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  ASSERT_TRUE(r->is(Kind::Select));
  ASSERT_FALSE(r->get<Kind::Select>().leading_comments.empty());
  EXPECT_EQ(r->get<Kind::Select>().leading_comments.front(), "/* + FULL(t) */");
}

TEST(StatementBody, ParenthesisedStatements) {
  // What stands inside the parentheses decides the result: a query gives a Subquery, while a plain
  // expression can go on to take an alias.
  Expression sub = parse_ok("(SELECT 1)");
  ASSERT_TRUE(sub.is(Kind::Subquery));
  EXPECT_TRUE(sub.get<Kind::Subquery>().this_.is(Kind::Select));

  Expression alias = parse_ok("(1) AS x");
  ASSERT_TRUE(alias.is(Kind::Alias));
  EXPECT_EQ(alias.get<Kind::Alias>().alias.name, "x");

  Expression cols = parse_ok("(1) AS (a, b)");
  ASSERT_TRUE(cols.is(Kind::Alias));
  const auto& a = cols.get<Kind::Alias>();
  // With a list of column names there is no single alias, so the name stays empty and the names go
  // to column_aliases. Code that reads alias.name must allow for that.
  EXPECT_EQ(a.alias.name, "");
  EXPECT_EQ(a.column_aliases.size(), 2u);
  EXPECT_EQ(a.alias_keyword, "AS");
}

TEST(StatementBody, HanaRefusesRawTextAnywhereInTheTree) {
  // NOT ... LIKE is kept as raw text by the NOT level; HANA refuses it.
  Error e = parse_err("SELECT NOT a LIKE 'x' FROM t", D::Hana);
  EXPECT_EQ(e.message, "HANA syntax requires structured parsing; raw statement fallback is not supported");
  // Raw text one level down, inside a derived table, is found as well and gives the same message.
  // The Generic dialect accepts the same expression, so the refusal belongs to HANA.
  Error nested = parse_err("SELECT * FROM (SELECT NOT a LIKE 'x' FROM t) s", D::Hana);
  EXPECT_EQ(nested.message, e.message);
  EXPECT_TRUE(parse_sql("SELECT NOT a LIKE 'x' FROM t", D::Generic).ok());
  // The counter of HANA statements under way is back at zero afterwards.
  Parser p = parser_for("SELECT 1", D::Hana);
  ASSERT_TRUE(parse_statement(p).ok());
  EXPECT_EQ(p.guard_state->hana_statement_depth, 0u);
}

TEST(StatementBody, RawStatementText) {
  // With source text at hand the command is cut from it, so spacing and quotes stay as written.
  // The blank before the semicolon is dropped, and the semicolon itself is left for the caller.
  Parser with_source = parser_for("FOO bar 'x' ; next");
  Expression cmd = collect_raw_statement_text(with_source, 0);
  EXPECT_EQ(cmd.get<Kind::Command>().this_, "FOO bar 'x'");
  EXPECT_TRUE(with_source.check(T::Semicolon));

  // Without source text the command is rebuilt from the tokens. A string token holds its bare
  // value, so it has to be quoted again and its inner quote doubled.
  Parser no_source = parser_of({tok(T::Var, "FOO"), tok(T::String, "it's", 4)});
  EXPECT_EQ(collect_raw_statement_text(no_source, 0).get<Kind::Command>().this_, "FOO 'it''s'");

  // A semicolon inside parentheses does not end the statement; the one at depth zero does.
  Parser until = parser_for("(a; b) c; d");
  EXPECT_EQ(collect_raw_until_statement_end(until).get<Kind::Command>().this_, "(a; b) c");
  EXPECT_TRUE(until.check(T::Semicolon));
  // A closing parenthesis that was never opened here belongs to the caller, so the result is empty
  // and the cursor does not move.
  Parser rparen = parser_for(") x");
  EXPECT_EQ(collect_raw_until_statement_end(rparen).get<Kind::Command>().this_, "");
  EXPECT_EQ(rparen.position, 0u);
}

TEST(StatementBody, ClickHouseRawFallbackNeedsItsContext) {
  // WITH rule: a source that begins with upper-case "WITH " and holds one of
  // the marker texts is kept as text.
  auto raw = parse_one_sql("WITH x AS (SELECT 1) SELECT a ) || (b", D::ClickHouse);
  ASSERT_TRUE(raw.ok()) << raw.error().to_string();
  EXPECT_TRUE(raw->is(Kind::Command));
  auto lower = parse_one_sql("with x AS (SELECT 1) SELECT a ) || (b", D::ClickHouse);
  // Either outcome is fine for the lower-case text, an error or a tree, as long as it is not kept
  // as raw text.
  if (lower.ok()) {
    EXPECT_FALSE(lower->is(Kind::Command));
  }
}

TEST(StatementBody, TernaryList) {
  // The items are gathered in a SettingsProperty, used here as a plain list holder. Reading stops
  // at FROM without consuming it.
  Parser list = parser_for("a, b FROM t");
  auto items = parse_ternary_list(list);
  ASSERT_TRUE(items.ok());
  EXPECT_EQ(items->get<Kind::SettingsProperty>().expressions.size(), 2u);
  EXPECT_TRUE(list.check(T::From));
}

// ------------------------------------------------------------ Vertica forms

TEST(VerticaStatements, HistoricalPrefix) {
  Expression latest = parse_ok("AT EPOCH LATEST SELECT 1", D::Vertica);
  ASSERT_TRUE(latest.is(Kind::Vertica));
  // std::get throws when another alternative is held, and GoogleTest reports that as a failure, so
  // these lines check the form as well as read it.
  const auto& h = std::get<ast::VerticaExpression::Historical>(latest.get<Kind::Vertica>().value);
  EXPECT_TRUE(std::holds_alternative<ast::VerticaHistoricalPoint::Latest>(h.point.value));
  EXPECT_TRUE(h.query.is(Kind::Select));

  Expression epoch = parse_ok("AT EPOCH 123 SELECT 1", D::Vertica);
  const auto& he = std::get<ast::VerticaExpression::Historical>(epoch.get<Kind::Vertica>().value);
  EXPECT_EQ(name_of(std::get<ast::VerticaHistoricalPoint::Epoch>(he.point.value)._0), "123");

  // A quoted 'at' in first place is read as the keyword too.
  Expression quoted_at = parse_ok("'at' EPOCH LATEST SELECT 1", D::Vertica);
  EXPECT_TRUE(quoted_at.is(Kind::Vertica));

  // The prefix itself is valid here, but an expression follows it where a query must stand. The
  // next two fail inside the prefix: on an epoch that is not a number, and on a word other than
  // EPOCH or TIME.
  EXPECT_EQ(parse_err("AT TIME 'x' 1 + 1", D::Vertica).message, "Historical prefix requires a query");
  EXPECT_EQ(parse_err("AT EPOCH x SELECT 1", D::Vertica).message, "Expected epoch number");
  EXPECT_EQ(parse_err("AT NOW SELECT 1", D::Vertica).message, "Expected EPOCH or TIME after AT");
}

TEST(VerticaStatements, ProjectionCopyAndExport) {
  Expression proj =
      parse_ok("CREATE PROJECTION p (a ENCODING RLE, b) AS SELECT a, b FROM t KSAFE", D::Vertica);
  ASSERT_TRUE(proj.is(Kind::Vertica));
  const auto& pr = std::get<ast::VerticaExpression::Projection>(proj.get<Kind::Vertica>().value);
  ASSERT_EQ(pr.columns.size(), 2u);
  // ENCODING belongs to the single column before it, so b has none. KSAFE without a number still
  // counts as given.
  ASSERT_TRUE(pr.columns[0].encoding);
  EXPECT_EQ(pr.columns[0].encoding->name, "RLE");
  EXPECT_FALSE(pr.columns[1].encoding);
  EXPECT_TRUE(pr.physical.ksafe);

  Expression copy = parse_ok("COPY t FROM LOCAL STDIN, 'f.csv' delimiter ','", D::Vertica);
  const auto& cp = std::get<ast::VerticaExpression::Copy>(copy.get<Kind::Vertica>().value);
  // LOCAL is a flag on the whole COPY and not one of the sources. STDIN and file names share one
  // list, in the order written, and the option name is stored in upper case although it was typed
  // in lower case.
  EXPECT_TRUE(cp.local);
  ASSERT_EQ(cp.sources.size(), 2u);
  EXPECT_EQ(name_of(cp.sources[0]), "STDIN");
  EXPECT_EQ(name_of(cp.sources[1]), "f.csv");
  ASSERT_EQ(cp.options.size(), 1u);
  EXPECT_EQ(cp.options[0].name.name, "DELIMITER");
  EXPECT_EQ(name_of(cp.options[0].value_), ",");

  EXPECT_EQ(parse_err("COPY t FROM STDIN PARSER p() PARSER q()", D::Vertica).message,
            "Duplicate COPY PARSER");

  Expression exp =
      parse_ok("EXPORT TO PARQUET(directory = 'x') OVER (PARTITION BY a) AS SELECT 1", D::Vertica);
  const auto& ex = std::get<ast::VerticaExpression::ExportParquet>(exp.get<Kind::Vertica>().value);
  EXPECT_EQ(ex.options.size(), 1u);
  ASSERT_TRUE(ex.over);
  EXPECT_EQ(ex.over->partition_by.size(), 1u);
}

TEST(VerticaStatements, PhysicalClausesAndParameters) {
  // OFFSET belongs to the segmentation and not to KSAFE, so the two values of 1 land in different
  // places.
  Parser all = parser_for("ORDER BY a SEGMENTED BY HASH(a) ALL NODES OFFSET 1 KSAFE 1", D::Vertica);
  auto phys = parse_vertica_physical(all);
  ASSERT_TRUE(phys.ok()) << phys.error().to_string();
  EXPECT_EQ(phys->order_by.size(), 1u);
  ASSERT_TRUE(phys->segmentation);
  EXPECT_EQ(std::get<ast::VerticaSegmentation::Segmented>(phys->segmentation->value).offset, 1u);
  EXPECT_EQ(std::get<ast::VerticaKsafe::Level>(phys->ksafe->value)._0, 1u);

  // KSAFE without a number is kept apart from KSAFE with one, as Default instead of Level.
  // Keywords match in any case.
  Parser ksafe = parser_for("ksafe", D::Vertica);
  EXPECT_TRUE(
      std::holds_alternative<ast::VerticaKsafe::Default>(parse_vertica_physical(ksafe)->ksafe->value));
  Parser node = parser_for("unsegmented node node_a", D::Vertica);
  auto node_phys = parse_vertica_physical(node);
  ASSERT_TRUE(node_phys.ok()) << node_phys.error().to_string();
  const auto& un = std::get<ast::VerticaSegmentation::Unsegmented>(node_phys->segmentation->value);
  EXPECT_EQ(un.node->name, "node_a");
  Parser seg = parser_for("SEGMENTED BY a", D::Vertica);
  EXPECT_EQ(parse_vertica_physical(seg).error().message, "SEGMENTED BY requires ALL NODES");
  Parser bare = parser_for("UNSEGMENTED", D::Vertica);
  EXPECT_EQ(parse_vertica_physical(bare).error().message, "UNSEGMENTED requires ALL NODES or NODE name");
  // The clauses are read in a fixed order. After KSAFE an ORDER BY is no longer taken, and it is
  // not an error here either: the token is left for the caller.
  Parser none = parser_for("KSAFE 1 ORDER BY a", D::Vertica);
  auto n = parse_vertica_physical(none);
  ASSERT_TRUE(n.ok()) << n.error().to_string();
  EXPECT_TRUE(n->order_by.empty());
  EXPECT_TRUE(none.check(T::Order));

  // Parameter names are compared without regard to case, so a and A clash.
  Parser dup = parser_for("a = 1, A = 2)", D::Vertica);
  EXPECT_EQ(parse_vertica_parameter_list(dup).error().message, "Duplicate parameter");
  // The list ends at the closing parenthesis, so meeting it at once gives an empty list and no
  // error.
  Parser empty = parser_for(")", D::Vertica);
  EXPECT_TRUE(parse_vertica_parameter_list(empty)->empty());
  // rfind with position 0 tests for a prefix, which leaves the rest of the message free.
  Parser no_eq = parser_for("a 1)", D::Vertica);
  EXPECT_EQ(parse_vertica_parameter_list(no_eq).error().message.rfind("Expected Eq", 0), 0u);
}

// ------------------------------------------------------------ never crashes

std::string nested(std::size_t depth, std::string_view open, std::string_view core, std::string_view close) {
  // Repeats the brackets on both sides of the core: depth 2 with "(", "1" and ")" gives "((1))".
  // The exact size is reserved first, so the large inputs below are built without regrowing the
  // string.
  std::string s;
  s.reserve(depth * (open.size() + close.size()) + core.size());
  for (std::size_t i = 0; i < depth; ++i) s += open;
  s += core;
  for (std::size_t i = 0; i < depth; ++i) s += close;
  return s;
}

TEST(DeepInput, HundredThousandParenthesesEndInAGuardError) {
  const std::string sql = "SELECT " + nested(100000, "(", "1", ")");
  EXPECT_EQ(parse_err(sql).message.rfind("E_GUARD_NESTING_DEPTH_EXCEEDED", 0), 0u);

  // With the nesting limit off, the parser's own depth counter has to stop the recursion, hence
  // the different error.
  ComplexityGuardOptions depth_only = ComplexityGuardOptions::unlimited();
  depth_only.max_parser_depth = 1024;
  EXPECT_EQ(parse_err(sql, D::Generic, depth_only).message.rfind("E_GUARD_PARSER_DEPTH_EXCEEDED", 0), 0u);

  // Every limit off: the stack layer carries the recursion.
  auto r = parse_sql(sql, D::Generic, ComplexityGuardOptions::unlimited());
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_TRUE((*r)[0].is(Kind::Select));
}

TEST(DeepInput, TypeNestedTenThousandDeep) {
  const std::string type = nested(10000, "ARRAY<", "INT", ">");
  Parser guarded_parser = parser_for(type);
  auto e = parse_standalone_data_type(guarded_parser);
  ASSERT_FALSE(e.ok());
  // Any guard may be the one that stops it, so just the common prefix is checked.
  EXPECT_EQ(e.error().message.rfind("E_GUARD_", 0), 0u) << e.error().to_string();
  Parser unlimited = parser_for(type, D::Generic, ComplexityGuardOptions::unlimited());
  (void)parse_standalone_data_type(unlimited);  // must return, whatever its outcome
}

// Data types nested through struct, object and row fields, with every limit
// off: the statement is read, and its tree copied, compared and destroyed,
// on the stack layer. A different innermost type makes the trees differ.
TEST(DeepInput, FieldTypesNestedHundredFiftyThousandDeep) {
  constexpr std::size_t kDepth = 150000;
  struct Case {
    // Each level wraps the type in open and close. Two levels for Trino read "ROW(a ROW(a
    // INTEGER))".
    DialectType dialect;
    std::string_view open, close, inner, other;
  };
  const Case cases[] = {
      {D::BigQuery, "STRUCT<a ", ">", "INT64", "STRING"},
      {D::DuckDB, "STRUCT(a ", ")", "INT", "TEXT"},
      {D::Snowflake, "OBJECT(a ", ")", "INT", "TEXT"},
      {D::Trino, "ROW(a ", ")", "INTEGER", "VARCHAR"},
  };
  for (const Case& c : cases) {
    auto read = [&c](std::string_view inner) {
      return parse_sql("SELECT CAST(x AS " + nested(kDepth, c.open, inner, c.close) + ")", c.dialect,
                       ComplexityGuardOptions::unlimited());
    };
    auto r = read(c.inner);
    ASSERT_TRUE(r.ok()) << c.open << r.error().to_string();
    ASSERT_EQ(r->size(), 1u);
    std::vector<Expression> copy = *r;
    // Equal trees cannot be told apart early, so the comparison has to go down through all the
    // levels.
    EXPECT_TRUE(copy == *r) << c.open;
    auto other = read(c.other);
    ASSERT_TRUE(other.ok()) << c.open << other.error().to_string();
    // The two trees differ in the innermost type alone, so a comparison that gave up part of the
    // way down would wrongly call them equal.
    EXPECT_FALSE(*other == *r) << c.open;
    copy = std::move(*other);  // drops the first copy
  }
}

TEST(DeepInput, EveryPrefixAndUnbalancedBrackets) {
  const std::string sql =
      "WITH c AS (SELECT a, b FROM t WHERE x IN (1, 2) AND y LIKE 'q%') "
      "SELECT CAST(a AS DECIMAL(10, 2)), SUM(b) OVER (PARTITION BY a ORDER BY b DESC NULLS LAST) "
      "FROM c JOIN d ON c.a = d.a GROUP BY 1 HAVING COUNT(*) > 1 ORDER BY 2 LIMIT 5";
  for (D dialect : {D::Generic, D::PostgreSQL, D::ClickHouse, D::Vertica, D::Hana, D::Oracle}) {
    // The text is cut after each byte, from empty to complete. Results are ignored, since many
    // prefixes are valid in one dialect and not in another; what counts is that the call returns.
    for (std::size_t n = 0; n <= sql.size(); ++n) {
      (void)parse_sql(std::string_view(sql).substr(0, n), dialect);
    }
  }
  // Brackets left open, closed too often or closed by the wrong kind must give an error, not a
  // repaired tree.
  for (const char* bad : {"SELECT ((1", "SELECT 1)", "SELECT [1", "SELECT (1]", ")))", "((("}) {
    EXPECT_FALSE(parse_sql(bad, D::PostgreSQL).ok()) << bad;
  }
}

}  // namespace
}  // namespace tarnwick::core_test
