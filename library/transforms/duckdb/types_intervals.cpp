// DuckDB's spelling of data types (binary, floating-point and JSON types,
// type names kept as text by the parser) and of interval literals whose
// whole value is one text such as '5 days'.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/common/interval_unit.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "interval_text.h"
#include "text.h"
#include "transforms/duckdb/duckdb_rewrites.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "unicode_case.h"

namespace tarnwick {

namespace {

using DT = ast::DataType;

// Matching is exact, so the caller must pass an upper-cased name. An empty result means the name
// isn't listed here, and map_duckdb_data_type then leaves the custom type as written.
std::optional<DT> custom_type(std::string_view upper) {
  if (upper == "INT1") return DT{DT::TinyInt{}};
  if (upper == "INT16") return DT{DT::SmallInt{}};
  if (upper == "INT4" || upper == "INT32") return DT{DT::Int{}};
  // INT1, INT4 and INT8 count bytes, while INT16, INT32, INT64 and INT128 count bits. INT8 is
  // therefore the 64-bit type, unlike UINT8 further down, which is 8 bits wide.
  if (upper == "INT8" || upper == "INT64") return DT{DT::BigInt{}};
  if (upper == "INT128" || upper == "HUGEINT") return DT{DT::Int128{}};
  if (upper == "LOGICAL") return DT{DT::Boolean{}};
  if (upper == "BPCHAR" || upper == "CHAR VARYING" || upper == "CHARACTER VARYING") return DT{DT::Text{}};
  // This stays a custom type under a new name. REAL matches neither name list, so mapping the
  // result again changes nothing.
  if (upper == "FLOAT4") return DT{DT::Custom{"REAL"}};
  // With precision 38 and scale 5, 33 digits are left before the decimal point.
  if (upper == "DECFLOAT") {
    DT::Decimal d;
    d.precision = 38;
    d.scale = 5;
    return DT{d};
  }
  if (upper == "TIMESTAMPTZ" || upper == "TIMESTAMPLTZ" || upper == "TIMESTAMP_TZ" ||
      upper == "TIMESTAMP_LTZ")
    return DT{DT::Timestamp{std::nullopt, true}};
  if (upper == "TIMESTAMPNTZ" || upper == "TIMESTAMP_NTZ" || upper == "TIMESTAMP_US")
    return DT{DT::Timestamp{std::nullopt, false}};
  return std::nullopt;
}

// The units of a span from its first to its last, in the order the fields
// of its text give them; empty for a span of other units.
std::vector<std::string_view> span_unit_words(const ast::IntervalSpan& span) {
  using U = ast::IntervalUnit;
  // The order runs from coarse to fine and the loop below depends on it: HOUR to SECOND yields
  // hour, minute, second. A span that runs backwards, such as DAY to YEAR, never meets its end
  // after its start and yields an empty list.
  constexpr std::pair<U, std::string_view> kOrder[] = {
      {U::Year, "year"},
      {U::Month, "month"},
      {U::Day, "day"},
      {U::Hour, "hour"},
      {U::Minute, "minute"},
      {U::Second, "second"},
      {U::Microsecond, "microsecond"},
  };
  std::vector<std::string_view> words;
  bool inside = false;
  for (const auto& [unit, word] : kOrder) {
    // The start is tested before the end, so a span whose two ends are the same unit returns that
    // single word.
    if (unit == span.this_) inside = true;
    if (inside) words.push_back(word);
    if (inside && unit == span.expression) return words;
  }
  return {};
}

// INTERVAL '1:30' HOUR TO MINUTE (MySQL's HOUR_MINUTE) as the text DuckDB
// reads, '1 hour 30 minute': one whole number per unit of the span, a sign
// in front applying to them all. Nothing for a text of another shape.
std::optional<Expression> span_as_parts(const ast::Interval& i, const ast::IntervalSpan& span) {
  const auto* literal = i.this_ ? i.this_->get_if<Kind::Literal>() : nullptr;
  const auto* text = literal ? std::get_if<ast::Literal::String>(&literal->value) : nullptr;
  if (!text) return std::nullopt;
  const std::optional<IntervalTextFields> split = split_interval_text(text->_0, " :-.");
  if (!split) return std::nullopt;
  const std::vector<std::string_view>& fields = split->fields;
  const std::string_view sign = split->negative ? "-" : "";
  const std::vector<std::string_view> words = span_unit_words(span);
  // Both counts must agree, because fields and words are paired by index. Two fields against HOUR
  // TO SECOND, which has three words, give nothing rather than a guess at which unit is absent.
  if (words.empty() || words.size() != fields.size()) return std::nullopt;
  std::string parts;
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (k) parts += ' ';
    // DuckDB applies a sign only to the number it precedes, so it is repeated for each part: a
    // negative 1:30 becomes '-1 hour -30 minute'. With a single sign the minutes would be added
    // back.
    parts += sign;
    parts += fields[k];
    parts += ' ';
    parts += words[k];
  }
  // The unit stays unset because the text now names its own units.
  ast::Interval out;
  out.this_ = make_string_literal(std::move(parts));
  return Expression::make<Kind::Interval>(std::move(out));
}

// Anything that isn't an interval is taken to be a data type, so a kind added to the pass row
// below needs its own branch here first.
Result<Expression> rewrite_type_or_interval(Expression node) {
  if (const auto* i = node.get_if<Kind::Interval>()) {
    // DuckDB reads no unit span (HOUR TO MINUTE) after an interval's text:
    // a text of one whole number per unit is written as its parts.
    if (const auto* span = i->unit ? i->unit->get_if<ast::IntervalUnitSpec::Span>() : nullptr) {
      if (std::optional<Expression> parts = span_as_parts(*i, span->_0)) return std::move(*parts);
      // A span that can't be split into parts ends in an error, so no span syntax that DuckDB
      // can't read is passed on.
      return refuse("INTERVAL with a unit span", "duckdb");
    }
    return normalize_duckdb_interval(std::move(node));
  }
  return map_duckdb_data_type(std::move(node));
}

struct UnitWord {
  std::string_view word;
  ast::IntervalUnit unit;
};

using U = ast::IntervalUnit;
// Words are upper case to match the folded input. M means minute, and month needs at least MON.
// The longest entries have 12 letters, which is also the length limit in
// normalize_duckdb_interval; a longer word would need that limit raised.
constexpr UnitWord kUnitWords[] = {
    {"Y", U::Year},
    {"YEAR", U::Year},
    {"YEARS", U::Year},
    {"Q", U::Quarter},
    {"QUARTER", U::Quarter},
    {"QUARTERS", U::Quarter},
    {"MON", U::Month},
    {"MONS", U::Month},
    {"MONTH", U::Month},
    {"MONTHS", U::Month},
    {"W", U::Week},
    {"WEEK", U::Week},
    {"WEEKS", U::Week},
    {"D", U::Day},
    {"DAY", U::Day},
    {"DAYS", U::Day},
    {"H", U::Hour},
    {"HR", U::Hour},
    {"HRS", U::Hour},
    {"HOUR", U::Hour},
    {"HOURS", U::Hour},
    {"M", U::Minute},
    {"MIN", U::Minute},
    {"MINS", U::Minute},
    {"MINUTE", U::Minute},
    {"MINUTES", U::Minute},
    {"S", U::Second},
    {"SEC", U::Second},
    {"SECS", U::Second},
    {"SECOND", U::Second},
    {"SECONDS", U::Second},
    {"MS", U::Millisecond},
    {"MILLISECOND", U::Millisecond},
    {"MILLISECONDS", U::Millisecond},
    {"US", U::Microsecond},
    {"MICROSECOND", U::Microsecond},
    {"MICROSECONDS", U::Microsecond},
};

// The unsigned integer types by their names in other dialects.
std::optional<DT> unsigned_integer_type_for_name(std::string_view upper) {
  if (upper == "UINT8" || upper == "UTINYINT") return DT{DT::UInt8{}};
  if (upper == "UINT16" || upper == "USMALLINT") return DT{DT::UInt16{}};
  if (upper == "UINT32" || upper == "UINTEGER") return DT{DT::UInt32{}};
  if (upper == "UINT64" || upper == "UBIGINT") return DT{DT::UInt64{}};
  if (upper == "UINT128" || upper == "UHUGEINT") return DT{DT::UInt128{}};
  return std::nullopt;
}

bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The result is a view into the caller's text and must not outlive it. Text made only of blanks
// gives an empty view.
std::string_view trim(std::string_view s) {
  while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
  return s;
}

}  // namespace

