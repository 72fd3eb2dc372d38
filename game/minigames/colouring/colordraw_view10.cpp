/*
 * Builds the painting screen and turns touches into strokes, bucket choices and tool taps. A
 * sprite's opacity doubles as its state: exactly 255 accepts a touch, while 254, 250 and 150
 * refuse it. A touch that begins on the picture sets its tag to 1, touchMoved then stamps paint if
 * a colour is chosen, and touchEnded picks buckets and settles the stroke. Strokes and clears put
 * the canvas into history_ beforehand, so that undo can restore it. Delays run on background_ hold
 * input back while a tool does its work.
 */
#include "minigames/colouring/colordraw_view10.h"

#include <vector>

#include "action/action.h"
#include "app/bridge.h"
#include "app/game_state.h"
#include "audio/audio.h"
#include "base/log.h"
#include "common/effects.h"
#include "common/hand_indication.h"
#include "common/mask_painting.h"
#include "common/screen_kit.h"
#include "common/voices.h"
#include "gfx/texture_cache.h"
#include "input/events.h"
#include "minigames/colouring/colouring_layout.h"
#include "platform/files.h"
#include "platform/message_box.h"

using namespace engine;
namespace L = colouring_layout;

namespace {

const ActivityFrame kFrame{
    9,
    &ColorDraw_Hint,
    L::kHintZ,
    {L::kMenuButton.image, L::kMenuButton.position},
    {nullptr, {}},
    L::kMenuZ,
    L::kLayerSquash,
    -1,  // no full-screen advertisement
    0,   // the menu button toggles the prompt at once
    0,
    0,
};

}  // namespace

std::unique_ptr<Scene> ColorDraw_View10::createScene() { return activityScene<ColorDraw_View10>(); }

ColorDraw_View10::ColorDraw_View10() : Activity(kFrame), history_(L::kUndoDepth) {
    background_ = createSprite(this, L::kBackground.image, L::kBackground.position, 1, 1, 0);
    createSprite(this, L::kDrawPaper.image, L::kDrawPaper.position, 1, 1, 0);
    createSprite(this, L::kBottomPanel.image, L::kBottomPanel.position, 1, 1, 0);
    toolPanel_ = createSprite(this, L::kPanelImage, L::kToolPanelPosition, 1, 1, L::kPanelZ);
    colourPanel_ = createSprite(this, L::kPanelImage, L::kColourPanelPosition, 1, 1, L::kPanelZ);

    const float panelHeight = colourPanel_->contentSize().height;
    auto strip = ScrollView::create({L::kStripViewWidth, L::kStripViewHeightPerPanel * panelHeight},
                                    ScrollDirection::Horizontal);
    strip->setAnchorPoint({0, 0});
    strip->setPosition(L::kStripPosition);
    strip->setInnerContainerSize({L::kStripContentWidth, panelHeight});
    // A negative offset shows content further right: -(1450 - 600) = -850 puts the strip's right
    // end in view, ready for the opening slide to 0.
    strip->setContentOffset({-(L::kStripContentWidth - L::kStripViewWidth), 0});
    strip->setTouchEnabled(false);
    colourStrip_ = colourPanel_->addChild(std::move(strip), L::kStripZ);
    for (int k = 1; k <= L::kBucketCount; ++k) {
        // Buckets stand 100 apart from x 80, so number 14 is at 80 + 13 * 100 = 1380, inside the
        // content's 1450. buckets_ has a fixed size of 14, so raising kBucketCount alone would
        // write past it.
        const Vec2 at{L::kFirstBucketX + L::kBucketSpacing * static_cast<float>(k - 1), panelHeight / 2 - L::kBucketBelowMiddle};
        Sprite* bucket = createSprite(colourStrip_->container(), log::format(L::kBucketImages, k), at, 1, 1, 0);
        bucket->setAnchorPoint(L::kBucketAnchor);
        buckets_[k - 1] = bucket;
    }

    for (int t = 1; t <= L::kToolCount; ++t) {
        toolFrames_[t - 1] = createSprite(this, L::kToolFrameImage, L::kToolPositions[t - 1], 1, 1, L::kToolFrameZ);
        toolIcons_[t - 1] = createSprite(this, log::format(L::kToolIconImages, t), L::kToolPositions[t - 1], 1, 1,
                                         L::kToolIconZ);
    }
    showFrameChosen(L::kPaintTool);
    toolIcons_[L::kPaintTool - 1]->setColor(L::kPaintStartTint);
    // At 254 the paint tool looks ready but ignores taps; it first becomes tappable after a clear.
    toolIcons_[L::kPaintTool - 1]->setOpacity(L::kChosen);
    // Nothing is painted yet, so there is nothing to save, clear or take back.
    for (int t : {L::kCameraTool, L::kClearTool, L::kUndoTool}) {
        toolIcons_[t - 1]->setColor(L::kDisabledTint);
        toolIcons_[t - 1]->setOpacity(L::kDisabled);
    }

    auto canvas = Canvas::create(L::kCanvasWidth, L::kCanvasHeight);
    canvas->setPosition(L::kCanvasPosition);
    canvas_ = addChild(std::move(canvas), L::kCanvasZ);
    picture_ = createSprite(this, log::format(L::kPictureImages, WhichMG_SubItm), L::kPicturePosition, 1, 1, L::kPictureZ);

    auto burst = ParticleSystem::create(L::kSaveBurst.image);
    burst->setPosition(L::kSaveBurst.position);
    burst->stopSystem();
    saveBurst_ = addChild(std::move(burst), L::kSaveBurstZ);
    background_->setScaleY(L::kBackgroundStretch);
    // Input waits while background_ runs an action, so the intro and the kToolLock delays have to
    // run on this node. The intro's 1.05 s outlasts the 1 s slide, so the strip is at rest before
    // it can be dragged.
    setInputLock(background_);

    // The strip slides from its right end to its left; input waits for it.
    runAction(background_, sequence(callFunc([this] { colourStrip_->setContentOffsetInDuration({0, 0}, L::kStripSlideSeconds); }),
                                    delay(L::kIntroLock), callFunc([this] { colourStrip_->setTouchEnabled(true); })));
}

