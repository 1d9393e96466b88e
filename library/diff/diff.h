// The difference of two expression trees as an edit script: which nodes of
// the source were removed, which nodes of the target were inserted, and which
// matched pairs were moved, updated or kept.
//
// Nodes are matched in two stages, leaves first by the similarity of their
// SQL texts, then inner nodes by the share of their leaves that matched (and
// their text similarity where that share is small). Edits follow from the
// matching: unmatched nodes, then one edit per matched pair in source order.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"

namespace tarnwick {

struct DiffOptions {
  // The least text similarity of an inner pair accepted on the weaker
  // leaf-share rule.
  double inner_text_threshold = 0.6;
  // The least text similarity of a leaf pair, and the least leaf share of an
  // inner pair whose two sides both have five leaves or more.
  double match_threshold = 0.6;
  // The dialect node texts are written for; none is the generator's default.
  std::optional<DialectType> dialect;
};

enum class DiffEditKind : std::uint8_t { Insert, Remove, Move, Update, Keep };

// One edit; it owns copies of its nodes (with their subtrees). An insert has
// only `target`, a remove only `source` (the other side is `Null`).
struct DiffEdit {
  DiffEditKind kind = DiffEditKind::Keep;
  Expression source;
  Expression target;

  // The node the edit is about: the removed source node, else the target node.
  const Expression& expression() const { return kind == DiffEditKind::Remove ? source : target; }
};

// An edit naming its nodes where the difference holds them, valid only while
// the visitor of `view_diff_edits` runs; a remove has no `target`, an insert
// no `source`. A node of one edit may lie inside the node of another.
struct DiffEditView {
  DiffEditKind kind = DiffEditKind::Keep;
  const Expression* source = nullptr;
  const Expression* target = nullptr;
};

// "insert", "remove", "move", "update" or "keep".
std::string_view diff_edit_kind_text(DiffEditKind kind);

// The edits that turn `source` into `target`: removes in source pre-order,
// inserts in target pre-order, then the pair edits by source index. With
// `delta_only` no keep edits are given. Never fails.
std::vector<DiffEdit> diff_with_options(const Expression& source, const Expression& target, bool delta_only,
                                        const DiffOptions& options);

// The edits of `diff_with_options`, handed to `visit` all at once without
// copying their nodes: a node written once serves every edit that holds it.
void view_diff_edits(const Expression& source, const Expression& target, bool delta_only,
                     const DiffOptions& options,
                     const std::function<void(const std::vector<DiffEditView>&)>& visit);

// The Sørensen–Dice coefficient of the character bigrams of two texts; texts
// shorter than two bytes score 1.0 when equal, else 0.0.
double text_similarity(std::string_view a, std::string_view b);

}  // namespace tarnwick
