// The read dialects whose trees carry meanings that the writers check or
// keep: dialect sets tested against the source dialect of a node or of a
// generation (never against the target, whose choices are feature fields).
#pragma once

#include "dialect_set.h"

namespace tarnwick {

// Trees read as HANA: their functions, types, options and table forms carry
// HANA semantics, which only a target with `hana_semantics` writes as read.
inline constexpr DialectSet kHanaSources{DialectType::Hana};

// Readers of TIMESTAMPDIFF with MySQL's elapsed-unit semantics.
inline constexpr DialectSet kElapsedTimestampDiffSources{DialectType::MySQL, DialectType::TiDB};

// The reader that keeps a "::?" JSON path as a call marked with its dialect.
inline constexpr DialectSet kQmarkJsonPathSources{DialectType::SingleStore};

// Readers of TO_DATE whose literal years may lie outside the T-SQL DATE
// range.
inline constexpr DialectSet kUnboundedDateSources{DialectType::PostgreSQL};

// Readers of @name as a query parameter (a named parameter, not a variable).
inline constexpr DialectSet kAtParameterSources{DialectType::BigQuery};

}  // namespace tarnwick
