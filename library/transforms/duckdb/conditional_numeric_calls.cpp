// DuckDB call rules for NULL handling, choices between values, guarded
// arithmetic, rounding, bit and boolean functions and sequence counters.
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "transforms/duckdb/call_rules.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "unicode_case.h"

namespace tarnwick::duckdb_calls {

namespace {

using K = Kind;
using namespace duckdb_build;
using Whens = std::vector<std::tuple<Expression, Expression>>;

// The returned reference points into the call's own node, so a rule that moves an argument out
// leaves a hole in the call. That is why the rules below test the argument count first and hand
// `call` back only while its arguments are still whole. The node must be a `Function`.
std::vector<Expression>& args_of(Expression& call) { return call.get<K::Function>().args; }

// Serves NVL, IFNULL and ISNULL alike. Exactly two arguments are needed, so a one-argument
// ISNULL(x) comes back unchanged.
Result<Expression> coalesce2(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  return make_coalesce(std::move(a));
}

// NVL2(x, a, b) becomes CASE WHEN NOT x IS NULL THEN a ELSE b END, so x itself is tested but does
// not appear in the result.
Result<Expression> nvl2(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 3) return call;
  Whens whens;
  whens.emplace_back(negate(is_null(std::move(a[0]))), std::move(a[1]));
  return searched_case(std::move(whens), std::move(a[2]));
}

// A condition that evaluates to NULL lands in the ELSE branch, the same as a false one.
Result<Expression> iff(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 3) return call;
  Whens whens;
  whens.emplace_back(std::move(a[0]), std::move(a[1]));
  return searched_case(std::move(whens), std::move(a[2]));
}

// After the subject the arguments are read as search/result pairs, and one left over is the
// default. With six arguments the pairs start at 1 and 3 and index 5 is the default; with five the
// loop ends at 5, nothing is left, and a CASE without ELSE yields NULL when no pair matches.
Result<Expression> decode(Expression call) {
  auto& a = args_of(call);
  if (a.size() < 3) return call;
  // The subject goes into every test, so it is copied from this reference and must not be moved
  // out of the vector.
  const Expression& e = a[0];
  Whens whens;
  std::size_t i = 1;
  for (; i + 1 < a.size(); i += 2) {
    // A comparison with NULL is not true even when the subject is NULL, so a search value written
    // as a NULL literal has to become an IS NULL test.
    Expression test = a[i].is_null() ? is_null(e) : make_binary<K::Eq>(e, std::move(a[i]));
    whens.emplace_back(std::move(test), std::move(a[i + 1]));
  }
  std::optional<Expression> otherwise;
  if (i < a.size()) otherwise = std::move(a[i]);
  return searched_case(std::move(whens), std::move(otherwise));
}

// DIV0(a, b) gives 0 for a zero divisor unless a is NULL. The NULL case falls to the ELSE, where
// NULL / b is NULL again: DIV0(5, 0) is 0, DIV0(NULL, 0) is NULL.
Result<Expression> div0(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  Whens whens;
  // Both operands are copied here because the division in the next statement moves them.
  whens.emplace_back(make_and(make_binary<K::Eq>(a[1], number(0)), negate(is_null(a[0]))), number(0));
  return searched_case(std::move(whens), make_binary<K::Div>(std::move(a[0]), std::move(a[1])));
}

// Differs from DIV0 in what it guards: a NULL divisor also gives 0, and the dividend is not looked
// at. DIV0NULL(5, NULL) and DIV0NULL(NULL, 0) are both 0, while DIV0NULL(NULL, 2) reaches the
// division and stays NULL.
Result<Expression> div0null(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  Whens whens;
  whens.emplace_back(make_or(make_binary<K::Eq>(a[1], number(0)), is_null(a[1])), number(0));
  return searched_case(std::move(whens), make_binary<K::Div>(std::move(a[0]), std::move(a[1])));
}

// ATAN2D(y, x): the angle in degrees.
Result<Expression> atan2d(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  return duckdb_build::call("DEGREES", duckdb_build::call("ATAN2", std::move(a[0]), std::move(a[1])));
}

// TRIM_ORACLE(x): TRIM, with an empty result as NULL.
Result<Expression> trim_oracle(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  ast::TrimFunc t;
  t.this_ = std::move(a[0]);
  t.position = ast::TrimPosition::Both;
  ast::ThisExpressionRecord empty_as_null;
  empty_as_null.this_ = Expression::make<K::Trim>(std::move(t));
  empty_as_null.expression = make_string_literal(std::string());
  return Expression::make<K::Nullif>(std::move(empty_as_null));
}

