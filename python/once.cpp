/*
 * Runs the guarded creation behind `get`: one thread calls `create` while others wait without the
 * interpreter lock. Afterwards creator and waiters read the same stored pointer, and a null one
 * raises the kept failure text.
 */
#include "once.h"

#include "errors.h"

namespace tarnwick::python {

PyObject* ProcessObject::get_slow(Create create, const char* failure_text) {
  bool created_here = false;
  PyThreadState* state = PyEval_SaveThread();
  std::call_once(once_, [&] {
    PyEval_RestoreThread(state);
    created_here = true;
    PyObject* made = create();
    if (made == nullptr) {
      std::string failure = failure_text;
      std::string detail = PyErr_Occurred() ? pending_error_text() : std::string();
      if (!detail.empty()) failure += " " + detail;
      failure_ = std::make_unique<const std::string>(std::move(failure));
    }
    value_.store(made, std::memory_order_release);
    // The lock is given up again here because the restore after the guard runs for the creating
    // thread too.
    state = PyEval_SaveThread();
  });
  PyEval_RestoreThread(state);
  PyObject* value = value_.load(std::memory_order_acquire);
  if (value == nullptr) {
    if (created_here) PyErr_Clear();
    PyErr_SetString(PyExc_RuntimeError, failure_ ? failure_->c_str() : failure_text);
  }
  return value;
}

}  // namespace tarnwick::python
