#include "generator/types/casts.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "expressions/kind_traits.h"
#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/hana_functions.h"
#include "generator/expressions/operators.h"
#include "generator/types/data_types.h"
#include "generator/types/type_features.h"
#include "stack.h"
#include "text.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

using D = DialectType;
using T = ast::DataType;
using CastRecord = Rec<Kind::Cast>;

bool is_int_family(const ast::DataType& t) {
  return std::holds_alternative<T::TinyInt>(t.value) || std::holds_alternative<T::SmallInt>(t.value) ||
         std::holds_alternative<T::Int>(t.value) || std::holds_alternative<T::BigInt>(t.value);
}

// Casts into HANA whose numeric meaning differs are refused.
Status check_hana_numeric_cast(const Generator& g, const Expression& value, const ast::DataType& to) {
  if (is_int_family(to)) {
    const auto v = integer_literal_value(value);
    const bool tiny = std::holds_alternative<T::TinyInt>(to.value);
    if (!v || (tiny && (*v < 0 || *v > 127))) {
      return unsupported_for_dialect_error(
          g,
          "Integer CAST to HANA requires a verified source conversion; numeric "
          "rounding and character conversion rules differ");
    }
  } else if (std::holds_alternative<T::Decimal>(to.value)) {
    return unsupported_for_dialect_error(g,
                                         "Decimal CAST to HANA requires a verified source conversion; "
                                         "numeric rounding and overflow rules differ");
  }
  return {};
}

Status check_vertica_cast_type(const ast::DataType& type) {
  std::vector<const ast::DataType*> work{&type};
  while (!work.empty()) {
    const ast::DataType* t = work.back();
    work.pop_back();
    if (std::holds_alternative<T::TinyInt>(t->value) || std::holds_alternative<T::SmallInt>(t->value) ||
        std::holds_alternative<T::Int>(t->value) || std::holds_alternative<T::Float>(t->value)) {
      return refuse(
          "Narrow numeric CAST to Vertica requires a verified source conversion; widening changes precision "
          "or "
          "overflow behavior",
          "vertica");
    }
    std::visit(
        [&](const auto& v) {
          using V = std::decay_t<decltype(v)>;
          if constexpr (std::is_same_v<V, T::Array> || std::is_same_v<V, T::List>) {
            work.push_back(&v.element_type.get());
          } else if constexpr (std::is_same_v<V, T::Nullable>) {
            work.push_back(&v.inner.get());
          } else if constexpr (std::is_same_v<V, T::Vector>) {
            if (v.element_type) work.push_back(&v.element_type->get());
          } else if constexpr (std::is_same_v<V, T::Map>) {
            work.push_back(&v.value_type.get());
            work.push_back(&v.key_type.get());
          } else if constexpr (std::is_same_v<V, T::Struct>) {
            for (auto it = v.fields_.rbegin(); it != v.fields_.rend(); ++it) work.push_back(&it->data_type);
          } else if constexpr (std::is_same_v<V, T::Union> || std::is_same_v<V, T::Object>) {
            for (auto it = v.fields_.rbegin(); it != v.fields_.rend(); ++it)
              work.push_back(&std::get<1>(*it));
          }
        },
        t->value);
  }
  return {};
}

// A number literal without an exponent, or a cast to a DECIMAL with a
// precision, under any number of unary minus signs.
bool is_plain_numeric_operand(const Expression& e) {
  const Expression* x = &e;
  while (const auto* neg = x->get_if<Kind::Neg>()) x = &neg->this_;
  if (const auto* lit = x->get_if<Kind::Literal>()) {
    const auto* num = std::get_if<ast::Literal::Number>(&lit->value);
    return num && num->_0.find_first_of("eE") == std::string::npos;
  }
  if (const auto* cast = x->get_if<Kind::Cast>()) {
    if (const auto* d = std::get_if<T::Decimal>(&cast->to.value)) return d->precision.has_value();
    if (const auto* h = std::get_if<T::Hana>(&cast->to.value)) {
      return h->hana_type.name == "DECIMAL" && !h->hana_type.parameters.empty();
    }
  }
  return false;
}

