#include "transforms/spark/function_calls.h"

#include <array>
#include <string>
#include <utility>

#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/functions_251_379.h"
#include "expressions/nodes/queries.h"
#include "transforms/spark/shapes.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using spark::CallRename;
using spark::CallRule;
using spark::kAnyCount;

ast::Function& record(Expression& call) { return call.get<K::Function>(); }
std::size_t count(Expression& call) { return record(call).args.size(); }

// Rules that replace the call by a node, whatever its arguments.
Result<Expression> current_timestamp(Expression) { return spark::current_timestamp_node(); }
Result<Expression> current_date(Expression) { return Expression::unit(K::CurrentDate); }
Result<Expression> unseeded_rand(Expression) { return spark::unseeded_rand(); }

Result<Expression> coalesce(Expression call) {
  if (count(call) != 2) return call;
  auto& a = record(call).args;
  return spark::coalesce_of(std::move(a[0]), std::move(a[1]));
}

Result<Expression> length(Expression call) {
  if (count(call) != 1) return call;
  return spark::length_of(std::move(record(call).args[0]));
}

Result<Expression> ceil(Expression call) {
  if (count(call) != 1) return call;
  return spark::ceil_of(std::move(record(call).args[0]));
}

Result<Expression> unix_timestamp(Expression call) {
  if (count(call) != 0) return call;
  std::vector<Expression> args;
  args.push_back(spark::current_timestamp_node());
  return make_named_function("UNIX_TIMESTAMP", std::move(args));
}

Result<Expression> struct_call(Expression call) {
  return make_named_function("STRUCT", name_struct_fields(std::move(record(call).args)));
}

Result<Expression> named_struct(Expression call) { return spark::pairs_to_struct(std::move(call)); }

// OBJECT_CONSTRUCT('a', 1, k, v ...): string keys name their values, other
// literal keys give nothing, any other key gives its bare value.
Result<Expression> object_construct(Expression call) {
  const std::size_t n = count(call);
  if (n < 2 || n % 2 != 0) return call;
  auto& a = record(call).args;
  std::vector<Expression> items;
  for (std::size_t i = 0; i < n; i += 2) {
    if (const std::string* key = spark::string_text(a[i])) {
      items.push_back(make_alias(std::move(a[i + 1]), *key));
    } else if (!a[i].is(K::Literal)) {
      items.push_back(std::move(a[i + 1]));
    }
  }
  return make_named_function("STRUCT", std::move(items));
}

Result<Expression> array_construct_compact(Expression call) {
  std::vector<Expression> args;
  args.push_back(make_named_function("ARRAY", std::move(record(call).args)));
  return make_named_function("ARRAY_COMPACT", std::move(args));
}

// TO_ARRAY(x): an array literal as ARRAY(...), anything else as
// IF(x IS NULL, NULL, ARRAY(x)).
Result<Expression> to_array(Expression call) {
  if (count(call) != 1) return call;
  Expression value = std::move(record(call).args[0]);
  if (auto* array = value.get_if<K::ArrayFunc>())
    return make_named_function("ARRAY", std::move(array->expressions));
  ast::IsNull test;
  test.this_ = value;
  ast::IfFunc iff;
  iff.condition = Expression::make<K::IsNull>(std::move(test));
  iff.true_value = Expression::unit(K::Null);
  std::vector<Expression> one;
  one.push_back(std::move(value));
  iff.false_value = make_named_function("ARRAY", std::move(one));
  iff.original_name = "IF";
  return Expression::make<K::IfFunc>(std::move(iff));
}

// GET_PATH(v, 'a.b') as GET_JSON_OBJECT(v, '$.a.b').
Result<Expression> get_path(Expression call) {
  if (count(call) != 2) return call;
  auto& a = record(call).args;
  if (const std::string* path = spark::string_text(a[1])) {
    std::string text = *path;
    if (text.empty() || text.front() != '$')
      text.insert(0, !text.empty() && text.front() == '[' ? "$" : "$.");
    a[1] = make_string_literal(std::move(text));
  }
  return make_named_function("GET_JSON_OBJECT", std::move(a));
}

Result<Expression> parse_json(Expression call) {
  if (count(call) == 1) return std::move(record(call).args[0]);
  return spark::rename_call("FROM_JSON", std::move(record(call)));
}

Result<Expression> str_to_map(Expression call) {
  if (count(call) != 1) return call;
  auto& a = record(call).args;
  a.push_back(make_string_literal(","));
  a.push_back(make_string_literal(":"));
  return make_named_function("STR_TO_MAP", std::move(a));
}

Result<Expression> strpos(Expression call) { return spark::strpos_as_locate(std::move(call)); }
Result<Expression> charindex(Expression call) { return spark::charindex_as_locate(std::move(call)); }
Result<Expression> regexp_substr(Expression call) { return spark::regexp_substr_as_extract(std::move(call)); }
Result<Expression> date_part(Expression call) { return spark::date_part_as_extract(std::move(call)); }

// Spark's REGEXP_REPLACE takes a position as its fourth argument.
Result<Expression> regexp_replace(Expression call) {
  return spark::regexp_replace_trimmed(std::move(call), 4, "spark");
}

// COLLECT_LIST takes one argument and gives an array: the string
// aggregates join it with their separator.
Result<Expression> string_aggregate(Expression call) {
  if (count(call) == 0) return call;
  const UpperKey name(record(call).name);
  const bool distinct = spark::call_distinct(call);
  return spark::array_join_of_collected(std::move(record(call).args), distinct,
                                        spark::default_separator(name.view()));
}

