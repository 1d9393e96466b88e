// DuckDB calls for PostgreSQL, which has other names or no call
// for them:
//
// - arg_max(x, y) / arg_min(x, y) (max_by, min_by): the x of the row with
//   the greatest (least) y, over the rows where neither is NULL, as the
//   first element of ARRAY_AGG(x ORDER BY y) over those rows; arg_max_null
//   and arg_min_null over the rows where y is not NULL (x may be), and
//   arg_max_nulls_last and arg_min_nulls_last over every row, a NULL y
//   ordered last. The form with a count of values is left to the report
//   that follows.
// - time_bucket(width, t): date_bin from DuckDB's origin of widths in days
//   and smaller units, 2000-01-03 (a Monday); a DATE stays a DATE. A width
//   of months or years (DuckDB counts those from 2000-01-01, date_bin
//   cannot) and the forms with an origin, offset or zone are reported.
// - to_base64(b) and from_base64(s): ENCODE's base64 text without its line
//   breaks, of a literal or a cast to bytes; DECODE(s, 'base64').
// - to_days(n), to_hours(n), to_quarters(n), to_decades(n), ... build an
//   interval of n units: INTERVAL, n times a unit of several (a quarter is
//   3 months, a decade 10 years).
// - make_timestamp(n), make_timestamp_ms(n), make_timestamptz(n): the
//   timestamp n microseconds (milliseconds) from the epoch, the epoch plus
//   n times one unit; PostgreSQL's MAKE_TIMESTAMP takes the six parts only.
// - timezone(t), timezone_hour(t), timezone_minute(t): the offset of t's
//   zone (DuckDB reads a timestamp as one of the session's zone), EXTRACT
//   of the value as a TIMESTAMPTZ, a BIGINT as DuckDB gives.
// - isfinite(x) of a number (PostgreSQL's takes dates and timestamps only):
//   the text of x is none of PostgreSQL's infinities or NaN, which holds for
//   the dates and timestamps too; isinf(x), which PostgreSQL lacks, the
//   text is one of the infinities.
// - bit_count(n) of an integer literal or of a cast to an integer type:
//   BIT_COUNT of n as a BIT of the type's width (DuckDB counts the bits of
//   a negative n in its two's complement). Of a column the width is chosen
//   by its PG_TYPEOF on the engine (16, 32 or 64 bits); any other operand,
//   whose type is not known, is reported.
// - IF(c, a, b) whose condition is not a truth value (IF(id, 1, 10)): the
//   condition cast to BOOLEAN, as DuckDB reads it.
// - array_cat() and list_concat() of no list: NULL, as DuckDB gives.
// - row(...) selected as a value is DuckDB's STRUCT of unnamed fields,
//   which PostgreSQL's record is not (its text is '(a,b)'): reported. In a
//   comparison the two agree and it stays.
// - second(d): PostgreSQL's EXTRACT(SECOND) of a date fails where DuckDB's
//   SECOND gives 0; a date the tree shows as one is read as a timestamp. (A
//   DATE column cannot be told from a TIMESTAMP one, whose call holds.)
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/categories.h"
#include "normalization/helpers.h"
#include "normalization/route_rules.h"
#include "normalization/routing.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/duckdb/integer_width.h"
#include "transforms/interval_text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/predicate_kinds.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;
using Unit = ast::IntervalUnit;

Expression cast_to(Expression e, DT type) {
  ast::Cast c;
  c.this_ = std::move(e);
  c.to = std::move(type);
  return make_cast_node(std::move(c));
}

Expression not_null(Expression e) {
  ast::IsNull n;
  n.this_ = std::move(e);
  n.not_ = true;
  return Expression::make<K::IsNull>(std::move(n));
}

// Which rows an extreme-row aggregate picks from: arg_max and its aliases
// the rows where neither operand is NULL, the _null forms those where the
// ordering value is not (the picked value may be NULL), the _nulls_last
// forms every row, a NULL ordering value after every other.
enum class ExtremeRows : std::uint8_t { BothKnown, OrderKnown, NullsLast };

struct ExtremeRow {
  int direction = 0;  // 0 for a call that is none of them, 1 the greatest, -1 the least
  ExtremeRows rows = ExtremeRows::BothKnown;
};

