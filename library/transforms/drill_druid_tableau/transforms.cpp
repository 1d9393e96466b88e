// The per-node transforms of three small targets, Drill, Druid and Tableau:
// calls renamed to the target's names, a few typed nodes as calls, and the
// current timestamp without a precision.
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/common/var_arg_func.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/shared/name_lookup.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// Shortens the many call sites below; the arguments are taken over, not copied.
Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

// A fresh node has no precision, so CURRENT_TIMESTAMP(3) comes out as plain CURRENT_TIMESTAMP.
Expression current_timestamp() { return Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{}); }

// A two-operand function node as a call of `this` and `expression`.
template <Kind From>
Expression binary_call(Expression& node, std::string_view name) {
  // `From` must be a kind whose record has both `this_` and `expression`. The operands are moved
  // out, so the caller has to return the result and leave `node` alone.
  auto& r = node.get<From>();
  return call(name, make_expression_list(std::move(r.this_), std::move(r.expression)));
}

// A one-operand function node as a call of `this`.
template <Kind From>
Expression unary_call(Expression& node, std::string_view name) {
  // Like binary_call, this empties the node's operand, so the call must replace the node.
  return call(name, make_expression_list(std::move(node.get<From>().this_)));
}

// A call renamed with its arguments in their order; an empty new name is
// the current timestamp.
struct RenameRow {
  // The upper-cased source name, by which the tables are sorted and searched.
  std::string_view key;
  std::string_view name;
  // A call with fewer arguments than this is left as written; 0 accepts any count.
  std::size_t min_args;
};

// Looks up a generic call by its upper-cased name, so `size(x)` and `SIZE(x)` both become
// REPEATED_COUNT(x). A name missing from the table returns the node untouched.
template <std::size_t N>
Expression renamed(const std::array<RenameRow, N>& rows, Expression node) {
  auto& f = node.get<K::Function>();
  const UpperKey key(f.name);
  const RenameRow* row = find_keyed_row(rows, key.view());
  if (!row || f.args.size() < row->min_args) return node;
  // Tested before the rename, since an empty name can't head a call. The written arguments are
  // dropped with it.
  if (row->name.empty()) return current_timestamp();
  return call(row->name, std::move(f.args));
}

// ------------------------------------------------------------ Drill

constexpr std::array kDrillCalls = {
    RenameRow{"ARRAY_CONTAINS", "REPEATED_CONTAINS", 0},
    RenameRow{"ARRAY_LENGTH", "REPEATED_COUNT", 0},
    RenameRow{"ARRAY_SIZE", "REPEATED_COUNT", 0},
    RenameRow{"CARDINALITY", "REPEATED_COUNT", 0},
    RenameRow{"CONTAINS", "REPEATED_CONTAINS", 0},
    RenameRow{"CURRENT_TIMESTAMP", "", 0},
    RenameRow{"LEVENSHTEIN", "LEVENSHTEIN_DISTANCE", 0},
    RenameRow{"POSITION", "STRPOS", 0},
    RenameRow{"POWER", "POW", 0},
    RenameRow{"REGEXP_LIKE", "REGEXP_MATCHES", 0},
    RenameRow{"RLIKE", "REGEXP_MATCHES", 0},
    RenameRow{"SIZE", "REPEATED_COUNT", 0},
    RenameRow{"STRFTIME", "TO_CHAR", 0},
};
// The lookup depends on sorted keys, so a row added out of order stops the build instead of being
// missed at run time.
static_assert(keys_ascending(kDrillCalls));

// The same function may arrive as a typed node or as a generic call, and both routes must agree:
// POWER(2, 3) becomes POW(2, 3) through the Power case or through the table. Change the two
// together.
Result<Expression> transform_for_drill(Expression node) {
  switch (node.kind()) {
    case K::CurrentTimestamp:
      return current_timestamp();
    // All the cast kinds hold the same record, so moving it across keeps the operand and type.
    case K::TryCast:
      return Expression::make<K::Cast>(std::move(node.get<K::TryCast>()));
    case K::SafeCast:
      return Expression::make<K::Cast>(std::move(node.get<K::SafeCast>()));
    case K::Power:
      return binary_call<K::Power>(node, "POW");
    case K::ArrayContains:
      return binary_call<K::ArrayContains>(node, "REPEATED_CONTAINS");
    // SIZE / ARRAY_SIZE / CARDINALITY / ARRAY_LENGTH are read as these nodes.
    case K::ArraySize:
      return unary_call<K::ArraySize>(node, "REPEATED_COUNT");
    case K::Cardinality:
      return unary_call<K::Cardinality>(node, "REPEATED_COUNT");
    case K::ArrayLength:
      return unary_call<K::ArrayLength>(node, "REPEATED_COUNT");
    case K::RegexpLike: {
      // RLIKE / REGEXP_LIKE are read as this node; with flags it stays.
      auto& r = node.get<K::RegexpLike>();
      // The new call carries just the subject and the pattern, so flags or options would be lost
      // in it.
      if (r.flags || r.options) return node;
      return call("REGEXP_MATCHES", make_expression_list(std::move(r.this_), std::move(r.pattern)));
    }
    case K::Function:
      return renamed(kDrillCalls, std::move(node));
    default:
      return node;
  }
}

// ------------------------------------------------------------ Druid

Result<Expression> transform_for_druid(Expression node) {
  switch (node.kind()) {
    case K::CurrentTimestamp:
      return current_timestamp();
    // The operator form `a % b` is written as MOD(a, b), operands in the same order.
    case K::Mod: {
      auto& m = node.get<K::Mod>();
      return call("MOD", make_expression_list(std::move(m.left), std::move(m.right)));
    }
    case K::Function: {
      const UpperKey key(node.get<K::Function>().name);
      // Both arms have to yield an Expression value; the move keeps the untouched node from being
      // copied.
      return key.view() == "CURRENT_TIMESTAMP" ? current_timestamp() : std::move(node);
    }
    default:
      return node;
  }
}

