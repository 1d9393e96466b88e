// The type checks of schema validation: every place where an operand's
// value-type class cannot be what the operator, clause or function
// expects, the shapes of set operations, function calls against the
// caller's catalogue, and INSERT and UPDATE assignments. The statement is
// read after type annotation stored its inferred types.
#pragma once

#include <string_view>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/records_fwd.h"
#include "schema/value_type_class.h"
#include "validation/diagnostic.h"
#include "validation/function_catalog_index.h"
#include "validation/table_index.h"

namespace tarnwick {

struct TypeCheckContext {
  DialectType dialect = DialectType::Generic;
  const TableIndex* index = nullptr;
  const FunctionCatalogIndex* catalog = nullptr;  // none: no catalogue checks
  bool strict = true;
  FormClassCache* classes = nullptr;  // the statement's arithmetic classes, filled as they are read
};

// The findings in pre-order of the statement's nodes.
Diagnostics check_expression_types(const Expression& statement, const TypeCheckContext& context);

// Both operands of a set operation (`node`, whose record is `operation`)
// produce the same number of columns of compatible classes, or for a set
// operation matched by name, the columns it aligns have compatible
// classes; `label` starts the messages.
void check_set_operation_shapes(const Expression& node, const ast::Union& operation, std::string_view label,
                                const TypeCheckContext& context, Diagnostics& out);

// The argument classes of the string and numeric functions, and generic
// calls against the catalogue.
void check_function_call(const Expression& call, const TypeCheckContext& context, Diagnostics& out);

// The target columns, value counts and value classes of an INSERT or UPDATE
// into a table of the index.
void check_insert_assignments(const ast::Insert& insert, const TypeCheckContext& context, Diagnostics& out);
void check_update_assignments(const ast::Update& update, const TypeCheckContext& context, Diagnostics& out);

}  // namespace tarnwick
