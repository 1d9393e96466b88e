/*
 * Turns names, type texts and date-part texts into syntax tree nodes. Dotted names are split into
 * views, and their parts become identifiers through one shared quoting decision, so tables,
 * columns and insert targets treat odd names alike. Cast types are trimmed and looked up in a
 * short table before the data type parser is tried, while extract fields fall back to a custom
 * part. The functions keep no state: they move their operands into the new node, and only the
 * table and cast helpers can fail.
 */
#include "builder/mod.h"

#include <array>
#include <cstdint>
#include <optional>
#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "message_text.h"
#include "parser/types/data_types.h"
#include "plain_name.h"
#include "text.h"

namespace tarnwick {

namespace {

// Shorthand for the record struct behind a node kind, used wherever a node is filled in field by
// field.
template <Kind K>
using Rec = typename ast::KindRecord<K>::type;

// Returns at least one part and keeps empty ones: "" gives one empty part and "a..b" gives "a", ""
// and "b". The parts are views, so the text must outlive them.
std::vector<std::string_view> split_at_dots(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t dot = text.find('.', start);
    if (dot == std::string_view::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, dot - start));
    start = dot + 1;
  }
}

// The length of the UTF-8 sequence of a white-space character (Unicode
// White_Space) at the start of `text`, or 0.
std::size_t leading_space_length(std::string_view text) {
  // Bytes are read as unsigned, because a plain char may be signed and a byte such as 0xE2 would
  // then compare as negative.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  if (text.empty()) return 0;
  const unsigned char c = byte(0);
  // The range 0x09 to 0x0D runs from tab to carriage return.
  if (c == ' ' || (c >= 0x09 && c <= 0x0D)) return 1;
  // The two-byte cases are U+0085 (next line) and U+00A0 (no-break space).
  if (c == 0xC2 && text.size() >= 2 && (byte(1) == 0x85 || byte(1) == 0xA0)) return 2;
  if (text.size() < 3) return 0;
  // Three UTF-8 bytes are packed into one number so that a run of characters becomes a numeric
  // range: U+200A is E2 80 8A, giving 0xE2808A. The size check above keeps byte(2) inside the
  // text.
  const std::uint32_t code = (std::uint32_t{c} << 16) | (std::uint32_t{byte(1)} << 8) | byte(2);
  // U+1680, U+2000-U+200A, U+2028, U+2029, U+202F, U+205F, U+3000.
  if (code == 0xE19A80 || (code >= 0xE28080 && code <= 0xE2808A) || code == 0xE280A8 || code == 0xE280A9 ||
      code == 0xE280AF || code == 0xE2819F || code == 0xE38080) {
    return 3;
  }
  return 0;
}

// The same for a white-space character at the end of `text`.
std::size_t trailing_space_length(std::string_view text) {
  // The last character may take one to three bytes, so each tail length is tried. The match must
  // fill the whole tail: in "a bc" the three-byte tail " bc" begins with a space of length 1,
  // which is not 3, so nothing is cut.
  for (std::size_t n = 1; n <= 3 && n <= text.size(); ++n) {
    const std::string_view tail = text.substr(text.size() - n);
    if (leading_space_length(tail) == n) return n;
  }
  return 0;
}

std::string_view trim_white_space(std::string_view text) {
  while (const std::size_t n = leading_space_length(text)) text.remove_prefix(n);
  while (const std::size_t n = trailing_space_length(text)) text.remove_suffix(n);
  return text;
}

