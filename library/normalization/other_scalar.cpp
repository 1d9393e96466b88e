// The second half of the scalar normalizer's entry: the call's name is
// matched by (length, ASCII upper-cased text) against one sorted table of
// arms, searched without making an upper-cased copy; a call no arm takes is
// rebuilt with its name as written.
#include "normalization/other_scalar.h"

#include <algorithm>
#include <array>
#include <utility>

#include "expressions/nodes/operators_clauses.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar_arms.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using namespace other_scalar;

// One entry of the dispatch table. A call's name is looked up among these rows, and the arm found
// there takes over the whole call. The name views a string literal, so a row owns nothing and the
// table can be built at compile time. The key must be in upper case, since the search folds only
// the call's name and compares the key as it stands.
struct ArmRow {
  std::string_view name;  // upper case
  Arm arm;
};

// Orders by length, then by bytes; the call's name is folded as it is read.
constexpr int compare_key(std::string_view name, std::string_view key) {
  // Length decides first, so a shorter name sorts before any longer one whatever its letters: MOD
  // comes before DATE. Past this line both sizes are equal, which keeps key[i] in range in the
  // loop.
  if (name.size() != key.size()) return name.size() < key.size() ? -1 : 1;
  for (std::size_t i = 0; i < name.size(); ++i) {
    // Compared as unsigned bytes, because plain char may be signed and a non-ASCII byte in a name
    // would then sort before the letters on some platforms. An underscore (0x5F) sorts after the
    // capitals, which is why DATETIME stands before DATE_ADD in the table.
    const auto a = static_cast<unsigned char>(fold_upper(name[i]));
    const auto b = static_cast<unsigned char>(key[i]);
    if (a != b) return a < b ? -1 : 1;
  }
  return 0;
}

// Uses the same comparison as the lookup, so the order checked at compile time is the order the
// binary search relies on.
constexpr bool key_less(const ArmRow& a, const ArmRow& b) { return compare_key(a.name, b.name) < 0; }

// Sorted by (length, name) (checked below).
constexpr std::array kArms{
    ArmRow{"DIV", div_arm},
    ArmRow{"MD5", md5_arm},
    ArmRow{"MOD", mod_arm},
    ArmRow{"DATE", date_arm},
    ArmRow{"SHA1", sha1_arm},
    ArmRow{"TIME", time_arm},
    ArmRow{"INSTR", instr_arm},
    ArmRow{"INT64", int64_arm},
    ArmRow{"ROUND", round_arm},
    ArmRow{"CONCAT", concat_arm},
    ArmRow{"FILTER", array_filter_arm},
    ArmRow{"LENGTH", length_arm},
    ArmRow{"REDUCE", reduce_arm},
    ArmRow{"SHA256", sha256_arm},
    ArmRow{"SHA512", sha512_arm},
    ArmRow{"STRING", string_arm},
    ArmRow{"STRUCT", struct_arm},
    ArmRow{"TO_HEX", to_hex_arm},
    ArmRow{"COUNTIF", countif_arm},
    ArmRow{"DATEADD", dateadd_arm},
    ArmRow{"TO_JSON", to_json_arm},
    ArmRow{"DATEDIFF", datediff_arm},
    ArmRow{"DATETIME", datetime_arm},
    ArmRow{"DATE_ADD", date_add_arm},
    ArmRow{"DATE_SUB", date_sub_arm},
    ArmRow{"LAST_DAY", last_day_arm},
    ArmRow{"SAFE_ADD", safe_add_arm},
    ArmRow{"TIME_ADD", timestamp_add_arm},
    ArmRow{"TIME_SUB", timestamp_sub_arm},
    ArmRow{"DATE_DIFF", date_diff_arm},
    ArmRow{"TIMESTAMP", timestamp_arm},
    ArmRow{"TIME_DIFF", time_diff_arm},
    ArmRow{"UNIX_DATE", unix_date_arm},
    ArmRow{"ADD_MONTHS", add_months_arm},
    ArmRow{"DATE_TRUNC", date_trunc_arm},
    ArmRow{"JSON_QUERY", json_query_arm},
    ArmRow{"PARSE_DATE", parse_date_arm},
    ArmRow{"FORMAT_DATE", format_date_arm},
    ArmRow{"LIST_CONCAT", array_concat_arm},
    ArmRow{"SAFE_DIVIDE", safe_divide_arm},
    ArmRow{"UNIX_MICROS", unix_micros_arm},
    ArmRow{"UNIX_MILLIS", unix_millis_arm},
    ArmRow{"ARRAY_CONCAT", array_concat_arm},
    ArmRow{"ARRAY_FILTER", array_filter_arm},
    ArmRow{"CURRENT_DATE", current_date_arm},
    ArmRow{"CURRENT_TIME", current_time_arm},
    ArmRow{"DATETIME_ADD", timestamp_add_arm},
    ArmRow{"DATETIME_SUB", timestamp_sub_arm},
    ArmRow{"UNIX_SECONDS", unix_seconds_arm},
    ArmRow{"ARRAY_REVERSE", array_reverse_arm},
    ArmRow{"DATETIME_DIFF", datetime_diff_arm},
    ArmRow{"EDIT_DISTANCE", edit_distance_arm},
    ArmRow{"GENERATE_UUID", generate_uuid_arm},
    ArmRow{"MAKE_INTERVAL", make_interval_arm},
    ArmRow{"REGEXP_SUBSTR", regexp_extract_arm},  // REGEXP_EXTRACT's synonym
    ArmRow{"SAFE_MULTIPLY", safe_multiply_arm},
    ArmRow{"SAFE_SUBTRACT", safe_subtract_arm},
    ArmRow{"TIMESTAMP_ADD", timestamp_add_arm},
    ArmRow{"TIMESTAMP_SUB", timestamp_sub_arm},
    ArmRow{"DATETIME_TRUNC", datetime_trunc_arm},
    ArmRow{"GENERATE_ARRAY", generate_array_arm},
    ArmRow{"PARSE_DATETIME", parse_datetime_arm},
    ArmRow{"REGEXP_EXTRACT", regexp_extract_arm},
    ArmRow{"TIMESTAMP_DIFF", timestamp_diff_arm},
    ArmRow{"TO_JSON_STRING", to_json_string_arm},
    ArmRow{"ARRAY_TO_STRING", array_to_string_arm},
    ArmRow{"CONTAINS_SUBSTR", contains_substr_arm},
    ArmRow{"FORMAT_DATETIME", format_datetime_arm},
    ArmRow{"PARSE_TIMESTAMP", parse_timestamp_arm},
    ArmRow{"PERCENTILE_CONT", percentile_cont_arm},
    ArmRow{"REGEXP_CONTAINS", regexp_contains_arm},
    ArmRow{"TIMESTAMP_TRUNC", timestamp_trunc_arm},
    ArmRow{"ARRAY_CONCAT_AGG", array_concat_agg_arm},
    ArmRow{"CURRENT_DATETIME", current_datetime_arm},
    ArmRow{"FORMAT_TIMESTAMP", format_timestamp_arm},
    ArmRow{"JSON_VALUE_ARRAY", json_value_array_arm},
    ArmRow{"TIMESTAMP_MICROS", timestamp_micros_arm},
    ArmRow{"TIMESTAMP_MILLIS", timestamp_millis_arm},
    ArmRow{"CURRENT_TIMESTAMP", current_timestamp_arm},
    ArmRow{"TIMESTAMP_SECONDS", timestamp_seconds_arm},
    ArmRow{"REGEXP_EXTRACT_ALL", regexp_extract_all_arm},
    ArmRow{"GENERATE_DATE_ARRAY", generate_date_array_arm},
    ArmRow{"GENERATE_TIMESTAMP_ARRAY", generate_timestamp_array_arm},
};
// A row added out of place stops the build here; otherwise the binary search could miss names that
// are in the table.
static_assert(std::is_sorted(kArms.begin(), kArms.end(), key_less));
// is_sorted accepts equal neighbours, so this looks for a pair that is not strictly increasing,
// meaning a repeated name. The lookup would only ever reach the first of the two.
static_assert(std::adjacent_find(kArms.begin(), kArms.end(), [](const ArmRow& a, const ArmRow& b) {
                return !key_less(a, b);
              }) == kArms.end());

