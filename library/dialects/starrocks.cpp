// StarRocks: Doris's row with StarRocks' changes.
#include "dialects/families.h"

namespace tarnwick {

// Takes over the parent row, later changes to it included, except for one keyword and five
// generator settings.
template <>
DialectRow dialect_row<DialectType::StarRocks>() {
  DialectRow row = start_row<DialectType::StarRocks>();
  row.tokenizer.keywords.insert("LARGEINT", TokenType::Int128);
  DialectSettings& s = row.settings;
  // The phrase carries its own leading space.
  s.insert_overwrite_phrase = " OVERWRITE";
  s.null_ordering_supported = false;
  s.fold_constant_limit = true;
  s.tablesample_size_parenthesized = false;
  s.table_alias_columns_supported = false;
  return row;
}

}  // namespace tarnwick
