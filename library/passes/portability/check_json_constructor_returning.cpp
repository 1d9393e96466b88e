// SQL/JSON constructors whose RETURNING type T-SQL and Fabric cannot
// reproduce (anything but a text or JSON type); gathered over the statement,
// under raise and immediate, for pairs of two different dialects.
#include <string>
#include <type_traits>
#include <variant>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/json_functions.h"
#include "expressions/nodes/shared_records.h"
#include "passes/check_support.h"
#include "passes/checks.h"
#include "text.h"
#include "transforms/dialect_groups.h"
#include "transforms/pass_row.h"
#include "transforms/statement_context.h"

namespace tarnwick {

namespace {

using K = Kind;

// These traits let debug_text choose a branch by type at compile time. OptionalBox counts as an
// optional because it is tested and dereferenced in the same way.
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
template <class T>
struct is_optional<OptionalBox<T>> : std::true_type {};
template <class T>
struct is_vector : std::false_type {};
template <class T>
struct is_vector<std::vector<T>> : std::true_type {};
template <class T>
struct is_box : std::false_type {};
template <class T>
struct is_box<Box<T>> : std::true_type {};

// Matches a type whose `value` member has an index(), as a std::variant does; ast::DataType is one
// of them.
template <class T>
concept Variant = requires(const T& t) {
  t.value.index();
};
// Matches a type with a static kName; debug_text also needs its static `fields`, which passes each
// field's info and value to a callback.
template <class T>
concept Record = requires(const T& t) {
  T::kName;
};

// The debug text of a data type value: a variant as its alternative, a
// record as its name and `{ field: value, ... }` (a record without fields
// as its bare name), an optional as None / Some(value), texts quoted.
template <class T>
void debug_text(const T& value, std::string& out) {
  // bool has to come before the integral test, because std::is_integral_v<bool> is true and would
  // print 1 or 0.
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, std::string>) {
    out += '"';
    for (char c : value) {
      // Quotes and backslashes get a backslash, so a"b comes out as "a\"b" and the end of the text
      // stays clear.
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  } else if constexpr (std::is_enum_v<T>) {
    // An enum prints as its number, and the cast is needed because std::to_string takes no scoped
    // enum.
    out += std::to_string(static_cast<unsigned>(value));
  } else if constexpr (std::is_integral_v<T>) {
    out += std::to_string(value);
  } else if constexpr (is_optional<T>::value) {
    if (!value) {
      out += "None";
    } else {
      out += "Some(";
      debug_text(*value, out);
      out += ')';
    }
  } else if constexpr (is_vector<T>::value) {
    out += '[';
    for (std::size_t i = 0; i < value.size(); ++i) {
      if (i) out += ", ";
      debug_text(value[i], out);
    }
    out += ']';
  } else if constexpr (is_box<T>::value) {
    debug_text(value.get(), out);
  } else if constexpr (Variant<T>) {
    // The wrapper adds no text of its own. This test precedes the Record one, so a type that fits
    // both prints as its alternative.
    std::visit([&](const auto& alt) { debug_text(alt, out); }, value.value);
  } else if constexpr (Record<T>) {
    out += T::kName;
    bool first = true;
    // A record R with a = 1 and an empty optional b prints `R { a: 1, b: None }`. If no field is
    // visited, `first` stays true and neither brace is written.
    T::fields(value, [&](const FieldInfo& info, const auto& member) {
      out += first ? " { " : ", ";
      first = false;
      out += info.name;
      out += ": ";
      debug_text(member, out);
    });
    if (!first) out += " }";
  } else {
    // Keeps the template compiling for a field type that none of the branches above handle.
    out += "?";
  }
}

bool text_or_json_type(const ast::DataType& t) {
  using T = ast::DataType;
  return std::holds_alternative<T::Char>(t.value) || std::holds_alternative<T::VarChar>(t.value) ||
         std::holds_alternative<T::String>(t.value) || std::holds_alternative<T::Text>(t.value) ||
         std::holds_alternative<T::TextWithLength>(t.value) || std::holds_alternative<T::Json>(t.value) ||
         std::holds_alternative<T::JsonB>(t.value);
}

std::string returning_message(std::string_view what) {
  return "SQL/JSON constructor RETURNING " + std::string(what) + " cannot be preserved";
}

void test_returning_type(const ast::DataType& type, std::vector<std::string>& m) {
  // An accepted type leaves before any text is built, so the debug form is made only for a
  // message.
  if (text_or_json_type(type)) return;
  std::string text;
  debug_text(type, text);
  push_unique_message(m, returning_message(text));
}

// The RETURNING clause of a SQL/JSON constructor node, when present.
const Expression* returning_type_of(const Expression& node) {
  const std::optional<Expression>* r = nullptr;
  if (const auto* o = node.get_if<K::JSONObject>()) {
    r = &o->return_type;
  } else if (const auto* o = node.get_if<K::JSONObjectAgg>()) {
    r = &o->return_type;
  } else if (const auto* a = node.get_if<K::JSONArray>()) {
    r = &a->return_type;
  } else if (const auto* a = node.get_if<K::JSONArrayAgg>()) {
    r = &a->return_type;
  }
  // `r` is null for a node of another kind, and `*r` is empty for a constructor without RETURNING;
  // both give nullptr. Otherwise the pointer leads into `node` and must not outlive it.
  return r && *r ? &**r : nullptr;
}

// The message a node adds, if any.
void json_constructor_node(const Expression& node, std::vector<std::string>& m) {
  // JsonObject is a different kind from JSONObject: its RETURNING is held as a data type already,
  // so it is tested directly, without the unwrapping below.
  if (const auto* o = node.get_if<K::JsonObject>()) {
    if (o->returning_type) test_returning_type(*o->returning_type, m);
    return;
  }
  const Kind k = node.kind();
  if (k != K::JSONObject && k != K::JSONObjectAgg && k != K::JSONArray && k != K::JSONArrayAgg) return;
  const Expression* ret = returning_type_of(node);
  if (!ret) return;
  const Expression* x = ret;
  // Steps through FORMAT wrappers to the type they hold. A wrapper without an operand ends the
  // loop with `x` still on it, so it is reported below as a non-data-type expression.
  while (const auto* f = x->get_if<K::JSONFormat>()) {
    if (!f->this_) break;
    x = &*f->this_;
  }
  if (const auto* t = x->get_if<K::DataType>()) {
    test_returning_type(*t, m);
  } else {
    push_unique_message(m, returning_message("non-data-type expression"));
  }
}

Status check_row(const Expression& statement, const StatementContext& c, const TranspileOptions& options) {
  return check_json_constructor_returning(statement, c.read_kind(), c.write_kind(), options);
}

}  // namespace

Status check_json_constructor_returning(const Expression& statement, DialectType source, DialectType target,
                                        const TranspileOptions& options) {
  // Equal dialects leave here, which matches Relation::Different in the row below and keeps a
  // direct call in step with it.
  if (options.unsupported_level < ErrorLevel::Raise || source == target) return {};
  if (!kTsqlFamily.contains(target)) return {};
  return gather_findings(statement, target, options, json_constructor_node);
}

// The kinds repeat the five constructors json_constructor_node looks at; a constructor added there
// has to be listed here too, or a statement holding only that one could be passed over.
TW_PASS_ROW(check_json_constructor_returning){
    .name = "check_json_constructor_returning",
    .stage = Stage::Portability,
    .after = {"check_vertica_constructs",
              "both can change a JSONArray, JSONArrayAgg or 3 other kinds, from vertica to tsql or fabric"},
    .action = Action::Check,
    .write = kTsqlFamily,
    .relation = Relation::Different,
    .least_level = ErrorLevel::Raise,
    .check = check_row,
    .kinds = {K::JsonObject, K::JSONObject, K::JSONObjectAgg, K::JSONArray, K::JSONArrayAgg},
};

}  // namespace tarnwick
