/*
 * Decides whether a value needs its JSON escapes put in one letter case, and builds the SQL
 * expression that does it. The two tests read only the form of an expression, while
 * json_escapes_in_case takes ownership of its operand and wraps it in a chain of nested REPLACE
 * calls, the innermost running first.
 */
#include "transforms/json_escape_case.h"

#include <array>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/common/cast.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using DT = ast::DataType;

// 0x0a, 0x0c and 0x0d also have a letter in their hexadecimal form, but JSON writes them as \n, \f
// and \r, so they are not listed.
constexpr std::array<char, 9> kLetteredControls{'\x0b', '\x0e', '\x0f', '\x1a', '\x1b',
                                                '\x1c', '\x1d', '\x1e', '\x1f'};

const std::string* literal_text(const Expression& e, bool number) {
  const auto* lit = e.get_if<K::Literal>();
  if (lit == nullptr) return nullptr;
  if (number) {
    const auto* n = lit->get_if<ast::Literal::Number>();
    return n ? &n->_0 : nullptr;
  }
  const auto* s = lit->get_if<ast::Literal::String>();
  return s ? &s->_0 : nullptr;
}

bool lettered_control(char ch) {
  for (char c : kLetteredControls) {
    if (c == ch) return true;
  }
  return false;
}

Expression replace_call(Expression text, std::string from, std::string to) {
  return make_named_function("REPLACE",
                             make_expression_list(std::move(text), make_string_literal(std::move(from)),
                                                  make_string_literal(std::move(to))));
}

}  // namespace

bool may_hold_lettered_controls(const Expression& e) {
  if (e.is(K::Null) || e.is(K::Boolean) || literal_text(e, true) != nullptr) return false;
  if (const std::string* s = literal_text(e, false)) {
    for (char ch : *s) {
      if (lettered_control(ch)) return true;
    }
    return false;
  }
  // An operand that cannot be read here may hold such a character, so the answer is the cautious
  // one.
  return true;
}

// False means only that the form does not show a text; a column of a text type gives false too.
bool shown_to_be_text(const Expression& e) {
  if (literal_text(e, false) != nullptr || e.is(K::DPipe) || e.is(K::Concat) || e.is(K::Lower) ||
      e.is(K::Upper) || e.is(K::Trim) || e.is(K::Substring)) {
    return true;
  }
  if (const auto* f = e.get_if<K::Function>()) {
    for (std::string_view name :
         {"CHR", "CHAR", "CONCAT", "CONCAT_WS", "REPLACE", "REPEAT", "LPAD", "RPAD"}) {
      if (word_equal(f->name, name)) return true;
    }
    return false;
  }
  if (const auto* cast = e.get_if<K::Cast>()) {
    return cast->to.is<DT::Char>() || cast->to.is<DT::VarChar>() || cast->to.is<DT::Text>() ||
           cast->to.is<DT::String>();
  }
  return false;
}

Expression json_escapes_in_case(Expression json, bool upper) {
  const std::string aside(1, '\x01');
  ast::Cast as_text;
  as_text.this_ = std::move(json);
  as_text.to = DT{DT::Text{}};
  Expression text = replace_call(make_cast_node(std::move(as_text)), "\\\\", aside);
  constexpr std::string_view kHex = "0123456789abcdef";
  for (char ch : kLetteredControls) {
    std::string lower = "\\u00";
    lower.push_back(kHex[(ch >> 4) & 0xf]);
    lower.push_back(kHex[ch & 0xf]);
    std::string upper_form = ascii_upper(lower);
    // Upper-casing the whole escape also turns its u into U, which JSON does not accept, so
    // position 1 is put back.
    upper_form[1] = 'u';
    text = upper ? replace_call(std::move(text), std::move(lower), std::move(upper_form))
                 : replace_call(std::move(text), std::move(upper_form), std::move(lower));
  }
  // The outermost call brings the backslash pairs back once all nine escapes are done.
  return replace_call(std::move(text), aside, "\\\\");
}

}  // namespace tarnwick
