#pragma once
// The colouring game: one of three line pictures (WhichMG_SubItm) painted with a brush in
// the colour of a bucket chosen from a strip of fourteen. The paint lies on a canvas
// under the line art. A camera saves the picture into the writable folder and hands it
// to the host's gallery; a clear tool wipes the paint; an undo tool takes back the last
// strokes and clears, one per tap. It has no end: the player leaves through the exit
// prompt.
#include <array>
#include <memory>

#include "common/activity.h"
#include "gfx/picture_write.h"
#include "minigames/colouring/canvas_history.h"
#include "scene/canvas.h"
#include "scene/particle_system.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "ui/scroll_view.h"

class ColorDraw_View10 : public Activity {
public:
    ColorDraw_View10();
    // A picture still being written when the game is left is finished and handed to the
    // host all the same.
    ~ColorDraw_View10() override;
    static std::unique_ptr<engine::Scene> createScene();

    // Renders the screen without its trays and starts writing it beside the game: the
    // frame of the tap only draws it.
    void CaptureScreenShot();
    // Takes the write (waiting if it is not done yet), says how it went and hands a saved
    // picture to the host; true when it was saved.
    bool finishScreenShot();

    engine::Sprite* background() const { return background_; }
    engine::Sprite* picture() const { return picture_; }
    engine::Canvas* canvas() const { return canvas_; }
    engine::ScrollView* colourStrip() const { return colourStrip_; }
    engine::Sprite* colourPanel() const { return colourPanel_; }
    engine::Sprite* bucket(int k) const { return buckets_[k - 1]; }
    engine::Sprite* toolIcon(int t) const { return toolIcons_[t - 1]; }
    engine::Sprite* toolFrame(int t) const { return toolFrames_[t - 1]; }
    engine::ParticleSystem* saveBurst() const { return saveBurst_; }
    int colourIndex() const { return colourIndex_; }
    bool colourSelected() const { return colourSelected_; }
    bool strokeOnPicture() const { return picture_->tag() == 1; }
    // Stamps drawn since the layer was built (the canvas itself needs GL to show them).
    int stampsDrawn() const { return stampsDrawn_; }
    int savesMade() const { return savesMade_; }
    // Changes of the canvas the undo tool can still take back.
    int undoableChanges() const { return history_.size(); }

protected:
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;

private:
    void useTool(int tool);
    void chooseBucket(int k);
    void showFrameChosen(int tool);
    void endStroke();
    void wakeTool(int tool);
    void sleepTool(int tool);

    engine::Sprite* background_ = nullptr;
    engine::Sprite* toolPanel_ = nullptr;
    engine::Sprite* colourPanel_ = nullptr;
    engine::ScrollView* colourStrip_ = nullptr;
    std::array<engine::Sprite*, 14> buckets_{};
    std::array<engine::Sprite*, 4> toolFrames_{};
    std::array<engine::Sprite*, 4> toolIcons_{};
    engine::Canvas* canvas_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    engine::ParticleSystem* saveBurst_ = nullptr;

    int colourIndex_ = 1;
    bool colourSelected_ = false;
    engine::Vec2 brushPoint_, lastBrushPoint_, touchStartPoint_;
    bool celebrated_ = false;
    int stampsDrawn_ = 0;
    int savesMade_ = 0;
    engine::PictureWrite photoWrite_;
    CanvasHistory history_;
    bool strokeRemembered_ = false;  // the canvas before this touch's stroke is in history_
    int stampsThisTouch_ = 0;
};
