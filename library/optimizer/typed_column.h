// One output column of a query as type annotation reports it.
#pragma once

#include <string>

#include "expressions/nodes/data_type.h"

namespace tarnwick {

struct TypedColumn {
  std::string name;         // empty when the expression has no name
  ast::DataType data_type;  // UNKNOWN when no type could be found

  bool operator==(const TypedColumn&) const = default;
};

}  // namespace tarnwick
