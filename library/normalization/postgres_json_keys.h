// An extraction (-> or ->>) rewritten onto PostgreSQL's operators at a list
// of keys, for the rules and passes that read another dialect's JSON path texts.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

struct PostgresJsonKey {
  std::string key;
  bool position = false;
};

// `node`, a JsonExtract or JsonExtractScalar, at `keys`: one key (that no $
// opens) or position as the operand of -> or ->> (doc ->> 'c', doc ->> 0),
// more as the text array of #> (a JsonExtractPath) or #>> ('{a,b}'); none is
// the empty text array, the whole document.
Expression extraction_at_postgres_keys(Expression node, std::vector<PostgresJsonKey> keys);

// The members and positions of a JSONPath as MySQL's and DuckDB's arrows
// read it ($.a."b c"[0], spaces between the steps), or none when the text
// does not start at $ or holds a step PostgreSQL's operators cannot follow
// (a wildcard, `last`, a range).
std::optional<std::vector<PostgresJsonKey>> json_path_as_postgres_keys(std::string_view path);

}  // namespace tarnwick
