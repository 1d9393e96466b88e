// The clauses that follow a table's element list: WITH property lists,
// MySQL and TiDB table options, Hive storage clauses, ClickHouse engine
// clauses and the PARTITION BY forms.
#pragma once

#include <string>
#include <tuple>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

class Parser;

using TextPairs = std::vector<std::tuple<std::string, std::string>>;

// ( name = value, ... ) after WITH, as text pairs (strings keep their
// quotes, escaped).
Result<TextPairs> parse_with_property_list(Parser& p);

// MySQL table options (ENGINE=..., DEFAULT CHARSET=..., COMMENT='...') and,
// in TiDB, TiDB's own options.
struct MysqlTableOptions {
  TextPairs options;
  std::vector<ast::TiDBTableOption> tidb;
};
Result<MysqlTableOptions> parse_mysql_table_options(Parser& p);
// One TiDB table option; none (cursor restored) when none starts here.
Result<std::optional<ast::TiDBTableOption>> parse_tidb_table_option(Parser& p, bool executable_comment);

// After ROW FORMAT: SERDE 'class' [WITH SERDEPROPERTIES (...)] or
// [DELIMITED] with its TERMINATED BY / NULL DEFINED AS strings.
Result<Expression> parse_row_format_body(Parser& p);

// ROW FORMAT, STORED AS / BY, USING, LOCATION, TBLPROPERTIES, CLUSTERED BY
// and PARTITIONED BY, in any order.
Result<std::vector<Expression>> parse_hive_storage_properties(Parser& p);

// ClickHouse ENGINE, ORDER BY, PRIMARY KEY, PARTITION BY, SAMPLE BY, TTL,
// SETTINGS, COMMENT, SQL SECURITY, LIFETIME and RANGE, appended in order.
Status parse_clickhouse_table_clauses(Parser& p, std::vector<Expression>& properties);

// BY HASH (columns) / BY RANDOM [BUCKETS n | AUTO] [ORDER BY ...] after
// DISTRIBUTED; none (nothing consumed) when neither form follows.
Result<std::optional<Expression>> parse_distributed_by_body(Parser& p);
// Doris / StarRocks UNIQUE KEY / DUPLICATE KEY, DISTRIBUTED BY and
// PROPERTIES, then WITH (SYSTEM_VERSIONING = ...) in every dialect.
Result<std::vector<Expression>> parse_table_key_and_versioning_clauses(Parser& p);

// ( name, ... ) of UNIQUE KEY / DUPLICATE KEY and of KEY after a view's
// column list: identifiers, a trailing "," allowed.
Result<std::vector<Expression>> parse_key_column_list(Parser& p);

// Snowflake options: name [=] value pairs of the known option names (the
// names as written, string values quoted and escaped).
Result<TextPairs> parse_snowflake_table_options(Parser& p);
// [WITH] ROW ACCESS POLICY ... as one text starting "ROW ACCESS POLICY";
// none (nothing consumed) when no policy follows.
std::optional<std::string> parse_row_access_policy(Parser& p);

// BigQuery PARTITION BY expressions; none (cursor restored) when the clause
// has another shape.
std::optional<Expression> parse_bigquery_partition_by(Parser& p);
// BigQuery CLUSTER BY names; none (cursor restored) for any other shape.
std::optional<Expression> parse_bigquery_cluster_by(Parser& p);
// OPTIONS (key = value, ...) as entries, or the items as read when one is
// no simple key = value pair; none when OPTIONS does not follow.
Result<std::optional<Expression>> parse_bigquery_options(Parser& p);

// PARTITION BY after its keywords (the strategy forms kept as text, the
// LIST / RANGE definitions as nodes).
Result<Expression> parse_partition_by_clause(Parser& p);
// The body of PARTITION BY LIST / RANGE: the key tuple and the partition
// definitions or dynamic range rules.
Result<Expression> parse_partition_by_list_or_range(Parser& p, std::string_view kind);

}  // namespace tarnwick
