#pragma once
// Level 8: the cocktail maker. Six drags from a supply onto one big goblet: the goblet
// itself, the juice from a jug, three spoons of sugar, three ice cubes, a fruit that gives
// the drink its top layer, and a straw. Each supply slides in when the one before is done
// and the hint hand shows the next drag; after the straw the next-level button leads on to
// the mini-game hub.
//
// The frame (menu, exit prompt, next level, the touch filter) comes from the activity
// kit. Instead of a lock node, placing the goblet, the fruit and the straw switches the
// whole input dispatch off for 2 s; the switch always comes back on, even if the screen
// is left while it is off.
#include <array>
#include <memory>
#include <optional>

#include "activities/cocktail/cocktail_layout.h"
#include "common/activity.h"
#include "scene/particle_system.h"
#include "scene/progress_bar.h"
#include "scene/scene.h"
#include "scene/sprite.h"

class CoktailView : public Activity {
public:
    static constexpr int kGlassCount = cocktail_layout::kGlassCount;
    static constexpr int kFruitCount = cocktail_layout::kFruitCount;
    static constexpr int kStrawCount = cocktail_layout::kStrawCount;
    static constexpr int kAddCount = cocktail_layout::kAddCount;
    // The supplies in the order they are used; also the hint types.
    enum Supply { kGlass = 1, kJug, kSugar, kIce, kFruit, kStraw, kFinished };

    CoktailView();
    ~CoktailView() override;
    static std::unique_ptr<engine::Scene> createScene();

    void ShowHint(int type);
    void HoldTouch(float seconds);

    // State, for the monkey, the autoplay and tests.
    int toolStep() const { return stage_; }
    int chosenGlass() const { return chosenGlass_; }
    int chosenFruit() const { return chosenFruit_; }
    int chosenStraw() const { return chosenStraw_; }
    int addCount() const { return addCount_; }
    bool isHoldingTouch() const { return holding_; }

    // Nodes; choices numbered from 1.
    engine::Layer* glassRow() const { return glassRow_; }
    engine::Sprite* glassChoice(int i) const { return glassChoices_[i - 1]; }
    engine::Sprite* cocktailGlass() const { return cocktailGlass_; }
    engine::Sprite* glassStraw() const { return glassStraw_; }
    engine::ProgressBar* juiceBase() const { return juiceBase_; }
    engine::ProgressBar* juiceTop() const { return juiceTop_; }
    engine::Sprite* dragGlass() const { return dragGlass_; }
    engine::Sprite* jug() const { return jug_; }
    engine::Sprite* jugPour() const { return jugPour_; }
    engine::Sprite* sugarPlate() const { return sugarPlate_; }
    engine::Sprite* sugarSpoon(int n) const { return sugarSpoons_[n - 1]; }
    engine::Sprite* iceBowl() const { return iceBowl_; }
    engine::Sprite* iceCube(int n) const { return iceCubes_[n - 1]; }
    engine::Layer* fruitRow() const { return fruitRow_; }
    engine::Sprite* fruitChoice(int i) const { return fruitChoices_[i - 1]; }
    engine::Sprite* dragFruit() const { return dragFruit_; }
    engine::Layer* strawRow() const { return strawRow_; }
    engine::Sprite* strawChoice(int i) const { return strawChoices_[i - 1]; }
    engine::Sprite* dragStraw() const { return dragStraw_; }

    void onExit() override;

protected:
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;
    std::optional<HintDrag> idleHint() const override;

private:
    enum class Drag { None, Glass, Jug, Sugar, Ice, Fruit, Straw };

    void buildNodes();
    void buildDecoration();
    bool grabbable(const engine::Sprite* node, engine::Vec2 world) const;
    bool reachesGlass(const engine::Node* node) const;
    engine::Vec2 worldOf(const engine::Node* node) const;
    void slideIn(engine::Node* supply, double after, int hint);
    void addOne(Drag what);
    void releaseInput();

    engine::Sprite* background_ = nullptr;
    engine::Layer* glassRow_ = nullptr;
    std::array<engine::Sprite*, kGlassCount> glassChoices_{};
    engine::Sprite* cocktailGlass_ = nullptr;
    engine::Sprite* glassStraw_ = nullptr;
    engine::ProgressBar* juiceBase_ = nullptr;
    engine::ProgressBar* juiceTop_ = nullptr;
    engine::Sprite* dragGlass_ = nullptr;
    engine::Sprite* jug_ = nullptr;
    engine::Sprite* jugPour_ = nullptr;
    engine::ParticleSystem* pourEffect_ = nullptr;
    engine::Sprite* sugarPlate_ = nullptr;
    std::array<engine::Sprite*, kAddCount> sugarSpoons_{};
    engine::Sprite* iceBowl_ = nullptr;
    std::array<engine::Sprite*, kAddCount> iceCubes_{};
    engine::Layer* fruitRow_ = nullptr;
    std::array<engine::Sprite*, kFruitCount> fruitChoices_{};
    engine::Sprite* dragFruit_ = nullptr;
    engine::Layer* strawRow_ = nullptr;
    std::array<engine::Sprite*, kStrawCount> strawChoices_{};
    engine::Sprite* dragStraw_ = nullptr;
    engine::ParticleSystem* smoke_ = nullptr;
    engine::ParticleSystem* magic_ = nullptr;

    int chosenGlass_ = 0;
    int chosenFruit_ = 0;
    int chosenStraw_ = 0;
    int addCount_ = 1;
    Drag dragging_ = Drag::None;
    int stage_ = kGlass;
    bool holding_ = false;  // the input dispatch is off for HoldTouch
};
