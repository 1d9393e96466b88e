// The normalization's dialect features: what the cross-dialect rules must
// know of a dialect to choose the form they write (the target's row) or to
// read what they were given (the source's row).
//
// Each dialect has one immutable row (`normalization_features`), built from
// its parent's row with the fields it changes (features.cpp). Rules read a
// row through `target_row(c)` or `source_row(c)`; they never compare
// dialects themselves.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "dialect_set.h"
#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"

namespace tarnwick {

// The type a name that the readers keep as written stands for in a dialect.
enum class NamedTypeMeaning : std::uint8_t {
  TinyInt,
  SmallInt,
  Int,
  BigInt,
  Real,
  Double,
  Text,
  // CHAR(n): a text of exactly n bytes, the length required.
  FixedChar,
  Date,
  // TIMESTAMP, with `(p)` its precision, with `(p, 'zone')` (or `('zone')`)
  // the time-zone one.
  Timestamp,
  // DECIMAL(digits, s) with the scale given as `(s)`.
  DecimalOfScale,
  // DECIMAL(digits, 0), no parameters: a whole number wider than any
  // integer type of most targets.
  WholeDecimal,
  // The type between the parentheses, read by the dialect's own reader (a
  // wrapper that changes how values are stored, not what they are).
  Inner,
  // A struct of the named fields between the parentheses.
  Tuple,
  // An enumeration of the quoted values (each `= n` its number).
  Enumeration,
  // An IPv4 or IPv6 address.
  IpAddress,
  // DECIMAL(p, s), DECIMAL(p, 0) for `(p)`, DECIMAL(digits, 0) alone.
  Decimal,
  // A zone-less TIMESTAMP, and with `(p)` its precision.
  PlainTimestamp,
  // TIMESTAMP WITH TIME ZONE (an instant shown in the session's zone), and
  // with `(p)` its precision.
  ZonedTimestamp,
  // A zone-less TIMESTAMP(digits), no parameters.
  TimestampOfDigits,
};

// A type name (upper case) and what a dialect reads it as; `digits` is the
// precision of the DECIMAL meanings.
struct TypeNameMeaning {
  std::string_view name;
  NamedTypeMeaning meaning;
  std::uint32_t digits = 0;
};

// How a target writes unsigned integer types.
enum class UnsignedIntegerForm : std::uint8_t {
  Kept,      // its own unsigned types to 128 bits (UHUGEINT, UInt128)
  KeptTo64,  // its own to 64 bits (BIGINT UNSIGNED); UHUGEINT widened
  Widened,   // the signed type that holds every value; 64 bits and more a DECIMAL
};

// How DATE_TRUNC takes a unit given as a string.
enum class DateTruncArguments : std::uint8_t { Other, ValueThenUnitText, UnitTextThenValue };

// The string type a date or a time is cast to where it is made text:
// VARCHAR, the STRING type, TEXT or VARCHAR(MAX).
enum class DateTextType : std::uint8_t { VarChar, CustomString, Text, VarCharMax };

// The cast of a true division's left operand, so that integers divide as
// numbers with a fraction.
enum class TrueDivisionOperand : std::uint8_t { Kept, DoublePrecision, Double, Float };

// How GROUP_CONCAT is written.
enum class GroupConcatForm : std::uint8_t {
  Kept,                 // as read
  SeparatorOnly,        // GROUP_CONCAT with its default separator written out
  StringAgg,            // STRING_AGG over a || chain
  GroupConcatOfPipes,   // GROUP_CONCAT over a || chain
  ListAgg,              // LISTAGG
  ListAggOfVarchar,     // LISTAGG over operands cast to VARCHAR
  ArrayJoinOfArrayAgg,  // ARRAY_JOIN(ARRAY_AGG(...), separator)
  StringAggOfSum,       // STRING_AGG over a + chain, without DISTINCT
};

// The notation of a DATE_FORMAT call's pattern (`date_format_pattern`).
enum class DateFormatPattern : std::uint8_t { None, PercentCodes, PatternLetters };

// A target's call that writes a moment as text by a pattern
// (`moment_text_call`): its name, the notation of its pattern, and whether
// the pattern is its first argument.
enum class MomentPatternNotation : std::uint8_t {
  Template,  // FM a prefix of the one element after it
  // Template elements in a TO_CHAR whose FM is a switch: each FM turns the
  // fill mode on or off.
  FillToggles,
  // Template elements in a TO_CHAR whose FM, once given, holds to the end of
  // the model as far as one knows: a padded field after an unpadded one is
  // reported (the same text reads alike where FM toggles).
  FillToEnd,
  Snowflake,
  PatternLetters,
  PercentCodes,
  Strftime,
  DotNet,  // .NET's custom date format: pattern letters, ':' and '/' culture separators
};
struct MomentTextCall {
  std::string_view name = {};  // none: the call is kept as read, or reported
  MomentPatternNotation notation = MomentPatternNotation::Strftime;
  bool pattern_first = false;
  // No fill mode of the target's pattern is known: a pattern with an
  // unpadded field is reported.
  bool fill_mode_unknown = false;
  // The target has no call that writes a moment by a pattern.
  bool none_known = false;
  // `name` takes a moment of this type only (a custom type name): the value
  // is cast to it, unless it shows that type already or is a date that
  // `date_name` writes (a pattern with no field of the clock).
  std::string_view moment_type = {};
  std::string_view date_name = {};
  // A STRFTIME whose format comes first (SQLite's) is written as this call,
  // where the target's own STRFTIME rewrite reads the moment first.
  bool writes_format_first_strftime = false;
};

// How the length of an array is written.
enum class ArrayLengthForm : std::uint8_t {
  Kept,             // the node as read
  ArrayLengthNode,  // ARRAY_LENGTH(x)
  ArraySizeNode,    // ARRAY_SIZE(x)
  Size,             // SIZE(x)
  Cardinality,      // CARDINALITY(x)
  GetArrayLength,   // GET_ARRAY_LENGTH(x): Redshift's SUPER arrays
};

// Target: the letters its regular-expression calls take as matching flags,
// for a source whose match parameters are Oracle's ('i', 'c', 'n' a dot that
// matches a newline, 'm' lines for ^ and $). Other: none known.
enum class RegexpFlagLetters : std::uint8_t {
  Other,
  // 'i', 'c' and the newline modes 'p' (the default of those parameters),
  // 'n' (lines), 's' (a dot matches a newline) and 'w' (both).
  PostgresFlags,
  // 'i', 'c' and 's' (a dot matches a newline); no option for lines.
  DotAllOptions,
  // Oracle's own letters, 'x' aside.
  MatchType,
};

// Target: how SUBSTRING(s, pattern) of a source whose SUBSTRING of a text
// pattern is a regular-expression match (the first match, or what the
// pattern's first parenthesised group matched; NULL where nothing matches)
// is written.
enum class PatternSubstringForm : std::uint8_t {
  Other,  // not written here
  // REGEXP_EXTRACT(s, p, group), '' where nothing matches: under a CASE on
  // the match.
  ExtractGroupUnderMatch,
  // REGEXP_EXTRACT(s, p, group), NULL where nothing matches.
  ExtractGroup,
  // REGEXP_SUBSTR(s, p), the whole match only: a pattern with a group is
  // reported.
  SubstrWholeMatch,
};

// Target: how ADD_MONTHS keeps the day number (a month's last day moved n
// months is the day of that number, the shorter month's last day where it
// has none), as a source without `add_months_keeps_month_end` reads it.
// How a double with no fraction is written as text: not known, without a
// fraction ('2'), or with ".0" ('2.0').
enum class DoubleText : std::uint8_t { Unknown, Shortest, PointZero };

// How a count of week boundaries reads: not known, the crossed midnights by
// seven (toward zero), or the Sundays crossed.
enum class WeekBoundaries : std::uint8_t { None, DaysBySeven, Sundays };

enum class AddMonthsDayKept : std::uint8_t {
  Other,  // not known: written as it is
  // Its month addition (as ADD_MONTHS is written for it) keeps the day
  // number: a month-end source's gets the case on a month's last day.
  Kept,
  // ADD_MONTHS(d, n) - GREATEST(DAY(ADD_MONTHS(d, n)) - DAY(d), 0): the
  // days it went past d's day number taken back.
  DaysTakenBack,
  // DATE_SUB(ADD_MONTHS(d, n), GREATEST(...)), the same in days' calls.
  DaysTakenBackByDateSub,
};

// What LEFT(s, -k) and RIGHT(s, -k) give: '' (MySQL), or all but k
// characters, counted from the other end (Unknown: an error, or not known).
enum class NegativeLeftRightCount : std::uint8_t { Unknown, Empty, FromOtherEnd };

// What REPEAT and REPLICATE give for a negative count: '' or NULL
// (Unknown: not known, left as written).
enum class NegativeRepeatCount : std::uint8_t { Unknown, Empty, Null };

// Where SUBSTRING(s, -k [, n]) starts: k characters from the end, at the
// first character where the text is shorter (SUBSTR('abc', -5, 2) is 'ab'),
// or with the characters before the text counted against the length
// (SUBSTRING('abc', -5, 3) is 'a') (Unknown: not read so).
enum class NegativeSubstringStart : std::uint8_t { Unknown, FromEndAtFirst, FromEndCountedBefore };

// Where a search for the empty text (POSITION('' IN s)) finds it: at 1, or
// nowhere (0) (Unknown: not known, left as written).
enum class EmptySearch : std::uint8_t { Unknown, AtFirst, Nothing };

// How ROUND takes a double's half (Unknown: not known, left as written).
enum class HalfRounding : std::uint8_t { Unknown, HalfAway, HalfEven };

// What LPAD and RPAD give with an empty fill where the text is shorter than
// the length (a longer text is cut to the length everywhere): the text as it
// is, NULL, or an error (Unknown: not known, left as written).
enum class EmptyFillPad : std::uint8_t { Unknown, TextKept, Null, Error };

// How a target strips an anchored pattern with its REGEXP_REPLACE: not at
// all, with ^ and $ that anchor at the ends of the text, or with a pattern
// that asks for case-sensitive matching, (?-i), and ends in \z (its $ also
// matches before a last line break).
enum class AnchoredReplace : std::uint8_t { None, PlainAnchors, CaseSensitiveFlag };

// The family of date calls a target is written with by the date rules of
// other dialects: how a date is moved by an amount of a unit (DATEADD,
// DATE_ADD, DATE_SUB, ADD_MONTHS, EOMONTH's offset), how a month end, a
// difference of dates, a truncation, a timestamp from its parts, a
// formatted or parsed date, an epoch or a change of time zone is written.
// Other: the rule's general form.
enum class DateCallStyle : std::uint8_t {
  Other,
  // d + INTERVAL 'n unit' (a text amount); month ends through DATE_TRUNC;
  // days between dates as a DATE subtraction; MAKE_TIME.
  TextIntervalSums,
  // the DATE_ADD(d, INTERVAL n unit) node; LAST_DAY; days by
  // DATEDIFF(later, earlier); MAKETIME; DATE_FORMAT.
  DateAddIntervalNodes,
  // DATE_ADD(d, INTERVAL n unit) over DATETIME operands; LAST_DAY;
  // DATE_DIFF(later, earlier, unit); DATETIME(date, time); FORMAT_DATE,
  // PARSE_TIMESTAMP.
  DatetimeIntervalCalls,
  // DATEADD(unit, n, d) over TIMESTAMP operands; TO_DATE, LAST_DAY;
  // TIMESTAMP_FROM_PARTS with microseconds; DATEDIFF(unit, a, b);
  // TRY_TO_DATE, CONVERT_TIMEZONE.
  DateaddOfTimestamps,
  // d + INTERVAL (n) unit over TIMESTAMP operands; LAST_DAY; MAKE_TIMESTAMP;
  // DATE_DIFF('unit', a, b); STRFTIME, STRPTIME.
  IntervalValueSums,
  // DATE_ADD(d, days) and ADD_MONTHS(d, months), other units kept or
  // refused; LAST_DAY; DATEDIFF(later, earlier) in days, MONTHS_BETWEEN.
  DayAndMonthCalls,
  // DATEADD(unit, n, d) with the operand as given; LAST_DAY.
  DateaddAsGiven,
  // DATE(d, '+n unit') modifiers; days between dates through JULIANDAY.
  DateModifiers,
  // dateTrunc('unit', x); DATE_ADD(unit, n, d) over Nullable(DATE); DATE_DIFF(unit, a, b).
  UnitWordCalls,
  // TO_DATE(text, Java pattern); DATE_ADD(CAST(d AS DATE), INTERVAL n unit).
  JavaPatternToDate,
};

// Target: how it reads a text as a moment by a pattern of Java letters
// (the Hive family's TO_TIMESTAMP(s, 'yyyy-MM-dd HH:mm:ss') and TO_DATE(s,
// pattern)): the notation the pattern is written in and the calls that read
// it, one row each of the table in scalar_formats.cpp.
enum class PatternParse : std::uint8_t {
  None,            // no such parse known: reported
  SameLetters,     // it reads the letters as the Hive family does: kept
  DateParse,       // DATE_PARSE(s, MySQL codes); a date by CAST AS DATE
  SafeCastFormat,  // SAFE_CAST(s AS TIMESTAMP FORMAT template); CAST AS DATE
  TryToCalls,      // TRY_TO_TIMESTAMP and TRY_TO_DATE(s, Snowflake tokens)
  Strptime,        // STRPTIME(s, strftime codes); a date by TRY_STRPTIME
  TemplateCalls,   // TO_TIMESTAMP and TO_DATE(s, template)
  StrftimeCalls,   // TO_TIMESTAMP(s, strftime codes); CAST AS DATE
  ModelTruncated,  // TO_TIMESTAMP(s, model elements); a date by its TRUNC
  ModelCast,       // TO_TIMESTAMP(s, model elements); CAST AS DATE
  StrToDate,       // STR_TO_DATE(s, MySQL codes), cast; reported as looser
};

// How a target writes BigQuery's TIMESTAMP_DIFF, DATETIME_DIFF and TIME_DIFF
// (a, b, unit) where its date calls have no form of their own.
// How a target's TO_CHAR reads a source's date-time format model (Oracle's
// elements, FM a toggle over the rest of the model).
enum class ToCharModelReading : std::uint8_t {
  None,            // it has no TO_CHAR that reads it: a model with no strftime form is refused
  Same,            // as the source does
  FillPerElement,  // alike, but FM is a prefix of the one element after it
  // Alike for the elements of to_char_model_elements only; as a source,
  // Oracle's reading of to_char_source_model_elements only.
  Listed,
  // As a source only: tokens in any letter case with no fill mode, the
  // names of days and months in capitals and small letters whatever their
  // spelling, MMMM the full month's name unpadded (read as the PostgreSQL
  // template that writes the same).
  AnyCaseTokens,
};

enum class ClockDiffForm : std::uint8_t {
  // TIMESTAMPDIFF(unit, b, a): whole units elapsed.
  TimestampdiffCall,
  // DATE_DIFF('unit', b, a): whole units elapsed.
  UnitTextDateDiff,
  // DATEDIFF counts unit boundaries crossed: an elapsed count is
  // DATEDIFF_BIG(MICROSECOND, b, a) / (microseconds of the unit), truncated
  // toward zero; DATETIME_DIFF of a day or more, which counts boundaries
  // too, is DATEDIFF_BIG(unit, b, a).
  DatediffBigBoundaries,
  // No such call: refused under strict, kept as read otherwise.
  Missing,
};

// How a target writes MySQL's DATE_ADD and DATE_SUB of an INTERVAL whose
// amount may be known only at run time (INTERVAL n DAY). Kept: as read.
enum class IntervalMoveForm : std::uint8_t {
  Kept,
  // DATE_ADD(d, days) and DATE_SUB(d, days) (weeks as 7 days),
  // ADD_MONTHS(d, months) (quarters and years as months); a time unit, or a
  // timestamp operand, as d + INTERVAL (n) unit.
  DayAndMonthCallsOrSums,
  // The same day and month calls; a time unit, or a timestamp operand, as
  // TIMESTAMPADD(unit, n, d).
  DayAndMonthCallsOrTimestampadd,
  // DATE_ADD('unit', n, d), the amount negated for DATE_SUB.
  UnitTextFirstCall,
  // d + n and d - n for days (weeks as 7 days), ADD_MONTHS(d, n) for months
  // (quarters and years as months); no form for a time unit or a timestamp
  // operand.
  DaySumsAndAddMonths,
};

// The family of array calls a dialect has, which the array rules write for
// a target and read for a source. Other: the rule's general form.
enum class ArrayCallStyle : std::uint8_t {
  Other,
  // CARDINALITY for the length of one array; UNNEST for ARRAYJOIN.
  CardinalityCalls,
  // LIST_SORT, LIST_PREPEND, LIST_REVERSE_SORT, LIST_FILTER, LIST_TRANSFORM;
  // ARRAY_SORT takes the order arguments; && for an overlap; a subscript for
  // TRY_ELEMENT_AT; RANGE kept.
  ListCalls,
  // arraySlice, arrayReverse, map.
  CamelCaseArrayCalls,
  // SORT_ARRAY(a, ascending); MAP of alternating keys and values;
  // CONCAT_WS(separator, array) for ARRAY_JOIN.
  SortArrayCalls,
  // ARRAY_CONSTRUCT, ARRAY_GENERATE_RANGE, OBJECT_CONSTRUCT of alternating
  // keys and values, ARRAY_FLATTEN; ARRAY_SLICE with a 0-based start and an
  // exclusive end; ARRAY_SORT(a, ascending, nulls_first);
  // ARRAY_CONTAINS(value, array); NULL elements match each other in
  // ARRAYS_OVERLAP and ARRAY_INTERSECTION and are empty texts in
  // ARRAY_TO_STRING.
  ArrayConstructCalls,
  // GENERATE_ARRAY and GENERATE_DATE_ARRAY.
  GenerateArrayCalls,
  // a series of rows whose start is written out (RANGE(n) from 0).
  SeriesWithStart,
};

// The family of JSON calls a dialect has, which the JSON rules write for
// a target and read for a source. Other: the rule's general form.
enum class JsonCallStyle : std::uint8_t {
  Other,
  // JSON_EXTRACT_PATH for a JSON value, JSON_EXTRACT_PATH_TEXT for a text
  // (NULL for a JSON null); JSON_AGG.
  ExtractPathCalls,
  // JSON_EXTRACT_PATH_TEXT for every extraction.
  ExtractPathTextCalls,
  // PARSE_JSON, GET_PATH, OBJECT_KEYS; arrays of variants.
  VariantCalls,
  // TO_JSON_STRING.
  ToJsonStringCalls,
  // TO_JSON cast to TEXT; casts to VARIANT; JSON_SEARCH over json_tree.
  JsonTextCasts,
  // JSONExtractRaw, JSONExtractString, JSONExtract with a type.
  CamelCaseJsonCalls,
};

// Where a sort places NULLs by default.
enum class NullsPlacement : std::uint8_t {
  // As values smaller than any other: first ascending, last descending.
  Smallest,
  // As values larger than any other: last ascending, first descending.
  Largest,
  // Last in either direction.
  AlwaysLast,
};

// How a set operation's quantifier is written for a target. Kept: as read.
enum class SetOperationQuantifier : std::uint8_t {
  Kept,
  // DISTINCT is written where no quantifier was (a bare UNION is an error).
  DistinctWritten,
  // DISTINCT is dropped (the target reads no such keyword; bare is distinct).
  DistinctDropped,
};

// The family of digest and hexadecimal calls a target is written with.
// Other: the rule's general form.
enum class DigestCallStyle : std::uint8_t {
  Other,
  // MD5_BINARY, SHA2_BINARY; TO_CHAR of a binary digest for its text.
  BinaryDigestCalls,
  // SHA1 and SHA256 give hexadecimal text (UNHEX for the bytes); HEX writes
  // upper-case digits.
  HexTextDigests,
  // digests give bytes; TO_HEX gives their lower-case text, FROM_HEX reads it.
  ToHexOfBytes,
};

// How div(a, b), the division that truncates toward zero, is written.
enum class IntegerDivisionForm : std::uint8_t {
  Kept,                   // div(a, b) as read
  DivCallAsNumeric,       // CAST(DIV(a, b) AS NUMERIC)
  FloorDivOfMultiple,     // a // b of integers, else ROUND((a - a % b) // b), as DECIMAL
  TruncatedRealQuotient,  // CAST(CAST(CAST(a AS REAL) / b AS INTEGER) AS REAL)
  DivOperator,            // a DIV b: the integer division node, in the target's form
};

// A number series: an optional outer call (the set-returning wrapper)
// around the series call, and whether that call's end is exclusive (the
// series then ends one step further). No series call: the target has no
// form and the series is reported.
struct NumberSeriesForm {
  std::string_view outer;
  std::string_view series;
  bool end_exclusive = false;
};

// x op ANY / ALL (array) as a call that tests a lambda over the elements,
// where the call is NULL when no element decides and one is unknown, as the
// quantified form is (ANY: true if one is true, else NULL if one is NULL,
// else false; ALL the other way round; over no element false and true):
// the call for ANY and the one for ALL. Empty: the target has none.
struct QuantifiedArrayCalls {
  std::string_view any;
  std::string_view all;
};

// ARRAY_ANY(a, p) as an emptiness test over a filtered copy: the filter
// call, whether the predicate comes first, and the length call. No filter:
// the call is kept.
struct ArrayAnyFilterForm {
  std::string_view filter;
  bool predicate_first = false;
  std::string_view length;
};

// The NULL rule of a target's call that tests two arrays for a shared
// element, against the && of PostgreSQL and DuckDB: NULL when an array is
// NULL, else true when they share a non-NULL element and false otherwise.
enum class ArrayOverlapNulls : std::uint8_t {
  // NULL, not false, when no non-NULL element is shared but an array holds
  // a NULL.
  UnknownWhenNullHeld,
  // NULL elements match each other: they are dropped from both arrays first.
  NullsMatch,
};

// The call a target writes an overlap of two arrays with, its NULL rule and,
// for NULL elements that match, the call that drops the NULL elements of an
// array. No name: the target has no such call (&& is kept, and reported
// where the target has no such operator).
struct ArrayOverlapCall {
  std::string_view name;
  ArrayOverlapNulls nulls = ArrayOverlapNulls::UnknownWhenNullHeld;
  std::string_view drop_nulls;
};

// STR_POSITION as a search call: its name, whether the needle comes first
// and whether the occurrence argument is kept.
struct PositionCallForm {
  std::string_view name;
  bool needle_first = false;
  bool keeps_occurrence = false;
};

// How a PARTITIONED BY clause names the partition columns of a table.
enum class PartitionClause : std::uint8_t {
  Other,              // as the rule's general form writes it
  ColumnDefinitions,  // the columns' definitions, taken out of the column list
  ColumnNames,        // the names of columns of the column list
};

// How a TIMESTAMP literal of another dialect is written.
enum class TimestampLiteralCast : std::uint8_t {
  // CAST(text AS TIMESTAMP); TIMESTAMP(n) where DATETIME keeps no fraction.
  TimestampCast,
  // TIMESTAMP(text) for a source's instant, else CAST(text AS DATETIME[(n)]).
  InstantCallOrDatetimeCast,
  // CAST(text AS DATETIME[(n)]).
  DatetimeCast,
  // TIMESTAMP for the sources whose literal is the target's own TIMESTAMP,
  // TIMESTAMPTZ for an instant, TIMESTAMPNTZ otherwise.
  NtzUnlessOwnOrInstant,
  // TIMESTAMPTZ for an instant or a text with a UTC offset, TIMESTAMP otherwise.
  ZonedForInstantsAndOffsets,
  // TIMESTAMP for an instant, TIMESTAMP_NTZ otherwise.
  NtzUnlessInstant,
  // CAST(text AS DATETIME2).
  Datetime2Cast,
  // CAST(text AS Nullable(DateTime)).
  NullableDateTimeCast,
};

// MAX_BY and MIN_BY as a target spells them.
struct ByCallNames {
  std::string_view max;
  std::string_view min;
};

// STR_POSITION as a two-argument search call (STRPOS, INSTR); a start is
// the search over the rest of the text, shifted back by the conditional
// (IF, IIF, CASE, or IF as the target quotes it). No call: not written so.
struct ShiftedSearchForm {
  std::string_view call;
  std::string_view conditional = "IF";
};

// How FORMAT over a printf template is written.
enum class PrintfFormatForm : std::uint8_t {
  Kept,               // as read
  ToCharOfText,       // FORMAT('%s', x) is TO_CHAR(x); other templates are kept
  BracePlaceholders,  // FORMAT with each %s written {}
};

// How FORMAT(x, places) of the MySQL family (x rounded half away from zero,
// its whole part in groups of three digits) is written.
enum class GroupedNumberForm : std::uint8_t {
  Kept,           // as read
  BracePattern,   // FORMAT('{:,.nf}', ROUND(x, n))
  ToCharPattern,  // TO_CHAR(CAST(x AS DECIMAL), 'FM999,...,990.nn')
  PrintfPieces,   // the sign, PRINTF('%,d') of the whole part and the decimals, joined
  FormatNumber,   // FORMAT_NUMBER(ROUND(x, n), n)
  Reported,       // no form: the call is reported
};

// The conditional that writes a quotient guarded against a zero divisor.
enum class NullGuardForm : std::uint8_t {
  If,    // IF(y <> 0, x / y, NULL)
  Iff,   // IFF(y <> 0, x / y, NULL)
  Case,  // CASE WHEN y <> 0 THEN x / y ELSE NULL END
};

// How APPROX_DISTINCT is written.
enum class ApproxDistinctForm : std::uint8_t {
  Kept,                  // as read
  CountDistinct,         // APPROX_COUNT_DISTINCT with every argument
  CountDistinctOfValue,  // APPROX_COUNT_DISTINCT of the value alone
};

// The string aggregation node that a call taking its separator as a
// parameter (groupConcat(sep)(x)) is written as.
enum class SeparatorParameterConcat : std::uint8_t { Kept, GroupConcat, ListAgg };

// How the code point of a text's first character (UNICODE(x)) is written.
enum class CodePointCall : std::uint8_t {
  Ascii,       // ASCII(x), or ASCII(UNISTR(x)) where UNISTR is the target's own
  Unicode,     // UNICODE(x)
  OrdOfUtf32,  // ORD(CONVERT(x USING utf32))
  // CODEPOINT(CAST(SUBSTR(NULLIF(x, ''), 1, 1) AS VARCHAR(1))): the call
  // takes one character alone, and gives NULL for '' as UNICODE does
  CodepointOfFirst,
};

// A ROUND that rounds floats half away from zero, as a refusal names it:
// the call and its float input ("BigQuery ROUND", "FLOAT64").
struct HalfAwayRoundNames {
  std::string_view call;
  std::string_view float_input;
};

// How the target tells the JSON containers from the scalars: the call that
// names a JSON value's type, and the names it gives an object and an array.
// No call: the target has none to write.
struct JsonContainerTypes {
  std::string_view type_call;
  std::string_view object;
  std::string_view array;
};

// Target: how a count of days after 1970-01-01 becomes a date.
enum class EpochDaysForm : std::uint8_t {
  Other,
  PlusIntervalText,  // DATE '1970-01-01' + the count in an interval text (or times one day)
  DateAddInterval,   // DATE_ADD(epoch, INTERVAL n DAY)
  DateAddUnitFirst,  // DATEADD(DAY, n, epoch)
};

// The call that the seconds since the epoch are written with, where the
// target has one of its own for them.
enum class EpochSecondsCall : std::uint8_t { Other, FromUnixtime, ToTimestamp, TimestampSeconds };

// How the date of a value (Doris's TO_DATE of one argument) is written.
enum class DateOfValueForm : std::uint8_t { ToDateCall, Cast, DateCall };

// What a TIMESTAMP less a TIMESTAMP gives.
enum class MomentDifference : std::uint8_t {
  Unknown,
  Interval,     // the interval between them
  DigitNumber,  // the difference of the numbers YYYYMMDDhhmmss they read as
  TextNumber,   // the difference of their texts' leading numbers (the years)
};

// How the clock is cut to a count of digits of a second where its call takes
// none (NOW(3)).
enum class ClockDigitsCut : std::uint8_t {
  None,
  DateTruncUnitFirst,  // DATE_TRUNC('MILLISECOND', clock): 0, 3 and 6 digits
  DateFormatText,      // CAST(DATE_FORMAT(clock, 'yyyy-MM-dd HH:mm:ss.SSS') AS TIMESTAMP): 0 and 3
};

// A call the target has no function for, and the form of the target's own
// calls that gives the same value: both SQL texts as the generic reader reads
// them, `_1`, `_2`, ... standing for the call's arguments in their order. A
// call is written by the form where it is of the call's kind with the same
// settings (a DISTINCT or a FILTER makes another call) and as many arguments.
struct CallForm {
  std::string_view call;
  std::string_view form;
};

// What the dialect's own COUNT_IF(c) (COUNTIF, countIf) gives over no rows.
enum class CountIfOverNoRows : std::uint8_t {
  NoCall,  // no COUNT_IF of its own: the target's pipeline writes one
  Zero,    // 0, as COUNT does
  Null,    // NULL, as SUM does
};

// Read: how the source names the one column of an UNNEST of one array in
// FROM (no ordinality, no column names of its own).
enum class UnnestColumnName : std::uint8_t {
  Unstated,    // no naming the rewrites rely on
  TableAlias,  // by the table's alias: UNNEST(a) AS x yields x, UNNEST(a) alone unnest
  Unnest,      // unnest, whatever the table is named: UNNEST(a) AS x yields x.unnest
};

// Which CAST(x AS INTERVAL ...) the target reads.
enum class IntervalCasts : std::uint8_t {
  Any,        // the bare INTERVAL and every range of units
  Ranges,     // only INTERVAL YEAR TO MONTH and INTERVAL DAY TO SECOND
  Qualified,  // an INTERVAL with its unit or units, never the bare word
  None,       // no INTERVAL type at all
};

// Target: how it writes the infinity that PostgreSQL's COT gives at zero.
enum class CotZeroInfinity : std::uint8_t {
  None,                // no infinity: a COT that may be at zero is reported
  CastText,            // CAST('Infinity' AS DOUBLE)
  OverflowingLiteral,  // a number literal past the largest double (9e999)
};

// Target: the recursive CTE that writes a number or date series where the
// target has no series of its own.
struct RecursiveSeriesForm {
  // Whether the target's series passes write one at all.
  bool written = false;
  // The most rows a recursive CTE yields (0: no cap).
  unsigned max_rows = 0;
  // Whether the first row's value is cast to a type that holds the others.
  bool typed_start = false;
  // The column of a series that names none: the name the target's other
  // rewrites read (SQLite's own series names its column value).
  std::string_view unnamed_column;
  // Dates by whole days as the target's day arithmetic over date texts
  // (DATETIME(d, '+3 days')); otherwise by days or months as DATETIME values
  // the target adds the step to (DATE_ADD(d, INTERVAL 1 MONTH), which keeps
  // to a month's last day as the source's series does).
  bool dates_as_day_texts = false;
};

// Source: how it reads an array: arr[i] from one, NULL out of range, and
// whether a negative i counts from the end (-1 the last element); whether
// ARRAY_LENGTH(arr, 1) of an empty array is NULL (the dimension is missing)
// rather than 0. Unknown: the reads of literal arrays are kept.
struct LiteralArrayReading {
  bool known = false;
  bool negative_from_end = false;
  bool empty_dimension_null = false;
};

struct NormalizationFeatures {
  // ------------------------------------------------------------ calls of the target
  // Target: the calls it has no function for that its own calls write
  // (written by the pass write_calls_by_target_forms).
  std::span<const CallForm> call_forms;
  // Source and target: what COUNT_IF gives over no rows. Where the source's
  // differs from the target's, the pass write_count_if_by_source_empty_value
  // writes the call by a form that gives the source's value.
  CountIfOverNoRows count_if_over_no_rows = CountIfOverNoRows::NoCall;
  // Calls of other dialects that the target has with the same name and
  // meaning: a rule keeps such a call as written, or writes it by that name.
  // Sorted.
  std::span<const std::string_view> own_calls;
  // ANY_VALUE(x) as the target spells it.
  std::string_view any_value_name = "ANY_VALUE";
  // FILTER(array, predicate) as the target spells it.
  std::string_view array_filter_name = "FILTER";
  // RANDOM() as the target spells it.
  std::string_view random_name = "RAND";
  // COLLECT_SET(x) as the target spells it; empty: not renamed.
  std::string_view collect_set_name;
  // The exact numeric type a truncating division is cast to.
  std::string_view exact_numeric_name = "NUMERIC";
  // DATE_TRUNC's argument order where the unit is a string.
  DateTruncArguments date_trunc_arguments = DateTruncArguments::Other;
  DateCallStyle date_call_style = DateCallStyle::Other;
  PatternParse pattern_parse = PatternParse::None;
  IntervalMoveForm interval_move_form = IntervalMoveForm::Kept;
  ClockDiffForm clock_diff_form = ClockDiffForm::TimestampdiffCall;
  RegexpFlagLetters regexp_flag_letters = RegexpFlagLetters::Other;
  // Read: the match parameter of REGEXP_LIKE, REGEXP_COUNT, REGEXP_SUBSTR,
  // REGEXP_INSTR and REGEXP_REPLACE takes 'i' and 'c' (the last deciding),
  // 'n' (a dot that matches a newline), 'm' (lines for ^ and $) and 'x';
  // a target with `regexp_flag_letters` gets them in its own letters.
  bool regexp_match_parameters = false;
  PatternSubstringForm pattern_substring_form = PatternSubstringForm::Other;
  JsonCallStyle json_call_style = JsonCallStyle::Other;
  DigestCallStyle digest_call_style = DigestCallStyle::Other;
  // TO_BASE64 and FROM_BASE64 as the target spells them; empty: kept.
  std::string_view to_base64_name;
  std::string_view from_base64_name;
  IntegerDivisionForm integer_division_form = IntegerDivisionForm::Kept;
  // ------------------------------------------------------------ forms of single rules
  // The target's, unless marked "source" (what a source's tree means) or
  // "both" (read on either side).
  //
  // A file format is written STORED AS format.
  bool file_format_as_stored_as = false;
  // A table property's number or boolean value is written as its text
  // (Hive's TBLPROPERTIES take strings only).
  bool table_property_values_as_text = false;
  // A constraint ALTER TABLE ... ADD writes without a name is given one
  // (Hive's ADD CONSTRAINT takes a name always).
  bool added_constraints_named = false;
  PartitionClause partition_clause = PartitionClause::Other;
  // A table has no file format, free-form options or partitions: they are
  // dropped (the layout alone holds the same rows).
  bool storage_options_dropped = false;
  // A CREATE TABLE without a query keeps its TBLPROPERTIES (...): the
  // target reads that statement as Hive DDL, and only its CREATE TABLE AS
  // takes WITH (...) pairs.
  bool table_properties_kept_without_query = false;
  // No external tables: a table LOCATION is refused under strict.
  bool external_tables_missing = false;
  // A source's plain TIMESTAMP that holds an instant is TIMESTAMPTZ: the
  // target's plain TIMESTAMP is a wall-clock time.
  bool zoned_instants_as_timestamptz = false;
  // An identity column is written NOT NULL, right after its identity.
  bool identity_columns_not_null = false;
  // An ARRAY column is the untyped ARRAY.
  bool array_columns_untyped = false;
  // An index key whose source places NULLs otherwise than the target by
  // default has its NULLS FIRST / LAST written out.
  bool index_nulls_written_out = false;
  // A DECIMAL without precision is narrow (18, 3): an unbounded NUMERIC is
  // written DECIMAL(38, 9).
  bool bare_decimal_is_narrow = false;
  // Target: unsigned integer types (UTINYINT to UBIGINT, UInt8 to UInt64):
  // T-SQL's TINYINT is the unsigned 8-bit one, MySQL's UNSIGNED the 64-bit.
  bool unsigned_integer_types = false;
  // Both: CAST's integer types are the words SIGNED and UNSIGNED (an INTEGER
  // or INT after them read with them), the 64-bit integers; a target
  // without them casts to its own 64-bit integer types.
  bool integer_cast_words = false;
  // Target: a date read from a text by a percent-code format is
  // STR_TO_DATE(text, format), the format's unpadded day and month and its
  // whole time written as the target's %e, %c and %T.
  bool parses_dates_with_str_to_date = false;
  // Target: the INT of the integer-date rules is written as a name of its
  // own, where the target reads the plain type otherwise.
  bool integer_dates_name_int = false;
  // Target: a date-time text becomes a date by TO_DATE(text).
  bool time_text_to_date_call = false;
  // Target: the epoch seconds of a date-time text are UNIX_TIMESTAMP(text).
  bool unix_timestamp_of_text = false;
  // Target: how a count of days after 1970-01-01 becomes a date (Other: as
  // the target's date call style writes it).
  EpochDaysForm epoch_days_form = EpochDaysForm::Other;
  // Target: COLLECT_SET is a NULL-skipping ARRAY_AGG(DISTINCT x), an empty
  // array over no value.
  bool collect_set_as_distinct_array_agg = false;
  // Target: x op ANY / ALL (array) compares x with the array's elements;
  // without it a literal list of elements is compared one by one.
  bool array_quantified_comparisons = false;
  // Target without those comparisons: the calls that write them over an
  // array that is no literal list.
  QuantifiedArrayCalls quantified_array_calls;
  // Both sides: x op ANY / ALL (array) reads a NULL array as an empty one
  // (ANY false, ALL true, whatever x is), where the others' comparison with
  // a NULL array is NULL.
  bool quantified_null_array_as_empty = false;
  // The target compares with a query's rows by IN and NOT IN only: x = ANY
  // (query) is IN and x <> ALL (query) NOT IN there, and the other
  // quantified comparisons with a query are reported.
  bool quantified_subqueries_missing = false;
  // Target: ARRAY_REMOVE(arr, x) is the array-remove node, written in the
  // target's form.
  bool array_remove_node = false;
  // Target: epoch milliseconds are TIMESTAMP_MILLIS(x).
  bool timestamp_millis_call = false;
  // Target: TIMESTAMP_TRUNC is DATE_TRUNC(value, unit text), the unit second.
  bool timestamp_trunc_unit_second = false;
  // Target: DATE_TRUNC(unit text, value, zone) truncates at the wall-clock
  // time of the zone; elsewhere a zoned TIMESTAMP_TRUNC is reported.
  bool date_trunc_takes_zone = false;
  // Target: EPOCH_MS(x) is FROM_UNIXTIME(x / 1000).
  bool epoch_ms_as_from_unixtime = false;
  // Target: TO_TIMESTAMP(seconds) and FROM_UNIXTIME(seconds) are written
  // with this call (otherwise kept).
  EpochSecondsCall epoch_seconds_call = EpochSecondsCall::Other;
  // Target: TO_UNIXTIME(t) is the node of a timestamp's seconds since the
  // epoch, which the target spells in a form of its own (UNIX_TIMESTAMP,
  // DATE_PART('epoch', ...)).
  bool seconds_of_time_node = false;
  // Read: TO_DATE(x) of one argument is the date of a value.
  bool to_date_of_one_is_date_of_value = false;
  // Read: the format of TO_DATE(x, format) is in template tokens (YYYY,
  // HH24), given to the Hive family in its pattern letters.
  bool to_date_format_in_template_tokens = false;
  // Read: TO_DATE(x, format) gives a date, a clock the format reads left
  // out.
  bool to_date_drops_clock = false;
  // Target: its TO_DATE(x, format) of a format with a clock gives the moment
  // read (a DATE that keeps its clock), so a source's date of it is cast.
  bool to_date_with_clock_keeps_clock = false;
  // Read: TO_DATE(x, format) gives the moment read, the clock the format
  // reads kept (a DATE that holds a time).
  bool to_date_keeps_clock = false;
  // Target: the call of (x, format) that gives the moment read, for such a
  // TO_DATE of a format with a clock, where the target's TO_DATE drops the
  // clock; empty: TO_DATE stays. The call gives a time with a zone (the
  // session's) where `to_timestamp_zoned` is set: it is cast to TIMESTAMP.
  std::string_view to_date_moment_call = {};
  // Read: TO_TIMESTAMP(x, format) gives a timestamp without a zone.
  bool to_timestamp_plain = false;
  // Target: TO_TIMESTAMP(x, format) gives a time with a zone (the session's),
  // so a source's plain one is cast to TIMESTAMP.
  bool to_timestamp_zoned = false;
  // Target: the date of a value (to_date_of_one_is_date_of_value).
  DateOfValueForm date_of_value_form = DateOfValueForm::ToDateCall;
  // Target: FROM_ISO8601_TIMESTAMP(x) is a cast to a timestamp with its
  // time zone (otherwise without).
  bool iso_timestamp_with_time_zone = false;
  // Target: SYSDATE is kept, written as the bare word the target reads.
  bool sysdate_kept = false;
  // Read: a date moved by a unit is spelled DATEADD (a target that writes
  // the source's spelling keeps it).
  bool date_add_of_unit_spelled_dateadd = false;
  // Read: DATE_ADD(d, INTERVAL ...) and DATE_SUB(d, INTERVAL ...) move a
  // date by the interval.
  bool date_add_interval_argument = false;
  // Read: DATE_ADD(d, n) of two arguments adds n days.
  bool date_add_of_two_is_days = false;
  // Read: DATEDIFF's dates arrive as text, a literal read as a date.
  bool datediff_reads_text_dates = false;
  // Read: DATEDIFF's operands are timestamps (cast to one where the
  // target's call needs it).
  bool datediff_operands_are_timestamps = false;
  // Target: a date moved by days or by a unit is DATE_ADD(d, INTERVAL n
  // unit).
  bool date_add_interval_value_call = false;
  // Target: a date moved by a unit is d + the amount as interval text.
  bool date_add_as_text_interval_sum = false;
  // Target: a date moved by a unit, ADD_MONTHS and MONTHS_BETWEEN are
  // DATEADD(unit, n, d) and DATEDIFF(unit, a, b).
  bool dateadd_and_datediff_of_unit = false;
  // Target: Hive's DATE_SUB(d, n) is DATE_ADD by the negated count.
  bool date_sub_as_negated_date_add = false;
  // Target: GETDATE() is kept as the GETDATE call.
  bool current_time_as_getdate = false;
  // Target: DATEDIFF(unit, a, b) is DATE_DIFF('unit', a, b).
  bool datediff_unit_as_text = false;
  // Target: a count of days between two dates is their subtraction.
  bool day_count_as_date_subtraction = false;
  // Target: a count of days between two dates is DATEDIFF(DAY, b, a).
  bool day_count_as_datediff_of_unit = false;
  // Target: a count of days between two dates is DATE_DIFF('DAY', b, a)
  // (the unit a text, the earlier moment first).
  bool day_count_as_text_unit_date_diff = false;
  // Target: a count of days between two dates is DATEDIFF(a, b), and a
  // date's day number DATEDIFF from year 0.
  bool day_count_as_datediff = false;
  // Target: DATEADD with a unit it has no interval unit for is kept or
  // refused.
  bool dateadd_needs_interval_unit = false;
  // Target: DATE_ADD with a unit it has no interval unit for is kept or
  // refused (with the targets whose date call style or interval form needs
  // one).
  bool date_add_needs_interval_unit = false;
  // Target: DATE_ADD of days is DATE_ADD(d, n), of months ADD_MONTHS(d, n).
  bool date_add_as_day_and_month_calls = false;
  // Target: DATEDIFF counts days only; another unit is kept or refused.
  bool datediff_of_days_only = false;
  // Target: a count of whole units from a to b is TIMESTAMPDIFF(UNIT, a, b)
  // (DATEDIFF takes two dates, no unit).
  bool whole_unit_count_as_timestampdiff = false;
  // Target: a count of unit boundaries crossed (years, months, clock units)
  // is the difference of the two moments' fields over their count of days.
  bool boundary_count_of_fields = false;
  // Source: DATEDIFF(unit, a, b) counts the unit's boundaries crossed from a
  // to b, a week's at each Sunday.
  bool datediff_of_unit_counts_boundaries = false;
  // Source: where DATEDIFF counts boundaries, a week's (none: not known).
  WeekBoundaries datediff_weeks = WeekBoundaries::Sundays;
  // Source: how DATE_DIFF('week', a, b) counts (with date_diff_counts_boundaries).
  WeekBoundaries date_diff_weeks = WeekBoundaries::None;
  // How a double with no fraction is written as text (its text in ||).
  DoubleText double_text = DoubleText::Unknown;
  // A boolean in a CONCAT call is written as its letter ('t', 'f'), where
  // || writes its word.
  bool concat_call_booleans_as_letters = false;
  // Source: a double cast to an integer is rounded to the nearest, a half to
  // the even neighbour (CAST(2.5E0 AS INTEGER) is 2, CAST(3.5E0 AS INTEGER) 4).
  bool double_casts_round_half_even = false;
  // Source: DATE_DIFF(unit, a, b) counts the whole units from a to b (a day
  // is 24 hours).
  bool date_diff_counts_whole_units = false;
  // Source: DATE_DIFF(unit, a, b) counts the unit's boundaries crossed from
  // a to b (a day is a midnight).
  bool date_diff_counts_boundaries = false;
  // Source: DATEDIFF(unit, a, b) counts the whole units from a to b, as
  // TIMESTAMPDIFF does.
  bool datediff_of_unit_counts_whole_units = false;
  // Target: a count of whole units from a to b is DATE_SUB('unit', a, b)
  // (its DATE_DIFF counts boundaries).
  bool whole_unit_count_as_date_sub = false;
  // Target: DATEDIFF(unit, a, b) with the unit as an identifier.
  bool datediff_unit_first_call = false;
  // Target: the MONTHS_BETWEEN node is the MONTHS_BETWEEN call.
  bool months_between_call = false;
  // Both sides: the notation of the pattern of the dialect's own
  // DATE_FORMAT(value, pattern): MySQL's % codes (the MySQL and Trino
  // families), the Hive family's pattern letters (none: another call, or a
  // source whose pattern with a "%" is read as MySQL's codes, another as
  // pattern letters). A target with a notation and no `moment_text_call`
  // takes the pattern of another known notation translated, and keeps the
  // call from a source of none.
  DateFormatPattern date_format_pattern = DateFormatPattern::None;
  // Target: how a DATE_FORMAT read from another dialect is written (its
  // pattern translated to the call's notation); no name: kept as read.
  MomentTextCall moment_text_call = {};
  // Target: how a STRFTIME read from SQLite or DuckDB is written where no
  // form of the date calls' style takes it: this call, the moment first and
  // its pattern in this notation (DotNet: .NET's own letters, quotes and
  // escapes); no name: the call as read.
  struct StrftimeTextCall {
    std::string_view name = {};
    MomentPatternNotation notation = MomentPatternNotation::Strftime;
  };
  StrftimeTextCall strftime_text_call = {};
  // Target: a DATE_PARSE read from the Trino family is written with the
  // target's parse (otherwise kept).
  bool date_parse_from_trino_codes = false;
  // Target: Hive's DATE_SUB(d, n) is written as the target's date
  // arithmetic (with PostgreSQL, MySQL and SQLite; otherwise kept).
  bool date_sub_from_hive = false;
  // Target: a column marked NULL in CREATE TABLE drops the mark.
  bool null_column_mark_dropped = false;
  // Target: NVL2 is its own call (the node is kept, a call of it renamed).
  bool nvl2_call = false;
  // Target: XOR(a, b, ...) is a ^ b ^ ... (its bitwise operator).
  bool xor_call_as_caret = false;
  // Target: XOR(a, b, ...) is its own XOR operator.
  bool xor_call_as_operator = false;
  // Target: CURRENT_SCHEMA() is SCHEMA().
  bool current_schema_as_schema_call = false;
  // Target: SCHEMA_NAME() of at most one argument is SCHEMA().
  bool schema_name_as_schema_call = false;
  // Target: CURRENT_VERSION() is its own call.
  bool current_version_kept = false;
  // Target: TRUNC(x[, digits]) is TRUNCATE.
  bool trunc_as_truncate = false;
  // Target: TRUNCATE takes its digit count without a default (0 is written).
  bool truncate_needs_digits = false;
  // Target: BigQuery's JSON_QUERY(j, path) is j -> path.
  bool json_query_as_arrow = false;
  // Target: ARRAY_CONCAT is CONCAT (of arrays).
  bool array_concat_as_concat = false;
  // Target: DECODE(x, search, result, ...) is its own call (not a CASE).
  bool decode_call = false;
  // Target: CHAR(n) is its own call (SQLite: the character of a code point), not CHR.
  bool char_call = false;
  // Target: the ASCII test is REGEXP_LIKE(x, '^[[:ascii:]]*$').
  bool ascii_test_as_regexp_like_call = false;
  // Source: HEX and TO_HEX write upper-case digits.
  bool hex_digits_upper_case = false;
  // Target: without TO_HEX, HEX writes a number's digits in upper case.
  bool hex_only_upper_case = false;
  // Target: HEX of an integer writes each of its bytes, a leading zero
  // digit too (HEX(7) is '07').
  bool hex_of_integer_writes_whole_bytes = false;
  // Target: APPROX_PERCENTILE(x, level) is an approximate quantile of one
  // level.
  bool approx_percentile_of_one_level = false;
  // Target: TO_HEX writes lower-case digits.
  bool to_hex_lower_case = false;
  // Target: the call that writes the hexadecimal digits of bytes, in either
  // case (BigQuery's lower-case TO_HEX is its LOWER); none: HEX.
  std::string_view bytes_hex_call;
  // Target: with no such call, the lower-case hexadecimal text of bytes is
  // a LowerHex node, which the target's transform writes in its own form
  // (T-SQL: CONVERT of the bytes with style 2).
  bool bytes_hex_as_lower_hex_node = false;
  // Target: PARSE_JSON(x) is x (its JSON functions take text).
  bool parse_json_dropped = false;
  // Target: MAP(k1, v1, ...) is MAP(ARRAY[k1, ...], ARRAY[v1, ...]).
  bool map_of_key_and_value_arrays = false;
  // Source: MAP(k1, v1, ...) takes its keys and values in turn.
  bool map_of_alternating_arguments = false;
  // Target: AGGREGATE(array, start, merge) is REDUCE.
  bool aggregate_as_reduce = false;
  // Target: SHA256(x) and SHA512(x) are SHA2(x, bits).
  bool sha2_call = false;
  // CAST(x AS DATE FORMAT f) is TO_DATE(x, f) and CAST(x AS STRING FORMAT f)
  // DATE_FORMAT(x, f), f in pattern letters (yyyy-MM-dd).
  bool cast_format_as_pattern_calls = false;
  // Source: SHA256(x) gives the digest's bytes, not its hexadecimal text.
  bool sha256_gives_bytes = false;
  // Source: the typed built-ins behind its comparison operators and
  // counting aggregates (INT4LARGER, TIMESTAMP_CMP, INT8INC, INT4_SUM,
  // DEXP, ...) are callable by name.
  bool typed_comparison_builtins = false;
  // Target: no number, date or timestamp is infinite or NaN.
  bool values_never_infinite = false;
  // Target: TRY_CAST of text to an integer takes blanks around a signed run
  // of digits and gives NULL past the type's range, and REGEXP_FULL_MATCH
  // tests a whole text against a pattern; so T-SQL's TRY_CAST of a text
  // known only at run time is that cast under a test of the text's shape.
  bool text_integer_try_cast_under_shape_test = false;
  // Target: HEX(NULL) is '', not NULL.
  bool hex_of_null_is_empty = false;
  // Target: MD5(x), as the target's calls write it, gives the digest's
  // lower-case hexadecimal text (TO_HEX over it would take the hex again).
  bool md5_call_gives_lower_hex_text = false;
  // Target: MOD(a, b) is a % b.
  bool mod_operator = false;
  // Target: REGEXP_EXTRACT takes the capture group as its third argument.
  bool regexp_extract_group_argument = false;
  // Source: REGEXP_SUBSTR and REGEXP_EXTRACT give NULL where nothing
  // matches.
  bool regexp_extract_null_on_no_match = false;
  // Source: REGEXP_INSTR(s, p) of the empty pattern is 1, the empty match
  // at the start (not 0).
  bool regexp_instr_empty_pattern_at_start = false;
  // Target: REGEXP_EXTRACT gives '' where nothing matches; `s RLIKE p` tests
  // for a match anywhere in s.
  bool regexp_extract_empty_on_no_match = false;
  // Both: REGEXP_EXTRACT and REGEXP_SUBSTR give the pattern's capture group
  // where it has one (and fail where it has more), the whole match where it
  // has none.
  bool regexp_extract_single_group = false;
  // Target: REGEXP_SUBSTR(s, p, position, occurrence, parameters, group) is
  // written in the target's own form, so another dialect's extraction is
  // given as that call.
  bool regexp_substr_all_arguments = false;
  // Both: INT64, FLOAT64, BYTES, BOOL, NUMERIC and DATETIME are type names.
  bool int64_type_names = false;
  // Both: every floating type is the one FLOAT (a double).
  bool floats_are_one_type = false;
  // Both: the sized type names the dialect reads as built-in types (INT8 is
  // PostgreSQL's 64-bit integer and ClickHouse's 8-bit one). A source's name
  // that the target reads otherwise, or not at all, becomes the type it
  // stands for, which the target writes in its own spelling.
  std::span<const TypeNameMeaning> type_name_meanings = {};
  // Target: how UTINYINT to UHUGEINT (UInt8 to UInt128) are written.
  UnsignedIntegerForm unsigned_integer_form = UnsignedIntegerForm::Widened;
  // Target: a signed 128-bit integer type (HUGEINT, LARGEINT); without one
  // it is DECIMAL(39, 0), which holds every value.
  bool signed_int128_type = false;
  // Target: the column type of an IP address (IPv4 or IPv6); none: it has
  // none, and a source's address type is reported.
  std::string_view ip_address_type = {};
  // Target: ENUM('a', 'b') is a column type written in place; otherwise a
  // source's named enumeration is reported, and an ENUM column read as one
  // is a VARCHAR of its longest value.
  bool inline_enum_types = false;
  // Target: its CAST takes no ENUM type (mysql), which is reported.
  bool enum_casts_refused = false;
  // Target: SET('a', 'b') is a column type; otherwise a SET column is a
  // VARCHAR that holds all its values joined by commas.
  bool set_types = false;
  // Target: the longest VARCHAR(n) a column takes, in bytes (0: any length
  // an ENUM or SET column needs); a longer one is reported.
  std::uint32_t varchar_column_length_limit = 0;
  // Target: a column may be of a MAP, and of a STRUCT (or ROW), type;
  // otherwise a column of such a type is reported.
  bool map_types = true;
  bool struct_types = true;
  // Target: a column may be of an INTERVAL type; otherwise a column of one
  // is reported.
  bool interval_column_types = true;
  // Target: the INTERVAL types a CAST may name; another such cast is
  // reported (Hive's casts name none).
  IntervalCasts interval_casts = IntervalCasts::Any;
  // Target: no OVERLAY(s PLACING r FROM i FOR n): it is written as the text
  // before the place, the replacement and the text after it, joined.
  bool overlay_as_substrings = false;
  // ARRAY_CONCAT takes two arrays: more are nested calls.
  bool array_concat_of_two = false;
  // An ARRAY literal is the ARRAY(...) call.
  bool array_literals_as_call = false;
  // The edit distance capped at a bound (a third argument) as the target
  // spells it; empty: the distance capped by LEAST, NULL where either is.
  std::string_view capped_levenshtein_name = "LEVENSHTEIN";
  // A generated UUID, a value of its own type, is cast to TEXT.
  bool uuid_cast_to_text = false;
  // ROUND rounds by its own rules: it goes through the rounding guard.
  bool round_guarded = false;
  // ROUND(x, n, 'ROUND_HALF_EVEN') as the target spells it; empty: kept.
  std::string_view round_half_even_name;
  // A two-operand logical XOR as the target's call; empty: an expression.
  std::string_view logical_xor_name;
  // A number series in the select list is an UNNEST source.
  bool series_projections_as_unnest = false;
  // Read: SPLIT's delimiter is a plain text, not a pattern.
  bool split_reads_plain_delimiter = false;
  // STRING_TO_ARRAY and STR_SPLIT are SPLIT_BY_STRING.
  bool string_to_array_as_split_by_string = false;
  // GENERATE_DATE_ARRAY is kept as read.
  bool generate_date_array_kept = false;
  // DATE_ADD of an interval is DATE_ADD(d, INTERVAL n unit).
  bool date_add_by_unit_interval = false;
  // DATE_ADD of an interval is DATEADD(unit, n, d).
  bool interval_date_add_as_dateadd = false;
  // DATE_ADD(unit, n, d) is DATEADD(unit, n, d).
  bool unit_date_add_as_dateadd = false;
  // The series of positions that pairs unnested arrays is UNNEST of
  // SEQUENCE(1, n), and each array is UNNEST WITH ORDINALITY.
  bool unnest_series_by_sequence = false;
  // ARRAY_SLICE is SLICE.
  bool array_slice_as_slice = false;
  // ARRAY_LENGTH is kept with every argument (a dimension after the array).
  bool array_length_with_dimension = false;
  // ARRAY_LENGTH(a, d) counts the dimension d of arrays that may have many,
  // and gives NULL for an empty or NULL array.
  bool array_length_null_when_empty = false;
  // ARRAY_CONTAINS is = ANY of the array, and ARRAYS_OVERLAP the && operator
  // over arrays.
  bool array_membership_by_operators = false;
  // Read: a number series in the select list makes rows (a set-returning call).
  bool series_projections_make_rows = false;
  // Read: SELECT ... INTO t, a statement of its own, makes the new table t
  // of the query's rows (elsewhere INTO names variables or a file).
  bool select_into_creates_table = false;
  // Target: such a SELECT ... INTO t is CREATE TABLE t AS SELECT ....
  bool select_into_as_create_table = false;
  // Target: such a SELECT ... INTO t has no form here (INTO names
  // variables or a file, and no query makes a table): it is reported.
  bool select_into_table_missing = false;
  // SELECT ... INTO #t (a name that marks a temporary table) is SELECT ...
  // INTO TEMPORARY t.
  bool hashed_select_into_as_temporary = false;
  // The ROWS word of OFFSET n ROWS is dropped as read (the target's own
  // form is written).
  bool offset_rows_mark_dropped = false;
  // The column list of CREATE VIEW is written as aliases of its query's
  // projections.
  bool view_columns_as_aliases = false;
  // BETWEEN SYMMETRIC is kept (otherwise ASYMMETRIC is dropped and
  // SYMMETRIC is spelled out over both orders).
  bool between_symmetric_kept = false;
  // ILIKE is LIKE over LOWER of both operands.
  bool ilike_as_lower_like = false;
  // A source's REGEXP_REPLACE of every match is written with the 'g' flag.
  bool regexp_replace_all_by_flag = false;
  // Read: REGEXP_EXTRACT without a group gives the whole match (group 0).
  bool regexp_extract_reads_group_zero = false;
  // REGEXP_EXTRACT without a group gives the whole match (group 0).
  bool regexp_extract_writes_group_zero = false;
  // REGEXP_SUBSTR(s, p, position) is REGEXP_EXTRACT over SUBSTRING(s,
  // position).
  bool regexp_substr_from_position_as_cut = false;
  // STRAIGHT_JOIN is reserved: a column of that name is quoted.
  bool straight_join_reserved = false;
  // TRIM(chars FROM x) writes its position (BOTH) out.
  bool trim_position_written = false;
  // MAX_BY and MIN_BY are ARG_MAX and ARG_MIN.
  bool arg_max_calls = false;
  // MAX_BY and MIN_BY rebuilt under the target's names (a count argument
  // refused); none: kept.
  ByCallNames by_call_names;
  // STRING_AGG is written GROUP_CONCAT.
  bool string_agg_as_group_concat = false;
  // Source: a string aggregate ordered by WITHIN GROUP (LISTAGG, STRING_AGG)
  // joins without a separator when none is given.
  bool within_group_joins_without_separator = false;
  // Source: the separator LISTAGG and STRING_AGG join with when none is
  // given; none: the dialect names no default (its call needs one).
  std::optional<std::string_view> string_aggregate_default_separator;
  // APPROX_QUANTILE as the target spells it; empty: kept.
  std::string_view approx_quantile_name;
  // A DESC sort key puts NULLs last unless NULLS FIRST is written.
  bool desc_keys_sort_nulls_last = false;
  TimestampLiteralCast timestamp_literal_cast = TimestampLiteralCast::TimestampCast;
  // Source: its calls are routed by the source's own table of calls alone.
  bool calls_routed_by_source_table = false;
  // Source: PERCENTILE_CONT(x, fraction) takes the value and the fraction.
  bool percentile_cont_value_and_fraction = false;
  // Source: REGEXP_REPLACE replaces every match, where the target's may
  // replace the first alone.
  bool regexp_replace_replaces_all = false;
  // Both: a REGEXP_REPLACE replacement names its groups $N and escapes any
  // character with a backslash, where others name them \N.
  bool regexp_replacement_dollar_groups = false;
  // Source: REGEXP_REPLACE's fifth argument, after the position, holds the
  // matching parameters ('c', 'i', 'p'), where others read an occurrence.
  bool regexp_replace_fifth_is_parameters = false;
  // Target: the hexadecimal text of a string or of bytes is ENCODE(bytes,
  // 'hex'), a string's bytes CONVERT_TO(s, 'UTF8'); its TO_HEX takes integers
  // alone.
  bool hex_of_text_as_encode = false;
  // Target: the call that names a value's type at run time, compared as
  // text, and the names it gives the number types and the bytes type
  // (PostgreSQL: PG_TYPEOF; 'smallint', ..., 'double precision'; 'bytea').
  // A rule whose meaning follows its operand's type chooses by it where the
  // type is not known as written; empty: the target has no such call.
  std::string_view value_type_call;
  std::span<const std::string_view> number_type_names;
  std::string_view bytes_type_name;
  // Target: no TO_HEX; HEX writes the upper-case digits of bytes or of a
  // text's bytes (of a number, those of its text).
  bool hex_of_bytes_is_hex = false;
  // Source: TIME_TO_STR's patterns spell dates and times out in full
  // (%Y-%m-%d, %H:%M:%S), where a reader may take the short forms.
  bool time_formats_spelled_out = false;
  // Source: the step that rewrites each node of the source's tree for
  // another dialect, before the other rules; none: no such step.
  Result<Expression> (*own_node_step)(Expression node, DialectType target) = nullptr;

