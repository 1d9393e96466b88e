// Writing T-SQL, Fabric or Oracle (whose SQL has no boolean values) from
// another dialect: predicates standing as values become CASE expressions
// cast to BOOLEAN, boolean literals there casts, and values standing as
// conditions become predicates, in every query of the statement. The predicates its NULL-keeping CASE repeats
// count against the call's AST-node budget (the default one when the call sets none).
#include <cstdint>
#include <optional>

#include "guard.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/rewrite_tsql_queries/boolean_positions.h"
#include "transforms/statement_context.h"
#include "transforms/untouched.h"
#include "tree/budget.h"
#include "tree/kind_set.h"
#include "tree/truth_places.h"

namespace tarnwick {

namespace {

Result<Expression> statement_row(Expression statement, const StatementContext& c) {
  const std::optional<std::uint64_t> budget = c.options.limits.max_ast_nodes
                                                  ? c.options.limits.max_ast_nodes
                                                  : ComplexityGuardOptions{}.max_ast_nodes;
  // Only queries, casts, aggregates, operators or calls of values, rows and
  // connectives hold positions below a statement: where the facts show none of them below
  // the root, the root's own positions are all there is to read.
  static constexpr KindSet kPositionKinds =
      kValueOperandKinds | kNumberAggregateKinds |
      KindSet{Kind::Cast,   Kind::TryCast,   Kind::SafeCast,    Kind::Count, Kind::AggregateFunction,
              Kind::Tuple,  Kind::And,       Kind::Or,          Kind::Not,   Kind::JoinedTable,
              Kind::Concat, Kind::StringAgg, Kind::GroupConcat, Kind::IsNull};
  const bool root_only = c.facts && c.facts->known && !c.facts->kinds_below.has(Kind::Select) &&
                         !c.facts->kinds.intersects(kPositionKinds);
  bool edited = true;
  TW_TRY(Expression out, rewrite_booleans_in_query(std::move(statement), budget.value_or(UINT64_MAX), &edited,
                                                   root_only, c.read.settings->truth_text_is_number,
                                                   c.read.settings->concat_call_truth_is_letter));
  if (!edited) return untouched(std::move(out));
  return out;
}

}  // namespace

TW_PASS_ROW(write_truth_values_as_numbers){
    .name = "write_truth_values_as_numbers",
    .stage = Stage::WriteSide,
    .after = {{"cast_computed_columns_to_their_type",
               "a predicate under a computed column's cast is made a value with the others"},
              {"convert_unnest_position_base",
               "both can change a Select, from bigquery or snowflake to tsql, oracle or fabric"},
              {"hoist_union_order_limit",
               "both can change an Union, from any dialect but tsql, fabric to tsql"},
              {"map_text_types_to_varchar_max",
               "both can change a ColumnDef, CreateTable or DataType, from postgresql to fabric"}},
    .before = {"report_unbounded_text_comparisons",
               "both can change a Count, Eq or 13 other kinds, from any dialect but tsql, fabric to tsql, "
               "oracle or fabric"},
    .action = Action::Statement,
    .read = DialectSet::all().without(kTsqlFamily),
    .write = kNoBooleanValueTargets,
    .relation = Relation::Different,
    .statement = statement_row,
    // A boolean literal, or a truth value where the target reads none.
    .kinds = {Kind::Boolean, kMisplacedTruthKind},
};

}  // namespace tarnwick
