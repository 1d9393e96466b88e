// Whether a name written after a FROM item without AS reads back as the
// item's alias: asked by the writers that leave AS out.
#pragma once

#include <string_view>

#include "dialect_type.h"

namespace tarnwick {

// Whether `dialect` reads `name`, written bare after a FROM item, as the
// item's alias (with a column list after it when `columns_follow`). Writers
// that leave out AS quote a name this refuses (a keyword such as TEMP).
bool reads_as_bare_alias(DialectType dialect, std::string_view name, bool columns_follow);

}  // namespace tarnwick
