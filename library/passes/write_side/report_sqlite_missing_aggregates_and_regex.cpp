// Writing SQLite from another dialect: SQLite (without extensions) has no
// statistical aggregates (standard deviation, variance, skewness, kurtosis,
// correlation, covariance, the REGR_ family) and no regular-expression
// functions (REGEXP_REPLACE, REGEXP_LIKE, ...). The statistical aggregates
// that sums over the group can give are written so before this row runs
// (write_statistical_aggregates_for_sqlite); the rest (skewness, kurtosis,
// DISTINCT operands, window calls) and every replacement by pattern, which
// has no spelling at all, are reported instead of written as calls SQLite
// rejects.
#include <array>
#include <string>
#include <string_view>

#include "dialect_set.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/name_lookup.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

// A constant is enough here because the row's write set holds SQLite alone, so the message needs
// no lookup in the statement context.
constexpr std::string_view kTarget = "sqlite";
// Every statistical name and node kind shares this one phrase, so the message names the family and
// not the call that was met: SKEWNESS and CORR are reported in the same words.
constexpr std::string_view kStatistics =
    "statistical aggregates (standard deviation, variance, correlation, regression)";
constexpr std::string_view kRegex = "regular expression functions";

// One refused call name and the phrase its refusal carries. The key has to be in upper case, since
// it is compared with the upper-cased name of the call.
struct NameRow {
  std::string_view key;
  std::string_view construct;
};

// Upper-cased call names, sorted.
constexpr std::array<NameRow, 33> kNames = {{
    {"CORR", kStatistics},          {"COVAR_POP", kStatistics},      {"COVAR_SAMP", kStatistics},
    {"KURTOSIS", kStatistics},      {"REGEXP_COUNT", kRegex},        {"REGEXP_INSTR", kRegex},
    {"REGEXP_LIKE", kRegex},        {"REGEXP_MATCH", kRegex},        {"REGEXP_MATCHES", kRegex},
    {"REGEXP_REPLACE", kRegex},     {"REGEXP_SPLIT", kRegex},        {"REGEXP_SPLIT_TO_ARRAY", kRegex},
    {"REGEXP_SUBSTR", kRegex},      {"REGR_AVGX", kStatistics},      {"REGR_AVGY", kStatistics},
    {"REGR_COUNT", kStatistics},    {"REGR_INTERCEPT", kStatistics}, {"REGR_R2", kStatistics},
    {"REGR_SLOPE", kStatistics},    {"REGR_SXX", kStatistics},       {"REGR_SXY", kStatistics},
    {"REGR_SYY", kStatistics},      {"SKEWNESS", kStatistics},       {"STD", kStatistics},
    {"STDDEV", kStatistics},        {"STDDEV_POP", kStatistics},     {"STDDEV_SAMP", kStatistics},
    {"STR_SPLIT_REGEX", kRegex},    {"VARIANCE", kStatistics},       {"VARIANCE_POP", kStatistics},
    {"VARIANCE_SAMP", kStatistics}, {"VAR_POP", kStatistics},        {"VAR_SAMP", kStatistics},
}};
// Checked at compile time, so a name added out of place stops the build. The order is by character
// code, where an underscore comes after the capital letters: VARIANCE_SAMP stands before VAR_POP
// because I (73) is below _ (95).
static_assert(keys_ascending(kNames));

Result<Expression> refused(std::string_view construct) {
  return refuse(std::string(construct), std::string(kTarget));
}

// The whole name must match a key, in any letter case: stddev_pop is refused through STDDEV_POP,
// while a name that merely begins like a key passes. The name is a view, so its text must not live
// inside the node, which was moved into this call.
Result<Expression> by_name(Expression node, std::string_view name) {
  const UpperKey upper(name);
  for (const NameRow& row : kNames)
    if (row.key == upper.view()) return refused(row.construct);
  // A name outside the table is no concern of this row, and the call goes on unchanged.
  return node;
}

// Calls kept under a name are looked up in the table; the kinds with a node of their own are
// refused by kind alone, whatever their operands.
Result<Expression> report(Expression node, const StatementContext&) {
  switch (node.kind()) {
    case K::Function: {
      // The name is copied before the node is moved; a view into the node could dangle once the
      // move has happened.
      const std::string name = node.get<K::Function>().name;
      return by_name(std::move(node), name);
    }
    case K::AggregateFunction: {
      const std::string name = node.get<K::AggregateFunction>().name;
      return by_name(std::move(node), name);
    }
    case K::RegexpReplace:
    case K::RegexpSplit:
    case K::RegexpExtract:
    case K::RegexpExtractAll:
    case K::RegexpCount:
    case K::RegexpInstr:
      return refused(kRegex);
    default:
      // Takes whatever kind the row lists without a case above, today the statistical ones. A kind
      // added to the row needs its own case unless this phrase suits it.
      return refused(kStatistics);
  }
}

}  // namespace

// The two reporting rows have no name in common, so a call is refused by at most one of them. The
// shape is kept because the node is either returned as it came or replaced by an error.
TW_PASS_ROW(report_sqlite_missing_aggregates_and_regex){
    .name = "report_sqlite_missing_aggregates_and_regex",
    .stage = Stage::WriteSide,
    .after = {"report_array_aggregates_without_arrays",
              "both can change an AggregateFunction or Function, from any dialect but sqlite to sqlite"},
    .action = Action::Node,
    .write = DialectSet{DialectType::SQLite},
    .relation = Relation::Different,
    .node = report,
    .kinds = {K::Function,         K::AggregateFunction,
              K::Stddev,           K::StddevPop,
              K::StddevSamp,       K::Variance,
              K::VarPop,           K::VarSamp,
              K::Skewness,         K::Corr,
              K::CovarPop,         K::CovarSamp,
              K::RegrAvgx,         K::RegrAvgy,
              K::RegrCount,        K::RegrIntercept,
              K::RegrR2,           K::RegrSlope,
              K::RegrSxx,          K::RegrSxy,
              K::RegrSyy,          K::RegexpReplace,
              K::RegexpSplit,      K::RegexpExtract,
              K::RegexpExtractAll, K::RegexpCount,
              K::RegexpInstr},
    .keeps_shape = true,
};

}  // namespace tarnwick
