/*
 * Reads the text in one pass with a shared index that both lambdas use, so each step starts where
 * the last one stopped.
 */
#include "transforms/shared/number_text.h"

namespace tarnwick {

bool reads_as_number(std::string_view text, bool& whole) {
  std::size_t i = 0;
  const auto blank = [&text](std::size_t k) {
    return k < text.size() && (text[k] == ' ' || text[k] == '\t');
  };
  const auto digits = [&text, &i] {
    const std::size_t from = i;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9') ++i;
    return i > from;
  };
  while (blank(i)) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  bool any = digits();
  // Only meaningful when the result is true: "12x" sets it and still returns false at the end
  // check.
  whole = any;
  if (i < text.size() && text[i] == '.') {
    ++i;
    whole = false;
    any = digits() || any;
  }
  if (!any) return false;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    whole = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digits()) return false;
  }
  while (blank(i)) ++i;
  return i == text.size();
}

}  // namespace tarnwick
