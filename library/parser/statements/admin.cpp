// Administrative statements: TRUNCATE, GRANT and REVOKE, and the TiDB SPLIT
// TABLE and FLASHBACK TABLE statements.

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/joined_name.h"
#include "parser/core/statement_rules.h"
#include "parser/ddl/raw_text.h"
#include "parser/statements/internal.h"
#include "parser/statements/statements.h"
#include "text.h"

namespace tarnwick::statements_detail {

namespace {

// PARTITION (expr, ...) after a table; none when PARTITION does not follow.
Result<std::optional<Expression>> read_partition_spec(Parser& p) {
  using Opt = std::optional<Expression>;
  if (!p.match(TokenType::Partition)) return Opt();
  TW_CHECK(p.expect(TokenType::LParen));
  ast::Partition part;
  // PARTITION () is accepted and gives a Partition node with no expressions, which differs from
  // the empty optional returned when the keyword is absent.
  if (!p.check(TokenType::RParen)) {
    TW_TRY(part.expressions, parse_expression_list(p));
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return Opt(Expression::make<Kind::Partition>(std::move(part)));
}

// WITH ( hint, ... ) after the TRUNCATE table (WITH and "(" current).
Result<std::optional<Expression>> read_with_table_hints(Parser& p) {
  using Opt = std::optional<Expression>;
  // The caller has already checked both tokens, so they are skipped without a test; calling this
  // at another position would drop two unrelated tokens.
  p.position += 2;
  std::vector<Expression> hints;
  if (p.match_identifier("PARTITIONS")) {
    TW_CHECK(p.expect(TokenType::LParen));
    std::vector<Expression> items;
    // A single value stays as it is, and a "low TO high" pair is wrapped in a PartitionRange.
    // PARTITIONS (1, 3 TO 5) gives two items: the value 1 and the range 3 to 5. A comma right
    // before ")" ends the list without an error.
    while (!p.check(TokenType::RParen)) {
      TW_TRY(Expression low, parse_primary_guarded(p));
      if (p.match_text("TO")) {
        TW_TRY(Expression high, parse_primary_guarded(p));
        ast::PartitionRange range;
        range.this_ = std::move(low);
        range.expression = std::move(high);
        low = Expression::make<Kind::PartitionRange>(std::move(range));
      }
      items.push_back(std::move(low));
      if (!p.match(TokenType::Comma) || p.check(TokenType::RParen)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
    ast::ThisExpressionsRecord partitions;
    partitions.this_ = make_identifier_expression("PARTITIONS");
    partitions.expressions = std::move(items);
    hints.push_back(Expression::make<Kind::Anonymous>(std::move(partitions)));
  } else {
    // Each hint is first tried as a variable or parameter and then as a general expression. Where
    // neither can start, at ")", a comma or the end of input, the loop stops and the closing
    // parenthesis check below decides whether that is an error.
    for (;;) {
      std::optional<Expression> hint = parse_var_or_parameter_opt(p);
      if (!hint) {
        if (p.check(TokenType::RParen) || p.check(TokenType::Comma) || p.at_end()) break;
        TW_TRY(Expression e, parse_expression_stacked(p));
        hint = std::move(e);
      }
      hints.push_back(std::move(*hint));
      if (!p.match(TokenType::Comma)) break;
    }
  }
  TW_CHECK(p.expect(TokenType::RParen));
  // WITH () is consumed but yields none, so the caller leaves the table's existing hints as they
  // are.
  if (hints.empty()) return Opt();
  ast::WithTableHint with;
  with.expressions = std::move(hints);
  return Opt(Expression::make<Kind::WithTableHint>(std::move(with)));
}

// The statement from its first token to ";" as the dialect's command text.
Expression statement_command(Parser& p, std::size_t start) { return collect_raw_statement_text(p, start); }

// What one look ahead over a GRANT or REVOKE found outside parentheses. parse_grant and
// parse_revoke use it to choose between a structured node and raw command text before they read
// privileges.
struct GrantScan {
  std::size_t on_count = 0;
  bool target = false;
  bool stray_star = false;
  bool replace = false;
};

// Walks the tokens from the current position to ";" or the end without moving the parser. `target`
// is the keyword before the grantees: TO for GRANT, FROM for REVOKE.
GrantScan scan_grant(const Parser& p, TokenType target) {
  GrantScan s;
  int depth = 0;
  for (std::size_t i = p.position; i < p.tokens.size(); ++i) {
    const TokenType t = p.tokens[i].token_type;
    if (t == TokenType::Semicolon) break;
    if (t == TokenType::LParen) {
      ++depth;
      continue;
    }
    if (t == TokenType::RParen) {
      --depth;
      continue;
    }
    // Text inside parentheses is skipped, so column lists and function parameters cannot add to
    // the ON count or pass for the target keyword.
    if (depth != 0) continue;
    if (t == TokenType::On) {
      ++s.on_count;
    } else if (t == target) {
      // Order matters from here on: a star counts only between ON and the target, and REPLACE only
      // after the target.
      s.target = true;
    } else if (t == TokenType::Star && s.on_count > 0 && !s.target && i > 0) {
      const TokenType before = p.tokens[i - 1].token_type;
      // A star directly after "." or ON belongs to a securable name, as in ON *.* or ON db.*,
      // where both forms pass. In ON a * the token before the star is a name, so the star is stray
      // and the statement is kept as raw text.
      if (before != TokenType::Dot && before != TokenType::On) s.stray_star = true;
    } else if (t == TokenType::Replace && s.target) {
      s.replace = true;
    }
  }
  return s;
}

// Tells whether the current token can continue a privilege name, without consuming it.
// read_privileges relies on it to find where a name of several words stops.
bool is_privilege_word(const Parser& p) {
  if (p.at_end()) return false;
  const TokenType t = p.peek_type();
  // These tokens are ruled out before the identifier tests, so ON, "(" and "," end a name whatever
  // those tests say about them.
  if (t == TokenType::LParen || t == TokenType::Comma || t == TokenType::Eof || t == TokenType::On)
    return false;
  return is_identifier_like_token(t) || p.check_non_reserved();
}

// Reads a comma separated list of privileges, each with an optional column list. It may return an
// empty list: the caller's check for ON then decides whether the statement is valid.
Result<std::vector<ast::Privilege>> read_privileges(Parser& p) {
  std::vector<ast::Privilege> privileges;
  for (;;) {
    std::string name;
    // Consecutive words form one name, upper-cased and joined by single spaces, so "create  view"
    // becomes "CREATE VIEW".
    while (is_privilege_word(p)) {
      if (!name.empty()) name += ' ';
      name += ascii_upper(p.peek_text());
      p.bump();
    }
    // No word here ends the list quietly, even after a comma: "SELECT, ON t" gives the one
    // privilege SELECT.
    if (name.empty()) break;
    ast::Privilege privilege;
    privilege.name = std::move(name);
    if (p.match(TokenType::LParen)) {
      for (;;) {
        // The first token that cannot be a name ends the columns, and the check for ")" below
        // reports it if it is something else. Empty parentheses therefore pass and leave the
        // column list empty.
        if (p.at_end() || !(is_identifier_like_token(p.peek_type()) || p.check_non_reserved())) break;
        const Token& t = *p.current();
        // A quoted column is held between double quotes whatever the
        // dialect's quotes, and written back by the target's rules.
        privilege.columns.push_back(t.token_type == TokenType::QuotedIdentifier ? quoted_text(t.text(), '"')
                                                                                : std::string(t.text()));
        p.bump();
        if (!p.match(TokenType::Comma)) break;
      }
      TW_CHECK(p.expect(TokenType::RParen));
    }
    privileges.push_back(std::move(privilege));
    if (!p.match(TokenType::Comma)) break;
  }
  return privileges;
}

// Returns the canonical upper-case kind and consumes its words. When no kind word stands here
// nothing is consumed, so the same token is then read as the start of the securable's name.
std::optional<std::string> read_securable_kind(Parser& p) {
  switch (p.peek_type()) {
    case TokenType::Database:
      p.bump();
      return "DATABASE";
    case TokenType::Schema:
      p.bump();
      return "SCHEMA";
    case TokenType::Table:
      p.bump();
      return "TABLE";
    case TokenType::Warehouse:
      p.bump();
      return "WAREHOUSE";
    case TokenType::Function:
      p.bump();
      return "FUNCTION";
    case TokenType::Procedure:
      p.bump();
      return "PROCEDURE";
    case TokenType::Sequence:
      p.bump();
      return "SEQUENCE";
    case TokenType::View:
      p.bump();
      return "VIEW";
    default:
      break;
  }
  // These kinds are matched as identifiers by their text rather than by a token type of their own.
  for (std::string_view word : {"STAGE", "INTEGRATION", "TASK", "STREAM", "PIPE", "TAG", "SHARE"}) {
    if (p.match_identifier(word)) return std::string(word);
  }
  // Consumes the pair only when both words match. A securable simply called FILE or NETWORK, with
  // another word after it, keeps its first token for the name reader.
  auto two_words = [&p](std::string_view first, std::string_view second) {
    if (!p.check_identifier(first)) return false;
    const Token* next = p.token_at_offset(1);
    if (next == nullptr || !word_equal(next->text(), second)) return false;
    p.position += 2;
    return true;
  };
  if (two_words("FILE", "format")) return "FILE FORMAT";
  if (two_words("NETWORK", "policy")) return "NETWORK POLICY";
  return std::nullopt;
}

// An unquoted part of a securable name: "*" or a bare name.
Result<std::string> read_bare_securable_part(Parser& p) {
  if (p.match(TokenType::Star)) return std::string("*");
  return expect_identifier_name(p);
}

// Passing read_bare_securable_part as the reader of unquoted parts is what lets "*" stand in a
// name such as db.* besides ordinary identifiers.
Result<ast::Identifier> read_securable_name(Parser& p) {
  return read_joined_name(p, read_bare_securable_part);
}

// Reads the parameter list that tells overloaded functions apart: f(int, text) gives two entries.
// An entry is a single identifier, so a type with its own parentheses fails at the check for ","
// or ")".
Result<std::vector<std::string>> read_function_params(Parser& p) {
  TW_CHECK(p.expect(TokenType::LParen));
  std::vector<std::string> params;
  if (!p.check(TokenType::RParen)) {
    for (;;) {
      TW_TRY(std::string name, expect_identifier_name(p));
      params.push_back(std::move(name));
      if (!p.match(TokenType::Comma)) break;
    }
  }
  TW_CHECK(p.expect(TokenType::RParen));
  return params;
}

// One part of an account: a string ('u', and "u" where double quotes
// delimit strings) is held quoted, marked as a string; anything else is a
// name, quoted or bare.
Result<ast::Identifier> read_account_part(Parser& p, bool& as_string) {
  const Token* t = p.current();
  as_string = t != nullptr && t->token_type == TokenType::String;
  if (!as_string) return expect_identifier(p);
  // The token pointer stays usable after the bump, because bumping moves the position and leaves
  // the token list alone.
  p.bump();
  // Marking the string as quoted also matters to read_account, which splits only unquoted names:
  // 'a@b' remains one user name with "@" inside.
  return identifier_from_token(p, *t, true);
}

// Called once the user and the separator have been consumed. The host is stored on the principal
// only after it was read without error.
Status read_account_host(Parser& p, ast::GrantPrincipal& principal) {
  ast::AccountHost host;
  TW_TRY(host.name, read_account_part(p, host.as_string));
  principal.host = std::move(host);
  return {};
}

}  // namespace

// A grantee where the dialect names accounts: the user, then "@" and the
// host. The tokenizer keeps "@" inside a bare word, so a bare u@localhost is
// one word and a bare u before "@'h'" is the word "u@": either is split at
// its first "@" (no bare user name holds one). 'u'@localhost gives the
// variable token "@localhost".
Status read_account(Parser& p, ast::GrantPrincipal& principal) {
  // Three token shapes lead to a host. For the bare word u@localhost, "@" is at index 1, giving
  // user u and host localhost. For "u@" followed by 'h', the text after "@" is empty, so the host
  // comes from the next token. For 'u' the split is skipped and the separator is looked for below.
  TW_TRY(principal.name, read_account_part(p, principal.name_as_string));
  if (!principal.name.quoted) {
    const std::size_t at = principal.name.name.find('@');
    // An "@" at index 0 is not split, since that would leave an empty user name.
    if (at != std::string::npos && at > 0) {
      // The host is copied out before the resize below cuts the name at "@"; in the other order it
      // would be lost.
      std::string bare_host = principal.name.name.substr(at + 1);
      principal.name.name.resize(at);
      if (bare_host.empty()) return read_account_host(p, principal);
      principal.host.emplace();
      principal.host->name = make_identifier(std::move(bare_host));
      return {};
    }
  }
  if (p.match(TokenType::DAt)) return read_account_host(p, principal);
  const Token* t = p.current();
  // The size test keeps a lone "@" from becoming an empty host. Such a token is not consumed, and
  // the account is returned without a host.
  if (t != nullptr && t->token_type == TokenType::Var && t->text().size() > 1 && t->text().front() == '@') {
    principal.host.emplace();
    principal.host->name = make_identifier(std::string(t->text().substr(1)));
    p.bump();
  }
  return {};
}

namespace {

// After the current word, a grantee's user: not the end of the list, nor
// the host of a user named by that word.
bool user_follows(const Parser& p) {
  // Looks one token past the word USER without consuming anything. In TO USER u the next token is
  // u, so USER is a noise word; in TO USER, b or TO USER at the end of input, USER is itself the
  // grantee's name.
  const Token* next = p.token_at_offset(1);
  if (next == nullptr) return false;
  switch (next->token_type) {
    case TokenType::Comma:
    case TokenType::Semicolon:
    case TokenType::Eof:
    case TokenType::With:
    case TokenType::DAt:
      return false;
    default:
      return !(next->token_type == TokenType::Var && next->text().starts_with('@'));
  }
}

// Reads one or more grantees separated by commas. A grantee takes at most one leading word, GROUP,
// ROLE, SHARE or USER, and the first three set a flag on the principal.
Result<std::vector<ast::GrantPrincipal>> read_principals(Parser& p) {
  std::vector<ast::GrantPrincipal> principals;
  const bool accounts = statement_rules(p).account_names;
  for (;;) {
    ast::GrantPrincipal principal;
    if (p.match(TokenType::Group)) {
      principal.is_group = true;
    } else if (p.check(TokenType::Var) && word_equal(p.peek_text(), "role")) {
      // ROLE is matched as a bare Var token, so a quoted name spelled the same way is still read
      // as the grantee.
      p.bump();
      principal.is_role = true;
    } else if (p.match_identifier("SHARE")) {
      principal.is_share = true;
    } else if (statement_rules(p).user_grantee_word && p.check_identifier("USER") && user_follows(p)) {
      // TO USER u: the word only says that a user follows.
      p.bump();
    }
    // The user@host form applies to plain users in dialects with account names; groups, roles and
    // shares are read as a single identifier.
    if (accounts && !principal.is_group && !principal.is_role && !principal.is_share) {
      TW_CHECK(read_account(p, principal));
    } else {
      TW_TRY(principal.name, expect_identifier(p));
    }
    principals.push_back(std::move(principal));
    if (!p.match(TokenType::Comma)) break;
  }
  return principals;
}

// privileges ON [kind] securable [(params)], shared by GRANT and REVOKE.
template <class Node>
Status read_grant_object(Parser& p, Node& node) {
  // The privilege reader stops at ON by itself, which the next check then consumes. The kind must
  // be tried before the name, or TABLE in ON TABLE t would be taken for part of the name.
  TW_TRY(node.privileges, read_privileges(p));
  TW_CHECK(p.expect(TokenType::On));
  node.kind = read_securable_kind(p);
  TW_TRY(node.securable, read_securable_name(p));
  if (p.check(TokenType::LParen)) {
    TW_TRY(node.function_params, read_function_params(p));
  }
  return {};
}

}  // namespace

// Reads the clauses in a fixed order: target, tables, identity, RESTRICT or CASCADE, partition,
// settings. A clause out of this order is left unread for the caller.
Result<Expression> parse_truncate(Parser& p) {
  TW_CHECK(p.expect(TokenType::Truncate));
  // ALL is a keyword token: it is matched by its text.
  if (p.features().raw_statement_fallback && p.check_text("ALL")) {
    const Token* next = p.token_at_offset(1);
    // ALL alone is not enough: without TABLES after it, ALL falls through to the normal path and
    // is read as a table name. With TABLES, the rest of the statement is rebuilt token by token
    // with single spaces and returned as a command.
    if (next != nullptr && word_equal(next->text(), "TABLES")) {
      std::string text = "TRUNCATE";
      while (!p.at_end() && !p.check(TokenType::Semicolon) && !p.check(TokenType::Eof)) {
        text += ' ';
        text += token_sql(p, *p.current());
        p.bump();
      }
      return make_command(std::move(text));
    }
  }
  ast::Truncate t;
  if (p.match(TokenType::Database)) {
    t.target = ast::TruncateTarget::Database;
  } else {
    // Both words are optional and leave no trace in the node, so TRUNCATE t and TRUNCATE TABLE t
    // give the same result.
    p.match(TokenType::Temporary);
    p.match(TokenType::Table);
    t.target = ast::TruncateTarget::Table;
  }
  // Both tokens are checked before either is skipped, so an IF without EXISTS is left for the
  // table reader.
  if (p.check(TokenType::If) && p.check_next(TokenType::Exists)) {
    p.position += 2;
    t.if_exists = true;
  }
  // ONLY stands before the table, but its flag can be set only after parse_table_ref, whose result
  // replaces the whole of t.table.
  const bool only = p.match(TokenType::Only);
  TW_TRY(t.table, parse_table_ref(p));
  if (only) t.table.only = true;
  const bool star = p.match(TokenType::Star);
  if (p.check(TokenType::With) && p.check_next(TokenType::LParen)) {
    TW_TRY(auto hints, read_with_table_hints(p));
    if (hints) {
      // Hints from this WITH clause replace those the table reader may have stored, so they do not
      // appear twice.
      t.table.hints.clear();
      t.table.hints.push_back(std::move(*hints));
    }
  }
  TW_TRY(auto cluster, parse_on_cluster(p));
  if (cluster) {
    ast::ThisRecord on;
    on.this_ = std::move(*cluster);
    t.on_cluster = std::move(on);
  }
  // A star on the first table is recorded as an extra entry that copies the table. TRUNCATE a *, b
  // gives table a and the extra entries a with star and b, so code that walks both must expect the
  // repeat. The copy is made after the hints are attached so that it carries them too.
  if (star) {
    ast::TruncateTableEntry entry;
    entry.table = t.table;
    entry.star = true;
    t.extra_tables.push_back(std::move(entry));
  }
  // Further tables have their own ONLY and star, while ON CLUSTER was read once, after the first
  // table.
  while (p.match(TokenType::Comma)) {
    ast::TruncateTableEntry entry;
    const bool entry_only = p.match(TokenType::Only);
    TW_TRY(entry.table, parse_table_ref(p));
    if (entry_only) entry.table.only = true;
    entry.star = p.match(TokenType::Star);
    t.extra_tables.push_back(std::move(entry));
  }
  // IDENTITY is optional after either word, so RESTART alone means the same as RESTART IDENTITY.
  if (p.match(TokenType::Restart)) {
    p.match(TokenType::Identity);
    t.identity = ast::TruncateIdentity::Restart;
  } else if (p.match_identifier("CONTINUE")) {
    p.match(TokenType::Identity);
    t.identity = ast::TruncateIdentity::Continue;
  }
  // The else makes the two exclusive: at most one flag is set, and a second word stays unread.
  if (p.match(TokenType::Restrict)) {
    t.restrict = true;
  } else if (p.match(TokenType::Cascade)) {
    t.cascade = true;
  }
  TW_TRY(t.partition, read_partition_spec(p));
  if (p.features().on_cluster && p.check(TokenType::Settings)) {
    // The first bump consumes SETTINGS and later ones consume a comma. The settings are parsed to
    // move past them and then dropped, so the node does not hold them.
    do {
      p.bump();
      TW_TRY(Expression ignored, parse_expression_stacked(p));
      (void)ignored;
    } while (p.check(TokenType::Comma));
  }
  return Expression::make<Kind::Truncate>(std::move(t));
}

// Scans the statement first, then either returns it as text or builds a Grant node. Without TO it
// takes the structured path, so that the check for TO reports the error.
Result<Expression> parse_grant(Parser& p) {
  const std::size_t start = p.position;
  TW_CHECK(p.expect(TokenType::Grant));
  const GrantScan scan = scan_grant(p, TokenType::To);
  // A target without ON, as in GRANT admin TO u, grants a role rather than privileges on an
  // object. It is kept as text from `start`, which was saved before GRANT was consumed.
  if (scan.target && scan.on_count == 0) return statement_command(p, start);
  // More than one ON matters only in dialects with the raw fallback; a stray star or a REPLACE
  // after TO forces command text in every dialect.
  if ((p.features().raw_statement_fallback && scan.on_count > 1) || scan.stray_star || scan.replace) {
    return parse_command_statement(p);
  }
  ast::Grant g;
  TW_CHECK(read_grant_object(p, g));
  TW_CHECK(p.expect(TokenType::To));
  TW_TRY(g.principals, read_principals(p));
  if (p.match(TokenType::With) && p.match(TokenType::Grant)) {
    // The flag is set only when WITH, GRANT and OPTION stand in a row; OPTION is recognised by its
    // text.
    if (p.check(TokenType::Var) && word_equal(p.peek_text(), "option")) {
      p.bump();
      g.grant_option = true;
    }
  }
  if (p.match(TokenType::As)) {
    // A quoted grantor stays quoted.
    const bool quoted = p.check(TokenType::QuotedIdentifier);
    TW_TRY(std::string name, expect_identifier_name(p));
    g.as_principal = make_identifier(std::move(name));
    g.as_principal->quoted = quoted;
  }
  return Expression::make<Kind::Grant>(std::move(g));
}

// Mirrors parse_grant with FROM as the target. The scan's replace result plays no part here.
Result<Expression> parse_revoke(Parser& p) {
  const std::size_t start = p.position;
  TW_CHECK(p.expect(TokenType::Revoke));
  const GrantScan scan = scan_grant(p, TokenType::From);
  if (scan.target && scan.on_count == 0) return statement_command(p, start);
  if ((p.features().raw_statement_fallback && scan.on_count > 1) || scan.stray_star) {
    return parse_command_statement(p);
  }
  ast::Revoke r;
  // GRANT OPTION FOR comes before the privileges, so it is tried first. Once GRANT is consumed
  // there is no way back: OPTION and FOR must follow.
  if (p.match(TokenType::Grant)) {
    if (!(p.check(TokenType::Var) && word_equal(p.peek_text(), "option"))) {
      return p.error_at_current("Expected OPTION after GRANT in REVOKE");
    }
    p.bump();
    TW_CHECK(p.expect(TokenType::For));
    r.grant_option = true;
  }
  TW_CHECK(read_grant_object(p, r));
  TW_CHECK(p.expect(TokenType::From));
  TW_TRY(r.principals, read_principals(p));
  if (p.match(TokenType::Restrict)) {
    r.restrict = true;
  } else if (p.match(TokenType::Cascade)) {
    r.cascade = true;
  }
  return Expression::make<Kind::Revoke>(std::move(r));
}

// ------------------------------------------------------- SPLIT, FLASHBACK

namespace {

// Reads one parenthesised tuple of values. Both BETWEEN bounds and the points after BY use it, so
// a split key may span several columns.
Result<std::vector<Expression>> read_paren_values(Parser& p) {
  TW_CHECK(p.expect(TokenType::LParen));
  TW_TRY(std::vector<Expression> values, parse_argument_list(p));
  TW_CHECK(p.expect(TokenType::RParen));
  return values;
}

Result<std::uint64_t> read_region_count(Parser& p) {
  TW_TRY(std::int64_t n, p.expect_number());
  // Rejecting negative numbers first keeps the cast below from turning -1 into a huge count. Zero
  // passes. The number is already consumed, so the error points at the token after it.
  if (n < 0) return p.error_at_current("SPLIT TABLE region count must be a non-negative integer");
  return static_cast<std::uint64_t>(n);
}

}  // namespace

Result<Expression> parse_split_table(Parser& p) {
  if (!p.match_identifier("SPLIT")) return p.error_at_current("Expected SPLIT");
  ast::SplitTable s;
  // The scope starts as the whole table. PARTITION before TABLE changes it to all partitions, and
  // a list of names after the table replaces either value.
  s.partition_scope = ast::SplitTablePartitionScope(ast::SplitTablePartitionScope::Table{});
  if (p.match(TokenType::Partition)) {
    s.partition_scope = ast::SplitTablePartitionScope(ast::SplitTablePartitionScope::AllPartitions{});
  }
  TW_CHECK(p.expect(TokenType::Table));
  TW_TRY(s.table, parse_table_ref(p));
  if (p.match(TokenType::Partition)) {
    TW_CHECK(p.expect(TokenType::LParen));
    ast::SplitTablePartitionScope::Partitions partitions;
    for (;;) {
      TW_TRY(ast::Identifier name, expect_identifier(p));
      partitions.names.push_back(std::move(name));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
    s.partition_scope = ast::SplitTablePartitionScope(std::move(partitions));
  }
  if (p.match(TokenType::Index)) {
    TW_TRY(s.index, expect_identifier(p));
  }
  if (p.match(TokenType::Between)) {
    // BETWEEN (0) AND (1000) REGIONS 4 stores lower (0), upper (1000) and the count 4.
    ast::SplitTableMode::Between between;
    TW_TRY(between.lower, read_paren_values(p));
    TW_CHECK(p.expect(TokenType::And));
    TW_TRY(between.upper, read_paren_values(p));
    if (!p.match_identifier("REGIONS")) return p.error_at_current("Expected REGIONS in SPLIT TABLE");
    TW_TRY(between.regions, read_region_count(p));
    s.mode = ast::SplitTableMode(std::move(between));
  } else if (p.match(TokenType::By)) {
    // BY (10), (20) stores two points of one value each.
    ast::SplitTableMode::By by;
    for (;;) {
      TW_TRY(std::vector<Expression> point, read_paren_values(p));
      by.points.push_back(std::move(point));
      if (!p.match(TokenType::Comma)) break;
    }
    s.mode = ast::SplitTableMode(std::move(by));
  } else {
    // The mode is mandatory, so a statement that stops after the table or index is an error.
    return p.error_at_current("Expected BETWEEN or BY in SPLIT TABLE");
  }
  return Expression::make<Kind::SplitTable>(std::move(s));
}

Result<Expression> parse_flashback_table(Parser& p) {
  if (!p.match_identifier("FLASHBACK")) return p.error_at_current("Expected FLASHBACK");
  TW_CHECK(p.expect(TokenType::Table));
  ast::FlashbackTable f;
  TW_TRY(f.table, parse_table_ref(p));
  if (p.match(TokenType::To)) {
    // The new name is a single identifier, without a schema before it; without TO, rename_to stays
    // unset.
    TW_TRY(f.rename_to, expect_identifier(p));
  }
  return Expression::make<Kind::FlashbackTable>(std::move(f));
}

}  // namespace tarnwick::statements_detail
