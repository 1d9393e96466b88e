/*
 * Turns the caller's table descriptions into a schema model in two passes over the same tables.
 * The first fills a temporary model whose column types come only from the class of each type text.
 * The second fills the returned model with types parsed for the dialect, and asks the first model
 * for a type when parsing fails. Both passes take their keys from one helper, so a table goes by
 * the same names in each, apart from case.
 */
#include "schema/build_schema.h"

#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "parser/types/data_types.h"
#include "schema/value_type_class.h"
#include "unicode_case.h"

namespace tarnwick {
namespace {

using DT = ast::DataType;

// The stand-in type of a class, for type texts the parser cannot read.
DT coarse_type(ValueTypeClass type_class) {
  using C = ValueTypeClass;
  switch (type_class) {
    case C::Unknown:
      return DT(DT::Unknown{});
    case C::Boolean:
      return DT(DT::Boolean{});
    case C::Integer:
      return DT(DT::Int{});
    case C::Numeric:
      return DT(DT::Double{});
    case C::String:
      return DT(DT::VarChar{});
    case C::Binary:
      return DT(DT::VarBinary{});
    case C::Date:
      return DT(DT::Date{});
    case C::Time:
      return DT(DT::Time{});
    case C::Timestamp:
      return DT(DT::Timestamp{});
    case C::Interval:
      return DT(DT::Interval{});
    case C::Json:
      return DT(DT::Json{});
    case C::Uuid:
      return DT(DT::Uuid{});
    // The class says nothing about the elements, so their type is filled in as UNKNOWN; a map's
    // key and value are treated alike.
    case C::Array: {
      DT::Array array;
      array.element_type = DT(DT::Unknown{});
      return DT(std::move(array));
    }
    case C::Map: {
      DT::Map map;
      map.key_type = DT(DT::Unknown{});
      map.value_type = DT(DT::Unknown{});
      return DT(std::move(map));
    }
    case C::Struct:
      return DT(DT::Struct{});
  }
  // A class with no case above also ends as UNKNOWN, so callers have no failure to handle.
  return DT(DT::Unknown{});
}

// A table's keys: its name, schema.name, then its aliases, each transformed
// by `key_of`, those whose lower-cased form came before dropped.
template <class KeyOf>
std::vector<std::string> table_keys(const SchemaTable& table, KeyOf key_of) {
  // Name Orders, schema sales and aliases ORDERS and o give Orders, sales.Orders, ORDERS, o here;
  // ORDERS is then dropped because its lower-cased form was already seen, leaving three keys.
  std::vector<std::string> written{table.name};
  if (table.schema) written.push_back(*table.schema + "." + table.name);
  written.insert(written.end(), table.aliases.begin(), table.aliases.end());
  std::vector<std::string> keys;
  std::vector<std::string> seen;
  for (const auto& key : written) {
    std::string lower = unicode_lower(key);
    bool repeated = false;
    for (const auto& s : seen) repeated = repeated || s == lower;
    if (repeated) continue;
    seen.push_back(std::move(lower));
    // The callback gets the spelling as written, not the lower-cased copy, so the second pass can
    // keep the caller's case.
    keys.push_back(key_of(key));
  }
  return keys;
}

// Gives a view into the caller's text, which must outlive it; text of blanks alone comes back
// empty.
std::string_view trim_blanks(std::string_view text) {
  auto blank = [](char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
  };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

SchemaInfo build_schema(const ValidationSchema& schema, std::optional<DialectType> dialect) {
  // The coarse model: lower-cased names, types by class only.
  SchemaInfo coarse(std::nullopt, true);
  for (const auto& table : schema.tables) {
    std::vector<TypedName> columns;
    columns.reserve(table.columns.size());
    for (const auto& column : table.columns) {
      columns.emplace_back(unicode_lower(column.name), coarse_type(classify_type_text(column.type)));
    }
    for (const auto& key : table_keys(table, [](const std::string& k) { return unicode_lower(k); })) {
      coarse.add_table(key, columns);
    }
  }

  SchemaInfo out(dialect, true);
  const DialectType parse_dialect = dialect.value_or(DialectType::Generic);
  for (const auto& table : schema.tables) {
    std::vector<TypedName> columns;
    columns.reserve(table.columns.size());
    for (const auto& column : table.columns) {
      Result<DT> parsed = parse_data_type(trim_blanks(column.type), parse_dialect);
      if (parsed.ok()) {
        columns.emplace_back(column.name, std::move(*parsed));
        continue;
      }
      ColumnType fallback = coarse.column_type(unicode_lower(table.name), column.name);
      auto* type = std::get_if<DT>(&fallback);
      // A lookup error of any kind ends as UNKNOWN, so each declared column keeps its place in the
      // list.
      columns.emplace_back(column.name, type ? std::move(*type) : DT(DT::Unknown{}));
    }
    for (const auto& key : table_keys(table, [](const std::string& k) { return k; })) {
      out.add_table(key, columns);  // a refused table is left out
    }
  }
  return out;
}

}  // namespace tarnwick
