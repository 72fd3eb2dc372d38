/*
 * Keeps a tree of owned nodes and walks it to place, tint and draw them. Sibling order and
 * transforms are cached behind dirty flags and rebuilt on the next read, even from const methods.
 * A removed node leaves its parent, exits, has its attachments released and then waits in a
 * process-wide graveyard until collectGarbage() runs, so code still running inside it keeps a live
 * object. The graveyard, hooks and counters have no locking, so nodes must be used from one thread
 * at a time.
 */
#include "scene/node.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

std::vector<CleanupHook>& cleanupHooks() {
    static std::vector<CleanupHook> hooks;
    return hooks;
}
std::vector<std::unique_ptr<Node>>& graveyard() {
    static std::vector<std::unique_ptr<Node>> nodes;
    return nodes;
}
// Stamped on each add, so a child that is removed and added again goes behind its siblings of
// equal z-order.
std::uint64_t nextArrival = 1;
long liveNodes = 0;

// Multiplies two values as fractions of 255, rounded to nearest: 128 by 128 gives 64, and 255
// leaves the other unchanged.
std::uint8_t mul255(int a, int b) { return static_cast<std::uint8_t>((a * b + 127) / 255); }

}  // namespace

void addNodeCleanupHook(CleanupHook hook) {
    auto& hooks = cleanupHooks();
    if (std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

Node::Node() { ++liveNodes; }

Node::~Node() {
    // Children go first so that hooks never see a child whose parent is half destroyed.
    children_.clear();
    // The derived destructors have already run, so a hook sees only the Node part here.
    if (attachments_.any())
        for (CleanupHook hook : cleanupHooks()) hook(this);
    --liveNodes;
}

long Node::liveCount() { return liveNodes; }

void Node::collectGarbage() {
    // Destroying a node may remove others (a destructor never should, but be safe).
    while (!graveyard().empty()) {
        // The list is moved out first, so nodes removed by a destructor land in the emptied
        // graveyard and go in the next round.
        auto doomed = std::move(graveyard());
        graveyard().clear();
        doomed.clear();
    }
}

void Node::addChildNode(std::unique_ptr<Node> child, int zOrder) {
    if (!child) return;
    if (child->parent_) return;  // a node has one parent; the owner handed us a bad pointer
    child->parent_ = this;
    child->zOrder_ = zOrder;
    child->arrival_ = nextArrival++;
    Node* raw = child.get();
    children_.push_back(std::move(child));
    childrenDirty_ = true;
    // Entered last, once the child is linked, so its onEnter can already use its parent.
    if (running_) raw->onEnter();
}

const std::vector<std::unique_ptr<Node>>& Node::children() const {
    // The reference returned is to the live list, so adding or removing children can invalidate
    // it.
    sortChildren();
    return children_;
}

void Node::sortChildren() const {
    if (!childrenDirty_) return;
    std::stable_sort(children_.begin(), children_.end(), [](const auto& a, const auto& b) {
        if (a->zOrder_ != b->zOrder_) return a->zOrder_ < b->zOrder_;
        return a->arrival_ < b->arrival_;
    });
    childrenDirty_ = false;
}

void Node::setLocalZOrder(int z) {
    if (z == zOrder_) return;
    zOrder_ = z;
    if (parent_) parent_->childrenDirty_ = true;
}

Node* Node::childByTag(int tag) const {
    // If several children share a tag, the first in drawing order wins.
    for (const auto& c : children())
        if (c->tag_ == tag) return c.get();
    return nullptr;
}

std::unique_ptr<Node> Node::detachChild(Node* child) {
    // Pointers are only compared, so null or a node that is not a child finds nothing.
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> owned = std::move(*it);
    children_.erase(it);
    // parent_ is cleared only after the exit and the hooks, so both can still reach the parent,
    // although its list no longer holds this node.
    if (owned->running_) owned->onExit();
    owned->cleanup();
    owned->parent_ = nullptr;
    return owned;
}

void Node::removeChild(Node* child) {
    if (auto owned = detachChild(child)) graveyard().push_back(std::move(owned));
}

void Node::removeFromParent() {
    if (parent_) parent_->removeChild(this);
}

void Node::removeAllChildren() {
    while (!children_.empty()) removeChild(children_.back().get());
}

void Node::cleanup() {
    if (attachments_.any())
        for (CleanupHook hook : cleanupHooks()) hook(this);
    for (auto& c : children_) c->cleanup();
}

void Node::onEnter() {
    // Set before the children enter, so one added meanwhile is entered by addChildNode; the
    // running_ test below keeps a child from entering twice.
    running_ = true;
    // Copy: a child's onEnter may add siblings.
    std::vector<Node*> kids;
    kids.reserve(children_.size());
    for (auto& c : children_) kids.push_back(c.get());
    for (Node* c : kids) if (!c->running_) c->onEnter();
}

void Node::onExit() {
    running_ = false;
    for (auto& c : children_) if (c->running_) c->onExit();
}

const Affine& Node::nodeToParentTransform() const {
    if (!transformDirty_) return transform_;
    // Clockwise rotation in a y-up space: the x axis turns to (cos, -sin).
    const float rx = degToRad(rotX_), ry = degToRad(rotY_);
    // (a, b) is the node's x axis in the parent's space and (c, d) its y axis. At 90 degrees and
    // scale 1 they are (0, -1) and (1, 0).
    const float a = std::cos(rx) * scaleX_, b = -std::sin(rx) * scaleX_;
    const float c = std::sin(ry) * scaleY_, d = std::cos(ry) * scaleY_;
    const Vec2 ap = anchorPointInPoints();
    // Where the anchor lands in the parent. When the anchor is ignored, position places the
    // unscaled box's corner, but the anchor is still the pivot.
    const Vec2 origin = ignoreAnchor_ ? position_ + ap : position_;
    // The translation sends the anchor to origin: a 100 by 50 box anchored at its centre, scaled
    // by 2 and placed at (200, 100), gets (100, 50).
    transform_ = {a, b, c, d, origin.x - (a * ap.x + c * ap.y), origin.y - (b * ap.x + d * ap.y)};
    transformDirty_ = false;
    return transform_;
}

Affine Node::nodeToWorldTransform() const {
    Affine t = nodeToParentTransform();
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect({0, 0, size_.width, size_.height});
}

void Node::setOpacity(int opacity) { opacity_ = static_cast<std::uint8_t>(std::clamp(opacity, 0, 255)); }

int Node::displayedOpacity() const {
    int o = opacity_;
    for (const Node* p = parent_; p; p = p->parent_) o = mul255(o, p->opacity_);
    return o;
}

Color3B Node::displayedColor() const {
    Color3B c = color_;
    for (const Node* p = parent_; p; p = p->parent_)
        c = {mul255(c.r, p->color_.r), mul255(c.g, p->color_.g), mul255(c.b, p->color_.b)};
    return c;
}

void Node::visit(RenderContext& ctx, const Affine& parentToWorld, std::uint8_t parentOpacity, Color3B parentColor) {
    if (!visible_) return;
    const Affine world = parentToWorld * nodeToParentTransform();
    const std::uint8_t opacity = mul255(opacity_, parentOpacity);
    const Color3B color{mul255(color_.r, parentColor.r), mul255(color_.g, parentColor.g), mul255(color_.b, parentColor.b)};
    const auto& kids = children();
    size_t i = 0;
    // i carries over to the loop after draw(), which goes on with the children at z 0 and above.
    for (; i < kids.size() && kids[i]->zOrder_ < 0; ++i) kids[i]->visit(ctx, world, opacity, color);
    // Premultiplied: the colour is scaled by the opacity.
    draw(ctx, world, Color4B{mul255(color.r, opacity), mul255(color.g, opacity), mul255(color.b, opacity), opacity});
    for (; i < kids.size(); ++i) kids[i]->visit(ctx, world, opacity, color);
}

// Same order as visit(), but visibility is not tested, so f also gets hidden nodes.
void Node::forEachInDrawOrder(const std::function<void(Node*)>& f) {
    const auto& kids = children();
    size_t i = 0;
    for (; i < kids.size() && kids[i]->zOrder_ < 0; ++i) kids[i]->forEachInDrawOrder(f);
    f(this);
    for (; i < kids.size(); ++i) kids[i]->forEachInDrawOrder(f);
}

}  // namespace engine
