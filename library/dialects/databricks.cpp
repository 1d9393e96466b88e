// Databricks: Spark's lexical and generator settings with Databricks'
// changes.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Databricks>() {
  DialectRow row = start_row<DialectType::Databricks>();
  row.tokenizer.quotes.insert("$$", "$$");  // dollar-quoted strings
  DialectSettings& s = row.settings;
  s.join_hints_supported = true;
  s.date_number_arithmetic_in_days = false;
  return row;
}

}  // namespace tarnwick
