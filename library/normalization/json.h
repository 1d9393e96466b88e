// JSON access between dialects: the extraction nodes (JSON_EXTRACT, the
// arrow operators, JSON_QUERY, JSON_VALUE, JSON_EXTRACT_PATH) written as the
// call or operator of the target that returns the same value.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"
#include "normalization/context.h"
#include "normalization/dialect_sets.h"
#include "normalization/node_rows.h"

namespace tarnwick {

// A SQL/JSON constructor without its RETURNING type, for targets that take
// none; a character type becomes a cast of the constructor to that type.
Result<Expression> rewrite_json_returning(Expression node);

enum class JsonAction : std::uint8_t {
  StripConstructorReturning,
  KeyValueArgsToJsonObject,
  AggregateToJsonArrayAgg,
  ExtractToPathFunction,
  ScalarExtractToGetJsonObject,
  QueryValueToTargetFunction,
  CastJsonTextToParse,
  CastJsonToVariant,
  TryCastJsonToTryParse,
  JsonToJsonParse,
  JsonValidToIsJson,
  IsJsonToJsonValid,
  CastJsonToToJson,
  CastToFromJson,
  ToJsonForTarget,
  ExtractToGetPath,
  ObjectAggToGroupObject,
  JsonbExistsToJsonExists,
  ExtractToArrowForm,
  ExtractToSqlServerFunctions,
  ExtractToClickHouseString,
  ArrowScalarToClickHouseExtract,
  PathToClickHouseRaw,
  ScalarExtractForTarget,
  RewriteExtractPathText,
  JsonKeysForTarget,
  UnwrapParseJson,
  TextArrayPathWithNullIsNull,
  ArrayLengthForMysql,
  ArrayLengthForPostgres,
  MergePatchAsPatch,
  MergePatchNullForNull,
  LengthByType,
  QuoteAsToJson,
  RemoveAsDeleteAtPath,
  TypeNamesFromTypeof,
  TypeNamesOfSqlite,
  TypeNamesOfDuckdbForMysql,
  TypeNamesOfDuckdbForSqlite,
  KeysOfObjectsOnly,
  TextArrayPathAsJsonPointer,
  RemoveByMergePatch,
  MergePatchOfLiteralPatches,
  KeysOfObjectsByEach,
  MergePatchNullDocumentFolded,
  ObjectAggNodeAsObjectAgg,
  ObjectAggNodeAsGroupObject,
  ObjectAggNodeReported,
  EqualsAsJsonbEquality,
  MergePreserveAsJsonbConcat,
  DepthByJsonMembers,
  DepthByEachWalk,
  ContainsScalarsByArrayWalk,
  ContainsScalarsByEachWalk,
  ContainsScalarsByTypedEachWalk,
  OverlapsScalarsByEachWalk,
  OverlapsScalarsByTypedEachWalk,
  PatchAsMergePatchOfLiteral,
  ScalarExtractPathWithoutRoot,
  VariantPathAsJsonPath,
  MysqlExtractionAsText,
  SqliteExtractionAsValue,
  SqlitePathLabelsForMysql,
  SqlitePathAsPostgresKeys,
  SqliteStarLabelsAsPointer,
  ScalarExtractToClickHouseNullAsText,
  ScalarExtractToClickHouseScalarsOnly,
  ExtractAsTextToClickHouse,
  PostgresKeysAsBracketPath,
  PostgresKeysAsQuotedPath,
  PostgresTextArrayAsJsonPath,
  PostgresRunTimePathReported,
  JsonPathArrowsAsPostgresKeys,
};

// PostgreSQL's text-array path of `#>` and `#>>` as the JSON pointer of the
// target's arrows (json_pointer_paths), and whether the rule takes the
// extraction: a literal path, or under strict one it reports.
Result<Expression> text_array_path_as_json_pointer(Expression node, const NormalizationContext& c);
bool text_array_path_read_as_pointer(Expression& node, const NormalizationContext& c);

// PostgreSQL's keys and text arrays as the JSONPath texts of the target's
// extraction (json_key_paths), and whether a rule takes the node: the
// arrows and #> / #>> of the source's own text, with a chain of them as one
// path, for BigQuery (keys quoted in brackets) and Oracle (keys quoted after
// a dot); #> / #>> and the key arguments of JSON_EXTRACT_PATH and
// JSON_EXTRACT_PATH_TEXT, and the arrows but for Snowflake, for the Trino
// and Hive families and Snowflake.
inline constexpr DialectSet kPostgresTextArrayTargets =
    norm::kTrinoFamily | norm::kHiveFamily | norm::kSnowflake;
bool postgres_keys_read_as_json_path(Expression& node, const NormalizationContext& c);
Result<Expression> postgres_keys_as_bracket_path(Expression node, const NormalizationContext& c);
Result<Expression> postgres_keys_as_quoted_path(Expression node, const NormalizationContext& c);
bool postgres_text_array_read_as_json_path(Expression& node, const NormalizationContext& c);
bool postgres_key_arguments_read_as_json_path(const ast::Function& f);
Result<Expression> postgres_text_array_as_json_path(Expression node, const NormalizationContext& c);
// PostgreSQL's #> and #>> at a path known at run time, reported for a
// target without the operator.
bool postgres_run_time_path_without_target_form(Expression& node, const NormalizationContext& c);
Result<Expression> postgres_run_time_path_reported(Expression node, const NormalizationContext& c);

// The action's name as the planned rules and messages spell it
// ("json.unwrap_parse_json").
std::string_view json_action_name(JsonAction action);

// The rows of the extraction nodes (JsonExtract, JsonExtractScalar,
// JsonExtractPath, JsonQuery, JsonValue).
std::span<const norm::NodeRow> json_extraction_rows();

// The rows of casts to or from JSON, constructors with a RETURNING type, and
// the TO_JSON, JSON_KEYS and PARSE_JSON nodes (json_functions).
std::span<const norm::NodeRow> json_node_rows();

// The call, cast and constructor actions of `normalize_json`.
Result<Expression> normalize_json_function(JsonAction action, Expression node, const NormalizationContext& c);

// The document actions (json_documents): array lengths, merge patches,
// quoting, removal at paths and type names.
Result<Expression> normalize_json_document(JsonAction action, Expression node, const NormalizationContext& c);

// The node rewritten by `action`; a node of a kind the action does not take
// comes back unchanged.
Result<Expression> normalize_json(JsonAction action, Expression node, const NormalizationContext& c);

}  // namespace tarnwick
