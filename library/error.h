// The library's error value and its result-or-error type.
//
// Every fallible operation of the library returns `Result<T>`: either its
// value or an `Error`. Errors travel upwards unchanged; only the Python layer
// turns them into exceptions. Nothing in the library throws on bad input.
#pragma once

#include <cstdint>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace tarnwick {

enum class ErrorKind : std::uint8_t {
  Tokenize,
  Parse,
  Syntax,
  Generate,
  InvalidInput,
  Internal,
  Unsupported,
  ColumnResolution,
};

// What a column-resolution failure was looking for: a column by name, or an
// output column by its 0-based ordinal.
struct ColumnTarget {
  std::optional<std::string> name;
  std::optional<std::uint64_t> ordinal;
  bool operator==(const ColumnTarget&) const = default;
};

enum class ColumnResolutionReason : std::uint8_t { NotFound, Indeterminate, Ambiguous };

// The guard failures, each with the code its message starts with. This list
// is the one source of the codes: the enum and its texts are made from it.
#define TW_GUARD_CODES(X)                                                    \
  X(ParserDepthExceeded, "E_GUARD_PARSER_DEPTH_EXCEEDED")                    \
  X(InputTooLarge, "E_GUARD_INPUT_TOO_LARGE")                                \
  X(TokenBudgetExceeded, "E_GUARD_TOKEN_BUDGET_EXCEEDED")                    \
  X(AstBudgetExceeded, "E_GUARD_AST_BUDGET_EXCEEDED")                        \
  X(AstDepthExceeded, "E_GUARD_AST_DEPTH_EXCEEDED")                          \
  X(NestingDepthExceeded, "E_GUARD_NESTING_DEPTH_EXCEEDED")                  \
  X(FunctionNestingDepthExceeded, "E_GUARD_FUNCTION_NESTING_DEPTH_EXCEEDED") \
  X(SetOpChainExceeded, "E_GUARD_SET_OP_CHAIN_EXCEEDED")

enum class GuardCode : std::uint8_t {
#define TW_GUARD_CODE_ENUM(name, text) name,
  TW_GUARD_CODES(TW_GUARD_CODE_ENUM)
#undef TW_GUARD_CODE_ENUM
};

// The code text of a guard failure, e.g. "E_GUARD_INPUT_TOO_LARGE".
constexpr std::string_view guard_code_text(GuardCode code) {
  switch (code) {
#define TW_GUARD_CODE_TEXT(name, text) \
  case GuardCode::name:                \
    return text;
    TW_GUARD_CODES(TW_GUARD_CODE_TEXT)
#undef TW_GUARD_CODE_TEXT
  }
  return {};
}

// "{code}: value {value} exceeds configured limit {limit}".
std::string guard_message(GuardCode code, std::uint64_t value, std::uint64_t limit);

// Writes the text of a reason ("not found", ...), as it appears in the text
// of a column-resolution error and in the Python exception built from one.
void format_resolution_reason(ColumnResolutionReason reason, std::string& out);

struct Error {
  ErrorKind kind = ErrorKind::Internal;
  // Tokenize/Parse/Syntax/Generate/InvalidInput/Internal: the message.
  // Unsupported: the feature.
  std::string message;
  // Positioned kinds (Tokenize, Parse, Syntax).
  std::uint32_t line = 0;
  std::uint32_t column = 0;
  std::uint32_t start = 0;
  std::uint32_t end = 0;
  // Unsupported: the dialect name.
  std::string dialect;
  // ColumnResolution.
  ColumnTarget target;
  ColumnResolutionReason reason = ColumnResolutionReason::NotFound;
  // Set when the error is a guard failure (a Parse or Generate error whose
  // message is the guard message); callers recognise guard failures by it.
  std::optional<GuardCode> guard;

