// DROP TABLE, TRUNCATE, ON CONFLICT, UPSERT, PIVOT, the file-format and
// bucketing properties, and the column-change and column-constraint nodes,
// with the writers of the statement kinds of this area.
#include "expressions/nodes/statements.h"
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/query_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/guards.h"
#include "generator/ddl/writers.h"
#include "generator/queries/queries.h"
#include "generator/types/data_types.h"
#include "text.h"

namespace tarnwick {

namespace {

// The argument text of OBJECT_ID(...): one or two string literals
// ('name' or N'name', quotes doubled inside) separated by a comma. Any
// other text is not written as SQL.
bool is_object_id_args(std::string_view text) {
  // Each pass of the loop reads one literal and what follows it. For N'dbo.t', 'U' the first pass
  // stops at the comma, and the second reaches the end with two literals and accepts.
  std::size_t i = 0;
  int literals = 0;
  auto skip_blanks = [&] {
    while (i < text.size() && text[i] == ' ') ++i;
  };
  while (true) {
    skip_blanks();
    // The N prefix counts only directly before a quote; an N followed by anything else fails the
    // next test.
    if (i < text.size() && (text[i] == 'N' || text[i] == 'n')) ++i;
    if (i >= text.size() || text[i] != '\'') return false;
    ++i;
    while (true) {
      // The text ended inside a literal, so a quote written from it would stay open in the SQL.
      if (i >= text.size()) return false;
      if (text[i] == '\'') {
        // A doubled quote is part of the name: 'a''b' is one literal. A single one ends it, and
        // whatever comes next is judged as text outside quotes.
        if (i + 1 < text.size() && text[i + 1] == '\'') {
          i += 2;
          continue;
        }
        ++i;
        break;
      }
      ++i;
    }
    ++literals;
    skip_blanks();
    if (i == text.size()) return literals <= 2;
    // Only a comma after the first literal leads on. A third literal is refused here, and a comma
    // with nothing after it fails at the start of the next pass.
    if (text[i] != ',' || literals == 2) return false;
    ++i;
  }
}

// Joins the names with commas; an empty list writes nothing.
Status write_table_list(Generator& g, const std::vector<ast::TableRef>& names) {
  bool first = true;
  for (const auto& n : names) {
    if (!first) write(g, ", ");
    first = false;
    TW_CHECK(write_table_ref_name(g, n));
  }
  return {};
}

// One node holds both upsert clauses: ON DUPLICATE KEY UPDATE with its assignments, and ON
// CONFLICT with a target, an action and conditions. The duplicate flag picks the first, which
// returns before the slots of the second are looked at.
Status generate_on_conflict(Generator& g, const Rec<Kind::OnConflict>& oc) {
  if (!g.f().ddl.on_conflict)
    return report_unsupported(g, "ON CONFLICT is not supported by the target dialect");
  if (oc.duplicate) {
    write_keyword(g, "ON DUPLICATE KEY UPDATE");
    if (!oc.expressions.empty()) {
      write_space(g);
      TW_CHECK(write_list(g, oc.expressions));
    }
    return {};
  }
  write_keyword(g, "ON CONFLICT");
  if (oc.constraint) {
    write_keyword(g, " ON CONSTRAINT ");
    TW_CHECK(generate_guarded(g, *oc.constraint));
  }
  if (oc.conflict_keys) {
    write_char(g, '(');
    // The parentheses are written here, so a tuple's items are listed directly instead of through
    // the tuple's own writer, which would add a second pair.
    if (const auto* t = oc.conflict_keys->get_if<Kind::Tuple>()) {
      TW_CHECK(write_list(g, t->expressions));
    } else {
      TW_CHECK(generate_guarded(g, *oc.conflict_keys));
    }
    write_char(g, ')');
  }
  // This condition belongs to the conflict target and picks a partial index, so it must come
  // before DO. The one in where_ limits the update and comes after SET; swapping them changes the
  // meaning.
  if (oc.index_predicate) {
    write_keyword(g, " WHERE ");
    TW_CHECK(generate_guarded(g, *oc.index_predicate));
  }
  if (oc.action) {
    // DO NOTHING is held as an identifier with that name, a list of assignments as a tuple. Any
    // other action is written after DO as it stands.
    const auto* id = oc.action->get_if<Kind::Identifier>();
    if (id && id->name.size() == 7 && word_equal(id->name, "nothing")) {
      write_keyword(g, " DO NOTHING");
    } else if (const auto* t = oc.action->get_if<Kind::Tuple>()) {
      write_keyword(g, " DO UPDATE SET ");
      TW_CHECK(write_list(g, t->expressions));
    } else {
      write_keyword(g, " DO ");
      TW_CHECK(generate_guarded(g, *oc.action));
    }
  }
  if (oc.where_) {
    write_keyword(g, " WHERE ");
    TW_CHECK(generate_guarded(g, *oc.where_));
  }
  return {};
}

// Chooses between three shapes: UNPIVOT with a source and nothing else, the statement form PIVOT t
// ON ... USING ..., and the clause form t PIVOT(... FOR ...). The tests run in that order, and the
// clause form takes whatever the first two leave.
Status generate_pivot(Generator& g, const Rec<Kind::Pivot>& p) {
  if (p.with) {
    // The clause is copied into a node of its own, because the writer takes an expression and the
    // pivot is only read here.
    TW_CHECK(generate_guarded(g, Expression::make<Kind::With>(ast::With(*p.with))));
    write_space(g);
  }
  const std::string_view k = p.unpivot ? "UNPIVOT" : "PIVOT";
  // A Null in this_ stands for no source; the clause form then starts with the keyword itself.
  const bool has_source = !p.this_.is(Kind::Null);
  // Shared by the statement form and the clause form. Column names are written only with an alias,
  // as in AS p(a, b).
  auto alias_part = [&] {
    if (!p.alias) return;
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    generate_identifier(g, *p.alias);
    if (!p.alias_columns.empty()) {
      write_char(g, '(');
      write_names(g, p.alias_columns);
      write_char(g, ')');
    }
  };
  // This must be tested first: such a node also fails the next test and would come out in the
  // clause form as t UNPIVOT() with nothing in the parentheses.
  if (p.unpivot && p.expressions.empty() && p.fields_.empty() && p.using_.empty() && !p.into && has_source) {
    write_keyword(g, "UNPIVOT");
    write_space(g);
    TW_CHECK(generate_guarded(g, p.this_));
    if (p.alias) {
      write_space(g);
      write_keyword(g, "AS");
      write_space(g);
      generate_identifier(g, *p.alias);
    }
    return {};
  }
  // USING or INTO exist only in the statement form, so either one decides. Without them, an ON
  // list over a source with no FOR fields decides too: t with the single expression c gives PIVOT
  // t ON c. Once there are FOR fields, the same expressions are aggregates of the clause form.
  if (!p.using_.empty() || p.into || (p.fields_.empty() && !p.expressions.empty() && has_source)) {
    write_keyword(g, k);
    write_space(g);
    TW_CHECK(generate_guarded(g, p.this_));
    if (!p.expressions.empty()) {
      write_space(g);
      write_keyword(g, "ON");
      write_space(g);
      TW_CHECK(write_list(g, p.expressions));
    }
    if (p.into) {
      write_space(g);
      write_keyword(g, "INTO");
      write_space(g);
      TW_CHECK(generate_guarded(g, *p.into));
    }
    if (!p.using_.empty()) {
      write_space(g);
      write_keyword(g, "USING");
      write_space(g);
      TW_CHECK(write_list(g, p.using_));
    }
    // The group node brings its own keywords, so only a blank is written before it.
    if (p.group) {
      write_space(g);
      TW_CHECK(generate_guarded(g, *p.group));
    }
    alias_part();
    return {};
  }
  // The clause form puts the source before the keyword, as in t PIVOT(SUM(x) FOR c IN (1, 2)) AS
  // p.
  if (has_source) {
    TW_CHECK(generate_guarded(g, p.this_));
    write_space(g);
  }
  write_keyword(g, k);
  write_char(g, '(');
  TW_CHECK(write_list(g, p.expressions));
  if (!p.fields_.empty()) {
    if (!p.expressions.empty()) write_space(g);
    write_keyword(g, "FOR");
    write_space(g);
    bool first = true;
    // FOR is written once; further fields follow it after a blank, not a comma.
    for (const Expression& f : p.fields_) {
      if (!first) write_space(g);
      first = false;
      TW_CHECK(generate_guarded(g, f));
    }
  }
  // DEFAULT ON NULL and the group belong inside the parentheses, after the fields; the alias names
  // the result and follows the closing one.
  if (p.default_on_null) {
    write_space(g);
    write_keyword(g, "DEFAULT ON NULL");
    write(g, " (");
    TW_CHECK(generate_guarded(g, *p.default_on_null));
    write_char(g, ')');
  }
  if (p.group) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *p.group));
  }
  write_char(g, ')');
  alias_part();
  return {};
}

