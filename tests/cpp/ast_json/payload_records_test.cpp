// Reading node payload records from their plain data: which keys and array
// positions may be left out and what they read as, the fields whose names
// look like flags or numbers but hold expressions, 64-bit widths, the names
// messages give records shared by many kinds, and the three states of the
// OWNED BY of ALTER SEQUENCE.
#include <gtest/gtest.h>

#include <string>

#include "ast_json/reader.h"
#include "ast_json/writer.h"
#include "dialects/mod.h"
#include "expressions/nodes.h"
#include "generator/core/generator.h"
#include "json_text.h"
#include "parser/parse.h"

namespace {

namespace tw = tarnwick;
namespace aj = tarnwick::ast_json;
namespace ast = tarnwick::ast;
using tw::Expression;
using tw::Kind;
using tw_test::json;

// Holds pointers to string literals, which live as long as the program, so copying a row into the
// test parameters is cheap and nothing has to be freed. The member order matters because the rows
// of kCases are brace-initialised by position.
struct ReadCase {
  // Becomes the last part of the test name, so it must be unique in the table and made of letters,
  // digits and underscores only. GoogleTest rejects duplicate or otherwise invalid parameter names
  // when it registers the tests.
  const char* name;
  // A whole node: normally an object whose single key names the node kind and whose value is the
  // payload, given either as an object by key or as an array by position. A bare string such as
  // "dot_product" is a kind without a payload, and the rows that use this form expect it to fail.
  const char* json;
  // When set, it is compared as a whole and not as a prefix, so backticks, number formatting and
  // the singular or plural of "element" all count.
  const char* message;  // nullptr: the value reads
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the same
// namespace as ReadCase. Without it a failing case would be described by the raw bytes of the
// struct, which are pointer values and tell the reader nothing.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Carries no state of its own; it ties the test body to the table. The same class name has to
// appear in TEST_P and in INSTANTIATE_TEST_SUITE_P, or the rows will not reach the body.
class PayloadReadCases : public ::testing::TestWithParam<ReadCase> {};

// Runs once per row, so one broken record does not hide the others. A row that is expected to read
// proves just that the data is accepted; what the fields then contain is checked by the
// PayloadValues tests further down.
TEST_P(PayloadReadCases, ReadOrFailWithTheTemplateMessage) {
  auto r = aj::deserialize_expression(json(GetParam().json));
  if (GetParam().message == nullptr) {
    // The streamed message is evaluated only when the expectation fails, so error() is not called
    // on a result that holds a value.
    EXPECT_TRUE(r.ok()) << r.error().message;
    // Ends the case here, because everything below assumes that reading has failed.
    return;
  }
  // Fatal on purpose: the next two lines call error(), which has a meaning only for a failed
  // result.
  ASSERT_FALSE(r.ok());
  // All failing rows share this kind, whether the cause is a wrong type, a wrong length, a missing
  // field or an unknown variant. That is why the table has no column for it.
  EXPECT_EQ(r.error().kind, tw::ErrorKind::InvalidInput);
  // Reading stops at the first problem, so a row with two bad values also pins the order in which
  // they are visited. Object keys are visited in byte order, not in the order written:
  // {"this":1,"expression":2} complains about 2, because "expression" sorts before "this". Array
  // elements are visited by position, so [5,Y,X] complains about the 5 and not about the surplus
  // third element.
  EXPECT_EQ(r.error().message, GetParam().message);
}

// A complete operand node to paste between string literals. The rows close their raw string, name
// the macro and open the next literal, and the compiler joins the pieces: R"({"kill":[)" X "]}"
// becomes {"kill":[{"null":null}]}. This null is the tag of a node and differs from a bare null,
// which stands for an absent value.
#define X R"({"null":null})"
// A second operand of another kind than X, so that a test can tell which of two values ended up in
// which field.
#define Y R"({"star":{}})"
// An identifier record without a kind tag around it, for places where the payload expects an
// identifier itself and not an expression. It fills the name inside TABLE_REF and the second
// position of view_parameter.
#define IDENT R"({"name":"a","quoted":false})"
// Expands to {"name":{"name":"a","quoted":false}}: the outer name is the field of the table
// record, the inner one the text of the identifier. The remaining fields of the record are left
// out and take their defaults. Like IDENT it has no kind tag, so it fits a table field but is not
// a node on its own.
#define TABLE_REF R"({"name":)" IDENT "}"
#define BOOL_TYPE R"({"data_type":"boolean"})"
// Four neighbouring flags for the positional form of create_function. It brings no leading or
// trailing comma, so the row around it must write both.
#define F4 "false,false,false,false"

// The number in "invalid length" has two meanings. With "fewer elements" it is the length of the
// array given: three for [X,Y,5]. With "struct ... with N elements" it is the zero-based position
// of the first required element that is missing, after skipping defaulted ones: an empty list_agg
// reports 1 because position 0 has a default, and truncate with three elements reports 4 because
// position 3 has one. Null is not the same as left out: a constraint without its list reads, but
// "expressions":null fails. Unknown object keys are ignored, as select_misspelt_key shows.
const ReadCase kCases[] = {
    // Two required expressions; surplus and wrong elements.
    {"dot_product_object", R"({"dot_product":{"this":)" X R"(,"expression":)" Y "}}", nullptr},
    {"dot_product_one", R"({"dot_product":[)" X "]}",
     "invalid length 1, expected struct DotProduct with 2 elements"},
    {"dot_product_surplus", R"({"dot_product":[)" X "," Y ",5]}",
     "invalid length 3, expected fewer elements in array"},
    {"dot_product_bad_first", R"({"dot_product":[5,)" Y "," X "]}",
     "invalid type: integer `5`, expected string or map"},
    {"dot_product_keys_in_byte_order", R"({"dot_product":{"this":1,"expression":2}})",
     "invalid type: integer `2`, expected string or map"},
    {"dot_product_case_sensitive", R"({"dot_product":{"This":)" X R"(,"expression":)" Y "}}",
     "missing field `this`"},
    {"dot_product_bare", R"("dot_product")", "invalid type: unit variant, expected newtype variant"},
    {"dot_product_null", R"({"dot_product":null})", "invalid type: null, expected struct DotProduct"},
    {"constraint_list_left_out", R"({"constraint":[)" X "]}", nullptr},
    {"constraint_list_null", R"({"constraint":{"this":)" X R"(,"expressions":null}})",
     "invalid type: null, expected a sequence"},
    // One-list records whose list may be left out, and those that need it.
    {"decode_case_empty_array", R"({"decode_case":[]})", nullptr},
    {"decode_case_empty_object", R"({"decode_case":{}})", nullptr},
    {"decode_case_surplus", R"({"decode_case":[[)" X "],1]}",
     "invalid length 2, expected fewer elements in array"},
    {"grouping_id_empty", R"({"grouping_id":{}})", nullptr},
    {"properties_empty", R"({"properties":[]})", nullptr},
    {"whens_empty", R"({"whens":{}})", nullptr},
    {"whens_null_element", R"({"whens":[null]})", "invalid type: null, expected a sequence"},
    {"enviroment_property_empty", R"({"enviroment_property":{}})", nullptr},
    {"enviroment_property_number", R"({"enviroment_property":5})",
     "invalid type: integer `5`, expected struct EnviromentProperty"},
    {"enviroment_property_null_list", R"({"enviroment_property":{"expressions":null}})",
     "invalid type: null, expected a sequence"},
    {"distribute_by_needs_list", R"({"distribute_by":{}})", "missing field `expressions`"},
    {"distribute_by_empty_array", R"({"distribute_by":[]})",
     "invalid length 0, expected struct DistributeBy with 1 element"},
    {"from_needs_list", R"({"from":{}})", "missing field `expressions`"},
    {"paren_comments_left_out", R"({"paren":{"this":)" X "}}", nullptr},
    {"paren_comments_null", R"({"paren":{"this":)" X R"(,"trailing_comments":null}})",
     "invalid type: null, expected a sequence"},
    {"annotated_needs_comments", R"({"annotated":[)" X "]}",
     "invalid length 1, expected struct Annotated with 2 elements"},
    // Single optional fields with defaults.
    {"pseudo_type_empty", R"({"pseudo_type":[]})",
     "invalid length 0, expected struct PseudoType with 1 element"},
    {"current_user_null_element", R"({"current_user":[null]})", nullptr},
    {"current_user_surplus", R"({"current_user":[)" X "," Y "]}",
     "invalid length 2, expected fewer elements in array"},
    {"query_option_one", R"({"query_option":[)" X "]}", nullptr},
    {"attach_option_empty", R"({"attach_option":[]})",
     "invalid length 0, expected struct AttachOption with 2 elements"},
    {"array_slice_short", R"({"array_slice":[)" X "]}",
     "invalid length 1, expected struct ArraySlice with 3 elements"},
    {"array_slice_object", R"({"array_slice":{"this":)" X "}}", nullptr},
    {"st_distance_two", R"({"st_distance":[)" X "," Y "]}", nullptr},
    {"ntile_null", R"({"ntile":null})", "invalid type: null, expected struct Ntile"},
    {"ntile_empty", R"({"ntile":[]})", nullptr},
    {"ephemeral_empty_object", R"({"ephemeral_column_constraint":{}})", nullptr},
    {"ephemeral_empty_array", R"({"ephemeral_column_constraint":[]})", nullptr},
    {"ephemeral_null_element", R"({"ephemeral_column_constraint":[null]})", nullptr},
    {"ephemeral_two", R"({"ephemeral_column_constraint":[)" X "," Y "]}",
     "invalid length 2, expected fewer elements in array"},
    {"sql_security_property_empty", R"({"sql_security_property":[]})",
     "invalid length 0, expected struct SqlSecurityProperty with 1 element"},
    {"add_partition_one", R"({"add_partition":[)" X "]}", nullptr},
    {"add_partition_null_flag", R"({"add_partition":[)" X ",null]}",
     "invalid type: null, expected a boolean"},
    {"alter_session_surplus", R"({"alter_session":[[],null,5]})",
     "invalid length 3, expected fewer elements in array"},
    {"transaction_empty", R"({"transaction":[]})", nullptr},
    // Widths: 64-bit signed numbers.
    {"sha2_digest_negative", R"({"s_h_a2_digest":{"this":)" X R"(,"length":-1}})", nullptr},
    {"sha2_digest_too_large", R"({"s_h_a2_digest":{"this":)" X R"(,"length":9223372036854775808}})",
     "invalid value: integer `9223372036854775808`, expected i64"},
    {"sha2_digest_float", R"({"s_h_a2_digest":{"this":)" X R"(,"length":2.5}})",
     "invalid type: floating point `2.5`, expected i64"},
    {"unix_to_time_scale_largest", R"({"unix_to_time":{"this":)" X R"(,"scale":9223372036854775807}})",
     nullptr},
    {"unix_to_time_scale_bool", R"({"unix_to_time":{"this":)" X R"(,"scale":true}})",
     "invalid type: boolean `true`, expected i64"},
    {"time_from_parts_precision_float", R"({"time_from_parts":{"precision":6.0}})",
     "invalid type: floating point `6.0`, expected i64"},
    {"data_blocksize_size_too_large", R"({"data_blocksize_property":{"size":9223372036854775808}})",
     "invalid value: integer `9223372036854775808`, expected i64"},
    // Enumerations.
    {"date_add_lower_case_unit", R"({"date_add":{"this":)" X R"(,"interval":)" Y R"(,"unit":"day"}})",
     "unknown variant `day`, expected one of `Year`, `Quarter`, `Month`, `Week`, `Day`, `Hour`, `Minute`, "
     "`Second`, `Millisecond`, `Microsecond`, `Nanosecond`"},
    {"date_add_short", R"({"date_add":[)" X "," Y "]}",
     "invalid length 2, expected struct DateAddFunc with 3 elements"},
    {"date_sub_array", R"({"date_sub":[)" X "," Y R"(,"Day"]})", nullptr},
    // Fields that look like flags, numbers or format strings hold expressions.
    {"generate_series_flag", R"({"generate_series":{"is_end_exclusive":true}})",
     "invalid type: boolean `true`, expected string or map"},
    {"generate_series_four_nulls", R"({"generate_series":[null,null,null,null]})", nullptr},
    {"generate_series_five", R"({"generate_series":[null,null,null,null,null]})",
     "invalid length 5, expected fewer elements in array"},
    {"base64_encode_line_length_number", R"({"base64_encode":{"this":)" X R"(,"max_line_length":76}})",
     "invalid type: integer `76`, expected string or map"},
    {"base64_encode_one", R"({"base64_encode":[)" X "]}", nullptr},
    {"json_format_is_json_flag", R"({"j_s_o_n_format":{"is_json":true}})",
     "invalid type: boolean `true`, expected string or map"},
    {"byte_string_is_bytes_flag", R"({"byte_string":{"this":)" X R"(,"is_bytes":true}})",
     "invalid type: boolean `true`, expected string or map"},
    {"identity_cycle_flag", R"({"generated_as_identity_column_constraint":{"cycle":true}})",
     "invalid type: boolean `true`, expected string or map"},
    {"pad_is_left_flag", R"({"pad":{"this":)" X R"(,"expression":)" Y R"(,"is_left":true}})",
     "invalid type: boolean `true`, expected string or map"},
    {"uuid_is_string_flag", R"({"uuid":{"is_string":true}})",
     "invalid type: boolean `true`, expected string or map"},
    {"parse_time_format_before_this", R"({"parse_time":{"format":5}})",
     "invalid type: integer `5`, expected a string"},
    // The key "null" of StringToArray is an ordinary key.
    {"string_to_array_null_key", R"({"string_to_array":{"this":)" X R"(,"null":)" Y "}}", nullptr},
    {"string_to_array_null_key_bad", R"({"string_to_array":{"this":)" X R"(,"null":1}})",
     "invalid type: integer `1`, expected string or map"},
    {"string_to_array_one", R"({"string_to_array":[)" X "]}", nullptr},
    // A defaulted first field moves the position a short array reports.
    {"list_agg_empty", R"({"list_agg":[]})", "invalid length 1, expected struct ListAggFunc with 9 elements"},
    {"list_agg_four", R"({"list_agg":[null,)" X ",null,null]}",
     "invalid length 5, expected struct ListAggFunc with 9 elements"},
    {"list_agg_without_distinct", R"({"list_agg":{"this":)" X "}}", "missing field `distinct`"},
    {"view_parameter_empty", R"({"view_parameter":[]})",
     "invalid length 1, expected struct ViewParameter with 3 elements"},
    {"view_parameter_no_dialect", R"({"view_parameter":[null,)" IDENT "," X "]}", nullptr},
    {"set_operation_empty", R"({"set_operation":[]})",
     "invalid length 1, expected struct SetOperation with 8 elements"},
    {"set_operation_three", R"({"set_operation":[null,)" X "," Y "]}", nullptr},
    // The options record comes first in regular-expression records.
    {"regexp_extract_options_first", R"({"regexp_extract":[)" X "," Y "," X "]}",
     "missing field `source_name`"},
    // Routines: the parentheses default to written.
    {"create_function_five", R"({"create_function":[)" TABLE_REF ",[],null,null,false]}",
     "invalid length 6, expected struct CreateFunction with 28 elements"},
    {"create_function_twelve",
     R"({"create_function":[)" TABLE_REF ",[],null,null," F4 ",null,null,null,null]}", nullptr},
    {"create_function_parens_null",
     R"({"create_function":{"name":)" TABLE_REF
     R"(,"parameters":[],"or_replace":false,"if_not_exists":false,"temporary":false,"has_parens":null}})",
     "invalid type: null, expected a boolean"},
    {"create_procedure_four", R"({"create_procedure":[)" TABLE_REF ",[],null,false]}",
     "invalid length 5, expected struct CreateProcedure with 13 elements"},
    {"create_procedure_six", R"({"create_procedure":[)" TABLE_REF ",[],null,false,false,false]}",
     "invalid length 6, expected struct CreateProcedure with 13 elements"},
    {"create_procedure_eight", R"({"create_procedure":[)" TABLE_REF ",[],null,false,false,false,null,null]}",
     nullptr},
    // Shared records fail with their record's name.
    {"eq_one", R"({"eq":[)" X "]}", "invalid length 1, expected struct BinaryOp with 6 elements"},
    {"add_two", R"({"add":[)" X "," Y "]}", nullptr},
    {"or_string", R"({"or":"x"})", "invalid type: string \"x\", expected struct BinaryOp"},
    {"upper_null", R"({"upper":null})", "invalid type: null, expected struct UnaryFunc"},
    {"upper_empty", R"({"upper":[]})", "invalid length 0, expected struct UnaryFunc with 3 elements"},
    {"log_one", R"({"log":[)" X "]}", "invalid length 1, expected struct LogFunc with 2 elements"},
    {"log_object", R"({"log":{"this":)" X "}}", nullptr},
    {"power_one", R"({"power":[)" X "]}", "invalid length 1, expected struct BinaryFunc with 4 elements"},
    {"coalesce_empty_array", R"({"coalesce":[]})",
     "invalid length 0, expected struct VarArgFunc with 3 elements"},
    {"coalesce_empty_object", R"({"coalesce":{}})", "missing field `expressions`"},
    {"first_value_one", R"({"first_value":[)" X "]}", nullptr},
    {"rank_empty", R"({"rank":{}})", nullptr},
    // Function: three defaulted leading fields, then the name.
    {"function_empty", R"({"function":[]})", "invalid length 3, expected struct Function with 12 elements"},
    {"function_three", R"({"function":[[],null,null]})",
     "invalid length 3, expected struct Function with 12 elements"},
    {"function_six", R"({"function":[[],null,null,"f",[],false]})", nullptr},
    // Statements with defaulted positions among required ones.
    {"truncate_two", R"({"truncate":["Table",false]})",
     "invalid length 2, expected struct Truncate with 9 elements"},
    {"truncate_three", R"({"truncate":["Table",false,)" TABLE_REF "]}",
     "invalid length 4, expected struct Truncate with 9 elements"},
    {"truncate_five", R"({"truncate":["Table",false,)" TABLE_REF ",null,false]}", nullptr},
    {"truncate_unknown_target", R"({"truncate":{"target":"table","table":)" TABLE_REF R"(,"cascade":false}})",
     "unknown variant `table`, expected `Table` or `Database`"},
    {"show_one", R"({"show":["x"]})", "invalid length 3, expected struct Show with 15 elements"},
    {"show_nine", R"({"show":["x",false,false,null,null,null,null,null,null]})", nullptr},
    {"show_mutex_number", R"({"show":{"this":"x","mutex":0}})",
     "invalid type: integer `0`, expected a boolean"},
    {"call_without_asynchronous", R"({"call":{"name":[],"arguments":[],"hints":[]}})",
     "missing field `asynchronous`"},
    {"kill_one", R"({"kill":[)" X "]}", "invalid length 1, expected struct Kill with 2 elements"},
    {"index_empty", R"({"index":[]})", nullptr},
    {"sequence_properties_eight", R"({"sequence_properties":[null,null,null,null,null,null,[],null]})",
     "invalid length 8, expected fewer elements in array"},
    {"rename_column_one", R"({"rename_column":[)" X "]}", nullptr},
    {"declare_without_replace", R"({"declare":{"expressions":[]}})", nullptr},
    {"json_unique_null", R"({"j_s_o_n":{"unique":null}})", "invalid type: null, expected a boolean"},
    {"json_empty", R"({"j_s_o_n":[]})", nullptr},
    {"is_null_without_postfix_form", R"({"is_null":{"this":)" X R"(,"not":false}})", nullptr},
    {"rows_from_without_ordinality", R"({"rows_from":{"expressions":[]}})", nullptr},
    {"stream_one", R"({"stream":[)" X "]}", "invalid length 1, expected struct Stream with 3 elements"},
    {"stream_object", R"({"stream":{"this":)" X "}}", nullptr},
    {"xml_namespace_one", R"({"xml_namespace":[)" X "]}",
     "invalid length 1, expected struct XmlNamespace with 2 elements"},
    // Select: the tail of the record may be left off an array.
    {"select_29",
     R"({"select":[null,[],null,[],[],null,null,null,null,null,null,null,null,null,null,null,null,null,)"
     R"(false,null,null,null,null,null,null,null,null,null,null]})",
     nullptr},
    {"select_45",
     R"({"select":[null,[],null,[],[],null,null,null,null,null,null,null,null,null,null,null,null,null,)"
     R"(false,null,null,null,null,null,null,null,null,null,null,[],[],[],null,null,[],false,null,[],[],)"
     R"(null,[],false,null,null,null]})",
     "invalid length 45, expected fewer elements in array"},
    {"select_misspelt_key",
     R"({"select":{"expressions":[],"joins":[],"lateral_views":[],"distinct":false,"limt":5}})", nullptr},
    {"union_three", R"({"union":[)" X "," Y ",false]}",
     "invalid length 4, expected struct Union with 17 elements"},
    {"union_eight", R"({"union":[)" X "," Y ",false,false,null,null,null,null]}", nullptr},
    // Clauses, constraints and properties.
    {"foreign_key_empty", R"({"foreign_key":[]})", nullptr},
    {"into_clause_two", R"({"into_clause":[null,true]})", nullptr},
    {"into_clause_null_flag", R"({"into_clause":{"temporary":null}})",
     "invalid type: null, expected a boolean"},
    {"primary_key_surplus", R"({"primary_key":[null,[],[],null,null]})",
     "invalid length 5, expected fewer elements in array"},
    {"on_conflict_number", R"({"on_conflict":7})", "invalid type: integer `7`, expected struct OnConflict"},
    {"on_condition_bare", R"("on_condition")", "invalid type: unit variant, expected newtype variant"},
    {"table_alias_columns_null", R"({"table_alias":{"columns":null}})",
     "invalid type: null, expected a sequence"},
    {"json_exists_empty", R"({"j_s_o_n_exists":[]})",
     "invalid length 0, expected struct JSONExists with 5 elements"},
    {"xml_element_list_null", R"({"x_m_l_element":[)" X ",null]}", "invalid type: null, expected a sequence"},
    {"overlaps_empty_object", R"({"overlaps":{}})", nullptr},
    {"overlaps_empty_array", R"({"overlaps":[]})",
     "invalid length 0, expected struct OverlapsExpr with 6 elements"},
    {"limit_options_surplus", R"({"limit_options":[null,null,null,null]})",
     "invalid length 4, expected fewer elements in array"},
    {"grouping_sets_options_number", R"({"grouping_sets":{"options":5}})",
     "invalid type: integer `5`, expected struct GroupingOptions"},
    {"lock_property_empty", R"({"lock_property":[]})",
     "invalid length 0, expected struct LockProperty with 1 element"},
    {"merge_tree_ttl_empty", R"({"merge_tree_t_t_l":{}})", nullptr},
    {"map_func_flag_before_keys", R"({"map_func":{"keys":1,"curly_brace_syntax":"yes","values":[]}})",
     "invalid type: string \"yes\", expected a boolean"},
    {"localtimestamp_null", R"({"localtimestamp":null})",
     "invalid type: null, expected struct Localtimestamp"},
    {"unix_timestamp_empty", R"({"unix_timestamp":[]})",
     "invalid length 0, expected struct UnixTimestampFunc with 2 elements"},
    {"to_timestamp_one", R"({"to_timestamp":[)" X "]}",
     "invalid length 1, expected struct ToTimestampFunc with 2 elements"},
    {"convert_timezone_empty", R"({"convert_timezone":{}})", nullptr},
    {"sharing_property_null_element", R"({"sharing_property":[null]})", nullptr},
    {"inherits_property_one_list", R"({"inherits_property":[[]]})", nullptr},
    {"settings_property_empty", R"({"settings_property":{}})", nullptr},
    {"locking_property_one", R"({"locking_property":[)" X "]}",
     "invalid length 1, expected struct LockingProperty with 5 elements"},
    {"checksum_property_empty", R"({"checksum_property":[]})", nullptr},
    {"row_format_delimited_null_key", R"({"row_format_delimited_property":{"null":)" X "}}", nullptr},
    {"character_set_property_empty", R"({"character_set_property":[]})",
     "invalid length 0, expected struct CharacterSetProperty with 2 elements"},
    {"distributed_by_empty_array", R"({"distributed_by_property":[]})",
     "invalid length 1, expected struct DistributedByProperty with 4 elements"},
    {"distributed_by_empty_object", R"({"distributed_by_property":{}})", "missing field `kind`"},
    {"rand_empty_array", R"({"rand":[]})", "invalid length 0, expected struct Rand with 3 elements"},
    {"rand_null", R"({"rand":[null]})", nullptr},
    {"approx_percentile_two", R"({"approx_percentile":[)" X "," Y "]}",
     "invalid length 2, expected struct ApproxPercentileFunc with 4 elements"},
    {"set_empty", R"({"set":[]})", nullptr},
    {"set_surplus", R"({"set":[[],null,null,null]})", "invalid length 4, expected fewer elements in array"},
    // Functions and statements of the second half.
    {"aliases_one", R"({"aliases":[)" X "]}", nullptr},
    {"aliases_keys_in_byte_order", R"({"aliases":{"this":1,"expressions":2}})",
     "invalid type: integer `2`, expected a sequence"},
    {"date_bin_unit_number", R"({"date_bin":{"this":)" X R"(,"expression":)" Y R"(,"unit":5}})",
     "invalid type: integer `5`, expected a string"},
    {"declare_replace_null", R"({"declare":{"replace":null}})", "invalid type: null, expected a boolean"},
    {"between_without_not", R"({"between":{"this":)" X R"(,"low":)" X R"(,"high":)" Y "}}",
     "missing field `not`"},
    {"comment_four", R"({"comment":[)" X R"(,"TABLE",)" Y ",false]}",
     "invalid length 4, expected struct Comment with 5 elements"},
    {"lpad_two", R"({"lpad":[)" X "," Y "]}", "invalid length 2, expected struct PadFunc with 3 elements"},
    {"lpad_object", R"({"lpad":{"this":)" X R"(,"length":)" Y "}}", nullptr},
    {"left_comments_null", R"({"or":{"left":)" X R"(,"right":)" Y R"(,"left_comments":null}})",
     "invalid type: null, expected a sequence"},
    {"utc_time_null", R"({"utc_time":null})", "invalid type: null, expected struct UtcTime"},
    {"regr_sxx_one", R"({"regr_sxx":[)" X "]}", "invalid length 1, expected struct RegrSxx with 2 elements"},
    {"put_two", R"({"put":["a",false]})", "invalid length 2, expected struct PutStmt with 4 elements"},
    {"put_object", R"({"put":{"source":"a","target":)" X "}}", nullptr},
    {"qualify_true", R"({"qualify":true})", "invalid type: boolean `true`, expected struct Qualify"},
    {"interval_one", R"({"interval":[)" X "]}", "invalid length 1, expected struct Interval with 2 elements"},
    {"grouping_two_lists", R"({"grouping":[[],[]]})", "invalid length 2, expected fewer elements in array"},
    {"concat_ws_one", R"({"concat_ws":[)" X "]}",
     "invalid length 1, expected struct ConcatWs with 2 elements"},
    {"drop_view_two", R"({"drop_view":[)" TABLE_REF ",false]}",
     "invalid length 2, expected struct DropView with 3 elements"},
    // INSERT, UPDATE and DELETE: a query, FROM, WHERE or DELETE alias may be
    // left out of the object, but the array must reach its position.
    {"insert_without_query",
     R"({"insert":{"table":)" TABLE_REF R"(,"columns":[],"values":[],"overwrite":false,"partition":[]}})",
     nullptr},
    {"insert_three", R"({"insert":[)" TABLE_REF ",[],[]]}",
     "invalid length 3, expected struct Insert with 27 elements"},
    {"insert_five", R"({"insert":[)" TABLE_REF ",[],[],null,false]}",
     "invalid length 5, expected struct Insert with 27 elements"},
    {"insert_six", R"({"insert":[)" TABLE_REF ",[],[],null,false,[]]}", nullptr},
    {"update_table_and_set", R"({"update":{"table":)" TABLE_REF R"(,"set":[]}})", nullptr},
    {"update_two", R"({"update":[)" TABLE_REF ",null]}",
     "invalid length 4, expected struct Update with 18 elements"},
    {"update_five", R"({"update":[)" TABLE_REF ",null,[],[],[]]}",
     "invalid length 5, expected struct Update with 18 elements"},
    {"update_seven", R"({"update":[)" TABLE_REF ",null,[],[],[],null,[]]}",
     "invalid length 7, expected struct Update with 18 elements"},
    {"update_eight", R"({"update":[)" TABLE_REF ",null,[],[],[],null,[],null]}", nullptr},
    {"delete_table_and_using", R"({"delete":{"table":)" TABLE_REF R"(,"using":[]}})", nullptr},
    {"delete_one", R"({"delete":[)" TABLE_REF "]}",
     "invalid length 3, expected struct Delete with 21 elements"},
    {"delete_four", R"({"delete":[)" TABLE_REF ",null,null,null]}",
     "invalid length 5, expected struct Delete with 21 elements"},
    {"delete_six", R"({"delete":[)" TABLE_REF ",null,null,null,false,[]]}",
     "invalid length 6, expected struct Delete with 21 elements"},
    {"delete_seven", R"({"delete":[)" TABLE_REF ",null,null,null,false,[],null]}", nullptr},
};

// The lambda replaces the default numbering with the row's name, which gives
// Json/PayloadReadCases.ReadOrFailWithTheTemplateMessage/ntile_null and lets a single row be
// picked with a test filter. Rows can therefore be added or reordered without renaming the others.
INSTANTIATE_TEST_SUITE_P(Json, PayloadReadCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ------------------------------------------------------------- values

Expression read_ok(const char* text) {
  auto r = aj::deserialize_expression(json(text));
  // Non-fatal because the fatal ASSERT macros need a function returning void, and this one returns
  // a node. The text is printed along with the message, since the location reported is this helper
  // and not the test that called it.
  EXPECT_TRUE(r.ok()) << text << ": " << (r.ok() ? "" : r.error().message);
  // After a failure the caller still gets a valid node, of kind Null. A test that asserts the
  // expected kind next stops there instead of reading a payload that does not exist. On success
  // the tree is moved out of the local result.
  return r.ok() ? std::move(*r) : Expression::unit(Kind::Null);
}

// The defaults that are not the initial value of their field: true for the
// parentheses of routines and for the SQL SECURITY style of views, the
// Table target of TRUNCATE.
TEST(PayloadValues, DefaultsThatAreNotTheInitialValue) {
  // Twelve elements: the table, the parameter list, two nulls, four flags and four more nulls. The
  // array ends before has_parens, so the value checked below can only come from the default.
  const Expression function_node =
      read_ok(R"({"create_function":[)" TABLE_REF ",[],null,null," F4 ",null,null,null,null]}");
  // Fatal, because get<> for a kind is meaningful only on a node of that kind; the same guard
  // stands before the payload accesses below.
  ASSERT_EQ(function_node.kind(), Kind::CreateFunction);
  EXPECT_TRUE(function_node.get<Kind::CreateFunction>().has_parens);
  // The counterpart with the key written out. It shows that a given false wins over the default,
  // so the true above is not simply a fixed value.
  const Expression no_parens = read_ok(R"({"create_function":{"name":)" TABLE_REF
                                       R"(,"parameters":[],"or_replace":false,"if_not_exists":false,)"
                                       R"("temporary":false,"has_parens":false}})");
  ASSERT_EQ(no_parens.kind(), Kind::CreateFunction);
  EXPECT_FALSE(no_parens.get<Kind::CreateFunction>().has_parens);

  // Eight elements again stop short of has_parens: the table, the parameter list, a null, three
  // flags and two nulls. The procedure record has its own default, so the check on functions does
  // not cover it.
  const Expression procedure_node =
      read_ok(R"({"create_procedure":[)" TABLE_REF ",[],null,false,false,false,null,null]}");
  ASSERT_EQ(procedure_node.kind(), Kind::CreateProcedure);
  EXPECT_TRUE(procedure_node.get<Kind::CreateProcedure>().has_parens);

  // Written as an object that leaves out security_sql_style. The four flags that are given are all
  // false, so a true in that field cannot have been taken from one of them.
  const Expression view_node =
      read_ok(R"({"create_view":{"name":)" TABLE_REF R"(,"columns":[],"query":)" X
              R"(,"or_replace":false,"if_not_exists":false,"materialized":false,"temporary":false}})");
  ASSERT_EQ(view_node.kind(), Kind::CreateView);
  EXPECT_TRUE(view_node.get<Kind::CreateView>().security_sql_style);

  // The same expectations hold for both forms. The object names cascade; the array reaches it as
  // the fifth element, after the target, a flag, the table and a null. Cascade is true in both
  // texts, so a reader that skipped it or was off by one position would be noticed.
  for (const char* text : {R"({"truncate":{"table":)" TABLE_REF R"(,"cascade":true}})",
                           R"({"truncate":[)"
                           R"("Database",false,)" TABLE_REF ",null,true]}"}) {
    const Expression truncate_node = read_ok(text);
    ASSERT_EQ(truncate_node.kind(), Kind::Truncate);
    // Refers into truncate_node, which lives until the end of this round of the loop.
    const auto& truncate = truncate_node.get<Kind::Truncate>();
    EXPECT_TRUE(truncate.cascade);
    // Neither text mentions further tables or an identity option. A list that is left out reads as
    // empty, and an optional value that is left out reads as not set.
    EXPECT_TRUE(truncate.extra_tables.empty());
    EXPECT_FALSE(truncate.identity.has_value());
  }
  // The target key is missing here, unlike in the array above, which names Database. The temporary
  // node lives until the comparison is finished, so reading a field from it directly is fine, but
  // a reference to its payload must not be kept past this statement.
  EXPECT_EQ(
      read_ok(R"({"truncate":{"table":)" TABLE_REF R"(,"cascade":false}})").get<Kind::Truncate>().target,
      ast::TruncateTarget::Table);
}

// A key named "null" and fields that look like flags hold expressions.
TEST(PayloadValues, ExpressionFieldsWithFlagLikeKeys) {
  // X goes to "this" and Y to "null", so finding a Star in the null field shows that the key
  // reached its own field and was not taken for an absent value. The key "expression" is left out
  // and has to stay unset.
  const Expression split = read_ok(R"({"string_to_array":{"this":)" X R"(,"null":)" Y "}}");
  ASSERT_EQ(split.kind(), Kind::StringToArray);
  const auto& record = split.get<Kind::StringToArray>();
  // Fatal because the next line dereferences the optional.
  ASSERT_TRUE(record.null.has_value());
  EXPECT_TRUE(record.null->is(Kind::Star));
  EXPECT_FALSE(record.expression.has_value());

  // Sets a later field and none of the earlier ones, which the object form allows because it goes
  // by key. The operand is a Null node, so the field has a value even though that value is a null
  // expression; start was left out and has none.
  const Expression series = read_ok(R"({"generate_series":{"is_end_exclusive":)" X "}}");
  ASSERT_EQ(series.kind(), Kind::GenerateSeries);
  ASSERT_TRUE(series.get<Kind::GenerateSeries>().is_end_exclusive.has_value());
  EXPECT_FALSE(series.get<Kind::GenerateSeries>().start.has_value());

  // A format given as text is read as a node written without payload, and
  // no node kind is called so.
  auto format = aj::deserialize_expression(json(R"({"date_format":{"this":)" X R"(,"format":"%Y-%m-%d"}})"));
  // The failure must be certain before error() is used below.
  ASSERT_FALSE(format.ok());
  // Searching backwards from position 0 can match only at the very start, so this is a test for a
  // prefix. The list of known kinds that follows in the message is not compared, and adding a kind
  // does not break the test.
  EXPECT_EQ(format.error().message.rfind("unknown variant `%Y-%m-%d`, expected one of `", 0), 0u)
      << format.error().message;

  // The object form may leave the base out, while the array form with the same single operand
  // fails in the table above (log_one: length 1, expected 2). An optional field without a default
  // is thus required by position but not by key.
  const Expression log = read_ok(R"({"log":{"this":)" X "}}");
  ASSERT_EQ(log.kind(), Kind::Log);
  EXPECT_FALSE(log.get<Kind::Log>().base.has_value());
}

// ------------------------------------------- OWNED BY of ALTER SEQUENCE

// Left out when there is no OWNED BY, null for OWNED BY NONE, the table
// otherwise; each state reads back as itself and writes the same SQL.
TEST(AlterSequenceOwnedBy, ThreeStatesSurviveThePlainData) {
  struct Case {
    // Serves as the input of the parser and as the expected output of the generator, so it has to
    // be spelled exactly as the generator writes it, including case and spacing.
    const char* sql;
    // A piece of the dumped text and not a whole value. For a table it stops at the opening brace,
    // which is enough to tell a record from null; the content is checked by the comparison of the
    // trees. The pieces have no space after the colon and so rely on the compact form of dump().
    const char* owned_by_key;  // nullptr: the key is left out
  };
  for (const Case& c : {Case{"ALTER SEQUENCE s INCREMENT BY 2", nullptr},
                        Case{"ALTER SEQUENCE s OWNED BY NONE", R"("owned_by":null)"},
                        Case{"ALTER SEQUENCE s OWNED BY t.c", R"("owned_by":{)"}}) {
    // The three statements run through the same lines, so without this trace a failure would not
    // say which one it belongs to. A failing ASSERT leaves the whole test, and the statements
    // after it are then not tried.
    SCOPED_TRACE(c.sql);
    auto parsed = tw::parse_sql(c.sql, tw::DialectType::PostgreSQL);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    // Guards the access to the first element below and makes sure the text was not split into
    // several statements.
    ASSERT_EQ(parsed->size(), 1u);
    // A reference into parsed, which has to stay alive and unchanged until the comparison with the
    // tree that was read back.
    const Expression& tree = (*parsed)[0];
    ASSERT_EQ(tree.kind(), Kind::AlterSequence);

    auto plain = aj::serialize_expression(tree);
    ASSERT_TRUE(plain.ok());
    // Used for the key search and for failure messages. The way back below starts from the plain
    // data itself, not from this text.
    const std::string text = plain->dump();
    if (c.owned_by_key == nullptr) {
      // The quotes are part of the search, so the text has to contain the key itself to match.
      // Writing null here would not do: on the way back it would turn a statement without the
      // clause into OWNED BY NONE.
      EXPECT_EQ(text.find("\"owned_by\""), std::string::npos) << text;
    } else {
      EXPECT_NE(text.find(c.owned_by_key), std::string::npos) << text;
    }

    auto back = aj::deserialize_expression(*plain);
    ASSERT_TRUE(back.ok()) << back.error().message;
    // Compares the whole tree, so a loss in another field of the statement is noticed as well, for
    // example in the increment of the first case.
    EXPECT_TRUE(*back == tree) << text;
    const tw::Dialect postgres = tw::dialect_for_type(tw::DialectType::PostgreSQL);
    // Generates from the tree that was read back, not from the parsed one, so the SQL has passed
    // through the plain data. The dialect is the one used for parsing, since the text must come
    // out unchanged.
    auto sql = tw::generate_sql(postgres, *back);
    ASSERT_TRUE(sql.ok());
    EXPECT_EQ(*sql, c.sql);
  }
}

// Hand-written data: null is OWNED BY NONE, a missing key no OWNED BY.
TEST(AlterSequenceOwnedBy, HandWrittenStates) {
  const Expression none =
      read_ok(R"({"alter_sequence":{"name":)" TABLE_REF R"(,"if_exists":false,"owned_by":null}})");
  ASSERT_EQ(none.kind(), Kind::AlterSequence);
  // An optional inside an optional: the outer one says whether the clause is present, the inner
  // one whether it names a table. A null sets the outer one and leaves the inner one empty. Code
  // that checks only the outer level would take NONE for a table.
  const auto& owned_none = none.get<Kind::AlterSequence>().owned_by;
  // Fatal because the next line looks inside the outer optional.
  ASSERT_TRUE(owned_none.has_value());
  EXPECT_FALSE(owned_none->has_value());

  // The same record without the key. Now the outer optional itself is empty, which keeps this
  // state apart from the null above.
  const Expression absent = read_ok(R"({"alter_sequence":{"name":)" TABLE_REF R"(,"if_exists":false}})");
  ASSERT_EQ(absent.kind(), Kind::AlterSequence);
  EXPECT_FALSE(absent.get<Kind::AlterSequence>().owned_by.has_value());

  // The table record is placed directly under the key without a kind tag, and both levels are set.
  const Expression table =
      read_ok(R"({"alter_sequence":{"name":)" TABLE_REF R"(,"if_exists":false,"owned_by":)" TABLE_REF "}}");
  ASSERT_EQ(table.kind(), Kind::AlterSequence);
  const auto& owned_table = table.get<Kind::AlterSequence>().owned_by;
  ASSERT_TRUE(owned_table.has_value());
  EXPECT_TRUE(owned_table->has_value());

  // Calls the reader directly because read_ok would record the expected failure as a test failure.
  // A value that is neither null nor a table must be refused and not be read as one of the three
  // states.
  auto wrong = aj::deserialize_expression(
      json(R"({"alter_sequence":{"name":)" TABLE_REF R"(,"if_exists":false,"owned_by":5}})"));
  ASSERT_FALSE(wrong.ok());
  // The message names the inner record, TableRef, and neither the key nor the statement around it.
  EXPECT_EQ(wrong.error().message, "invalid type: integer `5`, expected struct TableRef");
}

}  // namespace
