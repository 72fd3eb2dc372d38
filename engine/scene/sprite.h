#pragma once
// An image sprite: a node that draws one image (or a rectangle of it) over its content
// box, tinted by its displayed colour and opacity.
//
// Images are packaged assets named by file ("Spa_Character_1.png") and shared through
// the texture cache. A missing or undecodable image gives an empty sprite (content size
// 0 x 0, draws nothing); the file service reports the name once as a missing asset.
// Without a GL context (logic tests) images still load for their size and draw nothing.
#include <memory>
#include <string>
#include "gfx/blend.h"
#include "gfx/texture.h"
#include "scene/node.h"

namespace engine {

class Sprite : public Node {
public:
    Sprite();
    static std::unique_ptr<Sprite> create();  // empty, no image
    static std::unique_ptr<Sprite> create(const std::string& imageName);
    static std::unique_ptr<Sprite> createWithTexture(TexturePtr texture);

    // Changes the image at run time; the content size follows the new image and the
    // texture rectangle becomes the whole image.
    void setImage(const std::string& imageName);
    void setTexture(TexturePtr texture);
    const TexturePtr& texture() const { return texture_; }
    // The asset name the image came from ("" for a texture made in code).
    const std::string& imageName() const { return imageName_; }

    // The part of the image drawn, in the image's pixels with the origin at its top-left;
    // the content size becomes the rectangle's size.
    void setTextureRect(const Rect& rect);
    const Rect& textureRect() const { return textureRect_; }

    void setFlippedX(bool flipped) { flipX_ = flipped; }
    void setFlippedY(bool flipped) { flipY_ = flipped; }
    bool isFlippedX() const { return flipX_; }
    bool isFlippedY() const { return flipY_; }

    void setBlendFunc(BlendFunc blend) { blend_ = blend; }
    BlendFunc blendFunc() const { return blend_; }

    void draw(RenderContext& ctx, const Affine& world, Color4B premultiplied) override;

private:
    TexturePtr texture_;
    std::string imageName_;
    Rect textureRect_;
    bool flipX_ = false;
    bool flipY_ = false;
    BlendFunc blend_ = kBlendNormal;
};

}  // namespace engine
