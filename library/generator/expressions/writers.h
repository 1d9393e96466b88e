// The node kinds the expression area writes (see generator/core/writer.h):
// leaves, operators, names and small forms, literals, the text and epoch
// conversions of time, the SQL/JSON, XML and statement-function forms and
// the generic function call. A kind whose writer forwards to the area's
// emitter is defined here; the others are defined in expressions/writers.cpp
// or, for the regular expressions, in expressions/regexp.cpp.
#pragma once

#include <string_view>

#include "expressions/nodes/aggregate_functions.h"
#include "expressions/nodes/call_forms.h"
#include "expressions/nodes/constructors.h"
#include "expressions/nodes/conversion_functions.h"
#include "expressions/nodes/datetime_functions.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/math_functions.h"
#include "expressions/nodes/operators_access.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/text_functions.h"
#include "expressions/nodes/window_functions.h"
#include "expressions/nodes/xml_functions.h"
#include "generator/core/writer.h"
#include "generator/expressions/basic.h"
#include "generator/expressions/date_parts.h"
#include "generator/expressions/date_time.h"
#include "generator/expressions/functions.h"
#include "generator/expressions/literals.h"
#include "generator/expressions/operators.h"
#include "generator/expressions/row_transform.h"
#include "generator/expressions/statement_functions.h"
#include "generator/expressions/table_argument.h"
#include "generator/expressions/xml.h"

