/*
 * Traces columns of one SQL statement back to their sources, or lists the columns it puts out.
 * Tracing parses and qualifies through one helper, and the source-table query is built on the
 * tracing result. Listing runs the same two steps itself. A failure at any step is returned as
 * that step's error, and no later step runs.
 */
#include "entries/lineage.h"

#include <set>
#include <utility>

#include "entries/entries.h"
#include "lineage/unread_ctes.h"

namespace tarnwick {
namespace {

// The generic dialect is traced as no dialect.
std::optional<DialectType> rules_of(DialectType dialect) {
  return dialect == DialectType::Generic ? std::nullopt : std::optional(dialect);
}

Result<Expression> prepared(std::string_view sql, DialectType dialect, const SchemaLookup* schema,
                            bool use_schema) {
  Result<Expression> statement = parse_one_with_dialect_type(sql, dialect, std::nullopt);
  if (!statement.ok()) return statement;
  return qualify_for_lineage(*statement, schema, rules_of(dialect), use_schema);
}

}  // namespace

Result<LineageNode> lineage_of_sql(std::string_view sql, DialectType dialect, const ColumnTarget& target,
                                   const SchemaLookup* schema, bool use_schema) {
  Result<Expression> query = prepared(sql, dialect, schema, use_schema);
  if (!query.ok()) return std::move(query).error();
  return compute_lineage(target, std::move(*query), rules_of(dialect), false);
}

Result<std::vector<std::string>> source_tables_of_sql(std::string_view sql, DialectType dialect,
                                                      const std::string& column) {
  // Traced without a schema, so only the text itself decides which tables are found.
  Result<LineageNode> node = lineage_of_sql(sql, dialect, ColumnTarget{column, std::nullopt}, nullptr, false);
  if (!node.ok()) return std::move(node).error();
  // The set does the sorting and drops repeats: b, a, b comes out as a, b.
  std::set<std::string> names;
  collect_source_tables(*node, names);
  return std::vector<std::string>(names.begin(), names.end());
}

Result<OutputColumns> output_columns_of_sql(std::string_view sql, DialectType dialect,
                                            const SchemaLookup* schema, bool use_schema) {
  // The steps of prepared() are spelled out here because the unread CTEs must be dropped after the
  // parse and before qualification.
  Result<Expression> statement = parse_one_with_dialect_type(sql, dialect, std::nullopt);
  if (!statement.ok()) return std::move(statement).error();
  // The outputs are the query's own: the CTEs it does not read are not prepared.
  drop_unread_ctes(*statement);
  Result<Expression> query = qualify_for_lineage(*statement, schema, rules_of(dialect), use_schema);
  if (!query.ok()) return std::move(query).error();
  return query_output_columns(*query, rules_of(dialect));
}

}  // namespace tarnwick
