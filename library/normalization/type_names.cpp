#include "normalization/type_names.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "generator/types/type_features.h"
#include "generator/types/unsigned_types.h"
#include "normalization/casts.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "parser/types/data_types.h"
#include "stack.h"
#include "text.h"
#include "transforms/refusal.h"

namespace tarnwick {

using DT = ast::DataType;
using namespace norm;

namespace {

bool istarts_with(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && word_equal(text.substr(0, prefix.size()), prefix);
}

bool is_space(char ch) {
  return ch == ' ' || ch == '\t' || ch == '\n' || ch == '\r' || ch == '\f' || ch == '\v';
}

DT decimal(std::optional<std::uint32_t> precision, std::optional<std::uint32_t> scale) {
  DT::Decimal d;
  d.precision = precision;
  d.scale = scale;
  return DT(d);
}

DT plain_timestamp(bool zone) {
  DT::Timestamp ts;
  ts.timezone = zone;
  return DT(ts);
}

DT varchar(std::optional<std::uint32_t> length) {
  DT::VarChar v;
  v.length = length;
  return DT(v);
}

// VARCHAR2 and NVARCHAR2 as VARCHAR: VARCHAR2(20 BYTE) keeps its length.
void oracle_varchar2(DT& type, const std::string& name) {
  if (word_equal(name, "varchar2") || word_equal(name, "nvarchar2")) {
    type = varchar(std::nullopt);
    return;
  }
  const std::size_t open = name.find('(');
  if (open == std::string::npos || name.size() < open + 2) return;
  std::string_view inner = std::string_view(name).substr(open + 1, name.size() - open - 2);
  while (!inner.empty() && is_space(inner.front())) inner.remove_prefix(1);
  std::size_t end = 0;
  while (end < inner.size() && !is_space(inner[end])) ++end;
  if (auto length = parse_u32_text(inner.substr(0, end))) type = varchar(length);
}

std::vector<std::string_view> type_parameters(std::string_view text);

void bigquery_type_name(DT& type, const std::string& name, const NormalizationContext& c) {
  if (word_equal(name, "bool")) {
    type = DT(DT::Boolean{});
  } else if (word_equal(name, "bytes")) {
    type = DT(DT::VarBinary{});
  } else if (word_equal(name, "int64")) {
    type = DT(DT::BigInt{});
  } else if (word_equal(name, "string")) {
    type = DT(DT::String{});
  } else if (word_equal(name, "numeric")) {
    type = target_row(c).bare_decimal_is_narrow ? decimal(38, 9) : decimal(std::nullopt, std::nullopt);
  } else if (word_equal(name, "bignumeric") || word_equal(name, "bigdecimal")) {
    // BIGNUMERIC holds 38 digits after the point and 38.76 before it.
    type = decimal(77, 38);
  } else if (istarts_with(name, "bignumeric(") || istarts_with(name, "bigdecimal(")) {
    const std::vector<std::string_view> parts =
        type_parameters(std::string_view(name).substr(11, name.size() - 12));
    const auto precision = parts.empty() ? std::nullopt : parse_u32_text(parts[0]);
    const auto scale = parts.size() == 2 ? parse_u32_text(parts[1]) : std::optional<std::uint32_t>(0);
    if (precision && scale && parts.size() <= 2 && name.back() == ')') type = decimal(precision, scale);
  } else if (word_equal(name, "float64")) {
    type = DT(DT::Double{});
  } else if (word_equal(name, "datetime")) {
    type = plain_timestamp(false);
  }
}

// NUMERIC(p, s) kept as text by the T-SQL reader.
void tsql_numeric(DT& type, const std::string& name) {
  if (word_equal(name, "numeric")) {
    type = decimal(std::nullopt, std::nullopt);
    return;
  }
  if (!istarts_with(name, "numeric(") || name.back() != ')') return;
  const std::string_view inner = std::string_view(name).substr(8, name.size() - 9);
  const std::size_t comma = inner.find(',');
  const auto precision = parse_u32_text(inner.substr(0, comma));
  const auto scale = comma == std::string_view::npos ? std::nullopt : parse_u32_text(inner.substr(comma + 1));
  type = decimal(precision, scale);
}

void tsql_custom(DT& type, const std::string& name, const NormalizationContext& c) {
  const bool hive = c.to(kHiveFamily);
  if (word_equal(name, "real")) {
    type = DT(DT::Float{});
  } else if (word_equal(name, "bit")) {
    type = DT(DT::Boolean{});
  } else if (word_equal(name, "image")) {
    type = DT(DT::Blob{});
  } else if (word_equal(name, "money")) {
    // MONEY holds 19 digits, 4 after the point; SMALLMONEY 10, 4 after it.
    type = decimal(19, 4);
  } else if (word_equal(name, "smallmoney")) {
    type = decimal(10, 4);
  } else if (word_equal(name, "rowversion")) {
    // ROWVERSION is eight bytes, every value of it.
    type = DT(DT::VarBinary{8});
  } else if (word_equal(name, "datetime2") || istarts_with(name, "datetime2(")) {
    type = plain_timestamp(false);
  } else if (word_equal(name, "datetimeoffset")) {
    type = plain_timestamp(!hive);
  } else if (word_equal(name, "uniqueidentifier")) {
    type = hive ? DT(DT::Custom{"STRING"}) : varchar(36);
  } else if (istarts_with(name, "time(")) {
    if (hive) type = plain_timestamp(false);
  } else if (istarts_with(name, "numeric")) {
    tsql_numeric(type, name);
  }
}

void tsql_type_name(DT& type, const NormalizationContext& c) {
  const bool from_tsql = source_row(c).unsigned_tinyint_and_money_types;
  const bool to_tsql = target_row(c).unsigned_tinyint_and_money_types;
  if (type.is<DT::TinyInt>()) {
    // T-SQL's TINYINT is unsigned (0 to 255).
    if (!from_tsql || to_tsql) return;
    if (target_row(c).unsigned_integer_types) {
      type = DT(DT::UInt8{});
    } else if (c.to(kHiveFamily)) {
      type = DT(DT::SmallInt{});
    }
    return;
  }
  if (auto* i = type.get_if<DT::Int>()) {
    if (from_tsql && i->integer_spelling && c.to(kSparkDatabricks)) i->integer_spelling = false;
    return;
  }
  if (auto* f = type.get_if<DT::Float>()) {
    if (f->real_spelling) {
      type = DT(DT::Float{});
      return;
    }
    if (c.to(kTsqlFamily)) return;
    // FLOAT(n) is single precision up to 24 bits of mantissa; FLOAT alone is
    // FLOAT(53).
    if (f->precision && *f->precision < 25) {
      type = DT(DT::Float{});
    } else {
      type = DT(DT::Double{});
    }
    return;
  }
  // BIT, read as the bit type, is T-SQL's 0 or 1 (or NULL).
  if (const auto* bit = type.get_if<DT::Bit>(); bit && !bit->length) {
    if (from_tsql && !to_tsql) type = DT(DT::Boolean{});
    return;
  }
  const auto* custom = type.get_if<DT::Custom>();
  if (!custom) return;
  const std::string name = custom->name;
  if (word_equal(name, "real")) {
    type = DT(DT::Float{});
    return;
  }
  if (from_tsql && !to_tsql) tsql_custom(type, name, c);
}

const TypeNameMeaning* meaning_in(std::span<const TypeNameMeaning> names, std::string_view name) {
  for (const TypeNameMeaning& row : names) {
    if (word_equal(row.name, name)) return &row;
  }
  return nullptr;
}

DT type_of_meaning(NamedTypeMeaning meaning, std::optional<std::uint32_t> length) {
  using M = NamedTypeMeaning;
  switch (meaning) {
    case M::TinyInt:
      return DT(DT::TinyInt{});
    case M::SmallInt:
      return DT(DT::SmallInt{});
    case M::Int:
      return DT(DT::Int{});
    case M::BigInt:
      return DT(DT::BigInt{});
    case M::Real: {
      DT::Float f;
      f.real_spelling = true;
      return DT(f);
    }
    case M::Double:
      return DT(DT::Double{});
    case M::Date:
      return DT(DT::Date{});
    default:
      // BPCHAR(n) is CHAR(n); BPCHAR alone a text of any length.
      if (length) return DT(DT::Char{length});
      return DT(DT::Text{});
  }
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  return text;
}

// The parameters of a type text, split at the commas outside quotes and
// parentheses, each trimmed.
std::vector<std::string_view> type_parameters(std::string_view text) {
  std::vector<std::string_view> out;
  if (trimmed(text).empty()) return out;
  std::size_t depth = 0;
  std::size_t from = 0;
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (quote) {
      if (ch == '\\') {
        ++i;
      } else if (ch == quote) {
        quote = 0;
      }
    } else if (ch == '\'' || ch == '"' || ch == '`') {
      quote = ch;
    } else if (ch == '(') {
      ++depth;
    } else if (ch == ')') {
      if (depth) --depth;
    } else if (ch == ',' && depth == 0) {
      out.push_back(trimmed(text.substr(from, i - from)));
      from = i + 1;
    }
  }
  out.push_back(trimmed(text.substr(from)));
  return out;
}

// DateTime64(3, 'UTC'), DateTime('UTC'): the precision a number gives and
// the time zone a quoted name gives; none for any other parameter.
std::optional<DT> timestamp_of_parameters(std::string_view text) {
  DT::Timestamp ts;
  ts.timezone = false;
  for (std::string_view part : type_parameters(text)) {
    if (!part.empty() && part.front() == '\'') {
      if (ts.timezone) return std::nullopt;
      ts.timezone = true;
    } else if (auto p = parse_u32_text(part); p && !ts.precision && !ts.timezone) {
      ts.precision = p;
    } else {
      return std::nullopt;
    }
  }
  return DT(ts);
}

std::optional<std::int64_t> enum_number(const std::optional<std::string>& text) {
  if (!text) return std::nullopt;
  std::string_view t = trimmed(*text);
  bool negative = false;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) {
    negative = t.front() == '-';
    t.remove_prefix(1);
  }
  const auto magnitude = parse_u32_text(t);
  if (!magnitude) return std::nullopt;
  return negative ? -static_cast<std::int64_t>(*magnitude) : static_cast<std::int64_t>(*magnitude);
}

