/*
 * Exercises HostCalls, a registry of handlers found by class path, method name and JVM type
 * signature, along with the parser of those signatures and the decoder of answers. The fixture
 * registers handlers that answer properly and others that answer with the wrong kind or with
 * nothing. A call that cannot be matched, or whose answer does not fit, yields false or an empty
 * text instead of an error. An observer receives a record of a call, with the answer already
 * decoded. The last two suites test parser and decoder directly, without a registry.
 */
#include "platform/host_calls.h"

#include "test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace engine {
namespace {

using ::testing::ElementsAre;

// Class paths use slashes, as in type signatures; the spelling with dots is a different key and
// finds nothing.
constexpr const char* kActivity = "org/example/game/AppActivity";
// Signature of a method that takes nothing and returns a Java string.
constexpr const char* kText = "()Ljava/lang/String;";

class HostCallsTest : public ::testing::Test {
protected:
    void SetUp() override {
        host.registerMethod(kActivity, "isAdLoader", "()Z", [](auto&) { return HostValue(true); });
        host.registerMethod(kActivity, "CheckConsent", kText, [](auto&) { return HostValue("YES"); });
        host.registerMethod(kActivity, "SaveImageToGallery", "(Ljava/lang/String;)V", [this](auto& args) {
            saved.insert(saved.end(), args.begin(), args.end());
            return HostValue();
        });
        // Hosts that answer with the wrong kind, or not at all.
        host.registerMethod(kActivity, "TextForBool", "()Z", [](auto&) { return HostValue("true"); });
        host.registerMethod(kActivity, "BoolForText", kText, [](auto&) { return HostValue(true); });
        host.registerMethod(kActivity, "NothingForBool", "()Z", [](auto&) { return HostValue(); });
    }

