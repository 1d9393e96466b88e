// JSON calls, casts and constructors between dialects: building objects
// and arrays from key/value arguments and aggregates, parsing and testing
// JSON text, casts to and from JSON, serializing to JSON text, key lists,
// and the RETURNING type of constructors for targets that take none.
#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "normalization/dialect_sets.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/json.h"
#include "normalization/json_paths.h"
#include "normalization/route_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "transforms/shared/json_returning.h"
#include "tree/build.h"

namespace tarnwick {

using K = Kind;
using A = JsonAction;
using DT = ast::DataType;
using namespace norm;

namespace {

constexpr DialectSet kFromJsonTargets{D::Spark, D::Databricks};
constexpr DialectSet kToJsonTargets{D::BigQuery, D::DuckDB, D::Trino, D::Presto};
constexpr DialectSet kJsonKeysTargets{D::Snowflake, D::Spark, D::Databricks};
constexpr DialectSet kUnwrapParseTargets{D::MySQL, D::SQLite, D::Doris, D::StarRocks};
constexpr DialectSet kParseTextTargets{D::Snowflake, D::Trino, D::Presto, D::Athena};
// The sources whose JSON_OBJECTAGG(k, v) (Oracle's JSON_OBJECTAGG(KEY k
// VALUE v)) aggregates one key and value per row into an object, a NULL
// value kept as null, NULL over no rows.
constexpr DialectSet kObjectAggReaders{D::MySQL, D::TiDB, D::SingleStore, D::StarRocks, D::Doris, D::Oracle};
// The targets that write MySQL's JSON_OBJECTAGG(k, v) as it is or as their
// own aggregate of the key and value (the Trino family's MAP_AGG cast to
// JSON, written by its transform).
constexpr DialectSet kObjectAggWriters{D::MySQL,      D::TiDB,   D::StarRocks, D::Doris,
                                       D::PostgreSQL, D::SQLite, D::DuckDB,    D::Oracle,
                                       D::Trino,      D::Presto, D::Dune,      D::Athena};
// The targets without an IS JSON predicate whose JSON_VALID tells whether a
// text is JSON of any kind, NULL for NULL.
constexpr DialectSet kJsonValidTargets{D::MySQL, D::DuckDB, D::SQLite};

std::vector<Expression> exprs_of(Expression a) {
  std::vector<Expression> v;
  v.push_back(std::move(a));
  return v;
}
std::vector<Expression> exprs_of(Expression a, Expression b) {
  std::vector<Expression> v;
  v.push_back(std::move(a));
  v.push_back(std::move(b));
  return v;
}

Expression call(std::string_view name, std::vector<Expression> args) {
  return make_function_expression(std::string(name), std::move(args));
}

bool is_json_type(const DT& d) { return d.is<DT::Json>(); }
bool is_character_type(const DT& d) {
  return d.is<DT::Char>() || d.is<DT::VarChar>() || d.is<DT::String>() || d.is<DT::Text>() ||
         d.is<DT::TextWithLength>();
}

const std::string* call_name(const Expression& e) {
  if (const auto* f = e.get_if<K::Function>()) return &f->name;
  return nullptr;
}

bool named_one_of(const Expression& e, std::initializer_list<std::string_view> names) {
  const std::string* n = call_name(e);
  if (!n) return false;
  for (std::string_view w : names) {
    if (word_equal(*n, w)) return true;
  }
  return false;
}

// The type a RETURNING clause names: a data type node, or the type inside
// a FORMAT JSON wrapper.
std::optional<DT> returning_data_type(const std::optional<Expression>& e) {
  if (!e) return std::nullopt;
  if (const auto* t = e->get_if<K::DataType>()) return *t;
  if (const auto* f = e->get_if<K::JSONFormat>()) return returning_data_type(f->this_);
  return std::nullopt;
}

}  // namespace

Result<Expression> rewrite_json_returning(Expression node) {
  std::optional<DT> removed;
  if (auto* o = node.get_if<K::JsonObject>()) {
    removed = std::move(o->returning_type);
    o->returning_type.reset();
    o->format_json = false;
    o->encoding.reset();
  } else {
    auto take = [&removed](std::optional<Expression>& r) {
      removed = returning_data_type(r);
      r.reset();
    };
    if (auto* o = node.get_if<K::JSONObject>()) take(o->return_type);
    if (auto* o = node.get_if<K::JSONObjectAgg>()) take(o->return_type);
    if (auto* o = node.get_if<K::JSONArray>()) take(o->return_type);
    if (auto* o = node.get_if<K::JSONArrayAgg>()) take(o->return_type);
  }
  if (removed && is_character_type(*removed)) return make_cast(std::move(node), std::move(*removed));
  return node;
}

namespace {

// The schema text FROM_JSON reads for a type.
std::string schema_text(const DT& d) {
  if (d.is<DT::Boolean>()) return "BOOLEAN";
  if (d.is<DT::TinyInt>()) return "TINYINT";
  if (d.is<DT::SmallInt>()) return "SMALLINT";
  if (d.is<DT::Int>()) return "INT";
  if (d.is<DT::BigInt>()) return "BIGINT";
  if (d.is<DT::Float>()) return "FLOAT";
  if (d.is<DT::Double>()) return "DOUBLE";
  if (const auto* dec = d.get_if<DT::Decimal>()) {
    if (!dec->precision) return "DECIMAL";
    if (!dec->scale) return "DECIMAL(" + std::to_string(*dec->precision) + ")";
    return "DECIMAL(" + std::to_string(*dec->precision) + ", " + std::to_string(*dec->scale) + ")";
  }
  if (is_character_type(d) || d.is<DT::Json>() || d.is<DT::JsonB>()) return "STRING";
  if (d.is<DT::Binary>()) return "BINARY";
  if (d.is<DT::Date>()) return "DATE";
  if (d.is<DT::Timestamp>()) return "TIMESTAMP";
  if (const auto* a = d.get_if<DT::Array>()) return "ARRAY<" + schema_text(*a->element_type) + ">";
  if (const auto* m = d.get_if<DT::Map>())
    return "MAP<" + schema_text(*m->key_type) + ", " + schema_text(*m->value_type) + ">";
  if (const auto* s = d.get_if<DT::Struct>()) {
    std::string out = "STRUCT<";
    for (std::size_t i = 0; i < s->fields_.size(); ++i) {
      if (i > 0) out += ", ";
      const auto& field = s->fields_[i];
      if (!field.name.empty()) out += field.name + ": ";
      out += schema_text(field.data_type);
    }
    return out + ">";
  }
  if (const auto* c = d.get_if<DT::Custom>()) return c->name;
  return std::visit([](const auto& alt) { return ascii_upper(std::decay_t<decltype(alt)>::kName); }, d.value);
}

Expression json_array_agg_of_function(Expression node) {
  auto& f = node.get<K::Function>();
  if (f.args.size() == 1 && !f.distinct) {
    ast::JsonArrayAggFunc agg;
    agg.this_ = std::move(f.args[0]);
    return Expression::make<K::JsonArrayAgg>(std::move(agg));
  }
  f.name = "JSON_ARRAYAGG";
  return node;
}

Expression json_array_agg_of_aggregate(Expression node) {
  auto& a = node.get<K::AggregateFunction>();
  if (a.args.size() == 1 && !a.distinct && !a.filter && !a.limit && !a.ignore_nulls) {
    ast::JsonArrayAggFunc agg;
    agg.this_ = std::move(a.args[0]);
    if (!a.order_by.empty()) {
      for (auto& o : a.order_by) {
        if (!o.nulls_first) o.nulls_first = o.desc;
      }
      agg.order_by = std::move(a.order_by);
    }
    return Expression::make<K::JsonArrayAgg>(std::move(agg));
  }
  a.name = "JSON_ARRAYAGG";
  return node;
}

std::vector<Expression> take_args(Expression& node) {
  if (auto* f = node.get_if<K::Function>()) return std::move(f->args);
  if (auto* a = node.get_if<K::AggregateFunction>()) return std::move(a->args);
  return {};
}

Expression jsonb_exists(Expression node) {
  auto& f = node.get<K::Function>();
  if (f.args.size() != 2) return node;
  const std::string* key = plain_string_text(f.args[1]);
  if (!key) return node;
  // A key that is not a plain name is quoted in the path, so it stays one
  // key.
  std::string path = "$";
  append_json_path_segment(path, *key, false);
  return call("JSON_EXISTS", exprs_of(std::move(f.args[0]), make_string_literal(std::move(path))));
}

Expression is_json_of(Expression node) {
  auto& f = node.get<K::Function>();
  ast::IsJson test;
  test.this_ = std::move(f.args[0]);
  return Expression::make<K::IsJson>(std::move(test));
}

Expression cast_operand(Expression node) { return std::move(shared_record<ast::Cast>(node).this_); }

Expression to_json_for_target(Expression node, const NormalizationContext& c) {
  auto& u = node.get<K::ToJson>();
  if (c.to(kTrinoPresto))
    return call("JSON_FORMAT", exprs_of(make_cast(std::move(u.this_), custom_type("JSON"))));
  if (writes_json_calls(c, JsonCallStyle::ToJsonStringCalls))
    return call("TO_JSON_STRING", exprs_of(std::move(u.this_)));
  ast::UnaryFunc rebuilt;
  rebuilt.this_ = std::move(u.this_);
  Expression to_json = Expression::make<K::ToJson>(std::move(rebuilt));
  if (writes_json_calls(c, JsonCallStyle::JsonTextCasts))
    return make_cast(std::move(to_json), DT(DT::Text{}));
  return to_json;
}

}  // namespace

namespace {

using R = NodeRow;

// The tests of the rows: each reads the node of the row's kind.
bool returning_between_dialects(Expression& node, const NormalizationContext& c) {
  return has_json_returning(node) && !c.same_pair();
}
bool to_json(Expression& node, const NormalizationContext&) {
  return is_json_type(shared_record<ast::Cast>(node).to);
}
// IS JSON of any kind (no type or VALUE), with no demand on unique keys.
bool untyped_is_json(Expression& node, const NormalizationContext&) {
  const auto& test = node.get<K::IsJson>();
  return (!test.json_type || word_equal(*test.json_type, "VALUE")) && !test.unique_keys;
}
bool text_to_json(Expression& node, const NormalizationContext&) {
  const auto& cast = shared_record<ast::Cast>(node);
  return is_json_type(cast.to) && plain_string_text(cast.this_) != nullptr;
}
bool to_json_or_jsonb(Expression& node, const NormalizationContext&) {
  const DT& to = shared_record<ast::Cast>(node).to;
  return is_json_type(to) || to.is<DT::JsonB>();
}
// ARRAY, STRUCT or MAP of a parsed or extracted JSON value.
bool json_value_to_collection(Expression& node, const NormalizationContext&) {
  const auto& cast = shared_record<ast::Cast>(node);
  const DT& to = cast.to;
  return (to.is<DT::Array>() || to.is<DT::Struct>() || to.is<DT::Map>()) &&
         (cast.this_.is(K::ParseJson) ||
          named_one_of(cast.this_, {"GET_JSON_OBJECT", "JSON_EXTRACT", "JSON_EXTRACT_SCALAR"}));
}

// Rows of one kind are tried in their order; the first that holds gives the
// action.
constexpr std::array kJsonNodeRowsAsWritten{
    R{.kind = K::JsonObject,
      .write = kTsqlFamily,
      .when = returning_between_dialects,
      .route = rule(A::StripConstructorReturning)},
    R{.kind = K::JSONObject,
      .write = kTsqlFamily,
      .when = returning_between_dialects,
      .route = rule(A::StripConstructorReturning)},
    R{.kind = K::JSONObjectAgg,
      .write = kTsqlFamily,
      .when = returning_between_dialects,
      .route = rule(A::StripConstructorReturning)},
    R{.kind = K::JSONArray,
      .write = kTsqlFamily,
      .when = returning_between_dialects,
      .route = rule(A::StripConstructorReturning)},
    R{.kind = K::JSONArrayAgg,
      .write = kTsqlFamily,
      .when = returning_between_dialects,
      .route = rule(A::StripConstructorReturning)},
    R{.kind = K::IsJson,
      .write = kJsonValidTargets,
      .when = untyped_is_json,
      .route = rule(A::IsJsonToJsonValid)},
    R{.kind = K::Cast,
      .read = kDuckDB,
      .write = kSnowflake,
      .when = to_json,
      .route = rule(A::CastJsonToVariant)},
    R{.kind = K::Cast,
      .write = kParseTextTargets,
      .when = text_to_json,
      .route = rule(A::CastJsonTextToParse)},
    R{.kind = K::Cast,
      .read = kDuckDB,
      .write = kTrinoFamily,
      .when = to_json,
      .route = rule(A::CastJsonTextToParse)},
    R{.kind = K::Cast,
      .write = kFromJsonTargets,
      .when = to_json_or_jsonb,
      .route = rule(A::CastJsonToToJson)},
    R{.kind = K::Cast,
      .write = kFromJsonTargets,
      .when = json_value_to_collection,
      .route = rule(A::CastToFromJson)},
    R{.kind = K::TryCast,
      .read = kDuckDB,
      .write = kTrinoFamily,
      .when = to_json,
      .route = rule(A::TryCastJsonToTryParse)},
    R{.kind = K::ToJson, .write = kToJsonTargets, .route = rule(A::ToJsonForTarget)},
    R{.kind = K::JsonKeys, .write = kJsonKeysTargets, .route = rule(A::JsonKeysForTarget)},
    R{.kind = K::JsonKeys, .read = kMySQL, .write = kDuckDB, .route = rule(A::KeysOfObjectsOnly)},
    R{.kind = K::ParseJson, .write = kUnwrapParseTargets, .route = rule(A::UnwrapParseJson)},
    R{.kind = K::JsonArrayLength, .read = kSQLite, .write = kMySQL, .route = rule(A::ArrayLengthForMysql)},
    R{.kind = K::JsonArrayLength, .read = kDuckDB, .write = kMySQL, .route = rule(A::ArrayLengthForMysql)},
    R{.kind = K::JsonArrayLength,
      .read = kSQLite,
      .write = kPostgres,
      .route = rule(A::ArrayLengthForPostgres)},
    R{.kind = K::JsonArrayLength,
      .read = kDuckDB,
      .write = kPostgres,
      .route = rule(A::ArrayLengthForPostgres)},
    R{.kind = K::JsonType, .read = kMySQL, .write = kPostgres, .route = rule(A::TypeNamesFromTypeof)},
    R{.kind = K::JsonType, .read = kSQLite, .write = kMySQL | kDuckDB, .route = rule(A::TypeNamesOfSqlite)},
    R{.kind = K::JsonType, .read = kDuckDB, .write = kMySQL, .route = rule(A::TypeNamesOfDuckdbForMysql)},
    R{.kind = K::JsonType, .read = kDuckDB, .write = kSQLite, .route = rule(A::TypeNamesOfDuckdbForSqlite)},
    R{.kind = K::JsonKeys, .read = kMySQL, .write = kSQLite, .route = rule(A::KeysOfObjectsByEach)},
    R{.kind = K::JSONObjectAgg,
      .read = kObjectAggReaders,
      .write = kPostgres | kSQLite,
      .route = rule(A::ObjectAggNodeAsObjectAgg)},
    R{.kind = K::JSONObjectAgg,
      .read = kObjectAggReaders,
      .write = kDuckDB,
      .route = rule(A::ObjectAggNodeAsGroupObject)},
    R{.kind = K::JSONObjectAgg,
      .read = kObjectAggReaders,
      .write = DialectSet::all().without(kObjectAggWriters),
      .route = rule(A::ObjectAggNodeReported)},
};

// MySQL's JSON_KEYS(j) for SQLite, which has no such call: the keys of an
// object in its order, as a JSON array; NULL for a text that is no JSON, for
// JSON that is no object and for NULL (json_type refuses a text that is no
// JSON, so the tests are nested):
//   CASE WHEN json_valid(j) THEN CASE WHEN json_type(j) = 'object'
//     THEN (SELECT json_group_array(k.key) FROM json_each(j) AS k) END END
Result<Expression> keys_of_object_by_each(Expression node, const NormalizationContext& c) {
  Expression& doc = node.get<K::JsonKeys>().this_;
  UsedNames used;
  collect_used_names(used, doc);
  const std::string each = claim_unique_name(used, "k");
  TW_TRY(Expression valid, c.copy(doc));
  TW_TRY(Expression typed, c.copy(doc));
  ast::Select keys;
  keys.expressions.push_back(call("JSON_GROUP_ARRAY", exprs_of(make_qualified_column(each, "key"))));
  keys.from.emplace();
  keys.from->expressions.push_back(make_alias(call("JSON_EACH", exprs_of(std::move(doc))), each));
  ast::Subquery value;
  value.this_ = Expression::make<K::Select>(std::move(keys));
  ast::Case object;
  object.whens.emplace_back(
      make_binary<K::Eq>(call("JSON_TYPE", exprs_of(std::move(typed))), make_string_literal("object")),
      Expression::make<K::Subquery>(std::move(value)));
  ast::Case guard;
  guard.whens.emplace_back(call("JSON_VALID", exprs_of(std::move(valid))),
                           Expression::make<K::Case>(std::move(object)));
  return Expression::make<K::Case>(std::move(guard));
}

}  // namespace

std::span<const NodeRow> json_node_rows() { return kJsonNodeRowsAsWritten; }

namespace {

// MySQL's JSON_OBJECTAGG(k, v) (Oracle's too) as the target's aggregate of the key and the
// value (SQLite's JSON_OBJECT_AGG is its JSON_GROUP_OBJECT, NULL over no
// rows). A NULL-handling, unique-keys or RETURNING clause has no such form.
Result<Expression> object_agg_node_as_call(Expression node, const NormalizationContext& c,
                                           std::string_view name) {
  auto* o = node.get_if<K::JSONObjectAgg>();
  if (o == nullptr || o->expressions.size() != 1 || !o->expressions[0].is(K::JSONKeyValue)) return node;
  if (o->null_handling || o->unique_keys || o->return_type)
    return refuse(std::move(node), c, "JSON_OBJECTAGG with NULL ON NULL, UNIQUE KEYS or RETURNING");
  auto& pair = o->expressions[0].get<K::JSONKeyValue>();
  return make_aggregate_function_node(
      name, make_expression_list(std::move(pair.this_), std::move(pair.expression)), false, std::nullopt);
}

}  // namespace

Result<Expression> normalize_json_function(JsonAction action, Expression node,
                                           const NormalizationContext& c) {
  switch (action) {
    case A::StripConstructorReturning:
      return has_json_returning(node) ? rewrite_json_returning(std::move(node)) : std::move(node);
    case A::KeyValueArgsToJsonObject: {
      if (!node.is(K::Function)) return node;
      std::vector<Expression> args = take_args(node);
      if (args.size() % 2 != 0)
        return Error::internal("action selected only for even key/value argument lists");
      ast::JsonObjectFunc object;
      for (std::size_t i = 0; i < args.size(); i += 2)
        object.pairs.emplace_back(std::move(args[i]), std::move(args[i + 1]));
      return Expression::make<K::JsonObject>(std::move(object));
    }
    case A::AggregateToJsonArrayAgg:
      if (node.is(K::Function)) return json_array_agg_of_function(std::move(node));
      if (node.is(K::AggregateFunction)) return json_array_agg_of_aggregate(std::move(node));
      return node;
    case A::ObjectAggToGroupObject:
      if (auto* agg = node.get_if<K::AggregateFunction>()) {
        // FILTER stays on the aggregate; DISTINCT, ORDER BY and LIMIT have
        // no JSON_GROUP_OBJECT form.
        if (agg->distinct || !agg->order_by.empty() || agg->limit)
          return refuse(std::move(node), c, "JSON_OBJECT_AGG with DISTINCT, ORDER BY or LIMIT");
        agg->name = "JSON_GROUP_OBJECT";
        return node;
      }
      if (!node.is(K::Function)) return node;
      return call("JSON_GROUP_OBJECT", take_args(node));
    case A::JsonbExistsToJsonExists:
      return node.is(K::Function) ? jsonb_exists(std::move(node)) : std::move(node);
    case A::JsonToJsonParse:
      return node.is(K::Function) ? call("JSON_PARSE", take_args(node)) : std::move(node);
    case A::JsonValidToIsJson:
      return node.is(K::Function) && !node.get<K::Function>().args.empty() ? is_json_of(std::move(node))
                                                                           : std::move(node);
    case A::IsJsonToJsonValid: {
      if (!node.is(K::IsJson)) return node;
      auto& test = node.get<K::IsJson>();
      Expression valid = call("JSON_VALID", exprs_of(std::move(test.this_)));
      return test.negated ? make_not(std::move(valid)) : valid;
    }
    case A::CastJsonTextToParse:
      if (!node.is(K::Cast)) return node;
      return call(writes_json_calls(c, JsonCallStyle::VariantCalls) ? "PARSE_JSON" : "JSON_PARSE",
                  exprs_of(cast_operand(std::move(node))));
    case A::CastJsonToVariant:
      if (node.is(K::Cast)) {
        auto& cast = node.get<K::Cast>();
        cast.to = custom_type("VARIANT");
        cast.double_colon_syntax = false;
      }
      return node;
    case A::TryCastJsonToTryParse:
      if (!node.is(K::TryCast)) return node;
      return call("TRY", exprs_of(call("JSON_PARSE", exprs_of(cast_operand(std::move(node))))));
    case A::CastJsonToToJson:
      if (!node.is(K::Cast)) return node;
      return call("TO_JSON", exprs_of(cast_operand(std::move(node))));
    case A::CastToFromJson: {
      if (!node.is(K::Cast)) return node;
      const std::string schema = schema_text(node.get<K::Cast>().to);
      Expression inner = cast_operand(std::move(node));
      if (auto* parse = inner.get_if<K::ParseJson>()) inner = std::move(parse->this_);
      return call("FROM_JSON", exprs_of(std::move(inner), make_string_literal(schema)));
    }
    case A::ToJsonForTarget:
      return node.is(K::ToJson) ? to_json_for_target(std::move(node), c) : std::move(node);
    case A::JsonKeysForTarget:
      if (!node.is(K::JsonKeys)) return node;
      if (writes_json_calls(c, JsonCallStyle::VariantCalls))
        return call("OBJECT_KEYS", exprs_of(std::move(node.get<K::JsonKeys>().this_)));
      return call("JSON_OBJECT_KEYS", exprs_of(std::move(node.get<K::JsonKeys>().this_)));
    case A::KeysOfObjectsOnly: {
      // MySQL's JSON_KEYS(j) of a text that is no JSON, or of JSON that is no
      // object, is NULL, where DuckDB's stops with an error or gives [] for an
      // array, and its keys are a list where MySQL's are a JSON array:
      // CASE WHEN JSON_VALID(j) AND JSON_TYPE(j) = 'OBJECT' THEN TO_JSON(JSON_KEYS(j)) END.
      auto* keys = node.get_if<K::JsonKeys>();
      if (!keys) return node;
      TW_TRY(Expression valid, c.copy(keys->this_));
      TW_TRY(Expression typed, c.copy(keys->this_));
      Expression object =
          make_binary<K::Eq>(call("JSON_TYPE", exprs_of(std::move(typed))), make_string_literal("OBJECT"));
      ast::UnaryFunc text;
      text.this_ = std::move(node);
      ast::Case guard;
      guard.whens.emplace_back(make_and(call("JSON_VALID", exprs_of(std::move(valid))), std::move(object)),
                               to_json_for_target(Expression::make<K::ToJson>(std::move(text)), c));
      return Expression::make<K::Case>(std::move(guard));
    }
    case A::KeysOfObjectsByEach:
      return node.is(K::JsonKeys) ? keys_of_object_by_each(std::move(node), c) : std::move(node);
    case A::ObjectAggNodeAsObjectAgg:
      return object_agg_node_as_call(std::move(node), c, "JSON_OBJECT_AGG");
    case A::ObjectAggNodeAsGroupObject:
      return object_agg_node_as_call(std::move(node), c, "JSON_GROUP_OBJECT");
    case A::ObjectAggNodeReported:
      return node.is(K::JSONObjectAgg) ? refuse(std::move(node), c, "the function JSON_OBJECTAGG")
                                       : std::move(node);
    case A::UnwrapParseJson:
      return node.is(K::ParseJson) ? std::move(node.get<K::ParseJson>().this_) : std::move(node);
    default:
      return node;
  }
}

}  // namespace tarnwick
