// A small JSON text reader for the tables of the plain-data tests: objects,
// arrays, strings (escapes \" \\ \n \t and \uXXXX for code points below
// U+0800), integers, numbers with a point or an exponent, true, false, null.
// The texts are the tests' own and well formed; nothing is checked.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "ast_json/json_value.h"

namespace tw_test {

using tarnwick::ast_json::JsonValue;

// A recursive reader with one cursor: value and text each leave it just past what they read, which
// is what lets value call itself for members and elements. The text is only viewed and must
// outlive the reader.
class TextReader {
 public:
  explicit TextReader(std::string_view s) : s_(s) {}
  JsonValue value() {
    skip();
    const char c = s_[i_];
    if (c == '{') {
      ++i_;
      JsonValue o = JsonValue::object();
      skip();
      // The comma operator steps over the closing brace before the object is returned.
      if (s_[i_] == '}') return ++i_, o;
      while (true) {
        skip();
        std::string k = text();
        skip();
        ++i_;  // ':'
        // A key may come twice in a text; the tables rely on the later value being the one that
        // counts.
        o.set(std::move(k), value());
        skip();
        // Steps over the separator in either case and goes on if it was a comma.
        if (s_[i_++] == '}') return o;
      }
    }
    if (c == '[') {
      ++i_;
      JsonValue a{JsonValue::Array{}};
      skip();
      if (s_[i_] == ']') return ++i_, a;
      while (true) {
        a.push(value());
        skip();
        if (s_[i_++] == ']') return a;
      }
    }
    if (c == '"') return JsonValue(text());
    if (s_.substr(i_, 4) == "null") return i_ += 4, JsonValue();
    if (s_.substr(i_, 4) == "true") return i_ += 4, JsonValue(true);
    if (s_.substr(i_, 5) == "false") return i_ += 5, JsonValue(false);
    const std::size_t start = i_;
    while (i_ < s_.size() && std::string_view("+-0123456789.eE").find(s_[i_]) != std::string_view::npos) ++i_;
    const std::string number(s_.substr(start, i_ - start));
    // A point or an exponent makes a double, so 2.0 stays distinct from the integer 2.
    if (number.find_first_of(".eE") != std::string::npos)
      return JsonValue(std::strtod(number.c_str(), nullptr));
    // Only negative integers are signed, which leaves room for 18446744073709551615 as unsigned.
    if (number[0] == '-')
      return JsonValue(static_cast<std::int64_t>(std::strtoll(number.c_str(), nullptr, 10)));
    return JsonValue(static_cast<std::uint64_t>(std::strtoull(number.c_str(), nullptr, 10)));
  }

 private:
  void skip() {
    while (i_ < s_.size() && s_[i_] == ' ') ++i_;
  }
  std::string text() {
    std::string out;
    ++i_;
    while (s_[i_] != '"') {
      if (s_[i_] == '\\') {
        ++i_;
        const char e = s_[i_++];
        if (e == 'n') {
          out += '\n';
        } else if (e == 't') {
          out += '\t';
        } else if (e == 'u') {
          const unsigned cp = static_cast<unsigned>(std::stoul(std::string(s_.substr(i_, 4)), nullptr, 16));
          i_ += 4;
          if (cp < 0x80) {
            out += static_cast<char>(cp);
          } else {
            // Two UTF-8 bytes: U+00E9 gives 0xC3, 0xA9.
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
          }
        } else {
          // Covers the quote and the backslash, which stand for themselves.
          out += e;
        }
        continue;
      }
      out += s_[i_++];
    }
    ++i_;
    return out;
  }
  std::string_view s_;
  std::size_t i_ = 0;
};

inline JsonValue json(std::string_view text) { return TextReader(text).value(); }

}  // namespace tw_test
