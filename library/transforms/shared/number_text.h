// Whether a text reads as a number the way the casts of text to numbers
// read it: optional blanks around an optional sign, digits with an optional
// fraction (or a fraction alone) and an optional exponent.
#pragma once

#include <string_view>

namespace tarnwick {

// `whole` is set when the number is digits alone (no fraction, no exponent).
bool reads_as_number(std::string_view text, bool& whole);

}  // namespace tarnwick
