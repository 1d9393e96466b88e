// T-SQL's calls whose text depends on a format, for PostgreSQL:
//
// - FORMAT(d, 'yyyy-MM-dd') takes a .NET date pattern; PostgreSQL's FORMAT
//   is printf-style and gives the pattern back. A pattern of .NET date codes
//   becomes TO_CHAR with PostgreSQL's codes (literal text in double quotes);
//   other patterns (numeric ones such as 'N2', standard one-letter ones,
//   codes without a TO_CHAR equivalent) and a culture argument are refused.
// - CONVERT(VARCHAR(n), d, style) writes a date in the style's layout:
//   TO_CHAR with the style's pattern, cut to the length. A style that puts a
//   time after the date gives only the date for a DATE operand, so it is
//   taken only when the operand is known to hold a time, or when the length
//   keeps the date part alone; styles with no fixed pattern are refused.
//   CONVERT(DATE, s, style) reads the text in the style's layout: TO_DATE
//   with its pattern where the cast would not read it so.
// - TRY_CONVERT gives NULL where the conversion fails; PostgreSQL has no
//   cast that does, so it is refused for any type but a string (a
//   conversion to a string does not fail).
//
// A call these forms leave, or decline without strict, goes on to the rules
// by name (`ScalarRule::ByName`: CONVERT as a cast). The nodes built here
// are normalized as they are built.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "normalization/categories.h"
#include "normalization/helpers.h"
#include "normalization/normalize.h"
#include "normalization/route_rules.h"
#include "normalization/scalar_rules.h"
#include "normalization/tsql_text_types.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/node_queries.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using T = ast::DataType;

bool is_named(const Expression& node, std::string_view name) {
  const auto* f = node.get_if<K::Function>();
  return f != nullptr && word_equal(f->name, name);
}

// .NET custom date codes by letter and run length, as TO_CHAR codes.
struct DateCode {
  char letter;
  std::size_t run;
  std::string_view pattern;
};

constexpr std::array kDateCodes{
    DateCode{'y', 4, "YYYY"},  DateCode{'y', 2, "YY"},     DateCode{'M', 4, "FMMonth"},
    DateCode{'M', 3, "Mon"},   DateCode{'M', 2, "MM"},     DateCode{'M', 1, "FMMM"},
    DateCode{'d', 4, "FMDay"}, DateCode{'d', 3, "Dy"},     DateCode{'d', 2, "DD"},
    DateCode{'d', 1, "FMDD"},  DateCode{'H', 2, "HH24"},   DateCode{'H', 1, "FMHH24"},
    DateCode{'h', 2, "HH12"},  DateCode{'h', 1, "FMHH12"}, DateCode{'m', 2, "MI"},
    DateCode{'m', 1, "FMMI"},  DateCode{'s', 2, "SS"},     DateCode{'s', 1, "FMSS"},
    DateCode{'f', 1, "FF1"},   DateCode{'f', 2, "FF2"},    DateCode{'f', 3, "FF3"},
    DateCode{'f', 4, "FF4"},   DateCode{'f', 5, "FF5"},    DateCode{'f', 6, "FF6"},
    DateCode{'t', 2, "AM"},
};

// The letters .NET reads as date codes; any other letter is copied.
constexpr std::string_view kDotnetCodeLetters = "dfFghHKmMstyz";

void append_literal(std::string& out, std::string_view text) {
  bool quoted = false;
  for (char c : text) {
    // Letters and digits would read as TO_CHAR codes: their runs go in
    // double quotes.
    const bool word = is_ascii_letter(c) || (c >= '0' && c <= '9');
    if (word != quoted) {
      out.push_back('"');
      quoted = word;
    }
    if (c == '"' || c == '\\') out.push_back('\\');
    out.push_back(c);
  }
  if (quoted) out.push_back('"');
}

// A .NET custom date pattern as a TO_CHAR pattern; none when a code has no
// equivalent or the pattern is a standard (one-letter) one.
std::optional<std::string> dotnet_date_pattern(std::string_view format) {
  if (format.size() == 1) return std::nullopt;
  std::string out;
  bool any_code = false;
  for (std::size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '\'' || c == '"') {
      const std::size_t close = format.find(c, i + 1);
      if (close == std::string_view::npos) return std::nullopt;
      append_literal(out, format.substr(i + 1, close - i - 1));
      i = close + 1;
      continue;
    }
    if (c == '\\') {
      if (i + 1 >= format.size()) return std::nullopt;
      append_literal(out, format.substr(i + 1, 1));
      i += 2;
      continue;
    }
    if (c == '%') {
      ++i;  // "%d" is the one-letter code d written as a custom pattern.
      continue;
    }
    if (!is_ascii_letter(c)) {
      if (c == '#' || c == '0') return std::nullopt;  // numeric placeholders
      append_literal(out, format.substr(i, 1));
      ++i;
      continue;
    }
    std::size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    if (kDotnetCodeLetters.find(c) == std::string_view::npos) {
      append_literal(out, format.substr(i, run));
      i += run;
      continue;
    }
    const DateCode* code = nullptr;
    for (const DateCode& d : kDateCodes) {
      if (d.letter == c && d.run == run) code = &d;
    }
    if (code == nullptr) return std::nullopt;
    out.append(code->pattern);
    any_code = true;
    i += run;
  }
  if (!any_code) return std::nullopt;
  return out;
}

