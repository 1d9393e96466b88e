// FROM items: the FROM clause and its sources, table references with their
// decorations, subqueries, joins, joined tables, LATERAL VIEW and sampling.
#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <variant>
#include <vector>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/queries/queries.h"
#include "parser/from/bare_alias.h"
#include "plain_name.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"
#include "tree/node_queries.h"
#include "tree/number_literal.h"

namespace tarnwick {

namespace {

// An alias written without AS: a name the target would not read back as a
// bare alias there (a keyword such as TEMP) is quoted, so that the alias
// stays an alias.
void write_alias_without_as(Generator& g, const ast::Identifier& id, bool columns_follow) {
  // Four cases go out through the ordinary identifier writer: a name already quoted, an empty
  // name, a generator without a target, and a name the target's reader takes as a bare alias.
  // `columns_follow` belongs to the test because a column list after the alias can change how the
  // name is read.
  if (id.quoted || id.name.empty() || !g.target() ||
      reads_as_bare_alias(*g.target(), id.name, columns_follow)) {
    generate_identifier(g, id);
    return;
  }
  generate_quoted_word(g, id);
}

// Callers use this between clauses, so one code path serves both layouts: a new indented line in
// pretty mode, a single space otherwise. Something is always written, so the next keyword never
// runs into the text before it.
void break_line(Generator& g) {
  if (g.pretty()) {
    write_newline(g);
    write_indent(g);
  } else {
    write_space(g);
  }
}

void write_identifiers(Generator& g, const std::vector<ast::Identifier>& ids) {
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) write(g, ", ");
    generate_identifier(g, ids[i]);
  }
}

// The comments met before a FROM source, written after it.
const std::vector<std::string>* source_leading_comments(const Expression& source) {
  // Comments are looked for in two places only: a table standing as the source itself, and a table
  // directly under one Pivot. Anything else, such as a subquery, gives null. The pointer refers
  // into `source` and lasts no longer than it.
  if (const auto* t = source.get_if<Kind::Table>()) return &t->leading_comments;
  if (const auto* p = source.get_if<Kind::Pivot>()) {
    if (const auto* t = p->this_.get_if<Kind::Table>()) return &t->leading_comments;
  }
  return nullptr;
}

// Gives true when a comma list of sources is to be written with CROSS JOIN. The target must have
// the feature and no source may be a TableSample node. The dialect read must have it too, be
// unknown, or equal the target: BigQuery to SQLite gives `a CROSS JOIN b`, while PostgreSQL to
// SQLite keeps `a, b`.
bool cross_join_separator(const Generator& g, const std::vector<Expression>& sources) {
  if (!g.f().cross_join_sources) return false;
  for (const Expression& s : sources) {
    if (s.is(Kind::TableSample)) return false;
  }
  const auto source = g.source_dialect();
  return !source || generator_features(*source).cross_join_sources || source == g.target();
}

}  // namespace

Status generate_from_sources(Generator& g, const std::vector<Expression>& sources) {
  // The separator is chosen once for the whole list, so a single sampled source keeps commas
  // between all the sources.
  const std::string_view sep = cross_join_separator(g, sources) ? " CROSS JOIN " : ", ";
  for (std::size_t i = 0; i < sources.size(); ++i) {
    if (i) write(g, sep);
    TW_CHECK(generate_from_source(g, sources[i], g.f().values_as_table));
    // The leading comments come after the source they were met before, so they stay with it and
    // not with the separator that follows.
    if (const auto* comments = source_leading_comments(sources[i])) write_trailing_comments(g, *comments);
  }
  return {};
}

Status generate_from(Generator& g, const Rec<Kind::From>& from) {
  write_keyword(g, "FROM");
  write_space(g);
  return generate_from_sources(g, from.expressions);
}

// VALUES has a special path only when `values_as_table` is set: its rows go in parentheses and the
// alias outside, as in `(VALUES (1, 2)) AS t(a, b)`. Every other source, and VALUES for other
// targets, takes the general expression writer.
Status generate_from_source(Generator& g, const Expression& source, bool values_as_table) {
  const auto* values = source.get_if<Kind::Values>();
  if (!values_as_table || !values) return generate_guarded(g, source);
  // Only the rows are copied into `bare`. With the alias left behind, generate_values has none to
  // write inside the parentheses, and the alias appears once, after them.
  Rec<Kind::Values> bare;
  bare.expressions = values->expressions;
  write_char(g, '(');
  TW_CHECK(generate_values(g, bare));
  write_char(g, ')');
  if (values->alias) {
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    generate_identifier(g, *values->alias);
    TW_CHECK(generate_column_alias_list(g, values->column_aliases));
  }
  return {};
}

// An empty list writes nothing at all, not even parentheses, so callers need no test of their own.
// No space is put before the parenthesis: the list is meant to follow an alias directly, as in
// `t(a, b)`.
Status generate_column_alias_list(Generator& g, const std::vector<ast::Identifier>& names) {
  if (names.empty()) return {};
  write_char(g, '(');
  write_identifiers(g, names);
  write_char(g, ')');
  return {};
}

namespace {

// Writes the sample held by a table reference itself; generate_table_sample does the same for a
// separate TableSample node. generate_table calls this before or after the alias, by the target's
// setting, and without a sample nothing is written, not even the space.
Status write_table_ref_sample(Generator& g, const ast::TableRef& t) {
  if (!t.table_sample) return {};
  const ast::Sample& sample = *t.table_sample;
  write_space(g);
  // Below raise the whole clause gives way to its note.
  if (const auto why = sample_refusal(g, sample)) return report_unsupported(g, *why);
  // The keyword is written only after sample_refusal has given no reason. Otherwise a refused
  // sample would leave TABLESAMPLE in the output with no body behind it.
  if (sample.is_using_sample) {
    write_keyword(g, "USING SAMPLE");
  } else {
    write_keyword(g, g.s().tablesample_keyword);
  }
  TW_CHECK(generate_sample_body(g, sample));
  // The seed is a clause of its own after the body, with a keyword that the target's settings
  // name.
  if (sample.seed) {
    write_space(g);
    write_keyword(g, g.s().tablesample_seed_keyword);
    write(g, " (");
    TW_CHECK(generate_guarded(g, *sample.seed));
    write_char(g, ')');
  }
  return {};
}

// Writes the hint at `i` and gives the index of the last hint it wrote:
// SQLite's INDEXED BY takes the next hint, its index name, written as a
// name of the target (quoted where needed); a stored INDEXED BY with the
// name in its text has the name quoted the same way.
Result<std::size_t> write_table_hint(Generator& g, const std::vector<Expression>& hints, std::size_t i) {
  write_space(g);
  switch (sqlite_index_hint(hints[i])) {
    case SqliteIndexHint::NotIndexed:
      write_keyword(g, kNotIndexedMarker);
      return i;
    case SqliteIndexHint::IndexedByText: {
      write_keyword(g, kIndexedByMarker);
      write_space(g);
      ast::Identifier name;
      // The text holds the marker, one separating character and then the name, so the cut starts
      // one past the marker: `INDEXED BY i1` leaves `i1`. The text must reach at least that far,
      // since substr throws for a start beyond the end.
      name.name = hints[i].get<Kind::Identifier>().name.substr(kIndexedByMarker.size() + 1);
      generate_object_identifier(g, name);
      return i;
    }
    case SqliteIndexHint::IndexedBy:
      write_keyword(g, kIndexedByMarker);
      // A marker that is the last hint has no name to take. It is written alone, and the index
      // returned stays inside the list.
      if (i + 1 == hints.size()) return i;
      write_space(g);
      // From here `i` is the index of the name and is what gets returned, so the caller's loop
      // goes on after the name and does not write it a second time.
      ++i;
      if (const auto* name = hints[i].get_if<Kind::Identifier>()) {
        generate_object_identifier(g, *name);
      } else {
        TW_CHECK(generate_guarded(g, hints[i]));
      }
      return i;
    case SqliteIndexHint::None:
      break;
  }
  TW_CHECK(generate_guarded(g, hints[i]));
  return i;
}

// Writes the hints before the alias (`after_alias` false) or after it.
Status write_table_hints(Generator& g, const std::vector<Expression>& hints, bool sqlite_after_alias,
                         bool after_alias) {
  // generate_table runs this loop twice over the same hints, with `after_alias` false and then
  // true. The test below puts each hint in one of the two passes: index hints in the second, the
  // others in the first, or all of them in the second when `sqlite_after_alias` is set.
  for (std::size_t i = 0; i < hints.size(); ++i) {
    // MySQL reads a table's index hints (USE / FORCE / IGNORE INDEX) after
    // its alias only.
    if ((sqlite_after_alias || hints[i].is(Kind::IndexTableHint)) != after_alias) continue;
    // `i` is set to the last hint written, which may be one further than the hint the loop stood
    // on when INDEXED BY took its name along.
    TW_TRY(i, write_table_hint(g, hints, i));
  }
  return {};
}

}  // namespace

