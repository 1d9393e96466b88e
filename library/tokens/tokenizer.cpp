// The scanner: one implementation, instantiated for bytes and for decoded
// characters.
//
// Input is scanned byte by byte and, on the parser road, words, operators,
// numbers and plain strings become ranges of the shared text. The byte
// scanner reads well-formed UTF-8, ASCII or not (one copy of the scan loops
// for both, so that a mix of ASCII texts and wider ones keeps one loop warm);
// bytes >= 0x80 belong to
// names, strings and comments, and a character is decoded only where a rule
// asks what it is (a letter going on with a word, an extra blank, a curly
// quote, an unexpected character). Offsets and columns of such a text count
// characters: the scan counts bytes and the spans are converted once at the
// end, by counting the continuation bytes before each offset. Input that is not
// well-formed UTF-8 is decoded into scalar values (one per stray byte) and
// the character instantiation scans it. Because every instantiation shares
// every rule, a text tokenizes identically whichever scanner runs.
#include "tokens/tokenizer.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
// A check of UTF-8 on wider vectors, taken where the machine has them.
#if defined(__SSE2__) && defined(__x86_64__) && defined(__GNUC__)
#define TW_UTF8_CHECK_AVX2 1
#include <immintrin.h>
#endif

#include "text.h"
#include "tokens/backslash_escapes.h"
#include "tokens/token_buffer.h"
#include "tokens/tokenizer_settings.h"
#include "tokens/unicode.h"
#include "tokens/utf8_check.h"

namespace tarnwick {
namespace {

#if defined(__GNUC__)
#define TW_INLINE inline __attribute__((always_inline))
#define TW_INLINE_LAMBDA __attribute__((always_inline))
#else
#define TW_INLINE inline
#define TW_INLINE_LAMBDA
#endif

constexpr char32_t kNone = 0xFFFFFFFFu;  // "past the end" for look-ahead

// ASCII character classes.
enum : std::uint8_t {
  kWord = 1,        // letter, digit, # $ @ _
  kIdentStart = 2,  // letter, _
  kDigit = 4,
  kLetter = 16,
  kHashSign = 32,  // '#': a word stops before `#-` and `#>`
  kBlank = 64,     // space, tab, carriage return
};

// Indexed by byte; bytes >= 0x80 belong to no class.
constexpr std::array<std::uint8_t, 256> make_ascii_classes() {
  std::array<std::uint8_t, 256> t{};
  for (int c = 0; c < 128; ++c) {
    std::uint8_t v = 0;
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    const bool digit = c >= '0' && c <= '9';
    if (letter) v |= kWord | kIdentStart | kLetter;
    if (digit) v |= kWord | kDigit;
    if (c == '_') v |= kWord | kIdentStart;
    if (c == '#' || c == '$' || c == '@') v |= kWord;
    if (c == '#') v |= kHashSign;
    if (c == ' ' || c == '\t' || c == '\r') v |= kBlank;
    t[static_cast<std::size_t>(c)] = v;
  }
  return t;
}
constexpr std::array<std::uint8_t, 256> kAscii = make_ascii_classes();

// The same for well-formed UTF-8, where the lead byte of a character past
// ASCII is taken as the start of a word: the fast scan tests a word start
// once for both kinds of text, and a character that is no letter ends the
// word scan before it, with an empty word left to the general rules.
constexpr std::array<std::uint8_t, 256> make_utf8_classes() {
  std::array<std::uint8_t, 256> t = make_ascii_classes();
  for (int b = 0xC0; b < 0x100; ++b) t[static_cast<std::size_t>(b)] = kIdentStart;
  return t;
}
constexpr std::array<std::uint8_t, 256> kUtf8Starts = make_utf8_classes();

#if defined(__SSE2__)
// A bit for each of the 16 bytes of `v` that is a letter, digit, `_`, `$` or
// `@` (`#` is not: the scalar loop decides about `#-` and `#>`).
inline std::uint32_t word_mask16(__m128i v) {
  // Fold case by setting bit 5, then test ranges with signed compares.
  const __m128i folded = _mm_or_si128(v, _mm_set1_epi8(0x20));
  const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)),
                                       _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)));
  const __m128i digit =
      _mm_and_si128(_mm_cmpgt_epi8(v, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(v, _mm_set1_epi8('9' + 1)));
  const __m128i other =
      _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('_')), _mm_cmpeq_epi8(v, _mm_set1_epi8('$'))),
                   _mm_cmpeq_epi8(v, _mm_set1_epi8('@')));
  const __m128i word = _mm_or_si128(_mm_or_si128(letter, digit), other);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(word));
}
#endif

inline bool ascii_has(char32_t c, std::uint8_t cls) { return c < 128 && (kAscii[c] & cls) != 0; }
inline bool is_digit(char32_t c) { return c >= '0' && c <= '9'; }
inline bool is_octal(char32_t c) { return c >= '0' && c <= '7'; }

// Letter or digit in the Unicode sense.
inline bool is_alnum(char32_t c) {
  if (c < 128) return (kAscii[c] & (kLetter | kDigit)) != 0;
  return c != kNone && unicode::is_alphanumeric_non_ascii(c);
}
// Word character: ASCII letter or digit, # $ @ _, or a Unicode letter or digit.
inline bool is_word_char(char32_t c) {
  if (c < 128) return (kAscii[c] & kWord) != 0;
  return c != kNone && unicode::is_alphanumeric_non_ascii(c);
}
inline bool is_ident_start(char32_t c) {
  if (c < 128) return (kAscii[c] & kIdentStart) != 0;
  return c != kNone && unicode::is_alphanumeric_non_ascii(c);
}
// The extra blanks the character scanner skips.
inline bool is_extra_blank(char32_t c) {
  return c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x3000 || c == 0xFEFF;
}

// The byte length of the well-formed UTF-8 sequence whose lead byte is `b0`
// (>= 0xC0), without a branch.
inline std::uint32_t utf8_sequence_length(unsigned char b0) {
  return 2u + static_cast<std::uint32_t>(b0 >= 0xE0) + static_cast<std::uint32_t>(b0 >= 0xF0);
}

// The character of the well-formed UTF-8 sequence of `len` bytes at `p`
// (lead byte >= 0xC0), without a branch: the four payloads are put side by
// side, the bytes past the sequence read as its last one, and the result
// moved down past them. Only bytes of the sequence are read.
inline char32_t decode_utf8_at(const unsigned char* p, std::uint32_t len) {
  const std::uint32_t b0 = p[0] & (0x7Fu >> len);
  const std::uint32_t b1 = p[1] & 0x3Fu;
  const std::uint32_t b2 = p[1 + static_cast<std::uint32_t>(len > 2)] & 0x3Fu;
  const std::uint32_t b3 = p[len - 1] & 0x3Fu;
  return ((b0 << 18) | (b1 << 12) | (b2 << 6) | b3) >> (6 * (4 - len));
}

// Whether the character at `p` of well-formed UTF-8 (lead byte >= 0xC0) is a
// letter, number or combining mark.
TW_INLINE bool utf8_alphanumeric_at(const unsigned char* p) {
  return unicode::is_alphanumeric_non_ascii(decode_utf8_at(p, utf8_sequence_length(*p)));
}

#if defined(__SSE2__)
// Of the characters of well-formed UTF-8 that begin at the offsets of
// `leads` (bits, below sixteen) from `s`, the offset of the first that is no
// letter or digit, in text order; 16 when all are.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
std::uint32_t
first_lead_not_letter_any(const unsigned char* s, std::uint32_t leads) {
  for (; leads != 0; leads &= leads - 1) {
    const auto k = static_cast<std::uint32_t>(__builtin_ctz(leads));
    if (!utf8_alphanumeric_at(s + k)) return k;
  }
  return 16;
}
// The same, read in the Basic Multilingual Plane's table until a character
// of four bytes, when the rest go to the general look-up. Out of line: a word
// past ASCII is rare enough that the call costs less than the registers the
// look-up would take from the fast scan's loop; and it calls nothing on its
// own road, so that it saves no registers of its own.
#if defined(__GNUC__)
__attribute__((noinline))
#endif
std::uint32_t
first_lead_not_letter(const unsigned char* s, std::uint32_t leads) {
  for (; leads != 0; leads &= leads - 1) {
    const auto k = static_cast<std::uint32_t>(__builtin_ctz(leads));
    const unsigned char* p = s + k;
    if (*p >= 0xF0) [[unlikely]]
      return first_lead_not_letter_any(s, leads);
    // The table's word is the character's bits above the last six, and
    // the bit the last six: the lead's payload (and a three-byte
    // character's second byte's), then the last byte's.
    const std::uint32_t second = p[1] & 0x3Fu;
    std::uint64_t word;
    std::uint32_t bit;
    if (*p < 0xE0) {
      word = unicode::kAlphanumericPlane[*p & 0x1Fu];
      bit = second;
    } else {
      word = unicode::kAlphanumericPlane[((*p & 0x0Fu) << 6) | second];
      bit = p[2] & 0x3Fu;
    }
    if (!((word >> bit) & 1)) return k;
  }
  return 16;
}
#endif

// The end of the run of word characters of `s` (`n` bytes) that starts at
// `p`, stopping before `#-` and `#>`, and before every `#` when `hash_ends`
// (where `#` opens a comment). `s` is well-formed UTF-8: the letters and
// digits past ASCII go on with the word, and an ASCII run costs one test
// more for each sixteen bytes.
TW_INLINE std::uint32_t word_end(const unsigned char* s, std::uint32_t n, std::uint32_t p, bool hash_ends) {
  for (;;) {
#if defined(__SSE2__)
    // Sixteen bytes at a time while they are plain word bytes or bytes past
    // ASCII, whose characters that begin in the run are then asked in text
    // order: the first that is no letter ends the word.
    // The last bytes of the input are tested from a zero-padded copy (a zero
    // byte ends a run), so a word at the end needs no byte loop.
    while (p < n) {
      __m128i v;
      if (p + 16 <= n) {
        v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + p));
      } else {
        unsigned char tail[16] = {};
        std::memcpy(tail, s + p, n - p);
        v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(tail));
      }
      const auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(v));
      const std::uint32_t stop = ~(word_mask16(v) | high) & 0xFFFFu;
      const std::uint32_t run = stop == 0 ? 16u : static_cast<std::uint32_t>(__builtin_ctz(stop));
      // Lead bytes (0xC0 and up) within the run; a run of ASCII has none to
      // ask.
      const std::uint32_t past_ascii = high & ((1u << run) - 1);
      if (past_ascii != 0) {
        const auto cont = static_cast<std::uint32_t>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(0xC0))),
                                             _mm_set1_epi8(static_cast<char>(0x80)))));
        if (const std::uint32_t k = first_lead_not_letter(s + p, past_ascii & ~cont); k < 16) return p + k;
      }
      p += run;
      if (run < 16) break;
    }
    // At an ASCII byte that is no word byte, or `#`, which goes on with the
    // word unless `-` or `>` follows or it opens a comment.
    if (p >= n || s[p] != '#' || hash_ends || (p + 1 < n && (s[p + 1] == '-' || s[p + 1] == '>'))) return p;
    ++p;
    continue;
#else
    // ASCII word bytes one by one, and `#`, which goes on with the word
    // unless `-` or `>` follows or it opens a comment. Every byte value
    // indexes the class table directly.
    while (p < n) {
      const std::uint8_t cls = kAscii[s[p]];
      if (!(cls & kWord)) break;
      if ((cls & kHashSign) && (hash_ends || (p + 1 < n && (s[p + 1] == '-' || s[p + 1] == '>')))) return p;
      ++p;
    }
    if (p >= n || s[p] < 0x80) return p;
    // Characters past ASCII one after another, without going back to the
    // ASCII run between them.
    do {
      if (!utf8_alphanumeric_at(s + p)) return p;
      p += utf8_sequence_length(s[p]);
    } while (p < n && s[p] >= 0x80);
#endif
  }
}

#if defined(__SSE2__)
// Puts the `r` (at most 16) bytes before `end` at `out` + 32 - `r`, with
// zero bytes after them up to `out` + 48, and gives that place: the last
// bytes of a text of at least sixteen bytes as a zero-padded block, with no
// call and no branch on `r`.
TW_INLINE const unsigned char* zero_padded_tail(const unsigned char* end, std::uint32_t r,
                                                unsigned char* out) {
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16),
                   _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 32), _mm_setzero_si128());
  return out + 32 - r;
}
#endif

// The continuation bytes of a well-formed UTF-8 text, counted so that a byte
// offset becomes a character offset in a few steps.
//   - A text of fewer than `kFlatBytes` bytes: for each byte offset up to
//     the end, the continuation bytes before it, in place (an ordinary
//     statement allocates nothing and looks up an offset with one load).
//   - A longer one: for each block of sixteen bytes the continuation bytes
//     before it; for each byte of a block past ASCII the ones before it
//     within the block (written as zero, too, for an ASCII block read on
//     its own near such blocks; the ASCII blocks passed over sixty-four
//     bytes at a time are never written: a text past ASCII only near its
//     start touches little more than a quarter of its length in tables);
//     and the zones, the runs of blocks that hold bytes past ASCII (with
//     short ASCII gaps taken in), in text order. Between two zones the count does not change, so a span there
//     moves back by one count (`shift_long_spans`). The check fills the
//     tables as it reads the text, sixty-four bytes of ASCII with one
//     store.
class ContinuationCounts {
 public:
  // A run of blocks with bytes past ASCII: [begin, end), multiples of
  // sixteen (`end` at most the text's length). Runs apart by at most
  // `kZoneGap` bytes of ASCII make one zone. Every byte's count within its
  // block is written from `begin` to `end` and at `end` itself (the block
  // after a zone is read on its own), so a look-up there needs no branch.
  struct Zone {
    std::uint32_t begin;
    std::uint32_t end;
  };
  // Two blocks: ASCII blocks that follow a block past ASCII are read one by
  // one until sixty-four bytes of ASCII lie ahead, so a gap of up to four
  // has its counts written.
  static constexpr std::uint32_t kZoneGap = 32;

#if !defined(__SSE2__)
  // A text is counted here only without SSE2 (with it, the check counts).
  ContinuationCounts(const unsigned char* s, std::uint32_t n) : n_(n), flat_(n < kFlatBytes) {
    if (flat_) {
      count_flat(s, n);
    } else {
      allocate_blocks();
      count_blocks(s, n);
    }
  }
#else
  // A long text's tables, left for the UTF-8 check to fill as it reads each
  // block from `from` on (the bytes before it are ASCII; through a
  // `Writer`) and to close (`finish`): one pass over the text instead of
  // two.
  ContinuationCounts(std::uint32_t n, std::uint32_t from) : n_(n), from_(from), flat_(false) {
    allocate_blocks();
  }
  // The tables' places and the count so far, held by the check as a value so
  // that they stay in registers over its stores.
  struct Writer {
    std::uint8_t* in_block;
    std::uint32_t* block;
    std::uint32_t total;
    // Where the next closed zone goes (the list has room for every zone the
    // text can hold, so that appending calls nothing and the check's vector
    // registers live through it).
    Zone* zones;
    // The last zone, kept here until a block past ASCII too far from it
    // begins the next (or the check ends); `reach`: the last offset of a
    // block past ASCII that it takes in, -1 before the first zone.
    Zone open;
    std::int64_t reach;
    // A long text's blocks branch on what they hold: its runs of ASCII
    // between zones are long enough for the branch to learn them, and an
    // ASCII block then costs a few steps.
    static constexpr bool kSameSteps = false;
    // Block `at` (a multiple of sixteen), read on its own, is ASCII: its
    // bytes' counts are written too (zero), so that a zone may take it in.
    TW_INLINE void ascii_block(std::uint32_t at) const {
      block[at / 16] = total;
      _mm_storeu_si128(reinterpret_cast<__m128i*>(in_block + at), _mm_setzero_si128());
    }
    // The four blocks from `at` are ASCII.
    TW_INLINE void ascii_blocks4(std::uint32_t at) const {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(block + at / 16), _mm_set1_epi32(static_cast<int>(total)));
    }
    // Block `at` has bytes past ASCII, continuation bytes where `cont` is
    // all ones.
    TW_INLINE void block_counts(std::uint32_t at, __m128i cont) {
      const __m128i before = prefix_before16(cont);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(in_block + at), before);
      block[at / 16] = total;
      total += static_cast<std::uint32_t>(_mm_extract_epi16(_mm_sub_epi8(before, cont), 7)) >> 8;
      if (std::int64_t{at} > reach) [[unlikely]] {
        if (reach >= 0) *zones++ = open;
        open.begin = at;
      }
      open.end = at + 16;
      reach = std::int64_t{open.end} + kZoneGap;
    }
  };
  Writer writer() { return {in_block_, block_, 0, zones_, {0, 0}, -1}; }
  // A short text's counts, left for the check to write as it reads each
  // block from `from` on (the bytes before it are ASCII): the text is read
  // once for both.
  ContinuationCounts(std::uint32_t n, std::uint32_t from, bool /*short_text*/) : n_(n), flat_(true) {
    std::memset(flat_counts_, 0, sizeof(std::uint16_t) * from);
  }
  struct FlatWriter {
    std::uint16_t* flat;
    std::uint32_t total;
    // The four blocks from `at` (a multiple of sixteen) are ASCII.
    TW_INLINE void ascii_blocks4(std::uint32_t at) const {
      const __m128i base = _mm_set1_epi16(static_cast<short>(total));
      for (std::uint32_t k = 0; k < 64; k += 8)
        _mm_storeu_si128(reinterpret_cast<__m128i*>(flat + at + k), base);
    }
    // Every block read on its own takes the same steps, ASCII or not: in a
    // statement, ASCII blocks and wider ones follow each other with no
    // pattern a branch could learn.
    static constexpr bool kSameSteps = true;
    // Block `at`, read on its own: continuation bytes where `cont` is all
    // ones.
    TW_INLINE void block_counts(std::uint32_t at, __m128i cont) {
      const __m128i before = prefix_before16(cont);
      const __m128i base = _mm_set1_epi16(static_cast<short>(total));
      const __m128i zero = _mm_setzero_si128();
      _mm_storeu_si128(reinterpret_cast<__m128i*>(flat + at),
                       _mm_add_epi16(_mm_unpacklo_epi8(before, zero), base));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(flat + at + 8),
                       _mm_add_epi16(_mm_unpackhi_epi8(before, zero), base));
      total += static_cast<std::uint32_t>(_mm_extract_epi16(_mm_sub_epi8(before, cont), 7)) >> 8;
    }
  };
  // A short text's table and count, for a check that writes them as it
  // reads thirty-two bytes at a time (each block's entries, and the end's).
  std::uint16_t* flat_table() { return flat_counts_; }
  void set_total(std::uint32_t total) { total_ = total; }
  // The short text's counts as the check's tables.
  struct Flat {
    ContinuationCounts& counts;
    FlatWriter writer() { return {counts.flat_counts_, 0}; }
    // The end itself may begin a block of its own.
    void finish(const FlatWriter& w) {
      counts.total_ = w.total;
      if (counts.n_ % 16 == 0) counts.flat_counts_[counts.n_] = static_cast<std::uint16_t>(w.total);
    }
  };
  // Every block read through `w`. The end itself may begin a block of its
  // own.
  void finish(const Writer& w) {
    Zone* end = w.zones;
    if (w.reach >= 0) *end++ = w.open;
    zone_count_ = static_cast<std::uint32_t>(end - zones_);
    total_ = w.total;
    close_blocks();
  }
