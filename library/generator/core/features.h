// The generator's per-dialect feature row.
//
// `DialectSettings` (dialects/) holds the configuration every layer shares;
// this row holds the choices only the generator reads: how string literals
// and quoted names are escaped, which operators become calls, how typed
// literals and casts are framed, how each statement and clause is spelled.
// Writers read these named features (`g.f().x`, `g.f().ddl.x`,
// `g.f().typed.x`) instead of comparing dialects.
//
// There is one row type. Its fields are grouped by the area that reads them,
// and the DDL writers and the typed function forms keep theirs in the
// sub-records `ddl` and `typed`. Each dialect's row starts as a copy of its
// parent's row in the dialect tree (`dialect_parent`, dialect_type.h)
// and each area then changes what differs in its own `edit_<area>_features`
// (its folder's features.cpp). Generation without a target uses the row of
// the generic dialect.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "dialect_type.h"
#include "tree/kind_set.h"

namespace tarnwick {

class ReservedWords;

// How the characters of a string literal are escaped.
enum class StringEscapes : std::uint8_t {
  Standard,    // apostrophe doubled; everything else unchanged
  Redshift,    // apostrophe doubled, backslash doubled; everything else unchanged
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

// The case a target gives a bare name (as written, lower or upper case).
enum class BareNameFold : std::uint8_t { None, Lower, Upper };

// How `a || b` is written.
enum class ConcatForm : std::uint8_t { Operator, Call, OrWord };

// The calls a target writes in place of the bitwise operators. An empty
// name: the operator has no form there, so it is written as read and
// reported.
struct BitwiseCalls {
  std::string_view and_call;
  std::string_view or_call;
  std::string_view xor_call;
  std::string_view not_call;
  std::string_view left_shift_call;
  std::string_view right_shift_call;
};
inline constexpr BitwiseCalls kBitwiseWordCalls{"BITWISE_AND", "BITWISE_OR",         "BITWISE_XOR",
                                                "BITWISE_NOT", "BITWISE_LEFT_SHIFT", "BITWISE_RIGHT_SHIFT"};
// Oracle has BITAND and nothing for the other operators.
inline constexpr BitwiseCalls kBitandOnlyCalls{"BITAND", "", "", "", "", ""};
inline constexpr BitwiseCalls kBitUnderscoreCalls{"BIT_AND", "BIT_OR",     "BIT_XOR",
                                                  "BIT_NOT", "BIT_LSHIFT", "BIT_RSHIFT"};
// How the integer division node (the quotient truncated toward zero) is
// written. A target with no such operator or call divides the multiple of
// the divisor below the dividend, a - a mod b, which is exact for integers
// and decimals alike: by the remainder's call (MultipleOfModCall, MOD(a, b))
// or its operator (MultipleOfModOperator, a % b).
enum class IntDivForm : std::uint8_t {
  DivCall,
  IntDivCall,
  DivKeyword,
  DoubleSlash,
  CastDivision,
  MultipleOfModCall,
  MultipleOfModOperator,
};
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
// DATETIME '...' (a zone-less date and time) as written, as a cast to
// DATETIME or TIMESTAMP, or as TIMESTAMP '...' where that type is the
// zone-less one.
enum class DatetimeLiteralForm : std::uint8_t { Typed, CastDatetime, CastTimestamp, TypedTimestamp };
// How a hexadecimal string is written: x'41', X'41', 0x41, 0x41 with X''
// for no bytes where a bare 0x is no literal, or a call of
// `hex_string_function` (UNHEX('41'), FROM_HEX('41'), HEXTORAW('41')) where
// the grammar has no literal of bytes.
enum class HexStringForm : std::uint8_t { LowerX, UpperX, ZeroX, ZeroXOrQuotedEmpty, Call };
// How a backslash-escape string (E'..') is written: with the prefix where
// the target reads one, else as the target's plain string of its value.
enum class EscapeStringForm : std::uint8_t { UpperE, LowerE, Plain };
// Special cast syntaxes; the others use CAST(x AS t).
enum class CastForm : std::uint8_t { Standard, SingleStoreArrow };
// How a cast names its target type for the MySQL family, Snowflake, DuckDB.
enum class CastTypeSpelling : std::uint8_t { Standard, MySql, Snowflake, DuckDB, Oracle };
// What CAST(x AS VARCHAR(n)) and CAST(x AS CHAR(n)) do with a text longer
// than n characters: cut it to n, keep it whole (the length is ignored), or
// refuse it with an error.
enum class CastTextLength : std::uint8_t { Cuts, Ignored, Refuses };
// The DECIMALs a decimal type holds: at most `whole_digits` digits before
// the point and `scale` after it (0 and 0: any the precision limit takes).
struct DecimalTypeRange {
  std::string_view word;
  std::uint32_t whole_digits = 0;
  std::uint32_t scale = 0;
};

// How a text is padded with blanks to n characters, a longer one cut to n:
// RPAD(s, n, ' '), or SUBSTR(s || <n blanks>, 1, n) with the blanks made by
// REPLACE(HEX(ZEROBLOB(n)), '00', ' ') where there is no RPAD.
enum class BlankPadForm : std::uint8_t { Rpad, SubstrOfZeroblobBlanks };

// How PARSE_JSON(x) is written: as a call, as CAST(x AS JSON), or as x.
enum class ParseJsonForm : std::uint8_t { Call, CastJson, Bare };

// How a text is parsed into a timestamp (StrToTime): the function, its
// argument order and the format notation it expects.
enum class StrToTimeForm : std::uint8_t {
  Generic,                  // STR_TO_TIME(x, '%-format')
  ToTimestampTemplate,      // TO_TIMESTAMP(x, 'YYYY-MM-DD')
  DateParse,                // DATE_PARSE(x, '%-format') with the short codes
  StrToDate,                // STR_TO_DATE(x, '%-format') with the short codes
  ParseTimestamp,           // PARSE_TIMESTAMP('%F %T', x)
  Strptime,                 // STRPTIME(x, '%-format')
  ToTimestampTokens,        // TO_TIMESTAMP(x, 'yyyy-M-d')
  ToTimestampPaddedTokens,  // TO_TIMESTAMP(x, 'yyyy-MM-dd'), T quoted
  UnixTimestampCast,        // CAST(FROM_UNIXTIME(UNIX_TIMESTAMP(x, 'yyyy-M-d')) AS TIMESTAMP)
  ToTimestampAsWritten,     // TO_TIMESTAMP(x, format unchanged)
  ToDateExasol,             // TO_DATE(x, 'YYYY-MM-DD')
  TsqlConvert,              // CONVERT(DATETIME2, x, style)
  CastFormat,               // CAST(x AS TIMESTAMP FORMAT f) with FORMAT codes (teradata)
};
// How a text is parsed into epoch seconds (StrToUnix).
enum class StrToUnixForm : std::uint8_t {
  Generic,                         // STR_TO_UNIX(x, format)
  ParseOrFormat,                   // TO_UNIXTIME(COALESCE(TRY(DATE_PARSE(..)), PARSE_DATETIME(..)))
  UnixTimestampTokens,             // UNIX_TIMESTAMP(x, 'yyyy-M-d')
  UnixTimestampTokensDefaultless,  // the same, the default format left out
  UnixTimestamp,                   // UNIX_TIMESTAMP(x, format)
  EpochStrptime,                   // EPOCH(STRPTIME(x, format))
};

// Where a target sorts NULLs when the query asks for no placement.
// The words of a routine's determinism characteristic.
enum class RoutineDeterminism : std::uint8_t { ImmutableVolatile, Deterministic };
// How a routine body kept as a text block is quoted.
enum class RoutineBlockBody : std::uint8_t { String, DollarQuoted, BeginEnd };
// How a recorded CREATE FUNCTION property order is adjusted on output.
enum class RoutinePropertyMoves : std::uint8_t {
  None,
  BodyLast,         // with a null-input clause, the body goes last
  OptionsThenBody,  // with OPTIONS, OPTIONS then the body go last
};

enum class NullsSort : std::uint8_t {
  Small,  // first ascending, last descending (or no known default)
  Last,   // last in both directions
  Large,  // last ascending, first descending
};

// How the body of a sampling clause names its method and unit.
enum class SampleBodyForm : std::uint8_t {
  Standard,       // the method word when explicit; the unit after it or when explicit
  Spark,          // no method word; the unit always
  MethodAlways,   // the method word always (SYSTEM unless BERNOULLI), no unit: a percentage
  Postgres,       // BERNOULLI always written; the unit only after the size
  Snowflake,      // BERNOULLI unless another method is explicit; the unit after the size
  SystemPercent,  // SYSTEM and a percentage always: the one sample the dialect reads
  Ratio,          // SAMPLE k, a ratio of the rows, or SAMPLE n, a number of rows
  BlockOrRows,    // (n) a percentage of the rows, BLOCK (n) of the blocks; no unit, no count of rows
  Bare,           // (n) a percentage, no method word or unit; no count of rows
};

// How a Hive LATERAL VIEW is written.
enum class LateralViewForm : std::uint8_t {
  Native,   // LATERAL VIEW [OUTER] f(x) t AS c
  Lateral,  // CROSS JOIN LATERAL f(x) AS t(c) / LEFT JOIN LATERAL ... ON TRUE
  Unnest,   // CROSS JOIN UNNEST(x) AS t(c), the lateral form for other calls
};

// How SUBSTRING separates its arguments.
enum class SubstringForm : std::uint8_t {
  AsWritten,  // FROM ... FOR when the source wrote it so, else commas
  Commas,     // SUBSTRING(x, s, n)
  FromFor,    // SUBSTRING(x FROM s FOR n)
};

// How epoch units become a timestamp (UnixToTime).
enum class UnixToTimeForm : std::uint8_t {
  Generic,              // TO_TIMESTAMP(x, scale)
  TimestampSeconds,     // TIMESTAMP_SECONDS / _MILLIS / _MICROS
  SparkCalls,           // CAST(FROM_UNIXTIME(x) AS TIMESTAMP), TIMESTAMP_MILLIS ...
  DuckDB,               // TO_TIMESTAMP, EPOCH_MS, MAKE_TIMESTAMP
  FromUnixtimeDouble,   // FROM_UNIXTIME(CAST(x AS DOUBLE) / POW(10, s))
  FromUnixtimeDivided,  // FROM_UNIXTIME(x / POWER(10, s))
  EpochInterval,        // (TIMESTAMP 'epoch' + x * INTERVAL '1 SECOND')
  FromUnixtime,         // FROM_UNIXTIME(x), whatever the scale
  FromPosixTime,        // FROM_POSIX_TIME(x), whatever the scale
  OracleDays,           // TO_DATE('1970-01-01', 'YYYY-MM-DD') + (x / 86400)
  Snowflake,            // TO_TIMESTAMP(x, s) for positive scales only
};

// How DESCRIBE writes the object kind word.
enum class DescribeKindForm : std::uint8_t {
  AsGiven,       // the kind word when the node has one
  Never,         // never (the Hive family)
  DefaultTable,  // the kind word, TABLE when the node has none
};
// Which functions JSON_EXTRACT and JSON_EXTRACT_SCALAR become.
// How UUID_STRING() is written for a target other than the one that has it.
enum class UuidStringForm : std::uint8_t {
  AsWritten,        // kept as the call it is (snowflake)
  Uuid,             // UUID()
  CastUuidString,   // CAST(UUID() AS STRING) (the Hive family)
  CastUuidVarchar,  // CAST(UUID() AS VARCHAR) (trino, presto)
  GenRandomUuid,    // GEN_RANDOM_UUID() (postgresql, redshift)
  GenerateUuid,     // GENERATE_UUID() (bigquery)
  // The two-argument form as a name-based UUID built from SHA1 (duckdb);
  // other argument counts give UUID().
  Sha1Derived,
};

// How a STRUCT(...) call is written where the target has no STRUCT function.
enum class StructCallForm : std::uint8_t {
  Row,              // ROW(values): the field names are dropped
  ObjectConstruct,  // OBJECT_CONSTRUCT('name', value, ...) (snowflake)
  BraceLiteral,     // {'name': value, ...} (duckdb)
  TypedRow,         // CAST(ROW(values) AS ROW(name type, ...)) when all are named (trino, presto)
};

// How a case-sensitive regular-expression match without flags is written.
enum class RegexpLikeForm : std::uint8_t {
  Call,          // REGEXP_LIKE(x, p)
  Tilde,         // x ~ p (postgresql)
  MatchCall,     // match(x, p) (clickhouse)
  InfixKeyword,  // x REGEXP_LIKE p (exasol)
  Rlike,         // x RLIKE p (the Hive family, singlestore)
  RegexpCall,    // REGEXP(x, p[, flags]), with flags too (starrocks)
  InfixRegexp,   // x REGEXP p (the MySQL family)
  Matches,       // regexp_matches(x, p) (duckdb)
};

// How StrToDate (a text parsed into a date with a %-notation format) is written.
enum class StrToDateForm : std::uint8_t {
  StrToDate,       // STR_TO_DATE(x[, f]), the format as stored
  ToDateTemplate,  // TO_DATE(x[, f]) with template codes (postgresql, redshift)
  ToDateTokens,    // TO_DATE(x[, f]) with padded pattern letters (the Hive family)
  ParseDate,       // PARSE_DATE([f, ]x) (bigquery)
  StrptimeCast,    // CAST(STRPTIME(x[, f]) AS DATE) (duckdb)
  CastFormat,      // CAST(x AS DATE[ FORMAT f]) with FORMAT codes (teradata)
  Convert,         // CONVERT(DATE, x, style) (tsql, fabric)
};

enum class JsonPathCallForm : std::uint8_t {
  AsNamed,        // the node's own name
  PathFunctions,  // JSON_EXTRACT_PATH / JSON_EXTRACT_PATH_TEXT with key arguments
  PathTextOnly,   // JSON_EXTRACT_PATH_TEXT for both, with key arguments
  UnquoteScalar,  // JSON_EXTRACT, and JSON_UNQUOTE(JSON_EXTRACT(...)) for the scalar
  QueryValue,     // JSON_QUERY, and JSON_VALUE for the scalar (oracle)
};

// How IF(c, a[, b]) is written.
// TIME_TO_STR by target: the call and the notation of its format.
enum class TimeToStrForm : std::uint8_t {
  TimeToStr,         // TIME_TO_STR(x, '%Y')
  ToCharTemplate,    // TO_CHAR(x, 'YYYY')
  DateFormat,        // DATE_FORMAT(x, '%Y')
  DateFormatTokens,  // DATE_FORMAT(x, 'yyyy')
  ToCharTokens,      // TO_CHAR(x, 'yyyy')
  ToCharExasol,      // TO_CHAR(x, 'YYYY') in Exasol's words
  // TO_CHAR(x, 'YYYY') from the codes of year, month, day, hour, minute
  // and second, which these templates spell alike; others are refused.
  ToCharBasicCodes,
  TsqlFormat,       // FORMAT(x, 'yyyy'[, culture])
  Strftime,         // STRFTIME(x, '%Y')
  FormatDateTime,   // formatDateTime(x, '%Y')
  FormatDateFirst,  // FORMAT_DATE('%Y', x)
  ToCharStrftime,   // to_char(x, '%Y'), the format in %-codes
  // STRFTIME('%Y', x), the format first; a format with a code SQLite's
  // STRFTIME lacks (names of months and days, 12-hour clocks) is refused.
  StrftimeFormatFirst,
};

// UNIX_TO_STR by target.
enum class UnixToStrForm : std::uint8_t {
  UnixToStr,                   // UNIX_TO_STR(x[, f])
  StrftimeOfTimestamp,         // STRFTIME(TO_TIMESTAMP(x), f)
  DateFormatOfUnixtime,        // DATE_FORMAT(FROM_UNIXTIME(x), f)
  FromUnixtime,                // FROM_UNIXTIME(x[, f])
  FromUnixtimeDefaultOmitted,  // the same, without the default format
};

// How STRUCT writes a named field: name AS value, value AS name, or
// OBJECT_CONSTRUCT('name', value) (snowflake).
enum class StructForm : std::uint8_t { NameAsValue, ValueAsName, ObjectConstruct };

enum class IfForm : std::uint8_t {
  Call,           // `if_name`(c, a[, b])
  CaseEmulation,  // CASE WHEN c THEN a [ELSE b] END
  IfStatement,    // IF c THEN a [ELSE b] ENDIF (exasol)
};
// Where NOT goes in a negated IS NULL.
enum class NegatedIsNullForm : std::uint8_t {
  AsRead,  // NOT x IS NULL when the source wrote it so, else x IS NOT NULL
  Prefix,  // NOT x IS NULL
  Infix,   // x IS NOT NULL
};
// How a case-insensitive regular-expression match is written.
enum class RegexpILikeForm : std::uint8_t {
  Infix,           // x REGEXP_ILIKE p
  Tilde,           // x ~* p without a flag (the PostgreSQL family)
  MatchCall,       // match(x, '(?i)' p) without a flag (clickhouse)
  Call,            // REGEXP_LIKE(x, p, 'i' or the flag) (snowflake)
  InlineFlag,      // x REGEXP CONCAT('(?i)', p) without a flag (the MySQL family; the word
                   // is `regexp_inline_flag_word`)
  InlineFlagCall,  // NAME(x, CONCAT('(?i)', p)) without a flag (NAME: `regexp_inline_flag_word`)
  Matches,         // regexp_matches(x, p, 'i' or the flag) (duckdb)
  Refused,         // no case-insensitive match: reported unsupported (sqlite)
};

// How the dispatch refuses string aggregation before anything is written.
enum class StringAggregationRefusal : std::uint8_t {
  None,
  ByteLimit,      // STRING_AGG / GROUP_CONCAT: the target's byte limit and overflow (vertica)
  NullSemantics,  // STRING_AGG / LISTAGG / GROUP_CONCAT: NULL input semantics unverified (hana)
};

// Where the target takes an INTERVAL in a finished tree; the check of the
// pair reports one that stands elsewhere as a value the target lacks.
enum class IntervalValueUse : std::uint8_t {
  Anywhere,        // an interval is a value of its own
  DateArithmetic,  // only in date arithmetic: a value plus or minus it, DATE_ADD's and
                   // DATE_SUB's interval, a window frame's offset (mysql)
  Nowhere,         // no interval at all: the date arithmetic is in date calls (sqlite)
  // A value of its own written INTERVAL 'n' UNIT (or a unit span) with a
  // literal amount, whose months added to a date fail at a month end where
  // the day number has none: the date arithmetic of another dialect's months
  // is in the target's month calls by then, so an interval of months left is
  // a value the source adds as the target does not (oracle).
  UnitLiterals,
};

// The target's own forms of the Vertica array access, slice, boundary
// DATEDIFF and binary literal.
enum class VerticaLowering : std::uint8_t { None, Postgres, DuckDB };

// How TRY_TO_DOUBLE(x) without a format is written.
enum class SafeDoubleForm : std::uint8_t {
  TryToDouble,      // TRY_TO_DOUBLE(x)
  ToFloat64OrNull,  // toFloat64OrNull(x) (clickhouse)
  TryCast,          // TRY_CAST(x AS DOUBLE) (duckdb)
};

// The groups of targets that share one spelling of the Oracle data types.
enum class OracleTypeGroup : std::uint8_t { Oracle, Postgres, MySql, TSql, Other };

// ------------------------------------------------------------ the DDL writers

// How a column's automatic numbering (AUTO_INCREMENT) is written.
enum class AutoIncrementForm : std::uint8_t {
  AutoIncrement,      // AUTO_INCREMENT [START s] [INCREMENT i] [ORDER|NOORDER]
  Autoincrement,      // AUTOINCREMENT [START s] [INCREMENT i] [ORDER|NOORDER]
  IdentityCall,       // IDENTITY[(s, i)]
  GeneratedIdentity,  // GENERATED BY DEFAULT AS IDENTITY [(START WITH s INCREMENT BY i)]
};

// The file-format property: STORED AS, USING or FILE_FORMAT =.
enum class FileFormatForm : std::uint8_t { FileFormat, StoredAs, Using };

// What the file-format property names in a dialect: the format of the
// table's data files, the table access method (PostgreSQL's USING heap),
// the module behind a virtual table (SQLite), or nothing it can write.
enum class FileFormatMeaning : std::uint8_t { None, DataFormat, AccessMethod, TableModule };

// Whose names the CHARACTER SET of a column definition takes: MySQL's
// (utf8mb4, latin1), Teradata's (LATIN, UNICODE), or none the target has.
enum class ColumnCharsetNames : std::uint8_t { None, MySql, Teradata };

// What ENGINE = name chooses: a MySQL storage engine (InnoDB), a Doris or
// StarRocks table kind (OLAP), a ClickHouse table engine (MergeTree).
enum class EngineMeaning : std::uint8_t { None, StorageEngine, OlapEngine, TableEngine };

// What OPTIONS (k = v) after CREATE TABLE sets: BigQuery's table options
// (description, expiration) or a Spark data source's options (path, header).
enum class OptionsMeaning : std::uint8_t { None, TableOptions, DataSourceOptions };

// What the WITH (k = v) pairs of CREATE TABLE set: a Trino connector's table
// properties (format), PostgreSQL storage parameters (fillfactor), T-SQL table
// options (DISTRIBUTION), Snowflake's Iceberg options.
enum class WithPairsMeaning : std::uint8_t {
  None,
  ConnectorProperties,
  StorageParameters,
  TableOptions,
  Iceberg
};

// What PARTITION BY RANGE / LIST (...) with its partitions listed after it
// (PARTITION p VALUES LESS THAN (10), VALUES IN (1, 2)) defines: MySQL's
// partitions of the table, in the forms MySQL, TiDB, Doris and StarRocks read.
enum class ListedPartitionsMeaning : std::uint8_t { None, MySqlPartitions };

// What CLUSTER BY after CREATE TABLE sets: BigQuery's clustering columns,
// written without parentheses, or the clustering keys of Snowflake and
// Databricks tables, CLUSTER BY (a, b), kept as the source's text.
enum class ClusterColumnsMeaning : std::uint8_t { None, BigQueryClustering, ClusteringKeys };

// What DISTSTYLE, DISTKEY and SORTKEY set: how Redshift spreads and sorts
// a table's rows over its nodes.
enum class DistributionMeaning : std::uint8_t { None, RedshiftDistribution };

// What LOCATION 'path' after CREATE TABLE sets: the place of the data files
// an external table reads (Hive, Spark, Databricks); elsewhere a table with
// that clause dropped would hold other rows than the files.
enum class LocationMeaning : std::uint8_t { None, DataFiles };

// What a table property kept as the source's text (CHANGE_TRACKING = TRUE,
// PARTITION BY KEY (...)), a view's row access policy and tags, a stage
// option of ALTER TABLE and ALTER SESSION say: for a target that sets it,
// each read in a dialect of another meaning is reported, not written.
// The table clauses a reader keeps as the source's text (Doris's PARTITION
// BY FOO (...), CHANGE_TRACKING = ...): read with one meaning by the
// dialects of one value, reported for a target of another (None: written).
enum class SourceTextMeaning : std::uint8_t { None, HiveFamily, BigQuery, ClickHouse };

// The clause of table properties in CREATE TABLE.
enum class TablePropertiesForm : std::uint8_t { Options, TblProperties, Properties };

// Which MySQL-style table options CREATE TABLE keeps.
enum class TableOptionsKept : std::uint8_t { None, CommentOnly, All };

// The words in front of a new data type in ALTER COLUMN.
enum class SetTypeWords : std::uint8_t { SetDataType, Type, Bare };

// How ALTER COLUMN ... SET DATA TYPE is framed. Modify redefines the whole
// column (its NOT NULL, DEFAULT, COMMENT and numbering are lost), so a type
// change written that way is reported.
enum class AlterTypeForm : std::uint8_t { Alter, Modify, Change };

// Which CHANGE COLUMN old new type form a target reads: the MySQL family's,
// Hive's (Athena's DDL is Hive's), or none, where a CHANGE COLUMN from
// another dialect is reported.
enum class ChangeColumnForm : std::uint8_t { None, MySql, Hive };

// The table keys that take DEFERRABLE / INITIALLY DEFERRED (their check
// moved to the end of the transaction).
enum class DeferrableKeys : std::uint8_t { All, ForeignOnly, None };

// Whether a target checks its keys (PRIMARY KEY, UNIQUE, FOREIGN KEY), and
// which of ENFORCED and NOT ENFORCED it reads after one.
enum class KeyEnforcement : std::uint8_t {
  Checked,        // every key is checked; neither word is read
  Informational,  // no key is checked; neither word is read
  NotEnforced,    // no key is checked; NOT ENFORCED is read
  Either,         // ENFORCED and NOT ENFORCED are both read
};

// How a run of ADD COLUMN actions is introduced.
enum class AddColumnRun : std::uint8_t {
  Each,          // every action its own ADD [COLUMN]
  Shared,        // one ADD [COLUMN] for a run of added columns
  SharedAdd,     // one ADD for a run (snowflake), whatever the settings say
  ColumnsGroup,  // one ADD COLUMNS (...) list for a run of added columns
  Single,        // one ADD COLUMN a statement: a run of several is reported
};

// What Hive's ADD COLUMNS (...) CASCADE, the columns added to every
// partition's own schema too, is for a target.
enum class AddColumnsCascade : std::uint8_t {
  Reported,  // no form: reported
  Written,   // partitions keep their own schemas: the CASCADE is written
  Implied,   // partitions are read with the table's one schema: a column
             // added is every partition's, and the CASCADE has nothing left
             // to say
};

// Which actions one ALTER TABLE statement may hold.
enum class AlterActionsMix : std::uint8_t {
  Any,      // any actions, in any number
  OneKind,  // several only when all add (columns and constraints, one ADD)
            // or all drop (one DROP); any other action alone (tsql)
  OneEach,  // one action a statement (sqlite)
  OneRun,   // one action a statement, where a run of added columns or of
            // added constraints is one (the ADD writer judges the run), and
            // so is a run of dropped columns written as one list
            // (`dropped_columns_list`)
};

// The constraints ALTER TABLE ... ADD may add: any, only a primary key
// (duckdb), or none (sqlite); another is reported.
enum class AddedConstraints : std::uint8_t { All, PrimaryKeyOnly, None };

// Whether CREATE VIEW ... WITH CHECK OPTION is written: not at all, only
// the plain form, or with CASCADED and LOCAL too.
enum class ViewCheckOption : std::uint8_t { None, Plain, Levels };

// How a computed column without a recognised persistence word is written.
enum class ComputedForm : std::uint8_t { As, GeneratedAlways, YearCast, HanaBare };

// How TiDB table options are written.
enum class TiDbOptionForm : std::uint8_t {
  Unsupported,     // reported as unsupported
  IgnoredComment,  // in an executable comment, noted as ignored (mysql)
  AsRead,          // as read: in an executable comment or plain (tidb)
};

// Where CREATE INDEX names its index method (USING m).
enum class IndexMethodPlace : std::uint8_t {
  BeforeColumns,  // ON t USING m (cols)
  AfterColumns,   // ON t (cols) USING M (mysql)
  None,           // no clause: the target has one kind of index
};

// How CREATE OR REPLACE VIEW is written.
enum class ViewReplaceForm : std::uint8_t {
  AsRead,  // OR REPLACE or OR ALTER as read (generic)
  OrReplace,
  OrAlter,  // CREATE OR ALTER VIEW (tsql)
  None,     // no form: reported, and the view is created (sqlite)
};

// Whether DROP INDEX names the index's table (ON t).
enum class DropIndexTable : std::uint8_t {
  AsRead,
  Required,  // index names are the table's own: one without its table is reported (mysql, tsql)
  LeftOut,   // index names are the schema's: the table is left out (postgresql, sqlite)
};

struct DdlFeatures {
  TiDbOptionForm auto_random_options = TiDbOptionForm::Unsupported;
  // Session-scoped tables exist (CREATE TEMPORARY TABLE or the like).
  bool temporary_tables = true;
  // A temporary table can be made of a query's rows (CREATE TEMPORARY
  // TABLE ... AS SELECT); elsewhere that table is reported.
  bool temporary_tables_of_queries = true;
  std::string_view temporary_keyword = "TEMPORARY";
  // A temporary table is a table whose name starts so (T-SQL's #t), with no
  // word before TABLE.
  std::string_view temporary_name_prefix;
  // A temporary table's rows are deleted at each COMMIT unless it says ON
  // COMMIT PRESERVE ROWS (Oracle); elsewhere they last for the session. A
  // table read without ON COMMIT is given the source's rule where the two
  // differ: written where the target reads ON COMMIT ... ROWS
  // (`on_commit_rows`), reported elsewhere.
  bool temporary_rows_to_commit = false;
  bool on_commit_rows = false;
  // A temporary table read here without ON COMMIT has a rule for its rows'
  // life; generic SQL names none, and its tables are given the target's.
  bool temporary_rows_rule_read = true;
  // UNLOGGED tables (no write-ahead log) exist; elsewhere the word is
  // reported and left out (the table holds the same rows).
  bool unlogged_tables = false;
  // A key's CLUSTERED or NONCLUSTERED (the layout of its index) is written;
  // elsewhere it is left out with a note (it changes no row).
  bool clustered_keys = false;
  // The Teradata table kinds SET, MULTISET and VOLATILE are written.
  bool set_multiset_volatile_table_kinds = false;
  // The TRANSIENT modifier is written.
  bool transient_tables = false;
  // DYNAMIC tables (kept refreshed from their query) exist.
  bool dynamic_tables = false;
  // ICEBERG tables (a table of Iceberg files in a named external volume)
  // exist as CREATE ICEBERG TABLE.
  bool iceberg_tables = false;
  // CREATE TABLE ... AS SELECT becomes SELECT * INTO t FROM (...) AS temp.
  bool select_into_ctas = false;
  // A single-column unnamed PRIMARY KEY goes into its column's definition.
  bool inline_primary_key = false;
  // A temporary table without a query ends with USING PARQUET.
  bool temporary_using_parquet = false;
  // PARTITION BY instead of PARTITIONED BY for partition columns.
  bool partition_by_word = false;
  // PARTITION BY is read only with a partitioning method (HANA's HASH,
  // RANGE and ROUNDROBIN): a bare list of partition expressions is refused.
  bool partition_list_without_method_refused = false;
  // COLLATE is read only after an ORDER BY key, with a locale's name as a
  // string (ClickHouse's): a collation read in another dialect is refused.
  bool collation_of_other_dialects_refused = false;
  // How listed range and list partitions are spelled: the open upper bound
  // in parentheses, VALUES LESS THAN (MAXVALUE); the words before a list
  // partition's values (Oracle's VALUES (1, 2)); and whether a partition key
  // must be a column, an expression key such as YEAR(d) being reported.
  bool maxvalue_bound_in_parentheses = false;
  std::string_view list_partition_values = "VALUES IN";
  bool partition_keys_columns_only = false;
  // CREATE TABLE writes its ROLLUP property.
  bool rollup_property = false;
  TablePropertiesForm table_properties = TablePropertiesForm::Options;
  TableOptionsKept table_options = TableOptionsKept::None;
  // LIKE alone (no other constraint) keeps its parentheses.
  bool like_in_parentheses = false;

