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
      f.oracle_types = OracleTypeGroup::Oracle;
      break;
    case D::PostgreSQL:
      f.try_cast_keyword = "CAST";
      f.hana_conversions_verified = true;
      f.oracle_types = OracleTypeGroup::Postgres;
      f.hana_double_name = "DOUBLE PRECISION";
      f.decimal_without_precision_unbounded = true;
      f.decimal_precision_limit = 1000;
      break;
    case D::MySQL:
      f.cast_type_spelling = CastTypeSpelling::MySql;
      f.try_cast_keyword = "CAST";
      f.oracle_types = OracleTypeGroup::MySql;
      f.widest_decimal_type = "DECIMAL(65, 30)";
      break;
    case D::BigQuery:
      f.typed_array_casts = true;
      f.decimal_type_word = "NUMERIC";
      f.decimal_cast_type_bare = true;
      f.decimal_default_precision = 38;
      f.decimal_default_scale = 9;
      break;
    case D::Snowflake:
      f.cast_type_spelling = CastTypeSpelling::Snowflake;
      break;
    case D::DuckDB:
      f.cast_type_spelling = CastTypeSpelling::DuckDB;
      f.hana_conversions_verified = true;
      f.unnamed_struct_casts_as_row = true;
      f.safe_double = SafeDoubleForm::TryCast;
      f.hana_double_name = "DOUBLE";
      f.hana_tinyint_as_uint8 = true;
      f.cast_text_length_cuts = false;
      f.widest_decimal_type = "DECIMAL(38, 10)";
      f.decimal_precision_limit = 38;
      f.decimal_default_precision = 18;
      f.decimal_default_scale = 3;
      f.decimal_source_default_max_precision = 38;
      break;
    case D::SQLite:
      f.try_cast_keyword = "CAST";
      f.cast_text_length_cuts = false;
      f.decimal_cast_rounds = false;
      break;
    case D::Hive:
      f.try_cast_keyword = "CAST";
      break;
    case D::Spark:  // from hive
      f.try_cast_keyword = "TRY_CAST";
      break;
    case D::Trino:
      f.timestamp_tz_spelling = true;
      f.hana_conversions_verified = true;
      f.truncate_function = "TRUNCATE";
      f.unnamed_struct_casts_as_row = true;
      f.hana_double_name = "DOUBLE";
      f.hana_time_precisions = true;
      break;
    case D::Presto:  // from trino
      f.hana_time_precisions = false;
      break;
    case D::Redshift:  // from postgresql
      f.try_cast_keyword = "CAST";
      f.max_type_lengths = true;
      f.convert_as_cast = true;
      f.decimal_without_precision_unbounded = false;
      f.timestamp_tz_spelling = true;
      f.hana_conversions_verified = false;
      f.oracle_types = OracleTypeGroup::Other;
      f.hana_double_name = {};
      f.decimal_precision_limit = 0;
      break;
    case D::TSQL:
      f.oracle_types = OracleTypeGroup::TSql;
      f.max_type_lengths = true;
      break;
    case D::Oracle:
      f.cast_type_spelling = CastTypeSpelling::Oracle;
      f.try_cast_keyword = "CAST";
      f.cast_format_with_comma = true;
      f.timestamp_tz_spelling = true;
      f.oracle_types = OracleTypeGroup::Oracle;
      f.decimal_type_word = "NUMBER";
      break;
    case D::ClickHouse:
      f.try_cast_keyword = "CAST";
      f.keep_double_colon_cast = true;
      f.safe_double = SafeDoubleForm::ToFloat64OrNull;
      f.cast_to_str_type_comma = true;
      f.hana_tinyint_as_uint8 = true;
      f.decimal_type_word = "Decimal";
      f.decimal_type_word_verbatim = true;
      break;
    case D::Athena:  // from trino
      f.timestamp_tz_spelling = false;
      f.unnamed_struct_casts_as_row = false;
      f.hana_double_name = {};
      f.hana_time_precisions = false;
      break;
    case D::Teradata:
      f.try_cast_keyword = "TRYCAST";
      f.timestamp_tz_spelling = true;
      f.cast_format_phrase = true;
      break;
    case D::Doris:  // from mysql
      f.cast_type_spelling = CastTypeSpelling::Standard;
      f.oracle_types = OracleTypeGroup::Other;
      f.widest_decimal_type = "DECIMAL(38, 10)";
      break;
    case D::StarRocks:  // from mysql
      f.cast_type_spelling = CastTypeSpelling::Standard;
      f.oracle_types = OracleTypeGroup::Other;
      f.widest_decimal_type = "DECIMAL(38, 10)";
      break;
    case D::Materialize:
      f.hana_conversions_verified = true;
      f.decimal_without_precision_unbounded = true;
      f.oracle_types = OracleTypeGroup::Postgres;
      break;
    case D::RisingWave:
      f.hana_conversions_verified = true;
      break;
    case D::SingleStore:  // from mysql
      f.try_cast_keyword = "TRY_CAST";
      f.cast_form = CastForm::SingleStoreArrow;
      break;
    case D::CockroachDB:
      f.hana_conversions_verified = true;
      f.decimal_without_precision_unbounded = true;
      break;
    case D::TiDB:  // from mysql
      f.try_cast_keyword = "TRY_CAST";
      break;
    case D::Dune:  // from trino
      f.timestamp_tz_spelling = false;
      f.unnamed_struct_casts_as_row = false;
      f.hana_double_name = {};
      f.hana_time_precisions = false;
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
