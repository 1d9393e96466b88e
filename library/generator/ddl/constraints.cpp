// Table constraints, their characteristics and referential actions.
#include <optional>
#include <string>

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "text.h"

namespace tarnwick {

namespace {

using TC = ast::TableConstraint;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// Returns a view into the caller's text, which must outlive the result. Text of blanks alone
// becomes empty.
std::string_view trim_blanks(std::string_view s) {
  while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
  return s;
}

// Ends with a space so that the caller can write its keyword directly. An unnamed constraint gets
// neither CONSTRAINT nor the space.
void name_prefix(Generator& g, const std::optional<ast::Identifier>& name) {
  if (!name) return;
  write_keyword(g, "CONSTRAINT");
  write_space(g);
  generate_identifier(g, *name);
  write_space(g);
}

// Three states: unset writes nothing, while true and false each write their own words. An explicit
// NOT DEFERRABLE is therefore kept apart from a constraint that said nothing.
void flag(Generator& g, const std::optional<bool>& v, std::string_view yes, std::string_view no) {
  if (!v) return;
  write_space(g);
  write_keyword(g, *v ? yes : no);
}

// Decides which feature fields and messages apply: primary, unique and foreign keys follow the key
// rules, CHECK and NOT NULL the check rules.
bool is_key(Constrained what) { return what == Constrained::Key || what == Constrained::ForeignKey; }

// Primary and unique keys share one answer, but a target set to ForeignOnly defers foreign keys
// alone.
bool deferred_here(const Generator& g, Constrained what) {
  if (!is_key(what)) return g.f().ddl.deferrable_checks;
  switch (g.f().ddl.deferrable_keys) {
    case DeferrableKeys::All:
      return true;
    case DeferrableKeys::ForeignOnly:
      return what == Constrained::ForeignKey;
    case DeferrableKeys::None:
      return false;
  }
  return true;
}

// A constraint's DEFERRABLE and INITIALLY DEFERRED where the target defers
// it; elsewhere a deferred check is reported and the constraint is checked
// at once.
Status write_deferral(Generator& g, const std::optional<bool>& deferrable,
                      const std::optional<bool>& deferred, Constrained what) {
  // Where deferral exists, both settings are written as they were given, including the negative
  // forms.
  if (deferred_here(g, what)) {
    flag(g, deferrable, "DEFERRABLE", "NOT DEFERRABLE");
    flag(g, deferred, "INITIALLY DEFERRED", "INITIALLY IMMEDIATE");
    return {};
  }
  // NOT DEFERRABLE and INITIALLY IMMEDIATE ask for the immediate check that the target makes
  // anyway, so they are dropped without a note.
  if (!deferrable.value_or(false) && !deferred.value_or(false)) return {};
  // The same wording must be used for both calls of one foreign key, because the test below
  // compares the message with the last one recorded.
  const std::string_view message =
      is_key(what)
          ? "a key's DEFERRABLE or INITIALLY DEFERRED is not supported by the target dialect"
          : "a CHECK or NOT NULL constraint's DEFERRABLE or INITIALLY DEFERRED is not supported by the "
            "target dialect";
  // A foreign key's DEFERRABLE and its INITIALLY DEFERRED are read apart: one note for both.
  if (!g.unsupported_messages.empty() && g.unsupported_messages.back() == message) return {};
  return note_unsupported(g, message);
}

// Unlike `flag`, a false value has no words of its own and writes nothing.
void word(Generator& g, bool v, std::string_view text) {
  if (!v) return;
  write_space(g);
  write_keyword(g, text);
}

// The lead keyword goes out before the stored text is checked, so a report about that text comes
// after the lead, not in place of the whole clause.
Status stored_words_after(Generator& g, std::string_view lead, const std::optional<std::string>& text,
                          std::string_view what) {
  if (!text) return {};
  write_space(g);
  write_keyword(g, lead);
  write_space(g);
  return write_stored_words(g, *text, what);
}

// A key's name read after its word (MySQL's UNIQUE u (a)) stays there
// where the target reads it so; elsewhere it is the CONSTRAINT name.
bool name_after_word(const Generator& g, bool has_constraint_keyword) {
  // With the CONSTRAINT keyword in the source the name stays in front on every target. Without it,
  // UNIQUE u (a) becomes CONSTRAINT u UNIQUE (a) where the target does not read names after the
  // word.
  return !has_constraint_keyword && g.f().ddl.key_name_after_word;
}

// A key's CLUSTERED or NONCLUSTERED, the layout of its index: where the
// target has no such word it changes no row, and is left out with a note.
Status write_clustered(Generator& g, const std::optional<std::string>& clustered) {
  if (!clustered) return {};
  if (!g.f().ddl.clustered_keys) {
    // NONCLUSTERED is what every other target's key index is.
    if (word_equal(*clustered, "NONCLUSTERED")) return {};
    return note_unsupported(g, "a key's CLUSTERED is not supported by the target dialect");
  }
  write_space(g);
  return write_stored_words(g, *clustered, "clustering word");
}

// The name is written at one of two places, chosen once in `after`: in front with CONSTRAINT, or
// after the key words and any clustering word. Then come the columns, INCLUDE and the
// characteristics, with the target's own NOT ENFORCED at the very end.
Status write_primary_key(Generator& g, const TC::PrimaryKey& pk) {
  const bool after = name_after_word(g, pk.has_constraint_keyword);
  if (!after) name_prefix(g, pk.name);
  write_keyword(g, "PRIMARY KEY");
  TW_CHECK(write_clustered(g, pk.modifiers.clustered));
  if (pk.name && after) {
    write_space(g);
    generate_identifier(g, *pk.name);
  }
  write(g, " (");
  bool first = true;
  for (const auto& c : pk.columns) {
    if (!first) write(g, ", ");
    first = false;
    generate_identifier(g, c);
    if (g.f().ddl.timeseries_columns) {
      for (const auto& ts : pk.timeseries_columns) {
        // Time-series columns are held in a list of their own and matched by value, not by
        // position. Name, quoting and trailing comments must all agree, so "a" and a are different
        // columns here. The break keeps a repeated entry from writing the word twice.
        if (ts.name == c.name && ts.quoted == c.quoted && ts.trailing_comments == c.trailing_comments) {
          write_space(g);
          write_keyword(g, "TIMESERIES");
          break;
        }
      }
    }
  }
  write_char(g, ')');
  if (!pk.include_columns.empty()) {
    write_space(g);
    write_keyword(g, "INCLUDE");
    write(g, " (");
    write_names(g, pk.include_columns);
    write_char(g, ')');
  }
  TW_CHECK(generate_constraint_characteristics(g, pk.modifiers));
  // Runs after the characteristics, which write an explicit NOT ENFORCED themselves. This call
  // covers the key that has no such word; see generate_key_not_enforced for how the two avoid
  // writing it twice.
  generate_key_not_enforced(g, pk.modifiers.enforced);
  return {};
}

// Also receives the unique constraint that generate_constraint builds from a unique index, so
// changes here affect both. The name is placed as in write_primary_key, but after NULLS NOT
// DISTINCT.
Status write_unique(Generator& g, const TC::Unique& u) {
  const bool after = name_after_word(g, u.has_constraint_keyword);
  if (!after) name_prefix(g, u.name);
  write_keyword(g, "UNIQUE");
  TW_CHECK(write_clustered(g, u.modifiers.clustered));
  if (u.nulls_not_distinct) write(g, " NULLS NOT DISTINCT");
  if (u.name && after) {
    write_space(g);
    generate_identifier(g, *u.name);
  }
  // The form without parentheses puts a space before each column and uses no commas, so UNIQUE a
  // is written back as it was read.
  if (u.columns_parenthesized) {
    write(g, " (");
    write_names(g, u.columns);
    write_char(g, ')');
  } else {
    for (const auto& c : u.columns) {
      write_space(g);
      generate_identifier(g, c);
    }
  }
  TW_CHECK(generate_constraint_characteristics(g, u.modifiers));
  return {};
}

// The name always stands in front with CONSTRAINT here; the name-after-word rule is not applied to
// foreign keys.
Status write_foreign_key(Generator& g, const TC::ForeignKey& fk) {
  name_prefix(g, fk.name);
  write_keyword(g, "FOREIGN KEY");
  write(g, " (");
  write_names(g, fk.columns);
  write_char(g, ')');
  // With no referenced table there is no ForeignKeyRef to hold actions, so they come from the
  // constraint itself. Both clauses are written, and an unset one becomes NO ACTION.
  if (!fk.references) {
    write_space(g);
    write_keyword(g, "ON DELETE");
    write_space(g);
    generate_referential_action(g, fk.on_delete.value_or(ast::ReferentialAction::NoAction));
    write_space(g);
    write_keyword(g, "ON UPDATE");
    write_space(g);
    generate_referential_action(g, fk.on_update.value_or(ast::ReferentialAction::NoAction));
  } else {
    const ast::ForeignKeyRef& r = *fk.references;
    write_space(g);
    write_keyword(g, "REFERENCES");
    write_space(g);
    TW_CHECK(write_table_ref_name(g, r.table));
    // An empty list means the source named no referenced columns. The parentheses are then left
    // out, since REFERENCES t () would not be valid SQL.
    if (!r.columns.empty()) {
      // The pretty layout gives the referenced columns their own indented lines; the foreign key's
      // own columns above stay on one line in either layout.
      if (g.pretty()) {
        write(g, " (");
        write_newline(g);
        TW_CHECK(write_indented_items(g, r.columns, [&](const ast::Identifier& c) -> Status {
          generate_identifier(g, c);
          return {};
        }));
        write_newline(g);
        write_indent(g);
        write_char(g, ')');
      } else {
        write(g, " (");
        write_names(g, r.columns);
        write_char(g, ')');
      }
    }
    // Deferral can be held in the reference and in the constraint's modifiers. This call writes
    // the reference's part and the next one the modifiers' part, so both calls are needed and
    // their order shows in the output.
    TW_CHECK(generate_reference_actions(g, r));
  }
  TW_CHECK(generate_constraint_characteristics(g, fk.modifiers, Constrained::ForeignKey));
  generate_key_not_enforced(g, fk.modifiers.enforced);
  return {};
}

Status write_index(Generator& g, const TC::Index& ix) {
  // An index over an expression, with its TYPE and GRANULARITY, is a separate form: it returns
  // here and does not look at the kind, columns or modifiers used below.
  if (ix.expression) {
    write_keyword(g, "INDEX");
    if (ix.name) {
      write_space(g);
      generate_identifier(g, *ix.name);
    }
    write_space(g);
    TW_CHECK(generate_guarded(g, *ix.expression));
    if (ix.index_type) {
      write_space(g);
      write_keyword(g, "TYPE");
      write_space(g);
      TW_CHECK(generate_guarded(g, *ix.index_type));
    }
    if (ix.granularity) {
      write_space(g);
      write_keyword(g, "GRANULARITY");
      write_space(g);
      TW_CHECK(generate_guarded(g, *ix.granularity));
    }
    return {};
  }
  // KEY is kept only when the source used it and the target does not ask for INDEX in its place.
  const std::string_view index_word = ix.use_key_keyword && !g.f().ddl.index_for_key ? "KEY" : "INDEX";
  if (ix.kind) {
    // A named UNIQUE keeps its word too: UNIQUE name (a) in a table is read
    // as a unique constraint, not as the index that was read.
    TW_CHECK(write_stored_words(g, *ix.kind, "index kind"));
    // An unnamed UNIQUE gives UNIQUE (a), a named one gives UNIQUE INDEX u (a), and a kind such as
    // FULLTEXT keeps the index word with or without a name.
    if (*ix.kind != "UNIQUE" || ix.name) {
      write_space(g);
      write_keyword(g, index_word);
    }
  } else {
    write_keyword(g, index_word);
  }
  if (ix.name) {
    write_space(g);
    generate_identifier(g, *ix.name);
  }
  // One flag tells on which side of the column list USING stood. This test and the one after the
  // list are opposites, so the method is written once.
  if (ix.modifiers.using_ && ix.modifiers.using_before_columns) {
    TW_CHECK(stored_words_after(g, "USING", ix.modifiers.using_, "index method"));
  }
  write(g, " (");
  // Key parts carry prefix lengths, sort order and expressions that plain column names cannot
  // hold, so they take precedence over `columns`.
  if (!ix.key_parts.empty()) {
    TW_CHECK(generate_index_key_parts(g, ix.key_parts));
  } else {
    write_names(g, ix.columns);
  }
  write_char(g, ')');
  if (ix.modifiers.using_ && !ix.modifiers.using_before_columns) {
    TW_CHECK(stored_words_after(g, "USING", ix.modifiers.using_, "index method"));
  }
  TW_CHECK(generate_index_constraint_characteristics(g, ix.modifiers));
  return {};
}

// The clauses follow a fixed order: method, elements, INCLUDE, WITH, tablespace, WHERE, then the
// shared characteristics. The stored parts are checked by kind: elements as inert text, the method
// and parameter names as plain words.
Status write_exclude(Generator& g, const TC::Exclude& ex) {
  name_prefix(g, ex.name);
  write_keyword(g, "EXCLUDE");
  if (ex.using_) {
    write_space(g);
    write_keyword(g, "USING");
    write_space(g);
    TW_CHECK(write_stored_words(g, *ex.using_, "index method"));
    write_char(g, '(');
  } else {
    write(g, " (");
  }
  // The elements are held as source text; they are written only when
  // they cannot end the constraint early.
  bool first = true;
  for (const auto& el : ex.elements) {
    if (!first) write(g, ", ");
    first = false;
    // The operator is held to a stricter rule than the expression: no quotes, parentheses, spaces,
    // semicolons or comment markers. && and = pass, while the expression may hold balanced
    // parentheses and complete literals.
    if (!is_inert_clause_text(el.expression) || el.operator_.find_first_of(";'\"`() ") != std::string::npos ||
        el.operator_.find("--") != std::string::npos || el.operator_.find("/*") != std::string::npos) {
      TW_CHECK(report_unsupported(g, "EXCLUDE element held as text that is not plain SQL"));
      continue;
    }
    write(g, el.expression);
    write_space(g);
    write_keyword(g, "WITH");
    write_space(g);
    TW_CHECK(write_sql_fragment(g, el.operator_));
  }
  write_char(g, ')');
  if (!ex.include_columns.empty()) {
    write_space(g);
    write_keyword(g, "INCLUDE");
    write(g, " (");
    write_names(g, ex.include_columns);
    write_char(g, ')');
  }
  if (!ex.with_params.empty()) {
    write_space(g);
    write_keyword(g, "WITH");
    write(g, " (");
    bool first_param = true;
    for (const auto& [key, value] : ex.with_params) {
      if (!first_param) write(g, ", ");
      first_param = false;
      TW_CHECK(write_stored_words(g, key, "storage parameter name"));
      write_char(g, '=');
      // The key must be plain words, but the value may take several forms, so write_stored_value
      // decides: 70 stays bare, and text of no known form becomes a string literal.
      write_stored_value(g, value);
    }
    write_char(g, ')');
  }
  if (ex.using_index_tablespace) {
    write_space(g);
    write_keyword(g, "USING INDEX TABLESPACE");
    write_space(g);
    write_stored_name(g, *ex.using_index_tablespace);
  }
  if (ex.where_clause) {
    write_space(g);
    write_keyword(g, "WHERE");
    // The parentheses come from here and not from the condition, so they are present whatever
    // expression is stored.
    write(g, " (");
    TW_CHECK(generate_guarded(g, *ex.where_clause));
    write_char(g, ')');
  }
  TW_CHECK(generate_constraint_characteristics(g, ex.modifiers));
  return {};
}

}  // namespace

// True when a unique index must be written as a unique constraint because the target does not read
// a name after the key word. Expression indexes and indexes with key parts are left out, since a
// unique constraint holds column names only and would lose the rest.
bool unique_index_as_constraint(const Generator& g, const ast::TableConstraint& c) {
  const auto* ix = c.get_if<TC::Index>();
  return ix && !g.f().ddl.key_name_after_word && !ix->expression && ix->key_parts.empty() && ix->kind &&
         word_equal(*ix->kind, "UNIQUE");
}

// Writes the action words alone; the ON DELETE or ON UPDATE in front and the space between them
// are the caller's.
void generate_referential_action(Generator& g, ast::ReferentialAction action) {
  switch (action) {
    case ast::ReferentialAction::Cascade:
      write_keyword(g, "CASCADE");
      return;
    case ast::ReferentialAction::SetNull:
      write_keyword(g, "SET NULL");
      return;
    case ast::ReferentialAction::SetDefault:
      write_keyword(g, "SET DEFAULT");
      return;
    case ast::ReferentialAction::Restrict:
      write_keyword(g, "RESTRICT");
      return;
    case ast::ReferentialAction::NoAction:
      write_keyword(g, "NO ACTION");
      return;
  }
}

// Writes MATCH, the two actions and the deferral of a reference, keeping the order of the source
// as recorded in two flags. Refused actions are remembered while the rest is written and reported
// once at the end.
Status generate_reference_actions(Generator& g, const ast::ForeignKeyRef& r) {
  bool refused_action = false;
  auto match = [&] {
    if (!r.match_type) return;
    write_space(g);
    write_keyword(g, "MATCH");
    write_space(g);
    switch (*r.match_type) {
      case ast::ForeignKeyMatch::Full:
        write_keyword(g, "FULL");
        break;
      case ast::ForeignKeyMatch::Partial:
        write_keyword(g, "PARTIAL");
        break;
      case ast::ForeignKeyMatch::Simple:
        write_keyword(g, "SIMPLE");
        break;
    }
  };
  // A target that does not enforce its keys has no moment at which an action could run, so it
  // refuses actions whatever its referential_actions field says.
  const bool actions_refused = g.f().ddl.keys_not_enforced || !g.f().ddl.referential_actions;
  auto action = [&](std::string_view lead, const std::optional<ast::ReferentialAction>& a) {
    if (!a) return;
    if (actions_refused) {
      // NO ACTION is the SQL default, so leaving it out loses nothing. With ON DELETE CASCADE and
      // ON UPDATE NO ACTION, only the CASCADE sets the flag.
      if (*a != ast::ReferentialAction::NoAction) refused_action = true;
      return;
    }
    write_space(g);
    write_keyword(g, lead);
    write_space(g);
    generate_referential_action(g, *a);
  };
  // MATCH is written by this call or by the one after the actions, never by both, because the two
  // tests are opposites.
  if (!r.match_after_actions) match();
  if (r.on_update_first) {
    action("ON UPDATE", r.on_update);
    action("ON DELETE", r.on_delete);
  } else {
    action("ON DELETE", r.on_delete);
    action("ON UPDATE", r.on_update);
  }
  if (r.match_after_actions) match();
  TW_CHECK(write_deferral(g, r.deferrable, r.initially_deferred, Constrained::ForeignKey));
  // One report covers both actions: ON DELETE CASCADE together with ON UPDATE SET NULL gives a
  // single message.
  if (refused_action) {
    write_space(g);
    return report_unsupported(
        g, "a foreign key's ON DELETE or ON UPDATE action is not supported by the target dialect");
  }
  return {};
}

// Adds the words that a target with unenforced keys wants on each key. An unset value is not equal
// to false, so a key that said nothing gets them. A key that said NOT ENFORCED is skipped, because
// write_key_enforcement has already dealt with it.
void generate_key_not_enforced(Generator& g, const std::optional<bool>& enforced) {
  // An ENFORCED key has been reported (no key is checked there) and is
  // written as every other key is.
  if (!g.f().ddl.keys_not_enforced || enforced == false) return;
  write_space(g);
  write_keyword(g, "NOT ENFORCED");
}

namespace {

// A key's ENFORCED or NOT ENFORCED where the target reads the word. Where
// not, the word is left out when the target's keys are so anyway, and
// reported when they are not.
Status write_key_enforcement(Generator& g, bool enforced) {
  // The outcome depends on the word and on the target's form. With Checked, ENFORCED is dropped
  // silently and NOT ENFORCED is noted. With NotEnforced, NOT ENFORCED is written and ENFORCED is
  // noted. With Either, both are written.
  const KeyEnforcement form = g.f().ddl.key_enforcement;
  if (form == KeyEnforcement::Either || (form == KeyEnforcement::NotEnforced && !enforced)) {
    write_space(g);
    write_keyword(g, enforced ? "ENFORCED" : "NOT ENFORCED");
    return {};
  }
  // The word says what the target does with every key anyway.
  if (enforced == (form == KeyEnforcement::Checked)) return {};
  return note_unsupported(g, enforced ? "a key's ENFORCED is not supported by the target dialect"
                                      : "a key's NOT ENFORCED is not supported by the target dialect");
}

// A constraint's ENFORCED or NOT ENFORCED where the target takes it;
// elsewhere a check the source does not enforce would be enforced:
// reported. No target reads the words after NOT NULL.
Status write_enforcement(Generator& g, const std::optional<bool>& enforced, Constrained what) {
  // An unset value ends here, so what follows deals with an explicit word. Keys branch off first
  // because their targets differ in more ways than those of checks.
  if (!enforced) return {};
  if (is_key(what)) return write_key_enforcement(g, *enforced);
  if (what == Constrained::Check && g.f().ddl.check_enforcement) {
    flag(g, enforced, "ENFORCED", "NOT ENFORCED");
    return {};
  }
  // ENFORCED asks for what a check does by default, so it can be left out without a note.
  if (*enforced) return {};
  return note_unsupported(
      g, what == Constrained::Check
             ? "a CHECK constraint's NOT ENFORCED is not supported by the target dialect"
             : "a NOT NULL constraint's NOT ENFORCED is not supported by the target dialect");
}

// ON CONFLICT and its resolution where the target takes it. Elsewhere ABORT
// is what a failed constraint does anyway; another resolution (which
// replaces, skips or rolls back) is reported.
Status write_conflict_resolution(Generator& g, const std::optional<std::string>& resolution) {
  // The resolution is stored as text. Where it is written it must be plain words, and where it is
  // not, ABORT alone passes without a note.
  if (!resolution) return {};
  if (!g.f().ddl.conflict_resolutions) {
    if (word_equal(*resolution, "ABORT")) return {};
    return note_unsupported(g,
                            "a constraint's ON CONFLICT resolution is not supported by the target dialect");
  }
  write_space(g);
  write_keyword(g, "ON CONFLICT");
  write_space(g);
  return write_stored_words(g, *resolution, "conflict resolution");
}

// What a constraint's and an index constraint's characteristics share:
// enforcement, deferral, RELY, NOT VALID and the conflict resolution.
Status write_enforcement_and_conflict(Generator& g, const ast::ConstraintModifiers& m, Constrained what) {
  // The order of these calls is the order of the words in the output. Enforcement and deferral may
  // be noted or dropped by the target's features, while RELY, NORELY and NOT VALID are written
  // whenever they are set.
  TW_CHECK(write_enforcement(g, m.enforced, what));
  TW_CHECK(write_deferral(g, m.deferrable, m.initially_deferred, what));
  word(g, m.norely, "NORELY");
  word(g, m.rely, "RELY");
  word(g, m.not_valid, "NOT VALID");
  return write_conflict_resolution(g, m.on_conflict);
}

}  // namespace

// Writes what follows the body of a key, check or exclusion constraint: index method, tablespace,
// the shared enforcement words, WITH options, then the filegroup. `what` selects the enforcement
// and deferral rules, so a caller must pass the kind it is really writing.
Status generate_constraint_characteristics(Generator& g, const ast::ConstraintModifiers& m,
                                           Constrained what) {
  // The index method of a key uses the same feature as a name after the key word. Where that is
  // off, the method is noted and the constraint is still written without it.
  if (m.using_ && !g.f().ddl.key_name_after_word) {
    TW_CHECK(note_unsupported(g, "the index method of a key is not supported by the target dialect"));
  } else if (m.using_) {
    write_space(g);
    write_keyword(g, "USING");
    write_space(g);
    TW_CHECK(write_stored_words(g, *m.using_, "index method"));
  }
  // The storage place of the key's index (before DEFERRABLE) changes no row: left out where
  // the target has none.
  if (m.using_index_tablespace && g.f().ddl.tablespace_clause) {
    write_space(g);
    write_keyword(g, "USING INDEX TABLESPACE");
    write_space(g);
    write_stored_name(g, *m.using_index_tablespace);
  }
  TW_CHECK(write_enforcement_and_conflict(g, m, what));
  if (!m.with_options.empty()) {
    write_space(g);
    write_keyword(g, "WITH");
    write(g, " (");
    bool first = true;
    for (const auto& [key, value] : m.with_options) {
      if (!first) write(g, ", ");
      first = false;
      TW_CHECK(write_stored_words(g, key, "index option name"));
      write_char(g, '=');
      // Option values go through write_stored_value, so a plain word or number stays bare and
      // quoted text is quoted again for the target.
      write_stored_value(g, value);
    }
    write_char(g, ')');
  }
  if (m.on_filegroup) {
    write_space(g);
    write_keyword(g, "ON");
    write_space(g);
    generate_identifier(g, *m.on_filegroup);
  }
  return {};
}

// The ending of an index inside a table, with the index treated as a key for enforcement and
// deferral. USING is not written here, because write_index has already placed it before or after
// the columns.
Status generate_index_constraint_characteristics(Generator& g, const ast::ConstraintModifiers& m) {
  TW_CHECK(write_enforcement_and_conflict(g, m, Constrained::Key));
  if (m.comment) {
    write_space(g);
    write_keyword(g, "COMMENT");
    write_space(g);
    // The comment is free text, so it is escaped as a string literal; the parser below is a name
    // and goes through name quoting instead.
    write_escaped_string(g, *m.comment);
  }
  flag(g, m.visible, "VISIBLE", "INVISIBLE");
  if (m.engine_attribute) {
    write_space(g);
    write_keyword(g, "ENGINE_ATTRIBUTE");
    write(g, " = ");
    write_escaped_string(g, *m.engine_attribute);
  }
  if (m.with_parser) {
    write_space(g);
    write_keyword(g, "WITH PARSER");
    write_space(g);
    write_stored_name(g, *m.with_parser);
  }
  return {};
}

// Writes the parts without the surrounding parentheses, which are the caller's. Each part is the
// expression, then prefix length, operator class, direction and NULLS order. `nulls_order` tells
// whether the target takes that last item.
Status generate_index_key_parts(Generator& g, std::span<const ast::IndexKeyPart> parts, bool nulls_order) {
  bool first = true;
  for (const auto& p : parts) {
    if (!first) write(g, ", ");
    first = false;
    // Some targets want an expression in parentheses of its own, so lower(a) becomes (lower(a)).
    // Plain columns stay bare and a Paren is not wrapped twice. A part with a prefix length is not
    // wrapped either, because its own (n) follows the column.
    const bool own_parentheses = g.f().ddl.index_expressions_parenthesized && !p.prefix_length &&
                                 !p.expression.is(Kind::Column) && !p.expression.is(Kind::Identifier) &&
                                 !p.expression.is(Kind::Paren);
    if (own_parentheses) write_char(g, '(');
    TW_CHECK(generate_guarded(g, p.expression));
    if (own_parentheses) write_char(g, ')');
    if (p.prefix_length) {
      write_char(g, '(');
      TW_CHECK(write_stored_words(g, *p.prefix_length, "index prefix length"));
      write_char(g, ')');
    }
    if (p.opclass) {
      write_space(g);
      write_stored_name(g, *p.opclass);
    }
    // DESC is tested first, so it wins if both flags are set. With neither set no direction is
    // written and the target's default applies.
    if (p.desc) {
      write_space(g);
      write_keyword(g, "DESC");
    } else if (p.asc) {
      write_space(g);
      write_keyword(g, "ASC");
    }
    // nulls_first is an optional: its presence says that an order was given, and its value chooses
    // FIRST or LAST. An explicit NULLS LAST is therefore noted here too.
    if (p.nulls_first && !nulls_order) {
      TW_CHECK(note_unsupported(
          g, concat(kNullsOrderOfIndexKey, " is not supported in ", target_display_name(g))));
    } else if (p.nulls_first) {
      write_space(g);
      write_keyword(g, "NULLS");
      write_space(g);
      write_keyword(g, *p.nulls_first ? "FIRST" : "LAST");
    }
  }
  return {};
}

// Returns the words that name a constraint the target does not read, or an empty view when there
// is nothing to report. The views point at string literals and stay valid. `added` chooses between
// two feature fields for CHECK alone; the other kinds answer the same either way.
std::string_view unread_constraint(const Generator& g, const ast::TableConstraint& c, bool added) {
  const DdlFeatures::ConstraintsRead& read = g.f().ddl.constraints_read;
  if (c.is<TC::PrimaryKey>() && !read.primary_key) return "PRIMARY KEY";
  if (c.is<TC::Unique>() && !read.unique) return "UNIQUE";
  if (c.is<TC::ForeignKey>() && !read.foreign_key) return "FOREIGN KEY";
  if (c.is<TC::Check>() && !(added ? read.check_added : read.check)) return "CHECK";
  // MySQL's UNIQUE [INDEX] (b) is a unique key too.
  if (const auto* ix = c.get_if<TC::Index>();
      ix && ix->kind && word_equal(*ix->kind, "UNIQUE") && !read.unique)
    return "UNIQUE";
  return {};
}

// Tries the constraint kinds in turn and returns from the one that matches. An unread kind is
// reported first and, if reporting does not fail, still written in full after a space.
Status generate_constraint(Generator& g, const ast::TableConstraint& c, bool added) {
  const std::string_view unread = unread_constraint(g, c, added);
  if (!unread.empty()) {
    TW_CHECK(
        report_unsupported(g, std::string(unread) + " constraint is not supported by the target dialect"));
    write_space(g);
  }
  if (const auto* pk = c.get_if<TC::PrimaryKey>()) return write_primary_key(g, *pk);
  if (const auto* u = c.get_if<TC::Unique>()) return write_unique(g, *u);
  if (const auto* fk = c.get_if<TC::ForeignKey>()) return write_foreign_key(g, *fk);
  if (const auto* ck = c.get_if<TC::Check>()) {
    name_prefix(g, ck->name);
    write_keyword(g, "CHECK");
    write(g, " (");
    TW_CHECK(generate_guarded(g, ck->expression));
    write_char(g, ')');
    // Passing Check makes NOT ENFORCED and deferral follow the target's rules for checks and use
    // the messages about CHECK.
    TW_CHECK(generate_constraint_characteristics(g, ck->modifiers, Constrained::Check));
    return {};
  }
  // ASSUME has the shape of CHECK but takes no characteristics, so nothing follows the closing
  // parenthesis.
  if (const auto* a = c.get_if<TC::Assume>()) {
    name_prefix(g, a->name);
    write_keyword(g, "ASSUME");
    write(g, " (");
    TW_CHECK(generate_guarded(g, a->expression));
    write_char(g, ')');
    return {};
  }
  // A default written as a table constraint names its column after the value, as in CONSTRAINT d
  // DEFAULT 0 FOR c, so the column must come last.
  if (const auto* d = c.get_if<TC::Default>()) {
    name_prefix(g, d->name);
    write_keyword(g, "DEFAULT");
    write_space(g);
    TW_CHECK(generate_guarded(g, d->expression));
    write_space(g);
    write_keyword(g, "FOR");
    write_space(g);
    generate_identifier(g, d->column);
    return {};
  }
  if (const auto* ix = c.get_if<TC::Index>()) {
    // UNIQUE INDEX u (a) becomes CONSTRAINT u UNIQUE (a) here. The name goes in front because this
    // branch is reached only when the target lacks key_name_after_word.
    if (unique_index_as_constraint(g, c)) {
      TC::Unique u;
      u.name = ix->name;
      u.columns = ix->columns;
      // Must be set, or write_unique would write the columns without parentheses or commas.
      u.columns_parenthesized = true;
      // The modifiers move along with the index, so an index method in them is noted by the
      // constraint path and not written.
      u.modifiers = ix->modifiers;
      return write_unique(g, u);
    }
    return write_index(g, *ix);
  }
  if (const auto* p = c.get_if<TC::Projection>()) {
    write_keyword(g, "PROJECTION");
    write_space(g);
    generate_identifier(g, p->name);
    // Raw text whose body begins with INDEX is an index projection: it follows the name without
    // parentheses where the target has that form. Other bodies, and all bodies on other targets,
    // are put in parentheses as an expression.
    if (const auto* raw = p->expression.get_if<Kind::Raw>(); raw && g.f().ddl.projection_index_body) {
      const std::string_view body = trim_blanks(raw->sql);
      // Blanks are trimmed first so that a leading newline cannot hide the word. The space in
      // "INDEX " is part of the test: INDEX a matches in any letter case, INDEXED a does not.
      if (body.size() >= 6 && ascii_upper(body.substr(0, 6)) == "INDEX ") {
        write_space(g);
        write(g, body);
        return {};
      }
    }
    write(g, " (");
    TW_CHECK(generate_guarded(g, p->expression));
    write_char(g, ')');
    return {};
  }
  if (const auto* l = c.get_if<TC::Like>()) {
    write_keyword(g, "LIKE");
    write_space(g);
    TW_CHECK(write_table_ref_name(g, l->source));
    // Options keep their stored order, and each one repeats its own INCLUDING or EXCLUDING.
    for (const auto& [kind, property] : l->options) {
      write_space(g);
      write_keyword(g, kind == ast::LikeOption::Including ? "INCLUDING" : "EXCLUDING");
      write_space(g);
      TW_CHECK(write_stored_words(g, property, "LIKE option"));
    }
    return {};
  }
  if (const auto* p = c.get_if<TC::PeriodForSystemTime>()) {
    write_keyword(g, "PERIOD FOR SYSTEM_TIME");
    write(g, " (");
    generate_identifier(g, p->start_col);
    write(g, ", ");
    generate_identifier(g, p->end_col);
    write_char(g, ')');
    return {};
  }
  if (const auto* ex = c.get_if<TC::Exclude>()) return write_exclude(g, *ex);
  if (const auto* t = c.get_if<TC::Tags>()) {
    write_keyword(g, "TAG");
    write(g, " (");
    TW_CHECK(write_list(g, t->_0.expressions));
    write_char(g, ')');
    return {};
  }
  // Handles the deferral words when they stand as an entry of their own, with no constraint in
  // front. No feature is consulted, so they are written for every target.
  if (const auto* d = c.get_if<TC::InitiallyDeferred>()) {
    write_keyword(g, "INITIALLY");
    write_space(g);
    write_keyword(g, d->deferred ? "DEFERRED" : "IMMEDIATE");
    return {};
  }
  // A kind that matches no branch writes nothing and counts as success, so a new constraint kind
  // needs a branch above or it vanishes from the output without a report.
  return {};
}

}  // namespace tarnwick
