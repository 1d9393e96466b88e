/*
 * Turns the parts of a finding into a stored record and judges a list of findings by severity
 * alone.
 */
#include "validation/diagnostic.h"

#include <algorithm>
#include <utility>

namespace tarnwick {

void add_diagnostic(Diagnostics& out, std::string message, CodeChoice choice,
                    const std::optional<Span>& span) {
  ValidationDiagnostic d;
  d.message = std::move(message);
  if (span) {
    d.line = span->line;
    d.col = span->column;
    d.start = span->start;
    d.end = span->end;
  }
  // CodeChoice only views its code text, so the record takes a copy of its own.
  d.code = std::string(choice.code);
  d.severity = choice.severity;
  out.push_back(std::move(d));
}

bool diagnostics_valid(const Diagnostics& diagnostics) {
  // An empty list or one holding only warnings passes.
  return std::none_of(diagnostics.begin(), diagnostics.end(),
                      [](const ValidationDiagnostic& d) { return d.severity == ValidationSeverity::Error; });
}

}  // namespace tarnwick
