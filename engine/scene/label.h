#pragma once
// A text label drawn from a TrueType font asset ("arial.ttf"), with a text colour, an
// optional outline of a given width and an optional glow. The text is rendered into a
// texture only when the text or its style changes. The content size is the rendered
// text's size (outline included); the anchor is (0.5, 0.5) like the images'.
// A missing font gives an empty label that still keeps its text.
#include <memory>
#include <string>
#include "gfx/texture.h"
#include "scene/node.h"

namespace engine {

class Label : public Node {
public:
    Label();
    ~Label() override;
    static std::unique_ptr<Label> create(const std::string& text, const std::string& fontFile, float fontSize);

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    void setTextColor(Color4B color);
    void enableOutline(Color4B color, int width);
    void enableGlow(Color4B color);
    // How many times the text has been rendered (tests: once per change, not per frame).
    int renderCount() const;
    // The rendered text (size-only without a GL context); null while there is none.
    const TexturePtr& texture() const;

    void draw(RenderContext& ctx, const Affine& world, Color4B premultiplied) override;

private:
    void render();
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string text_;
};

}  // namespace engine
