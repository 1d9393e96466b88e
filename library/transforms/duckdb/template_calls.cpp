// DuckDB call rules for random values drawn from a distribution or a seed,
// MinHash signatures and their similarity: UNIFORM and NORMAL are rebuilt
// as expressions, the others as a query written from a template and parsed
// again.
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/duckdb/call_rules.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "transforms/duckdb/node_build.h"
#include "unicode_case.h"

namespace tarnwick::duckdb_calls {

namespace {

using K = Kind;
using namespace duckdb_build;

// A reference into the call itself, so moving an argument out hollows the call. The rules
// therefore check the argument count before the first move, which lets them return the call intact
// when the count does not fit.
std::vector<Expression>& args_of(Expression& call) { return call.get<K::Function>().args; }

bool is_random_call(const Expression& e) {
  const auto* f = e.get_if<K::Function>();
  return f && unicode_upper(f->name) == "RANDOM";
}

// A template argument that cannot be written as SQL fails the rewrite: the
// query would otherwise be parsed with a hole in its place.
Error unwritable_argument() { return Error::generate("Failed to write a template argument as SQL"); }

// Each {} of `pattern` replaced by the next text, in order.
std::string fill(std::string_view pattern, std::initializer_list<std::string_view> texts) {
  std::string out;
  // Inserted text is not scanned again, so a {} inside an argument's SQL survives. Once the texts
  // run out, a further {} is copied as it stands.
  auto next = texts.begin();
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    if (pattern[i] == '{' && i + 1 < pattern.size() && pattern[i + 1] == '}' && next != texts.end()) {
      out.append(*next++);
      ++i;
      continue;
    }
    out += pattern[i];
  }
  return out;
}

// UNIFORM(lo, hi, g) becomes CAST(FLOOR(lo + r * (hi - lo + 1)) AS BIGINT). The + 1 makes hi
// reachable: for 1 and 10 the span is 10, so r = 0.95 gives 1 + 9.5 = 10.5, floored to 10.
Result<Expression> uniform(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 3) return call;
  Expression g = std::move(a[2]);
  Expression r = g.is(K::Random) || g.is(K::Rand) || is_random_call(g) ? duckdb_build::call("RANDOM")
                                                                       : make_hash_fraction(std::move(g));
  // The lower bound is not moved here because the sum below needs it again.
  Expression span = make_binary<K::Add>(make_binary<K::Sub>(std::move(a[1]), a[0]), number(1));
  Expression value =
      make_binary<K::Add>(std::move(a[0]), make_binary<K::Mul>(std::move(r), paren(std::move(span))));
  return cast(duckdb_build::call("FLOOR", std::move(value)), ast::DataType{ast::DataType::BigInt{}});
}

// The Box-Muller transform: mean + (stddev * SQRT(-2 * LN(GREATEST(u1, 1e-10))) * COS(2 * PI() *
// u2)), with u1 and u2 as two uniform values.
Result<Expression> normal(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 3) return call;
  Expression g = std::move(a[2]);
  const auto* rand = g.get_if<K::Rand>();
  Expression u1, u2;
  if (g.is(K::Random) || (rand && !rand->seed)) {
    // Two separate calls, because radius and angle must come from independent draws.
    u1 = duckdb_build::call("RANDOM");
    u2 = duckdb_build::call("RANDOM");
  } else {
    Expression seed;
    if (auto* r = g.get_if<K::Rand>()) {
      // The seed is present here: a Rand without one took the branch above.
      seed = std::move(*r->seed);
    } else if (is_random_call(g)) {
      auto& ga = g.get<K::Function>().args;
      seed = ga.size() == 1 ? std::move(ga[0]) : number(0);
    } else {
      seed = std::move(g);
    }
    // One seed has to yield two different values, so u1 hashes the seed and u2 hashes seed + 1.
    // The same seed gives the same pair again. The seed is moved only at its second use.
    u1 = make_hash_fraction(seed);
    u2 = make_hash_fraction(make_binary<K::Add>(std::move(seed), number(1)));
  }
  ast::VarArgFunc floor;
  floor.expressions.push_back(std::move(u1));
  // The logarithm of 0 is undefined, so u1 is held at 1e-10 or above; LN is then at least about
  // -23.03 and the radius at most about 6.79.
  floor.expressions.push_back(make_number_literal("1e-10"));
  Expression radius = duckdb_build::call(
      "SQRT", make_binary<K::Mul>(
                  [] {
                    ast::UnaryOp n;
                    n.this_ = number(2);
                    return Expression::make<K::Neg>(std::move(n));
                  }(),
                  duckdb_build::call("LN", Expression::make<K::Greatest>(std::move(floor)))));
  Expression two_pi = make_binary<K::Mul>(number(2), duckdb_build::call("PI"));
  Expression angle;
  // When u2 is a quotient x / n, the factor joins the numerator and the angle becomes 2 * PI() * x
  // / n, with no division nested under the product.
  if (auto* div = u2.get_if<K::Div>()) {
    angle = make_binary<K::Div>(make_binary<K::Mul>(std::move(two_pi), std::move(div->left)),
                                std::move(div->right));
  } else {
    angle = make_binary<K::Mul>(std::move(two_pi), std::move(u2));
  }
  Expression product = make_binary<K::Mul>(make_binary<K::Mul>(std::move(a[1]), std::move(radius)),
                                           duckdb_build::call("COS", std::move(angle)));
  return make_binary<K::Add>(std::move(a[0]), paren(std::move(product)));
}

