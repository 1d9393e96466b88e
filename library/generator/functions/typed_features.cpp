#include "generator/functions/typed_features.h"

#include <array>
#include <cstddef>

#include "generator/core/generator.h"
#include "generator/core/settings.h"

namespace tarnwick {

namespace {

using D = DialectType;

// The substring-search spellings, set apart from the other choices since
// they follow other family lines.
void edit_str_position(D d, TypedFunctionFeatures& f) {
  switch (d) {
    case D::MySQL:
    case D::Hive:  // spark and databricks inherit the form
    case D::Doris:
    case D::StarRocks:
    case D::SingleStore:
      f.str_position = StrPositionForm::Locate;
      break;
    case D::BigQuery:
    case D::SQLite:
    case D::Oracle:
    case D::Teradata:
    case D::Vertica:
      f.str_position = StrPositionForm::Instr;
      break;
    case D::PostgreSQL:  // redshift, materialize and risingwave inherit the form
      f.str_position = StrPositionForm::PositionIn;
      break;
    case D::Snowflake:
    case D::TSQL:  // fabric inherits the form
      f.str_position = StrPositionForm::Charindex;
      break;
    case D::ClickHouse:
      f.str_position = StrPositionForm::PositionCall;
      break;
    case D::CockroachDB:  // from postgresql
    case D::TiDB:         // from mysql
      f.str_position = StrPositionForm::Strpos;
      break;
    default:
      break;
  }
}

// The changes of one dialect against its parent's row.
void edit_row(D d, TypedFunctionFeatures& f) {
  edit_str_position(d, f);
  switch (d) {
    case D::PostgreSQL:
    case D::Trino:  // presto and athena inherit the operator
      f.mod_function_as_operator = true;
      break;
    case D::Redshift:  // from postgresql
      f.mod_function_as_operator = false;
      f.approximate_count_keyword = true;
      f.sysdate_keyword = true;
      break;
    case D::Materialize:  // from postgresql
    case D::RisingWave:
    case D::CockroachDB:
    case D::Dune:  // from trino
      f.mod_function_as_operator = false;
      break;
    case D::MySQL:  // the MySQL family starts from this row
      f.mod_function_as_operator = true;
      f.sysdate_timestamp_parens = true;
      break;
    case D::TiDB:  // from mysql
    case D::SingleStore:
    case D::Doris:
    case D::StarRocks:
      f.mod_function_as_operator = false;
      f.sysdate_timestamp_parens = false;
      break;
    case D::Snowflake:
      f.mod_function_as_operator = true;
      f.date_part_day_names = DatePartDayNames::Long;
      f.date_diff_start_first = true;
      break;
    case D::DuckDB:
      f.mod_function_as_operator = true;
      f.date_part_day_names = DatePartDayNames::Long;
      break;
    case D::TSQL:  // fabric inherits the row
      f.mod_function_as_operator = true;
      f.date_part_day_names = DatePartDayNames::TsqlWeekday;
      break;
    case D::Hive:  // spark and databricks inherit the row
      f.mod_function_as_operator = true;
      f.extract_lowercase_units = true;
      f.approx_distinct_name = "APPROX_COUNT_DISTINCT";
      f.sysdate_timestamp_parens = true;
      break;
    case D::Spark:  // databricks inherits the names
      f.safe_arithmetic_try_names = true;
      break;
    case D::Databricks:
      f.variant_extract_colon_path = true;
      break;
    case D::BigQuery:
      f.approx_distinct_name = "APPROX_COUNT_DISTINCT";
      f.last_day_week_without_day = true;
      break;
    case D::Oracle:
      f.sysdate_keyword = true;
      break;
    case D::ClickHouse:
      f.sysdate_timestamp_parens = true;
      break;
    case D::Vertica:
      f.approximate_count_distinct_call = true;
      f.subscript_refused = true;
      break;
    case D::Teradata:
      f.power_operator = true;
      break;
    default:
      break;
  }
}

struct Rows {
  TypedFunctionFeatures none;
  std::array<TypedFunctionFeatures, kDialectCount> by_dialect;
  std::array<bool, kDialectCount> built{};

  const TypedFunctionFeatures& build(D d) {
    const auto i = static_cast<std::size_t>(d);
    if (!built[i]) {
      const auto parent = generator_parent(d);
      TypedFunctionFeatures row = parent ? build(*parent) : TypedFunctionFeatures{};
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
    // Without a target SYSDATE stays SYSDATE.
    r.none.sysdate_keyword = true;
    r.by_dialect[static_cast<std::size_t>(D::Generic)] = r.none;
    return r;
  }();
  return all;
}

}  // namespace

const TypedFunctionFeatures& typed_function_features(std::optional<DialectType> target) {
  const Rows& r = rows();
  if (!target) return r.none;
  return r.by_dialect[static_cast<std::size_t>(*target)];
}

const TypedFunctionFeatures& typed_features(const Generator& g) {
  return typed_function_features(g.target());
}

}  // namespace tarnwick
