// Dispatch of the per-kind operations through the generated kind table.

#include <string>

#include "expressions/record_ops.h"

namespace tarnwick {

namespace detail {

namespace {

// Unit kinds carry no payload: nothing to copy, compare, walk or take.
void unit_destroy(void*, bool) noexcept {}
void* unit_clone(const void*) { return nullptr; }
// Callers compare the kinds first, so two payloads that reach this belong to the same unit kind
// and have nothing left to differ in.
bool unit_equal(const void*, const void*) { return true; }
bool unit_equal_ignoring(const void*, const void*, Ignore) { return true; }
void unit_walk(const void*, Path&, ChildVisitor&) {}
void unit_take(void*, std::vector<Expression>&) {}
// The return value is the number of values used up, so a unit node leaves the caller's position
// where it was.
std::size_t unit_restore(void*, std::vector<Expression>&, std::size_t) { return 0; }
void unit_collect(const void*, std::vector<const Expression*>&, DataTypeHook*) {}
void unit_collect_mut(void*, std::vector<Expression*>&) {}
std::size_t unit_count(const void*) { return 0; }
bool unit_measure(const void*, MeasureState&, std::uint64_t, std::uint32_t) { return true; }
// Nor fields to look up: neither has a unit kind, nor a kind whose payload
// is one boxed node.
void* no_field(void*, std::string_view, const void*) { return nullptr; }

// BracedWildcard and ReturnStmt own one child expression, which the walk
// visits with the caller's path unchanged.
void boxed_walk(const void* p, Path& path, ChildVisitor& v) {
  v.visit(path, *static_cast<const Expression*>(p));
}
// Moving the child out leaves a `Null` node in its slot, which `boxed_restore` later overwrites.
void boxed_take(void* p, std::vector<Expression>& out) {
  out.push_back(std::move(*static_cast<Expression*>(p)));
}
std::size_t boxed_restore(void* p, std::vector<Expression>& values, std::size_t pos) {
  // With the values used up, the slot stays as it is and 0 tells the caller that nothing was
  // taken.
  if (pos >= values.size()) return 0;
  *static_cast<Expression*>(p) = std::move(values[pos]);
  return 1;
}
// The hook is ignored: the payload is a plain child expression, with no data type of its own to
// report.
void boxed_collect(const void* p, std::vector<const Expression*>& out, DataTypeHook*) {
  out.push_back(static_cast<const Expression*>(p));
}
void boxed_collect_mut(void* p, std::vector<Expression*>& out) { out.push_back(static_cast<Expression*>(p)); }
std::size_t boxed_count(const void*) { return 1; }
// The child lies one step below its parent, so both counters grow by one: a node measured at 3 and
// 5 passes on 4 and 6.
bool boxed_measure(const void* p, MeasureState& state, std::uint64_t d, std::uint32_t level) {
  return state.child(*static_cast<const Expression*>(p), d + 1, level + 1);
}

}  // namespace

// Both tables are filled by position, so the functions must follow the member order of `KindOps`.
const KindOps kUnitOps{&unit_destroy,     &unit_clone, &unit_equal,   &unit_equal_ignoring,
                       &unit_walk,        &unit_take,  &unit_restore, &unit_collect,
                       &unit_collect_mut, &unit_count, &no_field,     &unit_measure};
// The payload of a boxed kind is itself an `Expression`, so the generic record templates serve for
// destroying, copying and comparing; only the child operations are written by hand.
const KindOps kBoxedOps{&destroy_record<Expression>,
                        &clone_record<Expression>,
                        &equal_records<Expression>,
                        &equal_records_ignoring<Expression>,
                        &boxed_walk,
                        &boxed_take,
                        &boxed_restore,
                        &boxed_collect,
                        &boxed_collect_mut,
                        &boxed_count,
                        &no_field,
                        &boxed_measure};

// There is no range check: the kind must be below `kKindCount`, the size of the table.
const KindOps& ops(Kind k) { return *kKindOps[static_cast<std::size_t>(k)]; }

// `pooled` must be the flag stored with this payload, since it tells whether the memory came from
// a parse's chunks or from the heap.
void destroy_payload(Kind kind, void* payload, bool pooled) noexcept { ops(kind).destroy(payload, pooled); }
// The copy must be a heap record: the copy constructor of `Expression` leaves its pooled flag
// false, and the record is later destroyed accordingly.
void* clone_payload(Kind kind, const void* payload) { return ops(kind).clone(payload); }
bool payload_equal(Kind kind, const void* a, const void* b) { return ops(kind).equals(a, b); }
bool payload_equal_ignoring(Kind kind, const void* a, const void* b, Ignore ignore) {
  return ops(kind).equals_ignoring(a, b, ignore);
}

}  // namespace detail

// The kinds must agree before the payloads are compared, because the operation chosen by `a`'s
// kind reads both records as that kind's type.
bool equal_ignoring(const Expression& a, const Expression& b, Ignore ignore) {
  if (a.kind() != b.kind()) return false;
  // Covers two nodes without payload, which are equal by kind alone, and a node compared with
  // itself, which needs no walk.
  if (a.payload() == b.payload()) return true;
  // Past this point both pointers are set, so the record comparison never sees a null.
  if (!a.payload() || !b.payload()) return false;
  return detail::payload_equal_ignoring(a.kind(), a.payload(), b.payload(), ignore);
}

namespace detail {}  // namespace detail

// The segments joins, 0, on give "joins[0].on"; an empty path gives an empty text.
std::string path_to_string(const Path& path) {
  std::string out;
  for (const PathSegment& s : path) {
    if (s.is_index()) {
      out += '[';
      out += std::to_string(s.index);
      out += ']';
    } else {
      if (!out.empty()) out += '.';
      out += s.name;
    }
  }
  return out;
}

void walk_child_paths(const Expression& node, Path& path, ChildVisitor& visitor) {
  // A node without payload has no children, so this and the functions below return before the
  // table lookup, and the operations of record kinds need not expect null.
  if (!node.payload()) return;
  detail::ops(node.kind()).walk(node.payload(), path, visitor);
}

// Appends to `out` without clearing it, so the children of several nodes can be gathered in one
// vector; the caller must note where each node's share begins.
void take_children(Expression& node, std::vector<Expression>& out) {
  if (!node.payload()) return;
  detail::ops(node.kind()).take(node.payload(), out);
}

// Returns how many values were used, starting at `pos`, for the caller to advance by. Two boxed
// nodes restored from two values take position 0, then position 1. The values used are moved from.
std::size_t restore_children(Expression& node, std::vector<Expression>& values, std::size_t pos) {
  if (!node.payload()) return 0;
  return detail::ops(node.kind()).restore(node.payload(), values, pos);
}

// The pointers refer to slots inside the node's payload, so they must not be used once the node is
// destroyed or assigned to.
void collect_children(const Expression& node, std::vector<const Expression*>& out) {
  if (!node.payload()) return;
  detail::ops(node.kind()).collect(node.payload(), out, nullptr);
}

void collect_children_mut(Expression& node, std::vector<Expression*>& out) {
  if (!node.payload()) return;
  detail::ops(node.kind()).collect_mut(node.payload(), out);
}

// Runs the same collect operation as `collect_children`, which passes a null hook; the operations
// must therefore accept both.
void collect_children_with_types(const Expression& node, std::vector<const Expression*>& out,
                                 DataTypeHook& hook) {
  if (!node.payload()) return;
  detail::ops(node.kind()).collect(node.payload(), out, &hook);
}

std::size_t child_count(const Expression& node) {
  if (!node.payload()) return 0;
  return detail::ops(node.kind()).count(node.payload());
}

}  // namespace tarnwick
