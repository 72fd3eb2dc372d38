/*
 * Feeds literal text to the XML reader and the decimal parser and checks both what they accept and
 * what they refuse. Either one reports a refusal as an empty optional, so the tables of bad input
 * need no error codes, and the failing input or its label is printed with the failure.
 */
#include "scene/plist_xml.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "base/decimal.h"

namespace engine {
namespace {

// The length travels with the pointer, so the end of the input is set by the size and not by a
// terminating zero.
std::optional<XmlElement> parse(const std::string& text) {
    return parseXml({reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

TEST(PlistXml, ReadsAPropertyListAsItsToolsWriteIt) {
    const auto doc = parse(
        "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<!-- made by hand -->\n"
        "<plist version=\"1.0\"><dict>\n"
        "  <key>a &amp; b</key><string>&lt;&#65;&#x42;&quot;&apos;&gt;</string>\n"
        "  <key>data</key><string><![CDATA[x<y]]></string>\n"
        "  <key>on</key><true/>\n"
        "</dict></plist>\n");
    ASSERT_TRUE(doc);
    EXPECT_EQ(doc->name, "plist");
    const XmlElement* dict = doc->child("dict");
    ASSERT_TRUE(dict);
    // Keys and values are flat siblings: three pairs give six children, keys at even indexes and
    // values at odd ones. The line breaks and spaces between them do not count as children.
    ASSERT_EQ(dict->children.size(), 6u);
    EXPECT_EQ(dict->children[0].text, "a & b");
    // Decimal 65 is A and hexadecimal 42 is B; the other four are named entities.
    EXPECT_EQ(dict->children[1].text, "<AB\"'>");
    EXPECT_EQ(dict->children[3].text, "x<y");
    EXPECT_EQ(dict->children[5].name, "true");
    EXPECT_TRUE(dict->children[5].children.empty());
}

TEST(PlistXml, RefusesWhatIsNotWellFormed) {
    std::string deep;
    // Counting up to and including the limit nests one element too many. The tags balance, so
    // depth is the sole reason to refuse this text.
    for (int i = 0; i <= kMaxXmlDepth; ++i) deep += "<a>";
    for (int i = 0; i <= kMaxXmlDepth; ++i) deep += "</a>";
    const struct {
        const char* what;
        std::string text;
    } cases[] = {
        {"empty", ""},
        {"text only", "plist"},
        {"unclosed", "<plist><dict>"},
        {"mismatched", "<plist><dict></plist></dict>"},
        {"two roots", "<a/><b/>"},
        {"text after the root", "<a/>x"},
        {"unknown entity", "<a>&nbsp;</a>"},
        {"unterminated entity", "<a>&amp</a>"},
        {"null reference", "<a>&#0;</a>"},
        {"unterminated comment", "<a><!-- x</a>"},
        {"unterminated CDATA", "<a><![CDATA[x</a>"},
        {"attribute without quotes", "<a b=c/>"},
        {"too deep", deep},
    };
    for (const auto& c : cases) EXPECT_FALSE(parse(c.text)) << c.what;
}

TEST(Decimal, ReadsPlainDecimalsOnly) {
    const struct {
        const char* text;
        std::optional<double> value;
    } cases[] = {
        {"0", 0.0},      {"-12.5", -12.5}, {".5", 0.5},      {"5.", 5.0},     {"1e3", 1000.0},
        {"2.5E-1", 0.25}, {"", {}},        {"-", {}},         {".", {}},        {"1e", {}},
        {"+1", {}},       {" 1", {}},      {"1 ", {}},        {"nan", {}},      {"inf", {}},
        {"0x10", {}},     {"1,5", {}},     {"12abc", {}},
    };
    // Exact comparison works because the expected values, such as 0.25 and -12.5, have exact
    // binary forms.
    for (const auto& c : cases) EXPECT_EQ(parseDecimal(c.text), c.value) << c.text;
}

}  // namespace
}  // namespace engine