namespace tarnwick {

// The binary operators written by their spelling for the target (or refused
// when the target has none): `operator_spelling` in expressions/operators.h.
#define TW_SPELLED_OPERATORS(X) \
  X(Add)                        \
  X(Sub)                        \
  X(Mul)                        \
  X(Div)                        \
  X(Eq)                         \
  X(Neq)                        \
  X(Lt)                         \
  X(Lte)                        \
  X(Gt)                         \
  X(Gte)                        \
  X(Match)                      \
  X(Adjacent)                   \
  X(TsMatch)                    \
  X(PropertyEQ)                 \
  X(ArrayContainsAll)           \
  X(ArrayContainedBy)           \
  X(ArrayOverlaps)              \
  X(JSONBContainsAllTopKeys)    \
  X(JSONBContainsAnyTopKeys)    \
  X(JSONBDeleteAtPath)          \
  X(ExtendsLeft)                \
  X(ExtendsRight)               \
  X(Glob)
// The token K is used twice, as the node kind of the writer and as the Kind enumerator, so X(Add)
// becomes a writer for Add that passes Kind::Add. An entry must therefore be spelled exactly like
// its enumerator. The names g and n come from TW_WRITER, and inline lets several source files
// include these definitions.
#define TW_SPELLED_OPERATOR_WRITER(K) \
  inline TW_WRITER(K) { return generate_spelled_operator(g, Kind::K, n); }
// Defines one writer per list entry. A kind with its own writer further down must stay out of the
// list, or it would be defined twice.
TW_SPELLED_OPERATORS(TW_SPELLED_OPERATOR_WRITER)
#undef TW_SPELLED_OPERATOR_WRITER

// The SQL/JSON path functions, each under its own name.
inline TW_WRITER(JsonExtract) { return generate_json_path_function(g, "JSON_EXTRACT", n); }
inline TW_WRITER(JsonExtractScalar) { return generate_json_path_function(g, "JSON_EXTRACT_SCALAR", n); }
inline TW_WRITER(JsonQuery) { return generate_json_path_function(g, "JSON_QUERY", n); }
inline TW_WRITER(JsonValue) { return generate_json_path_function(g, "JSON_VALUE", n); }

// The remainder: an operator, or MOD(a, b) where the target has no operator.
inline TW_WRITER(Mod) {
  // The flag is tested before any spelling is looked up, so it wins even where an operator exists:
  // 7 and 3 give MOD(7, 3). The right operand goes by address because the same emitter also serves
  // one-argument calls, which pass nullptr.
  if (g.f().mod_as_call) return generate_keyword_call(g, "MOD", n.left, &n.right);
  // The same path as the listed operators; Mod is kept out of that list because of the branch
  // above.
  return generate_spelled_operator(g, Kind::Mod, n);
}

// The flag selects the connector, false for AND and true for OR. Both kinds share one emitter, so
// swapping the flags would still compile and change the meaning of the SQL.
inline TW_WRITER(And) { return generate_connector(g, n, false); }
inline TW_WRITER(Or) { return generate_connector(g, n, true); }
inline TW_WRITER(DateAdd) { return generate_date_add_sub(g, n, "DATE_ADD"); }
inline TW_WRITER(DateSub) { return generate_date_add_sub(g, n, "DATE_SUB"); }

// Ranking calls.
inline TW_WRITER(Rank) { return generate_rank_call(g, "RANK", n.args, n.order_by); }
// The ranking writers hand over the arguments and the ordering separately instead of the whole
// record; DenseRank has an emitter of its own below.
inline TW_WRITER(PercentRank) { return generate_rank_call(g, "PERCENT_RANK", n.args, n.order_by); }
inline TW_WRITER(CumeDist) { return generate_rank_call(g, "CUME_DIST", n.args, n.order_by); }

// Calls of any number of arguments; a name stored as written wins where the
// record keeps one.
inline TW_WRITER(Greatest) { return generate_variadic_function(g, "GREATEST", n.expressions); }
inline TW_WRITER(Least) { return generate_variadic_function(g, "LEAST", n.expressions); }
inline TW_WRITER(ArrayConcat) { return generate_variadic_function(g, "ARRAY_CONCAT", n.expressions); }
// The SQL name is plural, ARRAYS_ZIP, unlike the node kind.
inline TW_WRITER(ArrayZip) { return generate_variadic_function(g, "ARRAYS_ZIP", n.expressions); }
inline TW_WRITER(MapConcat) { return generate_variadic_function(g, "MAP_CONCAT", n.expressions); }
inline TW_WRITER(JsonArray) { return generate_variadic_function(g, "JSON_ARRAY", n.expressions); }
inline TW_WRITER(Coalesce) {
  // Only the presence of the stored name is tested, not its content. A node that keeps IFNULL is
  // written with that name, and one without a name as COALESCE. The explicit string_view makes
  // both branches views, so the stored string is not copied; the view borrows from n, which
  // outlives the call.
  return generate_variadic_function(g, n.original_name ? std::string_view(*n.original_name) : "COALESCE",
                                    n.expressions);
}
inline TW_WRITER(ArrayIntersect) {
  return generate_variadic_function(
      g, n.original_name ? std::string_view(*n.original_name) : "ARRAY_INTERSECT", n.expressions);
}

// basic.h
inline TW_WRITER(Star) { return generate_star(g, n); }
inline TW_WRITER(Var) { return generate_var(g, n); }
inline TW_WRITER(IntDiv) { return generate_int_div(g, n); }
inline TW_WRITER(Paren) { return generate_paren(g, n); }
inline TW_WRITER(Alias) { return generate_alias(g, n); }
inline TW_WRITER(Tuple) { return generate_tuple(g, n); }
inline TW_WRITER(Dot) { return generate_dot(g, n); }
inline TW_WRITER(NamedArgument) { return generate_named_argument(g, n); }
inline TW_WRITER(Lambda) { return generate_lambda(g, n); }
inline TW_WRITER(DenseRank) { return generate_dense_rank(g, n); }
inline TW_WRITER(Array) { return generate_array(g, n); }
// Separate from Concat, whose writer chooses between a call and an operator by the target's
// concat_form.
inline TW_WRITER(DPipe) { return generate_dpipe(g, n); }
inline TW_WRITER(Transaction) { return generate_transaction(g, n); }
inline TW_WRITER(PivotAlias) { return generate_pivot_alias(g, n); }
inline TW_WRITER(HistoricalData) { return generate_historical_data(g, n); }
inline TW_WRITER(JSONPath) { return generate_json_path(g, n); }
inline TW_WRITER(Log) { return generate_log(g, n); }
inline TW_WRITER(Where) { return generate_where(g, n); }
inline TW_WRITER(Heredoc) { return generate_heredoc(g, n); }
inline TW_WRITER(Changes) { return generate_changes(g, n); }
inline TW_WRITER(Version) { return generate_version(g, n); }
inline TW_WRITER(Limit) { return generate_limit(g, n); }
inline TW_WRITER(Fetch) { return generate_fetch(g, n); }
inline TW_WRITER(Values) { return generate_values(g, n); }
inline TW_WRITER(AtTimeZone) { return generate_at_time_zone(g, n); }
inline TW_WRITER(FromTimeZone) { return generate_from_time_zone(g, n); }

// date_parts.h
inline TW_WRITER(IntervalOp) { return generate_interval_op(g, n); }

// date_time.h
inline TW_WRITER(StrToTime) { return generate_str_to_time(g, n); }
inline TW_WRITER(StrToDate) { return generate_str_to_date(g, n); }
inline TW_WRITER(StrToUnix) { return generate_str_to_unix(g, n); }
inline TW_WRITER(UnixToTime) { return generate_unix_to_time(g, n); }

// functions.h
inline TW_WRITER(Function) { return generate_function(g, n); }

// literals.h
inline TW_WRITER(Literal) { return generate_typed_literal(g, n); }
inline TW_WRITER(Interval) { return generate_interval(g, n); }

// operators.h
inline TW_WRITER(Column) { return generate_column(g, n); }
inline TW_WRITER(Xor) { return generate_xor(g, n); }

// row_transform.h
inline TW_WRITER(QueryTransform) { return generate_query_transform(g, n); }

// statement_functions.h
inline TW_WRITER(MatchRecognize) { return generate_match_recognize(g, n); }
inline TW_WRITER(JsonObject) { return generate_json_object(g, n); }
inline TW_WRITER(JSONArrayAgg) { return generate_json_array_agg(g, n); }
inline TW_WRITER(JSONObjectAgg) { return generate_json_object_agg(g, n); }
inline TW_WRITER(ListAgg) { return generate_list_agg(g, n); }
inline TW_WRITER(OverflowTruncateBehavior) { return generate_overflow_truncate_behavior(g, n); }
inline TW_WRITER(WithinGroup) { return generate_within_group(g, n); }
inline TW_WRITER(XMLTable) { return generate_xml_table(g, n); }
inline TW_WRITER(Hierarchy) { return generate_hierarchy(g, n); }
inline TW_WRITER(ExecuteAsProperty) { return generate_execute_as_property(g, n); }
inline TW_WRITER(LockProperty) { return generate_lock_property(g, n); }
inline TW_WRITER(LockingProperty) { return generate_locking_property(g, n); }
inline TW_WRITER(MergeBlockRatioProperty) { return generate_merge_block_ratio_property(g, n); }
inline TW_WRITER(PartitionByTruncate) { return generate_partition_by_truncate(g, n); }
inline TW_WRITER(TruncFunc) { return generate_trunc_func(g, n); }
inline TW_WRITER(MatchAgainst) { return generate_match_against(g, n); }

// table_argument.h
inline TW_WRITER(TableArgument) { return generate_table_argument(g, n); }

// xml.h
inline TW_WRITER(XMLElement) { return generate_xml_element(g, n); }

// Defined in expressions/writers.cpp.
TW_WRITER(Null);
TW_WRITER(CurrentDate);
// With lowercase_row_number set, the text is written literally in lower case and skips the keyword
// writer; otherwise it goes through that writer like the other words.
TW_WRITER(RowNumber);
// As for Pi, the typed-call check runs before any text is written, so a failure returns without a
// half-written call.
TW_WRITER(Random);
TW_WRITER(Pi);
// Takes one of three forms by parse_json_form: CAST(x AS JSON), the operand alone, or a call under
// the target's parse_json_name. Only the call form runs the typed-call check.
TW_WRITER(ParseJson);
// Where initcap_by_regexp is set, a lambda rebuilds each word from two groups, the first character
// and the rest: hELLO splits into h and ELLO and becomes Hello.
TW_WRITER(Initcap);
TW_WRITER(ArrayCompact);
TW_WRITER(Identifier);
// Writes the stored SQL unchanged, with no quoting or escaping, so it must already suit the
// target.
TW_WRITER(Raw);
// The operand is written first, since its comments trail it.
TW_WRITER(Annotated);
TW_WRITER(Concat);
TW_WRITER(BitwiseAnd);
TW_WRITER(BitwiseOr);
// Without an operator or call form, small operands that can be repeated are rewritten with | and
// &: for 6 and 3, (6 | 3) - (6 & 3) is 7 - 2 = 5, which equals 6 XOR 3. Other operands are
// reported as unsupported and then written through the ordinary path.
TW_WRITER(BitwiseXor);
// The shifts carry a fallback name, SHIFTLEFT or SHIFTRIGHT, used only when the target has neither
// an operator spelling nor a call name for them.
TW_WRITER(BitwiseLeftShift);
TW_WRITER(BitwiseRightShift);
// A call name wins over the prefix ~ here, whereas the binary bitwise operators try their operator
// spelling first.
TW_WRITER(BitwiseNot);
TW_WRITER(Neg);
// Over a LIKE or ILIKE the negation moves inside, giving a NOT LIKE b. The first-argument mark is
// passed on to the operand, because it then stands where the NOT stood.
TW_WRITER(Not);
// Writes the operator text kept in original_name between the operands, or ? when there is none.
TW_WRITER(JSONBContains);
TW_WRITER(Variadic);
// Returns an error before writing anything unless the target sets calculation_view_parameters;
// otherwise writes PLACEHOLDER.name => value.
TW_WRITER(ViewParameter);

// The regular expressions (expressions/regexp.cpp).
TW_WRITER(RegexpLike);
TW_WRITER(RegexpFullMatch);
TW_WRITER(RegexpReplace);
TW_WRITER(RegexpExtract);
TW_WRITER(RegexpInstr);
TW_WRITER(RegexpCount);

}  // namespace tarnwick
