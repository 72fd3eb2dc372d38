#pragma once
// Level 6: a pumpkin put together from five categories of parts under a night sky. The
// category buttons stand in a list on the left; tapping one rocks it and brings in its
// list of ten parts on the right; tapping a part puts it on the pumpkin with a burst and a
// word of praise. Once each category has had a part chosen, the stars fall and the
// next-level button leads on to level 7.
//
// The frame (menu, exit prompt, next level) and the tap-in-a-list pickers come from the
// activity kit; the pumpkin's own part is its table, its lists and where its top goes on
// each body.
#include <array>
#include <memory>
#include <optional>

#include "activities/pumpkin/pumpkin_layout.h"
#include "common/activity.h"
#include "common/targets.h"
#include "scene/scene.h"
#include "scene/sprite.h"
#include "ui/scroll_view.h"

class PumpkinView : public Activity {
public:
    static constexpr int kCategoryCount = pumpkin_layout::kCategoryCount;
    static constexpr int kItemCount = pumpkin_layout::kItemCount;

    PumpkinView();
    static std::unique_ptr<engine::Scene> createScene();

    // A category button was tapped (the button's tag is its category).
    void OnButtonClick(engine::Node* sender);
    // A part of `category`'s list was tapped (the button's tag is the part).
    void OnButtonClickItem(int category, engine::Node* sender);
    // Moves the top onto the chosen body, when the category is the bodies'.
    void PostionObj();
    void ShowAds(float);

    // State, for tests, the autoplay and the monkey.
    int currentCategory() const { return currentCategory_; }
    int lastItem() const { return lastItem_; }
    bool categoryChosen(int category) const { return categoryChosen_[category - 1]; }
    int chosenCount() const;
    bool pumpkinComplete() const { return pumpkinComplete_; }
    // What the monkey reports: how many categories have a part.
    int toolStep() const { return chosenCount(); }

    engine::Sprite* background() const { return background_; }
    engine::Sprite* cloud(int n) const { return clouds_[n - 1]; }
    engine::Sprite* itemLayer(int category) const { return itemLayers_[category - 1]; }
    engine::Sprite* mainPanel() const { return mainPanel_; }
    engine::Sprite* itemPanel() const { return itemPanel_; }
    engine::ScrollView* mainScroll() const { return mainScroll_; }
    engine::ScrollView* itemScroll(int category) const { return itemScrolls_[category - 1]; }
    engine::Sprite* categoryButton(int category) const { return categoryButtons_[category - 1]; }
    engine::Sprite* itemButton(int category, int item) const { return itemButtons_[category - 1][item - 1]; }

protected:
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;
    std::optional<HintDrag> idleHint() const override;
    std::vector<engine::Node*> panelsOfLook() const override;

private:
    void buildScene();
    void buildLists();
    void rockForever(engine::Node* button);

    int currentCategory_ = 0;
    int lastItem_ = 0;
    std::array<bool, kCategoryCount> categoryChosen_{};
    bool pumpkinComplete_ = false;

    engine::Sprite* background_ = nullptr;
    std::array<engine::Sprite*, 2> clouds_{};
    std::array<engine::Sprite*, kCategoryCount> itemLayers_{};
    engine::Sprite* mainPanel_ = nullptr;
    engine::ScrollView* mainScroll_ = nullptr;
    std::array<engine::Sprite*, kCategoryCount> categoryButtons_{};
    engine::Sprite* itemPanel_ = nullptr;
    std::array<engine::ScrollView*, kCategoryCount> itemScrolls_{};
    std::array<std::array<engine::Sprite*, kItemCount>, kCategoryCount> itemButtons_{};
    ItemPicker categoryPicker_;
    std::array<ItemPicker, kCategoryCount> itemPickers_;
};
