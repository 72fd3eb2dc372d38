#pragma once
// The guidance and feedback overlay every activity lays over itself: a pointing hand
// that demonstrates a drag or blinks on a target, a pulsing ring that marks a spot, a
// particle burst with a sound and a spoken word of praise when a step is done, and the
// exit prompt. It decides nothing: the activity calls its operations when it wants them.
//
// Points are screen points (design space, where they show on the screen); a caller with
// a node's position in a squashed layer converts it with convertToWorldSpace first.
//
// Repeat counts are taken as unsigned, so -1 and -2 run until a hide operation parks
// the node. A parked node sits far off screen with opacity 0.
#include <cstdint>
#include <memory>
#include <vector>

#include "base/geometry.h"
#include "common/exit_prompt.h"
#include "scene/particle_system.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "ui/push_button.h"

class Hand_Indication : public engine::Layer {
public:
    static constexpr engine::Vec2 kParked{100000000, 100000000};
    static constexpr int kExitPromptZ = 5000;
    static constexpr int kYesTag = 1;
    static constexpr int kNoTag = 3;

    Hand_Indication();
    static std::unique_ptr<Hand_Indication> create() { return std::make_unique<Hand_Indication>(); }

    // The hand travels from `from` to `to` `count` times, after `delay`, then parks.
    // Earlier hand actions keep running: call HideHand first when one may still run.
    void OneWayMove(engine::Vec2 from, engine::Vec2 to, int rotation, float delay, float scale,
                    std::int32_t count);
    // The hand blinks `count` times at `point` after `delay`, then parks.
    void Blink(engine::Vec2 point, int rotation, float delay, float scale, std::int32_t count);
    void HideHand();
    // The ring pulses `count` times at `point` after `delay`, then parks; a pulse already
    // running is not stopped.
    void Round1Indi1(engine::Vec2 point, float delay, std::int32_t count);
    void HideRound1();
    void HideArrow();
    // A step burst (or, with `ending`, the level's shower of stars) at `point` after
    // `delay`, with its sound and a word of praise. Bursts that have finished are removed
    // first (and the pointers below to them cleared).
    void Particle(engine::Vec2 point, float delay, bool ending);
    // One praise voice, chosen at random.
    void Apprisiation();
    // Builds a fresh exit prompt on top and shows it at once; until it closes it takes
    // every finger that lands, so the activity hears none.
    void ExitePopup();
    // The prompt's Yes and No buttons.
    void OnButtonClick(engine::PushButton* sender, engine::TouchEventType event);

    // The activities' shared exit rule, for their back key: opens the prompt (box
    // advertisement instead of the banner) or, when open, closes it again.
    void ToggleExitPrompt();
    // The activities' home button: while it is at full opacity, tap sound, pulse, toggle.
    void HomeButtonPressed(engine::Node* homeButton);
    // Closes an open prompt as No does (the banner back, the box hidden); for a screen
    // that leaves with its prompt still open.
    void CloseExitPrompt();
    // True while a prompt is open and not closing.
    bool exitPromptOpen() const { return promptOpen_; }

    engine::Sprite* hand() const { return hand_; }
    engine::Sprite* ring() const { return ring_; }
    engine::Sprite* arrow() const { return arrow_; }
    engine::ParticleSystem* stepParticle() const { return stepParticle_; }
    engine::ParticleSystem* endingParticle() const { return endingParticle_; }
    ExitPrompt* exitPrompt() const { return exitPrompt_; }
    engine::Vec2 lastTouch() const { return lastTouch_; }

private:
    void park(engine::Node* node);
    void closeExitPrompt();
    engine::Vec2 local(engine::Vec2 screenPoint) const;
    void removeFinishedBursts();

    struct BurstNode {
        engine::ParticleSystem* node;
        bool started;  // its delayed start has run
    };
    std::vector<BurstNode> bursts_;

    engine::Sprite* hand_ = nullptr;
    engine::Sprite* ring_ = nullptr;
    engine::Sprite* arrow_ = nullptr;
    engine::ParticleSystem* stepParticle_ = nullptr;
    engine::ParticleSystem* endingParticle_ = nullptr;
    ExitPrompt* exitPrompt_ = nullptr;
    engine::Vec2 lastTouch_;
    bool promptOpen_ = false;
};
