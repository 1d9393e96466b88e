// Fixture entries of every kind numbered 2 modulo kFixtureParts.
#include "fixture_records.h"

namespace tw_test::fixture_detail {
template void fill_fixture_ops<2>(FixtureOps*);
}  // namespace tw_test::fixture_detail
