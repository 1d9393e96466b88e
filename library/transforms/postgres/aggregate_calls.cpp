/*
 * Turns aggregates called by name, and data types, into forms PostgreSQL accepts, and decides
 * which JSON paths an arrow operator can take. An aggregate's name is upper-cased and looked up in
 * one constant table; the rule found there either builds a new node or renames the call in place,
 * so that its other parts stay on it. Types go through a chain of tests on the variant they hold,
 * and unsigned integers end in an error instead of a node. Two predicates answer beforehand
 * whether a rewrite applies: the aggregate one reads the same table, while the type one repeats
 * its list by hand and has to change together with the mapping.
 */
#include "transforms/postgres/aggregate_calls.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "transforms/postgres/name_table.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// Several names can share one rule, as VAR and VARIANCE do. A new rule needs its case in the
// switch of `rewrite_postgres_aggregate`.
enum class AggregateRule : std::uint8_t {
  VarSamp,
  VarPop,
  Stddev,
  StddevPop,
  CountIf,
  BoolOr,
  BoolAnd,
  StringAgg,
  ListAgg,
  CollectList,
  CollectSet,
  Sum,
};

struct AggregateRow {
  std::string_view name;
  AggregateRule rule;
};

// Names stand in upper case, since the lookup key is upper-cased first, and in sorted order.
constexpr std::array kAggregates = {
    AggregateRow{"COLLECT_LIST", AggregateRule::CollectList},
    AggregateRow{"COLLECT_SET", AggregateRule::CollectSet},
    AggregateRow{"COUNT_IF", AggregateRule::CountIf},
    AggregateRow{"FSUM", AggregateRule::Sum},
    AggregateRow{"GROUP_CONCAT", AggregateRule::StringAgg},
    AggregateRow{"KAHAN_SUM", AggregateRule::Sum},
    AggregateRow{"LISTAGG", AggregateRule::ListAgg},
    AggregateRow{"LOGICAL_AND", AggregateRule::BoolAnd},
    AggregateRow{"LOGICAL_OR", AggregateRule::BoolOr},
    AggregateRow{"STDEV", AggregateRule::Stddev},
    AggregateRow{"STDEVP", AggregateRule::StddevPop},
    AggregateRow{"SUMKAHAN", AggregateRule::Sum},
    AggregateRow{"VAR", AggregateRule::VarSamp},
    AggregateRow{"VARIANCE", AggregateRule::VarSamp},
    AggregateRow{"VARP", AggregateRule::VarPop},
};
// Stops the build when a row is added out of order, which the lookup by name could not tolerate.
static_assert(names_sorted<AggregateRow>(kAggregates));

// The statistical aggregate of the call's first argument, with its DISTINCT
// and FILTER.
template <Kind Target>
Expression simple_aggregate(ast::AggregateFunction call) {
  ast::AggFunc agg;
  agg.this_ = std::move(call.args.front());
  agg.distinct = call.distinct;
  agg.filter = std::move(call.filter);
  return Expression::make<Target>(std::move(agg));
}

// x IS NOT NULL.
Expression is_not_null(Expression x) {
  // Built as NOT (x IS NULL), from the two nodes the tree has for it.
  ast::UnaryOp n;
  n.this_ = make_binary<K::Is>(std::move(x), Expression::unit(K::Null));
  return Expression::make<K::Not>(std::move(n));
}

// COLLECT_LIST / COLLECT_SET leave NULLs out, ARRAY_AGG keeps them: the
// aggregate filters them, beside a FILTER of the call's own. Where nothing
// is left Spark gives an empty array and ARRAY_AGG NULL: '{}' takes the
// aggregate's array type.
Expression array_agg_without_nulls(ast::AggregateFunction call, bool distinct) {
  // The argument is copied, not moved: it is needed both inside the aggregate and in its filter.
  Expression kept = is_not_null(Expression(call.args.front()));
  // The call's own condition is joined by AND, so a row must pass both tests.
  if (call.filter) kept = make_and(std::move(*call.filter), std::move(kept));
  call.name = "ARRAY_AGG";
  // COLLECT_LIST(DISTINCT x) keeps its DISTINCT even though its rule passes false.
  call.distinct = call.distinct || distinct;
  call.filter = std::move(kept);
  // COLLECT_SET(x) thus ends as COALESCE(ARRAY_AGG(DISTINCT x) FILTER (WHERE NOT x IS NULL),
  // '{}').
  return make_coalesce(make_expression_list(Expression::make<K::AggregateFunction>(std::move(call)),
                                            make_string_literal("{}")));
}

}  // namespace