// The scalar types, which a target that writes every CAST type in
// Nullable(...) wraps; a composite type (an array, a map, a tuple) holds no
// NULL of its own there, and Nullable(...) is written as it is.
bool scalar_cast_type(const ast::DataType& t) {
  return std::visit(
      [](const auto& v) {
        using V = std::decay_t<decltype(v)>;
        return std::is_same_v<V, T::Boolean> || std::is_same_v<V, T::TinyInt> ||
               std::is_same_v<V, T::SmallInt> || std::is_same_v<V, T::Int> || std::is_same_v<V, T::BigInt> ||
               std::is_same_v<V, T::Int128> || std::is_same_v<V, T::UInt8> || std::is_same_v<V, T::UInt16> ||
               std::is_same_v<V, T::UInt32> || std::is_same_v<V, T::UInt64> ||
               std::is_same_v<V, T::UInt128> || std::is_same_v<V, T::Float> || std::is_same_v<V, T::Double> ||
               std::is_same_v<V, T::Decimal> || std::is_same_v<V, T::Char> || std::is_same_v<V, T::VarChar> ||
               std::is_same_v<V, T::String> || std::is_same_v<V, T::Text> ||
               std::is_same_v<V, T::TextWithLength> || std::is_same_v<V, T::VarBinary> ||
               std::is_same_v<V, T::Blob> || std::is_same_v<V, T::Date> || std::is_same_v<V, T::Time> ||
               std::is_same_v<V, T::Timestamp> || std::is_same_v<V, T::Uuid>;
      },
      t.value);
}

Status write_checked_type(Generator& g, const ast::DataType& type) {
  const bool saved = g.in_cast_type;
  g.in_cast_type = true;
  Status s;
  // Only a cast read in another dialect: one read in the target's own, or a
  // tree written without a source, keeps the type it names.
  const auto source = g.source_dialect();
  const bool foreign = source && source != g.target();
  if (data_type_features(g.target()).cast_types_in_nullable && foreign && scalar_cast_type(type)) {
    // The spellings that wrap themselves (the integers) are written bare inside.
    const std::int32_t marker = g.nullable_wrap_marker;
    g.nullable_wrap_marker = -1;
    write(g, "Nullable(");
    s = generate_data_type(g, type);
    write_char(g, ')');
    g.nullable_wrap_marker = marker;
  } else {
    s = generate_data_type(g, type);
  }
  g.in_cast_type = saved;
  return s;
}

// CAST(TRUNC(x) AS INT) and its kin for a cast read from HANA.
Status write_hana_integer_cast(Generator& g, const CastRecord& cast, const std::string& name) {
  const GeneratorFeatures& f = g.f();
  const bool verified = f.verified_integer_decimal_conversions && is_plain_numeric_operand(cast.this_) &&
                        !cast.format && !cast.default_;
  std::optional<std::int64_t> value = integer_literal_value(cast.this_);
  const bool tiny = name == "TINYINT";
  const bool tiny_ok = !tiny || g.f().ddl.unsigned_integer_types || (value && *value >= 0 && *value <= 255);
  if (!verified || !tiny_ok) {
    return unsupported_for_dialect_error(
        g, "HANA " + name + " CAST requires verified numeric input and matching overflow semantics");
  }
  write(g, "CAST(");
  if (!value) {
    write(g, f.truncate_function);
    write_char(g, '(');
    TW_CHECK(generate_first_argument(g, cast.this_));
    write_char(g, ')');
  } else {
    TW_CHECK(generate_guarded(g, cast.this_));
  }
  write(g, " AS ");
  write(g, tiny ? (g.f().ddl.unsigned_integer_types ? "UTINYINT" : "SMALLINT") : std::string_view(name));
  write_char(g, ')');
  return {};
}

Status write_hana_decimal_cast(Generator& g, const CastRecord& cast, const ast::HanaDataType& type) {
  std::optional<std::int64_t> precision;
  std::optional<std::int64_t> scale = 0;
  if (!type.parameters.empty()) precision = type.parameters[0];
  if (type.parameters.size() >= 2) scale = type.parameters[1];
  TW_TRY(auto ps, check_hana_to_decimal(cast.this_, precision, scale, g.target()));
  return write_truncating_decimal_cast(g, cast.this_, static_cast<std::uint32_t>(ps.first),
                                       static_cast<std::uint32_t>(ps.second));
}

Status write_row_constructor(Generator& g, const Rec<Kind::Struct>& s) {
  write_keyword(g, "ROW");
  write_char(g, '(');
  for (std::size_t i = 0; i < s.fields_.size(); ++i) {
    if (i) write(g, ", ");
    const Expression& value = std::get<1>(s.fields_[i]);
    if (const auto* inner = value.get_if<Kind::Struct>()) {
      TW_CHECK(stack::grow_stack([&] { return write_row_constructor(g, *inner); }));
    } else {
      TW_CHECK(generate_guarded(g, value));
    }
  }
  write_char(g, ')');
  return {};
}

