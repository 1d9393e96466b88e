// The generator's per-dialect feature row.
//
// `DialectSettings` (dialects/) holds the configuration every layer shares;
// this row holds the spelling choices only the generator reads: how string
// literals and quoted names are escaped, which operators become calls,
// how typed literals and casts are framed. Emitters read these named
// features instead of comparing dialects.
//
// Each dialect's row starts as a copy of its parent's row (spark from hive,
// databricks from spark, the trino family from trino, the MySQL family from
// mysql, the PostgreSQL family from postgresql, fabric from tsql, every other
// dialect from the base row) and then changes what differs.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "dialects/dialect_type.h"

namespace tarnwick {

// How the characters of a string literal are escaped.
enum class StringEscapes : std::uint8_t {
  Standard,    // apostrophe doubled; everything else unchanged
  Redshift,    // apostrophe after a backslash; everything else unchanged
  MySql,       // apostrophe doubled; backslash, NUL, tab, LF, CR escaped
  Hive,        // apostrophe after a backslash; backslash, NUL, tab, LF, CR escaped
  Snowflake,   // apostrophe after a backslash; backslash, NUL as \x00, BS, tab, LF, FF, CR
  BigQuery,    // apostrophe after a backslash; backslash, NUL, BEL, BS, tab, LF, VT, FF, CR
  ClickHouse,  // apostrophe doubled; backslash and every control character escaped
};

// How characters inside a quoted name are escaped.
enum class NameEscapes : std::uint8_t {
  Doubled,     // the closing quote is written twice
  BigQuery,    // backslash escapes; the closing quote after a backslash
  ClickHouse,  // backslash escapes; the closing quote written twice
};

// How `a || b` is written.
enum class ConcatForm : std::uint8_t { Operator, Call, OrWord };
// How the integer division node is written.
enum class IntDivForm : std::uint8_t { DivCall, IntDivCall, DivKeyword, DoubleSlash, CastDivision };
// Typed date, time and timestamp literals.
enum class DateLiteralForm : std::uint8_t { Typed, Cast, ToDate };
enum class TimeLiteralForm : std::uint8_t { Typed, CastTime, CastTime6 };
enum class TimestampLiteralForm : std::uint8_t {
  Typed,
  CastTimestamp,
  CastTimestampKeepEpoch,
  CastDatetime,
  CastZoneAware,
  CastDatetime2,
  ToTimestamp,
  CastNullableDateTime,
  CastTimestampNtz,
};
enum class DatetimeLiteralForm : std::uint8_t { Typed, CastDatetime, CastTimestamp };
enum class HexStringForm : std::uint8_t { LowerX, UpperX, ZeroX };
enum class EscapeStringForm : std::uint8_t { UpperE, LowerE, Doubled };
// Special cast syntaxes; the others use CAST(x AS t).
enum class CastForm : std::uint8_t { Standard, SingleStoreArrow };
// How a cast names its target type for the MySQL family, Snowflake, DuckDB.
enum class CastTypeSpelling : std::uint8_t { Standard, MySql, Snowflake, DuckDB, Oracle };

// How PARSE_JSON(x) is written: as a call, as CAST(x AS JSON), or as x.
enum class ParseJsonForm : std::uint8_t { Call, CastJson, Bare };

// How a text is parsed into a timestamp (StrToTime): the function, its
// argument order and the format notation it expects.
enum class StrToTimeForm : std::uint8_t {
  Generic,         // STR_TO_TIME(x, '%-format')
  ToTimestampTemplate,  // TO_TIMESTAMP(x, 'YYYY-MM-DD')
  DateParse,       // DATE_PARSE(x, '%-format') with the short codes
  StrToDate,       // STR_TO_DATE(x, '%-format') with the short codes
  ParseTimestamp,  // PARSE_TIMESTAMP('%F %T', x)
  Strptime,        // STRPTIME(x, '%-format')
  ToTimestampTokens,         // TO_TIMESTAMP(x, 'yyyy-M-d')
  ToTimestampPaddedTokens,   // TO_TIMESTAMP(x, 'yyyy-MM-dd'), T quoted
  UnixTimestampCast,         // CAST(FROM_UNIXTIME(UNIX_TIMESTAMP(x, 'yyyy-M-d')) AS TIMESTAMP)
  ToTimestampAsWritten,      // TO_TIMESTAMP(x, format unchanged)
  ToDateExasol,    // TO_DATE(x, 'YYYY-MM-DD')
  TsqlConvert,     // CONVERT(DATETIME2, x, style)
};
// How a text is parsed into epoch seconds (StrToUnix).
enum class StrToUnixForm : std::uint8_t {
  Generic,             // STR_TO_UNIX(x, format)
  ParseOrFormat,       // TO_UNIXTIME(COALESCE(TRY(DATE_PARSE(..)), PARSE_DATETIME(..)))
  UnixTimestampTokens, // UNIX_TIMESTAMP(x, 'yyyy-M-d')
  UnixTimestampTokensDefaultless,  // the same, the default format left out
  UnixTimestamp,       // UNIX_TIMESTAMP(x, format)
  EpochStrptime,       // EPOCH(STRPTIME(x, format))
};
// How epoch units become a timestamp (UnixToTime).
enum class UnixToTimeForm : std::uint8_t {
  Generic,          // TO_TIMESTAMP(x, scale)
  TimestampSeconds, // TIMESTAMP_SECONDS / _MILLIS / _MICROS
  SparkCalls,       // CAST(FROM_UNIXTIME(x) AS TIMESTAMP), TIMESTAMP_MILLIS ...
  DuckDB,           // TO_TIMESTAMP, EPOCH_MS, MAKE_TIMESTAMP
  FromUnixtimeDouble,  // FROM_UNIXTIME(CAST(x AS DOUBLE) / POW(10, s))
  FromUnixtimeDivided, // FROM_UNIXTIME(x / POWER(10, s))
  EpochInterval,    // (TIMESTAMP 'epoch' + x * INTERVAL '1 SECOND')
  FromUnixtime,     // FROM_UNIXTIME(x), whatever the scale
  FromPosixTime,    // FROM_POSIX_TIME(x), whatever the scale
  OracleDays,       // TO_DATE('1970-01-01', 'YYYY-MM-DD') + (x / 86400)
  Snowflake,        // TO_TIMESTAMP(x, s) for positive scales only
};

struct GeneratorFeatures {
  StringEscapes string_escapes = StringEscapes::Standard;
  // Used instead of `string_escapes` and the identifier quotes while the
  // generator writes Hive syntax (athena only).
  bool hive_syntax_switches_quoting = false;
  NameEscapes name_escapes = NameEscapes::Doubled;
  bool lowercase_identifiers = false;
  bool always_quote_identifiers = false;
  // Names that read as malformed hexadecimal numbers (0xZZ) are quoted.
  bool quote_hex_like_names = false;
  // Unquoted reserved names are written in capitals (inside quotes).
  bool uppercase_reserved_names = false;
  bool keep_digit_separators = false;

