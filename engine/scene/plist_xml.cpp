/*
 * Parses a simple form of XML into a tree of elements with their names, text and children. The
 * Reader moves one cursor, at_, forward through the input; each parsing step either accepts what
 * it finds and moves on or returns false, and a single false gives no tree at all. Attributes are
 * checked for form and dropped. Elements nest by recursion, bounded by kMaxXmlDepth.
 */
#include "scene/plist_xml.h"

#include <string_view>

namespace engine {
namespace {

class Reader {
public:
    explicit Reader(std::string_view text) : s_(text) {}

    std::optional<XmlElement> document() {
        if (s_.starts_with("\xEF\xBB\xBF")) at_ = 3;
        if (!misc()) return std::nullopt;
        if (!peek("<")) return std::nullopt;
        XmlElement root;
        if (!element(root, 1)) return std::nullopt;
        // Only space, comments and the like may follow the root; a second root or stray text fails
        // the whole document.
        if (!misc() || at_ != s_.size()) return std::nullopt;
        return root;
    }

private:
    // at_ may equal the size, where substr gives an empty view, but must never pass it, where
    // substr would throw.
    bool peek(std::string_view what) const { return s_.substr(at_).starts_with(what); }
    static bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    static bool isNameChar(char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '.' || c == ':' || static_cast<unsigned char>(c) >= 0x80;
    }
    void spaces() {
        while (at_ < s_.size() && isSpace(s_[at_])) ++at_;
    }
    bool skipPast(std::string_view end) {
        const std::size_t found = s_.find(end, at_);
        if (found == std::string_view::npos) return false;
        at_ = found + end.size();
        return true;
    }
    // Space, comments, processing instructions and a document type, between the tags
    // outside the root.
    bool misc() {
        for (;;) {
            spaces();
            if (peek("<!--")) {
                if (!skipPast("-->")) return false;
            } else if (peek("<?")) {
                if (!skipPast("?>")) return false;
            } else if (peek("<!DOCTYPE")) {
                if (!doctype()) return false;
            } else {
                return true;
            }
        }
    }
    // Brackets are counted so that a '>' inside the internal subset does not end the declaration.
    // Entities declared there are not recorded, so using one later fails in entity.
    bool doctype() {
        int open = 0;
        for (; at_ < s_.size(); ++at_) {
            if (s_[at_] == '[') ++open;
            else if (s_[at_] == ']') --open;
            else if (s_[at_] == '>' && open == 0) {
                ++at_;
                return true;
            }
        }
        return false;
    }
    std::string_view name() {
        const std::size_t start = at_;
        while (at_ < s_.size() && isNameChar(s_[at_])) ++at_;
        return s_.substr(start, at_ - start);
    }
    // Stops on the '>' or '/' without consuming it, leaving element to tell an empty tag from an
    // open one. A '>' inside a quoted value is skipped with the value.
    bool attributes() {
        for (;;) {
            spaces();
            if (at_ >= s_.size()) return false;
            if (s_[at_] == '>' || s_[at_] == '/') return true;
            if (name().empty()) return false;
            spaces();
            if (at_ >= s_.size() || s_[at_] != '=') return false;
            ++at_;
            spaces();
            if (at_ >= s_.size() || (s_[at_] != '"' && s_[at_] != '\'')) return false;
            const char quote = s_[at_++];
            const std::size_t end = s_.find(quote, at_);
            if (end == std::string_view::npos) return false;
            at_ = end + 1;
        }
    }
    // Expects a code point that entity has already checked. Example: 0xE9 takes the two-byte
    // branch and gives 0xC3 0xA9.
    static void appendUtf8(std::string& out, std::uint32_t c) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    bool entity(std::string& out) {
        const std::size_t end = s_.find(';', at_);
        // Caps the length of a reference, so a lone '&' far from the next ';' is refused. The
        // longest valid one, such as &#x10FFFF;, fits.
        if (end == std::string_view::npos || end - at_ > 12) return false;
        const std::string_view ref = s_.substr(at_ + 1, end - at_ - 1);
        at_ = end + 1;
        static constexpr std::pair<std::string_view, char> kNamed[] = {
            {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
        for (const auto& [named, c] : kNamed)
            if (ref == named) {
                out += c;
                return true;
            }
        if (ref.size() < 2 || ref[0] != '#') return false;
        const bool hex = ref[1] == 'x';
        std::uint32_t code = 0;
        const std::string_view digits = ref.substr(hex ? 2 : 1);
        if (digits.empty()) return false;
        for (const char d : digits) {
            int v = -1;
            if (d >= '0' && d <= '9') v = d - '0';
            else if (hex && d >= 'a' && d <= 'f') v = d - 'a' + 10;
            else if (hex && d >= 'A' && d <= 'F') v = d - 'A' + 10;
            if (v < 0) return false;
            code = code * (hex ? 16 : 10) + std::uint32_t(v);
            // Tested after each digit, so code cannot overflow however many leading digits there
            // are.
            if (code > 0x10FFFF) return false;
        }
        // Zero and the UTF-16 surrogates are not characters XML allows.
        if (code == 0 || (code >= 0xD800 && code <= 0xDFFF)) return false;
        appendUtf8(out, code);
        return true;
    }
    // Starts with at_ on the '<' and ends just behind the closing tag. Text before, between and
    // after children is joined into the one text string, white space included.
    bool element(XmlElement& out, int depth) {
        // Without this bound, deeply nested tags could exhaust the call stack.
        if (depth > kMaxXmlDepth) return false;
        ++at_;  // '<'
        out.name = std::string(name());
        if (out.name.empty() || !attributes()) return false;
        if (peek("/>")) {
            at_ += 2;
            return true;
        }
        ++at_;  // '>'
        for (;;) {
            if (at_ >= s_.size()) return false;
            if (peek("</")) {
                at_ += 2;
                if (name() != out.name) return false;
                spaces();
                if (!peek(">")) return false;
                ++at_;
                return true;
            }
            if (peek("<!--")) {
                if (!skipPast("-->")) return false;
            } else if (peek("<![CDATA[")) {
                const std::size_t start = at_ + 9;
                if (!skipPast("]]>")) return false;
                // The cursor is already behind "]]>", hence the 3 taken off. The content is copied
                // as it is, so &amp; inside stays five characters.
                out.text.append(s_.substr(start, at_ - 3 - start));
            } else if (peek("<?")) {
                if (!skipPast("?>")) return false;
            } else if (peek("<")) {
                // The reference to the new child stays valid during the call, which adds only to
                // the child's own children.
                if (!element(out.children.emplace_back(), depth + 1)) return false;
            } else if (s_[at_] == '&') {
                if (!entity(out.text)) return false;
            } else {
                out.text += s_[at_++];
            }
        }
    }

    std::string_view s_;
    std::size_t at_ = 0;
};

}  // namespace

// Finds the first direct child of that name, or null. The pointer leads into children and lasts
// only while that vector is unchanged.
const XmlElement* XmlElement::child(std::string_view childName) const {
    for (const XmlElement& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

std::optional<XmlElement> parseXml(std::span<const std::uint8_t> bytes) {
    return Reader(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())).document();
}

}  // namespace engine
