/*
 * Runs the schema's own checks once, then passes each statement through a chain of checks and tree
 * rewrites, gathering the findings in one list that finally decides validity. The statement is
 * replaced or edited between checks, so the order matters: each step reads the tree the previous
 * one left. The table index, schema info and foreign key edges are built once and shared by the
 * statements.
 */
#include "validation/schema_validation.h"

#include <utility>
#include <variant>

#include "binding/lambda_parameters.h"
#include "binding/pseudo_tables.h"
#include "expressions/nodes/dml.h"
#include "expressions/nodes/shared_records.h"
#include "optimizer/annotate_types.h"
#include "optimizer/qualify_columns.h"
#include "schema/build_schema.h"
#include "tree/iter.h"
#include "validation/alias_binding.h"
#include "validation/join_checks.h"
#include "validation/lints.h"
#include "validation/reference_checks.h"
#include "validation/table_index.h"
#include "validation/type_checks.h"

namespace tarnwick {
namespace {

using K = Kind;

void append(Diagnostics& into, Diagnostics&& from) {
  for (ValidationDiagnostic& d : from) into.push_back(std::move(d));
}

// The separate alias wins over the one in the table record. The result refers into an argument,
// which holds for the std::nullopt call too: that temporary is empty, so the reference returned
// points into the table.
const ast::Identifier& table_or_alias(const ast::TableRef& table,
                                      const std::optional<ast::Identifier>& alias) {
  if (alias) return *alias;
  if (table.alias) return *table.alias;
  return table.name;
}

void bind_output(std::optional<ast::OutputClause>& output, const std::vector<std::string>& names,
                 const ast::Identifier& target) {
  if (!output) return;
  for (Expression& column : output->columns) replace_pseudo_table_qualifiers(column, names, target);
}

// Qualifiers naming the pseudo-tables of OUTPUT and ON CONFLICT become the
// statement's target.
void bind_pseudo_tables(Expression& statement) {
  if (auto* insert = statement.get_if<K::Insert>()) {
    // A copy, so rewriting identifiers inside the statement cannot alter the target halfway.
    const ast::Identifier target = insert->alias ? *insert->alias : insert->table.name;
    // For INSERT INTO t AS x, excluded.a in the conflict clause becomes x.a.
    if (insert->on_conflict) replace_pseudo_table_qualifiers(*insert->on_conflict, {"excluded"}, target);
    bind_output(insert->output, {"inserted"}, target);
  } else if (auto* update = statement.get_if<K::Update>()) {
    const ast::Identifier target = table_or_alias(update->table, std::nullopt);
    bind_output(update->output, {"inserted", "deleted"}, target);
  } else if (auto* del = statement.get_if<K::Delete>()) {
    const ast::Identifier target = table_or_alias(del->table, del->alias);
    bind_output(del->output, {"deleted"}, target);
  }
}

// A set operation somewhere and a star somewhere: the stars hide the
// operands' columns until they are expanded against the schema.
bool has_set_operation_and_star(const Expression& statement) {
  bool set_operation = false;
  bool star = false;
  DfsIter walk(statement);
  while (const Expression* node = walk.next()) {
    set_operation = set_operation || node->is(K::Union) || node->is(K::Intersect) || node->is(K::Except);
    star = star || node->is(K::Star);
    // The two may sit anywhere in the tree and in either order, so a star outside the set
    // operation counts as well.
    if (set_operation && star) return true;
  }
  return false;
}

// The statement the type checks read: with its stars expanded when that
// lets set operations show their columns and the expansion succeeds.
Expression statement_for_type_checks(Expression statement, const SchemaInfo& info,
                                     std::optional<DialectType> rules) {
  if (!has_set_operation_and_star(statement)) return statement;
  // The statement is not moved here because it is the fallback when qualification yields no tree.
  QualifyResult qualified = qualify_with_schema(statement, info, rules);
  if (auto* tree = std::get_if<Expression>(&qualified)) return std::move(*tree);
  return statement;
}

}  // namespace

bool effective_strict(const SchemaValidationOptions& options, const ValidationSchema& schema) {
  // Presence is tested, not the value: an option set to false beats a schema set to true.
  if (options.strict) return *options.strict;
  if (schema.strict) return *schema.strict;
  return true;
}

ValidationOutcome validate_statements_with_schema(std::vector<Expression> statements, DialectType dialect,
                                                  const ValidationSchema& schema,
                                                  const SchemaValidationOptions& options) {
  const bool strict = effective_strict(options, schema);
  // The generic dialect follows no dialect's rules.
  const std::optional<DialectType> rules =
      dialect == DialectType::Generic ? std::nullopt : std::optional(dialect);
  const TableIndex index = build_table_index(schema);
  const SchemaInfo info = build_schema(schema, dialect);
  ValidationOutcome outcome;
  Diagnostics& out = outcome.diagnostics;
  // Stays empty unless references are checked; the join checks that read it run under the same
  // option.
  ForeignKeyEdges edges;
  if (options.check_references) {
    edges = collect_foreign_key_edges(schema, index);
    append(out, check_schema_foreign_keys(schema, index, build_key_column_index(schema), strict));
  }
  const ReferenceCheckFlags flags{strict, options.check_references, options.check_types, rules};
  // Holds plain pointers to the index and the catalogue, both of which outlive the loop.
  const TypeCheckContext types{dialect, &index, options.function_catalog.get(), strict};
  for (Expression& statement : statements) {
    // Lints come first so that they see the statement before any rewrite.
    if (options.semantic) append(out, lint_statement(statement, dialect, &schema));
    // Must precede the reference check, which then meets the target's name where the statement
    // wrote inserted, deleted or excluded.
    bind_pseudo_tables(statement);
    statement = bind_lambda_parameters(std::move(statement), rules);
    // Fresh for each statement: the reference check fills it and the rewrite after it consumes it,
    // so those two calls cannot be swapped.
    AliasReferences bindings;
    append(out, check_statement_references(statement, index, info, flags, bindings));
    statement = rewrite_alias_references(std::move(statement), bindings);
    if (options.check_types) {
      // The expanded tree replaces the statement, so with both options on the join checks read it
      // too.
      statement = statement_for_type_checks(std::move(statement), info, rules);
      discard_query_annotation(statement, &info, rules);
      append(out, check_expression_types(statement, types));
    }
    if (options.check_references) append(out, check_joins(statement, index, edges, info, rules));
  }
  // Computed last, once the findings of the schema and of every statement are in.
  outcome.valid = diagnostics_valid(out);
  return outcome;
}

}  // namespace tarnwick
