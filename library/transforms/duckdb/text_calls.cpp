// DuckDB call rules for strings, lists, structs, maps and JSON values.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/duckdb/call_rules.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/json_path_brackets.h"
#include "transforms/refusal.h"
#include "transforms/shared/substring_index.h"
#include "tree/build.h"
#include "unicode_case.h"

namespace tarnwick::duckdb_calls {

namespace {

using K = Kind;
using DT = ast::DataType;
using namespace duckdb_build;
using Whens = std::vector<std::tuple<Expression, Expression>>;

// Refers into the call, so a rule that may still return the call must make its checks before it
// moves an argument out.
std::vector<Expression>& args_of(Expression& call) { return call.get<K::Function>().args; }

// x -> path (x ->> path for the scalar form).
template <K Kind_>
Expression arrow(Expression x, Expression path) {
  // The record type is taken from JsonExtract for both kinds, so Kind_ must be a kind that carries
  // the same record, as JsonExtractScalar does here.
  ast::KindRecord<K::JsonExtract>::type r;
  r.this_ = std::move(x);
  r.path = std::move(path);
  r.arrow_syntax = true;
  return Expression::make<Kind_>(std::move(r));
}

// Builds the path `$` followed by one segment as nodes instead of text, which allows a segment
// whose key is an expression.
Expression root_path(Expression segment) {
  ast::JSONPath p;
  p.expressions.push_back(Expression::unit(K::JSONPathRoot));
  p.expressions.push_back(std::move(segment));
  return Expression::make<K::JSONPath>(std::move(p));
}

Expression path_key(Expression key) {
  ast::ThisRecord r;
  r.this_ = std::move(key);
  return Expression::make<K::JSONPathKey>(std::move(r));
}

// A path text with brackets turned into dotted keys, below the root.
std::string rooted_path(const std::string& text) {
  // After the bracket rewrite, a text starting with $ stays, one starting with [ gets a bare $ and
  // another gets "$.": `[0]` becomes `$[0]` and `a` becomes `$.a`.
  std::string p = rewrite_json_path_brackets(text);
  if (!p.empty() && p.front() == '$') return p;
  if (!p.empty() && p.front() == '[') return "$" + p;
  return "$." + p;
}

template <std::size_t N>
Result<Expression> exactly_one(Expression call, Expression (*build)(Expression)) {
  auto& a = args_of(call);
  if (a.size() != N) return call;
  return build(std::move(a[0]));
}

Result<Expression> len(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  return make_length(std::move(a[0]));
}

// SPACE(3) becomes REPEAT(' ', CAST(3 AS BIGINT)); the cast gives REPEAT the count type it takes.
Result<Expression> space(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  return duckdb_build::call("REPEAT", make_string_literal(" "), cast(std::move(a[0]), DT{DT::BigInt{}}));
}

// PostgreSQL's JSON_BUILD_OBJECT keeps NULL values, as JSON_OBJECT does,
// and takes keys of any type as their text, where DuckDB wants VARCHAR.
Result<Expression> json_build_object(Expression call) {
  auto& a = args_of(call);
  std::vector<Expression> args;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // Keys stand at the even positions. A string literal is text already and needs no cast: (1, x,
    // 'b', y) becomes (CAST(1 AS VARCHAR), x, 'b', y).
    const bool key = i % 2 == 0 && !string_text(a[i]);
    args.push_back(key ? cast(std::move(a[i]), DT{DT::VarChar{}}) : std::move(a[i]));
  }
  return make_named_function("JSON_OBJECT", std::move(args));
}

// LPAD and RPAD without a fill pad with spaces; DuckDB wants the fill.
template <const char* Name>
Result<Expression> pad(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  return duckdb_build::call(Name, std::move(a[0]), std::move(a[1]), make_string_literal(" "));
}
// The names are arrays at namespace scope because a string literal cannot be a template argument.
constexpr char kLpad[] = "LPAD";
constexpr char kRpad[] = "RPAD";

// A REPLACE without a replacement deletes the matches, which DuckDB's three-argument form spells
// as an empty string.
Result<Expression> replace(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  return duckdb_build::call("REPLACE", std::move(a[0]), std::move(a[1]), make_empty_string_literal());
}

// DuckDB's HEX writes capital digits, so LOWER is wrapped around it to give the lowercase digits
// of TO_HEX.
Result<Expression> to_hex(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  ast::UnaryFunc u;
  u.this_ = duckdb_build::call("HEX", std::move(a[0]));
  return Expression::make<K::Lower>(std::move(u));
}

Result<Expression> list(Expression call) {
  auto& f = call.get<K::Function>();
  // LIST over a query is not an aggregate of a column, so it stays.
  if (f.args.size() != 1 || f.args[0].is(K::Select)) return call;
  ast::Function out = make_function("ARRAY_AGG", std::move(f.args));
  // make_function receives only the name and the arguments, so DISTINCT has to be carried over by
  // hand; without this line LIST(DISTINCT x) would collect duplicates.
  out.distinct = f.distinct;
  return Expression::make<K::Function>(std::move(out));
}

Result<Expression> array(Expression call) {
  auto& a = args_of(call);
  bool query = false;
  // One query among the arguments is enough to select ARRAY(...), which collects the query's rows;
  // plain values become list_value(...). The test runs before the arguments are moved.
  for (const Expression& e : a) query = query || e.is(K::Select) || e.is(K::Subquery);
  return make_function_expression(query ? "ARRAY" : "list_value", std::move(a));
}

Result<Expression> range(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  // The start is written out: RANGE(5) becomes RANGE(0, 5), the values 0 to 4.
  return duckdb_build::call("RANGE", number(0), std::move(a[0]));
}

// The value of the last ROWCOUNT => v among the arguments.
std::optional<Expression> rowcount(const std::vector<Expression>& args) {
  std::optional<Expression> found;
  for (const Expression& e : args) {
    const auto* n = e.get_if<K::NamedArgument>();
    // The name is compared without regard to case. The value is copied, since the arguments are
    // const and the caller may still return them.
    if (n && unicode_upper(n->name.name) == "ROWCOUNT") found = n->value_;
  }
  return found;
}

Result<Expression> generator(Expression call) {
  auto value = rowcount(args_of(call));
  // Without a ROWCOUNT there is no length for the range, so the call stays.
  if (!value) return call;
  return duckdb_build::call("RANGE", std::move(*value));
}

Result<Expression> table(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  // TABLE(GENERATOR(ROWCOUNT => 5)) becomes RANGE(5) in one step. A generator without ROWCOUNT,
  // like another single argument, just loses the TABLE wrapper.
  if (const auto* inner = a[0].get_if<K::Function>(); inner && unicode_upper(inner->name) == "GENERATOR") {
    if (auto value = rowcount(inner->args)) return duckdb_build::call("RANGE", std::move(*value));
  }
  return std::move(a[0]);
}

// Recognises a map only where the expression is itself a cast to MAP; a column of a map type does
// not count.
bool is_map_cast(const Expression& e) {
  const auto* c = e.get_if<K::Cast>();
  return c && c->to.is<DT::Map>();
}

// GET(x, k) is resolved by the form of k: a string literal becomes a JSON path, a number a
// subscript, and another expression a JSON path with a computed key.
Result<Expression> get(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  Expression x = std::move(a[0]);
  Expression k = std::move(a[1]);
  if (const std::string* s = string_text(k))
    return arrow<K::JsonExtract>(std::move(x), make_string_literal("$." + *s));
  if (const std::string* t = number_text(k)) {
    char* end = nullptr;
    // strtoll reports overflow through errno and does not clear it on success, so an older error
    // would be taken for this one without the reset.
    errno = 0;
    long long i = std::strtoll(t->c_str(), &end, 10);
    if (errno != 0 || end == t->c_str() || *end != '\0') i = 0;
    // GET counts list elements from 0 and DuckDB's subscript from 1, so GET(x, 0) becomes x[1]. In
    // a map the number is a key and must not shift. The test against INT64_MAX keeps the increment
    // from overflowing.
    if (!is_map_cast(x) && i < INT64_MAX) ++i;
    ast::KindRecord<K::Subscript>::type s;
    s.this_ = std::move(x);
    s.index = number(i);
    return Expression::make<K::Subscript>(std::move(s));
  }
  return arrow<K::JsonExtract>(std::move(x), root_path(path_key(std::move(k))));
}

Result<Expression> list_value(Expression call) {
  ast::KindRecord<K::Array>::type r;
  r.expressions = std::move(args_of(call));
  return Expression::make<K::Array>(std::move(r));
}

// STRUCT_PACK names an unnamed field by its column; a field of another
// expression is named by DuckDB's text of it, so the call stays.
Result<Expression> struct_pack(Expression call) {
  // All fields are checked before the first one is moved; a field refused halfway through the
  // second loop would leave a call with emptied arguments.
  for (const Expression& e : args_of(call)) {
    if (!e.is(K::NamedArgument) && !e.is(K::Column)) return call;
  }
  ast::Struct s;
  for (Expression& e : args_of(call)) {
    if (auto* n = e.get_if<K::NamedArgument>()) {
      s.fields_.emplace_back(n->name.name, std::move(n->value_));
    } else {
      // The name is copied out first because the column node that holds it is moved into the field
      // next.
      std::string name = e.get<K::Column>().name.name;
      s.fields_.emplace_back(std::move(name), std::move(e));
    }
  }
  return Expression::make<K::Struct>(std::move(s));
}

// ARRAY_SORT(x, 'DESC') sorts descending: DuckDB's ARRAY_SORT takes the
// order and the NULL placement as its own arguments.
Result<Expression> array_sort(Expression call) {
  auto& a = args_of(call);
  if (a.empty()) return call;
  return make_function_expression("ARRAY_SORT", std::move(a));
}

Result<Expression> get_path(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  Expression path = std::move(a[1]);
  // `s` points into `path`, so the new text is complete before the assignment replaces the node. A
  // path that is not a literal is used as it is.
  if (const std::string* s = string_text(path)) path = make_string_literal(rooted_path(*s));
  return arrow<K::JsonExtract>(std::move(a[0]), std::move(path));
}

Result<Expression> from_hex(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  ast::KindRecord<K::Unhex>::type u;
  u.this_ = std::move(a[0]);
  return Expression::make<K::Unhex>(std::move(u));
}

Result<Expression> charindex(Expression call) {
  auto& a = args_of(call);
  // CHARINDEX takes the sought text first and STRPOS takes it second, so the arguments swap.
  if (a.size() == 2) return duckdb_build::call("STRPOS", std::move(a[1]), std::move(a[0]));
  if (a.size() != 3) return call;
  Whens start;
  // A start of 0 or below counts as 1, so that the substring and the sum below work with a real
  // position.
  start.emplace_back(make_binary<K::Lte>(a[2], number(0)), number(1));
  Expression p = searched_case(std::move(start), std::move(a[2]));
  Expression x =
      duckdb_build::call("STRPOS", make_substring(std::move(a[1]), p, std::nullopt), std::move(a[0]));
  Whens whens;
  whens.emplace_back(make_binary<K::Eq>(x, number(0)), number(0));
  // STRPOS counts from the start of the substring, so the offset p - 1 is added back, while 0 for
  // "not found" must stay 0. CHARINDEX('a', 'banana', 3) searches 'nana', finds 2 and returns 2 +
  // 3 - 1 = 4.
  return searched_case(std::move(whens),
                       make_binary<K::Sub>(make_binary<K::Add>(std::move(x), std::move(p)), number(1)));
}

Expression lambda(const char* parameter, Expression body) {
  ast::LambdaExpr l;
  l.parameters.push_back(make_identifier(parameter));
  l.body = std::move(body);
  return Expression::make<K::Lambda>(std::move(l));
}

// ------------------------------------------------------------ JSON

template <K Kind_, std::size_t Least, bool Exact>
Result<Expression> json_extract(Expression call) {
  auto& a = args_of(call);
  // With Exact the call must have just Least arguments; without it, Least is a lower bound. Least
  // has to be 2 or more, as the next line reads two arguments.
  if (Exact ? a.size() != Least : a.size() < Least) return call;
  return arrow<Kind_>(std::move(a[0]), std::move(a[1]));
}

Result<Expression> is_null_value(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  // JSON_TYPE answers the text 'NULL' for a JSON null but an SQL NULL for an SQL NULL, so the
  // comparison is true for the JSON null alone.
  return make_binary<K::Eq>(duckdb_build::call("JSON_TYPE", std::move(a[0])), make_string_literal("NULL"));
}

// Becomes CASE WHEN JSON_VALID(x) THEN CAST(x AS JSON) ELSE NULL END: the cast is reached for
// valid text, and malformed text gives NULL instead of an error.
Result<Expression> try_parse_json(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  Whens whens;
  whens.emplace_back(duckdb_build::call("JSON_VALID", a[0]), cast(std::move(a[0]), DT{DT::Json{}}));
  return searched_case(std::move(whens), Expression());
}

// ------------------------------------------------------------ regular expressions and text

Result<Expression> regexp_extract(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 3) return call;
  const std::string* g = number_text(a[2]);
  // Group 0 is the whole match, which DuckDB returns without a group argument, so a literal 0 can
  // be dropped. Another group stays in the call.
  if (!g || *g != "0") return call;
  return duckdb_build::call("REGEXP_EXTRACT", std::move(a[0]), std::move(a[1]));
}

