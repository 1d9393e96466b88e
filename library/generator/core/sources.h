// The read dialects whose trees carry meanings that the writers check or
// keep: dialect sets tested against the source dialect of a node or of a
// generation (never against the target, whose choices are feature fields).
#pragma once

#include "dialect_set.h"

namespace tarnwick {

// Trees read as HANA: their functions, types, options and table forms carry
// HANA semantics, which only a target with the fields that name them
// (`source_function_mapping_skipped`, `data_types_written_as_read`, ...) writes as
// read.
inline constexpr DialectSet kHanaSources{DialectType::Hana};

// Readers of TIMESTAMPDIFF with MySQL's elapsed-unit semantics.
inline constexpr DialectSet kElapsedTimestampDiffSources{DialectType::MySQL, DialectType::TiDB};

// Readers of TO_DATE whose literal years may lie outside the T-SQL DATE
// range.
inline constexpr DialectSet kUnboundedDateSources{DialectType::PostgreSQL};

}  // namespace tarnwick
