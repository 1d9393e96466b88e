// What the read-only checks of transpiling share: the unique message list,
// the summary error of a gathering check,
// call-name tests, and the frame of a check that gathers findings over the
// whole statement.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "dialect_type.h"
#include "error.h"
#include "expressions/expression.h"
#include "generator/core/generator.h"
#include "transforms/refusal.h"
#include "tree/visit.h"

namespace tarnwick {

namespace ast {
struct DataType;
}

// Appends `text` unless the list already holds the same bytes.
void push_unique_message(std::vector<std::string>& messages, const std::string& text);
// The error of a gathering check: the first n messages (n = 1 under
// immediate, else max(max_unsupported, 1)) joined by "; ", with
// "... and {} more" when more were found.
Error unsupported_summary(const std::vector<std::string>& messages, const TranspileOptions& options,
                          DialectType target);
// Whether a Function or AggregateFunction node is named `name` (whole name,
// ASCII case folded).
bool is_named(const Expression& node, std::string_view name);
// An unquoted Function whose name is one of `names` (ASCII case folded).
bool unquoted_call_in(const Expression& node, std::initializer_list<std::string_view> names);

// The frame of a gathering check: every node of the statement goes through
// `test(node, messages)`; under immediate the walk stops at the first
// finding; the findings become one summary error naming `target`.
template <class NodeTest>
Status gather_findings(const Expression& statement, DialectType target, const TranspileOptions& options,
                       NodeTest&& test) {
  const bool immediate = options.unsupported_level == ErrorLevel::Immediate;
  std::vector<std::string> messages;
  walk_tree(statement, [&](const Expression& node) {
    test(node, messages);
    return immediate && !messages.empty() ? WalkStep::Stop : WalkStep::Continue;
  });
  if (messages.empty()) return {};
  return unsupported_summary(messages, options, target);
}

// The first construct of the statement that `test` refuses (the error it
// gives), in walk order; nothing when there is none.
template <class NodeTest>
Status first_refusal(const Expression& statement, NodeTest&& test) {
  Status result;
  walk_tree(statement, [&](const Expression& node) {
    result = test(node);
    return result.ok() ? WalkStep::Continue : WalkStep::Stop;
  });
  return result;
}

}  // namespace tarnwick
