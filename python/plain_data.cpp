/*
 * Converts syntax trees to Python objects and Python objects to plain data. On the way out,
 * `PyObjectSink` receives a stream of events: opening pushes a frame, closing pops it, and a
 * finished value goes through `put` into the container on top or, with none open, into `root_`,
 * which `take` hands over. On the way in, `PlainValueReader` descends through a Python value and
 * fills a `JsonValue`, tracking the containers it is inside. Failures travel as false or null,
 * with the reason in the pending Python exception or in `message`.
 */
#include "plain_data.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "ast_json/writer.h"
#include "stack.h"

namespace tarnwick::python {

namespace {

constexpr std::size_t kSharedKeyLimit = 4096;

// Keys are field and kind names, a small set that every node repeats: each
// is made once and shared by every dict (a large result is millions of
// dicts). The names are held while the process lives (the interpreter lock
// guards the table); past a bound, keys are made anew each time.
struct KeyHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view k) const { return std::hash<std::string_view>{}(k); }
};

// Returns a new reference, or null with the decoder's exception set. A full table still answers
// for the names it holds.
PyObject* shared_key(std::string_view k) {
  static auto* const keys = new std::unordered_map<std::string, PyObject*, KeyHash, std::equal_to<>>();
  if (const auto it = keys->find(k); it != keys->end()) {
    Py_INCREF(it->second);
    return it->second;
  }
  PyObject* text = PyUnicode_DecodeUTF8(k.data(), static_cast<Py_ssize_t>(k.size()), "surrogateescape");
  if (text && keys->size() < kSharedKeyLimit) {
    // One reference goes to the table and one to the caller; without this one the caller's drop
    // would leave the table with a dangling pointer.
    Py_INCREF(text);
    keys->emplace(std::string(k), text);
  }
  return text;
}

}  // namespace

bool PyObjectSink::key(std::string_view k) {
  PyRef text(shared_key(k));
  if (!text) return false;
  // The key waits in the dict's frame until `put` takes it, also while a nested container opens
  // and closes above it.
  open_.back().key = std::move(text);
  return true;
}

bool PyObjectSink::string(std::string_view s) {
  // A byte that is not valid UTF-8 becomes a lone surrogate, 0xE9 alone giving U+DCE9, and
  // `PlainValueReader::utf8` turns it back.
  return put(PyRef(PyUnicode_DecodeUTF8(s.data(), static_cast<Py_ssize_t>(s.size()), "surrogateescape")));
}

Error PyObjectSink::failure() const { return Error::internal("plain data: Python object conversion failed"); }

bool PyObjectSink::open(PyObject* container) {
  PyRef owned(container);
  if (!owned) return false;
  open_.push_back(Frame{std::move(owned), PyRef()});
  return true;
}

bool PyObjectSink::close() {
  PyRef done = std::move(open_.back().container);
  // The frame goes first, so that `put` finds the parent on top and not the container itself.
  open_.pop_back();
  last_closed_ = done.get();
  return put(std::move(done));
}

// Needs a sink built with a non-null `shared`. An empty result means that no value is recorded for
// the node yet.
std::optional<bool> PyObjectSink::reuse_node(const Expression& e) {
  const auto it = shared_->built.find(&e);
  if (it == shared_->built.end()) return std::nullopt;
  return put(PyRef::borrow(it->second.get()));
}

// Must follow the close of the node's own container at once, since the container closed last is
// what gets recorded.
bool PyObjectSink::node_written(const Expression& e) {
  if (shared_->wanted.contains(&e)) shared_->built.emplace(&e, PyRef::borrow(last_closed_));
  return true;
}

bool PyObjectSink::put(PyRef value) {
  if (!value) return false;
  if (open_.empty()) {
    root_ = std::move(value);
    return true;
  }
  Frame& top = open_.back();
  if (PyList_Check(top.container.get())) return PyList_Append(top.container.get(), value.get()) == 0;
  // Dicts keep insertion order: the declaration order of the fields.
  const bool ok = PyDict_SetItem(top.container.get(), top.key.get(), value.get()) == 0;
  top.key.reset();
  return ok;
}

namespace {

PyObject* write_object(const Expression& e, PyObjectSink& sink) {
  const Status written = ast_json::write_plain_data(e, sink);
  if (!written.ok()) {
    // A pending interpreter exception is kept as it is; the writer's message is used only without
    // one.
    if (!PyErr_Occurred())
      PyErr_Format(PyExc_RuntimeError, "Python conversion error: %s", written.error().message.c_str());
    return nullptr;
  }
  return sink.take();
}

}  // namespace

PyObject* plain_data_object(const Expression& e) {
  PyObjectSink sink;
  return write_object(e, sink);
}

// Values are found by node address, so the nodes must stay alive and in place as long as `shared`
// is in use.
PyObject* plain_data_object(const Expression& e, SharedNodeValues& shared) {
  PyObjectSink sink(&shared);
  return write_object(e, sink);
}

}  // namespace tarnwick::python

// ------------------------------------------------ Python objects -> plain data

namespace tarnwick::python {

namespace {

// Serves one conversion: a failed read leaves its containers in `open_`.
class PlainValueReader {
 public:
  explicit PlainValueReader(std::string& message) : message_(message) {}

