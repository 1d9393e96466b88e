// A tag that identifies one C++ type without RTTI: the address of a static
// that exists once per type.
#pragma once

namespace tarnwick::detail {

template <class T>
const void* type_tag() {
  static const char tag = 0;
  return &tag;
}

}  // namespace tarnwick::detail
