/*
 * Turns the schema into lookup maps keyed by lower-cased names and checks the schema's foreign
 * keys against them. The two build functions must run first, because name resolution, edge
 * collection and the foreign-key checks all read the finished maps. Foreign-key targets in both
 * the edges and the checks go through the same candidate search, so the two agree on which table a
 * reference means. Findings are appended to one list in table order, with a table's column-level
 * references ahead of its table-level keys.
 */
#include "validation/table_index.h"

#include <utility>

#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/table_refs.h"
#include "unicode_case.h"
#include "validation/referenced_tables.h"

namespace tarnwick {
namespace {

// Names must be folded the same way when stored and when looked up, so the maps and the searches
// in them share this one helper.
std::string lower(std::string_view text) { return unicode_lower(text); }

// Lists the plain name first, then the qualified name, then aliases if wanted. Table Orders in
// schema Sales with alias O gives "orders", "sales.orders" and "o". Both index builders write with
// replacement, so a name that appears twice in the list does no harm.
std::vector<std::string> table_keys(const SchemaTable& table, bool with_aliases) {
  std::vector<std::string> keys{lower(table.name)};
  if (table.schema) keys.push_back(lower(*table.schema) + "." + lower(table.name));
  if (with_aliases) {
    for (const std::string& alias : table.aliases) keys.push_back(lower(alias));
  }
  return keys;
}

std::string display_name(const SchemaTable& table) {
  return table.schema ? *table.schema + "." + table.name : table.name;
}

std::string class_pair(ValueTypeClass a, ValueTypeClass b) {
  return std::string(class_name(a)) + " vs " + std::string(class_name(b));
}

// The checks of one table's foreign keys.
class ForeignKeyCheck {
 public:
  // The index, the keys and the output list are held by reference and must outlive the checker.
  // Nothing is kept between tables, so one instance can serve the whole schema.
  ForeignKeyCheck(const TableIndex& index, const KeyColumnIndex& keys, bool strict, Diagnostics& out)
      : index_(index), keys_(keys), strict_(strict), out_(out) {}

  void check_table(const SchemaTable& table) {
    // The classes of the table's own columns, by lower-cased name. When a name is declared twice
    // the last type wins, as it does in the table index, so both sides of a self-reference see the
    // same class.
    std::unordered_map<std::string, ValueTypeClass> own;
    for (const SchemaColumn& c : table.columns)
      own.insert_or_assign(lower(c.name), classify_type_text(c.type));
    const std::string shown = display_name(table);
    for (const SchemaColumn& column : table.columns) {
      if (column.references) check_column_reference(table, shown, column, *column.references, own);
    }
    for (const SchemaForeignKey& fk : table.foreign_keys) check_table_key(table, shown, fk, own);
  }

 private:
  void report(std::string message) {
    add_diagnostic(out_, std::move(message), by_strict(strict_, "E220", "W222"));
  }

  // Writes the out parameter only on success; on null it stays empty and callers must return
  // before using it. The pointer refers into the index and is valid only while that entry exists.
  const TableIndexEntry* target(const std::string& table, const std::optional<std::string>& schema,
                                const std::optional<std::string>& default_schema, std::string& key) const {
    const std::optional<std::string> found = resolve_table_key(table, schema, default_schema, index_);
    if (!found) return nullptr;
    const auto it = index_.find(*found);
    if (it == index_.end()) return nullptr;
    key = *found;
    return &it->second;
  }

  void check_key(const std::string& key, const std::string& column) {
    // Stays silent when the key has no entry. That is the case for a table that declares no key
    // columns, and for a target resolved through an alias, since the key index holds no aliases.
    const auto it = keys_.find(key);
    if (it == keys_.end() || it->second.contains(lower(column))) return;
    // The severity is fixed here, so this finding remains a warning in strict mode too.
    add_diagnostic(out_, "Referenced column '" + key + "." + column + "' is not marked as primary/unique key",
                   {"W222", ValidationSeverity::Warning});
  }

