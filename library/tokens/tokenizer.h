// The tokenizer entry points: SQL text of one dialect becomes a token list.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "error.h"
#include "span.h"
#include "tokens/token.h"
#include "tokens/token_type.h"

namespace tarnwick {

struct TokenizerSettings;

// The spans of the parentheses that first reached each depth. The first
// `kInline` are kept in place, so that ordinary nesting allocates nothing;
// past that every span moves to one list.
class DepthSpans {
 public:
  using value_type = Span;
  using iterator = Span*;
  using const_iterator = const Span*;

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  Span* begin() { return data(); }
  Span* end() { return data() + size_; }
  const Span* begin() const { return data(); }
  const Span* end() const { return data() + size_; }
  Span& operator[](std::size_t i) { return data()[i]; }
  const Span& operator[](std::size_t i) const { return data()[i]; }

  void push_back(const Span& span) {
    if (size_ < kInline) [[likely]] {
      inline_[size_++] = span;
      return;
    }
    push_back_spilled(span);
  }

  bool operator==(const DepthSpans& other) const {
    if (size_ != other.size_) return false;
    for (std::size_t i = 0; i < size_; ++i) {
      if (!((*this)[i] == other[i])) return false;
    }
    return true;
  }

 private:
  static constexpr std::size_t kInline = 8;
  // Past the first `kInline`: every span in the one list (out of line, so
  // that the common case stays small where it is inlined).
#if defined(__GNUC__)
  __attribute__((noinline))
#endif
  void
  push_back_spilled(const Span& span) {
    if (size_ == kInline) {
      spilled_.reserve(2 * kInline);
      spilled_.assign(inline_.begin(), inline_.end());
    }
    spilled_.push_back(span);
    ++size_;
  }
  Span* data() { return size_ > kInline ? spilled_.data() : inline_.data(); }
  const Span* data() const { return size_ > kInline ? spilled_.data() : inline_.data(); }

  std::array<Span, kInline> inline_{};
  std::vector<Span> spilled_;
  std::size_t size_ = 0;
};

// What the tokenizer counts for the parser's token guard.
struct TokenizerGuardSummary {
  // Element k: the span of the `(` that first brought the parenthesis depth to k + 1.
  DepthSpans paren_depth_spans;
  // Element k: the span of the function-call `(` that first brought the
  // function-call depth to k + 1.
  DepthSpans function_depth_spans;
  // One flag per currently open `(`: whether it opened a function call.
  std::vector<bool> open_parens;
  std::uint64_t token_count = 0;
  std::uint64_t paren_depth = 0;
  std::uint64_t function_depth = 0;
  // Kind of the last token that was not whitespace or a comment.
  std::optional<TokenType> last_significant_type;
  // Whether some token is an Eof (where the parser cuts the list).
  bool has_eof_token = false;

  bool operator==(const TokenizerGuardSummary&) const = default;
};

// Updates the summary for one added token.
void guard_observe_token(TokenizerGuardSummary& summary, TokenType type, const Span& span);
// Whether a `(` right after a token of type `t` opens a function call (for
// the function-nesting guard): names, the CURRENT_* keywords and the
// keywords that are also function names.
bool token_before_paren_makes_call(TokenType t);

// The continuation bytes of a long text past ASCII, counted so that a byte
// offset becomes a character offset in a few steps: for each block of
// sixteen bytes the count before it, and for each byte of a block that holds
// bytes past ASCII the count before it within the block. The parser road
// leaves such a text's token spans in bytes (comparing and copying them
// needs no characters) and a span becomes one in characters here, where it
// is shown.
class CharOffsets {
 public:
  // `block` and `in_block` as the UTF-8 check wrote them; no continuation
  // byte comes before `from`.
  CharOffsets(std::uint32_t from, std::unique_ptr<std::uint32_t[]> block,
              std::unique_ptr<std::uint8_t[]> in_block) noexcept
      : from_(from), block_(std::move(block)), in_block_(std::move(in_block)) {}

  // The continuation bytes before byte offset `b` (at most the text's
  // length).
  std::uint32_t before(std::uint32_t b) const {
    if (b < from_) return 0;
    const std::uint32_t at = block_[b / 16];
    // A block whose count does not change holds no continuation byte, and
    // its bytes' counts are not written.
    return block_[b / 16 + 1] != at ? at + in_block_[b] : at;
  }
  // A span counted in bytes, counted in characters (its column counts from
  // the start of its line).
  Span chars(const Span& s) const {
    const std::uint32_t at_end = before(s.end);
    const std::uint32_t line_start = s.end + 1 - s.column;
    return Span{s.start - before(s.start), s.end - at_end, s.line, s.column + before(line_start) - at_end};
  }

 private:
  std::uint32_t from_;
  std::unique_ptr<std::uint32_t[]> block_;
  std::unique_ptr<std::uint8_t[]> in_block_;
};

// Result of the parser road: the tokens, their guard summary and a share of
// the text the range tokens point into.
struct SourceTokens {
  std::vector<Token> tokens;
  TokenizerGuardSummary summary;
  SharedText source;
  // Set for a long text past ASCII, whose token spans count bytes; the
  // spans shown to a caller go through it. Unset, spans count characters
  // (the summary's always do).
  std::unique_ptr<const CharOffsets> byte_spans;
};

// The parser road: tokens whose text is a plain stretch of `source` are
// ranges of it (no copy). `source` must not be null.
//
// With a token budget (the parser's `max_tokens`), once the input has more
// tokens than the budget the list keeps the first budget + 1 of them and no
// longer grows with the input; the summary still counts every token, and
// errors are those of the whole input. Such a list is only good for the
// parser's budget error, which its count then guarantees.
Result<SourceTokens> tokenize_source(const TokenizerSettings& settings, SharedText source,
                                     std::optional<std::uint64_t> token_budget = std::nullopt);

// Every other caller: every token owns its text; no summary.
Result<std::vector<Token>> tokenize_sql(const TokenizerSettings& settings, std::string_view sql);

// The same under a token budget, as the parse entries apply it: an input of
// more tokens than `token_budget` fails with "E_GUARD_TOKEN_BUDGET_EXCEEDED"
// (the count of all its tokens, at the first token over the budget), and
// the list never holds more than the budget and a few recent tokens while
// the rest of the text is scanned, so a tokenizing error later in the text
// still comes first.
Result<std::vector<Token>> tokenize_sql_within(const TokenizerSettings& settings, std::string_view sql,
                                               std::uint64_t token_budget);

// True when every byte of `text` is below 0x80.
bool is_ascii_text(std::string_view text);

}  // namespace tarnwick
