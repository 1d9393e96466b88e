// The existence guards and the dependants' words of CREATE and DROP
// statements: IF NOT EXISTS, CASCADE and RESTRICT, where the target reads
// them; elsewhere reported or left out.
#pragma once

#include <string_view>

#include "error.h"

namespace tarnwick {

struct Generator;

// Whether a statement's clauses are written as read whatever the target
// reads: the tree was read in the target's own dialect, or in none known
// (a tree written back to the dialect it came from).
bool clauses_as_read(const Generator& g);

// " IF NOT EXISTS" of CREATE `object` (TABLE, SCHEMA) when `on`; where the
// target has none, reported and left out (an existing one is an error).
Status write_if_not_exists(Generator& g, bool on, std::string_view object);

// " CASCADE" or " RESTRICT" of DROP `object`; where the target has neither,
// CASCADE is reported (the drop fails where dependants exist) and RESTRICT,
// its only way, left out.
Status write_drop_dependants(Generator& g, bool cascade, bool restrict_, std::string_view object);

}  // namespace tarnwick
