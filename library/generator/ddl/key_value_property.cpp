#include "generator/ddl/key_value_property.h"

#include "expressions/nodes/columns_constraints.h"
#include "generator/core/output.h"

namespace tarnwick {

// The key, then "=" and the value when there is one, with no spaces.
Status generate_property(Generator& g, const Rec<Kind::Property>& property) {
  TW_CHECK(generate_guarded(g, property.this_));
  if (!property.value_) return {};
  write_char(g, '=');
  return generate_guarded(g, *property.value_);
}

}  // namespace tarnwick
