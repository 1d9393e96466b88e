// What the trees read in a dialect mean, for the writers that check or keep
// it: a field of the parser row of the source dialect of a node or of a
// generation (never of the target, whose choices are feature fields).
#pragma once

#include <optional>

#include "parser/core/features.h"

namespace tarnwick {

// Whether trees read in `source` carry the meaning `field` of its parser
// row; false without a source.
inline bool source_means(std::optional<DialectType> source, bool ParserFeatures::*field) {
  return source && parser_features(*source).*field;
}

}  // namespace tarnwick
