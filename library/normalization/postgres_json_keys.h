// An extraction (-> or ->>) rewritten onto PostgreSQL's operators at a list
// of keys, for the rules and passes that read another dialect's JSON path texts.
#pragma once

#include <string>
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

}  // namespace tarnwick
