#pragma once
// The pumpkin decoration on the real assets, with a finger that taps what is on screen:
// a category or a part is tapped where it shows, after the list has been scrolled (by
// dragging it) until the button is wholly in its window.
#include <cmath>
#include <string>

#include "action/action.h"
#include "activities/pumpkin/pumpkin_view.h"
#include "base/log.h"
#include "input/events.h"
#include "platform/files.h"
#include "../support/game_test.h"

namespace pumpkintest {

using engine::Vec2;

// Positions and timings as the level is described, in the layer's space (before its 0.8
// squash) unless said otherwise.
inline constexpr Vec2 kLayerPositions[5] = {{380, 404}, {414, 596}, {390, 464}, {392, 376}, {396, 294}};
inline constexpr Vec2 kTopOnBody[10] = {{412, 596}, {396, 614}, {398, 574}, {404, 618}, {402, 596},
                                        {408, 600}, {396, 638}, {404, 616}, {400, 580}, {406, 620}};
inline constexpr double kListShownAfter = 0.5;     // the panel's 0.3 s move, then 0.2 s
inline constexpr double kListAtTopAfter = 1.5;     // and a 1.0 s scroll to its top
inline constexpr double kCategoriesInAfter = 3.5;  // 2.0 s wait, 0.5 s move, 1.0 s scroll

class PumpkinFixture : public gvtest::GameTest {
protected:
    PumpkinFixture() { engine::Files::shared().setAssetRoots({GV_TEST_ASSETS}); }

    PumpkinView* start() {
        run(PumpkinView::createScene());
        view = screen<PumpkinView>();
        return view;
    }

    // Where a node inside a list shows on the screen.
    static Vec2 onScreen(const engine::Node* node) {
        return node->parent()->convertToWorldSpace(node->boundingBox().center());
    }
    static bool wholeInWindow(const engine::ScrollView* list, const engine::Node* node) {
        const engine::Rect box = node->boundingBox();
        const engine::Node* inner = node->parent();
        return list->containsWorldPoint(inner->convertToWorldSpace({box.center().x, box.minY() + 1})) &&
               list->containsWorldPoint(inner->convertToWorldSpace({box.center().x, box.maxY() - 1}));
    }
    // Drags the list, as a finger would, until the node is wholly in its window.
    void bringIntoView(engine::ScrollView* list, const engine::Node* node) {
        for (int tries = 0; tries < 20 && !wholeInWindow(list, node); ++tries) {
            const Vec2 middle = list->convertToWorldSpace({list->viewSize().width / 2, list->viewSize().height / 2});
            const float push = onScreen(node).y < middle.y ? 150.0f : -150.0f;
            driver.drag({middle, middle + Vec2{0, push}}, 10);
            while (list->isScrolling()) driver.frames(1);
        }
        ASSERT_TRUE(wholeInWindow(list, node));
    }
    void tapCategory(int k) {
        bringIntoView(view->mainScroll(), view->categoryButton(k));
        driver.tap(onScreen(view->categoryButton(k)));
    }
    // Opens the category and waits until its list is at rest at the top.
    void openCategory(int k) {
        tapCategory(k);
        driver.advance(kListAtTopAfter + 0.05);
    }
    void tapItem(int k, int l) {
        bringIntoView(view->itemScroll(k), view->itemButton(k, l));
        driver.tap(onScreen(view->itemButton(k, l)));
    }
    void choose(int k, int l) {
        if (view->currentCategory() != k) openCategory(k);
        tapItem(k, l);
    }

    std::string layerImage(int k) const { return view->itemLayer(k)->imageName(); }
    static std::string part(int k, int l) { return engine::log::format("Pumpkin_Use%d_%d.png", k, l); }

    PumpkinView* view = nullptr;
};

}  // namespace pumpkintest
