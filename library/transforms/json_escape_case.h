// The case of the hexadecimal digits in a JSON text's \u escapes. Every
// engine escapes a control character that has no short escape (\b \t \n
// \f \r) as \u00XX, in upper or lower case as the engine writes it; the
// texts differ only in the nine escapes whose digits hold a letter
// (\u000b \u000e \u000f \u001a ... \u001f).
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// Whether `e` may hold a character whose escape has a letter: any operand
// but a literal known to hold none (a number, a boolean, NULL, a text
// without such a character).
bool may_hold_lettered_controls(const Expression& e);

// Whether the text of `e` shows it to be a text: a string literal, a
// concatenation, a text call or a cast to a text type.
bool shown_to_be_text(const Expression& e);

// `json` (a JSON text or value) as a text whose nine lettered escapes are
// in upper (or lower) case. Every backslash pair is set aside first, so a
// backslash written in the text itself (\\u001f) is not read as an escape;
// the character 0x01 stands for it meanwhile, which a JSON text never holds
// unescaped.
Expression json_escapes_in_case(Expression json, bool upper);

}  // namespace tarnwick
