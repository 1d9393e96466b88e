// The words of one column constraint, written alike whether the tree holds
// the constraint inside a column definition or as a constraint node.
#include "generator/core/output.h"
#include "generator/ddl/ddl.h"

namespace tarnwick {

void write_null_constraint(Generator& g, bool allow_null) {
  write_keyword(g, allow_null ? "NULL" : "NOT NULL");
}

void write_primary_key_constraint(Generator& g) { write_keyword(g, "PRIMARY KEY"); }

void write_unique_constraint(Generator& g, bool nulls_not_distinct) {
  write_keyword(g, "UNIQUE");
  if (nulls_not_distinct) write(g, " NULLS NOT DISTINCT");
}

void write_casespecific_constraint(Generator& g, bool not_casespecific) {
  write_keyword(g, not_casespecific ? "NOT CASESPECIFIC" : "CASESPECIFIC");
}

Status write_default_constraint(Generator& g, const Expression& value) {
  write_keyword(g, "DEFAULT");
  write_space(g);
  return generate_guarded(g, value);
}

Status write_check_constraint(Generator& g, const Expression& condition, bool enforced) {
  write_keyword(g, "CHECK");
  write(g, " (");
  TW_CHECK(generate_guarded(g, condition));
  write_char(g, ')');
  if (enforced) {
    write_space(g);
    write_keyword(g, "ENFORCED");
  }
  return {};
}

Status write_path_constraint(Generator& g, const Expression& path) {
  write_keyword(g, "PATH");
  write_space(g);
  return generate_guarded(g, path);
}

}  // namespace tarnwick