  AutoIncrementForm auto_increment = AutoIncrementForm::AutoIncrement;
  // A GENERATED ... AS IDENTITY constraint is written IDENTITY(s, i).
  bool identity_as_call = false;
  // A GENERATED ... AS IDENTITY constraint node is written AUTOINCREMENT.
  bool identity_node_as_autoincrement = false;
  // SERIAL types become INT and an identity (or NOT NULL) tail.
  bool serial_as_identity = false;
  bool serial_as_not_null = false;
  // SERIAL names a numbering column of its own (BIGINT UNSIGNED NOT NULL
  // AUTO_INCREMENT UNIQUE), which holds every value of SMALLSERIAL and
  // BIGSERIAL too: those are written SERIAL.
  bool serial_word_only = false;
  // UNSIGNED integer types as UTINYINT, USMALLINT, UINTEGER, UBIGINT.
  bool unsigned_integer_types = false;
  // UNSIGNED (and ZEROFILL, which implies it) is no word of a column here:
  // an unsigned integer column is of the signed type that holds all its
  // values (INT UNSIGNED as BIGINT).
  bool unsigned_columns_widened = false;
  // A numbering column is the table's INTEGER PRIMARY KEY: AUTOINCREMENT
  // follows PRIMARY KEY, the column's integer type is written INTEGER, a
  // SERIAL column is such a key, and a numbering column that is not the
  // table's one-column primary key is reported.
  bool autoincrement_integer_key = false;
  // In the recorded order: the numbering clause and PRIMARY KEY are left out.
  bool drops_auto_increment = false;
  bool drops_column_primary_key = false;
  // In the recorded order: the numbering clause becomes NOT NULL.
  bool auto_increment_as_not_null = false;
  // A computed column is written without the column's type.
  bool computed_column_keeps_type = true;
  ComputedForm computed_form = ComputedForm::As;
  // A STORED or VIRTUAL generated column is written AS (expr), PERSISTED
  // when stored: the target reads no GENERATED ALWAYS AS column.
  bool generated_as_persisted = false;
  // GENERATED ALWAYS AS (expr) keeps its STORED or VIRTUAL; where not, the
  // target computes every generated column one way, and the column holds
  // the same values either way.
  bool generated_persistence_words = true;
  // The key and check constraints the target reads in a table's definition,
  // on a column or of the table, and in the constraint ALTER TABLE adds;
  // another is reported by its name. A NOT NULL's own CONSTRAINT name is
  // dropped with a note where the target names no NOT NULL (the column
  // holds the same rows).
  struct ConstraintsRead {
    bool primary_key = true;
    bool unique = true;
    bool foreign_key = true;
    bool check = true;        // in CREATE TABLE
    bool check_added = true;  // by ALTER TABLE ... ADD
    bool named_not_null = true;
  };
  ConstraintsRead constraints_read;
  // Primary and foreign keys are informational only, written NOT ENFORCED;
  // a foreign key's referential actions are reported and left out (the
  // target changes no row for them).
  bool keys_not_enforced = false;
  // A foreign key's ON DELETE / ON UPDATE action is written; where not (and
  // where keys are not enforced), it is reported and left out.
  bool referential_actions = true;
  // A key the target cannot defer is written without its DEFERRABLE and
  // INITIALLY DEFERRED, reported; NOT DEFERRABLE and INITIALLY IMMEDIATE,
  // how every key is checked there, are left out.
  DeferrableKeys deferrable_keys = DeferrableKeys::All;
  // A CHECK and a NOT NULL take DEFERRABLE and INITIALLY DEFERRED. Where
  // not, those are reported and left out (the target checks at once), and
  // NOT DEFERRABLE and INITIALLY IMMEDIATE, which say so, are left out.
  bool deferrable_checks = false;
  // A key's ENFORCED or NOT ENFORCED is written where the target reads the
  // word. Elsewhere a word that says what the target does anyway is left
  // out; one that says otherwise is reported (a key the source does not
  // check would refuse rows there, one it checks would let rows through).
  KeyEnforcement key_enforcement = KeyEnforcement::Checked;
  // A CHECK takes ENFORCED / NOT ENFORCED. Where not, a NOT ENFORCED check,
  // which the target would enforce, is reported and written without the
  // words; ENFORCED, how the target checks anyway, is left out.
  bool check_enforcement = false;
  // A key or NOT NULL takes ON CONFLICT and its resolution. Where not,
  // ABORT (what a failed constraint does there too) is left out and any
  // other resolution is reported.
  bool conflict_resolutions = false;
  std::string_view encode_keyword = "ENCODE";
  // COLLATE name instead of COLLATE=name as a table property.
  bool collate_property_with_space = false;
  bool not_for_replication = false;
  // Column types are written without ClickHouse's Nullable wrapping.
  bool bare_column_types = false;

