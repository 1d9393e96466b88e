// The position of a substring, in the six spellings of the targets.
#include <string>

#include "expressions/nodes/text_functions.h"
#include "generator/core/builtin_calls.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/functions/typed_functions.h"

namespace tarnwick {

namespace {

Status write_optional_argument(Generator& g, const std::optional<Expression>& e) {
  if (!e) return {};
  write(g, ", ");
  return generate_guarded(g, *e);
}

// A start position or occurrence that the target's spelling has no place
// for would change which match is found: it is refused, not dropped.
Status refuse_unwritable(Generator& g, std::string_view spelling, const char* field) {
  std::string feature(spelling);
  feature += " with ";
  feature += field;
  return unsupported_for_dialect_error(g, std::move(feature));
}

}  // namespace

Status generate_str_position(Generator& g, const Rec<Kind::StrPosition>& node) {
  const StrPositionForm form = g.f().typed.str_position;
  switch (form) {
    case StrPositionForm::Locate:
    case StrPositionForm::Charindex: {
      const std::string_view name = form == StrPositionForm::Locate ? "LOCATE" : "CHARINDEX";
      if (node.occurrence) return refuse_unwritable(g, name, "an occurrence");
      write_keyword(g, name);
      write_char(g, '(');
      // The substring is written first, where there is one.
      if (node.substr) {
        TW_CHECK(generate_first_argument(g, *node.substr));
        write(g, ", ");
      }
      TW_CHECK(node.substr ? generate_guarded(g, node.this_) : generate_first_argument(g, node.this_));
      TW_CHECK(write_optional_argument(g, node.position));
      write_char(g, ')');
      return {};
    }
    case StrPositionForm::PositionIn:
      if (node.position) return refuse_unwritable(g, "POSITION", "a start position");
      if (node.occurrence) return refuse_unwritable(g, "POSITION", "an occurrence");
      write_keyword(g, "POSITION");
      write_char(g, '(');
      // The substring is written first, where there is one.
      if (node.substr) {
        TW_CHECK(generate_first_argument(g, *node.substr));
        write(g, " IN ");
      }
      TW_CHECK(node.substr ? generate_guarded(g, node.this_) : generate_first_argument(g, node.this_));
      write_char(g, ')');
      return {};
    case StrPositionForm::Instr:
    case StrPositionForm::PositionCall:
    case StrPositionForm::Strpos:
      break;
  }
  const std::string_view name = form == StrPositionForm::Instr          ? "INSTR"
                                : form == StrPositionForm::PositionCall ? "POSITION"
                                                                        : "STRPOS";
  TW_CHECK(check_typed_call(g, name));
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  TW_CHECK(write_optional_argument(g, node.substr));
  if (form == StrPositionForm::Instr && node.occurrence && !node.position) {
    write(g, ", 1");
  } else {
    TW_CHECK(write_optional_argument(g, node.position));
  }
  TW_CHECK(write_optional_argument(g, node.occurrence));
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
