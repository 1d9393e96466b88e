#include "field_views.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

#include "ast_json/reader.h"
#include "ast_json/writer.h"
#include "errors.h"
#include "expression.h"
#include "expressions/walk.h"
#include "node_access.h"
#include "plain_data.h"
#include "pyref.h"
#include "stack.h"

namespace tarnwick::python {

namespace {

using ast_json::JsonValue;

// The node's plain-data form; a failure raises `GenerateError`.
std::optional<JsonValue> plain_form(const Expression& node) {
  Result<JsonValue> value = ast_json::serialize_expression(node);
  if (!value.ok()) {
    raise_exception(ExceptionClass::GenerateError,
                    "Failed to serialize expression: " + value.error().message);
    return std::nullopt;
  }
  return std::move(*value);
}

// The field map: the value of the form's one entry when it is an object.
const JsonValue* field_map(const JsonValue& form) {
  const JsonValue::Object* object = form.as_object();
  if (object == nullptr || object->empty()) return nullptr;
  const JsonValue& payload = object->front().second;
  return payload.is_object() ? &payload : nullptr;
}

// Whether a plain-data value has the shape of a node: one entry, named by a
// kind key, holding null or a record.
std::optional<Kind> node_shape(const JsonValue& value) {
  static const auto* keys = [] {
    auto* map = new std::unordered_map<std::string_view, Kind>();
    for (std::size_t k = 0; k < kKindCount; ++k) map->emplace(kKindKeys[k], static_cast<Kind>(k));
    return map;
  }();
  const JsonValue::Object* object = value.as_object();
  if (object == nullptr || object->size() != 1) return std::nullopt;
  const JsonValue& payload = object->front().second;
  if (!payload.is_null() && !payload.is_object()) return std::nullopt;
  const auto found = keys->find(object->front().first);
  if (found == keys->end()) return std::nullopt;
  return found->second;
}

// The direct children of a node that sit under one field: the field itself
// (path [field]) or the items of a list field (path [field, i]).
class FieldChildren final : public ChildVisitor {
 public:
  explicit FieldChildren(std::string_view field) : field_(field) {}
  void visit(const Path& path, const Expression& child) override {
    if (path.empty() || path[0].is_index() || path[0].name != field_) return;
    if (path.size() == 1) {
      single = &child;
    } else if (path.size() == 2 && path[1].is_index()) {
      if (items.size() <= path[1].index) items.resize(path[1].index + 1, nullptr);
      items[path[1].index] = &child;
    }
  }
  const Expression* single = nullptr;
  std::vector<const Expression*> items;

 private:
  std::string_view field_;
};

// Plain values as Python objects: objects become dicts in key order.
PyObject* json_value_into_py(const JsonValue& value) {
  return std::visit(
      [](const auto& x) -> PyObject* {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::nullptr_t>) {
          Py_RETURN_NONE;
        } else if constexpr (std::is_same_v<T, bool>) {
          return PyBool_FromLong(x ? 1 : 0);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          return PyLong_FromLongLong(x);
        } else if constexpr (std::is_same_v<T, std::uint64_t>) {
          return PyLong_FromUnsignedLongLong(x);
        } else if constexpr (std::is_same_v<T, double>) {
          return PyFloat_FromDouble(x);
        } else if constexpr (std::is_same_v<T, std::string>) {
          return new_text(x);
        } else if constexpr (std::is_same_v<T, JsonValue::Array>) {
          PyRef list(PyList_New(static_cast<Py_ssize_t>(x.size())));
          if (!list) return nullptr;
          for (std::size_t i = 0; i < x.size(); ++i) {
            PyObject* item = stack::grow_stack([&] { return json_value_into_py(x[i]); });
            if (item == nullptr) return nullptr;
            PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item);
          }
          return list.release();
        } else {
          PyRef dict(PyDict_New());
          if (!dict) return nullptr;
          for (const auto& entry : x) {
            const std::string& key = entry.first;
            const JsonValue& member = entry.second;
            PyRef item(stack::grow_stack([&] { return json_value_into_py(member); }));
            if (!item) return nullptr;
            PyRef name(new_text(key));
            if (!name || PyDict_SetItem(dict.get(), name.get(), item.get()) < 0) return nullptr;
          }
          return dict.release();
        }
      },
      value.storage());
}

