/*
 * Paints or erases along a finger's path on a canvas and judges progress by checkpoints. These
 * functions keep no state of their own: the caller holds the last stroke point, the counter and
 * the overlay pointer, while each checkpoint's opacity records whether it has been counted. For an
 * erase step, SnapshotInto() comes first, then StampStroke() and SweepCheckpoints() as the finger
 * moves, and RevealCanvas() once the sweep returns true.
 */
#include "common/mask_painting.h"

#include <cmath>

#include "gfx/render_context.h"
#include "scene/sprite.h"

using namespace engine;

namespace {

void flushRenderer() {
    if (RenderContext* ctx = RenderContext::current()) ctx->flush();
}

constexpr Color4F kTransparent{0, 0, 0, 0};
constexpr int kOverlayZ = 2;
constexpr const char* kOverlayHandImage = "NailSalon_Hand.png";
constexpr Vec2 kOverlayHandPosition{434, 436};

// A texture takes precedence over the image name. Scale and position are left to StampStroke(),
// which knows the space.
std::unique_ptr<Sprite> makeStamp(const Brush& brush) {
    auto stamp = brush.texture ? Sprite::createWithTexture(brush.texture) : Sprite::create(brush.image);
    stamp->setAnchorPoint({0.5f, 0.5f});
    stamp->setRotation(brush.rotation);
    stamp->setColor(brush.color);
    stamp->setBlendFunc(brush.blend);
    return stamp;
}

// How much longer a unit along each axis of `space` is in world space.
Vec2 worldScaleOf(const Node& space) {
    // The lengths of the transformed unit axes, so rotation does not affect them: a layer squashed
    // to 0.8 vertically gives (1, 0.8).
    const Affine t = space.nodeToWorldTransform();
    return {std::hypot(t.a, t.b), std::hypot(t.c, t.d)};
}

}  // namespace

std::vector<Vec2> strokeStampPositions(Vec2 last, Vec2 current, Vec2 offset) {
    std::vector<Vec2> positions;
    const float d = last.distance(current);
    // Written as a negation so that a NaN distance also yields no stamps.
    if (!(d > kStrokeMinDistance)) return positions;
    const int count = static_cast<int>(std::floor(d));
    positions.reserve(count);
    for (int i = 0; i < count; ++i) {
        // From (0, 0) to (5, 0) the stamps fall at x = 0, 1, 2, 3 and 4. The end point is left out
        // because the next segment starts there.
        const float t = static_cast<float>(i) / d;
        positions.push_back(last + (current - last) * t + offset);
    }
    return positions;
}

int StampStroke(Canvas& canvas, const Node& space, const Brush& brush, Vec2 stampOffset, Vec2& lastStrokePoint,
                Vec2 currentStrokePoint) {
    const std::vector<Vec2> positions = strokeStampPositions(lastStrokePoint, currentStrokePoint, stampOffset);
    // A slow finger moves 2 points or less per event: the stroke keeps its start until it
    // is long enough to stamp, so slow rubbing paints as fast rubbing does.
    if (positions.empty()) return 0;
    // Moved on only after the length check: two moves of 1.5 in one direction draw nothing, then 3
    // stamps over the whole 3 points.
    lastStrokePoint = currentStrokePoint;

    // Stamps are drawn in world space; they keep the shape they have in the layer's
    // space, squashed with everything else the layer shows.
    const Vec2 scale = worldScaleOf(space);
    canvas.begin();
    for (const Vec2& at : positions) {
        auto stamp = makeStamp(brush);
        stamp->setScale(brush.scaleX * scale.x, brush.scaleY * scale.y);
        stamp->setPosition(space.convertToWorldSpace(at));
        canvas.stamp(*stamp);
    }
    canvas.end();
    flushRenderer();
    return static_cast<int>(positions.size());
}

bool SweepCheckpoints(const Node& probe, std::span<Node* const> checkpoints, int& counter, int threshold) {
    const Rect probeBox = probe.boundingBox();
    for (Node* checkpoint : checkpoints) {
        // A covered checkpoint is skipped, so a probe resting on it does not count it again.
        if (checkpoint->opacity() != kCheckpointUntouched || !probeBox.intersects(checkpoint->boundingBox())) continue;
        checkpoint->setOpacity(kCheckpointCovered);
        // With the counter at 2 and a threshold of 3, a probe over two untouched checkpoints marks
        // the first and returns; the second stays untouched.
        if (++counter >= threshold) return true;
    }
    return false;
}

// The counter is not touched here; the caller sets it back to 0 itself.
void ResetCheckpoints(std::span<Node* const> checkpoints) {
    for (Node* checkpoint : checkpoints) checkpoint->setOpacity(kCheckpointUntouched);
}

void RevealCanvas(Canvas& canvas) { canvas.clear(kTransparent); }

void SnapshotInto(Canvas& canvas, Node& layer, std::span<Node* const> nodes) {
    flushRenderer();
    const float squash = layer.scaleY();
    layer.setScaleY(1);
    canvas.beginWithClear(kTransparent);
    for (Node* node : nodes) {
        // Hidden nodes are left out, so visibility must still be that of the old look when the
        // snapshot is taken.
        if (node->isVisible()) canvas.visitInto(*node);
    }
    canvas.end();
    layer.setScaleY(squash);
    flushRenderer();
}

void MaskSprite(Node& layer, ClippingNode*& overlay, const std::string& stencilImage, Vec2 stencilPosition,
                const std::string& contentImage, Vec2 contentPosition) {
    auto stencilSprite = Sprite::create(stencilImage);
    stencilSprite->setPosition(stencilPosition);
    auto content = Sprite::create(contentImage);
    content->setPosition(contentPosition);
    auto hand = Sprite::create(kOverlayHandImage);
    hand->setPosition(kOverlayHandPosition);

    // The caller's pointer must be null or refer to a live overlay, since it is dereferenced here
    // to remove the old one.
    if (overlay) {
        overlay->removeFromParent();
        overlay = nullptr;
    }
    auto clipping = ClippingNode::create();
    clipping->setInverted(true);
    clipping->setAlphaThreshold(0);
    clipping->addChild(std::move(content));
    // Added after the content at the same order, so the hand is drawn over it.
    clipping->addChild(std::move(hand));
    auto stencil = Node::create();
    stencil->addChild(std::move(stencilSprite));
    clipping->setStencil(std::move(stencil));
    overlay = layer.addChild(std::move(clipping), kOverlayZ);
}
