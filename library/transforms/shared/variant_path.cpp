/*
 * Decides by the first character alone and copies the rest unparsed, so a.b becomes $.a.b, [0]
 * becomes $[0] and a text already starting with $ keeps its content.
 */
#include "transforms/shared/variant_path.h"

#include <string>
#include <utility>

#include "expressions/nodes/queries.h"
#include "tree/build.h"

namespace tarnwick {

Expression variant_path_as_json_path(Expression path) {
  const auto* lit = path.get_if<Kind::Literal>();
  const auto* text = lit ? lit->get_if<ast::Literal::String>() : nullptr;
  if (!text) return path;
  const std::string& p = text->_0;
  if (p.starts_with('$')) return make_string_literal(p);
  if (p.starts_with('[')) return make_string_literal("$" + p);
  return make_string_literal("$." + p);
}

}  // namespace tarnwick
