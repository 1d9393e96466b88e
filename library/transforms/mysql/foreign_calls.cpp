// Other engines' calls and operators in MySQL's own functions. Each form
// keeps the source's NULLs: a NULL argument gives NULL, as it does there.
#include "transforms/mysql/foreign_calls.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/node_text.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/text_functions.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/json_path_text.h"
#include "transforms/mysql/family_calls.h"
#include "transforms/refusal.h"
#include "transforms/shared/date_part_field.h"
#include "transforms/shared/name_lookup.h"
#include "tree/build.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

using K = Kind;

Error unsupported(std::string feature) { return refuse(std::move(feature), "mysql"); }

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

Expression char_length(Expression e) { return call("CHAR_LENGTH", make_expression_list(std::move(e))); }

// The characters of a UTF-8 text; none when its bytes are not well formed.
std::optional<std::vector<std::string_view>> characters(std::string_view text) {
  std::vector<std::string_view> out;
  for (std::size_t i = 0; i < text.size();) {
    const Utf8Char c = decode_utf8_char(text, i);
    if (c.length == 0) return std::nullopt;
    out.push_back(text.substr(i, c.length));
    i += c.length;
  }
  return out;
}

Expression as_binary(Expression e) {
  return mysql_family::plain_cast(std::move(e), ast::DataType{ast::DataType::Binary{}});
}

// STARTS_WITH(s, p) as LEFT(s, CHAR_LENGTH(p)) = p, compared as bytes: a
// text comparison would follow the collation, which may ignore case and
// trailing spaces ('a' = 'a ').
Expression starts_with(Expression text, Expression prefix) {
  Expression head = call("LEFT", make_expression_list(std::move(text), char_length(Expression(prefix))));
  return make_paren(make_binary<K::Eq>(as_binary(std::move(head)), as_binary(std::move(prefix))));
}

// ENDS_WITH(s, x) as (RIGHT(s, CHAR_LENGTH(x)) = x), compared as bytes as
// STARTS_WITH is.
Expression ends_with(Expression text, Expression suffix) {
  Expression tail = call("RIGHT", make_expression_list(std::move(text), char_length(Expression(suffix))));
  return make_paren(make_binary<K::Eq>(as_binary(std::move(tail)), as_binary(std::move(suffix))));
}

// COUNT_IF(c) as COUNT(CASE WHEN c THEN 1 END): 0 over no rows, as the
// source counts, where a SUM would give NULL. A FILTER joins the condition.
Result<Expression> count_if(Expression condition, bool distinct, std::optional<Expression> filter) {
  if (distinct) return unsupported("COUNT_IF with DISTINCT");
  if (filter) condition = make_and(make_paren(std::move(*filter)), make_paren(std::move(condition)));
  ast::Case c;
  c.whens.emplace_back(std::move(condition), make_number_literal(std::int64_t{1}));
  ast::CountFunc count;
  count.this_ = Expression::make<K::Case>(std::move(c));
  return Expression::make<K::Count>(std::move(count));
}

// A GLOB pattern as a regular expression matched case-sensitively over the
// whole text ((?s-i)^...$), whatever the collation: * any run, ? any one
// character, [...] a class ([^...] its complement), other characters as
// themselves. None for a class left open.
std::optional<std::string> glob_as_regex(std::string_view glob) {
  const std::optional<std::vector<std::string_view>> chars = characters(glob);
  if (!chars) return std::nullopt;
  std::string out = "(?s-i)^";
  for (std::size_t i = 0; i < chars->size(); ++i) {
    const std::string_view c = (*chars)[i];
    if (c == "*") {
      out += ".*";
    } else if (c == "?") {
      out += '.';
    } else if (c == "[") {
      std::size_t j = i + 1;
      out += '[';
      if (j < chars->size() && (*chars)[j] == "^") {
        out += '^';
        ++j;
      }
      // A ] first in the class is one of its characters.
      bool first = true;
      for (; j < chars->size() && ((*chars)[j] != "]" || first); ++j, first = false) {
        const std::string_view m = (*chars)[j];
        if (m == "\\" || m == "[" || m == "]") out += '\\';
        out += m;
      }
      if (j == chars->size()) return std::nullopt;
      out += ']';
      i = j;
    } else {
      if (c.size() == 1 && std::string_view("\\.+()|{}^$[]").find(c[0]) != std::string_view::npos)
        out += '\\';
      out += c;
    }
  }
  out += '$';
  return out;
}