  // A division given a fraction casts its dividend to REAL, not DOUBLE.
  bool fraction_division_casts_to_real = false;
  // A division by zero gives NULL.
  bool division_by_zero_is_null = false;
  // `/` of two integers is an integer, truncated toward zero (7 / 2 is 3).
  bool integer_division_truncates = false;
  // `/` of two integers gives the fraction (7 / 2 is 3.5), and an integer
  // division of the target's own (DIV, //, ...) truncates as the readers
  // above do. Never set with `integer_division_truncates`. ClickHouse's
  // quotient is a fraction too, but its division rule reads the `/` as
  // written (it checks the operands' widths), so its row leaves this unset.
  bool integer_division_gives_fraction = false;
  ArrayCallStyle array_call_style = ArrayCallStyle::Other;
  // FARM_FINGERPRINT(x) as the target spells it; empty: kept.
  std::string_view farm_fingerprint_name;
  // VERSION() as the target spells it where it is not VERSION; empty: the
  // rule's choice.
  std::string_view version_call_name;
  // Call names are case-sensitive: a call is written in the target's own
  // case (xor, trunc) or kept as written.
  bool case_sensitive_call_names = false;
  // The current schema is the constant 'main'.
  bool current_schema_is_main = false;
  // CURRENT_SCHEMA is a word without parentheses.
  bool current_schema_keyword = false;
  // CURRENT_SCHEMAS() lists the schemas of the search path.
  bool current_schemas_call = false;
  // A random whole number between two bounds is UNIFORM(low, high, RANDOM()).
  bool bounded_random_as_uniform = false;
  // The unbounded random value is a fraction in [0, 1).
  bool random_is_fraction = false;
  // A string aggregation's ordering keys say NULLS FIRST / NULLS LAST: the
  // target places NULLs otherwise than GROUP_CONCAT (first ascending, last
  // descending).
  bool string_aggregate_nulls_written = false;
  // STRING_AGG(x, sep) called by name is the GROUP_CONCAT node.
  bool string_agg_call_as_group_concat = false;
  // ARRAY(...) called by name is a bracket literal.
  bool array_call_as_brackets = false;
  // QUANTILE_CONT / QUANTILE_DISC are ordered-set aggregates (WITHIN GROUP).
  bool quantile_within_group = false;
  // A clock call without arguments is the CURRENT_DATE / CURRENT_TIME /
  // CURRENT_TIMESTAMP keyword.
  bool clock_calls_as_keywords = false;
  // DATE_TRUNC takes its unit first (DATE_TRUNC('unit', x)); its weeks start
  // on Monday (else on the session's first day of the week).
  bool date_trunc_unit_first = false;
  bool date_trunc_weeks_start_monday = false;
  // CURRENT_TIMESTAMP, LOCALTIMESTAMP and NOW take no precision: a call
  // that names the digits of the clock's fraction, `clock_fraction_digits`,
  // is the plain call, and another precision (any, where the digits are not
  // known: 0) is reported, since the plain call gives another value.
  bool clock_calls_take_no_precision = false;
  std::uint8_t clock_fraction_digits = 0;
  // And the form that cuts the clock to fewer digits.
  ClockDigitsCut clock_digits_cut = ClockDigitsCut::None;
  // Source: a clock call's precision cuts the clock's digits (NOW(3) of
  // 10:00:00.1239 is 10:00:00.123); elsewhere it rounds them, or it is not
  // known which.
  bool clock_precision_cuts = false;
  // Source: a clock call without a precision (NOW(), CURRENT_TIMESTAMP)
  // gives whole seconds, as one of precision 0 does.
  bool plain_clock_whole_seconds = false;
  // A difference of DATETIMEs in weeks or months counts whole units only
  // when both sides are truncated to the unit first.
  bool datetime_diff_truncates_weeks_and_months = false;
  // A count of a unit is the interval text 'n units' (INTERVAL '3 DAYS').
  bool interval_count_as_text = false;
  // CURRENT_TIMESTAMP as a series bound is cast to a plain TIMESTAMP.
  bool current_timestamp_series_cast = false;
  // SYSDATE as the target spells it, where that is a call of another name;
  // empty: the current timestamp.
  std::string_view sysdate_name;
  // The call that gives the ISO week of a date where WEEKOFYEAR does not;
  // empty: WEEKOFYEAR is kept.
  std::string_view iso_week_call_name;
  TrueDivisionOperand true_division_operand = TrueDivisionOperand::Kept;
  GroupConcatForm group_concat_form = GroupConcatForm::Kept;
  ArrayLengthForm array_length_form = ArrayLengthForm::Kept;
  NumberSeriesForm number_series;
  ArrayAnyFilterForm array_any_filter;
  ArrayOverlapCall array_overlap_call;
  // DATE_ADD(unit, amount, date) with a unit word.
  bool date_add_with_unit = false;
  // DATE_ADD or DATEADD by the source's spelling, both with a unit word.
  bool date_add_spelled_as_source = false;
  // DATE_ADD(date, days) and ADD_MONTHS(date, months) add days and months;
  // other units are added as intervals.
  bool date_add_counts_days = false;
  // Years, quarters and weeks are added as months and days (ADD_MONTHS,
  // DATE_ADD) rather than as intervals.
  bool date_add_scales_to_months_and_days = false;
  // DATETIME_ADD and TIMESTAMP_SUB are written as x + / - INTERVAL.
  bool datetime_arithmetic_as_interval = false;
  // DATETIME_ADD is written as TIMESTAMPADD(unit, n, x).
  bool datetime_add_as_timestampadd = false;
  // DATEADD(unit, n, d) and DATEDIFF take a text date only cast to DATETIME2.
  bool dateadd_casts_text_to_datetime2 = false;
  // A date is moved back by d - INTERVAL 'n' unit for days down to seconds
  // and by ADD_MONTHS of the negated months for months and years.
  bool date_sub_as_interval_or_add_months = false;
  // DATE_DIFF('unit', a, b) with the unit as a string and the later date first.
  bool date_diff_unit_text_later_first = false;
  // TIME(x) is cast to TIMESTAMP: the target has no time-of-day type.
  bool time_values_as_timestamps = false;
  // A plain TIMESTAMP cast is a DATETIME cast.
  bool timestamp_casts_as_datetime = false;
  // Both: a TIMESTAMP column holds only instants from 1970 to 2038, kept in
  // UTC (and may be given an automatic default): a zone-less timestamp
  // column of a source whose TIMESTAMP is not that type is a DATETIME.
  bool timestamp_columns_limited = false;
  // DATETIME without a precision keeps no fraction of a second.
  bool datetime_drops_fractions = false;
  // The one precision DATETIME takes for a fraction of a second (0: any
  // count of digits up to 6).
  std::uint8_t datetime_fraction_precision = 0;
  // BIT_AND, BIT_OR and BIT_XOR give an unsigned 64-bit number (a negative
  // result reads as its two's complement) and, over no values, all bits set
  // (BIT_AND) or 0 rather than NULL.
  bool bitwise_aggregates_unsigned = false;
  // ARRAY_AGG reads no IGNORE NULLS or RESPECT NULLS: a FILTER (WHERE x IS
  // NOT NULL) skips the NULL values, and RESPECT NULLS, already its way, is
  // left out (a target without FILTER reports the call).
  bool array_agg_null_treatment_as_filter = false;
  // A timestamp text is cast to TIMESTAMP(n) with its own count of fraction digits.
  bool text_timestamps_keep_fraction_digits = false;
  // A timestamp text is cast to DATETIME.
  bool text_timestamps_as_datetime = false;
  // FORMAT(x, pattern) takes the .NET patterns ('dddd', 'MMMM').
  bool dotnet_format_patterns = false;
  // CONCAT takes two arguments or more: CONCAT(x) is written as x.
  bool concat_needs_two_arguments = false;
  // CONCAT takes two operands only: a join of more is a || chain, which
  // skips NULLs as CONCAT does.
  bool concat_of_two_only = false;
  // || reads a NULL operand as '' and gives NULL for an empty join (where ''
  // is NULL): 'a' || NULL is 'a'. Read so, and, as a target, the || of a
  // source whose || gives NULL for a NULL operand is guarded.
  bool concat_operator_skips_nulls = false;
  // CONCAT reads a NULL argument as '' (where || gives NULL): a CONCAT that
  // gives NULL for a NULL argument is written as a || chain.
  bool concat_skips_nulls = false;
  // CONCAT skips NULL operands and no join gives NULL for one (T-SQL's +
  // adds numbers, Oracle's || skips NULLs too): a CONCAT that gives NULL for
  // a NULL operand is guarded by a test of its operands.
  bool concat_guarded_for_null_operands = false;
  // CONCAT_WS of a source whose CONCAT_WS gives NULL for a NULL argument (the
  // generic rules) is guarded so that it still does.
  bool concat_ws_null_arguments_guarded = false;
  // CONCAT_WS takes text arguments only: the others are cast to VARCHAR.
  bool concat_ws_varchar_operands = false;
  // TO_CHAR(x) with no format is CAST(x AS STRING).
  bool one_argument_to_char_is_string_cast = false;
  // TO_CHAR(x, 'YYYY-MM-DD ...') reads a date-time format model in this
  // dialect's tokens: a literal model whose every token has a strftime code
  // is read as the formatting of a date-time, which each target writes in
  // its own format notation.
  bool to_char_date_format_models = false;
  // How this dialect's TO_CHAR reads such a model: as a source, how its FM
  // is read; as a target, how a model that has no strftime form is written
  // when it is kept in a TO_CHAR call.
  ToCharModelReading to_char_model_reading = ToCharModelReading::None;
  // How this dialect's TO_CHAR reads a model as a source where that is not
  // its reading as a target (`None`: the same): the PostgreSQL-derived
  // engines read PostgreSQL's templates, though as targets their TO_CHAR is
  // given only the fields every template spells alike.
  ToCharModelReading to_char_source_model_reading = ToCharModelReading::None;
  // The elements (upper case; matched with letters folded) that this
  // dialect's TO_CHAR reads as the source's model does, for `Listed`.
  std::span<const std::string_view> to_char_model_elements;
  // For a source reading of `Listed`: the elements (upper case; matched with
  // letters folded) that this dialect's TO_CHAR reads as Oracle's does; a
  // model with any other element, or a fill mode, is reported.
  std::span<const std::string_view> to_char_source_model_elements;
  // The targets whose own transform reads this dialect's TO_CHAR models
  // (BigQuery's writes Snowflake's tokens as its FORMAT_DATE or
  // FORMAT_TIMESTAMP): the call reaches it as read.
  DialectSet to_char_models_read_by_target_transform;
  // This dialect's own transform writes TO_CHAR(x, model) in its format
  // notation (T-SQL's FORMAT, whose separators it escapes) or reports it.
  bool to_char_models_by_own_transform = false;
  // IS_ASCII(x) is a regular-expression match over the ASCII class (x ~ '^[...]*$').
  bool ascii_test_as_regex_match = false;
  // IS_ASCII(x) is REGEXP_LIKE over a pattern built with CHR.
  bool ascii_test_with_chr_pattern = false;
  // x IS NOT FALSE is written NOT (x IS FALSE).
  bool is_not_false_as_negation = false;
  // REGEXP_REPLACE takes a position and then the occurrence (a fourth
  // argument and a fifth, 0 for every match); the flags as a fourth
  // argument leave no place for a position.
  bool regexp_replace_position_then_occurrence = false;
  // A REGEXP_REPLACE replacement names the whole match so (\N names group
  // N); empty: it has no such reference.
  std::string_view regexp_whole_match_reference;
  // The JSON path of an arrow is written in its simplified form.
  bool arrow_json_paths_simplified = false;
  // The ->> arrow gives a JSON scalar as the SQL value of its type (a
  // number as a number, true as 1), not as text: JSON_VALUE, whose value is
  // the scalar's text, is written by the type of the value at the path.
  bool scalar_arrow_gives_typed_values = false;
  // JSON_VALUE gives NULL for an object or an array, which the target's
  // text extraction gives as their JSON text: the extraction is guarded by
  // the type of the value at the path (PostgreSQL's type call takes the
  // value, DuckDB's the document and the path).
  JsonContainerTypes json_value_container_types;
  // A JSON extraction is written with the arrows: -> for JSON, ->> for the
  // scalar's text.
  bool json_extract_by_arrows = false;
  // Target: a PostgreSQL text-array path (doc #>> '{a,-1}') is written with
  // both of PostgreSQL's readings of a numeric key, a position where the
  // value there is an array and a key where it is an object.
  bool text_array_json_paths_read_both_ways = false;
  // JSON_EXTRACT_PATH and JSON_EXTRACT_PATH_TEXT over a list of keys are the
  // target's own calls, kept as read.
  bool json_key_list_calls_kept = false;
  // The keys of a JSON path text keep their double-quoted bracket form.
  bool json_path_keys_double_quoted = false;
  // An identity column (AUTO_INCREMENT or GENERATED ... AS IDENTITY) of a
  // whole-number type is BIGINT, the one type the target numbers.
  bool identity_columns_are_bigint = false;
  // CREATE TABLE t AS s copies s's columns (and its engine), not its rows:
  // elsewhere it is CREATE TABLE t LIKE s (a source's meaning; also how the
  // target reads it).
  bool table_source_copies_structure = false;
  // VALUES as the first branch of a union in a CTE is read from a subquery.
  bool values_union_branch_as_subquery = false;
  // VARCHAR2 and NVARCHAR2 are the target's own types.
  bool varchar2_types = false;
  // A DATE less a whole number of days is a DATE.
  bool date_minus_days_is_date = false;
  // Source: a DATE or TIMESTAMP plus or less a number is the moment moved by
  // that many days, their fraction included (SYSDATE - 1 is this time
  // yesterday), and a DATE less a DATE the days between them with their
  // fraction.
  bool moment_plus_number_is_days = false;
  // A DATE less a DATE is the count of days between them (elsewhere it is
  // a difference of numbers, or of texts).
  bool date_difference_is_day_count = false;
  // A TIMESTAMP less a TIMESTAMP: an interval, or a number of another
  // reading; a source's interval is reported where the target reads a
  // number.
  MomentDifference moment_difference = MomentDifference::Unknown;
  // Target: its DATE less a DATE is no count of days; the days between two
  // dates are its day-difference call (DATEDIFF, JULIANDAY arithmetic).
  bool days_between_dates_by_call = false;
  // A comparison is the integer 1 or 0 (its MAX is a number).
  bool predicates_are_integers = false;
  // Target: SUM, AVG, MAX and MIN take no boolean (DuckDB's AVG takes none).
  bool aggregates_take_no_booleans = false;
  // Target: +, -, *, / and % take no boolean operand (TRUE + 1 fails).
  bool arithmetic_takes_no_booleans = false;
  // Target: WHERE, HAVING, ON, WHEN, NOT, AND and OR take no number (WHERE 1
  // fails), where a source whose predicates are integers reads one as
  // true when it is not zero.
  bool conditions_take_no_numbers = false;
  // Read: integer +, - and * give a 64-bit integer whatever the operands'
  // widths (100000 * 100000 is 10000000000).
  bool integer_arithmetic_is_64_bit = false;
  // Target: +, - and * of two 32-bit integers give a 32-bit integer and fail
  // past it (an integer literal that fits is one).
  bool integer_arithmetic_overflows_32_bits = false;
  // A boolean cast to text is 'true' or 'false'.
  bool boolean_text_is_word = false;
  // Target: a boolean cast to text is '1' or '0'.
  bool boolean_text_is_digit = false;
  // ROUND of a double: a half away from zero or to the even neighbour.
  HalfRounding double_half_rounding = HalfRounding::Unknown;
  // CAST of a double to an integer takes a half to the even neighbour
  // (CAST(2.5E0 AS INTEGER) is 2), whatever ROUND does with it.
  bool double_casts_half_even = false;
  // ROUND(x, d) of a double rounds x * 10^d to the even neighbour of a half
  // and divides it back (elsewhere the half goes away from zero, or the
  // double is rounded as an exact number).
  bool double_digits_half_even = false;
  // TRIM(LEADING | TRAILING | BOTH s FROM x) strips whole repeats of the
  // text s; elsewhere it strips any of the characters of s.
  bool trim_strips_whole_string = false;
  // Target: how TRIM of the other kind is written (a REGEXP_REPLACE of the
  // anchored repeats), where the trimmed text is not a literal.
  AnchoredReplace anchored_replace = AnchoredReplace::None;
  // LPAD and RPAD with an empty fill, where the text needs padding.
  EmptyFillPad empty_fill_pad = EmptyFillPad::Unknown;
  // A text read as a number (a CAST to an integer type, an operand of + - *)
  // is its leading number, 0 where it has none: ' 12abc' is 12.
  bool text_numbers_read_by_prefix = false;
  // Read: a text read as a number is the number it starts with, 0 where it
  // has none, as above, though a target that reads texts so may read one
  // past the 64-bit range otherwise (MySQL's wraps where SQLite's stops at
  // the bound): its text literals are read as their numbers for a target
  // that does not read texts so.
  bool reads_text_numbers_by_prefix = false;
  // STRCMP(a, b) is a call of the dialect: -1, 0 or 1 as a sorts before,
  // with or after b, NULL for a NULL operand.
  bool strcmp_call = false;
  // SUBSTRING from a start before 1 counts its length from that start (the
  // characters before the first are none); elsewhere a start below 1 counts
  // from the end or gives ''.
  bool substring_start_before_one_counts_length = false;
  // Read: where SUBSTRING from -k starts (elsewhere: before the text, or
  // nowhere).
  NegativeSubstringStart negative_substring_start = NegativeSubstringStart::Unknown;
  // Read: SUBSTRING from 0 starts at the first character.
  bool substring_zero_start_is_first = false;
  // Read: a string call converts a literal of the other type as it reads
  // it: a number where a text is taken is the text of its digits
  // (INSTR(s, 2) searches for '2'), a text where a count or a position is
  // taken the integer its leading digits give, 0 where none come first
  // (LEFT(s, '2x') is LEFT(s, 2)); SUBSTRING from 0 is '', from -k the last
  // k characters ('' where the text is shorter), and a negative length ''.
  bool string_call_literals_converted = false;
  // Both sides: SUBSTRING, LEFT, RIGHT, REVERSE and POSITION count bytes,
  // LENGTH counts bytes (as the reader's ByteLength), UPPER and LOWER change
  // the ASCII letters only; the calls over characters are named with a UTF8
  // suffix (substringUTF8, ...). A target with this field gets the suffixed
  // calls for the character nodes; a source's suffixed calls are those
  // nodes, and its byte forms are reported where the target has none.
  bool string_calls_count_bytes = false;
  // Target: a string call takes literals of its own types only (no
  // function for REPLACE(s, 1, 2), LEFT(s, 'a') refused or compared as a
  // text): such literals of a `string_call_literals_converted` source are
  // written as the values it reads.
  bool string_call_literals_typed = false;
  // Target: SUBSTRING from a start of 0 or below starts before the text or
  // at its start, and a negative length is refused or counted back: a
  // source's other positions are written out.
  bool substring_positions_from_first = false;
  // What LEFT(s, n) and RIGHT(s, n) give for a negative n.
  NegativeLeftRightCount negative_left_right_count = NegativeLeftRightCount::Unknown;
  // What REPEAT (REPLICATE) gives for a negative count.
  NegativeRepeatCount negative_repeat_count = NegativeRepeatCount::Unknown;
  // The character length leaves out trailing spaces (LEN('ab  ') is 2):
  // read so (the length of RTRIM(s) for a target that counts them), and as
  // a target a count of every character is written LEN(s + 'x') - 1.
  bool length_drops_trailing_spaces = false;
  // The empty text is NULL: a call that would give '' gives NULL, so a
  // length is never 0. Read so (a length of 0 is NULL for a target with an
  // empty text), and as a target a length of a source whose empty text has
  // a length of 0 is written as 0 where the text is not NULL.
  bool empty_text_is_null = false;
  // LIKE without ESCAPE takes a backslash as its escape character.
  bool like_escapes_with_backslash = false;
  // LIKE without ESCAPE has no escape character: a backslash in a pattern
  // known only at run time matches itself.
  bool like_without_escape_has_none = false;
  // A number literal with an exponent (2.5E0) is an exact number, no double.
  bool exponent_literals_are_exact = false;
  // A DECIMAL without precision is DECIMAL(10, 0): its cast rounds to a
  // whole number.
  bool decimal_default_scale_zero = false;
  // MICROSECOND(x) and EXTRACT(MICROSECOND FROM x) count the fraction of
  // the second alone.
  bool microsecond_part_is_fraction_only = false;
  // YEARWEEK(d, mode) takes a mode; mode 3 counts ISO weeks in the ISO year
  // (read as a source: YEARWEEK(d) is mode 0, weeks from Sunday).
  bool yearweek_takes_mode = false;
  // UNIX_TIMESTAMP and FROM_UNIXTIME give NULL before 1970.
  bool unix_time_calls_stop_at_1970 = false;
  // ADD_MONTHS(d, n) is DATE_ADD(d, INTERVAL n MONTH): the day number
  // kept (a shorter month's last day where it has no such day, the last
  // day of a month not carried to the new month's), a fractional amount
  // rounded and a text amount read as its leading whole number.
  bool add_months_is_month_interval = false;
  // Both: ADD_MONTHS takes a month's last day to the last day of the month
  // it lands in (ADD_MONTHS('2024-02-29', 1) is '2024-03-31'); elsewhere
  // the day number is kept, the shorter month's last day where it has none
  // ('2024-03-29'; '2024-01-31' plus a month is '2024-02-29' either way).
  bool add_months_keeps_month_end = false;
  // Target: how its month addition keeps a day number (with
  // `add_months_keeps_month_end`, its own ADD_MONTHS is written for a
  // source whose ADD_MONTHS keeps month ends).
  AddMonthsDayKept add_months_day_kept = AddMonthsDayKept::Other;
  // Target: its call that adds months taking a month's last day to the new
  // month's last day, beside an ADD_MONTHS that keeps the day number; empty:
  // none.
  std::string_view month_end_add_months_name;
  // A select item cannot read another item's alias: a hidden output or a
  // WHERE that reads one would read an input column instead.
  bool no_lateral_output_aliases = false;
  // ARRAY_SUM(a) is folded with REDUCE.
  bool array_sum_by_reduce = false;
  // A cast to a string type of no length is a cast to TEXT, not VARCHAR.
  bool string_casts_as_text = false;
  // A regular-expression search is REGEXP_MATCHES(text, pattern[, flags]).
  bool regexp_matches_search = false;
  // REGEXP_EXTRACT is written as REGEXP_SUBSTR.
  bool regexp_extract_as_substr = false;
  // Target: there is no REGEXP_SUBSTR; its first match is REGEXP_EXTRACT(s,
  // p[, group]), NULL where nothing matches as REGEXP_SUBSTR's is.
  bool regexp_substr_as_extract = false;
  // REGEXP_EXTRACT's third argument is a position, not a group.
  bool regexp_extract_third_is_position = false;
  // ORDER BY takes no NULLS FIRST/LAST: a placement other than the
  // target's own is an extra sort key before the element.
  bool nulls_order_by_extra_key = false;
  // A regular-expression search is written as REGEXP_LIKE with the pattern
  // widened to match the whole text.
  bool regexp_search_widened_to_whole_text = false;
  // STR_POSITION as the target's search call; none: kept as STR_POSITION.
  PositionCallForm position_call;

