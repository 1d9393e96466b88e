// The T-SQL conversion calls CONVERT(type, value [, style]) and
// TRY_CONVERT: for T-SQL a call with its type operand spelled out, for
// every other target a cast (TRY_CAST for TRY_CONVERT) or, where a date
// style applies, the target's formatting or parsing call with the style's
// pattern in the target's notation.
#include <string>
#include <utility>

#include "expressions/nodes/leaves.h"
#include "generator/core/features.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/formats.h"
#include "normalization/helpers.h"
#include "normalization/scalar_builders.h"
#include "normalization/scalar_dates.h"
#include "normalization/scalar_helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick::scalar {

using K = Kind;
using DT = ast::DataType;
using namespace norm;

namespace {

// The style patterns (pattern letters) in the other notations.
constexpr FormatStep kStyleToStrftime[] = {{"yyyy", "%Y"},   {"MM", "%m"},  {"dd", "%d"},
                                           {"HH", "%H"},     {"mm", "%M"},  {"ss", "%S"},
                                           {"SSSSSS", "%f"}, {"SSS", "%f"}, {"'T'", "T"}};
constexpr FormatStep kStyleToMySQL[] = {
    {"yyyy", "%Y"},     {"MM", "%m"}, {"dd", "%d"}, {"HH:mm:ss.SSSSSS", "%T"},
    {"HH:mm:ss", "%T"}, {"HH", "%H"}, {"mm", "%i"}, {"ss", "%S"}};
// SQLite's %f is the seconds with their milliseconds (SS.SSS).
constexpr FormatStep kStyleToSqlite[] = {{"ss.SSSSSS", "%f"}, {"ss.SSS", "%f"}, {"yyyy", "%Y"},
                                         {"MM", "%m"},        {"dd", "%d"},     {"HH", "%H"},
                                         {"mm", "%M"},        {"ss", "%S"},     {"'T'", "T"}};
constexpr FormatStep kStyleToUnpadded[] = {{"MM", "M"}, {"dd", "d"}, {"HH", "H"}, {"mm", "m"}, {"ss", "s"}};

bool is_string_type(const DT& t) {
  if (t.is<DT::Char>() || t.is<DT::VarChar>() || t.is<DT::Text>()) return true;
  const auto* custom = t.get_if<DT::Custom>();
  if (!custom) return false;
  const std::string& n = custom->name;
  return n == "NCHAR" || n == "NVARCHAR" || n == "VARCHAR" || n == "STRING" || n.starts_with("NCHAR(") ||
         n.starts_with("NVARCHAR(") || n.starts_with("VARCHAR(");
}

bool is_datetime_type(const DT& t) {
  if (t.is<DT::Date>() || t.is<DT::Timestamp>()) return true;
  const auto* custom = t.get_if<DT::Custom>();
  return custom &&
         (custom->name == "SMALLDATETIME" || custom->name == "DATETIME2" || custom->name == "DATETIME");
}

Expression cast_kind(bool try_form, Expression value, DT to) {
  if (try_form) return try_cast(std::move(value), std::move(to));
  return make_cast(std::move(value), std::move(to));
}

// The type operand as T-SQL writes it.
Expression tsql_type_operand(Expression operand) {
  std::string name;
  if (const auto* id = operand.get_if<K::Identifier>())
    name = id->name;
  else if (const auto* col = operand.get_if<K::Column>())
    name = col->name.name;
  else if (const auto* t = operand.get_if<K::DataType>(); t && t->is<DT::Int>())
    return Expression::make<K::DataType>(custom_type("INTEGER"));
  else
    return operand;
  return make_identifier_expression(word_equal(name, "int") ? std::string("INTEGER") : ascii_upper(name));
}

// VARCHAR(n) as CHAR(n) for a target that casts to CHAR only and writes
// the cast's type as it stands (SingleStore's x :> t). MySQL's CAST writes
// VARCHAR(n) as CHAR(n) itself: the type stays, telling the writer that
// the text is not padded as CHAR(n) pads it.
DT as_char(const DT& t, const NormalizationContext& c) {
  const auto* v = t.get_if<DT::VarChar>();
  if (!v || generator_features(c.target).cast_form != CastForm::SingleStoreArrow) return t;
  return DT{DT::Char{v->length}};
}

}  // namespace