bool is_custom_named(const ast::DataType& t, std::initializer_list<std::string_view> names) {
  const auto* c = std::get_if<T::Custom>(&t.value);
  if (!c) return false;
  for (std::string_view n : names) {
    if (word_equal(c->name, n)) return true;
  }
  return false;
}

// The "(n)" of NVARCHAR(n), or "" for an unsized NVARCHAR; none for another
// type (NVARCHAR(MAX) among them).
std::optional<std::string_view> nvarchar_size(const ast::DataType& t) {
  const auto* c = std::get_if<T::Custom>(&t.value);
  if (!c || c->name.size() < 8 || !word_equal(std::string_view(c->name).substr(0, 8), "nvarchar"))
    return std::nullopt;
  const std::string_view size = std::string_view(c->name).substr(8);
  if (size.empty()) return size;
  if (size.size() < 3 || size.front() != '(' || size.back() != ')') return std::nullopt;
  for (const char ch : size.substr(1, size.size() - 2)) {
    if (ch < '0' || ch > '9') return std::nullopt;
  }
  return size;
}

// "(n)" after a type name. Written piece by piece: GCC 12 misreads the
// bounds of the concatenated temporary once inlined here.
void write_type_size(Generator& g, std::uint32_t size) {
  write(g, "(");
  write(g, std::to_string(size));
  write(g, ")");
}

// The target type of the generic CAST form of `value`, with the per-dialect
// names.
Status write_cast_target_type(Generator& g, const Expression& value, const ast::DataType& type) {
  std::optional<ast::DataType> unbounded;
  if (const auto* custom = std::get_if<T::Custom>(&type.value))
    unbounded = unbounded_for_max_length(g, *custom);
  const ast::DataType& to = unbounded ? *unbounded : type;
  switch (g.f().cast_type_spelling) {
    case CastTypeSpelling::MySql:
      if (const auto* v = std::get_if<T::VarChar>(&to.value)) {
        write_keyword(g, "CHAR");
        if (v->length) write_type_size(g, *v->length);
        return {};
      }
      // Its casts have no NVARCHAR: CHAR holds the same text.
      if (const auto size = nvarchar_size(to)) {
        write_keyword(g, "CHAR");
        write(g, *size);
        return {};
      }
      if (const auto* ts = std::get_if<T::Timestamp>(&to.value); ts && !ts->timezone) {
        write_keyword(g, "DATETIME");
        if (ts->precision) write_type_size(g, *ts->precision);
        return {};
      }
      if (std::holds_alternative<T::Text>(to.value) ||
          is_custom_named(to, {"tinytext", "tinyblob", "mediumtext", "mediumblob", "longtext", "longblob"})) {
        write_keyword(g, "CHAR");
        return {};
      }
      break;
    case CastTypeSpelling::Snowflake:
      if (const auto* s = std::get_if<T::String>(&to.value)) {
        write_keyword(g, "VARCHAR");
        if (s->length) write_type_size(g, *s->length);
        return {};
      }
      break;
    case CastTypeSpelling::DuckDB:
      if (const auto* d = std::get_if<T::Decimal>(&to.value);
          d && !d->precision && !source_decimal_default(g) && !value.is(Kind::IntDiv) &&
          !reads_unbounded_decimal(g)) {
        write_keyword(g, "DECIMAL(18, 3)");
        return {};
      }
      break;
    case CastTypeSpelling::Oracle:  // Oracle's own families go to their writer
    case CastTypeSpelling::Standard:
      break;
  }
  // CHAR CHARACTER SET cs converts to a string of any length in that set; the
  // MySQL spelling keeps it, other targets have no such cast type and take
  // their text type.
  if (std::holds_alternative<T::CharacterSet>(to.value) &&
      g.f().cast_type_spelling != CastTypeSpelling::MySql && g.target())
    return write_checked_type(g, ast::DataType(T::Text{}));
  return write_checked_type(g, to);
}

// The source's feature row when a source other than the target is known: a
// cast keeps the source's meaning only where the two rows differ.
const GeneratorFeatures* other_source_features(const Generator& g) {
  const auto source = g.source_dialect();
  if (!source || source == g.target()) return nullptr;
  return &generator_features(*source);
}

// The same with the target's own row when the tree was read in the target:
// a type the target spells as another (Hive's CHAR(n) as STRING) still
// owes the cut of the type read.
const GeneratorFeatures* known_source_features(const Generator& g) {
  const auto source = g.source_dialect();
  return source ? &generator_features(*source) : nullptr;
}

