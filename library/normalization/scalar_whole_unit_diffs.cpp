// MySQL's and TiDB's TIMESTAMPDIFF(unit, a, b) counts the whole units
// elapsed from a to b, where ClickHouse's dateDiff, Snowflake's DATEDIFF and
// DuckDB's DATE_DIFF count the unit boundaries crossed between them (Jan 31
// to Feb 29 is one month there and none in MySQL; 23:00 to 01:00 the next
// day one day in Snowflake and none in MySQL). Each target gets the count in
// whole units in its own calls:
// - ClickHouse: age(unit, a, b), which counts whole units as MySQL does; a
//   text operand is given as a DateTime64(6), which age takes (MySQL reads a
//   fraction of a second in the text);
// - Snowflake: a day, a clock unit or a month is the boundaries crossed less
//   the one that ends no whole unit (the end earlier in its unit than the
//   start); weeks are the whole days, quarters and years the whole months,
//   divided toward zero;
// - DuckDB: DATE_SUB counts whole units of clock time and days, but at the
//   end of a month takes the last day of a shorter month for a whole month,
//   so the month units are the months between the two calendar months, less
//   one when the end lies earlier in its month (day and time of day) than
//   the start; quarters and years are the whole months divided toward zero.
// Every node built here is normalized as the walk normalizes the source's
// (children first), so the calls and operators of the form read as MySQL
// reads them; the operands were normalized as the call's arguments.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/normalize.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/duckdb/node_build.h"
#include "transforms/shared/name_lookup.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

// The unit of TIMESTAMPDIFF(unit, a, b) as the source wrote it: a bare word
// (read as a column name), or nothing. The rules that write a count of the
// target's as a TIMESTAMPDIFF of their own (in microseconds, for the
// target's transform to spell) name the unit by an identifier: such a call
// means what the target's transform writes, and is not read here again.
const std::string* unit_word(const Expression& unit) {
  if (const auto* col = unit.get_if<K::Column>(); col && !col->table && !col->name.quoted)
    return &col->name.name;
  if (const auto* v = unit.get_if<K::Var>()) return &v->this_;
  return nullptr;
}

// The units TIMESTAMPDIFF counts in, with their form for each target: the
// unit as age spells it (ClickHouse); the unit counted whole and how many of
// them make one (Snowflake: MICROSECOND, whose boundaries are its whole
// units, has none); the unit as DATE_SUB spells it and the number of months
// of a month unit (DuckDB: 0 for the units DATE_SUB counts as MySQL does).
struct DiffUnit {
  std::string_view key;
  std::string_view age_unit;
  std::string_view counted;
  int per;
  std::string_view part;
  int months;
};
constexpr std::array kUnits = {
    DiffUnit{"DAY", "day", "DAY", 1, "day", 0},
    DiffUnit{"HOUR", "hour", "HOUR", 1, "hour", 0},
    DiffUnit{"MICROSECOND", "microsecond", "", 1, "microsecond", 0},
    DiffUnit{"MINUTE", "minute", "MINUTE", 1, "minute", 0},
    DiffUnit{"MONTH", "month", "MONTH", 1, "month", 1},
    DiffUnit{"QUARTER", "quarter", "MONTH", 3, "quarter", 3},
    DiffUnit{"SECOND", "second", "SECOND", 1, "second", 0},
    DiffUnit{"WEEK", "week", "DAY", 7, "week", 0},
    DiffUnit{"YEAR", "year", "MONTH", 12, "year", 12},
};
static_assert(keys_ascending(kUnits));

const DiffUnit* unit_row(const ast::Function& f) {
  if (f.args.size() != 3 || f.quoted || !f.qualified_name.empty() || !word_equal(f.name, "TIMESTAMPDIFF"))
    return nullptr;
  const std::string* word = unit_word(f.args[0]);
  if (!word) return nullptr;
  const UpperKey key(*word);
  return find_keyed_row(kUnits, key.view());
}

// The builders of the forms: each node normalized once its children are.
struct Build {
  const NormalizationContext& c;

  Result<Expression> n(Expression e) const { return normalize_node(std::move(e), c); }

  Result<Expression> cast(Expression e, ast::DataType to) const {
    ast::Cast cast;
    cast.this_ = std::move(e);
    cast.to = std::move(to);
    return n(make_cast_node(std::move(cast)));
  }
  // A text operand cast to `to` (a timestamp type), which the target's count
  // takes where a text is no moment; any other operand as it is.
  Result<Expression> text_as_moment(Expression e, ast::DataType to) const {
    const auto* literal = e.get_if<K::Literal>();
    if (!literal || !literal->get_if<ast::Literal::String>()) return e;
    return cast(std::move(e), std::move(to));
  }
  Result<Expression> timestamp(Expression e) const {
    return cast(std::move(e), ast::DataType{ast::DataType::Timestamp{}});
  }
  Result<Expression> number(std::int64_t v) const { return n(make_number_literal(v)); }
  Result<Expression> text(std::string_view s) const { return n(make_string_literal(std::string(s))); }
  template <Kind kind>
  Result<Expression> binary(Expression a, Expression b) const {
    return n(make_binary<kind>(std::move(a), std::move(b)));
  }
  Result<Expression> named(std::string_view name, std::vector<Expression> args) const {
    return n(make_named_function(name, std::move(args)));
  }

