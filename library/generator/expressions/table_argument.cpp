#include "generator/expressions/table_argument.h"

#include "expressions/nodes/call_forms.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"

namespace tarnwick {

Status generate_table_argument(Generator& g, const Rec<Kind::TableArgument>& argument) {
  // The prefix is the word the reader saw (TABLE, MODEL); stored text that
  // is no plain word is never written as SQL.
  if (is_plain_word(argument.prefix)) {
    write_keyword(g, argument.prefix);
  } else {
    TW_CHECK(report_unsupported(g, "Table argument prefix that is not a plain word"));
  }
  write_space(g);
  return generate_guarded(g, argument.this_);
}

}  // namespace tarnwick
