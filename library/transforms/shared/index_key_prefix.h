// An index key part with a prefix length (MySQL's KEY (name(10)), which
// indexes the first ten characters) has no form in the engines whose index
// parts are whole expressions: written as is, name(10) reads there as a
// call of a function "name". The prefix is reported, not dropped: a UNIQUE
// index on a prefix constrains other rows than one on the whole column.
#pragma once

#include <optional>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// The report for the first key part of the CREATE INDEX `node` that has a
// prefix length, naming its column; nothing when no part has one.
std::optional<Error> index_key_prefix(const Expression& node, std::string_view dialect);

}  // namespace tarnwick
