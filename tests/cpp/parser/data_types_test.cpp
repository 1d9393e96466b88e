// Data type readers: the general entry, the expression entry, the dialect
// readers, the shared modifiers and the type text.
//
// Most expectations are written as the structural debug text of the result
// (`data_type_debug_text`), which shows every field of every nested type.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/data_type.h"
#include "parser/core/core.h"
#include "parser/core/parser.h"
#include "parser/types/data_types.h"
#include "tokens/tokenizer.h"

namespace {

using tarnwick::ComplexityGuardOptions;
using tarnwick::DialectType;
using tarnwick::Error;
using tarnwick::ErrorKind;
using tarnwick::Parser;
using tarnwick::ParserOptions;
using tarnwick::Result;
using tarnwick::ast::DataType;

using D = DialectType;

// Feeds short SQL type texts to the type readers and compares what comes back with an expected
// text. Most tests are tables: run_cases takes a row, read builds a new parser for it, this enum
// picks parse_guarded_data_type (General) or parse_data_type_spec (Expression), and both the
// result and the unread tokens are compared. A parser is never carried from one row to the next,
// so rows can be added, removed or reordered freely. Later tests call the smaller shared
// operations, the text renderers and the stand-alone entry directly. The last group uses extreme
// nesting and cut-off input to exercise the guards and the end-of-input handling.
enum class Entry { General, Expression };

// Gives the table rows a ready-made optional, so one constant such as `g` can fill the dialect
// column. A row that needs to test a missing dialect has to pass std::nullopt instead, which is a
// different input from D::Generic.
std::optional<DialectType> some(DialectType d) { return d; }

// A parser over the tokens of `sql`, or none when the text does not tokenize.
std::optional<Parser> try_make_parser(std::string_view sql, std::optional<DialectType> dialect,
                                      ComplexityGuardOptions limits = {}) {
  // The characters are copied into a shared string first, so the parser does not depend on how
  // long the caller's view lives. Callers do pass temporaries, for example `text.substr(0, n)` in
  // the prefix test.
  auto source = std::make_shared<const std::string>(sql);
  // A missing dialect is tokenized as Generic, but the parser below still receives the empty
  // optional. That keeps "no dialect" and "Generic" apart: the expression entry leaves `MyType` as
  // it is for the first and turns `mytype` into `MYTYPE` for the second.
  auto tokens = tarnwick::tokenize_source(tarnwick::dialect_for_type(dialect.value_or(D::Generic)), source);
  if (!tokens.ok()) return std::nullopt;
  return Parser(std::move(*tokens), ParserOptions{limits, dialect});
}

// A parser over the tokens of `sql`.
Parser make_parser(std::string_view sql, std::optional<DialectType> dialect,
                   ComplexityGuardOptions limits = {}) {
  auto source = std::make_shared<const std::string>(sql);
  auto tokens = tarnwick::tokenize_source(tarnwick::dialect_for_type(dialect.value_or(D::Generic)), source);
  // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
  // function that returns a Parser. The failure is recorded here and the function carries on.
  EXPECT_TRUE(tokens.ok()) << (tokens.ok() ? "" : tokens.error().to_string());
  // With the failure already recorded, an empty token list lets the caller finish its row instead
  // of dereferencing a failed result.
  if (!tokens.ok()) return Parser({}, std::nullopt, ParserOptions{limits, dialect}, source);
  return Parser(std::move(*tokens), ParserOptions{limits, dialect});
}

// What one read left behind, in a form that can be compared as strings. Success and failure share
// the `text` field, told apart by the "error: " prefix, so one expected column in a table covers
// both.
struct Outcome {
  std::string text;  // debug text of the type, or "error: <message>"
  std::string rest;  // the texts of the tokens left unread, joined by blanks
  // Keeps its default value when the read succeeds; it is there for tests that look at the kind or
  // position of a failure and not just its message.
  Error error;
};

// Runs one reader on a new parser and flattens the result. For `char large` in Generic it gives
// the text `Char { length: none }` and the rest `large`.
Outcome read(std::string_view sql, std::optional<DialectType> dialect, Entry entry = Entry::General) {
  Parser p = make_parser(sql, dialect);
  Result<DataType> r =
      entry == Entry::General ? tarnwick::parse_guarded_data_type(p) : tarnwick::parse_data_type_spec(p);
  Outcome out;
  if (r.ok()) {
    out.text = tarnwick::data_type_debug_text(*r);
  } else {
    out.error = r.error();
    out.text = "error: " + r.error().message;
  }
  // Starts at the parser's current position, so this also shows how far a failed read got. Tokens
  // are joined by one blank whatever the input spacing was: `geography(-1)` stops at the dash and
  // leaves `- 1 )`, and an unread `[]` shows up as `[ ]`.
  for (std::size_t i = p.position; i < p.tokens.size(); ++i) {
    if (!out.rest.empty()) out.rest += ' ';
    out.rest += p.tokens[i].text();
  }
  return out;
}

// Short forms of frequent debug texts.
const std::string kInt = "Int { length: none, integer_spelling: false }";
const std::string kBigInt = "BigInt { length: none }";
const std::string kText = "Text";
std::string custom(std::string_view name) { return "Custom { name: \"" + std::string(name) + "\" }"; }
// The dimension is passed as text, because a missing one prints as the bare word none. Calls nest
// in the order of the type: `array(array(kInt, "3"), "4")` has the dimension 4 on the outside.
std::string array(const std::string& element, std::string_view dimension = "none") {
  return "Array { element_type: " + element + ", dimension: " + std::string(dimension) + " }";
}
// The flag is true when the input had an extra pair of parentheses around the length, as in
// `varchar((10))`. A length of "none" stands for both `varchar()` and `varchar`.
std::string varchar(std::string_view length, bool parenthesized = false) {
  return "VarChar { length: " + std::string(length) +
         ", parenthesized_length: " + (parenthesized ? "true" : "false") + " }";
}
std::string error(std::string_view message) { return "error: " + std::string(message); }

// One table row. The last member has a default so that rows whose whole text is consumed can leave
// it out.
struct Case {
  std::string sql;
  std::optional<DialectType> dialect;
  std::string expected;
  std::string rest = "";
};

// Checks with EXPECT, so a failing row does not hide the ones after it, and puts the input into
// the message because the line number of the check is the same for the whole table.
void run_cases(const std::vector<Case>& cases, Entry entry) {
  for (const Case& c : cases) {
    const Outcome out = read(c.sql, c.dialect, entry);
    EXPECT_EQ(out.text, c.expected) << "input: " << c.sql << " ("
                                    << (c.dialect ? tarnwick::dialect_name(*c.dialect) : "none") << ")";
    // A success must read the whole text unless the case names what is
    // left; for an error the rest is checked only where the case gives it.
    if (!c.rest.empty() || out.text.rfind("error: ", 0) != 0) {
      // Searching backwards from position 0 can match only at the very start, so rfind acts here
      // as a prefix test. An error row without a rest therefore skips this check, while a success
      // row without one demands that nothing is left over.
      EXPECT_EQ(out.rest, c.rest) << "input: " << c.sql;
    }
  }
}

// ============================================================ general entry

TEST(DataTypeGeneral, NamesAndParameters) {
  const auto g = some(D::Generic);
  // Empty parentheses are not treated alike: `int()` and `varchar()` count as no length, while
  // `bit()` is an error. `max` in any case becomes the upper-case text `VARCHAR(MAX)` in a Custom
  // type, since it is not a number. A character set is attached only to a bare `char`; after
  // `char(10)` the words stay unread. `largeint` is Int128 for StarRocks but an ordinary custom
  // name for Generic.
  run_cases(
      {
          {"int()", g, kInt},
          {"bit()", g, error("Expected number")},
          {"bit(1)", g, "Bit { length: 1 }"},
          {"bit varying(3)", g, "VarBit { length: 3 }"},
          {"integer(11)", g, "Int { length: 11, integer_spelling: true }"},
          {"int(11)", g, "Int { length: 11, integer_spelling: false }"},
          {"real", g, "Float { precision: none, scale: none, real_spelling: true }"},
          {"decimal(10)", g, "Decimal { precision: 10, scale: none }"},
          {"numeric(10, 2)", g, "Decimal { precision: 10, scale: 2 }"},
          {"double precision", g, "Double { precision: none, scale: none }"},
          {"double precision(10, 2)", g, "Double { precision: 10, scale: 2 }"},
          {"varchar((10))", g, varchar("10", true)},
          {"nvarchar((10))", g, custom("NVARCHAR(10)")},
          {"varchar(max)", g, custom("VARCHAR(MAX)")},
          {"VARCHAR(Max)", g, custom("VARCHAR(MAX)")},
          {"varchar()", g, varchar("none")},
          {"nvarchar", g, custom("NVARCHAR")},
          {"string", g, "String { length: none }"},
          {"text(100)", g, "TextWithLength { length: 100 }"},
          {"long varchar", g, kText},
          {"long varbinary(16)", g, custom("LONG VARBINARY(16)")},
          {"long varbinary", g, "Blob"},
          {"long", g, custom("LONG")},
          {"character large object", g, kText},
          {"binary large object", g, "Blob"},
          {"binary varying(4)", g, "VarBinary { length: 4 }"},
          {"varbinary(max)", g, custom("VARBINARY(MAX)")},
          {"bytea", g, "VarBinary { length: none }"},
          {"character varying(20)", g, varchar("20")},
          {"nchar varying(20)", g, varchar("20")},
          {"nchar(5)", g, custom("NCHAR(5)")},
          {"char character set utf8", g, "CharacterSet { name: \"utf8\" }"},
          {"char(10) character set utf8", g, "Char { length: 10 }", "character set utf8"},
          {"signed integer", g, custom("SIGNED")},
          {"unsigned int", g, custom("UNSIGNED")},
          {"hugeint", g, "Int128"},
          {"INT128", g, "Int128"},
          {"largeint", g, custom("largeint")},
          {"largeint", some(D::StarRocks), "Int128"},
          {"utinyint", g, "UInt8"},
          {"UHUGEINT", g, "UInt128"},
          {"bool", g, "Boolean"},
          {"uuid", g, "Uuid"},
          {"jsonb", g, "JsonB"},
      },
      Entry::General);
}

// Covers the zone words after a time or timestamp and the units after `interval`. A plain zone
// sets the timezone flag, whereas a local zone has no flag and is stored as the custom name
// TIMESTAMPLTZ, with the precision written into the name.
TEST(DataTypeGeneral, TemporalNames) {
  const auto g = some(D::Generic);
  // `time with zone` is accepted with the second TIME missing. After `interval` a word is taken as
  // a unit only if it is one: in `interval not null` the words `not null` must remain for the
  // caller, which would otherwise lose the constraint.
  run_cases(
      {
          {"timestamp(3) with time zone", g, "Timestamp { precision: 3, timezone: true }"},
          {"timestamp with local time zone", g, custom("TIMESTAMPLTZ")},
          {"timestamp(6) with local time zone", g, custom("TIMESTAMPLTZ(6)")},
          {"timestamp without time zone", g, "Timestamp { precision: none, timezone: false }"},
          {"time with zone", g, "Time { precision: none, timezone: true }"},
          {"time(3) without time zone", g, "Time { precision: 3, timezone: false }"},
          {"timetz(2)", g, "Time { precision: 2, timezone: true }"},
          {"timestamptz", g, "Timestamp { precision: none, timezone: true }"},
          {"timestamp_ltz(3)", g, custom("TIMESTAMPLTZ(3)")},
          {"timestamp_ntz", g, custom("TIMESTAMPNTZ")},
          {"date", g, "Date"},
          {"datetime(6)", g, custom("DATETIME(6)")},
          {"interval day to second", g, "Interval { unit: \"DAY\", to: \"SECOND\" }"},
          {"interval year", g, "Interval { unit: \"YEAR\", to: none }"},
          {"interval not null", g, "Interval { unit: none, to: none }", "not null"},
          {"interval ,", g, "Interval { unit: none, to: none }", ","},
      },
      Entry::General);
}

// A name the reader does not know is not an error: it becomes a Custom type that keeps the letter
// case and the argument text of the input.
TEST(DataTypeGeneral, NamedTypesKeepTheirText) {
  const auto g = some(D::Generic);
  // `national` is special only in front of a character type. `national char(5)` becomes NCHAR(5),
  // but in `national foo` the first word alone is taken as the type and `foo` is left. `dec(10,
  // 2)` counts as an unknown name in Generic, while the HANA table below reads `dec` as DECIMAL.
  // An argument list that never closes, as in `foo(1`, is refused.
  run_cases(
      {
          {"datetime2(7)", g, custom("DATETIME2(7)")},
          {"MyType(1, 2)", g, custom("MyType(1, 2)")},
          {"foo(a b, c)", g, custom("foo(a b, c)")},
          {"foo()", g, custom("foo()")},
          {"MyType", g, custom("MyType")},
          {"pg_catalog.int4", g, custom("pg_catalog.int4")},
          {"national character varying(30)", g, varchar("30")},
          {"national character varying()", g, varchar("none")},
          {"national character varying", g, varchar("none")},
          {"national char(5)", g, custom("NCHAR(5)")},
          {"national foo", g, custom("national"), "foo"},
          {"dec(10, 2)", g, custom("dec(10, 2)")},
          {"foo(1", g, error("Unexpected end of input")},
      },
      Entry::General);
}

// Covers names with a structure of their own. Many of them fall back to a Custom type when they
// stand alone, such as `enum`, `set`, `vector` and `union`; `nullable` does not, and insists on
// its parenthesis.
TEST(DataTypeGeneral, StructuredAndSpecialNames) {
  const auto g = some(D::Generic);
  // An enum keeps two lists of equal length: `enum('a' = 1, 'b' = -2)` gives the values a and b
  // and the assignments 1 and -2 as text, with none for a value that has no assignment. `vector`
  // takes its dimension and element type in either order. In `object`, the boolean after a field's
  // type is true when the field was declared `not null`. A quoted field name keeps its quotes, so
  // `"x""y"` is printed inside a second pair.
  run_cases(
      {
          {"enum('a' = 1, 'b' = -2)", g, "Enum { values: [\"a\", \"b\"], assignments: [\"1\", \"-2\"] }"},
          {"enum('x', 'y')", g, "Enum { values: [\"x\", \"y\"], assignments: [none, none] }"},
          {"enum()", g, "Enum { values: [], assignments: [] }"},
          {"enum", g, custom("ENUM")},
          {"set('a', 'b')", g, "Set { values: [\"a\", \"b\"] }"},
          {"set", g, custom("SET")},
          {"set(1)", g, error("Expected string, got Number")},
          {"vector(3, f32)", g,
           "Vector { element_type: Float { precision: none, scale: none, real_spelling: false }, "
           "dimension: 3 }"},
          {"vector(3)", g, "Vector { element_type: none, dimension: 3 }"},
          {"vector(int, 3)", g, "Vector { element_type: " + kInt + ", dimension: 3 }"},
          {"vector(3, bf16)", g, "Vector { element_type: " + custom("bf16") + ", dimension: 3 }"},
          {"vector", g, custom("VECTOR")},
          {"point srid 4326", g, "Geometry { subtype: \"POINT\", srid: 4326 }"},
          {"geometry(point, 4326)", g, "Geometry { subtype: \"POINT\", srid: 4326 }"},
          {"geography(4326)", g, "Geography { subtype: none, srid: 4326 }"},
          {"geometry", g, "Geometry { subtype: none, srid: none }"},
          {"union(a int, b text)", g, "Union { fields: [(\"a\", " + kInt + "), (\"b\", " + kText + ")] }"},
          {"union", g, custom("union")},
          {"nullable(int)", g, "Nullable { inner: " + kInt + " }"},
          {"nullable int", g, error("Expected LParen, got Var ('int') near [nullable int]")},
          {"object(a int not null, b text) rename fields", g,
           "Object { fields: [(\"a\", " + kInt + ", true), (\"b\", " + kText +
               ", false)], modifier: \"RENAME FIELDS\" }"},
          {"object(\"x\"\"y\" int)", g,
           "Object { fields: [(\"\"x\"\"y\"\", " + kInt + ", false)], modifier: none }"},
          {"object", g, custom("OBJECT")},
          {"any type", g, custom("ANY TYPE")},
          {"any", g, custom("ANY")},
          {"ST_GEOMETRY(point, 4326)", some(D::Teradata), "Geometry { subtype: \"POINT\", srid: 4326 }"},
          {"ST_GEOMETRY[]", some(D::Teradata), "Geometry { subtype: none, srid: none }", "[ ]"},
      },
      Entry::General);
}

// Each opening bracket must be closed by its own kind, and the two mismatches report differently:
// the angle form says `Expected Gt, got RParen`, while the parenthesis form also quotes the token
// and the nearby input. Tests here match both wordings exactly.
TEST(DataTypeGeneral, NestedConstructors) {
  const auto g = some(D::Generic);
  // Inner and outer types may end in one `>>`, as in `array<array<text>>`, which relies on
  // expect_closing_angle splitting that token. A map accepts parentheses, angles or square
  // brackets, the last with `=>` between key and value, and all three give the same result. The
  // `nested` flag records the form: true for `row(...)` and `record(...)`, false for
  // `struct<...>`.
  run_cases(
      {
          {"array<int>", g, array(kInt)},
          {"array(int)", g, array(kInt)},
          {"array<array<text>>", g, array(array(kText))},
          {"array(array(array(int)))", g, array(array(array(kInt)))},
          {"array", g, custom("ARRAY")},
          {"array ,", g, custom("ARRAY"), ","},
          {"array<int)", g, error("Expected Gt, got RParen")},
          {"array(int>", g, error("Expected RParen, got Gt ('>') near [array(int>]")},
          {"map(text, int)", g, "Map { key_type: Text, value_type: " + kInt + " }"},
          {"map[text => int]", g, "Map { key_type: Text, value_type: " + kInt + " }"},
          {"map<text, int>", g, "Map { key_type: Text, value_type: " + kInt + " }"},
          {"map<text, array<int>>", g, "Map { key_type: Text, value_type: " + array(kInt) + " }"},
          {"map", g, custom("MAP")},
          {"map(text int)", g, error("Expected Comma, got Var ('int') near [map(text int)]")},
          {"row(a int, b text)", g,
           "Struct { fields: [StructField { name: \"a\", data_type: " + kInt +
               ", options: [], comment: none }, StructField { name: \"b\", data_type: Text, "
               "options: [], comment: none }], nested: true }"},
          {"record(x int)", g,
           "Struct { fields: [StructField { name: \"x\", data_type: " + kInt +
               ", options: [], comment: none }], nested: true }"},
          {"row", g, custom("ROW")},
          {"record", g, custom("RECORD")},
          {"struct<a int>", g,
           "Struct { fields: [StructField { name: \"a\", data_type: " + kInt +
               ", options: [], comment: none }], nested: false }"},
          {"struct", g, custom("STRUCT")},
      },
      Entry::General);
}

// Covers what may follow a complete type and which dialects accept it: array brackets, ARRAY,
// COLLATE and LIST. A suffix that the dialect does not know stays unread and is not an error, as
// `text list` shows for PostgreSQL.
TEST(DataTypeGeneral, SuffixesAndDialectRules) {
  // Suffixes wrap from left to right, so in `INT[3][4]` the 3 belongs to the inner array and the 4
  // to the outer one. COLLATE turns the type into Custom text built from the type's own text,
  // which is why `blob collate x` gives `Blob COLLATE x`; Spark replaces `varchar(3)` with STRING
  // there. ClickHouse turns `varchar` and `text` into the custom name String, inside `array(...)`
  // as well.
  run_cases(
      {
          {"INT[]", some(D::PostgreSQL), array(kInt)},
          {"INT[3][4]", some(D::PostgreSQL), array(array(kInt, "3"), "4")},
          {"INT ARRAY[5]", some(D::PostgreSQL), array(kInt, "5")},
          {"INT ARRAY", some(D::PostgreSQL), array(kInt)},
          {"INT[-1]", some(D::PostgreSQL), error("Expected RBracket, got Dash ('-') near [INT[-1]]")},
          {"VARCHAR(10) COLLATE \"C\"", some(D::PostgreSQL), custom("VARCHAR(10) COLLATE \"C\"")},
          {"text collate 'de_DE'", some(D::PostgreSQL), custom("TEXT COLLATE 'de_DE'")},
          {"STRING COLLATE utf8_lcase", some(D::Spark), custom("STRING COLLATE utf8_lcase")},
          {"varchar(3) COLLATE utf8_lcase", some(D::Spark), custom("STRING COLLATE utf8_lcase")},
          {"blob collate x", some(D::MySQL), custom("Blob COLLATE x")},
          {"int list list", some(D::Materialize),
           "List { element_type: List { element_type: " + kInt + " } }"},
          {"text list", some(D::Materialize), "List { element_type: Text }"},
          {"text list", some(D::PostgreSQL), kText, "list"},
          {"array<int list>", some(D::Materialize), array("List { element_type: " + kInt + " }")},
          {"varchar(10)", some(D::ClickHouse), custom("String")},
          {"text", some(D::ClickHouse), custom("String")},
          {"Nullable(String)", some(D::ClickHouse), "Nullable { inner: " + custom("String") + " }"},
          {"array(varchar)", some(D::ClickHouse), array(custom("String"))},
          {"LowCardinality(String)", some(D::ClickHouse), custom("LOWCARDINALITY(String)")},
          {"Enum8('a' = 1, 'b' = 2)", some(D::ClickHouse), custom("Enum8('a' = 1, 'b' = 2)")},
          {"DateTime64(3, 'UTC')", some(D::ClickHouse), custom("DateTime64(3, 'UTC')")},
          {"object('json')", some(D::ClickHouse), custom("Object('json')")},
          {"enum('a', NULL)", some(D::ClickHouse),
           "Enum { values: [\"a\", \"NULL\"], assignments: [none, none] }"},
      },
      Entry::General);
}

TEST(DataTypeGeneral, VerticaDefaultsAndForms) {
  // In these rows the integer names `int`, `tinyint(3)` and `int8` all become BigInt, and
  // `float(10)` and `float8` become Double, with the written length or precision dropped.
  const auto v = some(D::Vertica);
  // A bare `numeric` gets 37 and 15, `NUMBER(10)` gets scale 0, but `NUMERIC(10)` is refused.
  // Precision 1024 is accepted and 1025 is not. A collection bound inside the brackets counts
  // elements, one after them counts bytes, and giving both is an error. The bound must be positive
  // and fit 32 bits, so 4294967296 fails. In `DAY TO SECOND(3)` the 3 stays part of the end unit's
  // text and does not fill the precision field.
  run_cases(
      {
          {"int", v, kBigInt},
          {"tinyint(3)", v, kBigInt},
          {"int8", v, kBigInt},
          {"float(10)", v, "Double { precision: none, scale: none }"},
          {"float8", v, "Double { precision: none, scale: none }"},
          {"numeric", v, "Decimal { precision: 37, scale: 15 }"},
          {"NUMERIC(10, 2)", v, "Decimal { precision: 10, scale: 2 }"},
          {"NUMERIC(10)", v, error("Invalid Vertica numeric precision or scale")},
          {"NUMBER(10)", v, "Decimal { precision: 10, scale: 0 }"},
          {"MONEY", v, "Decimal { precision: 18, scale: 4 }"},
          {"NUMERIC(1025, 0)", v, error("Invalid Vertica numeric precision or scale")},
          {"NUMERIC(0)", v, error("Invalid Vertica numeric precision or scale")},
          {"NUMERIC(1024, 1024)", v, "Decimal { precision: 1024, scale: 1024 }"},
          {"NUMERIC(x)", v, error("Expected non-negative integer")},
          {"ARRAY[INT, 10]", v,
           "Vertica { vertica_type: Array { element_type: " + kBigInt + ", bound: Elements { 0: 10 } } }"},
          {"ARRAY[INT](100)", v,
           "Vertica { vertica_type: Array { element_type: " + kBigInt + ", bound: Bytes { 0: 100 } } }"},
          {"ARRAY[INT, 10](100)", v, error("Specify either an element bound or a positive byte size")},
          {"ARRAY[INT](0)", v, error("Specify either an element bound or a positive byte size")},
          {"ARRAY[INT, 0]", v, error("Collection bound must be positive")},
          {"ARRAY[INT, x]", v, error("Invalid collection bound")},
          {"ARRAY[INT, 4294967296]", v, error("Invalid collection bound")},
          {"ARRAY<INT>", v, array(kBigInt)},
          {"SET[VARCHAR(10)]", v,
           "Vertica { vertica_type: Set { element_type: " + varchar("10") + ", bound: none } }"},
          {"INTERVAL DAY TO SECOND(3)", v,
           "Vertica { vertica_type: Interval { precision: none, year_month: false, unit: \"DAY\", "
           "end_unit: \"SECOND(3)\" } }"},
          {"INTERVAL(7)", v, error("Interval precision must be between 0 and 6")},
          {"INTERVAL(6) YEAR TO MONTH", v,
           "Vertica { vertica_type: Interval { precision: 6, year_month: false, unit: \"YEAR\", "
           "end_unit: \"MONTH\" } }"},
          {"INTERVAL HOUR TO DAY", v, error("Invalid interval end unit")},
          {"INTERVALYM", v,
           "Vertica { vertica_type: Interval { precision: none, year_month: true, unit: none, "
           "end_unit: none } }"},
          {"LONG VARBINARY(1000)", v, "Vertica { vertica_type: LongVarBinary { length: 1000 } }"},
          {"LONG", v, custom("LONG")},
          {"ROW(a INT, \"B\" VARCHAR)", v,
           "Vertica { vertica_type: Row { fields: [StructField { name: \"a\", data_type: " + kBigInt +
               ", options: [], comment: none }, StructField { name: \"\"B\"\", data_type: " +
               varchar("none") + ", options: [], comment: none }] } }"},
          {"ARRAY[INT", v, error("Expected RBracket, got end of input ('') near [ARRAY[INT]")},
          {"INTERVAL DAY TO", v, error("Unexpected end of input")},
      },
      Entry::General);
}

// HANA types carry a canonical name and a list of numbers, and the limits are checked while
// reading. The rows come in pairs around a limit, so that moving it by one breaks a test.
TEST(DataTypeGeneral, HanaTypes) {
  const auto h = some(D::Hana);
  // Builds the expected text for a HANA type; `params` is the already joined list, for example
  // "38, 38", or empty for a type without parameters.
  auto hana = [](std::string_view name, std::string_view params) {
    return "Hana { hana_type: HanaDataType { name: \"" + std::string(name) + "\", parameters: [" +
           std::string(params) + "] } }";
  };
  // VARCHAR accepts 5000 but neither 5001 nor 0, FLOAT accepts 53 but not 54, and a DECIMAL scale
  // may equal the precision (38, 38) but not exceed it (10, 11). Messages use the canonical name,
  // so `integer(10)` complains about INT. The same `varchar(5001)` is fine in Generic, which shows
  // that the limits belong to the dialect. An array suffix wraps the finished HANA type.
  run_cases(
      {
          {"varchar(5000)", h, hana("VARCHAR", "5000")},
          {"varchar(5001)", h, error("Invalid HANA VARCHAR type parameters")},
          {"varchar(0)", h, error("Invalid HANA VARCHAR type parameters")},
          {"varchar", h, hana("VARCHAR", "")},
          {"decimal(38, 38)", h, hana("DECIMAL", "38, 38")},
          {"decimal(10, 11)", h, error("Invalid HANA DECIMAL type parameters")},
          {"decimal(39)", h, error("Invalid HANA DECIMAL type parameters")},
          {"dec(5, 2)", h, hana("DECIMAL", "5, 2")},
          {"float(53)", h, hana("FLOAT", "53")},
          {"float(54)", h, error("Invalid HANA FLOAT type parameters")},
          {"float(0)", h, error("Invalid HANA FLOAT type parameters")},
          {"alphanum(127)", h, hana("ALPHANUM", "127")},
          {"alphanum(128)", h, error("Invalid HANA ALPHANUM type parameters")},
          {"st_point(4326)", h, hana("ST_POINT", "4326")},
          {"st_point(1, 2)", h, error("Invalid HANA ST_POINT type parameters")},
          {"integer(10)", h, error("Invalid HANA INT type parameters")},
          {"timestamp(7)", h, error("Invalid HANA TIMESTAMP type parameters")},
          {"longdate", h, hana("TIMESTAMP", "")},
          {"varchar(1.5)", h, error("Expected a non-negative integer HANA type parameter")},
          {"varchar(-1)", h, error("Expected Number, got Dash ('-') near [varchar(-1)]")},
          {"varchar()", h, error("Expected Number, got RParen (')') near [varchar()]")},
          {"varchar(4294967296)", h, error("Expected a non-negative integer HANA type parameter")},
          {"daydate", h, "Date"},
          {"varchar(5001)", some(D::Generic), varchar("5001")},
          {"dec(10, 2)", some(D::Generic), custom("dec(10, 2)")},
          {"varchar(10)[]", h, array(hana("VARCHAR", "10"))},
      },
      Entry::General);
}

// Oracle types get their own variant with separate range messages. Forms it does not cover, such
// as `interval hour`, still produce the general Interval type.
TEST(DataTypeGeneral, OracleTypes) {
  const auto o = some(D::Oracle);
  auto ora = [](const std::string& inner) { return "Oracle { oracle_type: " + inner + " }"; };
  // `number(*)` equals plain `number`, and `number(*, 2)` has a scale without a precision. The
  // scale runs from -84 to 127 and has two failures: 128 is outside that range, while 3000000000
  // does not even fit a signed 32-bit integer and is reported as out of range. Once `with time` or
  // `interval year to` has begun, the remaining words are required. A CHAR or BYTE unit is
  // accepted for `varchar2` but not for `nvarchar2`.
  run_cases(
      {
          {"number", o, ora("Number { precision: none, scale: none }")},
          {"number(*)", o, ora("Number { precision: none, scale: none }")},
          {"number(*, 2)", o, ora("Number { precision: none, scale: 2 }")},
          {"number(38, -84)", o, ora("Number { precision: 38, scale: -84 }")},
          {"number(1, 127)", o, ora("Number { precision: 1, scale: 127 }")},
          {"number(39)", o, error("Oracle NUMBER precision must be between 1 and 38")},
          {"number(10, 128)", o, error("Oracle NUMBER scale must be between -84 and 127")},
          {"number(10, 3000000000)", o, error("Oracle NUMBER scale is out of range")},
          {"float(126)", o, ora("Float { precision: 126 }")},
          {"float(127)", o, error("Oracle FLOAT precision must be between 1 and 126")},
          {"float(-1)", o, error("Oracle FLOAT precision must be non-negative")},
          {"raw(0)", o, error("Oracle RAW length must be between 1 and 4294967295")},
          {"raw", o, ora("Raw { length: none }")},
          {"timestamp(9) with local time zone", o,
           ora("Timestamp { precision: 9, timezone: WithLocalTimeZone }")},
          {"timestamp with time", o, error("Expected TIME ZONE")},
          {"timestamp with local zone", o, error("Expected LOCAL TIME ZONE")},
          {"timestamp(10)", o, error("Oracle TIMESTAMP precision must be between 0 and 9")},
          {"interval year(2) to month", o, ora("IntervalYearToMonth { year_precision: 2 }")},
          {"interval year to day", o, error("Expected TO MONTH")},
          {"interval day(3) to second(6)", o,
           ora("IntervalDayToSecond { day_precision: 3, fractional_seconds_precision: 6 }")},
          {"interval day to minute", o, error("Expected TO SECOND")},
          {"interval hour", o, "Interval { unit: \"HOUR\", to: none }"},
          {"long raw", o, ora("Long { raw: true }")},
          {"nclob", o, ora("Clob { national: true }")},
          {"varchar2(100 char)", o, ora("Character { kind: VarChar, length: 100, semantics: Char }")},
          {"VARCHAR2(10 BYTE)", o, ora("Character { kind: VarChar, length: 10, semantics: Byte }")},
          {"VARCHAR2(10)", o, ora("Character { kind: VarChar, length: 10, semantics: none }")},
          {"NVARCHAR2(10 CHAR)", o, error("Expected RParen, got Var ('CHAR') near [NVARCHAR2(10 CHAR)]")},
          {"VARCHAR2(0)", o, error("Oracle character length must be between 1 and 4294967295")},
          {"number(10, 2)", some(D::PostgreSQL), custom("NUMBER(10, 2)")},
      },
      Entry::General);
}

// Lengths, precisions, dimensions and SRIDs must fit 32 bits: a value outside
// 0..4294967295 is refused, never stored as its low 32 bits.
TEST(DataTypeGeneral, ParametersOutOfRangeAreRefused) {
  const auto g = some(D::Generic);
  // The value is 2^32 + 1, so keeping just its low 32 bits would give a harmless-looking 1. That
  // makes it a better probe than an arbitrary large number.
  const std::string too_big = error("Data type parameter must be between 0 and 4294967295, got 4294967297");
  const std::string negative = error("Data type parameter must be between 0 and 4294967295, got -1");
  // The first row holds the largest value that must still work. In the refused rows with a rest of
  // `)`, the number has already been consumed when the error is raised. `geography(-1)` and `int
  // array[-1]` differ: a minus cannot start a parameter there, so the read stops at the dash and
  // the message is about that token.
  run_cases(
      {
          {"varchar(4294967295)", g, varchar("4294967295")},
          {"varchar(4294967297)", g, too_big, ")"},
          {"varchar(-1)", g, negative, ")"},
          {"int(4294967297)", g, too_big, ")"},
          {"decimal(10, 4294967297)", g, too_big, ")"},
          {"timestamp(-1)", g, negative, ")"},
          {"nchar(4294967297)", g, too_big, ")"},
          {"text(4294967297)", g, too_big, ")"},
          {"vector(4294967297)", g, too_big, ")"},
          {"point srid 4294967297", g, too_big},
          {"geometry(point, 4294967297)", g, too_big, ")"},
          {"geography(-1)", g, error("Expected identifier, got Dash"), "- 1 )"},
          {"national character varying(4294967297)", g, too_big, ")"},
          {"int[4294967297]", some(D::PostgreSQL), too_big, "]"},
          {"int array[-1]", some(D::PostgreSQL),
           error("Expected RBracket, got Dash ('-') near [int array[-1]]"), "- 1 ]"},
          // Numbers that only become part of a type's name keep their value.
          {"timestamp_ltz(4294967297)", g, custom("TIMESTAMPLTZ(4294967297)")},
          {"long varbinary(-1)", g, custom("LONG VARBINARY(-1)")},
      },
      Entry::General);
  // The error points at the number.
  const Outcome out = read("varchar(4294967297)", g);
  EXPECT_EQ(out.error.kind, ErrorKind::Parse);
  // `varchar(` fills offsets 0 to 7, so the ten digits begin at 8. The end offset is exclusive: 8
  // + 10 = 18.
  EXPECT_EQ(out.error.start, 8u);
  EXPECT_EQ(out.error.end, 18u);
}

// Input that the reader would otherwise swallow without a trace is refused
// or left for the caller.
TEST(DataTypeGeneral, NothingIsDroppedSilently) {
  const auto g = some(D::Generic);
  // `large` means something only when `object` follows, and `character` only when `set` follows;
  // otherwise the word has to be handed back unread, not consumed along with the type. The other
  // two rows have nowhere to put the input: an interval has no end unit to store after a dangling
  // TO, and a union field holds just a name and a type.
  run_cases(
      {
          {"interval day to )", g, error("Expected interval unit after TO"), ")"},
          {"char large", g, "Char { length: none }", "large"},
          {"binary large", g, "Binary { length: none }", "large"},
          {"char character", g, "Char { length: none }", "character"},
          {"union(a int comment 'x')", g, error("UNION members cannot have COMMENT or OPTIONS"), ")"},
      },
      Entry::General);
}

// ============================================================ expression entry

TEST(DataTypeExpression, KeywordTypesAndNames) {
  // Many inputs repeat those of the general entry on purpose, because the two readers do not
  // always agree and a change to one must not quietly move the other.
  const auto g = some(D::Generic);
  // Differences from the general entry: `INT()` is an error here, an unknown name such as `mytype`
  // is put in upper case for Generic, and `NCHAR VARYING` gives the custom name NVARCHAR instead
  // of a VarChar. A qualified name keeps its spelling. A quoted `"int"` is still read as the
  // keyword type, while a quoted unknown name keeps its quotes. Array brackets are read for DuckDB
  // but left unread for Generic.
  run_cases(
      {
          {"varchar(10)", g, varchar("10")},
          {"nvarchar(10)", g, custom("NVARCHAR(10)")},
          {"VARCHAR()", g, varchar("none")},
          {"varchar(max)", g, custom("VARCHAR(MAX)")},
          {"CHARACTER VARYING(20)", g, varchar("20")},
          {"NCHAR VARYING", g, custom("NVARCHAR")},
          {"NCHAR(3)", g, custom("NCHAR(3)")},
          {"BPCHAR(3)", g, "Char { length: 3 }"},
          {"CHAR CHARACTER SET latin1", g, "CharacterSet { name: \"latin1\" }"},
          {"TIMESTAMP(3) WITH TIME ZONE", g, "Timestamp { precision: 3, timezone: true }"},
          {"TIMESTAMP(3) WITH LOCAL TIME ZONE", g, custom("TIMESTAMPLTZ(3)")},
          {"TIMESTAMP WITH LOCAL TIME ZONE", g, custom("TIMESTAMPLTZ")},
          {"timestamp_ntz(6)", g, custom("TIMESTAMPNTZ(6)")},
          {"INTEGER(5)", g, "Int { length: 5, integer_spelling: true }"},
          {"INT", g, kInt},
          {"INT()", g, error("Expected number")},
          {"REAL", g, "Float { precision: none, scale: none, real_spelling: true }"},
          {"NUMBER(10, 2)", g, "Decimal { precision: 10, scale: 2 }"},
          {"VARBINARY(MAX)", g, custom("VARBINARY(MAX)")},
          {"ARRAY<INT>", g, array(kInt)},
          {"ARRAY(INT)", g, array(kInt)},
          {"ARRAY", g, custom("ARRAY")},
          {"MAP<INT, ARRAY<INT>>", g, "Map { key_type: " + kInt + ", value_type: " + array(kInt) + " }"},
          {"MAP(INT, TEXT)", g, "Map { key_type: " + kInt + ", value_type: Text }"},
          {"MAP[INT => TEXT]", g, "Map { key_type: " + kInt + ", value_type: Text }"},
          {"VECTOR(3, F32)", g,
           "Vector { element_type: Float { precision: none, scale: none, real_spelling: false }, "
           "dimension: 3 }"},
          {"VECTOR(3)", g, "Vector { element_type: none, dimension: 3 }"},
          {"VECTOR(3, Q4)", g, "Vector { element_type: " + custom("Q4") + ", dimension: 3 }"},
          {"NULLABLE(INT)", g, "Nullable { inner: " + kInt + " }"},
          {"SIGNED INTEGER", g, custom("SIGNED")},
          {"\"int\"", g, kInt},
          {"\"MyType\"", g, custom("\"MyType\"")},
          {"mytype", g, custom("MYTYPE")},
          {"my_schema.MyType", g, custom("my_schema.MyType")},
          {"bit", g, "Bit { length: none }"},
          {"text", g, kText},
          {"uhugeint", g, "UInt128"},
          {"LARGEINT", some(D::StarRocks), "Int128"},
          {"LARGEINT", g, custom("LARGEINT")},
          {"FixedString(16)", some(D::ClickHouse), custom("FIXEDSTRING(16)")},
          {"JSON(max_dynamic_paths = 10)", some(D::ClickHouse), custom("JSON(max_dynamic_paths = 10)")},
          {"INT LIST LIST", some(D::Materialize),
           "List { element_type: List { element_type: " + kInt + " } }"},
          {"INT[2]", some(D::DuckDB), array(kInt, "2")},
          {"INT[]", g, kInt, "[ ]"},
          {"INTERVAL DAY TO SECOND", g, "Interval { unit: \"DAY\", to: \"SECOND\" }"},
          {"INTERVAL )", g, "Interval { unit: none, to: none }", ")"},
          {"INTERVAL DAY TO )", g, error("Expected interval unit after TO"), ")"},
          {"number(5)", some(D::Oracle), "Oracle { oracle_type: Number { precision: 5, scale: none } }"},
          {"int", some(D::Vertica), kBigInt},
          {"varchar(4294967297)", g,
           error("Data type parameter must be between 0 and 4294967295, got 4294967297"), ")"},
      },
      Entry::Expression);
  // Without a dialect an unknown name keeps the spelling of the input.
  EXPECT_EQ(read("MyType", std::nullopt, Entry::Expression).text, custom("MyType"));
}

TEST(DataTypeExpression, StructFields) {
  const auto g = some(D::Generic);
  // The comment argument must bring its own quotes, as in "\"x\"", because a missing comment is
  // printed as the bare word none.
  auto field = [](std::string_view name, const std::string& type, std::string_view comment = "none") {
    return "StructField { name: \"" + std::string(name) + "\", data_type: " + type +
           ", options: [], comment: " + std::string(comment) + " }";
  };
  // `nested` is true for fields written in parentheses and false for fields in angle brackets.
  auto fields = [](const std::string& list, bool nested) {
    return "Struct { fields: [" + list + "], nested: " + (nested ? "true" : "false") + " }";
  };
  // A field without a name gets an empty one, so `STRUCT<INT, STRING>` has two fields called "".
  // The reader has to look past the first word to decide: in `a ARRAY<INT>` the `a` is a name,
  // while in `ARRAY<INT>` the first word is already the type. STRING becomes a String type after a
  // field name but Text when it stands alone. Both `<>` and `< >` give an empty list.
  run_cases(
      {
          {"STRUCT<a INT, b STRING>", g,
           fields(field("a", kInt) + ", " + field("b", "String { length: none }"), false)},
          {"STRUCT<a: INT>", g, fields(field("a", kInt), false)},
          {"STRUCT<INT, STRING>", g, fields(field("", kInt) + ", " + field("", kText), false)},
          {"STRUCT<>", g, fields("", false)},
          {"STRUCT< >", g, fields("", false)},
          {"STRUCT<a ARRAY<INT>>", g, fields(field("a", array(kInt)), false)},
          {"STRUCT<ARRAY<INT>>", g, fields(field("", array(kInt)), false)},
          {"STRUCT<\"a\"\"b\" INT>", g, fields(field("\"a\"\"b\"", kInt), false)},
          {"STRUCT<a INT COMMENT 'x'>", g, fields(field("a", kInt, "\"x\""), false)},
          {"STRUCT(a INT)", g, fields(field("a", kInt), true)},
          {"ROW(a INT)", g, fields(field("a", kInt), true)},
          {"ARRAY<STRUCT<a INT>>", g, array(fields(field("a", kInt), false))},
          {"STRUCT<a STRUCT<b INT>>", g, fields(field("a", fields(field("b", kInt), false)), false)},
          {"STRUCT<a INT", g, error("Expected Gt, got end of input")},
      },
      Entry::Expression);
}

// ============================================================ shared operations

TEST(DataTypeShared, ClosingAngleSplitsShiftToken) {
  Parser p = make_parser(">> x", some(D::Generic));
  // The test makes sense only if the tokenizer joins the two characters into one token, so it
  // stops here if that ever changes.
  ASSERT_EQ(p.tokens[0].token_type, tarnwick::TokenType::GtGt);
  // Plants an entry so that the check after the split can show the list was emptied. The split
  // changes the token at position 0 without moving the position, so what was noted under a
  // position may no longer describe the tokens.
  p.rejected_if_positions.push_back(7);
  auto first = tarnwick::expect_closing_angle(p);
  ASSERT_TRUE(first.ok());
  EXPECT_EQ(first->token_type, tarnwick::TokenType::Gt);
  EXPECT_EQ(first->text(), ">");
  EXPECT_EQ(first->span.start, 0u);
  EXPECT_EQ(first->span.end, 1u);
  // The first call hands out a `>` covering offsets 0 to 1 but does not advance. The token in the
  // list is rewritten to the other half, offsets 1 to 2, and waits there for the enclosing type.
  // Advancing here would make `array<array<text>>` lose its outer bracket.
  EXPECT_EQ(p.position, 0u);
  EXPECT_TRUE(p.rejected_if_positions.empty());
  EXPECT_EQ(p.tokens[0].token_type, tarnwick::TokenType::Gt);
  EXPECT_EQ(p.tokens[0].span.start, 1u);
  EXPECT_EQ(p.tokens[0].span.end, 2u);
  // What is left is an ordinary `>`, so this call consumes it and the position moves to 1.
  auto second = tarnwick::expect_closing_angle(p);
  ASSERT_TRUE(second.ok());
  EXPECT_EQ(p.position, 1u);
  // The third call meets `x` and has to fail without splitting anything.
  auto third = tarnwick::expect_closing_angle(p);
  ASSERT_FALSE(third.ok());
  EXPECT_EQ(third.error().message, "Expected Gt, got Var");
}

// The reader starts just after an opening parenthesis and returns the argument text up to the
// matching close, without interpreting it.
TEST(DataTypeShared, RawTypeArguments) {
  struct RawCase {
    std::string sql;
    std::string text;
    std::string rest;
  };
  // The unmatched `)` ends the text and is left for the caller, while the pair in `f(x, y)` is
  // balanced and kept. A doubled quote comes back doubled, so `'it''s'` survives the trip through
  // the tokens. In the last row the input ends inside an open parenthesis; that is still a
  // success, and noticing the missing `)` is up to the caller.
  const std::vector<RawCase> cases = {
      {"3, 'it''s')", "3, 'it''s'", ")"},
      {"f(x, y))", "f(x, y)", ")"},
      {"a = -1 + b.c, \"q\")", "a = -1 + b.c, \"q\"", ")"},
      {"String, UInt8)", "String, UInt8", ")"},
      {"x, (y", "x, (y", ""},
  };
  for (const RawCase& c : cases) {
    Parser p = make_parser(c.sql, some(D::ClickHouse));
    auto text = tarnwick::read_raw_type_arguments(p);
    ASSERT_TRUE(text.ok()) << c.sql;
    EXPECT_EQ(*text, c.text) << c.sql;
    std::string rest;
    // Joined without blanks, unlike in read, so an expected rest in this table must be written
    // without separators.
    for (std::size_t i = p.position; i < p.tokens.size(); ++i) rest += p.tokens[i].text();
    EXPECT_EQ(rest, c.rest) << c.sql;
  }
}

TEST(DataTypeShared, NormalizeSkipKeywords) {
  // The word is put in upper case only at the start of an item and when a blank follows it.
  // `skipper` is a longer word, and in `x skip y` the word is not at the start, so both stay as
  // they are.
  EXPECT_EQ(tarnwick::normalize_skip_keywords("skip a, Skip b.c, skipper, x skip y"),
            "SKIP a, SKIP b.c, skipper, x skip y");
  // Nothing follows the word here, so it is taken as a plain name and keeps its case.
  EXPECT_EQ(tarnwick::normalize_skip_keywords("skip"), "skip");
  EXPECT_EQ(tarnwick::normalize_skip_keywords(""), "");
  // Items are separated by a comma and a blank. Without the blank, `a,skip b` is one item that
  // starts with `a`, so it is left unchanged.
  EXPECT_EQ(tarnwick::normalize_skip_keywords("a,skip b"), "a,skip b");
}

TEST(DataTypeShared, WordTables) {
  // The text is empty because these lookups get their word as an argument; the parser is there to
  // supply the dialect.
  const Parser g = make_parser("", some(D::Generic));
  const Parser s = make_parser("", some(D::StarRocks));
  // The word table is separate from the full readers and answers differently for some names:
  // `string` gives Text here but String in the general entry, and `nvarchar` gives VarChar here
  // but a custom name there.
  EXPECT_EQ(tarnwick::data_type_debug_text(tarnwick::data_type_for_word(g, "string")), kText);
  EXPECT_EQ(tarnwick::data_type_debug_text(tarnwick::data_type_for_word(g, "MyType")), custom("MyType"));
  EXPECT_EQ(tarnwick::data_type_debug_text(tarnwick::data_type_for_word(g, "")), custom(""));
  EXPECT_EQ(tarnwick::data_type_debug_text(tarnwick::data_type_for_word(g, "nvarchar")), varchar("none"));
  EXPECT_EQ(tarnwick::data_type_debug_text(tarnwick::data_type_for_word(g, "timetz")),
            "Time { precision: none, timezone: true }");
  // `LargeInt` counts as a 128-bit integer for StarRocks and not for Generic, while `hugeint`
  // counts in Generic too. The comparison ignores letter case.
  EXPECT_TRUE(tarnwick::is_int128_type_name(s, "LargeInt"));
  EXPECT_FALSE(tarnwick::is_int128_type_name(g, "LargeInt"));
  EXPECT_TRUE(tarnwick::is_int128_type_name(g, "hugeint"));
  EXPECT_EQ(tarnwick::data_type_debug_text(*tarnwick::unsigned_type_for_name("ubigint")), "UInt64");
  // An unknown width gives an empty optional, so callers have to test the result before
  // dereferencing it as the line above does.
  EXPECT_FALSE(tarnwick::unsigned_type_for_name("uint256").has_value());
  // Looks at the parser's current token and ignores what follows it, so the `(3)` makes no
  // difference. `point` is refused although the general entry can read it as a type, and an empty
  // token list gives false.
  EXPECT_TRUE(tarnwick::is_type_name_token(make_parser("varchar2(3)", some(D::Generic))));
  EXPECT_TRUE(tarnwick::is_type_name_token(make_parser("uint16", some(D::Generic))));
  EXPECT_FALSE(tarnwick::is_type_name_token(make_parser("point", some(D::Generic))));
  EXPECT_FALSE(tarnwick::is_type_name_token(make_parser("", some(D::Generic))));
}

// Type names are recognised in any letter case; the longest names (nine
// letters) still count, and a longer word that starts with a type name does not.
TEST(DataTypeShared, TypeNameTokenLengthsAndCase) {
  // The rows sit on both sides of the length limits: a single letter, names of nine letters, the
  // same names with one more character, and a word far longer than any type name.
  const struct {
    const char* sql;
    bool type_name;
  } cases[] = {
      {"TimeStamp", true},   {"VARBINARY", true},
      {"usmallint", true},   {"UHugeInt", true},
      {"int", true},         {"timestamps", false},
      {"varbinary2", false}, {"usmallints", false},
      {"i", false},          {"customer_identifier_column", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(tarnwick::is_type_name_token(make_parser(c.sql, some(D::Generic))), c.type_name) << c.sql;
  }
  EXPECT_TRUE(tarnwick::unsigned_type_for_name("UInt128").has_value());
  // One digit more than a known name must not match, which rules out comparing just the beginning
  // of the word.
  EXPECT_FALSE(tarnwick::unsigned_type_for_name("uint1280").has_value());
}

// ============================================================ type text

TEST(DataTypeText, Renderers) {
  using tarnwick::data_type_plain_text;
  using tarnwick::data_type_text;
  using O = tarnwick::ast::OracleDataType;
  // The second member is the spelling flag: the same integer type prints as INTEGER when it is
  // true and as INT by default, so the word used in the input can be given back.
  EXPECT_EQ(data_type_text(DataType::Int{11, true}), "INTEGER(11)");
  EXPECT_EQ(data_type_text(DataType::Int{}), "INT");
  EXPECT_EQ(data_type_text(DataType::Decimal{10, 2}), "DECIMAL(10, 2)");
  EXPECT_EQ(data_type_text(DataType::Decimal{10, std::nullopt}), "DECIMAL(10)");
  // A scale has no place to stand without a precision, so it is dropped and the bare name remains.
  EXPECT_EQ(data_type_text(DataType::Decimal{std::nullopt, 2}), "DECIMAL");
  // The two renderers treat the zone differently: data_type_text puts it into the name as
  // TIMESTAMPTZ, while data_type_plain_text leaves it out. The plain form therefore cannot tell
  // the two timestamps apart.
  EXPECT_EQ(data_type_text(DataType::Timestamp{3, true}), "TIMESTAMPTZ(3)");
  EXPECT_EQ(data_type_plain_text(DataType::Timestamp{3, true}), "TIMESTAMP(3)");
  tarnwick::ast::HanaDataType hana;
  hana.name = "DECIMAL";
  hana.parameters = {10, 2};
  EXPECT_EQ(data_type_text(DataType::Hana{hana}), "DECIMAL(10, 2)");
  // With an empty parameter list the parentheses must go as well; `DECIMAL()` would be wrong.
  hana.parameters.clear();
  EXPECT_EQ(data_type_text(DataType::Hana{hana}), "DECIMAL");
  // Three levels with a dimension of 4 on the array. data_type_text recurses into the element but
  // does not print the dimension.
  const DataType nested = DataType::Array{DataType{DataType::Nullable{DataType{DataType::Text{}}}}, 4};
  EXPECT_EQ(data_type_text(nested), "ARRAY(Nullable(TEXT))");
  // Just the first six characters are compared, which is enough to show that the plain form does
  // not use the `ARRAY(` notation.
  EXPECT_EQ(data_type_plain_text(nested).substr(0, 6), "Array ");
  EXPECT_EQ(data_type_text(DataType::Custom{"VARCHAR(MAX)"}), "VARCHAR(MAX)");
  EXPECT_EQ(data_type_plain_text(DataType::Custom{"VARCHAR(MAX)"}), "VARCHAR(MAX)");
  // Letter case differs by renderer and by type: Blob and BLOB here, while JsonB keeps its mixed
  // case even in the plain form. Callers that compare these texts depend on the exact case.
  EXPECT_EQ(data_type_text(DataType::Blob{}), "Blob");
  EXPECT_EQ(data_type_plain_text(DataType::Blob{}), "BLOB");
  EXPECT_EQ(data_type_plain_text(DataType::Uuid{}), "UUID");
  EXPECT_EQ(data_type_plain_text(DataType::JsonB{}), "JsonB");
  // Zero is the edge case of digit-by-digit conversion, since a loop that stops at zero would
  // print nothing. 1000 checks that trailing zeros are kept, and 4294967295 is the largest 32-bit
  // value, with ten digits.
  EXPECT_EQ(tarnwick::u32_decimal_text(0), "0");
  EXPECT_EQ(tarnwick::u32_decimal_text(7), "7");
  EXPECT_EQ(tarnwick::u32_decimal_text(1000), "1000");
  EXPECT_EQ(tarnwick::u32_decimal_text(4294967295u), "4294967295");
  EXPECT_EQ(tarnwick::star_text(), "*");

  using tarnwick::oracle_data_type_text;
  EXPECT_EQ(oracle_data_type_text(O::Character{tarnwick::ast::OracleCharacterKind::VarChar, 10,
                                               tarnwick::ast::OracleLengthSemantics::Byte}),
            "VARCHAR2(10 BYTE)");
  EXPECT_EQ(oracle_data_type_text(O::Character{tarnwick::ast::OracleCharacterKind::NChar, 5, std::nullopt}),
            "NCHAR(5)");
  // A scale without a precision is written with a star in front, the same notation that the Oracle
  // reader accepts in `number(*, 2)`. With neither value set, the parentheses disappear.
  EXPECT_EQ(oracle_data_type_text(O::Number{std::nullopt, -2}), "NUMBER(*, -2)");
  EXPECT_EQ(oracle_data_type_text(O::Number{}), "NUMBER");
  EXPECT_EQ(oracle_data_type_text(O::Number{10, std::nullopt}), "NUMBER(10)");
  EXPECT_EQ(oracle_data_type_text(O::Timestamp{6, tarnwick::ast::OracleTimeZoneKind::WithLocalTimeZone}),
            "TIMESTAMP(6) WITH LOCAL TIME ZONE");
  // The two precisions are independent: an absent day precision prints nothing after DAY, while
  // the 3 for fractional seconds still goes after SECOND.
  EXPECT_EQ(oracle_data_type_text(O::IntervalDayToSecond{std::nullopt, 3}), "INTERVAL DAY TO SECOND(3)");
  EXPECT_EQ(oracle_data_type_text(O::IntervalYearToMonth{2}), "INTERVAL YEAR(2) TO MONTH");
  EXPECT_EQ(oracle_data_type_text(O::Long{true}), "LONG RAW");
  EXPECT_EQ(oracle_data_type_text(O::Clob{true}), "NCLOB");
}

// ============================================================ stand-alone entry

TEST(DataTypeStandalone, LibraryEntry) {
  // Reduces a stand-alone read to one string, with the same "error: " prefix that the tables use.
  // There is no rest to report, since this entry has to consume the whole text.
  auto text = [](std::string_view sql, DialectType d) {
    auto r = tarnwick::parse_data_type(sql, d);
    return r.ok() ? tarnwick::data_type_debug_text(*r) : error(r.error().message);
  };
  EXPECT_EQ(text("INT", D::Generic), kInt);
  // One trailing semicolon is tolerated; other leftovers are errors, even when a complete type
  // came first.
  EXPECT_EQ(text("INT;", D::Generic), kInt);
  // The table tests would report the 5 as unread and still succeed. Here nobody is left to read
  // it, so it becomes an error that names the token.
  EXPECT_EQ(text("INT 5", D::Generic), error("Unexpected token after data type: 5"));
  EXPECT_EQ(text("INT extra", D::Generic), error("Unexpected token after data type: extra"));
  EXPECT_EQ(text("", D::Generic), error("Unexpected end of input"));
  EXPECT_EQ(text("timestamp(6) with local time zone", D::Generic), custom("TIMESTAMPLTZ(6)"));
  EXPECT_EQ(text("varchar(5001)", D::Hana), error("Invalid HANA VARCHAR type parameters"));
  EXPECT_EQ(text("number(39)", D::Oracle), error("Oracle NUMBER precision must be between 1 and 38"));
  EXPECT_EQ(text("INT[3][4]", D::PostgreSQL), array(array(kInt, "3"), "4"));
  EXPECT_EQ(text("varchar(10))", D::Generic), error("Unexpected token after data type: )"));
  EXPECT_EQ(text("map(int, int", D::Generic),
            error("Expected RParen, got end of input ('') near [int, int]"));
  // The `>>` is split to close the struct, and the half that remains is what the message reports:
  // one `>`, not two.
  EXPECT_EQ(text("struct<a int>>", D::Generic), error("Unexpected token after data type: >"));
  ComplexityGuardOptions small;
  // `INT` has three bytes, one more than this limit, so the message shows the value 3 against the
  // limit 2. The input is valid otherwise, which leaves the guard as the only reason to fail.
  small.max_input_bytes = 2;
  auto big = tarnwick::parse_data_type("INT", D::Generic, small);
  ASSERT_FALSE(big.ok());
  EXPECT_EQ(big.error().message, "E_GUARD_INPUT_TOO_LARGE: value 3 exceeds configured limit 2");
}

// ============================================================ bad input never crashes

std::string repeat(std::string_view s, std::size_t n) {
  std::string out;
  // Reserves the full size up front, so building the long inputs takes one allocation instead of
  // growing step by step.
  out.reserve(s.size() * n);
  for (std::size_t i = 0; i < n; ++i) out += s;
  return out;
}

// Counts how many arrays enclose the innermost element. It follows pointers in a loop and does not
// recurse, so the count itself needs no extra stack at 10,000 levels. For `array<array<int>>` the
// loop runs twice and stops at the int.
std::size_t array_depth(const DataType& t) {
  std::size_t depth = 0;
  const DataType* cur = &t;
  while (const auto* a = cur->get_if<DataType::Array>()) {
    ++depth;
    // Dereferences the element holder and takes the address of the type inside, so nothing is
    // copied. The pointer is valid as long as `t` is alive.
    cur = &*a->element_type;
  }
  return depth;
}

// Nested 10,000 deep: the depth guard stops the reader with its error, and
// with the guard switched off the reader (and text, copy, comparison and
// destruction of the result) runs on fresh stack segments.
TEST(DataTypeDeep, TenThousandLevels) {
  constexpr std::size_t kDepth = 10000;
  struct DeepCase {
    std::string sql;
    Entry entry;
  };
  // The forms take different routes through the readers: angles and parentheses, the value side of
  // a map, a named struct field, and both entries. Each route has to count its own depth, so a new
  // nested form deserves a row here.
  const std::vector<DeepCase> cases = {
      {repeat("array<", kDepth) + "int" + repeat(">", kDepth), Entry::General},
      {repeat("array(", kDepth) + "int" + repeat(")", kDepth), Entry::General},
      {repeat("nullable(", kDepth) + "int" + repeat(")", kDepth), Entry::General},
      {repeat("map<int, ", kDepth) + "int" + repeat(">", kDepth), Entry::General},
      {repeat("struct<a ", kDepth) + "int" + repeat(">", kDepth), Entry::General},
      {repeat("ARRAY(", kDepth) + "INT" + repeat(")", kDepth), Entry::Expression},
      {repeat("ARRAY<", kDepth) + "INT" + repeat(">", kDepth), Entry::Expression},
  };
  for (const DeepCase& c : cases) {
    {
      // Built with the default limits, so the read has to stop at the first step over the limit:
      // 1025 against 1024.
      Parser p = make_parser(c.sql, some(D::Generic));
      auto r = c.entry == Entry::General ? tarnwick::parse_guarded_data_type(p)
                                         : tarnwick::parse_data_type_spec(p);
      ASSERT_FALSE(r.ok()) << c.sql.substr(0, 20);
      EXPECT_EQ(r.error().message, "E_GUARD_PARSER_DEPTH_EXCEEDED: value 1025 exceeds configured limit 1024")
          << c.sql.substr(0, 20);
      // The count must return to zero on the error path too. A step that is not given back would
      // lower the depth available to later reads that share this guard state.
      EXPECT_EQ(p.guard_state->depth, 0u) << "every depth step is given back";
    }
    {
      // A second parser is needed, because the first one stopped partway through its tokens.
      Parser p = make_parser(c.sql, some(D::Generic), ComplexityGuardOptions::unlimited());
      auto r = c.entry == Entry::General ? tarnwick::parse_guarded_data_type(p)
                                         : tarnwick::parse_data_type_spec(p);
      ASSERT_TRUE(r.ok()) << c.sql.substr(0, 20) << ": " << r.error().message;
      // Checks that all closing brackets were used. In the angle forms they arrive as pairs joined
      // into `>>`, so this also runs the token split thousands of times in a row.
      EXPECT_EQ(p.position, p.tokens.size()) << c.sql.substr(0, 20);
      // The copy, the comparison and the rendering each have to walk all levels, and both values
      // are destroyed at the end of this block, so a plain recursive version of any of these would
      // be at risk here.
      const DataType copy = *r;
      EXPECT_TRUE(copy == *r);
      EXPECT_FALSE(tarnwick::data_type_text(copy).empty());
    }
  }
  Parser p = make_parser(cases[0].sql, some(D::Generic), ComplexityGuardOptions::unlimited());
  auto r = tarnwick::parse_guarded_data_type(p);
  ASSERT_TRUE(r.ok());
  // A successful read alone would not reveal lost levels, so the first input is read again and its
  // arrays are counted.
  EXPECT_EQ(array_depth(*r), kDepth);
}

// 100,000 nested parentheses: the token guard refuses them before the reader
// starts (each `(` after a name counts as a call); with every limit off the reader goes through all of them.
TEST(DataTypeDeep, HundredThousandParentheses) {
  constexpr std::size_t kDepth = 100000;
  const std::string sql = repeat("nullable(", kDepth) + "int" + repeat(")", kDepth);
  // Uses the stand-alone entry with its default limits. The reported value 65 is the first one
  // over the limit of 64, so the check gives up early and does not count all 100,000 levels.
  auto guarded = tarnwick::parse_data_type(sql, D::Generic);
  ASSERT_FALSE(guarded.ok());
  EXPECT_EQ(guarded.error().message,
            "E_GUARD_FUNCTION_NESTING_DEPTH_EXCEEDED: value 65 exceeds configured limit 64");
  auto open = tarnwick::parse_data_type(sql, D::Generic, ComplexityGuardOptions::unlimited());
  ASSERT_TRUE(open.ok()) << open.error().message;
  std::size_t depth = 0;
  // Walks down in a loop through the inner types; `open` owns all of them and must outlive this
  // pointer.
  const DataType* cur = &*open;
  while (const auto* n = cur->get_if<DataType::Nullable>()) {
    ++depth;
    cur = &*n->inner;
  }
  EXPECT_EQ(depth, kDepth);
}

// Every prefix of a few nested type texts is read or refused with a parse
// error; none reads past the end or crashes.
TEST(DataTypeDeep, EveryPrefixEndsCleanly) {
  // The texts combine several features in each line, so that a cut falls inside brackets, between
  // the words of a fixed phrase, after a comma and before a number, for dialects with their own
  // readers.
  const std::vector<std::pair<std::string, DialectType>> texts = {
      {"map<text, array<struct<a int comment 'c', \"b\" varchar(10)>>>", D::Generic},
      {"object(a int not null, b enum('x' = -1)) add fields", D::Generic},
      {"ARRAY[ROW(a NUMERIC(10, 2), b INTERVAL DAY TO SECOND(3)), 10](100)", D::Vertica},
      {"timestamp(6) with local time zone", D::Oracle},
      {"Nullable(LowCardinality(FixedString(16)))", D::ClickHouse},
      {"numeric(10, 2)[3] array[4]", D::PostgreSQL},
  };
  for (const auto& [text, dialect] : texts) {
    // Runs from the empty text to the complete one, both included, so n == text.size() reads the
    // uncut type.
    for (std::size_t n = 0; n <= text.size(); ++n) {
      for (Entry entry : {Entry::General, Entry::Expression}) {
        // make_parser would record a test failure for text that does not tokenize. Here such cuts
        // are expected, so the variant that returns an empty optional is used and the prefix is
        // skipped.
        std::optional<Parser> parser = try_make_parser(text.substr(0, n), dialect);
        if (!parser) continue;  // cut inside a string literal
        Parser& p = *parser;
        auto r = entry == Entry::General ? tarnwick::parse_guarded_data_type(p)
                                         : tarnwick::parse_data_type_spec(p);
        if (!r.ok()) {
          // Success is allowed too, because some prefixes are complete types: `map` alone is read
          // as a custom name. What matters is that a refusal is an ordinary parse error and not
          // one of another kind.
          EXPECT_EQ(r.error().kind, ErrorKind::Parse) << text.substr(0, n);
        }
        // A position equal to the token count means that everything was read; anything above it
        // would mean that the reader advanced past the end.
        EXPECT_LE(p.position, p.tokens.size()) << text.substr(0, n);
      }
    }
  }
}

}  // namespace
