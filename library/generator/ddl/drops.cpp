// DROP of indexes, views, schemas, namespaces, databases, functions,
// procedures, sequences, types and triggers: one shared form (DROP TABLE,
// with its own options, is written beside TRUNCATE).
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/statements.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/types/data_types.h"

namespace tarnwick {

namespace {

void head(Generator& g, std::string_view words, bool if_exists) {
  write_keyword(g, words);
  if (if_exists) {
    write_space(g);
    write_keyword(g, "IF EXISTS");
  }
  write_space(g);
}

void tail_word(Generator& g, bool on, std::string_view word) {
  if (!on) return;
  write_space(g);
  write_keyword(g, word);
}

template <class R>
Status drop_routine(Generator& g, std::string_view words, const R& d) {
  head(g, words, d.if_exists);
  write_table_name(g, d.name);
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

bool is_drop_kind(Kind k) {
  switch (k) {
    case Kind::DropIndex:
    case Kind::DropView:
    case Kind::DropSchema:
    case Kind::DropNamespace:
    case Kind::DropDatabase:
    case Kind::DropFunction:
    case Kind::DropProcedure:
    case Kind::DropSequence:
    case Kind::DropType:
    case Kind::DropTrigger:
      return true;
    default:
      return false;
  }
}

Status generate_drop(Generator& g, const Expression& e) {
  switch (e.kind()) {
    case Kind::DropSchema: {
      const auto& d = e.get<Kind::DropSchema>();
      head(g, "DROP SCHEMA", d.if_exists);
      generate_identifier(g, d.name);
      tail_word(g, d.cascade, "CASCADE");
      return {};
    }
    case Kind::DropNamespace: {
      const auto& d = e.get<Kind::DropNamespace>();
      head(g, "DROP NAMESPACE", d.if_exists);
      generate_identifier(g, d.name);
      tail_word(g, d.cascade, "CASCADE");
      return {};
    }
    case Kind::DropDatabase: {
      const auto& d = e.get<Kind::DropDatabase>();
      head(g, "DROP DATABASE", d.if_exists);
      generate_identifier(g, d.name);
      tail_word(g, d.sync, "SYNC");
      return {};
    }
    case Kind::DropSequence: {
      const auto& d = e.get<Kind::DropSequence>();
      head(g, "DROP SEQUENCE", d.if_exists);
      write_table_name(g, d.name);
      tail_word(g, d.cascade, "CASCADE");
      return {};
    }
    case Kind::DropType: {
      const auto& d = e.get<Kind::DropType>();
      head(g, "DROP TYPE", d.if_exists);
      write_table_name(g, d.name);
      tail_word(g, d.cascade, "CASCADE");
      return {};
    }
    case Kind::DropTrigger: {
      const auto& d = e.get<Kind::DropTrigger>();
      head(g, "DROP TRIGGER", d.if_exists);
      generate_identifier(g, d.name);
      if (d.table) {
        write_space(g);
        write_keyword(g, "ON");
        write_space(g);
        write_table_name(g, *d.table);
      }
      tail_word(g, d.cascade, "CASCADE");
      return {};
    }
    case Kind::DropFunction:
      return drop_routine(g, "DROP FUNCTION", e.get<Kind::DropFunction>());
    case Kind::DropProcedure:
      return drop_routine(g, "DROP PROCEDURE", e.get<Kind::DropProcedure>());
    case Kind::DropIndex: {
      const auto& d = e.get<Kind::DropIndex>();
      write_keyword(g, "DROP INDEX");
      if (d.concurrently) {
        write_space(g);
        write_keyword(g, "CONCURRENTLY");
      }
      if (d.if_exists) {
        write_space(g);
        write_keyword(g, "IF EXISTS");
      }
      write_space(g);
      write_table_name(g, d.name);
      if (d.table) {
        write_space(g);
        write_keyword(g, "ON");
        write_space(g);
        write_table_name(g, *d.table);
      }
      return {};
    }
    case Kind::DropView: {
      const auto& d = e.get<Kind::DropView>();
      write_keyword(g, "DROP");
      if (d.materialized) {
        write_space(g);
        write_keyword(g, "MATERIALIZED");
      }
      write_space(g);
      head(g, "VIEW", d.if_exists);
      write_table_name(g, d.name);
      return {};
    }
    default:
      return not_implemented_error(e.kind());
  }
}

}  // namespace tarnwick