// Writes a table reference from the name outwards. Several decorations stand before the alias in
// some dialects and after it in others, so they have two places in this method, guarded by
// opposite tests of the same flag. A change to one place must be made to the other as well, or the
// decoration is written twice or lost.
Status generate_table(Generator& g, const ast::TableRef& t) {
  const GeneratorFeatures& f = g.f();
  if (t.only && !f.table_only_word_dropped) {
    write_keyword(g, "ONLY");
    write_space(g);
  }
  TW_CHECK(write_table_ref_name(g, t));
  if (t.changes) {
    write_space(g);
    TW_CHECK(generate_changes(g, *t.changes));
  }
  if (!t.partitions.empty()) {
    write_space(g);
    write_keyword(g, "PARTITION");
    write_char(g, '(');
    write_identifiers(g, t.partitions);
    write_char(g, ')');
  }
  // The historical clause is left out whenever `changes` is present, here and in its second place
  // after the alias.
  if (t.when && !t.changes && !f.historical_after_alias) {
    write_space(g);
    TW_CHECK(generate_historical_data(g, *t.when));
  }
  if (t.system_time && !f.system_time_after_alias) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *t.system_time));
  }
  if (t.version) {
    write_space(g);
    TW_CHECK(generate_version(g, *t.version));
  }
  // The sample goes here or after the alias, never both: `t TABLESAMPLE (...) AS a` against `t AS
  // a TABLESAMPLE (...)`.
  if (g.s().tablesample_before_alias) TW_CHECK(write_table_ref_sample(g, t));
  // SQLite reads its index hints after the alias only.
  const bool sqlite_after_alias = f.index_hints_after_alias && holds_sqlite_index_hint(t.hints);
  TW_CHECK(write_table_hints(g, t.hints, sqlite_after_alias, false));
  if (t.alias) {
    write_space(g);
    // AS is written when the target wants it, when the source had it, or when the table name
    // starts with `@`, the mark of a T-SQL table variable. `table_alias_never_as` overrides all
    // three, which is how Oracle's aliases stay bare.
    const bool as = !f.table_alias_never_as && (f.table_alias_as || t.alias_explicit_as ||
                                                (!t.name.name.empty() && t.name.name.front() == '@'));
    const bool columns = !t.column_aliases.empty() && g.s().table_alias_columns_supported;
    // The names a column alias list gives are what the query reads: without
    // them it reads other columns, or none.
    if (!t.column_aliases.empty() && !columns) {
      // Where `refuse` lets generation go on, the space after it keeps the alias apart from what
      // was written in place of the column list.
      TW_CHECK(refuse(g, "column alias lists of a table"));
      write_space(g);
    }
    if (as) {
      write_keyword(g, "AS");
      write_space(g);
      generate_identifier(g, *t.alias);
    } else {
      // Without AS the name itself must read as an alias, so it takes the route that quotes it
      // when it would not. `columns` tells that check whether a parenthesis comes next.
      write_alias_without_as(g, *t.alias, columns);
    }
    if (columns) {
      TW_CHECK(generate_column_alias_list(g, t.column_aliases));
    }
  }
  if (t.system_time && f.system_time_after_alias) {
    write_space(g);
    TW_CHECK(write_sql_fragment(g, *t.system_time));
  }
  if (t.when && !t.changes && f.historical_after_alias) {
    write_space(g);
    TW_CHECK(generate_historical_data(g, *t.when));
  }
  if (!g.s().tablesample_before_alias) TW_CHECK(write_table_ref_sample(g, t));
  TW_CHECK(write_table_hints(g, t.hints, sqlite_after_alias, true));
  if (t.final_) {
    // FINAL makes ClickHouse merge rows while reading, so leaving it out can change the result.
    // For other targets the loss is therefore noted and not passed over in silence.
    if (f.settings_format_and_final_forms) {
      write_space(g);
      write_keyword(g, "FINAL");
    } else {
      TW_CHECK(note_unsupported(g, "FINAL is not supported by the target dialect"));
    }
  }
  write_trailing_comments(g, t.trailing_comments);
  return {};
}

// ------------------------------------------------------------ subqueries

namespace {

// MERGE counts as a query here, which gives it the indented layout in generate_subquery. It is not
// among the nodes is_parenthesized_query looks for.
bool is_query_node(const Expression& e) {
  return e.is(Kind::Select) || e.is(Kind::Union) || e.is(Kind::Intersect) || e.is(Kind::Except) ||
         e.is(Kind::Merge);
}

// A Paren around a query already brings its parentheses.
bool is_parenthesized_query(const Expression& e) {
  // The test keeps generate_subquery from adding a second pair: a Paren holding a SELECT writes
  // `(SELECT 1)` by itself. A Paren around a table or any other expression gives false, and the
  // subquery then adds its own pair.
  const auto* p = e.get_if<Kind::Paren>();
  if (!p) return false;
  const Expression& inner = p->this_;
  return inner.is(Kind::Select) || inner.is(Kind::Union) || inner.is(Kind::Intersect) ||
         inner.is(Kind::Except) || inner.is(Kind::Subquery);
}

bool has_explicit_null_order(const std::optional<ast::OrderBy>& order_by) {
  if (!order_by) return false;
  for (const auto& item : order_by->expressions) {
    if (item.nulls_first) return true;
  }
  return false;
}

// Serves ORDER BY, SORT BY and CLUSTER BY. It writes the space before the keyword itself, so
// callers add none.
Status write_ordered_list(Generator& g, std::string_view keyword, const std::vector<ast::Ordered>& items) {
  write_space(g);
  write_keyword(g, keyword);
  write_space(g);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(generate_ordered(g, items[i]));
  }
  return {};
}

// Called once for each subquery, before or after the closing parenthesis by `modifiers_inside`.
// The place matters: `(SELECT ... LIMIT 1)` limits the inner query, while after the parenthesis
// the clause applies to the parenthesized whole.
Status write_subquery_modifiers(Generator& g, const Rec<Kind::Subquery>& s) {
  if (s.order_by) TW_CHECK(write_ordered_list(g, "ORDER BY", s.order_by->expressions));
  return generate_subquery_limit_offset(g, s);
}

}  // namespace

// Pushes the query with its ORDER BY, LIMIT and OFFSET into an inner subquery, has that rewritten,
// and puts the result back as the body. The outer record keeps its alias, LATERAL and comments.
// The limit and offset must travel with the order, since the order decides which rows they keep.
Result<Rec<Kind::Subquery>> rewrite_vertica_ordered_subquery(Rec<Kind::Subquery> s) {
  // DISTRIBUTE BY, SORT BY and CLUSTER BY have no place in the inner record built below, so a
  // subquery with one of them is refused before anything is moved.
  if (s.distribute_by || s.sort_by || s.cluster_by) return refuse("ordered subquery modifiers", "vertica");
  Rec<Kind::Subquery> inner;
  inner.this_ = std::move(s.this_);
  inner.order_by = std::move(s.order_by);
  inner.limit = std::move(s.limit);
  inner.offset = std::move(s.offset);
  inner.modifiers_inside = true;
  inner.alias_explicit_as = true;
  // Moving out of an optional leaves it engaged, so the resets are needed. Without them the outer
  // subquery would still count as ordered and write a second ORDER BY, with its items gone.
  s.order_by.reset();
  s.limit.reset();
  s.offset.reset();
  TW_TRY(Expression rewritten,
         rewrite_vertica_ordered_query(Expression::make<Kind::Subquery>(std::move(inner))));
  s.this_ = std::move(rewritten);
  return s;
}

