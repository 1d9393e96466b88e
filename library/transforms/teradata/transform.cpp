// The Teradata target's node rewrites: null handling as COALESCE, string
// search as INSTR, formatting as TO_CHAR, collection sizes as CARDINALITY,
// conditional counts as sums, safe casts as TRY_CAST, and a string cast to
// DATE or TIMESTAMP with a FORMAT as a string-to-date conversion whose
// format is written in %-codes.
#include <array>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/pass_row.h"
#include "transforms/postgres/aggregate_calls.h"
#include "transforms/spark/shapes.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using spark::CallRename;
using spark::CallRule;

// One row of the format table: a format element as the source spells it and the %-code that
// replaces it. Matching is by exact case, so a lower-case element such as yyyy is left as it
// stands.
struct FormatElement {
  std::string_view element;
  std::string_view code;
};

// Applied in this order: a longer element before its prefixes, and MI after
// MM so that a month never becomes a minute.
constexpr std::array<FormatElement, 21> kFormatElements = {{
    {"YYYY", "%Y"},   {"Y4", "%Y"},  {"YY", "%y"},   {"MMMM", "%B"}, {"MMM", "%b"},  {"MM", "%m"},
    {"M4", "%B"},     {"M3", "%b"},  {"EEEE", "%A"}, {"EEE", "%a"},  {"EE", "%a"},   {"E4", "%A"},
    {"E3", "%a"},     {"DDD", "%j"}, {"DD", "%d"},   {"D3", "%j"},   {"HH24", "%H"}, {"HH", "%H"},
    {"SSSSSS", "%f"}, {"SS", "%S"},  {"MI", "%M"},
}};

// Replaces each occurrence of `from` in one left-to-right scan. The search resumes after the
// matched text and the result goes to a separate string, so text just put in is not searched again
// in the same call. `from` must not be empty: the scan advances by its length and would otherwise
// never end.
std::string replace_all(std::string text, std::string_view from, std::string_view to) {
  std::string out;
  out.reserve(text.size());
  std::size_t pos = 0;
  while (true) {
    const std::size_t hit = text.find(from, pos);
    if (hit == std::string::npos) break;
    out.append(text, pos, hit - pos);
    out += to;
    pos = hit + from.size();
  }
  // The tail after the last match; with no match at all this copies the whole text.
  out.append(text, pos, std::string::npos);
  return out;
}

// Runs the table's rows one after another, each over the result of the one before, which is why
// their order matters. 'YYYY-MM-DD' becomes '%Y-MM-DD', then '%Y-%m-DD', then '%Y-%m-%d'.
// Characters that match no element, such as the dashes, are kept.
std::string percent_format(std::string format) {
  for (const FormatElement& e : kFormatElements) format = replace_all(std::move(format), e.element, e.code);
  return format;
}

// CAST(s AS DATE FORMAT 'YYYY-MM-DD') as a string-to-date conversion;
// TIMESTAMP targets as a string-to-time conversion.
Expression formatted_cast(Expression node) {
  auto& cast = node.get<K::Cast>();
  const std::string* format = cast.format ? string_literal_text(*cast.format) : nullptr;
  // Without a FORMAT, or with one that is not a string literal, there is no text to convert and
  // the cast goes back as it came.
  if (!format) return node;
  using T = ast::DataType;
  const bool date = std::holds_alternative<T::Date>(cast.to.value);
  const bool timestamp = std::holds_alternative<T::Timestamp>(cast.to.value);
  // A cast to some other type keeps its FORMAT untouched.
  if (!date && !timestamp) return node;
  // `format` points into the node, so the converted text is made as a string of its own before
  // parts of the cast are moved out.
  std::string converted = percent_format(*format);
  if (date) {
    ast::ThisFormatSafeRecord d;
    d.this_ = std::move(cast.this_);
    d.format = std::move(converted);
    return Expression::make<K::StrToDate>(std::move(d));
  }
  ast::StrToTime t;
  t.this_ = std::move(cast.this_);
  t.format = std::move(converted);
  return Expression::make<K::StrToTime>(std::move(t));
}

// The result refers into `call`, which has to stay alive while the reference is used. The node
// must be a K::Function.
ast::Function& fn(Expression& call) { return call.get<K::Function>(); }

Result<Expression> coalesce_call(Expression call) {
  auto& a = fn(call).args;
  // Just the two-argument form is a null replacement here; a call with another argument count is
  // returned unchanged.
  if (a.size() != 2) return call;
  return make_coalesce(std::move(a[0]), std::move(a[1]));
}

// Takes no notice of the call's arguments: NOW(6) gives the same node as NOW().
Result<Expression> now_call(Expression) { return spark::current_timestamp_node(); }

Result<Expression> length_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() != 1) return call;
  return make_length(std::move(a[0]));
}

Result<Expression> random_call(Expression) { return Expression::unit(K::Random); }

