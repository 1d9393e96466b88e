/*
 * Decides whether a function call read from HANA can be written for another target, and writes it
 * when it can. The decision step looks at the name, the argument count, literal argument values
 * and the target's feature flags, and yields either a refusal or a small variant carrying already
 * normalized numbers and formats. The writing step visits that variant and takes the remaining
 * operands from the original call by index. It does not repeat the argument checks, so the
 * decision has to come first, for the same call and the same target.
 */
#include "generator/expressions/hana_functions.h"

#include <algorithm>
#include <string_view>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/functions.h"
#include "generator/types/casts.h"
#include "text.h"
#include "transforms/format_tokens.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

using M = HanaFunctionMapping;
using T = ast::DataType;

std::string_view target_name(std::optional<DialectType> target) {
  return target ? dialect_name(*target) : std::string_view("generic");
}

// Builds the one error used for every rejected call here. Callers pass the upper-cased name, so
// the message does not depend on how the query spelled it, and a missing target is reported as
// generic.
Error refused(std::string_view upper_name, std::optional<DialectType> target) {
  std::string feature = "HANA ";
  feature += upper_name;
  feature += ": no verified mapping for these arguments";
  return refuse(std::move(feature), std::string(target_name(target)));
}

using LiteralValue = decltype(ast::Literal::value);

// The pointer refers into the expression and lives no longer than it does. Null means the
// expression is not a literal.
const LiteralValue* literal_of(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  return lit ? &lit->value : nullptr;
}

// National strings give null here, unlike in is_bmp_string_literal, so a format written as a
// national string is refused.
const std::string* plain_string_text(const Expression& e) {
  const LiteralValue* lit = literal_of(e);
  if (!lit) return nullptr;
  const auto* s = std::get_if<ast::Literal::String>(lit);
  return s ? &s->_0 : nullptr;
}

// A date or timestamp literal, or a cast to DATE, TIME, TIMESTAMP or one of
// HANA's named temporal types.
bool is_temporal(const Expression& e) {
  // A literal is decided here and never reaches the cast test: a string literal that looks like a
  // date is not temporal. A plain column also ends as false, because its type cannot be told from
  // the expression.
  if (const LiteralValue* lit = literal_of(e)) {
    return std::holds_alternative<ast::Literal::Date>(*lit) ||
           std::holds_alternative<ast::Literal::Timestamp>(*lit);
  }
  const auto* cast = e.get_if<Kind::Cast>();
  if (!cast) return false;
  const auto& to = cast->to.value;
  if (std::holds_alternative<T::Date>(to) || std::holds_alternative<T::Time>(to) ||
      std::holds_alternative<T::Timestamp>(to)) {
    return true;
  }
  // The name is compared as it is stored, in upper case.
  if (const auto* h = std::get_if<T::Hana>(&to)) {
    const std::string& n = h->hana_type.name;
    return n == "TIME" || n == "SECONDDATE" || n == "TIMESTAMP";
  }
  return false;
}

// Accepts literal needle and haystack with optional literal start and occurrence, since the result
// is worked out from their values. An omitted start or occurrence counts as 1, which selects the
// plain search in the writer.
Result<M> map_locate(const Rec<Kind::Function>& call, std::string_view upper,
                     std::optional<DialectType> target, const GeneratorFeatures& f) {
  const auto& a = call.args;
  const std::size_t n = a.size();
  if (n < 2 || n > 4 || !f.verified_integer_decimal_conversions) return refused(upper, target);
  std::int64_t start = 1;
  std::int64_t occurrence = 1;
  if (n >= 3) {
    const auto v = integer_literal_value(a[2]);
    if (!v) return refused(upper, target);
    start = *v;
  }
  if (n == 4) {
    const auto v = integer_literal_value(a[3]);
    if (!v) return refused(upper, target);
    occurrence = *v;
  }
  // A start of 0 is accepted and becomes 1 in the result below; a negative start is refused, as is
  // an occurrence below 1.
  if (start < 0 || occurrence < 1) return refused(upper, target);
  // Without the occurrence form the writer has no way to express a second match, so anything but
  // the first is refused here and not dropped later.
  if (!f.strpos_occurrence_and_date_parse_forms && occurrence != 1) return refused(upper, target);
  if (!is_bmp_string_literal(a[0]) || !is_bmp_string_literal(a[1])) return refused(upper, target);
  // An empty haystack: only the plain search is known to agree.
  const LiteralValue* hay = literal_of(a[1]);
  // Both operands have just passed is_bmp_string_literal, so the haystack is a literal of one of
  // the two string kinds and exactly one of these lookups sets the text.
  const std::string* hay_text = nullptr;
  if (const auto* s = std::get_if<ast::Literal::String>(hay)) hay_text = &s->_0;
  if (const auto* s = std::get_if<ast::Literal::NationalString>(hay)) hay_text = &s->_0;
  if (hay_text && hay_text->empty() && (start > 1 || occurrence != 1)) return refused(upper, target);
  return M{M::Locate{std::max<std::int64_t>(start, 1), occurrence}};
}

}  // namespace