ExtremeRow extreme_row_kind(std::string_view name) {
  struct Named {
    std::string_view name;
    ExtremeRow row;
  };
  static constexpr Named kNames[] = {
      {"arg_max", {1, ExtremeRows::BothKnown}},
      {"argmax", {1, ExtremeRows::BothKnown}},
      {"max_by", {1, ExtremeRows::BothKnown}},
      {"arg_min", {-1, ExtremeRows::BothKnown}},
      {"argmin", {-1, ExtremeRows::BothKnown}},
      {"min_by", {-1, ExtremeRows::BothKnown}},
      {"arg_max_null", {1, ExtremeRows::OrderKnown}},
      {"arg_min_null", {-1, ExtremeRows::OrderKnown}},
      {"arg_max_nulls_last", {1, ExtremeRows::NullsLast}},
      {"arg_min_nulls_last", {-1, ExtremeRows::NullsLast}},
  };
  for (const Named& n : kNames) {
    if (word_equal(name, n.name)) return n.row;
  }
  return {};
}

Expression extreme_row(ExtremeRow kind, Expression x, Expression y, std::optional<Expression> filter) {
  std::optional<Expression> rows;
  if (kind.rows == ExtremeRows::BothKnown) rows = make_and(not_null(Expression(x)), not_null(Expression(y)));
  if (kind.rows == ExtremeRows::OrderKnown) rows = not_null(Expression(y));
  if (filter) rows = rows ? make_and(std::move(*filter), std::move(*rows)) : std::move(*filter);
  ast::AggFunc agg;
  agg.this_ = std::move(x);
  agg.filter = std::move(rows);
  ast::Ordered by;
  by.this_ = std::move(y);
  by.desc = kind.direction > 0;
  // DuckDB sorts NULLs last either way, where PostgreSQL's descending
  // order puts them first.
  if (kind.rows == ExtremeRows::NullsLast || by.desc) by.nulls_first = false;
  agg.order_by.push_back(std::move(by));
  ast::Subscript first;
  first.this_ = make_paren(Expression::make<K::ArrayAgg>(std::move(agg)));
  first.index = make_number_literal(std::int64_t{1});
  return Expression::make<K::Subscript>(std::move(first));
}

// to_base64(b): the base64 text of b's bytes in one line, where
// PostgreSQL's ENCODE breaks it every 76 characters. DuckDB reads a string
// literal as a BLOB by its characters (a backslash starts an escape, a
// character beyond ASCII is refused): such a literal of ASCII characters is
// the bytes of its text; a cast to a binary type is bytes already. Any other
// operand's type is not known and the call is left to the report.
std::optional<Expression> base64_text(ast::Function& f) {
  if (f.args.size() != 1) return std::nullopt;
  Expression& x = f.args.front();
  Expression bytes;
  if (const std::string* text = plain_string_text(x)) {
    for (unsigned char ch : *text) {
      if (ch == '\\' || ch >= 0x80) return std::nullopt;
    }
    bytes =
        make_named_function("CONVERT_TO", make_expression_list(std::move(x), make_string_literal("UTF8")));
  } else if (const auto* cast = x.get_if<K::Cast>();
             cast && (cast->to.is<DT::Blob>() || cast->to.is<DT::VarBinary>())) {
    bytes = std::move(x);
  } else {
    return std::nullopt;
  }
  Expression lines =
      make_named_function("ENCODE", make_expression_list(std::move(bytes), make_string_literal("base64")));
  Expression newline =
      make_named_function("CHR", make_expression_list(make_number_literal(std::int64_t{10})));
  return make_named_function(
      "TRANSLATE", make_expression_list(std::move(lines), std::move(newline), make_string_literal("")));
}

bool months_or_more(Unit u) { return u == Unit::Year || u == Unit::Quarter || u == Unit::Month; }

Result<Expression> time_bucket(Expression node, const NormalizationContext& c) {
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() != 2)
    return refuse(std::move(node), c, "TIME_BUCKET with an origin, offset or time zone");
  if (f.args[0].is(K::Interval)) {
    const std::optional<std::vector<IntervalPart>> parts = interval_parts(f.args[0]);
    if (!parts) return refuse(std::move(node), c, "TIME_BUCKET with this width");
    for (const IntervalPart& p : *parts) {
      if (months_or_more(p.unit)) return refuse(std::move(node), c, "TIME_BUCKET of months or years");
    }
  }
  const bool date = temporal_operand(f.args[1]) == TemporalOperand::Date;
  Expression origin = cast_to(make_string_literal(std::string("2000-01-03 00:00:00")),
                              DT{DT::Timestamp{std::nullopt, false}});
  Expression bin =
      make_named_function("DATE_BIN", {std::move(f.args[0]), std::move(f.args[1]), std::move(origin)});
  if (date) return cast_to(std::move(bin), DT{DT::Date{}});
  return bin;
}