// An enumeration whose values carry numbers ('a' = 2, 'b' = 1) for a target
// whose ENUM orders its values as listed: listed in the order of their
// numbers, which is how the source compares and sorts them, the numbers
// dropped.
void enum_in_number_order(DT::Enum& e) {
  if (e.assignments.size() != e.values.size()) {
    e.assignments.clear();
    return;
  }
  std::vector<std::pair<std::int64_t, std::string>> numbered;
  numbered.reserve(e.values.size());
  for (std::size_t i = 0; i < e.values.size(); ++i) {
    const auto n = enum_number(e.assignments[i]);
    if (!n) {
      e.assignments.clear();
      return;
    }
    numbered.emplace_back(*n, std::move(e.values[i]));
  }
  std::stable_sort(numbered.begin(), numbered.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < numbered.size(); ++i) e.values[i] = std::move(numbered[i].second);
  e.assignments.clear();
}

// The source's reading of a type text, none where it reads none.
std::optional<DT> reread(std::string_view text, const NormalizationContext& c) {
  Result<DT> parsed = parse_data_type(text, c.source);
  if (!parsed.ok()) return std::nullopt;
  return std::move(*parsed);
}

// A type name of the source (INT8, FLOAT4, BPCHAR(3), ClickHouse's Int16
// and FixedString(3)) that the target reads otherwise or not at all: the
// type it stands for, which the target writes in its own spelling; one the
// target has no type for is reported.
Status named_type_meaning(DT& type, const NormalizationContext& c) {
  using M = NamedTypeMeaning;
  const auto* custom = type.get_if<DT::Custom>();
  if (!custom || source_row(c).type_name_meanings.empty()) return {};
  const std::string_view name = custom->name;
  const std::size_t open = name.find('(');
  std::string_view base = name.substr(0, open);
  while (!base.empty() && is_space(base.back())) base.remove_suffix(1);
  const TypeNameMeaning* row = meaning_in(source_row(c).type_name_meanings, base);
  if (!row) return {};
  const TypeNameMeaning* theirs = meaning_in(target_row(c).type_name_meanings, base);
  if (theirs && theirs->meaning == row->meaning) return {};
  std::optional<std::string_view> inside;
  if (open != std::string_view::npos) {
    if (name.back() != ')') return {};
    inside = name.substr(open + 1, name.size() - open - 2);
  }
  switch (row->meaning) {
    case M::Text:
    case M::FixedChar: {
      std::optional<std::uint32_t> length;
      if (inside) {
        length = parse_u32_text(*inside);
        if (!length) return {};
      }
      if (row->meaning == M::FixedChar && !length) return {};
      type = type_of_meaning(M::Text, length);
      return {};
    }
    case M::Timestamp: {
      // DateTime alone is the target's own date-time type already.
      if (!inside) return {};
      if (auto ts = timestamp_of_parameters(*inside)) type = std::move(*ts);
      return {};
    }
    case M::DecimalOfScale: {
      const auto scale = inside ? parse_u32_text(*inside) : std::nullopt;
      if (scale && *scale <= row->digits) type = decimal(row->digits, scale);
      return {};
    }
    case M::WholeDecimal:
      if (!inside) type = decimal(row->digits, 0);
      return {};
    case M::Inner: {
      if (!inside) return {};
      auto inner = reread(*inside, c);
      if (!inner) return {};
      type = std::move(*inner);
      return named_type_meaning(type, c);
    }
    case M::Tuple: {
      auto fields = inside ? reread(concat("STRUCT(", *inside, ")"), c) : std::nullopt;
      const auto* s = fields ? fields->get_if<DT::Struct>() : nullptr;
      if (!s ||
          std::any_of(s->fields_.begin(), s->fields_.end(), [](const auto& f) { return f.name.empty(); }))
        return refuse(c, "a Tuple of unnamed elements");
      type = std::move(*fields);
      return {};
    }
    case M::Enumeration: {
      // Kept as read: a type the writer reports by its name is not reported
      // here too.
      if (!target_row(c).inline_enum_types) {
        if (builtin_type_word_lacking(data_type_features(c.target), ascii_upper(base))) return {};
        return refuse(c, concat("the ", base, " type"));
      }
      auto values = inside ? reread(concat("ENUM(", *inside, ")"), c) : std::nullopt;
      if (!values || !values->is<DT::Enum>()) return {};
      enum_in_number_order(*values->get_if<DT::Enum>());
      type = std::move(*values);
      return {};
    }
    case M::Decimal: {
      const std::vector<std::string_view> parts =
          inside ? type_parameters(*inside) : std::vector<std::string_view>{};
      if (parts.size() > 2) return {};
      const auto precision =
          parts.empty() ? std::optional<std::uint32_t>(row->digits) : parse_u32_text(parts[0]);
      const auto scale = parts.size() < 2 ? std::optional<std::uint32_t>(0) : parse_u32_text(parts[1]);
      if (!precision || !scale) return {};
      type = decimal(precision, scale);
      return {};
    }
    case M::PlainTimestamp:
    case M::ZonedTimestamp: {
      DT::Timestamp ts;
      ts.timezone = row->meaning == M::ZonedTimestamp;
      if (inside) {
        ts.precision = parse_u32_text(*inside);
        if (!ts.precision) return {};
      }
      type = DT(ts);
      return {};
    }
    case M::TimestampOfDigits: {
      if (inside) return {};
      DT::Timestamp ts;
      ts.precision = row->digits;
      type = DT(ts);
      return {};
    }
    case M::IpAddress: {
      const std::string_view theirs_name = target_row(c).ip_address_type;
      if (theirs_name.empty()) return refuse(c, "an IPv4 or IPv6 type");
      type = DT(DT::Custom{std::string(theirs_name)});
      return {};
    }
    default:
      if (inside) return {};
      type = type_of_meaning(row->meaning, std::nullopt);
      return {};
  }
}

