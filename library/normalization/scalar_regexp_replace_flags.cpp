// PostgreSQL's and DuckDB's REGEXP_REPLACE(s, p, r[, flags]) replaces the
// first match of p unless the flags hold 'g' (every match); 'i' matches
// without regard to case and 'c' with it (the last of the two wins). The
// targets of these rules replace every match by default and read a fourth
// argument as a start position, so the flags become each target's own
// form:
//   - a position and an occurrence (occurrence 1: the first match, 0: every
//     one) and the letter 'i' among the match parameters;
//   - replaceRegexpOne or replaceRegexpAll, case by an inline "(?i)";
//   - the three-argument call for every match, case by an inline "(?i)" on
//     a literal pattern (or a parameter 'i' after the position where the
//     target takes one); the first match alone has no form there and is
//     reported.
// The replacement's references (\N, \&) are written in the target's. Any
// other flag, flags that are not a literal, and a replacement the target
// would read otherwise are reported.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "expressions/nodes/shared_records.h"
#include "normalization/features.h"
#include "normalization/helpers.h"
#include "normalization/normalize.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

struct ReplaceFlags {
  bool every = false;
  bool blind = false;
};

// The flags of a call of three or four arguments, or none where a flag is
// one the rules do not carry (the refusal then kept in `why`).
std::optional<ReplaceFlags> read_flags(const Expression& node, std::string& why) {
  const auto& a = node.get<Kind::Function>().args;
  ReplaceFlags flags;
  if (a.size() == 3) return flags;
  const std::string* text = a.size() == 4 ? plain_string_text(a[3]) : nullptr;
  if (text == nullptr) {
    why = "REGEXP_REPLACE with flags that are not a literal";
    return std::nullopt;
  }
  for (char ch : *text) {
    if (ch == 'g')
      flags.every = true;
    else if (ch == 'i')
      flags.blind = true;
    else if (ch == 'c')
      flags.blind = false;
    else {
      why = "REGEXP_REPLACE flags other than 'g', 'i' and 'c'";
      return std::nullopt;
    }
  }
  return flags;
}

// PostgreSQL's replacement names group N \N and the whole match \&, a
// backslash escaped by a backslash; in the target's references: $N, $0, a
// $ escaped, where the target names groups so, else \N and its own name of
// the whole match. None for another escape, or a whole match the target
// cannot name.
std::optional<std::string> target_replacement(std::string_view text, const NormalizationContext& c) {
  const bool dollars = target_row(c).regexp_replacement_dollar_groups;
  const std::string_view whole = target_row(c).regexp_whole_match_reference;
  std::string out;
  out.reserve(text.size() + 2);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char ch = text[i];
    if (ch == '$' && dollars) {
      out += "\\$";
      continue;
    }
    if (ch != '\\') {
      out += ch;
      continue;
    }
    if (i + 1 == text.size()) return std::nullopt;
    const char next = text[++i];
    if (next >= '0' && next <= '9') {
      out += dollars ? '$' : '\\';
      out += next;
    } else if (next == '&') {
      if (dollars)
        out += "$0";
      else if (!whole.empty())
        out += whole;
      else
        return std::nullopt;
    } else if (next == '\\') {
      out += "\\\\";
    } else {
      return std::nullopt;
    }
  }
  return out;
}

// The replacement in the target's references, or the refusal.
bool replacement_written(Expression& replacement, const NormalizationContext& c, std::string& why) {
  const std::string* text = plain_string_text(replacement);
  if (text == nullptr) {
    if (!target_row(c).regexp_replacement_dollar_groups) return true;
    why = "REGEXP_REPLACE with a replacement that is not a literal, whose $ the target reads as a group";
    return false;
  }
  if (text->find('\\') == std::string::npos &&
      (text->find('$') == std::string::npos || !target_row(c).regexp_replacement_dollar_groups))
    return true;
  std::optional<std::string> written = target_replacement(*text, c);
  if (!written) {
    why = "REGEXP_REPLACE with a replacement whose escape or whole-match reference the target has no form of";
    return false;
  }
  replacement = make_string_literal(std::move(*written));
  return true;
}

