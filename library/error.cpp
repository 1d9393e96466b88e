/*
 * Builds the texts of errors and manages the marker that moved-from results point at. Messages are
 * cleaned of NUL bytes when an error is made, while the display text is put together only on
 * request from the kind and the fields that kind uses. Freeing goes through one function that
 * knows the marker, so a result can drop its pointer without checking which sort it holds.
 */
#include "error.h"

#include <string>

namespace tarnwick {

namespace {

std::string positioned_text(const char* what, const Error& e) {
  std::string out = what;
  out += " at line ";
  out += std::to_string(e.line);
  out += ", column ";
  out += std::to_string(e.column);
  out += ": ";
  out += e.message;
  return out;
}

}  // namespace

// The marker is a function-local static, built on the first call and shared by the moved-from
// results of every type.
Error* detail::moved_from_error() noexcept {
  static Error empty;
  return &empty;
}

void detail::free_error(Error* error) noexcept {
  // The marker has static storage, so deleting it would be undefined behaviour; a null pointer is
  // harmless, as `delete` ignores it.
  if (error != moved_from_error()) delete error;
}

std::string Error::without_nul(std::string message) {
  std::size_t at = message.find('\0');
  if (at == std::string::npos) return message;
  std::string out;
  // Each NUL lengthens the text by one character, so up to eight of them fit without another
  // allocation.
  out.reserve(message.size() + 8);
  std::size_t from = 0;
  // Copies the stretch before each NUL, then the escape. For the three bytes a, NUL, b: `at` is 1,
  // "a" and the escape are written, `from` becomes 2, and the tail "b" brings the result to four
  // characters.
  for (; at != std::string::npos; at = message.find('\0', from)) {
    out.append(message, from, at - from);
    out += "\\0";
    from = at + 1;
  }
  out.append(message, from);
  return out;
}

std::string guard_message(GuardCode code, std::uint64_t value, std::uint64_t limit) {
  std::string msg(guard_code_text(code));
  msg += ": value ";
  msg += std::to_string(value);
  msg += " exceeds configured limit ";
  msg += std::to_string(limit);
  return msg;
}

// Appends to `out` and keeps what is there, which `to_string` relies on for its "Cannot resolve"
// prefix.
void format_resolution_reason(ColumnResolutionReason reason, std::string& out) {
  switch (reason) {
    case ColumnResolutionReason::NotFound:
      out += "not found";
      return;
    case ColumnResolutionReason::Indeterminate:
      out += "indeterminate because an output wildcard could not be expanded";
      return;
    case ColumnResolutionReason::Ambiguous:
      out += "ambiguous";
      return;
  }
}

std::string Error::to_string() const {
  switch (kind) {
    case ErrorKind::Tokenize:
      return positioned_text("Tokenization error", *this);
    case ErrorKind::Parse:
      return positioned_text("Parse error", *this);
    case ErrorKind::Syntax:
      return positioned_text("Syntax error", *this);
    case ErrorKind::Generate:
      return "Generation error: " + message;
    case ErrorKind::InvalidInput:
      return "Invalid input: " + message;
    case ErrorKind::Internal:
      return "Internal error: " + message;
    case ErrorKind::Unsupported:
      return "Unsupported: " + message + " is not supported in " + dialect;
    case ErrorKind::ColumnResolution: {
      std::string out = "Cannot resolve ";
      // The name wins when both are set; with neither, the text reads as ordinal 0.
      if (target.name) {
        out += "column '" + *target.name + "'";
      } else {
        out += "output ordinal " + std::to_string(target.ordinal.value_or(0));
      }
      out += ": ";
      format_resolution_reason(reason, out);
      return out;
    }
  }
  // Reached only if `kind` holds a value outside the enumerators.
  return "Internal error: " + message;
}

}  // namespace tarnwick
