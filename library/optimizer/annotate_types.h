// Type annotation: walks a statement, builds for every query a chain of
// scope schemas that know the columns and column types of its CTEs and FROM
// sources, types every expression with type inference, stores each type in
// the node's `inferred_type` slot, and gives the typed output columns of the
// query. The tree is changed in place; nothing fails: unknown tables give
// sources without columns, unknown, ambiguous and unreachable columns no
// type (UNKNOWN in output columns).
#pragma once

#include <optional>
#include <unordered_map>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "optimizer/type_inference.h"
#include "optimizer/typed_column.h"
#include "schema/schema_lookup.h"

namespace tarnwick {

// Annotates `node` (a query, possibly wrapped in a CTE, parentheses or a
// subquery; a DML statement through its SELECT view; any other statement
// as an expression) and gives the output columns of the query. `schema`
// answers for tables the query does not define itself, `outer` for columns
// of an enclosing query that the query's own sources do not have.
std::vector<TypedColumn> annotate_query_types(Expression& node, const SchemaLookup* schema,
                                              std::optional<DialectType> dialect,
                                              const SchemaLookup* outer = nullptr);

// The same, dropping the columns.
void discard_query_annotation(Expression& node, const SchemaLookup* schema,
                              std::optional<DialectType> dialect);

// The output columns of set operations, by node.
using SetOperationTypes = std::unordered_map<const Expression*, std::vector<TypedColumn>>;

// `discard_query_annotation`, keeping the output columns of each set
// operation that was typed over `schema` itself with no outer schema: what
// `annotate_query_types(copy, schema, dialect)` of a copy of that set
// operation gives, without a run of its own for each.
void annotate_query_keeping_set_operations(Expression& node, const SchemaLookup* schema,
                                           std::optional<DialectType> dialect, SetOperationTypes& kept);

// Annotates one expression subtree with a given context: nested queries are
// annotated with the context's nested schema (its schema as their outer
// one), other nodes' children first, then the node itself.
void annotate_node_types(TypeContext& context, Expression& node);

// Annotates each child of `node`, in slot order.
void annotate_child_types(Expression& node, TypeContext& context);

// The annotation of a query of the run `memo` belongs to (the public entry
// starts a run of its own).
std::vector<TypedColumn> annotate_query_types_in_run(Expression& node, const SchemaLookup* schema,
                                                     std::optional<DialectType> dialect,
                                                     const SchemaLookup* outer, AnnotationMemo* memo);

}  // namespace tarnwick
