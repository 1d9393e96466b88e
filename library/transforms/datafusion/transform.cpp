// The DataFusion target's node rewrite: five scalar calls by DataFusion's
// (lower-case) names, and GROUP_CONCAT / LISTAGG aggregates as string_agg.
#include <array>
#include <utility>

#include "transforms/bigquery/helpers.h"
#include "transforms/mysql/family_calls.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using mysql_family::CallRow;
using mysql_family::kAny;
using S = mysql_family::Shape;

constexpr std::array kCalls = std::to_array<CallRow>({
    {"IFNULL", 0, kAny, S::Rename, "coalesce"},
    {"REGEXP_MATCHES", 0, kAny, S::Rename, "regexp_match"},
    {"SQUARE", 0, kAny, S::AppendTwo, "power"},
    {"TIME_TO_STR", 0, kAny, S::Rename, "to_char"},
});
static_assert(keys_ascending(kCalls));

// string_agg keeps the aggregate's DISTINCT, ORDER BY and FILTER, which
// change its result; a GROUP_CONCAT without a separator gets its default ','
// (string_agg needs one).
Expression string_agg(Expression node) {
  ast::AggregateFunction& a = node.get<K::AggregateFunction>();
  const FoldedName name(a.name);
  if (name.view() != "LISTAGG" && name.view() != "GROUP_CONCAT") return node;
  if (a.args.size() == 1) a.args.push_back(make_string_literal(name.view() == "LISTAGG" ? "" : ","));
  a.name = "string_agg";
  return node;
}

Result<Expression> rewrite(Expression node) {
  if (node.is(K::AggregateFunction)) return string_agg(std::move(node));
  return mysql_family::rewrite_call(kCalls, std::move(node), "datafusion");
}

}  // namespace

TW_PASS_ROW(datafusion_transform){
    .name = "datafusion_transform",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::DataFusion},
    .dialects = DialectSet{DialectType::DataFusion},
    .node = node_only<rewrite>,
    .kinds = {K::Function, K::AggregateFunction},
};

}  // namespace tarnwick
