// CREATE INDEX, the index clause and index parameters of table
// definitions, and COMMENT ON.
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/dotted_name.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/guards.h"
#include "generator/ddl/writers.h"
#include "text.h"

namespace tarnwick {

namespace {

// Writes the direction and null order after an index column. DESC wins when both flags are set,
// and neither flag writes no direction. The null order has three states: unset writes nothing,
// true FIRST, false LAST, so desc with nulls_first false gives " DESC NULLS LAST".
void sort_words(Generator& g, bool desc, bool asc, const std::optional<bool>& nulls_first) {
  if (desc) {
    write_space(g);
    write_keyword(g, "DESC");
  } else if (asc) {
    write_space(g);
    write_keyword(g, "ASC");
  }
  if (nulls_first) {
    write_space(g);
    write_keyword(g, "NULLS");
    write_space(g);
    write_keyword(g, *nulls_first ? "FIRST" : "LAST");
  }
}

// Whether a clause of CREATE INDEX is written: the target reads it, or
// the tree was read in the target's own dialect.
bool kept(const Generator& g, bool read) { return read || clauses_as_read(g); }

// A clause the target does not read: reported, and left out.
Status left_out(Generator& g, std::string_view clause) {
  return note_unsupported(g, concat(clause, " is not supported in ", target_display_name(g)));
}

// Whether `method` is one of the space-separated names of `methods`.
bool names_method(std::string_view methods, std::string_view method) {
  // Each pass compares the text up to the next space and then drops that name and its space. For
  // "hash" in "btree hash" the space is at 5: "btree" does not match, six characters go, and
  // "hash" is compared as the last name. An empty list matches nothing.
  while (!methods.empty()) {
    const std::size_t space = methods.find(' ');
    if (word_equal(method, methods.substr(0, space))) return true;
    if (space == std::string_view::npos) break;
    methods.remove_prefix(space + 1);
  }
  return false;
}

// The index method the target writes for `method` (empty: none), or the
// report of one it does not have.
Status index_method(Generator& g, const std::string& method, std::string_view& written) {
  const DdlFeatures& f = g.f().ddl;
  // The result is a view into `method`, not a copy, so the caller's string must outlive its use.
  // generate_create_index passes the string held in the node.
  written = method;
  if (clauses_as_read(g)) return {};
  const bool place = f.index_method_place != IndexMethodPlace::None;
  // An empty list of methods sets no limit: where the target has a place for USING, any method is
  // then written as read.
  if (place && (f.index_methods.empty() || names_method(f.index_methods, method))) return {};
  // Cleared before the report, so that a caller that goes on after it finds an empty method and
  // writes no USING.
  written = {};
  // A target with no place for USING loses nothing when the method is its default one, so that is
  // dropped without a report. For SQLite, "btree" vanishes quietly while "hash" is reported.
  if (!place && word_equal(method, f.index_default_method)) return {};
  return left_out(g, concat("The index method ", method, " (USING)"));
}

// Writes USING and the method with a space before them. `upper` is passed as true where the method
// follows the columns; before the columns its letters are kept as read.
void write_index_method(Generator& g, std::string_view method, bool upper) {
  write_space(g);
  write_keyword(g, "USING");
  write_space(g);
  if (upper) {
    write_keyword(g, ascii_upper(method));
  } else {
    write(g, method);
  }
}

// Most optional clauses here follow one pattern: the first branch reports a clause that is present
// but not kept, the second writes it. When the report is no error, the statement goes on without
// that clause, so each written clause brings its own leading space and an omitted one leaves no
// gap.
Status generate_create_index(Generator& g, const ast::CreateIndex& ix) {
  const DdlFeatures::IndexClausesRead& read = g.f().ddl.index_clauses_read;
  write_keyword(g, "CREATE");
  if (ix.unique) {
    write_space(g);
    write_keyword(g, "UNIQUE");
  }
  if (ix.clustered && !g.f().ddl.clustered_keys) {
    // What the index finds is the same without the words that lay out the
    // table's storage; NONCLUSTERED alone is every other target's index.
    if (!word_equal(*ix.clustered, "NONCLUSTERED"))
      TW_CHECK(left_out(g, concat("CREATE ", *ix.clustered, " INDEX")));
  } else if (ix.clustered) {
    write_space(g);
    TW_CHECK(write_stored_words(g, *ix.clustered, "clustering word"));
  }
  write_space(g);
  write_keyword(g, "INDEX");
  if (ix.concurrently && !kept(g, read.concurrently)) {
    TW_CHECK(left_out(g, "CREATE INDEX CONCURRENTLY"));
  } else if (ix.concurrently) {
    write_space(g);
    write_keyword(g, "CONCURRENTLY");
  }
  if (ix.if_not_exists && !kept(g, read.if_not_exists)) {
    TW_CHECK(left_out(g, "CREATE INDEX IF NOT EXISTS"));
  } else if (ix.if_not_exists) {
    write_space(g);
    write_keyword(g, "IF NOT EXISTS");
  }
  // An index may have no name; the statement then reads CREATE INDEX ON t (a).
  if (!ix.name.name.empty()) {
    write_space(g);
    generate_identifier(g, ix.name);
  }
  write_space(g);
  write_keyword(g, g.f().ddl.index_on_table ? "ON TABLE" : "ON");
  write_space(g);
  TW_CHECK(write_table_ref_name(g, ix.table));
  // Stays empty when there is no USING, when the target does not write the method, or when the
  // method is not a plain word. The two places below that write USING test only for this
  // emptiness.
  std::string_view method;
  // The method is free text in the tree, so it must be a plain word before index_method may pass
  // it on to the output.
  if (ix.using_ && !is_plain_word(*ix.using_)) {
    TW_CHECK(report_unsupported(g, "index method that is not a plain SQL word cannot be written"));
  } else if (ix.using_) {
    TW_CHECK(index_method(g, *ix.using_, method));
  }
  const bool method_after = g.f().ddl.index_method_place == IndexMethodPlace::AfterColumns;
  // The parentheses are left out altogether only when there are no key parts, no columns and no
  // method. The method goes on one side of them: "ON t USING btree(a)" or, with AfterColumns, "ON
  // t(a) USING BTREE".
  if (!ix.key_parts.empty() || !ix.columns.empty() || ix.using_) {
    if (!method.empty() && !method_after) write_index_method(g, method, false);
    write_char(g, '(');
    // Key parts take precedence: when there are some, `columns` is not looked at. The decision
    // about NULLS FIRST and LAST is handed over as a flag, while the loop below makes it column by
    // column.
    if (!ix.key_parts.empty()) {
      TW_CHECK(generate_index_key_parts(g, ix.key_parts, kept(g, read.nulls_order)));
    } else {
      bool first = true;
      for (const auto& c : ix.columns) {
        if (!first) write(g, ", ");
        first = false;
        generate_identifier(g, c.column);
        if (c.opclass) {
          write_space(g);
          write_stored_name(g, *c.opclass);
        }
        // True also when the column has no null order, since there is then nothing to lose.
        // Otherwise the order is reported for that column and sort_words gets no value, so "a DESC
        // NULLS LAST" becomes "a DESC".
        const bool nulls_kept = !c.nulls_first || kept(g, read.nulls_order);
        if (!nulls_kept) TW_CHECK(left_out(g, kNullsOrderOfIndexKey));
        sort_words(g, c.desc, c.asc, nulls_kept ? c.nulls_first : std::nullopt);
      }
    }
    write_char(g, ')');
    if (!method.empty() && method_after) write_index_method(g, method, true);
  }
  if (!ix.include_columns.empty() && !kept(g, read.include)) {
    TW_CHECK(left_out(g, "INCLUDE columns of an index"));
  } else if (!ix.include_columns.empty()) {
    write_space(g);
    write_keyword(g, "INCLUDE");
    write(g, " (");
    write_names(g, ix.include_columns);
    write_char(g, ')');
  }
  if (!ix.with_options.empty() && !kept(g, read.storage_options)) {
    TW_CHECK(left_out(g, "Storage options of an index (WITH)"));
  } else if (!ix.with_options.empty()) {
    write_space(g);
    write_keyword(g, "WITH");
    write(g, " (");
    bool first = true;
    // Options are written as key=value with no spaces around the sign, for example "WITH
    // (fillfactor=70, fastupdate=off)". Keys and values are stored text, so they go through the
    // checked writers and not straight to the output.
    for (const auto& [key, value] : ix.with_options) {
      if (!first) write(g, ", ");
      first = false;
      TW_CHECK(write_stored_words(g, key, "index option name"));
      write_char(g, '=');
      write_stored_value(g, value);
    }
    write_char(g, ')');
  }
  // Without its WHERE the index covers all rows of the table instead of some, so the loss is
  // reported.
  if (ix.where_clause && !kept(g, read.where)) {
    TW_CHECK(left_out(g, "A partial index (CREATE INDEX ... WHERE)"));
  } else if (ix.where_clause) {
    write_space(g);
    write_keyword(g, "WHERE");
    write_space(g);
    TW_CHECK(generate_guarded(g, *ix.where_clause));
  }
  // This second ON comes last, after WHERE, and its name is written as a stored name.
  if (ix.on_filegroup) {
    write_space(g);
    write_keyword(g, "ON");
    write_space(g);
    write_stored_name(g, *ix.on_filegroup);
  }
  return {};
}

// Writes an index in one of two forms, chosen by whether it has a table. Without one, a unique
// primary index i on a gives "UNIQUE PRIMARY INDEX i (a)"; with one, the word INDEX is left out
// and the result is like "i ON t(a)". The Teradata check comes first, so nothing is written before
// the report.
Status generate_index_clause(Generator& g, const Rec<Kind::Index>& ix) {
  // An index of the table's own definition marked PRIMARY or AMP is
  // Teradata's.
  if ((ix.primary || ix.amp) && !ix.table && !g.f().ddl.primary_indexes_and_post_name_options) {
    return report_unsupported(g, kTeradataPrimaryIndex);
  }
  if (ix.unique) write_keyword(g, "UNIQUE ");
  if (ix.primary) write_keyword(g, "PRIMARY ");
  if (ix.amp) write_keyword(g, "AMP ");
  if (!ix.table) write_keyword(g, "INDEX ");
  if (ix.this_) {
    TW_CHECK(generate_guarded(g, *ix.this_));
    write_space(g);
  }
  if (ix.table) {
    write_keyword(g, "ON");
    write_space(g);
    TW_CHECK(generate_guarded(g, *ix.table));
  }
  if (!ix.params.empty()) {
    write_char(g, '(');
    TW_CHECK(write_list(g, ix.params));
    write_char(g, ')');
  }
  return {};
}

// Writes an optional clause with its own leading space, and nothing when the value is absent. With
// `parenthesized` the result is like " INCLUDE (x)", otherwise " PARTITION BY x".
Status keyword_then(Generator& g, std::string_view word, const std::optional<Expression>& e,
                    bool parenthesized) {
  if (!e) return {};
  write_space(g);
  write_keyword(g, word);
  write(g, parenthesized ? " (" : " ");
  TW_CHECK(generate_guarded(g, *e));
  if (parenthesized) write_char(g, ')');
  return {};
}

Status generate_index_parameters(Generator& g, const Rec<Kind::IndexParameters>& p) {
  if (p.using_) {
    write_keyword(g, "USING");
    write_space(g);
    TW_CHECK(generate_guarded(g, *p.using_));
  }
  if (!p.columns.empty()) {
    write_char(g, '(');
    TW_CHECK(write_list(g, p.columns));
    write_char(g, ')');
  }
  TW_CHECK(keyword_then(g, "PARTITION BY", p.partition_by, false));
  // No keyword is written here, unlike for the clauses around it, so the expression has to bring
  // its own WHERE.
  if (p.where_) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *p.where_));
  }
  TW_CHECK(keyword_then(g, "INCLUDE", p.include, true));
  TW_CHECK(keyword_then(g, "WITH", p.with_storage, true));
  return keyword_then(g, "USING INDEX TABLESPACE", p.tablespace, false);
}

