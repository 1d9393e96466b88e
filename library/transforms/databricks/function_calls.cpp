#include "transforms/databricks/function_calls.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "transforms/shared/unit_argument.h"
#include "transforms/spark/family_calls.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using K = Kind;
using spark::FamilyCall;

ast::Function& record(Expression& call) { return call.get<K::Function>(); }
std::size_t count(Expression& call) { return record(call).args.size(); }

Expression day_unit() { return make_identifier_expression("DAY"); }

Result<Expression> current_date(Expression call) {
  if (count(call) != 0) return call;
  return Expression::unit(K::CurrentDate);
}

// CONTAINS(LOWER(a), LOWER(b)) is a text search; any other CONTAINS is an
// array membership test.
Result<Expression> contains(Expression call) {
  if (count(call) != 2) return call;
  auto& a = record(call).args;
  if (a[0].is(K::Lower) && a[1].is(K::Lower)) return call;
  return make_named_function("ARRAY_CONTAINS", std::move(a));
}

// Whether a key of a JSON path needs bracket notation: it holds a character
// other than an ASCII letter, digit or underscore.
bool needs_brackets(std::string_view key) {
  for (char c : key) {
    const auto u = static_cast<unsigned char>(c);
    const bool plain = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '_';
    if (!plain) return true;
  }
  return false;
}

// GET_JSON_OBJECT(c, '$.first name') as GET_JSON_OBJECT(c, '$["first name"]'):
// one key of special characters after "$." goes in brackets.
Result<Expression> get_json_object(Expression call) {
  if (count(call) != 2) return call;
  auto& a = record(call).args;
  if (const std::string* path = spark::string_text(a[1])) {
    const std::string_view text = *path;
    if (text.size() > 2 && text.starts_with("$.")) {
      const std::string_view rest = text.substr(2);
      if (rest.find_first_of(".[") == std::string_view::npos && needs_brackets(rest)) {
        std::string bracketed = "$[\"";
        for (char c : rest) {
          if (c == '"') bracketed += '\\';
          bracketed += c;
        }
        bracketed += "\"]";
        a[1] = make_string_literal(std::move(bracketed));
      }
    }
  }
  return make_named_function("GET_JSON_OBJECT", std::move(a));
}

// As Spark's, reported in Databricks' name.
Result<Expression> regexp_substr(Expression call) {
  return spark::regexp_substr_as_extract(std::move(call), true, "databricks");
}

// FROM_UTC_TIMESTAMP(t, zone): the first argument as a TIMESTAMP.
Result<Expression> from_utc_timestamp(Expression call) {
  if (count(call) < 2) return call;
  auto& a = record(call).args;
  const auto* cast = a[0].get_if<K::Cast>();
  if (!cast || !cast->to.is<ast::DataType::Timestamp>()) {
    ast::Cast c;
    c.this_ = std::move(a[0]);
    c.to = ast::DataType(ast::DataType::Timestamp{});
    a[0] = make_cast_node(std::move(c));
  }
  return make_named_function("FROM_UTC_TIMESTAMP", std::move(a));
}

bool is_number_or_negation(const Expression& e) { return spark::number_text(e) || e.is(K::Neg); }

Result<Expression> date_add(Expression call) {
  auto& a = record(call).args;
  if (a.size() != 2) return make_named_function("DATE_ADD", normalize_unit_argument(std::move(a)));
  if (is_number_or_negation(a[1])) return make_named_function("DATE_ADD", std::move(a));
  std::vector<Expression> args;
  args.push_back(day_unit());
  args.push_back(std::move(a[1]));
  args.push_back(std::move(a[0]));
  return make_named_function("DATEADD", std::move(args));
}

Result<Expression> dateadd(Expression call) {
  auto& a = record(call).args;
  if (a.size() == 2) return make_named_function("DATE_ADD", std::move(a));
  std::vector<Expression> args = normalize_unit_argument(std::move(a));
  const auto* unit = args.empty() ? nullptr : args.front().get_if<K::Identifier>();
  const bool week = unit && word_equal(unit->name, "WEEK");
  return make_named_function(week ? "DATEADD" : "DATE_ADD", std::move(args));
}

