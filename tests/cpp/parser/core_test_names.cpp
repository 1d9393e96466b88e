// Parser core: name readers, table names, literal tokens, small builders,
// word tests and TiDB option comments.
#include "dialects/mod.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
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

// ------------------------------------------------------------ text readers

struct NameCase {
  D dialect;
  const char* sql;
  const char* reader;  // "name", "keyword_name", "plain_name", "plain", "ident", "ident_kw"
  const char* result;  // the name, or the error message
  // Selects how the test reads result: an exact name when true, an exact error message when false.
  bool ok;
};

// Turns the label of a row into one of six reader calls and reduces each outcome to a plain name.
// The first three readers already return a string; the last three return an Identifier, of which
// only the name is kept, so spans and quoting are not checked through this path. A label that
// matches nothing falls through to expect_identifier_or_keyword, so a misspelt label runs that
// reader and reports no error of its own.
Result<std::string> run_reader(Parser& p, std::string_view reader) {
  if (reader == "name") return expect_identifier_name(p);
  if (reader == "keyword_name") return expect_identifier_or_keyword_name(p);
  if (reader == "plain_name") return expect_plain_identifier_name(p);
  Result<ast::Identifier> id = reader == "plain"   ? expect_plain_identifier(p)
                               : reader == "ident" ? expect_identifier(p)
                                                   : expect_identifier_or_keyword(p);
  if (!id.ok()) return std::move(id).error();
  return id->name;
}

// GoogleTest finds this printer by argument-dependent lookup, so it has to stay in the same
// namespace as NameCase. Without it a failing row would be shown as raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) {
  *os << case_label(c.dialect, std::string(c.reader) + " <- " + c.sql);
}

class NameReaders : public ::testing::TestWithParam<NameCase> {};

TEST_P(NameReaders, ReadOrFail) {
  const NameCase& c = GetParam();
  Parser p = parser_for(c.sql, c.dialect);
  auto r = run_reader(p, c.reader);
  if (c.ok) {
    // The streamed error() is evaluated only when the assertion fails, so it is not called on a
    // successful result. The fatal ASSERT form also keeps the dereference below from running on a
    // failed one.
    ASSERT_TRUE(r.ok()) << r.error().to_string();
    EXPECT_EQ(*r, c.result);
  } else {
    ASSERT_FALSE(r.ok()) << *r;
    EXPECT_EQ(r.error().message, c.result);
  }
}

// The rows pin where the readers differ. SELECT passes "name" but fails "keyword_name", while JOIN
// passes "keyword_name" in ClickHouse and fails in PostgreSQL. In MySQL "1abc" is one name, yet
// the space in "1 abc" leaves a bare Number, which is rejected. A ClickHouse "{id: UInt32}" comes
// back as its whole text, braces included. With a colon present, a missing type or brace gives the
// query parameter message; "{id}" has no colon and gives the ordinary LBrace error, as PostgreSQL
// does for the full form.
INSTANTIATE_TEST_SUITE_P(
    Core, NameReaders,
    ::testing::Values(
        NameCase{D::Generic, "SELECT", "name", "SELECT", true},
        NameCase{D::Generic, "SELECT", "keyword_name", "Expected identifier, got Select", false},
        NameCase{D::PostgreSQL, "JOIN", "keyword_name", "Expected identifier, got Join", false},
        NameCase{D::ClickHouse, "JOIN", "keyword_name", "JOIN", true},
        NameCase{D::Generic, "TABLE", "plain", "Expected identifier, got Table", false},
        NameCase{D::Generic, "SELECT", "plain_name", "Expected identifier, got Select", false},
        NameCase{D::Generic, "", "ident", "Expected identifier, got end of input", false},
        NameCase{D::Generic, ",", "name", "Expected identifier, got Comma", false},
        NameCase{D::MySQL, "1abc", "ident", "1abc", true},
        NameCase{D::MySQL, "1 abc", "ident", "Expected identifier, got Number", false},
        NameCase{D::ClickHouse, "{id: UInt32}", "name", "{id: UInt32}", true},
        NameCase{D::ClickHouse, "{id: Array(Nullable(UInt8))}", "name", "{id: Array(Nullable(UInt8))}", true},
        NameCase{D::ClickHouse, "{a: Map(String, UInt8)}", "ident", "{a: Map(String, UInt8)}", true},
        NameCase{D::ClickHouse, "{n: UInt8}", "plain_name", "{n: UInt8}", true},
        NameCase{D::ClickHouse, "{id:}", "name", "Expected } in ClickHouse query parameter", false},
        NameCase{D::ClickHouse, "{id: UInt8", "name", "Expected } in ClickHouse query parameter", false},
        NameCase{D::ClickHouse, "{id}", "name", "Expected identifier, got LBrace", false},
        NameCase{D::PostgreSQL, "{id: UInt32}", "name", "Expected identifier, got LBrace", false}));

