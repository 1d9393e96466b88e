// An owned reference to a Python object.
//
// Every C API call that returns a new reference hands it to a `PyRef` at once,
// so every early return on an error path drops what was built so far. Use
// `release()` to hand the reference on (for example as a function's result).
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <utility>

namespace tarnwick::python {

class PyRef {
 public:
  PyRef() = default;
  // Takes ownership of a new reference (which may be null).
  explicit PyRef(PyObject* owned) : ptr_(owned) {}
  PyRef(const PyRef&) = delete;
  PyRef& operator=(const PyRef&) = delete;
  PyRef(PyRef&& other) noexcept : ptr_(other.ptr_) { other.ptr_ = nullptr; }
  PyRef& operator=(PyRef&& other) noexcept {
    if (this != &other) {
      PyObject* old = ptr_;
      ptr_ = other.ptr_;
      other.ptr_ = nullptr;
      Py_XDECREF(old);
    }
    return *this;
  }
  ~PyRef() { Py_XDECREF(ptr_); }

  // A new owned reference to a borrowed object.
  static PyRef borrow(PyObject* borrowed) {
    Py_XINCREF(borrowed);
    return PyRef(borrowed);
  }

  PyObject* get() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  // Gives up ownership without dropping the reference.
  [[nodiscard]] PyObject* release() { return std::exchange(ptr_, nullptr); }

  void reset(PyObject* owned = nullptr) {
    PyObject* old = ptr_;
    ptr_ = owned;
    Py_XDECREF(old);
  }

 private:
  PyObject* ptr_ = nullptr;
};

// Frees the trees that this thread's node objects gave up while it held the
// interpreter lock (defined with the node objects, in expression.cpp).
void free_deferred_trees() noexcept;

// Gives up the interpreter lock for the lifetime of the object, so that other
// Python threads run while the library works; first frees the trees this
// thread gave up. Nothing that touches Python objects may run inside its
// scope.
class AllowThreads {
 public:
  AllowThreads() : state_(PyEval_SaveThread()) { free_deferred_trees(); }
  AllowThreads(const AllowThreads&) = delete;
  AllowThreads& operator=(const AllowThreads&) = delete;
  ~AllowThreads() { PyEval_RestoreThread(state_); }

 private:
  PyThreadState* state_;
};

// Runs `fn` with the interpreter lock released and returns its result.
template <class Fn>
auto without_gil(Fn&& fn) -> decltype(fn()) {
  AllowThreads released;
  return std::forward<Fn>(fn)();
}

}  // namespace tarnwick::python
