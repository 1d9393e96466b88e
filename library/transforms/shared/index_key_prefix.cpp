/*
 * Scans the key parts of a CREATE INDEX in order and turns the first prefix length into a refusal
 * for the given dialect.
 */
#include "transforms/shared/index_key_prefix.h"

#include <string>

#include "expressions/nodes/ddl_utility.h"
#include "expressions/nodes/leaves.h"
#include "message_text.h"
#include "transforms/refusal.h"

namespace tarnwick {

namespace {

// An expression that is neither an identifier nor a column gives an empty name, and the message
// then shows the length alone.
std::string column_name(const Expression& e) {
  if (const auto* id = e.get_if<Kind::Identifier>()) return id->name;
  if (const auto* column = e.get_if<Kind::Column>()) return column->name.name;
  return {};
}

}  // namespace

// `node` must be a CREATE INDEX, as its kind is not tested here.
std::optional<Error> index_key_prefix(const Expression& node, std::string_view dialect) {
  for (const ast::IndexKeyPart& part : node.get<Kind::CreateIndex>().key_parts) {
    if (!part.prefix_length) continue;
    std::string feature = "the index key prefix ";
    append_message_text(feature, column_name(part.expression));
    feature += '(';
    append_message_text(feature, *part.prefix_length);
    feature += ')';
    return refuse(std::move(feature), std::string(dialect));
  }
  return std::nullopt;
}

}  // namespace tarnwick