// Ready to tap, and looking it: the grey of a disabled tool goes with the disabling.
void ColorDraw_View10::wakeTool(int tool) {
    toolIcons_[tool - 1]->setColor(L::kWhiteTint);
    toolIcons_[tool - 1]->setOpacity(L::kReady);
}

void ColorDraw_View10::sleepTool(int tool) {
    Sprite* icon = toolIcons_[tool - 1];
    // The opacity drops at once, so a second tap is refused while the grey is still fading in.
    // That fade takes 0.4 s against a tool lock of 0.5 s; if it outlasted the lock, it could grey
    // an icon that wakeTool had just whitened.
    icon->setOpacity(L::kDisabled);
    runAction(icon, tintTo(L::kToolSleepSeconds, L::kDisabledTint));
}

void ColorDraw_View10::showFrameChosen(int tool) {
    // Resetting all the frames first leaves one highlighted. The camera, clear and undo frames are
    // put back when their lock ends; the paint tool's stays until another tool is tapped.
    for (Sprite* frame : toolFrames_) frame->setImage(L::kToolFrameImage);
    toolFrames_[tool - 1]->setImage(L::kToolFrameChosenImage);
}

// The frame has already handled the menu button and the input lock. A cancelled touch,
// or the exit prompt opening, reaches touchEnded too, so no stroke keeps a stale start.
void ColorDraw_View10::touchBegan(Vec2 point) {
    const Vec2 location = convertToWorldSpace(point);
    touchStartPoint_ = point;
    // A touch that ended while input was locked never reached touchEnded.
    picture_->setTag(0);
    endStroke();

    for (int t = 1; t <= L::kToolCount; ++t) {
        Sprite* icon = toolIcons_[t - 1];
        if (hitTest(icon, location) && icon->opacity() == L::kReady) {
            useTool(t);
            break;
        }
    }

    // A touch that starts elsewhere keeps tag 0 and paints nothing, even when dragged across the
    // picture. Both brush points start at the touch, so a stroke is not joined to the end of the
    // one before.
    if (hitTest(picture_, location) && picture_->opacity() == L::kReady) {
        picture_->setTag(1);
        brushPoint_ = point;
        lastBrushPoint_ = point;
    }
}

