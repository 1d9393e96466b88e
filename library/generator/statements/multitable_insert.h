// INSERT [OVERWRITE] ALL | FIRST with its branches
// ([WHEN condition THEN] | [ELSE]) INTO table [(columns)] [VALUES (...)]
// and the source query.
#pragma once

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_multitable_inserts(Generator& g, const Rec<Kind::MultitableInserts>& m);
Status generate_conditional_insert(Generator& g, const Rec<Kind::ConditionalInsert>& branch);

}  // namespace tarnwick
