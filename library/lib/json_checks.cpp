// SQL/JSON constructor RETURNING types and PostgreSQL JSON_AGG modifiers
// that T-SQL-like targets cannot reproduce.
#include <string>
#include <type_traits>
#include <variant>

#include "expressions/nodes/columns_constraints.h"
#include "expressions/nodes/data_type.h"
#include "expressions/nodes/functions_111_250.h"
#include "expressions/nodes/functions_251_379.h"
#include "expressions/nodes/functions_json_path_757_839.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements_operators_clauses.h"
#include "lib/checks.h"
#include "lib/walk.h"
#include "text.h"

namespace tarnwick {

namespace {

using K = Kind;
using D = DialectType;

// These traits are false by default and true for one wrapper template each. debug_text asks them
// inside if constexpr, so only the branch that fits a type is compiled for it.
template <class T>
struct is_optional : std::false_type {};
template <class T>
struct is_optional<std::optional<T>> : std::true_type {};
// OptionalBox counts as an optional too, so it prints None or Some(...) just like std::optional.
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

// Matched by shape: the type has a data member `value` that offers index(), as ast::DataType does
// with its variant.
template <class T>
concept Variant = requires(const T& t) {
  t.value.index();
};
// A record is recognised by its static kName. debug_text tries Variant first, so a type that meets
// both concepts prints as its active alternative and its own name is not written.
template <class T>
concept Record = requires(const T& t) {
  T::kName;
};

// The debug text of a data type value: a variant as its alternative, a
// record as its name and `{ field: value, ... }` (a record without fields
// as its bare name), an optional as None / Some(value), texts quoted.
template <class T>
void debug_text(const T& value, std::string& out) {
  // Must come before the integral branch: bool is an integral type and would otherwise print as 1
  // or 0.
  if constexpr (std::is_same_v<T, bool>) {
    out += value ? "true" : "false";
  } else if constexpr (std::is_same_v<T, std::string>) {
    out += '"';
    for (char c : value) {
      // Only the quote and the backslash are escaped, so a"b prints as "a\"b"; a line break goes
      // into the text as it is.
      if (c == '"' || c == '\\') out += '\\';
      out += c;
    }
    out += '"';
  } else if constexpr (std::is_enum_v<T>) {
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
    // A box leaves no trace in the text; its content prints as if held directly.
    debug_text(value.get(), out);
  } else if constexpr (Variant<T>) {
    std::visit([&](const auto& alt) { debug_text(alt, out); }, value.value);
  } else if constexpr (Record<T>) {
    out += T::kName;
    // Also records whether a field was seen at all: the opening brace comes with the first field,
    // so a record without fields gets neither brace. Two fields give `Name { a: 1, b: None }`.
    bool first = true;
    T::fields(value, [&](const FieldInfo& info, const auto& member) {
      out += first ? " { " : ", ";
      first = false;
      out += info.name;
      out += ": ";
      debug_text(member, out);
    });
    if (!first) out += " }";
  } else {
    // A type that fits no branch, such as double, still compiles and prints as a question mark.
    out += "?";
  }
}

// Looks only at which alternative is held, so a VarChar passes whatever its length.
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

// The debug text becomes part of the message, so types that differ in one parameter give different
// messages.
void test_returning_type(const ast::DataType& type, std::vector<std::string>& m) {
  if (text_or_json_type(type)) return;
  std::string text;
  debug_text(type, text);
  push_unique_message(m, returning_message(text));
}

// The message a node adds, if any.
void json_constructor_node(const Expression& node, std::vector<std::string>& m) {
  // K::JsonObject is a different kind from K::JSONObject below: it holds a data type directly,
  // while the other four kinds hold an expression under "return_type".
  if (const auto* o = node.get_if<K::JsonObject>()) {
    if (o->returning_type) test_returning_type(*o->returning_type, m);
    return;
  }
  const Kind k = node.kind();
  if (k != K::JSONObject && k != K::JSONObjectAgg && k != K::JSONArray && k != K::JSONArrayAgg) return;
  const auto* ret = field_of<Expression>(node, "return_type");
  if (!ret) return;
  const Expression* x = ret;
  // Peels nested JSONFormat layers to reach the type. A format without an operand ends the loop as
  // it stands and is then reported as a non-data-type expression.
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

// "JSON_AGG" or "JSONB_AGG" when the name is one of them (ASCII case folded).
std::string_view json_agg_name(std::string_view name) {
  if (word_equal(name, "JSON_AGG")) return "JSON_AGG";
  if (word_equal(name, "JSONB_AGG")) return "JSONB_AGG";
  return {};
}

// The tests are independent, so one call can add several messages: JSON_AGG(DISTINCT a, b) gives
// both the argument count and the DISTINCT one. A quoted Function name is left alone.
void json_agg_node(const Expression& node, std::vector<std::string>& m) {
  auto add = [&](std::string_view name, const char* what) {
    push_unique_message(m, "PostgreSQL " + std::string(name) + " with " + what);
  };
  if (const auto* f = node.get_if<K::Function>(); f && !f->quoted) {
    std::string_view name = json_agg_name(f->name);
    if (name.empty()) return;
    if (f->args.size() != 1) add(name, "invalid argument count");
    if (f->distinct) add(name, "DISTINCT");
  } else if (const auto* a = node.get_if<K::AggregateFunction>()) {
    std::string_view name = json_agg_name(a->name);
    if (name.empty()) return;
    if (a->args.size() != 1) add(name, "invalid argument count");
    if (a->distinct) add(name, "DISTINCT");
    if (a->filter) add(name, "FILTER");
    if (a->limit || a->ignore_nulls) add(name, "unsupported aggregate modifiers");
  } else if (const auto* filter = node.get_if<K::Filter>()) {
    // Here the FILTER wraps the call as a node of its own, so the name comes from the operand. A
    // node has one kind, so at most one of the two lookups sets it.
    std::string_view name;
    if (const auto* inner = filter->this_.get_if<K::AggregateFunction>()) name = json_agg_name(inner->name);
    if (const auto* inner = filter->this_.get_if<K::Function>(); inner && !inner->quoted) {
      name = json_agg_name(inner->name);
    }
    if (!name.empty()) add(name, "FILTER");
  }
}

// The common frame of both checks: the walk, the early stop under
// immediate, and the summary error.
template <class NodeTest>
Status gather(const Expression& tree, D target, const TranspileOptions& options, NodeTest&& test) {
  const bool immediate = options.unsupported_level == ErrorLevel::Immediate;
  std::vector<std::string> messages;
  walk_preorder(tree, [&](const Expression& node) {
    test(node, messages);
    // Asked after the node's test has finished, so even under Immediate the first failing node
    // reports everything it found before the walk stops.
    return !(immediate && !messages.empty());
  });
  if (messages.empty()) return {};
  return unsupported_summary(messages, options, target);
}

}  // namespace

Status check_json_constructor_returning(const Expression& statement, DialectType source, DialectType target,
                                        const TranspileOptions& options) {
  // Relies on the order of ErrorLevel: levels below Raise skip the check.
  if (options.unsupported_level < ErrorLevel::Raise || source == target) return {};
  if (target != D::TSQL && target != D::Fabric) return {};
  return gather(statement, target, options, json_constructor_node);
}

Status check_json_agg_modifiers(const Expression& statement, DialectType source, DialectType target,
                                const TranspileOptions& options) {
  if (options.unsupported_level < ErrorLevel::Raise) return {};
  // Needs no source == target test, because the accepted sources and the accepted targets have no
  // dialect in common.
  if (source != D::PostgreSQL && source != D::CockroachDB) return {};
  if (target != D::TSQL && target != D::Fabric) return {};
  return gather(statement, target, options, json_agg_node);
}

}  // namespace tarnwick