Result<Expression> convert_call(Expression node, const NormalizationContext& c) {
  // Only T-SQL puts the type first; CONVERT(value, type) of the other
  // dialects is another call.
  if (arity(node) < 2 || !c.from(kTsqlFamily)) return node;
  auto& f = node.get<K::Function>();
  const bool try_form = word_equal(f.name, "TRY_CONVERT");
  auto& a = f.args;
  if (has_own_call(c, try_form ? "TRY_CONVERT" : "CONVERT")) {
    std::vector<Expression> args = exprs(tsql_type_operand(std::move(a[0])), std::move(a[1]));
    if (a.size() > 2) args.push_back(std::move(a[2]));
    return call(try_form ? "TRY_CONVERT" : "CONVERT", std::move(args));
  }
  std::optional<DT> type = data_type_of_type_argument(a[0]);
  if (!type) return node;
  // T-SQL reads CHAR and VARCHAR without a length as 30 characters.
  if (auto* ch = type->get_if<DT::Char>(); ch && !ch->length) ch->length = 30;
  if (auto* v = type->get_if<DT::VarChar>(); v && !v->length) v->length = 30;
  const bool string_target = is_string_type(*type);
  const bool datetime_target = is_datetime_type(*type);
  std::optional<std::string_view> pattern;
  if (a.size() > 2 && (string_target || datetime_target)) {
    if (auto style = literal_as_u32(a[2])) pattern = tsql_style_date_format(*style);
  }
  Expression value = std::move(a[1]);
  if (pattern && datetime_target) {
    if (writes_date_calls(c, DateCallStyle::IntervalValueSums))
      return call("STRPTIME", exprs(std::move(value),
                                    make_string_literal(apply_format_steps(*pattern, kStyleToStrftime))));
    if (writes_date_calls(c, DateCallStyle::DayAndMonthCalls)) {
      // Hive has no TO_TIMESTAMP of a pattern: the seconds UNIX_TIMESTAMP
      // reads by it, as FROM_UNIXTIME's text, made a date or a timestamp.
      Expression seconds =
          call("UNIX_TIMESTAMP", exprs(std::move(value), make_string_literal(std::string(*pattern))));
      Expression text = call("FROM_UNIXTIME", exprs(std::move(seconds)));
      if (type->is<DT::Date>()) return call("TO_DATE", exprs(std::move(text)));
      return make_cast(std::move(text), DT{DT::Timestamp{}});
    }
    if (c.to(kSparkDatabricks))
      return call(
          type->is<DT::Date>() ? "TO_DATE" : "TO_TIMESTAMP",
          exprs(std::move(value), make_string_literal(apply_format_steps(*pattern, kStyleToUnpadded))));
  }
  if (pattern && string_target) {
    if (target_row(c).convert_as_signed_and_char_casts) {
      Expression text =
          call("DATE_FORMAT",
               exprs(std::move(value), make_string_literal(apply_format_steps(*pattern, kStyleToMySQL))));
      return cast_kind(try_form, std::move(text), as_char(*type, c));
    }
    if (c.to(kSparkDatabricks)) {
      Expression text =
          call("DATE_FORMAT", exprs(std::move(value), make_string_literal(std::string(*pattern))));
      const auto* v = type->get_if<DT::VarChar>();
      return cast_kind(try_form, std::move(text), v && v->length ? *type : custom_type("STRING"));
    }
    // The value as text by the style's pattern, in the target's own
    // formatting call.
    if (writes_date_calls(c, DateCallStyle::IntervalValueSums)) {
      Expression text =
          call("STRFTIME",
               exprs(std::move(value), make_string_literal(apply_format_steps(*pattern, kStyleToStrftime))));
      return cast_kind(try_form, std::move(text), *type);
    }
    if (writes_date_calls(c, DateCallStyle::DayAndMonthCalls)) {
      Expression text =
          call("DATE_FORMAT", exprs(std::move(value), make_string_literal(std::string(*pattern))));
      return cast_kind(try_form, std::move(text), *type);
    }
    if (writes_date_calls(c, DateCallStyle::DateModifiers)) {
      Expression text =
          call("STRFTIME",
               exprs(make_string_literal(apply_format_steps(*pattern, kStyleToSqlite)), std::move(value)));
      return cast_kind(try_form, std::move(text), *type);
    }
  }
  if (a.size() == 2 && target_row(c).convert_as_signed_and_char_casts) {
    if (type->is<DT::TinyInt>() || type->is<DT::SmallInt>() || type->is<DT::Int>() || type->is<DT::BigInt>())
      type = custom_type("SIGNED");
    else
      type = as_char(*type, c);
  }
  return cast_kind(try_form, std::move(value), std::move(*type));
}

}  // namespace tarnwick::scalar
