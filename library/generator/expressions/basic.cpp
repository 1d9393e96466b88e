/*
 * Writes the basic expression nodes as SQL text: aliases, stars, tuples, parentheses, member
 * access, named arguments, lambdas, integer division, raw commands and bare words. Text is
 * appended to the Generator's output from left to right, so the order of calls is the order of the
 * SQL. Child expressions mostly go through `generate_guarded`, and a failed Status is passed up at
 * once by TW_CHECK. The feature flags from `g.f()` pick the target's spelling, while `g.pretty()`
 * decides on line breaks. The Generator also carries state from call to call: the indent level,
 * the cached source names and the counter behind invented table names.
 */
#include "generator/expressions/basic.h"

#include <cstdint>
#include <string>

#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/common/binary_func.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/window_functions.h"
#include "generator/core/first_argument.h"
#include "generator/core/measure.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/operators.h"
#include "generator/types/data_types.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/source_names.h"

namespace tarnwick {

namespace {

// Looks at the node's own kind and not at its content, so a Paren counts whatever it holds.
// `generate_alias` uses the answer to leave out AS for targets that never write it before a table
// alias.
bool is_table_like(Kind k) {
  switch (k) {
    case Kind::Select:
    case Kind::Subquery:
    case Kind::JoinedTable:
    case Kind::MatchRecognize:
    case Kind::Unnest:
    case Kind::Paren:
    case Kind::TableFromRows:
    case Kind::JSONTable:
    case Kind::XMLTable:
      return true;
    default:
      return false;
  }
}

void write_identifier_list(Generator& g, const std::vector<ast::Identifier>& ids) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) write(g, ", ");
    generate_identifier(g, ids[i]);
  }
}

// Opening parentheses an EXPLAIN text leaves unclosed, quotes respected.
std::size_t unclosed_parentheses(std::string_view text) {
  // Traced on EXPLAIN (SELECT f(')'): the two opening parentheses raise the count to 2, the quoted
  // one is skipped, and the last one lowers it to 1, which is returned.
  std::size_t open = 0;
  char quote = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (quote) {
      // A backslash hides the next character inside any of the three quote styles, so an escaped
      // quote does not end the quoted part.
      if (c == '\\') {
        ++i;
      } else if (c == quote) {
        // A doubled single quote, as in 'it''s', is one quote inside the literal. Doubled double
        // quotes or backticks need no such case: the first closes and the second reopens at once,
        // which leaves the same state.
        if (quote == '\'' && i + 1 < text.size() && text[i + 1] == '\'') {
          ++i;
        } else {
          quote = 0;
        }
      }
      continue;
    }
    if (c == '\'' || c == '"' || c == '`') {
      quote = c;
    } else if (c == '(') {
      ++open;
    } else if (c == ')' && open > 0) {
      // A closing parenthesis with nothing open is ignored, which keeps the unsigned count from
      // wrapping: the text )( gives 1.
      --open;
    }
  }
  return open;
}

bool starts_with_explain(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
  static constexpr std::string_view kWord = "explain";
  // The index stops at the end of the text at the latest, so the subtraction cannot wrap, and a
  // text shorter than the word gives false before `substr` is compared.
  return text.size() - i >= kWord.size() && word_equal(text.substr(i, kWord.size()), kWord);
}

}  // namespace

// The separator goes before every item but the first, so an empty list writes nothing. The first
// item that fails ends the list.
Status generate_list(Generator& g, const std::vector<Expression>& items, std::string_view separator) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) write(g, separator);
    TW_CHECK(generate_guarded(g, items[i]));
  }
  return {};
}

namespace {

// A name for a FROM item given only a column list (_t, _t_2, ...) that no
// table, alias or qualifier of the statement has: one it has would read
// that other source's rows, or clash with it.
std::string unused_table_name(Generator& g) {
  // The names are collected on first use and kept on the Generator, so later calls do not walk the
  // statement again. Without a statement the list is empty and the first candidate is accepted.
  if (!g.statement_names) {
    g.statement_names = g.statement ? source_names_in(*g.statement) : std::vector<std::string>{};
  }
  for (;;) {
    // The counter also moves on for rejected candidates and is never reset here, so two column
    // lists do not get the same name. If the statement already uses _t, the first call returns
    // _t_2 and the next one starts at _t_3.
    const std::uint32_t n = ++g.named_column_lists;
    std::string name = n == 1 ? std::string("_t") : "_t_" + std::to_string(n);
    if (!source_name_taken(*g.statement_names, name)) return name;
  }
}

}  // namespace

