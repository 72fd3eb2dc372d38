#pragma once
// Level 2: a back treatment. Four tools in the tray become usable one after another: a
// cream mask rubbed on, a towel that wipes dirt and mask away, a close-up of five pimples
// treated with four tools of their own (mist, swab, ice, plaster), and four spa stones
// laid along the spine. Then the next-level button leads to level 3.
//
// Rubbing bakes the back's current look into a canvas over the real nodes and erases it
// with stamps drawn from the touch's current point back toward its previous one
// (common/mask_painting.h); hidden checkpoints say when enough is rubbed. Tool state is
// carried by opacity: 255 usable, 254 used or not yet usable.
#include <array>
#include <memory>
#include <optional>

#include "activities/backspa/backspa_layout.h"
#include "base/geometry.h"
#include "common/activity.h"
#include "common/images_ahead.h"
#include "scene/canvas.h"
#include "scene/particle_system.h"
#include "scene/scene.h"
#include "scene/sprite.h"

class BackSpaView : public Activity {
public:
    // The main tool in use.
    enum Tool { kNoTool = 0, kCream = 1, kTowel = 2, kPimplePopup = 3, kStones = 4 };
    // The treatments in order, as the trace and the monkey count them.
    static constexpr int kStepCount = 7;

    BackSpaView();
    static std::unique_ptr<engine::Scene> createScene();

    // Builds the pimple close-up (at scale 0; the caller opens it).
    void PimplePopupCall();
    // The bakes into the back's canvas before the cream and before the towel.
    void VisitMethod();
    void VisitMethod2();
    // The ring on the next stone's place, for the stones; nothing for the other tools.
    void ShowHint(int tool);
    void Tap_Sound();

    // State, for tests and the autoplay.
    int toolStep() const { return step_; }
    int currentTool() const { return currentTool_; }
    // Where the rubbing tool (cream or towel) stamps, from the finger.
    static engine::Vec2 stampOffset(int tool);
    // How tools leave the tray (off the panel's own edge).
    static engine::Vec2 toolsLeave();
    int popupTool() const { return popupTool_; }
    int coverCount() const { return coverCount_; }
    bool creamBaked() const { return creamBaked_; }
    bool towelBaked() const { return towelBaked_; }
    int popupCount(int tool) const { return popupCounts_[tool - 1]; }
    int placedCount() const { return placedCount_; }
    // The close-up exists and has finished opening: only then do its tools take touches.
    bool popupOpen() const;

    // Nodes, numbered from 1 as the level counts them.
    engine::Sprite* background() const { return background_; }
    engine::Sprite* back() const { return back_; }
    engine::Sprite* dirt() const { return dirt_; }
    engine::Sprite* pimples() const { return pimples_; }
    engine::Sprite* mask() const { return mask_; }
    engine::Sprite* panelTool(int n) const { return panelTools_[n - 1]; }
    engine::Sprite* backPiece(int n) const { return backPieces_[n - 1]; }
    engine::Sprite* useTool(int n) const { return useTools_[n - 1]; }
    engine::Sprite* dragPiece() const { return dragPiece_; }
    engine::Canvas* backCanvas() const { return backCanvas_; }
    engine::Sprite* checkpoint(int n) const { return checkpoints_[n - 1]; }
    engine::Sprite* pimpleHitArea() const { return pimpleHitArea_; }
    engine::Sprite* brushDot() const { return brushDot_; }
    engine::Layer* pimplePopup() const { return pimplePopup_; }
    engine::Sprite* popupPimple(int n) const { return popupPimples_[n - 1]; }
    engine::Sprite* popupTool(int n) const { return popupTools_[n - 1]; }
    engine::Sprite* popupUseTool(int n) const { return popupUseTools_[n - 1]; }
    engine::Sprite* tool3Mark(int n) const { return tool3Marks_[n - 1]; }
    engine::Sprite* tool4Mark(int n) const { return tool4Marks_[n - 1]; }

protected:
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;
    bool toolInHand() const override {
        return currentTool_ == kCream || currentTool_ == kTowel || currentTool_ == kStones || popupTool_ != 0;
    }
    const char* heldToolName() const override {
        if (popupTool_ != 0) return backspa_layout::kPopupToolNames[popupTool_ - 1];
        return currentTool_ != kNoTool ? backspa_layout::kToolNames[currentTool_ - 1] : nullptr;
    }
    std::optional<HintDrag> idleHint() const override;
    std::vector<engine::Node*> panelsOfLook() const override;

private:
    void buildMainView();
    void completeStep();

    void rub(engine::Vec2 point, const backspa_layout::Rub& rub);
    void rubbingDone();
    void usePopupTool(engine::Vec2 point);
    void spray(engine::Vec2 point);
    void removePimple(engine::Vec2 point);
    void coolPimple();
    void placePlaster();
    void dragStone(engine::Vec2 point);
    void popupToolDone(int n);

    int step_ = 1;
    int currentTool_ = kNoTool;
    int popupTool_ = 0;
    int coverCount_ = 0;
    bool creamBaked_ = false;
    bool towelBaked_ = false;
    std::array<int, backspa_layout::kPopupToolCount> popupCounts_{};
    int placedCount_ = 0;

    engine::Sprite* background_ = nullptr;
    engine::Sprite* back_ = nullptr;
    engine::Sprite* dirt_ = nullptr;
    engine::Sprite* pimples_ = nullptr;
    engine::Sprite* mask_ = nullptr;
    std::array<engine::Sprite*, backspa_layout::kToolCount> panelTools_{};
    std::array<engine::Sprite*, backspa_layout::kPieceCount> backPieces_{};
    std::array<engine::Sprite*, 2> useTools_{};
    engine::Sprite* dragPiece_ = nullptr;
    engine::Canvas* backCanvas_ = nullptr;
    std::array<engine::Sprite*, backspa_layout::kCheckpointCount> checkpoints_{};
    std::array<engine::Node*, backspa_layout::kCheckpointCount> checkpointNodes_{};
    engine::Sprite* pimpleHitArea_ = nullptr;
    engine::Sprite* brushDot_ = nullptr;
    engine::ParticleSystem* pimpleBurst_ = nullptr;

    engine::Layer* pimplePopup_ = nullptr;
    ImagesAhead closeUpAhead_;
    std::array<engine::Sprite*, backspa_layout::kPimpleCount> popupPimples_{};
    std::array<engine::Sprite*, backspa_layout::kPopupToolCount> popupTools_{};
    std::array<engine::Sprite*, backspa_layout::kPopupToolCount> popupUseTools_{};
    std::array<engine::Sprite*, backspa_layout::kPimpleCount> tool3Marks_{};
    std::array<engine::Sprite*, backspa_layout::kPimpleCount> tool4Marks_{};
};