Result<Expression> regexp_extract_all(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 3) return call;
  const std::string* g = number_text(a[2]);
  if (g && *g == "0") return duckdb_build::call("REGEXP_EXTRACT_ALL", std::move(a[0]), std::move(a[1]));
  return make_function_expression("REGEXP_EXTRACT_ALL", std::move(a));
}

// REGEXP_REPLACE(s, p[, r[, position[, occurrence[, flags]]]]). DuckDB
// replaces the first match, or every match with the flag g, from the start
// of the text: a position other than 1 and an occurrence other than 0 or 1
// have no counterpart and are refused.
Result<Expression> regexp_replace(Expression call) {
  auto& a = args_of(call);
  if (a.size() == 2)
    return duckdb_build::call("REGEXP_REPLACE", std::move(a[0]), std::move(a[1]),
                              make_empty_string_literal());
  // Three arguments already have DuckDB's form and pass through.
  if (a.size() < 4) return call;
  const std::string* position = number_text(a[3]);
  // A fourth argument that is not a number is DuckDB's own options text.
  if (!position && a.size() == 4) return call;
  // A position that is an expression is refused as well, since its value cannot be known here.
  if (!position || *position != "1")
    return refuse("REGEXP_REPLACE with a start position other than 1", "duckdb");
  // With a position but no occurrence the default is every match, hence the flag g.
  if (a.size() == 4)
    return duckdb_build::call("REGEXP_REPLACE", std::move(a[0]), std::move(a[1]), std::move(a[2]),
                              make_string_literal("g"));
  const std::string* occurrence = number_text(a[4]);
  if (!occurrence || (*occurrence != "0" && *occurrence != "1"))
    return refuse("REGEXP_REPLACE of one occurrence other than the first", "duckdb");
  std::string flags;
  if (a.size() >= 6) {
    const std::string* given = string_text(a[5]);
    if (!given) return refuse("REGEXP_REPLACE with flags that are not a literal", "duckdb");
    flags = *given;
  }
  // Occurrence 0 means every match, so g is added unless the flags hold it: 'i' becomes 'ig'. With
  // occurrence 1 the flags stay as given.
  if (*occurrence == "0" && flags.find('g') == std::string::npos) flags += 'g';
  return duckdb_build::call("REGEXP_REPLACE", std::move(a[0]), std::move(a[1]), std::move(a[2]),
                            make_string_literal(std::move(flags)));
}

