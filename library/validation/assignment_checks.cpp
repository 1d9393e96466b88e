// INSERT and UPDATE into a table of the schema: the target columns exist,
// each row has one value per target column, and each value's class may be
// stored in its column.
#include <string>

#include "expressions/nodes/dml.h"
#include "expressions/nodes/shared_records.h"
#include "tree/assignment_column.h"
#include "unicode_case.h"
#include "validation/type_checks.h"

namespace tarnwick {
namespace {

using C = ValueTypeClass;

// Unknown on either side passes, so a value whose class could not be told gives no mismatch. The
// relation has a direction: a String column takes a value of any class, while a Binary, Json or
// Uuid column takes only its own class or String.
bool assignable(C column, C value) {
  if (column == value || column == C::Unknown || value == C::Unknown) return true;
  switch (column) {
    case C::Integer:
    case C::Numeric:
      return is_numeric_class(value);
    case C::String:
      return true;
    case C::Binary:
    case C::Json:
    case C::Uuid:
      return value == C::String;
    case C::Date:
    case C::Time:
    case C::Timestamp:
    case C::Interval:
      return is_temporal_class(value);
    default:
      // A column class not listed above takes only its own class, which the first test has already
      // accepted.
      return false;
  }
}

std::string name_of(C c) { return std::string(class_name(c)); }

}  // namespace

// Settles the list of target columns first, then holds the VALUES rows and the source query
// against it by position: value j belongs to targets[j]. Without an index, or when the table is
// not found in it, nothing is reported.
void check_insert_assignments(const ast::Insert& insert, const TypeCheckContext& context, Diagnostics& out) {
  if (context.index == nullptr) return;
  const std::optional<FoundTable> found = lookup_table_entry(insert.table, *context.index);
  if (!found) return;
  const TableIndexEntry& entry = *found->entry;
  const CodeChoice code = by_strict(context.strict, "E214", "W212");
  // A table declared with a column "*" takes any column: named targets it
  // does not list are accepted with no class, and without named targets
  // the number of columns is not known.
  const bool any_column = entry.accepts_any_column();
  if (any_column && insert.columns.empty()) return;
  std::vector<std::string> targets;
  if (!insert.columns.empty()) {
    for (const ast::Identifier& id : insert.columns) {
      // The entry is asked with the lower-cased name, while the message below shows the name as
      // written.
      std::string name = unicode_lower(id.name);
      if (!entry.has_column(name) && !any_column) {
        // An unknown column has the same code whether or not the context is strict, unlike the
        // mismatches, which take E214 or W212.
        add_diagnostic(out, "Unknown column '" + id.name + "' in table '" + found->key + "'",
                       by_strict(context.strict, "E201", "E201"));
        continue;
      }
      targets.push_back(std::move(name));
    }
  } else {
    // Without a column list, the order of the entry's columns decides which value goes where.
    targets = entry.columns;
  }
  if (targets.empty()) return;

  // A column with no recorded class is passed over, since there is nothing to compare the value
  // with.
  auto check_value = [&](const std::string& column, C value) {
    const auto expected = entry.column_classes.find(column);
    if (expected == entry.column_classes.end() || assignable(expected->second, value)) return;
    add_diagnostic(out,
                   "INSERT assignment type mismatch for '" + found->key + "." + column + "': expected " +
                       name_of(expected->second) + ", found " + name_of(value),
                   code);
  };
  if (!insert.default_values) {
    for (std::size_t i = 0; i < insert.values.size(); ++i) {
      const auto& row = insert.values[i];
      // Equal sizes are what make targets[j] valid below. With two targets, a first row of three
      // values gives "INSERT row 1 has 3 values but target has 2 columns"; its values are not
      // compared, but the following rows still are.
      if (row.size() != targets.size()) {
        add_diagnostic(out,
                       "INSERT row " + std::to_string(i + 1) + " has " + std::to_string(row.size()) +
                           " values but target has " + std::to_string(targets.size()) + " columns",
                       code);
        continue;
      }
      for (std::size_t j = 0; j < row.size(); ++j)
        check_value(targets[j], value_type_class(row[j], context.classes));
    }
  }
  // A by_name query is left out because the checks here pair columns by position.
  if (insert.query && !insert.by_name) {
    const auto classes = query_output_classes(*insert.query, context.dialect);
    // Without a list of classes there is no column count to compare either.
    if (!classes) return;
    if (classes->size() != targets.size()) {
      add_diagnostic(out,
                     "INSERT source query has " + std::to_string(classes->size()) +
                         " columns but target has " + std::to_string(targets.size()) + " columns",
                     code);
      return;
    }
    for (std::size_t j = 0; j < classes->size(); ++j) check_value(targets[j], (*classes)[j]);
  }
}

// Each SET item is checked by itself, so a report about one does not keep the next from being
// checked.
void check_update_assignments(const ast::Update& update, const TypeCheckContext& context, Diagnostics& out) {
  if (context.index == nullptr) return;
  const std::optional<FoundTable> found = lookup_table_entry(update.table, *context.index);
  if (!found) return;
  for (const auto& [column, value] : update.set) {
    const std::string name = unicode_lower(assignment_column_name(column).name);
    const auto expected = found->entry->column_classes.find(name);
    if (expected == found->entry->column_classes.end()) {
      // The table takes columns it does not list, and without a recorded class there is no type to
      // check.
      if (found->entry->accepts_any_column()) continue;
      add_diagnostic(
          out, "Unknown column '" + assignment_column_name(column).name + "' in table '" + found->key + "'",
          by_strict(context.strict, "E201", "E201"));
      continue;
    }
    const C f = value_type_class(value, context.classes);
    if (assignable(expected->second, f)) continue;
    add_diagnostic(out,
                   "UPDATE assignment type mismatch for '" + found->key + "." + name + "': expected " +
                       name_of(expected->second) + ", found " + name_of(f),
                   by_strict(context.strict, "E214", "W212"));
  }
}

}  // namespace tarnwick