  static Error tokenize(std::string message, std::uint32_t line, std::uint32_t column,
                        std::uint32_t start = 0, std::uint32_t end = 0) {
    return positioned(ErrorKind::Tokenize, std::move(message), line, column, start, end);
  }
  static Error parse(std::string message, std::uint32_t line, std::uint32_t column, std::uint32_t start = 0,
                     std::uint32_t end = 0) {
    return positioned(ErrorKind::Parse, std::move(message), line, column, start, end);
  }
  static Error syntax(std::string message, std::uint32_t line, std::uint32_t column, std::uint32_t start = 0,
                      std::uint32_t end = 0) {
    return positioned(ErrorKind::Syntax, std::move(message), line, column, start, end);
  }
  static Error generate(std::string message) { return plain(ErrorKind::Generate, std::move(message)); }
  // A guard failure found while parsing, at the given position (all zeros
  // for the input-size and tree checks).
  static Error parse_guard(GuardCode code, std::uint64_t value, std::uint64_t limit, std::uint32_t line = 0,
                           std::uint32_t column = 0, std::uint32_t start = 0, std::uint32_t end = 0) {
    Error e = parse(guard_message(code, value, limit), line, column, start, end);
    e.guard = code;
    return e;
  }
  // A guard failure found before or while writing.
  static Error generate_guard(GuardCode code, std::uint64_t value, std::uint64_t limit) {
    Error e = generate(guard_message(code, value, limit));
    e.guard = code;
    return e;
  }
  static Error invalid_input(std::string message) {
    return plain(ErrorKind::InvalidInput, std::move(message));
  }
  static Error internal(std::string message) { return plain(ErrorKind::Internal, std::move(message)); }
  static Error unsupported(std::string feature, std::string dialect) {
    Error e = plain(ErrorKind::Unsupported, std::move(feature));
    e.dialect = std::move(dialect);
    return e;
  }
  static Error column_resolution(ColumnTarget target, ColumnResolutionReason reason) {
    Error e;
    e.kind = ErrorKind::ColumnResolution;
    e.target = std::move(target);
    e.reason = reason;
    return e;
  }

  bool is_guard_failure() const { return guard.has_value(); }

  // The display text, e.g. "Parse error at line 1, column 8: Unexpected end of input".
  std::string to_string() const;

  bool operator==(const Error&) const = default;

 private:
  static Error positioned(ErrorKind kind, std::string message, std::uint32_t line, std::uint32_t column,
                          std::uint32_t start, std::uint32_t end) {
    Error e;
    e.kind = kind;
    e.message = without_nul(std::move(message));
    e.line = line;
    e.column = column;
    e.start = start;
    e.end = end;
    return e;
  }
  static Error plain(ErrorKind kind, std::string message) {
    Error e;
    e.kind = kind;
    e.message = without_nul(std::move(message));
    return e;
  }
  // Messages quote input (a token's text, a stretch of the query); a NUL
  // byte in it is written as the two characters \0, so that no message
  // carries a raw NUL into C-string APIs.
  static std::string without_nul(std::string message);
};

namespace detail {
// The error a moved-from failed `Result` refers to once its own error has
// been moved on; never written. Out of line, so that a program and a shared
// copy of the library agree on its one address.
Error* moved_from_error() noexcept;
// Frees a failed result's error unless it is the moved-from marker. Kept out
// of line: inlined into a caller that has just moved a result on, GCC sees
// the marker on a path it cannot rule out and warns that `delete` is called
// on an object that was never allocated.
void free_error(Error* error) noexcept;
}  // namespace detail

// A failed result's error passed on to the caller's result without being
// copied or reallocated: `TW_TRY` and `TW_CHECK` hand the error's box from
// one result to the next, so propagating a failure up the call chain moves
// one pointer and keeps no error-sized temporary in the caller's frame.
class [[nodiscard]] PassedError {
 public:
  explicit PassedError(Error* error) noexcept : error_(error) {}
  PassedError(PassedError&& o) noexcept : error_(o.error_) { o.error_ = nullptr; }
  PassedError(const PassedError&) = delete;
  PassedError& operator=(const PassedError&) = delete;
  PassedError& operator=(PassedError&&) = delete;
  ~PassedError();
  // Gives up the box (the caller now owns it).
  Error* release() noexcept {
    Error* e = error_;
    error_ = nullptr;
    return e;
  }
  // The error itself, for callers whose return type is built from an Error.
  operator Error() && {  // NOLINT(implicit)
    Error* e = release();
    Error out = std::move(*e);
    delete e;
    return out;
  }

 private:
  Error* error_;
};