// Scans bytes, not decoded characters: é starts with 0xC3 and passes, while an emoji such as
// U+1F600 starts with 0xF0 and fails. The cast to unsigned char matters where char is signed,
// because such a byte would otherwise be negative and never reach 0xF0. An empty string passes;
// anything that is not a string literal fails.
bool is_bmp_string_literal(const Expression& e) {
  const LiteralValue* lit = literal_of(e);
  if (!lit) return false;
  const std::string* text = nullptr;
  if (const auto* s = std::get_if<ast::Literal::String>(lit)) text = &s->_0;
  if (const auto* s = std::get_if<ast::Literal::NationalString>(lit)) text = &s->_0;
  if (!text) return false;
  // A UTF-8 lead byte of 0xF0 or above starts a character above U+FFFF.
  return std::none_of(text->begin(), text->end(),
                      [](char c) { return static_cast<unsigned char>(c) >= 0xF0; });
}

// Nested minus signs are peeled off first, so -(-1.5) is judged as 1.5. The literal 1.5 then
// passes and 1.5e3 does not, and a cast to DECIMAL without a precision fails because its digits
// are not bounded.
bool is_exact_decimal_source(const Expression& e) {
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

Result<std::pair<std::int64_t, std::int64_t>> check_hana_to_decimal(const Expression& value,
                                                                    std::optional<std::int64_t> precision,
                                                                    std::optional<std::int64_t> scale,
                                                                    std::optional<DialectType> target) {
  const GeneratorFeatures& f = generator_features(target);
  // The optionals are tested before they are dereferenced, so this order must stay. With precision
  // 10, a scale of 2 passes and a scale of 12 fails, since the scale may not exceed the precision.
  // A precision or scale that was not an integer literal arrives empty and is refused too.
  if (!precision || !scale || !f.verified_integer_decimal_conversions || *precision < 1 || *precision > 38 ||
      *scale < 0 || *scale > *precision || !is_exact_decimal_source(value)) {
    return refused("TO_DECIMAL", target);
  }
  return std::pair{*precision, *scale};
}

Result<HanaFunctionMapping> map_hana_source_function(const Rec<Kind::Function>& call,
                                                     std::optional<DialectType> target) {
  // Has to come before the name tests: a quoted name is taken as the user's own function, so a
  // quoted "LOCATE" must not be treated as the built-in.
  if (call.quoted) return M{M::Unmapped{}};
  const std::string upper = ascii_upper(call.name);
  const GeneratorFeatures& f = generator_features(target);
  const auto& a = call.args;
  const std::size_t n = a.size();

  if (upper == "COALESCE" || upper == "IFNULL") {
    // A single argument is refused, as is an empty list. IFNULL with two or more arguments is
    // written under the name COALESCE.
    if (n >= 2) return M{M::Coalesce{}};
    return refused(upper, target);
  }
  if (upper == "LOCATE") return map_locate(call, upper, target, f);
  if (upper == "SUBSTR" || upper == "SUBSTRING") {
    if ((n != 2 && n != 3) || !f.verified_integer_decimal_conversions || !is_bmp_string_literal(a[0])) {
      return refused(upper, target);
    }
    const auto start = integer_literal_value(a[1]);
    if (!start) return refused(upper, target);
    // A start below 1 is raised to 1 and the length is left as given, so start -2 with length 2
    // becomes 1, 2. A negative length becomes 0, while an omitted length stays empty and means up
    // to the end of the string.
    M::Substring out{std::max<std::int64_t>(*start, 1), std::nullopt};
    if (n == 3) {
      const auto length = integer_literal_value(a[2]);
      if (!length) return refused(upper, target);
      out.length = std::max<std::int64_t>(*length, 0);
    }
    return M{out};
  }
  if (upper == "TO_DECIMAL") {
    if (n != 3) return refused(upper, target);
    TW_TRY(auto ps,
           check_hana_to_decimal(a[0], integer_literal_value(a[1]), integer_literal_value(a[2]), target));
    return M{M::ToDecimal{ps.first, ps.second}};
  }
  if (upper == "CURRENT_UTCDATE" || upper == "CURRENT_UTCTIME" || upper == "CURRENT_UTCTIMESTAMP") {
    // The name was already matched against three spellings, so the last branch can only be the
    // timestamp.
    const M::UtcPart part = upper == "CURRENT_UTCDATE"   ? M::UtcPart::Date
                            : upper == "CURRENT_UTCTIME" ? M::UtcPart::Time
                                                         : M::UtcPart::Timestamp;
    // The date form needs just the general flag; time and timestamp also need the second one
    // tested below.
    if (!f.verified_integer_decimal_conversions || n > 1) return refused(upper, target);
    if (part != M::UtcPart::Date && !f.utc_time_and_to_timestamp_forms) return refused(upper, target);
    // Three fractional digits apply when no argument is given. A given precision must be a literal
    // from 0 to 7, and the writer uses it for the timestamp form alone.
    std::int64_t precision = 3;
    if (n == 1) {
      const auto v = integer_literal_value(a[0]);
      if (!v || *v < 0 || *v > 7) return refused(upper, target);
      precision = *v;
    }
    return M{M::CurrentUtc{precision, part}};
  }
  const bool to_text = upper == "TO_VARCHAR" || upper == "TO_NVARCHAR";
  const bool to_date = upper == "TO_DATE";
  if (to_text || to_date || upper == "TO_TIMESTAMP") {
    // The one-argument forms are refused as well: without a format there is nothing to convert.
    if (n != 2 || !f.formatted_to_date_and_to_varchar) return refused(upper, target);
    if (upper == "TO_TIMESTAMP" && !f.utc_time_and_to_timestamp_forms) return refused(upper, target);
    // The format is translated now, while the SQL is being generated, so it must be a plain string
    // literal. A column or parameter holding the format cannot be handled.
    const std::string* format = plain_string_text(a[1]);
    if (!format) return refused(upper, target);
    // The flag passed here is the same one the writer uses to choose between the DATE_FORMAT and
    // STRFTIME families. Both must test the same flag, or the format would be in one notation and
    // the function would expect the other.
    auto converted =
        element_format_to_percent(*format, ElementNotation::Hana, f.strpos_occurrence_and_date_parse_forms);
    if (!converted) return refused(upper, target);
    // Formatting needs a date or time value as input, so text conversion is limited to operands
    // whose type is visible in the expression. TO_VARCHAR of a bare column is therefore refused.
    if (to_text && !is_temporal(a[0])) return refused(upper, target);
    return M{M::Format{std::move(*converted), to_text, to_date}};
  }
  // Every other unquoted name ends here, so a new function stays refused until a branch is added
  // above.
  return refused(upper, target);
}

namespace {

// One overload for each alternative of the mapping; std::visit does not compile if a new
// alternative has none. It keeps references and is meant to live for a single visit.
struct Writer {
  Generator& g;
  const Rec<Kind::Function>& call;

  // Indexes without a bounds check and relies on the argument count tested during mapping.
  Status arg(std::size_t i) { return generate_guarded(g, call.args[i]); }

  Status operator()(const M::Unmapped&) {
    generate_name(g, call.name, true);
    write_char(g, '(');
    TW_CHECK(generate_argument_list(g, call.args));
    write_char(g, ')');
    return {};
  }
  Status operator()(const M::Coalesce&) { return generate_variadic_function(g, "COALESCE", call.args); }
  Status operator()(const M::Locate& m) {
    const bool occurrence = m.occurrence != 1 && g.f().strpos_occurrence_and_date_parse_forms;
    // Writes the search alone, with the haystack before the needle, the reverse of LOCATE's order.
    // It is a lambda because a later start needs the same text twice.
    const auto position = [&]() -> Status {
      write(g, "STRPOS(");
      if (m.start != 1) {
        write(g, "SUBSTR(");
        TW_CHECK(arg(1));
        write(g, ", " + std::to_string(m.start) + ")");
      } else {
        TW_CHECK(arg(1));
      }
      write(g, ", ");
      TW_CHECK(arg(0));
      if (occurrence) write(g, ", " + std::to_string(m.occurrence));
      write_char(g, ')');
      return {};
    };
    // A start after 1 searches a shortened haystack, so the hit must be shifted back while a miss
    // must stay 0. LOCATE('b', 'abcabc', 3) searches 'cabc', finds 3 and adds 2, giving 5. Without
    // the CASE, a miss would come out as 2.
    if (m.start == 1) return position();
    write(g, "CASE WHEN ");
    TW_CHECK(position());
    write(g, " = 0 THEN 0 ELSE ");
    TW_CHECK(position());
    write(g, " + " + std::to_string(m.start - 1) + " END");
    return {};
  }
  Status operator()(const M::Substring& m) {
    write_function_name(g, "SUBSTRING");
    write_char(g, '(');
    TW_CHECK(arg(0));
    write(g, ", " + std::to_string(m.start));
    if (m.length) write(g, ", " + std::to_string(*m.length));
    write_char(g, ')');
    return {};
  }
  Status operator()(const M::ToDecimal& m) {
    // The narrowing casts lose nothing, because the mapping has limited precision to 1 through 38
    // and scale to 0 through the precision.
    return write_truncating_decimal_cast(g, call.args[0], static_cast<std::uint32_t>(m.precision),
                                         static_cast<std::uint32_t>(m.scale));
  }
  Status operator()(const M::CurrentUtc& m) {
    switch (m.part) {
      case M::UtcPart::Date:
        write(g, "CAST(CURRENT_TIMESTAMP AT TIME ZONE 'UTC' AS DATE)");
        break;
      case M::UtcPart::Time:
        write(g, "CAST(CURRENT_TIMESTAMP AT TIME ZONE 'UTC' AS TIME(0))");
        break;
      case M::UtcPart::Timestamp: {
        const std::string p = std::to_string(m.precision);
        // This form puts the precision on the clock reading as well as on the cast, so precision 7
        // gives CURRENT_TIMESTAMP(7) inside TIMESTAMP(7). The other form states it in the cast
        // alone.
        if (g.f().strpos_occurrence_and_date_parse_forms) {
          write(g, "CAST(CURRENT_TIMESTAMP(" + p + ") AT TIME ZONE 'UTC' AS TIMESTAMP(" + p + "))");
        } else {
          write(g, "CAST(CURRENT_TIMESTAMP AT TIME ZONE 'UTC' AS TIMESTAMP(" + p + "))");
        }
        break;
      }
    }
    return {};
  }
  Status operator()(const M::Format& m) {
    const bool presto = g.f().strpos_occurrence_and_date_parse_forms;
    if (m.to_text) {
      write(g, presto ? "DATE_FORMAT(" : "STRFTIME(");
    } else {
      // Parsing is always wrapped in a cast, which fixes the result type to a date or a timestamp.
      // The cast opened here is closed by the second parenthesis after the type name.
      write(g, "CAST(");
      write(g, presto ? "DATE_PARSE(" : "STRPTIME(");
    }
    TW_CHECK(arg(0));
    write(g, ", ");
    write_escaped_string(g, m.format);
    write_char(g, ')');
    if (!m.to_text) {
      write(g, " AS ");
      write(g, m.to_date ? "DATE" : (presto ? "TIMESTAMP(7)" : "TIMESTAMP"));
      write_char(g, ')');
    }
    return {};
  }
};

}  // namespace

// Pass the mapping made from this very call and for the generator's own target. The writer reads
// operands from the call and feature flags from the generator, and a mismatch would pick wrong
// arguments or a form that was never checked.
Status write_hana_function(Generator& g, const Rec<Kind::Function>& call,
                           const HanaFunctionMapping& mapping) {
  return std::visit(Writer{g, call}, mapping.value);
}

}  // namespace tarnwick
