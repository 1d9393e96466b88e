// Which expressions Oracle's TRUNC(x) treats as date-time values.
#include <gtest/gtest.h>

#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "support/support.h"
#include "transforms/oracle/datetime_values.h"
#include "tree/build.h"

namespace tarnwick {
namespace {

TEST(OracleDatetimeValues, KnowsTheDateTimeNodesAndCalls) {
  struct Case {
    const char* sql;
    bool datetime;
  };
  // Names match without regard to case but only as a whole, so SYSTIMESTAMP_TZ() is not taken for
  // SYSTIMESTAMP(). A cast to DATE and a DATE literal do not count, although both yield dates.
  const Case cases[] = {
      {"sysdate()", true},          {"To_Date('2020-01-01', 'YYYY-MM-DD')", true},
      {"SYSTIMESTAMP()", true},     {"to_timestamp(x)", true},

      {"CAST(x AS DATE)", false},   {"DATE '2020-01-01'", false},
      {"SYSTIMESTAMP_TZ()", false},
  };
  for (const Case& c : cases) {
    Result<Expression> e = test_support::parse_expr(c.sql);
    // Stops the test on a failed parse, because the next line dereferences the result.
    ASSERT_TRUE(e.ok()) << c.sql;
    EXPECT_EQ(is_oracle_datetime_expression(*e), c.datetime) << c.sql;
  }
  EXPECT_TRUE(is_oracle_datetime_expression(Expression::make<Kind::Localtimestamp>(ast::Localtimestamp{})));
  EXPECT_TRUE(is_oracle_datetime_expression(Expression::unit(Kind::CurrentDate)));
  EXPECT_TRUE(
      is_oracle_datetime_expression(Expression::make<Kind::CurrentTimestamp>(ast::CurrentTimestamp{})));
  // A column that happens to be called sysdate is no date-time value; the name counts only on a
  // call.
  EXPECT_FALSE(is_oracle_datetime_expression(make_column(std::string("sysdate"))));
}

}  // namespace
}  // namespace tarnwick
