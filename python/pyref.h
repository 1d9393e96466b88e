// An owned reference to a Python object.
//
// Every C API call that returns a new reference hands it to a `PyRef` at once,
// so every early return on an error path drops what was built so far. Use
// `release()` to hand the reference on (for example as a function's result).
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstddef>
#include <utility>

#include "deferred.h"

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

// Gives up the interpreter lock for the lifetime of the object, so that other
// Python threads run while the library works; first frees the trees and
// texts this thread gave up (deferred.h). Nothing that touches Python
// objects may run inside its scope.
class AllowThreads {
 public:
  AllowThreads() : state_(PyEval_SaveThread()) { free_deferred(); }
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

// SQL texts shorter than this are worked on with the interpreter lock held.
// Giving the lock up and taking it back costs two hand-offs between threads;
// when other threads wait for the lock, taking it back waits for one of them
// to give it up. For a statement or two (a few microseconds of work) that
// costs more than other threads gain from running meanwhile: 16 threads that
// each transpile one statement per call reached 0.7 times the throughput of
// one thread with the lock given up for every call. From a few statements
// on, the work outweighs the hand-offs (bench/python_bench.py --sizes
// measures where).
inline constexpr std::size_t kLockKeptBelowBytes = 1024;

// `without_gil` for a call on an SQL text of `input_bytes` bytes: the lock is
// given up only for texts of at least kLockKeptBelowBytes bytes.
template <class Fn>
auto without_gil_for(std::size_t input_bytes, Fn&& fn) -> decltype(fn()) {
  if (input_bytes < kLockKeptBelowBytes) {
    free_deferred();
    return std::forward<Fn>(fn)();
  }
  AllowThreads released;
  return std::forward<Fn>(fn)();
}

}  // namespace tarnwick::python