#endif
  ContinuationCounts(const ContinuationCounts&) = delete;
  ContinuationCounts& operator=(const ContinuationCounts&) = delete;
  // Texts of this many bytes or more keep counts per block.
  static constexpr std::uint32_t kFlatBytes = 1024;

  bool flat() const { return flat_; }
  // The continuation bytes before offset `b` (at most the text's length) of
  // a short text.
  TW_INLINE std::uint32_t flat_before(std::uint32_t b) const { return flat_counts_[b]; }
  // The same for a long text (the tables start at `from_`: no continuation
  // byte comes before it).
  TW_INLINE std::uint32_t block_before(std::uint32_t b) const {
    return b < from_ ? 0 : counted_before(block_, in_block_, b);
  }
  // The same from `b`'s block on (a block whose count does not change holds
  // no continuation byte, and its bytes' entries are not read).
  static TW_INLINE std::uint32_t counted_before(const std::uint32_t* block, const std::uint8_t* in_block,
                                                std::uint32_t b) {
    const std::uint32_t at = block[b / 16];
    return block[b / 16 + 1] != at ? at + in_block[b] : at;
  }
  // The same for any text.
  TW_INLINE std::uint32_t before(std::uint32_t b) const { return flat_ ? flat_before(b) : block_before(b); }
  // The tables as values, for a loop that writes spans: a look-up through
  // them needs no load of the tables' places after each store.
  struct Lookup {
    const std::uint16_t* flat;
    const std::uint32_t* block;
    const std::uint8_t* in_block;
    std::uint32_t from;
  };
  Lookup lookup() const { return {flat_counts_, block_, in_block_, from_}; }
  // A long text's count at the start of block `at` (a multiple of sixteen,
  // at most the text's length).
  std::uint32_t at_block(std::uint32_t at) const {
    return at >= n_ ? total_ : at < from_ ? 0 : block_[at / 16];
  }
  // The continuation bytes of the characters that begin before `b`, for
  // any offset (one inside a character counts that character whole).
  std::uint32_t through(const unsigned char* s, std::uint32_t n, std::uint32_t b) const {
    std::uint32_t extra = before(b);
    for (std::uint32_t k = b; k < n && (s[k] & 0xC0) == 0x80; ++k) ++extra;
    return extra;
  }
  std::uint32_t total() const { return total_; }
  std::uint32_t length() const { return n_; }
  // A long text's tables, moved out for the spans to be looked up later
  // (this object is left without them).
  std::unique_ptr<const CharOffsets> take_offsets() {
    block_ = nullptr;
    in_block_ = nullptr;
    zones_ = nullptr;
    zone_count_ = 0;
    return std::make_unique<const CharOffsets>(from_, std::move(heap_block_), std::move(heap_in_block_));
  }
  std::span<const Zone> zones() const { return {zones_, zone_count_}; }

 private:
#if defined(__SSE2__)
  // For each of 16 bytes, the continuation bytes before it among them, given
  // where they are (`cont`: all ones at each): a prefix sum moved one byte on.
  static TW_INLINE __m128i prefix_before16(__m128i cont) {
    __m128i before = _mm_slli_si128(_mm_sub_epi8(_mm_setzero_si128(), cont), 1);
    before = _mm_add_epi8(before, _mm_slli_si128(before, 1));
    before = _mm_add_epi8(before, _mm_slli_si128(before, 2));
    before = _mm_add_epi8(before, _mm_slli_si128(before, 4));
    return _mm_add_epi8(before, _mm_slli_si128(before, 8));
  }
#else
  void count_flat(const unsigned char* s, std::uint32_t n) {
    std::uint32_t total = 0;
    for (std::uint32_t i = 0; i < n; ++i) {
      flat_counts_[i] = static_cast<std::uint16_t>(total);
      total += (s[i] & 0xC0) == 0x80;
    }
    flat_counts_[n] = static_cast<std::uint16_t>(total);
    total_ = total;
  }
#endif

  // One count per block and one per byte, up to the block the end itself
  // may begin, and the text's count once more after it. Only the counts
  // from `from_` on, and the bytes' counts of the blocks past ASCII, are
  // written and read: the lists are left uninitialized.
  void allocate_blocks() {
    const std::size_t blocks = std::size_t{n_} / 16 + 1;
    heap_block_.reset(new std::uint32_t[blocks + 1]);
    // The zones after the bytes' counts, in the same allocation: the first
    // begins at the first block counted, and each next one at least four
    // blocks after the last one began.
    const std::size_t zone_room = std::size_t{n_ - from_} / 64 + 2;
    heap_in_block_.reset(new std::uint8_t[blocks * 16 + zone_room * sizeof(Zone)]);
    block_ = heap_block_.get();
    in_block_ = heap_in_block_.get();
    zones_ = reinterpret_cast<Zone*>(in_block_ + blocks * 16);
  }

#if !defined(__SSE2__)
  // The blocks and zones of a long text in one pass of its own.
  void count_blocks(const unsigned char* s, std::uint32_t n) {
    std::uint32_t total = 0;
    for (std::uint32_t at = 0; at < n; at += 16) {
      block_[at / 16] = total;
      bool wide = false;
      std::uint8_t in = 0;
      for (std::uint32_t k = at; k < std::min(at + 16, n); ++k) {
        in_block_[k] = in;
        wide |= s[k] >= 0x80;
        in += (s[k] & 0xC0) == 0x80;
      }
      total += in;
      if (!wide) continue;
      if (zone_count_ != 0 && at - zones_[zone_count_ - 1].end <= kZoneGap) {
        zones_[zone_count_ - 1].end = at + 16;
      } else {
        zones_[zone_count_++] = {at, at + 16};
      }
    }
    total_ = total;
    close_blocks();
  }
#endif

  // The count at the end, when the end begins a block, and zones that end
  // at the text's end.
  void close_blocks() {
    if (n_ % 16 == 0) block_[n_ / 16] = total_;
    block_[n_ / 16 + 1] = total_;
    in_block_[n_] = static_cast<std::uint8_t>(total_ - block_[n_ / 16]);
    if (zone_count_ != 0) zones_[zone_count_ - 1].end = std::min(zones_[zone_count_ - 1].end, n_);
  }

  std::uint32_t n_;
  std::uint32_t from_ = 0;  // a long text's tables: the first block counted
  bool flat_;
  std::uint32_t total_ = 0;
  std::uint16_t flat_counts_[kFlatBytes + 32];  // room for the end's block
  std::uint32_t* block_ = nullptr;
  std::uint8_t* in_block_ = nullptr;
  std::unique_ptr<std::uint32_t[]> heap_block_;
  std::unique_ptr<std::uint8_t[]> heap_in_block_;
  Zone* zones_ = nullptr;
  std::uint32_t zone_count_ = 0;
};

// Turns spans counted in bytes into spans counted in characters by the
// look-ups: each looks up its start, its end and the start of its line
// (columns count from the end; the line's count is kept while spans stay on
// it).
template <bool kFlat>
class SpanChars {
 public:
  explicit SpanChars(const ContinuationCounts& counts) : tables_(counts.lookup()) {}
  TW_INLINE std::uint32_t before(std::uint32_t b) const {
    if constexpr (kFlat) {
      return tables_.flat[b];
    } else {
      return b < tables_.from ? 0 : ContinuationCounts::counted_before(tables_.block, tables_.in_block, b);
    }
  }
  // The same for an offset within a zone or at its end, with no branch.
  TW_INLINE std::uint32_t zone_before(std::uint32_t b) const {
    return tables_.block[b / 16] + tables_.in_block[b];
  }
  // A span that begins and ends within a zone (its line may begin anywhere).
  TW_INLINE void in_zone(Span& s) {
    const std::uint32_t line_extra = line_before(s);
    const std::uint32_t at_end = zone_before(s.end);
    s.column += line_extra - at_end;
    s.start -= zone_before(s.start);
    s.end -= at_end;
  }
  // The count at the start of `s`'s line.
  TW_INLINE std::uint32_t line_before(const Span& s) {
    const std::uint32_t line_start = s.end + 1 - s.column;
    if (line_start != line_start_) {
      line_start_ = line_start;
      line_extra_ = before(line_start);
    }
    return line_extra_;
  }
  // A span on the text's first line, which begins before any continuation
  // byte: its column moves back as its end does.
  TW_INLINE void on_first_line(Span& s) const {
    const std::uint32_t at_end = before(s.end);
    s.column -= at_end;
    s.start -= before(s.start);
    s.end -= at_end;
  }
  TW_INLINE void operator()(Span& s) {
    const std::uint32_t line_extra = line_before(s);
    const std::uint32_t at_end = before(s.end);
    s.column += line_extra - at_end;
    s.start -= before(s.start);
    s.end -= at_end;
  }

 private:
  ContinuationCounts::Lookup tables_;
  // The start of the line last met and the continuation bytes before it.
  std::uint32_t line_start_ = 0;
  std::uint32_t line_extra_ = 0;
};

// The tokens at the start of a gap that are moved one by one before the
// end of a longer gap is searched for.
constexpr std::size_t kNearGapTokens = 64;

// Moves the spans of `tokens` from bytes to characters in a long text. A
// span ends where the scan stood when its token was added, and the next
// token begins there or later, so starts, ends and line starts never
// decrease along the list. The tokens that end before the first zone are
// left as they are (no continuation byte comes before them); in the gap
// after each zone a token moves back by the gap's one count, and its column
// changes only when its line began before the gap; the rest (tokens that
// begin in a zone or reach past a gap) are looked up.
void shift_long_spans(std::vector<Token>& tokens, const ContinuationCounts& counts) {
  const std::span<const ContinuationCounts::Zone> zones = counts.zones();
  if (zones.empty()) return;
  SpanChars<false> look(counts);
  Token* const last = tokens.data() + tokens.size();
  Token* t = std::partition_point(tokens.data(), last,
                                  [&](const Token& k) { return k.span.end <= zones.front().begin; });
  for (auto zone = zones.begin(); zone != zones.end() && t != last; ++zone) {
    const std::uint32_t gap_begin = zone->end;
    const std::uint32_t gap_end = zone + 1 != zones.end() ? zone[1].begin : counts.length();
    const std::uint32_t bias = counts.at_block(gap_begin);
    // Tokens that reach into the zone from before it, those within it, and
    // those that reach past it.
    for (; t != last && t->span.start < zone->begin; ++t) look(t->span);
    for (; t != last && t->span.end <= gap_begin; ++t) look.in_zone(t->span);
    for (; t != last && t->span.start < gap_begin; ++t) look(t->span);
    // Start and end move back together: both are at least `bias`, so the
    // one subtraction borrows nothing across them.
    static_assert(offsetof(Span, end) == offsetof(Span, start) + sizeof(std::uint32_t));
    const std::uint64_t both = (std::uint64_t{bias} << 32) | bias;
    const auto shift = [&](Token* k) {
      std::uint64_t pair;
      std::memcpy(&pair, &k->span.start, sizeof pair);
      pair -= both;
      std::memcpy(&k->span.start, &pair, sizeof pair);
    };
    // The tokens in the gap on the line that began before it (one line: a
    // token in the gap whose line began earlier is on the line that holds
    // the gap's start): their columns move back by one count too.
    const auto line_start = [](const Token* k) { return k->span.end + 1 - k->span.column; };
    if (t != last && t->span.end <= gap_end && line_start(t) < gap_begin) {
      const std::uint32_t column_back = bias - look.line_before(t->span);
      for (; t != last && t->span.end <= gap_end && line_start(t) < gap_begin; ++t) {
        t->span.column -= column_back;
        shift(t);
      }
    }
    // The tokens that end in the gap: the first ones one by one (a gap
    // between lines past ASCII holds a few lines' tokens, and a search would
    // cost more than it saves), then, in a long gap, the rest found by steps
    // that double and then halve.
    Token* const near = last - t > static_cast<std::ptrdiff_t>(kNearGapTokens) ? t + kNearGapTokens : last;
    for (; t != near && t->span.end <= gap_end; ++t) shift(t);
    if (t != near || t == last || t->span.end > gap_end) continue;
    Token* lo = t;  // the tokens before it end in the gap
    Token* hi = t;  // it is the end, or a token that ends past the gap
    for (std::size_t step = 1; hi != last && hi->span.end <= gap_end; step *= 2) {
      lo = hi + 1;
      hi = last - hi > static_cast<std::ptrdiff_t>(step) ? hi + step : last;
    }
    Token* const stop = std::partition_point(lo, hi, [&](const Token& k) { return k.span.end <= gap_end; });
    for (; stop - t >= 8; t += 8) {
      for (std::size_t k = 0; k < 8; ++k) shift(t + k);
    }
    for (; t != stop; ++t) shift(t);
  }
}

std::string trim(std::string s) {
  // Trims whitespace given as UTF-8; only whitespace characters are
  // removed, so the text stays well-formed.
  auto decode_back = [&](std::size_t end, std::size_t& begin) -> char32_t {
    std::size_t b = end - 1;
    while (b > 0 && (static_cast<unsigned char>(s[b]) & 0xC0) == 0x80 && end - b < 4) --b;
    begin = b;
    auto chars = unicode::decode_utf8(std::string_view(s).substr(b, end - b));
    return chars.size() == 1 ? chars[0] : 0xFFFD;
  };
  std::size_t end = s.size();
  while (end > 0) {
    std::size_t b = 0;
    const char32_t c = decode_back(end, b);
    if (!unicode::is_whitespace(c)) break;
    end = b;
  }
  std::size_t begin = 0;
  while (begin < end) {
    const unsigned char b0 = static_cast<unsigned char>(s[begin]);
    std::size_t len = b0 < 0x80 ? 1 : b0 < 0xE0 ? 2 : b0 < 0xF0 ? 3 : 4;
    if (begin + len > end) break;
    auto chars = unicode::decode_utf8(std::string_view(s).substr(begin, len));
    if (chars.size() != 1 || !unicode::is_whitespace(chars[0])) break;
    begin += len;
  }
  return s.substr(begin, end - begin);
}

// "Unexpected character: '{}'" with control characters written as escapes,
// so that the message never carries a raw NUL or other control byte.
std::string unexpected_character_message(char32_t c) {
  std::string msg = "Unexpected character: '";
  switch (c) {
    case 0:
      msg += "\\0";
      break;
    case '\t':
      msg += "\\t";
      break;
    case '\n':
      msg += "\\n";
      break;
    case '\r':
      msg += "\\r";
      break;
    default:
      if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        static constexpr char kHex[] = "0123456789abcdef";
        msg += "\\u{";
        if (c >= 0x10) msg.push_back(kHex[c >> 4]);
        msg.push_back(kHex[c & 0xF]);
        msg.push_back('}');
      } else {
        unicode::append_utf8(msg, c);
      }
  }
  msg.push_back('\'');
  return msg;
}

// The first byte of `text` that does not begin a well-formed UTF-8 sequence
// (overlong forms, surrogates and values past U+10FFFF included), and the
// number of characters before it; nullopt when the text is well-formed.
// The steps match unicode::decode_utf8, which gives one character per
// well-formed sequence and one per stray byte.
struct InvalidByte {
  std::size_t offset;
  std::uint32_t char_index;
};
std::optional<InvalidByte> first_invalid_utf8(std::string_view text) {
  std::size_t i = 0;
  std::uint32_t chars = 0;
  while (i < text.size()) {
    const std::size_t length = decode_utf8_char(text, i).length;
    if (length == 0) return InvalidByte{i, chars};
    i += length;
    ++chars;
  }
  return std::nullopt;
}

// A 128-bit set of the ASCII characters in `chars`.
constexpr std::array<std::uint64_t, 2> ascii_bits(std::string_view chars) {
  std::array<std::uint64_t, 2> bits{0, 0};
  for (char c : chars) {
    const auto u = static_cast<unsigned char>(c);
    bits[u >> 6] |= std::uint64_t{1} << (u & 63);
  }
  return bits;
}
// Characters that start something other than a one-character token.
constexpr std::array<std::uint64_t, 2> kClaimedBits = ascii_bits("-|#<@~!?:&*./=>^$'\"0123456789");
// The operator characters the fast scan reads as one-character tokens.
constexpr std::array<std::uint64_t, 2> kFastOperatorBits = ascii_bits(".=*<>-");

