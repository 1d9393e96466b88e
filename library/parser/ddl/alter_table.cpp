// ALTER TABLE: the statement frame, the entry of one action (the TiDB
// option prologue and the dispatch on the leading word) and the raw text of
// the actions the tree has no structured form for.
#include "parser/ddl/alter_table.h"

#include <utility>

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/ddl/alter_table_internal.h"
#include "parser/ddl/columns.h"
#include "parser/ddl/constraints.h"
#include "parser/ddl/raw_text.h"
#include "parser/ddl/table_options.h"
#include "text.h"

namespace tarnwick {

using alter_detail::Action;

namespace alter_detail {

Result<std::string> collect_raw_action(Parser& p, std::vector<RawToken> lead, RawCollect how) {
  std::vector<RawToken> pieces = std::move(lead);
  long depth = 0;
  while (!p.at_end() && !p.check(TokenType::Semicolon) && !p.check(TokenType::Eof)) {
    const TokenType type = p.peek_type();
    if (type == TokenType::Comma && (how.any_comma_ends || (depth == 0 && !how.commas_pass))) break;
    if (type == TokenType::RParen && how.stop_below_zero && depth == 0) {
      p.bump();
      break;
    }
    TW_TRY(const Token* t, p.advance());
    if (type == TokenType::QuotedIdentifier) {
      pieces.push_back(RawToken{quoted_text(t->text(), how.backtick_names ? '`' : '"'), type});
    } else {
      pieces.push_back(RawToken{token_sql(p, *t), type});
    }
    if (type == TokenType::LParen) ++depth;
    if (type == TokenType::RParen) --depth;
  }
  return join_raw_tokens(pieces);
}

Result<ast::TableConstraint> parse_named_table_constraint(Parser& p) {
  std::optional<ast::Identifier> name;
  if (p.match(TokenType::Constraint)) {
    TW_TRY(ast::Identifier n, expect_identifier_or_keyword(p));
    name = std::move(n);
  }
  return parse_table_constraint(p, std::move(name));
}

}  // namespace alter_detail

namespace {

using namespace alter_detail;  // NOLINT(build/namespaces)

// The first token of an action kept as text, written back as read: a string
// keeps its quotes, a dollar-quoted text its dollars.
Result<RawToken> next_lead_token(Parser& p) {
  TW_TRY(const Token* t, p.advance());
  return RawToken{token_sql(p, *t), TokenType::Var};
}

bool is_auto_random_base(const ast::TiDBTableOption& option) {
  return option.kind.get_if<ast::TiDBTableOptionKind::AutoRandomBase>() != nullptr;
}

Action tidb_option_action(ast::TiDBTableOption option, bool force) {
  return Action(Action::SetTiDBTableOption{std::move(option), force});
}

// The one ALTER option of a TiDB executable comment, read on a parser of
// its own; the main cursor does not move.
Result<Action> parse_tidb_comment_option(Parser& p, const std::string& body) {
  TW_TRY(Parser nested, new_executable_comment_parser(p, body));
  // FORCE may arrive as a keyword token: it is matched by its text.
  const bool force = nested.match_text("FORCE");
  std::optional<Action> action;
  if (nested.match_identifier("REMOVE")) {
    if (!nested.match_identifier("TTL")) return nested.error_at_current("Expected TTL after REMOVE");
    action = Action(Action::RemoveTiDBTtl{true});
  } else {
    TW_TRY(auto option, parse_tidb_table_option(nested, true));
    if (!option) return nested.error_at_current("Unsupported TiDB ALTER option in executable comment");
    if (force && !is_auto_random_base(*option)) {
      return nested.error_at_current("FORCE is only supported with AUTO_RANDOM_BASE in TiDB");
    }
    action = tidb_option_action(std::move(*option), force);
  }
  if (!nested.at_end() && nested.peek_type() != TokenType::Eof) {
    return nested.error_at_current("Unexpected tokens in TiDB executable ALTER option");
  }
  return std::move(*action);
}

// The TiDB options that may stand as an action: in an executable comment,
// after FORCE, REMOVE TTL, or plain. None when no option starts here.
Result<std::optional<Action>> parse_tidb_action(Parser& p) {
  using R = std::optional<Action>;
  std::vector<std::string> bodies = take_executable_comments(p, TidbOptionContext::InAlterTable);
  if (bodies.size() > 1)
    return p.error_at_current("Only one TiDB executable ALTER option is allowed per action");
  if (bodies.size() == 1) {
    TW_TRY(Action a, parse_tidb_comment_option(p, bodies.front()));
    return R(std::move(a));
  }
  if (p.match_text("FORCE")) {
    TW_TRY(auto option, parse_tidb_table_option(p, false));
    if (!option) return p.error_at_current("Expected a TiDB table option after FORCE");
    if (!is_auto_random_base(*option)) {
      return p.error_at_current("FORCE is only supported with AUTO_RANDOM_BASE in TiDB");
    }
    return R(tidb_option_action(std::move(*option), true));
  }
  if (p.match_identifier("REMOVE")) {
    if (p.match_identifier("TTL")) return R(Action(Action::RemoveTiDBTtl{false}));
    --p.position;
  }
  TW_TRY(auto option, parse_tidb_table_option(p, false));
  if (option) return R(tidb_option_action(std::move(*option), false));
  return R();
}

bool is_partition_maintenance_word(const Parser& p) {
  for (std::string_view w : {"REORGANIZE", "COALESCE", "EXCHANGE", "ANALYZE", "OPTIMIZE", "REBUILD", "REPAIR",
                             "DISCARD", "IMPORT"}) {
    if (p.check_identifier(w)) return true;
  }
  return false;
}

// ALGORITHM = x and LOCK = y, separated by commas. A comma after them is
// consumed; `comma` tells whether one was.
Status parse_alter_options(Parser& p, ast::AlterTable& t, bool& comma) {
  comma = false;
  while (true) {
    const bool algorithm = p.match_identifier("ALGORITHM");
    // LOCK may arrive as a keyword token: it is matched by its text.
    if (!algorithm && !p.match_text("LOCK")) break;
    TW_CHECK(p.expect(TokenType::Eq));
    TW_TRY(std::string value, expect_identifier_name(p));
    (algorithm ? t.algorithm : t.lock) = std::move(value);
    comma = p.match(TokenType::Comma);
    if (!comma) break;
  }
  return {};
}

bool is_action_start(const Parser& p) {
  switch (p.peek_type()) {
    case TokenType::Add:
    case TokenType::Alter:
    case TokenType::Drop:
    case TokenType::Rename:
    case TokenType::Set:
    case TokenType::Delete:
    case TokenType::Update:
    case TokenType::Comment:
    case TokenType::Replace:
      return true;
    default:
      break;
  }
  for (std::string_view w :
       {"MODIFY", "DETACH", "ATTACH", "FREEZE", "CLEAR", "MATERIALIZE", "MOVE", "REMOVE", "APPLY"}) {
    if (p.check_identifier(w)) return true;
  }
  return false;
}

// A table constraint added after a shared ADD.
bool starts_table_constraint(const Parser& p) {
  switch (p.peek_type()) {
    case TokenType::Constraint:
    case TokenType::ForeignKey:
    case TokenType::PrimaryKey:
    case TokenType::Unique:
      return true;
    default:
      return false;
  }
}

}  // namespace

Result<Action> parse_alter_table(Parser& p) {
  if (p.features().auto_random_table_options) {
    TW_TRY(auto tidb, parse_tidb_action(p));
    if (tidb) return std::move(*tidb);
  }
  if (!p.at_end()) {
    if (p.match(TokenType::Add)) return parse_add_action(p);
    if (p.match(TokenType::Alter)) return parse_alter_action(p);
    if (p.match(TokenType::Drop)) return parse_drop_action(p);
    if (p.match(TokenType::Rename)) return parse_rename_action(p);
  }
  if (p.match_identifier("MODIFY")) return parse_modify_action(p);
  if (p.match_identifier("CHANGE")) return parse_change_action(p);
  switch (p.peek_type()) {
    case TokenType::Constraint:
    case TokenType::Delete:
    case TokenType::ForeignKey:
    case TokenType::PrimaryKey:
    case TokenType::Unique:
      return parse_constraint_or_delete_action(p);
    default:
      break;
  }
  if (p.match_text("SWAP")) return parse_swap_action(p);
  if (p.check(TokenType::Set)) return parse_set_action(p);
  if (p.match_text("UNSET")) return parse_unset_action(p);
  if (p.match_text("CLUSTER")) return parse_cluster_action(p);
  if (p.check(TokenType::AutoIncrement)) return parse_auto_increment_action(p);
  if (p.check(TokenType::Replace)) return parse_replace_action(p);
  if (p.features().engine_codec_and_projection_ddl) {
    // Every other ClickHouse mutation and maintenance action is kept as text.
    TW_TRY(RawToken lead, next_lead_token(p));
    TW_TRY(std::string sql, collect_raw_action(p, {std::move(lead)}, RawCollect{}));
    return raw_action(std::move(sql));
  }
  if (is_partition_maintenance_word(p)) {
    TW_TRY(RawToken lead, next_lead_token(p));
    RawCollect how;
    how.stop_below_zero = true;
    TW_TRY(std::string sql, collect_raw_action(p, {std::move(lead)}, how));
    return raw_action(std::move(sql));
  }
  return p.error_at_current_owned(
      "Expected ADD, DROP, RENAME, ALTER, SET, UNSET, SWAP, CLUSTER, or REPLACE in ALTER TABLE, got " +
      std::string(token_type_name(p.peek_type())));
}

Result<Expression> parse_alter_table_statement(Parser& p, std::optional<std::string> table_modifier) {
  TW_CHECK(p.expect(TokenType::Table));
  ast::AlterTable t;
  t.table_modifier = std::move(table_modifier);
  if (p.check(TokenType::If) && p.check_next(TokenType::Exists)) {
    p.position += 2;
    t.if_exists = true;
  }
  const bool only = p.match(TokenType::Only);
  TW_TRY(t.name, parse_table_ref(p));
  if (only) t.name.only = true;
  if (p.features().auto_random_table_options) drop_tidb_feature_comments(t.name.trailing_comments);
  TW_TRY(auto cluster, parse_on_cluster(p));
  if (cluster) {
    ast::ThisRecord on;
    on.this_ = std::move(*cluster);
    t.on_cluster = std::move(on);
  }
  if (p.match(TokenType::Partition)) {
    TW_CHECK(p.expect(TokenType::LParen));
    std::vector<std::tuple<ast::Identifier, Expression>> pairs;
    do {
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      TW_CHECK(p.expect(TokenType::Eq));
      TW_TRY(Expression value, parse_expression_stacked(p));
      pairs.emplace_back(make_identifier(std::move(name)), std::move(value));
    } while (p.match(TokenType::Comma));
    TW_CHECK(p.expect(TokenType::RParen));
    t.partition = std::move(pairs);
  }
  bool more = true;
  if (p.check_identifier("ALGORITHM")) {
    // Options before the first action; a comma after them leads on to the
    // actions.
    TW_CHECK(parse_alter_options(p, t, more));
    if (more && (p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::Eof))) more = false;
  }
  while (more) {
    if (p.check_identifier("ALGORITHM")) {
      bool comma = false;
      TW_CHECK(parse_alter_options(p, t, comma));
      break;
    }
    if (p.check(TokenType::With)) {
      p.bump();
      if (p.match(TokenType::Check)) {
        t.with_check = "WITH CHECK";
      } else if (p.match_identifier("NOCHECK")) {
        t.with_check = "WITH NOCHECK";
      }
    }
    const bool after_add_column =
        !t.actions.empty() && t.actions.back().get_if<Action::AddColumn>() != nullptr;
    // One ADD or DROP shared by the actions after it: ADD a INT,
    // CONSTRAINT c UNIQUE (a), b INT and DROP COLUMN a, CONSTRAINT c,
    // COLUMN b.
    const bool shared = p.features().shared_add_and_drop && !t.actions.empty();
    const bool after_add = shared && (after_add_column || t.actions.back().is<Action::AddConstraint>());
    const bool after_drop = shared && (t.actions.back().is<Action::DropColumn>() ||
                                       t.actions.back().is<Action::DropConstraint>());
    if (after_drop && (p.check(TokenType::Column) || p.check(TokenType::Constraint))) {
      TW_TRY(Action a, alter_detail::parse_drop_action(p));
      t.actions.push_back(std::move(a));
    } else if (after_add && !is_action_start(p) && !starts_table_constraint(p)) {
      p.match(TokenType::Column);
      TW_TRY(Action a, alter_detail::parse_add_single_column(p));
      t.actions.push_back(std::move(a));
    } else if (after_add_column && !is_action_start(p) && !(shared && starts_table_constraint(p))) {
      // A further column after ADD COLUMN a INT, written without ADD.
      p.match(TokenType::Column);
      TW_TRY(Action a, alter_detail::parse_add_single_column(p));
      t.actions.push_back(std::move(a));
    } else if (p.check_identifier("ALGORITHM") || p.check_text("LOCK")) {
      bool comma = false;
      TW_CHECK(parse_alter_options(p, t, comma));
      break;
    } else if (p.features().added_column_list_places && p.check(TokenType::Add) &&
               p.check_next_identifier("COLUMNS") && p.peek_type_at(2) == TokenType::LParen) {
      TW_CHECK(alter_detail::parse_add_columns_with_places(p, t.actions));
    } else {
      TW_TRY(Action a, parse_alter_table(p));
      t.actions.push_back(std::move(a));
    }
    if (!p.match(TokenType::Comma)) break;
    if (p.check_identifier("ALGORITHM")) {
      bool comma = false;
      TW_CHECK(parse_alter_options(p, t, comma));
      break;
    }
  }
  // The ALTER TABLE node has no place for a trailing SETTINGS list; it is
  // refused rather than dropped, so a statement is never written back
  // without its settings.
  if (p.features().engine_codec_and_projection_ddl && p.check(TokenType::Settings)) {
    return p.error_at_current("SETTINGS after ALTER TABLE actions is not supported");
  }
  return Expression::make<Kind::AlterTable>(std::move(t));
}

// RENAME TABLE a TO b, the rename of the MySQL family, reads as ALTER TABLE
// a RENAME TO b. Several renames in one statement (RENAME TABLE a TO b, c TO
// d) run in order as one change, which no other target has a statement
// for: that statement is kept as its text.
Result<Expression> parse_rename_table_statement(Parser& p, std::size_t start) {
  TW_CHECK(p.expect(TokenType::Rename));
  TW_CHECK(p.expect(TokenType::Table));
  ast::AlterTable t;
  TW_TRY(t.name, parse_table_ref(p));
  TW_CHECK(p.expect(TokenType::To));
  TW_TRY(ast::TableRef to, parse_table_ref(p));
  if (p.check(TokenType::Comma)) return collect_raw_statement_text(p, start);
  t.actions.push_back(Action(Action::RenameTable{std::move(to)}));
  return Expression::make<Kind::AlterTable>(std::move(t));
}

}  // namespace tarnwick
