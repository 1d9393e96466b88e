// The value, series and array forms of the feature row (the `forms`
// sub-record): current-time keywords, date constructors and conversions,
// series and array constructors. A child dialect starts from its parent's
// row (Spark from Hive, Presto and Athena from Trino, the MySQL family from
// MySQL, Redshift from PostgreSQL), so each case sets what differs from it.
#include "generator/core/features.h"

namespace tarnwick {

namespace {
using D = DialectType;
}  // namespace

void edit_value_form_features(DialectType d, ValueFormFeatures& f) {
  switch (d) {
    case D::Generic:
      f.array_bracket_form = ArrayBracketForm::ArrayParens;
      break;
    case D::PostgreSQL:
      f.array_bracket_form = ArrayBracketForm::ArrayBrackets;
      f.euclidean_distance_operator = true;
      f.cosine_distance_operator = true;
      break;
    case D::MySQL:
      f.current_time_parens = true;
      f.current_timestamp_parens = true;
      f.current_user_parens = true;
      f.ts_or_ds_to_date = TsOrDsToDateForm::DateCall;
      f.ts_or_ds_to_date_formatted = TsOrDsToDateFormatted::StrToTime;
      f.time_to_unix_name = "UNIX_TIMESTAMP";
      break;
    case D::BigQuery:
      f.current_timestamp_parens = true;
      f.time_to_unix_form = TimeToUnixForm::UnixMicros;
      f.current_user_parens = true;
      f.array_of_query_parens = true;
      break;
    case D::Snowflake:
      f.series_reported = true;
      f.current_timestamp_parens = true;
      f.sysdate_timestamp = SysdateTimestampForm::SysdateCall;
      f.current_user_parens = true;
      f.current_schemas_without_argument = true;
      f.ts_or_ds_to_date = TsOrDsToDateForm::ToDateCall;
      f.ts_or_ds_to_date_formatted = TsOrDsToDateFormatted::TemplateFormat;
      break;
    case D::DuckDB:
      f.time_to_unix_name = "EPOCH";
      f.current_user_parens = true;
      f.exclusive_series_as_range = true;
      break;
    case D::SQLite:
      f.ts_or_ds_to_date = TsOrDsToDateForm::DateCall;
      f.time_to_unix_form = TimeToUnixForm::SqliteStrftime;
      break;
    case D::Hive:
      f.current_timestamp_parens = true;
      f.time_to_unix_name = "UNIX_TIMESTAMP";
      f.unix_timestamp_of_current = true;
      f.time_str_to_date_as_to_date = true;
      f.ts_or_ds_to_date = TsOrDsToDateForm::ToDateCall;
      f.ts_or_ds_to_date_formatted = TsOrDsToDateFormatted::UnixTimestampOf;
      f.ts_or_ds_to_date_keeps_format = true;
      f.current_user_parens = true;
      f.generate_series_as_sequence = true;
      f.array_bracket_form = ArrayBracketForm::ArrayParens;
      f.array_constructor_parens = true;
      break;
    case D::Spark:  // from hive
      f.time_str_to_date_as_to_date = false;
      f.ts_or_ds_to_date_formatted = TsOrDsToDateFormatted::TokenFormat;
      break;
    case D::Trino:
    case D::Dune:  // from the base: as Trino
      f.time_to_unix_name = "TO_UNIXTIME";
      f.ts_or_ds_to_date = TsOrDsToDateForm::TimestampThenDate;
      f.generate_series_as_sequence = true;
      f.sequence_week_step_as_days = true;
      f.array_bracket_form = ArrayBracketForm::ArrayBrackets;
      break;
    case D::Redshift:  // from the base: PostgreSQL's lines it shares
      f.array_bracket_form = ArrayBracketForm::ArrayBrackets;
      f.euclidean_distance_operator = true;
      f.cosine_distance_operator = true;
      f.series_reported = true;
      f.sysdate_timestamp = SysdateTimestampForm::SysdateKeyword;
      break;
    case D::Oracle:
      f.series_reported = true;
      f.sysdate_timestamp = SysdateTimestampForm::SysdateKeyword;
      f.time_to_unix_form = TimeToUnixForm::OracleDateDifference;
      break;
    case D::ClickHouse:
      f.series_reported = true;
      f.current_timestamp_parens = true;
      f.time_to_unix_name = "toUnixTimestamp";
      f.utc_timestamp_as_current_timestamp = true;
      f.ts_or_ds_to_date = TsOrDsToDateForm::NullableDateCast;
      break;
    case D::Doris:  // from mysql
      f.current_time_parens = false;
      f.current_timestamp_parens = false;
      f.current_user_parens = false;
      f.ts_or_ds_to_date = TsOrDsToDateForm::ToDateCall;
      // TO_DATE takes no format here: the date of the string-to-time
      // conversion keeps the format's meaning.
      f.ts_or_ds_to_date_formatted = TsOrDsToDateFormatted::CastOfStrToTime;
      break;
    case D::StarRocks:  // from doris
      f.ts_or_ds_to_date = TsOrDsToDateForm::DateCall;
      f.ts_or_ds_to_date_formatted = TsOrDsToDateFormatted::StrToTime;
      break;
    case D::Materialize:
    case D::RisingWave:
    case D::CockroachDB:
      f.array_bracket_form = ArrayBracketForm::ArrayBrackets;
      break;
    case D::SingleStore:  // from mysql
    case D::TiDB:         // from mysql
      f.series_reported = true;
      f.current_user_parens = false;
      f.ts_or_ds_to_date = TsOrDsToDateForm::Cast;
      f.ts_or_ds_to_date_formatted = TsOrDsToDateFormatted::CastOfStrToTime;
      break;
    case D::Drill:
      f.time_to_unix_name = "UNIX_TIMESTAMP";
      break;
    case D::Exasol:
      f.current_timestamp_parens = true;
      f.date_constructors_as_conversions = true;
      break;
    case D::Vertica:
      f.sysdate_timestamp = SysdateTimestampForm::GetdateCall;
      break;
    case D::TSQL:
      f.series_reported = true;
      f.time_to_unix_form = TimeToUnixForm::TsqlDatediffMicros;
      break;
    default:
      break;
  }
}

}  // namespace tarnwick