// Cached views of the settings that the scanner tests per character.
struct SettingsView {
  explicit SettingsView(const TokenizerSettings& s) : st(s) {
    backslash_escapes = s.has_backslash_escape();
    hive_ddl_backslash_quotes = s.hive_ddl_backslash_quotes;
    // One pass over the openers (this runs once per text, so the few
    // openers are looked at by their length and bytes, not by a lookup each).
    for (const auto& entry : s.quotes.entries()) {
      const std::string& q = entry.first;
      if (q.size() == 1) {
        quotes_double |= q[0] == '"';
      } else if (q.size() == 2) {
        dollar_quotes |= q[0] == '$' && q[1] == '$';
      } else if (q.size() == 3 && q[0] == q[1] && q[1] == q[2]) {
        quotes_triple_double |= q[0] == '"';
        quotes_triple_single |= q[0] == '\'';
      }
    }
    for (const auto& entry : s.comments.entries()) {
      const std::string& c = entry.first;
      comments_double_slash |= c.size() == 2 && c[0] == '/' && c[1] == '/';
    }
    // A bit for each byte that may end a line comment: an ASCII end, or the
    // lead byte of an end past ASCII (whose character is then asked).
    line_ends_feed_only = s.line_comment_ends.size() == 1 && s.line_comment_ends[0] == U'\n';
    for (char32_t c : s.line_comment_ends) {
      std::uint32_t lead = c;
      if (c >= 0x80) {
        lead = c < 0x800 ? 0xC0 | (c >> 6) : c < 0x10000 ? 0xE0 | (c >> 12) : 0xF0 | (c >> 18);
        line_ends_wide = true;
      }
      if (lead < 256) line_end_bits[lead >> 6] |= std::uint64_t{1} << (lead & 63);
    }
    std::uint64_t open_bits[2] = {0, 0};
    for (const auto& [open, close] : s.identifier_quotes.entries()) {
      if (open < 128) {
        open_bits[open >> 6] |= std::uint64_t{1} << (open & 63);
      } else {
        has_non_ascii_ident_quote = true;
      }
    }
    ident_open[0] = open_bits[0];
    ident_open[1] = open_bits[1];
    // Words can be dispatched before every other rule unless the settings
    // make a letter or `_` a token or a quote of their own.
    constexpr std::uint64_t kIdentStartBits[2] = {0, 0x07FFFFFE87FFFFFEull};  // A-Z, _, a-z
    const std::uint64_t* singles = s.single_tokens.present_bits();
    words_first = ((singles[0] | ident_open[0]) & kIdentStartBits[0]) == 0 &&
                  ((singles[1] | ident_open[1]) & kIdentStartBits[1]) == 0;
    // One-character tokens that no earlier rule can claim: not a quote,
    // identifier quote, digit, or the first character of an operator,
    // comment, variable or dollar form.
    plain_single[0] = singles[0] & ~ident_open[0] & ~kClaimedBits[0];
    plain_single[1] = singles[1] & ~ident_open[1] & ~kClaimedBits[1];
    // Operators whose one-character token the fast scan reads itself (the
    // longer forms they begin are left to the operator rule).
    fast_operators[0] = singles[0] & ~ident_open[0] & kFastOperatorBits[0];
    fast_operators[1] = singles[1] & ~ident_open[1] & kFastOperatorBits[1];
    fast_eof_possible = s.keywords.may_map_to_eof() || s.single_tokens.may_map_to_eof();
    fast_numbers = s.number_suffixes.size() == 0 && ((ident_open[0] >> '0') & 0x3FFu) == 0;
    fast_double_strings = quotes_double && ((ident_open[0] >> '"') & 1u) == 0;
  }

  std::optional<char32_t> identifier_close(char32_t c) const {
    if (c < 128) {
      if (!((ident_open[c >> 6] >> (c & 63)) & 1)) return std::nullopt;
    } else if (!has_non_ascii_ident_quote) {
      return std::nullopt;
    }
    return st.identifier_quotes.find(c);
  }

  // Whether `c` ends a line comment.
  bool ends_line_comment(char32_t c) const {
    if (c < 128) return (line_end_bits[c >> 6] >> (c & 63)) & 1;
    if (!line_ends_wide) return false;
    for (char32_t e : st.line_comment_ends)
      if (e == c) return true;
    return false;
  }

  bool follow_listed(char32_t c) const {
    for (char32_t f : st.escape_follow_chars)
      if (f == c) return true;
    return false;
  }
  // Whether the listed characters take octal escapes (a digit 1 to 7 is
  // listed). Asked only at a backslash before three octal digits, so that
  // a text does not pay for the look at the list.
  bool follow_has_octal() const {
    for (char32_t f : st.escape_follow_chars)
      if (f >= '1' && f <= '7') return true;
    return false;
  }

  const TokenizerSettings& st;
  bool backslash_escapes = false;
  bool hive_ddl_backslash_quotes = false;
  bool quotes_double = false;
  bool quotes_triple_double = false;
  bool quotes_triple_single = false;
  bool comments_double_slash = false;
  // Line comments end at a line feed alone (the search is then memchr's).
  bool line_ends_feed_only = true;
  // Some character past ASCII ends a line comment.
  bool line_ends_wide = false;
  // Bit b is set when byte b may end a line comment (see above).
  std::uint64_t line_end_bits[4] = {0, 0, 0, 0};
  bool dollar_quotes = false;
  // The keyword or one-character map may give an Eof token.
  bool fast_eof_possible = false;
  bool has_non_ascii_ident_quote = false;
  bool words_first = true;
  // Four words, so that any byte indexes them (the bits of bytes past ASCII
  // stay clear).
  std::uint64_t plain_single[4] = {0, 0, 0, 0};
  // One-character operator tokens the fast scan may read (see above).
  std::uint64_t fast_operators[4] = {0, 0, 0, 0};
  // Plain numbers can be read by the fast scan: no number suffixes, no digit
  // opens a quoted identifier.
  bool fast_numbers = false;
  // `"` opens a string (not a quoted identifier), which the fast scan may
  // read like a single-quoted one.
  bool fast_double_strings = false;
  // Bit per ASCII character that opens a quoted identifier.
  std::uint64_t ident_open[2] = {0, 0};
};

// Ch: unsigned char (bytes) or char32_t (decoded characters).
// kRanges: plain stretches of the input become range tokens (parser road).
template <class Ch, bool kRanges>
class Scanner {
  static_assert(!kRanges || std::is_same_v<Ch, unsigned char>);
  static constexpr bool kChars = std::is_same_v<Ch, char32_t>;
  // The byte scanner reads well-formed UTF-8, which may hold bytes >= 0x80
  // (an ASCII text is one with none, and no continuation bytes to count).
  static constexpr bool kUtf8 = !kChars;

 public:
  // `characters`: the number of characters of the text (`length` but for
  // UTF-8 bytes).
  Scanner(const SettingsView& view, const Ch* text, std::uint32_t length, std::uint32_t characters,
          const char* bytes, TokenizerGuardSummary* summary, std::optional<std::uint64_t> token_budget,
          const ContinuationCounts* continuations = nullptr)
      : v_(view),
        st_(view.st),
        s_(text),
        n_(length),
        bytes_(bytes),
        summary_(summary),
        continuations_(continuations) {
    // Ordinary SQL has a token per four to six bytes: reserving for one per
    // four avoids regrowth. Past 1 MiB the list grows as needed, so a huge
    // literal does not reserve memory for tokens that never come. The
    // parser road starts from the list of the thread's last parse.
    if constexpr (kRanges) tokens_ = take_token_buffer();
    tokens_.reserve(std::min<std::uint32_t>(n_ / 4 + 4, 1u << 18));
    // A list can never hold more tokens than the input has characters.
    if (summary_ && token_budget && *token_budget < characters) {
      keep_ = static_cast<std::size_t>(*token_budget) + 1;
      trim_at_ = keep_ + 2 * kRecentTokens;
      budgeted_ = true;
    }
  }

  bool run() {
    // Read once: the loop tests it after every token.
    raw_data_ = st_.format_raw_data;
    // The fast scan covers the parser road without a token budget in force
    // and without the raw-data rule.
    bool fast = false;
    if constexpr (kRanges) fast = summary_ && !budgeted_ && !raw_data_ && v_.words_first;
    while (true) {
      if (pos_ >= n_) {
        if (!in_executable_comment_) break;
        // The end of an executable comment's body: its `*/` closes it.
        n_ = text_end_;
        pos_ += 2;
        in_executable_comment_ = false;
        continue;
      }
      if constexpr (kRanges) {
        if (fast && pending_.empty() && !in_executable_comment_) {
          fast_scan();
          if (pos_ >= n_) continue;
        }
      }
      // Blanks and line feeds, with the position in a register.
      std::uint32_t p = pos_;
      char32_t c = s_[p];
      while (true) {
        if (is_blank(c)) {
          ++p;
        } else if (c == '\n') {
          ++p;
          ++line_;
          line_start_ = p;
          newline_ = true;
        } else {
          break;
        }
        if (p >= n_) break;
        c = s_[p];
      }
      pos_ = p;
      if (p >= n_) continue;
      if constexpr (kChars) {
        if (is_extra_blank(c)) {
          ++pos_;
          continue;
        }
      } else if constexpr (kUtf8) {
        if (c >= 0x80) {
          const std::uint32_t len = utf8_sequence_length(static_cast<unsigned char>(c));
          if (is_extra_blank(decode_utf8_at(s_ + pos_, len))) {
            pos_ += len;
            continue;
          }
        }
      }
      start_ = pos_;
      if constexpr (!kChars) {
        // Fast paths for the two commonest starts: a word, and a plain
        // one-character token such as `(`, `)` or `,`. Neither can start a
        // comment (`#`, `-` and `/` are never taken here), so they come
        // before the comment tests.
        if (v_.words_first && (kAscii[c] & kIdentStart)) {
          skip_word_chars();
          if (!word_after_skip_inline()) return false;
          if (raw_data_) capture_raw_data();
          continue;
        }
        if ((!kUtf8 || c < 0x80) && ((v_.plain_single[c >> 6] >> (c & 63)) & 1)) {
          ++pos_;
          add_stretch(*st_.single_tokens.find(c));
          if (raw_data_) capture_raw_data();
          continue;
        }
      }
      if (c == '#' && st_.hash_comments) {
        hash_comment(1);
        continue;
      }
      if (c == '-' && at(pos_ + 1) == '-' && (!st_.dash_comment_needs_blank || dash_comment_opens())) {
        line_comment();
        continue;
      }
      if (c == '/') {
        const char32_t d = at(pos_ + 1);
        if (d == '*' && st_.executable_comments && !in_executable_comment_ && executable_comment_opens()) {
          continue;
        }
        if (d == '*' && at(pos_ + 2) != '+') {
          if (!block_comment()) return false;
          continue;
        }
        if (d == '/') {
          if (st_.hash_double_slash_comments) {
            hash_comment(2);
            continue;
          }
          if (v_.comments_double_slash && !double_slash_follows_slash_or_colon()) {
            line_comment();
            continue;
          }
        }
      }
      if (!scan_token()) return false;
      if (raw_data_) capture_raw_data();
    }
    if (!pending_.empty() && !tokens_.empty()) {
      auto& trailing = tokens_.back().mutable_trailing_comments();
      for (auto& c : pending_) trailing.push_back(std::move(c));
      pending_.clear();
    }
    publish_open_parens();
    return true;
  }

  // The list itself (not a moved copy), so that a result is made straight from it.
  std::vector<Token>&& take_tokens() { return std::move(tokens_); }
  Error take_error() { return std::move(*error_); }

 private:
  // ------------------------------------------------------------ fast scan
  // The commonest forms of ordinary SQL, read with the position, line and
  // guard counts in locals (token appends cannot make the compiler reload
  // them): blanks and line feeds, words, plain numbers, quoted strings
  // (single-quoted, or double-quoted where `"` opens a string) without
  // escapes, doubled quotes or line feeds, and one-character tokens. It
  // takes a form only where the general rules would read it the same way;
  // at anything else it stops before it, with the members brought up to
  // date, and the general rules read it. No comment is pending on entry
  // and none is met, so no token takes comments here. Kept out of line so
  // that its locals get registers of their own, and begun on a cache line,
  // so that its loop sits in the fetch blocks the same way whatever code
  // comes before it (which otherwise moves its time by a few per cent).
#if defined(__GNUC__)
  __attribute__((noinline, aligned(64)))
#endif
  void
  fast_scan() {
    const unsigned char* const s = s_;
    const std::uint32_t n = n_;
    const SettingsView& v = v_;
    TokenizerGuardSummary& summary = *summary_;
    std::uint32_t p = pos_;
    std::uint32_t line = line_;
    std::uint32_t line_start = line_start_;
    bool newline = newline_;
    std::uint64_t count = 0;  // tokens other than parentheses
    const std::size_t first_token = tokens_.size();
    // The summary's last significant kind; kNoKind when there is none.
    constexpr std::uint32_t kNoKind = 0x10000u;
    std::uint32_t last =
        summary.last_significant_type ? static_cast<std::uint32_t>(*summary.last_significant_type) : kNoKind;
    const auto last_kind = [&]() -> std::optional<TokenType> {
      if (last == kNoKind) return std::nullopt;
      return static_cast<TokenType>(last);
    };
    while (p < n) {
      const std::uint32_t c = s[p];
      // A byte past ASCII belongs to no class and to no list of characters
      // below but for the lead of a character in UTF-8, which is tested as
      // the start of a word.
      const std::uint8_t cls = kUtf8Starts[c];
      if (cls & kBlank) {
        ++p;
        continue;
      }
      if (c == '\n') {
        ++p;
        ++line;
        line_start = p;
        newline = true;
        continue;
      }
      const std::uint32_t start = p;
      std::uint32_t text_begin = start;
      std::uint32_t text_end;
      TokenType type;
      const auto next = [&](std::uint32_t i) -> std::uint32_t { return i < n ? s[i] : 0x100u; };
      // The word from start to p as a name or keyword token; false where it
      // is a string prefix (x'..', r"..", u&'..') or `not=`, the word rule's,
      // or, in UTF-8, empty: a character past ASCII that is no letter (an
      // extra blank, a curly quote), which the general rules read.
      const auto word_token = [&]() -> bool {
        const std::uint32_t len = p - start;
        if (len == 1 || len == 3) {
          const std::uint32_t q = next(p);
          if (q == '\'' || q == '"' || q == '&' || q == '=') {
            p = start;
            return false;
          }
        }
        type = TokenType::Var;
        // One test for both: only a word of 1 to 128 bytes may be a keyword,
        // and only an empty one is no word.
        if (len - 1 < 128) {
          if (auto kw = st_.keywords.find_ci_at(bytes_ + start, len, n - start)) type = *kw;
        } else if (kUtf8 && len == 0) {
          return false;
        }
        text_end = p;
        return true;
      };
      if (cls & kIdentStart) {
        p = word_end(s, n, p, st_.hash_comments);
        if (!word_token()) break;
      } else if ((v.plain_single[c >> 6] >> (c & 63)) & 1) {
        ++p;
        type = st_.single_tokens.type_of(c);
        text_end = p;
      } else if ((cls & kDigit) && v.fast_numbers) {
        // Digits, optionally a point and digits; anything that could make
        // it another number form (exponent, `_`, hex, suffix, a name
        // starting with digits, a second point) goes to the number rule.
        ++p;
        while (p < n && (kAscii[s[p]] & kDigit)) ++p;
        if (p < n && s[p] == '.' && next(p + 1) != '.') {
          ++p;
          while (p < n && (kAscii[s[p]] & kDigit)) ++p;
        }
        if (p < n && ((kAscii[s[p]] & kWord) || s[p] == '.' || s[p] >= 0x80)) {
          p = start;
          break;
        }
        type = TokenType::Number;
        text_end = p;
      } else if (c == '\'' || (c == '"' && v.fast_double_strings)) {
        // The string rule's quick path, when the string has no line feed:
        // one look for the close, a line feed or an escaping backslash.
        // (Where a statement's kind decides the escapes, the string rule
        // reads every single-quoted string.)
        if (c == '\'' && v.hive_ddl_backslash_quotes) break;
        if (next(p + 1) == c && (c == '\'' ? v.quotes_triple_single : v.quotes_triple_double)) break;
        const std::uint32_t close =
            find_any_of3(s, p + 1, n, c, v.backslash_escapes ? U'\\' : char32_t{c}, U'\n');
        if (close == n || s[close] != c || next(close + 1) == c) break;
        text_begin = p + 1;
        text_end = close;
        p = close + 1;
        type = TokenType::String;
      } else if ((v.fast_operators[c >> 6] >> (c & 63)) & 1) {
        // A one-character operator unless the next character makes it a
        // longer operator, a comment or a number.
        const std::uint32_t d = next(p + 1);
        bool longer;
        switch (c) {
          case '.':
            longer = d == ':' || (d < 128 && (kAscii[d] & kDigit));
            break;
          case '=':
            longer = d == '=' || d == '>';
            break;
          case '*':
            longer = d == '*';
            break;
          case '<':
            longer = d == '=' || d == '-' || d == '@' || d == '<' || d == '>';
            break;
          case '>':
            longer = d == '=' || d == '>';
            break;
          default:
            longer = d == '-' || d == '|' || d == '>';
            break;  // '-'
        }
        if (longer) break;
        ++p;
        type = st_.single_tokens.type_of(c);
        text_end = p;
      } else {
        break;
      }
      const std::uint32_t column = p - line_start + 1;
      if (type == TokenType::LParen || type == TokenType::RParen) {
        summary.last_significant_type = last_kind();
        observe_paren(type, Span{start, p, line, column});
        last = static_cast<std::uint32_t>(type);
      } else {
        ++count;
        if (!is_layout_token(type)) last = static_cast<std::uint32_t>(type);
      }
      if (tokens_.size() == tokens_.capacity()) [[unlikely]]
        grow_tokens();
      tokens_.emplace_back(type, std::string_view(bytes_ + text_begin, text_end - text_begin),
                           Span{start, p, line, column});
      newline = false;
    }
    pos_ = p;
    line_ = line;
    line_start_ = line_start;
    newline_ = newline;
    summary.token_count += count;
    summary.last_significant_type = last_kind();
    // Only a word or a one-character token can be an Eof here, and only
    // where the settings ever mapped one to it.
    if (v.fast_eof_possible) [[unlikely]] {
      for (std::size_t i = first_token; i < tokens_.size(); ++i) {
        if (tokens_[i].token_type == TokenType::Eof) summary.has_eof_token = true;
      }
    }
  }