// Builds CASE WHEN distance IS NULL OR max IS NULL THEN NULL ELSE LEAST(distance, max) END.
// DuckDB's LEAST skips NULLs, so without the test a NULL text would return max. For 'kitten' and
// 'sitting' the distance is 3, and a max of 2 returns 2.
Expression levenshtein_capped(Expression a, Expression b, Expression m) {
  Expression l = duckdb_build::call("LEVENSHTEIN", std::move(a), std::move(b));
  Whens whens;
  whens.emplace_back(make_or(is_null(l), is_null(m)), Expression());
  ast::VarArgFunc least;
  least.expressions.push_back(std::move(l));
  least.expressions.push_back(std::move(m));
  return searched_case(std::move(whens), Expression::make<K::Least>(std::move(least)));
}

// EDIT_DISTANCE(a, b, max) caps the distance at max, as EDITDISTANCE does.
Result<Expression> edit_distance(Expression call) {
  auto& a = args_of(call);
  if (a.size() < 2) return call;
  if (a.size() == 2) return duckdb_build::call("LEVENSHTEIN", std::move(a[0]), std::move(a[1]));
  if (a.size() > 3) return call;
  return levenshtein_capped(std::move(a[0]), std::move(a[1]), std::move(a[2]));
}

Result<Expression> editdistance(Expression call) {
  auto& a = args_of(call);
  if (a.size() == 3) return levenshtein_capped(std::move(a[0]), std::move(a[1]), std::move(a[2]));
  // Other argument counts change the name only.
  return make_function_expression("LEVENSHTEIN", std::move(a));
}