  void check_column_reference(const SchemaTable& table, const std::string& shown, const SchemaColumn& column,
                              const SchemaColumnReference& ref,
                              const std::unordered_map<std::string, ValueTypeClass>& own) {
    std::string key;
    const TableIndexEntry* entry = target(ref.table, ref.schema, table.schema, key);
    if (entry == nullptr) {
      report("Foreign key reference '" + shown + "." + column.name + "' points to unknown table '" +
             ref.table + "'");
      return;
    }
    const auto target_class = entry->column_classes.find(lower(ref.column));
    if (target_class == entry->column_classes.end()) {
      report("Foreign key reference '" + shown + "." + column.name + "' points to unknown column '" + key +
             "." + ref.column + "'");
      return;
    }
    // The lookup cannot throw, because the map was filled from this same table's columns with the
    // same folding.
    const ValueTypeClass source_class = own.at(lower(column.name));
    // A mismatch does not end the check, so one reference can yield both a type finding and the
    // not-a-key finding below.
    if (!classes_compatible(source_class, target_class->second)) {
      report("Foreign key type mismatch for '" + shown + "." + column.name + "' -> '" + key + "." +
             ref.column + "': " + class_pair(source_class, target_class->second));
    }
    check_key(key, ref.column);
  }

  void check_table_key(const SchemaTable& table, const std::string& shown, const SchemaForeignKey& fk,
                       const std::unordered_map<std::string, ValueTypeClass>& own) {
    const auto& sources = fk.columns;
    const auto& targets = fk.references.columns;
    // Tested before the sizes are compared, since two empty lists have equal length and would
    // otherwise pass without a finding.
    if (sources.empty() || targets.empty()) {
      report("Table-level foreign key on '" + shown + "' has empty source or target column list");
      return;
    }
    // The loop below indexes both lists with one counter, so unequal lengths must leave here.
    if (sources.size() != targets.size()) {
      report("Table-level foreign key on '" + shown + "' has " + std::to_string(sources.size()) +
             " source columns but " + std::to_string(targets.size()) + " target columns");
      return;
    }
    std::string key;
    const TableIndexEntry* entry = target(fk.references.table, fk.references.schema, table.schema, key);
    if (entry == nullptr) {
      report("Table-level foreign key on '" + shown + "' points to unknown table '" + fk.references.table +
             "'");
      return;
    }
    // Columns pair up by position: (customer_id, region) against (id, area) checks customer_id
    // with id and region with area. A bad pair is skipped with continue, so later pairs still get
    // their findings.
    for (std::size_t i = 0; i < sources.size(); ++i) {
      const std::string& s = sources[i];
      const std::string& t = targets[i];
      // Unlike a column-level reference, the source name here is written separately from the
      // column list and may match no column.
      const auto source_class = own.find(lower(s));
      if (source_class == own.end()) {
        report("Table-level foreign key on '" + shown + "' references unknown source column '" + s + "'");
        continue;
      }
      const auto target_class = entry->column_classes.find(lower(t));
      if (target_class == entry->column_classes.end()) {
        report("Table-level foreign key on '" + shown + "' references unknown target column '" + key + "." +
               t + "'");
        continue;
      }
      if (!classes_compatible(source_class->second, target_class->second)) {
        report("Table-level foreign key type mismatch '" + shown + "." + s + "' -> '" + key + "." + t +
               "': " + class_pair(source_class->second, target_class->second));
      }
      check_key(key, t);
    }
  }

