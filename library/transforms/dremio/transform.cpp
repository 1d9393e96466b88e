// The Dremio target's node rewrite: calls renamed to Dremio's date
// formatting, regular-expression and series functions, and the bitwise
// aggregates as BIT_OR / BIT_AND.
#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/operators_clauses.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/name_lookup.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

struct Rename {
  std::string_view key;  // the upper-cased name
  std::string_view to;
};

constexpr std::array kCalls = std::to_array<Rename>({
    {"GENERATE_SERIES", "ARRAY_GENERATE_RANGE"},
    {"REGEXP_MATCHES", "REGEXP_LIKE"},
    {"REPEATSTR", "REPEAT"},
    {"STRFTIME", "TO_CHAR"},
    {"TIME_TO_STR", "TO_CHAR"},
});

constexpr std::array kAggregates = std::to_array<Rename>({
    {"BITWISE_AND_AGG", "BIT_AND"},
    {"BITWISE_OR_AGG", "BIT_OR"},
    {"BIT_AND_AGG", "BIT_AND"},
    {"BIT_OR_AGG", "BIT_OR"},
});
static_assert(keys_ascending(kCalls) && keys_ascending(kAggregates));

Result<Expression> rewrite_call(Expression node) {
  ast::Function& f = node.get<K::Function>();
  const UpperKey name(f.name);
  const Rename* row = find_keyed_row(kCalls, name.view());
  if (!row) row = find_keyed_row(kAggregates, name.view());
  if (!row) return node;
  return make_named_function(row->to, std::move(f.args));
}

// DISTINCT, ORDER BY and IGNORE NULLS do not change a bitwise fold; a FILTER
// or a row limit does, and the plain call has no place for them.
Result<Expression> rewrite_aggregate(Expression node) {
  ast::AggregateFunction& a = node.get<K::AggregateFunction>();
  const UpperKey name(a.name);
  const Rename* row = find_keyed_row(kAggregates, name.view());
  if (!row) return node;
  if (a.filter || a.limit) return refuse(std::string(name.view()) + " with FILTER or LIMIT", "dremio");
  return make_named_function(row->to, std::move(a.args));
}

Result<Expression> rewrite(Expression node) {
  if (node.is(K::Function)) return rewrite_call(std::move(node));
  return rewrite_aggregate(std::move(node));
}

}  // namespace

TW_PASS_ROW(dremio_transform){
    .name = "dremio_transform",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Dremio},
    .dialects = DialectSet{DialectType::Dremio},
    .node = node_only<rewrite>,
    .kinds = {K::Function, K::AggregateFunction},
};

}  // namespace tarnwick