Result<Expression> base64_encode(Expression call) {
  auto& a = args_of(call);
  if (a.empty()) return call;
  if (a.size() == 1) return duckdb_build::call("TO_BASE64", std::move(a[0]));
  const std::string* n = number_text(a[1]);
  const std::string width = n ? *n : "76";
  Expression nl = duckdb_build::call("CHR", number(10));
  // The line width goes into the pattern: each run of that many characters is replaced by itself
  // plus a newline, and g repeats this along the text. A shorter last run does not match and gets
  // no newline.
  Expression each =
      duckdb_build::call("REGEXP_REPLACE", duckdb_build::call("TO_BASE64", std::move(a[0])),
                         make_string_literal("(.{" + width + "})"),
                         make_binary<K::Concat>(make_string_literal("\\1"), nl), make_string_literal("g"));
  // When the length is a multiple of the width, the last full line also ends in a newline, and
  // RTRIM takes it off: at width 4, 'YWJjZGVm' becomes two lines of four with nothing after the
  // second.
  return duckdb_build::call("RTRIM", std::move(each), std::move(nl));
}

// BASE64_DECODE_*(x, alphabet): the alphabet's two last letters and its
// padding (default '+', '/', '=') mapped to the standard ones in one
// TRANSLATE, so a letter made by one mapping is not mapped again.
template <bool String>
Result<Expression> base64_decode(Expression call) {
  auto& a = args_of(call);
  if (a.empty()) return call;
  Expression x = std::move(a[0]);
  if (a.size() >= 2) {
    const std::string* alphabet = string_text(a[1]);
    if (!alphabet || alphabet->size() > 3)
      return refuse("BASE64_DECODE with an alphabet that is not a literal of up to three characters",
                    "duckdb");
    // Starting from the standard characters lets a shorter alphabet override just the first ones:
    // '-_' gives "-_=".
    std::string from = "+/=";
    for (std::size_t i = 0; i < alphabet->size(); ++i) {
      // The length limit and the loop count bytes. A character outside ASCII takes several, and
      // each byte would be mapped as a character of its own.
      if (static_cast<unsigned char>((*alphabet)[i]) >= 0x80)
        return refuse("BASE64_DECODE with an alphabet outside ASCII", "duckdb");
      from[i] = (*alphabet)[i];
    }
    // One character cannot map to two targets. The check covers the defaults too: the alphabet '/'
    // gives "//=" and is refused.
    if (from[0] == from[1] || from[0] == from[2] || from[1] == from[2])
      return refuse("BASE64_DECODE with an alphabet that repeats a character", "duckdb");
    // With the standard alphabet the TRANSLATE would change nothing, so it is left out.
    if (from != "+/=")
      x = duckdb_build::call("TRANSLATE", std::move(x), make_string_literal(from),
                             make_string_literal("+/="));
  }
  Expression b = duckdb_build::call("FROM_BASE64", std::move(x));
  // FROM_BASE64 yields a BLOB; the string form needs DECODE to turn it into text.
  if (String) return duckdb_build::call("DECODE", std::move(b));
  return b;
}

// DuckDB's LEAST and GREATEST skip NULL arguments by themselves, so the IGNORE_NULLS forms need no
// extra test.
template <K Kind_>
Result<Expression> extreme(Expression call) {
  ast::VarArgFunc r;
  r.expressions = std::move(args_of(call));
  return Expression::make<Kind_>(std::move(r));
}

