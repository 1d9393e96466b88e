// CREATE VIEW, the LOCKING statement in front of a query, and the view
// property nodes (SQL SECURITY, ALGORITHM, REFRESH).
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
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

std::string_view security_word(ast::ViewSecurity s) {
  switch (s) {
    case ast::ViewSecurity::Definer:
      return "DEFINER";
    case ast::ViewSecurity::Invoker:
      return "INVOKER";
    case ast::ViewSecurity::None:
      return "NONE";
  }
  // Reached only for a value outside the enumerators, since each case returns; it also gives the
  // function a result on every path.
  return "DEFINER";
}

// Callers must check that v.security is set, as it is dereferenced here. The style is passed in
// because its place in the statement depends on it too.
void write_security(Generator& g, const ast::CreateView& v, bool sql_style) {
  write_space(g);
  write_keyword(g, sql_style ? "SQL SECURITY" : "SECURITY");
  write_space(g);
  write_keyword(g, security_word(*v.security));
}

Status write_view_columns(Generator& g, const ast::CreateView& v) {
  // A full schema takes precedence over the simple column list: if it is present, v.columns is not
  // looked at.
  if (v.schema) {
    write(g, " (");
    TW_CHECK(write_list(g, v.schema->expressions));
    write_char(g, ')');
    return {};
  }
  // A view without named columns must get no parentheses, as an empty column list is not valid
  // SQL.
  if (v.columns.empty()) return {};
  write(g, " (");
  bool first = true;
  for (const auto& c : v.columns) {
    if (!first) write(g, ", ");
    first = false;
    generate_identifier(g, c.name);
    if (!c.options.empty()) {
      write_space(g);
      TW_CHECK(write_options_clause(g, c.options));
    }
    if (c.comment) {
      write_space(g);
      write_keyword(g, "COMMENT");
      write_space(g);
      write_escaped_string(g, *c.comment);
    }
  }
  write_char(g, ')');
  return {};
}

// Gate for clauses kept as raw text: the text is either written unchanged or left out and
// reported. The argument what only names the clause in the message, so it should read well before
// "held as text".
Status write_clause_text(Generator& g, std::string_view text, std::string_view what) {
  if (is_inert_clause_text(text)) {
    write(g, text);
    return {};
  }
  std::string message(what);
  message += " held as text that could end the statement cannot be written";
  return report_unsupported(g, message);
}

// WITH [CASCADED | LOCAL] CHECK OPTION: the rows written through the view
// must be rows it shows. A target without the clause, or without the level
// named, has it reported; it is written as it stands.
Status write_check_option(Generator& g, std::string_view level) {
  // The level is later written as a keyword, so only the two known words or an empty text may get
  // past this point. The comparison is exact: "local" in lower case is reported.
  if (!level.empty() && level != "CASCADED" && level != "LOCAL") {
    return report_unsupported(g, "A view's check option level held as text other than CASCADED or LOCAL");
  }
  const ViewCheckOption form = g.f().ddl.view_check_option;
  // Plain means the target has the clause but no level. There an empty level passes without a
  // report, while LOCAL is reported as WITH LOCAL CHECK OPTION.
  if (form == ViewCheckOption::None || (form == ViewCheckOption::Plain && !level.empty())) {
    TW_CHECK(report_unsupported(g, concat("WITH ", level.empty() ? "" : concat(level, " "),
                                          "CHECK OPTION is not supported in ", target_display_name(g))));
  }
  write_space(g);
  write_keyword(g, "WITH");
  write_space(g);
  if (!level.empty()) {
    write_keyword(g, level);
    write_space(g);
  }
  write_keyword(g, "CHECK OPTION");
  return {};
}

// OR ALTER and OR REPLACE: the one the target has, which replaces the view
// as the other does; where it has neither, reported, and the view is
// created.
Status write_view_replace(Generator& g, const ast::CreateView& v) {
  if (!v.or_alter && !v.or_replace) return {};
  // AsRead keeps the source's own wording and is resolved from the flags just below, with OR ALTER
  // winning if both are set. After that the form is None, OrAlter or OrReplace, which the last
  // lines rely on.
  ViewReplaceForm form = clauses_as_read(g) ? ViewReplaceForm::AsRead : g.f().ddl.view_replace;
  if (form == ViewReplaceForm::AsRead)
    form = v.or_alter ? ViewReplaceForm::OrAlter : ViewReplaceForm::OrReplace;
  if (form == ViewReplaceForm::None) {
    return note_unsupported(g, concat("CREATE OR REPLACE VIEW is not supported in ", target_display_name(g)));
  }
  write_space(g);
  write_keyword(g, form == ViewReplaceForm::OrAlter ? "OR ALTER" : "OR REPLACE");
  return {};
}

}  // namespace

