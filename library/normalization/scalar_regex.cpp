// Scalar rules for pattern tests and extraction: LIKE and ILIKE as calls,
// REGEXP_LIKE, RLIKE, REGEXP_MATCHES, REGEXP_EXTRACT, REGEXP_SUBSTR and the
// regular-expression splits. User patterns are carried over as written,
// except where a target reads another pattern language (T-SQL's PATINDEX).
#include <utility>

#include "expressions/nodes/core_functions.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/operators.h"
#include "normalization/scalar_rules.h"
#include "text.h"

namespace tarnwick::scalar {

using K = Kind;
using namespace norm;

namespace {

constexpr DialectSet kGroupZeroSources{D::DuckDB, D::Trino, D::Presto};
constexpr DialectSet kGroupZeroTargets{D::BigQuery, D::DuckDB, D::Trino, D::Presto};
constexpr DialectSet kSubstrCutTargets{D::DuckDB, D::Spark, D::Trino, D::Presto, D::Databricks};

constexpr DialectName kRegexpSplitNames[] = {
    {kDuckDB, "STR_SPLIT_REGEX"},
    {kHiveFamily, "SPLIT"},
    {kPostgres, "REGEXP_SPLIT_TO_ARRAY"},
};

Expression regexp_like(Expression subject, Expression pattern, std::optional<Expression> flags) {
  ast::RegexpFunc r;
  r.this_ = std::move(subject);
  r.pattern = std::move(pattern);
  r.flags = std::move(flags);
  return Expression::make<K::RegexpLike>(std::move(r));
}

}  // namespace

Result<Expression> like_call(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.args.size() < 2) return node;
  const bool ilike = word_equal(f.name, "ILIKE");
  // A LIKE operator takes a subject, a pattern and an escape: a fourth
  // argument has no place in it and is never dropped.
  if (f.args.size() > 3)
    return refuse_normalization(std::move(node), c.strict, c.target,
                                std::string(ilike ? "ILIKE" : "LIKE") + " with more than three arguments");
  ast::LikeOp op;
  // SQLite's like(X, Y) tests Y LIKE X.
  const bool swapped = !ilike && source_row(c).like_call_pattern_first;
  op.left = std::move(f.args[swapped ? 1 : 0]);
  op.right = std::move(f.args[swapped ? 0 : 1]);
  if (f.args.size() > 2) op.escape = std::move(f.args[2]);
  return ilike ? make_ilike_node(std::move(op)) : make_like_node(std::move(op));
}

Result<Expression> regexp_like_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() < 2) return node;
  std::optional<Expression> flags;
  if (a.size() > 2) flags = std::move(a[2]);
  if (target_row(c).regexp_matches_search) {
    std::vector<Expression> args = exprs(std::move(a[0]), std::move(a[1]));
    if (flags) args.push_back(std::move(*flags));
    return call("REGEXP_MATCHES", std::move(args));
  }
  Expression r = regexp_like(std::move(a[0]), std::move(a[1]), std::move(flags));
  if (target_row(c).regexp_like_anchored_for_whole_text && source_row(c).regexp_like_matches_whole_text)
    return anchor_snowflake_regexp_like(std::move(r), c);
  if (c.to(kTsqlFamily) && c.from(kPgCockroach) && !r.get<K::RegexpLike>().flags) {
    // PATINDEX reads a LIKE pattern: the operator rule translates the
    // regular expression, or declines one it cannot.
    return normalize_operator(OperatorAction::RegexpPatindex, std::move(r), c);
  }
  return r;
}

Result<Expression> regexp_matches_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() < 2 || target_row(c).regexp_matches_search) return node;
  std::optional<Expression> flags;
  if (a.size() > 2) flags = std::move(a[2]);
  return regexp_like(std::move(a[0]), std::move(a[1]), std::move(flags));
}

Result<Expression> rlike_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 2) return node;
  if (target_row(c).regexp_matches_search) return call("REGEXP_MATCHES", std::move(a));
  return regexp_like(std::move(a[0]), std::move(a[1]), std::nullopt);
}

Result<Expression> regexp_extract_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  switch (a.size()) {
    case 2: {
      if (target_row(c).regexp_extract_as_substr) return call("REGEXP_SUBSTR", std::move(a));
      // The group returned when none is given differs between dialects.
      const bool source_zero = c.from(kGroupZeroSources);
      const bool target_zero = c.to(kGroupZeroTargets);
      if (source_zero != target_zero) a.push_back(number(source_zero ? 0 : 1));
      return call("REGEXP_EXTRACT", std::move(a));
    }
    case 3:
      if (target_row(c).regexp_extract_third_is_position && is_number_literal(a[2], "0")) {
        a.pop_back();
        return call("REGEXP_EXTRACT", std::move(a));
      }
      return node;
    case 4:
      if (!target_row(c).regexp_extract_as_substr) return node;
      return call("REGEXP_SUBSTR", exprs(std::move(a[0]), std::move(a[1]), number(1), number(1),
                                         std::move(a[3]), std::move(a[2])));
    default:
      return node;
  }
}

Result<Expression> regexp_split_call(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  return renamed(std::move(node), name_for(c.target, kRegexpSplitNames, "REGEXP_SPLIT"));
}

Result<Expression> regexp_substr_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 3 || !c.to(kSubstrCutTargets)) return node;
  std::vector<Expression> args =
      exprs(call("SUBSTRING", exprs(std::move(a[0]), std::move(a[2]))), std::move(a[1]));
  // REGEXP_SUBSTR gives the whole match; a target whose REGEXP_EXTRACT
  // defaults to group 1 is given group 0.
  if (!c.to(kGroupZeroTargets)) args.push_back(number(0));
  return call("REGEXP_EXTRACT", std::move(args));
}

}  // namespace tarnwick::scalar