// The default-constructed Expression is the NULL result for a zero. A NULL input fails the test
// and is returned by the ELSE, so it stays NULL as well.
Result<Expression> nullifzero(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  Whens whens;
  whens.emplace_back(make_binary<K::Eq>(a[0], number(0)), Expression());
  return searched_case(std::move(whens), std::move(a[0]));
}

Result<Expression> zeroifnull(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  Whens whens;
  whens.emplace_back(is_null(a[0]), number(0));
  return searched_case(std::move(whens), std::move(a[0]));
}

// The division sits in the THEN branch, so both a zero and a NULL divisor miss it: b <> 0 is false
// for the first and NULL for the second, and either way the ELSE gives NULL.
Result<Expression> safe_divide(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  Whens whens;
  // Built in a statement of its own because the next one moves a[1]. C++ does not fix the order in
  // which arguments are evaluated, so inside one emplace_back the test could read an operand that
  // is already moved from.
  Expression test = make_binary<K::Neq>(a[1], number(0));
  whens.emplace_back(std::move(test), make_binary<K::Div>(std::move(a[0]), std::move(a[1])));
  return searched_case(std::move(whens), Expression());
}

// Null-safe equality treats two NULLs as equal and a NULL and a value as different, so the result
// is true or false, not NULL.
Result<Expression> equal_null(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  return make_binary<K::NullSafeEq>(std::move(a[0]), std::move(a[1]));
}

// REGR_VALX(y, x) tests y; REGR_VALY(y, x) tests x.
template <std::size_t Tested>
Result<Expression> regr_val(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  Whens whens;
  // The NULL is cast to DOUBLE so that this branch has a numeric type of its own. Tested selects
  // the argument to check and 1 - Tested the one to return: REGR_VALX uses 0, so it checks y and
  // returns x.
  whens.emplace_back(is_null(std::move(a[Tested])),
                     cast(Expression(), ast::DataType{ast::DataType::Double{}}));
  return searched_case(std::move(whens), std::move(a[1 - Tested]));
}

Result<Expression> to_double(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  return cast(std::move(a[0]), ast::DataType{ast::DataType::Double{}});
}

// The argument is cast to BOOLEAN first, which lets the aggregate take numbers such as 0 and 1.
template <bool Or>
Result<Expression> bool_agg(Expression call) {
  auto& f = call.get<K::Function>();
  if (f.args.size() != 1) return call;
  Expression out = duckdb_build::call(Or ? "BOOL_OR" : "BOOL_AND",
                                      cast(std::move(f.args[0]), ast::DataType{ast::DataType::Boolean{}}));
  // The replacement is a new node, so DISTINCT has to be carried over by hand or it would be lost.
  out.get<K::Function>().distinct = f.distinct;
  return out;
}

// JSON_TYPE names the kind of the outermost value, so an array nested inside an object does not
// count. A NULL input makes the comparison NULL rather than false.
Result<Expression> is_array(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  return make_binary<K::Eq>(duckdb_build::call("JSON_TYPE", std::move(a[0])), make_string_literal("ARRAY"));
}

Result<Expression> check_json(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  Expression test = make_or(make_or(is_null(a[0]), make_binary<K::Eq>(a[0], make_empty_string_literal())),
                            duckdb_build::call("JSON_VALID", std::move(a[0])));
  Whens whens;
  whens.emplace_back(std::move(test), Expression());
  return searched_case(std::move(whens), make_string_literal("Invalid JSON"));
}

// ------------------------------------------------------------ numbers

bool is_decimal_literal(const Expression& e) {
  // The written text decides, not the value: 2.0 counts as decimal and 2 does not. Columns and
  // other expressions have no number text and give false.
  const std::string* text = number_text(e);
  return text && text->find('.') != std::string::npos;
}

Expression to_int(Expression e) { return cast(std::move(e), ast::DataType{ast::DataType::Int{}}); }

