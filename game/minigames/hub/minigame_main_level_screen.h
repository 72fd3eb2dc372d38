#pragma once
// The hub of the three mini-games: one card per game (1 jigsaw, 2 balloon pop,
// 3 colouring). A locked game carries a video badge; tapping it offers a rewarded video,
// and the host's report of a video watched to the end unlocks that game for good and
// opens it. The back button and the back key return to the level select.
#include <array>
#include <memory>

#include "common/images_ahead.h"
#include "scene/scene.h"
#include "scene/sprite.h"

class Minigame_MainLevelScreen : public engine::Layer {
public:
    Minigame_MainLevelScreen();
    static std::unique_ptr<engine::Scene> createScene();

    void viewStart();
    void CheckReward(float dt);

    engine::Sprite* background() const { return background_; }
    engine::Sprite* backButton() const { return backButton_; }
    engine::Sprite* panel() const { return panel_; }
    engine::Sprite* gameThumb(int game) const { return gameThumbs_[game - 1]; }
    engine::Sprite* videoBadge(int game) const { return videoBadges_[game - 1]; }
    engine::Layer* videoPopup() const { return videoPopup_; }
    engine::Sprite* watchButton() const { return watchButton_; }
    engine::Sprite* popupCloseButton() const { return popupCloseButton_; }
    // The locked game whose video this hub offered, 0 when none.
    int offeredGame() const { return offeredGame_; }

private:
    bool touchBegan(engine::Vec2 location);
    bool popupOpen() const;
    void openGame(int game);
    void goBack();

    engine::Sprite* background_ = nullptr;
    engine::Sprite* backButton_ = nullptr;
    engine::Sprite* panel_ = nullptr;
    std::array<engine::Sprite*, 3> gameThumbs_{};
    std::array<engine::Sprite*, 3> videoBadges_{};
    engine::Layer* videoPopup_ = nullptr;
    engine::Sprite* watchButton_ = nullptr;
    engine::Sprite* popupCloseButton_ = nullptr;
    int offeredGame_ = 0;
    // The balloon game opens straight from here (the other two through their picture
    // choice, which has their images decoded ahead).
    ImagesAhead imagesAhead_;
};
