/*
 * Works on the type by value: a character type is replaced outright, while a struct is edited in
 * place, field by field, through a recursive call under `grow_stack`.
 */
#include "transforms/spark/data_types.h"

#include <utility>

#include "stack.h"

namespace tarnwick {

ast::DataType map_spark_data_type(ast::DataType type) {
  using T = ast::DataType;
  const auto* c = type.get_if<T::Char>();
  const auto* v = type.get_if<T::VarChar>();
  if ((c && !c->length) || (v && !v->length) || type.is<T::Text>()) return T(T::Custom{"STRING"});
  if (auto* s = type.get_if<T::Struct>()) {
    for (ast::StructField& field : s->fields_) {
      field.data_type =
          stack::grow_stack([&field] { return map_spark_data_type(std::move(field.data_type)); });
    }
  }
  return type;
}

}  // namespace tarnwick
