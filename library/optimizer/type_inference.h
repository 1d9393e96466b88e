// Type inference: the SQL data type of one expression node, from its kind,
// its children's types, the dialect and a schema that answers "what is the
// type of column C of source T". It never fails and never changes the tree:
// where no type can be given the result is no type, which is not the type
// UNKNOWN ("a type exists but is not known").
#pragma once

#include <optional>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "optimizer/typed_column.h"
#include "schema/schema_lookup.h"

namespace tarnwick {

// What one annotation run has computed so far: the type inferred for each
// node it annotated, and the output columns of each query it annotated.
// Inference of a node reads its children's entries here rather than
// inferring them again, so a run costs one inference per node; the nodes
// must stay where they are while the run lasts.
struct AnnotationMemo {
  std::unordered_map<const Expression*, std::optional<ast::DataType>> types;
  std::unordered_map<const Expression*, std::vector<TypedColumn>> query_columns;
};

// The state of one inference run over one query level.
struct TypeContext {
  // A context asking `schema` (none: no column has a type) for the types of
  // columns, with `dialect`'s rules.
  TypeContext(const SchemaLookup* schema, std::optional<DialectType> dialect)
      : schema(schema), nested_schema(schema), dialect(dialect) {}

  const SchemaLookup* schema = nullptr;
  // The schema a query nested in an expression is annotated with (this
  // context's `schema` becoming its outer schema).
  const SchemaLookup* nested_schema = nullptr;
  std::optional<DialectType> dialect;
  // Set once a function call's name matched no rule.
  bool unknown_function_seen = false;
  // The annotation run this context belongs to, if any.
  AnnotationMemo* memo = nullptr;

  // The catalogued result type of an upper-case function name; UNKNOWN
  // marks the names whose type comes from their arguments.
  std::optional<ast::DataType> function_return_type(std::string_view upper_name) const;
};

// The type of one node, its children's types computed recursively (stored
// types are not read, apart from a subquery's).
std::optional<ast::DataType> infer_expression_type(TypeContext& context, const Expression& expression);

// The common type of two types: temporal over numeric over string, the
// wider numeric type, an array of the common element type.
std::optional<ast::DataType> common_type(const TypeContext& context, const ast::DataType& a,
                                         const ast::DataType& b);

// DuckDB's combination of a signed and an unsigned integer type (BOOLEAN
// counts as a signed integer of width 0): the signed one when it is wider,
// else the smallest signed type that holds the unsigned one outside
// arithmetic, and BIGINT, HUGEINT or DOUBLE in arithmetic; both unsigned
// give the wider; none for two signed types or a non-integer.
std::optional<ast::DataType> promote_duckdb_integers(const ast::DataType& a, const ast::DataType& b,
                                                     bool arithmetic);

// The type of a MEDIAN argument: under duckdb integers become DOUBLE and
// DATE TIMESTAMP; elsewhere the argument's own type.
std::optional<ast::DataType> infer_median_type(TypeContext& context, const Expression& argument);

// ARRAY of `element`, without a fixed size.
ast::DataType make_array_type(ast::DataType element);

// Whether a call of `call`'s name (without arguments) matches no inference
// rule, so that its result type counts as not known.
bool function_result_unresolved(const ast::Function& call, std::optional<DialectType> dialect);

}  // namespace tarnwick
