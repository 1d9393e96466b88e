// Writing the Trino family from Spark: TABLESAMPLE (n PERCENT) keeps each row
// with the chance n / 100, the sampling Trino calls BERNOULLI, which names
// its method before a bare share: TABLESAMPLE BERNOULLI (n). A sample of a
// count of rows has no such form and is left for the target-support check.
#include "dialect_set.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

Result<Expression> as_bernoulli(Expression node, const StatementContext&) {
  auto& table = node.get<Kind::Table>();
  if (!table.table_sample) return node;
  ast::Sample& s = *table.table_sample;
  if (s.explicit_method || s.method != ast::SampleMethod::Percent || !s.is_percent) return node;
  s.method = ast::SampleMethod::Bernoulli;
  s.explicit_method = true;
  s.method_before_size = true;
  s.unit_after_size = false;
  s.is_percent = false;
  return node;
}

}  // namespace

TW_PASS_ROW(rewrite_spark_percent_sample_as_bernoulli){
    .name = "rewrite_spark_percent_sample_as_bernoulli",
    .stage = Stage::WriteSide,
    .after = {"drop_sqlite_index_hints",
              "both can change a Table, from spark or databricks to trino, presto or athena"},
    .action = Action::Node,
    .read = DialectSet{DialectType::Spark, DialectType::Databricks},
    .write = DialectSet{DialectType::Trino, DialectType::Presto, DialectType::Athena},
    .node = as_bernoulli,
    .kinds = {Kind::Table},
};

}  // namespace tarnwick
