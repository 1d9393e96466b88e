// The input fields of each OpenLineage output field: the field traced
// through the query, the source columns at the leaves of its lineage tree,
// and how each feeds it (DIRECT or INDIRECT; IDENTITY, TRANSFORMATION,
// AGGREGATION or FILTER).
#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string_view>
#include <tuple>
#include <utility>

#include "dialects/mod.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "generator/core/generator.h"
#include "lineage/lineage.h"
#include "openlineage/internal.h"
#include "optimizer/mod.h"
#include "scope/source_name.h"

namespace tarnwick::openlineage {
namespace {

struct LineageLeaf {
  std::string table;
  std::string column;
  bool through_filter = false;

  auto operator<=>(const LineageLeaf&) const = default;
};

struct Leaves {
  std::set<LineageLeaf> leaves;
  std::vector<std::string> unresolved;  // q.column of qualifiers that name no source
};

// The source columns at the leaves, with explicit stacks; below the right
// operand of an INTERSECT or EXCEPT a column only filters.
Leaves collect_lineage_leaves(const LineageNode& root) {
  Leaves out;
  std::vector<std::pair<const LineageNode*, bool>> stack{{&root, false}};
  while (!stack.empty()) {
    auto [node, inherited] = stack.back();
    stack.pop_back();
    const bool filter = inherited || (node->set_branch && node->set_branch->ordinal == 1 &&
                                      node->set_branch->op != LineageSetOperator::Union);
    if (!node->downstream.empty()) {
      for (auto it = node->downstream.rbegin(); it != node->downstream.rend(); ++it)
        stack.emplace_back(&*it, filter);
      continue;
    }
    const auto* column = node->expression.get_if<Kind::Column>();
    if (node->source_kind == LineageSourceKind::Virtual || !column) continue;
    if (node->unresolved_qualifier) {
      out.unresolved.push_back(node->name);
      continue;
    }
    std::string table = node->source_name;
    if (table.empty()) {
      if (const auto* source = node->source.get_if<Kind::Table>()) {
        table = table_dotted_name(*source);
      } else if (column->table) {
        table = column->table->name;
      }
    }
    if (!table.empty()) out.leaves.insert({std::move(table), column->name.name, filter});
  }
  return out;
}

Result<std::vector<OpenLineageInputField>> build_input_fields(const std::set<LineageLeaf>& leaves,
                                                              const std::string& subtype,
                                                              const std::optional<std::string>& description,
                                                              const OpenLineageOptions& options) {
  using Key = std::tuple<std::string, std::string, std::string>;
  std::map<Key, std::set<OpenLineageTransformation>> gathered;
  for (const LineageLeaf& leaf : leaves) {
    TW_TRY(DatasetRef dataset, resolve_dataset(leaf.table, options));
    OpenLineageTransformation t;
    t.type = leaf.through_filter ? "INDIRECT" : "DIRECT";
    t.subtype = leaf.through_filter ? "FILTER" : subtype;
    if (description && !description->empty()) t.description = description;
    t.masking = false;
    gathered[Key{std::move(dataset.namespace_), std::move(dataset.name), leaf.column}].insert(std::move(t));
  }
  std::vector<OpenLineageInputField> out;
  for (auto& [key, transformations] : gathered) {
    out.push_back({std::get<0>(key), std::get<1>(key), std::get<2>(key),
                   std::vector<OpenLineageTransformation>(transformations.begin(), transformations.end())});
  }
  return out;
}

const Expression& value_of(const Expression& item) {
  const Expression* e = &item;
  while (const auto* a = e->get_if<Kind::Annotated>()) e = &a->this_;
  if (const auto* alias = e->get_if<Kind::Alias>()) e = &alias->this_;
  return *e;
}

std::string choose_subtype(const Expression& item, const std::set<LineageLeaf>& leaves) {
  const Expression& value = value_of(item);
  if (contains_aggregate(value)) return "AGGREGATION";
  std::set<std::pair<std::string, std::string>> pairs;
  for (const auto& leaf : leaves) pairs.emplace(leaf.table, leaf.column);
  const auto* column = value.get_if<Kind::Column>();
  if (pairs.size() == 1 && column && column->name.name == pairs.begin()->second) return "IDENTITY";
  return "TRANSFORMATION";
}

// A field is traced by its name, unless another field is traced by the
// same name: the name is then ambiguous and its place in the list says
// which column is meant.
ColumnTarget target_of(const OutputField& field,
                       const std::map<std::string_view, std::size_t>& traced_names) {
  if (field.position && traced_names.at(field.trace_name) > 1)
    return ColumnTarget{std::nullopt, field.position};
  return ColumnTarget{field.trace_name, std::nullopt};
}

void warn(std::vector<OpenLineageWarning>& warnings, const char* code, std::string message) {
  warnings.push_back({code, std::move(message)});
}

}  // namespace

Result<OpenLineageFields> build_field_lineage(const Expression& query, const std::vector<OutputField>& fields,
                                              const SchemaLookup* schema, const OpenLineageOptions& options,
                                              std::vector<OpenLineageWarning>& warnings) {
  OpenLineageFields out;
  const std::optional<DialectType> rules =
      options.dialect == DialectType::Generic ? std::nullopt : std::optional(options.dialect);
  const Dialect dialect = dialect_for_type(options.dialect);
  // The query is prepared and its scopes built once, on the first field
  // traced; every field is traced over them.
  std::optional<Result<Expression>> prepared;
  std::optional<StatementLineage> lineage;
  std::map<std::string_view, std::size_t> traced_names;
  for (const OutputField& field : fields) ++traced_names[field.trace_name];
  for (const OutputField& field : fields) {
    if (out.contains(field.name))
      warn(warnings, "W_DUPLICATE_OUTPUT_FIELD",
           "Duplicate output field '" + field.name + "' was merged in the OpenLineage fields map");
    if (field.star_table) {
      const std::set<LineageLeaf> leaves{{*field.star_table, field.trace_name, false}};
      TW_TRY(out[field.name], build_input_fields(leaves, "IDENTITY", "SELECT " + field.trace_name, options));
      continue;
    }
    Result<LineageNode> traced = [&]() -> Result<LineageNode> {
      if (!prepared) {
        prepared.emplace(qualify_for_lineage(query, schema, rules, schema != nullptr));
        // The fields read the columns of each node and the sources of
        // leaves only: no node holds a copy of a query.
        if (prepared->ok()) lineage.emplace(**prepared, rules, false, LineageNodeCopies::Lean);
      }
      if (!prepared->ok()) return prepared->error();
      return lineage->trace(target_of(field, traced_names));
    }();
    if (!traced.ok()) {
      warn(warnings, "W_UNRESOLVED_OUTPUT_FIELD",
           "Could not resolve lineage for output field '" + field.name + "': " + traced.error().to_string());
      out[field.name] = {};
      continue;
    }
    Leaves found = collect_lineage_leaves(*traced);
    // A qualifier that names no source of the query is no dataset it reads.
    for (const std::string& column : found.unresolved) {
      warn(warnings, "W_UNRESOLVED_OUTPUT_FIELD",
           "Could not resolve lineage for output field '" + field.name + "': column '" + column +
               "' is qualified by a name that no source of the query has");
    }
    if (found.leaves.empty()) {
      if (!lineage_reaches_virtual_source(*traced) && found.unresolved.empty())
        warn(warnings, "W_EMPTY_FIELD_LINEAGE",
             "No input fields were found for output field '" + field.name + "'");
      out[field.name] = {};
      continue;
    }
    const std::string subtype = choose_subtype(*field.expression, found.leaves);
    std::optional<std::string> description;
    if (Result<std::string> text = generate_sql(dialect, *field.expression); text.ok() && !text->empty())
      description = std::move(*text);
    TW_TRY(out[field.name], build_input_fields(found.leaves, subtype, description, options));
  }
  return out;
}

}  // namespace tarnwick::openlineage
