// INSERT (every dialect's forms: OR action, IGNORE, OVERWRITE [DIRECTORY],
// PARTITION, SET, VALUES, queries, ON CONFLICT / ON DUPLICATE KEY UPDATE,
// RETURNING and the ClickHouse FORMAT forms), the OUTPUT list, INSERT ALL /
// INSERT FIRST, and MERGE (its WHEN clauses are read in merge_when.cpp).
#include "parser/ddl/insert.h"

#include "expressions/nodes/common/tuple.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/core/helpers.h"
#include "parser/expressions/expressions.h"
#include "parser/from/from.h"
#include "parser/queries/query.h"
#include "text.h"

namespace tarnwick {

using parser_detail::boolean_node;
using parser_detail::identifier_node;
using parser_detail::var_node;

namespace {

// Consumes a token the grammar requires and drops its pointer, leaving a Status that carries just
// success or the error from expect.
Status expect_token(Parser& p, TokenType t) {
  TW_TRY(const Token* tok, p.expect(t));
  (void)tok;
  return {};
}

// Passes parse_expression to stacked() as a callback; the clauses below read their values and
// predicates through this wrapper.
Result<Expression> stacked_expression(Parser& p) {
  return stacked([&p]() { return parse_expression(p); });
}

// A statement can end at the end of the token list, at an Eof token or at a semicolon. The cursor
// doesn't move, so the semicolon stays for the caller. The ClickHouse branches of parse_insert use
// this to notice an INSERT that carries no data.
bool at_statement_end(const Parser& p) {
  return p.at_end() || p.check(TokenType::Eof) || p.check(TokenType::Semicolon);
}

// A name kept as an Identifier from a text reader: a quoted name stays
// quoted, so that its case and spelling survive.
template <class Reader>
Result<ast::Identifier> read_name(Parser& p, Reader&& read, bool with_span) {
  // Sampled before the reader runs, because the reader moves the cursor past the token and returns
  // bare text that no longer tells whether it was quoted.
  const bool quoted = p.check(TokenType::QuotedIdentifier);
  ast::Identifier id;
  if (with_span) {
    TW_TRY(id, parse_with_span(p, std::forward<Reader>(read)));
  } else {
    TW_TRY(std::string text, read(p));
    id = make_identifier(std::move(text));
  }
  // Set last: both branches above replace the whole Identifier, so a flag set earlier would be
  // overwritten.
  id.quoted = quoted;
  return id;
}

Result<ast::Identifier> plain_name(Parser& p) {
  return read_name(
      p, [](Parser& q) { return expect_plain_identifier_name(q); }, false);
}

// Wraps raw text in a Command node. parse_insert uses it for a whole statement kept as text, for a
// FORMAT clause and for DEFAULT in a SET row.
Expression command_node(std::string text) {
  ast::ThisTextRecord c;
  c.this_ = std::move(text);
  return Expression::make<Kind::Command>(std::move(c));
}

// target = value, where the target is a name or table.name.
Result<Expression> parse_assignment(Parser& p) {
  // The first name is read before its role is known; a dot after it makes it the table. So a = 1
  // gives Eq(Identifier a, 1), while t.a = 1 gives Eq(Column a of table t, 1).
  TW_TRY(ast::Identifier first, expect_plain_identifier(p));
  Expression target;
  if (p.match(TokenType::Dot)) {
    TW_TRY(ast::Identifier column, expect_plain_identifier(p));
    ast::Column c;
    c.name = std::move(column);
    c.table = std::move(first);
    target = box_column_expression(std::move(c));
  } else {
    target = identifier_node(std::move(first));
  }
  TW_CHECK(expect_token(p, TokenType::Eq));
  TW_TRY(Expression value, stacked_expression(p));
  return make_binary(Kind::Eq, std::move(target), std::move(value));
}

// Starts after ON CONFLICT. The parts are read in a fixed order: a constraint or key list, the
// index predicate, DO with its action, then the action's own WHERE.
Result<Expression> parse_on_conflict(Parser& p) {
  ast::OnConflict oc;
  if (p.match(TokenType::On)) {
    if (p.match(TokenType::Constraint)) {
      TW_TRY(ast::Identifier name, plain_name(p));
      oc.constraint = identifier_node(std::move(name));
    }
  }
  // A named constraint and a key list exclude each other. After ON CONSTRAINT name, a "(" isn't
  // read here and runs into the error for a missing DO.
  if (!oc.constraint && p.match(TokenType::LParen)) {
    ast::Tuple keys;
    // The test at the top lets an empty list and a trailing comma through: in (a, ) the second
    // turn sees ")" and stops. At the end of input the loop also stops, and the check for ")"
    // below reports the error.
    while (!p.check(TokenType::RParen) && !p.check(TokenType::Eof) && !p.at_end()) {
      // A key is tried first as an ordered item; when that yields nothing, it is read as a plain
      // expression, so the Tuple may hold both kinds.
      TW_TRY(auto ordered, parse_ordered_with_fill_opt(p));
      if (ordered) {
        keys.expressions.push_back(Expression::make<Kind::Ordered>(std::move(*ordered)));
      } else {
        TW_TRY(Expression key, stacked_expression(p));
        keys.expressions.push_back(std::move(key));
      }
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
    oc.conflict_keys = Expression::make<Kind::Tuple>(std::move(keys));
  }
  // Position alone separates the two WHERE clauses. In (a) WHERE a > 0 DO UPDATE SET b = 1 WHERE c
  // > 2, the first becomes index_predicate and the second where_.
  if (p.match(TokenType::Where)) {
    TW_TRY(oc.index_predicate, stacked_expression(p));
  }
  if (!p.match_identifier("DO")) return p.error_at_current("Expected DO after ON CONFLICT");
  if (p.match_identifier("NOTHING")) {
    // The action's node kind tells the two cases apart: an Identifier for NOTHING, a Tuple of Eq
    // nodes for UPDATE SET.
    oc.action = identifier_node(make_identifier("NOTHING"));
  } else if (p.match(TokenType::Update)) {
    TW_CHECK(expect_token(p, TokenType::Set));
    ast::Tuple assignments;
    for (;;) {
      TW_TRY(Expression a, parse_assignment(p));
      assignments.expressions.push_back(std::move(a));
      if (!p.match(TokenType::Comma)) break;
    }
    oc.action = Expression::make<Kind::Tuple>(std::move(assignments));
  } else {
    return p.error_at_current("Expected NOTHING or UPDATE after DO");
  }
  if (p.match(TokenType::Where)) {
    TW_TRY(oc.where_, stacked_expression(p));
  }
  return Expression::make<Kind::OnConflict>(std::move(oc));
}

// Starts after ON DUPLICATE KEY UPDATE. It shares the OnConflict node with ON CONFLICT, but sets
// duplicate and puts the assignments straight into expressions, leaving action empty. Code that
// reads the node must look at duplicate to know which form it has.
Result<Expression> parse_on_duplicate_key_update(Parser& p) {
  ast::OnConflict oc;
  oc.duplicate = boolean_node(true);
  for (;;) {
    TW_TRY(Expression a, parse_assignment(p));
    oc.expressions.push_back(std::move(a));
    if (!p.match(TokenType::Comma)) break;
  }
  return Expression::make<Kind::OnConflict>(std::move(oc));
}

Result<std::string> row_format_string(Parser& p) { return p.expect_string(); }

// Starts after DIRECTORY and takes over the partly filled Insert. parse_insert returns this result
// directly, so none of its table, column or conflict clauses apply to a directory target.
Result<Expression> parse_directory_insert(Parser& p, ast::Insert insert, bool local) {
  ast::DirectoryInsert dir;
  dir.local = local;
  TW_TRY(dir.path, p.expect_string());
  // Both tokens are checked before either is consumed, so a ROW that isn't followed by FORMAT is
  // left in place.
  if (p.check(TokenType::Row) && p.check_next(TokenType::Format)) {
    p.position += 2;
    ast::RowFormat rf;
    rf.delimited = p.match_identifier("DELIMITED");
    // The delimiter clauses may come in any order, and a repeated one replaces the earlier value.
    // The filler words are optional: FIELDS ',' reads the same as FIELDS TERMINATED BY ','. The
    // first word that opens no clause ends the loop.
    for (;;) {
      if (p.match_identifier("FIELDS") || p.match_identifier("FIELD")) {
        p.match_identifier("TERMINATED");
        p.match(TokenType::By);
        TW_TRY(rf.fields_terminated_by, row_format_string(p));
      } else if (p.match_identifier("COLLECTION")) {
        p.match_identifier("ITEMS");
        p.match_identifier("TERMINATED");
        p.match(TokenType::By);
        TW_TRY(rf.collection_items_terminated_by, row_format_string(p));
      } else if (p.match_identifier("MAP")) {
        p.match_identifier("KEYS");
        p.match_identifier("TERMINATED");
        p.match(TokenType::By);
        TW_TRY(rf.map_keys_terminated_by, row_format_string(p));
      } else if (p.match_identifier("LINES")) {
        p.match_identifier("TERMINATED");
        p.match(TokenType::By);
        TW_TRY(rf.lines_terminated_by, row_format_string(p));
      } else if (p.match(TokenType::Null)) {
        p.match_identifier("DEFINED");
        p.match(TokenType::As);
        TW_TRY(rf.null_defined_as, row_format_string(p));
      } else {
        break;
      }
    }
    dir.row_format = std::move(rf);
  }
  if (p.match_identifier("STORED")) {
    TW_CHECK(expect_token(p, TokenType::As));
    TW_TRY(dir.stored_as, expect_plain_identifier_name(p));
  }
  // The rest is the source statement, and it is required: a directory insert has no VALUES form of
  // its own here.
  TW_TRY(insert.query, parse_statement(p));
  insert.overwrite = true;
  insert.directory = std::move(dir);
  return Expression::make<Kind::Insert>(std::move(insert));
}

// The ClickHouse statement without data, kept as its own text.
Expression insert_command(Parser& p, std::size_t start) {
  // position is one past the last consumed token, so with start 0 and position 5 the text runs
  // from tokens[0] to the end of tokens[4]. The tests keep position - 1 inside the list. Without
  // source text, the token texts are joined instead.
  if (p.source && p.position > start && p.position <= p.tokens.size()) {
    return command_node(p.source_text_between(p.tokens[start].span.start, p.tokens[p.position - 1].span.end));
  }
  return command_node(p.join_token_texts(start, p.position));
}

}  // namespace

// Reads at least one item, so the caller must handle an empty row () before calling.
Result<std::vector<Expression>> parse_values_row(Parser& p) {
  std::vector<Expression> items;
  for (;;) {
    // DEFAULT is taken before expression parsing and kept as a Var, so the tree can tell the
    // keyword from a value or a column.
    if (p.check(TokenType::Default)) {
      p.bump();
      items.push_back(var_node("DEFAULT"));
    } else {
      TW_TRY(Expression e, parse_expression_stacked(p));
      // Looks at the last token of the value while it is still the previous one; matching AS or a
      // comma would move past it. Only a literal, boolean or null is wrapped in Annotated to carry
      // the comments that follow it.
      if (const Token* last = p.previous_token();
          last && !last->trailing_comments().empty() &&
          (e.is(Kind::Literal) || e.is(Kind::Boolean) || e.is(Kind::Null))) {
        ast::Annotated annotated;
        annotated.this_ = std::move(e);
        annotated.trailing_comments = last->trailing_comments();
        e = Expression::make<Kind::Annotated>(std::move(annotated));
      }
      // The alias goes outside any Annotated wrapper, so the comments stay with the value.
      if (p.match(TokenType::As)) {
        TW_TRY(ast::Identifier name, expect_identifier(p));
        ast::Alias a;
        a.this_ = std::move(e);
        a.alias = std::move(name);
        e = Expression::make<Kind::Alias>(std::move(a));
      }
      items.push_back(std::move(e));
    }
    if (!p.match(TokenType::Comma)) break;
    // Allows a trailing comma: (1, 2, ) gives two items, and the ")" is left unread.
    if (p.check(TokenType::RParen)) break;
  }
  return items;
}

// Returns a fixed upper-case word for the action that matched. ABORT and FAIL are matched as
// identifiers, the other three by their own token types.
Result<std::string> parse_or_conflict_action(Parser& p, std::string_view statement) {
  if (p.match_identifier("ABORT")) return std::string("ABORT");
  if (p.match_identifier("FAIL")) return std::string("FAIL");
  if (p.match(TokenType::Ignore)) return std::string("IGNORE");
  if (p.match(TokenType::Replace)) return std::string("REPLACE");
  if (p.match(TokenType::Rollback)) return std::string("ROLLBACK");
  return p.error_at_current_owned(
      concat("Expected ABORT, FAIL, IGNORE, REPLACE, or ROLLBACK after ", statement, " OR"));
}

Result<Expression> parse_insert(Parser& p) {
  // Remembers where INSERT stands, because insert_command needs it to rebuild the whole statement
  // from its first token.
  const std::size_t start = p.position;
  TW_TRY(const Token* insert_token, p.expect(TokenType::Insert));
  ast::Insert insert;
  insert.leading_comments = insert_token->comments();
  // This one feature switches on every ClickHouse form below.
  const bool clickhouse = p.features().engine_codec_and_projection_ddl;
  if (p.check(TokenType::Hint)) {
    TW_TRY(insert.hint, parse_hint_token(p));
  }
  if (p.match(TokenType::Or)) {
    TW_TRY(insert.conflict_action, parse_or_conflict_action(p, "INSERT"));
  } else if (p.match(TokenType::Ignore)) {
    insert.ignore = true;
  }
  insert.overwrite = p.match(TokenType::Overwrite);
  // The hand-over must come right after the match: parse_multitable_insert reads ALL or FIRST back
  // from the previous token.
  if (p.match(TokenType::First) || p.match(TokenType::All)) {
    return parse_multitable_insert(p, std::move(insert.leading_comments), insert.overwrite);
  }
  // After OVERWRITE, both INTO and TABLE may be left out. LOCAL is meaningful only before
  // DIRECTORY, so LOCAL with anything else is an error.
  if (insert.overwrite) {
    const bool local = p.match(TokenType::Local);
    if (p.match_identifier("DIRECTORY")) return parse_directory_insert(p, std::move(insert), local);
    if (local) return p.error_at_current("Expected DIRECTORY after LOCAL");
    p.match(TokenType::Into);
    p.match(TokenType::Table);
  } else {
    if (!p.match(TokenType::Into) && !p.features().insert_into_optional)
      TW_CHECK(expect_token(p, TokenType::Into));
    p.match(TokenType::Table);
  }
  // A FUNCTION target fills function_target and leaves insert.table unset.
  if (p.match(TokenType::Function)) {
    TW_TRY(std::string name, expect_identifier_name(p));
    TW_CHECK(expect_token(p, TokenType::LParen));
    std::vector<Expression> args;
    if (!p.check(TokenType::RParen)) {
      TW_TRY(args, parse_argument_list(p));
    }
    TW_CHECK(expect_token(p, TokenType::RParen));
    insert.function_target = make_function_expression(std::move(name), std::move(args));
  } else {
    TW_TRY(ast::Identifier first, expect_identifier(p));
    std::vector<ast::Identifier> parts;
    parts.push_back(std::move(first));
    // Reads at most three parts, which are then assigned from the back: a.b.c gives name c, schema
    // b and catalog a, while b.c gives name c and schema b.
    while (parts.size() < 3 && p.match(TokenType::Dot)) {
      TW_TRY(ast::Identifier part, expect_identifier(p));
      parts.push_back(std::move(part));
    }
    // Taken while the last part of the name is still the previous token; the next match would lose
    // these comments.
    insert.table.trailing_comments = p.previous_trailing_comments();
    insert.table.name = std::move(parts.back());
    parts.pop_back();
    if (!parts.empty()) {
      insert.table.schema = std::move(parts.back());
      parts.pop_back();
    }
    if (!parts.empty()) {
      insert.table.catalog = std::move(parts.back());
    } else if (!insert.table.schema) {
      split_quoted_table_path(p, insert.table);
    }
  }
  // Both alias forms fill the same field. The form with AS also records a span and sets
  // alias_explicit_as, so the spelling can be told apart later.
  if (is_name_token(p.peek_type())) {
    TW_TRY(insert.alias, plain_name(p));
  } else if (p.match(TokenType::As)) {
    TW_TRY(insert.alias, read_name(
                             p, [](Parser& q) { return expect_plain_identifier_name(q); }, true));
    insert.alias_explicit_as = true;
  }
  if (p.check(TokenType::If) && p.check_next(TokenType::Exists)) {
    p.position += 2;
    insert.if_exists = true;
  }
  // The condition is built one precedence level at a time, each step taking the previous result as
  // its left operand. For a AND b OR c, parse_not reads a, parse_and adds b and parse_or adds c.
  if (p.match(TokenType::Replace)) {
    if (!p.match(TokenType::Where)) return p.error_at_current("Expected WHERE after REPLACE");
    TW_TRY(Expression e, parse_not(p));
    TW_TRY(e, parse_and(p, std::move(e)));
    TW_TRY(e, parse_xor(p, std::move(e)));
    TW_TRY(insert.replace_where, parse_or(p, std::move(e)));
  }
  // The next token separates two clauses: PARTITION BY takes one expression, while PARTITION takes
  // a parenthesised list. In that list (ds = 'x', hr) stores ds with a value and hr with none.
  if (p.check(TokenType::Partition)) {
    if (p.check_next(TokenType::By)) {
      p.position += 2;
      TW_TRY(insert.partition_by, parse_expression_stacked(p));
    } else {
      p.bump();
      TW_CHECK(expect_token(p, TokenType::LParen));
      for (;;) {
        TW_TRY(ast::Identifier name, plain_name(p));
        std::optional<Expression> value;
        if (p.match(TokenType::Eq)) {
          TW_TRY(value, stacked_expression(p));
        }
        insert.partition.emplace_back(std::move(name), std::move(value));
        if (!p.match(TokenType::Comma)) break;
      }
      TW_CHECK(expect_token(p, TokenType::RParen));
    }
  }
  if (p.match(TokenType::Settings)) {
    for (;;) {
      TW_TRY(Expression s, stacked_expression(p));
      insert.settings.push_back(std::move(s));
      if (!p.match(TokenType::Comma)) break;
    }
  }
  // A "(" before SELECT or WITH opens a query, not a column list, so it is left for the source
  // parsing further down.
  if (p.check(TokenType::LParen) && !p.check_next(TokenType::Select) && !p.check_next(TokenType::With)) {
    const TokenType next = p.peek_type_at(1);
    // Looks ahead from the "(" at offset 0 for the three ClickHouse patterns: a star, a name
    // followed by dot and star, and the word COLUMNS. Nothing is consumed yet.
    const bool all_columns =
        clickhouse && (next == TokenType::Star ||
                       (next == TokenType::Var && p.peek_type_at(2) == TokenType::Dot &&
                        p.peek_type_at(3) == TokenType::Star) ||
                       (next == TokenType::Var && word_equal(p.token_at_offset(1)->text(), "COLUMNS")));
    if (all_columns) {
      // (*) or (COLUMNS(...)) stands for every column: an empty column list
      // says the same, but a narrowing pattern would be lost, so only the
      // plain star forms are accepted.
      if (next != TokenType::Star || p.peek_type_at(2) != TokenType::RParen) {
        return p.error_at_current("Only (*) is supported as a ClickHouse INSERT column pattern");
      }
      // Skips "(", "*" and ")" together and leaves insert.columns empty.
      p.position += 3;
    } else if (p.check_next(TokenType::RParen)) {
      // () names no column: MySQL's INSERT INTO t () VALUES ().
      p.position += 2;
    } else {
      p.bump();
      TW_TRY(insert.columns, parse_identifier_list(p));
      TW_CHECK(expect_token(p, TokenType::RParen));
    }
  }
  // SET supplies both columns and values. The columns go into the Insert at once, but the row
  // waits here, since OUTPUT or BY NAME may still come before the source is settled. SET a = 1, b
  // = 2 gives columns a, b and one row (1, 2), matched by position.
  std::optional<std::vector<Expression>> set_row;
  if (p.match(TokenType::Set)) {
    std::vector<Expression> row;
    for (;;) {
      TW_TRY(ast::Identifier column, expect_plain_identifier(p));
      insert.columns.push_back(std::move(column));
      TW_CHECK(expect_token(p, TokenType::Eq));
      // DEFAULT in a SET row becomes a Command node, unlike the Var that parse_values_row makes.
      if (p.match(TokenType::Default)) {
        row.push_back(command_node("DEFAULT"));
      } else {
        TW_TRY(auto value, parse_disjunction(p));
        if (!value) return p.error_at_current("Expected column assignment in INSERT ... SET");
        row.push_back(std::move(*value));
      }
      if (!p.match(TokenType::Comma)) break;
    }
    set_row = std::move(row);
  }
  if (p.match(TokenType::Output)) {
    TW_TRY(auto output, parse_output_list(p));
    ast::OutputClause out;
    out.columns = std::move(output.first);
    out.into_table = std::move(output.second);
    insert.output = std::move(out);
  }
  if (p.match(TokenType::By)) {
    if (!p.match_identifier("NAME")) return p.error_at_current("Expected NAME after BY");
    insert.by_name = true;
  }
  if (p.match(TokenType::Default)) {
    if (!p.match(TokenType::Values)) return p.error_at_current("Expected VALUES after DEFAULT");
    insert.default_values = true;
  }
  // Must come before the source is chosen: with nothing left to read, the last branch below would
  // ask parse_statement for a query that isn't there.
  if (clickhouse && at_statement_end(p)) return insert_command(p, start);
  // Exactly one branch of this chain runs. A SET row or DEFAULT VALUES already settles the source,
  // so no further VALUES or query is read for them.
  if (set_row) {
    insert.values.push_back(std::move(*set_row));
  } else if (insert.default_values) {
    // No source.
  } else if (clickhouse && p.check(TokenType::Format) &&
             (p.check_next(TokenType::Identifier) || p.check_next(TokenType::Var)) &&
             !word_equal(p.token_at_offset(1)->text(), "VALUES")) {
    // Only a format other than VALUES gets here; FORMAT VALUES has rows that can be parsed and is
    // handled by the next branch. For example, FORMAT CSV at the end of the statement is stored as
    // the query, a Command with the text "FORMAT CSV".
    p.bump();
    TW_TRY(std::string format, p.next_token_text());
    if (!at_statement_end(p)) {
      // The inline data after FORMAT name is not SQL and has no place in
      // the tree; refuse it rather than drop it.
      return p.error_at_current("Inline data after INSERT ... FORMAT is not supported");
    }
    insert.query = command_node("FORMAT " + format);
  } else if (clickhouse && p.match_text_seq({"FORMAT", "VALUES"})) {
    for (;;) {
      TW_CHECK(expect_token(p, TokenType::LParen));
      std::vector<Expression> row;
      if (!p.check(TokenType::RParen)) {
        TW_TRY(row, parse_argument_list(p));
      }
      TW_CHECK(expect_token(p, TokenType::RParen));
      insert.values.push_back(std::move(row));
      if (!p.match(TokenType::Comma)) break;
    }
  } else if (p.check(TokenType::Table)) {
    // INSERT ... TABLE source, read below.
  } else if (p.match(TokenType::Values)) {
    // VALUES without rows (the data follows separately): the statement is
    // kept as its own text, table and columns included.
    if (clickhouse && at_statement_end(p)) return insert_command(p, start);
    // ClickHouse values without parentheses: VALUES 1, 2, 3 becomes three rows of one value each.
    if (clickhouse && !p.check(TokenType::LParen)) {
      for (;;) {
        TW_TRY(Expression v, parse_expression_stacked(p));
        insert.values.push_back({std::move(v)});
        if (!p.match(TokenType::Comma)) break;
      }
    } else {
      for (;;) {
        TW_CHECK(expect_token(p, TokenType::LParen));
        std::vector<Expression> row;
        if (!p.check(TokenType::RParen)) {
          TW_TRY(row, parse_values_row(p));
        }
        TW_CHECK(expect_token(p, TokenType::RParen));
        insert.values.push_back(std::move(row));
        // A comma normally requires another "(", which the top of the loop checks. ClickHouse is
        // looser: a trailing comma ends the list and rows may follow each other without one, so
        // VALUES (1), (2) (3), gives three rows.
        if (p.match(TokenType::Comma)) {
          if (clickhouse && !p.check(TokenType::LParen)) break;
          continue;
        }
        if (clickhouse && p.check(TokenType::LParen)) continue;
        break;
      }
    }
  } else {
    // Anything that opened none of the forms above is read as a full statement, including a query
    // in parentheses.
    TW_TRY(insert.query, parse_statement(p));
  }
  // Reads the TABLE source that the empty branch above left at the cursor. The name has at most
  // two parts, a schema and a table, and goes into insert.source rather than insert.query.
  if (p.match(TokenType::Table)) {
    TW_TRY(ast::Identifier first, expect_plain_identifier(p));
    ast::TableRef source;
    if (p.match(TokenType::Dot)) {
      TW_TRY(ast::Identifier second, expect_plain_identifier(p));
      source.schema = std::move(first);
      source.name = std::move(second);
    } else {
      source.name = std::move(first);
    }
    insert.source = Expression::make<Kind::Table>(std::move(source));
  }
  if (p.match(TokenType::As)) {
    TW_TRY(insert.source_alias, expect_identifier(p));
  }
  // Both conflict forms fill on_conflict, so a statement can hold only one of them. Any other word
  // after ON is an error.
  if (p.match(TokenType::On)) {
    if (p.match_identifier("CONFLICT")) {
      TW_TRY(insert.on_conflict, parse_on_conflict(p));
    } else if (p.match_identifier("DUPLICATE")) {
      TW_CHECK(expect_token(p, TokenType::Key));
      TW_CHECK(expect_token(p, TokenType::Update));
      TW_TRY(insert.on_conflict, parse_on_duplicate_key_update(p));
    } else {
      return p.error_at_current("Expected CONFLICT or DUPLICATE after ON");
    }
  }
  if (p.match(TokenType::Returning)) {
    TW_TRY(insert.returning, parse_select_expressions(p));
  }
  return Expression::make<Kind::Insert>(std::move(insert));
}

// ------------------------------------------------------------ OUTPUT

// OUTPUT items: expressions, each with an optional AS alias (no bare alias:
// a name after an item ends the list), then an optional INTO target.
Result<std::pair<std::vector<Expression>, std::optional<Expression>>> parse_output_list(Parser& p) {
  // first collects the items and second the INTO target, which stays empty when there is no INTO.
  // At least one item is required, and a comma must be followed by another.
  std::pair<std::vector<Expression>, std::optional<Expression>> out;
  for (;;) {
    TW_TRY(Expression item, parse_expression_stacked(p));
    if (p.match(TokenType::As)) {
      TW_TRY(ast::Identifier name, expect_identifier(p));
      ast::Alias a;
      a.this_ = std::move(item);
      a.alias = std::move(name);
      item = Expression::make<Kind::Alias>(std::move(a));
    }
    out.first.push_back(std::move(item));
    if (!p.match(TokenType::Comma)) break;
  }
  if (p.match(TokenType::Into)) {
    TW_TRY(out.second, parse_expression_stacked(p));
  }
  return out;
}

// ------------------------------------------------------ INSERT ALL / FIRST

// Branches [WHEN condition [THEN]] [ELSE] INTO table [(columns)]
// [VALUES (values)], then the source statement.
Result<Expression> parse_multitable_insert(Parser& p, std::vector<std::string> leading_comments,
                                           bool overwrite) {
  ast::MultitableInserts m;
  // The caller has just matched ALL or FIRST, so the word must be read before anything else is
  // consumed. Upper-casing makes first and FIRST the same kind.
  m.kind = ascii_upper(p.previous_token()->text());
  // Each turn reads one INTO branch, and a condition belongs only to the INTO right after it. WHEN
  // a > 1 THEN INTO t1 INTO t2 ELSE INTO t3 gives three branches: t1 with the condition, t2 with
  // neither mark, t3 with else_ set.
  for (;;) {
    std::optional<Expression> condition;
    if (p.match(TokenType::When)) {
      TW_TRY(Expression e, parse_not(p));
      TW_TRY(e, parse_and(p, std::move(e)));
      TW_TRY(e, parse_xor(p, std::move(e)));
      TW_TRY(condition, parse_or(p, std::move(e)));
      p.match(TokenType::Then);
    }
    const bool else_branch = p.match(TokenType::Else);
    // A token other than INTO ends the branches and normally starts the source statement.
    if (p.at_end() || !p.check(TokenType::Into)) {
      // A condition or ELSE without its INTO would be lost: refuse it.
      if (condition || else_branch) TW_CHECK(p.expect(TokenType::Into));
      break;
    }
    p.bump();
    ast::Insert branch;
    TW_TRY(auto table, parse_dotted_name_opt(p));
    if (table) {
      if (auto* ref = table->get_if<Kind::Table>()) branch.table = std::move(*ref);
    }
    if (p.match(TokenType::LParen)) {
      TW_TRY(branch.columns, parse_identifier_list(p));
      TW_CHECK(p.expect(TokenType::RParen));
    }
    // A branch takes at most one VALUES row; without VALUES its values stay empty.
    if (p.match(TokenType::Values)) {
      TW_CHECK(p.expect(TokenType::LParen));
      std::vector<Expression> row;
      if (!p.check(TokenType::RParen)) {
        TW_TRY(row, parse_argument_list(p));
      }
      TW_CHECK(p.expect(TokenType::RParen));
      branch.values.push_back(std::move(row));
    }
    ast::ConditionalInsert ci;
    ci.this_ = Expression::make<Kind::Insert>(std::move(branch));
    ci.expression = std::move(condition);
    if (else_branch) ci.else_ = boolean_node(true);
    m.expressions.push_back(Expression::make<Kind::ConditionalInsert>(std::move(ci)));
  }
  // The source statement is shared by all branches and required.
  TW_TRY(m.source, parse_statement(p));
  m.leading_comments = std::move(leading_comments);
  m.overwrite = overwrite;
  return Expression::make<Kind::MultitableInserts>(std::move(m));
}

// ------------------------------------------------------------ MERGE

namespace {

// An optional table alias: [AS] name.
Result<Expression> with_table_alias(Parser& p, Expression table) {
  // After AS a name is required. Without AS it is optional, and the table comes back unchanged
  // when no name follows.
  if (p.match(TokenType::As)) {
    TW_TRY(auto alias, parse_identifier_opt(p));
    if (!alias) return p.error_at_current("Expected alias after AS");
    ast::Alias a;
    a.this_ = std::move(table);
    a.alias = std::move(alias->get<Kind::Identifier>());
    return Expression::make<Kind::Alias>(std::move(a));
  }
  TW_TRY(auto alias, parse_identifier_opt(p));
  if (!alias) return table;
  ast::Alias a;
  a.this_ = std::move(table);
  a.alias = std::move(alias->get<Kind::Identifier>());
  return Expression::make<Kind::Alias>(std::move(a));
}

}  // namespace

// Reads target, source, match condition, WHEN clauses and result clause in that order. USING with
// a source is required, while INTO, ON and the clauses after it are optional.
Result<Expression> parse_merge(Parser& p) {
  ast::Merge merge;
  p.match(TokenType::Into);
  TW_TRY(ast::TableRef target, parse_table_ref(p));
  Expression table = Expression::make<Kind::Table>(std::move(target));
  // WITH counts as table hints only when "(" follows. Several hints arrive as a Tuple and are
  // unpacked, a single one is appended, so ref.hints is a flat list in both cases.
  if (p.check(TokenType::With) && p.check_next(TokenType::LParen)) {
    TW_TRY(auto hints, parse_table_hints(p));
    if (hints) {
      auto& ref = table.get<Kind::Table>();
      if (auto* tuple = hints->get_if<Kind::Tuple>()) {
        ref.hints = std::move(tuple->expressions);
      } else {
        ref.hints.push_back(std::move(*hints));
      }
    }
  }
  // USING is checked before an alias is tried, so that the keyword can't be taken as the target's
  // name.
  if (!p.check(TokenType::Using)) {
    TW_TRY(merge.this_, with_table_alias(p, std::move(table)));
  } else {
    merge.this_ = std::move(table);
  }
  if (!p.match(TokenType::Using)) return p.error_at_current("Expected USING in MERGE statement");
  if (p.match(TokenType::LParen)) {
    ast::Subquery sub;
    TW_TRY(sub.this_, parse_statement(p));
    TW_TRY(const Token* close, p.expect(TokenType::RParen));
    // Comments after the closing parenthesis are moved to the Subquery, since the token itself
    // isn't kept in the tree.
    sub.trailing_comments = close->trailing_comments();
    p.match(TokenType::As);
    // AS is optional here, and a column list is read only after an alias: (SELECT 1, 2) AS s (a,
    // b) gives alias s with column aliases a and b.
    if (is_name_token(p.peek_type()) || p.check_identifier_like()) {
      TW_TRY(sub.alias, read_name(
                            p, [](Parser& q) { return expect_identifier_name(q); }, true));
      if (p.match(TokenType::LParen)) {
        for (;;) {
          TW_TRY(ast::Identifier name, read_name(
                                           p, [](Parser& q) { return expect_identifier_name(q); }, true));
          sub.column_aliases.push_back(std::move(name));
          if (!p.match(TokenType::Comma)) break;
        }
        TW_CHECK(expect_token(p, TokenType::RParen));
      }
    }
    merge.using_ = Expression::make<Kind::Subquery>(std::move(sub));
  } else {
    TW_TRY(ast::TableRef source, parse_table_ref(p));
    Expression source_table = Expression::make<Kind::Table>(std::move(source));
    // As with the target, the keyword that ends the source is checked first; here it is ON.
    if (p.check(TokenType::On)) {
      merge.using_ = std::move(source_table);
    } else {
      TW_TRY(merge.using_, with_table_alias(p, std::move(source_table)));
    }
  }
  if (p.match(TokenType::On)) {
    TW_TRY(merge.on, parse_expression_stacked(p));
  }
  // A second USING, after the source, names the join columns and goes into using_cond, not using_.
  // Parentheses are optional, so USING (id) and USING id give the same Tuple; once opened, they
  // must be closed.
  if (p.match(TokenType::Using)) {
    const bool parens = p.match(TokenType::LParen);
    ast::Tuple columns;
    for (;;) {
      TW_TRY(auto id, parse_identifier_opt(p));
      // Stops at the first token that isn't a name, which also allows a trailing comma. An empty
      // list is rejected after the loop.
      if (!id) break;
      columns.expressions.push_back(std::move(*id));
      if (!p.match(TokenType::Comma)) break;
    }
    if (parens) TW_CHECK(expect_token(p, TokenType::RParen));
    if (columns.expressions.empty()) return p.error_at_current("Expected column names after USING");
    merge.using_cond = Expression::make<Kind::Tuple>(std::move(columns));
  }
  // whens stays empty when no WHEN follows; that isn't an error here.
  TW_TRY(merge.whens, parse_merge_whens(p));
  // RETURNING and OUTPUT exclude each other and both end up as a Returning node. Their INTO
  // targets differ: RETURNING reads a table reference, while OUTPUT takes the expression that
  // parse_output_list returns.
  if (p.match(TokenType::Returning)) {
    ast::Returning r;
    TW_TRY(r.expressions, parse_argument_list(p));
    if (p.match(TokenType::Into)) {
      TW_TRY(ast::TableRef into, parse_table_ref(p));
      r.into = Expression::make<Kind::Table>(std::move(into));
    }
    merge.returning = Expression::make<Kind::Returning>(std::move(r));
  } else if (p.match(TokenType::Output)) {
    TW_TRY(auto output, parse_output_list(p));
    ast::Returning r;
    r.expressions = std::move(output.first);
    r.into = std::move(output.second);
    merge.returning = Expression::make<Kind::Returning>(std::move(r));
  }
  return Expression::make<Kind::Merge>(std::move(merge));
}

}  // namespace tarnwick
