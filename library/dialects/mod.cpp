// The dialect registry.
#include "dialects/mod.h"

#include <array>
#include <memory>
#include <shared_mutex>
#include <string>
#include <unordered_map>
#include <utility>

#include "dialects/settings_builders.h"
#include "message_text.h"
#include "text.h"

namespace tarnwick {
namespace {

// A dialect's two shared, immutable settings records.
struct DialectSettingsPair {
  std::shared_ptr<const TokenizerSettings> tokenizer;
  std::shared_ptr<const DialectSettings> settings;
};

// A built-in dialect's two records, made once and never freed.
struct BuiltinRecords {
  TokenizerSettings tokenizer;
  DialectSettings settings;
};

// A pointer to a record that lives until the process ends: it owns nothing,
// so copying it (every request, statement and generator copies a dialect)
// touches no count. A counted pointer would have every thread writing the
// one count beside the settings that all of them read.
template <class T>
std::shared_ptr<const T> immortal(const T& record) {
  return std::shared_ptr<const T>(std::shared_ptr<const T>(), &record);
}

// A built-in dialect's pair of shared records, made from its row. Every
// dialect but generic names itself as the target: generic writes without a
// target, so no target-specific branch of the generator applies. The
// records are never freed, so no thread still working at exit outlives
// them.
DialectSettingsPair make_settings_pair(DialectRow row, DialectType type) {
  if (type != DialectType::Generic) row.settings.target_dialect = type;
  const auto* records = new BuiltinRecords{std::move(row.tokenizer), std::move(row.settings)};
  DialectSettingsPair pair;
  pair.tokenizer = immortal(records->tokenizer);
  pair.settings = immortal(records->settings);
  return pair;
}

// One slot per dialect: the initialiser runs once, on the first request for
// that dialect (a function-local static per instantiation, so the slots have
// independent once-guards and never wait for one another). The pair itself
// is never destroyed either.
template <DialectType Type>
const DialectSettingsPair& init_dialect_settings() {
  static const DialectSettingsPair& pair =
      *new DialectSettingsPair(make_settings_pair(dialect_row<Type>(), Type));
  return pair;
}

// Builds the settings for one statement: only athena's identifier quote
// depends on the statement.
constexpr StatementSettingsChooser chooser_of(DialectType type) {
  return type == DialectType::Athena ? &athena_settings_for_statement : nullptr;
}

struct SlotEntry {
  const DialectSettingsPair& (*settings)();
  StatementSettingsChooser chooser;
};

// Indexed by DialectType.
constexpr std::array<SlotEntry, kDialectCount> kSlots = {{
#define TW_DIALECT_SLOT(variant, name) \
  {&init_dialect_settings<DialectType::variant>, chooser_of(DialectType::variant)},
    TW_DIALECTS(TW_DIALECT_SLOT)
#undef TW_DIALECT_SLOT
}};

// Dialects registered under extra names. Nothing in the system registers
// one, so the table stays empty; lookups read it under the shared lock.
struct ExtraDialects {
  std::shared_mutex lock;
  std::unordered_map<std::string, Dialect> dialects;
};

ExtraDialects& init_extra_dialects() {
  static ExtraDialects table;
  return table;
}

}  // namespace

Result<SourceTokens> tokenize_source(const Dialect& dialect, SharedText source,
                                     std::optional<std::uint64_t> token_budget) {
  return tokenize_source(*dialect.tokenizer_settings, std::move(source), token_budget);
}

Result<std::vector<Token>> tokenize_sql(const Dialect& dialect, std::string_view sql) {
  return tokenize_sql(*dialect.tokenizer_settings, sql);
}

Dialect dialect_for_type(DialectType type) {
  const SlotEntry& entry = kSlots[static_cast<std::size_t>(type)];
  const DialectSettingsPair& pair = entry.settings();
  Dialect d;
  d.tokenizer_settings = pair.tokenizer;
  d.settings = pair.settings;
  d.dialect_type = type;
  return d;
}

bool settings_field_gained(DialectType read, DialectType write, bool DialectSettings::*field) {
  return read != write && !(kSlots[static_cast<std::size_t>(read)].settings().settings.get()->*field) &&
         kSlots[static_cast<std::size_t>(write)].settings().settings.get()->*field;
}

ComplexityGuardOptions default_guard_options(DialectType type) {
  return kSlots[static_cast<std::size_t>(type)].settings().settings->complexity_guard_options();
}

StatementSettingsChooser statement_settings_chooser(DialectType type) {
  return kSlots[static_cast<std::size_t>(type)].chooser;
}

Result<DialectType> parse_dialect_name(std::string_view name) {
  if (name.empty()) return DialectType::Generic;
  // Longer than every accepted name: no need to fold it.
  if (name.size() <= 32) {
    char buffer[32];
    if (auto type = dialect_from_lower_name(fold_lower_into(name, buffer))) return *type;
  }
  return Error::parse("Unknown dialect: " + message_text(name), 0, 0, 0, 0);
}

std::optional<Dialect> lookup_dialect(std::string_view name) {
  auto type = parse_dialect_name(name);
  if (type.ok()) {
    Dialect d = dialect_for_type(*type);
    d.settings_for_statement = statement_settings_chooser(*type);
    return d;
  }
  ExtraDialects& extra = init_extra_dialects();
  std::shared_lock guard(extra.lock);
  auto it = extra.dialects.find(std::string(name));
  if (it == extra.dialects.end()) return std::nullopt;
  return it->second;
}

}  // namespace tarnwick
