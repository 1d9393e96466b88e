/*
 * Maps the data types held by one expression node at a time. Each callback hands its node and a
 * per-type function to `map_types`, which replaces the types it finds there; a node of another
 * kind comes back unchanged. The per-type functions test the outer type only, so the element type
 * of an array stays as written.
 */
#include "transforms/types/target_type_maps.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"

#include <string_view>
#include <utility>

#include "parser/core/core.h"
#include "text.h"

namespace tarnwick {

namespace {

using K = Kind;
using T = ast::DataType;

// `column_definitions` decides whether a ColumnDef node standing on its own is mapped too: Fabric
// asks for it, SQLite does not.
template <class Map>
Expression map_types(Expression node, Map map, bool column_definitions) {
  if (auto* t = node.get_if<K::DataType>()) {
    *t = map(std::move(*t));
  } else if (auto* c = node.get_if<K::CreateTable>()) {
    for (ast::ColumnDef& column : c->columns) column.data_type = map(std::move(column.data_type));
  } else if (auto* d = node.get_if<K::ColumnDef>(); d && column_definitions) {
    d->data_type = map(std::move(d->data_type));
  }
  return node;
}

bool sqlite_text_name(std::string_view name) {
  // The length is cut off before the comparison, so `nvarchar(50)` is looked up as `nvarchar`.
  // Without a parenthesis `find` gives npos and the whole name is kept.
  name = trim_unicode_space(name.substr(0, name.find('(')));
  for (std::string_view word : {"nchar", "nvarchar", "tsvector", "timestamptz", "timestamp with time zone"}) {
    if (word_equal(name, word)) return true;
  }
  return false;
}

}  // namespace

ast::DataType fabric_data_type(T type) {
  if (type.is<T::Json>() || type.is<T::JsonB>()) return T(T::Custom{"VARCHAR(MAX)"});
  // DECIMAL(10) has a precision and stays as written; only the bare form is filled in.
  if (auto* d = std::get_if<T::Decimal>(&type.value); d && !d->precision && !d->scale) {
    d->precision = 38;
    d->scale = 10;
  }
  return type;
}

Expression fabric_type_callback(Expression node) {
  return map_types(std::move(node), fabric_data_type, true);
}

ast::DataType sqlite_data_type(T type) {
  // A CHAR or VARCHAR with a length stays, so that a cast to it still cuts
  // the text (the generator writes that cut; SQLite itself ignores the
  // length). A column's CHAR(n) or VARCHAR(n) becomes TEXT
  // (`sqlite_type_callback`).
  if (const auto* v = std::get_if<T::VarChar>(&type.value); v && v->length) return type;
  if (const auto* ch = std::get_if<T::Char>(&type.value); ch && ch->length) return type;
  if (type.is<T::Char>() || type.is<T::VarChar>() || type.is<T::TextWithLength>()) return T(T::Text{});
  if (type.is<T::Bit>()) {
    T::Int i;
    i.integer_spelling = true;
    return T(std::move(i));
  }
  if (const auto* ts = std::get_if<T::Timestamp>(&type.value); ts && ts->timezone) return T(T::Text{});
  if (const auto* c = std::get_if<T::Custom>(&type.value); c && sqlite_text_name(c->name))
    return T(T::Text{});
  return type;
}

Expression sqlite_type_callback(Expression node) {
  if (node.is(K::CreateTable)) {
    return map_types(
        std::move(node),
        [](T type) {
          // This test has to come before `sqlite_data_type`, which keeps a length: VARCHAR(20)
          // becomes TEXT as a column here but stays VARCHAR(20) in a cast.
          if (type.is<T::VarChar>() || type.is<T::Char>()) return T(T::Text{});
          return sqlite_data_type(std::move(type));
        },
        false);
  }
  return map_types(std::move(node), sqlite_data_type, false);
}

}  // namespace tarnwick
