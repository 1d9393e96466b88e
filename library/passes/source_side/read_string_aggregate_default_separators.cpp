// Reading a dialect whose LISTAGG and STRING_AGG join with a default
// separator when none is given (Oracle, Snowflake and Redshift join with
// nothing, DuckDB and BigQuery with ','): the separator is written out, so
// no target joins with its own default instead.
#include <string>
#include <string_view>

#include "dialect_set.h"
#include "dialect_type.h"

#include "expressions/nodes/aggregate_functions.h"
#include "normalization/features.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

template <Kind Of>
void fill_separator(Expression& node, std::string_view separator) {
  auto& agg = node.get<Of>();
  if (!agg.separator) agg.separator = make_string_literal(std::string(separator));
}

Result<Expression> fill_default_separator(Expression node, const StatementContext& c) {
  const auto& separator = normalization_features(c.read_kind()).string_aggregate_default_separator;
  if (!separator) return node;
  if (node.is(Kind::ListAgg)) fill_separator<Kind::ListAgg>(node, *separator);
  if (node.is(Kind::StringAgg)) fill_separator<Kind::StringAgg>(node, *separator);
  return node;
}

}  // namespace

TW_PASS_ROW(read_string_aggregate_default_separators){
    .name = "read_string_aggregate_default_separators",
    .stage = Stage::SourceSide,
    .after = {"rewrite_duckdb_full_regex_match",
              "the last of the stage: the rows before it make no string aggregate"},
    .action = Action::Node,
    // The dialects whose normalization row names a default separator.
    .read = DialectSet{DialectType::Generic, DialectType::DuckDB, DialectType::BigQuery, DialectType::Oracle,
                       DialectType::Snowflake, DialectType::Redshift},
    .relation = Relation::Different,
    .node = fill_default_separator,
    .kinds = {Kind::ListAgg, Kind::StringAgg},
};

}  // namespace tarnwick
