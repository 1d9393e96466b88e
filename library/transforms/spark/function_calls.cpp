#include "transforms/spark/function_calls.h"

#include <string>
#include <utility>

#include "expressions/nodes/collection_functions.h"
#include "expressions/nodes/conditional_functions.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/spark/family_calls.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;

ast::Function& record(Expression& call) { return call.get<K::Function>(); }
std::size_t count(Expression& call) { return record(call).args.size(); }

}  // namespace

namespace spark::calls {

Result<Expression> unix_timestamp(Expression call) {
  if (count(call) != 0) return call;
  std::vector<Expression> args;
  args.push_back(current_timestamp_node());
  return make_named_function("UNIX_TIMESTAMP", std::move(args));
}

Result<Expression> struct_call(Expression call) {
  return make_named_function("STRUCT", name_struct_fields(std::move(record(call).args)));
}

Result<Expression> named_struct(Expression call) { return pairs_to_struct(std::move(call)); }

// OBJECT_CONSTRUCT('a', 1, k, v ...): string keys name their values, other
// literal keys give nothing, any other key gives its bare value.
Result<Expression> object_construct(Expression call) {
  const std::size_t n = count(call);
  if (n < 2 || n % 2 != 0) return call;
  auto& a = record(call).args;
  std::vector<Expression> items;
  for (std::size_t i = 0; i < n; i += 2) {
    if (const std::string* key = string_text(a[i])) {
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

// TABLE(f(...)) in FROM: Spark calls a table function by its name alone.
// Snowflake's FLATTEN stays wrapped: Spark's FLATTEN is no table function.
Result<Expression> table_source(Expression call) {
  if (count(call) != 1) return call;
  const auto* inner = record(call).args[0].get_if<K::Function>();
  if (!inner || word_equal(inner->name, "FLATTEN")) return call;
  return std::move(record(call).args[0]);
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
  if (const std::string* path = string_text(a[1])) {
    std::string text = *path;
    if (text.empty() || text.front() != '$')
      text.insert(0, !text.empty() && text.front() == '[' ? "$" : "$.");
    a[1] = make_string_literal(std::move(text));
  }
  return make_named_function("GET_JSON_OBJECT", std::move(a));
}

Result<Expression> parse_json(Expression call) {
  if (count(call) == 1) return std::move(record(call).args[0]);
  return rename_call("FROM_JSON", std::move(record(call)));
}

Result<Expression> str_to_map(Expression call) {
  if (count(call) != 1) return call;
  auto& a = record(call).args;
  a.push_back(make_string_literal(","));
  a.push_back(make_string_literal(":"));
  return make_named_function("STR_TO_MAP", std::move(a));
}

// Spark's REGEXP_REPLACE takes a position as its fourth argument.
Result<Expression> regexp_replace_four(Expression call) {
  return regexp_replace_trimmed(std::move(call), 4, "spark");
}

// Spark has REGEXP_EXTRACT_ALL and ELEMENT_AT for a later occurrence.
Result<Expression> regexp_substr_all_forms(Expression call) {
  return regexp_substr_as_extract(std::move(call), true, "spark");
}

// COLLECT_LIST takes one argument and gives an array: the string
// aggregates join it with their separator.
Result<Expression> array_join_aggregate(Expression call) {
  if (count(call) == 0) return call;
  const UpperKey name(record(call).name);
  const bool distinct = call_distinct(call);
  return array_join_of_collected(std::move(record(call).args), distinct, default_separator(name.view()));
}

Result<Expression> uuid_string(Expression call) {
  if (count(call) == 0) return make_named_function("UUID", {});
  return make_named_function("UUID_STRING", std::move(record(call).args));
}

// Monday 1 to Sunday 7: Spark's DAYOFWEEK counts from Sunday, WEEKDAY from
// Monday at 0.
Result<Expression> dayofweek_iso(Expression call) {
  if (count(call) != 1) return call;
  Expression weekday = make_named_function("WEEKDAY", std::move(record(call).args));
  return make_paren(make_binary<K::Add>(std::move(weekday), make_number_literal("1")));
}

}  // namespace spark::calls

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
  return spark::rewrite_family_call(spark::kSparkCalls, std::move(call));
}

}  // namespace tarnwick
