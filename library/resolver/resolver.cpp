/*
 * Finds which source of a scope an unqualified column belongs to, from column lists worked out on
 * demand. source_value_columns derives the list of one source and a cache keeps it;
 * source_columns_map gathers the lists that succeeded, and the folded index is built from that
 * map. The lookups by column name build the index on first use, so callers need no set order of
 * calls. None of these stores is ever cleared, so later changes to the scope or the schema would
 * not be seen.
 */
#include "resolver/resolver.h"

#include <algorithm>

#include "binding/name_case.h"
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
  // Reached only by a value outside the enumerators, since every kind returns above.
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

const ColumnList* Resolver::find_source_columns(const std::string& name) {
  if (const auto it = source_columns_cache_.find(name); it != source_columns_cache_.end()) return &it->second;
  const ScopeSource* source = scope_.sources.find(name);
  if (!source) return nullptr;
  ColumnsOrError columns = source_value_columns(*this, *source);
  auto* list = std::get_if<ColumnList>(&columns);
  if (!list) return nullptr;
  // The pointer stays valid as the cache grows: an unordered_map rehash moves no elements, and the
  // class erases no entry.
  return &source_columns_cache_.emplace(name, std::move(*list)).first->second;
}

bool Resolver::source_has_folded_column(const std::string& name, const std::string& folded) {
  auto it = folded_columns_cache_.find(name);
  if (it == folded_columns_cache_.end()) {
    const ColumnList* list = find_source_columns(name);
    // Nothing is stored for a failed source, so false here means unknown, not absent.
    if (!list) return false;
    std::unordered_set<std::string> names;
    names.reserve(list->size());
    for (const std::string& column : *list) names.insert(fold_column(column));
    it = folded_columns_cache_.emplace(name, std::move(names)).first;
  }
  return it->second.contains(folded);
}

std::string Resolver::fold_column(std::string_view name) const {
  return normalize_name_case(name, dialect_, false, true);
}

std::string Resolver::fold_source(std::string_view name) const {
  return normalize_name_case(name, dialect_, true, true);
}

const OrderedMap<ColumnList>& Resolver::source_columns_map() {
  if (!all_columns_) {
    OrderedMap<ColumnList> all;
    for (const auto& [name, source] : scope_.sources) {
      ColumnsOrError columns = get_source_columns(name);
      // The list is moved out of the copy that get_source_columns returned; the cached one is
      // untouched.
      if (auto* list = std::get_if<ColumnList>(&columns)) all.insert_or_assign(name, std::move(*list));
    }
    all_columns_ = std::move(all);
  }
  return *all_columns_;
}

void Resolver::build_column_index() {
  // Each folded column with the sources that name it, in scope order, and
  // how often it is named: a source naming a column twice keeps it out of
  // the index as two sources do, yet counts once as a source having it.
  ColumnIndex index;
  for (const auto& [name, columns] : source_columns_map()) {
    for (const auto& c : columns) {
      auto& entry = index[fold_column(c)];
      // Comparing with the last entry is enough to keep the sources distinct, because all columns
      // of one source are visited before the next source starts.
      if (entry.sources.empty() || entry.sources.back() != name) entry.sources.push_back(name);
      ++entry.namings;
    }
  }
  column_index_ = std::move(index);
}

std::vector<std::string> Resolver::sources_with_column(std::string_view column) {
  if (!column_index_) build_column_index();
  const auto it = column_index_->find(fold_column(column));
  return it == column_index_->end() ? std::vector<std::string>{} : it->second.sources;
}

bool Resolver::is_ambiguous(std::string_view column) {
  if (!column_index_) build_column_index();
  const auto it = column_index_->find(fold_column(column));
  // Sources are counted, not namings: a single source that lists id twice has namings 2 but one
  // source, so it is not ambiguous.
  return it != column_index_->end() && it->second.sources.size() >= 2;
}

std::optional<std::string> Resolver::find_column_source(std::string_view column) {
  if (!column_index_) build_column_index();
  // With t(id, a) and u(id, b), a has one naming and goes to t, while id has two and is not
  // settled here.
  if (const auto it = column_index_->find(fold_column(column));
      it != column_index_->end() && it->second.namings == 1) {
    return it->second.sources.front();
  }
  if (!infer_from_star_) return std::nullopt;
  std::optional<std::string> star_source;
  for (const auto& [name, columns] : source_columns_map()) {
    if (std::find(columns.begin(), columns.end(), "*") == columns.end()) continue;
    // A second source with a star leaves nothing to choose between them, so no source is given.
    if (star_source) return std::nullopt;
    star_source = name;
  }
  return star_source;
}

bool Resolver::outer_scope_has_source(std::string_view name) const {
  const std::string folded = fold_source(name);
  for (const Scope* outer : outer_scopes_) {
    for (const auto& [key, source] : outer->sources) {
      // Both sides go through fold_source, so names that differ only in ways the dialect ignores
      // count as equal.
      if (fold_source(key) == folded) return true;
    }
  }
  return false;
}

}  // namespace tarnwick