  ConcatForm concat_form = ConcatForm::Operator;
  std::string_view mod_operator = "%";
  std::string_view bitwise_xor_operator = "^";
  // BITWISE_AND(a, b) ... instead of the operators.
  bool bitwise_calls = false;
  // SHIFTLEFT(a, b) / SHIFTRIGHT(a, b) instead of << and >>.
  bool shift_calls = false;
  IntDivForm int_div_form = IntDivForm::DivCall;
  bool lowercase_row_number = false;
  // AND / OR chains start a new indented line per operand when pretty.
  bool pretty_connectors_on_new_lines = false;
  // A cast followed by a member access is written with ':'.
  bool colon_after_cast_member = false;
  bool pivot_alias_as_identifier = true;
  // Closes the parentheses an EXPLAIN command leaves open.
  bool close_explain_parentheses = false;

  DateLiteralForm date_literal = DateLiteralForm::Typed;
  TimeLiteralForm time_literal = TimeLiteralForm::Typed;
  TimestampLiteralForm timestamp_literal = TimestampLiteralForm::Typed;
  DatetimeLiteralForm datetime_literal = DatetimeLiteralForm::Typed;
  HexStringForm hex_string = HexStringForm::LowerX;
  bool hex_numbers_as_written = false;
  bool national_prefix = false;
  bool triple_quoted_as_plain_string = false;
  EscapeStringForm escape_string = EscapeStringForm::UpperE;
  // Dollar-quoted bodies: the apostrophe after a backslash (else doubled) and
  // the backslash doubled.
  bool dollar_body_backslash_quote = false;
  bool dollar_body_double_backslash = false;
  // Raw strings: control characters and the backslash escaped; the apostrophe
  // after a backslash (else doubled).
  bool raw_string_escapes_controls = false;
  bool raw_string_backslash_quote = false;

