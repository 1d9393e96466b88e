#include "generator/core/quoting.h"

#include "tokens/unicode.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dialects/hive_ddl_statements.h"
#include "dialects/mod.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/shared_records.h"
#include "generator/core/dotted_name.h"
#include "generator/core/output.h"
#include "generator/core/reserved_words.h"
#include "message_text.h"
#include "parser/core/statement_rules.h"
#include "text.h"
#include "tokens/tokenizer.h"
#include "tokens/tokenizer_settings.h"

namespace tarnwick {

namespace {

// One character at `s[i]`; a lead byte whose continuation bytes are not
// all there is one byte of its own, so a quote or backslash after it is
// never taken into it (and escaped as it must be).
char32_t decode(std::string_view s, std::size_t& i) {
  const auto b0 = static_cast<unsigned char>(s[i]);
  std::size_t len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 1;
  if (i + len > s.size()) len = 1;
  for (std::size_t k = 1; k < len; ++k) {
    if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) len = 1;
  }
  char32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
  for (std::size_t k = 1; k < len; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
  i += len;
  return cp;
}

// "0x" followed by something that is not all hexadecimal digits.
bool looks_like_bad_hex(std::string_view name) {
  if (name.size() < 3 || name[0] != '0' || (name[1] != 'x' && name[1] != 'X')) return false;
  for (char c : name.substr(2)) {
    if (!is_hex_digit(c)) return true;
  }
  return false;
}

struct QuotePair {
  char32_t open;
  char32_t close;
};

QuotePair quote_pair(const Generator& g) {
  if (g.hive_syntax && g.f().ddl_syntax_switches_quoting) return {U'`', U'`'};
  return {g.s().identifier_quote_start, g.s().identifier_quote_end};
}

// A tree read from the target's own dialect, whose reader's forms are kept.
bool own_round_trip(const Generator& g) { return g.f().round_trip_forms && g.reads_own_dialect(); }

// Whether `name` is one run of the characters a bare word is read from:
// ASCII letters and digits, "_", "$", "#" and "@", and letters, digits and
// marks past ASCII ("#-" and "#>", operators that end a word, do not count,
// as "-" and ">" are no word characters). Malformed UTF-8 does not count
// either.
bool is_word_text(std::string_view name) { return is_word_run(name, "_$#@"); }

// Whether `name` holds what ends a bare name and starts other SQL in some
// reader: a statement end, a quote or bracket of any kind, a backslash, a
// comment opener or closer ("--", "/*", "*/", "#" after a blank), "#-" and
// "#>" (operators that end a word), a control
// character, a blank past ASCII or bytes that are no UTF-8. Blanks between
// words are no such thing: the reader keeps phrases (GROUPING SETS,
// ISOLATION LEVEL ...) and dotted names as names of their own.
// The end of a whole part between double quotes that starts at `i` (at the
// start of the name or after a dot, ending at its end or before a dot that
// another part follows, "" inside for one quote, not empty, no backslash or
// control character), or npos.
std::size_t quoted_part_end(std::string_view name, std::size_t i) {
  if (name[i] != '"' || (i > 0 && name[i - 1] != '.')) return std::string_view::npos;
  for (std::size_t j = i + 1; j < name.size(); ++j) {
    const auto b = static_cast<unsigned char>(name[j]);
    if (b < 0x20 || b == 0x7F || name[j] == '\\') return std::string_view::npos;
    if (name[j] != '"') continue;
    if (j + 1 < name.size() && name[j + 1] == '"') {
      ++j;
      continue;
    }
    // An empty part, or a dot after it that ends the name, is no part of
    // a dotted name: written bare it would read back as other names.
    if (j == i + 1 || j + 2 == name.size()) return std::string_view::npos;
    return j + 1 == name.size() || name[j + 1] == '.' ? j + 1 : std::string_view::npos;
  }
  return std::string_view::npos;
}

// With `quoted_parts` (a target that quotes names with double quotes), a
// dotted name whose parts the reader kept between
// double quotes (ClickHouse's n."x""y" held as one name) is its own form:
// each such part reads back as one quoted name, whatever it holds.
bool holds_hazard(std::string_view name, bool quoted_parts = false) {
  std::size_t i = 0;
  while (i < name.size()) {
    const char c = name[i];
    const auto b = static_cast<unsigned char>(c);
    if (quoted_parts && c == '"') {
      // Only a part after a dot of a dotted name that starts bare: a name
      // that opens with a quote reads back as one quoted name only when
      // written between quotes as a whole, and one that opens with a dot
      // or holds two dots in a row has an empty part, which is no name.
      const bool after_a_part = i > 1 && name[i - 1] == '.' && name[0] != '.' && name[i - 2] != '.';
      if (const std::size_t end = after_a_part ? quoted_part_end(name, i) : std::string_view::npos;
          end != std::string_view::npos) {
        i = end;
        continue;
      }
    }
    if (b < 0x80) {
      if (b < 0x20 || b == 0x7F || c == ';' || c == '\'' || c == '"' || c == '`' || c == '[' || c == ']' ||
          c == '\\')
        return true;
      const char next = i + 1 < name.size() ? name[i + 1] : '\0';
      if ((c == '-' && next == '-') || (c == '/' && next == '*') || (c == '*' && next == '/')) return true;
      if (c == '#' && (next == '-' || next == '>' || (i > 0 && name[i - 1] == ' '))) return true;
      ++i;
      continue;
    }
    const Utf8Char u = decode_utf8_char(name, i);
    if (u.length == 0 || !unicode::is_alphanumeric_non_ascii(u.code_point)) return true;
    i += u.length;
  }
  return false;
}

void split_suffix(std::string_view name, std::string_view& base, std::string_view& suffix);

// Whether a name not marked quoted may be written bare: it holds nothing
// that would end it and start other SQL. Any other name is written between
// quotes, so user text in a name can never become SQL.
bool reads_back_bare(std::string_view name, bool quoted_parts = false) {
  return !holds_hazard(name, quoted_parts);
}

// The bytes that ASCII letters, digits and "_" are.
constexpr std::array<bool, 256> kWordBytes = [] {
  std::array<bool, 256> t{};
  for (int c = 0; c < 256; ++c) {
    t[c] = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  }
  return t;
}();

// Whether `name` is made of ASCII letters, digits and "_" only (an empty
// name is): such a name holds no hazard, no blank and no suffix, so the
// scans for those are skipped for the names most statements hold.
bool word_bytes_only(std::string_view name) {
  for (char c : name) {
    if (!kWordBytes[static_cast<unsigned char>(c)]) return false;
  }
  return true;
}

// Where `#` opens a comment it ends a bare word, and the rest of the line
// with it.
bool hash_ends_word(const Generator& g, std::string_view name) {
  return name.find('#') != std::string_view::npos &&
         dialect_for_type(g.target().value_or(DialectType::Generic)).tokenizer_settings->hash_comments;
}

// A name that begins as a dollar quote ("$$", or "$tag$" where tags are
// read) opens a string bare wherever the target reads dollar-quoted strings,
// and the text after it would be read as SQL: such a name is quoted.
bool opens_dollar_quote(const Generator& g, std::string_view name) {
  if (name.size() < 2 || name[0] != '$') return false;
  const TokenizerSettings& t =
      *dialect_for_type(g.target().value_or(DialectType::Generic)).tokenizer_settings;
  if (!t.quotes.contains("$$")) return false;
  return name[1] == '$' || (t.dollar_quote_tags && name.find('$', 1) != std::string_view::npos);
}

// A name beginning with "_" where bare names begin with a letter or a digit.
bool underscore_start_refused(const Generator& g, std::string_view name) {
  return !name.empty() && name[0] == '_' && g.target() && !g.s().identifier_may_start_with_underscore;
}

// A name with a letter outside ASCII where bare names are ASCII only.
bool non_ascii_refused(const Generator& g, std::string_view name) {
  if (!g.s().identifier_ascii_only || !g.target()) return false;
  for (char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return true;
  }
  return false;
}

// Whether a name is written between quotes; `word` is the answer of
// quoted_for_word for it, asked once by the caller.
// `plain` is word_bytes_only(name), asked once by the caller too.
bool needs_quotes(const Generator& g, std::string_view name, bool quoted, bool word, bool plain) {
  if (quoted || word) return true;
  if (g.f().quote_hex_like_names && looks_like_bad_hex(name)) return true;
  // A name beginning with a digit, or with "_" (as underscore_start_refused),
  // where bare names begin otherwise; the first byte is asked first, as few
  // names begin so.
  if (!name.empty() && (is_ascii_digit(name[0]) || name[0] == '_') && g.target()) {
    if (name[0] == '_' ? !g.s().identifier_may_start_with_underscore : !g.s().identifier_may_start_with_digit)
      return true;
  }
  if (non_ascii_refused(g, name)) return true;
  if (plain) return g.f().always_quote_identifiers;
  // A dash inside a bare name (BigQuery's project names) is a minus to the
  // other readers. A leading one is ClickHouse's negative tuple index.
  if (!g.f().bare_dashed_names && name.size() > 1 && name.find('-', 1) != std::string_view::npos) return true;
  if (!name.empty() && own_round_trip(g) && name[0] != '{' && name.find('(') == std::string_view::npos &&
      name.find(')') == std::string_view::npos && name != "?") {
    for (char c : name) {
      if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '_') return true;
    }
  }
  if (!quoted && !reads_back_bare(name, g.s().identifier_quote_start == U'"')) return true;
  // Where `#` opens a comment it ends a bare word, and the rest of the line
  // with it.
  if (hash_ends_word(g, name)) return true;
  if (opens_dollar_quote(g, name)) return true;
  return g.f().always_quote_identifiers;
}

// Splits a quoted name into what goes between the quotes and a length or
// sort suffix written after them ("col(10) DESC" -> "col", "(10) DESC").
void split_suffix(std::string_view name, std::string_view& base, std::string_view& suffix) {
  base = name;
  suffix = {};
  const std::size_t open = name.find('(');
  if (open != std::string_view::npos) {
    if (!(name.ends_with(")") || name.ends_with(") ASC") || name.ends_with(") DESC"))) return;
    const std::size_t close = name.find(')', open + 1);
    if (close == std::string_view::npos) return;
    for (std::size_t i = open + 1; i < close; ++i) {
      if (!is_ascii_digit(name[i])) return;
    }
    // Only a length and a sort word stay outside the quotes; anything else
    // after the parenthesis belongs to the name.
    const std::string_view rest = name.substr(close + 1);
    if (!rest.empty() && rest != " ASC" && rest != " DESC") return;
    base = name.substr(0, open);
    suffix = name.substr(open);
    return;
  }
  if (name.ends_with(" ASC")) {
    base = name.substr(0, name.size() - 4);
    suffix = name.substr(name.size() - 4);
  } else if (name.size() > 4 && name.ends_with(" DESC")) {
    base = name.substr(0, name.size() - 5);
    suffix = name.substr(name.size() - 5);
  }
}

void append_case(std::string& out, std::string_view text, int mode) {
  for (char c : text) {
    out.push_back(mode < 0 ? fold_lower(c) : mode > 0 ? fold_upper(c) : c);
  }
}

// The case mode of append_case for a bare name the target folds.
int bare_fold_mode(const Generator& g) {
  switch (g.f().bare_name_fold) {
    case BareNameFold::Lower:
      return -1;
    case BareNameFold::Upper:
      return 1;
    case BareNameFold::None:
      break;
  }
  return 0;
}

// Writes a name bare or quoted (`quote`, the answer of needs_quotes). A
// name read bare and quoted only for being a word (`word`: reserved, or
// read as other syntax where it stands) is written in the case the target
// folds bare names to: quoted as read, it would name another object where
// quoted names keep their case.
void write_named(Generator& g, std::string_view name, bool quoted, bool quote, bool word) {
  int mode = 0;
  if (!quoted && g.f().lowercase_identifiers) {
    mode = -1;
  } else if (word && quote) {
    mode = bare_fold_mode(g);
  }
  if (!quote) {
    // A bare name goes straight into the output, its case changed on the way.
    if (mode == 0) {
      g.output.append(name);
    } else {
      append_case(g.output, name, mode);
    }
    return;
  }
  std::string_view base = name;
  std::string_view suffix;
  // A suffix is split off only from names that were not quoted in the
  // source: the text of a quoted name is all name, and writing part of it
  // outside the quotes would turn user text into SQL.
  // Only a word goes before the suffix: any other text stays in the quotes
  // whole.
  if (!quoted) {
    split_suffix(name, base, suffix);
    if (!suffix.empty() && !is_word_text(base)) {
      base = name;
      suffix = {};
    }
  }
  std::string cased;
  if (mode != 0) {
    append_case(cased, base, mode);
    base = cased;
  }
  const QuotePair q = quote_pair(g);
  write_quoted_identifier(g, base, q.open, q.close);
  g.output.append(suffix);
}

bool reserved_in_target(const Generator& g, std::string_view name) {
  // Generation without a target quotes by no reserved-word set. The
  // generator's row is its target's: the set comes from there, with no
  // lookup by dialect.
  const ReservedWords* set = g.f().reserved_words;
  return set && g.target() && set->contains(name);
}

// Whether a name not marked quoted is quoted for what it is as a word: one
// of its target's reserved words (as reserved_in_target) or a word no reader
// takes bare as a name (see clause_words). Both are one set, asked of
// nearly every name written: one lookup, taken in line by the name writers
// below.
inline bool quoted_for_word(const Generator& g, std::string_view name, bool quoted) {
  return !quoted && g.quoted_words->contains(name);
}

bool is_plain_name(std::string_view name) {
  if (name.empty()) return false;
  if (!is_ascii_letter(name[0]) && name[0] != '_') return false;
  for (char c : name.substr(1)) {
    if (!is_ascii_letter(c) && !is_ascii_digit(c) && c != '_') return false;
  }
  return true;
}

void append_hex2_upper(std::string& out, char32_t c) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string digits;
  do {
    digits.insert(digits.begin(), kHex[c & 0xF]);
    c >>= 4;
  } while (c);
  if (digits.size() < 2) digits.insert(digits.begin(), '0');
  out += "\\x";
  out += digits;
}

