/*
 * Classifies an expression by its node kind alone or, for a generic call, by looking its name up
 * in a small constant table.
 */
#include "transforms/oracle/datetime_values.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"

#include <array>
#include <string_view>

#include "transforms/postgres/name_table.h"

namespace tarnwick {

namespace {

struct NameRow {
  std::string_view name;
};

constexpr std::array kDatetimeCalls = {NameRow{"SYSDATE"}, NameRow{"SYSTIMESTAMP"}, NameRow{"TO_DATE"},
                                       NameRow{"TO_TIMESTAMP"}};
// Keep the names in sorted order when adding one, or the build stops here.
static_assert(names_sorted<NameRow>(kDatetimeCalls));

}  // namespace

bool is_oracle_datetime_expression(const Expression& e) {
  switch (e.kind()) {
    case Kind::CurrentDate:
    case Kind::CurrentTime:
    case Kind::CurrentTimestamp:
    case Kind::Localtimestamp:
      return true;
    case Kind::Function: {
      const CallName upper(e.get<Kind::Function>().name);
      return find_name_row<NameRow>(kDatetimeCalls, upper.view()) != nullptr;
    }
    // Columns and casts end here too, whatever their type, so TRUNC of a date column gains no
    // format.
    default:
      return false;
  }
}

}  // namespace tarnwick
