// The PostgreSQL call rewrite. Rows are found by the upper-cased call name
// in a sorted table; a row whose argument condition fails leaves the call as
// it came. Date arithmetic uses the unit it is given: a unit PostgreSQL has
// no arithmetic for is reported, never read as another one.
#include "transforms/postgres/call_rewrites.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/common/interval.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/system_functions.h"
#include "expressions/nodes/text_functions.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/postgres/name_table.h"
#include "transforms/refusal.h"
#include "transforms/shared/clickhouse_date_calls.h"
#include "transforms/shared/date_part_field.h"
#include "transforms/shared/substring_index.h"
#include "tree/budget.h"
#include "tree/build.h"
#include "tree/operator_kinds.h"

namespace tarnwick {

namespace {

using K = Kind;
using Field = ast::DateTimeField;

enum class Rule : std::uint8_t {
  Coalesce,
  Now,
  Rand,
  Length,
  Ceil,
  Substring,
  Uuid,
  NewId,
  UuidNode,
  Sha256,
  Sha2,
  Trim,
  Instr,
  CharIndex,
  GroupConcat,
  EditDistance,
  FromUnixtime,
  UnixTimestamp,
  DateAdd,
  DateDiff,
  TimestampDiff,
  RegexpReplace,
  SubstringIndex,
  Log2,
  OctetLength,
  TrimOracle,
  TextToUtf8,
  Utf8ToText,
  LikeEscape,
  IsNan,
  MakeDate,
};

struct CallRow {
  std::string_view name;
  Rule rule;
};

constexpr std::array kCalls = {
    CallRow{"CEILING", Rule::Ceil},
    CallRow{"CHARACTER_LENGTH", Rule::Length},
    CallRow{"CHARINDEX", Rule::CharIndex},
    CallRow{"CHAR_LENGTH", Rule::Length},
    CallRow{"DATEADD", Rule::DateAdd},
    CallRow{"DATEDIFF", Rule::DateDiff},
    CallRow{"DECODE", Rule::Utf8ToText},
    CallRow{"EDITDISTANCE", Rule::EditDistance},
    CallRow{"ENCODE", Rule::TextToUtf8},
    CallRow{"FROM_UNIXTIME", Rule::FromUnixtime},
    CallRow{"GEN_RANDOM_UUID", Rule::UuidNode},
    CallRow{"GETDATE", Rule::Now},
    CallRow{"GROUP_CONCAT", Rule::GroupConcat},
    CallRow{"IFNULL", Rule::Coalesce},
    CallRow{"INSTR", Rule::Instr},
    CallRow{"ISNAN", Rule::IsNan},
    CallRow{"ISNULL", Rule::Coalesce},
    CallRow{"IS_NAN", Rule::IsNan},
    CallRow{"LEN", Rule::Length},
    CallRow{"LENGTHB", Rule::OctetLength},
    CallRow{"LIKE_ESCAPE", Rule::LikeEscape},
    CallRow{"LOG2", Rule::Log2},
    CallRow{"MAKE_DATE", Rule::MakeDate},
    CallRow{"NEWID", Rule::NewId},
    CallRow{"NOW", Rule::Now},
    CallRow{"NVL", Rule::Coalesce},
    CallRow{"RAND", Rule::Rand},
    CallRow{"REGEXP_REPLACE", Rule::RegexpReplace},
    CallRow{"SHA2", Rule::Sha2},
    CallRow{"SHA256", Rule::Sha256},
    CallRow{"SUBSTR", Rule::Substring},
    CallRow{"SUBSTRING_INDEX", Rule::SubstringIndex},
    CallRow{"SYSDATETIME", Rule::Now},
    CallRow{"TIMESTAMPDIFF", Rule::TimestampDiff},
    CallRow{"TRIM", Rule::Trim},
    CallRow{"TRIM_ORACLE", Rule::TrimOracle},
    CallRow{"UNIX_TIMESTAMP", Rule::UnixTimestamp},
    CallRow{"UUID", Rule::Uuid},
    CallRow{"UUIDV4", Rule::UuidNode},
    CallRow{"UUID_GENERATE_V4", Rule::UuidNode},
};
static_assert(names_sorted<CallRow>(kCalls));

// How a date difference in one unit is computed: from the epoch seconds of
// the timestamp difference D, or from the fields of AGE(end, start).
enum class Diff : std::uint8_t { EpochDiv, EpochMul, Epoch, Weeks, Years, Months, Quarters };

struct UnitRow {
  std::string_view name;
  Diff diff;
  std::int64_t factor;    // divisor or multiplier of the epoch seconds
  std::string_view step;  // one step of the unit as interval text
};

constexpr std::array kUnits = {
    UnitRow{"DAY", Diff::EpochDiv, 86400, "1 day"},
    UnitRow{"HOUR", Diff::EpochDiv, 3600, "1 hour"},
    UnitRow{"MICROSECOND", Diff::EpochMul, 1000000, "1 microsecond"},
    UnitRow{"MILLISECOND", Diff::EpochMul, 1000, "1 millisecond"},
    UnitRow{"MINUTE", Diff::EpochDiv, 60, "1 minute"},
    UnitRow{"MONTH", Diff::Months, 0, "1 month"},
    UnitRow{"QUARTER", Diff::Quarters, 0, "3 month"},
    UnitRow{"SECOND", Diff::Epoch, 0, "1 second"},
    UnitRow{"WEEK", Diff::Weeks, 0, "1 week"},
    UnitRow{"YEAR", Diff::Years, 0, "1 year"},
};
static_assert(names_sorted<UnitRow>(kUnits));

Error unsupported(std::string feature) { return refuse(std::move(feature), "postgresql"); }

// The unit row of a unit argument: a bare word or a string literal naming a
// unit, compared in ASCII upper case.
const UnitRow* unit_row(const Expression& unit) {
  std::optional<std::string_view> word = bare_word(unit);
  if (!word) {
    const std::string* text = string_literal_text(unit);
    if (!text) return nullptr;
    word = *text;
  }
  std::array<char, 16> buffer{};
  if (word->size() > buffer.size()) return nullptr;
  return find_name_row<UnitRow>(kUnits, fold_upper_into(*word, buffer.data()));
}

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_named_function(name, std::move(args));
}

Expression extract(std::string_view field, Expression x) {
  return make_extract(Field{Field::Custom{std::string(field)}}, std::move(x));
}

// An operand of built arithmetic, in parentheses when it is an operator.
Expression operand(Expression e) {
  return kBinaryOperatorKinds.has(e.kind()) ? make_paren(std::move(e)) : std::move(e);
}

Expression number(std::int64_t n) { return make_number_literal(n); }

// TRUNC(x / n): EXTRACT gives a numeric, whose cast to BIGINT would round a
// partial unit up; the count of whole units truncates toward zero.
Expression whole_quotient(Expression x, std::int64_t n) {
  return call("TRUNC", {make_binary<K::Div>(std::move(x), number(n))});
}

// The whole number of units from start to end.
Expression date_difference(const UnitRow& unit, const Expression& start, const Expression& end) {
  auto epoch = [&] { return extract("epoch", timestamp_difference(end, start)); };
  auto age_field = [&](std::string_view field) { return extract(field, timestamp_age(end, start)); };
  switch (unit.diff) {
    case Diff::EpochDiv:
      return cast_to_bigint(whole_quotient(epoch(), unit.factor));
    case Diff::EpochMul:
      return cast_to_bigint(call("TRUNC", {make_binary<K::Mul>(epoch(), number(unit.factor))}));
    case Diff::Epoch:
      return cast_to_bigint(call("TRUNC", {epoch()}));
    case Diff::Weeks:
      return cast_to_bigint(whole_quotient(extract("days", make_paren(timestamp_difference(end, start))), 7));
    case Diff::Years:
      return cast_to_bigint(age_field("year"));
    case Diff::Months:
      return cast_to_bigint(
          make_binary<K::Add>(make_binary<K::Mul>(age_field("year"), number(12)), age_field("month")));
    case Diff::Quarters:
      return cast_to_bigint(make_binary<K::Add>(make_binary<K::Mul>(age_field("year"), number(4)),
                                                whole_quotient(age_field("month"), 3)));
  }
  return cast_to_bigint(epoch());
}

// DATEDIFF(unit, start, end) and TIMESTAMPDIFF(unit, start, end).
Result<Expression> difference_by_unit(ast::Function& f) {
  const UnitRow* unit = unit_row(f.args[0]);
  if (!unit) return unsupported(f.name + " with this unit");
  return date_difference(*unit, f.args[1], f.args[2]);
}

// The `start` of a POSITION made from INSTR / CHARINDEX: a third argument;
// a fourth (the occurrence) has no POSITION form.
Result<Expression> position(ast::Function& f, std::size_t substring, std::size_t string) {
  if (f.args.size() > 3) return unsupported(f.name + " with an occurrence argument");
  ast::PositionFunc p;
  p.substring = std::move(f.args[substring]);
  p.string = std::move(f.args[string]);
  if (f.args.size() == 3) p.start = std::move(f.args[2]);
  return Expression::make<K::Position>(std::move(p));
}

// SHA2(x, bits) as the hash of that length.
Result<Expression> sha2(ast::Function& f) {
  struct Bits {
    std::string_view bits;
    std::string_view name;
  };
  constexpr Bits kHashes[] = {
      {"0", "SHA256"}, {"224", "SHA224"}, {"256", "SHA256"}, {"384", "SHA384"}, {"512", "SHA512"}};
  const auto* literal = f.args[1].get_if<K::Literal>();
  const auto* number_text = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
  if (number_text) {
    for (const Bits& h : kHashes) {
      if (number_text->_0 != h.bits) continue;
      // SHA2 gives the digest's hexadecimal text; PostgreSQL's digests
      // take and give bytes.
      Expression bytes =
          call("CONVERT_TO", {tsql::cast_to(std::move(f.args[0]), ast::DataType{ast::DataType::Text{}}),
                              make_string_literal(std::string("UTF8"))});
      return call("ENCODE", {call(h.name, {std::move(bytes)}), make_string_literal(std::string("hex"))});
    }
  }
  return unsupported("SHA2 with a bit length other than 224, 256, 384 or 512");
}

Expression regexp_replace_global(ast::Function& f) {
  std::string flags;
  if (const std::string* text = string_literal_text(f.args[5])) flags = *text;
  if (flags.find('g') == std::string::npos) flags.push_back('g');
  f.args[5] = make_string_literal(std::move(flags));
  return call("REGEXP_REPLACE", std::move(f.args));
}

bool is_number_zero(const Expression& e) {
  const auto* literal = e.get_if<K::Literal>();
  const auto* n = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
  return n && n->_0 == "0";
}

template <Kind Target>
Expression unary(Expression x) {
  typename ast::KindRecord<Target>::type r;
  r.this_ = std::move(x);
  return Expression::make<Target>(std::move(r));
}

}  // namespace