// The parts of a dotted name: each bare, or between double quotes ("" inside
// for one) and then marked quoted. Nothing when the text is no such name (an
// empty part, an open quote, a quote inside a bare part unless
// `quotes_in_bare_parts`).
std::optional<std::vector<ast::Identifier>> dotted_name_parts(std::string_view text,
                                                              bool quotes_in_bare_parts) {
  std::vector<ast::Identifier> parts;
  std::size_t i = 0;
  while (true) {
    ast::Identifier part;
    if (i < text.size() && text[i] == '"') {
      part.quoted = true;
      for (++i;; ++i) {
        if (i >= text.size()) return std::nullopt;
        if (text[i] != '"') {
          part.name += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
          part.name += '"';
          ++i;
        } else {
          ++i;
          break;
        }
      }
    } else {
      const std::size_t end = std::min(text.find('.', i), text.size());
      part.name = std::string(text.substr(i, end - i));
      if (!quotes_in_bare_parts && part.name.find('"') != std::string::npos) return std::nullopt;
      i = end;
    }
    if (part.name.empty()) return std::nullopt;
    parts.push_back(std::move(part));
    if (i == text.size()) return parts;
    if (text[i] != '.') return std::nullopt;
    ++i;
  }
}

// The parts of the name a string of IDENTIFIER('...') stands for: dotted
// parts, each bare or between double quotes ("" inside stands for one ").
// Nothing when the text is no such name (an empty part, an open quote).
std::optional<std::vector<ast::Identifier>> identifier_string_parts(std::string_view text) {
  auto parts = dotted_name_parts(text, true);
  if (parts) {
    // A bare part that is not one plain word keeps its text as one name.
    for (ast::Identifier& part : *parts) part.quoted = part.quoted || !is_plain_word(part.name);
  }
  return parts;
}

}  // namespace

