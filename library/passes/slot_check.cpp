#include "passes/slot_check.h"

#include <string>
#include <vector>

#include "expressions/walk.h"
#include "tree/visit.h"

namespace tarnwick {
namespace {

// Whether a path from a node to its child passes through a field of a
// record nested in the node: two field names at least ("joins[0].this",
// "from.expressions[0]", "where_clause.this").
bool through_nested_record(const Path& path) {
  std::size_t names = 0;
  for (const PathSegment& s : path) names += s.is_index() ? 0 : 1;
  return names >= 2;
}

class Counter final : public ChildVisitor {
 public:
  explicit Counter(EmptySlots& out) : out_(out) {}
  void at(const Expression& node) { node_ = &node; }
  void visit(const Path& path, const Expression& child) override {
    if (!child.is_null() || !through_nested_record(path)) return;
    // The rows of a VALUES list hold values, and NULL is one: a Null there
    // is the SQL NULL a rewrite may well write, not a slot it emptied.
    if (node_->is(Kind::Values)) return;
    if (out_.count++ == 0) out_.first = std::string(node_->kind_name()) + " " + path_to_string(path);
  }

 private:
  EmptySlots& out_;
  const Expression* node_ = nullptr;
};

}  // namespace

EmptySlots empty_nested_slots(const Expression& statement) {
  EmptySlots out;
  Counter counter(out);
  Path path;
  walk_tree(statement, [&](const Expression& node) {
    counter.at(node);
    walk_child_paths(node, path, counter);
    return WalkStep::Continue;
  });
  return out;
}

}  // namespace tarnwick
