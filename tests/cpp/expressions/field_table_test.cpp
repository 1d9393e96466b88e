// The constant field lists (`FieldTable`) that the transform engine's rows
// pick fields from agree with the `fields()` walk of every record; the
// check runs over the kinds in parts (see field_table_check.h).

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "expressions/kinds.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/shared_records.h"
#include "field_table_check.h"

namespace tw_test {
namespace {

namespace ast = tarnwick::ast;
namespace check = field_table_check;

TEST(FieldTable, EveryRecordListsTheFieldsItsWalkVisits) {
  check::Checked checked;
  using Part = void (*)(check::Checked&);
#define TW_FIELD_TABLE_KINDS_ENTRY(N) &check::check_part_##N,
  static constexpr Part kParts[] = {TW_FIELD_TABLE_KINDS_PARTS(TW_FIELD_TABLE_KINDS_ENTRY)};
#undef TW_FIELD_TABLE_KINDS_ENTRY
  for (Part part : kParts) part(checked);
  // The parts split the kinds: each is checked by exactly one.
  for (std::size_t k = 0; k < tarnwick::kKindCount; ++k)
    EXPECT_EQ(checked.kind_checks[k], 1) << tarnwick::kKindNames[k];
  // The walk reaches the records below a kind's own, through optionals,
  // boxes, lists and alternatives.
  EXPECT_TRUE(checked.reached<ast::Where>());
  EXPECT_TRUE(checked.reached<ast::Over>());
  EXPECT_TRUE(checked.reached<ast::With>());
  EXPECT_TRUE(checked.reached<ast::DataType_Int>());
  EXPECT_TRUE(checked.faults.empty()) << [&] {
    std::string out;
    for (const auto& f : checked.faults) out += f + "\n";
    return out;
  }();
}

}  // namespace
}  // namespace tw_test
