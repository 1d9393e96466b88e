// Regular-expression calls and predicates rewritten for targets whose
// functions take other arguments or match otherwise: positions emulated with
// SUBSTRING, occurrences with REGEXP_EXTRACT_ALL and list access, whole-text
// matches anchored, T-SQL's PATINDEX for patterns LIKE can read.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/categories.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/operators_internal.h"
#include "normalization/routing.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

using K = Kind;
using A = OperatorAction;

namespace {

using Args = std::vector<Expression>;

Expression call(std::string_view name, Args args) { return make_named_function(name, std::move(args)); }

template <class... E>
Args args_of(E&&... e) {
  Args a;
  (a.push_back(std::forward<E>(e)), ...);
  return a;
}

Expression array_slice(Expression array, std::optional<Expression> start, std::optional<Expression> end) {
  ast::ArraySlice s;
  s.this_ = std::move(array);
  s.start = std::move(start);
  s.end = std::move(end);
  return Expression::make<K::ArraySlice>(std::move(s));
}

bool is_one(const Expression& e) { return is_number_literal(e, "1"); }
bool is_zero(const Expression& e) { return is_number_literal(e, "0"); }

// pos - 1, folded for a number literal.
Result<Expression> minus_one(const Expression& pos, const NormalizationContext& c) {
  if (const std::string* t = number_text(pos)) {
    if (auto v = parse_i64(*t); v && *v > std::numeric_limits<std::int64_t>::min())
      return make_number_literal(*v - 1);
  }
  TW_TRY(Expression copy, c.copy(pos));
  return make_binary<K::Sub>(std::move(copy), make_number_literal(std::int64_t{1}));
}

// SUBSTRING(s, 1, pos - 1) || REGEXP_REPLACE(SUBSTRING(s, pos), p, r[, 'g']):
// a replacement that starts at a position.
Result<Expression> replace_from_position(Expression s, Expression p, Expression r, Expression pos,
                                         bool global, const NormalizationContext& c) {
  TW_TRY(Expression n, minus_one(pos, c));
  TW_TRY(Expression s2, c.copy(s));
  Expression prefix =
      call("SUBSTRING", args_of(std::move(s2), make_number_literal(std::int64_t{1}), std::move(n)));
  Args replace =
      args_of(call("SUBSTRING", args_of(std::move(s), std::move(pos))), std::move(p), std::move(r));
  if (global) replace.push_back(make_string_literal("g"));
  return make_dpipe(std::move(prefix), call("REGEXP_REPLACE", std::move(replace)));
}

Result<Expression> extract_first_match(Expression node) {
  node.get<K::Function>().name = "REGEXP_EXTRACT_ALL";
  return call("ARRAY_EXTRACT", args_of(std::move(node), make_number_literal(std::int64_t{1})));
}

// A replacement that is not a literal is refused: its $N references are
// known only when the query runs.
Result<Expression> replace_global(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  if (f.args.size() == 2) f.args.push_back(make_string_literal(""));
  if (f.args.size() == 3) {
    auto* lit = f.args[2].get_if<K::Literal>();
    auto* s = lit ? lit->get_if<ast::Literal::String>() : nullptr;
    if (!s)
      return refuse("REGEXP_REPLACE with a replacement that is not a literal ($N group references)",
                    c.target);
    TW_TRY(s->_0, translate_duckdb_replacement(s->_0));
  }
  f.args.push_back(make_string_literal("g"));
  return node;
}

// Snowflake REGEXP_REPLACE(s, p, r, pos): every match from the position on.
Result<Expression> replace_drop_position(Expression node, const NormalizationContext& c) {
  auto& a = node.get<K::Function>().args;
  if (is_one(a[3])) {
    return call("REGEXP_REPLACE",
                args_of(std::move(a[0]), std::move(a[1]), std::move(a[2]), make_string_literal("g")));
  }
  return replace_from_position(std::move(a[0]), std::move(a[1]), std::move(a[2]), std::move(a[3]), true, c);
}

// Snowflake REGEXP_REPLACE(s, p, r, pos, occ); the occurrence 0 stands for
// every match. DuckDB has no form for another occurrence.
Result<Expression> replace_occurrence(Expression node, const NormalizationContext& c) {
  auto& a = node.get<K::Function>().args;
  const bool all = is_zero(a[4]);
  if (!all && !is_one(a[4])) {
    TW_CHECK(refuse(c, "Snowflake REGEXP_REPLACE of an occurrence other than 0 or 1 cannot be preserved"));
  }
  if (is_one(a[3])) {
    Args args = args_of(std::move(a[0]), std::move(a[1]), std::move(a[2]));
    if (all) args.push_back(make_string_literal("g"));
    return call("REGEXP_REPLACE", std::move(args));
  }
  return replace_from_position(std::move(a[0]), std::move(a[1]), std::move(a[2]), std::move(a[3]), all, c);
}

// REGEXP_SUBSTR(_ALL) of s from position pos, occurrence occ, group group
// (each optional) as REGEXP_EXTRACT(_ALL) calls.
Expression extract_form(Expression s, Expression p, std::optional<Expression> pos,
                        std::optional<Expression> occ, std::optional<Expression> group, bool all) {
  if (pos && !is_one(*pos)) {
    Expression sub = call("SUBSTRING", args_of(std::move(s), std::move(*pos)));
    s = all ? std::move(sub) : call("NULLIF", args_of(std::move(sub), make_string_literal("")));
  }
  const bool first = !occ || is_one(*occ);
  if (group && is_zero(*group)) group.reset();
  Args args = args_of(std::move(s), std::move(p));
  if (group) args.push_back(std::move(*group));
  if (!all) {
    // DuckDB's REGEXP_EXTRACT gives '' where nothing matches, the source NULL.
    if (first)
      return call("NULLIF", args_of(call("REGEXP_EXTRACT", std::move(args)), make_string_literal("")));
    return call("ARRAY_EXTRACT", args_of(call("REGEXP_EXTRACT_ALL", std::move(args)), std::move(*occ)));
  }
  if (first) return call("REGEXP_EXTRACT_ALL", std::move(args));
  return array_slice(call("REGEXP_EXTRACT_ALL", std::move(args)), std::move(*occ), std::nullopt);
}

// The regular-expression parameters of REGEXP_SUBSTR(_ALL) that the
// DuckDB form keeps: c (case-sensitive, the default), e (sub-matches: the
// first group unless one is given) and i before a literal pattern. Sets
// `group_one` for e; false for any other parameter.
bool carry_substr_parameters(const Expression& params, Expression& pattern, bool& group_one) {
  const std::string* text = plain_string_text(params);
  if (!text) return false;
  bool insensitive = false;
  for (char ch : *text) {
    if (ch == 'c') {
      insensitive = false;
    } else if (ch == 'i') {
      insensitive = true;
    } else if (ch == 'e') {
      group_one = true;
    } else {
      return false;
    }
  }
  if (insensitive) {
    const std::string* p = plain_string_text(pattern);
    if (!p) return false;
    pattern = make_string_literal("(?i)" + *p);
  }
  return true;
}

Result<Expression> substr(Expression node, bool all, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  auto& a = f.args;
  const std::size_t n = a.size();
  if (n <= 2) {
    if (n < 2 || all) {
      f.name = all ? "REGEXP_EXTRACT_ALL" : "REGEXP_EXTRACT";
      return node;
    }
    // No match is NULL in the source, '' in DuckDB's REGEXP_EXTRACT.
    return extract_form(std::move(a[0]), std::move(a[1]), std::nullopt, std::nullopt, std::nullopt, false);
  }
  if (n <= 4) {
    std::optional<Expression> occ;
    if (n == 4) occ = std::move(a[3]);
    return extract_form(std::move(a[0]), std::move(a[1]), std::move(a[2]), std::move(occ), std::nullopt, all);
  }
  bool group_one = false;
  Expression pattern = std::move(a[1]);
  if (carry_substr_parameters(a[4], pattern, group_one)) {
    std::optional<Expression> group;
    if (n >= 6) {
      group = std::move(a[5]);
    } else if (group_one) {
      group = make_number_literal(std::int64_t{1});
    }
    return extract_form(std::move(a[0]), std::move(pattern), std::move(a[2]), std::move(a[3]),
                        std::move(group), all);
  }
  // Parameters the DuckDB form cannot carry: refused, and under lenient the
  // call as read (dropping them, or the position and occurrence, would
  // change the match).
  a[1] = std::move(pattern);
  return refuse(std::move(node), c,
                std::string("Snowflake ") + (all ? "REGEXP_SUBSTR_ALL" : "REGEXP_SUBSTR") +
                    " with these regular-expression parameters cannot be preserved");
}

Result<Expression> substr_group_zero(Expression node) {
  auto& a = node.get<K::Function>().args;
  if (is_zero(a[5])) a.pop_back();
  return node;
}

// The pattern with Snowflake parameters P as an inline prefix '(?P)' || p.
Expression prefixed_pattern(Expression p, const std::optional<Expression>& params) {
  if (params) {
    const std::string* text = plain_string_text(*params);
    if (text && !text->empty()) return make_dpipe(make_string_literal("(?" + *text + ")"), std::move(p));
  }
  return p;
}

Expression case_of(std::vector<std::pair<Expression, Expression>> whens, Expression otherwise) {
  ast::Case c;
  for (auto& [w, t] : whens) c.whens.emplace_back(std::move(w), std::move(t));
  c.else_ = std::move(otherwise);
  return Expression::make<K::Case>(std::move(c));
}

Result<Expression> regexp_count(Expression node, const NormalizationContext& c) {
  auto& a = node.get<K::Function>().args;
  if (a.size() < 2) return node;
  Expression s = std::move(a[0]);
  if (a.size() >= 3) s = call("SUBSTRING", args_of(std::move(s), std::move(a[2])));
  std::optional<Expression> params;
  if (a.size() >= 4) params = std::move(a[3]);
  Expression p = prefixed_pattern(std::move(a[1]), params);
  TW_TRY(Expression p2, c.copy(p));
  Expression empty = make_binary<K::Eq>(std::move(p2), make_string_literal(""));
  Expression count = make_length(call("REGEXP_EXTRACT_ALL", args_of(std::move(s), std::move(p))));
  std::vector<std::pair<Expression, Expression>> whens;
  whens.emplace_back(std::move(empty), make_number_literal(std::int64_t{0}));
  return case_of(std::move(whens), std::move(count));
}

Expression length_lambda() {
  ast::LambdaExpr l;
  l.parameters.push_back(make_identifier("x"));
  l.parameter_types.emplace_back();
  l.body = make_length(make_identifier_expression("x"));
  return Expression::make<K::Lambda>(std::move(l));
}

// COALESCE(LIST_SUM(LIST_TRANSFORM(list, x -> LENGTH(x))), 0)
Expression total_length(Expression list) {
  Expression sum =
      call("LIST_SUM", args_of(call("LIST_TRANSFORM", args_of(std::move(list), length_lambda()))));
  return call("COALESCE", args_of(std::move(sum), make_number_literal(std::int64_t{0})));
}

Result<Expression> regexp_instr(Expression node, const NormalizationContext& c) {
  auto& a = node.get<K::Function>().args;
  const std::size_t n = a.size();
  if (n == 0) return node;
  // The option 1 asks for the position after the match; any other value
  // than 0 and 1 has no form here.
  const bool after_match = n >= 5 && is_one(a[4]);
  if (n >= 5 && !after_match && !is_zero(a[4])) {
    TW_CHECK(refuse(c, "Snowflake REGEXP_INSTR with a return option other than 0 or 1 cannot be preserved"));
  }
  Expression s = std::move(a[0]);
  Expression p = n >= 2 ? std::move(a[1]) : make_string_literal("");
  std::optional<Expression> pos, occ, option, params;
  if (n >= 3) pos = std::move(a[2]);
  if (n >= 4) occ = std::move(a[3]);
  if (n >= 5) option = std::move(a[4]);
  if (n >= 6) params = std::move(a[5]);

  auto is_null = [](Expression e) { return make_binary<K::Is>(std::move(e), Expression::unit(K::Null)); };
  TW_TRY(Expression s_n, c.copy(s));
  TW_TRY(Expression p_n, c.copy(p));
  Expression anynull = make_or(is_null(std::move(s_n)), is_null(std::move(p_n)));
  for (const std::optional<Expression>* o : {&pos, &occ, &option, &params}) {
    if (!*o) continue;
    TW_TRY(Expression copy, c.copy(**o));
    anynull = make_or(std::move(anynull), is_null(std::move(copy)));
  }
  const bool whole = !pos || is_one(*pos);
  if (!whole) {
    TW_TRY(Expression pos_copy, c.copy(*pos));
    s = call("SUBSTRING", args_of(std::move(s), std::move(pos_copy)));
  }
  p = prefixed_pattern(std::move(p), params);
  Expression occ1 = occ ? std::move(*occ) : make_number_literal(std::int64_t{1});

  TW_TRY(Expression s1, c.copy(s));
  TW_TRY(Expression p1, c.copy(p));
  TW_TRY(Expression o1, c.copy(occ1));
  Expression before =
      total_length(array_slice(call("STRING_SPLIT_REGEX", args_of(std::move(s1), std::move(p1))),
                               make_number_literal(std::int64_t{1}), std::move(o1)));
  TW_TRY(Expression s2, c.copy(s));
  TW_TRY(Expression p2, c.copy(p));
  TW_TRY(Expression o2, c.copy(occ1));
  Expression matches = total_length(array_slice(
      call("REGEXP_EXTRACT_ALL", args_of(std::move(s2), std::move(p2))), make_number_literal(std::int64_t{1}),
      make_binary<K::Sub>(std::move(o2), make_number_literal(std::int64_t{1}))));
  Expression base = make_binary<K::Add>(
      make_binary<K::Add>(make_number_literal(std::int64_t{1}), std::move(before)), std::move(matches));
  Expression value = whole ? make_binary<K::Add>(std::move(base), make_number_literal(std::int64_t{0}))
                           : make_binary<K::Sub>(make_binary<K::Add>(std::move(base), std::move(*pos)),
                                                 make_number_literal(std::int64_t{1}));
  if (after_match) {
    TW_TRY(Expression s3, c.copy(s));
    TW_TRY(Expression p3, c.copy(p));
    TW_TRY(Expression o3, c.copy(occ1));
    Expression match =
        call("ARRAY_EXTRACT",
             args_of(call("REGEXP_EXTRACT_ALL", args_of(std::move(s3), std::move(p3))), std::move(o3)));
    value = make_binary<K::Add>(std::move(value), make_length(std::move(match)));
  }
  TW_TRY(Expression p4, c.copy(p));
  Expression empty = make_binary<K::Eq>(std::move(p4), make_string_literal(""));
  Expression few = make_binary<K::Lt>(
      make_length(call("REGEXP_EXTRACT_ALL", args_of(std::move(s), std::move(p)))), std::move(occ1));
  std::vector<std::pair<Expression, Expression>> whens;
  whens.emplace_back(std::move(anynull), Expression::unit(K::Null));
  // The empty pattern: no match for Snowflake; the empty match at the start
  // where the source says so (its rows take no start or occurrence).
  const std::int64_t empty_position = source_row(c).regexp_instr_empty_pattern_at_start ? 1 : 0;
  whens.emplace_back(std::move(empty), make_number_literal(empty_position));
  whens.emplace_back(std::move(few), make_number_literal(std::int64_t{0}));
  return case_of(std::move(whens), std::move(value));
}

Result<Expression> like_matches(Expression node, std::string_view name) {
  if (auto* f = node.get_if<K::Function>()) {
    f->name = std::string(name);
    if (f->args.size() > 3) f->args.resize(3);
    return node;
  }
  auto& r = node.get<K::RegexpLike>();
  Args args = args_of(std::move(r.this_), std::move(r.pattern));
  if (r.flags) args.push_back(std::move(*r.flags));
  return call(name, std::move(args));
}

// PATINDEX reads a LIKE pattern: only a regular expression without
// operators has a PATINDEX form that finds the same texts.
Result<Expression> patindex(Expression node, const NormalizationContext& c) {
  Expression* text = nullptr;
  Expression* pattern = nullptr;
  bool insensitive = false;
  if (auto* r = node.get_if<K::RegexpLike>()) {
    text = &r->this_;
    pattern = &r->pattern;
  } else {
    auto& r2 = node.get<K::RegexpILike>();
    text = &r2.this_;
    pattern = &r2.expression;
    insensitive = true;
  }
  const std::string* p = plain_string_text(*pattern);
  std::optional<std::string> like = p ? regex_as_like_contains(*p) : std::nullopt;
  if (!like) {
    return refuse(std::move(node), c, "regular expression patterns with operators or non-literal patterns");
  }
  return patindex_match(std::move(*text), make_string_literal(std::move(*like)), insensitive);
}

Result<Expression> similar_to_like(Expression node) {
  auto& s = node.get<K::SimilarTo>();
  ast::LikeOp l;
  l.left = std::move(s.this_);
  l.right = std::move(s.pattern);
  l.escape = std::move(s.escape);
  Expression like = Expression::make<K::Like>(std::move(l));
  if (s.not_) return make_not(std::move(like));
  return like;
}

Result<Expression> like_contains(Expression node) {
  auto& r = node.get<K::RegexpLike>();
  if (const std::string* p = plain_string_text(r.pattern)) {
    r.pattern = make_string_literal(".*" + *p + ".*");
  } else {
    Expression inner = make_binary<K::Concat>(make_string_literal(".*"), std::move(r.pattern));
    r.pattern = make_paren(make_binary<K::Concat>(std::move(inner), make_string_literal(".*")));
  }
  return node;
}

Result<Expression> extract_all_group(Expression node) {
  auto& f = node.get<K::Function>();
  if (f.args.size() < 2) {
    f.name = "REGEXP_SUBSTR_ALL";
    return node;
  }
  Expression s = std::move(f.args[0]);
  Expression p = std::move(f.args[1]);
  const std::string* text = plain_string_text(p);
  if (text && text->find('(') != std::string::npos && text->find(')') != std::string::npos) {
    return call("REGEXP_SUBSTR_ALL", args_of(std::move(s), std::move(p), make_number_literal(std::int64_t{1}),
                                             make_number_literal(std::int64_t{1}), make_string_literal("c"),
                                             make_number_literal(std::int64_t{1})));
  }
  return call("REGEXP_SUBSTR_ALL", args_of(std::move(s), std::move(p)));
}

// REGEXP_SUBSTR(s, p) where p does not match s: NULL in the source, '' in
// the target's (MariaDB's, where an empty match gives '' too). The match is
// tested first with the target's own search:
// CASE WHEN s REGEXP p THEN REGEXP_SUBSTR(s, p) END.
Result<Expression> substr_null_where_no_match(Expression node, const NormalizationContext& c) {
  const auto& a = node.get<K::Function>().args;
  ast::RegexpFunc match;
  TW_TRY(match.this_, c.copy(a[0]));
  TW_TRY(match.pattern, c.copy(a[1]));
  ast::Case substring;
  substring.whens.emplace_back(Expression::make<K::RegexpLike>(std::move(match)), std::move(node));
  return Expression::make<K::Case>(std::move(substring));
}

// REGEXP_SUBSTR(s, p) where p does not match s: '' in the source, NULL in
// the target (both NULL for a NULL s or p):
// COALESCE(REGEXP_SUBSTR(s, p), CASE WHEN s IS NOT NULL AND p IS NOT NULL
// THEN '' END), with no test of a literal.
Result<Expression> substr_empty_where_no_match(Expression node, const NormalizationContext& c) {
  std::vector<Expression> known;
  for (const Expression& a : node.get<K::Function>().args) {
    if (a.is(K::Literal)) continue;
    ast::IsNull test;
    TW_TRY(test.this_, c.copy(a));
    test.not_ = true;
    known.push_back(Expression::make<K::IsNull>(std::move(test)));
  }
  Expression empty = make_empty_string_literal();
  if (!known.empty()) {
    Expression all = std::move(known[0]);
    for (std::size_t i = 1; i < known.size(); ++i)
      all = make_binary<K::And>(std::move(all), std::move(known[i]));
    ast::Case test;
    test.whens.emplace_back(std::move(all), std::move(empty));
    empty = Expression::make<K::Case>(std::move(test));
  }
  return call("COALESCE", args_of(std::move(node), std::move(empty)));
}

// REGEXP_LIKE(text, pattern[, flags]) as the predicate node.
Expression as_regexp_like(Expression node) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->args.size() < 2 || f->args.size() > 3) return node;
  ast::RegexpFunc r;
  r.this_ = std::move(f->args[0]);
  r.pattern = std::move(f->args[1]);
  if (f->args.size() == 3) r.flags = std::move(f->args[2]);
  return Expression::make<K::RegexpLike>(std::move(r));
}

