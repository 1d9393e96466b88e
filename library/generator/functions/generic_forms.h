// The generic call forms that many function kinds share: NAME(x),
// NAME(x, y), the aggregate call with its modifiers, and LEAD / LAG.
#pragma once

#include <initializer_list>
#include <optional>
#include <string_view>
#include <vector>

#include "generator/core/generator.h"
#include "generator/core/records.h"

namespace tarnwick {

// The note of a day of the week a target has no known count of.
inline constexpr std::string_view kDayOfWeekNote = "the day of the week";

Status generate_unary_function(Generator& g, std::string_view name, const Expression& child);
// The date part `kind` of `child` as NAME(child), or as EXTRACT(NAME FROM
// child) where the target has no such call.
Status generate_date_part_call(Generator& g, Kind kind, std::string_view name, const Expression& child);
Status generate_binary_function(Generator& g, std::string_view name, const Expression& first,
                                const Expression& second);
// NAME(x) where a stored name as written wins over `name`.
Status generate_unary_with_original_name(Generator& g, std::string_view name, const ast::UnaryFunc& record);
// An aggregate with DISTINCT, null treatment, HAVING MAX/MIN, ORDER BY,
// LIMIT and FILTER.
Status generate_aggregate_call(Generator& g, std::string_view name, const ast::AggFunc& record);
// An argument of `generate_call`: a child, or none for an absent optional one.
using CallArg = const Expression*;
inline CallArg call_arg(const Expression& e) { return &e; }
inline CallArg call_arg(const std::optional<Expression>& e) { return e ? &*e : nullptr; }
// NAME(a, b[, c][, d]): the present arguments in order. An absent argument
// followed by a present one is refused: writing the later one in the earlier
// one's place would change the call's meaning.
Status generate_call(Generator& g, std::string_view name, std::initializer_list<CallArg> args);
// The same with a list of further arguments after `args`.
Status generate_call(Generator& g, std::string_view name, std::initializer_list<CallArg> args,
                     const std::vector<Expression>& rest);
// The arguments of `generate_call` between parentheses already written.
Status write_call_arguments(Generator& g, std::string_view name, std::initializer_list<CallArg> args,
                            const std::vector<Expression>* rest);
// A child as written, no text of its own.
Status generate_passthrough(Generator& g, const Expression& child);
// `first`, one blank, `second`.
Status generate_space_separated_pair(Generator& g, const Expression& first, const Expression& second);
// Whether a `safe` field asks for the variant that returns NULL where the
// call fails (TRY_ ...): present and not the literal FALSE.
bool is_safe_variant(const std::optional<Expression>& safe);
// A day of the week from the target's own call: `call(x) % modulo + offset`.
Status write_day_count(Generator& g, const DayCount& count, const Expression& value);
// The day of the week counted from Sunday = 1: DAYOFWEEK(x), or
// EXTRACT(DAYOFWEEK FROM x) where EXTRACT has the part.
Status write_sunday_one_weekday(Generator& g, const Expression& value);
Status generate_lead_lag(Generator& g, std::string_view name, const ast::LeadLagFunc& record);

}  // namespace tarnwick
