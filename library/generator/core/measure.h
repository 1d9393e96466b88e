// The one-line width of a sub-tree, for the line-breaking decisions of
// pretty printing, measured only as far as it matters.
#pragma once

#include <cstddef>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "generator/core/generator.h"

namespace tarnwick {

// The byte length of the text `generate_to_string` gives for `expression`
// when it is at most `limit`, otherwise some length above `limit`: the
// nested generation writes no further node once its text is past the limit,
// so measuring a large sub-tree costs about `limit` bytes, not its size, and
// a writer that measures its children on every level of a deep tree stays
// linear.
Result<std::size_t> one_line_width(const Generator& parent, const Expression& expression, std::size_t limit);

// Whether the one-line texts of `items`, added up (separators not counted),
// are longer than `width`; each item is measured only up to what is left of
// the width, so a call, tuple or array nested in another is not written out
// whole on every level.
Result<bool> items_exceed_width(const Generator& parent, const std::vector<Expression>& items,
                                std::size_t width);

}  // namespace tarnwick
