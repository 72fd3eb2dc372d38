// The colouring game without GL: the intro, choosing buckets by tap (not by swipe), where
// strokes paint, the clear tool, the undo tool's states and depth, a cancelled stroke,
// and a save that fails (no GL, so the canvas cannot be written) reported as a failure.
// The undo's pixels are checked with GL in minigames_draw_test.cpp.
#include "minigames/colouring/colordraw_view10.h"
#include "minigame_fixture.h"

namespace {

using engine::Vec2;

constexpr float kSquash = 0.7f;
// The colour tray stands at (384, 96) and is 646 x 160 (its image), so the strip's
// origin (23, 10) in it is layer (84, 26); buckets stand on content y 160 / 2 - 60.
constexpr Vec2 kStripOrigin{384 - 323 + 23, 96 - 80 + 10};
constexpr float kBucketBaseY = 80 - 60;

// Buckets count from 1 and stand 100 points apart; the result is 50 points above the bucket's
// base. With the strip at rest bucket 1 is at (164, 96) and bucket 5 at (564, 96). Pass the
// strip's content offset once it has scrolled, as the buckets move with it.
Vec2 bucketInLayer(int k, float contentOffsetX = 0) {
    return {kStripOrigin.x + contentOffsetX + 80 + 100 * (k - 1), kStripOrigin.y + kBucketBaseY + 50};
}

// Plays the colouring screen with touches given in layer points, which at() turns into screen
// points under the squash. down, move and up send single events for tests that depend on exact
// moves; stroke and chooseBucket make whole gestures. Most tests read the outcome from the stamp
// count, tool opacities and audio log.
class ColouringTest : public mgtest::MinigameFixture {
protected:
    ColorDraw_View10* start(int picture = 2) {
        // The picture is passed through this global, so it must be set before the scene is
        // created.
        WhichMG_SubItm = picture;
        run(ColorDraw_View10::createScene());
        view = screen<ColorDraw_View10>();
        // Outlasts the intro, during which taps are ignored.
        driver.advance(1.2);
        return view;
    }
    Vec2 at(Vec2 layerPoint) const { return onScreen(layerPoint, kSquash); }
    void down(Vec2 p) { driver.touchDown(at(p)); }
    void move(Vec2 p) { driver.touchMove(at(p)); }
    void up(Vec2 p) { driver.touchUp(at(p)); }
    void stroke(Vec2 from, Vec2 to) { driver.drag({at(from), at(to)}, 6); }
    void chooseBucket(int k) { tapLayer(bucketInLayer(k), kSquash); }

