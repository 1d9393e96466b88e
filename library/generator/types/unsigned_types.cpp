/*
 * Maps each 8- to 128-bit integer kind handled here, and MEDIUMINT by name, to a wider signed or
 * decimal type, and answers nullopt for the rest.
 */
#include "generator/types/unsigned_types.h"

#include "text.h"

namespace tarnwick {

std::optional<ast::DataType> signed_type_holding_unsigned(const ast::DataType& t) {
  using T = ast::DataType;
  if (t.is<T::TinyInt>() || t.is<T::UInt8>()) return T(T::SmallInt{});
  if (t.is<T::SmallInt>() || t.is<T::UInt16>()) return T(T::Int{});
  if (t.is<T::Int>() || t.is<T::UInt32>()) return T(T::BigInt{});
  // The largest unsigned 64-bit value, 18446744073709551615, has exactly 20 digits.
  if (t.is<T::BigInt>() || t.is<T::UInt64>()) return T(T::Decimal{20, 0});
  if (t.is<T::UInt128>()) return T(T::Decimal{39, 0});
  if (const auto* custom = t.get_if<T::Custom>(); custom && word_equal(custom->name, "MEDIUMINT"))
    return T(T::Int{});
  return std::nullopt;
}

}  // namespace tarnwick