// Returns nullptr when no row matches, and the caller must test for that before calling through
// the pointer.
Arm arm_for_name(std::string_view name) {
  if (name.empty()) return nullptr;
  // Finds the first row that does not sort before the name. For "foo" the search passes DIV and
  // stops at MD5, so the row found still has to be tested for equality.
  auto it = std::lower_bound(kArms.begin(), kArms.end(), name, [](const ArmRow& row, std::string_view n) {
    return compare_key(n, row.name) > 0;
  });
  // The end test must come first: a name longer than the 24 letters of GENERATE_TIMESTAMP_ARRAY
  // sorts after every row, and there is no row to read.
  if (it != kArms.end() && compare_key(name, it->name) == 0) return it->arm;
  return nullptr;
}

}  // namespace

Result<Expression> normalize_other_scalar_function(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<Kind::Function>();
  if (!f) return node;
  // The call is moved out of the node, so from here on only `call` may be used; both returns below
  // are built from it.
  ast::Function call = std::move(*f);
  // Looked up before the call is moved on, while its name is still intact. The result is a plain
  // function pointer that refers to nothing in the call.
  Arm arm = arm_for_name(call.name);
  if (!arm) return rebuilt_call(std::move(call));
  return arm(std::move(call), c);
}

// Sets just the dialects and strictness on a fresh context, leaving its other fields at their
// defaults, then forwards to the two-argument overload. A caller already inside a run should pass
// its own context instead, so that the budget is shared.
Result<Expression> normalize_other_scalar_function(Expression node, DialectType source, DialectType target,
                                                   bool strict) {
  NormalizationContext c;
  c.strict = strict;
  c.source = source;
  c.target = target;
  return normalize_other_scalar_function(std::move(node), c);
}

namespace other_scalar {

// The name is copied into a string of its own, so the caller's text need not outlive the new call.
// It is used as given, without folding its case.
Expression fresh_call(std::string_view name, std::vector<Expression> args) {
  return make_function_expression(std::string(name), std::move(args));
}

}  // namespace other_scalar

}  // namespace tarnwick
