// Query generation: SELECT and its clauses, row limits per target, set
// operations, FROM items and joins, hints, WITH, grouping, ordering and
// windows, the aggregate and predicate forms queries lean on.
//
// The central dispatch (core/dispatch.cpp) reaches the node emitters here;
// the SELECT writer calls the clause writers directly. Rewrites for targets
// that lack a construct work on copies: the input tree is never changed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

// ---------------------------------------------------------------- SELECT
Status generate_select(Generator& g, const Rec<Kind::Select>& select);
// SELECT DISTINCT with a null placement T-SQL must emulate: the DISTINCT
// query with its sort keys as extra projections becomes a derived table,
// ordered by those keys outside. None when the statement does not allow it.
std::optional<Rec<Kind::Select>> emulate_ordered_distinct(const Rec<Kind::Select>& select);
// A keyword and one condition (WHERE, HAVING, QUALIFY, PREWHERE), with its
// own leading separator.
Status generate_condition_clause(Generator& g, std::string_view keyword, const Expression& condition);
// Refuses the HANA-only SELECT extensions for any other target.
Status check_hana_select_extensions(const Generator& g, const Rec<Kind::Select>& select);
// START WITH / CONNECT BY with its own leading separators; reported as
// unsupported (and still written) for targets without the clause.
Status generate_connect(Generator& g, const ast::Connect& connect);
// FOR UPDATE / FOR SHARE and their variants.
Status generate_lock(Generator& g, const ast::Lock& lock);
// The clauses only Vertica has, each with a leading space.
Status generate_vertica_timeseries(Generator& g, const ast::VerticaTimeseries& timeseries);
Status generate_vertica_match(Generator& g, const ast::VerticaMatch& match);
Status generate_vertica_pattern(Generator& g, const ast::VerticaPattern& pattern);
// The constructs only Vertica has (kind Vertica): native for Vertica, four
// of them lowered for PostgreSQL and DuckDB, refused elsewhere.
Status generate_vertica(Generator& g, const ast::VerticaExpression& node);
// Literals, NULL, names, and + - * % / unary minus / casts / parentheses
// over them: an index expression that can be repeated in a CASE.
bool is_plain_index_arithmetic(const Expression& e);
// The pieces Vertica's rewrites share. The DATEDIFF term counts the
// operand's position in the unit (already rendered operand text); the
// difference of two terms is the DATEDIFF.
Result<std::string> vertica_datediff_unit_term(ast::IntervalUnit unit, std::string_view operand);
// The value of a number literal made of an optional "+" and decimal digits
// that fits 64 bits; none otherwise (a "-" sign, other characters, overflow).
std::optional<std::uint64_t> unsigned_integer_literal_value(const Expression& e);
Error array_slice_overflow_error();
Error vertica_ordered_distinct_error();
// Vertica's rewrite of an ordered SELECT DISTINCT, set operation or
// subquery (handed over as a copy): a SELECT of the query's named outputs
// from the query as the derived table _vertica_ordered, carrying its
// ORDER BY (keys resolved to those outputs) and its row limits.
Result<Expression> rewrite_vertica_ordered_query(Expression query);
// The subquery with its ORDER BY, LIMIT and OFFSET moved into an inner
// subquery that goes through the rewrite above.
Result<Rec<Kind::Subquery>> rewrite_vertica_ordered_subquery(Rec<Kind::Subquery> subquery);
// A subquery's own LIMIT and OFFSET (outside the inner query), in the FETCH
// form where the target's limit style asks for it.
Status generate_subquery_limit_offset(Generator& g, const Rec<Kind::Subquery>& subquery);
// A name kept as user text (a window name, a LATERAL alias): quoted when
// marked so or when it is not a plain word, so it can never end up as SQL.
void generate_user_name(Generator& g, std::string_view name, bool quoted);
// The target in debug form: "Some(PostgreSQL)", or "None" without one.
std::string target_debug_name(const Generator& g);

// ------------------------------------------------------------ row limits
// The value of an integer constant expression (literals, parentheses, + - *
// and /), or none when it does not fold or a step would leave 64 bits.
std::optional<std::int64_t> eval_integer_constant(const Expression& e);
// LIMIT ALL / LIMIT NULL, through any parentheses.
bool is_unbounded_limit(const Expression& e);
Status check_percent_limit(Generator& g, bool percent);
// A row count: the folded number when the target folds constant limits.
Status generate_limit_value(Generator& g, const Expression& count);
Status generate_fetch_count(Generator& g, const std::optional<Expression>& count);
// FETCH FIRST n [PERCENT] ROWS ONLY / WITH TIES, without a leading space.
Status generate_limit_as_fetch(Generator& g, const Expression& count, bool percent, bool with_ties);
Status generate_limit_options(Generator& g, const Rec<Kind::LimitOptions>& options);
Status generate_offset(Generator& g, const Rec<Kind::Offset>& offset);
// The LIMIT / OFFSET tail of a set operation, in the target's order.
Status generate_set_operation_limit(Generator& g, const std::optional<Expression>& limit,
                                    const std::optional<Expression>& offset);

