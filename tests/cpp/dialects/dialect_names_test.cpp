// Dialect names as callers write them: case, aliases and near misses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialects/mod.h"

namespace tarnwick {
namespace {

using D = DialectType;

TEST(DialectNames, AsCallersWriteThem) {
  const std::pair<const char*, D> known[] = {{"Postgres", D::PostgreSQL},
                                             {"MsSql", D::TSQL},
                                             {"", D::Generic},
                                             {"SPARK2", D::Spark},
                                             {"Hana", D::Hana}};
  for (const auto& [name, type] : known) {
    auto r = parse_dialect_name(name);
    ASSERT_TRUE(r.ok()) << name;
    EXPECT_EQ(*r, type) << name;
  }
  // Blanks are kept in the message; near misses and non-ASCII case
  // differences are unknown names.
  for (const std::string bad :
       {" postgres", "sap-hana", "spark3", "postgre", "sql server", "\xC3\x84thena"}) {
    auto r = parse_dialect_name(bad);
    ASSERT_FALSE(r.ok()) << bad;
    EXPECT_EQ(r.error().message, "Unknown dialect: " + bad);
  }
}

}  // namespace
}  // namespace tarnwick
