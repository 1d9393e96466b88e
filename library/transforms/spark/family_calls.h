// The call tables of the Spark family, built along the dialect family tree:
// Hive's table is the root, Spark's is Hive's rows plus Spark's changes, and
// Databricks builds its own from Spark's (databricks/function_calls.cpp).
// A row names an upper-cased call and either renames it (for argument
// counts from `least` to `most`) or hands it to a rule of its own; the
// rules of the Hive and Spark rows are declared here, so a child's table
// can take them. Each table is merged at compile time (`inherited_rows`)
// and searched once per call.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "transforms/shared/inherited_rows.h"
#include "transforms/spark/shapes.h"

namespace tarnwick::spark {

using CallRuleFn = Result<Expression> (*)(Expression call);

// A row of a family call table. A row with neither a new name nor a rule
// takes its parent's row back (`as_written`).
struct FamilyCall {
  std::string_view key;  // the upper-cased name
  std::string_view to;   // a rename's new name
  std::uint8_t least = 0;
  std::uint8_t most = kAnyCount;
  CallRuleFn rule = nullptr;  // a rule's routine, which returns the call unchanged when its condition fails

  constexpr FamilyCall() = default;
  constexpr FamilyCall(std::string_view k, std::string_view new_name, std::uint8_t fewest = 0,
                       std::uint8_t most_args = kAnyCount)
      : key(k), to(new_name), least(fewest), most(most_args) {}
  constexpr FamilyCall(std::string_view k, CallRuleFn r) : key(k), rule(r) {}

