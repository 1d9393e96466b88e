/*
 * Turns parsed JSON into expression trees, and rewrites older JSON shapes when a first reading
 * fails. A node's key selects a reader from a table built once, and that reader handles the
 * payload; the small readers here cover spans, dialects, characters, reals and unit values.
 * Failures are recorded in the `ReadState` passed down the calls, while the boolean results only
 * stop the reading; the entry functions turn the recorded message into an error. The upgrade
 * functions call one another according to whether a value stands where an expression, a record or
 * other data is expected.
 */
#include "ast_json/reader.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "ast_json/read_kinds.h"
#include "ast_json/read_text.h"
#include "expressions/kinds.h"
#include "expressions/nodes/leaves.h"
#include "stack.h"
#include "text.h"

namespace tarnwick::ast_json {

namespace detail {

namespace {

// `table` is indexed by kind, while `by_key` maps a key to that index. Neither changes after
// construction, so readers can share them.
struct KindReaders {
  std::array<KindReader, kKindCount> table{};
  // Kind keys in byte order, for the lookup of a node's key.
  std::array<std::pair<std::string_view, Kind>, kKindCount> by_key{};
  KindReaders() {
#define TW_READ_KINDS_FILL(N) fill_kind_readers_##N(table.data());
    // Expands to one call per part, each filling the slots of its own kinds. The array starts out
    // null, so a kind that belongs to no part would leave a null function pointer to be called.
    TW_READ_KINDS_PARTS(TW_READ_KINDS_FILL)
#undef TW_READ_KINDS_FILL
    for (std::size_t k = 0; k < kKindCount; ++k) by_key[k] = {kKindKeys[k], static_cast<Kind>(k)};
    // Pairs compare by key first, which is the order that the binary search in `find` relies on.
    std::sort(by_key.begin(), by_key.end());
  }
  const std::pair<std::string_view, Kind>* find(std::string_view key) const {
    auto it = std::lower_bound(by_key.begin(), by_key.end(), key,
                               [](const auto& entry, std::string_view k) { return entry.first < k; });
    // The search gives the first entry not below the key, which for an unknown key is a neighbour
    // or the end, so equality still has to be tested.
    return it != by_key.end() && it->first == key ? &*it : nullptr;
  }
};

const KindReaders& kind_readers() {
  // Built on first use; the language lets one thread initialise it while others wait. Its static
  // lifetime keeps the entry pointers returned by `find` valid.
  static const KindReaders readers;
  return readers;
}

}  // namespace

bool read_node_entry(ReadState& st, std::string_view key, const JsonValue* payload, Expression& out) {
  const auto* entry = kind_readers().find(key);
  if (entry == nullptr) return st.fail(unknown_variant(key, kKindKeys));
  // One node level per call: continue on a fresh stack segment when the
  // stack runs low, so trees of any depth are read.
  return stack::grow_stack(
      [&] { return kind_readers().table[static_cast<std::size_t>(entry->second)](st, payload, out); });
}

namespace {

// The digits of a number, "_" allowed between two of them; gives the
// position after them.
std::size_t skip_digits(std::string_view t, std::size_t i) {
  // An underscore counts only with a digit on both sides: "1_000" is taken whole, while "1__0"
  // stops after the 1. With no digit at `i`, the position comes back unchanged, which callers use
  // to detect an empty run.
  while (i < t.size() && (is_ascii_digit(t[i]) || (t[i] == '_' && i > 0 && is_ascii_digit(t[i - 1]) &&
                                                   i + 1 < t.size() && is_ascii_digit(t[i + 1]))))
    ++i;
  return i;
}

// A number as the readers and the builders write one: an optional sign,
// then digits with an optional fraction and exponent, a hexadecimal
// 0x form, or one of NaN, inf and infinity (any case).
bool is_number_text(std::string_view t) {
  std::size_t i = 0;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
  const std::string_view rest = t.substr(i);
  if (word_equal(rest, "nan") || word_equal(rest, "inf") || word_equal(rest, "infinity")) return true;
  // A bare "0x" is too short for this branch. The decimal path then reads the 0, stops at the x
  // and refuses the text.
  if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X')) {
    // Hexadecimal digits ("_" between them), an optional fraction and a
    // power-of-two exponent, as the tokenizer reads them.
    std::size_t j = 2;
    // Moves the shared position `j` over one run and tells whether it took anything. A run cannot
    // begin with an underscore.
    auto hex_run = [&] {
      const std::size_t from = j;
      while (j < rest.size() && (is_hex_digit(rest[j]) || (rest[j] == '_' && j > from))) ++j;
      return j > from;
    };
    if (!hex_run()) return false;
    if (j < rest.size() && rest[j] == '.') {
      ++j;
      if (!hex_run()) return false;
    }
    if (j < rest.size() && (rest[j] == 'p' || rest[j] == 'P')) {
      ++j;
      if (j < rest.size() && (rest[j] == '-' || rest[j] == '+')) ++j;
      const std::size_t from = j;
      // The exponent's digits are decimal although the others are hexadecimal. "0x1.8p3" passes as
      // the runs "1" and "8" and the exponent 3; "0x1p" is refused, as this exponent needs a
      // digit.
      j = skip_digits(rest, j);
      if (j == from) return false;
    }
    return j == rest.size();
  }
  const std::size_t int_end = skip_digits(t, i);
  bool digits = int_end > i;
  i = int_end;
  if (i < t.size() && t[i] == '.') {
    const std::size_t frac_end = skip_digits(t, i + 1);
    // Digits on either side of the point are enough: "5." and ".5" pass, "." does not.
    digits = digits || frac_end > i + 1;
    i = frac_end;
  }
  if (!digits) return false;
  // The tokenizer's exponent: the letter, an optional sign and digits,
  // possibly none (`1e` is one number).
  if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
    ++i;
    if (i < t.size() && (t[i] == '-' || t[i] == '+')) ++i;
    i = skip_digits(t, i);
  }
  // The whole text must be used up, because it goes into SQL without quotes and a remainder would
  // be read there as further SQL: "1 + 2" stops at the first space and is refused.
  return i == t.size();
}

// Hexadecimal digits, "_" allowed among them (the tokenizer keeps digit
// separators where the dialect does).
bool is_hex_text(std::string_view t) {
  // Empty text passes, since there is no character to fail the test.
  return std::all_of(t.begin(), t.end(), [](char c) { return is_hex_digit(c) || c == '_'; });
}

bool refuse_literal_text(ReadState& st, std::string_view text, std::string_view expected) {
  std::string message = "invalid value: string ";
  append_quoted(message, text);
  message += ", expected ";
  message += expected;
  return st.fail(std::move(message));
}

}  // namespace

