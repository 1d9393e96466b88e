// Data types in the target dialect's spelling.
#pragma once

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

// The check of HANA types for the target, then the writer.
Status generate_data_type(Generator& g, const ast::DataType& type);
// Every HANA type inside `type` must map losslessly to `target`.
Status remap_data_type_for_dialect(const ast::DataType& type, DialectType target);
// The writer itself; nested types are written by calling it again.
Status write_data_type(Generator& g, const ast::DataType& type);
// "Nullable(name)" unless the wrapping is switched off.
void write_clickhouse_nullable(Generator& g, std::string_view name);

}  // namespace tarnwick
