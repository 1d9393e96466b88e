// PostgreSQL JSON_AGG / JSONB_AGG calls with modifiers that T-SQL and Fabric
// cannot reproduce (DISTINCT, FILTER, other argument counts, LIMIT, IGNORE
// NULLS); gathered over the statement, under raise and immediate.
#include <string>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "passes/check_support.h"
#include "passes/checks.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

// "JSON_AGG" or "JSONB_AGG" when the name is one of them (ASCII case folded).
std::string_view json_agg_name(std::string_view name) {
  // The literal is returned rather than `name`, so messages have one spelling however the call was
  // written, and the view stays valid after the node is gone.
  if (word_equal(name, "JSON_AGG")) return "JSON_AGG";
  if (word_equal(name, "JSONB_AGG")) return "JSONB_AGG";
  // An empty view means no match, which the callers test with empty().
  return {};
}

// One node can add several messages: JSON_AGG(DISTINCT a, b) held as a Function gives both
// "PostgreSQL JSON_AGG with invalid argument count" and "PostgreSQL JSON_AGG with DISTINCT".
void json_agg_node(const Expression& node, std::vector<std::string>& m) {
  auto add = [&](std::string_view name, const char* what) {
    push_unique_message(m, "PostgreSQL " + std::string(name) + " with " + what);
  };
  if (const auto* f = node.get_if<K::Function>(); f && !f->quoted) {
    std::string_view name = json_agg_name(f->name);
    if (name.empty()) return;
    if (f->args.size() != 1) add(name, "invalid argument count");
    if (f->distinct) add(name, "DISTINCT");
  } else if (const auto* a = node.get_if<K::AggregateFunction>()) {
    std::string_view name = json_agg_name(a->name);
    if (name.empty()) return;
    if (a->args.size() != 1) add(name, "invalid argument count");
    if (a->distinct) add(name, "DISTINCT");
    if (a->filter) add(name, "FILTER");
    // Both modifiers share one message, so a call with LIMIT and IGNORE NULLS adds it once.
    if (a->limit || a->ignore_nulls) add(name, "unsupported aggregate modifiers");
  } else if (const auto* filter = node.get_if<K::Filter>()) {
    // Only the FILTER is reported from the wrapper; the argument count and DISTINCT of the call
    // inside belong to the branches above. An inner node of another kind leaves the name empty and
    // adds nothing.
    std::string_view name;
    if (const auto* inner = filter->this_.get_if<K::AggregateFunction>()) name = json_agg_name(inner->name);
    if (const auto* inner = filter->this_.get_if<K::Function>(); inner && !inner->quoted) {
      name = json_agg_name(inner->name);
    }
    if (!name.empty()) add(name, "FILTER");
  }
}

Status check_row(const Expression& statement, const StatementContext& c, const TranspileOptions& options) {
  return check_json_agg_modifiers(statement, c.read_kind(), c.write_kind(), options);
}

}  // namespace

Status check_json_agg_modifiers(const Expression& statement, DialectType source, DialectType target,
                                const TranspileOptions& options) {
  // The level and the two dialect families are tested here as well as in the row below, so a
  // direct call to this function follows the same limits as one made through the row.
  if (options.unsupported_level < ErrorLevel::Raise) return {};
  if (!kPostgresFamily.contains(source) || !kTsqlFamily.contains(target)) return {};
  return gather_findings(statement, target, options, json_agg_node);
}

// The kinds listed here must cover those json_agg_node branches on, since a statement holding none
// of them need not be checked.
TW_PASS_ROW(check_json_agg_modifiers){
    .name = "check_json_agg_modifiers",
    .stage = Stage::Portability,
    .after = {"check_regexp_predicates_for_tsql",
              "both can change an AggregateFunction or Function, from postgresql or cockroachdb to tsql or "
              "fabric"},
    .action = Action::Check,
    .read = kPostgresFamily,
    .write = kTsqlFamily,
    .least_level = ErrorLevel::Raise,
    .check = check_row,
    .kinds = {K::Function, K::AggregateFunction, K::Filter},
};

}  // namespace tarnwick