    HostCalls host;
    // Texts handed to the SaveImageToGallery handler, appended in call order over the whole test.
    std::vector<std::string> saved;
};

TEST_F(HostCallsTest, CallsTheRegisteredMethods) {
    EXPECT_TRUE(host.callBool(kActivity, "isAdLoader", "()Z"));
    EXPECT_EQ(host.callString(kActivity, "CheckConsent", kText), "YES");
    host.callVoid(kActivity, "SaveImageToGallery", "(Ljava/lang/String;)V", {"/PhotoShoot_Photo.png"});
    EXPECT_THAT(saved, ElementsAre("/PhotoShoot_Photo.png"));
}

TEST_F(HostCallsTest, ACallThatFindsNoMethodAnswersNothing) {
    struct Case {
        const char* what;
        const char* classPath;
        const char* method;
        const char* signature;
    };
    // Each case departs in a single respect from the registered isAdLoader. That handler answers
    // true, so a false result shows that its answer was not delivered.
    const Case cases[] = {
        {"unknown class", "org/example/game/Connectivity", "isAdLoader", "()Z"},
        {"class path spelled with dots", "org.example.game.AppActivity", "isAdLoader", "()Z"},
        {"unknown method", kActivity, "isConnectedToInternet", "()Z"},
        {"method name in another case", kActivity, "isadloader", "()Z"},
        {"other signature", kActivity, "isAdLoader", "(Ljava/lang/String;)Z"},
        {"malformed signature", kActivity, "isAdLoader", "Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(host.callBool(c.classPath, c.method, c.signature));
    }
    EXPECT_EQ(host.callString(kActivity, "CheckConsent", "()Z"), "");  // a text asked as a Boolean's signature
    EXPECT_EQ(host.callString(kActivity, "checkConsent", kText), "");
    host.callVoid(kActivity, "SaveImageToGallery", "()V");
    // The call must agree with the signature's result: this one ends in V, so asking for a Boolean
    // does not run the handler although the method is registered.
    host.callBool(kActivity, "SaveImageToGallery", "(Ljava/lang/String;)V", {"asked as a Boolean"});
    // The number of texts has to equal the number of parameters in the signature, here one.
    host.callVoid(kActivity, "SaveImageToGallery", "(Ljava/lang/String;)V");          // too few texts
    host.callVoid(kActivity, "SaveImageToGallery", "(Ljava/lang/String;)V", {"a", "b"});  // too many
    EXPECT_TRUE(saved.empty());
}

TEST_F(HostCallsTest, AnAnswerOfTheWrongKindCountsAsNoAnswer) {
    // The handler's text "true" is not converted; a Boolean call accepts a Boolean answer and
    // nothing else.
    EXPECT_FALSE(host.callBool(kActivity, "TextForBool", "()Z"));
    EXPECT_FALSE(host.callBool(kActivity, "NothingForBool", "()Z"));
    EXPECT_EQ(host.callString(kActivity, "BoolForText", kText), "");
}

TEST_F(HostCallsTest, TheObserverSeesEveryCallFoundOrNot) {
    std::vector<std::string> seen;
    // Flattens a record into one line, such as "Nowhere HideBanner_Ad ()V missing", with the first
    // argument appended if there is one.
    host.setObserver([&](const HostCallRecord& r) {
        seen.push_back(r.classPath + " " + r.method + " " + r.signature + (r.found ? " found" : " missing") +
                       (r.arguments.empty() ? "" : " " + r.arguments.front()));
    });
    host.callBool(kActivity, "isAdLoader", "()Z");
    host.callVoid("Nowhere", "HideBanner_Ad", "()V");
    host.callVoid(kActivity, "SaveImageToGallery", "(Ljava/lang/String;)V", {"/x.png"});
    // "Found" describes the lookup alone: a handler with an unusable answer was still found.
    host.callBool(kActivity, "TextForBool", "()Z");
    // A null observer ends the watching, so the call after it must not appear in the list.
    host.setObserver(nullptr);
    host.callBool(kActivity, "isAdLoader", "()Z");
    const std::string a = std::string(kActivity) + " ";
    EXPECT_THAT(seen, ElementsAre(a + "isAdLoader ()Z found", "Nowhere HideBanner_Ad ()V missing",
                                  a + "SaveImageToGallery (Ljava/lang/String;)V found /x.png",
                                  a + "TextForBool ()Z found"));
}

TEST_F(HostCallsTest, TheObserverSeesTheAnswerAsTheCallerGetsIt) {
    std::vector<HostValue> answers;
    host.setObserver([&](const HostCallRecord& r) { answers.push_back(r.answer); });
    host.callBool(kActivity, "TextForBool", "()Z");
    host.callString(kActivity, "CheckConsent", kText);
    // TextForBool returned the text "true", but the record holds false, which is what callBool()
    // gave its caller.
    EXPECT_THAT(answers, ElementsAre(HostValue(false), HostValue("YES")));
}

TEST_F(HostCallsTest, ARegistrationReplacesTheOldOneAndClearForgetsAll) {
    // The same class, method and signature as in SetUp(), so this handler takes the place of the
    // one that answers true.
    host.registerMethod(kActivity, "isAdLoader", "()Z", [](auto&) { return HostValue(false); });
    EXPECT_FALSE(host.callBool(kActivity, "isAdLoader", "()Z"));
    host.clear();
    EXPECT_EQ(host.callString(kActivity, "CheckConsent", kText), "");
}

TEST_F(HostCallsTest, AHandlerMayChangeTheRegistryWhileItRuns) {
    host.registerMethod(kActivity, "Reset", "()Z", [this](auto&) {
        // This removes the running handler's own registration. The call must still be able to
        // finish the handler and deliver its answer, so it cannot rely on the registry entry
        // staying in place.
        host.clear();
        return HostValue(true);
    });
    EXPECT_TRUE(host.callBool(kActivity, "Reset", "()Z"));
    // The first call emptied the registry, Reset included, so the second finds no method.
    EXPECT_FALSE(host.callBool(kActivity, "Reset", "()Z"));
}

TEST_F(HostCallsTest, RefusesMethodsItCannotCall) {
    LogCapture log;
    // The signature is well formed, but calls carry texts as arguments, so an integer parameter
    // could not be filled.
    EXPECT_FALSE(host.registerMethod(kActivity, "WithNumber", "(I)V", [](auto&) { return HostValue(); }));
    EXPECT_FALSE(host.registerMethod(kActivity, "Broken", "()", [](auto&) { return HostValue(); }));
    EXPECT_FALSE(host.registerMethod(kActivity, "NoHandler", "()V", nullptr));
    // One line for each refusal: an unsupported parameter, a signature without a result and a
    // missing handler.
    EXPECT_EQ(log.lines.size(), 3u);
}

TEST(HostSignature, ParsesTheTypeSignatureNotation) {
    struct Case {
        const char* signature;
        std::vector<std::string> parameters;
        const char* result;
    };
    // Parameters follow each other without separators. In the last case "[" belongs to the type
    // after it and "L" runs up to the ";", so "[BIZLa/B;[[J" splits into five: [B, I, Z, La/B; and
    // [[J.
    const Case valid[] = {
        {"()V", {}, "V"},
        {"()Z", {}, "Z"},
        {"()Ljava/lang/String;", {}, "Ljava/lang/String;"},
        {"(Ljava/lang/String;)V", {"Ljava/lang/String;"}, "V"},
        {"([BIZLa/B;[[J)[Ljava/lang/Object;", {"[B", "I", "Z", "La/B;", "[[J"}, "[Ljava/lang/Object;"},
    };
    for (const Case& c : valid) {
        SCOPED_TRACE(c.signature);
        const auto parsed = parseHostSignature(c.signature);
        ASSERT_TRUE(parsed);
        EXPECT_EQ(parsed->parameters, c.parameters);
        EXPECT_EQ(parsed->result, c.result);
    }
    // V is allowed as a result but not as a parameter or array element, an array needs an element
    // type, a class name needs its ";" and no empty part or dot, and nothing may follow the
    // result, not even a space.
    for (const char* bad : {"", "V", "(", ")V", "()", "()X", "(V)V", "()VV", "(L;)V", "(Ljava/lang/String)V",
                            "(Ljava//String;)V", "(L/a;)V", "(La/;)V", "()[V", "([)V", "(Ljava.lang.String;)V",
                            "()Z "}) {
        EXPECT_FALSE(parseHostSignature(bad)) << bad;
    }
}

TEST(HostAnswer, DecodesToTheKindAsked) {
    using K = HostResultKind;
    EXPECT_EQ(decodeHostAnswer(true, K::Boolean), HostValue(true));
    EXPECT_EQ(decodeHostAnswer(std::string("YES"), K::Text), HostValue("YES"));
    // An answer of another kind, or none, becomes the empty value of the kind asked for: false for
    // a Boolean, an empty text for a text.
    EXPECT_EQ(decodeHostAnswer(std::string("YES"), K::Boolean), HostValue(false));
    EXPECT_EQ(decodeHostAnswer(HostValue(), K::Boolean), HostValue(false));
    EXPECT_EQ(decodeHostAnswer(true, K::Text), HostValue(std::string()));
    // A call without a result drops whatever the handler returned.
    EXPECT_EQ(decodeHostAnswer(true, K::Void), HostValue());
}

}  // namespace
}  // namespace engine
