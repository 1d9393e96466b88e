// Scalar rules that split text into arrays (SPLIT, SPLITBYREGEXP,
// SPLITBYSTRING, SPLIT_TO_ARRAY, STRING_TO_ARRAY, STR_SPLIT), read a text
// as a map (STR_TO_MAP), read a struct's field (STRUCT_EXTRACT) and build a
// series of dates (GENERATE_DATE_ARRAY). A plain-text delimiter written for
// a split that takes a regular expression is quoted with \Q and \E.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "normalization/collections.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/normalize.h"
#include "normalization/other_scalar_arms.h"
#include "normalization/scalar_dispatch.h"
#include "normalization/scalar_rules.h"
#include "normalization/target_builtins.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

using K = Kind;
using namespace norm;

namespace {

template <Kind Of>
using Rec = typename ast::KindRecord<Of>::type;

// CONCAT('\Q', d, '\E'): between the marks a regular expression matches
// its characters as they stand.
Expression quoted_as_regex(Expression d) {
  return call("CONCAT", exprs(make_string_literal("\\Q"), std::move(d), make_string_literal("\\E")));
}

// SPLIT(s, quoted d) for targets whose SPLIT takes a regular expression.
Expression regex_split(Expression s, Expression d) {
  return call("SPLIT", exprs(std::move(s), quoted_as_regex(std::move(d))));
}

}  // namespace

Result<Expression> split_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 2) return node;
  if (source_row(c).split_reads_plain_delimiter) {
    if (!c.to(kHiveFamily)) return node;
    return regex_split(std::move(a[0]), std::move(a[1]));
  }
  if (c.from(kHiveFamily)) {
    if (writes_array_calls(c, ArrayCallStyle::ListCalls)) return renamed(std::move(node), "STR_SPLIT_REGEX");
    if (c.to(kTrinoFamily)) return renamed(std::move(node), "REGEXP_SPLIT");
    return rebuilt_upper(std::move(node));
  }
  if (!(reads_array_calls(c, ArrayCallStyle::ArrayConstructCalls) &&
        writes_array_calls(c, ArrayCallStyle::ListCalls)))
    return node;
  // Snowflake gives NULL for a NULL delimiter and the whole text as one
  // part for an empty one.
  Expression s = std::move(a[0]);
  Expression d = std::move(a[1]);
  TW_TRY(Expression d_null, c.copy(d));
  TW_TRY(Expression d_empty, c.copy(d));
  TW_TRY(Expression s_whole, c.copy(s));
  ast::Case form;
  form.whens.emplace_back(make_binary<K::Is>(std::move(d_null), Expression::unit(K::Null)),
                          Expression::unit(K::Null));
  Rec<K::Array> whole;
  whole.expressions.push_back(std::move(s_whole));
  form.whens.emplace_back(make_binary<K::Eq>(std::move(d_empty), make_string_literal("")),
                          Expression::make<K::Array>(std::move(whole)));
  form.else_ = call("STR_SPLIT", exprs(std::move(s), std::move(d)));
  return Expression::make<K::Case>(std::move(form));
}

Result<Expression> split_to_array_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.empty() || a.size() > 2) return node;
  if (a.size() == 1) a.push_back(make_string_literal(","));
  return renamed_builtin(std::move(node), target_row(c).split_to_array_call, c);
}

// SPLITBYREGEXP(pattern, s).
Result<Expression> splitbyregexp_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 2) return node;
  if (c.to(kHiveFamily)) return call("SPLIT", exprs(std::move(a[1]), std::move(a[0])));
  if (writes_array_calls(c, ArrayCallStyle::ListCalls))
    return call("STR_SPLIT_REGEX", exprs(std::move(a[1]), std::move(a[0])));
  return node;
}

// SPLITBYSTRING(sep, s).
Result<Expression> splitbystring_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() != 2) return node;
  if (writes_array_calls(c, ArrayCallStyle::ListCalls))
    return call("STR_SPLIT", exprs(std::move(a[1]), std::move(a[0])));
  if (c.to(kHiveFamily)) return regex_split(std::move(a[1]), std::move(a[0]));
  if (has_own_call(c, "SPLIT_BY_STRING"))
    return call("SPLIT_BY_STRING", exprs(std::move(a[1]), std::move(a[0])));
  return node;
}

