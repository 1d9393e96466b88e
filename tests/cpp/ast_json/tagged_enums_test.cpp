// Reading tagged enums and the records that hang off them from their plain
// data: the internally tagged data types and options (tag anywhere among the
// keys, variant positions below a tag, unit variants that skip extra keys),
// the adjacently tagged literals and Vertica enums, the ALTER TABLE actions,
// the constraint modifiers, the small statements, and the 64-bit widths.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <variant>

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

// One row of kCases. The three pointers refer to string literals, which live for the whole
// program, so gtest can copy rows without owning any text; a row pointing into a temporary
// std::string would dangle by the time the test runs.
struct ReadCase {
  // Becomes the last part of the gtest name, so it must be unique within the table and hold just
  // ASCII letters, digits and underscores. gtest aborts at registration on a duplicate, or on a
  // name with a dash or a space.
  const char* name;
  // A whole expression, not just the fragment under test; the macros below supply the surrounding
  // levels. json() turns it into a value before the reader runs, so it has to be well-formed JSON
  // even where the reader is expected to refuse it.
  const char* json;
  // The complete error text, compared for equality, so wording, backquotes and number format all
  // count: a length of 7.0 must be reported as 7.0 and not as 7.
  const char* message;  // nullptr: the value reads
};

// gtest finds this overload by argument-dependent lookup, so it must stay in the same namespace as
// ReadCase. Without it a failure would print the struct as raw bytes, that is, pointer values
// which say nothing and change between runs.
void PrintTo(const ReadCase& c, std::ostream* os) { *os << c.name; }

// Holds no state of its own; the rows arrive through GetParam(), and each one runs as a separate
// test, so one failing row does not hide the others.
class TaggedReadCases : public ::testing::TestWithParam<ReadCase> {};

// Runs one row: build the value, read it, then branch on whether the row carries a message. A row
// with a message must fail with that exact text, so a reader that becomes more lenient breaks the
// test just as one that becomes stricter does.
TEST_P(TaggedReadCases, ReadOrFailWithTheTemplateMessage) {
  auto r = aj::deserialize_expression(json(GetParam().json));
  // The null check comes before the comparison further down, because comparing a std::string with
  // a null const char* is undefined behaviour. The early return keeps success rows away from
  // r.error().
  if (GetParam().message == nullptr) {
    // The streamed operand is evaluated only when the expectation fails, so error() is not called
    // on a result that holds a value.
    EXPECT_TRUE(r.ok()) << r.error().message;
    return;
  }
  // ASSERT rather than EXPECT: the next two lines call error(), which has something to report only
  // when the read failed.
  ASSERT_FALSE(r.ok());
  // Every failure in the table is expected to carry this one kind, whether the cause is a wrong
  // type, a missing field, a bad length or a number out of range. Only the message tells the
  // causes apart.
  EXPECT_EQ(r.error().kind, tw::ErrorKind::InvalidInput);
  EXPECT_EQ(r.error().message, GetParam().message);
}

// A complete expression of the smallest form, for slots that need some expression whose content
// does not matter to the case. These macros expand to string literals, and the compiler joins
// adjacent literals, so they can be dropped between raw string pieces.
#define X R"({"null":null})"
// An identifier in object form. Many cases place it so that the required name is present and the
// error under test comes from a later field.
#define IDENT R"({"name":"a","quoted":false})"
// Joins to {"name":{"name":"a","quoted":false}}: the outer name is the table reference's field and
// the inner one belongs to the identifier.
#define TABLE_REF R"({"name":)" IDENT "}"
// A bare data type, not an expression: it carries the tag but not the outer data_type key that DT
// adds. It fits wherever a type is nested, such as element_type, a struct field's data_type or the
// target of a cast.
#define INT_TYPE R"({"data_type":"int"})"
// A data type whose struct field options are read below the tag, on the
// buffered route: BUFFERED_BEGIN <expression> BUFFERED_END.
#define BUFFERED_BEGIN                                                                               \
  R"({"data_type":{"data_type":"struct","nested":false,"fields":[{"name":"f","data_type":)" INT_TYPE \
  R"(,"options":[)"
// Closes, in order, the options list, the field object, the fields list, the struct type and the
// outer expression. The text between the two macros must be one or more complete expressions,
// since it lands inside the options list.
#define BUFFERED_END "]}]}}"
// The outer data_type key selects the kind of expression and the one inside body is the type's own
// tag, so DT("[]") becomes {"data_type":[]} and fails for want of the inner tag. Nothing tagged
// lies above body, so its tag must be a name here; the position 3 is refused.
#define DT(body) R"({"data_type":)" body "}"
// The action is the single element of the actions list. It is externally tagged,
// {"DropColumn":{...}}, and its fields come as an object on this route: ChangeColumn given as an
// array is refused with "expected struct variant", yet the same form is accepted between the
// BUFFERED macros and fails there only on its length.
#define ALTER(action) R"({"alter_table":{"name":)" TABLE_REF R"(,"actions":[)" action "]}}"
// Places kind four levels down, inside an ALTER TABLE action. The kind is internally tagged by
// "type", so both {"type":"ttl_enable",...} and the array form ["ttl",...] can be passed. In the
// array the tag comes first and the fields follow by position.
#define TIDB(kind) ALTER(R"({"SetTiDBTableOption":{"option":{"executable_comment":false,"kind":)" kind "}}}")
// Takes both tagged parts of the statement. Each case varies one and passes BY_MODE or TABLE_SCOPE
// for the other, so an error can come from only one place.
#define SPLIT(scope, mode) \
  R"({"split_table":{"table":)" TABLE_REF R"(,"partition_scope":)" scope R"(,"mode":)" mode "}}"
// The neutral mode for scope cases. An empty points list reads; when there are points, each must
// itself be a list, so [[]] reads and [1] is refused as an integer where a sequence is expected.
#define BY_MODE R"({"type":"by","points":[]})"
// The neutral scope for mode cases: a unit variant, which needs nothing besides its tag.
#define TABLE_SCOPE R"({"type":"table"})"
// Hangs the modifiers on a CHECK constraint, with name and expression already valid. The cases
// pass them as a positional array: with five elements the remaining twelve of the seventeen may be
// left out, while four elements stop short of one that is required.
#define MODIFIERS(m) \
  ALTER(R"({"AddConstraint":{"Check":{"name":null,"expression":)" X R"(,"modifiers":)" m "}}}")
