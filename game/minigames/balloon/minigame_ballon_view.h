#pragma once
// The balloon game: balloons rise from below; the player pops them by tapping. From the
// fifth balloon on some are bad ones, and each bad one popped costs one of three lives;
// the third ends the game with a pop-up that leads back to the hub or plays again.
#include <array>
#include <memory>
#include <random>
#include <vector>

#include "common/activity.h"
#include "scene/particle_system.h"
#include "scene/scene.h"
#include "scene/sprite.h"

class Minigame_BallonView : public Activity {
public:
    struct Balloon {
        engine::Sprite* node;
        bool bad;
        int number;  // within its kind
    };

    Minigame_BallonView();
    static std::unique_ptr<engine::Scene> createScene();

    void viewStart();
    void BallonAction();
    void RandomVocal();
    void GameOver();

    engine::Sprite* background() const { return background_; }
    engine::Sprite* lifePanel() const { return lifePanel_; }
    engine::Sprite* lifeIcon(int n) const { return lifeIcons_[n - 1]; }
    engine::ParticleSystem* popBurst() const { return popBurst_; }
    engine::Layer* gameOverLayer() const { return gameOverLayer_; }
    engine::Sprite* gameOverMenuButton() const { return gameOverMenuButton_; }
    engine::Sprite* replayButton() const { return replayButton_; }
    // The balloons on screen, in the order they were spawned.
    const std::vector<Balloon>& liveBalloons() const { return balloons_; }
    int spawnCount() const { return spawnCount_; }
    int badCount() const { return badCount_; }
    int livesLost() const { return livesLost_; }
    bool gameOverShown() const { return gameOverShown_; }
    bool livesExhausted() const { return livesExhausted_; }

protected:
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2) override {}
    void touchEnded(engine::Vec2) override {}

private:
    // The first live, unpopped balloon of the kind under the point, lowest number first.
    Balloon* balloonAt(engine::Vec2 world, bool bad);
    void popBad(Balloon& balloon);
    void popOrdinary(Balloon& balloon);
    void burstAt(const engine::Sprite* balloon);
    void forget(const engine::Sprite* node);
    void pressGameOverButton(engine::Sprite* button, bool replay);

    engine::Sprite* background_ = nullptr;
    engine::Sprite* lifePanel_ = nullptr;
    std::array<engine::Sprite*, 3> lifeIcons_{};
    engine::ParticleSystem* popBurst_ = nullptr;
    engine::Layer* gameOverLayer_ = nullptr;
    engine::Sprite* gameOverMenuButton_ = nullptr;
    engine::Sprite* replayButton_ = nullptr;

    std::vector<Balloon> balloons_;
    int spawnCount_ = 0;
    int badCount_ = 0;
    int livesLost_ = 0;
    bool gameOverShown_ = false;
    bool livesExhausted_ = false;

    // Spawning and the praise coin draw from generators of their own, so that a seeded
    // game replays exactly whatever else draws random numbers meanwhile.
    std::mt19937 spawnRandom_;
    std::mt19937 praiseCoin_;
};
