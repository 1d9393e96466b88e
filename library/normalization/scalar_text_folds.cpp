// Text and JSON built-ins of PostgreSQL, DuckDB and SQLite that the other
// engines lack, written as the value they give.
//
// UNISTR(literal), PostgreSQL's: the text its escapes denote, folded while
// transpiling into a literal that the target's quoting writes. The escapes
// are \XXXX, \+XXXXXX, \uXXXX and \UXXXXXXXX (hexadecimal code points, a
// high and a low surrogate making one) and \\ for a backslash; any other
// backslash, a lone surrogate, NUL or a point past U+10FFFF stops the call
// on PostgreSQL, and is reported. Of a text known at run time only, the
// call stays reported.
//
// BPCHAR(x), PostgreSQL's cast to a blank-padded text of any length: the
// text of x, a cast to the target's unbounded text.
//
// REGEXP_ESCAPE(s), DuckDB's: each ASCII character other than a letter, a
// digit or '_' after a backslash (control characters and DEL too; the
// characters past ASCII as they are), by
//
//   REGEXP_REPLACE(s, '([\x01-\x2f\x3a-\x40\x5b-\x5e\x60\x7b-\x7f])', '\\\1', 'g')
//
// for PostgreSQL and MySQL. SQLite has no regular expressions: reported.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/regex_functions.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using DT = ast::DataType;

std::optional<char32_t> hex_digits(std::string_view text, std::size_t at, std::size_t count) {
  if (at + count > text.size()) return std::nullopt;
  char32_t v = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    const char ch = text[i];
    int d = -1;
    if (ch >= '0' && ch <= '9') d = ch - '0';
    if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
    if (d < 0) return std::nullopt;
    v = v * 16 + static_cast<char32_t>(d);
  }
  return v;
}

bool high_surrogate(char32_t v) { return v >= 0xD800 && v <= 0xDBFF; }
bool low_surrogate(char32_t v) { return v >= 0xDC00 && v <= 0xDFFF; }

// One escape at text[i] (a backslash): its code point and its length.
struct Escape {
  char32_t point;
  std::size_t length;
};
std::optional<Escape> escape_at(std::string_view text, std::size_t i) {
  if (i + 1 >= text.size()) return std::nullopt;
  std::size_t digits = 4;
  std::size_t skip = 1;
  switch (text[i + 1]) {
    case '+':
      digits = 6;
      skip = 2;
      break;
    case 'u':
      skip = 2;
      break;
    case 'U':
      digits = 8;
      skip = 2;
      break;
    default:
      break;
  }
  const std::optional<char32_t> v = hex_digits(text, i + skip, digits);
  if (!v) return std::nullopt;
  return Escape{*v, skip + digits};
}

// The text UNISTR gives of `text`; nullopt where PostgreSQL stops the call.
std::optional<std::string> unistr_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] != '\\') {
      out.push_back(text[i++]);
      continue;
    }
    if (i + 1 < text.size() && text[i + 1] == '\\') {
      out.push_back('\\');
      i += 2;
      continue;
    }
    std::optional<Escape> e = escape_at(text, i);
    if (!e) return std::nullopt;
    i += e->length;
    char32_t point = e->point;
    if (high_surrogate(point)) {
      if (i >= text.size() || text[i] != '\\') return std::nullopt;
      const std::optional<Escape> low = escape_at(text, i);
      if (!low || !low_surrogate(low->point)) return std::nullopt;
      i += low->length;
      point = 0x10000 + ((point - 0xD800) << 10) + (low->point - 0xDC00);
    } else if (low_surrogate(point)) {
      return std::nullopt;
    }
    if (point == 0 || point > 0x10FFFF) return std::nullopt;
    append_utf8(out, point);
  }
  return out;
}

}  // namespace

Result<Expression> unistr_of_literal(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  const std::string* written = plain_string_text(args_of(node)[0]);
  if (!written) return node;
  std::optional<std::string> folded = unistr_text(*written);
  if (!folded) return refuse(std::move(node), c, "UNISTR of a text with an escape PostgreSQL refuses");
  return make_string_literal(std::move(*folded));
}

