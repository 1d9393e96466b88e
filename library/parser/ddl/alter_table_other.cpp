// ALTER TABLE MODIFY and CHANGE, constraints written without ADD, DELETE,
// SWAP WITH, CLUSTER BY, AUTO_INCREMENT and REPLACE PARTITION.
#include <optional>
#include <utility>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/ddl/alter_table_internal.h"
#include "parser/ddl/columns.h"
#include "parser/ddl/constraints.h"
#include "parser/ddl/raw_text.h"
#include "parser/types/data_types.h"
#include "text.h"

namespace tarnwick::alter_detail {

namespace {

// Reads the remaining action families of ALTER TABLE, choosing by the dialect's feature flags
// between a typed action and SQL text. MODIFY and CHANGE share one pattern: where a flag asks for
// it, a typed attempt runs first, and if it does not reach the end of the action it puts the
// cursor back so that the same tokens can be collected as text. Because of this, the attempts must
// change nothing but the cursor. The other readers make a single pass and return the first error.
bool at_action_end(const Parser& p) {
  return p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::Eof);
}

// Null for anything but a string literal. The pointer leads into `e`, so it is valid only as long
// as that expression lives.
const std::string* string_literal(const Expression& e) {
  const auto* lit = e.get_if<Kind::Literal>();
  if (lit == nullptr) return nullptr;
  const auto* s = std::get_if<ast::Literal::String>(&lit->value);
  return s ? &s->_0 : nullptr;
}

}  // namespace

namespace {

// MODIFY [COLUMN] <definition> [FIRST | AFTER c] up to the action's end, or
// nothing (the cursor back where it was) for what is no column definition.
std::optional<Action> typed_modify(Parser& p) {
  // Saved before the optional COLUMN is consumed, so that going back restores that word too and
  // parse_modify_action can match it again.
  const std::size_t from = p.position;
  p.match(TokenType::Column);
  Action::ModifyColumn modify;
  auto column = parse_column_def(p);
  // A failure here is not reported: it only marks the attempt as unread, and the caller then falls
  // back to text.
  bool read = column.ok();
  if (read) {
    modify.column = std::move(*column);
    if (p.match(TokenType::After)) {
      auto name = expect_identifier(p);
      read = name.ok();
      if (read) modify.position = ast::ColumnPosition(ast::ColumnPosition::After{std::move(*name)});
    } else if (p.match(TokenType::First)) {
      modify.position = ast::ColumnPosition(ast::ColumnPosition::First{});
    }
  }
  // A definition that was read but is followed by more words also counts as failed; accepting it
  // would drop those words or leave them to be read as another action.
  if (!read || (!at_action_end(p) && !p.check(TokenType::Comma))) {
    p.position = from;
    return std::nullopt;
  }
  return Action(std::move(modify));
}

}  // namespace

// Three ways by feature flag: ClickHouse text, a typed attempt that may fall through to text, or a
// typed reading whose errors are final.
Result<Action> parse_modify_action(Parser& p) {
  if (p.features().engine_codec_and_projection_ddl) {
    RawCollect how;
    // In MODIFY SETTING a = 1, b = 2 the comma separates settings and not actions, so it must not
    // end the text.
    how.commas_pass = p.check(TokenType::Settings) || p.check_identifier("SETTING");
    TW_TRY(std::string sql, collect_raw_action(p, {RawToken{"MODIFY", TokenType::Var}}, how));
    return raw_action(std::move(sql));
  }
  if (p.features().modify_column_definitions) {
    // When this gives nothing the cursor is back at its start, and the text path at the end of the
    // method takes over.
    if (std::optional<Action> modify = typed_modify(p)) return std::move(*modify);
  } else if (p.features().auto_random_table_options) {
    // No position is saved on this path, so there is no way back to text and a failed definition
    // is returned as the error.
    p.match(TokenType::Column);
    Action::ModifyColumn modify;
    if (p.check(TokenType::If) && p.check_next(TokenType::Exists)) {
      p.position += 2;
      modify.if_exists = true;
    }
    TW_TRY(modify.column, parse_column_def(p));
    if (p.match(TokenType::After)) {
      TW_TRY(ast::Identifier name, expect_identifier(p));
      modify.position = ast::ColumnPosition(ast::ColumnPosition::After{std::move(name)});
    } else if (p.match(TokenType::First)) {
      modify.position = ast::ColumnPosition(ast::ColumnPosition::First{});
    }
    return Action(std::move(modify));
  }
  // MODIFY (c type, ...) lists its definitions in parentheses and has no
  // COLUMN word: the words stay as read.
  const bool listed = !p.match(TokenType::Column) && p.check(TokenType::LParen);
  RawCollect how;
  how.backtick_names = true;
  if (listed) {
    TW_TRY(std::string sql, collect_raw_action(p, {RawToken{"MODIFY", TokenType::Var}}, how));
    return raw_action(std::move(sql));
  }
  // COLUMN is always put in the lead, so MODIFY c INT and MODIFY COLUMN c INT both give a text
  // that begins MODIFY COLUMN.
  TW_TRY(std::string sql,
         collect_raw_action(p, {RawToken{"MODIFY", TokenType::Var}, RawToken{"COLUMN", TokenType::Column}},
                            how));
  return raw_action(std::move(sql));
}

