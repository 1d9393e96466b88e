// A date plus or less a count of days, written for the PostgreSQL family
// from DuckDB: both add only an INTEGER to a DATE, but the number calls of
// PostgreSQL (TRUNC, ROUND, FLOOR, CEIL of an integer) give a double or a
// numeric where DuckDB's keep the integer, and its COUNT is a BIGINT, which
// no DATE takes either. A count not shown to be an INTEGER (a whole number
// literal, a column, a cast to an integer type of four bytes or fewer,
// arithmetic of these) is cast to INTEGER, which holds every count DuckDB
// could add.
#include "dialect_set.h"
#include "passes/date_day_counts.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(cast_date_day_counts_for_postgres){
    .name = "cast_date_day_counts_for_postgres",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = DialectSet{D::DuckDB},
    .write = kPostgresFamily,
    .node = cast_date_day_count,
    .kinds = {Kind::Add, Kind::Sub},
};

}  // namespace tarnwick
