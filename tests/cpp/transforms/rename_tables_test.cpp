// Table renaming by a map: bare names and the column qualifiers that name the
// renamed tables, with the alias options.
#include <gtest/gtest.h>

#include <string>

#include "entries/entries.h"
#include "generator/core/generator.h"
#include "support/support.h"
#include "transforms/rename_tables/rename_tables.h"

namespace tarnwick {
namespace {

using test_support::parse_ok;

// Checks table renaming on whole statements. Each RenameCase brings the SQL, a map from old to new
// names and the alias options; the test parses the SQL, renames over the tree, generates generic
// SQL and compares it. The cases cover where a table name can occur, when a column qualifier
// follows the rename, and how the options treat aliases.
struct RenameCase {
  const char* name;
  const char* sql;
  TableRenames renames;
  RenameTablesOptions options;
  const char* expected;
};
void PrintTo(const RenameCase& c, std::ostream* os) { *os << c.name; }

class RenameTables : public ::testing::TestWithParam<RenameCase> {};

TEST_P(RenameTables, RenamesTablesAndQualifiers) {
  const RenameCase& c = GetParam();
  Result<Expression> renamed = rename_tables_in_tree(parse_ok(c.sql), c.renames, c.options);
  // The assertion ends the test at once, so *renamed below is never read from a failed result.
  ASSERT_TRUE(renamed.ok()) << renamed.error().to_string();
  Result<std::string> sql = generate_sql(dialect_of_type(DialectType::Generic), *renamed);
  ASSERT_TRUE(sql.ok()) << sql.error().to_string();
  EXPECT_EQ(*sql, c.expected);
}

const RenameTablesOptions kDefault{};
// The flags are set by position. The first asks for an alias on each renamed table, the second
// keeps an alias that is already there; with the second off, AS t becomes AS b.
const RenameTablesOptions kAliasing{true, true};
const RenameTablesOptions kReplacing{true, false};

// Keys are compared with the bare table name, exactly and with case: "s.a" never equals a, while
// s.a in the SQL matches the key a and keeps its schema. In alias_qualifier_stays the map renames
// t, but t is only the alias of a, so nothing changes. The lambda turns each name into a test
// name, so names must be unique and use only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Rename, RenameTables,
    ::testing::Values(
        RenameCase{"table_and_qualifier", "SELECT a.x FROM a", {{"a", "b"}}, kDefault, "SELECT b.x FROM b"},
        RenameCase{
            "aliased_when_asked", "SELECT a.x FROM a", {{"a", "b"}}, kAliasing, "SELECT b.x FROM b AS b"},
        RenameCase{
            "existing_alias_kept", "SELECT * FROM a AS t", {{"a", "b"}}, kAliasing, "SELECT * FROM b AS t"},
        RenameCase{"existing_alias_replaced",
                   "SELECT * FROM a AS t",
                   {{"a", "b"}},
                   kReplacing,
                   "SELECT * FROM b AS b"},
        RenameCase{"unrenamed_gets_no_alias", "SELECT * FROM c", {{"a", "b"}}, kReplacing, "SELECT * FROM c"},
        RenameCase{"case_sensitive", "SELECT * FROM A", {{"a", "b"}}, kDefault, "SELECT * FROM A"},
        RenameCase{
            "quoted_name_stays_quoted", "SELECT * FROM \"a\"", {{"a", "b"}}, kDefault, "SELECT * FROM \"b\""},
        RenameCase{"schema_kept", "SELECT * FROM s.a", {{"a", "b"}}, kDefault, "SELECT * FROM s.b"},
        RenameCase{
            "dotted_key_matches_nothing", "SELECT * FROM s.a", {{"s.a", "b"}}, kDefault, "SELECT * FROM s.a"},
        RenameCase{"joins_subqueries_ctes",
                   "WITH c AS (SELECT * FROM a) SELECT * FROM (SELECT * FROM a) AS s JOIN a ON s.x = a.x",
                   {{"a", "b"}},
                   kDefault,
                   "WITH c AS (SELECT * FROM b) SELECT * FROM (SELECT * FROM b) AS s JOIN b ON s.x = b.x"},
        RenameCase{
            "update_and_delete_targets", "UPDATE a SET x = 1", {{"a", "b"}}, kDefault, "UPDATE b SET x = 1"},
        RenameCase{"delete_target",
                   "DELETE FROM a WHERE a.x = 1",
                   {{"a", "b"}},
                   kDefault,
                   "DELETE FROM b WHERE b.x = 1"},
        // A qualifier that names an alias refers to that alias, not to a table.
        RenameCase{"alias_qualifier_stays",
                   "SELECT t.x FROM a AS t",
                   {{"t", "u"}},
                   kDefault,
                   "SELECT t.x FROM a AS t"},
        RenameCase{"empty_map", "SELECT a.x FROM a", {}, kDefault, "SELECT a.x FROM a"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tarnwick
