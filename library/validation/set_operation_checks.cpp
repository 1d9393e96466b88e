// The shape of a set operation: both operands give the same number of
// columns, and the columns that meet have compatible classes.
#include <string>

#include "expressions/nodes/queries.h"
#include "validation/type_checks.h"

namespace tarnwick {

void check_set_operation_shapes(const ast::Union& operation, std::string_view label,
                                const TypeCheckContext& context, Diagnostics& out) {
  const auto left = query_output_classes(operation.left, context.dialect);
  if (!left) return;
  const auto right = query_output_classes(operation.right, context.dialect);
  if (!right) return;
  // Operands matched by column name are not paired by position.
  if (operation.by_name || operation.corresponding) return;
  const CodeChoice count_code = by_strict(context.strict, "E216", "W214");
  if (left->size() != right->size()) {
    add_diagnostic(out,
                   std::string(label) + " operands return different column counts: left " +
                       std::to_string(left->size()) + ", right " + std::to_string(right->size()),
                   count_code);
    return;
  }
  for (std::size_t i = 0; i < left->size(); ++i) {
    if (classes_compatible((*left)[i], (*right)[i])) continue;
    add_diagnostic(out,
                   std::string(label) + " column " + std::to_string(i + 1) + " has incompatible types: " +
                       std::string(class_name((*left)[i])) + " vs " + std::string(class_name((*right)[i])),
                   by_strict(context.strict, "E215", "W214"));
  }
}

}  // namespace tarnwick
