// The per-kind child operations over every node kind, on fixtures with every
// field populated: walk, collect, take, put-back, count, copy and equality
// must agree with each other and with the catalogue's field lists.

#include <gtest/gtest.h>

#include <cstddef>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/walk.h"
#include "fixture.h"

namespace tw_test {
namespace {

using tarnwick::child_count;
using tarnwick::ChildVisitor;
using tarnwick::collect_children;
using tarnwick::collect_children_mut;
using tarnwick::collect_children_with_types;
using tarnwick::DataTypeHook;
using tarnwick::kKindCount;
using tarnwick::restore_children;
using tarnwick::take_children;
using tarnwick::walk_child_paths;

// The path is a copy, because the walk goes on changing the one it passes in. The child is a
// pointer into the walked node, so it shows which slot was visited but is only good while that
// node lives.
struct Visit {
  Path path;
  const Expression* child;
};

struct Recorder : ChildVisitor {
  std::vector<Visit> visits;
  void visit(const Path& path, const Expression& child) override { visits.push_back({path, &child}); }
};

// Only the number of calls matters: a count above zero marks the kind as one whose walk reaches a
// data type.
struct CountingHook : DataTypeHook {
  std::size_t calls = 0;
  void check(const tarnwick::ast::DataType&) override { ++calls; }
};

// Labels let children be compared across different nodes, such as a copy and its original, where
// the addresses must differ.
std::vector<std::string> labels(const std::vector<const Expression*>& ptrs) {
  std::vector<std::string> out;
  for (const Expression* e : ptrs) out.push_back(label_of(*e));
  return out;
}

std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
  return out;
}

// Checks one fixture; appends a message for each disagreement.
class FixtureChecker {
 public:
  FixtureChecker(Kind kind, unsigned seed, FillMode mode, unsigned radix)
      : kind_(kind), seed_(seed), mode_(mode), radix_(radix) {}