Result<Expression> glob(ast::BinaryOp op) {
  const std::string* pattern = string_literal_text(op.right);
  if (!pattern) return unsupported("GLOB with a pattern other than a string literal");
  std::optional<std::string> regex = glob_as_regex(*pattern);
  if (!regex) return unsupported("GLOB with an unclosed character class");
  ast::RegexpFunc r;
  r.this_ = std::move(op.left);
  r.pattern = make_string_literal(std::move(*regex));
  return Expression::make<K::RegexpLike>(std::move(r));
}

// SPLIT_PART(s, d, n) for a literal delimiter and a literal n other than 0:
// the n-th field (counted from the end for a negative n) by nested
// SUBSTRING_INDEX, and '' past the last field, where SUBSTRING_INDEX would
// give the last one.
Result<Expression> split_part(std::vector<Expression>& a) {
  const std::string* delimiter = string_literal_text(a[1]);
  const std::optional<std::int64_t> n = signed_integer_literal(a[2]);
  if (!delimiter || delimiter->empty() || !n || *n == 0)
    return unsupported("SPLIT_PART other than a literal field of a literal delimiter");
  const std::optional<std::vector<std::string_view>> delimiter_chars = characters(*delimiter);
  if (!delimiter_chars) return unsupported("SPLIT_PART with a delimiter that is not UTF-8 text");
  const std::int64_t reach = *n < 0 ? -*n : *n;
  // The fields of s: one more than the delimiters it holds.
  Expression removed =
      call("REPLACE", make_expression_list(Expression(a[0]), Expression(a[1]), make_empty_string_literal()));
  Expression delimiters =
      make_paren(make_binary<K::Sub>(char_length(Expression(a[0])), char_length(std::move(removed))));
  if (delimiter_chars->size() > 1) {
    ast::BinaryFunc div;
    div.this_ = std::move(delimiters);
    div.expression = make_number_literal(static_cast<std::int64_t>(delimiter_chars->size()));
    delimiters = Expression::make<K::IntDiv>(std::move(div));
  }
  Expression fields = make_binary<K::Add>(std::move(delimiters), make_number_literal(std::int64_t{1}));
  Expression inner = call("SUBSTRING_INDEX",
                          make_expression_list(std::move(a[0]), Expression(a[1]), make_number_literal(*n)));
  Expression field =
      call("SUBSTRING_INDEX", make_expression_list(std::move(inner), std::move(a[1]),
                                                   make_number_literal(std::int64_t{*n < 0 ? 1 : -1})));
  ast::Case c;
  c.whens.emplace_back(make_binary<K::Gte>(Expression(fields), make_number_literal(reach)), std::move(field));
  c.whens.emplace_back(make_binary<K::Lt>(std::move(fields), make_number_literal(reach)),
                       make_empty_string_literal());
  return Expression::make<K::Case>(std::move(c));
}

// TRANSLATE(s, from, to) of literal lists as nested REPLACE, one character
// at a time (a character of `from` past the end of `to` is removed). Only
// where no later character of `from` is written by an earlier replacement
// is that the simultaneous replacement TRANSLATE makes.
Result<Expression> translate(std::vector<Expression>& a) {
  const std::string* from_text = string_literal_text(a[1]);
  const std::string* to_text = string_literal_text(a[2]);
  if (!from_text || !to_text) return unsupported("TRANSLATE of character lists other than string literals");
  const auto from = characters(*from_text);
  const auto to = characters(*to_text);
  if (!from || !to) return unsupported("TRANSLATE of character lists that are not UTF-8 text");
  for (std::size_t i = 0; i < from->size(); ++i) {
    if (i >= to->size()) continue;
    for (std::size_t j = i + 1; j < from->size(); ++j) {
      if ((*to)[i] == (*from)[j])
        return unsupported("TRANSLATE whose replacements are translated again by a later character");
    }
  }
  Expression out = std::move(a[0]);
  for (std::size_t i = 0; i < from->size(); ++i) {
    bool repeated = false;
    for (std::size_t k = 0; k < i; ++k) repeated = repeated || (*from)[k] == (*from)[i];
    if (repeated) continue;  // the first of a repeated character decides
    Expression by = i < to->size() ? make_string_literal(std::string((*to)[i])) : make_empty_string_literal();
    out = call("REPLACE", make_expression_list(std::move(out), make_string_literal(std::string((*from)[i])),
                                               std::move(by)));
  }
  return out;
}

