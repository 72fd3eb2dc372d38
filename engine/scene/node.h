#pragma once
// The scene graph's node: a transform, a place among its siblings, a look
// (visibility, opacity, colour) and children it owns.
//
// Transform. A node's frame is its content box (0, 0)-(contentSize). The anchor point
// (fractions of the content size) is the pivot of scale and rotation and, unless the
// node ignores it for positioning (layers and scenes do), the point that `position`
// places in the parent's space.
//
// Rotation is in degrees, clockwise positive. The two skew-rotation angles turn the
// node's x and y axes independently; setRotation sets both.
//
// Look. Opacity (0 to 255) and colour cascade: a node is displayed with its own value
// multiplied by its parent's displayed value (opacity / 255, colour channel / 255). So
// fading a panel fades its tools, and dimming a button to 150 dims its icon with it.
//
// Ownership. A parent owns its children. Removing a node detaches it at once (it is no
// longer drawn, hit or dispatched to, and its actions, schedules and listeners are
// released), but its memory is kept until the end of the frame, so a node may remove
// itself from inside its own call-back or handler.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/geometry.h"

namespace engine {

class Node;
class RenderContext;

// Other modules (actions, scheduling, input) attach things to nodes. They count their
// attachments here, and are told when a node is cleaned up so they can release them.
struct NodeAttachments {
    int actions = 0;
    int timers = 0;
    int listeners = 0;
    bool any() const { return actions || timers || listeners; }
};

using CleanupHook = void (*)(Node*);
// Registers a function called for every node that is cleaned up (removed from the
// tree, or destroyed) while it has attachments. Modules register once at start-up.
void addNodeCleanupHook(CleanupHook hook);

class Node {
public:
    Node();
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    static std::unique_ptr<Node> create() { return std::make_unique<Node>(); }

    // --- tree ---------------------------------------------------------------------
    // Adds a child; z-order ties are broken by order of arrival. Returns the child.
    template <class T>
    T* addChild(std::unique_ptr<T> child, int zOrder = 0) {
        T* raw = child.get();
        addChildNode(std::unique_ptr<Node>(std::move(child)), zOrder);
        return raw;
    }
    template <class T>
    T* addChild(std::unique_ptr<T> child, int zOrder, int tag) {
        T* raw = addChild(std::move(child), zOrder);
        raw->setTag(tag);
        return raw;
    }
    void removeFromParent();
    void removeChild(Node* child);
    void removeAllChildren();
    Node* parent() const { return parent_; }
    // Children sorted by (z-order, arrival).
    const std::vector<std::unique_ptr<Node>>& children() const;
    Node* childByTag(int tag) const;
    void setLocalZOrder(int z);
    int localZOrder() const { return zOrder_; }

    // --- transform ----------------------------------------------------------------
    void setPosition(Vec2 p) { position_ = p; dirty(); }
    void setPosition(float x, float y) { setPosition({x, y}); }
    Vec2 position() const { return position_; }
    void setPositionX(float x) { setPosition({x, position_.y}); }
    void setPositionY(float y) { setPosition({position_.x, y}); }

    void setAnchorPoint(Vec2 a) { anchor_ = a; dirty(); }
    Vec2 anchorPoint() const { return anchor_; }
    Vec2 anchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    void setIgnoreAnchorForPosition(bool ignore) { ignoreAnchor_ = ignore; dirty(); }
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }

    virtual void setContentSize(Size s) { size_ = s; dirty(); }
    Size contentSize() const { return size_; }

    void setScale(float s) { scaleX_ = scaleY_ = s; dirty(); }
    void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; dirty(); }
    void setScaleX(float s) { scaleX_ = s; dirty(); }
    void setScaleY(float s) { scaleY_ = s; dirty(); }
    float scaleX() const { return scaleX_; }
    float scaleY() const { return scaleY_; }

    void setRotation(float degrees) { rotX_ = rotY_ = degrees; dirty(); }
    float rotation() const { return rotX_; }
    // The skew-rotation angles: X turns the node's x axis, Y turns its y axis, so
    // equal angles are a plain rotation and different angles shear the node.
    void setRotationSkewX(float degrees) { rotX_ = degrees; dirty(); }
    void setRotationSkewY(float degrees) { rotY_ = degrees; dirty(); }
    float rotationSkewX() const { return rotX_; }
    float rotationSkewY() const { return rotY_; }

    // Node space -> parent space.
    const Affine& nodeToParentTransform() const;
    Affine parentToNodeTransform() const { return nodeToParentTransform().inverse(); }
    // Node space -> world (scene) space, which is design space.
    Affine nodeToWorldTransform() const;
    Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
    Vec2 convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }
    // Conversions relative to the anchor point, as touch handlers often want.
    Vec2 convertToNodeSpaceAR(Vec2 worldPoint) const { return convertToNodeSpace(worldPoint) - anchorPointInPoints(); }
    // The content box in the parent's space (axis-aligned bounds). Hit tests use it.
    Rect boundingBox() const;

    // --- look ---------------------------------------------------------------------
    void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setOpacity(int opacity);   // clamped to 0..255
    int opacity() const { return opacity_; }
    void setColor(Color3B c) { color_ = c; }
    Color3B color() const { return color_; }
    // Opacity and colour after cascading from the ancestors.
    int displayedOpacity() const;
    Color3B displayedColor() const;

    void setTag(int tag) { tag_ = tag; }
    int tag() const { return tag_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& name() const { return name_; }

    // --- life ---------------------------------------------------------------------
    // True while the node is in the running scene (actions and timers tick only then).
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    NodeAttachments& attachments() { return attachments_; }
    const NodeAttachments& attachments() const { return attachments_; }

    // --- drawing ------------------------------------------------------------------
    // Visits the subtree in drawing order: children with z < 0, this node, the rest.
    virtual void visit(RenderContext& ctx, const Affine& parentToWorld, std::uint8_t parentOpacity,
                       Color3B parentColor);
    // Draws this node alone; `world` maps its content box to world space.
    virtual void draw(RenderContext&, const Affine& /*world*/, Color4B /*premultiplied*/) {}
    // Calls f on every node of the subtree in drawing order (the order touches reverse).
    void forEachInDrawOrder(const std::function<void(Node*)>& f);

    // Frees the memory of every node removed during this frame. The director calls it
    // at the end of each frame; tests may call it directly.
    static void collectGarbage();
    // Number of nodes alive in the process (leak checks).
    static long liveCount();

protected:
    void dirty() { transformDirty_ = true; }

private:
    void addChildNode(std::unique_ptr<Node> child, int zOrder);
    std::unique_ptr<Node> detachChild(Node* child);
    void sortChildren() const;
    void cleanup();

    Node* parent_ = nullptr;
    mutable std::vector<std::unique_ptr<Node>> children_;
    mutable bool childrenDirty_ = false;
    std::uint64_t arrival_ = 0;
    int zOrder_ = 0;

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotX_ = 0, rotY_ = 0;
    bool ignoreAnchor_ = false;
    mutable Affine transform_;
    mutable bool transformDirty_ = true;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_ = kWhite;
    int tag_ = -1;
    std::string name_;

    bool running_ = false;
    NodeAttachments attachments_;
};

}  // namespace engine