  // ------------------------------------------------------------ primitives
  // Space, tab or carriage return. (Bytes index the 256-entry table as is.)
  static TW_INLINE bool is_blank(char32_t c) {
    if constexpr (kChars) {
      return c < 128 && (kAscii[c] & kBlank);
    } else {
      return (kAscii[c] & kBlank) != 0;
    }
  }
  char32_t at(std::uint32_t i) const { return i < n_ ? static_cast<char32_t>(s_[i]) : kNone; }
  std::uint32_t column() const { return pos_ - line_start_ + 1; }

  // Moves to `to`, counting the line feeds passed.
  void advance_to(std::uint32_t to) {
    if constexpr (!kChars) {
      const char* p = bytes_ + pos_;
      const char* e = bytes_ + to;
      while (p < e) {
        const void* hit = std::memchr(p, '\n', static_cast<std::size_t>(e - p));
        if (!hit) break;
        const char* lf = static_cast<const char*>(hit);
        ++line_;
        line_start_ = static_cast<std::uint32_t>(lf - bytes_) + 1;
        p = lf + 1;
      }
    } else {
      for (std::uint32_t i = pos_; i < to; ++i) {
        if (s_[i] == '\n') {
          ++line_;
          line_start_ = i + 1;
        }
      }
    }
    pos_ = to;
  }
  // Consumes one character.
  void advance() {
    if (s_[pos_] == '\n') {
      ++line_;
      line_start_ = pos_ + 1;
    }
    ++pos_;
  }

  // Records the error; the scan stops. Errors travel as a flag plus this
  // member rather than as return values: the hot paths return a bool.
  bool error(std::string message) {
    if constexpr (kUtf8) {
      if (continuations_) {
        const auto chars = [&](std::uint32_t b) { return b - continuations_->through(s_, n_, b); };
        const std::uint32_t line_start = chars(line_start_);
        const std::uint32_t start = chars(start_);
        const std::uint32_t end = chars(pos_);
        error_ = Error::tokenize(std::move(message), line_, end - line_start + 1, start, end);
        return false;
      }
    }
    error_ = Error::tokenize(std::move(message), line_, column(), start_, pos_);
    return false;
  }
  // An unterminated form: reading stopped at the end of the input.
  bool error_at_end(std::string message) {
    advance_to(n_);
    return error(std::move(message));
  }

  std::string slice(std::uint32_t a, std::uint32_t b) const {
    if constexpr (kChars) {
      return unicode::encode_utf8(s_ + a, s_ + b);
    } else {
      return std::string(bytes_ + a, bytes_ + b);
    }
  }
  TokenText range(std::uint32_t a, std::uint32_t b) const {
    if constexpr (kRanges) {
      return TokenText::range(std::string_view(bytes_ + a, b - a));
    } else if constexpr (!kChars) {
      return TokenText::owned(std::string_view(bytes_ + a, b - a));
    } else {
      return TokenText::owned(slice(a, b));
    }
  }
  // Appends a character given as a value (an escape's result).
  static void put(std::string& out, char32_t c) { unicode::append_utf8(out, c); }
  // Appends a unit of the input as it stands: a character, or a byte of its
  // UTF-8 form (the bytes after it follow one by one).
  static void put_src(std::string& out, char32_t c) {
    if constexpr (kUtf8) {
      out.push_back(static_cast<char>(c));
    } else {
      unicode::append_utf8(out, c);
    }
  }

  // The character at `i` (kNone past the end) and its length in units.
  char32_t char_at(std::uint32_t i, std::uint32_t& len) const {
    len = 1;
    if (i >= n_) return kNone;
    if constexpr (kUtf8) {
      if (s_[i] >= 0x80) {
        len = utf8_sequence_length(s_[i]);
        return decode_utf8_at(s_ + i, len);
      }
    }
    return static_cast<char32_t>(s_[i]);
  }
  char32_t char_at(std::uint32_t i) const {
    std::uint32_t len;
    return char_at(i, len);
  }
  // The character that ends at `i` (i > 0).
  char32_t char_before(std::uint32_t i) const {
    if constexpr (kUtf8) {
      if (s_[i - 1] >= 0x80) {
        std::uint32_t b = i - 1;
        while ((s_[b] & 0xC0) == 0x80) --b;
        return decode_utf8_at(s_ + b, i - b);
      }
    }
    return static_cast<char32_t>(s_[i - 1]);
  }

  void add_token(TokenType type, TokenText&& text) {
    const Span span{start_, pos_, line_, column()};
    observe(type, span);
    Token& t = tokens_.emplace_back(type, std::move(text), span);
    if (!pending_.empty()) take_pending(t);
    newline_ = false;
    if (budgeted_ && tokens_.size() >= trim_at_) drop_tokens_past_budget();
  }
  void add_owned(TokenType type, std::string text) { add_token(type, TokenText::owned(std::move(text))); }

  // Appends a range token. Flattened so that the append is built in place
  // here rather than through a further call; a full list grows in a
  // separate, rarely taken function.
#if defined(__GNUC__) && !defined(__clang__)
  __attribute__((flatten))
#endif
  Token&
  push_range_token(TokenType type, const Span& span) {
    if (tokens_.size() == tokens_.capacity()) [[unlikely]]
      grow_tokens();
    return tokens_.emplace_back(type, std::string_view(bytes_ + start_, pos_ - start_), span);
  }
#if defined(__GNUC__)
  __attribute__((noinline))
#endif
  void
  grow_tokens() {
    tokens_.reserve(tokens_.capacity() * 2 + 16);
  }

  // A token whose text is the stretch from the token start to the position.
  TW_INLINE void add_stretch(TokenType type) {
    if constexpr (kRanges) {
      const Span span{start_, pos_, line_, column()};
      observe(type, span);
      Token& t = push_range_token(type, span);
      if (!pending_.empty()) take_pending(t);
      newline_ = false;
      if (budgeted_ && tokens_.size() >= trim_at_) drop_tokens_past_budget();
    } else {
      add_token(type, range(start_, pos_));
    }
  }

  // Past the token budget the parse is bound to fail with the budget error,
  // whose value is the count of all tokens (kept by the summary) and whose
  // position is the first token over the budget. So the list keeps its first
  // `keep_` tokens and only the most recent ones after them (comment
  // attachment and the raw-data rule look back at those); the tokens in
  // between are dropped, which bounds the memory of a huge input by the
  // budget. The scan itself goes on, so that the count and a tokenizing
  // error later in the input are what they would be with the whole list.
  // An `Eof` token and the one after it are kept too: the parser cuts the
  // list at the first `Eof` and reports a token after it before the budget.
  void drop_tokens_past_budget() {
    std::size_t recent = tokens_.size() - kRecentTokens;
    if (!eof_kept_) {
      for (std::size_t i = keep_; i < recent; ++i) {
        if (tokens_[i].token_type == TokenType::Eof) {
          tokens_.erase(tokens_.begin() + static_cast<std::ptrdiff_t>(keep_),
                        tokens_.begin() + static_cast<std::ptrdiff_t>(i));
          recent -= i - keep_;
          keep_ += 2;
          eof_kept_ = true;
          break;
        }
      }
    }
    if (keep_ < recent) {
      tokens_.erase(tokens_.begin() + static_cast<std::ptrdiff_t>(keep_),
                    tokens_.begin() + static_cast<std::ptrdiff_t>(recent));
    }
    trim_at_ = tokens_.size() + kRecentTokens;
  }

  TW_INLINE void observe(TokenType type, const Span& span) {
    if (summary_) {
      // Only parentheses and layout kinds need more than a count.
      if (type == TokenType::LParen || type == TokenType::RParen) {
        observe_paren(type, span);
      } else if (is_layout_token(type)) {
        guard_observe_token(*summary_, type, span);
      } else {
        ++summary_->token_count;
        summary_->last_significant_type = type;
        if (type == TokenType::Eof) [[unlikely]]
          summary_->has_eof_token = true;
      }
    }
  }

  // `guard_observe_token` for a parenthesis, with the stack of open
  // parentheses kept here as bits (the summary's list of them is filled once
  // at the end), so that ordinary nesting costs no allocation. The stack
  // holds as many entries as the summary's `paren_depth`.
  void observe_paren(TokenType type, const Span& span) {
    TokenizerGuardSummary& s = *summary_;
    ++s.token_count;
    if (type == TokenType::LParen) {
      const bool call = s.last_significant_type && token_before_paren_makes_call(*s.last_significant_type);
      set_open_paren(s.paren_depth, call);
      ++s.paren_depth;
      if (s.paren_depth_spans.size() < s.paren_depth) s.paren_depth_spans.push_back(span);
      if (call) {
        ++s.function_depth;
        if (s.function_depth_spans.size() < s.function_depth) s.function_depth_spans.push_back(span);
      }
    } else if (s.paren_depth > 0) {
      --s.paren_depth;
      if (open_paren_is_call(s.paren_depth) && s.function_depth > 0) --s.function_depth;
    }
    s.last_significant_type = type;
  }
  void set_open_paren(std::uint64_t index, bool call) {
    const std::uint64_t bit = std::uint64_t{1} << (index & 63);
    if (index < 64) {
      open_parens_ = call ? (open_parens_ | bit) : (open_parens_ & ~bit);
      return;
    }
    const std::size_t word = static_cast<std::size_t>(index / 64 - 1);
    if (deep_open_parens_.size() <= word) deep_open_parens_.resize(word + 1, 0);
    deep_open_parens_[word] = call ? (deep_open_parens_[word] | bit) : (deep_open_parens_[word] & ~bit);
  }
  bool open_paren_is_call(std::uint64_t index) const {
    const std::uint64_t word =
        index < 64 ? open_parens_ : deep_open_parens_[static_cast<std::size_t>(index / 64 - 1)];
    return (word >> (index & 63)) & 1;
  }
  // The summary's flags of the parentheses still open at the end.
  void publish_open_parens() {
    if (!summary_ || summary_->paren_depth == 0) return;
    auto& open = summary_->open_parens;
    open.reserve(static_cast<std::size_t>(summary_->paren_depth));
    for (std::uint64_t i = 0; i < summary_->paren_depth; ++i) open.push_back(open_paren_is_call(i));
  }

  void take_pending(Token& t) {
    t.mutable_comments() = std::move(pending_);
    pending_.clear();
  }

  // ------------------------------------------------------------- comments
  void file_trailing_or_pending(std::string text) {
    if (!tokens_.empty()) {
      tokens_.back().mutable_trailing_comments().push_back(std::move(text));
    } else {
      pending_.push_back(std::move(text));
    }
  }

  // Where a line comment whose text starts at `from` ends: at the first of
  // the row's `line_comment_ends`, or at the end of the text.
  std::uint32_t find_line_end(std::uint32_t from) const {
    if constexpr (!kChars) {
      if (v_.line_ends_feed_only) {
        const void* hit = std::memchr(bytes_ + from, '\n', n_ - from);
        return hit ? static_cast<std::uint32_t>(static_cast<const char*>(hit) - bytes_) : n_;
      }
      for (std::uint32_t i = from; i < n_; ++i) {
        const unsigned char b = s_[i];
        if (((v_.line_end_bits[b >> 6] >> (b & 63)) & 1) == 0) continue;
        // Well-formed UTF-8 here: a marked lead byte starts a whole character.
        if (b < 0x80 || v_.ends_line_comment(decode_utf8_at(s_ + i, utf8_sequence_length(b)))) return i;
      }
      return n_;
    } else {
      std::uint32_t i = from;
      while (i < n_ && !v_.ends_line_comment(s_[i])) ++i;
      return i;
    }
  }

  // `#` or flagged `//`: trimmed, always trails the last token when one exists.
  void hash_comment(std::uint32_t opener) {
    const std::uint32_t from = pos_ + opener;
    const std::uint32_t end = find_line_end(from);
    std::string text = trim(slice(from, end));
    pos_ = end;
    file_trailing_or_pending(std::move(text));
  }

  // At `--` where it opens a comment only before a blank, a control
  // character or the end of the text.
  bool dash_comment_opens() const {
    const char32_t c = at(pos_ + 2);
    return c == kNone || c <= 0x20 || c == 0x7F;
  }

  // `--` or `//`: the text after the opener up to the line's end, unchanged.
  void line_comment() {
    const std::uint32_t from = pos_ + 2;
    const std::uint32_t end = find_line_end(from);
    std::string text = slice(from, end);
    pos_ = end;
    if (!newline_ && !tokens_.empty()) {
      tokens_.back().mutable_trailing_comments().push_back(std::move(text));
    } else {
      pending_.push_back(std::move(text));
    }
    newline_ = true;
  }

  // A `//` right after a `/` or `:` (blanks between allowed) is not a comment,
  // so URLs such as s3://bucket stay text.
  bool double_slash_follows_slash_or_colon() const {
    std::uint32_t i = pos_;
    while (i > 0) {
      const char32_t c = s_[i - 1];
      if (c == ' ' || c == '\t') {
        --i;
        continue;
      }
      return c == '/' || c == ':';
    }
    return false;
  }

  // At `/*`: `/*!` or `/*M!`, each with an optional version number of five
  // or six digits, opens a comment whose body the engine runs as code. The
  // opener is skipped and the body is read as tokens up to its first `*/`,
  // as if the text ended there: whether the engine runs the body depends on
  // its version (one above the server's makes it a plain comment, which
  // ends at the first `*/`), so a string, name or comment of the body that
  // would reach past that `*/` is refused as unterminated, never read as
  // hiding it. False (nothing consumed) where no executable comment opens
  // or it is not closed.
  bool executable_comment_opens() {
    std::uint32_t i = pos_ + 2;
    if (at(i) == 'M' && at(i + 1) == '!') {
      i += 2;
    } else if (at(i) == '!') {
      i += 1;
    } else {
      return false;
    }
    std::uint32_t digits = 0;
    while (digits < 6 && at(i + digits) >= '0' && at(i + digits) <= '9') ++digits;
    if (digits >= 5) i += digits;
    const std::uint32_t close = find_comment_close(i);
    // Unclosed: read as a block comment, which is refused as unterminated.
    if (close >= n_) return false;
    pos_ = i;
    text_end_ = n_;
    n_ = close;
    in_executable_comment_ = true;
    return true;
  }

  // The first `*/` from `p` on, or the end of the text.
  std::uint32_t find_comment_close(std::uint32_t p) const {
    if constexpr (!kChars) {
      const std::size_t at = std::string_view(bytes_ + p, n_ - p).find("*/");
      return at == std::string_view::npos ? n_ : p + static_cast<std::uint32_t>(at);
    } else {
      for (; p + 1 < n_; ++p)
        if (s_[p] == '*' && s_[p + 1] == '/') return p;
      return n_;
    }
  }

  // The first place from `p` on that holds `*`, `/` or a line feed, or the
  // end: the bytes a block comment passes over unread.
  std::uint32_t next_comment_mark(std::uint32_t p) const {
    if constexpr (!kChars) {
#if defined(__SSE2__)
      const __m128i star = _mm_set1_epi8('*');
      const __m128i slash = _mm_set1_epi8('/');
      const __m128i feed = _mm_set1_epi8('\n');
      for (; p + 16 <= n_; p += 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s_ + p));
        const auto hit = static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, star), _mm_cmpeq_epi8(v, slash)), _mm_cmpeq_epi8(v, feed))));
        if (hit != 0) return p + static_cast<std::uint32_t>(__builtin_ctz(hit));
      }