bool is_reserved_word(const Generator& g, std::string_view name) { return reserved_in_target(g, name); }

void write_quoted_identifier(Generator& g, std::string_view name, char32_t open, char32_t close) {
  std::string& out = g.output;
  unicode::append_utf8(out, open);
  const NameEscapes escapes = g.f().name_escapes;
  std::size_t i = 0;
  while (i < name.size()) {
    const std::size_t start = i;
    const char32_t c = decode(name, i);
    if (escapes != NameEscapes::Doubled) {
      switch (c) {
        case 0:
          out += "\\x00";
          continue;
        case '\t':
          out += "\\t";
          continue;
        case '\n':
          out += "\\n";
          continue;
        case '\r':
          out += "\\r";
          continue;
        case '\\':
          out += "\\\\";
          continue;
        default:
          break;
      }
      if (c == close) {
        if (escapes == NameEscapes::BigQuery) {
          out.push_back('\\');
        } else {
          out.append(name.substr(start, i - start));
        }
      }
    } else if (c == close) {
      out.append(name.substr(start, i - start));
    }
    out.append(name.substr(start, i - start));
  }
  unicode::append_utf8(out, close);
}

namespace {

// generate_identifier with `quoted` for the name's mark and `plain` as for
// needs_quotes.
// `syntax_word`: a bare name quoted for being read as other syntax where it
// stands.
void write_identifier(Generator& g, const ast::Identifier& id, bool quoted, bool plain,
                      bool syntax_word = false) {
  const bool word = syntax_word || quoted_for_word(g, id.name, quoted);
  write_named(g, id.name, quoted, needs_quotes(g, id.name, quoted, word, plain), word);
  if (!id.trailing_comments.empty()) write_trailing_comments(g, id.trailing_comments);
}

}  // namespace

