// Typing of set operations: each column of a SELECT branch is described by
// its output name, its declared type (the target of a cast) and its value
// state; the columns of a UNION, INTERSECT or EXCEPT merge both branches'
// states by the dialect's rules for NULL, untyped string literals and the
// common type of two types.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/leaves.h"
#include "expressions/records_fwd.h"
#include "optimizer/typed_column.h"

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
// One output column of a set-operation branch.
using SetOpColumn = ProjectionType;

// One description per item of a select list, in order. A quoted output
// name is written in double quotes (inner ones doubled). A number with a
// decimal point and no exponent is a DECIMAL with its digits as precision
// and scale in mysql, trino, presto, tsql, athena, singlestore, tidb, dune
// and fabric, a DECIMAL without them in the PostgreSQL family.
std::vector<ProjectionType> projection_types(const std::vector<Expression>& select_list,
                                             std::optional<DialectType> dialect);

// The value state of a projection `item` whose projected expression is
// `expression` (aliases and parentheses removed): a boolean gives BOOLEAN,
// a literal its literal type, a call of a function whose result type is not
// known a conflict, anything else the type that annotation stored on the
// item or on the expression, else a cast its target type, each in the
// dialect's spelling; without a type, or with one that holds UNKNOWN, the
// column is a conflict.
SetOpColumnState infer_set_operation_type(const Expression& item, const Expression& expression,
                                          std::optional<DialectType> dialect);

// The type of a literal: strings VARCHAR, numbers INT, BIGINT or DOUBLE,
// hex numbers BIGINT, hex, bit and byte strings VARBINARY, dates, times and
// timestamps their own type, DATETIME a custom type.
ast::DataType literal_type(const ast::Literal& literal);

// Whether a type is UNKNOWN or holds UNKNOWN in an element, key, value,
// field or member type.
bool contains_unknown_type(const ast::DataType& type);

// ------------------------------------------------------------ common types

// A type in the dialect's canonical spelling, so that types compare equal
// where the dialect names them alike (BigQuery's integers are INT64, a
// PostgreSQL FLOAT(10) is REAL, spelling flags are dropped); containers are
// normalized element by element.
ast::DataType normalize_type_for_dialect(const ast::DataType& type, std::optional<DialectType> dialect);

// The type a column of a set operation has when its branches deliver `left`
// and `right`, by the rules of the dialect's family; none when they have no
// common type there (and when either holds UNKNOWN or the types nest deeper
// than 64 levels). Callers pass depth 1.
std::optional<ast::DataType> common_set_operation_type(const ast::DataType& left, const ast::DataType& right,
                                                       std::optional<DialectType> dialect,
                                                       std::size_t depth = 1);

// The dialect's string type without length: TEXT for the PostgreSQL family,
// STRING for bigquery, hive, spark and databricks, VARCHAR elsewhere.
ast::DataType default_string_type(std::optional<DialectType> dialect);

// ---------------------------------------------------- set-operation columns

// The branch columns computed for the queries of one tree, by node
// identity, for one dialect.
//
// `merged` is filled by the cache's owner alone, as the type annotation
// does with the columns of each set operation it has just typed (a node
// typed again is stored again), with the levels the merge went down below
// the node; an entry is used wherever the walk meets the node with that
// many levels left, so a chain of set operations is merged once per level
// rather than once per level below. An owner that fills `merged` turns
// `keep_all` off, so that no column list of a node typed later is kept.
struct SetOpColumnCache {
  struct Merged {
    std::vector<SetOpColumn> columns;
    std::size_t levels = 0;
  };
  std::optional<DialectType> dialect;
  std::unordered_map<const Expression*, std::vector<SetOpColumn>> columns;
  std::unordered_map<const Expression*, Merged> merged;
  bool keep_all = true;
  std::size_t deepest = 0;  // the deepest level the walks so far reached
};

// The output columns of a query node: a SELECT's projections, a set
// operation's merged branches, the inner query of parentheses, annotations,
// CTEs and subqueries (renamed by a subquery's column aliases). Deeper than
// `kSetOperationColumnLevels` levels a query has no columns.
inline constexpr std::size_t kSetOperationColumnLevels = 128;
std::vector<SetOpColumn> set_operation_branch_columns(SetOpColumnCache& cache, const Expression& query,
                                                      std::size_t depth);

// The columns of a set operation from its two branches: paired by position
// (under the left names) when both have as many columns and none is "*",
// each pair merged by the dialect's rules; otherwise the left columns, all
// in conflict.
std::vector<SetOpColumn> merge_set_operation_branches(SetOpColumnCache& cache, const Expression& node,
                                                      const Expression& left, const Expression& right,
                                                      bool name_aligned, std::size_t depth);

// The typed output columns of a query: a merged type as it is, an untyped
// string literal as the dialect's string type, NULL and conflicts UNKNOWN.
std::vector<TypedColumn> output_column_types(const Expression& query, std::optional<DialectType> dialect);
// The same from columns already merged (`set_operation_branch_columns`).
std::vector<TypedColumn> typed_output_columns(std::vector<SetOpColumn> columns,
                                              std::optional<DialectType> dialect);

}  // namespace tarnwick
