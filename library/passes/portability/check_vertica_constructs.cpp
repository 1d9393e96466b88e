// Constructs of a pair with Vertica on one side (the two differing) whose
// meaning does not carry over: native Vertica expressions, event-series
// queries, functions without a verified mapping, safe casts, string
// aggregation limits, array bounds, column encodings, unstructured text.
#include <string>
#include <string_view>
#include <variant>

#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/features.h"
#include "generator/expressions/date_parts.h"
#include "parser/core/features.h"
#include "passes/check_support.h"
#include "passes/checks.h"
#include "passes/driver.h"
#include "passes/pending/pending_parts.h"
#include "transforms/pass_row.h"
#include "transforms/refusal.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

// The feature a node of a Vertica pair cannot carry over; empty when none.
std::string_view vertica_construct(const Expression& node, DialectType read, DialectType write) {
  // Both sides are told by feature flags, not dialect names. Each case below tests the flag of the
  // side its concern belongs to; with that flag off it yields the empty view, which the caller
  // takes as accepted.
  const bool from_vertica = parser_features(read).constructs_unverified_elsewhere;
  const bool to_vertica = generator_features(write).foreign_construct_semantics_refused;
  const bool without_statement_start = generator_features(write).statement_start_timestamps_unverified;
  // Views returned from here must point at string literals, since the caller reads them after this
  // function has ended.
  switch (node.kind()) {
    case K::Vertica: {
      const auto& v = node.get<K::Vertica>().value;
      // Array access, array slice and binary operators are the native forms let through; any other
      // alternative of the variant is refused when reading Vertica.
      if (from_vertica && !std::holds_alternative<ast::VerticaExpression::ArrayAccess>(v) &&
          !std::holds_alternative<ast::VerticaExpression::ArraySlice>(v) &&
          !std::holds_alternative<ast::VerticaExpression::Binary>(v)) {
        return "native Vertica expression";
      }
      return {};
    }
    case K::Select: {
      if (!from_vertica) return {};
      const ast::Select& s = node.get<K::Select>();
      // Tested before the hint, so a query with both a TIMESERIES or MATCH clause and a hint is
      // reported as an event-series query.
      if (s.vertica && (s.vertica->timeseries || s.vertica->match_clause))
        return "Vertica event-series query";
      if (s.hint) return "Vertica optimizer hint";
      return {};
    }
    case K::Function:
      if (from_vertica && unquoted_call_in(node, {"ROW", "TIME_SLICE", "MATCH_COLUMNS", "REGEXP_SUBSTR",
                                                  "CONDITIONAL_TRUE_EVENT", "APPROXIMATE_PERCENTILE",
                                                  "CONDITIONAL_CHANGE_EVENT"})) {
        return "Vertica function semantics without a verified target mapping";
      }
      // Only calls without arguments count, so GETDATE() is refused while a call of that name with
      // an argument passes this test. The flag of the write side decides, although the text names
      // DuckDB.
      if (from_vertica && without_statement_start && node.get<K::Function>().args.empty() &&
          unquoted_call_in(node, {"GETUTCDATE", "GETDATE", "SYSDATE"})) {
        return "Vertica statement-start timestamps have no verified DuckDB equivalent";
      }
      return {};
    case K::CurrentTimestamp:
      // A CurrentTimestamp node is refused only when its sysdate mark is set; a plain
      // CURRENT_TIMESTAMP passes.
      if (from_vertica && without_statement_start && node.get<K::CurrentTimestamp>().sysdate) {
        return "Vertica statement-start timestamps have no verified DuckDB equivalent";
      }
      return {};
    case K::TryCast:
    case K::SafeCast:
      if (to_vertica) return "safe casts: Vertica ::! does not suppress constant cast failures";
      return {};
    case K::GroupConcat:
    case K::StringAgg:
      if (to_vertica) return "string aggregation without Vertica's byte limit and overflow behavior";
      return {};
    // The one case that tests no flag: LISTAGG is refused in both directions, and would be for a
    // pair of equal dialects too.
    case K::ListAgg:
      return "Vertica LISTAGG byte limit and overflow behavior";
    case K::Subscript:
    case K::ArraySlice:
      if (to_vertica) return "array index and bound semantics when targeting Vertica";
      return {};
    case K::CreateTable:
      if (from_vertica) {
        // One encoded column is enough to refuse the whole table; a table without encodings
        // passes.
        for (const ast::ColumnDef& column : node.get<K::CreateTable>().columns) {
          if (column.encoding) return "Vertica column encoding";
        }
      }
      return {};
    case K::Command:
    case K::Raw:
      if (from_vertica) return "unstructured Vertica statement";
      return {};
    default:
      return {};
  }
}