  // ------------------------------------------------------------ both sides
  // The one-row table a query names in FROM (HANA's DUMMY, Oracle's DUAL,
  // each with one column DUMMY holding 'X'), and how a refusal names it;
  // no name: the dialect has none.
  struct OneRowTable {
    std::string_view name;
    std::string_view label;
  };
  OneRowTable one_row_table = {};
  // TINYINT is unsigned (0 to 255), BIT is a number 0 or 1, and MONEY,
  // SMALLMONEY, DATETIME2, DATETIMEOFFSET, UNIQUEIDENTIFIER, ... are types
  // of their own.
  bool unsigned_tinyint_and_money_types = false;

  // ------------------------------------------------------------ what a source means
  // JSON_EXTRACT_JSON and BSON_EXTRACT_BSON take their path as key arguments.
  bool json_paths_as_key_arguments = false;
  // An integer literal wider than 32 bits is a decimal.
  bool wide_integer_literals_are_decimal = false;
  // DBMS_RANDOM.VALUE is the random-number call.
  bool dbms_random_package = false;
  // A plain TIMESTAMP holds an instant (its time zone is the session's).
  bool plain_timestamps_are_zoned = false;
  // Timestamps hold milliseconds at most.
  bool timestamps_hold_milliseconds = false;
  // The digits of a fraction of a second that a timestamp type, plain or
  // zoned, written without a precision keeps.
  std::uint8_t plain_timestamp_fraction_digits = 6;
  // TO_DAYS(n) and TO_SECONDS(n) are intervals of n days and n seconds,
  // not counts since year 0.
  bool to_days_is_interval = false;
  // NOW() is the statement-start timestamp.
  bool now_is_statement_timestamp = false;
  // LOWER, UPPER, TRIM, LTRIM, RTRIM, REVERSE and the lengths read a
  // number, date or time argument as its text.
  bool text_calls_read_values_as_text = false;
  // EPOCH_MS(x) counts the milliseconds of a date or timestamp x, and reads
  // a number x as milliseconds from the epoch: which one is x's type.
  bool epoch_ms_by_operand_type = false;
  // DATEADD(unit, n, d) gives a timestamp whatever the type of d.
  bool dateadd_gives_timestamps = false;
  // DATE_ADD(d, days) gives a DATE whatever the type of d.
  bool date_add_gives_dates = false;
  // ADDDATE(d, x) and SUBDATE(d, x) move d by the interval x, or by x days
  // when x is a plain amount.
  bool adddate_takes_days_or_interval = false;
  // WEEK(d) and YEARWEEK(d) count ISO weeks; WEEKDAY(d) counts from Sunday
  // 0; MICROSECOND(x) counts the seconds too.
  bool iso_week_calls = false;
  // Timestamps hold nanoseconds: DATEADD and DATEDIFF by NANOSECOND are exact.
  bool nanosecond_timestamps = false;
  // DATEDIFF(unit, a, b) counts the unit's boundaries between the two
  // dates' days (a week from its Monday).
  bool datediff_counts_date_boundaries = false;
  // DATEDIFF(a, b, unit) takes its unit last.
  bool datediff_unit_last = false;
  // DATE_TRUNC of a DATE gives a DATE.
  bool date_trunc_gives_dates = false;
  // like(X, Y) tests Y LIKE X and glob(X, Y) tests Y GLOB X: the pattern
  // comes first.
  bool like_call_pattern_first = false;
  // A TIMESTAMP literal names an instant (a text without a zone is UTC).
  bool timestamp_literals_are_instants = false;
  // Where a sort places NULLs when the key says nothing.
  NullsPlacement nulls_placement = NullsPlacement::Smallest;
  // How a set operation's quantifier is written.
  SetOperationQuantifier set_operation_quantifier = SetOperationQuantifier::Kept;
  // Read: FLOAT (the parsed type) is a double-precision number.
  bool float_reads_double = false;
  // Read: a type kept by the name FLOAT is a double-precision number.
  bool float_name_reads_double = false;
  // Read: a TIMESTAMP literal is the target's plain TIMESTAMP where the
  // target's literal names the zone kind (NTZ or TZ) otherwise.
  bool timestamp_literals_read_as_plain = false;
  // Where NULLs sort is decided by each sort key's type: the read side
  // writes it out on every key, and a write spells every placement.
  bool nulls_placed_by_key_type = false;
  // STRFTIME takes its format first, then the value.
  bool strftime_format_first = false;
  // TO_TIMESTAMP(n) of one number reads seconds since the epoch.
  bool to_timestamp_reads_epoch_seconds = false;
  // DATEPART(week, d) counts weeks that start on Sunday, week 1 holding
  // January 1 (not the ISO week).
  bool datepart_weeks_from_sunday = false;

