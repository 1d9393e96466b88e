// INSERT, UPDATE and DELETE, and the OUTPUT, ORDER BY and RETURNING clauses
// they share.
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "expressions/nodes/common/tuple.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/indented_items.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/queries/queries.h"
#include "generator/statements/statements.h"
#include "text.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

// Writes INSERT, UPDATE, DELETE, ORDER BY and RETURNING, appending clauses in the order the target
// reads them. Flags from g.f() decide where some clauses stand: a WITH clause may move between
// INSERT and its query, the FROM of an UPDATE may become joins, and a row count is either TOP or
// LIMIT. The nodes are borrowed as const, so a rearranged clause is written from an altered copy.
// Several clauses the target lacks are reported, and writing continues if the report allows it.
// Most helpers bring their own leading space, so the order of calls is the order of the text.
void write_comments_before(Generator& g, const std::vector<std::string>& comments) {
  for (const auto& c : comments) {
    write_comment(g, c);
    write_space(g);
  }
}

// `PARTITION(a = 1, b)`, after a space.
Status write_partition_spec(
    Generator& g, const std::vector<std::tuple<ast::Identifier, std::optional<Expression>>>& parts) {
  write_space(g);
  write_keyword(g, "PARTITION");
  write_char(g, '(');
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) write(g, ", ");
    generate_identifier(g, std::get<0>(parts[i]));
    // A key with a value names one fixed partition. A key alone is written as just its name, so
    // PARTITION(a = 1, b) mixes both forms.
    if (const auto& value = std::get<1>(parts[i])) {
      write(g, " = ");
      TW_CHECK(generate_guarded(g, *value));
    }
  }
  write_char(g, ')');
  return {};
}

// The SELECT of an INSERT whose WITH clause the target wants in front.
const Rec<Kind::Select>* select_with_clause_moved(const Generator& g, const Rec<Kind::Insert>& insert) {
  // Null means that nothing moves. An INSERT with its own WITH clause is left to the checks in
  // generate_insert, and only a SELECT is looked at, so a set operation keeps its clause in place.
  // The result points into the insert node.
  if (insert.with || !g.f().insert_with_in_front || !insert.query) return nullptr;
  const auto* select = insert.query->get_if<Kind::Select>();
  return select && select->with ? select : nullptr;
}

// Writes the SELECT without its WITH clause (a copy; the tree is borrowed).
Status write_select_without_with(Generator& g, const Rec<Kind::Select>& select) {
  // The caller must already have written this SELECT's WITH clause in front; otherwise the query
  // would use names that nothing defines.
  Rec<Kind::Select> copy = select;
  copy.with.reset();
  return generate_guarded(g, Expression::make<Kind::Select>(std::move(copy)));
}

// The query of an INSERT that can carry the INSERT's own WITH clause, for a
// target that takes it there only: a SELECT or a set operation of no WITH of
// its own. Null for anything else (VALUES, a query with its own WITH clause,
// whose names may shadow the outer ones).
const Expression* query_taking_with(const Generator& g, const Rec<Kind::Insert>& insert) {
  // For an INSERT with WITH x, the query SELECT * FROM x is returned and can take the clause,
  // while WITH y ... SELECT gives null. The result points into the insert node.
  if (!insert.with || !g.f().insert_with_inside_query || !insert.query) return nullptr;
  const Expression& query = *insert.query;
  if (const auto* select = query.get_if<Kind::Select>()) return select->with ? nullptr : &query;
  const ast::Union* set = set_operation_of(query);
  return set && !set->with ? &query : nullptr;
}

// Writes the query with the WITH clause (a copy; the tree is borrowed).
Status write_query_with(Generator& g, const ast::With& with, const Expression& query) {
  // The with slot is set without looking at what it holds, and a query of another kind would lose
  // the clause. Pass only a query that query_taking_with has accepted.
  Expression copy = query;
  if (auto* select = copy.get_if<Kind::Select>()) {
    select->with = OptionalBox<ast::With>(with);
  } else if (auto* set = set_operation_of(copy)) {
    set->with = OptionalBox<ast::With>(with);
  }
  return generate_guarded(g, copy);
}