// Whether `operand` is the operand of a cast that is a column of the
// statement's result: a select item, bare or named, of the statement's
// query or of a branch of its set operations. A value used inside the
// query (concatenated, compared, stored by an INSERT) is not one, nor is
// an item of a grouped or DISTINCT select (its GROUP BY or ORDER BY may
// repeat the cast, which must stay the same expression there).
bool is_result_column_operand(const Generator& g, const Expression& operand) {
  if (!g.statement) return false;
  std::vector<const Expression*> work{g.statement};
  while (!work.empty()) {
    const Expression* q = work.back();
    work.pop_back();
    if (const auto* sub = q->get_if<Kind::Subquery>()) {
      work.push_back(&sub->this_);
    } else if (is_set_operation_kind(q->kind())) {
      // The three set operations share one record.
      const auto& op = *static_cast<const ast::Union*>(q->payload());
      work.push_back(&op.right);
      work.push_back(&op.left);
    } else if (const auto* select = q->get_if<Kind::Select>();
               select && !select->group_by && !select->distinct && !select->distinct_on) {
      for (const Expression& item : select->expressions) {
        const Expression* e = &item;
        if (const auto* alias = e->get_if<Kind::Alias>()) e = &alias->this_;
        // So do the three casts.
        if ((e->is(Kind::Cast) || e->is(Kind::TryCast) || e->is(Kind::SafeCast)) &&
            &static_cast<const ast::Cast*>(e->payload())->this_ == &operand)
          return true;
      }
    }
  }
  return false;
}

// KEYWORD(x AS type) with the cast's spelling of the type, or
// KEYWORD(ROUND(x, s) AS type) when a scale is given.
Status write_plain_cast(Generator& g, const Expression& value, const ast::DataType& to,
                        std::optional<std::uint32_t> round_to = std::nullopt,
                        std::string_view keyword = "CAST") {
  write_keyword(g, keyword);
  write_char(g, '(');
  if (round_to) {
    write_keyword(g, "ROUND");
    write_char(g, '(');
  }
  TW_CHECK(generate_guarded(g, value));
  if (round_to) {
    write(g, ", ");
    write(g, std::to_string(*round_to));
    write_char(g, ')');
  }
  write_space(g);
  write_keyword(g, "AS");
  write_space(g);
  TW_CHECK(write_cast_target_type(g, value, to));
  write_char(g, ')');
  return {};
}

// The length of a cast to CHAR(n) or VARCHAR(n); none for another type.
std::optional<std::uint32_t> text_type_length(const ast::DataType& to) {
  if (const auto* v = std::get_if<T::VarChar>(&to.value)) return v->length;
  if (const auto* c = std::get_if<T::Char>(&to.value)) return c->length;
  return std::nullopt;
}

// The length a cast to CHAR(n) pads to: CHAR(n) (an unsized CHAR was given
// the source's length before), or Oracle's CHAR(n) and NCHAR(n), a length
// not marked BYTE taken in characters; none for another type, for a length
// in bytes, and for Oracle's CHAR alone (one character: nothing to pad).
std::optional<std::uint32_t> padded_char_length(const ast::DataType& to) {
  if (const auto* c = std::get_if<T::Char>(&to.value)) return c->length;
  const auto* o = std::get_if<T::Oracle>(&to.value);
  const auto* c = o ? std::get_if<ast::OracleDataType::Character>(&o->oracle_type.value) : nullptr;
  if (!c || c->semantics == ast::OracleLengthSemantics::Byte) return std::nullopt;
  if (c->kind != ast::OracleCharacterKind::Char && c->kind != ast::OracleCharacterKind::NChar)
    return std::nullopt;
  return c->length;
}

// The name of a call the row gives: a name in upper case as a keyword, one
// in mixed case (the engine's own spelling, which it tells apart from
// others) as it stands.
void write_row_call_name(Generator& g, std::string_view name) {
  const bool mixed = std::any_of(name.begin(), name.end(), [](char c) { return c >= 'a' && c <= 'z'; });
  if (mixed) {
    write(g, name);
  } else {
    write_keyword(g, name);
  }
}

// KEYWORD(x AS TEXT) padded with blanks to n characters and cut to n, in
// the target's form.
Status write_padded_text(Generator& g, std::string_view keyword, const Expression& value, std::uint32_t n) {
  const ast::DataType whole(T::Text{});
  const std::string count = std::to_string(n);
  switch (g.f().char_cast_padding) {
    case BlankPadForm::Rpad:
      write_row_call_name(g, g.f().char_pad_name);
      write_char(g, '(');
      TW_CHECK(write_plain_cast(g, value, whole, std::nullopt, keyword));
      write(g, ", ");
      write(g, count);
      write(g, ", ' ')");
      return {};
    case BlankPadForm::SubstrOfZeroblobBlanks:
      write_keyword(g, "SUBSTR");
      write_char(g, '(');
      TW_CHECK(write_plain_cast(g, value, whole, std::nullopt, keyword));
      write(g, " || ");
      write_keyword(g, "REPLACE");
      write_char(g, '(');
      write_keyword(g, "HEX");
      write_char(g, '(');
      write_keyword(g, "ZEROBLOB");
      write_char(g, '(');
      write(g, count);
      write(g, ")), '00', ' '), 1, ");
      write(g, count);
      write_char(g, ')');
      return {};
  }
  return {};
}

