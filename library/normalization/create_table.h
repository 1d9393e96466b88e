// CREATE TABLE between dialects: table options moved between the
// key/value form of the Trino family (WITH (format = 'ORC', partitioned_by
// = ARRAY['d'])), the typed property nodes of the Hive family (STORED AS,
// USING, PARTITIONED BY, TBLPROPERTIES) and DuckDB, which has none; then
// the columns and constraints adjusted to what the target accepts.
#pragma once

#include <string_view>

#include "dialect_type.h"
#include "error.h"
#include "expressions/nodes/ddl_utility.h"
#include "normalization/context.h"

namespace tarnwick {

// Format, partitioning, free-form options and locations converted for the
// target. What the target cannot keep (a Hive partition naming no column, a
// LOCATION for the Trino family) is refused under strict and dropped
// otherwise.
Status convert_create_table_properties(ast::CreateTable& table, const NormalizationContext& c);

// A partition list given as text (ARRAY['a', 'b'], (a, b)) as the Hive
// family's PARTITIONED BY: Hive moves the named column definitions into
// it, Spark and Databricks name the columns; other targets get nothing.
// False when a name Hive needs as a column matches none.
bool apply_partitioned_by_text(ast::CreateTable& table, std::string_view text, DialectType target);

// Constraints of the Hive family, integer and timestamp spellings, explicit
// NULLs, filegroups, PostgreSQL identity columns and Snowflake arrays. A
// constraint the Hive family has no form for is refused under strict and
// dropped, noted, otherwise.
Status adjust_create_table_columns(ast::CreateTable& table, const NormalizationContext& c);

// The column types an ALTER TABLE adds or sets, in the target's own types as
// a CREATE TABLE's are.
Status adjust_alter_table_columns(ast::AlterTable& alter, const NormalizationContext& c);

}  // namespace tarnwick