// Shifts the wanted digits in front of the point, applies CEIL or FLOOR, and shifts back.
// CEIL(2.345, 1) goes 23.45, 24, 2.4; with -2 digits, 1234 goes 12.34, 13, 1300. The outer ROUND
// removes the floating-point residue the division can leave.
Expression round_to_digits(const char* name, Expression x, Expression d) {
  // The digit count is also the second argument of ROUND, which needs an integer, so one written
  // as 1.0 is cast before it is copied into the power.
  if (is_decimal_literal(d)) d = to_int(std::move(d));
  // Without the parentheses, a + b times the power would scale b alone.
  if (x.is(K::Add) || x.is(K::Sub) || x.is(K::Mul) || x.is(K::Div)) x = paren(std::move(x));
  Expression power = duckdb_build::call("POWER", number(10), d);
  Expression scaled = duckdb_build::call(name, make_binary<K::Mul>(std::move(x), power));
  return duckdb_build::call("ROUND", make_binary<K::Div>(std::move(scaled), std::move(power)), std::move(d));
}

// With two arguments both functions go through round_to_digits. With one argument CEILING becomes
// the Ceil node, while CEIL and FLOOR keep their call as it is.
template <bool Ceiling, bool CeilingName>
Result<Expression> ceil_floor(Expression call) {
  auto& a = args_of(call);
  if (a.size() == 2) return round_to_digits(Ceiling ? "CEIL" : "FLOOR", std::move(a[0]), std::move(a[1]));
  if (CeilingName && a.size() == 1) {
    ast::CeilFunc c;
    c.this_ = std::move(a[0]);
    return Expression::make<K::Ceil>(std::move(c));
  }
  return call;
}

Result<Expression> square(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  return duckdb_build::call("POWER", std::move(a[0]), number(2));
}

// The match is exact and case-sensitive and needs a string literal. A mode held in a column, or
// spelled in lower case, counts as ordinary rounding.
bool half_to_even(const Expression& mode) {
  const std::string* text = string_text(mode);
  return text && *text == "HALF_TO_EVEN";
}

Result<Expression> round(Expression call) {
  auto& a = args_of(call);
  bool named = false;
  // One named argument is enough to choose the named form, and positional arguments beside it are
  // then skipped.
  for (const Expression& e : a) named = named || e.is(K::NamedArgument);
  if (named) {
    std::optional<Expression> expr, scale, mode;
    for (const Expression& e : a) {
      const auto* n = e.get_if<K::NamedArgument>();
      if (!n) continue;
      // Argument names match in any letter case. The values are copied, not moved, so the call is
      // still whole if EXPR turns out to be absent and it has to be returned.
      const std::string name = unicode_upper(n->name.name);
      if (name == "EXPR") expr = n->value_;
      if (name == "SCALE") scale = n->value_;
      if (name == "ROUNDING_MODE") mode = n->value_;
    }
    if (!expr) return call;
    const char* fn = mode && half_to_even(*mode) ? "ROUND_EVEN" : "ROUND";
    // A missing SCALE means rounding to a whole number.
    return duckdb_build::call(fn, std::move(*expr), scale ? std::move(*scale) : number(0));
  }
  if (a.size() == 3) {
    // The mode only selects the function name and is not passed on, since the DuckDB functions
    // take a value and a scale.
    const char* fn = half_to_even(a[2]) ? "ROUND_EVEN" : "ROUND";
    return duckdb_build::call(fn, std::move(a[0]), std::move(a[1]));
  }
  if (a.size() == 2) {
    // A scale that is a cast or a decimal literal may not be an integer, which ROUND requires, so
    // it is cast to INT. A plain 2 or a column goes through untouched.
    if (a[1].is(K::Cast) || is_decimal_literal(a[1]))
      return duckdb_build::call("ROUND", std::move(a[0]), to_int(std::move(a[1])));
    return duckdb_build::call("ROUND", std::move(a[0]), std::move(a[1]));
  }
  return call;
}

// Wrap is set for BITOR and BITAND, whose operands pass through parenthesize_shift_operand; BITXOR
// takes them as they are. A call with a third argument is returned unchanged.
template <K Op, bool Wrap>
Result<Expression> bit_binary(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  if (!Wrap) return make_binary<Op>(std::move(a[0]), std::move(a[1]));
  return make_binary<Op>(parenthesize_shift_operand(std::move(a[0])),
                         parenthesize_shift_operand(std::move(a[1])));
}

Result<Expression> bitnot(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  ast::UnaryOp n;
  // The bitwise NOT binds tighter than arithmetic, so without the parentheses ~ would apply to a
  // alone in a + b.
  n.this_ = paren(std::move(a[0]));
  return Expression::make<K::BitwiseNot>(std::move(n));
}

