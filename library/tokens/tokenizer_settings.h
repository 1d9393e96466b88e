// How one dialect spells its tokens.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tokens/keyword_map.h"
#include "tokens/token_type.h"

namespace tarnwick {

// One-character tokens: a table over the 128 ASCII characters.
class SingleTokenMap {
 public:
  void insert(char32_t ch, TokenType type) {
    if (ch < 128) {
      types_[ch] = type;
      present_[ch >> 6] |= bit(ch);
      eof_inserted_ |= type == TokenType::Eof;
    }
  }
  bool erase(char32_t ch) {
    if (!contains(ch)) return false;
    present_[ch >> 6] &= ~bit(ch);
    return true;
  }
  std::optional<TokenType> find(char32_t ch) const {
    if (contains(ch)) return types_[ch];
    return std::nullopt;
  }
  bool contains(char32_t ch) const { return ch < 128 && (present_[ch >> 6] & bit(ch)) != 0; }
  // The kind of a character known to be a key.
  TokenType type_of(char32_t ch) const { return types_[ch]; }
  std::size_t size() const {
    return static_cast<std::size_t>(__builtin_popcountll(present_[0]) + __builtin_popcountll(present_[1]));
  }
  // Bit c of word c / 64 is set when character c is a key.
  const std::uint64_t* present_bits() const { return present_; }
  // False when no character was ever given the Eof kind.
  bool may_map_to_eof() const { return eof_inserted_; }

 private:
  static std::uint64_t bit(char32_t ch) { return std::uint64_t{1} << (ch & 63); }
  std::array<TokenType, 128> types_{};
  std::uint64_t present_[2] = {0, 0};
  bool eof_inserted_ = false;
};

// A small ordered map of opener text -> closer; dialects have a handful.
template <class V>
class SmallTextMap {
 public:
  void insert(std::string key, V value) {
    for (auto& e : entries_) {
      if (e.first == key) {
        e.second = std::move(value);
        return;
      }
    }
    entries_.emplace_back(std::move(key), std::move(value));
  }
  bool erase(std::string_view key) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == key) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void clear() { entries_.clear(); }
  const V* find(std::string_view key) const {
    for (const auto& e : entries_) {
      if (e.first == key) return &e.second;
    }
    return nullptr;
  }
  bool contains(std::string_view key) const { return find(key) != nullptr; }
  std::size_t size() const { return entries_.size(); }
  const std::vector<std::pair<std::string, V>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<std::string, V>> entries_;
};

// Quoted-identifier opener -> closer, as characters.
class IdentifierQuoteMap {
 public:
  void insert(char32_t open, char32_t close) {
    for (auto& e : entries_) {
      if (e.first == open) {
        e.second = close;
        return;
      }
    }
    entries_.emplace_back(open, close);
  }
  bool erase(char32_t open) {
    for (auto it = entries_.begin(); it != entries_.end(); ++it) {
      if (it->first == open) {
        entries_.erase(it);
        return true;
      }
    }
    return false;
  }
  void clear() { entries_.clear(); }
  std::optional<char32_t> find(char32_t open) const {
    for (const auto& e : entries_) {
      if (e.first == open) return e.second;
    }
    return std::nullopt;
  }
  bool contains(char32_t open) const { return find(open).has_value(); }
  std::size_t size() const { return entries_.size(); }
  const std::vector<std::pair<char32_t, char32_t>>& entries() const { return entries_; }

 private:
  std::vector<std::pair<char32_t, char32_t>> entries_;
};

