// The string functions whose arguments are separated by keywords in
// standard SQL: TRIM, SUBSTRING, OVERLAY and TRANSLATE ... USING.
#include "expressions/nodes/text_functions.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/queries/queries.h"

namespace tarnwick {

// Writes TRIM, SUBSTRING, OVERLAY and TRANSLATE ... USING calls, choosing between
// keyword-separated and comma-separated arguments where both exist. TRIM and SUBSTRING combine
// what the node recorded about its source syntax with the target's feature flags, while OVERLAY
// and TRANSLATE have one fixed layout. An operand that directly follows the opening parenthesis
// goes through generate_first_argument, and operands further in go through generate_guarded. A
// failing operand returns at once, leaving the text written so far in the output.
Status generate_trim(Generator& g, const Rec<Kind::Trim>& node) {
  using P = ast::TrimPosition;
  // TRIM(LEADING FROM x) becomes LTRIM(x) and the TRAILING form RTRIM(x). Past this return, an
  // explicit position without characters can only be BOTH.
  if (!node.characters && node.position_explicit && node.position != P::Both) {
    write_keyword(g, node.position == P::Leading ? "LTRIM" : "RTRIM");
    write_char(g, '(');
    TW_CHECK(generate_first_argument(g, node.this_));
    write_char(g, ')');
    return {};
  }
  write_keyword(g, "TRIM");
  write_char(g, '(');
  const bool standard = node.sql_standard_syntax || (node.characters && g.f().trim_characters_standard_form);
  if (standard) {
    // BOTH without characters is left out because it is the default, so TRIM(BOTH FROM x) is
    // written TRIM(FROM x).
    const bool position_word = node.position_explicit && !(node.position == P::Both && !node.characters);
    if (position_word) {
      write_keyword(g, node.position == P::Both      ? "BOTH"
                       : node.position == P::Leading ? "LEADING"
                                                     : "TRAILING");
      write_space(g);
    }
    if (node.characters) {
      // The characters come first in the parentheses only when no position word precedes them,
      // which decides the call used here.
      TW_CHECK(position_word ? generate_guarded(g, *node.characters)
                             : generate_first_argument(g, *node.characters));
      write_space(g);
    }
    write_keyword(g, "FROM");
    write_space(g);
    TW_CHECK(generate_guarded(g, node.this_));
  } else {
    TW_CHECK(generate_first_argument(g, node.this_));
    if (node.characters) {
      write(g, ", ");
      TW_CHECK(generate_guarded(g, *node.characters));
    }
  }
  write_char(g, ')');
  return {};
}

Status generate_substring(Generator& g, const Rec<Kind::Substring>& node) {
  const SubstringForm form = g.f().substring_form;
  // The name and the argument layout depend on separate flags, so SUBSTR can appear with either
  // layout.
  write_keyword(g, g.f().substr_name ? "SUBSTR" : "SUBSTRING");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  const bool from_form =
      form == SubstringForm::FromFor || (form == SubstringForm::AsWritten && node.from_for_syntax);
  // The same node gives SUBSTRING(x FROM 2 FOR 3) here or SUBSTRING(x, 2, 3) below. AsWritten
  // follows the syntax recorded on the node, and a missing length drops the last part in both.
  if (from_form) {
    write_space(g);
    write_keyword(g, "FROM");
    write_space(g);
    TW_CHECK(generate_guarded(g, node.start));
    if (node.length) {
      write_space(g);
      write_keyword(g, "FOR");
      write_space(g);
      TW_CHECK(generate_guarded(g, *node.length));
    }
  } else {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, node.start));
    if (node.length) {
      write(g, ", ");
      TW_CHECK(generate_guarded(g, *node.length));
    }
  }
  write_char(g, ')');
  return {};
}

// Gives OVERLAY(x PLACING r FROM 2 FOR 3); only the FOR part is optional.
Status generate_overlay(Generator& g, const Rec<Kind::Overlay>& node) {
  write_keyword(g, "OVERLAY");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  write_space(g);
  write_keyword(g, "PLACING");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.replacement));
  write_space(g);
  write_keyword(g, "FROM");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.from));
  if (node.length) {
    write_space(g);
    write_keyword(g, "FOR");
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.length));
  }
  write_char(g, ')');
  return {};
}

Status generate_translate_characters(Generator& g, const Rec<Kind::TranslateCharacters>& node) {
  write_keyword(g, "TRANSLATE");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  write_space(g);
  write_keyword(g, "USING");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.expression));
  if (node.with_error) {
    write_space(g);
    write_keyword(g, "WITH ERROR");
  }
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
