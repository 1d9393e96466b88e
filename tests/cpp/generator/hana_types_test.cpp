// remap_named_type: which HANA types map losslessly to which targets.

#include "generator/types/hana_types.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "expressions/nodes/data_type.h"

namespace tarnwick {
namespace {

using D = DialectType;

// Leaving out the parameters gives an empty list, which the table below treats as a different
// input from any list with values: INT maps everywhere, while INT with {10} maps nowhere.
ast::HanaDataType hana(std::string name, std::vector<std::uint32_t> params = {}) {
  ast::HanaDataType t;
  t.name = std::move(name);
  t.parameters = std::move(params);
  return t;
}

// Casting 0 to kDialectCount - 1 reaches every dialect only while the enumerators run from zero
// without gaps. A newly added dialect joins the sweep by itself and is expected to fail for each
// row that does not list it or set everywhere.
std::vector<D> all_dialects() {
  std::vector<D> out;
  for (std::size_t i = 0; i < kDialectCount; ++i) out.push_back(static_cast<D>(i));
  return out;
}

// A row with neither mapped nor everywhere filled in claims that the type is refused for every
// target.
struct Case {
  const char* name;
  std::vector<std::uint32_t> params;
  // Targets that map, with the replacement each gets; every other target fails.
  std::vector<std::pair<D, RemappedType>> mapped;
  // When set, every target maps to this replacement.
  std::optional<RemappedType> everywhere;
};

const RemappedType kReal = RemappedType::named("REAL");
const RemappedType kDoublePrecision = RemappedType::named("DOUBLE PRECISION");
const RemappedType kDouble = RemappedType::named("DOUBLE");

// PostgreSQL takes its own argument because it spells the wide type DOUBLE PRECISION where the
// other three say DOUBLE; for REAL both arguments are the same. A target outside these four must
// refuse FLOAT.
std::vector<std::pair<D, RemappedType>> float_targets(const RemappedType& pg, const RemappedType& others) {
  return {{D::PostgreSQL, pg}, {D::DuckDB, others}, {D::Trino, others}, {D::Presto, others}};
}

TEST(RemapNamedType, MappingTableOverEveryTarget) {
  // Rows sit on both sides of each limit. FLOAT gives REAL for 1 to 24, the wide type for 25 to 53
  // or no parameter, and fails at 0 and 54. DECIMAL needs exactly two parameters, a precision of 1
  // to 38 and a scale no larger than the precision, so (38, 38) maps while (39, 0) and (5, 6)
  // fail.
  const std::vector<Case> cases = {
      {"INT", {}, {}, RemappedType::named("INT")},
      {"BIGINT", {}, {}, RemappedType::named("BIGINT")},
      {"SMALLINT", {}, {}, RemappedType::named("SMALLINT")},
      {"TINYINT", {}, {{D::DuckDB, RemappedType::uint8()}, {D::ClickHouse, RemappedType::uint8()}}, {}},
      {"TIME", {}, {{D::Trino, RemappedType::named("TIME(0)")}}, {}},
      {"TIMESTAMP", {}, {{D::Trino, RemappedType::named("TIMESTAMP(7)")}}, {}},
      {"FLOAT", {}, float_targets(kDoublePrecision, kDouble), {}},
      {"FLOAT", {1}, float_targets(kReal, kReal), {}},
      {"FLOAT", {24}, float_targets(kReal, kReal), {}},
      {"FLOAT", {25}, float_targets(kDoublePrecision, kDouble), {}},
      {"FLOAT", {53}, float_targets(kDoublePrecision, kDouble), {}},
      {"FLOAT", {0}, {}, {}},
      {"FLOAT", {54}, {}, {}},
      {"FLOAT", {10, 2}, {}, {}},
      {"DECIMAL", {10, 2}, {}, RemappedType::decimal(10, 2)},
      {"DECIMAL", {38, 38}, {}, RemappedType::decimal(38, 38)},
      {"DECIMAL", {1, 0}, {}, RemappedType::decimal(1, 0)},
      {"DECIMAL", {40, 2}, {}, {}},
      {"DECIMAL", {39, 0}, {}, {}},
      {"DECIMAL", {5, 6}, {}, {}},
      {"DECIMAL", {10, 11}, {}, {}},
      {"DECIMAL", {0, 0}, {}, {}},
      {"DECIMAL", {10}, {}, {}},
      {"DECIMAL", {}, {}, {}},
      {"INT", {10}, {}, {}},
      {"TINYINT", {3}, {}, {}},
      {"TIME", {3}, {}, {}},
      {"NVARCHAR", {10}, {}, {}},
      {"SECONDDATE", {}, {}, {}},
      {"ALPHANUM", {5}, {}, {}},
      {"int", {}, {}, {}},  // names are compared exactly, in upper case
      {"Decimal", {10, 2}, {}, {}},
  };
  for (const Case& c : cases) {
    for (D target : all_dialects()) {
      // Starts from the replacement shared by all targets, and an entry in mapped for this target
      // overrides it. If it is still empty after the loop, the call has to fail.
      std::optional<RemappedType> want = c.everywhere;
      for (const auto& [d, r] : c.mapped)
        if (d == target) want = r;
      Result<RemappedType> got = remap_named_type(hana(c.name, c.params), target);
      std::string where = std::string(c.name) + "/" + std::to_string(c.params.size()) + " params for " +
                          std::string(dialect_name(target));
      if (want) {
        // This has to be an ASSERT, since the next line dereferences the result.
        ASSERT_TRUE(got.ok()) << where << ": " << got.error().to_string();
        EXPECT_EQ(*got, *want) << where;
      } else {
        ASSERT_FALSE(got.ok()) << where << " mapped unexpectedly";
        EXPECT_EQ(got.error().kind, ErrorKind::Unsupported) << where;
        EXPECT_EQ(got.error().message,
                  "HANA " + std::string(c.name) + " has no lossless type mapping for this target")
            << where;
        EXPECT_EQ(got.error().dialect, dialect_name(target)) << where;
      }
    }
  }
}

TEST(RemapNamedType, ErrorNamesTheTypeWithoutParametersAndTheTarget) {
  // A precision of 39 is one past the limit, so the call fails, yet the message says plain
  // DECIMAL. The full text joins the error kind, the message, " is not supported in " and the
  // dialect name.
  Result<RemappedType> r = remap_named_type(hana("DECIMAL", {39, 0}), D::PostgreSQL);
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().to_string(),
            "Unsupported: HANA DECIMAL has no lossless type mapping for this target is not supported in "
            "postgresql");
  Result<RemappedType> n = remap_named_type(hana("NVARCHAR", {10}), D::ClickHouse);
  ASSERT_FALSE(n.ok());
  EXPECT_EQ(n.error().dialect, "clickhouse");
  EXPECT_EQ(n.error().message, "HANA NVARCHAR has no lossless type mapping for this target");
}

TEST(RemapNamedType, ReplacementAsDataType) {
  ast::DataType u8 = RemappedType::uint8().to_data_type();
  EXPECT_TRUE(u8.is<ast::DataType::UInt8>());

  ast::DataType dec = RemappedType::decimal(10, 2).to_data_type();
  const auto* d = dec.get_if<ast::DataType::Decimal>();
  // Stops the test before the null pointer would be read, which is what get_if gives when the type
  // holds another alternative.
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->precision, std::optional<std::uint32_t>(10));
  EXPECT_EQ(d->scale, std::optional<std::uint32_t>(2));

  // A named replacement becomes a Custom type holding the text unchanged, so DOUBLE PRECISION
  // stays one name.
  ast::DataType named = RemappedType::named("DOUBLE PRECISION").to_data_type();
  const auto* c = named.get_if<ast::DataType::Custom>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->name, "DOUBLE PRECISION");
}

}  // namespace
}  // namespace tarnwick
