// The value a record's slot holds, whether the record keeps it inline or
// out of line in a `Box` (expression.h): lets one generic visitor walk the
// members of either storage.
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

template <class T>
T& unboxed(T& v) {
  return v;
}
template <class T>
T& unboxed(Box<T>& v) {
  return *v;
}

}  // namespace tarnwick