// An unsigned integer for a target without unsigned types: the signed type
// that holds every value of it (UINTEGER as BIGINT, UBIGINT as
// DECIMAL(20, 0)). T-SQL's TINYINT is the unsigned 8-bit type.
void widened_unsigned(DT& type, const NormalizationContext& c) {
  // A signed TINYINT for a target whose TINYINT is unsigned: SMALLINT keeps
  // its negative values.
  if (type.is<DT::TinyInt>() && target_row(c).unsigned_tinyint_and_money_types &&
      !source_row(c).unsigned_tinyint_and_money_types) {
    type = DT(DT::SmallInt{});
    return;
  }
  // A signed 128-bit integer of a source that has one, for a target that
  // has none: the DECIMAL that holds every value.
  if (type.is<DT::Int128>() && source_row(c).signed_int128_type && !target_row(c).signed_int128_type) {
    type = decimal(39, 0);
    return;
  }
  const UnsignedIntegerForm form = target_row(c).unsigned_integer_form;
  if (form == UnsignedIntegerForm::Kept) return;
  if (form == UnsignedIntegerForm::KeptTo64 && !type.is<DT::UInt128>()) return;
  if (type.is<DT::UInt8>() && target_row(c).unsigned_tinyint_and_money_types) {
    type = DT(DT::TinyInt{});
    return;
  }
  const bool unsigned_kind = type.is<DT::UInt8>() || type.is<DT::UInt16>() || type.is<DT::UInt32>() ||
                             type.is<DT::UInt64>() || type.is<DT::UInt128>();
  if (!unsigned_kind) return;
  if (auto wide = signed_type_holding_unsigned(type)) type = std::move(*wide);
}