struct Builder {
  std::string_view name;
  std::string_view step;  // one unit as interval text
};

constexpr std::array kBuilders = {
    Builder{"TO_CENTURIES", "100 year"},
    Builder{"TO_DAYS", "1 day"},
    Builder{"TO_DECADES", "10 year"},
    Builder{"TO_HOURS", "1 hour"},
    Builder{"TO_MICROSECONDS", "1 microsecond"},
    Builder{"TO_MILLENNIA", "1000 year"},
    Builder{"TO_MILLISECONDS", "1 millisecond"},
    Builder{"TO_MINUTES", "1 minute"},
    Builder{"TO_MONTHS", "1 month"},
    Builder{"TO_QUARTERS", "3 month"},
    Builder{"TO_SECONDS", "1 second"},
    Builder{"TO_WEEKS", "7 day"},
    Builder{"TO_YEARS", "1 year"},
};

// INTERVAL 'n unit' of a number literal, n * INTERVAL '1 unit' of any other
// operand.
std::optional<Expression> interval_builder(ast::Function& f) {
  if (f.args.size() != 1) return std::nullopt;
  for (const Builder& b : kBuilders) {
    if (!word_equal(f.name, b.name)) continue;
    const auto* literal = f.args.front().get_if<K::Literal>();
    const auto* n = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
    std::string_view unit = b.step.substr(b.step.find(' '));
    ast::Interval i;
    if (n && b.step.starts_with("1 ")) {
      i.this_ = make_string_literal(n->_0 + std::string(unit));
      return Expression::make<K::Interval>(std::move(i));
    }
    i.this_ = make_string_literal(std::string(b.step));
    Expression count = std::move(f.args.front());
    if (!count.is(K::Literal) && !count.is(K::Column)) count = make_paren(std::move(count));
    return make_binary<K::Mul>(std::move(count), Expression::make<K::Interval>(std::move(i)));
  }
  return std::nullopt;
}

struct EpochBuilder {
  std::string_view name;
  std::string_view unit;  // one unit as interval text
  bool zoned;             // a TIMESTAMPTZ
};

constexpr std::array kEpochBuilders = {
    EpochBuilder{"MAKE_TIMESTAMP", "1 microsecond", false},
    EpochBuilder{"MAKE_TIMESTAMP_MS", "1 millisecond", false},
    EpochBuilder{"MAKE_TIMESTAMPTZ", "1 microsecond", true},
};

// The epoch plus n units, for the one-argument builders above.
std::optional<Expression> epoch_builder(ast::Function& f) {
  if (f.args.size() != 1) return std::nullopt;
  for (const EpochBuilder& b : kEpochBuilders) {
    if (!word_equal(f.name, b.name)) continue;
    Expression epoch =
        cast_to(make_string_literal(std::string(b.zoned ? "1970-01-01 00:00:00+00" : "1970-01-01 00:00:00")),
                DT{DT::Timestamp{std::nullopt, b.zoned}});
    ast::Interval i;
    i.this_ = make_string_literal(std::string(b.unit));
    Expression count = std::move(f.args.front());
    if (!count.is(K::Literal) && !count.is(K::Column)) count = make_paren(std::move(count));
    return make_binary<K::Add>(
        std::move(epoch), make_binary<K::Mul>(std::move(count), Expression::make<K::Interval>(std::move(i))));
  }
  return std::nullopt;
}

struct ZoneField {
  std::string_view name;
  ast::DateTimeField field;
};

