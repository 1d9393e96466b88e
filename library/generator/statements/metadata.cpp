// SHOW, DESCRIBE, GRANT and REVOKE.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/dotted_name.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/ddl/common.h"
#include "generator/expressions/basic.h"
#include "generator/statements/statements.h"
#include "generator/statements/writers.h"
#include "parser/core/statement_rules.h"
#include "parser/statements/statements.h"
#include "text.h"

namespace tarnwick {

namespace {

Status write_clause(Generator& g, std::string_view keyword, const std::optional<Expression>& e) {
  if (!e) return {};
  write_space(g);
  write_keyword(g, keyword);
  write_space(g);
  return generate_guarded(g, *e);
}

Status write_show_scope(Generator& g, const Rec<Kind::Show>& show) {
  if (show.scope_kind) {
    write_space(g);
    write_keyword(g, "IN");
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *show.scope_kind, true));
    if (show.scope) {
      write_space(g);
      TW_CHECK(generate_guarded(g, *show.scope));
    }
    return {};
  }
  return write_clause(g, "IN", show.scope);
}

Status write_text_list(Generator& g, const std::vector<std::string>& texts, bool as_keywords) {
  for (std::size_t i = 0; i < texts.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(write_sql_fragment(g, texts[i], as_keywords));
  }
  return {};
}

}  // namespace

Status generate_show(Generator& g, const Rec<Kind::Show>& show) {
  write_keyword(g, "SHOW");
  write_space(g);
  if (show.terse && show.this_ != "UNIQUE KEYS" && show.this_ != "IMPORTED KEYS" &&
      show.this_ != "PRIMARY KEYS") {
    write_keyword(g, "TERSE");
    write_space(g);
  }
  TW_CHECK(write_sql_fragment(g, show.this_, true));
  if (show.target) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *show.target));
  }
  if (show.history) {
    write_space(g);
    write_keyword(g, "HISTORY");
  }
  TW_CHECK(write_clause(g, "FOR", show.for_target));
  const bool from_after_limit = g.f().show_from_after_limit;
  const bool scope_as_from = g.f().show_tables_scope_as_from &&
                             (show.this_ == "TABLES" || show.this_ == "FULL TABLES") && show.scope_kind &&
                             *show.scope_kind == "SCHEMA" && show.scope && !show.from;
  if (show.from && !from_after_limit) {
    TW_CHECK(write_show_scope(g, show));
    TW_CHECK(write_clause(g, "FROM", show.from));
    TW_CHECK(write_clause(g, "FROM", show.db));
    TW_CHECK(write_clause(g, "LIKE", show.like));
  } else {
    TW_CHECK(write_clause(g, "LIKE", show.like));
    if (scope_as_from) {
      TW_CHECK(write_clause(g, "FROM", show.scope));
    } else {
      TW_CHECK(write_show_scope(g, show));
    }
  }
  TW_CHECK(write_clause(g, "STARTS WITH", show.starts_with));
  if (show.limit) {
    write_space(g);
    TW_CHECK(generate_limit(g, *show.limit));
  }
  if (from_after_limit) TW_CHECK(write_clause(g, "FROM", show.from));
  TW_CHECK(write_clause(g, "WHERE", show.where_clause));
  if (show.mutex) {
    write_space(g);
    write_keyword(g, *show.mutex ? "MUTEX" : "STATUS");
  }
  if (!show.privileges.empty()) {
    write_space(g);
    write_keyword(g, "WITH PRIVILEGES");
    write_space(g);
    TW_CHECK(write_text_list(g, show.privileges, true));
  }
  return {};
}