bool check_literal(ReadState& st, const ast::Literal& literal) {
  // The texts the writer puts into SQL without quotes.
  if (const auto* number = literal.get_if<ast::Literal::Number>()) {
    if (!is_number_text(number->_0)) return refuse_literal_text(st, number->_0, "a number");
  } else if (const auto* hex = literal.get_if<ast::Literal::HexNumber>()) {
    if (!is_hex_text(hex->_0)) return refuse_literal_text(st, hex->_0, "hexadecimal digits");
  } else if (const auto* hex_string = literal.get_if<ast::Literal::HexString>()) {
    if (!is_hex_text(hex_string->_0)) return refuse_literal_text(st, hex_string->_0, "hexadecimal digits");
  } else if (const auto* quoted = literal.get_if<ast::Literal::QuotedHexString>()) {
    if (!is_hex_text(quoted->_0)) return refuse_literal_text(st, quoted->_0, "hexadecimal digits");
  }
  // Literals of the other kinds, and texts that passed their check, end here.
  return true;
}

bool read_node(ReadState& st, const JsonValue& v, Expression& out) {
  // A null pointer means that no payload was given, which differs from a payload of JSON null:
  // that arrives as a pointer to a null value.
  if (const std::string* key = v.as_string()) return read_node_entry(st, *key, nullptr, out);
  const JsonValue::Object* o = v.as_object();
  if (o == nullptr) return st.fail(invalid_type(v, "string or map"));
  // Also guards the calls to `front` below, which need an entry to exist.
  if (o->size() != 1) return st.fail("invalid value: map, expected map with a single key");
  return read_node_entry(st, o->front().first, &o->front().second, out);
}