// A timestamp, plain or zoned, that names no precision keeps the digits of
// a second its source's type keeps where the target's type without one
// keeps fewer: PostgreSQL's TIMESTAMPTZ (six digits) is MySQL's
// TIMESTAMP(6), not its TIMESTAMP (whole seconds).
void timestamp_keeping_source_fraction(DT& type, const NormalizationContext& c) {
  auto* ts = type.get_if<DT::Timestamp>();
  if (!ts || ts->precision) return;
  const std::uint8_t digits = source_row(c).plain_timestamp_fraction_digits;
  if (target_row(c).plain_timestamp_fraction_digits < digits) ts->precision = digits;
}

Status own_type_name(DT& type, const NormalizationContext& c) {
  TW_CHECK(named_type_meaning(type, c));
  if (type.is<DT::Float>() && data_type_features(c.source).floats_are_doubles &&
      !data_type_features(c.target).floats_are_doubles)
    type = DT(DT::Double{});
  widened_unsigned(type, c);
  timestamp_keeping_source_fraction(type, c);
  if (source_row(c).varchar2_names_oracle_type && !target_row(c).varchar2_types) {
    if (const auto* custom = type.get_if<DT::Custom>()) {
      const std::string& n = custom->name;
      if (word_equal(n, "varchar2") || word_equal(n, "nvarchar2") || istarts_with(n, "varchar2(") ||
          istarts_with(n, "nvarchar2(")) {
        oracle_varchar2(type, std::string(n));
        return {};
      }
    }
  }
  if (source_row(c).int64_type_names) {
    if (target_row(c).int64_type_names) return {};
    if (const auto* custom = type.get_if<DT::Custom>())
      bigquery_type_name(type, std::string(custom->name), c);
    return {};
  }
  if (c.from(kTsqlFamily)) {
    tsql_type_name(type, c);
    return {};
  }
  if (target_row(c).floats_are_one_type && !source_row(c).floats_are_one_type && type.is<DT::Float>())
    type = DT(DT::Custom{"FLOAT"});
  return {};
}

