// The string functions with forms of their own: POSITION, STUFF, CHAR with
// its character set, NORMALIZE, and the Unicode and byte string literals.
#include <string>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/text_functions.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/writers.h"

namespace tarnwick {

TW_WRITER(Position) {
  write_keyword(g, "POSITION");
  write_char(g, '(');
  // The two forms order their operands differently: the call form puts the searched string first,
  // POSITION(string, substring, start), while the IN form puts the substring first,
  // POSITION(substring IN string).
  if (g.f().position_call_form) {
    TW_CHECK(write_call_arguments(g, "POSITION",
                                  {call_arg(n.string), call_arg(n.substring), call_arg(n.start)}, nullptr));
    write_char(g, ')');
    return {};
  }
  // POSITION(a IN b) takes no start position.
  if (n.start) return unsupported_for_dialect_error(g, "POSITION with a start position");
  TW_CHECK(generate_guarded(g, n.substring));
  write_space(g);
  write_keyword(g, "IN");
  write_space(g);
  TW_CHECK(generate_guarded(g, n.string));
  write_char(g, ')');
  return {};
}

TW_WRITER(Stuff) {
  write_keyword(g, "STUFF");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, n.this_));
  if (n.start) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *n.start));
  }
  if (n.length) {
    // Arguments are told apart by position. A length of 3 written without a start would land in
    // the second place and be read as the start, so this combination is refused.
    if (!n.start)
      return unsupported_for_dialect_error(g, "STUFF with an argument left out before a later one");
    write(g, ", ");
    // The length is held as an integer rather than an expression, so it is turned into text
    // directly.
    write(g, std::to_string(*n.length));
  }
  write(g, ", ");
  TW_CHECK(generate_guarded(g, n.expression));
  write_char(g, ')');
  return {};
}

TW_WRITER(CharFunc) {
  // A stored name and a character set are written bare only as SQL words.
  write_keyword(g, n.name && is_plain_word(*n.name) ? std::string_view(*n.name) : "CHAR");
  write_char(g, '(');
  TW_CHECK(generate_argument_list(g, n.args));
  if (n.charset) {
    // The arguments are already out by now; USING and the name follow them inside the same
    // parentheses, as in CHAR(65 USING utf8).
    if (!is_plain_word(*n.charset))
      return unsupported_for_dialect_error(g, "CHAR with this character set name");
    write_space(g);
    write_keyword(g, "USING");
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *n.charset));
  }
  write_char(g, ')');
  return {};
}

TW_WRITER(Normalize) {
  // Casefolding changes the function's name, not its arguments, so the check and the call must
  // choose the same name.
  TW_CHECK(check_typed_call(g, n.is_casefold ? "NORMALIZE_AND_CASEFOLD" : "NORMALIZE"));
  return generate_call(g, n.is_casefold ? "NORMALIZE_AND_CASEFOLD" : "NORMALIZE",
                       {call_arg(n.this_), call_arg(n.form)});
}

TW_WRITER(UnicodeString) {
  write(g, "U&");
  TW_CHECK(generate_guarded(g, n.this_));
  // The escape clause follows the literal and is left out when none was stored: U&'d!0061t'
  // UESCAPE '!' against U&'text'.
  if (!n.escape) return {};
  write_space(g);
  write_keyword(g, "UESCAPE");
  write_space(g);
  return generate_guarded(g, *n.escape);
}

// Adds no prefix or quotes here; the whole spelling comes from the inner node.
TW_WRITER(ByteString) { return generate_guarded(g, n.this_); }

}  // namespace tarnwick