Expression cast_to_timestamp(Expression x) { return tsql::cast_to(std::move(x), ast::DataType::Timestamp{}); }

Expression cast_to_bigint(Expression x) { return tsql::cast_to(std::move(x), ast::DataType::BigInt{}); }

Expression timestamp_difference(const Expression& end, const Expression& start) {
  return make_binary<K::Sub>(cast_to_timestamp(Expression(end)), cast_to_timestamp(Expression(start)));
}

Expression timestamp_age(const Expression& end, const Expression& start) {
  return call("AGE", {cast_to_timestamp(Expression(end)), cast_to_timestamp(Expression(start))});
}

Expression make_extract(ast::DateTimeField field, Expression x) {
  ast::ExtractFunc e;
  e.this_ = std::move(x);
  e.field = std::move(field);
  return Expression::make<K::Extract>(std::move(e));
}

std::optional<Expression> postgres_unit_difference(std::string_view unit, const Expression& start,
                                                   const Expression& end) {
  const UnitRow* row = find_name_row<UnitRow>(kUnits, unit);
  if (!row) return std::nullopt;
  return date_difference(*row, start, end);
}

namespace {

// The names the rewrite below reads before its rows (ClickHouse's date
// calls, the current date, the calls refused and DATE_PART's fields); keep
// the two together.
constexpr std::string_view kNamesReadFirst[] = {"CURRENT_DATE", "DATE_PART", "FILTER",  "POSEXPLODE",
                                                "TODATE",       "TODAY",     "TOMONTH", "TOSTARTOFMONTH",
                                                "TOYEAR",       "TRANSFORM"};

}  // namespace