  constexpr bool takes_back() const { return to.empty() && rule == nullptr; }
  friend constexpr bool operator==(const FamilyCall&, const FamilyCall&) = default;
};

// Change rows that take back the parent's rows of `names` (sorted): the
// child writes those calls as they are.
template <std::size_t N>
constexpr std::array<FamilyCall, N> as_written(const std::array<std::string_view, N>& names) {
  std::array<FamilyCall, N> rows{};
  for (std::size_t i = 0; i < N; ++i) rows[i].key = names[i];
  return rows;
}

// The call (a `Function` node) rewritten by the row of `rows` that its
// upper-cased name selects, or unchanged.
Result<Expression> rewrite_family_call(std::span<const FamilyCall> rows, Expression call);

// The rules of the Hive and Spark rows.
namespace calls {
// Hive's rows.
Result<Expression> coalesce(Expression call);           // two arguments as COALESCE
Result<Expression> current_timestamp(Expression call);  // CURRENT_TIMESTAMP, whatever the arguments
Result<Expression> current_date(Expression call);       // CURRENT_DATE, whatever the arguments
Result<Expression> unseeded_rand(Expression call);      // RAND() without a seed
Result<Expression> length(Expression call);             // LENGTH of one argument
Result<Expression> ceil(Expression call);               // CEIL of one argument
Result<Expression> instr(Expression call);              // INSTR(s, sub) as LOCATE(sub, s)
Result<Expression> position(Expression call);           // POSITION(sub, s) as LOCATE(sub, s)
Result<Expression> strpos(Expression call);
Result<Expression> charindex(Expression call);
Result<Expression> regexp_substr(Expression call);
Result<Expression> date_part(Expression call);
Result<Expression> regexp_replace_three(Expression call);  // REGEXP_REPLACE of three arguments
Result<Expression> date_sub(Expression call);              // DATE_SUB(d, n) as DATE_ADD(d, n * -1)
Result<Expression> date_trunc(Expression call);            // DATE_TRUNC(unit, d) as TRUNC(d, unit)
Result<Expression> to_timestamp(Expression call);          // TO_TIMESTAMP(x) as a cast
Result<Expression> concat_ws_aggregate(Expression call);   // a string aggregate as CONCAT_WS
// Spark's rows.
Result<Expression> array_join_aggregate(Expression call);     // a string aggregate as ARRAY_JOIN
Result<Expression> regexp_replace_four(Expression call);      // REGEXP_REPLACE with a position
Result<Expression> regexp_substr_all_forms(Expression call);  // REGEXP_SUBSTR, later occurrences too
Result<Expression> unix_timestamp(Expression call);
Result<Expression> struct_call(Expression call);
Result<Expression> named_struct(Expression call);
Result<Expression> object_construct(Expression call);
Result<Expression> array_construct_compact(Expression call);
Result<Expression> to_array(Expression call);
Result<Expression> get_path(Expression call);
Result<Expression> parse_json(Expression call);
Result<Expression> str_to_map(Expression call);
Result<Expression> uuid_string(Expression call);
Result<Expression> dayofweek_iso(Expression call);
Result<Expression> table_source(Expression call);  // TABLE(f(...)) as f(...)
}  // namespace calls

// Hive's calls: the root of the family's tables.
inline constexpr auto kHiveCalls = std::to_array<FamilyCall>({
    {"ARRAY_AGG", "COLLECT_LIST"},
    {"ARRAY_LENGTH", "SIZE"},
    {"ARRAY_SIZE", "SIZE"},
    {"CARDINALITY", "SIZE"},
    {"CEIL", calls::ceil},
    {"CEILING", calls::ceil},
    {"CHARINDEX", calls::charindex},
    {"CURRENT_DATE", calls::current_date},
    {"CURRENT_TIMESTAMP", calls::current_timestamp},
    {"DATEPART", "EXTRACT"},
    {"DATE_PART", calls::date_part},
    {"DATE_SUB", calls::date_sub},
    {"DATE_TRUNC", calls::date_trunc},
    {"FLATTEN", "EXPLODE"},
    {"GETDATE", calls::current_timestamp},
    {"GROUP_CONCAT", calls::concat_ws_aggregate},
    {"IFNULL", calls::coalesce},
    {"INSTR", calls::instr},
    {"ISNULL", calls::coalesce},
    {"JSON_EXTRACT", "GET_JSON_OBJECT"},
    {"JSON_EXTRACT_SCALAR", "GET_JSON_OBJECT"},
    {"LEN", calls::length},
    {"LISTAGG", calls::concat_ws_aggregate},
    {"LOG", "LN", 1, 1},
    {"NOW", calls::current_timestamp},
    {"NVL", calls::coalesce},
    {"PARSE_JSON", "FROM_JSON"},
    {"POSITION", calls::position},
    {"RAND", calls::unseeded_rand},
    {"RANDOM", calls::unseeded_rand},
    {"REGEXP_LIKE", "RLIKE"},
    {"REGEXP_REPLACE", calls::regexp_replace_three},
    {"REGEXP_SUBSTR", calls::regexp_substr},
    {"RLIKE", "RLIKE"},
    {"ROW", "STRUCT"},
    {"STRFTIME", "DATE_FORMAT"},
    {"STRING_AGG", calls::concat_ws_aggregate},
    {"STRPOS", calls::strpos},
    {"TO_CHAR", "DATE_FORMAT"},
    {"TO_TIMESTAMP", calls::to_timestamp},
    {"UNNEST", "EXPLODE"},
});

// Hive's calls that Spark writes as they are.
inline constexpr auto kSparkAsWritten = as_written(std::to_array<std::string_view>({
    "ARRAY_SIZE",
    "DATE_SUB",
    "DATE_TRUNC",
    "FLATTEN",
    "INSTR",
    "LOG",
    "POSITION",
    "TO_TIMESTAMP",
}));

// Spark's calls where they differ from Hive's.
inline constexpr auto kSparkChanges = std::to_array<FamilyCall>({
    {"APPROX_DISTINCT", "APPROX_COUNT_DISTINCT"},
    {"ARRAY_CONSTRUCT_COMPACT", calls::array_construct_compact},
    {"ARRAY_SLICE", "SLICE"},
    {"ARRAY_TO_STRING", "ARRAY_JOIN"},
    {"BITWISE_LEFT_SHIFT", "SHIFTLEFT"},
    {"BITWISE_RIGHT_SHIFT", "SHIFTRIGHT"},
    {"BIT_GET", "GETBIT"},
    {"CURDATE", calls::current_date},
    {"DATEADD", "DATE_ADD"},
    {"DATEDIFF", "DATEDIFF"},
    {"DATE_ADD", "DATE_ADD"},
    {"DATE_DIFF", "DATEDIFF"},
    {"DATE_FROM_PARTS", "MAKE_DATE"},
    {"DAYOFWEEK_ISO", calls::dayofweek_iso},
    {"ENDSWITH", "ENDSWITH"},
    {"ENDS_WITH", "ENDSWITH"},
    {"FORMAT", "FORMAT_STRING"},
    {"GENERATE_SERIES", "SEQUENCE"},
    {"GET_PATH", calls::get_path},
    {"GROUP_CONCAT", calls::array_join_aggregate},
    {"LISTAGG", calls::array_join_aggregate},
    {"LOGICAL_AND", "BOOL_AND"},
    {"NAMED_STRUCT", calls::named_struct},
    {"OBJECT_CONSTRUCT", calls::object_construct},
    {"PARSE_JSON", calls::parse_json},
    {"REGEXP_REPLACE", calls::regexp_replace_four},
    {"REGEXP_SUBSTR", calls::regexp_substr_all_forms},
    {"STARTSWITH", "STARTSWITH"},
    {"STARTS_WITH", "STARTSWITH"},
    {"STRING_AGG", calls::array_join_aggregate},
    {"STRUCT", calls::struct_call},
    {"STR_TO_MAP", calls::str_to_map},
    {"TABLE", calls::table_source},
    {"TO_ARRAY", calls::to_array},
    {"UNIX_TIMESTAMP", calls::unix_timestamp},
    {"UUID_STRING", calls::uuid_string},
    {"VARIANCE_POP", "VAR_POP"},
    {"WEEK_OF_YEAR", "WEEKOFYEAR"},
});

// Spark's calls: Hive's rows plus Spark's changes.
inline constexpr const auto& kSparkCalls = inherited_rows<kHiveCalls, kSparkAsWritten, kSparkChanges>();

}  // namespace tarnwick::spark