// The parts whose count every reader of DATE_PART means alike, with the
// MySQL call that gives it; ISO weeks are WEEK's mode 3 (Monday first,
// week 1 the one with the year's first Thursday).
struct PartCall {
  std::string_view part;  // the upper-cased part, as date_part_field names it
  std::string_view call;
};
constexpr PartCall kPartCalls[] = {
    {"DAY", "DAYOFMONTH"}, {"DAYOFYEAR", "DAYOFYEAR"}, {"HOUR", "HOUR"},    {"MINUTE", "MINUTE"},
    {"MONTH", "MONTH"},    {"QUARTER", "QUARTER"},     {"WEEKISO", "WEEK"}, {"YEAR", "YEAR"},
};

// The part's word upper-cased: its field's name (DAYOFYEAR), or the word of a
// part outside the field list (WEEKISO).
std::string field_word(const ast::DateTimeField& field) {
  if (const auto* custom = std::get_if<ast::DateTimeField::Custom>(&field.value)) return custom->_0;
  return ascii_upper(std::visit([](const auto& alt) { return alt.kName; }, field.value));
}

// DATE_PART('dow', d) counts Sunday 0, DATE_PART('isodow', d) Monday 1; the
// parts of kPartCalls are MySQL's calls of them. Any other part (a week or
// day of the week that the readers count each their own way, seconds with
// or without their fraction) is `Unsupported`, naming the call.
Result<Expression> date_part(Expression node) {
  auto& a = node.get<K::Function>().args;
  if (const std::string* unit = string_literal_text(a[0])) {
    const std::string lower = ascii_lower(*unit);
    if (lower == "dow")
      return make_paren(make_binary<K::Sub>(call("DAYOFWEEK", make_expression_list(std::move(a[1]))),
                                            make_number_literal(std::int64_t{1})));
    if (lower == "isodow")
      return make_paren(make_binary<K::Add>(call("WEEKDAY", make_expression_list(std::move(a[1]))),
                                            make_number_literal(std::int64_t{1})));
  }
  const std::optional<ast::DateTimeField> field = date_part_field(a[0]);
  if (!field) return unsupported("DATE_PART of a part that is no word");
  const std::string word = field_word(*field);
  for (const PartCall& row : kPartCalls) {
    if (row.part != word) continue;
    if (row.part == "WEEKISO")
      return call(row.call, make_expression_list(std::move(a[1]), make_number_literal(std::int64_t{3})));
    return call(row.call, make_expression_list(std::move(a[1])));
  }
  return unsupported("DATE_PART of " + word);
}

// Whether lo <= x <= hi.
Expression in_range(Expression x, std::int64_t lo, std::int64_t hi) {
  Expression low = make_binary<K::Gte>(Expression(x), make_number_literal(lo));
  return make_and(std::move(low), make_binary<K::Lte>(std::move(x), make_number_literal(hi)));
}

// MAKE_DATE(y, m, d) as the DATE its text y-m-d casts to, the year padded
// to four digits: NULL when a part is NULL, and NULL for a day the month
// lacks (MariaDB's cast gives NULL for 2023-02-29), where date arithmetic
// from MAKEDATE would roll over into the next month and STR_TO_DATE would
// give the invalid date itself. The parts are kept in range first: MariaDB
// takes a zero month or day as a date, and a year under 100 as two digits.
Expression make_date(Expression year, Expression month, Expression day) {
  Expression parts_in_range =
      make_and(make_and(in_range(Expression(year), 1, 9999), in_range(Expression(month), 1, 12)),
               in_range(Expression(day), 1, 31));
  Expression padded_year = call(
      "LPAD",
      make_expression_list(std::move(year), make_number_literal(std::int64_t{4}), make_string_literal("0")));
  Expression text =
      call("CONCAT", make_expression_list(std::move(padded_year), make_string_literal("-"), std::move(month),
                                          make_string_literal("-"), std::move(day)));
  ast::Case c;
  c.whens.emplace_back(std::move(parts_in_range),
                       mysql_family::plain_cast(std::move(text), ast::DataType{ast::DataType::Date{}}));
  return Expression::make<K::Case>(std::move(c));
}

