/*
 * Turns date units, extractions, truncations and formats into SQLite's STRFTIME and DATE calls.
 * Unit words are parsed into a DateTimeField, which selects a STRFTIME format, and the format is
 * then wrapped in a call. Where STRFTIME has no direct code, as for ISO weeks and quarters, the
 * result is composed from date modifiers and arithmetic. An extraction or truncation with no
 * SQLite form is handed back as the node it was.
 */
#include "transforms/sqlite/date_parts.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/statements.h"
#include "text.h"
#include "transforms/bigquery/helpers.h"
#include "transforms/postgres/name_table.h"
#include "transforms/tsql/node_forms.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using Field = ast::DateTimeField;

// One spelling of a unit; several rows may lead to the same field.
struct UnitRow {
  std::string_view name;
  Field field;
};

// Lower-case unit words, sorted.
const std::array<UnitRow, 32>& unit_rows() {
  // Built once and kept for the whole run, so pointers to its rows stay valid. A new word needs
  // its place in the sorted order and a larger array size. Note that "mm" is the month, while
  // minutes are "mi" or "min".
  static const std::array<UnitRow, 32> rows = {{
      {"day", Field::Day{}},
      {"dayofweek", Field::DayOfWeek{}},
      {"dayofyear", Field::DayOfYear{}},
      {"dd", Field::Day{}},
      {"dow", Field::DayOfWeek{}},
      {"doy", Field::DayOfYear{}},
      {"dw", Field::DayOfWeek{}},
      {"dy", Field::DayOfYear{}},
      {"epoch", Field::Epoch{}},
      {"h", Field::Hour{}},
      {"hh", Field::Hour{}},
      {"hour", Field::Hour{}},
      {"hours", Field::Hour{}},
      {"hr", Field::Hour{}},
      {"hrs", Field::Hour{}},
      {"mi", Field::Minute{}},
      {"min", Field::Minute{}},
      {"mins", Field::Minute{}},
      {"minute", Field::Minute{}},
      {"minutes", Field::Minute{}},
      {"mm", Field::Month{}},
      {"mon", Field::Month{}},
      {"month", Field::Month{}},
      {"s", Field::Second{}},
      {"sec", Field::Second{}},
      {"second", Field::Second{}},
      {"seconds", Field::Second{}},
      {"secs", Field::Second{}},
      {"ss", Field::Second{}},
      {"year", Field::Year{}},
      {"yy", Field::Year{}},
      {"yyyy", Field::Year{}},
  }};
  return rows;
}

struct ExtractRow {
  std::string_view format;
  bool real;  // REAL rather than INTEGER
};

// The STRFTIME format and result type of a date part; none for parts
// STRFTIME has no code for.
std::optional<ExtractRow> extract_row(const Field& field) {
  // The visitor is compiled for each alternative of the field, so one without a line of its own
  // falls through to no row.
  return std::visit(
      [](const auto& f) -> std::optional<ExtractRow> {
        using F = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<F, Field::Year>) return ExtractRow{"%Y", false};
        if constexpr (std::is_same_v<F, Field::Month>) return ExtractRow{"%m", false};
        if constexpr (std::is_same_v<F, Field::Day>) return ExtractRow{"%d", false};
        if constexpr (std::is_same_v<F, Field::Hour>) return ExtractRow{"%H", false};
        if constexpr (std::is_same_v<F, Field::Minute>) return ExtractRow{"%M", false};
        // %f writes seconds with their fraction, such as 07.250, which a cast to INTEGER would cut
        // to 7.
        if constexpr (std::is_same_v<F, Field::Second>) return ExtractRow{"%f", true};
        if constexpr (std::is_same_v<F, Field::DayOfWeek>) return ExtractRow{"%w", false};
        if constexpr (std::is_same_v<F, Field::DayOfYear>) return ExtractRow{"%j", false};
        if constexpr (std::is_same_v<F, Field::Epoch>) return ExtractRow{"%s", true};
        return std::nullopt;
      },
      field.value);
}

