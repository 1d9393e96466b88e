// The writers of data-definition statements and their clauses: CREATE
// TABLE with its columns, constraints and properties, ALTER TABLE, DROP,
// TRUNCATE, ON CONFLICT and UPSERT, PIVOT and common table expressions.
// Node kinds reach them through their writers (ddl/writers.h); the clause
// writers without a node kind of their own are called by the statement
// writers.
#pragma once

#include <cstdint>
#include <optional>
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

// Columns and constraints.
Status generate_column_def(Generator& g, const ast::ColumnDef& column);
// A column's own REFERENCES, for a target that ignores it there: whether the
// column has one, the column without them, and one of them written as the
// table's FOREIGN KEY (column) REFERENCES ....
bool has_column_references(const ast::ColumnDef& column);
ast::ColumnDef without_column_references(const ast::ColumnDef& column);
// The column written without the REFERENCES the target ignores there (the
// caller writes them as keys); as it is elsewhere.
Status generate_column_def_keys_moved(Generator& g, const ast::ColumnDef& column);
Status write_column_reference_as_key(Generator& g, const ast::ColumnDef& column,
                                     const ast::ForeignKeyRef& ref);
Status generate_column_auto_increment(Generator& g, const ast::ColumnDef& column);
// GENERATED ALWAYS AS ROW START | END [HIDDEN].
void generate_generated_as_row(Generator& g, bool start, bool hidden);
Status generate_computed_column(Generator& g, const ast::ComputedColumn& computed);
// One constraint of a column as written inside its definition, without the
// space before it; the one writer of column constraints, for column
// definitions and ColumnConstraint nodes alike. A foreign key's own
// CONSTRAINT name is written only where `named`.
Status write_column_constraint(Generator& g, const ast::ColumnConstraint& constraint, bool named);
// The words of the constraints that both column definitions and the
// constraint nodes hold, without the space before them.
void write_null_constraint(Generator& g, bool allow_null);
void write_primary_key_constraint(Generator& g);
void write_unique_constraint(Generator& g, bool nulls_not_distinct);
void write_casespecific_constraint(Generator& g, bool not_casespecific);
Status write_default_constraint(Generator& g, const Expression& value);
// DEFAULT and a column's value, in the form the target reads for a column of
// `type` (null where the type is not known, as in ALTER COLUMN ... SET
// DEFAULT: the current time is then parenthesized like any expression).
Status write_column_default(Generator& g, const ast::DataType* type, const Expression& value);
Status write_check_constraint(Generator& g, const Expression& condition, bool enforced);
Status write_path_constraint(Generator& g, const Expression& path);
// `added`: the constraint of an ALTER TABLE ... ADD, not of a table's definition.
Status generate_constraint(Generator& g, const ast::TableConstraint& constraint, bool added = false);
// The name of a key or check constraint the target does not read ("CHECK",
// "UNIQUE", ...; `added` by ALTER TABLE), else empty.
std::string_view unread_constraint(const Generator& g, const ast::TableConstraint& constraint,
                                   bool added = false);
// Whether a constraint is MySQL's UNIQUE INDEX u (a) of plain columns, for a
// target that reads no such index: written as the UNIQUE constraint that keeps the same rows out.
bool unique_index_as_constraint(const Generator& g, const ast::TableConstraint& constraint);
// The keys of an index; an expression key in its own parentheses where the
// target asks. `nulls_order`: NULLS FIRST / LAST is written; where not, it
// is reported and left out.
Status generate_index_key_parts(Generator& g, std::span<const ast::IndexKeyPart> parts,
                                bool nulls_order = true);
inline constexpr std::string_view kNullsOrderOfIndexKey = "NULLS FIRST and NULLS LAST of an index key";
// What a constraint's characteristics follow: the deferral and the
// enforcement a target takes differ between them.
enum class Constrained : std::uint8_t { Key, ForeignKey, Check, NotNull };
Status generate_constraint_characteristics(Generator& g, const ast::ConstraintModifiers& modifiers,
                                           Constrained what = Constrained::Key);
Status generate_index_constraint_characteristics(Generator& g, const ast::ConstraintModifiers& modifiers);
Status generate_reference_actions(Generator& g, const ast::ForeignKeyRef& reference);
// NOT ENFORCED after a key where the target's keys are informational only
// and written so, unless the source said NOT ENFORCED itself.
void generate_key_not_enforced(Generator& g, const std::optional<bool>& enforced);
void generate_referential_action(Generator& g, ast::ReferentialAction action);
Status generate_alter_column_action(Generator& g, const ast::AlterColumnAction& action);

// CREATE VIEW and the REFRESH trigger of a materialized view.
Status generate_create_view(Generator& g, const ast::CreateView& view);
Status generate_refresh_trigger_property(Generator& g, const ast::RefreshTriggerProperty& refresh);

Status generate_create_trigger(Generator& g, const ast::CreateTrigger& trigger);

}  // namespace tarnwick
