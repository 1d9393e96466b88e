// The caller's catalogue of its own SQL functions, read from plain data
// next to its schema: each function with the argument counts it accepts and
// how its name is matched.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick {

enum class NameCase : std::uint8_t { Insensitive = 0, Sensitive = 1 };

struct FunctionSignature {
  std::uint64_t min_arity = 0;
  std::optional<std::uint64_t> max_arity;  // absent: no upper bound

  bool operator==(const FunctionSignature&) const = default;
};

struct FunctionSpec {
  std::string name;
  std::vector<FunctionSignature> signatures;
  std::optional<NameCase> name_case;  // absent: the catalogue's rule

  bool operator==(const FunctionSpec&) const = default;
};

struct FunctionCatalog {
  NameCase name_case = NameCase::Insensitive;
  std::vector<FunctionSpec> functions;

  bool operator==(const FunctionCatalog&) const = default;
};

}  // namespace tarnwick