Status generate_alias(Generator& g, const Rec<Kind::Alias>& a) {
  // A plain column is written here directly, with its qualifier and name both as object
  // identifiers, instead of through the guarded path that other expressions take.
  if (const auto* column = a.this_.get_if<Kind::Column>()) {
    if (column->table) {
      generate_object_identifier(g, *column->table);
      write_char(g, '.');
    }
    generate_object_identifier(g, column->name);
  } else {
    TW_CHECK(generate_guarded(g, a.this_));
  }
  // Comments found before the alias stay there only if others follow the alias. If they are the
  // only ones, the last step of this method writes them after the alias, so neither set is lost or
  // written twice.
  if (!a.pre_alias_comments.empty() && !a.trailing_comments.empty()) {
    write_trailing_comments(g, a.pre_alias_comments);
  }
  write_space(g);
  // The space before this test is written in every case, so the alias stays apart from the
  // expression even when the keyword is left out.
  if (!(g.f().table_alias_never_as && is_table_like(a.this_.kind()))) {
    if (g.f().alias_keyword_as_written && a.alias_keyword) {
      TW_CHECK(write_sql_fragment(g, *a.alias_keyword));
    } else {
      write_keyword(g, "AS");
    }
    write_space(g);
  }
  // An alias that is only a column list gets an invented name where the target needs one: (a, b)
  // becomes _t(a, b). Otherwise the list follows the space with no name before it.
  if (!a.column_aliases.empty() && g.f().alias_column_lists) {
    if (!a.alias.name.empty()) {
      generate_alias_name(g, a.alias);
    } else if (g.f().column_alias_list_named) {
      write(g, unused_table_name(g));
    }
    write_char(g, '(');
    for (std::size_t i = 0; i < a.column_aliases.size(); ++i) {
      if (i) write(g, ", ");
      generate_alias_name(g, a.column_aliases[i]);
    }
    write_char(g, ')');
  } else {
    // The names a column alias list gives are what the query reads: without
    // them it reads other columns, or none.
    if (!a.column_aliases.empty()) TW_CHECK(refuse(g, "column alias lists of a table function"));
    // Reached with a dropped column list only when `refuse` reported the loss without failing;
    // then the table alias alone is written.
    generate_alias_name(g, a.alias);
  }
  if (!a.trailing_comments.empty()) {
    write_trailing_comments(g, a.trailing_comments);
  } else {
    write_trailing_comments(g, a.pre_alias_comments);
  }
  return {};
}

Status generate_star(Generator& g, const Rec<Kind::Star>& star) {
  if (star.table) {
    generate_identifier(g, *star.table);
    write_char(g, '.');
  }
  write_char(g, '*');
  // A list that is present but empty counts as absent, here and for the two lists below, so no
  // empty pair of parentheses is written. The order is fixed: EXCEPT, then REPLACE, then RENAME.
  if (star.except && !star.except->empty()) {
    // Without the names of the source's columns the list cannot be spelled
    // out: the construct is written as it stands, reported (so are REPLACE
    // and RENAME below).
    if (g.f().star_except_refused) TW_CHECK(refuse(g, "SELECT * EXCEPT / EXCLUDE (column list)"));
    write_space(g);
    const bool exclude = g.f().star_except_as_exclude;
    write_keyword(g, exclude ? "EXCLUDE" : "EXCEPT");
    write(g, " (");
    write_identifier_list(g, *star.except);
    write_char(g, ')');
  }
  if (star.replace && !star.replace->empty()) {
    if (g.f().star_replace_refused) TW_CHECK(refuse(g, "SELECT * REPLACE (expression AS column)"));
    write_space(g);
    write_keyword(g, "REPLACE");
    write(g, " (");
    for (std::size_t i = 0; i < star.replace->size(); ++i) {
      if (i) write(g, ", ");
      const auto& item = (*star.replace)[i];
      TW_CHECK(generate_guarded(g, item.this_));
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      generate_identifier(g, item.alias);
    }
    write_char(g, ')');
  }
  if (star.rename && !star.rename->empty()) {
    if (g.f().star_rename_refused) TW_CHECK(refuse(g, "SELECT * RENAME (column AS name)"));
    write_space(g);
    write_keyword(g, "RENAME");
    write(g, " (");
    for (std::size_t i = 0; i < star.rename->size(); ++i) {
      if (i) write(g, ", ");
      generate_identifier(g, std::get<0>((*star.rename)[i]));
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      generate_identifier(g, std::get<1>((*star.rename)[i]));
    }
    write_char(g, ')');
  }
  write_trailing_comments(g, star.trailing_comments);
  return {};
}

