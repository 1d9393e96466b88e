// DataFusion: lexical settings, generator settings and write-side transform.
#include "dialects/settings_builders.h"

namespace tarnwick {

DialectSettingsPair init_datafusion_settings() {
  TokenizerSettings t = base_tokenizer_settings();
  DialectSettings s = settings_for_target(DialectType::DataFusion);
  s.multi_argument_count_distinct = false;
  s.join_hints_supported = false;
  s.function_name_case = 1;
  return make_settings_pair(std::move(t), std::move(s));
}

// The write-side rewrites for DataFusion targets go here; until they exist
// the tree is written as read.
Result<Expression> transform_for_datafusion(Expression expression) { return expression; }

}  // namespace tarnwick
