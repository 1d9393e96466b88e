// Helpers shared by the files of the function-call area.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/records_fwd.h"
#include "parser/expressions/internal.h"
#include "parser/functions/functions.h"

namespace tarnwick::parser_detail {

// Consumes the closing parenthesis of a call.
inline Status expect_rparen(Parser& p) {
  auto close = p.expect(TT::RParen);
  if (!close.ok()) return std::move(close).error();
  return {};
}

// Reads one expression under the stack extension.
inline Result<Expression> read_expression(Parser& p) { return parse_expression_stacked(p); }

// IGNORE NULLS (true) or RESPECT NULLS (false) at the cursor, both words
// consumed; none (nothing consumed) otherwise.
std::optional<bool> read_null_treatment(Parser& p);

// ClickHouse: a bare name or AS name after an argument that a token ending
// the argument follows wraps the argument in an Alias.
Expression apply_clickhouse_inline_alias(Parser& p, Expression argument);

// The text of a character-set name (the bare name; never stored quoted).
std::string charset_name_text(const ast::Identifier& name);

// Sets the null treatment of a finished aggregate or window call; false when
// the node has no place for it or already has one.
bool set_call_null_treatment(Expression& call, bool ignore_nulls);

// ----------------------------------------------------------- the forms

// The registry's typed unary and binary functions (canonical name given).
Result<std::optional<Expression>> parse_typed_unary(Parser& p, const CallName& name);
Result<Expression> parse_typed_binary(Parser& p, const CallName& name);

// Aggregates of the registry's aggregate group.
Result<Expression> parse_aggregate_function(Parser& p, const CallName& name);
// Window functions of the registry's window group.
Result<Expression> parse_window_function(Parser& p, const CallName& name);
// TRANSLATE(s USING conversion [WITH ERROR]) or TRANSLATE(s, ...).
Result<Expression> parse_translate_using(Parser& p, const CallName& name);
// COUNT_IF, IF and TRY_CAST.
Result<Expression> parse_count_if(Parser& p, const CallName& name);
Result<Expression> parse_if_function(Parser& p, const CallName& name);
Result<Expression> parse_try_cast_function(Parser& p);
// The name-specific special forms; none when the name has no form here.
Result<std::optional<Expression>> parse_special_form(Parser& p, const CallName& name);
// The date forms: DATEADD, DATEDIFF, EXTRACT, DATE_PART, LAST_DAY.
Result<std::optional<Expression>> parse_date_form(Parser& p, const CallName& name);

// XMLTABLE, XMLELEMENT, XMLATTRIBUTES and XMLCOMMENT (canonical names for
// which is_xml_form_name holds).
bool is_xml_form_name(std::string_view canonical);
Result<std::optional<Expression>> parse_xml_form(Parser& p, const CallName& name);
// A comma list whose items may be one-parameter lambdas without
// parentheses: x -> body, or x TYPE -> body. Does not consume ")".
Result<std::vector<Expression>> parse_lambda_argument_list(Parser& p);
// TRANSFORM: the Hive script transform when USING follows the call, else
// a plain call of the name as written.
Result<Expression> parse_transform_form(Parser& p, const CallName& name);

// f(args USING PARAMETERS ...): none when the call has no USING at its own level.
Result<std::optional<Expression>> parse_using_parameters_opt(Parser& p, const CallName& name);
// HANA: quoted names, the built-in names with their argument counts and the
// hand-off of HANA's own function forms; none when not claimed.
Result<std::optional<Expression>> parse_hana_builtin_call(Parser& p, const CallName& name);
// ClickHouse OVERLAY and its longer-named variants.
Result<Expression> parse_clickhouse_overlay_call(Parser& p, const CallName& name);

// How a reader counts a day of the week: from Sunday = 0 to Saturday = 6,
// from Sunday = 1 to Saturday = 7, or ISO's Monday = 1 to Sunday = 7.
enum class DayOfWeekCount : std::uint8_t { SundayZero, SundayOne, Iso };

// The day of the week of `value` as the reader counts it: the Sunday = 1
// node, EXTRACT's DOW (Sunday = 0) or its ISODOW (Monday = 1).
Expression day_of_week_node(DayOfWeekCount count, Expression value);

// Rewrites the unit argument of a date call into a word, by dialect and name.
void normalize_date_unit_argument(const Parser& p, std::string_view written, std::vector<Expression>& args);

}  // namespace tarnwick::parser_detail
