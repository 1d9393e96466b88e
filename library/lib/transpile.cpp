// The request-level steps of transpiling and the per-statement road.
#include "lib/transpile.h"

#include <array>
#include <utility>

#include "dialects/dialect_settings.h"
#include "lib/checks.h"
#include "lib/entries.h"
#include "lib/pending_passes.h"
#include "lib/rewrites.h"
#include "tokens/token.h"
#include "transforms/engine_table_only.h"

namespace tarnwick {

namespace {

using D = DialectType;
using C = const StatementContext&;

// Plain linear scan over a short set; an empty set gives false. The step conditions below use it
// where a dialect family has no helper of its own.
bool in(D d, std::initializer_list<D> set) {
  for (D x : set) {
    if (x == d) return true;
  }
  return false;
}
// Treats T-SQL and Fabric as one family. Conditions that pair it with its negation, such as a
// T-SQL-like target with a source that is not, therefore skip T-SQL to Fabric just as they skip
// T-SQL to T-SQL.
bool tsql_like(D d) { return in(d, {D::TSQL, D::Fabric}); }
bool pg_like(D d) { return in(d, {D::PostgreSQL, D::CockroachDB}); }
// The sources whose ORDER BY ALL and set-operation forms the target may lack.
bool target_rewrite_source(D d) {
  // The same set is tested on both sides of a pair: a read dialect in it switches the
  // target_rewrite step on, and a write dialect outside it sets one of that step's flags. Adding a
  // dialect here changes both.
  return in(d, {D::Snowflake, D::DuckDB, D::Spark, D::ClickHouse, D::Databricks});
}

// A read-only check as a step: the statement goes on unchanged.
template <auto Check>
Result<Expression> checked(Expression s, C c) {
  // The check borrows the statement before it is handed on, so a failure returns the check's error
  // and the statement goes no further. Taking the check as a template argument makes each
  // instantiation an ordinary function that the constexpr table can hold.
  TW_CHECK(Check(s, c));
  return s;
}

// The steps in their fixed order. Each `applies` is the step's condition on
// the pair of dialects and the options; each `run` hands the statement on.
constexpr TranspileStage kStages[] = {
    // Portability of HANA sources.
    {"hana_source_check",
     [](C c) {
       // The settings pointer is tested before it is read. An empty target_dialect compares
       // unequal to Hana, so the step still applies in that case and the check falls back to the
       // write kind.
       return c.read_kind() == D::Hana && c.write.settings && c.write.settings->target_dialect != D::Hana;
     },
     checked<[](const Expression& s, C c) {
       // Dereferences settings without a test, relying on the condition above having returned
       // true. Running this step without asking its condition first could dereference null.
       return check_hana_source_constructs(s, c.write.settings->target_dialect.value_or(c.write_kind()));
     }>},
    // Vertica preparation.
    {"normalize_vertica_source",
     [](C c) { return c.read_kind() == D::Vertica && c.write_kind() != D::Vertica; },
     [](Expression s, C c) { return pending::normalize_vertica_source(std::move(s), c.write_kind()); }},
    {"rewrite_countif_for_vertica",
     [](C c) { return c.read_kind() == D::BigQuery && c.write_kind() == D::Vertica; },
     [](Expression s, C) { return pending::rewrite_countif_for_vertica(std::move(s)); }},
    // Vertica checks.
    {"check_vertica_locks", [](C c) { return c.read_kind() == D::Vertica || c.write_kind() == D::Vertica; },
     checked<[](const Expression& s, C c) { return check_vertica_locks(s, c.read_kind(), c.write_kind()); }>},
    {"check_vertica_constructs",
     [](C c) {
       // Narrower than the lock check before it: Vertica to Vertica gets the lock check but not
       // this one, because the two kinds must differ here.
       return (c.read_kind() == D::Vertica || c.write_kind() == D::Vertica) &&
              c.read_kind() != c.write_kind();
     },
     checked<[](const Expression& s, C c) {
       return check_vertica_constructs(s, c.read_kind(), c.write_kind());
     }>},
    {"rewrite_duckdb_integer_division",
     [](C c) { return c.read_kind() == D::DuckDB && c.write_kind() != D::DuckDB; },
     [](Expression s, C c) { return rewrite_duckdb_integer_division(std::move(s), c.write_kind()); }},
    {"target_rewrite", [](C c) { return target_rewrite_source(c.read_kind()); },
     [](Expression s, C c) {
       // Two adjacent flags, easily swapped: the first says the source is DuckDB, the second that
       // the target is outside the source set. DuckDB to PostgreSQL passes true, true; DuckDB to
       // Snowflake passes true, false; Snowflake to Spark passes false, false.
       return pending::target_rewrite(std::move(s), c.read_kind() == D::DuckDB,
                                      !target_rewrite_source(c.write_kind()), c.read_kind(), c.write_kind());
     }},
    {"clickhouse_semantic_notes",
     [](C c) {
       // Depends on the error level as well as the pair, so the same two dialects can plan
       // different steps under different options.
       return c.read_kind() != D::ClickHouse && c.write_kind() == D::ClickHouse && c.at_least_raise();
     },
     checked<[](const Expression& s, C c) {
       // Placed ahead of read_dialect_pipeline, so the notes are collected on constructs as the
       // source dialect wrote them, before its rewrites can change their shape.
       return collect_clickhouse_semantic_notes(s, c.read_kind(), c.options);
     }>},
    {"check_regexp_predicates_for_tsql",
     [](C c) { return c.at_least_raise() && pg_like(c.read_kind()) && tsql_like(c.write_kind()); },
     checked<[](const Expression& s, C c) { return check_regexp_predicates_for_tsql(s, c.write_kind()); }>},
    // Target checks made before the rewrites.
    {"check_json_constructor_returning", [](C) { return true; }, checked<[](const Expression& s, C c) {
       // Applies to any pair, identical dialects included; the check receives both kinds and the
       // options and has to decide from them.
       return check_json_constructor_returning(s, c.read_kind(), c.write_kind(), c.options);
     }>},
    {"check_json_agg_modifiers", [](C) { return true; }, checked<[](const Expression& s, C c) {
       return check_json_agg_modifiers(s, c.read_kind(), c.write_kind(), c.options);
     }>},
    // The read dialect's own rewrites.
    {"read_dialect_pipeline",
     [](C c) { return c.read_kind() != D::Generic && c.read_kind() != c.write_kind(); },
     [](Expression s, C c) { return run_dialect_transform(c.read, std::move(s), c.options); }},
    // Source-side passes.
    {"rewrite_isnull_json_value", [](C c) { return tsql_like(c.read_kind()) && !tsql_like(c.write_kind()); },
     [](Expression s, C) { return pending::rewrite_isnull_json_value(std::move(s)); }},
    {"rewrite_snowflake_current_time",
     [](C c) { return c.read_kind() == D::Snowflake && c.write_kind() != D::Snowflake; },
     [](Expression s, C c) { return pending::rewrite_snowflake_current_time(std::move(s), c.write_kind()); }},
    {"rewrite_snowflake_repeat_space",
     [](C c) { return c.read_kind() == D::Snowflake && c.write_kind() == D::DuckDB; },
     [](Expression s, C) { return pending::rewrite_snowflake_repeat_space(std::move(s)); }},
    {"rewrite_bigquery_array_functions",
     [](C c) { return c.read_kind() == D::BigQuery && c.write_kind() != D::BigQuery; },
     [](Expression s, C) { return pending::rewrite_bigquery_array_functions(std::move(s)); }},
    {"rewrite_snowflake_random",
     [](C c) { return c.read_kind() == D::Snowflake && c.write_kind() == D::DuckDB; },
     [](Expression s, C) -> Result<Expression> {
       // The distributions pass gets the tree first and the values pass works on its result. If
       // the first fails, its error is returned and the second does not run.
       TW_TRY(Expression t, pending::rewrite_snowflake_random_distributions(std::move(s)));
       return pending::rewrite_snowflake_random_values(std::move(t));
     }},
    // Cross-dialect normalization, strict under raise and immediate.
    {"normalize_between_dialects", [](C) { return true; },
     [](Expression s, C c) {
       // Runs for identical pairs too, unlike the read pipeline above. The last argument is the
       // strictness flag, true when the error level is raise or stricter.
       return pending::normalize_between_dialects(std::move(s), c.read_kind(), c.write_kind(),
                                                  c.at_least_raise());
     }},
    // Write-side passes.
    {"rewrite_date_bucket_for_tsql", [](C c) { return tsql_like(c.write_kind()); },
     [](Expression s, C) { return pending::rewrite_date_bucket_for_tsql(std::move(s)); }},
    {"rewrite_postgres_functions", [](C c) { return pg_like(c.read_kind()) && !pg_like(c.write_kind()); },
     [](Expression s, C c) { return pending::rewrite_postgres_functions(std::move(s), c.write_kind()); }},
    {"rewrite_sqlite_create_table",
     [](C c) { return c.read_kind() == D::SQLite && c.write_kind() != D::SQLite; },
     [](Expression s, C) { return pending::rewrite_sqlite_create_table(std::move(s)); }},
    {"map_postgres_types_for_sqlite",
     [](C c) { return c.read_kind() == D::PostgreSQL && c.write_kind() == D::SQLite; },
     [](Expression s, C) { return pending::map_postgres_types_for_sqlite(std::move(s)); }},
    {"map_text_types_to_varchar_max",
     [](C c) { return c.read_kind() == D::PostgreSQL && c.write_kind() == D::Fabric; },
     [](Expression s, C) { return pending::map_text_types_to_varchar_max(std::move(s)); }},
    {"rewrite_bigquery_unnest_for_duckdb",
     [](C c) { return c.read_kind() == D::BigQuery && c.write_kind() == D::DuckDB; },
     [](Expression s, C) { return pending::rewrite_bigquery_unnest_for_duckdb(std::move(s)); }},
    {"rewrite_bigquery_unnest_select",
     [](C c) {
       // DuckDB targets reach this step after rewrite_bigquery_unnest_for_duckdb, so for BigQuery
       // to DuckDB this pass sees a tree that the previous one has already been through.
       return c.read_kind() == D::BigQuery &&
              in(c.write_kind(), {D::DuckDB, D::Spark, D::Trino, D::Presto, D::Databricks, D::Athena});
     },
     [](Expression s, C) { return pending::rewrite_bigquery_unnest_select(std::move(s)); }},
    {"rewrite_bigquery_unnest_alias",
     [](C c) {
       // BigQuery is also listed as a target, so BigQuery to BigQuery is not a pure pass-through.
       // For Redshift this pass runs before rewrite_bigquery_select_for_redshift, which receives
       // its result.
       return c.read_kind() == D::BigQuery && in(c.write_kind(), {D::BigQuery, D::Redshift});
     },
     [](Expression s, C) { return pending::rewrite_bigquery_unnest_alias(std::move(s)); }},
    {"rewrite_bigquery_select_for_redshift",
     [](C c) { return c.read_kind() == D::BigQuery && c.write_kind() == D::Redshift; },
     [](Expression s, C) { return pending::rewrite_bigquery_select_for_redshift(std::move(s)); }},
    {"rewrite_unnest_joins_for_trino",
     [](C c) {
       // Names its sources directly instead of using pg_like, which would take in CockroachDB and
       // leave out Redshift.
       return in(c.read_kind(), {D::PostgreSQL, D::Redshift}) &&
              in(c.write_kind(), {D::Trino, D::Presto, D::Athena});
     },
     [](Expression s, C) { return pending::rewrite_unnest_joins_for_trino(std::move(s)); }},
    {"distinct_on_rewrite", [](C) { return true; },
     [](Expression s, C c) {
       // The write kind comes first here, the reverse of normalize_between_dialects and the
       // checks. Both arguments have the same type, so the compiler would accept a swap silently.
       return pending::distinct_on_rewrite(std::move(s), c.write_kind(), c.read_kind());
     }},
    {"rewrite_generate_date_array_for_snowflake", [](C c) { return c.write_kind() == D::Snowflake; },
     [](Expression s, C) { return pending::rewrite_generate_date_array_for_snowflake(std::move(s)); }},
    {"rewrite_unnest_for_hive_family",
     [](C c) {
       // Looks at the target alone, so Spark to Spark runs it as well. BigQuery to Spark arrives
       // here after rewrite_bigquery_unnest_select.
       return in(c.write_kind(), {D::Hive, D::Spark, D::Databricks});
     },
     [](Expression s, C) { return pending::rewrite_unnest_for_hive_family(std::move(s)); }},
    {"hoist_union_order_limit",
     [](C c) {
       // Also keyed on the target alone: ClickHouse to ClickHouse goes through this pass, not just
       // translations from another dialect.
       return in(c.write_kind(), {D::TSQL, D::ClickHouse});
     },
     [](Expression s, C) { return pending::hoist_union_order_limit(std::move(s)); }},
    {"rewrite_boolean_literals_for_tsql",
     [](C c) { return pg_like(c.read_kind()) && tsql_like(c.write_kind()); },
     [](Expression s, C) { return pending::rewrite_boolean_literals_for_tsql(std::move(s)); }},
    {"rewrite_postgres_casts_for_tsql",
     [](C c) { return c.read_kind() == D::PostgreSQL && tsql_like(c.write_kind()); },
     [](Expression s, C) { return pending::rewrite_postgres_casts_for_tsql(std::move(s)); }},
    {"rewrite_trim_functions_for_tsql",
     [](C c) { return pg_like(c.read_kind()) && tsql_like(c.write_kind()); },
     [](Expression s, C) { return pending::rewrite_trim_functions_for_tsql(std::move(s)); }},
    {"rewrite_count_as_count_big", [](C c) { return tsql_like(c.write_kind()) && !tsql_like(c.read_kind()); },
     [](Expression s, C) { return pending::rewrite_count_as_count_big(std::move(s)); }},
    {"rewrite_row_comparisons_for_tsql",
     [](C c) { return tsql_like(c.write_kind()) && c.read_kind() == D::PostgreSQL; },
     [](Expression s, C) { return pending::rewrite_row_comparisons_for_tsql(std::move(s)); }},
    {"rewrite_tsql_queries", [](C c) { return tsql_like(c.write_kind()) && !tsql_like(c.read_kind()); },
     [](Expression s, C) { return pending::rewrite_tsql_queries(std::move(s)); }},
    {"rewrite_postgres_functions_for_tsql",
     [](C c) { return pg_like(c.read_kind()) && tsql_like(c.write_kind()); },
     [](Expression s, C c) {
       // PostgreSQL to T-SQL has already passed rewrite_postgres_functions, whose condition merely
       // asks for a target that is not PostgreSQL-like. This pass therefore works on what that one
       // left.
       return pending::rewrite_postgres_functions_for_tsql(std::move(s), c.write_kind());
     }},
    {"drop_only_table_flags", [](C c) { return c.read_kind() == D::PostgreSQL && tsql_like(c.write_kind()); },
     [](Expression s, C) { return clear_table_only(std::move(s)); }},
    // The write dialect's own rewrites, always.
    {"write_dialect_pipeline", [](C) { return true; },
     [](Expression s, C c) { return run_dialect_transform(c.write, std::move(s), c.options); }},
    // Final write-side passes.
    {"rewrite_aggregate_filters", [](C c) { return tsql_like(c.write_kind()); },
     [](Expression s, C) { return rewrite_aggregate_filters(std::move(s)); }},
    {"rewrite_grouping_sets_and_trim_for_tsql",
     [](C c) { return pg_like(c.read_kind()) && tsql_like(c.write_kind()); },
     [](Expression s, C) -> Result<Expression> {
       // Three passes chained in order, each taking the previous result. The explicit return type
       // is needed because the last one returns a bare Expression while the first two can fail.
       // PostgreSQL to T-SQL also ran rewrite_trim_functions_for_tsql earlier, before the write
       // pipeline.
       TW_TRY(Expression t, pending::rewrite_grouping_sets_for_tsql(std::move(s)));
       TW_TRY(Expression u, pending::rewrite_trim_for_tsql(std::move(t)));
       return rewrite_json_array_elements_select(std::move(u));
     }},
    {"rewrite_range_projections", [](C c) { return c.write_kind() == D::DuckDB; },
     [](Expression s, C) -> Result<Expression> { return rewrite_range_projections(std::move(s)); }},
    {"tsql_casts_and_offsets", [](C c) { return tsql_like(c.write_kind()); },
     [](Expression s, C c) -> Result<Expression> {
       // The check must come first: it reads the statement, which the next line moves away.
       TW_CHECK(check_interval_casts(s, c.write_kind(), c.options));
       TW_TRY(Expression t, pending::cast_text_to_varchar_max(std::move(s)));
       return rewrite_tsql_order_by_offsets(std::move(t));
     }},
    // The checks of the write dialect on the finished tree.
    {"check_target_support", [](C) { return true; }, checked<[](const Expression& s, C c) {
       // Last in the table, so it judges the tree the generator will receive. A source construct
       // that an earlier step has replaced is no longer there to be rejected.
       return check_target_support(s, c.read_kind(), c.write_kind(), c.options);
     }>},
};

// Shared by planned_stages and transpile_statement, so the planned names and the work done on the
// text cannot disagree about this step.
bool touches_up_pretty_output(C c) { return c.options.pretty && c.write_kind() == D::Snowflake; }

// PostgreSQL pgvector distance operators that SQLite cannot express, found
// on the tokens of the text.
Status check_vector_operators(const Dialect& read, std::string_view sql) {
  // Tokenizes with the read dialect's rules; a tokenizer failure is returned as this function's
  // own error.
  TW_TRY(std::vector<Token> tokens, tokenize_sql(read, sql));
  for (std::size_t i = 0; i < tokens.size(); ++i) {
    const TokenType t = tokens[i].token_type;
    // The cosine operator arrives as a single token, so no lookahead is needed.
    if (t == TokenType::NullsafeEq) {
      return Error::unsupported("PostgreSQL pgvector cosine distance operator <=>", "SQLite");
    }
    // The Hamming operator is matched as three tokens in a row. In a <~> b the tokens are a, <, ~,
    // >, b: the match is at i = 1, where 1 + 2 < 5 holds. Adding to i, rather than subtracting 2
    // from the size, avoids unsigned wraparound on texts of fewer than two tokens.
    if (t == TokenType::Lt && i + 2 < tokens.size() && tokens[i + 1].token_type == TokenType::Tilde &&
        tokens[i + 2].token_type == TokenType::Gt) {
      return Error::unsupported("PostgreSQL pgvector Hamming distance operator <~>", "SQLite");
    }
  }
  return {};
}

}  // namespace

// The span views a constant array with static storage, so it stays valid for the whole run of the
// program.
std::span<const TranspileStage> transpile_stages() { return kStages; }

// Asks the same conditions as transpile_statement without running anything. They see just the
// context, so one plan fits all statements of a request. PostgreSQL to SQLite, for example, plans
// rewrite_postgres_functions before map_postgres_types_for_sqlite, and check_target_support
// directly before "generate".
std::vector<std::string_view> planned_stages(const StatementContext& context) {
  std::vector<std::string_view> names;
  for (const TranspileStage& stage : kStages) {
    if (stage.applies(context)) names.push_back(stage.name);
  }
  names.push_back("generate");
  if (touches_up_pretty_output(context)) names.push_back("snowflake_pretty_touch_up");
  return names;
}

// Takes the statement by value and passes ownership through the applicable steps in table order.
Result<std::string> transpile_statement(const StatementContext& context, Expression statement) {
  for (const TranspileStage& stage : kStages) {
    if (!stage.applies(context)) continue;
    // Each step consumes the statement and its result takes the same variable, so the next step
    // sees the rewritten tree. The first error ends the loop, and no text is generated.
    TW_TRY(statement, stage.run(std::move(statement), context));
  }
  TW_TRY(std::string text,
         generate_sql_with_options(context.write, statement, context.read_kind(), context.options));
  // Works on the finished text, not the tree, so it has to follow generation.
  if (touches_up_pretty_output(context)) text = touch_up_snowflake_pretty_output(std::move(text));
  return text;
}

ComplexityGuardOptions transpile_limits(const ComplexityGuardOptions& limits, DialectType read,
                                        DialectType write) {
  ComplexityGuardOptions effective = limits;
  // Limits count as unset when they equal a default-constructed value. If one field differs, the
  // caller's whole set is kept unchanged; it is not merged with the ClickHouse defaults.
  const bool all_defaults = limits == ComplexityGuardOptions{};
  if (all_defaults && (read == D::ClickHouse || write == D::ClickHouse)) {
    effective = ComplexityGuardOptions::defaults_for(D::ClickHouse);
  }
  return effective;
}

// Returns one text per parsed statement, in source order. An error in any statement fails the
// whole request, and texts already generated are dropped.
Result<std::vector<std::string>> transpile_sql(const Dialect& read, std::string_view sql,
                                               const Dialect& write, const TranspileOptions& options) {
  StatementContext context{read, write, options};
  // The context holds its own copy of the options, so the adjusted limits reach the parser, the
  // steps and the generator while the caller's options stay as they were. This must precede the
  // size check, which reads the adjusted limits.
  context.options.limits = transpile_limits(options.limits, read.dialect_type, write.dialect_type);
  // The size check comes before any other work, the vector-operator scan
  // (which tokenizes the whole text) included.
  TW_CHECK(check_input_size(sql, context.options.limits));
  // Runs before parsing, so one of these operators is reported as unsupported by SQLite before the
  // parser sees the text. For other pairs the extra tokenizing is skipped.
  if (write.dialect_type == D::SQLite && read.dialect_type == D::PostgreSQL) {
    TW_CHECK(check_vector_operators(read, sql));
  }
  TW_TRY(std::vector<Expression> statements, parse_sql(read, sql, context.options.limits));
  std::vector<std::string> texts;
  texts.reserve(statements.size());
  const bool both_generic = read.dialect_type == D::Generic && write.dialect_type == D::Generic;
  for (Expression& statement : statements) {
    // Generic to Generic bypasses the step table: the statement gets the final support check and
    // is generated as parsed, with no rewrite passes in between.
    if (both_generic) {
      TW_CHECK(check_target_support(statement, D::Generic, D::Generic, context.options));
      TW_TRY(std::string text, generate_sql_with_options(write, statement, D::Generic, context.options));
      texts.push_back(std::move(text));
    } else {
      // Moves the statement out of the vector, which is why the loop variable is a non-const
      // reference; the moved-from element is not read again.
      TW_TRY(std::string text, transpile_statement(context, std::move(statement)));
      texts.push_back(std::move(text));
    }
  }
  return texts;
}

}  // namespace tarnwick