Status generate_subquery(Generator& g, const Rec<Kind::Subquery>& s) {
  if (g.f().nulls_auto_and_case_null_keys && has_explicit_null_order(s.order_by)) {
    // The rewritten record has no ORDER BY of its own left, so the test above fails on the second
    // call and the recursion goes one level deep for this subquery.
    TW_TRY(Rec<Kind::Subquery> rewritten, rewrite_vertica_ordered_subquery(s));
    return generate_subquery(g, rewritten);
  }
  if (s.lateral) {
    write_keyword(g, "LATERAL");
    write_space(g);
  }
  // Known before anything is opened because two decisions rest on it: whether a target that
  // refuses subqueries as first arguments gets a report, and whether pretty mode gives the body
  // lines of its own.
  const bool query = is_query_node(s.this_);
  // The call writers say which argument they write first (first_argument.h).
  if (query && !s.lateral && g.f().subquery_first_argument_refused && opens_call_arguments(g, &s)) {
    TW_CHECK(report_unsupported_inline(g, "subqueries as the first argument of a function call",
                                       {Kind::Subquery, &s}));
  }
  const bool open = !is_parenthesized_query(s.this_);
  // The body gets its own indented lines only when this method writes the parentheses, the content
  // is a query and pretty mode is on. The level raised here is lowered again before the closing
  // parenthesis, which therefore lines up with the outer text.
  const bool layout = open && query && g.pretty();
  if (open) write_char(g, '(');
  if (layout) {
    write_newline(g);
    ++g.indent_level;
    write_indent(g);
  }
  TW_CHECK(generate_guarded(g, s.this_));
  if (s.modifiers_inside) TW_CHECK(write_subquery_modifiers(g, s));
  if (layout) {
    --g.indent_level;
    write_newline(g);
    write_indent(g);
  }
  if (open) write_char(g, ')');
  if (!s.modifiers_inside) TW_CHECK(write_subquery_modifiers(g, s));
  // DISTRIBUTE BY, SORT BY and CLUSTER BY stand after the closing parenthesis whatever
  // `modifiers_inside` says; that flag moves only the order and the limits.
  if (s.distribute_by) {
    write_space(g);
    write_keyword(g, "DISTRIBUTE BY");
    write_space(g);
    TW_CHECK(generate_list(g, s.distribute_by->expressions));
  }
  if (s.sort_by) TW_CHECK(write_ordered_list(g, "SORT BY", s.sort_by->expressions));
  if (s.cluster_by) TW_CHECK(write_ordered_list(g, "CLUSTER BY", s.cluster_by->expressions));
  // A column list can come without an alias name, so either one opens this part. In that case the
  // list is written alone, after AS if the rules below call for it.
  if (s.alias || !s.column_aliases.empty()) {
    write_space(g);
    // The source's AS is kept (the alias reads back the same); T-SQL always
    // takes it, Oracle never; ClickHouse keeps the keyword as written.
    bool as = false;
    if (s.alias_keyword && g.f().settings_format_and_final_forms) {
      TW_CHECK(write_sql_fragment(g, *s.alias_keyword));
      write_space(g);
      as = true;
    } else if ((g.f().fetch_next_apply_and_option_forms || s.alias_explicit_as) &&
               !g.f().table_alias_never_as) {
      write_keyword(g, "AS");
      write_space(g);
      as = true;
    }
    if (s.alias) {
      // After AS a keyword still reads as an alias, so the plain writer is enough. Only a bare
      // alias needs the check that may quote it.
      if (as) {
        generate_identifier(g, *s.alias);
      } else {
        write_alias_without_as(g, *s.alias, !s.column_aliases.empty());
      }
    }
    if (!s.column_aliases.empty()) TW_CHECK(generate_column_alias_list(g, s.column_aliases));
  }
  write_trailing_comments(g, s.trailing_comments);
  return {};
}

// The parentheses hold the left side, its joins and then its lateral views; the alias outside
// names the result of them all. The index of each view is passed on because an unnamed view gets
// its invented name from it, so the names differ within one table.
Status generate_joined_table(Generator& g, const Rec<Kind::JoinedTable>& node) {
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, node.left));
  for (const auto& j : node.joins) TW_CHECK(generate_join(g, j));
  for (std::size_t i = 0; i < node.lateral_views.size(); ++i)
    TW_CHECK(generate_lateral_view(g, node.lateral_views[i], i));
  write_char(g, ')');
  if (node.alias) {
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    generate_identifier(g, *node.alias);
  }
  return {};
}

// ----------------------------------------------------------------- joins