namespace {

Status write_describe(Generator& g, const Rec<Kind::Describe>& describe) {
  for (const auto& c : describe.leading_comments) {
    write_comment(g, c);
    write_space(g);
  }
  // Where a bare DESCRIBE names a table, a described query is written as
  // EXPLAIN: DESCRIBE TABLE SELECT ... is no statement; so it is where the
  // target has no DESCRIBE at all.
  const StatementRules& rules = statement_rules(g.target().value_or(DialectType::Generic));
  if (describe.kind && rules.describe_kinds.size != 0 && !rules.describe_kinds.contains(*describe.kind)) {
    TW_CHECK(report_unsupported(
        g, concat("DESCRIBE ", *describe.kind, " is not supported in ", target_display_name(g))));
  }
  if (!describe.properties.empty() && rules.describe_kinds.size != 0) {
    TW_CHECK(report_unsupported(
        g, concat("DESCRIBE with properties (TYPE = ...) is not supported in ", target_display_name(g))));
  }
  const bool query = is_query_kind(describe.target.kind()) || describe.target.is(Kind::Subquery);
  const bool explains_query =
      query && ((g.f().describe_kind == DescribeKindForm::DefaultTable && !describe.kind) ||
                g.f().ddl.describe_query_as_explain);
  write_keyword(g, explains_query ? g.f().ddl.explain_query_words : "DESCRIBE");
  // Words other than the plain EXPLAIN (Oracle's EXPLAIN PLAN FOR) take no
  // option: EXPLAIN ANALYZE runs the query, which they do not.
  if (explains_query && describe.style && g.f().ddl.explain_query_words != "EXPLAIN") {
    write_space(g);
    TW_CHECK(report_unsupported(g, "EXPLAIN options (ANALYZE, ...)"));
  }
  // DESCRIBE FUNCTION EXTENDED name: the word follows the kind there.
  const bool extended_after_kind = describe.kind && *describe.kind == "FUNCTION";
  if (describe.extended && !extended_after_kind) {
    write_keyword(g, " EXTENDED");
  } else if (describe.formatted) {
    write_keyword(g, " FORMATTED");
  }
  if (describe.style) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *describe.style, true));
  }
  switch (g.f().describe_kind) {
    case DescribeKindForm::Never:
      // Only the table kind goes without saying: DESCRIBE db1 would describe
      // a table, not the schema db1.
      if (describe.kind && *describe.kind != "TABLE" && *describe.kind != "VIEW") {
        write_space(g);
        TW_CHECK(write_sql_fragment(g, *describe.kind, true));
      }
      break;
    case DescribeKindForm::DefaultTable:
      if (explains_query) break;
      write_space(g);
      TW_CHECK(write_sql_fragment(
          g, describe.kind ? std::string_view(*describe.kind) : std::string_view("TABLE"), true));
      break;
    case DescribeKindForm::AsGiven:
      if (describe.kind) {
        write_space(g);
        TW_CHECK(write_sql_fragment(g, *describe.kind, true));
      }
      break;
  }
  if (describe.extended && extended_after_kind) write_keyword(g, " EXTENDED");
  write_space(g);
  TW_CHECK(generate_guarded(g, describe.target));
  if (!describe.params.empty()) {
    write_char(g, '(');
    TW_CHECK(write_text_list(g, describe.params, false));
    write_char(g, ')');
  }
  if (describe.partition) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *describe.partition));
  }
  if (describe.column) {
    if (!rules.describe_column) {
      TW_CHECK(report_unsupported_inline(
          g, concat("A described column (DESCRIBE t c) is not supported in ", target_display_name(g))));
    } else if (describe.column->is(Kind::Literal) && !rules.describe_column_pattern) {
      TW_CHECK(report_unsupported_inline(
          g, concat("A pattern of described columns (DESCRIBE t 'a%') is not supported in ",
                    target_display_name(g))));
    } else {
      write_space(g);
      TW_CHECK(generate_guarded(g, *describe.column));
    }
  }
  if (describe.as_json) write_keyword(g, " AS JSON");
  for (const auto& [key, value] : describe.properties) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, key));
    write_char(g, '=');
    TW_CHECK(write_sql_fragment(g, value));
  }
  return {};
}

template <class Node>
Status write_privileges(Generator& g, const Node& node) {
  for (std::size_t i = 0; i < node.privileges.size(); ++i) {
    if (i) write(g, ", ");
    const ast::Privilege& p = node.privileges[i];
    TW_CHECK(write_sql_fragment(g, p.name, true));
    if (!p.columns.empty()) {
      write_char(g, '(');
      for (std::size_t c = 0; c < p.columns.size(); ++c) {
        if (c) write(g, ", ");
        // A column quoted in the source is held between double quotes.
        const std::string& column = p.columns[c];
        if (column.size() > 1 && column.front() == '"') {
          ast::Identifier name;
          name.name = column;
          generate_dotted_name(g, name);
        } else {
          TW_CHECK(write_sql_fragment(g, column));
        }
      }
      write_char(g, ')');
    }
  }
  return {};
}

