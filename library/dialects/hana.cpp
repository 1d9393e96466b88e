// SAP HANA: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_hana_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  t.keywords.insert("UNKNOWN", TokenType::Null);
  t.nested_comments = false;
  DialectSettings s = settings_for_target(DialectType::Hana);
  s.add_column_keyword = false;
  s.function_name_case = 2;
  return make_settings_pair(std::move(t), std::move(s));
}

}  // namespace tarnwick
