// Writing T-SQL or Oracle from another dialect: a key column (PRIMARY KEY or
// UNIQUE) of unbounded text is written VARCHAR(MAX) or CLOB, which neither
// takes in a key. No length would keep what the source's column holds, so
// the column is reported.
#include <string>

#include "dialect_set.h"
#include "dialect_type.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"
#include "passes/key_columns.h"
#include "passes/unbounded_text.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> report_key_columns(Expression node, const StatementContext& context) {
  const auto& t = node.get<Kind::CreateTable>();
  for (const ast::ColumnDef& column : t.columns) {
    if (written_as_unbounded_text(column.data_type, context) && is_key_column(column, t))
      return refuse(concat("the key column ", column.name.name, " of text of any length"),
                    std::string(dialect_name(context.write_kind())));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(report_unbounded_text_key_columns){
    .name = "report_unbounded_text_key_columns",
    .stage = Stage::WriteSide,
    .after = {"write_truth_values_as_numbers",
              "both can change a CreateTable, from any dialect but tsql, fabric to tsql or oracle"},
    .action = Action::Node,
    .write = DialectSet{DialectType::TSQL, DialectType::Oracle},
    .relation = Relation::Different,
    .node = report_key_columns,
    .kinds = {Kind::CreateTable},
    .keeps_shape = true,
};

}  // namespace tarnwick
