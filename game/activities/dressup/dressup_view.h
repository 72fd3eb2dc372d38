#pragma once
// Level 4: the dress-up. The friend stands on a stage wearing the make-up chosen in level 3
// (MaintainMKToDP); a panel on the left holds one button per category, and tapping one
// slides in a second panel with that category's ten items; tapping an item puts it on. Once
// every category has had an item the celebration plays and the next-level button comes out.
//
// The frame (menu, exit prompt, next level) comes from the activity kit; the category and
// item buttons are push buttons inside scroll views.
#include <array>
#include <memory>
#include <optional>

#include "activities/dressup/dressup_layout.h"
#include "base/geometry.h"
#include "common/activity.h"
#include "scene/particle_system.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "ui/push_button.h"
#include "ui/scroll_view.h"

class DressupView : public Activity {
public:
    static constexpr int kCategoryCount = dressup_layout::kCategoryCount;
    static constexpr int kItemCount = dressup_layout::kItemCount;

    DressupView();
    static std::unique_ptr<engine::Scene> createScene();

    void OnButtonClick(engine::PushButton* sender, engine::TouchEventType event);
    void OnButtonClickItem(engine::PushButton* sender, engine::TouchEventType event);
    void Tool_Complete_Particle(engine::Vec2 position, bool ending);
    void ShowAds(float);

    // State, for tests and the monkey.
    int currentCategory() const { return currentCategory_; }
    int toolStep() const { return currentCategory_; }
    bool categoryChosen(int k) const { return categoryChosen_[k - 1]; }
    bool dressComplete() const { return dressComplete_; }

    // Nodes, numbered from 1.
    engine::Sprite* background() const { return background_; }
    engine::Node* characterGroup() const { return characterGroup_; }
    // The make-up and body images of the group, in the order they are drawn.
    engine::Sprite* characterImage(int n) const { return characterImages_[n - 1]; }
    engine::Sprite* itemLayer(int k) const { return itemLayers_[k - 1]; }
    engine::Sprite* mainPanel() const { return mainPanel_; }
    engine::ScrollView* mainScroll() const { return mainScroll_; }
    engine::PushButton* categoryButton(int k) const { return categoryButtons_[k - 1]; }
    engine::Sprite* itemPanel() const { return itemPanel_; }
    engine::ScrollView* itemScroll(int k) const { return itemScrolls_[k - 1]; }
    engine::PushButton* itemButton(int k, int l) const { return itemButtons_[k - 1][l - 1]; }
    engine::ParticleSystem* stepParticle(int n) const { return stepParticles_[n - 1]; }
    engine::ParticleSystem* eyeParticle(int n) const { return eyeParticles_[n - 1]; }
    engine::ParticleSystem* endingParticle() const { return endingParticle_; }

protected:
    void touchBegan(engine::Vec2) override {}
    void touchMoved(engine::Vec2) override {}
    void touchEnded(engine::Vec2) override {}
    std::optional<HintDrag> idleHint() const override;

private:
    void buildScene();
    std::vector<engine::Node*> panelsOfLook() const override;
    void buildCharacter();
    void buildPanels();
    void buildParticles();
    void wanderPumpkin();
    // The category whose list holds the button.
    int categoryOf(const engine::PushButton* item) const;

    int currentCategory_ = 0;
    std::array<bool, kCategoryCount> categoryChosen_{};
    bool dressComplete_ = false;

    engine::Sprite* background_ = nullptr;
    engine::ParticleSystem* smoke_ = nullptr;
    engine::ParticleSystem* magic_ = nullptr;
    engine::Sprite* spider_ = nullptr;
    engine::Sprite* pumpkin_ = nullptr;
    engine::Node* characterGroup_ = nullptr;
    std::array<engine::Sprite*, dressup_layout::kCharacterImages.size()> characterImages_{};
    std::array<engine::Sprite*, kCategoryCount> itemLayers_{};
    engine::Sprite* mainPanel_ = nullptr;
    engine::ScrollView* mainScroll_ = nullptr;
    std::array<engine::PushButton*, kCategoryCount> categoryButtons_{};
    engine::Sprite* itemPanel_ = nullptr;
    std::array<engine::ScrollView*, kCategoryCount> itemScrolls_{};
    std::array<std::array<engine::PushButton*, kItemCount>, kCategoryCount> itemButtons_{};
    std::array<engine::ParticleSystem*, dressup_layout::kStepParticleCount> stepParticles_{};
    std::array<engine::ParticleSystem*, 2> eyeParticles_{};
    engine::ParticleSystem* endingParticle_ = nullptr;
};
