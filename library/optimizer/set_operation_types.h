// Typing of the projections of set-operation branches: each column of a
// SELECT branch is described by its output name, its declared type (the
// target of a cast) and its value state, from which the column types of a
// UNION, INTERSECT or EXCEPT are derived.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "dialects/dialect_type.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/records_fwd.h"

namespace tarnwick {

// The value state of one branch column.
struct SetOpTyped {  // a known type
  ast::DataType type;
  bool operator==(const SetOpTyped&) const = default;
};
struct SetOpNull {  // a NULL literal
  bool operator==(const SetOpNull&) const = default;
};
struct SetOpStringLiteral {  // an untyped string literal, with its text
  std::string text;
  bool operator==(const SetOpStringLiteral&) const = default;
};
struct SetOpConflict {  // no type can be given
  bool operator==(const SetOpConflict&) const = default;
};
using SetOpColumnState = std::variant<SetOpTyped, SetOpNull, SetOpStringLiteral, SetOpConflict>;

struct ProjectionType {
  std::string name;                            // the output name, possibly empty
  std::optional<ast::DataType> declared_type;  // the target type of a cast
  SetOpColumnState value_type;

  bool operator==(const ProjectionType&) const = default;
};

// One description per item of a select list, in order. A quoted output
// name is written in double quotes (inner ones doubled). A number with a
// decimal point and no exponent is a DECIMAL with its digits as precision
// and scale in mysql, trino, presto, tsql, athena, singlestore, tidb, dune
// and fabric, a DECIMAL without them in the PostgreSQL family.
std::vector<ProjectionType> projection_types(const std::vector<Expression>& select_list,
                                             std::optional<DialectType> dialect);

// The value state of a projection `item` whose projected expression is
// `expression` (aliases and parentheses removed): a boolean gives BOOLEAN,
// a literal its literal type, anything else the type that annotation
// stored on the item or on the expression, else a cast its target type;
// without a type, or with one that holds UNKNOWN, the column is a conflict.
SetOpColumnState infer_set_operation_type(const Expression& item, const Expression& expression,
                                          std::optional<DialectType> dialect);

// The type of a literal: strings VARCHAR, numbers INT, BIGINT or DOUBLE,
// hex numbers BIGINT, hex, bit and byte strings VARBINARY, dates, times and
// timestamps their own type, DATETIME a custom type.
ast::DataType literal_type(const ast::Literal& literal);

// Whether a type is UNKNOWN or holds UNKNOWN in an element, key, value,
// field or member type.
bool contains_unknown_type(const ast::DataType& type);

}  // namespace tarnwick