// The STRFTIME format of a truncation (empty for DATE(x)); none for units
// without one.
std::optional<std::string_view> trunc_format(const Field& field) {
  // Fixed characters in a format pass through STRFTIME and so reset the smaller fields: 10:47:31
  // cut to the minute is 10:47:00. Week and quarter have no format here, as date_trunc_as_strftime
  // handles them before asking.
  return std::visit(
      [](const auto& f) -> std::optional<std::string_view> {
        using F = std::decay_t<decltype(f)>;
        if constexpr (std::is_same_v<F, Field::Year>) return "%Y-01-01";
        if constexpr (std::is_same_v<F, Field::Month>) return "%Y-%m-01";
        if constexpr (std::is_same_v<F, Field::Day>) return "";
        if constexpr (std::is_same_v<F, Field::Hour>) return "%Y-%m-%d %H:00:00";
        if constexpr (std::is_same_v<F, Field::Minute>) return "%Y-%m-%d %H:%M:00";
        if constexpr (std::is_same_v<F, Field::Second>) return "%Y-%m-%d %H:%M:%S";
        return std::nullopt;
      },
      field.value);
}

}  // namespace

// Accepts the unit as a bare word or as a string literal, in either case of letters; anything else
// gives no field.
std::optional<ast::DateTimeField> parse_sqlite_date_unit(const Expression& unit) {
  std::optional<std::string_view> word = bare_word(unit);
  if (!word) {
    const std::string* text = string_literal_text(unit);
    if (!text) return std::nullopt;
    word = *text;
  }
  std::array<char, 16> buffer{};
  // Words longer than the buffer are turned away before folding writes into it. No unit is lost,
  // as the longest in the table has nine letters.
  if (word->empty() || word->size() > buffer.size()) return std::nullopt;
  const auto& rows = unit_rows();
  const UnitRow* row = find_name_row<UnitRow>(rows, fold_lower_into(*word, buffer.data()));
  if (!row) return std::nullopt;
  return row->field;
}

// This word is not in the unit table, so parse_sqlite_date_unit gives nothing for it and it has to
// be asked about separately.
bool is_iso_week_unit(const Expression& unit) {
  std::optional<std::string_view> word = bare_word(unit);
  if (!word) {
    const std::string* text = string_literal_text(unit);
    if (!text) return false;
    word = *text;
  }
  return word_equal(*word, "weekiso");
}

// Week and quarter are accepted here but not by parse_sqlite_date_unit: they can be truncated to,
// yet extract_row has no format for them.
std::optional<ast::DateTimeField> parse_sqlite_trunc_unit(const Expression& unit) {
  if (std::optional<ast::DateTimeField> field = parse_sqlite_date_unit(unit)) return field;
  std::optional<std::string_view> word = bare_word(unit);
  if (!word) {
    const std::string* text = string_literal_text(unit);
    if (!text) return std::nullopt;
    word = *text;
  }
  if (word_equal(*word, "week")) return Field::Week{};
  if (word_equal(*word, "quarter")) return Field::Quarter{};
  return std::nullopt;
}

// SQLite takes the format first and the value second.
Expression make_strftime_call(std::string_view format, Expression x) {
  std::vector<Expression> args;
  args.push_back(make_string_literal(std::string(format)));
  args.push_back(std::move(x));
  return make_named_function("STRFTIME", std::move(args));
}

// True when every % begins a code from the list; text without codes passes too. G and V are in the
// list because strftime_with_iso_week_pieces composes them itself.
bool sqlite_iso_week_codes_only(std::string_view format) {
  constexpr std::string_view kCodes = "YmdHMSj%GV";
  for (std::size_t i = 0; i < format.size(); ++i) {
    if (format[i] != '%') continue;
    // Stepping onto the letter makes %% count as one code, and a lone % at the end fails.
    if (++i == format.size() || kCodes.find(format[i]) == std::string_view::npos) return false;
  }
  return true;
}

