// The writers of data-definition statements and their clauses: CREATE
// TABLE with its columns, constraints and properties, ALTER TABLE, DROP,
// TRUNCATE, ON CONFLICT and UPSERT, PIVOT and common table expressions.
// Node kinds reach them through the central dispatch; the clause writers
// without a node kind of their own are called by the statement writers.
#pragma once

#include <span>
#include <string_view>

#include "error.h"
#include "expressions/records_fwd.h"
#include "generator/core/generator.h"

namespace tarnwick {

// Statements.
Status generate_create_table(Generator& g, const ast::CreateTable& table);
Status generate_alter_table(Generator& g, const ast::AlterTable& alter);
Status generate_drop_table(Generator& g, const ast::DropTable& drop);
Status generate_truncate(Generator& g, const ast::Truncate& truncate);
Status generate_upsert(Generator& g, const ast::Upsert& upsert);

// Whether a CREATE TABLE read as HANA names a table scope or storage
// (ROW, COLUMN, LOCAL, GLOBAL) that `target` cannot take.
Status check_hana_table_scope(const ast::CreateTable& table, std::optional<DialectType> target);

// One TiDB table option; `force` puts FORCE before it (ALTER TABLE).
Status generate_tidb_table_option(Generator& g, const ast::TiDBTableOption& option, bool force);
// The scope and lifetime property kinds (INTO, TEMPORARY, VOLATILE, ...).
Status generate_scope_property(Generator& g, const Expression& e);

// Columns and constraints.
Status generate_column_def(Generator& g, const ast::ColumnDef& column);
Status generate_column_auto_increment(Generator& g, const ast::ColumnDef& column);
// GENERATED ALWAYS AS ROW START | END [HIDDEN].
void generate_generated_as_row(Generator& g, bool start, bool hidden);
Status generate_computed_column(Generator& g, const ast::ComputedColumn& computed);
Status generate_constraint(Generator& g, const ast::TableConstraint& constraint);
Status generate_index_key_parts(Generator& g, std::span<const ast::IndexKeyPart> parts);
void generate_constraint_characteristics(Generator& g, const ast::ConstraintModifiers& modifiers);
void generate_index_constraint_characteristics(Generator& g, const ast::ConstraintModifiers& modifiers);
void generate_reference_actions(Generator& g, const ast::ForeignKeyRef& reference);
void generate_referential_action(Generator& g, ast::ReferentialAction action);
Status generate_alter_column_action(Generator& g, const ast::AlterColumnAction& action);

// Column-constraint nodes and the character set, collation, encoding and
// compression nodes.
bool is_column_node_kind(Kind kind);
Status generate_column_node(Generator& g, const Expression& e);

// The DROP statements other than DROP TABLE.
bool is_drop_kind(Kind kind);
Status generate_drop(Generator& g, const Expression& e);

// CREATE VIEW and the view property nodes.
bool is_view_kind(Kind kind);
Status generate_view_node(Generator& g, const Expression& e);
Status generate_create_view(Generator& g, const ast::CreateView& view);
Status generate_refresh_trigger_property(Generator& g, const ast::RefreshTriggerProperty& refresh);

// CREATE INDEX, index clauses and parameters, COMMENT ON.
bool is_index_kind(Kind kind);
Status generate_index_node(Generator& g, const Expression& e);

// A standalone CTE node, IS JSON and the JSON type constructor.
bool is_cte_json_kind(Kind kind);
Status generate_cte_json_node(Generator& g, const Expression& e);

// Storage, distribution, loading and dictionary properties.
bool is_storage_property_kind(Kind kind);
Status generate_storage_property(Generator& g, const Expression& e);

// Partitioning clauses and definitions; UNDROP, UNCACHE, ATTACH, DETACH.
bool is_partition_kind(Kind kind);
Status generate_partition_node(Generator& g, const Expression& e);

// CREATE / ALTER SEQUENCE and sequence options.
bool is_sequence_kind(Kind kind);
Status generate_sequence_node(Generator& g, const Expression& e);

Status generate_create_trigger(Generator& g, const ast::CreateTrigger& trigger);

// CREATE TYPE / SCHEMA / DATABASE / TASK and the schema COMMENT property.
bool is_type_schema_kind(Kind kind);
Status generate_type_schema_node(Generator& g, const Expression& e);

// Properties that are a keyword with a value, a list or nothing (ENGINE,
// OPTIONS, DISTSTYLE, SORTKEY, the Teradata table options, ...).
bool is_keyword_property_kind(Kind kind);
Status generate_keyword_property(Generator& g, const Expression& e);

// Key, reference and index-option nodes; DECLARE items.
bool is_key_node_kind(Kind kind);
Status generate_key_node(Generator& g, const Expression& e);

// ALTER VIEW / INDEX, partition and TTL action nodes, session statements.
bool is_alter_other_kind(Kind kind);
Status generate_alter_other_node(Generator& g, const Expression& e);

// The node kinds of this area, written through the dispatch.
Status generate_ddl_node(Generator& g, const Expression& e);
// Whether `generate_ddl_node` writes nodes of `kind`.
bool is_ddl_kind(Kind kind);

}  // namespace tarnwick