struct TokenizerSettings {
  // Escape characters of quoted strings; the scanner asks whether it holds `\`.
  std::vector<char32_t> string_escapes;
  // Backslash escapes that are decoded: empty = the standard set.
  std::vector<char32_t> escape_follow_chars;
  // Upper-case word -> kind; a miss gives `Var`.
  KeywordMap keywords;
  SingleTokenMap single_tokens;
  // String opener -> closer. The scanner asks only whether it lists `"`,
  // three double quotes, three single quotes (strings they open) and `$$`
  // (dollar-quoted strings, `$$..$$` and `$tag$..$tag$`, are read).
  SmallTextMap<std::string> quotes;
  IdentifierQuoteMap identifier_quotes;
  // Comment opener -> closer (none: runs to the end of the line).
  SmallTextMap<std::optional<std::string>> comments;
  // Upper-case suffix of one or two characters after a number -> type name.
  SmallTextMap<std::string> number_suffixes;

  // The characters that end a line comment (`--`, `#`, `//`), before which
  // its text stops: where the engine's reader ends one, since a statement
  // after a comment the engine has ended is one it runs. A line feed
  // everywhere; each dialect file names its source where it adds others.
  std::vector<char32_t> line_comment_ends = {U'\n'};

  // `‘...’` is a string and `“...”` a quoted name (text pasted from a
  // word processor). Off where the engine takes the marks for letters of a
  // name, so that a `;` between them ends a statement it runs: the reader
  // then refuses them rather than hide that statement.
  bool curly_quotes = true;

  // In a statement that runs on a Hive DDL engine (CREATE EXTERNAL, CREATE
  // or ALTER DATABASE, SCHEMA, ALTER TABLE), a backslash in a single-quoted
  // string keeps the next character in it (`\'` ends none), as that engine
  // reads it; the string's text is kept as written, for the reader to
  // decode (Athena, whose queries' strings have no escapes).
  bool hive_ddl_backslash_quotes = false;
  bool identifier_backslash_escapes = false;
  bool nested_comments = true;
  // `/*! ... */` (and `/*M! ... */`, optionally with a version number) is
  // code the engine runs, not a comment.
  bool executable_comments = false;
  // `q'[...]'`, `q'{...}'`, `q'(...)'`, `q'<...>'` and `q'#...#'` are
  // strings whose body holds no escapes.
  bool alternative_quote_strings = false;
  bool b_prefix_bytes = false;
  bool identifiers_can_start_with_digit = false;
  bool hex_number_literals = false;
  bool hex_literal_is_number = false;
  bool bare_hex_prefix_is_string = false;
  // `e'...'` is an escape string (elsewhere `e` is a word and the quote
  // opens a plain string, which may end at another quote).
  bool escape_string_prefix = false;
  // `r'...'` is a raw string (elsewhere `r` is a word before a plain string).
  bool raw_string_prefix = false;
  // A number followed at once by a letter or `_` (0x41, 1d, 123abc) is an
  // error, as the engine has it, not a number before a name.
  bool number_runs_into_word_refused = false;
  bool raw_string_backslash_quote = true;
  // `#` opens a comment to the end of the line, and a word stops before it.
  bool hash_comments = false;
  // With `hash_comments`, `//` opens such a comment too.
  bool hash_double_slash_comments = false;
  // `--` opens a comment only before a blank, a control character or the
  // end of the text; elsewhere it is two minus signs.
  bool dash_comment_needs_blank = false;
  // With `$$` in `quotes`: `$tag$..$tag$` opens a dollar-quoted string too
  // (elsewhere only `$$..$$` does).
  bool dollar_quote_tags = true;
  bool dollar_variables = false;
  bool format_raw_data = false;
  bool number_underscores_removed = false;
  bool backslash_before_last_quote_literal = false;
  bool unterminated_string_allowed = false;
  bool double_slash_div = false;
  // "&&" is logical AND (elsewhere the array-overlap operator).
  bool double_ampersand_is_and = false;

  bool has_backslash_escape() const {
    for (char32_t c : string_escapes)
      if (c == U'\\') return true;
    return false;
  }
};

// A new, independent record with the base values; the caller may edit it.
TokenizerSettings base_tokenizer_settings();

// The once-built base keyword map (240 words).
const KeywordMap& base_keywords();

}  // namespace tarnwick
