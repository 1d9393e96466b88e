// StarRocks: the MySQL-compatible start with StarRocks' changes.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::StarRocks>() {
  DialectRow row = start_row<DialectType::StarRocks>();
  TokenizerSettings& t = row.tokenizer;
  // 0x41 is the hexadecimal literal MySQL reads (a binary string of its bytes).
  t.hex_number_literals = true;
  t.keywords.insert("LARGEINT", TokenType::Int128);
  DialectSettings& s = row.settings;
  s.insert_overwrite_phrase = " OVERWRITE";
  s.table_properties_keyword = "PROPERTIES";
  s.null_ordering_supported = false;
  s.fold_constant_limit = true;
  s.tablesample_size_parenthesized = false;
  s.table_alias_columns_supported = false;
  s.table_comment_with_equals = false;
  return row;
}

}  // namespace tarnwick