// The first refusal of the statement's nodes, with the node refused.
Status first_vertica_refusal(const Expression& statement, DialectType read, DialectType write,
                             const Expression*& refused) {
  const bool to_vertica = generator_features(write).foreign_construct_semantics_refused;
  return first_refusal(statement, [&](const Expression& node) -> Status {
    // Set before any check, so on a refusal it holds the node that caused it. After a walk without
    // refusals it still holds the last node visited, so callers must look at the status first.
    refused = &node;
    // These two checks give their own errors and come before the general switch. A cast or
    // function call that passes them still goes on to vertica_construct.
    if (to_vertica) {
      if (node.is(K::Cast)) TW_CHECK(pending::check_narrow_numeric_cast_for_vertica(node));
      // Checked before the Vertica call rewrite renames it DATEDIFF, which
      // counts boundaries rather than whole units.
      if (node.is(K::Function)) TW_CHECK(check_vertica_timestampdiff(node.get<K::Function>(), read));
    }
    const std::string_view feature = vertica_construct(node, read, write);
    if (feature.empty()) return {};
    return refuse(std::string(feature), write);
  });
}

// The refused node is a noted construct: the generator, which refuses the
// elapsed-unit TIMESTAMPDIFF too, writes it without a second note.
Status check_row(const Expression& statement, const StatementContext& c, const TranspileOptions&) {
  const Expression* refused = nullptr;
  Status found = first_vertica_refusal(statement, c.read_kind(), c.write_kind(), refused);
  // The status decides, not the pointer, which is set after a successful walk too. The error is
  // still returned below, so noting the construct does not turn the refusal into a success.
  if (!found.ok() && refused) note_construct(c, Refusal{found.error(), *refused});
  return found;
}

// Names the pending check that first_vertica_refusal calls for casts; the row hands it over as
// pending_parts, so the two have to change together.
constexpr std::string_view kPendingParts[] = {pending::kNarrowNumericCast};

}  // namespace

// Runs the same walk as the row but drops the refused node, so nothing is noted on a statement
// context. The dialects are not compared here: equal ones would still have LISTAGG refused.
Status check_vertica_constructs(const Expression& statement, DialectType read, DialectType write) {
  const Expression* refused = nullptr;
  return first_vertica_refusal(statement, read, write, refused);
}

// Both sets name Vertica, and Match::Either lets one side satisfy them. Relation::Different then
// leaves out Vertica to Vertica, where the LISTAGG refusal, which tests no flag, would otherwise
// hit a plain copy.
TW_PASS_ROW(check_vertica_constructs){
    .name = "check_vertica_constructs",
    .stage = Stage::Portability,
    .after = {{"check_vertica_locks", "both can change a Select, from any dialect to any dialect"},
              {"rewrite_countif_for_vertica", "both can change a CountIf, from bigquery to vertica"}},
    .action = Action::Check,
    .read = DialectSet{DialectType::Vertica},
    .write = DialectSet{DialectType::Vertica},
    .match = Match::Either,
    .relation = Relation::Different,
    .check = check_row,
    .pending_parts = kPendingParts,
};

}  // namespace tarnwick