// KEYWORD(x AS CHAR(n)) or KEYWORD(x AS VARCHAR(n)) where the pair's casts
// treat a text apart:
// - the source pads a CHAR(n) with blanks and the target does not: where
//   the blanks show (a column of the statement's result), the text padded
//   and cut (elsewhere the source's own conversions may strip them, as
//   PostgreSQL's do when the value turns text, so the cast stays);
// - the source cuts and the target does not: the cut to the first n
//   characters written out (the text cast to TEXT, then cut);
// - the source ignores the length and the target refuses a longer text:
//   the whole text, as a cast to TEXT;
// - both cut: a CHAR(n) the source does not pad as VARCHAR(n) for a target
//   that pads.
// False where the cast stays as it is (a sized cast the source does not cut
// stays for a target that cuts: a rewrite may have made it for that cut).
// An unsized type that the source cuts was given its length before.
Result<bool> write_text_length_cast(Generator& g, std::string_view keyword, const Expression& value,
                                    const ast::DataType& to) {
  using L = CastTextLength;
  const GeneratorFeatures* source = known_source_features(g);
  if (!source) return false;
  if (source->char_cast_pads && !g.f().char_cast_pads) {
    if (const std::optional<std::uint32_t> n = padded_char_length(to);
        n && is_result_column_operand(g, value)) {
      TW_CHECK(write_padded_text(g, keyword, value, *n));
      return true;
    }
  }
  const std::optional<std::uint32_t> length = text_type_length(to);
  if (!length) return false;
  const L from = source->cast_text_length;
  const ast::DataType whole(T::Text{});
  const bool is_char = std::holds_alternative<T::Char>(to.value);
  L into = g.f().cast_text_length;
  // A target whose CHAR(n) is its unsized text type keeps the whole text.
  if (const CharTypeForm form = data_type_features(g.target()).char_type_form;
      into == L::Cuts && is_char && (form == CharTypeForm::Text || form == CharTypeForm::String))
    into = L::Ignored;
  if (from == L::Cuts && into != L::Cuts) {
    write_row_call_name(g, g.f().char_cut_name);
    write_char(g, '(');
    TW_CHECK(write_plain_cast(g, value, whole, std::nullopt, keyword));
    write(g, ", 1, ");
    write(g, std::to_string(*length));
    write_char(g, ')');
    return true;
  }
  if (from == L::Ignored && into == L::Refuses) {
    TW_CHECK(write_plain_cast(g, value, whole, std::nullopt, keyword));
    return true;
  }
  if (from != L::Cuts || !is_char || source->char_cast_pads || !g.f().char_cast_pads) return false;
  T::VarChar unpadded;
  unpadded.length = *length;
  TW_CHECK(write_plain_cast(g, value, ast::DataType(std::move(unpadded)), std::nullopt, keyword));
  return true;
}

// A cast whose cut or rounding the source does and the target does not,
// with that cut or rounding written out; false where the target's own cast
// keeps the meaning. CAST(x AS VARCHAR(n)) takes the first n characters
// (`write_text_length_cast`); CAST(x AS DECIMAL(p, s)) is rounded to s
// digits.
Result<bool> write_spelled_out_cast(Generator& g, const Expression& value, const ast::DataType& to) {
  TW_TRY(const bool cut, write_text_length_cast(g, "CAST", value, to));
  if (cut) return true;
  const GeneratorFeatures* source = other_source_features(g);
  if (!source) return false;
  const GeneratorFeatures& f = g.f();
  // A whole number literal has no digits to round.
  if (const auto* d = std::get_if<T::Decimal>(&to.value); d && d->precision && !f.decimal_cast_rounds &&
                                                          source->decimal_cast_rounds &&
                                                          !integer_literal_value(value)) {
    TW_CHECK(write_plain_cast(g, value, to, d->scale.value_or(0)));
    return true;
  }
  return false;
}

bool is_date_type(const ast::DataType& t) { return std::holds_alternative<T::Date>(t.value); }
bool is_timestamp_type(const ast::DataType& t) { return std::holds_alternative<T::Timestamp>(t.value); }

}  // namespace

