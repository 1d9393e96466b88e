// Data types in the target dialect's spelling.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/data_type.h"
#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

// The check of HANA types for the target, then the writer.
Status generate_data_type(Generator& g, const ast::DataType& type);
// Every HANA type inside `type` must map losslessly to `target`.
Status remap_data_type_for_dialect(const ast::DataType& type, DialectType target);
// The writer itself; nested types are written by calling it again.
Status write_data_type(Generator& g, const ast::DataType& type);
// The source dialect's DECIMAL without precision holds any number and the
// target's does not (a fixed default precision and scale).
bool reads_unbounded_decimal(const Generator& g);
// The precision and scale the source dialect means by DECIMAL written
// without them, when it states one and is not the target.
std::optional<std::pair<std::uint32_t, std::uint32_t>> source_decimal_default(const Generator& g);
// VARCHAR(MAX), NVARCHAR(MAX) and VARBINARY(MAX), read as named types, for a
// target where MAX is no length: its unbounded text or binary type. None
// where the type stays as it is.
std::optional<ast::DataType> unbounded_for_max_length(const Generator& g, const ast::DataType::Custom& type);
// Oracle's own type families in the target's closest spelling
// (oracle_types.cpp); lossy spellings record a note.
Status write_oracle_data_type(Generator& g, const ast::OracleDataType& type);
// The word as a keyword and, when given, "(length)".
void write_type_with_length(Generator& g, std::string_view word, std::optional<std::uint32_t> length);
// The timestamp precision to write (6 when none was given), lowered to
// `maximum` with a note when it exceeds it.
Result<std::uint32_t> clamp_timestamp_precision(Generator& g, std::optional<std::uint32_t> precision,
                                                std::uint32_t maximum);
// Vertica's bounded collections, rows, long binaries and intervals
// (vertica_types.cpp); any other target fails.
Status write_vertica_data_type(Generator& g, const ast::VerticaDataType& type);
// " unit" and " TO end" of a Vertica interval, each when present.
Status write_interval_qualifier(Generator& g, const std::optional<std::string>& unit,
                                const std::optional<std::string>& end_unit);
// "Nullable(name)" unless the wrapping is switched off.
void write_clickhouse_nullable(Generator& g, std::string_view name);

}  // namespace tarnwick
