// The write-side transform of Solr: || is the logical OR.
#include <gtest/gtest.h>

#include <utility>

#include "expressions/nodes/common/binary_op.h"
#include "expressions/nodes/properties.h"
#include "generator/core/generator.h"
#include "transforms/dialect_cases.h"
#include "transforms/solr/transform.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

using D = DialectType;

Expression pipe(Expression left, Expression right) {
  ast::DPipe p;
  p.this_ = std::move(left);
  p.expression = std::move(right);
  return Expression::make<Kind::DPipe>(std::move(p));
}

// A pipe whose operand is a pipe the walk has not reached yet: both become
// OR, grouped as they were.
TEST(SolrTransform, PipesBecomeOrWithTheirNesting) {
  auto rewritten = transform_for_solr(pipe(pipe(make_column("a"), make_column("b")), make_column("c")));
  ASSERT_TRUE(rewritten.ok());
  ASSERT_TRUE(rewritten->is(Kind::Or));
  EXPECT_TRUE(rewritten->get<Kind::Or>().left.is(Kind::Or));
  auto text = generate_sql(dialect_of_type(D::Solr), *rewritten);
  ASSERT_TRUE(text.ok());
  EXPECT_EQ(*text, "a OR b OR c");

  Expression other = make_and(make_column("a"), make_column("b"));
  auto kept = transform_for_solr(other);
  ASSERT_TRUE(kept.ok());
  EXPECT_EQ(*kept, other);
}

// The || the parser reads reaches Solr as OR too.
TEST(SolrTransform, ConcatenationOperatorIsWrittenAsOr) {
  EXPECT_EQ(dialect_cases::transpiled("SELECT a || b FROM t", D::Solr, D::Solr), "SELECT a OR b FROM t");
  EXPECT_EQ(dialect_cases::transpiled("SELECT CONCAT(a, b) FROM t", D::Solr, D::Solr),
            "SELECT CONCAT(a, b) FROM t");
}

}  // namespace
}  // namespace tarnwick