// The parameterised suite registers as Core/NameReaders, so this plain test can use the bare
// NameReaders name without mixing two fixture classes in one suite.
TEST(NameReaders, ParameterTokenAndSpans) {
  // A Parameter token holds only the text after its marker: "1" is rebuilt as "$1", and empty text
  // becomes "?".
  Parser digits = parser_of({tok(T::Parameter, "1")});
  auto one = expect_identifier(digits);
  ASSERT_TRUE(one.ok());
  EXPECT_EQ(one->name, "$1");
  Parser empty = parser_of({tok(T::Parameter, "")});
  EXPECT_EQ(expect_identifier(empty)->name, "?");

  // The third argument of tok is the start offset. The number covers 0 to 1 and the word starts at
  // 1, so the two touch and are joined into one quoted identifier whose span runs from 0 to 4.
  Parser mysql = parser_of({tok(T::Number, "1"), tok(T::Var, "abc", 1)}, D::MySQL);
  auto adj = expect_identifier(mysql);
  ASSERT_TRUE(adj.ok());
  EXPECT_TRUE(adj->quoted);
  ASSERT_TRUE(adj->span);
  EXPECT_EQ(adj->span->start, 0u);
  EXPECT_EQ(adj->span->end, 4u);

  Parser ch = parser_for("{id: UInt32}", D::ClickHouse);
  auto param = expect_identifier(ch);
  ASSERT_TRUE(param.ok());
  ASSERT_TRUE(param->span);
  EXPECT_EQ(param->span->start, 0u);
  // The end offset is exclusive: "{id: UInt32}" has 12 characters, so the span is 0 to 12.
  EXPECT_EQ(param->span->end, 12u);
  // The same text read through expect_identifier_or_keyword carries no span, so callers of that
  // reader cannot count on one for a query parameter.
  Parser ch2 = parser_for("{id: UInt32}", D::ClickHouse);
  EXPECT_FALSE(expect_identifier_or_keyword(ch2)->span);

  Parser quoted = parser_for("\"Q\"");
  // The wrapped reader returns only a string, so the identifier built around it has no record of
  // the quotes: the input is quoted, but the flag stays false.
  auto with_span = parse_with_span(quoted, [](Parser& q) { return expect_identifier_name(q); });
  ASSERT_TRUE(with_span.ok());
  EXPECT_FALSE(with_span->quoted);
  EXPECT_EQ(with_span->name, "Q");
}

// ------------------------------------------------------------ optional readers

TEST(OptionalReaders, IdentifierParameterStringAndNameParts) {
  // A string literal is accepted where an optional identifier is wanted, and it counts as quoted.
  Parser s = parser_for("'lit'");
  auto id = parse_identifier_opt(s);
  ASSERT_TRUE(id.ok() && *id);
  EXPECT_TRUE((*id)->get<Kind::Identifier>().quoted);
  EXPECT_EQ((*id)->get<Kind::Identifier>().name, "lit");

  Parser kw = parser_for("SELECT");
  // The dereference opens the Result, so what is tested is the optional inside it. A keyword is
  // "nothing here", not an error, and the position must stay at 0 so that the caller can try
  // another rule.
  EXPECT_FALSE(*parse_identifier_opt(kw));
  EXPECT_EQ(kw.position, 0u);

  Parser param = parser_of({tok(T::Parameter, "p")});
  auto pe = parse_parameter_opt(param);
  ASSERT_TRUE(pe);
  EXPECT_EQ(pe->get<Kind::Parameter>().style, ast::ParameterStyle::Colon);
  EXPECT_EQ(*pe->get<Kind::Parameter>().name, "p");

  // Here the token text still includes its quote marks, and the reader strips one from each end.
  Parser str = parser_of({tok(T::String, "'x'")});
  auto as_id = parse_string_as_identifier_opt(str);
  ASSERT_TRUE(as_id);
  EXPECT_EQ(as_id->get<Kind::Identifier>().name, "x");
  // A lone quote mark is too short to hold an opening and a closing quote, so it is kept as the
  // name and not cut to nothing.
  Parser one_quote = parser_of({tok(T::String, "'")});
  EXPECT_EQ(parse_string_as_identifier_opt(one_quote)->get<Kind::Identifier>().name, "'");
}