  SetTypeWords set_type_words = SetTypeWords::SetDataType;
  AlterTypeForm alter_type_form = AlterTypeForm::Alter;
  ChangeColumnForm change_column_form = ChangeColumnForm::None;
  AddColumnRun add_column_run = AddColumnRun::Each;
  AddColumnsCascade add_columns_cascade = AddColumnsCascade::Reported;
  // A run of added constraints shares one ADD (ADD CONSTRAINT a ...,
  // CONSTRAINT b ...); elsewhere every added constraint takes its own ADD,
  // which is the only form those targets read.
  bool shared_add_constraint = false;
  // One ALTER TABLE adds one constraint: a second added in the same
  // statement is reported.
  bool one_added_constraint = false;
  // Several actions in one ALTER TABLE.
  AlterActionsMix alter_actions_mix = AlterActionsMix::Any;
  // The changes ALTER TABLE ... ALTER COLUMN makes here; another is
  // reported (sqlite changes no column; mysql sets nullability only by
  // MODIFY with the whole column, which a statement of its own does not
  // know; tsql by ALTER COLUMN with the column's type; hive changes a
  // column only by CHANGE COLUMN with its type; trino drops NOT NULL only).
  struct ColumnChanges {
    bool set_type = true;
    bool set_default = true;
    bool drop_default = true;  // tsql drops a default by its constraint's name
    bool set_not_null = true;
    bool drop_not_null = true;
  };
  ColumnChanges column_changes;
  // SET DEFAULT v is written ADD DEFAULT v FOR c, the default constraint
  // of the column.
  bool default_added_for_column = false;
  // ALTER TABLE ... DROP CONSTRAINT can be written.
  bool drop_constraint = true;
  // ALTER TABLE ... DROP COLUMN and RENAME COLUMN can be written; elsewhere
  // each is reported (hive drops a column only by REPLACE COLUMNS, and
  // renames one only by CHANGE COLUMN, each with column types the statement
  // does not know).
  bool drop_column = true;
  bool rename_column = true;
  // DROP COLUMN takes CASCADE (its dependants dropped with it); where not,
  // it is reported.
  bool drop_column_cascade = true;
  // What a column added by ALTER TABLE takes besides its type, where the
  // target reads less there than in CREATE TABLE; another is reported.
  struct AddedColumnTakes {
    bool keys = true;  // PRIMARY KEY, UNIQUE, REFERENCES, CHECK
    bool not_null = true;
    bool default_value = true;
  };
  AddedColumnTakes added_column_takes;
  // A run of dropped columns (same IF EXISTS, no CASCADE) is written as one
  // DROP COLUMNS [IF EXISTS] (a, b).
  bool dropped_columns_list = false;
  // ALTER TABLE IF EXISTS t; elsewhere IF EXISTS is reported and left out
  // (a missing table is an error).
  bool alter_table_if_exists = true;
  AddedConstraints added_constraints = AddedConstraints::All;
  // A type change's USING expression (the new value of each row) is
  // written; elsewhere it is reported, the target converting by its cast.
  bool alter_type_using = false;
  // A table or column is renamed by EXEC sp_rename, a statement of its own.
  bool rename_by_procedure = false;
  // ON COMMIT DROP of a temporary table can be written.
  bool on_commit_drop = false;
  // TABLESPACE name after the body of CREATE TABLE. Elsewhere the storage
  // place is left out: it changes no row.
  bool tablespace_clause = false;
  // WITHOUT ROWID and STRICT after the body of CREATE TABLE. Elsewhere
  // WITHOUT ROWID (a storage choice) is left out and STRICT (which values
  // a column takes) is reported.
  bool rowid_table_options = false;
  ViewCheckOption view_check_option = ViewCheckOption::None;
  // RENAME instead of RENAME TO; the new name without schema and catalog;
  // SET PROPERTIES k = v instead of SET k=v.
  bool rename_without_to = false;
  // RENAME TO takes the new name alone: the table stays in its schema, and
  // a rename into another schema is reported.
  bool rename_to_bare_name = false;
  bool set_properties_word = false;
  // ALTER TABLE ... MODIFY COLUMN can be written.
  bool modify_column = false;
  // An added or changed column's place (FIRST, AFTER c), ClickHouse's ON
  // CLUSTER (ClickHouse's own, and kept without a target), and IF NOT
  // EXISTS on an added column are no words here: each is reported and left
  // out (the column goes last; the statement runs on this server; an
  // existing column is an error).
  bool column_place_refused = false;
  bool on_cluster_refused = true;
  bool add_column_if_not_exists_refused = false;
  // The target's own reader takes IF NOT EXISTS on an added column though
  // its engine refuses it (MySQL's reader takes MariaDB's): a tree read in
  // the target's dialect, or written with no read dialect, keeps it.
  bool add_column_if_not_exists_read = false;
  // DROP TABLE t SYNC: the drop waits for the data to be removed
  // (ClickHouse); a drop elsewhere is done when the statement ends.
  bool drop_sync = false;
  // CREATE TABLE t (...) AS NODE / AS EDGE: graph tables (T-SQL's).
  bool graph_tables = false;
  // The table modifier of ALTER TABLE is written.
  bool alter_table_modifier = true;
  // INDEX in place of KEY for an index constraint written KEY.
  bool index_for_key = false;
  // A key's name stands after its word (UNIQUE u (a), PRIMARY KEY p (a)),
  // and a key takes an index method (USING BTREE). Elsewhere a key is named
  // by its CONSTRAINT name, a unique index of plain columns is a UNIQUE
  // constraint, and an index method is left out with a note (it changes no
  // row).
  bool key_name_after_word = false;
  // A table's definition holds its indexes (KEY, INDEX, FULLTEXT, SPATIAL),
  // and ClickHouse's skipping indexes (INDEX i expr TYPE t). Elsewhere such
  // an index is left out with a note: it changes no row, and the target
  // makes it with a statement of its own.
  bool table_indexes = false;
  bool skipping_indexes = false;
  bool timeseries_columns = false;
  // A PROJECTION whose body is kept as text starting INDEX is written bare.
  bool projection_index_body = false;
  // CREATE INDEX ... ON TABLE t.
  bool index_on_table = false;
  // CREATE INDEX as the target reads it: where its method goes and the
  // methods it names (lower case, space-separated; empty: any); with no
  // place, the one kind of index it has. A method it does not name is
  // reported and left out (its default "btree" where that is what every
  // index is). An expression key in its own parentheses, ((LOWER(a))).
  IndexMethodPlace index_method_place = IndexMethodPlace::BeforeColumns;
  std::string_view index_methods;
  std::string_view index_default_method;
  bool index_expressions_parenthesized = false;
  // The clauses of CREATE INDEX the target reads; another is reported and
  // left out (the index then holds every row, no covered columns, the
  // default order of nulls).
  struct IndexClausesRead {
    bool where = true;
    bool include = true;
    bool concurrently = true;
    bool storage_options = true;
    bool nulls_order = true;
    bool if_not_exists = true;
  };
  IndexClausesRead index_clauses_read;
  DropIndexTable drop_index_table = DropIndexTable::AsRead;
  bool drop_index_if_exists = true;
  ViewReplaceForm view_replace = ViewReplaceForm::OrReplace;
  // CREATE TABLE and CREATE SCHEMA take IF NOT EXISTS; where not, it is
  // reported and left out (an existing one is an error).
  bool create_if_not_exists = true;
  // DROP TABLE and DROP SCHEMA take CASCADE and RESTRICT; where not,
  // CASCADE is reported (the dependants stay, and the drop fails) and
  // RESTRICT, the target's only way, is left out.
  bool drop_cascade = true;
  // DROP SCHEMA drops what the schema holds always (mysql's DROP
  // DATABASE): CASCADE is left out.
  bool schema_drop_takes_contents = false;

