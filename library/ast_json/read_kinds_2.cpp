// Payload readers of one part of the node kinds (see read_kinds.h).
#include "expressions/nodes.h"

#include "ast_json/read_kinds.h"

namespace tarnwick::ast_json::detail {

void fill_kind_readers_2(KindReader* table) { fill_read_part<2>(table); }

}  // namespace tarnwick::ast_json::detail