namespace {

// With `thursday` the date first moves to the Thursday of its ISO week, whose year is the ISO
// year. Monday 2024-12-30 goes back to Friday 2024-12-27, then on to Thursday 2025-01-02, so its
// ISO year is 2025. A Sunday lands on the Thursday three days before and stays there.
Expression strftime_of(std::string format, const Expression& date, bool thursday) {
  std::vector<Expression> args;
  args.push_back(make_string_literal(std::move(format)));
  args.push_back(date);
  if (thursday) {
    args.push_back(make_string_literal("-3 days"));
    args.push_back(make_string_literal("weekday 4"));
  }
  return make_named_function("STRFTIME", std::move(args));
}

}  // namespace

Expression strftime_with_iso_week_pieces(std::string_view format, const Expression& value) {
  // Each piece gets its own copy of the value; typed literals are reduced to their text first.
  Expression date = value;
  if (const auto* lit = value.get_if<Kind::Literal>()) {
    if (const auto* d = lit->get_if<ast::Literal::Date>()) date = make_string_literal(d->_0);
    if (const auto* t = lit->get_if<ast::Literal::Timestamp>()) date = make_string_literal(t->_0);
  }
  std::optional<Expression> text;
  // Collects ordinary text and codes that STRFTIME can handle together, until %G or %V interrupts
  // them. '%G-W%V' thus becomes three pieces joined by ||: the ISO year, '-W' and the week.
  std::string plain;
  auto append = [&](Expression piece) {
    if (!text) {
      text = std::move(piece);
      return;
    }
    text = make_dpipe(std::move(*text), std::move(piece));
  };
  auto flush = [&] {
    // Text with no code stays text.
    if (plain.find('%') == std::string::npos && !plain.empty()) {
      append(make_string_literal(std::move(plain)));
    } else if (!plain.empty()) {
      append(strftime_of(std::move(plain), date, false));
    }
    // A moved-from string has no defined content, so it is emptied before more text is collected.
    plain.clear();
  };
  for (std::size_t i = 0; i < format.size(); ++i) {
    const bool code = format[i] == '%' && i + 1 < format.size();
    if (code && format[i + 1] == 'G') {
      // Text collected so far must go out before the ISO piece, or the pieces would change order.
      flush();
      append(strftime_of("%Y", date, true));
      ++i;
    } else if (code && format[i + 1] == 'V') {
      flush();
      ast::DataType::Int integer;
      integer.integer_spelling = true;
      ast::Cast day;
      // %j gives text, and the cast to an integer makes the division below drop its remainder. For
      // Thursday 2025-01-02 the day is 2 and (2 + 6) / 7 is week 1; for 2024-12-26 it is 361 and
      // (361 + 6) / 7 is week 52.
      day.this_ = strftime_of("%j", date, true);
      day.to = ast::DataType{integer};
      ast::Paren sum;
      sum.this_ = make_binary<Kind::Add>(Expression::make<Kind::Cast>(std::move(day)),
                                         make_number_literal(std::int64_t{6}));
      Expression week = make_binary<Kind::Div>(Expression::make<Kind::Paren>(std::move(sum)),
                                               make_number_literal(std::int64_t{7}));
      // Two digits, and NULL for a NULL date: SUBSTR('0' || week, -2).
      ast::Paren whole;
      // Without these parentheses || would join '0' to the sum before the division. Week 1 becomes
      // '01', and '052' is cut to '52'.
      whole.this_ = std::move(week);
      Expression padded =
          make_dpipe(make_string_literal("0"), Expression::make<Kind::Paren>(std::move(whole)));
      append(make_named_function(
          "SUBSTR", make_expression_list(std::move(padded), make_number_literal(std::int64_t{-2}))));
      ++i;
    } else if (code) {
      // A code is copied as a pair, so in '%%G' the second % is used up and the G stays plain
      // text.
      plain += format.substr(i, 2);
      ++i;
    } else {
      plain.push_back(format[i]);
    }
  }
  // Writes whatever followed the last %G or %V, or the whole format when it had neither.
  flush();
  return std::move(*text);
}