namespace {

using JK = ast::JoinKind;

// The join keyword by kind; `hint` and `directed` are written where the
// kind allows them.
void write_join_keyword(Generator& g, const ast::Join& j, std::string_view hint, bool directed) {
  // The whole keyword is collected in `text` and written once at the end. `hint` is either empty
  // or starts with a space, a form that generate_join prepares and both the appends and the substr
  // below rely on.
  std::string text;
  // Builds LEFT, RIGHT and FULL joins in the order side, OUTER or INNER, hint, DIRECTED, JOIN.
  // With the hint ` HASH` and the outer word set, LEFT becomes `LEFT OUTER HASH JOIN`. OUTER wins
  // when both words are set, and FULL never takes INNER.
  auto side = [&](std::string_view word) {
    text = word;
    if (j.use_outer_keyword) {
      text += " OUTER";
    } else if (j.use_inner_keyword && j.kind != JK::Full) {
      text += " INNER";
    }
    text += hint;
    if (directed) text += " DIRECTED";
    text += " JOIN";
  };
  // For the kinds that take no hint: `hint` is not used here, so one handed in would not be
  // written.
  auto simple = [&](std::string_view word, std::string_view outer_word) {
    text = j.use_outer_keyword ? outer_word : word;
    if (directed) text += " DIRECTED";
    text += " JOIN";
  };
  switch (j.kind) {
    case JK::Inner:
      // The plain JOIN turns into CROSS JOIN only when there is nothing to lose: no ON, USING or
      // match condition, and no hint or DIRECTED, which the text `CROSS JOIN` would drop.
      if (g.f().join_needs_condition && !j.on && j.using_.empty() && !j.match_condition && hint.empty() &&
          !directed) {
        // A join with no condition pairs every row of both sides, which a
        // target that reads JOIN only with a condition writes CROSS JOIN.
        text = "CROSS JOIN";
      } else if (j.use_inner_keyword) {
        text = "INNER";
        text += hint;
        if (directed) text += " DIRECTED";
        text += " JOIN";
      } else {
        if (!hint.empty()) {
          // The hint comes first here, so its leading space is cut and one is put after it: `
          // HASH` gives `HASH JOIN`.
          text = hint.substr(1);
          text += ' ';
        }
        if (directed) text += "DIRECTED ";
        text += "JOIN";
      }
      break;
    case JK::Left:
      side("LEFT");
      break;
    case JK::Right:
      side("RIGHT");
      break;
    case JK::Full:
      side("FULL");
      break;
    case JK::Outer:
      simple("OUTER", "OUTER");
      break;
    case JK::Cross:
      simple("CROSS", "CROSS");
      break;
    case JK::Natural:
      text = j.use_inner_keyword ? "NATURAL INNER" : "NATURAL";
      if (directed) text += " DIRECTED";
      text += " JOIN";
      break;
    case JK::NaturalLeft:
      simple("NATURAL LEFT", "NATURAL LEFT OUTER");
      break;
    case JK::NaturalRight:
      simple("NATURAL RIGHT", "NATURAL RIGHT OUTER");
      break;
    case JK::NaturalFull:
      simple("NATURAL FULL", "NATURAL FULL OUTER");
      break;
    case JK::Semi:
      text = "SEMI JOIN";
      break;
    case JK::Anti:
      text = "ANTI JOIN";
      break;
    case JK::LeftSemi:
      text = "LEFT SEMI JOIN";
      break;
    case JK::LeftAnti:
      text = "LEFT ANTI JOIN";
      break;
    case JK::RightSemi:
      text = "RIGHT SEMI JOIN";
      break;
    case JK::RightAnti:
      text = "RIGHT ANTI JOIN";
      break;
    case JK::CrossApply:
      // A target that reads JOIN only with a condition takes CROSS JOIN.
      text = g.f().apply_joins                                         ? "CROSS APPLY"
             : g.f().join_needs_condition && !j.on && j.using_.empty() ? "CROSS JOIN LATERAL"
                                                                       : "INNER JOIN LATERAL";
      break;
    case JK::OuterApply:
      // The LEFT JOIN LATERAL form needs a condition, which generate_join_condition supplies as ON
      // TRUE under the same `apply_joins` test. The two places must change together.
      text = g.f().apply_joins ? "OUTER APPLY" : "LEFT JOIN LATERAL";
      break;
    case JK::AsOf:
      text = "ASOF JOIN";
      break;
    case JK::AsOfLeft:
      text = j.use_outer_keyword ? "ASOF LEFT OUTER JOIN" : "ASOF LEFT JOIN";
      break;
    case JK::AsOfRight:
      text = j.use_outer_keyword ? "ASOF RIGHT OUTER JOIN" : "ASOF RIGHT JOIN";
      break;
    case JK::Lateral:
      text = "LATERAL JOIN";
      break;
    case JK::LeftLateral:
      text = j.use_outer_keyword ? "LEFT OUTER LATERAL JOIN" : "LEFT LATERAL JOIN";
      break;
    case JK::Straight:
      text = "STRAIGHT_JOIN";
      break;
    case JK::Array:
      text = "ARRAY JOIN";
      break;
    case JK::LeftArray:
      text = "LEFT ARRAY JOIN";
      break;
    case JK::Paste:
      text = "PASTE JOIN";
      break;
    case JK::Positional:
      text = "POSITIONAL JOIN";
      break;
    // A comma join has no keyword. generate_join writes the comma and returns before calling this
    // method.
    case JK::Implicit:
      break;
  }
  write_keyword(g, text);
}

// ClickHouse GLOBAL and strictness words from the hint text; false when
// the hint holds neither.
bool write_clickhouse_join_keyword(Generator& g, const ast::Join& j) {
  bool global = false;
  std::string_view strictness;
  // The hint must be present, because it is dereferenced without a test; generate_join checks it
  // first. It is split at spaces, tabs and line breaks, and only recognized words count. The
  // output is built from fixed words, so other words of the hint do not reach it.
  std::string_view hint = *j.join_hint;
  std::size_t i = 0;
  while (i < hint.size()) {
    while (i < hint.size() && (hint[i] == ' ' || hint[i] == '\t' || hint[i] == '\n' || hint[i] == '\r')) ++i;
    std::size_t start = i;
    while (i < hint.size() && !(hint[i] == ' ' || hint[i] == '\t' || hint[i] == '\n' || hint[i] == '\r')) ++i;
    const std::string_view word = hint.substr(start, i - start);
    if (word_equal(word, "global")) global = true;
    for (std::string_view s : {"any", "all", "semi", "anti", "asof"}) {
      // `s` views a string literal, which lives for the whole program, so keeping it after the
      // loop is valid. If the hint names two strictness words, the later one stays.
      if (word_equal(word, s)) strictness = s;
    }
  }
  // Nothing has been written yet at this point, so the caller can fall back to write_join_keyword
  // on false.
  if (!global && strictness.empty()) return false;
  std::string text;
  auto add = [&](std::string_view w) {
    if (!text.empty()) text += ' ';
    text += w;
  };
  // The order is GLOBAL, side, strictness, JOIN, whatever order the hint had: `any global` on a
  // left join gives `GLOBAL LEFT ANY JOIN`.
  if (global) add("GLOBAL");
  switch (j.kind) {
    case JK::Inner:
      if (j.use_inner_keyword) add("INNER");
      break;
    case JK::Left:
      add(j.use_outer_keyword ? "LEFT OUTER" : j.use_inner_keyword ? "LEFT INNER" : "LEFT");
      break;
    case JK::Right:
      add(j.use_outer_keyword ? "RIGHT OUTER" : j.use_inner_keyword ? "RIGHT INNER" : "RIGHT");
      break;
    case JK::Full:
      add(j.use_outer_keyword ? "FULL OUTER" : "FULL");
      break;
    default:
      break;
  }
  if (!strictness.empty()) {
    add(ascii_upper(strictness));
  }
  add("JOIN");
  write_keyword(g, text);
  return true;
}

// Used for pretty output only. A condition that is not an AND, or an AND that carries comments,
// goes to the general writer, since the split below would leave those comments out.
Status write_on_condition(Generator& g, const Expression& condition) {
  const auto* a = condition.get_if<Kind::And>();
  if (!a || !a->trailing_comments.empty() || !a->left_comments.empty() || !a->operator_comments.empty()) {
    return generate_guarded(g, condition);
  }
  // The AND chain, operand by operand, each further one on its own line.
  std::vector<const Expression*> operands;
  // An explicit stack takes the place of recursion, so a long AND chain does not deepen the call
  // stack.
  std::vector<const Expression*> work{&condition};
  while (!work.empty()) {
    const Expression* e = work.back();
    work.pop_back();
    const auto* and_node = e->get_if<Kind::And>();
    if (and_node && and_node->trailing_comments.empty() && and_node->left_comments.empty() &&
        and_node->operator_comments.empty()) {
      // The right side is pushed first so that the left is popped first, which keeps the source
      // order: `(a AND b) AND c` yields a, b, c.
      work.push_back(&and_node->right);
      work.push_back(&and_node->left);
    } else {
      // Besides ordinary operands this takes an inner AND that has comments. It is written whole,
      // comments included, on one operand's line.
      operands.push_back(e);
    }
  }
  for (std::size_t i = 0; i < operands.size(); ++i) {
    if (i) {
      write_newline(g);
      write_indent(g);
      write_keyword(g, "AND");
      write_space(g);
    }
    TW_CHECK(generate_guarded(g, *operands[i]));
  }
  return {};
}

}  // namespace

// Writes everything that follows the joined source, in the order MATCH_CONDITION, ON, USING. It is
// separate from generate_join because generate_join_list has to place the condition of a deferred
// join after other joins.
Status generate_join_condition(Generator& g, const ast::Join& j) {
  if (j.match_condition) {
    write_space(g);
    write_keyword(g, "MATCH_CONDITION");
    write(g, " (");
    TW_CHECK(generate_guarded(g, *j.match_condition));
    write_char(g, ')');
  }
  if (j.on) {
    if (g.pretty()) {
      write_newline(g);
      // The level is raised after the line break and before the indent, so ON stands one step
      // deeper than JOIN, and the AND lines from write_on_condition take the same depth.
      ++g.indent_level;
      write_indent(g);
      write_keyword(g, "ON");
      write_space(g);
      TW_CHECK(write_on_condition(g, *j.on));
      --g.indent_level;
    } else {
      write_space(g);
      write_keyword(g, "ON");
      write_space(g);
      TW_CHECK(generate_guarded(g, *j.on));
    }
  }
  if (j.kind == JK::OuterApply && !j.on && j.using_.empty() && !g.f().apply_joins) {
    // OUTER APPLY as LEFT JOIN LATERAL: a LEFT JOIN is read only with a
    // condition, even where a plain JOIN may go without one; every row of
    // the left side stays.
    write_space(g);
    write_keyword(g, "ON TRUE");
  }
  if (!j.using_.empty()) {
    if (g.pretty()) {
      write_newline(g);
      ++g.indent_level;
      write_indent(g);
    } else {
      write_space(g);
    }
    write_keyword(g, "USING");
    write(g, " (");
    write_identifiers(g, j.using_);
    write_char(g, ')');
    if (g.pretty()) --g.indent_level;
  }
  return {};
}

