#include "ast_json/reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "ast_json/read_kinds.h"
#include "expressions/kinds.h"
#include "message_text.h"
#include "stack.h"

namespace tarnwick::ast_json {

namespace detail {

namespace {

struct KindReaders {
  std::array<KindReader, kKindCount> table{};
  // Kind keys in byte order, for the lookup of a node's key.
  std::array<std::pair<std::string_view, Kind>, kKindCount> by_key{};
  KindReaders() {
#define TW_READ_KINDS_FILL(N) fill_kind_readers_##N(table.data());
    TW_READ_KINDS_PARTS(TW_READ_KINDS_FILL)
#undef TW_READ_KINDS_FILL
    for (std::size_t k = 0; k < kKindCount; ++k) by_key[k] = {kKindKeys[k], static_cast<Kind>(k)};
    std::sort(by_key.begin(), by_key.end());
  }
  const std::pair<std::string_view, Kind>* find(std::string_view key) const {
    auto it = std::lower_bound(by_key.begin(), by_key.end(), key,
                               [](const auto& entry, std::string_view k) { return entry.first < k; });
    return it != by_key.end() && it->first == key ? &*it : nullptr;
  }
};

const KindReaders& kind_readers() {
  static const KindReaders readers;
  return readers;
}

}  // namespace

std::string ReadState::text() const { return message_text(message_); }

std::string ReadState::place() const {
  if (place_.empty()) return {};
  std::string path;
  for (auto it = place_.rbegin(); it != place_.rend(); ++it) path += *it;
  std::string out = " at ";
  append_message_text(out, path);
  return out;
}

std::string_view json_type_name(const JsonValue& v) {
  switch (v.storage().index()) {
    case 0:
      return "null";
    case 1:
      return "boolean";
    case 2:
    case 3:
      return "integer";
    case 4:
      return "floating point number";
    case 5:
      return "string";
    case 6:
      return "array";
    default:
      return "object";
  }
}

bool read_node_entry(ReadState& st, std::string_view key, const JsonValue& payload, Expression& out) {
  const auto* entry = kind_readers().find(key);
  if (entry == nullptr) return st.fail("unknown expression kind `" + std::string(key) + "`");
  // One node level per call: continue on a fresh stack segment when the
  // stack runs low, so trees of any depth are read.
  return stack::grow_stack([&] {
    return kind_readers().table[static_cast<std::size_t>(entry->second)](st, payload, out) || st.at(key);
  });
}

bool read_node(ReadState& st, const JsonValue& v, Expression& out) {
  const JsonValue::Object* o = v.as_object();
  if (o == nullptr) return wrong_type(st, v, "an expression object");
  if (o->size() != 1) {
    return st.fail("expected an expression object with one key, found " + std::to_string(o->size()) +
                   " keys");
  }
  return read_node_entry(st, o->front().first, o->front().second, out);
}

bool read_span(ReadState& st, const JsonValue& v, Span& out) {
  const JsonValue::Object* o = v.as_object();
  if (o == nullptr) return wrong_type(st, v, "an object for Span");
  std::uint32_t* parts[] = {&out.start, &out.end, &out.line, &out.column};
  static constexpr std::string_view kKeys[] = {"start", "end", "line", "column"};
  for (std::size_t i = 0; i < 4; ++i) {
    const JsonValue* part = member(*o, kKeys[i]);
    if (part == nullptr) return st.fail("missing field `" + std::string(kKeys[i]) + "`");
    if (!read_integer(st, *part, *parts[i])) return st.at(kKeys[i]);
  }
  for (const auto& [k, value] : *o) {
    if (std::find(std::begin(kKeys), std::end(kKeys), k) == std::end(kKeys)) {
      return st.fail("unknown field `" + k + "` of Span");
    }
  }
  return true;
}

bool read_dialect(ReadState& st, const JsonValue& v, DialectType& out) {
  const std::string* name = v.as_string();
  if (name == nullptr) return wrong_type(st, v, "a dialect name");
  const std::optional<DialectType> type = dialect_from_serialized_name(*name);
  if (!type) return st.fail("unknown dialect `" + *name + "`");
  out = *type;
  return true;
}

bool read_real(ReadState& st, const JsonValue& v, double& out) {
  if (const auto* d = std::get_if<double>(&v.storage())) {
    out = *d;
  } else if (const auto* i = std::get_if<std::int64_t>(&v.storage())) {
    out = static_cast<double>(*i);
  } else if (const auto* u = std::get_if<std::uint64_t>(&v.storage())) {
    out = static_cast<double>(*u);
  } else {
    return wrong_type(st, v, "a number");
  }
  return true;
}

}  // namespace detail

Result<Expression> deserialize_expression(const JsonValue& value) {
  detail::ReadState st;
  Expression out;
  if (!detail::read_node(st, value, out)) return Error::invalid_input(st.message());
  return out;
}

Result<std::vector<Expression>> deserialize_expression_list(const JsonValue& value) {
  detail::ReadState st;
  std::vector<Expression> out;
  if (!detail::read_value(st, value, out)) return Error::invalid_input(st.message());
  return out;
}

namespace {

// "{second}; original error: {first}"; a place that both readings failed
// at is written once, with the second.
std::string both_errors(const detail::ReadState& second, const detail::ReadState& first) {
  std::string out = second.message();
  out += "; original error: ";
  out += first.text();
  if (!first.same_place(second)) out += first.place();
  return out;
}

// Keys of record fields that hold one expression, and of those that hold a
// list of expressions, in the plain data of older writers.
constexpr std::string_view kExpressionKeys[] = {
    "on",         "low",         "this",        "left",        "high",     "body",      "right",
    "query",      "where",       "limit",       "unnest",      "having",   "source",    "target",
    "format",     "offset",      "qualify",     "default",     "prewhere", "condition", "expression",
    "true_value", "false_value", "else_result", "where_clause"};
constexpr std::string_view kExpressionListKeys[] = {
    "args",     "hints",    "values",   "columns",    "for_xml",     "exclude",     "order_by",    "group_by",
    "limit_by", "settings", "for_json", "on_columns", "expressions", "distinct_on", "partition_by"};

bool listed(const std::string_view* begin, const std::string_view* end, std::string_view key) {
  return std::find(begin, end, key) != end;
}

void upgrade_elements(JsonValue::Array& array) {
  for (JsonValue& element : array) upgrade_expression_json(element);
}

}  // namespace

void upgrade_expression_json(JsonValue& value) {
  stack::grow_stack([&value] {
    if (JsonValue::Array* array = value.as_array_mut()) {
      upgrade_elements(*array);
      return;
    }
    JsonValue::Object* object = value.as_object_mut();
    if (object == nullptr) return;
    if (object->empty()) {
      value.set("null", JsonValue());
      return;
    }
    if (object->size() > 1) {
      upgrade_record_fields_json(value);
      return;
    }
    auto& [key, inner] = object->front();
    if (key == "is_null") {
      JsonValue::Array* one = inner.as_array_mut();
      if (one != nullptr && one->size() == 1) {
        JsonValue operand = std::move(one->front());
        upgrade_expression_json(operand);
        JsonValue record = JsonValue::object();
        record.set("this", std::move(operand));
        record.set("not", JsonValue(false));
        record.set("postfix_form", JsonValue(false));
        upgrade_record_fields_json(record);
        inner = std::move(record);
        return;
      }
    }
    if (key == "null") {
      const JsonValue::Object* payload = inner.as_object();
      if (payload != nullptr && payload->empty()) {
        inner = JsonValue();
        return;
      }
    }
    if (JsonValue::Array* array = inner.as_array_mut()) {
      upgrade_elements(*array);
    } else if (inner.is_object()) {
      upgrade_record_fields_json(inner);
    }
  });
}

void upgrade_record_fields_json(JsonValue& object) {
  JsonValue::Object* members = object.as_object_mut();
  if (members == nullptr) return;
  stack::grow_stack([members] {
    for (auto& [key, value] : *members) {
      JsonValue::Array* array = value.as_array_mut();
      if (array != nullptr && listed(std::begin(kExpressionListKeys), std::end(kExpressionListKeys), key)) {
        upgrade_elements(*array);
      } else if (listed(std::begin(kExpressionKeys), std::end(kExpressionKeys), key)) {
        upgrade_expression_json(value);
      } else {
        upgrade_nested_json(value);
      }
    }
  });
}

void upgrade_nested_json(JsonValue& value) {
  if (JsonValue::Array* array = value.as_array_mut()) {
    stack::grow_stack([array] {
      for (JsonValue& element : *array) upgrade_nested_json(element);
    });
  } else if (value.is_object()) {
    upgrade_record_fields_json(value);
  }
}

Result<Expression> decode_expression_json(JsonValue value) {
  detail::ReadState first;
  Expression tree;
  if (detail::read_node(first, value, tree)) return tree;
  upgrade_expression_json(value);
  detail::ReadState second;
  Expression upgraded;
  if (detail::read_node(second, value, upgraded)) return upgraded;
  return Error::invalid_input(both_errors(second, first));
}

Result<std::vector<Expression>> decode_expression_list_json(JsonValue value) {
  if (!value.is_array()) {
    detail::ReadState st;
    detail::wrong_type(st, value, "a sequence");
    const std::string message = st.message();
    return Error::invalid_input(message + "; original error: " + message);
  }
  detail::ReadState first;
  std::vector<Expression> trees;
  if (detail::read_value(first, value, trees)) return trees;
  upgrade_elements(*value.as_array_mut());
  detail::ReadState second;
  std::vector<Expression> upgraded;
  if (detail::read_value(second, value, upgraded)) return upgraded;
  return Error::invalid_input(both_errors(second, first));
}

}  // namespace tarnwick::ast_json
