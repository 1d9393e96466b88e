/*
 * Gathers refusal messages in first-seen order, folds them into one error, and matches call names.
 * In a list built through push_unique_message a repeated finding neither takes a shown place nor
 * raises the "more" number of unsupported_summary.
 */
#include "passes/check_support.h"

#include <algorithm>
#include <variant>

#include "expressions/nodes/data_type.h"
#include "expressions/nodes/operators_clauses.h"
#include "text.h"

namespace tarnwick {

void push_unique_message(std::vector<std::string>& messages, const std::string& text) {
  if (std::find(messages.begin(), messages.end(), text) == messages.end()) messages.push_back(text);
}

Error unsupported_summary(const std::vector<std::string>& messages, const TranspileOptions& options,
                          DialectType target) {
  // A max_unsupported of 0 counts as 1, so a non-empty list shows at least one message.
  const std::size_t n = options.unsupported_level == ErrorLevel::Immediate
                            ? 1
                            : static_cast<std::size_t>(std::max<std::uint64_t>(options.max_unsupported, 1));
  std::string feature;
  const std::size_t shown = std::min(n, messages.size());
  for (std::size_t i = 0; i < shown; ++i) {
    if (i) feature += "; ";
    feature += messages[i];
  }
  // With n = 3 and messages a to e the text is "a; b; c; ... and 2 more"; with exactly three
  // nothing is added. The test also keeps the unsigned subtraction from wrapping.
  if (messages.size() > n) {
    feature += "; ... and ";
    feature += std::to_string(messages.size() - n);
    feature += " more";
  }
  return refuse(std::move(feature), target);
}

bool is_named(const Expression& node, std::string_view name) {
  if (const auto* f = node.get_if<Kind::Function>()) return word_equal(f->name, name);
  if (const auto* f = node.get_if<Kind::AggregateFunction>()) return word_equal(f->name, name);
  return false;
}

bool unquoted_call_in(const Expression& node, std::initializer_list<std::string_view> names) {
  // Unlike is_named, an AggregateFunction node does not match here.
  const auto* f = node.get_if<Kind::Function>();
  if (!f || f->quoted) return false;
  for (std::string_view n : names) {
    if (word_equal(f->name, n)) return true;
  }
  return false;
}

}  // namespace tarnwick
