// The finding record of validation: one diagnostic with its message, code,
// severity and optional source position, and the outcome of a validation
// run. Syntax validation, the lint checks and schema validation all report
// through these records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "span.h"

namespace tarnwick {

enum class ValidationSeverity : std::uint8_t { Error, Warning };

struct ValidationDiagnostic {
  std::string message;
  std::optional<std::uint32_t> line;
  std::optional<std::uint32_t> col;
  std::optional<std::uint32_t> start;
  std::optional<std::uint32_t> end;
  std::string code;
  ValidationSeverity severity = ValidationSeverity::Error;

  bool operator==(const ValidationDiagnostic&) const = default;
};

struct ValidationOutcome {
  std::vector<ValidationDiagnostic> diagnostics;
  bool valid = true;
};

using Diagnostics = std::vector<ValidationDiagnostic>;

// The code and severity a check reports under the run's strict flag: the
// E-code as an error under strict, the W-code as a warning otherwise. A
// check with one code passes it twice.
struct CodeChoice {
  std::string_view code;
  ValidationSeverity severity;
};
inline CodeChoice by_strict(bool strict, std::string_view error_code, std::string_view warning_code) {
  return strict ? CodeChoice{error_code, ValidationSeverity::Error}
                : CodeChoice{warning_code, ValidationSeverity::Warning};
}

// Appends a diagnostic, positioned at `span` when given.
void add_diagnostic(Diagnostics& out, std::string message, CodeChoice choice,
                    const std::optional<Span>& span = std::nullopt);

// Valid exactly when no diagnostic is an error.
bool diagnostics_valid(const Diagnostics& diagnostics);

}  // namespace tarnwick