// A value or an error. Constructed implicitly from either, so a function can
// `return value;` or `return Error::parse(...);`.
//
// The error is kept out of line: a result is the size of its value plus one
// pointer (null while the result holds a value), so passing results up the
// parser's call chain moves little more than the value itself. Only a failure
// allocates.
template <class T>
class [[nodiscard]] Result {
 public:
  // A value is moved (or copied) once, straight into its place.
  Result(T&& value) : error_(nullptr) {  // NOLINT(implicit)
    ::new (static_cast<void*>(&value_)) T(std::move(value));
  }
  Result(const T& value) : error_(nullptr) {  // NOLINT(implicit)
    ::new (static_cast<void*>(&value_)) T(value);
  }
  Result(Error error) : error_(new Error(std::move(error))) {}     // NOLINT(implicit)
  Result(PassedError error) noexcept : error_(error.release()) {}  // NOLINT(implicit)
  Result(const Result& o) : error_(o.error_ ? new Error(*o.error_) : nullptr) {
    if (!error_) ::new (static_cast<void*>(&value_)) T(o.value_);
  }
  Result(Result&& o) noexcept(std::is_nothrow_move_constructible_v<T>) : error_(o.error_) {
    if (error_) {
      o.error_ = detail::moved_from_error();
    } else {
      ::new (static_cast<void*>(&value_)) T(std::move(o.value_));
    }
  }
  Result& operator=(const Result& o) {
    if (this != &o) {
      Result copy(o);
      *this = std::move(copy);
    }
    return *this;
  }
  Result& operator=(Result&& o) noexcept(std::is_nothrow_move_constructible_v<T>) {
    if (this != &o) {
      reset();
      error_ = o.error_;
      if (error_) {
        o.error_ = detail::moved_from_error();
      } else {
        ::new (static_cast<void*>(&value_)) T(std::move(o.value_));
      }
    }
    return *this;
  }
  ~Result() { reset(); }

  bool ok() const { return error_ == nullptr; }
  explicit operator bool() const { return ok(); }

  T& value() & { return value_; }
  const T& value() const& { return value_; }
  T&& value() && { return std::move(value_); }
  T* operator->() { return &value_; }
  const T* operator->() const { return &value_; }
  T& operator*() & { return value_; }
  const T& operator*() const& { return value_; }
  T&& operator*() && { return std::move(value_); }

  Error& error() & { return *error_; }
  const Error& error() const& { return *error_; }
  Error&& error() && { return std::move(*error_); }
  // The error's box handed on (only on a failed result); this result is left
  // as a moved-from failure.
  PassedError pass_error() && noexcept {
    Error* e = error_;
    error_ = detail::moved_from_error();
    return PassedError(e);
  }

 private:
  [[gnu::always_inline]] void reset() noexcept {
    if (!error_) {
      value_.~T();
    } else {
      detail::free_error(error_);
    }
  }

  union {
    T value_;
  };
  Error* error_;
};

// Result of an operation that yields nothing but may fail: one pointer, null
// on success.
template <>
class [[nodiscard]] Result<void> {
 public:
  Result() = default;
  Result(Error error) : error_(new Error(std::move(error))) {}     // NOLINT(implicit)
  Result(PassedError error) noexcept : error_(error.release()) {}  // NOLINT(implicit)
  Result(const Result& o) : error_(o.error_ ? new Error(*o.error_) : nullptr) {}
  Result(Result&& o) noexcept : error_(o.error_) {
    if (error_) o.error_ = detail::moved_from_error();
  }
  Result& operator=(const Result& o) {
    if (this != &o) {
      Result copy(o);
      *this = std::move(copy);
    }
    return *this;
  }
  Result& operator=(Result&& o) noexcept {
    if (this != &o) {
      reset();
      error_ = o.error_;
      if (error_) o.error_ = detail::moved_from_error();
    }
    return *this;
  }
  ~Result() { reset(); }

  bool ok() const { return error_ == nullptr; }
  explicit operator bool() const { return ok(); }
  Error& error() & { return *error_; }
  const Error& error() const& { return *error_; }
  Error&& error() && { return std::move(*error_); }
  PassedError pass_error() && noexcept {
    Error* e = error_;
    error_ = detail::moved_from_error();
    return PassedError(e);
  }

 private:
  void reset() noexcept {
    if (error_) detail::free_error(error_);
  }

  Error* error_ = nullptr;
};

using Status = Result<void>;

inline PassedError::~PassedError() {
  if (error_) detail::free_error(error_);
}

}  // namespace tarnwick

// Propagate the error of a Result-returning expression, or bind its value.
//   TW_TRY(auto tokens, tokenize(sql, dialect));
#define TW_CONCAT_INNER(a, b) a##b
#define TW_CONCAT(a, b) TW_CONCAT_INNER(a, b)
#define TW_TRY(decl, expr) TW_TRY_IMPL(TW_CONCAT(tw_result_, __LINE__), decl, expr)
#define TW_TRY_IMPL(tmp, decl, expr)                 \
  auto tmp = (expr);                                 \
  if (!tmp.ok()) return std::move(tmp).pass_error(); \
  decl = std::move(tmp).value()
// Propagate the error of a Status-returning expression.
#define TW_CHECK(expr)                                               \
  do {                                                               \
    auto tw_status_ = (expr);                                        \
    if (!tw_status_.ok()) return std::move(tw_status_).pass_error(); \
  } while (0)
