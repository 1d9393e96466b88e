// The shape of a set operation: both operands give the same number of
// columns, and the columns that meet have compatible classes.
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/queries.h"
#include "scope/output_columns.h"
#include "validation/type_checks.h"

namespace tarnwick {

namespace {

ValueTypeClass class_at(const std::vector<ValueTypeClass>& classes, const std::optional<std::size_t>& index) {
  return index && *index < classes.size() ? classes[*index] : ValueTypeClass::Unknown;
}

}  // namespace

void check_set_operation_shapes(const Expression& node, const ast::Union& operation, std::string_view label,
                                const TypeCheckContext& context, Diagnostics& out) {
  const auto left = query_output_classes(operation.left, context.dialect);
  if (!left) return;
  const auto right = query_output_classes(operation.right, context.dialect);
  if (!right) return;
  const CodeChoice shape_code = by_strict(context.strict, "E216", "W214");
  // Operands matched by column name pair the columns the alignment gives;
  // a query whose names cannot be aligned is reported with the reason.
  const SetOperationColumns aligned = set_operation_output_columns(node, context.dialect);
  if (aligned.error) {
    if (aligned.error->kind != SetOperationColumnsErrorKind::Indeterminate)
      add_diagnostic(out, aligned.error->display(), shape_code);
    return;
  }
  std::vector<std::pair<ValueTypeClass, ValueTypeClass>> pairs;
  if (aligned.aligned) {
    for (const AlignedOutputColumn& column : aligned.columns)
      pairs.emplace_back(class_at(*left, column.left_index), class_at(*right, column.right_index));
  } else {
    if (left->size() != right->size()) {
      add_diagnostic(out,
                     std::string(label) + " operands return different column counts: left " +
                         std::to_string(left->size()) + ", right " + std::to_string(right->size()),
                     shape_code);
      return;
    }
    for (std::size_t i = 0; i < left->size(); ++i) pairs.emplace_back((*left)[i], (*right)[i]);
  }
  for (std::size_t i = 0; i < pairs.size(); ++i) {
    const auto [l, r] = pairs[i];
    if (classes_compatible(l, r)) continue;
    add_diagnostic(out,
                   std::string(label) + " column " + std::to_string(i + 1) + " has incompatible types: " +
                       std::string(class_name(l)) + " vs " + std::string(class_name(r)),
                   by_strict(context.strict, "E215", "W214"));
  }
}

}  // namespace tarnwick