  // Runs the read-only operations first, then copy and move, and the destructive take last, ending
  // with a restore that must rebuild the node. The two output counts tell the caller whether this
  // fixture had visits and data types.
  void check(std::vector<std::string>& failures, std::size_t& visits_out, std::size_t& type_calls_out) {
    FixtureInfo info;
    Expression node = build_fixture(kind_, seed_, mode_, &info, radix_);
    // Kept as the reference for the move and restore checks, since the node itself is emptied
    // further down.
    const Expression original = node;
    // Must be set before the first call of expect, which writes through this pointer.
    fail_ = &failures;

    // Walk, with a caller's path in front.
    Recorder rec;
    // Starting from a non-empty path shows that the walk appends to what the caller passed and
    // removes only its own segments.
    Path path{PathSegment::field("caller")};
    walk_child_paths(node, path, rec);
    expect(path.size() == 1 && path[0] == PathSegment::field("caller"),
           "walk did not restore the caller's path");
    std::vector<const Expression*> walked;
    for (const Visit& v : rec.visits) {
      walked.push_back(v.child);
      if (v.path.empty() || !(v.path[0] == PathSegment::field("caller"))) {
        expect(false, "visit path does not start with the caller's path");
        // Without this skip, an empty path would make the begin() + 1 below step past the end.
        continue;
      }
      // resolve_path starts at the node itself, so the caller's segment is dropped first.
      Path rel(v.path.begin() + 1, v.path.end());
      const Expression* target = resolve_path(node, rel);
      // Compares addresses, not contents: the path must lead to the very slot that was visited,
      // not to an equal child elsewhere.
      expect(target == v.child, "path " + path_text(rel) + " does not lead to the visited child");
    }
    visits_out = walked.size();
    // Saved as text now, because the walked pointers refer to slots that are emptied by the take
    // below.
    const std::vector<std::string> walk_labels = labels(walked);

    // The walk visits exactly the leaves placed at walked positions, in
    // declaration order, and none placed under a field it passes over.
    expect(walk_labels == info.walked_labels,
           "walk order [" + join(walk_labels) + "] != declaration order [" + join(info.walked_labels) + "]");

    // Collect (plain, mutable, with the data-type hook) and count agree.
    std::vector<const Expression*> collected;
    collect_children(node, collected);
    // Both lists hold addresses, so this demands the same slots in the same order.
    expect(collected == walked, "collect_children differs from the walk");
    std::vector<Expression*> collected_mut;
    collect_children_mut(node, collected_mut);
    expect(std::vector<const Expression*>(collected_mut.begin(), collected_mut.end()) == walked,
           "collect_children_mut differs from the walk");
    CountingHook hook;
    // The null entry stands for earlier content of the list; collecting must append after it,
    // hence the size of walked plus one below.
    std::vector<const Expression*> with_types{nullptr};
    collect_children_with_types(node, with_types, hook);
    expect(with_types.size() == walked.size() + 1 && with_types[0] == nullptr &&
               std::vector<const Expression*>(with_types.begin() + 1, with_types.end()) == walked,
           "collect_children_with_types differs from the walk or dropped earlier entries");
    type_calls_out = hook.calls;
    expect(child_count(node) == walked.size(), "child_count differs from the number of visits");

    // Copy and move.
    Expression copy = node;
    expect(copy == node, "copy != original");
    std::vector<const Expression*> copy_children;
    collect_children(copy, copy_children);
    expect(labels(copy_children) == walk_labels, "copy has other children");
    for (std::size_t i = 0; i < copy_children.size() && i < walked.size(); ++i) {
      // Equal labels alone would also pass for a shallow copy, so the addresses are compared as
      // well.
      if (copy_children[i] == walked[i]) {
        expect(false, "copy shares a child with the original");
        break;
      }
    }
    Expression moved = std::move(copy);
    // The moved-from node is looked at on purpose: a move leaves it null.
    expect(moved == original && copy.is_null(),  // NOLINT(bugprone-use-after-move)
           "move did not transfer the node");

    // Take: entries already in the list stay in front.
    std::vector<Expression> taken;
    // A marker at index 0 shows that take appends. It also shifts the taken children by one, which
    // the loop below and the later restore both account for.
    taken.push_back(leaf("front"));
    take_children(node, taken);
    expect(!taken.empty() && label_of(taken[0]) == "front", "take disturbed earlier entries of the list");
    std::vector<std::string> taken_labels;
    for (std::size_t i = 1; i < taken.size(); ++i) taken_labels.push_back(label_of(taken[i]));
    expect(taken_labels == walk_labels,
           "take order [" + join(taken_labels) + "] != walk order [" + join(walk_labels) + "]");
    // A node without visited children loses nothing in a take and rightly stays equal to the
    // original.
    if (!walked.empty()) expect(!(node == original), "a node with its children taken compares equal");

    // Every slot now holds Null, at the same paths.
    Recorder after;
    // This walk starts from an empty path, so the recorded paths of the first walk lose their
    // leading segment before they are compared.
    Path empty;
    walk_child_paths(node, empty, after);
    expect(after.visits.size() == rec.visits.size(), "slots changed in number after take");
    for (std::size_t i = 0; i < after.visits.size() && i < rec.visits.size(); ++i) {
      Path rel(rec.visits[i].path.begin() + 1, rec.visits[i].path.end());
      expect(after.visits[i].path == rel, "slot path changed after take: " + path_text(rel));
      expect(after.visits[i].child->is_null(), "slot not Null after take: " + path_text(rel));
    }
    // Taking leaves the slots in place, so a repeated take must give as many entries as before,
    // all of them Null.
    std::vector<Expression> second;
    take_children(node, second);
    bool all_null = second.size() == walked.size();
    for (const Expression& e : second) all_null = all_null && e.is_null();
    expect(all_null, "a second take did not give one Null per slot");

    // Put back what was taken: the node equals the original again.
    std::size_t filled = restore_children(node, taken, 1);
    // Restoring began at index 1 to pass over the marker, and the returned count must cover every
    // slot.
    expect(filled == walked.size(),
           "restore filled " + std::to_string(filled) + " of " + std::to_string(walked.size()) + " slots");
    // Full equality also shows that take and restore left the fields that are not children
    // unchanged.
    expect(node == original, "take then restore does not give the original node");
  }

 private:
  // Records a failure and lets the checks go on, so one fixture can add several messages. Kind,
  // seed and mode are included to tell which fixture failed.
  void expect(bool ok, const std::string& what) {
    if (ok) return;
    std::ostringstream msg;
    msg << tarnwick::kind_name(kind_) << " (" << static_cast<int>(kind_) << "), seed " << seed_ << ", mode "
        << static_cast<int>(mode_) << ": " << what;
    fail_->push_back(msg.str());
  }

