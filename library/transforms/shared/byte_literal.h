// A byte string literal (BigQuery's b'...') as the hexadecimal literal of
// its bytes, for the targets that read bytes only as hexadecimal digits
// (X'48', or UNHEX('48') where there is no such literal).
#pragma once

#include "expressions/expression.h"

namespace tarnwick {

// The literal `node` with its bytes in hexadecimal where it is a byte
// string whose escapes all read; any other node comes back as it is.
Expression byte_string_as_hex(Expression node);

}  // namespace tarnwick
