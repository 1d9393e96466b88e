// The Vertica target's node rewrites: date arithmetic as TIMESTAMPADD with
// a bare unit keyword, date differences as DATEDIFF (but for a
// TIMESTAMPDIFF read where it counts whole elapsed units, which stays for
// the writer to refuse or note), null handling as
// COALESCE, conditional counts as sums, approximate distinct counts with
// their filter folded into the argument, and string search as INSTR.
// Safe casts and string aggregation are refused by the writer's own checks.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/features.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/aggregate_calls.h"
#include "transforms/refusal.h"
#include "transforms/shared/unit_argument.h"
#include "transforms/spark/shapes.h"
#include "transforms/statement_context.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using U = ast::IntervalUnit;
using spark::CallRename;
using spark::CallRule;

constexpr std::string_view kDialect = "vertica";

struct UnitWord {
  std::string_view key;
  U unit;
};

// The date-part keywords TIMESTAMPADD takes, sorted.
constexpr std::array<UnitWord, 11> kUnitWords = {{
    {"DAY", U::Day},
    {"HOUR", U::Hour},
    {"MICROSECOND", U::Microsecond},
    {"MILLISECOND", U::Millisecond},
    {"MINUTE", U::Minute},
    {"MONTH", U::Month},
    {"NANOSECOND", U::Nanosecond},
    {"QUARTER", U::Quarter},
    {"SECOND", U::Second},
    {"WEEK", U::Week},
    {"YEAR", U::Year},
}};
static_assert(keys_ascending(kUnitWords));

std::string_view unit_keyword(U unit) {
  for (const UnitWord& w : kUnitWords) {
    if (w.unit == unit) return w.key;
  }
  return "DAY";
}

Expression keyword(std::string_view word) { return make_identifier_expression(std::string(word)); }

ast::Function& fn(Expression& call) { return call.get<K::Function>(); }

Expression timestampadd(Expression unit, Expression amount, Expression date) {
  std::vector<Expression> args;
  args.push_back(std::move(unit));
  args.push_back(std::move(amount));
  args.push_back(std::move(date));
  return make_named_function("TIMESTAMPADD", std::move(args));
}

// ------------------------------------------------------------ node rules
Result<Expression> approx_distinct(ast::AggFunc agg) {
  if (!agg.order_by.empty() || agg.limit || agg.having_max || agg.ignore_nulls) {
    return refuse("approximate distinct aggregate modifiers", std::string(kDialect));
  }
  if (agg.filter) {
    ast::Case c;
    c.whens.emplace_back(std::move(*agg.filter), std::move(agg.this_));
    agg.this_ = Expression::make<K::Case>(std::move(c));
    agg.filter.reset();
  }
  agg.distinct = false;
  agg.name.reset();
  return Expression::make<K::ApproxDistinct>(std::move(agg));
}

Result<Expression> rand_node(const ast::Rand& rand) {
  if (rand.lower || rand.upper) return refuse("RAND with bounds", std::string(kDialect));
  return Expression::unit(K::Random);
}

// ------------------------------------------------------------ call rules
Result<Expression> coalesce_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 2) return call;
  return make_coalesce(std::move(a[0]), std::move(a[1]));
}

Result<Expression> sysdate_call(Expression call) {
  if (!fn(call).args.empty()) return call;
  return make_named_function("GETDATE", {});
}

// DATEADD('day', n, d): a unit given as a string is written as the date-part
// keyword it names; text that names no date part is not made a keyword.
Result<Expression> dateadd_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 3) return call;
  Expression unit = std::move(a[0]);
  if (const std::string* text = string_literal_text(unit)) {
    const UpperKey word(*text);
    const UnitWord* row = find_keyed_row(kUnitWords, word.view());
    if (!row) return refuse("DATEADD in the unit '" + *text + "'", std::string(kDialect));
    unit = keyword(row->key);
  }
  return timestampadd(std::move(unit), std::move(a[1]), std::move(a[2]));
}

Result<Expression> charindex_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() < 2) return call;
  std::swap(a[0], a[1]);
  return make_named_function("INSTR", std::move(a));
}

Result<Expression> timestampadd_call(Expression call) {
  auto& f = fn(call);
  if (f.args.size() != 3) return call;
  f.args = normalize_unit_argument(std::move(f.args));
  return call;
}

Result<Expression> timestampdiff_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 3) return call;
  return make_named_function("DATEDIFF", normalize_unit_argument(std::move(a)));
}

constexpr std::array<CallRename, 2> kRenames = {{
    {"APPROX_COUNT_DISTINCT", "APPROXIMATE_COUNT_DISTINCT", 1},
    {"LEN", "LENGTH", 1, 1},
}};
static_assert(keys_ascending(kRenames));

constexpr std::array<CallRule, 8> kRules = {{
    {"CHARINDEX", charindex_call},
    {"DATEADD", dateadd_call},
    {"DATE_ADD", dateadd_call},
    {"IFNULL", coalesce_call},
    {"ISNULL", coalesce_call},
    {"SYSDATE", sysdate_call},
    {"TIMESTAMPADD", timestampadd_call},
    {"TIMESTAMPDIFF", timestampdiff_call},
}};
static_assert(keys_ascending(kRules));

Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::DateAdd: {
      auto& d = node.get<K::DateAdd>();
      return timestampadd(keyword(unit_keyword(d.unit)), std::move(d.interval), std::move(d.this_));
    }
    case K::Coalesce:
      node.get<K::Coalesce>().original_name.reset();
      return node;
    case K::IfNull: {
      auto& n = node.get<K::IfNull>();
      return make_coalesce(std::move(n.this_), std::move(n.expression));
    }
    case K::CountIf: {
      auto& c = node.get<K::CountIf>();
      return make_count_if_sum(std::move(c.this_), c.distinct, std::move(c.filter));
    }
    case K::ApproxDistinct:
      return approx_distinct(std::move(node.get<K::ApproxDistinct>()));
    case K::ApproxCountDistinct:
      return approx_distinct(std::move(node.get<K::ApproxCountDistinct>()));
    case K::Rand:
      return rand_node(node.get<K::Rand>());
    case K::DayOfWeekIso: {
      std::vector<Expression> args;
      args.push_back(std::move(node.get<K::DayOfWeekIso>().this_));
      return make_named_function("DAYOFWEEK_ISO", std::move(args));
    }
    case K::Function:
      return spark::rewrite_by_name(std::move(node), kRenames, kRules);
    default:
      return node;
  }
}

// A TIMESTAMPDIFF read where it counts whole elapsed units (MySQL's) is no
// DATEDIFF, which counts boundaries: the call is left as it stands, for the
// writer to refuse, or to write after its note below raise.
Result<Expression> rewrite_in_context(Expression node, const StatementContext& context) {
  if (const auto* call = node.get_if<K::Function>();
      call && parser_features(context.read_kind()).timestampdiff_counts_elapsed_units && !call->quoted &&
      call->qualified_name.empty() && word_equal(call->name, "timestampdiff")) {
    return node;
  }
  return rewrite(std::move(node));
}

}  // namespace

TW_PASS_ROW(vertica_calls_nodes){
    .name = "vertica_calls_nodes",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Vertica},
    .dialects = DialectSet{DialectType::Vertica},
    .node = rewrite_in_context,
    .kinds = {K::DateAdd, K::Coalesce, K::IfNull, K::CountIf, K::ApproxDistinct, K::ApproxCountDistinct,
              K::Rand, K::DayOfWeekIso, K::Function},
};

}  // namespace tarnwick
