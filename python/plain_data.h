// The Python target of the plain-data writer: dicts (keys in the
// declaration order of each record's fields), lists, strings, booleans,
// integers, floats and None, for `Expression.to_dict`. Containers under
// construction are kept on an explicit stack, so nesting never recurses.
// Runs with the interpreter lock held.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "ast_json/json_value.h"
#include "ast_json/sink.h"
#include "expressions/expression.h"
#include "pyref.h"

namespace tarnwick::python {

// The values built for the nodes that several trees written one after the
// other share (`wanted`, by address): each is built once, and every later
// tree holds the same Python object there.
struct SharedNodeValues {
  std::unordered_set<const Expression*> wanted;
  std::unordered_map<const Expression*, PyRef> built;
};

class PyObjectSink final : public ast_json::PlainDataSink {
 public:
  PyObjectSink() = default;
  explicit PyObjectSink(SharedNodeValues* shared) : shared_(shared) { set_shares_nodes(shared != nullptr); }

  bool begin_object() override { return open(PyDict_New()); }
  bool key(std::string_view k) override;
  bool end_object() override { return close(); }
  bool begin_array() override { return open(PyList_New(0)); }
  bool end_array() override { return close(); }
  bool null() override { return put(PyRef::borrow(Py_None)); }
  bool boolean(bool b) override { return put(PyRef::borrow(b ? Py_True : Py_False)); }
  bool unsigned_number(std::uint64_t u) override { return put(PyRef(PyLong_FromUnsignedLongLong(u))); }
  bool signed_number(std::int64_t i) override { return put(PyRef(PyLong_FromLongLong(i))); }
  bool real_number(double d) override { return put(PyRef(PyFloat_FromDouble(d))); }
  bool string(std::string_view s) override;
  // A failure leaves the Python exception set; the caller returns it.
  Error failure() const override;

  std::optional<bool> reuse_node(const Expression& e) override;
  bool node_written(const Expression& e) override;

  // The finished value (a new reference), once one complete value is written.
  PyObject* take() { return root_.release(); }

 private:
  struct Frame {
    PyRef container;
    PyRef key;  // pending key, for dicts
  };
  bool open(PyObject* container);
  bool close();
  bool put(PyRef value);

  std::vector<Frame> open_;
  PyRef root_;
  SharedNodeValues* shared_ = nullptr;
  PyObject* last_closed_ = nullptr;  // borrowed: held by its container or `root_`
};

// The plain-data form of a tree as a new Python object (what
// `Expression.to_dict` gives); null with RuntimeError "Python conversion
// error: ..." (or the interpreter's own exception) when it cannot be built.
PyObject* plain_data_object(const Expression& e);
// The same, reusing and recording the values of `shared`'s wanted nodes.
PyObject* plain_data_object(const Expression& e, SharedNodeValues& shared);

// The plain-data value of a Python object, the inverse of what
// `PyObjectSink` builds: None, bool, int (64 bits, signed or unsigned),
// float, str (UTF-8; lone surrogates as the sink writes them), list or
// tuple, and dict with `str` keys, nested to any depth. On failure gives
// none and either sets `message` (a value that has no plain-data form, which
// the caller reports in its own words) or leaves a Python exception set: a
// dictionary or list changed while it was read raises RuntimeError.
std::optional<ast_json::JsonValue> plain_value_from_py(PyObject* value, std::string& message);

}  // namespace tarnwick::python