void generate_identifier(Generator& g, const ast::Identifier& id) {
  write_identifier(g, id, id.quoted, !id.quoted && word_bytes_only(id.name));
}

namespace {

// Whether a name not marked quoted holds a blank outside a length or sort
// suffix. The readers never leave one there in a column, table or alias
// name, so such a name came from elsewhere (plain data may carry any text)
// and is written quoted: its words never become SQL of their own.
bool bare_with_blank(std::string_view name) {
  std::string_view base;
  std::string_view suffix;
  split_suffix(name, base, suffix);
  return base.find_first_of(" \t\n\r\f\v") != std::string_view::npos;
}

}  // namespace

namespace {

// A word some reader takes as other syntax where a table or its schema
// stands (see table_syntax_words).
bool table_syntax_word(std::string_view name) { return table_syntax_words().contains(name); }

}  // namespace

void generate_object_identifier(Generator& g, const ast::Identifier& id, bool table_part) {
  if (id.quoted) {
    write_identifier(g, id, true, false);
    return;
  }
  // A name of word bytes holds no blank.
  const bool plain = word_bytes_only(id.name);
  const bool syntax_word = table_part && table_syntax_word(id.name);
  const bool quote = syntax_word || (!plain && bare_with_blank(id.name));
  write_identifier(g, id, quote, plain && !quote, syntax_word);
}

