// Method calls, OPERATOR(...) forms, pipe steps, comment nodes and tags.
#include <string>
#include <string_view>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/writers.h"

namespace tarnwick {

TW_WRITER(MethodCall) {
  TW_CHECK(generate_guarded(g, n.this_));
  write_char(g, '.');
  // A bare method name is written as it stands only when it is one SQL
  // word; any other name, and a quoted one, is one name quoted by the
  // target's rules (a double quote is a string in some of them).
  const std::string_view name = n.method.name;
  if (!n.method.quoted && is_plain_word(name) &&
      !(g.f().reserved_method_names_quoted && is_reserved_word(g, name))) {
    write(g, name);
  } else {
    generate_name(g, name, true);
  }
  write_char(g, '(');
  TW_CHECK(generate_argument_list(g, n.args));
  write_char(g, ')');
  return {};
}

TW_WRITER(Operator) {
  TW_CHECK(generate_guarded(g, n.this_));
  write_space(g);
  if (n.operator_) {
    write_keyword(g, "OPERATOR");
    write_char(g, '(');
    TW_CHECK(generate_first_argument(g, *n.operator_));
    write_char(g, ')');
  }
  write_trailing_comments(g, n.comments);
  write_space(g);
  return generate_guarded(g, n.expression);
}

TW_WRITER(PipeOperator) {
  TW_CHECK(generate_guarded(g, n.this_));
  write(g, " |> ");
  return generate_guarded(g, n.expression);
}

TW_WRITER(SqlComment) {
  // A line comment ends at the line break written after it; text with a
  // line break of its own, like any block comment, goes between /* and */
  // with every "*/" and "/*" in it defused, so that it cannot end early
  // and turn the rest of its text into SQL.
  const bool multiline = n.text.find_first_of("\r\n") != std::string::npos;
  if (!n.is_block && !multiline) {
    // MySQL reads "--" as a comment only before a blank.
    write(g, "--");
    if (!n.text.empty() && n.text.front() != ' ' && n.text.front() != '\t') write_space(g);
    write(g, n.text);
    write_newline(g);
    return {};
  }
  const std::string safe = comment_safe_text(n.text);
  write(g, "/*");
  // A text that begins with "!", "M!" or "T!" would make an executable
  // comment (MySQL, MariaDB, TiDB run its body) and one with "+" a hint;
  // a space keeps it a comment.
  const std::string_view head = std::string_view(safe).substr(0, 2);
  if (!safe.empty() &&
      (safe.front() == '*' || safe.front() == '!' || safe.front() == '+' || head == "M!" || head == "T!")) {
    write_space(g);
  }
  write(g, safe);
  if (!safe.empty() && safe.back() == '/') write_space(g);
  write(g, "*/");
  return {};
}

TW_WRITER(Tag) {
  if (n.prefix) TW_CHECK(generate_guarded(g, *n.prefix));
  if (n.this_) TW_CHECK(generate_guarded(g, *n.this_));
  if (n.postfix) TW_CHECK(generate_guarded(g, *n.postfix));
  return {};
}

TW_WRITER(Tags) {
  write_keyword(g, "TAG");
  write(g, " (");
  TW_CHECK(generate_list(g, n.expressions));
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
