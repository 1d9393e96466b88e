// Payload writers of one part of the node kinds (see kinds.h).
#include "expressions/nodes.h"

#include "ast_json/kinds.h"

namespace tarnwick::ast_json::detail {

void fill_kind_writers_2(KindWriter* table) { fill_part<2>(table); }

}  // namespace tarnwick::ast_json::detail
