/*
 * Steps the driver's time through the shared effect helpers and checks the node's scale and
 * running actions at chosen moments, since a pulse has to give back the scale it found and leave
 * nothing running. The sound helper is judged by the recorded audio lines, the sprite helper by
 * the node it adds. Each test hangs its nodes on the layer of a scene that SetUp has already put
 * on screen.
 */
#include "common/effects.h"

#include "action/action.h"
#include "../support/game_test.h"

namespace {

using engine::Vec2;

class EffectsTest : public gvtest::GameTest {
protected:
    void SetUp() override {
        auto scene = engine::Scene::create();
        layer = scene->addChild(engine::Layer::create());
        run(std::move(scene));
    }
    engine::Node* layer = nullptr;
};

TEST_F(EffectsTest, PulseDipsByATenthAndEndsExactlyWhereItStarted) {
    struct Case {
        float scale;
    };
    for (const Case& c : {Case{1.0f}, Case{0.8f}}) {
        engine::Node* node = layer->addChild(engine::Node::create());
        node->setScale(c.scale);
        // The timeline is 0.2 s of waiting, 0.3 s down and 0.3 s back. The dip is subtracted, not
        // multiplied: 1.0 goes to 0.9 and 0.8 to 0.7.
        Scale_In_out(node, 0.2f, 1);
        driver.advance(0.2 + 0.3);
        EXPECT_NEAR(node->scaleX(), c.scale - 0.1f, 1e-4) << c.scale;
        EXPECT_NEAR(node->scaleY(), c.scale - 0.1f, 1e-4) << c.scale;
        // The extra frame lets the sequence finish, so that no action is left on the node.
        driver.advance(0.3 + 1.0 / 60);
        EXPECT_FLOAT_EQ(node->scaleX(), c.scale);
        EXPECT_FLOAT_EQ(node->scaleY(), c.scale);
        EXPECT_FALSE(engine::isRunningAnyAction(node));
    }
}

// A count of 0 keeps the 0.2 s delay and skips the dip, so even an uneven scale comes through
// untouched.
TEST_F(EffectsTest, PulseWithNoRepetitionsOnlyWaits) {
    engine::Node* node = layer->addChild(engine::Node::create());
    node->setScale(0.5f, 0.7f);
    Scale_In_out(node, 0.2f, 0);
    driver.advance(0.1);
    EXPECT_TRUE(engine::isRunningAnyAction(node));
    driver.advance(0.2);
    EXPECT_FALSE(engine::isRunningAnyAction(node));
    EXPECT_FLOAT_EQ(node->scaleX(), 0.5f);
    EXPECT_FLOAT_EQ(node->scaleY(), 0.7f);
}

TEST_F(EffectsTest, NegativeCountMeansPracticallyForever) {
    engine::Node* node = layer->addChild(engine::Node::create());
    Scale_In_out(node, 0, -2);
    // Thirty seconds would hold about fifty pulses of 0.6 s, far more than a small count could
    // fill.
    driver.advance(30);
    EXPECT_TRUE(engine::isRunningAnyAction(node));
}

TEST_F(EffectsTest, TapSoundPlaysTheTapEffectOnce) {
    TapSound();
    EXPECT_EQ(audioLines, (std::vector<std::string>{"effect FruteTap.mp3"}));
}

TEST_F(EffectsTest, CreateSpriteAddsAPlacedScaledSpriteOfTheImagesSize) {
    engine::Node* parent = layer->addChild(engine::Node::create());
    parent->setPosition(50, 60);
    engine::Sprite* sprite = createSprite(parent, "home.png", {10, 20}, 1, 1, 7);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->parent(), parent);
    EXPECT_EQ(sprite->localZOrder(), 7);
    EXPECT_EQ(sprite->contentSize(), (engine::Size{100, 100}));
    EXPECT_EQ(sprite->position(), (Vec2{10, 20}));
    // The parent's (50, 60) plus the sprite's (10, 20) gives (60, 80), so the position is the
    // sprite's centre.
    EXPECT_EQ(engine::testkit::Driver::worldCenter(sprite), (Vec2{60, 80}));

    engine::Sprite* scaled = createSprite(parent, "home.png", {0, 0}, 2, 0.5f, 0);
    EXPECT_FLOAT_EQ(scaled->scaleX(), 2);
    EXPECT_FLOAT_EQ(scaled->scaleY(), 0.5f);
}

}  // namespace