// A NULL condition falls to the ELSE branch and adds 0: for true, false and NULL the sum is 1 + 0
// + 0 = 1.
Expression make_count_if_sum(Expression condition, bool distinct, std::optional<Expression> filter) {
  ast::Case c;
  c.whens.emplace_back(std::move(condition), make_number_literal(std::string("1")));
  c.else_ = make_number_literal(std::string("0"));
  ast::AggFunc sum;
  sum.this_ = Expression::make<K::Case>(std::move(c));
  sum.distinct = distinct;
  sum.filter = std::move(filter);
  return Expression::make<K::Sum>(std::move(sum));
}

bool postgres_aggregate_is_kept(const ast::AggregateFunction& call) {
  const CallName upper(call.name);
  return call.args.empty() || !find_name_row<AggregateRow>(kAggregates, upper.view());
}

Expression rewrite_postgres_aggregate(ast::AggregateFunction call) {
  const CallName upper(call.name);
  const AggregateRow* row = find_name_row<AggregateRow>(kAggregates, upper.view());
  // The test for no arguments comes before the switch because several rules take `args.front()`,
  // which an empty list does not have.
  if (!row || call.args.empty()) return Expression::make<K::AggregateFunction>(std::move(call));
  switch (row->rule) {
    case AggregateRule::VarSamp:
      return simple_aggregate<K::VarSamp>(std::move(call));
    case AggregateRule::Sum:
      // DuckDB's compensated sums: PostgreSQL's SUM is exact for numerics.
      call.name = "SUM";
      return Expression::make<K::AggregateFunction>(std::move(call));
    case AggregateRule::VarPop:
      return simple_aggregate<K::VarPop>(std::move(call));
    case AggregateRule::Stddev:
      return simple_aggregate<K::Stddev>(std::move(call));
    case AggregateRule::StddevPop:
      return simple_aggregate<K::StddevPop>(std::move(call));
    case AggregateRule::CountIf:
      return make_count_if_sum(std::move(call.args.front()), call.distinct, std::move(call.filter));
    case AggregateRule::BoolOr:
      call.name = "BOOL_OR";
      break;
    case AggregateRule::BoolAnd:
      call.name = "BOOL_AND";
      break;
    case AggregateRule::StringAgg:
      // STRING_AGG needs its separator; GROUP_CONCAT's is ','. DISTINCT,
      // ORDER BY and FILTER stay on the aggregate: they change its result.
      call.name = "STRING_AGG";
      // GROUP_CONCAT(x) becomes STRING_AGG(x, ','); a separator already given stays as the second
      // argument.
      if (call.args.size() == 1) call.args.push_back(make_string_literal(std::string(",")));
      break;
    case AggregateRule::ListAgg:
      // LISTAGG called with its separator; the readers differ on the
      // separator it takes without one, so that form keeps its name.
      if (call.args.size() == 2) call.name = "STRING_AGG";
      break;
    case AggregateRule::CollectList:
    case AggregateRule::CollectSet:
      // With any other number of arguments the call leaves the switch under its own name.
      if (call.args.size() != 1) break;
      // `row` points into the constant table, not into the call, so its rule can still be read
      // beside the move.
      return array_agg_without_nulls(std::move(call), row->rule == AggregateRule::CollectSet);
  }
  // Rules that end in `break` arrive here with the call's DISTINCT, ORDER BY and FILTER untouched.
  return Expression::make<K::AggregateFunction>(std::move(call));
}

