// GENERATE_DATE_ARRAY sources turned into generated date rows
// ("_generated_dates", "date_value").
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_generate_date_array_sources){
    .name = "rewrite_generate_date_array_sources",
    .stage = Stage::DialectPasses,
    .step = 190,
    .action = Action::Statement,
    .pending = true,
    .dialects = DialectSet{D::MySQL, D::Redshift, D::TSQL, D::StarRocks},
};

}  // namespace tarnwick
