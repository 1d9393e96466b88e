// Text types in definitions written as VARCHAR(MAX).
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(map_text_types_to_varchar_max){
    .name = "map_text_types_to_varchar_max",
    .stage = Stage::WriteSide,
    .step = 50,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::PostgreSQL},
    .write = DialectSet{D::Fabric},
};

}  // namespace tarnwick
