// The key columns of a CREATE TABLE: those that are a PRIMARY KEY or UNIQUE,
// on the column or in a table constraint.
#pragma once

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/shared_records.h"

namespace tarnwick {

bool is_key_column(const ast::ColumnDef& column, const ast::CreateTable& table);

}  // namespace tarnwick
