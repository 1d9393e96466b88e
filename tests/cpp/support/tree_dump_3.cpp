// Part 3 of the record dump (see tree_dump_parts.h).
#include "support/tree_dump_parts.h"

namespace tarnwick::test_support::detail {
template void dump_record_in<3>(std::string& out, const Expression& e, Ignore ignore);
}  // namespace tarnwick::test_support::detail
