// Aggregates for Snowflake: VAR_SAMP as VARIANCE, GROUP_CONCAT and
// STRING_AGG as LISTAGG, and other dialects' names of generic aggregates in
// Snowflake's spelling (the names the call rewrite renames too, since a
// reader may keep such a call as an aggregate). Snowflake has no FILTER clause on these aggregates:
// a filter moves into the argument as IFF(filter, x, NULL), which the
// aggregate skips; DISTINCT and the order of LISTAGG are kept.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "transforms/pass_row.h"
#include "transforms/snowflake/shapes.h"
#include "transforms/snowflake/upper_key.h"
#include "transforms/snowflake/written_for_snowflake.h"

namespace tarnwick {

namespace {

using K = Kind;

// A LISTAGG carrying the string aggregate's argument, separator, order,
// DISTINCT and filter.
template <class Rec>
Expression list_agg_of(Rec& from) {
  ast::ListAggFunc out;
  out.this_ = std::move(from.this_);
  if (from.filter) out.this_ = snowflake::iff(std::move(*from.filter), std::move(out.this_), std::nullopt);
  out.separator = std::move(from.separator);
  out.order_by = std::move(from.order_by);
  out.distinct = from.distinct;
  return Expression::make<K::ListAgg>(std::move(out));
}

enum class Rename : std::uint8_t { Call, ListAgg, TopK };

struct NameRow {
  std::string_view key;
  std::string_view name;
  Rename how = Rename::Call;
};

constexpr std::array<NameRow, 20> kNames = {{
    {"APPROXIMATE_JACCARD_INDEX", "APPROXIMATE_SIMILARITY"},
    {"APPROX_DISTINCT", "APPROX_COUNT_DISTINCT"},
    {"APPROX_TOP_K", "APPROX_TOP_K", Rename::TopK},
    {"ARBITRARY", "ANY_VALUE"},
    {"BIT_AND", "BITAND_AGG"},
    {"BIT_OR", "BITOR_AGG"},
    {"BIT_XOR", "BITXOR_AGG"},
    {"BOOLAND_AGG", "BOOLAND_AGG"},
    {"BOOLOR_AGG", "BOOLOR_AGG"},
    {"BOOL_AND", "BOOLAND_AGG"},
    {"BOOL_OR", "BOOLOR_AGG"},
    {"GROUP_CONCAT", "LISTAGG", Rename::ListAgg},
    {"LOGICAL_AND", "BOOLAND_AGG"},
    {"LOGICAL_OR", "BOOLOR_AGG"},
    {"SKEW", "SKEW"},
    {"SKEWNESS", "SKEW"},
    {"STDDEV_SAMP", "STDDEV"},
    {"STRING_AGG", "LISTAGG", Rename::ListAgg},
    {"VAR_POP", "VARIANCE_POP"},
    {"VAR_SAMP", "VARIANCE"},
}};
static_assert(snowflake::keys_sorted(kNames), "aggregate names are sorted");

// The boolean and skewness aggregates take one argument.
bool single_argument(std::string_view name) {
  return name == "BOOLAND_AGG" || name == "BOOLOR_AGG" || name == "SKEW";
}

Expression rename_aggregate(Expression node) {
  auto& a = *node.get_if<K::AggregateFunction>();
  const snowflake::UpperKey key(a.name);
  const NameRow* row = snowflake::find_row(kNames, key.view());
  // A LIMIT inside the aggregate has no Snowflake form: the call stays.
  if (!row || a.args.empty() || a.limit) return node;
  if (row->how == Rename::TopK) {
    if (a.args.size() != 1) return node;
    a.name = "APPROX_TOP_K";
    a.args.push_back(snowflake::number(1));
    a.order_by.clear();
    a.ignore_nulls.reset();
    return node;
  }
  if (single_argument(row->name)) a.args.resize(1);
  if (a.filter) {
    a.args.front() = snowflake::iff(std::move(*a.filter), std::move(a.args.front()), std::nullopt);
  }
  if (row->how == Rename::ListAgg && !a.order_by.empty()) {
    ast::ListAggFunc out;
    out.this_ = std::move(a.args.front());
    if (a.args.size() > 1) out.separator = std::move(a.args[1]);
    out.order_by = std::move(a.order_by);
    out.distinct = a.distinct;
    return Expression::make<K::ListAgg>(std::move(out));
  }
  Expression call = snowflake::plain_call(row->name, std::move(a.args));
  call.get_if<K::Function>()->distinct = a.distinct;
  return call;
}

Result<Expression> snowflake_aggregate(Expression node) {
  switch (node.kind()) {
    case K::VarSamp:
      return Expression::make<K::Variance>(std::move(*node.get_if<K::VarSamp>()));
    case K::GroupConcat: {
      auto& g = *node.get_if<K::GroupConcat>();
      if (g.limit) return node;
      return list_agg_of(g);
    }
    case K::StringAgg: {
      auto& s = *node.get_if<K::StringAgg>();
      if (s.limit) return node;
      return list_agg_of(s);
    }
    case K::AggregateFunction:
      return rename_aggregate(std::move(node));
    default:
      return node;
  }
}

}  // namespace

TW_PASS_ROW(snowflake_aggregates){
    .name = "snowflake_aggregates",
    .stage = Stage::DialectNodes,
    .after = {"snowflake_casts_and_types",
              "the per-node rows of snowflake share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .dialects = DialectSet{DialectType::Snowflake},
    .node = snowflake::when_written<snowflake_aggregate>,
    .kinds = {K::VarSamp, K::GroupConcat, K::StringAgg, K::AggregateFunction},
};

}  // namespace tarnwick
