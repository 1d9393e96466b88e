// The one routine that writes text as a JSON string, for the plain-data
// writer and for the JSON texts the rewrites put into SQL.
#pragma once

#include <string>
#include <string_view>

namespace tarnwick {

// `text` as a JSON string: between double quotes, with the quote, the
// backslash and each control character escaped (the two-character escapes
// where JSON has one, \u00XX for the others); every other byte as it is,
// so UTF-8 passes through. Used by the plain-data writer and for the JSON
// texts written into SQL, which the engines read back as the same value.
inline void append_json_string(std::string& out, std::string_view text) {
  constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (const char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '"':
        out += "\\\"";
        break;
      case '\\':
        out += "\\\\";
        break;
      case '\b':
        out += "\\b";
        break;
      case '\f':
        out += "\\f";
        break;
      case '\n':
        out += "\\n";
        break;
      case '\r':
        out += "\\r";
        break;
      case '\t':
        out += "\\t";
        break;
      default:
        if (c < 0x20) {
          out += "\\u00";
          out.push_back(kHex[c >> 4]);
          out.push_back(kHex[c & 0xF]);
        } else {
          out.push_back(ch);
        }
    }
  }
  out.push_back('"');
}

}  // namespace tarnwick
