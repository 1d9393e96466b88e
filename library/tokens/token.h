// One lexical token: kind, text, position and the comments around it.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "span.h"
#include "tokens/token_type.h"

namespace tarnwick {

// The shared, immutable copy of the SQL text that the parse entries make once
// per parse. Range tokens point into it; whoever keeps such tokens keeps a
// share of it (the tokenizer result and the parser both hold one).
using SharedText = std::shared_ptr<const std::string>;

// The text of a token: either a range of the shared SQL text (no copy) or a
// text of its own.
//
// A range is a plain view; it stays valid while the shared text it points
// into is alive. Owned text lives in the token itself (inline up to 16 bytes,
// else on the heap), so copies and moves of an owning token are independent
// of any input. The record is 24 bytes and cheap to move, which matters:
// the scanner makes one per token.
class TokenText {
 public:
  TokenText() noexcept : ptr_(""), size_(0), mode_(kRange) {}

  static TokenText range(std::string_view view) noexcept {
    TokenText t;
    t.ptr_ = view.data();
    t.size_ = static_cast<std::uint32_t>(view.size());
    return t;
  }
  static TokenText owned(std::string_view text) {
    TokenText t;
    t.assign_owned(text);
    return t;
  }

  TokenText(const TokenText& other) : size_(other.size_), mode_(other.mode_) {
    if (mode_ == kHeap) {
      char* p = new char[size_];
      std::memcpy(p, other.ptr_, size_);
      ptr_ = p;
    } else {
      std::memcpy(buf_, other.buf_, sizeof(buf_));
    }
  }
  TokenText(TokenText&& other) noexcept : size_(other.size_), mode_(other.mode_) {
    std::memcpy(buf_, other.buf_, sizeof(buf_));
    other.mode_ = kRange;
    other.ptr_ = "";
    other.size_ = 0;
  }
  TokenText& operator=(const TokenText& other) {
    if (this != &other) {
      TokenText copy(other);
      *this = std::move(copy);
    }
    return *this;
  }
  TokenText& operator=(TokenText&& other) noexcept {
    if (this != &other) {
      release();
      size_ = other.size_;
      mode_ = other.mode_;
      std::memcpy(buf_, other.buf_, sizeof(buf_));
      other.mode_ = kRange;
      other.ptr_ = "";
      other.size_ = 0;
    }
    return *this;
  }
  ~TokenText() { release(); }

  std::string_view view() const noexcept {
    return std::string_view(mode_ == kInline ? buf_ : ptr_, size_);
  }
  bool is_owned() const noexcept { return mode_ != kRange; }

  // Turns a range into owned text (a no-op for owned text).
  void make_owned() {
    if (mode_ == kRange) assign_owned(std::string_view(ptr_, size_));
  }

 private:
  static constexpr std::uint8_t kRange = 0;
  static constexpr std::uint8_t kInline = 1;
  static constexpr std::uint8_t kHeap = 2;

  void assign_owned(std::string_view text) {
    const std::size_t n = text.size();
    if (n <= sizeof(buf_)) {
      if (n) std::memcpy(buf_, text.data(), n);
      mode_ = kInline;
    } else {
      char* p = new char[n];
      std::memcpy(p, text.data(), n);
      ptr_ = p;
      mode_ = kHeap;
    }
    size_ = static_cast<std::uint32_t>(n);
  }
  void release() noexcept {
    if (mode_ == kHeap) delete[] ptr_;
  }

  union {
    const char* ptr_;
    char buf_[16];
  };
  std::uint32_t size_;
  std::uint8_t mode_;
};

struct Token {
  TokenType token_type = TokenType::Var;
  TokenText text_;
  Span span;
  // Comments that stand before the token on their own.
  std::vector<std::string> comments;
  // Comments on the same line after the token, and for the last token every
  // comment left at the end of the input.
  std::vector<std::string> trailing_comments;

  Token() = default;
  // A range token, built in place (the scanner's commonest token).
  Token(TokenType type, std::string_view range, Span span_) noexcept
      : token_type(type), text_(TokenText::range(range)), span(span_) {}
  Token(TokenType type, TokenText&& text, Span span_) noexcept
      : token_type(type), text_(std::move(text)), span(span_) {}
  Token(TokenType type, const TokenText& text, Span span_) : token_type(type), text_(text), span(span_) {}

  std::string_view text() const { return text_.view(); }
  bool has_owned_text() const { return text_.is_owned(); }

  // Token with owned text (the form `tokenize_sql` produces).
  static Token with_text(TokenType type, std::string text, Span span_) {
    return Token(type, TokenText::owned(std::move(text)), span_);
  }
};

// The token's text: its own text, or the bytes of its range of the shared text.
inline std::string_view token_text(const Token& token) { return token.text(); }

}  // namespace tarnwick
