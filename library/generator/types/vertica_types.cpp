// Vertica types with constraints no common type family carries: bounded
// ARRAY and SET, ROW, sized LONG VARBINARY and Vertica intervals. They have
// a meaning only for a Vertica target; any other target fails. Their words
// are written in capitals whatever the keyword case.

#include <string>

#include "expressions/nodes/data_type.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/types/data_types.h"
#include "stack.h"

namespace tarnwick {

namespace {

using V = ast::VerticaDataType;

Status write_element(Generator& g, const ast::DataType& type) {
  // An element or field type may itself be a collection or a row, and each level re-enters
  // generate_data_type, so the recursion goes through grow_stack.
  return stack::grow_stack([&] { return generate_data_type(g, type); });
}

template <class Collection>
Status write_collection(Generator& g, std::string_view open, const Collection& c) {
  write(g, open);
  TW_CHECK(write_element(g, c.element_type.get()));
  // Without a bound both pointers are null. With one, only the pointer of the alternative it holds
  // is set, so at most one of the two suffixes is written.
  const auto* elements =
      c.bound ? c.bound->template get_if<ast::VerticaCollectionBound::Elements>() : nullptr;
  const auto* bytes = c.bound ? c.bound->template get_if<ast::VerticaCollectionBound::Bytes>() : nullptr;
  // An element bound goes inside the bracket and a byte bound after it: over an INT element,
  // Elements 10 gives ARRAY[INT, 10] and Bytes 100 gives ARRAY[INT](100).
  if (elements) {
    write(g, ", ");
    write(g, std::to_string(elements->_0));
  }
  write_char(g, ']');
  if (bytes) {
    write_char(g, '(');
    write(g, std::to_string(bytes->_0));
    write_char(g, ')');
  }
  return {};
}

}  // namespace

Status write_interval_qualifier(Generator& g, const std::optional<std::string>& unit,
                                const std::optional<std::string>& end_unit) {
  // Each unit brings its own separator, so DAY and SECOND give " DAY TO SECOND", and with both
  // absent nothing is written, not even a space.
  if (unit) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *unit));
  }
  if (end_unit) {
    write(g, " TO ");
    TW_CHECK(write_sql_fragment(g, *end_unit));
  }
  return {};
}

Status write_vertica_data_type(Generator& g, const ast::VerticaDataType& type) {
  // Tested before any output, so a refused type leaves no half-written text from this function.
  if (!g.f().constrained_types_written)
    return unsupported_for_dialect_error(g, "Vertica datatype constraints");
  return std::visit(
      [&](const auto& v) -> Status {
        using A = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<A, V::Array>) {
          return write_collection(g, "ARRAY[", v);
        } else if constexpr (std::is_same_v<A, V::Set>) {
          return write_collection(g, "SET[", v);
        } else if constexpr (std::is_same_v<A, V::Row>) {
          write(g, "ROW(");
          for (std::size_t i = 0; i < v.fields_.size(); ++i) {
            if (i) write(g, ", ");
            write_field_name(g, v.fields_[i].name);
            write_space(g);
            TW_CHECK(write_element(g, v.fields_[i].data_type));
          }
          write_char(g, ')');
        } else if constexpr (std::is_same_v<A, V::LongVarBinary>) {
          write(g, "LONG VARBINARY");
          if (v.length) {
            write_char(g, '(');
            write(g, std::to_string(*v.length));
            write_char(g, ')');
          }
        } else if constexpr (std::is_same_v<A, V::Interval>) {
          write(g, v.year_month ? "INTERVALYM" : "INTERVAL");
          // The precision stands between the keyword and the qualifier: 3 with DAY and SECOND
          // gives INTERVAL(3) DAY TO SECOND.
          if (v.precision) {
            write_char(g, '(');
            write(g, std::to_string(*v.precision));
            write_char(g, ')');
          }
          TW_CHECK(write_interval_qualifier(g, v.unit, v.end_unit));
        }
        return {};
      },
      type.value);
}

}  // namespace tarnwick
