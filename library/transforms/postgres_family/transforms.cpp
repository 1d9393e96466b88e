// One body for the three PostgreSQL-like targets; what differs between them
// is the row of names each passes in.
#include "transforms/postgres_family/transforms.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "transforms/pass_row.h"
#include "transforms/postgres/aggregate_calls.h"
#include "transforms/postgres/name_table.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// The names that differ between the targets; an empty name leaves the call
// unchanged.
struct FamilyNames {
  std::string_view dialect;          // for error messages
  // rewrite_call uses this name and get_json_object without testing them for emptiness, so a new
  // target's row must fill in both; only rlike is tested.
  std::string_view json_extract;     // JSON_EXTRACT(j, path, ...)
  std::string_view get_json_object;  // GET_JSON_OBJECT(j, path)
  std::string_view rlike;            // RLIKE(s, pattern, ...)
};

constexpr FamilyNames kRisingWave{"risingwave", "JSON_EXTRACT_PATH_TEXT", "JSON_EXTRACT_PATH_TEXT", ""};
// The two JSON names differ here: JSONB_EXTRACT_PATH gives a JSONB value, while the _TEXT form
// gives text, which is what GET_JSON_OBJECT returns.
constexpr FamilyNames kCockroachDB{"cockroachdb", "JSONB_EXTRACT_PATH", "JSONB_EXTRACT_PATH_TEXT",
                                   "REGEXP_LIKE"};
constexpr FamilyNames kMaterialize{"materialize", "JSON_EXTRACT_PATH_TEXT", "JSON_EXTRACT_PATH_TEXT", ""};

// What to do with a matched call. Several source names can share one rule: IFNULL, ISNULL and NVL
// all take Coalesce.
enum class Rule : std::uint8_t {
  Coalesce,
  Now,
  Length,
  Size,
  Rand,
  Instr,
  Substring,
  Locate,
  Strftime,
  StringAgg,
  JsonExtract,
  GetJsonObject,
  Rlike,
};

struct CallRow {
  std::string_view name;
  Rule rule;
  // Read by the StringAgg rule alone; the other rows just fill the slot.
  std::string_view separator;  // STRING_AGG's separator when the call gives none
};

// Rows stay in name order because find_name_row searches them by name; the assertion below stops
// the build when a new row is out of place.
constexpr std::array kCalls = {
    CallRow{"CHARINDEX", Rule::Locate, ""},
    CallRow{"GETDATE", Rule::Now, ""},
    CallRow{"GET_JSON_OBJECT", Rule::GetJsonObject, ""},
    CallRow{"GROUP_CONCAT", Rule::StringAgg, ","},
    CallRow{"IFNULL", Rule::Coalesce, ""},
    CallRow{"INSTR", Rule::Instr, ""},
    CallRow{"ISNULL", Rule::Coalesce, ""},
    CallRow{"JSON_EXTRACT", Rule::JsonExtract, ""},
    CallRow{"LEN", Rule::Length, ""},
    CallRow{"LISTAGG", Rule::StringAgg, ""},
    CallRow{"LOCATE", Rule::Locate, ""},
    CallRow{"NOW", Rule::Now, ""},
    CallRow{"NVL", Rule::Coalesce, ""},
    CallRow{"RAND", Rule::Rand, ""},
    CallRow{"RLIKE", Rule::Rlike, ""},
    CallRow{"SIZE", Rule::Size, ""},
    CallRow{"STRFTIME", Rule::Strftime, ""},
    CallRow{"SUBSTR", Rule::Substring, ""},
};
static_assert(names_sorted<CallRow>(kCalls));

Expression current_timestamp() { return Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{}); }

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

// The first two arguments, swapped; a third and later one is reported.
Result<Expression> swapped(const FamilyNames& names, ast::Function& f, std::string_view name) {
  // Callers check that there are at least two arguments before coming here, since both are read
  // below. The refusal comes before anything is moved, and f.name keeps the source's spelling for
  // the message.
  if (f.args.size() > 2) {
    return refuse(f.name + " with more than two arguments", std::string(names.dialect));
  }
  return call(name, {std::move(f.args[1]), std::move(f.args[0])});
}