// The meaning the source gave the property must be the target's: a Spark
// data format is no PostgreSQL access method, and MySQL has no such clause.
bool file_format_keeps_meaning(const Generator& g) {
  return source_meaning_kept(g, &DdlFeatures::file_format_meaning);
}

// Whether the property means the same to the target is settled first, since the form chosen below
// only decides how it is spelled.
Status generate_file_format(Generator& g, const Rec<Kind::FileFormatProperty>& p) {
  if (!file_format_keeps_meaning(g)) {
    return report_unsupported(
        g, "table file format of the source dialect is not supported by the target dialect");
  }
  FileFormatForm form = g.f().ddl.file_format;
  // A format marked as Hive's keeps STORED AS, whatever form the target normally uses.
  if (p.hive_format) form = FileFormatForm::StoredAs;
  switch (form) {
    case FileFormatForm::StoredAs:
      write_keyword(g, "STORED AS");
      write_space(g);
      if (!p.this_) return {};
      // A plain format name is written as a keyword in capitals, parquet as PARQUET. Any other
      // value goes through its own writer, so its case and quotes are kept.
      if (const auto* id = p.this_->get_if<Kind::Identifier>(); id && is_plain_word(id->name)) {
        write_keyword(g, ascii_upper(id->name));
        return {};
      }
      return generate_guarded(g, *p.this_);
    case FileFormatForm::Using:
      write_keyword(g, "USING");
      write_space(g);
      if (!p.this_) return {};
      return generate_guarded(g, *p.this_);
    case FileFormatForm::FileFormat:
      // The only form that leaves the switch; the other two return from within it.
      break;
  }
  write_keyword(g, "FILE_FORMAT");
  write(g, " = ");
  // A single value wins over a list: the options in parentheses are written only when this_ is
  // absent.
  if (p.this_) return generate_guarded(g, *p.this_);
  if (p.expressions.empty()) return {};
  write_char(g, '(');
  TW_CHECK(write_list(g, p.expressions));
  write_char(g, ')');
  return {};
}

