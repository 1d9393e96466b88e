// The OpenLineage column lineage of one statement: its output dataset, the
// datasets it reads, its output fields (stars expanded with a schema, names
// replaced by a target column list) and their lineage.
#include <algorithm>
#include <unordered_set>
#include <utility>

#include "binding/name_case.h"
#include "dialects/mod.h"
#include "entries/entries.h"
#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "expressions/walk.h"
#include "guard.h"
#include "openlineage/internal.h"
#include "parser/core/core.h"
#include "schema/build_schema.h"
#include "schema/schema_error.h"
#include "scope/query_nodes.h"
#include "scope/source_name.h"
#include "text.h"
#include "tree/node_queries.h"

namespace tarnwick::openlineage {
namespace {

// Parses the SQL into exactly one statement and carries it through a fixed chain. The statement
// kind decides the output dataset, the query to trace and any target column names; a walk of that
// query gathers the input datasets; its leftmost SELECT gives the output fields, which are renamed
// before their lineage is built and attached to the output as facets. Failures that leave no
// usable result travel back as errors, while a table or star that cannot be mapped adds to one
// shared warning list and the work goes on.
void warn(std::vector<OpenLineageWarning>& warnings, const char* code, std::string message) {
  warnings.push_back({code, std::move(message)});
}

Error unsupported(const char* feature, const OpenLineageOptions& options) {
  return Error::unsupported(feature, std::string(dialect_name(options.dialect)));
}

// The query pointer borrows from the parsed statement, so that statement must outlive this value.
// An empty target_columns means the query's own column names stand.
struct Target {
  DatasetRef dataset;
  const Expression* query = nullptr;
  std::vector<std::string> target_columns;
};

// Picks the output by statement kind. INSERT, CREATE TABLE and SELECT INTO name it themselves; a
// plain SELECT or a set operation writes nowhere, so the caller has to supply output_dataset. In
// each successful case query is set, which lets the caller dereference it unchecked.
Result<Target> choose_target(const Expression& statement, const OpenLineageOptions& options) {
  Target out;
  switch (statement.kind()) {
    case Kind::Insert: {
      const auto& insert = statement.get<Kind::Insert>();
      TW_TRY(out.dataset, resolve_dataset(table_dotted_name(insert.table), options));
      if (!insert.query) return unsupported("OpenLineage column lineage for INSERT without query", options);
      out.query = &*insert.query;
      for (const auto& c : insert.columns) out.target_columns.push_back(c.name);
      return out;
    }
    case Kind::CreateTable: {
      const auto& create = statement.get<Kind::CreateTable>();
      TW_TRY(out.dataset, resolve_dataset(table_dotted_name(create.name), options));
      if (!create.as_select)
        return unsupported("OpenLineage column lineage for CREATE TABLE without AS SELECT", options);
      out.query = &*create.as_select;
      for (const auto& c : create.columns) out.target_columns.push_back(c.name.name);
      return out;
    }
    case Kind::Select: {
      const auto& select = statement.get<Kind::Select>();
      out.query = &statement;
      // INTO takes precedence: output_dataset is not consulted here even when the caller has set
      // it.
      if (select.into) {
        const Expression& into = select.into->this_;
        if (const auto* id = into.get_if<Kind::Identifier>()) {
          TW_TRY(out.dataset, resolve_dataset(id->name, options));
        } else if (const auto* table = into.get_if<Kind::Table>()) {
          TW_TRY(out.dataset, resolve_dataset(table_dotted_name(*table), options));
        } else {
          return unsupported("OpenLineage dataset extraction from non-table expression", options);
        }
        return out;
      }
      if (!options.output_dataset)
        return option_error(
            "OpenLineage outputDataset is required for SELECT statements without SELECT INTO");
      out.dataset = *options.output_dataset;
      return out;
    }
    case Kind::Union:
    case Kind::Intersect:
    case Kind::Except:
      if (!options.output_dataset)
        return option_error("OpenLineage outputDataset is required for set-operation queries");
      out.dataset = *options.output_dataset;
      out.query = &statement;
      return out;
    default:
      return Error::unsupported("OpenLineage generation for " + std::string(expression_type_name(statement)),
                                std::string(dialect_name(options.dialect)));
  }
}

// CTE names and table names both pass through here, so the two sides of the comparison are folded
// by the same dialect rules.
std::string folded(std::string_view name, const OpenLineageOptions& options) {
  return normalize_name_case(name, options.dialect, true, true);
}

// The datasets the query reads, in first-seen order; CTE names and the
// output dataset itself are not inputs.
std::vector<DatasetRef> collect_input_datasets(const Expression& query, const OpenLineageOptions& options,
                                               const DatasetRef& output,
                                               std::vector<OpenLineageWarning>& warnings) {
  // Tables are only collected during the walk and tested afterwards. A table can be visited before
  // the WITH that defines its name, so filtering on the way would depend on visiting order.
  std::unordered_set<std::string> cte_names;
  std::vector<const Expression*> tables;
  std::vector<const Expression*> stack{&query};
  while (!stack.empty()) {
    const Expression* node = stack.back();
    stack.pop_back();
    const ast::With* with = nullptr;
    if (const auto* select = node->get_if<Kind::Select>()) {
      if (select->with) with = &*select->with;
    } else if (const auto* setop = set_operation_of(*node); setop && setop->with) {
      with = &*setop->with;
    }
    if (with) {
      for (const auto& cte : with->ctes) cte_names.insert(folded(cte.alias.name, options));
    }
    if (node->is(Kind::Table)) tables.push_back(node);
    const std::size_t first = stack.size();
    collect_children(*node, stack);
    // The stack pops from the back, so the children just pushed are reversed to be visited first
    // to last: a, b, c is stored as c, b, a and a pops first. Entries below first belong to
    // earlier nodes and must stay in place. This gives the inputs their first-seen order.
    std::reverse(stack.begin() + static_cast<std::ptrdiff_t>(first), stack.end());
  }
  std::vector<DatasetRef> out;
  for (const Expression* node : tables) {
    const auto& table = node->get<Kind::Table>();
    if (cte_names.contains(folded(table.name.name, options))) continue;
    const std::string dotted = table_dotted_name(table);
    Result<DatasetRef> dataset = resolve_dataset(dotted, options);
    // An input that cannot be mapped costs only that input. The same failure for the output
    // dataset, in choose_target, ends the whole call.
    if (!dataset.ok()) {
      warn(warnings, "W_UNRESOLVED_DATASET",
           "Could not map table '" + dotted + "' to an OpenLineage dataset: " + dataset.error().to_string());
      continue;
    }
    // Only the dataset the statement writes is left out: another table of
    // the same last name (db2.t beside the output t) is still read.
    if (*dataset == output) continue;
    // Two tables mapped to one dataset, or one table read twice, give a single input. The linear
    // search keeps the order of first appearance, which a set would lose.
    if (std::find(out.begin(), out.end(), *dataset) == out.end()) out.push_back(std::move(*dataset));
  }
  return out;
}

// One table a star can expand to. reference_name is its alias, or its bare name without one, and
// serves to match a qualifier; dotted_name is the key for the schema lookup.
struct FromReference {
  std::string reference_name;
  std::string dotted_name;
};

// Looks through nested aliases and parentheses to the table beneath. Anything else, such as a
// subquery, adds no reference, so a star gets no columns from it here.
void collect_from_references(const Expression& item, std::vector<FromReference>& out) {
  const Expression* e = &item;
  while (true) {
    if (const auto* alias = e->get_if<Kind::Alias>()) {
      e = &alias->this_;
    } else if (const auto* paren = e->get_if<Kind::Paren>()) {
      e = &paren->this_;
    } else {
      break;
    }
  }
  if (const auto* table = e->get_if<Kind::Table>())
    out.push_back({table->alias ? table->alias->name : table->name.name, table_dotted_name(*table)});
}

// A set operation takes its column names from its left operand, so the search keeps going left:
// for (SELECT a FROM t UNION SELECT b FROM u) EXCEPT SELECT c FROM v it returns the SELECT of a.
Result<const ast::Select*> leftmost_select(const Expression& query, const OpenLineageOptions& options) {
  const Expression* cur = &query;
  while (true) {
    if (const auto* select = cur->get_if<Kind::Select>()) return select;
    if (const auto* setop = set_operation_of(*cur)) {
      cur = &setop->left;
    } else if (const auto* sub = cur->get_if<Kind::Subquery>()) {
      cur = &sub->this_;
    } else if (const auto* prepare = cur->get_if<Kind::Prepare>()) {
      cur = &prepare->statement;
    } else {
      return unsupported("OpenLineage output field extraction for non-SELECT query", options);
    }
  }
}

// Annotations are peeled off first so that they do not hide an alias or column. An item without a
// name is called by its zero-based place: the third item, if it is a bare expression, becomes _2.
std::string field_name(const Expression& raw, std::size_t position) {
  const Expression* item = &raw;
  while (const auto* a = item->get_if<Kind::Annotated>()) item = &a->this_;
  if (const auto* alias = item->get_if<Kind::Alias>()) return alias->alias.name;
  if (const auto* column = item->get_if<Kind::Column>()) return column->name.name;
  if (const auto* id = item->get_if<Kind::Identifier>()) return id->name;
  return concat("_", std::to_string(position));
}

// Appends columns in FROM order and then join order, as a star lists them. A null qualifier takes
// all references; otherwise it must equal the alias or the dotted name exactly, with no case
// folding. A failed lookup skips that table alone, so the columns of the others are still added.
void expand_star(const ast::Select& select, const ast::Identifier* qualifier, const SchemaLookup& schema,
                 std::vector<OutputField>& fields, std::vector<OpenLineageWarning>& warnings) {
  std::vector<FromReference> references;
  if (select.from) {
    for (const Expression& item : select.from->expressions) collect_from_references(item, references);
  }
  for (const auto& join : select.joins) collect_from_references(join.this_, references);
  for (const FromReference& ref : references) {
    if (qualifier && qualifier->name != ref.reference_name && qualifier->name != ref.dotted_name) continue;
    TableColumns found = schema.schema_find_table(ref.dotted_name);
    if (const auto* error = std::get_if<SchemaError>(&found)) {
      warn(warnings, "W_STAR_SCHEMA_LOOKUP_FAILED",
           "Could not expand SELECT * for table '" + ref.dotted_name + "': " + schema_error_text(*error));
      continue;
    }
    // Setting star_table is what lets the lineage step map this column straight to its table
    // instead of tracing it through the query, so the field needs no expression.
    for (const std::string& column : std::get<std::vector<std::string>>(found))
      fields.push_back({std::nullopt, column, column, ref.dotted_name, std::nullopt});
  }
}

std::vector<OutputField> output_fields(const ast::Select& select, const SchemaLookup* schema,
                                       std::vector<OpenLineageWarning>& warnings) {
  std::vector<OutputField> fields;
  for (std::size_t position = 0; position < select.expressions.size(); ++position) {
    const Expression& raw = select.expressions[position];
    const Expression* item = &raw;
    while (const auto* a = item->get_if<Kind::Annotated>()) item = &a->this_;
    const ast::Identifier* qualifier = nullptr;
    bool star = false;
    // A star arrives either as its own node or as a column named "*"; both forms have to be
    // recognised, or the second would become an ordinary field called "*".
    if (const auto* s = item->get_if<Kind::Star>()) {
      star = true;
      if (s->table) qualifier = &*s->table;
    } else if (const auto* column = item->get_if<Kind::Column>(); column && column->name.name == "*") {
      star = true;
      if (column->table) qualifier = &*column->table;
    }
    if (!star) {
      std::string name = field_name(raw, position);
      // name and trace_name start out equal. Later renaming touches only name, so the trace still
      // looks for the name the query itself uses.
      fields.push_back({raw, name, name, std::nullopt, position});
      continue;
    }
    if (!schema) {
      warn(warnings, "W_STAR_WITHOUT_SCHEMA",
           "SELECT * cannot be expanded into OpenLineage column lineage without schema metadata");
      continue;
    }
    expand_star(select, qualifier, *schema, fields, warnings);
  }
  // With a star in the list, the places of the query's columns are not
  // the items' places.
  if (fields.size() != select.expressions.size() ||
      std::any_of(fields.begin(), fields.end(),
                  [](const OutputField& f) { return f.star_table.has_value(); })) {
    // In SELECT *, a with a three-column star, a is item 1 but column 3, so its index would point
    // the trace at the wrong column. Comparing sizes also catches stars dropped for want of a
    // schema; the star_table test catches one that expands to a single column and leaves the sizes
    // equal.
    for (OutputField& f : fields) f.position.reset();
  }
  return fields;
}

// Pairs names by place, so it must run after stars are expanded. On a count mismatch no name is
// replaced, since a partial pairing could label columns wrongly.
void apply_target_columns(std::vector<OutputField>& fields, const std::vector<std::string>& targets,
                          std::vector<OpenLineageWarning>& warnings) {
  if (targets.empty()) return;
  if (targets.size() != fields.size()) {
    warn(warnings, "W_OUTPUT_COLUMN_COUNT_MISMATCH",
         "Target column count (" + std::to_string(targets.size()) +
             ") does not match projected column count (" + std::to_string(fields.size()) + ")");
    return;
  }
  for (std::size_t i = 0; i < fields.size(); ++i) fields[i].name = targets[i];
}

}  // namespace

std::string schema_url(std::string_view path) { return std::string(kSchemaHost) + std::string(path); }

// An explicit mapping wins over the default namespace, and its key must match the table text
// exactly as written here. With neither there is an error, and the caller decides whether that is
// fatal.
Result<DatasetRef> resolve_dataset(const std::string& table, const OpenLineageOptions& options) {
  if (const auto it = options.dataset_mappings.find(table); it != options.dataset_mappings.end())
    return it->second;
  if (options.dataset_namespace) return DatasetRef{*options.dataset_namespace, table};
  return option_error("Missing datasetNamespace or explicit dataset mapping for table '" + table + "'");
}

}  // namespace tarnwick::openlineage

