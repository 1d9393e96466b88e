// A table read at a point in time, as the targets whose tables name a
// version write it.
#pragma once

#include <string_view>

#include "error.h"
#include "expressions/expression.h"

namespace tarnwick {

// What a target reads as the point of TIMESTAMP AS OF.
enum class TimeTravelPoint : unsigned char {
  AsWritten,       // any value; a string is read as a timestamp (Spark)
  TimestampValue,  // a timestamp: a string is cast to one with a time zone,
                   // which reads it in the session's zone (the Trino family)
};

// AT (TIMESTAMP => t) as TIMESTAMP AS OF t and AT (VERSION => n) as VERSION
// AS OF n, which Spark and Databricks write bare and the Trino family after
// FOR. Other points (OFFSET, STATEMENT, STREAM) and BEFORE name no version
// they can read: reported as unsupported in `dialect`. A table without one
// comes back as it is.
Result<Expression> time_travel_as_of(Expression table, std::string_view dialect,
                                     TimeTravelPoint point = TimeTravelPoint::AsWritten);

// A table read at a point in time as AT or BEFORE (...), for a target that
// reads neither: reported as unsupported in `dialect`. Any other table
// comes back as it is.
Result<Expression> refuse_time_travel(Expression table, std::string_view dialect);

}  // namespace tarnwick
