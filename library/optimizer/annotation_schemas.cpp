/*
 * Resolves tables and columns through layers of schemas. Names are folded when a table is
 * registered and again at each lookup, so both sides meet in the same key. Both schema classes ask
 * their own LocalTables first and only then pass the question, with the name as the caller gave
 * it, to another schema they hold by plain pointer, which must outlive them. An unqualified column
 * needs exactly one local holder: several end the search as ambiguous, none lets the next schema
 * answer.
 */
#include "optimizer/annotation_schemas.h"

#include <algorithm>
#include <utility>

#include "binding/name_case.h"
#include "stack.h"

namespace tarnwick {
namespace {

std::string join(const std::vector<std::string>& names) {
  std::string out;
  for (const auto& name : names) {
    if (!out.empty()) out += ", ";
    out += name;
  }
  return out;
}

// Lookups continue along chains of schemas as deep as queries nest.
template <class F>
auto in_outer(F&& f) {
  return stack::grow_stack(std::forward<F>(f));
}

}  // namespace

std::string LocalTables::fold_table(std::string_view name) const {
  return normalize_name_case(name, dialect_, true, true);
}

std::string LocalTables::fold_column(std::string_view name) const {
  return normalize_name_case(name, dialect_, false, true);
}

// The table is built apart and then put in whole, so registering a name again drops its former
// columns instead of merging with them.
void LocalTables::add(std::string_view name, const std::vector<TypedName>& columns) {
  Table table;
  for (const auto& [column, type] : columns) {
    if (column.empty()) continue;
    std::string key = fold_column(column);
    if (Column* present = table.find(key)) {
      // Only the type changes: the column keeps its place and its first text. Where the dialect
      // folds "A" and "a" together, A INT followed by a TEXT leaves one column A of type TEXT.
      present->type = type;
    } else {
      table.insert_or_assign(std::move(key), Column{column, type});
    }
  }
  tables_.insert_or_assign(fold_table(name), std::move(table));
}

const LocalTables::Table* LocalTables::find(std::string_view name) const {
  return tables_.find(fold_table(name));
}

std::vector<std::string> LocalTables::column_names(const Table& table) const {
  std::vector<std::string> out;
  out.reserve(table.size());
  for (const auto& [key, column] : table) out.push_back(column.name);
  return out;
}

// The names given are the folded keys, which is why callers look them up in `tables()` directly,
// without folding again.
std::vector<std::string> schema_find_column(const LocalTables& tables, std::string_view column) {
  const std::string folded = tables.fold_column(column);
  std::vector<std::string> out;
  for (const auto& [name, table] : tables.tables()) {
    if (table.contains(folded)) out.push_back(name);
  }
  return out;
}

// ----------------------------------------------------- TypeAnnotationSchema

std::optional<DialectType> TypeAnnotationSchema::dialect() const {
  if (local_.dialect()) return local_.dialect();
  return outer_schema_ ? outer_schema_->dialect() : std::nullopt;
}

std::optional<SchemaError> TypeAnnotationSchema::add_table(std::string_view name,
                                                           const std::vector<TypedName>& columns) {
  local_.add(name, columns);
  return std::nullopt;
}

TableColumns TypeAnnotationSchema::schema_find_table(std::string_view name) const {
  if (const auto* table = local_.find(name)) return local_.column_names(*table);
  if (outer_schema_) return in_outer([&] { return outer_schema_->schema_find_table(name); });
  return SchemaError::table_not_found(std::string(name));
}

ColumnType TypeAnnotationSchema::column_type(std::string_view table, std::string_view column) const {
  if (!table.empty()) {
    if (const auto* local = local_.find(table)) {
      if (const auto* found = local->find(local_.fold_column(column))) return found->type;
      // A known local table that lacks the column ends the search, so an outer table of the same
      // name can't supply it.
      return SchemaError::column_not_found(std::string(table), std::string(column));
    }
  } else {
    const std::vector<std::string> holders = schema_find_column(local_, column);
    if (holders.size() == 1)
      return local_.tables().find(holders.front())->find(local_.fold_column(column))->type;
    if (holders.size() > 1) return SchemaError::ambiguous_table(std::string(), join(holders));
  }
  if (outer_schema_) return in_outer([&] { return outer_schema_->column_type(table, column); });
  return SchemaError::column_not_found(std::string(table), std::string(column));
}

bool TypeAnnotationSchema::is_empty() const {
  if (!local_.empty()) return false;
  return outer_schema_ ? outer_schema_->is_empty() : true;
}

std::size_t TypeAnnotationSchema::depth() const {
  if (!outer_schema_) return 1;
  // The local layer adds no level of its own: over an outer schema of depth 3 the answer is 3, and
  // it is never below 1.
  return std::max<std::size_t>(outer_schema_->depth(), 1);
}

std::vector<std::string> TypeAnnotationSchema::tables_with_column(std::string_view column) const {
  std::vector<std::string> out = schema_find_column(local_, column);
  if (outer_schema_) {
    // Local names come first, and an outer name already listed is not repeated.
    for (auto& name : in_outer([&] { return outer_schema_->tables_with_column(column); })) {
      if (std::find(out.begin(), out.end(), name) == out.end()) out.push_back(std::move(name));
    }
  }
  return out;
}

// -------------------------------------------------------------- ScopeSchema

TableColumns ScopeSchema::schema_find_table(std::string_view name) const {
  if (const auto* table = sources_.find(name)) return sources_.column_names(*table);
  // Tables are looked up in `base_` whatever `prefer_base_` says; `outer_` is not asked, since it
  // serves columns only.
  if (base_) return in_outer([&] { return base_->schema_find_table(name); });
  return SchemaError::table_not_found(std::string(name));
}

ColumnType ScopeSchema::column_type(std::string_view table, std::string_view column) const {
  if (!table.empty()) {
    if (const auto* source = sources_.find(table)) {
      if (const auto* found = source->find(sources_.fold_column(column))) return found->type;
      return SchemaError::column_not_found(std::string(table), std::string(column));
    }
  } else {
    const std::vector<std::string> holders = schema_find_column(sources_, column);
    if (holders.size() == 1) {
      return sources_.tables().find(holders.front())->find(sources_.fold_column(column))->type;
    }
    if (holders.size() > 1) return SchemaError::ambiguous_table(std::string(), join(holders));
  }
  // One schema is asked, not both in turn: `prefer_base_` picks `base_`, otherwise `outer_`. A
  // qualified column gets here only when its table is not a registered source.
  if (const SchemaLookup* next = fallback())
    return in_outer([&] { return next->column_type(table, column); });
  return SchemaError::column_not_found(std::string(table), std::string(column));
}

}  // namespace tarnwick
