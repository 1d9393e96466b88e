/*
 * Writes a parsed data type as the target dialect's SQL text. generate_data_type checks that HANA
 * types anywhere in the tree can be mapped, then write_data_type dispatches on the type's variant
 * to a writer for each family. Those writers take names and forms from the feature row that
 * type_names picks, and composite types come back to write_data_type through write_nested. Types
 * held as a raw name go through write_custom and the target's rename rules. The writers share the
 * generator's output and nullable_wrap_marker, which is cleared while Map keys and the insides of
 * a written Nullable are produced.
 */
#include "generator/types/data_types.h"

#include <cstdint>
#include <string>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/types/hana_types.h"
#include "generator/types/type_features.h"
#include "stack.h"
#include "text.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

using D = DialectType;
using T = ast::DataType;

// How each type is named in a target is held in the target's row
// (`data_type_features`, type_features.h); the writers below read it.

constexpr TypeSpelling kw(std::string_view n, TypeParams p = TypeParams::None) { return type_word(n, p); }
using Params = TypeParams;

// The type names of the target, or those its statements written the Hive
// way take.
const DataTypeFeatures& type_names(const Generator& g) {
  // The Hive row replaces the target's row as a whole, so names, forms and rename rules read
  // through type_names come from one and the same row. Reading data_type_features(g.target())
  // directly in a writer would miss the switch.
  const DataTypeFeatures& own = data_type_features(g.target());
  if (g.hive_syntax && own.hive_syntax_type_names) return data_type_features(own.hive_syntax_type_names);
  return own;
}

// --------------------------------------------------------------------- writer

void write_name(Generator& g, const TypeSpelling& s) {
  // An as_given name goes through plain write instead of the keyword writer, as the mixed-case
  // ClickHouse names in write_custom do.
  if (s.as_given) {
    write(g, s.name);
  } else {
    write_keyword(g, s.name);
  }
}

void write_number_in_parens(Generator& g, std::uint32_t n) {
  write_char(g, '(');
  write(g, std::to_string(n));
  write_char(g, ')');
}

// A scale without a precision writes nothing, because the precision is tested first. (10, 2) gives
// "(10, 2)", (10, none) gives "(10)" and (none, 2) gives no parentheses.
void write_precision_scale(Generator& g, std::optional<std::uint32_t> p, std::optional<std::uint32_t> s) {
  if (!p) return;
  write_char(g, '(');
  write(g, std::to_string(*p));
  if (s) {
    write(g, ", ");
    write(g, std::to_string(*s));
  }
  write_char(g, ')');
}

// Writes a spelling with the parameters it takes.
void write_spelling(Generator& g, const TypeSpelling& s, std::optional<std::uint32_t> length = std::nullopt,
                    std::optional<std::uint32_t> scale = std::nullopt) {
  // A wrapping spelling returns before the parameters are looked at, so a length or scale passed
  // along with it is not written.
  if (s.wrap) {
    write_clickhouse_nullable(g, s.name);
    return;
  }
  write_name(g, s);
  // The spelling decides what becomes of the parameters, so callers can pass what the type holds.
  // Length takes the first value alone, PrecisionScale reads the first value as the precision, and
  // a spelling with TypeParams::None drops both.
  if (s.params == Params::Length && length) write_number_in_parens(g, *length);
  if (s.params == Params::PrecisionScale) write_precision_scale(g, length, scale);
}

}  // namespace

// True only for a known source other than the target whose bare DECIMAL is unbounded while the
// target's is not. write_decimal then reaches for the target's widest decimal type, since the
// target's own bare DECIMAL would hold less.
bool reads_unbounded_decimal(const Generator& g) {
  const auto source = g.source_dialect();
  return source && source != g.target() && generator_features(*source).decimal_without_precision_unbounded &&
         !g.f().decimal_without_precision_unbounded;
}

// The precision and scale that a bare DECIMAL stands for in the source. A precision of 0 in the
// source's row means it has no such default, and a source equal to the target gives none, because
// the bare word already reads the same there.
std::optional<std::pair<std::uint32_t, std::uint32_t>> source_decimal_default(const Generator& g) {
  const auto source = g.source_dialect();
  if (!source || source == g.target()) return std::nullopt;
  const GeneratorFeatures& from = generator_features(*source);
  if (from.decimal_default_precision == 0) return std::nullopt;
  return std::pair{from.decimal_default_precision, from.decimal_default_scale};
}

