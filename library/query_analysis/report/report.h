// The query analysis report: one plain record describing a query for tools
// (its shape, CTEs, projections, relations, base tables, star projections,
// set operations and column uses). It owns all its texts; nothing in it
// points into the analysed tree.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/column_use_paths.h"
#include "expressions/expression.h"
#include "guard.h"
#include "lineage/lineage.h"
#include "schema/validation_schema.h"
#include "span.h"

namespace tarnwick {

enum class QueryShape : std::uint8_t { Select = 0, SetOperation = 1 };
enum class ResolutionConfidence : std::uint8_t { Resolved = 0, Ambiguous = 1, Unknown = 2 };
enum class Nullability : std::uint8_t { NonNull = 0, Nullable = 1, Unknown = 2 };
enum class TransformKind : std::uint8_t {
  Direct = 0,
  Cast = 1,
  Aggregation = 2,
  Constant = 3,
  Expression = 4,
  Star = 5
};

const char* query_shape_text(QueryShape shape);
const char* resolution_confidence_text(ResolutionConfidence confidence);
const char* nullability_text(Nullability nullability);
const char* transform_kind_text(TransformKind kind);

// Where an output column or a used column comes from.
struct ColumnOrigin {
  std::optional<std::string> source_name;
  std::optional<std::string> source_alias;
  LineageSourceKind source_kind = LineageSourceKind::Unknown;
  std::optional<std::string> table;
  std::string column;
  bool unqualified = false;
  ResolutionConfidence confidence = ResolutionConfidence::Resolved;

  bool operator==(const ColumnOrigin&) const = default;
};

struct TransformFunctionInfo {
  std::string name;
  std::vector<std::string> literal_args;
  std::vector<ColumnOrigin> column_args;
};

struct ProjectionInfo {
  std::size_t index = 0;
  std::optional<std::string> name;
  bool is_star = false;
  std::optional<std::string> star_table;
  TransformKind transform_kind = TransformKind::Expression;
  std::optional<TransformFunctionInfo> transform_function;
  std::optional<std::string> cast_type;
  std::optional<std::string> type_hint;
  Nullability nullability = Nullability::Unknown;
  std::vector<ColumnOrigin> upstream;
};

struct RelationInfo {
  std::string name;
  std::optional<std::string> alias;
  LineageSourceKind kind = LineageSourceKind::Unknown;
  std::vector<std::string> columns;
  std::optional<std::string> catalog;
  std::optional<std::string> schema;
  std::optional<std::string> table;
};

struct StarProjectionInfo {
  std::size_t index = 0;
  std::optional<std::string> table;
  std::vector<std::string> expanded_columns;
};

struct SetOperationBranchInfo {
  std::size_t index = 0;
  bool filter = false;  // the branch filters the rows of the other (INTERSECT, EXCEPT right side)
  std::vector<ProjectionInfo> projections;
};

struct SetOperationInfo {
  std::string kind;  // "union", "intersect", "except"
  bool all = false;
  bool distinct = false;
  std::vector<std::string> output_columns;
  std::vector<SetOperationBranchInfo> branches;
};

struct ColumnReference {
  ColumnOrigin origin;
  std::optional<Span> span;
};

struct ColumnUse {
  ColumnUseContext context = ColumnUseContext::Filter;
  std::string scope_path;
  std::string expression_path;
  std::string expression_sql;
  std::optional<Span> span;
  std::vector<ColumnReference> references;
};

struct CteFact {
  std::string name;
  std::vector<std::string> columns;
  std::string body_sql;
  std::vector<std::string> output_columns;
};

struct AnalyzeQueryOptions {
  std::optional<ComplexityGuardOptions> complexity_guard;
  std::optional<ValidationSchema> schema;
  DialectType dialect = DialectType::Generic;
};

struct AnalyzeQueryReport {
  QueryShape shape = QueryShape::Select;
  std::vector<std::string> ctes;
  std::vector<CteFact> cte_facts;
  std::vector<ProjectionInfo> projections;
  std::vector<RelationInfo> relations;
  std::vector<RelationInfo> base_tables;
  std::vector<StarProjectionInfo> star_projections;
  std::vector<SetOperationInfo> set_operations;
  std::vector<ColumnUse> column_uses;
};

// The report of one parsed statement (the parse is the caller's): the
// statement must be a SELECT or a set operation, once through parentheses
// or a PREPARE.
Result<AnalyzeQueryReport> analyze_parsed_query(Expression statement, const AnalyzeQueryOptions& options);

}  // namespace tarnwick
