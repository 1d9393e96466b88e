// What a statement says, as facts that a faithful transpile keeps: the
// names of the tables it reads and writes, the names of its columns, and
// its meaning-carrying constructs (clauses, join kinds, DISTINCT, window
// frames, quantifiers, ON OVERFLOW, ...), each a short word counted as
// often as it occurs.
//
// The corpus tests compare the facts of a source statement with the facts
// of the text written for a target, read back there: a table that is no
// longer there (a NULL where the source held a table), a table that was
// never there, a column name gone, or a construct gone that no known
// rewrite of the target accounts for, is a difference.
#pragma once

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "expressions/expression.h"
#include "tree/budget.h"

namespace tarnwick::test_support {

struct TreeFacts {
  std::set<std::string> tables;   // table names, ASCII lower-cased
  std::set<std::string> columns;  // column names, ASCII lower-cased
  // Meaning-carrying constructs ("WHERE", "JOIN left", "DISTINCT", "frame
  // rows", "ANY", "ON OVERFLOW truncate", ...) and how often each occurs.
  std::map<std::string, std::size_t> constructs;
  bool comma_join = false;        // a FROM list with a comma between its sources
  std::set<std::string> ctes;     // names of common table expressions
  std::set<std::string> aliases;  // names given by AS (projections and others)
  // The names of tables, columns, aliases and CTEs as the tree holds them,
  // and those of them marked quoted.
  std::set<std::string> names;
  std::set<std::string> quoted_names;
};

// The facts of the statements `trees` (one statement's trees, or a list).
TreeFacts tree_facts(const std::vector<Expression>& trees);

struct FactDifference {
  std::string invariant;  // "tables", "columns", "constructs", "names"
  std::string reason;     // the reason class a reader sees in the record
  std::string detail;     // the names or constructs concerned
};

// What the facts `written` (of the text written for `target`, read back)
// lack or hold beyond `source`, with the known rewrites of `target` taken
// into account: a construct a target writes as another one (QUALIFY as a
// WHERE over a derived table) is kept when that other one rose as often.
std::vector<FactDifference> compare_facts(const TreeFacts& source, const TreeFacts& written,
                                          DialectType source_dialect, DialectType target);

}  // namespace tarnwick::test_support
