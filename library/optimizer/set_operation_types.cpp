/*
 * Describes each item of a select list by its output name, the target type of a cast and a value
 * state that set operations later merge. projection_types unwraps each item, settles string
 * literals, decimal numbers and NULL itself, and hands the rest to infer_set_operation_type. That
 * function tries its sources of a type in a fixed order and reports a conflict when none gives a
 * usable one. No state is kept between calls; the dialect steers decimal typing, normalization and
 * the check for unresolved functions.
 */
#include "optimizer/set_operation_types.h"
#include "optimizer/features.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "binding/name_case.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "optimizer/inferred_types.h"
#include "optimizer/type_inference.h"
#include "stack.h"
#include "tree/node_queries.h"

namespace tarnwick {
namespace {

using DT = ast::DataType;

// The item is read as it stands, with its alias still on, so the alias wins over the column
// beneath it. An item of another kind, such as a + 1, gets an empty name.
std::string output_name(const Expression& item) {
  switch (item.kind()) {
    case Kind::Star:
      return "*";
    case Kind::Alias:
      return quoted_identifier_text(item.get<Kind::Alias>().alias);
    case Kind::Identifier:
      return quoted_identifier_text(item.get<Kind::Identifier>());
    case Kind::Column:
      return quoted_identifier_text(item.get<Kind::Column>().name);
    default:
      return {};
  }
}

// Takes off one outer alias, then parentheses and annotations in whatever order they nest, so
// ((5)) AS n yields the literal 5. The result refers into the item and is valid only as long as
// the item is.
const Expression& projected_expression(const Expression& item) {
  const Expression* e = &item;
  if (const auto* alias = e->get_if<Kind::Alias>()) e = &alias->this_;
  while (true) {
    if (const auto* paren = e->get_if<Kind::Paren>()) {
      e = &paren->this_;
    } else if (const auto* annotated = e->get_if<Kind::Annotated>()) {
      e = &annotated->this_;
    } else {
      return *e;
    }
  }
}

// Looks at the outermost node only: CAST(a AS INT) + 1 declares nothing.
std::optional<DT> declared_type(const Expression& e) {
  switch (e.kind()) {
    case Kind::Cast:
      return e.get<Kind::Cast>().to;
    case Kind::TryCast:
      return e.get<Kind::TryCast>().to;
    case Kind::SafeCast:
      return e.get<Kind::SafeCast>().to;
    default:
      return std::nullopt;
  }
}

// DECIMAL(p, s) of a number text with a decimal point: p counts the digits
// after the leading signs (at least 1), s the characters after the point.
DT decimal_of_number(std::string_view text) {
  // Text made of signs alone leaves no digits; the count is then 0 and is raised to 1 below.
  const std::size_t start = text.find_first_not_of("+-");
  const std::string_view digits = start == std::string_view::npos ? std::string_view{} : text.substr(start);
  // Leading zeros count as digits too: -12.50 has 4 digits and scale 6 - 3 - 1 = 2, giving
  // DECIMAL(4, 2), and 0.05 gives DECIMAL(3, 2).
  const auto count = static_cast<std::uint32_t>(
      std::count_if(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }));
  // Relies on the text holding a point, which projection_types checks before it calls.
  const auto scale = static_cast<std::uint32_t>(text.size() - text.find('.') - 1);
  return DT(DT::Decimal{std::max<std::uint32_t>(count, 1), scale});
}

// Whether a number text is a signed 32-bit decimal integer (an optional
// sign, then digits only).
bool fits_int32(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  if (negative || (!text.empty() && text.front() == '+')) text.remove_prefix(1);
  if (text.empty() || !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return false;
  }
  // The magnitude is parsed without its sign and in 64 bits, so that 2147483648 can be held and
  // judged: with a minus it is INT32_MIN and fits, without one it does not.
  std::int64_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Digits too many for 64 bits end here as an error, and literal_type then answers BIGINT.
  if (ec != std::errc() || end != text.data() + text.size()) return false;
  return negative ? -value >= INT32_MIN : value <= INT32_MAX;
}

}  // namespace

DT literal_type(const ast::Literal& literal) {
  using L = ast::Literal;
  return std::visit(
      [](const auto& alt) -> DT {
        using A = std::decay_t<decltype(alt)>;
        if constexpr (std::is_same_v<A, L::Number>) {
          // A point or exponent decides before the size does: 1e3 is DOUBLE, 7 is INT, 2147483648
          // is BIGINT.
          if (alt._0.find_first_of(".eE") != std::string::npos) return DT(DT::Double{});
          return fits_int32(alt._0) ? DT(DT::Int{}) : DT(DT::BigInt{});
        } else if constexpr (std::is_same_v<A, L::HexNumber>) {
          return DT(DT::BigInt{});
        } else if constexpr (std::is_same_v<A, L::HexString> || std::is_same_v<A, L::QuotedHexString> ||
                             std::is_same_v<A, L::BitString> || std::is_same_v<A, L::ByteString>) {
          return DT(DT::VarBinary{});
        } else if constexpr (std::is_same_v<A, L::Date>) {
          return DT(DT::Date{});
        } else if constexpr (std::is_same_v<A, L::Time>) {
          return DT(DT::Time{});
        } else if constexpr (std::is_same_v<A, L::Timestamp>) {
          return DT(DT::Timestamp{});
        } else if constexpr (std::is_same_v<A, L::Datetime>) {
          return DT(DT::Custom{"DATETIME"});
        } else {
          return DT(DT::VarChar{});
        }
      },
      literal.value);
}