// ------------------------------------------------------------ Tableau

constexpr std::array kTableauCalls = {
    RenameRow{"CHARINDEX", "FIND", 2}, RenameRow{"COALESCE", "IFNULL", 2}, RenameRow{"INSTR", "FIND", 2},
    RenameRow{"ISNULL", "IFNULL", 2},  RenameRow{"NVL", "IFNULL", 2},      RenameRow{"POSITION", "FIND", 2},
    RenameRow{"STRPOS", "FIND", 2},
};
// Guards the search in tableau_call in the same way as the Drill table's check.
static_assert(keys_ascending(kTableauCalls));

// Separate from `renamed` because Tableau needs more than a new name: IFNULL depends on the exact
// argument count, and FIND on the argument order. The table's minimum of 2 also makes the swap
// below valid, as both arguments exist.
Result<Expression> tableau_call(Expression node) {
  auto& f = node.get<K::Function>();
  const UpperKey key(f.name);
  const RenameRow* row = find_keyed_row(kTableauCalls, key.view());
  if (!row || f.args.size() < row->min_args) return node;
  // IFNULL takes exactly two values, so COALESCE(a, b) is renamed and COALESCE(a, b, c) stays as
  // it is.
  if (row->name == "IFNULL") return f.args.size() == 2 ? call("IFNULL", std::move(f.args)) : std::move(node);
  // FIND(string, substring[, start]) searches its first argument: CHARINDEX
  // names the substring first, INSTR / STRPOS the string first.
  if (key.view() == "CHARINDEX" || key.view() == "POSITION") std::swap(f.args[0], f.args[1]);
  // A start position stays third through the swap: CHARINDEX('b', s, 3) becomes FIND(s, 'b', 3),
  // and INSTR(s, 'b') becomes FIND(s, 'b').
  return call("FIND", std::move(f.args));
}

// FIND(string, substring[, start]); an occurrence has no FIND form.
Result<Expression> tableau_find(ast::StrPosition p) {
  // Checked first, because building the call without the occurrence would silently search for a
  // different match.
  if (p.occurrence) return refuse("a string position search with an occurrence", "tableau");
  // With nothing to search for, the record goes back into a node of its own kind.
  if (!p.substr) return Expression::make<K::StrPosition>(std::move(p));
  std::vector<Expression> args = make_expression_list(std::move(p.this_), std::move(*p.substr));
  if (p.position) args.push_back(std::move(*p.position));
  return call("FIND", std::move(args));
}

// Typed nodes are handled here and generic calls in tableau_call; both apply the same two-value
// limit to COALESCE and the same argument order to FIND.
Result<Expression> transform_for_tableau(Expression node) {
  switch (node.kind()) {
    case K::Coalesce: {
      auto& c = node.get<K::Coalesce>();
      if (c.expressions.size() != 2) return node;
      return call("IFNULL", std::move(c.expressions));
    }
    case K::IfNull:
      // IfNull and Nvl always hold two operands, so no count check is needed, unlike COALESCE.
      return binary_call<K::IfNull>(node, "IFNULL");
    case K::Nvl:
      return binary_call<K::Nvl>(node, "IFNULL");
    case K::Count: {
      // COUNT(DISTINCT x) is Tableau's COUNTD(x).
      auto& c = node.get<K::Count>();
      // A plain COUNT, or one with no operand such as COUNT(*), keeps its form.
      if (!c.distinct || !c.this_) return node;
      return call("COUNTD", make_expression_list(std::move(*c.this_)));
    }
    // COUNT can also arrive as a generic aggregate, where DISTINCT is a flag beside the arguments.
    // COUNTD implies it, so the flag isn't carried over.
    case K::AggregateFunction: {
      auto& agg = node.get<K::AggregateFunction>();
      const UpperKey key(agg.name);
      if (key.view() != "COUNT" || !agg.distinct) return node;
      return call("COUNTD", std::move(agg.args));
    }
    case K::StrPosition:
      return tableau_find(std::move(node.get<K::StrPosition>()));
    case K::Function:
      return tableau_call(std::move(node));
    default:
      return node;
  }
}

}  // namespace

// The three rows are independent: each writes one dialect and none asks to run after another. The
// kinds listed are the ones its switch handles, and the two lists have to change together.
TW_PASS_ROW(transform_for_druid){
    .name = "transform_for_druid",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Druid},
    .dialects = DialectSet{DialectType::Druid},
    .node = node_only<transform_for_druid>,
    .kinds = {K::CurrentTimestamp, K::Mod, K::Function},
};

// Coalesce, IfNull and Nvl are listed beside Function because a null fallback may arrive typed or
// as a named call.
TW_PASS_ROW(transform_for_tableau){
    .name = "transform_for_tableau",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Tableau},
    .dialects = DialectSet{DialectType::Tableau},
    .node = node_only<transform_for_tableau>,
    .kinds = {K::Coalesce, K::IfNull, K::Nvl, K::Count, K::AggregateFunction, K::StrPosition, K::Function},
};

// The size functions need their three typed kinds here as well as the table rows reached through
// Function.
TW_PASS_ROW(transform_for_drill){
    .name = "transform_for_drill",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Drill},
    .dialects = DialectSet{DialectType::Drill},
    .node = node_only<transform_for_drill>,
    .kinds = {K::CurrentTimestamp, K::TryCast, K::SafeCast, K::Power, K::ArrayContains, K::ArraySize,
              K::Cardinality, K::ArrayLength, K::RegexpLike, K::Function},
};

}  // namespace tarnwick
