// A TABLE t / MODEL m argument of a table-valued or ML function call.
#pragma once

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

Status generate_table_argument(Generator& g, const Rec<Kind::TableArgument>& argument);

}  // namespace tarnwick
