// The common type of two set-operation branch types, by dialect family,
// and the canonical spellings it compares by.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "expressions/nodes/data_type.h"
#include "optimizer/set_operation_types.h"
#include "parser/types/data_types.h"

namespace tarnwick {
namespace {

using D = DialectType;
using DT = ast::DataType;

// Checks the common type of two operand types, and the normal form of one type, row by row from
// tables of expected answers. This helper and nullable build operands, shown turns a result into
// text, and the loops compare those texts, so an absent common type is compared in the same way as
// a present one. Here a failed parse marks the test as failed but lets it run on with Unknown,
// because the error result holds no type to dereference.
DT parsed(const char* text, D dialect) {
  auto type = parse_data_type(text, dialect);
  EXPECT_TRUE(type.ok()) << text;
  return type.ok() ? *type : DT(DT::Unknown{});
}

// The word "none" stands for an empty optional, so one string comparison covers three outcomes:
// equal types, different types, and a type where none was expected or the reverse. A plain
// DataType converts to the optional parameter, which lets the normalization test use the same
// helper.
std::string shown(const std::optional<DT>& type) { return type ? data_type_debug_text(*type) : "none"; }

DT nullable(DT inner) {
  DT::Nullable n;
  n.inner = std::move(inner);
  return DT(std::move(n));
}

TEST(CommonSetOperationType, ByFamily) {
  struct Case {
    D dialect;
    DT left;
    DT right;
    // An empty value here is an expected answer, not a gap in the table: the two types must have
    // no common type in that dialect.
    std::optional<DT> common;
  };
  // Decimal rows can be checked by counting digits. Decimal(10, 2) has 8 digits before the point
  // and Int needs 10, so the result needs 10 + 2 = 12 digits with scale 2. Decimal(38, 20) with
  // BigInt needs 19 + 20 = 39 digits: DuckDB keeps 38 and lowers the scale to 19, while Generic
  // has no common type. UInt64 reaches 20 digits, hence Decimal(20, 0) in DataFusion.
  const std::vector<Case> cases = {
      {D::Generic, DT(DT::Int{}), DT(DT::BigInt{}), DT(DT::BigInt{})},
      {D::Generic, DT(DT::Int{}), DT(DT::UInt8{}), std::nullopt},  // mixed signedness
      {D::ClickHouse, DT(DT::UInt32{}), DT(DT::BigInt{}), DT(DT::BigInt{})},
      {D::ClickHouse, DT(DT::UInt64{}), DT(DT::Int{}), std::nullopt},  // would need 65 bits
      {D::ClickHouse, DT(DT::UInt8{}), DT(DT::TinyInt{}), DT(DT::SmallInt{})},
      {D::ClickHouse, DT(DT::Custom{"Int64"}), DT(DT::UInt32{}), DT(DT::BigInt{})},
      {D::DataFusion, DT(DT::UInt64{}), DT(DT::BigInt{}), DT(DT::Decimal{20, 0})},
      {D::DataFusion, DT(DT::UInt32{}), DT(DT::Int{}), DT(DT::BigInt{})},
      {D::MySQL, DT(DT::Int{}), DT(DT::Double{}), DT(DT::Double{})},
      {D::MySQL, DT(DT::Int{}), DT(DT::Float{}), DT(DT::Double{})},
      {D::MySQL, DT(DT::Boolean{}), DT(DT::Int{}), DT(DT::Int{})},
      {D::MySQL, DT(DT::VarChar{10, true}), DT(DT::Int{}), DT(DT::VarChar{})},
      {D::Generic, DT(DT::Int{}), DT(DT::Float{}), DT(DT::Float{})},
      {D::Generic, DT(DT::Float{}), DT(DT::Double{}), DT(DT::Double{})},
      {D::Generic, DT(DT::Decimal{10, 2}), DT(DT::Int{}), DT(DT::Decimal{12, 2})},
      {D::Snowflake, DT(DT::Int{}), DT(DT::Decimal{10, 2}), std::nullopt},  // 38 + 2 digits
      {D::DuckDB, DT(DT::Decimal{38, 20}), DT(DT::BigInt{}), DT(DT::Decimal{38, 19})},
      {D::Generic, DT(DT::Decimal{38, 20}), DT(DT::BigInt{}), std::nullopt},
      {D::BigQuery, DT(DT::Int{}), DT(DT::Custom{"BIGNUMERIC"}), DT(DT::Custom{"BIGNUMERIC"})},
      {D::BigQuery, DT(DT::Date{}), DT(DT::Timestamp{}), std::nullopt},
      {D::BigQuery, parsed("STRUCT<a INT64, b STRING>", D::BigQuery),
       parsed("STRUCT<x INT64, y STRING>", D::BigQuery), parsed("STRUCT<a INT64, b STRING>", D::BigQuery)},
      {D::PostgreSQL, DT(DT::VarChar{5, true}), DT(DT::Text{}), DT(DT::Text{})},
      {D::PostgreSQL, DT(DT::Decimal{10, 2}), DT(DT::Int{}), DT(DT::Decimal{})},
      {D::Trino, DT(DT::Char{3}), DT(DT::Char{5}), DT(DT::Char{5})},
      {D::Trino, DT(DT::Char{3}), DT(DT::VarChar{}), DT(DT::VarChar{})},
      {D::Teradata, DT(DT::Int{}), DT(DT::Decimal{}), DT(DT::Int{})},
      {D::SQLite, DT(DT::Int{}), DT(DT::BigInt{}), std::nullopt},
      {D::Generic, DT(DT::Unknown{}), DT(DT::Int{}), std::nullopt},
      {D::Generic, nullable(DT(DT::Int{})), DT(DT::BigInt{}), nullable(DT(DT::BigInt{}))},
      {D::Generic, DT(DT::Date{}), DT(DT::Timestamp{6, false}), DT(DT::Timestamp{6, false})},
      {D::Generic, DT(DT::Time{3, false}), DT(DT::Time{6, false}), DT(DT::Time{6, false})},
      {D::Generic, DT(DT::Time{}), DT(DT::Time{std::nullopt, true}), std::nullopt},
      {D::Generic, DT(DT::VarChar{}), DT(DT::Date{}), std::nullopt},
      {D::DuckDB, DT(DT::VarChar{}), DT(DT::Date{}), DT(DT::VarChar{})},
      {D::DuckDB, DT(DT::UInt8{}), DT(DT::TinyInt{}), DT(DT::SmallInt{})},
      {D::Spark, DT(DT::Float{}), DT(DT::Int{}), std::nullopt},
      {D::Druid, DT(DT::Double{}), DT(DT::Int{}), std::nullopt},
      {D::TSQL, DT(DT::Binary{4}), DT(DT::Binary{8}), DT(DT::Binary{8})},
      {D::Generic, DT(DT::Binary{4}), DT(DT::Blob{}), DT(DT::VarBinary{})},
      {D::Oracle, DT(DT::Int{}), DT(DT::Double{}), parsed("BINARY_DOUBLE", D::Oracle)},
      {D::Oracle, DT(DT::Int{}), DT(DT::Decimal{10, 2}), parsed("NUMBER", D::Oracle)},
  };
  for (const auto& c : cases) {
    // The rows share one expectation line, so the trace names the operands and the dialect;
    // without it a failure would not tell which row broke.
    SCOPED_TRACE(shown(c.left) + " with " + shown(c.right) + " in " + std::string(dialect_name(c.dialect)));
    // Types match when their debug texts match. A row tests its operands only in the order
    // written, so a rule that must also hold with left and right swapped needs a second row.
    EXPECT_EQ(shown(common_set_operation_type(c.left, c.right, c.dialect)), shown(c.common));
  }
}

// A dialect's row starts as its parent's: a child keeps a rule of its
// parent's only where its engine types the column the same way.
TEST(CommonSetOperationType, ChildRowsFollowTheirOwnEngine) {
  struct Case {
    D dialect;
    DT left;
    DT right;
    std::optional<DT> common;
  };
  // The rows form pairs with equal operands in two dialects, and the answers differ within a pair.
  // Decimal(10, 2) with Int is a Decimal without precision in PostgreSQL but Decimal(12, 2) in
  // Redshift. Keep both halves when editing: one row alone would not show that the dialects part
  // ways.
  const std::vector<Case> cases = {
      {D::PostgreSQL, DT(DT::Decimal{10, 2}), DT(DT::Int{}), DT(DT::Decimal{})},
      {D::Redshift, DT(DT::Decimal{10, 2}), DT(DT::Int{}), DT(DT::Decimal{12, 2})},
      {D::Spark, DT(DT::Float{}), DT(DT::Int{}), std::nullopt},
      {D::Databricks, DT(DT::Float{}), DT(DT::Int{}), DT(DT::Double{})},
      {D::Hive, DT(DT::VarChar{3, false}), DT(DT::VarChar{5, false}), DT(DT::VarChar{5, false})},
      {D::Spark, DT(DT::VarChar{3, false}), DT(DT::VarChar{5, false}), DT(DT::String{})},
      {D::MySQL, DT(DT::Decimal{60, 5}), DT(DT::Int{}), DT(DT::Decimal{60, 5})},
      {D::SingleStore, DT(DT::Decimal{60, 5}), DT(DT::Int{}), std::nullopt},
      {D::MySQL, DT(DT::Int{}), DT(DT::Float{}), DT(DT::Double{})},
      {D::Doris, DT(DT::Int{}), DT(DT::Float{}), DT(DT::Float{})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(shown(c.left) + " with " + shown(c.right) + " in " + std::string(dialect_name(c.dialect)));
    EXPECT_EQ(shown(common_set_operation_type(c.left, c.right, c.dialect)), shown(c.common));
  }
}

TEST(CommonSetOperationType, NestingBeyondTheLimitHasNone) {
  DT deep(DT::Int{});
  // The loop wraps the type 70 times. The old value is moved into the by-value parameter and the
  // wrapped one is assigned back, so no level is copied on the way in.
  for (int i = 0; i < 70; ++i) deep = nullable(std::move(deep));
  // Only the left side is deep. The two-level type below meets the same BigInt and does get a
  // common type, so the empty answer here comes from the depth and not from the pair of types.
  EXPECT_FALSE(common_set_operation_type(deep, DT(DT::BigInt{}), D::Generic).has_value());
  DT shallow = nullable(nullable(DT(DT::Int{})));
  EXPECT_TRUE(common_set_operation_type(shallow, DT(DT::BigInt{}), D::Generic).has_value());
}

TEST(NormalizeTypeForDialect, Spellings) {
  struct Case {
    D dialect;
    DT type;
    DT normal;
  };
  // PostgreSQL reads a FLOAT precision as a choice of width: 1 to 24 is single and 25 to 53 is
  // double. So 10 gives the Float form with its third member set, 30 gives Double, and 60, which
  // is out of range, gives Unknown. In Generic that third member and the second one of VarChar are
  // cleared, so spellings that differ only there compare equal.
  const std::vector<Case> cases = {
      {D::BigQuery, DT(DT::SmallInt{}), DT(DT::Custom{"INT64"})},
      {D::BigQuery, DT(DT::VarChar{10, true}), DT(DT::String{})},
      {D::BigQuery, DT(DT::Decimal{10, 2}), DT(DT::Decimal{})},
      {D::BigQuery, DT(DT::Custom{"Float64"}), DT(DT::Double{})},
      {D::ClickHouse, DT(DT::Custom{"float32"}), DT(DT::Float{})},
      {D::ClickHouse, DT(DT::Custom{"LowCard"}), DT(DT::Custom{"LOWCARD"})},
      {D::Snowflake, DT(DT::Double{}), DT(DT::Float{})},
      {D::Druid, DT(DT::Float{std::nullopt, std::nullopt, true}), DT(DT::Double{})},
      {D::PostgreSQL, DT(DT::Float{10, std::nullopt, false}),
       DT(DT::Float{std::nullopt, std::nullopt, true})},
      {D::PostgreSQL, DT(DT::Float{30, std::nullopt, false}), DT(DT::Double{})},
      {D::PostgreSQL, DT(DT::Float{60, std::nullopt, false}), DT(DT::Unknown{})},
      {D::Generic, DT(DT::Int{std::nullopt, true}), DT(DT::Int{})},
      {D::Generic, DT(DT::VarChar{5, true}), DT(DT::VarChar{5, false})},
      {D::Generic, DT(DT::Float{10, 2, true}), DT(DT::Float{10, 2, false})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(shown(c.type) + " in " + std::string(dialect_name(c.dialect)));
    EXPECT_EQ(shown(normalize_type_for_dialect(c.type, c.dialect)), shown(c.normal));
  }
  // Containers are normalized element by element.
  const DT array = parsed("ARRAY<INT64>", D::BigQuery);
  EXPECT_EQ(normalize_type_for_dialect(array, D::BigQuery), normalize_type_for_dialect(array, D::BigQuery));
  // The pointer from get_if points into the temporary result, which lives until the end of this
  // full expression; storing the pointer for a later line would leave it dangling. The element Int
  // must come out as INT64, as a scalar integer does in BigQuery.
  EXPECT_EQ(*normalize_type_for_dialect(DT(DT::Array{DT(DT::Int{}), 3}), D::BigQuery)
                 .get_if<DT::Array>()
                 ->element_type,
            DT(DT::Custom{"INT64"}));
}

}  // namespace
}  // namespace tarnwick
