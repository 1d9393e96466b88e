// Scalar rules for NULL handling and conditionals (GREATEST and LEAST,
// MIN and MAX of several values, NVL, NVL2, IFNULL, DECODE), session calls,
// digests, numeric tests, TRY_DIVIDE, XOR and the NULL placement of window
// orderings.
#include <string>
#include <utility>

#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/other_scalar.h"
#include "normalization/scalar_builders.h"
#include "normalization/scalar_helpers.h"
#include "normalization/scalar_rules.h"
#include "normalization/target_builtins.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

using K = Kind;
using namespace norm;

namespace {

// Shorthand for the record type that belongs to a kind, so that a rule can fill in a node's fields
// before it makes the expression.
template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

// The targets listed here spell the test IS_NAN; is_nan_call passes ISNAN as the name for the
// others.
constexpr DialectName kIsNanNames[] = {
    {DialectSet{D::PostgreSQL, D::BigQuery, D::Trino, D::Presto, D::Redshift, D::ClickHouse, D::Athena},
     "IS_NAN"},
};

}  // namespace

// MIN or MAX of a single operand is the aggregate and stays as it is. With two or more it compares
// values within one row: MIN(a, b) becomes LEAST(a, b), and a name other than MIN becomes
// GREATEST.
Result<Expression> min_max_call(Expression node, const NormalizationContext&) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() < 2) return node;
  return renamed(std::move(node), word_equal(f->name, "MIN") ? "LEAST" : "GREATEST");
}

// The node stays an Nvl with its operands untouched; only the spelling remembered from the source
// is dropped.
Result<Expression> nvl_node(Expression node, const NormalizationContext&) {
  if (auto* n = node.get_if<K::Nvl>()) n->original_name.reset();
  return node;
}

// Calls of one or two operands pass through unchanged. NVL(a, b, c) becomes COALESCE(a, b, c),
// which likewise takes the first operand that is not NULL.
Result<Expression> nvl_call(Expression node, const NormalizationContext&) {
  if (arity(node) < 3) return node;
  return renamed(std::move(node), "COALESCE");
}

// Handles both shapes the call can arrive in: a Coalesce node that remembers its source name, or a
// plain function call, which is renamed only when it has exactly two operands.
Result<Expression> ifnull_call(Expression node, const NormalizationContext& c) {
  if (auto* co = node.get_if<K::Coalesce>()) {
    // The remembered name survives only when both conditions hold, the same pair and the target's
    // own flag; otherwise the node is left as a COALESCE without it.
    if (!(c.same_pair() && target_row(c).same_dialect_keeps_ifnull)) co->original_name.reset();
    return node;
  }
  if (!node.is(K::Function) || arity(node) != 2) return node;
  return renamed(std::move(node), "COALESCE");
}

// NVL2(a, b, c) gives b where a is not NULL and c where it is. A target with the call keeps it;
// for the rest it becomes CASE WHEN NOT a IS NULL THEN b ELSE c END. With two operands the third
// value stays empty, so a NULL a gives NULL.
Result<Expression> nvl2_rule(Expression node, const NormalizationContext& c) {
  // Placeholders only: both are overwritten on each path that reaches the CASE at the end.
  Expression a = Expression::unit(K::Null);
  Expression b = Expression::unit(K::Null);
  std::optional<Expression> otherwise;
  if (auto* n = node.get_if<K::Nvl2>()) {
    // Tested before any operand is moved out, so the node goes back whole.
    if (target_row(c).nvl2_call) return node;
    a = std::move(n->this_);
    b = std::move(n->true_value);
    otherwise = std::move(n->false_value);
  } else if (auto* f = node.get_if<K::Function>()) {
    if (f->args.size() < 2 || f->args.size() > 3) return node;
    if (target_row(c).nvl2_call) return renamed(std::move(node), "NVL2");
    a = std::move(f->args[0]);
    b = std::move(f->args[1]);
    if (f->args.size() == 3) otherwise = std::move(f->args[2]);
  } else {
    return node;
  }
  return case_when(make_not(make_is_null(std::move(a))), std::move(b), std::move(otherwise));
}

