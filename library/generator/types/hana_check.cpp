#include "generator/types/hana_check.h"

#include "expressions/nodes/data_type.h"
#include "expressions/walk.h"
#include "generator/types/hana_types.h"

namespace tarnwick {

namespace {

// The collect walk calls the hook for every data type it reaches, in slot
// order and before the expressions inside that type.
class HanaHook final : public DataTypeHook {
 public:
  explicit HanaHook(HanaTypeCheck& check) : check_(check) {}
  void check(const ast::DataType& type) override { check_hana_data_type(check_, type); }

 private:
  HanaTypeCheck& check_;
};

}  // namespace

void check_hana_data_type(HanaTypeCheck& check, const ast::DataType& type) {
  if (check.skip || check.first_error.has_value()) return;
  const auto* hana = type.get_if<ast::DataType::Hana>();
  if (hana == nullptr) return;
  Result<RemappedType> mapped = remap_named_type(hana->hana_type, check.target);
  if (!mapped.ok()) check.first_error = std::move(mapped).error();
}

void collect_children_checking_hana_types(const Expression& node, std::vector<const Expression*>& out,
                                          HanaTypeCheck& check) {
  HanaHook hook(check);
  collect_children_with_types(node, out, hook);
}

}  // namespace tarnwick