namespace {

// CHANGE old new <type> [COMMENT '...'] up to the action's end, or nothing
// (the cursor back where it was) for a longer definition.
std::optional<Action> typed_change(Parser& p) {
  const std::size_t from = p.position;
  // Every early exit goes through this, so no failed attempt leaves the cursor partway.
  auto back = [&p, from]() -> std::optional<Action> {
    p.position = from;
    return std::nullopt;
  };
  auto name = [&p]() {
    return parse_with_span(p, [](Parser& q) { return expect_plain_identifier_name(q); });
  };
  Action::ChangeColumn change;
  auto old_name = name();
  if (!old_name) return back();
  change.old_name = std::move(*old_name);
  auto new_name = name();
  if (!new_name) return back();
  change.new_name = std::move(*new_name);
  auto type = parse_guarded_data_type(p);
  if (!type) return back();
  change.data_type = std::move(*type);
  if (p.match(TokenType::Comment)) {
    auto comment = p.expect_string();
    if (!comment) return back();
    change.comment = std::move(*comment);
  }
  // Only a comma or the end of the action may follow. With CHANGE a b INT NOT NULL the type is
  // read, NOT remains, and the whole attempt is given up so that the words are kept as text.
  if (!at_action_end(p) && !p.check(TokenType::Comma)) return back();
  return Action(std::move(change));
}

}  // namespace

Result<Action> parse_change_action(Parser& p) {
  p.match(TokenType::Column);
  if (p.features().alter_change_as_text) {
    if (std::optional<Action> change = typed_change(p)) return std::move(*change);
    // The failed attempt left the cursor on the old name, after the optional COLUMN, so the text
    // below supplies CHANGE COLUMN itself.
    const std::size_t from = p.position;
    long depth = 0;
    while (!at_action_end(p)) {
      const TokenType type = p.peek_type();
      // Only a comma outside parentheses separates actions: in CHANGE a b DECIMAL(10, 2) the comma
      // is met at depth 1 and passed over.
      if (type == TokenType::Comma && depth == 0) break;
      if (type == TokenType::LParen) ++depth;
      if (type == TokenType::RParen) --depth;
      p.bump();
    }
    return raw_action("CHANGE COLUMN " + p.join_token_texts(from, p.position));
  }
  Action::ChangeColumn change;
  TW_TRY(change.old_name, parse_with_span(p, [](Parser& q) { return expect_plain_identifier_name(q); }));
  TW_TRY(change.new_name, parse_with_span(p, [](Parser& q) { return expect_plain_identifier_name(q); }));
  // The type may be left out, so it is read only if a word that can begin one follows. COMMENT is
  // ruled out by name so that it is not taken for a type.
  if (!at_action_end(p) && !p.check(TokenType::Comma) && !p.check(TokenType::Comment) &&
      (p.check(TokenType::Identifier) || p.check(TokenType::Var) || p.check_non_reserved())) {
    TW_TRY(ast::DataType type, parse_guarded_data_type(p));
    change.data_type = std::move(type);
  } else if (p.features().change_column_takes_type) {
    return p.error_at_current("Expected the column's type after CHANGE COLUMN old new");
  }
  if (p.match(TokenType::Comment)) {
    TW_TRY(std::string comment, p.expect_string());
    change.comment = std::move(comment);
  }
  if (p.match_text_seq({"CASCADE"})) {
    change.cascade = true;
  } else {
    p.match_text_seq({"RESTRICT"});
  }
  return Action(std::move(change));
}

