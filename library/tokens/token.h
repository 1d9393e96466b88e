// One lexical token: kind, text, position and the comments around it.
#pragma once

#include <bit>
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
// text of its own; and, for the few tokens that have comments, those comments.
//
// The record is 16 bytes, which keeps a token at 40 and makes the token list
// cheap to fill and to free. Its last byte tells the form:
//   range   a pointer and a size into the shared text, valid while that text
//           is alive;
//   heap    a pointer and a size of a text of its own;
//   inline  a text of its own of up to 15 bytes, stored in place;
//   boxed   a pointer to an out-of-line record that holds the text in one of
//           the forms above and the token's comments. Comments are rare, so
//           only tokens that have some pay for the record.
// The pointer forms are written as two whole words (no byte stores), so the
// scanner's appends do not make the compiler reload its own state.
// Copies and moves of an owning token are independent of any input.
class TokenText {
 public:
  struct Box;

  TokenText() noexcept { set_pointer("", 0, kRange); }

  static TokenText range(std::string_view view) noexcept {
    TokenText t;
    t.set_pointer(view.data(), static_cast<std::uint32_t>(view.size()), kRange);
    return t;
  }
  static TokenText owned(std::string_view text) {
    TokenText t;
    t.assign_owned(text);
    return t;
  }

  TokenText(const TokenText& other) { copy_from(other); }
  TokenText(TokenText&& other) noexcept : w0_(other.w0_), w1_(other.w1_) { other.set_pointer("", 0, kRange); }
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
      w0_ = other.w0_;
      w1_ = other.w1_;
      other.set_pointer("", 0, kRange);
    }
    return *this;
  }
  ~TokenText() { release(); }

  // Always inline: the parser asks for a token's text at most steps, and
  // the common range form is two loads.
  [[gnu::always_inline]] std::string_view view() const noexcept {
    const std::uint8_t f = form();
    if (f < kBoxed) return std::string_view(pointer(), size());
    if (f >= kInline) return std::string_view(reinterpret_cast<const char*>(this), f - kInline);
    return boxed_view();
  }
  bool is_owned() const noexcept;

  // Turns a range into owned text (a no-op for owned text).
  void make_owned();

  // The comments kept with the text (empty lists when there are none).
  const std::vector<std::string>& comments() const noexcept;
  const std::vector<std::string>& trailing_comments() const noexcept;
  // The lists to change; the first call moves the text into a box.
  std::vector<std::string>& mutable_comments();
  std::vector<std::string>& mutable_trailing_comments();

 private:
  static constexpr std::uint8_t kRange = 0;
  static constexpr std::uint8_t kHeap = 1;
  static constexpr std::uint8_t kBoxed = 2;
  static constexpr std::uint8_t kInline = 16;  // + the length, 0..15
  static constexpr std::size_t kInlineCapacity = 15;
  // The form is the record's last byte, the size the four bytes after the
  // pointer, whatever the byte order.
  static constexpr bool kLittle = std::endian::native == std::endian::little;
  static constexpr unsigned kFormShift = kLittle ? 56 : 0;
  static constexpr unsigned kSizeShift = kLittle ? 0 : 32;

  std::uint8_t form() const noexcept { return static_cast<std::uint8_t>(w1_ >> kFormShift); }
  const char* pointer() const noexcept {
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(w0_));
  }
  std::uint32_t size() const noexcept { return static_cast<std::uint32_t>(w1_ >> kSizeShift); }
  void set_pointer(const void* p, std::uint32_t n, std::uint8_t form) noexcept {
    w0_ = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p));
    w1_ = (std::uint64_t{n} << kSizeShift) | (std::uint64_t{form} << kFormShift);
  }
  Box* box() const noexcept { return reinterpret_cast<Box*>(static_cast<std::uintptr_t>(w0_)); }
  Box& boxed();
  std::string_view boxed_view() const noexcept;
  void copy_from(const TokenText& other);

  void assign_owned(std::string_view text) {
    const std::size_t n = text.size();
    if (n <= kInlineCapacity) {
      char bytes[16] = {};
      if (n) std::memcpy(bytes, text.data(), n);
      bytes[15] = static_cast<char>(kInline + n);
      std::memcpy(&w0_, bytes, 8);
      std::memcpy(&w1_, bytes + 8, 8);
    } else {
      char* p = new char[n];
      std::memcpy(p, text.data(), n);
      set_pointer(p, static_cast<std::uint32_t>(n), kHeap);
    }
  }
  void release() noexcept;
  void release_owned() noexcept;  // out of line: the rare owning forms

  std::uint64_t w0_;
  std::uint64_t w1_;
};