Expression map_duckdb_data_type(Expression node) {
  auto& type = node.get<Kind::DataType>();
  if (auto* f = type.get_if<DT::Float>()) {
    f->real_spelling = true;
  } else if (auto* b = type.get_if<DT::Binary>()) {
    // The length is copied out before the assignment to type, which destroys the record that b
    // points into.
    DT::VarBinary v;
    v.length = b->length;
    type = DT{v};
  } else if (type.is<DT::Blob>()) {
    type = DT{DT::VarBinary{}};
  } else if (type.is<DT::JsonB>()) {
    type = DT{DT::Json{}};
  } else if (auto* c = type.get_if<DT::Custom>()) {
    const std::string upper = unicode_upper(c->name);
    // The two name lists share no entry, so their order doesn't affect the result.
    if (auto tag = unsigned_integer_type_for_name(upper)) {
      type = std::move(*tag);
    } else if (auto mapped = custom_type(upper)) {
      type = std::move(*mapped);
    }
  }
  return node;
}

Expression normalize_duckdb_interval(Expression node) {
  auto& r = node.get<Kind::Interval>();
  if (r.unit) {
    // The parser reads '5 days' as the value '5' and the plural unit DAYS:
    // DuckDB's spelling is the singular.
    if (auto* simple = r.unit->get_if<ast::IntervalUnitSpec::Simple>()) simple->use_plural = false;
    return node;
  }
  if (!r.this_) return node;
  // The views taken below point into this literal, so node must stay in place until the new value
  // has been copied out.
  const std::string* text = duckdb_build::string_text(*r.this_);
  if (!text) return node;
  const std::string_view s = trim(*text);
  std::size_t n = 0;
  if (n < s.size() && s[n] == '-') ++n;
  const std::size_t digits_from = n;
  while (n < s.size() && s[n] >= '0' && s[n] <= '9') ++n;
  if (n < s.size() && s[n] == '.') {
    std::size_t m = n + 1;
    while (m < s.size() && s[m] >= '0' && s[m] <= '9') ++m;
    // The point counts only when a digit follows it. '1.5 hours' gives the number 1.5, while in
    // '5. days' the scan stops after 5 and the leftover point fails the letter check, so the node
    // is kept.
    if (m > n + 1) n = m;
  }
  // No digit was read before any point, as in '-days' or '.5 days', so the interval is kept as
  // written.
  if (n == 0 || n == digits_from) return node;
  // Trimming again makes '5days' and '5   days' equivalent.
  const std::string_view rest = trim(s.substr(n));
  if (rest.empty() || rest.size() > 12) return node;
  // One non-letter is enough to keep the text whole, so a compound value such as '5 days 3 hours'
  // is never cut down to its first part.
  for (char c : rest) {
    if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))) return node;
  }
  const std::string upper = ascii_upper(rest);
  for (const UnitWord& w : kUnitWords) {
    if (w.word != upper) continue;
    // '-1.5 hours' becomes the value '-1.5' with the unit Hour. The number keeps its spelling and
    // is copied into a string of its own, so the new node doesn't depend on the old one.
    return duckdb_build::interval(make_string_literal(std::string(s.substr(0, n))), w.unit);
  }
  return node;
}

// The kinds listed here are exactly the two that rewrite_type_or_interval can handle, and both
// must change together.
TW_PASS_ROW(duckdb_types_and_intervals){
    .name = "duckdb_types_and_intervals",
    .stage = Stage::DialectNodes,
    .after = {"duckdb_arrow_operands",
              "the per-node rows of duckdb share one walk on kinds of their own; the trace names them in "
              "this order"},
    .action = Action::Node,
    .write = DialectSet{DialectType::DuckDB},
    .dialects = DialectSet{DialectType::DuckDB},
    .node = node_only<rewrite_type_or_interval>,
    .kinds = {Kind::DataType, Kind::Interval},
};

}  // namespace tarnwick