// Finds the call's row by its upper-cased name and applies the rule when the argument count fits.
// Calls without a row, or with a count the rule doesn't take, come back as they were; a surplus
// argument that would change the meaning gives an error instead.
Result<Expression> rewrite_call(const FamilyNames& names, Expression node) {
  auto& f = node.get<K::Function>();
  const CallName upper(f.name);
  const CallRow* row = find_name_row<CallRow>(kCalls, upper.view());
  if (!row) return node;
  auto& a = f.args;
  const std::size_t n = a.size();
  switch (row->rule) {
    case Rule::Coalesce:
      // Only the two-argument form is a COALESCE; ISNULL(x) with one argument falls through and
      // stays a call.
      if (n == 2) return make_coalesce(std::move(a));
      break;
    case Rule::Now:
      return current_timestamp();
    case Rule::Length:
      if (n == 1) return call("LENGTH", std::move(a));
      break;
    case Rule::Size:
      if (n == 1) return call("ARRAY_LENGTH", std::move(a));
      break;
    case Rule::Rand:
      return Expression::unit(K::Random);
    case Rule::Instr:
      if (n > 2) return refuse("INSTR with a start position", std::string(names.dialect));
      // INSTR and STRPOS both take the searched text first, so the order stays, unlike for LOCATE.
      if (n == 2) return call("STRPOS", std::move(a));
      break;
    case Rule::Substring:
      return call("SUBSTRING", std::move(a));
    case Rule::Locate:
      // LOCATE and CHARINDEX name the sought text first: LOCATE('b', 'abc') becomes STRPOS('abc',
      // 'b'). A call with three arguments is let in on purpose, so that swapped reports its start
      // position.
      if (n >= 2) return swapped(names, f, "STRPOS");
      break;
    case Rule::Strftime:
      // STRFTIME puts the format first and TO_CHAR puts it last.
      if (n >= 2) return swapped(names, f, "TO_CHAR");
      break;
    case Rule::StringAgg:
      if (n >= 1) {
        // STRING_AGG takes its separator always; DISTINCT stays on it.
        if (n == 1) a.push_back(make_string_literal(std::string(row->separator)));
        // Built as a plain struct rather than through call(), so that distinct can be set before
        // wrapping. GROUP_CONCAT(DISTINCT x) becomes STRING_AGG(DISTINCT x, ',').
        ast::Function agg = make_function("STRING_AGG", std::move(a));
        agg.distinct = f.distinct;
        return Expression::make<K::Function>(std::move(agg));
      }
      break;
    case Rule::JsonExtract:
      if (n >= 2) return call(names.json_extract, std::move(a));
      break;
    case Rule::GetJsonObject:
      if (n == 2) return call(names.get_json_object, std::move(a));
      break;
    case Rule::Rlike:
      // A target with an empty rlike name keeps its RLIKE call.
      if (n >= 2 && !names.rlike.empty()) return call(names.rlike, std::move(a));
      break;
  }
  // Each break above happens before any argument is moved out, so the node is still whole here. A
  // new rule must test its condition before moving.
  return node;
}

Result<Expression> transform_family(const FamilyNames& names, Expression node) {
  switch (node.kind()) {
    case K::Coalesce:
      node.get<K::Coalesce>().original_name.reset();
      return node;
    case K::IfNull:
    case K::Nvl: {
      // One reference serves both kinds, which works only while IfNull and Nvl nodes hold the same
      // payload type.
      auto& b = node.is(K::IfNull) ? node.get<K::IfNull>() : node.get<K::Nvl>();
      std::vector<Expression> args;
      args.push_back(std::move(b.this_));
      args.push_back(std::move(b.expression));
      return make_coalesce(std::move(args));
    }
    case K::TryCast:
      return make_cast_node(std::move(node.get<K::TryCast>()));
    case K::SafeCast:
      return make_cast_node(std::move(node.get<K::SafeCast>()));
    case K::Rand:
      return Expression::unit(K::Random);
    case K::CountIf: {
      auto& c = node.get<K::CountIf>();
      return make_count_if_sum(std::move(c.this_), c.distinct, std::move(c.filter));
    }
    // COUNT_IF can also arrive as a generic aggregate known by its name. It gets the same SUM as
    // the CountIf node, with DISTINCT and FILTER carried over; the emptiness test guards front().
    case K::AggregateFunction: {
      auto& agg = node.get<K::AggregateFunction>();
      const CallName upper(agg.name);
      if (upper.view() != "COUNT_IF" || agg.args.empty()) return node;
      return make_count_if_sum(std::move(agg.args.front()), agg.distinct, std::move(agg.filter));
    }
    case K::Function:
      return rewrite_call(names, std::move(node));
    default:
      return node;
  }
}

// The same nine kinds as the cases of transform_family's switch. The three pass rows hand this set
// over as their kinds, so a new case needs its kind added here too.
constexpr KindSet kFamilyKinds{K::Coalesce, K::IfNull, K::Nvl,     K::TryCast,
                               K::SafeCast, K::Rand,   K::CountIf, K::AggregateFunction,
                               K::Function};

}  // namespace

// Binds the target's names, leaving a function of one node that can be the template argument of
// node_only in the pass row.
Result<Expression> transform_for_risingwave(Expression node) {
  return transform_family(kRisingWave, std::move(node));
}

Result<Expression> transform_for_cockroachdb(Expression node) {
  return transform_family(kCockroachDB, std::move(node));
}

Result<Expression> transform_for_materialize(Expression node) {
  return transform_family(kMaterialize, std::move(node));
}

TW_PASS_ROW(risingwave_transform){
    .name = "risingwave_transform",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::RisingWave},
    .dialects = DialectSet{DialectType::RisingWave},
    .node = node_only<transform_for_risingwave>,
    .kinds = kFamilyKinds,
};

TW_PASS_ROW(cockroachdb_transform){
    .name = "cockroachdb_transform",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::CockroachDB},
    .dialects = DialectSet{DialectType::CockroachDB},
    .node = node_only<transform_for_cockroachdb>,
    .kinds = kFamilyKinds,
};

TW_PASS_ROW(materialize_transform){
    .name = "materialize_transform",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Materialize},
    .dialects = DialectSet{DialectType::Materialize},
    .node = node_only<transform_for_materialize>,
    .kinds = kFamilyKinds,
};

}  // namespace tarnwick