// Oracle's REGEXP_LIKE(s, p, match parameter) for a target that reads
// `s REGEXP p` with the pattern's own inline options (MySQL 8's REGEXP_LIKE
// takes the match type, MariaDB has no REGEXP_LIKE at all): the match
// parameter (in the target's letters by now: i or c, the last deciding,
// then n and m) becomes the options before the pattern: (?i) or (?-i) (the
// collation decides the case otherwise, where Oracle's default is
// case-sensitive), s for a dot that matches a newline, m for lines for ^
// and $. A pattern that is not a literal keeps the call: Oracle reads a NULL
// in a join of texts as '', so the options are not joined to it by Oracle's
// rule (the writing joins a match type of 'i' and 'c' with the target's
// CONCAT, NULL for a NULL pattern, and reports the others). The match is
// then routed as any other of the pair.
std::optional<std::string> inline_options(const std::string& match_type) {
  bool insensitive = false;
  std::string on;
  for (char ch : match_type) {
    if (ch == 'i' || ch == 'c') {
      insensitive = ch == 'i';
    } else if (ch == 'n') {
      if (on.find('s') == std::string::npos) on += 's';
    } else if (ch == 'm') {
      if (on.find('m') == std::string::npos) on += 'm';
    } else {
      return std::nullopt;
    }
  }
  return "(?" + on + (insensitive ? "i" : "-i") + ")";
}