// A select whose only content is a row-pattern clause, with the pattern as its last field. The
// other lists are empty but present, since definitions, for one, is required; the case that omits
// it has to spell the whole statement out instead of using this macro.
#define SELECT_MATCHING(pattern)                                                                             \
  R"({"select":{"expressions":[],"joins":[],"lateral_views":[],"distinct":false,"vertica":{"match_clause":)" \
  R"({"partition_by":[],"order_by":[],"definitions":[],"name":)" IDENT R"(,"pattern":)" pattern "}}}}"
// The simplest complete pattern: the tag in "kind" and the content in "value", side by side. It
// serves as a pattern by itself and as the inner pattern of the repeat cases.
#define EVENT R"({"kind":"event","value":)" IDENT "}"
// Puts the physical description below the Vertica tag, which means it is read from buffered data.
// The K-safety tag there may be a name or an object with one key and an empty value, so "level"
// and {"level":{}} both read, while {"level":1}, two keys or the number 3 are refused.
#define PHYSICAL(p) R"({"vertica":{"kind":"flex_table","this":)" X R"(,"physical":)" p "}}"
// Two tags deep: the Oracle type lies below the data_type tag, so its own tag may be a position.
// The number 0 selects number, the first of fourteen, and 14 is the first position out of range.
// The array ["number",10,2] gives the same variant its two fields by order.
#define ORACLE(t) DT(R"({"data_type":"oracle","oracle_type":)" t "}")
// Literals are adjacently tagged by literal_type and value, in either order. The value is text
// even for numbers, so "1.5" reads and 1.5 does not; triple_quoted_string instead takes a pair
// whose second part must be exactly one character.
#define LITERAL(l) R"({"literal":)" l "}"

