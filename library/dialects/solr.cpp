// Solr: lexical and generator settings.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Solr>() {
  DialectRow row = start_row<DialectType::Solr>();
  // A comment ends at the first */: comments do not nest.
  row.tokenizer.nested_comments = false;
  DialectSettings& s = row.settings;
  set_identifier_quotes(s, U'`', U'`');
  return row;
}

}  // namespace tarnwick