Result<Expression> bpchar_as_text_cast(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  return make_cast(std::move(args_of(node)[0]), DT{DT::Text{}});
}

Result<Expression> regexp_escape_by_replace(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  ast::RegexpReplaceFunc escaped;
  escaped.this_ = std::move(args_of(node)[0]);
  escaped.pattern = make_string_literal("([\\x01-\\x2f\\x3a-\\x40\\x5b-\\x5e\\x60\\x7b-\\x7f])");
  escaped.replacement = make_string_literal("\\\\\\1");
  // Every match: by the 'g' flag where the target's call takes one, as
  // MySQL's does without.
  if (target_row(c).regexp_replace_all_by_flag) escaped.flags = make_string_literal("g");
  return Expression::make<K::RegexpReplace>(std::move(escaped));
}

// JSON(literal) of SQLite and DuckDB: the document without the blanks
// between its tokens, keys in their order and repeated keys kept, folded
// while transpiling; PostgreSQL's json (which keeps its text as given) by
// CAST(... AS JSON), MySQL's by JSON_COMPACT, whose text is the same and
// whose value stays a JSON document. SQLite keeps each string's and
// number's text as written; DuckDB writes its own, so a DuckDB document is
// folded only where that is its text as written (the route's test):
// integers of up to 18 digits (not -0), and strings whose escapes are \"
// \\ \n \t \r; other DuckDB documents keep the report. A text that is no
// document of strict JSON (RFC 8259) is reported, and so is one nested past
// 256 levels.
namespace {

class JsonMinifier {
 public:
  JsonMinifier(std::string_view text, bool as_duckdb_writes) : in_(text), canonical_(as_duckdb_writes) {}

  std::optional<std::string> run() {
    blanks();
    if (!value(0)) return std::nullopt;
    blanks();
    if (at_ != in_.size()) return std::nullopt;
    return std::move(out_);
  }

 private:
  static constexpr int kMaxDepth = 256;

  void blanks() {
    while (at_ < in_.size() && (in_[at_] == ' ' || in_[at_] == '\t' || in_[at_] == '\n' || in_[at_] == '\r'))
      ++at_;
  }
  bool take(char ch) {
    if (at_ >= in_.size() || in_[at_] != ch) return false;
    out_.push_back(ch);
    ++at_;
    return true;
  }
  bool word(std::string_view w) {
    if (in_.substr(at_, w.size()) != w) return false;
    out_.append(w);
    at_ += w.size();
    return true;
  }
  static bool digit(char ch) { return ch >= '0' && ch <= '9'; }
  static bool hex(char ch) { return digit(ch) || (ch >= 'a' && ch <= 'f') || (ch >= 'A' && ch <= 'F'); }

  bool string() {
    if (!take('"')) return false;
    while (at_ < in_.size()) {
      const char ch = in_[at_];
      if (ch == '"') return take('"');
      if (static_cast<unsigned char>(ch) < 0x20) return false;
      if (ch != '\\') {
        out_.push_back(ch);
        ++at_;
        continue;
      }
      if (at_ + 1 >= in_.size()) return false;
      const char e = in_[at_ + 1];
      const bool kept = e == '"' || e == '\\' || e == 'n' || e == 't' || e == 'r';
      const bool other = e == '/' || e == 'b' || e == 'f' || e == 'u';
      if (!kept && !(other && !canonical_)) return false;
      if (e == 'u') {
        for (std::size_t i = at_ + 2; i < at_ + 6; ++i)
          if (i >= in_.size() || !hex(in_[i])) return false;
        out_.append(in_.substr(at_, 6));
        at_ += 6;
        continue;
      }
      out_.append(in_.substr(at_, 2));
      at_ += 2;
    }
    return false;
  }

