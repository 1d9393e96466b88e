// The parser's own text of data types.
//
// Some parser rules keep a type as text rather than as a `DataType` value (the
// COLLATE suffix, declarations kept verbatim). These renderers are the
// parser's; the generator writes types by its own rules.
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/record_traits.h"
#include "parser/types/data_types.h"
#include "stack.h"

namespace tarnwick {
namespace {

using ast::DataType;

// Tests whether `n` is present, not its value, so a length of 0 is still written: 255 gives
// "VARCHAR(255)", 0 gives "VARCHAR(0)", and an absent one gives "VARCHAR". The word goes in
// unchanged, so callers may pass several words or a leading space.
std::string with_optional(std::string_view word, const std::optional<std::uint32_t>& n) {
  std::string out(word);
  if (n) {
    out += '(';
    out += u32_decimal_text(*n);
    out += ')';
  }
  return out;
}

// "W(p, s)", "W(p)" or "W"; a scale without precision is not written.
std::string with_precision_scale(std::string_view word, const std::optional<std::uint32_t>& p,
                                 const std::optional<std::uint32_t>& s) {
  std::string out(word);
  if (p) {
    out += '(';
    out += u32_decimal_text(*p);
    if (s) {
      out += ", ";
      out += u32_decimal_text(*s);
    }
    out += ')';
  }
  return out;
}

// ------------------------------------------------------------ debug text

template <class T>
void debug_value(std::string& out, const T& v);
template <class Rec>
void debug_record_fields(std::string& out, const Rec& rec);

// One turn of the debug recursion: `debug_value` reaches `DebugText::record`, which comes here,
// and the fields lead back to `debug_value`. Every nested record passes through this function, so
// the one `grow_stack` call covers the whole cycle.
template <class Rec>
void debug_record(std::string& out, const Rec& rec) {
  // Types nest through struct fields as well as through boxes.
  stack::grow_stack([&] { debug_record_fields(out, rec); });
}

// A record named N with field a = 3 and an absent field b gives "N { a: 3, b: none }". A record
// type without fields gives its name alone, with no braces.
template <class Rec>
void debug_record_fields(std::string& out, const Rec& rec) {
  out += Rec::kName;
  if constexpr (Rec::kFieldCount > 0) {
    out += " { ";
    // Declared outside the callback because the callback runs once per field and must remember
    // whether a separator is due.
    bool first = true;
    Rec::fields(rec, [&](const FieldInfo& info, const auto& value) {
      if (!first) out += ", ";
      first = false;
      // Positional fields are labelled with their position number instead of a name.
      if (info.is_positional()) {
        out += u32_decimal_text(info.pos);
      } else {
        out += info.name;
      }
      out += ": ";
      debug_value(out, value);
    });
    out += " }";
  }
}

// The debug text of a field value, by its shape: lists in brackets, tuples
// in parentheses, an absent value as "none", a node as its kind name.
struct DebugText {
  // A reference to the caller's string: all hooks append to the same buffer, so their call order
  // is the text order, and the string must outlive this object.
  std::string& out;
  // Nothing below the node is written, so two different expressions of the same kind give the same
  // text.
  void expr(const Expression& e) { out += e.kind_name(); }
  template <class Rec>
  void record(const Rec& rec) {
    debug_record(out, rec);
  }
  void absent() { out += "none"; }
  void open(::tarnwick::detail::Shape shape) { out += shape == ::tarnwick::detail::Shape::list ? '[' : '('; }
  void close(::tarnwick::detail::Shape shape) { out += shape == ::tarnwick::detail::Shape::list ? ']' : ')'; }
  // The separator goes before each element except the one at index 0, so a list of one or none has
  // no comma.
  void enter_index(std::size_t i) {
    if (i) out += ", ";
  }
  template <class T>
  void scalar(const T& v) {
    // `bool` has to be tested before the integral branch, because it is an integral type too and
    // would otherwise come out as 1 or 0.
    if constexpr (std::is_same_v<T, std::string>) {
      out += '"';
      out += v;
      out += '"';
    } else if constexpr (std::is_same_v<T, bool>) {
      out += v ? "true" : "false";
    } else if constexpr (std::is_enum_v<T>) {
      // The enumerator's numeric value is the index into `kValues`, so the enumerators must run
      // from 0 without gaps and in the same order as that array.
      out += EnumTraits<T>::kValues[static_cast<std::size_t>(v)];
    } else if constexpr (std::is_integral_v<T>) {
      out += std::to_string(v);
    } else {
      // The condition depends on T, so it fires only when this branch is instantiated: a field of
      // an unsupported type stops the build.
      static_assert(sizeof(T) == 0, "no debug text for this field type");
    }
  }
};

// Wraps the output string in a `DebugText` and lets `visit_shape` call the hook that fits the
// value.
template <class T>
void debug_value(std::string& out, const T& v) {
  DebugText text{out};
  ::tarnwick::detail::visit_shape(v, text);
}

// ------------------------------------------------------------ SQL-ish text

enum class TextStyle : std::uint8_t { Full, Plain };

std::string render(const DataType& type, TextStyle style);

// Picks the text by the alternative held in `type.value`. The styles part in a few branches only:
// HANA types, JSONB, ARRAY and Nullable have their own text in Full and debug text in Plain, BLOB
// and UUID the reverse, and a timestamp shows its time zone in Full alone. Kinds without a branch
// get debug text in both styles.
std::string render(const DataType& type, TextStyle style) {
  const bool full = style == TextStyle::Full;
  return std::visit(
      [&](const auto& t) -> std::string {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, DataType::Boolean>) {
          return "BOOLEAN";
        } else if constexpr (std::is_same_v<T, DataType::TinyInt>) {
          return with_optional("TINYINT", t.length);
        } else if constexpr (std::is_same_v<T, DataType::SmallInt>) {
          return with_optional("SMALLINT", t.length);
        } else if constexpr (std::is_same_v<T, DataType::Int>) {
          // Keeps which of the two spellings the type carries, so INTEGER does not turn into INT.
          return with_optional(t.integer_spelling ? "INTEGER" : "INT", t.length);
        } else if constexpr (std::is_same_v<T, DataType::BigInt>) {
          return with_optional("BIGINT", t.length);
        } else if constexpr (std::is_same_v<T, DataType::Int128>) {
          return "INT128";
        } else if constexpr (std::is_same_v<T, DataType::UInt8>) {
          return "UTINYINT";
        } else if constexpr (std::is_same_v<T, DataType::UInt16>) {
          return "USMALLINT";
        } else if constexpr (std::is_same_v<T, DataType::UInt32>) {
          return "UINTEGER";
        } else if constexpr (std::is_same_v<T, DataType::UInt64>) {
          return "UBIGINT";
        } else if constexpr (std::is_same_v<T, DataType::UInt128>) {
          return "UINT128";
        } else if constexpr (std::is_same_v<T, DataType::Float>) {
          return with_precision_scale("FLOAT", t.precision, t.scale);
        } else if constexpr (std::is_same_v<T, DataType::Double>) {
          return with_precision_scale("DOUBLE", t.precision, t.scale);
        } else if constexpr (std::is_same_v<T, DataType::Decimal>) {
          return with_precision_scale("DECIMAL", t.precision, t.scale);
        } else if constexpr (std::is_same_v<T, DataType::Oracle>) {
          return oracle_data_type_text(t.oracle_type);
        } else if constexpr (std::is_same_v<T, DataType::Hana>) {
          if (!full) return data_type_debug_text(type);
          std::string out = t.hana_type.name;
          // An empty parameter list writes no parentheses; the parameters 10 and 2 give "(10, 2)".
          if (!t.hana_type.parameters.empty()) {
            out += '(';
            for (std::size_t i = 0; i < t.hana_type.parameters.size(); ++i) {
              if (i) out += ", ";
              out += u32_decimal_text(t.hana_type.parameters[i]);
            }
            out += ')';
          }
          return out;
        } else if constexpr (std::is_same_v<T, DataType::Char>) {
          return with_optional("CHAR", t.length);
        } else if constexpr (std::is_same_v<T, DataType::VarChar>) {
          return with_optional("VARCHAR", t.length);
        } else if constexpr (std::is_same_v<T, DataType::String>) {
          return with_optional("STRING", t.length);
        } else if constexpr (std::is_same_v<T, DataType::Text>) {
          return "TEXT";
        } else if constexpr (std::is_same_v<T, DataType::Binary>) {
          return with_optional("BINARY", t.length);
        } else if constexpr (std::is_same_v<T, DataType::VarBinary>) {
          return with_optional("VARBINARY", t.length);
        } else if constexpr (std::is_same_v<T, DataType::Date>) {
          return "DATE";
        } else if constexpr (std::is_same_v<T, DataType::Time>) {
          return with_optional("TIME", t.precision);
        } else if constexpr (std::is_same_v<T, DataType::Timestamp>) {
          // With precision 3 and a time zone, Full gives "TIMESTAMPTZ(3)" and Plain
          // "TIMESTAMP(3)", the same text Plain gives without a zone.
          return with_optional(full && t.timezone ? "TIMESTAMPTZ" : "TIMESTAMP", t.precision);
        } else if constexpr (std::is_same_v<T, DataType::Json>) {
          return "JSON";
        } else if constexpr (std::is_same_v<T, DataType::JsonB>) {
          if (!full) return data_type_debug_text(type);
          return "JSONB";
        } else if constexpr (std::is_same_v<T, DataType::Array>) {
          if (!full) return data_type_debug_text(type);
          // The element is rendered by recursion, so an array of arrays of INT gives
          // "ARRAY(ARRAY(INT))"; `grow_stack` guards deep nesting. `element_type` is dereferenced
          // unchecked and must be set.
          return "ARRAY(" + stack::grow_stack([&] { return render(*t.element_type, style); }) + ")";
        } else if constexpr (std::is_same_v<T, DataType::Nullable>) {
          if (!full) return data_type_debug_text(type);
          return "Nullable(" + stack::grow_stack([&] { return render(*t.inner, style); }) + ")";
        } else if constexpr (std::is_same_v<T, DataType::Custom>) {
          return t.name;
        } else if constexpr (std::is_same_v<T, DataType::Blob>) {
          // The reverse of JSONB: here Full takes the debug text and Plain the keyword.
          if (full) return data_type_debug_text(type);
          return "BLOB";
        } else if constexpr (std::is_same_v<T, DataType::Uuid>) {
          if (full) return data_type_debug_text(type);
          return "UUID";
        } else {
          // A new `DataType` alternative without a branch above compiles and lands here, so
          // nothing at build time points to the missing case.
          return data_type_debug_text(type);
        }
      },
      type.value);
}

}  // namespace