Result<Expression> uuid_string(Expression call) {
  if (count(call) == 0) return make_named_function("UUID", {});
  return make_named_function("UUID_STRING", std::move(record(call).args));
}

Result<Expression> to_date(Expression call) {
  if (count(call) != 2) return call;
  auto& a = record(call).args;
  const std::string* format = spark::string_text(a[1]);
  if (!format || *format != "yyyy-MM-dd") return call;
  a.pop_back();
  return make_named_function("TO_DATE", std::move(a));
}

// Monday 1 to Sunday 7: Spark's DAYOFWEEK counts from Sunday, WEEKDAY from
// Monday at 0.
Result<Expression> dayofweek_iso(Expression call) {
  if (count(call) != 1) return call;
  Expression weekday = make_named_function("WEEKDAY", std::move(record(call).args));
  return spark::paren(make_binary<K::Add>(std::move(weekday), make_number_literal("1")));
}

constexpr auto kRenames = std::to_array<CallRename>({
    {"APPROX_DISTINCT", "APPROX_COUNT_DISTINCT"},
    {"ARRAY_AGG", "COLLECT_LIST"},
    {"ARRAY_LENGTH", "SIZE"},
    {"ARRAY_SLICE", "SLICE"},
    {"ARRAY_TO_STRING", "ARRAY_JOIN"},
    {"BITWISE_LEFT_SHIFT", "SHIFTLEFT"},
    {"BITWISE_RIGHT_SHIFT", "SHIFTRIGHT"},
    {"BIT_GET", "GETBIT"},
    {"CARDINALITY", "SIZE"},
    {"DATEADD", "DATE_ADD"},
    {"DATEDIFF", "DATEDIFF"},
    {"DATEPART", "EXTRACT"},
    {"DATE_ADD", "DATE_ADD"},
    {"DATE_DIFF", "DATEDIFF"},
    {"DATE_FROM_PARTS", "MAKE_DATE"},
    {"ENDSWITH", "ENDSWITH"},
    {"ENDS_WITH", "ENDSWITH"},
    {"FORMAT", "FORMAT_STRING"},
    {"GENERATE_SERIES", "SEQUENCE"},
    {"JSON_EXTRACT", "GET_JSON_OBJECT"},
    {"JSON_EXTRACT_SCALAR", "GET_JSON_OBJECT"},
    {"LOGICAL_AND", "BOOL_AND"},
    {"REGEXP_LIKE", "RLIKE"},
    {"RLIKE", "RLIKE"},
    {"ROW", "STRUCT"},
    {"STARTSWITH", "STARTSWITH"},
    {"STARTS_WITH", "STARTSWITH"},
    {"STRFTIME", "DATE_FORMAT"},
    {"TO_CHAR", "DATE_FORMAT"},
    {"UNNEST", "EXPLODE"},
    {"VARIANCE_POP", "VAR_POP"},
    {"WEEK_OF_YEAR", "WEEKOFYEAR"},
});
static_assert(keys_ascending(kRenames));

constexpr auto kRules = std::to_array<CallRule>({
    {"ARRAY_CONSTRUCT_COMPACT", array_construct_compact},
    {"CEIL", ceil},
    {"CEILING", ceil},
    {"CHARINDEX", charindex},
    {"CURDATE", current_date},
    {"CURRENT_DATE", current_date},
    {"CURRENT_TIMESTAMP", current_timestamp},
    {"DATE_PART", date_part},
    {"DAYOFWEEK_ISO", dayofweek_iso},
    {"GETDATE", current_timestamp},
    {"GET_PATH", get_path},
    {"GROUP_CONCAT", string_aggregate},
    {"IFNULL", coalesce},
    {"ISNULL", coalesce},
    {"LEN", length},
    {"LISTAGG", string_aggregate},
    {"NAMED_STRUCT", named_struct},
    {"NOW", current_timestamp},
    {"NVL", coalesce},
    {"OBJECT_CONSTRUCT", object_construct},
    {"PARSE_JSON", parse_json},
    {"RAND", unseeded_rand},
    {"RANDOM", unseeded_rand},
    {"REGEXP_REPLACE", regexp_replace},
    {"REGEXP_SUBSTR", regexp_substr},
    {"STRING_AGG", string_aggregate},
    {"STRPOS", strpos},
    {"STRUCT", struct_call},
    {"STR_TO_MAP", str_to_map},
    {"TO_ARRAY", to_array},
    {"TO_DATE", to_date},
    {"UNIX_TIMESTAMP", unix_timestamp},
    {"UUID_STRING", uuid_string},
});
static_assert(keys_ascending(kRules));

}  // namespace

std::vector<Expression> name_struct_fields(std::vector<Expression> args) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    Expression& x = args[i];
    if (x.is(K::Alias) || x.is(K::Star)) continue;
    if (const auto* c = x.get_if<K::Column>(); c && !c->table) {
      std::string name = c->name.name;
      x = make_alias(std::move(x), std::move(name));
    } else {
      x = make_alias(std::move(x), "col" + std::to_string(i + 1));
    }
  }
  return args;
}

Result<Expression> rewrite_spark_function(Expression call) {
  return spark::rewrite_by_name(std::move(call), kRenames, kRules);
}

}  // namespace tarnwick