#endif
    }
    while (p < n_ && s_[p] != '*' && s_[p] != '/' && s_[p] != '\n') ++p;
    return p;
  }

  bool block_comment() {
    start_ = pos_;
    pos_ += 2;
    int depth = 1;
    while (true) {
      pos_ = next_comment_mark(pos_);
      if (pos_ >= n_) return error_at_end("Unterminated block comment");
      const char32_t c = s_[pos_];
      if (c == '*' && at(pos_ + 1) == '/') {
        pos_ += 2;
        if (--depth == 0) break;
      } else if (c == '/' && at(pos_ + 1) == '*' && st_.nested_comments) {
        pos_ += 2;
        ++depth;
      } else {
        advance();
      }
    }
    std::string text = slice(start_, pos_);
    if (newline_ || tokens_.empty()) {
      pending_.push_back(std::move(text));
    } else {
      tokens_.back().mutable_trailing_comments().push_back(std::move(text));
    }
    return true;
  }

  // -------------------------------------------------------------- dispatch
  bool scan_token() {
    const char32_t c = s_[pos_];
    if (c < 128 && (kAscii[c] & kIdentStart) && v_.words_first) return word();
    if (c == '"') {
      if (v_.quotes_triple_double && at(pos_ + 1) == '"' && at(pos_ + 2) == '"') return triple_quoted('"');
      if (v_.quotes_double && !v_.identifier_close('"')) return quoted_string('"');
    } else if (c == '\'') {
      if (v_.quotes_triple_single && at(pos_ + 1) == '\'' && at(pos_ + 2) == '\'') return triple_quoted('\'');
      return quoted_string('\'');
    }
    if (auto close = v_.identifier_close(c)) return quoted_identifier(*close);
    if (is_digit(c)) return number();
    if (c == '.' && is_digit(at(pos_ + 1)) && (pos_ == 0 || !dot_is_punctuation(char_before(pos_))))
      return number_from_point();
    if (c == '/' && at(pos_ + 1) == '*' && at(pos_ + 2) == '+') return hint();
    if (c < 128 && operator_token(c)) return true;
    if ((c == '#' || c == '@')) {
      const char32_t d = char_at(pos_ + 1);
      if (is_alnum(d) || d == '_' || d == '#') {
        variable(c);
        return true;
      }
    }
    if (c == '$' && dollar_forms()) return true;
    if (auto t = st_.single_tokens.find(c)) {
      ++pos_;
      add_stretch(*t);
      return true;
    }
    std::uint32_t len = 1;
    const char32_t wide = kUtf8 ? char_at(pos_, len) : c;
    if (wide == 0x2044 || wide == 0x2212) {
      pos_ += len;
      add_token(wide == 0x2044 ? TokenType::Slash : TokenType::Dash, range(start_, pos_));
      return true;
    }
    if ((wide == 0x2018 || wide == 0x2019) && st_.curly_quotes) {
      curly_string(len);
      return true;
    }
    if ((wide == 0x201C || wide == 0x201D) && st_.curly_quotes) {
      curly_identifier(len);
      return true;
    }
    if (is_ident_start(wide)) return word();
    if (len > 1) {
      pos_ += len;
    } else {
      advance();
    }
    return error(unexpected_character_message(wide));
  }

  static bool dot_is_punctuation(char32_t before) {
    return is_alnum(before) || before == '"' || before == '`' || before == ')' || before == '.' ||
           before == ']' || before == '_';
  }

  bool op(std::uint32_t len, TokenType type) {
    pos_ += len;
    add_stretch(type);
    return true;
  }

  // The fixed multi-character operators, longest first.
  bool operator_token(char32_t c) {
    const char32_t c1 = at(pos_ + 1);
    if (c1 == kNone) return false;
    const char32_t c2 = at(pos_ + 2);
    switch (c) {
      case '-':
        if (c1 == '|' && c2 == '-') return op(3, TokenType::Adjacent);
        if (c1 == '>' && c2 == '>') return op(3, TokenType::DArrow);
        if (c1 == '>') return op(2, TokenType::Arrow);
        return false;
      case '|':
        if (c1 == '|' && c2 == '/') return op(3, TokenType::DPipeSlash);
        if (c1 == '/') return op(2, TokenType::PipeSlash);
        if (c1 == '>') return op(2, TokenType::PipeGt);
        if (c1 == '|') return op(2, TokenType::DPipe);
        return false;
      case '#':
        if (c1 == '>' && c2 == '>') return op(3, TokenType::DHashArrow);
        if (c1 == '-') return op(2, TokenType::HashDash);
        if (c1 == '>') return op(2, TokenType::HashArrow);
        return false;
      case '<':
        if (c1 == '=' && c2 == '>') return op(3, TokenType::NullsafeEq);
        if (c1 == '-' && c2 == '>') return op(3, TokenType::LrArrow);
        if (c1 == '@') return op(2, TokenType::LtAt);
        if (c1 == '<') return op(2, TokenType::LtLt);
        if (c1 == '=') return op(2, TokenType::Lte);
        if (c1 == '>') return op(2, TokenType::Neq);
        return false;
      case '@':
        if (c1 == '>') return op(2, TokenType::AtGt);
        if (c1 == '?') return op(2, TokenType::AtQMark);
        if (c1 == '@') return op(2, TokenType::AtAt);
        return false;
      case '~':
        if (c1 == '~' && c2 == '~') return op(3, TokenType::Glob);
        if (c1 == '~' && c2 == '*') return op(3, TokenType::ILike);
        if (c1 == '~') return op(2, TokenType::Like);
        if (c1 == '*') return op(2, TokenType::IRLike);
        return false;
      case '!':
        if (c1 == '~' && c2 == '~' && at(pos_ + 3) == '*') return op(4, TokenType::NotILike);
        if (c1 == '~' && c2 == '~') return op(3, TokenType::NotLike);
        if (c1 == '~' && c2 == '*') return op(3, TokenType::NotIRLike);
        if (c1 == ':' && c2 == '>') return op(3, TokenType::NColonGt);
        if (c1 == '~') return op(2, TokenType::NotRLike);
        if (c1 == '=') return op(2, TokenType::Neq);
        return false;
      case '?':
        if (c1 == ':' && c2 == ':') return op(3, TokenType::QDColon);
        if (c1 == '&') return op(2, TokenType::QMarkAmp);
        if (c1 == '?') return op(2, TokenType::DQMark);
        if (c1 == '|') return op(2, TokenType::QMarkPipe);
        return false;
      case ':':
        if (c1 == ':') {
          if (c2 == '$') return op(3, TokenType::DColonDollar);
          if (c2 == '%') return op(3, TokenType::DColonPercent);
          if (c2 == '?') return op(3, TokenType::DColonQMark);
          return op(2, TokenType::DColon);
        }
        if (c1 == '=') return op(2, TokenType::ColonEq);
        if (c1 == '>') return op(2, TokenType::ColonGt);
        return false;
      case '&':
        if (c1 == '&') return op(2, st_.double_ampersand_is_and ? TokenType::And : TokenType::DAmp);
        if (c1 == '<') return op(2, TokenType::AmpLt);
        if (c1 == '>') return op(2, TokenType::AmpGt);
        return false;
      case '*':
        if (c1 == '*') return op(2, TokenType::DStar);
        return false;
      case '.':
        if (c1 == ':') return op(2, TokenType::DotColon);
        return false;
      case '/':
        if (c1 == '/' && st_.double_slash_div) return op(2, TokenType::Div);
        return false;
      case '=':
        if (c1 == '=') return op(2, TokenType::Eq);
        if (c1 == '>') return op(2, TokenType::FArrow);
        return false;
      case '>':
        if (c1 == '=') return op(2, TokenType::Gte);
        if (c1 == '>') return op(2, TokenType::GtGt);
        return false;
      case '^':
        if (c1 == '=') return op(2, TokenType::Neq);
        if (c1 == '@') return op(2, TokenType::CaretAt);
        return false;
      default:
        return false;
    }
  }

  // Consumes word characters, stopping before `#-` and `#>` (and every `#`
  // that opens a comment).
  TW_INLINE void skip_word_chars() {
    std::uint32_t p = pos_;
    if constexpr (!kChars) {
      pos_ = word_end(s_, n_, p, st_.hash_comments);
      return;
    }
    while (p < n_) {
      const char32_t c = s_[p];
      if (c < 128) {
        const std::uint8_t cls = kAscii[c];
        if (!(cls & kWord)) break;
        if (cls & kHashSign) {
          if (st_.hash_comments) break;
          const char32_t d = at(p + 1);
          if (d == '-' || d == '>') break;
        }
      } else if (!kChars || !unicode::is_alphanumeric_non_ascii(c)) {
        break;
      }
      ++p;
    }
    pos_ = p;
  }

  // `@name`, `#temp`, `##temp`.
  void variable(char32_t sigil) {
    ++pos_;
    if (sigil == '#' && at(pos_) == '#') ++pos_;
    skip_word_chars();
    add_token(TokenType::Var, range(start_, pos_));
  }

  // --------------------------------------------------------------- dollars
  static bool dollar_tag_char(char32_t c) { return c != kNone && (c >= 128 || is_alnum(c) || c == '_'); }

  std::uint32_t find_sequence(std::uint32_t from, const Ch* needle, std::uint32_t len) const {
    if (len == 0 || n_ < len) return n_;
    const Ch* it = std::search(s_ + from, s_ + n_, needle, needle + len);
    return it == s_ + n_ ? n_ : static_cast<std::uint32_t>(it - s_);
  }

  // End of the run of tag characters that starts at `from`.
  std::uint32_t tag_run_end(std::uint32_t from) const {
    std::uint32_t i = from;
    while (i < n_ && dollar_tag_char(s_[i])) ++i;
    return i;
  }

  static std::uint64_t tag_hash(const Ch* begin, const Ch* end) {
    std::uint64_t h = 0xcbf29ce484222325ull;  // FNV-1a
    for (const Ch* p = begin; p != end; ++p) {
      h ^= static_cast<std::uint64_t>(*p);
      h *= 0x100000001b3ull;
    }
    return h;
  }

  // Every `$tag$` of the input (non-empty tag), as (hash of the tag, offset
  // of the first `$`), sorted. A `$` starts at most one such delimiter:
  // its tag is the whole run of tag characters after it, because the
  // closing `$` is not a tag character. So one pass finds them all, and
  // each search for a closing delimiter is a binary search instead of a
  // scan to the end of the input (which made a run of unclosed tags
  // quadratic).
  void index_dollar_delimiters() {
    dollar_index_built_ = true;
    std::uint32_t i = 0;
    while (i < n_) {
      if constexpr (!kChars) {
        const void* hit = std::memchr(bytes_ + i, '$', n_ - i);
        if (!hit) break;
        i = static_cast<std::uint32_t>(static_cast<const char*>(hit) - bytes_);
      } else {
        while (i < n_ && s_[i] != '$') ++i;
        if (i >= n_) break;
      }
      const std::uint32_t end = tag_run_end(i + 1);
      if (end > i + 1 && end < n_ && s_[end] == '$') {
        dollar_delimiters_.push_back({tag_hash(s_ + i + 1, s_ + end), i});
      }
      i = end;  // the next `$` is at `end` or later
    }
    std::sort(dollar_delimiters_.begin(), dollar_delimiters_.end());
  }

  // The first `$tag$` (tag = s_[tag_begin, tag_end)) at offset `from` or
  // later, or n_.
  std::uint32_t find_dollar_delimiter(std::uint32_t tag_begin, std::uint32_t tag_end, std::uint32_t from) {
    if (!dollar_index_built_) index_dollar_delimiters();
    const std::uint64_t h = tag_hash(s_ + tag_begin, s_ + tag_end);
    const std::uint32_t len = tag_end - tag_begin;
    auto it = std::lower_bound(dollar_delimiters_.begin(), dollar_delimiters_.end(), std::pair{h, from});
    for (; it != dollar_delimiters_.end() && it->first == h; ++it) {
      const std::uint32_t p = it->second;
      // Equal hashes: confirm the tag (its closing `$` is known to follow).
      if (p + 1 + len < n_ && s_[p + 1 + len] == '$' &&
          std::equal(s_ + tag_begin, s_ + tag_end, s_ + p + 1)) {
        return p;
      }
    }
    return n_;
  }

  bool dollar_forms() {
    const char32_t next = at(pos_ + 1);
    bool tried_tagged = false;
    if (v_.dollar_quotes && st_.dollar_quote_tags && dollar_tag_char(next)) {
      tried_tagged = true;
      const std::uint32_t tag_end = tag_run_end(pos_ + 1);
      if (at(tag_end) == '$') {
        const std::uint32_t delim_len = tag_end + 1 - pos_;
        const std::uint32_t body = tag_end + 1;
        const std::uint32_t close = find_dollar_delimiter(pos_ + 1, tag_end, body);
        if (close < n_) {
          std::string text = slice(pos_ + 1, tag_end);
          text.push_back('\0');
          text += slice(body, close);
          advance_to(close + delim_len);
          add_owned(TokenType::DollarString, std::move(text));
          return true;
        }
      }
    }
    if (tried_tagged && st_.dollar_variables) {
      dollar_variable();
      return true;
    }
    if (v_.dollar_quotes && next == '$') {
      const std::uint32_t body = pos_ + 2;
      const Ch delim[2] = {static_cast<Ch>('$'), static_cast<Ch>('$')};
      const std::uint32_t close = find_sequence(body, delim, 2);
      std::string text = slice(body, close);
      advance_to(close < n_ ? close + 2 : n_);
      add_owned(TokenType::DollarString, std::move(text));
      return true;
    }
    if (is_digit(next)) {
      std::uint32_t end = pos_ + 1;
      while (end < n_ && is_digit(s_[end])) ++end;
      std::string digits = slice(pos_ + 1, end);
      pos_ = end;
      add_owned(TokenType::Parameter, std::move(digits));
      return true;
    }
    if (st_.dollar_variables) {
      dollar_variable();
      return true;
    }
    return false;
  }

  void dollar_variable() {
    ++pos_;
    while (pos_ < n_) {
      std::uint32_t len;
      const char32_t c = char_at(pos_, len);
      if (!(is_alnum(c) || c == '_' || c == '$')) break;
      pos_ += len;
    }
    add_token(TokenType::Var, range(start_, pos_));
  }

  // ----------------------------------------------------------------- words
  bool word() {
    skip_word_chars();
    return word_after_skip();
  }

  // `word_after_skip` for the scanner's main loop. The word rule's special
  // forms are `not=` (three bytes) and the one-letter prefixes of strings
  // (x'..', u&'..'); any other word is a keyword or a name, decided here
  // without a call.
  TW_INLINE bool word_after_skip_inline() {
    if constexpr (kRanges) {
      const std::uint32_t len = pos_ - start_;
      if (len >= 2 && len != 3) {
        TokenType type = TokenType::Var;
        if (len <= 128) {
          if (auto kw = st_.keywords.find_ci_at(bytes_ + start_, len, n_ - start_)) type = *kw;
        }
        add_stretch(type);
        return true;
      }
    }
    return word_after_skip();
  }

  // The rest of the word rule, once its characters are consumed.
  bool word_after_skip() {
    const std::uint32_t len = pos_ - start_;
    const char32_t first = s_[start_];
    if (len == 3 && fold_lower(first) == 'n' && fold_lower(s_[start_ + 1]) == 'o' &&
        fold_lower(s_[start_ + 2]) == 't' && at(pos_) == '=') {
      ++pos_;
      add_token(TokenType::Neq, range(start_, pos_));
      return true;
    }
    if (len == 1 && first < 128) {
      const char32_t l = fold_lower(first);
      const char32_t q = at(pos_);
      if (l == 'r' && st_.raw_string_prefix && (q == '\'' || q == '"')) return raw_string(q);
      if ((l == 'b' || (l == 'e' && st_.escape_string_prefix) || l == 'n' || l == 'x') &&
          (q == '\'' || (q == '"' && v_.quotes_double)))
        return prefixed_string(first, q);
      if (l == 'u' && q == '&' && at(pos_ + 1) == '\'') return unicode_string();
      if (l == 'q' && q == '\'' && st_.alternative_quote_strings) return alternative_quote_string();
    }
    if constexpr (kChars) {
      std::string text = slice(start_, pos_);
      TokenType type = TokenType::Var;
      if (text.size() <= 128) {
        if (auto kw = st_.keywords.find_ci(text)) type = *kw;
      }
      add_owned(type, std::move(text));
    } else {
      TokenType type = TokenType::Var;
      if (len <= 128) {
        if (auto kw = st_.keywords.find_ci_at(bytes_ + start_, len, n_ - start_)) type = *kw;
      }
      add_stretch(type);
    }
    return true;
  }

  // --------------------------------------------------------------- numbers
  // Digits where `_` is allowed when a digit follows it.
  void skip_digits() {
    while (pos_ < n_) {
      const char32_t c = s_[pos_];
      if (is_digit(c)) {
        ++pos_;
      } else if (c == '_' && is_digit(at(pos_ + 1))) {
        pos_ += 2;
      } else {
        break;
      }
    }
  }

  std::string without_underscores(std::uint32_t a, std::uint32_t b) const {
    std::string out = slice(a, b);
    out.erase(std::remove(out.begin(), out.end(), '_'), out.end());
    return out;
  }

  void plain_number() {
    if (st_.number_underscores_removed) {
      bool has_underscore = false;
      for (std::uint32_t i = start_; i < pos_; ++i) has_underscore |= s_[i] == '_';
      if (has_underscore) {
        add_owned(TokenType::Number, without_underscores(start_, pos_));
        return;
      }
    }
    add_token(TokenType::Number, range(start_, pos_));
  }

  bool number() {
    if (st_.hex_number_literals && s_[pos_] == '0' && (at(pos_ + 1) == 'x' || at(pos_ + 1) == 'X')) {
      if (hex_number()) return true;
      pos_ = start_ + 1;  // back up to just after the 0
    }
    skip_digits();
    if (st_.identifiers_can_start_with_digit && !st_.number_underscores_removed) {
      // Where a name may start with digits and numbers hold no `_`, 1_000
      // is a name, as 1_a is.
      for (std::uint32_t i = start_; i < pos_; ++i) {
        if (s_[i] == '_') {
          skip_word_chars();
          add_token(TokenType::Identifier, range(start_, pos_));
          return true;
        }
      }
    }
    if (at(pos_) == '.' && at(pos_ + 1) != '.') {
      ++pos_;
      skip_digits();
    }
    if (at(pos_) == 'e' || at(pos_) == 'E') {
      ++pos_;
      if (at(pos_) == '+' || at(pos_) == '-') ++pos_;
      skip_digits();
    }
    if (st_.number_suffixes.size() != 0 && number_suffix()) return true;
    if (st_.identifiers_can_start_with_digit) {
      const char32_t c = char_at(pos_);
      if (c == '_' || ascii_has(c, kLetter) || (c >= 128 && c != kNone && unicode::is_alphabetic(c))) {
        skip_word_chars();
        add_token(TokenType::Identifier, range(start_, pos_));
        return true;
      }
    }
    if (runs_into_word()) return junk_after_number();
    plain_number();
    return true;
  }

  // The error spans the number and the word it runs into.
  bool junk_after_number() {
    skip_word_chars();
    return error("Trailing junk after a number");
  }

  bool runs_into_word() const {
    if (!st_.number_runs_into_word_refused) return false;
    const char32_t c = char_at(pos_);
    return c == '_' || ascii_has(c, kLetter) || (c >= 128 && c != kNone && unicode::is_alphabetic(c));
  }

  bool number_suffix() {
    const char32_t c0 = at(pos_);
    const char32_t c1 = at(pos_ + 1);
    if (c0 == kNone) return false;
    auto boundary = [&](std::uint32_t i) {
      const char32_t c = char_at(i);
      return !(is_alnum(c) || c == '_');
    };
    std::string key;
    put(key, fold_upper(c0));
    if (c1 != kNone) {
      std::string two = key;
      put(two, fold_upper(c1));
      if (const std::string* type = st_.number_suffixes.find(two)) {
        if (!boundary(pos_ + 2)) return false;
        std::string text = slice(start_, pos_) + "::" + *type;
        pos_ += 2;
        add_owned(TokenType::Number, std::move(text));
        return true;
      }
    }
    if (const std::string* type = st_.number_suffixes.find(key)) {
      if (!boundary(pos_ + 1)) return false;
      std::string text = slice(start_, pos_) + "::" + *type;
      pos_ += 1;
      add_owned(TokenType::Number, std::move(text));
      return true;
    }
    return false;
  }

  // `0x...`; returns false when the scanner must back up to the decimal rule.
  bool hex_number() {
    std::uint32_t q = pos_ + 2;
    bool any = false;
    while (q < n_) {
      const char32_t c = s_[q];
      if (is_hex_digit(c)) {
        any = true;
        ++q;
      } else if (c == '_' && is_hex_digit(at(q + 1))) {
        ++q;
      } else {
        break;
      }
    }
    if (!any) {
      const char32_t next = char_at(q);
      if (is_word_char(next) || is_alnum(next) || !st_.bare_hex_prefix_is_string || st_.hex_literal_is_number)
        return false;
      pos_ = q;
      add_owned(TokenType::HexString, std::string());
      return true;
    }
    const std::uint32_t digits_end = q;
    bool fraction_or_exponent = false;
    if (at(q) == '.' && is_hex_digit(at(q + 1))) {
      ++q;
      while (q < n_ && is_hex_digit(s_[q])) ++q;
      fraction_or_exponent = true;
    }
    if (at(q) == 'p' || at(q) == 'P') {
      std::uint32_t r = q + 1;
      if (at(r) == '+' || at(r) == '-') ++r;
      if (is_digit(at(r))) {
        while (r < n_ && (is_digit(s_[r]) || (s_[r] == '_' && is_digit(at(r + 1))))) ++r;
        q = r;
        fraction_or_exponent = true;
      }
    }
    pos_ = q;
    auto text_of = [&](std::uint32_t a, std::uint32_t b) {
      return st_.number_underscores_removed ? without_underscores(a, b) : slice(a, b);
    };
    if (fraction_or_exponent) {
      add_owned(TokenType::Number, text_of(start_, pos_));
    } else {
      add_owned(st_.hex_literal_is_number ? TokenType::HexNumber : TokenType::HexString,
                text_of(start_ + 2, digits_end));
    }
    return true;
  }

  bool number_from_point() {
    ++pos_;
    skip_digits();
    if (at(pos_) == 'e' || at(pos_) == 'E') {
      ++pos_;
      if (at(pos_) == '+' || at(pos_) == '-') ++pos_;
      skip_digits();
    }
    if (runs_into_word()) return junk_after_number();
    plain_number();
    return true;
  }

  // --------------------------------------------------------------- strings
  // Position of the last single quote of the input (for the rule that a
  // backslash before the last quote is literal).
  std::uint32_t last_single_quote() {
    if (!last_quote_known_) {
      last_quote_known_ = true;
      last_quote_ = n_;
      for (std::uint32_t i = n_; i > 0; --i) {
        if (s_[i - 1] == '\'') {
          last_quote_ = i - 1;
          break;
        }
      }
    }
    return last_quote_;
  }

  std::uint32_t find_char(std::uint32_t from, std::uint32_t to, char c) const {
    if constexpr (!kChars) {
      const void* hit = std::memchr(bytes_ + from, c, to - from);
      return hit ? static_cast<std::uint32_t>(static_cast<const char*>(hit) - bytes_) : to;
    } else {
      for (std::uint32_t i = from; i < to; ++i)
        if (s_[i] == static_cast<char32_t>(c)) return i;
      return to;
    }
  }

  // The first position in [from, to) of `a`, `b` or `c` (they may repeat),
  // or `to`. The bytes are compared sixteen at a time; the last short block
  // is read as the sixteen bytes that end at `to` when the text has that
  // many, so that no byte past the text is read. Out of line: inlined, its
  // vector registers crowd the fast scan's loop.
