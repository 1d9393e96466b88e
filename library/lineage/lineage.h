// Column lineage: where one output column of a query comes from. The answer
// is a tree of `LineageNode`s: the root stands for the output column, its
// children for the columns, stars and subquery outputs its expression reads,
// each traced through CTEs, derived tables, subqueries and set-operation
// branches down to base tables, table-valued sources or columns that cannot
// be followed further.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "schema/schema_lookup.h"
#include "scope/scope.h"

namespace tarnwick {

enum class LineageSourceKind : std::uint8_t {
  Root = 0,
  Table = 1,
  DerivedTable = 2,
  Cte = 3,
  Virtual = 4,
  Unknown = 5
};

enum class LineageSetOperator : std::uint8_t { Union = 0, Intersect = 1, Except = 2 };

// Marks the node of one branch of a set operation (0 = left, 1 = right).
struct LineageSetBranch {
  std::uint64_t ordinal = 0;
  LineageSetOperator op = LineageSetOperator::Union;
  bool all = false;

  bool operator==(const LineageSetBranch&) const = default;
};

// A node's expression and source are shared, read-only nodes: those of
// query levels point into the traced statement (the tree stays alive as
// long as a node holds it), so a node copies no query, however many levels
// above it hold the same one. Destruction and comparison walk the tree with
// an explicit stack, so trees of any depth are handled.
struct LineageNode {
  ScopeNode expression;  // what produces the column here
  ScopeNode source;      // the query or source read from (Null when omitted)
  std::string name;
  std::vector<LineageNode> downstream;
  std::string source_name;          // the name the traced scope was entered by; empty at the root
  std::string reference_node_name;  // the node whose reference led into this scope
  std::optional<std::string> source_alias;
  std::optional<LineageSetBranch> set_branch;
  LineageSourceKind source_kind = LineageSourceKind::Unknown;
  // A leaf for a qualifier that names no source of its scope: it reads as a
  // table column, but no table of that name is read (not written to Python).
  bool unresolved_qualifier = false;

  LineageNode() = default;
  LineageNode(const LineageNode&) = default;
  LineageNode(LineageNode&&) noexcept = default;
  LineageNode& operator=(const LineageNode&) = default;
  LineageNode& operator=(LineageNode&&) noexcept = default;
  ~LineageNode();

  friend bool operator==(const LineageNode& a, const LineageNode& b);
};

// The lineage kind of a scope source.
LineageSourceKind lineage_source_kind(SourceKind kind);

// Whether a leaf of the tree (a node without downstream nodes) is a
// virtual source (UNNEST, a table function, VALUES ...): such a column reads
// no dataset. The kind of a node with downstream nodes is not consulted.
bool lineage_reaches_virtual_source(const LineageNode& node);

// The Python text of a source kind and of a set operator.
const char* lineage_source_kind_text(LineageSourceKind kind);
const char* lineage_set_operator_text(LineageSetOperator op);

// The statement prepared for tracing: its query (of an INSERT, CREATE TABLE
// ... AS, CREATE VIEW, PREPARE) with a statement-level WITH carried over;
// with `use_schema`, qualified against the schema (when given) and typed;
// stars over CTEs (and, with a schema, over known tables) expanded.
Result<Expression> qualify_for_lineage(const Expression& statement, const SchemaLookup* schema,
                                       std::optional<DialectType> dialect, bool use_schema);

// Expands the stars of a query whose sources are its CTEs, or tables the
// schema knows, into explicit columns (in place).
void expand_cte_stars(Expression& query, const SchemaLookup* schema);

// The scope tree of one prepared statement, built once, for tracing several
// of its output columns.
// What the nodes of query levels hold. `Whole`: a SELECT's node has the
// query as its source, a set operation's node the set operation as its
// expression and source. `Lean`, for callers that read only the columns of
// a node's own clauses and the sources of leaves: those sources are left
// Null, and a set operation's expression leaves out operands that are
// queries (their columns are in the branch nodes below). A trace of one
// column then copies no query, so tracing every column of a wide SELECT or
// of a long chain of set operations stays linear in the query.
enum class LineageNodeCopies : std::uint8_t { Whole, Lean };

class StatementLineage {
 public:
  StatementLineage(const Expression& statement, std::optional<DialectType> dialect, bool narrow_sources,
                   LineageNodeCopies copies = LineageNodeCopies::Whole);
  // The same over a statement the caller hands over (kept, not copied).
  StatementLineage(Expression&& statement, std::optional<DialectType> dialect, bool narrow_sources,
                   LineageNodeCopies copies = LineageNodeCopies::Whole);
  StatementLineage(StatementLineage&&) noexcept;
  StatementLineage& operator=(StatementLineage&&) noexcept;
  ~StatementLineage();

  Result<LineageNode> trace(const ColumnTarget& target);
  // Traces `projection` as if it were the one output of the statement's
  // SELECT (the statement's own outputs are not consulted): one tree serves
  // any number of such probes of the same FROM and joins.
  Result<LineageNode> trace_added_projection(const Expression& projection);

 private:
  struct Tree;
  std::unique_ptr<Tree> tree_;
};

// Traces one output column (by name, or by 0-based ordinal) of a prepared
// statement.
Result<LineageNode> compute_lineage(const ColumnTarget& target, const Expression& statement,
                                    std::optional<DialectType> dialect, bool narrow_sources);
Result<LineageNode> compute_lineage(const ColumnTarget& target, Expression&& statement,
                                    std::optional<DialectType> dialect, bool narrow_sources);

// The last name part of every table the tree's nodes read from.
void collect_source_tables(const LineageNode& node, std::set<std::string>& names);

}  // namespace tarnwick
