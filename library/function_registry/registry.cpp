/*
 * Turns constant lists of SQL function names into lookup structures that tell the call parser how
 * to read a call. Each list is copied or split into a vector, sorted, checked for duplicates and
 * then answered by binary search; the single-question functions at the end are thin wrappers over
 * these maps. The hashed table sits on top: while it is built it asks the sorted maps about each
 * name and stores the combined answer, so one later probe replaces four searches. The general
 * aggregate names stay outside that table and have their own map. Stored names are views of string
 * literals and row pointers lead into a constant array, so both stay valid for the life of the
 * process.
 */
#include "function_registry/registry.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace tarnwick {
namespace {

using Cat = TypedFunctionCategory;

// Row order matters only to function_specs(), since the lookups sort or hash the names. Canonical
// names must be unique among themselves and aliases among themselves; a repeat aborts the process
// when the map concerned is first built. The two sets are not checked against each other: a word
// that is both an alias and a canonical name would resolve as the alias in call_name_facts.
constexpr TypedFunctionSpec kSpecs[] = {
    // Aggregate
    {"COUNT_IF", "COUNTIF", Cat::Aggregate},
    {"COUNT", "", Cat::Aggregate},
    {"SUM", "", Cat::Aggregate},
    {"AVG", "", Cat::Aggregate},
    {"MIN", "", Cat::Aggregate},
    {"MAX", "", Cat::Aggregate},
    {"ARRAY_AGG", "", Cat::Aggregate},
    {"ARRAY_CONCAT_AGG", "", Cat::Aggregate},
    {"STDDEV", "", Cat::Aggregate},
    {"STDDEV_POP", "", Cat::Aggregate},
    {"STDDEV_SAMP", "", Cat::Aggregate},
    {"VARIANCE", "", Cat::Aggregate},
    {"VAR_POP", "", Cat::Aggregate},
    {"VAR_SAMP", "", Cat::Aggregate},
    {"BOOL_AND", "LOGICAL_AND EVERY", Cat::Aggregate},
    {"BOOL_OR", "LOGICAL_OR", Cat::Aggregate},
    {"MEDIAN", "", Cat::Aggregate},
    {"MODE", "", Cat::Aggregate},
    {"FIRST", "", Cat::Aggregate},
    {"LAST", "", Cat::Aggregate},
    {"ANY_VALUE", "", Cat::Aggregate},
    {"APPROX_DISTINCT", "", Cat::Aggregate},
    {"APPROX_COUNT_DISTINCT", "", Cat::Aggregate},
    {"BIT_AND", "", Cat::Aggregate},
    {"BIT_OR", "", Cat::Aggregate},
    {"BIT_XOR", "", Cat::Aggregate},
    {"STRING_AGG", "", Cat::Aggregate},
    {"GROUP_CONCAT", "", Cat::Aggregate},
    {"LISTAGG", "", Cat::Aggregate},
    // Unary
    {"DAYOFWEEK", "DAY_OF_WEEK", Cat::Unary},
    {"DAYOFYEAR", "DAY_OF_YEAR", Cat::Unary},
    {"DAYOFMONTH", "DAY_OF_MONTH", Cat::Unary},
    {"WEEKOFYEAR", "WEEK_OF_YEAR", Cat::Unary},
    {"LENGTH", "LEN CHAR_LENGTH CHARACTER_LENGTH TEXTLEN", Cat::Unary},
    {"LOWER", "LCASE", Cat::Unary},
    {"UPPER", "UCASE", Cat::Unary},
    {"TYPEOF", "TOTYPENAME", Cat::Unary},
    {"SIN", "", Cat::Unary},
    {"COS", "", Cat::Unary},
    {"TAN", "", Cat::Unary},
    {"ASIN", "", Cat::Unary},
    {"ACOS", "", Cat::Unary},
    {"ATAN", "", Cat::Unary},
    {"RADIANS", "", Cat::Unary},
    {"DEGREES", "", Cat::Unary},
    {"YEAR", "", Cat::Unary},
    {"MONTH", "", Cat::Unary},
    {"DAY", "", Cat::Unary},
    {"HOUR", "", Cat::Unary},
    {"MINUTE", "", Cat::Unary},
    {"SECOND", "", Cat::Unary},
    {"DAYOFWEEK_ISO", "", Cat::Unary},
    {"QUARTER", "", Cat::Unary},
    {"EPOCH", "", Cat::Unary},
    {"EPOCH_MS", "", Cat::Unary},
    {"ARRAY_LENGTH", "", Cat::Unary},
    {"ARRAY_SIZE", "", Cat::Unary},
    {"CARDINALITY", "", Cat::Unary},
    {"ARRAY_REVERSE", "", Cat::Unary},
    {"ARRAY_DISTINCT", "", Cat::Unary},
    {"ARRAY_COMPACT", "", Cat::Unary},
    {"EXPLODE", "", Cat::Unary},
    {"EXPLODE_OUTER", "", Cat::Unary},
    {"MAP_FROM_ENTRIES", "", Cat::Unary},
    {"MAP_KEYS", "", Cat::Unary},
    {"MAP_VALUES", "", Cat::Unary},
    {"ABS", "", Cat::Unary},
    {"SQRT", "", Cat::Unary},
    {"EXP", "", Cat::Unary},
    {"LN", "", Cat::Unary},
    // Binary
    {"STARTS_WITH", "STARTSWITH", Cat::Binary},
    {"ENDS_WITH", "ENDSWITH", Cat::Binary},
    {"ATAN2", "", Cat::Binary},
    {"MAP_FROM_ARRAYS", "", Cat::Binary},
    {"MAP_CONTAINS_KEY", "", Cat::Binary},
    {"ELEMENT_AT", "", Cat::Binary},
    {"CONTAINS", "", Cat::Binary},
    {"MOD", "", Cat::Binary},
    {"POW", "", Cat::Binary},
    {"ADD_MONTHS", "", Cat::Binary},
    {"MONTHS_BETWEEN", "", Cat::Binary},
    {"NEXT_DAY", "", Cat::Binary},
    {"ARRAY_CONTAINS", "", Cat::Binary},
    {"ARRAY_POSITION", "", Cat::Binary},
    {"ARRAY_APPEND", "", Cat::Binary},
    {"ARRAY_PREPEND", "", Cat::Binary},
    {"ARRAY_UNION", "", Cat::Binary},
    {"ARRAY_EXCEPT", "", Cat::Binary},
    {"ARRAY_REMOVE", "", Cat::Binary},
    // Conditional and typed cast
    {"IF", "IIF IFF", Cat::Conditional},
    {"TRY_CAST", "TRYCAST", Cat::TypedCast},
    // Special
    {"SUBSTRING", "SUBSTR", Cat::Special},
    {"DATE_PART", "DATEPART", Cat::Special},
    {"DATEADD", "DATE_ADD TIMEADD TIMESTAMPADD", Cat::Special},
    {"DATEDIFF", "DATE_DIFF TIMEDIFF TIMESTAMPDIFF", Cat::Special},
    {"CEIL", "CEILING", Cat::Special},
    {"TO_NUMBER", "TO_DECIMAL TO_NUMERIC", Cat::Special},
    {"TRY_TO_NUMBER", "TRY_TO_DECIMAL TRY_TO_NUMERIC", Cat::Special},
    {"TIMESTAMP_FROM_PARTS", "TIMESTAMPFROMPARTS", Cat::Special},
    {"TIMESTAMP_NTZ_FROM_PARTS", "TIMESTAMPNTZFROMPARTS", Cat::Special},
    {"TIMESTAMP_LTZ_FROM_PARTS", "TIMESTAMPLTZFROMPARTS", Cat::Special},
    {"TIMESTAMP_TZ_FROM_PARTS", "TIMESTAMPTZFROMPARTS", Cat::Special},
    {"DATE_FROM_PARTS", "DATEFROMPARTS", Cat::Special},
    {"TIME_FROM_PARTS", "TIMEFROMPARTS", Cat::Special},
    {"RANDOM", "", Cat::Special},
    {"RAND", "", Cat::Special},
    {"PI", "", Cat::Special},
    {"LAST_DAY", "", Cat::Special},
    {"POSITION", "", Cat::Special},
    {"STRPOS", "", Cat::Special},
    {"LOCATE", "", Cat::Special},
    {"INSTR", "", Cat::Special},
    {"NORMALIZE", "", Cat::Special},
    {"INITCAP", "", Cat::Special},
    {"FLOOR", "", Cat::Special},
    {"LOG", "", Cat::Special},
    {"FLATTEN", "", Cat::Special},
    {"ARRAY_INTERSECT", "", Cat::Special},
    {"CURRENT_SCHEMAS", "", Cat::Special},
    {"COALESCE", "", Cat::Special},
    {"IFNULL", "", Cat::Special},
    {"NVL", "", Cat::Special},
    {"NVL2", "", Cat::Special},
    {"EXTRACT", "", Cat::Special},
    {"STRUCT", "", Cat::Special},
    {"CHAR", "", Cat::Special},
    {"CHR", "", Cat::Special},
    {"RANGE_N", "", Cat::Special},
    {"XMLTABLE", "", Cat::Special},
    {"XMLELEMENT", "", Cat::Special},
    {"XMLATTRIBUTES", "", Cat::Special},
    {"XMLCOMMENT", "", Cat::Special},
    {"MATCH", "", Cat::Special},
    {"TRANSFORM", "", Cat::Special},
    {"CONVERT", "TRY_CONVERT", Cat::Special},
    {"TRIM", "", Cat::Special},
    {"OVERLAY", "", Cat::Special},
    {"LIST", "", Cat::Special},
    {"MAP", "", Cat::Special},
    {"ARRAY", "", Cat::Special},
    {"ROW_NUMBER", "", Cat::Special},
    {"RANK", "", Cat::Special},
    {"DENSE_RANK", "", Cat::Special},
    {"PERCENT_RANK", "", Cat::Special},
    {"CUME_DIST", "", Cat::Special},
    {"NTILE", "", Cat::Special},
    {"LEAD", "", Cat::Special},
    {"LAG", "", Cat::Special},
    {"FIRST_VALUE", "", Cat::Special},
    {"LAST_VALUE", "", Cat::Special},
    {"NTH_VALUE", "", Cat::Special},
    {"JSON_EXTRACT", "", Cat::Special},
    {"JSON_EXTRACT_SCALAR", "", Cat::Special},
    {"JSON_QUERY", "", Cat::Special},
    {"JSON_VALUE", "", Cat::Special},
    {"JSON_ARRAY_LENGTH", "", Cat::Special},
    {"JSON_KEYS", "", Cat::Special},
    {"JSON_TYPE", "", Cat::Special},
    {"TO_JSON", "", Cat::Special},
    {"PARSE_JSON", "", Cat::Special},
    {"JSON_OBJECT", "", Cat::Special},
    {"JSON_ARRAY", "", Cat::Special},
    {"JSON_ARRAYAGG", "", Cat::Special},
    {"JSON_OBJECTAGG", "", Cat::Special},
    {"JSON_TABLE", "", Cat::Special},
    {"TRANSLATE", "", Cat::Special},
};

// One row of a name map. The name is a view and owns no text, so it must refer to storage that
// outlives the map, as the string literals here do.
template <class V>
struct NameEntry {
  std::string_view name;
  V value;
};

using DG = TypedDispatchGroup;

// Keyed by canonical names, because call_name_facts resolves an alias before it asks this table:
// LOGICAL_AND gets its group through the BOOL_AND row. The group is independent of the category in
// kSpecs; LIST, MAP and ARRAY are Special there but Aggregate here.
constexpr NameEntry<DG> kTypedGroups[] = {
    {"COUNT", DG::Aggregate},
    {"LIST", DG::Aggregate},
    {"MAP", DG::Aggregate},
    {"ARRAY", DG::Aggregate},
    {"SUM", DG::Aggregate},
    {"AVG", DG::Aggregate},
    {"MIN", DG::Aggregate},
    {"MAX", DG::Aggregate},
    {"ARRAY_AGG", DG::Aggregate},
    {"ARRAY_CONCAT_AGG", DG::Aggregate},
    {"STDDEV", DG::Aggregate},
    {"STDDEV_POP", DG::Aggregate},
    {"STDDEV_SAMP", DG::Aggregate},
    {"VARIANCE", DG::Aggregate},
    {"VAR_POP", DG::Aggregate},
    {"VAR_SAMP", DG::Aggregate},
    {"BOOL_AND", DG::Aggregate},
    {"BOOL_OR", DG::Aggregate},
    {"MEDIAN", DG::Aggregate},
    {"MODE", DG::Aggregate},
    {"FIRST", DG::Aggregate},
    {"LAST", DG::Aggregate},
    {"ANY_VALUE", DG::Aggregate},
    {"APPROX_DISTINCT", DG::Aggregate},
    {"APPROX_COUNT_DISTINCT", DG::Aggregate},
    {"BIT_AND", DG::Aggregate},
    {"BIT_OR", DG::Aggregate},
    {"BIT_XOR", DG::Aggregate},
    {"STRING_AGG", DG::Aggregate},
    {"GROUP_CONCAT", DG::Aggregate},
    {"LISTAGG", DG::Aggregate},
    {"ROW_NUMBER", DG::Window},
    {"RANK", DG::Window},
    {"DENSE_RANK", DG::Window},
    {"PERCENT_RANK", DG::Window},
    {"CUME_DIST", DG::Window},
    {"NTILE", DG::Window},
    {"LEAD", DG::Window},
    {"LAG", DG::Window},
    {"FIRST_VALUE", DG::Window},
    {"LAST_VALUE", DG::Window},
    {"NTH_VALUE", DG::Window},
    {"JSON_EXTRACT", DG::SqlJson},
    {"JSON_EXTRACT_SCALAR", DG::SqlJson},
    {"JSON_QUERY", DG::SqlJson},
    {"JSON_VALUE", DG::SqlJson},
    {"JSON_ARRAY_LENGTH", DG::SqlJson},
    {"JSON_KEYS", DG::SqlJson},
    {"JSON_TYPE", DG::SqlJson},
    {"TO_JSON", DG::SqlJson},
    {"PARSE_JSON", DG::SqlJson},
    {"JSON_OBJECT", DG::SqlJson},
    {"JSON_ARRAY", DG::SqlJson},
    {"JSON_ARRAYAGG", DG::SqlJson},
    {"JSON_OBJECTAGG", DG::SqlJson},
    {"JSON_TABLE", DG::SqlJson},
    {"TRANSLATE", DG::Translate},
};

// The call parser's dispatch groups, one space-separated member list each.
constexpr std::string_view kParserGroups[] = {
    // 0: argument list, then ")"
    "TRY_TO_DATE TRY_TO_TIMESTAMP TRY_TO_TIME TRY_TO_DOUBLE TRY_TO_BOOLEAN TRY_TO_BINARY TRY_TO_GEOGRAPHY "
    "TRY_TO_GEOMETRY TRY_PARSE_JSON TRY_TO_DECFLOAT TRY_BASE64_DECODE_BINARY TRY_BASE64_DECODE_STRING "
    "TRY_HEX_DECODE_BINARY TRY_HEX_DECODE_STRING TO_DATE TO_TIMESTAMP TO_TIMESTAMP_NTZ TO_TIMESTAMP_LTZ "
    "TO_TIMESTAMP_TZ TO_TIME TO_CHAR TO_VARCHAR TO_DOUBLE TO_BOOLEAN TO_BINARY TO_VARIANT TO_OBJECT TO_ARRAY "
    "TO_GEOGRAPHY TO_GEOMETRY TIME_SLICE MAP_CAT MAP_DELETE MAP_INSERT MAP_PICK MAP_SIZE HEX_ENCODE "
    "HEX_DECODE_STRING HEX_DECODE_BINARY BASE64_ENCODE BASE64_DECODE_STRING BASE64_DECODE_BINARY COMPRESS "
    "DECOMPRESS_BINARY DECOMPRESS_STRING STRTOK SPLIT_PART SOUNDEX SOUNDEX_P123 RTRIMMED_LENGTH BIT_LENGTH "
    "UNICODE JAROWINKLER_SIMILARITY EDITDISTANCE FACTORIAL SQUARE CBRT SINH COSH TANH ASINH ACOSH ATANH "
    "WIDTH_BUCKET NORMAL UNIFORM ZIPF BITAND BITOR BITXOR BITNOT BITSHIFTLEFT BITSHIFTRIGHT GETBIT SETBIT "
    "REGEXP_LIKE RLIKE REGEXP_REPLACE REGEXP_SUBSTR REGEXP_SUBSTR_ALL REGEXP_INSTR REGEXP_COUNT GET LIKE "
    "ILIKE "
    "XMLGET CHECK_XML VECTOR_COSINE_SIMILARITY VECTOR_INNER_PRODUCT VECTOR_L1_DISTANCE VECTOR_L2_DISTANCE "
    "WEEKISO YEAROFWEEK YEAROFWEEKISO MONTHNAME DAYNAME PREVIOUS_DAY CONVERT_TIMEZONE RANDSTR PARSE_URL "
    "PARSE_IP IDENTIFIER EQUAL_NULL IS_NULL_VALUE NULLIFZERO ZEROIFNULL",
    // 1: optional argument list
    "GREATEST LEAST GREATEST_IGNORE_NULLS LEAST_IGNORE_NULLS GROUPING_ID GROUPING UUID_STRING",
    // 2: expression list
    "SEARCH SEARCH_IP STAR",
    // 3: no arguments
    "CURRENT_ACCOUNT CURRENT_ACCOUNT_NAME CURRENT_AVAILABLE_ROLES CURRENT_CLIENT CURRENT_IP_ADDRESS "
    "CURRENT_DATABASE CURRENT_SECONDARY_ROLES CURRENT_SESSION CURRENT_STATEMENT CURRENT_VERSION "
    "CURRENT_TRANSACTION CURRENT_WAREHOUSE CURRENT_ORGANIZATION_USER CURRENT_REGION CURRENT_ROLE "
    "CURRENT_ROLE_TYPE CURRENT_ORGANIZATION_NAME",
    // 4: optional argument list, FILTER
    "CHECK_JSON JSON_EXTRACT_PATH_TEXT GET_PATH OBJECT_CONSTRUCT OBJECT_CONSTRUCT_KEEP_NULL OBJECT_INSERT "
    "OBJECT_DELETE OBJECT_PICK ARRAY_CONSTRUCT ARRAY_CONSTRUCT_COMPACT ARRAY_SLICE ARRAY_FLATTEN",
    // 5: argument list, FILTER; aggregate when the name ends in _AGG
    "AI_AGG AI_SUMMARIZE_AGG AI_CLASSIFY BITMAP_BUCKET_NUMBER BITMAP_CONSTRUCT_AGG BITMAP_COUNT "
    "BITMAP_OR_AGG "
    "BOOLAND BOOLOR BOOLXOR BOOLXOR_AGG BOOLAND_AGG BOOLOR_AGG",
    // 6: argument list, FILTER; aggregate for HASH_AGG
    "HASH HASH_AGG MD5 MD5_HEX MD5_BINARY SHA1 SHA1_HEX SHA1_BINARY SHA2 SHA2_HEX SHA2_BINARY MINHASH "
    "FARM_FINGERPRINT",
    // 7: HLL
    "HLL",
    // 8: PERCENTILE
    "PERCENTILE",
    // 9: aggregates over an argument list
    "APPROX_TOP_K APPROX_TOP_K_ACCUMULATE APPROX_TOP_K_COMBINE APPROX_TOP_K_ESTIMATE "
    "APPROX_PERCENTILE_ACCUMULATE "
    "APPROX_PERCENTILE_COMBINE APPROX_PERCENTILE_ESTIMATE OBJECT_AGG REGR_AVGX REGR_AVGY REGR_COUNT "
    "REGR_INTERCEPT REGR_R2 REGR_SXX REGR_SXY REGR_SYY REGR_SLOPE REGR_VALX REGR_VALY CORR COVAR_POP "
    "COVAR_SAMP",
    // 10: one-expression aggregates
    "KURTOSIS SKEW",
    // 11: Teradata TRANSLATE
    "TRANSLATE",
};

// Both spellings of a function are listed where both should match, such as COUNT_IF and COUNTIF,
// because the test against this list resolves no aliases. The adjacent literals are joined into
// one string, so each piece but the last must end in a space; without it SUM_IF and SUMIF would
// become the single word SUM_IFSUMIF. The list is separate from the dispatch groups: XMLAGG is
// here without a group, while HASH_AGG has a parser group and is not here.
constexpr std::string_view kAggregateNames =
    "COUNT SUM AVG MIN MAX ARRAY_AGG ARRAY_CONCAT_AGG STRING_AGG GROUP_CONCAT LISTAGG STDDEV STDDEV_POP "
    "STDDEV_SAMP VARIANCE VAR_POP VAR_SAMP BOOL_AND BOOL_OR EVERY BIT_AND BIT_OR BIT_XOR BITWISE_AND_AGG "
    "BITWISE_OR_AGG BITWISE_XOR_AGG CORR COVAR_POP COVAR_SAMP PERCENTILE_CONT PERCENTILE_DISC "
    "APPROX_COUNT_DISTINCT APPROX_DISTINCT APPROX_PERCENTILE COLLECT_LIST COLLECT_SET COUNT_IF COUNTIF "
    "SUM_IF "
    "SUMIF MEDIAN MODE FIRST LAST ANY_VALUE FIRST_VALUE LAST_VALUE JSON_ARRAYAGG JSON_OBJECTAGG JSONB_AGG "
    "JSONB_OBJECT_AGG JSON_AGG JSON_OBJECT_AGG XMLAGG LOGICAL_AND LOGICAL_OR ARG_MIN ARG_MAX ARGMIN ARGMAX "
    "MIN_BY MAX_BY REGR_SLOPE REGR_INTERCEPT REGR_COUNT REGR_R2 REGR_AVGX REGR_AVGY REGR_SXX REGR_SYY "
    "REGR_SXY "
    "KURTOSIS SKEWNESS APPROX_QUANTILES APPROX_TOP_COUNT ENTROPY FAVG FSUM RESERVOIR_SAMPLE HISTOGRAM LIST "
    "ARBITRARY";

// Calls `f` with each space-separated word of `list`.
template <class F>
void for_each_word(std::string_view list, F&& f) {
  // For "IIF IFF" the first pass finds the space at 3 and yields "IIF", then i becomes 4; the
  // second finds no space, yields "IFF" and sets i to 8, past the size of 7, which ends the loop.
  // An empty list yields nothing.
  std::size_t i = 0;
  while (i < list.size()) {
    // find returns npos when no space is left; the minimum turns that into the end of the list, so
    // the last word needs no trailing space.
    const std::size_t end = std::min(list.find(' ', i), list.size());
    // Leading or doubled spaces give end equal to i and are skipped, so no empty word reaches a
    // table. The word passed on is a view into the list, not a copy.
    if (end > i) f(list.substr(i, end - i));
    i = end + 1;
  }
}

// A table found broken while its lookup structure is built is a programming
// error of this file, never a consequence of input: it stops the process.
[[noreturn]] void broken_table(const char* what, std::string_view name) {
  // A string_view need not end in a null byte, so the length goes in as the precision of %.*s,
  // which must be an int.
  std::fprintf(stderr, "%s '%.*s'\n", what, static_cast<int>(name.size()), name.data());
  std::abort();
}

// A read-only name map: entries sorted by name, looked up by binary search.
template <class V>
class SortedNames {
 public:
  // Takes the entries by value and moves them in, so a caller can hand over its vector without a
  // copy. Sorting here sets up the order that find depends on; the entries are not changed
  // afterwards.
  SortedNames(std::vector<NameEntry<V>> entries, const char* duplicate_message)
      : entries_(std::move(entries)) {
    std::sort(entries_.begin(), entries_.end(), [](const auto& a, const auto& b) { return a.name < b.name; });
    for (std::size_t i = 1; i < entries_.size(); ++i) {
      // Equal names are neighbours after the sort, so comparing each entry with the one before it
      // finds every duplicate. Without this check, the unstable sort would leave open which of two
      // equal names a lookup returns.
      if (entries_[i].name == entries_[i - 1].name) broken_table(duplicate_message, entries_[i].name);
    }
  }
  // Returns a pointer into the map's own vector, or null when the name is absent. It stays valid
  // as long as the map does, and the maps in this namespace are function-local statics.
  const V* find(std::string_view name) const {
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), name,
                                     [](const auto& e, std::string_view n) { return e.name < n; });
    // lower_bound gives the first entry not less than the name, which may be the end or a
    // different, greater name, so both must be ruled out before it counts as a hit.
    return it != entries_.end() && it->name == name ? &it->value : nullptr;
  }

 private:
  std::vector<NameEntry<V>> entries_;
};

