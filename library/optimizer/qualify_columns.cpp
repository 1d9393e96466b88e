#include "optimizer/qualify_columns.h"

#include <algorithm>

#include "binding/name_case.h"

namespace tarnwick {
namespace {

std::string fold_column(std::string_view name, std::optional<DialectType> dialect) {
  return normalize_name_case(name, dialect, false, true);
}

}  // namespace

bool claim_source_columns(const std::string& source, ColumnClaims& claims, Resolver& resolver) {
  auto columns = resolver.get_source_columns(source);
  const auto* list = std::get_if<ColumnList>(&columns);
  if (!list || list->empty()) return false;
  const bool complete =
      std::none_of(list->begin(), list->end(), [](const std::string& n) { return n == "*" || n.empty(); });
  for (const auto& name : *list) {
    if (claims.source_of.try_emplace(fold_column(name, resolver.dialect()), source).second) {
      claims.names.push_back(name);
    }
  }
  return complete;
}

bool contains_folded_name(const std::vector<std::string>& names, std::optional<DialectType> dialect,
                          std::string_view folded) {
  return std::any_of(names.begin(), names.end(),
                     [&](const std::string& n) { return fold_column(n, dialect) == folded; });
}

}  // namespace tarnwick
