#include "message_text.h"

namespace tarnwick {

namespace {

bool continuation_byte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

void append_escaped(std::string& out, std::string_view text) {
  for (char c : text) {
    if (c == '\0') {
      out += "\\0";
    } else {
      out.push_back(c);
    }
  }
}

}  // namespace

void append_message_text(std::string& out, std::string_view text) {
  if (text.size() <= kMessageTextLimit) {
    append_escaped(out, text);
    return;
  }
  // The first and the last half of the limit, each ending or starting on a
  // character boundary.
  std::size_t head = kMessageTextLimit / 2;
  while (head > 0 && continuation_byte(text[head])) --head;
  std::size_t tail = text.size() - kMessageTextLimit / 2;
  while (tail < text.size() && continuation_byte(text[tail])) ++tail;
  append_escaped(out, text.substr(0, head));
  out += "\xE2\x80\xA6";  // …
  append_escaped(out, text.substr(tail));
}

std::string message_text(std::string_view text) {
  std::string out;
  append_message_text(out, text);
  return out;
}

}  // namespace tarnwick
