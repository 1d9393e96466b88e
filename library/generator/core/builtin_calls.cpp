// The check of calls copied across by their plain names, over the
// built-in function names of the feature rows.
#include "generator/core/builtin_calls.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "generator/core/features.h"
#include "generator/core/output.h"
#include "message_text.h"
#include "text.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

// Names longer than this are searched in their list without an index (no
// built-in name comes near it).
constexpr std::size_t kIndexedLength = 64;

// Byte order of a lower-case `entry` and `probe` folded to lower case.
bool entry_before(std::string_view entry, std::string_view probe) {
  const std::size_t n = std::min(entry.size(), probe.size());
  for (std::size_t i = 0; i < n; ++i) {
    const auto a = static_cast<unsigned char>(entry[i]);
    const auto b = static_cast<unsigned char>(fold_lower(probe[i]));
    if (a != b) return a < b;
  }
  return entry.size() < probe.size();
}

bool searched(std::span<const std::string_view> names, std::string_view name) {
  const auto it = std::lower_bound(names.begin(), names.end(), name, entry_before);
  return it != names.end() && word_equal(*it, name);
}

// FNV-1a over the lower-case bytes: the start, and one byte more.
constexpr std::uint32_t kHashStart = 2166136261u;
constexpr std::uint32_t hash_step(std::uint32_t h, char c) {
  return (h ^ static_cast<unsigned char>(c)) * 16777619u;
}

std::uint32_t name_hash(std::string_view lower) {
  std::uint32_t h = kHashStart;
  for (const char c : lower) h = hash_step(h, c);
  return h;
}

// An open-addressed index over one list of lower-case names: a slot holds
// the entry's position plus one (0 is empty) in its low half and the top of
// its hash in its high half, so a probe compares the text only when both
// agree. At most half the slots are used.
class NameIndex {
 public:
  explicit NameIndex(std::span<const std::string_view> names) : names_(names) {
    std::size_t size = 16;
    while (size < names.size() * 2) size *= 2;
    slots_.assign(size, 0);
    mask_ = static_cast<std::uint32_t>(size - 1);
    for (std::size_t i = 0; i < names.size(); ++i) {
      const std::uint32_t h = name_hash(names[i]);
      std::uint32_t at = h & mask_;
      while (slots_[at] != 0) at = (at + 1) & mask_;
      slots_[at] = (h & 0xFFFF0000u) | static_cast<std::uint32_t>(i + 1);
    }
  }

  const std::string_view* data() const { return names_.data(); }
  std::size_t size() const { return names_.size(); }

  // `name` is folded into `folded` (room for its size) as it is hashed.
  bool contains(std::string_view name, char* folded) const {
    std::uint32_t h = kHashStart;
    for (std::size_t i = 0; i < name.size(); ++i) {
      folded[i] = fold_lower(name[i]);
      h = hash_step(h, folded[i]);
    }
    const std::string_view lower(folded, name.size());
    const std::uint32_t tag = h & 0xFFFF0000u;
    for (std::uint32_t at = h & mask_;; at = (at + 1) & mask_) {
      const std::uint32_t slot = slots_[at];
      if (slot == 0) return false;
      if ((slot & 0xFFFF0000u) == tag && names_[(slot & 0xFFFFu) - 1] == lower) return true;
    }
  }

 private:
  std::span<const std::string_view> names_;
  std::vector<std::uint32_t> slots_;
  std::uint32_t mask_ = 0;
};

// Where a list's index is found: slots keyed by the list's address.
constexpr std::size_t kListSlots = 64;
std::size_t list_slot(const std::string_view* data) {
  return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(data) >> 4) * 0x9E3779B97F4A7C15ull >>
                                  58);
}

// The indexes of the feature rows' lists of built-in names, built once on
// first use and read-only after.
struct NameIndexes {
  std::vector<NameIndex> indexes;
  std::array<const NameIndex*, kListSlots> slots{};
};

const NameIndexes& name_indexes() {
  static const NameIndexes built = [] {
    NameIndexes out;
    const auto add = [&out](std::span<const std::string_view> names) {
      // Positions are kept in 16 bits, and half the slots at most are used;
      // a list past either is searched without an index.
      if (names.empty() || names.size() >= 0xFFFFu || out.indexes.size() >= kListSlots / 2) return;
      for (const NameIndex& known : out.indexes) {
        if (known.data() == names.data() && known.size() == names.size()) return;
      }
      out.indexes.emplace_back(names);
    };
    for (std::size_t i = 0; i < kDialectCount; ++i) {
      const GeneratorFeatures& f = generator_features(static_cast<DialectType>(i));
      add(f.builtin_function_names);
      add(f.builtin_words_not_functions);
      add(f.builtin_names_of_another_server);
    }
    // Every list has a slot: there are far fewer lists than slots.
    for (const NameIndex& index : out.indexes) {
      std::size_t at = list_slot(index.data());
      while (out.slots[at] != nullptr) at = (at + 1) % kListSlots;
      out.slots[at] = &index;
    }
    return out;
  }();
  return built;
}

const NameIndex* index_of(std::span<const std::string_view> names) {
  const NameIndexes& known = name_indexes();
  for (std::size_t at = list_slot(names.data());; at = (at + 1) % kListSlots) {
    const NameIndex* index = known.slots[at];
    if (index == nullptr) return nullptr;
    if (index->data() == names.data() && index->size() == names.size()) return index;
  }
}

}  // namespace

bool has_builtin_name(std::span<const std::string_view> names, std::string_view name) {
  if (names.empty()) return false;
  const NameIndex* index = name.size() <= kIndexedLength ? index_of(names) : nullptr;
  if (index == nullptr) return searched(names, name);
  char folded[kIndexedLength];
  return index->contains(name, folded);
}

Status check_copied_call(Generator& g, std::string_view name, std::optional<DialectType> source,
                         CopiedCall call, NotedNode about) {
  const std::span<const std::string_view> target_names = g.f().builtin_function_names;
  if (target_names.empty() || !source || source == g.target()) return {};
  // Most calls are the target's own: one search settles them.
  if (has_builtin_name(target_names, name) && !has_builtin_name(g.f().builtin_words_not_functions, name) &&
      !has_builtin_name(g.f().builtin_names_of_another_server, name))
    return {};
  if (call == CopiedCall::ByName) {
    const std::span<const std::string_view> read_names = generator_features(*source).builtin_function_names;
    if (read_names.empty() || !has_builtin_name(read_names, name)) return {};
  }
  std::string feature = "the function ";
  append_message_text(feature, ascii_upper(name));
  TW_CHECK(refuse(g, feature, about));
  // Below raise the call is written after its note, one space apart.
  if (std::string_view(g.output).ends_with("*/")) write_space(g);
  return {};
}

}  // namespace tarnwick
