// The slot order of the node kinds, field by field: on a fixture in which
// every slot holds children, the fields through which the visits pass, in
// visit order, must be the documented slot order of the kind. The same
// fixtures show where the data-type checks of the collect walk fall.

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "expressions/expression.h"
#include "expressions/nodes/data_type.h"
#include "expressions/walk.h"
#include "fixture.h"

namespace tw_test {
namespace {

using tarnwick::ChildVisitor;

// Extraction by >> skips runs of blanks and yields no empty words, so stray spaces in a row do no
// harm. The name lists in the tables span several adjacent literals, each ending in a space before
// the next; without that space two names would fuse into one unknown name.
std::vector<std::string> split(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  for (std::string w; in >> w;) out.push_back(w);
  return out;
}

// Puts one space between items and none at either end. The result is compared with the text of a
// row character by character, so the rows must be written with single spaces too.
std::string join(const std::vector<std::string>& v) {
  std::string out;
  for (const auto& s : v) out += (out.empty() ? "" : " ") + s;
  return out;
}

// Reduces a path to its outermost step: whens, 0, 1 becomes "whens". A leading index becomes its
// decimal text. An empty path, which stands for the node itself, becomes "<here>", because p[0]
// may be read only when there is a segment.
std::string first_segment(const Path& p) {
  if (p.empty()) return "<here>";
  return p[0].is_index() ? std::to_string(p[0].index) : std::string(p[0].name);
}

// Folds the visits of one field into one entry by comparing with the last entry alone. Visits
// under this, whens, whens, else_ give three entries, while this, whens, this would also give
// three, so a walk that returns to an earlier field shows up as a mismatch.
struct TopFields : ChildVisitor {
  std::vector<std::string> fields;
  void visit(const Path& path, const Expression&) override {
    std::string f = first_segment(path);
    if (fields.empty() || fields.back() != f) fields.push_back(f);
  }
};

// The fields of `kind` through which its visits pass, in order.
std::vector<std::string> top_fields(Kind kind) {
  // Rich filling matters here: an empty slot gives no visit and would be missing from the list
  // without a trace. The walk then starts from an empty path, so that segment 0 is a field of this
  // node.
  Expression node = build_fixture(kind, 0, FillMode::Rich);
  TopFields v;
  Path path;
  tarnwick::walk_child_paths(node, path, v);
  return v.fields;
}

// One expectation shared by several kinds: kinds is a blank-separated list of names, slots the
// exact text that each of them must produce. Both point at string literals, so a row owns nothing
// and can be copied freely.
struct Row {
  const char* kinds;
  const char* slots;
};

// Checks with non-fatal expectations, so that one run reports every kind in the table that
// differs. The name is added to each message because the row alone does not tell which of its
// kinds failed.
void check_rows(const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    for (const std::string& name : split(row.kinds)) {
      std::optional<Kind> kind = kind_by_name(name);
      if (!kind) {
        // A name that the lookup does not know must count as a failure, or a misspelt entry would
        // go unchecked unnoticed. The continue keeps the empty optional from being dereferenced
        // below.
        ADD_FAILURE() << "no kind named " << name;
        continue;
      }
      // Compares the whole text, so a missing, an extra and a swapped field all fail, as does a
      // renamed one.
      EXPECT_EQ(join(top_fields(*kind)), row.slots) << name;
    }
  }
}

// The rows give visit order, which need not be the order of the arguments in SQL: RegexpLike
// passes through options before this, and Position through substring before string.
TEST(SlotOrder, ScalarFunctionKinds) {
  // Kinds share a row only while their texts are identical. If ArrayToString gained a field that
  // ArrayJoin lacks, it would have to move to a row of its own.
  check_rows({
      {"Upper Lower Length LTrim RTrim Reverse Abs Sqrt Cbrt Ln Exp Sign Date Time DateFromUnixDate UnixDate "
       "UnixSeconds UnixMillis UnixMicros TimeStrToDate DateToDi DiToDate TsOrDiToDi TsOrDsToDatetime "
       "TsOrDsToTimestamp YearOfWeek YearOfWeekIso BitwiseCount Initcap Ascii Chr Soundex ByteLength Hex "
       "LowerHex "
       "Unicode Radians Degrees Sin Cos Tan Asin Acos Atan IsNan IsInf Year Month Day Hour Minute Second "
       "DayOfWeek "
       "DayOfWeekIso DayOfMonth DayOfYear WeekOfYear Quarter Epoch EpochMs TimeStrToUnix SHA SHA1Digest "
       "TimeToUnix "
       "ArrayLength ArraySize Cardinality ArrayReverse ArrayDistinct Explode ExplodeOuter ArrayFlatten "
       "ArrayCompact "
       "ToArray MapFromEntries MapKeys MapValues JsonArrayLength JsonKeys JsonType ParseJson ToJson Typeof "
       "Int64 "
       "JSONBool MD5NumberLower64 MD5NumberUpper64 DateStrToDate DateToDateStr",
       "this"},
      {"Power UnixToTimeStr NullIf IfNull Nvl Contains StartsWith EndsWith Levenshtein ModFunc Atan2 IntDiv "
       "AddMonths MonthsBetween NextDay ArrayContains ArrayPosition ArrayAppend ArrayPrepend ArrayUnion "
       "ArrayExcept "
       "ArrayRemove StarMap MapFromArrays MapContainsKey ElementAt JsonMergePatch JSONBContains JSONBExtract",
       "this expression"},
      {"DateTrunc TimestampTrunc Extract LastDay", "this"},
      {"DateAdd DateSub", "this interval"},
      {"DateDiff", "this expression"},
      {"NthValue", "this offset"},
      {"Any All", "this subquery"},
      {"Trim", "this characters"},
      {"Log", "this base"},
      {"Round TruncFunc", "this decimals"},
      {"ToDate ToTimestamp FromUnixtime", "this format"},
      {"Count", "this filter"},
      {"UnixTimestamp", "this format"},
      {"Replace", "this old new"},
      {"MakeDate", "year month day"},
      {"Nvl2", "this true_value false_value"},
      {"Lpad Rpad", "this length fill"},
      {"Position", "substring string start"},
      {"Sequence Generate ExplodingGenerateSeries", "start stop step"},
      {"ArrayJoin ArrayToString", "this separator null_replacement"},
      {"Substring", "this start length"},
      {"SimilarTo", "this pattern escape"},
      {"SumIf", "this condition filter"},
      {"Floor", "this scale to"},
      {"Ceil", "this decimals to"},
      {"ArraySlice", "this start end"},
      {"Lead Lag", "this offset default"},
      {"Overlay", "this replacement from length"},
      {"ApproxPercentile", "this percentile accuracy filter"},
      {"MakeTimestamp", "year month day hour minute second timezone"},
      {"Overlaps", "this expression left_start left_end right_start right_end"},
      {"RegexpLike", "options this pattern flags"},
      {"RegexpExtract", "options this pattern group"},
      {"RegexpReplace", "options this pattern replacement flags"},
      {"Decode", "this search_results default"},
      {"Convert", "this to style"},
      {"CharFunc", "args"},
  });
}

// Kinds that look alike can differ in order, so rows must not be merged by resemblance: Sum passes
// through filter before order_by, ListAgg and JsonArrayAgg through order_by before filter.
TEST(SlotOrder, ListAggregateWindowAndJsonKinds) {
  // Letter case matters in the names: JSONExtract and JsonExtract are two kinds with different
  // slots, and each has its own row.
  check_rows({
      {"Array ArrayFunc", "expressions"},
      {"Greatest Least Coalesce ArrayConcat ArrayIntersect ArrayZip MapConcat JsonArray", "expressions"},
      {"Struct StructFunc", "fields"},
      {"NamedStruct", "pairs"},
      {"Map VarMap MapFunc", "keys values"},
      {"ConcatWs", "separator expressions"},
      {"JsonExtractPath JsonRemove", "this paths"},
      {"JsonSet JsonInsert", "this path_values"},
      {"Unnest", "this expressions"},
      {"MethodCall", "this args"},
      {"Dot", "this inferred_type"},
      {"Lambda", "body parameter_types"},
      {"Sum Avg Min Max ArrayAgg CountIf Stddev StddevPop StddevSamp Variance VarPop VarSamp Median Mode "
       "First Last "
       "AnyValue ApproxDistinct ApproxCountDistinct LogicalAnd LogicalOr Skewness ArrayConcatAgg "
       "ArrayUniqueAgg "
       "BoolXorAgg BitwiseAndAgg BitwiseOrAgg BitwiseXorAgg",
       "this filter order_by having_max limit"},
      {"GroupConcat StringAgg", "this separator order_by filter limit"},
      {"ListAgg", "this separator on_overflow max_length order_by filter"},
      {"JsonArrayAgg", "this order_by filter"},
      {"JsonObjectAgg", "key value filter"},
      {"Percentile PercentileCont PercentileDisc", "this percentile order_by filter"},
      {"Rank PercentRank CumeDist", "order_by args"},
      {"DenseRank", "args"},
      {"NTile", "num_buckets order_by"},
      {"FirstValue LastValue", "this order_by"},
      {"ScopeResolution", "this expression"},
      {"JSONCast", "this to"},
      {"JSONExtract",
       "this expression only_json_types expressions variant_extract json_query option quote on_condition "
       "requires_json"},
      {"JsonExtract JsonExtractScalar JsonQuery JsonValue", "options this path returning"},
      {"JsonObject", "pairs returning_type"},
  });
}

// The DataType row holds for the form of type that the fixture builds, one whose children lie
// under fields. Other forms pass through other fields, a map for instance through key_type and
// value_type.
TEST(SlotOrder, DataTypesIntervalsAndSmallStatements) {
  check_rows({
      {"DataType", "fields"},
      {"Interval", "this unit"},
      {"Prepare", "parameter_types statement"},
      {"Execute", "this parameters arguments"},
      {"TryCatch", "try_body catch_body"},
  });
}

// A column's data_type and the other type-valued fields appear as slots because a struct type can
// carry option expressions, which are children of the node that holds the type.
TEST(SlotOrder, TableDdlKinds) {
  check_rows({
      {"ColumnDef",
       "data_type default constraints compress auto_increment_start auto_increment_increment on_update "
       "options "
       "ephemeral materialized_expr alias_expr ttl_expr dictionary_expression"},
      {"CreateTable",
       "name on_cluster columns constraints as_select clone_source clone_at_clause with_cte properties "
       "partition_of "
       "post_table_properties tidb_table_options inherits on_property using_template with_partition_columns "
       "with_connection"},
      {"AlterTable", "name actions partition on_cluster"},
      {"Undrop", "name rename_to"},
      {"SplitTable", "table mode"},
      {"CreateIndex", "table key_parts where_clause"},
      {"Truncate", "table on_cluster extra_tables partition"},
  });
}

// CreateFunction passes through return_type before body, CreateProcedure through body before
// return_type. Code that handles both by child position cannot treat them alike.
TEST(SlotOrder, RoutineViewSequenceUtilityAndConstraintKinds) {
  check_rows({
      {"CreateFunction", "name parameters return_type body options environment"},
      {"CreateProcedure", "name parameters body return_type"},
      {"DropFunction DropProcedure", "name parameters"},
      {"CreateType", "name definition"},
      {"CreateView",
       "name columns query options refresh schema unique_key on_cluster to_table table_properties"},
      {"AlterView", "name actions columns"},
      {"DropIndex", "name table"},
      {"CreateSequence", "name as_type owned_by"},
      {"AlterSequence", "name owned_by"},
      {"SequenceProperties", "increment minvalue maxvalue cache start owned options"},
      {"Pragma", "value args"},
      {"SetStatement", "items"},
      {"SetItem", "name value"},
      {"Comment", "this expression"},
      {"Cache", "options query"},
      {"LoadData", "table partition"},
      {"Show", "like scope starts_with limit from where_clause for_target db target"},
      {"Describe", "target partition column"},
      {"CreateSchema", "at_clause properties"},
      {"CreateDatabase", "at_clause"},
      {"CreateTrigger", "table when body"},
      {"TruncateTable", "expressions is_database only cluster identity option partition"},
      {"Attach", "this expressions"},
      {"Detach HexStringExpr", "this"},
      {"DeclareItem", "this default additional_names"},
      {"AlterColumn", "this dtype collate using default drop comment allow_null visible rename_to"},
      {"AlterSet", "expressions option tablespace access_method file_format copy_options tag location serde"},
      {"GeneratedAsIdentityColumnConstraint",
       "this expression on_null start increment minvalue maxvalue cycle order"},
      {"DefaultColumnConstraint", "this"},
      {"UniqueColumnConstraint", "this index_type on_conflict nulls options"},
      {"IndexColumnConstraint", "this expressions index_type options expression granularity"},
      {"ForeignKey", "expressions reference delete update options"},
      {"PrimaryKey", "this expressions options include"},
      {"Index", "this table primary amp params"},
      {"IndexParameters", "using include columns with_storage partition_by tablespace where_ on"},
      {"Group", "expressions grouping_sets cube rollup totals"},
      {"Cube Rollup GroupingSets", "options expressions"},
      {"IntoClause", "this unlogged bulk_collect expressions"},
      {"MultitableInserts", "expressions source"},
      {"OnConflict", "duplicate expressions action conflict_keys index_predicate constraint where_"},
      {"Comprehension", "this expression position iterator condition"},
      {"Lateral", "this view outer cross_apply ordinality"},
      {"TableFromRows", "this joins pivots sample"},
      {"RowsFrom", "expressions alias"},
  });
}

// Select and the set operations order the same clauses differently: distribute_by, cluster_by,
// sort_by in Select, but distribute_by, sort_by, cluster_by in Union, Intersect and Except.
TEST(SlotOrder, QueryAndClauseKinds) {
  check_rows({
      {"Like", "left right escape"},
      {"Case", "operand whens else_"},
      {"Cast TryCast SafeCast", "this to format default"},
      {"Connect", "start connect"},
      {"Union Intersect Except",
       "left right with order_by limit offset distribute_by sort_by cluster_by on_columns"},
      {"Select",
       "vertica expressions from joins lateral_views prewhere where_clause group_by having qualify order_by "
       "distribute_by cluster_by sort_by limit offset limit_by fetch distinct_on top with sample settings "
       "format "
       "windows hint connect into locks for_xml for_json result_serialization query_hints exclude"},
      {"TableSample",
       "this sample expressions bucket_numerator bucket_denominator bucket_field percent rows seed"},
      {"PartitionByProperty", "specification expressions"},
      {"JSONColumnDef", "data_type options this path nested_schema ordinality"},
      {"OpenJSONColumnDef", "this path as_json data_type"},
  });
}

// ------------------------------------------------------ places of the checks

// Records the collect walk: each child by the field it lies under, and each
// data type that belongs to the node's own fields (not one nested in another
// data type) as "check:<field>" at the moment the walk reaches it.
struct CheckRecorder : tarnwick::DataTypeHook {
  // Borrowed, and it must be the very node being collected, since the check looks the type up
  // inside it by address. Both pointers have to be set before the walk, as the hook dereferences
  // them unconditionally.
  const Expression* node = nullptr;
  // The vector that the walk is appending to. Its size at the moment of a check is the number of
  // children collected before it, which is what places the check among them.
  std::vector<const Expression*>* out = nullptr;
  std::vector<std::pair<std::size_t, std::string>> checks;  // (children collected before, field)
  std::size_t nested = 0;
  // Depends on being handed a reference to the type inside the node; the address of a copy would
  // not be found and would be reported as a failure.
  void check(const tarnwick::ast::DataType& type) override {
    auto loc = locate_data_type(*node, &type);
    if (!loc) {
      ADD_FAILURE() << "the hook was handed a data type that is not in the node";
      return;
    }
    // Nested types are counted but given no token, so the expected texts name the node's own
    // fields alone.
    if (loc->nested) {
      ++nested;
      return;
    }
    // If one child has been collected under this when the type in to is reached, the entry is (1,
    // "check:to"), which means just before the child with index 1.
    checks.emplace_back(out->size(), "check:" + first_segment(loc->path));
  }
};

// Merges two walks of one node: the path walk tells the field of each child, the collect walk
// tells when the checks fall. They are joined by position, which relies on both giving the same
// children in the same order. The nested count is written only if the caller passes a pointer.
std::string collect_with_checks(Kind kind, std::size_t* nested = nullptr) {
  Expression node = build_fixture(kind, 0, FillMode::Rich);
  // Field of each child, from the walk.
  TopFields unused;
  // Keeps one entry for each visit, unlike TopFields, so that fields[i] belongs to out[i]. Folding
  // repeats at this point would shift all later positions.
  struct PathOf : ChildVisitor {
    std::vector<std::string> fields;
    void visit(const Path& p, const Expression&) override { fields.push_back(first_segment(p)); }
  } paths;
  Path path;
  tarnwick::walk_child_paths(node, path, paths);

  std::vector<const Expression*> out;
  CheckRecorder rec;
  rec.node = &node;
  rec.out = &out;
  tarnwick::collect_children_with_types(node, out, rec);
  if (nested) *nested = rec.nested;

  std::vector<std::string> tokens;
  // Folds neighbouring equal tokens, but a check in between ends the run. Two parameter types
  // therefore give check:parameter_types parameter_types twice, while the children within one type
  // give a single token.
  auto push = [&tokens](const std::string& t) {
    if (tokens.empty() || tokens.back() != t) tokens.push_back(t);
  };
  std::size_t c = 0;
  // Runs one step past the last child so that a check made after it is still written. With fields
  // this, to, format and the check (1, "check:to"), step 0 writes this, step 1 writes check:to and
  // then to, step 2 writes format. The index c only moves forward, as the recorded sizes cannot
  // fall while out grows.
  for (std::size_t i = 0; i <= out.size(); ++i) {
    while (c < rec.checks.size() && rec.checks[c].first == i) push(rec.checks[c++].second);
    // The second bound keeps the index in range should the path walk give fewer visits than the
    // collect walk.
    if (i < out.size() && i < paths.fields.size()) push(paths.fields[i]);
  }
  return join(tokens);
}

// In these rows a type is checked before the children inside it are collected, hence check:to
// directly ahead of to. For a DataType node the checked type is the node itself, so its path is
// empty and the token reads check:<here>.
TEST(SlotOrder, PlacesOfTheDataTypeChecks) {
  const std::vector<Row> rows = {
      {"Cast TryCast SafeCast", "this check:to to format default"},
      {"Convert", "this check:to to style"},
      {"JSONCast", "this check:to to"},
      {"DataType", "check:<here> fields"},
      {"Dot", "this check:inferred_type inferred_type"},
      {"Lambda", "body check:parameter_types parameter_types check:parameter_types parameter_types"},
      {"Prepare", "check:parameter_types parameter_types check:parameter_types parameter_types statement"},
      {"JsonExtract JsonExtractScalar JsonQuery JsonValue", "options this path check:returning returning"},
      {"JsonObject", "pairs check:returning_type returning_type"},
      {"JSONColumnDef", "check:data_type data_type options this path nested_schema ordinality"},
      {"OpenJSONColumnDef", "this path as_json check:data_type data_type"},
      {"CreateSequence", "name check:as_type as_type owned_by"},
      {"DropFunction DropProcedure", "name check:parameters parameters check:parameters parameters"},
      {"CreateFunction",
       "name check:parameters parameters check:parameters parameters check:return_type return_type body "
       "options "
       "environment"},
      {"CreateProcedure",
       "name check:parameters parameters check:parameters parameters body check:return_type return_type"},
      {"ColumnDef",
       "check:data_type data_type default constraints compress auto_increment_start auto_increment_increment "
       "on_update options ephemeral materialized_expr alias_expr ttl_expr dictionary_expression"},
  };
  for (const Row& row : rows) {
    for (const std::string& name : split(row.kinds)) {
      std::optional<Kind> kind = kind_by_name(name);
      // Ends the test at the first unknown name, where check_rows would carry on; either way the
      // empty optional is not dereferenced.
      ASSERT_TRUE(kind) << name;
      EXPECT_EQ(collect_with_checks(*kind), row.slots) << name;
    }
  }
  // Data types nested in a checked data type are handed to the hook too.
  std::size_t nested = 0;
  // The returned text is ignored. Since the recorder leaves nested types out of the tokens, the
  // rows above would pass even if the hook were not handed any, so the count needs this test of
  // its own.
  collect_with_checks(Kind::Cast, &nested);
  EXPECT_GT(nested, 0u);
}

// Compares only the stretch around the check; the full slot list of Select is held by the row in
// QueryAndClauseKinds. Tokens are joined by single spaces, so the match also shows that nothing
// falls between these fields.
TEST(SlotOrder, SelectChecksItsResultTypeBetweenForJsonAndQueryHints) {
  std::string s = collect_with_checks(Kind::Select);
  EXPECT_NE(s.find("for_json check:result_serialization result_serialization query_hints"), std::string::npos)
      << s;
}

}  // namespace
}  // namespace tw_test