// Gives the boolean functions their notion of truth: a number counts as false when it rounds to 0.
// So 0.4 is false and 0.6 true, whereas unrounded 0.4 would be true for being nonzero.
Expression round0(Expression x) { return duckdb_build::call("ROUND", std::move(x), number(0)); }

template <K Op>
Result<Expression> bool_binary(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  // The outer parentheses keep the result in one piece inside a larger expression; a bare OR
  // followed by AND c would otherwise regroup.
  return paren(make_binary<Op>(paren(round0(std::move(a[0]))), paren(round0(std::move(a[1])))));
}

// Spelled out as (p AND (NOT q)) OR ((NOT p) AND q). For 1 and 0.4 the rounded values are 1 and 0,
// so the left half is true. Each operand occurs twice, so the left half copies them and the right
// half may move them.
Result<Expression> boolxor(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  Expression p = round0(std::move(a[0]));
  Expression q = round0(std::move(a[1]));
  Expression left = paren(make_and(p, paren(negate(q))));
  Expression right = paren(make_and(paren(negate(std::move(p))), std::move(q)));
  return make_or(std::move(left), std::move(right));
}

Result<Expression> boolnot(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  return negate(paren(round0(std::move(a[0]))));
}

// Numbers the rows from 0 and wraps at 256 to the power Bytes. SEQ1 counts 0 to 255 and starts
// again; the signed form maps the upper half below zero, so 127 is followed by -128 and 255
// becomes -1.
template <int Bytes>
Result<Expression> seq(Expression call) {
  // Kept as text because the largest modulus, 18446744073709551616, does not fit a 64-bit integer.
  static constexpr const char* kModulus[] = {"256", "65536", "4294967296", "18446744073709551616"};
  static constexpr const char* kHalf[] = {"128", "32768", "2147483648", "9223372036854775808"};
  constexpr int at = Bytes == 1 ? 0 : Bytes == 2 ? 1 : Bytes == 4 ? 2 : 3;
  auto& a = args_of(call);
  const std::string* first = a.empty() ? nullptr : number_text(a[0]);
  // The literal 1 alone asks for the signed range; no argument, 0 or any expression gives the
  // unsigned one.
  const bool is_signed = first && *first == "1";
  ast::Ordered order;
  // Ordering by a constant makes all rows ties, so the numbers are distinct but which row gets
  // which is not fixed.
  order.this_ = number(1);
  order.nulls_first = true;
  ast::Over over;
  over.order_by.push_back(std::move(order));
  Expression n = make_window_function(over, duckdb_build::call("ROW_NUMBER"));
  // ROW_NUMBER starts at 1, hence the subtraction. It needs the parentheses because % binds
  // tighter than minus.
  Expression m = make_binary<K::Mod>(paren(make_binary<K::Sub>(std::move(n), number(1))),
                                     make_number_literal(kModulus[at]));
  if (!is_signed) return m;
  Whens whens;
  whens.emplace_back(make_binary<K::Gte>(m, make_number_literal(kHalf[at])),
                     make_binary<K::Sub>(m, make_number_literal(kModulus[at])));
  return paren(searched_case(std::move(whens), std::move(m)));
}

// The CASE tries ON and OFF in any letter case, then rejects NaN and infinity, and leaves the rest
// to the ordinary BOOLEAN cast.
Result<Expression> to_boolean(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  ast::UnaryFunc up;
  up.this_ = cast(a[0], ast::DataType{ast::DataType::Text{}});
  Expression u = Expression::make<K::Upper>(std::move(up));
  // TRY_CAST gives NULL for text that is not a number, so a word like 'true' passes both checks
  // and reaches the final cast. The lambda copies a[0] and must run before the return statement
  // moves it.
  auto real = [&a] { return try_cast(a[0], ast::DataType{ast::DataType::Custom{"REAL"}}); };
  Whens whens;
  whens.emplace_back(make_binary<K::Eq>(u, make_string_literal("ON")), make_boolean(true));
  whens.emplace_back(make_binary<K::Eq>(std::move(u), make_string_literal("OFF")), make_boolean(false));
  whens.emplace_back(
      make_or(duckdb_build::call("ISNAN", real()), duckdb_build::call("ISINF", real())),
      duckdb_build::call(
          "ERROR", make_string_literal("TO_BOOLEAN: Non-numeric values NaN and INF are not supported")));
  return searched_case(std::move(whens), cast(std::move(a[0]), ast::DataType{ast::DataType::Boolean{}}));
}

