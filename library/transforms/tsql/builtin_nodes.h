// Built-in function nodes written for T-SQL (LENGTH, DATEADD, STDDEV, ...):
// renamed to the T-SQL function, their arguments reordered or supplemented,
// or turned into another node kind.
#pragma once

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/shared_records.h"
#include "tree/kind_set.h"

namespace tarnwick {

// A date part's unit as T-SQL's DATEADD and DATEDIFF name it (DAY, MONTH, ...).
Expression unit_word(ast::IntervalUnit unit);

inline constexpr KindSet kTsqlBuiltinNodeKinds{
    Kind::Length,
    Kind::Repeat,
    Kind::Overlay,
    Kind::Ceil,
    Kind::Ln,
    Kind::CurrentDate,
    Kind::CurrentTime,
    Kind::CurrentTimestamp,
    Kind::UnixToTime,
    Kind::Localtimestamp,
    Kind::DateAdd,
    Kind::DateDiff,
    Kind::Coalesce,
    Kind::IfFunc,
    Kind::Nvl,
    Kind::Sum,
    Kind::Avg,
    Kind::Min,
    Kind::Max,
    Kind::AnyValue,
    Kind::ApproxCountDistinct,
    Kind::GroupConcat,
    Kind::StringAgg,
    Kind::ListAgg,
    Kind::Stddev,
    Kind::StddevPop,
    Kind::StddevSamp,
    Kind::Variance,
    Kind::VarPop,
    Kind::VarSamp,
    Kind::LogicalAnd,
    Kind::LogicalOr,
    Kind::Chr,
    Kind::Random,
    Kind::LastDay,
    Kind::MakeDate,
    Kind::SHA,
    Kind::SHA1Digest,
    Kind::MD5Digest,
    Kind::LowerHex,
    Kind::ArrayToString,
    Kind::Unnest,
    Kind::Explode,
    Kind::JsonQuery,
    Kind::JsonValue,
    Kind::JSONExtract,
    Kind::ToNumber,
    Kind::DecodeCase,
    Kind::Uuid,
};

// The T-SQL form of a node of `kTsqlBuiltinNodeKinds`; fails only with the
// error of the boolean aggregate rewrite.
Result<Expression> rewrite_tsql_builtin_node(Expression node);

}  // namespace tarnwick
