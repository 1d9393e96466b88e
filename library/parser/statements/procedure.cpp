// CREATE PROCEDURE: T-SQL parameter lists without parentheses and WITH
// option lists, EXECUTE AS, SECURITY, LANGUAGE, RETURNS, and bodies given as
// a string, a dollar-quoted string, BEGIN ... END statements, one statement
// or a BEGIN ... END block held as text.
#include <string>
#include <string_view>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/ddl/create_objects.h"
#include "parser/ddl/raw_text.h"
#include "parser/statements/internal.h"
#include "parser/types/data_types.h"

namespace tarnwick::statements_detail {

namespace {

// Builds the nodes for CREATE PROCEDURE and CREATE DOMAIN. Both readers take the name and the
// fixed opening part in order, then loop over the remaining clauses in whatever order they are
// written. The loop stops at the end of the statement or at a token that starts no known clause,
// which is left unread for the caller. A procedure body arrives in one of several forms, and the
// form found decides which FunctionBody alternative is stored. In a domain, CHECK and NOT NULL
// both end up in one list of constraints.
bool at_end_of_statement(const Parser& p) {
  return p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::Eof);
}

// Tells an END IF or END LOOP, which closes a compound statement, from the END that closes a
// BEGIN. Some of these words may arrive as keyword tokens and others as plain words, hence the
// test by type and then by text. A null token, meaning nothing follows, gives false, so a final
// END counts as a block end.
bool is_compound_block_word(const Token* t) {
  if (t == nullptr) return false;
  if (t->token_type == TokenType::Case || t->token_type == TokenType::For || t->token_type == TokenType::If) {
    return true;
  }
  for (std::string_view w : {"IF", "FOR", "LOOP", "CASE", "WHILE", "REPEAT"}) {
    if (word_equal(t->text(), w)) return true;
  }
  return false;
}

// BEGIN ... END kept as text (the cursor on BEGIN).
Result<std::string> read_raw_block(Parser& p) {
  const std::size_t begin = p.position;
  // Counts open BEGINs, the one under the cursor included. In BEGIN IF x THEN BEGIN a; END; END
  // IF; END the inner BEGIN makes it 2, its END brings it back to 1, END IF is passed over, and
  // the last END stops the scan.
  std::size_t depth = 1;
  std::size_t i = p.position + 1;
  while (i < p.tokens.size() && p.tokens[i].token_type != TokenType::Eof) {
    const TokenType t = p.tokens[i].token_type;
    if (t == TokenType::Begin) {
      ++depth;
    } else if (t == TokenType::End) {
      const Token* next = i + 1 < p.tokens.size() ? &p.tokens[i + 1] : nullptr;
      if (!is_compound_block_word(next)) {
        if (depth == 1) break;
        --depth;
      }
    }
    ++i;
  }
  // The cursor lands on the closing END, or on the end of the input if none was found, in which
  // case the expect below reports it.
  p.position = i;
  std::string text = p.join_token_texts(begin, i);
  TW_CHECK(p.expect(TokenType::End));
  if (check_name_token(p)) p.bump();  // a block label
  // The joined text stops before the closing END, so the word is added back here; a label after it
  // is consumed but not kept in the text.
  return text + " END";
}

// The statements of AS BEGIN ... END up to (not including) the END; a ";"
// between them is optional, as T-SQL writes them.
Result<std::vector<Expression>> read_statement_list(Parser& p) {
  std::vector<Expression> statements;
  while (!p.at_end() && !p.check(TokenType::End) && !p.check(TokenType::Eof)) {
    // Swallows empty statements, so that a;; b yields two statements.
    while (p.match(TokenType::Semicolon)) {
    }
    // The semicolons just skipped may have been the last thing in the block; without this second
    // test END would be handed to parse_statement.
    if (p.check(TokenType::End)) break;
    TW_TRY(Expression statement, parse_statement(p));
    statements.push_back(std::move(statement));
    p.match(TokenType::Semicolon);
  }
  return statements;
}

}  // namespace