void generate_quoted_word(Generator& g, const ast::Identifier& id) {
  if (id.quoted) {
    generate_identifier(g, id);
    return;
  }
  write_identifier(g, id, true, false, true);
}

void generate_dotted_name(Generator& g, const ast::Identifier& id) {
  if (id.quoted || id.name.find('"') == std::string::npos) {
    generate_identifier(g, id);
    return;
  }
  const auto parts = dotted_name_parts(id.name, false);
  if (!parts) {
    generate_identifier(g, id);
    return;
  }
  for (std::size_t i = 0; i < parts->size(); ++i) {
    if (i) g.output.push_back('.');
    const ast::Identifier& part = (*parts)[i];
    if (!part.quoted && part.name == "*") {
      g.output.push_back('*');
    } else {
      generate_name(g, part.name, part.quoted);
    }
  }
  if (!id.trailing_comments.empty()) write_trailing_comments(g, id.trailing_comments);
}

void generate_name(Generator& g, std::string_view name, bool quoted) {
  const bool word = quoted_for_word(g, name, quoted);
  write_named(g, name, quoted, needs_quotes(g, name, quoted, word, !quoted && word_bytes_only(name)), word);
}

void generate_alias_name(Generator& g, const ast::Identifier& id) {
  const bool reserved = !id.quoted && is_reserved_word(g, id.name);
  const bool quote = id.quoted || reserved || underscore_start_refused(g, id.name) ||
                     non_ascii_refused(g, id.name) ||
                     (!word_bytes_only(id.name) && (!reads_back_bare(id.name) || bare_with_blank(id.name)));
  std::string lowered;
  std::string_view name = id.name;
  // A reserved alias takes the case of the names that refer to it (see
  // write_named).
  const int mode = !id.quoted && g.f().lowercase_identifiers ? -1 : reserved ? bare_fold_mode(g) : 0;
  if (mode != 0) {
    append_case(lowered, name, mode);
    name = lowered;
  }
  if (quote) {
    QuotePair q{g.s().identifier_quote_start, g.s().identifier_quote_end};
    if (own_round_trip(g) && q.open == U'"' && name.find('"') != std::string_view::npos) q = {U'`', U'`'};
    write_quoted_identifier(g, name, q.open, q.close);
  } else {
    g.output.append(name);
  }
  write_trailing_comments(g, id.trailing_comments);
}

