#pragma once
// The nine levels, one large thumbnail per page. Tapping a thumbnail stores its level in
// whichLevel and opens the loading screen; the home button and the back key return to
// the character selection. The screen reopens on the page of the last level chosen.
#include <array>
#include <memory>

#include "scene/particle_system.h"
#include "scene/scene.h"
#include "scene/sprite.h"

class Level_Screen : public engine::Layer {
public:
    Level_Screen();
    static std::unique_ptr<engine::Scene> createScene();

    void Redirect();
    void HomeRedirect();

    engine::Node* pager() const { return pager_; }
    engine::Sprite* thumbnail(int level) const { return thumbnails_[level - 1]; }
    engine::Sprite* nextButton() const { return nextButton_; }
    engine::Sprite* previousButton() const { return previousButton_; }
    engine::Sprite* homeButton() const { return homeButton_; }

    // The page the pager shows at x: 0 at x = 0, one more per page width to the left,
    // kept within the nine pages.
    static int pageAt(float pagerX);

private:
    bool touchBegan(engine::Vec2 location);
    void turnPage(int direction);

    engine::Node* pager_ = nullptr;
    std::array<engine::Sprite*, 9> thumbnails_{};
    engine::Sprite* nextButton_ = nullptr;
    engine::Sprite* previousButton_ = nullptr;
    engine::Sprite* homeButton_ = nullptr;
    engine::ParticleSystem* playParticle_ = nullptr;
    // Set by the first home or thumbnail tap: that tap decides where the screen goes.
    bool leaving_ = false;
};