// A node built here, normalized as the walk would have normalized it: the
// operands it takes are normalized already.
Result<Expression> built(Expression e, const NormalizationContext& c) {
  return normalize_node(std::move(e), c);
}

// NAME(value, 'pattern'), built.
Result<Expression> pattern_call(std::string_view name, Expression value, std::string pattern,
                                const NormalizationContext& c) {
  TW_TRY(Expression text, built(make_string_literal(std::move(pattern)), c));
  return built(make_named_function(name, make_expression_list(std::move(value), std::move(text))), c);
}

// A call the T-SQL forms below do not take, or decline without strict: as
// the target's rules by name read it.
Result<Expression> otherwise(Expression node, const NormalizationContext& c) {
  return run_route(norm::rule(ScalarRule::ByName), std::move(node), c);
}

Result<Expression> declined(Expression node, std::string feature, const NormalizationContext& c) {
  TW_TRY(node, refuse(std::move(node), c, std::move(feature)));
  return otherwise(std::move(node), c);
}

Result<Expression> dotnet_format_call(Expression node, const NormalizationContext& c) {
  auto& f = node.get<Kind::Function>();
  if (f.args.size() != 2) return declined(std::move(node), "FORMAT with a culture", c);
  const std::string* format = plain_string_text(f.args[1]);
  if (format == nullptr) return declined(std::move(node), "FORMAT with a format that is not a literal", c);
  std::optional<std::string> pattern = dotnet_date_pattern(*format);
  if (!pattern) return declined(std::move(node), "FORMAT with a format other than a date pattern", c);
  return pattern_call("TO_CHAR", std::move(f.args[0]), std::move(*pattern), c);
}

// A CONVERT style: its TO_CHAR pattern, the length of the text it writes,
// and the length of its date part when a time follows it (0 otherwise).
struct ConvertStyle {
  int style;
  std::string_view pattern;
  std::size_t length;
  std::size_t date_length;
};

constexpr std::array kConvertStyles{
    ConvertStyle{1, "MM/DD/YY", 8, 0},
    ConvertStyle{2, "YY.MM.DD", 8, 0},
    ConvertStyle{3, "DD/MM/YY", 8, 0},
    ConvertStyle{4, "DD.MM.YY", 8, 0},
    ConvertStyle{5, "DD-MM-YY", 8, 0},
    ConvertStyle{6, "DD Mon YY", 9, 0},
    ConvertStyle{7, "Mon DD, YY", 10, 0},
    ConvertStyle{10, "MM-DD-YY", 8, 0},
    ConvertStyle{11, "YY/MM/DD", 8, 0},
    ConvertStyle{12, "YYMMDD", 6, 0},
    ConvertStyle{20, "YYYY-MM-DD HH24:MI:SS", 19, 10},
    ConvertStyle{21, "YYYY-MM-DD HH24:MI:SS.MS", 23, 10},
    ConvertStyle{23, "YYYY-MM-DD", 10, 0},
    ConvertStyle{101, "MM/DD/YYYY", 10, 0},
    ConvertStyle{102, "YYYY.MM.DD", 10, 0},
    ConvertStyle{103, "DD/MM/YYYY", 10, 0},
    ConvertStyle{104, "DD.MM.YYYY", 10, 0},
    ConvertStyle{105, "DD-MM-YYYY", 10, 0},
    ConvertStyle{106, "DD Mon YYYY", 11, 0},
    ConvertStyle{107, "Mon DD, YYYY", 12, 0},
    ConvertStyle{110, "MM-DD-YYYY", 10, 0},
    ConvertStyle{111, "YYYY/MM/DD", 10, 0},
    ConvertStyle{112, "YYYYMMDD", 8, 0},
    ConvertStyle{113, "DD Mon YYYY HH24:MI:SS:MS", 24, 11},
    ConvertStyle{120, "YYYY-MM-DD HH24:MI:SS", 19, 10},
    ConvertStyle{121, "YYYY-MM-DD HH24:MI:SS.MS", 23, 10},
    ConvertStyle{126, "YYYY-MM-DD\"T\"HH24:MI:SS.MS", 23, 10},
};

bool is_datetime_type(const T& t) {
  if (std::holds_alternative<T::Timestamp>(t.value)) return true;
  if (const auto* custom = std::get_if<T::Custom>(&t.value)) {
    const std::string_view name = std::string_view(custom->name).substr(0, custom->name.find('('));
    for (std::string_view n : {"DATETIME", "DATETIME2", "SMALLDATETIME", "DATETIMEOFFSET"}) {
      if (word_equal(name, n)) return true;
    }
  }
  return false;
}

