/*
 * Parses two SQL texts in one dialect, source first, then runs the tree difference on them, giving
 * either owned edits or views handed to a callback.
 */
#include "entries/diff.h"

#include <optional>
#include <utility>

#include "entries/entries.h"

namespace tarnwick {

Result<std::vector<DiffEdit>> diff_sql(std::string_view source_sql, std::string_view target_sql,
                                       DialectType dialect) {
  Result<Expression> source = parse_one_with_dialect_type(source_sql, dialect, std::nullopt);
  if (!source.ok()) return std::move(source).error();
  Result<Expression> target = parse_one_with_dialect_type(target_sql, dialect, std::nullopt);
  if (!target.ok()) return std::move(target).error();
  // The edits own copies of their nodes, so they outlive the two local trees.
  return diff_with_options(*source, *target, true, DiffOptions{});
}

Result<bool> view_diff_sql(std::string_view source_sql, std::string_view target_sql, DialectType dialect,
                           const std::function<void(const std::vector<DiffEditView>&)>& visit) {
  Result<Expression> source = parse_one_with_dialect_type(source_sql, dialect, std::nullopt);
  if (!source.ok()) return std::move(source).error();
  Result<Expression> target = parse_one_with_dialect_type(target_sql, dialect, std::nullopt);
  if (!target.ok()) return std::move(target).error();
  // The views point into the two local trees, which are destroyed on return, so `visit` must copy
  // whatever it wants to keep.
  view_diff_edits(*source, *target, true, DiffOptions{}, visit);
  return true;
}

}  // namespace tarnwick