// Positive x gives (x - 1) % 32768 and other values ABS(x) % 32768: 1 gives 0, 32768 gives 32767,
// 32769 gives 0 again, and -5 gives 5.
Result<Expression> bitmap_bit_position(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  Whens whens;
  whens.emplace_back(make_binary<K::Gt>(a[0], number(0)), make_binary<K::Sub>(a[0], number(1)));
  ast::UnaryFunc abs;
  abs.this_ = std::move(a[0]);
  // The parentheses keep the modulo applied to the whole CASE.
  return make_binary<K::Mod>(paren(searched_case(std::move(whens), Expression::make<K::Abs>(std::move(abs)))),
                             number(32768));
}

// ------------------------------------------------------------ arrays, objects and conversions

Result<Expression> approx_distinct(Expression call) {
  auto& a = args_of(call);
  if (a.size() < 2) return call;
  // Only the first argument is kept, as APPROX_COUNT_DISTINCT takes just the value to count. A
  // call with one argument is returned unchanged above.
  return duckdb_build::call("APPROX_COUNT_DISTINCT", std::move(a[0]));
}

Result<Expression> generate_series(Expression call) {
  auto& a = args_of(call);
  // DuckDB's series count integers and times only.
  for (const Expression& e : a) {
    // A negative number is a Neg around its literal, so the sign is looked through; otherwise -0.5
    // would pass the test.
    const Expression& x = e.is(Kind::Neg) ? e.get<Kind::Neg>().this_ : e;
    const std::string* n = number_text(x);
    // The number is judged by its spelling: a point or an exponent marks it as decimal, so 0.5 and
    // 1e3 are both refused.
    if (n && n->find_first_of(".eE") != std::string::npos)
      return refuse("GENERATE_SERIES of decimal numbers", "duckdb");
  }
  if (a.size() != 1) return call;
  // A single argument is the end of the series, and the start is written out as 0.
  return duckdb_build::call("GENERATE_SERIES", number(0), std::move(a[0]));
}

// Text that is not a number gives NULL through TRY_CAST. Calls with a format or precision have
// more arguments and stay as they are.
Result<Expression> try_to_double(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  return try_cast(std::move(a[0]), DT{DT::Double{}});
}

Result<Expression> array_compact(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  // Drops the NULL elements by LIST_FILTER with a lambda that keeps each _u that is not NULL.
  return duckdb_build::call("LIST_FILTER", std::move(a[0]), lambda("_u", negate(is_null(make_column("_u")))));
}

Result<Expression> array_unique_agg(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  ast::AggFunc agg;
  // LIST collects NULLs too, so a FILTER removes them. The filter is built before the argument is
  // moved into the aggregate, because both need it.
  agg.filter = negate(is_null(a[0]));
  agg.this_ = std::move(a[0]);
  agg.distinct = true;
  agg.name = "LIST";
  return Expression::make<K::ArrayAgg>(std::move(agg));
}

// ON and OFF are compared in capitals by a CASE ahead of the cast, so 'on' gives true and 'Off'
// false. Other input goes to TRY_CAST, which gives NULL where it cannot convert.
Result<Expression> try_to_boolean(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 1) return call;
  ast::UnaryFunc up;
  up.this_ = cast(a[0], DT{DT::Text{}});
  Expression u = Expression::make<K::Upper>(std::move(up));
  Whens whens;
  whens.emplace_back(make_binary<K::Eq>(u, make_string_literal("ON")), make_boolean(true));
  whens.emplace_back(make_binary<K::Eq>(std::move(u), make_string_literal("OFF")), make_boolean(false));
  return searched_case(std::move(whens), try_cast(std::move(a[0]), DT{DT::Boolean{}}));
}

// Looks at the written cast only, so a binary column without a cast is not recognised. The type
// may come as a binary kind of its own or as a custom type spelled BLOB, compared with case.
bool is_binary_cast(const Expression& e) {
  const auto* c = e.get_if<K::Cast>();
  if (!c) return false;
  if (c->to.is<DT::Binary>() || c->to.is<DT::VarBinary>() || c->to.is<DT::Blob>()) return true;
  const auto* custom = c->to.get_if<DT::Custom>();
  return custom && custom->name == "BLOB";
}

template <K Shift>
Result<Expression> bitshift(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  // A binary value is shifted as a bit string and cast back to BLOB, so the result keeps the type
  // of the input.
  if (is_binary_cast(a[0]))
    return cast(make_binary<Shift>(cast(std::move(a[0]), DT{DT::Custom{"BIT"}}), std::move(a[1])),
                DT{DT::Custom{"BLOB"}});
  // The cast to a 128-bit integer gives a left shift room: 1 shifted by 40 does not fit in 32
  // bits.
  return make_binary<Shift>(cast(std::move(a[0]), DT{DT::Int128{}}), std::move(a[1]));
}

Result<Expression> object_construct(Expression call) {
  auto& a = args_of(call);
  if (a.empty()) return duckdb_build::call("STRUCT_PACK");
  ast::Struct s;
  // Arguments are read as key and value pairs; the bound i + 1 keeps the value's index inside the
  // list.
  for (std::size_t i = 0; i + 1 < a.size(); i += 2) {
    std::optional<std::string> name;
    // The key text is copied into the field name. A key that is not a literal leaves the field
    // without a name.
    if (const std::string* k = string_text(a[i])) name = *k;
    s.fields_.emplace_back(std::move(name), std::move(a[i + 1]));
  }
  return Expression::make<K::Struct>(std::move(s));
}