// A MAP, STRUCT or INTERVAL column for a target whose columns do not take
// it: reported. (Inside an array it is left to the array's own form: a target
// that stores arrays as JSON holds them there.)
Status composite_column_types(const DT& type, const NormalizationContext& c) {
  const DT* t = &type;
  while (const auto* n = t->get_if<DT::Nullable>()) t = &*n->inner;
  if (t->is<DT::Map>() && !target_row(c).map_types) return refuse(c, "a MAP column type");
  if (t->is<DT::Struct>() && !target_row(c).struct_types) return refuse(c, "a STRUCT column type");
  if (t->is<DT::Interval>() && !target_row(c).interval_column_types)
    return refuse(c, "an INTERVAL column type");
  return {};
}

// An ENUM column for a target without one written in place, and a SET
// column for a target without SET: the VARCHAR that holds every value (a
// SET's value is its members joined by commas); reported where the target's
// VARCHAR takes no such length.
Status enum_or_set_column(DT& type, const NormalizationContext& c) {
  std::size_t length = 0;
  if (const auto* e = type.get_if<DT::Enum>()) {
    if (target_row(c).inline_enum_types) return {};
    for (const std::string& value : e->values) length = std::max(length, value.size());
  } else if (const auto* set = type.get_if<DT::Set>()) {
    if (target_row(c).set_types) return {};
    for (const std::string& value : set->values) length += value.size() + 1;
    if (length) --length;
  } else {
    return {};
  }
  const std::uint32_t limit = target_row(c).varchar_column_length_limit;
  if (limit && length > limit) return refuse(c, "an ENUM or SET column longer than the longest VARCHAR");
  type = varchar(static_cast<std::uint32_t>(std::max<std::size_t>(length, 1)));
  return {};
}

