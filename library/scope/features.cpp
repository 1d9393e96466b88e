// The analysis feature row of each dialect: a row starts from its parent's
// row (the base, every field at its default, for a root) and sets the
// fields in which the dialect differs.
#include "scope/features.h"

#include <array>
#include <cstddef>

#include "dialect_row_starts.h"

namespace tarnwick {

namespace {

using F = AnalysisFeatures;
using D = DialectType;

// Applies one dialect's differences in place to the row it is given, so the outcome depends on
// what that row already holds. A case therefore lists only changes, and a field it leaves out
// keeps the parent's value. The finished rows form one constant table indexed by `DialectType`,
// and `analysis_features` hands out references into it. A change to a parent's case also reaches
// the dialects that start from its row.
constexpr void edit_row(D d, F& f) {
  switch (d) {
    case D::PostgreSQL:
      f.aliases_in_group_by = true;
      f.values_column_prefix = "column";
      f.primary_key_groups_its_table = true;
      return;
    // Because the row starts from the base, a field added to PostgreSQL's case does not arrive
    // here by itself: `values_column_prefix` stays empty and `primary_key_groups_its_table` stays
    // false.
    case D::Redshift:  // from the base: PostgreSQL's lines it shares
      f.aliases_in_group_by = true;
      f.quoted_names_lowered = true;
      f.aliases_in_later_projections = true;
      f.aliases_in_having = true;
      f.aliases_in_qualify = true;
      return;
    case D::Snowflake:
      f.compared_names_upper = true;
      f.aliases_in_later_projections = true;
      f.aliases_in_where = true;
      f.aliases_in_group_by = true;
      f.aliases_in_having = true;
      f.aliases_in_qualify = true;
      f.unquoted_names_upper = true;
      f.union_by_name_only = true;
      f.values_column_prefix = "COLUMN";
      f.order_by_name_match = OrderByNameMatch::AliasFirst;
      return;
    case D::BigQuery:
      f.quoted_names_lowered = true;
      f.aliases_in_group_by = true;
      f.aliases_in_having = true;
      f.aliases_in_qualify = true;
      f.unquoted_names_may_keep_case = true;
      f.sided_by_name_alignment = true;
      f.output_names_all_lowered = true;
      f.order_by_name_match = OrderByNameMatch::AliasFirst;
      f.safe_prefix_calls = true;
      return;
    case D::DuckDB:
      f.quoted_names_lowered = true;
      f.aliases_in_later_projections = true;
      f.aliases_in_where = true;
      f.aliases_in_group_by = true;
      f.aliases_in_having = true;
      f.aliases_in_qualify = true;
      f.order_by_name_match = OrderByNameMatch::AliasFallback;
      f.union_by_name_only = true;
      f.output_names_all_lowered = true;
      f.numbers_are_truth_values = true;
      return;
    case D::MySQL:
      f.compared_names_keep_case = true;
      f.aliases_in_group_by = true;
      f.aliases_in_having = true;
      f.ungrouped_columns_taken = true;
      f.numbers_are_truth_values = true;
      return;
    // Switches off each of the five fields that the MySQL case switches on. A field newly set for
    // MySQL would be inherited by these three dialects unless it is reset here as well.
    case D::Doris:  // from mysql
    case D::SingleStore:
    case D::TiDB:
      f.compared_names_keep_case = false;
      f.aliases_in_group_by = false;
      f.aliases_in_having = false;
      f.ungrouped_columns_taken = false;
      f.numbers_are_truth_values = false;
      return;
    case D::SQLite:
      f.quoted_names_lowered = true;
      f.aliases_in_group_by = true;
      f.aliases_in_having = true;
      f.ungrouped_columns_taken = true;
      f.numbers_are_truth_values = true;
      return;
    case D::Spark:  // from hive
      f.aliases_in_later_projections = true;
      f.aliases_in_group_by = true;
      f.aliases_in_having = true;
      return;
    case D::Databricks:  // from spark
      f.aliases_in_qualify = true;
      return;
    case D::Hive:
      f.quoted_names_lowered = true;
      return;
    case D::Trino:
      f.quoted_names_lowered = true;
      return;
    // Undoes the single field that Trino's case sets.
    case D::Athena:  // from trino
      f.quoted_names_lowered = false;
      return;
    case D::ClickHouse:
      f.compared_names_keep_case = true;
      return;
    case D::Oracle:
    case D::Exasol:
    case D::Hana:
      f.compared_names_upper = true;
      return;
    // A dialect without a case keeps the row it started from unchanged.
    default:
      return;
  }
}

// Built at compile time, so `edit_row` must remain usable in constant expressions.
constexpr std::array<F, kDialectCount> kRows = build_dialect_rows(F{}, edit_row, kRowsStartingAtBase);

}  // namespace

// The enumerator's value is the index, so the rows must stay in enumerator order. The reference
// points into static storage and may be kept.
const AnalysisFeatures& analysis_features(std::optional<DialectType> dialect) {
  return kRows[static_cast<std::size_t>(dialect.value_or(DialectType::Generic))];
}

}  // namespace tarnwick
