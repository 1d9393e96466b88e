// EXECUTE AS, LOCK, LOCKING, MERGEBLOCKRATIO, PARTITION BY TRUNCATE, the
// TRUNCATE function and MATCH ... AGAINST.
#include "expressions/nodes/properties.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/core/quoting.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/statement_functions.h"

namespace tarnwick {

Status generate_execute_as_property(Generator& g, const Rec<Kind::ExecuteAsProperty>& node) {
  write_keyword(g, "EXECUTE AS ");
  return generate_guarded(g, node.this_);
}

Status generate_lock_property(Generator& g, const Rec<Kind::LockProperty>& node) {
  write_keyword(g, "LOCK ");
  return generate_guarded(g, node.this_);
}

Status generate_locking_property(Generator& g, const Rec<Kind::LockingProperty>& node) {
  write_keyword(g, "LOCKING ");
  TW_CHECK(write_sql_fragment(g, node.kind));
  // The order is fixed: this_, for_or_in, lock_type. Each part that is present brings its own
  // leading space, so an absent one leaves no double blank.
  for (const auto* part : {&node.this_, &node.for_or_in, &node.lock_type}) {
    if (!*part) continue;
    write_space(g);
    TW_CHECK(generate_guarded(g, **part));
  }
  if (node.override_) write_keyword(g, " OVERRIDE");
  return {};
}

// The forms are tried in order: no wins over default_, and either one returns before the value is
// looked at. Only the last form writes '=', so a value of 10 with percent set gives
// MERGEBLOCKRATIO=10 PERCENT.
Status generate_merge_block_ratio_property(Generator& g, const Rec<Kind::MergeBlockRatioProperty>& node) {
  if (node.no) {
    write_keyword(g, "NO MERGEBLOCKRATIO");
    return {};
  }
  if (node.default_) {
    write_keyword(g, "DEFAULT MERGEBLOCKRATIO");
    return {};
  }
  write_keyword(g, "MERGEBLOCKRATIO");
  write_char(g, '=');
  if (node.this_) TW_CHECK(generate_guarded(g, *node.this_));
  if (node.percent) write_keyword(g, " PERCENT");
  return {};
}

// The arguments are written in the opposite order to what the field names suggest: expression
// comes first and this_ second.
Status generate_partition_by_truncate(Generator& g, const Rec<Kind::PartitionByTruncate>& node) {
  write_keyword(g, "TRUNCATE");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.expression));
  write(g, ", ");
  TW_CHECK(generate_guarded(g, node.this_));
  write_char(g, ')');
  return {};
}

Status generate_trunc_func(Generator& g, const Rec<Kind::TruncFunc>& node) {
  write_keyword(g, "TRUNCATE");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  // The comma is written only together with decimals, so a call without them keeps a single
  // argument.
  if (node.decimals) {
    write(g, ", ");
    TW_CHECK(generate_guarded(g, *node.decimals));
  }
  write_char(g, ')');
  return {};
}

// The target's match_against_as_text_search flag picks the form. The text-search form repeats
// this_ for each column: columns a and b searched for s give (a @@ s OR b @@ s). The call form
// lists the columns once, as MATCH(a, b) AGAINST(s).
Status generate_match_against(Generator& g, const Rec<Kind::MatchAgainst>& node) {
  if (g.f().match_against_as_text_search) {
    if (node.expressions.empty()) {
      // A search over no columns has no operator form; writing nothing
      // would drop the predicate.
      return report_unsupported(g, "MATCH ... AGAINST without columns has no text-search form");
    }
    const bool several = node.expressions.size() > 1;
    // The parentheses keep the OR chain one operand; without them a following AND would bind to
    // the last column's test alone.
    if (several) write_char(g, '(');
    for (std::size_t i = 0; i < node.expressions.size(); ++i) {
      if (i) write_keyword(g, " OR ");
      TW_CHECK(generate_guarded(g, node.expressions[i]));
      write(g, " @@ ");
      TW_CHECK(generate_guarded(g, node.this_));
    }
    if (several) write_char(g, ')');
    return {};
  }
  write_keyword(g, "MATCH");
  write_char(g, '(');
  TW_CHECK(generate_argument_list(g, node.expressions));
  write_char(g, ')');
  write_keyword(g, " AGAINST");
  write_char(g, '(');
  TW_CHECK(generate_first_argument(g, node.this_));
  // The modifier goes inside AGAINST's parentheses, set off from the search text by a space and
  // not a comma.
  if (node.modifier) {
    write_space(g);
    TW_CHECK(generate_guarded(g, *node.modifier));
  }
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