  // The boundary crossed that is no whole unit: 1 where `end` lies after
  // `start` but earlier in its unit (`into_end` < `into_start`, the time
  // from the start of each one's unit), -1 where it lies before but later,
  // else 0.
  Result<Expression> unfinished_unit(const Expression& start, const Expression& end,
                                     const Expression& into_start, const Expression& into_end) const {
    auto test = [&]<Kind order, Kind within>() -> Result<Expression> {
      TW_TRY(Expression e1, c.copy(end));
      TW_TRY(Expression s1, c.copy(start));
      TW_TRY(Expression outer, binary<order>(std::move(e1), std::move(s1)));
      TW_TRY(Expression ie, c.copy(into_end));
      TW_TRY(Expression is, c.copy(into_start));
      TW_TRY(Expression inner, binary<within>(std::move(ie), std::move(is)));
      return binary<K::And>(std::move(outer), std::move(inner));
    };
    ast::Case out;
    TW_TRY(Expression later, (test.template operator()<K::Gte, K::Lt>()));
    TW_TRY(Expression one, number(1));
    out.whens.emplace_back(std::move(later), std::move(one));
    TW_TRY(Expression earlier, (test.template operator()<K::Lt, K::Gt>()));
    TW_TRY(Expression minus_one, number(-1));
    out.whens.emplace_back(std::move(earlier), std::move(minus_one));
    TW_TRY(out.else_, number(0));
    return n(Expression::make<K::Case>(std::move(out)));
  }

  // The whole parts of `per` units in a count of whole units, toward zero,
  // as TIMESTAMPDIFF's BIGINT: CAST(TRUNC(count / per) AS BIGINT).
  Result<Expression> whole_parts(Expression count, std::int64_t per) const {
    TW_TRY(Expression divisor, number(per));
    TW_TRY(Expression parts, binary<K::Div>(std::move(count), std::move(divisor)));
    std::vector<Expression> args;
    args.push_back(std::move(parts));
    TW_TRY(Expression truncated, named("TRUNC", std::move(args)));
    return cast(std::move(truncated), ast::DataType{ast::DataType::BigInt{}});
  }
};

std::vector<Expression> list_of(Expression a, Expression b) {
  std::vector<Expression> out;
  out.push_back(std::move(a));
  out.push_back(std::move(b));
  return out;
}
std::vector<Expression> list_of(Expression a, Expression b, Expression c) {
  std::vector<Expression> out = list_of(std::move(a), std::move(b));
  out.push_back(std::move(c));
  return out;
}

// ------------------------------------------------------------ Snowflake

Result<Expression> datediff(const Build& b, std::string_view unit, Expression x, Expression y) {
  TW_TRY(Expression word, b.n(make_identifier_expression(std::string(unit))));
  return b.named("DATEDIFF", list_of(std::move(word), std::move(x), std::move(y)));
}

// Microseconds from the start of x's unit to x.
Result<Expression> into_unit(const Build& b, std::string_view unit, const Expression& x) {
  TW_TRY(Expression unit_text, b.text(unit));
  TW_TRY(Expression x1, b.c.copy(x));
  TW_TRY(Expression truncated, b.named("DATE_TRUNC", list_of(std::move(unit_text), std::move(x1))));
  TW_TRY(Expression x2, b.c.copy(x));
  return datediff(b, "MICROSECOND", std::move(truncated), std::move(x2));
}

// ------------------------------------------------------------ DuckDB

Result<Expression> duckdb_call(const Build& b, std::string name, std::vector<Expression> args) {
  return b.n(make_function_expression(std::move(name), std::move(args)));
}

// Microseconds from the start of x's month to x.
Result<Expression> into_month(const Build& b, const Expression& x) {
  TW_TRY(Expression x1, b.c.copy(x));
  std::vector<Expression> one;
  one.push_back(std::move(x1));
  TW_TRY(Expression epoch_of_x, duckdb_call(b, "EPOCH_US", std::move(one)));
  TW_TRY(Expression month, b.text("month"));
  TW_TRY(Expression x2, b.c.copy(x));
  TW_TRY(Expression truncated, duckdb_call(b, "DATE_TRUNC", list_of(std::move(month), std::move(x2))));
  std::vector<Expression> of_start;
  of_start.push_back(std::move(truncated));
  TW_TRY(Expression epoch_of_start, duckdb_call(b, "EPOCH_US", std::move(of_start)));
  TW_TRY(Expression into, b.binary<K::Sub>(std::move(epoch_of_x), std::move(epoch_of_start)));
  return b.n(duckdb_build::paren(std::move(into)));
}

