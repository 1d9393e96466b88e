// The DDL area's part of the generator feature row (the `ddl` sub-record):
// how each target spells table scope, numbering columns, computed columns,
// column changes, file formats and the other data-definition forms.
#include "generator/core/features.h"

namespace tarnwick {

namespace {
using D = DialectType;
}  // namespace

void edit_ddl_features(DialectType d, DdlFeatures& f) {
  switch (d) {
    case D::Generic:
      f.on_commit_rows = true;
      f.temporary_rows_rule_read = false;
      f.unlogged_tables = true;
      f.clustered_keys = true;
      f.alter_type_using = true;
      f.tablespace_clause = true;
      f.rowid_table_options = true;
      f.on_commit_drop = true;
      f.view_check_option = ViewCheckOption::Levels;
      f.on_cluster_refused = false;
      f.drop_sync = true;
      f.engine_meaning = EngineMeaning::TableEngine;
      f.distribution_meaning = DistributionMeaning::RedshiftDistribution;
      f.location_meaning = LocationMeaning::DataFiles;
      f.options_meaning = OptionsMeaning::TableOptions;
      f.with_pairs_meaning = WithPairsMeaning::ConnectorProperties;
      f.truncate_star = true;
      f.file_format_meaning = FileFormatMeaning::DataFormat;
      f.transient_tables = true;
      f.dynamic_tables = true;
      f.iceberg_tables = true;
      f.table_options = TableOptionsKept::All;
      f.key_name_after_word = true;
      f.table_indexes = true;
      f.skipping_indexes = true;
      f.column_on_update = true;
      f.check_enforcement = true;
      f.conflict_resolutions = true;
      f.deferrable_checks = true;
      f.key_enforcement = KeyEnforcement::Either;
      break;
    case D::PostgreSQL:
      f.on_commit_rows = true;
      f.unlogged_tables = true;
      f.alter_type_using = true;
      f.tablespace_clause = true;
      f.on_commit_drop = true;
      f.view_check_option = ViewCheckOption::Levels;
      f.column_place_refused = true;
      f.unsigned_columns_widened = true;
      f.with_pairs_meaning = WithPairsMeaning::StorageParameters;
      f.file_format_meaning = FileFormatMeaning::AccessMethod;
      f.auto_increment = AutoIncrementForm::GeneratedIdentity;
      f.describe_query_as_explain = true;
      f.like_in_parentheses = true;
      f.lowercase_range_words = true;
      f.rename_to_bare_name = true;
      f.file_format = FileFormatForm::Using;  // the table access method
      f.column_comments = false;              // COMMENT ON COLUMN
      break;
    case D::MySQL:
      f.truncate_several_tables = false;  // TRUNCATE [TABLE] names one table; its children too
      f.column_changes.set_not_null = false;
      f.column_changes.drop_not_null = false;
      f.view_check_option = ViewCheckOption::Levels;
      f.add_column_if_not_exists_refused = true;
      f.add_column_if_not_exists_read = true;
      f.engine_meaning = EngineMeaning::StorageEngine;
      f.listed_partitions_meaning = ListedPartitionsMeaning::MySqlPartitions;
      f.column_charset_names = ColumnCharsetNames::MySql;
      f.table_options = TableOptionsKept::All;
      f.auto_random_options = TiDbOptionForm::IgnoredComment;
      f.rename_without_to = true;
      f.alter_type_form = AlterTypeForm::Modify;
      f.modify_column = true;
      f.change_column_form = ChangeColumnForm::MySql;
      f.index_for_key = true;
      f.key_name_after_word = true;
      f.table_indexes = true;  // TiDB, SingleStore, Doris and StarRocks too
      f.serial_word_only = true;
      f.table_options_on_lines = true;
      f.column_on_update = true;  // TiDB, SingleStore, Doris and StarRocks too
      f.expression_defaults_parenthesized = true;
      f.text_named_sequence_defaults = false;  // TiDB, SingleStore, Doris and StarRocks too
      f.column_references_ignored = true;
      f.deferrable_keys = DeferrableKeys::None;
      f.check_enforcement = true;  // its children too
      break;
    case D::BigQuery:
      f.drop_several_tables = false;
      f.truncate_several_tables = false;
      f.column_place_refused = true;
      f.unsigned_columns_widened = true;
      f.source_text_meaning = SourceTextMeaning::BigQuery;
      f.options_meaning = OptionsMeaning::TableOptions;
      f.cluster_columns_meaning = ClusterColumnsMeaning::BigQueryClustering;
      f.cte_columns = false;
      f.collate_property_with_space = true;
      f.rename_to_bare_name = true;
      f.declare_type_keeps_as = false;
      f.declare_default_keyword = true;
      f.column_comments = false;  // a column's description is an OPTIONS entry
      f.keys_not_enforced = true;
      // A key reads NOT ENFORCED and nothing else.
      f.key_enforcement = KeyEnforcement::NotEnforced;
      f.deferrable_keys = DeferrableKeys::None;
      f.drops_auto_increment = true;  // no numbering column
      f.constraints_read.unique = false;
      f.constraints_read.check = false;
      f.constraints_read.check_added = false;
      break;
    case D::Snowflake:
      f.drop_several_tables = false;
      f.truncate_several_tables = false;
      f.declare_default_keyword = true;  // a scripting block's v [type] DEFAULT value
      f.column_place_refused = true;
      f.unsigned_columns_widened = true;
      f.cluster_columns_meaning = ClusterColumnsMeaning::ClusteringKeys;
      f.with_pairs_meaning = WithPairsMeaning::Iceberg;
      f.transient_tables = true;
      f.dynamic_tables = true;
      f.iceberg_tables = true;
      f.table_options = TableOptionsKept::CommentOnly;
      f.auto_increment = AutoIncrementForm::Autoincrement;
      f.identity_node_as_autoincrement = true;
      f.add_column_run = AddColumnRun::SharedAdd;
      f.iceberg_options_bare = true;
      // A key's properties: [NOT] ENFORCED, DEFERRABLE, INITIALLY DEFERRED.
      f.key_enforcement = KeyEnforcement::Either;
      // Its constraints are keys and NOT NULL: no CHECK.
      f.constraints_read.check = false;
      f.constraints_read.check_added = false;
      break;
    case D::DuckDB:
      f.drop_several_tables = false;
      f.truncate_several_tables = false;
      f.alter_actions_mix = AlterActionsMix::OneEach;
      f.drop_constraint = false;
      f.added_constraints = AddedConstraints::PrimaryKeyOnly;
      f.alter_type_using = true;
      f.column_place_refused = true;
      f.unsigned_integer_types = true;
      f.rename_to_bare_name = true;
      f.drops_auto_increment = true;
      f.alter_table_modifier = false;
      f.column_comments = false;
      // It refuses DEFERRABLE and checks every key at once.
      f.deferrable_keys = DeferrableKeys::None;
      break;
    case D::SQLite:
      f.drop_several_tables = false;
      f.added_constraints = AddedConstraints::None;
      f.rowid_table_options = true;
      f.alter_actions_mix = AlterActionsMix::OneEach;
      f.column_changes = {false, false, false, false, false};
      f.drop_constraint = false;
      f.column_place_refused = true;
      f.add_column_if_not_exists_refused = true;
      f.file_format_meaning = FileFormatMeaning::TableModule;
      f.describe_query_as_explain = true;
      f.auto_increment = AutoIncrementForm::Autoincrement;
      f.inline_primary_key = true;
      f.autoincrement_integer_key = true;
      f.file_format = FileFormatForm::Using;  // the module of a virtual table
      f.column_comments = false;
      f.rename_to_bare_name = true;
      f.deferrable_keys = DeferrableKeys::ForeignOnly;
      f.conflict_resolutions = true;
      break;
    case D::Hive:
      // One table a DROP TABLE or TRUNCATE (Spark and Databricks too).
      f.drop_several_tables = false;
      f.truncate_several_tables = false;
      f.unsigned_columns_widened = true;
      // Its keys are informational (Spark and Databricks too), and none is
      // deferred.
      f.referential_actions = false;
      f.deferrable_keys = DeferrableKeys::None;
      f.key_enforcement = KeyEnforcement::Informational;
      // Hive's table properties are those of Trino's Hive connector: the
      // property moves write STORED AS and PARTITIONED BY as its WITH pairs.
      f.with_pairs_meaning = WithPairsMeaning::ConnectorProperties;
      f.file_format_meaning = FileFormatMeaning::DataFormat;
      f.location_meaning = LocationMeaning::DataFiles;        // Spark and Databricks too
      f.source_text_meaning = SourceTextMeaning::HiveFamily;  // Spark and Databricks too
      f.table_properties = TablePropertiesForm::TblProperties;
      f.table_options = TableOptionsKept::CommentOnly;
      f.computed_form = ComputedForm::GeneratedAlways;
      // Hive reads no DESCRIBE of a query: EXPLAIN shows it.
      f.describe_query_as_explain = true;
      f.set_type_words = SetTypeWords::Bare;
      f.alter_type_form = AlterTypeForm::Change;
      f.change_column_form = ChangeColumnForm::Hive;
      f.add_column_run = AddColumnRun::ColumnsGroup;  // Spark and Databricks too
      f.add_columns_cascade = AddColumnsCascade::Written;
      // ADD COLUMNS (...) takes no column's place in Hive; Spark's does
      // (c INT FIRST, d INT AFTER b).
      f.column_place_refused = true;
      f.file_format = FileFormatForm::StoredAs;
      f.index_on_table = true;
      f.null_constraint_written = false;  // a column reads NOT NULL only; Spark and Databricks too
      f.one_added_constraint = true;      // Spark and Databricks too
      // One action a statement (a run of added columns is one ADD COLUMNS)
      // and no IF EXISTS, Spark and Databricks too. A column changes its
      // type by CHANGE COLUMN and nothing else, and is dropped or renamed
      // only with the types of the columns: Spark's row restores those.
      f.alter_actions_mix = AlterActionsMix::OneRun;
      f.column_changes = {true, false, false, false, false};
      f.drop_column = false;
      f.rename_column = false;
      f.alter_table_if_exists = false;
      // An added column takes a type and a COMMENT only; Spark and
      // Databricks take no key there, nor CASCADE on a dropped column.
      f.added_column_takes = {false, false, false};
      f.drop_column_cascade = false;
      break;
    case D::Spark:  // from hive
      f.options_meaning = OptionsMeaning::DataSourceOptions;
      f.index_on_table = false;
      f.temporary_using_parquet = true;
      // CREATE TEMPORARY TABLE ... AS SELECT is refused (Databricks too);
      // a temporary view in its place would run its query again at each
      // read.
      f.temporary_tables_of_queries = false;
      f.set_type_words = SetTypeWords::Type;
      f.alter_type_form = AlterTypeForm::Alter;
      f.change_column_form = ChangeColumnForm::None;  // written as ALTER COLUMN
      // DECLARE v INT DEFAULT 5 makes a session variable; DECLARE x AS INT
      // is no form of it.
      f.declare_default_keyword = true;
      f.declare_type_keeps_as = false;
      f.file_format = FileFormatForm::Using;
      f.file_format_first = true;
      f.describe_query_as_explain = false;
      f.drops_auto_increment = true;  // no numbering column
      f.generated_persistence_words = false;
      f.constraints_read = {false, false, false, false, false, false};
      // ALTER COLUMN makes every change; DROP COLUMN, RENAME COLUMN and
      // DROP COLUMNS (a, b) exist; no constraint is dropped.
      f.column_changes = {};
      f.drop_column = true;
      f.rename_column = true;
      f.dropped_columns_list = true;
      f.drop_constraint = false;
      // An added column takes NOT NULL and DEFAULT but no key (Databricks
      // too).
      f.added_column_takes = {false, true, true};
      // A table has one schema, which every partition is read with (Spark
      // and Databricks keep no schema per partition): ADD COLUMNS already
      // does what Hive's CASCADE asks.
      f.add_columns_cascade = AddColumnsCascade::Implied;
      f.column_place_refused = false;
      break;
    case D::Trino:
      // ADD COLUMN ... FIRST | AFTER c is Trino's (not Presto's nor Athena's).
      f.like_in_parentheses = true;
      f.set_properties_word = true;
      [[fallthrough]];
    case D::Dune:  // from the base: what it writes as Trino does
      // One table a DROP TABLE or TRUNCATE (Presto and Athena too).
      f.drop_several_tables = false;
      f.truncate_several_tables = false;
      f.unsigned_columns_widened = true;
      f.with_pairs_meaning = WithPairsMeaning::ConnectorProperties;
      f.file_format_meaning = FileFormatMeaning::DataFormat;
      f.temporary_tables = false;
      f.describe_query_as_explain = true;  // DESCRIBE names a table only
      f.add_column_run = AddColumnRun::Single;
      f.null_constraint_written = false;  // a column reads NOT NULL only
      // One action a statement; a column's type is set and its NOT NULL
      // dropped, nothing else; no constraint is dropped.
      f.alter_actions_mix = AlterActionsMix::OneRun;
      f.column_changes = {true, false, false, false, true};
      f.drop_constraint = false;
      // An added column takes NOT NULL but no key and no DEFAULT; DROP
      // COLUMN takes no CASCADE (Presto and Athena too).
      f.added_column_takes = {false, true, false};
      f.drop_column_cascade = false;
      // Its tables hold no keys, checks nor numbering columns (Athena's
      // Hive DDL neither): each is reported and left out.
      f.constraints_read = {false, false, false, false, false, false};
      f.drops_auto_increment = true;
      break;
    case D::Presto:  // from trino
      f.column_place_refused = true;
      // ALTER COLUMN sets and drops NOT NULL, and DROP CONSTRAINT drops a
      // key of the connectors that keep them; Presto's ALTER TABLE has no
      // SET DATA TYPE (its reference lists RENAME, ADD and DROP COLUMN,
      // the constraints, NOT NULL and SET PROPERTIES only).
      f.column_changes.set_type = false;
      f.column_changes.set_not_null = true;
      f.drop_constraint = true;
      break;
    case D::Redshift:  // from the base: PostgreSQL's lines it shares
      f.truncate_several_tables = false;
      f.column_place_refused = true;
      f.unsigned_columns_widened = true;
      f.describe_query_as_explain = true;
      f.like_in_parentheses = true;
      f.rename_to_bare_name = true;
      f.file_format = FileFormatForm::Using;  // the table access method
      f.column_comments = false;              // COMMENT ON COLUMN
      f.add_column_if_not_exists_refused = true;
      f.distribution_meaning = DistributionMeaning::RedshiftDistribution;
      f.auto_increment = AutoIncrementForm::IdentityCall;
      f.identity_as_call = true;
      f.set_type_words = SetTypeWords::Type;
      // Its keys are informational, and take no DEFERRABLE; it has no
      // CHECK.
      f.key_enforcement = KeyEnforcement::Informational;
      f.deferrable_keys = DeferrableKeys::None;
      f.constraints_read.check = false;
      f.constraints_read.check_added = false;
      break;
    case D::TSQL:
      f.graph_tables = true;
      f.truncate_several_tables = false;  // Fabric too
      f.temporary_name_prefix = "#";      // Fabric too
      f.clustered_keys = true;
      f.alter_actions_mix = AlterActionsMix::OneKind;
      f.column_changes.drop_default = false;
      f.column_changes.set_not_null = false;
      f.column_changes.drop_not_null = false;
      f.default_added_for_column = true;
      f.rename_by_procedure = true;
      f.view_check_option = ViewCheckOption::Plain;
      f.column_place_refused = true;
      f.add_column_if_not_exists_refused = true;
      f.unsigned_columns_widened = true;
      f.with_pairs_meaning = WithPairsMeaning::TableOptions;
      f.select_into_ctas = true;
      f.auto_increment = AutoIncrementForm::IdentityCall;
      f.computed_column_keeps_type = false;
      f.computed_form = ComputedForm::YearCast;
      f.generated_as_persisted = true;
      f.not_for_replication = true;
      f.declare_int_as_integer = true;
      f.declare_type_keeps_as = false;
      f.set_type_words = SetTypeWords::Bare;
      f.add_column_run = AddColumnRun::Shared;
      f.shared_add_constraint = true;
      f.guarded_drop = true;
      f.column_comments = false;                 // Fabric too
      f.deferrable_keys = DeferrableKeys::None;  // every key is checked at once; Fabric too
      break;
    case D::Oracle:
      f.truncate_several_tables = false;
      f.view_check_option = ViewCheckOption::Plain;
      f.tablespace_clause = true;
      f.column_place_refused = true;
      f.add_column_if_not_exists_refused = true;
      f.unsigned_columns_widened = true;
      f.temporary_keyword = "GLOBAL TEMPORARY";
      f.temporary_rows_to_commit = true;
      f.on_commit_rows = true;
      f.listed_partitions_meaning = ListedPartitionsMeaning::MySqlPartitions;
      f.maxvalue_bound_in_parentheses = true;
      f.list_partition_values = "VALUES";
      f.partition_keys_columns_only = true;
      f.column_comments = false;
      f.default_before_constraints = true;
      f.auto_increment = AutoIncrementForm::GeneratedIdentity;
      f.rename_to_bare_name = true;
      f.deferrable_checks = true;  // a CHECK or NOT NULL is deferred as a key is
      // EXPLAIN PLAN FOR stores the plan of the query; DESCRIBE names an object.
      f.describe_query_as_explain = true;
      f.explain_query_words = "EXPLAIN PLAN FOR";
      break;
    case D::ClickHouse:
      f.truncate_several_tables = false;  // "Only Support DROP multiple tables"
      f.collation_of_other_dialects_refused = true;
      f.drop_sync = true;
      f.on_cluster_refused = false;
      f.source_text_meaning = SourceTextMeaning::ClickHouse;
      f.engine_meaning = EngineMeaning::TableEngine;
      f.bare_column_types = true;
      f.partition_by_word = true;
      f.cte_expression_form = true;
      f.projection_index_body = true;
      f.engine_equals_without_spaces = true;
      f.clone_as_and_trailing_comment = true;
      f.skipping_indexes = true;
      break;
    case D::Databricks:  // from spark
      f.cluster_columns_meaning = ClusterColumnsMeaning::ClusteringKeys;
      // An identity column that takes the values an INSERT gives, as an
      // AUTO_INCREMENT column does (Databricks SQL reference, "CREATE TABLE
      // [USING]", GENERATED BY DEFAULT AS IDENTITY).
      f.auto_increment = AutoIncrementForm::GeneratedIdentity;
      f.drops_auto_increment = false;  // an identity column
      f.timeseries_columns = true;
      // Informational keys, and CHECK added to a Delta table.
      f.constraints_read.primary_key = true;
      f.constraints_read.foreign_key = true;
      f.constraints_read.check_added = true;
      f.drop_constraint = true;
      f.deferrable_keys = DeferrableKeys::All;  // informational too
      f.key_enforcement = KeyEnforcement::NotEnforced;
      break;
    case D::Athena:  // from trino
      f.column_place_refused = true;
      // Its CREATE EXTERNAL TABLE is Hive DDL, whose LOCATION names the
      // data files.
      f.location_meaning = LocationMeaning::DataFiles;
      f.set_properties_word = false;
      f.table_properties = TablePropertiesForm::TblProperties;
      f.table_options = TableOptionsKept::CommentOnly;
      f.add_column_run = AddColumnRun::ColumnsGroup;
      f.add_columns_cascade = AddColumnsCascade::Written;
      f.change_column_form = ChangeColumnForm::Hive;
      // Its ALTER TABLE is Hive DDL: a type changed by CHANGE COLUMN a a
      // <type> and no other column change, no RENAME COLUMN, no IF EXISTS.
      f.set_type_words = SetTypeWords::Bare;
      f.alter_type_form = AlterTypeForm::Change;
      f.column_changes = {true, false, false, false, false};
      f.rename_column = false;
      f.alter_table_if_exists = false;
      f.added_column_takes = {false, false, false};  // a type and a COMMENT
      break;
    case D::Teradata:
      f.column_charset_names = ColumnCharsetNames::Teradata;
      f.set_multiset_volatile_table_kinds = true;
      f.use_as_database = true;
      f.query_band_set_word = true;
      f.partition_by_word = true;
      f.primary_indexes_and_post_name_options = true;
      f.locking_modifier = true;
      break;
    case D::Doris:  // from mysql
      f.expression_defaults_parenthesized = false;
      f.column_references_ignored = false;
      f.view_check_option = ViewCheckOption::None;
      f.add_column_if_not_exists_refused = false;
      f.engine_meaning = EngineMeaning::OlapEngine;
      f.auto_random_options = TiDbOptionForm::Unsupported;
      f.alter_type_form = AlterTypeForm::Alter;
      f.modify_column = false;
      f.change_column_form = ChangeColumnForm::None;
      f.index_for_key = false;
      f.table_properties = TablePropertiesForm::Properties;
      f.rename_to_bare_name = true;
      f.table_options_on_lines = false;
      break;
    case D::StarRocks:  // from doris
      f.rollup_property = true;
      break;
    case D::Materialize:
      f.column_place_refused = true;
      f.unsigned_columns_widened = true;
      f.describe_query_as_explain = true;
      f.like_in_parentheses = true;
      f.serial_as_not_null = true;
      f.drops_column_primary_key = true;
      f.auto_increment_as_not_null = true;
      f.on_conflict = false;
      f.column_comments = false;
      break;
    case D::RisingWave:
      f.column_place_refused = true;
      f.unsigned_columns_widened = true;
      f.describe_query_as_explain = true;
      f.like_in_parentheses = true;
      f.column_comments = false;
      break;
    case D::SingleStore:  // from mysql
      f.expression_defaults_parenthesized = false;
      f.column_references_ignored = false;
      f.view_check_option = ViewCheckOption::None;
      f.add_column_if_not_exists_refused = false;
      f.listed_partitions_meaning = ListedPartitionsMeaning::None;
      f.auto_random_options = TiDbOptionForm::Unsupported;
      f.alter_type_form = AlterTypeForm::Alter;
      f.modify_column = false;
      f.change_column_form = ChangeColumnForm::None;
      f.index_for_key = false;
      f.table_options_on_lines = false;
      break;
    case D::CockroachDB:
      f.column_place_refused = true;
      f.unsigned_columns_widened = true;
      f.with_pairs_meaning = WithPairsMeaning::StorageParameters;
      f.describe_query_as_explain = true;
      f.like_in_parentheses = true;
      f.column_comments = false;
      break;
    case D::TiDB:  // from mysql
      f.expression_defaults_parenthesized = false;
      f.column_references_ignored = false;
      f.view_check_option = ViewCheckOption::None;
      f.add_column_if_not_exists_refused = false;
      f.rename_without_to = false;
      f.auto_random_options = TiDbOptionForm::AsRead;
      // ALTER COLUMN sets or drops a default only: a type changes by MODIFY
      // COLUMN, as in mysql.
      f.index_for_key = false;
      f.table_options_on_lines = false;
      break;
    case D::Druid:
      f.temporary_tables = false;
      break;
    case D::Solr:
      f.temporary_tables = false;
      break;
    case D::Tableau:
      f.temporary_tables = false;
      break;
    case D::Fabric:            // from tsql
      f.graph_tables = false;  // no graph tables in a warehouse
      f.view_check_option = ViewCheckOption::None;
      f.select_into_ctas = false;
      f.computed_column_keeps_type = true;
      f.generated_as_persisted = false;
      f.declare_int_as_integer = false;
      f.declare_type_keeps_as = true;
      break;
    case D::Drill:
      f.temporary_tables = false;
      break;
    case D::Dremio:
      f.temporary_tables = false;
      break;
    case D::Hana:
      f.truncate_several_tables = false;
      f.computed_form = ComputedForm::HanaBare;
      f.upsert_statement = true;
      f.temporary_word_as_written = true;
      f.partition_list_without_method_refused = true;
      break;
    case D::Vertica:
      f.truncate_several_tables = false;
      f.encode_keyword = "ENCODING";
      f.describe_query_as_explain = true;  // no DESCRIBE statement
      break;
    default:
      break;
  }
  edit_object_statement_features(d, f);
}

}  // namespace tarnwick
