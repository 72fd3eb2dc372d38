#pragma once
// A render-to-texture canvas: a node that shows a texture the game draws into.
//
// Between begin() and end(), visitInto() draws existing nodes with their own world
// transforms (design space) and stamp() draws one-off images with a chosen blend
// function, all into the canvas's pixels; the canvas maps design space onto itself by
// its own world transform, so a canvas of the layer's size at the layer's centre holds
// exactly what the screen shows there. Stamps drawn in one open canvas go out as one
// batch. Pixels are premultiplied (see gfx/blend.h); readPixels() returns straight alpha.
// Without a GL context the canvas keeps its size and draws nothing.
#include <memory>
#include <optional>
#include <string>
#include "gfx/blend.h"
#include "gfx/image.h"
#include "gfx/texture.h"
#include "scene/node.h"

namespace engine {

class Sprite;

class Canvas : public Node {
public:
    Canvas();
    ~Canvas() override;
    // Points of the design space; one point is one pixel. A new canvas is transparent.
    static std::unique_ptr<Canvas> create(int width, int height, PixelFormat format = PixelFormat::RGBA8888);

    void begin();                                // keeps what is there
    void beginWithClear(Color4F color);          // clears first
    void visitInto(Node& node);                  // draws the node's subtree as the scene would
    void stamp(Sprite& brush);                   // draws a node that is in no scene, with its blend
    // The same, the brush's transform taken in the space `parentToWorld` maps to the world
    // (a layer's space), so its scale and rotation are those it has in that space.
    void stamp(Sprite& brush, const Affine& parentToWorld);
    void end();                                  // sends what was drawn to the canvas
    void clear(Color4F color);                   // at once, outside begin/end
    bool isOpen() const;
    // Takes every pixel of a canvas of the same size and format, exactly (on the GPU; no
    // read back). False without GL or when the sizes differ.
    bool copyPixelsFrom(const Canvas& source);

    // The canvas's pixels, straight alpha, top row first; empty without GL.
    Image readPixels() const;
    // Saves the pixels as a PNG with alpha, atomically. False when it cannot.
    bool saveToFile(const std::string& path) const;
    TexturePtr texture() const;

    void draw(RenderContext& ctx, const Affine& world, Color4B premultiplied) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