// The whole months from `start` to `end` (timestamps), as MySQL counts them.
Result<Expression> whole_months(const Build& b, const Expression& start, const Expression& end) {
  auto field = [&b](const char* name, const Expression& x) -> Result<Expression> {
    TW_TRY(Expression x1, b.c.copy(x));
    std::vector<Expression> one;
    one.push_back(std::move(x1));
    return duckdb_call(b, name, std::move(one));
  };
  TW_TRY(Expression end_year, field("YEAR", end));
  TW_TRY(Expression start_year, field("YEAR", start));
  TW_TRY(Expression year_change, b.binary<K::Sub>(std::move(end_year), std::move(start_year)));
  TW_TRY(Expression years, b.n(duckdb_build::paren(std::move(year_change))));
  TW_TRY(Expression twelve, b.n(duckdb_build::number(12)));
  TW_TRY(Expression year_months, b.binary<K::Mul>(std::move(years), std::move(twelve)));
  TW_TRY(Expression end_month, field("MONTH", end));
  TW_TRY(Expression to_end, b.binary<K::Add>(std::move(year_months), std::move(end_month)));
  TW_TRY(Expression start_month, field("MONTH", start));
  TW_TRY(Expression months, b.binary<K::Sub>(std::move(to_end), std::move(start_month)));
  TW_TRY(Expression into_start, into_month(b, start));
  TW_TRY(Expression into_end, into_month(b, end));
  TW_TRY(Expression unfinished, b.unfinished_unit(start, end, into_start, into_end));
  TW_TRY(Expression whole, b.binary<K::Sub>(std::move(months), std::move(unfinished)));
  return b.n(duckdb_build::paren(std::move(whole)));
}

}  // namespace

namespace scalar {

bool whole_unit_timestampdiff(const ast::Function& f) { return unit_row(f) != nullptr; }

Result<Expression> timestamp_diff_as_age(Expression node, const NormalizationContext& c) {
  const Build b{c};
  auto& f = node.get<K::Function>();
  const DiffUnit* unit = unit_row(f);
  if (!unit) return node;
  const ast::DataType moment{ast::DataType::Timestamp{6, false}};
  TW_TRY(Expression age_unit, b.text(unit->age_unit));
  TW_TRY(Expression start, b.text_as_moment(std::move(f.args[1]), moment));
  TW_TRY(Expression end, b.text_as_moment(std::move(f.args[2]), moment));
  return b.named("age", list_of(std::move(age_unit), std::move(start), std::move(end)));
}

Result<Expression> timestamp_diff_as_crossed_less_unfinished(Expression node, const NormalizationContext& c) {
  const Build b{c};
  auto& f = node.get<K::Function>();
  const DiffUnit* unit = unit_row(f);
  if (!unit) return node;
  TW_TRY(Expression start, b.timestamp(std::move(f.args[1])));
  TW_TRY(Expression end, b.timestamp(std::move(f.args[2])));
  if (unit->counted.empty()) return datediff(b, "MICROSECOND", std::move(start), std::move(end));
  TW_TRY(Expression s1, c.copy(start));
  TW_TRY(Expression e1, c.copy(end));
  TW_TRY(Expression crossed, datediff(b, unit->counted, std::move(s1), std::move(e1)));
  TW_TRY(Expression into_start, into_unit(b, unit->counted, start));
  TW_TRY(Expression into_end, into_unit(b, unit->counted, end));
  TW_TRY(Expression unfinished, b.unfinished_unit(start, end, into_start, into_end));
  TW_TRY(Expression less, b.binary<K::Sub>(std::move(crossed), std::move(unfinished)));
  TW_TRY(Expression whole, b.n(make_paren(std::move(less))));
  if (unit->per == 1) return whole;
  return b.whole_parts(std::move(whole), unit->per);
}

Result<Expression> timestamp_diff_as_date_sub_and_months(Expression node, const NormalizationContext& c) {
  const Build b{c};
  auto& f = node.get<K::Function>();
  const DiffUnit* unit = unit_row(f);
  if (!unit) return node;
  if (unit->months == 0) {
    // DATE_SUB takes no text for a moment.
    const ast::DataType moment{ast::DataType::Timestamp{}};
    TW_TRY(Expression part, b.text(unit->part));
    TW_TRY(Expression start, b.text_as_moment(std::move(f.args[1]), moment));
    TW_TRY(Expression end, b.text_as_moment(std::move(f.args[2]), moment));
    return duckdb_call(b, "DATE_SUB", list_of(std::move(part), std::move(start), std::move(end)));
  }
  const ast::DataType moment{ast::DataType::Timestamp{}};
  TW_TRY(Expression start, b.n(duckdb_build::cast(std::move(f.args[1]), moment)));
  TW_TRY(Expression end, b.n(duckdb_build::cast(std::move(f.args[2]), moment)));
  TW_TRY(Expression months, whole_months(b, start, end));
  if (unit->months == 1) return months;
  // Whole quarters and years: the months divided, toward zero.
  return b.whole_parts(std::move(months), unit->months);
}

}  // namespace scalar

}  // namespace tarnwick