std::uint64_t postgres_rewritten_call_classes() {
  static constexpr std::uint64_t kClasses = [] {
    // A name past ASCII may be any of them in upper case.
    std::uint64_t out = call_name_classes(kNamesReadFirst) | kSpatialOrWideCallClass;
    for (const CallRow& row : kCalls) out |= call_name_class(row.name);
    return out;
  }();
  return kClasses;
}

bool postgres_call_is_kept(const ast::Function& f) {
  const CallName upper(f.name);
  if (find_name_row<CallRow>(kCalls, upper.view())) return false;
  return std::find(std::begin(kNamesReadFirst), std::end(kNamesReadFirst), upper.view()) ==
         std::end(kNamesReadFirst);
}

Result<Expression> rewrite_postgres_function_call(ast::Function f) {
  const CallName upper(f.name);
  const CallRow* row = find_name_row<CallRow>(kCalls, upper.view());
  const std::size_t n = f.args.size();
  auto& a = f.args;
  // The names read before the rows are `kNamesReadFirst`.
  if (std::optional<Expression> e = clickhouse_date_call(upper.view(), a)) return std::move(*e);
  if (n == 0 && (upper.view() == "CURRENT_DATE" || upper.view() == "TODAY"))
    return Expression::unit(K::CurrentDate);
  // Hive's POSEXPLODE, FILTER and TRANSFORM over a lambda have no PostgreSQL call.
  if (upper.view() == "POSEXPLODE") return unsupported("POSEXPLODE");
  if ((upper.view() == "FILTER" || upper.view() == "TRANSFORM") && n == 2 && a[1].is(K::Lambda))
    return unsupported(std::string(upper.view()) + " with a lambda");
  // The day of the year and the ISO week by PostgreSQL's field names (doy,
  // week: its weeks are ISO weeks).
  if (upper.view() == "DATE_PART" && n == 2) {
    if (const std::optional<ast::DateTimeField> field = date_part_field(a[0])) {
      const auto* custom = std::get_if<ast::DateTimeField::Custom>(&field->value);
      if (field->is<ast::DateTimeField::DayOfYear>()) {
        a[0] = make_string_literal(std::string("doy"));
      } else if (custom && custom->_0 == "WEEKISO") {
        a[0] = make_string_literal(std::string("week"));
      }
    }
  }
  if (row) {
    switch (row->rule) {
      case Rule::Coalesce:
        if (n == 2) return make_coalesce(std::move(a));
        break;
      case Rule::Now:
        return Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{});
      case Rule::Rand:
        return Expression::unit(K::Random);
      case Rule::Length:
        if (n == 1) return unary<K::Length>(std::move(a[0]));
        break;
      case Rule::Ceil:
        if (n == 1) return unary<K::Ceil>(std::move(a[0]));
        break;
      case Rule::Substring:
        return call("SUBSTRING", std::move(a));
      case Rule::Uuid:
        if (n == 0) return call("GEN_RANDOM_UUID", {});
        break;
      case Rule::NewId:
        return call("GEN_RANDOM_UUID", {});
      case Rule::UuidNode:
        if (n == 0) return Expression::make<K::Uuid>(ast::Uuid{});
        break;
      case Rule::Sha256:
        if (n == 1) return call("SHA256", std::move(a));
        break;
      case Rule::Sha2:
        if (n == 2) return sha2(f);
        break;
      case Rule::Trim:
        if (n == 2) {
          ast::TrimFunc t;
          t.this_ = std::move(a[0]);
          t.characters = std::move(a[1]);
          t.position = ast::TrimPosition::Both;
          t.sql_standard_syntax = true;
          t.inferred_type = std::move(f.inferred_type);
          return Expression::make<K::Trim>(std::move(t));
        }
        break;
      case Rule::Instr:
        if (n >= 2) return position(f, 1, 0);
        break;
      case Rule::CharIndex:
        if (n >= 2) return position(f, 0, 1);
        break;
      case Rule::GroupConcat:
        if (n >= 1) {
          // STRING_AGG needs its separator; GROUP_CONCAT's is ','.
          if (n == 1) a.push_back(make_string_literal(std::string(",")));
          ast::Function agg = make_function("STRING_AGG", std::move(a));
          agg.distinct = f.distinct;
          return Expression::make<K::Function>(std::move(agg));
        }
        break;
      case Rule::EditDistance:
        if (n == 2) return call("LEVENSHTEIN", std::move(a));
        if (n == 3) return call("LEVENSHTEIN_LESS_EQUAL", std::move(a));
        break;
      case Rule::FromUnixtime:
        // FROM_UNIXTIME(x, format) formats a text; TO_TIMESTAMP has no such form.
        if (n == 1) return call("TO_TIMESTAMP", std::move(a));
        break;
      case Rule::UnixTimestamp:
        if (n == 0) {
          return call("DATE_PART", {make_string_literal(std::string("epoch")),
                                    Expression::make<K::CurrentTimestamp>(ast::CurrentTimestamp{})});
        }
        if (n == 1) return call("DATE_PART", {make_string_literal(std::string("epoch")), std::move(a[0])});
        break;
      case Rule::DateAdd:
        if (n == 3) {
          const UnitRow* unit = unit_row(a[0]);
          if (!unit) return unsupported("DATEADD with this unit");
          ast::Interval step;
          step.this_ = make_string_literal(std::string(unit->step));
          return make_binary<K::Add>(
              operand(std::move(a[2])),
              make_binary<K::Mul>(Expression::make<K::Interval>(std::move(step)), operand(std::move(a[1]))));
        }
        break;
      case Rule::DateDiff:
        // DATEDIFF(end, start) counts the days between the two dates.
        if (n == 2) {
          return make_binary<K::Sub>(tsql::cast_to(std::move(a[0]), ast::DataType::Date{}),
                                     tsql::cast_to(std::move(a[1]), ast::DataType::Date{}));
        }
        if (n >= 3) return difference_by_unit(f);
        break;
      case Rule::TimestampDiff:
        if (n >= 3) return difference_by_unit(f);
        break;
      case Rule::RegexpReplace:
        if (n == 6 && is_number_zero(a[4])) return regexp_replace_global(f);
        break;
      case Rule::SubstringIndex:
        if (n == 3) return substring_index_as_fields(std::move(a), "postgresql");
        break;
      case Rule::Log2:
        // PostgreSQL's two-operand LOG takes NUMERIC only; LN takes both.
        if (n == 1) {
          Expression ln2 = unary<K::Ln>(make_number_literal(std::int64_t{2}));
          return make_paren(make_binary<K::Div>(unary<K::Ln>(std::move(a[0])), std::move(ln2)));
        }
        break;
      case Rule::MakeDate:
        // MAKE_DATE(n) of one count is the date n days from the epoch;
        // PostgreSQL adds a whole number of days to a DATE as a DATE.
        if (n == 1) {
          return make_binary<K::Add>(
              tsql::cast_to(make_string_literal(std::string("1970-01-01")), ast::DataType::Date{}),
              operand(std::move(a[0])));
        }
        break;
      case Rule::OctetLength:
        if (n == 1) return call("OCTET_LENGTH", std::move(a));
        break;
      // DuckDB's ENCODE(text) and DECODE(bytes) of one argument turn text
      // to its UTF-8 bytes and back; PostgreSQL's take a format.
      case Rule::TextToUtf8:
        if (n == 1) return call("CONVERT_TO", {std::move(a[0]), make_string_literal(std::string("UTF8"))});
        break;
      case Rule::Utf8ToText:
        if (n == 1) return call("CONVERT_FROM", {std::move(a[0]), make_string_literal(std::string("UTF8"))});
        break;
      // DuckDB's LIKE_ESCAPE(s, pattern, escape) is s LIKE pattern ESCAPE
      // escape (PostgreSQL's own LIKE_ESCAPE takes two arguments).
      // NaN is equal to itself in PostgreSQL; the cast takes integers and
      // decimals too.
      case Rule::IsNan:
        if (n == 1) {
          Expression nan =
              tsql::cast_to(make_string_literal(std::string("NaN")), ast::DataType{ast::DataType::Double{}});
          Expression x = tsql::cast_to(std::move(a[0]), ast::DataType{ast::DataType::Double{}});
          return make_paren(make_binary<K::Eq>(std::move(x), std::move(nan)));
        }
        break;
      case Rule::LikeEscape:
        if (n == 3) {
          ast::LikeOp like;
          like.left = std::move(a[0]);
          like.right = std::move(a[1]);
          like.escape = std::move(a[2]);
          return make_like_node(std::move(like));
        }
        break;
      case Rule::TrimOracle:
        // TRIM that gives NULL for an empty result, as Oracle's TRIM does.
        if (n == 1) {
          ast::TrimFunc t;
          t.this_ = std::move(a[0]);
          t.position = ast::TrimPosition::Both;
          ast::ThisExpressionRecord empty_as_null;
          empty_as_null.this_ = Expression::make<K::Trim>(std::move(t));
          empty_as_null.expression = make_string_literal(std::string());
          return Expression::make<K::Nullif>(std::move(empty_as_null));
        }
        break;
    }
  }
  return Expression::make<K::Function>(std::move(f));
}

}  // namespace tarnwick
