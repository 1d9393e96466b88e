// Holding a dotted name as one identifier.
#pragma once

#include <vector>

#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// A dotted name that a statement holds as one identifier (GRANT ... ON
// db.t, USE db.sch, DROP SCHEMA c.s). One part is that part's identifier,
// quoted flag and all. More are joined by "." into one unquoted name in
// which a part quoted in the source stands between double quotes ("" for
// one inside), whatever the dialect's quotes: the writer splits it again
// (generate_dotted_name) and quotes each part by the target's rules.
ast::Identifier join_name_parts(std::vector<ast::Identifier> parts);

}  // namespace tarnwick