// Checks that names with too many parts keep the last three, and that keywords are accepted as
// parts.
TEST(OptionalReaders, DottedNames) {
  struct Case {
    const char* sql;
    const char* catalog;
    const char* schema;
    const char* name;
    std::size_t position_after;
  };
  // Positions count tokens, dots included, so "a.b.c" ends at 5. For "w.x.y.z" all 7 tokens are
  // consumed, but w is dropped and the rest shift up to catalog x, schema y and name z. In "a."
  // the trailing dot is consumed too, which gives 2.
  const Case cases[] = {
      {"a.b.c", "a", "b", "c", 5},
      {"w.x.y.z", "x", "y", "z", 7},
      {"a.", "", "", "a", 2},
      {"table.column", "", "table", "column", 3},
  };
  for (const Case& c : cases) {
    Parser p = parser_for(c.sql);
    auto r = parse_dotted_name_opt(p);
    ASSERT_TRUE(r.ok() && *r) << c.sql;
    const auto& t = (*r)->get<Kind::Table>();
    EXPECT_EQ(t.name.name, c.name) << c.sql;
    // An absent part and a part with an empty name both compare as "" here, so these checks do not
    // tell the two apart.
    EXPECT_EQ(t.schema ? t.schema->name : "", c.schema) << c.sql;
    EXPECT_EQ(t.catalog ? t.catalog->name : "", c.catalog) << c.sql;
    EXPECT_EQ(p.position, c.position_after) << c.sql;
  }
  Parser keywords = parser_for("table.column");
  Expression kw_table = got(parse_dotted_name_opt(keywords));
  const auto& t = kw_table.get<Kind::Table>();
  // Parts read from keyword tokens are built from text alone, so they have neither a span nor the
  // quoted flag.
  EXPECT_FALSE(t.name.span);
  EXPECT_FALSE(t.name.quoted);

  // A leading parameter takes the schema slot but loses its text: the schema is present with an
  // empty name, which is why presence is asserted before the name is compared.
  Parser param = parser_of({tok(T::Parameter, "p"), tok(T::Dot, ".", 2), tok(T::Var, "t", 3)});
  Expression param_table = got(parse_dotted_name_opt(param));
  const auto& pt = param_table.get<Kind::Table>();
  EXPECT_EQ(pt.name.name, "t");
  ASSERT_TRUE(pt.schema);
  EXPECT_EQ(pt.schema->name, "");
}

TEST(OptionalReaders, IdentifierLists) {
  // ClickHouse joins a dotted entry into one identifier named "db.y". It also allows a comma
  // before the closing parenthesis, which is left unread for the caller.
  Parser ch = parser_for("x, db.y, )", D::ClickHouse);
  auto names = parse_identifier_list(ch);
  ASSERT_TRUE(names.ok());
  ASSERT_EQ(names->size(), 2u);
  EXPECT_EQ((*names)[1].name, "db.y");
  EXPECT_TRUE(ch.check(T::RParen));

  // PostgreSQL list entries are single words, so reading stops after db and the parser is left
  // standing on the dot.
  Parser pg = parser_for("x, db.y", D::PostgreSQL);
  auto pg_names = parse_identifier_list(pg);
  ASSERT_TRUE(pg_names.ok());
  ASSERT_EQ(pg_names->size(), 2u);
  EXPECT_EQ((*pg_names)[1].name, "db");
  EXPECT_TRUE(pg.check(T::Dot));

  Parser quoted = parser_for("\"A\", b");
  auto q = parse_identifier_list(quoted);
  ASSERT_TRUE(q.ok());
  EXPECT_TRUE((*q)[0].quoted);
  EXPECT_FALSE((*q)[1].quoted);
}

// ------------------------------------------------------------ table names

TEST(TableNames, DottedForms) {
  struct Case {
    D dialect;
    const char* sql;
    const char* catalog;
    const char* schema;
    const char* name;
    // Needed because "db..tbl" has a schema that is present but empty, while "t" has none;
    // comparing names alone would treat both as "".
    bool schema_present;
    std::size_t position_after;
  };
  // Unlike parse_dotted_name_opt, this reader stops after three parts: "a.b.c.d" ends at position
  // 5 with ".d" still unread, and no part is shifted out. "db..tbl" is 4 tokens, since the two
  // dots count separately. In BigQuery a final star is taken as the table name.
  const Case cases[] = {
      {D::Generic, "db.schema.tbl", "db", "schema", "tbl", true, 5},
      {D::Generic, "s.t", "", "s", "t", true, 3},
      {D::Generic, "t", "", "", "t", false, 1},
      {D::Generic, "db..tbl", "db", "", "tbl", true, 4},
      {D::BigQuery, "dataset.*", "", "dataset", "*", true, 3},
      {D::BigQuery, "project.dataset.*", "project", "dataset", "*", true, 5},
      {D::Generic, "a.b.c.d", "a", "b", "c", true, 5},
  };
  for (const Case& c : cases) {
    Parser p = parser_for(c.sql, c.dialect);
    auto r = parse_table_ref(p);
    ASSERT_TRUE(r.ok()) << c.sql << ": " << r.error().to_string();
    EXPECT_EQ(r->name.name, c.name) << c.sql;
    EXPECT_EQ(r->schema.has_value(), c.schema_present) << c.sql;
    EXPECT_EQ(r->schema ? r->schema->name : "", c.schema) << c.sql;
    EXPECT_EQ(r->catalog ? r->catalog->name : "", c.catalog) << c.sql;
    EXPECT_EQ(p.position, c.position_after) << c.sql;
  }
  // Outside BigQuery the star after a dot is left to the caller.
  Parser star = parser_for("dataset.*");
  EXPECT_FALSE(parse_table_ref(star).ok());
}

