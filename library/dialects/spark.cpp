// Spark: Hive's lexical and generator settings with Spark's changes.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::Spark>() {
  DialectRow row = start_row<DialectType::Spark>();
  row.tokenizer.raw_string_prefix = true;
  row.tokenizer.raw_string_backslash_quote = false;
  // Unlike Hive, a comment opened inside a comment must be closed too.
  row.tokenizer.nested_comments = true;
  DialectSettings& s = row.settings;
  s.default_nulls = DefaultNullsOrder::Small;
  s.tablesample_seed_keyword = "REPEATABLE";
  s.function_body_as_keyword = false;
  s.order_by_all_form = OrderByAllForm::KeptUnlessDistinctOn;
  s.block_comments = true;
  // Spark 3.4's MERGE reads WHEN NOT MATCHED BY SOURCE.
  s.merge_by_source_supported = true;
  // Spark reads GROUPING SETS (...) as an item of its own too.
  s.grouping_sets_after_columns = false;
  s.identifier_may_start_with_underscore = true;
  s.date_number_arithmetic_in_days = true;
  return row;
}

}  // namespace tarnwick
