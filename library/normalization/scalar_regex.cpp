// Scalar rules for pattern tests and extraction: LIKE and ILIKE as calls,
// REGEXP_LIKE, RLIKE, REGEXP_MATCHES, REGEXP_EXTRACT, REGEXP_SUBSTR and the
// regular-expression splits. User patterns are carried over as written,
// except where a target reads another pattern language (T-SQL's PATINDEX).
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/operators.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "transforms/shared/case_forms.h"

namespace tarnwick::scalar {

using K = Kind;
using namespace norm;

namespace {

Expression regexp_like(Expression subject, Expression pattern, std::optional<Expression> flags) {
  ast::RegexpFunc r;
  r.this_ = std::move(subject);
  r.pattern = std::move(pattern);
  r.flags = std::move(flags);
  return Expression::make<K::RegexpLike>(std::move(r));
}

// The match test of a REGEXP_SUBSTR(s, p, position, occurrence, parameters)
// whose target's REGEXP_EXTRACT gives '' where the source's call gives NULL:
// `s RLIKE p`, s from the position on and p with (?i) for an 'i' parameter,
// as the target's form of the call reads them. Nothing for a later or
// unknown occurrence (its own form gives NULL past the last match) and for
// parameters that form cannot carry (reported where the call is written).
Result<std::optional<Expression>> substr_match_test(const std::vector<Expression>& a,
                                                    const NormalizationContext& c) {
  const std::size_t n = a.size();
  if (n < 2 || n > 6) return std::optional<Expression>{};
  if (n >= 4 && !is_number_literal(a[3], "1")) return std::optional<Expression>{};
  bool insensitive = false;
  if (n >= 5) {
    const std::string* params = plain_string_text(a[4]);
    if (!params) return std::optional<Expression>{};
    for (char ch : *params) {
      if (ch == 'c' || ch == 'i') {
        insensitive = ch == 'i';
      } else if (ch != 'e') {
        return std::optional<Expression>{};
      }
    }
  }
  TW_TRY(Expression subject, c.copy(a[0]));
  if (n >= 3 && !is_number_literal(a[2], "1")) {
    TW_TRY(Expression position, c.copy(a[2]));
    subject = call("SUBSTRING", exprs(std::move(subject), std::move(position)));
  }
  Expression pattern;
  if (insensitive) {
    const std::string* p = plain_string_text(a[1]);
    if (!p) return std::optional<Expression>{};
    pattern = make_string_literal("(?i)" + *p);
  } else {
    TW_TRY(pattern, c.copy(a[1]));
  }
  return std::optional<Expression>{regexp_like(std::move(subject), std::move(pattern), std::nullopt)};
}

// Whether a NULL where nothing matches must be kept with a CASE over the
// match test: the source's call gives NULL, the target's REGEXP_EXTRACT ''.
bool keeps_null_on_no_match(const NormalizationContext& c) {
  return source_row(c).regexp_extract_null_on_no_match && target_row(c).regexp_extract_empty_on_no_match;
}

// REGEXP_SUBSTR(s, p[, position[, occurrence[, parameters[, group]]]]) for
// a target whose first match is REGEXP_EXTRACT(s, p[, group]) (NULL where
// nothing matches, as the source's call): s from the position on as
// SUBSTRING(s, position), 'i' as an inline (?i) before a literal pattern,
// 'e' and the group as the group argument (group 1 for 'e' alone). An
// occurrence other than 1 and other parameters have no form there and are
// reported.
Result<Expression> substr_as_extract(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  const std::size_t n = a.size();
  if (n < 2 || n > 6) return node;
  auto refused = [&](std::string what) { return refuse(std::move(node), c, "REGEXP_SUBSTR " + what); };
  if (n >= 4 && !is_number_literal(a[3], "1")) return refused("of an occurrence other than 1");
  bool insensitive = false;
  bool group_wanted = n == 6;
  if (n >= 5) {
    const std::string* params = plain_string_text(a[4]);
    if (!params) return refused("with parameters that are not a literal");
    for (char ch : *params) {
      if (ch == 'c' || ch == 'i') {
        insensitive = ch == 'i';
      } else if (ch == 'e') {
        group_wanted = true;
      } else {
        return refused(std::string("with the parameter '") + ch + "'");
      }
    }
  }
  const std::string* literal_pattern = plain_string_text(a[1]);
  if (insensitive && !literal_pattern)
    return refused("with the parameter 'i' of a pattern that is not a literal");
  Expression pattern = insensitive ? make_string_literal("(?i)" + *literal_pattern) : std::move(a[1]);
  Expression subject = std::move(a[0]);
  if (n >= 3 && !is_number_literal(a[2], "1"))
    subject = call("SUBSTRING", exprs(std::move(subject), std::move(a[2])));
  std::vector<Expression> args = exprs(std::move(subject), std::move(pattern));
  if (group_wanted) args.push_back(n == 6 ? std::move(a[5]) : number(1));
  return call("REGEXP_EXTRACT", std::move(args));
}

}  // namespace

Result<Expression> like_call(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.args.size() < 2) return node;
  const bool ilike = word_equal(f.name, "ILIKE");
  // A LIKE operator takes a subject, a pattern and an escape: a fourth
  // argument has no place in it and is never dropped.
  if (f.args.size() > 3)
    return refuse(std::move(node), c,
                  std::string(ilike ? "ILIKE" : "LIKE") + " with more than three arguments");
  ast::LikeOp op;
  // SQLite's like(X, Y) tests Y LIKE X.
  const bool swapped = !ilike && source_row(c).like_call_pattern_first;
  op.left = std::move(f.args[swapped ? 1 : 0]);
  op.right = std::move(f.args[swapped ? 0 : 1]);
  if (f.args.size() > 2) op.escape = std::move(f.args[2]);
  return ilike ? make_ilike_node(std::move(op)) : make_like_node(std::move(op));
}

