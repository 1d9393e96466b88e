// TRANSFORM(columns) [ROW FORMAT ...] [RECORDWRITER ...] USING 'script'
// [AS (...)] [ROW FORMAT ...] [RECORDREADER ...]: rows piped through an
// external script.
#pragma once

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_query_transform(Generator& g, const Rec<Kind::QueryTransform>& transform);

}  // namespace tarnwick