// Absent text writes nothing, so the caller can list the row format's parts one after another and
// only their order matters.
void write_terminator(Generator& g, std::string_view words, const std::optional<std::string>& text) {
  if (!text) return;
  write_space(g);
  write_keyword(g, words);
  write_space(g);
  write_escaped_string(g, *text);
}

// Writes the rest of an INSERT OVERWRITE DIRECTORY. generate_insert returns straight after it, so
// the column list, conflict and RETURNING steps there do not apply. When moved is set, that
// SELECT's WITH clause already stands in front and must not be written again.
Status write_directory_insert(Generator& g, const Rec<Kind::Insert>& insert, const Rec<Kind::Select>* moved) {
  const ast::DirectoryInsert& dir = *insert.directory;
  write_keyword(g, "INSERT OVERWRITE");
  if (dir.local) write_keyword(g, " LOCAL");
  write_keyword(g, " DIRECTORY");
  write_space(g);
  write_escaped_string(g, dir.path);
  if (dir.row_format) {
    const ast::RowFormat& rf = *dir.row_format;
    write_keyword(g, " ROW FORMAT");
    if (rf.delimited) write_keyword(g, " DELIMITED");
    write_terminator(g, "FIELDS TERMINATED BY", rf.fields_terminated_by);
    write_terminator(g, "COLLECTION ITEMS TERMINATED BY", rf.collection_items_terminated_by);
    write_terminator(g, "MAP KEYS TERMINATED BY", rf.map_keys_terminated_by);
    write_terminator(g, "LINES TERMINATED BY", rf.lines_terminated_by);
    write_terminator(g, "NULL DEFINED AS", rf.null_defined_as);
  }
  if (dir.stored_as) {
    write_keyword(g, " STORED AS ");
    TW_CHECK(write_sql_fragment(g, *dir.stored_as, true));
  }
  if (insert.query) {
    write_space(g);
    if (moved) return write_select_without_with(g, *moved);
    return generate_guarded(g, *insert.query);
  }
  return {};
}

// Writes the literal rows. The compact form brings the space with each opening parenthesis, so
// only a comma goes between rows: VALUES (1, 2), (3, 4). The pretty form puts VALUES on its own
// line and passes the rows to the indented list writer.
Status write_values_rows(Generator& g, const std::vector<std::vector<Expression>>& rows) {
  if (!g.pretty()) {
    write_keyword(g, " VALUES");
    for (std::size_t i = 0; i < rows.size(); ++i) {
      if (i) write_char(g, ',');
      write(g, " (");
      TW_CHECK(generate_list(g, rows[i]));
      write_char(g, ')');
    }
    return {};
  }
  write_newline(g);
  write_keyword(g, "VALUES");
  write_newline(g);
  return write_indented_items(g, rows, [&](const std::vector<Expression>& row) -> Status {
    write_char(g, '(');
    TW_CHECK(generate_list(g, row));
    write_char(g, ')');
    return {};
  });
}

// Writes the words up to the target. The forms exclude each other and the first match wins:
// REPLACE, then overwrite, then a conflict action, then IGNORE, then the plain form. The space
// before the target is left to the caller.
Status write_insert_head(Generator& g, const Rec<Kind::Insert>& insert) {
  if (insert.is_replace) {
    write_keyword(g, "REPLACE INTO");
  } else if (insert.overwrite) {
    write_keyword(g, "INSERT");
    if (insert.hint) TW_CHECK(write_hint(g, *insert.hint));
    // The phrase keeps its capitals whatever the keyword case.
    write(g, ascii_upper(g.s().insert_overwrite_phrase));
  } else if (insert.conflict_action) {
    write_keyword(g, "INSERT OR");
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *insert.conflict_action, true));
    write_space(g);
    write_keyword(g, "INTO");
  } else if (insert.ignore) {
    write_keyword(g, "INSERT IGNORE INTO");
  } else {
    write_keyword(g, "INSERT");
    if (insert.hint) TW_CHECK(write_hint(g, *insert.hint));
    write_space(g);
    write_keyword(g, "INTO");
  }
  return {};
}

}  // namespace

