/*
 * Writes one INSERT ALL or INSERT FIRST statement: the leading comments, the INSERT words, the
 * branches and then the source query. Each branch passes through generate_guarded; for a
 * conditional one, generate_conditional_insert puts WHEN or ELSE before the target. INSERT is
 * written once for the whole statement, so an Insert node inside a conditional branch adds only
 * its INTO part. Pretty mode gives each branch its own line, and otherwise single spaces separate
 * them.
 */
#include "generator/statements/multitable_insert.h"

#include "expressions/nodes/dml.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/queries/queries.h"

namespace tarnwick {

namespace {

void line_or_space(Generator& g) {
  if (g.pretty()) {
    write_newline(g);
    write_indent(g);
  } else {
    write_space(g);
  }
}

// INTO table [(columns)] [VALUES (row)] of one branch.
Status write_branch_target(Generator& g, const Rec<Kind::Insert>& insert) {
  write_keyword(g, "INTO");
  write_space(g);
  TW_CHECK(generate_table(g, insert.table));
  if (!insert.columns.empty()) {
    write(g, " (");
    for (std::size_t i = 0; i < insert.columns.size(); ++i) {
      if (i) write(g, ", ");
      generate_identifier(g, insert.columns[i]);
    }
    write_char(g, ')');
  }
  for (const auto& row : insert.values) {
    write_space(g);
    write_keyword(g, "VALUES");
    write(g, " (");
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(generate_guarded(g, row[i]));
    }
    write_char(g, ')');
  }
  return {};
}

}  // namespace

Status generate_multitable_inserts(Generator& g, const Rec<Kind::MultitableInserts>& m) {
  for (const std::string& comment : m.leading_comments) {
    write_comment(g, comment);
    line_or_space(g);
  }
  write_keyword(g, "INSERT");
  if (m.overwrite) {
    write_space(g);
    write_keyword(g, "OVERWRITE");
  }
  write_space(g);
  // ALL or FIRST as the reader kept it; any other text becomes no SQL.
  if (is_plain_word(m.kind)) {
    write(g, m.kind);
  } else {
    TW_CHECK(report_unsupported(g, "Multi-table INSERT kind that is not a plain word"));
  }
  // Branches sit one level deeper than INSERT and the source query. The old level is put back both
  // on a failed branch and after the last one, since the generator's indent outlives this call.
  const std::size_t saved = g.indent_level;
  if (g.pretty()) ++g.indent_level;
  for (const Expression& branch : m.expressions) {
    line_or_space(g);
    Status s = generate_guarded(g, branch);
    if (!s) {
      g.indent_level = saved;
      return s;
    }
  }
  g.indent_level = saved;
  if (m.source) {
    line_or_space(g);
    TW_CHECK(generate_guarded(g, *m.source));
  }
  return {};
}

Status generate_conditional_insert(Generator& g, const Rec<Kind::ConditionalInsert>& branch) {
  if (branch.expression) {
    write_keyword(g, "WHEN");
    write_space(g);
    TW_CHECK(generate_guarded(g, *branch.expression));
    write_space(g);
    write_keyword(g, "THEN");
    write_space(g);
  }
  if (branch.else_) {
    write_keyword(g, "ELSE");
    write_space(g);
  }
  // An Insert node takes the short form, because a second INSERT word here would break the
  // statement; any other node is written as an expression.
  if (const auto* insert = branch.this_.get_if<Kind::Insert>()) return write_branch_target(g, *insert);
  return generate_guarded(g, branch.this_);
}

}  // namespace tarnwick