  // ------------------------------------------------------------ text, conditionals, aggregates, encodings
  // The form the target is written with, except where a comment starts
  // "Read:" (what a source means).
  // LOCATE and STR_POSITION from a start have no call of the target: the
  // search runs over the rest of the text, in the target's STR_POSITION form.
  bool search_from_start_by_position_form = false;
  // LOCATE and STR_POSITION from a start are STRPOS over the rest of the
  // text, shifted back to a position in the whole.
  bool search_from_start_by_strpos = false;
  // Read: LOCATE and STR_POSITION from a start below 1 find nothing.
  bool search_from_low_start_finds_nothing = false;
  // Read: a search from a start below 1 runs from the first character
  // (CHARINDEX(x, s, -1) is CHARINDEX(x, s)).
  bool search_from_low_start_from_first = false;
  // A search from a negative start runs backwards from that many characters
  // before the end (INSTR(s, x, -1) finds the last x).
  bool search_from_negative_start_backwards = false;
  EmptySearch empty_search = EmptySearch::Unknown;
  // A search from a position (STR_POSITION) is the position node over a
  // SUBSTRING of the text.
  bool search_from_start_by_substring = false;
  // STRPOS(s, sub, occurrence) is INSTR(s, sub, 1, occurrence).
  bool strpos_occurrence_as_instr = false;
  // LTRIM(s, characters) and RTRIM(s, characters) are TRIM(LEADING/TRAILING
  // characters FROM s).
  bool side_trim_of_characters_as_trim = false;
  // CONCAT's operands are cast to VARCHAR (it takes text only).
  bool concat_varchar_operands = false;
  // LOWER, UPPER, TRIM, LTRIM, RTRIM and REVERSE take a text only: an
  // argument not known to be one is cast to VARCHAR for a source whose
  // calls read it as its text (text_calls_read_values_as_text).
  bool text_calls_take_text_only = false;
  // With text_calls_take_text_only, the character and byte lengths too
  // (LENGTH, OCTET_LENGTH) take no number and no date.
  bool lengths_take_text_only = false;
  // CONCAT gives NULL for a NULL operand: read so, and, as a target, the
  // CONCAT of a source whose CONCAT skips NULLs has its operands coalesced.
  bool concat_null_operand_gives_null = false;
  // CONCAT_WS is kept where the source's skips NULL arguments, and guarded
  // by a CASE over them where the source's gives NULL.
  bool concat_ws_null_guard_by_case = false;
  // Read: FORMAT(x, d) is x grouped by thousands with d decimals, as text.
  bool format_is_grouped_number = false;
  // Read: FORMAT(template, ...) takes a printf template.
  bool format_is_printf_template = false;
  // Target: FORMAT takes a template (DuckDB's and ClickHouse's braces,
  // SQLite's, Trino's and BigQuery's printf) or there is none (Redshift), so
  // T-SQL's FORMAT of a value in a .NET pattern would give the pattern back
  // as text, or fail: it is reported.
  bool format_takes_a_template = false;
  ShiftedSearchForm shifted_search;
  // Read: SPLIT_PART counts part 0 as part 1, and an empty delimiter gives
  // the whole text for parts 1 and -1.
  bool split_part_zero_is_first_part = false;
  // SPLIT_PART of a source that counts so (split_part_zero_is_first_part)
  // is written with those cases spelled out.
  bool split_part_cases_written_out = false;
  // CONCAT(a, b) of a source whose CONCAT gives NULL for a NULL operand is
  // a || b, which does so too.
  bool concat_of_two_as_pipe = false;
  // Target: `||` of two operands neither of which is text has no operator
  // (integer || numeric): the pipe written for CONCAT casts its first
  // operand to text then, whose text || takes any other operand's text.
  bool pipe_needs_a_text_operand = false;
  // Target: a DECIMAL is held as a REAL or an integer, whose text drops the
  // scale (12.50 is '12.5', 100.00 is '100'). CONCAT of a source that prints
  // the scale writes a DECIMAL literal operand as its text and reports a
  // cast to a DECIMAL with a scale.
  bool decimal_text_loses_scale = false;
  // Read: a number literal with a fraction is a DECIMAL whose text is the
  // literal as written (CONCAT(1.50) is '1.50').
  bool decimal_literal_text_as_written = false;
  // Read: CONCAT_WS gives NULL for a NULL argument.
  bool concat_ws_null_arguments_give_null = false;
  // Write: the target's CONCAT_WS gives NULL for a NULL argument, so a source's
  // CONCAT_WS that leaves NULL arguments out is joined from an array of its
  // arguments, whose NULL elements the join leaves out (ClickHouse SQL
  // reference, "concat_ws", "arrayStringConcat").
  bool concat_ws_joined_from_array = false;
  // Read: FORMAT over a printf template takes the target's name
  // (FORMAT_STRING), its template as written.
  bool printf_format_renamed_only = false;
  // Read: printf writes a NULL or missing operand as '' for %s and 0 for %d
  // (the call is NULL for a NULL operand otherwise).
  bool printf_null_operand_written = false;
  PrintfFormatForm printf_format_form = PrintfFormatForm::Kept;
  GroupedNumberForm grouped_number_form = GroupedNumberForm::Kept;
  // LENGTH counts the characters of a text only: a bytes value is measured
  // by OCTET_LENGTH.
  bool length_counts_text_only = false;
  // INSTR(text, needle[, start]) is CHARINDEX(needle, text[, start]).
  bool instr_as_charindex = false;
  // In the dialect's own SQL (source and target alike) COALESCE read from
  // IFNULL keeps that name.
  bool same_dialect_keeps_ifnull = false;
  // In the dialect's own SQL ISNULL(x) is written (x IS NULL).
  bool same_dialect_isnull_as_is_null = false;
  // TRY_DIVIDE is written as a quotient guarded against a zero divisor.
  bool try_divide_guarded = false;
  NullGuardForm null_guard_form = NullGuardForm::If;
  // A division of floats gives an infinity rather than failing, and decimals
  // divide by the target's own rules: SAFE_DIVIDE of floats is guarded
  // against a zero divisor and an overflow, and of decimals or unknown types
  // refused under strict.
  bool safe_divide_float_guard = false;
  // Read: ROUND rounds floats half away from zero; how a refusal names it.
  HalfAwayRoundNames half_away_round;
  // DBMS_RANDOM.VALUE() as the target spells it; empty: kept.
  std::string_view dbms_random_value_name;
  // ISINF(x) as the target spells it; empty: kept.
  std::string_view is_inf_name;
  // TRUNC takes an INTEGER digit count only.
  bool trunc_digit_count_integer_only = false;
  // Read: whole numbers are typed NUMBER, a decimal, so a computed digit
  // count is a decimal.
  bool whole_numbers_typed_decimal = false;
  // An aggregate's FILTER clause has no place in the target: its condition
  // moves into the aggregate's input (IFF(cond, x, NULL), COUNT_IF).
  bool aggregate_filter_into_input = false;
  // STDDEV(x) and VARIANCE(x), the sample statistics, as the target spells
  // them; empty: kept.
  std::string_view stddev_name;
  std::string_view variance_name;
  ApproxDistinctForm approx_distinct_form = ApproxDistinctForm::Kept;
  SeparatorParameterConcat separator_parameter_concat = SeparatorParameterConcat::Kept;
  CodePointCall code_point_call = CodePointCall::Ascii;
  // An escape-string literal is a bytes literal cast to text.
  bool escape_strings_as_bytes = false;
  // LEVENSHTEIN with a bound (six arguments) as the target spells it, other
  // arities kept; empty: the rule's names.
  std::string_view bounded_levenshtein_name;
  // The Jaro-Winkler similarity as a fraction of 1 that minds letter case,
  // by the target's name: Snowflake's case-blind percentage is 100 times
  // that of the upper-cased texts; empty: JAROWINKLER_SIMILARITY.
  std::string_view jaro_winkler_fraction_name;
  // IS_ASCII(x) is NOT (x GLOB a pattern of any character outside 0x01-0x7F).
  bool ascii_test_as_glob = false;
  // REGEXP_EXTRACT_ALL is given its group always: 1 for a pattern with a
  // group, else 0 (the whole match).
  bool regexp_extract_all_group_always = false;
  // Read: REGEXP_LIKE matches the whole text.
  bool regexp_like_matches_whole_text = false;
  // REGEXP_LIKE of a source that matches the whole text
  // (regexp_like_matches_whole_text) has its pattern anchored, its flags
  // written inline.
  bool regexp_like_anchored_for_whole_text = false;
  // The source's one-row table (HANA's DUMMY, Oracle's DUAL) is a one-row
  // derived table (SELECT 'X' AS DUMMY); elsewhere it is refused.
  bool dummy_relation_as_derived_table = false;
  // MAKE_INTERVAL is one interval literal of its parts' text.
  bool make_interval_as_interval_text = false;
  // TO_JSON_STRING is TO_JSON.
  bool to_json_string_as_to_json = false;
  // T-SQL's CONVERT is a cast to MySQL's types: text by DATE_FORMAT cast to
  // CHAR, a two-argument CONVERT to an integer type a cast to SIGNED.
  bool convert_as_signed_and_char_casts = false;
  // Read: ADD_MONTHS of a DATE is a DATE, of a timestamp a timestamp.
  bool add_months_keeps_operand_type = false;
  // A date is formatted by DATE_FORMAT with %-codes (%Y%m%d).
  bool date_format_with_percent_codes = false;
  // UNIX_TO_STR of a format that is no literal is FROM_UNIXTIME(x, format).
  bool unix_to_str_as_from_unixtime = false;
  // A time text is a cast to TIMESTAMP (WITH TIME ZONE when the text has a
  // zone), without a precision.
  bool time_text_as_timestamp_cast = false;
  // Read: a type named VARCHAR2 or NVARCHAR2 is Oracle's, a VARCHAR of its
  // length.
  bool varchar2_names_oracle_type = false;
  // Vertica's TIMESTAMPADD is the timestamp plus an interval.
  bool timestampadd_as_interval_sum = false;
  // GETDATE and GETUTCDATE are the statement's start, as Vertica's are.
  bool getdate_is_statement_start = false;
  // Vertica's LIMIT n OVER (PARTITION BY ... ORDER BY ...) is a filter on
  // ROW_NUMBER() that keeps Vertica's rows.
  bool partitioned_limit_as_row_number = false;
  // Read: ASCII gives the first byte of the character's UTF-8 form, and
  // CHAR(n, ...) the bytes of each number.
  bool ascii_gives_first_byte = false;
  // GREATEST and LEAST skip NULL arguments (NULL only when every argument
  // is NULL).
  bool greatest_least_skip_nulls = false;
  // How the source names the column of an UNNEST of one array in FROM; a
  // target whose generator names it otherwise is given the name written out
  // (name_unnest_columns_for_hive_family).
  UnnestColumnName unnest_column_name = UnnestColumnName::Unstated;
  // GREATEST and LEAST are NULL as soon as one argument is. Never set with
  // `greatest_least_skip_nulls`; a dialect with neither has no rule the
  // rewrites of the other two rely on (as a target it is given the guard
  // that keeps this reader's NULL).
  bool greatest_least_null_if_any = false;
  // Read: HEX of a number gives the digits of its integer value.
  bool hex_of_number_is_integer_value = false;
  // Read: TO_HEX takes integers only and writes lower case.
  bool to_hex_of_integers_lower_case = false;
  // Target: printf reads SQLite's directives, its %c the first character of
  // the operand's text.
  bool printf_reads_sqlite_directives = false;
  // Read: a quoted key of a JSON_REMOVE path names the key's value, so the
  // member goes whatever escapes the document spells its key with.
  bool json_remove_keys_name_values = false;
  // Target: JSON_REMOVE matches a quoted key of its path against the key as
  // the document's text spells it (its escapes as they stand) and ends the
  // key at its first quote.
  bool json_remove_keys_matched_as_spelled = false;
  // Read: COUNT gives a 32-bit INT, so a COUNT written as COUNT_BIG would
  // widen it.
  bool count_gives_int = false;
  // Target: UNNEST WITH ORDINALITY is written through POSEXPLODE, whose
  // positions count from zero.
  bool ordinality_through_posexplode = false;
  // Target: the call that gives the character of a code, which MySQL's CHR
  // is written as (SQLite's CHAR, the CHR of DuckDB and PostgreSQL); empty:
  // none is written.
  std::string_view character_of_code_call;
  // Target: the call that splits a text at each delimiter into an array
  // (STRING_TO_ARRAY, DuckDB's STR_SPLIT, Redshift's SPLIT_TO_ARRAY).
  std::string_view split_to_array_call = "SPLIT";
  // Target: the call that splits a text at each match of a pattern into an
  // array (REGEXP_SPLIT_TO_ARRAY, DuckDB's STR_SPLIT_REGEX, the Hive
  // family's SPLIT).
  std::string_view regexp_split_call = "REGEXP_SPLIT";
  // Target: the string type a date (DATE_TO_DATE_STR and its kin), a time
  // (TIME_TO_TIME_STR) and a date or timestamp cut to its date
  // (TS_OR_DS_TO_DATE_STR) are cast to. MySQL has no STRING type (CAST(x AS
  // STRING) does not parse there): it takes VARCHAR, which it writes as CHAR.
  DateTextType date_text_type = DateTextType::VarChar;
  DateTextType time_text_type = DateTextType::VarChar;
  DateTextType date_prefix_text_type = DateTextType::VarChar;
  // Target: that call takes an INTEGER code only.
  bool character_code_integer_only = false;
  // Target: a text cannot hold the character 0 (CHR(0) is an error).
  bool text_lacks_character_zero = false;
  // Target: an unsigned 64-bit result (MySQL's bitwise aggregates) is read
  // modulo 2^64 in HUGEINT; otherwise in NUMERIC.
  bool unsigned_64_in_hugeint = false;
  // Target: the names DuckDB's QUANTILE(x, q), Hive's PERCENTILE(x, p),
  // Hive's COLLECT_SET(x) and COLLECT_LIST(x) calls and PERCENTILE_APPROX
  // are written with (the last one empty: its own name kept).
  std::string_view quantile_name = "QUANTILE";
  std::string_view percentile_name = "PERCENTILE";
  std::string_view collect_set_call_name = "ARRAY_AGG";
  std::string_view collect_list_call_name = "ARRAY_AGG";
  std::string_view percentile_approx_name;
  // Target, for COT read from PostgreSQL: the infinity it gives at zero.
  CotZeroInfinity cot_zero_infinity = CotZeroInfinity::None;
  // Target, for HEX read from SQLite: the value's text is read as a binary
  // string (its bytes), else as a text.
  bool hex_reads_text_as_bytes = false;
  RecursiveSeriesForm recursive_series;
  // Source: its reads of literal arrays.
  LiteralArrayReading literal_array_reading;
};

// The row of a dialect.
const NormalizationFeatures& normalization_features(DialectType dialect);

inline const NormalizationFeatures& target_row(const NormalizationContext& c) {
  return normalization_features(c.target);
}
inline const NormalizationFeatures& source_row(const NormalizationContext& c) {
  return normalization_features(c.source);
}

// Whether the target writes the date rules' calls in `style`.
inline bool writes_date_calls(const NormalizationContext& c, DateCallStyle style) {
  return target_row(c).date_call_style == style;
}

// Whether the target writes, or the source reads, the array calls of `style`.
inline bool writes_array_calls(const NormalizationContext& c, ArrayCallStyle style) {
  return target_row(c).array_call_style == style;
}
inline bool reads_array_calls(const NormalizationContext& c, ArrayCallStyle style) {
  return source_row(c).array_call_style == style;
}

// Whether the target writes, or the source reads, the JSON calls of `style`.
inline bool writes_json_calls(const NormalizationContext& c, JsonCallStyle style) {
  return target_row(c).json_call_style == style;
}
inline bool reads_json_calls(const NormalizationContext& c, JsonCallStyle style) {
  return source_row(c).json_call_style == style;
}

// Whether the target writes the digest calls of `style`.
inline bool writes_digest_calls(const NormalizationContext& c, DigestCallStyle style) {
  return target_row(c).digest_call_style == style;
}

// Whether `target` has `name` (upper case) among its own calls.
bool has_own_call(DialectType target, std::string_view name);
inline bool has_own_call(const NormalizationContext& c, std::string_view name) {
  return has_own_call(c.target, name);
}

}  // namespace tarnwick
