// T-SQL: the T-SQL family's start with T-SQL's own generator choices.
#include "dialects/families.h"

namespace tarnwick {

template <>
DialectRow dialect_row<DialectType::TSQL>() {
  DialectRow row = start_row<DialectType::TSQL>();
  DialectSettings& s = row.settings;
  s.joined_dml_form = JoinedDmlForm::FromAndJoins;
  s.dml_rows_by_output = true;
  s.tablesample_seed_keyword = "REPEATABLE";
  s.multi_argument_count_distinct = false;
  s.locking_clauses_supported = false;
  s.parameter_default_with_equals = true;
  s.column_constraint_scan = false;
  s.limit_style = LimitStyle::Top;
  s.recursive_cte_depth_capped = true;
  return row;
}

}  // namespace tarnwick