// The types a cast takes by name without reading the text.
std::optional<ast::DataType> common_cast_type(std::string_view upper) {
  using DT = ast::DataType;
  // Expects text already trimmed and in upper case. Only bare names match: "VARCHAR(10)" finds
  // nothing here and goes on to the type parser, which reads its length.
  if (upper == "BOOL" || upper == "BOOLEAN") return DT(DT::Boolean{});
  if (upper == "TINYINT") return DT(DT::TinyInt{});
  if (upper == "SMALLINT") return DT(DT::SmallInt{});
  if (upper == "INT") return DT(DT::Int{});
  if (upper == "INTEGER") {
    // INTEGER is the same type as INT; the flag records which spelling was used.
    DT::Int type;
    type.integer_spelling = true;
    return DT(type);
  }
  if (upper == "BIGINT") return DT(DT::BigInt{});
  if (upper == "FLOAT") return DT(DT::Float{});
  if (upper == "DOUBLE") return DT(DT::Double{});
  if (upper == "CHAR") return DT(DT::Char{});
  if (upper == "VARCHAR") return DT(DT::VarChar{});
  if (upper == "TEXT") return DT(DT::Text{});
  if (upper == "DATE") return DT(DT::Date{});
  if (upper == "TIMESTAMP") return DT(DT::Timestamp{});
  return std::nullopt;
}

ast::DateTimeField date_time_field(const std::string& upper) {
  using F = ast::DateTimeField;
  // Two spellings can lead to one part, as DOW and DAYOFWEEK do. Unlisted text does not fail but
  // is kept in upper case, so "isodow" becomes the custom part "ISODOW".
  if (upper == "YEAR") return F(F::Year{});
  if (upper == "MONTH") return F(F::Month{});
  if (upper == "DAY") return F(F::Day{});
  if (upper == "HOUR") return F(F::Hour{});
  if (upper == "MINUTE") return F(F::Minute{});
  if (upper == "SECOND") return F(F::Second{});
  if (upper == "MILLISECOND") return F(F::Millisecond{});
  if (upper == "MICROSECOND") return F(F::Microsecond{});
  if (upper == "DOW" || upper == "DAYOFWEEK") return F(F::DayOfWeek{});
  if (upper == "DOY" || upper == "DAYOFYEAR") return F(F::DayOfYear{});
  if (upper == "WEEK") return F(F::Week{});
  if (upper == "QUARTER") return F(F::Quarter{});
  if (upper == "EPOCH") return F(F::Epoch{});
  if (upper == "TIMEZONE") return F(F::Timezone{});
  if (upper == "TIMEZONE_HOUR") return F(F::TimezoneHour{});
  if (upper == "TIMEZONE_MINUTE") return F(F::TimezoneMinute{});
  if (upper == "DATE") return F(F::Date{});
  if (upper == "TIME") return F(F::Time{});
  return F(F::Custom{upper});
}

Expression make_ordered(Expression expression, bool desc) {
  ast::Ordered ordered;
  ordered.this_ = std::move(expression);
  ordered.desc = desc;
  // Exactly one of the two flags is set, so an item made here has a stated direction in both
  // cases.
  ordered.explicit_asc = !desc;
  return Expression::make<Kind::Ordered>(std::move(ordered));
}

}  // namespace

// The text is taken as one name and is not split at dots: "a.b" becomes a single quoted
// identifier. Callers that accept dotted names split them first.
ast::Identifier make_builder_identifier(std::string_view text) {
  ast::Identifier id;
  id.name = std::string(text);
  id.quoted = !stays_unquoted_name(text);
  return id;
}

Result<ast::TableRef> make_table_from_dotted_name(std::string_view text) {
  const std::vector<std::string_view> parts = split_at_dots(text);
  if (parts.size() > 3) {
    return Error::invalid_input("table name must have at most three dotted parts, found " +
                                std::to_string(parts.size()) + ": " + message_text(text));
  }
  ast::TableRef ref;
  // Parts are assigned from the right, since the last one is the table: "s.t" sets name t and
  // schema s, and "c.s.t" adds catalog c.
  ref.name = make_builder_identifier(parts.back());
  if (parts.size() >= 2) ref.schema = make_builder_identifier(parts[parts.size() - 2]);
  if (parts.size() == 3) ref.catalog = make_builder_identifier(parts[0]);
  return ref;
}

