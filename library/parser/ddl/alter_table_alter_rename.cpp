// ALTER TABLE ALTER and RENAME actions (index visibility, sort and
// distribution keys, column changes, column, table and index renames) and
// the ALTER COLUMN action reader shared with ALTER VIEW.
#include <utility>

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/ddl/alter_table.h"
#include "parser/ddl/alter_table_internal.h"
#include "parser/expressions/expressions.h"
#include "parser/types/data_types.h"
#include "text.h"

namespace tarnwick {

namespace {

using alter_detail::Action;

using ColumnAction = ast::AlterColumnAction;

// ( a, b, ... ) of plain names; the ")" is consumed when present. None
// without "(".
std::optional<std::vector<Expression>> parse_paren_identifier_tuple(Parser& p) {
  if (!p.match(TokenType::LParen)) return std::nullopt;
  std::vector<Expression> names;
  // Stops at the first token that is not a name. An empty pair of parentheses therefore gives an
  // empty list, which callers can tell from the missing "(" that gives nullopt.
  while (p.check(TokenType::Identifier) || p.check(TokenType::QuotedIdentifier) || p.check(TokenType::Var)) {
    const Token& t = p.peek();
    names.push_back(Expression::make<Kind::Identifier>(
        identifier_from_token(p, t, t.token_type == TokenType::QuotedIdentifier)));
    p.bump();
    if (!p.match(TokenType::Comma)) break;
  }
  p.match(TokenType::RParen);
  return names;
}

// The data type and its COLLATE and USING tails.
Result<ColumnAction> parse_data_type_tail(Parser& p) {
  ColumnAction::SetDataType set;
  TW_TRY(set.data_type, parse_guarded_data_type(p));
  if (p.match(TokenType::Collate)) {
    // The collation may be written as a string or as a name; both end up in the same text field.
    if (p.check(TokenType::String)) {
      TW_TRY(std::string text, p.next_token_text());
      set.collate = std::move(text);
    } else {
      TW_TRY(std::string name, expect_identifier_name(p));
      set.collate = std::move(name);
    }
  }
  // The optional USING expression comes after COLLATE; in the other order the COLLATE would be
  // left unread.
  if (p.match(TokenType::Using)) {
    TW_TRY(Expression e, parse_expression_stacked(p));
    set.using_ = std::move(e);
  }
  return ColumnAction(std::move(set));
}

// A name of one part, or, in ClickHouse, of two parts joined by ".".
Result<ast::Identifier> rename_column_name(Parser& p, bool second_plain) {
  // The first part may be a keyword in every dialect. `second_plain` governs only the part after
  // the dot: parse_rename_action passes true for the old name and false for the new one.
  TW_TRY(ast::Identifier name, expect_identifier_or_keyword(p));
  if (p.features().engine_codec_and_projection_ddl && p.match(TokenType::Dot)) {
    ast::Identifier second;
    if (second_plain) {
      TW_TRY(second, expect_plain_identifier(p));
    } else {
      TW_TRY(second, expect_identifier_or_keyword(p));
    }
    // The parts are merged into one identifier, so n.a becomes a single name with the text "n.a".
    name.name += "." + second.name;
  }
  return name;
}

}  // namespace

// The caller has already read the column's name, and the first word here picks the action. Each
// branch either returns an action or reports what it expected, so no branch falls into the next
// once its first word is consumed.
Result<ast::AlterColumnAction> parse_alter_column_action(Parser& p) {
  if (p.match(TokenType::Comment)) {
    TW_TRY(std::string text, p.expect_string());
    return ColumnAction(ColumnAction::Comment{std::move(text)});
  }
  if (p.match(TokenType::Drop)) {
    if (p.check(TokenType::Not)) {
      if (!p.check_next(TokenType::Null)) {
        // Steps over NOT before reporting, so the error points at the word that should have been
        // NULL.
        p.bump();
        return p.error_at_current("Expected NOT NULL or DEFAULT after DROP");
      }
      p.position += 2;
      return ColumnAction(ColumnAction::DropNotNull{});
    }
    if (p.match(TokenType::Default)) return ColumnAction(ColumnAction::DropDefault{});
    return p.error_at_current("Expected NOT NULL or DEFAULT after DROP");
  }
  if (p.match(TokenType::Set)) {
    // Both words are checked before either is consumed; a SET NOT followed by something else
    // reaches the error at the end of this block.
    if (p.check(TokenType::Not) && p.check_next(TokenType::Null)) {
      p.position += 2;
      return ColumnAction(ColumnAction::SetNotNull{});
    }
    if (p.match(TokenType::Default)) {
      // Any expression: nothing of the column's definition follows it here.
      TW_TRY(Expression value, parse_expression_stacked(p));
      return ColumnAction(ColumnAction::SetDefault{std::move(value)});
    }
    if (p.match_identifier("DATA")) {
      // TYPE can arrive as its own token or as an ordinary name, so both are tried. The result is
      // not checked, which makes the word optional after DATA.
      if (!p.match(TokenType::Type)) p.match_identifier("TYPE");
      return parse_data_type_tail(p);
    }
    if (p.match_identifier("VISIBLE")) return ColumnAction(ColumnAction::SetVisible{});
    if (p.match_identifier("INVISIBLE")) return ColumnAction(ColumnAction::SetInvisible{});
    return p.error_at_current("Expected NOT NULL, DEFAULT, VISIBLE, or INVISIBLE after SET");
  }
  if (p.match(TokenType::Type)) return parse_data_type_tail(p);
  // Has to come before the test for any name below, which would otherwise take the word TYPE
  // itself as the data type.
  if (p.match_identifier("TYPE")) return parse_data_type_tail(p);
  // A bare type, as in ALTER c VARCHAR(10): a name that is none of the words above is taken as the
  // start of a data type and stays unread for the type reader.
  if (p.check(TokenType::Identifier) || p.check(TokenType::QuotedIdentifier) || p.check(TokenType::Var)) {
    return parse_data_type_tail(p);
  }
  return p.error_at_current("Expected SET, DROP, or TYPE in ALTER COLUMN");
}

namespace alter_detail {

// Table level forms are tried by their leading word, and what matches none of them is a change to
// a column, with or without the word COLUMN.
Result<Action> parse_alter_action(Parser& p) {
  if (p.match(TokenType::Index)) {
    TW_TRY(ast::Identifier name, expect_plain_identifier(p));
    bool visible = false;
    if (p.match_identifier("VISIBLE")) {
      // One of the two words is required, so `visible` is never left at its initial false by
      // omission.
      visible = true;
    } else if (!p.match_identifier("INVISIBLE")) {
      return p.error_at_current("Expected VISIBLE or INVISIBLE after ALTER INDEX name");
    }
    return Action(Action::AlterIndex{std::move(name), visible});
  }
  if (p.match_identifier("SORTKEY")) {
    Action::AlterSortKey key;
    if (p.check_text("AUTO") || p.check_text("NONE")) {
      // The word is copied in upper case before the cursor moves on, so auto and AUTO give the
      // same action.
      key.this_ = ascii_upper(p.peek_text());
      p.bump();
      return Action(std::move(key));
    }
    auto names = parse_paren_identifier_tuple(p);
    // The tuple reader reports a missing "(" as an empty optional, and the error is raised here
    // because only this caller knows which alternatives were allowed.
    if (!names) return p.error_at_current("Expected AUTO, NONE, or (columns) after SORTKEY");
    key.expressions = std::move(*names);
    return Action(std::move(key));
  }
  if (p.match_identifier("COMPOUND")) {
    // After COMPOUND only a column list is accepted; AUTO and NONE belong to the plain SORTKEY
    // form.
    if (!p.match_identifier("SORTKEY")) return p.error_at_current("Expected SORTKEY after COMPOUND");
    auto names = parse_paren_identifier_tuple(p);
    if (!names) return p.error_at_current("Expected (columns) after COMPOUND SORTKEY");
    Action::AlterSortKey key;
    key.expressions = std::move(*names);
    key.compound = true;
    return Action(std::move(key));
  }
  if (p.match_identifier("DISTSTYLE")) {
    if (p.check_text("ALL") || p.check_text("EVEN") || p.check_text("AUTO")) {
      Action::AlterDistStyle style;
      style.style = ascii_upper(p.peek_text());
      p.bump();
      return Action(std::move(style));
    }
    // KEY may be a keyword token or a plain name. It needs a column, so DISTKEY and the name must
    // follow, unlike the three styles above.
    if (!p.match(TokenType::Key) && !p.match_identifier("KEY")) {
      return p.error_at_current("Expected ALL, EVEN, AUTO, or KEY after DISTSTYLE");
    }
    if (!p.match_identifier("DISTKEY")) return p.error_at_current("Expected DISTKEY after DISTSTYLE KEY");
    TW_TRY(ast::Identifier column, expect_plain_identifier(p));
    return Action(Action::AlterDistStyle{"KEY", std::move(column)});
  }
  // The short form: ALTER DISTKEY c gives the same action as ALTER DISTSTYLE KEY DISTKEY c, so the
  // way it was written is not kept.
  if (p.match_identifier("DISTKEY")) {
    TW_TRY(ast::Identifier column, expect_plain_identifier(p));
    return Action(Action::AlterDistStyle{"KEY", std::move(column)});
  }
  // Redshift's ALTER ENCODE AUTO (the table's column encodings chosen by the
  // engine), kept as its text: no column is named.
  if (p.check_identifier("ENCODE") && p.peek_type_at(1) != TokenType::Eof) {
    const Token* next = p.token_at_offset(1);
    // Without AUTO as the next word nothing has been consumed, and a column called encode is still
    // read below.
    if (next != nullptr && word_equal(next->text(), "AUTO")) {
      // The leading ALTER was consumed by the caller and is put back as the first token of the
      // text.
      TW_TRY(std::string sql, collect_raw_action(p, {RawToken{"ALTER", TokenType::Alter}}, RawCollect{}));
      return raw_action(std::move(sql));
    }
  }
  p.match(TokenType::Column);
  Action::AlterColumn alter;
  TW_TRY(alter.name, expect_plain_identifier(p));
  TW_TRY(alter.action, parse_alter_column_action(p));
  return Action(std::move(alter));
}

// Explicit words come first: COLUMN, INDEX or KEY, and TO. After them a bare name has to be told
// apart as a table or a column by what follows it.
Result<Action> parse_rename_action(Parser& p) {
  if (p.at_end()) return p.error_at_current("Expected COLUMN or TO after RENAME");
  if (p.match(TokenType::Column)) {
    Action::RenameColumn rename;
    if (p.check(TokenType::If) && p.check_next(TokenType::Exists)) {
      p.position += 2;
      rename.if_exists = true;
    }
    // In ClickHouse either name may have two parts. The flag differs between the calls: after the
    // dot the old name takes only a plain identifier, while the new name also accepts a keyword.
    TW_TRY(rename.old_name, rename_column_name(p, true));
    TW_CHECK(p.expect(TokenType::To));
    TW_TRY(rename.new_name, rename_column_name(p, false));
    return Action(std::move(rename));
  }
  // RENAME KEY is accepted too and comes out as RENAME INDEX.
  if (p.match(TokenType::Index) || p.match(TokenType::Key)) {
    // Each name goes back as written: quoted names keep their quotes, every
    // quote inside doubled.
    TW_TRY(ast::Identifier from, expect_identifier(p));
    TW_CHECK(p.expect(TokenType::To));
    TW_TRY(ast::Identifier to, expect_identifier(p));
    const char quote = p.features().backtick_quoted_names ? '`' : '"';
    std::string sql = "RENAME INDEX ";
    if (from.quoted) {
      append_quoted_text(sql, from.name, quote);
    } else {
      sql += from.name;
    }
    sql += " TO ";
    if (to.quoted) {
      append_quoted_text(sql, to.name, quote);
    } else {
      sql += to.name;
    }
    return raw_action(std::move(sql));
  }
  if (p.match(TokenType::To)) {
    TW_TRY(ast::TableRef table, parse_table_ref(p));
    return Action(Action::RenameTable{std::move(table)});
  }
  // Must stand before the single name branch, which would read db from db.t as a complete name and
  // stop at the dot.
  if ((is_name_token(p.peek_type()) || p.check_identifier_like()) && p.check_next(TokenType::Dot)) {
    // MySQL's RENAME [AS] db.t, into another database.
    TW_TRY(ast::TableRef table, parse_table_ref(p));
    return Action(Action::RenameTable{std::move(table)});
  }
  if (is_name_token(p.peek_type()) || p.check_identifier_like()) {
    TW_TRY(ast::Identifier old_name, expect_plain_identifier(p));
    // A following TO decides the meaning: RENAME a TO b renames column a, while RENAME b alone
    // gives the table the new name b.
    if (p.match(TokenType::To)) {
      TW_TRY(ast::Identifier new_name, expect_plain_identifier(p));
      return Action(Action::RenameColumn{std::move(old_name), std::move(new_name), false});
    }
    ast::TableRef table;
    // The name already read is placed in an otherwise default table reference, because the cursor
    // has passed it and parse_table_ref can no longer read it.
    table.name = std::move(old_name);
    return Action(Action::RenameTable{std::move(table)});
  }
  return p.error_at_current("Expected COLUMN or TO after RENAME");
}

}  // namespace alter_detail
}  // namespace tarnwick
