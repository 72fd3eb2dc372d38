// The settings file as read back from disk: any bytes must parse or be refused, and what
// parses must survive a round trip through the stored form.
#include "platform/settings.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto entries = engine::parseSettings(text);
    if (entries) {
        const auto again = engine::parseSettings(engine::formatSettings(*entries));
        if (!again || *again != *entries) std::abort();
    }
    return 0;
}
