#pragma once
// The little XML that property lists are written in: elements, their text, comments, a
// declaration and a document type, CDATA and the five named entities with numeric
// references. Attributes are read past and dropped. Anything else, or a document that
// is not well formed (tags that do not match, text outside the root, nesting deeper than
// kMaxDepth), gives nothing.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

struct XmlElement {
    std::string name;
    std::string text;  // the character data directly inside it, joined
    std::vector<XmlElement> children;

    // The first child of that name, or null.
    const XmlElement* child(std::string_view childName) const;
};

inline constexpr int kMaxXmlDepth = 64;

std::optional<XmlElement> parseXml(std::span<const std::uint8_t> bytes);

}  // namespace engine