Expression make_column_from_dotted_name(std::string_view text) {
  const std::vector<std::string_view> parts = split_at_dots(text);
  bool none_empty = true;
  for (std::string_view part : parts) none_empty = none_empty && !part.empty();
  Rec<Kind::Column> column;
  // With four parts, "a.b.c.d" becomes Dot(Dot(a.b, c), d), where a.b is a column b of table a.
  // Each pass wraps the result so far, so the last part is outermost.
  if (parts.size() >= 3 && none_empty) {
    column.table = make_builder_identifier(parts[0]);
    column.name = make_builder_identifier(parts[1]);
    Expression result = Expression::make<Kind::Column>(std::move(column));
    for (std::size_t i = 2; i < parts.size(); ++i) {
      Rec<Kind::Dot> dot;
      dot.this_ = std::move(result);
      dot.field = make_builder_identifier(parts[i]);
      result = Expression::make<Kind::Dot>(std::move(dot));
    }
    return result;
  }
  // Also reached by longer names with an empty part: "a..b" splits at the last dot into table "a."
  // and column "b", and the table part is quoted because it holds a dot.
  const std::size_t last = text.rfind('.');
  if (last == std::string_view::npos) {
    column.name = make_builder_identifier(text);
  } else {
    column.table = make_builder_identifier(text.substr(0, last));
    column.name = make_builder_identifier(text.substr(last + 1));
  }
  return Expression::make<Kind::Column>(std::move(column));
}

Result<Expression> make_cast_from_type_text(Expression expression, std::string_view type_text) {
  const std::string_view trimmed = trim_white_space(type_text);
  // The upper-cased text is a temporary that lives only until the end of this statement. That is
  // enough, because the returned type keeps no reference to it.
  std::optional<ast::DataType> type = common_cast_type(ascii_upper(trimmed));
  if (!type) {
    // Read as one whole data type: text that is no type, or that holds more
    // than one, is refused rather than kept as written or cut short.
    Result<ast::DataType> parsed = parse_data_type(trimmed, DialectType::Generic);
    if (!parsed.ok()) {
      // The message shows the text as the caller gave it, not the trimmed form.
      return Error::invalid_input("cast type is not one data type: " + message_text(type_text));
    }
    type = std::move(*parsed);
  }
  Rec<Kind::Cast> cast;
  cast.this_ = std::move(expression);
  cast.to = std::move(*type);
  return Expression::make<Kind::Cast>(std::move(cast));
}

Expression make_extract(std::string_view field_text, Expression expression) {
  Rec<Kind::Extract> extract;
  extract.this_ = std::move(expression);
  extract.field = date_time_field(ascii_upper(field_text));
  return Expression::make<Kind::Extract>(std::move(extract));
}

Expression make_between(Expression this_, Expression low, Expression high) {
  Rec<Kind::Between> between;
  between.this_ = std::move(this_);
  between.low = std::move(low);
  between.high = std::move(high);
  return Expression::make<Kind::Between>(std::move(between));
}

Expression make_ordered_ascending(Expression expression) {
  return make_ordered(std::move(expression), false);
}

Expression make_ordered_descending(Expression expression) {
  return make_ordered(std::move(expression), true);
}

void insert_with_columns(Rec<Kind::Insert>& insert, const std::vector<std::string>& names) {
  std::vector<ast::Identifier> columns;
  columns.reserve(names.size());
  for (const std::string& name : names) columns.push_back(make_builder_identifier(name));
  // Replaces any columns set before; an empty name list leaves the insert with an empty column
  // list.
  insert.columns = std::move(columns);
}

Expression make_aliased_subquery(Expression expression, ast::Identifier alias) {
  Rec<Kind::Subquery> subquery;
  subquery.this_ = std::move(expression);
  subquery.alias = std::move(alias);
  subquery.alias_explicit_as = true;
  subquery.modifiers_inside = true;
  return Expression::make<Kind::Subquery>(std::move(subquery));
}

Expression make_column_with_qualifier(std::string_view table, const ast::Identifier& name) {
  Rec<Kind::Column> column;
  column.name = name;
  ast::Identifier qualifier;
  qualifier.name = std::string(table);
  column.table = std::move(qualifier);
  return Expression::make<Kind::Column>(std::move(column));
}

}  // namespace tarnwick
