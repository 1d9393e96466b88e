// Test fixtures for the node catalogue: a generic builder that fills every
// field of any kind's payload record, and a path resolver that follows a
// child path through the records' field lists, independently of the child
// walk.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/expression.h"
#include "expressions/walk.h"

namespace tw_test {

using tarnwick::Expression;
using tarnwick::Kind;
using tarnwick::Path;
using tarnwick::PathSegment;

enum class FillMode {
  // Every optional present, every list with two elements, variants chosen
  // by the seed (so that several seeds go through all alternatives).
  Full,
  // Every optional absent, every list empty; variants chosen by the seed.
  Sparse,
  // As Full, but each variant holds an alternative that has child
  // expressions where one exists, and each data type is a struct (whose
  // fields carry option expressions): every slot of the kind gives visits.
  Rich,
  // As Sparse, but every flag holds the value its write rule leaves out
  // (true under omit_true, false otherwise): the plain data of the node
  // keeps only the keys that are always written.
  Omitted,
};

struct FixtureInfo {
  // Labels of the leaf expressions placed at positions the child walk must
  // visit, in declaration (fill) order; and of those placed under a field
  // the walk passes over.
  std::vector<std::string> walked_labels;
  std::vector<std::string> unwalked_labels;
  // The field path of each walked label, in the same order: the names of
  // the fields from the node's record down to the leaf, joined by dots
  // (list indexes and positional members add none).
  std::vector<std::string> walked_paths;
  // The largest number of alternatives of the variants met while filling,
  // at the outermost variant level (variants not inside another variant)
  // and at the level below.
  std::size_t max_alternatives = 1;
  std::size_t max_alternatives_below = 1;
};

// A small distinct leaf: an `Identifier` node named `label`.
Expression leaf(std::string label);
// The name of an `Identifier` leaf; "<null>" for `Null`; else the kind name.
std::string label_of(const Expression& e);

// A node of kind `k` with its payload filled as `mode` says. Leaves are
// labelled "e1", "e2", ... in declaration order.
//
// Variant choice (Full and Sparse): with a radix, an outermost variant
// takes alternative (seed % radix) % n, a variant inside it
// (seed / radix) % n; deeper ones, and every variant without a radix, take
// (seed + nesting of the same variant) % n. With radix = max_alternatives of
// the kind, the seeds 0 .. max_alternatives * max_alternatives_below - 1
// take every pair of an outer alternative and an alternative nested in it.
Expression build_fixture(Kind k, unsigned seed, FillMode mode, FixtureInfo* info = nullptr,
                         unsigned radix = 0);

// Follows `path` from `node` through the fields of its payload record (a
// field name selects a named field, an index selects a list element, a pair
// or triple member, or an unnamed value of a variant alternative; a variant
// itself adds no step). Returns the expression the path leads to, or
// nullptr when the path does not lead to an expression.
const Expression* resolve_path(const Expression& node, const Path& path);

// Where the data type at address `type` sits in `node`'s payload: its path
// (field names and indexes as the walk spells them) and whether it is nested
// inside another data type. None when `node` does not hold it.
struct DataTypeLocation {
  Path path;
  bool nested = false;
};
std::optional<DataTypeLocation> locate_data_type(const Expression& node, const void* type);

// Renders a path compactly for messages: "from.expressions.0".
std::string path_text(const Path& path);

// Kind by its CamelCase name.
std::optional<Kind> kind_by_name(std::string_view name);

}  // namespace tw_test
