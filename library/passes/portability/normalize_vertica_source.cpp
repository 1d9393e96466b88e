// ORDER BY items of Vertica origin (in SELECTs, set operations, subqueries and
// windows) get an explicit NULL ordering where the write dialect's default
// differs; the callback reads the write dialect from the context.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(normalize_vertica_source){
    .name = "normalize_vertica_source",
    .stage = Stage::Portability,
    .step = 20,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::Vertica},
    .relation = Relation::Different,
};

}  // namespace tarnwick
