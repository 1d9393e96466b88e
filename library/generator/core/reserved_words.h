// Reserved-word sets of the target dialects (lower-case words).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "dialect_type.h"
#include "text.h"

namespace tarnwick {

// A read-only set of lower-case words, laid out at compile time in buckets
// of one length and one first letter. Each bucket keeps a mask of the last
// bytes of its words: a name whose last byte is in no word of its bucket is
// none of them, which is the answer for nearly every name a statement
// writes, found with no loop. A name that passes the mask is compared with
// the words of its bucket folding its case on the fly: no hash, no copy of
// the name.
class ReservedWords {
 public:
  static constexpr std::size_t kLetters = 26;

  // `starts` holds `longest * kLetters + 1` entries: the first word of each
  // bucket, (length - 1) * kLetters + letter, and the end of the words.
  // `last_bytes` holds the mask of each bucket: bit last_byte_bit(word) of
  // each of its words.
  // `with_clause_words`: the same words together with clause_words(), for
  // a target's set (none for the others).
  constexpr ReservedWords(const std::string_view* words, std::size_t size, const std::uint16_t* starts,
                          const std::uint64_t* last_bytes, std::size_t longest,
                          const ReservedWords* with_clause_words = nullptr)
      : words_(words),
        starts_(starts),
        last_bytes_(last_bytes),
        with_clause_words_(with_clause_words),
        size_(size),
        longest_(longest) {}

  // The mask bit of a last byte. 0x20 is the case bit of an ASCII letter
  // and already set in a digit and in "_", the other bytes of the words: a
  // name equal to a word but for the case of its letters has the word's bit.
  static constexpr unsigned last_byte_bit(char c) { return (static_cast<unsigned char>(c) | 0x20u) & 63u; }

  // Whether `name`, in any letter case, is one of the words.
  bool contains(std::string_view name) const {
    const std::size_t n = name.size();
    // An empty name has no bucket; one longer than every word is none.
    if (n - 1 >= longest_) return false;
    // Only the bytes of ASCII letters give a letter when OR-ed with 0x20.
    const auto letter = static_cast<std::size_t>(static_cast<unsigned char>(name[0] | 0x20) - 'a');
    if (letter >= kLetters) return false;
    const std::size_t bucket = (n - 1) * kLetters + letter;
    if (!((last_bytes_[bucket] >> last_byte_bit(name[n - 1])) & 1)) return false;
    return in_bucket(name, bucket);
  }
  std::size_t size() const { return size_; }
  // A target's words together with clause_words(): the words a name not
  // marked quoted is quoted for, asked in one lookup. Every target's set
  // has it.
  const ReservedWords* with_clause_words() const { return with_clause_words_; }
  // The words in bucket order, for a caller that reads the whole set.
  std::string_view word(std::size_t i) const { return words_[i]; }

 private:
  // The compare with the words of `bucket` of a name its mask lets through.
  bool in_bucket(std::string_view name, std::size_t bucket) const;

  const std::string_view* words_;
  const std::uint16_t* starts_;
  const std::uint64_t* last_bytes_;
  const ReservedWords* with_clause_words_;
  std::size_t size_;
  std::size_t longest_;
};

// Each set is laid out at compile time; a derived set is its base's words
// with some added and some removed.
const ReservedWords& reserved_words_default();
const ReservedWords& reserved_words_sqlite();
const ReservedWords& reserved_words_redshift();
const ReservedWords& reserved_words_starrocks();
const ReservedWords& reserved_words_hive();
const ReservedWords& reserved_words_spark();
const ReservedWords& reserved_words_postgresql();
const ReservedWords& reserved_words_duckdb();
const ReservedWords& reserved_words_bigquery();
const ReservedWords& reserved_words_trino();
const ReservedWords& reserved_words_mysql();
const ReservedWords& reserved_words_doris();
const ReservedWords& reserved_words_singlestore();
const ReservedWords& reserved_words_teradata();

// The words that open or join a clause: no reader takes one of them bare as
// a name, whatever the target's reserved words, so such a name (given by a
// caller, or bare in a source that does not reserve it) is quoted for every
// target.
const ReservedWords& clause_words();
// Words that no clause word is elsewhere (SET statements take ON as a
// value, TRIM takes BOTH) but that some reader takes as other syntax where
// a table or its schema stands: the FROM modifiers, statement words, the
// replication commands.
const ReservedWords& table_syntax_words();

// The set a target dialect quotes by (its feature row's `reserved_words`);
// none for the targets without one (generic, snowflake, tsql, oracle,
// clickhouse, solr, fabric) and for generation without a target.
const ReservedWords* reserved_words_for_target(std::optional<DialectType> target);

// Whether `name` (any case) is a reserved word of `target`. Names longer
// than 128 bytes are never reserved.
bool is_reserved_word(std::string_view name, std::optional<DialectType> target);

}  // namespace tarnwick
