#pragma once
// Level 1: a facial in thirteen steps. The tools wait in a panel at the bottom and arrive
// in six groups; in each step one tool is enabled and pulses, the player drags it onto
// the face, and the step completes when the drag has done enough. The two creams are
// rubbed on by erasing a snapshot of the face (common/mask_painting.h). After the last
// step a celebration plays and the next-level button leads to level 2.
//
// The frame (menu, exit prompt, next level), the panel and the dragged tool come from the
// activity kit; the spa's own part is its face, its table of steps and what each kind of
// step does while its tool is dragged (spa_steps.cpp).
#include <array>
#include <memory>

#include "activities/spa/spa_layout.h"
#include "base/geometry.h"
#include "common/activity.h"
#include "common/dragged_tool.h"
#include "common/targets.h"
#include "common/tool_panel.h"
#include "scene/canvas.h"
#include "scene/particle_system.h"
#include "scene/scene.h"
#include "scene/sprite.h"

class SpaView : public Activity {
public:
    static constexpr int kStepCount = spa_layout::kStepCount;

    SpaView();
    static std::unique_ptr<engine::Scene> createScene();

    // Brings the panel group toolGroup in (and the one before out).
    void ToolEnter(float);
    // Enables and pulses the panel tool of toolStep.
    void WhichToolOpen(float);
    // The snapshot of the face under the cream about to be rubbed on.
    void VisitMask();
    // A step or item is done: a burst, its sound and a word of praise; or, celebrating,
    // the cheer and the falling stars.
    void Tool_Complete_Particle(engine::Vec2 position, bool celebrate);

    // State, for tests.
    int toolStep() const { return steps_.step(); }
    int toolGroup() const { return toolGroup_; }
    int stepCounter() const { return steps_.progress(); }
    int padIndex() const { return padIndex_; }
    bool snapshotTaken() const { return snapshotTaken_; }

    // Nodes, numbered from 1 as the steps count them.
    engine::Sprite* background() const { return background_; }
    engine::Sprite* character() const { return character_; }
    engine::Sprite* eyebrowHair(int n) const { return eyebrowHairs_[n - 1]; }
    engine::Sprite* pimple(int n) const { return pimples_[n - 1]; }
    engine::Sprite* faceDirt() const { return faceDirt_; }
    engine::Sprite* noseDirt() const { return noseDirt_; }
    engine::Sprite* noseStrip() const { return noseStrip_; }
    engine::Sprite* eyeDirt(int n) const { return eyeDirt_[n - 1]; }
    engine::Sprite* eyeCover(int n) const { return eyeCovers_[n - 1]; }
    engine::Sprite* eyePad(int n) const { return eyePads_[n - 1]; }
    engine::Sprite* faceMask(int n) const { return faceMasks_[n - 1]; }
    engine::Sprite* panelTool(int step) const { return panel_.tool(step); }
    engine::Sprite* useTool(int step) const { return useTools_[step - 1]; }
    engine::Sprite* lidOverlay() const { return lidOverlay_; }
    engine::Sprite* padOverlay(int n) const { return padOverlays_[n - 1]; }
    engine::Sprite* waterDrop(int n) const { return waterDrops_[n - 1]; }
    engine::Sprite* checkpoint(int n) const { return checkpoints_[n - 1]; }
    engine::Sprite* targetMarker(int n) const { return targetMarkers_[n - 1]; }
    engine::Sprite* probe() const { return probe_; }
    engine::Canvas* maskCanvas() const { return maskCanvas_; }
    engine::ParticleSystem* finalStars() const { return finalStars_; }
    static engine::Vec2 restPosition(int step);

protected:
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;
    std::vector<engine::Node*> panelsOfLook() const override;
    std::optional<HintDrag> idleHint() const override;

private:
    void buildFace();
    void buildPanel();
    void buildEffects();

    const spa_layout::Step& step() const { return steps_.row(); }
    void pickTool();
    void showMarkerOn(int marker, const engine::Node* target);
    void hideMarkers(int count);
    void park(engine::Node* node);
    // The step's work is done: its tool back in the panel, dimmed (or still enabled, for a
    // box with an item left), and, when `done`, the step told.
    void releaseTool(int panelOpacity, bool done);
    // The tool flies off to the right, then the next tool opens (or the next group).
    void leaveAndOpenNext();
    // The next step of the same group opens, or the next group comes in.
    void openNextStep();
    void advanceGroup();

    // The drag of each kind of step (spa_steps.cpp).
    void rubCream();
    void shower();
    void towel();
    void tweezers();
    void popPimple();
    void placeEyeItem();
    void placeNoseStrip();
    void mist();

    StepMachine<spa_layout::Step> steps_{spa_layout::kSteps};
    ToolPanel panel_;
    DraggedTool dragged_;
    TargetList hairs_, pimpleTargets_, padTargets_, coverTargets_;
    int toolGroup_ = 1;
    int padIndex_ = 1;
    bool snapshotTaken_ = false;
    engine::Vec2 touchPoint_;
    engine::Vec2 lastStrokePoint_;
    engine::Vec2 currentStrokePoint_;

    engine::Sprite* background_ = nullptr;
    engine::Sprite* character_ = nullptr;
    std::array<engine::Sprite*, spa_layout::kEyebrowHairCount> eyebrowHairs_{};
    std::array<engine::Sprite*, spa_layout::kPimpleCount> pimples_{};
    engine::Sprite* faceDirt_ = nullptr;
    engine::Sprite* noseDirt_ = nullptr;
    engine::Sprite* noseStrip_ = nullptr;
    std::array<engine::Sprite*, 2> eyeDirt_{};
    std::array<engine::Sprite*, 2> eyeCovers_{};
    std::array<engine::Sprite*, 2> eyePads_{};
    std::array<engine::Sprite*, 2> faceMasks_{};
    engine::Sprite* bottomPanel_ = nullptr;
    engine::Sprite* lidOverlay_ = nullptr;
    std::array<engine::Sprite*, 2> padOverlays_{};
    std::array<engine::Sprite*, kStepCount> useTools_{};
    std::array<engine::Sprite*, spa_layout::kWaterDropCount> waterDrops_{};
    std::array<engine::Sprite*, spa_layout::kCheckpointCount> checkpoints_{};
    std::array<engine::Node*, spa_layout::kCheckpointCount> checkpointNodes_{};
    std::array<engine::Sprite*, spa_layout::kMarkerCount> targetMarkers_{};
    engine::ParticleSystem* pimpleBurst_ = nullptr;
    engine::ParticleSystem* spongeBubbles_ = nullptr;
    engine::ParticleSystem* toolCompleteBurst_ = nullptr;
    engine::ParticleSystem* finalStars_ = nullptr;
    engine::Sprite* probe_ = nullptr;
    engine::Canvas* maskCanvas_ = nullptr;
};
