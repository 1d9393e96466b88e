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
#include "generator/core/features.h"
#include "generator/types/type_features.h"
#include "passes/key_columns.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using DT = ast::DataType;

// A type the target writes as its unbounded text: TEXT, STRING without a
// length, and VARCHAR or NVARCHAR without one read from a dialect where it
// holds any length (where the target's own unsized VARCHAR holds less).
bool unbounded_text(const DT& type, const StatementContext& context) {
  if (type.is<DT::Text>()) return true;
  if (const auto* s = type.get_if<DT::String>()) return !s->length;
  if (!generator_features(context.read_kind()).unsized_varchar_any_length ||
      !data_type_features(context.write_kind()).unsized_varchar_bounded)
    return false;
  if (const auto* v = type.get_if<DT::VarChar>()) return !v->length;
  if (const auto* named = type.get_if<DT::Custom>()) return word_equal(named->name, "NVARCHAR");
  return false;
}

Result<Expression> report_key_columns(Expression node, const StatementContext& context) {
  const auto& t = node.get<Kind::CreateTable>();
  for (const ast::ColumnDef& column : t.columns) {
    if (unbounded_text(column.data_type, context) && is_key_column(column, t))
      return Error::unsupported(concat("the key column ", column.name.name, " of text of any length"),
                                std::string(dialect_name(context.write_kind())));
  }
  return node;
}

}  // namespace

TW_PASS_ROW(report_unbounded_text_key_columns){
    .name = "report_unbounded_text_key_columns",
    .stage = Stage::WriteSide,
    .after = {"size_mysql_text_key_columns", "a key column's type is settled by the writer's rows before it"},
    .before = {"rewrite_postgres_date_arithmetic_for_sqlite",
               "the recorded outcomes were made with the rows in this order"},
    .action = Action::Node,
    .write = DialectSet{DialectType::TSQL, DialectType::Oracle},
    .relation = Relation::Different,
    .node = report_key_columns,
    .kinds = {Kind::CreateTable},
    .keeps_shape = true,
};

}  // namespace tarnwick