std::optional<std::int64_t> integer_literal_value(const Expression& e) {
  if (const auto* neg = e.get_if<Kind::Neg>()) {
    auto inner = stack::grow_stack([&] { return integer_literal_value(neg->this_); });
    if (!inner || *inner == std::numeric_limits<std::int64_t>::min()) return std::nullopt;
    return -*inner;
  }
  const auto* lit = e.get_if<Kind::Literal>();
  if (!lit) return std::nullopt;
  const auto* num = std::get_if<ast::Literal::Number>(&lit->value);
  if (!num) return std::nullopt;
  std::string_view text = num->_0;
  bool negative = false;
  if (!text.empty() && (text[0] == '+' || text[0] == '-')) {
    negative = text[0] == '-';
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
  }
  // Parse the magnitude as unsigned so that the smallest value fits.
  std::uint64_t magnitude = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  constexpr std::uint64_t kMax = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max());
  if (negative) {
    if (magnitude > kMax + 1) return std::nullopt;
    return magnitude == kMax + 1 ? std::numeric_limits<std::int64_t>::min()
                                 : -static_cast<std::int64_t>(magnitude);
  }
  if (magnitude > kMax) return std::nullopt;
  return static_cast<std::int64_t>(magnitude);
}

std::string convert_cast_format_hours(std::string_view text) {
  std::string out;
  out.reserve(text.size() + 4);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == 'H' && i + 1 < text.size() && text[i + 1] == 'H') {
      out += "HH";
      ++i;
      if (!(i + 1 < text.size() && (text[i + 1] == '1' || text[i + 1] == '2'))) out += "12";
      continue;
    }
    out.push_back(text[i]);
  }
  return out;
}

Status generate_cast(Generator& g, const CastRecord& cast) {
  const GeneratorFeatures& f = g.f();
  const ast::DataType& to = cast.to;
  if (f.numeric_casts_range_checked) {
    TW_CHECK(check_hana_numeric_cast(g, cast.this_, to));
  } else {
    if (f.cast_types_checked) TW_CHECK(check_vertica_cast_type(to));
    if (const auto* h = std::get_if<T::Hana>(&to.value)) {
      const std::string& name = h->hana_type.name;
      if (name == "INT" || name == "BIGINT" || name == "SMALLINT" || name == "TINYINT") {
        return write_hana_integer_cast(g, cast, name);
      }
      if (name == "DECIMAL") return write_hana_decimal_cast(g, cast, h->hana_type);
    }
    TW_CHECK(remap_data_type_for_dialect(to, g.target().value_or(D::Generic)));
    // Dialect forms that replace CAST(x AS t).
    if (f.typed_array_casts) {
      if (cast.this_.is(Kind::ArrayFunc)) {
        TW_CHECK(write_checked_type(g, to));
        return generate_guarded(g, cast.this_);
      }
      if (const auto* arr = cast.this_.get_if<Kind::Array>()) {
        TW_CHECK(write_checked_type(g, to));
        write_char(g, '[');
        for (std::size_t i = 0; i < arr->expressions.size(); ++i) {
          if (i) write(g, ", ");
          TW_CHECK(generate_guarded(g, arr->expressions[i]));
        }
        write_char(g, ']');
        return {};
      }
    }
    if (f.unnamed_struct_casts_as_row && std::holds_alternative<T::Struct>(to.value)) {
      if (const auto* s = cast.this_.get_if<Kind::Struct>()) {
        bool unnamed = true;
        for (const auto& field : s->fields_) unnamed = unnamed && !std::get<0>(field);
        if (unnamed) {
          write_keyword(g, "CAST");
          write_char(g, '(');
          TW_CHECK(write_row_constructor(g, *s));
          write_space(g);
          write_keyword(g, "AS");
          write_space(g);
          TW_CHECK(write_checked_type(g, to));
          write_char(g, ')');
          return {};
        }
      }
    }
    if (f.keep_double_colon_cast && cast.double_colon_syntax) {
      TW_CHECK(generate_guarded(g, cast.this_));
      write(g, "::");
      return write_checked_type(g, to);
    }
    if (f.cast_format_with_comma && cast.format && (is_date_type(to) || is_timestamp_type(to))) {
      write_keyword(g, is_date_type(to) ? "TO_DATE" : "TO_TIMESTAMP");
      write_char(g, '(');
      TW_CHECK(generate_first_argument(g, cast.this_));
      write(g, ", ");
      const auto* lit = cast.format->get_if<Kind::Literal>();
      const auto* str = lit ? std::get_if<ast::Literal::String>(&lit->value) : nullptr;
      if (str) {
        write_escaped_string(g, convert_cast_format_hours(str->_0));
      } else {
        TW_CHECK(generate_guarded(g, *cast.format));
      }
      write_char(g, ')');
      return {};
    }
    if (f.cast_format_phrase && cast.format &&
        (std::holds_alternative<T::Unknown>(to.value) ||
         (std::holds_alternative<T::Custom>(to.value) && std::get<T::Custom>(to.value).name.empty()))) {
      write_keyword(g, "CAST");
      write_char(g, '(');
      TW_CHECK(generate_guarded(g, cast.this_));
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      write_keyword(g, "FORMAT");
      write_space(g);
      TW_CHECK(generate_guarded(g, *cast.format));
      write_char(g, ')');
      return {};
    }
    if (f.cast_form == CastForm::SingleStoreArrow) {
      // The arrow binds before any other operator: an operand that is one
      // keeps its parentheses (CAST(a + b AS CHAR) is (a + b) :> CHAR).
      const Expression& operand = cast.this_;
      const bool wrapped = operator_spelling(g, operand.kind()).has_value() ||
                           is_predicate_kind(operand.kind()) || operand.is(Kind::Not) ||
                           operand.is(Kind::Neg);
      if (wrapped) write_char(g, '(');
      TW_CHECK(generate_guarded(g, operand));
      if (wrapped) write_char(g, ')');
      write(g, " :> ");
      return write_checked_type(g, to);
    }
    if (!cast.format && !cast.default_) {
      TW_TRY(const bool written, write_spelled_out_cast(g, cast.this_, to));
      if (written) {
        write_trailing_comments(g, cast.trailing_comments);
        return {};
      }
    }
  }
  write_keyword(g, "CAST");
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, cast.this_));
  write_space(g);
  write_keyword(g, "AS");
  write_space(g);
  if (g.f().data_types_written_as_read) {
    const bool saved = g.in_cast_type;
    g.in_cast_type = true;
    Status s = write_data_type(g, to);
    g.in_cast_type = saved;
    TW_CHECK(std::move(s));
  } else {
    TW_CHECK(write_cast_target_type(g, cast.this_, cast.to));
  }
  if (cast.default_) {
    write_space(g);
    write_keyword(g, "DEFAULT");
    write_space(g);
    TW_CHECK(generate_guarded(g, *cast.default_));
    write_space(g);
    write_keyword(g, "ON");
    write_space(g);
    write_keyword(g, "CONVERSION");
    write_space(g);
    write_keyword(g, "ERROR");
  }
  if (cast.format) {
    if (f.cast_format_with_comma) {
      write(g, ", ");
    } else {
      write_space(g);
      write_keyword(g, "FORMAT");
      write_space(g);
    }
    TW_CHECK(generate_guarded(g, *cast.format));
  }
  write_char(g, ')');
  write_trailing_comments(g, cast.trailing_comments);
  return {};
}

