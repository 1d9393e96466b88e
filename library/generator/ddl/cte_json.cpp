// A common table expression held as a node of its own, and the IS JSON
// predicate and JSON type-constructor nodes.
#include "expressions/nodes/common/with.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/core/records.h"
#include "generator/ddl/common.h"
#include "generator/ddl/ddl.h"
#include "generator/ddl/writers.h"

namespace tarnwick {

namespace {

// Writes three syntax-tree nodes as SQL text through the Generator, strictly left to right, so the
// order of the calls is the order of the words. The TW_WRITER entries at the end hand each node to
// its helper, and the helpers pass child expressions to generate_guarded, checking the returned
// status before going on. Of the three, only the common table expression consults the target's ddl
// flags, which choose its form and whether column names appear.
Status generate_cte(Generator& g, const ast::Cte& c) {
  if (g.f().ddl.cte_expression_form && !c.alias_first) {
    TW_CHECK(generate_guarded(g, c.this_));
    write_space(g);
    write_keyword(g, "AS");
    write_space(g);
    generate_identifier(g, c.alias);
    return {};
  }
  generate_identifier(g, c.alias);
  if (g.f().ddl.cte_columns && !c.columns.empty()) {
    write_char(g, '(');
    write_names(g, c.columns);
    write_char(g, ')');
  }
  if (!c.key_expressions.empty()) {
    write_space(g);
    write_keyword(g, "USING KEY");
    write(g, " (");
    write_names(g, c.key_expressions);
    write_char(g, ')');
  }
  write_space(g);
  write_keyword(g, "AS");
  write_space(g);
  // Three states: unset writes no hint, true writes MATERIALIZED, and false writes NOT
  // MATERIALIZED, so false must not be treated as unset.
  if (c.materialized) {
    write_keyword(g, *c.materialized ? "MATERIALIZED" : "NOT MATERIALIZED");
    write_space(g);
  }
  write_char(g, '(');
  TW_CHECK(generate_guarded(g, c.this_));
  write_char(g, ')');
  return {};
}

Status generate_is_json(Generator& g, const Rec<Kind::IsJson>& j) {
  TW_CHECK(generate_guarded(g, j.this_));
  write_space(g);
  write_keyword(g, "IS");
  if (j.negated) {
    write_space(g);
    write_keyword(g, "NOT");
  }
  write_space(g);
  write_keyword(g, "JSON");
  if (j.json_type) {
    write_space(g);
    TW_CHECK(write_stored_words(g, *j.json_type, "JSON item type"));
  }
  // Unset writes nothing, which keeps a predicate that is silent about keys distinct from one that
  // says WITHOUT UNIQUE KEYS.
  if (j.unique_keys) {
    write_space(g);
    switch (*j.unique_keys) {
      case ast::JsonUniqueKeys::With:
        write_keyword(g, "WITH UNIQUE KEYS");
        break;
      case ast::JsonUniqueKeys::Without:
        write_keyword(g, "WITHOUT UNIQUE KEYS");
        break;
      case ast::JsonUniqueKeys::Shorthand:
        write_keyword(g, "UNIQUE KEYS");
        break;
    }
  }
  return {};
}

Status generate_json(Generator& g, const Rec<Kind::JSON>& j) {
  write_keyword(g, "JSON");
  if (j.this_) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *j.this_));
  }
  if (j.with_) {
    // The words carry their own leading space because each part is optional: with_ true and unique
    // set, but no this_, gives JSON WITH UNIQUE KEYS. A with_ that is not a Boolean node adds
    // nothing.
    if (const auto* b = j.with_->get_if<Kind::Boolean>()) write_keyword(g, b->value_ ? " WITH" : " WITHOUT");
  }
  if (j.unique) write_keyword(g, " UNIQUE KEYS");
  return {};
}

}  // namespace

TW_WRITER(Cte) { return generate_cte(g, n); }

TW_WRITER(IsJson) { return generate_is_json(g, n); }

TW_WRITER(JSON) { return generate_json(g, n); }

}  // namespace tarnwick
