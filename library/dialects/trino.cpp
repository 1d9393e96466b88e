// Trino: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Trino>() {
  DialectRow row = start_row<DialectType::Trino>();
  TokenizerSettings& t = row.tokenizer;
  t.keywords.erase("QUALIFY");
  t.nested_comments = false;
  // A `--` comment ends at a line feed or a carriage return (the engine's
  // published grammar: a simple comment holds no \r or \n).
  t.line_comment_ends = {U'\n', U'\r'};
  DialectSettings& s = row.settings;
  s.fold_constant_limit = true;
  s.identifier_ascii_only = true;
  s.explode_unnest_form = ExplodeUnnestForm::SequenceOrdinalities;
  // MERGE reads WHEN NOT MATCHED alone, with no BY TARGET or BY SOURCE.
  s.merge_by_source_supported = false;
  return row;
}

}  // namespace tarnwick
