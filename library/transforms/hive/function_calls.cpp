/*
 * Gives generic calls their Hive form, chosen by name from two tables: kRenames pairs a name with
 * another name, while kRules pairs it with a function that builds the replacement node.
 * rewrite_hive_function hands both tables to the by-name rewrite shared with the Spark family. The
 * rule functions own the call and move its arguments into the result. Those that rebuild the
 * arguments here check their number first and return the call unchanged when it does not fit.
 */
#include "transforms/hive/function_calls.h"

#include <array>
#include <string>
#include <utility>

#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/queries.h"
#include "transforms/spark/shapes.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using spark::CallRename;
using spark::CallRule;

// The reference points into `call`, so it must not be used once `call` itself has been moved away.
// The node must already be a Function.
ast::Function& record(Expression& call) { return call.get<K::Function>(); }
std::size_t count(Expression& call) { return record(call).args.size(); }

// Serves IFNULL, NVL and ISNULL alike. The count check keeps a one-argument ISNULL(x) as it is,
// since it has no second value to fall back on.
Result<Expression> coalesce(Expression call) {
  if (count(call) != 2) return call;
  auto& a = record(call).args;
  return spark::coalesce_of(std::move(a[0]), std::move(a[1]));
}

// This rule and the next two build a fresh node and read nothing from the call they replace.
Result<Expression> current_timestamp(Expression) { return spark::current_timestamp_node(); }
Result<Expression> current_date(Expression) { return Expression::unit(K::CurrentDate); }
Result<Expression> unseeded_rand(Expression) { return spark::unseeded_rand(); }

Result<Expression> length(Expression call) {
  if (count(call) != 1) return call;
  return spark::length_of(std::move(record(call).args[0]));
}

Result<Expression> ceil(Expression call) {
  if (count(call) != 1) return call;
  return spark::ceil_of(std::move(record(call).args[0]));
}

// INSTR(s, sub) searches `s` for `sub`; LOCATE takes the text searched for
// first.
Result<Expression> instr(Expression call) {
  // INSTR('hello', 'l') becomes LOCATE('l', 'hello'). A call with further arguments, such as a
  // start position, is left alone, because the swap covers just the two texts.
  if (count(call) != 2) return call;
  auto& a = record(call).args;
  std::swap(a[0], a[1]);
  return make_named_function("LOCATE", std::move(a));
}

// Unlike INSTR, the arguments already stand in LOCATE's order, so they pass through without a
// swap.
Result<Expression> position(Expression call) {
  if (count(call) != 2) return call;
  return make_named_function("LOCATE", std::move(record(call).args));
}

Result<Expression> strpos(Expression call) { return spark::strpos_as_locate(std::move(call)); }
Result<Expression> charindex(Expression call) { return spark::charindex_as_locate(std::move(call)); }
Result<Expression> regexp_substr(Expression call) { return spark::regexp_substr_as_extract(std::move(call)); }
Result<Expression> date_part(Expression call) { return spark::date_part_as_extract(std::move(call)); }

// Hive's REGEXP_REPLACE takes three arguments and replaces every match.
Result<Expression> regexp_replace(Expression call) {
  return spark::regexp_replace_trimmed(std::move(call), 3, "hive");
}

// DATE_SUB(d, n) as DATE_ADD(d, n * -1).
Result<Expression> date_sub(Expression call) {
  if (count(call) != 2) return call;
  auto& a = record(call).args;
  Expression amount = std::move(a[1]);
  // Multiplication binds tighter than most operators, so a compound amount needs parentheses:
  // DATE_SUB(d, a + b) gives DATE_ADD(d, (a + b) * -1), where a bare a + b * -1 would negate b
  // alone. Literals and plain names need none, as in 5 * -1.
  if (!amount.is(K::Literal) && !amount.is(K::Identifier) && !amount.is(K::Column))
    amount = spark::paren(std::move(amount));
  a[1] = make_binary<K::Mul>(std::move(amount), make_number_literal("-1"));
  return make_named_function("DATE_ADD", std::move(a));
}

// DATE_TRUNC(unit, d) as TRUNC(d, unit): TRUNC takes the date first.
Result<Expression> date_trunc(Expression call) {
  if (count(call) != 2) return call;
  auto& a = record(call).args;
  std::swap(a[0], a[1]);
  return make_named_function("TRUNC", std::move(a));
}