// Brings two node shapes to the one form decode_to_case takes: an operand, its search and result
// pairs, and an optional default. A Decode node already has them apart, while a DecodeCase node
// holds them in one flat list.
Result<Expression> decode_node(Expression node, const NormalizationContext& c) {
  if (auto* d = node.get_if<K::Decode>()) {
    return decode_to_case(std::move(d->this_), std::move(d->search_results), std::move(d->default_), c);
  }
  auto* dc = node.get_if<K::DecodeCase>();
  // Fewer than three entries cannot hold an operand and one full pair.
  if (!dc || dc->expressions.size() < 3) return node;
  std::vector<Expression>& e = dc->expressions;
  std::vector<std::tuple<Expression, Expression>> pairs;
  std::size_t i = 1;
  // Entry 0 is the operand, so pairs start at 1. Six entries give the pairs (1, 2) and (3, 4) and
  // leave i at 5, the default; five entries give the same pairs with nothing left over, so there
  // is no default.
  for (; i + 1 < e.size(); i += 2) pairs.emplace_back(std::move(e[i]), std::move(e[i + 1]));
  std::optional<Expression> fallback;
  if (i < e.size()) fallback = std::move(e[i]);
  return decode_to_case(std::move(e[0]), std::move(pairs), std::move(fallback), c);
}

Result<Expression> current_user_node(Expression node, const NormalizationContext&) {
  if (!node.is(K::CurrentUser)) return node;
  return call("CURRENT_USER", {});
}

Result<Expression> uuid_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 0 || !c.to(kTsqlFamily)) return node;
  return call("NEWID", {});
}

Result<Expression> is_nan_call(Expression node, const NormalizationContext& c) {
  return renamed_builtin(std::move(node), name_for(c.target, kIsNanNames, "ISNAN"), c);
}

// The algorithm is an operand in T-SQL but part of the function's name or a bit length elsewhere,
// so it must be a plain string literal for a call to be chosen. HASHBYTES('sha2_256', x) becomes
// SHA2(x, 256).
Result<Expression> hashbytes_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 2 || has_own_call(c, "HASHBYTES")) return node;
  const std::string* algorithm = plain_string_text(a[0]);
  if (!algorithm) return node;
  const std::string upper = ascii_upper(*algorithm);
  // A digest the target's list lacks keeps the source's call, reported.
  if (upper == "SHA1" && target_lacks_builtin(c, c.to(kSparkDatabricks) ? "SHA" : "SHA1")) return node;
  // The returns above hand the node back, so the value is moved out only here, where each
  // remaining path builds a new call.
  Expression value = std::move(a[1]);
  if (upper == "MD5") return call("MD5", exprs(std::move(value)));
  if (upper == "SHA1") return call(c.to(kSparkDatabricks) ? "SHA" : "SHA1", exprs(std::move(value)));
  if (upper == "SHA2_256") return call("SHA2", exprs(std::move(value), number(256)));
  if (upper == "SHA2_512") return call("SHA2", exprs(std::move(value), number(512)));
  // An algorithm with no call of its own above keeps HASHBYTES, with its name in upper case.
  return call("HASHBYTES", exprs(make_string_literal(upper), std::move(value)));
}

// Division that gives NULL for a zero divisor. A target that needs the guard written out gets the
// test d <> 0 around n / d; the others get their own call or the shared safe division.
Result<Expression> try_divide_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 2) return node;
  const NormalizationFeatures& t = target_row(c);
  if (!t.try_divide_guarded) {
    // Elsewhere the quotient is the target's true division, NULL for a zero
    // divisor, as a SAFE_DIVIDE of BigQuery's is written.
    if (c.to(kSparkDatabricks)) return call("TRY_DIVIDE", std::move(a));
    // Where the refusal does not stop the conversion, the call is still written under its own
    // name.
    if (t.safe_divide_float_guard) {
      TW_CHECK(refuse(c, "TRY_DIVIDE, whose quotient type is not known"));
      return call("TRY_DIVIDE", std::move(a));
    }
    return safe_divide_for_target(std::move(a[0]), std::move(a[1]), c);
  }
  // Each operand is wrapped before it joins the division; otherwise a + b over c would read as a +
  // (b / c).
  Expression num = bare_or_paren(std::move(a[0]));
  Expression den = bare_or_paren(std::move(a[1]));
  // The divisor stands in both the test and the quotient, so it is copied before the original is
  // moved.
  TW_TRY(Expression den2, c.copy(den));
  // A NULL divisor makes this test NULL, not true, so the guarded form falls to its NULL branch as
  // it does for zero.
  Expression test = make_binary<K::Neq>(std::move(den2), number(0));
  Expression quotient = make_binary<K::Div>(std::move(num), std::move(den));
  if (t.null_guard_form == NullGuardForm::Case)
    return case_when(std::move(test), std::move(quotient), Expression::unit(K::Null));
  Rec<K::IfFunc> iff;
  iff.condition = std::move(test);
  iff.true_value = std::move(quotient);
  iff.false_value = Expression::unit(K::Null);
  iff.original_name = "IFF";
  return Expression::make<K::IfFunc>(std::move(iff));
}