bool read_unit_payload(ReadState& st, const JsonValue& v, std::string_view name) {
  if (v.is_null()) return true;
  // A buffered reading also takes an empty array or an empty object as the unit value; otherwise
  // null is the only accepted form.
  if (st.buffered()) {
    const JsonValue::Array* array = v.as_array();
    const JsonValue::Object* object = v.as_object();
    if ((array != nullptr && array->empty()) || (object != nullptr && object->empty())) return true;
  }
  return st.fail(invalid_type(v, "unit struct " + std::string(name)));
}

// `length` is what the input holds and `taken` what the reader uses. For 5 and 4, a buffered
// reading says "invalid length 5, expected 4 elements in sequence"; otherwise the expectation is
// "fewer elements in array".
bool too_long(ReadState& st, std::size_t length, std::size_t taken) {
  if (st.buffered()) return st.fail(invalid_length(length, elements(taken) + " in sequence"));
  return st.fail(invalid_length(length, "fewer elements in array"));
}

// On success `name` and `content` refer into `v` and own nothing, so `v` must outlive them and
// stay unchanged. A null `content` means that the name stood alone as a string.
bool external_name(ReadState& st, const JsonValue& v, std::string_view& name, const JsonValue*& content) {
  if (const std::string* s = v.as_string()) {
    name = *s;
    content = nullptr;
    return true;
  }
  const JsonValue::Object* o = v.as_object();
  if (o == nullptr) return st.fail(invalid_type(v, "string or map"));
  if (o->size() != 1) return st.fail("invalid value: map, expected map with a single key");
  name = o->front().first;
  content = &o->front().second;
  return true;
}

bool unit_content(ReadState& st, const JsonValue* content) {
  if (content == nullptr || content->is_null()) return true;
  // Narrower than `read_unit_payload`: an empty array is refused here even in a buffered reading.
  if (st.buffered()) {
    const JsonValue::Object* o = content->as_object();
    if (o != nullptr && o->empty()) return true;
  }
  return st.fail(invalid_type(*content, "unit"));
}

bool read_character(ReadState& st, const JsonValue& v, std::string& out) {
  const std::string* s = v.as_string();
  if (s == nullptr) return st.fail(invalid_type(v, "a character"));
  // A string of the wrong length has the right type, so it is reported as an invalid value. The
  // empty string is refused here too.
  if (!one_code_point(*s)) return st.fail(invalid_value(v, "a character"));
  out = *s;
  return true;
}

// A source position: a record of four sizes, read as any record is.
bool read_span(ReadState& st, const JsonValue& v, Span& out) {
  static constexpr std::string_view kKeys[] = {"column", "end", "line", "start"};  // in byte order
  // Must match `kKeys` index by index, as one index selects both the key and its target. The
  // second array serves the positional form instead.
  std::uint32_t* in_key_order[] = {&out.column, &out.end, &out.line, &out.start};
  std::uint32_t* in_declaration_order[] = {&out.start, &out.end, &out.line, &out.column};
  if (const JsonValue::Object* o = v.as_object()) {
    bool given[4] = {};
    for (const JsonValue::Member& m : *o) {
      for (std::size_t i = 0; i < 4; ++i) {
        // A member that matches no key is passed over without its value being read.
        if (std::string_view(m.first) != kKeys[i]) continue;
        if (!read_integer(st, m.second, *in_key_order[i], Scalar::Usize)) return false;
        given[i] = true;
      }
    }
    // These index `kKeys` as start, end, line, column, so the first gap is reported in declaration
    // order: an empty object gives "missing field `start`".
    for (std::size_t i : {3, 1, 2, 0}) {
      if (!given[i]) return st.fail(missing_field(kKeys[i]));
    }
    return true;
  }
  if (const JsonValue::Array* a = v.as_array()) {
    for (std::size_t i = 0; i < 4; ++i) {
      // Reaching the end early reports the number of elements found, so an array of three gives
      // "invalid length 3".
      if (i == a->size()) return st.fail(invalid_length(i, "struct Span with 4 elements"));
      if (!read_integer(st, (*a)[i], *in_declaration_order[i], Scalar::Usize)) return false;
    }
    // Tested after the four reads, so a bad element among the first four is reported before a
    // surplus one.
    if (a->size() > 4) return too_long(st, a->size(), 4);
    return true;
  }
  return st.fail(invalid_type(v, "struct Span"));
}