void write_field_name(Generator& g, std::string_view name) {
  static constexpr char kPairs[3][2] = {{'"', '"'}, {'`', '`'}, {'[', ']'}};
  const QuotePair q = quote_pair(g);
  for (const auto& pair : kPairs) {
    if (name.size() >= 2 && name.front() == pair[0] && name.back() == pair[1]) {
      const std::string_view inner = name.substr(1, name.size() - 2);
      std::string unescaped;
      for (std::size_t i = 0; i < inner.size(); ++i) {
        unescaped.push_back(inner[i]);
        if (inner[i] == pair[1] && i + 1 < inner.size() && inner[i + 1] == pair[1]) ++i;
      }
      write_quoted_identifier(g, unescaped, q.open, q.close);
      return;
    }
  }
  const bool quote = !is_plain_name(name) || is_reserved_word(g, name) || g.f().always_quote_identifiers;
  std::string lowered;
  if (g.f().lowercase_identifiers) {
    append_case(lowered, name, -1);
    name = lowered;
  }
  if (quote) {
    write_quoted_identifier(g, name, q.open, q.close);
  } else {
    g.output.append(name);
  }
}

std::string identifier_sql_text(const ast::Identifier& id) {
  if (!id.quoted) return id.name;
  return quoted_text(id.name, '"');
}

