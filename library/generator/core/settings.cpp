#include "generator/core/settings.h"

#include <array>

namespace tarnwick {

namespace {

using D = DialectType;

// Edits of one dialect's row, applied to a copy of its parent's row.
void edit_row(D d, GeneratorFeatures& f) {
  switch (d) {
    case D::Generic:
      break;
    case D::PostgreSQL:
      f.keep_digit_separators = true;
      f.bitwise_xor_operator = "#";
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.escape_string = EscapeStringForm::LowerE;
      f.date_add_as_interval_arithmetic = true;
      f.try_cast_keyword = "CAST";
      f.parse_json_form = ParseJsonForm::CastJson;
      f.hana_numeric_casts_verified = true;
      f.begin_transaction_word = false;
      f.str_to_time = StrToTimeForm::ToTimestampTemplate;
      break;
    case D::Redshift:  // from postgresql
      f.string_escapes = StringEscapes::Redshift;
      f.keep_digit_separators = false;
      f.bitwise_xor_operator = "^";
      f.timestamp_literal = TimestampLiteralForm::CastTimestampKeepEpoch;
      f.escape_string = EscapeStringForm::UpperE;
      f.raw_string_escapes_controls = true;
      f.raw_string_backslash_quote = true;
      f.try_cast_keyword = "CAST";
      f.convert_as_cast = true;
      f.timestamp_tz_spelling = true;
      f.date_add_as_interval_arithmetic = false;
      f.hana_numeric_casts_verified = false;
      f.fetch_as_limit = true;
      f.unix_to_time = UnixToTimeForm::EpochInterval;
      break;
    case D::Materialize:  // from postgresql
    case D::RisingWave:
    case D::CockroachDB:
      f.keep_digit_separators = false;
      f.bitwise_xor_operator = "^";
      f.date_literal = DateLiteralForm::Typed;
      f.timestamp_literal = TimestampLiteralForm::Typed;
      f.try_cast_keyword = "TRY_CAST";
      f.date_add_as_interval_arithmetic = false;
      f.parse_json_form = ParseJsonForm::Call;
      if (d != D::Materialize) f.begin_transaction_word = true;
      if (d != D::Materialize) f.str_to_time = StrToTimeForm::Generic;
      break;
    case D::MySQL:
      f.string_escapes = StringEscapes::MySql;
      f.quote_hex_like_names = true;
      f.concat_form = ConcatForm::Call;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastDatetime;
      f.national_prefix = true;
      f.escape_string = EscapeStringForm::Doubled;
      f.raw_string_escapes_controls = true;
      f.cast_type_spelling = CastTypeSpelling::MySql;
      f.try_cast_keyword = "CAST";
      f.parse_json_form = ParseJsonForm::Bare;
      f.begin_transaction_word = false;
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      f.str_to_time = StrToTimeForm::StrToDate;
      break;
    case D::TiDB:  // from mysql
    case D::SingleStore:
      f.quote_hex_like_names = false;
      f.concat_form = ConcatForm::Operator;
      f.timestamp_literal = TimestampLiteralForm::Typed;
      f.national_prefix = false;
      f.try_cast_keyword = "TRY_CAST";
      if (d == D::SingleStore) {
        f.escape_string = EscapeStringForm::LowerE;
        f.cast_form = CastForm::SingleStoreArrow;
      }
      f.begin_transaction_word = true;
      f.fetch_with_ties = true;
      f.fetch_as_limit = false;
      f.str_to_time = StrToTimeForm::Generic;
      break;
    case D::Doris:  // from mysql
    case D::StarRocks:
      f.string_escapes = StringEscapes::Standard;
      f.quote_hex_like_names = false;
      f.concat_form = ConcatForm::Operator;
      f.date_literal = DateLiteralForm::Typed;
      f.national_prefix = false;
      f.escape_string = EscapeStringForm::UpperE;
      f.raw_string_escapes_controls = false;
      f.cast_type_spelling = CastTypeSpelling::Standard;
      f.parse_json_form = ParseJsonForm::Call;
      f.str_to_time = StrToTimeForm::Generic;
      f.str_to_unix = StrToUnixForm::UnixTimestamp;
      f.unix_to_time = UnixToTimeForm::FromUnixtime;
      break;
    case D::BigQuery:
      f.string_escapes = StringEscapes::BigQuery;
      f.name_escapes = NameEscapes::BigQuery;
      f.pivot_alias_as_identifier = false;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.datetime_literal = DatetimeLiteralForm::CastDatetime;
      f.hex_numbers_as_written = true;
      f.raw_string_escapes_controls = true;
      f.raw_string_backslash_quote = true;
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      f.log_base_last = true;
      f.str_to_time = StrToTimeForm::ParseTimestamp;
      f.unix_to_time = UnixToTimeForm::TimestampSeconds;
      break;
    case D::Snowflake:
      f.string_escapes = StringEscapes::Snowflake;
      f.pretty_connectors_on_new_lines = true;
      f.colon_after_cast_member = true;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.dollar_body_backslash_quote = true;
      f.dollar_body_double_backslash = true;
      f.raw_string_escapes_controls = true;
      f.raw_string_backslash_quote = true;
      f.cast_type_spelling = CastTypeSpelling::Snowflake;
      f.array_without_keyword = true;
      f.begin_transaction_word = false;
      f.align_struct_array_fields = true;
      f.str_to_time = StrToTimeForm::ToTimestampAsWritten;
      f.unix_to_time = UnixToTimeForm::Snowflake;
      break;
    case D::DuckDB:
      f.keep_digit_separators = true;
      f.int_div_form = IntDivForm::DoubleSlash;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.datetime_literal = DatetimeLiteralForm::CastTimestamp;
      f.escape_string = EscapeStringForm::LowerE;
      f.cast_type_spelling = CastTypeSpelling::DuckDB;
      f.array_without_keyword = true;
      f.parse_json_name = "JSON";
      f.array_compact_by_filter = true;
      f.hana_numeric_casts_verified = true;
      f.begin_transaction_word = false;
      f.align_struct_array_fields = true;
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      f.percent_row_limits = true;
      f.heredoc_as_string = true;
      f.str_to_time = StrToTimeForm::Strptime;
      f.str_to_unix = StrToUnixForm::EpochStrptime;
      f.unix_to_time = UnixToTimeForm::DuckDB;
      break;
    case D::SQLite:
      f.int_div_form = IntDivForm::CastDivision;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.try_cast_keyword = "CAST";
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      break;
    case D::Hive:
      f.string_escapes = StringEscapes::Hive;
      f.keep_digit_separators = true;
      f.int_div_form = IntDivForm::DivKeyword;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.raw_string_escapes_controls = true;
      f.raw_string_backslash_quote = true;
      f.try_cast_keyword = "CAST";
      f.begin_transaction_word = false;
      f.align_struct_array_fields = true;
      f.fetch_with_ties = false;
      f.fetch_as_limit = true;
      f.version_without_for = true;
      f.str_to_time = StrToTimeForm::UnixTimestampCast;
      f.str_to_unix = StrToUnixForm::UnixTimestampTokensDefaultless;
      f.unix_to_time = UnixToTimeForm::FromUnixtimeDivided;
      break;
    case D::Spark:  // from hive
      f.shift_calls = true;
      f.hex_string = HexStringForm::UpperX;
      f.try_cast_keyword = "TRY_CAST";
      f.parse_json_form = ParseJsonForm::Bare;
      f.str_to_time = StrToTimeForm::ToTimestampTokens;
      f.str_to_unix = StrToUnixForm::UnixTimestampTokens;
      f.unix_to_time = UnixToTimeForm::SparkCalls;
      break;
    case D::Databricks:  // from spark
      f.timestamp_literal = TimestampLiteralForm::CastTimestampNtz;
      f.parse_json_form = ParseJsonForm::Call;
      break;
    case D::Trino:
      f.bitwise_calls = true;
      f.date_add_unit_first = true;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastZoneAware;
      f.timestamp_tz_spelling = true;
      f.parse_json_name = "JSON_PARSE";
      f.initcap_by_regexp = true;
      f.hana_numeric_casts_verified = true;
      f.truncate_function = "TRUNCATE";
      f.align_struct_array_fields = true;
      f.start_transaction = true;
      f.log_base_functions = true;
      f.str_to_time = StrToTimeForm::DateParse;
      f.str_to_unix = StrToUnixForm::ParseOrFormat;
      f.unix_to_time = UnixToTimeForm::FromUnixtimeDouble;
      break;
    case D::Presto:  // from trino
      break;
    case D::Athena:  // from trino
      f.hive_syntax_switches_quoting = true;
      f.bitwise_calls = false;
      f.date_add_unit_first = false;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.timestamp_tz_spelling = false;
      f.align_struct_array_fields = false;
      f.fetch_as_limit = true;
      f.str_to_unix = StrToUnixForm::Generic;
      f.unix_to_time = UnixToTimeForm::Generic;
      break;
    case D::Dune:  // from trino
      f.bitwise_calls = false;
      f.date_add_unit_first = false;
      f.date_literal = DateLiteralForm::Typed;
      f.timestamp_literal = TimestampLiteralForm::Typed;
      f.timestamp_tz_spelling = false;
      f.parse_json_name = "PARSE_JSON";
      f.initcap_by_regexp = false;
      f.align_struct_array_fields = false;
      f.start_transaction = false;
      f.log_base_functions = false;
      f.str_to_time = StrToTimeForm::Generic;
      f.str_to_unix = StrToUnixForm::Generic;
      f.unix_to_time = UnixToTimeForm::Generic;
      break;
    case D::TSQL:
      f.date_literal = DateLiteralForm::Cast;
      f.time_literal = TimeLiteralForm::CastTime;
      f.timestamp_literal = TimestampLiteralForm::CastDatetime2;
      f.hex_string = HexStringForm::ZeroX;
      f.hex_numbers_as_written = true;
      f.national_prefix = true;
      f.parse_json_form = ParseJsonForm::Bare;
      f.log_base_last = true;
      f.percent_row_limits = true;
      f.str_to_time = StrToTimeForm::TsqlConvert;
      break;
    case D::Fabric:  // from tsql
      f.time_literal = TimeLiteralForm::CastTime6;
      f.timestamp_literal = TimestampLiteralForm::Typed;
      f.national_prefix = false;
      f.parse_json_form = ParseJsonForm::Call;
      break;
    case D::Oracle:
      f.pivot_alias_as_identifier = false;
      f.date_literal = DateLiteralForm::ToDate;
      f.timestamp_literal = TimestampLiteralForm::ToTimestamp;
      f.national_prefix = true;
      f.cast_type_spelling = CastTypeSpelling::Oracle;
      f.try_cast_keyword = "CAST";
      f.cast_format_with_comma = true;
      f.timestamp_tz_spelling = true;
      f.begin_transaction_word = false;
      f.percent_row_limits = true;
      f.str_to_time = StrToTimeForm::ToTimestampTemplate;
      f.unix_to_time = UnixToTimeForm::OracleDays;
      break;
    case D::ClickHouse:
      f.string_escapes = StringEscapes::ClickHouse;
      f.name_escapes = NameEscapes::ClickHouse;
      f.keep_digit_separators = true;
      f.int_div_form = IntDivForm::IntDivCall;
      f.lowercase_row_number = true;
      f.pivot_alias_as_identifier = false;
      f.close_explain_parentheses = true;
      f.timestamp_literal = TimestampLiteralForm::CastNullableDateTime;
      f.hex_numbers_as_written = true;
      f.dollar_body_double_backslash = true;
      f.raw_string_escapes_controls = true;
      f.try_cast_keyword = "CAST";
      f.keep_double_colon_cast = true;
      f.array_without_keyword = true;
      f.begin_transaction_word = false;
      f.fetch_as_limit = true;
      f.log_base_functions = true;
      break;
    case D::Teradata:
      f.mod_operator = "MOD";
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.hex_string = HexStringForm::UpperX;
      f.try_cast_keyword = "TRYCAST";
      f.timestamp_tz_spelling = true;
      f.percent_row_limits = true;
      break;
    case D::Drill:
      f.string_escapes = StringEscapes::MySql;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.raw_string_escapes_controls = true;
      f.raw_string_backslash_quote = true;
      f.str_to_time = StrToTimeForm::ToTimestampPaddedTokens;
      break;
    case D::Dremio:
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.version_at_snapshot = true;
      break;
    case D::Exasol:
      f.uppercase_reserved_names = true;
      f.date_literal = DateLiteralForm::Cast;
      f.timestamp_literal = TimestampLiteralForm::CastTimestamp;
      f.at_time_zone_as_convert_tz = true;
      f.str_to_time = StrToTimeForm::ToDateExasol;
      f.unix_to_time = UnixToTimeForm::FromPosixTime;
      break;
    case D::Solr:
      f.concat_form = ConcatForm::OrWord;
      break;
    case D::Vertica:
      f.int_div_form = IntDivForm::DoubleSlash;
      f.try_cast_refused = true;
      break;
    case D::Tableau:
      f.log_base_last = true;
      break;
    case D::Druid:
    case D::DataFusion:
    case D::Hana:
      break;
  }
  // Dialects 1 to 15 read a triple-quoted string as a plain one.
  const auto n = static_cast<unsigned>(d);
  f.triple_quoted_as_plain_string = n >= 1 && n <= 15;
}

struct Rows {
  GeneratorFeatures base;  // the starting row of the dialects
  GeneratorFeatures none;  // generation without a target (and generic)
  std::array<GeneratorFeatures, kDialectCount> by_dialect;
  std::array<bool, kDialectCount> built{};