  // DROP TABLE guarded by IF NOT OBJECT_ID(...) IS NULL.
  bool guarded_drop = false;
  FileFormatForm file_format = FileFormatForm::FileFormat;
  // The table's format (USING fmt) is written before its other clauses and
  // its COMMENT: the target's grammar reads it right after the columns.
  bool file_format_first = false;
  // A property read with another meaning than the target's is reported,
  // not written: USING delta names no access method.
  FileFormatMeaning file_format_meaning = FileFormatMeaning::None;
  // A column's CHARACTER SET read with other names than the target's is
  // left out, as a CHAR CHARACTER SET cast becomes the plain text type.
  ColumnCharsetNames column_charset_names = ColumnCharsetNames::None;
  // Table properties read with another meaning than the target's, or that
  // the target lacks, are reported, not written (as the file format).
  EngineMeaning engine_meaning = EngineMeaning::None;
  OptionsMeaning options_meaning = OptionsMeaning::None;
  WithPairsMeaning with_pairs_meaning = WithPairsMeaning::None;
  ListedPartitionsMeaning listed_partitions_meaning = ListedPartitionsMeaning::None;
  ClusterColumnsMeaning cluster_columns_meaning = ClusterColumnsMeaning::None;
  DistributionMeaning distribution_meaning = DistributionMeaning::None;
  LocationMeaning location_meaning = LocationMeaning::None;
  // A column's COMMENT 'text' is written in its definition; where not, it is
  // left out with a note (it changes no row).
  bool column_comments = true;
  // A column's ON UPDATE value (set on each change of the row) is written;
  // where not, it is reported and left out: the target would need a
  // trigger.
  bool column_on_update = false;
  // A column's DEFAULT or numbering clause comes before its constraints (NOT
  // NULL, keys, CHECK, REFERENCES); where not, the source's order is kept.
  bool default_before_constraints = false;
  // A column's DEFAULT is bare only as a literal, or as the current time of a
  // DATETIME or TIMESTAMP column, written at the column's fractional
  // precision (which the two must share); any other value, and every value
  // of a TEXT, BLOB or JSON column, is an expression in parentheses.
  bool expression_defaults_parenthesized = false;
  // A column's DEFAULT may step a sequence named by a text (NEXTVAL('s'));
  // where not, it is reported (MySQL has no sequences, and MariaDB's
  // NEXTVAL takes the sequence's name).
  bool text_named_sequence_defaults = true;
  // A column's own REFERENCES is read and ignored (no key is made): it is
  // written as the table's FOREIGN KEY (column) REFERENCES ... instead.
  bool column_references_ignored = false;
  // A column's explicit NULL (it may hold nulls) is written; where not, the
  // column is left as it is, nullable anyway.
  bool null_constraint_written = true;
  SourceTextMeaning source_text_meaning = SourceTextMeaning::None;
  // TRUNCATE keeps the descendant marker * after a table. Elsewhere it says
  // the default: the target's tables have no descendants, or its TRUNCATE
  // empties them anyway (PostgreSQL's).
  bool truncate_star = false;
  // ON CONFLICT / ON DUPLICATE KEY UPDATE is written at all.
  bool on_conflict = true;
  // The HANA UPSERT statement can be written.
  bool upsert_statement = false;
  // SUBTYPE / SUBTYPE_DIFF / CANONICAL of a range type in lower case.
  bool lowercase_range_words = false;
  // DECLARE items: INT widened to INTEGER, AS kept before the type,
  // DEFAULT instead of = before the default value.
  bool declare_int_as_integer = false;
  bool declare_type_keeps_as = true;
  bool declare_default_keyword = false;
  // USE x is written DATABASE x.
  bool use_as_database = false;
  // QUERY_BAND = ... is a SET statement (SET QUERY_BAND = ...).
  bool query_band_set_word = false;
  // ENGINE=value without spaces around the equals sign.
  bool engine_equals_without_spaces = false;
  // A described query is written EXPLAIN: the target has no DESCRIBE.
  bool describe_query_as_explain = false;
  // The words before a query whose plan is shown.
  std::string_view explain_query_words = "EXPLAIN";
  // A CTE keeps its column list.
  bool cte_columns = true;
  // A CTE not written name-first is `expression AS name` (clickhouse).
  bool cte_expression_form = false;
  // A table modifier that says TEMPORARY stands for the keyword.
  bool temporary_word_as_written = false;
  // WITH options of an ICEBERG or DYNAMIC table are written bare.
  bool iceberg_options_bare = false;
  // Pretty output: each table option on its own line.
  bool table_options_on_lines = false;
  // The ClickHouse CREATE TABLE forms: CLONE AS with a column list, the
  // COMMENT property held after the query.
  bool clone_as_and_trailing_comment = false;
  // The table options after the table name (", NO FALLBACK") and the
  // PRIMARY / AMP index clauses of the table's definition.
  bool primary_indexes_and_post_name_options = false;
  // The LOCKING request modifier in front of a query (LOCKING ROW FOR
  // ACCESS SELECT ...).
  bool locking_modifier = false;
  // DROP TABLE names several tables; elsewhere each is dropped by a
  // statement of its own, in the order named.
  bool drop_several_tables = true;
  // TRUNCATE names several tables and takes the clauses that say the
  // defaults (a star, CONTINUE IDENTITY, RESTRICT). Elsewhere each table is
  // emptied by a statement of its own, in the order named, and the defaults
  // go without saying.
  bool truncate_several_tables = true;
};

// -------------------------------------------------------- the typed functions

// How the day-of-week and day-of-year date parts are spelt as units.
enum class DatePartDayNames : std::uint8_t {
  Short,        // DOW, DOY
  Long,         // DAYOFWEEK, DAYOFYEAR (snowflake, duckdb)
  TsqlWeekday,  // WEEKDAY, DOY (tsql, fabric)
  // No day units in EXTRACT (mysql, hive): DOW as DAYOFWEEK(x) - 1, which
  // counts from Sunday = 1, ISODOW as (DAYOFWEEK(x) + 5) % 7 + 1, and DOY as
  // DAYOFYEAR(x).
  DayCalls,
  // EXTRACT's DAYOFWEEK counts from Sunday = 1 (bigquery): DOW as
  // EXTRACT(DAYOFWEEK FROM x) - 1, ISODOW as MOD(EXTRACT(DAYOFWEEK FROM x)
  // + 5, 7) + 1, DOY as DAYOFYEAR.
  SundayOne,
};

// A day of the week written as a call of the target's own:
// `(call(x) + shift) % modulo + offset`, a modulo of 0 leaving the call's
// count as it is (and taking no shift); an empty call leaves the day to the
// other forms.
struct DayCount {
  std::string_view call;
  std::int8_t modulo = 0;
  std::int8_t offset = 0;
  std::int8_t shift = 0;
};

// How a target counts the three days of the week from its own calls: from
// Sunday = 1 (DAYOFWEEK's count), from Sunday = 0 (EXTRACT's DOW) and from
// Monday = 1 to Sunday = 7 (ISODOW).
struct DayOfWeekCounts {
  DayCount sunday_one;
  DayCount sunday_zero;
  DayCount iso;
};

// How the epoch seconds of a time (a double with its fraction) are written.
enum class TimeToUnixForm : std::uint8_t {
  Call,                  // the dialect's time_to_unix_name call
  SqliteStrftime,        // strftime('%s', x) + strftime('%f', x) - strftime('%S', x)
  TsqlDatediffMicros,    // DATEDIFF_BIG(MICROSECOND, '1970-01-01', x) / 1000000.0
  UnixMicros,            // UNIX_MICROS(x) / 1000000 (bigquery)
  OracleDateDifference,  // (CAST(x AS DATE) - DATE '1970-01-01') * 86400: whole seconds
};

// How RAND() (a fraction in [0, 1)) is written.
enum class RandFractionForm : std::uint8_t {
  Call,           // the dialect's rand_name call
  ScaledInteger,  // RANDOM() draws a 64-bit integer: scaled into [0, 1) (sqlite)
  Uniform,        // RANDOM() draws a 64-bit integer: UNIFORM(CAST(0 AS FLOAT), CAST(1 AS FLOAT), RANDOM())
                  // (snowflake)
};

// How a substring search (StrPosition) is spelt.
enum class StrPositionForm : std::uint8_t {
  Strpos,        // STRPOS(x, s[, start][, occurrence])
  Locate,        // LOCATE(s, x[, start])
  Instr,         // INSTR(x, s[, start][, occurrence]), start 1 when only the occurrence is given
  PositionIn,    // POSITION(s IN x)
  Charindex,     // CHARINDEX(s, x[, start])
  PositionCall,  // POSITION(x, s[, start][, occurrence]) (clickhouse)
};

struct TypedFunctionFeatures {
  DatePartDayNames date_part_day_names = DatePartDayNames::Short;
  // The days of the week counted from the target's own calls (trino,
  // clickhouse, spark, snowflake); null where the other forms write them.
  const DayOfWeekCounts* day_of_week_counts = nullptr;
  // No call or EXTRACT part of the target is known to count the days of the
  // week: DAYOFWEEK and EXTRACT's DOW and ISODOW are reported, written as
  // read (exasol, drill, druid, tableau, solr).
  bool day_of_week_reported = false;
  // The unit inside EXTRACT in lower case (the Hive family).
  bool extract_lowercase_units = false;
  // DATEDIFF(start, end) without a unit: the start of the difference first
  // (snowflake, whose DATEDIFF always takes the start first).
  bool date_diff_start_first = false;
  // LAST_DAY(x, WEEK(day)) loses the day: only WEEK can be written (bigquery).
  bool last_day_week_without_day = false;
  // The name of APPROX_DISTINCT(x).
  std::string_view approx_distinct_name = "APPROX_DISTINCT";
  // APPROX_DISTINCT(x) as APPROXIMATE COUNT(DISTINCT x) (redshift).
  bool approximate_count_keyword = false;
  // Approximate distinct counts as APPROXIMATE_COUNT_DISTINCT, a filter
  // folded into a CASE argument (vertica).
  bool approximate_count_distinct_call = false;
  // No approximate distinct count at all (postgres, mysql, sqlite): one is
  // reported rather than written as a call the target lacks.
  bool approx_distinct_missing = false;
  // MOD(a, b) as a % b.
  bool mod_function_as_operator = false;
  // ATAN(y, x) is read as the two-argument arc tangent, so a call written so
  // keeps its name (elsewhere ATAN takes one argument: ATAN2 is written).
  bool atan_of_two_arguments = false;
  // POWER(a, b) as a ** b (teradata).
  bool power_operator = false;
  // SAFE_ADD / SAFE_SUBTRACT / SAFE_MULTIPLY named TRY_... (spark, databricks).
  bool safe_arithmetic_try_names = false;
  // x[i] and x[a:b] cannot be written: index bases and bounds differ (vertica).
  bool subscript_refused = false;
  // f(x)[i] is refused: the call is parenthesised, (f(x))[i] (postgresql).
  bool call_takes_no_subscript = false;
  // SYSDATE is written as such (else as CURRENT_TIMESTAMP).
  bool sysdate_keyword = false;
  // CURRENT_TIMESTAMP standing for SYSDATE takes "()".
  bool sysdate_timestamp_parens = false;
  StrPositionForm str_position = StrPositionForm::Strpos;
  // A variant path extraction as x:path (databricks; else GET_PATH(x, path)).
  bool variant_extract_colon_path = false;
};

// ------------------------------------------- the value, series and array forms

// What CURRENT_TIMESTAMP that stands for SYSDATE becomes.
enum class SysdateTimestampForm : std::uint8_t {
  CurrentTimestamp,  // the flag is ignored: CURRENT_TIMESTAMP
  SysdateCall,       // SYSDATE() (snowflake)
  SysdateKeyword,    // SYSDATE (redshift, oracle)
  GetdateCall,       // GETDATE() (vertica)
};

// How a timestamp-or-date-string becomes a date without a format.
enum class TsOrDsToDateForm : std::uint8_t {
  Cast,               // CAST(x AS DATE)
  DateCall,           // DATE(x)
  ToDateCall,         // TO_DATE(x)
  TimestampThenDate,  // CAST(CAST(x AS TIMESTAMP) AS DATE)
  NullableDateCast,   // CAST(x AS Nullable(DATE)) (clickhouse)
};

// How it becomes a date with a %-format.
enum class TsOrDsToDateFormatted : std::uint8_t {
  CastOfStrToTime,  // CAST(<string-to-time> AS DATE)
  StrToTime,        // the string-to-time conversion alone (mysql, starrocks)
  TemplateFormat,   // TO_DATE(x, 'yyyy-mm-DD') (snowflake)
  TokenFormat,      // TO_DATE(x, 'yyyy-MM-dd') (spark)
  UnixTimestampOf,  // TO_DATE(FROM_UNIXTIME(UNIX_TIMESTAMP(x, 'yyyy-MM-dd'))) (hive: one-argument TO_DATE)
};

// The brackets of an array constructor read with brackets.
enum class ArrayBracketForm : std::uint8_t {
  Bare,           // [1, 2]
  ArrayBrackets,  // ARRAY[1, 2]
  ArrayParens,    // ARRAY(1, 2)
};

struct ValueFormFeatures {
  // CURRENT_TIME without a precision takes "()" (mysql, singlestore, tidb).
  bool current_time_parens = false;
  // CURRENT_TIMESTAMP without a precision takes "()".
  bool current_timestamp_parens = false;
  SysdateTimestampForm sysdate_timestamp = SysdateTimestampForm::CurrentTimestamp;
  // DATE(x) and TIMESTAMP(x) as TO_DATE(x) and TO_TIMESTAMP(x) (exasol).
  bool date_constructors_as_conversions = false;
  // UTC_TIMESTAMP as CURRENT_TIMESTAMP('UTC') (clickhouse).
  bool utc_timestamp_as_current_timestamp = false;
  // The name of the conversion of a time to epoch seconds.
  std::string_view time_to_unix_name = "TIME_TO_UNIX";
  TimeToUnixForm time_to_unix_form = TimeToUnixForm::Call;
  // UNIX_TIMESTAMP() as UNIX_TIMESTAMP(CURRENT_TIMESTAMP()) (the Hive family).
  bool unix_timestamp_of_current = false;
  // TIME_STR_TO_DATE(x) as TO_DATE(x) (hive).
  bool time_str_to_date_as_to_date = false;
  TsOrDsToDateForm ts_or_ds_to_date = TsOrDsToDateForm::Cast;
  TsOrDsToDateFormatted ts_or_ds_to_date_formatted = TsOrDsToDateFormatted::CastOfStrToTime;
  // A written format is kept even where it spells the plain date: the
  // Hive family's pattern parse is strict where the plain conversion is
  // lenient (TO_DATE('2024-1-2 x') has a date, its pattern parse none).
  bool ts_or_ds_to_date_keeps_format = false;
  // CURRENT_USER without an argument takes "()".
  bool current_user_parens = false;
  // CURRENT_SCHEMAS never takes an argument (snowflake).
  bool current_schemas_without_argument = false;
  // GENERATE_SERIES is spelt SEQUENCE.
  bool generate_series_as_sequence = false;
  // A sequence step of whole weeks is written as a multiple of seven days
  // (the Trino family: no week interval in sequences).
  bool sequence_week_step_as_days = false;
  // An end-exclusive series is RANGE(...) (duckdb); elsewhere it is refused.
  bool exclusive_series_as_range = false;
  // No call writes a series as an array (T-SQL's and Redshift's
  // GENERATE_SERIES are row sources of numbers, the others have none): the
  // series is reported, not copied.
  bool series_reported = false;
  ArrayBracketForm array_bracket_form = ArrayBracketForm::Bare;
  // ARRAY(...) for a constructor read without brackets (the Hive family).
  bool array_constructor_parens = false;
  // ARRAY(SELECT ...) keeps its parentheses (bigquery).
  bool array_of_query_parens = false;
  // EUCLIDEAN_DISTANCE(a, b) as a <-> b (postgresql, redshift).
  bool euclidean_distance_operator = false;
  // COSINE_DISTANCE(a, b) as a <=> b (postgresql).
  bool cosine_distance_operator = false;
};

// ------------------------------------------------------------------- the row

struct GeneratorFeatures {
  // The quoting of names and string literals (core/) and the checks the dispatch makes before any writer
  // (dispatch/); edited in core/features.cpp.
  StringEscapes string_escapes = StringEscapes::Standard;
  // Used instead of `string_escapes` and the identifier quotes while the
  // generator writes Hive syntax (athena only).
  bool ddl_syntax_switches_quoting = false;
  NameEscapes name_escapes = NameEscapes::Doubled;
  bool lowercase_identifiers = false;
  bool always_quote_identifiers = false;
  // The reader takes a name with a dash inside bare (BigQuery's project
  // names); elsewhere such a name is quoted, a bare dash being a minus.
  bool bare_dashed_names = false;
  // Names that read as malformed hexadecimal numbers (0xZZ) are quoted.
  bool quote_hex_like_names = false;
  // The case the target folds a bare name to, where it folds one and a
  // quoted name keeps its case: a name read bare that is written quoted
  // for being a word the target reserves is written in that case, so that
  // it names the object the bare name named there.
  BareNameFold bare_name_fold = BareNameFold::None;
  // The word that, before a dot, names an alias of the query's own select
  // list (Exasol's LOCAL.total): an unquoted column qualifier of that name
  // is that prefix, not a table, and is written bare though reserved.
  std::string_view select_alias_prefix;
  // The words written quoted because the target reserves them (lower case);
  // none for the targets that quote no reserved word.
  const ReservedWords* reserved_words = nullptr;
  // STRING_AGG / GROUP_CONCAT (and for HANA LISTAGG) refused before anything is
  // written: Vertica's byte limit and overflow behaviour, HANA's NULL input
  // semantics.
  StringAggregationRefusal string_aggregation_refusal = StringAggregationRefusal::None;
  // What a target with the constructs of a HANA tree writes as read (the
  // others map or refuse them): numeric casts checked against the range of
  // the target type,
  bool numeric_casts_range_checked = false;
  // data types kept as read (no remapping to other type names),
  bool data_types_written_as_read = false;
  // regular-expression options and a function's ON ERROR clause,
  bool regexp_options_and_error_clauses = false;
  // calculation-view PLACEHOLDER parameters,
  bool calculation_view_parameters = false;
  // storage properties of a table,
  bool storage_properties_written = false;
  // the SELECT extensions (FOR, WITH HINT, TOTAL ROWCOUNT, ...) checked
  // before writing,
  bool select_extensions_written = false;
  // the scope modifiers of CREATE TABLE (LOCAL / GLOBAL TEMPORARY, COLUMN / ROW),
  bool table_scope_modifiers_written = false;
  // functions and aggregates kept as read (not mapped to other calls),
  bool source_function_mapping_skipped = false;
  // and no DATEADD, DATE_DIFF, STRFTIME, DATE_FORMAT ... of other dialects.
  bool foreign_date_calls_refused = false;
  // The node kinds refused before anything is written, each reported as its
  // kind's key followed by `refused_kinds_reason`.
  KindSet refused_kinds = {};
  std::string_view refused_kinds_reason = {};
  // What the checks of a pair refuse, note or choose for this target, by
  // what the target lacks or means otherwise (passes/, entries/):
  // the pgvector distance operators (<=>, <~>) of a source that reads them,
  bool pgvector_distance_operators_refused = false;
  // statement-start timestamps (GETDATE, SYSDATE, ...) of a source whose
  // constructs have no verified meaning elsewhere,
  bool statement_start_timestamps_unverified = false;
  // constructs of other dialects whose meaning the target does not keep:
  // safe casts (constant cast failures stay errors), string aggregation
  // (a byte limit and its overflow), array subscripts and slices (index
  // bounds), narrowing numeric casts and another reader's TIMESTAMPDIFF,
  bool foreign_construct_semantics_refused = false;
  // row locks other than a plain FOR UPDATE [OF tables],
  bool plain_for_update_only = false;
  // the format-model conversions of a source that reads them
  // (`ParserFeatures::format_model_conversions`),
  bool format_model_conversions_refused = false;
  // UNISTR of a PostgreSQL-family source,
  bool unistr_refused = false;
  // and the NULL key of DISTINCT ON placed first for the sources that mark
  // it (`ParserFeatures::distinct_on_null_key_first`).
  bool distinct_on_null_key_first_when_marked = false;
  // Where an INTERVAL may stand (`IntervalValueUse`); elsewhere it is
  // reported.
  IntervalValueUse interval_values = IntervalValueUse::Anywhere;
  // An EXPLODE of a tree read in this same dialect keeps its meaning.
  bool own_explode_kept = false;
  // Constructs of other dialects the target has (or lacks), which the check
  // of what it supports reports where it has none: recursive CTEs, DISTINCT
  // ON, UNNEST, EXPLODE and ARRAY_AGG.
  bool recursive_ctes_missing = false;
  // No LATERAL join or derived table: the reader of this dialect's SQL has
  // none (MariaDB, which reads the MySQL row's SQL, lacks what MySQL 8 has).
  bool lateral_missing = false;
  bool distinct_on_written = false;
  bool unnest_written = false;
  bool explode_written = false;
  bool array_agg_missing = false;
  // Forms of other dialects the target has none of, which the same check
  // reports: LATERAL, JOIN USING, NATURAL JOIN, a column alias list on a
  // table or a join, and an aggregate argument holding t.* or a subquery;
  bool join_and_argument_forms_missing = false;
  // STRING_AGG with DISTINCT, NTH_VALUE, GROUPS, value-offset RANGE and
  // EXCLUDE frames, regular-expression predicates, ANY over a value list,
  // row-value comparisons, FETCH WITH TIES, OVERLAPS and DATE_BIN (looked
  // for where ARRAY_AGG is missing too);
  bool predicate_and_frame_forms_missing = false;
  // a TO_CHAR with a date-time model that the rewrites left;
  bool to_char_missing = false;
  // the window and ordered-set aggregate forms of `passes/target/window_diagnostics.h`;
  bool window_and_ordered_set_forms_missing = false;
  // and most of the constructs of a source that reads them
  // (`ParserFeatures::postgresql_family_constructs`: row and composite
  // values, arrays, its text, bytea and other named functions, the "C" and
  // "POSIX" collations, UNKNOWN casts), of which any other target lacks
  // only a few.
  bool postgresql_family_constructs_missing = false;
  // The target writes those constructs as they are: none is looked for.
  bool postgresql_family_constructs_written = false;
  // NULLS FIRST cannot be written (a key's NULLs are put first by an extra
  // key); descending keys put their NULLs first as they stand.
  bool nulls_first_unwritten = false;
  bool descending_keys_nulls_first = false;
  // Integer division rounds toward zero (-7 / 2 is -3).
  bool integer_division_truncates = false;
  // A tree read in this same dialect is written as read: no pass of the
  // pair runs, only the check of what the target supports (entries/).
  bool own_trees_written_without_passes = false;
  // A VALUES list in FROM is read under the column names column1,
  // column2, ...
  bool values_columns_numbered = false;
  // The built-in function names of the target's engine (lower case, in byte
  // order), taken from the engine (builtin_functions/<dialect>.txt): a
  // built-in call of another dialect copied across by its plain name, and
  // every typed call written by a default name, must be one of them, or it
  // is reported (core/builtin_calls.h). For the targets without an engine
  // here, the list sql-formatter keeps with the real built-ins it lacks
  // (tests/outside/refresh_lists.py, catalogue_additions.txt). Empty for
  // the targets with neither, which write such calls as read.
  std::span<const std::string_view> builtin_function_names = {};
  // Names of that list (lower case, in byte order) the target has as words
  // only, never as a function: a call copied across by one of them is
  // reported as one the list lacks (trino's CURRENT_ROLE, a word its list
  // keeps with the keywords).
  std::span<const std::string_view> builtin_words_not_functions = {};
  // Names of that list (lower case, in byte order) that only another server
  // of the dialect has (MariaDB's, in the catalogue of the MySQL dialect's
  // engine): still built-ins of the dialect as a source, reported as the
  // target's when a call is copied across.
  std::span<const std::string_view> builtin_names_of_another_server = {};
  // Trees read from this same dialect keep the forms its reader records:
  // names with other characters quoted (backquotes around a double quote),
  // an AND inside an OR parenthesized, quoted function names quoted, the
  // parenthesis mark of CREATE TABLE ... AS left unwritten (clickhouse).
  bool round_trip_forms = false;
  // Call names whose bare form this dialect's reader takes for a built-in
  // that the quoted form is not (Spark's bare RANGE(...) is read as the
  // list of numbers, its quoted `range`(...) as the user's function): a
  // quoted call of one stays quoted.
  std::span<const std::string_view> quoted_call_names_kept = {};

