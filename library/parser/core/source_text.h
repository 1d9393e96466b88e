// The copy of the SQL text that one parse's range tokens point into.
#pragma once

#include <string>
#include <string_view>

#include "tokens/token.h"

namespace tarnwick {

// One parse's copy of its SQL text, held while the parse runs. Range tokens
// point into it, and what a parse returns (trees, errors) owns its text, so
// the copy is not read once the parse is over: each thread keeps one buffer
// and reuses its capacity for its next parse instead of allocating a new
// shared copy per call. A parse started while the thread's buffer is taken
// (a parse inside a parse) copies into a buffer of its own.
class ParseSourceText {
 public:
  explicit ParseSourceText(std::string_view sql);
  ~ParseSourceText();
  ParseSourceText(const ParseSourceText&) = delete;
  ParseSourceText& operator=(const ParseSourceText&) = delete;

  // A share of the copy for the tokenizer and the parser. It owns nothing:
  // it must not outlive this object.
  SharedText share() const { return SharedText(SharedText(), text_); }

 private:
  std::string own_;
  std::string* text_ = &own_;
  bool thread_buffer_ = false;  // text_ is the thread's buffer
};

}  // namespace tarnwick
