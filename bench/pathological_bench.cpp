// Inputs built to find super-linear work: each case runs at several sizes,
// and time per size unit should stay flat as the size grows.
// bench/pathological.py runs each size in its own process to add the peak
// memory and prints the curves.
//
//   BM_DollarTags/N     SELECT $a0$ $a1$ ... (N tags that never close), tokenize, PostgreSQL
//   BM_NestedParens/N   SELECT ((...(1)...)) with N levels, parse without guard limits
//   BM_LongList/N       SELECT 1, 1, ... with N items, parse with the default guards
//   BM_Commas/N         N MiB of commas, parse with the default guards (token budget error)
//   BM_AnnotateNestedSubqueries/N  SELECT (SELECT (... SELECT 1 ...)) with N levels, type annotation
//   BM_AnnotateLongSum/N           SELECT 1+1+...+1 with N terms, type annotation
//   BM_ValidateManyAliases/N       SELECT a AS c0, c0 + 1 AS c1, ... with N aliases, schema validation
//                                  with every check in DuckDB (each alias typed through a probe query,
//                                  later projections and WHERE seeing the aliases in the lints)
//   BM_ValidateLongSum/N           SELECT x+x+...+x FROM u with N terms, u not in the schema (no
//                                  inferred types), schema validation with type checks
//   BM_LintGroupedLongSum/N        SELECT a+a+...+a FROM t GROUP BY a + 1 with N terms, the lints
//                                  (each node of the sum is a candidate for the GROUP BY expression)
//   BM_QualifyTablesNestedDerived/N   SELECT * FROM (SELECT * FROM (... SELECT x FROM a ...) AS s) AS s
//                                     with N levels, table qualification
//   BM_QualifyColumnsNestedDerived/N  the same query, table and column qualification against an
//                                     empty schema
//   BM_AnalyzeUnionChain/N   SELECT a0 FROM t0 UNION SELECT a1 FROM t1 ... with N branches, query analysis
//   BM_AnalyzeWideSelect/N   SELECT c0, c1, ... FROM t with N output columns, query analysis
//
// The entry roads: every analysing entry (analyze_query, validate and
// validate_with_schema with the semantic checks, lineage of a, diff of the
// text with itself, format, tokenize, OpenLineage's run event of INSERT INTO
// o ...) over each input family, under the default guards, registered as
// BM_<Entry>_<Family>/N:
//   JoinChain/N      SELECT t0.a FROM t0 JOIN t1 ON t0.a = t1.a ... with N joins
//   CteChain/N       WITH c0 AS (SELECT a FROM t), c1 AS (SELECT a FROM c0), ... N CTEs
//   StarOverCtes/N   WITH c0 AS (SELECT 0 AS a), ... SELECT * FROM c0, c1, ... over N CTEs
//   NestedCtes/N     WITH c AS (WITH c AS (... SELECT a FROM t ...) SELECT a FROM c) ... N levels
//   NestedDerived/N  SELECT a FROM (SELECT a FROM (...) AS s) AS s with N levels
//   UnionChain/N     SELECT a FROM t0 UNION ALL SELECT a FROM t1 ... with N branches
//   WideSum/N        SELECT a0 + b0 AS c0, a1 + b1 AS c1, ... FROM t with N outputs
//   Comments/N       SELECT a /*c*/ + a /*c*/ + a ... with N comments
//
//   BM_NotChainToPostgres/N  SELECT NOT NOT ... 1 with N NOTs, transpiled to PostgreSQL without guard limits
//   BM_PrettyNestedCase/N    SELECT CASE WHEN a = 1 THEN CASE ... END END FROM t with N levels, transpiled
//                            to T-SQL with pretty printing, without guard limits
//   BM_NestedTranspile/FAMILY/TARGET/N  a construct nested N levels deep, transpiled from generic to
//                                       TARGET under the default guards; the families:
//     derived  SELECT * FROM (SELECT * FROM (... SELECT a FROM t ...) AS s) AS s
//     scalar   SELECT a FROM t WHERE a = (SELECT a FROM t WHERE a = (... SELECT a FROM t ...))
//     exists   SELECT a FROM t WHERE EXISTS (SELECT a FROM t WHERE EXISTS (...))
//     in       SELECT a FROM t WHERE a IN (SELECT a FROM t WHERE a IN (...))
//     case     SELECT CASE WHEN a = 1 THEN CASE WHEN a = 1 THEN ... 1 ... END END FROM t
//     cast     SELECT CAST(CAST(... a ... AS INT) AS INT) FROM t
//     union    SELECT a0 FROM t UNION SELECT a1 FROM t UNION ... (N branches)
//     not      SELECT a FROM t WHERE NOT NOT ... a = 1
//
// The size ladders (each size doubles):
//   BM_LineageWithSchemaStarCtesWidth/N        16 SELECT * CTEs over a table of N columns, lineage of c0
//                                              with the schema
//   BM_LineageWithSchemaStarCtesChain/N        N SELECT * CTEs over a table of 256 columns, the same
//   BM_OutputColumnsWithSchemaStarCtesWidth/N  the same two inputs, output columns with the schema
//   BM_OutputColumnsWithSchemaStarCtesChain/N
//   BM_LineageLongCteChain/N         a chain of N CTEs, lineage of a
//   BM_DiffInList/N                  SELECT a FROM t WHERE a IN (0, ..., N-1), diffed with itself
//   BM_ValidateWithSchemaWideTyped/N N projections c<i> + 1 over a table of 2N columns, type checks on
//   BM_QualifyTablesCteChain/N       a chain of N CTEs, table qualification
//   BM_OptimizeCteChain/N            a chain of N CTEs, the optimizer
//   BM_TsqlNestedParens/N            SELECT ((...(1)...)) with N levels, written for T-SQL, no guards
//   BM_TokenizeLongText/N            N bytes of SELECT a + a + ..., tokenize (the figure: peak memory)
//   BM_AnalyzeUnionOneTable/N        SELECT a FROM t UNION ALL SELECT a FROM t ... N branches, query analysis
//   BM_AnalyzeNestedCtes/N           WITH c AS (WITH c AS (... SELECT a FROM t ...) SELECT a FROM c) ... N
//                                    levels (NestedCtes of the roads) without guard limits, query analysis
//   BM_DiffNestedCtes/N              the same tree diffed with itself
//   BM_OutputColumnsWithSchemaNestedCtes/N  the same, output columns with a schema of t
//   BM_QualifyTablesNestedCtes/N     the same, table qualification
//   BM_OptimizeNestedCtes/N          the same, the optimizer
//   BM_ValidateWithSchemaNestedCtes/N  the same, schema validation with every check
//   BM_OutputColumnsWithSchemaUnreachedCtes/N  N SELECT * CTEs over a table of 256 columns, the outer query
//                                    reading the first only, output columns with the schema
#include <benchmark/benchmark.h>

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dialects/mod.h"
#include "diff/diff.h"
#include "entries/analyze_query.h"
#include "entries/diff.h"
#include "entries/entries.h"
#include "entries/format.h"
#include "entries/lineage.h"
#include "entries/optimize.h"
#include "entries/transpile.h"
#include "entries/validate.h"
#include "entries/validate_with_schema.h"
#include "guard.h"
#include "lineage/lineage.h"
#include "openlineage/openlineage.h"
#include "optimizer/annotate_types.h"
#include "optimizer/optimizer.h"
#include "optimizer/qualify_columns.h"
#include "optimizer/qualify_tables.h"
#include "parser/parse.h"
#include "schema/build_schema.h"
#include "schema/schema_info.h"
#include "scope/output_columns.h"
#include "tokens/tokenizer.h"