// {}, STRUCT_PACK() and OBJECT_CONSTRUCT(): an object with no field.
bool is_empty_struct(const Expression& e) {
  if (const auto* f = e.get_if<K::Function>()) {
    if (!f->args.empty()) return false;
    const std::string n = unicode_upper(f->name);
    return n == "STRUCT_PACK" || n == "OBJECT_CONSTRUCT";
  }
  if (const auto* s = e.get_if<K::Struct>()) return s->fields_.empty();
  // Braces with no key in them can be parsed as a map node, so that form is tested as well; a map
  // written in another syntax does not count.
  if (const auto* m = e.get_if<K::MapFunc>()) return m->curly_brace_syntax && m->keys.empty();
  return false;
}

Result<Expression> object_insert(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 3) return call;
  const std::string* key = string_text(a[1]);
  ast::NamedArgument p;
  p.name = make_identifier(key ? *key : "key");
  p.value_ = std::move(a[2]);
  // The pair is written with :=, the form in which STRUCT_PACK and STRUCT_INSERT name a field.
  p.separator = ast::NamedArgSeparator::ColonEq;
  Expression pair = Expression::make<K::NamedArgument>(std::move(p));
  // An empty object offers no struct to insert into, so the result is built from the new field
  // alone: OBJECT_INSERT({}, 'a', 1) becomes STRUCT_PACK(a := 1).
  if (is_empty_struct(a[0])) return duckdb_build::call("STRUCT_PACK", std::move(pair));
  return duckdb_build::call("STRUCT_INSERT", std::move(a[0]), std::move(pair));
}

// The struct of one position of ARRAYS_ZIP: fields $1, $2 ... holding `value(k)`.
template <class F>
Expression position_struct(std::size_t n, F value) {
  ast::Struct s;
  for (std::size_t k = 0; k < n; ++k) {
    std::string name(1, '$');
    name += std::to_string(k + 1);
    s.fields_.emplace_back(std::move(name), value(k));
  }
  return Expression::make<K::Struct>(std::move(s));
}

// Builds a CASE: NULL if any array is NULL, one row of NULL fields if all are empty, and otherwise
// a LIST_TRANSFORM over the positions of the longest array. The arguments are copied throughout
// and none is moved, since each appears in several tests and in the body.
Result<Expression> arrays_zip(Expression call) {
  auto& a = args_of(call);
  if (a.empty()) return call;
  const std::size_t n = a.size();
  std::optional<Expression> any_null, all_empty;
  for (const Expression& e : a) {
    Expression null_test = is_null(e);
    Expression empty_test = make_length_is_zero(e);
    any_null = any_null ? make_or(std::move(*any_null), std::move(null_test)) : std::move(null_test);
    all_empty = all_empty ? make_and(std::move(*all_empty), std::move(empty_test)) : std::move(empty_test);
  }
  ast::KindRecord<K::Array>::type empty_row;
  empty_row.expressions.push_back(position_struct(n, [](std::size_t) { return Expression(); }));
  Expression longest;
  if (n == 1) {
    longest = make_length_call(a[0]);
  } else {
    // GREATEST skips NULLs, so a NULL length is tested for separately and makes the result NULL. A
    // single array, handled above, needs neither.
    std::optional<Expression> length_null;
    ast::VarArgFunc greatest;
    for (const Expression& e : a) {
      Expression test = is_null(make_length_call(e));
      length_null = length_null ? make_or(std::move(*length_null), std::move(test)) : std::move(test);
      greatest.expressions.push_back(make_length_call(e));
    }
    Whens whens;
    whens.emplace_back(std::move(*length_null), Expression());
    longest = searched_case(std::move(whens), Expression::make<K::Greatest>(std::move(greatest)));
  }
  // Each field reads COALESCE(array, [])[__i + 1]: RANGE counts from 0 and list positions start at
  // 1. Reading past the end gives NULL, which pads the shorter arrays: [1, 2] and [3] give the
  // rows (1, 3) and (2, NULL).
  Expression body = position_struct(n, [&a](std::size_t k) {
    ast::VarArgFunc c;
    c.expressions.push_back(a[k]);
    c.expressions.push_back(Expression::make<K::Array>(ast::KindRecord<K::Array>::type{}));
    ast::KindRecord<K::Subscript>::type s;
    s.this_ = Expression::make<K::Coalesce>(std::move(c));
    s.index = make_binary<K::Add>(make_column("__i"), number(1));
    return Expression::make<K::Subscript>(std::move(s));
  });
  Whens whens;
  // The NULL test comes first, so that a NULL array among empty ones gives NULL and not the row of
  // NULL fields.
  whens.emplace_back(std::move(*any_null), Expression());
  whens.emplace_back(std::move(*all_empty), Expression::make<K::Array>(std::move(empty_row)));
  Expression zipped =
      duckdb_build::call("LIST_TRANSFORM", duckdb_build::call("RANGE", number(0), std::move(longest)),
                         lambda("__i", std::move(body)));
  return searched_case(std::move(whens), std::move(zipped));
}

