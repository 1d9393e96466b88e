// What the walkers of the query analysis report share for one call: the
// dialect, the schema, the trees as written and as qualified, the
// confidence map and the nullability index; and the walkers' entry points.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "dialects/mod.h"
#include "expressions/nodes/common/join.h"
#include "expressions/nodes/common/with.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "optimizer/annotate_types.h"
#include "query_analysis/report/report.h"
#include "schema/schema_info.h"
#include "scope/scope.h"

namespace tarnwick {

// Declared nullability of a schema column: (primary key, nullable as given).
using NullabilityIndex = std::unordered_map<std::string, std::pair<bool, std::optional<bool>>>;

// (start, end) of a column's qualifier span, else of its name span.
using SourcePosition = std::pair<std::uint32_t, std::uint32_t>;
using ConfidenceMap = std::map<SourcePosition, ResolutionConfidence>;

class OutputNullability;

struct AnalysisContext {
  DialectType dialect = DialectType::Generic;
  std::optional<DialectType> rules;  // the dialect for name rules; none for generic
  Dialect generator;
  std::optional<ComplexityGuardOptions> guard;
  const SchemaInfo* schema = nullptr;  // the caller's schema, when given
  const NullabilityIndex* nullability = nullptr;
  SchemaInfo empty_schema{std::nullopt};  // stands in when there is no schema
  ConfidenceMap confidence;
  Expression query;    // qualified and typed
  Expression written;  // as written
  // The output columns of the set operations of `query`, as a typing of a
  // copy of each over the schema gives them (not every one need be there).
  const SetOperationTypes* set_operation_types = nullptr;

  // Names folded so far (`folded_name`): the walkers compare the same few
  // names very often.
  struct NameHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const { return std::hash<std::string_view>{}(name); }
  };
  mutable std::unordered_map<std::string, std::string, NameHash, std::equal_to<>> folded_names;

  // The nullability walk the report's projections share (made when first
  // asked for): what it learns of one query's sources serves the others.
  mutable std::shared_ptr<OutputNullability> output_nullability;

  const SchemaLookup& lookup() const {
    return schema ? static_cast<const SchemaLookup&>(*schema) : empty_schema;
  }
};

// Output names of a query, one per output column (empty text: unnamed).
std::vector<std::string> output_names(const Expression& query, std::optional<DialectType> dialect);
// The same without the unnamed columns.
std::vector<std::string> named_outputs(const Expression& query, std::optional<DialectType> dialect);

// The query inside subqueries, aliases, CTEs, parentheses and PREPARE.
const Expression& query_node_of(const Expression& e);

// A select-list item without its Alias, Paren and Annotated wrappers.
const Expression& strip_item_wrappers(const Expression& item);

// The name a FROM item or a join's source is known by (through
// parentheses): a table's alias or name, an Alias's or a Cte's alias, an
// aliased subquery's alias; none for other items.
std::optional<std::string> relation_name(const Expression& item);

// The WITH of a SELECT or set operation (through parentheses), if any.
const ast::With* query_with(const Expression& query);

// SQL text of an expression in the analysis dialect; empty on failure.
std::string expression_sql(const AnalysisContext& ctx, const Expression& e);

// Folded for comparison in the analysis dialect.
std::string fold_name(const AnalysisContext& ctx, std::string_view name);
// The same, kept in the context: good while the context lives.
const std::string& folded_name(const AnalysisContext& ctx, std::string_view name);

// Lineage of output column `ordinal` (or of the named column) of `query`,
// traced with the outermost WITH of the analysed query in view.
StatementLineage lineage_of(const AnalysisContext& ctx, const Expression& query);
Result<LineageNode> trace_output(const AnalysisContext& ctx, const Expression& query,
                                 const ColumnTarget& target);

