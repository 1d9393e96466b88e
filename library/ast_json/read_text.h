// The texts of the plain-data reader's messages: how a value that was
// refused is described, how a list of names is written, and the templates
// every failure is made from. Only failures build them.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

#include "ast_json/json_value.h"

namespace tarnwick::ast_json::detail {

// What a refused value is, as messages show it: "null", "boolean `true`",
// "integer `-3`", "floating point `1e+300`", "string \"a\\n\"", "sequence",
// "map".
std::string found(const JsonValue& v);

// The shortest decimal text that reads back as `d`: "3.0", "0.00001",
// "1e+16", "2.5e-7", "-0.0"; "inf", "-inf" and "NaN" for the values that are
// not finite.
void append_float(std::string& out, double d);

// `text` between double quotes: a quote and a backslash escaped with a
// backslash, tab, carriage return, line feed and NUL as \t \r \n \0, other
// controls, combining marks and characters that cannot be printed as
// \u{hex}; a byte that is no UTF-8 as the code point U+DC00 + byte, the form
// the Python layer gives such bytes.
void append_quoted(std::string& out, std::string_view text);

// Whether `text` is exactly one code point in UTF-8.
bool one_code_point(std::string_view text);

// The names an unknown name is compared with, each between backticks: "`A`",
// "`A` or `B`", "one of `A`, `B`, `C`".
std::string name_list(std::span<const std::string_view> names);

// "{n} element" or "{n} elements".
std::string elements(std::size_t n);

// The message templates.
std::string invalid_type(const JsonValue& v, std::string_view expected);
std::string invalid_value(const JsonValue& v, std::string_view expected);
std::string invalid_length(std::size_t n, std::string_view expected);
std::string missing_field(std::string_view key);
std::string duplicate_field(std::string_view key);
// `name` as messages show input text (message_text.h): NUL as \0, a long
// name cut around an ellipsis.
std::string unknown_variant(std::string_view name, std::span<const std::string_view> names);

}  // namespace tarnwick::ast_json::detail
