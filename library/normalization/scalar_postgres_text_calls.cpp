// PostgreSQL's text built-ins that MySQL, SQLite or DuckDB has no call of,
// written as the expression that gives PostgreSQL's value.
//
// INITCAP(s) for DuckDB: each character upper-cased where it starts the text
// or follows one that is not a letter or a digit (Unicode's: PostgreSQL's
// UTF-8 locale reads 'ë' as a letter), lower-cased elsewhere:
//
//   ARRAY_TO_STRING(LIST_TRANSFORM(RANGE(1, LENGTH(s) + 1), i ->
//     CASE WHEN i > 1 AND REGEXP_MATCHES(SUBSTRING(s, i - 1, 1), '[\p{L}\p{N}]')
//          THEN LOWER(SUBSTRING(s, i, 1)) ELSE UPPER(SUBSTRING(s, i, 1)) END), '')
//
// (NULL of NULL, '' of ''). SQLite's UPPER and LOWER change ASCII letters
// only, and MySQL has no form over the characters of a text: both keep the
// report.
//
// QUOTE_IDENT(s): s as it is where it is a plain lower-case identifier
// ([a-z_][a-z0-9_]*, ASCII only) that is not one of PostgreSQL's keywords
// an identifier cannot be; else s in double quotes with its double quotes
// doubled ('' gives '""'). The test is a GLOB for SQLite (whose [^...] is
// DuckDB's [!...]), a regular expression for DuckDB, and one over the text's
// bytes for MySQL (whose REGEXP of a text follows the column's case-blind
// collation).
//
// REGEXP_MATCH(s, p) for DuckDB, of a literal pattern with no group: the
// list of the first match, NULL where nothing matches,
//
//   CASE WHEN REGEXP_MATCHES(s, p) THEN [REGEXP_EXTRACT(s, p)] END
//
// A pattern with groups gives the groups' texts, NULL for a group that took
// no part, where DuckDB's extract gives ''; such a pattern, and one known
// at run time only, is reported.
//
// JSON_OBJECT_AGG(k, v) for MySQL: JSON_OBJECTAGG(k, v), which keeps a
// repeated key as PostgreSQL's json does and gives NULL over no rows.
// DISTINCT and ORDER BY, which it does not take, are reported, and so is
// a window over it (MariaDB's JSON aggregates and DuckDB's JSON groups are
// no window functions).
#include <algorithm>
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/text_functions.h"
#include "normalization/collections.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

// PostgreSQL 15's keywords that are not unreserved (pg_get_keywords():
// catcode other than 'U'): QUOTE_IDENT quotes each of them.
constexpr auto kQuotedKeywords = std::to_array<std::string_view>({
    "all",
    "analyse",
    "analyze",
    "and",
    "any",
    "array",
    "as",
    "asc",
    "asymmetric",
    "authorization",
    "between",
    "bigint",
    "binary",
    "bit",
    "boolean",
    "both",
    "case",
    "cast",
    "char",
    "character",
    "check",
    "coalesce",
    "collate",
    "collation",
    "column",
    "concurrently",
    "constraint",
    "create",
    "cross",
    "current_catalog",
    "current_date",
    "current_role",
    "current_schema",
    "current_time",
    "current_timestamp",
    "current_user",
    "dec",
    "decimal",
    "default",
    "deferrable",
    "desc",
    "distinct",
    "do",
    "else",
    "end",
    "except",
    "exists",
    "extract",
    "false",
    "fetch",
    "float",
    "for",
    "foreign",
    "freeze",
    "from",
    "full",
    "grant",
    "greatest",
    "group",
    "grouping",
    "having",
    "ilike",
    "in",
    "initially",
    "inner",
    "inout",
    "int",
    "integer",
    "intersect",
    "interval",
    "into",
    "is",
    "isnull",
    "join",
    "lateral",
    "leading",
    "least",
    "left",
    "like",
    "limit",
    "localtime",
    "localtimestamp",
    "national",
    "natural",
    "nchar",
    "none",
    "normalize",
    "not",
    "notnull",
    "null",
    "nullif",
    "numeric",
    "offset",
    "on",
    "only",
    "or",
    "order",
    "out",
    "outer",
    "overlaps",
    "overlay",
    "placing",
    "position",
    "precision",
    "primary",
    "real",
    "references",
    "returning",
    "right",
    "row",
    "select",
    "session_user",
    "setof",
    "similar",
    "smallint",
    "some",
    "substring",
    "symmetric",
    "table",
    "tablesample",
    "then",
    "time",
    "timestamp",
    "to",
    "trailing",
    "treat",
    "trim",
    "true",
    "union",
    "unique",
    "user",
    "using",
    "values",
    "varchar",
    "variadic",
    "verbose",
    "when",
    "where",
    "window",
    "with",
    "xmlattributes",
    "xmlconcat",
    "xmlelement",
    "xmlexists",
    "xmlforest",
    "xmlnamespaces",
    "xmlparse",
    "xmlpi",
    "xmlroot",
    "xmlserialize",
    "xmltable",
});
static_assert(std::ranges::is_sorted(kQuotedKeywords));

