// The activity kit's pieces on small fixtures of their own.
#include <functional>
#include <optional>

#include "action/action.h"
#include "common/activity.h"
#include "common/hand_indication.h"
#include "input/events.h"
#include "ui/push_button.h"
#include "common/screen_kit.h"
#include "common/targets.h"
#include "common/tool_panel.h"
#include "ui/scroll_view.h"
#include "../support/game_test.h"

namespace {

using engine::Vec2;

// Builds a node with no parent yet, anchored at its middle, so position is its centre and it
// reaches half of size to each side. The caller owns the result until it passes it to addChild.
std::unique_ptr<engine::Node> box(Vec2 position, engine::Size size) {
    auto node = std::make_unique<engine::Node>();
    node->setContentSize(size);
    node->setAnchorPoint({0.5f, 0.5f});
    node->setPosition(position);
    return node;
}

// The parent is 768 by 1024 and centred at (384, 512), so at scale 1 its own coordinates agree
// with the root's. The first two checks convert the target's centre through the parent, so they
// hold at full size and at the 0.8 squash alike.
TEST(HitTest, NeverThroughAParentSquashedToNothing) {
    engine::Node root;
    engine::Node* parent = root.addChild(box({384, 512}, {768, 1024}));
    engine::Node* target = parent->addChild(box({100, 100}, {50, 50}));
    EXPECT_TRUE(hitTest(target, parent->convertToWorldSpace({100, 100})));
    parent->setScaleY(0.8f);
    EXPECT_TRUE(hitTest(target, parent->convertToWorldSpace({100, 100})));
    // A zero on either axis leaves the parent with no area, and its transform can no longer be
    // inverted. The two probes are the parent's centre, around which it collapses, and the spot
    // where the target shows at full size.
    for (Vec2 scale : {Vec2{0, 1}, Vec2{1, 0}, Vec2{0, 0}}) {
        parent->setScale(scale.x, scale.y);
        EXPECT_FALSE(hitTest(target, {384, 512})) << scale.x << " x " << scale.y;
        EXPECT_FALSE(hitTest(target, {100, 100})) << scale.x << " x " << scale.y;
    }
}

class ToolPanelTest : public gvtest::GameTest {
protected:
    static constexpr PanelTool kTools[] = {{"NextBtn.png", {100, 80}}, {"home.png", {300, 80}}};
    // The tests below rely on some of these figures: tool 1 rests at x 100 and waits at 100 + 1500
    // = 1600, it leaves for x -1000, and 150 is the opacity of a dimmed tool.
    static constexpr PanelMotion kMotion{1500, -1000, 1.0, 0.5, 0.15, {{0.98f, 1.05f}, {1.05f, 0.98f}, {1, 1}},
                                         "Panel Entry.mp3", 1.1f, 0.5, 2.0, 150};
    // The panel puts its tools on the layer before the scene is handed to run. The scene keeps
    // owning the layer, so the raw pointer stays good while that scene lives.
    ToolPanelTest() {
        auto scene = engine::Scene::create();
        layer = scene->addChild(engine::Layer::create());
        panel = ToolPanel(layer, kTools, kMotion, 5);
        run(std::move(scene));
    }
    engine::Node* layer = nullptr;
    ToolPanel panel;
};

TEST_F(ToolPanelTest, ToolsWaitOffScreenDimmedAndEnterAfterTheirDelays) {
    EXPECT_EQ(panel.tool(1)->position(), (Vec2{1600, 80}));
    EXPECT_EQ(panel.tool(2)->opacity(), 150);
    // Each entry pairs a tool number, counted from 1, with the delay in seconds before it sets
    // off.
    const PanelEntry entering[] = {{1, 0.4}, {2, 0.8}};
    panel.enter(entering);
    // At 0.35 s tool 1 is still inside its 0.4 s delay, so it has neither moved nor sounded. The
    // next step, to 0.45 s, shows that the sound belongs to the start of the movement and not to
    // the call of enter.
    driver.advance(0.35);
    EXPECT_EQ(panel.tool(1)->position().x, 1600);
    EXPECT_EQ(countAudio("effect Panel Entry.mp3"), 0);
    driver.advance(0.1);
    EXPECT_EQ(countAudio("effect Panel Entry.mp3"), 1);
    driver.advance(0.5);  // 0.95 s: tool 1 has arrived, tool 2 is on its way
    EXPECT_NEAR(panel.tool(1)->position().x, 100, 0.01);
    EXPECT_GT(panel.tool(2)->position().x, 300.5f);
    driver.advance(0.9);  // both settled
    EXPECT_NEAR(panel.tool(2)->position().x, 300, 0.01);
    EXPECT_FLOAT_EQ(panel.tool(2)->scaleX(), 1);
    EXPECT_EQ(countAudio("effect Panel Entry.mp3"), 2);

    const PanelEntry leaving[] = {{1, 0}};
    // The first list is empty, so no tool enters; the second sends tool 1 away. It slides along
    // its own height, so y stays at 80.
    panel.enter({}, leaving);
    driver.advance(1.01);
    EXPECT_EQ(panel.tool(1)->position(), (Vec2{-1000, 80}));
}

TEST_F(ToolPanelTest, OnlyAnEnabledFreeToolIsFoundInsideItsImage) {
    const PanelEntry entering[] = {{1, 0}, {2, 0}};
    panel.enter(entering);
    // Both delays are 0, so after a second tool 1 stands at its rest point, and the point taken
    // from rest lies on its image.
    driver.advance(1.0);
    const Vec2 onTool1 = layer->convertToWorldSpace(panel.rest(1));
    EXPECT_EQ(panel.toolAt(onTool1), 0);  // dimmed
    panel.enable(1);
    EXPECT_EQ(panel.toolAt(onTool1), 1);
    const engine::Rect image = panel.tool(1)->boundingBox();
    // The bounding box is in the layer's coordinates, so the point 2 to the right of its edge has
    // to be converted before toolAt can judge it.
    EXPECT_EQ(panel.toolAt(layer->convertToWorldSpace({image.maxX() + 2, image.center().y})), 0);
    panel.hold(1);
    EXPECT_EQ(panel.toolAt(onTool1), 0);  // held already
}

// Movement and pulse are separate here: hold ends the pulse and puts the scale back to 1, while
// the flight under way carries on to the rest point. Stopping everything on hold would strand the
// tool where it was caught.
TEST_F(ToolPanelTest, ACaughtToolStopsPulsingButStillLandsAndAnEnabledReleasePulsesAgain) {
    const PanelEntry entering[] = {{1, 0}};
    panel.enter(entering);
    panel.enable(1);
    driver.advance(0.2);  // in flight
    panel.hold(1);
    EXPECT_FLOAT_EQ(panel.tool(1)->scaleX(), 1);
    driver.advance(1.0);
    EXPECT_NEAR(panel.tool(1)->position().x, 100, 0.01);

    panel.release(1, 255);
    driver.advance(0.5);  // half a pulse
    EXPECT_GT(panel.tool(1)->scaleX(), 1.05f);
    // The opacity given to release decides what follows. With 255 the tool pulsed again; with 150
    // the pulse ends, the scale returns to 1 and the tool is dimmed.
    panel.release(1, 150);
    driver.advance(0.5);
    EXPECT_FLOAT_EQ(panel.tool(1)->scaleX(), 1);
    EXPECT_EQ(panel.tool(1)->opacity(), 150);
}

// Targets are numbered from 1 in list order, and 0 means none was met. The probe spans x 97 to
// 107, so it overlaps both a (90 to 110) and b (95 to 115), and the earlier one wins until it is
// used. It never reaches c (390 to 410).
TEST(TargetListTest, TheFirstUntouchedTargetMetCountsOnce) {
    engine::Node root;
    auto* a = root.addChild(box({100, 100}, {20, 20}));
    auto* b = root.addChild(box({105, 100}, {20, 20}));
    auto* c = root.addChild(box({400, 100}, {20, 20}));
    TargetList targets({a, b, c});
    auto probe = box({102, 100}, {10, 10});
    EXPECT_EQ(targets.firstMet(*probe), 1);
    targets.use(1);
    // A used target drops to opacity 254, one step below full, which the eye will hardly notice.
    EXPECT_EQ(a->opacity(), 254);
    EXPECT_EQ(targets.firstMet(*probe), 2);
    targets.use(2);
    EXPECT_EQ(targets.firstMet(*probe), 0);
    EXPECT_EQ(targets.usedCount(), 2);
    EXPECT_FALSE(targets.allUsed());
    targets.reset();
    EXPECT_EQ(targets.usedCount(), 0);
}

// The view shows x 0 to 200 of content 600 wide. The first item covers 10 to 90; the second covers
// 410 to 490, so it exists in the container but lies outside the visible part.
TEST(ItemPickerTest, ATapEndsWithinTenPointsInsideTheView) {
    engine::Node root;
    auto* view = root.addChild(engine::ScrollView::create({200, 100}, engine::ScrollDirection::Horizontal));
    view->setPosition(0, 0);
    view->setInnerContainerSize({600, 100});
    engine::Node* inside = view->container()->addChild(box({50, 50}, {80, 80}));
    engine::Node* beyond = view->container()->addChild(box({450, 50}, {80, 80}));
    ItemPicker picker(view, {inside, beyond});
    struct Case {
        Vec2 began, ended;
        int picked;
    };
    // Both 60 and 61 are still on the first item, so the third case fails for its 11 points of
    // travel alone. The last point, 150, falls in the gap between the items.
    const Case cases[] = {
        {{50, 50}, {50, 50}, 1},
        {{50, 50}, {60, 50}, 1},   // 10 points: still a tap
        {{50, 50}, {61, 50}, 0},   // a scroll
        {{450, 50}, {450, 50}, 0}, // outside the view
        {{150, 50}, {150, 50}, 0}, // in the view, on no item
    };
    for (const Case& c : cases) {
        picker.touchBegan(c.began);
        EXPECT_EQ(picker.touchEnded(c.ended), c.picked) << c.ended.x;
    }
}

class DropSlotTest : public gvtest::GameTest {};

// The item covers x 320 to 360 and y 300 to 340, the slot 270 to 330 both ways. They share only a
// corner and the item's centre is outside the slot, yet that is enough to snap. From (500, 500)
// nothing overlaps, so the item goes to the home point instead.
TEST_F(DropSlotTest, AnItemSnapsOntoTheSlotItMeetsAndOtherwiseGoesHome) {
    auto scene = engine::Scene::create();
    engine::Node* slot = scene->addChild(box({300, 300}, {60, 60}));
    engine::Node* item = scene->addChild(box({340, 320}, {40, 40}));
    run(std::move(scene));
    EXPECT_TRUE(dropOnto(item, slot, {50, 50}, 0.2));
    driver.advance(0.25);
    EXPECT_EQ(item->position(), (Vec2{300, 300}));
    item->setPosition({500, 500});
    EXPECT_FALSE(dropOnto(item, slot, {50, 50}, 0.2));
    driver.advance(0.25);
    EXPECT_EQ(item->position(), (Vec2{50, 50}));
}

}  // namespace

