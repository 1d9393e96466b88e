// The function registry: the process-wide name tables on which the call
// parser decides how a function call is read.
//
// Every table is a constant array compiled into the library; the lookup
// structures are built from them once, on first use (function-local statics,
// so the first build is race-free), and are read-only afterwards. Lookups
// compare names byte for byte (callers upper-case first) and allocate
// nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tarnwick {

// How the call parser treats a registry name.
enum class TypedFunctionCategory : std::uint8_t {
  Aggregate = 0,    // COUNT_IF has its own form, every other name its dispatch group
  Unary = 1,        // a typed one-argument function
  Binary = 2,       // a typed two-argument function
  Conditional = 3,  // IF
  TypedCast = 4,    // TRY_CAST
  Special = 5,      // a form of its own, else its dispatch group
};

// One registry row: the canonical name, its alternative spellings (upper case,
// separated by single spaces; empty when none) and its category.
struct TypedFunctionSpec {
  std::string_view name;
  std::string_view aliases;
  TypedFunctionCategory category;
};

// The typed dispatch group of a registry name.
enum class TypedDispatchGroup : std::uint8_t { Aggregate = 0, Window = 1, SqlJson = 2, Translate = 3 };

// Every registry row, in table order.
std::span<const TypedFunctionSpec> function_specs();

// The row of a canonical name (exact, case-sensitive), or null.
const TypedFunctionSpec* lookup_function_spec(std::string_view canonical_name);

// The canonical name an alias belongs to, or none when `upper_name` is no alias.
std::optional<std::string_view> typed_function_alias_target(std::string_view upper_name);

// The typed dispatch group of a canonical name, or none.
std::optional<TypedDispatchGroup> typed_dispatch_group(std::string_view canonical_name);

// The call parser's own dispatch group (0 to 11) of an upper-case name, or none.
std::optional<std::uint8_t> parser_dispatch_group(std::string_view upper_name);

// What the call parser needs of an upper-case call name, found by one lookup:
// its canonical name (the alias target, or the name itself) and, of that
// canonical name, the registry row, the typed dispatch group and the call
// parser's own dispatch group. Equal to resolving the alias first and then
// asking lookup_function_spec, typed_dispatch_group and
// parser_dispatch_group about the canonical name.
struct CallNameFacts {
  std::string_view canonical;
  const TypedFunctionSpec* spec = nullptr;
  std::optional<TypedDispatchGroup> typed_group;
  std::optional<std::uint8_t> parser_group;
};
CallNameFacts call_name_facts(std::string_view upper_name);

// Whether an upper-case name is one of the general aggregate names.
bool is_aggregate_function_name(std::string_view upper_name);

}  // namespace tarnwick