// The name inside a securable stored by an earlier reader as the MySQL text
// of one backtick-quoted name ("`t`", backticks inside doubled); none for any
// other text.
std::optional<std::string> stored_backtick_name(const ast::Identifier& id) {
  const std::string& text = id.name;
  if (id.quoted || text.size() < 3 || text.front() != '`' || text.back() != '`') return std::nullopt;
  std::string inner;
  for (std::size_t i = 1; i + 1 < text.size(); ++i) {
    if (text[i] == '`') {
      if (i + 2 >= text.size() || text[i + 1] != '`') return std::nullopt;
      ++i;
    }
    inner.push_back(text[i]);
  }
  return inner;
}

// A grantee's name: one stored by an earlier reader as the MySQL text of
// one backtick-quoted name is that one quoted name.
void generate_stored_name(Generator& g, const ast::Identifier& id) {
  if (std::optional<std::string> inner = stored_backtick_name(id)) {
    ast::Identifier quoted = id;
    quoted.name = std::move(*inner);
    quoted.quoted = true;
    generate_identifier(g, quoted);
    return;
  }
  generate_identifier(g, id);
}

template <class Node>
Status write_securable(Generator& g, const Node& node) {
  if (node.kind) {
    TW_CHECK(write_sql_fragment(g, *node.kind, true));
    write_space(g);
  }
  const bool routine = node.kind && (*node.kind == "FUNCTION" || *node.kind == "PROCEDURE");
  // A quoted name (and a routine's) is case-sensitive and keeps its spelling.
  if (std::optional<std::string> inner = stored_backtick_name(node.securable)) {
    ast::Identifier quoted = node.securable;
    quoted.name = std::move(*inner);
    quoted.quoted = true;
    generate_identifier(g, quoted);
  } else if (routine && g.f().grant_routine_name_upper && !node.securable.quoted &&
             node.securable.name.find('"') == std::string::npos) {
    ast::Identifier upper = node.securable;
    upper.name = ascii_upper(upper.name);
    generate_identifier(g, upper);
  } else {
    generate_dotted_name(g, node.securable);
  }
  if (!node.function_params.empty()) {
    write_char(g, '(');
    TW_CHECK(write_text_list(g, node.function_params, false));
    write_char(g, ')');
  }
  return {};
}

template <class Node>
Status write_principals(Generator& g, const Node& node) {
  for (std::size_t i = 0; i < node.principals.size(); ++i) {
    if (i) write(g, ", ");
    const ast::GrantPrincipal& principal = node.principals[i];
    if (g.target() && statement_rules(*g.target()).user_grantee_word && !principal.is_role &&
        !principal.is_group && !principal.is_share) {
      write_keyword(g, "USER ");
    }
    TW_CHECK(generate_grant_principal(g, principal));
  }
  return {};
}

}  // namespace

Status generate_describe(Generator& g, const Rec<Kind::Describe>& describe) {
  const bool saved = g.hive_syntax;
  if (g.f().describe_backtick_quoting) g.hive_syntax = true;
  Status status = write_describe(g, describe);
  g.hive_syntax = saved;
  return status;
}

Status generate_grant_principal(Generator& g, const ast::GrantPrincipal& principal) {
  if (principal.is_role) {
    write_keyword(g, "ROLE ");
  } else if (principal.is_group) {
    write_keyword(g, "GROUP ");
  } else if (principal.is_share) {
    write_keyword(g, "SHARE ");
  }
  const bool accounts = g.target() && statement_rules(*g.target()).account_names;
  if (accounts && (principal.host || principal.name_as_string)) {
    // Both parts as strings: the one form every reader of accounts takes
    // for any text, whatever quote or "@" the text holds.
    write_escaped_string(g, principal.name.name);
    if (principal.host) {
      write_char(g, '@');
      write_escaped_string(g, principal.host->name.name);
    }
    return {};
  }
  // Elsewhere a grantee is a name alone: the user is written, and the host
  // it no longer names is reported.
  if (principal.host) TW_CHECK(report_unsupported_inline(g, "Account names with a host part (user@host)"));
  generate_stored_name(g, principal.name);
  return {};
}