Expression extract_as_strftime(ast::ExtractFunc extract) {
  const std::optional<ExtractRow> row = extract_row(extract.field);
  if (!row) return Expression::make<K::Extract>(std::move(extract));
  ast::DataType::Float real;
  real.real_spelling = true;
  ast::DataType::Int integer;
  integer.integer_spelling = true;
  ast::DataType type = row->real ? ast::DataType{real} : ast::DataType{integer};
  // STRFTIME returns text, so the cast makes it a number: the month of 2024-07-09 is '07' and
  // becomes 7.
  return tsql::cast_to(make_strftime_call(row->format, std::move(extract.this_)), std::move(type));
}

Expression date_trunc_as_strftime(ast::DateTruncFunc trunc) {
  // Thursday 2024-05-16 goes back to Friday 2024-05-10 and on to Monday 2024-05-13; a Monday
  // returns to itself.
  if (std::holds_alternative<Field::Week>(trunc.unit.value)) {
    // The Monday on or before the day: six days back, then on to a Monday.
    std::vector<Expression> args;
    args.push_back(std::move(trunc.this_));
    args.push_back(make_string_literal("-6 days"));
    args.push_back(make_string_literal("weekday 1"));
    return make_named_function("DATE", std::move(args));
  }
  // For 2024-08-20 the count is (8 - 1) % 3 = 1, so 2024-08-01 goes back one month to 2024-07-01.
  if (std::holds_alternative<Field::Quarter>(trunc.unit.value)) {
    // The month's first day, less the months since the quarter began:
    // DATE(x, 'start of month', PRINTF('-%d months', (STRFTIME('%m', x) - 1) % 3)).
    Expression since =
        make_binary<K::Mod>(make_paren(make_binary<K::Sub>(make_strftime_call("%m", trunc.this_),
                                                           make_number_literal(std::int64_t{1}))),
                            make_number_literal(std::int64_t{3}));
    std::vector<Expression> printf_args;
    printf_args.push_back(make_string_literal("-%d months"));
    printf_args.push_back(std::move(since));
    std::vector<Expression> args;
    // The STRFTIME call above took a copy of the operand, so it may be moved only now.
    args.push_back(std::move(trunc.this_));
    // This must come before the months are taken off: 2024-05-31 less a month would overflow to
    // 2024-05-01, not reach 2024-04-01.
    args.push_back(make_string_literal("start of month"));
    args.push_back(make_named_function("PRINTF", std::move(printf_args)));
    return make_named_function("DATE", std::move(args));
  }
  const std::optional<std::string_view> format = trunc_format(trunc.unit);
  if (!format) return Expression::make<K::DateTrunc>(std::move(trunc));
  if (format->empty()) {
    std::vector<Expression> args;
    args.push_back(std::move(trunc.this_));
    return make_named_function("DATE", std::move(args));
  }
  return make_strftime_call(*format, std::move(trunc.this_));
}

// Looks at the outermost node alone, so a floating cast inside a larger expression does not count.
bool is_floating_cast(const Expression& e) {
  const auto* cast = e.get_if<K::Cast>();
  if (!cast) return false;
  using T = ast::DataType;
  if (std::holds_alternative<T::Float>(cast->to.value) || std::holds_alternative<T::Double>(cast->to.value)) {
    return true;
  }
  // Type names kept as custom text are compared by name, as they do not appear as Float or Double.
  const auto* custom = std::get_if<T::Custom>(&cast->to.value);
  return custom && (word_equal(custom->name, "double") || word_equal(custom->name, "real"));
}

bool is_public_schema_name(const ast::Identifier& name) { return word_equal(name.name, "public"); }

}  // namespace tarnwick
