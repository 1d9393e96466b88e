// Parser core: boolean levels, argument and expression lists, orderings and
// window specifications, operand postfix forms, VALUES, schema lists.
#include "dialects/mod.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/expressions/internal.h"
#include "parser/parse.h"
#include "support/support.h"
#include "tokens/tokenizer.h"

namespace tarnwick::core_test {
namespace {

using namespace test_support;  // NOLINT(build/namespaces)

// Parses at the disjunction level and returns the tree. EXPECT does not stop the test, so on an
// error or an empty result it returns a default Expression instead of dereferencing nothing. It
// does not check that all input was read, so a test that cares about leftovers needs its own
// Parser.
Expression disjunction(std::string_view sql, D dialect = D::Generic) {
  Parser p = parser_for(sql, dialect);
  auto r = parse_disjunction(p);
  // Success without a value and failure are separate outcomes, and r.error() is read only for the
  // second.
  EXPECT_TRUE(r.ok() && *r) << sql << (r.ok() ? " gave none" : " -> " + r.error().to_string());
  return r.ok() && *r ? std::move(**r) : Expression();
}

// The tree's shape as text: Or(a, And(b, c)).
std::string shape(const Expression& e) {
  // Calls back into shape for both sides, so the text nests exactly as the tree does.
  auto bin = [&](const char* name, const ast::BinaryOp& op) {
    return std::string(name) + "(" + shape(op.left) + ", " + shape(op.right) + ")";
  };
  if (const auto* o = e.get_if<Kind::Or>()) return bin("Or", *o);
  if (const auto* a = e.get_if<Kind::And>()) return bin("And", *a);
  // Xor keeps its sides in fields that must be dereferenced, unlike the direct left and right of
  // BinaryOp, so it cannot go through bin.
  if (const auto* x = e.get_if<Kind::Xor>())
    return "Xor(" + shape(*x->this_) + ", " + shape(*x->expression) + ")";
  if (const auto* an = e.get_if<Kind::Annotated>()) return "Annotated(" + shape(an->this_) + ")";
  // Everything that is not one of the kinds above is treated as a leaf and shown by its name. A
  // new connector kind needs its own branch, or its operands vanish from the shape.
  return name_of(e);
}

// ------------------------------------------------------------ boolean levels

TEST(BooleanLevels, ShapesAndChainBalancing) {
  struct Case {
    D dialect;
    const char* sql;
    const char* shape;
  };
  // Four operands are split into two pairs, which gives two levels where a left-deep chain would
  // have three. The balancing keeps long chains shallow, and the operands stay in source order. In
  // MySQL and Solr || builds the same Or node.
  const Case cases[] = {
      {D::Generic, "a OR b OR c OR d", "Or(Or(a, b), Or(c, d))"},
      {D::Generic, "a AND b AND c AND d", "And(And(a, b), And(c, d))"},
      {D::Generic, "a OR b", "Or(a, b)"},
      {D::MySQL, "a || b", "Or(a, b)"},
      {D::Solr, "a || b", "Or(a, b)"},
  };
  for (const Case& c : cases) EXPECT_EQ(shape(disjunction(c.sql, c.dialect)), c.shape) << c.sql;
  // XOR binds tighter than OR and looser than AND (hand-made tokens: no
  // dialect maps the word to the keyword token).
  auto run = [](std::vector<Token> tokens) {
    Parser p = parser_of(std::move(tokens));
    auto r = parse_disjunction(p);
    EXPECT_TRUE(r.ok() && *r);
    return r.ok() && *r ? shape(**r) : std::string();
  };
  // The offsets follow the text "a XOR b AND c". AND groups b and c first, so And ends up inside
  // Xor; in the next case Xor ends up inside Or.
  EXPECT_EQ(run({tok(T::Var, "a"), tok(T::Xor, "XOR", 2), tok(T::Var, "b", 6), tok(T::And, "AND", 8),
                 tok(T::Var, "c", 12)}),
            "Xor(a, And(b, c))");
  EXPECT_EQ(run({tok(T::Var, "a"), tok(T::Or, "OR", 2), tok(T::Var, "b", 5), tok(T::Xor, "XOR", 7),
                 tok(T::Var, "c", 11)}),
            "Or(a, Xor(b, c))");
  // Elsewhere || is not an OR of this level.
  EXPECT_FALSE(disjunction("a || b", D::PostgreSQL).is(Kind::Or));
}

TEST(BooleanLevels, OperatorComments) {
  // A comment after the connector stays after it (a note written there
  // reads back in its place).
  Expression block = disjunction("a OR /* c */ b");
  ASSERT_TRUE(block.is(Kind::Or));
  EXPECT_TRUE(block.get<Kind::Or>().left_comments.empty());
  EXPECT_EQ(block.get<Kind::Or>().operator_comments, std::vector<std::string>{"/* c */"});

  // The line break ends the comment, so b is still read as the right operand. The comment counts
  // as standing after the connector, just like the block form above.
  Expression line = disjunction("a OR -- c\n b");
  ASSERT_TRUE(line.is(Kind::Or));
  EXPECT_EQ(line.get<Kind::Or>().left_comments.size(), 0u);
  EXPECT_EQ(line.get<Kind::Or>().operator_comments.size(), 1u);

  // A comment before the connector is first met on x. It must move to the connector's
  // left_comments and leave the column, so that the tree holds it only once.
  Expression before = disjunction("x /* c */ AND y");
  ASSERT_TRUE(before.is(Kind::And));
  EXPECT_EQ(before.get<Kind::And>().left_comments, std::vector<std::string>{"/* c */"});
  ASSERT_TRUE(before.get<Kind::And>().left.is(Kind::Column));
  EXPECT_TRUE(before.get<Kind::And>().left.get<Kind::Column>().trailing_comments.empty());

  // A commented connector keeps the whole chain left-deep.
  EXPECT_EQ(shape(disjunction("a OR b /* c */ OR c OR d")), "Or(Or(Or(a, b), c), d)");
}

TEST(BooleanLevels, NoneAndOperands) {
  Parser rp = parser_for(")");
  // A closing parenthesis starts no expression. That is a success with an empty value, not an
  // error, so callers must test both before using the result.
  auto none = parse_disjunction(rp);
  ASSERT_TRUE(none.ok());
  EXPECT_FALSE(*none);

  Parser cmp = parser_for("a = b");
  // The operand reader stops in front of the comparison sign, leaving Eq for the level that builds
  // the comparison.
  auto op = parse_comparison_operand(cmp);
  ASSERT_TRUE(op.ok() && *op);
  EXPECT_EQ(name_of(**op), "a");
  EXPECT_TRUE(cmp.check(T::Eq));
  Parser nothing = parser_for(")");
  auto n = parse_comparison_operand(nothing);
  ASSERT_TRUE(n.ok());
  EXPECT_FALSE(*n);
  EXPECT_EQ(nothing.position, 0u);

  struct ListCase {
    const char* sql;
    std::optional<std::size_t> count;  // none: error
    // The cursor after a successful read, in tokens. It is not compared for the error case, which
    // leaves the loop early.
    std::size_t position_after;
  };
  // "(a, b,)" is six tokens, and the trailing comma adds no item: count 2, position 6. Without an
  // opening parenthesis the reader returns an empty list and stays at 0, so an empty list alone
  // does not tell "()" from "nothing read"; the cursor does.
  const ListCase lists[] = {{"(a, b,)", 2, 6}, {"()", 0, 2}, {"x", 0, 0}, {"(a b)", std::nullopt, 0}};
  for (const ListCase& c : lists) {
    Parser p = parser_for(c.sql);
    auto r = parse_ternary_list_to_rparen(p);
    if (!c.count) {
      ASSERT_FALSE(r.ok()) << c.sql;
      EXPECT_EQ(r.error().message.rfind("Expected RParen", 0), 0u);
      // A failed result holds no list, so the size and position checks below must be skipped.
      continue;
    }
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().to_string();
    EXPECT_EQ(r->size(), *c.count) << c.sql;
    EXPECT_EQ(p.position, c.position_after) << c.sql;
  }

  Parser q = parser_for("SELECT 1 UNION SELECT 2");
  // One entry serves both forms: a set operation over whole queries comes back as Union, and a
  // plain comparison as Gt. Before a closing parenthesis it reads nothing.
  auto qe = parse_query_or_expression(q);
  ASSERT_TRUE(qe.ok() && *qe);
  EXPECT_TRUE((*qe)->is(Kind::Union));
  Parser gt = parser_for("a > 1");
  EXPECT_TRUE(got(parse_query_or_expression(gt)).is(Kind::Gt));
  Parser rp2 = parser_for(")");
  EXPECT_FALSE(*parse_query_or_expression(rp2));
  EXPECT_EQ(rp2.position, 0u);
}

// ------------------------------------------------------------ argument lists

TEST(ArgumentLists, NamedArgumentsAliasesAndComments) {
  Parser p = parser_for("a := 1, b => 2, c");
  auto r = parse_argument_list(p, 3);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  ASSERT_EQ(r->size(), 3u);
  // The two spellings := and => are kept apart in the node, so the written form is not lost.
  EXPECT_EQ((*r)[0].get<Kind::NamedArgument>().separator, ast::NamedArgSeparator::ColonEq);
  EXPECT_EQ((*r)[1].get<Kind::NamedArgument>().separator, ast::NamedArgSeparator::DArrow);
  EXPECT_TRUE((*r)[2].is(Kind::Column));

  Parser alias = parser_for("x AS y");
  auto a = parse_argument_list(alias);
  ASSERT_TRUE((*a)[0].is(Kind::Alias));
  // The flag stays false although AS was written, so for arguments it does not tell how the alias
  // was spelled.
  EXPECT_FALSE((*a)[0].get<Kind::Alias>().alias_explicit_as);
  // The closing parenthesis cannot be an alias, so AS is not consumed: the list ends successfully
  // with x, and the caller finds the cursor on AS.
  Parser dangling = parser_for("x AS )");
  ASSERT_TRUE(parse_argument_list(dangling).ok());
  EXPECT_TRUE(dangling.check(T::As));

  // In ClickHouse an aliased argument can go on as an operand, giving Add(Alias(x, y), 1).
  // PostgreSQL ends the argument at the alias and leaves the plus sign unread.
  Parser ch = parser_for("x AS y + 1", D::ClickHouse);
  auto add = parse_argument_list(ch);
  ASSERT_TRUE(add.ok()) << add.error().to_string();
  ASSERT_TRUE((*add)[0].is(Kind::Add));
  EXPECT_TRUE((*add)[0].get<Kind::Add>().left.is(Kind::Alias));
  Parser pg = parser_for("x AS y + 1", D::PostgreSQL);
  ASSERT_TRUE((*parse_argument_list(pg))[0].is(Kind::Alias));
  EXPECT_TRUE(pg.check(T::Plus));

  // The comma before the closing parenthesis adds no item, and the parenthesis itself is left for
  // the caller that opened the list.
  Parser trailing = parser_for("a, b, )", D::ClickHouse);
  EXPECT_EQ(parse_argument_list(trailing)->size(), 2u);
  EXPECT_TRUE(trailing.check(T::RParen));

  Parser lit = parser_for("'a' /* c */");
  auto annotated = parse_argument_list(lit);
  ASSERT_TRUE(annotated.ok());
  // The Annotated wrapper is required only if the scanner attached the comment to the literal as a
  // trailing one. The token list is still there after parsing, so it can be asked.
  if (!lit.tokens[0].trailing_comments().empty()) {
    EXPECT_TRUE((*annotated)[0].is(Kind::Annotated));
  }
}

TEST(ArgumentLists, ClickHouseAliasKeepsAFollowingPredicate) {
  // The predicate after an alias takes the alias as its left side; it is
  // never read and dropped.
  Parser in = parser_for("x AS y IN (1, 2)", D::ClickHouse);
  auto r = parse_argument_list(in);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  // Alias and predicate form a single argument, and the comma inside the IN list must not split
  // it.
  ASSERT_EQ(r->size(), 1u);
  ASSERT_TRUE((*r)[0].is(Kind::In)) << kind_name((*r)[0].kind());
  EXPECT_TRUE((*r)[0].get<Kind::In>().this_.is(Kind::Alias));
  EXPECT_TRUE(in.at_end());
  // The AND here belongs to the range, so the result has to be Between and not an And node.
  Parser between = parser_for("x AS y BETWEEN 1 AND 2", D::ClickHouse);
  auto b = parse_argument_list(between);
  ASSERT_TRUE(b.ok()) << b.error().to_string();
  EXPECT_TRUE((*b)[0].is(Kind::Between));
}

TEST(ArgumentLists, FunctionCallArguments) {
  Parser empty = parser_for(")");
  // No arguments is a valid list. The closing parenthesis is not consumed, so the caller has to
  // read it.
  EXPECT_TRUE(parse_function_call_args(empty)->empty());
  EXPECT_EQ(empty.position, 0u);

  // TABLE and MODEL before a name make a TableArgument. The prefix is stored in upper case
  // whatever the source used, so "model" gives "MODEL", and code comparing it needs no folding.
  Parser tables = parser_for("TABLE db.t, model m");
  auto t = parse_function_call_args(tables);
  ASSERT_TRUE(t.ok()) << t.error().to_string();
  ASSERT_EQ(t->size(), 2u);
  EXPECT_EQ((*t)[0].get<Kind::TableArgument>().prefix, "TABLE");
  EXPECT_EQ((*t)[1].get<Kind::TableArgument>().prefix, "MODEL");
  Parser lower = parser_for("table db.t");
  EXPECT_EQ((*parse_function_call_args(lower))[0].get<Kind::TableArgument>().prefix, "TABLE");

  // The conversion default has no tree of its own here: the whole argument is kept as raw text up
  // to the comma, and the format string after it is read as an ordinary literal.
  Parser oracle = parser_for("x DEFAULT 0 ON CONVERSION ERROR, 'fmt'", D::Oracle);
  auto o = parse_function_call_args(oracle);
  ASSERT_TRUE(o.ok()) << o.error().to_string();
  ASSERT_EQ(o->size(), 2u);
  EXPECT_EQ((*o)[0].get<Kind::Raw>().sql, "x DEFAULT 0 ON CONVERSION ERROR");
  EXPECT_TRUE((*o)[1].is(Kind::Literal));

  Parser quoted = parser_for("x AS \"Q\"");
  auto quoted_args = parse_function_call_args(quoted);
  ASSERT_TRUE(quoted_args.ok() && quoted_args->size() == 1u);
  // The alias remembers that it was quoted but carries no source span, so code that reports
  // positions cannot count on one here.
  const auto& qa = (*quoted_args)[0].get<Kind::Alias>();
  EXPECT_TRUE(qa.alias.quoted);
  EXPECT_FALSE(qa.alias.span);
  // After AS this reader takes even a keyword such as FROM as the alias name.
  Parser kw = parser_for("x AS FROM");
  EXPECT_EQ((*parse_function_call_args(kw))[0].get<Kind::Alias>().alias.name, "FROM");
  // Here a dangling AS at the end of input is an error, whereas parse_argument_list above steps
  // back from an AS it cannot use.
  Parser end = parser_for("x AS");
  EXPECT_EQ(parse_function_call_args(end).error().message, "Unexpected end of input");
}

TEST(ArgumentLists, ClickHouseExpressionListsAndStarPatterns) {
  // ClickHouse accepts a query without its own parentheses as a list item, so the whole SELECT is
  // one entry.
  Parser queries = parser_for("SELECT 1 FROM t", D::ClickHouse);
  auto q = parse_expression_list(queries);
  ASSERT_TRUE(q.ok()) << q.error().to_string();
  ASSERT_EQ(q->size(), 1u);
  EXPECT_TRUE((*q)[0].is(Kind::Select));

  Parser settings = parser_for("a, b SETTINGS max_threads = 4, x = 1", D::ClickHouse);
  auto s = parse_expression_list(settings);
  ASSERT_TRUE(s.ok()) << s.error().to_string();
  // The items are a, b and one SettingsProperty that holds both assignments, so the comma between
  // the settings does not start a fourth item.
  ASSERT_EQ(s->size(), 3u);  // the settings are kept as one item
  EXPECT_EQ((*s)[2].get<Kind::SettingsProperty>().expressions.size(), 2u);
  EXPECT_TRUE(settings.at_end());

  // The empty place between the two commas is skipped; it neither fails nor leaves an empty entry
  // in the list.
  Parser gaps = parser_for("a,,b", D::ClickHouse);
  EXPECT_EQ(parse_expression_list(gaps)->size(), 2u);

  // ClickHouse takes a star followed by ILIKE as a pattern over the star, with Star as the left
  // side. A star followed by something else gives no item, and so does the same text in
  // PostgreSQL.
  Parser star = parser_for("* ILIKE '%id%'", D::ClickHouse);
  auto like = parse_argument_item(star);
  ASSERT_TRUE(like.ok() && *like);
  ASSERT_TRUE((*like)->is(Kind::ILike));
  EXPECT_TRUE((*like)->get<Kind::ILike>().left.is(Kind::Star));
  Parser other = parser_for("* x", D::ClickHouse);
  EXPECT_FALSE(*parse_argument_item(other));
  Parser pg = parser_for("* ILIKE 'x'", D::PostgreSQL);
  EXPECT_FALSE(*parse_argument_item(pg));
}

// ------------------------------------------------------------ orderings

TEST(Orderings, ItemsAndNullsPlacement) {
  Parser p = parser_for("x DESC NULLS FIRST, y");
  auto items = parse_ordered(p);
  ASSERT_TRUE(items.ok()) << items.error().to_string();
  ASSERT_EQ(items->size(), 2u);
  // The first item has both a direction and a NULLS placement; y has neither, so desc is false and
  // nulls_first is not set.
  EXPECT_TRUE((*items)[0].desc);
  EXPECT_EQ((*items)[0].nulls_first, true);
  EXPECT_FALSE((*items)[1].desc);
  EXPECT_FALSE((*items)[1].nulls_first);

  // In Vertica AUTO has its own flag, and nulls_first stays unset beside it. Code that looks only
  // at nulls_first would miss it. PostgreSQL rejects the word.
  Parser vertica = parser_for("x NULLS AUTO", D::Vertica);
  auto v = parse_ordered(vertica);
  ASSERT_TRUE(v.ok());
  EXPECT_TRUE((*v)[0].nulls_auto);
  EXPECT_FALSE((*v)[0].nulls_first);
  Parser pg = parser_for("x NULLS AUTO", D::PostgreSQL);
  EXPECT_EQ(parse_ordered(pg).error().message, "Expected FIRST, LAST or AUTO after NULLS");
}

TEST(Orderings, OrderByClauses) {
  // BY may be absent: ORDER x is still read as a clause with one sort key.
  Parser no_by = parser_for("ORDER x");
  auto o = parse_order_by_clause_opt(no_by);
  ASSERT_TRUE(o.ok() && *o) << (o.ok() ? "none" : o.error().to_string());
  EXPECT_EQ((*o)->get<Kind::OrderBy>().expressions.size(), 1u);

  // An ORDER BY with no keys before the closing parenthesis gives a node with an empty list. That
  // differs from input with no ORDER at all, where the optional itself is empty.
  Parser empty = parser_for("ORDER BY )");
  auto e = parse_order_by_clause_opt(empty);
  ASSERT_TRUE(e.ok() && *e);
  EXPECT_TRUE((*e)->get<Kind::OrderBy>().expressions.empty());
  Parser none = parser_for("x");
  EXPECT_FALSE(*parse_order_by_clause_opt(none));

  struct AllCase {
    D dialect;
    const char* sql;
    // True when the sort key is the bare word ALL, kept as Var; false when it is an ordinary
    // operand.
    bool var;
  };
  // Only the unquoted, unqualified word in DuckDB becomes Var. Quoting it, putting a table name in
  // front or using PostgreSQL makes it a normal name again.
  const AllCase cases[] = {{D::DuckDB, "ORDER BY all", true},
                           {D::DuckDB, "ORDER BY \"all\"", false},
                           {D::DuckDB, "ORDER BY t.all", false},
                           {D::PostgreSQL, "ORDER BY all", false}};
  for (const AllCase& c : cases) {
    Parser p = parser_for(c.sql, c.dialect);
    auto r = parse_order_by_clause_opt(p);
    ASSERT_TRUE(r.ok() && *r) << c.sql << (r.ok() ? "" : r.error().to_string());
    const auto& items = (*r)->get<Kind::OrderBy>().expressions;
    ASSERT_EQ(items.size(), 1u) << c.sql;
    EXPECT_EQ(items[0].this_.is(Kind::Var), c.var) << c.sql << " gave " << kind_name(items[0].this_.kind());
  }
}

TEST(Orderings, WindowSpecifications) {
  // A bare name without parentheses refers to a window defined elsewhere, so only window_name is
  // filled.
  Parser named = parser_for("w");
  auto w = parse_window_spec(named);
  ASSERT_TRUE(w.ok());
  EXPECT_EQ(w->window_name->name, "w");
  EXPECT_TRUE(w->order_by.empty());

  // Inside parentheses a leading name is the base window, and the clauses after it add to it.
  Parser refined = parser_for("(w ORDER BY x)");
  auto r = parse_window_spec(refined);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  EXPECT_EQ(r->window_name->name, "w");
  EXPECT_EQ(r->order_by.size(), 1u);

  // x is followed by a plus sign, so it is not taken as a window name. The message names x and not
  // the plus sign, so the cursor must be back on x when the error is built.
  Parser expr = parser_for("(x + 1)");
  auto bad = parse_window_spec(expr);
  ASSERT_FALSE(bad.ok());
  EXPECT_EQ(bad.error().message.rfind("Expected RParen, got Var ('x')", 0), 0u);

  // In Hive, DISTRIBUTE BY and SORT BY fill the same fields as PARTITION BY and ORDER BY, so later
  // code needs no separate case for them.
  Parser hive = parser_for("(DISTRIBUTE BY a SORT BY b)", D::Hive);
  auto h = parse_window_spec(hive);
  ASSERT_TRUE(h.ok()) << h.error().to_string();
  EXPECT_EQ(h->partition_by.size(), 1u);
  EXPECT_EQ(h->order_by.size(), 1u);

  // PARTITION BEST names no expressions. It is stored as a single Vertica node in partition_by, so
  // code walking that list can meet an entry that is not a column or expression.
  Parser best = parser_for("(PARTITION BEST)", D::Vertica);
  auto b = parse_window_spec(best);
  ASSERT_TRUE(b.ok());
  ASSERT_EQ(b->partition_by.size(), 1u);
  EXPECT_TRUE(b->partition_by[0].is(Kind::Vertica));
}

TEST(Orderings, WindowCollationIsKeptOnTheSortKey) {
  // The collation stays in the tree, on the sort key.
  struct Case {
    const char* sql;
    const char* collation;
    // quoted stands for single quotes and double_quoted for double quotes; a bare name sets
    // neither. The stored collation text has no quotes, so these flags are the only trace of the
    // spelling.
    bool quoted;
    bool double_quoted;
  };
  // In the last row COLLATE comes after DESC, yet it must still end up on the sort key and not on
  // the ordering.
  const Case cases[] = {{"(ORDER BY x COLLATE \"de_DE\")", "de_DE", false, true},
                        {"(ORDER BY x COLLATE 'de')", "de", true, false},
                        {"(ORDER BY x DESC COLLATE binary)", "binary", false, false}};
  for (const Case& c : cases) {
    Parser p = parser_for(c.sql);
    auto r = parse_window_spec(p);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().to_string();
    ASSERT_EQ(r->order_by.size(), 1u);
    // The key is now Collation around x, so code that looks for the sorted column has to go one
    // level deeper.
    const Expression& key = r->order_by[0].this_;
    ASSERT_TRUE(key.is(Kind::Collation)) << c.sql;
    const auto& col = key.get<Kind::Collation>();
    EXPECT_EQ(col.collation, c.collation);
    EXPECT_EQ(col.quoted, c.quoted);
    EXPECT_EQ(col.double_quoted, c.double_quoted);
    EXPECT_EQ(name_of(col.this_), "x");
  }
}

TEST(Orderings, ClickHouseWithFill) {
  Parser p = parser_for("(ORDER BY d WITH FILL FROM 1 TO 10 STEP 1 INTERPOLATE (a, b))", D::ClickHouse);
  auto r = parse_window_spec(p);
  ASSERT_TRUE(r.ok()) << r.error().to_string();
  ASSERT_TRUE(r->order_by[0].with_fill);
  const ast::WithFill& f = *r->order_by[0].with_fill;
  EXPECT_TRUE(f.from_ && f.to && f.step);
  // No STALENESS was written, so its field stays empty while the other three are set.
  EXPECT_FALSE(f.staleness);
  ASSERT_TRUE(f.interpolate);
  // Several INTERPOLATE columns are wrapped in a Tuple, but a single one, tested next, is stored
  // as the expression itself. Code reading the field has to handle both forms.
  EXPECT_TRUE(f.interpolate->is(Kind::Tuple));
  Parser one = parser_for("(ORDER BY d WITH FILL INTERPOLATE (a))", D::ClickHouse);
  auto single = parse_window_spec(one);
  // The conditions run left to right, so order_by[0] is reached only after the result and the size
  // have been checked.
  ASSERT_TRUE(single.ok() && single->order_by.size() == 1u && single->order_by[0].with_fill);
  ASSERT_TRUE(single->order_by[0].with_fill->interpolate);
  EXPECT_EQ(name_of(*single->order_by[0].with_fill->interpolate), "a");
}

// ------------------------------------------------------------ operand postfix

Result<std::optional<Expression>> postfix(Parser& p) { return parse_operand_postfix(p, make_column("a")); }

TEST(OperandPostfix, SubscriptsMembersAndStars) {
  // The base operand is the column a from postfix, so these read as subscripts of a. An unclosed
  // bracket at the end of input still gives a Subscript.
  for (const char* sql : {"[1]", "[1"}) {
    Parser p = parser_for(sql);
    auto r = postfix(p);
    ASSERT_TRUE(r.ok() && *r) << sql;
    EXPECT_TRUE((*r)->is(Kind::Subscript)) << sql;
  }
  // Member access nests to the left: the outer Dot holds C and its this_ is the Dot holding b.
  // Quoting is kept per field.
  Parser members = parser_for(".b.\"C\"");
  auto m = postfix(members);
  ASSERT_TRUE(m.ok() && *m);
  const auto& outer = (*m)->get<Kind::Dot>();
  EXPECT_EQ(outer.field.name, "C");
  EXPECT_TRUE(outer.field.quoted);
  EXPECT_EQ(outer.this_.get<Kind::Dot>().field.name, "b");

  // A star ends the chain. The name a becomes the star's table, and the following ".x" is left
  // unread for the caller.
  Parser star = parser_for(".*.x");
  auto s = postfix(star);
  ASSERT_TRUE(s.ok() && *s) << s.error().to_string();
  ASSERT_TRUE((*s)->is(Kind::Star));
  EXPECT_EQ((*s)->get<Kind::Star>().table->name, "a");
  EXPECT_TRUE(star.check(T::Dot));

  // The dot is consumed but adds nothing when a parenthesis follows: the column comes back
  // unchanged and the cursor stands on the parenthesis.
  Parser paren = parser_for(".(");
  auto pe = postfix(paren);
  EXPECT_TRUE((*pe)->is(Kind::Column));
  EXPECT_TRUE(paren.check(T::LParen));

  // Tuple element access: hand-made tokens, the scanner reads .1 as a number.
  Parser ch = parser_of({tok(T::Dot, "."), tok(T::Number, "1", 1)}, D::ClickHouse);
  auto element = postfix(ch);
  ASSERT_TRUE(element.ok() && *element);
  ASSERT_TRUE((*element)->is(Kind::Dot));
  // The position is stored as a field name, the text "1", and not as a numeric index.
  EXPECT_EQ((*element)->get<Kind::Dot>().field.name, "1");
  Parser pg = parser_of({tok(T::Dot, "."), tok(T::Number, "1", 1)}, D::PostgreSQL);
  // PostgreSQL has no such access, so the column comes back as it was, which is a success and not
  // an error.
  auto stops = postfix(pg);
  ASSERT_TRUE(stops.ok() && *stops);
  EXPECT_TRUE((*stops)->is(Kind::Column));
}

TEST(OperandPostfix, ModelAttributeDoubleColonAndFormat) {
  Parser model = parser_for("!PREDICT(x)");
  auto m = postfix(model);
  ASSERT_TRUE(m.ok() && *m) << m.error().to_string();
  EXPECT_TRUE((*m)->is(Kind::ModelAttribute));

  // The "::SYSUDTLIB." prefix is consumed without leaving a trace in the tree. The reader then
  // stops, so the FORMAT phrase behind it is not read in this call.
  Parser sys = parser_for("::SYSUDTLIB. (FORMAT 'x')", D::Teradata);
  auto s = postfix(sys);
  ASSERT_TRUE(s.ok() && *s);
  EXPECT_TRUE((*s)->is(Kind::Column));
  EXPECT_TRUE(sys.check(T::LParen));

  Parser fmt = parser_for("(FORMAT 'YYYY-MM-DD')", D::Teradata);
  auto f = postfix(fmt);
  ASSERT_TRUE(f.ok() && *f) << f.error().to_string();
  EXPECT_EQ((*f)->get<Kind::FormatPhrase>().format, "YYYY-MM-DD");
  // Outside Teradata the parenthesis is not a format phrase. Nothing is consumed, so the caller
  // can still read it as something else.
  Parser other = parser_for("(FORMAT 'YYYY')", D::Generic);
  EXPECT_TRUE(got(postfix(other)).is(Kind::Column));
  EXPECT_EQ(other.position, 0u);
}

// ------------------------------------------------------------ VALUES

TEST(ValuesLists, RowsAliasesAndSetOperations) {
  struct Case {
    D dialect;
    const char* sql;
    std::size_t rows;
    // The width of the first row; a value without parentheses counts as a row of one, so "VALUES
    // 1, 2" is two rows of width 1.
    std::size_t first_row_width;
    const char* alias;
    std::size_t column_aliases;
  };
  // In ClickHouse a comma may follow the last row: a name after it becomes the alias, and with
  // nothing after it no row is added. PostgreSQL rejects the form with the name, as checked after
  // the loop.
  const Case cases[] = {
      {D::Generic, "VALUES (1, 2), (3, 4)", 2, 2, "", 0},
      {D::Generic, "VALUES 1, 2", 2, 1, "", 0},
      {D::Generic, "VALUES (1), (2) AS t(a)", 2, 1, "t", 1},
      {D::ClickHouse, "VALUES (1), (2), v", 2, 1, "v", 0},
      {D::ClickHouse, "VALUES (1), (2),", 2, 1, "", 0},
  };
  for (const Case& c : cases) {
    Parser p = parser_for(c.sql, c.dialect);
    auto r = parse_values(p, false);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().to_string();
    const auto& v = r->get<Kind::Values>();
    ASSERT_EQ(v.expressions.size(), c.rows) << c.sql;
    EXPECT_EQ(v.expressions[0].expressions.size(), c.first_row_width) << c.sql;
    // An absent alias is compared as an empty string, so the table needs no separate flag for it.
    EXPECT_EQ(v.alias ? v.alias->name : "", c.alias) << c.sql;
    EXPECT_EQ(v.column_aliases.size(), c.column_aliases) << c.sql;
  }
  Parser quoted = parser_for("VALUES (1) AS \"T\"");
  auto q = parse_values(quoted, false);
  ASSERT_TRUE(q.ok());
  // The quotes around T do not reach the alias's quoted flag.
  EXPECT_FALSE(q->get<Kind::Values>().alias->quoted);
  Parser pg = parser_for("VALUES (1), (2), v", D::PostgreSQL);
  EXPECT_FALSE(parse_values(pg, false).ok());

  // The flag decides who handles a following set operation. With true the reader goes on and
  // returns the whole Union; with false it stops after the rows and leaves the cursor on UNION.
  Parser with_ops = parser_for("VALUES (1) UNION ALL SELECT 2");
  auto u = parse_values(with_ops, true);
  ASSERT_TRUE(u.ok()) << u.error().to_string();
  EXPECT_TRUE(u->is(Kind::Union));
  Parser without = parser_for("VALUES (1) UNION ALL SELECT 2");
  EXPECT_TRUE(parse_values(without, false)->is(Kind::Values));
  EXPECT_TRUE(without.check(T::Union));
}

// ------------------------------------------------------------ schema lists

TEST(SchemaLists, ColumnsConstraintsAndQueries) {
  Parser cols = parser_for("(a INT, b TEXT)");
  // The expression passed in becomes this_ of the schema, and each column definition is one entry
  // in expressions.
  auto s = parse_schema(cols, make_identifier_expression("t"));
  ASSERT_TRUE(s.ok() && *s) << s.error().to_string();
  const auto& schema = (*s)->get<Kind::Schema>();
  EXPECT_EQ(schema.expressions.size(), 2u);
  EXPECT_TRUE(schema.this_);

  Parser empty = parser_for("()");
  // Empty parentheses still give a Schema node, even when no table expression is passed.
  EXPECT_TRUE(got(parse_schema(empty, std::nullopt)).get<Kind::Schema>().expressions.empty());

  // A parenthesis that opens a query is not a column list. The expression passed in comes back
  // unwrapped and the cursor returns to 0, so the caller can read the query itself; both SELECT
  // and WITH must be recognised.
  for (const char* sql : {"(SELECT 1)", "(WITH x AS (SELECT 1) SELECT 2)"}) {
    Parser q = parser_for(sql);
    auto r = parse_schema(q, make_identifier_expression("t"));
    ASSERT_TRUE(r.ok() && *r);
    EXPECT_TRUE((*r)->is(Kind::Identifier));
    EXPECT_EQ(q.position, 0u);
  }
  // A name with no constraint body after it is accepted and leaves the inner list empty, so code
  // must not assume a first element.
  Parser constraint = parser_for("(CONSTRAINT c)");
  auto c = parse_schema(constraint, std::nullopt);
  ASSERT_TRUE(c.ok() && *c) << c.error().to_string();
  const auto& named = (*c)->get<Kind::Schema>().expressions.at(0).get<Kind::Constraint>();
  EXPECT_EQ(name_of(named.this_), "c");
  EXPECT_TRUE(named.expressions.empty());
  Parser open = parser_for("(a INT");
  EXPECT_FALSE(parse_schema(open, std::nullopt).ok());

  // SELECT cannot be the constraint's name, so the result is empty, but the word CONSTRAINT has
  // been consumed and the cursor is at 1. Unlike most empty results in these tests, this one does
  // not mean the cursor is untouched.
  Parser no_name = parser_for("CONSTRAINT SELECT");
  auto nn = parse_named_column_constraint(no_name);
  ASSERT_TRUE(nn.ok());
  EXPECT_FALSE(*nn);
  EXPECT_EQ(no_name.position, 1u);
}

TEST(SchemaLists, OnCluster) {
  struct Case {
    D dialect;
    const char* sql;
    std::optional<Kind> kind;  // none: nothing read
  };
  // A string gives a Literal, and a bare or quoted name gives an Identifier. The word format is
  // accepted as a cluster name. PostgreSQL reads nothing and reports no error.
  const Case cases[] = {{D::ClickHouse, "ON CLUSTER 'main'", Kind::Literal},
                        {D::ClickHouse, "ON CLUSTER c1", Kind::Identifier},
                        {D::ClickHouse, "ON CLUSTER \"c1\"", Kind::Identifier},
                        {D::ClickHouse, "ON CLUSTER format", Kind::Identifier},
                        {D::PostgreSQL, "ON CLUSTER c1", std::nullopt}};
  for (const Case& c : cases) {
    Parser p = parser_for(c.sql, c.dialect);
    auto r = parse_on_cluster(p);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().to_string();
    // Presence is compared first and stops the test on a mismatch, so the dereference below always
    // has a value.
    ASSERT_EQ(r->has_value(), c.kind.has_value()) << c.sql;
    if (c.kind) {
      EXPECT_EQ((*r)->kind(), *c.kind) << c.sql;
    }
  }
  // Once ON CLUSTER has been read there is no stepping back: a word that cannot be the name is an
  // error, not an empty result.
  Parser select = parser_for("ON CLUSTER SELECT", D::ClickHouse);
  EXPECT_EQ(parse_on_cluster(select).error().message, "Expected cluster name after ON CLUSTER");
}

// A lone name, number or string before a token that ends an expression is
// read by the expression entry as the whole chain reads it, in every
// dialect (and with none), at and below the depth limit, with and without
// comments: the entry that takes such an operand at once agrees with the
// chain, including for the names that other forms take.
TEST(LoneOperands, AreReadAsTheChainReadsThem) {
  using T = TokenType;
  const std::vector<std::pair<T, std::string>> names = {
      {T::Var, "a"},
      {T::Var, "NOW"},
      {T::Var, "pi"},
      {T::Var, "current_timestamp"},
      {T::Var, "ROWNUM"},
      {T::Var, "level"},
      {T::Var, "approximate"},
      {T::Var, "binary"},
      {T::Var, "variadic"},
      {T::Var, "CONNECT_BY_ROOT"},
      {T::Var, "TIMESTAMPTZ"},
      {T::Var, "@a"},
      {T::Var, "_utf8mb4"},
      {T::Var, "ARRAY"},
      {T::Var, "DECIMAL"},
      {T::Identifier, "0b101"},
      {T::Identifier, "b"},
      {T::QuotedIdentifier, "NOW"},
      {T::QuotedIdentifier, "c"},
      {T::Number, "1"},
      {T::Number, "1.5"},
      {T::String, "s"},
  };
  // The second token of each input. Eof is a special case: the parser cuts its list there, so the
  // operand is then the only token left.
  const T enders[] = {T::Comma, T::RParen, T::From, T::Where, T::Semicolon, T::As,
                      T::Then,  T::When,   T::Else, T::End,   T::Eof};
  std::vector<std::optional<D>> dialects = {std::nullopt};
  // The cast relies on the dialect values running from 0 to kDialectCount - 1 without gaps; a new
  // dialect inside that range is covered without touching the test.
  for (std::size_t d = 0; d < kDialectCount; ++d) dialects.push_back(static_cast<D>(d));
  // Three settings: no limit, 0 and 1. At 0 the first guarded entry already fails, so this also
  // compares the errors of the two paths and not only their trees.
  for (const std::optional<std::uint64_t> depth_limit :
       {std::optional<std::uint64_t>{}, std::optional<std::uint64_t>{0}, std::optional<std::uint64_t>{1}}) {
    ComplexityGuardOptions limits;
    limits.max_parser_depth = depth_limit;
    for (const std::optional<D>& dialect : dialects) {
      for (const auto& name : names) {
        // Named copies: a lambda below takes them, which a structured binding cannot be.
        const T type = name.first;
        const std::string& text = name.second;
        for (const T ender : enders) {
          // 0 adds no comment, 1 puts one in the operand's comments, 2 in its trailing comments.
          // With 22 operands and 11 enders this makes 726 comparisons for each dialect and limit,
          // so every new entry has a price.
          for (int commented = 0; commented < 3; ++commented) {
            // Builds tokens and parser anew on each call, because parsing moves the cursor and may
            // record a guard failure that would affect a second read.
            const auto read = [&](bool chain) {
              std::vector<Token> tokens = {tok(type, text), tok(ender, "x", 20)};
              if (commented == 1) tokens[0].mutable_comments().push_back(" c ");
              if (commented == 2) tokens[0].mutable_trailing_comments().push_back(" c ");
              Parser p = parser_of(std::move(tokens), dialect, limits);
              // True goes directly to the chain of levels, false through the public entry with its
              // quick path; the two must not be told apart by their results.
              auto r = chain ? parser_detail::logical_chain(p) : parse_expression(p);
              // Tree or error and the final cursor go into one string, so a read that gives the
              // same tree but stops at another token fails as well.
              return (r.ok() ? tree_text(*r) : describe(r.error())) + " at " + std::to_string(p.position);
            };
            EXPECT_EQ(read(false), read(true))
                << (dialect ? dialect_name(*dialect) : "none") << ": " << text << " before "
                << token_type_name(ender) << ", comments " << commented << ", depth limit "
                << (depth_limit ? std::to_string(*depth_limit) : "none");
          }
        }
      }
    }
  }
}

// Where the unary level reads a lone name, number or string at once, it
// reads what the guarded primary reads, up to the same token, before every
// kind of token in every dialect (and with none); elsewhere it reads
// nothing and leaves the cursor.
TEST(LoneOperands, AreReadAsThePrimaryReadsThem) {
  using T = TokenType;
  const std::vector<std::pair<T, std::string>> operands = {
      {T::Var, "a"},       {T::Var, "NOW"},         {T::Var, "ROWNUM"},      {T::Var, "binary"},
      {T::Var, "ARRAY"},   {T::Var, "DECIMAL"},     {T::Var, "TIMESTAMPTZ"}, {T::Var, "@a"},
      {T::Var, "_latin1"}, {T::Identifier, "0b11"}, {T::Identifier, "b"},    {T::QuotedIdentifier, "c"},
      {T::Number, "0"},    {T::Number, "1.5"},      {T::String, "s"},
  };
  std::vector<std::optional<D>> dialects = {std::nullopt};
  for (std::size_t d = 0; d < kDialectCount; ++d) dialects.push_back(static_cast<D>(d));
  for (const std::optional<D>& dialect : dialects) {
    for (const auto& operand : operands) {
      // Named copies: a lambda below takes them, which a structured binding cannot be.
      const T type = operand.first;
      const std::string& text = operand.second;
      // Goes through every token type as the follower, Eof included, so a new type is tested as
      // soon as it is counted in kTokenTypeCount. As with the dialects, the cast needs values
      // without gaps.
      for (std::size_t i = 0; i < kTokenTypeCount; ++i) {
        const auto next = static_cast<T>(i);
        // Makes a new list for each parser. The follower starts right where the operand's text
        // ends, for example at offset 3 after "1.5", so there is no gap between the two.
        const auto tokens = [&] {
          return std::vector<Token>{tok(type, text), tok(next, "x", static_cast<std::uint32_t>(text.size()))};
        };
        const std::string where = std::string(dialect ? dialect_name(*dialect) : "none") + ": " + text +
                                  " before " + std::string(token_type_name(next));
        Parser fast = parser_of(tokens(), dialect);
        auto read = parser_detail::read_lone_primary(fast);
        // Declining must come back as a success without a value, so an error is wrong here
        // whatever the follower is.
        ASSERT_TRUE(read.ok()) << where << ": " << read.error().to_string();
        // The quick reader may decline any pair, and then the only demand is that the cursor has
        // not moved, since the normal path has to start from the same token. The test does not say
        // which pairs it must accept.
        if (!*read) {
          EXPECT_EQ(fast.position, 0u) << where;
          continue;
        }
        // A second parser is needed because the first has already moved its cursor.
        Parser full = parser_of(tokens(), dialect);
        auto primary = parse_primary_guarded(full);
        ASSERT_TRUE(primary.ok()) << where << ": " << primary.error().to_string();
        EXPECT_EQ(tree_text(**read), tree_text(*primary)) << where;
        // The text comparison above gives a readable difference; this one also catches details
        // that the text may not show.
        EXPECT_TRUE(**read == *primary) << where << ": the records differ (spans, quoting, comments)";
        // Both must stop at the same token, or the levels above would go on from different places.
        EXPECT_EQ(fast.position, full.position) << where;
      }
    }
  }
}

}  // namespace
}  // namespace tarnwick::core_test
