/*
 * Decides whether optional DDL clauses are written, or noted as unsupported and left out. Both
 * writers consult the target's feature flag first and let clauses_as_read override it, so a clause
 * stays when no source dialect is set or the generator reads its own dialect.
 */
#include "generator/ddl/guards.h"

#include "generator/core/features.h"
#include "generator/core/generator.h"
#include "generator/core/output.h"
#include "text.h"

namespace tarnwick {

bool clauses_as_read(const Generator& g) { return !g.source_dialect() || g.reads_own_dialect(); }

Status write_if_not_exists(Generator& g, bool on, std::string_view object) {
  if (!on) return {};
  if (!g.f().ddl.create_if_not_exists && !clauses_as_read(g)) {
    return note_unsupported(
        g, concat("IF NOT EXISTS on CREATE ", object, " is not supported in ", target_display_name(g)));
  }
  write_space(g);
  write_keyword(g, "IF NOT EXISTS");
  return {};
}

Status write_drop_dependants(Generator& g, bool cascade, bool restrict_, std::string_view object) {
  if (!g.f().ddl.drop_cascade && !clauses_as_read(g)) {
    // Only a requested CASCADE is worth a note; a RESTRICT is left out here silently.
    if (!cascade) return {};
    return note_unsupported(
        g, concat("CASCADE on DROP ", object, " is not supported in ", target_display_name(g)));
  }
  if (cascade) {
    write_space(g);
    write_keyword(g, "CASCADE");
  }
  if (restrict_) {
    write_space(g);
    write_keyword(g, "RESTRICT");
  }
  return {};
}

}  // namespace tarnwick
