// ML, AI, search and table-valued calls with forms of their own:
// ML.PREDICT's MODEL, VECTOR_SEARCH and GAP_FILL (whose options have no
// argument here), SUMMARIZE, SEMANTIC_VIEW, EMITS and PROJECTION.
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/ml_functions.h"
#include "expressions/nodes/properties.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/nodes/system_functions.h"
#include "generator/core/first_argument.h"
#include "generator/core/output.h"
#include "generator/expressions/basic.h"
#include "generator/functions/generic_forms.h"
#include "generator/functions/writers.h"

namespace tarnwick {

// The call is assembled piece by piece because the MODEL keyword stands between the parenthesis
// and the first argument, as in ML.PREDICT(MODEL m, t, s). write_call_arguments supplies just the
// list, so both parentheses are written here.
TW_WRITER(Predict) {
  write_keyword(g, "ML.PREDICT");
  write_char(g, '(');
  write_keyword(g, "MODEL");
  write_space(g);
  TW_CHECK(write_call_arguments(
      g, "ML.PREDICT", {call_arg(n.this_), call_arg(n.expression), call_arg(n.params_struct)}, nullptr));
  write_char(g, ')');
  return {};
}

TW_WRITER(VectorSearch) {
  // The refusal comes before any output, so options are neither dropped silently nor left behind a
  // half-written call.
  if (!n.options.empty()) return unsupported_for_dialect_error(g, "VECTOR_SEARCH options");
  return generate_call(g, "VECTOR_SEARCH",
                       {call_arg(n.this_), call_arg(n.column_to_search), call_arg(n.query_table),
                        call_arg(n.query_column_to_search), call_arg(n.top_k), call_arg(n.distance_type)});
}

TW_WRITER(GapFill) {
  // Either field alone is enough to refuse the call, again before anything is written.
  if (n.origin || n.ignore_nulls)
    return unsupported_for_dialect_error(g, "GAP_FILL with an origin or IGNORE NULLS");
  return generate_call(g, "GAP_FILL",
                       {call_arg(n.this_), call_arg(n.ts_column), call_arg(n.bucket_width),
                        call_arg(n.partitioning_columns), call_arg(n.value_columns)});
}

TW_WRITER(Summarize) {
  // The space after the keyword is written separately, so both spellings share it.
  write_keyword(g, n.table ? "SUMMARIZE TABLE" : "SUMMARIZE");
  write_space(g);
  return generate_guarded(g, n.this_);
}

namespace {

// " KEYWORD a, b": a tuple's elements without parentheses.
Status write_semantic_clause(Generator& g, std::string_view keyword,
                             const std::optional<Expression>& clause) {
  // An absent clause writes nothing, not even its leading space, and still counts as success.
  if (!clause) return {};
  write_space(g);
  write_keyword(g, keyword);
  write_space(g);
  // The elements go straight to the list writer, so METRICS over the tuple (a, b) gives METRICS a,
  // b. A clause that is not a tuple is written as one expression.
  if (const auto* tuple = clause->get_if<Kind::Tuple>()) return generate_list(g, tuple->expressions);
  return generate_guarded(g, *clause);
}

}  // namespace

// Each clause brings its own leading space, so no separators are needed here: a view v with
// metrics a, b and dimension c gives SEMANTIC_VIEW(v METRICS a, b DIMENSIONS c).
TW_WRITER(SemanticView) {
  write(g, "SEMANTIC_VIEW(");
  TW_CHECK(generate_first_argument(g, n.this_));
  // The clause order is fixed by these four calls; the node holds the clauses in separate fields
  // and this writer consults no source order.
  TW_CHECK(write_semantic_clause(g, "METRICS", n.metrics));
  TW_CHECK(write_semantic_clause(g, "DIMENSIONS", n.dimensions));
  TW_CHECK(write_semantic_clause(g, "FACTS", n.facts));
  TW_CHECK(write_semantic_clause(g, "WHERE", n.where_));
  write_char(g, ')');
  return {};
}

TW_WRITER(FunctionEmits) {
  TW_CHECK(generate_guarded(g, n.this_));
  write(g, " EMITS ");
  return generate_guarded(g, n.emits);
}

// The parentheses around the second part belong to this form and are written here, giving
// PROJECTION p (body).
TW_WRITER(ProjectionDef) {
  write(g, "PROJECTION ");
  TW_CHECK(generate_guarded(g, n.this_));
  write(g, " (");
  TW_CHECK(generate_guarded(g, n.expression));
  write_char(g, ')');
  return {};
}

}  // namespace tarnwick