// Where the signature of a routine name starts: its first "(" outside
// double quotes, or the end.
std::size_t signature_start(std::string_view name) {
  // A double quote flips the state, so a doubled quote inside a quoted name flips it twice and
  // changes nothing. In "a(b"(int), quotes included, the parenthesis at 2 is skipped as quoted and
  // the one at 5 is returned.
  bool quoted = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '"') quoted = !quoted;
    if (name[i] == '(' && !quoted) return i;
  }
  return name.size();
}

// The commented object. A name held with its quoted parts between double
// quotes (a routine name before its signature, the table of a column) is
// written part by part with the target's quotes.
Status write_comment_object(Generator& g, const Expression& object) {
  // Only an unquoted identifier is taken apart: in a quoted one, a double quote is a character of
  // the name itself.
  if (const auto* id = object.get_if<Kind::Identifier>();
      id && !id->quoted && id->name.find('"') != std::string::npos) {
    const std::string_view name = id->name;
    const std::size_t open = signature_start(name);
    // The part before the signature is requoted and the rest is copied as it stands: "s"."f"(int)
    // splits into "s"."f" and (int). Without a signature `open` is the length of the name, and the
    // copied rest is empty.
    ast::Identifier head;
    head.name = std::string(name.substr(0, open));
    generate_dotted_name(g, head);
    write(g, name.substr(open));
    // The identifier itself is not handed to generate_guarded on this path, so its trailing
    // comments are written here or would be lost.
    write_trailing_comments(g, id->trailing_comments);
    return {};
  }
  // Here the quotes sit in the table's name. The table is written as a dotted name and the column
  // is added as one further part.
  if (const auto* column = object.get_if<Kind::Column>();
      column && column->table && !column->table->quoted &&
      column->table->name.find('"') != std::string::npos) {
    generate_dotted_name(g, *column->table);
    write_char(g, '.');
    generate_object_identifier(g, column->name);
    write_trailing_comments(g, column->trailing_comments);
    return {};
  }
  return generate_guarded(g, object);
}

// Builds COMMENT [IF EXISTS] ON [MATERIALIZED] kind object IS text. IF EXISTS stands before ON,
// not before the object's name. The kind is stored text and goes through write_stored_words; an
// empty one is skipped.
Status generate_comment_on(Generator& g, const Rec<Kind::Comment>& c) {
  write_keyword(g, "COMMENT");
  if (c.exists) {
    write_space(g);
    write_keyword(g, "IF EXISTS");
  }
  write_space(g);
  write_keyword(g, "ON");
  if (c.materialized) {
    write_space(g);
    write_keyword(g, "MATERIALIZED");
  }
  write_space(g);
  if (!c.kind.empty()) TW_CHECK(write_stored_words(g, c.kind, "object kind"));
  write_space(g);
  TW_CHECK(write_comment_object(g, c.this_));
  write_space(g);
  write_keyword(g, "IS");
  write_space(g);
  return generate_guarded(g, c.expression);
}

}  // namespace

TW_WRITER(CreateIndex) { return generate_create_index(g, n); }

TW_WRITER(Index) { return generate_index_clause(g, n); }

TW_WRITER(IndexParameters) { return generate_index_parameters(g, n); }

TW_WRITER(Comment) { return generate_comment_on(g, n); }

}  // namespace tarnwick
