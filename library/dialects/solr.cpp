// Solr: lexical and generator settings.
#include "dialects/settings_builders.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Solr>() {
  DialectRow row;
  DialectSettings& s = row.settings;
  set_identifier_quotes(s, U'`', U'`');
  return row;
}

}  // namespace tarnwick