// Shared by the three statements and starts with its own space. The caller picks the place: before
// the rows in INSERT, after SET in UPDATE, before WHERE in DELETE.
Status generate_output_clause(Generator& g, const ast::OutputClause& output) {
  write_space(g);
  write_keyword(g, "OUTPUT");
  write_space(g);
  TW_CHECK(generate_list(g, output.columns));
  if (output.into_table) {
    write_space(g);
    write_keyword(g, "INTO");
    write_space(g);
    TW_CHECK(generate_guarded(g, *output.into_table));
  }
  return {};
}

// Settles the place of the WITH clause before anything is written, since it may have to come ahead
// of INSERT. moved is a SELECT whose clause goes in front; with_inside is a query that takes the
// INSERT's own clause. At most one of them is set, because the first needs insert.with to be
// absent and the second needs it present.
Status generate_insert(Generator& g, const Rec<Kind::Insert>& insert) {
  const Rec<Kind::Select>* moved = select_with_clause_moved(g, insert);
  const Expression* with_inside = query_taking_with(g, insert);
  if (insert.with && g.f().insert_with_inside_query && !with_inside) {
    // Kept in front under the levels that write on: the query needs its names.
    TW_CHECK(report_unsupported(g, "a WITH clause before INSERT whose query cannot take it"));
    write_space(g);
  }
  if (insert.with && g.f().insert_with_in_front && insert.query) {
    // The target takes one WITH clause, before INSERT: the query's own has
    // no place.
    const auto* select = insert.query->get_if<Kind::Select>();
    // A set operation can hold a WITH clause of its own too, so both kinds of query are checked.
    const ast::Union* set = set_operation_of(*insert.query);
    if ((select && select->with) || (set && set->with)) {
      TW_CHECK(report_unsupported(g, "a WITH clause in the query of an INSERT with its own WITH clause"));
      write_space(g);
    }
  }
  // The INSERT's own clause stays in front unless the query takes it. For a moved clause, INSERT
  // INTO t WITH x AS (...) SELECT * FROM x becomes WITH x AS (...) INSERT INTO t SELECT * FROM x.
  if (insert.with && !with_inside) {
    TW_CHECK(write_with(g, *insert.with));
    write_space(g);
  } else if (moved) {
    TW_CHECK(write_with(g, *moved->with));
    write_space(g);
  }
  write_comments_before(g, insert.leading_comments);
  if (insert.directory) return write_directory_insert(g, insert, moved);

  TW_CHECK(write_insert_head(g, insert));
  // A function target replaces the table, so insert.table is not written in that case.
  if (insert.function_target) {
    write_space(g);
    write_keyword(g, "FUNCTION");
    write_space(g);
    TW_CHECK(generate_guarded(g, *insert.function_target));
  } else {
    write_space(g);
    TW_CHECK(write_table_ref(g, insert.table));
  }
  if (insert.alias) {
    write_space(g);
    if (insert.alias_explicit_as) write_keyword(g, "AS ");
    generate_identifier(g, *insert.alias);
  }
  if (insert.if_exists) write_keyword(g, " IF EXISTS");
  if (insert.replace_where) {
    if (g.pretty()) {
      write_newline(g);
      write_indent(g);
    } else {
      write_space(g);
    }
    write_keyword(g, "REPLACE WHERE ");
    TW_CHECK(generate_guarded(g, *insert.replace_where));
  }
  if (!insert.partition.empty()) TW_CHECK(write_partition_spec(g, insert.partition));
  if (insert.partition_by) {
    write_keyword(g, " PARTITION BY ");
    TW_CHECK(generate_guarded(g, *insert.partition_by));
  }
  if (!insert.settings.empty()) {
    write_space(g);
    write_keyword(g, "SETTINGS");
    write_space(g);
    TW_CHECK(generate_list(g, insert.settings));
  }
  if (!insert.columns.empty()) {
    // After an alias with AS the list follows without a space, as in t AS a(x, y); otherwise it is
    // t (x, y).
    write(g, insert.alias && insert.alias_explicit_as ? "(" : " (");
    for (std::size_t i = 0; i < insert.columns.size(); ++i) {
      if (i) write(g, ", ");
      generate_identifier(g, insert.columns[i]);
    }
    write_char(g, ')');
  }
  if (insert.output) TW_CHECK(generate_output_clause(g, *insert.output));
  if (insert.by_name) write_keyword(g, " BY NAME");

  // One source of rows is written: DEFAULT VALUES wins over a query, and a query over literal
  // rows.
  if (insert.default_values) {
    write_keyword(g, " DEFAULT VALUES");
  } else if (insert.query) {
    if (g.pretty()) {
      write_newline(g);
    } else {
      write_space(g);
    }
    // These branches must mirror the choice made at the top. Writing the query unchanged would
    // repeat a clause that was moved in front, or lose one that was held back for the inside.
    if (moved) {
      TW_CHECK(write_select_without_with(g, *moved));
    } else if (with_inside) {
      TW_CHECK(write_query_with(g, *insert.with, *with_inside));
    } else {
      TW_CHECK(generate_guarded(g, *insert.query));
    }
  } else if (!insert.values.empty()) {
    TW_CHECK(write_values_rows(g, insert.values));
  }

  if (insert.source) {
    write_keyword(g, " TABLE ");
    TW_CHECK(generate_guarded(g, *insert.source));
  }
  if (insert.source_alias) {
    write_keyword(g, " AS ");
    generate_identifier(g, *insert.source_alias);
  }
  if (insert.on_conflict) {
    if (!g.f().insert_conflict_clause) {
      // Leaving the clause out would turn a conflict into an error or an
      // upsert into a plain insert: report it instead.
      write_space(g);
      TW_CHECK(report_unsupported(g, "ON CONFLICT is not supported by the target"));
    } else {
      write_space(g);
      TW_CHECK(generate_guarded(g, *insert.on_conflict));
    }
  }
  if (!insert.returning.empty()) {
    write_keyword(g, " RETURNING ");
    TW_CHECK(generate_list(g, insert.returning));
  }
  return {};
}

