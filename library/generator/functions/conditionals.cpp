#include "generator/functions/conditionals.h"

#include <string>
#include <string_view>

#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "generator/core/first_argument.h"
#include "generator/core/measure.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/functions/generic_forms.h"

namespace tarnwick {

namespace {

void write_line_break(Generator& g) {
  write_newline(g);
  write_indent(g);
}

// Adds `prefix` and the one-line width of `e` to `total`, measuring only
// while the total is within `width`.
Status add_piece(const Generator& g, std::size_t prefix, const Expression& e, std::size_t width,
                 std::size_t& total) {
  total += prefix;
  if (total > width) return {};
  TW_TRY(const std::size_t piece, one_line_width(g, e, width - total));
  total += piece;
  return {};
}

// Whether a pretty CASE is broken over lines: the one-line pieces ("CASE x",
// "WHEN c", "THEN r", "ELSE e", "END") add up to more than the line width.
// The blanks between the pieces are not counted. The pieces are measured
// only up to the width, so a CASE nested in a CASE is not written out whole
// on every level.
Result<bool> case_exceeds_width(const Generator& g, const Rec<Kind::Case>& node) {
  const std::size_t width = g.s().max_text_width;
  std::size_t total = 4 + 3;  // CASE, END
  if (node.operand) TW_CHECK(add_piece(g, 1, *node.operand, width, total));
  for (const auto& [condition, result] : node.whens) {
    TW_CHECK(add_piece(g, 5, condition, width, total));
    TW_CHECK(add_piece(g, 5, result, width, total));
    if (total > width) return true;
  }
  if (node.else_) TW_CHECK(add_piece(g, 5, *node.else_, width, total));
  return total > width;
}

Status write_call(Generator& g, std::string_view name, std::initializer_list<const Expression*> args) {
  write_keyword(g, name);
  write_char(g, '(');
  bool first = true;
  for (const Expression* arg : args) {
    if (!first) write(g, ", ");
    first = false;
    TW_CHECK(generate_guarded(g, *arg));
  }
  write_char(g, ')');
  return {};
}

// THEN a [ELSE b] and the closing word of the CASE and IF statement forms.
Status write_then_else(Generator& g, const Rec<Kind::IfFunc>& node, std::string_view end) {
  write_space(g);
  write_keyword(g, "THEN");
  write_space(g);
  TW_CHECK(generate_guarded(g, node.true_value));
  if (node.false_value) {
    write_space(g);
    write_keyword(g, "ELSE");
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.false_value));
  }
  write_space(g);
  write_keyword(g, end);
  return {};
}

}  // namespace

Status generate_case(Generator& g, const Rec<Kind::Case>& node) {
  bool broken = false;
  if (g.pretty()) {
    TW_TRY(broken, case_exceeds_width(g, node));
  }
  write_keyword(g, "CASE");
  if (node.operand) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.operand));
  }
  if (broken) {
    ++g.indent_level;
    for (const auto& [condition, result] : node.whens) {
      write_line_break(g);
      write_keyword(g, "WHEN ");
      TW_CHECK(generate_guarded(g, condition));
      write_line_break(g);
      write_keyword(g, "THEN ");
      TW_CHECK(generate_guarded(g, result));
    }
    if (node.else_) {
      write_line_break(g);
      write_keyword(g, "ELSE ");
      TW_CHECK(generate_guarded(g, *node.else_));
    }
    --g.indent_level;
    write_line_break(g);
    write_keyword(g, "END");
  } else {
    for (const auto& [condition, result] : node.whens) {
      write_keyword(g, " WHEN ");
      TW_CHECK(generate_guarded(g, condition));
      write_keyword(g, " THEN ");
      TW_CHECK(generate_guarded(g, result));
    }
    if (node.else_) {
      write_keyword(g, " ELSE ");
      TW_CHECK(generate_guarded(g, *node.else_));
    }
    write_keyword(g, " END");
  }
  write_trailing_comments(g, node.comments);
  return {};
}

Status generate_if_func(Generator& g, const Rec<Kind::IfFunc>& node) {
  const GeneratorFeatures& f = g.f();
  switch (f.if_form) {
    case IfForm::CaseEmulation:
      write_keyword(g, "CASE WHEN");
      write_space(g);
      TW_CHECK(generate_guarded(g, node.condition));
      return write_then_else(g, node, "END");
    case IfForm::IfStatement:
      write_keyword(g, "IF");
      write_space(g);
      TW_CHECK(generate_guarded(g, node.condition));
      return write_then_else(g, node, "ENDIF");
    case IfForm::Call:
      break;
  }
  // The call's name is written as chosen, whatever the keyword case: the
  // row's spelling as it stands, a name held as text as a name.
  if (f.if_keeps_original_name && node.original_name) {
    TW_CHECK(write_call_name(g, *node.original_name));
  } else {
    write(g, f.if_name);
  }
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.condition));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, node.true_value));
  if (node.false_value) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *node.false_value));
  }
  write_char(g, ')');
  return {};
}

Status generate_nvl(Generator& g, const Rec<Kind::Nvl>& node) {
  const std::string_view name = node.original_name ? std::string_view(*node.original_name) : g.f().nvl_name;
  return generate_binary_function(g, name, node.this_, node.expression);
}

Status generate_nvl2(Generator& g, const Rec<Kind::Nvl2>& node) {
  return write_call(g, "NVL2", {&node.this_, &node.true_value, &node.false_value});
}

Status generate_nullif(Generator& g, const Rec<Kind::Nullif>& node) {
  return generate_binary_function(g, "NULLIF", node.this_, node.expression);
}

Status generate_decode(Generator& g, const Rec<Kind::Decode>& node) {
  write_keyword(g, "DECODE");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  for (const auto& [search, result] : node.search_results) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, search));
    write(g, ", ");
    TW_CHECK(generate_guarded(g, result));
  }
  if (node.default_) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *node.default_));
  }
  write_char(g, ')');
  return {};
}

Status generate_decode_case(Generator& g, const Rec<Kind::DecodeCase>& node) {
  write_keyword(g, "DECODE");
  write_char(g, '(');
  for (std::size_t i = 0; i < node.expressions.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(generate_guarded(g, node.expressions[i]));
  }
  write_char(g, ')');
  return {};
}

Status generate_equal_null(Generator& g, const Rec<Kind::EqualNull>& node) {
  return generate_binary_function(g, "EQUAL_NULL", node.this_, node.expression);
}

}  // namespace tarnwick
