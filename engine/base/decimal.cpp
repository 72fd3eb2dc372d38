/*
 * Checks the whole text against the grammar with one cursor, and converts it with strtod only when
 * nothing is left over.
 */
#include "base/decimal.h"

#include <cstdlib>
#include <string>

namespace engine {

std::optional<double> parseDecimal(std::string_view text) {
    std::size_t at = 0;
    const auto digits = [&] {
        const std::size_t start = at;
        while (at < text.size() && text[at] >= '0' && text[at] <= '9') ++at;
        return at - start;
    };
    if (at < text.size() && text[at] == '-') ++at;
    std::size_t mantissa = digits();
    if (at < text.size() && text[at] == '.') {
        ++at;
        mantissa += digits();
    }
    // Digits on both sides of the point are counted together: "5." and ".5" pass, "-" and "." do
    // not.
    if (mantissa == 0) return std::nullopt;
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) ++at;
        // Refuses "1e" and "1e+", which strtod would read as 1.
        if (digits() == 0) return std::nullopt;
    }
    if (at != text.size()) return std::nullopt;
    // The text is now plain C-locale syntax, which strtod reads exactly.
    const std::string copy(text);
    return std::strtod(copy.c_str(), nullptr);
}

}  // namespace engine
