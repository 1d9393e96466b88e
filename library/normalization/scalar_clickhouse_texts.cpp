// Calls whose ClickHouse namesakes give another kind of value: MD5 is the
// 16 bytes of the digest there, where the readers below give its 32
// lower-case hex digits; dateTrunc to a week, month, quarter or year gives
// a Date there, where PostgreSQL's and DuckDB's DATE_TRUNC give a timestamp
// whatever they truncate.
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

// The units whose truncation ClickHouse gives as a Date.
bool truncates_to_a_day(std::string_view unit) {
  for (std::string_view u : {"week", "month", "quarter", "year"}) {
    if (word_equal(unit, u)) return true;
  }
  return false;
}

}  // namespace

// lower(hex(MD5(s))): the digest's text as the source gives it.
Result<Expression> md5_as_hex_text(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  Expression digest = call("MD5", std::move(args_of(node)));
  return call("lower", exprs(call("hex", exprs(std::move(digest)))));
}

// toDateTime64(dateTrunc(unit, x), 0): the start of the unit as a timestamp
// of whole seconds, whose text has no fraction, as the source's has none.
Result<Expression> date_trunc_as_timestamp(Expression node, const NormalizationContext&) {
  if (arity(node) != 2) return node;
  const std::string* unit = plain_string_text(args_of(node)[0]);
  if (!unit || !truncates_to_a_day(*unit)) return node;
  Expression truncated = call("dateTrunc", std::move(args_of(node)));
  return call("toDateTime64", exprs(std::move(truncated), number(0)));
}

}  // namespace tarnwick::scalar
