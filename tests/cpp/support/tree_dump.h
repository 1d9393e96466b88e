// A tree as text, every field of every node written out, for the report of
// two trees that differ.
#pragma once

#include <cstddef>
#include <string>

#include "expressions/expression.h"
#include "expressions/kinds.h"

namespace tarnwick::test_support {

// Appends `e` to `out`: each node's kind name and its record's fields (name=
// value), leaving out the fields whose mark `ignore` holds; list items end
// in ',', tuple elements in ';', an absent value is '-'.
void dump_tree(std::string& out, const Expression& e, Ignore ignore);

namespace detail {

// The records are dumped in parts over the kinds, each a run of kind numbers
// compiled in a file of its own (tree_dump_<N>.cpp, see tree_dump_parts.h).
inline constexpr std::size_t kDumpParts = 4;

constexpr std::size_t dump_part_of(std::size_t kind_number) { return kind_number * kDumpParts / kKindCount; }

// Appends the record of `e` (the child of a boxed kind; nothing for a unit
// kind), whose kind is one of part `Part`'s.
template <std::size_t Part>
void dump_record_in(std::string& out, const Expression& e, Ignore ignore);

}  // namespace detail
}  // namespace tarnwick::test_support