// SQLite's JSON editors take a document alone (and give it back minified),
// where MySQL's need paths with values (JSON_REMOVE: paths); a path from
// the end ($[#-1]) MySQL reads otherwise.
Result<Expression> json_edit(Expression node, std::size_t least) {
  auto& f = node.get<K::Function>();
  if (f.args.size() < least)
    return unsupported(ascii_upper(f.name) + (least == 2 ? " without a path" : " without a path and value"));
  for (std::size_t i = 1; i < f.args.size(); i += least == 2 ? 1 : 2) {
    const std::string* path = string_literal_text(f.args[i]);
    if (path && path->find('#') != std::string::npos)
      return unsupported(ascii_upper(f.name) + " with a position counted from the end");
  }
  return node;
}

Result<Expression> function(Expression node) {
  auto& f = node.get<K::Function>();
  const UpperKey name(f.name);
  const std::string_view n = name.view();
  // DuckDB's split by a pattern gives a list, which MySQL has no type for.
  if (n == "REGEXP_SPLIT" || n == "STR_SPLIT_REGEX") return unsupported("REGEXP_SPLIT");
  if (n == "COUNT_IF" || n == "COUNTIF") return unsupported("COUNT_IF of other than one condition");
  if (n == "DATE" && f.args.empty()) return call("UTC_DATE", {});  // SQLite's today, in UTC
  // SQLite's time of day and timestamp, in UTC, as their texts: MySQL's TIME
  // and DATETIME take a value.
  if (n == "TIME" && f.args.empty())
    return call("DATE_FORMAT",
                make_expression_list(call("UTC_TIMESTAMP", {}), make_string_literal("%H:%i:%s")));
  if (n == "DATETIME" && f.args.empty())
    return call("DATE_FORMAT",
                make_expression_list(call("UTC_TIMESTAMP", {}), make_string_literal("%Y-%m-%d %H:%i:%s")));
  if (n == "JSON_INSERT" || n == "JSON_SET" || n == "JSON_REPLACE") return json_edit(std::move(node), 3);
  if (n == "JSON_REMOVE") return json_edit(std::move(node), 2);
  if (n == "STARTS_WITH" && f.args.size() == 2)
    return starts_with(std::move(f.args[0]), std::move(f.args[1]));
  if (n == "SPLIT_PART" && f.args.size() == 3) return split_part(f.args);
  if (n == "TRANSLATE" && f.args.size() == 3) return translate(f.args);
  if (n == "DATE_PART" && f.args.size() == 2) return date_part(std::move(node));
  // MAKE_DATE of one count: the date that many days from the epoch.
  if (n == "MAKE_DATE" && f.args.size() == 1) {
    ast::Cast epoch;
    epoch.this_ = make_string_literal("1970-01-01");
    epoch.to = ast::DataType(ast::DataType::Date{});
    return call("DATE_ADD", make_expression_list(Expression::make<K::Cast>(std::move(epoch)),
                                                 mysql_family::make_unit_interval(std::move(f.args[0]),
                                                                                  ast::IntervalUnit::Day)));
  }
  if (n == "MAKE_DATE" && f.args.size() == 3)
    return make_date(std::move(f.args[0]), std::move(f.args[1]), std::move(f.args[2]));
  return node;
}

// LISTAGG(x, sep ORDER BY ...) as GROUP_CONCAT(x ORDER BY ... SEPARATOR
// sep). Without a separator the readers differ (none, or a comma), so the
// call is reported.
Result<Expression> list_agg(ast::ListAggFunc agg) {
  if (agg.on_overflow || agg.max_length) return unsupported("LISTAGG ON OVERFLOW");
  if (!agg.separator) return unsupported("LISTAGG without a separator");
  if (agg.filter) return unsupported("LISTAGG with FILTER");
  ast::GroupConcatFunc g;
  g.this_ = std::move(agg.this_);
  g.separator = std::move(agg.separator);
  g.distinct = agg.distinct;
  if (agg.order_by && !agg.order_by->empty()) g.order_by = std::move(agg.order_by);
  return Expression::make<K::GroupConcat>(std::move(g));
}

// An array position as MySQL's path: $[n], and from the end $[last] or
// $[last-k] (-1 is the last element).
Expression position_path(std::int64_t n) {
  if (n >= 0) return make_string_literal("$[" + std::to_string(n) + "]");
  if (n == -1) return make_string_literal("$[last]");
  return make_string_literal("$[last-" + std::to_string(-n - 1) + "]");
}