void write_escaped_string(Generator& g, std::string_view text) {
  StringEscapes escapes = g.f().string_escapes;
  if (g.hive_syntax && g.f().ddl_syntax_switches_quoting) escapes = StringEscapes::Hive;
  std::string& out = g.output;
  if (escapes == StringEscapes::Standard || escapes == StringEscapes::Redshift) {
    // The common case: only apostrophes change; Redshift reads backslash
    // escapes, so there a backslash is doubled too.
    append_quoted_text(out, text, '\'',
                       escapes == StringEscapes::Redshift ? Backslashes::Escape : Backslashes::Plain);
    return;
  }
  out.push_back('\'');
  const bool backslash_quote = escapes == StringEscapes::Hive || escapes == StringEscapes::Snowflake ||
                               escapes == StringEscapes::BigQuery;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t start = i;
    const char32_t c = decode(text, i);
    if (c == '\'') {
      out += backslash_quote ? "\\'" : "''";
      continue;
    }
    const bool full_controls = escapes == StringEscapes::BigQuery || escapes == StringEscapes::ClickHouse;
    switch (c) {
      case '\\':
        out += "\\\\";
        continue;
      case 0:
        out += escapes == StringEscapes::Snowflake ? "\\x00" : "\\0";
        continue;
      case '\t':
        out += "\\t";
        continue;
      case '\n':
        out += "\\n";
        continue;
      case '\r':
        out += "\\r";
        continue;
      case '\b':
        if (full_controls || escapes == StringEscapes::Snowflake) {
          out += "\\b";
          continue;
        }
        break;
      case '\f':
        if (full_controls || escapes == StringEscapes::Snowflake) {
          out += "\\f";
          continue;
        }
        break;
      case '\a':
        if (full_controls) {
          out += "\\a";
          continue;
        }
        break;
      case '\v':
        if (full_controls) {
          out += "\\v";
          continue;
        }
        break;
      default:
        break;
    }
    if (escapes == StringEscapes::ClickHouse && (c < 0x20 || (c >= 0x7F && c <= 0x9F))) {
      append_hex2_upper(out, c);
      continue;
    }
    out.append(text.substr(start, i - start));
  }
  out.push_back('\'');
}

bool is_word_run(std::string_view text, std::string_view punctuation) {
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (static_cast<unsigned char>(c) < 0x80) {
      if (!is_ascii_letter(c) && !is_ascii_digit(c) && punctuation.find(c) == std::string_view::npos)
        return false;
      ++i;
      continue;
    }
    const Utf8Char u = decode_utf8_char(text, i);
    if (u.length == 0 || !unicode::is_alphanumeric_non_ascii(u.code_point)) return false;
    i += u.length;
  }
  return true;
}

bool is_plain_word(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
      return false;
  }
  return true;
}

Status write_table_ref_name(Generator& g, const ast::TableRef& table) {
  // A name part holding a dot would name another table where dots inside
  // quotes are a path; the target's own reading of such a name is kept.
  if (g.f().table_name_dots_are_paths && !g.reads_own_dialect()) {
    const auto dotted = [](const std::optional<ast::Identifier>& part) {
      return part && part->name.find('.') != std::string::npos;
    };
    if (dotted(table.catalog) || dotted(table.schema) || table.name.name.find('.') != std::string::npos)
      TW_CHECK(report_unsupported(g, "a table name holding a dot (the target reads it as a path of names)"));
  }
  // A name of three parts where the target's names take two has no table
  // there (Spark's catalog.schema.table, where a table is named by database
  // and table); reported once per statement. The target's own reading of
  // such a name is kept.
  if (table.catalog && !table.identifier_func &&
      statement_rules(g.target().value_or(DialectType::Generic)).table_name_parts < 3 &&
      !g.reads_own_dialect()) {
    const std::string message =
        concat("a table name of three parts (catalog, schema and table) is not supported in ",
               target_display_name(g));
    if (std::find(g.unsupported_messages.begin(), g.unsupported_messages.end(), message) ==
        g.unsupported_messages.end())
      TW_CHECK(report_unsupported_inline(g, message));
  }
  if (table.identifier_func) {
    TW_CHECK(generate_guarded(g, *table.identifier_func));
    if (table.name.name.empty()) return {};
    write_char(g, '.');
  }
  if (table.catalog) {
    generate_object_identifier(g, *table.catalog, true);
    write_char(g, '.');
  }
  if (table.schema) {
    generate_object_identifier(g, *table.schema, true);
    write_char(g, '.');
  }
  // DUAL unquoted and alone is the one-row table of a target that reserves
  // the word: quoted, it would name a table of that name.
  if (!table.identifier_func && !table.catalog && !table.schema && !table.name.quoted &&
      word_equal(table.name.name, "dual") && is_reserved_word(g, table.name.name)) {
    write(g, table.name.name);
    return {};
  }
  generate_object_identifier(g, table.name, true);
  return {};
}