Status generate_join(Generator& g, const ast::Join& j) {
  // The comma belongs to the text before it, so it is written ahead of the break, unlike a join
  // keyword, which comes after one.
  if (j.kind == JK::Implicit) {
    write_char(g, ',');
    break_line(g);
    return generate_guarded(g, j.this_);
  }
  break_line(g);
  if (!j.comments.empty()) {
    if (g.pretty()) {
      // break_line has just ended the line and indented. That whitespace is taken back, because
      // each comment starts its own line and a blank one would otherwise stand before the first.
      while (!g.output.empty() && (g.output.back() == ' ' || g.output.back() == '\n' ||
                                   g.output.back() == '\t' || g.output.back() == '\r')) {
        g.output.pop_back();
      }
      for (const auto& c : j.comments) {
        write_newline(g);
        write_indent(g);
        write_comment(g, c);
      }
      write_newline(g);
      write_indent(g);
    } else {
      for (const auto& c : j.comments) {
        write_comment(g, c);
        write_space(g);
      }
    }
  }
  std::string hint;
  if (g.s().join_hints_supported && j.join_hint) {
    // The hint is raw text that becomes part of the keyword, so it is checked before any of it is
    // used. The space put in front is what write_join_keyword expects.
    TW_CHECK(check_sql_fragment(g, *j.join_hint));
    hint = " ";
    hint += *j.join_hint;
  }
  // Only these four kinds have a place for a hint in their keyword; the others are handed an empty
  // one.
  const bool hinted_kind =
      j.kind == JK::Inner || j.kind == JK::Left || j.kind == JK::Right || j.kind == JK::Full;
  // The order of the tests matters: the last one writes output when it succeeds and reads the hint
  // without checking it, so it must run last and only with a hint present. True means the keyword
  // is already written.
  const bool composed =
      g.f().settings_format_and_final_forms && j.join_hint && write_clickhouse_join_keyword(g, j);
  if (!composed)
    write_join_keyword(g, j, hinted_kind ? std::string_view(hint) : std::string_view(), j.directed);
  // ARRAY JOIN over several arrays holds them as a tuple, which is written as a plain list, `ARRAY
  // JOIN a, b`. The general writer would put the tuple's parentheses around it.
  if ((j.kind == JK::Array || j.kind == JK::LeftArray) && j.this_.is(Kind::Tuple)) {
    const auto& items = j.this_.get<Kind::Tuple>().expressions;
    if (!items.empty()) {
      write_space(g);
      TW_CHECK(generate_list(g, items));
    }
  } else {
    write_space(g);
    TW_CHECK(generate_guarded(g, j.this_));
  }
  // A deferred condition and the pivots behind it are left to generate_join_list, which writes
  // them after the joins nested in between.
  if (!j.deferred_condition) {
    TW_CHECK(generate_join_condition(g, j));
    for (const Expression& p : j.pivots) {
      write_space(g);
      TW_CHECK(generate_guarded(g, p));
    }
  }
  return {};
}

// Handles joins whose conditions come after later joins. With b deferred and c in the same group,
// it writes `JOIN b`, then `JOIN c ON c1`, then b's own condition: `JOIN b JOIN c ON c1 ON c2`.
// Joins without the mark are written one by one, as they stand.
Status generate_join_list(Generator& g, const std::vector<ast::Join>& joins) {
  std::size_t i = 0;
  while (i < joins.size()) {
    const ast::Join& j = joins[i];
    if (!j.deferred_condition) {
      TW_CHECK(generate_join(g, j));
      ++i;
      continue;
    }
    // The head is a copy without condition and pivots, so that generate_join writes just the
    // keyword and the source. The original `j` keeps them for the end of the group.
    ast::Join head = j;
    head.on.reset();
    head.match_condition.reset();
    head.using_.clear();
    head.deferred_condition = false;
    head.pivots.clear();
    TW_CHECK(generate_join(g, head));
    // `k` moves past the joins that belong inside this one: those directly after it with the same
    // nesting group, up to the next deferred join or the end of the list.
    std::size_t k = i + 1;
    while (k < joins.size() && !joins[k].deferred_condition && joins[k].nesting_group == j.nesting_group) ++k;
    if (k > i + 1) {
      ++g.indent_level;
      for (std::size_t m = i + 1; m < k; ++m) TW_CHECK(generate_join(g, joins[m]));
      --g.indent_level;
    }
    TW_CHECK(generate_join_condition(g, j));
    // The pivots of a deferred join follow its condition, once.
    for (const Expression& p : j.pivots) {
      write_space(g);
      TW_CHECK(generate_guarded(g, p));
    }
    // `k` is at least `i + 1`, so the loop advances even when the deferred join has nothing nested
    // in it.
    i = k;
  }
  return {};
}

Status generate_apply(Generator& g, const Rec<Kind::Apply>& node) {
  TW_CHECK(generate_guarded(g, node.this_));
  write_space(g);
  write_keyword(g, "APPLY");
  write_char(g, '(');
  // The argument goes through generate_first_argument because it opens a call's argument list, the
  // position in which generate_subquery may have to report a subquery.
  TW_CHECK(generate_first_argument(g, node.expression));
  write_char(g, ')');
  return {};
}

// ---------------------------------------------------------- LATERAL VIEW

namespace {

// Selects the branch of generate_lateral_view for targets without LATERAL VIEW. Plain is also the
// starting value for a call that is not recognized; such a call leaves the argument list empty and
// is written as it stands.
enum class GeneratorForm : std::uint8_t { Plain, Positional, Inline };

// ARRAY(a, b) as an argument of UNNEST is written as a bracketed array
// constructor; the DuckDB form does so only for a one-element ARRAY(x).
Expression unnest_argument(const Generator& g, const Expression& arg) {
  const auto* fn = arg.get_if<Kind::Function>();
  if (!fn || !word_equal(fn->name, "array")) return arg;
  // An empty ARRAY() is returned unchanged in both forms. ARRAY(a, b) is unchanged only where
  // `lateral_view_inline_max_depth` is set.
  const bool rebuild = g.f().lateral_view_inline_max_depth ? fn->args.size() == 1 : !fn->args.empty();
  if (!rebuild) return arg;
  Rec<Kind::ArrayFunc> array;
  array.expressions = fn->args;
  array.bracket_notation = true;
  return Expression::make<Kind::ArrayFunc>(std::move(array));
}

Status write_unnest_arguments(Generator& g, const std::vector<Expression>& args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(generate_guarded(g, args[i]));
  }
  return {};
}

// POSEXPLODE: a derived table numbering the rows from 0.
Status write_positional_unnest(Generator& g, const ast::LateralView& view,
                               const std::vector<Expression>& args) {
  // The caller has already written LEFT JOIN LATERAL for an outer view but only CROSS JOIN for an
  // inner one, so LATERAL is added here in the second case alone.
  write_keyword(g, view.outer ? "(SELECT " : "LATERAL (SELECT ");
  // The first column alias names the position and the rest name the values. Missing names become
  // `pos` and `col`, so with the single alias `i` the columns are i and col.
  ast::Identifier position = view.column_aliases.empty() ? ast::Identifier{} : view.column_aliases.front();
  if (view.column_aliases.empty()) position.name = "pos";
  std::vector<ast::Identifier> values;
  if (view.column_aliases.size() >= 2) {
    values.assign(view.column_aliases.begin() + 1, view.column_aliases.end());
  } else {
    values.emplace_back();
    values.back().name = "col";
  }
  generate_identifier(g, position);
  // WITH ORDINALITY counts from 1 and POSEXPLODE from 0, hence the subtraction. For an array xs
  // without aliases the result is `SELECT pos - 1 AS pos, col FROM UNNEST(xs) WITH ORDINALITY AS
  // t(col, pos)`.
  write(g, " - 1 ");
  write_keyword(g, "AS");
  write_space(g);
  generate_identifier(g, position);
  for (const auto& v : values) {
    write(g, ", ");
    generate_identifier(g, v);
  }
  write_space(g);
  write_keyword(g, "FROM");
  write_space(g);
  write_keyword(g, "UNNEST");
  write_char(g, '(');
  TW_CHECK(write_unnest_arguments(g, args));
  write(g, ") ");
  write_keyword(g, "WITH ORDINALITY");
  write_space(g);
  write_keyword(g, "AS");
  write_space(g);
  if (view.table_alias) {
    generate_identifier(g, *view.table_alias);
  } else {
    write(g, "t");
  }
  write_char(g, '(');
  // UNNEST gives its ordinal as the last column, so the names stand here in the opposite order to
  // the select list, with the values before the position.
  write_identifiers(g, values);
  write(g, ", ");
  generate_identifier(g, position);
  write(g, "))");
  return {};
}

}  // namespace