#if defined(__GNUC__)
  __attribute__((noinline))
#endif
  static std::uint32_t
  find_any_of3(const Ch* s, std::uint32_t from, std::uint32_t to, char32_t a, char32_t b, char32_t c) {
#if defined(__SSE2__)
    if constexpr (!kChars) {
      const __m128i va = _mm_set1_epi8(static_cast<char>(a));
      const __m128i vb = _mm_set1_epi8(static_cast<char>(b));
      const __m128i vc = _mm_set1_epi8(static_cast<char>(c));
      const auto hits = [&](std::uint32_t at) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + at));
        const __m128i eq =
            _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, va), _mm_cmpeq_epi8(v, vb)), _mm_cmpeq_epi8(v, vc));
        return static_cast<std::uint32_t>(_mm_movemask_epi8(eq));
      };
      for (; to - from >= 16; from += 16) {
        if (const std::uint32_t m = hits(from)) return from + static_cast<std::uint32_t>(__builtin_ctz(m));
      }
      if (from < to && to >= 16) {
        const std::uint32_t m = hits(to - 16) >> (from - (to - 16));
        return m ? from + static_cast<std::uint32_t>(__builtin_ctz(m)) : to;
      }
    }
#endif
    for (; from < to; ++from) {
      const char32_t x = s[from];
      if (x == a || x == b || x == c) return from;
    }
    return to;
  }
  // Where a quoted string's plain run from `from` ends: at its quote, or at
  // a backslash where backslashes escape; `n_` if neither comes.
  std::uint32_t string_run_end(std::uint32_t from, char32_t quote) const {
    return find_any_of3(s_, from, n_, quote, v_.backslash_escapes ? U'\\' : quote, quote);
  }

  // Which backslash escapes a body reads: the full set of the strings
  // (narrowed to the listed ones when `escape_follow_chars` lists any), or
  // the smaller set of a prefixed string's double-quoted body.
  using Escapes = BackslashEscapeSet;

  // \x and up to two hexadecimal digits (at the first digit): the character
  // of their code, when at least `least` digits follow.
  bool put_hex(std::string& out, int least) {
    int digits = 0;
    int value = 0;
    while (digits < 2 && is_hex_digit(at(pos_ + digits)))
      value = value * 16 + hex_digit_value(s_[pos_ + digits++]);
    if (digits < least) return false;
    put(out, static_cast<char32_t>(value));
    pos_ += digits;
    return true;
  }

  // Backslash escapes (at the backslash).
  void scan_escape(std::string& out, Escapes set = Escapes::Full) {
    ++pos_;
    if (pos_ >= n_) {
      out.push_back('\\');
      return;
    }
    const char32_t c = s_[pos_];
    advance();
    if (set == Escapes::PrefixedDouble || st_.escape_follow_chars.empty()) {
      // Every escape of the set is read; an unknown one keeps its backslash.
      // The full set takes \x with two digits, the smaller one with one or two.
      if (const int e = backslash_escape_char(c, set); e >= 0) {
        out.push_back(static_cast<char>(e));
        if (e == '\\' && c != '\\') put_src(out, c);
      } else if (c == 'x') {
        if (!put_hex(out, set == Escapes::Full ? 2 : 1)) out += "\\x";
      } else {
        out.push_back('\\');
        put_src(out, c);
      }
      return;
    }
    // Only the listed characters follow a backslash as escapes; an unknown
    // or malformed one is its character.
    const bool listed = c == '"' || c == '\'' || c == '\\' || v_.follow_listed(c);
    if (!listed) {
      put_src(out, c);
      return;
    }
    if (is_octal(c) && is_octal(at(pos_)) && is_octal(at(pos_ + 1)) && v_.follow_has_octal()) {
      const int value = (static_cast<int>(c - '0') << 6) | (static_cast<int>(s_[pos_] - '0') << 3) |
                        static_cast<int>(s_[pos_ + 1] - '0');
      if (value < 256) {
        put(out, static_cast<char32_t>(value));
        pos_ += 2;
        return;
      }
    }
    if (const int e = backslash_escape_char(c, Escapes::Full); e >= 0) {
      out.push_back(static_cast<char>(e));
      if (e == '\\' && c != '\\') put_src(out, c);
      return;
    }
    if (c == 'x') {
      if (!put_hex(out, 2)) out.push_back('x');
      return;
    }
    if (c == 'u' && v_.follow_listed('u') && is_hex_digit(at(pos_)) && is_hex_digit(at(pos_ + 1)) &&
        is_hex_digit(at(pos_ + 2)) && is_hex_digit(at(pos_ + 3))) {
      char32_t cp = 0;
      for (int k = 0; k < 4; ++k) cp = cp * 16 + static_cast<char32_t>(hex_digit_value(s_[pos_ + k]));
      if (cp < 0xD800 || cp > 0xDFFF) {
        put(out, cp);
        pos_ += 4;
        return;
      }
    }
    put_src(out, c);
  }

  // Whether the statement the next token belongs to (the tokens after the
  // last semicolon, looked through once) is one that its first two words
  // give to the Hive DDL engine: CREATE EXTERNAL, CREATE DATABASE or
  // SCHEMA, ALTER TABLE, DATABASE or SCHEMA. (A plain CREATE TABLE is not
  // known to be one before its end: with AS it is a query's.)
  bool in_hive_ddl_statement() {
    static constexpr std::pair<std::string_view, std::string_view> kStarts[] = {
        {"CREATE", "EXTERNAL"}, {"CREATE", "DATABASE"}, {"CREATE", "SCHEMA"},
        {"ALTER", "TABLE"},     {"ALTER", "DATABASE"},  {"ALTER", "SCHEMA"},
    };
    if (statement_start_ > tokens_.size()) statement_start_ = scan_mark_ = 0;
    for (; scan_mark_ < tokens_.size(); ++scan_mark_) {
      if (tokens_[scan_mark_].token_type == TokenType::Semicolon) statement_start_ = scan_mark_ + 1;
    }
    if (statement_start_ + 2 > tokens_.size()) return false;
    const std::string_view first = tokens_[statement_start_].text();
    const std::string_view second = tokens_[statement_start_ + 1].text();
    for (const auto& [a, b] : kStarts) {
      if (word_equal(first, a) && word_equal(second, b)) return true;
    }
    return false;
  }

  // Single- or double-quoted string (at the opening quote).

  bool quoted_string(char32_t quote) {
    if (quote == '\'' && v_.hive_ddl_backslash_quotes && in_hive_ddl_statement()) {
      std::string out;
      if (!body_single_rules('\'', true, out, "Unterminated string")) return false;
      add_owned(TokenType::String, std::move(out));
      return true;
    }
    ++pos_;
    // Quick path: the close comes before any backslash that escapes, and is
    // not doubled, so the text is the bytes in between.
    std::uint32_t stop = string_run_end(pos_, quote);
    if (stop < n_ && s_[stop] == quote && at(stop + 1) != quote) {
      const std::uint32_t content = pos_;
      advance_to(stop);
      ++pos_;
      add_token(TokenType::String, range(content, stop));
      return true;
    }
    std::string out;
    while (true) {
      if constexpr (!kChars) {
        // The plain run up to the next quote or escape, copied at once.
        if (stop > pos_) {
          out.append(bytes_ + pos_, stop - pos_);
          advance_to(stop);
        }
      }
      if (pos_ >= n_) {
        if (quote == '\'') {
          if (st_.unterminated_string_allowed) {
            add_owned(TokenType::String, std::move(out));
            return true;
          }
          return error_at_end("Unterminated string");
        }
        return error_at_end("Unterminated double-quoted string");
      }
      const char32_t c = s_[pos_];
      if (c == '\\' && v_.backslash_escapes) {
        if (quote == '\'' && st_.backslash_before_last_quote_literal && at(pos_ + 1) == '\'' &&
            last_single_quote() == pos_ + 1) {
          out.push_back('\\');
          pos_ += 2;
          break;
        }
        scan_escape(out);
      } else if (c == quote) {
        if (at(pos_ + 1) == quote) {
          put(out, quote);
          pos_ += 2;
        } else {
          ++pos_;
          break;
        }
      } else {
        put_src(out, c);
        advance();
      }
      if constexpr (!kChars) stop = string_run_end(pos_, quote);
    }
    add_owned(TokenType::String, std::move(out));
    return true;
  }

  bool triple_quoted(char32_t quote) {
    pos_ += 3;
    std::string out;
    while (true) {
      if (pos_ >= n_) return error_at_end("Unterminated triple-quoted string");
      const char32_t c = s_[pos_];
      if (c == quote && at(pos_ + 1) == quote && at(pos_ + 2) == quote) {
        pos_ += 3;
        break;
      }
      if (c == '\\' && v_.backslash_escapes) {
        scan_escape(out);
      } else {
        put_src(out, c);
        advance();
      }
    }
    add_owned(quote == '"' ? TokenType::TripleDoubleQuotedString : TokenType::TripleSingleQuotedString,
              std::move(out));
    return true;
  }

  bool quoted_identifier(char32_t close) {
    ++pos_;
    if constexpr (!kChars) {
      // Quick path: the name runs to a single closing quote with no escape
      // before it, so its text is the bytes in between.
      if (close < 128) {
        const std::uint32_t end = find_char(pos_, n_, static_cast<char>(close));
        if (end < n_ && at(end + 1) != close &&
            !(st_.identifier_backslash_escapes && find_char(pos_, end, '\\') < end)) {
          TokenText text = range(pos_, end);
          advance_to(end);
          ++pos_;
          add_token(TokenType::QuotedIdentifier, std::move(text));
          return true;
        }
      }
    }
    std::string out;
    while (true) {
      if (pos_ >= n_) return error_at_end("Unterminated identifier");
      const char32_t c = s_[pos_];
      if (c == '\\' && st_.identifier_backslash_escapes) {
        if (at(pos_ + 1) == close) {
          put(out, close);
          pos_ += 2;
        } else {
          scan_escape(out);
        }
      } else if (c == close) {
        if (at(pos_ + 1) == close) {
          put(out, close);
          pos_ += 2;
        } else {
          ++pos_;
          break;
        }
      } else {
        put_src(out, c);
        advance();
      }
    }
    add_owned(TokenType::QuotedIdentifier, std::move(out));
    return true;
  }

  // `r'...'`, `r"..."` and their triple-quoted forms (at the quote).
  bool raw_string(char32_t quote) {
    ++pos_;
    std::string out;
    if (at(pos_) == quote && at(pos_ + 1) == quote) {
      pos_ += 2;
      while (true) {
        if (pos_ >= n_) return error_at_end("Unterminated raw triple-quoted string");
        const char32_t c = s_[pos_];
        if (c == quote) {
          std::uint32_t run = 0;
          while (at(pos_ + run) == quote) ++run;
          pos_ += run;
          if (run >= 3) {
            for (std::uint32_t k = 3; k < run; ++k) put(out, quote);
            break;
          }
          for (std::uint32_t k = 0; k < run; ++k) put(out, quote);
        } else {
          put_src(out, c);
          advance();
        }
      }
      add_owned(TokenType::RawString, std::move(out));
      return true;
    }
    while (true) {
      if (pos_ >= n_) return error_at_end("Unterminated raw string");
      const char32_t c = s_[pos_];
      if (c == quote) {
        if (at(pos_ + 1) == quote) {
          put(out, quote);
          pos_ += 2;
          continue;
        }
        ++pos_;
        break;
      }
      if (c == '\\' && st_.raw_string_backslash_quote && at(pos_ + 1) == quote) {
        out.push_back('\\');
        put(out, quote);
        pos_ += 2;
        continue;
      }
      put_src(out, c);
      advance();
    }
    add_owned(TokenType::RawString, std::move(out));
    return true;
  }

  // The body of a prefixed string read with single-quote rules: a doubled
  // quote is one quote, and while escapes are active a backslash and the
  // character after it are kept as written.
  bool body_single_rules(char32_t quote, bool escapes, std::string& out, const char* unterminated) {
    ++pos_;  // opening quote
    while (true) {
      if (pos_ >= n_) return error_at_end(unterminated);
      const char32_t c = s_[pos_];
      if (c == quote) {
        if (at(pos_ + 1) == quote) {
          put(out, quote);
          pos_ += 2;
          continue;
        }
        ++pos_;
        return true;
      }
      if (c == '\\' && escapes) {
        out.push_back('\\');
        ++pos_;
        if (pos_ < n_) {
          put_src(out, s_[pos_]);
          advance();
        }
        continue;
      }
      put_src(out, c);
      advance();
    }
  }

  // The body of a prefixed string delimited by double quotes.
  bool body_double_quote(std::string& out) {
    ++pos_;
    while (true) {
      if (pos_ >= n_) return error_at_end("Unterminated double-quoted string");
      const char32_t c = s_[pos_];
      if (c == '"') {
        if (at(pos_ + 1) == '"') {
          out.push_back('"');
          pos_ += 2;
          continue;
        }
        ++pos_;
        return true;
      }
      if (c == '\\' && v_.backslash_escapes) {
        scan_escape(out, Escapes::PrefixedDouble);
        continue;
      }
      put_src(out, c);
      advance();
    }
  }

  // `b'..'`, `n'..'`, `x'..'`, `e'..'` and their double-quoted forms (at the quote).
  bool prefixed_string(char32_t letter, char32_t quote) {
    const char32_t l = fold_lower(letter);
    std::string out;
    if (l == 'e') {
      // The escape string keeps its backslash sequences as written. With a
      // double quote (where double quotes delimit strings) the same rules
      // apply with the double quote as the delimiter.
      if (!body_single_rules(quote, true, out,
                             quote == '\'' ? "Unterminated string" : "Unterminated double-quoted string"))
        return false;
      std::string text;
      put(text, letter);
      text.push_back(':');
      text += out;
      add_owned(TokenType::EscapeString, std::move(text));
      return true;
    }
    if (quote == '\'') {
      if (!body_single_rules('\'', v_.backslash_escapes, out, "Unterminated string")) return false;
    } else {
      if (!body_double_quote(out)) return false;
    }
    TokenType type = TokenType::NationalString;
    if (l == 'x') {
      // Only hexadecimal digits: targets that write the value as a bare
      // 0x number would otherwise let the text become other SQL.
      for (const char c : out)
        if (!is_hex_digit(static_cast<unsigned char>(c))) return error("Invalid hexadecimal literal");
      type = TokenType::HexString;
    } else if (l == 'b') {
      type = (quote == '"' || st_.b_prefix_bytes) ? TokenType::ByteString : TokenType::BitString;
    }
    add_owned(type, std::move(out));
    return true;
  }

  // `q'[...]'` (at the quote): the character after the quote opens the
  // body, its closing bracket (or itself) followed by a quote ends it, and
  // nothing inside is an escape.
  bool alternative_quote_string() {
    ++pos_;  // quote
    if (pos_ >= n_) return error_at_end("Unterminated string");
    const char32_t open = s_[pos_];
    if (open == ' ' || open == '\t' || open == '\n' || open == '\r' || open == '\'')
      return error("Invalid alternative quote delimiter");
    char32_t close = open;
    switch (open) {
      case '[':
        close = ']';
        break;
      case '{':
        close = '}';
        break;
      case '(':
        close = ')';
        break;
      case '<':
        close = '>';
        break;
      default:
        break;
    }
    advance();
    std::string out;
    while (true) {
      if (pos_ >= n_) return error_at_end("Unterminated string");
      const char32_t c = s_[pos_];
      if (c == close && at(pos_ + 1) == '\'') {
        pos_ += 2;
        break;
      }
      put_src(out, c);
      advance();
    }
    add_owned(TokenType::String, std::move(out));
    return true;
  }

  // `u&'...'` (at the `&`).
  bool unicode_string() {
    ++pos_;  // &
    std::string out;
    if (!body_single_rules('\'', v_.backslash_escapes, out, "Unterminated string")) return false;
    add_owned(TokenType::UnicodeString, std::move(out));
    return true;
  }

  // `/*+ ... */`
  bool hint() {
    pos_ += 3;
    const std::uint32_t body = pos_;
    std::uint32_t i = body;
    while (i + 1 < n_ && !(s_[i] == '*' && s_[i + 1] == '/')) ++i;
    if (i + 1 >= n_) return error_at_end("Unterminated hint comment");
    std::string text = trim(slice(body, i));
    advance_to(i + 2);
    add_owned(TokenType::Hint, std::move(text));
    return true;
  }

  // ‘...’ (text past ASCII only; `opener` units): no escapes, the end of
  // input closes it.
  void curly_string(std::uint32_t opener) {
    pos_ += opener;
    const std::uint32_t body = pos_;
    std::uint32_t i = body;
    std::uint32_t len = 1;
    while (i < n_ && char_at(i, len) != 0x2019) i += len;
    std::string text = slice(body, i);
    advance_to(i < n_ ? i + len : n_);
    add_owned(TokenType::String, std::move(text));
  }

  // “...” closed by ” or an ASCII double quote (text past ASCII only).
  void curly_identifier(std::uint32_t opener) {
    pos_ += opener;
    const std::uint32_t body = pos_;
    std::uint32_t i = body;
    std::uint32_t len = 1;
    for (; i < n_; i += len) {
      const char32_t c = char_at(i, len);
      if (c == 0x201D || c == '"') break;
    }
    std::string text = slice(body, i);
    advance_to(i < n_ ? i + len : n_);
    add_owned(TokenType::QuotedIdentifier, std::move(text));
  }

  // ------------------------------------------------- raw data after FORMAT
  static bool text_equals_ci(std::string_view text, std::string_view word) {
    if (text.size() != word.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (fold_lower(static_cast<unsigned char>(text[i])) != static_cast<char32_t>(word[i])) return false;
    }
    return true;
  }

  void capture_raw_data() {
    const std::size_t count = tokens_.size();
    if (count < 3) return;
    const Token& last = tokens_[count - 1];
    if (last.token_type != TokenType::Identifier && last.token_type != TokenType::Var) return;
    if (text_equals_ci(last.text(), "values")) return;
    if (!text_equals_ci(tokens_[count - 2].text(), "format")) return;
    bool insert = false;
    const std::size_t format_index = count - 2;
    for (std::size_t k = 1; k <= 20 && k <= format_index; ++k) {
      if (tokens_[format_index - k].token_type == TokenType::Insert) {
        insert = true;
        break;
      }
    }
    if (!insert) return;
    const std::uint32_t from = pos_;
    std::uint32_t i = from;
    std::uint32_t end = n_;
    while (i < n_) {
      if (s_[i] == '\n') {
        std::uint32_t j = i + 1;
        while (j < n_ && s_[j] == '\r') ++j;
        if (j < n_ && s_[j] == '\n') {
          end = j;  // the second line feed is left for the outer loop
          break;
        }
        i = j;
        continue;
      }
      ++i;
    }
    std::string text = trim(slice(from, end));
    advance_to(end);
    if (text.empty()) return;
    start_ = pos_;
    add_owned(TokenType::Var, std::move(text));
  }

  const SettingsView& v_;
  const TokenizerSettings& st_;
  const Ch* s_;
  std::uint32_t n_;
  const char* bytes_;  // the same text as bytes (byte scanners only)
  TokenizerGuardSummary* summary_;
  // Where a text past ASCII has its continuation bytes (none for ASCII and
  // decoded texts: offsets there count characters already).
  const ContinuationCounts* continuations_;
  std::uint32_t pos_ = 0;
  std::uint32_t start_ = 0;
  std::uint32_t line_ = 1;
  std::uint32_t line_start_ = 0;
  bool newline_ = false;
  // Inside the body of an executable comment, whose `*/` is then `n_`
  // (the text's own end is kept in `text_end_`).
  bool in_executable_comment_ = false;
  std::uint32_t text_end_ = 0;
  bool raw_data_ = false;  // the settings' format_raw_data
  bool last_quote_known_ = false;
  std::uint32_t last_quote_ = 0;
  std::vector<Token> tokens_;
  // Where the statement being read starts among the tokens, and how far
  // the tokens were looked through for it (in_hive_ddl_statement).
  std::size_t statement_start_ = 0;
  std::size_t scan_mark_ = 0;
  std::vector<std::string> pending_;
  std::optional<Error> error_;
  // Token budget bookkeeping (drop_tokens_past_budget); no budget: never.
  static constexpr std::size_t kRecentTokens = 64;
  std::size_t keep_ = 0;
  std::size_t trim_at_ = static_cast<std::size_t>(-1);
  bool budgeted_ = false;  // a token budget is set (the list may be trimmed)
  // Whether each open parenthesis opened a call: bit k of `open_parens_` for
  // the first 64 levels, then 64 levels per word.
  std::uint64_t open_parens_ = 0;
  std::vector<std::uint64_t> deep_open_parens_;
  bool eof_kept_ = false;
  bool dollar_index_built_ = false;
  std::vector<std::pair<std::uint64_t, std::uint32_t>> dollar_delimiters_;
};

