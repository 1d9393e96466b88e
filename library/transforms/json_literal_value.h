// What a JSON document written as text holds at a JSONPath: the kind of the
// value found, read without building the document. Used where a statement
// gives both the document and the path as literals, so the type of an
// extraction is known before any engine runs it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tarnwick {

enum class JsonValueKind : std::uint8_t { Integer, Real, String, True, False, Null, Object, Array };

// The kind of the value of `document` at `path` ($, .key, ."key", [n]);
// none when the document is no JSON text, the path has another step
// (wildcards, [#-n], a quoted key with escapes) or nothing stands there.
// A number is an Integer when written without fraction or exponent, a Real
// otherwise; a whole number of more than 18 digits, a real past the range
// of a DOUBLE, a key given twice in an object on the path, and nesting past
// 256 levels are not read.
std::optional<JsonValueKind> json_value_kind_at(std::string_view document, std::string_view path);

}  // namespace tarnwick