    ColorDraw_View10* view = nullptr;
};

TEST_F(ColouringTest, TheStripSlidesToItsStartWhileInputWaits) {
    // start() is not used here because it would run past the intro that this test looks at.
    WhichMG_SubItm = 3;
    run(ColorDraw_View10::createScene());
    view = screen<ColorDraw_View10>();
    EXPECT_EQ(view->picture()->imageName(), "ColorView_Object_3.png");
    EXPECT_FLOAT_EQ(view->colourStrip()->contentOffset().x, -850);
    EXPECT_FALSE(view->colourStrip()->isTouchEnabled());
    chooseBucket(1);
    EXPECT_FALSE(view->colourSelected()) << "locked during the intro";
    driver.advance(1.1);
    EXPECT_FLOAT_EQ(view->colourStrip()->contentOffset().x, 0);
    EXPECT_TRUE(view->colourStrip()->isTouchEnabled());

    // Opacity shows a tool's state: 254 is the tool in use, 150 one that is asleep, and later 255
    // one that is ready.
    EXPECT_EQ(view->toolIcon(1)->opacity(), 254);
    EXPECT_EQ(view->toolIcon(2)->opacity(), 150);
    EXPECT_EQ(view->toolIcon(3)->opacity(), 150);
    EXPECT_EQ(view->toolFrame(1)->imageName(), "ColorView_ThumbIcon_1.png");
    EXPECT_FLOAT_EQ(view->scaleY(), kSquash);
    EXPECT_FLOAT_EQ(view->background()->scaleY(), 1.2f);
}

TEST_F(ColouringTest, StrokesPaintOnlyWithAColourAndWhenTheyBeginOnThePicture) {
    start();
    stroke({300, 700}, {450, 700});
    EXPECT_EQ(view->stampsDrawn(), 0) << "no bucket chosen yet";
    EXPECT_EQ(view->toolIcon(2)->opacity(), 150);

    chooseBucket(5);
    EXPECT_TRUE(view->colourSelected());
    EXPECT_EQ(view->colourIndex(), 5);
    EXPECT_EQ(view->bucket(5)->opacity(), 254);
    // It ends on the picture, but where a stroke begins decides whether it paints.
    stroke({384, 300}, {384, 700});
    EXPECT_EQ(view->stampsDrawn(), 0) << "began below the picture";

    stroke({300, 700}, {450, 700});
    // The stroke is 150 points long at about one stamp a point; the bound leaves a little for
    // rounding.
    EXPECT_GE(view->stampsDrawn(), 140);
    EXPECT_EQ(view->toolIcon(2)->opacity(), 255);
    EXPECT_EQ(view->toolIcon(3)->opacity(), 255);
    EXPECT_GE(countAudio("effect brush.mp3"), 1);
}

TEST_F(ColouringTest, PointsOutsideThePaintBoundsAreSkippedAndShortMovesDrawNothing) {
    start();
    chooseBucket(1);
    down({100, 700});
    // Exactly 2 points is still too short, as a segment must be longer than that to stamp.
    move({102, 700});
    EXPECT_EQ(view->stampsDrawn(), 0) << "a move of 2 points leaves no paint";
    move({50, 700});   // x below 60: skipped
    move({50, 800});
    move({100, 800});  // back inside: one straight segment from (100, 700)
    up({100, 800});
    // The return to (100, 800) is 100 points from the stroke's start, hence 100 stamps. Following
    // the finger through the skipped points would have given about 50 + 100 + 50 = 200.
    EXPECT_EQ(view->stampsDrawn(), 100);

    down({384, 980});
    move({384, 995});  // y over 992: skipped
    move({384, 1000});
    up({384, 1000});
    // Still the count from the first stroke: painting on to y 1000 would have added about 20.
    EXPECT_EQ(view->stampsDrawn(), 100);
}

TEST_F(ColouringTest, ASwipeOverTheStripScrollsWithoutChoosing) {
    start();
    chooseBucket(1);
    down(bucketInLayer(2));
    // Twelve points of travel make this a scroll, so lifting the finger over the strip chooses
    // nothing.
    move(bucketInLayer(2) + Vec2{-12, 0});
    up(bucketInLayer(2) + Vec2{-12, 0});
    EXPECT_EQ(view->colourIndex(), 1);
    // The strip may glide on after the release, so its offset is read once it has come to rest.
    driver.advance(2);
    const float offset = view->colourStrip()->contentOffset().x;
    tapLayer(bucketInLayer(3, offset), kSquash);
    EXPECT_EQ(view->colourIndex(), 3);
}

TEST_F(ColouringTest, ClearWipesAndTheBucketsWaitForThePaintTool) {
    start();
    chooseBucket(2);
    stroke({300, 700}, {400, 700});
    tapLayer({461, 260}, kSquash);  // clear
    EXPECT_EQ(countAudio("effect RemoveItemsSFX.mp3"), 1);
    EXPECT_FALSE(view->colourSelected());
    // Clear goes back to sleep after its own use, as the picture is now empty.
    EXPECT_EQ(view->toolIcon(3)->opacity(), 150);
    EXPECT_EQ(view->toolIcon(1)->opacity(), 255);
    // Waits out the 0.5 s lock after a tool tap, so that the next refusal is due to the clear tool
    // and not the lock.
    driver.advance(0.6);
    chooseBucket(3);
    EXPECT_FALSE(view->colourSelected());

    tapLayer({153, 260}, kSquash);  // paint
    EXPECT_EQ(view->toolIcon(1)->opacity(), 250);
    driver.advance(0.35);
    // Caught part way: the buckets come back in order, and after 0.35 s numbers 1 to 9 are at 255
    // while 10 to 14 are still at 254.
    for (int k = 1; k <= 14; ++k) EXPECT_EQ(view->bucket(k)->opacity(), k <= 9 ? 255 : 254) << "bucket " << k;
    driver.advance(0.3);
    EXPECT_EQ(view->toolIcon(2)->opacity(), 255) << "the camera wakes with the paint tool";
    chooseBucket(4);
    EXPECT_EQ(view->colourIndex(), 4);
    // With all of them back, 254 marks the chosen bucket alone, and bucket 2 from before the clear
    // has lost its mark.
    for (int k = 1; k <= 14; ++k) EXPECT_EQ(view->bucket(k)->opacity(), k == 4 ? 254 : 255) << "bucket " << k;
}

// Tools stand on the tray at y 260: paint 153, camera 307, clear 461, undo 615.
constexpr Vec2 kPaintTool{153, 260}, kClearTool{461, 260}, kUndoTool{615, 260};
constexpr engine::Color3B kGrey{100, 100, 100}, kWhite{255, 255, 255};

TEST_F(ColouringTest, TheUndoToolWakesWithAStrokeAndSleepsWhenNothingIsLeftToTakeBack) {
    start();
    EXPECT_EQ(view->toolIcon(4)->imageName(), "ColorView_MainThumb_4.png");
    EXPECT_EQ(view->toolIcon(4)->opacity(), 150);
    EXPECT_EQ(view->toolIcon(4)->color(), kGrey);
    chooseBucket(1);
    // Slow moves of 1 point stamp nothing: no change to take back.
    down({300, 700});
    // Two moves of 1 point add up to 2, which is not over the limit, so the stroke ends without a
    // stamp.
    for (float x = 301; x <= 302; ++x) move({x, 700});
    up({302, 700});
    EXPECT_EQ(view->undoableChanges(), 0);
    EXPECT_EQ(view->toolIcon(4)->opacity(), 150);

    stroke({300, 700}, {400, 700});
    EXPECT_EQ(view->undoableChanges(), 1);
    for (int t : {2, 3, 4}) {
        EXPECT_EQ(view->toolIcon(t)->opacity(), 255) << "tool " << t;
        EXPECT_EQ(view->toolIcon(t)->color(), kWhite) << "tool " << t << " is ready and looks it";
    }

    tapLayer(kUndoTool, kSquash);
    EXPECT_EQ(countAudio("effect undo.mp3"), 1);
    EXPECT_EQ(view->undoableChanges(), 0);
    EXPECT_EQ(view->toolIcon(4)->opacity(), 150);
    EXPECT_EQ(view->toolFrame(4)->imageName(), "ColorView_ThumbIcon_1.png");
    // Comes at once after the first undo, inside the lock.
    tapLayer(kUndoTool, kSquash);
    EXPECT_EQ(countAudio("effect undo.mp3"), 1) << "locked for 0.5 s, and asleep";
    driver.advance(0.6);
    EXPECT_EQ(view->toolIcon(4)->color(), kGrey);
    EXPECT_EQ(view->toolFrame(4)->imageName(), "ColorView_ThumbIcon.png");
    // The lock is over by now, so only the empty history can hold this tap back.
    tapLayer(kUndoTool, kSquash);
    EXPECT_EQ(countAudio("effect undo.mp3"), 1) << "nothing left to take back";
}

TEST_F(ColouringTest, TenChangesAreKeptAndAClearIsOneOfThem) {
    start();
    chooseBucket(2);
    // Each stroke is a touch of its own, on rows from y 400 to 800, and so counts as one change.
    for (int i = 0; i < 11; ++i) stroke({200, 400 + 40.0f * i}, {300, 400 + 40.0f * i});
    EXPECT_EQ(view->undoableChanges(), 10) << "the oldest of eleven strokes is gone";

    tapLayer(kClearTool, kSquash);
    // The clear is an eleventh change, so stroke 2 drops out as stroke 1 did. What remains is
    // strokes 3 to 11 and the clear.
    EXPECT_EQ(view->undoableChanges(), 10);
    EXPECT_EQ(view->toolIcon(4)->opacity(), 255);
    driver.advance(0.6);
    tapLayer(kUndoTool, kSquash);  // the clear
    EXPECT_EQ(view->undoableChanges(), 9);
    EXPECT_EQ(view->toolIcon(3)->opacity(), 255) << "what came back can be cleared again";
    EXPECT_FALSE(view->colourSelected()) << "the buckets still wait for the paint tool";
    for (int i = 0; i < 9; ++i) {
        // Each undo locks the tools for 0.5 s; without this wait the following taps would be lost.
        driver.advance(0.6);
        tapLayer(kUndoTool, kSquash);
    }
    EXPECT_EQ(view->undoableChanges(), 0);
    // One for the clear and nine for the strokes.
    EXPECT_EQ(countAudio("effect undo.mp3"), 10);
    driver.advance(0.6);
    tapLayer(kUndoTool, kSquash);
    EXPECT_EQ(countAudio("effect undo.mp3"), 10) << "an eleventh undo does nothing";

    // After a clear the buckets answer only once the paint tool is picked, and the wait lets them
    // all come back first.
    tapLayer(kPaintTool, kSquash);
    driver.advance(0.6);
    chooseBucket(3);
    stroke({300, 700}, {400, 700});
    EXPECT_EQ(view->undoableChanges(), 1);
}

TEST_F(ColouringTest, EachToolAndColourIsNamedTheFirstTimeItIsPickedInAVisit) {
    constexpr double kAfterWord = 1.4;  // the voice says one word at a time, 1.3 s each
    start();
    chooseBucket(1);
    // A word asked for while another is being spoken would not be heard, and the counts below
    // would come out short.
    driver.advance(kAfterWord);
    chooseBucket(2);
    driver.advance(kAfterWord);
    chooseBucket(1);
    EXPECT_EQ(countAudio("effect Name_Red.mp3"), 1) << "once a visit";
    EXPECT_EQ(countAudio("effect Name_Light_Pink.mp3"), 1);
    // Wakes the camera, clear and undo tools, which have nothing to act on before there is paint.
    // The camera is tapped ahead of the clear because an emptied picture puts it to sleep again.
    stroke({300, 700}, {400, 700});
    driver.advance(kAfterWord);
    // The tools, each by its place on the tray: camera, clear, undo, then paint.
    for (const Vec2 tool : {Vec2{307, 260}, kClearTool, kUndoTool, kPaintTool}) {
        tapLayer(tool, kSquash);
        driver.advance(kAfterWord);
    }
    for (const char* name : {"Name_Camera.mp3", "Name_Eraser.mp3", "Name_Undo.mp3", "Name_Paintbrush.mp3"})
        EXPECT_EQ(countAudio(std::string("effect ") + name), 1) << name;

    start();  // a new visit
    chooseBucket(1);
    // The audio log runs across both visits, so 2 means once in each.
    EXPECT_EQ(countAudio("effect Name_Red.mp3"), 2);
}

TEST_F(ColouringTest, ACancelledStrokeEndsSoTheNextTouchDoesNotContinueIt) {
    start();
    chooseBucket(1);
    down({300, 700});
    move({340, 700});
    const int before = view->stampsDrawn();
    // Sent straight to the dispatcher in place of a lift, so the stroke has to end without a touch
    // up.
    engine::EventDispatcher::shared().touchCancelled(0, at({340, 700}));
    driver.frames(1);
    EXPECT_FALSE(view->strokeOnPicture());
    // A new touch below the picture that moves onto it paints nothing.
    stroke({384, 320}, {384, 600});
    // Had the cancelled stroke stayed open, this touch would have painted although it began below
    // the picture.
    EXPECT_EQ(view->stampsDrawn(), before);
}

TEST_F(ColouringTest, ASaveThatFailsIsReportedAsAFailureWithNoHostCallAndNoCheer) {
    // With a full host in place, the missing gallery call shows that the game did not ask, not
    // that nobody was there to answer.
    installFullHost();
    start();
    chooseBucket(1);
    stroke({300, 700}, {400, 700});
    tapLayer({307, 260}, kSquash);  // camera
    driver.advance(1);
    // The shutter sound plays even though the save then fails.
    EXPECT_EQ(countAudio("effect Camera.mp3"), 1);
    EXPECT_EQ(countLog("message box: Image Save: Successfully!"), 0);
    EXPECT_EQ(countLog("message box: Image Save: The picture could not be saved."), 1);
    EXPECT_EQ(countHost("SaveImageToGallery"), 0);
    EXPECT_EQ(countAudio("effect cheer.mp3"), 0);
    // The camera's frame is plain again, so a failed save does not leave the tool looking picked.
    EXPECT_EQ(view->toolFrame(2)->imageName(), "ColorView_ThumbIcon.png");
}

}  // namespace
