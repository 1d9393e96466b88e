// The generator-side configuration of one dialect.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dialect_type.h"
#include "guard.h"

namespace tarnwick {

// Policy for unsupported constructs.
enum class ErrorLevel : std::uint8_t { Ignore = 0, Warn = 1, Raise = 2, Immediate = 3 };

// The case function names are written in.
enum class FunctionNameCase : std::uint8_t { Upper = 0, Lower = 1, AsWritten = 2 };

// How row limits are written. `Top` marks the T-SQL record: the tsql and
// fabric targets keep their own TOP and OFFSET forms whatever the value,
// and other targets write it as `Limit`.
enum class LimitStyle : std::uint8_t { Limit = 0, Top = 1, FetchFirst = 2 };

// Where a dialect sorts NULLs when a query asks for no placement.
enum class DefaultNullsOrder : std::uint8_t {
  Unknown,  // no known default
  Small,    // first ascending, last descending
  Large,    // last ascending, first descending
  Last,     // last in both directions
};

// How a target keeps ORDER BY ALL (the rewrite of target_rewrite/ writes
// positions where it does not).
enum class OrderByAllForm : std::uint8_t {
  Missing,               // no ORDER BY ALL: always written as positions
  Kept,                  // always kept
  KeptUnlessDistinctOn,  // kept unless a DISTINCT ON the target cannot read stands beside it
  KeptUnlessAggregates,  // and unless the projection aggregates
};

// How a projection that explodes arrays (EXPLODE, POSEXPLODE) is written as
// UNNEST sources beside a number series.
enum class ExplodeUnnestForm : std::uint8_t {
  None,                  // left as it is
  GenerateArrayOffsets,  // GENERATE_ARRAY and WITH OFFSET, positions from zero
  SequenceOrdinalities,  // SEQUENCE and WITH ORDINALITY, positions from one
};

// How a target writes an UPDATE or DELETE whose rows come from a join of
// its table (UPDATE a JOIN b ON ... SET ..., DELETE a FROM a JOIN b ON ...).
enum class JoinedDmlForm : std::uint8_t {
  Joins,          // the joins as they are read
  FromAndUsing,   // UPDATE a SET ... FROM b WHERE ..., DELETE FROM a USING b WHERE ...
  FromAndExists,  // UPDATE ... FROM as above, DELETE FROM a WHERE EXISTS (SELECT 1 FROM b WHERE ...)
  FromAndJoins,   // UPDATE ... FROM as above, DELETE a FROM a JOIN b ... as it is read
  Refused,        // neither takes another table: a joined UPDATE or DELETE is reported
};

// The pseudo-columns that name a row of a table, by which a target whose
// UPDATE and DELETE take no LIMIT changes the rows a query of as many picks.
enum class RowIdentity : std::uint8_t {
  None,             // none: a count of rows changed is reported
  TableOidAndCtid,  // (tableoid, ctid): a ctid is its partition's alone
  Rowid,            // rowid
};

// Field defaults are the base values: a default-constructed record is the
// record the generator uses without a dialect, and equals generic's record.
// Texts point at static storage; copies share them.
struct DialectSettings {
  // The seven guard limits, first, in their list order.
  TW_GUARD_LIMITS(TW_GUARD_LIMIT_FIELD)
  char32_t identifier_quote_start = U'"';
  char32_t identifier_quote_end = U'"';
  std::string_view indent_unit = "  ";
  std::string_view tablesample_seed_keyword = "SEED";
  std::string_view tablesample_keyword = "TABLESAMPLE";
  std::string_view json_object_key_separator = ":";
  std::string_view insert_overwrite_phrase = " OVERWRITE TABLE";
  std::string_view table_properties_keyword = "WITH";
  std::string_view struct_field_type_separator = " ";
  std::uint64_t max_text_width = 80;
  std::uint64_t max_unsupported = 3;
  char32_t name_quote = U'"';
  // Written before and after a quoted method name (x."m"()); doubled inside it.
  char method_quote_char = '"';
  bool pretty = false;
  bool uppercase_keywords = true;
  bool identifier_may_start_with_digit = false;
  // Whether a bare name may begin with "_" (Hive's names begin with a letter
  // or a digit: "_x" is written between quotes there).
  bool identifier_may_start_with_underscore = true;
  // Whether a bare name is ASCII letters, digits and "_" only: a name with
  // another letter (größe) is written between quotes.
  bool identifier_ascii_only = false;
  bool null_ordering_supported = true;
  bool null_treatment_inside_call = false;
  bool fold_constant_limit = false;
  bool interval_unit_inside_string = false;
  bool plural_interval_units = true;
  bool with_recursive_keyword = true;
  bool tablesample_size_parenthesized = true;
  bool tablesample_before_alias = false;
  bool multi_argument_count_distinct = true;
  bool locking_clauses_supported = true;
  bool table_alias_columns_supported = true;
  bool join_hints_supported = true;
  bool outer_join_marker_supported = false;
  bool add_column_keyword = true;
  bool create_table_copy_keyword = true;
  bool with_ordinality_keyword = true;
  bool lowercase_window_frame_keywords = false;
  bool one_sided_frame_as_between = false;
  bool merge_by_source_supported = true;
  // GROUPING SETS (...) follows the grouped columns with no comma between
  // (GROUP BY a, b GROUPING SETS ((a), (b))), as Hive writes it.
  bool grouping_sets_after_columns = false;
  bool function_body_as_keyword = true;
  bool parameter_default_with_equals = false;
  bool column_constraint_scan = true;
  bool literal_alias_as_identifier = true;
  bool struct_literal_braces = false;
  bool set_operation_all_supported = true;
  bool table_comment_with_equals = true;
  // Comments can be written as /* ... */; where not, each is a -- line
  // comment that ends with a line break.
  bool block_comments = true;
  // NULLs sort first exactly when ascending and no NULLS FIRST / LAST can be
  // written per item: positional items drop the placement, so a source
  // placement that disagrees is refused.
  bool nulls_follow_sort_direction = false;
  // A recursive CTE stops after a fixed number of levels unless the query
  // lifts the cap (OPTION (MAXRECURSION 0)).
  bool recursive_cte_depth_capped = false;
  // The assignments of a single-table UPDATE run left to right: a value
  // reads the new value of a column set before it (SET x = x + 1, y = x).
  bool update_set_reads_new_values = false;
  // LOCALTIME takes a precision argument: LOCALTIME(3).
  bool localtime_takes_precision = false;
  // Read: a date plus or less a whole number moves it by that many days, and
  // a date less a date is the count of days between them.
  bool date_number_arithmetic_in_days = false;
  // Read: a truth value made text (concatenated) reads '1' or '0', not
  // 'true' or 'false'.
  bool truth_text_is_number = false;
  // Read: a truth value among a CONCAT call's arguments reads 't' or 'f'.
  bool concat_call_truth_is_letter = false;
  // DISTINCT ON is read beside ORDER BY ALL.
  bool distinct_on_beside_order_by_all = false;
  OrderByAllForm order_by_all_form = OrderByAllForm::Missing;
  ExplodeUnnestForm explode_unnest_form = ExplodeUnnestForm::None;
  JoinedDmlForm joined_dml_form = JoinedDmlForm::Joins;
  // UPDATE's target takes no alias: an aliased target is named by the alias
  // a FROM source gives it (UPDATE x SET ... FROM t AS x).
  bool update_target_alias_in_from = false;
  // DELETE names the table it deletes from, by its name or alias, before a
  // FROM list of the table and the other sources, and takes neither an
  // alias nor USING after a lone table: DELETE x FROM t AS x, s WHERE ...
  bool delete_target_before_from = false;
  // UPDATE and DELETE take no ORDER BY or LIMIT: those of a single-table
  // statement become a query of the rows by these pseudo-columns.
  RowIdentity dml_limit_row_identity = RowIdentity::None;
  // The rows a DML statement changed are returned by an OUTPUT list over its
  // INSERTED and DELETED rows, not by RETURNING.
  bool dml_rows_by_output = false;
  FunctionNameCase function_name_case = FunctionNameCase::Upper;
  // `FetchFirst`: FETCH FIRST n ROWS ONLY; otherwise LIMIT n.
  LimitStyle limit_style = LimitStyle::Limit;
  DefaultNullsOrder default_nulls = DefaultNullsOrder::Unknown;
  ErrorLevel unsupported_level = ErrorLevel::Warn;
  std::optional<DialectType> target_dialect;
  std::optional<DialectType> source_dialect;

  ComplexityGuardOptions complexity_guard_options() const {
    ComplexityGuardOptions o;
#define TW_GUARD_LIMIT_GET(field, key, default_value) o.field = field;
    TW_GUARD_LIMITS(TW_GUARD_LIMIT_GET)
#undef TW_GUARD_LIMIT_GET
    return o;
  }
  void set_complexity_guard_options(const ComplexityGuardOptions& o) {
#define TW_GUARD_LIMIT_SET(field, key, default_value) field = o.field;
    TW_GUARD_LIMITS(TW_GUARD_LIMIT_SET)
#undef TW_GUARD_LIMIT_SET
  }

  bool operator==(const DialectSettings&) const = default;
};

}  // namespace tarnwick
