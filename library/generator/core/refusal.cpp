/*
 * Marks a refusal by a non-empty `dialect` on a Generate error, so one built for an empty target
 * goes unrecognised.
 */
#include "generator/core/refusal.h"

#include <utility>

namespace tarnwick {

Error generator_refusal(std::string messages, std::string_view target) {
  Error e = Error::generate(std::move(messages));
  e.dialect = target;
  return e;
}

bool is_refusal(const Error& error) {
  if (error.kind == ErrorKind::Unsupported) return true;
  return error.kind == ErrorKind::Generate && !error.dialect.empty();
}

}  // namespace tarnwick