// Origins of a lineage tree's leaves, duplicates removed.
std::vector<ColumnOrigin> lineage_origins(const LineageNode& node);
void dedup_origins(std::vector<ColumnOrigin>& origins);
std::vector<ColumnOrigin> expression_origins(const Expression& expression, const Scope& scope);
// The Column nodes of an expression in pre-order (children in slot order);
// queries nested below it are not entered.
std::vector<const ast::Column*> columns_of(const Expression& expression);
std::optional<SourcePosition> position_of(const ast::Column& column);
// The confidence the map gives the columns of every node of a lineage tree:
// `found` when any is in the map; an ambiguous one wins over an unknown one.
void fold_lineage_confidence(const ConfidenceMap& map, const LineageNode& root, bool& found,
                             ResolutionConfidence& worst);
ResolutionConfidence worst_confidence(const ConfidenceMap& map, const Expression& expression, bool& found);

// The origins of a traced column and the confidence folded over its tree,
// each node's computed once from its children's: the branches of a long
// chain of set operations are described from the one trace of the chain,
// in time bound by what the report holds.
// A node's origins are a prefix of one list it shares with the nodes above
// it that start from its origins (the left branch of a set operation), so a
// chain appends each branch's origins once instead of copying all below.
struct SharedOrigins;
class TraceSummaries {
 public:
  struct Summary {
    std::shared_ptr<SharedOrigins> list;  // the first `count` are this node's
    std::size_t count = 0;
    bool found = false;  // as `fold_lineage_confidence` folds them
    ResolutionConfidence worst = ResolutionConfidence::Resolved;
    // As `lineage_origins` gives them.
    std::vector<ColumnOrigin> origins() const;
  };
  explicit TraceSummaries(const ConfidenceMap& map) : map_(map) {}
  const Summary& of(const LineageNode& node);
  // The origins read from the children's summaries so far (what a set
  // operation's summary costs; the tests hold it linear in a chain).
  std::size_t origins_read() const { return origins_read_; }
  // Keeps a trace for the rest of the call (the summaries know nodes by
  // address).
  const LineageNode* keep(LineageNode node) {
    kept_.push_back(std::make_unique<LineageNode>(std::move(node)));
    return kept_.back().get();
  }

 private:
  const ConfidenceMap& map_;
  std::unordered_map<const LineageNode*, Summary> done_;
  std::vector<std::unique_ptr<LineageNode>> kept_;
  std::size_t origins_read_ = 0;
};

// Traces already made for the output columns of one query level (null
// where none is), with the summaries they are read through.
struct GivenTraces {
  TraceSummaries* summaries = nullptr;
  std::vector<const LineageNode*> columns;
};

// The number of output columns `describe_projections` describes.
std::size_t projection_count(const AnalysisContext& ctx, const Expression& query);
std::vector<ProjectionInfo> describe_projections(const AnalysisContext& ctx, const Expression& query,
                                                 const Scope& scope, const GivenTraces* given = nullptr);
// Whether output column i of a query can be NULL, through joins, CTEs,
// derived tables and set operations. One object serves all the columns of a
// report (`output_nullability_of`): what it learns of a SELECT's sources is
// kept for the next column.
class OutputNullability {
 public:
  explicit OutputNullability(const AnalysisContext& ctx);
  OutputNullability(const OutputNullability&) = delete;
  OutputNullability& operator=(const OutputNullability&) = delete;
  ~OutputNullability();
  Nullability of(const Expression& query, std::size_t i);

 private:
  class Walk;
  std::unique_ptr<Walk> walk_;
};
OutputNullability& output_nullability_of(const AnalysisContext& ctx);
NullabilityIndex build_nullability_index(const ValidationSchema& schema);
bool natural_join_kind(ast::JoinKind kind);
// A SELECT with one FROM item whose joins all merge the column by USING or
// NATURAL: the column is one merged column, not an ambiguous one.
bool shared_using_column(const Expression& query, std::string_view name);
void mark_unresolved_columns(AnalysisContext& ctx, const Scope& scope);

std::vector<ColumnUse> collect_column_uses(const AnalysisContext& ctx, const Scope& written,
                                           const Scope& qualified);

}  // namespace tarnwick