  // Literals, operators, small forms, the typed calls of expressions/ and the per-name rewrites of generic
  // function calls (edited in expressions/features.cpp).
  bool keep_digit_separators = false;
  ConcatForm concat_form = ConcatForm::Operator;
  std::string_view mod_operator = "%";
  // MOD(a, b) for the remainder: the target has no remainder operator (Oracle).
  bool mod_as_call = false;
  // An empty spelling: the target has no bitwise XOR (sqlite); it is reported.
  std::string_view bitwise_xor_operator = "^";
  // The calls written in place of the bitwise operators; null: the
  // operators themselves.
  const BitwiseCalls* bitwise_calls = nullptr;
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
  // The function that makes bytes of hexadecimal digits, for HexStringForm::Call.
  std::string_view hex_string_function = "UNHEX";
  // X'41' and B'01' are bit strings, not bytes (their text, arithmetic and
  // comparisons are those of the bits).
  bool hex_literals_are_bit_strings = false;
  // SELECT * EXCEPT (...) / * EXCLUDE (...) has no form here: reported.
  bool star_except_refused = false;
  // SELECT * REPLACE (expr AS name) and SELECT * RENAME (a AS b) have no form
  // here: without the source's columns the star cannot be spelled out, so
  // the construct is reported.
  bool star_replace_refused = false;
  bool star_rename_refused = false;
  bool hex_numbers_as_written = false;
  bool national_prefix = false;
  bool triple_quoted_as_plain_string = false;
  EscapeStringForm escape_string = EscapeStringForm::Plain;
  // HANA functions in the trino family's spelling: STRPOS with an
  // occurrence, DATE_FORMAT / DATE_PARSE, precise UTC timestamps.
  bool strpos_occurrence_and_date_parse_forms = false;
  // CURRENT_UTCTIME, CURRENT_UTCTIMESTAMP and TO_TIMESTAMP read from HANA
  // can be written (else only CURRENT_UTCDATE and TO_DATE).
  bool utc_time_and_to_timestamp_forms = false;
  // TO_DATE / TO_VARCHAR with a format read from HANA can be written.
  bool formatted_to_date_and_to_varchar = false;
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
  // Time travel: no FOR before the version (the Hive family); AT SNAPSHOT /
  // AT TIMESTAMP (dremio).
  bool version_without_for = false;
  bool version_at_snapshot = false;
  // A dollar-quoted string body is written as a plain string.
  bool heredoc_as_string = false;
  // x AT TIME ZONE z as CONVERT_TZ(x, 'UTC', z).
  bool at_time_zone_as_convert_tz = false;
  // AT TIME ZONE of a zone that is no text literal is written as this call
  // of the value and the zone (empty: AT TIME ZONE always). Trino's grammar
  // reads a literal zone only.
  std::string_view at_time_zone_of_expression_call;
  // DATE_ADD as `date + INTERVAL '<amount> <unit>'`.
  bool date_add_as_interval_arithmetic = false;
  StrToTimeForm str_to_time = StrToTimeForm::Generic;
  StrToUnixForm str_to_unix = StrToUnixForm::Generic;
  UnixToTimeForm unix_to_time = UnixToTimeForm::Generic;
  bool match_recognize = false;
  // a -> b / a ->> b for JSON extraction read as arrows.
  bool json_arrow_operators = false;
  // a #>> b for JSON extraction read as the hash arrow.
  bool json_hash_arrow_operator = false;
  JsonPathCallForm json_path_calls = JsonPathCallForm::AsNamed;
  // A cast of the JSON document to JSON is dropped in the path functions.
  bool json_path_drops_json_cast = false;
  // JSON_OBJECT(k, v) pairs joined by a comma rather than ": ".
  bool json_object_comma_pairs = false;
  // JSON_OBJECTAGG(KEY k VALUE v): the aggregate takes no "k: v" pair.
  bool json_object_agg_key_value = false;
  // LISTAGG without a separator gets the comma written out.
  bool listagg_default_separator = false;
  // LISTAGG(x ORDER BY ...) instead of WITHIN GROUP (ORDER BY ...).
  bool listagg_order_inside = false;
  // LISTAGG's byte limit and overflow written as USING PARAMETERS.
  bool listagg_using_parameters = false;
  // LISTAGG ... ON OVERFLOW ERROR | TRUNCATE [filler] WITH[OUT] COUNT.
  bool listagg_on_overflow = false;
  // MATCH (c) AGAINST (q) written as c @@ q.
  bool match_against_as_text_search = false;
  // ARRAY_CONSTRUCT_COMPACT(a, ...) as LIST_FILTER([a, ...], _u -> NOT _u IS NULL).
  bool array_construct_compact_by_filter = false;
  // TO_VARIANT([..]) as TO_VARIANT(ARRAY_CONSTRUCT(..)).
  bool to_variant_array_construct = false;
  // STRUCT(...) calls are written as they are (else in `struct_call_form`).
  bool struct_call_native = false;
  StructCallForm struct_call_form = StructCallForm::Row;
  RegexpLikeForm regexp_like_form = RegexpLikeForm::Call;
  StrToDateForm str_to_date = StrToDateForm::StrToDate;
  // TRY(x) is written as x.
  bool try_call_unwrapped = false;
  // TOSTARTOFDAY(x) and DATE_TRUNC(u, x) as dateTrunc(...).
  bool date_trunc_as_datetrunc = false;
  // SUBSTRING(...) calls as SUBSTR(...).
  bool substring_call_as_substr = false;
  // LIST_DISTINCT(x) as ARRAY_DISTINCT(ARRAY_COMPACT(x)); LIST(x) as ARRAY_AGG(x).
  bool list_calls_as_array_calls = false;
  // CONCAT / CONCAT_WS calls as || chains.
  bool concat_calls_as_operator = false;
  // DATEDIFF / DATEADD with three arguments take the unit as a keyword;
  // DATE_TRUNC takes it as a string.
  bool date_unit_keyword_calls = false;
  UuidStringForm uuid_string = UuidStringForm::Uuid;
  // GENERATOR(n[, s]) as GENERATOR(ROWCOUNT => n[, TIMELIMIT => s]).
  bool generator_named_arguments = false;
  // DATE_PART(unit, x) as EXTRACT(unit FROM x).
  bool date_part_as_extract = false;
  // DATE_PART / DATETRUNC calls planned into the T-SQL date functions.
  bool date_parts_as_datepart_functions = false;
  // DATE_ADD(d, INTERVAL ...) / DATE_SUB as d + INTERVAL ... / d - INTERVAL ....
  bool date_add_interval_as_operator = false;
  // The Dremio date calls: DATE_PART over a date cast, CURRENT_DATE_UTC
  // without parentheses, DATETYPE(y, m, d) as a date.
  bool date_part_over_date_cast_calls = false;
  // DATE_ADD(unit, n, d): a non-integer amount is cast to BIGINT.
  bool date_add_amount_as_bigint = false;
  // CURRENT_USER, SESSION_USER and SYSTEM_USER keep their parentheses.
  bool user_functions_with_parens = false;
  // CURRENT_DATE(), CURRENT_TIME(), CURRENT_TIMESTAMP(), LOCALTIME() and
  // LOCALTIMESTAMP() without arguments are written without parentheses (the
  // target's grammar reads these names only bare).
  bool datetime_values_without_parens = false;
  // CURRENT_USER() and SESSION_USER() without arguments are written without
  // parentheses (the target's grammar reads these names only bare).
  bool user_values_without_parens = false;
  // SELECT * EXCEPT (...) is written EXCLUDE (...).
  bool star_except_as_exclude = false;
  // An alias keeps the keyword its source wrote before it (else AS).
  bool alias_keyword_as_written = false;
  // An alias keeps its column list: t(a, b).
  bool alias_column_lists = true;
  // A method or schema-qualified call name that is a reserved word of the
  // target is quoted (Hive: sch.`div`(7, 2); its quoted names keep no case).
  bool reserved_method_names_quoted = false;
  // A VALUES list named as a FROM item stands in parentheses, (VALUES (1))
  // AS v (Hive's FROM reads no bare VALUES).
  bool aliased_values_parenthesized = false;
  // An alias list of columns alone, AS (a, b), is given a table name too
  // (AS _t(a, b)): the target's alias of a FROM item starts with a name.
  bool column_alias_list_named = false;
  // A lambda returning a lambda is written x -> (y) -> body.
  bool nested_lambda_parenthesized = false;
  // Array literals stand in brackets (else in parentheses).
  bool array_literal_brackets = true;
  // An INTERVAL over an expression span of a non-literal amount is written
  // without the INTERVAL keyword.
  bool interval_expression_spans_bare = false;
  // An INTERVAL amount other than a literal or a parenthesis is parenthesized.
  bool interval_amount_parenthesized = false;
  // An interval's leading field is written with the count of its digits
  // where its text has more than the field's default of 2 (INTERVAL '100'
  // DAY(3)); elsewhere no count is written (one read bounds the digits
  // without changing the value); a span's last SECOND takes the count of
  // its fraction's digits where the text has more than its default of 6.
  bool interval_field_precision = false;
  // The day-time spans are written DAY TO SECOND, their text completed to
  // every field ('1:30' HOUR TO MINUTE as '0 1:30:00'); a span the text
  // does not give in full is reported. Hive reads YEAR TO MONTH and DAY TO
  // SECOND only.
  bool interval_spans_as_day_to_second = false;
  // FETCH ... PERCENT is written LIMIT ... PERCENT.
  bool percent_fetch_as_limit = false;
  // FETCH without a count is written FETCH ... 1.
  bool fetch_count_required = false;
  // An aggregate FILTER is written as a CASE argument of SUM, AVG, MIN and
  // MAX, and refused for every other aggregate.
  bool aggregate_filter_as_case = false;
  // The data types with constraints read from Vertica are written as read.
  bool constrained_types_written = false;
  // Cast target types are checked against the target's type constraints and
  // DECIMAL limits.
  bool cast_types_checked = false;
  // Every integer type is written BIGINT, FLOAT and DOUBLE as DOUBLE
  // PRECISION, STRING as VARCHAR and TIME WITH TIME ZONE as TIMETZ.
  bool integers_as_bigint_floats_as_double = false;
  // TIMESTAMPDIFF with another reader's elapsed-unit meaning is refused.
  bool elapsed_timestampdiff_refused = false;
  // FACTORIAL(x) is written x!.
  bool factorial_postfix = false;
  // GROUPING(a, b, ...) is written GROUPING_ID(a, b, ...).
  bool grouping_id_for_many = false;
  // An IDENTIFIER(...) call keeps its name as written.
  bool identifier_calls_as_written = false;
  // The target reads IDENTIFIER('name') where a table name stands; others
  // get the name itself.
  bool identifier_table_names = false;
  // FLATTEN(...) and TABLE(...) keep their arguments on one line when pretty.
  bool table_functions_on_one_line = false;
  // Vertica array access, slices, boundary DATEDIFF and binary literals in
  // the target's own forms.
  VerticaLowering array_slice_and_datediff_lowering = VerticaLowering::None;

