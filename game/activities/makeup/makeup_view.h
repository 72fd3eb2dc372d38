#pragma once
// Level 3: make-up at the mirror. The friend's face fills the screen; eight category buttons
// stand in a scrolling strip at the bottom; a category's ten items come in on a side
// cabinet, and tapping one puts it on the face. Once every category has had a pick the
// next-level button comes out. Each pick is kept in MaintainMKToDP for the dress-up.
//
// The frame (menu, exit prompt, next level) and the tap inside a scroll view come from the
// activity kit; the make-up's own part is its face, its lists and the decorations.
#include <array>
#include <memory>
#include <optional>

#include "activities/makeup/makeup_layout.h"
#include "base/geometry.h"
#include "common/activity.h"
#include "common/targets.h"
#include "scene/particle_system.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "ui/scroll_view.h"

class MakeUpView : public Activity {
public:
    static constexpr int kCategoryCount = makeup_layout::kCategoryCount;
    static constexpr int kItemCount = makeup_layout::kItemCount;

    MakeUpView();
    static std::unique_ptr<engine::Scene> createScene();

    // A spider drops in from the top and climbs back.
    void SpiderEffect(float);
    // Lays the side list out for the current category and brings the cabinet in (or swaps
    // its items when it is already in).
    void SubPanelcome();
    // A pick's burst, sound and word of praise; or, final, the cheer and the falling stars.
    void Tool_Complete_Particle(engine::Vec2 position, bool final);

    // State, for tests and the monkey.
    int currentCategory() const { return currentCategory_; }
    int toolStep() const { return currentCategory_; }
    bool sidePanelShown() const { return sidePanelShown_; }
    bool completed() const { return completed_; }

    // Nodes, numbered from 1.
    engine::Sprite* background() const { return background_; }
    engine::Sprite* character() const { return character_; }
    engine::Sprite* faceItem(int k) const { return faceItems_[k - 1]; }
    engine::Sprite* categoryButton(int k) const { return categoryTools_[k - 1]; }
    engine::Sprite* itemButton(int n) const { return itemButtons_[n - 1]; }
    engine::Sprite* bottomPanel() const { return bottomPanel_; }
    engine::Sprite* sidePanel() const { return sidePanel_; }
    engine::ScrollView* toolStrip() const { return toolStrip_; }
    engine::ScrollView* itemList() const { return itemList_; }
    engine::Sprite* spider(int s) const { return spiders_[s - 1]; }
    engine::Sprite* pumpkin() const { return pumpkin_; }
    engine::ParticleSystem* pickBurst() const { return pickBurst_; }
    engine::ParticleSystem* eyeBurst(int n) const { return eyeBursts_[n - 1]; }
    engine::ParticleSystem* finalStars() const { return finalStars_; }

protected:
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;
    std::optional<HintDrag> idleHint() const override;
    std::vector<engine::Node*> panelsOfLook() const override;

private:
    void buildScene();
    void buildFace();
    void buildStrip();
    void buildSidePanel();
    void buildEffects();
    void startEntry();

    bool tapCategory(engine::Vec2 world);
    void tapItem(engine::Vec2 world);
    void layOutList();
    void showItemsOf(int category);
    // The background runs: scroll the list to its bottom, wait, let the list be touched.
    void settleList();
    void movePumpkin();

    int currentCategory_ = 0;
    bool sidePanelShown_ = false;
    bool completed_ = false;
    engine::Vec2 tapStart_;
    engine::Vec2 lastMove_;

    engine::Sprite* background_ = nullptr;
    engine::ParticleSystem* smoke_ = nullptr;
    std::array<engine::Sprite*, 2> spiders_{};
    engine::Sprite* pumpkin_ = nullptr;
    engine::Sprite* character_ = nullptr;
    std::array<engine::Sprite*, kCategoryCount> faceItems_{};
    engine::Sprite* bottomPanel_ = nullptr;
    engine::ScrollView* toolStrip_ = nullptr;
    std::array<engine::Sprite*, kCategoryCount> categoryTools_{};
    engine::Sprite* sidePanel_ = nullptr;
    engine::ScrollView* itemList_ = nullptr;
    std::array<engine::Sprite*, kItemCount> itemButtons_{};
    ItemPicker categoryPicker_;
    ItemPicker itemPicker_;
    engine::ParticleSystem* pickBurst_ = nullptr;
    std::array<engine::ParticleSystem*, 2> eyeBursts_{};
    engine::ParticleSystem* finalStars_ = nullptr;
};