Status generate_try_cast(Generator& g, const Rec<Kind::TryCast>& cast) {
  const GeneratorFeatures& f = g.f();
  if (g.f().numeric_casts_range_checked) TW_CHECK(check_hana_numeric_cast(g, cast.this_, cast.to));
  if (f.try_cast_refused) {
    return refuse("safe casts: Vertica ::! does not suppress constant cast failures", "vertica");
  }
  if (f.cast_form == CastForm::SingleStoreArrow) {
    TW_CHECK(generate_guarded(g, cast.this_));
    write(g, " !:> ");
    return write_checked_type(g, cast.to);
  }
  // A target whose TRY_CAST is its CAST writes the cast's forms.
  if (f.try_cast_keyword == "CAST" && !cast.format) {
    TW_TRY(const bool written, write_spelled_out_cast(g, cast.this_, cast.to));
    if (written) return {};
  } else if (!cast.format) {
    TW_TRY(const bool written, write_text_length_cast(g, f.try_cast_keyword, cast.this_, cast.to));
    if (written) return {};
  }
  write_keyword(g, f.try_cast_keyword);
  write_char(g, '(');
  // A target without a cast that gives NULL on failure writes CAST, whose
  // operand its reader takes as it does any.
  if (word_equal(f.try_cast_keyword, "CAST")) {
    TW_CHECK(generate_guarded(g, cast.this_));
  } else {
    TW_CHECK(generate_first_argument(g, cast.this_));
  }
  write_space(g);
  write_keyword(g, "AS");
  write_space(g);
  TW_CHECK(write_checked_type(g, cast.to));
  if (cast.format && f.try_cast_keyword != "TRYCAST") {
    write_space(g);
    write_keyword(g, "FORMAT");
    write_space(g);
    TW_CHECK(generate_guarded(g, *cast.format));
  }
  write_char(g, ')');
  return {};
}

