/*
 * Writes a node's kind name, then picks its record's dumper from a table; child nodes recurse
 * through dump_tree.
 */
#include "support/tree_dump.h"

#include <array>
#include <cstddef>
#include <string>
#include <utility>

namespace tarnwick::test_support {

void dump_tree(std::string& out, const Expression& e, Ignore ignore) {
  using Part = void (*)(std::string&, const Expression&, Ignore);
  // Entry P must be dump_record_in<P>, because dump_part_of's result indexes this table.
  static constexpr auto kParts = []<std::size_t... P>(std::index_sequence<P...>) {
    return std::array<Part, sizeof...(P)>{&detail::dump_record_in<P>...};
  }
  (std::make_index_sequence<detail::kDumpParts>{});
  out += e.kind_name();
  kParts[detail::dump_part_of(static_cast<std::size_t>(e.kind()))](out, e, ignore);
}

}  // namespace tarnwick::test_support
