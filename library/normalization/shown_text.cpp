/*
 * Decides by recursion over the expression tree whether a value is a text. Forms that settle the
 * type themselves answer at once, wrappers that hand on an operand's value pass the question down
 * to it, and choices ask it of their branches. False means only that the form does not show a
 * text, as for a bare column, and is no proof of another type.
 */
#include "normalization/shown_text.h"

#include <initializer_list>
#include <optional>
#include <string_view>

#include "expressions/nodes.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "text.h"
#include "tree/choice_branches.h"
#include "tree/kind_set.h"

namespace tarnwick {

namespace {

using K = Kind;

bool text_or_null(const Expression& x) { return x.is(K::Null) || operand_shows_text(x); }

}  // namespace

bool operand_shows_text(const Expression& e) {
  static constexpr KindSet kTextCalls{K::Concat, K::DPipe,     K::Lower,   K::Upper,  K::Trim,
                                      K::RTrim,  K::Substring, K::Lpad,    K::Rpad,   K::Left,
                                      K::Right,  K::Replace,   K::Initcap, K::Reverse};
  if (plain_string_text(e) != nullptr || kTextCalls.has(e.kind())) return true;
  if (e.is(K::Paren)) return operand_shows_text(e.get<K::Paren>().this_);
  if (e.is(K::Min) || e.is(K::Max)) return operand_shows_text(shared_record<ast::AggFunc>(e).this_);
  // MAX('a') OVER (...) goes from the window to MAX to the literal, and so gives true.
  if (e.is(K::WindowFunction)) return operand_shows_text(e.get<K::WindowFunction>().this_);
  if (const auto* lead = e.get_if<K::Lead>()) return operand_shows_text(lead->this_);
  if (const auto* lag = e.get_if<K::Lag>()) return operand_shows_text(lag->this_);
  if (const auto* first = e.get_if<K::FirstValue>()) return operand_shows_text(first->this_);
  if (const auto* last = e.get_if<K::LastValue>()) return operand_shows_text(last->this_);
  if (const auto* f = e.get_if<K::Function>(); f != nullptr && f->qualified_name.empty()) {
    for (std::string_view name :
         {"CONCAT", "LPAD", "RPAD", "LTRIM", "RTRIM", "TRIM", "REPLACE", "TRANSLATE", "SUBSTR", "SUBSTRING",
          "LOWER", "UPPER", "PRINTF", "FORMAT", "CHAR", "HEX", "QUOTE", "GROUP_CONCAT"})
      if (word_equal(f->name, name)) return true;
    // NULLIF returns its first argument or NULL, so the second, only compared, has no say.
    return word_equal(f->name, "NULLIF") && f->args.size() == 2 && operand_shows_text(f->args[0]);
  }
  // The target type alone decides: CAST('1' AS INT) gives false though its operand is a text.
  if (const auto* cast = e.get_if<K::Cast>())
    return cast->to.is<ast::DataType::Char>() || cast->to.is<ast::DataType::VarChar>() ||
           cast->to.is<ast::DataType::Text>() || cast->to.is<ast::DataType::String>();
  if (const std::optional<bool> shown = choice_branches_show(e, text_or_null)) return *shown;
  if (const auto* nullif = e.get_if<K::NullIf>()) return operand_shows_text(nullif->this_);
  // A missing false branch yields NULL, so it is accepted just as a written NULL is.
  if (const auto* iff = e.get_if<K::IfFunc>())
    return operand_shows_text(iff->true_value) && (!iff->false_value || text_or_null(*iff->false_value));
  return false;
}

}  // namespace tarnwick