// A zone-less timestamp column for a target whose TIMESTAMP column holds
// only 1970 to 2038 in UTC: the DATETIME that keeps the source's fraction
// of a second.
void limited_timestamp_column(DT& type, const NormalizationContext& c) {
  if (!target_row(c).timestamp_columns_limited || source_row(c).timestamp_columns_limited) return;
  const auto* ts = type.get_if<DT::Timestamp>();
  if (!ts || ts->timezone) return;
  type = DT(DT::Custom{datetime_keeping_fraction(type, c)});
}

}  // namespace

std::optional<std::uint32_t> parse_u32_text(std::string_view text) {
  while (!text.empty() && is_space(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_space(text.back())) text.remove_suffix(1);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty()) return std::nullopt;
  std::uint64_t value = 0;
  for (char ch : text) {
    if (ch < '0' || ch > '9') return std::nullopt;
    value = value * 10 + static_cast<std::uint64_t>(ch - '0');
    if (value > 0xFFFFFFFFULL) return std::nullopt;
  }
  return static_cast<std::uint32_t>(value);
}

Status normalize_type_names(DT& type, const NormalizationContext& c) {
  return stack::grow_stack([&]() -> Status {
    TW_CHECK(own_type_name(type, c));
    if (auto* a = type.get_if<DT::Array>()) {
      TW_CHECK(normalize_type_names(*a->element_type, c));
    } else if (auto* l = type.get_if<DT::List>()) {
      TW_CHECK(normalize_type_names(*l->element_type, c));
    } else if (auto* s = type.get_if<DT::Struct>()) {
      for (auto& field : s->fields_) TW_CHECK(normalize_type_names(field.data_type, c));
    } else if (auto* m = type.get_if<DT::Map>()) {
      TW_CHECK(normalize_type_names(*m->key_type, c));
      TW_CHECK(normalize_type_names(*m->value_type, c));
    } else if (auto* n = type.get_if<DT::Nullable>()) {
      TW_CHECK(normalize_type_names(*n->inner, c));
      // Nullable(t) is the type t where the target writes no Nullable.
      if (!data_type_features(c.target).nullable_type_written) {
        DT inner = std::move(*n->inner);
        type = std::move(inner);
      }
    }
    return {};
  });
}

namespace {

// Whether the target reads a CAST to the INTERVAL type `t`.
bool interval_cast_read(const DT::Interval& t, const NormalizationContext& c) {
  const auto unit_is = [](const std::optional<std::string>& unit, std::string_view word) {
    return unit && word_equal(*unit, word);
  };
  switch (target_row(c).interval_casts) {
    case IntervalCasts::Any:
      return true;
    case IntervalCasts::Ranges:
      return (unit_is(t.unit, "YEAR") && unit_is(t.to, "MONTH")) ||
             (unit_is(t.unit, "DAY") && unit_is(t.to, "SECOND"));
    case IntervalCasts::Qualified:
      return t.unit.has_value();
    case IntervalCasts::None:
      return false;
  }
  return false;
}

}  // namespace

Status normalize_cast_type(DT& type, const NormalizationContext& c) {
  TW_CHECK(normalize_type_names(type, c));
  const DT* t = &type;
  while (const auto* n = t->get_if<DT::Nullable>()) t = &*n->inner;
  if (t->is<DT::Enum>() && (!target_row(c).inline_enum_types || target_row(c).enum_casts_refused))
    return refuse(c, "a CAST to an ENUM type");
  if (const auto* interval = t->get_if<DT::Interval>(); interval && !interval_cast_read(*interval, c))
    return refuse(c, "a CAST to an INTERVAL type");
  return {};
}

Status normalize_column_type(DT& type, const NormalizationContext& c) {
  TW_CHECK(normalize_type_names(type, c));
  TW_CHECK(enum_or_set_column(type, c));
  limited_timestamp_column(type, c);
  return composite_column_types(type, c);
}

}  // namespace tarnwick