// How to read the lengths: an internally tagged array does not count its tag, so ["small_int",1,2]
// has length 2, while an adjacently tagged one does, so ["string"] has length 1. A short array
// reports the position of the first missing element that is required, which can lie beyond its
// end: three elements for Grant report 4, because position 3 may be omitted. Unknown object keys
// are skipped, but surplus array elements are errors. Where several fields are missing, the first
// in declaration order is reported, as drop_schema_reports_first shows.
const ReadCase kCases[] = {
    // The tag anywhere among the keys; unknown keys skipped.
    {"tag_between_keys", DT(R"({"collation":1,"data_type":"var_char","length":10})"), nullptr},
    {"struct_variant_surplus", DT(R"(["small_int",1,2])"),
     "invalid length 2, expected 1 element in sequence"},
    {"struct_variant_short", DT(R"(["small_int"])"),
     "invalid length 0, expected struct variant DataType::SmallInt with 1 element"},
    {"timestamp_without_timezone", DT(R"({"data_type":"timestamp","precision":3})"),
     "missing field `timezone`"},
    {"data_type_bare_string", DT(R"("int")"),
     "invalid type: string \"int\", expected internally tagged enum DataType"},
    {"data_type_no_tag", DT(R"({"length":1})"), "missing field `data_type`"},
    {"data_type_empty_array", DT("[]"), "missing field `data_type`"},
    {"data_type_position_on_json_route", DT(R"({"data_type":3})"),
     "invalid type: integer `3`, expected variant identifier"},
    {"unit_variant_skips_extra_keys", DT(R"({"data_type":"boolean","length":5})"), nullptr},
    {"unit_variant_array_must_end", DT(R"(["boolean",1])"),
     "invalid length 1, expected 0 elements in sequence"},
    {"u32_largest", DT(R"({"data_type":"small_int","length":4294967295})"), nullptr},
    {"u32_too_large", DT(R"({"data_type":"small_int","length":4294967296})"),
     "invalid value: integer `4294967296`, expected u32"},
    {"u32_negative", DT(R"({"data_type":"small_int","length":-1})"),
     "invalid value: integer `-1`, expected u32"},
    {"u32_float", DT(R"({"data_type":"small_int","length":7.0})"),
     "invalid type: floating point `7.0`, expected u32"},
    // Oracle: the scale is signed 32-bit.
    {"oracle_negative_scale",
     DT(R"({"data_type":"oracle","oracle_type":{"oracle_data_type":"number","precision":38,"scale":-84}})"),
     nullptr},
    {"oracle_scale_too_large",
     DT(R"({"data_type":"oracle","oracle_type":{"oracle_data_type":"number","precision":38,"scale":2147483648}})"),
     "invalid value: integer `2147483648`, expected i32"},
    {"oracle_position_out_of_range", DT(R"({"data_type":"oracle","oracle_type":{"oracle_data_type":14}})"),
     "invalid value: integer `14`, expected variant index 0 <= i < 14"},
    // Interval units.
    {"interval_unit_expr_without_node", R"({"interval":{"this":null,"unit":{"type":"expr"}}})",
     "invalid value: map, expected map with a single key"},
    {"interval_unit_expr", R"({"interval":{"this":null,"unit":{"type":"expr","column":{"name":)" IDENT "}}}}",
     nullptr},
    // Vertica: the tag is a name on the JSON route, a position below a tag.
    {"vertica_position_on_json_route", R"({"vertica":{"kind":5}})",
     "invalid type: integer `5`, expected variant identifier"},
    {"vertica_position_below_a_tag",
     R"({"vertica":{"kind":"safe_cast","to":)" INT_TYPE R"(,"this":{"vertica":{"kind":5}}}})",
     "missing field `left`"},
    {"vertica_ksafe_default_with_value",
     R"({"vertica":{"kind":"flex_table","this":)" X
     R"(,"physical":{"order_by":[],"segmentation":null,"ksafe":{"kind":"default","value":0}}}})",
     "invalid type: integer `0`, expected unit variant VerticaKsafe::Default"},
    // ALTER TABLE actions and constraint modifiers.
    {"modifiers_four", MODIFIERS("[null,null,null,false]"),
     "invalid length 4, expected struct ConstraintModifiers with 17 elements"},
    {"modifiers_five", MODIFIERS("[null,null,null,false,false]"), nullptr},
    {"change_column_two_buffered",
     BUFFERED_BEGIN ALTER(R"({"ChangeColumn":[)" IDENT "," IDENT "]}") BUFFERED_END,
     "invalid length 3, expected struct variant AlterTableAction::ChangeColumn with 5 elements"},
    {"change_column_array_on_json_route", ALTER(R"({"ChangeColumn":[)" IDENT "," IDENT ",null,null]})"),
     "invalid type: sequence, expected struct variant"},
    // TiDB options: 64-bit unsigned widths.
    {"tidb_bits_largest", TIDB(R"({"type":"shard_row_id_bits","bits":18446744073709551615})"), nullptr},
    {"tidb_bits_negative", TIDB(R"({"type":"shard_row_id_bits","bits":-1})"),
     "invalid value: integer `-1`, expected u64"},
    {"tidb_bits_float", TIDB(R"({"type":"shard_row_id_bits","bits":4.5})"),
     "invalid type: floating point `4.5`, expected u64"},
    {"tidb_bits_text", TIDB(R"({"type":"shard_row_id_bits","bits":"4"})"),
     "invalid type: string \"4\", expected u64"},
    {"tidb_bits_missing", TIDB(R"({"type":"shard_row_id_bits"})"), "missing field `bits`"},
    {"tidb_regions_largest", TIDB(R"({"type":"pre_split_regions","regions":18446744073709551615})"), nullptr},
    {"tidb_value_largest", TIDB(R"({"type":"auto_random_base","value":18446744073709551615})"), nullptr},
    {"tidb_ttl_without_enabled",
     TIDB(R"({"type":"ttl","column":)" IDENT R"(,"interval":{"this":null,"unit":null}})"), nullptr},
    {"tidb_ttl_enabled_text",
     TIDB(R"({"type":"ttl","column":)" IDENT R"(,"interval":{"this":null,"unit":null},"enabled":"ON"})"),
     "invalid type: string \"ON\", expected a boolean"},
    {"tidb_ttl_nothing", TIDB(R"({"type":"ttl"})"), "missing field `column`"},
    {"tidb_ttl_array_two", TIDB(R"(["ttl",)" IDENT R"(,{"this":null,"unit":null}])"), nullptr},
    {"tidb_ttl_array_one", TIDB(R"(["ttl",)" IDENT "]"),
     "invalid length 1, expected struct variant TiDBTableOptionKind::Ttl with 3 elements"},
    {"tidb_placement_no_policy", TIDB(R"({"type":"placement_policy"})"), nullptr},
    {"tidb_placement_empty_array", TIDB(R"(["placement_policy"])"),
     "invalid length 0, expected struct variant TiDBTableOptionKind::PlacementPolicy with 1 element"},
    {"tidb_ttl_enable_missing", TIDB(R"({"type":"ttl_enable"})"), "missing field `enabled`"},
    {"tidb_ttl_enable_null", TIDB(R"({"type":"ttl_enable","enabled":null})"),
     "invalid type: null, expected a boolean"},
    {"tidb_job_interval_number", TIDB(R"({"type":"ttl_job_interval","interval":24})"),
     "invalid type: integer `24`, expected a string"},
    {"tidb_two_elements_for_one", TIDB(R"(["shard_row_id_bits",1,2])"),
     "invalid length 2, expected 1 element in sequence"},
    // SPLIT TABLE scopes and modes.
    {"split_regions_largest",
     SPLIT(TABLE_SCOPE, R"({"type":"between","lower":[],"upper":[],"regions":18446744073709551615})"),
     nullptr},
    {"split_regions_negative", SPLIT(TABLE_SCOPE, R"({"type":"between","lower":[],"upper":[],"regions":-1})"),
     "invalid value: integer `-1`, expected u64"},
    {"split_regions_text", SPLIT(TABLE_SCOPE, R"({"type":"between","lower":[],"upper":[],"regions":"4"})"),
     "invalid type: string \"4\", expected u64"},
    {"split_between_no_regions", SPLIT(TABLE_SCOPE, R"({"type":"between","lower":[],"upper":[]})"),
     "missing field `regions`"},
    {"split_between_nothing", SPLIT(TABLE_SCOPE, R"({"type":"between"})"), "missing field `lower`"},
    {"split_between_two_lists", SPLIT(TABLE_SCOPE, R"(["between",[],[]])"),
     "invalid length 2, expected struct variant SplitTableMode::Between with 3 elements"},
    {"split_between_four", SPLIT(TABLE_SCOPE, R"(["between",[],[],1,2])"),
     "invalid length 4, expected 3 elements in sequence"},
    {"split_by_empty_point", SPLIT(TABLE_SCOPE, R"({"type":"by","points":[[]]})"), nullptr},
    {"split_by_point_not_a_list", SPLIT(TABLE_SCOPE, R"({"type":"by","points":[1]})"),
     "invalid type: integer `1`, expected a sequence"},
    {"split_partitions_empty", SPLIT(R"({"type":"partitions","names":[]})", BY_MODE), nullptr},
    {"split_partitions_missing", SPLIT(R"({"type":"partitions"})", BY_MODE), "missing field `names`"},
    {"split_partitions_null", SPLIT(R"({"type":"partitions","names":null})", BY_MODE),
     "invalid type: null, expected a sequence"},
    {"split_unit_scope_extra_keys", SPLIT(R"({"type":"all_partitions","names":5})", BY_MODE), nullptr},
    // Vertica row patterns: adjacently tagged, a repetition only from an object.
    {"pattern_event", SELECT_MATCHING(EVENT), nullptr},
    {"pattern_tag_as_unit_object", SELECT_MATCHING(R"({"kind":{"event":null},"value":)" IDENT "}"), nullptr},
    {"pattern_array", SELECT_MATCHING(R"(["event",)" IDENT "]"), nullptr},
    {"pattern_without_value", SELECT_MATCHING(R"({"kind":"event"})"), "missing field `value`"},
    {"pattern_without_kind", SELECT_MATCHING(R"({"value":[]})"), "missing field `kind`"},
    {"pattern_extra_key", SELECT_MATCHING(R"({"kind":"event","note":1,"value":)" IDENT "}"), nullptr},
    {"pattern_empty_sequence", SELECT_MATCHING(R"({"kind":"sequence","value":[]})"), nullptr},
    {"pattern_group_of_text", SELECT_MATCHING(R"({"kind":"group","value":"a"})"),
     "invalid type: string \"a\", expected adjacently tagged enum VerticaPattern"},
    {"pattern_repeat",
     SELECT_MATCHING(R"({"kind":"repeat","value":{"pattern":)" EVENT R"(,"quantifier":"*"}})"), nullptr},
    {"pattern_repeat_array", SELECT_MATCHING(R"({"kind":"repeat","value":[)" EVENT R"(,"*"]})"),
     "invalid type: sequence, expected struct variant VerticaPattern::Repeat"},
    {"pattern_repeat_array_buffered",
     BUFFERED_BEGIN SELECT_MATCHING(R"({"kind":"repeat","value":[)" EVENT R"(,"*"]})") BUFFERED_END,
     "invalid type: sequence, expected struct variant VerticaPattern::Repeat"},
    {"match_without_definitions",
     R"({"select":{"expressions":[],"joins":[],"lateral_views":[],"distinct":false,"vertica":{"match_clause":)"
     R"({"partition_by":[],"order_by":[],"name":)" IDENT R"(,"pattern":)" EVENT "}}}}",
     "missing field `definitions`"},
    {"select_extensions_two",
     R"({"select":{"expressions":[],"joins":[],"lateral_views":[],"distinct":false,"vertica":[null,null]}})",
     "invalid length 2, expected struct VerticaSelectExtensions with 3 elements"},
    // K-safety and segmentation below the Vertica tag.
    {"ksafe_level_forms",
     PHYSICAL(R"({"order_by":[],"segmentation":null,"ksafe":{"kind":{"level":{}},"value":1}})"), nullptr},
    {"ksafe_tag_with_value",
     PHYSICAL(R"({"order_by":[],"segmentation":null,"ksafe":{"kind":{"level":1},"value":1}})"),
     "invalid type: integer `1`, expected unit"},
    {"ksafe_tag_two_keys",
     PHYSICAL(
         R"({"order_by":[],"segmentation":null,"ksafe":{"kind":{"default":null,"level":null},"value":1}})"),
     "invalid value: map, expected map with a single key"},
    {"ksafe_tag_number", PHYSICAL(R"({"order_by":[],"segmentation":null,"ksafe":{"kind":3}})"),
     "invalid type: integer `3`, expected string or map"},
    {"ksafe_tag_case", PHYSICAL(R"({"order_by":[],"segmentation":null,"ksafe":{"kind":"Level","value":1}})"),
     "unknown variant `Level`, expected `default` or `level`"},
    {"physical_without_order", PHYSICAL(R"({"segmentation":null,"ksafe":null})"), "missing field `order_by`"},
    {"segmented_without_offset",
     PHYSICAL(R"({"order_by":[],"segmentation":["segmented",)" X R"(],"ksafe":null})"), nullptr},
    {"unsegmented_alone", PHYSICAL(R"({"order_by":[],"segmentation":{"kind":"unsegmented"},"ksafe":null})"),
     nullptr},
    {"interpolate_without_previous", R"({"vertica":{"kind":"interpolate","left":)" X R"(,"right":)" X "}}",
     "missing field `previous`"},
    {"interpolate_surplus", R"({"vertica":["interpolate",)" X "," X ",true,1]}",
     "invalid length 4, expected 3 elements in sequence"},
    {"binary_key_case", R"({"vertica":{"kind":"binary","Hex":"FF"}})", "missing field `hex`"},
    {"historical_point_position", R"({"vertica":{"kind":"historical","query":)" X R"(,"point":[0,null]}})",
     nullptr},
    {"historical_point_position_out_of_range",
     R"({"vertica":{"kind":"historical","query":)" X R"(,"point":[3,null]}})",
     "invalid value: integer `3`, expected variant index 0 <= i < 3"},
    {"historical_point_tag_only", R"({"vertica":{"kind":"historical","query":)" X R"(,"point":["latest"]}})",
     "invalid length 1, expected adjacently tagged enum VerticaHistoricalPoint"},
    {"physical_one_element", PHYSICAL("[[]]"),
     "invalid length 1, expected struct VerticaPhysical with 3 elements"},
    {"ksafe_level_without_value", PHYSICAL(R"({"order_by":[],"ksafe":{"kind":"level"}})"),
     "missing field `value`"},
    {"partition_best_extra_keys", R"({"vertica":{"kind":"partition_best","this":5}})", nullptr},
    {"partition_best_array", R"({"vertica":["partition_best",5]})",
     "invalid length 1, expected 0 elements in sequence"},
    {"vertica_array_slice_short", R"({"vertica":["array_slice",)" X ",null]}",
     "invalid length 2, expected struct variant VerticaExpression::ArraySlice with 3 elements"},
    {"vertica_data_type_position", DT(R"({"data_type":"vertica","vertica_type":{"kind":2,"fields":[]}})"),
     nullptr},
    {"vertica_data_type_position_out_of_range", DT(R"({"data_type":"vertica","vertica_type":{"kind":5}})"),
     "invalid value: integer `5`, expected variant index 0 <= i < 5"},
    {"vertica_data_type_negative", DT(R"({"data_type":"vertica","vertica_type":{"kind":-1}})"),
     "invalid type: integer `-1`, expected variant identifier"},
    // Oracle and HANA types.
    {"oracle_number_array", ORACLE(R"(["number",10,2])"), nullptr},
    {"oracle_number_short", ORACLE(R"(["number",10])"),
     "invalid length 1, expected struct variant OracleDataType::Number with 2 elements"},
    {"oracle_number_position", ORACLE(R"({"oracle_data_type":0,"precision":5})"), nullptr},
    {"oracle_no_tag", ORACLE(R"({"precision":5})"), "missing field `oracle_data_type`"},
    {"oracle_character_without_kind", ORACLE(R"({"oracle_data_type":"character","length":10})"),
     "missing field `kind`"},
    {"oracle_character_kind_forms",
     ORACLE(R"({"oracle_data_type":"character","kind":{"n_var_char":{}},"length":10,"semantics":"char"})"),
     nullptr},
    {"oracle_timestamp_without_zone", ORACLE(R"({"oracle_data_type":"timestamp","precision":6})"),
     "missing field `timezone`"},
    {"oracle_clob_national_null", ORACLE(R"({"oracle_data_type":"clob","national":null})"),
     "invalid type: null, expected a boolean"},
    {"oracle_date_extra_key", ORACLE(R"({"oracle_data_type":"date","precision":3})"), nullptr},
    {"oracle_date_array", ORACLE(R"(["date",3])"), "invalid length 1, expected 0 elements in sequence"},
    {"hana_without_parameters", DT(R"({"data_type":"hana","hana_type":{"name":"ALPHANUM"}})"),
     "missing field `parameters`"},
    {"hana_parameter_too_large",
     DT(R"({"data_type":"hana","hana_type":{"name":"ALPHANUM","parameters":[4294967296]}})"),
     "invalid value: integer `4294967296`, expected u32"},
    // Data types: the facts that differ between variants.
    {"time_without_timezone", DT(R"({"data_type":"time","precision":3})"), nullptr},
    {"vector_without_element", DT(R"({"data_type":"vector","dimension":3})"), nullptr},
    {"vector_array_dimension_only", DT(R"(["vector"])"),
     "invalid length 1, expected struct variant DataType::Vector with 2 elements"},
    {"struct_field_without_type", DT(R"({"data_type":"struct","nested":false,"fields":[{"name":"f"}]})"),
     "missing field `data_type`"},
    {"struct_field_array", DT(R"({"data_type":"struct","nested":false,"fields":[["f",)" INT_TYPE "]]}"),
     nullptr},
    {"enum_assignments_null", DT(R"({"data_type":"enum","values":["a"],"assignments":[null]})"), nullptr},
    {"text_with_length_required", DT(R"({"data_type":"text_with_length"})"), "missing field `length`"},
    // Literals and the quote character.
    {"literal_value_first", LITERAL(R"({"value":"1.5","literal_type":"number"})"), nullptr},
    {"literal_number_as_number", LITERAL(R"({"literal_type":"number","value":1.5})"),
     "invalid type: floating point `1.5`, expected a string"},
    {"literal_without_value", LITERAL(R"({"literal_type":"string"})"), "missing field `value`"},
    {"literal_empty", LITERAL("{}"), "missing field `literal_type`"},
    {"literal_tag_as_object", LITERAL(R"({"literal_type":{"date":null},"value":"2020-01-01"})"), nullptr},
    {"literal_tag_object_with_value", LITERAL(R"({"literal_type":{"date":1},"value":"x"})"),
     "invalid type: integer `1`, expected unit"},
    {"literal_triple_quoted", LITERAL(R"({"literal_type":"triple_quoted_string","value":["abc","'"]})"),
     nullptr},
    {"literal_quote_two_characters",
     LITERAL(R"({"literal_type":"triple_quoted_string","value":["abc","ab"]})"),
     "invalid value: string \"ab\", expected a character"},
    {"literal_quote_empty", LITERAL(R"({"literal_type":"triple_quoted_string","value":["abc",""]})"),
     "invalid value: string \"\", expected a character"},
    {"literal_array_tag_only", LITERAL(R"(["string"])"),
     "invalid length 1, expected adjacently tagged enum Literal"},
    // Column, parameter, placeholder, current time.
    {"column_name_only_array", R"({"column":[)" IDENT "]}",
     "invalid length 1, expected struct Column with 6 elements"},
    {"column_name_and_null", R"({"column":[)" IDENT ",null]}", nullptr},
    {"column_seven", R"({"column":[)" IDENT ",null,false,[],null,null,1]}",
     "invalid length 7, expected fewer elements in array"},
    {"column_comments_null", R"({"column":{"name":)" IDENT R"(,"trailing_comments":null}})",
     "invalid type: null, expected a sequence"},
    {"parameter_without_style", R"({"parameter":{"name":"x"}})", "missing field `style`"},
    {"parameter_style_case", R"({"parameter":{"name":"x","style":"colon"}})",
     "unknown variant `colon`, expected one of `Question`, `Dollar`, `DollarBrace`, `Brace`, `Colon`, `At`, "
     "`DoubleAt`, `DoubleDollar`, `Percent`"},
    {"parameter_index_too_large", R"({"parameter":{"index":4294967296,"style":"Colon"}})",
     "invalid value: integer `4294967296`, expected u32"},
    {"placeholder_empty", R"({"placeholder":{}})", nullptr},
    {"placeholder_empty_array", R"({"placeholder":[]})",
     "invalid length 0, expected struct Placeholder with 1 element"},
    {"current_timestamp_without_sysdate", R"({"current_timestamp":{"precision":3}})", nullptr},
    {"current_timestamp_one_element", R"({"current_timestamp":[3]})", nullptr},
    {"current_time_empty_array", R"({"current_time":[]})",
     "invalid length 0, expected struct CurrentTime with 1 element"},
    {"pseudocolumn_unit_object", R"({"pseudocolumn":{"kind":{"Rownum":null}}})", nullptr},
    // Statements: DROP, GRANT, REVOKE, USE and the small ones.
    {"drop_database_without_sync", R"({"drop_database":{"name":)" IDENT R"(,"if_exists":false}})", nullptr},
    {"drop_database_two", R"({"drop_database":[)" IDENT ",true]}", nullptr},
    {"drop_database_one", R"({"drop_database":[)" IDENT "]}",
     "invalid length 1, expected struct DropDatabase with 3 elements"},
    {"drop_schema_without_cascade", R"({"drop_schema":{"name":)" IDENT R"(,"if_exists":false}})",
     "missing field `cascade`"},
    {"drop_schema_reports_first", R"({"drop_schema":{"if_exists":false}})", "missing field `name`"},
    {"uncache_if_exists_number", R"({"uncache":{"table":)" IDENT R"(,"if_exists":1}})",
     "invalid type: integer `1`, expected a boolean"},
    {"raw_empty", R"({"raw":[]})", "invalid length 0, expected struct Raw with 1 element"},
    {"grant_principal_short",
     R"({"grant":{"privileges":[],"securable":)" IDENT R"(,"principals":[[)" IDENT
     R"(,false]],"grant_option":false}})",
     nullptr},
    {"revoke_without_cascade",
     R"({"revoke":{"privileges":[],"securable":)" IDENT R"(,"principals":[],"grant_option":false}})",
     "missing field `cascade`"},
    {"grant_array_without_principals", R"({"grant":[[],null,)" IDENT "]}",
     "invalid length 4, expected struct Grant with 7 elements"},
    {"use_kind_value", R"({"use":{"kind":{"Role":1},"this":)" IDENT "}}",
     "invalid type: integer `1`, expected unit"},
    {"use_kind_null_array", R"({"use":[null]})", "invalid length 1, expected struct Use with 2 elements"},
    {"sql_comment_without_block", R"({"sql_comment":{"text":"x"}})", "missing field `is_block`"},
    {"analyze_delete_empty", R"({"analyze_delete":[]})", nullptr},
    {"analyze_delete_two", R"({"analyze_delete":["a","b"]})",
     "invalid length 2, expected fewer elements in array"},
    {"cluster_by_columns_empty", R"({"cluster_by_columns_property":{}})", nullptr},
    {"var_empty", R"({"var":[]})", "invalid length 0, expected struct Var with 1 element"},
    {"credentials_short", R"({"credentials":[[]]})",
     "invalid length 1, expected struct Credentials with 3 elements"},
    {"time_unit_empty", R"({"time_unit":[]})", nullptr},
    {"interval_span_two_units", R"({"interval_span":{"this":"Day"}})", "missing field `expression`"},
    {"list_agg_truncate_array",
     R"({"list_agg":{"this":)" X
     R"(,"separator":null,"on_overflow":{"Truncate":[null,true]},"order_by":null,)"
     R"("distinct":false,"filter":null}})",
     "invalid type: sequence, expected struct variant"},
    {"list_agg_truncate_without_count",
     R"({"list_agg":{"this":)" X R"(,"separator":null,"on_overflow":{"Truncate":{}},"order_by":null,)"
     R"("distinct":false,"filter":null}})",
     "missing field `with_count`"},
    {"tidb_option_without_comment_flag",
     ALTER(R"({"SetTiDBTableOption":{"option":{"kind":{"type":"ttl_enable","enabled":true}}}})"), nullptr},
    {"drop_column_without_cascade", ALTER(R"({"DropColumn":{"name":)" IDENT R"(,"if_exists":false}})"),
     "missing field `cascade`"},
    {"change_column_names_only", ALTER(R"({"ChangeColumn":{"old_name":)" IDENT R"(,"new_name":)" IDENT "}}"),
     nullptr},
    {"action_bare_name", ALTER(R"("DropColumns")"), "invalid type: unit variant, expected struct variant"},
};

INSTANTIATE_TEST_SUITE_P(Json, TaggedReadCases, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// For tests that need the expression itself. A failure is recorded but does not stop the caller,
// because gtest's ASSERT macros can be used only in functions returning void. Callers must
// therefore check kind() before they call get.
Expression read_ok(const char* text) {
  auto r = aj::deserialize_expression(json(text));
  // The conditional guards error() explicitly and yields an empty text on success. The input is
  // printed as well, since this helper has no case name to show.
  EXPECT_TRUE(r.ok()) << text << ": " << (r.ok() ? "" : r.error().message);
  // Moves the expression out of the local result. After a failure the Null node stands in, so the
  // caller's own kind check fails instead of reading a value that is not there.
  return r.ok() ? std::move(*r) : Expression::unit(Kind::Null);
}

// ------------------------------------------------------- tag lists

// The unknown-variant message lists an enum's tags in declaration order,
// which is also the meaning of a variant position below a tag.
std::string one_of(std::initializer_list<const char*> tags) {
  // Builds the wording used for three tags or more: {"event", "group", "repeat"} gives one of
  // `event`, `group`, `repeat`. Enums with two tags are worded differently, as in `byte` or
  // `char`, so their rows write the text out instead of calling this.
  std::string out = "one of ";
  bool first = true;
  for (const char* t : tags) {
    // The separator goes before each tag but the first, which leaves no trailing comma to remove.
    if (!first) out += ", ";
    first = false;
    out += '`';
    out += t;
    out += '`';
  }
  return out;
}

// One enum per row. Its name only labels failures, so unlike ReadCase it has no character rules.
struct TagListCase {
  const char* name;
  const char* json;  // names the tag "nope"
  // Owns its text, because one_of returns a temporary; a const char* into that would dangle once
  // the row was built. It holds only what follows "expected ".
  std::string expected;
};

// Gives every listed enum a tag it does not have and compares the whole list in the reply. Adding,
// removing, renaming or reordering a variant in the reader makes the matching row fail. Reordering
// matters beyond the message, since stored positions would then name other variants.
TEST(TagLists, UnknownTagListsEveryTagInDeclarationOrder) {
  // The position of a tag in its row is the number accepted for it below a tag. In the DataType
  // row vertica is 0, boolean is 1 and unknown is 48, the last of 49. In the VerticaExpression row
  // interpolate is 5, which is why a nested {"kind":5} elsewhere in these tests asks for the field
  // left. A variant inserted in the middle shifts the numbers after it, so those cases must change
  // together with this table.
  const TagListCase cases[] = {
      {"DataType", DT(R"({"data_type":"nope"})"), one_of({"vertica",   "boolean",
                                                          "tiny_int",  "small_int",
                                                          "int",       "big_int",
                                                          "int128",    "uint8",
                                                          "uint16",    "uint32",
                                                          "uint64",    "uint128",
                                                          "float",     "double",
                                                          "decimal",   "oracle",
                                                          "hana",      "char",
                                                          "var_char",  "string",
                                                          "text",      "text_with_length",
                                                          "binary",    "var_binary",
                                                          "blob",      "bit",
                                                          "var_bit",   "date",
                                                          "time",      "timestamp",
                                                          "interval",  "json",
                                                          "json_b",    "uuid",
                                                          "array",     "list",
                                                          "struct",    "map",
                                                          "enum",      "set",
                                                          "union",     "vector",
                                                          "object",    "nullable",
                                                          "custom",    "geometry",
                                                          "geography", "character_set",
                                                          "unknown"})},
      {"VerticaExpression", R"({"vertica":{"kind":"nope"}})",
       one_of({"physical_table", "flex_table", "projection", "copy", "export_parquet", "interpolate",
               "array_access", "array_slice", "boundary_date_diff", "using_parameters", "safe_cast", "set",
               "interval", "binary", "historical", "partition_best"})},
      {"Literal", LITERAL(R"({"literal_type":"nope","value":"x"})"),
       one_of({"string", "number", "hex_string", "hex_number", "bit_string", "byte_string", "national_string",
               "date", "time", "timestamp", "datetime", "triple_quoted_string", "escape_string",
               "dollar_string", "raw_string", "quoted_hex_string"})},
      {"VerticaPattern", SELECT_MATCHING(R"({"kind":"nope","value":1})"),
       one_of({"event", "sequence", "alternative", "group", "repeat"})},
      {"PseudocolumnKind", R"({"pseudocolumn":{"kind":"nope"}})",
       one_of({"Rownum", "Rowid", "Level", "Sysdate", "ObjectId", "ObjectValue"})},
      {"AlterTableAction", ALTER(R"("nope")"),
       one_of({"AddColumn",
               "DropColumn",
               "RenameColumn",
               "AlterColumn",
               "ModifyColumn",
               "RenameTable",
               "AddConstraint",
               "DropConstraint",
               "DropForeignKey",
               "DropPartition",
               "AddPartition",
               "Delete",
               "SwapWith",
               "SetProperty",
               "UnsetProperty",
               "ClusterBy",
               "SetTag",
               "UnsetTag",
               "SetOptions",
               "AlterIndex",
               "SetAttribute",
               "SetStageFileFormat",
               "SetStageCopyOptions",
               "AddColumns",
               "DropColumns",
               "ChangeColumn",
               "AlterSortKey",
               "AlterDistStyle",
               "SetTableProperties",
               "SetLocation",
               "SetFileFormat",
               "ReplacePartition",
               "SetTiDBTableOption",
               "RemoveTiDBTtl",
               "Raw"})},
      {"TableConstraint", ALTER(R"({"AddConstraint":{"nope":{}}})"),
       one_of({"PrimaryKey", "Unique", "ForeignKey", "Check", "Assume", "Default", "Index", "Projection",
               "Like", "PeriodForSystemTime", "Exclude", "Tags", "InitiallyDeferred"})},
      {"OracleDataType", ORACLE(R"({"oracle_data_type":"nope"})"),
       one_of({"number", "binary_float", "binary_double", "float", "character", "date", "timestamp",
               "interval_year_to_month", "interval_day_to_second", "clob", "blob", "raw", "long", "row_id"})},
      {"OracleCharacterKind", ORACLE(R"({"oracle_data_type":"character","kind":"nope"})"),
       one_of({"char", "var_char", "n_char", "n_var_char"})},
      {"OracleLengthSemantics",
       ORACLE(R"({"oracle_data_type":"character","kind":"char","semantics":"nope"})"), "`byte` or `char`"},
      {"OracleTimeZoneKind", ORACLE(R"({"oracle_data_type":"timestamp","timezone":"nope"})"),
       one_of({"none", "with_time_zone", "with_local_time_zone"})},
      {"TiDBTableOptionKind", TIDB(R"({"type":"nope"})"),
       one_of({"shard_row_id_bits", "pre_split_regions", "auto_random_base", "placement_policy", "ttl",
               "ttl_enable", "ttl_job_interval"})},
      {"SplitTablePartitionScope", SPLIT(R"({"type":"nope"})", BY_MODE),
       one_of({"table", "all_partitions", "partitions"})},
      {"SplitTableMode", SPLIT(TABLE_SCOPE, R"({"type":"nope"})"), "`between` or `by`"},
      {"IntervalUnitSpec", R"({"interval":{"this":null,"unit":{"type":"nope"}}})",
       one_of({"simple", "span", "expr_span", "expr"})},
      {"VerticaKsafe", PHYSICAL(R"({"order_by":[],"segmentation":null,"ksafe":{"kind":"nope"}})"),
       "`default` or `level`"},
      {"VerticaSegmentation", PHYSICAL(R"({"order_by":[],"segmentation":{"kind":"nope"},"ksafe":null})"),
       "`segmented` or `unsegmented`"},
      {"VerticaHistoricalPoint",
       R"({"vertica":{"kind":"historical","query":)" X R"(,"point":{"kind":"nope"}}})",
       one_of({"latest", "epoch", "time"})},
      {"VerticaDataType", DT(R"({"data_type":"vertica","vertica_type":{"kind":"nope"}})"),
       one_of({"array", "set", "row", "long_var_binary", "interval"})},
      {"VerticaCollectionBound",
       DT(R"({"data_type":"vertica","vertica_type":{"kind":"array","element_type":)" INT_TYPE
          R"(,"bound":{"kind":"nope","value":1}}})"),
       "`elements` or `bytes`"},
      {"UseKind", R"({"use":{"kind":"nope","this":)" IDENT "}}",
       one_of({"Database", "Schema", "Role", "Warehouse", "Catalog", "SecondaryRoles"})},
      {"ListAggOverflow",
       R"({"list_agg":{"this":)" X R"(,"separator":null,"on_overflow":"nope","order_by":null,)"
       R"("distinct":false,"filter":null}})",
       "`Error` or `Truncate`"},
  };
  // All enums share one test, so each check carries the case name to show which row failed.
  for (const TagListCase& c : cases) {
    auto r = aj::deserialize_expression(json(c.json));
    // Stops the whole test if a row unexpectedly reads, because the next line needs an error; the
    // rows after it are then not checked. A mere difference in wording does not stop the loop.
    ASSERT_FALSE(r.ok()) << c.name;
    // Adds the common start of the message here, so the rows hold only the list of tags.
    EXPECT_EQ(r.error().message, "unknown variant `nope`, expected " + c.expected) << c.name;
  }
}

// Below a tag, a number names the variant at that position: the first, the
// last and one past the last of the data types.
TEST(TagLists, PositionsBelowATagFollowTheSameOrder) {
  // The numbered type is the element of an array type, and so lies below the array's tag. Placed
  // directly in DT the same number would be refused, because a position is not accepted there. The
  // number 1 names boolean, since vertica takes 0.
  const Expression first = read_ok(DT(R"({"data_type":"array","element_type":{"data_type":1}})"));
  // 48 names unknown, the last of the 49 types. Like boolean it needs no further fields, so the
  // tag alone makes a complete type.
  const Expression last = read_ok(DT(R"({"data_type":"array","element_type":{"data_type":48}})"));
  // Checked before get<Kind::DataType>() below, as read_ok returns a Null expression when the read
  // failed.
  ASSERT_EQ(first.kind(), Kind::DataType);
  ASSERT_EQ(last.kind(), Kind::DataType);
  // get_if gives null when the variant holds another alternative, so a wrong outer type shows up
  // as a failed assertion and not as an exception. The pointer refers into first, which must
  // outlive it.
  const auto* first_array = std::get_if<ast::DataType::Array>(&first.get<Kind::DataType>().value);
  const auto* last_array = std::get_if<ast::DataType::Array>(&last.get<Kind::DataType>().value);
  // Both pointers are dereferenced below, so a null here has to end the test.
  ASSERT_NE(first_array, nullptr);
  ASSERT_NE(last_array, nullptr);
  // The check is on the type held, not on printed text, so it proves that the number selected the
  // right variant.
  EXPECT_TRUE(std::holds_alternative<ast::DataType::Boolean>(first_array->element_type->value));
  EXPECT_TRUE(std::holds_alternative<ast::DataType::Unknown>(last_array->element_type->value));
}

// ---------------------------------------------------------- widths

// Numbers beyond 32 bits in TiDB options and SPLIT TABLE survive the SQL,
// the plain data and the SQL written back.
TEST(Widths, SixtyFourBitCountsSurviveParsingAndThePlainData) {
  // The numbers are chosen to expose narrowing. 4294967296 is 2^32 and would become 0 in 32 bits.
  // 9007199254740993 is 2^53 + 1, which a double cannot hold and would round to ...992.
  // 9223372036854775807 is 2^63 - 1, the largest signed 64-bit value. Each text must already be
  // spelled as the generator writes it, since it is compared unchanged at the end.
  for (const char* sql :
       {"SPLIT TABLE t BETWEEN (0) AND (1) REGIONS 4294967296",
        "CREATE TABLE t (a INT) SHARD_ROW_ID_BITS=4294967296 PRE_SPLIT_REGIONS=9007199254740993",
        "ALTER TABLE t AUTO_RANDOM_BASE=9223372036854775807"}) {
    // Adds the statement to every failure message in this pass of the loop, as the checks below do
    // not name it themselves.
    SCOPED_TRACE(sql);
    auto parsed = tw::parse_sql(sql, tw::DialectType::TiDB);
    ASSERT_TRUE(parsed.ok()) << parsed.error().message;
    // Must hold before element 0 is used; an empty list would make that access undefined.
    ASSERT_EQ(parsed->size(), 1u);
    // First half of the round trip: the tree becomes plain data, where a count could lose digits
    // if it were stored as a floating-point number.
    auto plain = aj::serialize_expression((*parsed)[0]);
    ASSERT_TRUE(plain.ok());
    auto back = aj::deserialize_expression(*plain);
    ASSERT_TRUE(back.ok()) << back.error().message;
    // Compares the trees before any SQL is written. If this fails, the loss lies in the plain
    // data, which is dumped for inspection; if only the text comparison fails, it lies in the
    // generator.
    EXPECT_TRUE(*back == (*parsed)[0]) << plain->dump();
    // Writes from the tree that was read back, not from the parsed one, so the final text depends
    // on every step of the trip.
    auto written = tw::generate_sql(tw::dialect_for_type(tw::DialectType::TiDB), *back);
    ASSERT_TRUE(written.ok());
    EXPECT_EQ(*written, sql);
  }
}

// ------------------------------------------------------- deep input

using aj::JsonValue;

// Makes an object with the single key given, the shape of an externally tagged node:
// wrap("select", v) is {"select": v}. The value is taken by parameter and moved on, so callers
// should pass std::move to avoid copying a deep subtree.
JsonValue wrap(const char* key, JsonValue inner) {
  JsonValue node = JsonValue::object();
  node.set(key, std::move(inner));
  return node;
}

// `depth` levels of `level(inner)` around `leaf`.
template <class Level>
JsonValue nest(int depth, JsonValue leaf, Level level) {
  // Works from the inside out with a loop, so building the input takes no stack per level: nest(2,
  // leaf, group) is group(group(leaf)), and a depth of 0 returns the leaf unchanged.
  JsonValue v = std::move(leaf);
  // The old value is moved into level and the new, one level larger, is moved back. Copying
  // instead would repeat the whole subtree at every step, making the work grow with the square of
  // the depth.
  for (int i = 0; i < depth; ++i) v = level(std::move(v));
  return v;
}

// The counterpart of SELECT_MATCHING for a pattern that already exists as a value. Only the small
// fixed parts are parsed from text; the pattern is moved in, so its depth never passes through the
// text parser.
JsonValue select_matching(JsonValue pattern) {
  JsonValue match = json(R"({"partition_by":[],"order_by":[],"definitions":[],"name":)" IDENT "}");
  match.set("pattern", std::move(pattern));
  JsonValue select = json(R"({"expressions":[],"joins":[],"lateral_views":[],"distinct":false})");
  select.set("vertica", wrap("match_clause", std::move(match)));
  return wrap("select", std::move(select));
}

// One level of row pattern, {"kind":"group","value":inner}. Since the inner pattern lies in the
// value of an adjacently tagged enum, every level makes the reader pass through tag and content
// again.
JsonValue group(JsonValue inner) {
  JsonValue g = json(R"({"kind":"group"})");
  g.set("value", std::move(inner));
  return g;
}

// One level of struct type with a single field f. It returns a bare type, without the outer
// data_type key of an expression, so that it can be the data_type of the next level's field; the
// test adds the outer key once, at the top.
JsonValue struct_of(JsonValue inner) {
  JsonValue field = json(R"({"name":"f"})");
  field.set("data_type", std::move(inner));
  JsonValue type = json(R"({"data_type":"struct","nested":true})");
  // An explicit empty Array, so that the value is a list before push is called on it.
  JsonValue fields{JsonValue::Array{}};
  fields.push(std::move(field));  // moved: a list initializer would copy the subtree
  type.set("fields", std::move(fields));
  return type;
}

// One level of cast as a complete expression, vertica key included, because "this" takes an
// expression. Unlike struct_of, its result needs no further wrapping at the top.
JsonValue safe_cast_of(JsonValue inner) {
  JsonValue cast = json(R"({"kind":"safe_cast","to":)" INT_TYPE "}");
  cast.set("this", std::move(inner));
  return wrap("vertica", std::move(cast));
}

// Row-pattern groups, struct fields and Vertica casts nest a hundred
// thousand deep, on the buffered route where they are below a tag; a
// failure at the bottom is the whole message.
TEST(DeepInput, NestedPatternsStructsAndVerticaNodes) {
  // Deep enough to rule out recursion in proportion to depth: at just 100 bytes of stack a level,
  // this many levels would need about 10 MB. That applies to reading the value and also to
  // destroying it and the resulting tree, which happen in this test too.
  constexpr int kDepth = 100000;
  // Holds the input as a built value where the other case types hold text, so the nesting is made
  // by nest and not written out or parsed.
  struct Case {
    const char* name;
    JsonValue input;
    const char* message;  // nullptr: reads
  };
  // Each shape comes twice, with a leaf that reads and a leaf that fails. The bad leaves are an
  // event without its value, data type 49, one past the last position, and Vertica kind 5, which
  // is interpolate without its required left. All six inputs are built before the loop and live
  // until the test ends.
  Case cases[] = {
      {"pattern_groups", select_matching(nest(kDepth, json(EVENT), group)), nullptr},
      {"pattern_groups_bad_leaf", select_matching(nest(kDepth, json(R"({"kind":"event"})"), group)),
       "missing field `value`"},
      {"struct_fields", wrap("data_type", nest(kDepth, json(INT_TYPE), struct_of)), nullptr},
      {"struct_fields_bad_leaf", wrap("data_type", nest(kDepth, json(R"({"data_type":49})"), struct_of)),
       "invalid value: integer `49`, expected variant index 0 <= i < 49"},
      {"vertica_casts", nest(kDepth, json(X), safe_cast_of), nullptr},
      {"vertica_casts_bad_leaf", nest(kDepth, json(R"({"vertica":{"kind":5}})"), safe_cast_of),
       "missing field `left`"},
  };
  // By reference, because copying a case would copy the whole nested input.
  for (Case& c : cases) {
    // The result is declared inside the loop, so each deep tree is destroyed before the next one
    // is read, and the memory for results does not add up.
    auto r = aj::deserialize_expression(c.input);
    if (c.message == nullptr) {
      // As in the table test, error() is evaluated only if the expectation fails.
      EXPECT_TRUE(r.ok()) << c.name << ": " << r.error().message;
    } else {
      ASSERT_FALSE(r.ok()) << c.name;
      // Equality also proves that the levels passed on the way out add nothing: an error at the
      // bottom must arrive without a path or a prefix for each level.
      EXPECT_EQ(r.error().message, c.message) << c.name;
    }
  }
}

}  // namespace