Status generate_tuple(Generator& g, const Rec<Kind::Tuple>& tuple) {
  const auto& items = tuple.expressions;
  // A pair whose second item is a table alias is not a row value: it is written as item AS alias,
  // without parentheses.
  if (items.size() == 2 && items[1].is(Kind::TableAlias)) {
    TW_CHECK(generate_guarded(g, items[0]));
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    return generate_guarded(g, items[1]);
  }
  if (g.pretty() && items.size() > 1) {
    TW_TRY(const bool broken, items_exceed_width(g, items, g.s().max_text_width));
    if (broken) {
      write_char(g, '(');
      write_newline(g);
      // The items sit one level deeper than the parentheses. The level is lowered again before the
      // closing parenthesis is indented, which lines it up with the enclosing level.
      ++g.indent_level;
      for (std::size_t i = 0; i < items.size(); ++i) {
        if (i) {
          write_char(g, ',');
          write_newline(g);
        }
        write_indent(g);
        TW_CHECK(generate_guarded(g, items[i]));
      }
      write_newline(g);
      --g.indent_level;
      write_indent(g);
      write_char(g, ')');
      return {};
    }
  }
  write_char(g, '(');
  TW_CHECK(generate_list(g, items));
  write_char(g, ')');
  return {};
}

Status generate_paren(Generator& g, const Rec<Kind::Paren>& paren) {
  // For a joined table this method adds no parentheses or line breaks of its own and leaves the
  // whole text to that node's writer.
  if (paren.this_.is(Kind::JoinedTable)) {
    TW_CHECK(generate_guarded(g, paren.this_));
  } else {
    write_char(g, '(');
    if (g.pretty()) {
      write_newline(g);
      ++g.indent_level;
      write_indent(g);
    }
    {
      // What the parentheses hold is written first where they are.
      const FirstArgumentMark leading(g, paren.this_.payload(), opens_call_arguments(g, &paren));
      // The mark covers only what is inside the parentheses: its block ends before the closing
      // parenthesis is written.
      TW_CHECK(generate_guarded(g, paren.this_));
    }
    if (g.pretty()) {
      write_newline(g);
      --g.indent_level;
      write_indent(g);
    }
    write_char(g, ')');
  }
  write_trailing_comments(g, paren.trailing_comments);
  return {};
}

Status generate_dot(Generator& g, const Rec<Kind::Dot>& dot) {
  TW_CHECK(generate_guarded(g, dot.this_));
  // Only a cast directly to the left counts. In a chain of two fields the outer Dot has a Dot on
  // its left, so the result is CAST(x AS T):a.b, with one colon.
  const bool cast = dot.this_.is(Kind::Cast) || dot.this_.is(Kind::TryCast) || dot.this_.is(Kind::SafeCast);
  write_char(g, cast && g.f().colon_after_cast_member ? ':' : '.');
  generate_identifier(g, dot.field);
  return {};
}