// STRING_TO_ARRAY and STR_SPLIT(text, delimiter[, null text]).
Result<Expression> string_to_array_call(Expression node, const NormalizationContext& c) {
  auto& a = args_of(node);
  if (a.size() < 2) return node;
  if (c.to(kPgRedshift)) return renamed(std::move(node), "STRING_TO_ARRAY");
  if (writes_array_calls(c, ArrayCallStyle::ListCalls)) return renamed(std::move(node), "STR_SPLIT");
  if (target_row(c).string_to_array_as_split_by_string) return renamed(std::move(node), "SPLIT_BY_STRING");
  if (c.to(kTsqlFamily) && word_equal(node.get<K::Function>().name, "STRING_TO_ARRAY")) {
    return renamed(std::move(node), "STRING_TO_ARRAY");
  }
  // SPLIT has no text that stands for NULL parts (a third argument of
  // Trino's is a limit of the parts).
  if (a.size() > 2) {
    return refuse(std::move(node), c, "STRING_TO_ARRAY with a null text");
  }
  if (c.to(kHiveFamily)) return regex_split(std::move(a[0]), std::move(a[1]));
  if (target_lacks_builtin(c, "SPLIT")) {
    return refuse(std::move(node), c, "STRING_TO_ARRAY, a split of a text into an array");
  }
  return renamed(std::move(node), "SPLIT");
}

Result<Expression> str_to_map_call(Expression node, const NormalizationContext& c) {
  if (arity(node) == 0 || !c.to(kTrinoFamily)) return node;
  return renamed(std::move(node), "SPLIT_TO_MAP");
}

Result<Expression> struct_extract_call(Expression node, const NormalizationContext&) {
  auto& a = args_of(node);
  if (a.size() != 2) return node;
  std::string field;
  if (const auto* id = a[1].get_if<K::Identifier>()) {
    field = id->name;
  } else if (const std::string* text = plain_string_text(a[1])) {
    field = *text;
  } else {
    return rebuilt_upper(std::move(node));
  }
  Rec<K::StructExtract> out;
  out.this_ = std::move(a[0]);
  out.field = make_identifier(std::move(field));
  return Expression::make<K::StructExtract>(std::move(out));
}

Result<Expression> generate_date_array_call(Expression node, const NormalizationContext& c) {
  if (target_row(c).generate_date_array_kept) return rebuilt_upper(std::move(node));
  return other_scalar::generate_date_array_arm(std::move(node.get<K::Function>()), c);
}

namespace {

bool empty_string_literal(const Expression& e) {
  const std::string* text = plain_string_text(e);
  return text != nullptr && text->empty();
}

Expression is_null_test(Expression e) {
  return make_binary<K::Is>(std::move(e), Expression::make<K::Null>());
}

}  // namespace

// PostgreSQL's string_to_array(s, d): a NULL d splits s into its
// characters, which the target's split does with the empty delimiter; an
// empty d keeps s whole in PostgreSQL but splits it in the target, so that
// call is reported. A delimiter known only at run time takes both apart:
//
//   CASE WHEN s IS NULL THEN NULL WHEN d IS NULL THEN string_to_array(s, '')
//        WHEN d = '' THEN [s] ELSE string_to_array(s, d) END
Result<Expression> split_at_null_delimiter_by_characters(Expression node, const NormalizationContext& c) {
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() != 2) return string_to_array_call(std::move(node), c);
  if (empty_string_literal(f.args[1])) {
    TW_CHECK(refuse(c, "string_to_array with an empty delimiter"));
    return string_to_array_call(std::move(node), c);
  }
  if (f.args[1].is(K::Null)) f.args[1] = make_empty_string_literal();
  if (f.args[1].is(K::Null) || f.args[1].is(K::Literal)) return string_to_array_call(std::move(node), c);
  TW_TRY(Expression s, c.copy(f.args[0]));
  TW_TRY(Expression d, c.copy(f.args[1]));
  TW_TRY(Expression by_characters, c.copy(node));
  by_characters.get<K::Function>().args[1] = make_empty_string_literal();
  TW_TRY(by_characters, string_to_array_call(std::move(by_characters), c));
  TW_TRY(Expression whole_text, c.copy(s));
  ast::Array whole;
  whole.expressions.push_back(std::move(whole_text));
  TW_TRY(Expression split, string_to_array_call(std::move(node), c));
  ast::Case out;
  out.whens.emplace_back(is_null_test(std::move(s)), Expression::make<K::Null>());
  TW_TRY(Expression d2, c.copy(d));
  out.whens.emplace_back(is_null_test(std::move(d2)), std::move(by_characters));
  out.whens.emplace_back(make_binary<K::Eq>(std::move(d), make_empty_string_literal()),
                         Expression::make<K::Array>(std::move(whole)));
  out.else_ = std::move(split);
  return Expression::make<K::Case>(std::move(out));
}