// The out-of-line part of a token with comments.
struct TokenText::Box {
  TokenText text;
  // Comments that stand before the token on their own.
  std::vector<std::string> comments;
  // Comments on the same line after the token, and for the last token every
  // comment left at the end of the input.
  std::vector<std::string> trailing_comments;
};

inline const std::vector<std::string>& no_token_comments() noexcept {
  static const std::vector<std::string> none;
  return none;
}

inline bool TokenText::is_owned() const noexcept {
  const std::uint8_t f = form();
  return f == kBoxed ? box()->text.is_owned() : f != kRange;
}
inline void TokenText::make_owned() {
  const std::uint8_t f = form();
  if (f == kRange) {
    assign_owned(std::string_view(pointer(), size()));
  } else if (f == kBoxed) {
    box()->text.make_owned();
  }
}
inline std::string_view TokenText::boxed_view() const noexcept { return box()->text.view(); }
inline const std::vector<std::string>& TokenText::comments() const noexcept {
  return form() == kBoxed ? box()->comments : no_token_comments();
}
inline const std::vector<std::string>& TokenText::trailing_comments() const noexcept {
  return form() == kBoxed ? box()->trailing_comments : no_token_comments();
}
inline TokenText::Box& TokenText::boxed() {
  if (form() != kBoxed) {
    Box* b = new Box{std::move(*this), {}, {}};
    set_pointer(b, 0, kBoxed);
  }
  return *box();
}
inline std::vector<std::string>& TokenText::mutable_comments() { return boxed().comments; }
inline std::vector<std::string>& TokenText::mutable_trailing_comments() { return boxed().trailing_comments; }
inline void TokenText::copy_from(const TokenText& other) {
  const std::uint8_t f = other.form();
  if (f == kHeap) {
    const std::uint32_t n = other.size();
    char* p = new char[n];
    std::memcpy(p, other.pointer(), n);
    set_pointer(p, n, kHeap);
  } else if (f == kBoxed) {
    set_pointer(new Box(*other.box()), 0, kBoxed);
  } else {
    w0_ = other.w0_;
    w1_ = other.w1_;
  }
}
inline void TokenText::release() noexcept {
  // One test for the forms that own nothing (ranges and inline text, nearly
  // every token), so that freeing a token list is a short loop.
  if (static_cast<std::uint8_t>(form() - kHeap) <= kBoxed - kHeap) [[unlikely]]
    release_owned();
}

struct Token {
  TokenText text_;
  Span span;
  TokenType token_type = TokenType::Var;

  Token() = default;
  // A range token, built in place (the scanner's commonest token).
  Token(TokenType type, std::string_view range, Span span_) noexcept
      : text_(TokenText::range(range)), span(span_), token_type(type) {}
  Token(TokenType type, TokenText&& text, Span span_) noexcept
      : text_(std::move(text)), span(span_), token_type(type) {}
  Token(TokenType type, const TokenText& text, Span span_) : text_(text), span(span_), token_type(type) {}

  [[gnu::always_inline]] std::string_view text() const { return text_.view(); }
  bool has_owned_text() const { return text_.is_owned(); }
  // Turns range text into owned text (comments are kept).
  void make_text_owned() { text_.make_owned(); }

  // Comments that stand before the token on their own.
  const std::vector<std::string>& comments() const { return text_.comments(); }
  // Comments on the same line after the token, and for the last token every
  // comment left at the end of the input.
  const std::vector<std::string>& trailing_comments() const { return text_.trailing_comments(); }
  // The lists to change (the first call moves the token's text out of line).
  std::vector<std::string>& mutable_comments() { return text_.mutable_comments(); }
  std::vector<std::string>& mutable_trailing_comments() { return text_.mutable_trailing_comments(); }
  // The lists moved out, leaving them empty (nothing is allocated when there
  // are none).
  std::vector<std::string> take_comments() {
    return comments().empty() ? std::vector<std::string>() : std::exchange(mutable_comments(), {});
  }
  std::vector<std::string> take_trailing_comments() {
    return trailing_comments().empty() ? std::vector<std::string>()
                                       : std::exchange(mutable_trailing_comments(), {});
  }

  // Token with owned text (the form `tokenize_sql` produces).
  static Token with_text(TokenType type, std::string text, Span span_) {
    return Token(type, TokenText::owned(std::move(text)), span_);
  }
};

static_assert(sizeof(TokenText) == 16);
static_assert(sizeof(Token) == 40);

// The token's text: its own text, or the bytes of its range of the shared text.
inline std::string_view token_text(const Token& token) { return token.text(); }

}  // namespace tarnwick
