// Schema validation: value classes of expressions, the table index, the
// function catalogue, and whole runs over deep and wide statements.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "dialects/mod.h"
#include "entries/validate_with_schema.h"
#include "schema/value_type_class.h"
#include "support/roundtrip.h"
#include "support/support.h"
#include "validation/function_catalog_index.h"
#include "validation/table_index.h"

namespace tarnwick {
namespace {

using C = ValueTypeClass;
using D = DialectType;

// Checks schema validation from its parts up to whole runs. Expression classes come first, read
// from the form alone through form_class, then the table index and the function catalogue index,
// and last validate_with_schema_core on deep, wide and corpus statements. The table index and the
// deep and wide runs share orders_schema, whose mixed-case names make case folding visible in the
// results.
C form_class(const char* sql) {
  Result<Expression> e = test_support::parse_expr(sql);
  EXPECT_TRUE(e.ok()) << sql;
  return e.ok() ? expression_form_class(*e) : C::Unknown;
}

// A bare column has no class, since no schema is consulted. With a date in a sum the left operand
// decides: DATE + 1 is Date, but 1 + DATE is Integer. A minus before a parenthesised number gives
// Unknown, where plain -2.5 is Numeric.
TEST(ValueClasses, ExpressionForms) {
  struct Case {
    const char* sql;
    C expected;
  };
  const std::vector<Case> cases = {
      {"1e3", C::Numeric},
      {"42", C::Integer},
      {"x'AB'", C::Binary},
      {"DATE '2020-01-01'", C::Date},
      {"'2020-01-01'", C::String},
      {"CAST(x AS BIGINT)", C::Integer},
      {"CAST(x AS STRUCT<a INT>)", C::Struct},
      {"1 + 2", C::Integer},
      {"1 + 2.5", C::Numeric},
      {"DATE '2020-01-01' + 1", C::Date},
      {"1 + DATE '2020-01-01'", C::Integer},
      {"'a' + 1", C::Unknown},
      {"x + 1", C::Unknown},
      {"x", C::Unknown},
      {"-(2.5)", C::Unknown},
      {"-2.5", C::Numeric},
      {"a = b", C::Boolean},
      {"a IS NULL", C::Boolean},
      {"a BETWEEN 1 AND 2", C::Boolean},
      {"a NOT IN (1, 2)", C::Boolean},
      {"EXISTS (SELECT 1)", C::Unknown},
      {"UPPER(x)", C::String},
      {"INTERVAL '1' DAY", C::Interval},
  };
  for (const Case& c : cases) EXPECT_EQ(form_class(c.sql), c.expected) << c.sql;
}

// Unknown gives way to the other class, Integer widens to Numeric and Date to Timestamp. Classes
// with nothing in common, such as Integer and String, give Unknown.
TEST(ValueClasses, CommonClassOfTwoBranches) {
  struct Case {
    C a, b, expected;
  };
  const std::vector<Case> cases = {
      {C::Date, C::Time, C::Date},          {C::Time, C::Interval, C::Time},
      {C::Integer, C::Numeric, C::Numeric}, {C::Integer, C::String, C::Unknown},
      {C::Unknown, C::Json, C::Json},       {C::Date, C::Timestamp, C::Timestamp},
      {C::Date, C::String, C::Unknown},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(common_value_class(c.a, c.b), c.expected) << class_name(c.a) << " " << class_name(c.b);
  }
}

TEST(ValueClasses, QueryOutputClasses) {
  const Expression values = test_support::parse_ok("VALUES (1, 'a'), (2.5, 'b')");
  auto classes = query_output_classes(values, std::nullopt);
  ASSERT_TRUE(classes.has_value());
  // The first row decides: the 2.5 in the second row does not widen the first column to Numeric.
  EXPECT_EQ(*classes, (std::vector<C>{C::Integer, C::String}));
  Expression star = test_support::parse_ok("SELECT * FROM t UNION SELECT 1");
  // The star has no known columns here, so the whole union has no classes, although its right side
  // is a plain literal.
  EXPECT_FALSE(query_output_classes(star, std::nullopt).has_value());
}

ValidationSchema orders_schema() {
  ValidationSchema schema;
  SchemaTable orders;
  orders.name = "Orders";
  orders.schema = "sales";
  orders.aliases = {"o"};
  SchemaColumn id;
  id.name = "ID";
  id.type = "INT";
  orders.columns = {id};
  schema.tables.push_back(orders);
  return schema;
}

TEST(TableIndex, KeysAndResolution) {
  const TableIndex index = build_table_index(orders_schema());
  // One table is reachable by its bare name, its schema-qualified name and its alias, all in lower
  // case.
  for (const char* key : {"orders", "sales.orders", "o"}) EXPECT_TRUE(index.contains(key)) << key;
  EXPECT_EQ(index.at("orders").columns, (std::vector<std::string>{"id"}));
  EXPECT_EQ(resolve_table_key("ORDERS", std::string("Sales"), std::nullopt, index), "sales.orders");
  // The name carries its own qualifier. As x.orders is not in the index, the last part alone is
  // looked up.
  EXPECT_EQ(resolve_table_key("x.orders", std::nullopt, std::nullopt, index), "orders");
  // Nothing is indexed for other, so the bare name decides again.
  EXPECT_EQ(resolve_table_key("orders", std::nullopt, std::string("other"), index), "orders");
  EXPECT_EQ(resolve_table_key("nope", std::nullopt, std::nullopt, index), std::nullopt);
}

TEST(TableIndex, ALaterTableReplacesTheKeyColumnsOfAnEarlierOne) {
  ValidationSchema schema;
  SchemaTable keyed;
  keyed.name = "T";
  keyed.primary_key = {"id"};
  SchemaTable plain;
  plain.name = "t";
  schema.tables = {keyed, plain};
  // Both names fold to the key t. The later table has no key columns, so the entry disappears
  // instead of keeping those of the earlier table.
  EXPECT_FALSE(build_key_column_index(schema).contains("t"));
  schema.tables = {plain, keyed};
  EXPECT_EQ(build_key_column_index(schema).at("t"), (std::set<std::string>{"id"}));
}

FunctionCatalog catalog_of(std::vector<FunctionSpec> functions) {
  FunctionCatalog catalog;
  catalog.functions = std::move(functions);
  return catalog;
}

TEST(FunctionCatalogIndex, Faults) {
  struct Case {
    std::vector<FunctionSpec> functions;
    const char* fault;
  };
  // Each signature is a pair of least and greatest argument count, with nullopt for no upper
  // limit. A name of blanks only counts as empty, even with a valid signature beside it.
  const std::vector<Case> cases = {
      {{{" \t", {{1, std::nullopt}}, std::nullopt}},
       "Catalog functions require a nonempty name and signatures"},
      {{{"f", {}, std::nullopt}}, "Catalog functions require a nonempty name and signatures"},
      {{{"f", {{3, 2}}, std::nullopt}}, "Invalid arity range for 'f'"},
      {{{"F", {{1, 1}}, NameCase::Sensitive}, {"f", {{1, 1}}, NameCase::Insensitive}},
       "Conflicting nameCase for 'f'"},
  };
  for (const Case& c : cases) {
    auto built = FunctionCatalogIndex::build(catalog_of(c.functions), D::Generic);
    // The build returns either an index or the text of the fault. Leaving the test here keeps
    // std::get from throwing when an index came back.
    ASSERT_TRUE(std::holds_alternative<std::string>(built)) << c.fault;
    EXPECT_EQ(std::get<std::string>(built), c.fault);
  }
}

TEST(FunctionCatalogIndex, LookupsByNameCase) {
  auto built =
      FunctionCatalogIndex::build(catalog_of({{"MyFn", {{0, std::nullopt}}, NameCase::Sensitive},
                                              {"Twice", {{1, 1}, {1, 1}, {2, std::nullopt}}, std::nullopt}}),
                                  D::PostgreSQL);
  // A reference into built, which must stay alive for as long as index and the signature lists are
  // used.
  const auto& index = std::get<FunctionCatalogIndex>(built);
  EXPECT_NE(index.signatures_for(D::PostgreSQL, "MyFn", "myfn"), nullptr);
  // The lookup takes the name as written and in lower case. MyFn is case-sensitive, so the written
  // form has to match; Twice names no case rule and is found below as TWICE.
  EXPECT_EQ(index.signatures_for(D::PostgreSQL, "myfn", "myfn"), nullptr);
  const auto* twice = index.signatures_for(D::PostgreSQL, "TWICE", "twice");
  ASSERT_NE(twice, nullptr);
  EXPECT_EQ(twice->size(), 2u);  // the repeated signature is stored once
  // The index was built for PostgreSQL, and a lookup for another dialect finds nothing in it.
  EXPECT_EQ(index.signatures_for(D::MySQL, "Twice", "twice"), nullptr);
}

TEST(FunctionCatalogIndex, ValueForNameFoldsAsciiCaseAndStopsAtTheFirstName) {
  const std::vector<std::string> names = {"a", "id", "ID", "extra"};
  const std::vector<int> values = {1, 2, 3};
  // ID matches id at position 1 first and gives 2; the exact spelling at position 2, with value 3,
  // is never reached.
  EXPECT_EQ(value_for_name("ID", names, values), std::optional<int>(2));
  EXPECT_EQ(value_for_name("A", names, values), std::optional<int>(1));
  EXPECT_EQ(value_for_name("extra", names, values), std::nullopt);  // past the values
  EXPECT_EQ(value_for_name("missing", names, values), std::nullopt);
}

// Fixes the dialect to generic; tests that need another one call validate_with_schema_core
// themselves.
ValidationOutcome validate(const std::string& sql, const ValidationSchema& schema,
                           SchemaValidationOptions options) {
  const std::optional<Dialect> dialect = lookup_dialect("generic");
  return validate_with_schema_core(sql, *dialect, schema, options);
}

TEST(SchemaValidation, DeepExpressionOnASmallStack) {
  std::string sql = "SELECT ";
  for (int i = 0; i < 100000; ++i) sql += "(";
  sql += "a + 1";
  for (int i = 0; i < 100000; ++i) sql += ")";
  sql += " FROM Orders WHERE ";
  for (int i = 0; i < 100000; ++i) sql += "NOT ";
  sql += "TRUE";
  SchemaValidationOptions options;
  // Lifts the complexity limits, so that none of them can end the run before the checks see the
  // nesting.
  options.complexity_guard = ComplexityGuardOptions::unlimited();
  options.check_types = options.check_references = options.semantic = true;
  ValidationOutcome outcome;
  // Only the validation runs on the small stack, where native recursion per level would overflow.
  // The outcome is kept outside, so the assertions run on the normal one.
  test_support::run_on_small_stack([&] { outcome = validate(sql, orders_schema(), options); });
  // Orders has only the column ID, so a is the single finding; the nesting itself must add none.
  ASSERT_EQ(outcome.diagnostics.size(), 1u);
  EXPECT_EQ(outcome.diagnostics[0].message, "Unknown column 'a' in table 'orders'");
}

TEST(SchemaValidation, ManyAliasesBindInOrder) {
  std::string sql = "SELECT ID AS c0";
  // Each projection uses the alias just before it: c1 is c0 + 1, c2 is c1 + 1, up to c1999. Where
  // aliases are not visible, each of these 1999 references is an unknown column, and c0 alone
  // passes.
  for (int i = 1; i < 2000; ++i) sql += ", c" + std::to_string(i - 1) + " + 1 AS c" + std::to_string(i);
  sql += " FROM Orders";
  SchemaValidationOptions options;
  options.check_types = true;
  const std::optional<Dialect> duckdb = lookup_dialect("duckdb");
  const ValidationOutcome outcome = validate_with_schema_core(sql, *duckdb, orders_schema(), options);
  EXPECT_TRUE(outcome.diagnostics.empty());
  const ValidationOutcome generic = validate(sql, orders_schema(), options);
  EXPECT_EQ(generic.diagnostics.size(), 1999u);  // later projections see no alias outside duckdb's family
}

// Every statement of the corpora validates against an empty, lenient schema
// with every check on, and gives the same findings on a second run.
TEST(SchemaValidation, CorporaAgainstAnEmptySchema) {
  const std::filesystem::path data = TW_TEST_DATA_DIR;
  ValidationSchema empty;
  empty.strict = false;
  SchemaValidationOptions options;
  options.check_types = options.check_references = options.semantic = true;
  for (const auto& [file, name] :
       {std::pair{"spider_select.txt", "sqlite"}, std::pair{"gretel_select.txt", "mysql"},
        std::pair{"gretel_insert.txt", "mysql"}, std::pair{"gretel_update.txt", "mysql"},
        std::pair{"gretel_delete.txt", "mysql"}}) {
    const auto statements = test_support::read_lines(data / file);
    // Without a lower bound, an empty or cut-off file would let the loop below pass with little or
    // nothing checked.
    ASSERT_GT(statements.size(), 900u) << file;
    const std::optional<Dialect> dialect = lookup_dialect(name);
    std::size_t clean = 0;
    for (const auto& sql : statements) {
      const ValidationOutcome first = validate_with_schema_core(sql, *dialect, empty, options);
      // The same input again: the findings must agree in content and in order.
      const ValidationOutcome second = validate_with_schema_core(sql, *dialect, empty, options);
      EXPECT_EQ(first.diagnostics, second.diagnostics) << sql;
      if (first.valid) ++clean;
    }
    // Findings are allowed on single statements, but more than half must be valid. For 1001
    // statements that means at least 501.
    EXPECT_GT(clean, statements.size() / 2) << file;
  }
}

}  // namespace
}  // namespace tarnwick