// Turns one LATERAL VIEW into what the target reads, trying in turn: UNNEST with a value alias,
// the native clause, and a join to UNNEST or to a lateral item. `position` is the view's index in
// its list and serves to make up names.
Status generate_lateral_view(Generator& g, const ast::LateralView& view, std::size_t position) {
  break_line(g);
  const LateralViewForm form = g.f().lateral_view;
  // The short form, `CROSS JOIN UNNEST(xs) AS x`, names the element and not a table. It therefore
  // fits only an inner view with one column over one array, and any other view falls through to
  // the forms below.
  if (g.f().lateral_view_as_unnest_value && !view.outer && view.column_aliases.size() == 1) {
    const Expression* array = nullptr;
    if (const auto* e = view.this_.get_if<Kind::Explode>()) array = &e->this_;
    // An UNNEST of several arrays is excluded here, since one alias cannot name the values of them
    // all.
    if (const auto* u = view.this_.get_if<Kind::Unnest>(); u && u->expressions.empty()) array = &u->this_;
    if (array) {
      write_keyword(g, "CROSS JOIN UNNEST");
      write_char(g, '(');
      TW_CHECK(generate_first_argument(g, unnest_argument(g, *array)));
      write_char(g, ')');
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      generate_identifier(g, view.column_aliases.front());
      return {};
    }
  }
  if (form == LateralViewForm::Native) {
    write_keyword(g, "LATERAL VIEW");
    if (view.outer) write_keyword(g, " OUTER");
    break_line(g);
    TW_CHECK(generate_guarded(g, view.this_));
    // The grammars that read LATERAL VIEW want its table alias before the
    // column names: one the source left out is made up as
    // unaliased_view_<position>, which the reader takes back as no alias
    // (parse_lateral_views).
    write_space(g);
    if (view.table_alias) {
      generate_identifier(g, *view.table_alias);
    } else {
      generate_identifier(g, make_identifier(invented_lateral_view_alias(position)));
    }
    if (!view.column_aliases.empty()) {
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      write_identifiers(g, view.column_aliases);
    }
    return {};
  }
  // The arguments of the generator call and how it spreads them: one row
  // per element, numbered rows (POSEXPLODE) or struct fields (INLINE).
  std::vector<const Expression*> args;
  GeneratorForm shape = GeneratorForm::Plain;
  bool outer_name = false;
  if (const auto* e = view.this_.get_if<Kind::Explode>()) {
    args.push_back(&e->this_);
  } else if (const auto* eo = view.this_.get_if<Kind::ExplodeOuter>()) {
    args.push_back(&eo->this_);
  } else if (const auto* u = view.this_.get_if<Kind::Unnest>()) {
    args.push_back(&u->this_);
    for (const Expression& x : u->expressions) args.push_back(&x);
  } else if (const auto* fn = view.this_.get_if<Kind::Function>()) {
    const bool plain = word_equal(fn->name, "explode") || word_equal(fn->name, "explode_outer");
    const bool positional = word_equal(fn->name, "posexplode") || word_equal(fn->name, "posexplode_outer");
    const bool spread = word_equal(fn->name, "inline");
    // A function outside these names adds no arguments, so `args` stays empty and the call is
    // later written unchanged behind LATERAL.
    if (plain || positional || spread) {
      for (const Expression& x : fn->args) args.push_back(&x);
      shape = positional ? GeneratorForm::Positional : spread ? GeneratorForm::Inline : GeneratorForm::Plain;
    }
    outer_name = word_equal(fn->name, "explode_outer") || word_equal(fn->name, "posexplode_outer");
  }
  if (view.this_.is(Kind::ExplodeOuter)) outer_name = true;
  // An outer generator under an inner join would drop the rows of empty
  // arrays without a word: the loss is reported.
  if (outer_name && !view.outer) {
    TW_CHECK(note_unsupported(
        g, "EXPLODE_OUTER in LATERAL VIEW without OUTER loses its outer rows for this target"));
  }
  // An UNNEST sees the items before it already: where the target reads
  // LATERAL before a parenthesized query only, the outer join is LEFT JOIN
  // UNNEST(...) ... ON TRUE.
  const bool unnest_call = form == LateralViewForm::Unnest && !args.empty() &&
                           shape != GeneratorForm::Positional &&
                           !(shape == GeneratorForm::Inline && g.f().lateral_view_inline_max_depth);
  const bool bare_outer = view.outer && unnest_call && g.f().lateral_unnest_bare;
  // Outer views become left joins, which keep a row of the left side when the generator yields
  // nothing. An inner view gets just CROSS JOIN here, and the branches below add LATERAL where
  // they need it.
  write_keyword(g, bare_outer ? "LEFT JOIN" : view.outer ? "LEFT JOIN LATERAL" : "CROSS JOIN");
  write_space(g);
  // A generated table name is written only when there are column names to attach to it: columns
  // `a, b` alone give `AS t(a, b)`. With neither a table alias nor columns, nothing is written.
  auto write_alias = [&](std::string_view generated) {
    if (view.table_alias) {
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      generate_identifier(g, *view.table_alias);
      if (!view.column_aliases.empty()) {
        write_char(g, '(');
        write_identifiers(g, view.column_aliases);
        write_char(g, ')');
      }
    } else if (!view.column_aliases.empty()) {
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      write(g, generated);
      write_char(g, '(');
      write_identifiers(g, view.column_aliases);
      write_char(g, ')');
    }
  };
  if (form == LateralViewForm::Unnest && !args.empty()) {
    std::vector<Expression> rebuilt;
    rebuilt.reserve(args.size());
    for (const Expression* a : args) rebuilt.push_back(unnest_argument(g, *a));
    if (shape == GeneratorForm::Positional) {
      TW_CHECK(write_positional_unnest(g, view, rebuilt));
    } else if (shape == GeneratorForm::Inline && g.f().lateral_view_inline_max_depth) {
      // A depth of 2 opens the array and then the structs in it, so that each field becomes a
      // column, as INLINE does. The made-up alias carries the view's index, as in `_u_0` for the
      // first, so two unnamed views do not share a name.
      write_keyword(g, view.outer ? "(SELECT UNNEST" : "LATERAL (SELECT UNNEST");
      write_char(g, '(');
      TW_CHECK(write_unnest_arguments(g, rebuilt));
      write(g, ", ");
      write_keyword(g, "max_depth");
      write(g, " => 2))");
      write_alias("_u_" + std::to_string(position));
    } else {
      write_keyword(g, "UNNEST");
      write_char(g, '(');
      TW_CHECK(write_unnest_arguments(g, rebuilt));
      write_char(g, ')');
      write_alias("t");
    }
  } else {
    // For an outer view the keyword already ended in LATERAL, because `bare_outer` is never true
    // on this path.
    if (!view.outer) {
      write_keyword(g, "LATERAL");
      write_space(g);
    }
    TW_CHECK(generate_guarded(g, view.this_));
    write_alias("t");
  }
  // Each outer form above begins with a LEFT JOIN, which needs a condition. TRUE accepts every
  // pairing, so the view alone decides the rows.
  if (view.outer) write_keyword(g, " ON TRUE");
  return {};
}

// -------------------------------------------------------------- sampling