Expression text(std::string s) { return make_string_literal(std::move(s)); }

Expression character_at(Expression s, Expression at) {
  return call("SUBSTRING", exprs(std::move(s), std::move(at), number(1)));
}

// s NOT IN (the keywords).
Expression not_a_keyword(Expression s) {
  std::vector<Expression> words;
  words.reserve(kQuotedKeywords.size());
  for (std::string_view w : kQuotedKeywords) words.push_back(text(std::string(w)));
  return make_not_in(std::move(s), std::move(words));
}

// CASE WHEN plain THEN s ELSE '"' || REPLACE(s, '"', '""') || '"' END.
Result<Expression> quoted_unless_plain(Expression s, Expression plain, const NormalizationContext& c) {
  TW_TRY(Expression kept, c.copy(s));
  TW_TRY(Expression listed, c.copy(s));
  Expression doubled = call("REPLACE", exprs(std::move(s), text("\""), text("\"\"")));
  Expression quoted = make_dpipe(make_dpipe(text("\""), std::move(doubled)), text("\""));
  Expression test = make_binary<K::And>(std::move(plain), not_a_keyword(std::move(listed)));
  return case_when(std::move(test), std::move(kept), std::move(quoted));
}

}  // namespace

Result<Expression> initcap_by_characters(Expression node, const NormalizationContext& c) {
  Expression s = std::move(node.get<K::Initcap>().this_);
  collection::GeneratedNames names{&s};
  const std::string i = names.claim("i");
  TW_TRY(Expression s_before, c.copy(s));
  TW_TRY(Expression s_lower, c.copy(s));
  TW_TRY(Expression s_upper, c.copy(s));
  Expression before = character_at(std::move(s_before), make_binary<K::Sub>(make_column(i), number(1)));
  ast::RegexpFunc word;
  word.this_ = std::move(before);
  word.pattern = text("[\\p{L}\\p{N}]");
  Expression inside = make_binary<K::And>(make_binary<K::Gt>(make_column(i), number(1)),
                                          Expression::make<K::RegexpLike>(std::move(word)));
  Expression letter =
      case_when(std::move(inside), call("LOWER", exprs(character_at(std::move(s_lower), make_column(i)))),
                call("UPPER", exprs(character_at(std::move(s_upper), make_column(i)))));
  Expression positions =
      call("RANGE", exprs(number(1), make_binary<K::Add>(make_length(std::move(s)), number(1))));
  Expression letters =
      call("LIST_TRANSFORM", exprs(std::move(positions), collection::lambda({i}, std::move(letter))));
  return call("ARRAY_TO_STRING", exprs(std::move(letters), text("")));
}

