/*
 * Turns one date-format spelling into another by plain text substitution, without parsing the
 * format. The string functions hand a fixed table to apply, which copies the input and runs
 * replace_all once per pair, so a later pair works on what the earlier ones produced. The
 * expression functions rewrite the text of a plain string literal and hand back other nodes as
 * they are; pattern_format_of_expression also descends into CONCAT. No state is kept between
 * calls.
 */
#include "normalization/formats.h"

#include <initializer_list>
#include <span>
#include <utility>
#include <vector>

#include "expressions/nodes/operators_clauses.h"
#include "normalization/helpers.h"
#include "text.h"
#include "transforms/format_tokens.h"
#include "tree/build.h"

namespace tarnwick {

namespace {

using Pair = std::pair<std::string_view, std::string_view>;

// Hits are searched in the unchanged text while the result grows in a separate buffer, so a
// replacement that contains the searched text is not matched again within the same step.
void replace_all(std::string& text, std::string_view from, std::string_view to) {
  // An empty search text is found at every position without moving pos forward, so the loop below
  // would not end.
  if (from.empty()) return;
  std::string out;
  std::size_t pos = 0;
  bool found = false;
  for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, pos)) {
    out.append(text, pos, hit - pos);
    out += to;
    pos = hit + from.size();
    found = true;
  }
  if (!found) return;
  out.append(text, pos, std::string::npos);
  text = std::move(out);
}

std::string apply(std::string_view text, std::initializer_list<Pair> pairs) {
  std::string out(text);
  for (const Pair& p : pairs) replace_all(out, p.first, p.second);
  return out;
}

}  // namespace

std::string apply_format_steps(std::string_view text, std::span<const FormatStep> steps) {
  std::string out(text);
  for (const FormatStep& p : steps) replace_all(out, p.first, p.second);
  return out;
}

std::string mysql_time_to_t_shorthand(std::string_view t) {
  return apply(t, {{"%H:%i:%S", "%T"}, {"%H:%i:%s", "%T"}});
}

std::string shorten_strftime_format(std::string_view t) {
  return apply(t, {{"%-d", "%e"}, {"%Y-%m-%d %H:%M:%S", "%F %T"}, {"%Y-%m-%d", "%F"}, {"%H:%M:%S", "%T"}});
}

std::string compact_strftime_format(std::string_view t) {
  return apply(t, {{"%H:%M:%S", "%T"}, {"%x", "%D"}});
}

bool is_iso_date_format(std::string_view t) { return t == "%F" || t == "%Y-%m-%d"; }

bool is_mysql_default_datetime_format(std::string_view t) {
  // The time part is folded to %T before comparing, so "%Y-%m-%d %H:%i:%s" and "%Y-%m-%d %T" both
  // count as the default.
  return mysql_time_to_t_shorthand(t) == "%Y-%m-%d %T";
}

Expression pattern_format_of_expression(const Expression& e) {
  if (const std::string* s = plain_string_text(e))
    return make_string_literal(convert_format(*s, FormatStyle::Strftime, FormatStyle::Java).text);
  if (const auto* f = e.get_if<Kind::Function>(); f && word_equal(f->name, "CONCAT")) {
    std::vector<Expression> args;
    args.reserve(f->args.size());
    // Arguments are translated one at a time, so in CONCAT('%Y', x) the literal changes and x
    // stays as it is.
    for (const Expression& a : f->args) args.push_back(pattern_format_of_expression(a));
    return make_named_function("CONCAT", std::move(args));
  }
  return e;
}

Expression expand_format_shorthands(Expression e) {
  if (const std::string* s = plain_string_text(e))
    return make_string_literal(apply(*s, {{"%F", "%Y-%m-%d"}, {"%T", "%H:%M:%S"}}));
  return e;
}

Expression expand_strftime_shorthands(const Expression& e) {
  if (const std::string* s = plain_string_text(e)) {
    return make_string_literal(apply(*s, {{"%T", "%H:%M:%S"},
                                          {"%F", "%Y-%m-%d"},
                                          {"%D", "%m/%d/%y"},
                                          {"%x", "%m/%d/%y"},
                                          {"%c", "%a %b %-d %H:%M:%S %Y"},
                                          {"%e", "%-d"},
                                          {"%E6S", "%S.%f"}}));
  }
  return e;
}

}  // namespace tarnwick

namespace tarnwick {

std::string strftime_to_snowflake_format(std::string_view t) {
  // Matching is case-sensitive, which keeps %m (month) apart from %M (minute): "%Y-%m-%d %H:%M:%S"
  // becomes "yyyy-mm-DD HH24:MI:SS".
  return apply(t, {{"%Y", "yyyy"},
                   {"%m", "mm"},
                   {"%d", "DD"},
                   {"%H", "HH24"},
                   {"%M", "MI"},
                   {"%S", "SS"},
                   {"%b", "mon"},
                   {"%B", "Month"},
                   {"%e", "FMDD"}});
}

}  // namespace tarnwick