namespace {

// Whole digits and scale are limited separately, not as one total. With limits of 29 whole digits
// and scale 9, (38, 9) fits because 38 - 9 = 29, while (38, 5) needs 33 whole digits and does not.
bool holds_decimal(const DecimalTypeRange& range, std::uint32_t precision, std::uint32_t scale) {
  // The values are unsigned, so a scale above the precision would wrap to a huge count if
  // subtracted. Such a type counts as having no whole digits: (2, 5) gives 0, and the scale test
  // alone decides.
  const std::uint32_t whole = precision > scale ? precision - scale : 0;
  return whole <= range.whole_digits && scale <= range.scale;
}

// The word of a DECIMAL(p, s): the DECIMAL type's, or the wider type's
// where the DECIMAL type cannot hold it; refused past both.
Result<std::string_view> decimal_word(const Generator& g, std::optional<std::uint32_t> precision,
                                      std::optional<std::uint32_t> scale) {
  // A bare DECIMAL, or a target with no range word, keeps the plain DECIMAL word without a range
  // check. A missing scale counts as 0, which makes every digit of the precision a whole digit.
  // The narrower type is tried first, so the wider word appears only where it is needed.
  const GeneratorFeatures& f = g.f();
  const DecimalTypeRange& range = f.decimal_type_range;
  if (range.word.empty() || !precision || holds_decimal(range, *precision, scale.value_or(0)))
    return f.decimal_type_word;
  const DecimalTypeRange& wider = f.wider_decimal_type_range;
  if (!wider.word.empty() && holds_decimal(wider, *precision, scale.value_or(0))) return wider.word;
  // The message names the widest type that was tried, which is the wider one if the target has it.
  return refuse(concat("DECIMAL(", std::to_string(*precision), ", ", std::to_string(scale.value_or(0)),
                       ") (more digits than ", wider.word.empty() ? range.word : wider.word, " holds)"),
                std::string(target_display_name(g)));
}

// The steps run in a fixed order: the widest type for an unbounded source, the word, the source's
// default, then the precision and scale checks. The checks look at the local precision and scale,
// so they see a default that was filled in and not just what the type stated.
Status write_decimal(Generator& g, const T::Decimal& d) {
  std::optional<std::uint32_t> precision = d.precision;
  std::optional<std::uint32_t> scale = d.scale;
  const GeneratorFeatures& f = g.f();
  // This shortcut returns before the precision checks below, so widest_decimal_type is written
  // exactly as the target's row holds it, and decimal_needs_precision does not turn it down.
  if (!precision && !scale && reads_unbounded_decimal(g) && !f.widest_decimal_type.empty()) {
    write_keyword(g, f.widest_decimal_type);
    return {};
  }
  TW_TRY(std::string_view word, decimal_word(g, precision, scale));
  // Spells out the source's default so that a bare DECIMAL keeps its meaning in the target. A
  // maximum of 0 switches this off. With a maximum of 38, a source default of (10, 0) is written
  // as (10, 0), while one with precision 39 is left out and the type stays bare.
  if (!precision && !scale && f.decimal_source_default_max_precision) {
    if (const auto stated = source_decimal_default(g);
        stated && stated->first <= f.decimal_source_default_max_precision) {
      precision = stated->first;
      scale = stated->second;
    }
  }
  // This has to come after the source default is filled in: a bare DECIMAL is refused here only if
  // no default was taken up for it.
  if (f.decimal_needs_precision && !precision) {
    return refuse(
        "DECIMAL without explicit precision has no verified Vertica mapping; unconstrained NUMERIC "
        "cannot be "
        "represented by a fixed precision and scale",
        std::string(target_display_name(g)));
  }
  // An explicit 0 lets the scale be written and compared below. If there is no precision either,
  // it has no effect, as write_precision_scale writes nothing without one.
  if (f.decimal_scale_written_within_precision && !scale) scale = 0;
  // A limit of 0 means the target sets none. Otherwise 1 up to and including the limit passes:
  // with a limit of 38, precisions 1 and 38 are written, 0 and 39 are refused.
  const std::uint32_t limit = f.decimal_precision_limit;
  if (limit && precision && (*precision == 0 || *precision > limit)) {
    return refuse("DECIMAL precision " + std::to_string(*precision) +
                      " exceeds the target range 1..=" + std::to_string(limit),
                  std::string(target_display_name(g)));
  }
  // A scale equal to the precision is accepted, so (5, 5) is written and (5, 6) refused.
  if (f.decimal_scale_written_within_precision && precision && scale && *scale > *precision) {
    return refuse("DECIMAL scale exceeds the target precision " + std::to_string(*precision),
                  std::string(target_display_name(g)));
  }
  if (f.decimal_type_word_verbatim) {
    write(g, word);
  } else {
    write_keyword(g, word);
  }
  write_precision_scale(g, precision, scale);
  return {};
}

void write_char_type(Generator& g, const T::Char& c) {
  // The cases that break share the CHAR spelling after the switch. The TEXT and STRING forms
  // return without writing a length, and StringWhenUnsized splits on it: CHAR becomes STRING,
  // CHAR(5) stays CHAR(5).
  switch (type_names(g).char_type_form) {
    case CharTypeForm::Text:
      write_keyword(g, "TEXT");
      return;
    case CharTypeForm::String:
      write_keyword(g, "STRING");
      return;
    case CharTypeForm::StringWhenUnsized:
      if (!c.length) {
        write_keyword(g, "STRING");
        return;
      }
      break;
    case CharTypeForm::VarChar:
      write_spelling(g, kw("VARCHAR", Params::Length), c.length);
      return;
    case CharTypeForm::Char:
      break;
  }
  write_spelling(g, kw("CHAR", Params::Length), c.length);
}

// How VARCHAR or NVARCHAR without a length read from the source is written
// where the target's own unsized form holds another length.
enum class UnsizedVarying : std::uint8_t {
  AsWritten,     // the target's unsized form
  WholeText,     // the source keeps any length: the target's text type
  SourceLength,  // the source gives a length the target needs written
};
// Shared by write_varchar and write_unsized_national_varchar so that both read a missing length
// the same way. The rules are tried in order, and a source that keeps any length wins over one
// that gives a fixed column length.
UnsizedVarying unsized_varying_reading(const Generator& g, const DataTypeFeatures& types) {
  const auto source = g.source_dialect();
  // Without both dialects known, or when they are the same, there is no difference in meaning to
  // make up for, so the target's unsized form stands.
  if (!source || !g.target() || source == g.target()) return UnsizedVarying::AsWritten;
  const GeneratorFeatures& from = generator_features(*source);
  if (from.unsized_varchar_any_length && types.unsized_varchar_bounded) return UnsizedVarying::WholeText;
  // Casts are left out because the length in the row is the one a column gets, and a dialect may
  // read an unsized VARCHAR in a cast differently: SQL Server takes 1 in a column and 30 in a
  // CAST.
  if (!g.in_cast_type && from.unsized_varchar_column_length != 0 &&
      (types.unsized_varchar_refused || types.unsized_varchar_bounded))
    return UnsizedVarying::SourceLength;
  return UnsizedVarying::AsWritten;
}

void write_varchar(Generator& g, const T::VarChar& v) {
  const DataTypeFeatures& types = type_names(g);
  // An unsized VARCHAR either returns from one of the cases with an adjusted form or breaks out to
  // the target's plain unsized type below. A stated length skips all of this, whatever the source
  // dialect is.
  if (!v.length) {
    switch (unsized_varying_reading(g, types)) {
      case UnsizedVarying::WholeText:
        write_spelling(g, types.text_type_spelling);
        return;
      case UnsizedVarying::SourceLength:
        // Only where the unsized form is the VARCHAR word itself (MySQL's
        // TEXT holds the source's length and more).
        if (types.unsized_varchar_type != types.sized_varchar_type) break;
        write_keyword(g, types.sized_varchar_type);
        // The dereference holds because unsized_varying_reading returns SourceLength only when a
        // source dialect is known.
        write_number_in_parens(g, generator_features(*g.source_dialect()).unsized_varchar_column_length);
        return;
      case UnsizedVarying::AsWritten:
        // Here the target's own column length is written out, for rows that ask for it. The test
        // for a target must stay ahead of the dereference below, and casts are skipped because the
        // number is a column length.
        if (g.in_cast_type || !types.unsized_varchar_column_length_written || !g.target()) break;
        write_keyword(g, types.sized_varchar_type);
        write_number_in_parens(g, generator_features(*g.target()).unsized_varchar_column_length);
        return;
    }
    write_keyword(g, types.unsized_varchar_type);
    return;
  }
  write_keyword(g, types.sized_varchar_type);
  // VARCHAR((10)) keeps its second pair of parentheses only if it was read that way and the
  // target's row allows it; otherwise it comes out as VARCHAR(10).
  const bool doubled = v.parenthesized_length && types.varchar_keeps_parenthesized_length;
  if (doubled) write_char(g, '(');
  write_number_in_parens(g, *v.length);
  if (doubled) write_char(g, ')');
}

void write_string_type(Generator& g, const T::String& s) {
  const DataTypeFeatures& types = type_names(g);
  // Sized and unsized strings can have different names in a target. The length is passed on either
  // way, and the chosen spelling decides whether it is shown.
  write_spelling(g, s.length ? types.sized_string_type_spelling : types.string_type_spelling, s.length);
}

void write_binary(Generator& g, const T::Binary& b) {
  // The wrapper is opened and closed by hand because the length belongs inside it: a BINARY of
  // length 16 gives Nullable(BINARY(16)) while the marker is set. write_clickhouse_nullable takes
  // a bare name and would close too early.
  if (type_names(g).binary_type_in_nullable) {
    const bool wrap = g.nullable_wrap_marker >= 0;
    if (wrap) write(g, "Nullable(");
    write(g, "BINARY");
    if (b.length) write_number_in_parens(g, *b.length);
    if (wrap) write_char(g, ')');
    return;
  }
  write_spelling(g, type_names(g).binary_type_spelling, b.length);
}

void write_time(Generator& g, const T::Time& t) {
  const DataTypeFeatures& types = type_names(g);
  if (!t.timezone) {
    write_spelling(g, types.time_type_spelling, t.precision);
    return;
  }
  write_spelling(g, types.time_tz_type_spelling, t.precision);
  // The words must follow the precision, as in TIME(3) WITH TIME ZONE, so they cannot be part of
  // the spelling's name, after which the precision is written.
  if (types.time_tz_words_after) write_keyword(g, " WITH TIME ZONE");
}

void write_timestamp(Generator& g, const T::Timestamp& t) {
  const DataTypeFeatures& types = type_names(g);
  // Tested before the time zone, so where the target has a spelling for fractional seconds, a
  // timestamp with a precision takes it whether or not it has a zone.
  if (t.precision && !types.fraction_timestamp_type_spelling.name.empty()) {
    write_spelling(g, types.fraction_timestamp_type_spelling, t.precision);
    return;
  }
  if (!t.timezone) {
    write_spelling(g, types.timestamp_type_spelling, t.precision);
  } else if (g.f().timestamp_tz_spelling) {
    // The precision sits between the two parts, as in TIMESTAMP(3) WITH TIME ZONE, which a single
    // spelling with its parameters at the end could not give.
    write_spelling(g, kw("TIMESTAMP", Params::Length), t.precision);
    write_space(g);
    write_keyword(g, "WITH TIME ZONE");
  } else {
    write_spelling(g, types.timestamp_tz_type_spelling, t.precision);
  }
}

// Unit DAY with an end of SECOND gives INTERVAL DAY TO SECOND, and a type with neither gives a
// bare INTERVAL. The units are held as text, so they go through write_sql_fragment, and an error
// from it ends the writing.
Status write_interval_type(Generator& g, const T::Interval& i) {
  write_keyword(g, "INTERVAL");
  if (i.unit) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *i.unit, true));
  }
  if (i.to) {
    write_space(g);
    write_keyword(g, "TO");
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *i.to, true));
  }
  return {};
}