Result<Expression> quoted_identifier_by_glob(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  Expression s = std::move(args_of(node).front());
  TW_TRY(Expression head, c.copy(s));
  TW_TRY(Expression rest, c.copy(s));
  Expression plain =
      make_binary<K::And>(make_binary<K::Glob>(std::move(head), text("[a-z_]*")),
                          make_not(make_binary<K::Glob>(std::move(rest), text("*[^a-z0-9_]*"))));
  return quoted_unless_plain(std::move(s), std::move(plain), c);
}

namespace {

// s REGEXP '^[a-z_][a-z0-9_]*$', of s's bytes where `bytes`.
Result<Expression> quoted_identifier_by_regexp(Expression node, const NormalizationContext& c, bool bytes) {
  if (arity(node) != 1) return node;
  Expression s = std::move(args_of(node).front());
  TW_TRY(Expression tested, c.copy(s));
  ast::RegexpFunc plain;
  plain.this_ = bytes ? make_cast(std::move(tested), DT{DT::VarBinary{}}) : std::move(tested);
  plain.pattern = text("^[a-z_][a-z0-9_]*$");
  return quoted_unless_plain(std::move(s), Expression::make<K::RegexpLike>(std::move(plain)), c);
}

}  // namespace

Result<Expression> quoted_identifier_by_pattern(Expression node, const NormalizationContext& c) {
  return quoted_identifier_by_regexp(std::move(node), c, false);
}

Result<Expression> quoted_identifier_by_byte_pattern(Expression node, const NormalizationContext& c) {
  return quoted_identifier_by_regexp(std::move(node), c, true);
}

Result<Expression> regexp_match_as_extract_list(Expression node, const NormalizationContext& c) {
  if (arity(node) != 2) return node;
  auto& a = args_of(node);
  const std::string* pattern = plain_string_text(a[1]);
  if (!pattern || pattern->find('(') != std::string::npos)
    return refuse(std::move(node), c,
                  "REGEXP_MATCH of a pattern that may hold a group (whose unmatched groups give NULL)");
  ast::RegexpFunc match;
  TW_TRY(match.this_, c.copy(a[0]));
  TW_TRY(match.pattern, c.copy(a[1]));
  Expression first = call("REGEXP_EXTRACT", exprs(std::move(a[0]), std::move(a[1])));
  std::vector<Expression> one;
  one.push_back(std::move(first));
  return case_when(Expression::make<K::RegexpLike>(std::move(match)),
                   collection::array_constructor(std::move(one), true), std::nullopt);
}

Result<Expression> object_agg_as_objectagg(Expression node, const NormalizationContext& c) {
  if (auto* agg = node.get_if<K::AggregateFunction>()) {
    if (agg->args.size() != 2) return node;
    if (agg->distinct || !agg->order_by.empty() || agg->limit)
      return refuse(std::move(node), c, "JSON_OBJECT_AGG with DISTINCT, ORDER BY or LIMIT");
    agg->name = "JSON_OBJECTAGG";
    return node;
  }
  if (arity(node) != 2) return node;
  return renamed(std::move(node), "JSON_OBJECTAGG");
}

namespace {

std::string_view window_json_group_name(const Expression& e) {
  if (const auto* agg = e.get_if<K::AggregateFunction>()) return agg->name;
  if (const auto* f = e.get_if<K::Function>()) return f->name;
  return {};
}

}  // namespace

bool window_of_json_group(Expression& node, const NormalizationContext&) {
  const std::string_view name = window_json_group_name(node.get<K::WindowFunction>().this_);
  return word_equal(name, "JSON_OBJECTAGG") || word_equal(name, "JSON_ARRAYAGG") ||
         word_equal(name, "JSON_GROUP_OBJECT") || word_equal(name, "JSON_GROUP_ARRAY");
}

Result<Expression> json_group_window_reported(Expression node, const NormalizationContext& c) {
  const std::string name(window_json_group_name(node.get<K::WindowFunction>().this_));
  return refuse(std::move(node), c, name + " as a window function");
}

}  // namespace tarnwick::scalar
