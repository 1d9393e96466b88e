// Presto's spelling of generic calls written in other dialects' vocabulary,
// and the conversion of element date formats (yyyy-mm-dd hh24:mi:ss) into
// Presto's percent codes. The Presto transform calls them.
#pragma once

#include <string>
#include <string_view>

#include "error.h"
#include "expressions/expression.h"
#include "expressions/nodes.h"

namespace tarnwick {

// The call as Presto writes it; a call no rule matches comes back
// unchanged. What Presto cannot express (REGEXP_SUBSTR from a position or
// occurrence other than 1, or with match parameters) is an `Unsupported`
// error.
Result<Expression> rewrite_presto_function(ast::Function call);

// yyyy, yy, hh24, hh, mi, mm, dd and ss (lower case only) as %Y, %y, %H,
// %H, %i, %m, %d and %s; every other character is copied.
std::string convert_presto_date_format(std::string_view format);

}  // namespace tarnwick
