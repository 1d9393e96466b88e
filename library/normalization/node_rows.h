// The routing rows of nodes by kind: each names the kind, the read and the
// write dialects (a set, and for the write side optionally a field of the
// target's normalization row that must be set), a test of the node and the
// rule it reaches. Each category keeps its rows in one table in its own
// file; `routing` merges the tables once into one sorted by kind, the rows
// of a kind in a fixed order of the tables.
#pragma once

#include <span>
#include <vector>

#include "dialect_set.h"
#include "expressions/expression.h"
#include "normalization/context.h"
#include "normalization/features.h"
#include "normalization/routing.h"

namespace tarnwick::norm {

// A test of the node the row looks at (the field lookup reads through a
// mutable reference; nothing is changed).
using NodeTest = bool (*)(Expression& node, const NormalizationContext& c);

struct NodeRow {
  Kind kind;
  DialectSet read = DialectSet::all();
  DialectSet write = DialectSet::all();
  // A flag of the target's row the write side needs too (none: the set
  // alone decides).
  bool NormalizationFeatures::*write_field = nullptr;
  // A flag of the source's row that the target's row lacks: a form of the
  // source's own that the target does not read (none: the sets decide).
  bool NormalizationFeatures::*source_only_field = nullptr;
  // A flag of the target's row that the source's row lacks: a form the
  // target reads otherwise than the source (none: the sets decide).
  bool NormalizationFeatures::*target_only_field = nullptr;
  NodeTest when = nullptr;
  Route route{};
  // Kinds that the facts of a tree hold wherever `when` holds (a node of
  // one of them below the row's node, or a kind the facts count for what
  // the row's node holds, as `kAggregatedTruthKind`): a tree whose facts hold none of
  // them holds no node the row changes (none: any tree may).
  const KindSet* needs = nullptr;

  // Whether the row may run for the pair, whatever the node.
  bool admits(const NormalizationContext& c) const {
    return c.from(read) && c.to(write) && (write_field == nullptr || target_row(c).*write_field) &&
           (source_only_field == nullptr ||
            (source_row(c).*source_only_field && !(target_row(c).*source_only_field))) &&
           (target_only_field == nullptr ||
            (target_row(c).*target_only_field && !(source_row(c).*target_only_field)));
  }
  bool holds(Expression& node, const NormalizationContext& c) const {
    return admits(c) && (when == nullptr || when(node, c));
  }
};

// The routes of the rows that admit the pair, in table order.
inline void add_admitted_routes(std::span<const NodeRow> rows, const NormalizationContext& c,
                                std::vector<Route>& out) {
  for (const NodeRow& row : rows) {
    if (row.admits(c)) out.push_back(row.route);
  }
}

}  // namespace tarnwick::norm
