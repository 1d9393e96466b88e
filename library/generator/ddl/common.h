// Small writers shared by the DDL emitters: table names, names and words
// held as text in the records, and list layouts.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "error.h"
#include "expressions/records_fwd.h"
#include "generator/core/features.h"
#include "generator/core/generator.h"
#include "generator/core/indented_items.h"
#include "generator/core/output.h"

namespace tarnwick {

// Whether a property read in the source dialect keeps its meaning for the
// target, by the `meaning` field of the ddl feature row: a dialect keeps its
// own (a tree without a source counts as the target's), a target whose field
// is None has no such property, generic SQL is read as whatever the target
// means, and two other dialects must give the property the same meaning.
template <class Meaning>
bool source_meaning_kept(const Generator& g, Meaning DdlFeatures::*meaning) {
  const std::optional<DialectType> source = g.source_dialect();
  // A tree written for no named dialect is written for generic.
  if (!source || *source == g.target().value_or(DialectType::Generic)) return true;
  const Meaning target = g.f().ddl.*meaning;
  if (target == Meaning::None) return false;
  if (*source == DialectType::Generic) return true;
  return generator_features(*source).ddl.*meaning == target;
}

// ClickHouse's " ON CLUSTER c" of a statement, where the target has it;
// elsewhere reported and left out (the statement runs on this server).
Status write_on_cluster(Generator& g, const std::optional<ast::OnCluster>& cluster);

// Whether a DDL clause kept as the source's text is reported for this
// target (DdlFeatures::source_text_meaning), not written.
inline bool source_text_reported(const Generator& g) {
  return g.f().ddl.source_text_meaning != SourceTextMeaning::None &&
         !source_meaning_kept(g, &DdlFeatures::source_text_meaning);
}

// PRIMARY INDEX and NO PRIMARY INDEX choose how Teradata spreads a table's
// rows; other targets have no such clause, and it is reported with this text.
inline constexpr std::string_view kTeradataPrimaryIndex =
    "Teradata PRIMARY INDEX clauses are not supported by the target dialect";

// LOCKING ... FOR ACCESS in front of a query sets Teradata's locks for it;
// other targets have no such modifier: it is reported and the query written.
inline constexpr std::string_view kTeradataLocking =
    "Teradata LOCKING modifiers are not supported by the target dialect";

// A name held as text (a constraint, collation or character-set name):
// a kept quoted name ("..." or `...`) quoted again, any other name bare
// when the target allows it, else quoted by the one quoting routine.
void write_stored_name(Generator& g, std::string_view name);

// Words held as text (a table modifier, an index kind, a USING method):
// written under the keyword-case rule when they are plain words separated
// by single spaces; any other text is reported as unsupported instead of
// being written as SQL.
Status write_stored_words(Generator& g, std::string_view text, std::string_view what);

// The name inside a complete "..." or `...` quoted name (the quote doubled
// inside), as the parser keeps a quoted name in option texts; none for any
// other text.
std::optional<std::string> quoted_name_content(std::string_view text);

// An option value held as text: a plain word or number as it stands, a
// quoted name through the quoting routine, a complete string literal
// re-escaped for the target, a (...) or ARRAY[...] list that passes
// `is_inert_clause_text` as it stands, anything else as a string literal.
void write_stored_value(Generator& g, std::string_view text);

// Whether `text` is plain words separated by single spaces.
bool is_plain_words(std::string_view text);

// Text of a clause held as source text (a policy, task properties):
// written only when it cannot end the statement, a literal or a comment
// early: no ';', double quotes, backquotes, backslashes or comment
// markers outside complete '...' literals, and balanced parentheses.
bool is_inert_clause_text(std::string_view text);

// One property entry: an `Eq` as left=right without spaces, anything else
// as generated.
Status write_property_entry(Generator& g, const Expression& entry);
// WORD (entry, ...): the entries as write_property_entry writes them.
Status write_entries_clause(Generator& g, std::string_view word, std::span<const Expression> entries);
// OPTIONS (entry, ...).
Status write_options_clause(Generator& g, std::span<const Expression> entries);

// A dotted name held as text: written when every part is a plain word,
// else reported as unsupported.
Status write_dotted_text_name(Generator& g, std::string_view name, std::string_view what);

// DEFINER = user: a name, a quoted name or user@host of those.
bool is_definer_text(std::string_view text);

// Expressions separated by ", ".
Status write_list(Generator& g, std::span<const Expression> items);
// Identifiers separated by ", ".
void write_names(Generator& g, std::span<const ast::Identifier> names);

// Saves the generator's Hive-syntax flag and sets it for an Athena target
// (names then take backquotes); puts the old value back when it ends.
class HiveSyntaxScope {
 public:
  HiveSyntaxScope(Generator& g, bool on);
  ~HiveSyntaxScope();
  HiveSyntaxScope(const HiveSyntaxScope&) = delete;
  HiveSyntaxScope& operator=(const HiveSyntaxScope&) = delete;

 private:
  Generator& g_;
  bool saved_;
};

}  // namespace tarnwick
