// Part 1 of the round-trip normalisation (see roundtrip_normalise_parts.h).
#include "support/roundtrip_normalise_parts.h"

namespace tarnwick::test_support::normalise_detail {
template void normalise_in<1>(Expression& e, const Target& t);
}  // namespace tarnwick::test_support::normalise_detail