// The offset of the value's zone, for the one-argument zone parts above.
std::optional<Expression> zone_field(ast::Function& f) {
  using F = ast::DateTimeField;
  if (f.args.size() != 1) return std::nullopt;
  const ZoneField fields[] = {
      {"TIMEZONE", F{F::Timezone{}}},
      {"TIMEZONE_HOUR", F{F::TimezoneHour{}}},
      {"TIMEZONE_MINUTE", F{F::TimezoneMinute{}}},
  };
  for (const ZoneField& z : fields) {
    if (!word_equal(f.name, z.name)) continue;
    ast::ExtractFunc e;
    e.this_ = cast_to(std::move(f.args.front()), DT{DT::Timestamp{std::nullopt, true}});
    e.field = z.field;
    return cast_to(Expression::make<K::Extract>(std::move(e)), DT{DT::BigInt{}});
  }
  return std::nullopt;
}

// isfinite(x) as CAST(x AS TEXT) NOT IN ('Infinity', ...), which keeps a
// NULL x NULL; isinf(x) as the text IN the infinities (NaN is none).
Expression finite(Expression x, bool infinite_only) {
  std::vector<Expression> texts;
  for (std::string_view t : {"Infinity", "-Infinity", "infinity", "-infinity"}) {
    texts.push_back(make_string_literal(std::string(t)));
  }
  if (infinite_only) return make_in(cast_to(std::move(x), DT{DT::Text{}}), std::move(texts));
  texts.push_back(make_string_literal("NaN"));
  return make_not_in(cast_to(std::move(x), DT{DT::Text{}}), std::move(texts));
}

// n as a BIT of `width` bits: PostgreSQL casts an INTEGER or a BIGINT to
// BIT(width), keeping its lowest bits.
Expression bits_of_width(Expression n, int width) {
  Expression whole = cast_to(std::move(n), width == 64 ? DT{DT::BigInt{}} : DT{DT::Int{}});
  return cast_to(std::move(whole), DT{DT::Bit{static_cast<std::uint32_t>(width)}});
}

// Whether the operand is a column, whose type PostgreSQL shares with
// DuckDB's where both have it (an expression's may differ: DuckDB keeps a
// SMALLINT plus 1 a SMALLINT).
bool plain_column(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  return x->is(K::Column);
}

Result<Expression> bit_count(Expression node, const NormalizationContext& c) {
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() != 1) return node;
  Expression& n = f.args.front();
  if (const int width = duckdb_build::integer_width(n); width != 0)
    return make_named_function("BIT_COUNT", {bits_of_width(std::move(n), width)});
  if (!plain_column(n))
    return refuse(std::move(node), c,
                  "BIT_COUNT of an operand whose integer type is not known (DuckDB counts a negative "
                  "value's bits in its type's width)");
  // A column's width is its type's, chosen on the engine; the types that
  // PostgreSQL has in common with DuckDB's integers.
  auto typed = [&](std::string_view type) {
    return make_binary<K::Eq>(cast_to(make_named_function("PG_TYPEOF", {Expression(n)}), DT{DT::Text{}}),
                              make_string_literal(std::string(type)));
  };
  ast::Case by_type;
  by_type.whens.emplace_back(typed("smallint"), bits_of_width(Expression(n), 16));
  by_type.whens.emplace_back(typed("integer"), bits_of_width(Expression(n), 32));
  by_type.else_ = bits_of_width(std::move(n), 64);
  return make_named_function("BIT_COUNT", {Expression::make<K::Case>(std::move(by_type))});
}

// Whether the condition is a truth value as it stands.
bool truth_value(const Expression& e) {
  const Expression* x = &e;
  while (const auto* p = x->get_if<K::Paren>()) x = &p->this_;
  if (const auto* c = x->get_if<K::Cast>()) return c->to.is<DT::Boolean>();
  return kPredicateKinds.has(x->kind()) || x->is(K::And) || x->is(K::Or) || x->is(K::Not) || x->is(K::Xor) ||
         x->is(K::Boolean);
}

// Whether a select item is a row(...) value.
bool row_value(const Expression& item) {
  const auto* alias = item.get_if<K::Alias>();
  const auto* f = (alias ? alias->this_ : item).get_if<K::Function>();
  return f && !f->quoted && f->qualified_name.empty() && word_equal(f->name, "ROW");
}

}  // namespace

