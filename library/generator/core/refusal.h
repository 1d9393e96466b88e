// The generator's refusal of a construct the target cannot express. Under
// raise and immediate the unsupported reports fail the generation with a
// Generate error of their messages; the error also names the target in
// its `dialect`, so that callers can tell such a refusal from a failure
// to write (the kind and the display text stay those of a Generate error).
#pragma once

#include <string>
#include <string_view>

#include "error.h"

namespace tarnwick {

// The Generate error of the reported messages, for the named target.
Error generator_refusal(std::string messages, std::string_view target);

// Whether an error refuses what the target cannot express: an Unsupported
// error, or the generator's refusal above.
bool is_refusal(const Error& error);

}  // namespace tarnwick
