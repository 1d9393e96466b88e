// OpenLineage output of one SQL statement: the column-lineage facet with
// the datasets the statement reads and writes, and the job and run events
// that embed them. Every JSON object keeps its keys in byte order.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ast_json/json_value.h"
#include "dialect_type.h"
#include "error.h"
#include "schema/validation_schema.h"

namespace tarnwick {

struct DatasetRef {
  std::string namespace_;
  std::string name;

  bool operator==(const DatasetRef&) const = default;
};

enum class OpenLineageEventType : std::uint8_t { Start, Running, Complete, Abort, Fail, Other };

// The texts START ... OTHER, in enumeration order.
inline constexpr std::string_view kOpenLineageEventTypeNames[] = {"START", "RUNNING", "COMPLETE",
                                                                  "ABORT", "FAIL",    "OTHER"};

struct OpenLineageOptions {
  DialectType dialect = DialectType::Generic;
  std::string producer;
  std::optional<std::string> dataset_namespace;
  std::map<std::string, DatasetRef> dataset_mappings;  // by table name, byte order
  std::optional<DatasetRef> output_dataset;
  std::optional<ValidationSchema> schema;
  std::optional<std::string> job_namespace;
  std::optional<std::string> job_name;
  std::optional<std::string> event_time;
  std::optional<std::string> run_id;
  std::optional<OpenLineageEventType> event_type;
};

struct OpenLineageDataset {
  std::string namespace_;
  std::string name;
  std::map<std::string, ast_json::JsonValue> facets;  // by facet name
};

struct OpenLineageWarning {
  std::string code;
  std::string message;

  bool operator==(const OpenLineageWarning&) const = default;
};

struct OpenLineageTransformation {
  std::string type;     // DIRECT, INDIRECT
  std::string subtype;  // IDENTITY, TRANSFORMATION, AGGREGATION, FILTER
  std::optional<std::string> description;
  std::optional<bool> masking;

  auto operator<=>(const OpenLineageTransformation&) const = default;
};

struct OpenLineageInputField {
  std::string namespace_;
  std::string name;
  std::string field;
  std::vector<OpenLineageTransformation> transformations;
};

using OpenLineageFields = std::map<std::string, std::vector<OpenLineageInputField>>;

struct OpenLineageColumnLineage {
  std::string producer;
  std::string schema_url;
  OpenLineageFields fields;
  std::vector<OpenLineageDataset> inputs;
  std::vector<OpenLineageDataset> outputs;
  std::vector<OpenLineageWarning> warnings;
};

struct OpenLineageEventResult {
  ast_json::JsonValue event;
  std::vector<OpenLineageWarning> warnings;
};

Result<OpenLineageColumnLineage> build_openlineage_column_lineage(std::string_view sql,
                                                                  const OpenLineageOptions& options);
Result<OpenLineageEventResult> build_openlineage_job_event(std::string_view sql,
                                                           const OpenLineageOptions& options);
Result<OpenLineageEventResult> build_openlineage_run_event(std::string_view sql,
                                                           const OpenLineageOptions& options);

}  // namespace tarnwick