template <class Ch, bool kRanges>
Result<std::vector<Token>> run_scanner(const SettingsView& view, const Ch* text, std::size_t length,
                                       const char* bytes, TokenizerGuardSummary* summary,
                                       std::optional<std::uint64_t> token_budget) {
  const auto n = static_cast<std::uint32_t>(length);
  Scanner<Ch, kRanges> scanner(view, text, n, n, bytes, summary, token_budget);
  if (!scanner.run()) return scanner.take_error();
  return scanner.take_tokens();
}

// The byte scanner over well-formed UTF-8 past ASCII whose continuation
// bytes are counted in `continuations`; spans come out counting characters,
// except, given `byte_spans`, a long text's token spans: they stay in bytes
// and the tables move to `*byte_spans`. Its scan loop is begun on a cache
// line, as the fast scan is.
template <bool kRanges>
[[gnu::aligned(64)]] Result<std::vector<Token>> run_utf8_scanner(
    const SettingsView& view, std::string_view sql, ContinuationCounts& continuations,
    TokenizerGuardSummary* summary, std::optional<std::uint64_t> token_budget,
    std::unique_ptr<const CharOffsets>* byte_spans) {
  const auto n = static_cast<std::uint32_t>(sql.size());
  const auto* s = reinterpret_cast<const unsigned char*>(sql.data());
  const std::uint32_t characters = n - continuations.total();
  Scanner<unsigned char, kRanges> scanner(view, s, n, characters, sql.data(), summary, token_budget,
                                          &continuations);
  if (!scanner.run()) return scanner.take_error();
  std::vector<Token> tokens = scanner.take_tokens();
  const auto convert_summary = [&](auto convert) {
    if (summary) {
      for (Span& span : summary->paren_depth_spans) convert(span);
      for (Span& span : summary->function_depth_spans) convert(span);
    }
  };
  if (continuations.flat()) {
    SpanChars<true> convert(continuations);
    // Lines never decrease along the list, so when the last token is on the
    // first line every token is (an ordinary statement), and no line start
    // needs looking up.
    if (!tokens.empty() && tokens.back().span.line == 1) {
      for (Token& t : tokens) convert.on_first_line(t.span);
    } else {
      for (Token& t : tokens) convert(t.span);
    }
    convert_summary(SpanChars<true>(continuations));
  } else {
    convert_summary(SpanChars<false>(continuations));
    if (byte_spans && !continuations.zones().empty()) {
      *byte_spans = continuations.take_offsets();
    } else {
      shift_long_spans(tokens, continuations);
    }
  }
  return tokens;
}

// The length of the well-formed UTF-8 sequence each byte may lead (0: a
// byte that leads none).
struct Utf8Lead {
  std::array<std::uint8_t, 256> length;
};
constexpr Utf8Lead make_utf8_lead() {
  Utf8Lead t{};
  for (int b = 0xC2; b <= 0xDF; ++b) t.length[static_cast<std::size_t>(b)] = 2;
  for (int b = 0xE0; b <= 0xEF; ++b) t.length[static_cast<std::size_t>(b)] = 3;
  for (int b = 0xF0; b <= 0xF4; ++b) t.length[static_cast<std::size_t>(b)] = 4;
  return t;
}
constexpr Utf8Lead kUtf8Lead = make_utf8_lead();

// Whether the `len` bytes at `p` (lead byte `b0`, `len` > 1, all readable)
// are a well-formed sequence: continuation bytes after the lead, and no
// overlong form, surrogate or value past U+10FFFF.
TW_INLINE bool utf8_sequence_ok(const unsigned char* p, unsigned char b0, std::size_t len) {
  for (std::size_t k = 1; k < len; ++k) {
    if ((p[k] & 0xC0) != 0x80) return false;
  }
  if (len >= 3) {
    const unsigned char b1 = p[1];
    if (b0 == 0xE0 && b1 < 0xA0) return false;   // overlong
    if (b0 == 0xED && b1 >= 0xA0) return false;  // surrogate
    if (b0 == 0xF0 && b1 < 0x90) return false;   // overlong
    if (b0 == 0xF4 && b1 >= 0x90) return false;  // past U+10FFFF
  }
  return true;
}

constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

#if !defined(__SSE2__)
// The UTF-8 check of a text counted after it (`counts` is not used).
struct NoCounts {};
#endif

// Whether `text`, whose bytes before `from` are ASCII, is well-formed UTF-8
// (the checks of `first_invalid_utf8`). With SSE2 each block read is handed
// to `counts` (the tables of a long or a short text); without it `counts` is
// not used.
//   - With SSE2, from the block of `from` on, sixteen bytes are checked at a
//     time while seventeen can be read: ASCII is passed over (sixty-four
//     bytes at a time where it can be); otherwise each byte is classed
//     as a continuation byte or the lead of a sequence of two, three or
//     four, the continuation bytes must be exactly those the leads expect (a
//     sequence may run on into the next block), and the byte after each
//     lead that narrows it rules out overlong forms, surrogates and values
//     past U+10FFFF.
//   - The bytes left are checked a sequence at a time, runs of ASCII
//     skipped 32 or eight bytes at a time.
template <class Counts>
bool well_formed_utf8(std::string_view text, std::size_t from, [[maybe_unused]] Counts& counts) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = from & ~std::size_t{15};
#if defined(__SSE2__)
  std::uint32_t carry = 0;  // bit k: byte k of the next block must continue a sequence
  auto tables = counts.writer();
  // The ASCII blocks read on their own since the last block past ASCII or
  // the last stretch of sixty-four found not to be ASCII (the bytes before
  // the first block are ASCII).
  std::uint32_t ascii_blocks = 2;
  // The sixteen bytes at `p` (seventeen readable), the text's from `at` on;
  // inlined at both its places, so that the check's state stays in
  // registers.
  const auto block = [&](const unsigned char* p, std::size_t at) TW_INLINE_LAMBDA {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    const auto high = static_cast<std::uint32_t>(_mm_movemask_epi8(v));
    ascii_blocks = high == 0 ? ascii_blocks + 1 : 0;
    constexpr bool kSameSteps = decltype(tables)::kSameSteps;
    if constexpr (!kSameSteps) {
      if (high == 0) {
        tables.ascii_block(static_cast<std::uint32_t>(at));
        return carry == 0;
      }
    }
    const auto bits_of = [&](int mask, int value) {
      return _mm_cmpeq_epi8(_mm_and_si128(v, _mm_set1_epi8(static_cast<char>(mask))),
                            _mm_set1_epi8(static_cast<char>(value)));
    };
    // As signed bytes, continuation bytes (0x80-0xBF) are those below
    // 0xC0, and the bytes below 0xC2 past ASCII are those and the leads of
    // overlong forms only (0xC0, 0xC1).
    const auto below = [&](int value) { return _mm_cmplt_epi8(v, _mm_set1_epi8(static_cast<char>(value))); };
    const __m128i cont_bytes = below(0xC0);
    const auto cont = static_cast<std::uint32_t>(_mm_movemask_epi8(cont_bytes));
    tables.block_counts(static_cast<std::uint32_t>(at), cont_bytes);
    const std::uint32_t lead2 = high & ~cont;  // 0xC0 and up
    const auto lead3 = static_cast<std::uint32_t>(_mm_movemask_epi8(bits_of(0xE0, 0xE0)));
    // The continuation bytes must be exactly those the leads expect (and
    // the bytes below 0xC2 past ASCII continuation bytes only).
    const auto fits = [&](std::uint32_t expected) TW_INLINE_LAMBDA {
      return (((expected & 0xFFFFu) ^ cont) |
              (static_cast<std::uint32_t>(_mm_movemask_epi8(below(0xC2))) ^ cont)) == 0;
    };
    const auto done = [&](std::uint32_t expected) TW_INLINE_LAMBDA {
      carry = expected >> 16;
      return true;
    };
    // Every block past ASCII takes the steps below, whatever its leads: a
    // line mixes two-byte letters with wider characters, and a branch on
    // whether a block holds leads of three or four bytes went astray at one
    // such block in four.
    const auto lead4 = static_cast<std::uint32_t>(_mm_movemask_epi8(bits_of(0xF0, 0xF0)));
    const std::uint32_t expected = (lead2 << 1) | (lead3 << 2) | (lead4 << 3) | carry;
    if (!fits(expected)) return false;
    // The byte after each lead whose second byte has a narrower range
    // (0xE0, 0xED, 0xF0, 0xF4), and the bytes that lead nothing (0xF5 and
    // up), asked in a block with any of them or any other lead of four
    // bytes (the 0xF0 and up of `lead4`; those of 0xF1 to 0xF3 are rare):
    // the leads of most scripts ask no more, so the branch seldom goes
    // astray. Unsigned order through signed compares, bytes moved down by
    // 0x80.
    const auto is = [&](int value) { return _mm_cmpeq_epi8(v, _mm_set1_epi8(static_cast<char>(value))); };
    if ((static_cast<std::uint32_t>(_mm_movemask_epi8(_mm_or_si128(is(0xE0), is(0xED)))) | lead4) == 0)
      return done(expected);
    const __m128i flip = _mm_set1_epi8(static_cast<char>(0x80));
    const __m128i flipped = _mm_xor_si128(v, flip);
    const __m128i next = _mm_xor_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 1)), flip);
    const auto next_below = [&](int value) {
      return _mm_cmplt_epi8(next, _mm_set1_epi8(static_cast<char>(value - 0x80)));
    };
    const auto next_from = [&](int value) {
      return _mm_cmpgt_epi8(next, _mm_set1_epi8(static_cast<char>(value - 0x81)));
    };
    const __m128i bad = _mm_or_si128(
        _mm_or_si128(_mm_cmpgt_epi8(flipped, _mm_set1_epi8(0x74)), _mm_and_si128(is(0xE0), next_below(0xA0))),
        _mm_or_si128(_mm_and_si128(is(0xED), next_from(0xA0)),
                     _mm_or_si128(_mm_and_si128(is(0xF0), next_below(0x90)),
                                  _mm_and_si128(is(0xF4), next_from(0x90)))));
    if (_mm_movemask_epi8(bad) != 0) return false;
    return done(expected);
  };
  // After two ASCII blocks, where sixty-five bytes can be read, sixty-four
  // are tested at once and passed over when they are ASCII (after a
  // sequence that runs on into them, the text is not well-formed);
  // otherwise, and in text past ASCII, where such a test would seldom pay,
  // block by block. A single ASCII block between wider ones (common within
  // a line) does not start the test, and one that fails is not made again
  // before two more ASCII blocks: a failing test costs a mispredicted
  // branch more often than not.
  for (; i + 17 <= n; i += 16) {
    if (ascii_blocks >= 2 && i + 65 <= n) {
      const auto load = [&](std::size_t k) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + k));
      };
      const __m128i any = _mm_or_si128(_mm_or_si128(load(0), load(16)), _mm_or_si128(load(32), load(48)));
      if (_mm_movemask_epi8(any) == 0) {
        if (carry != 0) return false;
        tables.ascii_blocks4(static_cast<std::uint32_t>(i));
        i += 48;
        continue;
      }
      ascii_blocks = 0;
    }
    if (!block(s + i, i)) return false;
  }
  // The last bytes from a zero-padded copy: a sequence cut off by the end
  // meets a zero byte, or runs on past the copy.
  if (i < n) {
    unsigned char tail[48];
    const unsigned char* last = tail;
    if (n >= 16) {
      last = zero_padded_tail(s + n, static_cast<std::uint32_t>(n - i), tail);
    } else {
      std::memset(tail, 0, 32);
      std::memcpy(tail, s, n);
    }
    if (!block(last, i)) return false;
    i = n;
  }
  if (carry != 0) return false;
  counts.finish(tables);
