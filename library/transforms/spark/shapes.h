// The rewrite shapes shared by the Databricks, Hive and Spark transforms:
// the nodes several of their rows build, the multi-step call rewrites that
// recur among them, and the node rewrites of both transform entries. Each
// takes its input by value and returns the replacement; none fails.
//
// Calls are matched by their name upper-cased with full Unicode rules
// (`UpperKey`); a rebuilt call is a plain call of the upper-case name. A
// plain rename keeps the DISTINCT flag of the call it renames: dropping it
// would change what an aggregate returns.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/shared/name_lookup.h"

namespace tarnwick::spark {

// ------------------------------------------------------------ small pieces
// The text of a string literal, or of a number literal; nullptr otherwise.
const std::string* string_text(const Expression& e);
const std::string* number_text(const Expression& e);
// The call `name`(args) with the input's DISTINCT flag (a plain rename).
Expression rename_call(std::string_view name, ast::Function call);

// ------------------------------------------------------------ intervals
// Whether an interval's amount is no literal (a column, an expression):
// INTERVAL n MONTH, INTERVAL (a + b) DAY.
bool run_time_interval(const ast::Interval& interval);
// Such an interval of one unit as a product the family reads, the amount
// times one unit: (n) * INTERVAL '1' MONTH (the family's interval literal
// holds a constant only). A week is seven days and a quarter three months;
// none for another interval or a unit below the second.
std::optional<Expression> interval_amount_product(ast::Interval interval);

// ------------------------------------------------------------ nodes
Expression current_timestamp_node();
Expression unseeded_rand();
Expression ceil_of(Expression e);

// ------------------------------------------------------------ call shapes
// ARRAY_JOIN(COLLECT_LIST(first), last) of at least one argument; arguments
// between are dropped. ARRAY_JOIN needs a separator, so a single argument
// is joined with `default_separator` (the default of the aggregate it
// replaces). `distinct` is carried to COLLECT_LIST. The join of an empty
// collection is '', so the call stands under `null_without_values`, as do
// the joins of `joined_collection` and `concat_ws_of_collected`.
Expression array_join_of_collected(std::vector<Expression> args, bool distinct,
                                   std::string_view default_separator);
// The values of an aggregate collected into an array in the order of
// `order_by`; COLLECT_LIST (with its DISTINCT) keeps none, so an
// ordered collection is sorted after it is made. Ordered by the value
// itself: ARRAY_SORT of the collection, REVERSE of that for DESC (the
// collection leaves NULL values out, so their place does not matter).
// Ordered by one other key, without DISTINCT: the values collected in
// structs of the key and the value, sorted and taken out again, ascending
// with NULL keys first or, reversed, descending with NULL keys last
// (structs sort field by field; ties, which the source leaves open, go by
// the value). Any other order, and a row limit, is reported as
// "`name` with ORDER BY" (or LIMIT) for `dialect`.
struct Collected {
  Expression value;
  std::vector<ast::Ordered> order_by;
  bool distinct = false;
  std::optional<Expression> filter;
  bool limited = false;
};
Result<Expression> sorted_collection(Collected c, std::string_view name, std::string_view dialect);
// ARRAY_JOIN of `sorted_collection`, with the separator, or the aggregate's
// default one when there is none.
Result<Expression> joined_collection(Collected c, std::optional<Expression> separator, std::string_view name,
                                     std::string_view dialect);
// The word of an interval unit (YEAR, ..., NANOSECOND).
std::string_view unit_word(ast::IntervalUnit unit);
// A moment with a time of day the text shows (the clock, a TIMESTAMP
// literal or a cast to TIMESTAMP or to Oracle's DATE), which a count of days moves by
// TIMESTAMPADD: DATE_ADD(x, n) gives a DATE.
bool shown_timestamp(const Expression& e);
// DuckDB's LIST(x) (NULLs kept, counted as one value under DISTINCT):
// each value collected inside a one-field struct, which is never NULL, and
// taken out again. An ORDER BY or a row limit is reported for `dialect`.
Result<Expression> null_keeping_list(ast::AggregateFunction& a, std::string_view dialect);
// The separator a string aggregate of this upper-cased name uses when it is
// given none: "" for LISTAGG, "," for the others.
std::string_view default_separator(std::string_view upper_name);
// A string aggregate for Hive, which has none: the values collected as
// text and joined by the separator, CONCAT_WS(separator,
// COLLECT_LIST(CAST(value AS STRING))). `args` holds the value first and
// the separator last (at least one argument; `default_separator` of the
// aggregate's upper-cased name when there is no separator).
Expression concat_ws_of_collected(std::string_view upper_name, std::vector<Expression> args, bool distinct);
// JSON_OBJECT('k', v, ...) as TO_JSON(NAMED_STRUCT('k', v, ...)), NULL
// values kept as null unless ABSENT ON NULL is asked; a key that is not a
// text literal, a repeated key or a JSON_OBJECT option is reported.
Result<Expression> json_object_as_struct_json(Expression node, std::string_view dialect);
// The distinct flag of a generic call.
inline bool call_distinct(const Expression& call) { return call.get<Kind::Function>().distinct; }
// NAMED_STRUCT('a', x, 'b', y) as STRUCT(x AS a, y AS b); a key that is not a
// string literal gives the NAMED_STRUCT call rebuilt; an odd count keeps it.
Expression pairs_to_struct(Expression call);
// STRPOS(s, sub) as LOCATE(sub, s) (two arguments; otherwise unchanged).
Expression strpos_as_locate(Expression call);
// CHARINDEX(sub, s[, start]) as LOCATE(sub, s[, start]) (at least two).
Expression charindex_as_locate(Expression call);
// REGEXP_SUBSTR(s, p, position, occurrence, parameters, group) as
// REGEXP_EXTRACT(s, p[, group]), the group given unless it is 1 (the
// family's REGEXP_EXTRACT defaults to group 1, REGEXP_SUBSTR gives the whole
// match, group 0):
// a position other than 1 reads from SUBSTRING(s, position); a literal
// occurrence n > 1, where `extract_all` (the target has REGEXP_EXTRACT_ALL
// and ELEMENT_AT), is CASE WHEN SIZE(all) >= n THEN ELEMENT_AT(all, n) END
// of all = REGEXP_EXTRACT_ALL(s, p, group) (no error past the last match
// under ANSI mode); the parameters 'c', 'i' (the literal pattern prefixed
// with (?i)) and 'e' (group 1 unless one is given); the group as the group
// index. Any other occurrence or parameter is reported as unsupported in
// `dialect`.
Result<Expression> regexp_substr_as_extract(Expression call, bool extract_all, std::string_view dialect);
// REGEXP_REPLACE(s, p, r, position, occurrence, flags) with its arguments
// from `kept` on dropped, for a target whose REGEXP_REPLACE takes `kept`
// arguments and replaces every match: the dropped ones must say just that
// (position 1, occurrence 0, no flags), or the call is reported as
// unsupported in `dialect`. At most `kept` arguments: unchanged.
Result<Expression> regexp_replace_trimmed(Expression call, std::size_t kept, std::string_view dialect);
// DATE_PART(part, value) as EXTRACT when the part names a field by a word,
// else the DATE_PART call rebuilt (two arguments; otherwise unchanged): the
// family's EXTRACT takes a word, its DATE_PART a text too.
Expression date_part_as_extract(Expression call);
// Whether `text` is one word of letters, digits and underscores.
bool is_unit_word(std::string_view text);

// ------------------------------------------------------------ node rewrites
// `Concat` as CONCAT(l, r); `IfNull` / `Nvl` as COALESCE; `Random` as an
// unseeded `Rand`; `Unnest` as `Explode` of its first operand. Any other
// node comes back as it is.
Expression rewrite_shared_node(Expression node);
// CREATE EXTERNAL TABLE a LIKE b as CREATE TABLE a LIKE b (Spark's and
// Databricks'); any other CREATE TABLE comes back as it is.
Expression like_without_external(Expression node);

// ------------------------------------------------------------ name tables
constexpr std::uint8_t kAnyCount = 255;

// A call that only changes its name, for argument counts from `least` to
// `most`.
struct CallRename {
  std::string_view key;
  std::string_view to;
  std::uint8_t least = 0;
  std::uint8_t most = kAnyCount;
};

// A call rebuilt by its own rule; the rule returns the call unchanged when
// its condition does not hold.
struct CallRule {
  std::string_view key;
  Result<Expression> (*rule)(Expression call);
};

// The call (a `Function` node) rewritten by the row its upper-cased name
// matches in `renames` or `rules`, or unchanged.
template <std::size_t R, std::size_t N>
Result<Expression> rewrite_by_name(Expression call, const std::array<CallRename, R>& renames,
                                   const std::array<CallRule, N>& rules) {
  ast::Function& f = call.get<Kind::Function>();
  const UpperKey name(f.name);
  if (const CallRename* r = find_keyed_row(renames, name.view())) {
    const std::size_t n = f.args.size();
    if (n < r->least || n > r->most) return call;
    return rename_call(r->to, std::move(f));
  }
  if (const CallRule* r = find_keyed_row(rules, name.view())) return r->rule(std::move(call));
  return call;
}

}  // namespace tarnwick::spark
