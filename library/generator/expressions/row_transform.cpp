#include "generator/expressions/row_transform.h"

#include <optional>
#include <string_view>

#include "expressions/nodes/properties.h"
#include "generator/core/output.h"

namespace tarnwick {

namespace {

// A space, the keyword when there is one, and the clause's child.
Status write_clause(Generator& g, std::string_view keyword, const std::optional<Expression>& child) {
  if (!child) return {};
  write_space(g);
  if (!keyword.empty()) {
    write_keyword(g, keyword);
    write_space(g);
  }
  return generate_guarded(g, *child);
}

}  // namespace

// The clauses come in this fixed order, whatever order the source gave.
Status generate_query_transform(Generator& g, const Rec<Kind::QueryTransform>& transform) {
  write_keyword(g, "TRANSFORM");
  write_char(g, '(');
  for (std::size_t i = 0; i < transform.expressions.size(); ++i) {
    if (i) write(g, ", ");
    TW_CHECK(generate_guarded(g, transform.expressions[i]));
  }
  write_char(g, ')');
  TW_CHECK(write_clause(g, "", transform.row_format_before));
  TW_CHECK(write_clause(g, "RECORDWRITER", transform.record_writer));
  TW_CHECK(write_clause(g, "USING", transform.command_script));
  TW_CHECK(write_clause(g, "AS", transform.schema));
  TW_CHECK(write_clause(g, "", transform.row_format_after));
  return write_clause(g, "RECORDREADER", transform.record_reader);
}

}  // namespace tarnwick
