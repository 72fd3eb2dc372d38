/*
 * Builds small node trees by hand and checks their transforms, draw order, inherited look and
 * lifetime. The pointer from create owns the root, while addChild takes over a child and hands
 * back a plain pointer that is good only while the tree, or the pending garbage, holds it. No
 * director runs here, so the lifetime test calls onEnter and collectGarbage itself.
 */
#include <gtest/gtest.h>

#include "scene/node.h"
#include "scene/scene.h"

using namespace engine;

namespace {

void expectNear(Vec2 a, Vec2 b) {
    EXPECT_NEAR(a.x, b.x, 1e-3f);
    EXPECT_NEAR(a.y, b.y, 1e-3f);
}

}  // namespace

TEST(NodeTransform, AnchorRotationScaleAndNesting) {
    auto parent = Node::create();
    parent->setPosition(100, 200);
    auto* child = parent->addChild(Node::create());
    child->setContentSize({40, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    // The anchor lands on the position.
    expectNear(child->convertToWorldSpace({20, 10}), {110, 210});
    // Clockwise rotation by 90 degrees turns the node's +x towards world -y.
    child->setRotation(90);
    // This point lies 20 to the right of the anchor (20, 10); the turn makes that (0, -20), so y
    // goes from 210 to 190.
    expectNear(child->convertToWorldSpace({40, 10}), {110, 190});
    // Scale about the anchor.
    child->setRotation(0);
    child->setScale(2, 3);
    // The corner is (-20, -10) from the anchor, scaled to (-40, -30): 110 - 40 = 70 and 210 - 30 =
    // 180.
    expectNear(child->convertToWorldSpace({0, 0}), {70, 180});
    // World to node is the inverse.
    expectNear(child->convertToNodeSpace({70, 180}), {0, 0});
    // Bounding box in the parent's space.
    const Rect box = child->boundingBox();
    // The anchor is at (10, 10) in the parent: the left edge is 10 - 2 * 20, the top 10 + 3 * 10.
    EXPECT_NEAR(box.minX(), -30, 1e-3f);
    EXPECT_NEAR(box.maxY(), 40, 1e-3f);
}

TEST(NodeTransform, SkewAnglesTurnOneAxisEach) {
    auto n = Node::create();
    n->setContentSize({10, 10});
    n->setRotationSkewX(90);  // only the x axis turns
    expectNear(n->convertToWorldSpace({10, 0}), {0, -10});
    expectNear(n->convertToWorldSpace({0, 10}), {0, 10});
}

TEST(LayerTransform, VerticalSquashIsAboutTheCentre) {
    auto layer = Layer::create();
    layer->setScaleY(0.8f);
    // The height 512 stays put, while 0 rises to 102.4 and 1024 drops to 921.6.
    for (float y : {0.f, 150.f, 512.f, 1024.f})
        expectNear(layer->convertToWorldSpace({284, y}), {284, 512 + 0.8f * (y - 512)});
}

TEST(NodeTree, ZOrderTiesFollowArrival) {
    auto root = Node::create();
    auto* a = root->addChild(Node::create(), 1);
    auto* b = root->addChild(Node::create(), 0);
    auto* c = root->addChild(Node::create(), 1);
    auto* d = root->addChild(Node::create(), -1);
    std::vector<Node*> order;
    root->forEachInDrawOrder([&](Node* n) { order.push_back(n); });
    // A negative order draws before the parent itself, the rest after it; a and c tie at 1 and
    // keep the order they were added in.
    EXPECT_EQ(order, (std::vector<Node*>{d, root.get(), b, a, c}));
    a->setLocalZOrder(5);
    order.clear();
    root->forEachInDrawOrder([&](Node* n) { order.push_back(n); });
    EXPECT_EQ(order.back(), a);
}

TEST(NodeLook, OpacityAndColourCascade) {
    auto root = Node::create();
    root->setOpacity(150);
    root->setColor({255, 128, 0});
    auto* child = root->addChild(Node::create());
    child->setOpacity(254);
    EXPECT_EQ(child->opacity(), 254);  // own value is kept: games store state in it
    // 254 * 150 / 255 is 149.4, kept as a whole number.
    EXPECT_EQ(child->displayedOpacity(), 149);
    EXPECT_EQ(child->displayedColor(), (Color3B{255, 128, 0}));
    child->setOpacity(400);
    EXPECT_EQ(child->opacity(), 255);
}

TEST(NodeLife, RemovalIsDeferredToTheEndOfTheFrame) {
    const long before = Node::liveCount();
    {
        auto scene = Scene::create();
        scene->onEnter();
        auto* child = scene->addChild(Node::create());
        auto* grandchild = child->addChild(Node::create());
        EXPECT_TRUE(grandchild->isRunning());
        child->removeFromParent();
        // Detached at once, but still valid memory until garbage is collected.
        EXPECT_EQ(child->parent(), nullptr);
        EXPECT_FALSE(grandchild->isRunning());
        EXPECT_TRUE(scene->children().empty());
        // The scene, the child and the grandchild all still count, as the removed pair waits for
        // collection.
        EXPECT_EQ(Node::liveCount(), before + 3);
        Node::collectGarbage();
        EXPECT_EQ(Node::liveCount(), before + 1);
    }
    EXPECT_EQ(Node::liveCount(), before);
}
