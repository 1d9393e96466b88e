/*
 * Translates a glob pattern in one left-to-right pass that builds the regular expression in a
 * single string. glob_as_regexp_like takes the text out of a string literal, has glob_regex
 * translate it and moves the left operand into a new RegexpLike node, while bracket_class handles
 * a class on behalf of that pass. A pattern that cannot be translated travels up as an empty
 * optional and becomes a refusal at the node level.
 */
#include "transforms/glob_regex.h"

#include <utility>
#include <variant>

#include "expressions/nodes/leaves.h"
#include "expressions/nodes/operators_clauses.h"
#include "expressions/nodes/regex_functions.h"
#include "expressions/nodes/shared_records.h"
#include "transforms/refusal.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

// '*', '?' and '[' are not in the list because glob_regex handles them before it asks here; a ']'
// that gets this far closes no class and is matched as itself.
bool is_regex_operator(char c) {
  constexpr std::string_view kOperators = "\\.^$|()+{}]";
  return kOperators.find(c) != std::string_view::npos;
}

// The bracket class that starts at pattern[i] ('['), written into `out`;
// the index of its closing ']', or none when the class is left open.
std::optional<std::size_t> bracket_class(std::string_view pattern, std::size_t i, std::string& out) {
  std::size_t j = i + 1;
  out += '[';
  if (j < pattern.size() && pattern[j] == '^') {
    out += '^';
    ++j;
  }
  // A ']' first in the class is one of its characters.
  if (j < pattern.size() && pattern[j] == ']') {
    out += "\\]";
    ++j;
  }
  for (; j < pattern.size(); ++j) {
    const char c = pattern[j];
    if (c == ']') {
      out += ']';
      return j;
    }
    // A glob class takes both characters literally, while a regular expression may read an escape
    // or a nested class there.
    if (c == '\\' || c == '[') out += '\\';
    out += c;
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> glob_regex(std::string_view pattern, GlobRegexAnchors anchors) {
  std::string out = anchors == GlobRegexAnchors::DotAllToEnd ? "(?s)^" : "^";
  out.reserve(pattern.size() + 8);
  for (std::size_t i = 0; i < pattern.size(); ++i) {
    const char c = pattern[i];
    if (c == '*') {
      out += ".*";
    } else if (c == '?') {
      out += '.';
    } else if (c == '[') {
      std::optional<std::size_t> end = bracket_class(pattern, i, out);
      if (!end) return std::nullopt;
      // The loop's ++i then steps past the closing ']'. With Plain, a.b*[^]x] becomes
      // ^a\.b.*[^\]x]$.
      i = *end;
    } else {
      if (is_regex_operator(c)) out += '\\';
      out += c;
    }
  }
  out += anchors == GlobRegexAnchors::DotAllToEnd ? "\\z" : "$";
  return out;
}

Result<Expression> glob_as_regexp_like(Expression node, GlobRegexAnchors anchors, std::string_view write) {
  ast::BinaryOp& glob = node.get<Kind::Glob>();
  std::optional<std::string> regex;
  if (const auto* lit = glob.right.get_if<Kind::Literal>()) {
    if (const auto* text = std::get_if<ast::Literal::String>(&lit->value))
      regex = glob_regex(text->_0, anchors);
  }
  if (!regex) {
    return refuse("GLOB of a pattern that is not a literal or leaves a bracket class open",
                  std::string(write));
  }
  ast::RegexpFunc match;
  match.this_ = std::move(glob.left);
  match.pattern = make_string_literal(std::move(*regex));
  return Expression::make<Kind::RegexpLike>(std::move(match));
}

}  // namespace tarnwick
