// Writing a dotted name that a statement holds as one identifier.
#pragma once

#include "generator/core/generator.h"

namespace tarnwick {

namespace ast {
struct Identifier;
}  // namespace ast

// A dotted name a statement holds as one identifier (join_name_parts of the
// reader): each part written bare or quoted by the target's rules, a part
// between double quotes quoted as the one name it holds. A name with no
// such part is written as generate_identifier writes it.
void generate_dotted_name(Generator& g, const ast::Identifier& identifier);

}  // namespace tarnwick
