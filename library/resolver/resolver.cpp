#include "resolver/resolver.h"

#include "resolver/source_columns.h"

namespace tarnwick {

std::string resolver_error_text(const ResolverError& error) {
  switch (error.kind) {
    case ResolverErrorKind::UnknownTable:
      return "Unknown table: " + error.text;
    case ResolverErrorKind::AmbiguousColumn:
      return "Ambiguous column: " + error.text + " appears in multiple sources: " + error.sources;
    case ResolverErrorKind::ColumnNotFound:
      return "Column not found: " + error.text;
    case ResolverErrorKind::UnknownSetOperation:
      return "Unknown set operation: " + error.text;
    case ResolverErrorKind::InvalidSetOperation:
      return "Invalid set operation: " + error.text;
  }
  return {};
}

ColumnsOrError Resolver::get_source_columns(const std::string& name) {
  if (const auto it = source_columns_cache_.find(name); it != source_columns_cache_.end()) return it->second;
  const ScopeSource* source = scope_.sources.find(name);
  if (!source) return ResolverError{ResolverErrorKind::UnknownTable, name, {}};
  ColumnsOrError columns = source_value_columns(*this, *source);
  if (const auto* list = std::get_if<ColumnList>(&columns)) source_columns_cache_.emplace(name, *list);
  return columns;
}

}  // namespace tarnwick
