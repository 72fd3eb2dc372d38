/*
 * Checks Label with a real system font that is linked into the scratch asset folder under the name
 * arial.ttf. The tests compare labels with each other or with loose bounds, because exact glyph
 * sizes depend on the font and its rendering. They cover the measured size, the number of renders,
 * and input that cannot be drawn.
 */
#include "scene/label.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "fx_support.h"

using namespace engine;
using namespace fxtest;

namespace {

// The font has to be installed at this path. Otherwise the link made in SetUp points nowhere and
// the size checks fail.
constexpr const char* kSans = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override { assets.link("arial.ttf", kSans); }
    AssetFolder assets;
};

}  // namespace

TEST_F(LabelTest, SizeFollowsTextFontSizeOutlineAndGlow) {
    auto plain = Label::create("37%", "arial.ttf", 50);
    // The plain label is the baseline for the comparisons below.
    const Size size = plain->contentSize();
    EXPECT_GT(size.width, 60);
    EXPECT_GT(size.height, 40);
    EXPECT_LT(size.height, 80);
    EXPECT_EQ(plain->anchorPoint(), (Vec2{0.5f, 0.5f}));
    ASSERT_TRUE(plain->texture());
    EXPECT_EQ(plain->texture()->size(), size);

    EXPECT_GT(Label::create("100%", "arial.ttf", 50)->contentSize().width, size.width);
    EXPECT_LT(Label::create("37%", "arial.ttf", 25)->contentSize().height, size.height);

    auto outlined = Label::create("37%", "arial.ttf", 50);
    outlined->enableOutline({255, 255, 255, 255}, 3);
    // An outline of 3 adds 3 on the left and 3 on the right, hence 6, with 1 of tolerance for
    // rounding.
    EXPECT_NEAR(outlined->contentSize().width, size.width + 6, 1);
    EXPECT_GT(outlined->contentSize().height, size.height);

    auto glowing = Label::create("37%", "arial.ttf", 50);
    glowing->enableGlow({255, 255, 255, 255});
    EXPECT_GT(glowing->contentSize().width, size.width);
    EXPECT_GT(glowing->contentSize().height, size.height);
}

TEST_F(LabelTest, RendersOnlyWhenTextOrStyleChanges) {
    auto label = Label::create("0%", "arial.ttf", 50);
    EXPECT_EQ(label->renderCount(), 1);
    label->enableOutline({255, 255, 255, 255}, 1);
    EXPECT_EQ(label->renderCount(), 2);
    // The same outline, colour and text again must not cause a render, so the count stays at 2.
    label->enableOutline({255, 255, 255, 255}, 1);
    label->setTextColor({255, 255, 255, 255});  // already white
    label->setString("0%");
    EXPECT_EQ(label->renderCount(), 2);
    // Starts at 1 because "0%" is already shown. Of each pair of calls only the first changes the
    // text, so 100 renders join the earlier 2 and give 102.
    for (int percent = 1; percent <= 100; ++percent) {
        label->setString(std::to_string(percent) + "%");
        label->setString(std::to_string(percent) + "%");
    }
    EXPECT_EQ(label->renderCount(), 102);
    EXPECT_EQ(label->string(), "100%");
}

TEST_F(LabelTest, BadInputGivesAnEmptyLabelThatKeepsItsText) {
    auto missing = Label::create("1/3", "Marker Felt.ttf", 45);
    EXPECT_EQ(missing->string(), "1/3");
    EXPECT_EQ(missing->contentSize(), (Size{0, 0}));
    missing->setString("2/3");
    EXPECT_EQ(missing->string(), "2/3");
    const auto reported = Files::shared().missingAssets();
    EXPECT_NE(std::find(reported.begin(), reported.end(), "Marker Felt.ttf"), reported.end());

    // This file exists but cannot be parsed as a font, unlike the missing one above.
    assets.write("broken.ttf", std::string("not a font at all"));
    EXPECT_EQ(Label::create("x", "broken.ttf", 20)->contentSize(), (Size{0, 0}));

    auto label = Label::create("", "arial.ttf", 30);
    EXPECT_EQ(label->contentSize(), (Size{0, 0}));
    // The bytes ff and fe never occur in UTF-8, and c3 lacks its continuation byte. Nothing is
    // expected of the size; the call just has to return.
    label->setString("\xff\xfe bad \xc3 utf-8");
    label->setString(std::string(100000, 'W'));  // far wider than any texture
    EXPECT_EQ(label->contentSize(), (Size{0, 0}));
    // The same label must recover after the text that was too wide. Two lines have to be more than
    // one and a half times as high as one.
    label->setString("two\nlines");
    EXPECT_GT(label->contentSize().height, Label::create("two", "arial.ttf", 30)->contentSize().height * 1.5f);
}
