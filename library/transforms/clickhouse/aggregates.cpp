/*
 * Looks an aggregate up by its upper-cased name in a constant table, whose row gives the new name
 * and the form the result takes. A name without a row, or a call without arguments, comes back
 * unchanged. One form rebuilds an aggregate node and carries the filter over; the others build
 * plain function nodes, so clauses those have no place for are refused before any argument is
 * moved out.
 */
#include <array>
#include <string>
#include <utility>

#include "expressions/nodes/operators_clauses.h"
#include "transforms/clickhouse/clickhouse_rewrites.h"
#include "transforms/refusal.h"
#include "transforms/shared/name_lookup.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// Aggregate keeps the node an aggregate, Call makes it a plain function, and StringConcat makes
// two nested calls.
enum class Form : unsigned char { Call, Aggregate, StringConcat };

struct AggregateRow {
  std::string_view key;
  // For StringConcat this is the outer call; the inner groupArray is written by the rewrite
  // itself.
  std::string_view to;
  Form form;
};

constexpr auto kAggregates = std::to_array<AggregateRow>({
    {"ANY_VALUE", "any", Form::Call},
    {"APPROX_COUNT_DISTINCT", "uniq", Form::Call},
    {"APPROX_DISTINCT", "uniq", Form::Call},
    {"ARRAY_AGG", "groupArray", Form::Call},
    {"AVG_IF", "avgIf", Form::Call},
    {"COUNT_IF", "countIf", Form::Call},
    {"GROUP_CONCAT", "arrayStringConcat", Form::StringConcat},
    {"LISTAGG", "arrayStringConcat", Form::StringConcat},
    {"MEDIAN", "median", Form::Aggregate},
    {"STDDEV", "stddevSamp", Form::Aggregate},
    {"STDDEV_POP", "stddevPop", Form::Aggregate},
    {"STRING_AGG", "arrayStringConcat", Form::StringConcat},
    {"SUM_IF", "sumIf", Form::Call},
    {"VARIANCE", "varSamp", Form::Aggregate},
    {"VAR_POP", "varPop", Form::Aggregate},
});
// The row lookup relies on ascending keys. An underscore sorts after the capital letters, so
// VARIANCE comes before VAR_POP.
static_assert(keys_ascending(kAggregates));

Expression call(std::string_view name, std::vector<Expression> args, bool distinct) {
  ast::Function f = make_function(std::string(name), std::move(args));
  f.distinct = distinct;
  return Expression::make<K::Function>(std::move(f));
}

}  // namespace

Result<Expression> rewrite_clickhouse_aggregate(Expression node) {
  ast::AggregateFunction& a = node.get<K::AggregateFunction>();
  // Past this point args[0] exists, so the resize to one argument below can only shrink the list.
  if (a.args.empty()) return node;
  const UpperKey name(a.name);
  const AggregateRow* row = find_keyed_row(kAggregates, name.view());
  if (!row) return node;
  if (row->form == Form::Aggregate) {
    return make_aggregate_function_node(row->to, std::move(a.args), a.distinct, std::move(a.filter));
  }
  // The call forms hold the arguments and DISTINCT only: a filter, an
  // ordering or a row limit would be lost.
  if (a.filter || !a.order_by.empty() || a.limit) {
    return refuse(std::string(name.view()) + " with FILTER, ORDER BY or LIMIT", "clickhouse");
  }
  if (row->form == Form::Call) {
    // any skips NULLs; the one that may give a NULL is anyRespectNulls.
    const bool respect_nulls = a.ignore_nulls && !*a.ignore_nulls;
    // An unset ignore_nulls keeps any; only an explicit false picks anyRespectNulls.
    const std::string_view to = name.view() == "ANY_VALUE" && respect_nulls ? "anyRespectNulls" : row->to;
    return call(to, std::move(a.args), a.distinct);
  }
  // arrayStringConcat joins with '' by default; GROUP_CONCAT and STRING_AGG
  // join with ','.
  std::optional<Expression> separator;
  if (a.args.size() > 1) {
    separator = std::move(a.args.back());
  } else if (name.view() != "LISTAGG") {
    separator = make_string_literal(",");
  }
  // Drops the slot the separator was moved from, so groupArray gets the value alone.
  a.args.resize(1);
  std::vector<Expression> args;
  // DISTINCT belongs on the call that collects the rows: STRING_AGG(DISTINCT x, ';') becomes
  // arrayStringConcat(groupArray(DISTINCT x), ';').
  args.push_back(call("groupArray", std::move(a.args), a.distinct));
  if (separator) args.push_back(std::move(*separator));
  return call(row->to, std::move(args), false);
}

}  // namespace tarnwick