namespace {

// The qualifier MySQL-style UPDATE joins put on bare SET columns.
const ast::Identifier& update_qualifier(const ast::TableRef& table) {
  // An aliased table is known by its alias, so UPDATE t AS a qualifies a SET column as a.x and not
  // t.x.
  return table.alias ? *table.alias : table.name;
}

// Whether a FROM source of the UPDATE is its target, T-SQL's way (UPDATE p
// SET ... FROM t AS p, or UPDATE t SET ... FROM t JOIN s ON ...): a bare
// target whose name is the exposed name of exactly one FROM table. Written
// as joins, that table is the one updated, in its place among the others.
bool target_named_in_from(const Rec<Kind::Update>& update) {
  const ast::TableRef& target = update.table;
  // Only a bare name can refer to a FROM source this way. An alias, schema or catalog, or further
  // tables and joins on the target itself, means that the target stands on its own.
  if (!update.from_clause || update.from_clause->expressions.empty() || target.alias || target.schema ||
      target.catalog || !update.extra_tables.empty() || !update.table_joins.empty()) {
    return false;
  }
  std::size_t matches = 0;
  auto count = [&](const Expression& source) {
    // Derived sources are not counted; only a named table can be the target.
    const auto* t = source.get_if<Kind::Table>();
    if (!t || t->name.name.empty()) return;
    // An alias hides the table's name: for FROM t AS p the name compared is p, so UPDATE p matches
    // and UPDATE t does not.
    const ast::Identifier& exposed = t->alias ? *t->alias : t->name;
    if (word_equal(exposed.name, target.name.name)) ++matches;
  };
  for (const Expression& source : update.from_clause->expressions) count(source);
  for (const ast::Join& j : update.from_joins) count(j.this_);
  // No match means the target is a separate table, and two or more leave it unclear which one is
  // meant. In both cases the target is written by itself.
  return matches == 1;
}

// Writes the FROM list and then its joins as they stand. generate_update calls this before or
// after SET, depending on the target.
Status write_from_part(Generator& g, const Rec<Kind::Update>& update) {
  if (update.from_clause) {
    write_keyword(g, " FROM ");
    TW_CHECK(generate_list(g, update.from_clause->expressions));
  }
  for (const ast::Join& j : update.from_joins) TW_CHECK(write_join(g, j));
  return {};
}

// A set column, part by part, each with its own quoting.
void write_set_column(Generator& g, const std::vector<ast::Identifier>& parts) {
  for (std::size_t i = 0; i < parts.size(); ++i) {
    if (i) write(g, ".");
    generate_identifier(g, parts[i]);
  }
}

// The count of rows an UPDATE or DELETE changes: TOP (n) after the keyword
// where the target writes it so, a trailing LIMIT n elsewhere.
Status write_top_count(Generator& g, const std::optional<Expression>& count) {
  // write_limit_count tests the same flag the other way round, so a count is written once: a limit
  // of 5 gives either UPDATE TOP (5) or a trailing LIMIT 5.
  if (!count || !g.f().dml_row_count_as_top) return {};
  write_keyword(g, " TOP");
  write(g, " (");
  TW_CHECK(generate_guarded(g, *count));
  write_char(g, ')');
  return {};
}

Status write_dml_order_by(Generator& g, const std::optional<ast::OrderBy>& order_by,
                          const std::optional<Expression>& count) {
  // Without a count every matching row changes whatever the order, so for a target that takes
  // ORDER BY only with a limit the clause is dropped without a report.
  if (!order_by || (!count && g.f().dml_order_by_only_with_limit)) return {};
  write_space(g);
  return generate_order_by(g, *order_by);
}

Status write_limit_count(Generator& g, const std::optional<Expression>& count) {
  if (!count || g.f().dml_row_count_as_top) return {};
  write_keyword(g, " LIMIT ");
  return generate_limit_value(g, *count);
}

Status write_assignment(Generator& g, const std::vector<ast::Identifier>& column, const Expression& value) {
  // An empty path would leave " = value" with no name before it, so it ends the statement with an
  // error.
  if (column.empty()) return Error::invalid_input("UPDATE assignment without a column");
  write_set_column(g, column);
  write(g, " = ");
  return generate_guarded(g, value);
}

// MySQL's modifiers of UPDATE and DELETE, where the target has them; else
// reported and written as they stand (IGNORE changes which rows fail; the
// others only schedule the work).
Status write_dml_modifiers(Generator& g, std::string_view statement, bool low_priority, bool quick,
                           bool ignore) {
  if (!low_priority && !quick && !ignore) return {};
  if (!g.f().dml_priority_and_ignore) {
    // The report names one modifier even if several are set: IGNORE first, then LOW_PRIORITY, then
    // QUICK.
    const std::string_view word = ignore ? "IGNORE" : low_priority ? "LOW_PRIORITY" : "QUICK";
    TW_CHECK(
        report_unsupported(g, concat(statement, " ", word, " is not supported in ", target_display_name(g))));
  }
  // MySQL's grammar fixes this order of the words.
  if (low_priority) write_keyword(g, " LOW_PRIORITY");
  if (quick) write_keyword(g, " QUICK");
  if (ignore) write_keyword(g, " IGNORE");
  return {};
}

}  // namespace

