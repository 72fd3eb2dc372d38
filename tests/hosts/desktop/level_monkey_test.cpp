// The monkey let loose on the make-up and the dress-up themselves, on the real assets: the
// whole program's monkey seldom gets that far. Whatever the small hands do, no fault, the
// choices stay within their items, and the dress-up never shows two item lists at once.
#include <gtest/gtest.h>

#include "activities/dressup/dressup_view.h"
#include "activities/makeup/makeup_view.h"
#include "app/game_state.h"
#include "monkey.h"
#include "../../game/support/game_test.h"

namespace {

class LevelMonkeyTest : public gvtest::GameTest {
protected:
    LevelMonkeyTest() { engine::Files::shared().setAssetRoots({GV_TEST_ASSETS}); }

    // Plays the monkey while the level runs; `check` after every frame.
    template <class View>
    void play(std::uint64_t seed, int events, const std::function<void(const View&)>& check) {
        host::Monkey monkey(seed, events);
        int visits = 0;
        auto& dispatcher = engine::EventDispatcher::shared();
        for (int frame = 0; frame < 200000 && !monkey.finished(); ++frame) {
            std::vector<host::SyntheticEvent> out;
            monkey.nextFrame(out);
            for (const host::SyntheticEvent& e : out) {
                switch (e.type) {
                    case host::SyntheticEvent::Type::TouchBegan: dispatcher.touchBegan(e.touchId, e.location); break;
                    case host::SyntheticEvent::Type::TouchMoved: dispatcher.touchMoved(e.touchId, e.location); break;
                    case host::SyntheticEvent::Type::TouchEnded: dispatcher.touchEnded(e.touchId, e.location); break;
                    case host::SyntheticEvent::Type::TouchCancelled:
                        dispatcher.touchCancelled(e.touchId, e.location);
                        break;
                    // The level alone: the exit prompt's Yes would leave it, so the back key
                    // and the focus changes are left out.
                    case host::SyntheticEvent::Type::PointerMoved: dispatcher.pointerMoved(e.location); break;
                    case host::SyntheticEvent::Type::BackKey:
                    case host::SyntheticEvent::Type::EnterBackground:
                    case host::SyntheticEvent::Type::EnterForeground: break;
                }
            }
            driver.frames(1);
            monkey.frameDone({engine::Director::shared().time(), 0, 0});
            const View* view = screen<View>();
            if (!view && !engine::Director::shared().isInTransition()) {
                // Left by the prompt's Yes or the next-level button: in again, as a player
                // choosing the level once more.
                ++visits;
                run(View::createScene());
                continue;
            }
            if (!view) continue;
            check(*view);
            if (HasFailure()) return;
        }
        std::printf("%d events over %d visits\n", monkey.eventsDone(), visits + 1);
        EXPECT_EQ(monkey.faults(), 0);
    }
};

TEST_F(LevelMonkeyTest, TheMakeUpTakesAnythingSmallHandsDo) {
    for (int character = 1; character <= 3; ++character) {
        WhichCharacter = character;
        run(MakeUpView::createScene());
        play<MakeUpView>(character, 800, [](const MakeUpView& view) {
            // (A visit starts with the face untouched; the picks of earlier visits stay.)
            for (int k = 1; k <= 8; ++k) {
                ASSERT_GE(MaintainMKToDP[k], 0);
                ASSERT_LE(MaintainMKToDP[k], 10);
                if (view.faceItem(k)->opacity() == 255) {
                    ASSERT_GE(MaintainMKToDP[k], 1) << k;
                }
            }
            ASSERT_EQ(MaintainMKToDP[0], 0);
            ASSERT_EQ(MaintainMKToDP[9], 0);
        });
    }
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

TEST_F(LevelMonkeyTest, TheDressUpTakesAnythingSmallHandsDo) {
    for (int character = 1; character <= 3; ++character) {
        WhichCharacter = character;
        for (int k = 1; k <= 8; ++k) MaintainMKToDP[k] = character == 2 ? 0 : (k * character) % 10 + 1;
        run(DressupView::createScene());
        play<DressupView>(10 + character, 800, [](const DressupView& view) {
            int shown = 0;
            for (int k = 1; k <= 5; ++k) shown += view.itemScroll(k)->isVisible();
            ASSERT_LE(shown, 1);
        });
    }
    EXPECT_TRUE(engine::Files::shared().missingAssets().empty())
        << ::testing::PrintToString(engine::Files::shared().missingAssets());
}

}  // namespace