void ColorDraw_View10::useTool(int tool) {
    Sprite* icon = toolIcons_[tool - 1];
    Sprite* camera = toolIcons_[L::kCameraTool - 1];
    TapSound();
    nameTool(L::kToolNames[tool - 1]);
    runAction(icon, sequence(scaleTo(L::kToolPressHalf, L::kToolPressScale), scaleTo(L::kToolPressHalf, 1)));
    showFrameChosen(tool);

    if (tool == L::kPaintTool) {
        // 250 is not ready either, so further taps on the paint tool do nothing until a clear sets
        // it back to 255.
        icon->setOpacity(L::kPaintUsed);
        // A clear leaves the buckets at 254. Buckets 1 to 9 can be chosen again once the fade
        // reaches exactly 255; 10 to 14 follow when chooseBucket makes them all ready.
        for (int k = 1; k <= L::kBucketsOfPaintTool; ++k) runAction(buckets_[k - 1], fadeTo(L::kBucketFadeSeconds, L::kReady));
        runAction(camera, sequence(tintTo(L::kCameraWakeSeconds, L::kWhiteTint),
                                   callFunc([camera] { camera->setOpacity(L::kReady); })));
    } else if (tool == L::kCameraTool) {
        audio().playEffect(L::kCameraSound);
        // Keeps the same picture from being saved twice in a row: the camera sleeps until a
        // stroke, an undo or the paint tool wakes it.
        camera->setOpacity(L::kDisabled);
        runAction(camera, tintTo(L::kToolSleepSeconds, L::kDisabledTint));
        // Must come before the delayed callback below, which collects the write started here.
        CaptureScreenShot();
        runAction(background_, sequence(delay(L::kToolLock), callFunc([this] {
                                            toolFrames_[L::kCameraTool - 1]->setImage(L::kToolFrameImage);
                                            // finishScreenShot is tested first so that later saves
                                            // are still reported after the celebration. A failed
                                            // save leaves celebrated_ false, so the next good one
                                            // gets the burst and the cheer.
                                            if (!finishScreenShot() || celebrated_) return;
                                            celebrated_ = true;
                                            saveBurst_->resetSystem();
                                            // The first save is the camera's first tap, so
                                            // its name may still be being said.
                                            voices::speakAfterName(this, L::kCheerSound);
                                        })));
    } else if (tool == L::kUndoTool) {
        runAction(background_, sequence(delay(L::kToolLock), callFunc([this] {
                                            toolFrames_[L::kUndoTool - 1]->setImage(L::kToolFrameImage);
                                        })));
        audio().playEffect(L::kUndoSound);
        // Only the pixels come back. An undo right after a clear leaves colourSelected_ false, so
        // the paint tool and a bucket must be tapped before painting goes on.
        history_.restore(*canvas_);
        if (history_.empty()) sleepTool(L::kUndoTool);
        // What came back can be saved or cleared again.
        wakeTool(L::kCameraTool);
        wakeTool(L::kClearTool);
    } else {
        runAction(background_, sequence(delay(L::kToolLock), callFunc([this] {
                                            toolFrames_[L::kClearTool - 1]->setImage(L::kToolFrameImage);
                                        })));
        audio().playEffect(L::kClearSound);
        // Remembered before the wipe; the other way round, undo would bring back an empty canvas.
        history_.remember(*canvas_);
        canvas_->clear({0, 0, 0, 0});
        wakeTool(L::kUndoTool);
        sleepTool(L::kClearTool);
        runAction(background_, delay(L::kToolLock));
        toolIcons_[L::kPaintTool - 1]->setOpacity(L::kReady);
        // Painting stops until a bucket is chosen, and the buckets at 254 refuse taps, so the
        // paint tool has to be tapped first.
        colourSelected_ = false;
        for (Sprite* bucket : buckets_) {
            bucket->setOpacity(L::kChosen);
            // The chosen bucket's pulse can be stopped at any size, so the scale is put back by
            // hand.
            stopAllActions(bucket);
            bucket->setScale(1);
        }
    }
}

void ColorDraw_View10::touchMoved(Vec2 point) {
    if (!colourSelected_ || picture_->tag() != 1) return;
    // The bounds are in the layer's own coordinates and exclude their edges: x = 60 paints
    // nothing, x = 61 may.
    if (!(point.x > L::kPaintMinX && point.x < L::kPaintMaxX && point.y > L::kPaintMinY && point.y < L::kPaintMaxY)) {
        return;
    }
    // The delay on the panel serves as a timer: however many moves arrive, the brush sound starts
    // at most once in 1.2 s.
    if (!isRunningAnyAction(colourPanel_)) {
        runAction(colourPanel_, delay(L::kBrushSoundEvery));
        audio().playEffect(L::kBrushSound);
    }
    Brush brush;
    brush.image = L::kBrushImage;
    brush.scaleX = brush.scaleY = L::kBrushScale;
    // Buckets count from 1 and the array from 0: bucket 3 paints with kColours[2], which is {38,
    // 31, 180}.
    brush.color = L::kColours[colourIndex_ - 1];
    brush.blend = kBlendPremultipliedPaint;
    brushPoint_ = point;
    // The canvas before the stroke is kept once, before its first stamp; a touch that
    // never stamps gives it back when it ends.
    if (!strokeRemembered_) {
        history_.remember(*canvas_);
        strokeRemembered_ = true;
    }
    const int stamps = StampStroke(*canvas_, *this, brush, {0, 0}, lastBrushPoint_, brushPoint_);
    stampsDrawn_ += stamps;
    stampsThisTouch_ += stamps;
    wakeTool(L::kCameraTool);
    wakeTool(L::kClearTool);
    // Undo waits for a real stamp, because endStroke drops an entry without one and the tool could
    // be left awake with nothing to take back.
    if (stampsThisTouch_ > 0) wakeTool(L::kUndoTool);
}