const SortedNames<const TypedFunctionSpec*>& canonical_typed_function_specs() {
  static const SortedNames<const TypedFunctionSpec*> map = [] {
    std::vector<NameEntry<const TypedFunctionSpec*>> v;
    // The loop variable has to be a reference: the map stores the address of the row, and the
    // address of a by-value copy would dangle after each pass.
    for (const auto& row : kSpecs) v.push_back({row.name, &row});
    return SortedNames<const TypedFunctionSpec*>(std::move(v), "duplicate canonical typed function spec");
  }();
  return map;
}

// Maps each alternative spelling to the canonical name of its row. Canonical names are not keys,
// so a miss means only that the word is no alias, not that it is unknown.
const SortedNames<std::string_view>& typed_function_aliases() {
  static const SortedNames<std::string_view> map = [] {
    std::vector<NameEntry<std::string_view>> v;
    for (const auto& row : kSpecs) {
      // The LENGTH row, for example, adds four entries, LEN, CHAR_LENGTH, CHARACTER_LENGTH and
      // TEXTLEN, all with the value LENGTH. A row with an empty alias list adds none.
      for_each_word(row.aliases, [&](std::string_view alias) { v.push_back({alias, row.name}); });
    }
    return SortedNames<std::string_view>(std::move(v), "duplicate typed function alias");
  }();
  return map;
}

