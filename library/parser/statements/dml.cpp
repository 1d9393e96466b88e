// DML readers: DELETE, UPDATE, the HANA UPSERT and REPLACE statements, and
// the VALUES row reader shared with the query parser.
#include "parser/statements/dml.h"

#include <utility>
#include <vector>

#include "expressions/nodes/common/tuple.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "parser/core/core.h"
#include "parser/ddl/insert.h"
#include "parser/ddl/other_statements.h"
#include "parser/ddl/raw_text.h"
#include "parser/expressions/expressions.h"
#include "parser/from/from.h"
#include "parser/queries/query.h"
#include "parser/statements/internal.h"
#include "parser/statements/statements.h"

namespace tarnwick {

using namespace statements_detail;  // NOLINT(build/namespaces)

// One row of a VALUES list is read like a row of INSERT ... VALUES.
Result<std::vector<Expression>> parse_values_row_items(Parser& p) { return parse_values_row(p); }

namespace statements_detail {

namespace {

bool check_bare_alias(const Parser& p) { return check_name_token(p); }

// OUTPUT items [INTO target] (cursor on OUTPUT).
Result<ast::OutputClause> read_output_clause(Parser& p) {
  p.bump();
  ast::OutputClause out;
  TW_TRY(out.columns, parse_select_expressions(p));
  if (p.match(TokenType::Into)) {
    TW_TRY(ast::TableRef target, parse_table_ref(p));
    out.into_table = box_table_ref(std::move(target));
  }
  return out;
}

// The cursor must be on WHERE: the keyword is skipped without a check, so callers test for it
// first.
Result<ast::Where> read_where(Parser& p) {
  p.bump();
  ast::Where w;
  TW_TRY(w.this_, parse_expression_stacked(p));
  return w;
}

// Brings both possible results of parse_on_cluster to one record: an OnCluster node gives up its
// own, and any other expression is wrapped as the value of a new one.
ast::OnCluster on_cluster_record(Expression e) {
  if (auto* c = e.get_if<Kind::OnCluster>()) return std::move(*c);
  ast::OnCluster c;
  c.this_ = std::move(e);
  return c;
}

// FROM [ONLY] table.
Result<ast::TableRef> read_from_table(Parser& p) {
  // The cursor must be on FROM. ONLY is consumed first but recorded last, because the table reader
  // returns a complete record; when ONLY is absent, the flag that reader set is left as it is.
  p.bump();
  const bool only = p.match(TokenType::Only);
  TW_TRY(ast::TableRef table, parse_table_ref(p));
  if (only) table.only = true;
  return table;
}

// A table reference of one name part.
Result<ast::TableRef> single_part_table(Parser& p) {
  // Takes no dot, alias or hint. What follows the name is the caller's business, as with the alias
  // x in USING b x.
  TW_TRY(ast::Identifier name, expect_plain_identifier(p));
  ast::TableRef t;
  t.name = std::move(name);
  return t;
}

// One parenthesised USING source with its AS alias and column names.
Result<ast::TableRef> read_parenthesised_using(Parser& p) {
  ast::TableRef t;
  // For (VALUES ...) only the "(" is skipped, because parse_values is handed the VALUES keyword
  // itself. The rows are then wrapped in a Paren node so that the parentheses stay in the tree.
  // For other sources the "(" is left for the primary reader.
  if (p.check_next(TokenType::Values)) {
    p.bump();
    TW_TRY(Expression rows, parse_values(p, true));
    TW_CHECK(p.expect(TokenType::RParen));
    ast::Paren paren;
    paren.this_ = std::move(rows);
    t.identifier_func = Expression::make<Kind::Paren>(std::move(paren));
  } else {
    TW_TRY(Expression source, parse_guarded_primary(p));
    t.identifier_func = std::move(source);
  }
  // Column names are looked for only after an AS alias, so (SELECT 1) AS s (a) gives alias s with
  // the one column a.
  if (p.match(TokenType::As)) {
    TW_TRY(t.alias, expect_plain_identifier(p));
    t.alias_explicit_as = true;
    if (p.match(TokenType::LParen)) {
      TW_TRY(std::vector<ast::Identifier> names, parse_identifier_list_to_rparen(p));
      t.column_aliases = std::move(names);
    }
  }
  return t;
}

// Up to three dotted parts (catalog, schema, name) and an optional alias.
// A part may be a keyword that names a table (a table called Warehouse).
// The hints of an UPDATE table: WITH (ROWLOCK) after the name, USE INDEX (i)
// after the alias.
Status read_update_table_hints(Parser& p, ast::TableRef& t) {
  // Called both before and after the alias, so it must consume nothing when no hint is there. WITH
  // counts only before "(", and USE, IGNORE or FORCE only before INDEX or KEY written as a word; a
  // string-like token with that text does not count.
  const bool with = p.check(TokenType::With) && p.check_next(TokenType::LParen);
  const Token* next = p.token_at_offset(1);
  const bool index = (p.check_text("USE") || p.check(TokenType::Ignore) || p.check_text("FORCE")) &&
                     next != nullptr && !is_string_like_token(next->token_type) &&
                     (word_equal(next->text(), "INDEX") || word_equal(next->text(), "KEY"));
  if (!with && !index) return {};
  TW_TRY(std::optional<Expression> hints, parse_table_hints(p));
  if (!hints) return {};
  // Relies on the hints coming as one Tuple node. They are appended, so those found after the
  // alias join those found before it.
  for (Expression& h : hints->get<Kind::Tuple>().expressions) t.hints.push_back(std::move(h));
  return {};
}

// Parts are assigned from the right: s.t gives schema s and name t, and c.s.t adds catalog c. The
// loop stops at three parts, so a further dot stays unread.
Result<ast::TableRef> read_update_table(Parser& p, bool only) {
  std::vector<ast::Identifier> parts;
  TW_TRY(ast::Identifier first, expect_identifier(p));
  parts.push_back(std::move(first));
  while (parts.size() < 3 && p.match(TokenType::Dot)) {
    TW_TRY(ast::Identifier part, expect_identifier(p));
    parts.push_back(std::move(part));
  }
  ast::TableRef t;
  t.trailing_comments = p.previous_trailing_comments();
  t.name = std::move(parts.back());
  if (parts.size() >= 2) t.schema = std::move(parts[parts.size() - 2]);
  if (parts.size() == 3) t.catalog = std::move(parts[0]);
  // Only a name written as a single part is offered for splitting; with written dots, the schema
  // and catalog are already settled.
  if (parts.size() == 1) split_quoted_table_path(p, t);
  t.only = only;
  // Must come before the alias test: in UPDATE t USE INDEX (i), USE has to be met as a hint before
  // it can be tried as a bare alias.
  TW_CHECK(read_update_table_hints(p, t));
  if (p.match(TokenType::As)) {
    TW_TRY(t.alias, expect_plain_identifier(p));
    t.alias_explicit_as = true;
  } else if (check_bare_alias(p)) {
    TW_TRY(t.alias, expect_plain_identifier(p));
  }
  TW_CHECK(read_update_table_hints(p, t));
  return t;
}

// The column of one assignment, one identifier per dotted part: `t.x` is a
// qualifier and a name, a quoted `[a.b]` one name that holds a dot.
Result<std::vector<ast::Identifier>> read_assignment_column(Parser& p) {
  std::vector<ast::Identifier> parts;
  TW_TRY(ast::Identifier first, expect_identifier_or_keyword(p));
  parts.push_back(std::move(first));
  // The number of parts is not limited here, and they are kept as separate identifiers instead of
  // being joined into one text.
  while (p.match(TokenType::Dot)) {
    TW_TRY(ast::Identifier part, expect_identifier_or_keyword(p));
    parts.push_back(std::move(part));
  }
  return parts;
}

// SET (a, b) = (x, y): one assignment per column. Every value reads the
// row as it was, as the separate assignments do where this form is read.
// The value of SET column = value: DEFAULT alone is the column's default,
// the keyword (as in a VALUES row), not a column named DEFAULT.
Result<Expression> read_assigned_value(Parser& p) {
  if (p.check(TokenType::Default)) {
    // DEFAULT is the keyword only when the next token ends the value. DEFAULT, and DEFAULT WHERE
    // qualify, while DEFAULT + 1 goes to the expression reader. A missing next token counts as the
    // end of input. A clause newly allowed after an assignment needs its token in this list.
    const Token* next = p.token_at_offset(1);
    const TokenType after = next ? next->token_type : TokenType::Eof;
    if (after == TokenType::Comma || after == TokenType::Eof || after == TokenType::Semicolon ||
        after == TokenType::RParen || after == TokenType::Where || after == TokenType::From ||
        after == TokenType::Returning || after == TokenType::Output || after == TokenType::Order ||
        after == TokenType::Limit) {
      p.bump();
      ast::Var keyword;
      keyword.this_ = "DEFAULT";
      return Expression::make<Kind::Var>(std::move(keyword));
    }
  }
  return parse_expression_stacked(p);
}

// SET (a, b) = (SELECT x, y FROM u): one scalar subquery per column, each
// keeping the whole query with the one value it gives that column, so every
// target reads it. Only a plain SELECT of as many values as columns splits
// so: a DISTINCT, a set operation or a star would give other rows once cut,
// and an ORDER BY may name an alias of another value.
std::vector<Expression> split_row_subquery(const Expression& value, std::size_t count) {
  // An empty result means that the value cannot be split. The caller needs no separate flag for
  // it, since it has at least one column and its size comparison then fails.
  std::vector<Expression> values;
  const auto* sub = value.get_if<Kind::Subquery>();
  const auto* select = sub ? sub->this_.get_if<Kind::Select>() : nullptr;
  if (!select || select->distinct || select->distinct_on || select->expressions.size() != count)
    return values;
  // A star is one expression in the list however many columns it stands for, so the count test
  // above cannot vouch for it. Aliases matter only when there is an ORDER BY that could refer to
  // them.
  for (const Expression& e : select->expressions)
    if (e.is(Kind::Star) || (select->order_by && e.is(Kind::Alias))) return values;
  for (std::size_t i = 0; i < count; ++i) {
    // Each round copies the complete subquery, because the next round needs the full select list
    // again. For (SELECT x, y FROM u) the results are (SELECT x FROM u) and (SELECT y FROM u).
    Expression one = value;
    auto& picked = one.get_if<Kind::Subquery>()->this_.get_if<Kind::Select>()->expressions;
    // Moved out before the clear, which destroys the elements still in the list.
    Expression kept = std::move(picked[i]);
    picked.clear();
    picked.push_back(std::move(kept));
    values.push_back(std::move(one));
  }
  return values;
}

Status read_column_list_assignment(Parser& p, ast::Update& u) {
  p.bump();  // (
  std::vector<std::vector<ast::Identifier>> columns;
  for (;;) {
    TW_TRY(std::vector<ast::Identifier> column, read_assignment_column(p));
    columns.push_back(std::move(column));
    if (!p.match(TokenType::Comma)) break;
  }
  TW_CHECK(p.expect(TokenType::RParen));
  TW_CHECK(p.expect(TokenType::Eq));
  TW_TRY(Expression value, parse_expression_stacked(p));
  // Stays empty when the right side has none of the shapes below, as in (a, b) = 5, and the size
  // test then refuses the statement. At least one column has been read by now, so an empty list
  // can never match.
  std::vector<Expression> values;
  if (auto* row = value.get_if<Kind::Tuple>()) {
    values = std::move(row->expressions);
  } else if (auto* one = value.get_if<Kind::Paren>(); one && columns.size() == 1) {
    // One value in parentheses is read as a Paren and not as a Tuple, so (a) = (1) needs this
    // case. It is limited to one column.
    values.push_back(std::move(one->this_));
  } else if (value.is(Kind::Subquery)) {
    values = split_row_subquery(value, columns.size());
  }
  if (values.size() != columns.size()) {
    return p.error_at_current("Expected one value per column of the parenthesized column list");
  }
  // Pairs columns and values by position: (a, b) = (1, 2) appends a with 1, then b with 2. Moving
  // from both lists is fine here, as neither is used again.
  for (std::size_t i = 0; i < columns.size(); ++i)
    u.set.emplace_back(std::move(columns[i]), std::move(values[i]));
  return {};
}

// TOP (n) after UPDATE or DELETE, where the dialect reads it: the count of
// rows changed, held where a trailing LIMIT is. Cursor on TOP.
Result<std::optional<Expression>> read_dml_top(Parser& p) {
  // An empty result consumes nothing. Without a "(" after it, TOP is left for the table reader.
  if (!p.features().dml_top_count || !p.check(TokenType::Top) || !p.check_next(TokenType::LParen))
    return std::optional<Expression>();
  p.position += 2;
  TW_TRY(Expression count, parse_expression_stacked(p));
  TW_CHECK(p.expect(TokenType::RParen));
  // The result can only say a number of rows, so a percentage is refused instead of being taken
  // for a count.
  if (p.check(TokenType::Percent))
    return p.error_at_current("TOP ... PERCENT in UPDATE or DELETE is not read");
  return std::optional<Expression>(std::move(count));
}

// Unlike read_from_table, this expects FROM to be consumed already. Joins written after the list
// go to from_joins, apart from the table_joins that parse_update reads for the updated table.
Status read_update_from(Parser& p, ast::Update& u) {
  TW_TRY(std::vector<Expression> items, parse_from_list(p));
  ast::From from;
  from.expressions = std::move(items);
  u.from_clause = std::move(from);
  TW_TRY(u.from_joins, parse_joins(p));
  return {};
}

}  // namespace

// Accepts the target after FROM or before it. DELETE FROM t puts t in table. DELETE a, b FROM a
// keeps a and b in tables and the FROM source in table. DELETE t, with no FROM at all, ends with t
// in table, tables empty and no_from set.
Result<Expression> parse_delete(Parser& p) {
  TW_TRY(const Token* kw, p.expect(TokenType::Delete));
  ast::Delete d;
  d.leading_comments = kw->comments();
  if (p.check(TokenType::Hint)) {
    TW_TRY(d.hint, parse_hint_token(p));
  }
  if (p.features().dml_priority_and_ignore) {
    d.low_priority = p.match_identifier("LOW_PRIORITY");
    d.quick = p.match_identifier("QUICK");
    d.ignore = p.match(TokenType::Ignore);
  }
  TW_TRY(d.limit, read_dml_top(p));
  bool from_form = false;
  if (p.check(TokenType::From)) {
    from_form = true;
    TW_TRY(d.table, read_from_table(p));
    // In DELETE FROM x FROM t AS x the first table, x, moves to tables and the second, t AS x,
    // takes its place in table.
    if (p.features().delete_target_then_from && p.check(TokenType::From)) {
      // The table read names the target; the FROM list that follows holds it.
      d.tables.push_back(std::move(d.table));
      TW_TRY(d.table, read_from_table(p));
    }
  } else {
    for (;;) {
      TW_TRY(ast::TableRef t, parse_table_ref(p));
      d.tables.push_back(std::move(t));
      if (!p.match(TokenType::Comma)) break;
    }
    if (p.check(TokenType::Output)) {
      TW_TRY(d.output, read_output_clause(p));
    }
    if (p.check(TokenType::From)) {
      from_form = true;
      TW_TRY(d.table, read_from_table(p));
    } else {
      const bool only = p.match(TokenType::Only);
      // Without a FROM the first target becomes the main table and is removed from the list, so it
      // is not held twice.
      d.table = std::move(d.tables.front());
      d.tables.erase(d.tables.begin());
      if (only) d.table.only = true;
    }
  }
  d.no_from = !from_form;
  TW_TRY(auto cluster, parse_on_cluster(p));
  if (cluster) d.on_cluster = on_cluster_record(std::move(*cluster));
  // DELETE FROM a, b USING ... lists its targets after FROM. Table a is copied into the list ahead
  // of b and also stays the main table, and the flag records this form. The test for empty tables
  // leaves out statements whose targets were already named before FROM.
  if (from_form && d.tables.empty() && p.check(TokenType::Comma)) {
    std::vector<ast::TableRef> more;
    while (p.match(TokenType::Comma)) {
      TW_TRY(ast::TableRef t, single_part_table(p));
      more.push_back(std::move(t));
    }
    d.tables.push_back(d.table);
    for (auto& t : more) d.tables.push_back(std::move(t));
    d.tables_from_using = true;
  }
  // Tried before the alias, so FORCE INDEX (i) is taken as a whole; the alias test below also
  // refuses FORCE as a bare alias.
  if (p.match_text_seq({"FORCE", "INDEX"})) {
    TW_CHECK(p.expect(TokenType::LParen));
    TW_TRY(ast::Identifier index, expect_plain_identifier(p));
    d.force_index = std::move(index.name);
    TW_CHECK(p.expect(TokenType::RParen));
  }
  if (check_bare_alias(p) && !p.check_identifier("FORCE")) {
    TW_TRY(d.alias, expect_plain_identifier(p));
  } else if (p.match(TokenType::As)) {
    TW_TRY(d.alias, expect_plain_identifier(p));
    d.alias_explicit_as = true;
  }
  TW_TRY(d.joins, parse_joins(p));
  if (p.check(TokenType::Using)) {
    do {
      // The first round starts on USING and later ones on a comma, so one bump serves both.
      p.bump();  // USING or the comma
      if (p.check(TokenType::LParen)) {
        TW_TRY(ast::TableRef t, read_parenthesised_using(p));
        d.using_.push_back(std::move(t));
        // In a do-while loop, continue goes to the condition at the bottom, so a comma after a
        // parenthesised source still leads to the next one.
        continue;
      }
      TW_TRY(ast::TableRef t, single_part_table(p));
      // The join test comes first so that a word opening a join is not tried as an alias.
      if (!p.check_join_start()) {
        if (check_name_token(p)) {
          TW_TRY(t.alias, expect_plain_identifier(p));
        } else if (p.match(TokenType::As)) {
          TW_TRY(t.alias, expect_plain_identifier(p));
          t.alias_explicit_as = true;
        }
      }
      // Tested again because an alias may have been read since: in USING b x JOIN c, the join
      // shows only after x. Joins end the USING list, hence the break.
      if (p.check_join_start()) {
        d.using_.push_back(std::move(t));
        TW_TRY(std::vector<ast::Join> joins, parse_joins(p));
        // The joins belong to the last USING source, not to the target: they
        // are written after the USING list.
        if (!joins.empty() && d.joins.empty()) d.tables_from_using = true;
        // Appended, so joins already read for the target keep their place at the front.
        for (auto& j : joins) d.joins.push_back(std::move(j));
        break;
      }
      d.using_.push_back(std::move(t));
    } while (p.check(TokenType::Comma));
  }
  if (p.features().on_cluster && p.check(TokenType::In)) {
    const Token* next = p.token_at_offset(1);
    if (next != nullptr && next->text().size() == 9 && word_equal(next->text(), "partition")) {
      p.position += 2;
      TW_TRY(Expression ignored, parse_guarded_primary(p));
      (void)ignored;
    }
  }
  // This is the place of OUTPUT in DELETE FROM t OUTPUT ...; when the targets stand before FROM,
  // it may already have been read there.
  if (p.check(TokenType::Output)) {
    TW_TRY(d.output, read_output_clause(p));
  }
  if (p.check(TokenType::Where)) {
    TW_TRY(d.where_clause, read_where(p));
  }
  if (p.check(TokenType::Order) && p.check_next(TokenType::By)) {
    p.position += 2;
    TW_TRY(d.order_by, parse_order_by_items(p, false));
  }
  if (p.match(TokenType::Limit)) {
    TW_TRY(d.limit, parse_expression_stacked(p));
  }
  if (p.match(TokenType::Returning)) {
    TW_TRY(d.returning, parse_select_expressions(p));
  }
  return Expression::make<Kind::Delete>(std::move(d));
}

Result<Expression> parse_update(Parser& p) {
  TW_TRY(const Token* kw, p.expect(TokenType::Update));
  ast::Update u;
  u.leading_comments = kw->comments();
  if (p.check(TokenType::Hint)) {
    TW_TRY(u.hint, parse_hint_token(p));
  }
  // UPDATE STATISTICS changes no rows and has no SET, so it must be caught before the table is
  // read. Its tokens are joined by single spaces into a command text, which does not keep the
  // spacing as written. The ";" is left unread.
  if (p.check_identifier("STATISTICS")) {
    std::string text = "UPDATE";
    while (const Token* t = p.current()) {
      if (t->token_type == TokenType::Semicolon || t->token_type == TokenType::Eof) break;
      text += ' ';
      text += token_sql(p, *t);
      p.bump();
    }
    return make_command(std::move(text));
  }
  // The two forms exclude each other: once OR is matched, LOW_PRIORITY and IGNORE are not looked
  // for.
  if (p.match(TokenType::Or)) {
    TW_TRY(u.conflict_action, parse_or_conflict_action(p, "UPDATE"));
  } else if (p.features().dml_priority_and_ignore) {
    u.low_priority = p.match_identifier("LOW_PRIORITY");
    u.ignore = p.match(TokenType::Ignore);
  }
  TW_TRY(u.limit, read_dml_top(p));
  const bool only = p.match(TokenType::Only);
  TW_TRY(u.table, read_update_table(p, only));
  // ONLY belongs to the first table; the tables after a comma are read with it off.
  while (p.match(TokenType::Comma)) {
    TW_TRY(ast::TableRef t, read_update_table(p, false));
    u.extra_tables.push_back(std::move(t));
  }
  TW_TRY(u.table_joins, parse_joins(p));
  if (p.check(TokenType::From)) {
    // Remembers where FROM stood and also blocks a second one: after this, a FROM behind the
    // assignments is left unread.
    u.from_before_set = true;
    p.bump();
    TW_CHECK(read_update_from(p, u));
  }
  TW_CHECK(p.expect(TokenType::Set));
  for (;;) {
    // The two forms can be mixed in one list: SET a = 1, (b, c) = (2, 3) leaves three entries in
    // u.set, in the written order. Only the single-column form treats DEFAULT as a keyword through
    // read_assigned_value.
    if (p.check(TokenType::LParen)) {
      TW_CHECK(read_column_list_assignment(p, u));
    } else {
      TW_TRY(std::vector<ast::Identifier> column, read_assignment_column(p));
      TW_CHECK(p.expect(TokenType::Eq));
      TW_TRY(Expression value, read_assigned_value(p));
      u.set.emplace_back(std::move(column), std::move(value));
    }
    if (!p.match(TokenType::Comma)) break;
  }
  if (p.check(TokenType::Output)) {
    TW_TRY(u.output, read_output_clause(p));
  }
  if (!u.from_before_set && p.match(TokenType::From)) {
    TW_CHECK(read_update_from(p, u));
  }
  if (p.check(TokenType::Where)) {
    TW_TRY(u.where_clause, read_where(p));
  }
  // The order of these tests is the order of clauses accepted. RETURNING comes before ORDER BY and
  // LIMIT here, whereas parse_delete reads it after them.
  if (p.match(TokenType::Returning)) {
    TW_TRY(u.returning, parse_select_expressions(p));
  }
  if (p.check(TokenType::Order) && p.check_next(TokenType::By)) {
    p.position += 2;
    TW_TRY(u.order_by, parse_order_by_items(p, false));
  }
  if (p.match(TokenType::Limit)) {
    TW_TRY(u.limit, parse_expression_stacked(p));
  }
  return Expression::make<Kind::Update>(std::move(u));
}

Result<Expression> parse_upsert(Parser& p) {
  p.bump();  // UPSERT
  ast::Upsert u;
  // The node carries the dialect it was read in.
  u.source_dialect = p.dialect();
  TW_TRY(u.table, parse_table_ref(p));
  if (p.match(TokenType::Partition)) {
    TW_CHECK(p.expect(TokenType::LParen));
    TW_TRY(u.partition, parse_expression_stacked(p));
    TW_CHECK(p.expect(TokenType::RParen));
  }
  if (p.match(TokenType::LParen)) {
    TW_TRY(u.columns, parse_identifier_list_to_rparen(p));
  }
  if (p.check(TokenType::Values)) {
    TW_TRY(u.source, parse_values(p, true));
    // WITH PRIMARY KEY and WHERE are alternatives, and both are looked for only after VALUES. When
    // the source is a query, its own reader gets the rest.
    if (p.match(TokenType::With)) {
      // PRIMARY KEY may arrive as two words or as one combined token, so both are tried.
      if (!p.match_text_seq({"PRIMARY", "KEY"}) && !p.match(TokenType::PrimaryKey)) {
        return p.error_at_current("Expected PRIMARY KEY after UPSERT WITH");
      }
      u.primary_key = true;
    } else if (p.match(TokenType::Where)) {
      TW_TRY(u.condition, parse_expression_stacked(p));
    }
  } else {
    TW_TRY(u.source, parse_statement(p));
  }
  return Expression::make<Kind::Upsert>(std::move(u));
}

// One keyword opens several readings, tried in this order: raw text, the REPLACE(...) function,
// REPLACE VIEW where the dialect has it, and last an Insert node marked is_replace. `start` is
// needed only for the raw text.
Result<Expression> parse_replace(Parser& p, std::size_t start) {
  // The test for "(" keeps a REPLACE(...) call out of the raw-text fallback.
  if (p.features().raw_statement_fallback && !p.check_next(TokenType::LParen)) {
    return collect_raw_statement_text(p, start);
  }
  TW_CHECK(p.expect(TokenType::Replace));
  if (p.check(TokenType::LParen)) {
    p.bump();
    TW_TRY(std::vector<Expression> args, parse_argument_list(p));
    TW_CHECK(p.expect(TokenType::RParen));
    return make_function_expression("REPLACE", std::move(args));
  }
  if (p.features().locking_database_and_query_band && p.check(TokenType::View)) {
    // Teradata REPLACE VIEW: CREATE OR REPLACE VIEW.
    ViewModifiers view;
    view.or_replace = true;
    return parse_create_view(p, view);
  }
  // INTO is optional, so the result of the match is not looked at.
  p.match(TokenType::Into);
  ast::Insert ins;
  ins.is_replace = true;
  TW_TRY(ast::Identifier first, expect_identifier_or_keyword(p));
  // The target has at most two parts, a schema and a name.
  if (p.match(TokenType::Dot)) {
    TW_TRY(ast::Identifier second, expect_identifier_or_keyword(p));
    ins.table.schema = std::move(first);
    ins.table.name = std::move(second);
  } else {
    ins.table.name = std::move(first);
  }
  if (p.match(TokenType::LParen)) {
    for (;;) {
      TW_TRY(ast::Identifier column, expect_plain_identifier(p));
      ins.columns.push_back(std::move(column));
      if (!p.match(TokenType::Comma)) break;
    }
    TW_CHECK(p.expect(TokenType::RParen));
  }
  // A statement that ends after the table or its column list is accepted, giving an Insert with
  // neither values nor a query.
  if (p.at_end() || p.check(TokenType::Semicolon) || p.check(TokenType::Eof)) {
    return Expression::make<Kind::Insert>(std::move(ins));
  }
  if (p.match(TokenType::Values)) {
    for (;;) {
      // The parentheses are consumed here, and parse_values_row reads only what lies between them.
      // VALUES (1, 2), (3, 4) gives two rows of two values each.
      TW_CHECK(p.expect(TokenType::LParen));
      TW_TRY(std::vector<Expression> row, parse_values_row(p));
      TW_CHECK(p.expect(TokenType::RParen));
      ins.values.push_back(std::move(row));
      if (!p.match(TokenType::Comma)) break;
    }
    return Expression::make<Kind::Insert>(std::move(ins));
  }
  // What is not VALUES is read as a statement that supplies the rows.
  TW_TRY(ins.query, parse_statement(p));
  return Expression::make<Kind::Insert>(std::move(ins));
}

}  // namespace statements_detail
}  // namespace tarnwick
