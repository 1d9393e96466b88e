// The result classes of validation: `ValidationResult` (a verdict and its
// diagnostics) and `ValidationErrorInfo` (one diagnostic). Python code never
// constructs them; the validation functions hand them out.
#pragma once

#define PY_SSIZE_T_CLEAN
#include <Python.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "validation/diagnostic.h"

namespace tarnwick::python {

// One diagnostic as the classes hold it; texts are UTF-8.
struct ValidationDiagnostic {
  std::string message;
  std::uint64_t line = 0;
  std::uint64_t col = 0;
  std::optional<std::uint64_t> start;
  std::optional<std::uint64_t> end;
  std::string code;
  std::string severity;
};

struct ValidationReport {
  bool valid = true;
  std::vector<ValidationDiagnostic> errors;
};

// The records of a library outcome, in its order: absent lines and columns
// become 0, severities "error" or "warning".
ValidationReport to_validation_report(ValidationOutcome outcome);

// The class objects (borrowed), built on first use; null with an error set.
PyObject* validation_result_type();
PyObject* validation_error_info_type();

// New objects holding the given records.
PyObject* new_validation_result(ValidationReport report);
PyObject* new_validation_error_info(ValidationDiagnostic diagnostic);

}  // namespace tarnwick::python
