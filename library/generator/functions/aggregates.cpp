// The aggregate, grouping and pivot forms with records of their own:
// BOOLAND / BOOLOR as infix forms, SUM_IF with its FILTER clause, GROUPING,
// PIVOT's ANY.
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "generator/core/output.h"
#include "generator/expressions/functions.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/writers.h"

namespace tarnwick {

namespace {

// ((a) AND (b)) / ((a) OR (b)).
Status write_logical_pair(Generator& g, const ast::ThisExpressionRecord& n, std::string_view keyword) {
  write(g, "((");
  TW_CHECK(generate_guarded(g, n.this_));
  write(g, ") ");
  write_keyword(g, keyword);
  write(g, " (");
  TW_CHECK(generate_guarded(g, n.expression));
  write(g, "))");
  return {};
}

}  // namespace

TW_WRITER(Booland) { return write_logical_pair(g, n, "AND"); }

TW_WRITER(Boolor) { return write_logical_pair(g, n, "OR"); }

TW_WRITER(SumIf) {
  TW_CHECK(generate_call(g, "SUM_IF", {call_arg(n.this_), call_arg(n.condition)}));
  if (n.filter) TW_CHECK(generate_aggregate_filter(g, *n.filter));
  return {};
}

TW_WRITER(PivotAny) {
  write_keyword(g, "ANY");
  if (!n.this_) return {};
  write_space(g);
  return generate_guarded(g, *n.this_);
}

TW_WRITER(Grouping) {
  const bool many = g.f().grouping_id_for_many && n.expressions.size() >= 2;
  return generate_call(g, many ? "GROUPING_ID" : "GROUPING", {}, n.expressions);
}

}  // namespace tarnwick
