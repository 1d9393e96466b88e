/*
 * Builds the `Unsupported` error from owned strings: the feature text is moved in, the dialect's
 * name made a std::string.
 */
#include "transforms/refusal.h"

#include <utility>

namespace tarnwick {

Error refuse(std::string feature, DialectType target) {
  return Error::unsupported(std::move(feature), std::string(dialect_name(target)));
}

Error refuse(std::string feature, std::string_view dialect) {
  return Error::unsupported(std::move(feature), std::string(dialect));
}

}  // namespace tarnwick
