// The check of calls copied across by their plain names, over the
// built-in function names of the feature rows.
#include "generator/core/builtin_calls.h"

#include <algorithm>
#include <string>

#include "generator/core/features.h"
#include "generator/core/output.h"
#include "message_text.h"
#include "text.h"

namespace tarnwick {

namespace {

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

}  // namespace

bool has_builtin_name(std::span<const std::string_view> names, std::string_view name) {
  const auto it = std::lower_bound(names.begin(), names.end(), name, entry_before);
  return it != names.end() && word_equal(*it, name);
}

Status check_copied_call(Generator& g, std::string_view name, std::optional<DialectType> source,
                         CopiedCall call) {
  const std::span<const std::string_view> target_names = g.f().builtin_function_names;
  if (target_names.empty() || !source || source == g.target()) return {};
  // Most calls are the target's own: one search settles them.
  if (has_builtin_name(target_names, name) && !has_builtin_name(g.f().builtin_words_not_functions, name))
    return {};
  if (call == CopiedCall::ByName) {
    const std::span<const std::string_view> read_names = generator_features(*source).builtin_function_names;
    if (read_names.empty() || !has_builtin_name(read_names, name)) return {};
  }
  std::string feature = "the function ";
  append_message_text(feature, ascii_upper(name));
  if (g.s().unsupported_level >= ErrorLevel::Raise)
    return unsupported_for_dialect_error(g, std::move(feature));
  // Below raise the call is written after its note, one space apart.
  return report_unsupported_inline(g, feature);
}

}  // namespace tarnwick
