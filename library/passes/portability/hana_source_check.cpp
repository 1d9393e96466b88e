// Portability of SQL read as HANA: every node of HANA origin (and every HANA
// data type) must have a verified equivalent in the target named by the
// write dialect's settings; the first one without is refused.
#include <string>
#include <variant>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/sources.h"
#include "generator/ddl/ddl.h"
#include "generator/expressions/hana_functions.h"
#include "generator/types/hana_check.h"
#include "generator/types/hana_types.h"
#include "passes/check_support.h"
#include "passes/checks.h"
#include "passes/pending/pending_parts.h"
#include "text.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"
#include "tree/node_queries.h"

namespace tarnwick {

namespace {

using K = Kind;

// The result points into the given type, so it lives no longer than the node that holds it; null
// means the type is not a HANA one.
const ast::HanaDataType* hana_type_of(const ast::DataType& type) {
  if (const auto* h = std::get_if<ast::DataType::Hana>(&type.value)) return &h->hana_type;
  return nullptr;
}

// The refusal of a HANA-origin node, by kind; nothing when the kind's own
// check decides (and passed).
Status hana_node(const Expression& node, DialectType target, HanaTypeCheck& types) {
  // A kind passes only through a case that returns success. Kinds without a case reach the refusal
  // at the end, so a newly supported construct needs its own case here.
  switch (node.kind()) {
    case K::Select:
      return pending::check_hana_select(node, target);
    case K::CreateTable:
      return check_hana_table_scope(node.get<K::CreateTable>(), target);
    case K::Function: {
      // Only the success of the mapping matters: the mapped call is dropped and the tree stays as
      // it is.
      auto mapped = map_hana_source_function(node.get<K::Function>(), target);
      if (!mapped.ok()) return std::move(mapped).error();
      return {};
    }
    case K::Cast: {
      const ast::DataType& to = node.get<K::Cast>().to;
      const ast::HanaDataType* hana = hana_type_of(to);
      // A cast to a type that is not HANA's passes, and skip stays false, so the types below it
      // are still looked at while collecting.
      if (!hana) return {};
      // The cast's own type is judged here, not again while collecting.
      types.skip = true;
      const std::string& name = hana->name;
      // The integer check gets the whole cast, not just the type name, so it can look at the
      // operand as well.
      if (word_equal(name, "INT") || word_equal(name, "BIGINT") || word_equal(name, "TINYINT") ||
          word_equal(name, "SMALLINT")) {
        return pending::check_hana_integer_cast(node, target);
      }
      if (word_equal(name, "DECIMAL")) {
        // Judged like TO_DECIMAL with the type's precision and scale.
        std::optional<std::int64_t> precision;
        // A missing scale counts as 0, a missing precision stays empty: DECIMAL gives (none, 0),
        // DECIMAL(10) gives (10, 0) and DECIMAL(10, 2) gives (10, 2).
        std::optional<std::int64_t> scale = 0;
        if (!hana->parameters.empty()) precision = hana->parameters[0];
        if (hana->parameters.size() >= 2) scale = hana->parameters[1];
        auto checked = check_hana_to_decimal(node.get<K::Cast>().this_, precision, scale, target);
        if (!checked.ok()) return std::move(checked).error();
        return {};
      }
      // The remaining HANA type names pass when the target has a type for them; the remapped type
      // itself is not used.
      auto remapped = remap_named_type(*hana, target);
      if (!remapped.ok()) return std::move(remapped).error();
      return {};
    }
    case K::DataType: {
      if (const ast::HanaDataType* hana = hana_type_of(node.get<K::DataType>())) {
        auto remapped = remap_named_type(*hana, target);
        if (!remapped.ok()) return std::move(remapped).error();
        return {};
      }
      // Unlike a cast, a type node that holds no HANA type does not pass: it falls to the general
      // refusal below.
      break;
    }
    case K::Upsert:
      return refuse("HANA UPSERT requires target-specific key and update semantics", target);
    case K::StorageProperty:
      return refuse("HANA storage property has no verified target mapping", target);
    case K::Hierarchy:
      return refuse("HANA hierarchy has no verified target mapping", target);
    case K::ViewParameter:
      return refuse("HANA calculation-view PLACEHOLDER has no verified target mapping", target);
    case K::Call:
      return refuse("HANA CALL requires a verified target procedure signature", target);
    case K::AggregateFunction:
      return refuse(
          "HANA aggregate " + node.get<K::AggregateFunction>().name + " has no verified target mapping",
          target);
    case K::Hint:
      return refuse("Optimizer hint has no verified target mapping", target);
    case K::RegexpLike:
    case K::RegexpReplace:
    case K::RegexpExtract:
    case K::RegexpInstr:
    case K::RegexpCount:
      return refuse("Regular-expression source semantics have no verified target mapping", target);
    case K::JsonExtract:
    case K::JsonExtractScalar:
    case K::JsonQuery:
    case K::JSONColumnDef:
    case K::JSONValue:
    case K::JSONTable:
      return refuse("SQL/JSON path and error semantics have no verified target mapping", target);
    case K::Cube:
    case K::Rollup:
    case K::GroupingSets:
      return refuse("HANA grouping-set selection and result delivery options", target);
    case K::PartitionByProperty:
      return refuse("HANA partitioning has no verified target mapping", target);
    default:
      break;
  }
  // Reached by kinds without a case and by type nodes without a HANA type.
  return refuse("HANA source semantics have no verified target mapping", target);
}

// The check of the row: the target is the one the write dialect's settings
// name (the write dialect itself when they name none).
Status check_row(const Expression& statement, const StatementContext& c, const TranspileOptions&) {
  // This target, not the write kind, is used for the mappings and the refusal texts. With null
  // settings, or settings that name no target, it is the write kind.
  const DialectType target =
      c.write.settings ? c.write.settings->target_dialect.value_or(c.write_kind()) : c.write_kind();
  return check_hana_source_constructs(statement, target);
}

// Lists the two pending checks hana_node calls, for a Select and for a cast to an integer type; a
// pending call added or removed there has to be matched here.
constexpr std::string_view kPendingParts[] = {pending::kHanaSelect, pending::kHanaIntegerCast};

}  // namespace

Status check_hana_source_constructs(const Expression& statement, DialectType target) {
  // One record is shared by both callbacks of the walk: hana_node sets skip in it, and the
  // collecting step reads skip and leaves a type error in it. The target must be set before the
  // walk starts.
  HanaTypeCheck types;
  types.target = target;
  Status result;
  const Expression* roots[] = {&statement};
  walk_trees_collecting(
      roots,
      [&](const Expression& node) {
        // Cleared for each node, so a skip set by one cast cannot hide the types of the next node.
        // This relies on a node's children being collected right after its own visit.
        types.skip = false;
        types.first_error.reset();
        // The node's own source dialect decides, not that of the statement. A node of another
        // origin is not judged here and leaves the result a success, but its types still reach the
        // collecting step below.
        if (source_means(node_source_dialect(node), &ParserFeatures::semantics_need_verified_mapping))
          result = hana_node(node, target, types);
        return result.ok() ? WalkStep::Continue : WalkStep::Stop;
      },
      [&](const Expression& node, std::vector<const Expression*>& out) {
        // Gathers the children to visit and checks the HANA types met on the way. A type error
        // becomes the result, and returning false ends the walk, so the first failure of either
        // callback is the one reported.
        collect_children_checking_hana_types(node, out, types);
        if (!types.first_error) return true;
        result = std::move(*types.first_error);
        return false;
      });
  return result;
}

// Relation::Different leaves HANA to HANA unchecked, so its constructs are not refused when no
// mapping is needed.
TW_PASS_ROW(hana_source_check){
    .name = "hana_source_check",
    .stage = Stage::Portability,
    .action = Action::Check,
    .read = DialectSet{DialectType::Hana},
    .relation = Relation::Different,
    .check = check_row,
    .pending_parts = kPendingParts,
};

}  // namespace tarnwick
