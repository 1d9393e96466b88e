// The query area's part of the generator feature row: SELECT, its clauses,
// FROM items, set operations, row limits and ordering.
#include "generator/core/features.h"

namespace tarnwick {

namespace {
using D = DialectType;
}  // namespace

void edit_query_features(DialectType d, GeneratorFeatures& f) {
  switch (d) {
    case D::Generic:
      f.percent_row_limits = true;
      f.values_as_table = true;
      f.table_alias_as = true;
      f.hint_comments = true;
      f.for_json_clause = true;
      f.apply_joins = true;
      f.connect_by = true;
      f.aggregate_limit = true;
      break;
    case D::PostgreSQL:
      f.join_needs_condition = true;
      f.table_alias_as = true;
      f.nulls_sort = NullsSort::Large;
      f.hint_comments = true;
      f.sample_body = SampleBodyForm::Postgres;
      f.lateral_view = LateralViewForm::Lateral;
      f.substring_form = SubstringForm::FromFor;
      break;
    case D::MySQL:
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      f.table_alias_as = true;
      f.hint_comments = true;
      f.null_safe_spaceship = true;
      f.offset_rows_word = false;
      f.offset_only_limit = "18446744073709551615";
      f.aggregate_limit = true;
      // TRIM takes its characters only in TRIM(BOTH y FROM x).
      f.trim_characters_standard_form = true;
      break;
    case D::BigQuery:
      f.lateral_view_as_unnest_value = true;
      f.join_needs_condition = true;
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      f.cross_join_sources = true;
      f.table_alias_as = true;
      f.cte_column_list = false;
      f.except_quantifier_always = true;
      f.system_time_after_alias = true;
      // LIMIT n OFFSET m: no ROWS word after the offset.
      f.offset_rows_word = false;
      f.aggregate_limit = true;
      f.sample_body = SampleBodyForm::SystemPercent;
      // SUBSTR(x, s, n): no FROM ... FOR form.
      f.substring_form = SubstringForm::Commas;
      break;
    case D::Snowflake:
      f.values_as_table = true;
      f.table_alias_as = true;
      f.order_by_all = true;
      f.sample_default_bernoulli = true;
      f.nth_value_from_first = true;
      f.sample_body = SampleBodyForm::Snowflake;
      f.lateral_view = LateralViewForm::Lateral;
      f.connect_by = true;
      // SUBSTR(x, s, n): no FROM ... FOR form.
      f.substring_form = SubstringForm::Commas;
      break;
    case D::DuckDB:
      f.join_needs_condition = true;
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      f.percent_row_limits = true;
      f.using_sample = true;
      f.table_alias_as = true;
      f.order_by_all = true;
      f.historical_after_alias = true;
      f.in_bare_column = true;
      f.lateral_view = LateralViewForm::Unnest;
      f.min_by_name = "ARG_MIN";
      f.max_by_name = "ARG_MAX";
      f.aggregate_null_treatment_unsupported = true;
      f.lateral_view_inline_max_depth = true;
      f.group_concat_comma_separator = true;
      break;
    case D::SQLite:
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      f.cross_join_sources = true;
      f.table_alias_as = true;
      f.set_operand_select_star = true;
      f.index_hints_after_alias = true;
      f.group_concat_comma_separator = true;
      f.offset_rows_word = false;
      f.offset_only_limit = "-1";
      f.count_distinct_many_refused = true;
      break;
    case D::Hive:
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      // OFFSET takes a bare count (Spark's grammar has no ROWS word there).
      f.offset_rows_word = false;
      // Hive reads OFFSET only after LIMIT, whose count is a 32-bit integer.
      f.offset_without_limit_refused = true;
      f.cross_join_sources = true;
      f.table_alias_as = true;
      f.hint_comments = true;
      f.ignore_nulls_argument = true;
      // TABLESAMPLE (n PERCENT): Hive's grammar has no method word.
      f.sample_body = SampleBodyForm::Spark;
      // Hive's aggregates take no IGNORE NULLS (its FIRST_VALUE a TRUE).
      f.aggregate_null_treatment_unsupported = true;
      f.substring_form = SubstringForm::Commas;
      f.trim_characters_standard_form = true;
      // No table inherits from another (Spark's and Databricks' neither): ONLY
      // t names t alone.
      f.table_only_word_dropped = true;
      break;
    case D::Spark:  // from hive
      // Spark 3.4 reads OFFSET alone.
      f.offset_without_limit_refused = false;
      f.order_by_all = true;
      f.cte_values_as_select = true;
      f.hint_items_with_commas = true;
      f.sample_seed_repeatable = true;
      f.ignore_nulls_argument = false;
      f.aggregate_null_treatment_unsupported = false;
      f.window_refinements_missing = true;
      f.null_treatment_after_filter = true;
      break;
    case D::Trino:
      f.offset_before_limit = true;
      f.values_as_table = true;
      f.table_alias_as = true;
      f.nulls_sort = NullsSort::Last;
      // TABLESAMPLE BERNOULLI (10) or SYSTEM (10): a method always, the
      // size a percentage without a unit word.
      f.sample_body = SampleBodyForm::MethodAlways;
      f.lateral_view = LateralViewForm::Unnest;
      // SUBSTR takes its start and length as arguments, never FROM / FOR.
      f.substr_name = true;
      // IGNORE / RESPECT NULLS only on the window value functions, after
      // FILTER: an aggregate's is refused.
      f.aggregate_null_treatment_unsupported = true;
      f.null_treatment_after_filter = true;
      [[fallthrough]];
    case D::Dune:  // from the base: what it writes as Trino does
      f.join_needs_condition = true;
      f.lateral_unnest_bare = true;
      f.table_only_word_dropped = true;
      f.substring_form = SubstringForm::Commas;
      break;
    case D::Redshift:  // from the base: PostgreSQL's lines it shares
      f.join_needs_condition = true;
      f.table_alias_as = true;
      f.nulls_sort = NullsSort::Large;
      f.sample_body = SampleBodyForm::Postgres;
      f.fetch_as_limit = true;
      // LIMIT n OFFSET m: no ROWS word after the offset.
      f.offset_rows_word = false;
      f.select_exclude = true;
      break;
    case D::TSQL:
      f.join_needs_condition = true;
      f.count_big_counts = true;
      f.percent_row_limits = true;
      f.fetch_next_apply_and_option_forms = true;
      f.top_keyword = true;
      f.table_alias_as = true;
      f.for_json_clause = true;
      f.apply_joins = true;
      f.not_like_prefix = true;
      f.lateral_view = LateralViewForm::Lateral;
      f.substring_form = SubstringForm::Commas;
      f.string_agg_within_group = true;
      break;
    case D::Oracle:
      f.from_dummy_table = "DUAL";
      f.join_needs_condition = true;
      f.percent_row_limits = true;
      f.table_alias_never_as = true;
      f.nulls_sort = NullsSort::Large;
      f.hint_comments = true;
      f.except_as_minus = true;
      f.substr_name = true;
      // SUBSTR(x, s, n): no FROM ... FOR form.
      f.substring_form = SubstringForm::Commas;
      f.connect_by = true;
      f.count_distinct_many_refused = true;
      f.sample_body = SampleBodyForm::BlockOrRows;
      break;
    case D::ClickHouse:
      f.join_needs_condition = true;
      f.fetch_as_limit = true;
      // LIMIT n OFFSET m: no ROWS word after the offset.
      f.offset_rows_word = false;
      f.cross_join_sources = true;
      // SAMPLE 0.1 is a ratio of the rows, SAMPLE 10 a number of them.
      f.sample_body = SampleBodyForm::Ratio;
      f.nulls_sort = NullsSort::Last;
      f.order_by_all = true;
      f.settings_format_and_final_forms = true;
      f.min_by_name = "argMin";
      f.max_by_name = "argMax";
      f.trim_characters_standard_form = true;
      break;
    case D::Databricks:  // from spark
      f.table_alias_as = false;
      break;
    case D::Athena:  // from trino
      // Athena's queries put OFFSET before LIMIT, as Trino's do.
      f.fetch_as_limit = true;
      f.table_alias_as = false;
      break;
    case D::Teradata:
      f.join_needs_condition = true;
      f.percent_row_limits = true;
      f.top_keyword = true;
      f.sample_of_other_dialects_refused = true;
      break;
    case D::Doris:  // from mysql
      f.table_alias_as = false;
      f.hint_comments = false;
      f.null_safe_spaceship = false;
      break;
    case D::SingleStore:  // from mysql
      f.fetch_with_ties = true;
      f.fetch_as_limit = false;
      f.offset_fetch_as_limit = true;
      f.table_alias_as = false;
      f.hint_comments = false;
      f.null_safe_spaceship = false;
      break;
    case D::TiDB:  // from mysql
      // GROUP_CONCAT reads no LIMIT.
      f.aggregate_limit = false;
      f.fetch_with_ties = true;
      f.fetch_as_limit = false;
      f.offset_fetch_as_limit = true;
      f.table_alias_as = false;
      f.hint_comments = false;
      f.null_safe_spaceship = false;
      break;
    case D::Fabric:  // from tsql
      f.lateral_view = LateralViewForm::Native;
      f.drops_grouping_order_keys = true;
      break;
    case D::Drill:
      f.table_alias_as = true;
      f.nulls_sort = NullsSort::Last;
      f.ilike_backquoted = true;
      break;
    case D::Dremio:
      f.nulls_sort = NullsSort::Last;
      break;
    case D::Exasol:
      f.nulls_sort = NullsSort::Last;
      break;
    case D::Hana:
      f.from_dummy_table = "SYS.DUMMY";
      f.select_for_collation_and_hint_forms = true;
      f.count_distinct_many_refused = true;
      break;
    case D::Vertica:
      f.sample_body = SampleBodyForm::Bare;
      f.hint_comments = true;
      f.nulls_auto_and_case_null_keys = true;
      break;
    case D::CockroachDB:
    case D::Materialize:
    case D::RisingWave:
      f.join_needs_condition = true;
      break;
    default:
      break;
  }
}

}  // namespace tarnwick
