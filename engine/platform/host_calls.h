#pragma once
// Static calls into the host application's own code, by class path, method name and
// method signature in the host's type-signature notation: "()V", "()Z",
// "()Ljava/lang/String;", "(Ljava/lang/String;)V".
//
// The host registers a handler for each method it offers. A call whose class, method
// or signature is not registered does nothing: a void call has no effect, a Boolean
// query answers false, a text query answers "". An answer of another kind than the
// signature promises (a text where a Boolean was asked) counts the same as no answer.
// Arguments are texts only, as every host method the game calls takes texts or nothing.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

namespace engine {

// What a host method answered: nothing, a Boolean or a text.
using HostValue = std::variant<std::monostate, bool, std::string>;

enum class HostResultKind { Void, Boolean, Text };

// A method signature split into its parameter types and its result type, each a type
// descriptor ("Z", "I", "[B", "Ljava/lang/String;", and "V" for a void result).
struct HostSignature {
    std::vector<std::string> parameters;
    std::string result;
};

// Nothing when the text is not a well-formed signature.
std::optional<HostSignature> parseHostSignature(std::string_view signature);

// The answer as the kind the caller asked for: the answer itself when it is of that
// kind, otherwise that kind's empty value (nothing, false, "").
HostValue decodeHostAnswer(const HostValue& answer, HostResultKind expected);

struct HostCallRecord {
    std::string classPath;
    std::string method;
    std::string signature;
    std::vector<std::string> arguments;
    bool found = false;  // a handler was registered and ran
    HostValue answer;    // as decoded for the caller
};

class HostCalls {
public:
    using Handler = std::function<HostValue(const std::vector<std::string>& arguments)>;
    using Observer = std::function<void(const HostCallRecord&)>;

    static HostCalls& shared();

    // Replaces any handler of the same class, method and signature. A signature that
    // the call facility cannot serve (malformed, or with a parameter that is not a text)
    // is refused with a warning.
    bool registerMethod(std::string classPath, std::string method, std::string signature, Handler handler);

    void callVoid(std::string_view classPath, std::string_view method, std::string_view signature,
                  const std::vector<std::string>& arguments = {});
    bool callBool(std::string_view classPath, std::string_view method, std::string_view signature,
                  const std::vector<std::string>& arguments = {});
    std::string callString(std::string_view classPath, std::string_view method, std::string_view signature,
                           const std::vector<std::string>& arguments = {});

    // Sees every call, found or not; an empty observer removes it.
    void setObserver(Observer observer);
    // Forgets every handler and the observer.
    void clear();

private:
    HostValue call(std::string_view classPath, std::string_view method, std::string_view signature,
                   const std::vector<std::string>& arguments, HostResultKind kind);

    using Key = std::tuple<std::string, std::string, std::string>;
    std::map<Key, Handler, std::less<>> handlers_;
    Observer observer_;
};

}  // namespace engine