// A name of letters, digits and underscores not starting with a digit: one
// key whichever way the readers take an arrow's text.
bool is_plain_key(std::string_view key) {
  if (key.empty() || (key[0] >= '0' && key[0] <= '9')) return false;
  for (char c : key) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  }
  return true;
}

// MariaDB's JSONPath finds no member whose quoted key starts with '-'
// ($."-x" is NULL there); a number key ('-1') is found by its place.
bool starts_with_minus(std::string_view key) { return !key.empty() && key[0] == '-'; }

constexpr std::string_view kMinusKey = "a JSON key starting with '-', which MariaDB's path finds nothing for";

// An element of a text-array path that PostgreSQL reads as a position when
// the value there is an array (counted from the end when negative), and as
// a key otherwise: an optional minus and digits.
std::optional<std::int64_t> position_key(std::string_view key) {
  const bool negative = !key.empty() && key[0] == '-';
  const std::string_view digits = key.substr(negative ? 1 : 0);
  if (digits.empty() || digits.size() > 18) return std::nullopt;
  std::int64_t n = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return negative ? -n : n;
}

Expression json_extract_call(Expression doc, std::string path) {
  return call("JSON_EXTRACT", make_expression_list(std::move(doc), make_string_literal(std::move(path))));
}

Expression json_type_is(Expression value, std::string_view type) {
  return make_binary<K::Eq>(call("JSON_TYPE", make_expression_list(std::move(value))),
                            make_string_literal(std::string(type)));
}

// The member `key` of the object at `parent` of `doc`, then `tail`, for a
// key MariaDB's JSONPath cannot name (a quoted key starting with '-' finds
// nothing there): the member's place among the object's keys, found by
// JSON_SEARCH (the key is a number: no LIKE character to escape), picks
// its value from the object's values, both in the object's order:
//   JSON_EXTRACT(JSON_EXTRACT(doc, 'parent.*'),
//                JSON_UNQUOTE(JSON_SEARCH(JSON_KEYS(doc, 'parent'), 'one', key)))
// NULL where the object has no such key, or where no object stands there.
Expression member_by_search(Expression doc, const std::string& parent, std::string_view key,
                            const std::string& tail) {
  Expression keys = call("JSON_KEYS", make_expression_list(Expression(doc), make_string_literal(parent)));
  Expression place = call("JSON_SEARCH", make_expression_list(std::move(keys), make_string_literal("one"),
                                                              make_string_literal(std::string(key))));
  Expression member = call(
      "JSON_EXTRACT", make_expression_list(json_extract_call(std::move(doc), parent + ".*"),
                                           call("JSON_UNQUOTE", make_expression_list(std::move(place)))));
  if (tail.empty()) return member;
  return json_extract_call(std::move(member), "$" + tail);
}

// The keys of a text-array path; '{}' has none (the whole document), where
// '{""}' is the one empty key.
std::optional<TextArrayPath> text_array_keys(const std::string& text) { return parse_text_array_path(text); }

// doc #> '{...}' and doc #>> '{...}' with MySQL's JSONPath. An element that
// is a number is a position of an array or a key of an object, as the value
// there is: JSON_TYPE chooses between the two paths (one number at most, so
// that the choice is made once); a negative number as a key is found by
// its place among the object's keys. #>> gives NULL for a JSON null, where
// JSON_UNQUOTE gives 'null'.
Result<Expression> text_array_path(Expression doc, const std::vector<std::string>& keys, bool scalar) {
  std::optional<std::size_t> at;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!position_key(keys[i])) {
      if (starts_with_minus(keys[i])) return unsupported(std::string(kMinusKey));
      continue;
    }
    if (at) {
      return unsupported(
          "a text-array JSON path with more than one number, each a position of an array or a key of an "
          "object");
    }
    at = i;
  }
  std::string parent = "$";
  for (std::size_t i = 0; i < (at ? *at : keys.size()); ++i) append_json_path_segment(parent, keys[i], false);
  Expression value;
  if (!at) {
    value = json_extract_call(std::move(doc), std::move(parent));
  } else {
    const std::int64_t n = *position_key(keys[*at]);
    std::string tail;
    for (std::size_t i = *at + 1; i < keys.size(); ++i) append_json_path_segment(tail, keys[i], false);
    std::string as_key = parent;
    append_json_path_segment(as_key, keys[*at], false);
    const std::string position = *string_literal_text(position_path(n));
    ast::Case choice;
    choice.whens.emplace_back(json_type_is(json_extract_call(Expression(doc), parent), "ARRAY"),
                              json_extract_call(Expression(doc), parent + position.substr(1) + tail));
    choice.else_ = n < 0 ? member_by_search(std::move(doc), parent, keys[*at], tail)
                         : json_extract_call(std::move(doc), as_key + tail);
    value = Expression::make<K::Case>(std::move(choice));
  }
  if (!scalar) return value;
  Expression type = call("JSON_TYPE", make_expression_list(Expression(value)));
  ast::Case text;
  text.whens.emplace_back(make_binary<K::Neq>(std::move(type), make_string_literal("NULL")),
                          call("JSON_UNQUOTE", make_expression_list(std::move(value))));
  return Expression::make<K::Case>(std::move(text));
}