// CBRT of the PostgreSQL family and DuckDB, node or one-argument call, for
// the targets that have POWER only (T-SQL, MySQL, SQLite).
Result<Expression> cube_root_rule(Expression node, const NormalizationContext& c) {
  if (auto* u = node.get_if<K::Cbrt>()) return cube_root_as_power(std::move(u->this_), c);
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 1) return node;
  return cube_root_as_power(std::move(f->args[0]), c);
}

// COT(x) for a target without COT (SQLite): 1.0 / TAN(x). A zero x,
// where the sources differ (PostgreSQL's Infinity, an error elsewhere), is
// taken apart before this rule.
Result<Expression> cot_of_tangent(Expression node, const NormalizationContext&) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() != 1) return node;
  return make_binary<K::Div>(make_number_literal(std::string("1.0")),
                             make_named_function("TAN", make_expression_list(std::move(f->args[0]))));
}

// XOR(a, b, ...) of a reader whose XOR call is bitwise (DuckDB's), for a
// target whose XOR is the logical operator: the ^ operator's chain, as a
// signed number.
Result<Expression> bitwise_xor_of_call(Expression node, const NormalizationContext&) {
  auto& a = args_of(node);
  if (a.size() < 2) return node;
  Expression acc = std::move(a[0]);
  // Folds from the left: three operands a, b, c become (a ^ b) ^ c.
  for (std::size_t i = 1; i < a.size(); ++i)
    acc = make_binary<K::BitwiseXor>(std::move(acc), std::move(a[i]));
  // MySQL's ^ gives an unsigned 64-bit number: a negative result is read
  // back as signed.
  return make_cast(std::move(acc), ast::DataType{ast::DataType::BigInt{}});
}

// and(a, b, ...) / or(a, b, ...) as (a AND b AND ...) / (a OR b OR ...):
// an operand that is not a simple term keeps its parentheses.
Result<Expression> logical_operator_call(Expression node, const NormalizationContext&) {
  auto& a = args_of(node);
  if (a.size() < 2) return node;
  // A name other than AND, in any letter case, is joined with OR.
  const bool is_and = ascii_upper(node.get<K::Function>().name) == "AND";
  // An operand already in parentheses is passed on as it is, so it does not gain a second pair.
  auto operand = [](Expression e) {
    return e.is(K::Paren) ? std::move(e) : paren_unless_simple(std::move(e));
  };
  Expression acc = operand(std::move(a[0]));
  for (std::size_t i = 1; i < a.size(); ++i) {
    Expression next = operand(std::move(a[i]));
    acc = is_and ? make_and(std::move(acc), std::move(next)) : make_or(std::move(acc), std::move(next));
  }
  // The outer parentheses hold the chain together inside a larger expression: or(a, b) AND c must
  // not become a OR (b AND c).
  return make_paren(std::move(acc));
}

// The target decides the form, and the first match wins: a bitwise chain, then the logical XOR
// operator over the whole operand list, then a call by name. Fewer than two operands are left
// alone.
Result<Expression> xor_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() < 2) return node;
  if (target_row(c).xor_call_as_caret || c.to(kTrinoPresto)) {
    const bool calls = c.to(kTrinoPresto);
    Expression acc = std::move(a[0]);
    for (std::size_t i = 1; i < a.size(); ++i) {
      // The call form takes two operands at a time, so longer lists nest:
      // BITWISE_XOR(BITWISE_XOR(a, b), c).
      acc = calls ? call("BITWISE_XOR", exprs(std::move(acc), std::move(a[i])))
                  : make_binary<K::BitwiseXor>(std::move(acc), std::move(a[i]));
    }
    return acc;
  }
  if (target_row(c).xor_call_as_operator) {
    Rec<K::Xor> x;
    x.expressions = std::move(a);
    return Expression::make<K::Xor>(std::move(x));
  }
  return call(target_row(c).case_sensitive_call_names ? "xor" : "XOR", std::move(a));
}

}  // namespace tarnwick::scalar

