/*
 * One group walks an expression tree with DfsIter, to gather folded column names or to stop at the
 * first matching table; the rest work on plain lists of qualifiers or key-value pairs. No state is
 * kept between calls.
 */
#include "resolver/lookup_steps.h"

#include "binding/name_case.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/shared_records.h"
#include "text.h"
#include "tree/iter.h"

namespace tarnwick {

void add_folded_column_names(std::unordered_set<std::string>& names, std::optional<DialectType> dialect,
                             const Expression& expression) {
  DfsIter walk(expression);
  while (const Expression* node = walk.next()) {
    if (const auto* column = node->get_if<Kind::Column>()) {
      // The qualifier is ignored, so t.a and u.a add one entry, and names already in the set stay.
      names.insert(normalize_name_case(column->name.name, dialect, false, true));
    }
  }
}

std::optional<std::string> first_unmatched_qualifier(const std::vector<std::string>& qualifiers,
                                                     const SourceMap& sources) {
  for (const auto& qualifier : qualifiers) {
    bool matched = false;
    for (const auto& [name, source] : sources) {
      if (word_equal(qualifier, name)) {
        matched = true;
        break;
      }
    }
    // With qualifiers T, x and sources t, u, T matches t and x is returned.
    if (!matched) return qualifier;
  }
  return std::nullopt;
}

const Expression* find_unqualified_table(const Expression& root, std::string_view name) {
  DfsIter walk(root);
  while (const Expression* node = walk.next()) {
    const auto* table = node->get_if<Kind::Table>();
    // The result points into the caller's tree, so it lives no longer than `root`.
    if (table && !table->schema && !table->catalog && word_equal(table->name.name, name)) return node;
  }
  return nullptr;
}

std::vector<Expression> interleave_named_values(
    std::vector<std::pair<std::optional<std::string>, Expression>> pairs) {
  std::vector<Expression> out;
  out.reserve(pairs.size() * 2);
  for (auto& [key, value] : pairs) {
    if (key) {
      out.push_back(Expression::make<Kind::Literal>(ast::Literal(ast::Literal::String{std::move(*key)})));
    } else {
      // The NULL keeps the list in steps of two: (a, 1), (none, 2) becomes 'a', 1, NULL, 2.
      out.push_back(Expression::unit(Kind::Null));
    }
    out.push_back(std::move(value));
  }
  return out;
}

}  // namespace tarnwick
