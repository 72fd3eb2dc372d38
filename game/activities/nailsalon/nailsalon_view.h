#pragma once
// Level 5: the nail salon, played in two passes of one layer, chosen by WhichSubLevel.
//
// Cleaning (pass 1): a hand in a tub; six tools enter the tray in three groups and are used
// in turn (soap, shower, towel, care wand, scissors, lemon). The lemon whitens the nails by
// erasing a snapshot of the dirty ones (common/mask_painting.h); then the salon replaces
// itself with the painting pass, if it is still the running screen.
//
// Painting (pass 2): two bottles open a side list of ten polish colours or ten nail
// designs; the brush paints through an overlay with nail-shaped holes; once the nails have
// been painted and a design chosen, a done button leads to the next-level button.
#include <array>
#include <memory>
#include <optional>

#include "activities/nailsalon/nailsalon_layout.h"
#include "base/geometry.h"
#include "common/activity.h"
#include "common/dragged_tool.h"
#include "common/images_ahead.h"
#include "common/targets.h"
#include "common/tool_panel.h"
#include "scene/canvas.h"
#include "scene/clipping_node.h"
#include "scene/particle_system.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "ui/scroll_view.h"

class NailSalonView : public Activity {
public:
    static constexpr int kToolCount = nailsalon_layout::kToolCount;

    NailSalonView();
    static std::unique_ptr<engine::Scene> createScene();

    // The pass this layer plays: the painting when WhichSubLevel is 2, else the cleaning.
    int pass() const { return pass_; }

    void ToolEnter(float);
    void WhichToolOpen(float);
    void SubPanelcome();
    void CheckViewComplete();
    void VisitMask();
    void Tool_Complete_Particle(engine::Vec2 position, bool celebrate);

    // State, for tests and the autoplay.
    int toolIndex() const { return steps_.step(); }
    int toolGroup() const { return toolGroup_; }
    int stepCounter() const { return steps_.progress(); }
    bool snapshotTaken() const { return snapshotTaken_; }
    int paintMode() const { return paintMode_; }
    bool painted() const { return painted_; }
    bool patternApplied() const { return patternApplied_; }
    bool doneShown() const { return doneShown_; }
    // The step the monkey and the trace count: the tool in the cleaning, 7 to 9 in the
    // painting (choosing, painted, done).
    int toolStep() const;
    static engine::Vec2 restPosition(int tool) { return nailsalon_layout::kTools[tool - 1].restPosition; }
    // Where a cleaning tool stands in the panel now (mirrored for a left hand).
    engine::Vec2 toolRest(int tool) const { return panel_.rest(tool); }

    engine::Sprite* background() const { return background_; }
    engine::Sprite* panelTool(int n) const { return panel_.tool(n); }
    engine::Sprite* useTool(int n) const { return useTools_[n - 1]; }
    engine::Sprite* handDirt() const { return handDirt_; }
    engine::Sprite* injury(int n) const { return injuries_[n - 1]; }
    engine::Sprite* nailHair(int n) const { return hairs_[n - 1]; }
    engine::Sprite* waterDrop(int n) const { return waterDrops_[n - 1]; }
    engine::Sprite* bubble(int n) const { return bubbles_[n - 1]; }
    engine::Sprite* dirtyNails() const { return dirtyNails_; }
    engine::Sprite* checkpoint(int n) const { return checkpoints_[n - 1]; }
    engine::Sprite* targetMarker(int n) const { return targetMarkers_[n - 1]; }
    engine::Sprite* probe() const { return probe_; }
    engine::Canvas* eraseCanvas() const { return eraseCanvas_; }
    engine::ParticleSystem* finalStars() const { return finalStars_; }

    engine::Sprite* doneButton() const { return doneButton_; }
    engine::Canvas* paintCanvas() const { return paintCanvas_; }
    engine::Sprite* brushDot() const { return brushDot_; }
    engine::Sprite* patternImage() const { return patternImage_; }
    engine::ClippingNode* overlay() const { return overlay_; }
    engine::Sprite* bottle(int n) const { return bottles_[n - 1]; }
    engine::Sprite* brush() const { return brush_; }
    engine::Sprite* brushColour() const { return brushColour_; }
    engine::Sprite* sidePanel() const { return sidePanel_; }
    engine::ScrollView* swatchList() const { return swatchList_; }
    engine::Sprite* swatch(int n) const { return swatches_[n - 1]; }
    engine::ParticleSystem* sparkle(int n) const { return sparkles_[n - 1]; }

protected:
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;
    std::vector<engine::Node*> panelsOfLook() const override;
    bool holdsTool() const override;
    const char* heldToolName() const override {
        return pass_ == nailsalon_layout::kCleaningPass ? nailsalon_layout::kToolNames[toolIndex() - 1]
                                                        : nailsalon_layout::kBrushName;
    }
    std::optional<HintDrag> idleHint() const override;

private:
    void buildCleaning();
    void buildPainting();
    void buildShared();

