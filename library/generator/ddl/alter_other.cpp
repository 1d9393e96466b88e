// ALTER VIEW, ALTER INDEX, partition and MergeTree TTL action nodes, and
// the session and context statements (ALTER SESSION, USE, DIRECTORY).
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/properties.h"
#include "generator/core/dotted_name.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/writers.h"
#include "text.h"

namespace tarnwick {

namespace {

using VA = ast::AlterViewAction;

// Puts a space before the keyword, so a caller must not have just written a trailing one. The
// opening keyword of a statement goes through write_keyword directly instead.
void word(Generator& g, std::string_view text) {
  write_space(g);
  write_keyword(g, text);
}

// An absent value writes nothing, not even the leading space, so the options in a header can be
// chained without tracking which came before. A present one writes space, keyword, " = " and then
// the stored words, whose status becomes the result.
Status header_option(Generator& g, std::string_view keyword, const std::optional<std::string>& value,
                     std::string_view what) {
  if (!value) return {};
  word(g, keyword);
  write(g, " = ");
  return write_stored_words(g, *value, what);
}

// Writes one action without a leading space, because generate_alter_view puts the space in front
// of each. An alternative with no branch here writes nothing and still returns success, so a new
// action kind needs its own branch.
Status write_view_action(Generator& g, const ast::AlterViewAction& a) {
  if (const auto* x = a.get_if<VA::Rename>()) {
    write_keyword(g, "RENAME TO");
    write_space(g);
    TW_CHECK(write_table_ref_name(g, x->_0));
  } else if (const auto* x = a.get_if<VA::OwnerTo>()) {
    write_keyword(g, "OWNER TO");
    write_space(g);
    // CURRENT_USER, SESSION_USER and CURRENT_ROLE unquoted name the role
    // running the statement, not a role of that name.
    const std::string& owner = x->_0.name;
    // The quoted flag decides first: a quoted "CURRENT_USER" goes to generate_identifier as an
    // ordinary role name, while the bare word is upper-cased and written as a keyword.
    if (!x->_0.quoted && (word_equal(owner, "CURRENT_USER") || word_equal(owner, "SESSION_USER") ||
                          word_equal(owner, "CURRENT_ROLE"))) {
      write_keyword(g, ascii_upper(owner));
    } else {
      generate_identifier(g, x->_0);
    }
  } else if (const auto* x = a.get_if<VA::SetSchema>()) {
    write_keyword(g, "SET SCHEMA");
    write_space(g);
    generate_identifier(g, x->_0);
  } else if (const auto* x = a.get_if<VA::SetAuthorization>()) {
    write_keyword(g, "SET AUTHORIZATION");
    write_space(g);
    write_stored_name(g, x->_0);
  } else if (const auto* x = a.get_if<VA::AlterColumn>()) {
    write_keyword(g, "ALTER COLUMN");
    write_space(g);
    generate_identifier(g, x->name);
    write_space(g);
    return generate_alter_column_action(g, x->action);
  } else if (const auto* x = a.get_if<VA::AsSelect>()) {
    write_keyword(g, "AS");
    write_space(g);
    return generate_guarded(g, x->_0);
  } else if (const auto* x = a.get_if<VA::SetTblproperties>()) {
    write_keyword(g, "SET TBLPROPERTIES");
    write(g, " (");
    // The flag puts the separator before every entry but the first, so two pairs come out as
    // (k1=v1, k2=v2). The parentheses are written outside the loop, so an empty set still gives
    // "()".
    bool first = true;
    for (const auto& [key, value] : x->_0) {
      if (!first) write(g, ", ");
      first = false;
      write_escaped_string(g, key);
      write_char(g, '=');
      write_escaped_string(g, value);
    }
    write_char(g, ')');
  } else if (const auto* x = a.get_if<VA::UnsetTblproperties>()) {
    write_keyword(g, "UNSET TBLPROPERTIES");
    write(g, " (");
    bool first = true;
    // Unsetting takes keys alone. Each key goes through the same escaping as in the SET branch, so
    // both spell a given key alike.
    for (const auto& key : x->_0) {
      if (!first) write(g, ", ");
      first = false;
      write_escaped_string(g, key);
    }
    write_char(g, ')');
  }
  return {};
}

// The optional parts before VIEW keep a fixed order: ALGORITHM, DEFINER, then SQL SECURITY. The
// view name, column list, WITH option and actions follow. Each part supplies its own leading
// space, so any of the optional ones may be missing without leaving a double space.
Status generate_alter_view(Generator& g, const ast::AlterView& v) {
  write_keyword(g, "ALTER");
  TW_CHECK(header_option(g, "ALGORITHM", v.algorithm, "view algorithm"));
  if (v.definer) {
    word(g, "DEFINER");
    write(g, " = ");
    // The definer is written as it stands, with no quoting or escaping, so the text has to pass
    // is_definer_text first. Other text is reported as unsupported and is not written.
    if (is_definer_text(*v.definer)) {
      write(g, *v.definer);
    } else {
      TW_CHECK(report_unsupported(g, "DEFINER that is not a user name cannot be written"));
    }
  }
  TW_CHECK(header_option(g, "SQL SECURITY", v.sql_security, "SQL SECURITY mode"));
  word(g, "VIEW");
  write_space(g);
  TW_CHECK(write_table_ref_name(g, v.name));
  // With no columns the parentheses are left out altogether, unlike the TBLPROPERTIES lists, which
  // keep theirs when empty.
  if (!v.columns.empty()) {
    write(g, " (");
    bool first = true;
    for (const auto& c : v.columns) {
      if (!first) write(g, ", ");
      first = false;
      generate_identifier(g, c.name);
      // The comment belongs to its column and comes before the next comma, as in (a COMMENT 'x',
      // b).
      if (c.comment) {
        word(g, "COMMENT");
        write_space(g);
        write_escaped_string(g, *c.comment);
      }
    }
    write_char(g, ')');
  }
  if (v.with_option) {
    word(g, "WITH");
    write_space(g);
    TW_CHECK(write_stored_words(g, *v.with_option, "view option"));
  }
  // Actions are separated by a space alone, in stored order. The first failing action ends the
  // statement, and text already written stays in the output.
  for (const auto& a : v.actions) {
    write_space(g);
    TW_CHECK(write_view_action(g, a));
  }
  return {};
}

Status generate_alter_index(Generator& g, const ast::AlterIndex& ix) {
  write_keyword(g, "ALTER INDEX");
  write_space(g);
  generate_identifier(g, ix.name);
  if (ix.table) {
    word(g, "ON");
    write_space(g);
    TW_CHECK(write_table_ref_name(g, *ix.table));
  }
  // Each branch starts with word(), which supplies the space between actions, so the loop writes
  // none itself. An index with no actions ends after its name or its ON table.
  for (const auto& a : ix.actions) {
    if (const auto* x = a.get_if<ast::AlterIndexAction::Rename>()) {
      word(g, "RENAME TO");
      write_space(g);
      generate_identifier(g, x->_0);
    } else if (const auto* x = a.get_if<ast::AlterIndexAction::SetTablespace>()) {
      word(g, "SET TABLESPACE");
      write_space(g);
      generate_identifier(g, x->_0);
    } else if (const auto* x = a.get_if<ast::AlterIndexAction::Visible>()) {
      // Visibility is one action holding a bool: true gives VISIBLE and false gives INVISIBLE.
      word(g, x->_0 ? "VISIBLE" : "INVISIBLE");
    }
  }
  return {};
}

// The words carry their own spaces on both sides, as in " TO DISK ", so an absent value leaves no
// stray space behind. The caller must keep those spaces when adding another clause.
Status then_value(Generator& g, std::string_view words, const std::optional<Expression>& v) {
  if (!v) return {};
  write_keyword(g, words);
  return generate_guarded(g, *v);
}

// The switch has no default, which lets a compiler warn when a new UseKind lacks a case. The
// return after it covers a value outside the named enumerators.
std::string_view use_words(ast::UseKind k) {
  switch (k) {
    case ast::UseKind::Database:
      return "DATABASE";
    case ast::UseKind::Schema:
      return "SCHEMA";
    case ast::UseKind::Role:
      return "ROLE";
    case ast::UseKind::Warehouse:
      return "WAREHOUSE";
    case ast::UseKind::Catalog:
      return "CATALOG";
    case ast::UseKind::SecondaryRoles:
      return "SECONDARY ROLES";
  }
  return "DATABASE";
}

Status generate_use(Generator& g, const ast::Use& u) {
  // Under this dialect flag the whole statement is DATABASE and the name. The kind is not
  // consulted, so every USE takes the same form.
  if (g.f().ddl.use_as_database) {
    write_keyword(g, "DATABASE");
    write_space(g);
    generate_dotted_name(g, u.this_);
    return {};
  }
  write_keyword(g, "USE");
  // An unset kind gives a plain USE followed by the name.
  if (u.kind) word(g, use_words(*u.kind));
  write_space(g);
  // SECONDARY ROLES takes the words ALL and NONE bare; other names go
  // through the quoting routine.
  if (u.kind == ast::UseKind::SecondaryRoles && is_plain_word(u.this_.name) && !u.this_.quoted) {
    write(g, u.this_.name);
  } else {
    generate_dotted_name(g, u.this_);
  }
  return {};
}

}  // namespace

// The macro supplies the names used in these bodies: g for the generator and n for the node being
// written.
TW_WRITER(AlterView) { return generate_alter_view(g, n); }

TW_WRITER(AlterIndex) { return generate_alter_index(g, n); }

// The partition expression is required and the location optional. The location is written last,
// with its own leading space.
TW_WRITER(AddPartition) {
  write_keyword(g, "ADD");
  write_space(g);
  if (n.exists) {
    write_keyword(g, "IF NOT EXISTS");
    write_space(g);
  }
  TW_CHECK(generate_guarded(g, n.this_));
  if (n.location) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.location));
  }
  return {};
}