  bool number() {
    const std::size_t start = at_;
    if (at_ < in_.size() && in_[at_] == '-') ++at_;
    const std::size_t digits = at_;
    if (at_ >= in_.size() || !digit(in_[at_])) return false;
    if (in_[at_] == '0') {
      ++at_;
    } else {
      while (at_ < in_.size() && digit(in_[at_])) ++at_;
    }
    const std::size_t whole = at_ - digits;
    bool integer = true;
    if (at_ < in_.size() && in_[at_] == '.') {
      integer = false;
      ++at_;
      if (at_ >= in_.size() || !digit(in_[at_])) return false;
      while (at_ < in_.size() && digit(in_[at_])) ++at_;
    }
    if (at_ < in_.size() && (in_[at_] == 'e' || in_[at_] == 'E')) {
      integer = false;
      ++at_;
      if (at_ < in_.size() && (in_[at_] == '+' || in_[at_] == '-')) ++at_;
      if (at_ >= in_.size() || !digit(in_[at_])) return false;
      while (at_ < in_.size() && digit(in_[at_])) ++at_;
    }
    const std::string_view text = in_.substr(start, at_ - start);
    if (canonical_ && (!integer || whole > 18 || text == "-0")) return false;
    out_.append(text);
    return true;
  }

  // Members or elements up to `close`, after its opening character.
  bool sequence(char close, bool members, int depth) {
    blanks();
    if (take(close)) return true;
    for (;;) {
      if (members) {
        if (!string()) return false;
        blanks();
        if (!take(':')) return false;
        blanks();
      }
      if (!value(depth + 1)) return false;
      blanks();
      if (take(close)) return true;
      if (!take(',')) return false;
      blanks();
    }
  }

  bool value(int depth) {
    if (depth > kMaxDepth || at_ >= in_.size()) return false;
    switch (in_[at_]) {
      case '{':
        return take('{') && sequence('}', true, depth);
      case '[':
        return take('[') && sequence(']', false, depth);
      case '"':
        return string();
      case 't':
        return word("true");
      case 'f':
        return word("false");
      case 'n':
        return word("null");
      default:
        return number();
    }
  }

  std::string_view in_;
  bool canonical_;
  std::size_t at_ = 0;
  std::string out_;
};

Result<Expression> json_of_literal(Expression node, const NormalizationContext& c, bool compact) {
  if (arity(node) != 1) return node;
  const std::string* written = plain_string_text(args_of(node)[0]);
  if (!written) return node;
  std::optional<std::string> folded = JsonMinifier(*written, false).run();
  if (!folded) return refuse(std::move(node), c, "JSON of a text that is no document of strict JSON");
  Expression text = make_string_literal(std::move(*folded));
  if (compact) return call("JSON_COMPACT", exprs(std::move(text)));
  return make_cast(std::move(text), DT{DT::Json{}});
}

}  // namespace

// DuckDB's TO_JSON of a text for MySQL as JSON_QUOTE: the same escapes
// (\" \\ \b \f \n \r \t, \u00XX with upper-case digits for the other control
// characters; '/' and the characters past ASCII as they are), NULL of NULL.
// A value that may be no text (a column) keeps the report: its JSON is a
// number's or a date's.
Result<Expression> to_json_of_text_as_quote(Expression node, const NormalizationContext&) {
  if (arity(node) != 1) return node;
  return renamed(std::move(node), "JSON_QUOTE");
}

bool json_literal_as_duckdb_writes(const ast::Function& f) {
  const std::string* written = f.args.size() == 1 ? plain_string_text(f.args[0]) : nullptr;
  return written && JsonMinifier(*written, true).run().has_value();
}

// SQLite's json() drops the blanks as DuckDB's does, and keeps the rest of
// the text, where DuckDB writes numbers and escapes its own way (1.50 as
// 1.5, \/ as /): a literal whose text DuckDB keeps is written as it is; a
// column's or an expression's text is known only at run time.
Result<Expression> duckdb_json_for_sqlite(Expression node, const NormalizationContext& c) {
  if (arity(node) != 1) return node;
  if (json_literal_as_duckdb_writes(node.get<K::Function>())) return node;
  return refuse(std::move(node), c,
                "JSON of a document whose numbers or escapes DuckDB writes in its own form");
}

Result<Expression> json_literal_by_cast(Expression node, const NormalizationContext& c) {
  return json_of_literal(std::move(node), c, false);
}

Result<Expression> json_literal_by_compact(Expression node, const NormalizationContext& c) {
  return json_of_literal(std::move(node), c, true);
}

}  // namespace tarnwick::scalar