Result<Expression> strtok(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 3) return call;
  // These are references into the arguments, not copies; a[2] may be moved only after the last use
  // of `n`.
  const Expression& s = a[0];
  const Expression& d = a[1];
  const Expression& n = a[2];
  auto empty = [] { return make_empty_string_literal(); };
  Whens cls;
  // An empty delimiter would make the class [], which is no valid pattern, so an empty pattern
  // takes its place.
  cls.emplace_back(make_binary<K::Eq>(d, empty()), empty());
  // Puts a backslash before characters with a meaning in a pattern, so that ], ^ or - in the
  // delimiter stands for itself inside the brackets: '.-' becomes [\.\-]. The replacement is an
  // escaped backslash followed by the matched character.
  Expression escaped =
      duckdb_build::call("REGEXP_REPLACE", d, make_string_literal("([\\[\\]^.\\-*+?(){}|$\\\\])"),
                         make_string_literal("\\\\\\1"), make_string_literal("g"));
  Expression klass = searched_case(
      std::move(cls),
      make_dpipe(make_dpipe(make_string_literal("["), std::move(escaped)), make_string_literal("]")));
  Expression parts = duckdb_build::call("REGEXP_SPLIT_TO_ARRAY", s, std::move(klass));
  // Dropping the empty parts makes a run of delimiters count as one, and ignores those at the
  // ends: in 'a..b' split at '.', part 2 is 'b'.
  Expression l = duckdb_build::call("LIST_FILTER", std::move(parts),
                                    lambda("x", negate(make_binary<K::Eq>(make_column("x"), empty()))));
  // The order of the branches matters. With an empty delimiter, an empty text gives NULL, part 1
  // is the whole text and other parts are NULL; the third test relies on the two before it. A
  // negative n is caught because a DuckDB subscript would count it from the end.
  Whens whens;
  whens.emplace_back(make_and(make_binary<K::Eq>(d, empty()), make_binary<K::Eq>(s, empty())), Expression());
  whens.emplace_back(make_and(make_binary<K::Eq>(d, empty()), make_binary<K::Eq>(n, number(1))), s);
  whens.emplace_back(make_binary<K::Eq>(d, empty()), Expression());
  whens.emplace_back(make_binary<K::Lt>(n, number(0)), Expression());
  whens.emplace_back(make_or(make_or(is_null(s), is_null(d)), is_null(n)), Expression());
  ast::KindRecord<K::Subscript>::type sub;
  sub.this_ = std::move(l);
  sub.index = std::move(a[2]);
  return searched_case(std::move(whens), Expression::make<K::Subscript>(std::move(sub)));
}

// An empty object, bare or in CAST({} AS MAP(...)), as MAP(): DuckDB reads
// neither {} nor STRUCT_PACK() as an empty map.
Expression empty_struct_to_map(Expression e) {
  if (is_empty_struct(e)) return duckdb_build::call("MAP");
  auto* c = e.get_if<K::Cast>();
  if (!c || !c->to.is<DT::Map>()) return e;
  const auto* s = c->this_.get_if<K::Struct>();
  // Only the operand is replaced; the cast stays around MAP() and keeps the key and value types.
  if (s && s->fields_.empty()) c->this_ = duckdb_build::call("MAP");
  return e;
}

Result<Expression> map_cat(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  // Both maps appear several times in the result, so they are held as const values and copied at
  // each use.
  const Expression m1 = empty_struct_to_map(std::move(a[0]));
  const Expression m2 = empty_struct_to_map(std::move(a[1]));
  // The keys of both maps, each once; the lambda below looks every key up again.
  Expression keys = duckdb_build::call("LIST_DISTINCT",
                                       duckdb_build::call("LIST_CONCAT", duckdb_build::call("MAP_KEYS", m1),
                                                          duckdb_build::call("MAP_KEYS", m2)));
  auto at = [](const Expression& m) {
    ast::KindRecord<K::Subscript>::type s;
    s.this_ = m;
    s.index = make_column("__k");
    return Expression::make<K::Subscript>(std::move(s));
  };
  ast::VarArgFunc value;
  // The second map is asked first, so its value wins for a shared key, and a key it lacks falls
  // through to the first: {a: 1, b: 2} and {b: 3} give {a: 1, b: 3}.
  value.expressions.push_back(at(m2));
  value.expressions.push_back(at(m1));
  auto named = [](const char* name, Expression v) {
    ast::NamedArgument n;
    n.name = make_identifier(name);
    n.value_ = std::move(v);
    n.separator = ast::NamedArgSeparator::ColonEq;
    return Expression::make<K::NamedArgument>(std::move(n));
  };
  // MAP_FROM_ENTRIES reads a list of key and value structs, so each key becomes one such struct.
  Expression entry = duckdb_build::call("STRUCT_PACK", named("key", make_column("__k")),
                                        named("value", Expression::make<K::Coalesce>(std::move(value))));
  Expression entries = duckdb_build::call("LIST_TRANSFORM", std::move(keys), lambda("__k", std::move(entry)));
  ast::KindRecord<K::Dot>::type dot;
  dot.this_ = make_column("__x");
  dot.field = make_identifier("value");
  // Entries whose value is NULL after the lookup are dropped, so a key whose values are all NULL
  // does not reach the result.
  Expression kept =
      duckdb_build::call("LIST_FILTER", std::move(entries),
                         lambda("__x", negate(is_null(Expression::make<K::Dot>(std::move(dot))))));
  Whens whens;
  // One NULL map makes the whole result NULL.
  whens.emplace_back(make_or(is_null(m1), is_null(m2)), Expression());
  return searched_case(std::move(whens), duckdb_build::call("MAP_FROM_ENTRIES", std::move(kept)));
}