// INSTR(string, substring) from a call that names the substring first; a
// start position is kept in its place after them.
Result<Expression> substring_first_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() < 2) return call;
  std::swap(a[0], a[1]);
  // LOCATE('a', s, 3) becomes INSTR(s, 'a', 3); arguments past the third are dropped.
  if (a.size() > 3) a.resize(3);
  return make_named_function("INSTR", std::move(a));
}

// STRFTIME(format, value) as TO_CHAR(value, format).
Result<Expression> strftime_call(Expression call) {
  auto& a = fn(call).args;
  if (a.size() < 2) return call;
  std::vector<Expression> args;
  args.push_back(std::move(a[1]));
  args.push_back(std::move(a[0]));
  return make_named_function("TO_CHAR", std::move(args));
}

// Calls that change their name and need no handler. Rows stay in ascending key order, or the
// assertion below stops the build.
constexpr std::array<CallRename, 3> kRenames = {{
    {"ARRAY_LENGTH", "CARDINALITY", 1, 1},
    {"SIZE", "CARDINALITY", 1, 1},
    {"SUBSTR", "SUBSTRING"},
}};
static_assert(keys_ascending(kRenames));

// Calls whose arguments or node kind change, each with its handler. A new row goes in at its
// alphabetical place, as the assertion after the table demands.
constexpr std::array<CallRule, 12> kRules = {{
    {"CHARINDEX", substring_first_call},
    {"GETDATE", now_call},
    {"IFNULL", coalesce_call},
    {"ISNULL", coalesce_call},
    {"LEN", length_call},
    {"LENGTH", length_call},
    {"LOCATE", substring_first_call},
    {"NOW", now_call},
    {"NVL", coalesce_call},
    {"RAND", random_call},
    {"STRFTIME", strftime_call},
    {"STRPOS",
     [](Expression call) -> Result<Expression> {
       // STRPOS already names the searched string first, so its arguments keep their order, unlike
       // those of LOCATE and CHARINDEX.
       if (fn(call).args.size() < 2) return call;
       return spark::rename_call("INSTR", std::move(fn(call)));
     }},
}};
static_assert(keys_ascending(kRules));

// COUNT_IF read as a generic aggregate call instead of a K::CountIf node. The name is compared in
// upper case, so count_if matches too, and DISTINCT and FILTER are handed on to the sum. Other
// aggregates pass through.
Result<Expression> aggregate_call(Expression node) {
  auto& agg = node.get<K::AggregateFunction>();
  if (agg.args.empty() || UpperKey(agg.name).view() != "COUNT_IF") return node;
  Expression condition = std::move(agg.args[0]);
  return make_count_if_sum(std::move(condition), agg.distinct, std::move(agg.filter));
}

// Picks the rewrite by node kind. The same construct can arrive as a node of its own (K::IfNull,
// K::Nvl) or as a plain call by name, which the K::Function case looks up in the two tables.
Result<Expression> rewrite(Expression node) {
  switch (node.kind()) {
    case K::Cast:
      return formatted_cast(std::move(node));
    case K::SafeCast:
      return make_try_cast_node(std::move(node.get<K::SafeCast>()));
    case K::IfNull: {
      auto& n = node.get<K::IfNull>();
      return make_coalesce(std::move(n.this_), std::move(n.expression));
    }
    case K::Nvl: {
      auto& n = node.get<K::Nvl>();
      return make_coalesce(std::move(n.this_), std::move(n.expression));
    }
    case K::Coalesce:
      node.get<K::Coalesce>().original_name.reset();
      return node;
    case K::CountIf: {
      auto& c = node.get<K::CountIf>();
      return make_count_if_sum(std::move(c.this_), c.distinct, std::move(c.filter));
    }
    case K::Rand: {
      // Bounds count as much as a seed: just a RAND with none of the three becomes the bare Random
      // node.
      const auto& r = node.get<K::Rand>();
      // A seed has no place in RANDOM(): the writer reports it.
      if (r.lower || r.upper || r.seed) return node;
      return Expression::unit(K::Random);
    }
    case K::Function:
      return spark::rewrite_by_name(std::move(node), kRenames, kRules);
    case K::AggregateFunction:
      return aggregate_call(std::move(node));
    default:
      return node;
  }
}

}  // namespace

// Runs the rewrite for the Teradata target. `kinds` names the same kinds as the cases of
// `rewrite`, and the two should be changed together.
TW_PASS_ROW(teradata_calls_nodes){
    .name = "teradata_calls_nodes",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .write = DialectSet{DialectType::Teradata},
    .dialects = DialectSet{DialectType::Teradata},
    .node = node_only<rewrite>,
    .kinds = {K::Cast, K::SafeCast, K::IfNull, K::Nvl, K::Coalesce, K::CountIf, K::Rand, K::Function,
              K::AggregateFunction},
};

}  // namespace tarnwick
