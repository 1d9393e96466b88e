// The per-kind operations over a node's direct children.
//
// All of them follow one order, the declaration order of the catalogue:
//  - walk_child_paths hands every direct child, with the path of field names
//    and list indexes that leads to it, to a visitor;
//  - take_children moves the children out (leaving `Null` in each slot) and
//    restore_children puts replacements back into the same slots;
//  - collect_children hands out references to them; one variant also checks
//    every data type of the node on the way.
// "Direct children" include the expressions inside the node's nested records
// and data types; the children of those expressions are not visited.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

namespace ast {
struct DataType;
}

// One step of a child path: a field name, or a list index / position.
struct PathSegment {
  std::string_view name;  // empty data() for an index
  std::size_t index = 0;

  static PathSegment field(std::string_view n) { return PathSegment{n, 0}; }
  static PathSegment at(std::size_t i) { return PathSegment{{}, i}; }
  bool is_index() const { return name.data() == nullptr; }
  bool operator==(const PathSegment& o) const {
    return is_index() == o.is_index() && (is_index() ? index == o.index : name == o.name);
  }
};

using Path = std::vector<PathSegment>;

// Renders a path as text: field names joined by ".", an index as "[i]"
// (e.g. "joins[2].on").
std::string path_to_string(const Path& path);

class ChildVisitor {
 public:
  virtual void visit(const Path& path, const Expression& child) = 0;

 protected:
  ~ChildVisitor() = default;
};

// Visits every direct child of `node` with the path that leads to it (the
// caller's `path` first). `path` is restored before the call returns.
void walk_child_paths(const Expression& node, Path& path, ChildVisitor& visitor);

// Moves every direct child of `node` to the end of `out`, in slot order,
// leaving `Null` in each slot. Lists keep their lengths, present optional
// fields stay present.
void take_children(Expression& node, std::vector<Expression>& out);

// Puts values back into the slots of `node` in slot order, consuming
// `values[pos]`, `values[pos+1]`, ... Returns the number of slots filled; a
// caller checks that it matches what it expects (fewer values than slots
// leaves the remaining slots as they are).
std::size_t restore_children(Expression& node, std::vector<Expression>& values, std::size_t pos);

// Appends a reference to every direct child of `node`, in slot order.
void collect_children(const Expression& node, std::vector<const Expression*>& out);
void collect_children_mut(Expression& node, std::vector<Expression*>& out);

// A hook called on every data type of a node that the walk reaches (the
// node's own data-type fields and the data types nested in them), in slot
// order, before the data type's own children are collected.
class DataTypeHook {
 public:
  virtual void check(const ast::DataType& type) = 0;
  // Called once the data types nested in `type` have all been checked, so
  // that a hook can follow how deep the types nest.
  virtual void leave(const ast::DataType& type) { (void)type; }

 protected:
  ~DataTypeHook() = default;
};

// Like collect_children, calling `hook` on each data type on the way.
void collect_children_with_types(const Expression& node, std::vector<const Expression*>& out,
                                 DataTypeHook& hook);

// Number of direct children (slots present) of `node`.
std::size_t child_count(const Expression& node);

}  // namespace tarnwick
