// COUNTIF calls written for Vertica; a COUNTIF with modifiers fails with the
// unsupported feature "COUNTIF modifiers".
//
// Pending: the row keeps its place and its conditions; the driver skips it
// until the rule lands here.
#include "transforms/pass_row.h"

namespace tarnwick {

using D = DialectType;

TW_PASS_ROW(rewrite_countif_for_vertica){
    .name = "rewrite_countif_for_vertica",
    .stage = Stage::Portability,
    .step = 21,
    .action = Action::Node,
    .pending = true,
    .read = DialectSet{D::BigQuery},
    .write = DialectSet{D::Vertica},
};

}  // namespace tarnwick
