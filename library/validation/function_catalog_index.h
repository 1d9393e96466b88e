// The caller's function catalogue prepared for one validation: which
// argument-count signatures a called function has in the dialect, found by
// its exact name or its lower-case name as each function's name case says.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include "dialect_type.h"
#include "schema/function_catalog.h"
#include "text.h"

namespace tarnwick {

class FunctionCatalogIndex {
 public:
  // The catalogue's functions for `dialect`, or the text of the first fault
  // found: an entry without a name or signatures, a maximum arity below the
  // minimum, or one name given both name cases.
  static std::variant<FunctionCatalogIndex, std::string> build(const FunctionCatalog& catalog,
                                                               DialectType dialect);

  // Sets the default name case of `dialect`, replacing an earlier value.
  void set_dialect_name_case(DialectType dialect, NameCase name_case) {
    dialects_[static_cast<std::size_t>(dialect)].default_case = name_case;
  }

  // The signatures of a called function (`exact`: the name's last segment
  // as written; `lower`: its canonical lower-case name), or null for a
  // function the catalogue does not list.
  const std::vector<FunctionSignature>* signatures_for(DialectType dialect, std::string_view exact,
                                                       std::string_view lower) const;

 private:
  // Names looked up as views, without making a string per call.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  template <class T>
  using NameMap = std::unordered_map<std::string, T, NameHash, std::equal_to<>>;
  using Signatures = NameMap<std::vector<FunctionSignature>>;
  struct PerDialect {
    std::optional<NameCase> default_case;
    NameMap<NameCase> name_cases;
    Signatures by_lower;
    Signatures by_exact;
  };
  std::vector<PerDialect> dialects_ = std::vector<PerDialect>(kDialectCount);
};

using SharedFunctionCatalog = std::shared_ptr<const FunctionCatalogIndex>;

// A copy of the value paired with the first of `names` equal to `name`
// under ASCII case folding, or nothing (also for a name past the end of
// `values`).
template <class T>
std::optional<T> value_for_name(std::string_view name, const std::vector<std::string>& names,
                                const std::vector<T>& values) {
  for (std::size_t i = 0; i < names.size(); ++i) {
    if (!word_equal(names[i], name)) continue;
    if (i < values.size()) return values[i];
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace tarnwick