// Runs at both the start and the end of a touch. Resetting the two fields keeps the second call
// from dropping an earlier stroke's entry.
void ColorDraw_View10::endStroke() {
    if (strokeRemembered_ && stampsThisTouch_ == 0) history_.forgetNewest();
    strokeRemembered_ = false;
    stampsThisTouch_ = 0;
}

void ColorDraw_View10::touchEnded(Vec2 point) {
    const Vec2 location = convertToWorldSpace(point);
    const Vec2 inPanel = colourPanel_->convertToNodeSpace(location);
    const Size view = colourStrip_->viewSize();
    const bool inStrip = inPanel.x >= L::kStripPosition.x && inPanel.x <= L::kStripPosition.x + view.width &&
                         inPanel.y >= L::kStripPosition.y && inPanel.y <= L::kStripPosition.y + view.height;
    // A touch that ends 10 points or more from its start counts as a scroll of the strip, not a
    // tap.
    if (point.distance(touchStartPoint_) < L::kTapTravel && inStrip && !isRunningAnyAction(background_)) {
        // Undoes the strip's place and its scroll. With the offset at -400, a tap at panel x 103
        // gives 103 - 23 + 400 = 480, the middle of bucket 5.
        const Vec2 inContent = inPanel - L::kStripPosition - colourStrip_->contentOffset();
        for (int k = 1; k <= L::kBucketCount; ++k) {
            Sprite* bucket = buckets_[k - 1];
            if (bucket->boundingBox().contains(inContent) && bucket->opacity() == L::kReady) {
                chooseBucket(k);
                break;
            }
        }
    }
    picture_->setTag(0);
    endStroke();
}

void ColorDraw_View10::chooseBucket(int k) {
    TapSound();
    nameTool(L::kBucketNames[k - 1]);
    for (Sprite* bucket : buckets_) {
        bucket->setOpacity(L::kReady);
        stopAllActions(bucket);
        bucket->setScale(1);
    }
    Sprite* chosen = buckets_[k - 1];
    // Set after the loop has made every bucket ready, so the chosen one alone refuses a repeated
    // tap.
    chosen->setOpacity(L::kChosen);
    runAction(chosen, sequence(scaleTo(L::kBucketPressHalf, L::kBucketPressScale), scaleTo(L::kBucketPressHalf, 1)));
    // One pulse lasts 0.5 + 0.3 + 1.0 = 1.8 s and repeats until another choice or a clear stops
    // it.
    runAction(chosen, repeatForever(sequence(easeBackIn(scaleTo(L::kBucketPulseIn, L::kBucketPulseScale)),
                                             scaleTo(L::kBucketPulseOut, 1), delay(L::kBucketPulseRest))));
    colourIndex_ = k;
    colourSelected_ = true;
}

void ColorDraw_View10::CaptureScreenShot() {
    // Only what no node shows any more: emptying the whole cache would load second copies
    // of the images on screen the next time they are asked for.
    TextureCache::shared().removeUnused();
    auto shot = Canvas::create(L::kCanvasWidth, L::kCanvasHeight);
    shot->setPosition(L::kCanvasPosition);

    // The trays, and the menu button too: it is no part of the picture.
    std::vector<Node*> hidden{toolPanel_, colourPanel_, menuButton()};
    hidden.insert(hidden.end(), toolFrames_.begin(), toolFrames_.end());
    hidden.insert(hidden.end(), toolIcons_.begin(), toolIcons_.end());
    for (Node* node : hidden) node->setVisible(false);
    shot->beginWithClear({0, 0, 0, 0});
    shot->visitInto(*this);
    shot->end();
    // The nodes are shown again within the same call, so the trays do not vanish on screen. All
    // are made visible whatever they were before, so a node that may be hidden does not belong in
    // the list.
    for (Node* node : hidden) node->setVisible(true);

    // A picture that could not be drawn is empty: its write finishes as not saved.
    photoWrite_ = PictureWrite::start(shot->readPixels(), Files::shared().writableDir() + L::kPhotoFile);
}

// A failed save is said so: no host call, no celebration.
bool ColorDraw_View10::finishScreenShot() {
    // A write that yields no result counts as not saved.
    if (!photoWrite_.take().value_or(false)) {
        showMessageBox(L::kSavedTitle, L::kNotSavedText);
        return false;
    }
    ++savesMade_;
    showMessageBox(L::kSavedTitle, L::kSavedText);
    BridgeClass::SaveImageToGallery(L::kPhotoForHost);
    return true;
}

ColorDraw_View10::~ColorDraw_View10() {
    // Covers leaving before the camera's callback has run. The picture still reaches the host, but
    // with no message box, as the screen is going away.
    if (photoWrite_.take().value_or(false)) BridgeClass::SaveImageToGallery(L::kPhotoForHost);
}