TEST(TableNames, IdentifierFunctionForms) {
  struct Case {
    std::vector<Token> tokens;
    Kind arg_kind;
    const char* arg_text;
  };
  // IDENTIFIER is 10 characters long, so the parenthesis sits at offset 10 and each argument
  // starts at 11. The offsets keep the hand-built tokens in line with real source text.
  auto head = [] { return std::vector<Token>{tok(T::Var, "IDENTIFIER"), tok(T::LParen, "(", 10)}; };
  std::vector<Case> cases;
  {
    auto t = head();
    t.push_back(tok(T::String, "my_table", 11));
    t.push_back(tok(T::RParen, ")", 21));
    cases.push_back({std::move(t), Kind::Literal, "my_table"});
  }
  {
    auto t = head();
    // The dollar sign and the word are two touching tokens, and the parser has to merge them into
    // one Var named "$name".
    t.push_back(tok(T::Dollar, "$", 11));
    t.push_back(tok(T::Var, "name", 12));
    t.push_back(tok(T::RParen, ")", 16));
    cases.push_back({std::move(t), Kind::Var, "$name"});
  }
  {
    auto t = head();
    t.push_back(tok(T::Placeholder, "?", 11));
    t.push_back(tok(T::RParen, ")", 12));
    // A placeholder has no name of its own, so the expected text is the marker that the name_of
    // helper returns for its kind.
    cases.push_back({std::move(t), Kind::Placeholder, "<Placeholder>"});
  }
  {
    auto t = head();
    t.push_back(tok(T::Var, "plain", 11));
    t.push_back(tok(T::RParen, ")", 16));
    cases.push_back({std::move(t), Kind::Identifier, "plain"});
  }
  // The loop variable is not const because the tokens of each case are moved into its parser.
  for (Case& c : cases) {
    Parser p = parser_of(std::move(c.tokens));
    auto r = parse_table_ref(p);
    ASSERT_TRUE(r.ok()) << r.error().to_string();
    // For the call form the table name is empty and the call is held in identifier_func, so code
    // that reads only the name would see an unnamed table.
    EXPECT_EQ(r->name.name, "");
    ASSERT_TRUE(r->identifier_func);
    const auto& f = r->identifier_func->get<Kind::Function>();
    EXPECT_EQ(f.name, "IDENTIFIER");
    ASSERT_EQ(f.args.size(), 1u);
    EXPECT_EQ(f.args[0].kind(), c.arg_kind);
    EXPECT_EQ(name_of(f.args[0]), c.arg_text);
    EXPECT_TRUE(p.at_end());
  }
  // Without a following parenthesis the word is an ordinary table name, and its case is kept.
  Parser plain = parser_for("identifier");
  auto r = parse_table_ref(plain);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(r->name.name, "identifier");
  Parser missing = parser_for("IDENTIFIER('t'");
  // rfind with start position 0 can match only at the beginning, so this checks the prefix and
  // leaves the rest of the message open.
  EXPECT_EQ(parse_table_ref(missing).error().message.rfind("Expected RParen", 0), 0u);
}

// Comments on either side of the table name are stored on the reference in separate lists, one
// entry each.
TEST(TableNames, CommentsBeforeAndAfter) {
  Parser p = parser_for("/* lead */ t /* trail */");
  auto r = parse_table_ref(p);
  ASSERT_TRUE(r.ok());
  ASSERT_EQ(r->leading_comments.size(), 1u);
  ASSERT_EQ(r->trailing_comments.size(), 1u);
}

// ------------------------------------------------------------ literal tokens

