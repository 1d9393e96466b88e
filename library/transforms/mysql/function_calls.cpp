// MySQL's names and shapes of generic calls, as rows of the family's call
// table. TIMESTAMPADD stays: MySQL has it, and DATE_ADD takes the date first
// and the amount as an INTERVAL, so a rename would not run.
#include "transforms/mysql/function_calls.h"

#include <array>
#include <utility>

#include "transforms/mysql/family_calls.h"

namespace tarnwick {

namespace {

using mysql_family::CallRow;
using mysql_family::kAny;
using S = mysql_family::Shape;

constexpr std::array kMysqlCalls = std::to_array<CallRow>({
    {"ARRAY_AGG", 1, 1, S::RenameFirst, "GROUP_CONCAT"},
    {"CEIL", 1, 1, S::Rename, "CEILING"},
    // T-SQL's CHARINDEX(sub, s[, start]) takes LOCATE's arguments in order.
    {"CHARINDEX", 2, 3, S::Rename, "LOCATE"},
    {"CONVERT_TIMEZONE", 3, 3, S::ConvertTimezone, "CONVERT_TZ"},
    {"CURRENT_TIMESTAMP", 0, kAny, S::CurrentTimestampP, ""},
    {"CURTIME", 0, kAny, S::CurrentTime, ""},
    {"DATABASE", 0, kAny, S::Rename, "SCHEMA"},
    {"DATE_FORMAT", 2, kAny, S::ShortenTimeFormat, ""},
    {"DATE_TRUNC", 2, kAny, S::DateTrunc, ""},
    {"DAY", 0, kAny, S::Rename, "DAYOFMONTH"},
    {"DAY_OF_MONTH", 0, kAny, S::Rename, "DAYOFMONTH"},
    {"DAY_OF_WEEK", 0, kAny, S::Rename, "DAYOFWEEK"},
    {"DAY_OF_YEAR", 0, kAny, S::Rename, "DAYOFYEAR"},
    {"GENERATE_UUID", 0, kAny, S::RenameNoArgs, "UUID"},
    {"GEN_RANDOM_UUID", 0, kAny, S::RenameNoArgs, "UUID"},
    {"GET_PATH", 2, 2, S::JsonPath, ""},
    {"INSTR", 2, 2, S::Swap, "LOCATE"},
    {"ISNULL", 2, 2, S::IfNull, ""},
    // PostgreSQL's array builder keeps NULL elements, as JSON_ARRAY does.
    {"JSON_BUILD_ARRAY", 0, kAny, S::Rename, "JSON_ARRAY"},
    {"JSON_EXTRACT_PATH_TEXT", 2, kAny, S::JsonTextAtPath, ""},
    {"LCASE", 0, kAny, S::Rename, "LOWER"},
    {"MAKE_TIME", 3, 3, S::Rename, "MAKETIME"},
    {"MOD", 2, 2, S::Mod, ""},
    {"NVL", 2, 2, S::IfNull, ""},
    {"PARSE_JSON", 1, 1, S::Itself, ""},
    {"POSITION", 2, 2, S::Rename, "LOCATE"},
    {"RANDOM", 0, kAny, S::Rand, ""},
    {"REGEXP", 2, kAny, S::Rename, "REGEXP_LIKE"},
    {"STDDEV", 0, kAny, S::Rename, "STD"},
    {"STDDEV_SAMP", 0, kAny, S::Rename, "STDDEV"},
    {"STRING_AGG", 1, 2, S::GroupConcat, ""},
    {"STUFF", 4, 4, S::Rename, "INSERT"},
    {"TIME_FROM_PARTS", 3, 3, S::Rename, "MAKETIME"},
    {"TIME_STR_TO_TIME", 1, kAny, S::TimeStrToTime, ""},
    {"TIME_STR_TO_UNIX", 0, kAny, S::Rename, "UNIX_TIMESTAMP"},
    {"TO_DATE", 2, kAny, S::TokenFormat, "STR_TO_DATE"},
    {"TO_TIMESTAMP", 2, kAny, S::TokenFormat, "STR_TO_DATE"},
    {"TRUNC", 1, 2, S::NumberTrunc, ""},
    {"TRUNCATE", 1, 2, S::NumberTrunc, ""},
    {"UCASE", 0, kAny, S::Rename, "UPPER"},
    {"WEEK_OF_YEAR", 0, kAny, S::Rename, "WEEKOFYEAR"},
});
static_assert(keys_ascending(kMysqlCalls));

}  // namespace

Result<Expression> rewrite_mysql_function(Expression call) {
  return mysql_family::rewrite_call(kMysqlCalls, std::move(call), "mysql");
}

std::string shorten_mysql_time_format(std::string_view format) {
  std::string out(format);
  for (std::string_view from : {std::string_view("%H:%i:%s"), std::string_view("%H:%i:%S")}) {
    for (std::size_t at = out.find(from); at != std::string::npos; at = out.find(from, at + 2))
      out.replace(at, from.size(), "%T");
  }
  return out;
}

}  // namespace tarnwick
