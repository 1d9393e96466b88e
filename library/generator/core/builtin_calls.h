// The check of a call copied across by its plain name: a built-in function
// of the read dialect that the target's engine does not have is reported
// (refused under raise), not written for the target to reject.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "dialect_type.h"
#include "generator/core/generator.h"
#include "generator/core/output.h"

namespace tarnwick {

// Whether `name` (ASCII case ignored) is in `names`, a list of lower-case
// names in byte order. The feature rows' lists are probed through a hashed
// index built once on first use (the name folded once); any other list by
// one binary search. No allocation.
bool has_builtin_name(std::span<const std::string_view> names, std::string_view name);

// What is known of a call written by its plain name.
enum class CopiedCall : unsigned char {
  Typed,   // a function kind of the parser: a built-in wherever it was read
  ByName,  // a call held by its name: a built-in only when the read dialect lists it
};

// Checks a call written by its plain name `name` for the target of `g`,
// read in `source`. Nothing is checked for a target without a list of
// built-in functions, without a read dialect, or for a tree read in the
// target itself; a call by name is checked only when the read dialect has
// a list and `name` is in it. A name outside the target's list is refused
// or reported as "the function NAME".
// `about` is the call's node, whose note an earlier layer may have given.
Status check_copied_call(Generator& g, std::string_view name, std::optional<DialectType> source,
                         CopiedCall call, NotedNode about = {});

// The check of a typed call written by a name that is the same for every
// target without a name of its own (its kind's name, or a feature's
// default): the target must have a function of that name.
inline Status check_typed_call(Generator& g, std::string_view name) {
  return check_copied_call(g, name, g.source_dialect(), CopiedCall::Typed);
}

}  // namespace tarnwick
