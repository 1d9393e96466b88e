// The type area's part of the generator feature row: casts and the names
// of data types.
#include "generator/core/features.h"

namespace tarnwick {

namespace {
using D = DialectType;
}  // namespace

void edit_type_features(DialectType d, GeneratorFeatures& f) {
  switch (d) {
    case D::Generic:
      f.number_varchar2_spellings = OracleTypeGroup::Oracle;
      break;
    case D::PostgreSQL:
      f.try_cast_keyword = "CAST";
      f.verified_integer_decimal_conversions = true;
      f.number_varchar2_spellings = OracleTypeGroup::Postgres;
      f.lossless_double_name = "DOUBLE PRECISION";
      f.decimal_without_precision_unbounded = true;
      f.decimal_precision_limit = 1000;
      // CHAR is CHAR(1), padded like any CHAR(n).
      f.char_cast_pads = true;
      f.unsized_char_cast_length = 1;
      f.unsized_varchar_any_length = true;
      break;
    case D::MySQL:
      f.cast_type_spelling = CastTypeSpelling::MySql;
      f.try_cast_keyword = "CAST";
      f.number_varchar2_spellings = OracleTypeGroup::MySql;
      f.widest_decimal_type = "DECIMAL(65, 30)";
      f.decimal_precision_limit = 65;
      break;
    case D::BigQuery:
      f.typed_array_casts = true;
      f.decimal_type_word = "NUMERIC";
      f.decimal_type_range = {"NUMERIC", 29, 9};
      f.wider_decimal_type_range = {"BIGNUMERIC", 38, 38};
      f.decimal_default_precision = 38;
      f.decimal_default_scale = 9;
      // BigQuery's STRING(n), the type its writer gives VARCHAR(n).
      f.cast_text_length = CastTextLength::Refuses;
      break;
    case D::Snowflake:
      f.cast_type_spelling = CastTypeSpelling::Snowflake;
      f.decimal_precision_limit = 38;
      f.decimal_source_default_max_precision = 38;
      f.widest_decimal_type = "DECIMAL(38, 10)";
      f.unsized_varchar_any_length = true;
      break;
    case D::DuckDB:
      f.cast_type_spelling = CastTypeSpelling::DuckDB;
      f.verified_integer_decimal_conversions = true;
      f.unnamed_struct_casts_as_row = true;
      f.safe_double = SafeDoubleForm::TryCast;
      f.lossless_double_name = "DOUBLE";
      f.unsigned_tinyint_as_uint8 = true;
      f.cast_text_length = CastTextLength::Ignored;
      f.widest_decimal_type = "DECIMAL(38, 10)";
      f.decimal_precision_limit = 38;
      f.decimal_default_precision = 18;
      f.decimal_default_scale = 3;
      f.decimal_source_default_max_precision = 38;
      f.unsized_varchar_any_length = true;
      break;
    case D::SQLite:
      f.try_cast_keyword = "CAST";
      f.cast_text_length = CastTextLength::Ignored;
      f.char_cast_padding = BlankPadForm::SubstrOfZeroblobBlanks;
      f.decimal_cast_rounds = false;
      f.unsized_varchar_any_length = true;
      break;
    case D::Hive:
      f.try_cast_keyword = "CAST";
      f.decimal_precision_limit = 38;
      f.widest_decimal_type = "DECIMAL(38, 10)";
      break;
    case D::Spark:  // from hive
      f.try_cast_keyword = "TRY_CAST";
      // A cast to CHAR(n) or VARCHAR(n) is a cast to STRING.
      f.cast_text_length = CastTextLength::Ignored;
      break;
    case D::Trino:
      f.timestamp_tz_spelling = true;
      f.unnamed_struct_casts_as_row = true;
      f.lossless_double_name = "DOUBLE";
      f.time_zero_and_timestamp_seven_precisions = true;
      [[fallthrough]];
    case D::Dune:  // from the base: what it writes as Trino does
      f.decimal_precision_limit = 38;
      f.widest_decimal_type = "DECIMAL(38, 10)";
      f.verified_integer_decimal_conversions = true;
      f.truncate_function = "TRUNCATE";
      f.char_cast_pads = true;
      f.unsized_char_cast_length = 1;
      f.unsized_varchar_any_length = true;
      break;
    case D::Presto:  // from trino
      f.time_zero_and_timestamp_seven_precisions = false;
      break;
    case D::Redshift:  // from the base: PostgreSQL's lines it shares
      // CHAR is CHAR(1), padded like any CHAR(n).
      f.char_cast_pads = true;
      f.unsized_char_cast_length = 1;
      f.try_cast_keyword = "CAST";
      f.max_type_lengths = true;
      f.convert_as_cast = true;
      f.timestamp_tz_spelling = true;
      f.decimal_precision_limit = 38;
      // VARCHAR (and NVARCHAR) is VARCHAR(256), in casts and columns alike.
      f.widest_decimal_type = "DECIMAL(38, 10)";
      f.unsized_varchar_cast_length = 256;
      f.unsized_varchar_column_length = 256;
      break;
    case D::TSQL:
      f.number_varchar2_spellings = OracleTypeGroup::TSql;
      f.decimal_precision_limit = 38;
      f.decimal_type_word = "NUMERIC";
      f.widest_decimal_type = "DECIMAL(38, 10)";
      f.max_type_lengths = true;
      // A cast to CHAR or VARCHAR without a length is one to 30 characters.
      f.char_cast_pads = true;
      f.unsized_char_cast_length = 30;
      f.unsized_varchar_cast_length = 30;
      // A column of VARCHAR or NVARCHAR without a length holds one character.
      f.unsized_varchar_column_length = 1;
      break;
    case D::Oracle:
      f.cast_type_spelling = CastTypeSpelling::Oracle;
      f.try_cast_keyword = "CAST";
      f.cast_format_with_comma = true;
      f.timestamp_tz_spelling = true;
      f.number_varchar2_spellings = OracleTypeGroup::Oracle;
      f.decimal_type_word = "NUMBER";
      f.decimal_precision_limit = 38;
      f.char_cast_pads = true;
      f.unsized_char_cast_length = 1;
      break;
    case D::ClickHouse:
      f.try_cast_keyword = "CAST";
      f.keep_double_colon_cast = true;
      f.safe_double = SafeDoubleForm::ToFloat64OrNull;
      f.cast_to_str_type_comma = true;
      f.unsigned_tinyint_as_uint8 = true;
      f.decimal_type_word = "Decimal";
      f.decimal_type_word_verbatim = true;
      f.widest_decimal_type = "DECIMAL(38, 10)";
      f.unsized_varchar_any_length = true;
      // A cast to VARCHAR(n) or CHAR(n) is a cast to String, the whole text.
      f.cast_text_length = CastTextLength::Ignored;
      // Its SUBSTR and RPAD count bytes.
      f.char_cut_name = "substringUTF8";
      f.char_pad_name = "rightPadUTF8";
      break;
    case D::Athena:  // from trino
      f.timestamp_tz_spelling = false;
      f.lossless_double_name = {};
      f.time_zero_and_timestamp_seven_precisions = false;
      break;
    case D::Teradata:
      f.try_cast_keyword = "TRYCAST";
      f.widest_decimal_type = "DECIMAL(38, 10)";
      f.timestamp_tz_spelling = true;
      f.cast_format_phrase = true;
      break;
    case D::Doris:  // from mysql
      f.cast_type_spelling = CastTypeSpelling::Standard;
      f.number_varchar2_spellings = OracleTypeGroup::Other;
      f.widest_decimal_type = "DECIMAL(38, 10)";
      break;
    case D::Materialize:
      f.verified_integer_decimal_conversions = true;
      f.decimal_without_precision_unbounded = true;
      f.number_varchar2_spellings = OracleTypeGroup::Postgres;
      f.unsized_varchar_any_length = true;
      break;
    case D::RisingWave:
      f.verified_integer_decimal_conversions = true;
      f.unsized_varchar_any_length = true;
      break;
    case D::SingleStore:  // from mysql
      f.try_cast_keyword = "TRY_CAST";
      f.cast_form = CastForm::SingleStoreArrow;
      break;
    case D::CockroachDB:
      f.verified_integer_decimal_conversions = true;
      f.decimal_without_precision_unbounded = true;
      f.unsized_varchar_any_length = true;
      break;
    case D::TiDB:  // from mysql
      f.try_cast_keyword = "TRY_CAST";
      break;
    case D::Vertica:
      f.try_cast_refused = true;
      f.decimal_precision_limit = 1024;
      f.decimal_needs_precision = true;
      f.decimal_source_default_max_precision = 18;
      f.decimal_scale_written_within_precision = true;
      break;
    default:
      break;
  }
}

}  // namespace tarnwick