const SortedNames<DG>& typed_dispatch_groups() {
  static const SortedNames<DG> map(
      std::vector<NameEntry<DG>>(std::begin(kTypedGroups), std::end(kTypedGroups)),
      "duplicate typed dispatch group name");
  return map;
}

// A name may stand in one parser group only, since all groups share this map and its duplicate
// check. A name may still be in the typed groups as well, as TRANSLATE is.
const SortedNames<std::uint8_t>& parser_dispatch_specs() {
  static const SortedNames<std::uint8_t> map = [] {
    std::vector<NameEntry<std::uint8_t>> v;
    // The group number is the position of the list in kParserGroups, so inserting or reordering
    // lists renumbers the groups that callers receive. A new group belongs at the end unless the
    // code that interprets the numbers changes too.
    for (std::size_t g = 0; g < std::size(kParserGroups); ++g) {
      for_each_word(kParserGroups[g], [&](std::string_view name) {
        v.push_back({name, static_cast<std::uint8_t>(g)});
      });
    }
    return SortedNames<std::uint8_t>(std::move(v), "duplicate parser dispatch spec");
  }();
  return map;
}

const SortedNames<bool>& aggregate_names() {
  static const SortedNames<bool> map = [] {
    std::vector<NameEntry<bool>> v;
    // The value carries no information; being present in the map is the whole answer, and
    // is_aggregate_function_name tests only whether find returns a pointer.
    for_each_word(kAggregateNames, [&](std::string_view name) { v.push_back({name, true}); });
    return SortedNames<bool>(std::move(v), "duplicate aggregate function name");
  }();
  return map;
}

