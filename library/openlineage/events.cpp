// The JSON side of OpenLineage: the columnLineage and schema facets of the
// output dataset, the SQL and job-type facets of the job, and the job and
// run events. JSON objects sort their keys, so the insertion order below
// does not show in the output.
#include <utility>

#include "openlineage/internal.h"
#include "parser/core/core.h"

namespace tarnwick::openlineage {
namespace {

using ast_json::JsonValue;

// Checks the required options, has the column lineage computed, and wraps the result in a job
// event or a run event. The two events share one builder; a run event only adds its type and run
// object. Facets take another route: the lineage computation calls the facet builder here to fill
// the output dataset's facet map, and the event builder later writes that map out with the
// dataset. The paths below are joined to the schema host when a facet or event is made.
constexpr const char* kEventSchema = "/spec/2-0-2/OpenLineage.json";
constexpr const char* kSqlJobFacet = "/spec/facets/1-1-0/SQLJobFacet.json";
constexpr const char* kJobTypeFacet = "/spec/facets/2-0-3/JobTypeJobFacet.json";
constexpr const char* kColumnLineageFacet = "/spec/facets/1-2-0/ColumnLineageDatasetFacet.json";
constexpr const char* kSchemaFacet = "/spec/facets/1-2-0/SchemaDatasetFacet.json";

JsonValue facet_base(const OpenLineageOptions& options, const char* path) {
  JsonValue facet = JsonValue::object();
  facet.set("_producer", options.producer);
  facet.set("_schemaURL", schema_url(path));
  return facet;
}

// Optional parts are left out rather than written as null. Masking is tested for presence, not for
// truth, so a value of false is still written.
JsonValue input_field_json(const OpenLineageInputField& field) {
  JsonValue out = JsonValue::object();
  out.set("field", field.field);
  out.set("name", field.name);
  out.set("namespace", field.namespace_);
  if (!field.transformations.empty()) {
    JsonValue list{JsonValue::Array{}};
    for (const auto& t : field.transformations) {
      JsonValue item = JsonValue::object();
      if (t.description) item.set("description", *t.description);
      if (t.masking) item.set("masking", *t.masking);
      item.set("subtype", t.subtype);
      item.set("type", t.type);
      list.push(std::move(item));
    }
    out.set("transformations", std::move(list));
  }
  return out;
}

// Accepts the bare or the schema-qualified name, compared exactly: table orders in schema sales
// matches both "orders" and "sales.orders". The first match in list order wins, and null means
// that none was found. The pointer refers into the caller's schema.
const SchemaTable* matching_schema_table(const ValidationSchema& schema, const std::string& dataset) {
  for (const SchemaTable& table : schema.tables) {
    if (dataset == table.name || (table.schema && dataset == *table.schema + "." + table.name)) return &table;
  }
  return nullptr;
}

JsonValue dataset_json(const OpenLineageDataset& dataset) {
  JsonValue out = JsonValue::object();
  out.set("name", dataset.name);
  out.set("namespace", dataset.namespace_);
  // Input datasets are built with no facets, so their JSON has no facets key at all.
  if (!dataset.facets.empty()) {
    JsonValue facets = JsonValue::object();
    for (const auto& [name, value] : dataset.facets) facets.set(name, value);
    out.set("facets", std::move(facets));
  }
  return out;
}

JsonValue datasets_json(const std::vector<OpenLineageDataset>& datasets) {
  JsonValue list{JsonValue::Array{}};
  for (const auto& d : datasets) list.push(dataset_json(d));
  return list;
}

JsonValue job_facets(std::string_view sql, const OpenLineageOptions& options) {
  JsonValue sql_facet = facet_base(options, kSqlJobFacet);
  sql_facet.set("dialect", std::string(dialect_name(options.dialect)));
  // The caller's text goes in unchanged, not SQL regenerated from the parsed tree.
  sql_facet.set("query", std::string(sql));
  JsonValue job_type = facet_base(options, kJobTypeFacet);
  job_type.set("integration", "TARNWICK_SQL");
  job_type.set("jobType", "QUERY");
  job_type.set("processingType", "BATCH");
  JsonValue out = JsonValue::object();
  out.set("jobType", std::move(job_type));
  out.set("sql", std::move(sql_facet));
  return out;
}

// A value made only of whitespace counts as missing, the same rule that the lineage step applies
// to producer.
Status require(const std::optional<std::string>& value, const char* key) {
  if (!value || trim_unicode_space(*value).empty())
    return option_error(std::string("Missing required option: ") + key);
  return Status();
}

Result<OpenLineageEventResult> build_event(std::string_view sql, const OpenLineageOptions& options,
                                           bool run) {
  // These checks come before any parsing, so a missing option is reported ahead of an SQL error.
  // They also make the dereferences of the optionals further down valid.
  TW_CHECK(require(options.job_namespace, "jobNamespace"));
  TW_CHECK(require(options.job_name, "jobName"));
  TW_CHECK(require(options.event_time, "eventTime"));
  if (run) {
    TW_CHECK(require(options.run_id, "runId"));
    if (!options.event_type) return option_error("Missing required option: eventType");
  }
  TW_TRY(OpenLineageColumnLineage lineage, build_openlineage_column_lineage(sql, options));
  JsonValue job = JsonValue::object();
  job.set("facets", job_facets(sql, options));
  job.set("name", *options.job_name);
  job.set("namespace", *options.job_namespace);
  JsonValue event = JsonValue::object();
  event.set("eventTime", *options.event_time);
  event.set("inputs", datasets_json(lineage.inputs));
  event.set("job", std::move(job));
  event.set("outputs", datasets_json(lineage.outputs));
  event.set("producer", options.producer);
  event.set("schemaURL", schema_url(kEventSchema));
  if (run) {
    // The enum value is used directly as an index, so the name array must keep the order of the
    // enum. The check on event_type above guarantees that a value is present.
    event.set("eventType",
              std::string(kOpenLineageEventTypeNames[static_cast<std::size_t>(*options.event_type)]));
    JsonValue run_object = JsonValue::object();
    run_object.set("facets", JsonValue::object());
    run_object.set("runId", *options.run_id);
    event.set("run", std::move(run_object));
  }
  // Warnings are returned beside the event and are not part of its JSON.
  return OpenLineageEventResult{std::move(event), std::move(lineage.warnings)};
}

}  // namespace

// Adds the lineage facet in every case and the schema facet only when the options hold a schema
// with a table matching the output's name. That name is the resolved dataset name, so a mapping
// that renames the table can leave the schema facet out.
void build_column_lineage_facet(OpenLineageDataset& output, const OpenLineageOptions& options,
                                const OpenLineageFields& fields) {
  JsonValue facet = facet_base(options, kColumnLineageFacet);
  JsonValue by_name = JsonValue::object();
  // A field without any inputs still gets an entry, with an empty inputFields list, so unresolved
  // fields stay visible in the facet.
  for (const auto& [name, inputs] : fields) {
    JsonValue list{JsonValue::Array{}};
    for (const auto& input : inputs) list.push(input_field_json(input));
    JsonValue entry = JsonValue::object();
    entry.set("inputFields", std::move(list));
    by_name.set(name, std::move(entry));
  }
  facet.set("fields", std::move(by_name));
  output.facets["columnLineage"] = std::move(facet);
  if (!options.schema) return;
  const SchemaTable* table = matching_schema_table(*options.schema, output.name);
  if (!table) return;
  JsonValue schema_facet = facet_base(options, kSchemaFacet);
  JsonValue columns{JsonValue::Array{}};
  for (std::size_t i = 0; i < table->columns.size(); ++i) {
    JsonValue column = JsonValue::object();
    column.set("name", table->columns[i].name);
    // Ordinals count from 1, so the column at index 0 gets 1.
    column.set("ordinal_position", static_cast<std::uint64_t>(i + 1));
    if (!table->columns[i].type.empty()) column.set("type", table->columns[i].type);
    columns.push(std::move(column));
  }
  schema_facet.set("fields", std::move(columns));
  output.facets["schema"] = std::move(schema_facet);
}

}  // namespace tarnwick::openlineage

namespace tarnwick {

// Neither runId nor eventType is needed here, and both are ignored if set.
Result<OpenLineageEventResult> build_openlineage_job_event(std::string_view sql,
                                                           const OpenLineageOptions& options) {
  return openlineage::build_event(sql, options, false);
}

Result<OpenLineageEventResult> build_openlineage_run_event(std::string_view sql,
                                                           const OpenLineageOptions& options) {
  return openlineage::build_event(sql, options, true);
}

}  // namespace tarnwick
