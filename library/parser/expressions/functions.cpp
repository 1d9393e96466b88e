// What follows or surrounds a primary, as the expression grammar reaches it:
// parenthesised expressions, subqueries and tuples, the postfix forms of a
// primary, star modifiers, the items of a typed STRUCT constructor and the
// SAP HANA regular-expression predicates (their readers live in
// postfix*.cpp and parser/functions/). Names and function calls are read in
// parser/functions/.
#include "expressions/nodes/shared_records.h"
#include "parser/ddl/create_table.h"
#include "parser/expressions/internal.h"
#include "parser/expressions/postfix.h"
#include "parser/functions/hana.h"

namespace tarnwick {

using namespace parser_detail;

Result<Expression> parse_parenthesized(Parser& p, std::vector<std::string> comments) {
  return parse_parenthesized_expression(p, std::move(comments));
}

// The postfix readers live in postfix*.cpp.
Result<Expression> parse_postfix_operators(Parser& p, Expression operand) {
  return parse_unary_postfix(p, std::move(operand));
}

Result<Expression> parse_json_extract_operators(Parser& p, Expression node) {
  if (!may_start_primary_postfix(p.peek_type())) return node;
  return parse_primary_postfix(p, std::move(node));
}

Result<Expression> parse_star_modifiers(Parser& p, std::optional<ast::Identifier> qualifier) {
  return parse_star_with_modifiers(p, std::move(qualifier), std::nullopt, {});
}

Result<std::vector<std::tuple<std::optional<std::string>, Expression>>> parse_struct_constructor_fields(
    Parser& p) {
  std::vector<std::tuple<std::optional<std::string>, Expression>> fields;
  for (;;) {
    TW_TRY(Expression value, parse_expression_stacked(p));
    std::optional<std::string> name;
    if (p.match(TT::As)) {
      TW_TRY(name, expect_identifier_name(p));
    }
    fields.emplace_back(std::move(name), std::move(value));
    if (!p.match(TT::Comma)) break;
  }
  return fields;
}

Result<Expression> parse_hana_regex_function(Parser& p, std::string_view word, Expression subject) {
  return parse_hana_regexpr(p, word, std::move(subject));
}

}  // namespace tarnwick
