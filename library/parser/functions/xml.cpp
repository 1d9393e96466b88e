// The SQL/XML calls with an argument syntax of their own: XMLTABLE (also a
// table factor in FROM), XMLELEMENT, XMLATTRIBUTES and XMLCOMMENT.
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/xml_functions.h"
#include "parser/ddl/create_table.h"
#include "parser/functions/internal.h"

namespace tarnwick {

using namespace parser_detail;

namespace {

using R = std::optional<Expression>;

// Moves the identifier out of the expression; an absent expression or one of another kind gives an
// empty result.
std::optional<ast::Identifier> take_identifier(std::optional<Expression> e) {
  if (!e) return std::nullopt;
  if (auto* id = e->get_if<Kind::Identifier>()) return std::move(*id);
  return std::nullopt;
}

// 'uri' [AS | ALIAS] prefix, or [AS | ALIAS] (names): the namespace item
// with its alias; the literal unchanged when no name follows.
Result<Expression> parse_namespace_alias(Parser& p, Expression item) {
  std::optional<std::string> keyword;
  if (p.check(TT::As) || p.check_text("ALIAS")) {
    TW_TRY(const Token* t, p.advance());
    // The keyword is kept as written, so AS and ALIAS remain distinguishable in alias_keyword.
    keyword = std::string(t->text());
    // A parenthesised list gives the item several names: 'uri' AS (a, b) fills column_aliases with
    // a and b. An empty list makes no node here and control goes on to the single-name attempt
    // below.
    if (p.match(TT::LParen)) {
      std::vector<ast::Identifier> names;
      for (;;) {
        TW_TRY(auto name, parse_identifier_opt(p));
        if (!name) break;
        if (auto id = take_identifier(std::move(name))) names.push_back(std::move(*id));
        if (!p.match(TT::Comma)) break;
      }
      p.match(TT::RParen);
      if (!names.empty()) {
        ast::Alias a;
        a.this_ = std::move(item);
        a.column_aliases = std::move(names);
        a.alias_explicit_as = true;
        a.alias_keyword = std::move(keyword);
        return Expression::make<Kind::Alias>(std::move(a));
      }
    }
  }
  // Also reached without a keyword, so 'uri' ns is accepted; alias_explicit_as then records that
  // no AS or ALIAS was written.
  TW_TRY(auto name, parse_identifier_opt(p));
  if (auto id = take_identifier(std::move(name))) {
    ast::Alias a;
    a.this_ = std::move(item);
    a.alias = std::move(*id);
    // has_value must be read before keyword is moved into the next field.
    a.alias_explicit_as = keyword.has_value();
    a.alias_keyword = std::move(keyword);
    return Expression::make<Kind::Alias>(std::move(a));
  }
  return item;
}

// The items of XMLNAMESPACES( ... ), cursor after the "("; none when there
// are none. The closing parenthesis is left to the caller.
Result<R> parse_xml_namespaces(Parser& p) {
  std::vector<Expression> items;
  for (;;) {
    if (p.match(TT::Default)) {
      if (auto uri = parse_string_literal_opt(p)) items.push_back(std::move(*uri));
    } else if (auto uri = parse_string_literal_opt(p)) {
      TW_TRY(Expression item, parse_namespace_alias(p, std::move(*uri)));
      items.push_back(std::move(item));
    }
    if (!p.match(TT::Comma)) break;
  }
  if (items.empty()) return R();
  ast::Tuple t;
  t.expressions = std::move(items);
  return R(Expression::make<Kind::Tuple>(std::move(t)));
}

// XMLELEMENT's arguments, cursor after "("; none when no element name
// starts here. The closing parenthesis is left to the caller.
Result<R> parse_xmlelement_args(Parser& p) {
  // EVALNAME takes its name from an expression and sets a flag on the node; otherwise the name is
  // an identifier and the word NAME before it is optional.
  ast::XMLElement element;
  std::optional<Expression> name;
  if (p.match_text("EVALNAME")) {
    TW_TRY(name, parse_comparison_operand(p));
    element.evalname = boolean_node(true);
  } else {
    p.match_text("NAME");
    TW_TRY(name, parse_identifier_opt(p));
  }
  if (p.match(TT::Comma)) {
    TW_TRY(element.expressions, parse_argument_list(p, 0));
  }
  if (!name) return R();
  element.this_ = std::move(*name);
  return R(Expression::make<Kind::XMLElement>(std::move(element)));
}

Result<Expression> parse_xmltable(Parser& p) {
  // The body reader reports a missing row expression as an empty result, not an error. Inside a
  // call there is no other way to read the text, so it becomes an error here.
  TW_TRY(R table, parse_xmltable_body(p));
  if (!table) return p.error_at_current("Failed to parse XMLTABLE");
  TW_CHECK(expect_rparen(p));
  return std::move(*table);
}

Result<Expression> parse_xmlelement(Parser& p, const CallName& name) {
  TW_TRY(R element, parse_xmlelement_args(p));
  TW_CHECK(expect_rparen(p));
  if (!element) return make_named_function(name.written, {});
  return std::move(*element);
}

Result<Expression> parse_xmlattributes(Parser& p) {
  std::vector<Expression> items;
  if (!p.check(TT::RParen)) {
    for (;;) {
      TW_TRY(Expression item, read_expression(p));
      // AS commits to an alias, so a name must follow it. XMLATTRIBUTES(a AS x, b) gives an Alias
      // node for the first item and the bare expression for the second.
      if (p.match(TT::As)) {
        TW_TRY(ast::Identifier alias, expect_identifier(p));
        ast::Alias a;
        a.this_ = std::move(item);
        a.alias = std::move(alias);
        item = Expression::make<Kind::Alias>(std::move(a));
      }
      items.push_back(std::move(item));
      if (!p.match(TT::Comma)) break;
    }
  }
  TW_CHECK(expect_rparen(p));
  // The call is given this fixed upper-case name, whatever spelling was used.
  return make_named_function("XMLATTRIBUTES", std::move(items));
}

Result<Expression> parse_xmlcomment(Parser& p) {
  std::vector<Expression> items;
  if (!p.check(TT::RParen)) {
    TW_TRY(items, parse_argument_list(p, 0));
  }
  TW_CHECK(expect_rparen(p));
  return make_named_function("XMLCOMMENT", std::move(items));
}

}  // namespace

// Expects the cursor after the opening parenthesis and leaves the closing one to the caller. An
// empty result means no string literal stood where the row expression belongs; tokens read before
// that point are not given back.
Result<std::optional<Expression>> parse_xmltable_body(Parser& p) {
  ast::XMLTable table;
  // The name counts only with "(" behind it, and both tokens are then skipped together because
  // parse_xml_namespaces starts after the parenthesis.
  if (p.check_text("XMLNAMESPACES") && p.check_next(TT::LParen)) {
    p.position += 2;
    TW_TRY(table.namespaces, parse_xml_namespaces(p));
    // The parenthesis and comma are passed only as a pair. If the comma is missing the cursor
    // stays on ")", no row literal is found below, and the result is empty.
    if (p.check(TT::RParen) && p.check_next(TT::Comma)) p.position += 2;
  }
  auto row = parse_string_literal_opt(p);
  if (!row) return R();
  table.this_ = std::move(*row);
  if (p.match_text("PASSING")) {
    p.match_text_seq({"BY", "VALUE"});
    std::vector<Expression> passing;
    for (;;) {
      // The end of the list is tested before each item, so a trailing comma ahead of RETURNING,
      // COLUMNS or ")" simply ends it, and those words are not read as expressions.
      if (p.check_text("RETURNING") || p.check_text("COLUMNS") || p.check(TT::RParen)) break;
      TW_TRY(R item, parse_ternary(p));
      if (!item) break;
      passing.push_back(std::move(*item));
      if (!p.match(TT::Comma)) break;
    }
    // Without items passing stays unset instead of holding an empty tuple.
    if (!passing.empty()) {
      ast::Tuple t;
      t.expressions = std::move(passing);
      table.passing = Expression::make<Kind::Tuple>(std::move(t));
    }
  }
  if (p.match_text_seq({"RETURNING", "SEQUENCE", "BY", "REF"})) {
    table.by_ref = boolean_node(true);
  }
  if (p.match_text("COLUMNS")) {
    for (;;) {
      // Takes the separator left by the previous round along with any repeated commas, so empty
      // places between column definitions are skipped. The test after it lets a trailing comma end
      // the list.
      while (p.match(TT::Comma)) {
      }
      if (p.check(TT::RParen)) break;
      TW_TRY(R column, parse_schema_column_def(p));
      if (!column) break;
      table.columns.push_back(std::move(*column));
      if (!p.check(TT::Comma)) break;
    }
  }
  return R(Expression::make<Kind::XMLTable>(std::move(table)));
}

namespace parser_detail {

Result<std::optional<Expression>> parse_xml_form(Parser& p, const CallName& name) {
  const std::string_view c = name.canonical;
  // The form readers return a Result of Expression while this function returns an optional one.
  // Gathering the branches in one local lets the error and the value be converted in a single
  // place.
  Result<Expression> form = [&]() -> Result<Expression> {
    if (c == "XMLTABLE") return parse_xmltable(p);
    if (c == "XMLELEMENT") return parse_xmlelement(p, name);
    if (c == "XMLATTRIBUTES") return parse_xmlattributes(p);
    // XMLCOMMENT is the fallback for a name not tested above, so callers should admit only names
    // that is_xml_form_name accepts.
    return parse_xmlcomment(p);
  }();
  if (!form.ok()) return std::move(form).error();
  return R(std::move(form).value());
}

// This list must agree with the dispatch in parse_xml_form: a name added here without a branch
// there would be parsed as XMLCOMMENT. It expects the canonical spelling, since the comparison is
// exact and case-sensitive.
bool is_xml_form_name(std::string_view canonical) {
  return canonical == "XMLTABLE" || canonical == "XMLELEMENT" || canonical == "XMLATTRIBUTES" ||
         canonical == "XMLCOMMENT";
}

}  // namespace parser_detail

}  // namespace tarnwick