std::string data_type_text(const DataType& type) { return render(type, TextStyle::Full); }

std::string data_type_plain_text(const DataType& type) { return render(type, TextStyle::Plain); }

// The debug path never returns to `render`, so once a type falls back to debug text, everything
// nested in it is debug text as well.
std::string data_type_debug_text(const DataType& type) {
  std::string out;
  debug_value(out, type);
  return out;
}

// Fills the buffer from the right, two digits per division. For 12345 the loop writes "45", then
// "23", and leaves 1 for the final step.
std::string u32_decimal_text(std::uint32_t value) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  // Ten characters hold the largest 32-bit value, 4294967295. No terminator is needed because the
  // string is built from a pointer range.
  char buf[10];
  char* end = buf + sizeof buf;
  char* p = end;
  while (value >= 100) {
    // The pair for n starts at index 2n: 45 gives 90, where "45" stands. Its second digit is
    // stored first because `p` moves left.
    const std::uint32_t pair = (value % 100) * 2;
    value /= 100;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  }
  // The value is now below 100. One digit is handled apart so that 7 does not become "07"; 0 skips
  // the loop and gives "0".
  if (value >= 10) {
    const std::uint32_t pair = value * 2;
    *--p = kPairs[pair + 1];
    *--p = kPairs[pair];
  } else {
    *--p = static_cast<char>('0' + value);
  }
  return std::string(p, end);
}