Status generate_named_argument(Generator& g, const Rec<Kind::NamedArgument>& arg) {
  generate_identifier(g, arg.name);
  switch (arg.separator) {
    case ast::NamedArgSeparator::DArrow:
      write(g, " => ");
      break;
    case ast::NamedArgSeparator::ColonEq:
      write(g, " := ");
      break;
    case ast::NamedArgSeparator::Eq:
      write(g, " = ");
      break;
  }
  return generate_guarded(g, arg.value_);
}

// The parameters of an arrow lambda, each followed by its type when one was
// given (x INT -> ...).
Status write_lambda_parameters(Generator& g, const Rec<Kind::Lambda>& lambda) {
  const auto& params = lambda.parameters;
  for (std::size_t i = 0; i < params.size(); ++i) {
    if (i) write(g, ", ");
    generate_identifier(g, params[i]);
    // The list of types may be shorter than the list of parameters or hold empty entries, so the
    // index is checked before the entry is read.
    if (i < lambda.parameter_types.size() && lambda.parameter_types[i]) {
      write_space(g);
      TW_CHECK(generate_data_type(g, *lambda.parameter_types[i]));
    }
  }
  return {};
}

bool has_parameter_types(const Rec<Kind::Lambda>& lambda) {
  for (const auto& type : lambda.parameter_types) {
    if (type) return true;
  }
  return false;
}

Status generate_lambda(Generator& g, const Rec<Kind::Lambda>& lambda) {
  const auto& params = lambda.parameters;
  // Three shapes are possible: LAMBDA x : body, x -> body for exactly one parameter, and (x, y) ->
  // body for any other number, including () -> body for none. The colon form has no place for
  // types, so they are reported and left out.
  if (lambda.colon) {
    if (has_parameter_types(lambda))
      TW_CHECK(report_unsupported_inline(g, "Typed parameters of a LAMBDA x : body lambda"));
    write_keyword(g, "LAMBDA");
    write_space(g);
    write_identifier_list(g, params);
    write(g, " : ");
  } else if (params.size() == 1) {
    TW_CHECK(write_lambda_parameters(g, lambda));
    write(g, " -> ");
  } else {
    write_char(g, '(');
    TW_CHECK(write_lambda_parameters(g, lambda));
    write(g, ") -> ");
  }
  // The inner lambda's head is written here so that even a single parameter gets parentheses: x ->
  // (y) -> x + y. An inner colon lambda keeps its own form through the recursive call.
  if (const auto* inner = lambda.body.get_if<Kind::Lambda>(); inner && g.f().nested_lambda_parenthesized) {
    if (inner->colon) return generate_lambda(g, *inner);
    write_char(g, '(');
    TW_CHECK(write_lambda_parameters(g, *inner));
    write(g, ") -> ");
    return generate_guarded(g, inner->body);
  }
  return generate_guarded(g, lambda.body);
}

Status generate_rank_call(Generator& g, std::string_view name, const std::vector<Expression>& args,
                          const std::optional<std::vector<ast::Ordered>>& order_by) {
  write_keyword(g, name);
  write_char(g, '(');
  // Arguments take precedence: `order_by` is looked at only when there are none. With neither, the
  // result is the name and an empty pair of parentheses.
  if (!args.empty()) {
    TW_CHECK(generate_argument_list(g, args));
  } else if (order_by) {
    write_keyword(g, " ORDER BY ");
    // Ordering items are written by the query emitters.
    if (!order_by->empty()) return not_implemented_error(Kind::Ordered);
  }
  write_char(g, ')');
  return {};
}

Status generate_dense_rank(Generator& g, const Rec<Kind::DenseRank>& rank) {
  write_keyword(g, "DENSE_RANK");
  write_char(g, '(');
  TW_CHECK(generate_argument_list(g, rank.args));
  write_char(g, ')');
  return {};
}

Status generate_keyword_call(Generator& g, std::string_view name, const Expression& a, const Expression* b) {
  write_keyword(g, name);
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, a));
  // A null `b` gives a call with one argument.
  if (b) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *b));
  }
  write_char(g, ')');
  return {};
}

