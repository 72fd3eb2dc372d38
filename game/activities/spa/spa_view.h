#pragma once
// Level 1: a facial in thirteen steps. The tools wait in a panel at the bottom and arrive
// in six groups; in each step one tool is enabled and pulses, the player drags it onto
// the face, and the step completes when the drag has done enough. The two creams are
// rubbed on by erasing a snapshot of the face (common/mask_painting.h). After the last
// step a celebration plays and the next-level button leads to level 2.
//
// Tool state lives in node properties: a panel tool at opacity 255 is enabled, at 150
// dimmed; tag 1 means the finger holds it.
#include <array>
#include <memory>

#include "base/geometry.h"
#include "scene/canvas.h"
#include "scene/particle_system.h"
#include "scene/scene.h"
#include "scene/sprite.h"

class SpaView : public engine::Layer {
public:
    static constexpr int kStepCount = 13;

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
    // Leaves for the next level.
    void Redirect(float);

    bool onTouchBegan(engine::Vec2 location);
    void onTouchMoved(engine::Vec2 location);
    void onTouchEnded(engine::Vec2 location);
    void onKeyReleased();

    // State, for tests.
    int toolStep() const { return toolStep_; }
    int toolGroup() const { return toolGroup_; }
    int stepCounter() const { return stepCounter_; }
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
    engine::Sprite* panelTool(int step) const { return panelTools_[step - 1]; }
    engine::Sprite* useTool(int step) const { return useTools_[step - 1]; }
    engine::Sprite* lidOverlay() const { return lidOverlay_; }
    engine::Sprite* padOverlay(int n) const { return padOverlays_[n - 1]; }
    engine::Sprite* waterDrop(int n) const { return waterDrops_[n - 1]; }
    engine::Sprite* checkpoint(int n) const { return checkpoints_[n - 1]; }
    engine::Sprite* targetMarker(int n) const { return targetMarkers_[n - 1]; }
    engine::Sprite* probe() const { return probe_; }
    engine::Canvas* maskCanvas() const { return maskCanvas_; }
    engine::Sprite* menuButton() const { return menuButton_; }
    engine::Sprite* nextButton() const { return nextButton_; }
    engine::ParticleSystem* finalStars() const { return finalStars_; }
    static engine::Vec2 restPosition(int step);

private:
    void buildFace();
    void buildPanel();
    void buildEffects();

    engine::Sprite* heldPanelTool() const;
    void pickTool(engine::Sprite* tool);
    void startPulse(engine::Sprite* tool);
    void showMarkerOn(int marker, const engine::Node* target);
    void hideMarkers(int count);
    void park(engine::Node* node);
    void releaseTool(engine::Sprite* tool, int opacity);
    // The tool flies off to the right, then the next tool opens (or the next group).
    void leaveAndOpenNext(bool nextGroup);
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

    int toolStep_ = 1;
    int toolGroup_ = 1;
    int stepCounter_ = 0;
    int padIndex_ = 1;
    bool snapshotTaken_ = false;
    engine::Vec2 touchPoint_;
    engine::Vec2 lastStrokePoint_;
    engine::Vec2 currentStrokePoint_;

    engine::Sprite* background_ = nullptr;
    engine::Sprite* character_ = nullptr;
    std::array<engine::Sprite*, 14> eyebrowHairs_{};
    std::array<engine::Sprite*, 6> pimples_{};
    engine::Sprite* faceDirt_ = nullptr;
    engine::Sprite* noseDirt_ = nullptr;
    engine::Sprite* noseStrip_ = nullptr;
    std::array<engine::Sprite*, 2> eyeDirt_{};
    std::array<engine::Sprite*, 2> eyeCovers_{};
    std::array<engine::Sprite*, 2> eyePads_{};
    std::array<engine::Sprite*, 2> faceMasks_{};
    engine::Sprite* bottomPanel_ = nullptr;
    std::array<engine::Sprite*, kStepCount> panelTools_{};
    engine::Sprite* lidOverlay_ = nullptr;
    std::array<engine::Sprite*, 2> padOverlays_{};
    std::array<engine::Sprite*, kStepCount> useTools_{};
    std::array<engine::Sprite*, 16> waterDrops_{};
    std::array<engine::Sprite*, 27> checkpoints_{};
    std::array<engine::Node*, 27> checkpointNodes_{};
    std::array<engine::Sprite*, 8> targetMarkers_{};
    engine::ParticleSystem* pimpleBurst_ = nullptr;
    engine::ParticleSystem* spongeBubbles_ = nullptr;
    engine::ParticleSystem* toolCompleteBurst_ = nullptr;
    engine::ParticleSystem* finalStars_ = nullptr;
    engine::Sprite* probe_ = nullptr;
    engine::Canvas* maskCanvas_ = nullptr;
    engine::Sprite* menuButton_ = nullptr;
    engine::Sprite* nextButton_ = nullptr;
};