Result<Expression> parse_create_procedure(Parser& p, bool or_replace, bool or_alter) {
  ast::CreateProcedure c;
  c.or_replace = or_replace;
  c.or_alter = or_alter;
  // Read before the keyword is consumed: PROC and PROCEDURE share one token type, so the spelling
  // can be seen only in the text.
  c.use_proc_keyword = word_equal(p.peek_text(), "PROC");
  TW_CHECK(p.expect(TokenType::Procedure));
  // All three words are looked at before the cursor moves, so a partial match consumes nothing.
  if (p.check(TokenType::If) && p.check_next(TokenType::Not) && p.peek_type_at(2) == TokenType::Exists) {
    p.position += 3;
    c.if_not_exists = true;
  }
  TW_TRY(c.name, parse_table_ref(p));
  // A Var token right after the name starts a parameter list without parentheses. Each entry is a
  // name, an optional AS, a type and an optional default after DEFAULT or an equals sign.
  if (p.check(TokenType::Var)) {
    do {
      ast::FunctionParameter param;
      param.name = make_identifier(std::string(p.peek_text()));
      p.bump();
      p.match(TokenType::As);
      TW_TRY(param.data_type, parse_guarded_data_type(p));
      if (p.match(TokenType::Default) || p.match(TokenType::Eq)) {
        TW_TRY(param.default_, parse_expression_stacked(p));
      }
      c.parameters.push_back(std::move(param));
    } while (p.match(TokenType::Comma) && p.check(TokenType::Var));
  } else if (p.match(TokenType::LParen)) {
    TW_TRY(c.parameters, parse_function_parameters(p));
    TW_CHECK(p.expect(TokenType::RParen));
    c.has_parens = true;
  }
  while (!at_end_of_statement(p)) {
    if (p.match(TokenType::Returns)) {
      TW_TRY(c.return_type, parse_guarded_data_type(p));
      // Nullability after the return type is consumed so that the loop can reach the next clause;
      // an unread NOT would fall to the last branch and end it.
      if (p.check(TokenType::Not) && p.check_next(TokenType::Null)) {
        p.position += 2;
      } else {
        p.match(TokenType::Null);
      }
    } else if (p.match_identifier("EXECUTE") || p.match(TokenType::Execute)) {
      if (p.match(TokenType::As)) {
        for (std::string_view who : {"CALLER", "OWNER", "SELF"}) {
          if (p.match_identifier(who)) {
            c.execute_as = std::string(who);
            break;
          }
        }
      }
    } else if (p.match(TokenType::Language)) {
      TW_TRY(c.language, expect_identifier_name(p));
    } else if (p.match_identifier("SECURITY")) {
      if (p.match_identifier("DEFINER")) {
        c.security = ast::FunctionSecurity::Definer;
      } else if (p.match_identifier("INVOKER")) {
        c.security = ast::FunctionSecurity::Invoker;
      }
    } else if (p.match(TokenType::As)) {
      if (p.check(TokenType::String)) {
        c.body = ast::FunctionBody(ast::FunctionBody::StringLiteral{std::string(p.peek_text())});
        p.bump();
      } else if (p.check(TokenType::HeredocString)) {
        c.body = ast::FunctionBody(ast::FunctionBody::Block{std::string(p.peek_text())});
        p.bump();
      } else if (p.check(TokenType::DollarString)) {
        // A dollar-quoted body is kept as one, as a function body is.
        c.body = ast::FunctionBody(dollar_quoted_body(p.peek_text()));
        p.bump();
      } else if (p.match(TokenType::Begin)) {
        // The counter is raised only while the list is read. The result is held in a variable and
        // unwrapped after the decrement, because TW_TRY returns at once on an error and would
        // otherwise leave the counter one too high.
        ++p.open_statement_lists;
        Result<std::vector<Expression>> read = read_statement_list(p);
        --p.open_statement_lists;
        TW_TRY(std::vector<Expression> statements, std::move(read));
        TW_CHECK(p.expect(TokenType::End));
        c.body = ast::FunctionBody(ast::FunctionBody::Statements{std::move(statements)});
      } else {
        // Without BEGIN the body is a single statement, parsed into a node.
        TW_TRY(Expression statement, parse_statement(p));
        c.body = ast::FunctionBody(ast::FunctionBody::Expression{std::move(statement)});
      }
    } else if (p.check(TokenType::With)) {
      // Each round starts on WITH or on a comma. WITH recompile, EXECUTE AS owner gives the two
      // options RECOMPILE and EXECUTE AS OWNER; unquoted words are put in upper case.
      do {
        p.bump();  // WITH or the comma
        if (p.match_identifier("EXECUTE") || p.match(TokenType::Execute)) {
          TW_CHECK(p.expect(TokenType::As));
          if (p.check(TokenType::String)) {
            // The principal is user text: it goes back between quotes with
            // its own quotes doubled, never as SQL code.
            c.with_options.push_back("EXECUTE AS " + quoted_string(p, p.peek_text()));
            p.bump();
          } else {
            TW_TRY(std::string name, expect_identifier_name(p));
            c.with_options.push_back("EXECUTE AS " + ascii_upper(name));
          }
        } else {
          TW_TRY(std::string option, expect_identifier_name(p));
          c.with_options.push_back(ascii_upper(option));
        }
      } while (p.check(TokenType::Comma));
    } else if (p.check(TokenType::Begin)) {
      TW_TRY(std::string block, read_raw_block(p));
      c.body = ast::FunctionBody(ast::FunctionBody::RawBlock{std::move(block)});
    } else {
      break;
    }
  }
  return Expression::make<Kind::CreateProcedure>(std::move(c));
}

}  // namespace tarnwick::statements_detail

