#include "parser/core/source_text.h"

#include <cstddef>

namespace tarnwick {

namespace {
// A buffer that grew past this is given back after its parse, so that one
// large input is not held by the thread for good.
constexpr std::size_t kKeptCapacity = 64 * 1024;

struct ThreadSourceBuffer {
  std::string text;
  bool taken = false;
};

ThreadSourceBuffer& thread_source_buffer() {
  thread_local ThreadSourceBuffer buffer;
  return buffer;
}
}  // namespace

ParseSourceText::ParseSourceText(std::string_view sql) {
  ThreadSourceBuffer& buffer = thread_source_buffer();
  if (!buffer.taken) {
    buffer.taken = true;
    thread_buffer_ = true;
    text_ = &buffer.text;
  }
  text_->assign(sql.data(), sql.size());
}

ParseSourceText::~ParseSourceText() {
  if (!thread_buffer_) return;
  ThreadSourceBuffer& buffer = thread_source_buffer();
  if (buffer.text.capacity() > kKeptCapacity) std::string().swap(buffer.text);
  buffer.taken = false;
}

}  // namespace tarnwick
