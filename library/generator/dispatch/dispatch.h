// The kind -> writer table of the generator.
//
// `generate_expression` (declared in core/generator.h) writes a node by
// calling the writer of its kind. The table holds one entry per kind of the
// catalogue, stamped from the generated kind list: the `write` overload of
// the kind (generator/core/writer.h) where one of the areas declares it,
// else the failure "no SQL writer for <Kind> nodes yet".
#pragma once

#include <span>

#include "expressions/kinds.h"

namespace tarnwick {

// The kinds that have no writer yet, in kind order. The list only shrinks
// as writers land; tests/data/kinds_without_writer.list records it.
std::span<const Kind> kinds_without_writer();

}  // namespace tarnwick