namespace {

// RENAME USER and SET PASSWORD are statements of the engines that name
// accounts (user@host); where accounts are not so named they have no form
// (a user is renamed and given a password by ALTER USER or ALTER ROLE).
// Where the engine has no user accounts at all, no statement of accounts
// has one. Such a statement is written as read with a report. Its words up
// to USER or PASSWORD ("CREATE OR REPLACE USER"), or an empty text for a
// statement the target has.
std::string account_statement_without_form(const Generator& g,
                                           const std::vector<AccountStatementPiece>& pieces) {
  if (!g.target()) return {};
  const bool no_accounts = g.f().user_accounts_missing;
  if (!no_accounts && statement_rules(*g.target()).account_names) return {};
  std::string words;
  for (const AccountStatementPiece& piece : pieces) {
    if (piece.form != AccountStatementPiece::Form::Token) return {};
    if (!words.empty()) words += ' ';
    words += ascii_upper(piece.text);
    if (!word_equal(piece.text, "USER") && !word_equal(piece.text, "PASSWORD")) continue;
    if (no_accounts || words == "RENAME USER" || words == "SET PASSWORD") return words;
    return {};
  }
  return {};
}

}  // namespace

TW_WRITER(Command) {
  // A statement of accounts read where accounts are named (CREATE USER,
  // DROP USER, SET PASSWORD ...) is kept as text; it is written again from
  // its pieces, each account as a grantee is written for the target (an
  // account with a host is reported where accounts have no form), strings
  // and quoted names by the target's rules. Any other command, and one
  // written with no read dialect, is its text.
  const std::optional<DialectType> source = g.source_dialect();
  std::optional<std::vector<AccountStatementPiece>> pieces;
  if (source && statement_rules(*source).account_names) pieces = account_statement_pieces(n.this_, *source);
  if (!pieces) return generate_command(g, n);
  if (const std::string statement = account_statement_without_form(g, *pieces); !statement.empty())
    TW_CHECK(report_unsupported_inline(g, concat(statement, " is not supported by the target dialect")));
  std::vector<RawToken> parts;
  parts.reserve(pieces->size());
  for (AccountStatementPiece& piece : *pieces) {
    // Each piece is written in place, then taken back as text for the
    // blank rules of command text.
    const std::size_t mark = g.output.size();
    switch (piece.form) {
      case AccountStatementPiece::Form::Token:
        write(g, piece.text);
        break;
      case AccountStatementPiece::Form::String:
        write_escaped_string(g, piece.text);
        break;
      case AccountStatementPiece::Form::QuotedName:
        generate_name(g, piece.text, true);
        break;
      case AccountStatementPiece::Form::Account: {
        ast::GrantPrincipal account;
        account.name.name = std::move(piece.text);
        account.name.quoted = piece.user_quoted;
        account.name_as_string = piece.user_as_string;
        if (piece.host) {
          account.host.emplace();
          account.host->name.name = std::move(*piece.host);
          account.host->name.quoted = piece.host_quoted;
          account.host->as_string = piece.host_as_string;
        }
        TW_CHECK(generate_grant_principal(g, account));
        break;
      }
    }
    parts.push_back(RawToken{g.output.substr(mark), piece.type});
    g.output.resize(mark);
  }
  write(g, join_raw_tokens(parts));
  return {};
}

Status generate_grant(Generator& g, const Rec<Kind::Grant>& grant) {
  write_keyword(g, "GRANT ");
  TW_CHECK(write_privileges(g, grant));
  write_keyword(g, " ON ");
  TW_CHECK(write_securable(g, grant));
  write_keyword(g, " TO ");
  TW_CHECK(write_principals(g, grant));
  if (grant.grant_option) write_keyword(g, " WITH GRANT OPTION");
  if (grant.as_principal) {
    write_keyword(g, " AS ");
    generate_stored_name(g, *grant.as_principal);
  }
  return {};
}

Status generate_revoke(Generator& g, const Rec<Kind::Revoke>& revoke) {
  write_keyword(g, "REVOKE ");
  if (revoke.grant_option) write_keyword(g, "GRANT OPTION FOR ");
  TW_CHECK(write_privileges(g, revoke));
  write_keyword(g, " ON ");
  TW_CHECK(write_securable(g, revoke));
  write_keyword(g, " FROM ");
  TW_CHECK(write_principals(g, revoke));
  if (revoke.cascade) {
    write_keyword(g, " CASCADE");
  } else if (revoke.restrict) {
    write_keyword(g, " RESTRICT");
  }
  return {};
}

}  // namespace tarnwick
