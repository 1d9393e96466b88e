/*
 * Writes a signature's argument range, testing for a missing maximum first because the later lines
 * dereference it.
 */
#include "validation/arity_text.h"

namespace tarnwick {

std::string format_arity_range(const SignatureArity& arity) {
  if (!arity.max_arity) return std::to_string(arity.min_arity) + "+";
  if (*arity.max_arity == arity.min_arity) return std::to_string(arity.min_arity);
  return std::to_string(arity.min_arity) + ".." + std::to_string(*arity.max_arity);
}

}  // namespace tarnwick
