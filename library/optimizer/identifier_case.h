// Identifier case folding: brings an identifier's name into the case that a
// case rule prescribes, so that names written in different cases compare
// equal where a dialect treats them alike. Table qualification and the
// validation schema's table model fold with the rule they hold for the
// dialect at hand.
#pragma once

#include "expressions/nodes/shared_records.h"
#include "optimizer/identifier_case_rule.h"

namespace tarnwick {

// The identifier with its name folded by full Unicode case mapping (so ß
// upper-cases to SS and the length may change); the quoted flag, comments
// and span stay.
ast::Identifier fold_identifier_case(ast::Identifier identifier, IdentifierCaseRule rule);

}  // namespace tarnwick