// ---------------------------------------------------------- ordering
Status generate_ordered(Generator& g, const ast::Ordered& item);
Status generate_with_fill(Generator& g, const ast::WithFill& fill);
// " KEYWORD a, b" (or one item per line when pretty); nothing for no items.
Status generate_ordered_clause(Generator& g, std::string_view keyword,
                               const std::vector<ast::Ordered>& items);
Status generate_vertica_order_by(Generator& g, const std::vector<ast::Ordered>& items,
                                 const std::vector<Expression>& projections);
Status generate_distribute_by_clause(Generator& g, const std::vector<Expression>& items);
Status generate_sort_by(Generator& g, const Rec<Kind::SortBy>& node);
Status generate_cluster_by(Generator& g, const Rec<Kind::ClusterBy>& node);
Status generate_distribute_by(Generator& g, const Rec<Kind::DistributeBy>& node);
Status generate_cluster_by_columns_property(Generator& g, const Rec<Kind::ClusterByColumnsProperty>& node);

// ------------------------------------------------------------- windows
Status generate_over_body(Generator& g, const ast::Over& over);
Status generate_window(Generator& g, const Rec<Kind::Window>& window);
Status generate_window_frame(Generator& g, const ast::WindowFrame& frame);
Status generate_window_clause(Generator& g, const std::vector<ast::NamedWindow>& windows);
Status generate_window_function(Generator& g, const Rec<Kind::WindowFunction>& node);

// ------------------------------------------- ordered-set and string aggregates
Status generate_string_agg(Generator& g, const Rec<Kind::StringAgg>& node);
Status generate_group_concat(Generator& g, const Rec<Kind::GroupConcat>& node);
// The percentile family under `name`, QUANTILE and the SQL/JSON aggregates
// (ordered_aggregates.cpp).
Status generate_percentile(Generator& g, std::string_view name, const Rec<Kind::Percentile>& node);
Status generate_quantile(Generator& g, const Rec<Kind::Quantile>& node);
Status generate_json_array_agg(Generator& g, const Rec<Kind::JsonArrayAgg>& node);
Status generate_json_object_agg(Generator& g, const Rec<Kind::JsonObjectAgg>& node);

// ------------------------------------------------------- partitioning
Status generate_partition_by_property(Generator& g, const Rec<Kind::PartitionByProperty>& node);
// HANA's PARTITION BY (or SUBPARTITION BY) specification; refused for other
// targets.
Status generate_hana_partition_spec(Generator& g, const ast::PartitionSpec& spec, bool subpartition);
Status generate_partition_by_range_dynamic(Generator& g,
                                           const Rec<Kind::PartitionByRangePropertyDynamic>& node);
// An EVERY interval: a number given as a string is written without quotes.
Status write_every_interval(Generator& g, const Expression& every);

// ------------------------------------------------------ set operations
Status generate_set_operation_node(Generator& g, Kind kind, const Rec<Kind::Union>& node);
Status generate_set_operation(Generator& g, const Rec<Kind::SetOperation>& node);

// ---------------------------------------------------- FROM and joins
Status generate_from(Generator& g, const Rec<Kind::From>& from);
Status generate_from_source(Generator& g, const Expression& source, bool values_as_table);
// Writes the sources of a FROM clause after "FROM ".
Status generate_from_sources(Generator& g, const std::vector<Expression>& sources);
// The record of a UNION, INTERSECT or EXCEPT node (the three kinds share it).
inline const ast::Union& set_operation_record(const Expression& e) {
  return *static_cast<const ast::Union*>(e.payload());
}
Status generate_table(Generator& g, const ast::TableRef& table);
Status generate_column_alias_list(Generator& g, const std::vector<ast::Identifier>& names);
Status generate_join(Generator& g, const ast::Join& join);
Status generate_join_list(Generator& g, const std::vector<ast::Join>& joins);
Status generate_join_condition(Generator& g, const ast::Join& join);
Status generate_apply(Generator& g, const Rec<Kind::Apply>& node);
Status generate_subquery(Generator& g, const Rec<Kind::Subquery>& node);
Status generate_joined_table(Generator& g, const Rec<Kind::JoinedTable>& node);
Status generate_lateral_view(Generator& g, const ast::LateralView& view, std::size_t position);

// ----------------------------------------------------- WITH and hints
Status generate_with(Generator& g, const ast::With& with);
Status generate_recursive_with_search(Generator& g, const Rec<Kind::RecursiveWithSearch>& node);
Status generate_hint(Generator& g, const ast::Hint& hint);
Status generate_with_table_hint(Generator& g, const Rec<Kind::WithTableHint>& node);

