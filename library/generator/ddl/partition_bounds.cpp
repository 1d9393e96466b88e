/*
 * Writes the bound of a partition as WITH (MODULUS ..., REMAINDER ...), IN (...) or FROM (...) TO
 * (...), chosen by which fields of the node are set. The forms are tried in that order and the
 * first that fits is written. A node that fits none ends in an error before anything is written.
 */
#include "generator/ddl/partition_bounds.h"

#include "expressions/nodes/common/tuple.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/output.h"

namespace tarnwick {

namespace {

// The members of a tuple, or the one value, between the caller's
// parentheses.
Status write_bound_list(Generator& g, const Expression& values) {
  // A tuple is unpacked because the caller has written the parentheses: the values 1 and 2 give
  // "IN (1, 2)", not "IN ((1, 2))".
  if (const auto* tuple = values.get_if<Kind::Tuple>()) {
    for (std::size_t i = 0; i < tuple->expressions.size(); ++i) {
      if (i) write(g, ", ");
      TW_CHECK(generate_guarded(g, tuple->expressions[i]));
    }
    return {};
  }
  return generate_guarded(g, values);
}

}  // namespace

Status generate_partition_bound_spec(Generator& g, const Rec<Kind::PartitionBoundSpec>& bound) {
  // Must be tested before the IN form, which also has `this_` set; the second field alone tells
  // the two apart.
  if (bound.this_ && bound.expression) {
    write_keyword(g, "WITH");
    write(g, " (");
    write_keyword(g, "MODULUS");
    write_space(g);
    TW_CHECK(generate_guarded(g, *bound.this_));
    write(g, ", ");
    write_keyword(g, "REMAINDER");
    write_space(g);
    TW_CHECK(generate_guarded(g, *bound.expression));
    write_char(g, ')');
    return {};
  }
  if (bound.this_) {
    write_keyword(g, "IN");
    write(g, " (");
    TW_CHECK(write_bound_list(g, *bound.this_));
    write_char(g, ')');
    return {};
  }
  if (bound.from_expressions && bound.to_expressions) {
    write_keyword(g, "FROM");
    write(g, " (");
    TW_CHECK(write_bound_list(g, *bound.from_expressions));
    write(g, ") ");
    write_keyword(g, "TO");
    write(g, " (");
    TW_CHECK(write_bound_list(g, *bound.to_expressions));
    write_char(g, ')');
    return {};
  }
  // FOR VALUES needs a whole bound: a range with one end has no SQL form.
  return unsupported_for_dialect_error(g, "a partition bound without both range ends");
}

}  // namespace tarnwick