// ------------------------------------------------------------ CREATE DOMAIN

namespace tarnwick::statements_detail {

namespace {

// Shared by named and unnamed checks; the caller has already consumed CHECK, and the parentheses
// are required.
Result<Expression> read_check(Parser& p) {
  TW_CHECK(p.expect(TokenType::LParen));
  TW_TRY(Expression condition, parse_expression_stacked(p));
  TW_CHECK(p.expect(TokenType::RParen));
  return condition;
}

}  // namespace

Result<Expression> parse_create_domain(Parser& p) {
  TW_CHECK(p.expect(TokenType::Domain));
  ast::CreateType c;
  if (p.check(TokenType::If) && p.check_next(TokenType::Not) && p.peek_type_at(2) == TokenType::Exists) {
    p.position += 3;
    c.if_not_exists = true;
  }
  TW_TRY(c.name, parse_table_ref(p));
  TW_CHECK(p.expect(TokenType::As));
  ast::TypeDefinition::Domain domain;
  TW_TRY(domain.base_type, parse_guarded_data_type(p));
  // For AS INT DEFAULT 0 CHECK (VALUE > 0) NOT NULL the loop stores the default 0 and two
  // constraints, in the order written.
  while (!at_end_of_statement(p)) {
    if (p.match(TokenType::Default)) {
      TW_TRY(domain.default_, parse_expression_stacked(p));
    } else if (p.match(TokenType::Constraint)) {
      ast::DomainConstraint constraint;
      TW_TRY(constraint.name, expect_plain_identifier(p));
      // A named constraint has to be a CHECK; NOT NULL is accepted only without a name.
      TW_CHECK(p.expect(TokenType::Check));
      TW_TRY(constraint.check, read_check(p));
      domain.constraints.push_back(std::move(constraint));
    } else if (p.match(TokenType::Check)) {
      ast::DomainConstraint constraint;
      TW_TRY(constraint.check, read_check(p));
      domain.constraints.push_back(std::move(constraint));
    } else if (p.check(TokenType::Not) && p.check_next(TokenType::Null)) {
      p.position += 2;
      // NOT NULL has no field of its own: it is stored as an unnamed check with the condition
      // VALUE IS NOT NULL, in its place among the others.
      ast::IsNull is_null;
      is_null.this_ = make_identifier_expression("VALUE");
      is_null.not_ = true;
      ast::DomainConstraint constraint;
      constraint.check = Expression::make<Kind::IsNull>(std::move(is_null));
      domain.constraints.push_back(std::move(constraint));
    } else {
      break;
    }
  }
  c.definition = ast::TypeDefinition(std::move(domain));
  return Expression::make<Kind::CreateType>(std::move(c));
}

}  // namespace tarnwick::statements_detail
