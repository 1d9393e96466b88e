// The read dialects whose trees carry meanings that the writers check or
// keep: tested against the source dialect of a node or of a generation
// (never against the target, whose choices are feature fields). What a
// single source's trees mean is a field of its parser row
// (`source_means`).
#pragma once

#include <optional>

#include "dialect_set.h"
#include "parser/core/features.h"

namespace tarnwick {

// Readers of TIMESTAMPDIFF with MySQL's elapsed-unit semantics.
inline constexpr DialectSet kElapsedTimestampDiffSources{DialectType::MySQL, DialectType::TiDB};

// Whether trees read in `source` carry the meaning `field` of its parser
// row; false without a source.
inline bool source_means(std::optional<DialectType> source, bool ParserFeatures::*field) {
  return source && parser_features(*source).*field;
}

}  // namespace tarnwick