  CastForm cast_form = CastForm::Standard;
  CastTypeSpelling cast_type_spelling = CastTypeSpelling::Standard;
  std::string_view try_cast_keyword = "TRY_CAST";
  // The keyword FORMAT inside CAST (Oracle separates the format by a comma).
  bool cast_format_with_comma = false;
  // ClickHouse keeps x::T when the source wrote it so.
  bool keep_double_colon_cast = false;
  // TRY_CAST cannot be written (vertica).
  bool try_cast_refused = false;
  // CONVERT(t, x) is written as CAST(x AS t) (redshift).
  bool convert_as_cast = false;
  // Casts of HANA integer and decimal types are written (their numeric
  // semantics were checked for these targets); elsewhere they are refused.
  bool hana_numeric_casts_verified = false;
  // The truncation function of the HANA numeric cast forms.
  std::string_view truncate_function = "TRUNC";
  // Arrays are written [..] without the ARRAY keyword.
  bool array_without_keyword = false;
  // DATE_ADD('unit', amount, date) (the trino family).
  bool date_add_unit_first = false;
  ParseJsonForm parse_json_form = ParseJsonForm::Call;
  std::string_view parse_json_name = "PARSE_JSON";
  // INITCAP(x) as a REGEXP_REPLACE with a lambda (the trino family).
  bool initcap_by_regexp = false;
  // ARRAY_COMPACT(x) as LIST_FILTER(x, _u -> NOT _u IS NULL).
  bool array_compact_by_filter = false;
  // Array literals of structs get their field names aligned first.
  bool align_struct_array_fields = false;
  // A transaction starts with START TRANSACTION (else BEGIN ...).
  bool start_transaction = false;
  // BEGIN TRANSACTION keeps its TRANSACTION word.
  bool begin_transaction_word = true;
  // LOG(2, x) / LOG(10, x) as LOG2(x) / LOG10(x).
  bool log_base_functions = false;
  // LOG(x, base) instead of LOG(base, x).
  bool log_base_last = false;
  // LIMIT n PERCENT and FETCH ... PERCENT can be written.
  bool percent_row_limits = false;
  // FETCH ... WITH TIES can be written.
  bool fetch_with_ties = true;
  // FETCH FIRST n ROWS ONLY is written LIMIT n.
  bool fetch_as_limit = false;
  // Time travel: no FOR before the version (the Hive family); AT SNAPSHOT /
  // AT TIMESTAMP (dremio).
  bool version_without_for = false;
  bool version_at_snapshot = false;
  // A dollar-quoted string body is written as a plain string.
  bool heredoc_as_string = false;
  // x AT TIME ZONE z as CONVERT_TZ(x, 'UTC', z).
  bool at_time_zone_as_convert_tz = false;
  // DATE_ADD as `date + INTERVAL '<amount> <unit>'`.
  bool date_add_as_interval_arithmetic = false;
  bool timestamp_tz_spelling = false;
  StrToTimeForm str_to_time = StrToTimeForm::Generic;
  StrToUnixForm str_to_unix = StrToUnixForm::Generic;
  UnixToTimeForm unix_to_time = UnixToTimeForm::Generic;
};

// The row of a target dialect; none (no target) gives the base row. Rows
// are built once per process and shared read-only.
const GeneratorFeatures& generator_features(std::optional<DialectType> target);

// The dialect whose row a dialect's row starts from; none for the base.
std::optional<DialectType> generator_parent(DialectType dialect);

}  // namespace tarnwick