  const TableIndex& index_;
  const KeyColumnIndex& keys_;
  bool strict_;
  Diagnostics& out_;
};

}  // namespace

TableIndex build_table_index(const ValidationSchema& schema) {
  TableIndex index;
  for (const SchemaTable& table : schema.tables) {
    TableIndexEntry entry;
    for (const SchemaColumn& column : table.columns) {
      std::string name = lower(column.name);
      // A repeated column keeps its first position in the ordered list, while the class is
      // overwritten by the last declaration.
      if (!entry.column_classes.contains(name)) entry.columns.push_back(name);
      entry.column_classes.insert_or_assign(std::move(name), classify_type_text(column.type));
    }
    // Each key receives its own copy of the entry, so a change made through one name would not
    // show under the others.
    for (std::string& key : table_keys(table, true)) index.insert_or_assign(std::move(key), entry);
  }
  return index;
}

KeyColumnIndex build_key_column_index(const ValidationSchema& schema) {
  KeyColumnIndex index;
  for (const SchemaTable& table : schema.tables) {
    std::set<std::string> keys;
    for (const SchemaColumn& column : table.columns) {
      if (column.primary_key || column.unique) keys.insert(lower(column.name));
    }
    for (const std::string& name : table.primary_key) keys.insert(lower(name));
    for (const auto& unique : table.unique_keys) {
      // Only a one-column unique key makes its column unique by itself: {email} adds email, while
      // {region, code} adds neither column.
      if (unique.size() == 1) keys.insert(lower(unique.front()));
    }
    // A later table under the same key replaces the earlier one, also when
    // it declares no key columns (and so has no entry).
    for (std::string& key : table_keys(table, false)) {
      if (keys.empty()) {
        index.erase(key);
      } else {
        index.insert_or_assign(std::move(key), keys);
      }
    }
  }
  return index;
}

// With name Orders, schema Crm and default schema Sales the candidates are "crm.orders",
// "sales.orders" and "orders". An explicit schema that does not match therefore still falls
// through to the later candidates.
std::optional<std::string> resolve_table_key(std::string_view name, const std::optional<std::string>& schema,
                                             const std::optional<std::string>& default_schema,
                                             const TableIndex& index) {
  const std::string n = lower(name);
  std::vector<std::string> candidates;
  if (schema) candidates.push_back(lower(*schema) + "." + n);
  if (n.find('.') != std::string::npos) {
    candidates.push_back(n);
    // For "a.b.c" this is "c"; the middle part is never tried without the first.
    candidates.push_back(n.substr(n.rfind('.') + 1));
  } else {
    if (default_schema) candidates.push_back(lower(*default_schema) + "." + n);
    candidates.push_back(n);
  }
  for (const std::string& c : candidates) {
    if (index.contains(c)) return c;
  }
  return std::nullopt;
}

ForeignKeyEdges collect_foreign_key_edges(const ValidationSchema& schema, const TableIndex& index) {
  ForeignKeyEdges edges;
  for (const SchemaTable& table : schema.tables) {
    // Sources are named by their resolved key, so a table with a schema appears as "sales.orders"
    // rather than "orders".
    const std::optional<std::string> own = resolve_table_key(table.name, table.schema, std::nullopt, index);
    if (!own) continue;
    for (const SchemaColumn& column : table.columns) {
      if (!column.references) continue;
      const auto& ref = *column.references;
      if (auto target = resolve_table_key(ref.table, ref.schema, table.schema, index)) {
        // The set drops repeats, so a key declared both on the column and at table level gives one
        // edge. Column names are not checked for existence here.
        edges.insert({*own, lower(column.name), *target, lower(ref.column)});
      }
    }
    for (const SchemaForeignKey& fk : table.foreign_keys) {
      // Malformed keys are left out silently; the foreign-key check is what reports them. Two
      // empty lists pass this test but add no edge.
      if (fk.columns.size() != fk.references.columns.size()) continue;
      const auto target = resolve_table_key(fk.references.table, fk.references.schema, table.schema, index);
      if (!target) continue;
      for (std::size_t i = 0; i < fk.columns.size(); ++i) {
        edges.insert({*own, lower(fk.columns[i]), *target, lower(fk.references.columns[i])});
      }
    }
  }
  return edges;
}

Diagnostics check_schema_foreign_keys(const ValidationSchema& schema, const TableIndex& index,
                                      const KeyColumnIndex& keys, bool strict) {
  Diagnostics out;
  ForeignKeyCheck check(index, keys, strict, out);
  for (const SchemaTable& table : schema.tables) check.check_table(table);
  return out;
}

std::optional<FoundTable> lookup_table_entry(const ast::TableRef& table, const TableIndex& index) {
  for (std::string& key : table_lookup_keys(table)) {
    const auto it = index.find(key);
    // The entry pointer borrows from the index, so the result must not outlive it. The key is
    // moved out of the temporary list only after the search has used it.
    if (it != index.end()) return FoundTable{std::move(key), &it->second};
  }
  return std::nullopt;
}

}  // namespace tarnwick