namespace tarnwick {

using namespace openlineage;

Result<OpenLineageColumnLineage> build_openlineage_column_lineage(std::string_view sql,
                                                                  const OpenLineageOptions& options) {
  if (trim_unicode_space(options.producer).empty()) return option_error("Missing required option: producer");
  std::optional<SchemaInfo> schema;
  if (options.schema) schema.emplace(build_schema(*options.schema, options.dialect));
  // Points into the local schema above, so it is valid only until this function returns; null
  // tells the later steps that there is no schema.
  const SchemaLookup* lookup = schema ? &*schema : nullptr;
  TW_TRY(std::vector<Expression> statements,
         parse_sql(dialect_for_type(options.dialect), sql, default_guard_options(options.dialect)));
  if (statements.size() != 1) {
    return option_error("OpenLineage generation expects exactly one statement, found " +
                        std::to_string(statements.size()));
  }
  // PREPARE is unwrapped, however deeply nested, so that the statement inside decides the target.
  const Expression* statement = &statements.front();
  while (const auto* prepare = statement->get_if<Kind::Prepare>()) statement = &prepare->statement;
  TW_TRY(Target target, choose_target(*statement, options));

  OpenLineageColumnLineage out;
  out.producer = options.producer;
  out.schema_url = schema_url("/spec/facets/1-2-0/ColumnLineageDatasetFacet.json");
  for (auto& dataset : collect_input_datasets(*target.query, options, target.dataset, out.warnings))
    out.inputs.push_back({std::move(dataset.namespace_), std::move(dataset.name), {}});
  TW_TRY(const ast::Select* select, leftmost_select(*target.query, options));
  std::vector<OutputField> fields = output_fields(*select, lookup, out.warnings);
  // Has to come before the lineage is built, because the resulting map is keyed by the final field
  // names.
  apply_target_columns(fields, target.target_columns, out.warnings);
  TW_TRY(out.fields, build_field_lineage(*target.query, fields, lookup, options, out.warnings));
  OpenLineageDataset output{target.dataset.namespace_, target.dataset.name, {}};
  build_column_lineage_facet(output, options, out.fields);
  out.outputs.push_back(std::move(output));
  return out;
}

}  // namespace tarnwick
