// Date-format texts between the three notations the dialects write: percent
// codes (strftime), MySQL-style codes (%i minutes, %s seconds) and pattern
// letters (yyyy-MM-dd HH:mm:ss). Each translator applies a fixed list of
// replacements one after another, each over the whole text; the order is
// part of the result.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/expression.h"

namespace tarnwick {

// One replace-all step of a translation table, applied in table order.
using FormatStep = std::pair<std::string_view, std::string_view>;
std::string apply_format_steps(std::string_view text, std::span<const FormatStep> steps);

std::string mysql_time_to_t_shorthand(std::string_view text);
std::string shorten_strftime_format(std::string_view text);
// "%H:%M:%S" as "%T", then "%x" as "%D".
std::string compact_strftime_format(std::string_view text);
std::string strftime_to_snowflake_format(std::string_view text);

bool is_iso_date_format(std::string_view text);
bool is_mysql_default_datetime_format(std::string_view text);

// A string literal's format as pattern letters (through CONCAT calls at any
// depth); any other expression copied.
Expression pattern_format_of_expression(const Expression& e);
// %F and %T of a string literal written out (two steps); other expressions
// as they are.
Expression expand_format_shorthands(Expression e);
// The seven strftime shorthands DuckDB does not read, written out, of a
// string literal; other expressions copied.
Expression expand_strftime_shorthands(const Expression& e);

}  // namespace tarnwick
