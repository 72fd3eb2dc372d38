// Where the placeholder advertisements stand: clear of what the player must see and tap.
#include <gtest/gtest.h>

#include "ad_overlay.h"

namespace {

using engine::Rect;

TEST(AdOverlayPlacement, TheBoxLeavesTheExitPromptFreeAndTheBannerIsPhoneSized) {
    const engine::Size design{768, 1024};
    // The prompt on the screen, squashed to 0.8 about the centre: the question (580 x 390
    // at y 360) and the Yes and No buttons (170 x 170 at (284, 150) and (484, 150)).
    const Rect question{384 - 290, 390.4f - 156, 580, 312};
    const Rect yes{284 - 85, 222.4f - 68, 170, 136};
    const Rect no{484 - 85, 222.4f - 68, 170, 136};
    const Rect box = host::AdOverlay::frameOf(host::AdKind::Box, design);
    for (const Rect& part : {question, yes, no}) EXPECT_FALSE(box.intersects(part));

    const Rect banner = host::AdOverlay::frameOf(host::AdKind::Banner, design);
    EXPECT_GE(banner.size.height, 0.07f * 1024);
    EXPECT_LE(banner.size.height, 0.08f * 1024);
    EXPECT_FLOAT_EQ(banner.maxY(), 1024);
    EXPECT_FALSE(box.intersects(banner));
}

}  // namespace
