// Reading the records nested in nodes (clauses, table references, column,
// constraint and table definitions, routines, triggers, sequences, ALTER
// actions) from their plain data: which keys and positions may be left
// out, the widths numbers are checked against, the names messages give,
// and the special shapes (pairs, lists of lists, variants named None).
#include <gtest/gtest.h>

#include <string>

#include "ast_json/reader.h"
#include "expressions/nodes.h"
#include "json_text.h"

namespace {

namespace tw = tarnwick;
namespace aj = tarnwick::ast_json;
namespace ast = tarnwick::ast;
using tw::Expression;
using tw::Kind;
using tw_test::json;

// One row of the table: a text to read and what must come of it. A row without a message proves
// only that the text is accepted; which values come out is checked by the NestedValues tests
// further down.
struct ReadCase {
  // Becomes the last part of the test's name, so it has to be unique within the table and may hold
  // only letters, digits and underscores, as GoogleTest demands.
  const char* name;
  // Must be well-formed JSON, even in rows that expect a failure: the small reader behind it
  // checks nothing, and the faults under test are faults of shape, not of syntax.
  const char* json;
  const char* message;  // nullptr: the value reads
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of ReadCase. With it a failing row is shown by its name and not by its raw contents.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Has no state of its own; it only ties the parameter type to the test below, which runs once for
// each row.
class NestedReadCases : public ::testing::TestWithParam<ReadCase> {};

// Works in two steps: the text becomes a JsonValue, then the value becomes a tree. Only the second
// step can report an error, so each expected message comes from deserialize_expression.
TEST_P(NestedReadCases, ReadOrFailWithTheTemplateMessage) {
  auto r = aj::deserialize_expression(json(GetParam().json));
  if (GetParam().message == nullptr) {
    // The message is streamed only when the expectation fails, which is exactly when there is an
    // error to ask for.
    EXPECT_TRUE(r.ok()) << r.error().message;
    // A row that reads has no error, so the checks below must not be reached.
    return;
  }
  // Fatal on purpose: if the text was accepted against expectation, there is no error to look into
  // and the test has to stop here.
  ASSERT_FALSE(r.ok());
  EXPECT_EQ(r.error().kind, tw::ErrorKind::InvalidInput);
  // Compares the whole text and not a part of it, so rewording a message in the reader means
  // changing the rows that quote it.
  EXPECT_EQ(r.error().message, GetParam().message);
}

// The smallest node there is. Rows use it wherever a child expression is required but its content
// does not matter. Like the other macros it is a string literal, and the compiler joins it to its
// neighbours.
#define NODE R"({"null":null})"
// The bare record without a tag around it, as identifiers stand inside other records. It gives the
// two keys name and quoted; the array form also needs two positions, as the rows
// identifier_name_only and identifier_name_and_quoted show.
#define IDENT R"({"name":"a","quoted":false})"
// Joined up it reads {"name":{"name":"a","quoted":false}}: the outer name is the table's key, the
// inner one belongs to the identifier.
#define TABLE_REF R"({"name":)" IDENT "}"
// A complete data type, used where a record requires one. The rows cast_without_to and
// parameter_without_type show what happens when it is left out.
#define BOOL_TYPE R"({"data_type":"boolean"})"
// Five array elements without brackets, for counting positions. In select_29_elements the sum is 5
// written out, 10 from two uses, 4 ending in the false of distinct, 5 from a third use and 5
// nulls, which makes 29; the row with one null fewer is refused.
#define NULLS5 "null,null,null,null,null"
// A column with only the keys that may not be left out, and more.
#define COLUMN(more)                                             \
  R"({"column_def":{"name":)" IDENT R"(,"data_type":)" BOOL_TYPE \
  R"(,"primary_key":false,"unique":false,"auto_increment":false,"constraints":[])" more "}}"
// The argument goes between the brackets of the list, so it is one constraint, several with commas
// between them, or nothing. An empty argument gives the row create_table_minimal, where the many
// keys not listed here are left out and the text still reads.
#define CREATE_TABLE(constraints)                                                        \
  R"({"create_table":{"name":)" TABLE_REF R"(,"columns":[],"constraints":[)" constraints \
  R"(],"if_not_exists":false,"temporary":false,"or_replace":false,"as_select":null}})"
// The template ends without a comma, so a non-empty argument has to start with one. JOIN("") is
// the row join_minimal, which shows that nesting_group may be absent; given as 2.0 it is refused,
// since a size takes no floating point number even when it is whole.
#define JOIN(more)                                                                                \
  R"({"join":{"this":)" NODE R"(,"on":null,"using":[],"kind":"Inner","use_inner_keyword":false,)" \
  R"("use_outer_keyword":false,"deferred_condition":false)" more "}}"
// Takes one complete action. A variant may be a bare string or an object with one key, so both
// "Delete" and {"Delete":["x"]} can be put in; the two fail with different messages because one
// has no content and the other has a sequence for it.
#define ALTER(action) R"({"alter_table":{"name":)" TABLE_REF R"(,"actions":[)" action "]}}"
// Unlike in JOIN, the template ends with a comma. The argument therefore starts with its key and
// may not be empty: a comma right before the closing brace would send the unchecked text reader
// past the end. The keys written here are the four that a select may not leave out, so a row fails
// only for the clause it adds.
#define SELECT(more) \
  R"({"select":{"expressions":[],"joins":[],"lateral_views":[],"distinct":false,)" more "}}"
// Also ends with a comma, so the argument is at least one key with its value. The rows use it for
// the output clause and the directory record, whose faults then surface through the insert around
// them.
#define INSERT(more)                                                                                       \
  R"({"insert":{"table":)" TABLE_REF R"(,"columns":[],"values":[],"overwrite":false,"partition":[],)" more \
  "}}"
// Ends with a comma as well. Some rows give parameters a second time, after the empty list written
// here, and expect the later one to be read: parameter_without_type fails on data_type only
// because [{}] takes the place of []. The rows that repeat constraints in a column depend on the
// same rule.
#define FUNCTION(more)                                                                                       \
  R"({"create_function":{"name":)" TABLE_REF R"(,"parameters":[],"or_replace":false,"if_not_exists":false,)" \
  R"("temporary":false,)" more "}}"
// The body is a complete value, such as {"Block":"BEGIN END"}, while the second argument is either
// empty or starts with a comma. Keeping them apart lets a row vary the body alone, as the two
// Execute rows do, or keep a plain body and vary the referencing record.
#define TRIGGER(body, more)                                      \
  R"({"create_trigger":{"name":)" IDENT R"(,"table":)" TABLE_REF \
  R"(,"timing":"Before","events":["Insert"],)"                   \
  R"("or_replace":false,"constraint":false,"body":)" body more "}}"
// The argument goes inside the brackets of the list, so an index column in array form brings its
// own: "[" IDENT ",true]" gives a list that holds one array of two elements.
#define CREATE_INDEX(columns)                                                            \
  R"({"create_index":{"name":)" IDENT R"(,"table":)" TABLE_REF R"(,"columns":[)" columns \
  R"(],"unique":false,"if_not_exists":false}})"
// Takes the whole definition, a variant with its content. The rows cover Range, Base, Domain and
// Composite, the last with a list of attributes as its content.
#define TYPE(definition) \
  R"({"create_type":{"name":)" TABLE_REF R"(,"if_not_exists":false,"definition":)" definition "}}"
// Puts one hint expression into a list. The rows use the variants Directive and Function, whose
// contents are records read from objects.
#define HINT(expression) R"({"hint":{"expressions":[)" expression "]}}"
// Reaches the options record through a function call that needs nothing else but its subject. An
// empty object is accepted here, while the array [null,null] is one element short of three.
#define JSON_OPTIONS(options) R"({"j_s_o_n_value":{"this":)" NODE R"(,"options":)" options "}}"
// Here an empty object is refused, since source_name is required, and the array form needs all
// seven positions: six are reported as too short.
#define REGEX_OPTIONS(options) \
  R"({"regexp_count":{"this":)" NODE R"(,"expression":)" NODE R"(,"options":)" options "}}"
// Wraps the keep record in a window function whose window has empty lists, so that a failure can
// come only from the argument. In array form the record takes exactly the pair [true,[]].
#define KEEP(keep) \
  R"({"window_function":{"this":)" NODE R"(,"over":{"partition_by":[],"order_by":[]},"keep":)" keep "}}"

// Grouped by the kind of record read. The length in a message need not be the number of elements
// given: positions that may be missing are passed over, and the first one that may not is named.
// So select_empty_array gives no element and is told 1, and index_column_two gives two and is told
// 3, the same as index_column_three. Object and array forms of one record follow different rules,
// which is why many records have rows for both: overlaps reads from {} but not from [].
const ReadCase kCases[] = {
    // Select: four keys may not be left out; an array reaches `into`.
    {"select_without_distinct", R"({"select":{"expressions":[],"joins":[],"lateral_views":[]}})",
     "missing field `distinct`"},
    {"select_minimal", R"({"select":{"expressions":[],"joins":[],"lateral_views":[],"distinct":true}})",
     nullptr},
    {"select_empty_array", R"({"select":[]})", "invalid length 1, expected struct Select with 44 elements"},
    {"select_29_elements",
     R"({"select":[null,[],null,[],[],)" NULLS5 "," NULLS5 R"(,null,null,null,false,)" NULLS5
     R"(,null,null,null,null,null]})",
     nullptr},
    {"select_28_elements",
     R"({"select":[null,[],null,[],[],)" NULLS5 "," NULLS5 R"(,null,null,null,false,)" NULLS5
     R"(,null,null,null,null]})",
     "invalid length 28, expected struct Select with 44 elements"},
    // ColumnDef: the array needs twelve elements, the object six keys.
    {"column_short_array", R"({"column_def":[)" IDENT "," BOOL_TYPE R"(,null,null,false]})",
     "invalid length 6, expected struct ColumnDef with 47 elements"},
    {"column_eleven",
     R"({"column_def":[)" IDENT "," BOOL_TYPE R"(,null,null,false,null,false,false,false,null,null]})",
     "invalid length 11, expected struct ColumnDef with 47 elements"},
    {"column_twelve",
     R"({"column_def":[)" IDENT "," BOOL_TYPE R"(,null,null,false,null,false,false,false,null,null,[]]})",
     nullptr},
    {"column_minimal", COLUMN(""), nullptr},
    {"column_without_auto_increment",
     R"({"column_def":{"name":)" IDENT R"(,"data_type":)" BOOL_TYPE
     R"(,"primary_key":false,"unique":false,"constraints":[]}})",
     "missing field `auto_increment`"},
    {"column_unique_null", COLUMN(R"(,"unique":null)"), "invalid type: null, expected a boolean"},
    {"column_inline_length_negative", COLUMN(R"(,"inline_length":-1)"),
     "invalid value: integer `-1`, expected u64"},
    {"column_inline_length_fraction", COLUMN(R"(,"inline_length":2.5)"),
     "invalid type: floating point `2.5`, expected u64"},
    {"column_order_desc_lower", COLUMN(R"(,"primary_key_order":"desc")"),
     "unknown variant `desc`, expected `Asc` or `Desc`"},
    {"column_order_unit_content", COLUMN(R"(,"constraint_order":[{"Check":1}])"),
     "invalid type: integer `1`, expected unit"},
    {"auto_random_string", COLUMN(R"(,"auto_random":"x")"),
     "invalid type: string \"x\", expected struct TiDBAutoRandom"},
    {"auto_random_empty_array", COLUMN(R"(,"auto_random":[])"), nullptr},
    {"auto_random_too_long", COLUMN(R"(,"auto_random":[1,2,false,4])"),
     "invalid length 4, expected fewer elements in array"},
    {"column_given_number", R"({"column_def":1})", "invalid type: integer `1`, expected struct ColumnDef"},
    {"computed_column_alone", COLUMN(R"(,"constraints":[{"ComputedColumn":[)" NODE "]}]"), nullptr},
    {"modifiers_four",
     CREATE_TABLE(R"({"Check":{"expression":)" NODE R"(,"modifiers":[null,null,null,false]}})"),
     "invalid length 4, expected struct ConstraintModifiers with 17 elements"},
    // Joins: a size is named "usize".
    {"join_nesting_group_float", JOIN(R"(,"nesting_group":2.0)"),
     "invalid type: floating point `2.0`, expected usize"},
    {"join_minimal", JOIN(""), nullptr},
    // Table constraints: record variants from objects only.
    {"primary_key_array", CREATE_TABLE(R"({"PrimaryKey":[null,[]]})"),
     "invalid type: sequence, expected struct variant"},
    {"primary_key_columns_only", CREATE_TABLE(R"({"PrimaryKey":{"columns":[]}})"), nullptr},
    {"primary_key_alone", CREATE_TABLE(R"("PrimaryKey")"),
     "invalid type: unit variant, expected struct variant"},
    {"like_option_upper",
     CREATE_TABLE(R"({"Like":{"source":)" TABLE_REF R"(,"options":[["INCLUDING","CONSTRAINTS"]]}})"),
     "unknown variant `INCLUDING`, expected `Including` or `Excluding`"},
    {"foreign_key_actions_null",
     CREATE_TABLE(
         R"({"ForeignKey":{"name":null,"columns":[],"references":null,"on_delete":null,"on_update":null}})"),
     nullptr},
    {"foreign_key_ref_two", COLUMN(R"(,"constraints":[{"References":[)" TABLE_REF R"(,[]]}])"),
     "invalid length 2, expected struct ForeignKeyRef with 11 elements"},
    {"foreign_key_ref_four", COLUMN(R"(,"constraints":[{"References":[)" TABLE_REF R"(,[],null,null]}])"),
     nullptr},
    {"foreign_key_ref_flag_null",
     COLUMN(R"(,"constraints":[{"References":{"table":)" TABLE_REF
            R"(,"columns":[],"on_update_first":null}}])"),
     "invalid type: null, expected a boolean"},
    {"foreign_key_match_lower",
     COLUMN(R"(,"constraints":[{"References":{"table":)" TABLE_REF R"(,"columns":[],"match_type":"full"}}])"),
     "unknown variant `full`, expected one of `Full`, `Partial`, `Simple`"},
    {"tags_object_empty", COLUMN(R"(,"constraints":[{"Tags":{}}])"), nullptr},
    {"tags_array_empty", COLUMN(R"(,"constraints":[{"Tags":[]}])"), nullptr},
    {"tags_null_list", COLUMN(R"(,"constraints":[{"Tags":{"expressions":null}}])"),
     "invalid type: null, expected a sequence"},
    {"tags_array_long", COLUMN(R"(,"constraints":[{"Tags":[[)" NODE "],1]}]"),
     "invalid length 2, expected fewer elements in array"},
    {"tags_node_empty", R"({"tags":{}})", nullptr},
    {"unique_key_property_empty", R"({"unique_key_property":[]})", nullptr},
    {"from_still_needs_its_list", R"({"from":{}})", "missing field `expressions`"},
    // Expression records: keys that may be left out, records kept apart.
    {"dpipe_expression_null", R"({"d_pipe":{"this":)" NODE R"(,"expression":null}})",
     "invalid type: null, expected string or map"},
    {"parse_json_expression_null", R"({"parse_j_s_o_n":{"this":)" NODE R"(,"expression":null}})", nullptr},
    {"operator_one", R"({"operator":[)" NODE "]}",
     "invalid length 2, expected struct Operator with 4 elements"},
    {"cast_defaults", R"({"cast":{"this":)" NODE R"(,"to":)" BOOL_TYPE "}}", nullptr},
    {"cast_without_to", R"({"cast":{"this":)" NODE "}}", "missing field `to`"},
    {"cast_capital_this", R"({"cast":{"This":)" NODE R"(,"to":)" BOOL_TYPE "}}", "missing field `this`"},
    {"try_cast_one", R"({"try_cast":[)" NODE "]}", "invalid length 1, expected struct Cast with 7 elements"},
    {"case_one", R"({"case":[null]})", "invalid length 1, expected struct Case with 5 elements"},
    {"in_not_null", R"({"in":{"this":)" NODE R"(,"expressions":[],"not":null}})",
     "invalid type: null, expected a boolean"},
    {"in_global_null", R"({"in":{"this":)" NODE R"(,"expressions":[],"not":false,"global":null}})",
     "invalid type: null, expected a boolean"},
    {"between_symmetric_null",
     R"({"between":{"this":)" NODE R"(,"low":)" NODE R"(,"high":)" NODE R"(,"not":false,"symmetric":null}})",
     nullptr},
    {"overlaps_empty_object", R"({"overlaps":{}})", nullptr},
    {"overlaps_empty_array", R"({"overlaps":[]})",
     "invalid length 0, expected struct OverlapsExpr with 6 elements"},
    {"parameter_style_only", R"({"parameter":{"style":"Dollar"}})", nullptr},
    {"parameter_style_lower", R"({"parameter":{"style":"dollar"}})",
     "unknown variant `dollar`, expected one of `Question`, `Dollar`, `DollarBrace`, `Brace`, `Colon`, `At`, "
     "`DoubleAt`, `DoubleDollar`, `Percent`"},
    {"parameter_index_negative", R"({"parameter":{"style":"Dollar","index":-1}})",
     "invalid value: integer `-1`, expected u32"},
    // Function records.
    {"function_minimal", R"({"function":{"name":"f","args":[],"distinct":false}})", nullptr},
    {"function_without_distinct", R"({"function":{"name":"f","args":[]}})", "missing field `distinct`"},
    {"function_empty_array", R"({"function":[]})",
     "invalid length 3, expected struct Function with 12 elements"},
    {"aggregate_four", R"({"aggregate_function":[null,"f",[],false]})",
     "invalid length 4, expected struct AggregateFunction with 9 elements"},
    {"unnest_one", R"({"unnest":[)" NODE "]}",
     "invalid length 2, expected struct UnnestFunc with 7 elements"},
    {"stuff_two", R"({"stuff":[)" NODE "," NODE "]}",
     "invalid length 3, expected struct Stuff with 4 elements"},
    {"stuff_length_fraction",
     R"({"stuff":{"this":)" NODE R"(,"start":)" NODE R"(,"length":2.0,"expression":)" NODE "}}",
     "invalid type: floating point `2.0`, expected i64"},
    {"var_arg_map", R"({"coalesce":{"expressions":{}}})", "invalid type: map, expected a sequence"},
    {"trim_position_lower", R"({"trim":{"this":)" NODE R"(,"position":"both"}})",
     "unknown variant `both`, expected one of `Both`, `Leading`, `Trailing`"},
    // Aggregates: the pair of `having_max`, and two records of the same keys.
    {"sum_without_order_by", R"({"sum":{"this":)" NODE R"(,"distinct":false}})", "missing field `order_by`"},
    {"having_max_pair",
     R"({"max":{"this":)" NODE R"(,"distinct":false,"order_by":[],"having_max":[)" NODE ",true]}}", nullptr},
    {"having_max_one",
     R"({"max":{"this":)" NODE R"(,"distinct":false,"order_by":[],"having_max":[)" NODE "]}}",
     "invalid length 1, expected a tuple of size 2"},
    {"having_max_flag_not_a_flag",
     R"({"max":{"this":)" NODE R"(,"distinct":false,"order_by":[],"having_max":[)" NODE ",1]}}",
     "invalid type: integer `1`, expected a boolean"},
    {"string_agg_this_only", R"({"string_agg":{"this":)" NODE "}}", nullptr},
    {"string_agg_one", R"({"string_agg":[)" NODE "]}", nullptr},
    {"group_concat_this_only", R"({"group_concat":{"this":)" NODE "}}", "missing field `distinct`"},
    {"group_concat_one", R"({"group_concat":[)" NODE "]}",
     "invalid length 1, expected struct GroupConcatFunc with 7 elements"},
    {"list_agg_empty", R"({"list_agg":[]})", "invalid length 1, expected struct ListAggFunc with 9 elements"},
    {"lead_one", R"({"lead":[)" NODE "]}", "invalid length 1, expected struct LeadLagFunc with 4 elements"},
    {"arg_min_text", R"({"arg_min":5})", "invalid type: integer `5`, expected struct ArgMin"},
    // Table references: a sample size is signed 64-bit.
    {"table_sample_size_past_i64", R"({"table_sample":{"size":18446744073709551615}})",
     "invalid value: integer `18446744073709551615`, expected i64"},
    {"table_sample_empty", R"({"table_sample":[]})", nullptr},
    {"star_rename_pairs",
     R"({"star":{"table":null,"except":null,"replace":null,"rename":[[)" IDENT "," IDENT "]]}})", nullptr},
    {"star_rename_single", R"({"star":{"table":null,"except":null,"replace":null,"rename":[[)" IDENT "]]}})",
     "invalid length 1, expected a tuple of size 2"},
    {"literal_triple_quoted_two_characters",
     R"({"literal":{"literal_type":"triple_quoted_string","value":["abc","ab"]}})",
     "invalid value: string \"ab\", expected a character"},
    // Set operations, windows and the other query records.
    {"union_minimal", R"({"union":{"left":)" NODE R"(,"right":)" NODE R"(,"all":false}})", nullptr},
    {"union_without_all", R"({"union":{"left":)" NODE R"(,"right":)" NODE "}}", "missing field `all`"},
    {"union_four", R"({"union":[)" NODE "," NODE ",false,false]}",
     "invalid length 4, expected struct Union with 17 elements"},
    {"except_four", R"({"except":[)" NODE "," NODE ",false,false]}",
     "invalid length 4, expected struct Except with 17 elements"},
    {"union_eight", R"({"union":[)" NODE "," NODE ",false,false,null,null,null,null]}", nullptr},
    {"set_operation_one", R"({"set_operation":[null]})",
     "invalid length 1, expected struct SetOperation with 8 elements"},
    {"over_two", R"({"over":[null,[]]})", "invalid length 2, expected struct Over with 5 elements"},
    {"over_frame_string", R"({"over":{"partition_by":[],"order_by":[],"frame":"x"}})",
     "invalid type: string \"x\", expected struct WindowFrame"},
    {"frame_short", R"({"over":{"partition_by":[],"order_by":[],"frame":["Rows","CurrentRow"]}})",
     "invalid length 2, expected struct WindowFrame with 7 elements"},
    {"frame_four", R"({"over":{"partition_by":[],"order_by":[],"frame":["Rows","CurrentRow",null,null]}})",
     nullptr},
    {"frame_start_number", R"({"over":{"partition_by":[],"order_by":[],"frame":{"kind":"Rows","start":5}}})",
     "invalid type: integer `5`, expected string or map"},
    {"match_recognize_empty", R"({"match_recognize":{}})", nullptr},
    {"match_recognize_nine_nulls", R"({"match_recognize":[)" NULLS5 R"(,null,null,null,null]})", nullptr},
    {"match_recognize_eight_nulls", R"({"match_recognize":[)" NULLS5 R"(,null,null,null]})",
     "invalid length 8, expected struct MatchRecognize with 10 elements"},
    {"with_fill_empty", R"({"with_fill":[]})", nullptr},
    {"with_fill_six", R"({"with_fill":[)" NULLS5 ",null]}",
     "invalid length 6, expected fewer elements in array"},
    {"into_clause_empty", R"({"into_clause":[]})", nullptr},
    {"lock_flag_null", R"({"lock":{"ignore_locked":null}})", "invalid type: null, expected a boolean"},
    // DDL: widths, the tail of CREATE TABLE, and ALTER TABLE actions.
    {"create_table_eight", R"({"create_table":[)" TABLE_REF R"(,null,[],[],false,false,false,null]})",
     "invalid length 9, expected struct CreateTable with 41 elements"},
    {"create_table_minimal", CREATE_TABLE(""), nullptr},
    {"alter_change_column_names_only",
     ALTER(R"({"ChangeColumn":{"old_name":)" IDENT R"(,"new_name":)" IDENT R"(,"position":1}})"), nullptr},
    {"alter_delete_alone", ALTER(R"("Delete")"), "invalid type: unit variant, expected struct variant"},
    {"alter_delete_array", ALTER(R"({"Delete":["x"]})"), "invalid type: sequence, expected struct variant"},
    {"alter_rename_table_alone", ALTER(R"("RenameTable")"),
     "invalid type: unit variant, expected newtype variant"},
    {"alter_set_data_type_empty",
     ALTER(R"({"AlterColumn":{"name":)" IDENT R"(,"action":{"SetDataType":{}}}})"),
     "missing field `data_type`"},
    {"alter_drop_partition_lists",
     ALTER(R"({"DropPartition":{"partitions":[[[)" IDENT "," NODE R"(]]],"if_exists":false}})"), nullptr},
    {"alter_drop_partition_flat",
     ALTER(R"({"DropPartition":{"partitions":[[)" IDENT "," NODE R"(]],"if_exists":false}})"),
     "invalid type: map, expected a tuple of size 2"},
    // Record variants of tagged enums take an object only: a required key
    // fails when absent, an optional or defaulted one reads as none.
    {"hint_directive_without_cascade", HINT(R"({"Directive":{"name":)" IDENT R"(,"remote":false}})"),
     "missing field `cascade`"},
    {"hint_directive_arguments_null",
     HINT(R"({"Directive":{"name":)" IDENT R"(,"arguments":null,"remote":false,"cascade":true}})"), nullptr},
    {"hint_function_without_args", HINT(R"({"Function":{"name":"f"}})"), "missing field `args`"},
    {"dollar_quoted_without_tag", FUNCTION(R"("body":{"DollarQuoted":{"content":"SELECT 1"}})"), nullptr},
    {"dollar_quoted_without_content", FUNCTION(R"("body":{"DollarQuoted":{"tag":"fn"}})"),
     "missing field `content`"},
    {"dollar_quoted_array", FUNCTION(R"("body":{"DollarQuoted":["SELECT 1","fn"]})"),
     "invalid type: sequence, expected struct variant"},
    {"set_value_without_use_to", FUNCTION(R"("set_options":[{"name":"x","value":{"Value":{"value":"a"}}}])"),
     "missing field `use_to`"},
    {"set_option_without_value", FUNCTION(R"("set_options":[{"name":"x"}])"), "missing field `value`"},
    {"set_option_array", FUNCTION(R"("set_options":[["x","FromCurrent"]])"), nullptr},
    {"using_resource_one", FUNCTION(R"("using_resources":[["JAR"]])"),
     "invalid length 1, expected struct FunctionUsingResource with 2 elements"},
    {"parameter_four", FUNCTION(R"("parameters":[[null,)" BOOL_TYPE R"(,null,null]])"), nullptr},
    {"parameter_three", FUNCTION(R"("parameters":[[null,)" BOOL_TYPE R"(,null]])"),
     "invalid length 3, expected struct FunctionParameter with 5 elements"},
    {"parameter_without_type", FUNCTION(R"("parameters":[{}])"), "missing field `data_type`"},
    {"trigger_execute_without_args", TRIGGER(R"({"Execute":{"function":)" TABLE_REF "}}", ""),
     "missing field `args`"},
    {"trigger_execute_no_arguments", TRIGGER(R"({"Execute":{"function":)" TABLE_REF R"(,"args":[]}})", ""),
     nullptr},
    {"trigger_referencing_empty", TRIGGER(R"({"Block":"BEGIN END"})", R"(,"referencing":{})"), nullptr},
    {"trigger_referencing_three", TRIGGER(R"({"Block":"BEGIN END"})", R"(,"referencing":[null,null,null])"),
     "invalid length 3, expected struct TriggerReferencing with 4 elements"},
    {"alter_view_column_without_action",
     R"({"alter_view":{"name":)" TABLE_REF R"(,"actions":[{"AlterColumn":{"name":)" IDENT "}}]}}",
     "missing field `action`"},
    {"type_range_subtype_only", TYPE(R"({"Range":{"subtype":)" BOOL_TYPE "}}"), nullptr},
    {"type_base_without_input", TYPE(R"({"Base":{"output":"f"}})"), "missing field `input`"},
    {"type_domain_without_constraints", TYPE(R"({"Domain":{"base_type":)" BOOL_TYPE "}}"),
     "missing field `constraints`"},
    {"type_domain_constraint_one",
     TYPE(R"({"Domain":{"base_type":)" BOOL_TYPE R"(,"constraints":[[null]]}})"),
     "invalid length 1, expected struct DomainConstraint with 2 elements"},
    {"type_domain_constraint_unnamed",
     TYPE(R"({"Domain":{"base_type":)" BOOL_TYPE R"(,"constraints":[{"check":)" NODE "}]}}"), nullptr},
    {"type_attribute_two", TYPE(R"({"Composite":[[)" IDENT "," BOOL_TYPE "]]}"),
     "invalid length 2, expected struct TypeAttribute with 3 elements"},
    {"type_attribute_without_collation",
     TYPE(R"({"Composite":[{"name":)" IDENT R"(,"data_type":)" BOOL_TYPE "}]}"), nullptr},
    {"default_without_column", CREATE_TABLE(R"({"Default":{"expression":)" NODE "}}"),
     "missing field `column`"},
    {"projection_without_name", CREATE_TABLE(R"({"Projection":{"expression":)" NODE "}}"),
     "missing field `name`"},
    {"projection_name_null", CREATE_TABLE(R"({"Projection":{"name":null,"expression":)" NODE "}}"),
     "invalid type: null, expected struct Identifier"},
    {"index_constraint_columns_only", CREATE_TABLE(R"({"Index":{"columns":[]}})"), nullptr},
    {"foreign_key_columns_only", CREATE_TABLE(R"({"ForeignKey":{"columns":[],"references":null}})"), nullptr},
    {"initially_deferred_empty", CREATE_TABLE(R"({"InitiallyDeferred":{}})"), "missing field `deferred`"},
    {"exclude_element_without_operator", CREATE_TABLE(R"({"Exclude":{"elements":[{"expression":"c"}]}})"),
     "missing field `operator`"},
    {"exclude_element_pair", CREATE_TABLE(R"({"Exclude":{"elements":[["c","&&"]]}})"), nullptr},
    // Records read from lists: required keys and positions, defaults at the
    // end, and optional positions that must be there in the array form.
    {"execute_parameter_pair", R"({"execute":{"this":)" NODE R"(,"parameters":[["p",)" NODE "]]}}", nullptr},
    {"execute_parameter_one", R"({"execute":{"this":)" NODE R"(,"parameters":[["p"]]}})",
     "invalid length 1, expected struct ExecuteParameter with 4 elements"},
    {"execute_parameter_without_value", R"({"execute":{"this":)" NODE R"(,"parameters":[{"name":"p"}]}})",
     "missing field `value`"},
    {"truncate_entry_table_only",
     R"({"truncate":{"table":)" TABLE_REF R"(,"cascade":false,"extra_tables":[[)" TABLE_REF "]]}}", nullptr},
    {"truncate_entry_without_table",
     R"({"truncate":{"table":)" TABLE_REF R"(,"cascade":false,"extra_tables":[{"star":true}]}})",
     "missing field `table`"},
    {"option_entry_without_key", R"({"options_property":{"entries":[{"value":)" NODE "}]}}",
     "missing field `key`"},
    {"option_entry_one", R"({"options_property":{"entries":[[)" IDENT "]]}}",
     "invalid length 1, expected struct OptionEntry with 2 elements"},
    {"index_column_four", CREATE_INDEX("[" IDENT ",true,false,null]"), nullptr},
    {"index_column_three", CREATE_INDEX("[" IDENT ",true,false]"),
     "invalid length 3, expected struct IndexColumn with 5 elements"},
    {"index_column_two", CREATE_INDEX("[" IDENT ",true]"),
     "invalid length 3, expected struct IndexColumn with 5 elements"},
    {"index_column_without_desc", CREATE_INDEX(R"({"column":)" IDENT "}"), "missing field `desc`"},
    {"identifier_name_only",
     R"({"create_index":{"name":["t"],"table":)" TABLE_REF
     R"(,"columns":[],"unique":false,"if_not_exists":false}})",
     "invalid length 1, expected struct Identifier with 4 elements"},
    {"identifier_name_and_quoted",
     R"({"create_index":{"name":["t",false],"table":)" TABLE_REF
     R"(,"columns":[],"unique":false,"if_not_exists":false}})",
     nullptr},
    // Option records of function calls and windows.
    {"json_options_empty_object", JSON_OPTIONS("{}"), nullptr},
    {"json_options_two", JSON_OPTIONS("[null,null]"),
     "invalid length 2, expected struct JsonOptions with 3 elements"},
    {"sql_behavior_without_kind", JSON_OPTIONS(R"({"on_error":{"value":null}})"), "missing field `kind`"},
    {"sql_behavior_one", JSON_OPTIONS(R"({"on_error":["ERROR"]})"),
     "invalid length 1, expected struct SqlBehavior with 2 elements"},
    {"regex_options_source_name_only", REGEX_OPTIONS(R"({"source_name":"x","position_after":null})"),
     nullptr},
    {"regex_options_empty_object", REGEX_OPTIONS("{}"), "missing field `source_name`"},
    {"regex_options_empty_array", REGEX_OPTIONS("[]"),
     "invalid length 1, expected struct RegexOptions with 7 elements"},
    {"regex_options_six", REGEX_OPTIONS(R"([null,"x",false,null,null,null])"),
     "invalid length 6, expected struct RegexOptions with 7 elements"},
    {"grouping_options_without_balance", R"({"grouping_sets":{"options":{"subtotal":true}}})",
     "missing field `balance`"},
    {"keep_without_first", KEEP(R"({"order_by":[]})"), "missing field `first`"},
    {"keep_pair", KEEP("[true,[]]"), nullptr},
    {"keep_one", KEEP("[true]"), "invalid length 1, expected struct Keep with 2 elements"},
    // Clause records of queries and inserts.
    {"top_three", SELECT(R"("top":[)" NODE ",false,false]"), nullptr},
    {"top_one", SELECT(R"("top":[)" NODE "]"), "invalid length 1, expected struct Top with 4 elements"},
    {"into_this_only", SELECT(R"("into":[)" NODE "]"), nullptr},
    {"named_window_one", SELECT(R"("windows":[[)" IDENT "]]"),
     "invalid length 1, expected struct NamedWindow with 2 elements"},
    {"output_columns_only", INSERT(R"("output":[[]])"), nullptr},
    {"output_empty", INSERT(R"("output":[])"),
     "invalid length 0, expected struct OutputClause with 2 elements"},
    {"directory_object", INSERT(R"("directory":{"local":true,"path":"x"})"), nullptr},
    {"directory_two", INSERT(R"("directory":[true,"x"])"),
     "invalid length 2, expected struct DirectoryInsert with 4 elements"},
    {"row_format_empty", INSERT(R"("directory":{"local":true,"path":"x","row_format":{}})"),
     "missing field `delimited`"},
};

// The lambda names each run after its row, for example
// Json/NestedReadCases.ReadOrFailWithTheTemplateMessage/select_minimal, so a single row can be
// picked with a filter. Without it the runs would be numbered and the numbers would shift with
// every row put in.
INSTANTIATE_TEST_SUITE_P(Json, NestedReadCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------- values

// The tree `text` reads as; a failure fails the test and gives a Null node.
Expression read_ok(const char* text) {
  auto r = aj::deserialize_expression(json(text));
  // An EXPECT and not an ASSERT, because a fatal assertion can only be used in a function that
  // returns void.
  EXPECT_TRUE(r.ok()) << text << ": " << (r.ok() ? "" : r.error().message);
  // After a failure the caller gets a node whose kind is none of those the tests below assert, so
  // their check of the kind stops them before they ask for a record the node does not hold.
  return r.ok() ? std::move(*r) : Expression::unit(Kind::Null);
}

// Widths past 32 bits survive, and absent keys take the values the
// declarations name.
TEST(NestedValues, WideNumbersAndDefaultsOfColumns) {
  // Gives inline_length as 2 to the power 40 and auto_random as an array with only its first
  // position, so one text covers both the widths and the defaults at the end of an array.
  const Expression column_node =
      read_ok(COLUMN(R"(,"inline_length":1099511627776,"auto_random":[5000000000])"));
  // Has to be fatal: get with a kind may only be used on a node of that kind. The other tests here
  // keep the same order of kind first, record second.
  ASSERT_EQ(column_node.kind(), Kind::ColumnDef);
  const auto& column = column_node.get<Kind::ColumnDef>();
  // A field or a conversion of 32 bits would leave 0 here, because the number is an exact multiple
  // of 2 to the power 32.
  EXPECT_EQ(column.inline_length, 1099511627776u);
  // Guards the dereferences that follow; an empty optional must not be read.
  ASSERT_TRUE(column.auto_random.has_value());
  // Cut to 32 bits, 5000000000 would arrive as 705032704.
  EXPECT_EQ(column.auto_random->shard_bits, 5000000000u);
  // The array held one element, so the two positions after it take their defaults: an empty
  // optional here and false for the flag below.
  EXPECT_FALSE(column.auto_random->range_bits.has_value());
  EXPECT_FALSE(column.auto_random->executable_comment);
  // The field has a trailing underscore because unsigned is a C++ keyword.
  EXPECT_FALSE(column.unsigned_);
  EXPECT_TRUE(column.constraint_order.empty());
  // The first text has no compress key, so the optional stays empty. It is the counterpart of the
  // second text, which gives the key with an empty list.
  EXPECT_FALSE(column.compress.has_value());
  const Expression compressed_node = read_ok(COLUMN(R"(,"compress":[])"));
  ASSERT_EQ(compressed_node.kind(), Kind::ColumnDef);
  const auto& compressed = compressed_node.get<Kind::ColumnDef>();
  // Present but empty is a state of its own. A reader that folded the empty list into an absent
  // one would pass the rest of this test and fail here.
  ASSERT_TRUE(compressed.compress.has_value());
  EXPECT_TRUE(compressed.compress->empty());
}

// A primary key given its columns only: the lists it leaves out are empty
// and its modifiers all at their defaults.
TEST(NestedValues, TableConstraintDefaults) {
  // The text names only columns, with a single identifier, and leaves out every other key of the
  // constraint.
  const Expression table_node = read_ok(CREATE_TABLE(R"({"PrimaryKey":{"columns":[)" IDENT "]}}"));
  ASSERT_EQ(table_node.kind(), Kind::CreateTable);
  const auto& table = table_node.get<Kind::CreateTable>();
  // Fatal because the next statement takes element 0.
  ASSERT_EQ(table.constraints.size(), 1u);
  // Gives a pointer into the record, or null when the constraint is another variant. It is valid
  // only while table_node lives, which is why the node is held in a named variable and not used as
  // a temporary.
  const auto* pk = table.constraints[0].get_if<ast::TableConstraint::PrimaryKey>();
  ASSERT_NE(pk, nullptr);
  EXPECT_EQ(pk->columns.size(), 1u);
  EXPECT_TRUE(pk->timeseries_columns.empty());
  EXPECT_TRUE(pk->include_columns.empty());
  // Compares against a freshly made record, so the check covers all that its equality compares and
  // stays right when a default is changed in the declaration.
  EXPECT_TRUE(pk->modifiers == ast::ConstraintModifiers{});
  EXPECT_FALSE(pk->has_constraint_keyword);
  // Gives the two referential actions side by side, one as null and one by name, to show that null
  // is accepted and kept apart from a real action.
  const Expression fk_node = read_ok(CREATE_TABLE(
      R"({"ForeignKey":{"name":null,"columns":[],"references":null,"on_delete":null,"on_update":"Cascade"}})"));
  ASSERT_EQ(fk_node.kind(), Kind::CreateTable);
  const auto& fk = fk_node.get<Kind::CreateTable>();
  // The number of constraints is not asserted here, so at is used: on an empty list it throws and
  // fails the test, where plain indexing would be undefined.
  const auto* key = fk.constraints.at(0).get_if<ast::TableConstraint::ForeignKey>();
  ASSERT_NE(key, nullptr);
  EXPECT_FALSE(key->on_delete.has_value());
  // Equal only if the optional holds a value and that value is Cascade, so no separate check for
  // its presence is needed.
  EXPECT_EQ(key->on_update, ast::ReferentialAction::Cascade);
}

// {"Update": null} is an UPDATE event without a column list; "None" of a
// sequence bound and of a routine's security is a variant, not a null.
TEST(NestedValues, NullAndNoneAreDifferentValues) {
  // The three events are Update with null, Update with a list of one column, and Insert as a bare
  // string, which is the form for a variant without content.
  const Expression trigger_node = read_ok(
      R"({"create_trigger":{"name":)" IDENT R"(,"table":)" TABLE_REF
      R"(,"timing":"Before","events":[{"Update":null},{"Update":[)" IDENT
      R"(]},"Insert"],"when":null,"body":{"Block":"x"},"or_replace":false,"constraint":false,"deferrable":null,)"
      R"("initially_deferred":null,"referencing":null}})");
  ASSERT_EQ(trigger_node.kind(), Kind::CreateTrigger);
  const auto& trigger = trigger_node.get<Kind::CreateTrigger>();
  // Fatal, because the three elements are indexed below.
  ASSERT_EQ(trigger.events.size(), 3u);
  const auto* bare = trigger.events[0].get_if<ast::TriggerEvent::Update>();
  ASSERT_NE(bare, nullptr);
  // The null became an absent list and the event itself is still there. Treating null as no event
  // at all would have changed the count checked above.
  EXPECT_FALSE(bare->_0.has_value());
  const auto* of = trigger.events[1].get_if<ast::TriggerEvent::Update>();
  ASSERT_NE(of, nullptr);
  // Separates the second event from the first: the variant is the same, but this time a list was
  // given, and it must exist before its size is read.
  ASSERT_TRUE(of->_0.has_value());
  EXPECT_EQ(of->_0->size(), 1u);
  EXPECT_TRUE(trigger.events[2].is<ast::TriggerEvent::Insert>());
  // Calls the reader directly, as read_ok would fail the test on the error that is wanted here.
  // The event is the bare string "Update": a variant that carries content needs the object form,
  // even where that content may be null.
  auto alone = aj::deserialize_expression(
      json(R"({"create_trigger":{"name":)" IDENT R"(,"table":)" TABLE_REF
           R"(,"timing":"Before","events":["Update"],"when":null,"body":{"Block":"x"},"or_replace":false,)"
           R"("constraint":false,"deferrable":null,"initially_deferred":null,"referencing":null}})"));
  // Fatal, since the message below exists only on a failure.
  ASSERT_FALSE(alone.ok());
  EXPECT_EQ(alone.error().message, "invalid type: unit variant, expected newtype variant");

  // Puts both spellings into one sequence: minvalue is the string "None", which names a variant,
  // and maxvalue is null, which means that nothing was given.
  const Expression sequence_node = read_ok(R"({"alter_sequence":{"name":)" TABLE_REF
                                           R"(,"if_exists":false,"minvalue":"None","maxvalue":null}})");
  ASSERT_EQ(sequence_node.kind(), Kind::AlterSequence);
  const auto& sequence = sequence_node.get<Kind::AlterSequence>();
  // The optional must hold something, namely the variant None. An empty optional here would mean
  // the string had been read as null.
  ASSERT_TRUE(sequence.minvalue.has_value());
  EXPECT_TRUE(sequence.minvalue->is<ast::SequenceBound::None>());
  EXPECT_FALSE(sequence.maxvalue.has_value());

  // The same distinction for an enumeration without content: the string "None" has to come out as
  // a value of FunctionSecurity.
  const Expression function_node = read_ok(
      R"({"create_function":{"name":)" TABLE_REF
      R"(,"parameters":[],"or_replace":false,"if_not_exists":false,"temporary":false,"security":"None"}})");
  ASSERT_EQ(function_node.kind(), Kind::CreateFunction);
  const auto& function = function_node.get<Kind::CreateFunction>();
  // Holds only when the optional has a value, so a security read as null would fail here and not
  // pass as None.
  EXPECT_EQ(function.security, ast::FunctionSecurity::None);
  EXPECT_TRUE(function.has_parens);  // left out: the parentheses are written
  // The counterpart text differs from the one above only in its security, which is null, so a
  // difference between the results can come from nothing else.
  const Expression no_security_node = read_ok(
      R"({"create_function":{"name":)" TABLE_REF
      R"(,"parameters":[],"or_replace":false,"if_not_exists":false,"temporary":false,"security":null}})");
  ASSERT_EQ(no_security_node.kind(), Kind::CreateFunction);
  const auto& no_security = no_security_node.get<Kind::CreateFunction>();
  EXPECT_FALSE(no_security.security.has_value());
}

// Two records with the same keys read by their own absence rules.
TEST(NestedValues, SameKeysOwnRules) {
  // Only the subject is given. The table has the same text for group_concat, which is refused for
  // the missing distinct, so the defaults checked here belong to string_agg and not to its keys in
  // general.
  const Expression agg_node = read_ok(R"({"string_agg":{"this":)" NODE "}}");
  ASSERT_EQ(agg_node.kind(), Kind::StringAgg);
  const auto& agg = agg_node.get<Kind::StringAgg>();
  EXPECT_FALSE(agg.distinct);
  // Checks that the ordering is absent as a whole and not present as an empty list.
  EXPECT_FALSE(agg.order_by.has_value());
  // Uses the array form with one element, so the second position is left out and not given as
  // null; the table covers the null in the object form.
  const Expression parse_node = read_ok(R"({"parse_j_s_o_n":[)" NODE "]}");
  ASSERT_EQ(parse_node.kind(), Kind::ParseJSON);
  const auto& parse = parse_node.get<Kind::ParseJSON>();
  // The expression may be missing here, whereas the row dpipe_expression_null shows another record
  // with the keys this and expression that refuses a null.
  EXPECT_FALSE(parse.expression.has_value());
  // Leaves out both security_sql_style and secure, two flags whose defaults are opposite.
  const Expression view_node = read_ok(
      R"({"create_view":{"name":)" TABLE_REF
      R"(,"columns":[],"query":{"null":null},"or_replace":false,"if_not_exists":false,"materialized":false,)"
      R"("temporary":false}})");
  ASSERT_EQ(view_node.kind(), Kind::CreateView);
  const auto& view = view_node.get<Kind::CreateView>();
  // This flag is true when absent. A reader that filled missing flags with false would pass the
  // line below and fail on this one.
  EXPECT_TRUE(view.security_sql_style);
  EXPECT_FALSE(view.secure);
}

#undef NODE
#undef IDENT
#undef TABLE_REF
#undef BOOL_TYPE
#undef NULLS5
#undef COLUMN
#undef CREATE_TABLE
#undef JOIN
#undef ALTER
#undef SELECT
#undef INSERT
#undef FUNCTION
#undef TRIGGER
#undef CREATE_INDEX
#undef TYPE
#undef HINT
#undef JSON_OPTIONS
#undef REGEX_OPTIONS
#undef KEEP

}  // namespace