namespace {

// A percentage method has no word of its own and is written as SYSTEM. A bucket sample gives an
// empty word, which the caller takes as writing none.
std::string_view body_method_word(ast::SampleMethod m) {
  using M = ast::SampleMethod;
  switch (m) {
    case M::Bernoulli:
      return "BERNOULLI";
    case M::System:
    case M::Percent:
      return "SYSTEM";
    case M::Block:
      return "BLOCK";
    case M::Row:
      return "ROW";
    case M::Reservoir:
      return "RESERVOIR";
    case M::Bucket:
      break;
  }
  return "";
}

// A decimal literal's text times 100 (`up`) or divided by 100: "0.1" and
// "10"; none for a text that is not digits with at most one point.
std::optional<std::string> shift_by_hundred(std::string_view text, bool up) {
  // Works on the digits as text, so no binary rounding creeps in. Moving `0.1` up makes the digits
  // `01` with the point at 1, then 3; a zero is added and the result is `10`. Moving `5` down pads
  // it to `05` behind the point and gives `0.05`.
  const std::size_t point = text.find('.');
  std::string digits(text.substr(0, point));
  if (point != std::string_view::npos) digits += text.substr(point + 1);
  // A second point stays among the digits and fails this test, as do a sign and an exponent. A
  // lone point leaves no digits and fails as well.
  if (digits.empty() || digits.find_first_not_of("0123456789") != std::string::npos) return std::nullopt;
  const std::size_t at = point == std::string_view::npos ? text.size() : point;
  std::size_t place = at;
  if (up) {
    place += 2;
    if (place > digits.size()) digits.append(place - digits.size(), '0');
  } else if (place < 2) {
    digits.insert(0, 2 - place, '0');
    place = 0;
  } else {
    place -= 2;
  }
  std::string whole = digits.substr(0, place);
  std::string fraction = digits.substr(place);
  // Drops leading zeros. When the whole part is nothing but zeros the search finds no end, the
  // minimum limits the erase to the full length, and the next line puts one `0` back.
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  if (whole.empty()) whole = "0";
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return fraction.empty() ? whole : whole + "." + fraction;
}

// Null means that the expression is not a plain number literal. The pointer refers into `e`, so
// `e` must outlive its use.
const std::string* number_text(const Expression& e) {
  const auto* literal = e.get_if<Kind::Literal>();
  const auto* number = literal ? std::get_if<ast::Literal::Number>(&literal->value) : nullptr;
  return number ? &number->_0 : nullptr;
}

// The number of an operand of a quotient, through what the target's rules
// of division wrapped it in: CAST(1 AS DOUBLE), NULLIF(8, 0).
const std::string* quotient_operand_text(const Expression& e) {
  // One wrapper is looked through, not several: a CAST around a NULLIF gives null, and the ratio
  // then counts as not being a number.
  if (const auto* cast = e.get_if<Kind::Cast>()) return number_text(cast->this_);
  if (const auto* nullif = e.get_if<Kind::NullIf>()) return number_text(nullif->this_);
  if (const auto* f = e.get_if<Kind::Function>()) {
    if (word_equal(f->name, "NULLIF") && f->args.size() == 2) return number_text(f->args.front());
  }
  return number_text(e);
}

// The percentage a ratio of the rows stands for: 0.1 is 10, 1/8 is 12.5;
// none for a size that is not a number or a quotient of two.
std::optional<std::string> ratio_as_percent(const Expression& size) {
  // A literal is shifted as text and stays exact. Only a quotient goes through floating point.
  if (const std::string* text = number_text(size)) return shift_by_hundred(*text, true);
  const auto* div = size.get_if<Kind::Div>();
  const std::string* num = div ? quotient_operand_text(div->left) : nullptr;
  const std::string* den = div ? quotient_operand_text(div->right) : nullptr;
  if (!num || !den) return std::nullopt;
  const double d = std::strtod(den->c_str(), nullptr);
  // Written as a negated comparison so that a NaN is turned away together with zero. A ratio such
  // as `1/0` thus has no percentage.
  if (!(d > 0)) return std::nullopt;
  // Multiplying before dividing turns 1/8 into 100 / 8 = 12.5. A quotient with no finite decimal
  // form keeps the digits of the double, so 1/3 becomes 33.333333333333336.
  const double percent = std::strtod(num->c_str(), nullptr) * 100 / d;
  char buffer[32];
  const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, percent);
  if (error != std::errc()) return std::nullopt;
  const std::string written(buffer, end);
  // A shortest form with an exponent (1e-05) is no literal every target reads.
  if (written.find_first_not_of("0123456789.") != std::string::npos) return std::nullopt;
  return written;
}

// SAMPLE k for the targets that read a ratio of the rows (k at most 1) or,
// for a larger whole number, a number of rows; a percentage is written as
// its ratio. The sampling key picks the rows there: a method word has no
// place (a seed is reported by the check of what the target supports).
Status write_ratio_sample(Generator& g, const ast::Sample& s) {
  using M = ast::SampleMethod;
  const bool of_rows = !s.is_percent && !s.is_ratio && (s.method == M::Row || s.method == M::Reservoir);
  write_space(g);
  // There are three kinds of size: a ratio goes out as it stands, a number of rows as its digits,
  // and anything else is taken for a percentage and divided by 100, so 10 becomes `0.1`.
  if (s.is_ratio) {
    TW_CHECK(generate_guarded(g, s.size));
  } else if (of_rows) {
    // SAMPLE 1 is the ratio 1 (every row), SAMPLE 0 no rows.
    const std::string_view digits = whole_number_digits(s.size);
    // A size that is not a whole number comes back as empty digits. It is refused along with 0 and
    // 1, which would be read as something other than that many rows.
    if (digits.empty() || digits == "0" || digits == "1") {
      return report_unsupported(g, "TABLESAMPLE of a number of rows that is not a whole number above 1");
    }
    write(g, digits);
  } else {
    const std::string* text = number_text(s.size);
    std::optional<std::string> ratio = text ? shift_by_hundred(*text, false) : std::nullopt;
    if (!ratio) return report_unsupported(g, "TABLESAMPLE of a percentage that is not a number");
    write(g, *ratio);
  }
  if (s.offset) {
    write_space(g);
    write_keyword(g, "OFFSET");
    write_space(g);
    TW_CHECK(generate_guarded(g, *s.offset));
  }
  return {};
}