#endif
  while (i < n) {
    if (i + 32 <= n) {
      std::uint64_t w[4];
      std::memcpy(w, s + i, 32);
      if (((w[0] | w[1] | w[2] | w[3]) & kHighBits) == 0) {
        i += 32;
        continue;
      }
    }
    if (i + 8 <= n) {
      std::uint64_t w;
      std::memcpy(&w, s + i, 8);
      const std::uint64_t high = w & kHighBits;
      if (high == 0) {
        i += 8;
        continue;
      }
      i += static_cast<std::size_t>(__builtin_ctzll(high)) >> 3;
    } else if (s[i] < 0x80) {
      ++i;
      continue;
    }
    do {
      const unsigned char b0 = s[i];
      const std::size_t len = kUtf8Lead.length[b0];
      if (len == 0 || i + len > n || !utf8_sequence_ok(s + i, b0, len)) return false;
      i += len;
    } while (i < n && s[i] >= 0x80);
  }
  return true;
}

#if TW_UTF8_CHECK_AVX2
// Whether the machine has AVX2 (and POPCNT, which every such machine has).
bool have_avx2() {
  static const bool has = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
  return has;
}

// Thirty-two copies of the byte `value`.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i byte(int value) {
  return _mm256_set1_epi8(static_cast<char>(value));
}

// The thirty-two bytes at `p` (thirty-three readable) of a short text, by
// the steps of `well_formed_utf8`'s blocks: false where they are not
// well-formed UTF-8 (`carry`: bit k, byte k of the next block must
// continue a sequence). Each byte's count of continuation bytes before it,
// from `total` on, goes to `flat`.
[[gnu::target("avx2,popcnt"), gnu::always_inline]] inline bool utf8_block32(const unsigned char* p,
                                                                            std::uint16_t* flat,
                                                                            std::uint64_t& carry,
                                                                            std::uint32_t& total) {
  const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
  // As signed bytes, continuation bytes (0x80-0xBF) are those below 0xC0,
  // and the bytes below 0xC2 past ASCII are those and the leads of
  // overlong forms only (0xC0, 0xC1).
  const __m256i cont_bytes = _mm256_cmpgt_epi8(byte(0xC0), v);
  const auto cont = static_cast<std::uint32_t>(_mm256_movemask_epi8(cont_bytes));
  const auto high = static_cast<std::uint32_t>(_mm256_movemask_epi8(v));
  const auto below_c2 = static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_cmpgt_epi8(byte(0xC2), v)));
  const auto lead3 = static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(v, byte(0xE0)), byte(0xE0))));
  const auto lead4 = static_cast<std::uint32_t>(
      _mm256_movemask_epi8(_mm256_cmpeq_epi8(_mm256_and_si256(v, byte(0xF0)), byte(0xF0))));
  // The counts: a prefix sum moved one byte on within each half, the second
  // half's from the first half's continuation bytes on.
  __m256i before = _mm256_slli_si256(_mm256_sub_epi8(_mm256_setzero_si256(), cont_bytes), 1);
  before = _mm256_add_epi8(before, _mm256_slli_si256(before, 1));
  before = _mm256_add_epi8(before, _mm256_slli_si256(before, 2));
  before = _mm256_add_epi8(before, _mm256_slli_si256(before, 4));
  before = _mm256_add_epi8(before, _mm256_slli_si256(before, 8));
  const std::uint32_t first_half = static_cast<std::uint32_t>(__builtin_popcount(cont & 0xFFFFu));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(flat),
                      _mm256_add_epi16(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(before)),
                                       _mm256_set1_epi16(static_cast<short>(total))));
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(flat + 16),
                      _mm256_add_epi16(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(before, 1)),
                                       _mm256_set1_epi16(static_cast<short>(total + first_half))));
  total += static_cast<std::uint32_t>(__builtin_popcount(cont));
  // The continuation bytes must be exactly those the leads expect.
  const std::uint64_t expected =
      (std::uint64_t{high & ~cont} << 1) | (std::uint64_t{lead3} << 2) | (std::uint64_t{lead4} << 3) | carry;
  if (((static_cast<std::uint32_t>(expected) ^ cont) | (below_c2 ^ cont)) != 0) return false;
  carry = expected >> 32;
  // The byte after each lead whose second byte has a narrower range, and
  // the bytes that lead nothing, asked where any of them may be.
  const __m256i e0 = _mm256_cmpeq_epi8(v, byte(0xE0));
  const __m256i ed = _mm256_cmpeq_epi8(v, byte(0xED));
  if ((static_cast<std::uint32_t>(_mm256_movemask_epi8(_mm256_or_si256(e0, ed))) | lead4) == 0) return true;
  // Unsigned order through signed compares, bytes moved down by 0x80.
  const __m256i flip = byte(0x80);
  const __m256i flipped = _mm256_xor_si256(v, flip);
  const __m256i next = _mm256_xor_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1)), flip);
  const __m256i next_below_a0 = _mm256_cmpgt_epi8(byte(0xA0 - 0x80), next);
  const __m256i next_below_90 = _mm256_cmpgt_epi8(byte(0x90 - 0x80), next);
  const __m256i bad = _mm256_or_si256(
      _mm256_or_si256(_mm256_cmpgt_epi8(flipped, byte(0x74)), _mm256_and_si256(e0, next_below_a0)),
      _mm256_or_si256(_mm256_andnot_si256(next_below_a0, ed),
                      _mm256_or_si256(_mm256_and_si256(_mm256_cmpeq_epi8(v, byte(0xF0)), next_below_90),
                                      _mm256_andnot_si256(next_below_90, _mm256_cmpeq_epi8(v, byte(0xF4))))));
  return _mm256_movemask_epi8(bad) == 0;
}

// `well_formed_utf8` of a short text (fewer than `kFlatBytes` bytes, those
// before `from` ASCII) with AVX2, thirty-two bytes at a time, writing its
// counts as it reads.
[[gnu::target("avx2,popcnt")]] bool well_formed_short_utf8_avx2(std::string_view text, std::size_t from,
                                                                ContinuationCounts& counts) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::uint16_t* const flat = counts.flat_table();
  std::size_t i = from & ~std::size_t{15};
  std::uint64_t carry = 0;
  std::uint32_t total = 0;
  for (; i + 33 <= n; i += 32) {
    if (!utf8_block32(s + i, flat + i, carry, total)) return false;
  }
  // The last bytes (one to thirty-two) from a zero-padded copy: a sequence
  // cut off by the end meets a zero byte, or runs on past the copy.
  alignas(32) unsigned char tail[64] = {};
  std::memcpy(tail, s + i, n - i);
  if (!utf8_block32(tail, flat + i, carry, total) || carry != 0) return false;
  flat[n] = static_cast<std::uint16_t>(total);
  counts.set_total(total);
  return true;
}
#endif

// The length of the text when it is all ASCII; otherwise a length that
// stops at or before its first byte past ASCII (the start of the stretch
// of 64, 16 or 8 bytes it was found in).
std::size_t ascii_prefix(std::string_view text) {
  const auto* p = reinterpret_cast<const unsigned char*>(text.data());
  std::size_t n = text.size();
  std::size_t i = 0;
  if (n >= 64) {
    for (; i + 64 <= n; i += 64) {
      std::uint64_t acc = 0;
      for (int k = 0; k < 8; ++k) {
        std::uint64_t w;
        std::memcpy(&w, p + i + 8 * k, 8);
        acc |= w;
      }
      if (acc & 0x8080808080808080ull) return i;
    }
    for (; i + 16 <= n; i += 16) {
      std::uint64_t a, b;
      std::memcpy(&a, p + i, 8);
      std::memcpy(&b, p + i + 8, 8);
      if ((a | b) & 0x8080808080808080ull) return i;
    }
  } else {
    for (; i + 8 <= n; i += 8) {
      std::uint64_t w;
      std::memcpy(&w, p + i, 8);
      if (w & 0x8080808080808080ull) return i;
    }
  }
  // The last bytes: one or two words that end at the end of the text (the
  // bytes they share with the words above are known to be ASCII).
  if (i < n && n >= 8) {
    std::uint64_t a = 0, b;
    if (n >= 16) std::memcpy(&a, p + n - 16, 8);
    std::memcpy(&b, p + n - 8, 8);
    return ((a | b) & 0x8080808080808080ull) == 0 ? n : i;
  }
  for (; i < n; ++i)
    if (p[i] >= 0x80) return i;
  return n;
}

#if defined(__SSE2__)
// `well_formed_utf8` of a short text, at the widest vector level the
// machine has.
bool well_formed_short_utf8(std::string_view text, std::size_t from, ContinuationCounts& counts) {
#if TW_UTF8_CHECK_AVX2
  if (have_avx2()) return well_formed_short_utf8_avx2(text, from, counts);
#endif
  ContinuationCounts::Flat tables{counts};
  return well_formed_utf8(text, from, tables);
}
#endif

// Whether well-formed UTF-8 may be scanned as bytes: the byte scanner
// compares bytes past ASCII with nothing, so identifier quotes, escape
// characters and number suffixes must all be ASCII. Asked only of texts past
// ASCII, so that ASCII texts do not pay for the look at the suffix table.
bool utf8_bytes_scannable(const SettingsView& view) {
  if (view.has_non_ascii_ident_quote) return false;
  for (char32_t c : view.st.escape_follow_chars) {
    if (c >= 128) return false;
  }
  for (const auto& [suffix, type] : view.st.number_suffixes.entries()) {
    for (char ch : suffix) {
      if (static_cast<unsigned char>(ch) >= 128) return false;
    }
  }
  return true;
}

// A text with bytes past ASCII. Out of line, so that the ASCII road of
// `scan` stays small, and begun on a cache line, as the scan loops are.
[[gnu::noinline, gnu::aligned(64)]] Result<std::vector<Token>> scan_past_ascii(
    const SettingsView& view, std::string_view sql, std::size_t from, bool ranges,
    TokenizerGuardSummary* summary, std::optional<std::uint64_t> token_budget,
    std::unique_ptr<const CharOffsets>* byte_spans) {
  if (utf8_bytes_scannable(view)) {
    const auto n = static_cast<std::uint32_t>(sql.size());
#if defined(__SSE2__)
    if (n >= ContinuationCounts::kFlatBytes) {
      // A long text's counts are kept as the check reads it.
      ContinuationCounts counts(n, static_cast<std::uint32_t>(from & ~std::size_t{15}));
      if (well_formed_utf8(sql, from, counts)) {
        if (ranges) return run_utf8_scanner<true>(view, sql, counts, summary, token_budget, byte_spans);
        return run_utf8_scanner<false>(view, sql, counts, summary, token_budget, byte_spans);
      }
    } else
#endif
    {
#if defined(__SSE2__)
      // A short text's counts are kept as the check reads it.
      ContinuationCounts counts(n, static_cast<std::uint32_t>(from & ~std::size_t{15}), true);
      if (well_formed_short_utf8(sql, from, counts)) {
#else
      NoCounts none;
      if (well_formed_utf8(sql, from, none)) {
        ContinuationCounts counts(reinterpret_cast<const unsigned char*>(sql.data()), n);
#endif
        if (ranges) return run_utf8_scanner<true>(view, sql, counts, summary, token_budget, byte_spans);
        return run_utf8_scanner<false>(view, sql, counts, summary, token_budget, byte_spans);
      }
    }
  }
  const std::vector<char32_t> chars = unicode::decode_utf8(sql);
  auto tokens =
      run_scanner<char32_t, false>(view, chars.data(), chars.size(), nullptr, summary, token_budget);
  // A byte that is not UTF-8 is not a character: the text fails where the
  // scan reaches it (an error that stopped the scan before it stands).
  const std::optional<InvalidByte> bad = first_invalid_utf8(sql);
  if (!bad || (!tokens.ok() && tokens.error().end <= bad->char_index)) return tokens;
  std::uint32_t line = 1;
  std::uint32_t line_start = 0;
  for (std::uint32_t i = 0; i < bad->char_index; ++i) {
    if (chars[i] == '\n') {
      ++line;
      line_start = i + 1;
    }
  }
  static constexpr char kHex[] = "0123456789abcdef";
  const auto byte = static_cast<unsigned char>(sql[bad->offset]);
  std::string msg = "Unexpected character: '\\x";
  msg.push_back(kHex[byte >> 4]);
  msg.push_back(kHex[byte & 0xF]);
  msg.push_back('\'');
  const std::uint32_t at = bad->char_index;
  return Error::tokenize(std::move(msg), line, at + 1 - line_start + 1, at, at + 1);
}

Result<std::vector<Token>> scan(const TokenizerSettings& settings, std::string_view sql, bool ranges,
                                TokenizerGuardSummary* summary, std::optional<std::uint64_t> token_budget,
                                std::unique_ptr<const CharOffsets>* byte_spans = nullptr) {
  const SettingsView view(settings);
  const std::size_t ascii = ascii_prefix(sql);
  if (ascii == sql.size()) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(sql.data());
    if (ranges)
      return run_scanner<unsigned char, true>(view, bytes, sql.size(), sql.data(), summary, token_budget);
    return run_scanner<unsigned char, false>(view, bytes, sql.size(), sql.data(), summary, token_budget);
  }
  return scan_past_ascii(view, sql, ascii, ranges, summary, token_budget, byte_spans);
}

}  // namespace

bool is_ascii_text(std::string_view text) { return ascii_prefix(text) == text.size(); }

bool utf8_check_levels_agree(std::string_view text) {
#if defined(__SSE2__)
  const auto n = static_cast<std::uint32_t>(text.size());
  const std::size_t from = ascii_prefix(text);
  if (n >= ContinuationCounts::kFlatBytes || from == n) return true;
  const bool well_formed = !first_invalid_utf8(text);
  const auto agrees = [&](const ContinuationCounts& counts, bool said) {
    if (said != well_formed) return false;
    if (!said) return true;
    std::uint32_t before = 0;
    for (std::uint32_t k = 0; k <= n; ++k) {
      if (counts.flat_before(k) != before) return false;
      if (k < n && (static_cast<unsigned char>(text[k]) & 0xC0) == 0x80) ++before;
    }
    return counts.total() == before;
  };
  const auto start = static_cast<std::uint32_t>(from & ~std::size_t{15});
  ContinuationCounts narrow(n, start, true);
  ContinuationCounts::Flat tables{narrow};
  if (!agrees(narrow, well_formed_utf8(text, from, tables))) return false;
#if TW_UTF8_CHECK_AVX2
  if (have_avx2()) {
    ContinuationCounts wide(n, start, true);
    if (!agrees(wide, well_formed_short_utf8_avx2(text, from, wide))) return false;
  }
#endif
#endif
  return true;
}

bool token_before_paren_makes_call(TokenType t) {
  switch (t) {
    case TokenType::Identifier:
    case TokenType::QuotedIdentifier:
    case TokenType::Var:
    case TokenType::CurrentDate:
    case TokenType::CurrentDateTime:
    case TokenType::CurrentTime:
    case TokenType::CurrentTimestamp:
    case TokenType::CurrentUser:
    case TokenType::Index:
    case TokenType::Insert:
    case TokenType::Left:
    case TokenType::Replace:
    case TokenType::Right:
    case TokenType::Row:
    case TokenType::If:
      return true;
    default:
      return false;
  }
}

void guard_observe_token(TokenizerGuardSummary& summary, TokenType type, const Span& span) {
  ++summary.token_count;
  if (is_layout_token(type)) return;
  if (type == TokenType::Eof) summary.has_eof_token = true;
  if (type == TokenType::RParen) {
    if (summary.paren_depth > 0) --summary.paren_depth;
    if (!summary.open_parens.empty()) {
      const bool function = summary.open_parens.back();
      summary.open_parens.pop_back();
      if (function && summary.function_depth > 0) --summary.function_depth;
    }
  } else if (type == TokenType::LParen) {
    if (summary.open_parens.capacity() == 0) {
      // One allocation for ordinary nesting instead of several regrowths.
      summary.open_parens.reserve(64);
    }
    ++summary.paren_depth;
    if (summary.paren_depth_spans.size() < summary.paren_depth) summary.paren_depth_spans.push_back(span);
    const bool function =
        summary.last_significant_type && token_before_paren_makes_call(*summary.last_significant_type);
    summary.open_parens.push_back(function);
    if (function) {
      ++summary.function_depth;
      if (summary.function_depth_spans.size() < summary.function_depth)
        summary.function_depth_spans.push_back(span);
    }
  }
  summary.last_significant_type = type;
}

Result<SourceTokens> tokenize_source(const TokenizerSettings& settings, SharedText source,
                                     std::optional<std::uint64_t> token_budget) {
  if (!source) source = std::make_shared<const std::string>();
  SourceTokens out;
  auto tokens = scan(settings, *source, true, &out.summary, token_budget, &out.byte_spans);
  if (!tokens.ok()) return std::move(tokens).error();
  out.tokens = std::move(*tokens);
  out.source = std::move(source);
  return out;
}

Result<std::vector<Token>> tokenize_sql(const TokenizerSettings& settings, std::string_view sql) {
  return scan(settings, sql, false, nullptr, std::nullopt);
}

Result<std::vector<Token>> tokenize_sql_within(const TokenizerSettings& settings, std::string_view sql,
                                               std::uint64_t token_budget) {
  // The summary counts every token while the list is trimmed past the budget.
  TokenizerGuardSummary summary;
  TW_TRY(std::vector<Token> tokens, scan(settings, sql, false, &summary, token_budget));
  if (summary.token_count <= token_budget) return tokens;
  const Span at = token_budget < tokens.size() ? tokens[token_budget].span
                  : tokens.empty()             ? Span{}
                                               : tokens.back().span;
  return Error::parse_guard(GuardCode::TokenBudgetExceeded, summary.token_count, token_budget, at.line,
                            at.column, at.start, at.end);
}

}  // namespace tarnwick
