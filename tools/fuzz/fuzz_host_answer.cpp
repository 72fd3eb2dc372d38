// What a host hands back: a method signature the game names and the host's answer,
// Boolean or text, decoded for each kind of call. The first byte picks what the fake
// host answers, the rest is the signature, a 0 byte, and the answer's text.
#include "platform/host_calls.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto split = rest.find('\0');
    const std::string signature(rest.substr(0, split));
    const std::string text(split == std::string_view::npos ? std::string_view{} : rest.substr(split + 1));

    engine::parseHostSignature(signature);
    engine::HostValue answer;
    switch (data[0] % 3) {
        case 0: break;
        case 1: answer = (data[0] & 0x80) != 0; break;
        default: answer = text; break;
    }
    for (auto kind : {engine::HostResultKind::Void, engine::HostResultKind::Boolean, engine::HostResultKind::Text}) {
        const auto decoded = engine::decodeHostAnswer(answer, kind);
        const bool ok = kind == engine::HostResultKind::Void      ? std::holds_alternative<std::monostate>(decoded)
                        : kind == engine::HostResultKind::Boolean ? std::holds_alternative<bool>(decoded)
                                                                  : std::holds_alternative<std::string>(decoded);
        if (!ok) std::abort();
    }

    auto& host = engine::HostCalls::shared();
    host.clear();
    host.registerMethod("org/host/Activity", "method", signature, [&](const std::vector<std::string>&) { return answer; });
    host.callVoid("org/host/Activity", "method", signature, {text});
    host.callBool("org/host/Activity", "method", signature);
    host.callString("org/host/Activity", "method", signature, {text});
    host.clear();
    return 0;
}