// ----------------------------------------------------------- sampling
// Why the target cannot write the sample, when it cannot: its writers
// report that in place of the whole clause, keyword and seed included, so
// that the text left below raise still reads in the target.
std::optional<std::string_view> sample_refusal(Generator& g, const ast::Sample& sample);
// The sample from the method to the end of the size, starting with a space.
Status generate_sample_body(Generator& g, const ast::Sample& sample);
Status generate_table_sample(Generator& g, const Rec<Kind::TableSample>& node);
Status generate_sample_property(Generator& g, const Rec<Kind::SampleProperty>& node);

// ----------------------------------------------------------- grouping
Status generate_group_by(Generator& g, const Rec<Kind::GroupBy>& node);
Status generate_group(Generator& g, const Rec<Kind::Group>& node);
Status generate_grouping_construct(Generator& g, std::string_view keyword, const Rec<Kind::Cube>& node);
Status generate_having_max(Generator& g, const Rec<Kind::HavingMax>& node);

// ------------------------------------------ small clauses and predicates
Status generate_having(Generator& g, const Rec<Kind::Having>& node);
Status generate_qualify(Generator& g, const Rec<Kind::Qualify>& node);
Status generate_next_value_for(Generator& g, const Rec<Kind::NextValueFor>& node);
Status generate_replace_partition(Generator& g, const Rec<Kind::ReplacePartition>& node);
Status generate_with_data_property(Generator& g, const Rec<Kind::WithDataProperty>& node);
Status generate_with_schema_binding_property(Generator& g, const Rec<Kind::WithSchemaBindingProperty>& node);
// Whether a count is written COUNT_BIG: the target's COUNT is narrower
// than the source's (GeneratorFeatures::count_big_counts).
bool writes_count_big(const Generator& g);
Status generate_count(Generator& g, const Rec<Kind::Count>& node);
Status generate_filter(Generator& g, const Rec<Kind::Filter>& node);
Status generate_in(Generator& g, const Rec<Kind::In>& node);
Status generate_like(Generator& g, std::string_view op, const Rec<Kind::Like>& node, bool negated);
Status generate_null_safe(Generator& g, const BinaryRecord& node, bool negated);

// ------------------------------------------- rows and window functions
Status generate_unnest(Generator& g, const Rec<Kind::Unnest>& node);
// Whether the position column of an UNNEST WITH ORDINALITY / WITH OFFSET
// counts from zero: as a rewrite fixed it, else by its form and the dialect
// it was read in (`source`), else as the target writes it.
bool unnest_position_counts_from_zero(const Rec<Kind::Unnest>& node, std::optional<DialectType> source,
                                      bool target_ordinality_keyword);
Status generate_lateral(Generator& g, const Rec<Kind::Lateral>& node);
Status generate_rows_from(Generator& g, const Rec<Kind::RowsFrom>& node);
Status generate_columns(Generator& g, const Rec<Kind::Columns>& node);
Status generate_array_filter(Generator& g, const Rec<Kind::ArrayFilter>& node);
Status generate_ntile(Generator& g, const Rec<Kind::NTile>& node);
Status generate_nth_value(Generator& g, const Rec<Kind::NthValue>& node);
// FIRST_VALUE / LAST_VALUE under `name`.
Status generate_value_function(Generator& g, std::string_view name, const Rec<Kind::FirstValue>& node);
Status generate_aggregate_function(Generator& g, const Rec<Kind::AggregateFunction>& node);
Status generate_unpivot(Generator& g, const Rec<Kind::Unpivot>& node);
Status generate_unpivot_columns(Generator& g, const Rec<Kind::UnpivotColumns>& node);

// ------------------------------------------ keyword-separated arguments
Status generate_trim(Generator& g, const Rec<Kind::Trim>& node);
Status generate_substring(Generator& g, const Rec<Kind::Substring>& node);
Status generate_overlay(Generator& g, const Rec<Kind::Overlay>& node);
Status generate_translate_characters(Generator& g, const Rec<Kind::TranslateCharacters>& node);
Status generate_dict_range(Generator& g, const Rec<Kind::DictRange>& node);
// WITH and the options of a procedure or an ANALYZE statement.
Status generate_with_options(Generator& g, const std::vector<Expression>& options);
Status generate_with_operator(Generator& g, const Rec<Kind::WithOperator>& node);

// ------------------------------------------------ list-breaking layouts
Status generate_json_schema(Generator& g, const Rec<Kind::JSONSchema>& node);
Status generate_json_column_def(Generator& g, const Rec<Kind::JSONColumnDef>& node);
Status generate_merge_tree_ttl(Generator& g, const Rec<Kind::MergeTreeTTL>& node);

}  // namespace tarnwick
