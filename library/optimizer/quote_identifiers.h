// Identifier quoting: every identifier of a tree that the dialect cannot
// read unquoted is marked quoted: a name that starts with a digit, holds a
// character other than ASCII letters, digits and "_", or is a reserved word
// of the dialect. Only the quoted flag changes; the generator picks the
// quote characters.
#pragma once

#include <string>
#include <unordered_set>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

// The base list and the dialect's own list, upper-case.
std::unordered_set<std::string> reserved_keywords(DialectType dialect);

void quote_identifier_if_needed(ast::Identifier& id, const std::unordered_set<std::string>& reserved);

Expression quote_reserved_identifiers(Expression tree, DialectType dialect);

}  // namespace tarnwick
