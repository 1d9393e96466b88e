// TRIM with a text to strip, between a dialect that strips whole repeats of
// that text (MySQL: TRIM(LEADING 'ab' FROM 'abbax') is 'bax') and one that
// strips any of its characters ('x'). One character, or none, reads the same
// in both. Literal operands are trimmed here as the source would; another
// operand is written as a REGEXP_REPLACE of the anchored repeats where the
// target has one, and reported otherwise.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "expressions/nodes/text_functions.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/scalar_rules.h"
#include "transforms/refusal.h"

namespace tarnwick::scalar {

namespace {

using K = Kind;
using P = ast::TrimPosition;

// The UTF-8 characters of a text, each as its bytes; a stray byte is a
// character of its own.
std::vector<std::string_view> characters_of(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    const auto lead = static_cast<unsigned char>(s[i]);
    std::size_t n = lead < 0x80           ? 1
                    : (lead >> 5) == 0x6  ? 2
                    : (lead >> 4) == 0xE  ? 3
                    : (lead >> 3) == 0x1E ? 4
                                          : 1;
    if (i + n > s.size()) n = 1;
    out.push_back(s.substr(i, n));
    i += n;
  }
  return out;
}

bool strips_leading(P p) { return p == P::Both || p == P::Leading; }
bool strips_trailing(P p) { return p == P::Both || p == P::Trailing; }

// The text with the whole repeats of `what` stripped at the sides `p` names.
std::string strip_repeats(std::string_view text, std::string_view what, P p) {
  if (what.empty()) return std::string(text);
  if (strips_leading(p)) {
    while (text.substr(0, what.size()) == what) text.remove_prefix(what.size());
  }
  if (strips_trailing(p)) {
    while (text.size() >= what.size() && text.substr(text.size() - what.size()) == what)
      text.remove_suffix(what.size());
  }
  return std::string(text);
}

// The text with any of the characters of `set` stripped at the sides `p` names.
std::string strip_characters(std::string_view text, std::string_view set, P p) {
  const std::vector<std::string_view> chars = characters_of(text);
  const std::vector<std::string_view> strip = characters_of(set);
  auto stripped = [&](std::string_view ch) {
    for (std::string_view s : strip) {
      if (s == ch) return true;
    }
    return false;
  };
  std::size_t first = 0;
  std::size_t last = chars.size();
  if (strips_leading(p)) {
    while (first < last && stripped(chars[first])) ++first;
  }
  if (strips_trailing(p)) {
    while (last > first && stripped(chars[last - 1])) --last;
  }
  std::string out;
  for (std::size_t i = first; i < last; ++i) out.append(chars[i]);
  return out;
}

// Each character that is no ASCII letter or digit behind a backslash: the
// text matches itself, in a pattern and inside a bracket expression.
std::string pattern_escaped(std::string_view text) {
  std::string out;
  for (const char ch : text) {
    const auto u = static_cast<unsigned char>(ch);
    const bool plain =
        (u >= '0' && u <= '9') || (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || u >= 0x80;
    if (!plain) out.push_back('\\');
    out.push_back(ch);
  }
  return out;
}

// The pattern of what the source strips at one side: repeats of the text, or
// a run of its characters.
std::string side_pattern(std::string_view what, bool whole_string, bool leading, AnchoredReplace form) {
  const bool flagged = form == AnchoredReplace::CaseSensitiveFlag;
  std::string out = flagged ? "(?-i)" : "";
  if (leading) out.push_back('^');
  out.append(whole_string ? "(?:" : "[").append(pattern_escaped(what)).append(whole_string ? ")+" : "]+");
  if (!leading) out.append(flagged ? "\\z" : "$");
  return out;
}

}  // namespace

bool trim_meaning_differs(Expression& node, const NormalizationContext& c) {
  if (source_row(c).trim_strips_whole_string == target_row(c).trim_strips_whole_string) return false;
  const auto& t = node.get<K::Trim>();
  if (!t.characters) return false;
  const std::string* what = plain_string_text(*t.characters);
  return what == nullptr || characters_of(*what).size() > 1;
}

Result<Expression> trim_node(Expression node, const NormalizationContext& c) {
  if (!node.is(K::Trim) || !trim_meaning_differs(node, c)) return node;
  auto& t = node.get<K::Trim>();
  const bool whole_string = source_row(c).trim_strips_whole_string;
  const std::string* what = plain_string_text(*t.characters);
  if (what == nullptr) {
    return refuse(std::move(node), c,
                  whole_string ? "TRIM of a text that is no literal, which the source strips as a "
                                 "whole string and the target as characters"
                               : "TRIM of a text that is no literal, which the source strips as "
                                 "characters and the target as a whole string");
  }
  if (const std::string* text = plain_string_text(t.this_)) {
    return make_string_literal(whole_string ? strip_repeats(*text, *what, t.position)
                                            : strip_characters(*text, *what, t.position));
  }
  const AnchoredReplace form = target_row(c).anchored_replace;
  if (form == AnchoredReplace::None) {
    return refuse(std::move(node), c,
                  whole_string ? "TRIM of a text of several characters, which the source strips "
                                 "as a whole string"
                               : "TRIM of several characters, which the source strips one by one");
  }
  Expression out = std::move(t.this_);
  for (const bool leading : {true, false}) {
    if (leading ? !strips_leading(t.position) : !strips_trailing(t.position)) continue;
    out = call("REGEXP_REPLACE",
               exprs(std::move(out), make_string_literal(side_pattern(*what, whole_string, leading, form)),
                     make_empty_string_literal()));
  }
  return out;
}

}  // namespace tarnwick::scalar
