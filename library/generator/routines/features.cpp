// The routine area's part of the generator feature row: CREATE FUNCTION
// and CREATE PROCEDURE.
#include "generator/core/features.h"

namespace tarnwick {

namespace {
using D = DialectType;
}  // namespace

void edit_routine_features(DialectType d, GeneratorFeatures& f) {
  switch (d) {
    case D::PostgreSQL:
      f.routine_block_body = RoutineBlockBody::DollarQuoted;
      f.routine_integer_as_int = true;
      f.routine_property_moves = RoutinePropertyMoves::BodyLast;
      [[fallthrough]];
    case D::Redshift:  // from the base: what it shares with PostgreSQL
      f.routine_dollar_quoted_bodies = true;
      break;
    case D::MySQL:
      f.routine_sql_security = true;
      f.routine_determinism = RoutineDeterminism::Deterministic;
      f.routine_as_before_return = false;
      break;
    case D::BigQuery:
      f.routine_determinism = RoutineDeterminism::Deterministic;
      f.routine_determinism_first = true;
      f.routine_pretty_clause_lines = true;
      f.routine_pretty_body_lines = true;
      f.routine_property_moves = RoutinePropertyMoves::OptionsThenBody;
      break;
    case D::DuckDB:
      f.routine_dollar_quoted_bodies = true;
      f.routine_table_returns_only = true;
      break;
    case D::Spark:  // from hive
      f.routine_as_before_return = false;
      // Spark's SQL functions (and Databricks') read [NOT] DETERMINISTIC
      // and no word of the null input behaviour.
      f.routine_determinism = RoutineDeterminism::Deterministic;
      f.routine_called_on_null_input_written = false;
      break;
    case D::Trino:
    case D::Dune:  // from the base: as Trino
      // The SQL routines of Trino (and Presto, Athena, Dune) name determinism by
      // the standard's words and read no STRICT.
      f.routine_determinism = RoutineDeterminism::Deterministic;
      f.routine_strict_word = false;
      break;
    case D::TSQL:
      f.routine_block_body = RoutineBlockBody::BeginEnd;
      f.routine_default_with_equals = true;
      f.routine_pretty_clause_lines = true;
      f.routine_pretty_block_layout = true;
      break;
    case D::Databricks:  // from spark
      f.routine_dollar_quoted_bodies = true;
      break;
    case D::Doris:  // from mysql
      f.routine_sql_security = false;
      break;
    case D::SingleStore:  // from mysql
      f.routine_sql_security = false;
      break;
    case D::TiDB:  // from mysql
      f.routine_sql_security = false;
      break;
    case D::Oracle:
      // CREATE FUNCTION f RETURN t AS BEGIN ... END: a PL/SQL block.
      f.routine_block_body = RoutineBlockBody::BeginEnd;
      f.routine_return_word = true;
      break;
    case D::Fabric:  // from tsql
      f.routine_block_body = RoutineBlockBody::String;
      f.routine_default_with_equals = false;
      break;
    default:
      break;
  }
}

}  // namespace tarnwick