template <class Spatial>
Status write_spatial(Generator& g, const Spatial& s, bool geography) {
  const DataTypeFeatures& types = type_names(g);
  // In this form the subtype takes the place of the word GEOMETRY, and the SRID follows as a
  // suffix instead of standing in parentheses.
  if (types.spatial_type_form == SpatialTypeForm::SridSuffix) {
    if (s.subtype) {
      TW_CHECK(write_sql_fragment(g, *s.subtype, true));
    } else {
      write_keyword(g, "GEOMETRY");
    }
    // The SRID is what sets a geography apart from a geometry here, so it is written even if the
    // type states none: a geography POINT without one gives POINT SRID 4326. A geometry shows its
    // SRID only together with a subtype.
    if (geography) {
      write(g, " SRID ");
      write(g, std::to_string(s.srid.value_or(4326)));
    } else if (s.subtype && s.srid) {
      write(g, " SRID ");
      write(g, std::to_string(*s.srid));
    }
    return {};
  }
  // Both cases write the bare word and drop subtype and SRID. The Geography form does so for a
  // geometry too, while geography_type_bare affects geographies alone.
  if (types.spatial_type_form == SpatialTypeForm::Geography || (geography && types.geography_type_bare)) {
    write_keyword(g, "GEOGRAPHY");
    return {};
  }
  write_keyword(g, geography ? "GEOGRAPHY" : types.geometry_type_word);
  // Either part may be missing, and the comma is written only between two: (POINT, 4326), (POINT)
  // or (4326). With neither, no parentheses are written.
  if (s.subtype || s.srid) {
    write_char(g, '(');
    if (s.subtype) TW_CHECK(write_sql_fragment(g, *s.subtype, true));
    if (s.subtype && s.srid) write(g, ", ");
    if (s.srid) write(g, std::to_string(*s.srid));
    write_char(g, ')');
  }
  return {};
}

// ------------------------------------------------------------ composite types

Status write_nested(Generator& g, const ast::DataType& t) {
  // Inner types are written through here so that stack::grow_stack can make room when types nest
  // deeply. A composite writer that called write_data_type directly for its elements would recurse
  // without that.
  return stack::grow_stack([&] { return write_data_type(g, t); });
}

Status write_with_marker(Generator& g, const ast::DataType& t) {
  // At -1, write_clickhouse_nullable and write_binary leave out their Nullable wrapper. The old
  // value is put back afterwards so that a type written next, such as the value type of a Map, is
  // wrapped as before.
  const std::int32_t saved = g.nullable_wrap_marker;
  g.nullable_wrap_marker = -1;
  TW_CHECK(write_nested(g, t));
  g.nullable_wrap_marker = saved;
  return {};
}

Status write_array(Generator& g, const T::Array& a) {
  const DataTypeFeatures& types = type_names(g);
  switch (types.array_type_form) {
    case ArrayTypeForm::Brackets:
      TW_CHECK(write_nested(g, a.element_type.get()));
      // This is the one form that writes the dimension: an INT array gives INT[], or INT[3] with a
      // dimension of 3. The other forms leave it out.
      if (a.dimension) {
        write_char(g, '[');
        write(g, std::to_string(*a.dimension));
        write_char(g, ']');
      } else {
        write(g, "[]");
      }
      return {};
    case ArrayTypeForm::Replaced:
      // The replacement stands for the whole array, so the element type is not written at all.
      write_keyword(g, types.array_type_replacement);
      return {};
    case ArrayTypeForm::Suffix:
      TW_CHECK(write_nested(g, a.element_type.get()));
      write(g, " ARRAY");
      return {};
    case ArrayTypeForm::Call:
      write_name(g, types.array_type_call);
      write_char(g, '(');
      TW_CHECK(write_nested(g, a.element_type.get()));
      write_char(g, ')');
      return {};
    case ArrayTypeForm::Angle:
      break;
  }
  write_keyword(g, "ARRAY<");
  TW_CHECK(write_nested(g, a.element_type.get()));
  write_char(g, '>');
  return {};
}

Status write_simple_fields(Generator& g, const std::vector<ast::StructField>& fields) {
  // An unnamed field is written as its type alone, so a named INT and an unnamed DATE give "a INT,
  // DATE".
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i) write(g, ", ");
    if (!fields[i].name.empty()) {
      write_field_name(g, fields[i].name);
      write_space(g);
    }
    TW_CHECK(write_nested(g, fields[i].data_type));
  }
  return {};
}

Status write_struct(Generator& g, const T::Struct& s) {
  const DataTypeFeatures& types = type_names(g);
  TypeSpelling call = types.struct_type_call;
  // The row's own call name wins. Failing that, a struct marked as nested is written as STRUCT(a
  // INT) where the target takes that form, and the rest use the angle form, STRUCT<a INT> if the
  // separator is a space.
  if (call.name.empty() && s.nested && types.nested_struct_as_call) call = kw("STRUCT");
  if (!call.name.empty()) {
    write_name(g, call);
    write_char(g, '(');
    TW_CHECK(write_simple_fields(g, s.fields_));
    write_char(g, ')');
    return {};
  }
  write_keyword(g, "STRUCT<");
  for (std::size_t i = 0; i < s.fields_.size(); ++i) {
    const ast::StructField& f = s.fields_[i];
    if (i) write(g, ", ");
    if (!f.name.empty()) {
      write_field_name(g, f.name);
      // The separator in the type row takes precedence; if it is empty, the generator's general
      // setting applies.
      write(g, types.struct_field_separator.empty() ? g.s().struct_field_type_separator
                                                    : types.struct_field_separator);
    }
    TW_CHECK(write_nested(g, f.data_type));
    if (f.comment) {
      write_keyword(g, " COMMENT ");
      write_escaped_string(g, *f.comment);
    }
    // Field options are written by the OPTIONS clause writer of the DDL
    // emitters.
    if (!f.options.empty()) return not_implemented_error("struct field options");
  }
  write_char(g, '>');
  return {};
}

