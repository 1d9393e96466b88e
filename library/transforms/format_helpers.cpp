/*
 * Holds small independent helpers, plus one pair that works together: alias_bare_names and
 * alias_bare_names_in_query call each other to carry the aliasing down through nested select lists
 * and FROM items. Both take their tree by value, change it in place and hand it back.
 */
#include "transforms/format_helpers.h"

#include <cstdint>

#include "expressions/nodes/common/column_def.h"
#include "expressions/nodes/leaves.h"
#include "expressions/nodes/queries.h"
#include "expressions/nodes/shared_records.h"
#include "expressions/nodes/statements.h"
#include "stack.h"
#include "text.h"
#include "tree/node_queries.h"

namespace tarnwick {

// With width 8, "101000001" splits into "10100000" and "1" and gives "a001". Any character other
// than '1' counts as 0.
std::string bits_to_hex(std::string_view bits, std::size_t width) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  // A zero width would never advance the loop below.
  if (width == 0) return out;
  for (std::size_t start = 0; start < bits.size(); start += width) {
    std::uint8_t value = 0;
    // The value is one byte, so a group longer than eight digits keeps its last eight.
    for (char c : bits.substr(start, width))
      value = static_cast<std::uint8_t>(value * 2 + (c == '1' ? 1 : 0));
    out += kHex[value >> 4];
    out += kHex[value & 0xF];
  }
  return out;
}

bool has_indexed_by_hint(const std::vector<Expression>& hints) { return holds_sqlite_index_hint(hints); }

// Only the column's name is folded; `name` has to arrive in lower case to match.
bool column_def_named(const std::vector<ast::ColumnDef>& columns, std::string_view name) {
  for (const auto& column : columns) {
    if (ascii_lower(column.name.name) == name) return true;
  }
  return false;
}

std::vector<Expression> alias_bare_names(std::vector<Expression> items) {
  for (Expression& item : items) {
    const ast::Identifier* name = nullptr;
    if (const auto* column = item.get_if<Kind::Column>()) name = &column->name;
    if (const auto* identifier = item.get_if<Kind::Identifier>()) name = identifier;
    if (name) {
      ast::KindRecord<Kind::Alias>::type alias;
      // `name` points into `item`, so it is copied before the item is moved away.
      alias.alias = *name;
      alias.this_ = std::move(item);
      item = Expression::make<Kind::Alias>(std::move(alias));
    } else if (item.is(Kind::Subquery)) {
      item = alias_bare_names_in_query(std::move(item));
    }
  }
  return items;
}

Expression alias_bare_names_in_query(Expression query) {
  // Nested subqueries and parentheses recurse; a deep nesting goes on on a
  // fresh stack segment.
  return stack::grow_stack([&]() -> Expression {
    if (auto* sub = query.get_if<Kind::Subquery>()) {
      sub->this_ = alias_bare_names_in_query(std::move(sub->this_));
    } else if (auto* paren = query.get_if<Kind::Paren>()) {
      paren->this_ = alias_bare_names_in_query(std::move(paren->this_));
    } else if (auto* select = query.get_if<Kind::Select>()) {
      select->expressions = alias_bare_names(std::move(select->expressions));
      // A SELECT without FROM has nothing further to descend into.
      if (select->from) {
        for (Expression& e : select->from->expressions) e = alias_bare_names_in_query(std::move(e));
      }
    }
    // `query` is captured by reference, so without the move the return would copy the tree.
    return std::move(query);
  });
}

}  // namespace tarnwick