namespace tarnwick {
namespace {

std::string dollar_tags(std::int64_t n) {
  std::string s = "SELECT";
  for (std::int64_t i = 0; i < n; ++i) s += " $a" + std::to_string(i) + "$";
  return s;
}

std::string nested_parens(std::int64_t n) {
  return "SELECT " + std::string(static_cast<std::size_t>(n), '(') + "1" +
         std::string(static_cast<std::size_t>(n), ')');
}

std::string long_list(std::int64_t n) {
  std::string s = "SELECT 1";
  for (std::int64_t i = 1; i < n; ++i) s += ", 1";
  return s;
}

void BM_DollarTags(benchmark::State& state) {
  const auto sql = std::make_shared<const std::string>(dollar_tags(state.range(0)));
  const Dialect d = dialect_for_type(DialectType::PostgreSQL);
  for (auto _ : state) {
    auto r = tokenize_source(d, sql);
    benchmark::DoNotOptimize(r);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sql->size()));
  state.counters["bytes"] = static_cast<double>(sql->size());
}
BENCHMARK(BM_DollarTags)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMillisecond);

void BM_NestedParens(benchmark::State& state) {
  const std::string sql = nested_parens(state.range(0));
  const ComplexityGuardOptions limits = ComplexityGuardOptions::unlimited();
  for (auto _ : state) {
    auto r = parse_sql(sql, DialectType::Generic, limits);
    if (!r.ok()) state.SkipWithError(r.error().to_string().c_str());
    benchmark::DoNotOptimize(r);
  }
  state.counters["bytes"] = static_cast<double>(sql.size());
}
BENCHMARK(BM_NestedParens)->RangeMultiplier(4)->Range(1 << 8, 1 << 16)->Unit(benchmark::kMillisecond);

void BM_LongList(benchmark::State& state) {
  const std::string sql = long_list(state.range(0));
  for (auto _ : state) {
    auto r = parse_sql(sql, DialectType::Generic);
    if (!r.ok()) state.SkipWithError(r.error().to_string().c_str());
    benchmark::DoNotOptimize(r);
  }
  state.counters["bytes"] = static_cast<double>(sql.size());
}
BENCHMARK(BM_LongList)->RangeMultiplier(4)->Range(1 << 10, 1 << 18)->Unit(benchmark::kMillisecond);

void BM_Commas(benchmark::State& state) {
  const std::string sql(static_cast<std::size_t>(state.range(0)) << 20, ',');
  for (auto _ : state) {
    auto r = parse_sql(sql, DialectType::Generic);
    if (r.ok()) state.SkipWithError("expected the token budget error");
    benchmark::DoNotOptimize(r);
  }
  state.counters["bytes"] = static_cast<double>(sql.size());
}
BENCHMARK(BM_Commas)->RangeMultiplier(2)->Range(1, 16)->Unit(benchmark::kMillisecond);

std::string nested_subqueries(std::int64_t n) {
  std::string s;
  for (std::int64_t i = 0; i < n; ++i) s += "SELECT (";
  s += "SELECT 1";
  s += std::string(static_cast<std::size_t>(n), ')');
  return s;
}

std::string long_sum(std::int64_t n) {
  std::string s = "SELECT 1";
  for (std::int64_t i = 1; i < n; ++i) s += "+1";
  return s;
}