// The parts have a fixed order, as in CLUSTERED BY (a) SORTED BY (b) INTO 8 BUCKETS, and the last
// two are independent of each other.
Status generate_clustered_by(Generator& g, const Rec<Kind::ClusteredByProperty>& p) {
  write_keyword(g, "CLUSTERED BY");
  write(g, " (");
  TW_CHECK(write_list(g, p.expressions));
  write_char(g, ')');
  if (p.sorted_by) {
    write_space(g);
    write_keyword(g, "SORTED BY");
    write(g, " (");
    // The tuple is opened up so that the sort keys get one pair of parentheses, not two.
    if (const auto* t = p.sorted_by->get_if<Kind::Tuple>()) {
      TW_CHECK(write_list(g, t->expressions));
    } else {
      TW_CHECK(generate_guarded(g, *p.sorted_by));
    }
    write_char(g, ')');
  }
  if (p.buckets) {
    write_space(g);
    write_keyword(g, "INTO");
    write_space(g);
    TW_CHECK(generate_guarded(g, *p.buckets));
    write_space(g);
    write_keyword(g, "BUCKETS");
  }
  return {};
}

// Writes one action for the column: the first slot that is set, in the order tested below, wins
// and the rest are not looked at. Only a change of type carries further parts, COLLATE and USING.
Status generate_alter_column_node(Generator& g, const Rec<Kind::AlterColumn>& a) {
  write_keyword(g, "ALTER COLUMN");
  write_space(g);
  TW_CHECK(generate_guarded(g, a.this_));
  auto then = [&](std::string_view word, const Expression& e) -> Status {
    write_space(g);
    // An empty word is for slots whose expression holds the whole action, as with visible and
    // allow_null; no second blank is written for them.
    if (!word.empty()) {
      write_keyword(g, word);
      write_space(g);
    }
    return generate_guarded(g, e);
  };
  if (a.dtype) {
    TW_CHECK(then("SET DATA TYPE", *a.dtype));
    if (a.collate) TW_CHECK(then("COLLATE", *a.collate));
    if (a.using_) TW_CHECK(then("USING", *a.using_));
    return {};
  }
  if (a.default_) return then("SET DEFAULT", *a.default_);
  if (a.comment) return then("COMMENT", *a.comment);
  if (a.drop) return then("DROP", *a.drop);
  if (a.visible) return then("", *a.visible);
  if (a.rename_to) return then("RENAME TO", *a.rename_to);
  if (a.allow_null) return then("", *a.allow_null);
  return {};
}

