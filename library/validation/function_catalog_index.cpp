/*
 * Checks a catalogue entry by entry and stores its signatures for one dialect, then answers
 * lookups from that store. Building stops at the first fault and returns its text instead of an
 * index. Each signature goes into two maps, one keyed by the lower-cased name and one by the name
 * as written, and the name case recorded beside them decides at lookup which map is read.
 */
#include "validation/function_catalog_index.h"

#include <algorithm>
#include <utility>

#include "unicode_case.h"

namespace tarnwick {
namespace {

// Unicode white space, as far as names are trimmed of it.
bool is_blank_name(std::string_view name) {
  // Steps through the name one white-space character at a time, by one, two or three bytes, and
  // stops at the first thing that is not one. An empty name never enters the loop and so counts as
  // blank.
  std::size_t i = 0;
  while (i < name.size()) {
    const unsigned char c = static_cast<unsigned char>(name[i]);
    if (c == ' ' || (c >= '\t' && c <= '\r')) {
      ++i;
    } else if (name.substr(i, 2) == "\xc2\xa0" || name.substr(i, 2) == "\xc2\x85") {
      i += 2;
    } else if (name.substr(i, 3) == "\xe3\x80\x80" || name.substr(i, 3) == "\xe2\x80\xa8" ||
               name.substr(i, 3) == "\xe2\x80\xa9" || name.substr(i, 3) == "\xe2\x80\xaf" ||
               name.substr(i, 3) == "\xe2\x81\x9f" || name.substr(i, 3) == "\xe1\x9a\x80" ||
               (name.substr(i, 2) == "\xe2\x80" && i + 2 < name.size() &&
                static_cast<unsigned char>(name[i + 2]) <= 0x8a)) {
      i += 3;
    } else {
      return false;
    }
  }
  return true;
}

// Keeps the order of first appearance; a signature equal to one already listed is dropped, so
// arity messages do not repeat it.
void add_unique(std::vector<FunctionSignature>& list, const FunctionSignature& signature) {
  if (std::find(list.begin(), list.end(), signature) == list.end()) list.push_back(signature);
}

}  // namespace

std::variant<FunctionCatalogIndex, std::string> FunctionCatalogIndex::build(const FunctionCatalog& catalog,
                                                                            DialectType dialect) {
  FunctionCatalogIndex index;
  index.set_dialect_name_case(dialect, catalog.name_case);
  PerDialect& maps = index.dialects_[static_cast<std::size_t>(dialect)];
  std::unordered_map<std::string, NameCase> seen;
  for (const FunctionSpec& spec : catalog.functions) {
    if (is_blank_name(spec.name) || spec.signatures.empty()) {
      return std::string("Catalog functions require a nonempty name and signatures");
    }
    for (const FunctionSignature& s : spec.signatures) {
      // No maximum means no upper bound. A range of 2 to 1 is refused, while 2 to 2 is a fixed
      // count and passes.
      if (s.max_arity && *s.max_arity < s.min_arity) return "Invalid arity range for '" + spec.name + "'";
    }
    const NameCase name_case = spec.name_case.value_or(catalog.name_case);
    std::string lower = unicode_lower(spec.name);
    // emplace leaves an existing entry alone, so `it` shows the case the name was first given.
    // Entries `Foo` and `foo` with the same case merge their signatures under `foo`; with
    // different cases the build fails.
    const auto [it, added] = seen.emplace(lower, name_case);
    if (!added && it->second != name_case) return "Conflicting nameCase for '" + spec.name + "'";
    maps.name_cases.insert_or_assign(lower, name_case);
    for (const FunctionSignature& s : spec.signatures) {
      add_unique(maps.by_lower[lower], s);
      add_unique(maps.by_exact[spec.name], s);
    }
  }
  return index;
}

const std::vector<FunctionSignature>* FunctionCatalogIndex::signatures_for(DialectType dialect,
                                                                           std::string_view exact,
                                                                           std::string_view lower) const {
  const PerDialect& maps = dialects_[static_cast<std::size_t>(dialect)];
  // The function's own case wins, then the dialect's default, then case-insensitive matching.
  NameCase name_case = NameCase::Insensitive;
  if (const auto it = maps.name_cases.find(lower); it != maps.name_cases.end()) {
    name_case = it->second;
  } else if (maps.default_case) {
    name_case = *maps.default_case;
  }
  const Signatures& chosen = name_case == NameCase::Sensitive ? maps.by_exact : maps.by_lower;
  const auto found = chosen.find(name_case == NameCase::Sensitive ? exact : lower);
  // The pointer leads into the index itself, so it must not outlive the index.
  return found == chosen.end() ? nullptr : &found->second;
}

}  // namespace tarnwick