// TO_TIMESTAMP(x) as CAST(x AS TIMESTAMP).
Result<Expression> to_timestamp(Expression call) {
  // A second argument, such as a format, has no place in a CAST, so that call stays as written.
  if (count(call) != 1) return call;
  ast::Cast cast;
  cast.this_ = std::move(record(call).args[0]);
  cast.to = ast::DataType(ast::DataType::Timestamp{});
  return make_cast_node(std::move(cast));
}

Result<Expression> string_aggregate(Expression call) {
  // hive_string_aggregate reads the first argument without checking, so an empty call must stop
  // here.
  if (count(call) == 0) return call;
  const UpperKey name(record(call).name);
  const bool distinct = spark::call_distinct(call);
  return hive_string_aggregate(name.view(), std::move(record(call).args), distinct);
}

constexpr auto kRenames = std::to_array<CallRename>({
    {"ARRAY_AGG", "COLLECT_LIST"},
    {"ARRAY_LENGTH", "SIZE"},
    {"ARRAY_SIZE", "SIZE"},
    {"CARDINALITY", "SIZE"},
    {"DATEPART", "EXTRACT"},
    {"FLATTEN", "EXPLODE"},
    {"JSON_EXTRACT", "GET_JSON_OBJECT"},
    {"JSON_EXTRACT_SCALAR", "GET_JSON_OBJECT"},
    {"LOG", "LN", 1, 1},
    {"PARSE_JSON", "FROM_JSON"},
    {"REGEXP_LIKE", "RLIKE"},
    {"RLIKE", "RLIKE"},
    {"STRFTIME", "DATE_FORMAT"},
    {"TO_CHAR", "DATE_FORMAT"},
    {"UNNEST", "EXPLODE"},
});
// Checked at compile time, as for kRules below: a new row must go in its sorted place or the build
// fails.
static_assert(keys_ascending(kRenames));

constexpr auto kRules = std::to_array<CallRule>({
    {"CEIL", ceil},
    {"CEILING", ceil},
    {"CHARINDEX", charindex},
    {"CURRENT_DATE", current_date},
    {"CURRENT_TIMESTAMP", current_timestamp},
    {"DATE_PART", date_part},
    {"DATE_SUB", date_sub},
    {"DATE_TRUNC", date_trunc},
    {"GETDATE", current_timestamp},
    {"GROUP_CONCAT", string_aggregate},
    {"IFNULL", coalesce},
    {"INSTR", instr},
    {"ISNULL", coalesce},
    {"LEN", length},
    {"LISTAGG", string_aggregate},
    {"NOW", current_timestamp},
    {"NVL", coalesce},
    {"POSITION", position},
    {"RAND", unseeded_rand},
    {"RANDOM", unseeded_rand},
    {"REGEXP_REPLACE", regexp_replace},
    {"REGEXP_SUBSTR", regexp_substr},
    {"STRING_AGG", string_aggregate},
    {"STRPOS", strpos},
    {"TO_TIMESTAMP", to_timestamp},
});
static_assert(keys_ascending(kRules));

}  // namespace

Expression hive_string_aggregate(std::string_view upper_name, std::vector<Expression> args, bool distinct) {
  // The size test matters because with one argument the back is also the front: taking it as
  // separator would leave no value to collect.
  Expression separator = args.size() > 1
                             ? std::move(args.back())
                             : make_string_literal(std::string(spark::default_separator(upper_name)));
  ast::Cast text;
  text.this_ = std::move(args.front());
  // CONCAT_WS joins strings, so the values are cast before they are collected; numbers would not
  // be accepted in the array.
  text.to = ast::DataType(ast::DataType::Custom{"STRING"});
  ast::Function collect = make_function("COLLECT_LIST", {});
  collect.args.push_back(make_cast_node(std::move(text)));
  // DISTINCT belongs on the inner collection, where duplicates can still be dropped:
  // STRING_AGG(DISTINCT x, '-') becomes CONCAT_WS('-', COLLECT_LIST(DISTINCT CAST(x AS STRING))).
  // It therefore compares the cast texts.
  collect.distinct = distinct;
  std::vector<Expression> joined;
  joined.push_back(std::move(separator));
  joined.push_back(Expression::make<K::Function>(std::move(collect)));
  return make_named_function("CONCAT_WS", std::move(joined));
}

Result<Expression> rewrite_hive_function(Expression call) {
  return spark::rewrite_by_name(std::move(call), kRenames, kRules);
}

}  // namespace tarnwick