// Every name any table knows, mapped to its call facts: an open-addressed
// table of a power-of-two size at most half full, keyed by a hash of the
// name's length and bytes, so that a call name costs one hash and, for a
// known name, one comparison.
class CallNameTable {
 public:
  // Collects names from three lists, aliases included, and then fills the slots. Repeats between
  // lists are expected here and dropped, so this constructor does not report duplicates; the
  // sorted maps it consults through facts_by_tables do that when they are first built.
  CallNameTable() {
    std::vector<std::string_view> names;
    for (const auto& row : kSpecs) {
      names.push_back(row.name);
      for_each_word(row.aliases, [&](std::string_view alias) { names.push_back(alias); });
    }
    for (const auto& entry : kTypedGroups) names.push_back(entry.name);
    for (const auto group : kParserGroups)
      for_each_word(group, [&](std::string_view n) { names.push_back(n); });
    // The size doubles until it is at least twice the number of collected names; 100 names would
    // give 256 slots. Repeated names are counted too, which can only make the table emptier. The
    // free slots this leaves are what ends a probe for an unknown name.
    std::size_t size = 16;
    while (size < 2 * names.size()) size *= 2;
    slots_.resize(size);
    // With a power-of-two size, masking with size - 1 equals taking the remainder, so both the
    // hash and the step to the next slot wrap around at the end of the table.
    mask_ = size - 1;
    for (const std::string_view name : names) {
      // Linear probing: starts at the hashed slot and moves on while another name occupies it. It
      // stops at a free slot or at the same name, and find must walk in the same way to reach what
      // is stored here.
      std::size_t i = hash(name) & mask_;
      while (!slots_[i].name.empty() && slots_[i].name != name) i = (i + 1) & mask_;
      if (!slots_[i].name.empty()) continue;  // a name of several tables
      slots_[i].name = name;
      // The facts depend on the name alone and are gathered from all the maps, so it does not
      // matter which list supplied the name first.
      slots_[i].facts = facts_by_tables(name);
    }
  }