TEST(LiteralTokens, NumbersWithTypeSuffixes) {
  struct Case {
    const char* text;
    Kind kind;
    const char* number;
    std::size_t type_index;  // DataType alternative (only for TryCast)
    const char* custom;
  };
  using DT = ast::DataType::Alternatives;
  // The whole text, suffix included, is a single Number token, and the parser splits it at "::".
  // BIGINT and DECIMAL map to built-in types. INT and lowercase bigint become Custom with their
  // spelling kept, so the match depends on case. "7::" still makes a cast, to a Custom type with
  // an empty name.
  const Case cases[] = {
      {"10::BIGINT", Kind::TryCast, "10", variant_index<DT, ast::DataType::BigInt>(), ""},
      {"2.5::DECIMAL", Kind::TryCast, "2.5", variant_index<DT, ast::DataType::Decimal>(), ""},
      {"7::INT", Kind::TryCast, "7", variant_index<DT, ast::DataType::Custom>(), "INT"},
      {"7::", Kind::TryCast, "7", variant_index<DT, ast::DataType::Custom>(), ""},
      {"1::bigint", Kind::TryCast, "1", variant_index<DT, ast::DataType::Custom>(), "bigint"},
      {"1e5", Kind::Literal, "1e5", 0, ""},
  };
  for (const Case& c : cases) {
    Parser p = parser_of({tok(T::Number, c.text)});
    auto e = parse_number_literal(p);
    ASSERT_TRUE(e) << c.text;
    ASSERT_EQ(e->kind(), c.kind) << c.text;
    if (c.kind == Kind::Literal) {
      EXPECT_EQ(name_of(*e), c.number);
      continue;
    }
    const auto& cast = e->get<Kind::TryCast>();
    EXPECT_EQ(name_of(cast.this_), c.number);
    EXPECT_EQ(cast.to.value.index(), c.type_index) << c.text;
    // Only Custom carries a name to compare; for the built-in types the index check above is the
    // whole test.
    if (const auto* custom = std::get_if<ast::DataType::Custom>(&cast.to.value)) {
      EXPECT_EQ(custom->name, c.custom);
    }
  }
  Parser not_number = parser_for("x");
  EXPECT_FALSE(parse_number_literal(not_number));
}

TEST(LiteralTokens, StringKinds) {
  using L = ast::Literal::Alternatives;
  struct Case {
    T type;
    // An empty value means that parse_string_literal_opt must decline this token type.
    std::optional<std::size_t> alternative;
  };
  // Heredoc strings share the plain String alternative, while the other accepted types each keep
  // their own. DollarString and EscapeString are declined.
  const Case cases[] = {
      {T::String, variant_index<L, ast::Literal::String>()},
      {T::BitString, variant_index<L, ast::Literal::BitString>()},
      {T::HexString, variant_index<L, ast::Literal::HexString>()},
      {T::ByteString, variant_index<L, ast::Literal::ByteString>()},
      {T::NationalString, variant_index<L, ast::Literal::NationalString>()},
      {T::RawString, variant_index<L, ast::Literal::RawString>()},
      {T::HeredocString, variant_index<L, ast::Literal::String>()},
      {T::DollarString, std::nullopt},
      {T::EscapeString, std::nullopt},
  };
  for (const Case& c : cases) {
    Parser p = parser_of({tok(c.type, "txt")});
    auto e = parse_string_literal_opt(p);
    if (!c.alternative) {
      EXPECT_FALSE(e);
      // A declined token must stay unread, so that another rule can still handle it.
      EXPECT_EQ(p.position, 0u);
      continue;
    }
    ASSERT_TRUE(e);
    EXPECT_EQ(e->get<Kind::Literal>().value.index(), *c.alternative);
    EXPECT_EQ(name_of(*e), "txt");
  }
}

// ------------------------------------------------------------ hints, columns

TEST(HintsAndColumns, HintTokenAndColumnSpans) {
  Parser hint = parser_of({tok(T::Hint, "INDEX(t i)")});
  auto h = parse_hint_token(hint);
  ASSERT_TRUE(h.ok());
  ASSERT_EQ(h->expressions.size(), 1u);
  EXPECT_EQ(std::get<ast::HintExpression::Raw>(h->expressions[0].value)._0, "INDEX(t i)");
  // A hint with empty text succeeds with no expressions; it does not produce one empty Raw entry.
  Parser empty_hint = parser_of({tok(T::Hint, "")});
  EXPECT_TRUE(parse_hint_token(empty_hint)->expressions.empty());

  // The column's span joins its parts: the start comes from the table (0) and the end from the
  // name (3). The last two fields, 1 and 4, are those of the name, since the table's would be 1
  // and 2.
  ast::Column c;
  c.name = make_identifier("c");
  c.name.span = Span{2, 3, 1, 4};
  c.table = make_identifier("t");
  c.table->span = Span{0, 1, 1, 2};
  auto boxed = box_column_expression(ast::Column(c));
  EXPECT_EQ(*boxed.get<Kind::Column>().span, (Span{0, 3, 1, 4}));
  // With a span missing on one part, no joined span is made, so a partial range is never reported
  // for this column.
  c.table->span.reset();
  EXPECT_FALSE(box_column_expression(ast::Column(c)).get<Kind::Column>().span);
}