Status generate_rename_column_node(Generator& g, const Rec<Kind::RenameColumn>& r) {
  write_keyword(g, "RENAME COLUMN");
  if (r.exists) {
    write_space(g);
    write_keyword(g, "IF EXISTS");
  }
  write_space(g);
  TW_CHECK(generate_guarded(g, r.this_));
  if (r.to) {
    write_space(g);
    write_keyword(g, "TO");
    write_space(g);
    TW_CHECK(generate_guarded(g, *r.to));
  }
  return {};
}

Status generate_identity_node(Generator& g, const Rec<Kind::GeneratedAsIdentityColumnConstraint>& c) {
  // This form has room only for a start and a step. ALWAYS or BY DEFAULT and the two limits are
  // not written.
  if (g.f().ddl.identity_node_as_autoincrement) {
    write_keyword(g, "AUTOINCREMENT");
    if (c.start) {
      write_keyword(g, " START ");
      TW_CHECK(generate_guarded(g, *c.start));
    }
    if (c.increment) {
      write_keyword(g, " INCREMENT ");
      TW_CHECK(generate_guarded(g, *c.increment));
    }
    return {};
  }
  write_keyword(g, "GENERATED");
  if (c.this_) {
    // False means BY DEFAULT; true, or a value that is not a boolean, means ALWAYS. With no value
    // neither is written. ON NULL goes only with BY DEFAULT.
    const auto* b = c.this_->get_if<Kind::Boolean>();
    if (b && !b->value_) {
      write_keyword(g, " BY DEFAULT");
      if (c.on_null) write_keyword(g, " ON NULL");
    } else {
      write_keyword(g, " ALWAYS");
    }
  }
  write_keyword(g, " AS IDENTITY");
  // Without this return a column with no options would end in an empty pair of parentheses.
  if (!c.start && !c.increment && !c.minvalue && !c.maxvalue) return {};
  write(g, " (");
  bool first = true;
  // Each word passed in ends with its own blank, and first keeps a blank from following the
  // opening parenthesis: start 1 and increment 2 give (START WITH 1 INCREMENT BY 2).
  auto option = [&](std::string_view word, const std::optional<Expression>& v) -> Status {
    if (!v) return {};
    if (!first) write_space(g);
    first = false;
    write_keyword(g, word);
    return generate_guarded(g, *v);
  };
  TW_CHECK(option("START WITH ", c.start));
  TW_CHECK(option("INCREMENT BY ", c.increment));
  TW_CHECK(option("MINVALUE ", c.minvalue));
  TW_CHECK(option("MAXVALUE ", c.maxvalue));
  write_char(g, ')');
  return {};
}