bool contains_unknown_type(const DT& type) {
  return std::visit(
      [](const auto& alt) -> bool {
        using A = std::decay_t<decltype(alt)>;
        // Types can nest deeply, so each level of the recursion passes through stack::grow_stack.
        auto nested = [](const DT& inner) {
          return stack::grow_stack([&] { return contains_unknown_type(inner); });
        };
        if constexpr (std::is_same_v<A, DT::Unknown>) {
          return true;
        } else if constexpr (std::is_same_v<A, DT::Array> || std::is_same_v<A, DT::List>) {
          return nested(*alt.element_type);
        } else if constexpr (std::is_same_v<A, DT::Nullable>) {
          return nested(*alt.inner);
        } else if constexpr (std::is_same_v<A, DT::Map>) {
          return nested(*alt.key_type) || nested(*alt.value_type);
        } else if constexpr (std::is_same_v<A, DT::Struct>) {
          return std::any_of(alt.fields_.begin(), alt.fields_.end(),
                             [&](const ast::StructField& f) { return nested(f.data_type); });
        } else if constexpr (std::is_same_v<A, DT::Union>) {
          return std::any_of(alt.fields_.begin(), alt.fields_.end(),
                             [&](const auto& member) { return nested(std::get<1>(member)); });
        } else if constexpr (std::is_same_v<A, DT::Vector>) {
          return alt.element_type && nested(**alt.element_type);
        } else {
          return false;
        }
      },
      type.value);
}

SetOpColumnState infer_set_operation_type(const Expression& item, const Expression& expression,
                                          std::optional<DialectType> dialect) {
  if (expression.is(Kind::Boolean)) return SetOpTyped{DT(DT::Boolean{})};
  if (const auto* literal = expression.get_if<Kind::Literal>()) {
    return SetOpTyped{normalize_type_for_dialect(literal_type(*literal), dialect)};
  }
  // Tested before the stored types, so a type annotated on such a call is not used.
  if (const auto* call = expression.get_if<Kind::Function>();
      call && function_result_unresolved(*call, dialect)) {
    return SetOpConflict{};
  }
  // The item's own annotation is preferred, then that of the expression inside it; the cast target
  // comes last.
  const DT* type = stored_inferred_type(item);
  if (!type) type = stored_inferred_type(expression);
  // Declared outside the condition because type may point into it until the return.
  std::optional<DT> cast_to;
  if (!type && (cast_to = declared_type(expression))) type = &*cast_to;
  if (!type || contains_unknown_type(*type)) return SetOpConflict{};
  return SetOpTyped{normalize_type_for_dialect(*type, dialect)};
}

std::vector<ProjectionType> projection_types(const std::vector<Expression>& select_list,
                                             std::optional<DialectType> dialect) {
  std::vector<ProjectionType> out;
  out.reserve(select_list.size());
  const DecimalLiteralType decimal_type = optimizer_features(dialect).decimal_literal_type;
  for (const auto& item : select_list) {
    const Expression& e = projected_expression(item);
    ProjectionType projection{output_name(item), declared_type(e), SetOpConflict{}};
    const auto* literal = e.get_if<Kind::Literal>();
    const auto* text = literal ? std::get_if<ast::Literal::String>(&literal->value) : nullptr;
    const auto* number = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
    const bool decimal_number = number && number->_0.find('.') != std::string::npos &&
                                number->_0.find_first_of("eE") == std::string::npos;
    // Strings and NULL must be caught ahead of the general path, which would give 'a' a known
    // string type and lose the untyped state that the merge treats by its own rules.
    if (text) {
      projection.value_type = SetOpStringLiteral{text->_0};
    } else if (decimal_number && decimal_type == DecimalLiteralType::DecimalWithDigits) {
      projection.value_type = SetOpTyped{decimal_of_number(number->_0)};
    } else if (decimal_number && decimal_type == DecimalLiteralType::UnsizedDecimal) {
      projection.value_type = SetOpTyped{DT(DT::Decimal{})};
    } else if (e.is(Kind::Null)) {
      projection.value_type = SetOpNull{};
    } else {
      // A decimal number also lands here when the dialect follows neither decimal rule above; 1.5
      // is then typed from DOUBLE.
      projection.value_type = infer_set_operation_type(item, e, dialect);
    }
    out.push_back(std::move(projection));
  }
  return out;
}

}  // namespace tarnwick