// Covers who owns a comment that is reachable both from the right end of an expression and from
// the code about to attach it. If both kept it, it would be held twice.
TEST(HintsAndColumns, RightEdgeCommentsAndBackticks) {
  auto col = [](const char* name, const char* comment) {
    ast::Column c;
    c.name = make_identifier(name);
    c.trailing_comments.push_back(comment);
    return Expression::make<Kind::Column>(std::move(c));
  };
  const std::vector<std::string> c{"/* c */"};
  // A column at the end of the spine gives its copy up to the taker.
  Expression tree =
      make_binary(Kind::And, col("a", "x"), make_binary(Kind::Eq, col("b", "y"), col("d", "/* c */")));
  // The spine here is the right side of And, then the right side of Eq, then column d. The take
  // call returns true and also clears the copy on d, so the order matters: the same query before
  // it is true and after it is false.
  EXPECT_TRUE(right_edge_holds_comments(tree, c));
  EXPECT_TRUE(takes_right_edge_comments(tree, c));
  EXPECT_TRUE(
      tree.get<Kind::And>().right.get<Kind::Eq>().right.get<Kind::Column>().trailing_comments.empty());
  EXPECT_FALSE(right_edge_holds_comments(tree, c));
  // An operator that holds them keeps them, and the taker does not take them.
  Expression eq = make_binary(Kind::Eq, col("a", "x"), col("b", "z"));
  eq.get<Kind::Eq>().trailing_comments = c;
  EXPECT_FALSE(takes_right_edge_comments(eq, c));
  EXPECT_EQ(eq.get<Kind::Eq>().trailing_comments, c);
  // Other comments, or a column off the spine, are not the holder.
  Expression mod = make_binary(Kind::Mod, col("a", "x"), col("b", "/* c */"));
  // The result is true although nothing is removed: the column under Mod is not treated as the
  // holder, so it still has its one comment afterwards.
  EXPECT_TRUE(takes_right_edge_comments(mod, c));
  EXPECT_EQ(mod.get<Kind::Mod>().right.get<Kind::Column>().trailing_comments.size(), 1u);

  // Backticks are added when the name needs them, as with the space in "my idx", or when the
  // identifier was already quoted; a plain idx stays bare.
  EXPECT_EQ(render_identifier_backticked(make_identifier("my idx")), "`my idx`");
  EXPECT_EQ(render_identifier_backticked(make_identifier("idx")), "idx");
  EXPECT_EQ(render_identifier_backticked(make_quoted_identifier("idx")), "`idx`");
}

// ------------------------------------------------------------ constructors

TEST(Constructors, NodesAndErrors) {
  // Flipping all bits of zero gives the largest 64-bit unsigned value. A trip through a signed
  // type would print it as -1.
  EXPECT_EQ(name_of(make_unsigned_number_literal(~std::uint64_t{0})), "18446744073709551615");
  EXPECT_EQ(name_of(make_unsigned_number_literal(0)), "0");
  // A missing expression is replaced by an interval of 1 day, while a given one is passed through
  // as it is.
  Expression one = expression_or_interval_one(std::nullopt);
  const auto& iv = one.get<Kind::Interval>();
  EXPECT_EQ(name_of(*iv.this_), "1");
  EXPECT_EQ(std::get<ast::IntervalUnitSpec::Simple>(iv.unit->value).unit, ast::IntervalUnit::Day);
  EXPECT_TRUE(expression_or_interval_one(make_column("x")).is(Kind::Column));
  EXPECT_EQ(index_kind_or_columnstore(std::nullopt), "COLUMNSTORE");
  EXPECT_TRUE(make_not_in(make_column("a"), {}).get<Kind::In>().not_);
  EXPECT_EQ(make_create_schema("s").get<Kind::CreateSchema>().name.at(0).name, "s");

  Error v = unsupported_in_vertica_error("FEATURE X");
  EXPECT_EQ(v.kind, ErrorKind::Unsupported);
  EXPECT_EQ(v.dialect, "vertica");
  // The dialect is stored in its own field, and to_string combines it with the feature to make the
  // full sentence.
  EXPECT_EQ(v.to_string(), "Unsupported: FEATURE X is not supported in vertica");
  EXPECT_EQ(unsupported_postgres_format_error(D::DuckDB, "%I").message, "PostgreSQL format() (%I)");
  EXPECT_EQ(describe(expected_data_type_error()), describe(Error::parse("Expected DataType", 0, 0, 0, 0)));

  // The call keeps both forms of its name: the parts joined by dots, and the three separate
  // identifiers.
  auto call =
      make_qualified_function_call({make_identifier("a"), make_identifier("b"), make_identifier("f")}, {});
  EXPECT_EQ(call.get<Kind::Function>().name, "a.b.f");
  EXPECT_EQ(call.get<Kind::Function>().qualified_name.size(), 3u);
  EXPECT_EQ(make_factorial_call(make_column("n")).get<Kind::Function>().name, "FACTORIAL");

  // A limit is reduced to its bare count only when nothing else would be lost. A percent flag or a
  // comment has no place in a literal, so either one keeps the Limit node.
  ast::Limit plain;
  plain.this_ = make_number_literal("10");
  EXPECT_TRUE(limit_into_expression(plain).is(Kind::Literal));
  ast::Limit pct = plain;
  pct.percent = true;
  EXPECT_TRUE(limit_into_expression(pct).is(Kind::Limit));
  ast::Limit commented = plain;
  commented.comments.push_back("c");
  EXPECT_TRUE(limit_into_expression(commented).is(Kind::Limit));
}

