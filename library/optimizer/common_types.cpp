// The common type of two set-operation branch types, and the canonical
// spelling of types per dialect that it compares by.
#include <algorithm>
#include <cstdint>
#include <utility>

#include "expressions/nodes/data_type.h"
#include "optimizer/features.h"
#include "optimizer/mod.h"
#include "optimizer/set_operation_types.h"
#include "optimizer/type_inference.h"
#include "stack.h"
#include "text.h"

namespace tarnwick {
namespace {

using D = DialectType;
using DT = ast::DataType;
using OptDT = std::optional<DT>;

// ---------------------------------------------------------------- type kinds

template <class A>
bool is(const DT& t) {
  return std::holds_alternative<A>(t.value);
}

const DT::Custom* custom_of(const DT& t) { return std::get_if<DT::Custom>(&t.value); }
bool custom_named(const DT& t, std::string_view name) {
  const auto* custom = custom_of(t);
  return custom && word_equal(custom->name, name);
}

// Width in bits. A width of 0 occurs only in `promote_duckdb_integers`, where it stands for
// BOOLEAN.
struct IntegerInfo {
  unsigned width;
  bool is_signed;
};

// No value means "not an integer", and callers use it as that test. The custom name int64 has to
// count as a signed 64-bit integer because `normalize` turns integers into it for some dialects.
std::optional<IntegerInfo> integer_info(const DT& t) {
  if (is<DT::TinyInt>(t)) return IntegerInfo{8, true};
  if (is<DT::SmallInt>(t)) return IntegerInfo{16, true};
  if (is<DT::Int>(t)) return IntegerInfo{32, true};
  if (is<DT::BigInt>(t)) return IntegerInfo{64, true};
  if (is<DT::Int128>(t)) return IntegerInfo{128, true};
  if (is<DT::UInt8>(t)) return IntegerInfo{8, false};
  if (is<DT::UInt16>(t)) return IntegerInfo{16, false};
  if (is<DT::UInt32>(t)) return IntegerInfo{32, false};
  if (is<DT::UInt64>(t)) return IntegerInfo{64, false};
  if (is<DT::UInt128>(t)) return IntegerInfo{128, false};
  if (custom_named(t, "int64")) return IntegerInfo{64, true};
  return std::nullopt;
}

bool is_decimal_like(const DT& t) {
  return is<DT::Decimal>(t) || custom_named(t, "bignumeric") || custom_named(t, "bigdecimal");
}
bool is_float(const DT& t) { return is<DT::Float>(t) || is<DT::Double>(t); }
bool is_numeric(const DT& t) { return integer_info(t) || is_float(t) || is_decimal_like(t); }
bool is_string(const DT& t) {
  return is<DT::Char>(t) || is<DT::VarChar>(t) || is<DT::String>(t) || is<DT::Text>(t) ||
         is<DT::TextWithLength>(t);
}
bool is_binary(const DT& t) { return is<DT::Binary>(t) || is<DT::VarBinary>(t) || is<DT::Blob>(t); }
bool is_temporal(const DT& t) { return is<DT::Date>(t) || is<DT::Time>(t) || is<DT::Timestamp>(t); }

// The smallest signed type of at least `bits` bits.
OptDT signed_type_of_width(unsigned bits) {
  // Rounds up to the next type: 33 bits give BIGINT, 65 give Int128, and anything over 128 gives
  // no type.
  if (bits <= 8) return DT(DT::TinyInt{});
  if (bits <= 16) return DT(DT::SmallInt{});
  if (bits <= 32) return DT(DT::Int{});
  if (bits <= 64) return DT(DT::BigInt{});
  if (bits <= 128) return DT(DT::Int128{});
  return std::nullopt;
}

// --------------------------------------------------------------- normalizing

DT normalize(const DT& t, std::optional<D> d);

DT normalize_nested(const DT& t, std::optional<D> d) {
  return stack::grow_stack([&] { return normalize(t, d); });
}

// Rewrites a type so that spellings the dialect treats as one compare equal with ==; the rules
// further down rely on that. Containers are rebuilt around their normalized parts, and types
// without a case of their own come back unchanged.
DT normalize(const DT& t, std::optional<D> d) {
  const OptimizerFeatures& f = optimizer_features(d);
  const bool bigquery = f.one_type_per_number_and_string_family;
  return std::visit(
      [&](const auto& alt) -> DT {
        using A = std::decay_t<decltype(alt)>;
        if constexpr (std::is_same_v<A, DT::Array>) {
          DT::Array out;
          out.element_type = normalize_nested(*alt.element_type, d);
          out.dimension = alt.dimension;
          return DT(std::move(out));
        } else if constexpr (std::is_same_v<A, DT::List>) {
          return make_list_type(normalize_nested(*alt.element_type, d));
        } else if constexpr (std::is_same_v<A, DT::Nullable>) {
          DT::Nullable out;
          out.inner = normalize_nested(*alt.inner, d);
          return DT(std::move(out));
        } else if constexpr (std::is_same_v<A, DT::Map>) {
          DT::Map out;
          out.key_type = normalize_nested(*alt.key_type, d);
          out.value_type = normalize_nested(*alt.value_type, d);
          return DT(std::move(out));
        } else if constexpr (std::is_same_v<A, DT::Struct>) {
          // The struct is copied whole first, so field names and its other members survive and
          // only the field types are replaced.
          DT::Struct out = alt;
          for (auto& field : out.fields_) field.data_type = normalize_nested(field.data_type, d);
          return DT(std::move(out));
        } else if constexpr (std::is_same_v<A, DT::TinyInt> || std::is_same_v<A, DT::SmallInt> ||
                             std::is_same_v<A, DT::BigInt>) {
          if (bigquery) return DT(DT::Custom{"INT64"});
          return DT(alt);
        } else if constexpr (std::is_same_v<A, DT::Int>) {
          if (bigquery) return DT(DT::Custom{"INT64"});
          // The length stays, but the second member is fixed to false, so that two INTs differing
          // only in it are equal. VARCHAR is treated the same way below.
          return DT(DT::Int{alt.length, false});
        } else if constexpr (std::is_same_v<A, DT::Float>) {
          if (bigquery) return DT(DT::Double{});
          if (f.floats_are_one_type) return DT(DT::Float{});
          if (f.reals_and_decimals_are_double && alt.real_spelling) return DT(DT::Double{});
          // Applies only to a FLOAT without a scale. FLOAT(24) and the REAL spelling become the
          // REAL form, a bare FLOAT and FLOAT(25) to FLOAT(53) become DOUBLE, and FLOAT(54)
          // becomes unknown. The spelling is tested before the precision, so REAL is never taken
          // for a bare FLOAT.
          if (f.float_named_by_precision && !alt.scale) {
            if (alt.real_spelling || (alt.precision && *alt.precision <= 24)) {
              return DT(DT::Float{std::nullopt, std::nullopt, true});
            }
            if (!alt.precision || *alt.precision <= 53) return DT(DT::Double{});
            return DT(DT::Unknown{});
          }
          return DT(DT::Float{alt.precision, alt.scale, false});
        } else if constexpr (std::is_same_v<A, DT::Double>) {
          if (f.floats_are_one_type) return DT(DT::Float{});
          return DT(alt);
        } else if constexpr (std::is_same_v<A, DT::Decimal>) {
          // Precision and scale are dropped here, so DECIMAL(10, 2) and DECIMAL(5, 0) become
          // equal.
          if (bigquery) return DT(DT::Decimal{});
          if (f.reals_and_decimals_are_double) return DT(DT::Double{});
          return DT(alt);
        } else if constexpr (std::is_same_v<A, DT::VarChar>) {
          if (bigquery) return DT(DT::String{});
          return DT(DT::VarChar{alt.length, false});
        } else if constexpr (std::is_same_v<A, DT::String> || std::is_same_v<A, DT::Text>) {
          if (bigquery) return DT(DT::String{});
          return DT(alt);
        } else if constexpr (std::is_same_v<A, DT::Custom>) {
          if (bigquery && word_equal(alt.name, "float64")) return DT(DT::Double{});
          // Names outside the list stay custom types but in upper case, so they compare equal
          // however they were written.
          if (f.sized_numeric_type_names) {
            const std::string upper = ascii_upper(alt.name);
            if (upper == "FLOAT32") return DT(DT::Float{});
            if (upper == "FLOAT64") return DT(DT::Double{});
            if (upper == "INT8") return DT(DT::TinyInt{});
            if (upper == "INT16") return DT(DT::SmallInt{});
            if (upper == "INT32") return DT(DT::Int{});
            if (upper == "INT64") return DT(DT::BigInt{});
            return DT(DT::Custom{upper});
          }
          return DT(alt);
        } else {
          return DT(alt);
        }
      },
      t.value);
}

// ------------------------------------------------------------------ unifying

OptDT unify(const DT& a, const DT& b, std::optional<D> d, std::size_t depth) {
  // Nested parts go back through the public entry, so the depth limit, the check for unknown types
  // and the dialect's rule set apply at every level. Callers pass `depth + 1`; without that the
  // limit would never be reached.
  return stack::grow_stack([&] { return common_set_operation_type(a, b, d, depth); });
}

// `ia` must describe `a` and `ib` must describe `b`. With equal signs the wider type wins, and on
// a tie `a` is kept.
OptDT integer_common_type(const DT& a, const DT& b, IntegerInfo ia, IntegerInfo ib, std::optional<D> d) {
  if (ia.is_signed == ib.is_signed) return ib.width > ia.width ? b : a;
  const IntegerInfo& s = ia.is_signed ? ia : ib;
  const IntegerInfo& u = ia.is_signed ? ib : ia;
  const OptimizerFeatures& f = optimizer_features(d);
  if (f.unsigned_integer_promotion) return promote_duckdb_integers(a, b, false);
  // An unsigned type needs one bit more to fit a signed one. UInt32 with SMALLINT needs max(33,
  // 16) = 33 bits, so BIGINT; UInt8 with INT needs max(9, 32) = 32, so INT stays.
  const unsigned needed = std::max(u.width + 1, s.width);
  switch (f.mixed_sign_integer_union) {
    case MixedSignIntegerUnion::NextSignedWidth:
      // 65 bits arise only from UInt64 with a signed type of at most 64 bits; without this test
      // the result would be Int128. UInt64 with Int128 needs 128 bits and still gets Int128.
      if (needed == 65) return std::nullopt;
      return signed_type_of_width(needed);
    case MixedSignIntegerUnion::NextSignedWidthOrDecimal:
      // The largest UInt64 value has 20 decimal digits, so DECIMAL(20, 0) holds all of them.
      if (u.width == 64) return DT(DT::Decimal{20, 0});
      return signed_type_of_width(needed);
    case MixedSignIntegerUnion::None:
      break;
  }
  return std::nullopt;
}

// Called for two numeric types of which at least one is a float. The rules are tested in turn, and
// those that don't settle the pair fall through to the last two lines: DOUBLE if either side is
// DOUBLE, otherwise the FLOAT side.
OptDT float_common_type(const DT& a, const DT& b, std::optional<D> d) {
  const FloatUnion rule = optimizer_features(d).float_union;
  if (rule == FloatUnion::DoubleUnlessFloat) {
    if (is<DT::Float>(a) || is<DT::Float>(b)) return std::nullopt;
    return DT(DT::Double{});
  }
  if (rule == FloatUnion::Double) return DT(DT::Double{});
  if (rule == FloatUnion::ByIntegerWidth) {
    if (is_decimal_like(a) || is_decimal_like(b)) return std::nullopt;
    const auto ia = integer_info(a);
    const auto ib = integer_info(b);
    // Since one side is a float, at most one is an integer, and 0 means there is none. With FLOAT
    // on the other side, BIGINT (64) gives no type, INT (32) gives DOUBLE, and SMALLINT (16) falls
    // through and leaves FLOAT.
    const unsigned width = ia ? ia->width : ib ? ib->width : 0;
    if (width > 53) return std::nullopt;
    if (width >= 25) return DT(DT::Double{});
  }
  if (rule == FloatUnion::None) return std::nullopt;
  if (is<DT::Double>(a) || is<DT::Double>(b)) return DT(DT::Double{});
  // The FLOAT side is returned as it is, with its own precision; of two FLOATs the left one is
  // kept.
  return is<DT::Float>(a) ? a : b;
}

// `precision` counts all digits, `scale` those after the point. `decimal_digits` must keep
// precision at or above scale, because `common_decimal_type` subtracts the two as unsigned
// numbers.
struct Digits {
  std::uint32_t precision;
  std::uint32_t scale;
};

std::optional<Digits> decimal_digits(const DT& t, std::optional<D> d) {
  if (const auto* decimal = std::get_if<DT::Decimal>(&t.value)) {
    const std::uint32_t scale = decimal->scale.value_or(0);
    // A DECIMAL without a precision has no known digits, and the pair then gets no common type.
    // One whose scale exceeds its precision is turned away too, as the later subtraction would
    // wrap around.
    if (!decimal->precision || *decimal->precision < scale) return std::nullopt;
    return Digits{*decimal->precision, scale};
  }
  const OptimizerFeatures& f = optimizer_features(d);
  // These come before the general integer table and override it: BIGINT counts 20 digits here, not
  // 19. FLOAT and DOUBLE have digits only under this flag.
  if (f.float_decimal_digits) {
    if (is<DT::BigInt>(t) || is<DT::UInt64>(t)) return Digits{20, 0};
    if (is<DT::Float>(t)) return Digits{14, 7};
    if (is<DT::Double>(t)) return Digits{30, 15};
  }
  if (const auto info = integer_info(t)) {
    if (f.integer_decimal_digits_38) return Digits{38, 0};
    // Digits needed for the largest value of each width: 255 takes 3, 65535 takes 5. At 64 bits
    // the sign matters, with 19 digits for signed and 20 for unsigned.
    switch (info->width) {
      case 8:
        return Digits{3, 0};
      case 16:
        return Digits{5, 0};
      case 32:
        return Digits{10, 0};
      case 64:
        return Digits{info->is_signed ? 19u : 20u, 0};
      default:
        return Digits{39, 0};
    }
  }
  return std::nullopt;
}

OptDT common_decimal_type(const DT& a, const DT& b, std::optional<D> d) {
  const OptimizerFeatures& f = optimizer_features(d);
  // This rule and the next don't look at digits, so they also serve operands whose precision is
  // not known.
  if (f.decimal_union == DecimalUnion::Unbounded) return DT(DT::Decimal{});
  if (f.decimal_union == DecimalUnion::BigNumeric) {
    const auto big = [](const DT& t) {
      return custom_named(t, "bignumeric") || custom_named(t, "bigdecimal");
    };
    if (big(a) || big(b)) return DT(DT::Custom{"BIGNUMERIC"});
    return DT(DT::Decimal{});
  }
  if (f.decimal_union == DecimalUnion::None) return std::nullopt;
  const auto da = decimal_digits(a, d);
  const auto db = decimal_digits(b, d);
  if (!da || !db) return std::nullopt;
  const std::uint32_t scale = std::max(da->scale, db->scale);
  // Digits before and after the point are maximized separately, so neither side loses any.
  // DECIMAL(10, 2) with DECIMAL(8, 4) has 8 and 4 digits before the point and a scale of 4, which
  // gives DECIMAL(12, 4).
  const std::uint32_t integer_digits = std::max(da->precision - da->scale, db->precision - db->scale);
  // Summed in 64 bits so that two large 32-bit counts can't wrap and pass the maximum test.
  const std::uint64_t precision = std::uint64_t{integer_digits} + scale;
  const std::uint32_t maximum = f.decimal_union_max_precision;
  if (precision <= maximum) return DT(DT::Decimal{static_cast<std::uint32_t>(precision), scale});
  // When the sum is too large, digits after the point may be given up, but never those before it.
  // With a maximum of 38, 30 integer digits and scale 10 give DECIMAL(38, 8); 39 integer digits
  // give no type.
  if (!f.decimal_union_gives_up_scale || integer_digits > maximum) return std::nullopt;
  return DT(DT::Decimal{maximum, maximum - integer_digits});
}

// The length a string or binary type carries, when it has one.
std::optional<std::uint32_t> type_length(const DT& t) {
  if (const auto* c = std::get_if<DT::Char>(&t.value)) return c->length;
  if (const auto* v = std::get_if<DT::VarChar>(&t.value)) return v->length;
  if (const auto* s = std::get_if<DT::String>(&t.value)) return s->length;
  if (const auto* w = std::get_if<DT::TextWithLength>(&t.value)) return w->length;
  if (const auto* b = std::get_if<DT::Binary>(&t.value)) return b->length;
  if (const auto* v = std::get_if<DT::VarBinary>(&t.value)) return v->length;
  return std::nullopt;
}

// One side without a length makes the result unsized, since a bound taken from the other side
// alone could be too short: VARCHAR(10) with VARCHAR gives VARCHAR.
std::optional<std::uint32_t> larger_length(const DT& a, const DT& b) {
  const auto la = type_length(a);
  const auto lb = type_length(b);
  if (!la || !lb) return std::nullopt;
  return std::max(*la, *lb);
}

// Both arguments must be string types; a pair of strings always gets a result. The first three
// rules ignore lengths, and only pairs that pass them all reach the length calculation.
DT common_string_type(const DT& a, const DT& b, std::optional<D> d) {
  const OptimizerFeatures& f = optimizer_features(d);
  if (f.string_union == StringUnion::TextOrVarChar) {
    if (is<DT::Text>(a) || is<DT::Text>(b)) return DT(DT::Text{});
    return DT(DT::VarChar{});
  }
  if (f.string_union == StringUnion::UnsizedVarChar) return DT(DT::VarChar{});
  const bool string_side = is<DT::String>(a) || is<DT::String>(b) || is<DT::Text>(a) || is<DT::Text>(b);
  if (f.string_union == StringUnion::String ||
      (f.string_union == StringUnion::StringWithAString && string_side)) {
    return DT(DT::String{});
  }
  // Under StringWithAString a pair with neither STRING nor TEXT also ends here. CHAR(5) with
  // CHAR(10) gives CHAR(10) if the dialect keeps CHAR, otherwise VARCHAR(10).
  const auto length = larger_length(a, b);
  if (f.char_union_keeps_char && is<DT::Char>(a) && is<DT::Char>(b)) {
    return DT(DT::Char{length});
  }
  return DT(DT::VarChar{length, false});
}

OptDT common_temporal_type(const DT& a, const DT& b, std::optional<D> d) {
  if (!optimizer_features(d).temporal_union) return std::nullopt;
  // The timestamp side is returned whole, so its precision and time zone setting carry over. Two
  // DATEs don't get this far, as the caller has already returned equal types, and DATE with TIME
  // ends without a type.
  if (is<DT::Date>(a) && is<DT::Timestamp>(b)) return b;
  if (is<DT::Timestamp>(a) && is<DT::Date>(b)) return a;
  // A precision left out on either side stays left out in the result, rather than being taken from
  // the other.
  const auto larger = [](std::optional<std::uint32_t> x, std::optional<std::uint32_t> y) {
    return x && y ? std::optional<std::uint32_t>(std::max(*x, *y)) : std::nullopt;
  };
  if (const auto* ta = std::get_if<DT::Time>(&a.value)) {
    const auto* tb = std::get_if<DT::Time>(&b.value);
    if (!tb || ta->timezone != tb->timezone) return std::nullopt;
    return DT(DT::Time{larger(ta->precision, tb->precision), ta->timezone});
  }
  if (const auto* ta = std::get_if<DT::Timestamp>(&a.value)) {
    const auto* tb = std::get_if<DT::Timestamp>(&b.value);
    if (!tb || ta->timezone != tb->timezone) return std::nullopt;
    return DT(DT::Timestamp{larger(ta->precision, tb->precision), ta->timezone});
  }
  return std::nullopt;
}

OptDT common_struct_type(const DT::Struct& a, const DT::Struct& b, std::optional<D> d, std::size_t depth) {
  DT::Struct out;
  // The left struct shapes the result under every rule: its `nested` flag, its field names and its
  // field order.
  out.nested = a.nested;
  const StructUnion rule = optimizer_features(d).struct_union;
  if (rule == StructUnion::MergedByName) {
    // Marks the fields of `b` that found a partner, so that the loop below appends only the
    // others. (x INT, y TEXT) with (y TEXT, z DATE) gives x, y, z. Fields found on one side only
    // keep their type, but a matched pair without a common type fails the whole struct.
    std::vector<bool> used(b.fields_.size(), false);
    for (const auto& field : a.fields_) {
      ast::StructField merged = field;
      const auto match = find_column_ignore_case(b.fields_.begin(), b.fields_.end(), field.name);
      if (match != b.fields_.end()) {
        used[static_cast<std::size_t>(match - b.fields_.begin())] = true;
        auto type = unify(field.data_type, match->data_type, d, depth + 1);
        if (!type) return std::nullopt;
        merged.data_type = std::move(*type);
      }
      out.fields_.push_back(std::move(merged));
    }
    for (std::size_t i = 0; i < b.fields_.size(); ++i) {
      if (!used[i]) out.fields_.push_back(b.fields_[i]);
    }
    return DT(std::move(out));
  }
  // The remaining rules pair the fields one to one, so the counts must agree. Pairs go by position
  // unless ByExactName looks the partner up by name, wherever it stands in `b`.
  if (a.fields_.size() != b.fields_.size()) return std::nullopt;
  for (std::size_t i = 0; i < a.fields_.size(); ++i) {
    const ast::StructField* other = &b.fields_[i];
    if (rule == StructUnion::ByExactName) {
      const auto match = find_column_exact(b.fields_.begin(), b.fields_.end(), a.fields_[i].name);
      if (match == b.fields_.end()) return std::nullopt;
      other = &*match;
    }
    if (rule == StructUnion::SameFieldTypes && !(a.fields_[i].data_type == other->data_type)) {
      return std::nullopt;
    }
    auto type = unify(a.fields_[i].data_type, other->data_type, d, depth + 1);
    if (!type) return std::nullopt;
    ast::StructField merged = a.fields_[i];
    merged.data_type = std::move(*type);
    out.fields_.push_back(std::move(merged));
  }
  return DT(std::move(out));
}

// The rules shared by every family but sqlite and teradata (steps that a
// family does not name fall through to the next).
OptDT general_common_type(const DT& a, const DT& b, std::optional<D> d, std::size_t depth) {
  // The order of the steps matters: equal types and nullable wrappers go first, so that the kind
  // tests below see bare, different types. Most kinds end with an answer or with no type in their
  // own step, so a pair that fails there isn't tried as something else.
  if (a == b) return a;
  if (const auto* na = std::get_if<DT::Nullable>(&a.value)) {
    const auto* nb = std::get_if<DT::Nullable>(&b.value);
    // The result is nullable if either side is: Nullable(INT) with BIGINT unifies INT with BIGINT
    // and wraps the answer again. An answer that is already nullable is passed on as it is, so
    // wrappers don't pile up.
    auto inner = unify(*na->inner, nb ? *nb->inner : b, d, depth + 1);
    if (!inner) return std::nullopt;
    if (is<DT::Nullable>(*inner)) return inner;
    DT::Nullable wrapped;
    wrapped.inner = std::move(*inner);
    return DT(std::move(wrapped));
  }
  if (const auto* nb = std::get_if<DT::Nullable>(&b.value)) {
    auto inner = unify(a, *nb->inner, d, depth + 1);
    if (!inner) return std::nullopt;
    if (is<DT::Nullable>(*inner)) return inner;
    DT::Nullable wrapped;
    wrapped.inner = std::move(*inner);
    return DT(std::move(wrapped));
  }
  const OptimizerFeatures& f = optimizer_features(d);
  const auto ia = integer_info(a);
  const auto ib = integer_info(b);
  // Two integers are settled here even when the answer is no type; they don't go on to the decimal
  // rules.
  if (ia && ib) return integer_common_type(a, b, *ia, *ib, d);
  if (is_numeric(a) && is_numeric(b)) {
    const bool floats = is_float(a) || is_float(b);
    const bool decimals = is_decimal_like(a) || is_decimal_like(b);
    // A float outweighs integers and decimals, except that a float with a decimal goes to the
    // decimal rules if the dialect asks for it. An integer with a decimal always goes there.
    if (floats && !(f.float_decimal_union_is_decimal && decimals)) return float_common_type(a, b, d);
    return common_decimal_type(a, b, d);
  }
  if (f.boolean_union_takes_integers) {
    if (is<DT::Boolean>(a) && ib) return b;
    if (is<DT::Boolean>(b) && ia) return a;
  }
  if (is_string(a) && is_string(b)) return common_string_type(a, b, d);
  if (is_string(a) || is_string(b)) {
    const DT& other = is_string(a) ? b : a;
    // Tested before the wider scalar rule, so if both flags are set a number gives the dialect's
    // default string type, while booleans and temporal types give VARCHAR.
    if (f.string_union_takes_numbers && is_numeric(other)) return default_string_type(d);
    if (f.string_union_takes_scalars && (is_numeric(other) || is<DT::Boolean>(other) || is_temporal(other))) {
      return DT(DT::VarChar{});
    }
    return std::nullopt;
  }
  if (is_binary(a) && is_binary(b)) {
    if (f.binary_union_keeps_binary && is<DT::Binary>(a) && is<DT::Binary>(b)) {
      return DT(DT::Binary{larger_length(a, b)});
    }
    if (is<DT::Blob>(a) || is<DT::Blob>(b)) return DT(DT::VarBinary{});
    return DT(DT::VarBinary{larger_length(a, b)});
  }
  if (is_temporal(a) && is_temporal(b)) return common_temporal_type(a, b, d);
  if (is_temporal(a) || is_temporal(b)) return std::nullopt;
  if (const auto* aa = std::get_if<DT::Array>(&a.value)) {
    const auto* ab = std::get_if<DT::Array>(&b.value);
    if (!ab) return std::nullopt;
    // Equal arrays have already returned, so under SameElement the pairs accepted are those with
    // the same element type that differ in dimension.
    const bool unifies = f.array_union == ArrayUnion::Unified ||
                         (f.array_union == ArrayUnion::SameElement && *aa->element_type == *ab->element_type);
    if (!unifies) return std::nullopt;
    auto element = unify(*aa->element_type, *ab->element_type, d, depth + 1);
    if (!element) return std::nullopt;
    return merge_array_type(std::move(*element), aa->dimension, ab->dimension);
  }
  if (const auto* la = std::get_if<DT::List>(&a.value)) {
    // A LIST meets only another LIST; with an ARRAY on either side there is no common type.
    const auto* lb = std::get_if<DT::List>(&b.value);
    if (!lb || !f.list_union) return std::nullopt;
    auto element = unify(*la->element_type, *lb->element_type, d, depth + 1);
    if (!element) return std::nullopt;
    return make_list_type(std::move(*element));
  }
  if (const auto* ma = std::get_if<DT::Map>(&a.value)) {
    const auto* mb = std::get_if<DT::Map>(&b.value);
    if (!mb || !f.map_and_struct_union) return std::nullopt;
    auto key = unify(*ma->key_type, *mb->key_type, d, depth + 1);
    auto value = unify(*ma->value_type, *mb->value_type, d, depth + 1);
    if (!key || !value) return std::nullopt;
    DT::Map out;
    out.key_type = std::move(*key);
    out.value_type = std::move(*value);
    return DT(std::move(out));
  }
  if (const auto* sa = std::get_if<DT::Struct>(&a.value)) {
    const auto* sb = std::get_if<DT::Struct>(&b.value);
    if (!sb || !f.map_and_struct_union) return std::nullopt;
    return common_struct_type(*sa, *sb, d, depth);
  }
  return std::nullopt;
}

// --------------------------------------------------------------------- oracle

using O = ast::OracleDataType;

const O* oracle_of(const DT& t) {
  const auto* oracle = std::get_if<DT::Oracle>(&t.value);
  return oracle ? &oracle->oracle_type : nullptr;
}

template <class A>
bool oracle_is(const DT& t) {
  const O* o = oracle_of(t);
  return o && std::holds_alternative<A>(o->value);
}

bool oracle_numeric(const DT& t) {
  return is_numeric(t) || oracle_is<O::Number>(t) || oracle_is<O::BinaryFloat>(t) ||
         oracle_is<O::BinaryDouble>(t) || oracle_is<O::Float>(t);
}

DT oracle_type(O value) {
  DT::Oracle out;
  out.oracle_type = std::move(value);
  return DT(std::move(out));
}

bool national(ast::OracleCharacterKind kind) {
  return kind == ast::OracleCharacterKind::NChar || kind == ast::OracleCharacterKind::NVarChar;
}

OptDT oracle_common_type(const DT& a, const DT& b, std::size_t depth) {
  // Equal types return before the numeric step, so INT with INT stays INT, while INT with BIGINT
  // becomes NUMBER.
  if (a == b) return a;
  if (oracle_numeric(a) && oracle_numeric(b)) {
    // The binary types are tested from strongest to weakest: a double on either side wins over
    // BinaryFloat, and any other mix of numbers, a plain FLOAT included, becomes NUMBER.
    if (is<DT::Double>(a) || is<DT::Double>(b) || oracle_is<O::BinaryDouble>(a) ||
        oracle_is<O::BinaryDouble>(b)) {
      return oracle_type(O(O::BinaryDouble{}));
    }
    if (oracle_is<O::BinaryFloat>(a) || oracle_is<O::BinaryFloat>(b)) return oracle_type(O(O::BinaryFloat{}));
    return oracle_type(O(O::Number{}));
  }
  const O* oa = oracle_of(a);
  const O* ob = oracle_of(b);
  const auto* ca = oa ? std::get_if<O::Character>(&oa->value) : nullptr;
  const auto* cb = ob ? std::get_if<O::Character>(&ob->value) : nullptr;
  // Character types join only if both or neither are national and their length semantics agree.
  // Other pairs of them fall to the general rules, which have no step for Oracle types and give
  // none.
  if (ca && cb && national(ca->kind) == national(cb->kind) && ca->semantics == cb->semantics) {
    O::Character out;
    out.semantics = ca->semantics;
    if (ca->kind == cb->kind && ca->length == cb->length) {
      out.kind = ca->kind;
      out.length = ca->length;
    } else {
      // Types that differ in kind or length become the varying kind: CHAR(5) with CHAR(10) gives a
      // VarChar of length 10. If either length is absent, the result's length stays unset.
      out.kind = national(ca->kind) ? ast::OracleCharacterKind::NVarChar : ast::OracleCharacterKind::VarChar;
      if (ca->length && cb->length) out.length = std::max(*ca->length, *cb->length);
    }
    return oracle_type(O(std::move(out)));
  }
  return general_common_type(a, b, D::Oracle, depth);
}

}  // namespace

DT normalize_type_for_dialect(const DT& type, std::optional<D> dialect) { return normalize(type, dialect); }

DT default_string_type(std::optional<D> dialect) {
  switch (optimizer_features(dialect).default_string_type) {
    case DefaultStringType::Text:
      return DT(DT::Text{});
    case DefaultStringType::String:
      return DT(DT::String{});
    case DefaultStringType::VarChar:
      break;
  }
  return DT(DT::VarChar{});
}

std::optional<DT> common_set_operation_type(const DT& left, const DT& right, std::optional<D> dialect,
                                            std::size_t depth) {
  // `depth` grows by one with each nested part, so the recursion stops after 64 levels. An unknown
  // type gives no common type even against itself, which is why this comes before any comparison.
  if (depth > 64 || contains_unknown_type(left) || contains_unknown_type(right)) return std::nullopt;
  // Both sides are normalized before any rule runs, and the result is built from these forms, so
  // it may be spelled differently from either input.
  const DT a = normalize(left, dialect);
  const DT b = normalize(right, dialect);
  const SetOperationTypeRules rules = optimizer_features(dialect).set_operation_type_rules;
  if (rules == SetOperationTypeRules::SameTypeOnly) return a == b ? OptDT(a) : std::nullopt;
  if (rules == SetOperationTypeRules::SameClass) {
    // Types of one class agree without being widened, and the left one is the answer: VARCHAR(5)
    // with VARCHAR(10) gives VARCHAR(5).
    const bool alike = a == b || (is_numeric(a) && is_numeric(b)) || (is_string(a) && is_string(b)) ||
                       (is_temporal(a) && is_temporal(b)) || (is_binary(a) && is_binary(b));
    return alike ? OptDT(a) : std::nullopt;
  }
  if (rules == SetOperationTypeRules::Oracle) return oracle_common_type(a, b, depth);
  return general_common_type(a, b, dialect, depth);
}

// Settles only pairs with an unsigned side; for two signed types it gives no type and leaves them
// to the caller. `arithmetic` asks for the type of a calculation instead of a set operation, which
// widens further.
std::optional<DT> promote_duckdb_integers(const DT& a, const DT& b, bool arithmetic) {
  // BOOLEAN is a signed integer of width 0 here.
  const auto info = [](const DT& t) -> std::optional<IntegerInfo> {
    if (is<DT::Boolean>(t)) return IntegerInfo{0, true};
    // Keeps the custom name int64 out, which `integer_info` would otherwise accept as a 64-bit
    // integer.
    if (custom_of(t)) return std::nullopt;
    return integer_info(t);
  };
  const auto ia = info(a);
  const auto ib = info(b);
  if (!ia || !ib) return std::nullopt;
  if (!ia->is_signed && !ib->is_signed) return ib->width > ia->width ? b : a;
  if (ia->is_signed && ib->is_signed) return std::nullopt;
  const IntegerInfo& s = ia->is_signed ? *ia : *ib;
  const IntegerInfo& u = ia->is_signed ? *ib : *ia;
  const DT& signed_type = ia->is_signed ? a : b;
  const DT& unsigned_type = ia->is_signed ? b : a;
  // The arithmetic result follows the unsigned width alone: BIGINT up to 32 bits, Int128 for 64,
  // DOUBLE for 128.
  const auto widened = [&]() -> DT {
    if (u.width == 128) return DT(DT::Double{});
    if (u.width == 64) return DT(DT::Int128{});
    return DT(DT::BigInt{});
  };
  // BOOLEAN with UInt8 stays UInt8 in a set operation but becomes BIGINT in arithmetic.
  if (s.width == 0) return arithmetic ? widened() : unsigned_type;
  // A wider signed type holds every value of the unsigned one, so INT with UInt16 is INT in both
  // modes. This has to precede the arithmetic test, which would give BIGINT.
  if (s.width > u.width) return signed_type;
  if (arithmetic) return widened();
  // No signed type holds UHUGEINT: it meets a signed type as DOUBLE, as in
  // arithmetic.
  if (u.width == 128) return DT(DT::Double{});
  // The signed side is no wider than the unsigned one here, so doubling the unsigned width covers
  // both: TINYINT with UInt32 gives BIGINT, BIGINT with UInt64 gives Int128. The width is at most
  // 64 by now, so a type always exists.
  return signed_type_of_width(u.width * 2);
}

}  // namespace tarnwick
