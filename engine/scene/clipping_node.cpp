/*
 * Shows a node's content only where its stencil node's shape allows. The stencil is owned apart
 * from the content, so enter, exit and drawing are passed on to it by hand.
 */
#include "scene/clipping_node.h"

#include "gfx/render_context.h"

namespace engine {

ClippingNode::ClippingNode() = default;
ClippingNode::~ClippingNode() = default;

std::unique_ptr<ClippingNode> ClippingNode::create(std::unique_ptr<Node> stencil) {
    auto node = std::make_unique<ClippingNode>();
    node->setStencil(std::move(stencil));
    return node;
}

void ClippingNode::setStencil(std::unique_ptr<Node> stencil) {
    // The old stencil must leave before the assignment destroys it; the new one enters only if
    // this node is already running.
    if (stencil_ && stencil_->isRunning()) stencil_->onExit();
    stencil_ = std::move(stencil);
    if (stencil_ && isRunning()) stencil_->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    if (stencil_) stencil_->onEnter();
}

void ClippingNode::onExit() {
    if (stencil_) stencil_->onExit();
    Node::onExit();
}

void ClippingNode::visit(RenderContext& ctx, const Affine& parentToWorld, std::uint8_t parentOpacity,
                         Color3B parentColor) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(ctx, parentToWorld, parentOpacity, parentColor);
        return;
    }
    // The mask is the stencil's shape alone: fading or tinting the clipped content
    // must not change where it shows.
    ctx.beginClipMask(threshold_);
    // The stencil is placed like a child, in this node's space. It has to be drawn before
    // beginClippedContent(), between the two mask calls.
    stencil_->visit(ctx, parentToWorld * nodeToParentTransform(), 255, kWhite);
    ctx.beginClippedContent(inverted_);
    Node::visit(ctx, parentToWorld, parentOpacity, parentColor);
    ctx.endClip();
}

}  // namespace engine
