// Tying a statement's table references to the schema's tables.
#include "validation/referenced_tables.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "parser/parse.h"

namespace tarnwick {
namespace {

// Checks how a table reference becomes lookup keys and how the first key the schema knows is
// recorded. Here table_of parses a SELECT and takes the first table of its FROM, which the tests
// pass to table_lookup_keys or register_table_reference. The latter adds to a ReferencedTables
// that the caller keeps, so the order of calls matters for its names.
ast::TableRef table_of(const char* sql) {
  auto r = parse_one_sql(sql, DialectType::Generic);
  EXPECT_TRUE(r.ok()) << sql;
  return r.ok() ? r->get<Kind::Select>().from->expressions.at(0).get<Kind::Table>() : ast::TableRef{};
}

TEST(ReferencedTables, LookupKeysMostQualifiedFirst) {
  using Keys = std::vector<std::string>;
  EXPECT_EQ(table_lookup_keys(table_of("SELECT 1 FROM Cat.Sales.Orders")),
            (Keys{"cat.sales.orders", "sales.orders", "orders"}));
  EXPECT_EQ(table_lookup_keys(table_of("SELECT 1 FROM Sales.Orders")), (Keys{"sales.orders", "orders"}));
  // The bytes are a capital A with diaeresis in UTF-8 and its small form. Folding therefore
  // reaches beyond ASCII, and applies to quoted names too.
  EXPECT_EQ(table_lookup_keys(table_of("SELECT 1 FROM \"\xC3\x84RGER\"")), (Keys{"\xC3\xA4rger"}));
  // A catalog without a schema is not part of any key.
  ast::TableRef catalog_only;
  catalog_only.name = ast::Identifier{"T", false, {}, {}};
  catalog_only.catalog = ast::Identifier{"C", false, {}, {}};
  EXPECT_EQ(table_lookup_keys(catalog_only), (Keys{"t"}));
}

TEST(ReferencedTables, RegistersTheFirstKnownKey) {
  struct Case {
    const char* sql;
    SchemaTableKeys schema;
    std::set<std::string> tables;
    std::map<std::string, std::string> names;
  };
  const std::vector<Case> cases = {
      {"SELECT 1 FROM Sales.Orders",
       {"sales.orders", "orders"},
       {"sales.orders"},
       {{"orders", "sales.orders"}}},
      {"SELECT 1 FROM Sales.Orders", {"orders"}, {"orders"}, {{"orders", "orders"}}},
      {"SELECT 1 FROM T AS X", {"t"}, {"t"}, {{"t", "t"}, {"x", "t"}}},
      {"SELECT 1 FROM T AS X", {"u"}, {}, {}},  // unknown: nothing recorded, not even the alias
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    ReferencedTables referenced;
    // For Sales.Orders with both keys in the schema, the search ends at sales.orders, so the
    // shorter key is not recorded as a table. The bare name orders still maps to the key found, as
    // an alias would.
    register_table_reference(table_of(c.sql), c.schema, referenced);
    EXPECT_EQ(referenced.tables, c.tables);
    EXPECT_EQ(referenced.names, c.names);
  }
}

TEST(ReferencedTables, ALaterReferenceRepointsItsNames) {
  ReferencedTables referenced;
  const SchemaTableKeys schema = {"a.t", "b.t"};
  register_table_reference(table_of("SELECT 1 FROM a.t AS x"), schema, referenced);
  register_table_reference(table_of("SELECT 1 FROM b.t"), schema, referenced);
  EXPECT_EQ(referenced.tables, (std::set<std::string>{"a.t", "b.t"}));
  // The second call moves t from a.t to b.t, while x keeps the table it was given with.
  EXPECT_EQ(referenced.names, (std::map<std::string, std::string>{{"t", "b.t"}, {"x", "a.t"}}));
}

}  // namespace
}  // namespace tarnwick