// regexp_split_to_array with a NULL pattern is NULL in PostgreSQL, where
// DuckDB's keeps the text whole: a pattern known only at run time is tested
// first (a NULL literal gives NULL).
Result<Expression> split_at_null_pattern_is_null(Expression node, const NormalizationContext& c) {
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() < 2 || plain_string_text(f.args[1]) != nullptr) return node;
  if (f.args[1].is(K::Null)) return Expression::make<K::Null>();
  TW_TRY(Expression pattern, c.copy(f.args[1]));
  ast::Case split;
  split.whens.emplace_back(is_null_test(std::move(pattern)), Expression::make<K::Null>());
  split.else_ = std::move(node);
  return Expression::make<K::Case>(std::move(split));
}

// OCTET_LENGTH of a text literal, which DuckDB takes only as a BLOB: the
// count of the literal's UTF-8 bytes.
Result<Expression> byte_count_of_text_literal(Expression node, const NormalizationContext&) {
  const ast::Function& f = node.get<K::Function>();
  const std::string* text = f.args.size() == 1 ? plain_string_text(f.args[0]) : nullptr;
  if (text == nullptr) return node;
  return make_number_literal(static_cast<std::int64_t>(text->size()));
}

// DuckDB has no struct of no fields.
Result<Expression> row_of_no_fields_reported(Expression node, const NormalizationContext& c) {
  return refuse(std::move(node), c, "ROW() of no fields");
}

// DuckDB's LIKE_ESCAPE(s, p, e), NOT_LIKE_ESCAPE, ILIKE_ESCAPE and
// NOT_ILIKE_ESCAPE: each is the predicate it names, s [NOT] [I]LIKE p
// ESCAPE e, normalized as the source's own, which the targets then write as
// their own LIKE (a case-insensitive one as LOWER(s) LIKE LOWER(p) where the
// target has no ILIKE).
Result<Expression> like_escape_call_as_predicate(Expression node, const NormalizationContext& c) {
  auto& f = node.get<K::Function>();
  const bool negated = f.name.size() > 4 && word_equal(std::string_view(f.name).substr(0, 4), "NOT_");
  const std::string_view rest = std::string_view(f.name).substr(negated ? 4 : 0);
  const bool case_insensitive = !rest.empty() && (rest.front() == 'I' || rest.front() == 'i');
  ast::LikeOp like;
  like.left = std::move(f.args[0]);
  like.right = std::move(f.args[1]);
  like.escape = std::move(f.args[2]);
  TW_TRY(Expression test,
         normalize_node_as_read(
             case_insensitive ? make_ilike_node(std::move(like)) : make_like_node(std::move(like)), c));
  if (!negated) return test;
  ast::Paren inner;
  inner.this_ = std::move(test);
  TW_TRY(Expression paren, normalize_node_as_read(Expression::make<K::Paren>(std::move(inner)), c));
  return normalize_node_as_read(make_not(std::move(paren)), c);
}

// PostgreSQL's like_escape rewrites a LIKE pattern for another escape
// character; DuckDB's like_escape is a match.
Result<Expression> like_escape_reported(Expression node, const NormalizationContext& c) {
  return refuse(std::move(node), c,
                "PostgreSQL's like_escape, a LIKE pattern rewritten for another escape character");
}

