/*
 * Turns the page's query into run options by rebuilding a command line. The query is cut at each
 * "&" and each part at its first "=", and only then unescaped, so an escaped "&" or "=" stays
 * inside its value. The page's own names are handled in the loop; the rest become "--name" and
 * value words for parseOptions, whose error is passed on.
 */
#include <charconv>

#include "web_run.h"

namespace host {
namespace {

// "%41" and "+" as a browser writes them into a query.
std::string unescape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            // Two characters must follow the "%", so the one in "100%" is kept as it is.
            out += ' ';
        } else if (text[i] == '%' && i + 2 < text.size()) {
            int value = 0;
            const auto [end, error] = std::from_chars(text.data() + i + 1, text.data() + i + 3, value, 16);
            // from_chars stops at the first character it cannot use: "%4g" ends after the 4, fails
            // the end test and stays as written. "%41" gives 65, the letter A.
            if (error == std::errc() && end == text.data() + i + 3) {
                out += char(value);
                i += 2;
            } else {
                out += text[i];
            }
        } else {
            out += text[i];
        }
    }
    return out;
}

// The error text in parseWebQuery repeats this limit by hand; change both together.
constexpr int kMaxSpeed = 64;

}  // namespace

ParsedWebOptions parseWebQuery(std::string_view query) {
    ParsedWebOptions parsed;
    if (query.starts_with('?')) query.remove_prefix(1);
    std::vector<std::string> words;
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view part = query.substr(0, amp);
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (part.empty()) continue;
        const std::size_t eq = part.find('=');
        const std::string name = unescape(part.substr(0, eq));
        const std::string value = eq == std::string_view::npos ? std::string() : unescape(part.substr(eq + 1));
        if (name == "no-offline") continue;  // the page's own: no service worker
        if (name == "speed") {
            int speed = 0;
            const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), speed);
            // The end test refuses "8x", and an empty value already fails in from_chars.
            if (error != std::errc() || end != value.data() + value.size() || speed < 1 || speed > kMaxSpeed) {
                parsed.error = "speed wants a whole number from 1 to 64";
                return parsed;
            }
            parsed.options.speed = speed;
            continue;
        }
        words.push_back("--" + name);
        // "autoplay" becomes one word and "monkey=3" two; "name=" still passes an empty value on.
        if (eq != std::string_view::npos) words.push_back(value);
    }
    // These views point into `words`, which must not change from here until parseOptions is done.
    const std::vector<std::string_view> arguments(words.begin(), words.end());
    ParsedOptions options = parseOptions(arguments);
    if (options.help || options.version) options.error = "help and version are for the desktop program";
    parsed.options.host = options.options;
    parsed.error = options.error;
    return parsed;
}

}  // namespace host