// (a - MOD(a, b)) / b, or (a - a % b) / b: the dividend less its remainder
// is a multiple of the divisor, so the division is exact and its quotient the
// truncated one, whatever scale or rounding the target's division has.
namespace {

Status generate_int_div_of_multiple(Generator& g, const Rec<Kind::IntDiv>& div) {
  write_char(g, '(');
  // With 7 and 2 this is (7 - 1) / 2 = 3; with -7 and 2 the remainder is -1, so (-7 + 1) / 2 = -3,
  // cut toward zero. Both operands appear twice in the text. Each is bracketed for the operator
  // beside it: a + b can stand bare before the minus but needs parentheses before the percent
  // sign.
  TW_CHECK(generate_precedence_operand(g, Kind::Sub, div.this_, false));
  write(g, " - ");
  if (g.f().int_div_form == IntDivForm::MultipleOfModCall) {
    TW_CHECK(generate_keyword_call(g, "MOD", div.this_, &div.expression));
  } else {
    TW_CHECK(generate_precedence_operand(g, Kind::Mod, div.this_, false));
    write(g, " % ");
    TW_CHECK(generate_precedence_operand(g, Kind::Mod, div.expression, true));
  }
  write(g, ") / ");
  return generate_precedence_operand(g, Kind::Div, div.expression, true);
}

}  // namespace

Status generate_int_div(Generator& g, const Rec<Kind::IntDiv>& div) {
  switch (g.f().int_div_form) {
    case IntDivForm::IntDivCall:
      write(g, "intDiv(");
      TW_CHECK(generate_first_argument(g, div.this_));
      write(g, ", ");
      TW_CHECK(generate_guarded(g, div.expression));
      write_char(g, ')');
      return {};
    case IntDivForm::DivKeyword: {
      {
        // The block ends the mark before DIV is written, so it covers the left operand alone.
        const FirstArgumentMark leading(g, div.this_.payload(), opens_call_arguments(g, &div));
        TW_CHECK(generate_precedence_operand(g, Kind::Div, div.this_, false));
      }
      write_space(g);
      write_keyword(g, "DIV");
      write_space(g);
      return generate_precedence_operand(g, Kind::Div, div.expression, true);
    }
    case IntDivForm::DoubleSlash:
      TW_CHECK(generate_precedence_operand(g, Kind::Div, div.this_, false));
      write(g, " // ");
      return generate_precedence_operand(g, Kind::Div, div.expression, true);
    case IntDivForm::CastDivision:
      write_keyword(g, "CAST");
      write_char(g, '(');
      TW_CHECK(generate_precedence_operand(g, Kind::Div, div.this_, false));
      write(g, " / ");
      TW_CHECK(generate_precedence_operand(g, Kind::Div, div.expression, true));
      write(g, " AS INTEGER)");
      return {};
    case IntDivForm::MultipleOfModCall:
    case IntDivForm::MultipleOfModOperator:
      return generate_int_div_of_multiple(g, div);
    // Leaves the switch for the plain DIV(a, b) call below it.
    case IntDivForm::DivCall:
      break;
  }
  return generate_keyword_call(g, "DIV", div.this_, &div.expression);
}

Status generate_command(Generator& g, const Rec<Kind::Command>& command) {
  write(g, command.this_);
  // Command text is otherwise written unchanged. For EXPLAIN, each parenthesis still open gets its
  // closing one at the end, and a balanced text gets none.
  if (g.f().close_explain_parentheses && starts_with_explain(command.this_)) {
    for (std::size_t n = unclosed_parentheses(command.this_); n > 0; --n) write_char(g, ')');
  }
  return {};
}

Status generate_var(Generator& g, const Rec<Kind::Var>& var) {
  const std::string_view text = var.this_;
  // A word such as 0xZZ starts like a hex number but is not one, so it is written as a quoted
  // name. 0x1F passes the loop and is written as it stands, as is a bare 0x, which is too short
  // for the test.
  if (g.f().quote_hex_like_names && text.size() >= 3 && text[0] == '0' &&
      (text[1] == 'x' || text[1] == 'X')) {
    for (char c : text.substr(2)) {
      if (!is_hex_digit(c)) {
        generate_name(g, text, true);
        return {};
      }
    }
  }
  return write_sql_fragment(g, text);
}

}  // namespace tarnwick