TEST(Constructors, NameTables) {
  // Pseudocolumn names match in any case, but the spelling must fit: ROW_NUM is not ROWNUM.
  EXPECT_EQ(pseudocolumn_kind("rownum"), ast::PseudocolumnKind::Rownum);
  EXPECT_EQ(pseudocolumn_kind("Object_Value"), ast::PseudocolumnKind::ObjectValue);
  EXPECT_FALSE(pseudocolumn_kind("ROW_NUM"));
  // This table is case-sensitive, unlike the pseudocolumn one. A SERIES_GENERATE_ prefix is not
  // enough either, since the type word after it must be a listed one.
  EXPECT_TRUE(is_hana_abap_function_name("ABAP_UPPER"));
  EXPECT_TRUE(is_hana_abap_function_name("YEARS_BETWEEN"));
  EXPECT_TRUE(is_hana_abap_function_name("SERIES_GENERATE_INTEGER"));
  EXPECT_FALSE(is_hana_abap_function_name("abap_upper"));
  EXPECT_FALSE(is_hana_abap_function_name("SERIES_GENERATE_BOOLEAN"));
}

TEST(WordTests, FixedWords) {
  EXPECT_FALSE(is_date_part_name(std::string("day")));
  EXPECT_FALSE(is_date_part_name(std::string("Day")));
  EXPECT_TRUE(is_date_part_name(std::string("QUARTER")));
  EXPECT_FALSE(is_date_part_name(std::nullopt));
  // This test ignores case but compares the whole word, so TIMES is refused below.
  for (const char* w : {"time", "Local", "TIME"}) {
    Token t = tok(T::Var, w);
    EXPECT_TRUE(is_time_or_local_word(&t)) << w;
  }
  Token times = tok(T::Var, "TIMES");
  EXPECT_FALSE(is_time_or_local_word(&times));
  // The result is an optional that comes back empty for array_agg in either of these spellings; a
  // longer name that merely starts with it passes through unchanged.
  EXPECT_FALSE(drop_array_agg_name(std::string("array_agg")));
  EXPECT_FALSE(drop_array_agg_name(std::string("Array_Agg")));
  EXPECT_EQ(drop_array_agg_name(std::string("ARRAY_AGG_X")), "ARRAY_AGG_X");
  EXPECT_TRUE(equals_either_name(std::string("b"), "a", "b"));
  EXPECT_FALSE(equals_either_name(std::string("B"), "a", "b"));

  // A local record type is enough because the flag is read through the callable passed as the last
  // argument.
  struct Rec {
    bool flag;
  };
  const std::vector<Rec> none_set{{false}};
  const std::vector<int> empty;
  auto flag_of = [](const Rec& r) { return r.flag; };
  EXPECT_FALSE(double_quote_if_flagged('\'', true, std::optional<int>(1), std::optional<int>(1),
                                       std::vector<int>{1}, none_set, flag_of));
  EXPECT_FALSE(double_quote_if_flagged('"', false, std::optional<int>(), std::optional<int>(), empty,
                                       none_set, flag_of));
  // This call differs from the one before it only in the record's flag, so the flag alone turns an
  // empty result into the double quote.
  EXPECT_EQ(double_quote_if_flagged('"', false, std::optional<int>(), std::optional<int>(), empty,
                                    std::vector<Rec>{{true}}, flag_of),
            '"');
}

TEST(WordTests, TypeFoldsSkipUnknownTypes) {
  // A CASE with two known THEN types and an ELSE of unknown type folds the two.
  auto infer = [](int&, const Expression& e) -> std::optional<ast::DataType> {
    // The stub knows two kinds of node: literals are Int and columns are BigInt. A default
    // Expression is neither, so it stands for an expression of unknown type.
    if (e.is(Kind::Literal)) return ast::DataType(ast::DataType::Int{});
    if (e.is(Kind::Column)) return ast::DataType(ast::DataType::BigInt{});
    return std::nullopt;
  };
  auto common = [](int&, const ast::DataType&, const ast::DataType&) -> std::optional<ast::DataType> {
    return ast::DataType(ast::DataType::BigInt{});
  };
  int ctx = 0;
  std::vector<std::tuple<Expression, Expression>> whens;
  // Each pair is a condition and its result. The results are a literal (Int) and a column
  // (BigInt), and the conditions are there only to complete the pairs.
  whens.emplace_back(make_column("c1"), make_number_literal("1"));
  whens.emplace_back(make_column("c2"), make_column("x"));
  auto t = common_type_of_case_results(ctx, whens, std::optional<Expression>(Expression()), infer, common);
  ASSERT_TRUE(t);
  EXPECT_TRUE(std::holds_alternative<ast::DataType::BigInt>(t->value));
  // When no expression has a known type there is nothing to fold, so the result is empty.
  EXPECT_FALSE(common_type_of_expressions(ctx, std::vector<Expression>{Expression()}, infer, common));

  // A query with two columns has no single column type, so with no type given to start from the
  // result stays empty.
  auto two_columns = [](Expression) {
    return std::vector<std::tuple<std::string, ast::DataType>>{{"a", ast::DataType::Int{}},
                                                               {"b", ast::DataType::Int{}}};
  };
  EXPECT_FALSE(or_single_column_type(std::nullopt, make_column("q"), two_columns));
}

