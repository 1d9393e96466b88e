// Shared helpers of the fuzz targets: input split and invariant checks that
// abort (so that libFuzzer records the input) when an invariant breaks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "dialect_type.h"
#include "error.h"

namespace tarnwick::fuzz {

// The first byte picks the dialect; the rest is the SQL text.
struct FuzzInput {
  DialectType dialect;
  std::string_view sql;
};

inline FuzzInput split_input(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return {DialectType::Generic, {}};
  const auto dialect = static_cast<DialectType>(data[0] % kDialectCount);
  return {dialect, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1)};
}

[[noreturn]] inline void fail(const char* what, std::string_view detail = {}) {
  std::fprintf(stderr, "invariant broken: %s\n%.*s\n", what, static_cast<int>(detail.size()), detail.data());
  std::abort();
}

#define TW_FUZZ_CHECK(cond, detail)                       \
  do {                                                    \
    if (!(cond)) ::tarnwick::fuzz::fail(#cond, (detail)); \
  } while (0)

// True when `text` is well-formed UTF-8, without NUL bytes unless `nul_ok`:
// every message the library reports must be printable as it stands.
inline bool clean_text(std::string_view text, bool nul_ok = false) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char b = s[i];
    if (b == 0 && !nul_ok) return false;
    std::size_t len = b < 0x80                   ? 1
                      : (b >= 0xC2 && b <= 0xDF) ? 2
                      : (b >= 0xE0 && b <= 0xEF) ? 3
                      : (b >= 0xF0 && b <= 0xF4) ? 4
                                                 : 0;
    if (len == 0 || i + len > n) return false;
    for (std::size_t k = 1; k < len; ++k)
      if ((s[i + k] & 0xC0) != 0x80) return false;
    if (len == 3 && ((b == 0xE0 && s[i + 1] < 0xA0) || (b == 0xED && s[i + 1] >= 0xA0))) return false;
    if (len == 4 && ((b == 0xF0 && s[i + 1] < 0x90) || (b == 0xF4 && s[i + 1] >= 0x90))) return false;
    i += len;
  }
  return true;
}

// No error message carries a raw NUL byte.
inline void check_error(const Error& e) {
  TW_FUZZ_CHECK(e.message.find('\0') == std::string::npos, e.message);
  TW_FUZZ_CHECK(!e.to_string().empty(), e.message);
}

// Tokenizer messages name input characters only: they are also valid UTF-8
// (a byte that is not UTF-8 is reported as an escape).
inline void check_tokenize_error(const Error& e) {
  check_error(e);
  TW_FUZZ_CHECK(clean_text(e.message), e.message);
}

}  // namespace tarnwick::fuzz