  // One value; containers continue on a fresh stack segment when the stack
  // runs low.
  bool read(PyObject* value, ast_json::JsonValue& out) {
    // The order of the tests counts: bool is a subclass of int in Python, so True tested later
    // would be read as 1.
    if (value == Py_None) {
      out = ast_json::JsonValue();
    } else if (PyBool_Check(value)) {
      out = ast_json::JsonValue(value == Py_True);
    } else if (PyLong_Check(value)) {
      return read_integer(value, out);
    } else if (PyFloat_Check(value)) {
      out = ast_json::JsonValue(PyFloat_AS_DOUBLE(value));
    } else if (PyUnicode_Check(value)) {
      std::optional<std::string> text = utf8(value);
      if (!text) return false;
      out = ast_json::JsonValue(std::move(*text));
    } else if (PyList_Check(value) || PyTuple_Check(value) || PyDict_Check(value)) {
      return enter(value) && stack::grow_stack([&] { return read_container(value, out); }) && leave(value);
    } else {
      message_ = std::string("unsupported type for plain data: ") + Py_TYPE(value)->tp_name;
      return false;
    }
    return true;
  }

 private:
  bool read_integer(PyObject* value, ast_json::JsonValue& out) {
    int overflow = 0;
    const long long small = PyLong_AsLongLongAndOverflow(value, &overflow);
    // -1 is also a valid value, so only a pending exception makes it a failure. Overflow sets no
    // exception, just the flag.
    if (small == -1 && PyErr_Occurred()) return false;
    if (overflow == 0) {
      out = ast_json::JsonValue(static_cast<std::int64_t>(small));
      return true;
    }
    if (overflow > 0) {
      // 2^63 comes here and fits unsigned; 2^64 raises OverflowError, which is cleared so that
      // `message` alone reports it.
      const unsigned long long big = PyLong_AsUnsignedLongLong(value);
      if (!(big == static_cast<unsigned long long>(-1) && PyErr_Occurred())) {
        out = ast_json::JsonValue(static_cast<std::uint64_t>(big));
        return true;
      }
      PyErr_Clear();
    }
    message_ = "integer out of the 64-bit range";
    return false;
  }

  // UTF-8 of a `str`; lone surrogates (bytes that were not UTF-8 when the
  // text was written) go back to those bytes.
  std::optional<std::string> utf8(PyObject* text) {
    Py_ssize_t size = 0;
    if (const char* bytes = PyUnicode_AsUTF8AndSize(text, &size)) {
      return std::string(bytes, static_cast<std::size_t>(size));
    }
    PyErr_Clear();
    PyRef encoded(PyUnicode_AsEncodedString(text, "utf-8", "surrogateescape"));
    if (!encoded) return std::nullopt;
    return std::string(PyBytes_AS_STRING(encoded.get()),
                       static_cast<std::size_t>(PyBytes_GET_SIZE(encoded.get())));
  }

  bool read_container(PyObject* value, ast_json::JsonValue& out) {
    if (PyDict_Check(value)) return read_dict(value, out);
    out = ast_json::JsonValue(ast_json::JsonValue::Array{});
    const bool list = PyList_Check(value);
    // The current length is read at every step: the list may change.
    for (Py_ssize_t i = 0; i < (list ? PyList_GET_SIZE(value) : PyTuple_GET_SIZE(value)); ++i) {
      // The reference keeps the item alive while it is read, even if the list lets go of it.
      PyRef item = PyRef::borrow(list ? PyList_GET_ITEM(value, i) : PyTuple_GET_ITEM(value, i));
      ast_json::JsonValue element;
      if (!read(item.get(), element)) return false;
      out.push(std::move(element));
    }
    return true;
  }

  // The members are gathered in the dict's order and sorted once.
  bool read_dict(PyObject* dict, ast_json::JsonValue& out) {
    ast_json::JsonValue::Object members;
    const Py_ssize_t size = PyDict_GET_SIZE(dict);
    members.reserve(static_cast<std::size_t>(size));
    Py_ssize_t pos = 0;
    PyObject* key = nullptr;
    PyObject* item = nullptr;
    while (PyDict_Next(dict, &pos, &key, &item)) {
      PyRef held_key = PyRef::borrow(key);
      PyRef held_item = PyRef::borrow(item);
      if (!PyUnicode_Check(key)) {
        message_ = "dict keys must have type str";
        return false;
      }
      std::optional<std::string> name = utf8(key);
      if (!name) return false;
      ast_json::JsonValue member;
      if (!read(held_item.get(), member)) return false;
      // Checked before the next PyDict_Next, whose position means nothing once the dict has been
      // resized.
      if (PyDict_GET_SIZE(dict) != size) {
        PyErr_SetString(PyExc_RuntimeError, "dictionary changed size during iteration");
        return false;
      }
      members.emplace_back(std::move(*name), std::move(member));
    }
    if (PyDict_GET_SIZE(dict) != size) {
      PyErr_SetString(PyExc_RuntimeError, "dictionary changed size during iteration");
      return false;
    }
    out = ast_json::JsonValue::object(std::move(members));
    return true;
  }

  // A container that holds itself has no plain-data form.
  bool enter(PyObject* container) {
    // Only the containers around the current one are in the set: a list appended to itself fails,
    // while `[b, b]` passes because `leave` removes `b` in between.
    if (!open_.insert(container).second) {
      message_ = "a container holds itself";
      return false;
    }
    return true;
  }
  bool leave(PyObject* container) {
    open_.erase(container);
    return true;
  }

  std::string& message_;
  std::unordered_set<PyObject*> open_;
};

}  // namespace

std::optional<ast_json::JsonValue> plain_value_from_py(PyObject* value, std::string& message) {
  message.clear();
  ast_json::JsonValue out;
  PlainValueReader reader(message);
  if (!reader.read(value, out)) {
    // The caller can rely on a message or an exception after every failure.
    if (message.empty() && !PyErr_Occurred()) message = "conversion failed";
    return std::nullopt;
  }
  return out;
}

}  // namespace tarnwick::python