  const GeneratorFeatures& build(D d) {
    const auto i = static_cast<std::size_t>(d);
    if (!built[i]) {
      auto parent = generator_parent(d);
      GeneratorFeatures row = parent ? build(*parent) : base;
      edit_row(d, row);
      by_dialect[i] = row;
      built[i] = true;
    }
    return by_dialect[i];
  }
};

const Rows& rows() {
  static const Rows all = [] {
    Rows r;
    for (std::size_t i = 0; i < kDialectCount; ++i) r.build(static_cast<D>(i));
    // Without a target the national-string prefix is kept.
    r.none = r.base;
    r.none.national_prefix = true;
    r.none.percent_row_limits = true;
    r.by_dialect[static_cast<std::size_t>(D::Generic)] = r.none;
    return r;
  }();
  return all;
}

}  // namespace

std::optional<DialectType> generator_parent(DialectType dialect) {
  switch (dialect) {
    case D::Spark:
      return D::Hive;
    case D::Databricks:
      return D::Spark;
    case D::Presto:
    case D::Athena:
    case D::Dune:
      return D::Trino;
    case D::TiDB:
    case D::SingleStore:
    case D::Doris:
    case D::StarRocks:
      return D::MySQL;
    case D::Redshift:
    case D::Materialize:
    case D::RisingWave:
    case D::CockroachDB:
      return D::PostgreSQL;
    case D::Fabric:
      return D::TSQL;
    default:
      return std::nullopt;
  }
}

const GeneratorFeatures& generator_features(std::optional<DialectType> target) {
  const Rows& r = rows();
  if (!target) return r.none;
  return r.by_dialect[static_cast<std::size_t>(*target)];
}

}  // namespace tarnwick
