// JSON access between dialects: the extraction nodes (JSON_EXTRACT, the
// arrow operators, JSON_QUERY, JSON_VALUE, JSON_EXTRACT_PATH) written as the
// call or operator of the target that returns the same value.
#pragma once

#include <cstdint>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "normalization/context.h"
#include "normalization/routing.h"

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
  ScalarExtractForTarget,
  RewriteExtractPathText,
  JsonKeysForTarget,
  UnwrapParseJson,
};

// The action's name as the planned rules and messages spell it
// ("json.unwrap_parse_json").
std::string_view json_action_name(JsonAction action);

// The JSON action of an extraction node (JsonExtract, JsonExtractScalar,
// JsonExtractPath, JsonQuery, JsonValue) for the dialect pair; none when
// the node needs none.
Route route_json_extraction(const Expression& node, const NormalizationContext& c);

// The JSON action of a cast to or from JSON, a constructor with a RETURNING
// type, or a TO_JSON, JSON_KEYS or PARSE_JSON node; none otherwise.
Route route_json_node(const Expression& node, const NormalizationContext& c);

// The call, cast and constructor actions of `normalize_json`.
Result<Expression> normalize_json_function(JsonAction action, Expression node, const NormalizationContext& c);

// The node rewritten by `action`; a node of a kind the action does not take
// comes back unchanged.
Result<Expression> normalize_json(JsonAction action, Expression node, const NormalizationContext& c);

}  // namespace tarnwick
