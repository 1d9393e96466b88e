// The StarRocks target's node rewrite: IFNULL for null handling, day amounts
// of DATE_ADD / DATE_SUB as DAY intervals, timestamp casts as TIMESTAMP(x),
// JSON extraction with the arrow operators, COUNT_IF as a conditional sum,
// spherical distance over coordinates, the alias of LATERAL UNNEST, and
// calls with StarRocks's names.
#include <array>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/doris/day_interval.h"
#include "transforms/mysql/family_calls.h"
#include "transforms/pass_row.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using mysql_family::CallRow;
using mysql_family::kAny;
using S = mysql_family::Shape;

// The MySQL-compatible calls with day amounts as intervals (as Doris has
// them), and StarRocks's changes.
constexpr std::array kChanges = std::to_array<CallRow>({
    {"ARRAY_INTERSECTION", 0, kAny, S::Rename, "ARRAY_INTERSECT"},
    {"COLLECT_LIST", 1, kAny, S::Rename, "ARRAY_AGG"},
    {"FLATTEN", 1, 1, S::Rename, "ARRAY_FLATTEN"},
    {"ST_MAKEPOINT", 2, 2, S::Rename, "ST_POINT"},
    {"TO_CHAR", 2, kAny, S::Rename, "DATE_FORMAT"},
});
// Merged at compile time into one table, which rewrite_call below hands to the shared MySQL-family
// rewriter.
constexpr const auto& kCalls =
    mysql_family::with_changes<mysql_family::kMysqlCompatibleCalls, kDayAmountCalls, kChanges>();

// The built-in Timestamp alternative matches whatever it carries, since only the kind of type is
// asked. The two time zone spellings arrive as Custom types and are told by name.
bool is_timestamp_type(const ast::DataType& type) {
  if (std::holds_alternative<ast::DataType::Timestamp>(type.value)) return true;
  const auto* custom = std::get_if<ast::DataType::Custom>(&type.value);
  return custom && (word_equal(custom->name, "timestamptz") || word_equal(custom->name, "timestampltz"));
}

// CAST(a AS TIMESTAMP) becomes TIMESTAMP(a), while a cast to another type comes back as it was.
// The type is tested before the operand is moved out, because after that move the old node can no
// longer be returned.
Expression rewrite_cast(Expression node) {
  ast::Cast& cast = node.get<K::Cast>();
  if (!is_timestamp_type(cast.to)) return node;
  std::vector<Expression> args;
  args.push_back(std::move(cast.this_));
  return make_named_function("TIMESTAMP", std::move(args));
}

// ST_DISTANCE_SPHERE(ST_X(p), ST_Y(p), ST_X(q), ST_Y(q)).
Expression spherical_distance(Expression call) {
  std::vector<Expression>& points = call.get<K::Function>().args;
  std::vector<Expression> args;
  for (Expression& point : points) {
    std::vector<Expression> x;
    // Copied, because the same point is needed again for ST_Y below, which takes the original by
    // move. Swapping the two would wrap a moved-from expression in ST_X.
    x.push_back(point);
    args.push_back(make_named_function("ST_X", std::move(x)));
    std::vector<Expression> y;
    y.push_back(std::move(point));
    args.push_back(make_named_function("ST_Y", std::move(y)));
  }
  return make_named_function("ST_DISTANCE_SPHERE", std::move(args));
}

// ST_DISTANCE with two arguments is caught before the table, as each argument has to be split into
// two. With another argument count it goes to the table like other calls. `f` points into `node`,
// so it is read only before the node is moved.
Result<Expression> rewrite_call(Expression node) {
  const ast::Function& f = node.get<K::Function>();
  if (f.args.size() == 2 && mysql_family::upper_name_is(f.name, "ST_DISTANCE"))
    return spherical_distance(std::move(node));
  return mysql_family::rewrite_call(kCalls, std::move(node), "starrocks");
}

// An unaliased LATERAL UNNEST is named unnest, and so is its one column.
Expression name_lateral_unnest(Expression node) {
  ast::Lateral& lateral = node.get<K::Lateral>();
  if (!lateral.this_.is(K::Unnest)) return node;
  // LATERAL UNNEST(a) gets both the table alias and the column alias unnest. With a table alias t
  // and no column names only the column is added, giving t(unnest). Where both are given, nothing
  // changes.
  if (!lateral.alias) {
    lateral.alias = "unnest";
    lateral.column_aliases.emplace_back("unnest");
  } else if (lateral.column_aliases.empty()) {
    lateral.column_aliases.emplace_back("unnest");
  }
  return node;
}

// Sets only a flag of the record, so operand and path stay as they are. It is a template because
// the two JSON kinds hold their flag in records reached by different kinds.
template <Kind J>
Expression with_arrow(Expression node) {
  node.get<J>().arrow_syntax = true;
  return node;
}

// The cases are the same ten kinds as the `kinds` list of the pass row below. A case added here
// needs its kind there as well.
Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::Cast:
      return rewrite_cast(std::move(node));
    case K::TryCast:
      // The record is moved out and the result of make_cast_node is returned directly, without
      // passing through rewrite_cast.
      return make_cast_node(std::move(node.get<K::TryCast>()));
    case K::SafeCast:
      return make_cast_node(std::move(node.get<K::SafeCast>()));
    case K::Nvl:
      // The Nvl record moves whole into the IfNull node, so the operands keep their order and only
      // the kind changes.
      return Expression::make<K::IfNull>(std::move(node.get<K::Nvl>()));
    case K::CountIf:
      return mysql_family::count_if_as_sum(std::move(node.get<K::CountIf>()));
    case K::JsonExtract:
      return with_arrow<K::JsonExtract>(std::move(node));
    case K::JsonExtractScalar:
      return with_arrow<K::JsonExtractScalar>(std::move(node));
    case K::Lateral:
      return name_lateral_unnest(std::move(node));
    case K::AggregateFunction:
      return mysql_family::aggregate_count_if_as_sum(std::move(node));
    case K::Function:
      return rewrite_call(std::move(node));
    default:
      return node;
  }
}

}  // namespace

// The row is bound to StarRocks as the write dialect and names no read dialect, so the rewrite
// does not depend on where the statement came from.
TW_PASS_ROW(starrocks_transform){
    .name = "starrocks_transform",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::StarRocks},
    .dialects = DialectSet{DialectType::StarRocks},
    .node = node_only<rewrite>,
    .kinds = {K::Cast, K::TryCast, K::SafeCast, K::Nvl, K::CountIf, K::JsonExtract, K::JsonExtractScalar,
              K::Lateral, K::AggregateFunction, K::Function},
};

}  // namespace tarnwick