  // On a hit, the canonical name refers to the tables' own text. On a miss it is the caller's view
  // handed back, so that result is valid only as long as the caller's buffer.
  CallNameFacts find(std::string_view upper_name) const {
    if (!upper_name.empty()) {
      // A free slot proves the name absent: names are never removed, so an inserted name has no
      // gap between its hashed slot and its place.
      for (std::size_t i = hash(upper_name) & mask_; !slots_[i].name.empty(); i = (i + 1) & mask_) {
        if (slots_[i].name == upper_name) return slots_[i].facts;
      }
    }
    CallNameFacts none;
    none.canonical = upper_name;
    return none;
  }

 private:
  // An empty name marks a free slot, so no entry may have an empty name.
  struct Slot {
    std::string_view name;
    CallNameFacts facts;
  };

  static std::size_t hash(std::string_view name) {
    // Starting from the length separates names of different sizes before their bytes are mixed in.
    // The arithmetic is unsigned and wraps by definition.
    std::uint64_t h = 1469598103934665603ull ^ name.size();
    // The cast to unsigned char keeps a byte above 127 from being sign-extended where char is
    // signed, so the hash does not depend on the platform's choice.
    for (const char c : name) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    // The mask keeps only low bits, so higher bits are folded down to let them influence the slot
    // as well.
    return static_cast<std::size_t>(h ^ (h >> 29));
  }