// INTERVAL(n, n1, n2, ...): how many of the ascending bounds n reaches
// (0 below n1), -1 for a NULL n.
Result<Expression> interval_index(Expression call) {
  auto& a = args_of(call);
  if (a.size() < 2) return call;
  Whens whens;
  // Has to come first: comparisons with NULL are not true, so a NULL n would otherwise slide to
  // the ELSE and report the highest count.
  whens.emplace_back(is_null(a[0]), number(-1));
  // The first bound above n decides. INTERVAL(23, 1, 15, 17, 30) fails n < 1, n < 15 and n < 17
  // and stops at n < 30, where i is 4, giving 3; an n of 30 or more takes the ELSE, 4.
  for (std::size_t i = 1; i < a.size(); ++i)
    whens.emplace_back(make_binary<K::Lt>(a[0], std::move(a[i])), number(static_cast<long long>(i - 1)));
  return searched_case(std::move(whens), number(static_cast<long long>(a.size() - 1)));
}

// ARRAY_LENGTH(a, d): DuckDB's lists have one dimension, so only d = 1
// has a length; another dimension is reported.
Result<Expression> array_length(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  const std::string* d = number_text(a[1]);
  // The dimension must be the literal 1 as written. A column or an expression is refused too,
  // because its value is not known here.
  if (!d || *d != "1") return refuse("ARRAY_LENGTH of a dimension other than 1", "duckdb");
  // With the dimension dropped, the call keeps its name and continues as a one-argument
  // ARRAY_LENGTH.
  a.pop_back();
  return call;
}

// Names are in upper case because they are compared with the upper-cased call name. Names with the
// same meaning share one rule, as LOGICAL_OR and BOOLOR_AGG do.
constexpr RuleRow kConditional[] = {
    {"INTERVAL", interval_index},
    {"TO_BOOLEAN", to_boolean},
    {"NVL", coalesce2},
    {"IFNULL", coalesce2},
    {"ISNULL", coalesce2},
    {"NVL2", nvl2},
    {"IFF", iff},
    {"DECODE", decode},
    {"DIV0", div0},
    {"DIV0NULL", div0null},
    {"NULLIFZERO", nullifzero},
    {"TRIM_ORACLE", trim_oracle},
    {"ZEROIFNULL", zeroifnull},
    {"SAFE_DIVIDE", safe_divide},
    {"EQUAL_NULL", equal_null},
    {"REGR_VALX", regr_val<0>},
    {"REGR_VALY", regr_val<1>},
    {"TO_DOUBLE", to_double},
    {"BOOLOR_AGG", bool_agg<true>},
    {"LOGICAL_OR", bool_agg<true>},
    {"BOOLAND_AGG", bool_agg<false>},
    {"LOGICAL_AND", bool_agg<false>},
    {"IS_ARRAY", is_array},
    {"CHECK_JSON", check_json},
};

constexpr RuleRow kNumeric[] = {
    {"CEIL", ceil_floor<true, false>},
    {"CEILING", ceil_floor<true, true>},
    {"FLOOR", ceil_floor<false, false>},
    {"SQUARE", square},
    {"ARRAY_LENGTH", array_length},
    {"ATAN2D", atan2d},
    {"ROUND", round},
    {"BITOR", bit_binary<K::BitwiseOr, true>},
    {"BITAND", bit_binary<K::BitwiseAnd, true>},
    {"BITXOR", bit_binary<K::BitwiseXor, false>},
    {"BITNOT", bitnot},
    {"BOOLOR", bool_binary<K::Or>},
    {"BOOLAND", bool_binary<K::And>},
    {"BOOLXOR", boolxor},
    {"BOOLNOT", boolnot},
    {"SEQ1", seq<1>},
    {"SEQ2", seq<2>},
    {"SEQ4", seq<4>},
    {"SEQ8", seq<8>},
};

}  // namespace

// The span views a table with static storage, so it stays valid for the whole run.
std::span<const RuleRow> conditional_rules() { return kConditional; }
std::span<const RuleRow> numeric_rules() { return kNumeric; }

}  // namespace tarnwick::duckdb_calls