Result<bool> write_identifier_call_name(Generator& g, const ast::Function& call) {
  if (g.f().identifier_table_names || !word_equal(call.name, "IDENTIFIER") || call.args.size() != 1 ||
      !call.qualified_name.empty())
    return false;
  const auto* literal = call.args.front().get_if<Kind::Literal>();
  const auto* text = literal ? literal->get_if<ast::Literal::String>() : nullptr;
  std::optional<std::vector<ast::Identifier>> parts;
  if (text) parts = identifier_string_parts(text->_0);
  if (!parts || parts->size() > 3) {
    TW_CHECK(report_unsupported(g, "IDENTIFIER of a variable or expression as a name"));
    return false;
  }
  // The string is a name: each part goes through the quoting routine and
  // never comes out as SQL text.
  for (std::size_t i = 0; i < parts->size(); ++i) {
    if (i) write_char(g, '.');
    generate_identifier(g, (*parts)[i]);
  }
  return true;
}

namespace {

// Whether the tokens of a fragment stay inside one statement: no statement
// end, no comment, and every bracket closed in order.
bool one_fragment(const std::vector<Token>& tokens) {
  std::vector<TokenType> open;
  for (const Token& token : tokens) {
    if (!token.comments().empty() || !token.trailing_comments().empty()) return false;
    switch (token.token_type) {
      case TokenType::Semicolon:
        return false;
      case TokenType::LParen:
        open.push_back(TokenType::RParen);
        break;
      case TokenType::LBracket:
        open.push_back(TokenType::RBracket);
        break;
      case TokenType::LBrace:
        open.push_back(TokenType::RBrace);
        break;
      case TokenType::RParen:
      case TokenType::RBracket:
      case TokenType::RBrace:
        if (open.empty() || open.back() != token.token_type) return false;
        open.pop_back();
        break;
      default:
        break;
    }
  }
  return open.empty();
}

}  // namespace

Status check_sql_fragment(const Generator& g, std::string_view text) {
  // A run of plain words, the common case, needs no tokenizing.
  if (is_word_run(text, " _")) return {};
  const Dialect target = dialect_for_type(g.target().value_or(DialectType::Generic));
  // A fragment of a statement that the target runs on its Hive DDL engine
  // is read as that engine reads it there, after the words that give a
  // statement to it (its strings read backslash escapes).
  const bool hive_ddl = target.tokenizer_settings->hive_ddl_backslash_quotes && g.statement != nullptr &&
                        runs_as_hive_ddl(*g.statement);
  const std::string in_statement = hive_ddl ? "ALTER TABLE t " + std::string(text) : std::string();
  Result<std::vector<Token>> tokens =
      tokenize_sql(*target.tokenizer_settings, hive_ddl ? std::string_view(in_statement) : text);
  if (!tokens.ok() || !one_fragment(*tokens)) {
    return Error::generate("cannot write the text \"" + message_text(text) +
                           "\" of a node as SQL: it is no single SQL fragment");
  }
  return {};
}

Status write_call_name(Generator& g, std::string_view name) {
  if (name.empty() || name.find('\0') != std::string_view::npos) {
    return Error::generate("cannot write the text \"" + message_text(name) +
                           "\" of a node as a call name: it is no name");
  }
  if (call_name_reads_bare(g, name)) {
    write(g, name);
  } else {
    generate_name(g, name, true);
  }
  return {};
}

bool call_name_reads_bare(const Generator& g, std::string_view name, bool blanks) {
  return is_word_run(name, blanks ? " _$.@#:" : "_$.@#:") && !hash_ends_word(g, name);
}

Status write_sql_fragment(Generator& g, std::string_view text, bool keyword) {
  TW_CHECK(check_sql_fragment(g, text));
  if (keyword) {
    write_keyword(g, text);
  } else {
    write(g, text);
  }
  return {};
}

}  // namespace tarnwick
