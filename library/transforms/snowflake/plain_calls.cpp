// Node kinds that Snowflake spells as a named call: bitwise operators,
// hashes, array and JSON helpers, vector distances, single-purpose date
// functions and aggregates. Each row names the call and the fields of the
// node that become its arguments, in order, by their catalogue names; a
// field absent from the node adds no argument, and the fields a row does
// not name are dropped.
#include <array>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "transforms/pass_row.h"
#include "transforms/snowflake/shapes.h"
#include "transforms/snowflake/written_for_snowflake.h"
#include "tree/build.h"
#include "tree/field_lookup.h"

namespace tarnwick {

namespace {

using K = Kind;

// How a row treats the node beyond its arguments.
enum class Shape : std::uint8_t {
  Call,       // the call alone
  Aggregate,  // an aggregate: DISTINCT kept, a FILTER moved into the argument
  OneMinus,   // (1 - call): a distance written through a similarity
};

struct CallRow {
  Kind kind;
  std::string_view name;
  // Field names: "x" an expression (nothing when absent), "*x" every
  // expression of a list, "#x" an integer field as a number literal.
  std::array<std::string_view, 4> fields;
  Shape shape = Shape::Call;
};

constexpr CallRow kRows[] = {
    {K::BitwiseAnd, "BITAND", {"left", "right"}},
    {K::BitwiseOr, "BITOR", {"left", "right"}},
    {K::BitwiseXor, "BITXOR", {"left", "right"}},
    {K::BitwiseNot, "BITNOT", {"this"}},
    {K::BitwiseLeftShift, "BITSHIFTLEFT", {"left", "right"}},
    {K::BitwiseRightShift, "BITSHIFTRIGHT", {"left", "right"}},
    {K::Booland, "BOOLAND", {"this", "expression"}},
    {K::Boolor, "BOOLOR", {"this", "expression"}},
    {K::Xor, "BOOLXOR", {"this", "expression"}},
    {K::StartsWith, "STARTSWITH", {"this", "expression"}},
    {K::ByteLength, "OCTET_LENGTH", {"this"}},
    {K::LowerHex, "TO_CHAR", {"this"}},
    {K::Unhex, "HEX_DECODE_BINARY", {"this"}},
    {K::SHA, "SHA1", {"this"}},
    {K::SHA1Digest, "SHA1_BINARY", {"this"}},
    {K::SHA2Digest, "SHA2_BINARY", {"this"}},
    {K::MD5Digest, "MD5_BINARY", {"this"}},
    {K::MD5NumberLower64, "MD5_NUMBER_LOWER64", {"this"}},
    {K::MD5NumberUpper64, "MD5_NUMBER_UPPER64", {"this"}},
    {K::ArrayContains, "ARRAY_CONTAINS", {"this", "expression"}},
    {K::ArrayIntersect, "ARRAY_INTERSECTION", {"*expressions"}},
    {K::ArrayConcat, "ARRAY_CAT", {"*expressions"}},
    {K::ArraySort, "ARRAY_SORT", {"this"}},
    {K::ToArray, "TO_ARRAY", {"this"}},
    {K::StringToArray, "STRTOK_TO_ARRAY", {"this", "expression"}},
    {K::GetExtract, "GET", {"this", "expression"}},
    {K::StPoint, "ST_MAKEPOINT", {"this", "expression"}},
    {K::JSONFormat, "TO_JSON", {"this"}},
    {K::JsonExtractScalar, "JSON_EXTRACT_PATH_TEXT", {"this", "path"}},
    {K::JSONKeys, "OBJECT_KEYS", {"this"}},
    {K::CosineDistance, "VECTOR_COSINE_SIMILARITY", {"this", "expression"}, Shape::OneMinus},
    {K::DotProduct, "VECTOR_INNER_PRODUCT", {"this", "expression"}},
    {K::EuclideanDistance, "VECTOR_L2_DISTANCE", {"this", "expression"}},
    {K::ManhattanDistance, "VECTOR_L1_DISTANCE", {"this", "expression"}},
    {K::ArgMax, "MAX_BY", {"this", "expression"}},
    {K::ArgMin, "MIN_BY", {"this", "expression"}},
    {K::Stuff, "INSERT", {"this", "start", "#length", "expression"}},
    // Date and time.
    {K::UnixToTime, "TO_TIMESTAMP", {"this", "#scale"}},
    {K::DayOfWeekIso, "DAYOFWEEKISO", {"this"}},
    {K::DayOfMonth, "DAYOFMONTH", {"this"}},
    {K::DayOfYear, "DAYOFYEAR", {"this"}},
    {K::WeekOfYear, "WEEK", {"this"}},
    {K::YearOfWeek, "YEAROFWEEK", {"this"}},
    {K::YearOfWeekIso, "YEAROFWEEKISO", {"this"}},
    // Aggregates.
    {K::LogicalAnd, "BOOLAND_AGG", {"this"}, Shape::Aggregate},
    {K::LogicalOr, "BOOLOR_AGG", {"this"}, Shape::Aggregate},
    {K::ApproxDistinct, "APPROX_COUNT_DISTINCT", {"this"}, Shape::Aggregate},
    {K::Skewness, "SKEW", {"this"}, Shape::Aggregate},
    {K::BitwiseAndAgg, "BITAND_AGG", {"this"}, Shape::Aggregate},
    {K::BitwiseOrAgg, "BITOR_AGG", {"this"}, Shape::Aggregate},
    {K::BitwiseXorAgg, "BITXOR_AGG", {"this"}, Shape::Aggregate},
    {K::ArrayConcatAgg, "ARRAY_FLATTEN", {"this"}, Shape::Aggregate},
};

constexpr KindSet kRowKinds = [] {
  KindSet set;
  for (const CallRow& row : kRows) set.add(row.kind);
  return set;
}();

constexpr auto kRowIndex = [] {
  std::array<std::int16_t, kKindCount> index{};
  for (auto& i : index) i = -1;
  for (std::size_t r = 0; r < std::size(kRows); ++r)
    index[static_cast<std::size_t>(kRows[r].kind)] = static_cast<std::int16_t>(r);
  return index;
}();

void take_field(Expression& node, std::string_view name, std::vector<Expression>& args) {
  if (name.front() == '*') {
    if (auto* list = field_lookup::field<std::vector<Expression>>(node, name.substr(1))) {
      for (Expression& e : *list) args.push_back(std::move(e));
    }
  } else if (name.front() == '#') {
    if (auto* n = field_lookup::field<std::int64_t>(node, name.substr(1)))
      args.push_back(snowflake::number(*n));
  } else if (auto* e = field_lookup::field<Expression>(node, name)) {
    args.push_back(std::move(*e));
  }
}

Result<Expression> snowflake_plain_call(Expression node) {
  const auto r = kRowIndex[static_cast<std::size_t>(node.kind())];
  if (r < 0) return node;
  const CallRow& row = kRows[r];
  std::vector<Expression> args;
  for (std::string_view f : row.fields) {
    if (!f.empty()) take_field(node, f, args);
  }
  switch (row.shape) {
    case Shape::Call:
      return snowflake::plain_call(row.name, std::move(args));
    case Shape::OneMinus:
      return make_paren(
          make_binary<K::Sub>(snowflake::number(1), snowflake::plain_call(row.name, std::move(args))));
    case Shape::Aggregate: {
      // Snowflake has no FILTER clause: the filtered-out rows give NULL,
      // which the aggregate skips. DISTINCT stays on the call.
      bool distinct = false;
      if (auto* flag = field_lookup::field<bool>(node, "distinct")) distinct = *flag;
      if (auto* filter = field_lookup::field<Expression>(node, "filter"); filter && !args.empty()) {
        args.front() = snowflake::iff(std::move(*filter), std::move(args.front()), std::nullopt);
      }
      Expression call = snowflake::plain_call(row.name, std::move(args));
      call.get_if<K::Function>()->distinct = distinct;
      return call;
    }
  }
  return node;
}

}  // namespace

TW_PASS_ROW(snowflake_plain_calls){
    .name = "snowflake_plain_calls",
    .stage = Stage::DialectNodes,
    .action = Action::Node,
    .dialects = DialectSet{DialectType::Snowflake},
    .node = snowflake::when_written<snowflake_plain_call>,
    .kinds = kRowKinds,
};

}  // namespace tarnwick