// One field value of `self`'s node as Python objects: a node field gives a
// node object, a list of nodes a list of them, anything else plain values.
PyObject* field_value_into_py(PyObject* self, std::string_view field, const JsonValue& value) {
  const Expression& node = *expression_node(self);
  if (node_shape(value)) {
    FieldChildren children(field);
    Path path;
    walk_child_paths(node, path, children);
    if (children.single != nullptr) return shared_expression_into_py(share_node(self, children.single));
  } else if (const JsonValue::Array* array = value.as_array()) {
    const bool all_nodes = std::all_of(array->begin(), array->end(),
                                       [](const JsonValue& item) { return node_shape(item).has_value(); });
    if (all_nodes) {
      FieldChildren children(field);
      Path path;
      walk_child_paths(node, path, children);
      const bool complete = children.items.size() == array->size() &&
                            std::none_of(children.items.begin(), children.items.end(),
                                         [](const Expression* child) { return child == nullptr; });
      if (complete) {
        PyRef list(PyList_New(static_cast<Py_ssize_t>(array->size())));
        if (!list) return nullptr;
        for (std::size_t i = 0; i < children.items.size(); ++i) {
          PyObject* item = shared_expression_into_py(share_node(self, children.items[i]));
          if (item == nullptr) return nullptr;
          PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item);
        }
        return list.release();
      }
    }
  }
  // Nodes the child walk does not reach (fields it passes over), and values
  // the reader takes for nodes (an empty record stands for `Null`), become
  // new objects of their own. Only what the writer writes for a node is
  // taken: the reader also takes records given as arrays, which no record
  // written here is.
  const auto node_like = [](const JsonValue& v) {
    const JsonValue::Object* object = v.as_object();
    return node_shape(v).has_value() || (object != nullptr && object->empty());
  };
  if (node_like(value)) {
    Result<Expression> tree = ast_json::decode_expression_json(value);
    if (tree.ok()) return expression_into_py(std::move(*tree));
  }
  if (const JsonValue::Array* array = value.as_array();
      array != nullptr && std::all_of(array->begin(), array->end(), node_like)) {
    Result<std::vector<Expression>> trees = ast_json::decode_expression_list_json(value);
    if (trees.ok()) {
      PyRef list(PyList_New(static_cast<Py_ssize_t>(trees->size())));
      if (!list) return nullptr;
      for (std::size_t i = 0; i < trees->size(); ++i) {
        PyObject* item = expression_into_py(std::move((*trees)[i]));
        if (item == nullptr) return nullptr;
        PyList_SET_ITEM(list.get(), static_cast<Py_ssize_t>(i), item);
      }
      return list.release();
    }
  }
  PyObject* converted = json_value_into_py(value);
  if (converted == nullptr) return raise_conversion_error();
  return converted;
}

// ------------------------------------------------------------ repr text

// Nested values are indented two spaces per level up to this depth and at
// this depth below it, so the text of a deep tree stays linear in its size.
constexpr std::size_t kMaxReprIndentDepth = 32;

void append_indent(std::string& out, std::size_t depth) {
  out.append(2 * (std::min(depth, kMaxReprIndentDepth) + 1), ' ');
}

// The class name of a kind key: each piece between underscores begins with
// a capital ("a_i_classify" gives "AIClassify").
std::string class_name(std::string_view key) {
  std::string out;
  out.reserve(key.size());
  bool start = true;
  for (char c : key) {
    if (c == '_') {
      start = true;
      continue;
    }
    out += start && c >= 'a' && c <= 'z' ? static_cast<char>(c - ('a' - 'A')) : c;
    start = false;
  }
  return out;
}

bool left_out(const JsonValue& value) {
  if (value.is_null()) return true;
  if (const bool* flag = std::get_if<bool>(&value.storage())) return !*flag;
  if (const std::string* text = value.as_string()) return text->empty();
  if (const JsonValue::Array* array = value.as_array()) return array->empty();
  return false;
}

// The record of a node (`{key: record}`) with its class name, or the value
// itself as a record without a name.
struct RecordView {
  const JsonValue::Object* members = nullptr;
  std::string_view key;    // empty: no name
  bool bare_name = false;  // a node whose payload is null
};

RecordView record_view(const JsonValue::Object& object) {
  if (object.size() == 1 && (object.front().second.is_null() || object.front().second.is_object())) {
    return RecordView{object.front().second.as_object(), object.front().first,
                      object.front().second.is_null()};
  }
  return RecordView{&object, {}, false};
}

// Writes the representation text into one buffer. Whether a value's text
// holds a line break is worked out once per value beforehand, so the text
// of a tree of any depth is written in time linear in its length.
class ReprWriter {
 public:
  explicit ReprWriter(std::string& out) : out_(out) {}

  void write(const JsonValue& value, std::size_t depth) {
    if (value.is_null()) {
      out_ += "None";
    } else if (const bool* flag = std::get_if<bool>(&value.storage())) {
      out_ += *flag ? "True" : "False";
    } else if (const std::string* text = value.as_string()) {
      out_ += *text;
    } else if (const JsonValue::Array* array = value.as_array()) {
      if (array->empty()) {
        out_ += "[]";
        return;
      }
      out_ += "[\n";
      for (std::size_t i = 0; i < array->size(); ++i) {
        if (i > 0) out_ += ",\n";
        append_indent(out_, depth);
        stack::grow_stack([&] { write((*array)[i], depth + 1); });
      }
      out_ += ']';
    } else if (const JsonValue::Object* object = value.as_object()) {
      const RecordView view = record_view(*object);
      if (!view.key.empty() || view.bare_name) out_ += class_name(view.key);
      if (view.members != nullptr) write_members(*view.members, depth);
    } else {
      out_ += value.dump();  // a number
    }
  }

