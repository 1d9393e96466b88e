/*
 * Maps the path from a query node to one of its children onto the clause that child belongs to,
 * and turns contexts and paths into text. The classifier tries its rules from the top and the
 * first match wins, with the window rules as the fallback. Some rules accept anything below a
 * clause name, others demand an exact path length, and several hold only for the scope's own
 * query. Nothing here keeps state.
 */
#include "expressions/column_use_paths.h"

#include <string_view>

namespace tarnwick {
namespace {

// The index test comes first, so that an index segment never matches, whatever its name holds.
bool is_name(const PathSegment& s, std::string_view name) { return !s.is_index() && s.name == name; }

bool has_name(const Path& path, std::string_view name) {
  for (const PathSegment& s : path) {
    if (is_name(s, name)) return true;
  }
  return false;
}

// Looks for the names anywhere in the path, not at fixed places. "over" or "spec" must be present,
// because "order_by" alone also occurs outside windows. A path over, partition_by, 0 gives
// WindowPartition; one with none of the three parts gives no context.
std::optional<ColumnUseContext> window_context(const Path& path) {
  if (!has_name(path, "over") && !has_name(path, "spec")) return std::nullopt;
  if (has_name(path, "partition_by")) return ColumnUseContext::WindowPartition;
  if (has_name(path, "order_by")) return ColumnUseContext::WindowOrder;
  if (has_name(path, "frame")) return ColumnUseContext::WindowFrame;
  return std::nullopt;
}

}  // namespace

const char* column_use_context_text(ColumnUseContext context) {
  // Indexed by the enum's numeric value, so the texts must stay in the order of
  // `ColumnUseContext`; a new context needs its text at the same place.
  static constexpr const char* kTexts[] = {"join",
                                           "filter",
                                           "group",
                                           "having",
                                           "qualify",
                                           "window_partition",
                                           "window_order",
                                           "window_frame",
                                           "order",
                                           "aggregate_order",
                                           "set_operation_filter"};
  return kTexts[static_cast<std::size_t>(context)];
}

std::optional<ColumnUseContext> classify_column_use_path(const Path& path, Kind node, bool root,
                                                         bool branch_filter) {
  const std::size_t n = path.size();
  if (n == 0) return std::nullopt;
  const PathSegment& s1 = path[0];
  // No length check: whatever lies below the WHERE clause of the root counts as a filter, and
  // QUALIFY and HAVING work likewise.
  if (root && is_name(s1, "where_clause")) return ColumnUseContext::Filter;
  // Only the grouping item itself matches, as in group_by.expressions[0]; a longer path falls
  // through to the later rules.
  if (root && n == 3 && is_name(s1, "group_by") && is_name(path[1], "expressions") && path[2].is_index())
    return ColumnUseContext::Group;
  if (root && is_name(s1, "qualify")) return ColumnUseContext::Qualify;
  if (root && is_name(s1, "having")) return ColumnUseContext::Having;
  if (n == 1 && is_name(s1, "filter")) return ColumnUseContext::Filter;
  if (n == 1 && is_name(s1, "expression") && node == Kind::Filter) return ColumnUseContext::Filter;
  if (n == 2 && root && branch_filter && node == Kind::Select && is_name(s1, "expressions") &&
      path[1].is_index())
    return ColumnUseContext::SetOperationFilter;
  // Here the list sits directly under "order_by", as in order_by[0].this. A root node of another
  // kind than WithinGroup is turned away; the query's own ordering has an extra "expressions" step
  // and is matched further down.
  if (n == 3 && is_name(s1, "order_by") && path[1].is_index() && is_name(path[2], "this") &&
      (node == Kind::WithinGroup || !root))
    return ColumnUseContext::AggregateOrder;
  // Holds for any node, root or not, but only for the condition itself, as in joins[0].on.
  if (n == 3 && is_name(s1, "joins") && path[1].is_index() &&
      (is_name(path[2], "on") || is_name(path[2], "match_condition")))
    return ColumnUseContext::Join;
  if (root && n == 4 && is_name(s1, "order_by") && is_name(path[1], "expressions") && path[2].is_index() &&
      is_name(path[3], "this"))
    return ColumnUseContext::Order;
  return window_context(path);
}

// Text already present counts as the parent: "a" with the segments b, 2, c becomes "a.b[2].c", and
// an index never gets a dot.
void append_path_text(std::string& text, const Path& path) {
  for (const PathSegment& s : path) {
    if (s.is_index()) {
      text += '[';
      text += std::to_string(s.index);
      text += ']';
    } else {
      if (!text.empty()) text += '.';
      text += s.name;
    }
  }
}

}  // namespace tarnwick
