#include "schema/value_type_class.h"

#include <algorithm>
#include <string>

#include "stack.h"
#include "unicode_case.h"

namespace tarnwick {
namespace {

using C = ValueTypeClass;

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && is_blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_blank(text.back())) text.remove_suffix(1);
  return text;
}

std::string_view trim_spaces(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

bool is_quote(char c) { return c == '"' || c == '\'' || c == '`'; }

bool starts_with(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}
bool ends_with(std::string_view text, std::string_view suffix) {
  return text.size() >= suffix.size() && text.substr(text.size() - suffix.size()) == suffix;
}

struct BaseName {
  std::string_view name;
  C type_class;
};

constexpr BaseName kBaseNames[] = {
    {"bool", C::Boolean},
    {"boolean", C::Boolean},
    {"int", C::Integer},
    {"int2", C::Integer},
    {"int4", C::Integer},
    {"int8", C::Integer},
    {"uint8", C::Integer},
    {"int16", C::Integer},
    {"int32", C::Integer},
    {"int64", C::Integer},
    {"bigint", C::Integer},
    {"serial", C::Integer},
    {"uint16", C::Integer},
    {"uint32", C::Integer},
    {"uint64", C::Integer},
    {"int128", C::Integer},
    {"tinyint", C::Integer},
    {"integer", C::Integer},
    {"ubigint", C::Integer},
    {"hugeint", C::Integer},
    {"uint128", C::Integer},
    {"smallint", C::Integer},
    {"utinyint", C::Integer},
    {"uinteger", C::Integer},
    {"largeint", C::Integer},
    {"uhugeint", C::Integer},
    {"bigserial", C::Integer},
    {"usmallint", C::Integer},
    {"smallserial", C::Integer},
    {"dec", C::Numeric},
    {"real", C::Numeric},
    {"float", C::Numeric},
    {"number", C::Numeric},
    {"float4", C::Numeric},
    {"float8", C::Numeric},
    {"double", C::Numeric},
    {"numeric", C::Numeric},
    {"decimal", C::Numeric},
    {"float16", C::Numeric},
    {"float32", C::Numeric},
    {"float64", C::Numeric},
    {"bfloat16", C::Numeric},
    {"double precision", C::Numeric},
    {"char", C::String},
    {"text", C::String},
    {"clob", C::String},
    {"nchar", C::String},
    {"string", C::String},
    {"varchar", C::String},
    {"nvarchar", C::String},
    {"character", C::String},
    {"character varying", C::String},
    {"blob", C::Binary},
    {"bytea", C::Binary},
    {"bytes", C::Binary},
    {"binary", C::Binary},
    {"varbinary", C::Binary},
    {"date", C::Date},
    {"time", C::Time},
    {"datetime", C::Timestamp},
    {"timestamp", C::Timestamp},
    {"datetime2", C::Timestamp},
    {"timestamptz", C::Timestamp},
    {"smalldatetime", C::Timestamp},
    {"timestamp with time zone", C::Timestamp},
    {"timestamp without time zone", C::Timestamp},
    {"interval", C::Interval},
    {"json", C::Json},
    {"jsonb", C::Json},
    {"variant", C::Json},
    {"uuid", C::Uuid},
    {"uniqueidentifier", C::Uuid},
    {"list", C::Array},
    {"array", C::Array},
    {"map", C::Map},
    {"row", C::Struct},
    {"struct", C::Struct},
    {"record", C::Struct},
    {"object", C::Struct},
};

C classify(std::string_view text) {
  text = trim_blanks(text);
  while (!text.empty() && is_quote(text.front())) text.remove_prefix(1);
  while (!text.empty() && is_quote(text.back())) text.remove_suffix(1);
  if (text.empty()) return C::Unknown;
  std::string squeezed;
  for (char c : text) {
    if (is_blank(c)) {
      if (squeezed.empty() || squeezed.back() != ' ') squeezed += ' ';
    } else {
      squeezed += c;
    }
  }
  const std::string lower = unicode_lower(squeezed);
  const std::string_view t = lower;

  const std::size_t open = t.find('(');
  if (open != std::string_view::npos && t.back() == ')' && open + 1 < t.size()) {
    const std::string_view head = trim_spaces(t.substr(0, open));
    const std::string_view inner = trim_spaces(t.substr(open + 1, t.size() - open - 2));
    if (head == "map") return C::Map;
    if (head == "row" || head == "struct" || head == "record") return C::Struct;
    if (head == "list" || head == "array") return C::Array;
    if (head == "nullable" || head == "lowcardinality") {
      return stack::grow_stack([&] { return classify(inner); });
    }
  }
  if (starts_with(t, "array<") || starts_with(t, "list<")) return C::Array;
  if (starts_with(t, "map<")) return C::Map;
  if (starts_with(t, "struct<") || starts_with(t, "row<") || starts_with(t, "record<") ||
      starts_with(t, "object<")) {
    return C::Struct;
  }
  if (ends_with(t, "[]")) return C::Array;

  std::string_view base = trim_spaces(t.substr(0, open));
  if (base.size() > 8 && starts_with(base, "unsigned ")) base.remove_prefix(9);
  if (base.size() > 8 && ends_with(base, " unsigned")) base.remove_suffix(9);
  const auto* found = std::find_if(std::begin(kBaseNames), std::end(kBaseNames),
                                   [&](const BaseName& entry) { return entry.name == base; });
  return found == std::end(kBaseNames) ? C::Unknown : found->type_class;
}

}  // namespace

ValueTypeClass classify_type_text(std::string_view text) { return classify(text); }

}  // namespace tarnwick