  // The facts as the separate tables give them.
  static CallNameFacts facts_by_tables(std::string_view upper_name) {
    CallNameFacts f;
    // The alias must be resolved first, because the lookups below use the canonical name. LEN
    // becomes LENGTH, which has a Unary row and no group of either kind. TRANSLATE is no alias and
    // keeps its name, with a Special row, the typed group Translate and parser group 11. The step
    // is made once, so an alias must lead directly to a canonical name.
    const auto* target = typed_function_aliases().find(upper_name);
    f.canonical = target ? *target : upper_name;
    const auto* spec = canonical_typed_function_specs().find(f.canonical);
    // The map's value is itself a pointer, so find returns a pointer to a pointer; it is
    // dereferenced only on a hit.
    f.spec = spec ? *spec : nullptr;
    if (const auto* g = typed_dispatch_groups().find(f.canonical)) f.typed_group = *g;
    // A name listed in the parser groups under an alias spelling would not be found here, since
    // only the canonical name is asked for.
    if (const auto* g = parser_dispatch_specs().find(f.canonical)) f.parser_group = *g;
    return f;
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};

}  // namespace

// The first call builds the hashed table and, through it, four of the sorted maps, so a duplicate
// in any of those aborts at that point.
CallNameFacts call_name_facts(std::string_view upper_name) {
  static const CallNameTable table;
  return table.find(upper_name);
}