// Hive's TABLESAMPLE(100M): a length of the table's data in bytes (digits and
// one of the units b, k, m, g), which its reader takes as a bare name.
bool is_byte_length_size(const Expression& size) {
  // A qualified or quoted column is a real name and never a size. `100M` passes with the digits
  // 100 and the unit m; `m` alone is too short, and `10km` fails because k is not a digit.
  const auto* column = size.get_if<Kind::Column>();
  if (!column || column->table || column->name.quoted) return false;
  const std::string_view name = column->name.name;
  if (name.size() < 2) return false;
  const char unit = fold_lower(name.back());
  if (unit != 'b' && unit != 'k' && unit != 'm' && unit != 'g') return false;
  return name.substr(0, name.size() - 1).find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

// Gives the reason why the target cannot express this sample, or none. Callers ask before they
// write the sampling keyword, and generate_sample_body asks again for itself, so both get the same
// answer as long as the decision stays in this one method.
std::optional<std::string_view> sample_refusal(Generator& g, const ast::Sample& s) {
  using M = ast::SampleMethod;
  if (g.f().sample_of_other_dialects_refused && g.source_dialect() && !g.reads_own_dialect()) {
    return "TABLESAMPLE in the form of another dialect";
  }
  const SampleBodyForm form = g.f().sample_body;
  // The ratio form is settled first because it takes ratios natively; the conversion tested below
  // matters only to the other forms.
  if (form == SampleBodyForm::Ratio) {
    if (s.method == M::Bucket) return "TABLESAMPLE (BUCKET x OUT OF y)";
    return std::nullopt;
  }
  if (s.is_ratio) {
    // This test is what lets generate_sample_body use the result of ratio_as_percent without
    // checking it.
    if (!ratio_as_percent(s.size)) return "SAMPLE of a ratio that is not a number";
    return std::nullopt;
  }
  if (s.method == M::Bucket) return std::nullopt;
  // Only the Spark form reads a size such as `100M`. Elsewhere the same text would be an ordinary
  // column name, so it is refused unless a unit or a method shows that it was meant otherwise.
  if (form != SampleBodyForm::Spark && !s.unit_after_size && !s.explicit_method &&
      is_byte_length_size(s.size)) {
    return "TABLESAMPLE of a length in bytes";
  }
  // A count of rows has no percentage to stand for it.
  const bool of_rows = !s.is_percent && (s.method == M::Row || s.method == M::Reservoir);
  if (form == SampleBodyForm::SystemPercent && of_rows) return "TABLESAMPLE of a number of rows";
  return std::nullopt;
}

Status generate_sample_body(Generator& g, const ast::Sample& s) {
  using M = ast::SampleMethod;
  // Writes what follows the sampling keyword: method word, size, unit and offset, each with its
  // own leading space. The seed is left to the callers. A refused sample ends here, so the code
  // below may count on everything sample_refusal rules out.
  if (const auto why = sample_refusal(g, s)) return report_unsupported(g, *why);
  if (g.f().sample_body == SampleBodyForm::Ratio) return write_ratio_sample(g, s);
  if (s.is_ratio) {
    // A ratio of the rows is the percentage it stands for. Where a bare
    // size may be read as a number of rows (the plain form) PERCENT follows
    // it, unless the normalization made the size bare for the target; the
    // other forms read a bare size as a percentage or write the unit always.
    ast::Sample as_percent = s;
    // The conversion has a value here, since a ratio without one was refused above. Clearing
    // `is_ratio` on the copy ends the recursion: a ratio of 1/8 comes round again as 12.5 percent,
    // which the Spark form writes as `(12.5 PERCENT)`.
    as_percent.size = make_number_literal(*ratio_as_percent(s.size));
    as_percent.is_ratio = false;
    as_percent.is_percent = true;
    as_percent.unit_after_size = g.f().sample_body == SampleBodyForm::Standard && !s.suppress_method_output;
    return generate_sample_body(g, as_percent);
  }
  // SAMPLE k OFFSET m (a part of the rows after the first m of them) has no
  // form elsewhere.
  if (s.offset && !g.f().settings_format_and_final_forms) {
    // After the note the sample is still written, without its offset.
    TW_CHECK(note_unsupported(g, "SAMPLE ... OFFSET"));
  }
  // A bucket sample is complete in itself, as in `(BUCKET 1 OUT OF 4 ON id)`. It has parentheses
  // whatever the target's setting for the size, and no method word or unit, so it returns early.
  if (s.method == M::Bucket) {
    write(g, " (");
    write_keyword(g, "BUCKET");
    write_space(g);
    if (s.bucket_numerator) TW_CHECK(generate_guarded(g, *s.bucket_numerator));
    write_space(g);
    write_keyword(g, "OUT OF");
    write_space(g);
    if (s.bucket_denominator) TW_CHECK(generate_guarded(g, *s.bucket_denominator));
    if (s.bucket_field) {
      write_space(g);
      write_keyword(g, "ON");
      write_space(g);
      TW_CHECK(generate_guarded(g, *s.bucket_field));
    }
    write_char(g, ')');
    return {};
  }
  const SampleBodyForm form = g.f().sample_body;
  // True only in the Spark form, because sample_refusal has turned such sizes away for the others.
  // It serves to keep a unit from being added after `100M`.
  const bool byte_length = !s.unit_after_size && !s.explicit_method && is_byte_length_size(s.size);
  const bool of_rows = !s.is_percent && (s.method == M::Row || s.method == M::Reservoir);
  if (form == SampleBodyForm::SystemPercent) {
    write_space(g);
    write_keyword(g, "SYSTEM");
  } else if (form == SampleBodyForm::BlockOrRows || form == SampleBodyForm::Bare) {
    // The size is a percentage; a sample of blocks (SYSTEM's pages) is
    // BLOCK where the target has the word, of rows otherwise.
    if (of_rows) return report_unsupported(g, "TABLESAMPLE of a number of rows");
    if (form == SampleBodyForm::BlockOrRows && (s.method == M::System || s.method == M::Block)) {
      write_space(g);
      write_keyword(g, "BLOCK");
    }
  } else if (form != SampleBodyForm::Spark && !s.suppress_method_output) {
    // The Snowflake form falls back to BERNOULLI when the source named no method, and the form
    // that needs a method always gets one. The remaining forms write a word the source stated, and
    // the Postgres form also BERNOULLI when that is the method. An empty word leaves the size
    // alone.
    std::string_view word;
    if (form == SampleBodyForm::Snowflake) {
      word = s.explicit_method ? body_method_word(s.method) : "BERNOULLI";
    } else if (form == SampleBodyForm::Postgres && s.method == M::Bernoulli) {
      word = "BERNOULLI";
    } else if (form == SampleBodyForm::MethodAlways) {
      word = s.method == M::Bernoulli ? "BERNOULLI" : "SYSTEM";
    } else if (s.explicit_method) {
      word = body_method_word(s.method);
    }
    if (!word.empty()) {
      write_space(g);
      write_keyword(g, word);
    }
  }
  const bool parenthesized = g.s().tablesample_size_parenthesized;
  if (parenthesized) {
    write(g, " (");
    TW_CHECK(generate_guarded(g, s.size));
  } else {
    write_space(g);
    // Without parentheses around the size, a tuple is written as its bare items, so that it does
    // not bring in parentheses of its own.
    if (const auto* t = s.size.get_if<Kind::Tuple>()) {
      TW_CHECK(generate_list(g, t->expressions));
    } else {
      TW_CHECK(generate_guarded(g, s.size));
    }
  }
  // Decides whether a unit follows the size. Forms that read a bare size one fixed way never take
  // a unit, the Spark form needs it, and the rest follow the source, so a size of 10 counted in
  // rows can become `(10 ROWS)`.
  bool unit = false;
  switch (form) {
    case SampleBodyForm::Spark:
      unit = !byte_length;  // a length in bytes carries its own unit
      break;
    case SampleBodyForm::SystemPercent:
      unit = true;
      break;
    case SampleBodyForm::MethodAlways:
    case SampleBodyForm::Ratio:
    case SampleBodyForm::BlockOrRows:
    case SampleBodyForm::Bare:
      break;
    case SampleBodyForm::Postgres:
    case SampleBodyForm::Snowflake:
      unit = s.unit_after_size;
      break;
    case SampleBodyForm::Standard:
      unit = s.unit_after_size || s.explicit_method;
      break;
  }
  if (unit) {
    write_space(g);
    write_keyword(g, of_rows ? "ROWS" : "PERCENT");
  }
  if (g.f().settings_format_and_final_forms && s.offset) {
    write_space(g);
    write_keyword(g, "OFFSET");
    write_space(g);
    TW_CHECK(generate_guarded(g, *s.offset));
  }
  if (parenthesized) write_char(g, ')');
  return {};
}

// Covers two shapes of the node. Without a source or a structured sample, the clause is written
// alone from the loose fields of the node. With both, the source is written and the sample placed
// before or after its alias.
Status generate_table_sample(Generator& g, const Rec<Kind::TableSample>& node) {
  if (!node.this_ || !node.sample) {
    write_keyword(g, g.s().tablesample_keyword);
    if (node.method) {
      write_space(g);
      TW_CHECK(write_sql_fragment(g, *node.method, true));
    } else if (g.f().sample_default_bernoulli) {
      write_space(g);
      write_keyword(g, "BERNOULLI");
    }
    // The first form present wins: a bucket needs both of its numbers, then comes a list of
    // expressions, then a percentage. With none of them the clause ends after the method.
    if (node.bucket_numerator && node.bucket_denominator) {
      write_space(g);
      write_keyword(g, "BUCKET");
      write_space(g);
      TW_CHECK(generate_guarded(g, *node.bucket_numerator));
      write_space(g);
      write_keyword(g, "OUT OF");
      write_space(g);
      TW_CHECK(generate_guarded(g, *node.bucket_denominator));
      if (node.bucket_field) {
        write_space(g);
        write_keyword(g, "ON");
        write_space(g);
        TW_CHECK(generate_guarded(g, *node.bucket_field));
      }
    } else if (!node.expressions.empty()) {
      write(g, " (");
      TW_CHECK(generate_list(g, node.expressions));
      write_char(g, ')');
    } else if (node.percent) {
      write(g, " (");
      TW_CHECK(generate_guarded(g, *node.percent));
      write_space(g);
      write_keyword(g, "PERCENT");
      write_char(g, ')');
    }
    return {};
  }
  // Shared by the three places a sample can stand in. The refusal is asked for before the keyword
  // is written, so a report takes the place of the whole clause.
  auto sample_part = [&]() -> Status {
    write_space(g);
    if (const auto why = sample_refusal(g, *node.sample)) return report_unsupported(g, *why);
    write_keyword(g, g.s().tablesample_keyword);
    TW_CHECK(generate_sample_body(g, *node.sample));
    if (node.sample->seed) {
      write_space(g);
      write_keyword(g,
                    node.sample->use_seed_keyword && !g.f().sample_seed_repeatable ? "SEED" : "REPEATABLE");
      write(g, " (");
      TW_CHECK(generate_guarded(g, *node.sample->seed));
      write_char(g, ')');
    }
    return {};
  };
  if (g.s().tablesample_before_alias) {
    // The alias has to be taken apart from its source, as the sample goes between them: `t
    // TABLESAMPLE (10 PERCENT) AS a`. Generating the Alias node whole would put the sample after
    // the name.
    if (const auto* a = node.this_->get_if<Kind::Alias>()) {
      TW_CHECK(generate_guarded(g, a->this_));
      TW_CHECK(sample_part());
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      generate_identifier(g, a->alias);
      return {};
    }
    if (const auto* s = node.this_->get_if<Kind::Subquery>(); s && s->alias) {
      // The subquery is copied without its alias, so that generate_subquery stops after the body
      // and its modifiers and the alias can follow the sample.
      Rec<Kind::Subquery> bare = *s;
      bare.alias.reset();
      bare.column_aliases.clear();
      TW_CHECK(generate_subquery(g, bare));
      TW_CHECK(sample_part());
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      generate_identifier(g, *s->alias);
      return {};
    }
  }
  // Reached when the sample goes after the alias, or when the source has no alias that would need
  // splitting off.
  TW_CHECK(generate_guarded(g, *node.this_));
  return sample_part();
}

Status generate_sample_property(Generator& g, const Rec<Kind::SampleProperty>& node) {
  // ClickHouse declares a table's sampling key with SAMPLE BY, which is why the keyword differs
  // under its feature flag.
  write_keyword(g, g.f().settings_format_and_final_forms ? "SAMPLE BY" : "SAMPLE");
  write_space(g);
  return generate_guarded(g, node.this_);
}

}  // namespace tarnwick
