// Python objects that are created once per process and never freed: the
// exception classes, the class objects and the cached name tables.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

namespace tarnwick::python {

// One process-wide object behind a once-guard.
//
// The creation may call back into Python, which can switch threads, so a
// thread never waits on the guard while it holds the interpreter lock: it
// gives the lock up, enters the guard, and the thread that creates the object
// takes the lock back for the creation only. Once the object exists, reading
// it is a single atomic load.
class ProcessObject {
 public:
  // Makes the object: a new reference, or null with a Python error set.
  using Create = PyObject* (*)();

  constexpr ProcessObject() = default;
  ProcessObject(const ProcessObject&) = delete;
  ProcessObject& operator=(const ProcessObject&) = delete;

  // The object (a borrowed reference), created on the first call. On failure
  // returns null with `RuntimeError` set: `failure_text`, a blank and the
  // interpreter's error text. A failed creation is not tried again.
  // The caller holds the interpreter lock.
  PyObject* get(Create create, const char* failure_text) {
    if (PyObject* value = value_.load(std::memory_order_acquire)) return value;
    return get_slow(create, failure_text);
  }

 private:
  PyObject* get_slow(Create create, const char* failure_text);

  std::atomic<PyObject*> value_{nullptr};
  std::once_flag once_;
  // Written once inside the guard when the creation failed. Held behind a
  // pointer so that the object stays constant-initialisable (`constinit`)
  // with standard libraries whose string is not constexpr.
  std::unique_ptr<const std::string> failure_;
};

}  // namespace tarnwick::python