// ZIPF(s, n, g) gives i the weight 1 / i^s for i from 1 to n and returns the smallest i whose
// cumulative share reaches the draw r. For s = 1 and n = 3 the weights 1, 0.5 and 0.333 give
// shares 0.545, 0.818 and 1, so r = 0.6 returns 2.
Result<Expression> zipf(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 3) return call;
  auto ts = expression_sql_text(a[0]);
  auto tn = expression_sql_text(a[1]);
  auto tg = random_source_text(a[2]);
  if (!ts || !tn || !tg) return unwritable_argument();
  // The flag in tg->second says that the text is RANDOM() itself. Otherwise the text is a seed,
  // hashed to a fraction from 0 to 0.999999.
  const std::string row = tg->second ? fill("SELECT {} AS r", {tg->first})
                                     : fill("SELECT (ABS(HASH({})) % 1000000) / 1000000.0 AS r", {tg->first});
  // The draw stands in a CTE of its own, apart from the rows it is compared with. RANGE leaves out
  // its end, hence {} + 1. The texts must follow the order of the placeholders: draw, exponent,
  // count.
  return parse_template_query(
      fill("WITH rand AS ({}), weights AS (SELECT i, 1.0 / POWER(i, {}) AS w FROM RANGE(1, {} + 1) AS t(i)), "
           "cdf AS "
           "(SELECT i, SUM(w) OVER (ORDER BY i NULLS FIRST) / SUM(w) OVER () AS p FROM weights) SELECT "
           "MIN(i) FROM "
           "cdf WHERE p >= (SELECT r FROM rand)",
           {row, *ts, *tn}));
}

Result<Expression> randstr(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  auto tl = expression_sql_text(a[0]);
  auto tg = random_source_text(a[1]);
  if (!tl || !tg) return unwritable_argument();
  // Adding the row number i to the source gives each position its own hash, reduced to a fraction
  // from 0 to 0.999. Times 62 and floored that is 0 to 61, and the 1 + makes it a SUBSTRING
  // position: 0.5 gives 31, then position 32, the letter V.
  const std::string value = fill("(ABS(HASH(i + {})) % 1000) / 1000.0", {tg->first});
  return parse_template_query(
      fill("SELECT LISTAGG(SUBSTRING('0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz', 1 + "
           "CAST(FLOOR(random_value * 62) AS INT), 1), '') FROM (SELECT {} AS random_value FROM RANGE({}) AS "
           "t(i))",
           {value, *tl}));
}

// MINHASH(k, x) keeps, for each seed from 0 to k - 1, the smallest hash of any value joined with
// that seed. The state is ordered by seed, so equal positions of two signatures belong to the same
// seed. The placeholders take x first and k second, the reverse of the call.
Result<Expression> minhash(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  auto tk = expression_sql_text(a[0]);
  auto tx = expression_sql_text(a[1]);
  if (!tk || !tx) return unwritable_argument();
  return parse_template_query(fill(
      "SELECT JSON_OBJECT('state', LIST(min_h ORDER BY seed NULLS FIRST), 'type', 'minhash', 'version', 1) "
      "FROM "
      "(SELECT seed, LIST_MIN(LIST_TRANSFORM(vals, __v -> HASH(CAST(__v AS TEXT) || CAST(seed AS TEXT)))) AS "
      "min_h FROM (SELECT LIST({}) AS vals), RANGE(0, {}) AS t(seed))",
      {*tx, *tk}));
}

// Signatures are merged by taking the minimum at each position, which is the signature of the
// united sets: states [5, 9] and [7, 2] give [5, 2]. WITH ORDINALITY supplies the position, which
// serves both as the group and as the order of the new state.
Result<Expression> minhash_combine(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  auto t = expression_sql_text(a[0]);
  if (!t) return unwritable_argument();
  return parse_template_query(
      fill("SELECT JSON_OBJECT('state', LIST(min_h ORDER BY idx NULLS FIRST), 'type', 'minhash', 'version', "
           "1) FROM "
           "(SELECT pos AS idx, MIN(val) AS min_h FROM UNNEST(LIST({})) AS _(sig) JOIN UNNEST(CAST(sig -> "
           "'$.state' "
           "AS UBIGINT[])) WITH ORDINALITY AS t(val, pos) ON TRUE GROUP BY pos)",
           {*t}));
}

// The similarity is the share of positions at which the signatures hold one distinct hash:
// agreement at 3 of 4 positions gives 0.75.
Result<Expression> approximate_similarity(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  auto t = expression_sql_text(a[0]);
  if (!t) return unwritable_argument();
  return parse_template_query(fill(
      "SELECT CAST(SUM(CASE WHEN num_distinct = 1 THEN 1 ELSE 0 END) AS DOUBLE) / COUNT(*) FROM (SELECT pos, "
      "COUNT(DISTINCT h) AS num_distinct FROM (SELECT h, pos FROM UNNEST(LIST({})) AS _(sig) JOIN "
      "UNNEST(CAST(sig -> '$.state' AS UBIGINT[])) WITH ORDINALITY AS s(h, pos) ON TRUE) GROUP BY pos)",
      {*t}));
}

// Each row pairs a function name in capitals with the rule that takes the whole call by value and
// returns its replacement, the call itself or an error.
constexpr RuleRow kTemplate[] = {
    {"UNIFORM", uniform},
    {"NORMAL", normal},
    {"ZIPF", zipf},
    {"RANDSTR", randstr},
    {"MINHASH", minhash},
    {"MINHASH_COMBINE", minhash_combine},
    {"APPROXIMATE_SIMILARITY", approximate_similarity},
};

}  // namespace

// The span points at a constant table with static storage, so it stays valid for the whole run.
std::span<const RuleRow> template_rules() { return kTemplate; }

}  // namespace tarnwick::duckdb_calls