Status generate_computed_node(Generator& g, const Rec<Kind::ComputedColumnConstraint>& c) {
  write_keyword(g, "AS");
  write_space(g);
  TW_CHECK(generate_guarded(g, c.this_));
  // NOT NULL is allowed on a computed column only together with PERSISTED, so this flag writes
  // both words. It is tested first, or a column with both flags would lose its NOT NULL.
  if (c.not_null) {
    write_space(g);
    write_keyword(g, "PERSISTED NOT NULL");
  } else if (c.persisted) {
    write_space(g);
    write_keyword(g, "PERSISTED");
  }
  return {};
}

Status generate_analyze_list_chained_rows(Generator& g, const Rec<Kind::AnalyzeListChainedRows>& a) {
  write_keyword(g, "LIST CHAINED ROWS");
  if (a.expression) {
    write_space(g);
    write_keyword(g, "INTO");
    write_space(g);
    TW_CHECK(generate_guarded(g, *a.expression));
  }
  return {};
}

// Between two statements written for one: "; ", or a line of its own in
// pretty output.
void write_statement_break(Generator& g) {
  write_char(g, ';');
  if (g.pretty()) {
    write_newline(g);
  } else {
    write_space(g);
  }
}

// The comparison is exact in case and in quoting: t, T and a quoted t are three different names. A
// doubtful match thus counts as a second table, which is written out and not dropped.
bool same_name_part(const ast::Identifier& a, const ast::Identifier& b) {
  return a.name == b.name && a.quoted == b.quoted;
}

template <typename Part>
bool same_optional_name_part(const Part& a, const Part& b) {
  // Both parts must be present or both absent, so t and s1.t differ. The parts are read only once
  // they are known to be there.
  return static_cast<bool>(a) == static_cast<bool>(b) && (!a || same_name_part(*a, *b));
}

// A star on the first table of TRUNCATE is read as that table again,
// starred, at the head of the others: the same name in every part (s1.t,
// s2.t * names a second table).
bool starred_first_table(const ast::Truncate& t, std::size_t i) {
  // Only the first entry can repeat the main table. The emptiness test must come before the entry
  // is read, since callers also ask about index 0 of an empty list.
  if (i != 0 || t.extra_tables.empty() || !t.extra_tables[0].star) return false;
  const ast::TableRef& a = t.extra_tables[0].table;
  const ast::TableRef& b = t.table;
  // An entry with other comments counts as a table of its own, because a matching entry is skipped
  // by the writer along with its comments.
  return same_name_part(a.name, b.name) && a.name.trailing_comments == b.name.trailing_comments &&
         same_optional_name_part(a.schema, b.schema) && same_optional_name_part(a.catalog, b.catalog);
}

}  // namespace