    // The cleaning pass.
    const nailsalon_layout::Tool& tool() const { return steps_.row(); }
    void pickTool();
    void soap();
    void shower();
    void towel();
    void remover();
    void clipper();
    void lemon();
    // The tool's work is done: dimmed in the tray, its use tool home, then `then`.
    void finishTool(std::function<void()> then);
    void openNextTool();
    void nextGroup();
    void changeToPainting();

    // The painting pass.
    void chooseBottle(int n);
    void chooseSwatch(int k);
    void paint(engine::Vec2 point);
    void releaseBrush();

    // The idle hint of each pass.
    std::optional<HintDrag> cleaningHint() const;
    std::optional<HintDrag> paintingHint() const;

    int pass_ = nailsalon_layout::kCleaningPass;
    StepMachine<nailsalon_layout::Tool> steps_{nailsalon_layout::kTools};
    ToolPanel panel_;
    DraggedTool dragged_;
    int toolGroup_ = 1;
    bool snapshotTaken_ = false;
    bool soapBubblesGone_ = false;
    engine::Vec2 touchPoint_;
    engine::Vec2 touchStartPoint_;
    engine::Vec2 lastStrokePoint_;
    engine::Vec2 currentStrokePoint_;
    int paintMode_ = 0;
    bool painted_ = false;
    bool patternApplied_ = false;
    bool doneShown_ = false;
    bool doneTapped_ = false;

    engine::Sprite* background_ = nullptr;
    std::array<engine::Sprite*, nailsalon_layout::kMarkerCount> targetMarkers_{};
    engine::ParticleSystem* spongeBubbles_ = nullptr;
    engine::ParticleSystem* soapBubbles_ = nullptr;
    engine::ParticleSystem* toolCompleteBurst_ = nullptr;
    engine::ParticleSystem* finalStars_ = nullptr;
    engine::Canvas* eraseCanvas_ = nullptr;
    engine::Sprite* probe_ = nullptr;

    engine::Sprite* handDirt_ = nullptr;
    std::array<engine::Sprite*, 2> injuries_{};
    std::array<engine::Sprite*, nailsalon_layout::kHairCount> hairs_{};
    std::array<engine::Sprite*, nailsalon_layout::kWaterDropCount> waterDrops_{};
    std::array<engine::Sprite*, nailsalon_layout::kBubbleCount> bubbles_{};
    engine::Sprite* dirtyNails_ = nullptr;
    std::array<engine::Sprite*, kToolCount> useTools_{};
    std::array<engine::Sprite*, nailsalon_layout::kCheckpointCount> checkpoints_{};
    std::array<engine::Node*, nailsalon_layout::kCheckpointCount> checkpointNodes_{};

    engine::Sprite* doneButton_ = nullptr;
    engine::Canvas* paintCanvas_ = nullptr;
    engine::Sprite* brushDot_ = nullptr;
    engine::Sprite* patternImage_ = nullptr;
    engine::ClippingNode* overlay_ = nullptr;
    std::array<engine::Sprite*, 2> bottles_{};
    engine::Sprite* brush_ = nullptr;
    engine::Sprite* brushColour_ = nullptr;
    engine::ParticleSystem* magicSparkle_ = nullptr;
    engine::Sprite* paintingPanel_ = nullptr;
    engine::Sprite* sidePanel_ = nullptr;
    engine::ScrollView* swatchList_ = nullptr;
    std::array<engine::Sprite*, nailsalon_layout::kSwatchCount> swatches_{};
    ItemPicker picker_;
    std::array<engine::ParticleSystem*, nailsalon_layout::kNailCount> sparkles_{};
    // The painting pass's images, from the cleaning pass's last step until the change.
    ImagesAhead paintingAhead_;
};