// Writes an UPDATE, with the FROM sources in one of several places: as joins after the target, as
// a FROM before SET, or as a FROM after it. Leading comments come before the WITH clause here,
// while INSERT and DELETE write them after it.
Status generate_update(Generator& g, const Rec<Kind::Update>& update) {
  write_comments_before(g, update.leading_comments);
  if (update.with) {
    TW_CHECK(write_with(g, *update.with));
    write_space(g);
  }
  write_keyword(g, "UPDATE");
  if (update.hint) TW_CHECK(write_hint(g, *update.hint));
  if (update.conflict_action) {
    // An action the target lacks is reported, but OR and the action still follow if the report
    // lets writing go on.
    if (!g.f().update_conflict_action) {
      TW_CHECK(report_unsupported(
          g, concat("UPDATE OR ", *update.conflict_action, " is not supported in ", target_display_name(g))));
    }
    write_keyword(g, " OR ");
    TW_CHECK(write_sql_fragment(g, *update.conflict_action, true));
  }
  // UPDATE has no QUICK modifier, hence the fixed false.
  TW_CHECK(write_dml_modifiers(g, "UPDATE", update.low_priority, false, update.ignore));
  TW_CHECK(write_top_count(g, update.limit));
  write_space(g);
  // The rewrite needs both the flag and a FROM clause. An UPDATE without FROM therefore keeps its
  // SET columns unqualified.
  const bool from_as_joins = g.f().update_from_as_joins && update.from_clause.has_value();
  // A target the FROM names is one of the joined tables: the FROM alone
  // lists them, its first source where the target would stand, so that the
  // table is not joined to itself.
  const bool target_in_from = from_as_joins && target_named_in_from(update);
  if (target_in_from) {
    // front() needs a non-empty list, which target_named_in_from has checked. UPDATE p SET x = 1
    // FROM t AS p becomes UPDATE t AS p SET p.x = 1.
    TW_CHECK(generate_guarded(g, update.from_clause->expressions.front()));
  } else {
    TW_CHECK(write_table_ref(g, update.table));
  }

  for (const ast::TableRef& t : update.extra_tables) {
    write(g, ", ");
    TW_CHECK(write_table_ref(g, t));
  }
  for (const ast::Join& j : update.table_joins) TW_CHECK(write_join(g, j));
  if (from_as_joins) {
    // FROM sources become inner joins on TRUE, then the FROM joins follow.
    for (std::size_t i = target_in_from ? 1 : 0; i < update.from_clause->expressions.size(); ++i) {
      // The loop starts at 1 when the first source already stands in the target's place. For
      // UPDATE t SET a = s.b FROM s WHERE t.id = s.id, s is joined on TRUE and the WHERE clause
      // goes on doing the matching.
      const Expression& source = update.from_clause->expressions[i];
      ast::Join join;
      join.this_ = source;
      join.kind = ast::JoinKind::Inner;
      join.on = Expression::make<Kind::Boolean>(Rec<Kind::Boolean>{true});
      TW_CHECK(write_join(g, join));
    }
    for (const ast::Join& j : update.from_joins) {
      // A join with its own ON or USING passes unchanged. One with neither gets ON TRUE, set on a
      // copy since the node is const.
      if (j.on || !j.using_.empty()) {
        TW_CHECK(write_join(g, j));
        continue;
      }
      ast::Join join = j;
      join.on = Expression::make<Kind::Boolean>(Rec<Kind::Boolean>{true});
      TW_CHECK(write_join(g, join));
    }
  }
  if (g.f().update_from_before_set) TW_CHECK(write_from_part(g, update));

  write_keyword(g, " SET ");
  const ast::Identifier& qualifier = update_qualifier(update.table);
  for (std::size_t i = 0; i < update.set.size(); ++i) {
    if (i) write(g, ", ");
    const auto& [column, value] = update.set[i];
    // With several tables joined, a bare column could belong to more than one of them, so x
    // becomes t.x. A column that already has two or more parts is left alone.
    if (from_as_joins && column.size() == 1) {
      ast::Identifier table;
      table.name = qualifier.name;
      table.quoted = qualifier.quoted;
      const std::vector<ast::Identifier> qualified{table, column.front()};
      TW_CHECK(write_assignment(g, qualified, value));
    } else {
      TW_CHECK(write_assignment(g, column, value));
    }
  }
  // T-SQL reads OUTPUT between SET and FROM, so this has to come before the late FROM.
  if (update.output) TW_CHECK(generate_output_clause(g, *update.output));
  if (!from_as_joins && !g.f().update_from_before_set) TW_CHECK(write_from_part(g, update));
  if (update.where_clause) {
    write_keyword(g, " WHERE ");
    TW_CHECK(generate_guarded(g, update.where_clause->this_));
  }
  if (!update.returning.empty()) {
    write_keyword(g, " RETURNING ");
    TW_CHECK(generate_list(g, update.returning));
  }
  // ORDER BY and LIMIT follow RETURNING here, whereas generate_delete writes them before it. Keep
  // the difference in mind when changing either.
  TW_CHECK(write_dml_order_by(g, update.order_by, update.limit));
  TW_CHECK(write_limit_count(g, update.limit));
  return {};
}

