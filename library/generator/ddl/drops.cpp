// DROP of indexes, views, schemas, namespaces, databases, functions,
// procedures, sequences, types and triggers: one shared form (DROP TABLE,
// with its own options, is written beside TRUNCATE).
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/statements.h"
#include "generator/core/dotted_name.h"
#include "generator/core/features.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/guards.h"
#include "generator/ddl/writers.h"
#include "generator/types/data_types.h"
#include "text.h"

namespace tarnwick {

namespace {

// Ends with a space whether or not IF EXISTS was written, so callers write the object's name
// straight after it and add no space of their own.
void head(Generator& g, std::string_view words, bool if_exists) {
  write_keyword(g, words);
  if (if_exists) {
    write_space(g);
    write_keyword(g, "IF EXISTS");
  }
  write_space(g);
}

// Brings its own leading space and writes nothing when off, so a statement without the word ends
// right after the name.
void tail_word(Generator& g, bool on, std::string_view word) {
  if (!on) return;
  write_space(g);
  write_keyword(g, word);
}

// Shared by DROP FUNCTION and DROP PROCEDURE, whose nodes need only the same four fields:
// if_exists, name, parameters and cascade.
template <class R>
Status drop_routine(Generator& g, std::string_view words, const R& d) {
  head(g, words, d.if_exists);
  TW_CHECK(write_table_ref_name(g, d.name));
  // A list that is present but empty still writes " ()", while an absent list writes no
  // parentheses. Two types come out as name (T1, T2), types only.
  if (d.parameters) {
    write(g, " (");
    bool first = true;
    for (const auto& type : *d.parameters) {
      if (!first) write(g, ", ");
      first = false;
      TW_CHECK(generate_data_type(g, type));
    }
    write_char(g, ')');
  }
  tail_word(g, d.cascade, "CASCADE");
  return {};
}

}  // namespace

TW_WRITER(DropSchema) {
  head(g, "DROP SCHEMA", n.if_exists);
  generate_identifier(g, n.name);
  // Where dropping a schema drops what it holds always, CASCADE says
  // nothing more; a source whose drop fails where the schema holds objects
  // (RESTRICT, its default) had them kept, which the target cannot.
  if (g.f().ddl.schema_drop_takes_contents && !clauses_as_read(g)) {
    // Reached only when clauses_as_read is false, which means a source dialect is set and differs
    // from the target's own reading. A plain DROP SCHEMA is noted when the source would have
    // refused a schema that still holds objects.
    if (!n.cascade && !generator_features(g.source_dialect()).ddl.schema_drop_takes_contents) {
      return note_unsupported(
          g, concat("DROP SCHEMA without CASCADE (it drops the tables the schema holds) is not "
                    "supported in ",
                    target_display_name(g)));
    }
    // CASCADE is left out without a note here, since the target's plain DROP SCHEMA already has
    // that effect.
    return {};
  }
  // The false is the RESTRICT flag, so this path writes CASCADE or nothing.
  return write_drop_dependants(g, n.cascade, false, "SCHEMA");
}

TW_WRITER(DropNamespace) {
  head(g, "DROP NAMESPACE", n.if_exists);
  generate_dotted_name(g, n.name);
  tail_word(g, n.cascade, "CASCADE");
  return {};
}

TW_WRITER(DropDatabase) {
  head(g, "DROP DATABASE", n.if_exists);
  generate_identifier(g, n.name);
  tail_word(g, n.sync, "SYNC");
  return {};
}

TW_WRITER(DropSequence) {
  head(g, "DROP SEQUENCE", n.if_exists);
  TW_CHECK(write_table_ref_name(g, n.name));
  tail_word(g, n.cascade, "CASCADE");
  return {};
}

TW_WRITER(DropType) {
  head(g, "DROP TYPE", n.if_exists);
  TW_CHECK(write_table_ref_name(g, n.name));
  tail_word(g, n.cascade, "CASCADE");
  return {};
}

TW_WRITER(DropTrigger) {
  head(g, "DROP TRIGGER", n.if_exists);
  generate_identifier(g, n.name);
  // The table is optional: with one the statement reads DROP TRIGGER name ON table, otherwise the
  // name stands alone, and CASCADE follows either form.
  if (n.table) {
    write_space(g);
    write_keyword(g, "ON");
    write_space(g);
    TW_CHECK(write_table_ref_name(g, *n.table));
  }
  tail_word(g, n.cascade, "CASCADE");
  return {};
}

TW_WRITER(DropFunction) { return drop_routine(g, "DROP FUNCTION", n); }

TW_WRITER(DropProcedure) { return drop_routine(g, "DROP PROCEDURE", n); }

TW_WRITER(DropIndex) {
  const DdlFeatures& f = g.f().ddl;
  const bool own = clauses_as_read(g);
  // AsRead is neither Required nor LeftOut, so a statement in its own dialect gets no note about
  // the table and keeps ON exactly when the node has one.
  const DropIndexTable table_form = own ? DropIndexTable::AsRead : f.drop_index_table;
  if (!n.table && table_form == DropIndexTable::Required) {
    TW_CHECK(note_unsupported(g, concat("DROP INDEX without the index's table (ON t) is not supported in ",
                                        target_display_name(g))));
  }
  write_keyword(g, "DROP INDEX");
  // The note and the keyword are alternatives: a target that lacks CONCURRENTLY gets the note, and
  // the rest of the statement is still written if the check lets it continue. IF EXISTS below
  // follows the same pattern.
  if (n.concurrently && !own && !f.index_clauses_read.concurrently) {
    TW_CHECK(
        note_unsupported(g, concat("DROP INDEX CONCURRENTLY is not supported in ", target_display_name(g))));
  } else if (n.concurrently) {
    write_space(g);
    write_keyword(g, "CONCURRENTLY");
  }
  if (n.if_exists && !own && !f.drop_index_if_exists) {
    TW_CHECK(
        note_unsupported(g, concat("DROP INDEX IF EXISTS is not supported in ", target_display_name(g))));
  } else if (n.if_exists) {
    write_space(g);
    write_keyword(g, "IF EXISTS");
  }
  write_space(g);
  TW_CHECK(write_table_ref_name(g, n.name));
  // Where index names are the schema's, the name alone finds the index.
  if (n.table && table_form != DropIndexTable::LeftOut) {
    write_space(g);
    write_keyword(g, "ON");
    write_space(g);
    TW_CHECK(write_table_ref_name(g, *n.table));
  }
  return {};
}

TW_WRITER(DropView) {
  write_keyword(g, "DROP");
  if (n.materialized) {
    write_space(g);
    write_keyword(g, "MATERIALIZED");
  }
  write_space(g);
  // head gets only VIEW because MATERIALIZED has to stand between DROP and VIEW, with IF EXISTS
  // after both: DROP MATERIALIZED VIEW IF EXISTS name.
  head(g, "VIEW", n.if_exists);
  TW_CHECK(write_table_ref_name(g, n.name));
  return {};
}

}  // namespace tarnwick