Status write_map(Generator& g, const T::Map& m) {
  const MapTypeForm form = type_names(g).map_type_form;
  // ClickHouse does not allow a Nullable key in a Map, so the key is written with the marker
  // cleared while the value keeps it. If both are spelled String and wrap, an active marker gives
  // Map(String, Nullable(String)).
  if (form == MapTypeForm::KeyNotNullable) {
    write(g, "Map(");
    TW_CHECK(write_with_marker(g, m.key_type.get()));
    write(g, ", ");
    TW_CHECK(write_nested(g, m.value_type.get()));
    write_char(g, ')');
    return {};
  }
  // For key K and value V the three forms are MAP<K, V>, MAP(K, V) and MAP[K => V]. Unless a case
  // below changes them, the angle pieces stand.
  std::string_view open = "MAP<", middle = ", ", close = ">";
  if (form == MapTypeForm::Call) {
    open = "MAP(";
    close = ")";
  } else if (form == MapTypeForm::Brackets) {
    open = "MAP[";
    middle = " => ";
    close = "]";
  }
  write_keyword(g, open);
  TW_CHECK(write_nested(g, m.key_type.get()));
  write(g, middle);
  TW_CHECK(write_nested(g, m.value_type.get()));
  write(g, close);
  return {};
}

void write_string_values(Generator& g, const std::vector<std::string>& values,
                         const std::vector<std::optional<std::string>>* assignments) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    if (i) write(g, ", ");
    write_escaped_string(g, values[i]);
    // The assignments may be null, as for SET, or shorter than the values, so the pointer and the
    // index are tested before the entry is read. A value with an assignment of 1 comes out as 'a'
    // = 1.
    if (assignments && i < assignments->size() && (*assignments)[i]) {
      write(g, " = ");
      write(g, *(*assignments)[i]);
    }
  }
}

// Gives none for types without a code, and write_vector then leaves the element type out instead
// of failing.
std::optional<std::string_view> singlestore_code(const ast::DataType& t) {
  if (std::holds_alternative<T::TinyInt>(t.value)) return "I8";
  if (std::holds_alternative<T::SmallInt>(t.value)) return "I16";
  if (std::holds_alternative<T::Int>(t.value)) return "I32";
  if (std::holds_alternative<T::BigInt>(t.value)) return "I64";
  if (std::holds_alternative<T::Float>(t.value)) return "F32";
  if (std::holds_alternative<T::Double>(t.value)) return "F64";
  return std::nullopt;
}

Status write_vector(Generator& g, const T::Vector& v) {
  write_keyword(g, "VECTOR(");
  // The order of the parts differs between the two forms. With codes the dimension comes first, so
  // a Float vector of 3 is VECTOR(3, F32); otherwise the element type leads, as in VECTOR(FLOAT,
  // 3). The comma in the code form depends on a code being found, so a type without one gives
  // VECTOR(3).
  if (type_names(g).vector_element_codes) {
    if (v.dimension) write(g, std::to_string(*v.dimension));
    if (v.element_type) {
      if (auto code = singlestore_code(v.element_type->get())) {
        if (v.dimension) write(g, ", ");
        write(g, *code);
      }
    }
  } else {
    if (v.element_type) TW_CHECK(write_nested(g, v.element_type->get()));
    if (v.element_type && v.dimension) write(g, ", ");
    if (v.dimension) write(g, std::to_string(*v.dimension));
  }
  write_char(g, ')');
  return {};
}

bool is_named_datetime(const ast::DataType& t) {
  const auto* c = std::get_if<T::Custom>(&t.value);
  return c && word_equal(c->name, "datetime");
}

Status write_nullable(Generator& g, const T::Nullable& n) {
  // The wrapper is written here, so the inner type must not add its own: with the marker still
  // set, a wrapping name would come out as Nullable(Nullable(...)).
  if (type_names(g).nullable_type_written) {
    write(g, "Nullable(");
    TW_CHECK(write_with_marker(g, n.inner.get()));
    write_char(g, ')');
    return {};
  }
  // Targets that do not write Nullable get the inner type alone. A type named datetime is written
  // with the target's timestamp spelling here and so does not pass through the rename rules of
  // write_custom.
  if (is_named_datetime(n.inner.get())) {
    write_timestamp(g, T::Timestamp{});
    return {};
  }
  return write_nested(g, n.inner.get());
}

// --------------------------------------------------------------- named types

struct NamedRename {
  // The name to write. It is left empty where upper_base is set, as it is not read then.
  std::string_view word;
  // Whether the parenthesised part of the name is kept. VARCHAR2(10) renamed to VARCHAR gives
  // VARCHAR(10) with this set and VARCHAR without it.
  bool with_suffix;
  bool keep = false;
  // Write the name that was read, in upper case, instead of word. Whether the parameters follow
  // still depends on with_suffix.
  bool upper_base = false;
};

// The comparison is exact, so the caller must pass the name in upper case and without its
// parameters. Several names can lead to one type, such as INT and MEDIUMINT to Int32. The returned
// view refers to a string literal and stays valid after the call.
std::optional<std::string_view> clickhouse_named(std::string_view base) {
  static constexpr std::pair<std::string_view, std::string_view> kNames[] = {
      {"INT8", "Int8"},
      {"INT16", "Int16"},
      {"INT32", "Int32"},
      {"INT64", "Int64"},
      {"INT128", "Int128"},
      {"INT256", "Int256"},
      {"UINT8", "UInt8"},
      {"UINT16", "UInt16"},
      {"UINT32", "UInt32"},
      {"UINT64", "UInt64"},
      {"UINT128", "UInt128"},
      {"UINT256", "UInt256"},
      {"FLOAT32", "Float32"},
      {"FLOAT64", "Float64"},
      {"DECIMAL32", "Decimal32"},
      {"DECIMAL64", "Decimal64"},
      {"DECIMAL128", "Decimal128"},
      {"DECIMAL256", "Decimal256"},
      {"DATE32", "Date32"},
      {"DATETIME", "DateTime"},
      {"DATETIME64", "DateTime64"},
      {"ENUM", "Enum"},
      {"ENUM8", "Enum8"},
      {"ENUM16", "Enum16"},
      {"IPV4", "IPv4"},
      {"IPV6", "IPv6"},
      {"POINT", "Point"},
      {"RING", "Ring"},
      {"POLYGON", "Polygon"},
      {"MULTIPOLYGON", "MultiPolygon"},
      {"LINESTRING", "LineString"},
      {"MULTILINESTRING", "MultiLineString"},
      {"NESTED", "Nested"},
      {"NULLABLE", "Nullable"},
      {"DYNAMIC", "Dynamic"},
      {"FIXEDSTRING", "FixedString"},
      {"LOWCARDINALITY", "LowCardinality"},
      {"AGGREGATEFUNCTION", "AggregateFunction"},
      {"SIMPLEAGGREGATEFUNCTION", "SimpleAggregateFunction"},
      {"INT", "Int32"},
      {"MEDIUMINT", "Int32"},
      {"TIMESTAMP", "DateTime"},
      {"TIMESTAMPTZ", "DateTime"},
      {"TIMESTAMPNTZ", "DateTime"},
      {"DATETIME2", "DateTime"},
      {"SMALLDATETIME", "DateTime"}};
  for (const auto& [from, to] : kNames) {
    if (from == base) return to;
  }
  return std::nullopt;
}