// SQLite's glob(X, Y) tests Y GLOB X, both read as texts (a number as its
// text, which the other engines' GLOB and regular expressions refuse); the
// operator's rules write it for the target. Elsewhere GLOB names no built-in
// and the call is kept.
Result<Expression> glob_call(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.args.size() != 2 || !source_row(c).like_call_pattern_first) return node;
  auto as_text = [](Expression e) {
    return plain_string_text(e) ? std::move(e)
                                : make_cast(std::move(e), ast::DataType{ast::DataType::Text{}});
  };
  return make_binary<K::Glob>(as_text(std::move(f.args[1])), as_text(std::move(f.args[0])));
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
      const bool source_zero = source_row(c).regexp_extract_reads_group_zero;
      const bool target_zero = target_row(c).regexp_extract_writes_group_zero;
      std::optional<Expression> test;
      if (keeps_null_on_no_match(c)) {
        TW_TRY(test, substr_match_test(a, c));
      }
      if (source_zero != target_zero) a.push_back(number(source_zero ? 0 : 1));
      if (test) return make_case_when(std::move(*test), call("REGEXP_EXTRACT", std::move(a)));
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
  return renamed_builtin(std::move(node), target_row(c).regexp_split_call, c);
}

Result<Expression> regexp_substr_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  // A target whose REGEXP_SUBSTR gives the capture group of a pattern with
  // one: the whole match is kept with the groups made non-capturing (a group
  // or the 'e' parameter is reported where the call is written).
  if (target_row(c).regexp_extract_single_group && !source_row(c).regexp_extract_single_group &&
      a.size() >= 2 && a.size() <= 5) {
    if (const std::string* p = plain_string_text(a[1])) {
      CaptureGroups groups = capture_groups(*p);
      if (groups.groups > 0) a[1] = make_string_literal(std::move(groups.non_capturing));
    } else if (const std::string* params = a.size() == 5 ? plain_string_text(a[4]) : nullptr;
               a.size() < 5 || (params && (params->empty() || *params == "c"))) {
      // (Other parameters of such a pattern are reported where the call is
      // written.)
      return refuse(std::move(node), c,
                    "REGEXP_SUBSTR with a pattern that is not a literal (its capture group "
                    "would be returned in place of the whole match)");
    }
  }
  if (keeps_null_on_no_match(c)) {
    TW_TRY(std::optional<Expression> test, substr_match_test(a, c));
    if (test) return make_case_when(std::move(*test), std::move(node));
  }
  if (target_row(c).regexp_substr_as_extract) return substr_as_extract(std::move(node), c);
  if (a.size() != 3 || !target_row(c).regexp_substr_from_position_as_cut) return node;
  std::vector<Expression> args =
      exprs(call("SUBSTRING", exprs(std::move(a[0]), std::move(a[2]))), std::move(a[1]));
  // REGEXP_SUBSTR gives the whole match; a target whose REGEXP_EXTRACT
  // defaults to group 1 is given group 0.
  if (!target_row(c).regexp_extract_writes_group_zero) args.push_back(number(0));
  return call("REGEXP_EXTRACT", std::move(args));
}

}  // namespace tarnwick::scalar
