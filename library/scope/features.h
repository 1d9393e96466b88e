// The analyses' dialect features: how a dialect's engine names, folds and
// matches what a query's scopes hold, for the analyses that name columns and
// check references (scope, binding, resolver, validation, lineage).
//
// Each dialect has one immutable row (`analysis_features`), built from its
// parent's row with the fields it changes (features.cpp). The analyses read
// a row; they never compare dialects themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dialect_type.h"

namespace tarnwick {

// How an ORDER BY name is matched against the output aliases and the
// input columns.
enum class OrderByNameMatch : std::uint8_t {
  Plain,          // the usual resolution
  AliasFirst,     // an output alias first, then an input column
  AliasFallback,  // an input column first, an output alias where none matches
};

struct AnalysisFeatures {
  // Unquoted names fold to upper case.
  bool unquoted_names_upper = false;
  // Unquoted names may keep the case they are written in (table names).
  bool unquoted_names_may_keep_case = false;
  // Quoted names fold to lower case too.
  bool quoted_names_lowered = false;
  // The engine compares the names that sources, projections and lambda
  // parameters expose as written, quoted or not.
  bool compared_names_keep_case = false;
  // The engine compares unquoted names of sources, projections and lambda
  // parameters upper-cased.
  bool compared_names_upper = false;
  // The BY NAME / CORRESPONDING forms of a set operation are read with their
  // sides (LEFT, FULL, INNER).
  bool sided_by_name_alignment = false;
  // Of the BY NAME forms only UNION BY NAME matches columns by name, and it
  // keeps every column of both sides.
  bool union_by_name_only = false;
  // Output names are compared lower-cased, quoted or not.
  bool output_names_all_lowered = false;
  // A number stands where a truth value is expected (WHERE 1).
  bool numbers_are_truth_values = false;
  // The prefix of the generated column names of an unnamed VALUES list
  // (column1, column2, ...); empty: its columns have no names.
  std::string_view values_column_prefix;
  // GROUP BY a table's primary key lets every column of that table be selected.
  bool primary_key_groups_its_table = false;
  OrderByNameMatch order_by_name_match = OrderByNameMatch::Plain;
  // SAFE.f(...) is a call of f that returns NULL on error.
  bool safe_prefix_calls = false;
  // Where a name may be an output alias of the same SELECT: in the later
  // projections, WHERE (and PREWHERE), GROUP BY, HAVING and QUALIFY.
  bool aliases_in_later_projections = false;
  bool aliases_in_where = false;
  bool aliases_in_group_by = false;
  bool aliases_in_having = false;
  bool aliases_in_qualify = false;
  // A column neither grouped nor aggregated is taken (any value of its
  // group), not an error.
  bool ungrouped_columns_taken = false;
};

// The row of a dialect; no dialect gives generic's row.
const AnalysisFeatures& analysis_features(std::optional<DialectType> dialect);

}  // namespace tarnwick