// The rename of a named type for the generic rename table; none keeps it.
// Whether NCHAR and NVARCHAR are written as read for the tree at hand.
bool national_char_names_kept(const Generator& g, const DataTypeFeatures& types) {
  // The first flag keeps the names whatever the source is. The second keeps them only for a tree
  // in the target's own dialect, and a tree whose source is unknown counts as such only if the row
  // says so.
  if (types.national_char_names_kept) return true;
  if (!types.own_national_char_names_kept) return false;
  return g.reads_own_dialect() || (!g.source_dialect() && types.unknown_national_char_names_kept);
}

// Expects the upper-case name without parameters. None means the name is written as read, which
// lets write_kept_named_type report a type the target lacks, so a name the target does take should
// give none and not a rename to itself.
std::optional<NamedRename> renamed(const Generator& g, std::string_view base, bool has_suffix) {
  const DataTypeFeatures& types = type_names(g);
  if (base == "BIT") {
    if (types.bit_name_kept) return std::nullopt;
    return NamedRename{"BOOLEAN", false};
  }
  // One flag covers these three names and BYTES below, so they are kept or renamed together. The
  // renames drop a suffix.
  if (base == "BOOL" || base == "INT64" || base == "FLOAT64") {
    if (types.int64_type_names_kept) return std::nullopt;
    return NamedRename{base == "BOOL" ? "BOOLEAN" : base == "INT64" ? "BIGINT" : "DOUBLE", false};
  }
  if (base == "BYTES") {
    if (types.int64_type_names_kept) return std::nullopt;
    return NamedRename{types.bytes_type, false};
  }
  if (base == "NCHAR" || base == "NVARCHAR") {
    // The choices are tried in order: names kept, a national varying type, a national type, a type
    // for unsized names, and last plain CHAR or VARCHAR. With just the unsized type set,
    // NVARCHAR(20) passes it by because it has a length and ends as VARCHAR(20).
    // national_varchar_is_varchar mirrors this order and must change with it.
    const bool n = base == "NCHAR";
    if (national_char_names_kept(g, types)) return std::nullopt;
    if (!types.national_varchar_type.empty())
      return NamedRename{n ? "NCHAR" : types.national_varchar_type, true};
    if (!types.national_char_type.empty()) {
      return NamedRename{types.national_char_type, types.national_char_type_keeps_length};
    }
    if (!types.unsized_national_char_type.empty() && !has_suffix) {
      return NamedRename{types.unsized_national_char_type, false};
    }
    return NamedRename{n ? "CHAR" : "VARCHAR", true};
  }
  if (base == "VARCHAR2" || base == "NVARCHAR2") {
    if (types.varchar2_names_kept) return std::nullopt;
    // A target with its own type for these names takes it without the length, while the fallback
    // keeps it: VARCHAR2(10) gives VARCHAR(10).
    if (!types.varchar2_type.empty()) return NamedRename{types.varchar2_type, false};
    return NamedRename{"VARCHAR", true};
  }
  if (base == "LONGVARCHAR") return NamedRename{types.longvarchar_type, false};
  if (base == "TINYTEXT" || base == "MEDIUMTEXT" || base == "LONGTEXT") {
    // With no long text type in the row, the name stays but is written in upper case without
    // parameters. The BLOB names below work the same way.
    if (types.long_text_type.empty()) return NamedRename{{}, false, false, true};
    return NamedRename{types.long_text_type, false};
  }
  if (base == "TINYBLOB" || base == "MEDIUMBLOB" || base == "LONGBLOB") {
    if (types.long_blob_type.empty()) return NamedRename{{}, false, false, true};
    return NamedRename{types.long_blob_type, false};
  }
  if (base == "DATETIME") {
    // A dialect without DATETIME reads it as a type the user made, whose
    // name is kept.
    const auto source = g.source_dialect();
    // Without a target there is no dialect to rename for, so the name stays then too.
    if (!g.target() || (source && data_type_features(*source).datetime_is_user_type)) {
      return std::nullopt;
    }
    return NamedRename{types.datetime_name_kept ? "DATETIME" : "TIMESTAMP", true};
  }
  if (base == "DATETIME2" || base == "SMALLDATETIME") {
    if (types.datetime2_names_kept) return std::nullopt;
    // Rows differ on whether the precision survives: DATETIME2(3) becomes TIMESTAMP(3) with the
    // flag set and TIMESTAMP without it.
    return NamedRename{"TIMESTAMP", types.timestamp_rename_keeps_precision};
  }
  if (base == "DATETIMEOFFSET") {
    if (types.datetime2_names_kept) return std::nullopt;
    return NamedRename{"TIMESTAMPTZ", types.timestamp_rename_keeps_precision};
  }
  if (base == "UNIQUEIDENTIFIER") {
    if (types.datetime2_names_kept) return std::nullopt;
    return NamedRename{types.uniqueidentifier_type, false};
  }
  return std::nullopt;
}

// A type name holding double-quoted parts (`"my type"`, `s."T"`): each
// quoted part is written with the target's identifier quotes, the rest as
// held. True when the name had such a part.
bool write_quoted_type_name(Generator& g, std::string_view name) {
  // Nothing has been written when this returns false, so the caller can go on to its other rules.
  if (name.find('"') == std::string_view::npos) return false;
  std::size_t i = 0;
  while (i < name.size()) {
    if (name[i] != '"') {
      write_char(g, name[i++]);
      continue;
    }
    std::string part;
    for (++i; i < name.size(); ++i) {
      // A doubled quote inside a quoted part stands for one quote. The part "a""b" is collected as
      // a"b and handed to generate_name, which quotes it anew for the target.
      if (name[i] == '"' && i + 1 < name.size() && name[i + 1] == '"') {
        part += '"';
        ++i;
      } else if (name[i] == '"') {
        ++i;
        break;
      } else {
        part += name[i];
      }
    }
    generate_name(g, part, true);
  }
  return true;
}

// Declared ahead because write_unsized_national_varchar and write_custom call each other.
Status write_custom(Generator& g, const T::Custom& c);

// NVARCHAR is the target's VARCHAR: its rename table writes the one as
// the other, and it has no national type of its own (NCHAR and NVARCHAR
// kept, or renamed to a type other than CHAR and VARCHAR).
bool national_varchar_is_varchar(const Generator& g, const DataTypeFeatures& types) {
  if (types.named_type_renames == NamedTypeRenames::Fabric) return true;
  // These are the conditions under which `renamed` reaches its last choice and turns NVARCHAR into
  // VARCHAR. If the order there changes, this test has to follow, or an unsized NVARCHAR would be
  // treated differently from a sized one.
  return types.named_type_renames == NamedTypeRenames::Generic && !national_char_names_kept(g, types) &&
         types.national_varchar_type.empty() && types.national_char_type.empty() &&
         types.unsized_national_char_type.empty();
}

// NVARCHAR without a length. Where the target has no national type its
// VARCHAR stands for it, and it is written as an unsized VARCHAR is; else,
// where the target's unsized form holds another length, as the source reads
// it (`unsized_varying_reading`). False where the target's own name stands.
Result<bool> write_unsized_national_varchar(Generator& g, std::string_view name) {
  if (!word_equal(name, "NVARCHAR")) return false;
  const DataTypeFeatures& types = type_names(g);
  if (national_varchar_is_varchar(g, types)) {
    // Going through write_varchar gives the name the same handling of a missing length as VARCHAR,
    // including lengths written out for the source or the target.
    write_varchar(g, T::VarChar{});
    return true;
  }
  switch (unsized_varying_reading(g, types)) {
    case UnsizedVarying::WholeText:
      if (types.unbounded_national_text_type.empty()) {
        write_spelling(g, types.text_type_spelling);
        return true;
      }
      // Passed through write_custom and not written directly, so that the target's own rules for
      // named types still apply to it.
      TW_CHECK(write_custom(g, T::Custom{std::string(types.unbounded_national_text_type)}));
      return true;
    case UnsizedVarying::SourceLength: {
      const std::uint16_t length = generator_features(*g.source_dialect()).unsized_varchar_column_length;
      // With a length of 30 the name passed on is NVARCHAR(30). That is no longer the bare
      // NVARCHAR tested for at the top, so write_custom handles it as an ordinary sized name and
      // the two functions do not call each other again.
      TW_CHECK(write_custom(g, T::Custom{concat("NVARCHAR(", std::to_string(length), ")")}));
      return true;
    }
    case UnsizedVarying::AsWritten:
      break;
  }
  return false;
}

