// CREATE TYPE, CREATE SCHEMA, CREATE DATABASE, CREATE TASK and the schema
// COMMENT property.
#include <string>

#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/guards.h"
#include "generator/ddl/writers.h"
#include "generator/types/data_types.h"

namespace tarnwick {

namespace {

using TD = ast::TypeDefinition;

// Each part goes through generate_identifier on its own, so the dots stay outside any quoting.
// Parts a, b and c give a.b.c.
void dotted(Generator& g, const std::vector<ast::Identifier>& parts) {
  bool first = true;
  for (const auto& p : parts) {
    if (!first) write_char(g, '.');
    first = false;
    generate_identifier(g, p);
  }
}

// A function name held as text; an empty text stays empty.
void function_name(Generator& g, std::string_view name) {
  if (!name.empty()) write_stored_name(g, name);
}

// Both spellings are passed in because the lower-case form goes out through write, unchanged,
// instead of through write_keyword. Callers must keep the two arguments the same word.
void range_word(Generator& g, std::string_view upper, std::string_view lower) {
  if (g.f().ddl.lowercase_range_words) {
    write(g, lower);
  } else {
    write_keyword(g, upper);
  }
}

// Writes only what follows the name and AS, which generate_create_type has already put out. The
// alternatives are tested in turn and each branch returns; the domain comes last and has no test
// of its own.
Status write_definition(Generator& g, const ast::TypeDefinition& d) {
  if (const auto* e = d.get_if<TD::Enum>()) {
    write_keyword(g, "ENUM");
    write(g, " (");
    bool first = true;
    // Labels are values, not names, so they are written as escaped string literals: ENUM ('low',
    // 'high').
    for (const auto& label : e->_0) {
      if (!first) write(g, ", ");
      first = false;
      write_escaped_string(g, label);
    }
    write_char(g, ')');
    return {};
  }
  if (const auto* c = d.get_if<TD::Composite>()) {
    write_char(g, '(');
    bool first = true;
    // Attributes are written as name, type and optional COLLATE. The collation is an identifier
    // here, whereas the COLLATE option of CREATE DATABASE below is a string literal.
    for (const auto& a : c->_0) {
      if (!first) write(g, ", ");
      first = false;
      generate_identifier(g, a.name);
      write_space(g);
      TW_CHECK(generate_data_type(g, a.data_type));
      if (a.collate) {
        write_space(g);
        write_keyword(g, "COLLATE");
        write_space(g);
        generate_identifier(g, *a.collate);
      }
    }
    write_char(g, ')');
    return {};
  }
  if (const auto* r = d.get_if<TD::Range>()) {
    write_keyword(g, "RANGE");
    write(g, " (");
    range_word(g, "SUBTYPE", "subtype");
    write(g, " = ");
    TW_CHECK(generate_data_type(g, r->subtype));
    // SUBTYPE is always written first, so each optional parameter can begin with its own comma.
    // With only a canonical function f, an integer range reads RANGE (SUBTYPE = INT, CANONICAL =
    // f).
    if (r->subtype_diff) {
      write(g, ", ");
      range_word(g, "SUBTYPE_DIFF", "subtype_diff");
      write(g, " = ");
      function_name(g, *r->subtype_diff);
    }
    if (r->canonical) {
      write(g, ", ");
      range_word(g, "CANONICAL", "canonical");
      write(g, " = ");
      function_name(g, *r->canonical);
    }
    write_char(g, ')');
    return {};
  }
  if (const auto* b = d.get_if<TD::Base>()) {
    write_char(g, '(');
    write_keyword(g, "INPUT");
    write(g, " = ");
    function_name(g, b->input);
    write(g, ", ");
    write_keyword(g, "OUTPUT");
    write(g, " = ");
    function_name(g, b->output);
    if (b->internallength) {
      write(g, ", ");
      write_keyword(g, "INTERNALLENGTH");
      write(g, " = ");
      write(g, std::to_string(*b->internallength));
    }
    write_char(g, ')');
    return {};
  }
  // By now the definition must be a domain, since the pointer is dereferenced untested. Another
  // kind of definition has to be handled above.
  const auto& dom = *d.get_if<TD::Domain>();
  TW_CHECK(generate_data_type(g, dom.base_type));
  if (dom.default_) {
    write_space(g);
    write_keyword(g, "DEFAULT");
    write_space(g);
    TW_CHECK(generate_guarded(g, *dom.default_));
  }
  // Constraints follow the default and are parted by spaces only. The name is optional for each,
  // so one domain may mix CONSTRAINT c CHECK (x) with a bare CHECK (y). The parentheses are added
  // here, around the guarded condition.
  for (const auto& c : dom.constraints) {
    write_space(g);
    if (c.name) {
      write_keyword(g, "CONSTRAINT");
      write_space(g);
      generate_identifier(g, *c.name);
      write_space(g);
    }
    write_keyword(g, "CHECK");
    write(g, " (");
    TW_CHECK(generate_guarded(g, c.check));
    write_char(g, ')');
  }
  return {};
}

Status generate_create_type(Generator& g, const ast::CreateType& t) {
  // A domain is a type of its own statement: CREATE TYPE d AS TEXT would
  // make a composite type of another meaning, or fail.
  write_keyword(g, t.definition.is<TD::Domain>() ? "CREATE DOMAIN" : "CREATE TYPE");
  if (t.if_not_exists) {
    write_space(g);
    write_keyword(g, "IF NOT EXISTS");
  }
  write_space(g);
  TW_CHECK(write_table_ref_name(g, t.name));
  // A base type with no functions and no length stands for a declaration by name alone. The
  // statement has to end before AS, as write_definition would otherwise put out INPUT and OUTPUT
  // with nothing after the equals signs.
  if (const auto* b = t.definition.get_if<TD::Base>();
      b && b->input.empty() && b->output.empty() && !b->internallength) {
    return {};
  }
  write_space(g);
  write_keyword(g, "AS");
  write_space(g);
  return write_definition(g, t.definition);
}

Status generate_create_schema(Generator& g, const ast::CreateSchema& s) {
  // Leading comments go out before the scope below is opened, so only the statement itself is
  // written under it.
  for (const auto& c : s.leading_comments) {
    write_comment(g, c);
    write_space(g);
  }
  // The scope object lives until the function returns, so it covers the names, the clauses and
  // both property loops. Making it an unnamed temporary would end it on this line.
  HiveSyntaxScope scope(g, true);
  write_keyword(g, "CREATE SCHEMA");
  TW_CHECK(write_if_not_exists(g, s.if_not_exists, "SCHEMA"));
  write_space(g);
  dotted(g, s.name);
  if (s.clone_from) {
    write_space(g);
    write_keyword(g, "CLONE");
    write_space(g);
    dotted(g, *s.clone_from);
  }
  if (s.at_clause) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *s.at_clause));
  }
  if (s.authorization) {
    write_space(g);
    write_keyword(g, "AUTHORIZATION");
    write_space(g);
    generate_identifier(g, *s.authorization);
  }
  // Properties are written in two passes. Those of kind Property are gathered into one WITH (a, b)
  // group; the rest follow it, parted by spaces. A source order of pair, other, pair thus comes
  // out as pair, pair, other, with the order kept inside each group.
  bool any_pairs = false;
  for (const Expression& p : s.properties) {
    if (!p.is(Kind::Property)) continue;
    if (!any_pairs) {
      write_space(g);
      write_keyword(g, "WITH");
      write(g, " (");
    } else {
      write(g, ", ");
    }
    any_pairs = true;
    TW_CHECK(generate_guarded(g, p));
  }
  // The flag also records that the parenthesis was opened. A schema without plain pairs gets
  // neither WITH nor an empty group.
  if (any_pairs) write_char(g, ')');
  for (const Expression& p : s.properties) {
    if (p.is(Kind::Property)) continue;
    write_space(g);
    TW_CHECK(generate_guarded(g, p));
  }
  return {};
}