namespace tarnwick::scalar {

namespace {

// Tells trunc_call that a digit count is already cast to a whole number type and needs no second
// cast. Only a Cast node counts; a bare column or another kind of cast gives false.
bool is_integer_cast(const Expression& e) {
  const auto* cast = e.get_if<K::Cast>();
  if (!cast) return false;
  using DT = ast::DataType;
  return std::holds_alternative<DT::TinyInt>(cast->to.value) ||
         std::holds_alternative<DT::SmallInt>(cast->to.value) ||
         std::holds_alternative<DT::Int>(cast->to.value) ||
         std::holds_alternative<DT::BigInt>(cast->to.value);
}

}  // namespace

Result<Expression> curdate_call(Expression, const NormalizationContext&) {
  return Expression::unit(K::CurrentDate);
}

Result<Expression> curtime_call(Expression, const NormalizationContext&) {
  return Expression::make<K::CurrentTime>(Rec<K::CurrentTime>{});
}

// The tests run in order of preference and the first form the target has is used; with none of
// them the call is kept as read.
Result<Expression> current_schema_call(Expression node, const NormalizationContext& c) {
  const NormalizationFeatures& t = target_row(c);
  if (t.current_schema_keyword) {
    Expression out = call("CURRENT_SCHEMA", {});
    // CURRENT_SCHEMA is a keyword in this form and is written without parentheses.
    out.get<K::Function>().no_parens = true;
    return out;
  }
  if (t.current_schema_as_schema_call) return call("SCHEMA", {});
  if (has_own_call(c, "SCHEMA_NAME")) return call("SCHEMA_NAME", {});
  if (t.current_schema_is_main) return make_string_literal("main");
  return node;
}

Result<Expression> schema_name_call(Expression node, const NormalizationContext& c) {
  const NormalizationFeatures& t = target_row(c);
  if (t.current_schema_keyword) return Expression::make<K::CurrentSchema>(Rec<K::CurrentSchema>{});
  if (t.current_schema_is_main) return make_string_literal("main");
  if (t.schema_name_as_schema_call && arity(node) <= 1) return call("SCHEMA", {});
  return node;
}

Result<Expression> current_schemas_call(Expression node, const NormalizationContext& c) {
  if (!target_row(c).current_schemas_call) return node;
  return call("CURRENT_SCHEMAS", {});
}

// A name the target sets for itself comes first, then a target that keeps CURRENT_VERSION; VERSION
// is the fallback.
Result<Expression> current_version_call(Expression node, const NormalizationContext& c) {
  if (const std::string_view name = target_row(c).version_call_name; !name.empty())
    return renamed_in_place(std::move(node), name);
  if (target_row(c).current_version_kept) return node;
  return renamed_in_place(std::move(node), "VERSION");
}

Result<Expression> random_value_call(Expression node, const NormalizationContext& c) {
  const std::string_view name = target_row(c).dbms_random_value_name;
  if (arity(node) != 0 || name.empty()) return node;
  return renamed_in_place(std::move(node), name);
}

Result<Expression> farm_fingerprint_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  const std::string_view name = target_row(c).farm_fingerprint_name;
  if (name.empty()) return node;
  return renamed_in_place(std::move(node), name);
}

Result<Expression> is_inf_call(Expression node, const NormalizationContext& c) {
  const std::string_view name = target_row(c).is_inf_name;
  if (arity(node) != 1 || name.empty()) return node;
  return renamed(std::move(node), name);
}

// Applies only when the dialect is written back to itself. The parentheses matter inside a
// comparison: ISNULL(a) = 0 must become (a IS NULL) = 0, not a IS NULL = 0.
Result<Expression> is_null_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1 || !c.same_pair() || !target_row(c).same_dialect_isnull_as_is_null) return node;
  return make_paren(make_is_null(std::move(args_of(node)[0])));
}