  // Casts and data types (edited in types/features.cpp).
  CastForm cast_form = CastForm::Standard;
  CastTypeSpelling cast_type_spelling = CastTypeSpelling::Standard;
  // How the dialect's casts treat a value that does not fit the type; a cast
  // read from a dialect that cuts or rounds and written for one that does not
  // is written with the cut or the rounding spelled out.
  CastTextLength cast_text_length = CastTextLength::Cuts;
  // CAST(x AS CHAR(n)) pads a shorter text with blanks to n characters; unset
  // where CHAR(n) in a cast is a cut to at most n characters.
  bool char_cast_pads = false;
  // How a cast to CHAR(n) read from a dialect whose cast pads is written
  // where the padding shows (a column of the statement's result) for a
  // target whose cast does not pad.
  BlankPadForm char_cast_padding = BlankPadForm::Rpad;
  // The calls that such a cut or padding is written with, counting
  // characters: NAME(s, 1, n) takes the first n and NAME(s, n, ' ') pads
  // to n (BlankPadForm::Rpad). A name in mixed case is the engine's own
  // spelling and is written as it stands.
  std::string_view char_cut_name = "SUBSTR";
  std::string_view char_pad_name = "RPAD";
  // The length a cast to CHAR or to VARCHAR without one cuts to; 0: none
  // (the whole text is kept).
  std::uint16_t unsized_char_cast_length = 0;
  std::uint16_t unsized_varchar_cast_length = 0;
  // Read from this dialect, VARCHAR without a length holds a text of any
  // length (in casts and columns alike).
  bool unsized_varchar_any_length = false;
  // The length a column (or any type outside a cast) of VARCHAR or NVARCHAR
  // without one holds, read from this dialect; 0: none stated.
  std::uint16_t unsized_varchar_column_length = 0;
  // CAST(x AS DECIMAL(p, s)) rounds to s fraction digits.
  bool decimal_cast_rounds = true;
  // DECIMAL without precision and scale holds any number (else the
  // dialect's default precision applies).
  bool decimal_without_precision_unbounded = false;
  // The widest decimal type, written for an unbounded DECIMAL read from
  // another dialect; empty: DECIMAL as the target spells it.
  std::string_view widest_decimal_type = {};
  // The word of the DECIMAL type; written as given (not as a keyword) when
  // `decimal_type_word_verbatim` is set.
  std::string_view decimal_type_word = "DECIMAL";
  bool decimal_type_word_verbatim = false;
  // The largest DECIMAL precision the target takes; a precision of 0 or above
  // it is refused. 0: no limit is checked.
  std::uint32_t decimal_precision_limit = 0;
  // Where the DECIMAL type (`decimal_type_word`) holds fewer digits before
  // or after the point than its precision would give (BigQuery's NUMERIC:
  // 29 and 9), its range, and the wider type written for a DECIMAL(p, s)
  // past it (BIGNUMERIC: 38 and 38); one past both is refused. No word:
  // nothing is checked.
  DecimalTypeRange decimal_type_range{};
  DecimalTypeRange wider_decimal_type_range{};
  // What DECIMAL written without precision and scale means when read from
  // this dialect; 0: no fixed precision is stated.
  std::uint32_t decimal_default_precision = 0;
  std::uint32_t decimal_default_scale = 0;
  // DECIMAL written for this target with neither precision nor scale takes
  // the source's stated default when its precision is at most this (the
  // defaults verified for the target); 0: it takes none.
  std::uint32_t decimal_source_default_max_precision = 0;
  // DECIMAL needs a precision: without one it takes the source's stated
  // default or is refused (a scale without precision is refused).
  bool decimal_needs_precision = false;
  // A DECIMAL without scale is written with scale 0, and a scale above the
  // precision is refused.
  bool decimal_scale_written_within_precision = false;
  std::string_view try_cast_keyword = "TRY_CAST";
  // The keyword FORMAT inside CAST (Oracle separates the format by a comma).
  bool cast_format_with_comma = false;
  // ClickHouse keeps x::T when the source wrote it so.
  bool keep_double_colon_cast = false;
  // TRY_CAST cannot be written (vertica).
  bool try_cast_refused = false;
  // CONVERT(t, x) is written as CAST(x AS t) (redshift).
  bool convert_as_cast = false;
  // Constructs read from HANA whose meaning was checked for this target:
  // casts to HANA integer and decimal types and the mapped HANA functions
  // (COALESCE, LOCATE, SUBSTRING, TO_DECIMAL, the UTC clocks). Elsewhere
  // they are refused.
  bool verified_integer_decimal_conversions = false;
  // The truncation function of the HANA numeric cast forms.
  std::string_view truncate_function = "TRUNC";
  bool timestamp_tz_spelling = false;
  // CAST(ARRAY(...) AS t) and CAST([...] AS t) are written t[...].
  bool typed_array_casts = false;
  // MAX is a length of the character and binary types (VARCHAR(MAX)).
  bool max_type_lengths = false;
  // A cast of an unnamed STRUCT(...) to a struct type is a cast of ROW(...).
  bool unnamed_struct_casts_as_row = false;
  // A cast with FORMAT to no type is written CAST(x AS FORMAT f).
  bool cast_format_phrase = false;
  // TRY_TO_DOUBLE(x) without a format.
  SafeDoubleForm safe_double = SafeDoubleForm::TryToDouble;
  // CAST(x, t) for a cast to a type named by a string.
  bool cast_to_str_type_comma = false;
  // The spelling group of the Oracle data types.
  OracleTypeGroup number_varchar2_spellings = OracleTypeGroup::Other;
  // The lossless equivalent of HANA FLOAT (and FLOAT(p) above 24); empty
  // where there is none.
  std::string_view lossless_double_name;
  // HANA TINYINT (unsigned) maps to an unsigned 8-bit integer type.
  bool unsigned_tinyint_as_uint8 = false;
  // HANA TIME and TIMESTAMP map to TIME(0) and TIMESTAMP(7).
  bool time_zero_and_timestamp_seven_precisions = false;