  Kind kind_;
  unsigned seed_;
  FillMode mode_;
  unsigned radix_;
  // Points to the caller's list, is not owned, and is null until check sets it.
  std::vector<std::string>* fail_ = nullptr;
};

// Prints at most 40 messages: 45 failures give 40 lines and "... and 5 more".
std::string report(const std::vector<std::string>& failures) {
  std::string out;
  for (std::size_t i = 0; i < failures.size() && i < 40; ++i) out += failures[i] + "\n";
  if (failures.size() > 40) out += "... and " + std::to_string(failures.size() - 40) + " more\n";
  return out;
}

// The 38 kinds that never give a visit, whatever their contents.
const std::set<int> kKindsWithoutVisits = {1,   2,   3,   4,   5,   102, 149, 150, 151, 152, 218, 246, 249,
                                           289, 359, 360, 363, 393, 395, 398, 399, 403, 404, 406, 421, 426,
                                           451, 472, 473, 490, 520, 569, 578, 625, 646, 661, 663, 823};

// The 29 kinds whose walk reaches a data type.
const std::set<int> kKindsWithDataTypes = {0,   9,   31,  111, 183, 184, 338, 339, 342, 343,
                                           344, 356, 358, 377, 380, 383, 390, 407, 408, 409,
                                           410, 411, 417, 423, 452, 461, 800, 810, 815};

// Results of one run over all kinds. A kind enters a set as soon as one of its fixtures gives a
// visit or reaches a data type.
struct Survey {
  std::vector<std::string> failures;
  std::set<int> visiting_kinds;
  std::set<int> data_type_kinds;
  std::size_t fixtures = 0;
};

Survey survey(FillMode mode) {
  Survey s;
  for (std::size_t k = 0; k < kKindCount; ++k) {
    Kind kind = static_cast<Kind>(k);
    // Every pair of an outer variant alternative and one nested in it.
    FixtureInfo first;
    // Built only for its info: the number of alternatives found here sets the radix for the real
    // fixtures.
    build_fixture(kind, 0, mode, &first);
    // Rich fixtures do not depend on the seed.
    const unsigned radix = mode == FillMode::Rich ? 1 : static_cast<unsigned>(first.max_alternatives);
    std::size_t below = 1;
    // The bound is read again on each pass and can grow while the loop runs. With radix 3 it
    // starts at 3 seeds; if one of those reports 2 nested alternatives, below becomes 2 and the
    // loop goes on through seed 5. In Rich mode both factors stay 1, so only seed 0 runs.
    for (unsigned seed = 0; seed < radix * below; ++seed) {
      FixtureInfo probe;
      build_fixture(kind, seed, mode, &probe, radix);
      if (mode != FillMode::Rich) below = std::max(below, probe.max_alternatives_below);
      std::size_t visits = 0, type_calls = 0;
      // The checker gets the same seed, mode and radix as the probe, so that it builds the fixture
      // the probe described.
      FixtureChecker(kind, seed, mode, radix).check(s.failures, visits, type_calls);
      if (visits > 0) s.visiting_kinds.insert(static_cast<int>(k));
      if (type_calls > 0) s.data_type_kinds.insert(static_cast<int>(k));
      ++s.fixtures;
    }
  }
  return s;
}

// A plus marks a kind that was found but not expected, a minus one that was expected but not
// found. Got {1, 2} against want {2, 3} lists kind 1 with a plus and kind 3 with a minus.
std::string set_diff(const std::set<int>& got, const std::set<int>& want) {
  std::string out;
  for (int k : got)
    if (!want.count(k))
      out += " +" + std::string(tarnwick::kind_name(static_cast<Kind>(k))) + "(" + std::to_string(k) + ")";
  for (int k : want)
    if (!got.count(k))
      out += " -" + std::string(tarnwick::kind_name(static_cast<Kind>(k))) + "(" + std::to_string(k) + ")";
  return out;
}

TEST(ChildOps, EveryKindFullyPopulatedOverAllVariantAlternatives) {
  Survey s = survey(FillMode::Full);
  EXPECT_TRUE(s.failures.empty()) << report(s.failures);
  // More fixtures than kinds means that at least one kind was built with several seeds.
  EXPECT_GT(s.fixtures, kKindCount);
  std::cout << "[ survey   ] " << s.fixtures << " fixtures\n";

  // The complement of the visiting kinds: those for which no seed gave a single visit. A kind that
  // gains or loses its visited children changes this set, and the list above must then change with
  // it.
  std::set<int> silent;
  for (std::size_t k = 0; k < kKindCount; ++k)
    if (!s.visiting_kinds.count(static_cast<int>(k))) silent.insert(static_cast<int>(k));
  EXPECT_EQ(silent, kKindsWithoutVisits)
      << "kinds without visits differ:" << set_diff(silent, kKindsWithoutVisits);
  EXPECT_EQ(s.data_type_kinds, kKindsWithDataTypes)
      << "kinds whose walk reaches a data type differ:" << set_diff(s.data_type_kinds, kKindsWithDataTypes);
}

TEST(ChildOps, EveryKindWithChildBearingAlternatives) {
  Survey s = survey(FillMode::Rich);
  EXPECT_TRUE(s.failures.empty()) << report(s.failures);
}

// Only the agreement of the operations is checked here, not the two kind sets, since absent
// optionals and empty lists can leave a kind without visits that has them when full.
TEST(ChildOps, EveryKindWithAbsentOptionalsAndEmptyLists) {
  Survey s = survey(FillMode::Sparse);
  EXPECT_TRUE(s.failures.empty()) << report(s.failures);
}

}  // namespace
}  // namespace tw_test