Result<Expression> substring_index(Expression call) {
  if (args_of(call).size() != 3) return call;
  return substring_index_as_fields(std::move(args_of(call)), "duckdb");
}

// ENCODE(bytes, 'hex') gives lowercase hexadecimal digits; DuckDB's
// ENCODE takes one argument (text to its UTF-8 bytes). A second argument
// of another format (base64 wraps its lines, escape doubles backslashes)
// or a key (an encryption of MariaDB's) has no DuckDB form.
Result<Expression> encode_with_format(Expression call) {
  auto& a = args_of(call);
  if (a.size() != 2) return call;
  const std::string* format = string_text(a[1]);
  // The format name is compared without regard to case, so 'HEX' is accepted too. A format that is
  // not a literal is refused with the others.
  if (format && unicode_lower(*format) == "hex") {
    ast::UnaryFunc lower;
    lower.this_ = duckdb_build::call("HEX", std::move(a[0]));
    return Expression::make<K::Lower>(std::move(lower));
  }
  return refuse("ENCODE with a second argument other than 'hex'", "duckdb");
}

// TRANSFORM(list, x -> f) of Spark and Hive is LIST_TRANSFORM; a lambda
// with an index parameter counts from 0 there and from 1 in DuckDB.
Result<Expression> transform_list(Expression call) {
  auto& a = args_of(call);
  // Without a lambda as second argument this is not the list function, and the call stays.
  if (a.size() != 2 || !a[1].is(K::Lambda)) return call;
  if (a[1].get<K::Lambda>().parameters.size() != 1)
    return refuse("TRANSFORM with an index parameter", "duckdb");
  return duckdb_build::call("LIST_TRANSFORM", std::move(a[0]), std::move(a[1]));
}

// Several names may share one rule, as the TRY_TO_ number forms do, and template rules appear once
// per variant, with the name or node kind fixed in the row. A new rule must have the same
// signature: a call by value in, a Result out.
constexpr RuleRow kText[] = {
    {"TRANSFORM", transform_list},
    {"MAP_CAT", map_cat},
    {"ARRAYS_ZIP", arrays_zip},
    {"STRTOK", strtok},
    {"LEN", len},
    {"SPACE", space},
    {"LPAD", pad<kLpad>},
    {"RPAD", pad<kRpad>},
    {"REPLACE", replace},
    {"TO_HEX", to_hex},
    {"LIST", list},
    {"ARRAY", array},
    {"RANGE", range},
    {"GET", get},
    {"TABLE", table},
    {"GENERATOR", generator},
    {"LIST_VALUE", list_value},
    {"STRUCT_PACK", struct_pack},
    {"ARRAY_SORT", array_sort},
    {"GET_PATH", get_path},
    {"FROM_HEX", from_hex},
    {"CHARINDEX", charindex},
    {"SUBSTRING_INDEX", substring_index},
    {"JSON_BUILD_OBJECT", json_build_object},
    {"JSON_EXTRACT", json_extract<K::JsonExtract, 2, true>},
    {"JSON_EXTRACT_PATH", json_extract<K::JsonExtract, 2, false>},
    {"JSON_EXTRACT_PATH_TEXT", json_extract<K::JsonExtractScalar, 2, false>},
    {"JSON_EXTRACT_STRING", json_extract<K::JsonExtractScalar, 2, true>},
    {"IS_NULL_VALUE", is_null_value},
    {"TRY_PARSE_JSON", try_parse_json},
    {"REGEXP_EXTRACT", regexp_extract},
    {"REGEXP_EXTRACT_ALL", regexp_extract_all},
    {"REGEXP_REPLACE", regexp_replace},
    {"EDIT_DISTANCE", edit_distance},
    {"EDITDISTANCE", editdistance},
    {"BASE64_ENCODE", base64_encode},
    {"ENCODE", encode_with_format},
    {"BASE64_DECODE_STRING", base64_decode<true>},
    {"BASE64_DECODE_BINARY", base64_decode<false>},
    {"LEAST_IGNORE_NULLS", extreme<K::Least>},
    {"GREATEST_IGNORE_NULLS", extreme<K::Greatest>},
    {"BITMAP_BIT_POSITION", bitmap_bit_position},
    {"APPROX_DISTINCT", approx_distinct},
    {"GENERATE_SERIES", generate_series},
    {"TRY_TO_DOUBLE", try_to_double},
    {"TRY_TO_NUMBER", try_to_double},
    {"TRY_TO_NUMERIC", try_to_double},
    {"TRY_TO_DECIMAL", try_to_double},
    {"ARRAY_COMPACT", array_compact},
    {"ARRAY_UNIQUE_AGG", array_unique_agg},
    {"TRY_TO_BOOLEAN", try_to_boolean},
    {"BITSHIFTLEFT", bitshift<K::BitwiseLeftShift>},
    {"BITSHIFTRIGHT", bitshift<K::BitwiseRightShift>},
    {"OBJECT_CONSTRUCT", object_construct},
    {"OBJECT_INSERT", object_insert},
};

}  // namespace

std::span<const RuleRow> text_rules() { return kText; }

}  // namespace tarnwick::duckdb_calls
