// A date plus or less a count of days, written for DuckDB from a source
// whose date arithmetic takes an INTEGER count (the PostgreSQL family): DuckDB adds an INTEGER to a
// DATE but no BIGINT, and its lengths, positions and counts are BIGINTs
// (JSON_ARRAY_LENGTH a UBIGINT) where the source's are INTEGERs. A count not
// shown to be an INTEGER (a whole number literal, a column, a cast to an
// integer type of four bytes or fewer, arithmetic of these) is cast to
// INTEGER, which holds every count the source could add.
#include "dialect_set.h"
#include "passes/date_day_counts.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(cast_date_day_counts_for_duckdb){
    .name = "cast_date_day_counts_for_duckdb",
    .stage = Stage::WriteSide,
    .action = Action::Node,
    .read = kPostgresFamily,
    .write = DialectSet{D::DuckDB},
    .node = cast_date_day_count,
    .kinds = {Kind::Add, Kind::Sub},
};

}  // namespace tarnwick
