// The clause writers of the query area that statements share: tables,
// joins, WITH and hints.
#include "expressions/nodes/common/join.h"
#include "expressions/nodes/common/with.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/table_refs.h"
#include "generator/core/output.h"
#include "generator/queries/queries.h"
#include "generator/statements/statements.h"

namespace tarnwick {

Status write_table_ref(Generator& g, const ast::TableRef& table) { return generate_table(g, table); }

Status write_join(Generator& g, const ast::Join& join) { return generate_join(g, join); }

Status write_with(Generator& g, const ast::With& with) { return generate_with(g, with); }

Status write_hint(Generator& g, const ast::Hint& hint) { return generate_hint(g, hint); }

}  // namespace tarnwick
