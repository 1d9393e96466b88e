// The dialect registry: every dialect's shared, once-built settings. (A
// dialect's own rewrites are rows of the pass registry, passes/registry.h,
// which the layers above the parser fill.)
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>

#include "dialect_type.h"
#include "error.h"
#include "guard.h"
#include "tokens/tokenizer.h"

namespace tarnwick {

struct TokenizerSettings;
struct DialectSettings;
class Expression;

// Builds the settings for one statement (athena only: its identifier quote
// depends on the statement kind).
using StatementSettingsChooser = DialectSettings (*)(const Expression&);

// A usable dialect. Copies share the two settings records; both records are
// immutable once built.
struct Dialect {
  std::shared_ptr<const TokenizerSettings> tokenizer_settings;
  std::shared_ptr<const DialectSettings> settings;
  DialectType dialect_type = DialectType::Generic;
  // Present only for athena (attached by `lookup_dialect`).
  StatementSettingsChooser settings_for_statement = nullptr;
};

// The dialect of a type. Cannot fail; the first call for a dialect builds its
// settings, every later call shares them.
Dialect dialect_for_type(DialectType type);

// Whether the settings of `write` hold `field` where those of `read` do not
// (two dialects apart): a pair whose target needs a form its source never
// writes.
bool settings_field_gained(DialectType read, DialectType write, bool DialectSettings::*field);

// The limits an entry checks when the caller gives none: the dialect row's.
ComplexityGuardOptions default_guard_options(DialectType type);

// The per-statement settings chooser of a dialect (athena's), or null; a
// name lookup attaches it to the dialect it gives.
StatementSettingsChooser statement_settings_chooser(DialectType type);

// Name -> dialect type: ASCII case-insensitive, the 36 names plus the
// accepted aliases; the empty name is generic. Any other name gives a
// `Parse` error at position 0 with "Unknown dialect: {name}" (the name
// written through `message_text`).
Result<DialectType> parse_dialect_name(std::string_view name);

// Name -> usable dialect, or none for a name no dialect answers to.
std::optional<Dialect> lookup_dialect(std::string_view name);

// Tokenizing under a dialect's tokenizer settings (see tokens/tokenizer.h).
Result<SourceTokens> tokenize_source(const Dialect& dialect, SharedText source,
                                     std::optional<std::uint64_t> token_budget = std::nullopt);
Result<std::vector<Token>> tokenize_sql(const Dialect& dialect, std::string_view sql);

}  // namespace tarnwick