Status generate_drop_table(Generator& g, const ast::DropTable& d) {
  // A target whose DROP TABLE names one table drops each by a statement of
  // its own, in the order named; the comments lead the first.
  if (!g.f().ddl.drop_several_tables && d.names.size() > 1) {
    // The copy keeps every flag of the statement, so each drop repeats them: DROP TABLE IF EXISTS
    // a, b becomes DROP TABLE IF EXISTS a; DROP TABLE IF EXISTS b.
    ast::DropTable one = d;
    for (std::size_t i = 0; i < d.names.size(); ++i) {
      if (i > 0) {
        write_statement_break(g);
        one.leading_comments.clear();
      }
      // A single name makes the inner call skip this branch, so the recursion goes one level deep.
      one.names = {d.names[i]};
      TW_CHECK(generate_drop_table(g, one));
    }
    return {};
  }
  if (d.object_id_args && g.f().ddl.guarded_drop) {
    // The arguments are copied into the SQL as raw text, so nothing but string literals may pass.
    // The result reads IF NOT OBJECT_ID('t') IS NULL BEGIN DROP TABLE t; END.
    if (is_object_id_args(*d.object_id_args)) {
      write_keyword(g, "IF NOT OBJECT_ID");
      write_char(g, '(');
      write(g, *d.object_id_args);
      write_char(g, ')');
      write_space(g);
      write_keyword(g, "IS NULL BEGIN DROP TABLE");
      write_space(g);
      TW_CHECK(write_table_list(g, d.names));
      write(g, "; ");
      write_keyword(g, "END");
      return {};
    }
    // If the report is not an error, the function goes on to the ordinary DROP TABLE without the
    // guard.
    TW_CHECK(report_unsupported(g, "OBJECT_ID guard whose arguments are not string literals"));
    write_space(g);
  }
  // The scope lasts until the function returns, so it covers the names as well as the words after
  // them.
  HiveSyntaxScope scope(g, true);
  for (const auto& c : d.leading_comments) {
    write_comment(g, c);
    write_space(g);
  }
  write_keyword(g, d.iceberg ? "DROP ICEBERG TABLE" : "DROP TABLE");
  if (d.if_exists) {
    write_space(g);
    write_keyword(g, "IF EXISTS");
  }
  write_space(g);
  TW_CHECK(write_table_list(g, d.names));
  if (d.cascade_constraints) {
    write_space(g);
    write_keyword(g, "CASCADE CONSTRAINTS");
  }
  // CASCADE CONSTRAINTS already stands for the cascade, so the plain flag is masked here;
  // otherwise a second CASCADE would follow it.
  TW_CHECK(write_drop_dependants(g, d.cascade && !d.cascade_constraints, d.restrict, "TABLE"));
  if (d.purge) {
    write_space(g);
    write_keyword(g, "PURGE");
  }
  // SYNC waits for the table's data to be removed (ClickHouse's Atomic
  // databases drop it later otherwise); elsewhere a drop is done when the
  // statement ends, so the word goes without saying.
  if (d.sync && g.f().ddl.drop_sync) {
    write_space(g);
    write_keyword(g, "SYNC");
  }
  return {};
}

Status generate_truncate(Generator& g, const ast::Truncate& t) {
  // A target whose TRUNCATE names one table empties each by a statement of
  // its own, in the order named.
  const bool several = g.f().ddl.truncate_several_tables;
  // A starred repeat of the first table is not a further table. For t * the list holds one entry
  // against a limit of 1, so one statement is enough; t *, u holds two and is split, and so is t,
  // u with one entry against 0.
  if (!several && t.extra_tables.size() > (starred_first_table(t, 0) ? 1u : 0u)) {
    ast::Truncate one = t;
    // Without further tables the inner calls cannot split again. The other options stay in the
    // copy and are repeated in each statement.
    one.extra_tables.clear();
    TW_CHECK(generate_truncate(g, one));
    for (std::size_t i = 0; i < t.extra_tables.size(); ++i) {
      // The first table has been emptied by the call above; its starred repeat would empty it
      // again.
      if (starred_first_table(t, i)) continue;
      write_statement_break(g);
      one.table = t.extra_tables[i].table;
      TW_CHECK(generate_truncate(g, one));
    }
    return {};
  }
  write_keyword(g, t.target == ast::TruncateTarget::Database ? "TRUNCATE DATABASE" : "TRUNCATE TABLE");
  if (t.if_exists) {
    write_space(g);
    write_keyword(g, "IF EXISTS");
  }
  write_space(g);
  // Through the table writer, so that ONLY (this table, not its
  // descendants) is kept.
  TW_CHECK(generate_table(g, t.table));
  TW_CHECK(write_on_cluster(g, t.on_cluster));
  // The star (descendant tables too), CONTINUE IDENTITY and RESTRICT say
  // the defaults: a target that lacks them does the same without them.
  const bool star = g.f().ddl.truncate_star && several;
  for (std::size_t i = 0; i < t.extra_tables.size(); ++i) {
    const auto& entry = t.extra_tables[i];
    // The entry only says that the table just written had a star, so it adds the star and no name.
    // For t *, u * the output is t*, u*.
    if (starred_first_table(t, i)) {
      if (star) write_char(g, '*');
      continue;
    }
    write(g, ", ");
    TW_CHECK(generate_table(g, entry.table));
    if (entry.star && star) write_char(g, '*');
  }
  // RESTART changes what the statement does and is written for every target. CONTINUE is the
  // default, so it is written only where the target takes several tables.
  if (t.identity && (several || *t.identity == ast::TruncateIdentity::Restart)) {
    write_space(g);
    write_keyword(g,
                  *t.identity == ast::TruncateIdentity::Continue ? "CONTINUE IDENTITY" : "RESTART IDENTITY");
  }
  // CASCADE reaches further tables, so unlike RESTRICT below it is never left out.
  if (t.cascade) {
    write_space(g);
    write_keyword(g, "CASCADE");
  }
  if (t.restrict && several) {
    write_space(g);
    write_keyword(g, "RESTRICT");
  }
  if (t.partition) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *t.partition));
  }
  return {};
}

