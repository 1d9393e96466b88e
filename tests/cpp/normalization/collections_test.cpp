// The collection entry given nodes directly. Arrays, structs, maps and
// ranges through transpile are the cases of
// tests/data/cases/normalization_collections.txt.
#include <gtest/gtest.h>

#include <string>

#include "dialect_type.h"
#include "expressions/nodes/collection_functions.h"
#include "normalization/collections.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

// What the router guarantees, broken: an internal error rather than an
// abort; a code past the table leaves the node as it was, as in every other
// category.
TEST(CollectionEntry, BrokenRouterGuaranteesAreInternalErrors) {
  const NormalizationContext c;
  auto range =
      normalize_collection_function(CollectionAction::ArrayGenerateRangeForTarget, make_column("x"), c);
  ASSERT_FALSE(range.ok());
  EXPECT_EQ(range.error().kind, ErrorKind::Internal);
  auto out_of_range = normalize_collection_function(static_cast<CollectionAction>(200), make_column("x"), c);
  ASSERT_TRUE(out_of_range.ok());
  EXPECT_EQ(*out_of_range, make_column("x"));
}

TEST(CollectionEntry, OtherKindComesBackUnchanged) {
  NormalizationContext c;
  c.target = DialectType::ClickHouse;
  ast::ArrayConstructor a;
  a.expressions.push_back(make_column("x"));
  const Expression array = Expression::make<Kind::ArrayFunc>(std::move(a));
  auto r = normalize_collection_function(CollectionAction::ArrayReverseToClickhouse, array, c);
  ASSERT_TRUE(r.ok());
  EXPECT_EQ(*r, array);
}

}  // namespace
}  // namespace tarnwick