  // CREATE FUNCTION / CREATE PROCEDURE (edited in routines/features.cpp).
  RoutineDeterminism routine_determinism = RoutineDeterminism::ImmutableVolatile;
  // Without a recorded order, determinism comes before LANGUAGE.
  bool routine_determinism_first = false;
  // Pretty output: RETURNS and LANGUAGE start new lines.
  bool routine_pretty_clause_lines = false;
  // Pretty output: LANGUAGE and a quoted body start new lines.
  bool routine_pretty_body_lines = false;
  // Pretty output: parameters indented on their own lines, AS RETURN on two.
  bool routine_pretty_block_layout = false;
  RoutineBlockBody routine_block_body = RoutineBlockBody::String;
  // A function's return type follows RETURN, not RETURNS (Oracle's
  // CREATE FUNCTION f RETURN VARCHAR2 AS ...).
  bool routine_return_word = false;
  // A dollar-quoted body stays dollar-quoted (else a string literal).
  bool routine_dollar_quoted_bodies = false;
  // RETURNS only for a table body; a RETURN body is written AS [TABLE] expr.
  bool routine_table_returns_only = false;
  // A custom INTEGER type is written INT.
  bool routine_integer_as_int = false;
  RoutinePropertyMoves routine_property_moves = RoutinePropertyMoves::None;
  // A function's security characteristic is SQL SECURITY.
  bool routine_sql_security = false;
  // A parameter default follows " = " (else " DEFAULT ").
  bool routine_default_with_equals = false;
  // AS before RETURN in a function body.
  bool routine_as_before_return = true;
  // STRICT is written for RETURNS NULL ON NULL INPUT (else the long form).
  bool routine_strict_word = true;
  // CALLED ON NULL INPUT is written (else left out: a function there is
  // always called on null input, and it reads no word for it).
  bool routine_called_on_null_input_written = true;

  // Queries and their clauses (edited in queries/features.cpp).
  // A window specification reads a window name alone: OVER w, OVER (w),
  // WINDOW w2 AS w1, not one that adds to the named window (OVER (w ORDER
  // BY b), WINDOW w2 AS (w1 ORDER BY b)); a select holding such a one has
  // its named windows written in full where they are used.
  bool window_refinements_missing = false;
  // LIMIT n PERCENT and FETCH ... PERCENT can be written.
  bool percent_row_limits = false;
  // A query's own sample, USING SAMPLE after its FROM, can be written.
  bool using_sample = false;
  // FETCH ... WITH TIES can be written.
  bool fetch_with_ties = true;
  // FETCH FIRST n ROWS ONLY is written LIMIT n.
  bool fetch_as_limit = false;
  // A FETCH after an OFFSET is written LIMIT n OFFSET m: the target reads
  // FETCH only without an OFFSET.
  bool offset_fetch_as_limit = false;
  // The T-SQL forms of a query: TOP from LIMIT or FETCH, OFFSET ... ROWS
  // FETCH NEXT, ORDER BY (SELECT NULL) before a bare OFFSET, no NULLS clause
  // (emulated by a leading CASE key), row-limited set operations wrapped in
  // a derived table, CROSS / OUTER APPLY, the OPTION and FOR JSON clauses.
  bool fetch_next_apply_and_option_forms = false;
  // CROSS APPLY / OUTER APPLY are written as such (else as LATERAL joins).
  bool apply_joins = false;
  // A TOP clause is written after SELECT (else it becomes LIMIT).
  bool top_keyword = false;
  // OFFSET comes before LIMIT.
  bool offset_before_limit = false;
  // OFFSET n ROWS keeps its ROWS word (else the bare OFFSET n).
  bool offset_rows_word = true;
  // An OFFSET without a row limit is written after LIMIT with this count,
  // where the target reads OFFSET only after LIMIT (empty: OFFSET alone).
  std::string_view offset_only_limit;
  // An OFFSET without a row limit is reported: the target reads OFFSET only
  // after a LIMIT and no count it takes is sure to reach every row.
  bool offset_without_limit_refused = false;
  // A call's argument list may not open with a subquery, f((SELECT ...), x):
  // the target's reader has no such argument, so the subquery is reported
  // there (CAST((SELECT ...) AS t) is its own form and is read).
  bool subquery_first_argument_refused = false;
  // COUNT(DISTINCT a, b) cannot be written and has no rewrite: reported.
  bool count_distinct_many_refused = false;
  // The target's COUNT gives a 32-bit INT: a count read from a dialect
  // whose target row does not say so too is written COUNT_BIG, whose
  // result is 64 bits wide like the source's count.
  bool count_big_counts = false;
  // Comma-separated FROM sources are written with CROSS JOIN.
  bool cross_join_sources = false;
  // JOIN is read only with ON or USING: an inner join without a condition
  // is written CROSS JOIN.
  bool join_needs_condition = false;
  // A VALUES source is written as a parenthesized derived table.
  bool values_as_table = false;
  // AS is always written before a table alias; never (oracle).
  bool table_alias_as = false;
  bool table_alias_never_as = false;
  NullsSort nulls_sort = NullsSort::Small;
  // ORDER BY ALL can be written.
  bool order_by_all = false;
  // Optimizer hints are written as /*+ ... */ comments; items joined by ", ".
  bool hint_comments = false;
  bool hint_items_with_commas = false;
  // WITH t(a, b) keeps its column list.
  bool cte_column_list = true;
  // A CTE over VALUES is written as SELECT * FROM VALUES.
  bool cte_values_as_select = false;
  // EXCEPT is spelled MINUS (without ALL); EXCEPT always takes a quantifier.
  bool except_as_minus = false;
  bool except_quantifier_always = false;
  // The ClickHouse forms: GROUP BY WITH CUBE / ROLLUP / TOTALS alone, LIMIT BY,
  // SETTINGS and FORMAT, FINAL, GLOBAL IN and the GLOBAL and strictness join
  // words, CTEs of the expression form, bare SELECT operands of set
  // operations, null treatment after COUNT's parentheses.
  bool settings_format_and_final_forms = false;
  // A SELECT operand of a set operation with its own limit is wrapped as
  // SELECT * FROM (...) (sqlite).
  bool set_operand_select_star = false;
  // SYSTEM_TIME follows the alias (bigquery); AT / BEFORE follows it (duckdb).
  bool system_time_after_alias = false;
  bool historical_after_alias = false;
  // INDEXED BY / NOT INDEXED follow the alias (sqlite).
  bool index_hints_after_alias = false;
  // FOR JSON is written.
  bool for_json_clause = false;
  // The one-row table a SELECT without FROM reads from: SYS.DUMMY (hana),
  // DUAL (oracle, which before 23ai takes no SELECT without FROM); empty:
  // the target takes a SELECT without FROM.
  std::string_view from_dummy_table = {};
  // SELECT ... EXCLUDE (...) is written as such (else a star over a subquery).
  bool select_exclude = false;
  // Explicit null placements become leading CASE keys; NULLS AUTO (vertica).
  bool nulls_auto_and_case_null_keys = false;
  // HANA SELECT extensions (FOR, WITH COLLATION, WITH HINT, TOTAL ROWCOUNT).
  bool select_for_collation_and_hint_forms = false;
  // TABLESAMPLE without a method means BERNOULLI (snowflake); the seed is
  // REPEATABLE (spark, databricks).
  bool sample_default_bernoulli = false;
  bool sample_seed_repeatable = false;
  SampleBodyForm sample_body = SampleBodyForm::Standard;
  // The sampling clause is read only in the target's own form (Teradata's
  // SAMPLE n, a count of rows, or SAMPLE 0.n, a fraction, with no method
  // word or unit): a sample read in another dialect is refused.
  bool sample_of_other_dialects_refused = false;
  LateralViewForm lateral_view = LateralViewForm::Native;
  // LATERAL UNNEST(x) AS g(n) written without LATERAL (trino): the grammar
  // reads LATERAL before a parenthesized query only, and an UNNEST sees the
  // items before it already.
  bool lateral_unnest_bare = false;
  // ONLY t is written t: the target has no table inheritance, so the table
  // alone is all that ONLY names.
  bool table_only_word_dropped = false;
  // In the UNNEST form, INLINE(x) is UNNEST(x, max_depth => 2) in a derived
  // table, and only a one-argument ARRAY(...) becomes a bracketed array.
  bool lateral_view_inline_max_depth = false;
  // LATERAL VIEW EXPLODE(x) t AS c, an inner one of one column, is CROSS JOIN
  // UNNEST(x) AS c: the target's UNNEST alias names the element itself.
  bool lateral_view_as_unnest_value = false;
  // NTH_VALUE ... FROM FIRST / FROM LAST (snowflake); IGNORE NULLS as a
  // second TRUE argument of FIRST_VALUE / FIRST (hive).
  bool nth_value_from_first = false;
  bool ignore_nulls_argument = false;
  // NOT a LIKE b (else a NOT LIKE b): only where the reader takes the prefix
  // form back as a negated LIKE; ClickHouse reads NOT a LIKE b as (NOT a)
  // LIKE b and DataFusion keeps it as raw text. ILIKE between backquotes
  // (drill).
  bool not_like_prefix = false;
  bool ilike_backquoted = false;
  // a <=> b for IS NOT DISTINCT FROM (mysql).
  bool null_safe_spaceship = false;
  // MIN_BY / MAX_BY under the target's own names (empty: as written).
  std::string_view min_by_name;
  std::string_view max_by_name;
  // IGNORE / RESPECT NULLS of a named aggregate cannot be written (duckdb).
  bool aggregate_null_treatment_unsupported = false;
  // SUBSTR instead of SUBSTRING; the argument form.
  bool substr_name = false;
  SubstringForm substring_form = SubstringForm::AsWritten;
  // TRIM(chars FROM x) even when the source wrote TRIM(x, chars).
  bool trim_characters_standard_form = false;
  // x IN col: a lone column on the right needs no parentheses (duckdb).
  bool in_bare_column = false;
  // START WITH / CONNECT BY is written without an unsupported note.
  bool connect_by = false;
  // STRING_AGG's ordering goes into WITHIN GROUP (...) after the call.
  bool string_agg_within_group = false;
  // GROUP_CONCAT(x, sep) instead of GROUP_CONCAT(x SEPARATOR sep).
  bool group_concat_comma_separator = false;
  // A LIMIT inside an aggregate's parentheses is read (BigQuery's ARRAY_AGG
  // and STRING_AGG, the MySQL family's GROUP_CONCAT); elsewhere it is
  // reported, unless the tree was read in the target itself (or in no
  // dialect given).
  bool aggregate_limit = false;
  // GROUPING() ordering keys are dropped (no grouping sets).
  bool drops_grouping_order_keys = false;

