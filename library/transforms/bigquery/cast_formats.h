// Date and time formats in BigQuery's percent codes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "expressions/expression.h"

namespace tarnwick {

// The element tokens of a CAST ... FORMAT text (YYYY, MM, DD, HH24, MI, SS
// ...) as percent codes, read left to right taking the longest token at
// each place ("MONTH" is %B, not %b then "TH"), then the full date %Y-%m-%d
// shortened to %F and the full time %H:%M:%S to %T. Letters that start no
// token, and lower-case text, are kept.
std::string bigquery_format_from_elements(std::string_view format);
// %Y-%m-%d as %F, then %H:%M:%S as %T.
std::string shorten_percent_format(std::string_view format);

// A format expression converted as above when it is a string literal; any
// other expression comes back as it is.
Expression convert_bigquery_cast_format(Expression format);
// The arguments of a parse call with a string-literal first argument
// shortened; the other arguments are not looked at.
std::vector<Expression> normalize_parse_format_argument(std::vector<Expression> args);

}  // namespace tarnwick