bool postgres_data_type_is_mapped(const ast::DataType& type) {
  using T = ast::DataType;
  if (std::holds_alternative<T::UInt8>(type.value) || std::holds_alternative<T::UInt16>(type.value) ||
      std::holds_alternative<T::UInt32>(type.value) || std::holds_alternative<T::UInt64>(type.value) ||
      std::holds_alternative<T::UInt128>(type.value) || std::holds_alternative<T::TinyInt>(type.value) ||
      std::holds_alternative<T::Float>(type.value) || std::holds_alternative<T::Double>(type.value) ||
      std::holds_alternative<T::Blob>(type.value)) {
    return true;
  }
  const auto* c = std::get_if<T::Custom>(&type.value);
  if (!c) return false;
  // These spellings reach this code as custom type names, not as variants of their own.
  for (const std::string_view name : {"INT8", "INT4", "INT2", "FLOAT8", "FLOAT4"}) {
    if (word_equal(c->name, name)) return true;
  }
  return false;
}

// Keep with `postgres_data_type_is_mapped`, which says where this changes
// the type.
Result<Expression> map_postgres_data_type(ast::DataType type) {
  using T = ast::DataType;
  auto custom = [](std::string_view name) { return T{T::Custom{std::string(name)}}; };
  // PostgreSQL has no unsigned integers: a wider signed type would accept
  // the negative values the source rejects or wraps.
  auto unsigned_type = [](std::string_view name) {
    return refuse("the unsigned integer type " + std::string(name), "postgresql");
  };
  // Unsigned types return here, before the chain below starts to replace `type`.
  if (std::holds_alternative<T::UInt8>(type.value)) return unsigned_type("UTINYINT");
  if (std::holds_alternative<T::UInt16>(type.value)) return unsigned_type("USMALLINT");
  if (std::holds_alternative<T::UInt32>(type.value)) return unsigned_type("UINTEGER");
  if (std::holds_alternative<T::UInt64>(type.value)) return unsigned_type("UBIGINT");
  if (std::holds_alternative<T::UInt128>(type.value)) return unsigned_type("UHUGEINT");
  // PostgreSQL has no one-byte integer; SMALLINT holds the whole range from -128 to 127.
  if (std::holds_alternative<T::TinyInt>(type.value)) {
    type = T{T::SmallInt{}};
  } else if (const auto* f = std::get_if<T::Float>(&type.value)) {
    // `f` points into `type`, so the spelling is read before the assignment replaces what it
    // points to. The same holds for `name` further down, which must not be used once a branch has
    // assigned.
    type = custom(f->real_spelling ? "REAL" : "DOUBLE PRECISION");
  } else if (std::holds_alternative<T::Double>(type.value)) {
    type = custom("DOUBLE PRECISION");
  } else if (std::holds_alternative<T::Blob>(type.value)) {
    type = custom("BYTEA");
  } else if (const auto* c = std::get_if<T::Custom>(&type.value)) {
    const std::string& name = c->name;
    // The digit counts bytes, not bits: INT8 is the 64-bit BIGINT, INT4 is INT and INT2 is
    // SMALLINT.
    if (word_equal(name, "INT8")) {
      type = T{T::BigInt{}};
    } else if (word_equal(name, "INT4")) {
      type = T{T::Int{}};
    } else if (word_equal(name, "INT2")) {
      type = T{T::SmallInt{}};
    } else if (word_equal(name, "FLOAT8")) {
      type = custom("DOUBLE PRECISION");
    } else if (word_equal(name, "FLOAT4")) {
      type = custom("REAL");
    }
  }
  // A type that matched no branch, including a custom name not listed, is wrapped as it came.
  return Expression::make<K::DataType>(std::move(type));
}

bool is_json_arrow_path(const Expression& path) {
  if (path.is(K::JSONPath)) return true;
  // A negative index counts from the end of the array, as the operator
  // does; the path functions take no integer.
  const Expression* key = &path;
  // Looks through one minus sign: -1 is a Neg node around the literal 1, so `key` moves to that
  // literal. A second minus leaves `key` on a Neg, which is no literal, and the answer is false.
  if (const auto* neg = path.get_if<K::Neg>()) key = &neg->this_;
  const auto* literal = key->get_if<K::Literal>();
  if (!literal) return false;
  // `key` still equals `&path` only when no minus was removed, so 'a' is accepted as a key and
  // -'a' is not.
  if (std::holds_alternative<ast::Literal::String>(literal->value)) return key == &path;
  return std::holds_alternative<ast::Literal::Number>(literal->value);
}

}  // namespace tarnwick