namespace {

Status write_table_list(Generator& g, const std::vector<ast::TableRef>& tables) {
  for (std::size_t i = 0; i < tables.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(write_table_ref(g, tables[i]));
  }
  return {};
}

// A USING source: a derived source (no name, the source as first hint) or
// a table.
Status write_using_source(Generator& g, const ast::TableRef& source) {
  // A source with a name is an ordinary table. One without a name is derived only if it has a hint
  // to hold the source, which also makes front() below valid.
  if (!source.name.name.empty() || source.hints.empty()) return write_table_ref(g, source);
  TW_CHECK(generate_guarded(g, source.hints.front()));
  if (source.alias) {
    write_space(g);
    if (source.alias_explicit_as) write_keyword(g, "AS ");
    generate_identifier(g, *source.alias);
    // Column names belong to the alias and are reached only when there is one, as in AS s(a, b).
    if (!source.column_aliases.empty()) {
      write_char(g, '(');
      for (std::size_t i = 0; i < source.column_aliases.size(); ++i) {
        if (i) write(g, ", ");
        generate_identifier(g, source.column_aliases[i]);
      }
      write_char(g, ')');
    }
  }
  return {};
}

}  // namespace

// Writes a DELETE in one of four shapes: a table list before FROM, a table list after FROM, a
// target without FROM, or the usual FROM and one table. The joins and the OUTPUT clause depend on
// the shape for their place.
Status generate_delete(Generator& g, const Rec<Kind::Delete>& del) {
  if (del.with) {
    TW_CHECK(write_with(g, *del.with));
    write_space(g);
  }
  write_comments_before(g, del.leading_comments);
  write_keyword(g, "DELETE");
  if (del.hint) TW_CHECK(write_hint(g, *del.hint));
  TW_CHECK(write_dml_modifiers(g, "DELETE", del.low_priority, del.quick, del.ignore));
  TW_CHECK(write_top_count(g, del.limit));
  // tables_from_using separates the two multi-table forms: unset it is DELETE a, b FROM a ..., set
  // it is DELETE FROM a, b USING ....
  const bool multi_table = !del.tables.empty() && !del.tables_from_using;
  if (multi_table) {
    write_space(g);
    TW_CHECK(write_table_list(g, del.tables));
    // In this form OUTPUT belongs before FROM. The later OUTPUT step skips multi_table, so the
    // clause is written once.
    if (del.output) TW_CHECK(generate_output_clause(g, *del.output));
    write_keyword(g, " FROM ");
    TW_CHECK(write_table_ref(g, del.table));
  } else if (!del.tables.empty()) {
    write_keyword(g, " FROM ");
    TW_CHECK(write_table_list(g, del.tables));
  } else if (del.no_from && g.f().delete_without_from) {
    // The form without FROM needs both a statement recorded that way and a target that accepts it;
    // otherwise the last branch adds FROM.
    write_space(g);
    TW_CHECK(write_table_ref(g, del.table));
  } else {
    write_keyword(g, " FROM ");
    TW_CHECK(write_table_ref(g, del.table));
  }
  if (del.on_cluster && g.f().ddl.on_cluster_refused) {
    // The clause is noted and left out, so the statement goes on without it.
    TW_CHECK(note_unsupported(g, concat("ON CLUSTER is not supported in ", target_display_name(g))));
  } else if (del.on_cluster) {
    write_keyword(g, " ON CLUSTER ");
    TW_CHECK(generate_guarded(g, del.on_cluster->this_));
  }
  if (del.force_index) {
    write_keyword(g, " FORCE INDEX");
    write(g, " (");
    // The index name as written; a name that is not one plain word is quoted.
    if (is_plain_word(*del.force_index)) {
      write(g, *del.force_index);
    } else {
      generate_name(g, *del.force_index, true);
    }
    write_char(g, ')');
  }
  if (del.alias) {
    write_space(g);
    // AS appears if the statement had it or if the target asks for it.
    if (del.alias_explicit_as || g.f().delete_alias_with_as) write_keyword(g, "AS ");
    generate_identifier(g, *del.alias);
  }
  // The joins are written at one of two points. Normally they extend the table after FROM; when
  // the table list came with USING they extend the USING sources and must wait until those are
  // written.
  if (!del.tables_from_using) {
    for (const ast::Join& j : del.joins) TW_CHECK(write_join(g, j));
  }
  if (!del.using_.empty()) {
    write_keyword(g, " USING");
    for (std::size_t i = 0; i < del.using_.size(); ++i) {
      if (i) write_char(g, ',');
      write_space(g);
      TW_CHECK(write_using_source(g, del.using_[i]));
    }
  }
  if (del.tables_from_using) {
    for (const ast::Join& j : del.joins) TW_CHECK(write_join(g, j));
  }
  if (del.output && !multi_table) TW_CHECK(generate_output_clause(g, *del.output));
  if (del.where_clause) {
    write_keyword(g, " WHERE ");
    TW_CHECK(generate_guarded(g, del.where_clause->this_));
  }
  TW_CHECK(write_dml_order_by(g, del.order_by, del.limit));
  TW_CHECK(write_limit_count(g, del.limit));
  if (!del.returning.empty()) {
    write_keyword(g, " RETURNING ");
    TW_CHECK(generate_list(g, del.returning));
  }
  return {};
}

