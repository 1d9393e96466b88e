// Dune: Trino's lexical and generator settings with Dune's changes.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Dune>() {
  DialectRow row = start_row<DialectType::Dune>();
  row.settings.fold_constant_limit = false;
  row.settings.explode_unnest_form = ExplodeUnnestForm::None;
  return row;
}

}  // namespace tarnwick
