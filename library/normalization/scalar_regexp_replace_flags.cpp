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
// Any other flag, and flags that are not a literal, are reported.
#include <optional>
#include <string>
#include <utility>

#include "expressions/nodes/shared_records.h"
#include "normalization/helpers.h"
#include "normalization/normalize.h"
#include "normalization/scalar_rules.h"
#include "text.h"
#include "tree/build.h"

namespace tarnwick::scalar {

namespace {

struct ReplaceFlags {
  bool every = false;
  bool blind = false;
};

bool plain(const Expression& node) {
  const auto& f = node.get<Kind::Function>();
  return !f.quoted && f.qualified_name.empty();
}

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

// The pattern with an inline "(?i)", for a literal pattern only.
bool made_case_blind(Expression& pattern) {
  const std::string* text = plain_string_text(pattern);
  if (text == nullptr) return false;
  pattern = make_string_literal("(?i)" + *text);
  return true;
}

constexpr const char* kBlindPatternNoLiteral =
    "REGEXP_REPLACE without regard to case of a pattern that is not a literal";

}  // namespace

// REGEXP_REPLACE(s, p, r, 1, occurrence[, 'i']): occurrence 1 for the first
// match, 0 for every one; the flag 'g' alone is the three-argument call.
Result<Expression> regexp_replace_flags_as_occurrence(Expression node, const NormalizationContext& c) {
  if (!plain(node)) return node;
  std::string why;
  std::optional<ReplaceFlags> flags = read_flags(node, why);
  if (!flags) return decline(std::move(node), c, std::move(why));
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
  std::optional<ReplaceFlags> flags = read_flags(node, why);
  if (!flags) return decline(std::move(node), c, std::move(why));
  auto& a = args_of(node);
  if (flags->blind && !made_case_blind(a[1])) return decline(std::move(node), c, kBlindPatternNoLiteral);
  if (a.size() == 4) a.pop_back();
  return call(flags->every ? "replaceRegexpAll" : "replaceRegexpOne", std::move(a));
}

// The three-argument call of every match, case by an inline "(?i)".
Result<Expression> regexp_replace_flags_every_match_only(Expression node, const NormalizationContext& c) {
  if (!plain(node)) return node;
  std::string why;
  std::optional<ReplaceFlags> flags = read_flags(node, why);
  if (!flags) return decline(std::move(node), c, std::move(why));
  if (!flags->every) return decline(std::move(node), c, "REGEXP_REPLACE of the first match only");
  auto& a = args_of(node);
  if (flags->blind && !made_case_blind(a[1])) return decline(std::move(node), c, kBlindPatternNoLiteral);
  a.pop_back();
  return node;
}

// The three-argument call of every match, case by the parameter 'i' after
// a position 1.
Result<Expression> regexp_replace_flags_every_match_by_parameters(Expression node,
                                                                  const NormalizationContext& c) {
  if (!plain(node)) return node;
  std::string why;
  std::optional<ReplaceFlags> flags = read_flags(node, why);
  if (!flags) return decline(std::move(node), c, std::move(why));
  if (!flags->every) return decline(std::move(node), c, "REGEXP_REPLACE of the first match only");
  auto& a = args_of(node);
  a.pop_back();
  if (flags->blind) {
    a.push_back(number(1));
    a.push_back(make_string_literal("i"));
  }
  return node;
}

}  // namespace tarnwick::scalar