namespace {

// An explicit ASC still counts as plain: it is the default order, so leaving it out changes
// nothing.
bool plain_key(const ast::Ordered& item) { return !item.desc && !item.nulls_first.has_value(); }

}  // namespace

Status generate_order_by(Generator& g, const ast::OrderBy& order_by) {
  write_keyword(g, "ORDER BY");
  // For such a target a sole tuple key is written as the list itself, as in ORDER BY (a, b). A key
  // with DESC or a NULLS order goes to the general loop, which writes those words.
  if (g.f().order_by_single_tuple && order_by.expressions.size() == 1) {
    const ast::Ordered& item = order_by.expressions.front();
    if (plain_key(item)) {
      const auto* paren = item.this_.get_if<Kind::Paren>();
      // In pretty mode a single key in parentheses gets an indented line of its own. Parentheses
      // around a tuple match neither shortcut and fall through to the general loop.
      if (g.pretty() && paren && !paren->this_.is(Kind::Tuple)) {
        write(g, " (");
        write_newline(g);
        ++g.indent_level;
        write_indent(g);
        TW_CHECK(generate_guarded(g, paren->this_));
        --g.indent_level;
        write_newline(g);
        write_char(g, ')');
        return {};
      }
      if (const auto* tuple = item.this_.get_if<Kind::Tuple>()) {
        write(g, " (");
        TW_CHECK(generate_list(g, tuple->expressions));
        write_char(g, ')');
        return {};
      }
    }
  }
  write_space(g);
  for (std::size_t i = 0; i < order_by.expressions.size(); ++i) {
    if (i) write(g, ", ");
    const ast::Ordered& item = order_by.expressions[i];
    TW_CHECK(generate_guarded(g, item.this_));
    // ASC is written only where it was spelled out; a key with no direction stays bare.
    if (item.desc) {
      write_keyword(g, " DESC");
    } else if (item.explicit_asc) {
      write_keyword(g, " ASC");
    }
    // An unset nulls_first writes nothing and leaves the order to the target's default. NULLS
    // FIRST is written whenever recorded, but with nulls_last_only_when_explicit set, NULLS LAST
    // appears in pretty mode only.
    if (item.nulls_first) {
      if (*item.nulls_first) {
        write_keyword(g, " NULLS FIRST");
      } else if (!g.f().nulls_last_only_when_explicit || g.pretty_mode) {
        write_keyword(g, " NULLS LAST");
      }
    }
  }
  return {};
}

// Writes a Returning node without a leading space. The returning lists of INSERT, UPDATE and
// DELETE write their own keyword and do not come through here, so a change to the keyword below
// does not reach them.
Status generate_returning(Generator& g, const Rec<Kind::Returning>& returning) {
  // The flag changes the keyword alone; the list and the INTO target keep their order in both
  // spellings.
  write_keyword(g, g.f().returning_as_output ? "OUTPUT" : "RETURNING");
  write_space(g);
  TW_CHECK(generate_list(g, returning.expressions));
  if (returning.into) {
    write_keyword(g, " INTO ");
    TW_CHECK(generate_guarded(g, *returning.into));
  }
  return {};
}

}  // namespace tarnwick