namespace {

Expression not_null(Expression e) {
  ast::IsNull n;
  n.this_ = std::move(e);
  n.not_ = true;
  return Expression::make<K::IsNull>(std::move(n));
}

// Whether a regular expression may match the empty string (at a place
// next to another match, where DuckDB's split gives an empty part that
// PostgreSQL's does not): a quantifier that allows none (* ? {), an
// alternation or group, an anchor or a zero-width escape outside a
// bracket. The empty pattern splits into characters in both.
bool may_match_empty(std::string_view p) {
  bool in_bracket = false;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const char ch = p[i];
    if (ch == '\\') {
      if (++i < p.size() && std::string_view("bBAzZ<>my").find(p[i]) != std::string_view::npos && !in_bracket)
        return true;
      continue;
    }
    if (in_bracket) {
      if (ch == ']') in_bracket = false;
      continue;
    }
    if (ch == '[') {
      in_bracket = true;
      // A ']' first (after a '^') is one of the set.
      if (i + 1 < p.size() && p[i + 1] == '^') ++i;
      if (i + 1 < p.size() && p[i + 1] == ']') ++i;
      continue;
    }
    if (std::string_view("*?{|()^$").find(ch) != std::string_view::npos) return true;
  }
  return false;
}

Expression array_of(Expression e) {
  ast::Array a;
  a.expressions.push_back(std::move(e));
  return Expression::make<K::Array>(std::move(a));
}

// DuckDB's delimiter as PostgreSQL's string_to_array takes it: an empty one
// splits into characters (PostgreSQL's NULL), a NULL one keeps the text
// whole (PostgreSQL's empty); a string literal is swapped as written.
Result<Expression> swapped_delimiter(Expression d, const NormalizationContext& c) {
  if (const std::string* text = plain_string_text(d)) {
    if (!text->empty()) return d;
    return Expression::make<K::Null>();
  }
  if (d.is(K::Null)) return make_empty_string_literal();
  TW_TRY(Expression d_null, c.copy(d));
  TW_TRY(Expression d_empty, c.copy(d));
  ast::Case swapped;
  swapped.whens.emplace_back(make_is_null(std::move(d_null)), make_empty_string_literal());
  swapped.whens.emplace_back(make_binary<K::Eq>(std::move(d_empty), make_empty_string_literal()),
                             Expression::make<K::Null>());
  swapped.else_ = std::move(d);
  return Expression::make<K::Case>(std::move(swapped));
}

}  // namespace

// DuckDB's str_split(s, d) (split, string_split, string_to_array) for
// PostgreSQL: the delimiter swapped as above, the call PostgreSQL's
// string_to_array; an empty s is [''] in DuckDB, {} in PostgreSQL: CASE
// WHEN s = '' THEN ARRAY[''] ELSE string_to_array(...) END, unless s is a
// literal that is not empty.
Result<Expression> split_delimiter_edges_swapped(Expression node, const NormalizationContext& c) {
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() != 2) return node;
  f.name = "STRING_TO_ARRAY";
  TW_TRY(f.args[1], swapped_delimiter(std::move(f.args[1]), c));
  const std::string* text = plain_string_text(f.args[0]);
  const bool kept = (text && !text->empty()) || f.args[0].is(K::Null);
  std::optional<Expression> s;
  if (!kept) {
    TW_TRY(Expression copy, c.copy(f.args[0]));
    s = std::move(copy);
  }
  TW_TRY(Expression split, normalize_scalar(ScalarRule::ByName, std::move(node), c));
  if (!s) return split;
  ast::Case out;
  out.whens.emplace_back(make_binary<K::Eq>(std::move(*s), make_empty_string_literal()),
                         array_of(make_empty_string_literal()));
  out.else_ = std::move(split);
  return Expression::make<K::Case>(std::move(out));
}