// DATEDIFF(a, b) counts the days between the two dates (the midnights
// crossed), where DATEDIFF(DAY, b, a) counts whole days of the moments: it
// is kept.
Result<Expression> datediff(Expression call) {
  auto& a = record(call).args;
  if (a.size() != 2) return make_named_function("DATEDIFF", normalize_unit_argument(std::move(a)));
  return make_named_function("DATEDIFF", std::move(a));
}

Result<Expression> date_diff(Expression call) {
  return make_named_function("DATEDIFF", normalize_unit_argument(std::move(record(call).args)));
}

// STRFTIME(format, value) as DATE_FORMAT(value, format).
Result<Expression> strftime(Expression call) {
  if (count(call) < 2) return call;
  auto& a = record(call).args;
  std::vector<Expression> args;
  args.push_back(std::move(a[1]));
  args.push_back(std::move(a[0]));
  return make_named_function("DATE_FORMAT", std::move(args));
}

// UNIFORM(low, high, generator): the seed of a RANDOM or RAND generator, or
// the generator itself, as the third argument.
Result<Expression> uniform(Expression call) {
  if (count(call) != 3) return call;
  auto& a = record(call).args;
  Expression generator = std::move(a[2]);
  a.pop_back();
  if (auto* g = generator.get_if<K::Function>(); g && UpperKey(g->name).view() == "RANDOM") {
    if (g->args.size() == 1) a.push_back(std::move(g->args[0]));
  } else if (auto* r = generator.get_if<K::Rand>()) {
    if (r->seed) a.push_back(std::move(*r->seed));
  } else {
    a.push_back(std::move(generator));
  }
  return make_named_function("UNIFORM", std::move(a));
}

// Spark's calls that Databricks writes as they are.
constexpr auto kAsWritten = spark::as_written(std::to_array<std::string_view>({
    "APPROX_DISTINCT",
    "ARRAY_CONSTRUCT_COMPACT",
    "ARRAY_SLICE",
    "ARRAY_TO_STRING",
    "BITWISE_LEFT_SHIFT",
    "BITWISE_RIGHT_SHIFT",
    "CEIL",
    "CEILING",
    "CURRENT_TIMESTAMP",
    "DATEPART",
    "DATE_FROM_PARTS",
    "DATE_PART",
    "DAYOFWEEK_ISO",
    "ENDSWITH",
    "ENDS_WITH",
    "FORMAT",
    "GET_PATH",
    "JSON_EXTRACT",
    "JSON_EXTRACT_SCALAR",
    "LOGICAL_AND",
    "OBJECT_CONSTRUCT",
    "PARSE_JSON",
    "RAND",
    "REGEXP_LIKE",
    "REGEXP_REPLACE",
    "RLIKE",
    "STARTSWITH",
    "STARTS_WITH",
    "STRUCT",
    "STR_TO_MAP",
    "TO_ARRAY",
    "TO_CHAR",
    "UNIX_TIMESTAMP",
    "UNNEST",
    "UUID_STRING",
    "VARIANCE_POP",
    "WEEK_OF_YEAR",
}));

// Databricks' calls where they differ from Spark's.
constexpr auto kChanges = std::to_array<FamilyCall>({
    {"ARRAY_AGG", "COLLECT_LIST", 1},
    {"ARRAY_LENGTH", "SIZE", 1, 1},
    {"CARDINALITY", "SIZE", 1, 1},
    {"CONTAINS", contains},
    {"CURRENT_DATE", current_date},
    {"DATEADD", dateadd},
    {"DATEDIFF", datediff},
    {"DATE_ADD", date_add},
    {"DATE_DIFF", date_diff},
    {"FROM_UTC_TIMESTAMP", from_utc_timestamp},
    {"GENERATE_SERIES", "SEQUENCE", 1},
    {"GET_JSON_OBJECT", get_json_object},
    {"POSITION", spark::calls::position},
    {"REGEXP", "RLIKE", 2, 2},
    {"REGEXP_SUBSTR", regexp_substr},
    {"STRFTIME", strftime},
    {"SUBSTR", "SUBSTRING"},
    {"UNIFORM", uniform},
});

// Databricks' calls: Spark's rows plus Databricks' changes.
constexpr const auto& kCalls = inherited_rows<spark::kSparkCalls, kAsWritten, kChanges>();

}  // namespace

Result<Expression> rewrite_databricks_function(Expression call) {
  return spark::rewrite_family_call(kCalls, std::move(call));
}

}  // namespace tarnwick