std::string star_text() { return "*"; }

// Unlike `render`, this has no style and no debug fallback: each alternative has its own spelling.
std::string oracle_data_type_text(const ast::OracleDataType& type) {
  using O = ast::OracleDataType;
  return std::visit(
      [](const auto& t) -> std::string {
        using T = std::decay_t<decltype(t)>;
        if constexpr (std::is_same_v<T, O::Number>) {
          // Precision and scale are independent here: neither gives "NUMBER", precision 10 alone
          // "NUMBER(10)", and scale 2 alone "NUMBER(*, 2)", the star holding the place of the
          // precision.
          if (!t.precision && !t.scale) return "NUMBER";
          std::string out = "NUMBER(";
          out += t.precision ? u32_decimal_text(*t.precision) : star_text();
          if (t.scale) {
            out += ", ";
            out += std::to_string(*t.scale);
          }
          out += ')';
          return out;
        } else if constexpr (std::is_same_v<T, O::BinaryFloat>) {
          return "BINARY_FLOAT";
        } else if constexpr (std::is_same_v<T, O::BinaryDouble>) {
          return "BINARY_DOUBLE";
        } else if constexpr (std::is_same_v<T, O::Float>) {
          return with_optional("FLOAT", t.precision);
        } else if constexpr (std::is_same_v<T, O::Character>) {
          std::string_view word;
          switch (t.kind) {
            case ast::OracleCharacterKind::Char:
              word = "CHAR";
              break;
            case ast::OracleCharacterKind::VarChar:
              word = "VARCHAR2";
              break;
            case ast::OracleCharacterKind::NChar:
              word = "NCHAR";
              break;
            case ast::OracleCharacterKind::NVarChar:
              word = "NVARCHAR2";
              break;
          }
          std::string out(word);
          // `with_optional` does not fit because the unit belongs inside the parentheses, as in
          // "VARCHAR2(20 CHAR)". Without a length the semantics are not written.
          if (t.length) {
            out += '(';
            out += u32_decimal_text(*t.length);
            if (t.semantics == ast::OracleLengthSemantics::Byte) out += " BYTE";
            if (t.semantics == ast::OracleLengthSemantics::Char) out += " CHAR";
            out += ')';
          }
          return out;
        } else if constexpr (std::is_same_v<T, O::Date>) {
          return "DATE";
        } else if constexpr (std::is_same_v<T, O::Timestamp>) {
          // The precision follows the first word directly and the zone comes after it:
          // "TIMESTAMP(6) WITH TIME ZONE". Other zone kinds add nothing.
          std::string out = with_optional("TIMESTAMP", t.precision);
          if (t.timezone == ast::OracleTimeZoneKind::WithTimeZone) out += " WITH TIME ZONE";
          if (t.timezone == ast::OracleTimeZoneKind::WithLocalTimeZone) {
            out += " WITH LOCAL TIME ZONE";
          }
          return out;
        } else if constexpr (std::is_same_v<T, O::IntervalYearToMonth>) {
          return with_optional("INTERVAL YEAR", t.year_precision) + " TO MONTH";
        } else if constexpr (std::is_same_v<T, O::IntervalDayToSecond>) {
          // Each precision attaches to its own unit and may be absent by itself: 2 and 6 give
          // "INTERVAL DAY(2) TO SECOND(6)", the second alone "INTERVAL DAY TO SECOND(6)".
          return with_optional("INTERVAL DAY", t.day_precision) +
                 with_optional(" TO SECOND", t.fractional_seconds_precision);
        } else if constexpr (std::is_same_v<T, O::Clob>) {
          return t.national ? "NCLOB" : "CLOB";
        } else if constexpr (std::is_same_v<T, O::Blob>) {
          return "BLOB";
        } else if constexpr (std::is_same_v<T, O::Raw>) {
          return with_optional("RAW", t.length);
        } else if constexpr (std::is_same_v<T, O::Long>) {
          return t.raw ? "LONG RAW" : "LONG";
        } else {
          // Makes the chain exhaustive: a new Oracle alternative fails to compile here instead of
          // being written as ROWID.
          static_assert(std::is_same_v<T, O::RowId>);
          return "ROWID";
        }
      },
      type.value);
}

}  // namespace tarnwick
