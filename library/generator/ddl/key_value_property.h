// One key=value option (a stage file format option, a table property).
#pragma once

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_property(Generator& g, const Rec<Kind::Property>& property);

}  // namespace tarnwick