// --- the idle hint, on a bare activity -------------------------------------------------------

namespace idle {

// Needs static storage, because the constexpr frame below holds its address.
Hand_Indication* hintPointer = nullptr;

// A level with one tool waiting at (200, 300) for the point (500, 700), or a choice to tap
// there, and a push button at (600, 200) that takes its touches for itself.
class WaitingLevel : public Activity {
public:
    // Static, so it exists before the base constructor receives it.
    static constexpr ActivityFrame kFrame{1, &hintPointer, 500, {"home.png", {60, 960}}, {nullptr, {}}, 10, 1.0f,
                                          -1, 0, 0, 0};
    WaitingLevel() : Activity(kFrame) {
        button = addChild(engine::PushButton::create("NextBtn.png"), 20);
        button->setPosition({600, 200});
    }
    bool tap = false;
    engine::PushButton* button = nullptr;

protected:
    void touchBegan(Vec2) override {}
    void touchMoved(Vec2) override {}
    void touchEnded(Vec2) override {}
    std::optional<HintDrag> idleHint() const override {
        return tap ? HintDrag::tapOn({200, 300}) : HintDrag{{200, 300}, {500, 700}};
    }
};

class IdleKit : public gvtest::GameTest {
protected:
    IdleKit() {
        auto scene = engine::Scene::create();
        level = scene->addChild(std::make_unique<WaitingLevel>());
        run(std::move(scene));
    }
    // Goes by position alone: a hand faded to nothing in the middle of a blink still counts as
    // out.
    bool handOut() const { return level->hint()->hand()->position() != Hand_Indication::kParked; }
    // Whether the hand came within `seconds`, looking every frame.
    bool handWithin(double seconds) {
        // Stops at the first frame that shows the hand, so a success uses up only the time it
        // took, and a caller's later waits count from the moment the hand appeared.
        for (double t = 0; t < seconds; t += 1.0 / 60) {
            driver.frames(1);
            if (handOut()) return true;
        }
        return false;
    }
    WaitingLevel* level = nullptr;
};

TEST_F(IdleKit, NoHandWhileThePromptIsOpenOrInputIsOffOrAButtonIsHeld) {
    driver.advance(2);  // the first hint has not come yet
    struct Case {
        const char* what;
        std::function<void()> begin, end;
    };
    // Each begin blocks the hint and the matching end lifts the block. The back key does both for
    // the prompt, since it toggles it.
    const Case cases[] = {
        {"exit prompt open", [this] { driver.back(); }, [this] { driver.back(); }},
        {"input off", [] { engine::setInputEnabled(false); }, [] { engine::setInputEnabled(true); }},
        {"a button held", [this] { driver.touchDown({600, 200}); }, [this] { driver.touchUp({600, 200}); }},
    };
    for (const Case& c : cases) {
        c.begin();
        // Ten seconds is well past the six-second wait, so a hand that stays away is being held
        // back and is not merely late.
        EXPECT_FALSE(handWithin(10)) << c.what;
        c.end();
        // Six quiet seconds from then: the hand, and not before.
        EXPECT_FALSE(handWithin(5.5)) << c.what;
        EXPECT_TRUE(handWithin(0.5 + 0.25 + 0.05)) << c.what;
        // A touch sends the hand away again, so the next case starts with it parked.
        driver.tap({384, 600});
        EXPECT_FALSE(handOut()) << c.what;
    }
}

TEST_F(IdleKit, ATouchWhoseEndWasLostWhileInputWasOffDoesNotHoldTheHandBackForEver) {
    driver.touchDown({384, 600});
    engine::setInputEnabled(false);
    driver.touchUp({384, 600});  // never delivered
    engine::setInputEnabled(true);
    // The level saw a touch begin and no end. Were it still counted as held, the hand would never
    // come.
    EXPECT_TRUE(handWithin(6.3));
}

TEST_F(IdleKit, TheHandDragsOnceOrTapsInPlaceAndLeavesALevelsOwnDemonstrationAlone) {
    // The drag: from the tool to its target over a second, then gone.
    ASSERT_TRUE(handWithin(6.3));
    const engine::Sprite* hand = level->hint()->hand();
    EXPECT_EQ(hand->position(), Vec2(200, 300));
    driver.advance(1.1);
    EXPECT_NEAR(hand->position().distance({500, 700}), 0, 0.5f);
    driver.advance(0.5);
    EXPECT_FALSE(handOut());

    // The tap: the hand blinks where the choice is.
    level->tap = true;
    // The tap is a fresh touch, so the wait starts over, and the next hint asks idleHint again and
    // gets the tap.
    driver.tap({384, 600});
    ASSERT_TRUE(handWithin(6.3));
    driver.advance(0.5);
    EXPECT_EQ(hand->position(), Vec2(200, 300));
    EXPECT_GT(hand->opacity(), 0);

    // A demonstration the level runs for ever is not cut short by the idle hint.
    driver.tap({384, 600});
    // The count of -1 repeats without end. The idle hint would put the hand at x 200, so finding
    // it at 150 or less after ten seconds shows that the level's own movement still has it.
    level->hint()->OneWayMove({100, 100}, {150, 150}, 0, 0, 1, -1);
    driver.advance(10);
    EXPECT_TRUE(handOut());
    EXPECT_LE(hand->position().x, 150);
}

}  // namespace idle
