#pragma once
// A stencil clipping node: its children are drawn only where its stencil (a node
// subtree of its own, not a child) has pixels whose alpha exceeds the threshold, or,
// when inverted, only where it has none. At threshold 1 (the default) the stencil's
// whole quads count, transparent pixels included; at 0, every pixel with any alpha.
#include <memory>
#include "scene/node.h"

namespace engine {

class ClippingNode : public Node {
public:
    ClippingNode();
    ~ClippingNode() override;
    static std::unique_ptr<ClippingNode> create(std::unique_ptr<Node> stencil = nullptr);

    void setStencil(std::unique_ptr<Node> stencil);
    Node* stencil() const { return stencil_.get(); }
    void setInverted(bool inverted) { inverted_ = inverted; }
    bool isInverted() const { return inverted_; }
    // Below 1, only stencil pixels with alpha above the threshold (0 to 1) count.
    void setAlphaThreshold(float threshold) { threshold_ = threshold; }
    float alphaThreshold() const { return threshold_; }

    void onEnter() override;
    void onExit() override;
    void visit(RenderContext& ctx, const Affine& parentToWorld, std::uint8_t parentOpacity,
               Color3B parentColor) override;

private:
    std::unique_ptr<Node> stencil_;
    bool inverted_ = false;
    float threshold_ = 1;
};

}  // namespace engine