// The display width of an integer type, where the target takes one.
std::optional<std::uint32_t> display_width(const DataTypeFeatures& types,
                                           std::optional<std::uint32_t> width) {
  // INT(11) comes out as INT for a target that refuses the width.
  return types.integer_display_width_refused ? std::nullopt : width;
}

// A named type written as read. Where the target's set of built-in type
// names is known and the name is another dialect's built-in type the
// target does not have (MySQL's MEDIUMINT for PostgreSQL), the target
// cannot read it: reported. A user's own type has no name on the list.
Status write_kept_named_type(Generator& g, std::string_view name, std::string_view base) {
  const DataTypeFeatures& types = type_names(g);
  // The lookup uses the bare upper-case name, while the output keeps the name as read with its
  // parameters. An error from note_unsupported ends the writing; otherwise the name is still
  // written.
  if (!g.reads_own_dialect() && builtin_type_word_lacking(types, base))
    TW_CHECK(
        note_unsupported(g, concat("The data type ", base, " is not supported in ", target_display_name(g))));
  write(g, name);
  return {};
}

Status write_custom(Generator& g, const T::Custom& c) {
  const std::string_view name = c.name;
  // The fragment check comes first because several branches below write the name, or its suffix,
  // as held. An error here leaves the output untouched.
  TW_CHECK(check_sql_fragment(g, name));
  // A name with quoted parts is finished here, ahead of the upper-casing and the rename tables, so
  // it keeps its letter case and is not taken for a built-in type.
  if (write_quoted_type_name(g, name)) return {};
  TW_TRY(const bool national, write_unsized_national_varchar(g, name));
  if (national) return {};
  const std::string whole = ascii_upper(name);
  // Splits the name for the lookups: decimal64(3) gives the base DECIMAL64 and the suffix (3).
  // Without a parenthesis the base is the whole name and the suffix is empty. The suffix keeps its
  // letter case, which matters for values such as those of an Enum8.
  const std::size_t paren = name.find('(');
  const std::string base = ascii_upper(name.substr(0, paren));
  const std::string_view suffix = paren == std::string_view::npos ? std::string_view() : name.substr(paren);
  const DataTypeFeatures& types = type_names(g);
  if (types.named_type_renames == NamedTypeRenames::ClickHouse) {
    if (auto ch = clickhouse_named(base)) {
      write(g, *ch);
      // The suffix of these two holds the quoted member values. Backslashes and control characters
      // in them are written as escapes, so a tab inside a value becomes \t and does not appear as
      // a raw tab in the SQL.
      if ((*ch == "Enum8" || *ch == "Enum16") && !suffix.empty()) {
        for (char x : suffix) {
          switch (x) {
            case '\\':
              write(g, "\\\\");
              break;
            case '\t':
              write(g, "\\t");
              break;
            case '\n':
              write(g, "\\n");
              break;
            case '\r':
              write(g, "\\r");
              break;
            default:
              write_char(g, x);
          }
        }
      } else {
        write(g, suffix);
      }
      return {};
    }
    write(g, name);
    return {};
  }
  if (types.named_type_renames == NamedTypeRenames::Snowflake) {
    // The spellings with and without an underscore come out as one word, and the precision is
    // kept: timestamp_ntz(3) gives TIMESTAMPNTZ(3). Other names go through the check for types the
    // target lacks.
    std::string_view word;
    if (base == "TIMESTAMPNTZ" || base == "TIMESTAMP_NTZ") word = "TIMESTAMPNTZ";
    if (base == "TIMESTAMPLTZ" || base == "TIMESTAMP_LTZ") word = "TIMESTAMPLTZ";
    if (base == "TIMESTAMPTZ" || base == "TIMESTAMP_TZ") word = "TIMESTAMPTZ";
    if (word.empty()) {
      TW_CHECK(write_kept_named_type(g, name, base));
    } else {
      write_keyword(g, word);
      write(g, suffix);
    }
    return {};
  }
  if (types.named_type_renames == NamedTypeRenames::Fabric) {
    if (base == "NCHAR" || base == "NVARCHAR") {
      write_keyword(g, base == "NCHAR" ? "CHAR" : "VARCHAR");
      write(g, suffix);
    } else {
      write(g, name);
    }
    return {};
  }
  if (types.named_type_renames == NamedTypeRenames::Dremio) {
    // The whole name is compared, parameters included, so NCHAR becomes VARCHAR while NCHAR(5) is
    // written as read. The Exasol branch below compares in the same way.
    std::string_view word;
    if (whole == "ARRAY") word = "LIST";
    if (whole == "NCHAR") word = "VARCHAR";
    if (whole == "DATETIME" || whole == "TIMESTAMPNTZ") word = "TIMESTAMP";
    word.empty() ? write(g, name) : write_keyword(g, word);
    return {};
  }
  if (types.named_type_renames == NamedTypeRenames::Exasol) {
    std::string_view word;
    if (whole == "TIMESTAMPLTZ") word = "TIMESTAMP WITH LOCAL TIME ZONE";
    if (whole == "TINYTEXT" || whole == "MEDIUMTEXT" || whole == "LONGTEXT" || whole == "TINYBLOB" ||
        whole == "MEDIUMBLOB" || whole == "LONGBLOB") {
      word = "VARCHAR";
    }
    if (whole == "DECIMAL32" || whole == "DECIMAL64" || whole == "DECIMAL128" || whole == "DECIMAL256")
      word = "DECIMAL";
    if (whole == "DATETIME") word = "TIMESTAMP";
    if (whole == "MEDIUMINT") word = "INT";
    word.empty() ? write(g, name) : write_keyword(g, word);
    return {};
  }
  // Reached by targets that none of the branches above has handled. The target's own table comes
  // before the generic one, so an entry here overrides it, but it matches the whole name and an
  // entry without parameters does not cover a sized type.
  for (const TypeNameRename& rename : types.type_name_renames) {
    if (whole == rename.from) {
      write_keyword(g, rename.to);
      return {};
    }
  }
  std::optional<NamedRename> r;
  // The bounds follow from the names that `renamed` knows: BIT is the shortest with 3 letters and
  // UNIQUEIDENTIFIER the longest with 16. A longer or shorter name added there has no effect until
  // they are widened.
  if (base.size() >= 3 && base.size() <= 16) r = renamed(g, base, !suffix.empty());
  if (!r) return write_kept_named_type(g, name, base);
  write_keyword(g, r->upper_base ? std::string_view(base) : r->word);
  if (r->with_suffix) write(g, suffix);
  return {};
}