// A JSON extraction whose path is a position, a plain key or a text array
// ({a,b,1}) with MySQL's JSONPath.
Result<Expression> json_extract(Expression node) {
  const bool scalar = node.is(K::JsonExtractScalar);
  auto& j = scalar ? node.get<K::JsonExtractScalar>() : node.get<K::JsonExtract>();
  if (j.hash_arrow_syntax) {
    const std::string* text = string_literal_text(j.path);
    if (!text) return node;
    const std::optional<TextArrayPath> keys = text_array_keys(*text);
    if (!keys) return node;
    // A NULL element makes the extraction NULL.
    if (keys->has_null) return Expression::unit(K::Null);
    return text_array_path(std::move(j.this_), keys->keys, scalar);
  }
  if (!j.arrow_syntax) return node;
  // A text starting with '$' is the path of the readers whose arrow takes
  // one (DuckDB, SQLite): it is kept.
  if (const std::string* key = string_literal_text(j.path); key && !key->starts_with('$')) {
    // A key of an arrow read elsewhere: MySQL's path names it from the root,
    // quoted where it is not a plain name ($."a-b").
    if (starts_with_minus(*key)) return unsupported(std::string(kMinusKey));
    std::string path = "$";
    if (is_plain_key(*key))
      path += "." + *key;
    else
      append_json_path_segment(path, *key, false);
    j.path = make_string_literal(std::move(path));
    return node;
  }
  const std::optional<std::int64_t> n = signed_integer_literal(j.path);
  if (!n) return node;
  j.path = position_path(*n);
  j.arrow_syntax = false;
  return node;
}

// doc #> '{a,b}' read as a path extraction of one text array: the same
// JSONPath as the arrow form. Keys known only at run time have no place in
// a path text.
Result<Expression> json_extract_path(Expression node) {
  auto& p = node.get<K::JsonExtractPath>();
  const std::string* text = p.paths.size() == 1 ? string_literal_text(p.paths.front()) : nullptr;
  const std::optional<TextArrayPath> keys = text ? text_array_keys(*text) : std::optional<TextArrayPath>{};
  if (!keys) return unsupported("a JSON path extraction whose path is not a literal text array");
  if (keys->has_null) return Expression::unit(K::Null);
  return text_array_path(std::move(p.this_), keys->keys, false);
}

// Calls of other readers that MySQL has by the same name with another
// meaning: DuckDB's FORMAT_BYTES (other units and wording), PostgreSQL's
// point (MySQL's is a geometry value).
constexpr std::string_view kOtherMeaning[] = {"FORMAT_BYTES", "POINT"};

bool is_number(const Expression& e) {
  if (signed_integer_literal(e)) return true;
  const auto* lit = e.get_if<K::Literal>();
  return lit && std::holds_alternative<ast::Literal::Number>(lit->value);
}

// The .NET date tokens and MySQL's codes for them, longest first.
struct NetToken {
  std::string_view token;
  std::string_view code;
};
constexpr NetToken kNetTokens[] = {
    {"yyyy", "%Y"}, {"yy", "%y"},  {"MMMM", "%M"}, {"MMM", "%b"}, {"MM", "%m"}, {"M", "%c"},
    {"dddd", "%W"}, {"ddd", "%a"}, {"dd", "%d"},   {"d", "%e"},   {"HH", "%H"}, {"H", "%k"},
    {"hh", "%h"},   {"h", "%l"},   {"mm", "%i"},   {"ss", "%s"},  {"tt", "%p"},
};