Status generate_safe_cast(Generator& g, const Rec<Kind::SafeCast>& cast) {
  if (g.f().numeric_casts_range_checked) TW_CHECK(check_hana_numeric_cast(g, cast.this_, cast.to));
  if (g.f().try_cast_refused) {
    return refuse("safe casts: Vertica ::! does not suppress constant cast failures", "vertica");
  }
  if (!cast.format) {
    TW_TRY(const bool written, write_text_length_cast(g, "SAFE_CAST", cast.this_, cast.to));
    if (written) return {};
  }
  write_keyword(g, "SAFE_CAST");
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, cast.this_));
  write_space(g);
  write_keyword(g, "AS");
  write_space(g);
  TW_CHECK(write_checked_type(g, cast.to));
  if (cast.format) {
    write_space(g);
    write_keyword(g, "FORMAT");
    write_space(g);
    TW_CHECK(generate_guarded(g, *cast.format));
  }
  write_char(g, ')');
  return {};
}

Status generate_convert(Generator& g, const Rec<Kind::Convert>& convert) {
  if (!g.f().data_types_written_as_read)
    TW_CHECK(remap_data_type_for_dialect(convert.to, g.target().value_or(D::Generic)));
  if (g.f().convert_as_cast) {
    write_keyword(g, "CAST");
    write_char(g, '(');
    TW_CHECK(generate_guarded(g, convert.this_));
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    TW_CHECK(write_data_type(g, convert.to));
    write_char(g, ')');
    return {};
  }
  write_keyword(g, "CONVERT");
  write_char(g, '(');
  TW_CHECK(write_data_type(g, convert.to));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, convert.this_));
  if (convert.style) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *convert.style));
  }
  write_char(g, ')');
  return {};
}

Status generate_json_cast(Generator& g, const Rec<Kind::JSONCast>& cast) {
  TW_CHECK(generate_guarded(g, cast.this_));
  write(g, ".:");
  const auto& v = cast.to.value;
  if (std::holds_alternative<T::Array>(v) || std::holds_alternative<T::Struct>(v) ||
      std::holds_alternative<T::Map>(v)) {
    // The type text goes between double quotes; it is rendered apart so a
    // double quote inside it can be doubled.
    std::string saved = std::move(g.output);
    g.output.clear();
    Status s = generate_data_type(g, cast.to);
    std::string type_text = std::move(g.output);
    g.output = std::move(saved);
    TW_CHECK(std::move(s));
    write_char(g, '"');
    for (char c : type_text) {
      if (c == '"') write_char(g, '"');
      write_char(g, c);
    }
    write_char(g, '"');
    return {};
  }
  return generate_data_type(g, cast.to);
}

Status generate_to_double(Generator& g, const Rec<Kind::ToDouble>& node) {
  if (node.safe && !node.format) {
    switch (g.f().safe_double) {
      case SafeDoubleForm::ToFloat64OrNull:
        write(g, "toFloat64OrNull(");
        TW_CHECK(generate_first_argument(g, node.this_));
        write_char(g, ')');
        return {};
      case SafeDoubleForm::TryCast:
        write_keyword(g, "TRY_CAST");
        write_char(g, '(');
        TW_CHECK(generate_guarded(g, node.this_));
        write_space(g);
        write_keyword(g, "AS DOUBLE");
        write_char(g, ')');
        return {};
      case SafeDoubleForm::TryToDouble:
        break;
    }
  }
  write_keyword(g, node.safe ? "TRY_TO_DOUBLE" : "TO_DOUBLE");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  if (node.format) {
    write(g, ", ");
    write_escaped_string(g, *node.format);
  }
  write_char(g, ')');
  return {};
}

Status generate_cast_to_str_type(Generator& g, const Rec<Kind::CastToStrType>& node) {
  write_keyword(g, "CAST");
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, node.this_));
  if (g.f().cast_to_str_type_comma) {
    write(g, ", ");
  } else {
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
  }
  if (node.to) TW_CHECK(generate_guarded(g, *node.to));
  write_char(g, ')');
  return {};
}

Status write_truncating_decimal_cast(Generator& g, const Expression& value, std::uint32_t precision,
                                     std::uint32_t scale) {
  write(g, "CAST(");
  write(g, g.f().truncate_function);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, value));
  const std::string s = std::to_string(scale);
  write(g, ", " + s + ") AS DECIMAL(" + std::to_string(precision) + ", " + s + "))");
  return {};
}

}  // namespace tarnwick