// A dialect is a unit variant named by its serialized name.
bool read_dialect(ReadState& st, const JsonValue& v, DialectType& out) {
  std::string_view name;
  const JsonValue* content = nullptr;
  if (!external_name(st, v, name, content)) return false;
  const std::optional<DialectType> type = dialect_from_serialized_name(name);
  // The name is judged before its content, so an unknown dialect with a wrong payload is reported
  // as an unknown variant. `out` is written only after both checks.
  if (!type) return st.fail(unknown_variant(name, kDialectNames));
  if (!unit_content(st, content)) return false;
  out = *type;
  return true;
}

bool read_real(ReadState& st, const JsonValue& v, double& out) {
  if (const auto* d = std::get_if<double>(&v.storage())) {
    out = *d;
  } else if (const auto* i = std::get_if<std::int64_t>(&v.storage())) {
    // Integers are accepted as reals. Beyond 2^53 the conversion may round: 9007199254740993
    // becomes 9007199254740992.
    out = static_cast<double>(*i);
  } else if (const auto* u = std::get_if<std::uint64_t>(&v.storage())) {
    out = static_cast<double>(*u);
  } else {
    return st.fail(invalid_type(v, "f64"));
  }
  return true;
}

}  // namespace detail

Result<Expression> deserialize_expression(const JsonValue& value) {
  detail::ReadState st;
  Expression out;
  if (!detail::read_node(st, value, out)) return Error::invalid_input(std::move(st.message()));
  return out;
}

Result<std::vector<Expression>> deserialize_expression_list(const JsonValue& value) {
  detail::ReadState st;
  std::vector<Expression> out;
  if (!detail::read_value(st, value, out)) return Error::invalid_input(std::move(st.message()));
  return out;
}

