/*
 * Strips the frame from ranking and offset window functions and, where they refer to a named
 * window that has a frame, copies that window's partitioning and ordering into them. The entry
 * point at the end indexes the WINDOW clause by lower-cased name, then walks the select list, the
 * ORDER BY items and QUALIFY. The walk descends through operators, CASE, casts and function
 * arguments until it meets a window function, which it edits in place. Named windows may build on
 * one another, so a definition is merged recursively before it is used. One `changed` flag travels
 * through the walk and is only ever set.
 */
#include "transforms/tsql/named_windows.h"

#include <string>
#include <utility>
#include <vector>

#include "stack.h"
#include "tree/operator_kinds.h"
#include "unicode_case.h"

namespace tarnwick {

namespace {

using K = Kind;

// `spec` points into the select's own WINDOW clause, so an entry holds only while that clause is
// neither changed nor destroyed.
struct WindowEntry {
  std::string name;
  const ast::Over* spec;
};
// Later definitions of a name replace earlier ones: the lookup takes the last.
using WindowMap = std::vector<WindowEntry>;

// Names are compared exactly, so the stored names and `name` must both be lower-cased beforehand.
// Null means that no window has the name.
const ast::Over* find_window(const WindowMap& map, const std::string& name) {
  for (auto it = map.rbegin(); it != map.rend(); ++it) {
    if (it->name == name) return it->spec;
  }
  return nullptr;
}

constexpr KindSet kFramelessFunctions{K::RowNumber, K::Rank,        K::DenseRank, K::NTile, K::Lead,
                                      K::Lag,       K::PercentRank, K::CumeDist,  K::Ntile};

constexpr KindSet kUnaryOperands{K::Not, K::Neg, K::BitwiseNot};

// Merges a chain of named windows into one definition that names no other. With w1 AS (PARTITION
// BY a) and w2 AS (w1 ORDER BY b), asking for w2 gives PARTITION BY a ORDER BY b. An unknown name,
// or one already in `visited`, gives nothing; the outermost call must pass an empty `visited`.
std::optional<ast::Over> resolve_named_window(const ast::Identifier& name, const WindowMap& map,
                                              std::vector<std::string>& visited) {
  std::string key = unicode_lower(name.name);
  for (const std::string& seen : visited) {
    if (seen == key) return std::nullopt;
  }
  const ast::Over* found = find_window(map, key);
  if (!found) return std::nullopt;
  // Recorded before the recursion so that a cycle ends: with w1 AS (w2) and w2 AS (w1), the second
  // request for w1 finds its name here and returns nothing.
  visited.push_back(std::move(key));
  // The window it names (if any) is the base this one's own parts replace;
  // built in the result so it is never moved whole.
  std::optional<ast::Over> resolved;
  if (found->window_name)
    resolved = stack::grow_stack([&] { return resolve_named_window(*found->window_name, map, visited); });
  // A window without a base, or whose base is unknown or closes a cycle, starts from an empty
  // definition.
  if (!resolved) resolved.emplace();
  ast::Over& base = *resolved;
  if (!found->partition_by.empty()) base.partition_by = found->partition_by;
  if (!found->order_by.empty()) base.order_by = found->order_by;
  if (found->frame) base.frame = found->frame;
  base.window_name.reset();
  return resolved;
}

void resolve_window_references(Expression& e, const WindowMap& map, bool& changed);

void resolve_window(ast::WindowFunction& w, const WindowMap& map, bool& changed) {
  resolve_window_references(w.this_, map, changed);
  // Other functions, such as SUM, may carry a frame, so their OVER clause stays as written.
  if (!kFramelessFunctions.has(w.this_.kind())) return;
  ast::Over& over = w.over;
  if (over.frame) {
    over.frame.reset();
    changed = true;
  }
  if (!over.window_name) return;
  std::vector<std::string> visited;
  std::optional<ast::Over> spec = resolve_named_window(*over.window_name, map, visited);
  // A reference to a window without a frame can stay. With a frame it has to go, because the frame
  // would come along with the name: for w AS (PARTITION BY a ORDER BY b ROWS UNBOUNDED PRECEDING),
  // ROW_NUMBER() OVER w becomes ROW_NUMBER() OVER (PARTITION BY a ORDER BY b).
  if (!spec || !spec->frame) return;
  // Parts written in the function's own OVER clause win over those of the named window.
  if (over.partition_by.empty()) over.partition_by = std::move(spec->partition_by);
  if (over.order_by.empty()) over.order_by = std::move(spec->order_by);
  over.window_name.reset();
  changed = true;
}

void resolve_window_references(Expression& e, const WindowMap& map, bool& changed) {
  stack::grow_stack([&] {
    const Kind kind = e.kind();
    // LIKE and ILIKE have a third operand, the escape, so the switch below handles them with their
    // own record type.
    if (kBinaryOperatorKinds.has(kind) && kind != K::Like && kind != K::ILike) {
      auto* op = static_cast<ast::BinaryOp*>(e.payload());
      resolve_window_references(op->left, map, changed);
      resolve_window_references(op->right, map, changed);
      return;
    }
    if (kUnaryOperands.has(kind)) {
      resolve_window_references(static_cast<ast::UnaryOp*>(e.payload())->this_, map, changed);
      return;
    }
    switch (kind) {
      case K::Alias:
        resolve_window_references(e.get<K::Alias>().this_, map, changed);
        break;
      case K::Cast:
      case K::TryCast:
      case K::SafeCast:
        resolve_window_references(static_cast<ast::Cast*>(e.payload())->this_, map, changed);
        break;
      case K::IsNull:
        resolve_window_references(e.get<K::IsNull>().this_, map, changed);
        break;
      case K::IsTrue:
      case K::IsFalse:
        resolve_window_references(static_cast<ast::IsTrueFalse*>(e.payload())->this_, map, changed);
        break;
      case K::Paren:
        resolve_window_references(e.get<K::Paren>().this_, map, changed);
        break;
      case K::Case: {
        auto& c = e.get<K::Case>();
        if (c.operand) resolve_window_references(*c.operand, map, changed);
        for (auto& [when, then] : c.whens) {
          resolve_window_references(when, map, changed);
          resolve_window_references(then, map, changed);
        }
        if (c.else_) resolve_window_references(*c.else_, map, changed);
        break;
      }
      case K::Like:
      case K::ILike: {
        auto* like = static_cast<ast::LikeOp*>(e.payload());
        resolve_window_references(like->left, map, changed);
        resolve_window_references(like->right, map, changed);
        if (like->escape) resolve_window_references(*like->escape, map, changed);
        break;
      }
      case K::In: {
        auto& in = e.get<K::In>();
        resolve_window_references(in.this_, map, changed);
        for (Expression& x : in.expressions) resolve_window_references(x, map, changed);
        break;
      }
      case K::Between: {
        auto& b = e.get<K::Between>();
        resolve_window_references(b.this_, map, changed);
        resolve_window_references(b.low, map, changed);
        resolve_window_references(b.high, map, changed);
        break;
      }
      case K::Function:
        for (Expression& arg : e.get<K::Function>().args) resolve_window_references(arg, map, changed);
        break;
      case K::WindowFunction:
        resolve_window(e.get<K::WindowFunction>(), map, changed);
        break;
      // Nodes of other kinds are not entered, nested queries among them: the map holds only the
      // windows of the select being edited.
      default:
        break;
    }
  });
}

}  // namespace

bool inline_named_windows(ast::Select& select) {
  bool changed = false;
  WindowMap map;
  if (select.windows) {
    for (const ast::NamedWindow& w : *select.windows) map.push_back({unicode_lower(w.name.name), &w.spec});
  }
  for (Expression& item : select.expressions) resolve_window_references(item, map, changed);
  if (select.order_by) {
    for (ast::Ordered& o : select.order_by->expressions) resolve_window_references(o.this_, map, changed);
  }
  if (select.qualify) resolve_window_references(select.qualify->this_, map, changed);
  return changed;
}

}  // namespace tarnwick