Status generate_refresh_trigger_property(Generator& g, const ast::RefreshTriggerProperty& r) {
  write_keyword(g, "REFRESH");
  write_space(g);
  TW_CHECK(write_stored_words(g, r.method, "refresh method"));
  // Without a kind the clause ends after the method, for example REFRESH COMPLETE. EVERY and
  // STARTS are only considered once ON and a kind are written.
  if (!r.kind) return {};
  write_space(g);
  write_keyword(g, "ON");
  write_space(g);
  TW_CHECK(write_stored_words(g, *r.kind, "refresh kind"));
  if (r.every) {
    write_space(g);
    write_keyword(g, "EVERY");
    write_space(g);
    TW_CHECK(generate_guarded(g, *r.every));
    // The unit belongs to the interval and is tested inside it, so it cannot appear without EVERY.
    if (r.unit) {
      write_space(g);
      TW_CHECK(write_stored_words(g, *r.unit, "refresh unit"));
    }
  }
  if (r.starts) {
    write_space(g);
    write_keyword(g, "STARTS");
    write_space(g);
    TW_CHECK(generate_guarded(g, *r.starts));
  }
  return {};
}

// The clauses are written strictly in the order the statement needs, each one putting its own
// space in front and none behind. Keep that convention when adding a clause, or spaces will be
// doubled or missing.
Status generate_create_view(Generator& g, const ast::CreateView& v) {
  write_keyword(g, "CREATE");
  TW_CHECK(write_view_replace(g, v));
  if (v.algorithm) {
    write_space(g);
    write_keyword(g, "ALGORITHM");
    write_char(g, '=');
    TW_CHECK(write_stored_words(g, *v.algorithm, "view algorithm"));
  }
  if (v.definer) {
    write_space(g);
    write_keyword(g, "DEFINER");
    write_char(g, '=');
    // The definer is stored as text and written without quoting, so it must first pass
    // is_definer_text. If it does not, only the value is left out; the keyword and equals sign are
    // already in the output.
    if (is_definer_text(*v.definer)) {
      write(g, *v.definer);
    } else {
      TW_CHECK(report_unsupported(g, "DEFINER that is not a user name cannot be written"));
    }
  }
  // SQL SECURITY belongs before VIEW unless the source had it after the name. The test after the
  // column list is the exact opposite, so an ordinary view gets the clause once and not twice.
  if (v.security && v.security_sql_style && !v.security_after_name) write_security(g, v, true);
  if (v.temporary) {
    write_space(g);
    write_keyword(g, "TEMPORARY");
  }
  if (v.materialized) {
    write_space(g);
    write_keyword(g, "MATERIALIZED");
  }
  if (v.secure) {
    write_space(g);
    write_keyword(g, "SECURE");
  }
  write_space(g);
  write_keyword(g, "VIEW");
  if (v.if_not_exists) {
    write_space(g);
    write_keyword(g, "IF NOT EXISTS");
  }
  write_space(g);
  TW_CHECK(write_table_ref_name(g, v.name));
  TW_CHECK(write_on_cluster(g, v.on_cluster));
  if (v.to_table) {
    write_space(g);
    write_keyword(g, "TO");
    write_space(g);
    TW_CHECK(write_table_ref_name(g, *v.to_table));
  }
  // The two kinds of view order their clauses differently: COPY GRANTS follows the columns of an
  // ordinary view but precedes those of a materialized one. KEY is written for materialized views
  // only.
  if (!v.materialized) {
    TW_CHECK(write_view_columns(g, v));
    if (v.security && (!v.security_sql_style || v.security_after_name))
      write_security(g, v, v.security_sql_style);
    if (v.copy_grants) {
      write_space(g);
      write_keyword(g, "COPY GRANTS");
    }
  } else {
    if (v.copy_grants) {
      write_space(g);
      write_keyword(g, "COPY GRANTS");
    }
    TW_CHECK(write_view_columns(g, v));
    if (v.unique_key) {
      write_space(g);
      write_keyword(g, "KEY");
      write(g, " (");
      TW_CHECK(write_list(g, v.unique_key->expressions));
      write_char(g, ')');
    }
  }
  // Where source text has to be reported for this target, the policy is not copied. Otherwise it
  // still passes the check in write_clause_text. Tags below follow the same split.
  if (v.row_access_policy && source_text_reported(g)) {
    write_space(g);
    TW_CHECK(report_unsupported(
        g, "WITH ROW ACCESS POLICY of the source dialect is not supported by the target dialect"));
  } else if (v.row_access_policy) {
    write_space(g);
    write_keyword(g, "WITH");
    write_space(g);
    TW_CHECK(write_clause_text(g, *v.row_access_policy, "row access policy"));
  }
  if (v.comment) {
    write_space(g);
    write_keyword(g, "COMMENT");
    write_char(g, '=');
    write_escaped_string(g, *v.comment);
  }
  if (!v.tags.empty() && source_text_reported(g)) {
    write_space(g);
    TW_CHECK(report_unsupported(g, "TAG of the source dialect is not supported by the target dialect"));
  } else if (!v.tags.empty()) {
    write_space(g);
    write_keyword(g, "TAG");
    write(g, " (");
    bool first = true;
    for (const auto& [key, value] : v.tags) {
      if (!first) write(g, ", ");
      first = false;
      // Tag names are written as names and tag values as string literals: TAG (a='x', b='y').
      write_stored_name(g, key);
      write_char(g, '=');
      write_escaped_string(g, value);
    }
    write_char(g, ')');
  }
  if (!v.options.empty()) {
    write_space(g);
    TW_CHECK(write_options_clause(g, v.options));
  }
  if (v.build) {
    write_space(g);
    write_keyword(g, "BUILD");
    write_space(g);
    TW_CHECK(write_stored_words(g, *v.build, "BUILD mode"));
  }
  if (v.refresh) {
    write_space(g);
    TW_CHECK(generate_refresh_trigger_property(g, *v.refresh));
  }
  // An optional boolean: unset leaves the clause out, while false is written as AUTO REFRESH NO.
  if (v.auto_refresh) {
    write_space(g);
    write_keyword(g, "AUTO REFRESH");
    write_space(g);
    write_keyword(g, *v.auto_refresh ? "YES" : "NO");
  }
  for (const Expression& p : v.table_properties) {
    write_space(g);
    TW_CHECK(generate_guarded(g, p));
  }
  if (v.clickhouse_population) {
    write_space(g);
    TW_CHECK(write_stored_words(g, *v.clickhouse_population, "population word"));
  }
  // A Null query marks a view defined without one, so AS is left out along with it.
  if (!v.query.is(Kind::Null)) {
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    // The locking modifier stands between AS and the query. A target without it gets a report in
    // its place, and the query is still written after it. Both branches end with a space, so none
    // is added before the query.
    if (v.locking_mode && !g.f().ddl.locking_modifier) {
      TW_CHECK(report_unsupported(g, kTeradataLocking));
      write_space(g);
    } else if (v.locking_mode) {
      write_keyword(g, "LOCKING");
      write_space(g);
      TW_CHECK(write_stored_words(g, *v.locking_mode, "locking mode"));
      if (v.locking_access) {
        write_space(g);
        write_keyword(g, "FOR");
        write_space(g);
        TW_CHECK(write_stored_words(g, *v.locking_access, "locking access"));
      }
      write_space(g);
    }
    // The parentheses are recorded on the view, not in the query node, so they have to be put back
    // here.
    if (v.query_parenthesized) {
      write_char(g, '(');
      TW_CHECK(generate_guarded(g, v.query));
      write_char(g, ')');
    } else {
      TW_CHECK(generate_guarded(g, v.query));
    }
  }
  // This and the check option come after the query, as they close the statement.
  if (v.no_schema_binding) {
    write_space(g);
    write_keyword(g, "WITH NO SCHEMA BINDING");
  }
  if (v.check_option) TW_CHECK(write_check_option(g, *v.check_option));
  return {};
}

TW_WRITER(CreateView) { return generate_create_view(g, n); }

TW_WRITER(LockingStatement) {
  // Only the modifier depends on the target. The query behind it is written either way, so a
  // target without LOCKING loses the lock request but not the statement it stood in front of.
  if (g.f().ddl.locking_modifier) {
    TW_CHECK(generate_guarded(g, n.this_));
  } else {
    TW_CHECK(report_unsupported(g, kTeradataLocking));
  }
  write_space(g);
  return generate_guarded(g, n.expression);
}

TW_WRITER(SqlSecurityProperty) {
  write_keyword(g, "SQL SECURITY");
  write_space(g);
  return generate_guarded(g, n.this_);
}

TW_WRITER(AlgorithmProperty) {
  write_keyword(g, "ALGORITHM");
  // The equals sign has no spaces around it, matching how generate_create_view writes its own
  // ALGORITHM clause.
  write_char(g, '=');
  return generate_guarded(g, n.this_);
}

TW_WRITER(RefreshTriggerProperty) { return generate_refresh_trigger_property(g, n); }

}  // namespace tarnwick
