// Collecting a node's children while checking its HANA data types.
//
// When SQL read as HANA is written for another dialect, every HANA-specific
// data type of the tree must have a lossless equivalent in the target. The
// portability check walks the tree with its own work stack; for each node it
// calls `collect_children_checking_hana_types`, which appends the node's
// children (as `collect_children` does) and tries `remap_named_type` on each
// data type that belongs to the node itself, keeping the first failure.
#pragma once

#include <optional>
#include <vector>

#include "dialect_type.h"
#include "error.h"

namespace tarnwick {

class Expression;
namespace ast {
struct DataType;
}

// The caller's check state for one node.
struct HanaTypeCheck {
  // While set, no data type is checked (collection goes on). The caller sets
  // it for a node whose types it has already judged.
  bool skip = false;
  // The first failure; while it holds an error no further type is checked.
  // The caller empties it before each node.
  std::optional<Error> first_error;
  // The write dialect.
  DialectType target = DialectType::Generic;
};

// Checks one data type: when `skip` is clear, no error is stored and the
// type is of the `Hana` family, tries `remap_named_type` for the target and
// stores its error on failure (a successful replacement is dropped). Does
// not look into nested types.
void check_hana_data_type(HanaTypeCheck& check, const ast::DataType& type);

// Appends a reference to every direct child of `node`, in slot order, and
// checks every data type the node holds (its data-type fields and the types
// nested in them), each before the children inside it. The node is not
// changed; the outcome is in `check.first_error`.
void collect_children_checking_hana_types(const Expression& node, std::vector<const Expression*>& out,
                                          HanaTypeCheck& check);

}  // namespace tarnwick