// Parses once, then annotates a copy of the tree per iteration.
void annotate_each_iteration(benchmark::State& state, const std::string& sql) {
  auto parsed = parse_sql(sql, DialectType::Generic, ComplexityGuardOptions::unlimited());
  if (!parsed.ok()) {
    state.SkipWithError(parsed.error().to_string().c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    Expression tree = parsed->front();
    state.ResumeTiming();
    auto columns = annotate_query_types(tree, nullptr, std::nullopt);
    benchmark::DoNotOptimize(columns);
  }
  state.counters["bytes"] = static_cast<double>(sql.size());
}

void BM_AnnotateNestedSubqueries(benchmark::State& state) {
  annotate_each_iteration(state, nested_subqueries(state.range(0)));
}
BENCHMARK(BM_AnnotateNestedSubqueries)
    ->Arg(625)
    ->Arg(1250)
    ->Arg(2500)
    ->Arg(5000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

void BM_AnnotateLongSum(benchmark::State& state) { annotate_each_iteration(state, long_sum(state.range(0))); }
BENCHMARK(BM_AnnotateLongSum)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond);

std::string chained_aliases(std::int64_t n) {
  std::string s = "SELECT a AS c0";
  for (std::int64_t i = 1; i < n; ++i) s += ", c" + std::to_string(i - 1) + " + 1 AS c" + std::to_string(i);
  return s + " FROM t";
}

void BM_ValidateManyAliases(benchmark::State& state) {
  const std::string sql = chained_aliases(state.range(0));
  ValidationSchema schema;
  SchemaTable table;
  table.name = "t";
  SchemaColumn column;
  column.name = "a";
  column.type = "INT";
  table.columns.push_back(column);
  schema.tables.push_back(table);
  SchemaValidationOptions options;
  options.check_types = options.check_references = options.semantic = true;
  const Dialect duckdb = dialect_for_type(DialectType::DuckDB);
  for (auto _ : state) {
    ValidationOutcome outcome = validate_with_schema_core(sql, duckdb, schema, options);
    if (!outcome.valid) state.SkipWithError("expected a valid statement");
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["bytes"] = static_cast<double>(sql.size());
}
BENCHMARK(BM_ValidateManyAliases)->RangeMultiplier(2)->Range(250, 4000)->Unit(benchmark::kMillisecond);

void BM_ValidateLongSum(benchmark::State& state) {
  std::string sql = "SELECT x";
  for (std::int64_t i = 1; i < state.range(0); ++i) sql += "+x";
  sql += " FROM u";
  SchemaValidationOptions options;
  options.check_types = true;
  options.complexity_guard = ComplexityGuardOptions::unlimited();
  const Dialect generic = dialect_for_type(DialectType::Generic);
  const ValidationSchema schema;
  for (auto _ : state) {
    ValidationOutcome outcome = validate_with_schema_core(sql, generic, schema, options);
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["bytes"] = static_cast<double>(sql.size());
}
BENCHMARK(BM_ValidateLongSum)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond);

void BM_LintGroupedLongSum(benchmark::State& state) {
  std::string sql = "SELECT a";
  for (std::int64_t i = 1; i < state.range(0); ++i) sql += "+a";
  sql += " FROM t GROUP BY a + 1";
  ValidateOptions options;
  options.semantic = true;
  options.complexity_guard = ComplexityGuardOptions::unlimited();
  const Dialect generic = dialect_for_type(DialectType::Generic);
  for (auto _ : state) {
    ValidationOutcome outcome = validate_sql(sql, generic, options);
    benchmark::DoNotOptimize(outcome);
  }
  state.counters["bytes"] = static_cast<double>(sql.size());
}
BENCHMARK(BM_LintGroupedLongSum)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond);

std::string nested_derived_tables(std::int64_t n) {
  std::string s;
  for (std::int64_t i = 0; i < n; ++i) s += "SELECT * FROM (";
  s += "SELECT x FROM a";
  for (std::int64_t i = 0; i < n; ++i) s += ") AS s";
  return s;
}

// Parses once, then runs `step` on a copy of the tree per iteration; the
// text size is reported as a counter.
template <class Step>
void qualify_each_iteration(benchmark::State& state, const std::string& sql, Step step) {
  auto parsed = parse_sql(sql, DialectType::Generic, ComplexityGuardOptions::unlimited());
  if (!parsed.ok()) {
    state.SkipWithError(parsed.error().to_string().c_str());
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    Expression tree = parsed->front();
    state.ResumeTiming();
    auto result = step(std::move(tree));
    benchmark::DoNotOptimize(result);
  }
  state.counters["bytes"] = static_cast<double>(sql.size());
}

void BM_QualifyTablesNestedDerived(benchmark::State& state) {
  qualify_each_iteration(state, nested_derived_tables(state.range(0)), [](Expression tree) {
    QualifyTablesOptions options;
    return qualify_tables_statement(std::move(tree), options);
  });
}
BENCHMARK(BM_QualifyTablesNestedDerived)->RangeMultiplier(2)->Range(250, 2000)->Unit(benchmark::kMillisecond);

void BM_QualifyColumnsNestedDerived(benchmark::State& state) {
  const SchemaInfo schema(DialectType::Generic);
  qualify_each_iteration(state, nested_derived_tables(state.range(0)), [&schema](Expression tree) {
    return qualify_with_schema(std::move(tree), schema, DialectType::Generic);
  });
}
BENCHMARK(BM_QualifyColumnsNestedDerived)
    ->RangeMultiplier(2)
    ->Range(250, 2000)
    ->Unit(benchmark::kMillisecond);

std::string union_chain(std::int64_t n) {
  std::string s;
  for (std::int64_t i = 0; i < n; ++i) {
    if (i > 0) s += " UNION ";
    s += "SELECT a" + std::to_string(i) + " FROM t" + std::to_string(i);
  }
  return s;
}

std::string wide_select(std::int64_t n) {
  std::string s = "SELECT c0";
  for (std::int64_t i = 1; i < n; ++i) s += ", c" + std::to_string(i);
  return s + " FROM t";
}

// Parses and analyses the whole text each iteration, without guard limits.
void analyze_each_iteration(benchmark::State& state, const std::string& sql) {
  AnalyzeQueryOptions options;
  options.complexity_guard = ComplexityGuardOptions::unlimited();
  for (auto _ : state) {
    auto report = analyze_query_report(sql, options);
    if (!report.ok()) state.SkipWithError(report.error().to_string().c_str());
    benchmark::DoNotOptimize(report);
  }
  state.counters["bytes"] = static_cast<double>(sql.size());
}

void BM_AnalyzeUnionChain(benchmark::State& state) {
  analyze_each_iteration(state, union_chain(state.range(0)));
}
BENCHMARK(BM_AnalyzeUnionChain)->Arg(100)->Arg(200)->Arg(400)->Arg(800)->Unit(benchmark::kMillisecond);

void BM_AnalyzeWideSelect(benchmark::State& state) {
  analyze_each_iteration(state, wide_select(state.range(0)));
}
BENCHMARK(BM_AnalyzeWideSelect)->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Unit(benchmark::kMillisecond);

std::string join_chain(std::int64_t n) {
  std::string s = "SELECT t0.a FROM t0";
  for (std::int64_t i = 1; i <= n; ++i) {
    const std::string prev = "t" + std::to_string(i - 1), cur = "t" + std::to_string(i);
    s += " JOIN " + cur + " ON " + prev + ".a = " + cur + ".a";
  }
  return s;
}

// WITH <p>0 AS (SELECT <items> FROM t), <p>1 AS (SELECT <items> FROM <p>0),
// ... SELECT <out> FROM <p><n-1>
std::string chain_of_ctes(std::int64_t n, const std::string& p, const std::string& items,
                          const std::string& out) {
  std::string s = "WITH " + p + "0 AS (SELECT " + items + " FROM t)";
  for (std::int64_t i = 1; i < n; ++i)
    s += ", " + p + std::to_string(i) + " AS (SELECT " + items + " FROM " + p + std::to_string(i - 1) + ")";
  return s + " SELECT " + out + " FROM " + p + std::to_string(n - 1);
}

std::string cte_chain(std::int64_t n) { return chain_of_ctes(n, "c", "a", "a"); }

// WITH c0 AS (SELECT 0 AS a), c1 AS (SELECT 1 AS a), ... SELECT * FROM c0, c1, ...
std::string star_over_ctes(std::int64_t n) {
  std::string s = "WITH ";
  for (std::int64_t i = 0; i < n; ++i)
    s += (i ? ", c" : "c") + std::to_string(i) + " AS (SELECT " + std::to_string(i) + " AS a)";
  s += " SELECT * FROM ";
  for (std::int64_t i = 0; i < n; ++i) s += (i ? ", c" : "c") + std::to_string(i);
  return s;
}

std::string nested_ctes(std::int64_t n) {
  std::string s;
  for (std::int64_t i = 0; i < n; ++i) s += "WITH c AS (";
  s += "SELECT a FROM t";
  for (std::int64_t i = 0; i < n; ++i) s += ") SELECT a FROM c";
  return s;
}

std::string nested_derived(std::int64_t n) {
  std::string s;
  for (std::int64_t i = 0; i < n; ++i) s += "SELECT a FROM (";
  s += "SELECT a FROM t";
  for (std::int64_t i = 0; i < n; ++i) s += ") AS s";
  return s;
}

std::string union_all_chain(std::int64_t n) {
  std::string s = "SELECT a FROM t0";
  for (std::int64_t i = 1; i < n; ++i) s += " UNION ALL SELECT a FROM t" + std::to_string(i);
  return s;
}

std::string wide_sum(std::int64_t n) {
  std::string s = "SELECT a0 + b0 AS c0";
  for (std::int64_t i = 1; i < n; ++i) {
    const std::string k = std::to_string(i);
    s += ", a" + k + " + b" + k + " AS c" + k;
  }
  return s + " FROM t";
}

std::string commented_sum(std::int64_t n) {
  std::string s = "SELECT a";
  for (std::int64_t i = 0; i < n; ++i) s += " /*c*/ + a";
  return s;
}

// Calls, tuples and arrays nested in their first argument, each with a
// second argument, so that the pretty writers have a list to measure.
std::string nested_calls(std::int64_t n) {
  std::string s = "SELECT ";
  for (std::int64_t i = 0; i < n; ++i) s += "FN(";
  s += "a";
  for (std::int64_t i = 0; i < n; ++i) s += ", b" + std::to_string(i) + ")";
  return s + " FROM t";
}

std::string nested_tuples(std::int64_t n) {
  std::string s = "SELECT * FROM t WHERE ";
  for (std::int64_t i = 0; i < n; ++i) s += "(";
  s += "a";
  for (std::int64_t i = 0; i < n; ++i) s += ", b" + std::to_string(i) + ")";
  return s + " IS NOT NULL";
}

std::string nested_arrays(std::int64_t n) {
  std::string s = "SELECT ";
  for (std::int64_t i = 0; i < n; ++i) s += "ARRAY[";
  s += "a";
  for (std::int64_t i = 0; i < n; ++i) s += ", b" + std::to_string(i) + "]";
  return s + " FROM t";
}

struct RoadFamily {
  const char* name;
  std::string (*make)(std::int64_t);
  std::int64_t sizes[4];
};

constexpr RoadFamily kRoadFamilies[] = {
    {"JoinChain", join_chain, {250, 500, 1000, 2000}},
    {"CteChain", cte_chain, {250, 500, 1000, 2000}},
    {"StarOverCtes", star_over_ctes, {250, 500, 1000, 2000}},
    {"NestedCtes", nested_ctes, {32, 64, 128, 256}},
    {"NestedDerived", nested_derived, {32, 64, 128, 256}},
    {"UnionChain", union_all_chain, {125, 250, 500, 1000}},
    {"WideSum", wide_sum, {500, 1000, 2000, 4000}},
    {"Comments", commented_sum, {1 << 12, 1 << 14, 1 << 16, 1 << 18}},
    {"NestedCalls", nested_calls, {32, 64, 128, 256}},
    {"NestedTuples", nested_tuples, {32, 64, 128, 256}},
    {"NestedArrays", nested_arrays, {32, 64, 128, 256}},
};

// One entry call; a refusal (a guard, an unsupported statement) is a result
// like any other here: the curve of the work done up to it is what counts.
using RoadEntry = bool (*)(const std::string& sql);

bool road_analyze(const std::string& sql) { return analyze_query_report(sql, AnalyzeQueryOptions{}).ok(); }

bool road_validate(const std::string& sql) {
  ValidateOptions options;
  options.semantic = true;
  return validate_sql(sql, dialect_for_type(DialectType::Generic), options).valid;
}

// Table t with the INT columns a and b.
ValidationSchema table_t_schema() {
  ValidationSchema schema;
  SchemaTable table;
  table.name = "t";
  for (const char* name : {"a", "b"}) {
    SchemaColumn column;
    column.name = name;
    column.type = "INT";
    table.columns.push_back(column);
  }
  schema.tables.push_back(table);
  return schema;
}

bool road_validate_with_schema(const std::string& sql) {
  static const ValidationSchema schema = table_t_schema();
  SchemaValidationOptions options;
  options.check_types = options.check_references = options.semantic = true;
  return validate_with_schema_core(sql, dialect_for_type(DialectType::Generic), schema, options).valid;
}

bool road_lineage(const std::string& sql) {
  return lineage_of_sql(sql, DialectType::Generic, ColumnTarget{"a", std::nullopt}, nullptr, false).ok();
}

bool road_diff(const std::string& sql) { return diff_sql(sql, sql, DialectType::Generic).ok(); }

bool road_format(const std::string& sql) {
  return pretty_format_sql(sql, dialect_for_type(DialectType::Generic), FormatGuardOptions{}).ok();
}

bool road_tokenize(const std::string& sql) {
  return tokenize_with_limits(dialect_for_type(DialectType::Generic), sql, ComplexityGuardOptions{}).ok();
}

bool road_openlineage(const std::string& sql) {
  OpenLineageOptions options;
  options.producer = "bench";
  options.dataset_namespace = "ns";
  options.job_namespace = "bench";
  options.job_name = "roads";
  options.event_time = "2024-01-01T00:00:00Z";
  options.run_id = "r";
  options.event_type = OpenLineageEventType::Complete;
  return build_openlineage_run_event("INSERT INTO o " + sql, options).ok();
}

struct RoadEntryRow {
  const char* name;
  RoadEntry run;
};

constexpr RoadEntryRow kRoadEntries[] = {
    {"Analyze", road_analyze},
    {"Validate", road_validate},
    {"ValidateWithSchema", road_validate_with_schema},
    {"Lineage", road_lineage},
    {"Diff", road_diff},
    {"Format", road_format},
    {"Tokenize", road_tokenize},
    {"OpenLineage", road_openlineage},
};

// Runs `entry` on `sql`; the text size and whether the last call succeeded
// are reported as counters.
template <class Entry>
void run_sql_ladder(benchmark::State& state, const std::string& sql, Entry entry) {
  bool ok = false;
  for (auto _ : state) {
    ok = entry(sql);
    benchmark::DoNotOptimize(ok);
  }
  state.counters["bytes"] = static_cast<double>(sql.size());
  state.counters["ok"] = ok ? 1 : 0;
}

[[maybe_unused]] const int kRoadsRegistered = [] {
  for (const RoadEntryRow& entry : kRoadEntries) {
    for (const RoadFamily& family : kRoadFamilies) {
      const std::string name = std::string("BM_") + entry.name + "_" + family.name;
      auto* bench = benchmark::RegisterBenchmark(name.c_str(), [entry, family](benchmark::State& state) {
        run_sql_ladder(state, family.make(state.range(0)), entry.run);
      });
      for (std::int64_t size : family.sizes) bench->Arg(size);
      bench->Unit(benchmark::kMillisecond)->Iterations(1);
    }
  }
  return 0;
}();

std::string repeated(std::string_view piece, std::int64_t n) {
  std::string out;
  out.reserve(piece.size() * static_cast<std::size_t>(n));
  for (std::int64_t i = 0; i < n; ++i) out += piece;
  return out;
}

void transpile_unlimited(benchmark::State& state, const std::string& sql, DialectType target, bool pretty) {
  const Dialect read = dialect_for_type(DialectType::Generic);
  const Dialect write = dialect_for_type(target);
  TranspileOptions options;
  options.limits = ComplexityGuardOptions::unlimited();
  options.pretty = pretty;
  for (auto _ : state) {
    auto out = transpile_sql(read, sql, write, options);
    if (!out.ok()) state.SkipWithError(out.error().to_string().c_str());
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(sql.size());
}

void BM_NotChainToPostgres(benchmark::State& state) {
  transpile_unlimited(state, "SELECT " + repeated("NOT ", state.range(0)) + "1", DialectType::PostgreSQL,
                      false);
}
BENCHMARK(BM_NotChainToPostgres)->RangeMultiplier(4)->Range(1 << 10, 1 << 16)->Unit(benchmark::kMillisecond);

void BM_PrettyNestedCase(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  transpile_unlimited(
      state, "SELECT " + repeated("CASE WHEN a = 1 THEN ", n) + "1" + repeated(" END", n) + " FROM t",
      DialectType::TSQL, true);
}
BENCHMARK(BM_PrettyNestedCase)->RangeMultiplier(2)->Range(125, 1000)->Unit(benchmark::kMillisecond);

// The pretty call, tuple and array writers over deep nesting, without guard
// limits: each level measures its items only up to the line width.
void BM_PrettyNestedCalls(benchmark::State& state) {
  transpile_unlimited(state, nested_calls(state.range(0)), DialectType::PostgreSQL, true);
}
BENCHMARK(BM_PrettyNestedCalls)->RangeMultiplier(2)->Range(125, 1000)->Unit(benchmark::kMillisecond);

void BM_PrettyNestedTuples(benchmark::State& state) {
  transpile_unlimited(state, nested_tuples(state.range(0)), DialectType::PostgreSQL, true);
}
BENCHMARK(BM_PrettyNestedTuples)->RangeMultiplier(2)->Range(125, 1000)->Unit(benchmark::kMillisecond);

void BM_PrettyNestedArrays(benchmark::State& state) {
  transpile_unlimited(state, nested_arrays(state.range(0)), DialectType::PostgreSQL, true);
}
BENCHMARK(BM_PrettyNestedArrays)->RangeMultiplier(2)->Range(125, 1000)->Unit(benchmark::kMillisecond);

struct NestingFamily {
  const char* name;
  std::string (*sql)(std::int64_t);
};

constexpr NestingFamily kNestingFamilies[] = {
    {"derived",
     [](std::int64_t n) {
       return repeated("SELECT * FROM (", n) + "SELECT a FROM t" + repeated(") AS s", n);
     }},
    {"scalar",
     [](std::int64_t n) {
       return repeated("SELECT a FROM t WHERE a = (", n) + "SELECT a FROM t" + repeated(")", n);
     }},
    {"exists",
     [](std::int64_t n) {
       return repeated("SELECT a FROM t WHERE EXISTS (", n) + "SELECT a FROM t" + repeated(")", n);
     }},
    {"in",
     [](std::int64_t n) {
       return repeated("SELECT a FROM t WHERE a IN (", n) + "SELECT a FROM t" + repeated(")", n);
     }},
    {"case",
     [](std::int64_t n) {
       return "SELECT " + repeated("CASE WHEN a = 1 THEN ", n) + "1" + repeated(" END", n) + " FROM t";
     }},
    {"cast",
     [](std::int64_t n) {
       return "SELECT " + repeated("CAST(", n) + "a" + repeated(" AS INT)", n) + " FROM t";
     }},
    {"union",
     [](std::int64_t n) {
       std::string s = "SELECT a0 FROM t";
       for (std::int64_t i = 1; i < n; ++i) s += " UNION SELECT a" + std::to_string(i) + " FROM t";
       return s;
     }},
    {"not", [](std::int64_t n) { return "SELECT a FROM t WHERE " + repeated("NOT ", n) + "a = 1"; }},
};

// Transpiles the whole text each iteration, under the default guards.
void BM_NestedTranspile(benchmark::State& state, const NestingFamily& family, DialectType target) {
  const std::string sql = family.sql(state.range(0));
  const Dialect read = dialect_for_type(DialectType::Generic);
  const Dialect write = dialect_for_type(target);
  const TranspileOptions options;
  for (auto _ : state) {
    auto out = transpile_sql(read, sql, write, options);
    if (!out.ok()) state.SkipWithError(out.error().to_string().c_str());
    benchmark::DoNotOptimize(out);
  }
  state.counters["bytes"] = static_cast<double>(sql.size());
}

[[maybe_unused]] const bool kNestedTranspileRegistered = [] {
  for (const NestingFamily& family : kNestingFamilies) {
    for (std::size_t d = 0; d < kDialectCount; ++d) {
      const auto target = static_cast<DialectType>(d);
      const std::string name =
          std::string("BM_NestedTranspile/") + family.name + "/" + std::string(dialect_name(target));
      benchmark::RegisterBenchmark(name.c_str(), BM_NestedTranspile, family, target)
          ->Arg(16)
          ->Arg(30)
          ->Arg(50)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

// ---------------------------------------------------------------- size ladders
//
// One ladder per analysing entry and input shape; each size doubles, and
// bench/pathological.py prints the time ratio per doubling (2 for linear
// work) next to the peak memory.

ValidationSchema wide_table_schema(std::int64_t columns) {
  ValidationSchema schema;
  SchemaTable table;
  table.name = "t";
  for (std::int64_t i = 0; i < columns; ++i) {
    SchemaColumn column;
    column.name = "c" + std::to_string(i);
    column.type = "INT";
    table.columns.push_back(std::move(column));
  }
  schema.tables.push_back(std::move(table));
  return schema;
}

std::string star_cte_chain(std::int64_t ctes) { return chain_of_ctes(ctes, "s", "*", "c0"); }

bool lineage_with_schema_ok(const std::string& sql, const SchemaInfo& schema) {
  return lineage_of_sql(sql, DialectType::Generic, ColumnTarget{"c0", std::nullopt}, &schema, true).ok();
}

bool output_columns_with_schema_ok(const std::string& sql, const SchemaInfo& schema) {
  return output_columns_of_sql(sql, DialectType::Generic, &schema, true).ok();
}

// Sizes from `low` to `high`, each double the one before, one run each.
void doubling_sizes(benchmark::internal::Benchmark* bench, std::int64_t low, std::int64_t high) {
  for (std::int64_t n = low; n <= high; n *= 2) bench->Arg(n);
  bench->Iterations(1)->Unit(benchmark::kMillisecond);
}

// The SELECT * CTE ladders of the entries with a schema: by width (16 CTEs
// over a table of N columns) or by length (N CTEs over 256 columns).
struct StarCteLadder {
  const char* name;
  bool (*entry)(const std::string& sql, const SchemaInfo& schema);
  bool by_width;
};

constexpr StarCteLadder kStarCteLadders[] = {
    {"BM_LineageWithSchemaStarCtesWidth", lineage_with_schema_ok, true},
    {"BM_LineageWithSchemaStarCtesChain", lineage_with_schema_ok, false},
    {"BM_OutputColumnsWithSchemaStarCtesWidth", output_columns_with_schema_ok, true},
    {"BM_OutputColumnsWithSchemaStarCtesChain", output_columns_with_schema_ok, false},
};

[[maybe_unused]] const int kStarCteLaddersRegistered = [] {
  for (const StarCteLadder& ladder : kStarCteLadders) {
    auto* bench = benchmark::RegisterBenchmark(ladder.name, [ladder](benchmark::State& state) {
      const std::int64_t n = state.range(0);
      const SchemaInfo schema = build_schema(wide_table_schema(ladder.by_width ? n : 256), std::nullopt);
      run_sql_ladder(state, star_cte_chain(ladder.by_width ? 16 : n),
                     [&](const std::string& sql) { return ladder.entry(sql, schema); });
    });
    doubling_sizes(bench, ladder.by_width ? 512 : 16, ladder.by_width ? 4096 : 128);
  }
  return 0;
}();

// A chain of N CTEs past the trace's depth guard (512 hops by default).
void BM_LineageLongCteChain(benchmark::State& state) {
  run_sql_ladder(state, cte_chain(state.range(0)), road_lineage);
}

// SELECT a FROM t WHERE a IN (0, 1, ..., N-1), diffed with itself.
void BM_DiffInList(benchmark::State& state) {
  std::string sql = "SELECT a FROM t WHERE a IN (0";
  for (std::int64_t i = 1; i < state.range(0); ++i) sql += ", " + std::to_string(i);
  run_sql_ladder(state, sql + ")", road_diff);
}

// SELECT c0 + 1 AS r0, ... (N projections) FROM t over a table of 2N
// columns, with the type checks.
void BM_ValidateWithSchemaWideTyped(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const ValidationSchema schema = wide_table_schema(2 * n);
  std::string sql = "SELECT c0 + 1 AS r0";
  for (std::int64_t i = 1; i < n; ++i) sql += ", c" + std::to_string(i) + " + 1 AS r" + std::to_string(i);
  sql += " FROM t";
  SchemaValidationOptions options;
  options.check_types = options.check_references = options.semantic = true;
  run_sql_ladder(state, sql, [&](const std::string& text) {
    return validate_with_schema_core(text, dialect_for_type(DialectType::Generic), schema, options).valid;
  });
}

void BM_QualifyTablesCteChain(benchmark::State& state) {
  qualify_each_iteration(state, cte_chain(state.range(0)), [](Expression tree) {
    return qualify_tables_statement(std::move(tree), QualifyTablesOptions{});
  });
}

void BM_OptimizeCteChain(benchmark::State& state) {
  run_sql_ladder(state, cte_chain(state.range(0)), [](const std::string& sql) {
    return optimize_sql(sql, dialect_for_type(DialectType::Generic)).ok();
  });
}

// SELECT ((...(1)...)) with N levels, written for T-SQL without guard limits.
void BM_TsqlNestedParens(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  transpile_unlimited(state, "SELECT " + repeated("(", n) + "1" + repeated(")", n), DialectType::TSQL, false);
}

// N bytes of SELECT a + a + ... for the tokenizer; the peak memory of the
// process is the figure (pathological.py).
void BM_TokenizeLongText(benchmark::State& state) {
  std::string sql = "SELECT a";
  sql.reserve(static_cast<std::size_t>(state.range(0)));
  while (static_cast<std::int64_t>(sql.size()) + 4 <= state.range(0)) sql += " + a";
  run_sql_ladder(state, sql, road_tokenize);
}

// The nested CTEs of the roads (each CTE's body a WITH of its own), past
// the default guards: query analysis, the tree difference with itself,
// output columns with a schema, table qualification, the optimizer and
// schema validation.
void BM_AnalyzeNestedCtes(benchmark::State& state) {
  analyze_each_iteration(state, nested_ctes(state.range(0)));
}

void BM_DiffNestedCtes(benchmark::State& state) {
  qualify_each_iteration(state, nested_ctes(state.range(0)),
                         [](Expression tree) { return diff_with_options(tree, tree, true, DiffOptions{}); });
}

void BM_OutputColumnsWithSchemaNestedCtes(benchmark::State& state) {
  const SchemaInfo schema = build_schema(table_t_schema(), std::nullopt);
  qualify_each_iteration(state, nested_ctes(state.range(0)), [&schema](Expression tree) {
    Result<Expression> prepared = qualify_for_lineage(tree, &schema, std::nullopt, true);
    return prepared.ok() && query_output_columns(*prepared, std::nullopt).ok();
  });
}

void BM_QualifyTablesNestedCtes(benchmark::State& state) {
  qualify_each_iteration(state, nested_ctes(state.range(0)), [](Expression tree) {
    return qualify_tables_statement(std::move(tree), QualifyTablesOptions{});
  });
}

void BM_OptimizeNestedCtes(benchmark::State& state) {
  qualify_each_iteration(state, nested_ctes(state.range(0)), [](Expression tree) {
    OptimizerOptions options;
    options.single_source_only = true;
    return run_optimizer(std::move(tree), options, default_optimizer_rules());
  });
}

void BM_ValidateWithSchemaNestedCtes(benchmark::State& state) {
  const ValidationSchema schema = table_t_schema();
  SchemaValidationOptions options;
  options.check_types = options.check_references = options.semantic = true;
  options.complexity_guard = ComplexityGuardOptions::unlimited();
  run_sql_ladder(state, nested_ctes(state.range(0)), [&](const std::string& text) {
    return validate_with_schema_core(text, dialect_for_type(DialectType::Generic), schema, options).valid;
  });
}

// N SELECT * CTEs over a table of 256 columns, each reading the table, of
// which the outer query reads the first: output columns with the schema.
void BM_OutputColumnsWithSchemaUnreachedCtes(benchmark::State& state) {
  const std::int64_t n = state.range(0);
  const SchemaInfo schema = build_schema(wide_table_schema(256), std::nullopt);
  std::string sql = "WITH s0 AS (SELECT * FROM t)";
  for (std::int64_t i = 1; i < n; ++i) sql += ", s" + std::to_string(i) + " AS (SELECT * FROM t)";
  sql += " SELECT c0 FROM s0";
  run_sql_ladder(state, sql,
                 [&](const std::string& text) { return output_columns_with_schema_ok(text, schema); });
}

// SELECT a FROM t UNION ALL SELECT a FROM t ... with N branches, query
// analysis: one table, so the report grows linearly with the chain.
void BM_AnalyzeUnionOneTable(benchmark::State& state) {
  std::string sql = "SELECT a FROM t";
  for (std::int64_t i = 1; i < state.range(0); ++i) sql += " UNION ALL SELECT a FROM t";
  run_sql_ladder(state, sql, road_analyze);
}

// The other ladders, each over its own sizes.
struct Ladder {
  const char* name;
  void (*run)(benchmark::State&);
  std::int64_t low;
  std::int64_t high;
};

constexpr Ladder kLadders[] = {
    {"BM_LineageLongCteChain", BM_LineageLongCteChain, 512, 4096},
    {"BM_DiffInList", BM_DiffInList, 1024, 8192},
    {"BM_ValidateWithSchemaWideTyped", BM_ValidateWithSchemaWideTyped, 250, 2000},
    {"BM_QualifyTablesCteChain", BM_QualifyTablesCteChain, 250, 32000},
    {"BM_OptimizeCteChain", BM_OptimizeCteChain, 250, 8000},
    {"BM_TsqlNestedParens", BM_TsqlNestedParens, 6250, 50000},
    {"BM_TokenizeLongText", BM_TokenizeLongText, 1 << 17, 1 << 20},
    {"BM_AnalyzeUnionOneTable", BM_AnalyzeUnionOneTable, 60, 480},
    {"BM_AnalyzeNestedCtes", BM_AnalyzeNestedCtes, 128, 1024},
    {"BM_DiffNestedCtes", BM_DiffNestedCtes, 128, 1024},
    {"BM_OutputColumnsWithSchemaNestedCtes", BM_OutputColumnsWithSchemaNestedCtes, 128, 1024},
    {"BM_OutputColumnsWithSchemaUnreachedCtes", BM_OutputColumnsWithSchemaUnreachedCtes, 16, 128},
    {"BM_QualifyTablesNestedCtes", BM_QualifyTablesNestedCtes, 128, 1024},
    {"BM_OptimizeNestedCtes", BM_OptimizeNestedCtes, 64, 512},
    {"BM_ValidateWithSchemaNestedCtes", BM_ValidateWithSchemaNestedCtes, 128, 1024},
};

[[maybe_unused]] const int kLaddersRegistered = [] {
  for (const Ladder& ladder : kLadders)
    doubling_sizes(benchmark::RegisterBenchmark(ladder.name, ladder.run), ladder.low, ladder.high);
  return 0;
}();

}  // namespace
}  // namespace tarnwick