std::optional<std::string> net_date_codes(std::string_view pattern) {
  std::string out;
  bool any_token = false;
  for (std::size_t i = 0; i < pattern.size();) {
    bool matched = false;
    for (const NetToken& t : kNetTokens) {
      if (pattern.substr(i, t.token.size()) != t.token) continue;
      // A run longer than the token (yyyyy, ddddd) has another meaning.
      const std::size_t end = i + t.token.size();
      if (end < pattern.size() && pattern[end] == t.token[0]) continue;
      out += t.code;
      i = end;
      matched = any_token = true;
      break;
    }
    if (matched) continue;
    const char c = pattern[i];
    if (std::string_view("-/:., T").find(c) == std::string_view::npos) return std::nullopt;
    out += c;
    ++i;
  }
  if (!any_token) return std::nullopt;
  return out;
}

// The code point of the first character: MySQL's ORD of the text in
// UTF-32, whose first character is then one four-byte number (0 for '').
Expression code_point(Expression text) {
  ast::KindRecord<K::ConvertToCharset>::type cv;
  cv.this_ = std::move(text);
  cv.dest = make_identifier_expression("utf32");
  return call("ORD", make_expression_list(Expression::make<K::ConvertToCharset>(std::move(cv))));
}

// The character of a code point: MySQL's CHAR of the number in UTF-32
// (CHR and CHAR alone give the byte of a number under 256), as UTF-8 text;
// NULL for NULL, which CHAR skips ('').
Expression character_of(Expression code) {
  ast::IsNull known;
  known.this_ = Expression(code);
  known.not_ = true;
  ast::KindRecord<K::CharFunc>::type ch;
  ch.args.push_back(std::move(code));
  ch.charset = "utf32";
  ast::KindRecord<K::ConvertToCharset>::type cv;
  cv.this_ = Expression::make<K::CharFunc>(std::move(ch));
  cv.dest = make_identifier_expression("utf8mb4");
  ast::Case c;
  c.whens.emplace_back(Expression::make<K::IsNull>(std::move(known)),
                       Expression::make<K::ConvertToCharset>(std::move(cv)));
  return Expression::make<K::Case>(std::move(c));
}

// CONTAINS(s, part) as INSTR(s, part) > 0 over the bytes: INSTR follows
// the collation, which may ignore case and accents.
Expression contains(Expression text, Expression part) {
  Expression found =
      call("INSTR", make_expression_list(as_binary(std::move(text)), as_binary(std::move(part))));
  return make_paren(make_binary<K::Gt>(std::move(found), make_number_literal(std::int64_t{0})));
}

// Whether a select item is a ROW value (PostgreSQL's record, DuckDB's
// struct), which MySQL has only as an operand of a comparison.
bool is_row_value(const Expression& item) {
  const auto* alias = item.get_if<K::Alias>();
  const auto* f = (alias ? alias->this_ : item).get_if<K::Function>();
  return f && UpperKey(f->name).view() == "ROW";
}

}  // namespace

Result<Expression> rewrite_foreign_meaning_for_mysql(Expression node) {
  switch (node.kind()) {
    case K::Function: {
      auto& f = node.get<K::Function>();
      const UpperKey name(f.name);
      if (f.args.size() != 1) return node;
      // In parentheses: the value is not handed to the rules again.
      if (name.view() == "GREATEST" || name.view() == "LEAST") return make_paren(std::move(f.args[0]));
      if (name.view() == "ASCII") return code_point(std::move(f.args[0]));
      if (name.view() == "CHR") return character_of(std::move(f.args[0]));
      // DuckDB's ENCODE(text) and DECODE(bytes): text to its UTF-8 bytes and
      // back (MySQL's take a key and encrypt).
      if (name.view() == "ENCODE") return as_binary(std::move(f.args[0]));
      if (name.view() == "DECODE") {
        ast::KindRecord<K::ConvertToCharset>::type cv;
        cv.this_ = std::move(f.args[0]);
        cv.dest = make_identifier_expression("utf8mb4");
        return Expression::make<K::ConvertToCharset>(std::move(cv));
      }
      return node;
    }
    case K::Chr:
      return character_of(std::move(node.get<K::Chr>().this_));
    case K::Ascii:
      return code_point(std::move(node.get<K::Ascii>().this_));
    case K::Contains: {
      auto& b = node.get<K::Contains>();
      return contains(std::move(b.this_), std::move(b.expression));
    }
    case K::Log: {
      auto& l = node.get<K::Log>();
      if (l.base) return node;
      return call("LOG10", make_expression_list(std::move(l.this_)));
    }
    case K::Initcap:
      return unsupported("INITCAP");
    case K::Normalize:
      return unsupported("NORMALIZE");
    default:
      return node;
  }
}

