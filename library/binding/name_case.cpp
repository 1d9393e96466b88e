/*
 * Normalizes a written name in two steps: `parse_quoted_name` strips the quotes and notes that
 * there were any, then the dialect's flags pick the case. The normalized name carries no quotes.
 */
#include "binding/name_case.h"

#include "expressions/nodes/shared_records.h"
#include "scope/features.h"
#include "text.h"
#include "unicode_case.h"

namespace tarnwick {
std::string normalize_name_case(std::string_view name, std::optional<DialectType> dialect, bool keep_unquoted,
                                bool enabled) {
  if (!enabled) return std::string(name);
  const ast::Identifier id = parse_quoted_name(name);
  const AnalysisFeatures& rules = analysis_features(dialect);
  // `keep_unquoted` has no say over a quoted name.
  if (id.quoted) return rules.quoted_names_lowered ? unicode_lower(id.name) : id.name;
  if (rules.unquoted_names_may_keep_case && keep_unquoted) return id.name;
  if (rules.unquoted_names_upper) return unicode_upper(id.name);
  return unicode_lower(id.name);
}

ast::Identifier parse_quoted_name(std::string_view text) {
  ast::Identifier id;
  if (text.size() >= 2) {
    for (const auto& [open, close] : {std::pair{'"', '"'}, std::pair{'`', '`'}, std::pair{'[', ']'}}) {
      if (text.front() != open || text.back() != close) continue;
      const std::string_view inner = text.substr(1, text.size() - 2);
      for (std::size_t i = 0; i < inner.size(); ++i) {
        id.name += inner[i];
        // A doubled closing quote stands for one: `"a""b"` gives a"b.
        if (inner[i] == close && i + 1 < inner.size() && inner[i + 1] == close) ++i;
      }
      id.quoted = true;
      return id;
    }
  }
  // A lone quote or an unmatched pair stays part of the name.
  id.name = std::string(text);
  return id;
}

// Asks for double quotes whichever pair was read, since the parsed identifier records only that it
// was quoted.
std::string quoted_identifier_text(const ast::Identifier& id) {
  return id.quoted ? quoted_text(id.name, '"') : id.name;
}

}  // namespace tarnwick