namespace {

std::string both_errors(const Error& second, const Error& first) {
  return second.message + "; original error: " + first.message;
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

// An UPDATE assignment's column was once one identifier whose name held its
// dotted parts joined (t.x), written part by part: now it is one identifier
// per part. Each part takes the old quoted flag, the last one the comments
// and the position too, so that the tree writes the SQL it wrote.
void upgrade_assignments(JsonValue::Array& set) {
  for (JsonValue& pair : set) {
    JsonValue::Array* members = pair.as_array_mut();
    // An entry that is not a pair stays as it is, for the second reading to judge.
    if (members == nullptr || members->size() != 2) continue;
    // The assigned value is upgraded before the column is examined, so it is rewritten even when
    // the column needs no change.
    upgrade_expression_json((*members)[1]);
    JsonValue& column = (*members)[0];
    // A column that is already an array of identifiers is no object and is skipped, so a second
    // pass leaves it alone.
    const JsonValue* name = column.is_object() ? column.find("name") : nullptr;
    if (name == nullptr || name->as_string() == nullptr) continue;
    // Copied, because `column` is moved from below while its name is still being cut up. The flag
    // is copied for the same reason, and counts as false when absent.
    const std::string text = *name->as_string();
    const JsonValue* quoted = column.find("quoted");
    const JsonValue flag = quoted != nullptr ? *quoted : JsonValue(false);
    JsonValue::Array parts;
    std::size_t start = 0;
    // For "t.x" the loop finds the dot at 1, adds a part named "t" and sets `start` to 2; the
    // rest, "x", becomes the last part. A name without a dot skips the loop and gives an array of
    // one.
    for (std::size_t dot = text.find('.'); dot != std::string::npos; dot = text.find('.', start)) {
      JsonValue part = JsonValue::object();
      part.set("name", text.substr(start, dot - start));
      part.set("quoted", flag);
      parts.push_back(std::move(part));
      start = dot + 1;
    }
    // Moving the old object keeps its remaining members with the last part; only its name is then
    // replaced.
    JsonValue last = std::move(column);
    last.set("name", text.substr(start));
    parts.push_back(std::move(last));
    column = JsonValue(std::move(parts));
  }
}

}  // namespace

void upgrade_expression_json(JsonValue& value) {
  stack::grow_stack([&value] {
    // An array at an expression position is treated as a list of expressions, each upgraded on its
    // own.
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
    // A node has exactly one key, so an object with several is taken as a bare record and its
    // fields are upgraded directly.
    if (object->size() > 1) {
      upgrade_record_fields_json(value);
      return;
    }
    auto& [key, inner] = object->front();
    if (key == "is_null") {
      JsonValue::Array* one = inner.as_array_mut();
      // Only a one-element array is the older form. Other arrays fall through and have their
      // elements upgraded, and the record form reaches the field rewrite at the end.
      if (one != nullptr && one->size() == 1) {
        // The operand is moved out before `inner` is overwritten with the new record, which then
        // holds it under `this`.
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
      // Only an empty object is replaced by JSON null; a payload with members goes on to the
      // general rewrite below.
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
  // Deep input recurses through here as well as through expressions, so this level also makes sure
  // of its stack. The loop changes values and leaves the list of members as it is, which keeps
  // `members` valid.
  stack::grow_stack([members] {
    for (auto& [key, value] : *members) {
      JsonValue::Array* array = value.as_array_mut();
      // Tested first because the elements of `set` are pairs, not expressions. If its value is no
      // array, it ends up as nested data.
      if (array != nullptr && key == "set") {
        upgrade_assignments(*array);
      } else if (array != nullptr &&
                 listed(std::begin(kExpressionListKeys), std::end(kExpressionListKeys), key)) {
        upgrade_elements(*array);
      } else if (listed(std::begin(kExpressionKeys), std::end(kExpressionKeys), key)) {
        // Under these keys `{}` stands for a null expression and is rewritten; as nested data it
        // has no members to visit and stays `{}`.
        upgrade_expression_json(value);
      } else {
        upgrade_nested_json(value);
      }
    }
  });
}

void upgrade_nested_json(JsonValue& value) {
  if (JsonValue::Array* array = value.as_array_mut()) {
    // Only the array branch grows the stack here, as `upgrade_record_fields_json` does it for
    // objects.
    stack::grow_stack([array] {
      for (JsonValue& element : *array) upgrade_nested_json(element);
    });
  } else if (value.is_object()) {
    upgrade_record_fields_json(value);
  }
}

Result<Expression> decode_expression_json(JsonValue value) {
  Result<Expression> first = deserialize_expression(value);
  if (first.ok()) return first;
  // Runs only after a failed reading, so current documents skip the rewrite. The first reading
  // took `value` as const, so the upgrade starts from the original input.
  upgrade_expression_json(value);
  Result<Expression> second = deserialize_expression(value);
  if (second.ok()) return second;
  return Error::invalid_input(both_errors(second.error(), first.error()));
}

Result<std::vector<Expression>> decode_expression_list_json(JsonValue value) {
  if (!value.is_array()) {
    const std::string message = detail::invalid_type(value, "a sequence");
    // No rewrite turns another value into an array, so no second reading is tried and the one
    // message fills both places.
    return Error::invalid_input(message + "; original error: " + message);
  }
  Result<std::vector<Expression>> first = deserialize_expression_list(value);
  if (first.ok()) return first;
  // The pointer cannot be null, as anything but an array returned above. The elements are upgraded
  // one by one, so each is treated as a tree of its own.
  upgrade_elements(*value.as_array_mut());
  Result<std::vector<Expression>> second = deserialize_expression_list(value);
  if (second.ok()) return second;
  return Error::invalid_input(both_errors(second.error(), first.error()));
}

}  // namespace tarnwick::ast_json
