// Where a dialect's rows start in the layers that say what its SQL means and
// how it is written, when that is not its parent's row.
#pragma once

#include "dialect_type.h"

namespace tarnwick {

// The dialects whose rows in the layers that say what a dialect's SQL means
// and how it is written (normalization, analysis, the generator's rows and
// its type names) start from the base instead of their parent's row: they
// read as their parent does, so their tokenizer, settings and parser rows
// still start from the parent's, but they mean and write most constructs as
// the base does. The forms they share with the parent are the lines of the
// parent's blocks that their blocks repeat or their case labels fall into.
// The builders of those layers pass this list to `build_dialect_rows`.
inline constexpr DialectType kRowsStartingAtBase[] = {DialectType::Redshift, DialectType::Dune};

}  // namespace tarnwick
