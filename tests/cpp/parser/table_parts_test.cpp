// The small readers of the table DDL, called directly on a token list: the
// PARTITION OF bound, the HANA storage options, simple values with star
// modifiers and calls in ODBC escape braces. Each case gives the tree read
// (or "none" / "error: <message>") and how many tokens were consumed.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "dialect_type.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"
#include "parser/ddl/simple_values.h"
#include "parser/ddl/table_parts.h"
#include "parser/parse.h"
#include "support/support.h"

namespace tarnwick {
namespace {

using D = DialectType;
using test_support::parser_for;
using test_support::tree_text;

// One row shared by the suites that call a reader directly. The text members point at string
// literals, so a row can be copied freely and owns nothing. The key-part rows reuse this type with
// a count of 0, because that test compares only the text.
struct ReaderCase {
  D dialect;
  const char* sql;
  const char* expected;  // tree text, "none", or "error: <message>"
  // Compared with the parser's position after the read, which counts tokens, not characters: IN
  // ('a') gives IN, the opening parenthesis, the string and the closing parenthesis, so 4. With
  // "none", a 0 means the reader left every token in place for its caller to try something else.
  std::size_t consumed;  // tokens consumed (not checked for errors)
};

// GoogleTest finds this printer by argument-dependent lookup, so it must stay in the same
// namespace as the row type. Without it a failing case would be shown as raw bytes instead of its
// dialect and SQL.
void PrintTo(const ReaderCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

// Overload for readers that may decline. It keeps three results apart: a failed read, a read that
// found nothing of its kind, and a tree. The other overload serves readers that must return a tree
// or fail, and the reader's return type decides which one check() calls.
std::string outcome(Result<std::optional<Expression>> r) {
  if (!r.ok()) return "error: " + r.error().message;
  // The first star opens the result and the second opens the optional, so the error test above and
  // the emptiness test here must both come before the tree is printed.
  return *r ? tree_text(**r) : "none";
}

std::string outcome(Result<Expression> r) {
  if (!r.ok()) return "error: " + r.error().message;
  return tree_text(*r);
}

// The reader type is a template parameter because the readers differ in return type. Any callable
// that takes the parser and returns a type covered by an outcome() overload will fit.
template <class Reader>
void check(const ReaderCase& c, Reader read) {
  Parser p = parser_for(c.sql, c.dialect);
  // The reader advances the parser it is given, so this call has to run before the position is
  // compared below.
  const std::string got = outcome(read(p));
  EXPECT_EQ(got, c.expected);
  // A reverse search that starts at position 0 can match only at the very beginning, which makes
  // this a "starts with" test. Rows that expect an error carry a count of 0 that says nothing
  // about where the parser stopped, so the position is skipped for them but still compared for
  // "none".
  if (got.rfind("error: ", 0) != 0) {
    EXPECT_EQ(p.position, c.consumed);
  }
}

class PartitionBound : public ::testing::TestWithParam<ReaderCase> {};
TEST_P(PartitionBound, ReadsTheBound) { check(GetParam(), parse_partition_bound_spec); }

// A single value stands alone in the tree, while two or more are wrapped in a Tuple: ('a') gives
// 'a' but ('a', 'b') gives a Tuple of both. MODULUS and REMAINDER may be left out and yield the
// same tree from 6 tokens instead of 8, but the comma between the two numbers is required.
// MINVALUE and MAXVALUE are kept as Var nodes, not as columns.
INSTANTIATE_TEST_SUITE_P(
    Forms, PartitionBound,
    ::testing::Values(
        ReaderCase{D::PostgreSQL, "IN ('a')", "PartitionBoundSpec('a')", 4},
        ReaderCase{D::PostgreSQL, "IN ('a', 'b')", "PartitionBoundSpec(Tuple(expressions=['a', 'b']))", 6},
        ReaderCase{D::PostgreSQL, "FROM (MINVALUE) TO (100)",
                   "PartitionBoundSpec(from_expressions=Var(\"MINVALUE\"), to_expressions=100)", 8},
        ReaderCase{D::PostgreSQL, "FROM (1, 'a') TO (10, MAXVALUE)",
                   "PartitionBoundSpec(from_expressions=Tuple(expressions=[1, 'a']), "
                   "to_expressions=Tuple(expressions=[10, Var(\"MAXVALUE\")]))",
                   12},
        ReaderCase{D::PostgreSQL, "WITH (MODULUS 4, REMAINDER 0)", "PartitionBoundSpec(4, expression=0)", 8},
        ReaderCase{D::PostgreSQL, "WITH (4, 0)", "PartitionBoundSpec(4, expression=0)", 6},
        ReaderCase{D::PostgreSQL, "WITH (MODULUS 4 REMAINDER 0)",
                   "error: Expected Comma, got Var ('REMAINDER') near [(MODULUS 4 REMAINDER 0)]", 0},
        ReaderCase{D::PostgreSQL, "TO (10)",
                   "error: Expected IN, FROM, or WITH after FOR VALUES in PARTITION OF", 0},
        ReaderCase{D::PostgreSQL, "", "error: Expected IN, FROM, or WITH after FOR VALUES in PARTITION OF",
                   0},
        ReaderCase{D::PostgreSQL, "FROM (1) (2)", "error: Expected To, got LParen ('(') near [(1) (2)]", 0}));

class StorageOption : public ::testing::TestWithParam<ReaderCase> {};
TEST_P(StorageOption, ReadsOneOption) { check(GetParam(), parse_storage_property); }

// These rows fix the point at which the reader commits to an option. NO LOGGING and AUTO x give
// "none" with nothing consumed, so another reader can still take those words, whereas NO AUTO must
// be followed by MERGE or the read fails. In the same way LOGGING and PERSISTENT MEMORY fail
// without ON or OFF. Option names come back in upper case however they were typed, so auto merge
// becomes AUTO MERGE.
INSTANTIATE_TEST_SUITE_P(
    Hana, StorageOption,
    ::testing::Values(
        ReaderCase{D::Hana, "auto merge", "StorageProperty(source_dialect=hana, name=\"AUTO MERGE\")", 2},
        ReaderCase{D::Hana, "NO AUTO MERGE", "StorageProperty(source_dialect=hana, name=\"NO AUTO MERGE\")",
                   3},
        ReaderCase{D::Hana, "NO AUTO LOGGING", "error: Expected MERGE", 0},
        ReaderCase{D::Hana, "NO LOGGING", "none", 0}, ReaderCase{D::Hana, "AUTO x", "none", 0},
        ReaderCase{D::Hana, "PAGE x", "none", 0}, ReaderCase{D::Hana, "UNLOAD 5", "none", 0},
        ReaderCase{D::Hana, "page loadable", "StorageProperty(source_dialect=hana, name=\"PAGE LOADABLE\")",
                   2},
        ReaderCase{D::Hana, "COLUMN LOADABLE",
                   "StorageProperty(source_dialect=hana, name=\"COLUMN LOADABLE\")", 2},
        ReaderCase{D::Hana, "UNLOAD PRIORITY 5",
                   "StorageProperty(source_dialect=hana, name=\"UNLOAD PRIORITY\", values=[5])", 3},
        ReaderCase{D::Hana, "GROUP TYPE 'g1'",
                   "StorageProperty(source_dialect=hana, name=\"GROUP TYPE\", values=['g1'])", 3},
        ReaderCase{D::Hana, "group subtype 's'",
                   "StorageProperty(source_dialect=hana, name=\"GROUP SUBTYPE\", values=['s'])", 3},
        ReaderCase{D::Hana, "GROUP LEAD 'x'", "error: Expected NAME, TYPE, or SUBTYPE", 0},
        ReaderCase{D::Hana, "LOGGING off", "StorageProperty(source_dialect=hana, name=\"LOGGING OFF\")", 2},
        ReaderCase{D::Hana, "INSERT ON", "StorageProperty(source_dialect=hana, name=\"INSERT ON\")", 2},
        ReaderCase{D::Hana, "LOGGING", "error: Expected ON or OFF", 0},
        ReaderCase{D::Hana, "PERSISTENT MEMORY", "error: Expected ON or OFF", 0},
        ReaderCase{D::Hana, "PERSISTENT MEMORY OFF",
                   "StorageProperty(source_dialect=hana, name=\"PERSISTENT MEMORY OFF\")", 3},
        ReaderCase{D::Hana, "RECORD COMMIT TIMESTAMP",
                   "StorageProperty(source_dialect=hana, name=\"RECORD COMMIT TIMESTAMP\")", 3},
        ReaderCase{D::Hana, "RECORD COMMIT", "error: Expected TIMESTAMP", 0},
        ReaderCase{D::Hana, "PARTITION BY HASH (a)", "none", 0}, ReaderCase{D::Hana, "", "none", 0}));

// A scheme in one line: method, columns, count, primary-key check, ranges
// (name:KIND(values) and their dynamic settings and options), options and
// the sub-scheme.
std::string options_text(const std::vector<Expression>& options) {
  std::string out;
  // Each entry must be a StorageProperty, since its name is read without testing the kind. Only
  // the name is printed, so an option's values, such as the 5 in UNLOAD PRIORITY 5, do not show in
  // a scheme's text; the storage option suite checks those. The leading space lets the result be
  // appended directly, and an empty list adds nothing.
  for (const Expression& o : options) out += " {" + o.get<Kind::StorageProperty>().name + "}";
  return out;
}

std::string list_text(const std::vector<Expression>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + tree_text(items[i]);
  return out;
}

// Builds the text in a fixed order, whatever the order in the SQL. For example, HASH (a) NO
// PRIMARY KEY CHECK PARTITIONS 2 prints as "HASH cols=[a] partitions=2 no_pk_check". Parts that
// are absent add no text, so an unexpected part in the tree makes the comparison fail.
std::string scheme_text(const ast::PartitionSpec& s) {
  std::string out = s.method;
  if (!s.columns.empty()) out += " cols=[" + list_text(s.columns) + "]";
  if (s.partitions) out += " partitions=" + tree_text(*s.partitions);
  // There are three states here: the outer test asks whether the check was written at all, and the
  // inner one whether it was written without NO. Testing only the value would make a missing
  // clause look like NO PRIMARY KEY CHECK.
  if (s.primary_key_check) out += *s.primary_key_check ? " pk_check" : " no_pk_check";
  if (!s.ranges.empty()) {
    out += " ranges=[";
    for (std::size_t i = 0; i < s.ranges.size(); ++i) {
      const ast::PartitionRangeSpec& r = s.ranges[i];
      out += i ? "; " : "";
      if (r.name) out += r.name->name + ":";
      // The kind tells which comparison was written and the values are its operands. 1 <= VALUES <
      // 10 gives RANGE(1, 10), VALUES < 10 gives LESS(10), VALUES = 10 gives VALUE(10), VALUES >=
      // 5 gives AT_LEAST(5), and OTHERS has no operands and prints as OTHERS().
      out += r.kind + "(" + list_text(r.values) + ")";
      // The flag is printed separately from the settings that may follow it, because DYNAMIC can
      // stand alone: PARTITION OTHERS DYNAMIC prints just "OTHERS() DYNAMIC".
      if (r.dynamic) out += " DYNAMIC";
      if (r.direction) out += " " + *r.direction;
      if (r.threshold) out += " THRESHOLD " + tree_text(*r.threshold);
      if (r.interval) {
        // The interval is a pair of an amount and an optional unit, so the unit needs its own test
        // before it is opened. INTERVAL 1 MONTH prints the tree of 1 and then MONTH.
        out += " INTERVAL " + tree_text(std::get<0>(*r.interval));
        if (std::get<1>(*r.interval)) out += " " + *std::get<1>(*r.interval);
      }
      // Options of one range are printed inside the brackets and options of the whole scheme after
      // them, so the text shows where each was attached. VALUES < 10 PAGE LOADABLE in the range
      // list followed by AUTO MERGE outside it gives "[LESS(10) {PAGE LOADABLE}] {AUTO MERGE}".
      out += options_text(r.properties);
    }
    out += "]";
  }
  out += options_text(s.properties);
  // Recurses once per nesting level, and each level closes its own parenthesis. One star opens the
  // optional member and the other reaches the scheme it holds.
  if (s.subpartition) out += " SUB(" + scheme_text(**s.subpartition) + ")";
  return out;
}

std::string scheme_outcome(Result<Expression> r) {
  if (!r.ok()) return "error: " + r.error().message;
  const auto& property = r->get<Kind::PartitionByProperty>();
  // The property can exist without a specification, so this is reported as text of its own instead
  // of being dereferenced.
  if (!property.specification) return "no scheme";
  // The suffix turns a lost source dialect into a text mismatch. All rows of this suite are HANA
  // and none expects the suffix, so a scheme with any other dialect fails its case. Only the
  // outermost scheme is tested for this.
  return scheme_text(*property.specification) +
         (property.specification->source_dialect == D::Hana ? "" : " (dialect not kept)");
}

class PartitionScheme : public ::testing::TestWithParam<ReaderCase> {};
TEST_P(PartitionScheme, ReadsTheScheme) {
  const ReaderCase& c = GetParam();
  Parser p = parser_for(c.sql, c.dialect);
  // This test repeats the steps of check() because a scheme needs its own printer: tree_text
  // shortens the property to PartitionByProperty(...), which would hide everything these cases are
  // about.
  const std::string got = scheme_outcome(parse_partition_by_property(p));
  EXPECT_EQ(got, c.expected);
  if (got.rfind("error: ", 0) != 0) {
    EXPECT_EQ(p.position, c.consumed);
  }
}

// HASH and ROUNDROBIN need a PARTITIONS count, while RANGE needs a parenthesised list of ranges. A
// range may start with a name, and its limits may be whole expressions: p2 a + 1 <= VALUES < b * 2
// reads p2 as the name and a + 1 as the lower limit. PRIMARY and KEY are separate tokens, which is
// why the NO PRIMARY KEY CHECK row counts 12 and the one without NO counts 11.
INSTANTIATE_TEST_SUITE_P(
    Hana, PartitionScheme,
    ::testing::Values(
        ReaderCase{D::Hana, "PARTITION BY ROUNDROBIN PARTITIONS 4", "ROUNDROBIN partitions=4", 5},
        ReaderCase{D::Hana, "partition by hash (a, b) partitions 4", "HASH cols=[a, b] partitions=4", 10},
        ReaderCase{D::Hana, "PARTITION BY LIST (a)",
                   "error: Expected HASH, ROUNDROBIN, or RANGE partitioning", 0},
        ReaderCase{D::Hana, "PARTITION BY HASH (a)", "error: Expected PARTITIONS", 0},
        ReaderCase{
            D::Hana,
            "PARTITION BY RANGE (a) (PARTITION 1 <= VALUES < 10, PARTITION VALUES = 10, PARTITION OTHERS)",
            "RANGE cols=[a] ranges=[RANGE(1, 10); VALUE(10); OTHERS()]", 22},
        ReaderCase{D::Hana, "PARTITION BY RANGE (a) (PARTITION p2 a + 1 <= VALUES < b * 2)",
                   "RANGE cols=[a] ranges=[p2:RANGE(Add(left=a, right=1), Mul(left=b, right=2))]", 19},
        ReaderCase{D::Hana, "PARTITION BY RANGE (a) (PARTITION p1 VALUES < 10, PARTITION others)",
                   "RANGE cols=[a] ranges=[p1:LESS(10); OTHERS()]", 16},
        ReaderCase{D::Hana, "PARTITION BY RANGE (a) (PARTITION VALUES <= 5)",
                   "error: Expected <, >=, or = after VALUES", 0},
        ReaderCase{D::Hana, "PARTITION BY RANGE (a) (PARTITION VALUES > 5)",
                   "error: Expected <, >=, or = after VALUES", 0},
        ReaderCase{D::Hana, "PARTITION BY RANGE (a) (PARTITION VALUES",
                   "error: Expected <, >=, or = after VALUES", 0},
        ReaderCase{D::Hana, "PARTITION BY RANGE (a) (PARTITION VALUES >= 5)",
                   "RANGE cols=[a] ranges=[AT_LEAST(5)]", 12},
        ReaderCase{D::Hana, "PARTITION BY RANGE (a) (PARTITION OTHERS DYNAMIC THRESHOLD 2)",
                   "RANGE cols=[a] ranges=[OTHERS() DYNAMIC THRESHOLD 2]", 13},
        ReaderCase{D::Hana, "PARTITION BY RANGE (a) (PARTITION OTHERS DYNAMIC INCREASING INTERVAL 1 MONTH)",
                   "RANGE cols=[a] ranges=[OTHERS() DYNAMIC INCREASING INTERVAL 1 MONTH]", 15},
        ReaderCase{D::Hana, "PARTITION BY RANGE (a) (PARTITION OTHERS DYNAMIC)",
                   "RANGE cols=[a] ranges=[OTHERS() DYNAMIC]", 11},
        ReaderCase{D::Hana, "PARTITION BY RANGE (a) (PARTITION VALUES < 10 DYNAMIC THRESHOLD 2)",
                   "error: DYNAMIC applies only to OTHERS", 0},
        ReaderCase{D::Hana, "PARTITION BY RANGE (a) (PARTITION OTHERS DYNAMIC INTERVAL 1 DAY)",
                   "error: Expected RParen, got Var ('DAY') near [DYNAMIC INTERVAL 1 DAY)]", 0},
        ReaderCase{D::Hana, "PARTITION BY RANGE (a) (PARTITION VALUES < 10 PAGE LOADABLE) AUTO MERGE",
                   "RANGE cols=[a] ranges=[LESS(10) {PAGE LOADABLE}] {AUTO MERGE}", 16},
        ReaderCase{D::Hana, "PARTITION BY HASH (a) NO PRIMARY KEY CHECK PARTITIONS 2",
                   "HASH cols=[a] partitions=2 no_pk_check", 12},
        ReaderCase{D::Hana, "PARTITION BY HASH (a) PRIMARY KEY CHECK PARTITIONS 2",
                   "HASH cols=[a] partitions=2 pk_check", 11},
        ReaderCase{D::Hana, "PARTITION BY HASH (a) NO PARTITIONS 2",
                   "error: Expected PrimaryKey, got Var ('PARTITIONS') near [a) NO PARTITIONS 2]", 0},
        ReaderCase{D::Hana,
                   "PARTITION BY RANGE (a) (PARTITION VALUES < 10) SUBPARTITION BY HASH (b) PARTITIONS 2",
                   "RANGE cols=[a] ranges=[LESS(10)] SUB(HASH cols=[b] partitions=2)", 20},
        ReaderCase{D::Hana, "PARTITION BY ROUNDROBIN PARTITIONS 2 SUBPARTITION HASH (b) PARTITIONS 2",
                   "error: Expected By, got Var ('HASH') near [PARTITIONS 2 SUBPARTITION HASH (b)]", 0},
        ReaderCase{D::Hana, "PARTITION BY RANGE (a) PARTITION OTHERS",
                   "error: Expected LParen, got Partition ('PARTITION') near [(a) PARTITION OTHERS]", 0},
        ReaderCase{D::Hana, "PARTITION HASH (a) PARTITIONS 2",
                   "error: Expected By, got Var ('HASH') near [PARTITION HASH (a)]", 0}));

// Nested SUBPARTITION BY schemes are bounded by the depth guard.
TEST(PartitionScheme, DeepNestingFailsWithTheDepthError) {
  std::string sql = "PARTITION BY ROUNDROBIN PARTITIONS 2";
  // Adds 5000 levels below the outer scheme. Every level is valid by itself, so the depth is the
  // only thing that can make this input fail.
  for (int i = 0; i < 5000; ++i) sql += " SUBPARTITION BY ROUNDROBIN PARTITIONS 2";
  Parser p = parser_for(sql, D::Hana);
  auto r = parse_partition_by_property(p);
  ASSERT_FALSE(r.ok());
  // Only the start of the message is compared, so the details that follow the code may change
  // without breaking the test.
  EXPECT_EQ(r.error().message.rfind("E_GUARD_PARSER_DEPTH_EXCEEDED", 0), 0u) << r.error().message;
}

// The key parts of a PRIMARY KEY list inside a schema: a simple value is
// taken as it stands (outside ClickHouse), a call or an operator makes an
// expression.
class KeyParts : public ::testing::TestWithParam<ReaderCase> {};
// Wraps the key in a schema because the key parts are read as part of parse_schema. Only the parts
// are compared; the row's token count is not used.
TEST_P(KeyParts, ReadsEachPart) {
  const ReaderCase& c = GetParam();
  Parser p = parser_for(c.sql, c.dialect);
  auto r = parse_schema(p, std::nullopt);
  std::string got;
  if (!r.ok()) {
    got = "error: " + r.error().message;
  } else {
    // The result may be a success that holds no schema, so this must stop the test before the next
    // line opens it. The size assertion below protects the [0] access in the same way.
    ASSERT_TRUE(*r);
    const auto& schema = (*r)->get<Kind::Schema>();
    ASSERT_EQ(schema.expressions.size(), 1u);
    got = list_text(schema.expressions[0].get<Kind::PrimaryKey>().expressions);
  }
  EXPECT_EQ(got, c.expected);
}

// The printed form shows how a part was read: the name a gives Var("a") in the generic dialect and
// a plain a in ClickHouse. In (a, c + 1) the simple value c is taken first, after which only a
// comma or the closing parenthesis may follow, so the plus sign is an error. lower(b) and -1 are
// accepted as expressions.
INSTANTIATE_TEST_SUITE_P(PrimaryKey, KeyParts,
                         ::testing::Values(ReaderCase{D::Generic, "(PRIMARY KEY (a, 'x', lower(b), -1))",
                                                      "Var(\"a\"), 'x', Lower(b), Neg(1)", 0},
                                           ReaderCase{
                                               D::Generic, "(PRIMARY KEY (a, c + 1))",
                                               "error: Expected RParen, got Plus ('+') near [a, c + 1))]", 0},
                                           ReaderCase{D::Generic, "(PRIMARY KEY (\"A\", 2))",
                                                      "Identifier(name=\"A\", quoted=true), 2", 0},
                                           ReaderCase{D::ClickHouse, "(PRIMARY KEY (a, 'x'))", "a, 'x'", 0}));

// The name of a column-list entry is one simple value that names a
// column; any other value is refused, never dropped or turned into a name.
struct SchemaCase {
  D dialect;
  const char* sql;
  const char* names;  // "name" or "\"name\"" when quoted, ", "-joined; "error" when refused
};

// A separate overload is needed because this row type is unrelated to ReaderCase, though both are
// labelled by dialect and SQL.
void PrintTo(const SchemaCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

class SchemaColumns : public ::testing::TestWithParam<SchemaCase> {};
TEST_P(SchemaColumns, ReadTheNames) {
  const SchemaCase& c = GetParam();
  Parser p = parser_for(c.sql, c.dialect);
  auto r = parse_schema(p, std::nullopt);
  std::string got;
  if (!r.ok()) {
    // The message is dropped on purpose: these rows check that a bad name is refused, not how the
    // refusal is worded.
    got = "error";
  } else {
    ASSERT_TRUE(*r);
    for (const Expression& e : (*r)->get<Kind::Schema>().expressions) {
      // Every entry is read as a ColumnDef, so rows of this suite must not contain table
      // constraints such as PRIMARY KEY.
      const ast::Identifier& name = e.get<Kind::ColumnDef>().name;
      if (!got.empty()) got += ", ";
      // Quotes are put back from the flag, not from the name itself, so a name that lost its
      // quoted state would print as B c and fail against "B c" in quotes.
      got += name.quoted ? "\"" + name.name + "\"" : name.name;
    }
  }
  EXPECT_EQ(got, c.names);
}

// A type word can serve as a column name and the type may be missing, as (TEXT, b) shows. One bad
// entry fails the entire list: (a INT, TRUE) is an error even though its first column is valid.
INSTANTIATE_TEST_SUITE_P(Names, SchemaColumns,
                         ::testing::Values(SchemaCase{D::Generic, "(a INT, \"B c\" TEXT)", "a, \"B c\""},
                                           SchemaCase{D::Generic, "(TEXT, b)", "TEXT, b"},
                                           SchemaCase{D::Generic, "('a' INT)", "error"},
                                           SchemaCase{D::Generic, "(1 INT)", "error"},
                                           SchemaCase{D::Generic, "(* INT)", "error"},
                                           SchemaCase{D::Generic, "(a INT, TRUE)", "error"}));

class SimpleValue : public ::testing::TestWithParam<ReaderCase> {};
TEST_P(SimpleValue, ReadsOneValue) { check(GetParam(), parse_literal_value); }

// A doubled quote inside a string is unescaped but still counts as one token. A comma or an
// opening parenthesis is not a simple value and gives "none" without being consumed. The star
// modifiers can be chained, and EXCEPT () keeps an empty list, which prints as except=[] and so
// differs from a star with no modifier.
INSTANTIATE_TEST_SUITE_P(
    Values, SimpleValue,
    ::testing::Values(
        ReaderCase{D::Generic, "'abc'", "'abc'", 1}, ReaderCase{D::Generic, "42", "42", 1},
        ReaderCase{D::Generic, "NULL", "Null", 1}, ReaderCase{D::Generic, "NULL", "Null", 1},
        ReaderCase{D::Generic, "'it''s'", "'it's'", 1}, ReaderCase{D::Generic, "TRUE", "TRUE", 1},
        ReaderCase{D::Generic, "FALSE", "FALSE", 1}, ReaderCase{D::Generic, "col", "Var(\"col\")", 1},
        ReaderCase{D::Generic, "\"Col\"", "Identifier(name=\"Col\", quoted=true)", 1},
        ReaderCase{D::Generic, "@v", "Var(\"@v\")", 1}, ReaderCase{D::Generic, "TEXT", "Var(\"TEXT\")", 1},
        ReaderCase{D::Generic, ", a", "none", 0}, ReaderCase{D::Generic, "(a)", "none", 0},
        ReaderCase{D::Generic, "*", "Star", 1},
        ReaderCase{D::Generic, "* EXCEPT (a, \"b\")", "Star(except=[a, \"b\"])", 7},
        ReaderCase{D::Generic, "* EXCLUDE a", "Star(except=[a])", 3},
        ReaderCase{D::Generic, "* EXCEPT ()", "Star(except=[])", 4},
        ReaderCase{D::Generic, "* EXCEPT 1", "Star", 2},
        ReaderCase{D::Generic, "* REPLACE (a + 1 AS a, b AS c)",
                   "Star(replace=[{Add(left=a, right=1), alias=a}, {b, alias=c}])", 13},
        ReaderCase{D::Generic, "* REPLACE (x)", "Star(replace=[{x, alias=}])", 5},
        ReaderCase{D::Generic, "* REPLACE (x AS 1)", "Star(replace=[{x, alias=}])", 5},
        ReaderCase{D::Generic, "* RENAME (a AS b, c AS d)", "Star(rename=[(a, b), (c, d)])", 11},
        ReaderCase{D::Generic, "* RENAME (a, b AS c)", "Star(rename=[(b, c)])", 9},
        ReaderCase{D::Generic, "* EXCEPT (a) REPLACE (b AS c) RENAME (d AS e)",
                   "Star(except=[a], replace=[{b, alias=c}], rename=[(d, e)])", 17}));

class OdbcCall : public ::testing::TestWithParam<ReaderCase> {};
TEST_P(OdbcCall, ReadsTheCall) { check(GetParam(), parse_odbc_escape_expression); }

// The braces are optional, so UCASE(name) gives the same tree from 4 tokens as {fn UCASE(name)}
// does from 7. Words that are keywords elsewhere, such as LEFT, REPLACE and IF, are read as
// function names here. The no_parens flag separates CURRENT_DATE from CURRENT_DATE(). An OVER with
// a parenthesised window is consumed as part of the call, 16 tokens in the longest row.
INSTANTIATE_TEST_SUITE_P(
    Calls, OdbcCall,
    ::testing::Values(
        ReaderCase{D::Generic, "{fn UCASE(name)}", "Function(name=\"UCASE\", args=[name])", 7},
        ReaderCase{D::Generic, "UCASE(name)", "Function(name=\"UCASE\", args=[name])", 4},
        ReaderCase{D::Generic, "{fn current_date}", "Function(name=\"current_date\", no_parens=true)", 4},
        ReaderCase{D::Generic, "CURRENT_DATE", "Function(name=\"CURRENT_DATE\", no_parens=true)", 1},
        ReaderCase{D::Generic, "LEFT(s, 2)", "Function(name=\"LEFT\", args=[s, 2])", 6},
        ReaderCase{D::Generic, "REPLACE(s, 'a', 'b')", "Function(name=\"REPLACE\", args=[s, 'a', 'b'])", 8},
        ReaderCase{D::Generic, "IF(c, 1, 2)", "Function(name=\"IF\", args=[c, 1, 2])", 8},
        ReaderCase{D::Generic, "COUNT(DISTINCT x)", "Function(name=\"COUNT\", args=[x], distinct=true)", 5},
        ReaderCase{D::Generic, "f(x) OVER (PARTITION BY a ORDER BY b ROWS UNBOUNDED PRECEDING)",
                   "WindowFunction(Function(name=\"f\", args=[x]), over={partition_by=[a], order_by=[{b}], "
                   "frame={kind=Rows, start=UnboundedPreceding, kind_text=\"ROWS\", "
                   "start_side_text=\"PRECEDING\"}})",
                   16},
        // A bare OVER is left for the caller, never dropped.
        ReaderCase{D::Generic, "f(x) OVER w", "Function(name=\"f\", args=[x])", 4},
        ReaderCase{D::Generic, "{fn UCASE(a)", "Function(name=\"UCASE\", args=[a])", 6},
        ReaderCase{D::Generic, "{fn 1}", "none", 2},
        ReaderCase{D::Generic, "CURRENT_DATE()", "Function(name=\"CURRENT_DATE\")", 3},
        ReaderCase{D::ClickHouse, "CURRENT_TIMESTAMP", "none", 0},
        ReaderCase{D::Generic, "f(x) OVER (PARTITION BY a",
                   "error: Expected RParen, got end of input ('') near [PARTITION BY a]", 0}));

}  // namespace
}  // namespace tarnwick

namespace tarnwick {
namespace {

// The readers inside CREATE TABLE: the statement fails with the reader's
// message, and nothing after the clause is left unread.
struct StatementCase {
  D dialect;
  const char* sql;
  const char* expected;  // a part of the tree text, or "error: <message>"
};

// Overload for the statement rows, in the same namespace as their type for the same lookup reason
// as the two above.
void PrintTo(const StatementCase& c, std::ostream* os) { *os << test_support::case_label(c.dialect, c.sql); }

class TableStatement : public ::testing::TestWithParam<StatementCase> {};

TEST_P(TableStatement, ReadsTheClause) {
  const StatementCase& c = GetParam();
  // Goes through the public entry point instead of one reader, so these cases also show that the
  // statement parser reaches each reader and passes its error on unchanged.
  auto r = parse_one_sql(c.sql, c.dialect);
  const std::string expected = c.expected;
  // The expected text itself selects the branch: rows that start with "error: " must fail with
  // exactly that message, and the others need only contain the given fragment.
  if (expected.rfind("error: ", 0) == 0) {
    // Must stop the test on an unexpected success, because the next line reads the error, which
    // exists only on failure.
    ASSERT_FALSE(r.ok()) << c.sql;
    EXPECT_EQ("error: " + r.error().message, expected);
    return;
  }
  // The streamed text is evaluated only when the assertion fails, so reading the error here is
  // valid even though a passing case has none.
  ASSERT_TRUE(r.ok()) << c.sql << "\n  -> " << r.error().to_string();
  const std::string text = tree_text(*r);
  EXPECT_NE(text.find(expected), std::string::npos) << text;
}

// The closing "])" in the HANA fragments proves that no property follows. A storage option before
// PARTITION BY is a property of the table, while one after it belongs to the scheme, so PARTITIONS
// 4 NO AUTO MERGE leaves only PartitionByProperty in the list. For Teradata, an index after a
// column list becomes a property, but one after WITH DATA goes into teradata_indexes.
INSTANTIATE_TEST_SUITE_P(
    CreateTable, TableStatement,
    ::testing::Values(
        StatementCase{D::PostgreSQL, "CREATE TABLE p PARTITION OF t FOR VALUES FROM (MINVALUE) TO (100)",
                      "PartitionBoundSpec(from_expressions=Var(\"MINVALUE\"), to_expressions=100)"},
        StatementCase{D::PostgreSQL, "CREATE TABLE p PARTITION OF t FOR VALUES TO (10)",
                      "error: Expected IN, FROM, or WITH after FOR VALUES in PARTITION OF"},
        StatementCase{D::PostgreSQL, "CREATE TABLE p PARTITION OF t FOR VALUES",
                      "error: Expected IN, FROM, or WITH after FOR VALUES in PARTITION OF"},
        StatementCase{D::Hana, "CREATE COLUMN TABLE t (a INT) NO AUTO MERGE LOGGING ON",
                      "StorageProperty(source_dialect=hana, name=\"NO AUTO MERGE\"), "
                      "StorageProperty(source_dialect=hana, name=\"LOGGING ON\")"},
        StatementCase{D::Hana, "CREATE COLUMN TABLE t (a INT) NO AUTO", "error: Expected MERGE"},
        StatementCase{D::Hana, "CREATE COLUMN TABLE t (a INT) GROUP LEAD 'x'",
                      "error: Expected NAME, TYPE, or SUBTYPE"},
        StatementCase{D::Hana,
                      "CREATE COLUMN TABLE t (a INT) PARTITION BY HASH (a) PARTITIONS 4 NO AUTO MERGE",
                      "properties=[PartitionByProperty(...)])"},
        StatementCase{
            D::Hana,
            "CREATE COLUMN TABLE t (a INT) NO AUTO MERGE PARTITION BY ROUNDROBIN PARTITIONS 2 LOGGING OFF",
            "properties=[StorageProperty(source_dialect=hana, name=\"NO AUTO MERGE\"), "
            "PartitionByProperty(...)])"},
        StatementCase{D::Hana, "CREATE COLUMN TABLE t (a INT) PARTITION BY LIST (a)",
                      "error: Expected HASH, ROUNDROBIN, or RANGE partitioning"},
        StatementCase{D::Teradata, "CREATE TABLE t (a INT), NO PRIMARY INDEX", "kind=NoPrimary"},
        StatementCase{D::Teradata, "CREATE TABLE t (a INT) NO PRIMARY INDEX", "kind=NoPrimary"},
        StatementCase{D::Teradata, "CREATE TABLE t (id INT) UNIQUE PRIMARY INDEX (id)",
                      "properties=[Index(...)]"},
        StatementCase{D::Teradata, "CREATE TABLE t (id INT) UNIQUE PRIMARY INDEX pi (id)",
                      "error: Invalid expression / Unexpected token"},
        StatementCase{D::Teradata, "CREATE TABLE t (x INT) PRIMARY AMP INDEX (x)", "properties=[Index(...)]"},
        StatementCase{
            D::Teradata, "CREATE TABLE t AS (SELECT 1 AS a) WITH DATA UNIQUE PRIMARY INDEX pi (a)",
            "with_data=true, teradata_indexes=[{kind=UniquePrimary, name=\"pi\", columns=[\"a\"]}]"},
        StatementCase{D::Teradata,
                      "CREATE TABLE t AS (SELECT 1 AS a) WITH DATA PRIMARY AMP INDEX (a) INDEX idx (a,,b)",
                      "teradata_indexes=[{kind=PrimaryAmp, columns=[\"a\"]}, {kind=Secondary, name=\"idx\", "
                      "columns=[\"a\", \"b\"]}]"},
        StatementCase{D::Teradata, "CREATE TABLE t AS (SELECT 1 AS a) WITH DATA PRIMARY INDEX (a)",
                      "with_data=true, teradata_indexes=[{kind=Primary, columns=[\"a\"]}]"},
        StatementCase{D::Teradata, "CREATE TABLE t AS (SELECT 1 AS a) WITH NO DATA AND NO STATISTICS",
                      "with_data=false, with_statistics=false"},
        StatementCase{D::Teradata, "CREATE TABLE t (a INT) NO PRIMARY INDEX ON COMMIT PRESERVE ROWS",
                      "kind=NoPrimary"},
        StatementCase{D::ClickHouse,
                      "CREATE TABLE t (s String, INDEX i s TYPE {fn bloom_filter(0.01)} GRANULARITY 4) "
                      "ENGINE=MergeTree ORDER BY s",
                      "bloom_filter"}));

}  // namespace
}  // namespace tarnwick
