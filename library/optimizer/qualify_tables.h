// Table qualification: unqualified table references of the queries of a
// statement get a schema (db) and a catalog, tables and subqueries get
// aliases (their own name, or generated ones from a prefix and a counter),
// existing aliases may be replaced by canonical generated ones, and a SELECT
// that only wraps a set operation is unwrapped.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "expressions/nodes.h"
#include "optimizer/identifier_case.h"

namespace tarnwick {

struct QualifyTablesOptions {
  std::string alias_prefix = "_";
  std::optional<std::string> db;
  std::optional<std::string> catalog;
  bool canonicalize_table_aliases = false;
  bool alias_unaliased_tables = true;
  bool alias_unaliased_subqueries = true;
  bool normalize_set_operation_subqueries = true;
  std::optional<DialectType> dialect;
};

// What one statement's qualification shares: the generated-alias prefix and
// counter, the case rule, and every name already taken (folded).
struct QualifyContext {
  std::string prefix = "_";
  std::uint64_t counter = 0;
  IdentifierCaseRule rule = IdentifierCaseRule::lower_unquoted;
  std::set<std::string, std::less<>> taken;
};

// The case rule table qualification folds the names it makes by.
IdentifierCaseRule qualify_case_rule(std::optional<DialectType> dialect);

// The statement entry; statements that are no queries come back unchanged.
Expression qualify_tables_statement(Expression statement, const QualifyTablesOptions& options);

// The next generated alias whose folded form is not taken (it is taken
// afterwards), as formed (before folding).
std::string next_unique_alias(QualifyContext& context);

// Columns whose qualifier is a key of `renames` get the mapped qualifier,
// in every node below `e`, nested queries included where their own sources
// do not hide the name.
Expression rewrite_column_qualifiers(Expression e, const std::map<std::string, std::string>& renames);

// For SELECT * FROM <set operation> (possibly inside a plain subquery or
// parentheses): a copy of the set operation.
std::optional<Expression> unwrap_set_operation_select(const ast::Select& select);

}  // namespace tarnwick
