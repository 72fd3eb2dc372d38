#pragma once
// Decimal numbers from text, the same on every platform: an optional "-", digits with an
// optional "." and an optional exponent, nothing else (no spaces, "inf", "nan" or hex).
// Not every standard library reads floating point with std::from_chars.

#include <optional>
#include <string_view>

namespace engine {

// Nothing for any other text; a value beyond a double's range is infinite.
std::optional<double> parseDecimal(std::string_view text);

}  // namespace engine
