#pragma once
// Level 7: the lollipop maker, in three views stacked on the activity layer. The bowl:
// water, sugar, syrup and a secret liquid are dragged in one after another. The moulds
// and freezer: six taps of the cream fill six moulds, the freezer opens, the plate goes
// in and a bar fills while the candy freezes. The decoration: one choice of each of three
// categories goes on the lollipop, and the next-level button leads on to level 8.
//
// The frame (menu, exit prompt, next level, the touch filter) comes from the activity
// kit; each view's own part is here. A later view is laid over the earlier ones, which
// stay underneath; touches go to the newest.
#include <array>
#include <memory>
#include <optional>

#include "activities/lollipop/lollipop_layout.h"
#include "common/activity.h"
#include "common/images_ahead.h"
#include "scene/particle_system.h"
#include "scene/progress_bar.h"
#include "scene/scene.h"
#include "scene/sprite.h"

class LollipopView : public Activity {
public:
    static constexpr int kToolCount = lollipop_layout::kToolCount;
    static constexpr int kMouldCount = lollipop_layout::kMouldCount;
    static constexpr int kCategoryCount = lollipop_layout::kCategoryCount;
    static constexpr int kItemCount = lollipop_layout::kItemCount;
    enum Tool { kNoTool = 0, kWaterJug = 1, kSugar = 2, kSyrup = 3, kSecret = 4 };

    LollipopView();
    static std::unique_ptr<engine::Scene> createScene();

    void createView1();
    void createView2();
    void createView3();
    void TouchDisable(float seconds);
    void showHint(int step);
    void hideHint();
    void viewComplete();

    // State, for the monkey, the autoplay and tests.
    int toolStep() const { return currentStep; }
    int dragged() const { return draggedTool; }
    int category() const { return decorCategory; }
    int viewCount() const { return view3Layer_ ? 3 : view2Layer_ ? 2 : 1; }

    // Nodes; tools numbered 1 to 4, moulds 1 to 6, categories and items from 0.
    engine::Sprite* touchLock() const { return touchLock_; }
    engine::Sprite* dragImage() const { return dragImage_; }
    engine::Sprite* tool(int n) const { return tools_[n - 1]; }
    engine::Sprite* bowlBack() const { return bowlBack_; }
    engine::Sprite* bowlFront() const { return bowlFront_; }
    engine::Sprite* inBowl(int n) const { return inBowl_[n - 1]; }  // 1 water, 2 syrup, 3 secret
    engine::Sprite* landingSugar() const { return landingSugar_; }
    engine::Sprite* pouringJug() const { return pouringJug_; }
    engine::Sprite* pouringBottle(int n) const { return pouringBottles_[n - 1]; }  // 1 syrup, 2 secret
    engine::Sprite* creamTool() const { return creamTool_; }
    engine::Sprite* creamPour() const { return creamPour_; }
    engine::Sprite* mould(int k) const { return candyMoulds_[k - 1]; }
    engine::Sprite* freezer() const { return freezer_; }
    engine::Sprite* freezerDoor() const { return freezerDoor_; }
    engine::Sprite* freezerPlate() const { return freezerPlate_; }
    engine::Sprite* freezeBarBack() const { return freezeBarBack_; }
    engine::ProgressBar* freezeBar() const { return freezeBar_; }
    engine::Sprite* categoryThumb(int c) const { return categoryThumbs_[c]; }
    engine::Sprite* subPanel() const { return subPanel_; }
    engine::Sprite* itemThumb(int c, int i) const { return itemThumbs_[c][i]; }
    engine::Sprite* decorImage(int c) const { return decorImages_[c]; }

protected:
    void touchBegan(engine::Vec2 point) override;
    void touchMoved(engine::Vec2 point) override;
    void touchEnded(engine::Vec2 point) override;
    bool toolInHand() const override { return !view2Layer_ && draggedTool != kNoTool; }
    const char* heldToolName() const override {
        return toolInHand() ? lollipop_layout::kToolNames[draggedTool - 1] : nullptr;
    }
    std::optional<HintDrag> idleHint() const override;
    std::vector<engine::Node*> panelsOfLook() const override;

private:
    void buildView1Nodes();
    void buildView2Nodes();
    void buildView3Nodes();
    void view1Began(engine::Vec2 world);
    void view2Began(engine::Vec2 world);
    void view3Began(engine::Vec2 world);
    void dropTool(int tool);
    void ingredientDone(int tool);
    void slideNextTool(engine::Sprite* next, engine::Vec2 rest);
    void mouldFilled(int k);
    void freezing();
    void chooseCategory(int c);
    void chooseItem(int i);
    bool toolFree(const engine::Sprite* node, engine::Vec2 world) const;
    // What a step's hint shows (a drag or a tap, in layer points), and the node it starts on.
    std::optional<HintDrag> stepHint(int step, const engine::Node** on = nullptr) const;
    engine::Vec2 worldOf(const engine::Node* node) const;

    int currentStep = 1;
    int draggedTool = kNoTool;
    int decorCategory = lollipop_layout::kNoItem;
    unsigned waterSoundId = 0;
    // The tool whose drop is still landing or pouring: no tool is taken until its call-back
    // has run, and only its own call-back moves the level on.
    int pouringTool_ = kNoTool;
    bool completionDue_ = false;

    engine::Sprite* touchLock_ = nullptr;
    engine::Sprite* dragImage_ = nullptr;
    engine::Sprite* spider_ = nullptr;

    engine::Layer* view1Layer_ = nullptr;
    std::array<engine::Sprite*, kToolCount> tools_{};
    engine::Sprite* bowlBack_ = nullptr;
    engine::Sprite* bowlFront_ = nullptr;
    std::array<engine::Sprite*, 3> inBowl_{};
    engine::Sprite* landingSugar_ = nullptr;
    engine::Sprite* pouringJug_ = nullptr;
    engine::ParticleSystem* waterStream_ = nullptr;
    std::array<engine::Sprite*, 2> pouringBottles_{};
    std::array<engine::Sprite*, 2> streams_{};

    engine::Layer* view2Layer_ = nullptr;
    ImagesAhead mouldsAhead_;
    engine::Sprite* creamTool_ = nullptr;
    engine::Sprite* creamPour_ = nullptr;
    std::array<engine::Sprite*, kMouldCount> candyMoulds_{};
    engine::Sprite* freezer_ = nullptr;
    engine::Sprite* freezerDoor_ = nullptr;
    engine::Sprite* freezerPlate_ = nullptr;
    engine::Sprite* freezeBarBack_ = nullptr;
    engine::ProgressBar* freezeBar_ = nullptr;

    engine::Layer* view3Layer_ = nullptr;
    ImagesAhead decorationAhead_;
    std::array<engine::Sprite*, kCategoryCount> decorImages_{};
    std::array<engine::Sprite*, kCategoryCount> categoryThumbs_{};
    engine::Sprite* subPanel_ = nullptr;
    std::array<std::array<engine::Sprite*, kItemCount>, kCategoryCount> itemThumbs_{};
};