 private:
  void write_members(const JsonValue::Object& members, std::size_t depth) {
    bool any = false;
    bool spread = false;
    for (const auto& member : members) {
      const JsonValue& value = member.second;
      if (left_out(value)) continue;
      any = true;
      spread = spread || has_line_break(value);
    }
    if (!any) return;
    out_ += '(';
    if (spread) out_ += '\n';
    bool first = true;
    for (const auto& member : members) {
      const auto& key = member.first;
      const JsonValue& value = member.second;
      if (left_out(value)) continue;
      if (!first) out_ += spread ? ",\n" : ", ";
      first = false;
      if (spread) append_indent(out_, depth);
      out_ += key;
      out_ += '=';
      stack::grow_stack([&] { write(value, depth + 1); });
    }
    out_ += ')';
  }

  // Whether the written text of `value` holds a line break (memoized).
  bool has_line_break(const JsonValue& value) {
    if (const std::string* text = value.as_string()) return text->find('\n') != std::string::npos;
    if (const JsonValue::Array* array = value.as_array()) return !array->empty();
    const JsonValue::Object* object = value.as_object();
    if (object == nullptr) return false;
    const auto known = memo_.find(&value);
    if (known != memo_.end()) return known->second;
    const RecordView view = record_view(*object);
    bool result = false;
    if (view.members != nullptr) {
      for (const auto& entry : *view.members) {
        const JsonValue& member = entry.second;
        if (left_out(member)) continue;
        if (stack::grow_stack([&] { return has_line_break(member); })) {
          result = true;
          break;
        }
      }
    }
    memo_.emplace(&value, result);
    return result;
  }

  std::string& out_;
  std::unordered_map<const JsonValue*, bool> memo_;
};

}  // namespace

std::string write_repr_value(const JsonValue& value, std::size_t depth) {
  std::string out;
  ReprWriter(out).write(value, depth);
  return out;
}

PyObject* expression_repr(PyObject* self) {
  std::optional<JsonValue> form = plain_form(*expression_node(self));
  if (!form) return nullptr;
  return new_text(write_repr_value(*form, 0));
}

PyObject* expression_to_dict(PyObject* self) {
  PyObjectSink sink;
  const Status written = ast_json::write_plain_data(*expression_node(self), sink);
  if (!written.ok()) {
    if (PyErr_Occurred()) return raise_conversion_error();
    PyErr_Format(PyExc_RuntimeError, "Python conversion error: %s", written.error().message.c_str());
    return nullptr;
  }
  return sink.take();
}

PyObject* expression_args(PyObject* self) {
  std::optional<JsonValue> form = plain_form(*expression_node(self));
  if (!form) return nullptr;
  PyRef dict(PyDict_New());
  if (!dict) return nullptr;
  const JsonValue* fields = field_map(*form);
  if (fields == nullptr) return dict.release();
  for (const auto& [key, value] : *fields->as_object()) {
    PyRef item(field_value_into_py(self, key, value));
    if (!item) return nullptr;
    PyRef name(new_text(key));
    if (!name || PyDict_SetItem(dict.get(), name.get(), item.get()) < 0) return nullptr;
  }
  return dict.release();
}

PyObject* expression_arg(PyObject* self, std::string_view name) {
  std::optional<JsonValue> form = plain_form(*expression_node(self));
  if (!form) return nullptr;
  const JsonValue* fields = field_map(*form);
  const JsonValue* value = fields == nullptr ? nullptr : fields->find(name);
  if (value == nullptr) Py_RETURN_NONE;
  return field_value_into_py(self, name, *value);
}

PyObject* expression_text(PyObject* self, std::string_view key) {
  std::optional<JsonValue> form = plain_form(*expression_node(self));
  if (!form) return nullptr;
  const JsonValue* fields = field_map(*form);
  const JsonValue* value = fields == nullptr ? nullptr : fields->find(key);
  if (value == nullptr || value->is_null() || value->is_array()) return new_text("");
  if (const bool* flag = std::get_if<bool>(&value->storage())) return new_text(*flag ? "true" : "false");
  if (const std::string* text = value->as_string()) return new_text(*text);
  if (value->is_object()) {
    if (node_shape(*value)) {
      FieldChildren children(key);
      Path path;
      walk_child_paths(*expression_node(self), path, children);
      return new_text(children.single != nullptr ? expression_name(*children.single) : "");
    }
    const JsonValue* inner = value->find("name");
    const std::string* text = inner == nullptr ? nullptr : inner->as_string();
    return new_text(text != nullptr ? *text : "");
  }
  return new_text(value->dump());  // a number
}

}  // namespace tarnwick::python
