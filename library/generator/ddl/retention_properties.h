// Table options of temporal tables and row retention:
// SYSTEM_VERSIONING=ON(HISTORY_TABLE=..., ...) and DATA_DELETION=ON(...).
#pragma once

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_with_system_versioning_property(Generator& g,
                                                const Rec<Kind::WithSystemVersioningProperty>& p);
Status generate_data_deletion_property(Generator& g, const Rec<Kind::DataDeletionProperty>& p);

}  // namespace tarnwick