// ------------------------------------------------------------ TiDB comments

TEST(TidbComments, RecognisedByContext) {
  using C = TidbOptionContext;
  struct Case {
    const char* comment;
    C context;
    const char* text;  // nullptr: not recognised
  };
  // A comment is recognised only if the marker, the optional feature tag, the option word and the
  // context all fit. The T in the marker must be uppercase, but the tag and the option word match
  // in any case. The word must also end where the option does, so SHARD_ROW_ID_BITSX is refused.
  // Context decides the rest: REMOVE TTL and FORCE belong to ALTER TABLE, AUTO_RANDOM(5) to a
  // column, and AUTO_RANDOM_BASE to both table contexts. The returned text is trimmed and keeps
  // its original case.
  const Case cases[] = {
      {"/*T! SHARD_ROW_ID_BITS=4 */", C::InTableOptions, "SHARD_ROW_ID_BITS=4"},
      {"/*T![ttl] TTL = c + INTERVAL 1 DAY */", C::InTableOptions, "TTL = c + INTERVAL 1 DAY"},
      {"/*T![TTL] TTL = c + INTERVAL 1 DAY */", C::InTableOptions, "TTL = c + INTERVAL 1 DAY"},
      {"/*T![ttl] REMOVE TTL */", C::InAlterTable, "REMOVE TTL"},
      {"/*T![ttl] REMOVE TTL */", C::InTableOptions, nullptr},
      {"/*T![auto_rand] AUTO_RANDOM(5) */", C::InColumn, "AUTO_RANDOM(5)"},
      {"/*T![auto_rand] AUTO_RANDOM(5) */", C::InTableOptions, nullptr},
      {"/*T! AUTO_RANDOM_BASE=100 */", C::InTableOptions, "AUTO_RANDOM_BASE=100"},
      {"/*T! AUTO_RANDOM_BASE=100 */", C::InAlterTable, "AUTO_RANDOM_BASE=100"},
      {"/*T! AUTO_RANDOM_BASE=100 */", C::InColumn, nullptr},
      {"/* SHARD_ROW_ID_BITS=4 */", C::InTableOptions, nullptr},
      {"/*t! SHARD_ROW_ID_BITS=4 */", C::InTableOptions, nullptr},
      {"/*T![placement] FOO */", C::InTableOptions, nullptr},
      {"/*T![other] TTL=1 */", C::InTableOptions, nullptr},
      {"/*T! PRE_SPLIT_REGIONS=2 */", C::InTableOptions, "PRE_SPLIT_REGIONS=2"},
      {"/*T! PRE_SPLIT_REGIONS=2 */", C::InAlterTable, nullptr},
      {"/*T! FORCE */", C::InAlterTable, "FORCE"},
      {"/*T! FORCE */", C::InTableOptions, nullptr},
      {"/*T! shard_row_id_bits (4) */", C::InTableOptions, "shard_row_id_bits (4)"},
      {"/*T! SHARD_ROW_ID_BITSX */", C::InTableOptions, nullptr},
  };
  for (const Case& c : cases) {
    // This local variable hides the got() helper used elsewhere, so the helper cannot be called
    // inside this loop.
    auto got = tidb_option_comment_text(c.comment, c.context);
    if (c.text) {
      ASSERT_TRUE(got) << c.comment;
      EXPECT_EQ(*got, c.text);
    } else {
      EXPECT_FALSE(got) << c.comment;
    }
  }
  std::vector<std::string> comments{"/* a */", "/*T! SHARD_ROW_ID_BITS=4 */", "-- b"};
  // Recognised comments are moved out of the list: the inner text is returned, and the comments
  // left behind keep their order.
  auto taken = take_tidb_option_comments(comments, C::InTableOptions);
  EXPECT_EQ(taken, std::vector<std::string>{"SHARD_ROW_ID_BITS=4"});
  EXPECT_EQ(comments, (std::vector<std::string>{"/* a */", "-- b"}));
  std::vector<std::string> feature{"/*T![x] anything */", "/* keep */"};
  // Here the tag and content do not matter: an unknown feature such as [x] is discarded without
  // its text being returned, and ordinary comments stay.
  drop_tidb_feature_comments(feature);
  EXPECT_EQ(feature, std::vector<std::string>{"/* keep */"});
}

}  // namespace
}  // namespace tarnwick::core_test