Status write_hana(Generator& g, const T::Hana& h) {
  const ast::HanaDataType& type = h.hana_type;
  // Targets that write types as read skip the mapping: the name is followed by its parameters, so
  // DECIMAL with 10 and 2 gives DECIMAL(10, 2).
  if (g.f().data_types_written_as_read) {
    TW_CHECK(write_sql_fragment(g, type.name));
    if (!type.parameters.empty()) {
      write_char(g, '(');
      for (std::size_t i = 0; i < type.parameters.size(); ++i) {
        if (i) write(g, ", ");
        write(g, std::to_string(type.parameters[i]));
      }
      write_char(g, ')');
    }
    return {};
  }
  // A type that cannot be mapped ends the writing with the error. Without a target the mapping for
  // the generic dialect is used.
  TW_TRY(RemappedType mapped, remap_named_type(type, g.target().value_or(D::Generic)));
  switch (mapped.form) {
    case RemappedType::Form::Name:
      write(g, mapped.name);
      return {};
    case RemappedType::Form::UInt8:
      write_spelling(g, type_names(g).uint8_type_spelling);
      return {};
    case RemappedType::Form::Decimal:
      // Going through write_decimal makes a mapped HANA decimal obey the same word choice,
      // precision limit and scale rules as any other DECIMAL.
      return write_decimal(g, T::Decimal{mapped.precision, mapped.scale});
  }
  return {};
}

}  // namespace

void write_clickhouse_nullable(Generator& g, std::string_view name) {
  // A negative marker means no wrapping; 0 and above wrap the name. Writers that print Nullable
  // themselves set it to -1 for the inner type, through write_with_marker.
  if (g.nullable_wrap_marker < 0) {
    write(g, name);
    return;
  }
  write(g, "Nullable(");
  write(g, name);
  write_char(g, ')');
}

Status remap_data_type_for_dialect(const ast::DataType& type, DialectType target) {
  // Checks without changing the type. A work list takes the place of recursion, so deep nesting
  // costs heap and not stack. It holds pointers into the caller's tree, which stays as it is
  // during the walk. A new container type needs a branch below, or HANA types inside it would not
  // be checked.
  std::vector<const ast::DataType*> work{&type};
  while (!work.empty()) {
    const ast::DataType* t = work.back();
    work.pop_back();
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, T::Array> || std::is_same_v<V, T::List>) {
            work.push_back(&v.element_type.get());
          } else if constexpr (std::is_same_v<V, T::Nullable>) {
            work.push_back(&v.inner.get());
          } else if constexpr (std::is_same_v<V, T::Struct>) {
            for (const auto& f : v.fields_) work.push_back(&f.data_type);
          } else if constexpr (std::is_same_v<V, T::Union>) {
            for (const auto& f : v.fields_) work.push_back(&std::get<1>(f));
          } else if constexpr (std::is_same_v<V, T::Object>) {
            for (const auto& f : v.fields_) work.push_back(&std::get<1>(f));
          } else if constexpr (std::is_same_v<V, T::Map>) {
            // The last entry pushed is taken off first, so pushing the value before the key has
            // the key checked first. If both fail, the key's error is the one returned.
            work.push_back(&v.value_type.get());
            work.push_back(&v.key_type.get());
          } else if constexpr (std::is_same_v<V, T::Vector>) {
            if (v.element_type) work.push_back(&v.element_type->get());
          }
        },
        t->value);
    if (const auto* h = std::get_if<T::Hana>(&t->value)) {
      // The mapped name itself is not used here, only whether the mapping fails. write_hana maps
      // again when it writes the type.
      auto mapped = remap_named_type(h->hana_type, target);
      if (!mapped.ok()) return std::move(mapped).error();
    }
  }
  return {};
}

Status generate_data_type(Generator& g, const ast::DataType& type) {
  // Checking the whole tree up front means that a HANA type refused deep inside a struct is
  // reported before the outer part is written. Targets that write types as read do no mapping and
  // need no check. write_data_type does not do this check itself.
  if (!g.f().data_types_written_as_read)
    TW_CHECK(remap_data_type_for_dialect(type, g.target().value_or(D::Generic)));
  return write_data_type(g, type);
}