// Cuts a number to a count of digits without rounding. Targets differ in the name, in whether the
// count may be omitted and in its type, so the branches run from TRUNCATE through a cast and ROUND
// to plain TRUNC.
Result<Expression> trunc_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() > 2) return node;
  if (target_row(c).trunc_as_truncate) {
    // The MySQL family's TRUNCATE takes its digit count without a default.
    if (a.size() == 1 && target_row(c).truncate_needs_digits) a.push_back(number(0));
    return renamed_in_place(std::move(node), "TRUNCATE");
  }
  if (c.to(kSparkDatabricks)) {
    // The cast drops every digit after the point: a count of digits kept
    // other than 0 has no form there.
    const std::string* digits = a.size() == 2 ? number_text(a[1]) : nullptr;
    // A count of 0 or 00 passes. A count of 2, a negative one or a column is refused, since the
    // cast could not honour it.
    if (a.size() == 2 &&
        (!digits || !all_digits(*digits) || digits->find_first_not_of('0') != std::string::npos))
      return refuse(std::move(node), c, "TRUNC or TRUNCATE of a number to a count of digits other than 0");
    Expression x = a.empty() ? number(0) : std::move(a[0]);
    return make_cast(std::move(x), ast::DataType{ast::DataType::BigInt{}});
  }
  if (c.to(kTsqlFamily)) {
    if (a.empty()) return call("TRUNC", {});
    Expression digits = a.size() > 1 ? std::move(a[1]) : number(0);
    // T-SQL's ROUND truncates when its third argument is not 0: ROUND(2.79, 1, 1) keeps 2.7 where
    // plain rounding gives 2.8.
    return call("ROUND", exprs(std::move(a[0]), std::move(digits), number(1)));
  }
  if (target_row(c).trunc_digit_count_integer_only) {
    // A literal count is written as it stands and an integer cast is already the right type.
    // Another count, such as a column n from a source that types whole numbers as decimals,
    // becomes CAST(n AS INT).
    if (source_row(c).whole_numbers_typed_decimal && a.size() == 2 && !number_text(a[1]) &&
        !is_integer_cast(a[1])) {
      a[1] = make_cast(std::move(a[1]), ast::DataType{ast::DataType::Int{std::nullopt, true}});
    }
    return renamed_in_place(std::move(node), "TRUNC");
  }
  return renamed_in_place(std::move(node), target_row(c).case_sensitive_call_names ? "trunc" : "TRUNC");
}

// The bounds stay in place and the optional third operand becomes the generator's seed: a call
// with 1, 6 and 42 is written UNIFORM(1, 6, RANDOM(42)), and without a seed RANDOM() is left
// empty.
Result<Expression> uniform_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (!target_row(c).bounded_random_as_uniform || c.same_pair() || a.size() < 2 || a.size() > 3) return node;
  std::vector<Expression> seed;
  if (a.size() == 3) seed.push_back(std::move(a[2]));
  return call("UNIFORM", exprs(std::move(a[0]), std::move(a[1]), call("RANDOM", std::move(seed))));
}

// RANDOM(l, u), a whole number from l to u: UNIFORM for Snowflake, and
// l + CAST(FLOOR(RAND() * (u - l + 1)) AS BIGINT) where the unbounded value
// is a fraction. The targets' own calls take no bounds.
Result<Expression> bounded_random_node(Expression node, const NormalizationContext& c) {
  // Reads the record without testing the kind, so the caller must pass a Rand node. One lacking
  // either bound is returned unchanged.
  auto& r = node.get<K::Rand>();
  if (!r.lower || !r.upper) return node;
  Expression low = std::move(*r.lower);
  Expression high = std::move(*r.upper);
  if (target_row(c).bounded_random_as_uniform)
    return call("UNIFORM", exprs(std::move(low), std::move(high), call("RANDOM", {})));
  // The bounds were moved out above and must be put back before the node is returned.
  if (!target_row(c).random_is_fraction) {
    r.lower = std::move(low);
    r.upper = std::move(high);
    return node;
  }
  // The lower bound is needed twice, in the width and as the start of the sum.
  TW_TRY(Expression low2, c.copy(low));
  Rec<K::Rand> fraction;
  // Only the seed is carried over; without bounds the inner node is the plain fraction.
  fraction.seed = std::move(r.seed);
  // The 1 makes the upper bound reachable. For 5 to 10 the width is 6: a fraction below 1 times 6,
  // rounded down, gives 0 to 5, and adding 5 gives 5 to 10.
  Expression width =
      make_paren(make_binary<K::Add>(make_binary<K::Sub>(std::move(high), std::move(low2)), number(1)));
  Expression step = call(
      "FLOOR", exprs(make_binary<K::Mul>(Expression::make<K::Rand>(std::move(fraction)), std::move(width))));
  return make_binary<K::Add>(std::move(low),
                             make_cast(std::move(step), ast::DataType{ast::DataType::BigInt{}}));
}

}  // namespace tarnwick::scalar