Result<Expression> extreme_row_as_ordered_array_agg(Expression node, const NormalizationContext& c) {
  if (auto* agg = node.get_if<K::AggregateFunction>()) {
    const ExtremeRow kind = extreme_row_kind(agg->name);
    if (kind.direction == 0 || agg->args.size() != 2 || agg->distinct || !agg->order_by.empty())
      return extreme_row_reported(std::move(node), c);
    return extreme_row(kind, std::move(agg->args[0]), std::move(agg->args[1]), std::move(agg->filter));
  }
  ast::Function& f = node.get<K::Function>();
  const ExtremeRow kind = extreme_row_kind(f.name);
  if (kind.direction == 0 || f.args.size() != 2 || f.distinct)
    return extreme_row_reported(std::move(node), c);
  return extreme_row(kind, std::move(f.args[0]), std::move(f.args[1]), std::nullopt);
}

Result<Expression> time_bucket_as_date_bin(Expression node, const NormalizationContext& c) {
  return time_bucket(std::move(node), c);
}

Result<Expression> base64_of_bytes_in_one_line(Expression node, const NormalizationContext& c) {
  if (std::optional<Expression> text = base64_text(node.get<K::Function>())) return std::move(*text);
  return base64_in_one_line(std::move(node), c);
}

// from_base64(s): the bytes s spells; both engines refuse a text that is
// not base64.
Result<Expression> base64_decode_as_decode(Expression node, const NormalizationContext&) {
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() != 1) return node;
  return make_named_function("DECODE",
                             make_expression_list(std::move(f.args.front()), make_string_literal("base64")));
}

Result<Expression> interval_of_units(Expression node, const NormalizationContext&) {
  if (std::optional<Expression> interval = interval_builder(node.get<K::Function>()))
    return std::move(*interval);
  return node;
}

Result<Expression> epoch_plus_units(Expression node, const NormalizationContext&) {
  if (std::optional<Expression> stamp = epoch_builder(node.get<K::Function>())) return std::move(*stamp);
  return node;
}

Result<Expression> zone_offset_of_value(Expression node, const NormalizationContext&) {
  if (std::optional<Expression> offset = zone_field(node.get<K::Function>())) return std::move(*offset);
  return node;
}

Result<Expression> finite_by_text(Expression node, const NormalizationContext&) {
  ast::Function& f = node.get<K::Function>();
  if (f.args.size() != 1) return node;
  return finite(std::move(f.args.front()), word_equal(f.name, "ISINF"));
}

Result<Expression> empty_list_concat_is_null(Expression node, const NormalizationContext&) {
  if (!node.get<K::Function>().args.empty()) return node;
  return Expression::make<K::Null>();
}

Result<Expression> bit_count_in_type_width(Expression node, const NormalizationContext& c) {
  return bit_count(std::move(node), c);
}

bool if_condition_not_truth_value(const Expression& branch) {
  return !truth_value(branch.get<K::IfFunc>().condition);
}

bool second_of_a_shown_date(const Expression& second) {
  const Expression& x = shared_record<ast::UnaryFunc>(second).this_;
  return !x.is(K::Literal) && temporal_operand(x) == TemporalOperand::Date;
}

Result<Expression> condition_as_boolean(Expression node, const NormalizationContext&) {
  auto& branch = node.get<K::IfFunc>();
  if (!truth_value(branch.condition))
    branch.condition = cast_to(std::move(branch.condition), DT{DT::Boolean{}});
  return node;
}

bool selects_row_value(const Expression& select) {
  for (const Expression& item : select.get<K::Select>().expressions) {
    if (row_value(item)) return true;
  }
  return false;
}

// Below strict the SELECT goes on to the pair's other rows of its kind.
Result<Expression> row_value_reported(Expression node, const NormalizationContext& c) {
  if (!selects_row_value(node)) return node;
  TW_CHECK(refuse(c, "ROW as a value (DuckDB's STRUCT of unnamed fields)"));
  const Route next = route_node_after(node, c, norm::rule(ScalarRule::RowValueReported));
  if (next.category == Category::None) return node;
  return run_route(next, std::move(node), c);
}

Result<Expression> second_of_date_as_timestamp(Expression node, const NormalizationContext&) {
  Expression& x = shared_record<ast::UnaryFunc>(node).this_;
  if (x.is(K::Literal)) return node;
  if (temporal_operand(x) == TemporalOperand::Date)
    x = cast_to(std::move(x), DT{DT::Timestamp{std::nullopt, false}});
  return node;
}

}  // namespace tarnwick::scalar
