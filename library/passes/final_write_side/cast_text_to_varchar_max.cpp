// Text types of `Cast`, `TryCast` and `SafeCast` written as VARCHAR(MAX).
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "passes/dialect_groups.h"
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(cast_text_to_varchar_max){
    .name = "cast_text_to_varchar_max",
    .stage = Stage::FinalWriteSide,
    .step = 41,
    .action = Action::Node,
    .pending = true,
    .write = kTsqlFamily,
};

}  // namespace tarnwick