Status generate_create_database(Generator& g, const ast::CreateDatabase& d) {
  using O = ast::DatabaseOption;
  write_keyword(g, "CREATE DATABASE");
  if (d.if_not_exists) {
    write_space(g);
    write_keyword(g, "IF NOT EXISTS");
  }
  write_space(g);
  generate_identifier(g, d.name);
  if (d.clone_from) {
    write_space(g);
    write_keyword(g, "CLONE");
    write_space(g);
    generate_identifier(g, *d.clone_from);
  }
  if (d.at_clause) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *d.at_clause));
  }
  for (const auto& o : d.options) {
    write_space(g);
    // The two lambdas differ in how the value is quoted: text writes a string literal, name an
    // identifier. OWNER and TEMPLATE refer to objects and so use name; the other options hold
    // plain text.
    auto text = [&](std::string_view word, const std::string& value) {
      write_keyword(g, word);
      write(g, " = ");
      write_escaped_string(g, value);
    };
    auto name = [&](std::string_view word, const ast::Identifier& value) {
      write_keyword(g, word);
      write(g, " = ");
      generate_identifier(g, value);
    };
    if (const auto* a = o.get_if<O::CharacterSet>()) text("CHARACTER SET", a->_0);
    if (const auto* a = o.get_if<O::Collate>()) text("COLLATE", a->_0);
    if (const auto* a = o.get_if<O::Owner>()) name("OWNER", a->_0);
    if (const auto* a = o.get_if<O::Template>()) name("TEMPLATE", a->_0);
    if (const auto* a = o.get_if<O::Encoding>()) text("ENCODING", a->_0);
    if (const auto* a = o.get_if<O::Location>()) text("LOCATION", a->_0);
  }
  return {};
}

Status generate_create_task(Generator& g, const Rec<Kind::CreateTask>& t) {
  write_keyword(g, "CREATE");
  if (t.or_replace) {
    write_space(g);
    write_keyword(g, "OR REPLACE");
  }
  write_space(g);
  write_keyword(g, "TASK");
  if (t.if_not_exists) {
    write_space(g);
    write_keyword(g, "IF NOT EXISTS");
  }
  write_space(g);
  TW_CHECK(write_dotted_text_name(g, t.name, "task name"));
  if (!t.properties.empty()) {
    // The stored text may still begin with the blank or line break that parted it from the name,
    // so a space is added only where neither is there. The emptiness test above is what makes
    // front() valid.
    if (t.properties.front() != '\n' && t.properties.front() != ' ') write_space(g);
    // The properties are raw text copied into the statement, so they are written only if
    // is_inert_clause_text accepts them. Otherwise the text is left out and reported.
    if (is_inert_clause_text(t.properties)) {
      write(g, t.properties);
    } else {
      TW_CHECK(report_unsupported(
          g, "task properties held as text that could end the statement cannot be written"));
    }
  }
  write_space(g);
  write_keyword(g, "AS");
  write_space(g);
  return generate_guarded(g, t.body);
}

}  // namespace

TW_WRITER(CreateType) { return generate_create_type(g, n); }

TW_WRITER(CreateSchema) { return generate_create_schema(g, n); }

TW_WRITER(CreateDatabase) { return generate_create_database(g, n); }

TW_WRITER(CreateTask) { return generate_create_task(g, n); }

TW_WRITER(SchemaCommentProperty) {
  write_keyword(g, "COMMENT");
  write_space(g);
  return generate_guarded(g, n.this_);
}

}  // namespace tarnwick
