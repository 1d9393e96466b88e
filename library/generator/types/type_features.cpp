// The data type names of each target: a row starts from its parent's row
// (the base, every field at its default, for a root) and sets the names in
// which the dialect differs.
#include "generator/types/type_features.h"

#include <array>
#include <cstddef>

#include "dialect_row_starts.h"

namespace tarnwick {

namespace {

using D = DialectType;

// A fixed scale stands in for a floating one: 38 digits is DuckDB's widest DECIMAL, and 5 of them
// after the point leave 33 before it.
constexpr TypeNameRename kDecfloatAsDecimal[] = {{"DECFLOAT", "DECIMAL(38, 5)"}};
constexpr TypeNameRename kVariantAsSqlVariant[] = {{"VARIANT", "SQL_VARIANT"}};
// The reader keeps Spark's TIMESTAMP_NTZ and TIMESTAMP_LTZ without the
// underscore, which Spark's grammar needs.
constexpr TypeNameRename kSparkTimestampNames[] = {{"TIMESTAMPNTZ", "TIMESTAMP_NTZ"},
                                                   {"TIMESTAMPLTZ", "TIMESTAMP_LTZ"}};
// MySQL has one timestamp type tied to the session time zone, so both zoned names fold into it.
constexpr TypeNameRename kZonedTimestampsAsTimestamp[] = {{"TIMESTAMPTZ", "TIMESTAMP"},
                                                          {"TIMESTAMPLTZ", "TIMESTAMP"}};

// The names Doris and StarRocks both change from MySQL's row.
constexpr void doris_family_type_names(DataTypeFeatures& f) {
  using P = TypeParams;
  // Runs on a row that already holds MySQL's values, so besides setting names it has to undo what
  // MySQL set. StarRocks does not call it but receives the result through Doris.
  f.real_type_spelling = type_word("REAL", P::PrecisionScale);
  // Drops the LONGBLOB that MySQL's row puts here.
  f.unsized_varbinary_type = {};
  f.text_type_spelling = type_word("STRING");
  f.text_with_length_type_spelling = type_name_as_given("STRING", P::Length);
  f.uuid_type_spelling = type_word("UUID");
  f.unsized_varchar_type = "VARCHAR";
  f.string_type_spelling = type_word("STRING");
  f.sized_string_type_spelling = type_word("STRING", P::Length);
  // Both timestamp kinds become DATETIME, so a zoned column is written the same way as one without
  // a zone.
  f.timestamp_type_spelling = type_word("DATETIME", P::Length);
  f.timestamp_tz_type_spelling = type_word("DATETIME", P::Length);
  f.spatial_type_form = SpatialTypeForm::Parameterized;
  f.array_type_form = ArrayTypeForm::Angle;
  // MySQL replaces arrays by JSON. With real ARRAY<...> types the form changes, and the
  // replacement is cleared along with it.
  f.array_type_replacement = {};
  // Without this the row would still turn TIMESTAMPTZ into TIMESTAMP by name, as MySQL's does.
  f.type_name_renames = {};
  // MySQL's row empties both long types, so they are set again here.
  f.long_text_type = "TEXT";
  f.long_blob_type = "BLOB";
  f.bit_name_kept = false;
  f.varchar2_type = "STRING";
  // MySQL refuses a VARCHAR without a length; this family writes it bare, so the inherited refusal
  // is switched off.
  f.unsized_varchar_refused = false;
}

// The built-in type names each target with a known set has. A child of
// such a target whose own set is not known here checks nothing.
constexpr void builtin_type_words_row(DialectType d, DataTypeFeatures& f) {
  using W = BuiltinTypeWords;
  // Set first for all the cases; the default case takes it back. Each listed target assigns its
  // whole set, which replaces the inherited words rather than adding to them.
  f.builtin_type_words_known = true;
  switch (d) {
    case D::PostgreSQL:
      f.builtin_type_words =
          W{"INT2",      "INT4",          "INT8",    "FLOAT4",    "FLOAT8",    "MONEY",    "SERIAL",
            "BIGSERIAL", "SMALLSERIAL",   "SERIAL2", "SERIAL4",   "SERIAL8",   "OID",      "REGCLASS",
            "PG_LSN",    "TXID_SNAPSHOT", "BPCHAR",  "XML",       "INET",      "CIDR",     "MACADDR",
            "MACADDR8",  "TSVECTOR",      "TSQUERY", "INT4RANGE", "INT8RANGE", "NUMRANGE", "TSRANGE",
            "TSTZRANGE", "DATERANGE",     "BOX",     "CIRCLE",    "LSEG",      "POINT",    "POLYGON"};
      return;
    case D::Redshift:
      // Far shorter than PostgreSQL's set: names such as INET, MONEY or TSVECTOR are not types in
      // Redshift.
      f.builtin_type_words = W{"INT2", "INT4", "INT8", "FLOAT4", "FLOAT8", "BPCHAR", "SUPER", "HLLSKETCH"};
      return;
    case D::MySQL:
      f.builtin_type_words = W{"INT1",
                               "INT2",
                               "INT3",
                               "INT4",
                               "INT8",
                               "FLOAT4",
                               "FLOAT8",
                               "MEDIUMINT",
                               "FIXED",
                               "SERIAL",
                               "TINYTEXT",
                               "MEDIUMTEXT",
                               "LONGTEXT",
                               "TINYBLOB",
                               "MEDIUMBLOB",
                               "LONGBLOB",
                               "YEAR",
                               "DATETIME",
                               "POINT",
                               "POLYGON",
                               "LINESTRING",
                               "MULTIPOINT",
                               "MULTIPOLYGON",
                               "MULTILINESTRING",
                               "GEOMETRYCOLLECTION"};
      return;
    case D::DuckDB:
      f.builtin_type_words = W{
          "INT1",  "INT2",   "INT4",   "INT8",     "INT16",       "INT32",        "INT64",        "INT128",
          "UINT8", "UINT16", "UINT32", "UINT64",   "UINT128",     "FLOAT4",       "FLOAT8",       "VARINT",
          "OID",   "STRING", "BPCHAR", "DATETIME", "TIMESTAMP_S", "TIMESTAMP_MS", "TIMESTAMP_NS", "VARIANT"};
      return;
    case D::TSQL:
      f.builtin_type_words =
          W{"MONEY",          "SMALLMONEY",       "DATETIME",    "DATETIME2", "SMALLDATETIME",
            "DATETIMEOFFSET", "UNIQUEIDENTIFIER", "SQL_VARIANT", "XML",       "IMAGE",
            "NTEXT",          "ROWVERSION",       "HIERARCHYID", "SYSNAME"};
      return;
    case D::Oracle:
      f.builtin_type_words = W{"NUMBER", "VARCHAR2", "NVARCHAR2", "CLOB",    "NCLOB",        "RAW",
                               "ROWID",  "UROWID",   "BFILE",     "XMLTYPE", "BINARY_FLOAT", "BINARY_DOUBLE"};
      return;
    case D::BigQuery:
      f.builtin_type_words = W{"INT64", "FLOAT64", "BIGNUMERIC", "STRING", "DATETIME"};
      return;
    case D::Snowflake:
      f.builtin_type_words =
          W{"NUMBER",       "BYTEINT",      "FLOAT4",       "FLOAT8",        "STRING",
            "DATETIME",     "TIMESTAMPNTZ", "TIMESTAMPLTZ", "TIMESTAMP_NTZ", "TIMESTAMP_LTZ",
            "TIMESTAMP_TZ", "VARIANT",      "OBJECT"};
      return;
    case D::Hive:
      f.builtin_type_words = W{"STRING"};
      return;
    case D::Spark:
    case D::Databricks:
      // Databricks is named beside Spark because inheritance does not carry a set over: a dialect
      // without a case here ends in the default.
      f.builtin_type_words =
          W{"STRING", "VARIANT", "TIMESTAMPNTZ", "TIMESTAMPLTZ", "TIMESTAMP_NTZ", "TIMESTAMP_LTZ"};
      return;
    case D::Trino:
    case D::Presto:
      f.builtin_type_words = W{"IPADDRESS"};
      return;
    case D::Athena:
      // STRING is in the list because Athena's table definitions use Hive's type names, while its
      // queries use Trino's.
      f.builtin_type_words = W{"IPADDRESS", "STRING"};
      return;
    default:
      // The row is a copy of the parent's, so both fields must be reset. Doris starts from MySQL
      // and lands here: without the reset it would be checked against MySQL's words.
      f.builtin_type_words_known = false;
      f.builtin_type_words = {};
      return;
  }
}

// The targets whose integer types take no display width (their children
// inherit it; Dune, whose row starts from the base, is named too).
constexpr void integer_display_width_row(DialectType d, DataTypeFeatures& f) {
  // The flag is only ever set here, never cleared, so a child keeps what its parent has: Spark
  // takes it from Hive and Fabric from T-SQL. A child that does accept INT(11) would need a line
  // of its own to clear it.
  switch (d) {
    case D::PostgreSQL:
    case D::DuckDB:
    case D::SQLite:
    case D::TSQL:
    case D::Oracle:
    case D::BigQuery:
    case D::Snowflake:
    case D::Trino:
    case D::Dune:
    case D::Hive:
    case D::Materialize:
    case D::RisingWave:
    case D::CockroachDB:
    case D::Redshift:  // from the base
      f.integer_display_width_refused = true;
      return;
    default:
      return;
  }
}

// Each row changes what differs from its parent's row.
constexpr void edit_row(DialectType d, DataTypeFeatures& f) {
  using P = TypeParams;
  // Both helpers run for every dialect, even one without a case below. The word sets depend on it,
  // as this call is what removes a parent's set from a child.
  builtin_type_words_row(d, f);
  integer_display_width_row(d, f);
  // A field that a case does not mention keeps the parent's value, so changing a parent also
  // changes its children. A child that differs must say so, if need be by assigning {} or false.
  switch (d) {
    case D::PostgreSQL:
      // PostgreSQL has no one-byte integer; SMALLINT is the smallest type that holds the values.
      f.tinyint_type_spelling = type_word("SMALLINT", P::Length);
      // PostgreSQL reads a bare FLOAT as double precision, so the four-byte type must be spelled
      // REAL.
      f.float_type_spelling = type_word("REAL", P::PrecisionScale);
      f.double_type_spelling = type_word("DOUBLE PRECISION", P::PrecisionScale);
      // BYTEA takes no length: BINARY(n) and VARBINARY(n) are a BYTEA.
      f.binary_type_spelling = type_word("BYTEA");
      f.varbinary_type_spelling = type_word("BYTEA");
      f.blob_type_spelling = type_word("BYTEA");
      f.jsonb_type_spelling = type_word("JSONB");
      f.string_type_spelling = type_word("TEXT");
      // The second argument names the parameters that are kept: STRING(10) becomes VARCHAR(10).
      // Where it is left out, as for BYTEA above, a length is dropped.
      f.sized_string_type_spelling = type_word("VARCHAR", P::Length);
      f.time_tz_type_spelling = type_word("TIMETZ", P::Length);
      // TIMETZ already names the zone, so the words WITH TIME ZONE must not follow it. The two
      // lines belong together; DuckDB and Vertica have the same pair.
      f.time_tz_words_after = false;
      f.array_type_form = ArrayTypeForm::Brackets;
      f.datetime_is_user_type = true;
      f.bit_name_kept = true;
      f.timestamp_rename_keeps_precision = true;
      break;
    case D::MySQL:
      // In MySQL REAL is by default another name for DOUBLE, so the four-byte type is written
      // FLOAT.
      f.real_type_spelling = type_word("FLOAT", P::PrecisionScale);
      // VARBINARY is refused without a length; LONGBLOB holds 4 GB.
      f.unsized_varbinary_type = "LONGBLOB";
      // MySQL has no UUID type; the text form has 32 hex digits and 4 hyphens, 36 characters.
      f.uuid_type_spelling = type_word("CHAR(36)");
      f.uint8_type_spelling = type_word("TINYINT UNSIGNED");
      f.uint16_type_spelling = type_word("SMALLINT UNSIGNED");
      f.uint32_type_spelling = type_word("INT UNSIGNED");
      f.uint64_type_spelling = type_word("BIGINT UNSIGNED");
      // MySQL's VARCHAR needs a length, so an unsized one is written as TEXT.
      f.unsized_varchar_type = "TEXT";
      f.string_type_spelling = type_word("TEXT");
      f.sized_string_type_spelling = type_word("VARCHAR", P::Length);
      // MySQL's TIMESTAMP is the type that follows the session time zone; DATETIME stores the
      // clock time as given.
      f.timestamp_tz_type_spelling = type_word("TIMESTAMP", P::Length);
      f.spatial_type_form = SpatialTypeForm::SridSuffix;
      // The form and the replacement work as a pair: a child that has arrays must change the first
      // and clear the second, as the Doris family does.
      f.array_type_form = ArrayTypeForm::Replaced;
      f.array_type_replacement = "JSON";
      f.type_name_renames = kZonedTimestampsAsTimestamp;
      f.long_text_type = {};
      f.long_blob_type = {};
      f.bit_name_kept = true;
      f.datetime_name_kept = true;
      f.unsized_varchar_refused = true;
      // NCHAR and NVARCHAR are CHAR and VARCHAR in the national character
      // set, which is not the default one. Only a tree read here keeps
      // them: Doris and SingleStore, which start here, have no such types.
      f.own_national_char_names_kept = true;
      break;
    case D::BigQuery:
      // BigQuery has a single integer type of 64 bits, so the smaller integers widen to it; they
      // take no width.
      f.smallint_type_spelling = type_word("INT64");
      f.int_type_spelling = type_word("INT64");
      // FLOAT64 is likewise its one binary floating type, so single and double precision share the
      // name.
      f.float_type_spelling = type_word("FLOAT64", P::PrecisionScale);
      f.real_type_spelling = type_word("FLOAT64", P::PrecisionScale);
      f.double_type_spelling = type_word("FLOAT64", P::PrecisionScale);
      f.text_type_spelling = type_word("STRING");
      f.text_with_length_type_spelling = type_name_as_given("STRING", P::Length);
      f.blob_type_spelling = type_word("BYTES");
      // No BINARY: BYTES(n) holds up to n bytes.
      f.binary_type_spelling = type_word("BYTES", P::Length);
      f.varbinary_type_spelling = type_word("BYTES", P::Length);
      f.bit_type_spelling = type_word("BOOLEAN");
      f.uuid_type_spelling = type_word("STRING");
      // The names cross over here: BigQuery's DATETIME has no zone, and its TIMESTAMP is a point
      // in time. Swapping these two lines would change the meaning of columns without any error.
      f.timestamp_type_spelling = type_word("DATETIME");
      f.timestamp_tz_type_spelling = type_word("TIMESTAMP");
      f.spatial_type_form = SpatialTypeForm::Geography;
      f.nested_struct_as_call = false;
      f.int64_type_names_kept = true;
      f.long_text_type = "STRING";
      f.long_blob_type = "BYTES";
      f.national_char_type = "STRING";
      f.varchar2_type = "STRING";
      // A column's VARCHAR(n) is STRING(n), which holds texts of at most n
      // characters; BigQuery has no VARCHAR or CHAR.
      f.unsized_varchar_type = "STRING";
      // Sized and unsized VARCHAR both become STRING; CHAR follows through its own form two lines
      // below.
      f.sized_varchar_type = "STRING";
      f.varchar_keeps_parenthesized_length = false;
      f.char_type_form = CharTypeForm::String;
      f.datetime_name_kept = true;
      break;
    case D::Snowflake:
      f.real_type_spelling = type_word("FLOAT", P::PrecisionScale);
      f.text_type_spelling = type_word("VARCHAR");
      f.text_with_length_type_spelling = type_name_as_given("VARCHAR", P::Length);
      f.bit_type_spelling = type_word("BOOLEAN");
      // Snowflake keeps JSON documents in VARIANT, so JSON and JSONB end up as the same type.
      f.json_type_spelling = type_word("VARIANT");
      f.jsonb_type_spelling = type_word("VARIANT");
      f.geography_type_bare = true;
      f.array_type_form = ArrayTypeForm::Call;
      // Snowflake's OBJECT takes the place of a struct; named fields go in its parentheses.
      f.struct_type_call = type_word("OBJECT");
      f.map_type_form = MapTypeForm::Call;
      f.named_type_renames = NamedTypeRenames::Snowflake;
      // BINARY and VARBINARY are its binary types (no BLOB).
      f.blob_type_spelling = type_word("BINARY");
      break;
    case D::DuckDB:
      // BLOB takes no length: BINARY(n) and VARBINARY(n) are a BLOB.
      f.binary_type_spelling = type_word("BLOB");
      f.varbinary_type_spelling = type_word("BLOB");
      // VARBINARY is another name for BLOB in DuckDB, so the two spellings used in this row mean
      // one type.
      f.blob_type_spelling = type_word("VARBINARY");
      f.char_type_form = CharTypeForm::Text;
      f.unsized_varchar_type = "TEXT";
      // DuckDB does not enforce VARCHAR lengths, so TEXT without one accepts the same values.
      f.sized_varchar_type = "TEXT";
      f.varchar_keeps_parenthesized_length = false;
      f.string_type_spelling = type_word("TEXT");
      f.sized_string_type_spelling = type_word("TEXT", P::Length);
      f.time_tz_type_spelling = type_word("TIMETZ");
      f.time_tz_words_after = false;
      // TIMESTAMPTZ is written without a precision, because DuckDB's zoned timestamp takes none.
      f.timestamp_tz_type_spelling = type_word("TIMESTAMPTZ");
      f.array_type_form = ArrayTypeForm::Brackets;
      f.struct_type_call = type_word("STRUCT");
      f.map_type_form = MapTypeForm::Call;
      f.type_name_renames = kDecfloatAsDecimal;
      f.long_blob_type = "VARBINARY";
      f.bit_name_kept = true;
      f.national_char_type = "TEXT";
      f.national_char_type_keeps_length = true;
      f.varchar2_type = "TEXT";
      break;
    case D::SQLite:
      f.smallint_type_spelling = type_word("INTEGER");
      // The full word matters in SQLite: a column declared INTEGER PRIMARY KEY stands for the row
      // id, while INT PRIMARY KEY does not.
      f.int_type_spelling = type_word("INTEGER", P::Length);
      // SQLite stores floating values in eight bytes, so REAL loses nothing of a DOUBLE.
      f.double_type_spelling = type_word("REAL", P::PrecisionScale);
      f.floats_are_doubles = true;
      f.binary_type_spelling = type_word("BLOB", P::Length);
      f.varbinary_type_spelling = type_word("BLOB", P::Length);
      f.char_type_form = CharTypeForm::Text;
      f.unsized_varchar_type = "TEXT";
      f.sized_varchar_type = "TEXT";
      f.varchar_keeps_parenthesized_length = false;
      f.longvarchar_type = "TEXT";
      f.national_char_type = "TEXT";
      f.national_char_type_keeps_length = true;
      f.varchar2_type = "TEXT";
      // STRING has NUMERIC affinity in SQLite: a cast to it reads '12ab' as 12.
      f.string_type_spelling = type_word("TEXT");
      f.sized_string_type_spelling = type_word("TEXT");
      f.datetime_name_kept = true;
      break;
    case D::Hive:
      f.real_type_spelling = type_word("FLOAT", P::PrecisionScale);
      f.struct_field_separator = ": ";
      f.text_type_spelling = type_word("STRING");
      // Hive's STRING takes no length, so a TEXT with one goes to VARCHAR(n) and keeps its limit;
      // a TEXT without one is a STRING.
      f.text_with_length_type_spelling = type_name_as_given("VARCHAR", P::Length);
      // BINARY takes no length: BINARY(n) and VARBINARY(n) are a BINARY.
      f.binary_type_spelling = type_word("BINARY");
      f.varbinary_type_spelling = type_word("BINARY");
      f.blob_type_spelling = type_word("BINARY");
      f.bit_type_spelling = type_word("BOOLEAN");
      // Hive's FLOAT takes no precision, so FLOAT(10) has to lose its number.
      f.float_precision_written = false;
      // CHAR(n) is Hive's own fixed-length text (cut and padded to n); a
      // CHAR without a length is a STRING.
      f.char_type_form = CharTypeForm::StringWhenUnsized;
      f.unsized_varchar_type = "STRING";
      // Hive has no type for a time of day; TIMESTAMP is the nearest that can hold one.
      f.time_type_spelling = type_word("TIMESTAMP");
      f.uuid_type_spelling = type_word("STRING");
      f.nested_struct_as_call = false;
      f.bytes_type = "BINARY";
      f.national_char_type = "STRING";
      f.varchar2_type = "STRING";
      f.uniqueidentifier_type = "STRING";
      // No zoned timestamp type in every Hive: a column is a TIMESTAMP, as a
      // cast is.
      f.timestamp_tz_type_spelling = type_word("TIMESTAMP");
      // Hive's TIMESTAMP takes no precision: it keeps nine digits of a
      // second (a cast to fewer is reported by the Hive transform).
      f.timestamp_type_spelling = type_word("TIMESTAMP");
      break;
    case D::Spark:  // from hive
      // Hive's finished row is the starting point, so STRING, BINARY and the struct separator need
      // no mention here.
      f.type_name_renames = kSparkTimestampNames;
      // Replaces the bare TIMESTAMP inherited from Hive by one that keeps its precision.
      f.timestamp_type_spelling = type_word("TIMESTAMP", P::Length);
      f.timestamp_tz_type_spelling = type_word("TIMESTAMPTZ", P::Length);
      f.char_type_form = CharTypeForm::StringWhenUnsized;
      // Hive turns all national text into STRING. Clearing that and setting the unsized name below
      // limits the change to types without a length.
      f.national_char_type = {};
      f.unsized_national_char_type = "STRING";
      break;
    case D::Trino:
      f.int_type_spelling = type_word("INTEGER", P::Length);
      f.text_type_spelling = type_word("VARCHAR");
      f.text_with_length_type_spelling = type_name_as_given("VARCHAR", P::Length);
      // VARBINARY takes no length.
      f.binary_type_spelling = type_word("VARBINARY");
      f.varbinary_type_spelling = type_word("VARBINARY");
      f.blob_type_spelling = type_word("VARBINARY");
      f.bit_type_spelling = type_word("BOOLEAN");
      f.float_precision_written = false;
      // A VARCHAR without a length is unbounded in Trino, so it can stand for STRING and TEXT.
      f.string_type_spelling = type_word("VARCHAR");
      f.sized_string_type_spelling = type_word("VARCHAR", P::Length);
      // The call form puts the element type in parentheses, as in ARRAY(INTEGER).
      f.array_type_form = ArrayTypeForm::Call;
      f.struct_type_call = type_word("ROW");
      f.map_type_form = MapTypeForm::Call;
      f.long_text_type = "VARCHAR";
      f.long_blob_type = "VARBINARY";
      break;
    case D::Redshift:  // from the base: PostgreSQL's lines it shares
      // As this row starts from the base, nothing set for PostgreSQL reaches it: a shared name has
      // to be repeated here, and a change there does not carry over.
      f.tinyint_type_spelling = type_word("SMALLINT", P::Length);
      f.double_type_spelling = type_word("DOUBLE PRECISION", P::PrecisionScale);
      f.sized_string_type_spelling = type_word("VARCHAR", P::Length);
      f.array_type_form = ArrayTypeForm::Brackets;
      f.timestamp_rename_keeps_precision = true;
      f.int_type_spelling = type_word("INTEGER", P::Length);
      f.float_type_spelling = type_word("FLOAT", P::PrecisionScale);
      // Redshift turns a column declared TEXT into VARCHAR(256), so unbounded text has to ask for
      // MAX.
      f.text_type_spelling = type_word("VARCHAR(MAX)");
      f.text_with_length_type_spelling = type_name_as_given("VARCHAR", P::Length);
      f.binary_type_spelling = type_word("VARBYTE", P::Length);
      f.varbinary_type_spelling = type_word("VARBYTE", P::Length);
      f.blob_type_spelling = type_word("VARBYTE");
      f.bit_type_spelling = type_word("BOOLEAN");
      f.string_type_spelling = type_word("VARCHAR(MAX)");
      // Unlike PostgreSQL's row, this one writes TIME and leaves the flag for the zone words at
      // the base value.
      f.time_tz_type_spelling = type_word("TIME", P::Length);
      f.long_text_type = "VARCHAR";
      f.long_blob_type = "VARBINARY";
      // VARCHAR is VARCHAR(256); the widest is VARCHAR(MAX).
      f.unsized_varchar_bounded = true;
      // NCHAR and NVARCHAR are read as CHAR and VARCHAR.
      f.own_national_char_names_kept = true;
      f.unknown_national_char_names_kept = true;
      break;
    case D::TSQL:
      // T-SQL has no BOOLEAN column type; BIT holds 0, 1 or null.
      f.boolean_type_spelling = type_word("BIT");
      f.int_type_spelling = type_word("INTEGER", P::Length);
      // FLOAT without a number is T-SQL's eight-byte type, so it serves for DOUBLE.
      f.double_type_spelling = type_word("FLOAT", P::PrecisionScale);
      f.text_type_spelling = type_word("VARCHAR(MAX)");
      f.text_with_length_type_spelling = type_name_as_given("VARCHAR", P::Length);
      // VARBINARY alone is a byte (thirty in a cast); the widest holds 2 GB.
      f.blob_type_spelling = type_word("VARBINARY(MAX)");
      // Set for the unsized and the long binary type as well as for BLOB, so that none of them
      // falls back to the short default length.
      f.unsized_varbinary_type = "VARBINARY(MAX)";
      f.long_blob_type = "VARBINARY(MAX)";
      // JSON is kept as text, in the national type so that characters of any script survive.
      f.json_type_spelling = type_word("NVARCHAR(MAX)");
      f.jsonb_type_spelling = type_word("NVARCHAR(MAX)");
      f.uuid_type_spelling = type_word("UNIQUEIDENTIFIER");
      f.string_type_spelling = type_word("VARCHAR(MAX)");
      f.sized_string_type_spelling = type_word("VARCHAR", P::Length);
      // T-SQL's own TIMESTAMP is a row version number and holds no time, so the word must not be
      // passed through; DATETIME2 is the type for dates with a time.
      f.timestamp_type_spelling = type_word("DATETIME2", P::Length);
      f.timestamp_tz_type_spelling = type_word("DATETIMEOFFSET", P::Length);
      f.array_type_form = ArrayTypeForm::Replaced;
      f.array_type_replacement = "NVARCHAR(MAX)";
      f.type_name_renames = kVariantAsSqlVariant;
      f.national_char_names_kept = true;
      f.datetime2_names_kept = true;
      f.bit_name_kept = true;
      f.datetime_name_kept = true;
      // VARCHAR is VARCHAR(1) in a column, VARCHAR(30) in a cast.
      f.unsized_varchar_bounded = true;
      f.unbounded_national_text_type = "NVARCHAR(MAX)";
      break;
    case D::Oracle:
      // One decimal digit is enough for 0 and 1.
      f.boolean_type_spelling = type_word("NUMBER(1)");
      f.tinyint_type_spelling = type_word("SMALLINT", P::Length);
      // Oracle's INT is a NUMBER of 38 digits, so the 19 digits of a 64-bit integer fit in it.
      f.bigint_type_spelling = type_word("INT");
      f.double_type_spelling = type_word("DOUBLE PRECISION", P::PrecisionScale);
      f.text_type_spelling = type_word("CLOB");
      f.text_with_length_type_spelling = type_name_as_given("CLOB", P::Length);
      // BLOB takes no length.
      f.binary_type_spelling = type_word("BLOB");
      f.varbinary_type_spelling = type_word("BLOB");
      // A UUID is 128 bits, which is 16 bytes of RAW.
      f.uuid_type_spelling = type_word("RAW(16)");
      f.unsized_varchar_type = "VARCHAR2";
      f.sized_varchar_type = "VARCHAR2";
      f.varchar_keeps_parenthesized_length = false;
      f.string_type_spelling = type_word("CLOB");
      // CLOB takes no length, so a sized string loses its limit here instead of being cut.
      f.sized_string_type_spelling = type_word("CLOB");
      f.array_type_form = ArrayTypeForm::Replaced;
      f.array_type_replacement = "JSON";
      f.national_varchar_type = "NVARCHAR2";
      f.varchar2_names_kept = true;
      f.unsized_varchar_bounded = true;
      // Works with the line above: Oracle's VARCHAR2 needs a length in a column, so a bare one
      // cannot simply be written.
      f.unsized_varchar_refused = true;
      f.unbounded_national_text_type = "NCLOB";
      // Oracle does not allow a CLOB in an equality test, so text that becomes one cannot be
      // compared like a VARCHAR2.
      f.unbounded_text_not_comparable = true;
      break;
    case D::ClickHouse:
      // ClickHouse type names are case-sensitive, so this row uses the spellings that keep their
      // letters as given; an upper-case STRUCT or INT32 would not do for Tuple or Int32.
      f.boolean_type_spelling = type_name_as_given("Bool");
      // A ClickHouse column refuses nulls unless its type is wrapped, so Int8 is written as
      // Nullable(Int8) to keep what a TINYINT column allows elsewhere.
      f.tinyint_type_spelling = nullable_wrapped_type("Int8");
      f.smallint_type_spelling = nullable_wrapped_type("Int16");
      f.int_type_spelling = nullable_wrapped_type("Int32");
      f.bigint_type_spelling = nullable_wrapped_type("Int64");
      f.int128_type_spelling = type_name_as_given("Int128");
      f.uint8_type_spelling = nullable_wrapped_type("UInt8");
      f.uint16_type_spelling = nullable_wrapped_type("UInt16");
      f.uint32_type_spelling = nullable_wrapped_type("UInt32");
      f.uint64_type_spelling = nullable_wrapped_type("UInt64");
      f.uint128_type_spelling = type_name_as_given("UInt128");
      f.float_type_spelling = nullable_wrapped_type("Float32");
      f.real_type_spelling = nullable_wrapped_type("Float32");
      f.double_type_spelling = nullable_wrapped_type("Float64");
      f.text_type_spelling = nullable_wrapped_type("String");
      f.text_with_length_type_spelling = nullable_wrapped_type("String");
      f.varbinary_type_spelling = nullable_wrapped_type("String");
      f.blob_type_spelling = nullable_wrapped_type("String");
      f.bit_type_spelling = type_word("BOOLEAN");
      f.float_precision_written = false;
      f.string_type_spelling = type_name_as_given("String", P::Length);
      f.sized_string_type_spelling = type_name_as_given("String", P::Length);
      f.binary_type_in_nullable = true;
      // DateTime counts whole seconds and takes only a time zone.
      f.timestamp_type_spelling = type_name_as_given("DateTime");
      f.timestamp_tz_type_spelling = type_name_as_given("DateTime");
      // DateTime would drop the fraction of a second, so a timestamp that has one gets DateTime64,
      // whose parameter counts the digits: DateTime64(3) holds milliseconds.
      f.fraction_timestamp_type_spelling = type_name_as_given("DateTime64", P::Length);
      f.array_type_form = ArrayTypeForm::Call;
      // Array, and Tuple below, are given without the wrapper, because ClickHouse does not accept
      // an array inside Nullable.
      f.array_type_call = type_name_as_given("Array");
      f.struct_type_call = type_name_as_given("Tuple");
      // ClickHouse maps do not take nullable keys, so the key type must be written without the
      // wrapper that this row puts on most scalars.
      f.map_type_form = MapTypeForm::KeyNotNullable;
      f.nullable_type_written = true;
      f.cast_types_in_nullable = true;
      f.enum_type_call = type_name_as_given("Enum");
      f.named_type_renames = NamedTypeRenames::ClickHouse;
      break;
    case D::Athena:  // from trino: its queries are Trino's, its DDL Hive's
      // The row itself stays Trino's; this points to the dialect whose type names apply where Hive
      // syntax is used.
      f.hive_syntax_type_names = D::Hive;
      break;
    case D::Teradata:
      // BYTEINT is Teradata's one-byte integer, so nothing has to widen.
      f.tinyint_type_spelling = type_word("BYTEINT", P::Length);
      f.double_type_spelling = type_word("DOUBLE PRECISION", P::PrecisionScale);
      f.geometry_type_word = "ST_GEOMETRY";
      // No STRING nor TEXT: LONG VARCHAR is the longest VARCHAR of the
      // column's character set, and a length is a VARCHAR's.
      f.string_type_spelling = type_word("LONG VARCHAR");
      f.sized_string_type_spelling = type_word("VARCHAR", P::Length);
      f.text_type_spelling = type_word("LONG VARCHAR");
      break;
    case D::Doris:  // from mysql
      // The shared changes come first and Doris's own after them; StarRocks then starts from the
      // result of both.
      doris_family_type_names(f);
      f.jsonb_type_spelling = type_word("JSONB");
      break;
    case D::StarRocks:  // from doris
      // Overrides the JSONB that Doris has just set, as the binary JSON type is called JSON in
      // StarRocks.
      f.jsonb_type_spelling = type_word("JSON");
      // LARGEINT is StarRocks's 128-bit integer.
      f.int128_type_spelling = type_word("LARGEINT");
      break;
    case D::Materialize:
      f.double_type_spelling = type_word("DOUBLE PRECISION", P::PrecisionScale);
      f.binary_type_spelling = type_word("BYTEA");
      f.varbinary_type_spelling = type_word("BYTEA");
      f.blob_type_spelling = type_word("BYTEA");
      f.bytes_type = "BYTEA";
      f.string_type_spelling = type_word("TEXT");
      // Unlike PostgreSQL's row, a sized string stays TEXT here and keeps its length parameter.
      f.sized_string_type_spelling = type_word("TEXT", P::Length);
      // Materialize writes map types in brackets, as in MAP[TEXT => INT].
      f.map_type_form = MapTypeForm::Brackets;
      break;
    case D::RisingWave:
      f.map_type_form = MapTypeForm::Call;
      // BYTEA is its one binary type, without a length.
      f.binary_type_spelling = type_word("BYTEA");
      f.varbinary_type_spelling = type_word("BYTEA");
      f.blob_type_spelling = type_word("BYTEA");
      f.bytes_type = "BYTEA";
      break;
    case D::SingleStore:  // from mysql
      // MySQL's column types, with SingleStore's own RECORD and VECTOR.
      f.struct_type_call = type_word("RECORD");
      f.vector_element_codes = true;
      break;
    case D::Dune:  // from the base: Trino's VARBINARY
      f.varbinary_type_spelling = type_word("VARBINARY");
      break;
    case D::Fabric:  // from tsql
      // Much of this case undoes T-SQL's row, which it starts from: a name or flag set there stays
      // in force here unless it is set again.
      f.boolean_type_spelling = type_word("BOOLEAN");
      f.json_type_spelling = type_word("JSON");
      f.jsonb_type_spelling = type_word("JSON");
      f.uuid_type_spelling = type_word("UUID");
      f.timestamp_type_spelling = type_word("TIMESTAMP", P::Length);
      f.timestamp_tz_type_spelling = type_word("TIMESTAMPTZ", P::Length);
      f.array_type_form = ArrayTypeForm::Angle;
      // T-SQL's replacement text goes together with the Replaced form, so it is cleared when the
      // form becomes Angle.
      f.array_type_replacement = {};
      f.named_type_renames = NamedTypeRenames::Fabric;
      // Stops the inherited change of VARIANT to SQL_VARIANT.
      f.type_name_renames = {};
      f.national_char_names_kept = false;
      f.datetime2_names_kept = false;
      f.bit_name_kept = false;
      f.datetime_name_kept = false;
      // No national types: national text is VARCHAR.
      f.unbounded_national_text_type = "VARCHAR(MAX)";
      f.unsized_varchar_column_length_written = true;
      break;
    case D::Drill:
      // Small integers widen to INTEGER, which holds all their values.
      f.smallint_type_spelling = type_word("INTEGER");
      f.text_type_spelling = type_word("VARCHAR");
      f.text_with_length_type_spelling = type_name_as_given("VARCHAR", P::Length);
      f.binary_type_spelling = type_word("VARBINARY", P::Length);
      f.blob_type_spelling = type_word("VARBINARY");
      f.string_type_spelling = type_word("VARCHAR");
      f.sized_string_type_spelling = type_word("VARCHAR", P::Length);
      break;
    case D::Dremio:
      // Both small integer types widen to INT, and the spelling has no place for a width.
      f.tinyint_type_spelling = type_word("INT");
      f.smallint_type_spelling = type_word("INT");
      f.text_type_spelling = type_word("VARCHAR");
      f.text_with_length_type_spelling = type_name_as_given("VARCHAR", P::Length);
      f.binary_type_spelling = type_word("VARBINARY", P::Length);
      f.bit_type_spelling = type_word("BOOLEAN");
      f.char_type_form = CharTypeForm::VarChar;
      f.blob_type_spelling = type_word("VARBINARY");
      f.string_type_spelling = type_word("VARCHAR");
      f.sized_string_type_spelling = type_word("VARCHAR", P::Length);
      f.named_type_renames = NamedTypeRenames::Dremio;
      break;
    case D::Exasol:
      f.tinyint_type_spelling = type_word("SMALLINT", P::Length);
      f.text_type_spelling = type_word("LONG VARCHAR");
      // With no general binary column type to go to, VARBINARY and BLOB are both written as
      // VARCHAR.
      f.varbinary_type_spelling = type_word("VARCHAR");
      f.blob_type_spelling = type_word("VARCHAR");
      f.named_type_renames = NamedTypeRenames::Exasol;
      break;
    case D::Hana:
      f.array_type_form = ArrayTypeForm::Suffix;
      break;
    case D::CockroachDB:
      // BYTEA (BYTES is its own name, BLOB another) takes no length.
      f.binary_type_spelling = type_word("BYTEA");
      f.varbinary_type_spelling = type_word("BYTEA");
      f.blob_type_spelling = type_word("BYTEA");
      // Bytes read under that name keep CockroachDB's own word, while the three types above go to
      // BYTEA, which it treats as the same type.
      f.bytes_type = "BYTES";
      break;
    case D::Vertica:
      f.text_type_spelling = type_word("LONG VARCHAR");
      // LONG VARCHAR keeps a length here, unlike the unsized spelling above: TEXT(100) becomes
      // LONG VARCHAR(100).
      f.text_with_length_type_spelling = type_word("LONG VARCHAR", P::Length);
      f.blob_type_spelling = type_word("LONG VARBINARY");
      f.string_type_spelling = type_word("VARCHAR");
      f.sized_string_type_spelling = type_word("VARCHAR", P::Length);
      f.time_tz_type_spelling = type_word("TIMETZ", P::Length);
      f.time_tz_words_after = false;
      break;
    default:
      // A dialect without a case keeps its parent's names, though the two helpers above have
      // already run for it. Databricks and Presto are such dialects: their word sets are given
      // there and nothing more is changed here.
      break;
  }
}

// The table is built at compile time, one row per dialect, each from its parent's finished row or
// from the defaults. It is indexed by the enum's value, so rows and enumerators have to stay in
// step.
constexpr std::array<DataTypeFeatures, kDialectCount> kRows =
    build_dialect_rows(DataTypeFeatures{}, edit_row, kRowsStartingAtBase);

}  // namespace

const DataTypeFeatures& data_type_features(std::optional<DialectType> target) {
  // No target means the Generic row. The reference points into the constant table, so it stays
  // valid for the whole run and nothing is copied.
  return kRows[static_cast<std::size_t>(target.value_or(D::Generic))];
}

}  // namespace tarnwick
