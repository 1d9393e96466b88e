/*
 * Reads, writes and clears the inferred type that some kinds of node carry in a slot of their
 * record. Reading and setting first step through parentheses and annotations, so (a) and a share
 * one stored type.
 */
#include "optimizer/inferred_types.h"

#include <optional>
#include <utility>

#include "expressions/nodes.h"
#include "expressions/with_record.h"

namespace tarnwick {
namespace {

// The slot of a record, when its kind declares one.
template <class R>
const ast::DataType* read_slot(const R& record) {
  // Checked at compile time for each record type; a kind without a slot reads as null, just like
  // an empty slot.
  if constexpr (requires { record.inferred_type; }) {
    return record.inferred_type ? &*record.inferred_type : nullptr;
  } else {
    return nullptr;
  }
}

template <class R>
void write_slot(R& record, std::optional<ast::DataType>&& type) {
  // For a kind without a slot the type is silently dropped.
  if constexpr (requires { record.inferred_type; }) {
    if (type) {
      record.inferred_type = std::move(*type);
    } else {
      record.inferred_type = std::nullopt;
    }
  }
}

const ast::DataType* read_node_slot(const Expression& node) {
  return with_record(node, [](const auto& record) { return read_slot(record); });
}

void write_node_slot(Expression& node, std::optional<ast::DataType>&& type) {
  with_record(node, [&type](auto& record) { write_slot(record, std::move(type)); });
}

// For ((a)) this returns the node a itself, a reference into the same tree.
const Expression& unwrapped(const Expression& node) {
  const Expression* e = &node;
  while (true) {
    if (const auto* paren = e->get_if<Kind::Paren>()) {
      e = &paren->this_;
    } else if (const auto* annotated = e->get_if<Kind::Annotated>()) {
      e = &annotated->this_;
    } else {
      return *e;
    }
  }
}

}  // namespace

const ast::DataType* stored_inferred_type(const Expression& node) { return read_node_slot(unwrapped(node)); }

void set_inferred_type(Expression& node, ast::DataType type) {
  // The const_cast is valid because the node came in as non-const and unwrapped only adds const.
  write_node_slot(const_cast<Expression&>(unwrapped(node)), std::move(type));
}

void clear_inferred_type(Expression& node) { write_node_slot(node, std::nullopt); }

}  // namespace tarnwick
