#include "passes/pending/pending_parts.h"

// Every check piece finds nothing and every node piece keeps its node until
// its rule lands.

namespace tarnwick::pending {

Status check_hana_select(const Expression&, DialectType) { return {}; }
Status check_hana_integer_cast(const Expression&, DialectType) { return {}; }
Status check_narrow_numeric_cast_for_vertica(const Expression&) { return {}; }

}  // namespace tarnwick::pending