// What the target's form of the call asks of it.
struct FormNeeds {
  bool first_match = true;   // the form has a first match alone
  bool inline_case = false;  // the case is an inline (?i) on the pattern
};

constexpr const char* kBlindPatternNoLiteral =
    "REGEXP_REPLACE without regard to case of a pattern that is not a literal";

// The flags of the call, its replacement written in the target's references
// and its pattern made case-blind where the form asks it; or the refusal in
// `why`, the call untouched.
std::optional<ReplaceFlags> read_call(Expression& node, FormNeeds needs, const NormalizationContext& c,
                                      std::string& why) {
  std::optional<ReplaceFlags> flags = read_flags(node, why);
  if (!flags) return std::nullopt;
  auto& a = args_of(node);
  if (!flags->every && !needs.first_match) {
    why = "REGEXP_REPLACE of the first match only";
    return std::nullopt;
  }
  const bool inline_case = flags->blind && needs.inline_case;
  if (inline_case && plain_string_text(a[1]) == nullptr) {
    why = kBlindPatternNoLiteral;
    return std::nullopt;
  }
  if (!replacement_written(a[2], c, why)) return std::nullopt;
  if (inline_case) a[1] = make_string_literal("(?i)" + *plain_string_text(a[1]));
  return flags;
}

bool plain(const Expression& node) {
  const auto& f = node.get<Kind::Function>();
  return !f.quoted && f.qualified_name.empty();
}

}  // namespace

// REGEXP_REPLACE(s, p, r, 1, occurrence[, 'i']): occurrence 1 for the first
// match, 0 for every one; the flag 'g' alone is the three-argument call.
Result<Expression> regexp_replace_flags_as_occurrence(Expression node, const NormalizationContext& c) {
  if (!plain(node)) return node;
  std::string why;
  std::optional<ReplaceFlags> flags = read_call(node, {}, c, why);
  if (!flags) return refuse(std::move(node), c, std::move(why));
  auto& a = args_of(node);
  if (a.size() == 4) a.pop_back();
  if (flags->every && !flags->blind) return node;
  a.push_back(number(1));
  a.push_back(number(flags->every ? 0 : 1));
  if (flags->blind) a.push_back(make_string_literal("i"));
  return node;
}

// replaceRegexpOne(s, p, r) for the first match, replaceRegexpAll for every
// one.
Result<Expression> regexp_replace_flags_as_one_or_all(Expression node, const NormalizationContext& c) {
  if (!plain(node)) return node;
  std::string why;
  std::optional<ReplaceFlags> flags = read_call(node, {.inline_case = true}, c, why);
  if (!flags) return refuse(std::move(node), c, std::move(why));
  auto& a = args_of(node);
  if (a.size() == 4) a.pop_back();
  return call(flags->every ? "replaceRegexpAll" : "replaceRegexpOne", std::move(a));
}

// The three-argument call of every match, case by an inline "(?i)".
Result<Expression> regexp_replace_flags_every_match_only(Expression node, const NormalizationContext& c) {
  if (!plain(node)) return node;
  std::string why;
  std::optional<ReplaceFlags> flags = read_call(node, {.first_match = false, .inline_case = true}, c, why);
  if (!flags) return refuse(std::move(node), c, std::move(why));
  args_of(node).pop_back();
  return node;
}

// The three-argument call of every match, case by the parameter 'i' after
// a position 1.
Result<Expression> regexp_replace_flags_every_match_by_parameters(Expression node,
                                                                  const NormalizationContext& c) {
  if (!plain(node)) return node;
  std::string why;
  std::optional<ReplaceFlags> flags = read_call(node, {.first_match = false}, c, why);
  if (!flags) return refuse(std::move(node), c, std::move(why));
  auto& a = args_of(node);
  a.pop_back();
  if (flags->blind) {
    a.push_back(number(1));
    a.push_back(make_string_literal("i"));
  }
  return node;
}

}  // namespace tarnwick::scalar