std::span<const TypedFunctionSpec> function_specs() { return kSpecs; }

// Aliases are not resolved: LENGTH finds its row, LEN gives null. The pointer leads into the same
// array that function_specs() exposes and that call_name_facts points to.
const TypedFunctionSpec* lookup_function_spec(std::string_view canonical_name) {
  const auto* found = canonical_typed_function_specs().find(canonical_name);
  return found ? *found : nullptr;
}

// LEN gives LENGTH, while LENGTH itself gives none, so a caller that wants a canonical name has to
// fall back to its own input.
std::optional<std::string_view> typed_function_alias_target(std::string_view upper_name) {
  const auto* found = typed_function_aliases().find(upper_name);
  if (!found) return std::nullopt;
  return *found;
}

// Expects an already resolved name: BOOL_AND gives Aggregate, its alias LOGICAL_AND gives none.
std::optional<TypedDispatchGroup> typed_dispatch_group(std::string_view canonical_name) {
  const auto* found = typed_dispatch_groups().find(canonical_name);
  if (!found) return std::nullopt;
  return *found;
}

// Group 0 is a real group, for example that of TO_DATE, so test whether the result holds a value
// rather than whether the number is nonzero.
std::optional<std::uint8_t> parser_dispatch_group(std::string_view upper_name) {
  const auto* found = parser_dispatch_specs().find(upper_name);
  if (!found) return std::nullopt;
  return *found;
}

bool is_aggregate_function_name(std::string_view upper_name) {
  return aggregate_names().find(upper_name) != nullptr;
}

}  // namespace tarnwick
