// The statement rules of each dialect, along the family tree.
#include "parser/core/statement_rules.h"

#include <array>
#include <cstddef>
#include <string_view>

#include "tokens/token.h"

namespace tarnwick {

namespace {

constexpr std::array<std::string_view, 1> kPostgresCommandWords{"CLUSTER"};
constexpr std::array<std::string_view, 4> kMysqlCommandWords{"SIGNAL", "RESIGNAL", "LEAVE", "ITERATE"};
constexpr std::array<std::string_view, 3> kTsqlCommandWords{"RAISERROR", "RECONFIGURE", "THROW"};
constexpr std::array<std::string_view, 17> kTsqlTableHints{
    "NOLOCK",   "READUNCOMMITTED", "READCOMMITTED", "READCOMMITTEDLOCK", "REPEATABLEREAD", "SERIALIZABLE",
    "HOLDLOCK", "UPDLOCK",         "XLOCK",         "TABLOCK",           "TABLOCKX",       "PAGLOCK",
    "ROWLOCK",  "NOWAIT",          "READPAST",      "SNAPSHOT",          "NOEXPAND"};

constexpr std::array<std::string_view, 5> kHiveDescribeKinds{"TABLE", "VIEW", "DATABASE", "SCHEMA",
                                                             "FUNCTION"};
// Delta Sharing's shares too.
constexpr std::array<std::string_view, 6> kDatabricksDescribeKinds{"TABLE",  "VIEW",     "DATABASE",
                                                                   "SCHEMA", "FUNCTION", "SHARE"};
// DESCRIBE INPUT and OUTPUT describe a prepared statement.
constexpr std::array<std::string_view, 4> kTrinoDescribeKinds{"TABLE", "VIEW", "INPUT", "OUTPUT"};

// MODIFY (c type, ...) changes the listed columns.
constexpr std::array<std::string_view, 1> kModifyListWords{"MODIFY"};
// The table and SerDe properties of Hive's DDL, which Athena's DDL is too
// (Spark's ALTER TABLE ... SET TBLPROPERTIES and SET SERDEPROPERTIES take
// the same (key = value, ...) list).
constexpr std::array<std::string_view, 2> kHivePropertyWords{"SET TBLPROPERTIES", "SET SERDEPROPERTIES"};
// Athena's ALTER TABLE is Hive DDL and sets table properties so (its user
// guide's "ALTER TABLE SET TBLPROPERTIES"); it lists no SET SERDEPROPERTIES.
constexpr std::array<std::string_view, 1> kAthenaPropertyWords{"SET TBLPROPERTIES"};

constexpr void edit_row(DialectType d, StatementRules& r) {
  switch (d) {
    case DialectType::Generic:
      r.bare_expression_statements = true;
      r.describe_column = true;
      r.describe_column_pattern = true;
      return;
    case DialectType::PostgreSQL:
      r.command_words = kPostgresCommandWords;
      return;
    case DialectType::MySQL:
      r.command_words = kMysqlCommandWords;
      r.account_names = true;
      r.table_name_parts = 2;    // database and name
      r.describe_column = true;  // its family too
      r.describe_column_pattern = true;
      return;
    case DialectType::Doris:
      r.table_name_parts = 3;  // catalog, database and name
      return;
    case DialectType::StarRocks:
      r.user_grantee_word = true;
      return;
    case DialectType::SQLite:
      r.table_name_parts = 2;  // schema and name
      return;
    case DialectType::Oracle:
    case DialectType::Exasol:
      r.table_name_parts = 2;  // schema and name
      r.alter_action_text_words = kModifyListWords;
      return;
    case DialectType::ClickHouse:
    case DialectType::Teradata:
      r.table_name_parts = 2;  // database and name
      return;
    case DialectType::Hive:
      // Database and name; Spark's too, where a catalog of its own is a
      // plugin a deployment configures.
      r.table_name_parts = 2;
      r.describe_column = true;  // Spark and Databricks too
      r.describe_kinds = kHiveDescribeKinds;
      r.alter_action_text_words = kHivePropertyWords;  // Spark and Databricks too
      return;
    case DialectType::Databricks:
      r.table_name_parts = 3;  // Unity Catalog: catalog, schema and name
      r.describe_kinds = kDatabricksDescribeKinds;
      return;
    case DialectType::Trino:
      r.describe_kinds = kTrinoDescribeKinds;  // its family too
      return;
    case DialectType::Athena:  // from trino
      r.alter_action_text_words = kAthenaPropertyWords;
      return;
    case DialectType::TSQL:
      r.command_words = kTsqlCommandWords;
      r.parenthesised_table_hints = kTsqlTableHints;
      return;
    default:
      return;
  }
}

constexpr std::array<StatementRules, kDialectCount> kRows = build_dialect_rows(StatementRules{}, edit_row);

}  // namespace

bool WordList::contains(std::string_view word) const {
  for (std::string_view w : *this) {
    if (word_equal(word, w)) return true;
  }
  return false;
}

const StatementRules& statement_rules(DialectType dialect) {
  return kRows[static_cast<std::size_t>(dialect)];
}

}  // namespace tarnwick