  // DML, session and utility statements (edited in statements/features.cpp).
  // A WITH clause of an INSERT's query is written before INSERT.
  bool insert_with_in_front = false;
  // A WITH clause before INSERT is written inside the INSERT's query (the
  // target takes none before INSERT).
  bool insert_with_inside_query = false;
  // ON CONFLICT / ON DUPLICATE KEY can be written after an INSERT.
  bool insert_conflict_clause = true;
  // UPDATE ... FROM s becomes UPDATE t JOIN s ON TRUE with qualified SET
  // columns.
  bool update_from_as_joins = false;
  // UPDATE t FROM s SET ...: the FROM part comes before SET.
  bool update_from_before_set = false;
  // An UPDATE's SET column is a bare name: a qualifier naming the updated
  // table (or its alias) is left out, which sets the same column.
  bool update_set_columns_bare = false;
  // UPDATE t SET ... FROM s WHERE ... is written MERGE INTO t USING s ON ...
  // WHEN MATCHED THEN UPDATE SET ...: the target's UPDATE reads no other
  // table, its MERGE does.
  bool update_from_as_merge = false;
  // DELETE FROM t USING s WHERE ... is written DELETE FROM t WHERE EXISTS
  // (SELECT 1 FROM s WHERE ...): the target's DELETE reads no other table.
  bool delete_using_as_exists = false;
  // UPDATE [LOW_PRIORITY] [IGNORE] and DELETE [LOW_PRIORITY] [QUICK]
  // [IGNORE] can be written; elsewhere each is reported.
  bool dml_priority_and_ignore = false;
  // EXECUTE name runs a prepared statement, so a procedure's EXECUTE (T-SQL's
  // EXEC p) has no form here but CALL: written CALL p() for a procedure
  // without parameters where procedures are CALLed (`procedures_by_call`),
  // reported otherwise.
  bool execute_runs_prepared = false;
  bool procedures_by_call = false;
  // UPDATE OR IGNORE (REPLACE, ABORT, FAIL, ROLLBACK) can be written.
  bool update_conflict_action = false;
  // DELETE t WHERE ... is written without FROM when the source had none.
  bool delete_without_from = false;
  // No TRUNCATE statement: the TRUNCATE of one table is written as a DELETE
  // of all its rows, and what DELETE cannot say is reported (sqlite).
  bool truncate_missing = false;
  // The target alias of DELETE always takes AS.
  bool delete_alias_with_as = false;
  // The count of rows an UPDATE or DELETE changes is TOP (n) after its
  // keyword, not a trailing LIMIT.
  bool dml_row_count_as_top = false;
  // An UPDATE or DELETE takes ORDER BY only before a LIMIT. Without a
  // count the order does not change which rows change, so it is left out.
  bool dml_order_by_only_with_limit = false;
  // MERGE INTO t a: the target alias without AS.
  bool merge_alias_without_as = false;
  // The MERGE target's name is removed as a qualifier of INSERT columns and
  // SET targets in the WHEN clauses.
  bool merge_strips_target_qualifier = false;
  // A single tuple or parenthesis ordering key is written ORDER BY (a, b).
  bool order_by_single_tuple = false;
  // NULLS LAST is written only by the pretty entry point.
  bool nulls_last_only_when_explicit = false;
  // RETURNING is written OUTPUT.
  bool returning_as_output = false;
  // SHOW TABLES IN SCHEMA s is written SHOW TABLES FROM s.
  bool show_tables_scope_as_from = false;
  // SHOW ... LIMIT n FROM x: the FROM object follows LIMIT.
  bool show_from_after_limit = false;
  DescribeKindForm describe_kind = DescribeKindForm::AsGiven;
  // DESCRIBE quotes its names with backticks (the Hive way).
  bool describe_backtick_quoting = false;
  // An unquoted function or procedure name in GRANT / REVOKE is upper-cased.
  bool grant_routine_name_upper = false;
  // No statement manages user accounts (CREATE, ALTER, DROP USER): the
  // engine's users live outside its SQL, in a catalog's or a platform's
  // identity service.
  bool user_accounts_missing = false;
  // COMMIT / ROLLBACK always carry the TRANSACTION word.
  bool transaction_word_required = false;
  // COMMIT / ROLLBACK read no TRANSACTION word (COMMIT [WORK] only): the bare
  // word is left out.
  bool transaction_word_refused = false;
  // SET VARIABLE x = ... keeps its VARIABLE word.
  bool set_variable_keyword = false;
  // SET x value without "=" is kept as written.
  bool set_without_equals = false;
  // COPY options always stand in parentheses, with WITH or without:
  // COPY t FROM 'f' (HEADER, DELIMITER ',').
  bool copy_options_in_parentheses = false;
  // The HANA forms: CALL, SQL/JSON functions with their options, hierarchies.
  bool call_json_options_and_hierarchy_forms = false;
  // SPLIT TABLE and FLASHBACK TABLE can be written.
  bool split_and_flashback_table_statements = false;
  // ANALYZE ... VALIDATE (a check of a table's structure or references) can
  // be written; where not, it is reported.
  bool analyze_validate = true;
  // ANALYZE ... COMPUTE STATISTICS FOR ALL COLUMNS is written so; where not,
  // FOR COLUMNS with no list, which means every column (Hive).
  bool analyze_for_all_columns = true;

  // The shared call forms, conditionals and predicates (edited in functions/features.cpp).
  // IGNORE / RESPECT NULLS of an aggregate or LEAD / LAG is written inside
  // its parentheses (else after them).
  bool null_treatment_inside_aggregate = false;
  RegexpILikeForm regexp_ilike_form = RegexpILikeForm::Infix;
  // The operator word of the InlineFlag form, the function of InlineFlagCall.
  std::string_view regexp_inline_flag_word = "REGEXP";
  IfForm if_form = IfForm::Call;
  std::string_view if_name = "IF";
  // A name stored from the source replaces `if_name` (clickhouse).
  bool if_keeps_original_name = false;
  // The name of NVL(a, b) when the source stored none.
  std::string_view nvl_name = "NVL";
  NegatedIsNullForm negated_is_null = NegatedIsNullForm::AsRead;
  // NOT x BETWEEN a AND b (else x NOT BETWEEN a AND b).
  bool not_between_prefix = false;
  // x = ANY (SELECT ...): a blank before a query's parentheses.
  bool quantified_query_spaced = false;
  // Booleans as the digits 1 and 0.
  bool boolean_as_digit = false;
  // The names of IFNULL, LENGTH, STDDEV_SAMP, VAR_POP, VARIANCE (the sample
  // variance), SKEWNESS, BOOL_AND and BOOL_OR.
  std::string_view ifnull_name = "IFNULL";
  std::string_view length_name = "LENGTH";
  // The name of the length of a text in bytes.
  std::string_view byte_length_name = "OCTET_LENGTH";
  std::string_view stddev_samp_name = "STDDEV_SAMP";
  std::string_view var_pop_name = "VAR_POP";
  std::string_view variance_name = "VARIANCE";
  std::string_view skewness_name = "SKEWNESS";
  std::string_view logical_and_name = "BOOL_AND";
  std::string_view logical_or_name = "BOOL_OR";
  // The names of STARTS_WITH, ENDS_WITH, the day and week parts, UUID and RAND.
  std::string_view starts_with_name = "STARTS_WITH";
  std::string_view ends_with_name = "ENDS_WITH";
  std::string_view day_of_week_name = "DAYOFWEEK";
  std::string_view day_of_month_name = "DAYOFMONTH";
  std::string_view day_of_year_name = "DAYOFYEAR";
  std::string_view week_of_year_name = "WEEK_OF_YEAR";
  std::string_view uuid_name = "UUID";
  std::string_view rand_name = "RAND";
  // The target has no seeded fraction (duckdb, postgresql, bigquery,
  // oracle, teradata; trino's RAND(n) draws an integer below n): a seed is
  // reported.
  bool rand_seed_dropped = false;
  RandFractionForm rand_fraction_form = RandFractionForm::Call;
  // RANDOM(lower, upper) has no form (tsql): reported.
  bool rand_range_missing = false;
  // No DAYOFWEEK call (postgresql and its family): a Sunday = 1 day of the week is written
  // EXTRACT(DOW FROM x) + 1.
  bool day_of_week_from_extract = false;
  // The date parts the target has no call for (YEAR(x) and the like),
  // written EXTRACT(part FROM x); as an INT where its EXTRACT gives a
  // numeric or a float.
  KindSet date_parts_by_extract = {};
  bool date_part_extract_as_int = false;
  // ARRAY_SUM is arraySum, a case-sensitive name (clickhouse).
  bool array_sum_camel_case = false;
  // POSITION(string, substring[, start]) in place of POSITION(s IN t) (clickhouse).
  bool position_call_form = false;
  StructForm struct_form = StructForm::NameAsValue;
  // NAMED_STRUCT(k, v) as STRUCT(v AS k) (spark).
  bool named_struct_as_struct = false;
  // STR_TO_MAP with its default delimiters written out (hive).
  bool str_to_map_default_delimiters = false;
  // STRUCT_EXTRACT(s, 'f') in place of s.f (duckdb).
  bool struct_extract_call = false;
  // LIST[a, b] in place of LIST(a, b) (materialize).
  bool list_brackets = false;
  // MAP {k: v} in place of MAP[k => v] (duckdb).
  bool map_literal_braces = false;
  // $1 as @P1 (tsql).
  bool dollar_parameter_as_at_p = false;
  // $1, $2, ... as the positional `?`, which the target binds in the order
  // written; numbers in any other order, or one used twice, are reported
  // (spark, databricks, bigquery).
  bool numbered_parameters_as_question = false;
  // A named @ parameter cannot stand in one statement with `?` ones
  // (bigquery): beside numbered parameters written as `?` it is reported.
  bool at_parameters_exclude_question = false;
  TimeToStrForm time_to_str_form = TimeToStrForm::TimeToStr;
  UnixToStrForm unix_to_str_form = UnixToStrForm::UnixToStr;
  // TO_NUMBER(x) for TO_NUMBER(x, 38, 0), the target's default (snowflake).
  bool to_number_default_precision_omitted = false;
  // JSON_EXTRACT_PATH(x, a, b) as x #> ARRAY[a, b] (postgresql).
  bool json_extract_path_operator = false;
  // @`name` quoted by the identifier rules (else between double quotes; bigquery).
  bool at_parameter_quoted_as_identifier = false;
  // A quoted table name holding a dot is a path of names to the target's
  // engine, so a name part holding one has no form there (bigquery).
  bool table_name_dots_are_paths = false;
  // @p of a BigQuery tree as $p (duckdb).
  bool at_parameter_as_dollar = false;

  // The DDL writers (edited in ddl/features.cpp).
  DdlFeatures ddl;
  // The typed function forms (edited in functions/features.cpp).
  TypedFunctionFeatures typed;
  // The value, series and array forms (edited in functions/form_features.cpp).
  ValueFormFeatures forms;
  // An aggregate's FILTER (WHERE ...) comes before its IGNORE / RESPECT NULLS
  // written after the parentheses (spark: f(x) FILTER (...) IGNORE NULLS OVER).
  bool null_treatment_after_filter = false;
};

// The row of a target dialect; generation without a target uses the row of
// the generic dialect. Rows are built once per process and shared
// read-only.
const GeneratorFeatures& generator_features(std::optional<DialectType> target);

// The edits of each area, applied in this order to a copy of the parent's
// row (or the base row, every field at its default) by the row builder in
// core/features.cpp; each sets only the fields of its own area. Each is
// defined in its area's features.cpp.
void edit_core_features(DialectType d, GeneratorFeatures& f);
void edit_expression_features(DialectType d, GeneratorFeatures& f);
void edit_type_features(DialectType d, GeneratorFeatures& f);
void edit_routine_features(DialectType d, GeneratorFeatures& f);
void edit_query_features(DialectType d, GeneratorFeatures& f);
void edit_statement_features(DialectType d, GeneratorFeatures& f);
void edit_function_features(DialectType d, GeneratorFeatures& f);
void edit_ddl_features(DialectType d, DdlFeatures& f);
// The fields of CREATE INDEX / VIEW / SCHEMA and DROP (ddl/object_features.cpp),
// called at the end of edit_ddl_features.
void edit_object_statement_features(DialectType d, DdlFeatures& f);
void edit_value_form_features(DialectType d, ValueFormFeatures& f);

}  // namespace tarnwick
