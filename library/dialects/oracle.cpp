// Oracle: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Oracle>() {
  DialectRow row = start_row<DialectType::Oracle>();
  TokenizerSettings& t = row.tokenizer;
  t.nested_comments = false;
  t.alternative_quote_strings = true;
  DialectSettings& s = row.settings;
  s.joined_dml_form = JoinedDmlForm::Refused;
  s.tablesample_keyword = "SAMPLE";
  s.tablesample_before_alias = true;
  s.outer_join_marker_supported = true;
  s.add_column_keyword = false;
  s.literal_alias_as_identifier = false;
  s.limit_style = LimitStyle::FetchFirst;
  // A recursive CTE is read from its self-reference and column list.
  s.with_recursive_keyword = false;
  return row;
}

}  // namespace tarnwick