// The cursor is on the keyword itself. CONSTRAINT and DELETE are consumed here, and any other word
// is left for the constraint reader, which needs to see it.
Result<Action> parse_constraint_or_delete_action(Parser& p) {
  if (p.match(TokenType::Constraint)) {
    TW_TRY(ast::Identifier name, expect_plain_identifier(p));
    TW_TRY(ast::TableConstraint c, parse_table_constraint(p, std::move(name)));
    return Action(Action::AddConstraint{std::move(c)});
  }
  if (p.match(TokenType::Delete)) {
    // Tested before WHERE is demanded, because in ClickHouse the whole action is kept as text with
    // its DELETE put back in front.
    if (p.features().engine_codec_and_projection_ddl) {
      TW_TRY(std::string sql, collect_raw_action(p, {RawToken{"DELETE", TokenType::Delete}}, RawCollect{}));
      return raw_action(std::move(sql));
    }
    TW_CHECK(p.expect(TokenType::Where));
    TW_TRY(Expression condition, parse_expression_stacked(p));
    return Action(Action::Delete{std::move(condition)});
  }
  TW_TRY(ast::TableConstraint c, parse_named_table_constraint(p));
  return Action(Action::AddConstraint{std::move(c)});
}

Result<Action> parse_swap_action(Parser& p) {
  TW_CHECK(p.expect(TokenType::With));
  TW_TRY(ast::TableRef table, parse_table_ref(p));
  return Action(Action::SwapWith{std::move(table)});
}

Result<Action> parse_cluster_action(Parser& p) {
  TW_CHECK(p.expect(TokenType::By));
  // NONE has no column list and no typed form here, so it becomes fixed text.
  if (p.match_identifier("NONE")) return raw_action("CLUSTER BY NONE");
  TW_CHECK(p.expect(TokenType::LParen));
  // The items are read as ordering terms, so each is wrapped in its own Ordered node below instead
  // of being kept as a plain column name.
  TW_TRY(std::vector<ast::Ordered> items, parse_ordered(p));
  TW_CHECK(p.expect(TokenType::RParen));
  Action::ClusterBy cluster;
  for (ast::Ordered& item : items)
    cluster.expressions.push_back(Expression::make<Kind::Ordered>(std::move(item)));
  return Action(std::move(cluster));
}

Result<Action> parse_auto_increment_action(Parser& p) {
  p.bump();
  TW_CHECK(p.expect(TokenType::Eq));
  // Taken after the "=", so that the joined text holds the value alone: AUTO_INCREMENT = 100
  // becomes AUTO_INCREMENT=100.
  const std::size_t from = p.position;
  // The value is read only to find where it ends; its tokens are the text.
  TW_TRY(Expression value, parse_expression_stacked(p));
  (void)value;
  return raw_action("AUTO_INCREMENT=" + p.join_token_texts(from, p.position));
}

Result<Action> parse_replace_action(Parser& p) {
  // Unlike most families, this one is entered on its own keyword, so REPLACE has to be skipped
  // first.
  p.bump();
  if (!p.match(TokenType::Partition))
    return p.error_at_current("Expected PARTITION after REPLACE in ALTER TABLE");
  Action::ReplacePartition replace;
  if (p.match_text_seq({"ALL"})) {
    replace.partition = make_identifier_expression("ALL");
  } else if (p.match_text_seq({"ID"})) {
    TW_TRY(Expression id, parse_expression_stacked(p));
    ast::Raw raw;
    if (const std::string* text = string_literal(id)) {
      // The literal's text is quoted again for the output, since the node holds the string without
      // its surrounding quotes.
      raw.sql = "ID " + quoted_string(p, *text);
    } else {
      raw.sql = "ID ?";
    }
    replace.partition = Expression::make<Kind::Raw>(std::move(raw));
  } else {
    TW_TRY(replace.partition, parse_expression_stacked(p));
  }
  // FROM is optional; without it `source` stays at its default.
  if (p.match(TokenType::From)) {
    TW_TRY(ast::TableRef source, parse_table_ref(p));
    replace.source = Expression::make<Kind::Table>(std::move(source));
  }
  return Action(std::move(replace));
}

}  // namespace tarnwick::alter_detail