Result<Expression> net_format_as_date_format(Expression node) {
  auto& a = node.get<K::Function>().args;
  if (a.size() != 2) return unsupported("FORMAT with a .NET pattern");
  const std::string* pattern = string_literal_text(a[1]);
  std::optional<std::string> codes;
  if (pattern) codes = net_date_codes(*pattern);
  if (!codes) return unsupported("FORMAT with a .NET pattern");
  return call("DATE_FORMAT", make_expression_list(std::move(a[0]), make_string_literal(std::move(*codes))));
}

Result<Expression> check_foreign_call_for_mysql(Expression node) {
  if (const auto* f = node.get_if<K::Function>()) {
    const UpperKey name(f->name);
    for (std::string_view other : kOtherMeaning) {
      if (name.view() == other)
        return unsupported("the function " + std::string(other) + " read in another dialect");
    }
    // MariaDB's ENCODE(text, password) and DECODE(bytes, password) encrypt;
    // the other readers' two-argument calls name a format or a character
    // set (PostgreSQL's 'hex' is written as HEX and UNHEX before this).
    if ((name.view() == "ENCODE" || name.view() == "DECODE") && f->args.size() == 2)
      return unsupported(std::string(name.view()) + " of a format or character set");
    // BIN of a text gives its bits in DuckDB; MySQL reads the text as a number.
    if (name.view() == "BIN" && f->args.size() == 1 && !is_number(f->args[0]))
      return unsupported("BIN of a value that may be text");
  }
  return node;
}

Result<Expression> rewrite_foreign_construct_for_mysql(Expression node) {
  switch (node.kind()) {
    case K::Select:
      // ClickHouse's filling of gaps in the order has no MySQL form.
      if (const auto& order = node.get<K::Select>().order_by) {
        for (const ast::Ordered& key : order->expressions) {
          if (key.with_fill) return unsupported("ORDER BY ... WITH FILL");
        }
      }
      // (An interval as a value is reported by the check of the finished
      // tree, which knows where MySQL takes one.)
      for (const Expression& e : node.get<K::Select>().expressions) {
        if (is_row_value(e)) return unsupported("ROW as a value");
      }
      return node;
    case K::Function:
      return function(std::move(node));
    case K::StartsWith: {
      auto& b = node.get<K::StartsWith>();
      return starts_with(std::move(b.this_), std::move(b.expression));
    }
    case K::EndsWith: {
      auto& b = node.get<K::EndsWith>();
      return ends_with(std::move(b.this_), std::move(b.expression));
    }
    case K::CountIf: {
      auto& agg = node.get<K::CountIf>();
      return count_if(std::move(agg.this_), agg.distinct, std::move(agg.filter));
    }
    case K::AggregateFunction: {
      auto& agg = node.get<K::AggregateFunction>();
      if (UpperKey(agg.name).view() != "COUNT_IF") return node;
      if (agg.args.size() != 1) return unsupported("COUNT_IF of other than one condition");
      return count_if(std::move(agg.args[0]), agg.distinct, std::move(agg.filter));
    }
    case K::Glob:
      return glob(std::move(node.get<K::Glob>()));
    case K::MakeDate: {
      auto& d = node.get<K::MakeDate>();
      return make_date(std::move(d.year), std::move(d.month), std::move(d.day));
    }
    case K::RegexpSplit:
      return unsupported("REGEXP_SPLIT");
    case K::CombinedAggFunc:
      return unsupported("an aggregate with a combinator (countIf(x, c), sumIf ...)");
    case K::ListAgg:
      return list_agg(std::move(node.get<K::ListAgg>()));
    case K::JsonExtract:
    case K::JsonExtractScalar:
      return json_extract(std::move(node));
    case K::JsonExtractPath:
      return json_extract_path(std::move(node));
    default:
      return node;
  }
}

}  // namespace tarnwick
