#include "normalization/type_names.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "stack.h"
#include "text.h"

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
    type = DT(DT::Custom{"BLOB"});
  } else if (word_equal(name, "money")) {
    // MONEY holds 19 digits, 4 after the point; SMALLMONEY 10, 4 after it.
    type = decimal(19, 4);
  } else if (word_equal(name, "smallmoney")) {
    type = decimal(10, 4);
  } else if (word_equal(name, "rowversion")) {
    type = DT(DT::Custom{"BINARY"});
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

std::optional<NamedTypeMeaning> meaning_in(std::span<const TypeNameMeaning> names, std::string_view name) {
  for (const TypeNameMeaning& row : names) {
    if (word_equal(row.name, name)) return row.meaning;
  }
  return std::nullopt;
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
    case M::Text:
      // BPCHAR(n) is CHAR(n); BPCHAR alone a text of any length.
      if (length) return DT(DT::Char{length});
      return DT(DT::Text{});
  }
  return DT(DT::Text{});
}

// A sized type name of the source (INT8, FLOAT4, BPCHAR(3), ClickHouse's
// Int16) that the target reads otherwise or not at all: the type it stands
// for. Only BPCHAR takes a length.
bool sized_type_name(DT& type, const NormalizationContext& c) {
  const auto* custom = type.get_if<DT::Custom>();
  if (!custom || source_row(c).type_name_meanings.empty()) return false;
  const std::string_view name = custom->name;
  const std::size_t open = name.find('(');
  std::string_view base = name.substr(0, open);
  while (!base.empty() && is_space(base.back())) base.remove_suffix(1);
  const auto meaning = meaning_in(source_row(c).type_name_meanings, base);
  if (!meaning || meaning_in(target_row(c).type_name_meanings, base) == meaning) return false;
  std::optional<std::uint32_t> length;
  if (open != std::string_view::npos) {
    if (*meaning != NamedTypeMeaning::Text || name.back() != ')') return false;
    length = parse_u32_text(name.substr(open + 1, name.size() - open - 2));
    if (!length) return false;
  }
  type = type_of_meaning(*meaning, length);
  return true;
}

// An unsigned integer for a target without unsigned types: the signed type
// that holds every value of it (UINTEGER as BIGINT). There is no signed
// integer wide enough for UBIGINT and UHUGEINT: they become DECIMAL(20, 0)
// and DECIMAL(39, 0), which keep every value and add, subtract and multiply
// exactly. T-SQL's TINYINT is the unsigned 8-bit type.
void widened_unsigned(DT& type, const NormalizationContext& c) {
  // A signed TINYINT for a target whose TINYINT is unsigned: SMALLINT keeps
  // its negative values.
  if (type.is<DT::TinyInt>() && target_row(c).unsigned_tinyint_and_money_types &&
      !source_row(c).unsigned_tinyint_and_money_types) {
    type = DT(DT::SmallInt{});
    return;
  }
  const UnsignedIntegerForm form = target_row(c).unsigned_integer_form;
  if (form == UnsignedIntegerForm::Kept) return;
  if (type.is<DT::UInt128>()) {
    type = decimal(39, 0);
    return;
  }
  if (form == UnsignedIntegerForm::KeptTo64) return;
  if (type.is<DT::UInt8>()) {
    type = target_row(c).unsigned_tinyint_and_money_types ? DT(DT::TinyInt{}) : DT(DT::SmallInt{});
  } else if (type.is<DT::UInt16>()) {
    type = DT(DT::Int{});
  } else if (type.is<DT::UInt32>()) {
    type = DT(DT::BigInt{});
  } else if (type.is<DT::UInt64>()) {
    type = decimal(20, 0);
  }
}

void own_type_name(DT& type, const NormalizationContext& c) {
  sized_type_name(type, c);
  widened_unsigned(type, c);
  if (source_row(c).varchar2_names_oracle_type && !target_row(c).varchar2_types) {
    if (const auto* custom = type.get_if<DT::Custom>()) {
      const std::string& n = custom->name;
      if (word_equal(n, "varchar2") || word_equal(n, "nvarchar2") || istarts_with(n, "varchar2(") ||
          istarts_with(n, "nvarchar2(")) {
        oracle_varchar2(type, std::string(n));
        return;
      }
    }
  }
  if (source_row(c).int64_type_names) {
    if (target_row(c).int64_type_names) return;
    if (const auto* custom = type.get_if<DT::Custom>())
      bigquery_type_name(type, std::string(custom->name), c);
    return;
  }
  if (c.from(kTsqlFamily)) {
    tsql_type_name(type, c);
    return;
  }
  if (target_row(c).floats_are_one_type && !source_row(c).floats_are_one_type && type.is<DT::Float>())
    type = DT(DT::Custom{"FLOAT"});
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

void normalize_type_names(DT& type, const NormalizationContext& c) {
  stack::grow_stack([&] {
    own_type_name(type, c);
    if (auto* a = type.get_if<DT::Array>()) {
      normalize_type_names(*a->element_type, c);
    } else if (auto* l = type.get_if<DT::List>()) {
      normalize_type_names(*l->element_type, c);
    } else if (auto* s = type.get_if<DT::Struct>()) {
      for (auto& field : s->fields_) normalize_type_names(field.data_type, c);
    } else if (auto* m = type.get_if<DT::Map>()) {
      normalize_type_names(*m->key_type, c);
      normalize_type_names(*m->value_type, c);
    }
  });
}

}  // namespace tarnwick
