// Writers of typed function nodes that have a form of their own: date parts
// and truncation, date differences, rounding and the other numeric
// functions, approximate distinct counts, the SQL/JSON query functions,
// element access, pseudo-columns and the hierarchical-query operators.
#pragma once

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

// Date parts and truncation.
// A date part as a unit keyword (DAY, DOW, WEEK(SUNDAY)); user text that is
// not one bare word is written as a string literal.
void write_date_part_unit(Generator& g, const ast::DateTimeField& field);
Status generate_extract(Generator& g, const Rec<Kind::Extract>& node);
// DateTrunc and TimestampTrunc.
Status generate_date_trunc(Generator& g, const ast::DateTruncFunc& node);
Status generate_last_day(Generator& g, const Rec<Kind::LastDay>& node);
Status generate_date_diff(Generator& g, const Rec<Kind::DateDiff>& node);

// Numeric functions.
Status generate_ceil(Generator& g, const Rec<Kind::Ceil>& node);
Status generate_floor(Generator& g, const Rec<Kind::Floor>& node);
Status generate_round(Generator& g, const Rec<Kind::Round>& node);
Status generate_power(Generator& g, const Rec<Kind::Power>& node);
Status generate_mod_func(Generator& g, const Rec<Kind::ModFunc>& node);
// SAFE_ADD, SAFE_SUBTRACT, SAFE_MULTIPLY under their target names.
Status generate_safe_arithmetic(Generator& g, std::string_view operation, const Expression& first,
                                const Expression& second);

// The position of a substring: STRPOS, LOCATE, INSTR, POSITION or
// CHARINDEX by target.
Status generate_str_position(Generator& g, const Rec<Kind::StrPosition>& node);

// APPROX_DISTINCT and APPROX_COUNT_DISTINCT.
Status generate_approx_distinct(Generator& g, const Rec<Kind::ApproxDistinct>& node, bool count_spelling);

// SQL/JSON query functions and JSON extraction.
Status generate_json_table(Generator& g, const Rec<Kind::JSONTable>& node);
Status generate_json_value(Generator& g, const Rec<Kind::JSONValue>& node);
Status generate_json_array(Generator& g, const Rec<Kind::JSONArray>& node);
Status generate_json_extract(Generator& g, const Rec<Kind::JSONExtract>& node);

// Element access, references and hierarchical queries.
Status generate_subscript(Generator& g, const Rec<Kind::Subscript>& node);
Status generate_array_slice(Generator& g, const Rec<Kind::ArraySlice>& node);
// ARRAY_AGG under the name the source used when it was another one.
Status generate_array_agg(Generator& g, const Rec<Kind::ArrayAgg>& node);
// name(params)(arguments), the ClickHouse combinator form.
Status generate_combined_parameterized_agg(Generator& g, const Rec<Kind::CombinedParameterizedAgg>& node);
Status generate_collation(Generator& g, const Rec<Kind::Collation>& node);
// NAME(arguments) where the name is itself a node.
Status generate_anonymous_function(Generator& g, const ast::ThisExpressionsRecord& node);
Status generate_schema(Generator& g, const Rec<Kind::Schema>& node);
Status generate_pseudocolumn(Generator& g, const Rec<Kind::Pseudocolumn>& node);
// PRIOR x and CONNECT_BY_ROOT x.
Status generate_prefix_keyword(Generator& g, std::string_view keyword, const Expression& operand);

}  // namespace tarnwick