// Whether the operand is known to hold a date and a time.
bool holds_time(const Expression& e) {
  if (const ast::Cast* cast = cast_record(e)) return is_datetime_type(cast->to);
  if (const T* type = inferred_type_of(e)) return is_datetime_type(*type);
  return e.is(Kind::CurrentTimestamp) || is_named(e, "GETDATE") || is_named(e, "SYSDATETIME") ||
         is_named(e, "GETUTCDATE");
}

const ConvertStyle* convert_style(std::int64_t style) {
  for (const ConvertStyle& s : kConvertStyles) {
    if (s.style == style) return &s;
  }
  return nullptr;
}

// The styles whose text PostgreSQL's cast reads as T-SQL does (ISO forms).
bool cast_reads_style(std::int64_t style) {
  for (std::int64_t s : {0, 20, 21, 23, 112, 120, 121, 126}) {
    if (s == style) return true;
  }
  return false;
}

// The style numbers T-SQL knows for dates and times; it fails on others,
// so their calls are left as they are.
bool is_tsql_date_style(std::int64_t style) {
  return (style >= 0 && style <= 14) || (style >= 20 && style <= 25) || (style >= 100 && style <= 114) ||
         style == 120 || style == 121 || style == 126 || style == 127 || style == 130 || style == 131;
}

// CONVERT of a text to a date or a time: the style says how the text is
// laid out. The ISO layouts are what the cast reads; a date-only layout
// becomes TO_DATE with its pattern; any other is refused.
Result<Expression> convert_to_date(Expression node, const T& type, const NormalizationContext& c) {
  auto& f = node.get<Kind::Function>();
  const bool date = std::holds_alternative<T::Date>(type.value);
  if (!date && !is_datetime_type(type)) return otherwise(std::move(node), c);
  std::optional<std::int64_t> style = literal_as_i64(f.args[2]);
  if (!style) return declined(std::move(node), "CONVERT with a style that is not a number", c);
  if (cast_reads_style(*style) || !is_tsql_date_style(*style)) return otherwise(std::move(node), c);
  const ConvertStyle* row = convert_style(*style);
  if (row == nullptr || row->date_length != 0)
    return declined(std::move(node), "CONVERT with style " + std::to_string(*style) + " to a date or time",
                    c);
  TW_TRY(Expression parsed, pattern_call("TO_DATE", std::move(f.args[1]), std::string(row->pattern), c));
  if (date) return parsed;
  ast::Cast cast;
  cast.this_ = std::move(parsed);
  cast.to = type;
  return built(make_cast_node(std::move(cast)), c);
}

// CONVERT(type, value[, style]) and TRY_CONVERT: a style matters when a
// date is written as text, or when text is read as a date.
Result<Expression> style_convert_call(Expression node, const NormalizationContext& c, bool try_form) {
  auto& f = node.get<Kind::Function>();
  const auto* type = f.args.empty() ? nullptr : f.args[0].get_if<Kind::DataType>();
  std::optional<std::size_t> length = type ? tsql_text_length(*type) : std::nullopt;
  // A conversion to a string does not fail; to anything else PostgreSQL
  // has no form that gives NULL.
  if (try_form && !length) return declined(std::move(node), "TRY_CONVERT", c);
  if (f.args.size() != 3) return otherwise(std::move(node), c);
  if (type == nullptr) return declined(std::move(node), "CONVERT with a style that is not a number", c);
  if (!length) {
    const T to = *type;
    return convert_to_date(std::move(node), to, c);
  }
  // The style of a string converted to a string is not read.
  if (string_like_text(f.args[1]) != nullptr) return otherwise(std::move(node), c);
  std::optional<std::int64_t> style = literal_as_i64(f.args[2]);
  if (!style) return declined(std::move(node), "CONVERT with a style that is not a number", c);
  if (*style == 0 || !is_tsql_date_style(*style)) return otherwise(std::move(node), c);
  const ConvertStyle* row = convert_style(*style);
  if (row == nullptr) return declined(std::move(node), "CONVERT with style " + std::to_string(*style), c);
  if (row->date_length != 0 && *length > row->date_length && !holds_time(f.args[1])) {
    return declined(std::move(node),
                    "CONVERT with style " + std::to_string(*style) + " of a value not known to hold a time",
                    c);
  }
  TW_TRY(Expression text, pattern_call("TO_CHAR", std::move(f.args[1]), std::string(row->pattern), c));
  if (*length >= row->length) return text;
  ast::Cast cut;
  cut.this_ = std::move(text);
  T::VarChar varchar;
  varchar.length = static_cast<std::uint32_t>(*length);
  cut.to = T(std::move(varchar));
  return built(make_cast_node(std::move(cut)), c);
}

}  // namespace

Result<Expression> tsql_format_for_postgres(Expression node, const NormalizationContext& c) {
  const auto* f = node.get_if<K::Function>();
  if (f == nullptr) return node;
  if (word_equal(f->name, "FORMAT")) return dotnet_format_call(std::move(node), c);
  if (word_equal(f->name, "CONVERT")) return style_convert_call(std::move(node), c, false);
  if (word_equal(f->name, "TRY_CONVERT")) return style_convert_call(std::move(node), c, true);
  return otherwise(std::move(node), c);
}

}  // namespace tarnwick::scalar
