// Fabric: the T-SQL family's start, with the UPDATE and DELETE of its
// warehouse.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Fabric>() {
  DialectRow row = start_row<DialectType::Fabric>();
  // The warehouse's UPDATE and DELETE change one table named alone; a
  // MySQL join of the changed table has no form there and is reported.
  row.settings.joined_dml_form = JoinedDmlForm::Refused;
  return row;
}

}  // namespace tarnwick
