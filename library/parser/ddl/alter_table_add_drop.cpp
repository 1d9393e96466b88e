// ALTER TABLE ADD and DROP actions: columns, constraints, indexes and
// partitions, and the dialect actions kept as text (ClickHouse indexes,
// projections and statistics, search optimization, row access policies).
#include <utility>

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/ddl/alter_lookahead.h"
#include "parser/ddl/alter_table_internal.h"
#include "parser/ddl/columns.h"
#include "parser/ddl/constraints.h"
#include "text.h"

namespace tarnwick::alter_detail {

namespace {

// Turns the words after ADD or DROP into one typed action, or into a raw action holding SQL text
// where the tree has no typed form. The two entry readers, parse_add_action and parse_drop_action,
// first test the dialect forms kept as text, then the keywords that name an object, and take what
// is left as a column. All readers share the parser's cursor: the check helpers only look, while
// the match helpers and the position jumps move it. parse_add_columns_with_places stands apart,
// since it starts at ADD itself and appends its actions to the caller's list.
bool next_text_is(const Parser& p, std::size_t offset, std::string_view word) {
  const Token* t = p.token_at_offset(offset);
  return t != nullptr && word_equal(t->text(), word);
}

// Only looks: a caller that gets true must itself move the cursor over the three words, as the
// "position += 3" lines do.
bool check_if_not_exists(const Parser& p) {
  return p.check(TokenType::If) && p.check_next(TokenType::Not) && p.peek_type_at(2) == TokenType::Exists;
}

// Moves over both words or none, so an IF without EXISTS stays unread for whatever reader comes
// next.
bool match_if_exists(Parser& p) {
  if (p.check(TokenType::If) && p.check_next(TokenType::Exists)) {
    p.position += 2;
    return true;
  }
  return false;
}

// The caller's leading word is already consumed, so it is handed back as the first raw token;
// without it the text would lack its ADD or DROP. `how` decides which comma ends the action.
Result<Action> raw_from(Parser& p, std::string word, TokenType type, RawCollect how = {}) {
  TW_TRY(std::string sql, collect_raw_action(p, {RawToken{std::move(word), type}}, how));
  return raw_action(std::move(sql));
}

// Column definitions separated by commas, up to the ")" (left unread).
Result<std::vector<ast::ColumnDef>> parse_column_def_list(Parser& p) {
  std::vector<ast::ColumnDef> columns;
  do {
    TW_TRY(ast::ColumnDef c, parse_column_def(p));
    columns.push_back(std::move(c));
  } while (p.match(TokenType::Comma));
  return columns;
}

// Plain columns when every key part is a bare name, else the key parts.
void set_index_key_parts(ast::TableConstraint::Index& idx, std::vector<ast::IndexKeyPart> parts) {
  // One part that is more than a name sends the whole list to key_parts, so exactly one of the two
  // lists is filled: (a, b) gives columns a and b, while (a, b(10)) gives two key parts, a among
  // them, and leaves columns empty.
  bool plain = true;
  for (const auto& part : parts) {
    if (!part.expression.is(Kind::Identifier) || part.prefix_length || part.desc || part.asc) plain = false;
  }
  if (!plain) {
    idx.key_parts = std::move(parts);
    return;
  }
  // The unchecked get relies on the loop above having found an Identifier in every part.
  for (auto& part : parts) idx.columns.push_back(std::move(part.expression.get<Kind::Identifier>()));
}

// [UNIQUE | FULLTEXT | SPATIAL] [INDEX | KEY] [name] (key parts) options.
Result<Action> parse_add_index(Parser& p) {
  ast::TableConstraint::Index idx;
  // The kind stays unset for a plain index. The word INDEX or KEY may be left out after it, so
  // UNIQUE (a) is read as well as UNIQUE KEY k (a).
  if (p.match(TokenType::Unique)) {
    idx.kind = "UNIQUE";
  } else if (p.match_identifier("FULLTEXT")) {
    idx.kind = "FULLTEXT";
  } else if (p.match_identifier("SPATIAL")) {
    idx.kind = "SPATIAL";
  }
  // Which of the two words was written is recorded; with neither, the field keeps its default.
  if (p.match(TokenType::Index)) {
    idx.use_key_keyword = false;
  } else if (p.match(TokenType::Key)) {
    idx.use_key_keyword = true;
  }
  if (!p.check(TokenType::LParen) && !p.check(TokenType::Using)) {
    TW_TRY(ast::Identifier name, expect_plain_identifier(p));
    idx.name = std::move(name);
  }
  TW_CHECK(p.expect(TokenType::LParen));
  TW_TRY(std::vector<ast::IndexKeyPart> parts, parse_index_column(p));
  TW_CHECK(p.expect(TokenType::RParen));
  set_index_key_parts(idx, std::move(parts));
  idx.modifiers = parse_constraint_modifiers(p);
  return Action(Action::AddConstraint{ast::TableConstraint(std::move(idx))});
}

// PARTITION (items) [LOCATION value], after PARTITION.
Result<Action> parse_add_partition(Parser& p, bool if_not_exists) {
  TW_CHECK(p.expect(TokenType::LParen));
  ast::Partition partition;
  do {
    // Each item is a whole condition, so dt = 1 is held as one comparison and not as a name and a
    // value, unlike the pairs of DROP PARTITION.
    TW_TRY(Expression item, parse_conjunction(p));
    partition.expressions.push_back(std::move(item));
  } while (p.match(TokenType::Comma));
  TW_CHECK(p.expect(TokenType::RParen));
  Action::AddPartition add;
  add.partition = Expression::make<Kind::Partition>(std::move(partition));
  add.if_not_exists = if_not_exists;
  if (p.match_text_seq({"LOCATION"})) {
    TW_TRY(Expression location, parse_primary_guarded(p));
    add.location = std::move(location);
  }
  return Action(std::move(add));
}

// One partition of DROP PARTITION: a (name = value, ...) list, ALL, ID x,
// or one expression.
Result<std::vector<std::tuple<ast::Identifier, Expression>>> parse_drop_partition_spec(Parser& p) {
  // Each partition becomes name and value pairs. The forms without a column name use a marker in
  // the name's place: "__expr__" for a lone expression, "ALL" and "ID" for those words. Code that
  // reads the pairs has to know these markers.
  std::vector<std::tuple<ast::Identifier, Expression>> pairs;
  if (p.check(TokenType::LParen)) {
    bool one_expression = false;
    // In ClickHouse a "(" may open a tuple value instead of name = value pairs, and two tokens of
    // lookahead decide. (dt = 1) has a name and then "=", so it is read as pairs; (1, 2) starts
    // with a number and (a, b) has a comma in the second place, so both are one expression.
    if (p.features().engine_codec_and_projection_ddl) {
      const TokenType after = p.peek_type_at(1);
      one_expression = after == TokenType::LParen || after == TokenType::String ||
                       after == TokenType::Number || p.peek_type_at(2) != TokenType::Eq;
    }
    if (one_expression) {
      // The "(" is still unread here, so the expression reader takes the parentheses as part of
      // the value.
      TW_TRY(Expression e, parse_expression_stacked(p));
      pairs.emplace_back(make_identifier("__expr__"), std::move(e));
      return pairs;
    }
    p.bump();
    do {
      TW_TRY(std::string name, expect_plain_identifier_name(p));
      TW_CHECK(p.expect(TokenType::Eq));
      TW_TRY(Expression value, parse_expression_stacked(p));
      pairs.emplace_back(make_identifier(std::move(name)), std::move(value));
    } while (p.match(TokenType::Comma));
    TW_CHECK(p.expect(TokenType::RParen));
    return pairs;
  }
  if (p.match_text_seq({"ALL"})) {
    // ALL has no value of its own; true only fills the second half of the pair.
    pairs.emplace_back(make_identifier("ALL"), parser_detail::boolean_node(true));
    return pairs;
  }
  if (p.match_text_seq({"ID"})) {
    TW_TRY(Expression id, parse_expression_stacked(p));
    pairs.emplace_back(make_identifier("ID"), std::move(id));
    return pairs;
  }
  TW_TRY(Expression e, parse_expression_stacked(p));
  pairs.emplace_back(make_identifier("__expr__"), std::move(e));
  return pairs;
}

// A column name; in ClickHouse a nested column a.b is one name.
Result<ast::Identifier> parse_drop_column_name(Parser& p, bool keyword_ok) {
  const bool clickhouse = p.features().engine_codec_and_projection_ddl;
  ast::Identifier name;
  // Keywords pass as names only when the caller allows it: parse_drop_action does so after the
  // word COLUMN, and not for a bare DROP name.
  if (clickhouse && keyword_ok) {
    TW_TRY(name, expect_identifier_or_keyword(p));
  } else {
    TW_TRY(name, expect_plain_identifier(p));
  }
  if (clickhouse && p.match(TokenType::Dot)) {
    TW_TRY(ast::Identifier second, expect_plain_identifier(p));
    // The two parts are joined into one string, so a.b becomes a single identifier whose text is
    // "a.b"; its other fields stay those of the first part.
    name.name += "." + second.name;
  }
  return name;
}

}  // namespace

namespace {

// A column's place after its definition: FIRST or AFTER name[.name].
Result<std::optional<ast::ColumnPosition>> parse_column_place(Parser& p) {
  if (p.match(TokenType::After)) {
    TW_TRY(std::string name, expect_plain_identifier_name(p));
    if (p.match(TokenType::Dot)) {
      TW_TRY(std::string second, expect_plain_identifier_name(p));
      name += "." + second;
    }
    return std::optional<ast::ColumnPosition>(
        ast::ColumnPosition(ast::ColumnPosition::After{make_identifier(std::move(name))}));
  }
  if (p.match(TokenType::First)) {
    return std::optional<ast::ColumnPosition>(ast::ColumnPosition(ast::ColumnPosition::First{}));
  }
  // No FIRST or AFTER is a success with an empty place, not an error, so callers can try this
  // after every definition.
  return std::optional<ast::ColumnPosition>();
}

}  // namespace

// [IF NOT EXISTS] column [FIRST | AFTER name[.name]].
Result<Action> parse_add_single_column(Parser& p) {
  Action::AddColumn add;
  if (check_if_not_exists(p)) {
    p.position += 3;
    add.if_not_exists = true;
  }
  TW_TRY(add.column, parse_column_def(p));
  TW_TRY(add.position, parse_column_place(p));
  return Action(std::move(add));
}

// ADD COLUMNS (column [place], ...) [CASCADE], at ADD: a list that names no
// column's place is one ADD COLUMNS action; one that names a place is one
// added column each, each with its place, which is how the tree holds a
// place (and how a run of added columns is written back as one list).
Status parse_add_columns_with_places(Parser& p, std::vector<Action>& actions) {
  // Skips three tokens without looking at them: the caller must already have seen ADD, COLUMNS and
  // "(" at the cursor.
  p.position += 3;  // ADD COLUMNS (
  std::vector<Action::AddColumn> columns;
  bool placed = false;
  do {
    // Tested before each definition, so a comma just before the ")" is accepted.
    if (p.check(TokenType::RParen)) break;
    Action::AddColumn add;
    TW_TRY(add.column, parse_column_def(p));
    TW_TRY(add.position, parse_column_place(p));
    // One placed column is enough to switch the whole list to separate actions. Which form applies
    // is known only at the end, so the columns are gathered first and `actions` is untouched if a
    // definition fails.
    placed = placed || add.position.has_value();
    columns.push_back(std::move(add));
  } while (p.match(TokenType::Comma));
  TW_CHECK(p.expect(TokenType::RParen));
  if (!placed) {
    Action::AddColumns list;
    for (Action::AddColumn& c : columns) list.columns.push_back(std::move(c.column));
    list.cascade = p.match(TokenType::Cascade);
    actions.emplace_back(std::move(list));
    return {};
  }
  // CASCADE is recorded on the single list action only, so with separate actions it is refused
  // instead of being silently lost.
  if (p.check(TokenType::Cascade)) {
    return p.error_at_current("CASCADE after ADD COLUMNS with a column's place is not supported");
  }
  // (a INT FIRST, b INT) appends two actions in written order, the first with its place and the
  // second without one.
  for (Action::AddColumn& c : columns) actions.emplace_back(std::move(c));
  return {};
}

// The order of the tests matters. Dialect forms come first because some begin with words the typed
// readers would also accept, and the column reader comes last because it takes any other name as a
// new column.
Result<Action> parse_add_action(Parser& p) {
  // Has to stand before the switch: there the INDEX token would go to parse_add_index, which reads
  // a different index syntax.
  if (p.features().engine_codec_and_projection_ddl &&
      (p.check(TokenType::Index) || p.check_identifier("PROJECTION") || p.check_identifier("STATISTICS"))) {
    RawCollect how;
    // A statistics action can list several columns, so its commas belong to it; for INDEX and
    // PROJECTION a comma outside parentheses ends the action.
    how.commas_pass = p.check_identifier("STATISTICS");
    return raw_from(p, "ADD", TokenType::Add, how);
  }
  // The second word is required, so a column that is merely called search still reaches the column
  // reader.
  if (p.check_identifier("SEARCH") && next_text_is(p, 1, "OPTIMIZATION"))
    return raw_from(p, "ADD", TokenType::Add);
  // MariaDB's ADD SYSTEM VERSIONING (a table keeping its rows' history),
  // kept as its text: no column is added.
  if (p.features().system_versioning_actions && p.check_text("SYSTEM") && next_text_is(p, 1, "VERSIONING"))
    return raw_from(p, "ADD", TokenType::Add);
  switch (p.peek_type()) {
    case TokenType::Constraint: {
      p.bump();
      TW_TRY(ast::Identifier name, expect_plain_identifier(p));
      TW_TRY(ast::TableConstraint c, parse_table_constraint(p, std::move(name)));
      return Action(Action::AddConstraint{std::move(c)});
    }
    // The keyword is left unread, because the constraint reader needs it to tell which constraint
    // follows.
    case TokenType::ForeignKey:
    case TokenType::PrimaryKey:
    case TokenType::Check: {
      TW_TRY(ast::TableConstraint c, parse_named_table_constraint(p));
      return Action(Action::AddConstraint{std::move(c)});
    }
    // Left unread as well: parse_add_index records which of these words was written.
    case TokenType::Index:
    case TokenType::Key:
    case TokenType::Unique:
      return parse_add_index(p);
    case TokenType::Row:
      // ROW without ACCESS leaves the switch and can still be read as a column name.
      if (next_text_is(p, 1, "ACCESS")) return raw_from(p, "ADD", TokenType::Add);
      break;
    default:
      break;
  }
  // These two words are tested by their text and not by a token type, so they cannot be cases of
  // the switch.
  if (p.check_identifier("FULLTEXT") || p.check_identifier("SPATIAL")) return parse_add_index(p);
  if (p.match_identifier("COLUMNS")) {
    TW_CHECK(p.expect(TokenType::LParen));
    Action::AddColumns add;
    TW_TRY(add.columns, parse_column_def_list(p));
    TW_CHECK(p.expect(TokenType::RParen));
    add.cascade = p.match(TokenType::Cascade);
    return Action(std::move(add));
  }
  // ADD (a INT, b INT), without the word COLUMNS, gives the same kind of action as the branch
  // above, but no CASCADE is read after it.
  if (p.match(TokenType::LParen)) {
    Action::AddColumns add;
    TW_TRY(add.columns, parse_column_def_list(p));
    TW_CHECK(p.expect(TokenType::RParen));
    return Action(std::move(add));
  }
  if (p.match(TokenType::Column)) return parse_add_single_column(p);
  if (p.match(TokenType::Partition)) return parse_add_partition(p, false);
  // IF NOT EXISTS may introduce a partition or a column, so it has to be consumed before the next
  // word can tell which. The flag is then passed on by hand, since the reader called next no
  // longer sees the words.
  if (check_if_not_exists(p)) {
    p.position += 3;
    if (p.match(TokenType::Partition)) return parse_add_partition(p, true);
    Action::AddColumn add;
    add.if_not_exists = true;
    TW_TRY(add.column, parse_column_def(p));
    return Action(std::move(add));
  }
  return parse_add_single_column(p);
}

// Forms kept as text are tested first, then an optional IF EXISTS is read once for all typed
// forms, and a name that matches no keyword is dropped as a column.
Result<Action> parse_drop_action(Parser& p) {
  const bool clickhouse = p.features().engine_codec_and_projection_ddl;
  // Runs before IF EXISTS is consumed, so that those words stay inside the collected text.
  if (clickhouse &&
      (p.check(TokenType::Index) || p.check_identifier("PROJECTION") || p.check_identifier("STATISTICS") ||
       p.check_identifier("DETACHED") || p.check_identifier("PART"))) {
    RawCollect how;
    how.commas_pass = p.check_identifier("STATISTICS");
    return raw_from(p, "DROP", TokenType::Drop, how);
  }
  // Nothing in this form varies, so the text is written out directly instead of being collected
  // from the tokens.
  if (p.check_identifier("CLUSTERING") && next_text_is(p, 1, "KEY")) {
    p.position += 2;
    return raw_action("DROP CLUSTERING KEY");
  }
  if (p.features().system_versioning_actions && p.check_text("SYSTEM") && next_text_is(p, 1, "VERSIONING"))
    return raw_from(p, "DROP", TokenType::Drop);
  if (p.check_identifier("SEARCH") && p.token_at_offset(1) &&
      token_text_is_optimization(*p.token_at_offset(1))) {
    return raw_from(p, "DROP", TokenType::Drop);
  }
  // Covers both ROW ACCESS ... and ALL ROW ...; the second word is needed because either first
  // word alone could begin something else.
  if ((p.check(TokenType::Row) && p.token_at_offset(1) && token_text_is_access(*p.token_at_offset(1))) ||
      (p.check_text("ALL") && p.token_at_offset(1) && token_text_is_row(*p.token_at_offset(1)))) {
    return raw_from(p, "DROP", TokenType::Drop);
  }
  bool if_exists = match_if_exists(p);
  // PRIMARY KEY, with IF EXISTS before or after it.
  const bool primary_token = p.check(TokenType::PrimaryKey);
  // The words may arrive as one PRIMARY KEY token or as the name PRIMARY followed by KEY. After
  // the first token is skipped, a KEY that remains is skipped too.
  if (primary_token || (p.check_identifier("PRIMARY") && p.check_next(TokenType::Key))) {
    p.bump();
    p.match(TokenType::Key);
    // Read again only when not found earlier, so a flag set before the keyword is not overwritten
    // with false. Both spellings end as the same text, with IF EXISTS last.
    if (!if_exists) if_exists = match_if_exists(p);
    return raw_action(if_exists ? "DROP PRIMARY KEY IF EXISTS" : "DROP PRIMARY KEY");
  }
  switch (p.peek_type()) {
    case TokenType::Column: {
      p.bump();
      if (!if_exists) if_exists = match_if_exists(p);
      Action::DropColumn drop;
      TW_TRY(drop.name, parse_drop_column_name(p, true));
      drop.if_exists = if_exists;
      drop.cascade = p.match(TokenType::Cascade);
      return Action(std::move(drop));
    }
    case TokenType::Constraint: {
      p.bump();
      TW_TRY(ast::Identifier name, expect_plain_identifier(p));
      return Action(Action::DropConstraint{std::move(name), if_exists});
    }
    // DROP KEY k and DROP INDEX k both become the text DROP INDEX k.
    case TokenType::Index:
    case TokenType::Key: {
      p.bump();
      TW_TRY(ast::Identifier name, expect_plain_identifier(p));
      // A quoted name goes back between backticks, every backtick doubled.
      std::string sql = "DROP INDEX ";
      if (name.quoted) {
        append_quoted_text(sql, name.name, '`');
      } else {
        sql += name.name;
      }
      return raw_action(std::move(sql));
    }
    case TokenType::Partition: {
      p.bump();
      Action::DropPartition drop;
      drop.if_exists = if_exists;
      while (true) {
        TW_TRY(auto spec, parse_drop_partition_spec(p));
        drop.partitions.push_back(std::move(spec));
        // A comma is consumed only when PARTITION follows it. In DROP PARTITION (a = 1), PARTITION
        // (a = 2), ADD COLUMN c INT the loop takes two partitions and leaves the second comma,
        // which separates the actions.
        if (!(p.check(TokenType::Comma) && p.check_next(TokenType::Partition))) break;
        p.position += 2;
      }
      return Action(std::move(drop));
    }
    case TokenType::ForeignKey:
      // Handles the case where KEY is a token of its own after this one; otherwise the switch is
      // left and the word goes to the column reader below.
      if (p.check_next(TokenType::Key)) {
        p.position += 2;
        TW_TRY(ast::Identifier name, expect_plain_identifier(p));
        return Action(Action::DropForeignKey{std::move(name)});
      }
      break;
    default:
      break;
  }
  // The "(" is required, so DROP columns still drops a column of that name.
  if (p.check_identifier("COLUMNS") && p.check_next(TokenType::LParen)) {
    p.position += 2;
    Action::DropColumns drop;
    do {
      TW_TRY(ast::Identifier name, expect_plain_identifier(p));
      drop.names.push_back(std::move(name));
    } while (p.match(TokenType::Comma));
    TW_CHECK(p.expect(TokenType::RParen));
    return Action(std::move(drop));
  }
  Action::DropColumn drop;
  TW_TRY(drop.name, parse_drop_column_name(p, false));
  drop.if_exists = if_exists;
  drop.cascade = p.match(TokenType::Cascade);
  return Action(std::move(drop));
}

}  // namespace tarnwick::alter_detail