Result<Expression> like_with_inline_options(Expression node, const NormalizationContext& c) {
  auto* f = node.get_if<K::Function>();
  if (!f || f->quoted || !f->qualified_name.empty() || f->args.size() != 3) return node;
  const std::string* match_type = plain_string_text(f->args[2]);
  if (!match_type) return node;
  std::optional<std::string> options = inline_options(*match_type);
  if (!options) return node;
  const std::string* pattern = plain_string_text(f->args[1]);
  if (!pattern) return node;
  ast::RegexpFunc r;
  r.this_ = std::move(f->args[0]);
  r.pattern = make_string_literal(*options + *pattern);
  Expression like = Expression::make<K::RegexpLike>(std::move(r));
  const Route next = route(like, c);
  return run_route(next, std::move(like), c);
}

}  // namespace

Result<Expression> normalize_regexp(OperatorAction action, Expression node, const NormalizationContext& c) {
  switch (action) {
    case A::RegexpExtractFirstMatch:
      return extract_first_match(std::move(node));
    case A::RegexpReplaceGlobal:
      return replace_global(std::move(node), c);
    case A::RegexpReplaceDropPosition:
      return replace_drop_position(std::move(node), c);
    case A::RegexpReplaceOccurrence:
      return replace_occurrence(std::move(node), c);
    case A::RegexpSubstr:
      return substr(std::move(node), false, c);
    case A::RegexpSubstrAll:
      return substr(std::move(node), true, c);
    case A::RegexpSubstrGroupZero:
      return substr_group_zero(std::move(node));
    case A::RegexpSubstrNullWhereNoMatch:
      return substr_null_where_no_match(std::move(node), c);
    case A::RegexpSubstrEmptyWhereNoMatch:
      return substr_empty_where_no_match(std::move(node), c);
    case A::RegexpCount:
      return regexp_count(std::move(node), c);
    case A::RegexpInstr:
      return regexp_instr(std::move(node), c);
    case A::RegexpLikeMatches:
      return like_matches(std::move(node), "REGEXP_MATCHES");
    case A::RegexpLikeFullMatch:
      return like_matches(std::move(node), "REGEXP_FULL_MATCH");
    case A::RegexpPatindex:
      return patindex(std::move(node), c);
    case A::SimilarToLike:
      return similar_to_like(std::move(node));
    case A::RegexpLikeContains:
      node = as_regexp_like(std::move(node));
      if (!node.is(K::RegexpLike)) return node;
      return like_contains(std::move(node));
    case A::RegexpLikeAnchored:
      node = as_regexp_like(std::move(node));
      if (!node.is(K::RegexpLike)) return node;
      return anchor_snowflake_regexp_like(std::move(node), c);
    case A::RegexpExtractAllGroup:
      return extract_all_group(std::move(node));
    case A::RegexpLikeInlineOptions:
      return like_with_inline_options(std::move(node), c);
    default:
      return node;
  }
}

}  // namespace tarnwick