// DuckDB's regexp_extract_all(s, p) for PostgreSQL, of a literal p that
// matches no empty string (where DuckDB and PostgreSQL find the matches
// next to an empty one otherwise): the nth match for n from 1 to their
// count, CASE WHEN s IS NOT NULL THEN ARRAY(SELECT REGEXP_SUBSTR(s, p, 1,
// n) FROM GENERATE_SERIES(1, REGEXP_COUNT(s, p)) AS n ORDER BY n) END, an
// empty list where nothing matches. A group other than the whole match is
// left to the call's report (DuckDB gives '' for a group that takes no
// part, PostgreSQL NULL).
Result<Expression> regex_matches_as_substrings(Expression node, const NormalizationContext& c) {
  ast::Function& f = node.get<K::Function>();
  const std::string* p = f.args.size() == 2 ? plain_string_text(f.args[1]) : nullptr;
  if (p == nullptr || p->empty()) return node;
  if (may_match_empty(*p))
    return refuse(std::move(node), c,
                  "REGEXP_EXTRACT_ALL by a pattern that may match the empty string (DuckDB finds an empty "
                  "match next to another, PostgreSQL none)");
  collection::GeneratedNames names{&f.args[0]};
  const std::string n = names.claim("n");
  TW_TRY(Expression s_tested, c.copy(f.args[0]));
  TW_TRY(Expression s_counted, c.copy(f.args[0]));
  Expression count = call("REGEXP_COUNT", exprs(std::move(s_counted), make_string_literal(*p)));
  ast::KindRecord<K::GenerateSeries>::type series;
  series.start = make_number_literal(std::int64_t{1});
  series.end = std::move(count);
  ast::Alias numbered;
  numbered.this_ = Expression::make<K::GenerateSeries>(std::move(series));
  numbered.alias = make_identifier(n);
  Expression match = call("REGEXP_SUBSTR", exprs(std::move(f.args[0]), make_string_literal(*p),
                                                 make_number_literal(std::int64_t{1}), make_column(n)));
  Expression query = collection::select_from(std::move(match),
                                             Expression::make<K::Alias>(std::move(numbered)), std::nullopt);
  ast::Ordered by;
  by.this_ = make_column(n);
  query.get<K::Select>().order_by.emplace();
  query.get<K::Select>().order_by->expressions.push_back(std::move(by));
  ast::Case out;
  out.whens.emplace_back(not_null(std::move(s_tested)), call("ARRAY", exprs(std::move(query))));
  return Expression::make<K::Case>(std::move(out));
}

// DuckDB's str_split_regex(s, p) (string_split_regex,
// regexp_split_to_array) for PostgreSQL: a NULL p keeps s whole in DuckDB
// and gives NULL in PostgreSQL: CASE WHEN p IS NULL AND s IS NOT NULL THEN
// ARRAY[s] ELSE regexp_split_to_array(s, p) END, unless p is a string
// literal. A literal p that may match the empty string is reported; a p no
// literal shows is taken to match none.
Result<Expression> regex_split_whole_at_null_pattern(Expression node, const NormalizationContext& c) {
  ast::Function& f = node.get<K::Function>();
  if (const std::string* p = f.args.size() == 2 ? plain_string_text(f.args[1]) : nullptr;
      p && !p->empty() && may_match_empty(*p))
    return refuse(std::move(node), c,
                  "a regular expression split by a pattern that may match the empty string (DuckDB gives an "
                  "empty part where such a match meets another)");
  if (f.args.size() != 2 || plain_string_text(f.args[1]) != nullptr)
    return normalize_scalar(ScalarRule::ByName, std::move(node), c);
  TW_TRY(Expression p, c.copy(f.args[1]));
  TW_TRY(Expression s, c.copy(f.args[0]));
  TW_TRY(Expression kept, c.copy(f.args[0]));
  TW_TRY(Expression split, normalize_scalar(ScalarRule::ByName, std::move(node), c));
  ast::Case out;
  out.whens.emplace_back(make_and(make_is_null(std::move(p)), not_null(std::move(s))),
                         array_of(std::move(kept)));
  out.else_ = std::move(split);
  return Expression::make<K::Case>(std::move(out));
}

}  // namespace tarnwick::scalar
