// The statement area's part of the generator feature row: DML, session and
// utility statements.
#include "generator/core/features.h"

namespace tarnwick {

namespace {
using D = DialectType;
}  // namespace

void edit_statement_features(DialectType d, GeneratorFeatures& f) {
  switch (d) {
    case D::PostgreSQL:
      f.grant_routine_name_upper = true;
      [[fallthrough]];
    case D::Redshift:  // from the base: what it shares with PostgreSQL
      f.merge_strips_target_qualifier = true;
      f.update_set_columns_bare = true;
      f.execute_runs_prepared = true;
      f.procedures_by_call = true;
      break;
    case D::MySQL:
      f.transaction_word_refused = true;
      f.dml_priority_and_ignore = true;
      f.update_from_as_joins = true;
      f.insert_with_inside_query = true;
      f.show_tables_scope_as_from = true;
      // SingleStore too; TiDB, Doris and StarRocks have no procedures.
      f.execute_runs_prepared = true;
      f.procedures_by_call = true;
      break;
    case D::BigQuery:
      f.user_accounts_missing = true;
      f.delete_without_from = true;
      f.delete_alias_with_as = true;
      break;
    case D::Snowflake:
      f.transaction_word_refused = true;
      f.show_from_after_limit = true;
      f.describe_kind = DescribeKindForm::DefaultTable;
      break;
    case D::DuckDB:
      f.user_accounts_missing = true;
      f.set_variable_keyword = true;
      f.update_set_columns_bare = true;
      f.copy_options_in_parentheses = true;
      f.execute_runs_prepared = true;  // no procedures: CALL runs a table function
      break;
    case D::SQLite:
      f.user_accounts_missing = true;
      f.update_conflict_action = true;
      f.update_set_columns_bare = true;
      f.delete_alias_with_as = true;
      f.truncate_missing = true;
      break;
    case D::Hive:
      f.user_accounts_missing = true;     // Spark and Databricks too
      f.transaction_word_refused = true;  // COMMIT [WORK] only
      f.insert_with_in_front = true;
      f.describe_kind = DescribeKindForm::Never;
      f.analyze_validate = false;  // Spark and Databricks too
      f.analyze_for_all_columns = false;
      // MERGE reads another table where UPDATE does not (Spark's, on Delta
      // tables, too); Hive's DELETE takes no subquery.
      f.update_from_as_merge = true;
      break;
    case D::Spark:  // from hive
      f.analyze_for_all_columns = true;
      f.set_variable_keyword = true;
      f.delete_using_as_exists = true;
      break;
    case D::Trino:
      f.merge_strips_target_qualifier = true;
      [[fallthrough]];
    case D::Dune:  // from the base: what it writes as Trino does
      f.transaction_word_refused = true;
      f.user_accounts_missing = true;  // Presto, Athena and Dune too
      f.insert_with_inside_query = true;
      f.describe_kind = DescribeKindForm::Never;  // DESCRIBE t, no TABLE word
      // MERGE reads another table where UPDATE does not; DELETE takes a
      // subquery (Presto, Athena and Dune too).
      f.update_from_as_merge = true;
      f.delete_using_as_exists = true;
      break;
    case D::TSQL:
      f.insert_with_in_front = true;
      f.returning_as_output = true;
      f.dml_row_count_as_top = true;
      f.transaction_word_required = true;
      f.set_without_equals = true;
      break;
    case D::Oracle:
      f.transaction_word_refused = true;
      // Oracle takes a WITH clause only inside the INSERT's query.
      f.insert_with_inside_query = true;
      f.merge_alias_without_as = true;
      break;
    case D::ClickHouse:
      f.order_by_single_tuple = true;
      break;
    case D::Athena:  // from trino
      f.merge_strips_target_qualifier = true;
      f.describe_backtick_quoting = true;
      break;
    case D::Teradata:
      f.update_from_before_set = true;
      break;
    case D::Doris:  // from mysql
      f.dml_priority_and_ignore = false;
      f.procedures_by_call = false;
      f.update_from_as_joins = false;
      f.show_tables_scope_as_from = false;
      break;
    case D::Materialize:
      f.grant_routine_name_upper = true;
      f.insert_conflict_clause = false;
      f.execute_runs_prepared = true;
      break;
    case D::RisingWave:
      f.grant_routine_name_upper = true;
      f.execute_runs_prepared = true;
      break;
    case D::SingleStore:  // from mysql
      f.dml_priority_and_ignore = false;
      f.show_tables_scope_as_from = false;
      break;
    case D::CockroachDB:
      f.grant_routine_name_upper = true;
      f.execute_runs_prepared = true;
      f.procedures_by_call = true;
      break;
    case D::TiDB:  // from mysql
      f.update_from_as_joins = false;
      f.show_tables_scope_as_from = false;
      f.split_and_flashback_table_statements = true;
      f.procedures_by_call = false;
      break;
    case D::Fabric:  // from tsql
      f.set_without_equals = false;
      break;
    case D::Dremio:
      f.nulls_last_only_when_explicit = true;
      break;
    case D::Hana:
      f.call_json_options_and_hierarchy_forms = true;
      break;
    case D::Druid:
    case D::Solr:
    case D::Tableau:
    case D::Drill:
    case D::DataFusion:
      f.user_accounts_missing = true;
      break;
    default:
      break;
  }
}

}  // namespace tarnwick