// A target without this statement gets an error and no near equivalent, since how rows are matched
// and updated would differ. The parts follow a fixed order: table, partition, columns, source,
// condition and key clause.
Status generate_upsert(Generator& g, const ast::Upsert& u) {
  if (!g.f().ddl.upsert_statement) {
    return unsupported_for_dialect_error(g, "HANA UPSERT requires target-specific key and update semantics");
  }
  write(g, "UPSERT ");
  TW_CHECK(write_table_ref_name(g, u.table));
  if (u.partition) {
    write(g, " PARTITION (");
    TW_CHECK(generate_guarded(g, *u.partition));
    write_char(g, ')');
  }
  // Without a column list the parentheses go too, and the source must then fit the table's own
  // columns.
  if (!u.columns.empty()) {
    write(g, " (");
    write_names(g, u.columns);
    write_char(g, ')');
  }
  write_space(g);
  // The source writes its own opening words, so only a blank stands before it.
  TW_CHECK(generate_guarded(g, u.source));
  if (u.condition) {
    write(g, " WHERE ");
    TW_CHECK(generate_guarded(g, *u.condition));
  }
  if (u.primary_key) write(g, " WITH PRIMARY KEY");
  return {};
}

// These writers link each node kind to its function; the macro supplies the generator g and the
// node n. A new statement or property kind of this area needs an entry here as well as its
// function.
TW_WRITER(CreateTable) { return generate_create_table(g, n); }

TW_WRITER(AlterTable) { return generate_alter_table(g, n); }

TW_WRITER(DropTable) { return generate_drop_table(g, n); }

TW_WRITER(Truncate) { return generate_truncate(g, n); }

TW_WRITER(Upsert) { return generate_upsert(g, n); }

TW_WRITER(OnConflict) { return generate_on_conflict(g, n); }

TW_WRITER(Pivot) { return generate_pivot(g, n); }

TW_WRITER(FileFormatProperty) { return generate_file_format(g, n); }

TW_WRITER(ClusteredByProperty) { return generate_clustered_by(g, n); }

TW_WRITER(AlterColumn) { return generate_alter_column_node(g, n); }

TW_WRITER(RenameColumn) { return generate_rename_column_node(g, n); }

TW_WRITER(ColumnDef) { return generate_column_def(g, n); }

TW_WRITER(GeneratedAsIdentityColumnConstraint) { return generate_identity_node(g, n); }

TW_WRITER(ComputedColumnConstraint) { return generate_computed_node(g, n); }

TW_WRITER(CreateTrigger) { return generate_create_trigger(g, n); }

TW_WRITER(AnalyzeListChainedRows) { return generate_analyze_list_chained_rows(g, n); }

}  // namespace tarnwick
