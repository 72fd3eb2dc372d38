// Push buttons: what the callback hears, which touches a button takes and which it lets
// through to what lies below.

#include <gmock/gmock.h>

#include "action/action.h"
#include "ui_fixture.h"

using namespace ui_test;
using ::testing::ElementsAre;
using E = TouchEventType;

namespace {

// The base fixture supplies the driver, a layer, and two records: heard lists the events from
// buttons made with addButton, and touchesBelow counts the touches that got past the buttons.
class PushButtonTest : public UiTest {};

TEST_F(PushButtonTest, TakesItsImageSizeAndStartsEnabledAndUnpressed) {
    PushButton* b = addButton(layer, {200, 300});
    // The button is centred on its position, so at (200, 300) it covers x from 150 to 250 and y
    // from 275 to 325. The touches in the tests below rely on this.
    EXPECT_EQ(b->contentSize(), (Size{100, 50}));
    EXPECT_EQ(b->imageName(), "Button.png");
    EXPECT_TRUE(b->isEnabled());
    EXPECT_FALSE(b->isPressed());
}

TEST_F(PushButtonTest, ReportsBeganAndEndedForATapAndIsPressedOnlyInBetween) {
    PushButton* b = addButton(layer, {200, 300});
    driver.touchDown({210, 290});
    EXPECT_TRUE(b->isPressed());
    driver.touchUp({210, 290});
    EXPECT_FALSE(b->isPressed());
    EXPECT_THAT(heard, ElementsAre(Record{b, E::Began}, Record{b, E::Ended}));
    EXPECT_EQ(touchesBelow, 0);
}

TEST_F(PushButtonTest, ReportsMovedAndCanceledWhenLiftedOutside) {
    PushButton* b = addButton(layer, {200, 300});
    driver.touchDown({200, 300});
    driver.touchMove({230, 300});
    EXPECT_TRUE(b->isPressed());
    driver.touchMove({400, 300});
    EXPECT_FALSE(b->isPressed());  // the finger left: no longer drawn pressed
    driver.touchUp({400, 300});
    // Both moves are reported as Moved, inside or outside; where the finger lifts decides between
    // Ended and Canceled.
    EXPECT_THAT(heard, ElementsAre(Record{b, E::Began}, Record{b, E::Moved}, Record{b, E::Moved},
                                   Record{b, E::Canceled}));
}

TEST_F(PushButtonTest, ComingBackInsideBeforeLiftingStillEnds) {
    PushButton* b = addButton(layer, {200, 300});
    driver.drag({{200, 300}, {400, 300}, {205, 300}}, 100);
    ASSERT_FALSE(heard.empty());
    // Only the last event is compared, as the number of Moved events depends on the steps of the
    // drag.
    EXPECT_EQ(heard.back(), (Record{b, E::Ended}));
}

// One way to alter a button or the layer that holds it, and whether the button should then still
// take a tap.
struct ShieldCase {
    const char* what;
    std::function<void(PushButton*, Node* holder)> set;
    bool buttonTakes;
};

TEST_F(PushButtonTest, AnEnabledShownButtonTakesTheTouchAndOthersLetItThrough) {
    const ShieldCase cases[] = {
        {"enabled", [](PushButton*, Node*) {}, true},
        {"without a callback",
         [](PushButton* b, Node*) { b->addTouchEventListener(nullptr); }, true},
        {"at opacity 0", [](PushButton* b, Node*) { b->setOpacity(0); }, true},
        {"disabled", [](PushButton* b, Node*) { b->setEnabled(false); }, false},
        {"hidden", [](PushButton* b, Node*) { b->setVisible(false); }, false},
        {"in a hidden layer", [](PushButton*, Node* holder) { holder->setVisible(false); }, false},
        // A closed prompt is a layer shrunk to nothing: it must not catch the screen.
        {"in a layer scaled to 0", [](PushButton*, Node* holder) { holder->setScale(0); }, false},
        {"scaled to 0 itself", [](PushButton* b, Node*) { b->setScale(0); }, false},
    };
    for (const ShieldCase& c : cases) {
        SCOPED_TRACE(c.what);
        Layer* holder = layer->addChild(Layer::create(), 10);
        PushButton* b = addButton(holder, {384, 512}, "Backdrop.png");
        c.set(b, holder);
        // The records belong to the fixture and run on through the loop, so they are cleared for
        // each case.
        heard.clear();
        touchesBelow = 0;
        driver.tap({384, 512});
        EXPECT_EQ(touchesBelow, c.buttonTakes ? 0 : 1);
        // Silence has two causes: the touch went through, or the button took it with no callback
        // to tell. Wrapping the label in a string compares the text and not the pointers.
        EXPECT_EQ(heard.empty(), !c.buttonTakes || c.what == std::string("without a callback"));
        holder->removeFromParent();
        // A removed node is freed at the end of a frame; running one finishes this case before the
        // next is built on the same spot.
        driver.frames(1);
    }
}

// The exit prompt: a backdrop button with no handler under the Yes and No buttons, in a
// layer squashed vertically, so nothing below hears a tap while it is open.
TEST_F(PushButtonTest, APromptBackdropShieldsTheScreenWhileItsButtonsStillWork) {
    Layer* prompt = layer->addChild(Layer::create(), 5000);
    // Made directly and not with addButton, so it has no callback and its touches leave nothing in
    // heard.
    PushButton* backdrop = prompt->addChild(PushButton::create("Backdrop.png"), 10);
    backdrop->setPosition(384, 512);
    backdrop->setScale(1.0f, 1.5f);
    // It has the same order as the backdrop but is added later, so it lies on top and gets the tap
    // first.
    PushButton* yes = addButton(prompt, {284, 150}, "Button.png", 10);
    yes->setTag(1);
    prompt->setScaleY(0.8f);

    driver.tap({384, 600});  // on the backdrop only
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_TRUE(heard.empty());

    // Yes sits at y = 512 + 0.8 (150 - 512) = 222.4 on the screen.
    driver.tap({284, 222.4f});
    EXPECT_THAT(heard, ElementsAre(Record{yes, E::Began}, Record{yes, E::Ended}));
    EXPECT_EQ(touchesBelow, 0);

    driver.tap({700, 100});  // off the prompt
    EXPECT_EQ(touchesBelow, 1);

    // Closing shrinks the prompt to 0: taps reach the screen again.
    runAction(prompt, easeBackOut(scaleTo(0.2, 0)));
    // The closing action takes 0.2 s, so after 0.3 s the scale has settled at 0.
    driver.advance(0.3);
    driver.tap({384, 512});
    // The count was not cleared: one tap beside the prompt and one after it closed.
    EXPECT_EQ(touchesBelow, 2);
}

TEST_F(PushButtonTest, ATouchDisabledOrHiddenWhileHeldEndsCanceled) {
    const std::function<void(PushButton*)> changes[] = {
        [](PushButton* b) { b->setEnabled(false); },
        [](PushButton* b) { b->setVisible(false); },
    };
    for (const auto& change : changes) {
        PushButton* b = addButton(layer, {200, 300});
        heard.clear();
        driver.touchDown({200, 300});
        // The change comes between press and lift. The finger lifts inside the button, which would
        // otherwise give Ended, so Canceled comes from the change alone.
        change(b);
        driver.touchUp({200, 300});
        EXPECT_THAT(heard, ElementsAre(Record{b, E::Began}, Record{b, E::Canceled}));
        // The next round puts its button on the same spot.
        b->removeFromParent();
    }
}

TEST_F(PushButtonTest, MayRemoveItselfOrReplaceItsCallbackFromInsideIt) {
    PushButton* b = layer->addChild(PushButton::create("Button.png"));
    b->setPosition(200, 300);
    int calls = 0;
    b->addTouchEventListener([&](PushButton* sender, TouchEventType e) {
        ++calls;
        if (e != E::Ended) return;
        // Replaces the callback while it is running. The new one would add 100, so a final count
        // of 2, one each for Began and Ended, shows that it was not called.
        sender->addTouchEventListener([&](PushButton*, TouchEventType) { calls += 100; });
        sender->removeFromParent();
    });
    // Taken with the button already in the scene, so a lower count after the tap means its
    // listening has ended.
    const std::size_t before = EventDispatcher::shared().listenerCount();
    driver.tap({200, 300});
    EXPECT_EQ(calls, 2);
    EXPECT_LT(EventDispatcher::shared().listenerCount(), before);
    driver.tap({200, 300});
    EXPECT_EQ(calls, 2);
    // With the button gone, the second tap falls through to what lies below.
    EXPECT_EQ(touchesBelow, 1);
}

TEST_F(PushButtonTest, ListensOnlyWhileInTheRunningScene) {
    const std::size_t before = EventDispatcher::shared().listenerCount();
    auto loose = PushButton::create("Button.png");
    EXPECT_EQ(EventDispatcher::shared().listenerCount(), before);
    PushButton* b = layer->addChild(std::move(loose));
    // Entering the running scene is what registers the button; the check leaves open how many
    // listeners it uses.
    EXPECT_GT(EventDispatcher::shared().listenerCount(), before);
    b->removeFromParent();
    // No frame has run since the removal: listening stops at once, even though freeing the node
    // waits.
    EXPECT_EQ(EventDispatcher::shared().listenerCount(), before);
}

TEST_F(PushButtonTest, ASecondFingerOnAHeldButtonIsTakenButNotReported) {
    PushButton* b = addButton(layer, {200, 300});
    driver.touchDown({200, 300}, 0);
    // The last argument tells the fingers apart. Finger 1 lands on a button that finger 0 already
    // holds, so neither its press nor its lift may show up in heard or end the hold.
    driver.touchDown({210, 300}, 1);
    driver.touchUp({210, 300}, 1);
    EXPECT_TRUE(b->isPressed());
    driver.touchUp({200, 300}, 0);
    EXPECT_THAT(heard, ElementsAre(Record{b, E::Began}, Record{b, E::Ended}));
    EXPECT_EQ(touchesBelow, 0);
    // Off the button, the second finger reaches what is below.
    driver.touchDown({200, 300}, 0);
    // Finger 0 still holds the button here, yet that does not block finger 1 elsewhere on the
    // screen.
    driver.tap({600, 600}, 1);
    driver.touchUp({200, 300}, 0);
    EXPECT_EQ(touchesBelow, 1);
}

TEST_F(PushButtonTest, AMissingImageGivesAnUntouchableButton) {
    PushButton* b = layer->addChild(PushButton::create("NoSuchButton.png"));
    b->setPosition(200, 300);
    driver.tap({200, 300});
    EXPECT_EQ(touchesBelow, 1);
    // The failed load leaves the name in a list shared by the whole program, so the test empties
    // it again to keep it from showing up in later tests.
    EXPECT_THAT(Files::shared().missingAssets(), ElementsAre("NoSuchButton.png"));
    Files::shared().clearMissingAssets();
}

}  // namespace