TW_WRITER(DropPartition) {
  write_keyword(g, "DROP");
  // Both alternatives end in a space, so the partition list can follow directly whether or not IF
  // EXISTS is present.
  write_keyword(g, n.exists ? " IF EXISTS " : " ");
  return write_list(g, n.expressions);
}

// The TTL expression comes first, then whichever actions are set, in the order DELETE, RECOMPRESS,
// TO DISK, TO VOLUME. The fields are tested independently, so nothing here stops several from
// being written together. With only to_disk set, the output is the expression, " TO DISK " and the
// disk.
TW_WRITER(MergeTreeTTLAction) {
  TW_CHECK(generate_guarded(g, n.this_));
  if (n.delete_) write_keyword(g, " DELETE");
  TW_CHECK(then_value(g, " RECOMPRESS ", n.recompress));
  TW_CHECK(then_value(g, " TO DISK ", n.to_disk));
  return then_value(g, " TO VOLUME ", n.to_volume);
}

TW_WRITER(AlterSession) {
  // This test runs before anything is written, so a refused statement leaves no partial ALTER
  // SESSION text ahead of the report.
  if (source_text_reported(g))
    return report_unsupported(g,
                              "ALTER SESSION of the source dialect is not supported by the target dialect");
  write_keyword(g, "ALTER SESSION");
  word(g, n.unset ? "UNSET" : "SET");
  write_space(g);
  return write_list(g, n.expressions);
}

TW_WRITER(Use) { return generate_use(g, n); }

TW_WRITER(Directory) {
  // LOCAL brings its own trailing space, so DIRECTORY starts the text directly when the flag is
  // off.
  if (n.local) write_keyword(g, "LOCAL ");
  write_keyword(g, "DIRECTORY");
  write_space(g);
  TW_CHECK(generate_guarded(g, n.this_));
  if (n.row_format) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *n.row_format));
  }
  return {};
}

}  // namespace tarnwick
