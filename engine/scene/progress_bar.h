#pragma once
// A bar progress node over an image: shows the part of the image that `percentage`
// (0 to 100) uncovers. The midpoint is where the bar grows from (fractions of the
// image), the bar change rate says along which axes it grows: midpoint (0, 0) with rate
// (1, 0) fills from left to right, midpoint (0, 0) with rate (0, 1) from bottom to top.
// An axis whose rate is 0 is always shown whole.
//
// The image can change while the bar runs (a drink's top layer taking a fruit's colour):
// the bar's size follows the new image, about its anchor, and keeps its percentage.
#include <memory>
#include <string>
#include "scene/sprite.h"

namespace engine {

class ProgressBar : public Node {
public:
    ProgressBar();
    static std::unique_ptr<ProgressBar> create(const std::string& imageName);

    void setPercentage(float percent);  // clamped to 0..100
    float percentage() const { return percent_; }
    void setMidpoint(Vec2 midpoint) { midpoint_ = midpoint; }
    Vec2 midpoint() const { return midpoint_; }
    void setBarChangeRate(Vec2 rate) { rate_ = rate; }
    Vec2 barChangeRate() const { return rate_; }
    void setImage(const std::string& imageName);
    // Read-only: an image changed behind the bar's back would be drawn at the old size.
    const Sprite* sprite() const { return sprite_.get(); }

    // The shown part of the content box, in node space (tests and drawing).
    Rect visibleRect() const;

    void draw(RenderContext& ctx, const Affine& world, Color4B premultiplied) override;

private:
    std::unique_ptr<Sprite> sprite_;  // not a child: drawn through the bar's clip
    float percent_ = 0;
    Vec2 midpoint_{0, 0};
    Vec2 rate_{1, 0};
};

}  // namespace engine
