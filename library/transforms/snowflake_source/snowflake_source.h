// Snowflake's CURRENT_TIME, REPEAT and random-number calls read for other
// dialects (the random and REPEAT rewrites for DuckDB only).
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// CURRENT_TIME(...) becomes LOCALTIME, keeping its precision where the
// target's LOCALTIME takes one (`keeps_precision`); a LOCALTIME with a
// precision loses it elsewhere.
Expression rewrite_current_time_from_snowflake(Expression node, bool keeps_precision);

// REPEAT(' ', n) counts with a BIGINT: REPEAT(' ', CAST(n AS BIGINT)).
Expression cast_repeat_count_for_duckdb(Expression node);

// A seeded RANDOM(seed) argument of ZIPF, NORMAL, UNIFORM or RANDSTR stays a
// call of RANDOM with that seed.
Expression keep_seeded_random_in_generators(Expression node);

// Snowflake's RANDOM() is a 64-bit integer: unseeded RANDOM nodes become the
// BIGINT emulation over DuckDB's RANDOM() in [0, 1), except as the generator
// argument of ZIPF, NORMAL and UNIFORM, which take a plain RANDOM().
Expression emulate_snowflake_random(Expression node);

// CAST(-9.223372036854776E+18 + RANDOM() * (9.223372036854776e+18 -
// -9.223372036854776E+18) AS BIGINT).
Expression build_int64_random_expression();

}  // namespace tarnwick
