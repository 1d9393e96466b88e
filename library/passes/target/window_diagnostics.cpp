/*
 * Walks an expression tree with an explicit stack and adds a message for window calls and WITHIN
 * GROUP aggregates of certain shapes. One walk resolves the ORDER BY and frame of a window call
 * through the named windows of the SELECT around it, then looks for a frame, FIRST_VALUE or
 * LAST_VALUE that has no ordering. The other sorts WITHIN GROUP aggregates into hypothetical-set,
 * MODE and percentile ones, where OVER matters only for percentiles. Both append to the caller's
 * list and return nothing. Functions are matched both as their own node kinds and as generic calls
 * by name.
 */
#include "passes/target/window_diagnostics.h"

#include <algorithm>
#include <deque>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/window_functions.h"
#include "expressions/walk.h"
#include "passes/check_support.h"
#include "text.h"

namespace tarnwick {

namespace {

using K = Kind;

// Null for any node but the two generic call kinds, so callers test the pointer before comparing
// names.
const std::string* call_name(const Expression& e) {
  if (const auto* f = e.get_if<K::Function>()) return &f->name;
  if (const auto* f = e.get_if<K::AggregateFunction>()) return &f->name;
  return nullptr;
}

bool named_call(const Expression& e, std::string_view name) {
  const std::string* n = call_name(e);
  return n && word_equal(*n, name);
}

bool is_hypothetical(const Expression& a) {
  if (a.is(K::Rank) || a.is(K::DenseRank) || a.is(K::PercentRank) || a.is(K::CumeDist)) return true;
  const std::string* n = call_name(a);
  return n && is_hypothetical_set_name(*n);
}

// Pushes in reverse so that the last-in, first-out stack yields children in the order
// collect_children gave them.
void push_children(const Expression& node, std::vector<const Expression*>& stack,
                   std::vector<const Expression*>& scratch) {
  scratch.clear();
  collect_children(node, scratch);
  for (auto it = scratch.rbegin(); it != scratch.rend(); ++it) stack.push_back(*it);
}

}  // namespace

bool is_hypothetical_set_name(std::string_view name) {
  return word_equal(name, "rank") || word_equal(name, "dense_rank") || word_equal(name, "percent_rank") ||
         word_equal(name, "cume_dist");
}

bool is_mode_aggregate(const Expression& e) { return e.is(K::Mode) || named_call(e, "mode"); }

bool is_percentile_aggregate(const Expression& e) {
  return e.is(K::PercentileCont) || e.is(K::PercentileDisc) || named_call(e, "PERCENTILE_CONT") ||
         named_call(e, "PERCENTILE_DISC");
}

// Follows the chain of window names and ORs what each level has. For OVER (w ROWS ...) with w AS
// (ORDER BY x), the spec itself gives {false, true}, w gives {true, false}, and the result is
// {true, true}. Keys of `windows` must be in lower case, as the lookup lowers the name first.
std::pair<bool, bool> window_order_and_frame(const ast::Over& spec, const NamedWindowMap& windows,
                                             std::vector<std::string>& visiting) {
  const bool order = !spec.order_by.empty();
  const bool frame = spec.frame.has_value();
  if (!spec.window_name) return {order, frame};
  std::string name = ascii_lower(spec.window_name->name);
  const auto found = windows.find(name);
  // An unknown name adds nothing, and a name already on the chain ends the recursion, so w1 AS
  // (w2), w2 AS (w1) terminates.
  if (found == windows.end() || std::find(visiting.begin(), visiting.end(), name) != visiting.end()) {
    return {order, frame};
  }
  visiting.push_back(std::move(name));
  const auto [inherited_order, inherited_frame] = window_order_and_frame(*found->second, windows, visiting);
  visiting.pop_back();
  return {order || inherited_order, frame || inherited_frame};
}

void collect_window_order_diagnostics(const Expression& tree, std::vector<std::string>& messages) {
  // Each entry carries the named windows of the SELECT it sits in.
  std::deque<NamedWindowMap> maps(1);
  // The stack holds pointers into `maps`; a deque keeps them valid as emplace_back adds more,
  // where a vector could move its elements.
  std::vector<std::pair<const Expression*, const NamedWindowMap*>> stack{{&tree, &maps.front()}};
  std::vector<const Expression*> children;
  std::vector<std::string> visiting;
  while (!stack.empty()) {
    const auto [node, windows] = stack.back();
    stack.pop_back();
    const NamedWindowMap* inner = windows;
    if (const auto* w = node->get_if<K::WindowFunction>()) {
      visiting.clear();
      const auto [order, frame] = window_order_and_frame(w->over, *windows, visiting);
      if (!order) {
        if (frame) push_unique_message(messages, "window frames without ORDER BY");
        if (w->this_.is(K::FirstValue) || named_call(w->this_, "first_value")) {
          push_unique_message(messages, "FIRST_VALUE without ORDER BY");
        }
        if (w->this_.is(K::LastValue) || named_call(w->this_, "last_value")) {
          push_unique_message(messages, "LAST_VALUE without ORDER BY");
        }
      }
    } else if (const auto* s = node->get_if<K::Select>()) {
      // Each SELECT starts from an empty map, so a subquery does not see the window names of the
      // query around it.
      NamedWindowMap& map = maps.emplace_back();
      if (s->windows) {
        for (const ast::NamedWindow& named : *s->windows) map[ascii_lower(named.name.name)] = &named.spec;
      }
      inner = &map;
    }
    children.clear();
    collect_children(*node, children);
    for (auto it = children.rbegin(); it != children.rend(); ++it) stack.emplace_back(*it, inner);
  }
}

void collect_ordered_set_diagnostics(const Expression& tree, std::vector<std::string>& messages) {
  constexpr const char* kHypothetical = "RANK/DENSE_RANK/CUME_DIST/PERCENT_RANK hypothetical-set aggregates";
  constexpr const char* kMode = "MODE ordered-set aggregates";
  std::vector<const Expression*> stack{&tree};
  std::vector<const Expression*> scratch;
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    const auto* w = node->get_if<K::WindowFunction>();
    // A WITHIN GROUP under OVER is taken at the window node, where its OVER clause can still be
    // seen.
    const auto* within = w ? w->this_.get_if<K::WithinGroup>() : node->get_if<K::WithinGroup>();
    if (within) {
      const Expression& a = within->this_;
      if (is_hypothetical(a)) {
        push_unique_message(messages, kHypothetical);
        continue;
      }
      if (is_mode_aggregate(a)) {
        push_unique_message(messages, kMode);
        continue;
      }
      if (is_percentile_aggregate(a)) {
        if (!w) {
          push_unique_message(messages,
                              "PERCENTILE_CONT/PERCENTILE_DISC ordered-set aggregates without OVER");
        } else if (!w->over.order_by.empty() || w->over.frame) {
          push_unique_message(messages, "PERCENTILE_CONT/PERCENTILE_DISC window ORDER BY or frame clauses");
        }
        // Skipping the children keeps the WITHIN GROUP inside a window from being met again on its
        // own and reported as lacking OVER.
        continue;
      }
    }
    push_children(*node, stack, scratch);
  }
}

}  // namespace tarnwick
