// The read-only checks of statement transpiling: constructs whose meaning
// one dialect of a pair cannot reproduce in the other. Each gives nothing or
// an `Unsupported` error naming the write dialect; none changes the tree.
// Each is defined in the file of its registry row.
#pragma once

#include <string>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "generator/core/generator.h"

namespace tarnwick {

struct TreeFacts;

// ------------------------------------------------------ portability checks
Status check_hana_source_constructs(const Expression& statement, DialectType target);
Status check_vertica_locks(const Expression& statement, DialectType read, DialectType write);
Status check_vertica_constructs(const Expression& statement, DialectType read, DialectType write);
Status collect_clickhouse_semantic_notes(const Expression& statement, DialectType read,
                                         const TranspileOptions& options);
Status check_regexp_predicates_for_tsql(const Expression& statement, DialectType write);
Status check_interval_casts(const Expression& statement, DialectType write, const TranspileOptions& options);

// ------------------------------------------------------- target support
// Which constructs of a statement about to be generated the write dialect
// cannot express; does nothing under ignore and warn. Known `facts` of the
// statement spare the walk of a tree that holds no kind the pair's rules
// look at.
Status check_target_support(const Expression& statement, DialectType source, DialectType target,
                            const TranspileOptions& options, const TreeFacts* facts = nullptr);
// The PostgreSQL-source rules of the target-support walk. The prepasses
// gather the Tuple nodes that hold no row value (the sets of GROUPING SETS,
// CUBE and ROLLUP; ON CONFLICT's keys and SET list).
void postgresql_source_prepasses(const Expression& tree, std::vector<std::string>& messages,
                                 std::vector<const Expression*>& grouping_set_tuples);
void check_postgresql_source_node(const Expression& node, DialectType source, DialectType target,
                                  const std::vector<const Expression*>& grouping_set_tuples,
                                  std::vector<std::string>& messages);

// ----------------------------------------------------- SQL/JSON checks
Status check_json_constructor_returning(const Expression& statement, DialectType source, DialectType target,
                                        const TranspileOptions& options);
Status check_json_agg_modifiers(const Expression& statement, DialectType source, DialectType target,
                                const TranspileOptions& options);

}  // namespace tarnwick