Status write_data_type(Generator& g, const ast::DataType& type) {
  // These families are settled before the type row is consulted. Widths and precisions of the
  // numeric types are dropped, so INT(11) gives BIGINT. A time without a zone, and any type not
  // named here, goes on to the general dispatch.
  if (g.f().integers_as_bigint_floats_as_double) {
    const auto& v = type.value;
    if (std::holds_alternative<T::TinyInt>(v) || std::holds_alternative<T::SmallInt>(v) ||
        std::holds_alternative<T::Int>(v) || std::holds_alternative<T::BigInt>(v)) {
      write_keyword(g, "BIGINT");
      return {};
    }
    if (std::holds_alternative<T::Float>(v) || std::holds_alternative<T::Double>(v)) {
      write_keyword(g, "DOUBLE PRECISION");
      return {};
    }
    if (const auto* s = std::get_if<T::String>(&v)) {
      write_spelling(g, kw("VARCHAR", Params::Length), s->length);
      return {};
    }
    if (const auto* t = std::get_if<T::Time>(&v); t && t->timezone) {
      write_spelling(g, kw("TIMETZ", Params::Length), t->precision);
      return {};
    }
  }
  const DataTypeFeatures& types = type_names(g);
  return std::visit(
      [&](const auto& v) -> Status {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, T::Boolean>) {
          write_spelling(g, types.boolean_type_spelling);
        } else if constexpr (std::is_same_v<V, T::TinyInt>) {
          write_spelling(g, types.tinyint_type_spelling, display_width(types, v.length));
        } else if constexpr (std::is_same_v<V, T::SmallInt>) {
          write_spelling(g, types.smallint_type_spelling, display_width(types, v.length));
        } else if constexpr (std::is_same_v<V, T::Int>) {
          write_spelling(g, types.int_type_spelling, display_width(types, v.length));
        } else if constexpr (std::is_same_v<V, T::BigInt>) {
          write_spelling(g, types.bigint_type_spelling, display_width(types, v.length));
        } else if constexpr (std::is_same_v<V, T::Int128>) {
          write_spelling(g, types.int128_type_spelling);
        } else if constexpr (std::is_same_v<V, T::UInt8>) {
          write_spelling(g, types.uint8_type_spelling);
        } else if constexpr (std::is_same_v<V, T::UInt16>) {
          write_spelling(g, types.uint16_type_spelling);
        } else if constexpr (std::is_same_v<V, T::UInt32>) {
          write_spelling(g, types.uint32_type_spelling);
        } else if constexpr (std::is_same_v<V, T::UInt64>) {
          write_spelling(g, types.uint64_type_spelling);
        } else if constexpr (std::is_same_v<V, T::UInt128>) {
          write_spelling(g, types.uint128_type_spelling);
        } else if constexpr (std::is_same_v<V, T::Float>) {
          // Where the target takes no precision on FLOAT, it is withheld here, and the scale then
          // goes unwritten too, since write_precision_scale writes nothing without a precision.
          write_spelling(g, v.real_spelling ? types.real_type_spelling : types.float_type_spelling,
                         types.float_precision_written ? v.precision : std::nullopt, v.scale);
        } else if constexpr (std::is_same_v<V, T::Double>) {
          write_spelling(g, types.double_type_spelling, v.precision, v.scale);
        } else if constexpr (std::is_same_v<V, T::Decimal>) {
          return write_decimal(g, v);
        } else if constexpr (std::is_same_v<V, T::Hana>) {
          return write_hana(g, v);
        } else if constexpr (std::is_same_v<V, T::Char>) {
          write_char_type(g, v);
        } else if constexpr (std::is_same_v<V, T::VarChar>) {
          write_varchar(g, v);
        } else if constexpr (std::is_same_v<V, T::String>) {
          write_string_type(g, v);
        } else if constexpr (std::is_same_v<V, T::Text>) {
          write_spelling(g, types.text_type_spelling);
        } else if constexpr (std::is_same_v<V, T::TextWithLength>) {
          write_spelling(g, types.text_with_length_type_spelling, v.length);
        } else if constexpr (std::is_same_v<V, T::Binary>) {
          write_binary(g, v);
        } else if constexpr (std::is_same_v<V, T::VarBinary>) {
          // An unsized VARBINARY from another dialect takes the target's type for large values if
          // the row names one. VARBINARY(MAX), turned into an unsized VARBINARY by
          // unbounded_for_max_length, also arrives here. A type in the target's own dialect keeps
          // its usual spelling.
          if (!v.length && !types.unsized_varbinary_type.empty() && g.source_dialect() &&
              g.source_dialect() != g.target()) {
            write_keyword(g, types.unsized_varbinary_type);
            return {};
          }
          write_spelling(g, types.varbinary_type_spelling, v.length);
        } else if constexpr (std::is_same_v<V, T::Blob>) {
          write_spelling(g, types.blob_type_spelling);
        } else if constexpr (std::is_same_v<V, T::Bit>) {
          write_spelling(g, types.bit_type_spelling, v.length);
        } else if constexpr (std::is_same_v<V, T::VarBit>) {
          write_spelling(g, kw("VARBIT", Params::Length), v.length);
        } else if constexpr (std::is_same_v<V, T::Date>) {
          write_keyword(g, "DATE");
        } else if constexpr (std::is_same_v<V, T::Time>) {
          write_time(g, v);
        } else if constexpr (std::is_same_v<V, T::Timestamp>) {
          write_timestamp(g, v);
        } else if constexpr (std::is_same_v<V, T::Interval>) {
          return write_interval_type(g, v);
        } else if constexpr (std::is_same_v<V, T::Json>) {
          write_spelling(g, types.json_type_spelling);
        } else if constexpr (std::is_same_v<V, T::JsonB>) {
          write_spelling(g, types.jsonb_type_spelling);
        } else if constexpr (std::is_same_v<V, T::Uuid>) {
          write_spelling(g, types.uuid_type_spelling);
        } else if constexpr (std::is_same_v<V, T::Array>) {
          return write_array(g, v);
        } else if constexpr (std::is_same_v<V, T::List>) {
          TW_CHECK(write_nested(g, v.element_type.get()));
          write_keyword(g, " LIST");
        } else if constexpr (std::is_same_v<V, T::Struct>) {
          return write_struct(g, v);
        } else if constexpr (std::is_same_v<V, T::Map>) {
          return write_map(g, v);
        } else if constexpr (std::is_same_v<V, T::Enum>) {
          write_name(g, types.enum_type_call);
          write_char(g, '(');
          write_string_values(g, v.values, &v.assignments);
          write_char(g, ')');
        } else if constexpr (std::is_same_v<V, T::Set>) {
          write_keyword(g, "SET(");
          write_string_values(g, v.values, nullptr);
          write_char(g, ')');
        } else if constexpr (std::is_same_v<V, T::Union>) {
          write_keyword(g, "UNION(");
          for (std::size_t i = 0; i < v.fields_.size(); ++i) {
            if (i) write(g, ", ");
            const auto& [name, member] = v.fields_[i];
            // A member without a name is written as its type alone.
            if (!name.empty()) {
              write_field_name(g, name);
              write_space(g);
            }
            TW_CHECK(write_nested(g, member));
          }
          write_char(g, ')');
        } else if constexpr (std::is_same_v<V, T::Vector>) {
          return write_vector(g, v);
        } else if constexpr (std::is_same_v<V, T::Object>) {
          write_keyword(g, "OBJECT(");
          for (std::size_t i = 0; i < v.fields_.size(); ++i) {
            if (i) write(g, ", ");
            const auto& [name, member, not_null] = v.fields_[i];
            write_field_name(g, name);
            write_space(g);
            TW_CHECK(write_nested(g, member));
            if (not_null) write_keyword(g, " NOT NULL");
          }
          write_char(g, ')');
          if (v.modifier) {
            write_space(g);
            TW_CHECK(write_sql_fragment(g, *v.modifier, true));
          }
        } else if constexpr (std::is_same_v<V, T::Nullable>) {
          return write_nullable(g, v);
        } else if constexpr (std::is_same_v<V, T::Custom>) {
          // Tested before write_custom, which would treat VARCHAR(MAX) as a sized name and carry
          // the suffix along. The result is a Text, VarBinary or Blob and not a Custom type, so
          // the call back into write_data_type does not come through here again.
          if (auto unbounded = unbounded_for_max_length(g, v)) return write_data_type(g, *unbounded);
          return write_custom(g, v);
        } else if constexpr (std::is_same_v<V, T::Geometry>) {
          return write_spatial(g, v, false);
        } else if constexpr (std::is_same_v<V, T::Geography>) {
          return write_spatial(g, v, true);
        } else if constexpr (std::is_same_v<V, T::CharacterSet>) {
          write_keyword(g, "CHAR CHARACTER SET ");
          return write_sql_fragment(g, v.name);
        } else if constexpr (std::is_same_v<V, T::Unknown>) {
          write(g, "UNKNOWN");
        } else if constexpr (std::is_same_v<V, T::Oracle>) {
          return write_oracle_data_type(g, v.oracle_type);
        } else if constexpr (std::is_same_v<V, T::Vertica>) {
          return write_vertica_data_type(g, v.vertica_type.get());
        }
        return {};
      },
      type.value);
}

std::optional<ast::DataType> unbounded_for_max_length(const Generator& g, const T::Custom& c) {
  // None means that the name is left to write_custom. That covers targets that take MAX as a
  // length themselves, and the case without a target.
  if (g.f().max_type_lengths || !g.target()) return std::nullopt;
  const std::string_view name = c.name;
  const std::size_t paren = name.find('(');
  if (paren == std::string_view::npos) return std::nullopt;
  // Traced for "VARCHAR( max )": the text after the parenthesis is " max )", the closing one is
  // removed, the spaces are trimmed and "max" is left to compare. A name that does not end in ')'
  // is turned away, so one with words after the length is not matched.
  std::string_view length = name.substr(paren + 1);
  if (length.empty() || length.back() != ')') return std::nullopt;
  length.remove_suffix(1);
  while (!length.empty() && length.front() == ' ') length.remove_prefix(1);
  while (!length.empty() && length.back() == ' ') length.remove_suffix(1);
  if (!word_equal(length, "MAX")) return std::nullopt;
  std::string_view base = name.substr(0, paren);
  while (!base.empty() && base.back() == ' ') base.remove_suffix(1);
  // The national and the plain type both become Text, which takes the target's text type spelling
  // without a length.
  if (word_equal(base, "VARCHAR") || word_equal(base, "NVARCHAR")) return ast::DataType(T::Text{});
  // An unsized VARBINARY is the target's large binary type where it names
  // one (MySQL's BLOB holds 64 KB, VARBINARY(MAX) 2 GB).
  if (word_equal(base, "VARBINARY")) {
    if (!type_names(g).unsized_varbinary_type.empty()) return ast::DataType(T::VarBinary{});
    return ast::DataType(T::Blob{});
  }
  return std::nullopt;
}

}  // namespace tarnwick
