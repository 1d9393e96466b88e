// The cross-dialect normalization of the statement, strict exactly when the
// unsupported level is at least raise.
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

TW_PASS_ROW(normalize_between_dialects){
    .name = "normalize_between_dialects",
    .stage = Stage::Normalization,
    .step = 10,
    .action = Action::Statement,
    .pending = true,
};

}  // namespace tarnwick
