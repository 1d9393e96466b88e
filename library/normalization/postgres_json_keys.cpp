#include "normalization/postgres_json_keys.h"

#include <cstddef>
#include <utility>

#include "expressions/nodes/json_functions.h"
#include "transforms/json_path_text.h"
#include "tree/build.h"

namespace tarnwick {

Expression extraction_at_postgres_keys(Expression node, std::vector<PostgresJsonKey> keys) {
  auto& j = *static_cast<ast::JsonExtractFunc*>(node.payload());
  // One step whose key PostgreSQL's operators read as it stands.
  if (keys.size() == 1 && !keys.front().key.starts_with('$')) {
    PostgresJsonKey& only = keys.front();
    j.path =
        only.position ? make_number_literal(std::move(only.key)) : make_string_literal(std::move(only.key));
    j.arrow_syntax = true;
    return node;
  }
  std::string array = "{";
  for (std::size_t k = 0; k < keys.size(); ++k) {
    if (k > 0) array.push_back(',');
    append_text_array_element(array, keys[k].key);
  }
  array.push_back('}');
  if (node.is(Kind::JsonExtractScalar)) {
    j.path = make_string_literal(std::move(array));
    j.arrow_syntax = false;
    j.hash_arrow_syntax = true;
    return node;
  }
  // doc #> '{a,b}' is the path extraction of one text array.
  ast::JsonPathFunc path;
  path.this_ = std::move(j.this_);
  path.paths.push_back(make_string_literal(std::move(array)));
  return Expression::make<Kind::JsonExtractPath>(std::move(path));
}

}  // namespace tarnwick
