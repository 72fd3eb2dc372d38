/*
 * Matches calls, given as class path, method and signature text, to handlers kept in a map.
 * Registering and calling both go through parseHostSignature, so a malformed signature neither
 * gets a handler nor reaches one. callVoid, callBool and callString each name the result kind they
 * want and share call(), which runs the matching handler, brings its answer to that kind and shows
 * the finished record to the observer. The map and the observer are used without a lock, so calls
 * from several threads must not overlap.
 */
#include "platform/host_calls.h"

#include "base/log.h"

namespace engine {
namespace {

constexpr std::string_view kTextType = "Ljava/lang/String;";
// V is left out on purpose: void is no field type, so "(V)V" and "[V" are refused, and
// parseHostSignature admits V by itself as a result.
constexpr std::string_view kPrimitiveTypes = "ZBCSIJFD";

// The result descriptor each kind of call expects.
constexpr std::string_view resultTypeOf(HostResultKind kind) {
    switch (kind) {
        case HostResultKind::Void: return "V";
        case HostResultKind::Boolean: return "Z";
        case HostResultKind::Text: return kTextType;
    }
    return "V";
}

// Length of the field type descriptor at the start of text, or 0 when there is none.
std::size_t fieldTypeLength(std::string_view text) {
    std::size_t dims = 0;
    while (dims < text.size() && text[dims] == '[') ++dims;
    // Only brackets and no element type, as in "[[", is no descriptor; "[[I" has dims 2 and gives
    // length 3.
    if (dims == text.size()) return 0;
    const char c = text[dims];
    if (kPrimitiveTypes.find(c) != std::string_view::npos) return dims + 1;
    if (c != 'L') return 0;
    const std::size_t semicolon = text.find(';', dims);
    if (semicolon == std::string_view::npos || semicolon == dims + 1) return 0;
    // A class name is slash-separated identifiers: no empty part, no descriptor marks.
    const std::string_view name = text.substr(dims + 1, semicolon - dims - 1);
    if (name.front() == '/' || name.back() == '/' || name.find("//") != std::string_view::npos ||
        name.find_first_of(".[()") != std::string_view::npos) {
        return 0;
    }
    return semicolon + 1;
}

}  // namespace

std::optional<HostSignature> parseHostSignature(std::string_view signature) {
    if (!signature.starts_with('(')) return std::nullopt;
    HostSignature parsed;
    std::size_t pos = 1;
    // Each round takes one descriptor off the front. For "(ILjava/lang/String;)V" it takes "I" at
    // 1, then 18 characters at 2, and stops at the ')' at 20.
    while (pos < signature.size() && signature[pos] != ')') {
        const std::size_t length = fieldTypeLength(signature.substr(pos));
        if (length == 0) return std::nullopt;
        parsed.parameters.emplace_back(signature.substr(pos, length));
        pos += length;
    }
    if (pos == signature.size()) return std::nullopt;  // no ')'
    const std::string_view result = signature.substr(pos + 1);
    // The one result descriptor must use up the whole rest: "ZZ" has length 1 of 2 and fails. The
    // empty test is needed because an empty rest has length 0 and size 0, which would otherwise
    // compare as equal.
    if (result != "V" && (result.empty() || fieldTypeLength(result) != result.size())) return std::nullopt;
    parsed.result = result;
    return parsed;
}

HostValue decodeHostAnswer(const HostValue& answer, HostResultKind expected) {
    switch (expected) {
        case HostResultKind::Void: return {};
        case HostResultKind::Boolean:
            if (const bool* b = std::get_if<bool>(&answer)) return *b;
            return false;
        case HostResultKind::Text:
            if (const std::string* text = std::get_if<std::string>(&answer)) return *text;
            return std::string();
    }
    return {};
}

HostCalls& HostCalls::shared() {
    static HostCalls calls;
    return calls;
}

bool HostCalls::registerMethod(std::string classPath, std::string method, std::string signature,
                               Handler handler) {
    const auto parsed = parseHostSignature(signature);
    // servable stands first in the loop condition below, so parsed is not dereferenced when
    // parsing failed.
    bool servable = parsed.has_value() && handler != nullptr;
    for (std::size_t i = 0; servable && i < parsed->parameters.size(); ++i) {
        servable = parsed->parameters[i] == kTextType;
    }
    if (!servable) {
        log::warn("host method %s.%s %s cannot be registered", classPath.c_str(), method.c_str(),
                  signature.c_str());
        return false;
    }
    // The strings are moved only here, after the warning above has had its chance to print them.
    handlers_.insert_or_assign(Key{std::move(classPath), std::move(method), std::move(signature)},
                               std::move(handler));
    return true;
}

HostValue HostCalls::call(std::string_view classPath, std::string_view method, std::string_view signature,
                          const std::vector<std::string>& arguments, HostResultKind kind) {
    HostCallRecord record{std::string(classPath), std::string(method), std::string(signature), arguments};
    // The signature must promise what the caller expects back and take as many texts as
    // it is given; otherwise the call cannot be made, as with a method not found.
    const auto parsed = parseHostSignature(signature);
    const bool callable = parsed && parsed->result == resultTypeOf(kind) &&
                          parsed->parameters.size() == arguments.size();
    // The tie refers to the record's own strings, and the map's transparent comparison accepts it,
    // so the lookup builds no Key.
    const auto it = callable ? handlers_.find(std::tie(record.classPath, record.method, record.signature))
                             : handlers_.end();
    HostValue raw;
    if (it != handlers_.end()) {
        record.found = true;
        const Handler handler = it->second;  // a copy: the handler may re-register itself
        raw = handler(arguments);
    }
    // Done without a handler too: raw is then still empty and becomes the kind's empty value.
    record.answer = decodeHostAnswer(raw, kind);
    if (observer_) {
        // Copied for the same reason as the handler: the observer may replace or clear itself
        // while it runs.
        const Observer observer = observer_;
        observer(record);
    }
    return std::move(record.answer);
}

void HostCalls::callVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                         const std::vector<std::string>& arguments) {
    call(classPath, method, signature, arguments, HostResultKind::Void);
}

bool HostCalls::callBool(std::string_view classPath, std::string_view method, std::string_view signature,
                         const std::vector<std::string>& arguments) {
    // std::get cannot throw here, since decodeHostAnswer gives a bool for the Boolean kind
    // whatever the handler answered.
    return std::get<bool>(call(classPath, method, signature, arguments, HostResultKind::Boolean));
}

std::string HostCalls::callString(std::string_view classPath, std::string_view method,
                                  std::string_view signature, const std::vector<std::string>& arguments) {
    return std::get<std::string>(call(classPath, method, signature, arguments, HostResultKind::Text));
}

void HostCalls::setObserver(Observer observer) { observer_ = std::move(observer); }

void HostCalls::clear() {
    handlers_.clear();
    observer_ = nullptr;
}

}  // namespace engine
