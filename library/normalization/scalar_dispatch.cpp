// The scalar normalizer's entry: one switch over the rule numbers the
// router chose, the kind dispatch of the general rule (7), and its name
// dispatch through one sorted table searched without allocating.
#include "normalization/scalar_dispatch.h"

#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/common/binary_func.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/action_rows.h"
#include "normalization/helpers.h"
#include "normalization/name_rows.h"
#include "normalization/other_scalar.h"
#include "normalization/scalar_dates.h"
#include "normalization/scalar_rules.h"
#include "normalization/target_builtins.h"
#include "text.h"

namespace tarnwick {

using K = Kind;

namespace scalar {

// Builds a CASE with exactly one WHEN branch. When `otherwise` is nullopt the node has no ELSE,
// and SQL then yields NULL for a row whose condition is false or unknown. With cond `x = 0`, then
// `1` and no `otherwise`, the result reads CASE WHEN x = 0 THEN 1 END: x = 0 gives 1, while x = 5
// and a NULL x both give NULL. A caller that needs another value there must pass an ELSE.
Expression case_when(Expression cond, Expression then, std::optional<Expression> otherwise) {
  ast::Case c;
  // The pair is condition first, result second. Both are moved, so the new node owns them; a
  // caller that needs an operand twice, once in the test and once in the result, has to copy it
  // before calling.
  c.whens.emplace_back(std::move(cond), std::move(then));
  // An absent `otherwise` is handed on as absent and not turned into a NULL literal. Both mean the
  // same to SQL, but the tree then has no ELSE part for later code to find.
  c.else_ = std::move(otherwise);
  // The kind in the template argument and the record type go together: a `Case` record is stored
  // under `K::Case`, and `get<K::Case>()` is how it is read back.
  return Expression::make<K::Case>(std::move(c));
}

// DISTINCT changes what an aggregate returns: a rebuilt call keeps it.
Expression renamed(Expression call_node, std::string_view name) {
  // A reference into `call_node`, which is a by-value parameter and so lives until the function
  // returns. That is why `f` can still be read after its arguments have been moved out.
  // `call_node` must be a `K::Function` node; the other kinds have no such record to fetch.
  auto& f = call_node.get<K::Function>();
  // The new call starts from nothing but the name and the old arguments, in their old order. After
  // this line `f.args` is moved from and must not be read again. Whatever else the old record
  // holds stays behind unless it is copied by hand, as DISTINCT is on the next line;
  // `renamed_in_place` is the choice when the whole record has to survive.
  Expression out = call(name, std::move(f.args));
  // Reads `distinct` from the old record, which the move of the arguments did not touch. Without
  // this copy COUNT(DISTINCT x) under a new name would count duplicates again: for the values 1,
  // 1, 2 it would give 3 where the query asked for 2.
  out.get<K::Function>().distinct = f.distinct;
  // The old node is destroyed on return, so a view into its name must not be kept by the caller
  // past this call.
  return out;
}

// Renames a call on condition that the target has the new built-in, and otherwise hands back the
// call as it came. It does not turn a lack of the built-in into an error, so a caller can't tell
// from the Result whether the rename took place; it would have to look at the name of the returned
// call.
Result<Expression> renamed_builtin(Expression call_node, std::string_view name,
                                   const NormalizationContext& c) {
  // The question is about `name`, the name to be written, and not about the one the call has now.
  // The test comes before the move in the next line, so on this path the node returned still has
  // its own name, arguments and DISTINCT.
  if (target_lacks_builtin(c, name)) return call_node;
  // Goes through `renamed`, so the call is rebuilt from its arguments and its DISTINCT mark rather
  // than edited in place.
  return renamed(std::move(call_node), name);
}

// Changes the name inside the existing record and leaves each other field alone: arguments,
// DISTINCT and whatever else the call carries. This is the difference from `renamed`, which builds
// a new record and copies chosen fields. Pick by whether the extra fields should outlive the
// rename. The node must be a `K::Function`.
Expression renamed_in_place(Expression call_node, std::string_view name) {
  // The temporary string is complete before the assignment starts, so `name` may even be a view
  // into the very name that is being replaced.
  call_node.get<K::Function>().name = std::string(name);
  return call_node;
}

// Gives a call its own name back in upper case, on a rebuilt record. A call read as `my_func(a,
// b)` comes out as `MY_FUNC(a, b)`, with DISTINCT kept if it was set. Since it ends in `renamed`,
// the limits of that function hold here too: the arguments and the DISTINCT mark are what crosses
// over.
Expression rebuilt_upper(Expression call_node) {
  // An owned string is needed here. The next line moves the node away, and a view into the node's
  // name would then point into an object that has been given up. Taking the upper-case copy first
  // lets `renamed` read the name while the call is being taken apart.
  const std::string name = ascii_upper(call_node.get<K::Function>().name);
  return renamed(std::move(call_node), name);
}

// A short name for `paren_unless_simple`, for rules that place an operand inside a larger
// expression, where a bare operator could bind to its new neighbours. Put `a + b` before `* 2`
// without parentheses and it reads as a + (b * 2): for a = 1, b = 2 that is 5 and not 6.
Expression bare_or_paren(Expression e) { return paren_unless_simple(std::move(e)); }

}  // namespace scalar

namespace {

using namespace scalar;

// One row of the name dispatch, pairing a function name with the routine that rewrites calls of
// that name. Several names may share a routine: `CARDINALITY`, `SIZE` and `ARRAY_LENGTH` all lead
// to `array_length_call`. Such a routine has to work for each name that points at it, so check the
// table for its other rows before changing it.
struct NameRule {
  // The view does not own its text. The rows below are built from string literals, which live as
  // long as the program, so a row can be constexpr and a lookup needs no copy. A row made from a
  // temporary string would dangle.
  std::string_view name;  // upper case
  // Called with the node, which it takes over, and the context. Null is kept for "no such row" in
  // `rule_for_name`, so a row must name a real routine; use `kept_as_read` for a name that needs
  // no rewriting.
  Rule rule;
};

// Returns the node untouched, yet a row with it is not the same as no row. The name counts as
// handled: `rule_for_name` gives a non-null routine, the typed comparison test in `general_rule`
// is not reached, and `has_scalar_name_rule` answers true. Deleting such a row because it "does
// nothing" would change all three.
Result<Expression> kept_as_read(Expression node, const NormalizationContext&) { return node; }

// The general rule's names: the router sends a call here when its name has
// a row (and no row of the router's own takes it). A call `kept_as_read` is
// left as it was read and skips the driver's last step. Sorted by name
// (checked below).
constexpr auto kNameRules = std::to_array<NameRule>({
    NameRule{"ADDDATE", adddate_call},
    NameRule{"ADDTIME", addtime_call},
    NameRule{"ADD_MONTHS", add_months_call},
    NameRule{"AGGREGATE", fold_call},
    NameRule{"AND", logical_operator_call},
    NameRule{"APPROX_COUNT_DISTINCT", approx_count_distinct_call},
    NameRule{"APPROX_DISTINCT", approx_distinct_call},
    NameRule{"APPROX_PERCENTILE", percentile_approx_call},
    NameRule{"APPROX_QUANTILE", approx_quantile_call},
    NameRule{"ARBITRARY", arbitrary_call},
    NameRule{"ARRAYJOIN", arrayjoin_call},
    NameRule{"ARRAYS_OVERLAP", arrays_overlap_call},
    NameRule{"ARRAY_CAT", kept_as_read},
    NameRule{"ARRAY_COMPACT", kept_as_read},
    NameRule{"ARRAY_CONCAT", array_concat_call},
    NameRule{"ARRAY_CONSTRUCT", array_construct_call},
    NameRule{"ARRAY_CONTAINS", array_contains_call},
    NameRule{"ARRAY_FILTER", filter_call},
    NameRule{"ARRAY_HAS_ANY", array_has_any_call},
    NameRule{"ARRAY_INTERSECTION", array_intersection_call},
    NameRule{"ARRAY_JOIN", array_join_call},
    NameRule{"ARRAY_LENGTH", array_length_call},
    NameRule{"ARRAY_MAX", array_max_min_call},
    NameRule{"ARRAY_MIN", array_max_min_call},
    NameRule{"ARRAY_PREPEND", array_prepend_call},
    NameRule{"ARRAY_REMOVE", array_remove_call},
    NameRule{"ARRAY_REVERSE", array_reverse_call},
    NameRule{"ARRAY_REVERSE_SORT", array_reverse_sort_call},
    NameRule{"ARRAY_SLICE", array_slice_call},
    NameRule{"ARRAY_SORT", array_sort_call},
    NameRule{"ARRAY_TO_STRING", array_to_string_call},
    NameRule{"BSON_EXTRACT_BSON", json_extract_json_call},
    NameRule{"CARDINALITY", array_length_call},
    NameRule{"CHAR", char_call},
    NameRule{"COLLECT_LIST", collect_call},
    NameRule{"COLLECT_SET", collect_call},
    NameRule{"CONCAT", concat_call},
    NameRule{"CONCAT_WS", concat_ws_call},
    NameRule{"CONTAINS", contains_call},
    NameRule{"CONVERT", convert_call},
    NameRule{"COUNT_BIG", count_big_call},
    NameRule{"CURDATE", curdate_call},
    NameRule{"CURRENT_SCHEMA", current_schema_call},
    NameRule{"CURRENT_SCHEMAS", current_schemas_call},
    NameRule{"CURRENT_VERSION", current_version_call},
    NameRule{"CURTIME", curtime_call},
    NameRule{"DATEADD", dateadd_call},
    NameRule{"DATEDIFF", datediff_call},
    NameRule{"DATEFROMPARTS", datefromparts_call},
    NameRule{"DATENAME", datename_call},
    NameRule{"DATEPART", datepart_call},
    NameRule{"DATETIMEFROMPARTS", datetimefromparts_call},
    NameRule{"DATETRUNC", datetrunc_call},
    NameRule{"DATE_ADD", date_add_call},
    NameRule{"DATE_DIFF", date_diff_call},
    NameRule{"DATE_FORMAT", date_format_call},
    NameRule{"DATE_PARSE", date_parse_call},
    NameRule{"DATE_PART", datepart_call},
    NameRule{"DATE_SUB", date_sub_call},
    NameRule{"DBMS_RANDOM.VALUE", random_value_call},
    NameRule{"DECODE", decode_call},
    NameRule{"EDITDIST3", editdist3_call},
    NameRule{"ELEMENT_AT", kept_as_read},
    NameRule{"ENCODE", encode_call},
    NameRule{"EOMONTH", eomonth_call},
    NameRule{"EPOCH", epoch_call},
    NameRule{"EPOCH_MS", epoch_ms_call},
    NameRule{"EXPLODE", kept_as_read},
    NameRule{"EXPLODE_OUTER", kept_as_read},
    NameRule{"FARM_FINGERPRINT", farm_fingerprint_call},
    NameRule{"FILTER", filter_call},
    NameRule{"FORMAT", format_call},
    NameRule{"FORMATDATETIME", formatdatetime_call},
    NameRule{"FORMAT_DATE", kept_as_read},
    NameRule{"FORMAT_DATETIME", kept_as_read},
    NameRule{"FORMAT_NUMBER", kept_as_read},
    NameRule{"FROM_BASE64", from_base64_call},
    NameRule{"FROM_HEX", unhex_call},
    NameRule{"FROM_ISO8601_DATE", from_iso8601_date_call},
    NameRule{"FROM_ISO8601_TIMESTAMP", from_iso8601_timestamp_call},
    NameRule{"FROM_ISO8601_TIMESTAMP_NANOS", from_iso8601_timestamp_call},
    NameRule{"FROM_UNIXTIME", from_unixtime_call},
    NameRule{"FROM_UTC_TIMESTAMP", from_utc_timestamp_call},
    NameRule{"FROM_UTF8", from_utf8_call},
    NameRule{"GENERATE_DATE_ARRAY", generate_date_array_call},
    NameRule{"GETDATE", getdate_call},
    NameRule{"GLOB", glob_call},
    NameRule{"HAS", has_call},
    NameRule{"HASHBYTES", hashbytes_call},
    NameRule{"HEX", hex_call},
    NameRule{"ILIKE", like_call},
    NameRule{"INSTR", kept_as_read},
    NameRule{"INTDIV", int_div_call},
    NameRule{"INTDIVORZERO", int_div_or_zero_call},
    NameRule{"ISINF", is_inf_call},
    NameRule{"ISNAN", is_nan_call},
    NameRule{"ISNULL", is_null_call},
    NameRule{"IS_NAN", is_nan_call},
    NameRule{"JAROWINKLER_SIMILARITY", jarowinkler_call},
    NameRule{"JSON_ARRAYAGG", json_arrayagg_call},
    NameRule{"JSON_EXTRACT", json_extract_call},
    NameRule{"JSON_EXTRACT_JSON", json_extract_json_call},
    NameRule{"JSON_EXTRACT_PATH", json_extract_path_call},
    NameRule{"JSON_EXTRACT_PATH_TEXT", json_extract_path_call},
    NameRule{"JSON_EXTRACT_SCALAR", json_extract_call},
    NameRule{"JSON_FORMAT", json_format_call},
    NameRule{"JSON_GROUP_ARRAY", json_group_array_call},
    NameRule{"JSON_GROUP_OBJECT", json_group_object_call},
    NameRule{"JSON_KEYS", json_keys_call},
    NameRule{"JSON_QUERY", json_query_call},
    NameRule{"JSON_REMOVE", kept_as_read},
    NameRule{"JSON_SEARCH", json_search_call},
    NameRule{"JSON_SET", kept_as_read},
    NameRule{"JSON_VALUE", json_query_call},
    NameRule{"LAST_DAY", last_day_call},
    NameRule{"LAST_DAY_OF_MONTH", last_day_call},
    NameRule{"LEFT", left_call},
    NameRule{"LEN", len_call},
    NameRule{"LEVENSHTEIN", levenshtein_call},
    NameRule{"LIKE", like_call},
    NameRule{"LIST_CONCAT", array_concat_call},
    NameRule{"LIST_CONTAINS", array_contains_call},
    NameRule{"LIST_FILTER", list_filter_call},
    NameRule{"LIST_HAS", array_contains_call},
    NameRule{"LIST_HAS_ANY", array_has_any_call},
    NameRule{"LIST_REVERSE_SORT", array_reverse_sort_call},
    NameRule{"LIST_SORT", list_sort_call},
    NameRule{"LIST_TRANSFORM", list_transform_call},
    NameRule{"LOCATE", locate_call},
    NameRule{"LOGICAL_AND", logical_call},
    NameRule{"LOGICAL_OR", logical_call},
    NameRule{"LPAD", pad_node},
    NameRule{"LTRIM", trim_side_call},
    NameRule{"MAKE_DATE", make_date_call},
    NameRule{"MAP", map_call},
    NameRule{"MAP_FROM_ARRAYS", map_from_arrays_call},
    NameRule{"MAP_FROM_ENTRIES", kept_as_read},
    NameRule{"MICROSECOND", week_and_microsecond_call},
    NameRule{"MODULO", modulo_call},
    NameRule{"MONTHNAME", monthname_call},
    NameRule{"MONTHS_ADD", months_add_call},
    NameRule{"MONTHS_BETWEEN", months_between_call},
    NameRule{"MULTIIF", multi_if_call},
    NameRule{"NVL", nvl_call},
    NameRule{"OR", logical_operator_call},
    NameRule{"PARSE_DATE", kept_as_read},
    NameRule{"PARSE_DATETIME", kept_as_read},
    NameRule{"PARSE_JSON", parse_json_call},
    NameRule{"PARSE_TIMESTAMP", kept_as_read},
    NameRule{"PERCENTILE_APPROX", percentile_approx_call},
    NameRule{"PERCENTILE_CONT", kept_as_read},
    NameRule{"PERCENTILE_DISC", kept_as_read},
    NameRule{"POSEXPLODE", kept_as_read},
    NameRule{"QUANTILE", quantile_call},
    NameRule{"QUANTILE_CONT", quantile_cont_call},
    NameRule{"QUANTILE_DISC", quantile_cont_call},
    NameRule{"RANGE", range_call},
    NameRule{"REDUCE", fold_call},
    NameRule{"REGEXP_EXTRACT", regexp_extract_call},
    NameRule{"REGEXP_FULL_MATCH", regexp_matches_call},
    NameRule{"REGEXP_LIKE", regexp_like_call},
    NameRule{"REGEXP_MATCHES", regexp_matches_call},
    NameRule{"REGEXP_SPLIT", regexp_split_call},
    NameRule{"REGEXP_SUBSTR", regexp_substr_call},
    NameRule{"REPEAT", repeat_call},
    NameRule{"REPLICATE", replicate_call},
    NameRule{"RIGHT", right_call},
    NameRule{"RLIKE", rlike_call},
    NameRule{"ROUND", round_call},
    NameRule{"RPAD", pad_node},
    NameRule{"RTRIM", trim_side_call},
    NameRule{"SCHEMA_NAME", schema_name_call},
    NameRule{"SIZE", array_length_call},
    NameRule{"SORT_ARRAY", sort_array_call},
    NameRule{"SPLIT", split_call},
    NameRule{"SPLITBYREGEXP", splitbyregexp_call},
    NameRule{"SPLITBYSTRING", splitbystring_call},
    NameRule{"SPLIT_PART", split_part_call},
    NameRule{"SPLIT_TO_ARRAY", split_to_array_call},
    NameRule{"STARTSWITH", starts_with_call},
    NameRule{"STARTS_WITH", starts_with_call},
    NameRule{"STDDEV", sample_statistic_call},
    NameRule{"STRCMP", strcmp_call},
    NameRule{"STRFTIME", strftime_call},
    NameRule{"STRING", string_call},
    NameRule{"STRING_AGG", string_agg_call},
    NameRule{"STRING_SPLIT_REGEX", regexp_split_call},
    NameRule{"STRING_TO_ARRAY", string_to_array_call},
    NameRule{"STRPOS", strpos_call},
    NameRule{"STRPTIME", strptime_call},
    NameRule{"STRTOL", strtol_call},
    NameRule{"STRUCT_EXTRACT", struct_extract_call},
    NameRule{"STR_SPLIT", string_to_array_call},
    NameRule{"STR_SPLIT_REGEX", regexp_split_call},
    NameRule{"STR_TO_DATE", str_to_date_call},
    NameRule{"STR_TO_MAP", str_to_map_call},
    NameRule{"STR_TO_TIME", str_to_time_call},
    NameRule{"SUBDATE", subdate_call},
    NameRule{"SUBSTRINGINDEX", substring_index_call},
    NameRule{"SUBTIME", addtime_call},
    NameRule{"SYSDATE", sysdate_call},
    NameRule{"TOMONDAY", tomonday_call},
    NameRule{"TOSTARTOFMONTH", kept_as_read},
    NameRule{"TOSTARTOFWEEK", kept_as_read},
    NameRule{"TOSTARTOFYEAR", kept_as_read},
    NameRule{"TO_BASE64", to_base64_call},
    NameRule{"TO_CHAR", to_char_call},
    NameRule{"TO_DATE", to_date_call},
    NameRule{"TO_DAYS", to_days_call},
    NameRule{"TO_HEX", hex_call},
    NameRule{"TO_JSON", kept_as_read},
    NameRule{"TO_SECONDS", to_seconds_call},
    NameRule{"TO_TIMESTAMP", to_timestamp_call},
    NameRule{"TO_UNIXTIME", to_unixtime_call},
    NameRule{"TO_UNIX_TIMESTAMP", to_unix_timestamp_call},
    NameRule{"TO_UTC_TIMESTAMP", to_utc_timestamp_call},
    NameRule{"TO_UTF8", to_utf8_call},
    NameRule{"TO_VARIANT", to_variant_call},
    NameRule{"TRUNC", trunc_call},
    NameRule{"TRUNCATE", trunc_call},
    NameRule{"TRY_CONVERT", convert_call},
    NameRule{"TRY_DIVIDE", try_divide_call},
    NameRule{"TRY_ELEMENT_AT", try_element_at_call},
    NameRule{"UNHEX", unhex_call},
    NameRule{"UNICODE", unicode_call},
    NameRule{"UNIFORM", uniform_call},
    NameRule{"UNIQEXACT", uniq_exact_call},
    NameRule{"UNIX_TIMESTAMP", unix_timestamp_call},
    NameRule{"UUID", uuid_call},
    NameRule{"VARIANCE", sample_statistic_call},
    NameRule{"WEEK", week_and_microsecond_call},
    NameRule{"WEEKDAY", week_and_microsecond_call},
    NameRule{"WEEKOFYEAR", weekofyear_call},
    NameRule{"XOR", xor_call},
    NameRule{"YEARWEEK", week_and_microsecond_call},
});
// The lookup relies on this order, so a row put in the wrong place stops the build instead of
// making names unfindable. The order is by character code, not by dictionary: the underscore comes
// after the capital letters, so `ARRAYJOIN` stands before `ARRAY_CAT` and `DATETRUNC` before
// `DATE_ADD`. A name that is the start of another comes first, as `JSON_EXTRACT` does before
// `JSON_EXTRACT_JSON`.
static_assert(norm::sorted_by_name(kNameRules));

// Finds the routine for a call name, or null when the table has no row for it. `LEN` gives
// `len_call`, while `LENGTH` has no row and gives null. Null is an ordinary answer here and not a
// failure, so a caller must test the result before calling through it. Both the dispatch and
// `has_scalar_name_rule` ask through this one function, which keeps their views of the table the
// same.
Rule rule_for_name(std::string_view name) {
  // The search returns a range of matching rows, not a single one. An unknown name gives an empty
  // range.
  const auto rows = norm::rows_named(kNameRules, name);
  // The emptiness test has to come first, because `front()` on an empty range is undefined. If a
  // name ever had two rows, the first would win and the second would have no effect, so a name
  // that needs two treatments must have them inside one routine.
  return rows.empty() ? nullptr : rows.front().rule;
}

// The general rule: by kind, and for calls by name.
Result<Expression> general_rule(Expression node, const NormalizationContext& c) {
  // Chooses by the node's kind first; names matter for `K::Function` alone. Each branch either
  // gives the node away to one routine or returns it, so at most one rewrite is started here per
  // visit. Errors come from the routines and are passed on as they are; the switch makes none
  // itself.
  switch (node.kind()) {
    case K::Function: {
      // A view into the name held by `node`, good only while the node is still in place. Both
      // tests below use it before the node is moved, and each move is followed at once by a
      // return. Code added between a move and its return must not touch `name`.
      const std::string_view name = node.get<K::Function>().name;
      // The table is asked before the typed comparisons, so a name known to both would get its
      // table row. The declaration in the condition doubles as the null test: a call of `LEN`
      // finds `len_call` and leaves here, and a name without a row gives null and goes on to the
      // next test. The lookup is finished before the node is moved into the routine.
      if (Rule rule = rule_for_name(name)) return rule(std::move(node), c);
      // PostgreSQL's typed comparison and counting built-ins: one table of
      // their own (scalar_typed_comparisons).
      if (is_typed_comparison_call(name)) return typed_comparison_call(std::move(node), c);
      // A call whose name is in neither place, such as a user's own function, goes back unchanged
      // and is not reported as an error.
      return node;
    }
    // An aggregate that was read into its own kind does not pass through the name table. The row
    // for `STDDEV`, for one, serves a plain `K::Function` call, while the same aggregate held as
    // `K::AggregateFunction` goes to `aggregate_node`. A change to how an aggregate is written may
    // have to be made on both paths.
    case K::AggregateFunction:
      return aggregate_node(std::move(node), c);
    // Reached by kind alone: `kNameRules` has no `TO_NUMBER` row, so a plain call with that name
    // does not come to this routine through the table.
    case K::ToNumber:
      return to_number_node(std::move(node), c);
    // Two separate kinds share one routine, the spellings `JsonArray` and `JSONArray` being
    // different enumerators. `json_array_node` therefore has to look at the kind before it fetches
    // a record, and a change there must be tried with both.
    case K::JsonArray:
    case K::JSONArray:
      return json_array_node(std::move(node), c);
    // The node form has its own routine, `json_arrayagg_node`, and the call form goes from the
    // `JSON_ARRAYAGG` row to `json_arrayagg_call`. The two entries must be kept in step if the
    // output should not depend on how the aggregate was read.
    case K::JSONArrayAgg:
      return json_arrayagg_node(std::move(node), c);
    // Like the aggregates above, this kind is sent on whole: the name inside the node is not
    // looked up in `kNameRules`.
    case K::CombinedParameterizedAgg:
      return parameterized_aggregate_node(std::move(node), c);
    // There is no `RAND` row in the name table, so the kind is what brings a random node to its
    // routine; `UNIFORM` and `DBMS_RANDOM.VALUE` arrive as calls and have rows of their own.
    case K::Rand:
      return bounded_random_node(std::move(node), c);
    // Covers the trim that was read as a node. One-sided trims that stay plain calls come in by
    // the `LTRIM` and `RTRIM` rows and go to `trim_side_call` instead.
    case K::Trim:
      return trim_node(std::move(node), c);
    // `pad_node` is also the routine in the `LPAD` and `RPAD` rows, so it can be handed three
    // kinds: `K::Lpad`, `K::Rpad` and `K::Function`. It must tell them apart before reading
    // operands, and a change that assumes the node form would break the call form.
    case K::Lpad:
    case K::Rpad:
      return pad_node(std::move(node), c);
    // These four kinds share the one routine for operands that are text literals. An operator kind
    // not listed here falls to the default and keeps its operands as they were read; to give it
    // the same treatment, add its label to this group and see that the routine can read its
    // record.
    case K::Cast:
    case K::Add:
    case K::Sub:
    case K::Mul:
      return text_literal_number(std::move(node), c);
    // The node is first turned into an equal `MAP_FROM_ARRAYS` call, so one routine serves both
    // forms and they can't drift apart. The braces are needed because the case declares a local
    // variable, and a later label may not jump past its initialization.
    case K::MapFromArrays: {
      // `b` refers into `node`, which is still alive when the operands are moved out. After that
      // the node is an empty shell, so this branch must not return it or read it again.
      auto& b = node.get<K::MapFromArrays>();
      // The order of the operands carries meaning: `this_` becomes the first argument and
      // `expression` the second. For a node over `k` and `v` the call is MAP_FROM_ARRAYS(k, v);
      // swapped, the keys and the values would change places. The call is passed straight to the
      // routine, with no second lookup by name.
      return map_from_arrays_call(call("MAP_FROM_ARRAYS", exprs(std::move(b.this_), std::move(b.expression))),
                                  c);
    }
    // A kind without a case is not an error: the node comes back as it was. A new node kind that
    // needs work will therefore pass through in silence until it gets a label here.
    default:
      return node;
  }
}

}  // namespace

namespace {

// The routine of a rule whose whole effect is to leave the node alone, used by the
// `KeepBigQueryToHex` row. It has the same body as `kept_as_read`, but that one belongs to the
// name table and this one to the rule table. The row must exist even so, since each `ScalarRule`
// is expected to have its routine.
Result<Expression> keep_node(Expression node, const NormalizationContext&) { return node; }

using R = ScalarRule;
// One row per rule, in the order of `ScalarRule` (checked below): its name
// as the planned rules and messages spell it, and its routine.
constexpr auto kScalarRules = std::to_array<norm::ActionRow<ScalarRule>>({
    {R::RoundForClickHouse, "scalar.round_for_clickhouse", round_node_for_clickhouse},
    {R::BigQueryCall, "scalar.bigquery_call", normalize_other_scalar_function},
    // BigQuery's hex of a digest is written back by the generator as it was read.
    {R::KeepBigQueryToHex, "scalar.keep_bigquery_to_hex", keep_node},
    {R::LowerOverCase, "scalar.lower_over_case", lower_over_case},
    {R::UpperOverLower, "scalar.upper_over_lower", upper_over_lower},
    {R::LastDayWithUnit, "scalar.last_day_with_unit", last_day_node},
    {R::ByName, "scalar.by_name", general_rule},
    {R::NvlNode, "scalar.nvl", nvl_node},
    {R::CurrentUserForSnowflake, "scalar.current_user_for_snowflake", current_user_node},
    {R::EscapeStringLiteral, "scalar.escape_string_literal", escape_string_literal},
    {R::IntervalUnitIntoText, "scalar.interval_unit_into_text", interval_unit_into_text},
    {R::FilterForSnowflake, "scalar.filter_for_snowflake", filter_for_snowflake},
    {R::StrPositionFromStart, "scalar.str_position_from_start", str_position_node},
    {R::CurrentUserForSpark, "scalar.current_user_for_spark", current_user_node},
    {R::ConcatCoalesced, "scalar.concat_coalesced", concat_coalesced},
    {R::ConcatForTsql, "scalar.concat_for_tsql", concat_for_tsql},
    {R::CubeRoot, "scalar.cube_root", cube_root_rule},
    {R::CotOfTangent, "scalar.cot_of_tangent", cot_of_tangent},
    {R::BitLengthOfBytes, "scalar.bit_length_of_bytes", bit_length_of_bytes},
    {R::MinMaxOfSeveral, "scalar.min_max_of_several", min_max_call},
    {R::Nvl2, "scalar.nvl2", nvl2_rule},
    {R::IfnullCall, "scalar.ifnull", ifnull_call},
    {R::IsAsciiCall, "scalar.is_ascii", is_ascii_call},
    {R::StrPositionCall, "scalar.str_position", str_position_call},
    {R::DecodeToCase, "scalar.decode_to_case", decode_node},
    {R::ConcatSkippingNulls, "scalar.concat_skipping_nulls", concat_skipping_nulls},
    {R::NullResultOfSqlite, "scalar.null_result_of_sqlite", null_result_of_sqlite},
    {R::BitwiseXorOfCall, "scalar.bitwise_xor_of_call", bitwise_xor_of_call},
    {R::CodePointOfDuckdb, "scalar.code_point_of_duckdb", code_point_of_duckdb},
    {R::RoundEvenOfDuckdb, "scalar.round_even_of_duckdb", round_even_of_duckdb},
    {R::DayOrMonthNameAsToChar, "scalar.day_or_month_name_as_to_char", day_or_month_name_as_to_char},
    {R::DayOrMonthNameOfDayNumber, "scalar.day_or_month_name_of_day_number", day_or_month_name_of_day_number},
    {R::BinaryDigitsOfBigint, "scalar.binary_digits_of_bigint", binary_digits_of_bigint},
    {R::UnhexAsDecode, "scalar.unhex_as_decode", unhex_as_decode},
    {R::HexFormatAsHexCalls, "scalar.hex_format_as_hex_calls", hex_format_as_hex_calls},
    {R::Utf8BytesAsCast, "scalar.utf8_bytes_as_cast", utf8_bytes_as_cast},
    {R::DigestAsSha2, "scalar.digest_as_sha2", digest_as_sha2},
    {R::FloatClassOfFiniteValues, "scalar.float_class_of_finite_values", float_class_of_finite_values},
    {R::FloatClassOfReals, "scalar.float_class_of_reals", float_class_of_reals},
    {R::ChoiceByPosition, "scalar.choice_by_position", choice_by_position},
    {R::SpacesAsRepeat, "scalar.spaces_as_repeat", spaces_as_repeat},
    {R::BoundIndexAsCase, "scalar.bound_index_as_case", bound_index_as_case},
    {R::DateFieldAsDatePart, "scalar.date_field_as_date_part", date_field_as_date_part},
    {R::DateFieldFromYear, "scalar.date_field_from_year", date_field_from_year},
    {R::BitCountInOperandWidth, "scalar.bit_count_in_operand_width", bit_count_in_operand_width},
    {R::BitCountOf64Bits, "scalar.bit_count_of_64_bits", bit_count_of_64_bits},
    {R::YearweekFromSundayOfSqlite, "scalar.yearweek_from_sunday_of_sqlite", yearweek_from_sunday_of_sqlite},
    {R::IsoYearweekOfSqlite, "scalar.iso_yearweek_of_sqlite", iso_yearweek_of_sqlite},
    {R::IsoYearweekOfDateParts, "scalar.iso_yearweek_of_date_parts", iso_yearweek_of_date_parts},
    {R::EpochSecondsAsZonedDatetime, "scalar.epoch_seconds_as_zoned_datetime",
     epoch_seconds_as_zoned_datetime},
    {R::EpochSecondsAsDatetimeText, "scalar.epoch_seconds_as_datetime_text", epoch_seconds_as_datetime_text},
    {R::ReverseBySteps, "scalar.reverse_by_steps", reverse_by_steps},
    {R::GcdOrLcmBySteps, "scalar.gcd_or_lcm_by_steps", gcd_or_lcm_by_steps},
    {R::DateFieldOfSqliteDate, "scalar.date_field_of_sqlite_date", date_field_of_sqlite_date},
    {R::BinaryDigitsOfConstant, "scalar.binary_digits_of_constant", binary_digits_of_constant},
    {R::BitwiseXorOfAndOr, "scalar.bitwise_xor_of_and_or", bitwise_xor_of_and_or},
    {R::StorageClassOfSqlite, "scalar.storage_class_of_sqlite", storage_class_of_sqlite},
    {R::PatternSubstring, "scalar.pattern_substring", pattern_substring},
    {R::UnquoteOfExtract, "scalar.unquote_of_extract", unquote_of_extract},
    {R::UnquoteOfPathExtract, "scalar.unquote_of_path_extract", unquote_of_path_extract},
    {R::FindInSetByCommas, "scalar.find_in_set_by_commas", find_in_set_by_commas},
    {R::SpacesByPadding, "scalar.spaces_by_padding", spaces_by_padding},
    {R::EngineCallAsItsSynonym, "scalar.engine_call_as_its_synonym", engine_call_as_its_synonym},
    {R::EvenAwayFromZero, "scalar.even_away_from_zero", even_away_from_zero},
    {R::DaysInMonthOfDatePart, "scalar.days_in_month_of_date_part", days_in_month_of_date_part},
    {R::DaysInMonthOfLastDay, "scalar.days_in_month_of_last_day", days_in_month_of_last_day},
    {R::DaysInMonthOfSqliteDate, "scalar.days_in_month_of_sqlite_date", days_in_month_of_sqlite_date},
    {R::ZeroBytesByUnhex, "scalar.zero_bytes_by_unhex", zero_bytes_by_unhex},
    {R::ZeroBytesByDecode, "scalar.zero_bytes_by_decode", zero_bytes_by_decode},
    {R::SubtypeOfPlainValue, "scalar.subtype_of_plain_value", subtype_of_plain_value},
    {R::JulianDayAsDatePart, "scalar.julian_day_as_date_part", julian_day_as_date_part},
    {R::JulianDayOfEpochMicros, "scalar.julian_day_of_epoch_micros", julian_day_of_epoch_micros},
    {R::JulianOfSqliteJulianday, "scalar.julian_of_sqlite_julianday", julian_of_sqlite_julianday},
    {R::JuliandayOfDuckdbJulian, "scalar.julianday_of_duckdb_julian", julianday_of_duckdb_julian},
    {R::EraOfDatePart, "scalar.era_of_date_part", era_of_date_part},
    {R::EraOfYearCall, "scalar.era_of_year_call", era_of_year_call},
    {R::EraOfSqliteYear, "scalar.era_of_sqlite_year", era_of_sqlite_year},
    {R::EpochCountOfDatePart, "scalar.epoch_count_of_date_part", epoch_count_of_date_part},
    {R::EpochCountOfTimestampdiff, "scalar.epoch_count_of_timestampdiff", epoch_count_of_timestampdiff},
    {R::SecondFractionOfDatePart, "scalar.second_fraction_of_date_part", second_fraction_of_date_part},
    {R::SecondFractionOfSecondCalls, "scalar.second_fraction_of_second_calls",
     second_fraction_of_second_calls},
    {R::ByteLengthAsOctetLength, "scalar.byte_length_as_octet_length", byte_length_as_octet_length},
    {R::ByteLengthOfBlob, "scalar.byte_length_of_blob", byte_length_of_blob},
    {R::ContainsAsPosition, "scalar.contains_as_position", contains_as_position},
    {R::ContainsOfListOrTextReported, "scalar.contains_of_list_or_text_reported",
     contains_of_list_or_text_reported},
    {R::FlooredRemainderOfDoubles, "scalar.floored_remainder_of_doubles", floored_remainder_of_doubles},
    {R::EpochTimestampByTimestampadd, "scalar.epoch_timestamp_by_timestampadd",
     epoch_timestamp_by_timestampadd},
    {R::ListWithoutEndAsSlice, "scalar.list_without_end_as_slice", list_without_end_as_slice},
    {R::ArrayValueAsConstructor, "scalar.array_value_as_constructor", array_value_as_constructor},
    {R::OctalDigitsOfConstant, "scalar.octal_digits_of_constant", octal_digits_of_constant},
    {R::DateOfDayNumber, "scalar.date_of_day_number", date_of_day_number},
    {R::QuotedTextOfSqlite, "scalar.quoted_text_of_sqlite", quoted_text_of_sqlite},
    {R::QuotedTextOfMysql, "scalar.quoted_text_of_mysql", quoted_text_of_mysql},
    {R::JsonStringOfText, "scalar.json_string_of_text", json_string_of_text},
    {R::StorageClassOfSqliteLiteral, "scalar.storage_class_of_sqlite_literal",
     storage_class_of_sqlite_literal},
    {R::ToJsonOfTypedLiteral, "scalar.to_json_of_typed_literal", to_json_of_typed_literal},
    {R::QuotedTextOfMysqlByChar, "scalar.quoted_text_of_mysql_by_char", quoted_text_of_mysql_by_char},
    {R::PeriodOfConstants, "scalar.period_of_constants", period_of_constants},
    {R::AddressOfConstant, "scalar.address_of_constant", address_of_constant},
    {R::ScaleOfConstant, "scalar.scale_of_constant", scale_of_constant},
    {R::StorageClassOfSqliteByTypeName, "scalar.storage_class_of_sqlite_by_type_name",
     storage_class_of_sqlite_by_type_name},
    {R::AsciiCaseByTranslate, "scalar.ascii_case_by_translate", ascii_case_by_translate},
    {R::AsciiCaseByReplace, "scalar.ascii_case_by_replace", ascii_case_by_replace},
    {R::CaseBeyondAsciiReported, "scalar.case_beyond_ascii_reported", case_beyond_ascii_reported},
    {R::FirstCharacterBytes, "scalar.first_character_bytes", first_character_bytes},
    {R::ByteCountAsStrlen, "scalar.byte_count_as_strlen", byte_count_as_strlen},
    {R::ByteCountOfTextAsBytes, "scalar.byte_count_of_text_as_bytes", byte_count_of_text_as_bytes,
     KindSet{K::Function, K::Length}},
    {R::OctetsOfTextAsBytes, "scalar.octets_of_text_as_bytes", octets_of_text_as_bytes, KindSet{K::Length}},
    {R::Base64InLines, "scalar.base64_in_lines", base64_in_lines},
    {R::RealRemainderOfSqlite, "scalar.real_remainder_of_sqlite", real_remainder_of_sqlite},
    {R::BlobLiteralAsBytea, "scalar.blob_literal_as_bytea", blob_literal_as_bytea},
    {R::HexDigitsOfSqlite, "scalar.hex_digits_of_sqlite", hex_digits_of_sqlite},
    {R::MySqlTimeCallForPostgres, "scalar.mysql_time_call_for_postgres", mysql_time_call_for_postgres},
    {R::SqliteTimeOfDay, "scalar.sqlite_time_of_day", sqlite_time_of_day},
    {R::SqliteCallForEngines, "scalar.sqlite_call_for_engines", sqlite_call_for_engines},
    {R::PostgresCallForEngines, "scalar.postgres_call_for_engines", postgres_call_for_engines},
    {R::TsqlFormatForPostgres, "scalar.tsql_format_for_postgres", tsql_format_for_postgres},
    {R::NetDateFormatAsStrftime, "scalar.net_date_format_as_strftime", net_date_format_as_strftime},
    {R::NetDateFormatAsMomentText, "scalar.net_date_format_as_moment_text", net_date_format_as_moment_text},
    {R::DatePartOfMysqlNumber, "scalar.date_part_of_mysql_number", date_part_of_mysql_number},
    {R::Base64DecodeOrNull, "scalar.base64_decode_or_null", base64_decode_or_null},
    {R::OperandAsMysqlReads, "scalar.operand_as_mysql_reads", operand_as_mysql_reads},
    {R::PowerOfNumbers, "scalar.power_of_numbers", power_of_numbers},
    {R::BoundCountOfMysql, "scalar.bound_count_of_mysql", bound_count_of_mysql},
    {R::SubstringWithinText, "scalar.substring_within_text", substring_within_text},
    {R::EncodeFormatReported, "scalar.encode_format_reported", encode_format_reported},
    {R::FormatAsConcat, "scalar.format_as_concat", format_as_concat},
    {R::SplitAtNullDelimiterByCharacters, "scalar.split_at_null_delimiter_by_characters",
     split_at_null_delimiter_by_characters},
    {R::SplitAtNullPatternIsNull, "scalar.split_at_null_pattern_is_null", split_at_null_pattern_is_null},
    {R::ByteCountOfTextLiteral, "scalar.byte_count_of_text_literal", byte_count_of_text_literal},
    {R::RowOfNoFieldsReported, "scalar.row_of_no_fields_reported", row_of_no_fields_reported},
    {R::LikeEscapeReported, "scalar.like_escape_reported", like_escape_reported},
    {R::DatePartOfUnknownOperand, "scalar.date_part_of_unknown_operand", date_part_of_unknown_operand},
    {R::DatePartOfDateText, "scalar.date_part_of_date_text", date_part_of_date_text},
    {R::ClockOfNumberByDivision, "scalar.clock_of_number_by_division", clock_of_number_by_division},
    {R::ClockOfNumberByIntegerDivision, "scalar.clock_of_number_by_integer_division",
     clock_of_number_by_integer_division},
    {R::SecondsSinceYearZeroByExtract, "scalar.seconds_since_year_zero_by_extract",
     seconds_since_year_zero_by_extract},
    {R::SecondsSinceYearZeroByEpoch, "scalar.seconds_since_year_zero_by_epoch",
     seconds_since_year_zero_by_epoch},
    {R::TimestampAddAsIntervalSteps, "scalar.timestamp_add_as_interval_steps",
     timestamp_add_as_interval_steps},
    {R::TimestampAddOfUnknownOperand, "scalar.timestamp_add_of_unknown_operand",
     timestamp_add_of_unknown_operand},
    {R::FirstCharacterBytesAsBits, "scalar.first_character_bytes_as_bits", first_character_bytes_as_bits},
    {R::Base64OfUtf8Bytes, "scalar.base64_of_utf8_bytes", base64_of_utf8_bytes},
    {R::Base64DecodeWhenPadded, "scalar.base64_decode_when_padded", base64_decode_when_padded},
    {R::OperandReadAsText, "scalar.operand_read_as_text", operand_read_as_text},
    {R::BitCountOfRoundedBits, "scalar.bit_count_of_rounded_bits", bit_count_of_rounded_bits},
    {R::SpatialValueReported, "scalar.spatial_value_reported", spatial_value_reported},
    {R::NullTestAsFlag, "scalar.null_test_as_flag", null_test_as_flag},
    {R::PositionAmongOperands, "scalar.position_among_operands", position_among_operands},
    {R::SundayWeekOfYear, "scalar.sunday_week_of_year", sunday_week_of_year},
    {R::WeekModeAsPart, "scalar.week_mode_as_part", week_mode_as_part},
    {R::MondayWeekday, "scalar.monday_weekday", monday_weekday},
    {R::PopulationStddev, "scalar.population_stddev", population_stddev},
    {R::ConcatAsNullKeepingChain, "scalar.concat_as_null_keeping_chain", concat_as_null_keeping_chain},
    {R::ExtremeNullWhenAnyNull, "scalar.extreme_null_when_any_null", extreme_null_when_any_null},
    {R::ExtremeSkippingNulls, "scalar.extreme_skipping_nulls", extreme_skipping_nulls},
    {R::RegexpReplaceOfEveryMatch, "scalar.regexp_replace_of_every_match", regexp_replace_of_every_match},
    {R::RegexpReplaceFlagsAsOccurrence, "scalar.regexp_replace_flags_as_occurrence",
     regexp_replace_flags_as_occurrence},
    {R::RegexpReplaceFlagsAsOneOrAll, "scalar.regexp_replace_flags_as_one_or_all",
     regexp_replace_flags_as_one_or_all},
    {R::RegexpReplaceFlagsEveryMatchOnly, "scalar.regexp_replace_flags_every_match_only",
     regexp_replace_flags_every_match_only},
    {R::RegexpReplaceFlagsEveryMatchByParameters, "scalar.regexp_replace_flags_every_match_by_parameters",
     regexp_replace_flags_every_match_by_parameters},
    {R::CipherCallReported, "scalar.cipher_call_reported", cipher_call_reported},
    {R::TimestampDiffByEpochsAndMonths, "scalar.timestamp_diff_by_epochs_and_months",
     timestamp_diff_by_epochs_and_months},
    {R::DateFormatAsStrftimeParts, "scalar.date_format_as_strftime_parts", date_format_as_strftime_parts},
    {R::SecondsSinceYearZeroByStrftime, "scalar.seconds_since_year_zero_by_strftime",
     seconds_since_year_zero_by_strftime},
    {R::ClockOfNumberByStorageClass, "scalar.clock_of_number_by_storage_class",
     clock_of_number_by_storage_class},
    {R::SplitDelimiterEdgesSwapped, "scalar.split_delimiter_edges_swapped", split_delimiter_edges_swapped},
    {R::RegexSplitWholeAtNullPattern, "scalar.regex_split_whole_at_null_pattern",
     regex_split_whole_at_null_pattern},
    {R::NanBelowAcoshDomain, "scalar.nan_below_acosh_domain", nan_below_acosh_domain},
    {R::ListAppendAsArrayAppend, "scalar.list_append_as_array_append", list_append_as_array_append},
    {R::ExtremeRowReported, "scalar.extreme_row_reported", extreme_row_reported},
    {R::TimeBucketReported, "scalar.time_bucket_reported", time_bucket_reported},
    {R::IntervalAgeReported, "scalar.interval_age_reported", interval_age_reported},
    {R::DateAddOfANumberReported, "scalar.date_add_of_a_number_reported", date_add_of_a_number_reported},
    {R::BitCountMaskedToWidth, "scalar.bit_count_masked_to_width", bit_count_masked_to_width},
    {R::Base64InOneLine, "scalar.base64_in_one_line", base64_in_one_line},
    {R::ExtremeRowAsOrderedArrayAgg, "scalar.extreme_row_as_ordered_array_agg",
     extreme_row_as_ordered_array_agg},
    {R::TimeBucketAsDateBin, "scalar.time_bucket_as_date_bin", time_bucket_as_date_bin},
    {R::Base64OfBytesInOneLine, "scalar.base64_of_bytes_in_one_line", base64_of_bytes_in_one_line},
    {R::Base64DecodeAsDecode, "scalar.base64_decode_as_decode", base64_decode_as_decode},
    {R::IntervalOfUnits, "scalar.interval_of_units", interval_of_units},
    {R::EpochPlusUnits, "scalar.epoch_plus_units", epoch_plus_units},
    {R::ZoneOffsetOfValue, "scalar.zone_offset_of_value", zone_offset_of_value},
    {R::FiniteByText, "scalar.finite_by_text", finite_by_text},
    {R::EmptyListConcatIsNull, "scalar.empty_list_concat_is_null", empty_list_concat_is_null},
    {R::BitCountInTypeWidth, "scalar.bit_count_in_type_width", bit_count_in_type_width},
    {R::ConditionAsBoolean, "scalar.condition_as_boolean", condition_as_boolean},
    {R::RowValueReported, "scalar.row_value_reported", row_value_reported},
    {R::SecondOfDateAsTimestamp, "scalar.second_of_date_as_timestamp", second_of_date_as_timestamp},
    {R::DottedQuadTest, "scalar.dotted_quad_test", dotted_quad_test},
    {R::JsonStringUnquotedByTextPath, "scalar.json_string_unquoted_by_text_path",
     json_string_unquoted_by_text_path},
    {R::JsonStringUnquotedByArrow, "scalar.json_string_unquoted_by_arrow", json_string_unquoted_by_arrow},
    {R::DegreeCallThroughRadians, "scalar.degree_call_through_radians", degree_call_through_radians},
    {R::QuotedLiteralByReplace, "scalar.quoted_literal_by_replace", quoted_literal_by_replace},
    {R::PrintfOfPlainDirectives, "scalar.printf_of_plain_directives", printf_of_plain_directives},
    {R::RegexpSubstrAsExtract, "scalar.regexp_substr_as_extract", regexp_substr_as_extract},
    {R::RegexpSubstrAsMatchedExtract, "scalar.regexp_substr_as_matched_extract",
     regexp_substr_as_matched_extract},
    {R::UnixtimeFormattedByStrftime, "scalar.unixtime_formatted_by_strftime", unixtime_formatted_by_strftime},
    {R::ZonedTimestampCallReported, "scalar.zoned_timestamp_call_reported", zoned_timestamp_call_reported},
    {R::RegexpExtractAsSubstr, "scalar.regexp_extract_as_substr", regexp_extract_as_substr},
    {R::RegexpExtractAsSubstrOrEmpty, "scalar.regexp_extract_as_substr_or_empty",
     regexp_extract_as_substr_or_empty},
    {R::RegexpCountByExtractAll, "scalar.regexp_count_by_extract_all", regexp_count_by_extract_all},
    {R::NfcNormalizeAsNormalize, "scalar.nfc_normalize_as_normalize", nfc_normalize_as_normalize},
    {R::EpochUnitsAsDatetimeText, "scalar.epoch_units_as_datetime_text", epoch_units_as_datetime_text},
    {R::FormatOfBraceFields, "scalar.format_of_brace_fields", format_of_brace_fields},
    {R::MySqlClockValueOfShownTime, "scalar.mysql_clock_value_of_shown_time",
     mysql_clock_value_of_shown_time},
    {R::MySqlClockValueByExtract, "scalar.mysql_clock_value_by_extract", mysql_clock_value_by_extract},
    {R::MakedateByMakeDate, "scalar.makedate_by_make_date", makedate_by_make_date},
    {R::MakedateByDateModifier, "scalar.makedate_by_date_modifier", makedate_by_date_modifier},
    {R::FromDaysByDateSum, "scalar.from_days_by_date_sum", from_days_by_date_sum},
    {R::FromDaysByDateModifier, "scalar.from_days_by_date_modifier", from_days_by_date_modifier},
    {R::PeriodAddByMonths, "scalar.period_add_by_months", period_add_by_months},
    {R::PeriodDiffByMonths, "scalar.period_diff_by_months", period_diff_by_months},
    {R::ConvertTzByOffsets, "scalar.convert_tz_by_offsets", convert_tz_by_offsets},
    {R::InitcapByCharacters, "scalar.initcap_by_characters", initcap_by_characters, KindSet{K::Initcap}},
    {R::QuotedIdentifierByGlob, "scalar.quoted_identifier_by_glob", quoted_identifier_by_glob},
    {R::QuotedIdentifierByBytePattern, "scalar.quoted_identifier_by_byte_pattern",
     quoted_identifier_by_byte_pattern},
    {R::RegexpMatchAsExtractList, "scalar.regexp_match_as_extract_list", regexp_match_as_extract_list},
    {R::QuotedIdentifierByPattern, "scalar.quoted_identifier_by_pattern", quoted_identifier_by_pattern},
    {R::ObjectAggAsObjectagg, "scalar.object_agg_as_objectagg", object_agg_as_objectagg,
     KindSet{K::AggregateFunction, K::Function}},
    {R::JsonGroupWindowReported, "scalar.json_group_window_reported", json_group_window_reported,
     KindSet{K::WindowFunction}},
    {R::Sha2AsSha256, "scalar.sha2_as_sha256", sha2_as_sha256},
    {R::IntervalOfUnitCount, "scalar.interval_of_unit_count", interval_of_unit_count},
    {R::SignBitByText, "scalar.sign_bit_by_text", sign_bit_by_text},
    {R::ExtremeRowAsNullsLast, "scalar.extreme_row_as_nulls_last", extreme_row_as_nulls_last},
    {R::ExtremeRowInWindowReported, "scalar.extreme_row_in_window_reported", extreme_row_in_window_reported},
    {R::MeanErrorAsDeviationOverRootCount, "scalar.mean_error_as_deviation_over_root_count",
     mean_error_as_deviation_over_root_count},
    {R::WindowOverMeanError, "scalar.window_over_mean_error", window_over_mean_error},
    {R::SqliteNowTextDropped, "scalar.sqlite_now_text_dropped", sqlite_now_text_dropped},
    {R::SqliteModifiersOfAValue, "scalar.sqlite_modifiers_of_a_value", sqlite_modifiers_of_a_value},
    {R::DigitsInBaseByConv, "scalar.digits_in_base_by_conv", digits_in_base_by_conv},
    {R::TimeTextOfSeconds, "scalar.time_text_of_seconds", time_text_of_seconds_call},
    {R::TimeTextOfParts, "scalar.time_text_of_parts", time_text_of_parts_call},
    {R::TimeTextOfDifference, "scalar.time_text_of_difference", time_text_of_difference},
    {R::TimeTextOfSum, "scalar.time_text_of_sum", time_text_of_sum},
    {R::TimeTextOfDifferenceByDays, "scalar.time_text_of_difference_by_days",
     time_text_of_difference_by_days},
    {R::ConvertTzOfNumberZones, "scalar.convert_tz_of_number_zones", convert_tz_of_number_zones},
    {R::TryStrptimeByStrToDate, "scalar.try_strptime_by_str_to_date", try_strptime_by_str_to_date},
    {R::TimeFormatByParts, "scalar.time_format_by_parts", time_format_by_parts},
    {R::ListSliceAsSlice, "scalar.list_slice_as_slice", list_slice_as_slice},
    {R::RegexMatchesAsSubstrings, "scalar.regex_matches_as_substrings", regex_matches_as_substrings},
    {R::PathPartByTrim, "scalar.path_part_by_trim", path_part_by_trim},
    {R::PathPartBySubstringIndex, "scalar.path_part_by_substring_index", path_part_by_substring_index},
    {R::UnistrOfLiteral, "scalar.unistr_of_literal", unistr_of_literal},
    {R::BpcharAsTextCast, "scalar.bpchar_as_text_cast", bpchar_as_text_cast},
    {R::RegexpEscapeByReplace, "scalar.regexp_escape_by_replace", regexp_escape_by_replace},
    {R::JsonLiteralByCast, "scalar.json_literal_by_cast", json_literal_by_cast},
    {R::JsonLiteralByCompact, "scalar.json_literal_by_compact", json_literal_by_compact},
    {R::ToJsonOfTextAsQuote, "scalar.to_json_of_text_as_quote", to_json_of_text_as_quote},
    {R::DuckdbJsonForSqlite, "scalar.duckdb_json_for_sqlite", duckdb_json_for_sqlite},
    {R::StrictJsonValidReported, "scalar.strict_json_valid_reported", strict_json_valid_reported},
    {R::CharacterCallsAsUtf8, "scalar.character_calls_as_utf8", character_calls_as_utf8,
     kCharacterCallsAndCalls},
    {R::Utf8CallsAsCharacterNodes, "scalar.utf8_calls_as_character_nodes", utf8_calls_as_character_nodes,
     KindSet{K::Function}},
    {R::ByteStringCallReported, "scalar.byte_string_call_reported", byte_string_call_reported,
     kCharacterCallsAndCalls},
    {R::LengthOfArray, "scalar.length_of_array", length_of_array, KindSet{K::ByteLength, K::Length}},
    {R::LengthWithoutTrailingSpaces, "scalar.length_without_trailing_spaces", length_without_trailing_spaces,
     KindSet{K::Length}},
    {R::LengthOfEveryCharacter, "scalar.length_of_every_character", length_of_every_character,
     KindSet{K::Length}},
    {R::ConcatNullWhenAnyNull, "scalar.concat_null_when_any_null", concat_null_when_any_null},
    {R::CharindexFromStart, "scalar.charindex_from_start", charindex_from_start},
    {R::LengthOfEmptyAsNull, "scalar.length_of_empty_as_null", length_of_empty_as_null, KindSet{K::Length}},
    {R::ApproximatePercentile, "scalar.approximate_percentile", approximate_percentile_node,
     KindSet{K::WithinGroup}},
    {R::TimestampDiffAsAge, "scalar.timestamp_diff_as_age", timestamp_diff_as_age},
    {R::TimestampDiffAsCrossedLessUnfinished, "scalar.timestamp_diff_as_crossed_less_unfinished",
     timestamp_diff_as_crossed_less_unfinished},
    {R::TimestampDiffAsDateSubAndMonths, "scalar.timestamp_diff_as_date_sub_and_months",
     timestamp_diff_as_date_sub_and_months},
    {R::LikeEscapeCallAsPredicate, "scalar.like_escape_call_as_predicate", like_escape_call_as_predicate,
     KindSet{K::Function}},
    {R::Md5AsHexText, "scalar.md5_as_hex_text", md5_as_hex_text, KindSet{K::Function}},
    {R::DateTruncAsTimestamp, "scalar.date_trunc_as_timestamp", date_trunc_as_timestamp,
     KindSet{K::Function}},
});

// Stops the build when the rows and `ScalarRule` disagree on order. A new rule goes into the enum
// and into the table at the same position; swapping two neighbouring rows, or adding an enumerator
// in the middle without its row, would otherwise pair a rule with another rule's name and routine.
// The check looks at the order, not at whether a row names the right routine, so read that column
// with care.
static_assert(norm::actions_in_order(kScalarRules));

}  // namespace

// The way in from outside. It takes the rule already chosen and does not question the choice. With
// `ScalarRule::ByName` and a call of `LEN`, control goes from the `scalar.by_name` row to
// `general_rule`, from there to `rule_for_name`, and ends in `len_call`. With any other rule the
// name table is not consulted here; the row's own routine gets the node directly.
Result<Expression> normalize_scalar(ScalarRule rule, Expression node, const NormalizationContext& c) {
  // The node is moved in, so the caller keeps nothing to fall back on when the Result is an error;
  // one that wants to go on with the original has to copy it beforehand.
  return norm::run_action(kScalarRules, rule, std::move(node), c);
}

// Gives the spelling from the rule's row, so `ScalarRule::ByName` gives `scalar.by_name`. Planned
// rules and messages use these strings, so changing one in the table also changes what is matched
// or shown elsewhere, even though no code here would fail to build.
std::string_view scalar_rule_name(ScalarRule rule) { return norm::action_name(kScalarRules, rule); }

// Taken from the table and not from a separate constant, so it follows when a row is added or
// removed. It counts the rules of `kScalarRules`, not the names in `kNameRules`.
std::size_t scalar_rule_count() { return kScalarRules.size(); }

// Tells whether `general_rule` has something of its own for a call of this name, without needing a
// node. True does not mean that the call will change: `INSTR` has a row with `kept_as_read`, so
// the answer is true and the call stays as it is.
bool has_scalar_name_rule(std::string_view name) {
  // These are the same two tests that `general_rule` makes for a `K::Function`, and they must stay
  // the same. If a third source of names were added there and not here, a caller that asks first
  // would be told there is no rule and could pass the call by. The order of the tests does not
  // affect the answer, as either one is enough.
  return rule_for_name(name) != nullptr || is_typed_comparison_call(name);
}

// Opens the months-between rewrite to code outside the scalar rules, with no `ScalarRule` and no
// name lookup. It leads to `months_between_node`, whereas the `MONTHS_BETWEEN` row in the name
// table leads to `months_between_call`. A caller here must therefore bring the node form that the
// first routine reads, and not assume that the row's treatment of a plain call applies.
Result<Expression> months_between_for_target(Expression node, const NormalizationContext& c) {
  // The context goes along unchanged, so the result is shaped by the same target settings as a
  // rewrite made through `normalize_scalar`. An error in the Result reaches the caller as it is.
  return months_between_node(std::move(node), c);
}

}  // namespace tarnwick
