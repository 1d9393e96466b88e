// Alias lists, column positions and the braced wildcard.
#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/writers.h"

namespace tarnwick {

// The name and the column list are each optional, so the result can be "t", "t(a, b)" or just "(a,
// b)". An empty list writes no parentheses.
TW_WRITER(TableAlias) {
  if (n.this_) TW_CHECK(generate_guarded(g, *n.this_));
  if (n.columns.empty()) return {};
  write_char(g, '(');
  TW_CHECK(generate_list(g, n.columns));
  write_char(g, ')');
  return {};
}

TW_WRITER(Aliases) {
  TW_CHECK(generate_guarded(g, n.this_));
  write_space(g);
  write_keyword(g, "AS");
  write(g, " (");
  TW_CHECK(generate_list(g, n.expressions));
  write_char(g, ')');
  return {};
}

// Any position that does not hold the After alternative comes out as FIRST, so an alternative
// added to this node later would silently take that branch.
TW_WRITER(ColumnPosition) {
  if (const auto* after = n.get_if<ast::ColumnPosition::After>()) {
    write_keyword(g, "AFTER");
    write_space(g);
    generate_identifier(g, after->_0);
  } else {
    write_keyword(g, "FIRST");
  }
  return {};
}

TW_WRITER(BracedWildcard) {
  write_char(g, '{');
  // A pattern filter is written here piece by piece, giving for example {* ILIKE 'a%'}. Any other
  // content goes through the general writer between the same braces.
  if (const auto* like = n.get_if<Kind::ILike>()) {
    // A pattern filter: no ESCAPE clause or quantifier has a place here.
    if (like->escape) return unsupported_for_dialect_error(g, "a braced wildcard pattern with ESCAPE");
    TW_CHECK(generate_guarded(g, like->left));
    write_space(g);
    write_keyword(g, "ILIKE");
    write_space(g);
    TW_CHECK(generate_guarded(g, like->right));
  } else {
    TW_CHECK(generate_guarded(g, n));
  }
  write_char(g, '}');
  return {};
}

}  // namespace tarnwick
